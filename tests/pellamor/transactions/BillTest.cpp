// The bill record: its add, modify and saved bodies, what a read bill holds
// and what a change to it does by version, the setters that look names up
// and what follows them (the vendor's terms, the due date), the discount,
// and its rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pellamor/base/RecordValues.h"
#include "pellamor/base/txnLinkedTransactions.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Terms.h"
#include "pellamor/lists/Vendors.h"
#include "pellamor/transactions/VendorTransaction.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"

namespace pellamor {
namespace bill_records {
namespace {

using automation::ComError;
using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Body;
using test_support::BodyOf;
using test_support::EntriesOf;
using test_support::FromRet;
using test_support::Money;

// The figures agree with one another: the expense line's 100.00 and the item line's 90.00 make the
// 190.00 due, and 6 May plus 30 days is 5 June. OpenAmount is 150.00, so an accessor that returned
// the amount due in its place would be caught.
constexpr const char* kBillRet =
    "<BillRet><TxnID>8-1</TxnID><TimeCreated>2024-05-06T10:00:00</TimeCreated>"
    "<TimeModified>2024-05-06T10:00:00</TimeModified><EditSequence>9</EditSequence><TxnNumber>4</TxnNumber>"
    "<VendorRef><ListID>2-1</ListID><FullName>Harbour Estates</FullName></VendorRef>"
    "<APAccountRef><ListID>3-1</ListID><FullName>Accounts Payable</FullName></APAccountRef>"
    "<TxnDate>2024-05-06</TxnDate><DueDate>2024-06-05</DueDate><AmountDue>190.00</AmountDue>"
    "<RefNumber>H-7</RefNumber><TermsRef><FullName>Net 30</FullName></TermsRef><Memo>May</Memo>"
    "<IsPaid>false</IsPaid>"
    "<LinkedTxn><TxnID>7-1</TxnID><TxnType>PurchaseOrder</TxnType><TxnDate>2024-05-01</TxnDate>"
    "<RefNumber>PO-1</RefNumber><LinkType>QUANTYPE</LinkType><Amount>90.00</Amount></LinkedTxn>"
    "<ExpenseLineRet><TxnLineID>8-2</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef>"
    "<Amount>100.00</Amount></ExpenseLineRet>"
    "<ItemLineRet><TxnLineID>8-3</TxnLineID><ItemRef><FullName>Labor</FullName></ItemRef><Quantity>2</Quantity>"
    "<Amount>90.00</Amount></ItemLineRet><OpenAmount>150.00</OpenAmount></BillRet>";

class BillTest : public test_support::CompanyWithTermsTest {
protected:
  // A new bill with every header field and one line of each set.
  Ref<Bill> FilledBill() {
    const auto bill = New<Bill>();
    bill->SetVendor("Quay Traders");
    bill->SetAPAccount("Accounts Payable");
    // The time of day must not reach the request: the expected bodies hold the date 2024-05-06
    // alone.
    bill->SetTxnDate(Date::FromParts(2024, 5, 6, 14, 30, 0));
    // No due date is set here. It follows from the date and these terms, so changing either one
    // also changes the DueDate that the add body test expects.
    bill->SetTerms("Net 30");
    bill->SetRefNumber("Q-1");
    bill->SetMemo("May");
    bill->LinkedTxns()->Add("7-1");
    bill->ExpenseLines()->Add({.Account = "Rent", .Amount = Money("100"), .Memo = "May"});
    // Only the item and quantity are given. The description and the cost of 45 come from the item,
    // and the amount from 2 x 45 = 90.
    bill->ItemLines()->Add({.Item = "Labor", .Quantity = Money("2")});
    return bill;
  }
};

TEST_F(BillTest, TheAddBodyWritesTheHeaderTheLinksThenTheExpenseAndItemLines) {
  const Ref<Bill> bill = FilledBill();
  // Amounts are written with two decimals, but quantity and cost are padded to seven digits before
  // the point and four after it, so 2 becomes 0000002.0000.
  const std::string lines =
      "<ExpenseLineAdd><AccountRef><FullName>Rent</FullName></AccountRef><Amount>100.00</Amount>"
      "<Memo>May</Memo></ExpenseLineAdd>"
      "<ItemLineAdd><ItemRef><FullName>Labor</FullName></ItemRef><Desc>Hourly labor</Desc>"
      "<Quantity>0000002.0000</Quantity><Cost>0000045.0000</Cost><Amount>90.00</Amount></ItemLineAdd>";
  // This part is kept apart from the vendor and account because both versions below must write it
  // alike. The due date is 30 days after 6 May.
  const std::string header = "<TxnDate>2024-05-06</TxnDate><DueDate>2024-06-05</DueDate><RefNumber>Q-1</RefNumber>"
                             "<TermsRef><FullName>Net 30</FullName></TermsRef><Memo>May</Memo>"
                             "<LinkToTxnID>7-1</LinkToTxnID>";
  EXPECT_EQ(BodyOf(*bill, Body::Add), "<VendorRef><FullName>Quay Traders</FullName></VendorRef>"
                                      "<APAccountRef><FullName>Accounts Payable</FullName></APAccountRef>" +
                                          header + lines);
  // The amount due of a new bill is the sum of its lines, 100 for the expense and 2 x 45 for the
  // item; nobody sets it.
  EXPECT_EQ(bill->AmountDue(), Money("190"));
  // Before fwXML 2.0 the product knows no accounts-payable account.
  SetVersion("1.1", "1.1");
  // The same bill is written again without being touched, so the version is consulted when the
  // body is written and not when the account is set.
  EXPECT_EQ(BodyOf(*bill, Body::Add), "<VendorRef><FullName>Quay Traders</FullName></VendorRef>" + header + lines);
}

TEST_F(BillTest, AReadBillHoldsWhatTheProductSaysAndItsSavedFormReadsBackTheSame) {
  const Ref<Bill> bill = FromRet<Bill>(kBillRet);
  EXPECT_EQ(bill->ObjectState(), foObjectStateClean);
  EXPECT_EQ(bill->TxnId(), "8-1");
  EXPECT_EQ(bill->TxnNumber(), 4);
  EXPECT_EQ(bill->Vendor(), "Harbour Estates");
  EXPECT_EQ(bill->APAccount(), "Accounts Payable");
  EXPECT_EQ(bill->Terms(), "Net 30");
  EXPECT_EQ(bill->DueDate(), Date::FromParts(2024, 6, 5));
  EXPECT_EQ(bill->AmountDue(), Money("190"));
  EXPECT_EQ(bill->OpenAmount(), Money("150"));
  EXPECT_FALSE(bill->IsPaid());
  ASSERT_EQ(bill->LinkedTxns()->Count(), 1);
  // Positions in the collections start at 1, not 0.
  EXPECT_EQ(bill->LinkedTxns()->Item(Variant(1))->RefNumber(), "PO-1");
  EXPECT_EQ(bill->ExpenseLines()->Count(), 1);
  EXPECT_EQ(bill->ItemLines()->Item(Variant(1))->TxnLineId(), "8-3");

  // Everything the reader reads is saved, so that a save file loses nothing.
  const std::string saved = "<BillRet>" + BodyOf(*bill, Body::Saved) + "</BillRet>";
  const Ref<Bill> reread = FromRet<Bill>(saved);
  // Equal bodies alone prove too little: a field that the writer leaves out would be missing from
  // both. The checks after this one therefore look at values in the bill that was read again.
  EXPECT_EQ(BodyOf(*reread, Body::Saved), BodyOf(*bill, Body::Saved));
  EXPECT_EQ(reread->APAccount(), "Accounts Payable");
  EXPECT_EQ(reread->OpenAmount(), Money("150"));
  EXPECT_EQ(reread->LinkedTxns()->Count(), 1);
}

// A bill's links are those its answer gave: none when it gave none, written
// as none; the same collection at every access, emptied and refilled when
// the bill is read anew.
TEST_F(BillTest, AReadBillsLinksAreWhatItsAnswerGaveInOneCollectionThatAReadRefills) {
  // The unlinked text is the same answer with its one link cut out, from the start of the opening
  // tag to the end of the closing one. A second link in kBillRet would survive this and break the
  // counts of zero.
  std::string unlinked = kBillRet;
  const size_t link = unlinked.find("<LinkedTxn>");
  unlinked.erase(link, unlinked.find("</LinkedTxn>") + std::string("</LinkedTxn>").size() - link);
  const Ref<Bill> bill = FromRet<Bill>(unlinked);
  // The search is for the bare name, without brackets, so that an empty element or one with a
  // longer name starting the same way is found too.
  EXPECT_EQ(BodyOf(*bill, Body::Saved).find("LinkedTxn"), std::string::npos);
  const Ref<txnLinkedTransactions> links = bill->LinkedTxns();
  EXPECT_EQ(links->Count(), 0);
  EXPECT_EQ(bill->LinkedTxns(), links);
  // The order of the reads matters. The bill starts without links, so the first read has to fill
  // the collection (0 to 1) and the second has to empty it (1 to 0). A reader that only appended
  // would still hold 1 after the second.
  const struct {
    const char* what;
    std::string ret;
    int32_t links;
  } reads[] = {{"with a link", kBillRet, 1}, {"without links", unlinked, 0}};
  for (const auto& read : reads) {
    bill->ParseRet(RowRef::OfRetText(read.ret));
    // The reference taken before the reads must stay valid for a caller who kept it, so the
    // collection's identity is checked as well as its count.
    EXPECT_EQ(bill->LinkedTxns(), links) << read.what;
    EXPECT_EQ(links->Count(), read.links) << read.what;
    EXPECT_EQ(BodyOf(*bill, Body::Saved).find("<LinkedTxn>") != std::string::npos, read.links > 0) << read.what;
  }
}

TEST_F(BillTest, AReadBillRefusesChangesUpToFwxml20AndBecomesDirtyAfter) {
  const Ref<Bill> bill = FromRet<Bill>(kBillRet);
  SetVersion("2.0", "2");
  try {
    bill->SetMemo("June");
    // Reaching this line means that nothing was thrown. Without it the test would pass when the
    // change is accepted.
    ADD_FAILURE() << "a change at fwXML 2.0 was taken";
  } catch (const ComError& error) {
    EXPECT_EQ(error.Number(), errors::FieldCannotBeModified.number);
    EXPECT_EQ(error.Source(), "Bill");
  }
  // The refusal has to come before anything is stored: neither the memo nor the state may have
  // moved.
  EXPECT_EQ(bill->Memo(), "May");
  EXPECT_EQ(bill->ObjectState(), foObjectStateClean);
  SetVersion("3.0", "3");
  bill->SetMemo("June");
  EXPECT_EQ(bill->ObjectState(), foObjectStateDirty);
  // The first 52 characters are the 48 of the ID and edit sequence elements plus the four that
  // begin the vendor's. This fixes which elements lead the body without repeating the rest of it.
  EXPECT_EQ(BodyOf(*bill, Body::Modify).substr(0, 52), "<TxnID>8-1</TxnID><EditSequence>9</EditSequence><Ven");
}

// A name the list lacks raises that list's "does not exist" error and
// changes nothing.
TEST_F(BillTest, ASetterGivenANameItsListLacksRaisesThatListsError) {
  // The last case differs from the others: Checking is expected to be found, but as an account of
  // the wrong type, and so it has an error of its own.
  const struct {
    const char* what;
    std::function<void(Bill&)> set;
    int32_t number;
  } cases[] = {
      {"vendor", [](Bill& bill) { bill.SetVendor("Nobody"); }, errors::VendorDoesNotExist.number},
      {"terms", [](Bill& bill) { bill.SetTerms("Nobody"); }, errors::TermCodeDoesNotExist.number},
      {"account", [](Bill& bill) { bill.SetAPAccount("Nobody"); }, errors::BadAccount.number},
      {"account of another type", [](Bill& bill) { bill.SetAPAccount("Checking"); },
       errors::PayablesAccountRequired.number},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh bill, filled before the failing answer is arranged, because
    // FilledBill's own setters have to find their names.
    const Ref<Bill> bill = FilledBill();
    const std::string before = BodyOf(*bill, Body::Add);
    // The expected error number decides which cases need a lookup without a match. A new case
    // whose name does exist must be excluded here as well.
    if (c.number != errors::PayablesAccountRequired.number) AnswerNoMatch();
    try {
      c.set(*bill);
      ADD_FAILURE() << c.what << " was taken";
    } catch (const ComError& error) {
      EXPECT_EQ(error.Number(), c.number) << c.what;
      // The source carries the library's prefix for a failed lookup, whereas a refused change to a
      // read bill reports plain "Bill".
      EXPECT_EQ(error.Source(), "Pellamor:Bill") << c.what;
    }
    // Comparing the whole add body also catches side effects, such as a due date worked out again
    // before the lookup failed.
    EXPECT_EQ(BodyOf(*bill, Body::Add), before) << c.what;
  }
}

TEST_F(BillTest, TheVendorBringsItsTermsAndTheTermsAndDateTheDueDate) {
  const auto bill = New<Bill>();
  // The steps of this test build on one another, each starting from the terms and dates that the
  // last one left, so they can't be reordered.
  bill->SetTxnDate(Date::FromParts(2024, 1, 14));
  EXPECT_EQ(bill->DueDate(), Date::FromParts(2024, 1, 24)) << "ten days without terms";
  // The tenth of January lies before the transaction date of the 14th, so the due date moves on to
  // 10 February.
  bill->SetTerms("Tenth");
  EXPECT_EQ(bill->DueDate(), Date::FromParts(2024, 2, 10)) << "never before the transaction date";
  bill->SetVendor("Quay Traders");
  EXPECT_EQ(bill->Terms(), "Tenth") << "a vendor without terms leaves them";
  // This vendor has terms of its own, which replace the ones set by hand and move the due date as
  // well: 14 January plus 30 days is 13 February.
  bill->SetVendor("Lindqvist Supply");
  EXPECT_EQ(bill->Terms(), "Net 30");
  EXPECT_EQ(bill->DueDate(), Date::FromParts(2024, 2, 13));
  bill->SetDueDate(Date::FromParts(2024, 3, 1));
  EXPECT_EQ(bill->DueDate(), Date::FromParts(2024, 3, 1)) << "a due date set stays";
  bill->SetTerms("");
  EXPECT_EQ(bill->Terms(), "Net 30") << "terms are not removed";
  // A due date set by hand lasts only until the transaction date changes. The 1 March set above is
  // replaced by 1 March plus 30 days, 31 March.
  bill->SetTxnDate(Date::FromParts(2024, 3, 1));
  EXPECT_EQ(bill->DueDate(), Date::FromParts(2024, 3, 31));
}

TEST_F(BillTest, TheDiscountComesFromTheTerms) {
  const auto bill = New<Bill>();
  bill->SetTxnDate(Date::FromParts(2024, 3, 1));
  EXPECT_EQ(bill->DiscountDate(), Date());
  EXPECT_EQ(bill->DiscountAmount(), Currency());
  bill->SetTerms("Net 30");
  // The line is added after the terms, so a discount worked out once, when the terms were set,
  // would still be zero. The exact result for 5.00 is 0.125, a tie that rounding to the even cent
  // would turn into 0.12.
  bill->ExpenseLines()->Add({.Account = "Rent", .Amount = Money("5")});
  EXPECT_EQ(bill->DiscountDate(), Date::FromParts(2024, 3, 11));
  EXPECT_EQ(bill->DiscountAmount(), Money("0.13")) << "2.5 % of 5.00, half a cent up";
}

TEST_F(BillTest, ValidationNeedsAVendorAndALineOrALinkAndDropsTrailingBlankLines) {
  // The expected errors are compared in order, the vendor's before the missing line's, and an
  // empty list also means that Validate must return true.
  const struct {
    const char* what;
    std::function<void(Bill&)> fill;
    std::vector<std::pair<int32_t, std::string>> errors;
    int32_t itemLinesLeft;
  } cases[] = {
      {"nothing", [](Bill&) {}, {{errors::VendorRequired.number, "Vendor"}, {errors::NeedsLine.number, "0"}}, 0},
      {"a link alone", [](Bill& bill) { bill.SetVendor("Quay Traders"); bill.LinkedTxns()->Add("7-1"); }, {}, 0},
      {"an item, then blank lines",
       [](Bill& bill) {
         bill.SetVendor("Quay Traders");
         bill.ItemLines()->Add({.Item = "Labor", .Quantity = Money("1")});
         // Two blank lines follow the real one, so dropping just the last line would leave 2
         // instead of 1.
         bill.ItemLines()->Add();
         bill.ItemLines()->Add();
       },
       {},
       1},
      {"a line that receives an order's line",
       [](Bill& bill) {
         bill.SetVendor("Quay Traders");
         // This line names no item, yet its link to an order keeps it from counting as blank. It
         // must survive validation and satisfies the need for a line.
         bill.ItemLines()->Add()->SetLinkedTxnId("7-1");
       },
       {},
       1},
  };
  for (const auto& c : cases) {
    const auto bill = New<Bill>();
    c.fill(*bill);
    // Validate has to run first: it fills the error list and removes the blank lines that the next
    // two checks look at.
    EXPECT_EQ(bill->Validate(), c.errors.empty()) << c.what;
    EXPECT_EQ(EntriesOf(*bill->Errors()), c.errors) << c.what;
    EXPECT_EQ(bill->ItemLines()->Count(), c.itemLinesLeft) << c.what;
  }
  const Ref<Bill> read = FromRet<Bill>(kBillRet);
  // Adding a line leaves a read bill Clean, so validation returns true without judging the blank
  // line.
  read->ItemLines()->Add();
  EXPECT_TRUE(read->Validate()) << "a Clean bill is not looked at";
}

}  // namespace
}  // namespace bill_records
}  // namespace pellamor
