// The settings wizard: for the open company file, which contact types are
// synchronised and how their fields map, then the changes applied to the
// settings and the mail client's folders, and one import run where the
// changes call for it.
//
// Where the original could lose work, the wizard keeps it: Cancel puts back
// the initial-run option and both mapping-altered flags as they were when the
// wizard opened (a re-import still pending stays pending); Cancel during the
// import only asks the engine to stop; the import is a run that honours the
// initial-run option (the engine's run without review, which fills the
// emptied folders), and the finish page claims success only when that run
// completed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fwMerrowin/wizard/MappingPage.h"
#include "fwMerrowin/wizard/frmWizard.h"
#include "fwSyncDataShare/EnumTypes.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"

namespace pellamor::kantrell {

class clsMerrowin;

enum ConfigPage : int32_t {
  kConfigConfirm = 0,
  kConfigChoose = 1,
  kConfigCustomerMapping = 2,
  kConfigVendorMapping = 3,
  kConfigChanges = 4,
  kConfigImport = 5,
  kConfigFinish = 6,
};
inline constexpr int32_t kConfigPages = 7;

// The contact-type check boxes of page 1.
enum EntitySelect : int32_t { kSelectCustomers = 0, kSelectJobs = 1, kSelectVendors = 2 };

// The pending contact-type changes for the boxes as ticked against the
// company file's settings; a type the user may not read adds none.
struct ContactTypeChoice {
  bool customers = false;
  bool jobs = false;
  bool vendors = false;
};
void CollectContactTypeChanges(ombrise::fwDatabase& company, ombrise::fwPermissionsRestrict restriction,
                               const ContactTypeChoice& choice);
// Raises the company file's initial-run option by option: customers and
// vendors pending together make RunBoth.
void SetInitialRun(ombrise::fwDatabase& company, ombrise::ktRunInitialOpt option);
// The line page 4 shows for a change; empty for a mapping refresh.
std::string ChangeLine(ombrise::ktEntTypeModify change, const std::string& companyName);

struct ConfigWizardControls {
  forms::Form& form;
  const bool& loading;

  forms::ControlArray<forms::Frame> Frame1{form, "Frame1", {0, 1, 2, 3, 4, 5, 6}};
  forms::Frame fraStepBar{form, "fraStepBar"};
  forms::ControlArray<forms::Label> lblStep{fraStepBar, "lblStep", {0, 1, 2, 3, 4}};
  forms::ControlArray<forms::PictureBox> PicArrow{fraStepBar, "PicArrow", {0, 1, 2, 3}};
  forms::ControlArray<forms::CommandButton> Command1{form, "Command1", {0, 1, 2, 3}};
  // Page 0.
  forms::Label lblConfirmTitle{Frame1[kConfigConfirm], "lblConfirmTitle"};
  forms::Label lblConfirmText{Frame1[kConfigConfirm], "lblConfirmText"};
  forms::Label lblSelectedHeading{Frame1[kConfigConfirm], "lblSelectedHeading"};
  forms::Label lblCompanyCaption1{Frame1[kConfigConfirm], "lblCompanyCaption", 1};
  forms::Label lblCompanyName1{Frame1[kConfigConfirm], "lblCompanyName", 1};
  forms::Label lblFileCaption{Frame1[kConfigConfirm], "lblFileCaption"};
  forms::Label lblCompanyPath{Frame1[kConfigConfirm], "lblCompanyPath"};
  // Page 1.
  forms::Label lblChooseTitle{Frame1[kConfigChoose], "lblChooseTitle"};
  forms::Label lblChooseText{Frame1[kConfigChoose], "lblChooseText"};
  forms::Frame fraContacts{Frame1[kConfigChoose], "fraContacts"};
  forms::ControlArray<forms::CheckBox> chkEntitySelect{fraContacts, "chkEntitySelect", {0, 1, 2}};
  forms::Label lblImportant{Frame1[kConfigChoose], "lblImportant"};
  forms::Label lblDeselectWarning{Frame1[kConfigChoose], "lblDeselectWarning"};
  forms::Label lblCompanyCaption0{Frame1[kConfigChoose], "lblCompanyCaption", 0};
  forms::Label lblCompanyName0{Frame1[kConfigChoose], "lblCompanyName", 0};
  // Pages 2 and 3.
  MappingPage customerMapping{Frame1[kConfigCustomerMapping], kCustomerMapping, MappingWizard::kSettings, loading};
  MappingPage vendorMapping{Frame1[kConfigVendorMapping], kVendorMapping, MappingWizard::kSettings, loading};
  // Page 4.
  forms::Label lblChangesTitle{Frame1[kConfigChanges], "lblChangesTitle"};
  forms::Label lblChangesText{Frame1[kConfigChanges], "lblChangesText"};
  forms::PictureBox Picture9{Frame1[kConfigChanges], "Picture9"};
  forms::PictureBox Picture10{Frame1[kConfigChanges], "Picture10"};
  forms::ControlArray<forms::Label> lblConfirm{Frame1[kConfigChanges], "lblConfirm", {0, 1}};
  forms::ControlArray<forms::Label> lblWarnFolder{Frame1[kConfigChanges], "lblWarnFolder", {0, 1, 2, 3, 4, 5}};
  forms::Label lblClickBack{Frame1[kConfigChanges], "lblClickBack"};
  forms::Label lblAreYouSure{Frame1[kConfigChanges], "lblAreYouSure"};
  forms::Label lblCompanyCaption5{Frame1[kConfigChanges], "lblCompanyCaption", 5};
  forms::Label lblCompanyName5{Frame1[kConfigChanges], "lblCompanyName", 5};
  // Page 5.
  forms::Label lblStatus{Frame1[kConfigImport], "lblStatus"};
  forms::ControlArray<forms::Label> lblContact{Frame1[kConfigImport], "lblContact", {0, 1}};
  forms::ControlArray<forms::ProgressBar> ARProgressBar1{Frame1[kConfigImport], "ARProgressBar1", {0, 1}};
  forms::ControlArray<forms::Label> lblPercent{Frame1[kConfigImport], "lblPercent", {0, 1}};
  forms::Label lblDeletedMsg{Frame1[kConfigImport], "lblDeletedMsg"};
  forms::Label lblCompanyCaption3{Frame1[kConfigImport], "lblCompanyCaption", 3};
  forms::Label lblCompanyName3{Frame1[kConfigImport], "lblCompanyName", 3};
  // Page 6.
  forms::Label lblFinishTitle{Frame1[kConfigFinish], "lblFinishTitle"};
  forms::Label lblFinishText{Frame1[kConfigFinish], "lblFinishText"};
  forms::Label lblFenwoldBand{Frame1[kConfigFinish], "lblFenwoldBand"};
  forms::Label lblOutlookBand{Frame1[kConfigFinish], "lblOutlookBand"};
  forms::ControlArray<forms::Label> lblCountText{Frame1[kConfigFinish], "lblCountText", {0, 1, 2, 3}};
  forms::Label lblFoldersText{Frame1[kConfigFinish], "lblFoldersText"};
  forms::ControlArray<forms::Label> lblFolderCreated{Frame1[kConfigFinish], "lblFolderCreated", {0, 1}};
  forms::Label lblCheckNow{Frame1[kConfigFinish], "lblCheckNow"};
  forms::Label lblEmergencySync{Frame1[kConfigFinish], "lblEmergencySync"};
  forms::Label lblCompanyCaption2{Frame1[kConfigFinish], "lblCompanyCaption", 2};
  forms::Label lblCompanyName2{Frame1[kConfigFinish], "lblCompanyName", 2};

