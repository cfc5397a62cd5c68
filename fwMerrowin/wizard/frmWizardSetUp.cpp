// The set-up pages of the wizard: the stored settings into the pages, the
// summary of page 0, the permission check and the list choice of page 2, and
// the saving of everything on page 6.
#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinEnvironment.h"
#include "fwMerrowin/wizard/frmWizard.h"
#include "fwMerrowin/wizard/WizardTexts.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/frmPermissions.h"

namespace pellamor::kantrell {
namespace {

int32_t Check(bool ticked) { return ticked ? forms::vbChecked : forms::vbUnchecked; }

}  // namespace

// Sets defaults first and lays the stored values over them, so a company without an active file
// keeps both lists ticked and the default mappings.
void frmWizard::LoadPageSettings() {
  auto& ui = UI();
  for (CompanyFooter* footer :
       {&ui.beginFooter, &ui.runFooter, &ui.review.issuesFooter, &ui.review.acceptFooter, &ui.completeFooter})
    footer->lblCompanyName.SetCaption(forms::LiteralCaption(company_.name));
  ui.chkEntitySelect[kCustomerBox].SetValue(forms::vbChecked);
  ui.chkEntitySelect[kVendorBox].SetValue(forms::vbChecked);
  ui.customerMapping.SetDefaults();
  ui.vendorMapping.SetDefaults();
  review_.DetermineSize();
  const automation::Ref<ombrise::fwDatabase> active = SyncSettings().ActiveDB();
  if (!active) return;
  ui.chkEntitySelect[kCustomerBox].SetValue(Check(active->IncludeCustomers()));
  // Jobs belong to customers: a stored jobs setting counts only while customers are included, the
  // same rule EntitySelectClick keeps for the boxes.
  if (active->IncludeCustomers() && active->IncludeJobs()) ui.chkEntitySelect[kJobsBox].SetValue(forms::vbChecked);
  ui.chkEntitySelect[kVendorBox].SetValue(Check(active->IncludeVendors()));
  ui.SetExclusions(active->SyncRestrictPersonal(), active->SyncRestrictPrivate());
  ui.SetConflictAction(active->SyncConflictAction());
  SelectSavedFolder();
}

// Needs an active company file, which LoadPageSettings has checked before the call. With the saved
// folder in row 2, rows 0, 1 and 2 are selected in turn and the loop stops; an empty list leaves
// the selection alone.
void frmWizard::SelectSavedFolder() {
  // The rows are selected one after the other, as the selection event fills
  // the entry ID the comparison reads; none matching leaves the last selected.
  auto& ui = UI();
  const std::string& saved = SyncSettings().ActiveDB()->SyncFolderID();
  for (int32_t row = 0; row < ui.lstFolders.ListCount(); ++row) {
    ui.lstFolders.SetListIndex(row);
    if (ui.SelectedFolderID() == saved) return;
  }
}

void frmWizard::EntitySelectClick() {
  auto& jobs = UI().chkEntitySelect[kJobsBox];
  const bool customers = UI().Customers();
  // Ticking customers again enables the jobs box but does not bring its tick back.
  if (!customers) jobs.SetValue(forms::vbUnchecked);
  jobs.SetEnabled(customers);
}

void frmWizard::ShowCurrentSettings() {
  auto& ui = UI();
  // This is the entry work of page 0, so during a first run each return to that page puts these
  // choices back to their defaults.
  if (firstRun_) {
    for (int32_t row = 1; row <= 3; ++row) ui.lblInfo[row].SetCaption("Not Set");
    ui.lblBeginHeader.SetCaption("Begin Setup");
    ui.SetConflictAction(ombrise::fwRaiseConflict);
    ui.SetExclusions(false, false);
    ui.chkEntitySelect[kCustomerBox].SetValue(forms::vbChecked);
    ui.chkEntitySelect[kVendorBox].SetValue(forms::vbChecked);
    if (ui.lstFolders.ListCount() > 0) ui.lstFolders.SetListIndex(0);
    return;
  }
  const ombrise::fwDatabase& active = *SyncSettings().ActiveDB();
  ui.lblBeginHeader.SetCaption("Change Settings or Synchronize Now");
  ui.lblInitialCopy.SetCaption(kRegularCopy);
  ui.lblInfo[2].SetCaption(ExclusionsSummary(active.SyncRestrictPersonal(), active.SyncRestrictPrivate()));
  ui.lblInfo[1].SetCaption(ListsSummary(active.IncludeCustomers(), active.IncludeJobs(), active.IncludeVendors()));
  // An action without a summary leaves the caption as it was.
  if (const auto conflict = ConflictSummary(active.SyncConflictAction())) ui.lblInfo[3].SetCaption(*conflict);
}

void frmWizard::ApplyPermissions() {
  const ombrise::fwPermissionsRestrict restrict = SyncSettings().PermissionsRestrict();
  // Any other restriction leaves both boxes to the user.
  if (restrict != ombrise::fwNoCustomers && restrict != ombrise::fwNoVendors) return;
  const ListTypeBox entity = restrict == ombrise::fwNoCustomers ? kCustomerBox : kVendorBox;
  if (!ThreadAddinState().PermissionsHidden) {
    veltrane::frmPermissions warning(Owner(), ThreadAddinState().PermissionsHidden);
    warning.LoadForm(veltrane::NoPermissionText(entity == kCustomerBox ? veltrane::fwCust : veltrane::fwVend), this);
  }
  // Applies even when the user has hidden the warning. With fwNoVendors, for example, the vendor
  // box is cleared and locked while the customer box stays free.
  UI().chkEntitySelect[entity].SetValue(forms::vbUnchecked);
  UI().chkEntitySelect[entity].SetEnabled(false);
}

bool frmWizard::ValidatePage(int32_t page) {
  // Jobs alone do not satisfy the check, as they come only with customers.
  if (page != kPageLists || UI().Customers() || UI().Vendors()) return true;
  Owner().MsgBox(kSelectEntityText, forms::vbOKOnly, "Entity Select");
  return false;
}

void frmWizard::SaveWizardSettings() {
  auto& ui = UI();
  ombrise::fwSyncDataShare& settings = SyncSettings();
  automation::Ref<ombrise::fwDatabase> db = settings.Databases()->Item(automation::Variant(company_.path));
  // A path not yet among the databases gets a new entry, marked as awaiting its first
  // synchronisation; that mark also lets the mappings be saved below.
  if (!db) {
    db = settings.Databases()->Add(company_.path, company_.name, std::string());
    db->SetSyncInitialPending(true);
  }
  db->SetIncludeJobs(ui.Jobs());
  db->SetIncludeCustomers(ui.Customers());
  db->SetIncludeVendors(ui.Vendors());
  // RunVendor is also what remains when neither list is chosen, so the method relies on
  // ValidatePage having refused that choice on the lists page.
  db->SetInitialRun(ui.Customers() && ui.Vendors() ? ombrise::RunBoth
                    : ui.Customers()               ? ombrise::RunCustomer
                                                   : ombrise::RunVendor);
  // The folder is written only once: an ID already stored stays, whatever the list shows now.
  if (db->SyncFolderID().empty()) db->SetSyncFolderID(ui.SelectedFolderID());
  db->SetSyncRestrictPersonal(ui.ExcludesPersonal());
  db->SetSyncRestrictPrivate(ui.ExcludesPrivate());
  if (const auto action = ui.ConflictAction()) db->SetSyncConflictAction(*action);
  // Mappings are fixed by the first synchronisation; once it is no longer pending, changes on the
  // mapping pages are not stored here.
  if (db->SyncInitialPending()) {
    ui.customerMapping.SaveTo(*db);
    ui.vendorMapping.SaveTo(*db);
  }
  // The active file and profile are set before the save, so the manifest is written with them, and
  // the begin page shown next reads this company file.
  settings.SetActiveDB(db);
  settings.SetActiveProfile(GetCurrentProfile());
  settings.SaveManifest(false);
}

}  // namespace pellamor::kantrell
