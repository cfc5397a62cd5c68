/*
 * Puts the model's forms on screen as Qt widgets and carries the user's input back. FormLoaded
 * builds a window whose widgets nest as the form's containers do, then copies the controls' state
 * into them; ControlChanged and FormChanged copy later changes. Input goes the other way: a
 * widget's signal reaches OnInput, which tells the control and then copies the control's state
 * back, so the model has the last word. Maps in Impl join the two sides, and FormUnloaded takes
 * the form out of them before its window goes.
 */
#include "platform/forms/qt/QtDisplay.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QEventLoop>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <unordered_map>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Lists.h"
#include "platform/forms/TreeView.h"

namespace pellamor::forms {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The model's colour has red in its lowest byte: 0xC08040 is red 0x40, green 0x80 and blue 0xC0.
QColor ToQColor(Color color) { return QColor(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff); }

// Events that Qt gives no signal for (a click on a label, focus, a window's
// close box) reach the model through a filter; a plain virtual override, so
// no moc is needed.
class EventHook : public QObject {
public:
  using Hook = std::function<bool(QEvent&)>;  // true: the event is handled
  // The hook is a child of the object it watches, so Qt deletes it along with that object and
  // nobody has to keep the pointer.
  EventHook(QObject* watched, Hook hook) : QObject(watched), hook_(std::move(hook)) { watched->installEventFilter(this); }

protected:
  // A true result stops the event here, and the watched object doesn't get to see it.
  bool eventFilter(QObject*, QEvent* event) override { return hook_(*event); }

private:
  Hook hook_;
};

// The list-combo's "list about to open" has no signal in QComboBox.
class DropDownCombo : public QComboBox {
public:
  using QComboBox::QComboBox;
  std::function<void()> aboutToOpen;

protected:
  void showPopup() override {
    // Runs before the popup opens, so rows that the model fills in on this call are already in the
    // list the user sees.
    if (aboutToOpen) aboutToOpen();
    QComboBox::showPopup();
  }
};

// The model's line breaks ("\r\n" or "\r" alone) as Qt breaks lines.
QString WithLineBreaks(const std::string& text) {
  QString lines = Q(text);
  // The pair has to go first; replacing single "\r" first would turn each "\r\n" into two line
  // breaks.
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return lines;
}

// A caption as a QLabel shows it: QLabel takes no access key without a
// buddy, so the access-key marks go and "&&" shows one "&".
QString LabelText(const std::string& caption) {
  std::string text;
  for (size_t at = 0; at < caption.size(); ++at) {
    // Skips the mark and keeps the character after it, whatever it is: "&Save && E&xit" becomes
    // "Save & Exit". A "&" at the very end has nothing to mark and stays.
    if (caption[at] == '&' && at + 1 < caption.size()) ++at;
    text += caption[at];
  }
  return WithLineBreaks(text);
}

// The grid's character units and points, in pixels.
int CharactersToPixels(double characters) { return static_cast<int>(characters * 7 + 0.5); }
// 96 pixels to the inch over 72 points to the inch: 12.75 points give 17 pixels.
int PointsToPixels(double points) { return static_cast<int>(points * 96 / 72 + 0.5); }

// A frame's caption runs along its top edge set in from its corner, as the
// original frames drew it: at the corner it would sit on the window's edge.
class FrameCaptionStyle final : public QProxyStyle {
public:
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    constexpr int kIndent = 8;
    QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    // Only the caption's rectangle moves; the other parts of the frame stay where the base style
    // puts them.
    if (control == CC_GroupBox && part == SC_GroupBoxLabel) rect.translate(kIndent, 0);
    return rect;
  }
};

}  // namespace

// The links between model and widgets. The maps own nothing: widgets and timers belong to their
// window through Qt's parent links, and the model's objects belong to the model. An entry must go
// when its form unloads, since the pointers in it are used without a further check.
struct QtDisplay::Impl {
  // First, so that it outlives every frame that draws with it.
  FrameCaptionStyle frameStyle;
  std::unordered_map<const Form*, QWidget*> windows;
  std::unordered_map<const Control*, QWidget*> widgets;
  // The reverse of widgets; the two are filled and emptied together.
  std::unordered_map<const QObject*, Control*> controlOf;
  std::unordered_map<const Timer*, QTimer*> timers;
  // The loops live on the stack of RunModal, which removes its entry as soon as the loop returns.
  std::unordered_map<const Form*, QEventLoop*> modalLoops;
  // Whether an override cursor of ours is set, for any pointer but the default, not for the
  // hourglass alone.
  bool hourglass = false;

  // The control a widget shows, while its form is loaded: signals that arrive
  // after an unload find none.
  template <class T> T* ControlOf(const QObject* widget) const {
    const auto found = controlOf.find(widget);
    return found == controlOf.end() ? nullptr : dynamic_cast<T*>(found->second);
  }

  // The way in for user input from a widget. By the time the signal arrives Qt has already changed
  // the widget, for instance ticked the box; if the control turns the input down, the Sync
  // afterwards sets the widget back to what the control holds.
  template <class T> void OnInput(const QObject* widget, const std::function<void(T&)>& input) {
    if (T* control = ControlOf<T>(widget)) {
      input(*control);
      // Looked up a second time because the input may have unloaded the form, and then the control
      // must not be touched.
      if (ControlOf<T>(widget) == control) Sync(*control);
    }
  }

