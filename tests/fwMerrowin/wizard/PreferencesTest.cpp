// The preferences window: the company files it lists, Remove (only for a
// picked row, with the company file's links), and what Save, Cancel and the
// set-up link each keep.
#include "fwMerrowin/wizard/frmConfig.h"

#include "fwSyncDataShare/DateText.h"
#include "fwSyncDataShare/fwDatabases.h"
#include "tests/fwMerrowin/wizard/WizardTestSupport.h"

namespace pellamor::kantrell {
namespace {

using forms::ScriptedDisplay;

// Runs the preferences window over a settings file and a link table that SetUp fills, and checks
// what each way of closing it leaves behind. Prefer scripts the user's input, opens the window and
// returns once it has closed. What was kept is then read through a new settings object loaded from
// the file, because the one in the shared state could hold changes that were never written.
class PreferencesTest : public test_support::WizardTest {
protected:
  // Two company files in the settings file, the second never synchronised,
  // each with one link.
  void SetUp() override {
    WizardTest::SetUp();
    ombrise::fwSyncDataShare& settings = *state.SyncSettings;
    settings.SetActiveProfile("Outlook");
    settings.Databases()->Add("/files/harbour.fww", "Harbour & Sons", std::string())
        ->SetLastSyncDate(ombrise::DateTextOf(ombrise::StoredTime{automation::Date::FromParts(2026, 2, 1, 8, 30, 0)}));
    settings.Databases()->Add("/files/beacon.fww", "Beacon Marine", std::string());
    // Written out before the window opens, so that a later reread starts from these two company
    // files.
    settings.SaveManifest(false);
    for (const char* file : {"/files/harbour.fww", "/files/beacon.fww"}) {
      // Both links carry the same ListID and folder and differ in contact and company file, so a
      // removal has to select by FWFile to take the right one.
      veltrane::link_table::LinkRow link = veltrane::test_support::Link(std::string("contact in ") + file, "L1", "f");
      link.FWFile = file;
      Seed({link});
    }
  }

  // Opens the window and runs input in it.
  void Prefer(std::function<void(ConfigControls&)> input) {
    desktop.display.WhenShownModally("frmConfig", [&](forms::Form&) { input(preferences.UI()); });
    preferences.LoadPreferences();
    EXPECT_TRUE(desktop.display.Problems().empty());
  }
  std::vector<std::string> Shown() { return ScriptedDisplay::Shows(preferences); }
  static bool Has(const std::vector<std::string>& shown, const std::string& line) {
    return std::ranges::find(shown, line) != shown.end();
  }

  frmConfig preferences{desktop.desktop};
};

TEST_F(PreferencesTest, RemoveWaitsForAPickedRowAndTakesTheCompanyFilesLinks) {
  Prefer([&](ConfigControls& ui) {
    EXPECT_EQ(ui.vaSpread1.MaxRows(), 2);
    EXPECT_EQ(ui.vaSpread1.Cell(1, 1).text, "Harbour & Sons");
    EXPECT_NE(ui.vaSpread1.Cell(1, 2).text, "Not Synchronized");
    EXPECT_EQ(ui.vaSpread1.Cell(2, 2).text, "Not Synchronized");
    EXPECT_EQ(ui.vaSpread1.Cell(2, 3).text, "/files/beacon.fww");
    EXPECT_FALSE(ui.Picture1.Visible());
    // Click returns false for a button that cannot be pressed, here because no row has been picked
    // yet.
    EXPECT_FALSE(ScriptedDisplay::Click(preferences, "cmdRemove"));
    ui.vaSpread1.UserPick(1, 2);
    EXPECT_TRUE(ScriptedDisplay::Click(preferences, "cmdRemove"));
    EXPECT_EQ(ui.vaSpread1.MaxRows(), 1);
    // A removal uses up the pick: the button stays off until another row is chosen.
    EXPECT_FALSE(ui.cmdRemove.Enabled());
    // The profile outlasts the first removal because one company file is left; taking the last one
    // empties it, as the reread below shows.
    EXPECT_EQ(state.SyncSettings->ActiveProfile(), "Outlook");
    ui.vaSpread1.UserPick(1, 1);
    ScriptedDisplay::Click(preferences, "cmdRemove");
    EXPECT_TRUE(Has(Shown(), "lblJumpStart: Open Fenwold and click here to setup a company file for synchronization"));
    EXPECT_FALSE(ui.cmdRemove.Enabled());
    ScriptedDisplay::Click(preferences, "cmdCancel");
  });
  // The removals were stored at once and survive Cancel.
  const auto reread = automation::New<ombrise::fwSyncDataShare>();
  reread->LoadFromManifest();
  EXPECT_EQ(reread->Databases()->Count(), 0);
  EXPECT_EQ(reread->ActiveProfile(), "");
  EXPECT_TRUE(Rows().empty());
}

TEST_F(PreferencesTest, OnlySaveKeepsTheLevelAndTheSwitches) {
  struct Case {
    const char* how;
    bool saved;
    bool jumpStart;
  };
  // The set-up link comes last because its case clears the company files, which the resets at the
  // top of the loop do not bring back.
  for (const Case& test : {Case{"cmdSave", true, false}, Case{"cmdCancel", false, false},
                           Case{"lblJumpStart", false, true}}) {
    // SetUp runs once for all three cases, so each pass puts back what an earlier one may have
    // changed. Without this the level saved by the first pass would still be high in the second.
    state.XMLTraceOn = false;
    state.JumpStartRequested = false;
    state.SyncSettings->SetDebugLevel(ombrise::LowLevel);
    state.SyncSettings->SetDontShowStartup(false);
    // The set-up link shows only while no company file is set up.
    if (test.jumpStart) state.SyncSettings->Databases()->Clear();
    state.SyncSettings->SaveManifest(false);
    Prefer([&](ConfigControls& ui) {
      EXPECT_EQ(ui.cboDebugLevel.ListIndex(), 0);
      // Index 0 is the low level and index 2 the high one, so a kept choice differs from the
      // starting value.
      ui.cboDebugLevel.UserChoose(2);
      ui.chkWelcome.UserClick();
      ui.chkXML.UserClick();
      EXPECT_TRUE(ScriptedDisplay::Click(preferences, test.how)) << test.how;
    });
    const auto reread = automation::New<ombrise::fwSyncDataShare>();
    reread->LoadFromManifest();
    EXPECT_EQ(reread->DebugLevel(), test.saved ? ombrise::HighLevel : ombrise::LowLevel) << test.how;
    EXPECT_EQ(reread->DontShowStartup(), test.saved) << test.how;
    // The trace switch is checked in the shared state and not in the reread settings, unlike the
    // level and the welcome switch.
    EXPECT_EQ(state.XMLTraceOn, test.saved) << test.how;
    EXPECT_EQ(state.JumpStartRequested, test.jumpStart) << test.how;
  }
}

}  // namespace
}  // namespace pellamor::kantrell
