/*
 * Helper routines around a synchronisation run: logging, help and web pages, version and profile
 * look-ups, and work on the contact folders and their links. They draw on the calling thread's
 * AddinState; the folder routines reach the mail client through MailNamespace, so an application
 * must be stored there first. Most failures are caught here and turned into a log line, a null or
 * a default answer, which callers have to test for. DumpObjects ends the sequence by releasing the
 * settings that logging itself depends on.
 */
#include "fwMerrowin/AddinUtilities.h"

#include <dlfcn.h>

#include <array>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>

#include "fwMerrowin/AddinConnection.h"
#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/clsIssues.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncDataShare/LocalFile.h"
#include "fwSyncDataShare/Registry.h"
#include "fwSyncOutlook/dbManager.h"
#include "fwSyncOutlook/EngineLog.h"
#include "fwSyncOutlook/EngineState.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "pellamor/base/Company.h"
#include "pellamor/session/FWConnection.h"
#include "pellamor/session/PellamorGlobals.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Variant.h"
#include "platform/forms/Host.h"
#include "platform/mail/Application.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Items.h"
#include "platform/mail/MailErrors.h"
#include "platform/mail/MAPIFolder.h"
#include "platform/system/Paths.h"
#include "platform/system/Registry.h"
#include "platform/system/Shell.h"

namespace pellamor::kantrell {
namespace {

using automation::Ref;
using automation::Variant;

// Describes the exception being handled at the moment, so it is called only from catch blocks.
std::string Description() { return veltrane::DescribeFailure(std::current_exception()); }

// The pages of the help's topics 1 to 48, in order.
constexpr std::array<std::string_view, 48> kHelpPages = {
    "/Topics/Welcome.html",
    "/Topics/ov_quickstartOL2FW.html",
    "/Topics/ov_config_mapping.html",
    "/Topics/ov_preferences.html",
    "/Topics/ov_tandera.html",
    "/Topics/task_merge_conflicts.html",
    "/Topics/ov_duplicate_record.html",
    "/Topics/task_map_fields.html",
    "/Topics/ov_delete_record.html",
    "/Topics/ov_troubleshooting.html",
    "/Topics/ov_sync_issues.html",
    "/Topics/task_config_mapping.html",
    "/Topics/task_sort_contacts.html",
    "/Topics/task_view_vendors.html",
    "/Topics/task_view_customers.html",
    "/Topics/ov_quickstart.html",
    "/Topics/ov_toolbar.html",
    "/Topics/more_help.html",
    "/Topics/IDH_confirm_file.html",
    "/Topics/IDH_choose_contacts.html",
    "/Topics/task_map_fields.html",
    "/Topics/task_map_fields.html",
    "/Topics/IDH_setup_complete.html",
    "/Topics/IDH_sync_settings_confirm.html",
    "/Topics/IDH_sync_settings_choose.html",
    "/Topics/IDH_sync_settings_map_customers.html",
    "/Topics/IDH_sync_settings_map_vendors.html",
    "/Topics/IDH_sync_settings_view_confirm.html",
    "/Topics/IDH_sync_settings_finish.html",
    "/Topics/IDH_error_duplicate.html",
    "/Topics/IDH_error_conflict.html",
    "/Topics/IDH_error_general.html",
    "/Topics/IDH_splash.html",
    "/Topics/IDH_error_no_FW.html",
    "/Topics/IDH_error_close_dlg.html",
    "/Topics/IDH_error_access_denied.html",
    "/Topics/IDH_error_sample_company.html",
    "/Topics/IDH_error_unsupported_FW.html",
    "/Topics/IDH_error_connect.html",
    "/Topics/IDH_error_critical.html",
    "/Topics/IDH_select_outlook_folder.html",
    "/Topics/IDH_exclude_categories_for_fenwold.html",
    "/Topics/IDH_error_conflict.html",
    "/Topics/IDH_set_categories_for_new_contacts.html",
    "/Topics/IDH_set_categories_for_new_contacts.html",
    "/Topics/IDH_accept_changes.html",
    "/Topics/IDH_set_conflict_action.html",
    "/Topics/IDH_setup_complete.html",
};

// The help: one folder of pages beside the add-in (fwtandera/), where the
// compiled help file lay; its first page stands for the file's default page.
constexpr std::string_view kHelpFolder = "fwtandera";
constexpr std::string_view kHelpFirstPage = "/Topics/Welcome.html";

// The folder this library was loaded from, where the help lies.
std::filesystem::path AddinFolder() {
  // The host's entry says where the add-in's module lies; without one, the
  // folder of these classes.
  if (const std::string& folder = ThreadAddinState().AddinFolder; !folder.empty()) return folder;
  // dladdr finds the loaded module that contains this function's own address, and the parent of
  // that module's path is the folder. If the look-up fails the result is an empty path.
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&AddinFolder), &info) == 0 || !info.dli_fname) return {};
  return std::filesystem::path(info.dli_fname).parent_path();
}