  void Build(const Container& container, QWidget* parent);
  QWidget* Make(Control& control, QWidget* parent);
  // A kind of control and how its widget is made: none for a timer, whose
  // ticks reach the model all the same.
  struct ControlKind {
    bool (*is)(const Control& control);
    QWidget* (Impl::*make)(Control& control, QWidget* parent);
  };
  template <class T> static bool Is(const Control& control) { return dynamic_cast<const T*>(&control) != nullptr; }
  // For kinds whose widget needs no signals and no settings of its own.
  template <class W> QWidget* MakePlain(Control&, QWidget* parent) { return new W(parent); }
  QWidget* MakeTimer(Control& control, QWidget* parent);
  QWidget* MakeFrame(Control&, QWidget* parent);
  QWidget* MakeLabel(Control&, QWidget* parent);
  QWidget* MakeCommandButton(Control&, QWidget* parent);
  QWidget* MakeCheckBox(Control&, QWidget* parent);
  QWidget* MakeOptionButton(Control&, QWidget* parent);
  QWidget* MakeTextBox(Control&, QWidget* parent);
  QWidget* MakePictureBox(Control&, QWidget* parent);
  QWidget* MakeComboBox(Control&, QWidget* parent);
  QWidget* MakeGrid(Control&, QWidget* parent);
  QWidget* MakeListBox(Control&, QWidget* parent);
  QWidget* MakeListCombo(Control&, QWidget* parent);
  void Sync(Control& control);
  void SyncVisibility(const Container& container);
  void SyncTimer(Timer& timer);
  void SyncForm(Form& form);
  // Quits the form's modal loop, which lets RunModal return; does nothing for a form that isn't
  // modal.
  void EndModal(const Form& form) {
    if (auto loop = modalLoops.find(&form); loop != modalLoops.end()) loop->second->quit();
  }
};

// Makes widgets for a container's children and, through recursion, for theirs. Each inner
// container's widget is the parent of its children's widgets, so a control's Left and Top count
// from its container. Qt stacks later siblings above earlier ones, which matches the order of
// Children().
void QtDisplay::Impl::Build(const Container& container, QWidget* parent) {
  for (Control* child : container.Children()) {
    QWidget* widget = Make(*child, parent);
    // A timer is entered in the timers map by its maker and must stay out of the widget maps.
    if (widget == nullptr) continue;
    widgets[child] = widget;
    controlOf[widget] = child;
    if (auto* inner = dynamic_cast<const Container*>(child)) Build(*inner, widget);
  }
}

// The widget of each kind of control, the kinds tried in this order; a
// control of no kind here shows as an empty widget.
QWidget* QtDisplay::Impl::Make(Control& control, QWidget* parent) {
  // clang-format off
  static constexpr ControlKind kKinds[] = {
      {&Is<Timer>, &Impl::MakeTimer},
      {&Is<Frame>, &Impl::MakeFrame},
      {&Is<Label>, &Impl::MakeLabel},
      {&Is<CommandButton>, &Impl::MakeCommandButton},
      {&Is<CheckBox>, &Impl::MakeCheckBox},
      {&Is<OptionButton>, &Impl::MakeOptionButton},
      {&Is<TextBox>, &Impl::MakeTextBox},
      {&Is<PictureBox>, &Impl::MakePictureBox},
      {&Is<ComboBox>, &Impl::MakeComboBox},
      {&Is<ProgressBar>, &Impl::MakePlain<QProgressBar>},
      {&Is<Grid>, &Impl::MakeGrid},
      {&Is<ListBox>, &Impl::MakeListBox},
      {&Is<ListCombo>, &Impl::MakeListCombo},
      {&Is<TreeView>, &Impl::MakePlain<QTreeWidget>},
  };
  // clang-format on
  for (const ControlKind& kind : kKinds)
    if (kind.is(control)) return (this->*kind.make)(control, parent);
  return new QWidget(parent);
}

// The QTimer hangs on the container's widget, which is how FormUnloaded later finds the timers of
// a window.
QWidget* QtDisplay::Impl::MakeTimer(Control& control, QWidget* parent) {
  auto* timer = static_cast<Timer*>(&control);
  auto* qtimer = new QTimer(parent);
  timers[timer] = qtimer;
  QObject::connect(qtimer, &QTimer::timeout, qtimer, [this, timer] {
    // The pointer is only compared here until the map confirms it; after an unload the entry is
    // gone and the tick is dropped.
    if (timers.contains(timer)) timer->OwnerForm().Owner().TimerElapsed(*timer);
  });
  return nullptr;
}

QWidget* QtDisplay::Impl::MakeFrame(Control&, QWidget* parent) {
  auto* frame = new QGroupBox(parent);
  // setStyle takes no ownership, so the style must live longer than the frame.
  frame->setStyle(&frameStyle);
  return frame;
}

QWidget* QtDisplay::Impl::MakeLabel(Control&, QWidget* parent) {
  auto* label = new QLabel(parent);
  // A label's text wraps inside its box from the top, as the original labels did.
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Takes the release of the mouse button as the click. Other events go on to the label untouched.
  new EventHook(label, [this, label](QEvent& event) {
    if (event.type() != QEvent::MouseButtonRelease) return false;
    OnInput<Label>(label, [](Label& control) { control.UserClick(); });
    return true;
  });
  return label;
}

QWidget* QtDisplay::Impl::MakeCommandButton(Control&, QWidget* parent) {
  auto* button = new QPushButton(parent);
  QObject::connect(button, &QPushButton::clicked, button,
                   [this, button] { OnInput<CommandButton>(button, [](CommandButton& c) { c.UserClick(); }); });
  return button;
}

QWidget* QtDisplay::Impl::MakeCheckBox(Control&, QWidget* parent) {
  auto* box = new QCheckBox(parent);
  // The clicked signal comes from the user's action and not from setChecked, so copying the
  // model's value into the box doesn't count as a click.
  QObject::connect(box, &QCheckBox::clicked, box, [this, box] { OnInput<CheckBox>(box, [](CheckBox& c) { c.UserClick(); }); });
  return box;
}

QWidget* QtDisplay::Impl::MakeOptionButton(Control&, QWidget* parent) {
  auto* option = new QRadioButton(parent);
  option->setAutoExclusive(false);  // the model clears the others
  QObject::connect(option, &QRadioButton::clicked, option,
                   [this, option] { OnInput<OptionButton>(option, [](OptionButton& c) { c.UserClick(); }); });
  return option;
}

