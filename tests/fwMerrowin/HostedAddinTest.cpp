// The add-in as the mail client's host runs it, end to end: the host loads
// the module from its manifest and connects it, the user clicks
// "Synchronize Contacts" and answers the wizard, and the company's customers
// and vendors reach a vCard folder that khard reads; an edit that another
// program makes in the folder reaches the company file on the next run, and
// a change in the company file reaches the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwDatabases.h"
#include "platform/mail/AddInHost.h"
#include "platform/mail/CommandBars.h"
#include "platform/mail/Explorer.h"
#include "platform/system/TextFile.h"
#include "tests/fwMerrowin/AddinTestSupport.h"
#include "tests/fwMerrowin/KhardSupport.h"
#include "tests/support/BuiltPaths.h"

namespace pellamor::kantrell {
namespace {

namespace fs = std::filesystem;
using automation::Ref;
using forms::ScriptedDisplay;

constexpr int32_t kCancel = 0;  // the wizard's bottom buttons, Command1(index)
constexpr int32_t kNext = 1;
constexpr int32_t kBack = 2;

class HostedAddinTest : public test_support::AddinTest {
protected:
  void SetUp() override {
    AddinTest::SetUp();
    // The host gives its desktop; the add-in brings its own windows.
    addin.Windows = nullptr;
    mail.app->Explorers()->Add(mail.Contacts());
    // The welcome window: "Start Later".
    display.WhenShownModally("frmStartup", [](forms::Form& form) { ScriptedDisplay::Click(form, "cmdStartLater"); });
  }
  void TearDown() override {
    host.Shutdown();
    AddinTest::TearDown();
  }

  void StartHost() {
    host.Start(mail::AddInManifest{"Tandera.Connect", "Fenwold Tandera for Outlook", 3, pellamor::test_support::BuiltPath("KANTRELL_MODULE")});
  }

  // The user's click on the menu's "Synchronize Contacts".
  void ClickSynchronize() {
    const Ref<mail::CommandBarControls> menuBar =
        mail.app->ActiveExplorer()->CommandBars()->Item(automation::Variant("Menu Bar"))->Controls();
    for (int32_t i = 1; i <= menuBar->Count(); ++i) {
      if (menuBar->Item(i)->Caption() != "&Fenwold") continue;
      const Ref<mail::CommandBarControls> menu = menuBar->Item(i)->Controls();
      for (int32_t j = 1; j <= menu->Count(); ++j)
        if (menu->Item(j)->Caption() == "Synchronize Contacts") {
          menu->Item(j)->Execute();
          return;
        }
    }
    ADD_FAILURE() << "no Synchronize Contacts in the menu";
  }

  // The wizard's answers: on a first run the set-up pages as they come, then
  // "Sync Now"; after the run, on to "Accept"; "OK" on the finish window.
  void UserAcceptsTheWizard(bool firstRun) {
    display.WhenShownModally("frmWizard", [firstRun, this](forms::Form& wizard) {
      const auto click = [&](int32_t button) { ScriptedDisplay::Click(wizard, "Command1", button); };
      if (firstRun) {
        click(kBack);                                      // the set-up pages
        for (int page = 1; page <= 6; ++page) click(kNext);  // ... to "Save"
      }
      click(kNext);  // "Sync Now": the engine's pass
      for (int page = 0; page < 5 && wizard.Visible(); ++page) {
        const std::vector<std::string> shown = ScriptedDisplay::Shows(wizard);
        const bool accept = std::ranges::any_of(shown, [](const std::string& line) {
          return line.starts_with("Command1(1)") && line.find("Accept") != std::string::npos;
        });
        click(kNext);
        if (accept) break;
      }
      if (wizard.Visible()) click(kCancel);
      wizardSteps.push_back(wizard.Visible() ? "left open" : "closed");
    });
    // The progress window's activation runs the apply run, whose end closes it.
    display.WhenShownModally("frmWaiting", [](forms::Form& form) { EXPECT_FALSE(form.Visible()); });
    display.WhenShownModally("frmFinish", [](forms::Form& form) { ScriptedDisplay::Click(form, "cmdOK"); });
  }

