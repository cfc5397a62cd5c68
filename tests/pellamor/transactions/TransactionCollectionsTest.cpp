// What every transaction collection does alike, run over each one built
// (journal entries, checks, credit-card charges and credits, bills, vendor
// credits, item receipts, purchase orders, invoices, deposits, statement
// charges, inventory adjustments, sales receipts, credit memos, estimates,
// sales orders, customer payments) against a scripted processor: the lookup
// by TxnID, the statuses a list query enters, Delete and Void, a commit that
// sent nothing, a commit of New members, the version that custom fields
// need, the save files, and GetMultiple given no TxnID. Each row gives the
// collection and its policy values; where the collections differ, what a
// test expects is read from those values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pellamor/base/RecordValues.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/Invoices.h"
#include "pellamor/transactions/txnItemLines.h"
#include "pellamor/transactions/DepositLines.h"
#include "pellamor/transactions/Deposits.h"
#include "pellamor/transactions/InventoryAdjustments.h"
#include "pellamor/transactions/JournalEntries.h"
#include "pellamor/transactions/JournalEntryLines.h"
#include "pellamor/transactions/PurchaseOrders.h"
#include "pellamor/transactions/StatementCharges.h"
#include "pellamor/transactions/VendorCollections.h"
#include "pellamor/transactions/ReceivePayments.h"
#include "pellamor/transactions/TimeTrackings.h"
#include "pellamor/transactions/BillPayments.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "pellamor/transactions/SalesReceipts.h"
#include "pellamor/transactions/CreditMemos.h"
#include "pellamor/transactions/Estimates.h"
#include "pellamor/transactions/SalesOrders.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithLists.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace transaction_collections {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ErrorNumbers;
using test_support::MessagesIn;
using test_support::ResponseOf;
using test_support::StatusElement;

template <class C> Ref<TransactionCollection> Make() { return New<C>(); }

// A New member the product takes: one that passes validation.
Ref<Record> AddJournalEntry(TransactionCollection& collection) {
  const Ref<JournalEntry> entry =
      static_cast<JournalEntries&>(collection).Add({.TxnDate = Date::FromParts(2024, 5, 31), .RefNumber = "J-12"});
  entry->Lines()->Add({.Account = "Checking", .Amount = Currency::Parse("1250"), .IsDebit = false});
  entry->Lines()->Add({.Account = "Rent", .Amount = Currency::Parse("1250"), .IsDebit = true});
  return entry;
}

Ref<Record> AddCheck(TransactionCollection& collection) {
  const Ref<Check> check = static_cast<Checks&>(collection)
                               .Add({.Account = "Checking", .PayeeEntity = "Harbour Estates",
                                     .TxnDate = Date::FromParts(2024, 5, 6), .RefNumber = "1001",
                                     .IsToBePrinted = false});
  check->ExpenseLines()->Add({.Account = "Rent", .Amount = Currency::Parse("100")});
  return check;
}

Ref<Record> AddBill(TransactionCollection& collection) {
  const Ref<Bill> bill =
      static_cast<Bills&>(collection).Add({.Vendor = "Harbour Estates", .TxnDate = Date::FromParts(2024, 5, 6)});
  bill->ExpenseLines()->Add({.Account = "Rent", .Amount = Currency::Parse("100")});
  return bill;
}

Ref<Record> AddVendorCredit(TransactionCollection& collection) {
  const Ref<VendorCredit> credit =
      static_cast<VendorCredits&>(collection)
          .Add({.Vendor = "Harbour Estates", .TxnDate = Date::FromParts(2024, 5, 6), .RefNumber = "VC-1"});
  credit->ExpenseLines()->Add({.Account = "Rent", .Amount = Currency::Parse("100")});
  return credit;
}

// Receipts are added from fwXML 4.0 on: the session reaches it for the test
// (each test ends with the session it had).
Ref<Record> AddItemReceipt(TransactionCollection& collection) {
  Session().fwXMLVersion = "4.0";
  Session().fwXMLVersionNumber = FwXML(4);
  const Ref<ItemReceipt> receipt =
      static_cast<ItemReceipts&>(collection)
          .Add({.Vendor = "Harbour Estates", .TxnDate = Date::FromParts(2024, 5, 6), .RefNumber = "IR-1"});
  receipt->ExpenseLines()->Add({.Account = "Rent", .Amount = Currency::Parse("100")});
  return receipt;
}