QWidget* QtDisplay::Impl::MakeTextBox(Control&, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  // Unlike textChanged, textEdited isn't sent for setText, so only typing reaches the model, with
  // the whole new text each time.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [this, edit](const QString& text) {
    OnInput<TextBox>(edit, [&](TextBox& c) { c.UserType(text.toStdString()); });
  });
  return edit;
}

QWidget* QtDisplay::Impl::MakePictureBox(Control&, QWidget* parent) {
  auto* picture = new QLabel(parent);
  // The picture is stretched to the size of its control.
  picture->setScaledContents(true);
  return picture;
}

QWidget* QtDisplay::Impl::MakeComboBox(Control&, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  // Sent when the user picks an entry, even the one already chosen, but not when code sets the
  // index.
  QObject::connect(combo, &QComboBox::activated, combo,
                   [this, combo](int index) { OnInput<ComboBox>(combo, [&](ComboBox& c) { c.UserChoose(index); }); });
  return combo;
}

QWidget* QtDisplay::Impl::MakeGrid(Control&, QWidget* parent) {
  auto* table = new QTableWidget(parent);
  QObject::connect(table, &QTableWidget::cellClicked, table, [this, table](int row, int col) {
    // Qt counts rows and columns from 0 and names the row first; the model counts from 1 and takes
    // the column first. Qt's row 0, column 2 is UserPick(3, 1).
    OnInput<Grid>(table, [&](Grid& grid) { grid.UserPick(col + 1, row + 1); });
  });
  // This signal is also sent when code fills a cell. Sync blocks the table's signals while it does
  // so, which keeps the model's own texts from coming back as edits.
  QObject::connect(table, &QTableWidget::cellChanged, table, [this, table](int row, int col) {
    // A cell may have no item, which reads as an empty text.
    const std::string text = table->item(row, col) != nullptr ? table->item(row, col)->text().toStdString() : "";
    OnInput<Grid>(table, [&](Grid& grid) { grid.UserEdit(col + 1, row + 1, text); });
  });
  QObject::connect(table, &QTableWidget::itemSelectionChanged, table, [this, table] {
    OnInput<Grid>(table, [&](Grid& grid) {
      // The first range replaces the model's selection and the later ones add to it. With rows 2
      // to 3 and row 6 selected, the calls are {2, 3} with false and {6, 6} with true, in the
      // order Qt lists the ranges.
      bool extend = false;
      for (const QTableWidgetSelectionRange& range : table->selectedRanges()) {
        grid.UserSelectRows({range.topRow() + 1, range.bottomRow() + 1}, extend);
        extend = true;
      }
    });
  });
  return table;
}

QWidget* QtDisplay::Impl::MakeListBox(Control&, QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  // Without branch marks and a header, the tree widget looks like a flat list, yet still has
  // columns.
  list->setRootIsDecorated(false);
  list->setHeaderHidden(true);
  QObject::connect(list, &QTreeWidget::currentItemChanged, list, [this, list](QTreeWidgetItem* item) {
    // No current item is row -1 to the model, the same value ListIndex uses for no selection.
    const int row = item == nullptr ? -1 : list->indexOfTopLevelItem(item);
    OnInput<ListBox>(list, [&](ListBox& c) { c.UserSelect(row); });
  });
  return list;
}

QWidget* QtDisplay::Impl::MakeListCombo(Control&, QWidget* parent) {
  auto* combo = new DropDownCombo(parent);
  // Editable, as the control's text is its own and need not be one of the entries in the list.
  combo->setEditable(true);
  combo->aboutToOpen = [this, combo] { OnInput<ListCombo>(combo, [](ListCombo& c) { c.UserDropDown(); }); };
  QObject::connect(combo, &QComboBox::activated, combo,
                   [this, combo](int index) { OnInput<ListCombo>(combo, [&](ListCombo& c) { c.UserChoose(index); }); });
  new EventHook(combo, [this, combo](QEvent& event) {
    if (event.type() == QEvent::FocusIn) OnInput<ListCombo>(combo, [](ListCombo& c) { c.UserFocus(); });
    if (event.type() == QEvent::FocusOut) OnInput<ListCombo>(combo, [](ListCombo& c) { c.UserLeave(); });
    // The combo still has to handle its focus events itself, so the hook only listens.
    return false;
  });
  return combo;
}

