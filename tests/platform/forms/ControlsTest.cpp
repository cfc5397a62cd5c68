/*
 * Drives the controls without a real window and reads their state back. The fixture puts one of
 * each on a form shown on a scripted desktop; tests then change them as the program would, through
 * setters, or as a user would, through the User calls. Values out of range and unknown keys or
 * indexes must raise numbered errors instead of being ignored.
 */
#include "platform/forms/Controls.h"

#include "platform/forms/ControlArray.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Lists.h"
#include "platform/forms/TreeView.h"
#include "tests/platform/forms/FormsTestSupport.h"

namespace pellamor::forms {
namespace {

using pellamor::test_support::RaisesError;
using test_support::ScriptedDesktop;
using ::testing::ElementsAre;

// The form reference has to stay the first member, because the initializers of the controls below
// use it.
struct AllControls {
  Form& form;
  Grid vaSpread1{form, "vaSpread1"};
  ListBox lstFolders{form, "lstFolders"};
  TreeView TreeView1{form, "TreeView1"};
  ComboBox cboDebugLevel{form, "cboDebugLevel"};
  // Index 2 is left out on purpose: the array may have gaps, and a later test asks for the missing
  // element.
  ControlArray<OptionButton> optApply{form, "optApply", {0, 1, 3}};
  ProgressBar barProgress{form, "barProgress"};
};

// ScriptedDesktop is a base and not a member, so display and desktop exist before the form that
// needs them and outlive it.
class ControlsTest : public ::testing::Test, protected ScriptedDesktop {
protected:
  struct ControlsForm : FormWith<AllControls> {
    explicit ControlsForm(Desktop& desktop) : FormWith(desktop, "frmControls") {}
  };
  ControlsTest() { form.Show(); }
  ControlsForm form{desktop};
  // Asking for the controls already loads the form, before the constructor body shows it. Do not
  // use this reference after an unload, since a reload builds the controls anew.
  AllControls& ui = form.UI();
};

TEST_F(ControlsTest, GridCellsAreReadAndSetThroughTheCurrentCell) {
  Grid& grid = ui.vaSpread1;
  grid.SetMaxRows(3);
  grid.SetMaxCols(2);
  grid.SetRow(2);
  grid.SetCol(2);
  grid.SetText("Acme Supply");
  grid.SetCellType(CellType::StaticText, true);
  grid.SetBackColor(Rgb(255, 255, 192));
  // Only the row moves; the current column is still 2, so the text lands in cell (3, 2).
  grid.SetRow(3);
  grid.SetText("dropped when the grid shrinks");
  grid.SetColWidth(2, 14.625);
  grid.SetRowHeight(2, 2 * 10.5);

  grid.SetRow(2);
  EXPECT_EQ(grid.Text(), "Acme Supply");
  EXPECT_EQ(grid.Cell(2, 2).type, CellType::StaticText);
  EXPECT_EQ(grid.Cell(2, 2).backColor, Rgb(255, 255, 192));
  EXPECT_EQ(grid.ColWidth(2), 14.625);
  EXPECT_EQ(grid.RowHeight(2), 21.0);
  grid.SetMaxRows(2);
  // Reading a cell outside the grid gives an empty one and raises nothing.
  EXPECT_EQ(grid.Cell(3, 2).text, "");
}

TEST_F(ControlsTest, GridReportsThePickedCellAndTheSelectedBlocks) {
  Grid& grid = ui.vaSpread1;
  grid.SetMaxRows(10);
  grid.SetMaxCols(3);
  std::vector<std::pair<int32_t, int32_t>> picked;
  // The event passes the column before the row, as UserPick does.
  grid.CellClick = [&](int32_t col, int32_t row) { picked.emplace_back(col, row); };
  EXPECT_TRUE(grid.UserPick(3, 7));
  EXPECT_EQ(grid.ActiveRow(), 7);
  EXPECT_THAT(picked, ElementsAre(std::pair{3, 7}));

  grid.SetOperationMode(GridMode::ReadOnly);
  // A read-only grid drops the edit silently.
  grid.UserEdit(1, 1, "typed");
  EXPECT_EQ(grid.Cell(1, 1).text, "");

  grid.SetOperationMode(GridMode::ExtendedSelect);
  grid.UserSelectRows({2, 4}, false);
  // With true the block joins the selection; with false, as in the next call, it replaces all that
  // was selected.
  grid.UserSelectRows({8, 8}, true);
  EXPECT_THAT(grid.SelectedBlocks(), ElementsAre(RowBlock{2, 4}, RowBlock{8, 8}));
  grid.UserSelectRows({5, 5}, false);
  EXPECT_THAT(grid.SelectedBlocks(), ElementsAre(RowBlock{5, 5}));
}

TEST_F(ControlsTest, ListRowsAreTabSeparatedColumns) {
  ListBox& list = ui.lstFolders;
  list.AddItem("Contacts\t00000000ABCD");
  list.AddItem("Fenwold - Customers\t00000000EF01");
  // A column of width 0 keeps its text, so a row can carry an id that takes no room in the list.
  list.SetColumnWidth(1, 0);
  EXPECT_EQ(list.ColText(0), "") << "nothing selected";
  list.SetListIndex(1);
  EXPECT_EQ(list.ColText(0), "Fenwold - Customers");
  EXPECT_EQ(list.ColText(1), "00000000EF01");
  EXPECT_EQ(list.ColumnWidth(1), 0);
  // Two rows have the indexes 0 and 1, so 2 is the first one refused.
  EXPECT_THAT([&] { list.SetListIndex(2); }, RaisesError(380));
}

TEST_F(ControlsTest, TreeNodesHangUnderTheirParentsByKey) {
  TreeView& tree = ui.TreeView1;
  tree.Add("", "root", "Changes");
  tree.Add("root", "cust", "Customers").SetBold(true);
  tree.Node("cust").SetExpanded(true);
  EXPECT_EQ(tree.Node("cust").ParentKey(), "root");
  EXPECT_TRUE(tree.Node("cust").Bold());
  EXPECT_TRUE(tree.Node("cust").Expanded());
  // A key must be unique in the tree, and a parent must be there before its children.
  EXPECT_THAT([&] { tree.Add("root", "cust", "again"); }, RaisesError(kTreeKeyNotUnique));
  EXPECT_THAT([&] { tree.Add("missing", "leaf", "Leaf"); }, RaisesError(kTreeKeyNotFound));
  tree.Clear();
  EXPECT_THAT([&] { tree.Node("root"); }, RaisesError(kTreeKeyNotFound));
}

TEST_F(ControlsTest, ComboOptionsAndBarsCheckTheirValues) {
  ui.cboDebugLevel.AddItem("0 - Errors");
  ui.cboDebugLevel.AddItem("1 - Details");
  // Adding items selects none of them, so the text stays empty until an index is set.
  EXPECT_EQ(ui.cboDebugLevel.Text(), "");
  ui.cboDebugLevel.SetListIndex(1);
  EXPECT_EQ(ui.cboDebugLevel.Text(), "1 - Details");
  EXPECT_THAT([&] { ui.cboDebugLevel.SetListIndex(2); }, RaisesError(380));

  ui.optApply[3].SetValue(true);
  // The elements of one option array form a group: choosing 0 clears 3.
  ui.optApply[0].UserClick();
  EXPECT_TRUE(ui.optApply[0].Value());
  EXPECT_FALSE(ui.optApply[3].Value());
  EXPECT_THAT([&] { ui.optApply[2]; }, RaisesError(kNoSuchArrayElement, "optApply", "Control array element '2' doesn't exist"));

  ui.barProgress.SetMax(40);
  ui.barProgress.SetValue(40);
  // The maximum itself is a valid value; only 41, one above it, is refused.
  EXPECT_THAT([&] { ui.barProgress.SetValue(41); }, RaisesError(380));
}

TEST_F(ControlsTest, AnArrayMadeByCountHoldsTheIndexesFromZero) {
  // The plain 3 is a count, giving indexes 0 to 2, whereas a braced list names the indexes
  // themselves.
  const ControlArray<Label> lblCounted{form, "lblCounted", 3};
  EXPECT_EQ(lblCounted.Count(), 3);
  EXPECT_EQ(lblCounted.LBound(), 0);
  EXPECT_EQ(lblCounted.UBound(), 2);
  EXPECT_EQ(lblCounted[2].Index(), 2);
  EXPECT_THAT([&] { lblCounted[3]; }, RaisesError(kNoSuchArrayElement, "lblCounted", "Control array element '3' doesn't exist"));
}

TEST_F(ControlsTest, TheScreenPointerAndFocusReachTheDisplay) {
  desktop.SetMousePointer(Pointer::Hourglass);
  EXPECT_EQ(display.ScreenPointer(), Pointer::Hourglass);
  ui.lstFolders.SetFocus();
  EXPECT_EQ(display.Focused(), &ui.lstFolders);
  form.Unload();
  // Unloading must clear the focus, or the display would go on pointing at a control of an
  // unloaded form.
  EXPECT_EQ(display.Focused(), nullptr);
}

}  // namespace
}  // namespace pellamor::forms
