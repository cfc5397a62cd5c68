// Bills, vendor credits, item receipts and purchase orders against the
// simulated product holding the sample company (its four open bills, two
// credits and four purchase orders): a bill added with its lines and read
// back with what the product gave it (amount due, open amount, paid flag), a
// bill that receives a purchase order and the links and received quantities
// both then report, a receipt of part of an order, an order added and
// changed, a change to a read bill, the queries by paid status and account,
// a void and a deletion, and a credit added and read back open.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "pellamor/base/txnLinkedTransactions.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/session/TypedCollections.h"
#include "pellamor/transactions/PurchaseOrders.h"
#include "pellamor/transactions/VendorCollections.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/fenwold/SampleCompany.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor {
namespace purchases_product {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;

// The text of the first element `tag` of an answer that follows the first
// element `within` (the whole answer when it is empty); of the references
// only "&amp;" stands in the sample's names.
std::string TextOf(const std::string& answer, const std::string& tag, const std::string& within = {}) {
  // An element `within` that the answer lacks leaves `from` at npos, and the next line then starts
  // its search at the end of the answer, so the result is empty and not some other element's text.
  const size_t from = within.empty() ? 0 : answer.find("<" + within + ">");
  // The tag is matched with its closing bracket, so an element written with attributes is not
  // found. The search starts at `within` but does not stop at its end: where `within` holds no
  // such tag, the next one further on is taken.
  const size_t open = answer.find("<" + tag + ">", from == std::string::npos ? answer.size() : from);
  if (open == std::string::npos) return {};
  // The 2 counts the angle brackets of the opening tag: "<TxnID>" found at 10 has its text at 10 +
  // 5 + 2 = 17.
  const size_t begin = open + tag.size() + 2;
  // Without a closing tag, find gives npos and the length becomes huge; substr then cuts it to
  // what is left of the answer.
  std::string text = answer.substr(begin, answer.find("</" + tag + ">", begin) - begin);
  // The search goes on one past the "&" just written, so that it is not read as the start of
  // another reference: "&amp;amp;" becomes "&amp;" and stays so.
  for (size_t at = text.find("&amp;"); at != std::string::npos; at = text.find("&amp;", at + 1))
    text.replace(at, 5, "&");
  return text;
}

// Each test gets a company file and a connection of its own, since gtest builds a new fixture for
// every test; what one test voids, deletes or receives does not reach the next. Tests add and
// change bills through `bills` and read them back through collections made with New, which never
// held the added object.
class PurchasesAgainstProduct : public test_support::ConnectionTest {
protected:
  // The order matters: the company file has to be written before Connect, and the connection has
  // to stand before its company can give the bills collection. With errorMode off, the tests judge
  // commits by their return values and failed lookups by Errors().
  void SetUp() override {
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 1});
    connection->Connect("", "Purchases tests", fwOpenModeDontCare);
    Session().errorMode = false;
    bills = TypedCollections(connection->Company()).Bills();
  }

  // Sends messages to the product outside the library, as another program
  // would; the product's answer.
  std::string SendToProduct(std::string_view messages) {
    // The request goes out under the session's own ticket, so this works only once SetUp has
    // connected.
    return SessionProcessor()->ProcessRequest(Session().ticket, fenwold::test_support::Request(messages));
  }

  // A bill from the vendor of the sample's first bill, with an expense line,
  // committed.
  Ref<Bill> CommitSupplyBill(const std::string& number) {
    // The sample bill is read through a separate collection, so `bills` holds nothing but what the
    // test itself adds. The helper returns a value, which rules out gtest's ASSERT macros here; a
    // failed EXPECT is reported and the code runs on.
    const auto sample = New<Bills>();
    EXPECT_EQ(sample->GetByRefNumber("SB-701", "SB-701"), 1);
    // The vendor's name is taken from a bill the company already holds, so the new bill names a
    // vendor that exists. Positions in Item start at 1.
    const Ref<Bill> bill = bills->Add({.Vendor = sample->Item(Variant(1))->Vendor(),
                                       .TxnDate = Date::FromParts(2024, 5, 6), .DueDate = Date::FromParts(2024, 6, 5),
                                       .RefNumber = number, .Memo = "Supplies"});
    bill->SetAPAccount("Accounts Payable");
    // This single line of 50 is the whole bill, and the tests that read the bill back count on it.
    bill->ExpenseLines()->Add({.Account = "Office Supplies", .Amount = Currency::Parse("50"), .Memo = "Pens"});
    EXPECT_EQ(bills->Commit(), 0) << FirstError(*bill);
    return bill;
  }

  // The collection whose Commit, Void and Delete reach the product; a test that goes on to read an
  // added bill through it clears it first.
  Ref<Bills> bills;
};