namespace {

// A check box's or an option button's caption beside its mark, broken into
// lines at its words where the box is too narrow for it, as the original
// boxes wrapped theirs; a Qt box draws its text on one line.
void ShowMarkCaption(const std::string& caption, QAbstractButton& box, QStyle::PixelMetric mark,
                     QStyle::PixelMetric spacing) {
  // What is left of the width once the mark and the gap beside it are taken off: 100 wide with a
  // mark of 13 and a gap of 6 leaves 81. The widget must have its final width by now, which Sync
  // sees to by setting the geometry first.
  const int room =
      box.width() - box.style()->pixelMetric(mark, nullptr, &box) - box.style()->pixelMetric(spacing, nullptr, &box);
  const QFontMetrics metrics(box.font());
  QString text;
  QString line;
  for (const QString& word : Q(caption).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    // Words are added to a line until the next one would pass the room, then a new line starts. A
    // word that is too wide on its own is not split: with an empty line it is taken as it is.
    if (!line.isEmpty() && metrics.horizontalAdvance(longer) > room) {
      text += line + QLatin1Char('\n');
      line = word;
    } else {
      line = longer;
    }
  }
  box.setText(text + line);
}

void ShowLabel(const Label& label, QLabel& widget) {
  widget.setText(LabelText(label.Caption()));
  QPalette palette = widget.palette();
  palette.setColor(QPalette::WindowText, ToQColor(label.ForeColor()));
  widget.setPalette(palette);
  // Starts from the container's font rather than the label's present one, so a label that sets no
  // size of its own takes the container's.
  QFont font = widget.parentWidget()->font();
  font.setBold(label.FontBold());
  if (label.FontSize() > 0) font.setPointSizeF(label.FontSize());
  widget.setFont(font);
}

// The columns: their headings (no heading row when the grid has none), their
// widths, and a width of 0 hiding the column. Rows go unnumbered.
void ShowGridColumns(const Grid& grid, QTableWidget& table) {
  // Needs the table's column count to be set already; ShowGrid does that before it calls.
  table.verticalHeader()->setVisible(false);
  table.horizontalHeader()->setVisible(grid.HasColHeadings());
  QStringList headings;
  for (int col = 1; col <= grid.MaxCols(); ++col) {
    headings << Q(grid.ColHeading(col));
    table.setColumnHidden(col - 1, grid.ColWidth(col) == 0);
    table.setColumnWidth(col - 1, CharactersToPixels(grid.ColWidth(col)));
  }
  table.setHorizontalHeaderLabels(headings);
}

// A row is as high as the model makes it, and never lower than its tallest
// cell's lines need.
int RowPixels(const Grid& grid, int row, const QTableWidget& table) {
  qsizetype lines = 1;
  // The cell with the most line breaks decides: two breaks make three lines.
  for (int col = 1; col <= grid.MaxCols(); ++col)
    lines = std::max(lines, WithLineBreaks(grid.Cell(row, col).text).count(QLatin1Char('\n')) + 1);
  // A row of single lines asks for nothing, leaving the model's height as it is. Three lines at a
  // spacing of 15 need 3 * 15 + 4 = 49 pixels.
  const int needed = lines == 1 ? 0 : static_cast<int>(lines) * table.fontMetrics().lineSpacing() + 4;
  return std::max(PointsToPixels(grid.RowHeight(row)), needed);
}

// Refills the whole table from the model. The row and column counts come first because headings,
// widths and items can only be set for places that exist.
void ShowGrid(const Grid& grid, QTableWidget& table) {
  table.setRowCount(grid.MaxRows());
  table.setColumnCount(grid.MaxCols());
  ShowGridColumns(grid, table);
  table.setEditTriggers(grid.OperationMode() == GridMode::ReadOnly ? QAbstractItemView::NoEditTriggers
                                                                    : QAbstractItemView::DoubleClicked);
  table.setSelectionMode(grid.OperationMode() == GridMode::ExtendedSelect ? QAbstractItemView::ExtendedSelection
                                                                         : QAbstractItemView::SingleSelection);
  table.setSelectionBehavior(grid.OperationMode() == GridMode::ExtendedSelect ? QAbstractItemView::SelectRows
                                                                             : QAbstractItemView::SelectItems);
  for (int row = 1; row <= grid.MaxRows(); ++row) {
    table.setRowHeight(row - 1, RowPixels(grid, row, table));
    for (int col = 1; col <= grid.MaxCols(); ++col) {
      const GridCell cell = grid.Cell(row, col);
      // The table takes ownership of the item in setItem and deletes the one that was there.
      auto* item = new QTableWidgetItem(WithLineBreaks(cell.text));
      item->setBackground(ToQColor(cell.backColor));
      // A static cell stays closed to editing even in a grid whose mode lets the user edit.
      if (cell.type == CellType::StaticText) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      table.setItem(row - 1, col - 1, item);
    }
  }
}

void ShowList(const ListBox& list, QTreeWidget& tree) {
  int columns = 1;
  // Rows may differ in length; the longest one sets the number of columns, and an empty list still
  // has one.
  for (int row = 0; row < list.ListCount(); ++row) columns = std::max(columns, static_cast<int>(list.Row(row).size()));
  tree.clear();
  tree.setColumnCount(columns);
  for (int col = 0; col < columns; ++col) {
    // A width of 0 hides the column, as in the grid.
    tree.setColumnHidden(col, list.ColumnWidth(col) == 0);
    tree.setColumnWidth(col, list.ColumnWidth(col));
  }
  for (int row = 0; row < list.ListCount(); ++row) {
    QStringList texts;
    for (const std::string& text : list.Row(row)) texts << Q(text);
    tree.addTopLevelItem(new QTreeWidgetItem(texts));
  }
  // Only possible once the rows are in, since the index is looked up among the items just added.
  if (list.ListIndex() >= 0) tree.setCurrentItem(tree.topLevelItem(list.ListIndex()));
}

// Rebuilds the tree from the model's nodes. Their order is that of adding, and TreeView::Add
// refuses a parent that isn't there yet, so a parent's item is in the map before a child asks for
// it.
void ShowTree(const TreeView& model, QTreeWidget& tree) {
  tree.clear();
  tree.setHeaderHidden(true);
  std::unordered_map<std::string, QTreeWidgetItem*> items;
  for (const auto& node : model.Nodes()) {
    QTreeWidgetItem* item = node->ParentKey().empty() ? new QTreeWidgetItem(&tree)
                                                      : new QTreeWidgetItem(items.at(node->ParentKey()));
    item->setText(0, Q(node->Text()));
    QFont font = item->font(0);
    font.setBold(node->Bold());
    item->setFont(0, font);
    item->setBackground(0, ToQColor(node->BackColor()));
    items[node->Key()] = item;
  }
  // A second pass, when each item has all its children.
  for (const auto& node : model.Nodes()) items.at(node->Key())->setExpanded(node->Expanded());
}

// Copies what is special to each kind of control into its widget. The static casts rely on the
// widget types that Make gives out, so a kind that gets another widget there must change here too.
void ShowContent(Control& control, QWidget& widget) {
  if (auto* frame = dynamic_cast<Frame*>(&control)) {
    static_cast<QGroupBox&>(widget).setTitle(Q(frame->Caption()));
  } else if (auto* label = dynamic_cast<Label*>(&control)) {
    ShowLabel(*label, static_cast<QLabel&>(widget));
  } else if (auto* button = dynamic_cast<CommandButton*>(&control)) {
    auto& push = static_cast<QPushButton&>(widget);
    push.setText(Q(button->Caption()));
    push.setDefault(button->Default());
  } else if (auto* box = dynamic_cast<CheckBox*>(&control)) {
    ShowMarkCaption(box->Caption(), static_cast<QCheckBox&>(widget), QStyle::PM_IndicatorWidth,
                    QStyle::PM_CheckBoxLabelSpacing);
    static_cast<QCheckBox&>(widget).setChecked(box->Value() == vbChecked);
  } else if (auto* option = dynamic_cast<OptionButton*>(&control)) {
    ShowMarkCaption(option->Caption(), static_cast<QRadioButton&>(widget), QStyle::PM_ExclusiveIndicatorWidth,
                    QStyle::PM_RadioButtonLabelSpacing);
    static_cast<QRadioButton&>(widget).setChecked(option->Value());
  } else if (auto* text = dynamic_cast<TextBox*>(&control)) {
    auto& edit = static_cast<QLineEdit&>(widget);
    // Setting the text moves the cursor and drops the undo history, so an unchanged text is left
    // alone, above all right after the user typed it.
    if (edit.text().toStdString() != text->Text()) edit.setText(Q(text->Text()));
    edit.setSelection(text->SelStart(), text->SelLength());
  } else if (auto* picture = dynamic_cast<PictureBox*>(&control)) {
    static_cast<QLabel&>(widget).setPixmap(QPixmap(Q(picture->Picture().string())));
  } else if (auto* combo = dynamic_cast<ComboBox*>(&control)) {
    auto& box = static_cast<QComboBox&>(widget);
    box.clear();
    for (int index = 0; index < combo->ListCount(); ++index) box.addItem(Q(combo->List(index)));
    box.setCurrentIndex(combo->ListIndex());
  } else if (auto* bar = dynamic_cast<ProgressBar*>(&control)) {
    auto& progress = static_cast<QProgressBar&>(widget);
    // The range goes first, as the bar ignores a value outside the range it has at that moment.
    progress.setRange(bar->Min(), bar->Max());
    progress.setValue(bar->Value());
    progress.setTextVisible(!bar->Caption().empty());
    // Qt takes this as a format, in which %p, %v and %m stand for the percentage, the value and
    // the maximum.
    progress.setFormat(Q(bar->Caption()));
    QPalette palette = progress.palette();
    palette.setColor(QPalette::Highlight, ToQColor(bar->BarColor()));
    palette.setColor(QPalette::Base, ToQColor(bar->BackColor()));
    progress.setPalette(palette);
  } else if (auto* grid = dynamic_cast<Grid*>(&control)) {
    ShowGrid(*grid, static_cast<QTableWidget&>(widget));
  } else if (auto* list = dynamic_cast<ListBox*>(&control)) {
    ShowList(*list, static_cast<QTreeWidget&>(widget));
  } else if (auto* listCombo = dynamic_cast<ListCombo*>(&control)) {
    auto& box = static_cast<QComboBox&>(widget);
    box.clear();
    for (int index = 0; index < listCombo->ListCount(); ++index) box.addItem(Q(listCombo->List(index)));
    // Comes after the entries, because adding the first entry to an empty combo makes it current
    // and puts its text in the edit field.
    box.setEditText(Q(listCombo->Text()));
    QPalette palette = box.palette();
    palette.setColor(QPalette::Base, ToQColor(listCombo->BackColor()));
    palette.setColor(QPalette::Text, ToQColor(listCombo->ForeColor()));
    box.setPalette(palette);
  } else if (auto* tree = dynamic_cast<TreeView*>(&control)) {
    ShowTree(*tree, static_cast<QTreeWidget&>(widget));
  }
}

// Whether a control lies whole under a shown frame of its container, where
// the original windows hid it: a frame has a face of its own, drawn over the
// labels, which are drawn on their container's face, and over the controls
// before it in the drawing order. A Qt frame draws no face, so what lay under
// it would show through.
bool Covered(const Control& control) {
  const std::vector<Control*>& siblings = control.Parent().Children();
  const bool drawnOnTheFace = dynamic_cast<const Label*>(&control) != nullptr;
  // Siblings share one container, so their places can be compared without any conversion.
  const QRect place(control.Left(), control.Top(), control.Width(), control.Height());
  bool above = false;  // past the control in the drawing order
  for (const Control* sibling : siblings) {
    if (sibling == &control) {
      above = true;
      continue;
    }
    // A label gives way to a frame on either side of it in the order, another control only to a
    // frame that comes later. The frame must hold the whole control: one at 10, 10 sized 200 by
    // 100 covers a label at 20, 20 sized 80 by 15, while a label that sticks out stays visible.
    if ((above || drawnOnTheFace) && sibling->Visible() && dynamic_cast<const Frame*>(sibling) != nullptr &&
        QRect(sibling->Left(), sibling->Top(), sibling->Width(), sibling->Height()).contains(place))
      return true;
  }
  return false;
}

Qt::CursorShape CursorOf(Pointer pointer) {
  switch (pointer) {
    case Pointer::Hourglass: return Qt::WaitCursor;
    case Pointer::Hand: return Qt::PointingHandCursor;
    case Pointer::Default: break;
  }
  return Qt::ArrowCursor;
}

}  // namespace

