/*
 * Plays a user in front of the notice that a send puts up when there is no XML parser. The fixture
 * swaps in its own shell handler, document factory and presenter. A send then calls the presenter,
 * which clicks through the notice and records what happened in a shared object, and the tests read
 * that object once the send has raised its error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/frmUpdateXML.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/system/Shell.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using ::testing::ElementsAre;

// What the user did and saw, as the presenter below plays it.
struct Screen {
  std::vector<std::string> opened;  // what the link asked the desktop to open
  int shown = 0;
  bool openAfterLinks = false;
  bool closed = false;
};
// The presenter is a plain function that receives only the notice, so it leaves its findings here.
Screen screen;

// A user who reads the notice, clicks the link twice, then "Ok".
void ClickLinkTwiceThenOk(frmUpdateXML& notice) {
  ++screen.shown;
  notice.Label2_Click();
  notice.Label2_Click();
  screen.openAfterLinks = notice.IsOpen();
  notice.Command1_Click();
  screen.closed = !notice.IsOpen();
}

class ParserNotice : public test_support::SessionTest {
protected:
  void SetUp() override {
    // Clears what an earlier test recorded, since the object outlives each fixture.
    screen = {};
    winsys::SetShellOpenHandler([](std::string_view target) {
      screen.opened.emplace_back(target);
      return 42;
    });
    SetResponseDocumentFactory(&test_support::NoParser);
    previous_ = SetParserNoticePresenter(&ClickLinkTwiceThenOk);
  }
  // The three hooks are set outside the fixture and would stay in force for later tests, so each
  // is put back.
  void TearDown() override {
    SetParserNoticePresenter(previous_);
    SetResponseDocumentFactory(nullptr);
    winsys::SetShellOpenHandler({});
    SessionTest::TearDown();
  }

  static void Send() {
    const auto builder = automation::New<xmlBldr>();
    builder->NewClear();
    builder->NewSendRequest();
  }

private:
  ModalNoticePresenter previous_ = nullptr;
};

TEST_F(ParserNotice, TheSendWaitsForTheUserThenRaises) {
  test_support::ScriptedProcessor::InstallInSession();
  for (int attempt = 1; attempt <= 2; ++attempt) {
    EXPECT_THAT([] { Send(); }, ::pellamor::test_support::RaisesError(errors::XmlParserMissing.number));
    EXPECT_EQ(screen.shown, attempt);
  }
  EXPECT_TRUE(screen.openAfterLinks);
  EXPECT_TRUE(screen.closed);
  // Two sends with two clicks each make four. The link can be used again because clicking it
  // leaves the notice open.
  EXPECT_EQ(screen.opened.size(), 4u);
  EXPECT_THAT(screen.opened.front(), ::testing::EndsWith("/msxml.msi"));
}

TEST_F(ParserNotice, WithoutAPresenterNothingIsShown) {
  SetParserNoticePresenter(nullptr);
  // The error does not depend on the notice: it is raised even when there is nobody to show it to.
  EXPECT_THAT([] { Send(); }, ::pellamor::test_support::RaisesError(errors::XmlParserMissing.number));
  EXPECT_EQ(screen.shown, 0);
}

}  // namespace
}  // namespace pellamor
