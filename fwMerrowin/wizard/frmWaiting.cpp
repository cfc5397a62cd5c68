/*
 * Shows a run's progress and then its result in one window with two pages laid over the same area.
 * LoadMe keeps the step that applies the changes and shows the window modally; the first
 * activation takes that step and runs it, while ChangeLabel and ShowProgress update the waiting
 * page. BlowUp turns to the result page, whose counts come from the run tallies in the thread's
 * add-in state. From there FixIssues opens the issues browser, then stamps the sync dates, saves
 * the settings and clears the link database's dirty flags for what was resolved.
 */
#include "fwMerrowin/wizard/frmWaiting.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinLog.h"
#include "fwMerrowin/IssueRecords.h"
#include "fwMerrowin/clsIssues.h"
#include "fwMerrowin/wizard/FormHelpers.h"
#include "fwMerrowin/wizard/FormLayout.h"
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

// Read from the thread's add-in state at each call, so texts built after the issues browser closes
// show the counts as they are then.
int16_t Tally(RunTally tally) { return ThreadAddinState().RunTallies[tally]; }
// Two counters added as the result page adds them: 16-bit.
int16_t Tallies(RunTally customers, RunTally vendors) { return static_cast<int16_t>(Tally(customers) + Tally(vendors)); }

// The window's width, which both pages fill.
constexpr int32_t kWindowWidth = Px(5355);

// The headings of the tallies: the labels have no background of their own, so
// a band's colour is its caption's.
constexpr Look kFenwoldBand{.bold = true, .color = Rgb(0, 102, 51)};
constexpr Look kOutlookBand{.bold = true, .color = Rgb(255, 128, 0)};
constexpr Look kTallyLine{.color = kDarkGrey};
constexpr Look kCompanyFile{.color = kGrey};

// The page shown while the run goes on: what it does and how far it is.
void LayOutWaitingPage(WaitingControls& ui) {
  // clang-format off
  LayOut({
      {ui.fraWaiting, {0, 0, kWindowWidth, Px(2850)}},
      {ui.picSync, {kWindowWidth / 2 - 32, 8, 64, 64}},
      {ui.lblStatus, nullptr, {8, 80, kWindowWidth - 16, 20}, {.bold = true, .color = kDarkGrey}},
      {ui.lblFWFile1, nullptr, {8, 102, kWindowWidth - 16, 18}, kCompanyFile},
      {ui.ARProgressBar1, {24, 130, kWindowWidth - 48, 22}},
  });
  // clang-format on
  ui.ARProgressBar1.SetBarColor(Rgb(128, 0, 0));
}

// The page shown when the run is over: the result and the tallies of both sides.
void LayOutDonePage(WaitingControls& ui) {
  // clang-format off
  LayOut({
      {ui.fraDone, {0, 0, kWindowWidth, Px(2850)}},
      {ui.lblResult, nullptr, {8, 8, 240, 20}, kBold},
      {ui.cmdFix, "Fix Issues", {260, 6, 90, 24}},
      {ui.lblFWFile0, nullptr, {8, 34, 340, 18}, kCompanyFile},
      {ui.lblModifiedCaption, "The following records were successfully modified:", {8, 76, 340, 18}},
      {ui.lblFenwoldBand, "Fenwold", {8, 98, 160, 20}, kFenwoldBand},
      {ui.lblOutlookBand, "Outlook", {188, 98, 160, 20}, kOutlookBand},
      {ui.lblSumFWMod, nullptr, {8, 120, 160, 18}, kTallyLine},
      {ui.lblSumFWAdd, nullptr, {8, 138, 160, 18}, kTallyLine},
      {ui.lblSumFWDel, nullptr, {8, 156, 160, 18}, kTallyLine},
      {ui.lblSumOBMod, nullptr, {188, 120, 160, 18}, kTallyLine},
      {ui.lblSumOBAdd, nullptr, {188, 138, 160, 18}, kTallyLine},
      {ui.lblOBDel, nullptr, {188, 156, 160, 18}, kTallyLine},
      {ui.picDone, {kWindowWidth / 2 - 16, 174, 32, 16}},
      {ui.cmdCancel, nullptr, {kWindowWidth - 88, Px(2850), 80, 24}},
  });
  // clang-format on
}

}  // namespace

