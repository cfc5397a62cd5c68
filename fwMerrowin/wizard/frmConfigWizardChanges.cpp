// The settings wizard's working half: the pending contact-type changes, the
// confirmation page, the import page's set-up and the changes applied to the
// settings and the mail client's folders.
#include <string>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinEnvironment.h"
#include "fwMerrowin/AddinLog.h"
#include "fwMerrowin/SyncFolders.h"
#include "fwMerrowin/wizard/frmConfigWizard.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/EngineLog.h"
#include "platform/mail/Application.h"
#include "platform/mail/MAPIFolder.h"

namespace pellamor::kantrell {
namespace {

using namespace ombrise;

constexpr const char* kAddRemoveHeading = "We will add/remove the following Outlook Contact Type:";

// Tells the refresh entries apart, for which ChangeLine gives an empty text. The confirmation page
// names altered mappings in its upper lines and skips these entries in the add/remove list.
bool IsRefresh(ktEntTypeModify change) { return change == ktRefreshCust || change == ktRefreshVend; }

// For a company called Acme and the type Jobs this gives "(Acme - Jobs)". The text is for display;
// EnsureImportFolders names the real folders without the brackets.
std::string FolderName(const std::string& companyName, const char* type) {
  return "(" + companyName + " - " + type + ")";
}

}  // namespace

// Compares the ticks with the stored settings and rebuilds the list from empty, so calling it
// again after the user went back leaves no stale entries. A type yields at most one entry, hence
// three at most. The order matters to the readers: ktLoseCust comes before ktLoseJobs, and both
// ShowConfirmChanges and ApplyContactTypeChanges rely on that.
void CollectContactTypeChanges(fwDatabase& company, fwPermissionsRestrict restriction, const ContactTypeChoice& choice) {
  company.EntTypeModifyClear();
  const auto append = [&](ktEntTypeModify change) { company.SetEntTypeModify(0, change); };
  if (restriction != fwNoCustomers) {
    if (!choice.customers && company.IncludeCustomers()) append(ktLoseCust);
    if (choice.customers && !company.IncludeCustomers()) append(ktAddCust);
    if (!choice.jobs && company.IncludeJobs()) append(ktLoseJobs);
    if (choice.jobs && !company.IncludeJobs()) append(ktAddJobs);
    // A refresh is for a type that was included and stays so. A type being added gets its ktAdd
    // entry instead, even when its mapping was altered too.
    if (company.CustMappingAltered() && choice.customers && company.IncludeCustomers()) append(ktRefreshCust);
  }
  if (restriction != fwNoVendors) {
    if (!choice.vendors && company.IncludeVendors()) append(ktLoseVend);
    if (choice.vendors && !company.IncludeVendors()) append(ktAddVend);
    if (company.VendMappingAltered() && choice.vendors && company.IncludeVendors()) append(ktRefreshVend);
  }
}

void SetInitialRun(fwDatabase& company, ktRunInitialOpt option) {
  const ktRunInitialOpt now = company.InitialRun();
  // RunBoth stays RunBoth whatever is asked for. Otherwise the two single options combine: with
  // RunVendor pending, a call with RunCustomer stores RunBoth. With nothing pending, or the same
  // option again, the option is stored as given.
  if (now == RunBoth || (option == RunCustomer && now == RunVendor) || (option == RunVendor && now == RunCustomer)) {
    company.SetInitialRun(RunBoth);
    SpitLog("SetInitialRun - Run for vendors and customers", 1);
    return;
  }
  company.SetInitialRun(option);
  SpitLog("SetInitialRun - " + std::to_string(option), 1);
}

std::string ChangeLine(ktEntTypeModify change, const std::string& companyName) {
  switch (change) {
    case ktAddJobs: return "[ADD] " + FolderName(companyName, "Jobs");
    case ktAddCust: return "[ADD] " + FolderName(companyName, "Customers");
    case ktAddVend: return "[ADD] " + FolderName(companyName, "Vendors");
    case ktLoseJobs: return "[REMOVE] " + FolderName(companyName, "Jobs");
    case ktLoseCust: return "[REMOVE] " + FolderName(companyName, "Customers");
    case ktLoseVend: return "[REMOVE] " + FolderName(companyName, "Vendors");
    default: return {};
  }
}

// The ticks go in the order of ContactTypeChoice's members: customers, jobs, vendors. All three
// are booleans, so a swap would compile and quietly change the wrong type.
void frmConfigWizard::CollectChanges() {
  CollectContactTypeChanges(*SyncSettings().ActiveDB(), SyncSettings().PermissionsRestrict(),
                            {Ticked(kSelectCustomers), Ticked(kSelectJobs), Ticked(kSelectVendors)});
}

// Fills the page from the collected list and the mapping flags, and decides importNeeded_ and
// hasChanges_ on the way. There are three layouts: altered mappings with any additions and
// removals below them, no changes at all, and additions and removals alone.
void frmConfigWizard::ShowConfirmChanges() {
  auto& ui = UI();
  const fwDatabase& company = *SyncSettings().ActiveDB();
  const std::string name = forms::LiteralCaption(company.CompanyName());
  ui.lblConfirm[1].SetVisible(false);
  // The lines of an earlier showing are hidden first, since the code below sets and shows just the
  // lines it needs.
  for (int32_t line = 0; line < 6; ++line) ui.lblWarnFolder[line].SetVisible(false);
  ui.Picture9.SetVisible(true);
  ui.Picture10.SetVisible(false);
  const auto showLine = [&](int32_t line, const std::string& text) {
    ui.lblWarnFolder[line].SetCaption(text);
    ui.lblWarnFolder[line].SetVisible(true);
  };
  const int16_t count = company.EntTypeModifyCount();
  // Each showing judges the changes as they stand now: a user who went back
  // may have dropped what called for an import.
  importNeeded_ = false;
  hasChanges_ = false;
  if (company.CustMappingAltered() || company.VendMappingAltered()) {
    // An altered mapping calls for an import by itself, so the loop below does not look at the
    // kinds of change.
    importNeeded_ = true;
    ui.lblConfirm[0].SetCaption("We will modify the field mapping for the following Outlook folders:");
    ui.lblConfirm[0].SetFontBold(false);
    int32_t line = 0;
    if (company.CustMappingAltered()) showLine(line++, FolderName(name, "Customers"));
    if (company.VendMappingAltered()) showLine(line, FolderName(name, "Vendors"));
    for (int16_t position = 1; position <= count; ++position) {
      const ktEntTypeModify change = company.EntTypeModify(position);
      if (IsRefresh(change)) continue;
      ui.lblConfirm[1].SetCaption(kAddRemoveHeading);
      ui.lblConfirm[1].SetVisible(true);
      ui.Picture10.SetVisible(true);
      showLine(position + 2, ChangeLine(change, name));
    }
  } else if (count == 0) {
    ui.lblConfirm[0].SetCaption("You have not made any changes to your Tandera configuration.");
    ui.lblConfirm[0].SetFontBold(true);
    ui.lblAreYouSure.SetCaption(
        "Click Save to proceed with synchronization of your contacts with your current settings.");
    ui.lblAreYouSure.SetFontBold(false);
    // Leaves with hasChanges_ and importNeeded_ both false, as reset above.
    return;
  } else {
    bool customersLost = false;
    ui.lblConfirm[0].SetFontBold(false);
    for (int16_t position = 1; position <= count; ++position) {
      const ktEntTypeModify change = company.EntTypeModify(position);
      ui.lblConfirm[0].SetCaption(kAddRemoveHeading);
      showLine(position - 1, ChangeLine(change, name));
      if (change == ktAddJobs || change == ktAddCust || change == ktAddVend) importNeeded_ = true;
      // Removing jobs empties the folder that customers share, so the customers must be imported
      // again, unless they were removed as well. Jobs alone removed gives an import; ktLoseCust
      // followed by ktLoseJobs gives none. This works because ktLoseCust stands earlier in the
      // list.
      if (change == ktLoseJobs && !customersLost) importNeeded_ = true;
      customersLost = customersLost || change == ktLoseCust;
    }
  }
  ui.lblAreYouSure.SetCaption("Click Save to make these changes.");
  ui.lblAreYouSure.SetFontBold(false);
  hasChanges_ = true;
}

// Works out which types the import covers and fits the page to that: two rows for both types, one
// row for a single type, and no progress bar for none.
void frmConfigWizard::PrepareImportPage() {
  auto& ui = UI();
  fwSyncDataShare& settings = SyncSettings();
  fwDatabase& company = *settings.ActiveDB();
  const std::string name = company.CompanyName();
  importCustomers_ = company.CustMappingAltered();
  importVendors_ = company.VendMappingAltered();
  for (int32_t row = 0; row < 2; ++row) {
    ui.ARProgressBar1[row].SetValue(ui.ARProgressBar1[row].Min());
    ui.lblPercent[row].SetCaption("0%");
  }
  // The altered mappings give the starting values and the list is then applied in order, a later
  // entry overruling an earlier one. An altered vendor mapping sets importVendors_, for example,
  // and ktLoseVend clears it again.
  for (int16_t position = 1; position <= company.EntTypeModifyCount(); ++position) {
    switch (company.EntTypeModify(position)) {
      case ktAddJobs:
      case ktAddCust:
      case ktLoseJobs: importCustomers_ = true; break;
      case ktAddVend:
        importVendors_ = true;
        // The offerSync_ test further down reads IncludeVendors, so vendors being added already
        // count there.
        company.SetIncludeVendors(true);
        break;
      case ktLoseCust: importCustomers_ = false; break;
      case ktLoseVend: importVendors_ = false; break;
      default: break;
    }
  }
  if (importCustomers_ && importVendors_) {
    ui.lblContact[0].SetCaption("Customers");
    ui.lblContact[1].SetCaption("Vendors");
    for (int32_t row = 0; row < 2; ++row) {
      ui.ARProgressBar1[row].SetVisible(true);
      ui.lblPercent[row].SetVisible(true);
    }
    ui.lblFolderCreated[0].SetCaption(forms::LiteralCaption(name + " - Customers"));
    ui.lblFolderCreated[1].SetCaption(forms::LiteralCaption(name + " - Vendors"));
    return;
  }
  offerSync_ = settings.PermissionsRestrict() != fwNoCustomers && settings.PermissionsRestrict() != fwNoVendors &&
               company.IncludeCustomers() && company.IncludeVendors();
  // A single type uses the first row whichever type it is, so the whole second row goes. The casts
  // give the different control classes one common pointer type for the list.
  for (forms::Control* second : {static_cast<forms::Control*>(&ui.lblContact[1]),
                                 static_cast<forms::Control*>(&ui.ARProgressBar1[1]),
                                 static_cast<forms::Control*>(&ui.lblPercent[1]),
                                 static_cast<forms::Control*>(&ui.lblFolderCreated[1]),
                                 static_cast<forms::Control*>(&ui.lblCountText[1]),
                                 static_cast<forms::Control*>(&ui.lblCountText[3])})
    second->SetVisible(false);
  if (importCustomers_) {
    ui.lblContact[0].SetCaption("Customers");
    ui.lblFolderCreated[0].SetCaption(forms::LiteralCaption(name + " - Customers"));
  } else if (importVendors_) {
    ui.lblCountText[0].SetCaption("Vendors Found");
    ui.lblCountText[2].SetCaption("Vendors Added");
    ui.lblContact[0].SetCaption("Vendors");
    ui.lblFolderCreated[0].SetCaption(forms::LiteralCaption(name + " - Vendors"));
  } else {
    ui.ARProgressBar1[0].SetVisible(false);
    ui.lblContact[0].SetVisible(false);
    ui.Command1[1].SetVisible(false);
    ui.Command1[0].SetVisible(true);
  }
}

// Carries the collected list into the settings and deletes the folders whose contents no longer
// fit. It clears the stored folder ID along with the folder, which makes EnsureImportFolders
// create a new one for a type still to be imported.
void frmConfigWizard::ApplyContactTypeChanges() {
  fwDatabase& company = *SyncSettings().ActiveDB();
  const auto dropFolder = [&](bool customers) {
    DeleteFolder(customers ? company.CustFolderID() : company.VendFolderID());
    if (customers)
      company.SetCustFolderID("");
    else
      company.SetVendFolderID("");
  };
  for (int16_t position = 1; position <= company.EntTypeModifyCount(); ++position) {
    switch (company.EntTypeModify(position)) {
      case ktAddJobs:
        // Jobs live in the customers' folder and have no folder ID of their own. The folder is
        // dropped here and the pending customer run fills it again with both.
        dropFolder(true);
        SetInitialRun(company, RunCustomer);
        company.SetIncludeJobs(true);
        break;
      case ktAddCust:
        SetInitialRun(company, RunCustomer);
        company.SetIncludeCustomers(true);
        break;
      case ktAddVend:
        SetInitialRun(company, RunVendor);
        company.SetIncludeVendors(true);
        break;
      case ktLoseJobs:
        dropFolder(true);
        // When customers were removed too, ktLoseCust was applied first and IncludeCustomers is
        // already false, so no run is requested for a type that is gone.
        if (company.IncludeCustomers()) SetInitialRun(company, RunCustomer);
        company.SetIncludeJobs(false);
        break;
      case ktLoseCust:
        dropFolder(true);
        company.SetIncludeCustomers(false);
        break;
      case ktLoseVend:
        dropFolder(false);
        company.SetIncludeVendors(false);
        break;
      // Refresh entries change no setting and no folder here.
      default:
        break;
    }
  }
}

// The import fills each imported type's folder, which the changes may have
// deleted: a type to import without its folder gets a new one, named after
// the company, under the mail client's contacts folder. Without it the
// engine's import would find no folder and import nothing.
void frmConfigWizard::EnsureImportFolders() {
  fwDatabase& company = *SyncSettings().ActiveDB();
  for (const bool customers : {true, false}) {
    if (!(customers ? importCustomers_ : importVendors_)) continue;
    // The import flags can name a type the settings do not include, and such a type must not get a
    // folder.
    if (!(customers ? company.IncludeCustomers() : company.IncludeVendors())) continue;
    const std::string& folderID = customers ? company.CustFolderID() : company.VendFolderID();
    // A stored ID counts only while it still leads to a folder. An ID whose folder is gone is
    // treated like an empty one and replaced below.
    if (!folderID.empty() && GetFolder(folderID)) continue;
    try {
      const automation::Ref<mail::MAPIFolder> folder =
          MailNamespace()->GetDefaultFolder(mail::olFolderContacts)->Folders()->Add(
              company.CompanyName() + (customers ? " - Customers" : " - Vendors"));
      if (customers)
        company.SetCustFolderID(folder->EntryID());
      else
        company.SetVendFolderID(folder->EntryID());
    } catch (...) {
      // The failure is logged and the loop goes on, so trouble with the customers' folder does not
      // keep vendors from getting theirs.
      SpitLog("EnsureImportFolders - ERROR: " + veltrane::DescribeFailure(std::current_exception()), 0);
    }
  }
}

}  // namespace pellamor::kantrell
