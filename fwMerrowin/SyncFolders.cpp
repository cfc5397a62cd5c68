/*
 * Looks after the mail folders and contacts that belong to the active company file: it renames,
 * clears and deletes folders, finds folders and cards by entry ID, and tells whether contact
 * changes are waiting. Folder look-ups go through FolderFromID, which lets a failure through,
 * while the public functions catch it and turn it into a log line, a null or a default answer.
 * Where links belong to a folder's contents, the link database is changed after the folder.
 * Callers must therefore read the result, since a failed look-up does not reach them as an
 * exception.
 */
#include "fwMerrowin/SyncFolders.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "fwMerrowin/AddinEnvironment.h"
#include "fwMerrowin/AddinLog.h"
#include "fwMerrowin/AddinState.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/EngineLog.h"
#include "fwSyncOutlook/EngineState.h"
#include "fwSyncOutlook/PassRoutines.h"
#include "fwSyncOutlook/dbManager.h"
#include "pellamor/base/Company.h"
#include "pellamor/session/FWConnection.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Variant.h"
#include "platform/mail/Application.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Items.h"
#include "platform/mail/MAPIFolder.h"
#include "platform/mail/MailErrors.h"

namespace pellamor::kantrell {
namespace {

using automation::Ref;
using automation::Variant;

// Describes the exception being handled, so it is meaningful only when called inside a catch
// block.
std::string Description() { return veltrane::DescribeFailure(std::current_exception()); }

Ref<mail::MAPIFolder> FolderFromID(const std::string& entryID) {
  return MailNamespace()->GetFolderFromID(entryID, Variant::Missing());
}

// The engine's look-ups of dirty contacts search the engine's namespace;
// the add-in's stands in for it while the add-in asks.
class AddinNamespaceForEngine {
 public:
  // The previous namespace is put back by the destructor, so the engine gets its own again on
  // every way out, an exception included. Copying is barred because a second copy would restore it
  // twice.
  AddinNamespaceForEngine() : previous_(veltrane::ThreadEngineState().NameSpace) {
    veltrane::ThreadEngineState().NameSpace = MailNamespace();
  }
  AddinNamespaceForEngine(const AddinNamespaceForEngine&) = delete;
  AddinNamespaceForEngine& operator=(const AddinNamespaceForEngine&) = delete;
  ~AddinNamespaceForEngine() { veltrane::ThreadEngineState().NameSpace = previous_; }

 private:
  Ref<mail::NameSpace> previous_;
};

// Whether contact changes wait in the folder, as a run would take them
// (ContactChangesWaiting), by the add-in's link database and settings; the
// folder must be reachable for the answer to mean anything.
bool ChangesWaitIn(veltrane::dbManager& links, ombrise::fwDatabase& settings, const std::string& folderID,
                   veltrane::fwEntType type, std::string_view typeName) {
  // An unreachable folder raises here instead of counting as zero changes; DirtyGirlsExist turns
  // that into a yes.
  const int32_t count = veltrane::ContactChangesWaiting(links, settings, *FolderFromID(folderID), type);
  if (count == 0) return false;
  SpitLog("DirtyGirlsExist - DirtyItems (" + std::to_string(count) + ") found on configuration load (" +
              std::string(typeName) + ")",
          0);
  return true;
}

// Whether contact changes of the type wait in its folder, or in the sync
// folder, from which a run takes every type the settings include.
bool ChangesWaitFor(veltrane::dbManager& links, ombrise::fwDatabase& settings, const std::string& typeFolderID,
                    veltrane::fwEntType type, std::string_view typeName) {
  // Collects the folders to search without repeating one. With type folder A and sync folder B
  // both are searched, B only if the settings include the type; when both are A, it is searched
  // once. The search stops at the first folder with changes, and with no folder the answer is
  // false.
  std::vector<std::string> folders;
  if (!typeFolderID.empty()) folders.push_back(typeFolderID);
  const bool included = type == veltrane::fwCust ? settings.IncludeCustomers() : settings.IncludeVendors();
  if (const std::string& syncFolderID = settings.SyncFolderID();
      included && !syncFolderID.empty() && syncFolderID != typeFolderID)
    folders.push_back(syncFolderID);
  return std::ranges::any_of(
      folders, [&](const std::string& folderID) { return ChangesWaitIn(links, settings, folderID, type, typeName); });
}

}  // namespace

// Compares the stored company name with the open company's and does nothing when they match. A
// change from "Birch" to "Alder" renames the folders "Alder - Customers" and "Alder - Vendors".
void ScanForNameChange() {
  try {
    ombrise::fwSyncDataShare& settings = SyncSettings();
    ombrise::fwDatabase& active = *settings.ActiveDB();
    const std::string name = ThreadAddinState().FwConn->Company()->Name();
    if (active.CompanyName() == name) return;
    active.SetCompanyName(name);
    // The new name is saved before the folders are touched, so a failed rename does not lose it. A
    // folder that GetFolder cannot find is skipped.
    settings.SaveManifest(false);
    if (const Ref<mail::MAPIFolder> customers = GetFolder(active.CustFolderID()))
      customers->SetName(name + " - Customers");
    if (const Ref<mail::MAPIFolder> vendors = GetFolder(active.VendFolderID())) vendors->SetName(name + " - Vendors");
  } catch (const std::exception&) {
    SpitLog("ScanForNameChange - ERROR: " + Description(), 0);
  }
}

// Asks for customers first and for vendors only when no customer change waits. Any failure answers
// true: changes that could not be ruled out are reported as waiting.
bool DirtyGirlsExist(const std::string& custFolderID, const std::string& vendFolderID) {
  const RoutineLinkDb links;
  try {
    const Ref<ombrise::fwDatabase> settings = SyncSettings().ActiveDB();
    // Raised so that missing settings take the same path as any other failure: logged, then
    // answered with true.
    if (!settings) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet);
    // Must outlive both searches below; the result is computed before the engine's namespace is
    // restored.
    const AddinNamespaceForEngine lookups;
    return ChangesWaitFor(*links, *settings, custFolderID, veltrane::fwCust, "Customer") ||
           ChangesWaitFor(*links, *settings, vendFolderID, veltrane::fwVend, "Vendor");
  } catch (const std::exception&) {
    SpitLog("ERROR - DirtyGirlsExist: " + Description(), 0);
    return true;
  }
}