  MappingPage& Mapping(MappingType type) { return type == kCustomerMapping ? customerMapping : vendorMapping; }
};

// Runs the import the changes call for; the wizard is told of its progress
// and completion. The add-in's runner drives the engine's run without
// review; tests give their own.
class frmConfigWizard;
class ImportRunner {
public:
  virtual ~ImportRunner() = default;
  virtual void RunImport(frmConfigWizard& wizard) = 0;
};

// The add-in's import: the engine's run without review on the add-in's
// connection, its records shown and counted, Cancel asking it to stop.
class EngineImport : public ImportRunner {
public:
  void RunImport(frmConfigWizard& wizard) override;
};

class frmConfigWizard : public forms::Form {
public:
  frmConfigWizard(forms::Desktop& desktop, const forms::AddInFolder& folder, WizardCompany company,
                  ImportRunner& importer);
  ~frmConfigWizard() override;

  ConfigWizardControls& UI();

  // Opens the wizard modally for the controller's company file; returns
  // once it closed. ContinueRun tells whether a synchronisation should follow.
  void LoadWizard(clsMerrowin& controller);
  void ShowForm(int32_t page);
  // The import has ended; badError: cancelled or failed.
  void NotifyWorkComplete(bool badError);
  void ChangeStatusLabel(const std::string& text);
  // One record of the import: its entity type picks the row of page 5.
  void ShowRecord(int32_t record, int32_t total, int32_t entityType);

  int32_t CurrentPage() const noexcept { return currentPage_; }
  bool ImportNeeded() const noexcept { return importNeeded_; }
  bool HasChanges() const noexcept { return hasChanges_; }

protected:
  void CreateControls() override;
  void DestroyControls() override;
  void OnLoad() override;
  void OnActivate() override;
  void OnQueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
  void InitWizard();
  void LayOut();
  void DoFrameWork(int32_t page);
  void SetButtons(int32_t page);
  void EnterPage(int32_t page);
  bool ValidatePage(int32_t page);
  void ApplyPermissions();
  void EntitySelectClick();
  static void MarkMappingAltered(MappingType type);
  void RestoreDefaultMappings(MappingType type);
  void Command1Click(int32_t index);
  void NextClick();
  void BackClick();
  void CancelClick();
  void ShowImportCounts();
  bool Ticked(int32_t box) { return UI().chkEntitySelect[box].Value() != forms::vbUnchecked; }

  // The changes and the import.
  void CollectChanges();
  void ShowConfirmChanges();
  void PrepareImportPage();
  void ApplyContactTypeChanges();
  void EnsureImportFolders();
  void LoadMappings();
  void CommitMappings();
  void RunImportStep();

  const forms::AddInFolder& folder_;
  WizardCompany company_;
  ImportRunner& importer_;
  std::unique_ptr<ConfigWizardControls> controls_;
  clsMerrowin* controller_ = nullptr;
  int32_t currentPage_ = 0;
  bool loading_ = false;
  bool hasChanges_ = false;
  bool importNeeded_ = false;
  bool offerSync_ = false;
  bool importCustomers_ = false;
  bool importVendors_ = false;
  // What Cancel puts back: the company file's pending import as it was at opening.
  ombrise::ktRunInitialOpt openedInitialRun_ = ombrise::NotInitialRun;
  bool openedCustAltered_ = false;
  bool openedVendAltered_ = false;
  // The entity type of the first record of the import: its row is the first.
  int32_t firstEntityType_ = 0;
};

}  // namespace pellamor::kantrell