// Copies one control's state into its widget. Timers are handled first because they have no entry
// in widgets; a control whose form isn't loaded has none either and is passed over.
void QtDisplay::Impl::Sync(Control& control) {
  if (auto* timer = dynamic_cast<Timer*>(&control)) return SyncTimer(*timer);
  const auto found = widgets.find(&control);
  if (found == widgets.end()) return;
  QWidget& widget = *found->second;
  // Silences the widget until this method returns, or filling it would look like input and call
  // back into the model.
  const QSignalBlocker quiet(widget);
  // Must come before ShowContent, which breaks captions to the widget's width.
  widget.setGeometry(control.Left(), control.Top(), control.Width(), control.Height());
  widget.setEnabled(control.Enabled());
  widget.setCursor(CursorOf(control.MousePointer()));
  // The last child is drawn last, so its widget belongs on top of its siblings.
  if (control.Parent().Children().back() == &control) widget.raise();
  ShowContent(control, widget);
  SyncVisibility(control.Parent());
}

// Each control of the container shows as the model shows it, unless a frame
// covers it: a change of one control may uncover or cover its siblings.
void QtDisplay::Impl::SyncVisibility(const Container& container) {
  for (const Control* child : container.Children())
    if (const auto found = widgets.find(child); found != widgets.end())
      found->second->setVisible(child->Visible() && !Covered(*child));
}

