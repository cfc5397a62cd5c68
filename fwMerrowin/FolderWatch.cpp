// The controller's care of the synchronised folders: edits of their contacts
// recorded between runs, customer and vendor folders the user deleted
// deleted for good with their links (as they arrive in Deleted Items, and
// once more at the end of a run), and after the settings wizard the
// explorer turned to the folder just set up.
#include "fwMerrowin/FolderWatch.h"

#include <exception>
#include <string>
#include <vector>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinLog.h"
#include "fwMerrowin/SyncFolders.h"
#include "fwMerrowin/clsMerrowin.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwDatabases.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/EngineLog.h"
#include "fwSyncOutlook/dbManager.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Variant.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Application.h"
#include "platform/mail/Explorer.h"
#include "platform/mail/MAPIFolder.h"

namespace pellamor::kantrell {
namespace {

using automation::Ref;

constexpr int32_t olFolderDeletedItems = 3;
constexpr int32_t olFolderContacts = 10;

// The error of a folder the mail client could not delete for good.
constexpr uint32_t kAutoDeleteFailed = 0xC8340119u;

Ref<mail::MAPIFolder> DefaultFolder(int32_t type) {
  return ThreadAddinState().OLApp->GetNamespace("MAPI")->GetDefaultFolder(type);
}

// Deletes the folder from Deleted Items for good, found there by its place.
void DeleteForGood(const std::string& entryID) {
  try {
    const Ref<mail::Folders> deleted = DefaultFolder(olFolderDeletedItems)->Folders();
    for (int32_t place = 1; place <= deleted->Count(); ++place) {
      const Ref<mail::MAPIFolder> folder = deleted->Item(automation::Variant(place));
      if (folder->EntryID() != entryID) continue;
      if (!ThreadAddinState().Outlook2000Mode) folder->SetShowAsOutlookAB(false);
      deleted->Remove(place);
      return;
    }
  } catch (const std::exception&) {
    // The walk ends; the folder stays in Deleted Items.
  }
}

// One side of a company file gone with its folder; the company file goes
// too when its other side's folder is gone as well.
void StopSide(ombrise::fwDatabase& company, bool vendors, const std::string& entryID, veltrane::dbManager& links) {
  if (vendors)
    company.SetIncludeVendors(false);
  else
    company.SetIncludeCustomers(false);
  links.DeleteEntries(veltrane::ByFolderID, entryID);
  if (!FolderExists(vendors ? company.CustFolderID() : company.VendFolderID())) {
    const std::string path = company.FilePath();
    SpitLog("Database: " + path + " removed from collection", 0);
    SyncSettings().Databases()->Remove(automation::Variant(path));
    links.DeleteEntries(veltrane::ByCompany, path);
  }
  DeleteForGood(entryID);
}

// The link of the edited contact marked dirty at location, or a new dirty
// link when the link table does not know the contact. An edit in the mail
// client keeps a change of the record that still waits to be carried: the
// two meet as a conflict, and neither is written over the other.
void MarkEdited(veltrane::dbManager& links, const Ref<mail::ContactItem>& contact, veltrane::ktDirtyPlace location,
                bool isNew) {
  const std::string entryID = contact->EntryID();
  if (!isNew) {
    SpitLog("Contact modified in Outlook: " + contact->FileAs(), 2);
    if (links.ContactExists(entryID, automation::Variant(contact->Parent()->EntryID()))) {
      if (location == veltrane::DirtyInOutlook)
        links.MarkEditedInOutlook(entryID);
      else
        links.ToggleDirty(entryID, location, true);
      return;
    }
  }
  links.AddNewContact(contact, "", std::string(), true);
}

}  // namespace

void DoDirtyWork(const Ref<mail::ContactItem>& contact, veltrane::ktDirtyPlace location, bool isNew) {
  try {
    const std::string entryID = contact->EntryID();
    SpitLog("DoDirtyWork - EntryID: " + contact->FileAs() + " (" + entryID + ")", 2);
    if (entryID.empty()) return;
    if (ThreadAddinState().WorkInProgress) {
      // The engine's own changes are no edits of the user's.
      SpitLog("DoDirtyWork - WorkInProgress, changes omitted", 2);
      return;
    }
    ombrise::fwSyncDataShare& settings = SyncSettings();
    settings.LoadFromManifest();
    const std::string folderID = contact->Parent()->EntryID();
    if (!settings.VerifyFolderID(folderID)) return;
    const RoutineLinkDb links;
    if (isNew) SpitLog("DoDirtyWork - New Contact Detected", 1);
    MarkEdited(*links, contact, location, isNew);
  } catch (const std::exception&) {
    SpitLog("DoDirtyWork - ERROR: " + veltrane::DescribeFailure(std::current_exception()), 0);
  }
}

void RecordEditsMadeElsewhere(const std::vector<Ref<mail::ContactItem>>& contacts) {
  for (const Ref<mail::ContactItem>& contact : contacts) MarkEdited(LinkDb(), contact, veltrane::DirtyInOutlook, false);
}

void ProcessDeletedFolder(const Ref<mail::MAPIFolder>& folder) {
  ombrise::fwSyncDataShare& settings = SyncSettings();
  try {
    settings.RefreshFromManifest();
    const std::string entryID = folder->EntryID();
    // A snapshot: a company file may leave the settings on the way.
    std::vector<Ref<ombrise::fwDatabase>> companies;
    for (int32_t i = 1; i <= settings.Databases()->Count(); ++i)
      companies.push_back(settings.Databases()->Item(automation::Variant(i)));
    for (const Ref<ombrise::fwDatabase>& company : companies) {
      if (entryID == company->ArchiveFolderID()) {
        // Kept in the settings object only, until their next save.
        company->SetArchiveFolderID("");
        return;
      }
      for (const bool vendors : {true, false}) {
        if (entryID != (vendors ? company->VendFolderID() : company->CustFolderID())) continue;
        try {
          StopSide(*company, vendors, entryID, LinkDb());
        } catch (const automation::ComError& error) {
          if (static_cast<uint32_t>(error.Number()) != kAutoDeleteFailed) throw;
          SpitLog("Error autodeleting folder - " + error.Description(), 0);
        }
      }
    }
  } catch (const std::exception&) {
    SpitLog("ProcessDeletedFolder - ERROR: " + veltrane::DescribeFailure(std::current_exception()), 0);
  }
  DropLinkDb();
  settings.SaveManifest(false);
}

void clsMerrowin::ScanDeletedBin() {
  const RoutineLinkDb links;
  try {
    const Ref<ombrise::fwDatabase> active = SyncSettings().ActiveDB();
    if (!active) return;
    const std::string customers = active->CompanyName() + " - Customers";
    const std::string vendors = active->CompanyName() + " - Vendors";
    const Ref<mail::Folders> deleted = DefaultFolder(olFolderDeletedItems)->Folders();
    // Backwards, so that a deletion leaves the places still to visit as they were.
    for (int32_t place = deleted->Count(); place >= 1; --place) {
      const Ref<mail::MAPIFolder> folder = deleted->Item(automation::Variant(place));
      const std::string name = folder->Name();
      if (name != customers && name != vendors) continue;
      links->DeleteEntries(veltrane::ByFolderID, folder->EntryID());
      if (!ThreadAddinState().Outlook2000Mode) folder->SetShowAsOutlookAB(false);
      deleted->Remove(place);
    }
  } catch (const std::exception&) {
    SpitLog("ScanDeletedBin - ERROR: " + veltrane::DescribeFailure(std::current_exception()), 0);
  }
}

void clsMerrowin::GoToContactView(bool useDefault) {
  AddinState& state = ThreadAddinState();
  if (state.WizardCancelled) return;
  const Ref<mail::Explorer> explorer = state.OLApp->ActiveExplorer();
  try {
    Ref<mail::MAPIFolder> folder;
    if (!useDefault) {
      const Ref<ombrise::fwDatabase> active = SyncSettings().ActiveDB();
      const std::string& shown = !active->CustFolderID().empty() ? active->CustFolderID() : active->VendFolderID();
      if (!shown.empty()) folder = GetFolder(shown);
    }
    explorer->SetCurrentFolder(folder ? folder : DefaultFolder(olFolderContacts));
  } catch (const std::exception&) {
    SpitLog("GoToContactView - ERROR: " + veltrane::DescribeFailure(std::current_exception()), 0);
    if (explorer) explorer->SetCurrentFolder(DefaultFolder(olFolderContacts));
  }
}

}  // namespace pellamor::kantrell