template <class C> Ref<Record> AddCardRecord(TransactionCollection& collection) {
  const auto record = static_cast<C&>(collection)
                          .Add({.Account = "Visa", .PayeeEntity = "Harbour Estates",
                                .TxnDate = Date::FromParts(2024, 5, 6), .RefNumber = "C-1"});
  record->ExpenseLines()->Add({.Account = "Rent", .Amount = Currency::Parse("100")});
  return record;
}

Ref<Record> AddInvoice(TransactionCollection& collection) {
  const Ref<Invoice> invoice = static_cast<Invoices&>(collection)
                                   .Add({.Customer = "Dana Whitfield", .RefNumber = "1001",
                                         .TxnDate = Date::FromParts(2024, 5, 6), .ARAccount = "Accounts Receivable"});
  invoice->ItemLines()->Add({.Description = "Consulting"});
  return invoice;
}

Ref<Record> AddDeposit(TransactionCollection& collection) {
  const Ref<Deposit> deposit =
      static_cast<Deposits&>(collection)
          .Add({.DepositToAccount = "Checking", .Memo = "May", .TxnDate = Date::FromParts(2024, 5, 6)});
  deposit->Lines()->Add({.Account = "Rent", .Amount = Currency::Parse("100")});
  return deposit;
}

Ref<Record> AddSalesReceipt(TransactionCollection& collection) {
  const Ref<SalesReceipt> receipt = static_cast<SalesReceipts&>(collection)
                                        .Add({.Customer = "Dana Whitfield", .CheckNumber = "CHK-7", .RefNumber = "1001",
                                              .TxnDate = Date::FromParts(2024, 5, 6)});
  receipt->ItemLines()->Add({.Description = "Consulting"});
  return receipt;
}

Ref<Record> AddCreditMemo(TransactionCollection& collection) {
  const Ref<CreditMemo> memo = static_cast<CreditMemos&>(collection)
                                   .Add({.Customer = "Dana Whitfield", .RefNumber = "CM-1",
                                         .TxnDate = Date::FromParts(2024, 5, 6), .ARAccount = "Accounts Receivable"});
  memo->ItemLines()->Add({.Description = "Consulting"});
  return memo;
}

Ref<Record> AddEstimate(TransactionCollection& collection) {
  const Ref<Estimate> estimate =
      static_cast<Estimates&>(collection)
          .Add({.Customer = "Dana Whitfield", .RefNumber = "E-1", .TxnDate = Date::FromParts(2024, 5, 6)});
  estimate->ItemLines()->Add({.Description = "Consulting"});
  return estimate;
}

Ref<Record> AddSalesOrder(TransactionCollection& collection) {
  const Ref<SalesOrder> order =
      static_cast<SalesOrders&>(collection)
          .Add({.Customer = "Dana Whitfield", .RefNumber = "SO-1", .TxnDate = Date::FromParts(2024, 5, 6)});
  order->ItemLines()->Add({.Description = "Consulting"});
  return order;
}

// A charge for no customer, which the product is told to take as it is.
Ref<Record> AddStatementCharge(TransactionCollection& collection) {
  return static_cast<StatementCharges&>(collection)
      .Add({.ARAccount = "Accounts Receivable", .RefNumber = "SC-1", .Amount = Currency::Parse("40")});
}

// A line of a purchase order, as the product answers it.
constexpr const char* kOrderLine =
    "<PurchaseOrderLineRet><TxnLineID>L-1</TxnLineID><ItemRef><FullName>Widget</FullName></ItemRef>"
    "<Quantity>2</Quantity><Amount>5.00</Amount></PurchaseOrderLineRet>";

// An order of one line taken as the product gave it, so that no item is asked for.
Ref<Record> AddPurchaseOrder(TransactionCollection& collection) {
  const Ref<PurchaseOrder> order =
      static_cast<PurchaseOrders&>(collection)
          .Add({.Vendor = "Harbour Estates", .TxnDate = Date::FromParts(2024, 5, 6), .RefNumber = "PO-1"});
  order->ItemLines()->AddRead(RowRef::OfElement(test_support::ElementOf(kOrderLine)).Node());
  return order;
}

// A payment from Dana of the receivables account the test names: Add, which
// takes the company's default from a query of its accounts, runs while the
// session has no company, so that the scripted product is asked nothing.
Ref<Record> AddReceivePayment(TransactionCollection& collection) {
  const Ref<automation::Object> company = std::exchange(Session().company, nullptr);
  const Ref<ReceivePayment> payment =
      static_cast<ReceivePayments&>(collection)
          .Add({.RefNumber = "P-1", .TxnDate = Date::FromParts(2024, 5, 6), .Total = Currency::Parse("100")});
  Session().company = company;
  payment->SetCustomer("Dana Whitfield");
  payment->SetARAccount("Accounts Receivable");
  return payment;
}

