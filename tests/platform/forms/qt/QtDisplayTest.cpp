// The sample wizard in real Qt widgets on the offscreen platform: a user
// clicks and types through both pages, and a picture of each page is saved.
#include "platform/forms/qt/QtDisplay.h"

#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/forms/Desktop.h"
#include "tests/platform/forms/SampleWizard.h"

namespace pellamor::forms {
namespace {

using sample::SampleWizard;

class QtDisplayTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "forms_qt_tests";
    static char* argv[] = {name, nullptr};
    application_ = new QApplication(argc, argv);
  }
  static void TearDownTestSuite() {
    delete application_;
    application_ = nullptr;
  }

  // Runs input once the modal form's event loop is running.
  static void WhenTheLoopRuns(std::function<void()> input) { QTimer::singleShot(0, std::move(input)); }

  QAbstractButton& Button(const Control& control) { return dynamic_cast<QAbstractButton&>(*display.Widget(control)); }

  void Type(const Control& control, const QString& text) {
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(display.Widget(control), &key);
  }

  static QApplication* application_;
  QtDisplay display;
  Desktop desktop{display};
};

QApplication* QtDisplayTest::application_ = nullptr;

TEST_F(QtDisplayTest, ClicksThroughTheSampleWizardAndSavesAPictureOfEachPage) {
  SampleWizard& wizard = desktop.Default<SampleWizard>();
  const std::filesystem::path folder = ::testing::TempDir();
  const auto firstPage = folder / "sample-wizard-page-1.png";
  const auto secondPage = folder / "sample-wizard-page-2.png";
  bool nextWaitedForTheCheckBox = false;
  std::string summaryShown;

  WhenTheLoopRuns([&] {
    auto& ui = wizard.UI();
    Button(ui.Command1[SampleWizard::kNext]).click();
    nextWaitedForTheCheckBox = wizard.CurrentPage() == 0 && !display.Widget(ui.Command1[SampleWizard::kNext])->isEnabled();
    Button(ui.chkAgree).click();
    Type(ui.txtName, "Ada & Co");
    EXPECT_TRUE(display.SaveScreenshot(wizard, firstPage));
    Button(ui.Command1[SampleWizard::kNext]).click();
    summaryShown = dynamic_cast<QLabel&>(*display.Widget(ui.lblSummary)).text().toStdString();
    EXPECT_TRUE(display.SaveScreenshot(wizard, secondPage));
    Button(ui.Command1[SampleWizard::kNext]).click();
  });
  wizard.Show(ShowMode::Modal);

  EXPECT_TRUE(nextWaitedForTheCheckBox);
  EXPECT_EQ(summaryShown, "Contacts of Ada & Co will be synchronized.") << "a label shows the data text as written";
  EXPECT_TRUE(wizard.Finished());
  EXPECT_FALSE(wizard.Loaded());
  EXPECT_EQ(display.Window(wizard), nullptr);
  for (const auto& picture : {firstPage, secondPage}) {
    ASSERT_GT(std::filesystem::file_size(picture), 0u) << picture;
    const QImage image(QString::fromStdString(picture.string()));
    EXPECT_EQ(image.size(), QSize(wizard.Width(), wizard.Height())) << picture;
  }
}

TEST_F(QtDisplayTest, TheCloseBoxAsksTheFormAndIsHeldWhileWorkIsInProgress) {
  SampleWizard& wizard = desktop.Default<SampleWizard>();
  wizard.Show();
  {
    const Desktop::WorkScope work(desktop);
    display.Window(wizard)->close();
    EXPECT_TRUE(wizard.Loaded());
    Button(wizard.UI().Command1[SampleWizard::kBack]).click();
  }
  display.Window(wizard)->close();
  EXPECT_FALSE(wizard.Loaded());
}

}  // namespace
}  // namespace pellamor::forms
