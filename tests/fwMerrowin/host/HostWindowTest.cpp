// The add-in in the mail client's main window on Qt's offscreen platform, as
// a person uses it: the client starts with the add-in over a small company,
// its menu shows the add-in's commands, and "Synchronize Contacts" opens the
// wizard over the real engine. Pictures of the window and of the wizard are
// kept in the build tree (screenshots/) for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/forms/ScriptedDisplay.h"
#include "platform/forms/qt/QtDisplay.h"
#include "platform/mailclient/MailClientWindow.h"
#include "tests/fwMerrowin/AddinTestSupport.h"
#include "tests/fwMerrowin/QtWindowsTestSupport.h"
#include "tests/support/BuiltPaths.h"

namespace pellamor::kantrell {
namespace {

namespace fs = std::filesystem;
using forms::ScriptedDisplay;
using test_support::PicturesFolder;
using Lines = std::vector<std::string>;

constexpr int32_t kCancel = 0;  // the wizard's bottom buttons, Command1(index)
// How many turns of the event loop a window may take to show.
constexpr int kTurnsToShow = 10000;

// The person at the screen: answers each window of a name, once, when it
// shows modally, and writes down the windows answered.
class Person {
public:
  using Answer = std::function<void(forms::Form&)>;

  explicit Person(forms::Desktop& desktop) : desktop_(desktop) {}
  ~Person() { *present_ = false; }

  void WhenShown(std::string window, Answer answer) {
    answers_[std::move(window)] = std::move(answer);
    Watch(kTurnsToShow);
  }

  Lines answered;

private:
  // Looks at the innermost modal window at each turn of the event loop
  // while answers wait.
  void Watch(int turns) {
    forms::QtDisplay::WhenTheLoopRuns([this, present = present_, turns] {
      if (!*present || answers_.empty()) return;
      if (!desktop_.ModalForms().empty()) AnswerIfAsked(*desktop_.ModalForms().back());
      if (turns > 0) Watch(turns - 1);
    });
  }

  void AnswerIfAsked(forms::Form& form) {
    const auto answer = answers_.find(form.Name());
    if (answer == answers_.end() || !form.Visible()) return;
    const Answer act = std::move(answer->second);
    answers_.erase(answer);
    answered.push_back(form.Name());
    act(form);
  }

  forms::Desktop& desktop_;
  std::map<std::string, Answer> answers_;
  std::shared_ptr<bool> present_ = std::make_shared<bool>(true);
};

class HostWindowTest : public test_support::AddinTest {
protected:
  void SetUp() override {
    AddinTest::SetUp();
    // The client hands over its own desktop; the add-in brings its windows.
    addin.Desktop = nullptr;
    addin.Windows = nullptr;
    client = std::make_unique<mailclient::MailClient>(mail.app);
    person = std::make_unique<Person>(client->Desktop());
  }
  void TearDown() override {
    client.reset();
    person.reset();
    AddinTest::TearDown();
  }

  void StartClient() {
    person->WhenShown("frmStartup", [](forms::Form& welcome) { ScriptedDisplay::Click(welcome, "cmdStartLater"); });
    client->Start(mail::AddInManifest{"Tandera.Connect", "Fenwold Tandera for Outlook", 3,
                                      pellamor::test_support::BuiltPath("KANTRELL_MODULE")});
  }

  // Saves a picture; its file's size, 0 when none was written.
  static uintmax_t Kept(const std::string& name, const std::function<bool(const fs::path&)>& save) {
    const fs::path file = PicturesFolder() / (name + ".png");
    fs::remove(file);
    return save(file) ? fs::file_size(file) : 0;
  }

  std::unique_ptr<mailclient::MailClient> client;
  std::unique_ptr<Person> person;
};

TEST_F(HostWindowTest, TheWindowShowsTheAddInsMenuAndToolbarOnceTheAddInHasStarted) {
  StartClient();

  ASSERT_TRUE(client->Host().AddIn()->Connect());
  EXPECT_EQ(person->answered, Lines{"frmStartup"});
  EXPECT_EQ(client->Window().MenuItems("Fenwold"),
            (Lines{"Synchronize Contacts", "Preferences", "Check For Updates", "-", "Fenwold Online Support",
                   "Help Contents...", "-", "About Fenwold Tandera..."}));
  EXPECT_EQ(client->Window().ToolbarButtons("Tandera"), (Lines{"Fenwold Tandera", "-", "Synchronize Contacts"}));
  EXPECT_GT(Kept("pellamor-mail-host", [&](const fs::path& file) { return client->Window().SaveScreenshot(file); }),
            0u);
}

TEST_F(HostWindowTest, SynchronizeContactsOnTheMenuOpensTheWizardOverTheCompany) {
  AddCustomer("Abbot Marine");
  AddVendor("Dune Supplies");
  // The user's contacts of them, which the wizard is to match.
  for (const auto& [first, last, fileAs] : {std::tuple("Ann", "Abbot", "Abbot Marine"), {"Dan", "Dune", "Dune Supplies"}}) {
    const auto contact = mail.SaveContact(mail.Contacts(), first, last);
    contact->SetFileAs(fileAs);
    contact->Save();
  }
  StartClient();
  EXPECT_EQ(client->Window().Contacts().size(), 2u) << "the contacts pane shows the folder's contacts";
  uintmax_t window = 0;
  uintmax_t wizard = 0;
  bool connected = false;
  person->WhenShown("frmWizard", [&](forms::Form& shown) {
    connected = static_cast<bool>(addin.FwConn);
    window = Kept("pellamor-mail-host-synchronizing",
                  [&](const fs::path& file) { return client->SaveScreenshotWith(shown, file); });
    wizard = test_support::WizardPicture(client->Screen(), shown, "pellamor-mail-host-frmWizard");
    ScriptedDisplay::Click(shown, "Command1", kCancel);
  });
  person->WhenShown("frmFinish", [](forms::Form& finish) { ScriptedDisplay::Click(finish, "cmdOK"); });

  EXPECT_TRUE(client->Window().ClickMenuItem("Fenwold", "Synchronize Contacts"));

  EXPECT_EQ(person->answered, (Lines{"frmStartup", "frmWizard", "frmFinish"}));
  EXPECT_TRUE(connected) << "the wizard showed without a session with the company file";
  EXPECT_GT(window, 0u);
  EXPECT_GT(wizard, 0u);
  EXPECT_TRUE(addin.WizardCancelled);
}

}  // namespace
}  // namespace pellamor::kantrell
