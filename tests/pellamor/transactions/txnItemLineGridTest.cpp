// The editing grid over an item line: which columns a grid may edit, the
// texts it shows, and an edited text applied through the line's setters.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::New;
using automation::Ref;
using test_support::Money;
using test_support::RaisesLibraryError;

// Drives the three calls an editing grid makes on an item line: whether a column may be edited,
// which text it shows, and what happens when an edited text comes back. Lines come from the shared
// company fixture by owner kind and item name, so a case can vary either one alone.
class ItemLineGridTest : public test_support::CompanyWithItemsTest {
protected:
  // Takes the line as const, so asking about a column cannot change the line that later checks
  // reuse.
  static bool CanUpdate(const txnItemLine& line, foEnumFldTxn column) { return line.FieldCanBeUpdated(column); }
  static std::string Shown(const txnItemLine& line, foEnumFldTxn column) { return line.FieldDisplayString(column); }
};

TEST_F(ItemLineGridTest, TheItemsTypeSaysWhichColumnsAGridMayEdit) {
  // Rows come in contrasting groups, so a failure points at one cause. Labor's markup is closed on
  // an invoice and open on an estimate, which isolates the owner; on the estimate, Ten's markup is
  // closed too, which isolates the item.
  const struct {
    foEnumListObjectType owner;
    const char* item;
    foEnumFldTxn column;
    bool editable;
  } cases[] = {
      {foObjectTypeInvoice, "Labor", foFldTxnQuantity, true},
      {foObjectTypeInvoice, "Setup", foFldTxnQuantity, false},  // a percentage-priced service
      {foObjectTypeInvoice, "Widget", foFldTxnQuantity, true},
      {foObjectTypeInvoice, "Sub", foFldTxnQuantity, false},
      {foObjectTypeInvoice, "Ten", foFldTxnCost, true},
      {foObjectTypeInvoice, "City Tax", foFldTxnCost, false},
      {foObjectTypeInvoice, "Sub", foFldTxnAmount, false},
      {foObjectTypeInvoice, "Kit", foFldTxnAmount, false},
      {foObjectTypeInvoice, "Sub", foFldTxnClass, false},
      {foObjectTypeInvoice, "Paid", foFldTxnTax, false},
      {foObjectTypeInvoice, "Labor", foFldTxnTax, true},
      {foObjectTypeInvoice, "Labor", foFldTxnMarkup, false},
      {foObjectTypeEstimate, "Labor", foFldTxnMarkup, true},
      {foObjectTypeEstimate, "Ten", foFldTxnMarkup, false},
      {foObjectTypeInvoice, "Labor", foFldTxnCustomer, false},
      {foObjectTypeBill, "Labor", foFldTxnCustomer, true},
  };
  for (const auto& c : cases) {
    const Ref<txnItemLine> line = LineOf(c.owner, c.item);
    EXPECT_EQ(CanUpdate(*line, c.column), c.editable) << c.item << " column " << c.column;
  }
  // Lines inside a group take their item, description and class from the group, so the grid must
  // refuse these columns on a member even though an ordinary line would allow them.
  const Ref<txnItemLine> group = LineOf(foObjectTypeInvoice, "Kit");
  txnItemLine& member = group->GroupLines()->LineAt(0);
  EXPECT_FALSE(CanUpdate(member, foFldTxnItem));
  EXPECT_FALSE(CanUpdate(member, foFldTxnDescription));
  EXPECT_FALSE(CanUpdate(member, foFldTxnClass));
  // A line with neither owner nor item leaves the amount open, so the refusals above come from the
  // item or the owner and not from a closed default.
  EXPECT_TRUE(CanUpdate(*New<txnItemLine>(), foFldTxnAmount));
}

TEST_F(ItemLineGridTest, AStoredLineIsReadOnlyInTheGridBelowVersionTwoPointOne) {
  const Ref<txnItemLine> line = LineOf(foObjectTypeInvoice, "Labor");
  // Clean makes the new line count as a stored one. Without this step it would still be New, and a
  // new line is not held back by the version.
  line->SetObjectState(foObjectStateClean);
  SetVersion("2.0", "2.0");
  EXPECT_FALSE(CanUpdate(*line, foFldTxnDescription));
  // The same line opens once the version rises, so the answer has to be worked out from the
  // current version at each call.
  SetVersion("2.1", "2.1");
  EXPECT_TRUE(CanUpdate(*line, foFldTxnDescription));
}