// A line of an adjustment, as the product answers it.
constexpr const char* kAdjustmentLine =
    "<InventoryAdjustmentLineRet><TxnLineID>L-1</TxnLineID><ItemRef><FullName>Widget</FullName></ItemRef>"
    "<QuantityDifference>2</QuantityDifference><ValueDifference>0.00</ValueDifference></InventoryAdjustmentLineRet>";

// An adjustment of the stock account with a line taken as the product gave
// it, so that no item is asked for.
Ref<Record> AddInventoryAdjustment(TransactionCollection& collection) {
  const Ref<InventoryAdjustment> adjustment = static_cast<InventoryAdjustments&>(collection).Add({.Account = "Rent"});
  adjustment->Lines()->AddRead(RowRef::OfElement(test_support::ElementOf(kAdjustmentLine)).Node());
  return adjustment;
}

// Ninety minutes of no one yet: an entry names its entity at will.
Ref<Record> AddTimeTracking(TransactionCollection& collection) {
  return static_cast<TimeTrackings&>(collection).Add({.DurationHours = 1, .DurationMinutes = 30});
}

// A check of 100.00 to the vendor, numbered: a kind is needed to pass validation.
Ref<Record> AddBillPayment(TransactionCollection& collection) {
  return static_cast<BillPayments&>(collection)
      .Add({.Payee = "Harbour Estates", .Amount = Currency::Parse("100"), .TxnDate = Date::FromParts(2024, 5, 6),
            .BankAccount = "Checking", .IsToBePrinted = false, .PaymentMethod = BillPayment::kCheck,
            .RefNumber = "101"});
}

// An entry's lines (it names no account of its own).
constexpr const char* kJournalEntry =
    "<JournalDebitLine><TxnLineID>L-1</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef>"
    "<Amount>5.00</Amount></JournalDebitLine><JournalCreditLine><TxnLineID>L-2</TxnLineID><AccountRef>"
    "<FullName>Checking</FullName></AccountRef><Amount>5.00</Amount></JournalCreditLine>";
// A banking record's account, then one expense line.
constexpr const char* kCheck =
    "<AccountRef><FullName>Checking</FullName></AccountRef><ExpenseLineRet><TxnLineID>L-1</TxnLineID><AccountRef>"
    "<FullName>Rent</FullName></AccountRef><Amount>5.00</Amount><Memo>May</Memo></ExpenseLineRet>";
// A deposit's account, then one free line.
constexpr const char* kDeposit =
    "<DepositToAccountRef><FullName>Checking</FullName></DepositToAccountRef><DepositLineRet><TxnLineID>L-1"
    "</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef><Amount>5.00</Amount></DepositLineRet>";
// A charge's customer and amount; it has no lines.
constexpr const char* kStatementCharge =
    "<CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef><Amount>5.00</Amount>";
// An order's vendor, then one line of an item the company need not hold.
const std::string kPurchaseOrder = std::string("<VendorRef><FullName>Harbour Estates</FullName></VendorRef>") + kOrderLine;
// A payment's customer and total, then what it paid.
constexpr const char* kReceivePayment =
    "<CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef><TotalAmount>5.00</TotalAmount>"
    "<AppliedToTxnRet><TxnID>7-1</TxnID><TxnType>Invoice</TxnType><Amount>5.00</Amount></AppliedToTxnRet>";
// An adjustment's account and line.
const std::string kInventoryAdjustment = std::string("<AccountRef><FullName>Rent</FullName></AccountRef>") + kAdjustmentLine;
constexpr const char* kCardRecord =
    "<AccountRef><FullName>Visa</FullName></AccountRef><ExpenseLineRet><TxnLineID>L-1</TxnLineID><AccountRef>"
    "<FullName>Rent</FullName></AccountRef><Amount>5.00</Amount><Memo>May</Memo></ExpenseLineRet>";

// A bill's, a vendor credit's or an item receipt's vendor, then one expense line.
constexpr const char* kBill =
    "<VendorRef><FullName>Harbour Estates</FullName></VendorRef><ExpenseLineRet><TxnLineID>L-1</TxnLineID>"
    "<AccountRef><FullName>Rent</FullName></AccountRef><Amount>5.00</Amount><Memo>May</Memo></ExpenseLineRet>";

// A time entry's entity and duration; it has no lines.
constexpr const char* kTimeTracking =
    "<EntityRef><FullName>Tom Ferris</FullName></EntityRef><Duration>PT1H30M</Duration>";

