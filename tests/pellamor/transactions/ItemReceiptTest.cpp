// The item receipt and its collection: the add request byte for byte and
// its account by version, a read receipt (its date kept as added, every
// other change taken at any version and sent as a modify with its links),
// the saved form read back the same, the setters that look names up, the
// rules, Add from fwXML 4.0 on, the queries that ask for linked
// transactions, and the lines of a receipt read without them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pellamor/base/txnLinkedTransactions.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/VendorCollections.h"
#include "pellamor/transactions/VendorTransaction.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/ComError.h"
#include "platform/system/Clock.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"
#include "tests/pellamor/transactions/Fixtures.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace item_receipts {
namespace {

using automation::ComError;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Body;
using test_support::BodyOf;
using test_support::EntriesOf;
using test_support::Fixture;
using test_support::FromRet;
using test_support::MessagesIn;
using test_support::Money;
using test_support::ResponseOf;
using test_support::RaisesError;
using test_support::StatusElement;

// The answers in these tests are built from this one receipt, with one link, one expense line and
// one item line whose amounts, 100.00 and 90.00, add up to the 190.00 total. Later checks rely on
// its ids, on EditSequence 3 and on the memo text, so a change here has to be carried into them.
constexpr const char* kReceiptRet =
    "<ItemReceiptRet><TxnID>6-1</TxnID><TimeCreated>2024-05-06T10:00:00</TimeCreated>"
    "<TimeModified>2024-05-06T10:00:00</TimeModified><EditSequence>3</EditSequence><TxnNumber>5</TxnNumber>"
    "<VendorRef><FullName>Harbour Estates</FullName></VendorRef>"
    "<APAccountRef><FullName>Accounts Payable</FullName></APAccountRef><TxnDate>2024-05-06</TxnDate>"
    "<TotalAmount>190.00</TotalAmount><RefNumber>R-4</RefNumber><Memo>Dock 2</Memo>"
    "<LinkedTxn><TxnID>7-1</TxnID><TxnType>PurchaseOrder</TxnType><TxnDate>2024-05-01</TxnDate>"
    "<RefNumber>PO-1</RefNumber><LinkType>QUANTYPE</LinkType><Amount>90.00</Amount></LinkedTxn>"
    "<ExpenseLineRet><TxnLineID>6-2</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef>"
    "<Amount>100.00</Amount></ExpenseLineRet>"
    "<ItemLineRet><TxnLineID>6-3</TxnLineID><ItemRef><FullName>Labor</FullName></ItemRef><Quantity>2</Quantity>"
    "<Amount>90.00</Amount></ItemLineRet></ItemReceiptRet>";

// Item receipts are added from fwXML 4.0 on: each test starts there.
class ItemReceiptTest : public test_support::CompanyWithItemsTest {
protected:
  void SetUp() override {
    CompanyWithItemsTest::SetUp();
    // The base fixture's set-up runs first, so that this version is the one left in force when a
    // test body starts.
    SetVersion("4.0", "4");
    // Add raises MasterOnly on a collection that is not the master, so without this the tests that
    // build receipts would stop at their first Add.
    receipts->SetIsMaster(true);
  }