void QtDisplay::Impl::SyncTimer(Timer& timer) {
  const auto found = timers.find(&timer);
  if (found == timers.end()) return;
  if (timer.Running())
    found->second->start(timer.Interval());
  else
    found->second->stop();
}

// Copies the form's style, caption, size and visibility to its window. Size comes before position,
// as centring needs the final size, and showing comes last.
void QtDisplay::Impl::SyncForm(Form& form) {
  const auto found = windows.find(&form);
  if (found == windows.end()) return;
  QWidget& window = *found->second;
  const WindowStyle& style = form.Style();
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style.controlBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style.minMaxButtons) flags |= Qt::WindowMinMaxButtonsHint;
  // Changing the flags hides a window, so they are set only when they differ; setVisible further
  // down brings it back.
  if (window.windowFlags() != flags) window.setWindowFlags(flags);
  window.setWindowTitle(Q(form.Caption()));
  if (style.fixedBorder)
    window.setFixedSize(form.Width(), form.Height());
  else
    window.resize(form.Width(), form.Height());
  window.setEnabled(form.Enabled());
  // Centres the window just when it is about to appear, so one the user has moved isn't pulled
  // back by later changes. On a free area of 1920 by 1040 from the origin, a window of 400 by 300
  // goes to 959 - 199 = 760 and 519 - 149 = 370.
  if (form.Visible() && !window.isVisible() && style.centred && QGuiApplication::primaryScreen() != nullptr)
    window.move(QGuiApplication::primaryScreen()->availableGeometry().center() - window.rect().center());
  window.setVisible(form.Visible());
  // Hiding a modal form ends its loop, just as unloading it does.
  if (!form.Visible()) EndModal(form);
}

QtDisplay::QtDisplay() : impl_(std::make_unique<Impl>()) {}

QtDisplay::~QtDisplay() {
  // The windows have no parent to delete them. This runs while impl_ still exists, so hooks and
  // signals that fire during the deletion can look things up.
  for (const auto& [form, window] : impl_->windows) delete window;
}

QWidget* QtDisplay::Window(const Form& form) const {
  const auto found = impl_->windows.find(&form);
  return found == impl_->windows.end() ? nullptr : found->second;
}

QWidget* QtDisplay::Widget(const Control& control) const {
  const auto found = impl_->widgets.find(&control);
  return found == impl_->widgets.end() ? nullptr : found->second;
}

// The widget's top left corner counted from the window, the offsets of its containers added in: a
// control at 5, 8 in a frame at 10, 20 is at 15, 28. There is no place for a widget that isn't
// visible on the screen.
std::optional<QtDisplay::Place> QtDisplay::ShownAt(const Control& control) const {
  const QWidget* widget = Widget(control);
  if (widget == nullptr || !widget->isVisible()) return std::nullopt;
  const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
  return Place{at.x(), at.y()};
}

// Visible only means that the window was told to show; exposed means the window system has given
// it an area to draw on, which takes some event processing after the show.
bool QtDisplay::OnScreen(const Form& form) const {
  const QWidget* window = Window(form);
  return window != nullptr && window->isVisible() && window->windowHandle() != nullptr &&
         window->windowHandle()->isExposed();
}

bool QtDisplay::SaveScreenshot(const Form& form, const std::filesystem::path& file) const {
  QWidget* window = Window(form);
  // Renders the widgets into a picture rather than copying the screen, so it works for a hidden or
  // covered window. False means no window or a file that couldn't be written.
  return window != nullptr && window->grab().save(Q(file.string()), "PNG");
}

