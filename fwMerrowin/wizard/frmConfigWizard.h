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

#include "fwMerrowin/wizard/ConfigWizardPages.h"
#include "fwMerrowin/wizard/MappingPage.h"
#include "fwMerrowin/wizard/WizardFrame.h"
#include "fwMerrowin/wizard/frmWizard.h"
#include "fwSyncDataShare/EnumTypes.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"

namespace pellamor::kantrell {

class clsMerrowin;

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

// The window around the pages: the frame both wizards share.
struct ConfigWizardFrame : WizardFrame {
  using WizardFrame::WizardFrame;
  void LayOut();
};

// Every control of the settings wizard: the frame, then each page's own,
// each under its own name (ui.chkEntitySelect).
struct ConfigWizardControls
    : WizardPanels<ConfigWizardFrame, OnPanel<kConfigConfirm, ConfirmPage>, OnPanel<kConfigChoose, ChoosePage>,
                   OnPanel<kConfigChanges, ChangesPage>, OnPanel<kConfigImport, ImportPage>,
                   OnPanel<kConfigFinish, FinishPage>> {
  MappingPage customerMapping{Frame1[kConfigCustomerMapping], kCustomerMapping, MappingWizard::kSettings, loading};
  MappingPage vendorMapping{Frame1[kConfigVendorMapping], kVendorMapping, MappingWizard::kSettings, loading};

  ConfigWizardControls(forms::Form& owner, const bool& loadingFlag)
      : WizardPanels(owner, loadingFlag, kConfigPages, kHelpButton + 1) {}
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

class frmConfigWizard : public WizardWindow<ConfigWizardControls> {
public:
  frmConfigWizard(forms::Desktop& desktop, const forms::AddInFolder& folder, WizardCompany company,
                  ImportRunner& importer);
  ~frmConfigWizard() override;

  // Opens the wizard modally for the controller's company file; returns
  // once it closed. ContinueRun tells whether a synchronisation should follow.
  void LoadWizard(clsMerrowin& controller);
  void ShowForm(int32_t page);
  // The row of a page in the wizard's table of pages.
  static const WizardPageRow<frmConfigWizard>& PageRow(int32_t page);
  // The import has ended; badError: cancelled or failed.
  void NotifyWorkComplete(bool badError);
  void ChangeStatusLabel(const std::string& text);
  // One record of the import: its entity type picks the row of page 5.
  void ShowRecord(int32_t record, int32_t total, int32_t entityType);

  int32_t CurrentPage() const noexcept { return currentPage_; }
  bool ImportNeeded() const noexcept { return importNeeded_; }
  bool HasChanges() const noexcept { return hasChanges_; }

protected:
  void OnLoad() override;
  void CancelClick() override;

private:
  // The table of the pages.
  struct Pages;

  void InitWizard();
  void EnterMapping(MappingType type);
  void OfferSynchronisation();
  bool ValidatePage(int32_t page);
  void ApplyPermissions();
  void EntitySelectClick();
  static void MarkMappingAltered(MappingType type);
  void RestoreDefaultMappings(MappingType type);
  void Command1Click(int32_t index);
  void NextClick();
  void BackClick();
  // On to the page the flow routes to, once the page is valid.
  void GoOn();
  void GoToPage(int32_t page);
  WizardChoices Choices();
  void ShowImportCounts();
  bool Ticked(EntitySelect box) { return UI().Ticked(box); }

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
  clsMerrowin* controller_ = nullptr;
  int32_t currentPage_ = 0;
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