  Ref<ItemReceipts> receipts = New<ItemReceipts>();
};

TEST_F(ItemReceiptTest, TheAddRequestIsTheGoldenOneByteForByteAndLeavesTheAccountOutBelowFwxml20) {
  // An ampersand cannot stand raw in XML text, so this memo also brings its escaping into the byte
  // for byte comparison.
  const Ref<ItemReceipt> receipt = receipts->Add(
      {.Vendor = "Harbour Estates", .TxnDate = Date::FromParts(2024, 5, 6), .RefNumber = "R-4", .Memo = "Dock 2 & 3"});
  // The account has to be set while 4.0 is in force: at 1.1, where the next check writes the body,
  // this setter raises FeatureNotSupported.
  receipt->SetAPAccount("Accounts Payable");
  receipt->LinkedTxns()->Add("7-1");
  receipt->ExpenseLines()->Add({.Account = "Rent", .Amount = Money("100"), .Memo = "May"});
  receipt->ItemLines()->Add({.Item = "Labor", .Quantity = Money("2")});
  // A fatal failure inside a helper only returns from the helper, so the macro is what ends the
  // test here instead of going on to the golden request.
  ASSERT_NO_FATAL_FAILURE(ExpectAddBodyLeavesOutBelow(
      *receipt, "<APAccountRef><FullName>Accounts Payable</FullName></APAccountRef>", "1.1", "1.1"));

  // The golden request is the one for 4.0, so the version is set again after a check that works at
  // 1.1.
  SetVersion("4.0", "4");
  ExpectGoldenAdd(*receipts, *receipt, AnswerOfOne("ItemReceiptAddRs", kReceiptRet, "ExpenseLineRet", true),
                  "item-receipt-add-request.xml", "6-1");
}

// The date stays as added at every version; every other change is taken at
// any version, the receipt Dirty, and goes in its modify request.
TEST_F(ItemReceiptTest, AReadReceiptKeepsItsDateAndTakesEveryOtherChangeAtAnyVersion) {
  const Ref<ItemReceipt> receipt = FromRet<ItemReceipt>(kReceiptRet);
  EXPECT_EQ(receipt->LinkedTxns()->Count(), 1);
  EXPECT_EQ(receipt->ItemLines()->Count(), 1);
  // One version below the 4.0 that Add needs and one at it, to show that the refusal of the date
  // does not depend on the version.
  for (const auto& [version, number] : {std::pair{"2.0", "2"}, std::pair{"4.0", "4"}}) {
    SetVersion(version, number);
    EXPECT_THAT(([&] { receipt->SetTxnDate(Date::FromParts(2024, 6, 1)); }),
                RaisesError(errors::FieldCannotBeModified.number, "ItemReceipt"))
        << std::string("the date at fwXML ") + version;
  }
  // A refused setter must leave both the value and the state alone. A receipt turned Dirty here
  // would be sent as a modify at the next commit although nothing in it had changed.
  EXPECT_EQ(receipt->TxnDate(), Date::FromParts(2024, 5, 6));
  EXPECT_EQ(receipt->ObjectState(), foObjectStateClean);

  // At 2.0 a receipt cannot be added, yet one that was read can still be changed, so the limit on
  // Add must not be carried over to the setters.
  SetVersion("2.0", "2");
  receipt->SetMemo("Dock 3");
  EXPECT_EQ(receipt->ObjectState(), foObjectStateDirty);
  // This link joins the 7-1 that came with the read, and the modify below has to name both, the
  // one read before the one added.
  receipt->LinkedTxns()->Add("7-2");
  const std::string modify = BodyOf(*receipt, Body::Modify);
  // TxnID and EditSequence come before the header fields: they tell the product which receipt is
  // meant and which state of it the change was based on.
  EXPECT_TRUE(modify.starts_with("<TxnID>6-1</TxnID><EditSequence>3</EditSequence><VendorRef>")) << modify;
  // Links go out as bare ids between the header and the lines, not in the LinkedTxn form in which
  // they were read. The expense line is written too, under its own id 6-2, although only the memo
  // and the links were changed.
  EXPECT_NE(modify.find("<Memo>Dock 3</Memo><LinkToTxnID>7-1</LinkToTxnID><LinkToTxnID>7-2</LinkToTxnID>"
                        "<ExpenseLineMod><TxnLineID>6-2</TxnLineID>"),
            std::string::npos)
      << modify;
}

TEST_F(ItemReceiptTest, ItsSavedFormReadsBackTheSame) {
  const Ref<ItemReceipt> receipt = FromRet<ItemReceipt>(kReceiptRet);
  // User data is not part of what the product answered, so only the saved form can bring it back.
  receipt->SetUserData(Variant("kept"));
  const std::string saved = BodyOf(*receipt, Body::Saved);
  // The saved body comes without its outer element, so the test puts that around it before reading
  // it again.
  const Ref<ItemReceipt> reread = FromRet<ItemReceipt>("<ItemReceiptRet>" + saved + "</ItemReceiptRet>");
  EXPECT_EQ(BodyOf(*reread, Body::Saved), saved);
  // Equal texts alone would not be enough: a part left out of the saved form would be missing from
  // both and still compare equal. The values are therefore checked one by one as well.
  EXPECT_EQ(reread->TxnId(), "6-1");
  EXPECT_EQ(reread->APAccount(), "Accounts Payable");
  EXPECT_EQ(reread->LinkedTxns()->Count(), 1);
  EXPECT_EQ(reread->ExpenseLines()->Count(), 1);
  EXPECT_EQ(reread->ItemLines()->Count(), 1);
  EXPECT_EQ(reread->UserData().ToString(), "kept");
}

// A name the list lacks raises that list's error and changes nothing; the
// account is there from fwXML 2.0 on.
TEST_F(ItemReceiptTest, ASetterGivenANameItsListLacksRaisesThatListsError) {
  const struct {
    const char* what;
    std::function<void(ItemReceipt&)> set;
    int32_t number;
    const char* source;
    // True where the name has to be looked up with a request. Checking is expected to be found
    // without one and to fail on its type, so that case needs no scripted answer.
    bool asksTheProduct;
  } cases[] = {
      {"vendor", [](ItemReceipt& r) { r.SetVendor("Nobody"); }, errors::VendorDoesNotExist.number,
       "Pellamor:ItemReceipt", true},
      {"account", [](ItemReceipt& r) { r.SetAPAccount("Nobody"); }, errors::BadAccount.number,
       "Pellamor:ItemReceipt", true},
      {"account of another type", [](ItemReceipt& r) { r.SetAPAccount("Checking"); },
       errors::PayablesAccountRequired.number, "Pellamor:ItemReceipt", false},
  };
  for (const auto& c : cases) {
    const Ref<ItemReceipt> receipt = receipts->Add({.Vendor = "Harbour Estates"});
    // Kept before the setter runs, so that the comparison after the error shows that the refused
    // name got into no part of the request.
    const std::string before = BodyOf(*receipt, Body::Add);
    if (c.asksTheProduct) AnswerNoMatch();
    EXPECT_THAT(([&] { c.set(*receipt); }), RaisesError(c.number, c.source)) << c.what;
    EXPECT_EQ(BodyOf(*receipt, Body::Add), before) << c.what;
  }
  SetVersion("1.1", "1.1");
  // Made directly and not through the collection, because Add itself would raise at this version
  // before the account was reached.
  const Ref<ItemReceipt> receipt = New<ItemReceipt>();
  EXPECT_THAT(([&] { receipt->SetAPAccount("Accounts Payable"); }),
              RaisesError(errors::FeatureNotSupported.number, "Pellamor")) << "the account at fwXML 1.1";
  // The getter raises as well and does not return an empty name, so code that runs at 1.1 must not
  // read the account either.
  EXPECT_THAT(([&] { receipt->APAccount(); }),
              RaisesError(errors::FeatureNotSupported.number, "Pellamor")) << "the account's getter at fwXML 1.1";
}

TEST_F(ItemReceiptTest, ValidationNeedsAVendorAndALineOrALinkAndKeepsLinesThatReceiveAnOrder) {
  // Add accepts a receipt with no vendor at all. The gap is reported by Validate, unlike an
  // unknown vendor name, which Add refuses at once.
  const Ref<ItemReceipt> empty = receipts->Add();
  EXPECT_FALSE(empty->Validate());
  // Validate does not stop at the first broken rule: both entries are there, the vendor before the
  // missing line.
  EXPECT_EQ(EntriesOf(*empty->Errors()),
            (std::vector<std::pair<int32_t, std::string>>{{errors::VendorRequired.number, "Vendor"},
                                                          {errors::NeedsLine.number, "0"}}));

  const Ref<ItemReceipt> linked = receipts->Add({.Vendor = "Harbour Estates"});
  linked->LinkedTxns()->Add("7-1");
  EXPECT_TRUE(linked->Validate()) << "a receipt of an order needs no line of its own";

  const Ref<ItemReceipt> receiving = receipts->Add({.Vendor = "Harbour Estates"});
  receiving->ItemLines()->Add();
  // The link id is all this line has, and that is enough for it to count as used.
  receiving->ItemLines()->Add()->SetLinkedTxnId("7-1");
  receiving->ItemLines()->Add();
  // Validate changes the receipt as well as judging it: of the three lines added, the blank one at
  // the end is dropped, which leaves two. Dropping the first one too would move the line that
  // receives the order.
  EXPECT_TRUE(receiving->Validate());
  EXPECT_EQ(receiving->ItemLines()->Count(), 2) << "the blank line before the used one stays, the one after goes";
}

TEST_F(ItemReceiptTest, AddTakesAReceiptFromFwxml40OnTheMasterOnly) {
  SetVersion("3.0", "3");
  EXPECT_THAT(([&] { receipts->Add(); }),
              RaisesError(errors::FeatureNotSupported.number, "Pellamor")) << "Add at fwXML 3.0";
  EXPECT_EQ(receipts->Count(), 0);

  SetVersion("4.0", "4");
  // The clock is read before and after Add, and the date must lie between the two readings.
  // Comparing with a single reading could fail whenever the clock moved on in between.
  const Date before = winsys::CurrentClock().Now();
  const Ref<ItemReceipt> receipt = receipts->Add();
  EXPECT_EQ(receipt->ObjectState(), foObjectStateNew);
  EXPECT_EQ(receipt->Vendor(), "");
  EXPECT_GE(receipt->TxnDate(), before) << "dated now";
  EXPECT_LE(receipt->TxnDate(), winsys::CurrentClock().Now()) << "dated now";
  EXPECT_EQ(receipt->CollectionKey(), "");
  EXPECT_EQ(receipts->Count(), 1);

  AnswerNoMatch();
  EXPECT_THAT(([&] { receipts->Add({.Vendor = "Nobody"}); }),
              RaisesError(errors::VendorDoesNotExist.number, "Pellamor:ItemReceipt"))
      << "an unknown vendor";
  // Still the one receipt from above: an Add that fails on its vendor must not leave a half-made
  // member behind for the next commit to send.
  EXPECT_EQ(receipts->Count(), 1);
  // Version 4.0 is in force here, so it is the master rule that raises, not the version rule
  // tested above.
  EXPECT_THAT(([&] { New<ItemReceipts>()->Add(); }),
              RaisesError(errors::MasterOnly.number, "ItemReceipt")) << "Add on a collection that is not the master";
}

TEST_F(ItemReceiptTest, TheQueriesAskForLinkedTransactionsInGetAllAndTheQueriesOfOne) {
  const struct {
    const char* name;
    std::function<void(ItemReceipts&)> query;
    std::string elements;
  } cases[] = {
      {"GetAll",
       [](ItemReceipts& c) {
         // A MaxReturned of 0 sets no limit and writes no element. PaidStatus is written ahead of
         // IncludeLineItems although it is given last.
         c.GetAll({.IncludeLineItems = true, .MaxReturned = 0, .PaidStatus = fwPaidStatusNotPaidOnly});
       },
       "<PaidStatus>NotPaidOnly</PaidStatus><IncludeLineItems>true</IncludeLineItems>"
       "<IncludeLinkedTxns>true</IncludeLinkedTxns>"},
      {"GetByTxnID", [](ItemReceipts& c) { c.GetByTxnID("6-1"); },
       "<TxnID>6-1</TxnID><IncludeLineItems>true</IncludeLineItems><IncludeLinkedTxns>true</IncludeLinkedTxns>"},
      {"GetBySingleAccount",
       [](ItemReceipts& c) { c.GetBySingleAccount("Accounts Payable", false, {.PaidStatus = fwPaidStatusPaidOnly}); },
       "<AccountFilter><FullName>Accounts Payable</FullName></AccountFilter><PaidStatus>PaidOnly</PaidStatus>"
       "<IncludeLineItems>true</IncludeLineItems><IncludeLinkedTxns>true</IncludeLinkedTxns>"},
      {"GetByDateSpan",
       [](ItemReceipts& c) {
         // The empty end date leaves the range open, so no ToTxnDate is written.
         c.GetByDateSpan(Date::FromParts(2024, 1, 1), Date(), {.UseModifiedDate = false, .IncludeLineItems = true});
       },
       "<TxnDateRangeFilter><FromTxnDate>2024-01-01</FromTxnDate></TxnDateRangeFilter>"
       "<IncludeLineItems>true</IncludeLineItems>"},
      {"GetByRefNumber", [](ItemReceipts& c) { c.GetByRefNumber("A", "B"); },
       "<RefNumberRangeFilter><FromRefNumber>A</FromRefNumber><ToRefNumber>B</ToRefNumber></RefNumberRangeFilter>"
       "<IncludeLineItems>true</IncludeLineItems>"},
  };
  SetVersion("1.1", "1.1");
  // Switched on for every case, so that the date span and number range queries are seen to leave
  // IncludeLinkedTxns out even when it is asked for. With the setting off, its absence there would
  // show nothing.
  receipts->SetIncludeLinkedTxns(true);
  ExpectQueriesAsk(*receipts, "ItemReceipt", cases);
}

// A receipt read without its lines reads them through the master when they
// are first asked for, with the links its read brought; a change to them
// then sends its modify request, though the receipt itself stays Clean.
TEST_F(ItemReceiptTest, ACleanReceiptWhoseLinesChangedSendsItsModify) {
  // The lines are read later through the company's own collection, so that one is made the master
  // too, beside the fixture's.
  company->Collection(CompanyCollection::ItemReceipts).As<ItemReceipts>()->SetIsMaster(true);
  processor->Answer(AnswerOfOne("ItemReceiptQueryRs", kReceiptRet, "ExpenseLineRet", false));
  receipts->GetAll({.IncludeLineItems = false});
  const Ref<ItemReceipt> receipt = receipts->Item(Variant(1));
  ASSERT_TRUE(receipt);
  EXPECT_EQ(receipts->Commit(), 0) << "nothing to send";
  // The answer has to be in place before the lines are touched, because the ExpenseLines call
  // below is what sends the query.
  processor->Answer(AnswerOfOne("ItemReceiptQueryRs", kReceiptRet, "ExpenseLineRet", true));
  ASSERT_EQ(receipt->ExpenseLines()->Count(), 1);
  EXPECT_EQ(MessagesIn(processor->Calls().back().request),
            "<ItemReceiptQueryRq><TxnID>6-1</TxnID><IncludeLineItems>true</IncludeLineItems>"
            "<IncludeLinkedTxns>true</IncludeLinkedTxns></ItemReceiptQueryRq>");
  EXPECT_EQ(receipt->LinkedTxns()->Count(), 1);
  // Counted after the first read: the item lines came in the same answer as the expense lines, so
  // asking for them must not send another request.
  const size_t calls = processor->Calls().size();
  EXPECT_EQ(receipt->ItemLines()->Count(), 1);
  EXPECT_EQ(processor->Calls().size(), calls) << "the lines are read once";

  receipt->ExpenseLines()->Add({.Account = "Wages", .Amount = Money("7")});
  // The state does not show a change made only in the lines, so Commit cannot go by it alone: it
  // has to look at the lines as well, or this change would be lost.
  EXPECT_EQ(receipt->ObjectState(), foObjectStateClean);
  processor->Answer(AnswerOfOne("ItemReceiptModRs", kReceiptRet, "ExpenseLineRet", true));
  EXPECT_EQ(receipts->Commit(), 0);
  const std::string sent = MessagesIn(processor->Calls().back().request);
  // The request id is the receipt's position in the collection, here 1.
  EXPECT_TRUE(sent.starts_with("<ItemReceiptModRq requestID = \"1\"><ItemReceiptMod><TxnID>6-1</TxnID>")) << sent;
  // The added line has no id from the product yet and goes out with -1, while a line that was read
  // keeps its own, such as 6-2.
  EXPECT_NE(sent.find("<ExpenseLineMod><TxnLineID>-1</TxnLineID>"), std::string::npos) << sent;
}

// At fwXML 2.0 too, the answer to the modify of a receipt read with its
// lines is read over them: the receipt ends Clean with the product's values.
TEST_F(ItemReceiptTest, TheAnswerToAModifyIsReadOverLinesAlreadyReadAtFwxml20) {
  SetVersion("2.0", "2");
  processor->Answer(AnswerOfOne("ItemReceiptQueryRs", kReceiptRet, "ExpenseLineRet", true));
  receipts->GetAll();
  const Ref<ItemReceipt> receipt = receipts->Item(Variant(1));
  ASSERT_TRUE(receipt);
  // Makes sure the lines are there before the modify, so that its answer really meets lines
  // already read.
  ASSERT_EQ(receipt->ExpenseLines()->Count(), 1);
  receipt->SetMemo("Dock 3");
  std::string changed = kReceiptRet;
  // The lengths 15 and 6 are those of the texts searched for. If one were no longer in the
  // receipt, find would return npos and replace would throw.
  changed.replace(changed.find("<EditSequence>3"), 15, "<EditSequence>4");
  changed.replace(changed.find("Dock 2"), 6, "Dock 3");
  processor->Answer(AnswerOfOne("ItemReceiptModRs", changed, "ExpenseLineRet", true));
  EXPECT_EQ(receipts->Commit(), 0);
  EXPECT_EQ(receipt->ObjectState(), foObjectStateClean);
  // The test itself sets only the memo, so a 4 here can only have come from the answer. The next
  // modify has to carry it in place of the old 3.
  EXPECT_EQ(receipt->EditSequence(), "4");
  EXPECT_EQ(receipt->Memo(), "Dock 3");
  // The answer's lines take the place of those already read. Had they been appended, each count
  // would be 2.
  EXPECT_EQ(receipt->ExpenseLines()->Count(), 1);
  EXPECT_EQ(receipt->ItemLines()->Count(), 1);
}

}  // namespace
}  // namespace item_receipts
}  // namespace pellamor