// Lets every failure through, including error 91 when no application is stored; the callers decide
// what a failure means.
Ref<mail::MAPIFolder> FolderFromID(const std::string& entryID) {
  return MailNamespace()->GetFolderFromID(entryID, Variant::Missing());
}

// The engine's look-ups of dirty contacts search the engine's namespace;
// the add-in's stands in for it while the add-in asks.
class AddinNamespaceForEngine {
public:
  // The engine's namespace is remembered before it is replaced. If MailNamespace throws, the
  // engine's state is still unchanged, and no destructor runs for the unfinished object.
  AddinNamespaceForEngine() : previous_(veltrane::ThreadEngineState().NameSpace) {
    veltrane::ThreadEngineState().NameSpace = MailNamespace();
  }
  // A copy would put the old namespace back a second time, possibly while another look-up is using
  // the add-in's.
  AddinNamespaceForEngine(const AddinNamespaceForEngine&) = delete;
  AddinNamespaceForEngine& operator=(const AddinNamespaceForEngine&) = delete;
  // Runs on an exception too, so the engine gets its own namespace back however the look-up ends.
  ~AddinNamespaceForEngine() { veltrane::ThreadEngineState().NameSpace = previous_; }

private:
  Ref<mail::NameSpace> previous_;
};

// Whether contacts edited in the mail client wait in the folder; the folder
// must be reachable for the answer to mean anything.
bool DirtyContactsIn(veltrane::dbManager& links, const std::string& folderID, veltrane::fwEntType type,
                     std::string_view typeName) {
  // A side without a folder has nothing waiting; this also lets DirtyGirlsExist ask about one side
  // only.
  if (folderID.empty()) return false;
  // The folder itself is not used. The call is there to throw when the folder cannot be reached,
  // which DirtyGirlsExist turns into the answer true; without it, a count of zero could stand for
  // a folder nobody could open.
  FolderFromID(folderID);
  const int32_t count = links.GetDirtyItems(veltrane::DirtyInOutlook, folderID, type, true)->Count();
  if (count == 0) return false;
  SpitLog("DirtyGirlsExist - DirtyItems (" + std::to_string(count) + ") found on configuration load (" +
              std::string(typeName) + ")",
          0);
  return true;
}

}  // namespace

Ref<mail::NameSpace> MailNamespace() {
  const Ref<mail::Application>& application = ThreadAddinState().OLApp;
  if (!application) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "kantrell");
  return application->GetNamespace("MAPI");
}

// Passes on the settings, flags and connection as they stand at the call. The request processor
// and session ticket must therefore be in the state already, and the settings must have an active
// database, since its file path is read without a test.
void HandOverRun(veltrane::fwSyncOutlook& engine) {
  AddinState& state = ThreadAddinState();
  ombrise::fwSyncDataShare& settings = SyncSettings();
  engine.SetDebugLevel(settings.DebugLevel());
  engine.SetActiveDBPath(settings.ActiveDB()->FilePath());
  engine.SetHidePermissions(state.PermissionsHidden);
  engine.SetXMLDebug(state.XMLTraceOn);
  engine.SetPermissionsRestrict(settings.PermissionsRestrict());
  engine.SetReqPro(state.ReqProcessor);
  // A missing application gives the engine a null namespace here, where MailNamespace would throw.
  engine.SetNameSpace(state.OLApp ? state.OLApp->GetNamespace("MAPI") : nullptr);
  engine.SetTicket(state.SessionTicket);
}

