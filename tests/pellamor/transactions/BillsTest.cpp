// The bills' collection against a scripted processor: what Add gives (the
// due date given standing last), the add request byte for byte, the queries
// that ask for linked transactions and those that never do, the paid status
// of the query of one account, the lines of a bill read without them, and
// the modify request of a Clean bill whose lines changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/VendorCollections.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/ComError.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"
#include "tests/pellamor/transactions/Fixtures.h"

namespace pellamor {
namespace bill_collections {
namespace {

using automation::ComError;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Fixture;
using test_support::MessagesIn;
using test_support::Money;
using test_support::ResponseOf;
using test_support::StatusElement;

// BillAnswer replaces the %LINES% mark with line elements or with nothing, so one bill serves as
// an answer with lines and without them.
constexpr const char* kReadBill =
    "<BillRet><TxnID>8-1</TxnID><EditSequence>9</EditSequence>"
    "<VendorRef><FullName>Harbour Estates</FullName></VendorRef><TxnDate>2024-05-06</TxnDate>"
    "<DueDate>2024-05-16</DueDate><AmountDue>5.00</AmountDue><RefNumber>H-7</RefNumber>%LINES%</BillRet>";
constexpr const char* kExpenseLine =
    "<ExpenseLineRet><TxnLineID>L-1</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef>"
    "<Amount>5.00</Amount></ExpenseLineRet>";

std::string BillAnswer(const std::string& rs, const std::string& lines) {
  std::string bill = kReadBill;
  // The 7 is the length of the %LINES% mark and must change with it. If the mark were missing,
  // replace would throw std::out_of_range, since find would return npos.
  bill.replace(bill.find("%LINES%"), 7, lines);
  return ResponseOf({.message = rs, .ret = bill});
}

class BillsTest : public test_support::CompanyWithItemsTest {
protected:
  void SetUp() override {
    CompanyWithItemsTest::SetUp();
    // Add raises the MasterOnly error on a collection that is not the master, so the tests depend
    // on this being set after the base fixture is ready.
    bills->SetIsMaster(true);
  }

