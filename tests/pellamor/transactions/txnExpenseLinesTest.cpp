// Expense lines: their members in slot order, the add-only rule of a read
// line and of a read collection by version, the account check, the amount
// as text, the forms, and the events a collection raises.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pellamor/base/pmEventSink.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::MemberKind;
using automation::New;
using automation::Ref;
using automation::Variant;

// Lines as their owner's row writes them, each under the element of its body.
std::string Written(record::LineSet& lines, record::LineBody body) {
  // With no element name passed, the line kind supplies it from the body: Saved gives
  // ExpenseLineRet and Modify gives ExpenseLineMod.
  return test_support::Written(
      [&](xmlBldr& builder) { record::WriteLines(lines, txnExpenseLine::kLineKind, body, {}, builder); });
}
std::string Written(txnExpenseLine& line, record::LineBody body) {
  return test_support::Written(
      [&](xmlBldr& builder) { record::WriteLine(txnExpenseLine::kLineKind, line, body, {}, builder); });
}
using test_support::Money;
using test_support::RaisesLibraryError;

class ExpenseLinesTest : public test_support::CompanyWithItemsTest {
protected:
  // Lines made through LinesOf report their changes to handler. A collection made by New and given
  // just an owner type does not, and the test of the events uses both.
  Ref<txnExpenseLines> NewLines() { return LinesOf<txnExpenseLines>(foObjectTypeBill); }
  // Two lines as the product answers them.
  static constexpr const char* kBillRet =
      "<BillRet><ExpenseLineRet><TxnLineID>5-1</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef>"
      "<Amount>1200.00</Amount><Memo>March</Memo><BillableStatus>NotBillable</BillableStatus></ExpenseLineRet>"
      "<ExpenseLineRet><TxnLineID>5-2</TxnLineID><AccountRef><FullName>Wages</FullName></AccountRef>"
      "<Amount>300.00</Amount><Memo></Memo><CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef>"
      "</ExpenseLineRet></BillRet>";
  Ref<txnExpenseLines> ReadLines() { return ReadInto(NewLines(), kBillRet); }
};

TEST(txnExpenseLineInterface, StandsInItsSlotOrder) {
  constexpr MemberKind Get = MemberKind::Get, Let = MemberKind::Let, Method = MemberKind::Method;
  test_support::ExpectSlots(
      *New<txnExpenseLine>()->Members(),
      {{"TxnLineId", Get}, {"BillableStatus", Get}, {"BillableStatus", Let}, {"UserData", Let}, {"UserData", Get},
       {"ObjectState", Get}, {"Errors", Get}, {"Account", Let}, {"Account", Get}, {"Customer", Let},
       {"Customer", Get}, {"Class", Let}, {"Class", Get}, {"Amount", Let}, {"Amount", Get},
       {"AmountAsString", Let}, {"AmountAsString", Get}, {"Memo", Let}, {"Memo", Get}, {"FromDom", Method}});
  // Clear stands before Count here but after NewEnum in txnAppliedTos, so the slot order has to be
  // taken from the class and cannot be copied from a similar collection.
  test_support::ExpectSlots(*New<txnExpenseLines>()->Members(),
                            {{"ObjectState", Get}, {"Errors", Get}, {"Add", Method}, {"ItemExists", Get},
                             {"Item", Method}, {"Clear", Method}, {"Count", Get}, {"NewEnum", Get}, {"Total", Get},
                             {"Remove", Method}});
}

// The amount as text is the amount: a read line refuses it as it refuses
// the amount, late-bound too, and keeps the amount the product gave it.
TEST_F(ExpenseLinesTest, AReadLineRefusesItsValuesAtAnyVersionItsAmountAsTextToo) {
  const Ref<txnExpenseLines> lines = ReadLines();
  txnExpenseLine& line = *lines->Item(Variant(1));
  EXPECT_EQ(line.ObjectState(), foObjectStateClean);
  EXPECT_EQ(line.BillableStatus(), fwBillStatusNotBillable);
  EXPECT_THAT([&] { line.SetAmount(Money("5")); }, RaisesLibraryError(errors::FieldCannotBeModified, "txnExpenseLine"));
  EXPECT_THAT([&] { line.SetMemo("x"); }, RaisesLibraryError(errors::FieldCannotBeModified, "txnExpenseLine"));
  EXPECT_THAT([&] { line.SetAccount("Wages"); }, RaisesLibraryError(errors::FieldCannotBeModified, "txnExpenseLine"));
  line.SetAmount(Money("1200"));  // the amount it holds: nothing to refuse
  // Sets the property by name, as a late-bound caller does, to show that this route meets the same
  // refusal as SetAmountAsString below.
  EXPECT_THAT([&] { automation::PutProperty(line, "AmountAsString", Variant("10")); },
              RaisesLibraryError(errors::FieldCannotBeModified, "txnExpenseLine"));
  EXPECT_THAT([&] { line.SetAmountAsString("10"); }, RaisesLibraryError(errors::FieldCannotBeModified, "txnExpenseLine"));
  // After five refused sets the amount is still 1200 and both the line and its collection are
  // Clean, so a refused value has to be turned away before anything is stored or marked.
  EXPECT_EQ(line.Amount(), Money("1200"));
  EXPECT_EQ(line.ObjectState(), foObjectStateClean);
  EXPECT_EQ(lines->ObjectState(), foObjectStateClean);
}