TEST_F(PurchasesAgainstProduct, ABillIsAddedWithItsLinesAndReadBackOpen) {
  const Ref<Bill> added = CommitSupplyBill("B-2001");
  // The committed object itself takes on the TxnID the product gave; everything below looks the
  // bill up by it, so the test stops here without one.
  ASSERT_FALSE(added->TxnId().empty());
  EXPECT_EQ(added->ObjectState(), foObjectStateClean);

  const auto reader = New<Bills>();
  const Ref<Bill> read = reader->GetByTxnID(added->TxnId());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->RefNumber(), "B-2001");
  EXPECT_EQ(read->Memo(), "Supplies");
  EXPECT_EQ(read->APAccount(), "Accounts Payable");
  EXPECT_EQ(read->DueDate(), Date::FromParts(2024, 6, 5));
  // The bill was given no amount: 50 is the sum of its one expense line, and as nothing has been
  // paid, the open amount is the same 50.
  EXPECT_EQ(read->AmountDue(), Currency::Parse("50"));
  EXPECT_EQ(read->OpenAmount(), Currency::Parse("50"));
  EXPECT_FALSE(read->IsPaid());
  ASSERT_EQ(read->ExpenseLines()->Count(), 1);
  EXPECT_EQ(read->ExpenseLines()->Item(Variant(1))->Memo(), "Pens");

  // A read bill takes changes from fwXML 2.1 on, and a commit sends them.
  read->SetMemo("Supplies and pens");
  // Setting the memo marks the record dirty and sends nothing. The reader is never committed, so
  // this change is dropped and made again below on a bill that `bills` read.
  EXPECT_EQ(read->ObjectState(), foObjectStateDirty);
  // Clearing takes the added bill out of the collection, so that the one committed next is the
  // bill as read. The test's own Ref keeps `added` alive, and its TxnID can still be used.
  bills->Clear();
  const Ref<Bill> changed = bills->GetByTxnID(added->TxnId());
  changed->SetMemo("Supplies and pens");
  EXPECT_EQ(bills->Commit(), 0) << FirstError(*changed);
  EXPECT_EQ(New<Bills>()->GetByTxnID(added->TxnId())->Memo(), "Supplies and pens");
}