  Ref<ombrise::fwDatabase> SavedCompany() {
    ombrise::fwSyncDataShare reread;
    reread.LoadFromManifest();
    return reread.Databases()->Item(automation::Variant(companyPath.string()));
  }

  // The vCard folder of the company file's contacts.
  fs::path SyncFolder() {
    const Ref<ombrise::fwDatabase> saved = SavedCompany();
    if (!saved) return {};
    const Ref<mail::MAPIFolder> folder = mail.ns->GetFolderFromID(saved->SyncFolderID(), automation::Variant::Missing());
    return mail.Root() / folder->Path();
  }

  std::vector<std::string> KhardNames() { return test_support::KhardNames(SyncFolder(), companyFolder.Path()); }

  // The vCard file in the folder whose text holds `text`.
  fs::path CardWith(const std::string& text) {
    for (const auto& entry : fs::directory_iterator(SyncFolder())) {
      const std::string card = winsys::TryReadTextFile(entry.path()).value_or("");
      if (card.find(text) != std::string::npos) return entry.path();
    }
    return {};
  }

  std::string RecordText(const std::string& type, const std::string& listID) {
    return Send("<" + type + "QueryRq><ListID>" + listID + "</ListID></" + type + "QueryRq>");
  }

  std::string DebugLog() const { return winsys::TryReadTextFile(TanderaFolder() / "ktDebug.txt").value_or(""); }

  mail::AddInHost host{mail.app};
  std::vector<std::string> wizardSteps;
};

TEST_F(HostedAddinTest, TheHostLoadsTheAddInWhoseMenuSynchronisesTheCompanyWithAVCardFolder) {
  if (std::system("command -v khard >/dev/null 2>&1") != 0) GTEST_FAIL() << "khard is missing: run scripts/setup";
  const std::string abbot = AddCustomer("Abbot Marine");
  AddCustomer("Brook Farm");
  const std::string dune = AddVendor("Dune Supplies");

  StartHost();
  ASSERT_TRUE(host.AddIn()->Connect());
  AdvanceMinutes(1);
  UserAcceptsTheWizard(true);
  ClickSynchronize();

  EXPECT_EQ(wizardSteps, std::vector<std::string>{"closed"}) << DebugLog();
  EXPECT_TRUE(display.Problems().empty()) << ::testing::PrintToString(display.Problems());
  ASSERT_TRUE(SavedCompany()) << DebugLog();
  EXPECT_FALSE(SavedCompany()->SyncInitialPending());
  EXPECT_EQ(KhardNames(), (std::vector<std::string>{"Abbot Marine", "Brook Farm", "Dune Supplies"})) << DebugLog();

  // Another program edits a contact's card in the folder.
  AdvanceMinutes(10);
  const fs::path card = CardWith("Abbot Marine");
  ASSERT_FALSE(card.empty());
  std::string text = winsys::TryReadTextFile(card).value_or("");
  text = std::regex_replace(text, std::regex("\r?\nEND:VCARD"), "\r\nTEL;TYPE=WORK:555-0142\r\nEND:VCARD");
  winsys::WriteTextFile(card, text);
  // And someone changes a vendor in the company file.
  ModifyRecord("Vendor", dune, "<Phone>555-0199</Phone>");
  AdvanceMinutes(1);

  UserAcceptsTheWizard(false);
  ClickSynchronize();

  EXPECT_EQ(wizardSteps, (std::vector<std::string>{"closed", "closed"})) << DebugLog();
  EXPECT_NE(RecordText("Customer", abbot).find("555-0142"), std::string::npos) << RecordText("Customer", abbot);
  EXPECT_FALSE(CardWith("555-0199").empty()) << DebugLog();
}

}  // namespace
}  // namespace pellamor::kantrell