TEST_F(ExpenseLinesTest, TheAmountAsTextIsGroupedWithTwoDecimals) {
  const auto line = New<txnExpenseLine>();
  // 12.5 is shown as 12.50, and 1234.5 gets a comma as well, 1,234.50. Empty text sets the amount
  // to 0 but reads back as empty, not as 0.00.
  const struct {
    const char* text;
    const char* amount;
    const char* shown;
  } cases[] = {{"", "0", ""}, {"12.5", "12.5", "12.50"}, {"1234.5", "1234.5", "1,234.50"}};
  for (const auto& c : cases) {
    line->SetAmountAsString(c.text);
    EXPECT_EQ(line->Amount(), Money(c.amount)) << c.text;
    EXPECT_EQ(line->AmountAsString(), c.shown) << c.text;
  }
  // Text that is no number raises an error of the library, while a number with too many decimals,
  // in the test below, raises the automation error InvalidProcedureCall.
  EXPECT_THAT([&] { line->SetAmountAsString("ten"); }, RaisesLibraryError(errors::InvalidCharacter, "Pellamor:txnExpenseLine"));
}

// The product keeps an amount to the cent: a finer one is refused by every
// setter of an expense line's amount, a bill's and a check's, typed and
// late-bound, as a number or as text, and the line keeps its amount.
TEST_F(ExpenseLinesTest, EverySetterOfTheAmountRefusesOneFinerThanACent) {
  for (const foEnumListObjectType owner : {foObjectTypeBill, foObjectTypeCheck}) {
    const Ref<txnExpenseLine> line = LinesOf<txnExpenseLines>(owner)->Add({.Account = std::string("Rent")});
    line->SetAmount(Money("12.35"));
    // The four entries pair text and number with typed and late-bound calls. -0.005 shows that a
    // negative amount is held to the same rule, and 1.0001 that the fourth decimal counts as well
    // as the third. The lambdas refer to this pass's line, so they have to run before the pass
    // ends.
    const std::function<void()> finer[] = {
        [&] { line->SetAmountAsString("12.345"); },
        [&] { automation::PutProperty(*line, "AmountAsString", Variant("-0.005")); },
        [&] { line->SetAmount(Money("12.345")); },
        [&] { automation::PutProperty(*line, "Amount", Variant(Money("1.0001"))); },
    };
    for (const auto& set : finer) {
      EXPECT_THAT(set, test_support::RaisesError(automation::errors::InvalidProcedureCall)) << owner;
      EXPECT_EQ(line->Amount(), Money("12.35")) << owner;
    }
    // A valid amount still goes in afterwards, so the refusals above come from the decimals and
    // not from a line closed to changes.
    line->SetAmountAsString("12.34");
    EXPECT_EQ(line->AmountAsString(), "12.34");
  }
}

TEST_F(ExpenseLinesTest, AnAccountMustBeTheCompanysAndPost) {
  const auto line = New<txnExpenseLine>();
  line->SetAccount("Rent");
  // Purchase Orders is found but does not post, while Nowhere is not found at all, hence two
  // different errors. For a missing account txnAppliedTo raises InvalidAccount where this class
  // raises BadAccount, so the expectations cannot be shared.
  EXPECT_THAT([&] { line->SetAccount("Purchase Orders"); },
              RaisesLibraryError(errors::NonPostingAccount, "Pellamor:txnExpenseLine"));
  AnswerNoMatch();
  EXPECT_THAT([&] { line->SetAccount("Nowhere"); }, RaisesLibraryError(errors::BadAccount, "Pellamor:txnExpenseLine"));
  // The two refused names have left the first account in place.
  EXPECT_EQ(line->Account(), "Rent");
  line->SetAccount("");
  EXPECT_EQ(line->Account(), "");
}

TEST_F(ExpenseLinesTest, AReadCollectionGatesAddRemoveAndClearByVersion) {
  for (const char* version : {"2.0", "3.0"}) {
    // The version is set before the lines are read, so that reading and changing both happen under
    // it. Each pass reads a collection of its own.
    SetVersion(version, version);
    const Ref<txnExpenseLines> lines = ReadLines();
    if (std::string(version) == "2.0") {
      EXPECT_THAT([&] { lines->Add({.Account = std::string("Rent")}); },
                  RaisesLibraryError(errors::FieldCannotBeModified, "txnExpenseLines"));
      EXPECT_THAT([&] { lines->Remove(Variant(1)); }, RaisesLibraryError(errors::FieldCannotBeModified, "txnExpenseLines"));
      EXPECT_THAT([&] { lines->Clear(); }, RaisesLibraryError(errors::FieldCannotBeModified, "txnExpenseLines"));
      EXPECT_EQ(lines->Count(), 2);
      EXPECT_EQ(lines->ObjectState(), foObjectStateClean);
    } else {
      // Before counts from 1, so the new line goes in front of the two read ones and becomes
      // Item(1).
      const Ref<txnExpenseLine> added =
          lines->Add({.Account = std::string("Rent"), .Amount = Money("5"), .Before = int16_t{1}});
      // Compares addresses: Add returns the very line the collection holds, not a copy.
      EXPECT_EQ(lines->Item(Variant(1)).get(), added.get());
      EXPECT_EQ(lines->ObjectState(), foObjectStateDirty);
      // The two read lines and the new one together: 1200 + 300 + 5 = 1505.
      EXPECT_EQ(lines->Total(), Money("1505"));
    }
  }
}

