// The set-up pages of the wizard: the stored settings into the pages, the
// summary of page 0, the permission check and the list choice of page 2, and
// the saving of everything on page 6.
#include "fwMerrowin/wizard/SmallDialogs.h"
#include "fwMerrowin/wizard/WizardTexts.h"
#include "fwMerrowin/wizard/frmWizard.h"

namespace pellamor::kantrell {
namespace {

constexpr int32_t kCustomer = 0;
constexpr int32_t kJobs = 1;
constexpr int32_t kVendor = 2;

// The conflict rules and the option button of each.
constexpr std::pair<ombrise::fwConflictAction, int32_t> kConflictOptions[] = {
    {ombrise::fwFenwoldWins, 0}, {ombrise::fwOutlookWins, 1}, {ombrise::fwRaiseConflict, 3}};

int32_t Check(bool ticked) { return ticked ? forms::vbChecked : forms::vbUnchecked; }

}  // namespace

void frmWizard::LoadPageSettings() {
  auto& ui = UI();
  for (forms::Label* footer : {&ui.lblCompanyName6, &ui.lblCompanyName2, &ui.lblCompanyName5, &ui.lblCompanyName4,
                               &ui.lblCompanyName7})
    footer->SetCaption(forms::LiteralCaption(session_.companyName));
  ui.chkEntitySelect[kCustomer].SetValue(forms::vbChecked);
  ui.chkEntitySelect[kVendor].SetValue(forms::vbChecked);
  ui.customerMapping.SetDefaults();
  ui.vendorMapping.SetDefaults();
  review_.DetermineSize();
  const automation::Ref<ombrise::fwDatabase> active = session_.settings->ActiveDB();
  if (!active) return;
  ui.chkEntitySelect[kCustomer].SetValue(Check(active->IncludeCustomers()));
  if (active->IncludeCustomers() && active->IncludeJobs()) ui.chkEntitySelect[kJobs].SetValue(forms::vbChecked);
  ui.chkEntitySelect[kVendor].SetValue(Check(active->IncludeVendors()));
  ui.chkExclude[0].SetValue(Check(active->SyncRestrictPersonal()));
  ui.chkExclude[1].SetValue(Check(active->SyncRestrictPrivate()));
  for (const auto& [action, option] : kConflictOptions)
    if (active->SyncConflictAction() == action) ui.optConflictAction[option].SetValue(true);
  SelectSavedFolder();
}

void frmWizard::SelectSavedFolder() {
  // The rows are selected one after the other, as the selection event fills
  // the entry ID the comparison reads; none matching leaves the last selected.
  auto& ui = UI();
  const std::string& saved = session_.settings->ActiveDB()->SyncFolderID();
  for (int32_t row = 0; row < ui.lstFolders.ListCount(); ++row) {
    ui.lstFolders.SetListIndex(row);
    if (ui.lblEntryID.Caption() == saved) return;
  }
}

void frmWizard::EntitySelectClick() {
  auto& jobs = UI().chkEntitySelect[kJobs];
  const bool customers = Ticked(kCustomer);
  if (!customers) jobs.SetValue(forms::vbUnchecked);
  jobs.SetEnabled(customers);
}

void frmWizard::ShowCurrentSettings() {
  auto& ui = UI();
  if (firstRun_) {
    for (int32_t row = 1; row <= 3; ++row) ui.lblInfo[row].SetCaption("Not Set");
    ui.lblBeginHeader.SetCaption("Begin Setup");
    ui.optConflictAction[3].SetValue(true);
    ui.chkExclude[0].SetValue(forms::vbUnchecked);
    ui.chkExclude[1].SetValue(forms::vbUnchecked);
    ui.chkEntitySelect[kCustomer].SetValue(forms::vbChecked);
    ui.chkEntitySelect[kVendor].SetValue(forms::vbChecked);
    if (ui.lstFolders.ListCount() > 0) ui.lstFolders.SetListIndex(0);
    return;
  }
  const ombrise::fwDatabase& active = *session_.settings->ActiveDB();
  ui.lblBeginHeader.SetCaption("Change Settings or Synchronize Now");
  ui.lblInitialCopy.SetCaption(kRegularCopy);
  ui.lblInfo[2].SetCaption(ExclusionsSummary(active.SyncRestrictPersonal(), active.SyncRestrictPrivate()));
  ui.lblInfo[1].SetCaption(ListsSummary(active.IncludeCustomers(), active.IncludeJobs(), active.IncludeVendors()));
  if (const auto conflict = ConflictSummary(active.SyncConflictAction())) ui.lblInfo[3].SetCaption(*conflict);
}

void frmWizard::ApplyPermissions() {
  const ombrise::fwPermissionsRestrict restrict = session_.settings->PermissionsRestrict();
  const int32_t entity = restrict == ombrise::fwNoCustomers ? kCustomer : restrict == ombrise::fwNoVendors ? kVendor : -1;
  if (entity < 0) return;
  if (!session_.flags.PermissionsHidden) {
    frmPermissions warning(Owner(), session_.flags);
    warning.LoadForm(entity == kCustomer ? kNoCustomerPermission : kNoVendorPermission, this);
  }
  UI().chkEntitySelect[entity].SetValue(forms::vbUnchecked);
  UI().chkEntitySelect[entity].SetEnabled(false);
}

bool frmWizard::ValidatePage(int32_t page) {
  if (page != kPageLists || Ticked(kCustomer) || Ticked(kVendor)) return true;
  Owner().MsgBox(kSelectEntityText, forms::vbOKOnly, "Entity Select");
  return false;
}

void frmWizard::SaveWizardSettings() {
  auto& ui = UI();
  ombrise::fwSyncDataShare& settings = *session_.settings;
  automation::Ref<ombrise::fwDatabase> db = settings.Databases()->Item(automation::Variant(session_.companyPath));
  if (!db) {
    db = settings.Databases()->Add(session_.companyPath, session_.companyName, std::string());
    db->SetSyncInitialPending(true);
  }
  db->SetIncludeJobs(Ticked(kJobs));
  db->SetIncludeCustomers(Ticked(kCustomer));
  db->SetIncludeVendors(Ticked(kVendor));
  db->SetInitialRun(Ticked(kCustomer) && Ticked(kVendor) ? ombrise::RunBoth
                    : Ticked(kCustomer)                  ? ombrise::RunCustomer
                                                         : ombrise::RunVendor);
  if (db->SyncFolderID().empty()) db->SetSyncFolderID(ui.lblEntryID.Caption());
  db->SetSyncRestrictPersonal(ui.chkExclude[0].Value() != forms::vbUnchecked);
  db->SetSyncRestrictPrivate(ui.chkExclude[1].Value() != forms::vbUnchecked);
  for (const auto& [action, option] : kConflictOptions)
    if (ui.optConflictAction[option].Value()) db->SetSyncConflictAction(action);
  if (db->SyncInitialPending()) {
    ui.customerMapping.SaveTo(*db);
    ui.vendorMapping.SaveTo(*db);
  }
  settings.SetActiveDB(db);
  settings.SetActiveProfile(controller_->GetCurrentProfile());
  settings.SaveManifest(false);
}

}  // namespace pellamor::kantrell