TEST_F(PurchasesAgainstProduct, ABillReceivesAPurchaseOrderAndBothReportTheLink) {
  const std::string order = SendToProduct(
      "<PurchaseOrderQueryRq><RefNumber>PO-501</RefNumber><IncludeLineItems>true</IncludeLineItems>"
      "</PurchaseOrderQueryRq>");
  // TextOf takes the first match, so this relies on the order's own TxnID coming before any other
  // in the answer.
  const std::string orderId = TextOf(order, "TxnID");
  const Currency orderTotal = Currency::Parse(TextOf(order, "TotalAmount"));
  ASSERT_FALSE(orderId.empty()) << order;

  // An answer can hold several FullName elements, so the vendor's is looked for from VendorRef on.
  const Ref<Bill> bill = bills->Add(
      {.Vendor = TextOf(order, "FullName", "VendorRef"), .TxnDate = Date::FromParts(2024, 5, 6), .RefNumber = "B-PO"});
  // The link names the order by its TxnID alone; the bill is given neither lines nor an amount.
  bill->LinkedTxns()->Add(orderId);
  EXPECT_TRUE(bill->Validate()) << "a bill that receives an order needs no line of its own";
  EXPECT_EQ(bills->Commit(), 0) << FirstError(*bill);
  // The committed bill now holds an amount the test never set, equal to the total read from the
  // order beforehand.
  EXPECT_EQ(bill->AmountDue(), orderTotal) << "the order's lines, received";

  const auto reader = New<Bills>();
  // Links have to be asked for before the read.
  reader->SetIncludeLinkedTxns(true);
  const Ref<Bill> read = reader->GetByTxnID(bill->TxnId());
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->LinkedTxns()->Count(), 1);
  EXPECT_EQ(read->LinkedTxns()->Item(Variant(1))->TxnId(), orderId);
  EXPECT_EQ(read->LinkedTxns()->Item(Variant(1))->RefNumber(), "PO-501");
  // The bill was added without lines, so this one comes from the order it received.
  EXPECT_EQ(read->ItemLines()->Count(), 1);
  EXPECT_EQ(read->ItemLines()->Item(Variant(1))->Item(), "Paper Ream");

  // The same link seen from the other side, with the order read only after the bill was committed.
  const auto orders = New<PurchaseOrders>();
  orders->SetIncludeLinkedTxns(true);
  const Ref<PurchaseOrder> received = orders->GetByTxnID(orderId);
  ASSERT_NE(received, nullptr);
  EXPECT_TRUE(received->IsFullyReceived());
  ASSERT_EQ(received->LinkedTxns()->Count(), 1);
  EXPECT_EQ(received->LinkedTxns()->Item(Variant(1))->TxnId(), bill->TxnId());
  const Ref<txnItemLine> line = received->ItemLines()->Item(Variant(1));
  EXPECT_EQ(line->ReceivedQuantity(), line->Quantity()) << "the bill received the whole line";
}

// A receipt of part of an order: the order's line counts what was received,
// and the receipt and the order report each other.
TEST_F(PurchasesAgainstProduct, AnItemReceiptReceivesPartOfAPurchaseOrder) {
  const auto orders = New<PurchaseOrders>();
  orders->SetIncludeLinkedTxns(true);
  ASSERT_EQ(orders->GetByRefNumber("PO-502", "PO-502"), 1);
  const Ref<PurchaseOrder> order = orders->Item(Variant(1));
  // Kept for comparison after the receipt. The order has to ask for more than the 4 received
  // below, or it would count as fully received.
  const Currency ordered = order->ItemLines()->Item(Variant(1))->Quantity();

  const Ref<ItemReceipts> receipts = TypedCollections(connection->Company()).ItemReceipts();
  const Ref<ItemReceipt> receipt = receipts->Add(
      {.Vendor = order->Vendor(), .TxnDate = Date::FromParts(2024, 5, 6), .RefNumber = "IR-7", .Memo = "Dock 2"});
  const Ref<txnItemLine> part = receipt->ItemLines()->Add({.Item = "Paper Ream", .Quantity = Currency::Parse("4")});
  // The receipt's line names both the order and the line within it, so that the received quantity
  // can be counted on that very line.
  part->SetLinkedTxnId(order->TxnId());
  part->SetLinkedTxnLineId(order->ItemLines()->Item(Variant(1))->TxnLineId());
  EXPECT_EQ(receipts->Commit(), 0) << FirstError(*receipt);
  ASSERT_FALSE(receipt->TxnId().empty());

  const auto reader = New<ItemReceipts>();
  reader->SetIncludeLinkedTxns(true);
  const Ref<ItemReceipt> read = reader->GetByTxnID(receipt->TxnId());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->RefNumber(), "IR-7");
  EXPECT_EQ(read->Memo(), "Dock 2");
  ASSERT_EQ(read->LinkedTxns()->Count(), 1);
  EXPECT_EQ(read->LinkedTxns()->Item(Variant(1))->TxnId(), order->TxnId());
  ASSERT_EQ(read->ItemLines()->Count(), 1);
  EXPECT_EQ(read->ItemLines()->Item(Variant(1))->Quantity(), Currency::Parse("4"));

  // The order is read anew because `order` was read before the receipt existed. Receiving 4 raises
  // the received quantity and leaves the ordered one as it was.
  const Ref<PurchaseOrder> reread = New<PurchaseOrders>()->GetByTxnID(order->TxnId());
  ASSERT_NE(reread, nullptr);
  EXPECT_EQ(reread->ItemLines()->Item(Variant(1))->ReceivedQuantity(), Currency::Parse("4"));
  EXPECT_EQ(reread->ItemLines()->Item(Variant(1))->Quantity(), ordered);
  EXPECT_FALSE(reread->IsFullyReceived());

  // A read receipt takes changes and sends them.
  receipts->Clear();
  const Ref<ItemReceipt> changed = receipts->GetByTxnID(receipt->TxnId());
  changed->SetMemo("Dock 3");
  EXPECT_EQ(receipts->Commit(), 0) << FirstError(*changed);
  EXPECT_EQ(New<ItemReceipts>()->GetByTxnID(receipt->TxnId())->Memo(), "Dock 3");
}

