/*
 * Runs the settings wizard from a table of pages, each row giving the step, the buttons, the help
 * topic and any actions of its own for entering the page or for Next. A click works out the
 * neighbouring page from the ticked lists, and GoToPage shows it, which also runs the page's enter
 * action. Altered mappings are marked in the settings as soon as they are accepted, but the
 * mappings themselves are saved only on the import page, just before the engine runs.
 * NotifyWorkComplete then decides between the finish page, a completed import page and closing.
 * The import and the buttons share the cancel and progress flags in the add-in's state.
 */
#include "fwMerrowin/wizard/frmConfigWizard.h"

#include <cmath>
#include <utility>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinHelp.h"
#include "fwMerrowin/AddinLog.h"
#include "fwMerrowin/AddinValues.h"
#include "fwMerrowin/EngineRun.h"
#include "fwMerrowin/SyncFolders.h"
#include "fwMerrowin/clsMerrowin.h"
#include "fwMerrowin/wizard/AddinEngine.h"
#include "fwMerrowin/wizard/FormHelpers.h"
#include "fwMerrowin/wizard/FormLayout.h"
#include "fwMerrowin/wizard/StepBar.h"
#include "fwMerrowin/wizard/WizardTexts.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "fwSyncOutlook/frmPermissions.h"
#include "platform/forms/Desktop.h"

namespace pellamor::kantrell {
namespace {

// CancelClick compares the button's caption with this text to learn whether the work is done, so a
// finished page must use exactly this constant.
constexpr const char* kClose = "C&lose";
constexpr const char* kSave = "&Save";
constexpr const char* kNext = "&Next >";
constexpr const char* kSynchronize = "Synchronize";

// The engine's events during the import, as the wizard shows and counts them.
class ImportEvents final : public veltrane::fwSyncOutlookEvents {
public:
  explicit ImportEvents(frmConfigWizard& wizard) : wizard_(wizard) {}

  void RecordProcessed(int16_t& RecordNumber, int16_t& TotalRecords, veltrane::fwSyncActionType& ActionType,
                       bool& Cancel, veltrane::fwEntType& EntityType) override {
    TallyRecordAction(EntityType, ActionType);
    wizard_.ChangeStatusLabel("Importing contacts...");
    wizard_.ShowRecord(RecordNumber, TotalRecords, EntityType);
    // Lets a waiting click on Cancel be handled now, so that the flag read on the next line
    // already carries it to the engine.
    wizard_.Owner().DoEvents();
    Cancel = ThreadAddinState().CancelRequested;
  }
  // An error reported earlier in the run outweighs a normal end: the import counts as completed
  // only without a cancel and without a failure.
  void WorkDone(bool& Cancelled, bool&) override { completed = !Cancelled && !failed; }
  void BackError(int32_t&, std::string& ErrorDescription, automation::Ref<ombrise::fwDatabase>&) override {
    SpitLog("Import - ERROR: " + ErrorDescription, 0);
    failed = true;
  }
  void FWConnectionFailed(int32_t&, std::string&) override {
    // Kept in the add-in's state, because NotifyWorkComplete shows its message for this kind of
    // failure only.
    ThreadAddinState().EngineConnectFailed = true;
    failed = true;
  }