TEST_F(ExpenseLinesTest, AddAndRemoveTellTheOwnerOnceAndAnOwnerWithoutSinkNothing) {
  const Ref<txnExpenseLines> lines = NewLines();
  lines->Add({.Account = std::string("Rent"), .Amount = Money("5"), .Memo = std::string("March")});
  // One Add that gives account, amount and memo raises one event, not one for each value. The
  // counts below run on from here without a reset.
  EXPECT_EQ(handler.CountOf(foEventAmountChange), 1u);
  lines->Item(Variant(1))->SetAmount(Money("6"));
  EXPECT_EQ(handler.CountOf(foEventAmountChange), 2u);
  lines->Remove(Variant(1));
  EXPECT_EQ(handler.CountOf(foEventAmountChange), 3u);
  // Made without LinesOf, this collection has an owner type but no sink to tell. Its Add and
  // Remove go through without an error and the count stays at 3.
  const auto receipt = New<txnExpenseLines>();
  receipt->SetOwnerType(foObjectTypeItemReceipt);
  receipt->Add({.Account = std::string("Rent"), .Amount = Money("5")});
  receipt->Remove(Variant(1));
  EXPECT_EQ(handler.CountOf(foEventAmountChange), 3u);
}

TEST_F(ExpenseLinesTest, TheFormsWriteWhatTheLineHolds) {
  const Ref<txnExpenseLines> read = ReadLines();
  const std::string saved = Written(read->HeldLines(), record::LineBody::Saved);
  // The saved form leaves out TxnLineID. The second line keeps its empty Memo but gets no
  // BillableStatus, as the answer gave none.
  EXPECT_EQ(saved,
            "<ExpenseLineRet><AccountRef><FullName>Rent</FullName></AccountRef><Amount>1200.00</Amount>"
            "<Memo>March</Memo><BillableStatus>NotBillable</BillableStatus></ExpenseLineRet>"
            "<ExpenseLineRet><AccountRef><FullName>Wages</FullName></AccountRef><Amount>300.00</Amount>"
            "<Memo></Memo><CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef></ExpenseLineRet>");
  const Ref<txnExpenseLine> added = NewLines()->Add({.Account = std::string("Rent")});
  // The amount was never set, so Amount is left out, while the unset Memo is written as an empty
  // element. A line not yet stored goes out with TxnLineID -1, and the read line further down with
  // its own 5-2.
  EXPECT_EQ(Written(*added, record::LineBody::Modify),
            "<ExpenseLineMod><TxnLineID>-1</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef>"
            "<Memo></Memo></ExpenseLineMod>");
  EXPECT_EQ(added->TxnLineId(), "-1");
  EXPECT_EQ(Written(*read->Item(Variant(2)), record::LineBody::Modify),
            "<ExpenseLineMod><TxnLineID>5-2</TxnLineID><AccountRef><FullName>Wages</FullName></AccountRef>"
            "<Amount>300.00</Amount><Memo></Memo><CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef>"
            "</ExpenseLineMod>");
}

TEST_F(ExpenseLinesTest, ARowOfAnAnswerReadsAsItsDomElement) {
  const Ref<txnExpenseLines> fromRows = ReadRowsInto(NewLines(), kBillRet, "ExpenseLineRet");
  ASSERT_EQ(fromRows->Count(), 2);
  EXPECT_EQ(fromRows->ObjectState(), foObjectStateClean);
  EXPECT_EQ(fromRows->Item(Variant(2))->TxnLineId(), "5-2");
  EXPECT_EQ(fromRows->Item(Variant(2))->Customer(), "Dana Whitfield");
  const Ref<txnExpenseLines> fromDom = ReadLines();
  // The modify form is compared because it carries TxnLineID, which the saved form leaves out, so
  // the ids of the lines are checked as well.
  EXPECT_EQ(Written(fromRows->HeldLines(), record::LineBody::Modify),
            Written(fromDom->HeldLines(), record::LineBody::Modify));
}

TEST_F(ExpenseLinesTest, BillableStatusNeedsVersionTwo) {
  SetVersion("1.1", "1.1");
  const auto line = New<txnExpenseLine>();
  // Reading is refused as well as setting, and the source of the error is Pellamor alone, with no
  // class name.
  EXPECT_THAT([&] { line->BillableStatus(); }, RaisesLibraryError(errors::FeatureNotSupported, "Pellamor"));
  EXPECT_THAT([&] { line->SetBillableStatus(fwBillStatusBillable); }, RaisesLibraryError(errors::FeatureNotSupported, "Pellamor"));
}

}  // namespace
}  // namespace pellamor
