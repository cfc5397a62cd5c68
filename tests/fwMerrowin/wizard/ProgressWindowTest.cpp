// The progress window: its apply step runs once per opening, its caption and
// bar follow the run, and its result page counts the issues and tallies;
// "Fix Issues" stamps the company file and tells what stays unresolved.
#include "fwMerrowin/wizard/frmWaiting.h"

#include "fwSyncDataShare/DateText.h"
#include "fwSyncOutlook/dbManager.h"
#include "platform/mail/Items.h"
#include "platform/mail/MAPIFolder.h"
#include "platform/system/Clock.h"
#include "tests/fwMerrowin/wizard/WizardTestSupport.h"

namespace pellamor::kantrell {
namespace {

using automation::Ref;
using forms::ScriptedDisplay;

// Checks the window in its two uses: LoadMe runs an apply step while progress is shown, and BlowUp
// shows the result page for the issues and tallies left in the shared state. ResultPage scripts
// that page, notes what it shows first, runs a test's input and closes it. The tests of "Fix
// Issues" also script the error browser, which opens from within that page. A fake clock is
// installed before the window is built, so the stored dates can be compared exactly and pauses are
// only counted.
class ProgressWindowTest : public test_support::WizardTest {
protected:
  void SetUp() override {
    WizardTest::SetUp();
    SetUpCompany(false);
  }

  // Shows the result page and runs input in it; what it showed first.
  std::vector<std::string> ResultPage(std::function<void()> input) {
    // Taken before the input runs, so the result is the page as it opened. A test that wants a
    // later state must capture it inside its own input, because the page is closed by the time
    // this returns.
    std::vector<std::string> shown;
    desktop.display.WhenShownModally("frmWaiting", [&](forms::Form&) {
      shown = ScriptedDisplay::Shows(waiting);
      input();
      ScriptedDisplay::Click(waiting, "cmdCancel");
    });
    waiting.BlowUp();
    return shown;
  }
  static bool Has(const std::vector<std::string>& shown, const std::string& line) {
    return std::ranges::find(shown, line) != shown.end();
  }

