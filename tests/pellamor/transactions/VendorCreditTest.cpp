// The vendor credit record and its collection: the add body by version, a
// read credit that refuses every change and a modify, the saved form read
// back the same, its rules, and the collection's Add and linked transactions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pellamor/base/txnLinkedTransactions.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/VendorCollections.h"
#include "pellamor/transactions/VendorTransaction.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/ComError.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"

namespace pellamor {
namespace vendor_credits {
namespace {

using automation::ComError;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Body;
using test_support::BodyOf;
using test_support::EntriesOf;
using test_support::FromRet;
using test_support::MessagesIn;
using test_support::Money;
using test_support::ResponseOf;
using test_support::StatusElement;

constexpr const char* kCreditRet =
    "<VendorCreditRet><TxnID>9-1</TxnID><TimeCreated>2024-05-06T10:00:00</TimeCreated>"
    "<TimeModified>2024-05-06T10:00:00</TimeModified><EditSequence>4</EditSequence><TxnNumber>2</TxnNumber>"
    "<VendorRef><FullName>Harbour Estates</FullName></VendorRef>"
    "<APAccountRef><FullName>Accounts Payable</FullName></APAccountRef><TxnDate>2024-05-06</TxnDate>"
    "<CreditAmount>30.00</CreditAmount><RefNumber>C-1</RefNumber><Memo>Returned</Memo>"
    "<LinkedTxn><TxnID>8-1</TxnID><TxnType>Bill</TxnType><Amount>10.00</Amount></LinkedTxn>"
    "<ExpenseLineRet><TxnLineID>9-2</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef>"
    "<Amount>30.00</Amount></ExpenseLineRet><OpenAmount>20.00</OpenAmount></VendorCreditRet>";

class VendorCreditTest : public test_support::CompanyWithItemsTest {
protected:
  void SetUp() override {
    CompanyWithItemsTest::SetUp();
    credits->SetIsMaster(true);
  }

