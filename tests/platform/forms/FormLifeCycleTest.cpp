/*
 * Fixes the order in which forms load, activate, ask to close and unload, and which changes to a
 * control raise its event. Forms append a line to a trace from their event handlers, and the tests
 * compare the whole trace, so an extra or a missing event fails as well. The second half runs a
 * table of changes, each on a fresh form, and compares the recorded events in the same way.
 */
#include "platform/forms/Form.h"

#include "platform/forms/Lists.h"
#include "tests/platform/forms/FormsTestSupport.h"

namespace pellamor::forms {
namespace {

using test_support::ScriptedDesktop;
using test_support::TracedForm;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using pellamor::test_support::RaisesError;

class FormLifeCycleTest : public ::testing::Test, protected ScriptedDesktop {
protected:
  // Declared before the form, which keeps a reference to it and writes to it from its events.
  std::vector<std::string> trace;
  TracedForm form{desktop, trace};
};

TEST_F(FormLifeCycleTest, TouchingAControlLoadsTheFormOnceAndAReloadBuildsItAnew) {
  EXPECT_FALSE(form.Loaded());
  // The first UI() call runs OnLoad, which sets "Ready", and only then is this caption written.
  // The second call finds the form loaded and does not run OnLoad again.
  form.UI().lblStatus.SetCaption("Synchronizing Customers...");
  form.UI().lblStatus.SetCaption("Synchronizing Vendors...");
  EXPECT_TRUE(form.Loaded());
  EXPECT_FALSE(form.Visible()) << "loading by touch does not show the form";
  EXPECT_THAT(trace, ElementsAre("frmTraced Load"));

  ASSERT_TRUE(form.Unload());
  // UI() loads the form a second time here, which is why the trace below ends with another Load.
  EXPECT_EQ(form.UI().lblStatus.Caption(), "Ready") << "the controls come back with their design values";
  EXPECT_THAT(trace, ElementsAre("frmTraced Load", "frmTraced QueryUnload 1", "frmTraced Unload", "frmTraced Load"));
}

TEST_F(FormLifeCycleTest, TheDefaultInstanceIsOneFormForTheWholeDesktop) {
  TracedForm& first = desktop.Default<TracedForm>();
  first.UI().lblStatus.SetCaption("kept");
  EXPECT_EQ(&desktop.Default<TracedForm>(), &first);
  EXPECT_EQ(desktop.Default<TracedForm>().UI().lblStatus.Caption(), "kept");
  // The fixture's own form is missing from the list because nothing has touched it, so it was
  // never loaded.
  EXPECT_THAT(desktop.LoadedForms(), ElementsAre(&first));
}

TEST_F(FormLifeCycleTest, ActivateFiresAgainWhenAnOwnedModalFormCloses) {
  // All three forms write to the same trace, which makes the order of events between them visible.
  TracedForm child{desktop, trace, "frmChild"};
  TracedForm unowned{desktop, trace, "frmUnowned"};
  // A script must be in place before its form is shown: Show runs it and returns once the form has
  // been unloaded or hidden.
  display.WhenShownModally("frmChild", [](Form& shown) { shown.Unload(); });
  display.WhenShownModally("frmUnowned", [](Form& shown) { shown.Hide(); });

  form.Show();
  child.Show(ShowMode::Modal, &form);
  // Without an owner no form is activated again afterwards, so the trace ends with this form's own
  // Activate.
  unowned.Show(ShowMode::Modal);

  EXPECT_THAT(trace, ElementsAre("frmTraced Load", "frmTraced Activate", "frmChild Load", "frmChild Activate",
                                 "frmChild QueryUnload 1", "frmChild Unload", "frmTraced Activate", "frmUnowned Load",
                                 "frmUnowned Activate"));
  EXPECT_THAT(display.Problems(), IsEmpty());
  EXPECT_TRUE(unowned.Loaded()) << "hiding ends the modal show without unloading";
  EXPECT_THAT(desktop.ModalForms(), IsEmpty());
}

TEST_F(FormLifeCycleTest, ShowingAVisibleFormModallyFails) {
  form.Show();
  EXPECT_THAT([&] { form.Show(ShowMode::Modal); },
              RaisesError(400, "frmTraced", "Form already displayed; can't show modally"));
}

TEST_F(FormLifeCycleTest, QueryUnloadIsToldWhoClosesAndMayRefuse) {
  form.Show();
  form.cancelQueryUnload = true;
  // RequestClose stands for the user's close box and reports mode 0; Unload called by the program
  // reports mode 1. A refusal makes either return false, and the Unload event does not fire.
  EXPECT_FALSE(form.RequestClose());
  EXPECT_FALSE(form.Unload());
  EXPECT_TRUE(form.Loaded());
  form.cancelQueryUnload = false;
  EXPECT_TRUE(form.RequestClose());
  EXPECT_FALSE(form.Loaded());
  EXPECT_THAT(trace, ElementsAre("frmTraced Load", "frmTraced Activate", "frmTraced QueryUnload 0",
                                 "frmTraced QueryUnload 1", "frmTraced QueryUnload 0", "frmTraced Unload"));
}

struct ChangeControls {
  Form& form;
  CheckBox chkEntitySelect{form, "chkEntitySelect"};
  // Both options carry the name optApply and differ by index, which makes them one group, as in a
  // control array.
  OptionButton optFirst{form, "optApply", 0};
  OptionButton optSecond{form, "optApply", 1};
  ListCombo fpCustMap{form, "fpCustMap"};
  ListBox lstFolders{form, "lstFolders"};
};

class ChangeForm : public FormWith<ChangeControls> {
public:
  // The caller owns the event list, which must outlive the form.
  ChangeForm(Desktop& desktop, std::vector<std::string>& events) : FormWith(desktop, "frmChange"), events_(events) {}

protected:
  void OnLoad() override {
    auto& ui = UI();
    ui.chkEntitySelect.Click = [this] { events_.push_back("chkEntitySelect_Click " + std::to_string(UI().chkEntitySelect.Value())); };
    ui.optFirst.Click = [this] { events_.push_back("optApply_Click 0"); };
    ui.optSecond.Click = [this] { events_.push_back("optApply_Click 1"); };
    ui.fpCustMap.Change = [this] { events_.push_back("fpCustMap_Change " + UI().fpCustMap.Text()); };
    ui.lstFolders.SelChange = [this] { events_.push_back("lstFolders_SelChange " + UI().lstFolders.ColText(1)); };
    // Filling the list raises no SelChange: no case below expects a line from these two calls.
    ui.lstFolders.AddItem("Contacts\tid-1");
    ui.lstFolders.AddItem("Vendors\tid-2");
  }

private:
  std::vector<std::string>& events_;
};

struct ProgramChange {
  const char* name;
  std::function<void(ChangeControls&)> act;
  // The complete list of events in order; an empty list means the change must raise nothing.
  std::vector<std::string> events;
};

// The program's own changes raise the change events, as the user's do; a
// value set to what it is already raises nothing.
TEST(ProgramChangeTest, RaisesTheChangeEventsOfTheControls) {
  const std::vector<ProgramChange> cases = {
      {"check box set", [](ChangeControls& ui) { ui.chkEntitySelect.SetValue(vbChecked); },
       {"chkEntitySelect_Click 1"}},
      {"check box set to its value",
       [](ChangeControls& ui) { ui.chkEntitySelect.SetValue(vbUnchecked); }, {}},
      {"check box clicked by the user", [](ChangeControls& ui) { ui.chkEntitySelect.UserClick(); },
       {"chkEntitySelect_Click 1"}},
      {"option chosen",
       [](ChangeControls& ui) {
         ui.optFirst.SetValue(true);
         // Choosing the second option clears the first, but the cleared one raises no Click, so
         // two events are expected and not three.
         ui.optSecond.SetValue(true);
         EXPECT_FALSE(ui.optFirst.Value());
       },
       {"optApply_Click 0", "optApply_Click 1"}},
      {"list-combo text set", [](ChangeControls& ui) { ui.fpCustMap.SetText("Business Phone"); },
       {"fpCustMap_Change Business Phone"}},
      {"list-combo chosen by the user",
       [](ChangeControls& ui) {
         auto& combo = ui.fpCustMap;
         combo.AddItem("Not Mapped");
         // Adding the item raised nothing; the choice alone accounts for the one Change event.
         combo.UserChoose(0);
       },
       {"fpCustMap_Change Not Mapped"}},
      {"list selection set", [](ChangeControls& ui) { ui.lstFolders.SetListIndex(1); },
       {"lstFolders_SelChange id-2"}},
  };
  for (const ProgramChange& change : cases) {
    SCOPED_TRACE(change.name);
    // Each case gets its own desktop, list and form, so no state passes from one to the next. The
    // form comes last because it refers to the other two.
    ScriptedDesktop scripted;
    std::vector<std::string> events;
    ChangeForm form{scripted.desktop, events};
    form.Show();
    change.act(form.UI());
    EXPECT_EQ(events, change.events);
  }
}

}  // namespace
}  // namespace pellamor::forms