namespace {

std::string Describe(const Control& control) {
  return control.Index() < 0 ? control.Name() : control.Name() + "(" + std::to_string(control.Index()) + ")";
}

// A label's text fits when it needs no more height than the label has at its
// width, and no word of it is wider than the label.
bool TextFits(const QLabel& label) {
  const QFontMetrics metrics(label.font());
  const QRect room = label.contentsRect();
  const QString text = label.text();
  // Wrapping happens between words only, so a single word that is too wide would be cut.
  for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
    if (metrics.horizontalAdvance(word) > room.width()) return false;
  // The height of 100000 is only there to put no limit on the wrapped text; the width is what
  // shapes it.
  const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
  return needed.height() <= room.height();
}

// A button's text leaves room at both ends, as a person reads it: text that
// reaches the button's edges looks cut.
bool TextFits(const QPushButton& button) {
  constexpr int kRoomAtEachEnd = 8;
  QString text = button.text();
  // The access-key mark is not drawn as a character and must not count in the width.
  text.remove(QLatin1Char('&'));
  // A button 80 wide has 80 - 2 * 8 = 64 pixels for its text.
  return QFontMetrics(button.font()).horizontalAdvance(text) + 2 * kRoomAtEachEnd <= button.width();
}

// A check box's or an option button's text fits beside its mark.
bool TextFits(const QAbstractButton& box) {
  // The size hint takes in the mark, the gap and the lines that ShowMarkCaption broke the caption
  // into.
  return box.sizeHint().width() <= box.width() && box.sizeHint().height() <= box.height();
}

// A grid shows every cell whole: no column wider than the grid leaves room
// for, no cell's text wider than its column or taller than its row.
void CheckGrid(const QTableWidget& table, const std::string& name, std::vector<std::string>& faults) {
  // The header's length is the sum of the widths of the columns that aren't hidden.
  if (table.horizontalHeader()->length() > table.viewport()->width()) faults.push_back(name + " scrolls sideways");
  const QFontMetrics metrics(table.font());
  for (int row = 0; row < table.rowCount(); ++row)
    for (int col = 0; col < table.columnCount(); ++col) {
      const QTableWidgetItem* item = table.item(row, col);
      if (item == nullptr || table.isColumnHidden(col)) continue;
      const QRect needed = metrics.boundingRect(QRect(), 0, item->text());
      // Six pixels of the column are kept free: in a column of 64 a text of 58 fits and one of 59
      // is reported.
      if (needed.width() + 6 > table.columnWidth(col) || needed.height() > table.rowHeight(row))
        faults.push_back(name + " cuts \"" + item->text().toStdString() + "\"");
    }
}

// A picture that fills its whole container is drawn behind the others.
bool IsBackdrop(const QWidget& widget) {
  const auto* picture = dynamic_cast<const QLabel*>(&widget);
  // Tells a picture from a label by its lack of text, since both are shown by a QLabel.
  return picture != nullptr && picture->text().isEmpty() && widget.geometry().contains(widget.parentWidget()->rect());
}

}  // namespace

// Collects, as readable lines, what a person would find wrong with the form's layout. The first
// pass asks whether texts fit, the second whether controls keep inside their container and clear
// of its caption, the third whether siblings overlap. An empty result means none of these was
// found.
std::vector<std::string> QtDisplay::LayoutFaults(const Form& form) const {
  std::vector<std::string> faults;
  std::vector<std::pair<const Control*, QWidget*>> shown;
  for (const auto& [control, widget] : impl_->widgets)
    if (&control->OwnerForm() == &form && widget->isVisibleTo(widget->window())) shown.emplace_back(control, widget);
  // The map has no fixed order; sorting by name gives the same list on each run.
  std::ranges::sort(shown, [](const auto& a, const auto& b) { return Describe(*a.first) < Describe(*b.first); });
  for (const auto& [control, widget] : shown) {
    const auto* label = dynamic_cast<const QLabel*>(widget);
    if (label != nullptr && !label->text().isEmpty() && !TextFits(*label))
      faults.push_back(Describe(*control) + " cuts \"" + label->text().toStdString() + "\"");
    if (const auto* button = dynamic_cast<const QPushButton*>(widget); button != nullptr && !TextFits(*button))
      faults.push_back(Describe(*control) + " fills its edges with \"" + button->text().toStdString() + "\"");
    const auto* box = dynamic_cast<const QAbstractButton*>(widget);
    // Push buttons are abstract buttons too and were measured above by their own rule, so they are
    // left out here.
    if (box != nullptr && !dynamic_cast<const QPushButton*>(widget) && !TextFits(*box))
      faults.push_back(Describe(*control) + " cuts \"" +
                       box->text().replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString() + "\"");
    if (const auto* table = dynamic_cast<const QTableWidget*>(widget)) CheckGrid(*table, Describe(*control), faults);
  }
  for (const auto& [control, widget] : shown) {
    // A widget's geometry counts from its parent's corner, as the parent's rect does.
    if (!widget->parentWidget()->rect().contains(widget->geometry()))
      faults.push_back(Describe(*control) + " reaches outside its container");
    const auto* frame = dynamic_cast<const QGroupBox*>(widget->parentWidget());
    // The strip as high as the frame's font belongs to its caption: with a font height of 16, a
    // control at y 15 is reported and one at 16 is not.
    if (frame != nullptr && !frame->title().isEmpty() && widget->y() < QFontMetrics(frame->font()).height())
      faults.push_back(Describe(*control) + " lies under the caption \"" + frame->title().toStdString() + "\"");
  }
  // Starting the second loop after the first one's position takes each pair once. Only children of
  // the same parent are compared, as their places count from the same corner.
  for (auto first = shown.begin(); first != shown.end(); ++first)
    for (auto second = std::next(first); second != shown.end(); ++second)
      if (first->second->parentWidget() == second->second->parentWidget() && !IsBackdrop(*first->second) &&
          !IsBackdrop(*second->second) && first->second->geometry().intersects(second->second->geometry()))
        faults.push_back(Describe(*first->first) + " overlaps " + Describe(*second->first));
  return faults;
}

// Names the visible picture boxes that have no picture, for instance because the file couldn't be
// loaded. Goes down into inner containers, but not into hidden ones.
std::vector<std::string> QtDisplay::EmptyPictures(const Container& container) const {
  std::vector<std::string> empty;
  for (const Control* control : container.Children()) {
    const QWidget* widget = Widget(*control);
    if (widget == nullptr || !widget->isVisibleTo(widget->window())) continue;
    // The cast holds because MakePictureBox makes a QLabel.
    if (dynamic_cast<const PictureBox*>(control) != nullptr && static_cast<const QLabel*>(widget)->pixmap().isNull())
      empty.push_back(Describe(*control));
    if (const auto* inner = dynamic_cast<const Container*>(control))
      std::ranges::copy(EmptyPictures(*inner), std::back_inserter(empty));
  }
  return empty;
}