// A check payment's payee, bank account and one bill it pays.
constexpr const char* kBillPayment =
    "<PayeeEntityRef><FullName>Harbour Estates</FullName></PayeeEntityRef><BankAccountRef><FullName>Checking"
    "</FullName></BankAccountRef><Amount>5.00</Amount><AppliedToTxnRet><TxnID>B-1</TxnID><TxnType>Bill</TxnType>"
    "<Amount>5.00</Amount></AppliedToTxnRet>";

// An invoice's customer, then one line.
constexpr const char* kInvoice =
    "<CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef><InvoiceLineRet><TxnLineID>L-1</TxnLineID>"
    "<Desc>Consulting</Desc><Amount>5.00</Amount></InvoiceLineRet>";
// A receipt's and a credit memo's customer, then one line.
constexpr const char* kSalesReceipt =
    "<CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef><SalesReceiptLineRet><TxnLineID>L-1</TxnLineID>"
    "<Desc>Consulting</Desc><Amount>5.00</Amount></SalesReceiptLineRet>";
constexpr const char* kCreditMemo =
    "<CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef><CreditMemoLineRet><TxnLineID>L-1</TxnLineID>"
    "<Desc>Consulting</Desc><Amount>5.00</Amount></CreditMemoLineRet>";
// An estimate's and a sales order's customer, then one line.
constexpr const char* kEstimate =
    "<CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef><EstimateLineRet><TxnLineID>L-1</TxnLineID>"
    "<Desc>Consulting</Desc><Amount>5.00</Amount></EstimateLineRet>";
constexpr const char* kSalesOrder =
    "<CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef><SalesOrderLineRet><TxnLineID>L-1</TxnLineID>"
    "<Desc>Consulting</Desc><Amount>5.00</Amount></SalesOrderLineRet>";

// What a member's CollectionKey is after its commit: the key it was stored
// under, its position, or the TxnID the product gave (a deposit's key is its
// TxnID, while it stays stored under the key Add gave).
enum class KeyAfterCommit { Stored, Position, TxnID };

// A transaction collection and its policy values.
struct Row {
  const char* type;
  Ref<TransactionCollection> (*make)();
  TxnKeys keys;
  CommitKeys commitKeys;
  KeyAfterCommit keyAfterCommit;
  // Whether a record read joins under its TxnID, its CollectionKey.
  bool readKeyed;
  // Whether the type's queries may leave its lines out (IncludeLineItems),
  // and whether the collection has Void.
  bool lines;
  bool voids;
  Ref<Record> (*addNew)(TransactionCollection&);
  // What a stored record holds besides its identity, dates and texts: its
  // account where it has one (a commit checks it), and its lines.
  const char* stored;
};

