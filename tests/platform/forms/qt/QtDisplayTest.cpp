// The sample wizard in real Qt widgets on the offscreen platform: a user
// clicks and types through both pages, and a picture of each page is saved.
#include "platform/forms/qt/QtDisplay.h"

#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/forms/Desktop.h"
#include "platform/forms/Grid.h"
#include "tests/platform/forms/SampleWizard.h"

namespace pellamor::forms {
namespace {

using sample::SampleWizard;

// One QApplication serves the whole suite, since Qt permits a single instance and widgets need it
// to exist before they do. The display and the desktop are members, so each test starts with fresh
// ones.
class QtDisplayTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // QApplication reads this variable while it is constructed, so it must be set first. The final
    // 1 overrides a value inherited from the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must
    // outlive this function; hence static.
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

  // Fits push buttons and check boxes alike, as both derive from QAbstractButton. The cast to a
  // reference throws std::bad_cast when the control's widget is of another kind.
  QAbstractButton& Button(const Control& control) { return dynamic_cast<QAbstractButton&>(*display.Widget(control)); }

  // Delivers the whole text in a single key press: the key code is 0, and the line edit inserts
  // the text the event carries. sendEvent returns only after delivery, so the event can live on
  // the stack.
  void Type(const Control& control, const QString& text) {
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(display.Widget(control), &key);
  }

  static QApplication* application_;
  QtDisplay display;
  // Built on display, so it must stay declared after it: members are constructed in this order and
  // destroyed in reverse.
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