// Picks at most one counter from the action and the record's type. A vendor with OutlookMod raises
// kOutlookModVendors, a customer with the same action kOutlookModCustomers; other types and
// actions leave the counts alone.
void TallyRecordAction(veltrane::fwEntType entityType, veltrane::fwSyncActionType action) {
  std::optional<RunTally> tally;
  const bool customer = entityType == veltrane::fwCust;
  // Deletions share one counter, so they are sorted out before the type is looked at and count for
  // any type.
  if (action == veltrane::OutlookDel) {
    tally = kOutlookDeletions;
  } else if (customer || entityType == veltrane::fwVend) {
    switch (action) {
      case veltrane::OutlookAdd: tally = customer ? kOutlookAddCustomers : kOutlookAddVendors; break;
      case veltrane::OutlookMod: tally = customer ? kOutlookModCustomers : kOutlookModVendors; break;
      case veltrane::FenwoldAdd: tally = customer ? kFenwoldAddCustomers : kFenwoldAddVendors; break;
      case veltrane::FenwoldMod: tally = customer ? kFenwoldModCustomers : kFenwoldModVendors; break;
      default: break;
    }
  }
  if (!tally) return;
  // The counters are 16-bit, as the result page adds them.
  int16_t& counter = ThreadAddinState().RunTallies[*tally];
  counter = static_cast<int16_t>(counter + 1);
}

void SpitLog(std::string_view text, int32_t level) {
  try {
    ombrise::fwSyncDataShare& settings = SyncSettings();
    // Level 0 is written whatever the debug level is. Other levels pass up to and including it:
    // with a debug level of 1, a line of level 1 is written and one of level 2 is dropped.
    if (level != 0 && level > settings.DebugLevel()) return;
    veltrane::WriteDebugLine(ombrise::LocalFile(settings.SpitLogPath(), settings.DataDir()), kAddinLogTag, text,
                             ThreadAddinState().SessionTicket);
  } catch (...) {
    // The caller never sees a logging error.
  }
}

std::string_view HelpTopicPage(int32_t helpID) {
  // Topics count from 1 and the array from 0, so topic 1 reads index 0 and topic 48 index 47.
  // Topics 0 and 49 give an empty view, which ShowHelpTopic replaces with the first page.
  if (helpID < 1 || helpID > static_cast<int32_t>(kHelpPages.size())) return {};
  return kHelpPages[static_cast<size_t>(helpID - 1)];
}

void ShowHelpTopic(int32_t helpID) {
  std::string_view page = HelpTopicPage(helpID);
  if (page.empty()) page = kHelpFirstPage;
  // The pages begin with a slash, so plain joining gives a whole path: topic 5 becomes
  // fwtandera/Topics/ov_tandera.html.
  const std::string path = std::string(kHelpFolder) + std::string(page);
  // A viewer set by the host takes precedence, and the add-in's folder is then not looked up at
  // all.
  if (forms::HelpViewer* help = ThreadAddinState().Help) return help->ShowPage(path);
  forms::ShellHelpViewer(AddinFolder()).ShowPage(path);
}

void ShowWebPage(ktWebPage page) {
  switch (page) {
    case ktHelpPage:
      winsys::ShellOpen(SyncSettings().HelpWebPage());
      break;
    case ktUpdatesPage:
      winsys::ShellOpen(SyncSettings().UpdatesWebPage());
      break;
    default:
      break;
  }
}

std::string GetDataDir() {
  try {
    std::string keyPath = R"(HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders)";
    const std::string folder =
        ombrise::GetRegistryValue(keyPath, "Common AppData", winsys::HKEY_LOCAL_MACHINE).ToString();
    // Without the value the log and the link database would land in the
    // working folder: the machine's common data folder stands in, as it does
    // for the settings.
    return folder.empty() ? winsys::CommonAppData().string() : folder;
  } catch (const std::exception&) {
    SpitLog("GetDataDir - ERROR: " + Description(), 0);
    // An empty result tells the caller that the look-up failed; InitHandler passes it on to the
    // settings as it is.
    return {};
  }
}

