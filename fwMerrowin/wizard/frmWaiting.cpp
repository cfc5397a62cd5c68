#include "fwMerrowin/wizard/frmWaiting.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinLog.h"
#include "fwMerrowin/IssueRecords.h"
#include "fwMerrowin/clsIssues.h"
#include "fwMerrowin/wizard/FormHelpers.h"
#include "fwMerrowin/wizard/frmErrors.h"
#include "fwSyncDataShare/DateText.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/dbManager.h"
#include "platform/system/Clock.h"

namespace pellamor::kantrell {
namespace {

using forms::Rgb;

constexpr forms::Color kDarkGrey = Rgb(64, 64, 64);
constexpr forms::Color kGrey = Rgb(128, 128, 128);
// The browser's resolutions have been written when it closes; the stamps wait a moment after.
constexpr uint32_t kStampPauseMilliseconds = 1000;

int16_t Tally(RunTally tally) { return ThreadAddinState().RunTallies[tally]; }
// Two counters added as the result page adds them: 16-bit.
int16_t Tallies(RunTally customers, RunTally vendors) { return static_cast<int16_t>(Tally(customers) + Tally(vendors)); }

// A heading of the tallies: the labels have no background of their own, so
// the band's colour is the caption's.
void Band(forms::Label& band, const char* caption, forms::Color color, int32_t left) {
  band.SetCaption(caption);
  band.SetFontBold(true);
  band.SetForeColor(color);
  band.Move(left, 98, 160, 20);
}

void TallyLine(forms::Label& line, int32_t left, int32_t top) {
  line.SetForeColor(kDarkGrey);
  line.Move(left, top, 160, 18);
}

}  // namespace

std::string CountedText(int32_t count, const char* singular, const char* plural) {
  return std::to_string(count) + (count == 1 ? singular : plural);
}

void frmWaiting::OnLoad() {
  auto& ui = UI();
  SetCaption("Fenwold Tandera");
  SetStyle({.fixedBorder = true, .minMaxButtons = false, .controlBox = false, .showInTaskbar = false, .centred = true});
  Resize(Px(5355), Px(3405));
  for (forms::Frame* page : {&ui.fraWaiting, &ui.fraDone}) page->Move(0, 0, Px(5355), Px(2850));
  ui.picSync.Move(Px(5355) / 2 - 32, 8, 64, 64);
  ui.lblStatus.SetFontBold(true);
  ui.lblStatus.SetForeColor(kDarkGrey);
  ui.lblStatus.Move(8, 80, Px(5355) - 16, 20);
  ui.lblFWFile1.SetForeColor(kGrey);
  ui.lblFWFile1.Move(8, 102, Px(5355) - 16, 18);
  ui.ARProgressBar1.SetBarColor(Rgb(128, 0, 0));
  ui.ARProgressBar1.Move(24, 130, Px(5355) - 48, 22);

  ui.lblResult.SetFontBold(true);
  ui.lblResult.Move(8, 8, 240, 20);
  ui.cmdFix.SetCaption("Fix Issues");
  ui.cmdFix.Move(260, 6, 90, 24);
  ui.lblFWFile0.SetForeColor(kGrey);
  ui.lblFWFile0.Move(8, 34, 340, 18);
  ui.lblModifiedCaption.SetCaption("The following records were successfully modified:");
  ui.lblModifiedCaption.Move(8, 76, 340, 18);
  Band(ui.lblFenwoldBand, "Fenwold", Rgb(0, 102, 51), 8);
  Band(ui.lblOutlookBand, "Outlook", Rgb(255, 128, 0), 188);
  TallyLine(ui.lblSumFWMod, 8, 120);
  TallyLine(ui.lblSumFWAdd, 8, 138);
  TallyLine(ui.lblSumFWDel, 8, 156);
  TallyLine(ui.lblSumOBMod, 188, 120);
  TallyLine(ui.lblSumOBAdd, 188, 138);
  TallyLine(ui.lblOBDel, 188, 156);
  ui.lblSumFWDel.SetCaption(CountedText(0, " Record Deleted", " Records Deleted"));
  ui.picDone.Move(Px(5355) / 2 - 16, 174, 32, 16);
  ui.cmdCancel.SetVisible(false);
  ui.cmdCancel.Move(Px(5355) - 88, Px(2850), 80, 24);
  ui.cmdCancel.Click = [this] { Hide(); };
  ui.cmdFix.Click = [this] { FixIssues(); };

  ui.fraDone.SetVisible(false);
  ui.fraWaiting.SetVisible(true);
  ui.fraWaiting.ZOrder();
  ThreadAddinState().ActiveWindow = ktMain;
  ui.ARProgressBar1.SetValue(0);
  ui.ARProgressBar1.SetCaption("0%");
  ui.lblStatus.SetCaption("Analyzing Folders...");
  ZOrder();
  std::string company = SyncSettings().ActiveDB() ? SyncSettings().ActiveDB()->CompanyName() : std::string();
  ChangeFileName(company);
  Refresh();
}

void frmWaiting::OnActivate() {
  Refresh();
  AddinState& state = ThreadAddinState();
  state.ActiveWindow = ktMain;
  state.CancelRequested = false;
  if (Issues().GetUnaddressedCount() > 0) FocusOn(UI().cmdFix);
  Refresh();
  // Once per LoadMe: activations after it (the browser closing) start nothing.
  if (const std::function<void()> applyStep = std::exchange(applyStep_, nullptr)) applyStep();
}

void frmWaiting::OnUnload(bool&) { ThreadAddinState().ActiveWindow = ktNone; }

void frmWaiting::LoadMe(std::function<void()> applyStep) {
  applyStep_ = std::move(applyStep);
  Show(forms::ShowMode::Modal);
  applyStep_ = nullptr;
  Unload();
}

void frmWaiting::ChangeLabel(int32_t entityType) {
  UI().lblStatus.SetCaption(entityType == veltrane::fwCust   ? "Synchronizing Customers..."
                            : entityType == veltrane::fwVend ? "Synchronizing Vendors..."
                                                             : "Synchronizing Folders...");
  Refresh();
}

void frmWaiting::ShowShuttingDown() {
  UI().lblStatus.SetCaption("Shutting Down...");
  Refresh();
}

void frmWaiting::ChangeFileName(std::string& text) {
  auto& ui = UI();
  text = forms::LiteralCaption(text);
  ui.lblFWFile0.SetCaption("Selected Company File: " + text);
  ui.lblFWFile1.SetCaption("Selected Company File: " + text);
  ui.lblFWFile0.SetVisible(true);
  Refresh();
}

void frmWaiting::ShowProgress(int32_t record, int32_t total) {
  forms::ProgressBar& bar = UI().ARProgressBar1;
  if (total <= 0) return;
  if (bar.Value() > total) {
    bar.SetValue(total);
    bar.SetMax(total);
    bar.SetCaption("100%");
    return;
  }
  bar.SetMax(total);
  bar.SetCaption(std::to_string(std::lround(100.0 * bar.Value() / total)) + "%");
  bar.SetValue(std::clamp(record, bar.Min(), total));
}

void frmWaiting::BlowUp(bool) {
  auto& ui = UI();
  ui.fraWaiting.SetVisible(false);
  ui.fraDone.SetVisible(true);
  ui.cmdCancel.SetCaption("Close");
  ui.cmdCancel.SetVisible(true);
  ui.ARProgressBar1.SetValue(ui.ARProgressBar1.Max());
  ui.ARProgressBar1.SetCaption("100%");
  ThreadAddinState().CancelRequested = false;
  const int32_t issues = Issues().Count();
  ui.cmdFix.SetVisible(issues > 0);
  ui.ARProgressBar1.SetVisible(issues <= 0);
  ui.lblResult.SetCaption(issues <= 0  ? std::string("Synchronization Complete")
                          : issues == 1 ? std::string("There was 1 synchronization issue")
                                        : "There are " + std::to_string(issues) + " synchronization issues");
  ShowTallies();
  ZOrder();
  Show(forms::ShowMode::Modal);
  Unload();
}

void frmWaiting::ShowTallies() {
  auto& ui = UI();
  ui.lblSumOBAdd.SetCaption(CountedText(Tallies(kOutlookAddCustomers, kOutlookAddVendors), " New Record Added",
                                        " New Records Added"));
  ui.lblSumOBMod.SetCaption(
      CountedText(Tallies(kOutlookModCustomers, kOutlookModVendors), " Record Modified", " Records Modified"));
  ui.lblSumFWAdd.SetCaption(CountedText(Tallies(kFenwoldAddCustomers, kFenwoldAddVendors), " New Record Added",
                                        " New Records Added"));
  ui.lblSumFWMod.SetCaption(
      CountedText(Tallies(kFenwoldModCustomers, kFenwoldModVendors), " Record Modified", " Records Modified"));
  ui.lblOBDel.SetCaption(CountedText(Tally(kOutlookDeletions), " Record Deleted", " Records Deleted"));
}

// The result tells what stays unresolved, where the original read
// "Synchronization Complete" whatever remained.
void frmWaiting::FixIssues() {
  auto& ui = UI();
  frmErrors browser(Owner());
  browser.LoadIssueForm(this);
  ShowTallies();
  const int16_t unresolved = Issues().GetUnresolvedCount();
  winsys::CurrentClock().Sleep(kStampPauseMilliseconds);
  // After a failed run nothing is stamped, whatever the browser resolved:
  // the next run takes up what that run left.
  if (!ThreadAddinState().RunFailed) StampLastSynchronisation();
  SyncSettings().SaveManifest(false);
  UpdateDatabaseAccordingly();
  if (unresolved == 0)
    SpitLog("Return From Issues - All issues resolved", 1);
  else
    SpitLog("Return From Issues - Incomplete resolution (" + std::to_string(Issues().GetCount(ktIgnored)) +
                " Ignored / " + std::to_string(Issues().GetUnresolvedCount()) + " Unresolved)",
            0);
  ui.ARProgressBar1.SetVisible(true);
  ui.cmdCancel.SetVisible(true);
  ui.lblResult.SetCaption(unresolved == 0  ? std::string("Synchronization Complete")
                          : unresolved == 1 ? std::string("1 synchronization issue is unresolved")
                                            : std::to_string(unresolved) + " synchronization issues are unresolved");
  ui.cmdFix.SetVisible(false);
}

void frmWaiting::StampLastSynchronisation() {
  ombrise::fwSyncDataShare& settings = SyncSettings();
  ombrise::fwDatabase& company = *settings.ActiveDB();
  const std::string now = ombrise::DateTextOf(ombrise::StoredTime{winsys::CurrentClock().Now()});
  if (settings.PermissionsRestrict() != ombrise::fwNoCustomers && company.IncludeCustomers())
    company.SetCustomerLastSyncDate(now);
  if (settings.PermissionsRestrict() != ombrise::fwNoVendors && company.IncludeVendors())
    company.SetVendorLastSyncDate(now);
  company.SetLastSyncDate(now);
}

void frmWaiting::UpdateDatabaseAccordingly() {
  RoutineLinkDb links;
  int32_t cleaned = 0;
  for (int32_t position = 1; position <= Issues().Count(); ++position) {
    const automation::Ref<clsIssue> issue = Issues().Item(position);
    if (!issue->IsResolved() || issue->IssueType() == ktError || issue->IssueType() == ktDeleted) continue;
    const std::string entryID = issue->Issue().As<clsConflictObj>()->OutlookEntryID();
    links->ToggleDirty(entryID, veltrane::DirtyInOutlook, false);
    links->ToggleDirty(entryID, veltrane::DirtyInFenwold, false);
    ++cleaned;
  }
  SpitLog("UpdateDatabaseAccordingly - " + std::to_string(cleaned) + " records resolved and updated in database", 0);
}

}  // namespace pellamor::kantrell