  winsys::FakeClock clock{automation::Date::FromParts(2026, 3, 2, 9, 0, 0)};
  winsys::ScopedClock installed{clock};
  frmWaiting waiting{desktop.desktop};
};

TEST_F(ProgressWindowTest, TheApplyStepRunsOnceAndTheBarFollowsTheRun) {
  std::vector<std::string> trace;
  int32_t applySteps = 0;
  waiting.LoadMe([&] {
    ++applySteps;
    EXPECT_EQ(state.ActiveWindow, ktMain);
    waiting.ChangeLabel(veltrane::fwVend);
    struct Step {
      int32_t record, total;
    };
    // The expected trace moves the bar one step per call, whatever the record number, and captions
    // it with the share done before that step: the third call gives 3/4 with 50%, which is 2 of 4.
    // Record 9 of 4 therefore reads 4/4 and 75%. When the total then drops to 2, the bar is held
    // at its end with 2/2 and 100%.
    for (const Step step : {Step{1, 4}, Step{2, 4}, Step{3, 4}, Step{9, 4}, Step{1, 2}}) {
      waiting.ShowProgress(step.record, step.total);
      const forms::ProgressBar& bar = waiting.UI().ARProgressBar1;
      trace.push_back(std::to_string(bar.Value()) + "/" + std::to_string(bar.Max()) + " " + bar.Caption());
    }
    trace.push_back(waiting.UI().lblStatus.Caption());
    // The owner activates the window again: no second apply step.
    waiting.Show(forms::ShowMode::Modeless);
    waiting.Hide();
  });
  EXPECT_EQ(applySteps, 1);
  EXPECT_EQ(trace, (std::vector<std::string>{"1/4 0%", "2/4 25%", "3/4 50%", "4/4 75%", "2/2 100%",
                                             "Synchronizing Vendors..."}));
  // Inside the step the active window was ktMain; it must be back to ktNone once LoadMe has
  // returned.
  EXPECT_EQ(state.ActiveWindow, ktNone);
  EXPECT_FALSE(waiting.Loaded());
}

TEST_F(ProgressWindowTest, TheCaptionsNameTheEntityAndTheCompanyFile) {
  for (const auto& [type, caption] : {std::pair{6, "Synchronizing Customers..."}, {7, "Synchronizing Vendors..."},
                                      {9, "Synchronizing Folders..."}}) {
    waiting.ChangeLabel(type);
    EXPECT_EQ(waiting.UI().lblStatus.Caption(), caption);
  }
  std::string name = "Rock & Roll";
  waiting.ChangeFileName(name);
  // The ampersand is doubled in the caller's own string, because a caption takes a single one as a
  // shortcut mark. After the call the variable no longer holds the plain name.
  EXPECT_EQ(name, "Rock && Roll");
  EXPECT_EQ(waiting.UI().lblFWFile0.Caption(), "Selected Company File: Rock && Roll");
  EXPECT_EQ(waiting.UI().lblFWFile1.Caption(), "Selected Company File: Rock && Roll");
  waiting.Unload();
}

TEST_F(ProgressWindowTest, TheResultPageCountsIssuesAndTallies) {
  struct Case {
    int32_t issues;
    const char* result;
    bool fix;
  };
  // Set once for all three passes, so showing the page must not use the tallies up. One count is 1
  // and the other 2, while the rest stay at 0, which covers "Record" for one and "Records" for
  // both none and several.
  state.RunTallies[kOutlookAddCustomers] = 1;
  state.RunTallies[kFenwoldModVendors] = 2;
  for (const Case& test : {Case{0, "Synchronization Complete", false}, Case{1, "There was 1 synchronization issue", true},
                           Case{2, "There are 2 synchronization issues", true}}) {
    // Without this the issues of earlier passes would add up, and the last pass would count three
    // instead of two.
    Issues().Clear();
    test_support::AddFailedRecords(test.issues);
    bool fixShown = false;
    const std::vector<std::string> shown = ResultPage([&] { fixShown = waiting.UI().cmdFix.Visible(); });
    EXPECT_TRUE(Has(shown, std::string("lblResult: ") + test.result)) << test.issues;
    EXPECT_EQ(fixShown, test.fix) << test.issues;
    EXPECT_TRUE(Has(shown, "lblSumOBAdd: 1 New Record Added"));
    EXPECT_TRUE(Has(shown, "lblSumFWAdd: 0 New Records Added"));
    EXPECT_TRUE(Has(shown, "lblSumFWMod: 2 Records Modified"));
    EXPECT_TRUE(Has(shown, "lblSumFWDel: 0 Records Deleted"));
    EXPECT_TRUE(Has(shown, "lblOBDel: 0 Records Deleted"));
  }
}

// One duplicate deleted, one error acknowledged: the duplicate's link row is
// cleaned, the error's is not, the dates of the included types are stamped
// and the result tells the one issue left unresolved.
TEST_F(ProgressWindowTest, FixIssuesStampsCleansAndTellsWhatIsUnresolved) {
  // With customers left out, only the general and the vendor date may be stamped; the customer
  // date is checked below to differ.
  SyncSettings().ActiveDB()->SetIncludeCustomers(false);
  const Ref<mail::ContactItem> contact =
      MailNamespace()->GetDefaultFolder(mail::olFolderContacts)->Items()->Add(automation::Variant(mail::olContactItem));
  // An item gets its entry ID when it is saved, and both the link row and the duplicate below need
  // that ID.
  contact->Save();
  // Both rows start with both dirty flags set, so a cleared flag at the end can only come from the
  // fix.
  Seed({veltrane::test_support::Link(contact->EntryID(), "L1", "folder-1", veltrane::fwVend, true, true),
        veltrane::test_support::Link("failed", "L2", "folder-1", veltrane::fwVend, true, true)});
  const auto duplicate = automation::New<clsConflictObj>();
  duplicate->SetIsDupe(true);
  // This ID ties the issue to the contact and to the first link row, so deleting the duplicate can
  // reach both.
  duplicate->SetOutlookEntryID(contact->EntryID());
  Issues().Add(duplicate, ktDuplicate, "Dupe");
  const auto failed = automation::New<clsErrorObj>();
  Issues().Add(failed, ktError, "Failed");
  // Registered before the page opens, since the click on cmdFix shows the browser and runs this
  // handler before it returns.
  desktop.display.WhenShownModally("frmErrors", [&](forms::Form& browser) {
    ScriptedDisplay::Click(browser, "cmdDupeDelete");
    ScriptedDisplay::Click(browser, "cmdErrUnderstood");
  });
  // ResultPage returns the page as it was before the fix, so the lambda captures the lines after
  // the click and returns those instead.
  const std::vector<std::string> result = [&] {
    std::vector<std::string> after;
    ResultPage([&] {
      ScriptedDisplay::Click(waiting, "cmdFix");
      after = ScriptedDisplay::Shows(waiting);
    });
    return after;
  }();
  // Two issues went in and the deleted duplicate is settled; acknowledging the error does not
  // resolve it, so one remains. The button is gone all the same.
  EXPECT_TRUE(Has(result, "lblResult: 1 synchronization issue is unresolved"));
  EXPECT_FALSE(Has(result, "cmdFix: Fix Issues"));
  EXPECT_TRUE(Has(result, "lblOBDel: 1 Record Deleted"));
  EXPECT_FALSE(RowOf(contact->EntryID()).OLDirty);
  EXPECT_FALSE(RowOf(contact->EntryID()).FWDirty);
  // The failed record's row keeps its flag, so the change is still marked as pending after the
  // fix.
  EXPECT_TRUE(RowOf("failed").OLDirty);
  ombrise::fwDatabase& company = *SyncSettings().ActiveDB();
  // Built with the same conversion as the stored dates, so the texts can be compared directly.
  const std::string stamp = ombrise::DateTextOf(ombrise::StoredTime{clock.Now()});
  EXPECT_EQ(company.LastSyncDate(), stamp);
  EXPECT_EQ(company.VendorLastSyncDate(), stamp);
  EXPECT_NE(company.CustomerLastSyncDate(), stamp);
  // The pause is one second of fake time in total; the test itself does not wait for it.
  EXPECT_EQ(clock.SleptMilliseconds(), 1000u);
  EXPECT_TRUE(desktop.display.Problems().empty());
}

// After a run that failed, the issues fixed stamp no last synchronisation:
// the next run takes up what the failed run left.
TEST_F(ProgressWindowTest, FixingTheIssuesOfAFailedRunStampsNothing) {
  ombrise::fwDatabase& company = *SyncSettings().ActiveDB();
  // These are copies of the texts, so they keep the old dates even if the fix were to change the
  // company file.
  const std::vector<std::string> before = {company.LastSyncDate(), company.CustomerLastSyncDate(),
                                           company.VendorLastSyncDate()};
  // Set before the page opens; apart from this flag, the error is acknowledged just as in the test
  // above, where the dates were stamped.
  state.RunFailed = true;
  Issues().Add(automation::New<clsErrorObj>(), ktError, "Failed");
  desktop.display.WhenShownModally("frmErrors", [](forms::Form& browser) {
    ScriptedDisplay::Click(browser, "cmdErrUnderstood");
  });
  ResultPage([&] { ScriptedDisplay::Click(waiting, "cmdFix"); });
  EXPECT_EQ((std::vector<std::string>{company.LastSyncDate(), company.CustomerLastSyncDate(),
                                      company.VendorLastSyncDate()}),
            before);
  EXPECT_TRUE(desktop.display.Problems().empty());
}

}  // namespace
}  // namespace pellamor::kantrell