// Only exactly 1 takes the singular, so 0 gives "0 Records Deleted". The texts bring their own
// leading space.
std::string CountedText(int32_t count, const char* singular, const char* plural) {
  return std::to_string(count) + (count == 1 ? singular : plural);
}

// Customers and vendors are added together for each side: 2 customers and 1 vendor modified in
// Fenwold read "In Fenwold: 3 records modified, ". Only the modified counts have a singular form.
std::string CarriedText() {
  return "In Fenwold: " +
         CountedText(Tallies(kFenwoldModCustomers, kFenwoldModVendors), " record modified, ", " records modified, ") +
         std::to_string(Tallies(kFenwoldAddCustomers, kFenwoldAddVendors)) + " added. In Outlook: " +
         CountedText(Tallies(kOutlookModCustomers, kOutlookModVendors), " record modified, ", " records modified, ") +
         std::to_string(Tallies(kOutlookAddCustomers, kOutlookAddVendors)) + " added, " +
         std::to_string(Tally(kOutlookDeletions)) + " deleted.";
}

void frmWaiting::OnLoad() {
  auto& ui = UI();
  SetCaption("Fenwold Tandera");
  SetStyle({.fixedBorder = true, .minMaxButtons = false, .controlBox = false, .showInTaskbar = false, .centred = true});
  Resize(kWindowWidth, Px(3405));
  LayOutWaitingPage(ui);
  LayOutDonePage(ui);
  // ShowTallies does not set this label, so the text given here is what the result page shows.
  ui.lblSumFWDel.SetCaption(CountedText(0, " Record Deleted", " Records Deleted"));
  ui.cmdCancel.SetVisible(false);
  // Hiding ends the modal Show, and the method that called it then unloads the form.
  ui.cmdCancel.Click = [this] { Hide(); };
  ui.cmdFix.Click = [this] { FixIssues(); };

  // Both pages fill the same rectangle, so just one may be visible; BlowUp swaps them.
  ui.fraDone.SetVisible(false);
  ui.fraWaiting.SetVisible(true);
  ui.fraWaiting.ZOrder();
  ThreadAddinState().ActiveWindow = ktMain;
  ui.ARProgressBar1.SetValue(0);
  ui.ARProgressBar1.SetCaption("0%");
  ui.lblStatus.SetCaption("Analyzing Folders...");
  ZOrder();
  // A named string is needed because ChangeFileName writes to its argument. Without an active
  // company file the name is empty.
  std::string company = SyncSettings().ActiveDB() ? SyncSettings().ActiveDB()->CompanyName() : std::string();
  ChangeFileName(company);
  Refresh();
}

// Runs at each activation, so the window marks itself active and clears a cancel request again
// when it comes back to the front.
void frmWaiting::OnActivate() {
  Refresh();
  AddinState& state = ThreadAddinState();
  state.ActiveWindow = ktMain;
  state.CancelRequested = false;
  if (Issues().GetUnaddressedCount() > 0) FocusOn(UI().cmdFix);
  Refresh();
  // Once per LoadMe: activations after it (the browser closing) start nothing.
  if (const std::function<void()> applyStep = std::exchange(applyStep_, nullptr)) {
    // The window is on the screen, drawn, before the changes are applied:
    // while they are, only its bar is drawn again.
    Owner().DoEvents();
    // The member was emptied before this call, so an activation raised by DoEvents or during the
    // step finds nothing to start.
    applyStep();
  }
}

void frmWaiting::OnUnload(bool&) { ThreadAddinState().ActiveWindow = ktNone; }

// Returns only after the window has been hidden; the step runs inside Show, from OnActivate.
void frmWaiting::LoadMe(std::function<void()> applyStep) {
  applyStep_ = std::move(applyStep);
  Show(forms::ShowMode::Modal);
  // Drops a step that no activation took, so that it cannot start at a later showing.
  applyStep_ = nullptr;
  Unload();
}

// Any type other than customer or vendor gets the folder text. The refresh draws it at once,
// without waiting for the message loop.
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