std::string GetCurrentProfile() {
  const auto& profile = ThreadAddinState().CurrentProfile;
  if (profile) return profile();
  // Each profile of the mail client keeps its own contact store: the store's
  // folder names it.
  return winsys::MailStoreRoot().filename().string();
}

bool IsOutlook2000(std::string_view version) {
  // Compares only the number before the first dot: 9.0 gives 9 and true, 10.0 gives 10 and false.
  // Without a dot the whole text is read. Text that does not start with a number, or is empty,
  // yields 0 and so counts as the old version.
  return std::strtol(std::string(version.substr(0, version.find('.'))).c_str(), nullptr, 10) < 10;
}

// Sets the flag that BuildMenus and DeleteFolder read later. On a failure the flag keeps its
// earlier value and the caller goes on.
void CheckOLVersion() {
  AddinState& state = ThreadAddinState();
  try {
    if (!state.OLApp) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "kantrell");
    state.Outlook2000Mode = IsOutlook2000(state.OLApp->Version());
    SpitLog(state.Outlook2000Mode ? "DoFolderWork - Folder AB Property NOT SET (OL 2000)"
                                  : "DoFolderWork - Folder AB Property set (OL 2002+)",
            1);
  } catch (const std::exception&) {
    SpitLog("CheckOLVersion - ERROR: " + Description(), 0);
  }
}

void ScanForNameChange() {
  try {
    ombrise::fwSyncDataShare& settings = SyncSettings();
    ombrise::fwDatabase& active = *settings.ActiveDB();
    const std::string name = ThreadAddinState().FwConn->Company()->Name();
    // Nothing is saved or renamed while the stored name still matches the company file's.
    if (active.CompanyName() == name) return;
    active.SetCompanyName(name);
    settings.SaveManifest(false);
    // GetFolder returns null for a folder it cannot get, and that side is then skipped. A company
    // named Harbor gets the folders Harbor - Customers and Harbor - Vendors.
    if (const Ref<mail::MAPIFolder> customers = GetFolder(active.CustFolderID())) customers->SetName(name + " - Customers");
    if (const Ref<mail::MAPIFolder> vendors = GetFolder(active.VendFolderID())) vendors->SetName(name + " - Vendors");
  } catch (const std::exception&) {
    SpitLog("ScanForNameChange - ERROR: " + Description(), 0);
  }
}

bool DirtyGirlsExist(const std::string& custFolderID, const std::string& vendFolderID) {
  const RoutineLinkDb links;
  try {
    // Answered before the namespace is exchanged, so no mail application is needed when neither
    // side has a folder.
    if (custFolderID.empty() && vendFolderID.empty()) return false;
    const AddinNamespaceForEngine lookups;
    // The vendors are looked at only if no customer contact is waiting, since one find settles the
    // answer.
    return DirtyContactsIn(*links, custFolderID, veltrane::fwCust, "Customer") ||
           DirtyContactsIn(*links, vendFolderID, veltrane::fwVend, "Vendor");
  } catch (const std::exception&) {
    SpitLog("ERROR - DirtyGirlsExist: " + Description(), 0);
    // When the look-up fails, edits are assumed to be waiting, so the caller does not take an
    // unreadable folder for one without changes.
    return true;
  }
}

void MappingChangedWork() {
  const RoutineLinkDb links;
  try {
    ombrise::fwDatabase& active = *SyncSettings().ActiveDB();
    // The two sides are handled separately: an altered mapping empties that side's folder and
    // deletes the link entries stored under its ID, while a side with an unchanged mapping keeps
    // both.
    if (active.CustMappingAltered()) {
      ClearFolderContents(active.CustFolderID());
      links->DeleteEntries(veltrane::ByFolderID, active.CustFolderID());
    }
    if (active.VendMappingAltered()) {
      ClearFolderContents(active.VendFolderID());
      links->DeleteEntries(veltrane::ByFolderID, active.VendFolderID());
    }
  } catch (const std::exception&) {
    SpitLog("MappingChangedWork - ERROR: " + Description(), 0);
  }
}