const Row kRows[] = {
    {"JournalEntry", &Make<JournalEntries>, TxnKeys::TxnID, CommitKeys::Stored, KeyAfterCommit::Stored, true, true,
     true, &AddJournalEntry, kJournalEntry},
    {"Check", &Make<Checks>, TxnKeys::None, CommitKeys::Positions, KeyAfterCommit::Position, false, true, true,
     &AddCheck, kCheck},
    {"CreditCardCharge", &Make<CreditCardCharges>, TxnKeys::None, CommitKeys::Positions, KeyAfterCommit::Position,
     false, true, true, &AddCardRecord<CreditCardCharges>, kCardRecord},
    {"CreditCardCredit", &Make<CreditCardCredits>, TxnKeys::None, CommitKeys::Positions, KeyAfterCommit::Position,
     false, true, true, &AddCardRecord<CreditCardCredits>, kCardRecord},
    {"Bill", &Make<Bills>, TxnKeys::None, CommitKeys::Positions, KeyAfterCommit::Position, false, true, true,
     &AddBill, kBill},
    {"VendorCredit", &Make<VendorCredits>, TxnKeys::None, CommitKeys::Positions, KeyAfterCommit::Position, false,
     true, true, &AddVendorCredit, kBill},
    {"ItemReceipt", &Make<ItemReceipts>, TxnKeys::None, CommitKeys::Positions, KeyAfterCommit::Position, false,
     true, true, &AddItemReceipt, kBill},
    {"PurchaseOrder", &Make<PurchaseOrders>, TxnKeys::None, CommitKeys::Positions, KeyAfterCommit::Position, false,
     true, false, &AddPurchaseOrder, kPurchaseOrder.c_str()},
    {"Invoice", &Make<Invoices>, TxnKeys::None, CommitKeys::Positions, KeyAfterCommit::Position, false, true, true,
     &AddInvoice, kInvoice},
    {"Deposit", &Make<Deposits>, TxnKeys::TxnID, CommitKeys::Stored, KeyAfterCommit::TxnID, true, true, false,
     &AddDeposit, kDeposit},
    {"Charge", &Make<StatementCharges>, TxnKeys::None, CommitKeys::PositionsThenTxnID, KeyAfterCommit::TxnID, true,
     false, false, &AddStatementCharge, kStatementCharge},
    {"InventoryAdjustment", &Make<InventoryAdjustments>, TxnKeys::None, CommitKeys::PositionsThenTxnID,
     KeyAfterCommit::TxnID, true, true, false, &AddInventoryAdjustment, kInventoryAdjustment.c_str()},
    {"SalesReceipt", &Make<SalesReceipts>, TxnKeys::None, CommitKeys::Positions, KeyAfterCommit::Position, false,
     true, true, &AddSalesReceipt, kSalesReceipt},
    {"CreditMemo", &Make<CreditMemos>, TxnKeys::TxnID, CommitKeys::Stored, KeyAfterCommit::Stored, true, true, true,
     &AddCreditMemo, kCreditMemo},
    {"ReceivePayment", &Make<ReceivePayments>, TxnKeys::None, CommitKeys::PositionsThenTxnID, KeyAfterCommit::TxnID,
     true, true, false, &AddReceivePayment, kReceivePayment},
    {"Estimate", &Make<Estimates>, TxnKeys::None, CommitKeys::Positions, KeyAfterCommit::Position, false, true, false,
     &AddEstimate, kEstimate},
    {"SalesOrder", &Make<SalesOrders>, TxnKeys::None, CommitKeys::Positions, KeyAfterCommit::Position, false, true,
     true, &AddSalesOrder, kSalesOrder},
    {"TimeTracking", &Make<TimeTrackings>, TxnKeys::None, CommitKeys::Positions, KeyAfterCommit::Position, false,
     false, false, &AddTimeTracking, kTimeTracking},
    // Bill payments by check; the card payments' query follows each (kAlsoAsked).
    {"BillPaymentCheck", &Make<BillPayments>, TxnKeys::None, CommitKeys::PositionsThenTxnID, KeyAfterCommit::TxnID,
     true, true, false, &AddBillPayment, kBillPayment},
};

// The collections whose records the product keeps as two types: every list
// query, and a lookup the row's type does not answer, asks the second type
// too, which finds nothing in these tests.
struct AlsoAsked {
  const char* type;
  const char* next;
};
constexpr AlsoAsked kAlsoAsked[] = {{"BillPaymentCheck", "BillPaymentCreditCard"}};

const char* AlsoAskedAfter(const std::string& type) {
  for (const AlsoAsked& also : kAlsoAsked)
    if (type == also.type) return also.next;
  return nullptr;
}

class TransactionCollectionsTest : public test_support::CompanyWithListsTest, public testing::WithParamInterface<Row> {
protected:
  void SetUp() override {
    CompanyWithListsTest::SetUp();
    collection->SetIsMaster(true);
  }

  std::string Type() const { return GetParam().type; }

  // A stored record of the row's type as the product gives it.
  std::string Ret(const std::string& txnId, const std::string& refNumber) const {
    return "<" + Type() + "Ret><TxnID>" + txnId + "</TxnID><EditSequence>1</EditSequence><TxnDate>2024-05-06" +
           "</TxnDate><RefNumber>" + refNumber + "</RefNumber><Memo>May &amp; June</Memo>" + GetParam().stored +
           "</" + Type() + "Ret>";
  }
  std::string QueryAnswer(const std::string& rets) const {
    return ResponseOf({.message = Type() + "QueryRs", .ret = rets});
  }
  std::string QueryStatus(const std::string& code, const std::string& message) const {
    return ResponseOf(StatusElement(Type() + "QueryRs", code, message));
  }
  // The row's type answers; a type asked after it finds nothing.
  void AnswerEveryType(std::string answer) {
    processor->Answer(std::move(answer));
    if (const char* next = AlsoAskedAfter(Type()))
      processor->Answer(ResponseOf(StatusElement(std::string(next) + "QueryRs", "1", "Nothing found")));
  }
  // The requests of a list query: one per type asked.
  size_t RequestsPerQuery() const { return AlsoAskedAfter(Type()) ? 2 : 1; }
  // The product's answer to the add of the member at a position.
  test_support::ProductAnswer AddAnswer(int32_t position, const std::string& txnId) const {
    return {.message = Type() + "AddRs", .ret = Ret(txnId, "R"), .requestID = std::to_string(position)};
  }