// An order received by a bill and another by a receipt, each record read
// with its links and without its lines: the lines read later, through
// masters that ask for no links, leave the record its links.
TEST_F(PurchasesAgainstProduct, LinesReadLaterKeepTheLinksTheFirstReadAskedFor) {
  const auto orders = New<PurchaseOrders>();
  // The range takes in both orders, and the test relies on PO-501 coming first and PO-502 second.
  ASSERT_EQ(orders->GetByRefNumber("PO-501", "PO-502"), 2);
  const Ref<PurchaseOrder> billed = orders->Item(Variant(1));
  const Ref<PurchaseOrder> part = orders->Item(Variant(2));
  const Ref<Bill> bill = bills->Add({.Vendor = billed->Vendor(), .TxnDate = Date::FromParts(2024, 5, 6)});
  bill->LinkedTxns()->Add(billed->TxnId());
  ASSERT_EQ(bills->Commit(), 0) << FirstError(*bill);
  const Ref<ItemReceipts> receipts = TypedCollections(connection->Company()).ItemReceipts();
  const Ref<ItemReceipt> receipt = receipts->Add({.Vendor = part->Vendor(), .TxnDate = Date::FromParts(2024, 5, 6)});
  const Ref<txnItemLine> received = receipt->ItemLines()->Add({.Item = "Paper Ream", .Quantity = Currency::Parse("4")});
  received->SetLinkedTxnId(part->TxnId());
  received->SetLinkedTxnLineId(part->ItemLines()->Item(Variant(1))->TxnLineId());
  ASSERT_EQ(receipts->Commit(), 0) << FirstError(*receipt);

  // Links before and after the lines are read, and how many lines came.
  using Reading = std::tuple<int32_t, int32_t, int32_t>;
  // Written once for the three kinds of collection, which share these calls. ItemLines() is what
  // brings in the lines left out of the first read, so the links are counted once before it and
  // once after.
  const auto readLater = [](auto reader, const std::string& txnId) {
    reader->SetIncludeLinkedTxns(true);
    const auto record = reader->GetByTxnID(txnId, {.IncludeLineItems = false});
    // A lambda that returns a value cannot use ASSERT, so a missing record gives -1, which no
    // count can be, and the comparison fails.
    if (!record) return Reading{-1, -1, -1};
    const int32_t before = record->LinkedTxns()->Count();
    const int32_t lines = record->ItemLines()->Count();
    return Reading{before, lines, record->LinkedTxns()->Count()};
  };
  // One link, one line, still one link; a reading of 1, 1, 0 would mean that fetching the lines
  // had lost the link. The parentheses keep the macro from splitting the braces at their commas.
  EXPECT_EQ(readLater(New<PurchaseOrders>(), billed->TxnId()), (Reading{1, 1, 1})) << "an order";
  EXPECT_EQ(readLater(New<Bills>(), bill->TxnId()), (Reading{1, 1, 1})) << "a bill";
  EXPECT_EQ(readLater(New<ItemReceipts>(), receipt->TxnId()), (Reading{1, 1, 1})) << "a receipt";
}