  Ref<Bills> bills = New<Bills>();
};

TEST_F(BillsTest, AddAppendsANewBillWhoseGivenDueDateStands) {
  // Setting the transaction date works the due date out again, so Add must apply the given due
  // date after the other fields. Otherwise the 15 March asked for here would be lost.
  const Ref<Bill> dated = bills->Add(
      {.Vendor = "Harbour Estates", .TxnDate = Date::FromParts(2024, 3, 1), .DueDate = Date::FromParts(2024, 3, 15)});
  EXPECT_EQ(dated->ObjectState(), foObjectStateNew);
  EXPECT_EQ(dated->Vendor(), "Harbour Estates");
  EXPECT_EQ(dated->DueDate(), Date::FromParts(2024, 3, 15)) << "the due date given is set last";
  const Ref<Bill> undated = bills->Add({.TxnDate = Date::FromParts(2024, 3, 1)});
  EXPECT_EQ(undated->DueDate(), Date::FromParts(2024, 3, 11)) << "none given: ten days after the date";
  // Add without arguments still gives the bill a transaction date. This call also appends the
  // third bill that the count below expects.
  EXPECT_NE(bills->Add()->TxnDate(), Date());
  EXPECT_EQ(bills->Count(), 3);
  // Text is not taken as a position: three bills are present, but none is found under "1".
  EXPECT_FALSE(bills->ItemExists(Variant("1")));

  try {
    New<Bills>()->Add();
    ADD_FAILURE() << "a collection that is not the master added";
  } catch (const ComError& error) {
    EXPECT_EQ(error.Number(), errors::MasterOnly.number);
    EXPECT_EQ(error.Source(), "Bill");
  }
}

TEST_F(BillsTest, TheAddRequestIsTheGoldenOneByteForByte) {
  // The ampersand in the memo makes the request depend on XML escaping. Any change to the values
  // here or in the lines below has to be matched in the golden file.
  const Ref<Bill> bill = bills->Add({.Vendor = "Harbour Estates", .TxnDate = Date::FromParts(2024, 5, 6),
                                     .DueDate = Date::FromParts(2024, 6, 5), .RefNumber = "H-7",
                                     .Memo = "May rent & fees"});
  bill->SetAPAccount("Accounts Payable");
  bill->ExpenseLines()->Add({.Account = "Rent", .Amount = Money("100"), .Memo = "May"});
  bill->ItemLines()->Add({.Item = "Labor", .Quantity = Money("2")});
  // The last argument is the TxnID that the scripted answer carries.
  ExpectGoldenAdd(*bills, *bill, BillAnswer("BillAddRs", kExpenseLine), "bill-add-request.xml", "8-1");
}

TEST_F(BillsTest, TheQueriesAskForLinkedTransactionsWhereTheyTakeThem) {
  // The flag for linked transactions is on for all of these cases, yet GetByRefNumber's expected
  // elements leave it out. Where a call doesn't mention line items, as with GetByTxnID, they are
  // still asked for. A MaxReturned of 0 writes no element.
  const struct {
    const char* name;
    std::function<void(Bills&)> query;
    std::string elements;
  } cases[] = {
      {"GetAll",
       [](Bills& c) { c.GetAll({.IncludeLineItems = true, .MaxReturned = 0, .PaidStatus = fwPaidStatusNotPaidOnly}); },
       "<PaidStatus>NotPaidOnly</PaidStatus><IncludeLineItems>true</IncludeLineItems>"
       "<IncludeLinkedTxns>true</IncludeLinkedTxns>"},
      {"GetByDateSpan",
       [](Bills& c) {
         // The empty end date leaves the range open, so only FromTxnDate is written.
         c.GetByDateSpan(Date::FromParts(2024, 1, 1), Date(), {.UseModifiedDate = false, .IncludeLineItems = true});
       },
       "<TxnDateRangeFilter><FromTxnDate>2024-01-01</FromTxnDate></TxnDateRangeFilter>"
       "<IncludeLineItems>true</IncludeLineItems><IncludeLinkedTxns>true</IncludeLinkedTxns>"},
      {"GetByRefNumber", [](Bills& c) { c.GetByRefNumber("A", "B"); },
       "<RefNumberRangeFilter><FromRefNumber>A</FromRefNumber><ToRefNumber>B</ToRefNumber></RefNumberRangeFilter>"
       "<IncludeLineItems>true</IncludeLineItems>"},
      {"GetBySingleAccount",
       [](Bills& c) { c.GetBySingleAccount("Accounts Payable", false, {.PaidStatus = fwPaidStatusPaidOnly}); },
       "<AccountFilter><FullName>Accounts Payable</FullName></AccountFilter><PaidStatus>PaidOnly</PaidStatus>"
       "<IncludeLineItems>true</IncludeLineItems><IncludeLinkedTxns>true</IncludeLinkedTxns>"},
      {"GetByTxnID", [](Bills& c) { c.GetByTxnID("8-1"); },
       "<TxnID>8-1</TxnID><IncludeLineItems>true</IncludeLineItems><IncludeLinkedTxns>true</IncludeLinkedTxns>"},
  };
  // The setting belongs to the collection and not to a single call, so it must be made before the
  // queries run.
  bills->SetIncludeLinkedTxns(true);
  ExpectQueriesAsk(*bills, "Bill", cases);
  bills->SetIncludeLinkedTxns(false);
  // The scripted status 1 carries no bill, and GetAll has to return from it without raising an
  // error.
  processor->Answer(ResponseOf(StatusElement("BillQueryRs", "1", "None")));
  bills->GetAll();
  // With the setting off, the element is left out altogether instead of being written as false.
  EXPECT_EQ(MessagesIn(processor->Calls().back().request),
            "<BillQueryRq><IncludeLineItems>true</IncludeLineItems></BillQueryRq>");
}

// A bill read without its lines reads them through the master when they are
// first asked for; a change to them then sends its modify request, though
// the bill itself stays Clean.
TEST_F(BillsTest, ACleanBillWhoseLinesChangedSendsItsModify) {
  // SetUp marks only the fixture's own collection as master. The company's collection needs the
  // mark too, because the bill reads its missing lines through the master.
  company->Collection(CompanyCollection::Bills).As<Bills>()->SetIsMaster(true);
  processor->Answer(BillAnswer("BillQueryRs", ""));
  bills->GetAll({.IncludeLineItems = false});
  const Ref<Bill> bill = bills->Item(Variant(1));
  ASSERT_TRUE(bill);
  EXPECT_EQ(bills->Commit(), 0) << "nothing to send";
  // The answer must be waiting before Count is called, since that first access to the lines is
  // what sends the query.
  processor->Answer(BillAnswer("BillQueryRs", kExpenseLine));
  ASSERT_EQ(bill->ExpenseLines()->Count(), 1);
  EXPECT_EQ(MessagesIn(processor->Calls().back().request),
            "<BillQueryRq><TxnID>8-1</TxnID><IncludeLineItems>true</IncludeLineItems></BillQueryRq>");
  // Filling in the lines from an answer must not count as a change, or merely looking at a bill
  // would cause it to be sent.
  EXPECT_EQ(bills->Commit(), 0) << "lines read, none changed";

  bill->ExpenseLines()->Add({.Account = "Wages", .Amount = Money("7")});
  // The bill's own state doesn't show the added line, so Commit can't rely on it alone and has to
  // ask the lines as well.
  EXPECT_EQ(bill->ObjectState(), foObjectStateClean);
  processor->Answer(BillAnswer("BillModRs", kExpenseLine));
  // Commit returns 0 here as it did when there was nothing to send, so the result doesn't tell
  // whether a request went out. The request itself is examined for that.
  EXPECT_EQ(bills->Commit(), 0);
  const std::string sent = MessagesIn(processor->Calls().back().request);
  EXPECT_TRUE(sent.starts_with("<BillModRq requestID = \"1\"><BillMod><TxnID>8-1</TxnID><EditSequence>9</EditSequence>"))
      << sent;
  // The line that was read goes out under its own ID although it didn't change, while the added
  // one, which has no ID yet, goes out as -1.
  EXPECT_NE(sent.find("<ExpenseLineMod><TxnLineID>L-1</TxnLineID>"), std::string::npos) << sent;
  EXPECT_NE(sent.find("<ExpenseLineMod><TxnLineID>-1</TxnLineID>"), std::string::npos) << sent;
}

}  // namespace
}  // namespace bill_collections
}  // namespace pellamor
