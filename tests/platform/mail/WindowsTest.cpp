/*
 * Checks the window side of the mail objects, meaning explorers, inspectors and command bars,
 * without showing a real window. A single recorder is connected to several event sources and
 * writes what it hears into one list, so the tests can check the order of events across objects.
 * Cards are irrelevant here, so the fixture keeps its store in memory. Properties are set partly
 * through their setters and partly by name through automation::PutProperty, and both ways must
 * reach the same state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/automation/Dispatch.h"
#include "tests/platform/mail/MailTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor::mail {
namespace {

using automation::Ref;
using automation::Variant;
using test_support::MailFixture;
using test_support::StoreKind;
using ::pellamor::test_support::RaisesError;
using ::testing::ElementsAre;

class WindowEventRecorder : public ExplorersEvents, public InspectorsEvents, public ExplorerEvents, public CommandBarButtonEvents {
public:
  // Reads the folder inside the event, so the explorer must already have its folder when the event
  // is raised.
  void NewExplorer(const Ref<Explorer>& explorer) override {
    heard.push_back("NewExplorer " + explorer->CurrentFolder()->Name());
  }
  void NewInspector(const Ref<Inspector>& inspector) override {
    heard.push_back("NewInspector " + inspector->CurrentItem()->FullName());
  }
  void SelectionChange() override { heard.push_back("SelectionChange"); }
  void Close() override { heard.push_back("Close"); }
  void Click(const Ref<CommandBarControl>& ctrl, bool& cancelDefault) override {
    heard.push_back("Click " + ctrl->Caption());
    // Execute() hands this answer back to its caller: it returns true when a sink has cancelled
    // the default action.
    cancelDefault = true;
  }

  std::vector<std::string> heard;
};

class WindowsTest : public ::testing::Test {
protected:
  MailFixture mail{StoreKind::Memory};
  // Destroyed before mail, being declared after it, so the tests disconnect it before they end.
  WindowEventRecorder recorder;
};

TEST_F(WindowsTest, ExplorersAndInspectorsComeAndGoWithTheirEvents) {
  EXPECT_EQ(mail.app->ActiveExplorer(), nullptr);
  const auto explorersCookie = mail.app->Explorers()->Events().Connect(recorder);
  const auto inspectorsCookie = mail.app->Inspectors()->Events().Connect(recorder);

  const Ref<Explorer> explorer = mail.app->Explorers()->Add(mail.Contacts());
  // Can be connected only once the explorer exists, so NewExplorer is heard through the
  // collection's events and the rest through this connection.
  const auto explorerCookie = explorer->Events().Connect(recorder);
  const Ref<ContactItem> jane = mail.SaveContact(mail.Contacts(), "Jane", "Doe");
  explorer->Select({jane});
  EXPECT_EQ(mail.app->ActiveExplorer(), explorer);
  EXPECT_EQ(explorer->Selection()->Count(), 1);
  EXPECT_EQ(explorer->Selection()->Item(1), jane);
  EXPECT_THAT([&] { explorer->Selection()->Item(2); }, RaisesError(9));

  // Changing the folder empties the selection, which accounts for the second SelectionChange in
  // the list below.
  automation::PutProperty(*explorer, "CurrentFolder", Variant(mail.DeletedItems()));
  EXPECT_EQ(explorer->CurrentFolder(), mail.DeletedItems());
  EXPECT_EQ(explorer->Selection()->Count(), 0);
  EXPECT_EQ(mail.app->Inspectors()->Add(jane)->CurrentItem(), jane);
  explorer->Close();

  EXPECT_EQ(mail.app->Explorers()->Count(), 0);
  // An inspector does not depend on the explorer: closing the latter leaves Jane's window open.
  EXPECT_EQ(mail.app->Inspectors()->Count(), 1);
  EXPECT_THAT(recorder.heard, ElementsAre("NewExplorer Contacts", "SelectionChange", "SelectionChange",
                                          "NewInspector Jane Doe", "Close"));
  explorer->Events().Disconnect(explorerCookie);
  mail.app->Explorers()->Events().Disconnect(explorersCookie);
  mail.app->Inspectors()->Events().Disconnect(inspectorsCookie);
}

TEST_F(WindowsTest, CommandBarsAreATreeThatCallersBuildAndInspect) {
  const Ref<CommandBars> bars = mail.app->Explorers()->Add(mail.Contacts())->CommandBars();
  // Bar names are matched without regard to letter case, which is also why adding "TANDERA" after
  // "Tandera" is refused below.
  const Ref<CommandBar> menuBar = bars->Item("menu bar");
  EXPECT_TRUE(menuBar->Visible());
  EXPECT_EQ(menuBar->Controls()->Count(), 7);

  const Ref<CommandBar> toolbar = bars->Add("Tandera", Variant::Missing(), Variant::Missing(), true);
  toolbar->SetPosition(msoBarTop);
  toolbar->SetRowIndex(2);
  toolbar->SetVisible(true);
  EXPECT_THAT([&] { toolbar->SetPosition(5); }, RaisesError(5));
  EXPECT_THAT([&] { bars->Add("TANDERA", {}, {}, {}); }, RaisesError(5));

  // The 7 is the position to insert before: the popup becomes the seventh control and Help moves
  // from 7 to 8.
  const Ref<CommandBarControl> popup = menuBar->Controls()->Add(int32_t{msoControlPopup}, {}, {}, int32_t{7}, true);
  popup->SetCaption("Tan&dera");
  const Ref<CommandBarControl> button = popup->Controls()->Add(int32_t{msoControlButton}, {}, {}, {}, true);
  automation::PutProperty(*button, "Caption", "Synchronise");
  automation::PutProperty(*button, "FaceId", int32_t{3278});
  automation::PutProperty(*button, "Style", int32_t{3});
  automation::PutProperty(*button, "BeginGroup", true);
  // Only a popup holds controls of its own, so asking a button for them raises an error.
  EXPECT_THAT([&] { button->Controls(); }, RaisesError(438));

  EXPECT_EQ(menuBar->Controls()->Count(), 8);
  EXPECT_EQ(menuBar->Controls()->Item(7)->Caption(), "Tan&dera") << "placed before the seventh menu";
  EXPECT_EQ(menuBar->Controls()->Item(8)->Caption(), "&Help");
  EXPECT_EQ(popup->Controls()->Item(1)->FaceId(), 3278);
  EXPECT_TRUE(popup->Controls()->Item(1)->BeginGroup());

  const auto cookie = button->Events().Connect(recorder);
  EXPECT_TRUE(button->Execute()) << "the sink cancelled the default action";
  EXPECT_THAT(recorder.heard, ElementsAre("Click Synchronise"));
  button->Events().Disconnect(cookie);

  popup->Delete();
  toolbar->Delete();
  // Deleting the popup takes its button along and restores the seven menus. With the toolbar gone
  // too, the menu bar is the one bar left.
  EXPECT_EQ(menuBar->Controls()->Count(), 7);
  EXPECT_EQ(bars->Count(), 1);
}

}  // namespace
}  // namespace pellamor::mail