  // Starts as false, so an engine call that returns without reporting WorkDone counts as not
  // completed.
  bool completed = false;
  bool failed = false;

private:
  frmConfigWizard& wizard_;
};

}  // namespace

void EngineImport::RunImport(frmConfigWizard& wizard) {
  AddinState& state = ThreadAddinState();
  ImportEvents events(wizard);
  {
    // The engine reference lives in this inner block and is let go before the settings are read
    // again. The events object stands outside the block and so outlasts it.
    const automation::Ref<veltrane::fwSyncOutlook> engine = NewAddinEngine();
    engine->Events().Connect(events);
    // While this is set, Cancel asks the engine to stop instead of closing the wizard.
    state.WorkInProgress = true;
    try {
      engine->ExecuteBackground();
    } catch (...) {
      // The exception ends here, so that the progress flag is still cleared and the wizard still
      // hears how the import ended.
      events.failed = true;
    }
    state.WorkInProgress = false;
  }
  // The engine stored the company file's settings as the import left them
  // (its initial-run option done); the add-in's copy takes them up.
  SyncSettings().RefreshFromManifest();
  wizard.NotifyWorkComplete(!events.completed);
}

frmConfigWizard::frmConfigWizard(forms::Desktop& desktop, const forms::AddInFolder& folder, WizardCompany company,
                                 ImportRunner& importer)
    : WizardWindow(desktop, "frmConfigWizard"), folder_(folder), company_(std::move(company)), importer_(importer) {}

frmConfigWizard::~frmConfigWizard() = default;

// The pages as the frame shows them.
struct frmConfigWizard::Pages {
  // A page on the way: on with Next, back with Back.
  static constexpr ButtonStates kOnThrough{.visible = {kBackButton}, .nextCaption = kNext, .focusNext = true};

