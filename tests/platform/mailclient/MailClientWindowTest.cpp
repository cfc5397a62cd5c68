// The mail client's main window on Qt's offscreen platform: its folders, the
// contacts of the explorer's folder, and the menus and toolbars it builds
// from the explorer's command bars, whose clicks reach the controls.
#include "platform/mailclient/MailClientWindow.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/mail/CommandBars.h"
#include "tests/platform/mail/MailTestSupport.h"

namespace pellamor::mailclient {
namespace {

using automation::Ref;
using automation::Variant;
using Lines = std::vector<std::string>;

// Writes down the captions of the controls clicked.
class ClickLog final : public mail::CommandBarButtonEvents {
public:
  void Click(const Ref<mail::CommandBarControl>& control, bool&) override { clicked.push_back(control->Caption()); }
  Lines clicked;
};

class MailClientWindowTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { application_ = std::make_unique<forms::QtApplication>(); }
  static void TearDownTestSuite() { application_.reset(); }

  MailClientWindowTest() {
    const Ref<mail::MAPIFolder> customers = mail.Contacts()->Folders()->Add("Customers");
    mail.SaveContact(mail.Contacts(), "Ada", "Lovelace");
    mail.SaveContact(customers, "Brook", "Farm");
    mail.SaveContact(customers, "Ann", "abbot");
    mail.SaveContact(customers, "Zed", "Quay");
    mail.SaveContact(customers, "Cole", "Marsh");
    explorer = mail.app->Explorers()->Add(mail.Contacts());
  }

  // A button in controls, its clicks written down.
  Ref<mail::CommandBarControl> AddButton(mail::CommandBarControls& controls, const std::string& caption,
                                         bool beginGroup = false) {
    const Ref<mail::CommandBarControl> button = controls.Add(int32_t{mail::msoControlButton}, {}, {}, {}, true);
    button->SetCaption(caption);
    button->SetBeginGroup(beginGroup);
    button->Events().Connect(clicks);
    return button;
  }

  // What an add-in adds: a menu before the client's Help, and a toolbar
  // with a button and a popup of its own.
  void AddAnAddInsBars() {
    const Ref<mail::CommandBarControls> menuBar = explorer->CommandBars()->Item(Variant("Menu Bar"))->Controls();
    const Ref<mail::CommandBarControl> menu =
        menuBar->Add(int32_t{mail::msoControlPopup}, {}, {}, menuBar->Count(), true);
    menu->SetCaption("&Fenwold");
    AddButton(*menu->Controls(), "Synchronize Contacts");
    AddButton(*menu->Controls(), "Preferences");
    AddButton(*menu->Controls(), "About Fenwold Tandera...", true);
    AddButton(*menu->Controls(), "Hidden")->SetVisible(false);
    const Ref<mail::CommandBar> toolbar = explorer->CommandBars()->Add(Variant("Tandera"), {}, {}, true);
    toolbar->SetVisible(true);
    const Ref<mail::CommandBarControl> popup =
        toolbar->Controls()->Add(int32_t{mail::msoControlPopup}, {}, {}, {}, true);
    popup->SetCaption("Fenwold Tandera");
    AddButton(*popup->Controls(), "Preferences");
    AddButton(*toolbar->Controls(), "S&ynchronize Contacts", true);
    explorer->CommandBars()->Add(Variant("Hidden Bar"), {}, {}, true);
  }