// The argument is changed too: the caller's string comes back in its caption form, so passing the
// same string again would convert it twice.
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
  // Keeps the division below from meeting a total of zero.
  if (total <= 0) return;
  // The bar already stands beyond this total, as when a shorter list follows a longer one: at 40
  // with a total of 25 it becomes 25 of 25 and "100%", and record is not used. The value is
  // lowered before the maximum, so it does not exceed it in between.
  if (bar.Value() > total) {
    bar.SetValue(total);
    bar.SetMax(total);
    bar.SetCaption("100%");
    return;
  }
  bar.SetMax(total);
  bar.SetCaption(std::to_string(std::lround(100.0 * bar.Value() / total)) + "%");
  // A record past the end is held at the total: 30 of 25 sets 25.
  bar.SetValue(std::clamp(record, bar.Min(), total));
}

// Everything on the result page is set before the modal Show, which returns only when the window
// is hidden; the form is then unloaded. The argument is not used.
void frmWaiting::BlowUp(bool) {
  auto& ui = UI();
  ui.fraWaiting.SetVisible(false);
  ui.fraDone.SetVisible(true);
  ui.cmdCancel.SetCaption("Close");
  ui.cmdCancel.SetVisible(true);
  ui.ARProgressBar1.SetValue(ui.ARProgressBar1.Max());
  ui.ARProgressBar1.SetCaption("100%");
  ThreadAddinState().CancelRequested = false;
  // Counts every issue of the run, whereas FixIssues later reports only the unresolved ones.
  const int32_t issues = Issues().Count();
  // The button and the bar exclude each other: with issues the button shows, without them the full
  // bar does.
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

// Called before the result page opens and again after the issues browser, whose resolutions can
// change the tallies.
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
  // Modal, so the lines below see the issues as the user left them.
  browser.LoadIssueForm(this);
  ShowTallies();
  const int16_t unresolved = Issues().GetUnresolvedCount();
  winsys::CurrentClock().Sleep(kStampPauseMilliseconds);
  // After a failed run nothing is stamped, whatever the browser resolved:
  // the next run takes up what that run left.
  if (!ThreadAddinState().RunFailed) StampLastSynchronisation();
  // Comes after the stamping, so that the new dates are in the settings when they are saved.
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
  // The browser can be opened once from a result page, even when issues stay unresolved.
  ui.cmdFix.SetVisible(false);
}

// Needs an active company file, which is dereferenced unchecked. One time text serves all the
// dates, so those set here are equal.
void frmWaiting::StampLastSynchronisation() {
  ombrise::fwSyncDataShare& settings = SyncSettings();
  ombrise::fwDatabase& company = *settings.ActiveDB();
  const std::string now = ombrise::DateTextOf(ombrise::StoredTime{winsys::CurrentClock().Now()});
  // A kind's date moves only if the permissions allow that kind and the company file includes it;
  // with customers left out, only the vendor date and the general one can change.
  if (settings.PermissionsRestrict() != ombrise::fwNoCustomers && company.IncludeCustomers())
    company.SetCustomerLastSyncDate(now);
  if (settings.PermissionsRestrict() != ombrise::fwNoVendors && company.IncludeVendors())
    company.SetVendorLastSyncDate(now);
  company.SetLastSyncDate(now);
}

// Clears the dirty marks of contacts whose issue was resolved. Positions count from 1.
void frmWaiting::UpdateDatabaseAccordingly() {
  RoutineLinkDb links;
  int32_t cleaned = 0;
  for (int32_t position = 1; position <= Issues().Count(); ++position) {
    const automation::Ref<clsIssue> issue = Issues().Item(position);
    // Error and deleted-contact issues are passed over before the cast below, which expects an
    // issue object that carries an Outlook entry ID.
    if (!issue->IsResolved() || issue->IssueType() == ktError || issue->IssueType() == ktDeleted) continue;
    const std::string entryID = issue->Issue().As<clsConflictObj>()->OutlookEntryID();
    // Both sides are cleared together, since a mark left on either would still show the contact as
    // changed there.
    links->ToggleDirty(entryID, veltrane::DirtyInOutlook, false);
    links->ToggleDirty(entryID, veltrane::DirtyInFenwold, false);
    ++cleaned;
  }
  SpitLog("UpdateDatabaseAccordingly - " + std::to_string(cleaned) + " records resolved and updated in database", 0);
}

}  // namespace pellamor::kantrell