TEST_F(ItemLineGridTest, TheGridShowsEachColumnInItsForm) {
  const Ref<txnItemLine> labor = LineOf(foObjectTypeInvoice, "Labor");
  // 1234.5 × 45 gives 55552.5. The quantity text groups thousands but adds no padding places,
  // while the money columns are padded to two.
  labor->SetQuantity(Money("1234.5"));
  labor->SetServiceDate(automation::Date::FromParts(2024, 3, 5));
  EXPECT_EQ(Shown(*labor, foFldTxnItem), "Labor");
  EXPECT_EQ(Shown(*labor, foFldTxnQuantity), "1,234.5");
  EXPECT_EQ(Shown(*labor, foFldTxnCost), "45.00");
  EXPECT_EQ(Shown(*labor, foFldTxnAmount), "55,552.50");
  EXPECT_EQ(Shown(*labor, foFldTxnServiceDate), "03/05/2024");
  EXPECT_EQ(Shown(*labor, foFldTxnTax), "Tax");
  const Ref<txnItemLine> discount = LineOf(foObjectTypeInvoice, "Ten");
  EXPECT_EQ(Shown(*discount, foFldTxnCost), "10.00%");
  EXPECT_EQ(Shown(*discount, foFldTxnQuantity), "1");  // set by the item's rules: plain number text
  const Ref<txnItemLine> sub = LineOf(foObjectTypeInvoice, "Sub");
  EXPECT_EQ(Shown(*sub, foFldTxnCost), "");
  EXPECT_EQ(Shown(*sub, foFldTxnTax), "");
  // Quantity() reads 1 for a line like this, yet the grid shows nothing: the text must tell a
  // quantity nobody set from one that was set to 1.
  const Ref<txnItemLine> widget = LineOf(foObjectTypeInvoice, "Widget");
  EXPECT_EQ(Shown(*widget, foFldTxnQuantity), "");  // never set
  const auto blank = New<txnItemLine>();
  EXPECT_EQ(Shown(*blank, foFldTxnAmount), "");
  EXPECT_EQ(Shown(*blank, foFldTxnCost), "");
}

TEST_F(ItemLineGridTest, AnEditedCostWithAPercentSignMakesAPercentage) {
  const Ref<txnItemLine> line = LineOf(foObjectTypeInvoice, "Labor");
  // The column and the text are named variables because FieldUpdate writes back into its text
  // argument: "5%" comes back as "5", with the percent sign moved into CostIsPercent.
  foEnumFldTxn cost = foFldTxnCost;
  std::string text = "5%";
  EXPECT_TRUE(line->FieldUpdate(cost, text).ToBool());
  EXPECT_EQ(text, "5");
  EXPECT_TRUE(line->CostIsPercent());
  EXPECT_EQ(line->Cost(), Money("5"));
  // Feeding the displayed text straight back must report no change, or merely leaving a grid cell
  // would count as an edit.
  std::string shown = line->FieldDisplayString(cost);
  EXPECT_FALSE(line->FieldUpdate(cost, shown).ToBool());
  EXPECT_EQ(line->Cost(), Money("5"));
}

TEST_F(ItemLineGridTest, EditedTextsGoThroughTheSetters) {
  const Ref<txnItemLine> line = LineOf(foObjectTypeInvoice, "Labor");
  foEnumFldTxn column = foFldTxnQuantity;
  std::string text = "3";
  // The new quantity recomputes the amount from Labor's cost: 3 × 45 = 135.
  line->FieldUpdate(column, text);
  EXPECT_EQ(line->Amount(), Money("135"));
  column = foFldTxnAmount;
  // The leading number is taken and the words after it are dropped. The amount then sets the cost
  // for one unit: 150 / 3 = 50.
  text = "150 dollars";
  line->FieldUpdate(column, text);
  EXPECT_EQ(line->Amount(), Money("150"));
  EXPECT_EQ(line->Cost(), Money("50"));
  column = foFldTxnServiceDate;
  // Unlike the amount's trailing words, a text that is no date raises an error, so the caller
  // learns that the edit was not taken.
  text = "not a date";
  EXPECT_THAT([&] { line->FieldUpdate(column, text); },
              RaisesLibraryError(errors::InvalidDateFormat, "Pellamor:txnItemLine"));
  // An invoice line has no customer of its own. The grid path raises the setter's own error, so
  // editing by text cannot get around the owner check.
  column = foFldTxnCustomer;
  text = "Dana Whitfield";
  EXPECT_THAT([&] { line->FieldUpdate(column, text); },
              RaisesLibraryError(errors::PropertyNotValidForType, "Pellamor:txnItemLine"));
}

}  // namespace
}  // namespace pellamor