  // Queued before Show, because a modal Show returns only once the form has closed. The locals
  // captured by reference stay alive meanwhile, and what is recorded in them is checked
  // afterwards.
  WhenTheLoopRuns([&] {
    auto& ui = wizard.UI();
    Button(ui.Command1[SampleWizard::kNext]).click();
    // Read before the box is ticked: the click above must have left the wizard on page 0 with its
    // Next button disabled.
    nextWaitedForTheCheckBox = wizard.CurrentPage() == 0 && !display.Widget(ui.Command1[SampleWizard::kNext])->isEnabled();
    Button(ui.chkAgree).click();
    Type(ui.txtName, "Ada & Co");
    EXPECT_TRUE(display.SaveScreenshot(wizard, firstPage));
    Button(ui.Command1[SampleWizard::kNext]).click();
    // Copied out now, because the window and its label no longer exist when Show returns.
    summaryShown = dynamic_cast<QLabel&>(*display.Widget(ui.lblSummary)).text().toStdString();
    EXPECT_TRUE(display.SaveScreenshot(wizard, secondPage));
    // On the second page the same button finishes the wizard, which closes the form and lets Show
    // return.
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
    // An unreadable picture loads as a null image of size 0 by 0, so this also catches a file that
    // is not a valid image.
    EXPECT_EQ(image.size(), QSize(wizard.Width(), wizard.Height())) << picture;
  }
}

TEST_F(QtDisplayTest, TheCloseBoxAsksTheFormAndIsHeldWhileWorkIsInProgress) {
  SampleWizard& wizard = desktop.Default<SampleWizard>();
  wizard.Show();
  {
    // Work counts as in progress until the end of this block, so the first close is refused and
    // the second, after it, unloads the form.
    const Desktop::WorkScope work(desktop);
    display.Window(wizard)->close();
    EXPECT_TRUE(wizard.Loaded());
    Button(wizard.UI().Command1[SampleWizard::kBack]).click();
  }
  display.Window(wizard)->close();
  EXPECT_FALSE(wizard.Loaded());
}

// A window of one frame holding a label and a grid, laid out by each test.
struct PanelControls {
  // Members are initialized in declaration order, so the form must come first and the panel before
  // the controls that take it as their container.
  Form& form;
  Frame panel{form, "panel"};
  Label note{panel, "note"};
  Grid grid{panel, "grid"};
  CommandButton button{panel, "button"};
  CheckBox agree{panel, "agree"};
};

class PanelForm : public FormWith<PanelControls> {
public:
  explicit PanelForm(Desktop& desktop) : FormWith(desktop, "frmPanel") {}

protected:
  // A layout without faults: the note ends at 24 + 40 = 64, above the grid at 72; the grid ends at
  // 272, above the button and check box at 276, which end at 296 inside the 300 high panel.
  void OnLoad() override {
    Resize(400, 300);
    UI().panel.Move(0, 0, 400, 300);
    UI().note.Move(8, 24, 384, 40);
    UI().grid.Move(8, 72, 384, 200);
    UI().grid.SetMaxCols(2);
    UI().grid.SetMaxRows(1);
    UI().button.SetCaption("&Synchronize");
    UI().button.Move(300, 276, 92, 20);
    UI().agree.SetCaption("I agree");
    UI().agree.Move(8, 276, 200, 20);
  }
};

TEST_F(QtDisplayTest, GridsShowTheirHeadingsAndLabelsAndCellsTheirLineBreaks) {
  PanelForm form(desktop);
  form.Show();
  PanelControls& ui = form.UI();
  ui.note.SetCaption("First line\rSecond line");
  ui.grid.SetColHeading(1, "Field");
  ui.grid.SetColHeading(2, "Value");
  ui.grid.SetColWidth(1, 20);
  ui.grid.SetColWidth(2, 30);
  // Row and column select the cell that SetText fills. They count from 1 while Qt counts from 0,
  // so row 1, column 2 is item(0, 1) below.
  ui.grid.SetRow(1);
  ui.grid.SetCol(2);
  ui.grid.SetText("1 Quay Street\r\nHarbour Town");

  EXPECT_EQ(dynamic_cast<QLabel&>(*display.Widget(ui.note)).text(), "First line\nSecond line");
  auto& table = dynamic_cast<QTableWidget&>(*display.Widget(ui.grid));
  EXPECT_TRUE(table.horizontalHeader()->isVisibleTo(&table));
  EXPECT_FALSE(table.verticalHeader()->isVisibleTo(&table)) << "rows go unnumbered";
  EXPECT_EQ(table.horizontalHeaderItem(1)->text(), "Value");
  EXPECT_EQ(table.item(0, 1)->text(), "1 Quay Street\nHarbour Town");
  EXPECT_GE(table.rowHeight(0), 2 * table.fontMetrics().lineSpacing()) << "both lines of the cell show";
  EXPECT_EQ(display.LayoutFaults(form), std::vector<std::string>{});
  form.Unload();
}

TEST_F(QtDisplayTest, TheLayoutFaultsNameWhatIsCutOrDrawnOver) {
  PanelForm form(desktop);
  form.Show();
  PanelControls& ui = form.UI();
  ui.panel.SetCaption("Panel");
  ui.note.SetCaption("A sentence far too long for the little box it is given to show in");
  // Covers x 8 to 68 and y 4 to 20, so it meets the grid, which starts at 40, 10, and lies under
  // the panel's caption.
  ui.note.Move(8, 4, 60, 16);
  // The right edge falls at 40 + 400 = 440, beyond the panel's 400.
  ui.grid.Move(40, 10, 400, 100);
  ui.grid.SetColWidth(1, 80);
  ui.button.Move(300, 276, 70, 20);
  ui.agree.SetCaption("I agree to every word of the terms");
  const std::vector<std::string> expected{
      "agree cuts \"I agree to every word of the terms\"",
      "button fills its edges with \"&Synchronize\"",
      "grid reaches outside its container",
      "grid lies under the caption \"Panel\"",
      "grid scrolls sideways",
      "note cuts \"A sentence far too long for the little box it is given to show in\"",
      "note lies under the caption \"Panel\"",
      "grid overlaps note"};
  std::vector<std::string> faults = display.LayoutFaults(form);
  // Both lists are sorted, so the test does not depend on the order in which faults are reported.
  std::ranges::sort(faults);
  std::vector<std::string> sorted = expected;
  std::ranges::sort(sorted);
  EXPECT_EQ(faults, sorted);
  form.Unload();
}

// A window with a panel that may lie over the controls beside it: a label
// and a button made before it, a button made after it, and a label that
// the panel covers only in part.
struct CoverControls {
  // Declaration order matters here: a control made later lies above those made earlier in the same
  // container, which is why cover can hide before but not after.
  Form& form;
  Label under{form, "under"};
  CommandButton before{form, "before"};
  Frame cover{form, "cover"};
  Label onCover{cover, "onCover"};
  CommandButton after{form, "after"};
  Label partly{form, "partly"};
};

class CoverForm : public FormWith<CoverControls> {
public:
  explicit CoverForm(Desktop& desktop) : FormWith(desktop, "frmCover") {}

protected:
  void OnLoad() override {
    Resize(400, 300);
    UI().under.Move(20, 20, 200, 20);
    UI().before.Move(20, 50, 80, 24);
    // Covers x 10 to 310 and y 10 to 110. That holds under, before and after whole, while partly
    // runs to x 350 and y 125 and so sticks out.
    UI().cover.Move(10, 10, 300, 100);
    UI().cover.SetVisible(false);
    UI().onCover.Move(10, 20, 200, 20);
    UI().after.Move(200, 80, 80, 24);
    UI().partly.Move(250, 105, 100, 20);
  }
};

TEST_F(QtDisplayTest, APanelHidesWhatLiesWholeUnderItAsTheOriginalWindowsDrewIt) {
  CoverForm form(desktop);
  form.Show();
  CoverControls& ui = form.UI();
  // Lists the visible controls in the fixed order below. isVisibleTo also takes hidden containers
  // into account, so onCover drops out whenever cover is hidden.
  auto shown = [&] {
    std::vector<std::string> names;
    for (const Control* control : {static_cast<const Control*>(&ui.under), static_cast<const Control*>(&ui.before),
                                   static_cast<const Control*>(&ui.cover), static_cast<const Control*>(&ui.onCover),
                                   static_cast<const Control*>(&ui.after), static_cast<const Control*>(&ui.partly)})
      if (display.Widget(*control)->isVisibleTo(display.Window(form))) names.push_back(control->Name());
    return names;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(shown(), (Names{"under", "before", "after", "partly"}));

  ui.cover.SetVisible(true);
  EXPECT_EQ(shown(), (Names{"cover", "onCover", "after", "partly"}))
      << "the label and the button under the panel are hidden, the button made after it lies on it";

  // Neither call may bring a covered control back: being asked to show is kept apart from being
  // covered.
  ui.before.SetVisible(true);
  ui.under.SetCaption("Still under the panel");
  EXPECT_EQ(shown(), (Names{"cover", "onCover", "after", "partly"}))
      << "a change of a covered control leaves it covered";

  // From y 150 the panel clears the others, the lowest of which ends at 125.
  ui.cover.Move(10, 150, 300, 100);
  EXPECT_EQ(shown(), (Names{"under", "before", "cover", "onCover", "after", "partly"})) << "the panel moved away";

  ui.cover.Move(10, 10, 300, 100);
  // Hiding the panel where it lies must uncover the controls just as moving it away did.
  ui.cover.SetVisible(false);
  EXPECT_EQ(shown(), (Names{"under", "before", "after", "partly"}));
  form.Unload();
}

}  // namespace
}  // namespace pellamor::forms