void QtDisplay::FormLoaded(Form& form) {
  auto* window = new QWidget();
  impl_->windows[&form] = window;
  // The close box asks the form, which may refuse (work in progress,
  // QueryUnload); the window goes only when the form unloads.
  new EventHook(window, [this, &form](QEvent& event) {
    // Once the form is unloaded its entry is gone, and the event passes on without touching the
    // form.
    if (event.type() != QEvent::Close || !impl_->windows.contains(&form)) return false;
    // An ignored close leaves the window open. RequestClose may unload the form, so nothing after
    // it uses the form.
    event.ignore();
    form.RequestClose();
    return true;
  });
  // All widgets are made before the first is filled, as Sync also sets the visibility of a
  // control's siblings.
  impl_->Build(form, window);
  impl_->SyncForm(form);
  for (const auto& [control, widget] : impl_->widgets) {
    if (&control->OwnerForm() == &form) impl_->Sync(*const_cast<Control*>(control));
  }
  // Timers have their own map, so the loop over widgets didn't reach them; this starts those that
  // are already running.
  for (const auto& [timer, qtimer] : impl_->timers) {
    if (&timer->OwnerForm() == &form) impl_->SyncTimer(*const_cast<Timer*>(timer));
  }
}

// Takes the form out of the maps first and only then hides the window, so signals set off by
// hiding it, such as a loss of focus, find no control. A form without a window is left alone,
// which makes a second call harmless.
void QtDisplay::FormUnloaded(Form& form) {
  const auto found = impl_->windows.find(&form);
  if (found == impl_->windows.end()) return;
  QWidget* window = found->second;
  impl_->windows.erase(found);
  std::erase_if(impl_->widgets, [&](const auto& entry) {
    // Goes by the window a widget sits in, with no need to ask the control for its form.
    if (entry.second->window() != window) return false;
    impl_->controlOf.erase(entry.second);
    return true;
  });
  std::erase_if(impl_->timers, [&](const auto& entry) {
    auto* holder = static_cast<QWidget*>(entry.second->parent());
    if (holder != window && !window->isAncestorOf(holder)) return false;
    // The QTimer lives until its window is deleted, so it is stopped here to keep it from firing
    // until then.
    entry.second->stop();
    return true;
  });
  window->hide();
  // Deleted later, because the unload may have been started by a signal from one of this window's
  // own widgets, which is still on the stack.
  window->deleteLater();
  impl_->EndModal(form);
}

void QtDisplay::FormChanged(Form& form) { impl_->SyncForm(form); }

void QtDisplay::ControlChanged(Control& control) { impl_->Sync(control); }

void QtDisplay::Focus(Control& control) {
  if (QWidget* widget = Widget(control)) widget->setFocus();
}

void QtDisplay::BringToFront(Form& form) {
  if (QWidget* window = Window(form)) {
    // Raising changes the stacking; activating asks for the keyboard focus as well.
    window->raise();
    window->activateWindow();
  }
}

void QtDisplay::Repaint(Form& form) {
  // Paints at once, without waiting for the event loop, so progress shows while the thread is
  // busy.
  if (QWidget* window = Window(form)) window->repaint();
}

// Blocks until the form is hidden or unloaded, while events go on being handled in a loop of its
// own. A form that isn't visible returns at once, as no later hiding would be there to end the
// loop.
void QtDisplay::RunModal(Form& form) {
  QWidget* window = Window(form);
  if (window == nullptr || !form.Visible()) return;
  window->setWindowModality(Qt::ApplicationModal);
  window->hide();  // a change of modality takes effect when the window is shown again
  window->show();
  QEventLoop loop;
  impl_->modalLoops[&form] = &loop;
  loop.exec(QEventLoop::DialogExec);
  impl_->modalLoops.erase(&form);
  // Asks for the window again, because the form may have been unloaded inside the loop; a form
  // that was only hidden gets its ordinary modality back.
  if (QWidget* still = Window(form)) still->setWindowModality(Qt::NonModal);
}

int32_t QtDisplay::ShowMessageBox(const MessageBox& box) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (box.Icon()) {
    case vbCritical: icon = QMessageBox::Critical; break;
    case vbQuestion: icon = QMessageBox::Question; break;
    case vbExclamation: icon = QMessageBox::Warning; break;
    case vbInformation: icon = QMessageBox::Information; break;
    default: break;
  }
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  if (box.Buttons() == vbOKCancel) buttons = QMessageBox::Ok | QMessageBox::Cancel;
  if (box.Buttons() == vbYesNo) buttons = QMessageBox::Yes | QMessageBox::No;
  QMessageBox dialog(icon, Q(box.title), Q(box.text), buttons);
  // The box runs its own loop until the user answers; the result is the button pressed, turned
  // back into the model's constant.
  switch (dialog.exec()) {
    case QMessageBox::Cancel: return vbCancel;
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    default: return vbOK;
  }
}

// Handles the events that are waiting and returns, without waiting for new ones.
void QtDisplay::DoEvents() { QCoreApplication::processEvents(); }

// A timer of 0 fires on the next round of the event loop, so the input runs inside whichever loop
// is then active, a modal form's included.
void QtDisplay::WhenTheLoopRuns(std::function<void()> input) { QTimer::singleShot(0, std::move(input)); }

// QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
// members declared before it and are destroyed after it. The name takes 8 letters and the closing
// zero, 9 in all.
struct QtApplication::Impl {
  int argc = 1;
  char name[9] = "pellamor";
  char* argv[2] = {name, nullptr};
  QApplication application{argc, argv};
};

QtApplication::QtApplication(Screen screen) {
  // Has to happen before the QApplication is made, which picks its platform as it starts. The
  // final 0 keeps a value that is already in the environment.
  if (screen == Screen::Offscreen) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  impl_ = std::make_unique<Impl>();
}

QtApplication::~QtApplication() = default;

void QtDisplay::ScreenPointerChanged(Pointer pointer) {
  // Qt stacks override cursors, so the previous one is taken off before another is set; otherwise
  // going back to the default pointer would uncover an older one.
  if (impl_->hourglass) QApplication::restoreOverrideCursor();
  impl_->hourglass = pointer != Pointer::Default;
  if (impl_->hourglass) QApplication::setOverrideCursor(CursorOf(pointer));
}

}  // namespace pellamor::forms