TEST_F(PurchasesAgainstProduct, APurchaseOrderIsAddedWithItsLinesAndChangedAfter) {
  const auto sample = New<PurchaseOrders>();
  ASSERT_EQ(sample->GetByRefNumber("PO-501", "PO-501"), 1);
  const Ref<PurchaseOrders> orders = TypedCollections(connection->Company()).PurchaseOrders();
  const Ref<PurchaseOrder> order = orders->Add({.Vendor = sample->Item(Variant(1))->Vendor(),
                                                .TxnDate = Date::FromParts(2024, 5, 6), .RefNumber = "PO-900",
                                                .ExpectedDate = Date::FromParts(2024, 5, 20),
                                                .VendorMessage = "Call first", .Memo = "Spring"});
  order->ItemLines()->Add({.Item = "Paper Ream", .Quantity = Currency::Parse("3")});
  // Taken before the commit: the line names an item and a quantity but no price, and the total is
  // already more than nothing. The order read back has to show the same figure.
  const Currency total = order->TotalAmount();
  EXPECT_NE(total, Currency());
  EXPECT_EQ(orders->Commit(), 0) << FirstError(*order);
  ASSERT_FALSE(order->TxnId().empty());

  const Ref<PurchaseOrder> read = New<PurchaseOrders>()->GetByTxnID(order->TxnId());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->RefNumber(), "PO-900");
  EXPECT_EQ(read->VendorMessage(), "Call first");
  EXPECT_EQ(read->TotalAmount(), total);
  EXPECT_FALSE(read->IsFullyReceived());
  ASSERT_EQ(read->ItemLines()->Count(), 1);
  EXPECT_EQ(read->ItemLines()->Item(Variant(1))->Item(), "Paper Ream");

  orders->Clear();
  const Ref<PurchaseOrder> changed = orders->GetByTxnID(order->TxnId());
  changed->SetMemo("Spring and summer");
  // The same item again makes a line of its own and is not merged into the first, hence the two
  // lines expected below.
  changed->ItemLines()->Add({.Item = "Paper Ream", .Quantity = Currency::Parse("1")});
  EXPECT_EQ(orders->Commit(), 0) << FirstError(*changed);
  const Ref<PurchaseOrder> after = New<PurchaseOrders>()->GetByTxnID(order->TxnId());
  EXPECT_EQ(after->Memo(), "Spring and summer");
  EXPECT_EQ(after->ItemLines()->Count(), 2);
}

// The dates set on a new order and the dates and closing flag set on a read
// one reach the product with the order's commit.
TEST_F(PurchasesAgainstProduct, AnOrdersDatesAndClosingFlagReachTheProductWithItsCommit) {
  const auto sample = New<PurchaseOrders>();
  ASSERT_EQ(sample->GetByRefNumber("PO-501", "PO-501"), 1);
  const Ref<PurchaseOrders> orders = TypedCollections(connection->Company()).PurchaseOrders();
  // The three dates all differ, so a date sent in another's place would show when the order is
  // read back.
  const Ref<PurchaseOrder> order = orders->Add({.Vendor = sample->Item(Variant(1))->Vendor(),
                                                .TxnDate = Date::FromParts(2024, 5, 6), .RefNumber = "PO-901",
                                                .DueDate = Date::FromParts(2024, 5, 9),
                                                .ExpectedDate = Date::FromParts(2024, 5, 20)});
  order->ItemLines()->Add({.Item = "Paper Ream", .Quantity = Currency::Parse("3")});
  ASSERT_EQ(orders->Commit(), 0) << FirstError(*order);
  const Ref<PurchaseOrder> added = New<PurchaseOrders>()->GetByTxnID(order->TxnId());
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->DueDate(), Date::FromParts(2024, 5, 9));
  EXPECT_EQ(added->ExpectedDate(), Date::FromParts(2024, 5, 20));

  orders->Clear();
  const Ref<PurchaseOrder> read = orders->GetByTxnID(order->TxnId());
  ASSERT_NE(read, nullptr);
  // Both dates move to new values, so finding the old ones afterwards would mean the change had
  // not been sent.
  read->SetDueDate(Date::FromParts(2024, 6, 1));
  read->SetExpectedDate(Date::FromParts(2024, 6, 3));
  read->SetIsManuallyClosed(true);
  ASSERT_EQ(orders->Commit(), 0) << FirstError(*read);
  const Ref<PurchaseOrder> changed = New<PurchaseOrders>()->GetByTxnID(order->TxnId());
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->DueDate(), Date::FromParts(2024, 6, 1));
  EXPECT_EQ(changed->ExpectedDate(), Date::FromParts(2024, 6, 3));
  EXPECT_TRUE(changed->IsManuallyClosed());
}