  static std::unique_ptr<forms::QtApplication> application_;
  mail::test_support::MailFixture mail;
  Ref<mail::Explorer> explorer;
  ClickLog clicks;
};

std::unique_ptr<forms::QtApplication> MailClientWindowTest::application_;

TEST_F(MailClientWindowTest, ShowsTheStoresFoldersAndTheContactsOfTheExplorersFolder) {
  MailClientWindow window(mail.app, explorer);

  EXPECT_EQ(window.FolderTree(), (Lines{"Contacts", "  Customers", "Deleted Items"}));
  EXPECT_EQ(window.Contacts(), Lines{"Lovelace, Ada"});
}

// A person finds a contact by name: the list runs in the order of the names
// as they read, whatever the letter case, in each folder chosen.
TEST_F(MailClientWindowTest, ListsTheContactsInTheOrderOfTheirNames) {
  const Ref<mail::MAPIFolder> customers = mail.Contacts()->Folders()->Item(Variant("Customers"));
  explorer->SetCurrentFolder(customers);
  MailClientWindow window(mail.app, explorer);
  EXPECT_EQ(window.Contacts(), (Lines{"abbot, Ann", "Farm, Brook", "Marsh, Cole", "Quay, Zed"}));

  mail.SaveContact(customers, "Dee", "Bay");
  window.Show();
  EXPECT_EQ(window.Contacts(), (Lines{"abbot, Ann", "Bay, Dee", "Farm, Brook", "Marsh, Cole", "Quay, Zed"}));
}

TEST_F(MailClientWindowTest, ShowsTheMenusAndToolbarsThatTheCommandBarsHoldOnceAskedAgain) {
  MailClientWindow window(mail.app, explorer);
  EXPECT_EQ(window.MenuItems("Fenwold"), Lines{});

  AddAnAddInsBars();
  window.ShowCommandBars();

  EXPECT_EQ(window.MenuItems("&Fenwold"), (Lines{"Synchronize Contacts", "Preferences", "-", "About Fenwold Tandera..."}));
  EXPECT_EQ(window.ToolbarButtons("Tandera"), (Lines{"Fenwold Tandera", "-", "Synchronize Contacts"}));
  EXPECT_EQ(window.ToolbarButtons("Hidden Bar"), Lines{});
}

TEST_F(MailClientWindowTest, AClickOnAMenuItemIsItsControlsClick) {
  MailClientWindow window(mail.app, explorer);
  AddAnAddInsBars();
  window.ShowCommandBars();

  EXPECT_TRUE(window.ClickMenuItem("Fenwold", "Preferences"));
  EXPECT_FALSE(window.ClickMenuItem("Fenwold", "Hidden"));
  EXPECT_FALSE(window.ClickMenuItem("Tools", "Preferences"));

  EXPECT_EQ(clicks.clicked, Lines{"Preferences"});
}

TEST_F(MailClientWindowTest, ClosingTheWindowClosesItsExplorerAndEndsThePersonsWork) {
  MailClientWindow window(mail.app, explorer);
  window.Show();
  QTimer::singleShot(0, [] {
    for (QWidget* shown : QApplication::topLevelWidgets())
      if (auto* main = qobject_cast<QMainWindow*>(shown)) main->close();
  });

  window.RunUntilClosed();

  EXPECT_EQ(mail.app->Explorers()->Count(), 0);
}

// The File menu ends in Quit, whatever the add-ins added, and Quit ends the
// person's work as the close box does.
TEST_F(MailClientWindowTest, QuitInTheFileMenuClosesTheClient) {
  MailClientWindow window(mail.app, explorer);
  EXPECT_EQ(window.MenuItems("File"), Lines{"Quit"});
  AddAnAddInsBars();
  window.ShowCommandBars();
  EXPECT_EQ(window.MenuItems("File"), Lines{"Quit"});
  window.Show();
  QTimer::singleShot(0, [&window] {
    if (window.ClickMenuItem("File", "Quit")) return;
    ADD_FAILURE() << "no Quit in the File menu";
    for (QWidget* shown : QApplication::topLevelWidgets())
      if (auto* main = qobject_cast<QMainWindow*>(shown)) main->close();
  });

  window.RunUntilClosed();

  EXPECT_EQ(mail.app->Explorers()->Count(), 0);
}

TEST_F(MailClientWindowTest, TheClientHandsItsDesktopToTheAddInsItLoads) {
  explorer->Close();
  EXPECT_EQ(forms::HostDesktop(), nullptr);
  {
    MailClient client(mail.app);
    EXPECT_EQ(forms::HostDesktop(), &client.Desktop());
    EXPECT_EQ(mail.app->ActiveExplorer()->CurrentFolder()->Name(), "Contacts");
  }
  EXPECT_EQ(forms::HostDesktop(), nullptr);
}

}  // namespace
}  // namespace pellamor::mailclient
