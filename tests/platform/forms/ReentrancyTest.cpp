// While a window works (an engine run inside a click, events let through by
// the pump), the user's close box, clicks and the timers are held back by one
// set of rules; every handler's failure is logged, never thrown at the user.
#include "platform/automation/ComError.h"
#include "tests/platform/forms/FormsTestSupport.h"

namespace pellamor::forms {
namespace {

using test_support::ScriptedDesktop;
using test_support::TracedForm;
using ::testing::ElementsAre;

// The lists come before the form because its events and handlers write to them. Of the two
// buttons, only cmdCancel is marked to take input during work, which makes cmdGo the plain case to
// compare with.
class ReentrancyTest : public ::testing::Test, protected ScriptedDesktop {
protected:
  ReentrancyTest() {
    form.Show();
    auto& ui = form.UI();
    ui.cmdGo.Click = [this] { clicks.push_back("go"); };
    ui.cmdCancel.Click = [this] { clicks.push_back("cancel"); };
    ui.cmdCancel.SetTakesInputDuringWork(true);
    ui.tmrKeepAlive.Tick = [this] { clicks.push_back("tick"); };
    ui.tmrKeepAlive.SetInterval(1000);
  }

  std::vector<std::string> trace;
  std::vector<std::string> clicks;
  TracedForm form{desktop, trace};
};

TEST_F(ReentrancyTest, WorkInProgressHoldsBackTheCloseBoxClicksAndTimers) {
  {
    // Work lasts as long as this object lives; the closing brace ends it and lets input through
    // again.
    const Desktop::WorkScope work(desktop);
    EXPECT_FALSE(form.RequestClose());
    EXPECT_FALSE(form.UI().cmdGo.UserClick());
    EXPECT_TRUE(form.UI().cmdCancel.UserClick());
    // Five intervals go by during the work. They are not made up later: one more interval after it
    // gives a single tick.
    display.Elapse(5000);
  }
  EXPECT_TRUE(form.Loaded());
  EXPECT_THAT(clicks, ElementsAre("cancel"));

  EXPECT_TRUE(form.UI().cmdGo.UserClick());
  display.Elapse(1000);
  EXPECT_THAT(clicks, ElementsAre("cancel", "go", "tick"));
  EXPECT_TRUE(form.RequestClose());
}

TEST_F(ReentrancyTest, AClickInsideItsOwnClickIsDroppedAndOthersGetThrough) {
  std::vector<bool> accepted;
  form.UI().cmdGo.Click = [&] {
    clicks.push_back("go");
    // Posted input waits in a queue until DoEvents runs it, here while the click on cmdGo is still
    // being handled. If this inner click were let in, the handler would post and pump again
    // without end.
    display.Post([&] { accepted.push_back(form.UI().cmdGo.UserClick()); });
    display.Post([&] { accepted.push_back(form.UI().cmdCancel.UserClick()); });
    desktop.DoEvents();
  };
  EXPECT_TRUE(form.UI().cmdGo.UserClick());
  EXPECT_THAT(accepted, ElementsAre(false, true));
  EXPECT_THAT(clicks, ElementsAre("go", "cancel"));
}

TEST_F(ReentrancyTest, InputReachesOnlyShowingEnabledControlsOfTheTopModalForm) {
  auto& ui = form.UI();
  // Each obstacle is removed before the next is set, so every refusal has just one cause: button
  // disabled, button hidden, form disabled.
  ui.cmdGo.SetEnabled(false);
  EXPECT_FALSE(ui.cmdGo.UserClick());
  ui.cmdGo.SetEnabled(true);
  ui.cmdGo.SetVisible(false);
  EXPECT_FALSE(ui.cmdGo.UserClick());
  ui.cmdGo.SetVisible(true);
  form.SetEnabled(false);
  EXPECT_FALSE(ui.cmdGo.UserClick());
  form.SetEnabled(true);

  TracedForm dialog{desktop, trace, "frmDialog"};
  // Both start as true, so finding them false also proves that the script ran.
  bool clickedBelow = true;
  bool closedBelow = true;
  display.WhenShownModally("frmDialog", [&](Form& shown) {
    // The form below is visible and enabled again; only the modal dialog above it holds back the
    // click and the close.
    clickedBelow = form.UI().cmdGo.UserClick();
    closedBelow = form.RequestClose();
    shown.Unload();
  });
  dialog.Show(ShowMode::Modal, &form);
  EXPECT_FALSE(clickedBelow);
  EXPECT_FALSE(closedBelow);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ReentrancyTest, EveryHandlerLogsWhatItThrows) {
  form.UI().cmdGo.Click = [] { throw automation::ComError(91, "Tandera", "Object variable or With block variable not set"); };
  form.UI().cmdCancel.Click = [] { throw std::runtime_error("disk full"); };
  // A click whose handler throws still counts as accepted. The log line starts with level 0 and
  // names the control and the event, followed by the error's description or what() text.
  EXPECT_TRUE(form.UI().cmdGo.UserClick());
  EXPECT_TRUE(form.UI().cmdCancel.UserClick());
  EXPECT_THAT(log, ElementsAre("0 cmdGo_Click - ERROR: Object variable or With block variable not set",
                               "0 cmdCancel_Click - ERROR: disk full"));
}

struct TimerCase {
  const char* name;
  // Acts on a timer already running at an interval of 1000.
  std::function<void(ScriptedDisplay&, Timer&)> act;
  int ticks;
};

TEST(TimerTest, TicksOnlyWhileEventsAreProcessed) {
  // Elapse processes events as time goes by, while PassTime only moves the clock, as busy code
  // would. So 3500 gives three ticks with Elapse but one with PassTime and a single pump: missed
  // intervals merge. Setting the interval again restarts the count even if the value is the same,
  // so 900 + 900 gives no tick.
  const std::vector<TimerCase> cases = {
      {"events processed for three intervals", [](ScriptedDisplay& d, Timer&) { d.Elapse(3500); }, 3},
      {"busy for three intervals, then one pump", [](ScriptedDisplay& d, Timer&) { d.PassTime(3500); d.DoEvents(); }, 1},
      {"busy for less than an interval", [](ScriptedDisplay& d, Timer&) { d.PassTime(999); d.DoEvents(); }, 0},
      {"disabled", [](ScriptedDisplay& d, Timer& t) { t.SetEnabled(false); d.Elapse(5000); }, 0},
      {"interval 0", [](ScriptedDisplay& d, Timer& t) { t.SetInterval(0); d.Elapse(5000); }, 0},
      {"restarted by a new interval",
       [](ScriptedDisplay& d, Timer& t) { d.Elapse(900); t.SetInterval(1000); d.Elapse(900); }, 0},
      {"its form unloaded", [](ScriptedDisplay& d, Timer& t) { t.OwnerForm().Unload(); d.Elapse(5000); }, 0},
  };
  for (const TimerCase& timerCase : cases) {
    SCOPED_TRACE(timerCase.name);
    ScriptedDesktop scripted;
    // This constructor lets the form trace into its own list, as the test looks only at ticks.
    TracedForm form{scripted.desktop};
    int ticks = 0;
    form.UI().tmrKeepAlive.Tick = [&] { ++ticks; };
    form.UI().tmrKeepAlive.SetInterval(1000);
    timerCase.act(scripted.display, form.UI().tmrKeepAlive);
    EXPECT_EQ(ticks, timerCase.ticks);
  }
}

TEST(PumpTest, RunsPostedInputInOrderAndCountsItsCalls) {
  ScriptedDesktop scripted;
  std::vector<int> order;
  scripted.display.Post([&] { order.push_back(1); });
  scripted.display.Post([&] { order.push_back(2); });
  EXPECT_TRUE(order.empty());
  scripted.desktop.DoEvents();
  scripted.desktop.DoEvents();
  EXPECT_THAT(order, ElementsAre(1, 2));
  // The second call found nothing to run and is counted all the same.
  EXPECT_EQ(scripted.display.PumpCount(), 2);
}

}  // namespace
}  // namespace pellamor::forms