  int32_t GetAll() { return automation::Invoke(collection, "GetAll").ToLong(); }
  // Late-bound, as every collection's interface has it with arguments of its own.
  Ref<Record> GetByTxnID(const std::string& txnId) {
    return automation::Invoke(collection, "GetByTxnID", {txnId}).ToObject().As<Record>();
  }

  static std::string TxnIdOf(const Ref<Record>& record) {
    return automation::Invoke(record, "TxnId").ToString();
  }

  Ref<TransactionCollection> collection = GetParam().make();
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.type; }

std::string RowName(const testing::TestParamInfo<Row>& row) { return row.param.type; }

INSTANTIATE_TEST_SUITE_P(EveryCollection, TransactionCollectionsTest, testing::ValuesIn(kRows), RowName);

// A stored record is read once, then found among the members; an unknown
// TxnID gives Nothing and enters the product's status with an empty field.
TEST_P(TransactionCollectionsTest, GetByTxnIDReadsAStoredRecordOnceAndEntersTheRefusalOfAnUnknownOne) {
  processor->Answer(QueryAnswer(Ret("5-1", "R-1")));
  const Ref<Record> record = GetByTxnID("5-1");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(MessagesIn(processor->Calls().back().request),
            "<" + Type() + "QueryRq><TxnID>5-1</TxnID>" +
                (GetParam().lines ? "<IncludeLineItems>true</IncludeLineItems>" : "") + "</" + Type() + "QueryRq>");
  EXPECT_EQ(TxnIdOf(record), "5-1");
  EXPECT_EQ(record->ObjectState(), foObjectStateClean);
  EXPECT_EQ(collection->Count(), 1);
  EXPECT_EQ(collection->ItemExists(Variant("5-1")), GetParam().readKeyed);
  EXPECT_EQ(GetByTxnID("5-1").get(), record.get());
  EXPECT_EQ(processor->Calls().size(), 1u);

  AnswerEveryType(QueryStatus("3120", "No such transaction"));
  EXPECT_EQ(GetByTxnID("9-9"), nullptr);
  EXPECT_EQ(ErrorNumbers(*collection->Errors()), std::vector<int32_t>{3120});
  EXPECT_EQ(collection->Errors()->Item(Variant(1))->Field(), "");
  EXPECT_EQ(collection->Errors()->Item(Variant(1))->Description(), "No such transaction");
  EXPECT_EQ(collection->Count(), 1);
}

TEST_P(TransactionCollectionsTest, ARefusedListQueryEntersItsStatusAndNothingFoundEntersNothing) {
  AnswerEveryType(QueryStatus("3000", "Bad filter"));
  EXPECT_EQ(GetAll(), 0);
  EXPECT_EQ(ErrorNumbers(*collection->Errors()), std::vector<int32_t>{3000});
  EXPECT_EQ(collection->Errors()->Item(Variant(1))->Description(), "Bad filter");
  AnswerEveryType(QueryStatus("1", "Nothing found"));
  EXPECT_EQ(GetAll(), 0);
  EXPECT_EQ(collection->Count(), 0);
  EXPECT_EQ(collection->Errors()->Count(), 0);
}

// Each goes alone in a request of its own, even after a query left its
// status in the collection's builder, and neither touches Errors.
TEST_P(TransactionCollectionsTest, DeleteAndVoidSendTheirRequestAloneWithTheTypesName) {
  AnswerEveryType(QueryAnswer(Ret("5-1", "R-1") + Ret("5-2", "R-2")));
  ASSERT_EQ(GetAll(), 2);
  AnswerEveryType(QueryStatus("3120", "No such transaction"));
  EXPECT_EQ(GetByTxnID("9-9"), nullptr);

  if (GetParam().voids) {
    processor->Answer(ResponseOf(StatusElement("TxnVoidRs", "0", "Status OK")));
    EXPECT_EQ(collection->Void("5-1", false), 0);
    EXPECT_EQ(MessagesIn(processor->Calls().back().request),
              "<TxnVoidRq requestID = \"1\"><TxnVoidType>" + Type() + "</TxnVoidType><TxnID>5-1</TxnID></TxnVoidRq>");
    EXPECT_EQ(collection->Count(), 2);
  }
  processor->Answer(ResponseOf(StatusElement("TxnDelRs", "0", "Status OK")));
  EXPECT_EQ(collection->Delete("5-1"), 0);
  EXPECT_EQ(MessagesIn(processor->Calls().back().request),
            "<TxnDelRq requestID = \"1\"><TxnDelType>" + Type() + "</TxnDelType><TxnID>5-1</TxnID></TxnDelRq>");
  ASSERT_EQ(collection->Count(), 1);
  EXPECT_EQ(TxnIdOf(collection->Item(Variant(1))), "5-2");
  EXPECT_EQ(ErrorNumbers(*collection->Errors()), std::vector<int32_t>{3120});
}