  // Google Test builds a new fixture for each test, so credits added to this collection, or a
  // linked-transactions setting left on it, do not reach the next test.
  Ref<VendorCredits> credits = New<VendorCredits>();
};

TEST_F(VendorCreditTest, TheAddBodyWritesTheAccountFromFwxml20) {
  const Ref<VendorCredit> credit = credits->Add(
      {.Vendor = "Harbour Estates", .TxnDate = Date::FromParts(2024, 5, 6), .RefNumber = "C-1", .Memo = "Returned"});
  credit->SetAPAccount("Accounts Payable");
  credit->ExpenseLines()->Add({.Account = "Rent", .Amount = Money("30")});
  // Nothing here sets a total, so the 30 has to come from the single expense line.
  EXPECT_EQ(credit->Amount(), Money("30"));
  // Shared by both expectations, since only the account element differs between versions. The line
  // was given no memo, yet an empty Memo element is still expected in its body.
  const std::string rest = "<TxnDate>2024-05-06</TxnDate><RefNumber>C-1</RefNumber><Memo>Returned</Memo>"
                           "<ExpenseLineAdd><AccountRef><FullName>Rent</FullName></AccountRef><Amount>30.00</Amount>"
                           "<Memo></Memo></ExpenseLineAdd>";
  const std::string vendor = "<VendorRef><FullName>Harbour Estates</FullName></VendorRef>";
  EXPECT_EQ(BodyOf(*credit, Body::Add),
            vendor + "<APAccountRef><FullName>Accounts Payable</FullName></APAccountRef>" + rest);
  // The credit is already built and its account already set when the version drops. The second
  // body therefore shows that the version is consulted when the body is written, and that an
  // account the older version lacks is left out without an error.
  SetVersion("1.1", "1.1");
  EXPECT_EQ(BodyOf(*credit, Body::Add), vendor + rest);
}

TEST_F(VendorCreditTest, AReadCreditRefusesEveryChangeAndItsSavedFormReadsBackTheSame) {
  const Ref<VendorCredit> credit = FromRet<VendorCredit>(kCreditRet);
  EXPECT_EQ(credit->Amount(), Money("30"));
  EXPECT_EQ(credit->OpenAmount(), Money("20"));
  EXPECT_EQ(credit->LinkedTxns()->Count(), 1);
  // SetVendor passes the name the credit already holds, so a refusal cannot depend on the value
  // being different. Writing a modify body is in the list because it has to throw just as the
  // setters do.
  const std::vector<std::function<void()>> changes = {
      [&] { credit->SetMemo("changed"); },
      [&] { credit->SetTxnDate(Date::FromParts(2024, 6, 1)); },
      [&] { credit->SetVendor("Harbour Estates"); },
      [&] { BodyOf(*credit, Body::Modify); },
  };
  for (const auto& change : changes) EXPECT_THROW(change(), ComError);
  // A refused change must leave no trace: the state stays clean and the memo keeps the value it
  // was read with.
  EXPECT_EQ(credit->ObjectState(), foObjectStateClean);
  EXPECT_EQ(credit->Memo(), "Returned");

  // The saved body comes without its outer element, so it is wrapped in VendorCreditRet before it
  // can be read as a record again.
  const Ref<VendorCredit> reread = FromRet<VendorCredit>("<VendorCreditRet>" + BodyOf(*credit, Body::Saved) +
                                                         "</VendorCreditRet>");
  EXPECT_EQ(BodyOf(*reread, Body::Saved), BodyOf(*credit, Body::Saved));
  // Comparing the two saved forms would miss a field that saving drops, as it would be absent from
  // both. The account and open amount are therefore checked by value too.
  EXPECT_EQ(reread->APAccount(), "Accounts Payable");
  EXPECT_EQ(reread->OpenAmount(), Money("20"));
}

TEST_F(VendorCreditTest, ACreditNeedsAVendorAndALineOfItsOwn) {
  const Ref<VendorCredit> empty = credits->Add();
  EXPECT_FALSE(empty->Validate());
  EXPECT_EQ(EntriesOf(*empty->Errors()),
            (std::vector<std::pair<int32_t, std::string>>{{errors::VendorRequired.number, "Vendor"},
                                                          {errors::NeedsLine.number, "0"}}));
  const Ref<VendorCredit> linked = credits->Add({.Vendor = "Harbour Estates"});
  // The line holds nothing but a link to another transaction. Validation must fail and also remove
  // the line, so the count goes from 1 to 0.
  linked->ItemLines()->Add()->SetLinkedTxnId("7-1");
  EXPECT_FALSE(linked->Validate()) << "a credit receives no order";
  EXPECT_EQ(linked->ItemLines()->Count(), 0);
}

// Each case a credit as a client builds it: the entries its validation makes
// and the lines it keeps. A read credit is never checked.
TEST_F(VendorCreditTest, ValidationEntersEachFaultAndDropsTrailingBlankLines) {
  using Entries = std::vector<std::pair<int32_t, std::string>>;
  // The lines callback fills a new credit, entries lists the expected errors in order, and
  // linesLeft counts item and expense lines together after validation.
  const struct {
    const char* what;
    const char* vendor;
    std::function<void(VendorCredit&)> lines;
    Entries entries;
    int32_t linesLeft;
  } cases[] = {
      {"no vendor, a blank expense line",
       "",
       [](VendorCredit& c) { c.ExpenseLines()->Add(); },
       {{errors::VendorRequired.number, "Vendor"}, {errors::NeedsLine.number, "1"}},
       0},
      {"an item line with an amount and no item",
       "Harbour Estates",
       [](VendorCredit& c) { c.ItemLines()->Add()->SetAmount(Money("5")); },
       {{errors::ValidateFailed.number, "1"}},
       1},
      {"a used expense line, then a blank one",
       "Harbour Estates",
       [](VendorCredit& c) {
         c.ExpenseLines()->Add({.Account = "Rent", .Amount = Money("5")});
         // Two lines go in and the trailing blank one is dropped, leaving 1 and no errors. The
         // item line in the case above has an amount, so it is not blank: it stays and is
         // reported.
         c.ExpenseLines()->Add();
       },
       {},
       1},
  };
  for (const auto& c : cases) {
    const Ref<VendorCredit> credit = credits->Add({.Vendor = c.vendor});
    c.lines(*credit);
    // The expected result follows from the entries: a case that lists none must validate, and one
    // that lists some must fail.
    EXPECT_EQ(credit->Validate(), c.entries.empty()) << c.what;
    EXPECT_EQ(EntriesOf(*credit->Errors()), c.entries) << c.what;
    EXPECT_EQ(credit->ItemLines()->Count() + credit->ExpenseLines()->Count(), c.linesLeft) << c.what;
  }
  // With neither vendor nor lines, this credit would break both rules if it were checked as a new
  // one is.
  const Ref<VendorCredit> read = FromRet<VendorCredit>("<VendorCreditRet><TxnID>9-1</TxnID></VendorCreditRet>");
  EXPECT_TRUE(read->Validate()) << "a read credit without vendor or lines";
  EXPECT_EQ(read->Errors()->Count(), 0);
}

TEST_F(VendorCreditTest, LinkedTransactionsAreAskedForInEveryQueryFromFwxml20) {
  SetVersion("1.1", "1.1");
  EXPECT_THROW(credits->SetIncludeLinkedTxns(true), ComError);
  // The refused setting must not stick, or later queries would carry an element this version does
  // not accept.
  EXPECT_FALSE(credits->IncludeLinkedTxns());
  SetVersion("3.0", "3");
  credits->SetIncludeLinkedTxns(true);
  // The scripted answer has to be queued before the query runs. It holds no credits, as only the
  // request matters here.
  processor->Answer(ResponseOf(StatusElement("VendorCreditQueryRs", "1", "None")));
  // Turning line items off leaves the element out of the request instead of writing it as false.
  credits->GetByRefNumber("A", "B", {.IncludeLineItems = false});
  EXPECT_EQ(MessagesIn(processor->Calls().back().request),
            "<VendorCreditQueryRq><RefNumberRangeFilter><FromRefNumber>A</FromRefNumber><ToRefNumber>B</ToRefNumber>"
            "</RefNumberRangeFilter><IncludeLinkedTxns>true</IncludeLinkedTxns></VendorCreditQueryRq>");
  processor->Answer(ResponseOf(StatusElement("VendorCreditQueryRs", "1", "None")));
  // The linked-transactions setting was made once, before the first query, and must still show in
  // this one. Line items are requested here although the call does not mention them.
  credits->GetByEntity(automation::BoundedArray<std::string>{"Harbour Estates"}, false);
  EXPECT_EQ(MessagesIn(processor->Calls().back().request),
            "<VendorCreditQueryRq><EntityFilter><FullName>Harbour Estates</FullName></EntityFilter>"
            "<IncludeLineItems>true</IncludeLineItems><IncludeLinkedTxns>true</IncludeLinkedTxns>"
            "</VendorCreditQueryRq>");
}

}  // namespace
}  // namespace vendor_credits
}  // namespace pellamor
