// A user walks the two-page sample wizard shown modally: the script clicks,
// types and reads what the window shows at each step.
#include "platform/forms/ScriptedDisplay.h"
#include "tests/platform/forms/FormsTestSupport.h"
#include "tests/platform/forms/SampleWizard.h"

namespace pellamor::forms {
namespace {

using sample::SampleWizard;
using test_support::ScriptedDesktop;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ScriptedWalkTest, ThroughBothPagesOfTheSampleWizard) {
  ScriptedDesktop scripted;
  ScriptedDisplay& display = scripted.display;
  // What the window shows is copied at two moments, because the form is unloaded by the time the
  // lists are compared.
  std::vector<std::vector<std::string>> seen;
  // Runs inside the Show call further down, with the wizard open.
  display.WhenShownModally("frmSample", [&](Form& form) {
    auto& wizard = static_cast<SampleWizard&>(form);
    seen.push_back(ScriptedDisplay::Shows(form));
    EXPECT_FALSE(ScriptedDisplay::Click(form, "Command1", SampleWizard::kNext)) << "Next waits for the check box";
    EXPECT_TRUE(ScriptedDisplay::Click(form, "chkAgree"));
    // True means that the click reached the button, not that the page changed; the empty name
    // brings up a message box instead.
    EXPECT_TRUE(ScriptedDisplay::Click(form, "Command1", SampleWizard::kNext));
    EXPECT_EQ(wizard.CurrentPage(), 0) << "an empty name keeps the first page";
    wizard.UI().txtName.UserType("Ada & Co");
    EXPECT_TRUE(ScriptedDisplay::Click(form, "Command1", SampleWizard::kNext));
    seen.push_back(ScriptedDisplay::Shows(form));
    // Going back keeps the name and the tick, so the next click moves on at once and the one after
    // it finishes and unloads the wizard.
    EXPECT_TRUE(ScriptedDisplay::Click(form, "Command1", SampleWizard::kBack));
    EXPECT_EQ(wizard.CurrentPage(), 0);
    EXPECT_TRUE(ScriptedDisplay::Click(form, "Command1", SampleWizard::kNext));
    EXPECT_TRUE(ScriptedDisplay::Click(form, "Command1", SampleWizard::kNext));
  });

  SampleWizard& wizard = scripted.desktop.Default<SampleWizard>();
  wizard.Show(ShowMode::Modal);

  EXPECT_THAT(display.Problems(), IsEmpty());
  EXPECT_TRUE(wizard.Finished());
  // The wizard object outlives its unload, and asking for these two values does not load it again.
  EXPECT_FALSE(wizard.Loaded());
  EXPECT_THAT(display.MessageBoxes(), ElementsAre(MessageBox{"Please enter your name.", vbExclamation, "Tandera"}));
  ASSERT_EQ(seen.size(), 2u);
  // Only visible controls are listed: Back is absent here and appears on the second page, while
  // the controls of the other frame are left out.
  EXPECT_THAT(seen[0], ElementsAre("Frame1(0): Your name", "lblName: &Name:", "txtName: ", "chkAgree: [ ] I &agree to synchronize",
                                   "Command1(0): Cancel", "Command1(1): &Next >"));
  EXPECT_THAT(seen[1], ElementsAre("Frame1(1): Summary", "lblSummary: Contacts of Ada && Co will be synchronized.",
                                   "barDone: 50/100", "Command1(0): Cancel", "Command1(1): &Finish", "Command1(2): < &Back"));
}

TEST(ScriptedWalkTest, CancelLeavesTheWizardUnfinishedAndAMissingScriptIsReported) {
  ScriptedDesktop scripted;
  // Cancel unloads the form without setting the finished flag, and that alone tells the caller the
  // two endings apart.
  scripted.display.WhenShownModally("frmSample", [](Form& form) { ScriptedDisplay::Click(form, "Command1", SampleWizard::kCancel); });
  SampleWizard& wizard = scripted.desktop.Default<SampleWizard>();
  wizard.Show(ShowMode::Modal);
  EXPECT_FALSE(wizard.Finished());
  EXPECT_FALSE(wizard.Loaded());
  EXPECT_THAT(scripted.display.Problems(), IsEmpty());

  // A script serves one showing. The second finds none left, and the display notes this as a
  // problem.
  wizard.Show(ShowMode::Modal);
  EXPECT_THAT(scripted.display.Problems(), ElementsAre("frmSample was shown modally with no script for it"));
}

}  // namespace
}  // namespace pellamor::forms