// For a side whose field mapping was altered, empties its folder and drops the links recorded for
// that folder, since those links name cards made under the old mapping. The other side is left
// alone. The altered flags are only read here, not reset.
void MappingChangedWork() {
  const RoutineLinkDb links;
  try {
    ombrise::fwDatabase& active = *SyncSettings().ActiveDB();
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

// Resolving the ID is the whole test and the folder itself is dropped. Any failure, not just a
// deleted folder, gives false.
bool FolderExists(const std::string& entryID) {
  try {
    FolderFromID(entryID);
    return true;
  } catch (const std::exception&) {
    SpitLog("FolderExists - ERROR: " + Description(), 0);
    return false;
  }
}

// The tolerant form of FolderFromID: each failure becomes null, so callers must test the result.
// Only the deleted-object error is logged; other failures return null silently.
Ref<mail::MAPIFolder> GetFolder(const std::string& entryID) {
  try {
    const Ref<mail::MAPIFolder> folder = FolderFromID(entryID);
    SpitLog("GetFolder - Folder obtained (" + folder->Name() + ")", 0);
    return folder;
  } catch (const automation::ComError& failure) {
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
    // Read before the deletion, because the log line needs the name once the folder is gone.
    const std::string name = folder->Name();
    folder->Delete();
    SpitLog("DeleteFolder - Folder deleted for ID: " + entryID + " (" + name + ")", 0);
    // Reached only when the deletion succeeded; an exception above skips it, so a folder that
    // remains keeps its links.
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
    // Items are numbered from 1 and move down as one is removed, so the first is taken each time:
    // three items mean three calls of Remove(1). The count is read once, which bounds the loop
    // even if items arrive meanwhile.
    for (int32_t left = items->Count(); left > 0; --left) items->Remove(1);
    if (items->Count() == 0) SpitLog("ClearFolderContents - Folder cleared successfully", 1);
  } catch (const std::exception&) {
    SpitLog("ClearFolderContents - ERROR: " + Description(), 0);
  }
}

// The card in the sync folder first: a copy of it in another address book,
// UID and all, is not the card its link names.
Ref<mail::ContactItem> GetContactItem(const std::string& entryID) {
  // Two nested handlers: the inner one decides whether to search wider, the outer one turns
  // whatever is left into null. Without an active company file the search goes straight to the
  // whole namespace.
  try {
    try {
      const Ref<ombrise::fwDatabase> active = SyncSettings().ActiveDB();
      if (active) return FolderFromID(active->SyncFolderID())->ItemByEntryID(entryID);
    } catch (const automation::ComError& failure) {
      // Only a card reported as deleted from the sync folder leads to the wider search. Any other
      // error is rethrown to the outer handler, and the caller gets null.
      if (failure.Number() != mail::errors::ObjectDeleted) throw;
    }
    return MailNamespace()->GetItemFromID(entryID, Variant::Missing());
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace pellamor::kantrell