TEST_P(TransactionCollectionsTest, ACommitThatSentNothingRaisesNoStatusOfAnEarlierQuery) {
  Session().errorMode = true;
  AnswerEveryType(QueryAnswer(Ret("5-1", "R-1")));
  ASSERT_EQ(GetAll(), 1);
  AnswerEveryType(QueryStatus("3120", "No such transaction"));
  EXPECT_EQ(GetByTxnID("9-9"), nullptr);
  EXPECT_EQ(collection->Commit(), 0);
  EXPECT_EQ(collection->Errors()->Count(), 0);
  EXPECT_EQ(processor->Calls().size(), 2 * RequestsPerQuery());
}

// The New members are sent in one request, each under its position as
// requestID; the product's answers store them where they were, with the
// TxnIDs it gave, and the CollectionKeys the row's value says.
TEST_P(TransactionCollectionsTest, ACommitOfNewMembersStoresThemInPlaceWithTheProductsIdentifiers) {
  const Ref<Record> first = GetParam().addNew(*collection);
  const Ref<Record> second = GetParam().addNew(*collection);
  const std::string keysBefore[] = {first->CollectionKey(), second->CollectionKey()};
  processor->Answer(ResponseOf({AddAnswer(1, "5-1"), AddAnswer(2, "5-2")}));
  EXPECT_EQ(collection->Commit(), 0);
  ASSERT_EQ(processor->Calls().size(), 1u);
  const std::string request = MessagesIn(processor->Calls()[0].request);
  EXPECT_NE(request.find("<" + Type() + "AddRq requestID = \"2\">"), std::string::npos) << request;

  const Ref<Record> stored[] = {first, second};
  for (int32_t position = 1; position <= 2; ++position) {
    const Ref<Record>& record = stored[position - 1];
    EXPECT_EQ(collection->Item(Variant(position)).get(), record.get());
    EXPECT_EQ(record->ObjectState(), foObjectStateClean);
    EXPECT_EQ(TxnIdOf(record), "5-" + std::to_string(position));
    const KeyAfterCommit key = GetParam().keyAfterCommit;
    EXPECT_EQ(record->CollectionKey(), key == KeyAfterCommit::Position ? std::to_string(position)
                                       : key == KeyAfterCommit::TxnID  ? TxnIdOf(record)
                                                                       : keysBefore[position - 1]);
    if (GetParam().keys == TxnKeys::TxnID) {
      EXPECT_EQ(collection->Item(Variant(keysBefore[position - 1])).get(), record.get()) << "stored where it was";
    }
    EXPECT_EQ(GetByTxnID(TxnIdOf(record)).get(), record.get());
  }
  EXPECT_EQ(processor->Calls().size(), 1u);
}

TEST_P(TransactionCollectionsTest, CustomFieldsAreAskedForFromFwXML2On) {
  SetVersion("1.1", "1.1");
  for (const bool value : {true, false}) {
    try {
      collection->SetIncludeDataExtensions(value);
      ADD_FAILURE() << "IncludeDataExtensions took " << value << " at fwXML 1.1";
    } catch (const automation::ComError& error) {
      EXPECT_EQ(error.Number(), errors::FeatureNotSupported.number);
    }
  }
  EXPECT_FALSE(collection->IncludeDataExtensions());
  SetVersion("2.0", "2");
  collection->SetIncludeDataExtensions(true);
  EXPECT_TRUE(collection->IncludeDataExtensions());
}