TEST_F(PurchasesAgainstProduct, TheQueriesFindTheSampleBillsByPaidStatusAndAccount) {
  const auto reader = New<Bills>();
  // All six bills split into the two paid ones and the four not paid that the next queries find.
  EXPECT_EQ(reader->GetAll(), 6);
  // A MaxReturned of 0 does not mean none: both paid bills come back.
  EXPECT_EQ(reader->GetAll({.IncludeLineItems = false, .MaxReturned = 0, .PaidStatus = fwPaidStatusPaidOnly}), 2)
      << "the two the sample's bill payments paid";
  EXPECT_EQ(reader->GetByRefNumber("SB-701", "SB-702"), 2);
  reader->GetBySingleAccount("Accounts Payable", false, {.PaidStatus = fwPaidStatusNotPaidOnly});
  // The collection has already read 6, 2 and 2 bills; a count of 4 shows that a query replaces
  // what the one before it left.
  EXPECT_EQ(reader->Count(), 4);
  EXPECT_EQ(reader->Errors()->Count(), 0);
}

TEST_F(PurchasesAgainstProduct, AVoidedBillIsPaidAndADeletedOneIsGone) {
  const Ref<Bill> voided = CommitSupplyBill("B-V");
  EXPECT_EQ(bills->Void(voided->TxnId(), false), 0);
  const Ref<Bill> read = New<Bills>()->GetByTxnID(voided->TxnId());
  ASSERT_NE(read, nullptr);
  // Voiding keeps the bill, which can still be read by its TxnID; with nothing left to pay, it
  // counts as paid.
  EXPECT_TRUE(read->IsPaid());
  EXPECT_EQ(read->OpenAmount(), Currency());

  const Ref<Bill> deleted = CommitSupplyBill("B-D");
  EXPECT_EQ(bills->Delete(deleted->TxnId()), 0);
  // A fresh reader, so the one error counted below belongs to this lookup. The failed lookup
  // returns null and records the error instead of throwing.
  const auto reader = New<Bills>();
  EXPECT_EQ(reader->GetByTxnID(deleted->TxnId()), nullptr);
  EXPECT_EQ(reader->Errors()->Count(), 1) << "the product's refusal of a TxnID it no longer holds";
}

TEST_F(PurchasesAgainstProduct, AVendorCreditIsAddedAndReadBackOpen) {
  const Ref<VendorCredits> credits = TypedCollections(connection->Company()).VendorCredits();
  const auto sample = New<VendorCredits>();
  EXPECT_EQ(sample->GetAll(), 2);
  const Ref<VendorCredit> credit = credits->Add({.Vendor = sample->Item(Variant(1))->Vendor(),
                                                 .TxnDate = Date::FromParts(2024, 5, 6), .RefNumber = "VC-9",
                                                 .Memo = "Returned pens"});
  credit->ExpenseLines()->Add({.Account = "Office Supplies", .Amount = Currency::Parse("20")});
  EXPECT_EQ(credits->Commit(), 0) << FirstError(*credit);
  const Ref<VendorCredit> read = New<VendorCredits>()->GetByTxnID(credit->TxnId());
  ASSERT_NE(read, nullptr);
  // One line of 20 and nothing used of it yet, so the amount and the open amount agree.
  EXPECT_EQ(read->Amount(), Currency::Parse("20"));
  EXPECT_EQ(read->OpenAmount(), Currency::Parse("20"));
  EXPECT_EQ(read->APAccount(), "Accounts Payable") << "the product's own accounts-payable account";
  // Unlike a read bill, a read credit takes no change: the setter itself throws, even with
  // errorMode off, and no commit is needed to find out.
  EXPECT_THROW(read->SetMemo("changed"), automation::ComError);
}

}  // namespace
}  // namespace purchases_product
}  // namespace pellamor
