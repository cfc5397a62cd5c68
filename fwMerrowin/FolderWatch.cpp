// The controller's care of the synchronised folders at the end of a run:
// customer and vendor folders the user deleted are deleted for good with
// their links, and after the settings wizard the explorer shows the folder
// just set up.
#include <exception>
#include <string>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinUtilities.h"
#include "fwMerrowin/clsMerrowin.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/EngineLog.h"
#include "fwSyncOutlook/dbManager.h"
#include "platform/automation/Variant.h"
#include "platform/mail/Application.h"
#include "platform/mail/Explorer.h"
#include "platform/mail/MAPIFolder.h"

namespace pellamor::kantrell {
namespace {

using automation::Ref;

constexpr int32_t olFolderDeletedItems = 3;
constexpr int32_t olFolderContacts = 10;

Ref<mail::MAPIFolder> DefaultFolder(int32_t type) {
  return ThreadAddinState().OLApp->GetNamespace("MAPI")->GetDefaultFolder(type);
}

}  // namespace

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