std::string TextOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Loaded, the records are New; an entry's CollectionKey falls back to its
// TxnID, under which it joins, and the others join without keys. Saved
// again, they are the same file.
TEST_P(TransactionCollectionsTest, ASaveFileLoadsBackTheSameRecords) {
  AnswerEveryType(QueryAnswer(Ret("5-1", "R-1") + Ret("5-2", "R-2")));
  ASSERT_EQ(GetAll(), 2);
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const std::filesystem::path saved = folder / ("pellamor-" + Type() + "-saved.xml");
  const std::filesystem::path again = folder / ("pellamor-" + Type() + "-saved-again.xml");
  EXPECT_EQ(collection->SaveToXml(saved.string()), 0);
  const Ref<TransactionCollection> loaded = GetParam().make();
  EXPECT_EQ(loaded->LoadFromXml(saved.string()), nullptr);
  ASSERT_EQ(loaded->Count(), 2);
  for (int32_t position = 1; position <= 2; ++position) {
    const Ref<Record> record = loaded->Item(Variant(position));
    EXPECT_EQ(record->ObjectState(), foObjectStateNew);
    EXPECT_EQ(record->CollectionKey(), GetParam().readKeyed ? TxnIdOf(record) : "");
    EXPECT_EQ(loaded->ItemExists(Variant(TxnIdOf(record))), GetParam().readKeyed);
  }
  EXPECT_EQ(loaded->SaveToXml(again.string()), 0);
  EXPECT_EQ(TextOf(again), TextOf(saved));
  std::filesystem::remove(saved);
  std::filesystem::remove(again);
  EXPECT_EQ(processor->Calls().size(), RequestsPerQuery());
}

// The members that take an object, called late-bound with Nothing where the
// collection's interface has them: each raises an error the caller can
// catch; ItemExists answers False, as for any key it does not hold, and
// Commit takes Nothing as no member given, committing them all.
TEST_P(TransactionCollectionsTest, EveryMemberTakingAnObjectRaisesACatchableErrorForNothing) {
  const Variant nothing{Ref<automation::Object>()};
  for (const char* member : {"GetMe", "AddPayment", "Item", "Remove"}) {
    const automation::MemberTable& members = *collection->Members();
    if (!members.Find(member, automation::MemberKind::Method) && !members.Find(member, automation::MemberKind::Get))
      continue;
    EXPECT_THROW(automation::Invoke(collection, member, {nothing}), automation::ComError) << member;
  }
  EXPECT_FALSE(automation::Invoke(collection, "ItemExists", {nothing}).ToBool());
  collection->SetIsMaster(true);
  EXPECT_EQ(automation::Invoke(collection, "Commit", {nothing}).ToLong(), 0);
  EXPECT_TRUE(processor->Calls().empty());
}

// The collections whose interface has GetMultiple.
constexpr std::string_view kWithGetMultiple[] = {"Invoice",      "Deposit",        "Charge",    "InventoryAdjustment",
                                                 "SalesReceipt", "ReceivePayment", "SalesOrder"};

bool HasGetMultiple(const TransactionCollection& collection) {
  return collection.Members()->Find("GetMultiple", automation::MemberKind::Method) != nullptr;
}

TEST(TransactionCollectionsWithGetMultiple, AreTheOnesListed) {
  for (const Row& row : kRows)
    EXPECT_EQ(HasGetMultiple(*row.make()), std::ranges::find(kWithGetMultiple, row.type) != std::end(kWithGetMultiple))
        << row.type;
}

class GetMultipleOfNoTxnIDTest : public TransactionCollectionsTest {};

std::vector<Row> RowsWithGetMultiple() {
  std::vector<Row> rows;
  for (const Row& row : kRows)
    if (std::ranges::find(kWithGetMultiple, row.type) != std::end(kWithGetMultiple)) rows.push_back(row);
  return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryCollectionWithIt, GetMultipleOfNoTxnIDTest, testing::ValuesIn(RowsWithGetMultiple()),
                         RowName);

// A query without a TxnID would load every record: an array never
// dimensioned raises 9, an empty one sends nothing; either way the members
// and Errors stay as they were.
TEST_P(GetMultipleOfNoTxnIDTest, SendsNothingAndKeepsTheMembers) {
  AnswerEveryType(QueryAnswer(Ret("5-1", "R-1")));
  ASSERT_EQ(GetAll(), 1);
  collection->Errors()->Add(1, "Earlier", "an entry of an earlier call");
  const size_t calls = processor->Calls().size();
  EXPECT_THAT([&] { automation::Invoke(collection, "GetMultiple", {Variant(automation::VariantArray())}); },
              test_support::RaisesError(automation::errors::SubscriptOutOfRange));
  EXPECT_TRUE(automation::Invoke(collection, "GetMultiple", {Variant(automation::VariantArray(0, -1))}).IsEmpty());
  EXPECT_EQ(processor->Calls().size(), calls);
  EXPECT_EQ(collection->Count(), 1);
  EXPECT_EQ(ErrorNumbers(*collection->Errors()), std::vector<int32_t>{1});
}

}  // namespace
}  // namespace transaction_collections
}  // namespace pellamor