  static constexpr WizardPageTable<frmConfigWizard, kConfigPages> kRows{{
      {.page = kConfigConfirm,
       .step = 0,
       .buttons = {.visible = {kNextButton, kHelpButton}, .hidden = {kBackButton}, .nextCaption = kNext, .focusNext = true},
       .helpId = 24},
      {.page = kConfigChoose,
       .step = 1,
       .buttons = kOnThrough,
       .helpId = 25,
       .enter = [](frmConfigWizard& wizard) { wizard.ApplyPermissions(); }},
      {.page = kConfigCustomerMapping,
       .step = 2,
       .buttons = kOnThrough,
       .helpId = 26,
       .enter = [](frmConfigWizard& wizard) { wizard.EnterMapping(kCustomerMapping); }},
      {.page = kConfigVendorMapping,
       .step = 2,
       .buttons = kOnThrough,
       .helpId = 27,
       .enter = [](frmConfigWizard& wizard) { wizard.EnterMapping(kVendorMapping); }},
      {.page = kConfigChanges,
       .step = 2,
       .buttons = {.visible = {kBackButton}, .nextCaption = kSave, .focusNext = true},
       .helpId = 28,
       .enter =
           [](frmConfigWizard& wizard) {
             // Collected again on entering this page, so that edits made after going back are
             // counted.
             wizard.CollectChanges();
             wizard.ShowConfirmChanges();
           },
       // With nothing changed there is nothing to save or import.
       .next = [](frmConfigWizard& wizard) { wizard.hasChanges_ ? wizard.GoOn() : wizard.Hide(); }},
      {.page = kConfigImport,
       .step = 3,
       .buttons = {.hidden = {kNextButton, kBackButton, kHelpButton}},
       .enter = [](frmConfigWizard& wizard) { wizard.RunImportStep(); }},
      {.page = kConfigFinish,
       .step = 4,
       .buttons = {.cancelCaption = kClose, .enabled = {kCancelButton}},
       .helpId = 29,
       .enter =
           [](frmConfigWizard& wizard) {
             wizard.OfferSynchronisation();
             wizard.ShowImportCounts();
           },
       // Next shows where a synchronisation is offered.
       .next =
           [](frmConfigWizard& wizard) {
             // The wizard starts no synchronisation itself; it leaves this flag and closes.
             ThreadAddinState().ContinueRun = true;
             wizard.Hide();
           }},
  }};
  // PageRow uses the page number as an index into the table, so a row out of order would show the
  // wrong page. This check stops the build instead.
  static_assert(InPageOrder(kRows));
};

const WizardPageRow<frmConfigWizard>& frmConfigWizard::PageRow(int32_t page) {
  return Pages::kRows.at(static_cast<size_t>(page));
}

void ConfigWizardFrame::LayOut() {
  WizardFrame::LayOut({"Confirm", "Choose", "Map", "Import", "Finish"});
  // The namespace is spelled out because the member function of the same name hides the free one.
  kantrell::LayOut({
      {Command1[kHelpButton], "&Help", {12, 476, 80, 28}},
      {Command1[kBackButton], "< &Back", {256, 476, 80, 28}},
      // Wide enough for the finish page's "Synchronize".
      {Command1[kNextButton], kNext, {344, 476, 96, 28}},
      {Command1[kCancelButton], "&Cancel", {448, 476, 80, 28}},
  });
}


void frmConfigWizard::OnLoad() {
  auto& ui = UI();
  SetCaption("Tandera: Synchronization Settings");
  SetStyle({.fixedBorder = true, .minMaxButtons = false, .controlBox = true, .showInTaskbar = false, .centred = true});
  ui.LayOut();
  ui.Command1.Handle(&forms::CommandButton::Click, [this](int32_t index) { Command1Click(index); });
  // Only the customers box needs a handler, since the jobs box depends on it and the vendors box
  // stands alone.
  ui.chkEntitySelect[kSelectCustomers].Click = [this] { EntitySelectClick(); };
  for (MappingType type : {kCustomerMapping, kVendorMapping}) {
    // The type is captured by value, as the handler runs long after the loop variable is gone.
    ui.Mapping(type).Accepted = [type] { MarkMappingAltered(type); };
    ui.Mapping(type).lblRestore.Click = [this, type] { RestoreDefaultMappings(type); };
  }
}

// Marking one type's mapping altered also makes the company file's next run
// the import of that type (of both, when the other is marked already).
void frmConfigWizard::MarkMappingAltered(MappingType type) {
  ombrise::fwDatabase& company = *SyncSettings().ActiveDB();
  if (type == kCustomerMapping)
    company.SetCustMappingAltered(true);
  else
    company.SetVendMappingAltered(true);
}

// A page that showed the defaults already changes nothing by its restore.
void frmConfigWizard::RestoreDefaultMappings(MappingType type) {
  MappingPage& page = UI().Mapping(type);
  // Asked before the defaults are set; afterwards the page would show them in any case and the
  // difference would be lost.
  const bool differed = !page.ShowsDefaults();
  loading_ = true;
  page.SetDefaults();
  loading_ = false;
  if (differed) MarkMappingAltered(type);
}

void frmConfigWizard::LoadWizard(clsMerrowin& controller) {
  ThreadAddinState().ActiveWindow = ktConfig;
  controller_ = &controller;
  loading_ = true;
  currentPage_ = kConfigConfirm;
  // The ticks and the mappings are loaded before the first page is shown, since the page order and
  // the page actions rest on them.
  InitWizard();
  LoadMappings();
  ShowForm(kConfigConfirm);
  loading_ = false;
  ZOrder();
  // Returns once a button or a failed import hides the wizard; the controls are dropped only after
  // that.
  Show(forms::ShowMode::Modal);
  Unload();
  controller_ = nullptr;
  ThreadAddinState().ActiveWindow = ktNone;
}

void frmConfigWizard::InitWizard() {
  auto& ui = UI();
  importCustomers_ = importVendors_ = importNeeded_ = offerSync_ = hasChanges_ = false;
  ThreadAddinState().ContinueRun = false;
  const std::string name = forms::LiteralCaption(company_.name);
  for (forms::Label* label : {&ui.lblCompanyName0, &ui.lblCompanyName1, &ui.lblCompanyName2, &ui.lblCompanyName3,
                              &ui.lblCompanyName5})
    label->SetCaption(name);
  ui.lblCompanyPath.SetCaption(forms::LiteralCaption(GetFileName(company_.path)));
  const ombrise::fwDatabase& company = *SyncSettings().ActiveDB();
  // Remembered before a page can mark anything, because CancelClick writes these three values
  // back.
  openedInitialRun_ = company.InitialRun();
  openedCustAltered_ = company.CustMappingAltered();
  openedVendAltered_ = company.VendMappingAltered();
  ui.chkEntitySelect[kSelectCustomers].SetValue(company.IncludeCustomers() ? forms::vbChecked : forms::vbUnchecked);
  // Jobs are ticked only along with customers: a stored jobs setting with customers off shows as
  // unticked and disabled.
  ui.chkEntitySelect[kSelectJobs].SetValue(company.IncludeCustomers() && company.IncludeJobs() ? forms::vbChecked
                                                                                                : forms::vbUnchecked);
  ui.chkEntitySelect[kSelectJobs].SetEnabled(company.IncludeCustomers());
  ui.chkEntitySelect[kSelectVendors].SetValue(company.IncludeVendors() ? forms::vbChecked : forms::vbUnchecked);
}

void frmConfigWizard::LoadMappings() {
  auto& ui = UI();
  for (MappingType type : {kCustomerMapping, kVendorMapping}) {
    // The choices must be in the lists before the stored mapping is loaded into them.
    ui.Mapping(type).FillChoices();
    ui.Mapping(type).LoadFrom(*SyncSettings().ActiveDB());
  }
}

void frmConfigWizard::CommitMappings() {
  auto& ui = UI();
  // Both types are put into the settings first, so that a single save covers them.
  for (MappingType type : {kCustomerMapping, kVendorMapping}) ui.Mapping(type).SaveTo(*SyncSettings().ActiveDB());
  SyncSettings().SaveManifest(false);
}

void frmConfigWizard::ShowForm(int32_t page) { UI().Show(*this, PageRow(page), folder_); }

// A mapping page shows whether the other type is synchronised too; the
// changes are collected as they stand.
void frmConfigWizard::EnterMapping(MappingType type) {
  UI().Mapping(type).Enter(Ticked(type == kCustomerMapping ? kSelectVendors : kSelectCustomers));
  CollectChanges();
}

// The finish page offers a synchronisation where the changes call for one.
void frmConfigWizard::OfferSynchronisation() {
  auto& buttons = UI().Command1;
  // Next and Help take turns: the finish page shows Next when a synchronisation is offered and
  // Help when it is not.
  buttons[kNextButton].SetVisible(offerSync_);
  buttons[kHelpButton].SetVisible(!offerSync_);
  UI().lblEmergencySync.SetVisible(offerSync_);
  if (offerSync_) buttons[kNextButton].SetCaption(kSynchronize);
  // The focus comes last, when visibility is settled, and goes to Synchronize if it is offered,
  // otherwise to the close button.
  buttons[offerSync_ ? kNextButton : kCancelButton].SetFocus();
}

bool frmConfigWizard::ValidatePage(int32_t page) {
  // The choose page is the only one with a check. Jobs need no test of their own, as they cannot
  // be ticked without customers.
  if (page != kConfigChoose || Ticked(kSelectCustomers) || Ticked(kSelectVendors)) return true;
  Owner().MsgBox(kSelectEntityText, forms::vbOKOnly, "Entity Select");
  return false;
}

void frmConfigWizard::ApplyPermissions() {
  const ombrise::fwPermissionsRestrict restriction = SyncSettings().PermissionsRestrict();
  // Only these two restrictions change the page; with another value both boxes stay as the user
  // left them.
  if (restriction != ombrise::fwNoCustomers && restriction != ombrise::fwNoVendors) return;
  const bool customers = restriction == ombrise::fwNoCustomers;
  // The session's switch hides only the message. The list that the account may not read is
  // unticked and disabled below either way.
  if (!ThreadAddinState().PermissionsHidden) {
    veltrane::frmPermissions permissions(Owner(), ThreadAddinState().PermissionsHidden);
    permissions.LoadForm(customers ? "You do not have sufficient permissions to perform Customer synchronization "
                                     "using this account.  You will have to change users or modify your permissions "
                                     "in order to access Customer information in Fenwold."
                                   : "You do not have sufficient permissions to perform Vendor synchronization using "
                                     "this account.  You will have to change users or modify your permissions in "
                                     "order to access Vendor information in Fenwold.");
  }
  forms::CheckBox& box = UI().chkEntitySelect[customers ? kSelectCustomers : kSelectVendors];
  box.SetValue(forms::vbUnchecked);
  box.SetEnabled(false);
}

void frmConfigWizard::EntitySelectClick() {
  forms::CheckBox& jobs = UI().chkEntitySelect[kSelectJobs];
  // Unticking customers clears and disables jobs. Ticking customers again enables the jobs box but
  // does not bring its tick back.
  if (!Ticked(kSelectCustomers)) jobs.SetValue(forms::vbUnchecked);
  jobs.SetEnabled(Ticked(kSelectCustomers));
}

void frmConfigWizard::Command1Click(int32_t index) {
  switch (index) {
    case kCancelButton: return CancelClick();
    case kNextButton: NextClick(); break;
    case kBackButton: BackClick(); break;
    case kHelpButton:
      // A topic of 0 means that the page has no help, as on the import page, and nothing opens.
      if (const int32_t topic = PageRow(currentPage_).helpId) ShowHelpTopic(topic);
      break;
    default: break;
  }
  // The click may have closed the wizard, for example with Next on the changes page when nothing
  // changed; a hidden window is not repainted.
  if (Visible()) {
    Refresh();
    Owner().DoEvents();
  }
}

void frmConfigWizard::NextClick() {
  // A page's own action replaces the usual step, including its validation. An action that wants to
  // move on calls GoOn itself, as the changes page does.
  if (const auto action = PageRow(currentPage_).next) return action(*this);
  GoOn();
}

void frmConfigWizard::GoOn() {
  if (!ValidatePage(currentPage_)) return;
  // The ticks are read at the moment of the click, so a change on the choose page affects the very
  // next step.
  GoToPage(NextConfigPage(currentPage_, Choices()));
}

// Going back skips validation, so the user can leave a page with an incomplete choice.
void frmConfigWizard::BackClick() { GoToPage(PreviousConfigPage(currentPage_, Choices())); }

void frmConfigWizard::GoToPage(int32_t page) {
  // Set before the page is shown, because entering a page can move on by itself: the import page
  // runs the import and calls GoToPage for the finish page from within ShowForm. Set afterwards,
  // the outer call would put the import page's number back.
  currentPage_ = page;
  ShowForm(page);
}

WizardChoices frmConfigWizard::Choices() {
  return {.customers = Ticked(kSelectCustomers), .vendors = Ticked(kSelectVendors)};
}

// During the import Cancel only asks the engine to stop; before it, Cancel
// puts back what the opening found pending and saves.
void frmConfigWizard::CancelClick() {
  AddinState& state = ThreadAddinState();
  if (state.WorkInProgress) {
    // The wizard stays open: the engine gets the flag with its next record, and NotifyWorkComplete
    // closes the window when the call has ended.
    state.CancelRequested = true;
    ChangeStatusLabel("Cancelling...");
    return;
  }
  // Once the button reads "Close" the changes are saved, and there is nothing to put back.
  if (UI().Command1[kCancelButton].Caption() != kClose) {
    ombrise::fwDatabase& company = *SyncSettings().ActiveDB();
    company.SetCustMappingAltered(openedCustAltered_);
    company.SetVendMappingAltered(openedVendAltered_);
    // Put back last, because marking a mapping altered also affects whether the next run is an
    // import.
    company.SetInitialRun(openedInitialRun_);
    SyncSettings().SaveManifest(false);
  }
  Hide();
}

void frmConfigWizard::ChangeStatusLabel(const std::string& text) {
  UI().lblStatus.SetCaption(text);
  Refresh();
}

void frmConfigWizard::ShowRecord(int32_t record, int32_t total, int32_t entityType) {
  // The type that arrives first takes the upper bar and the other one the lower, so an import of
  // vendors alone fills bar 0.
  if (firstEntityType_ == 0) firstEntityType_ = entityType;
  const int32_t row = entityType == firstEntityType_ ? 0 : 1;
  forms::ProgressBar& bar = UI().ARProgressBar1[row];
  // With no records there is no percentage to work out, and the division below would fail.
  if (total <= 0) return;
  bar.SetMax(total);
  // A record number beyond the total is held at the total, so the label stops at 100%. Record 25
  // of 200 gives 12.5, which is rounded to 13%.
  bar.SetValue(std::clamp(record, bar.Min(), total));
  UI().lblPercent[row].SetCaption(std::to_string(std::lround(100.0 * bar.Value() / total)) + "%");
}

void frmConfigWizard::RunImportStep() {
  PrepareImportPage();
  MappingChangedWork();
  ApplyContactTypeChanges();
  if (importNeeded_) EnsureImportFolders();
  // Saved before the engine starts, so the new mappings are kept even if the import is cancelled
  // or fails.
  CommitMappings();
  Refresh();
  // Without an import the step counts as completed at once, and the engine is not called.
  if (!importNeeded_) return NotifyWorkComplete(false);
  AddinState& state = ThreadAddinState();
  state.RunTallies = {};
  // A cancel left over from an earlier run would otherwise stop this import at its first record.
  state.CancelRequested = false;
  state.EngineConnectFailed = false;
  firstEntityType_ = 0;
  importer_.RunImport(*this);
}

// The finish page is reached only by an import that completed: a cancelled
// or failed one closes the wizard, whose settings keep the import pending.
void frmConfigWizard::NotifyWorkComplete(bool badError) {
  auto& ui = UI();
  if (badError) {
    SpitLog("NotifyWorkComplete - the import did not complete", 0);
    // Only a failed connection is explained to the user; a cancelled import or another failure
    // closes the wizard with just the log entry.
    if (ThreadAddinState().EngineConnectFailed)
      Owner().MsgBox(
          "Your mapping changes have been saved however the changes have not been applied.  We recommend you delete "
          "your existing contact folders and reimport your contacts to ensure synchronicity.",
          forms::vbCritical, "Tandera");
    return Hide();
  }
  Refresh();
  // Without an import the wizard stays on this page, and the lines below turn it into its own
  // closing page.
  if (importNeeded_) return GoToPage(kConfigFinish);
  // With this caption CancelClick only closes the wizard and leaves the saved flags alone.
  ui.Command1[kCancelButton].SetCaption(kClose);
  ui.Command1[kCancelButton].SetEnabled(true);
  ui.lblStatus.SetCaption("Complete");
  for (int32_t row = 0; row < 2; ++row) {
    ui.lblContact[row].SetVisible(false);
    // A bar that was never used may have a maximum of 0; raising it to at least 1 gives it a range
    // that can be shown as full.
    ui.ARProgressBar1[row].SetMax(std::max(ui.ARProgressBar1[row].Max(), 1));
    ui.ARProgressBar1[row].SetValue(ui.ARProgressBar1[row].Max());
    ui.ARProgressBar1[row].SetVisible(false);
    ui.lblPercent[row].SetCaption("100%");
  }
  ui.lblPercent[0].SetVisible(false);
  ui.lblDeletedMsg.SetVisible(true);
}

void frmConfigWizard::ShowImportCounts() {
  auto& ui = UI();
  // "Found" and "Added" show the same tally, the contacts added to Outlook in this run.
  const std::string customers = std::to_string(ThreadAddinState().RunTallies[kOutlookAddCustomers]);
  const std::string vendors = std::to_string(ThreadAddinState().RunTallies[kOutlookAddVendors]);
  // Labels 0 and 2 belong to the first imported type, 1 and 3 to the second. With 12 customers and
  // 5 vendors, 0 and 2 show 12 and 1 and 3 show 5; with vendors alone, they move up to 0 and 2.
  if (!importCustomers_) {
    ui.lblCountText[0].SetCaption(vendors + " Vendors Found");
    ui.lblCountText[2].SetCaption(vendors + " Vendors Added");
    return;
  }
  ui.lblCountText[0].SetCaption(customers + " Customers Found");
  ui.lblCountText[2].SetCaption(customers + " Customers Added");
  if (importVendors_) {
    ui.lblCountText[1].SetCaption(vendors + " Vendors Found");
    ui.lblCountText[3].SetCaption(vendors + " Vendors Added");
  }
}

}  // namespace pellamor::kantrell