// Any failure of the look-up counts as a missing folder, even one caused by having no application.
bool FolderExists(const std::string& entryID) {
  try {
    FolderFromID(entryID);
    return true;
  } catch (const std::exception&) {
    SpitLog("FolderExists - ERROR: " + Description(), 0);
    return false;
  }
}

Ref<mail::MAPIFolder> GetFolder(const std::string& entryID) {
  try {
    const Ref<mail::MAPIFolder> folder = FolderFromID(entryID);
    SpitLog("GetFolder - Folder obtained (" + folder->Name() + ")", 0);
    return folder;
  } catch (const automation::ComError& failure) {
    // Only a deleted folder is logged as not located. Other failures return null without a log
    // line, so callers cannot tell the cases apart from the result.
    if (failure.Number() == mail::errors::ObjectDeleted)
      SpitLog("GetFolder - Folder not located for ID: " + entryID, 0);
    return nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

void DeleteFolder(const std::string& entryID) {
  const RoutineLinkDb links;
  try {
    const Ref<mail::MAPIFolder> folder = FolderFromID(entryID);
    if (!ThreadAddinState().Outlook2000Mode) folder->SetShowAsOutlookAB(false);
    // Read before Delete, because the log line afterwards still needs the name.
    const std::string name = folder->Name();
    folder->Delete();
    SpitLog("DeleteFolder - Folder deleted for ID: " + entryID + " (" + name + ")", 0);
    // Comes after the deletion, so that a folder that could not be deleted keeps its link entries.
    links->DeleteEntries(veltrane::ByFolderID, entryID);
  } catch (const std::exception&) {
    // The folder stays as it was found, its links with it.
  }
}

void ClearFolderContents(const std::string& entryID) {
  try {
    const Ref<mail::MAPIFolder> folder = GetFolder(entryID);
    if (!folder) return;
    const Ref<mail::Items> items = folder->Items();
    // Items are numbered from 1 and move up when one is removed, so removing the first each time
    // reaches them all; counting an index upwards would skip every second one. The count is taken
    // once, so three items mean three removals and the loop ends even if new ones arrive.
    for (int32_t left = items->Count(); left > 0; --left) items->Remove(1);
    // Counts again, because items may have been added or left behind during the loop; success is
    // logged only for an empty folder.
    if (items->Count() == 0) SpitLog("ClearFolderContents - Folder cleared successfully", 1);
  } catch (const std::exception&) {
    SpitLog("ClearFolderContents - ERROR: " + Description(), 0);
  }
}

// Returns null for any failure, without logging it, so the result has to be tested before use.
Ref<mail::ContactItem> GetContactItem(const std::string& entryID) {
  try {
    return MailNamespace()->GetItemFromID(entryID, Variant::Missing());
  } catch (const std::exception&) {
    return nullptr;
  }
}

void DumpObjects() {
  AddinState& state = ThreadAddinState();
  SpitLog("DumpObjects Initiated", 0);
  CloseFenwoldConnection();
  if (state.LinkDb) state.LinkDb->DisconnectFromDatabase();
  state.LinkDb = nullptr;
  state.Issues = nullptr;
  SpitLog("DumpObjects Complete", 0);
  // Released last, because SpitLog asks for the settings: a log line after this point would create
  // a new settings object in the emptied slot.
  state.SyncSettings = nullptr;
}

std::string GetFileName(std::string_view path) {
  // Only backslashes separate folders here. C:\Books\Main.dat gives Main.dat, a path without a
  // backslash comes back whole, and one that ends in a backslash gives an empty name.
  const size_t slash = path.rfind('\\');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

int32_t GetListEntryCount(const Variant& values) {
  try {
    if (!values.IsArray() || values.AsArray().Dimensions() != 2) return 0;
    // The entries lie along the second dimension, counted from 0, so an upper bound of 4 means 5
    // entries. Anything but a two-dimensional array counts as no entries.
    return values.AsArray().UBound(2) + 1;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace pellamor::kantrell
