// A transaction collection keeps a query's answer as rows and makes each
// member's record when something first needs it, where the check of the
// record's class covers its row: the members are counted and keyed from the
// rows as their records key them, and every value that reading a record
// refuses is still refused by the load, with the reading's own error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/Deposits.h"
#include "pellamor/transactions/InventoryAdjustments.h"
#include "pellamor/transactions/Invoices.h"
#include "pellamor/transactions/PurchaseOrders.h"
#include "pellamor/transactions/ReceivePayments.h"
#include "pellamor/transactions/StatementCharges.h"
#include "pellamor/transactions/TimeTrackings.h"
#include "pellamor/transactions/VendorCollections.h"
#include "pellamor/transactions/JournalEntries.h"
#include "pellamor/transactions/JournalEntryLines.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/ComError.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"
#include "tests/support/Allocations.h"

namespace pellamor {
namespace transaction_rows {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ResponseOf;

// A query's answer of the type holding the Ret elements.
std::string QueryAnswer(const std::string& type, const std::string& rets) {
  return ResponseOf({.message = type + "QueryRs", .ret = rets, .requestID = ""});
}

// The extra elements in `more` go in after TxnDate and before the lines, so one call can add a
// RefNumber while the two lines stay the same. Those lines are a debit of 5.00 to Rent and then a
// credit of 5.00 to Checking; tests that expect two lines, or Checking as the second, depend on
// this order.
std::string EntryRet(const std::string& txnId, const std::string& more = "") {
  return "<JournalEntryRet><TxnID>" + txnId + "</TxnID><EditSequence>3</EditSequence><TxnDate>2024-05-31</TxnDate>" +
         more +
         "<JournalDebitLine><TxnLineID>L-1</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef>"
         "<Amount>5.00</Amount></JournalDebitLine><JournalCreditLine><TxnLineID>L-2</TxnLineID><AccountRef>"
         "<FullName>Checking</FullName></AccountRef><Amount>5.00</Amount></JournalCreditLine></JournalEntryRet>";
}

std::string InvoiceRet(const std::string& txnId, const std::string& more = "") {
  return "<InvoiceRet><TxnID>" + txnId +
         "</TxnID><EditSequence>2</EditSequence><CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef>"
         "<TxnDate>2024-05-06</TxnDate><Subtotal>30.00</Subtotal>" +
         more +
         "<InvoiceLineRet><TxnLineID>" + txnId +
         "-1</TxnLineID><ItemRef><FullName>Labor</FullName></ItemRef><Desc>Consulting</Desc><Quantity>2</Quantity>"
         "<Rate>15.00</Rate><Amount>30.00</Amount></InvoiceLineRet></InvoiceRet>";
}

// The single expense line carries the check's whole 5.00, and its TxnLineID is the check's TxnID
// with "-1" added, so 4-2 gives 4-2-1.
std::string CheckRet(const std::string& txnId, const std::string& more = "") {
  return "<CheckRet><TxnID>" + txnId +
         "</TxnID><EditSequence>4</EditSequence><AccountRef><FullName>Checking</FullName></AccountRef>"
         "<TxnDate>2024-05-06</TxnDate><Amount>5.00</Amount>" +
         more +
         "<ExpenseLineRet><TxnLineID>" + txnId +
         "-1</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef><Amount>5.00</Amount></ExpenseLineRet>"
         "</CheckRet>";
}

// The linked payment carries a negative amount, -5.00, and the expense line has no TxnLineID. Both
// belong to the good bill, so a load has to accept a signed amount and a line without an ID.
std::string BillRet(const std::string& txnId, const std::string& more = "") {
  return "<BillRet><TxnID>" + txnId +
         "</TxnID><EditSequence>4</EditSequence><VendorRef><FullName>Harbour Estates</FullName></VendorRef>"
         "<TxnDate>2024-05-06</TxnDate><AmountDue>5.00</AmountDue>" +
         more +
         "<LinkedTxn><TxnID>6-1</TxnID><TxnType>BillPaymentCheck</TxnType><TxnDate>2024-05-07</TxnDate>"
         "<Amount>-5.00</Amount></LinkedTxn><ExpenseLineRet><AccountRef><FullName>Rent</FullName></AccountRef>"
         "<Amount>5.00</Amount></ExpenseLineRet></BillRet>";
}

// The element is named ChargeRet although the class that reads it is StatementCharge, so tests
// pass "Charge" as the type when they build the answer.
std::string ChargeRet(const std::string& txnId, const std::string& more = "") {
  return "<ChargeRet><TxnID>" + txnId +
         "</TxnID><EditSequence>4</EditSequence><CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef>"
         "<TxnDate>2024-05-06</TxnDate><Quantity>2</Quantity><Amount>90.00</Amount>" +
         more + "</ChargeRet>";
}

// This is used only as the good row ahead of a bad one, so it takes no extra elements. It has no
// EditSequence and no TxnDate, and the load must still pass it, or the error raised would not be
// the bad row's.
std::string PurchaseOrderRet(const std::string& txnId) {
  return "<PurchaseOrderRet><TxnID>" + txnId +
         "</TxnID><VendorRef><FullName>Harbour Estates</FullName></VendorRef><PurchaseOrderLineRet><ItemRef>"
         "<FullName>Widget</FullName></ItemRef><Quantity>3</Quantity></PurchaseOrderLineRet></PurchaseOrderRet>";
}

// The payment of 90.00 is applied in full to one invoice, which gives the made record exactly one
// member in AppliedToTxns.
std::string PaymentRet(const std::string& txnId, const std::string& more = "") {
  return "<ReceivePaymentRet><TxnID>" + txnId +
         "</TxnID><EditSequence>4</EditSequence><CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef>"
         "<TxnDate>2024-05-06</TxnDate><TotalAmount>90.00</TotalAmount>" +
         more +
         "<AppliedToTxnRet><TxnID>9-1</TxnID><TxnType>Invoice</TxnType><Amount>90.00</Amount></AppliedToTxnRet>"
         "</ReceivePaymentRet>";
}

std::string DepositRet(const std::string& txnId) {
  return "<DepositRet><TxnID>" + txnId +
         "</TxnID><EditSequence>4</EditSequence><TxnDate>2024-05-06</TxnDate><DepositToAccountRef><FullName>"
         "Checking</FullName></DepositToAccountRef><DepositLineRet><TxnType>Deposit</TxnType><AccountRef><FullName>"
         "Sales</FullName></AccountRef><Amount>90.00</Amount></DepositLineRet></DepositRet>";
}

// The error that reading the Ret into a record of its own raises.
template <class R> automation::ComError ErrorReading(const std::string& ret) {
  // A fresh record is read directly, with no collection or query involved, so the error caught
  // here is the reading's own and can serve as the yardstick for a load. Only a ComError is
  // caught; any other exception leaves the helper and ends the test.
  try {
    New<R>()->ParseRet(test_support::ElementOf(ret));
  } catch (const automation::ComError& error) {
    return error;
  }
  // A value that reads without an error makes the case meaningless, so it is reported along with
  // its element. ADD_FAILURE does not stop the test, which is why an error still has to be
  // returned below.
  ADD_FAILURE() << "reading raised nothing: " << ret;
  // The blank error has number 0 and empty texts, so a later comparison with a real error of the
  // load fails as well.
  return automation::ComError(0, "", "");
}

void ExpectSameError(const std::function<void()>& load, const automation::ComError& expected) {
  try {
    load();
    // ADD_FAILURE records the failure without throwing, so it does not end up in the catch below.
    ADD_FAILURE() << "the load raised nothing";
  } catch (const automation::ComError& error) {
    // Number, source and description are all compared, since a load that wrapped the reading's
    // error in one of its own could keep the number and still change the other two.
    EXPECT_EQ(error.Number(), expected.Number());
    EXPECT_EQ(error.Source(), expected.Source());
    EXPECT_EQ(error.Description(), expected.Description());
  }
}

// The first need of a member allocates its record, a second need nothing;
// a build that cannot count allocations says nothing.
void ExpectMadeOnFirstNeed(const std::function<void()>& need) {
  // The same call is counted twice, and the order matters: the first run must be the first need of
  // that member, so callers run this before they fetch it in any other way. A count of 0 on the
  // second run shows that the collection kept the record it made; had it dropped it, the second
  // run would have to allocate again. Whatever else the call does, such as building its Variant,
  // is counted too.
  const std::optional<int64_t> first = test_support::AllocationsOf(need);
  const std::optional<int64_t> second = test_support::AllocationsOf(need);
  if (!first || !second) return;
  EXPECT_GT(*first, 0);
  EXPECT_EQ(*second, 0);
}

// The fixture adds one shared check to the company set-up it inherits. Tests put an answer on the
// inherited processor first and then call GetAll, which takes its rows from that answer.
class TransactionRowsTest : public test_support::CompanyWithItemsTest {
protected:
  // Each value fails the read of a record of class R, of `type`: the load of
  // an answer of a good Ret and one holding the value raises that very error,
  // though no record of the answer is needed.
  template <class Collection, class R>
  void ExpectEachLoadRaisesAsReading(const std::string& type, const std::string& good,
                                     const std::vector<std::string>& bad) {
    // Each value gets its own collection and its own answer, so one refused load cannot affect the
    // next, and the trace names the value that failed.
    for (const std::string& value : bad) {
      SCOPED_TRACE(value);
      // The value follows a bare TxnID, so nothing else in the element can be the cause of the
      // error. For type "Bill" and an AmountDue of "much" the result is a BillRet holding TxnID
      // 2-2 and that AmountDue. The good rows passed in use other TxnIDs, so a keyed collection
      // cannot refuse the pair as duplicates instead.
      const std::string ret = "<" + type + "Ret><TxnID>2-2</TxnID>" + value + "</" + type + "Ret>";
      const automation::ComError expected = ErrorReading<R>(ret);
      const auto collection = New<Collection>();
      // The good row comes first, so the load has to check past its first row to find the bad
      // value.
      processor->Answer(QueryAnswer(type, good + ret));
      // Only GetAll is called, and no member is asked for. The error must therefore come from the
      // load itself, not from the later making of a record.
      ExpectSameError([&] { collection->GetAll(); }, expected);
    }
  }
};

TEST_F(TransactionRowsTest, JournalEntriesAreKeyedByTheirTxnIDsAndMadeWhenFirstNeeded) {
  const auto entries = New<JournalEntries>();
  processor->Answer(QueryAnswer("JournalEntry", EntryRet("7-1") + EntryRet("7-2", "<RefNumber>J-2</RefNumber>")));
  ASSERT_EQ(entries->GetAll(), 2);
  // The key lookups come before any member is fetched and must not use up the first need that the
  // next check counts.
  EXPECT_TRUE(entries->ItemExists(Variant("7-2")));
  EXPECT_FALSE(entries->ItemExists(Variant("7-3")));
  ExpectMadeOnFirstNeed([&] { entries->Item(Variant("7-2")); });

  const Ref<JournalEntry> second = entries->Item(Variant("7-2"));
  // Position 2 and key 7-2 must lead to the same object. If each way of asking made its own
  // record, a change made through one would not show through the other.
  EXPECT_EQ(entries->Item(Variant(2)).get(), second.get());
  EXPECT_EQ(second->CollectionKey(), "7-2");
  EXPECT_EQ(second->RefNumber(), "J-2");
  EXPECT_EQ(second->ObjectState(), foObjectStateClean);
  ASSERT_EQ(second->Lines()->Count(), 2);
  EXPECT_EQ(second->Lines()->Item(Variant(2))->Account(), "Checking");
  EXPECT_EQ(entries->GetByTxnID("7-1").get(), entries->Item(Variant(1)).get());
  // One call in total means that neither making the records nor GetByTxnID sent a second request;
  // the loaded rows were enough for both.
  EXPECT_EQ(processor->Calls().size(), 1u);
}

TEST_F(TransactionRowsTest, InvoicesJoinWithoutKeysAndAreMadeWhenFirstNeeded) {
  const auto invoices = New<Invoices>();
  processor->Answer(QueryAnswer("Invoice", InvoiceRet("9-1") + InvoiceRet("9-2", "<RefNumber>1002</RefNumber>")));
  ASSERT_EQ(invoices->GetAll(), 2);
  // Invoices are held by position only, so a TxnID is no key here even though the row carries one.
  // That is why the members below are fetched by number.
  EXPECT_FALSE(invoices->ItemExists(Variant("9-2")));
  ExpectMadeOnFirstNeed([&] { invoices->Item(Variant(2)); });

  const Ref<Invoice> second = invoices->Item(Variant(2));
  EXPECT_EQ(second->CollectionKey(), "");
  EXPECT_EQ(second->RefNumber(), "1002");
  EXPECT_EQ(second->ObjectState(), foObjectStateClean);
  ASSERT_EQ(second->ItemLines()->Count(), 1);
  EXPECT_EQ(second->ItemLines()->Item(Variant(1))->Quantity(), test_support::Money("2"));
  // GetByTxnID still finds the invoice without a collection key, and it returns the member already
  // held at position 1 rather than a copy.
  EXPECT_EQ(invoices->GetByTxnID("9-1").get(), invoices->Item(Variant(1)).get());
  EXPECT_EQ(processor->Calls().size(), 1u);
}

TEST_F(TransactionRowsTest, ChecksJoinWithoutKeysAndAreMadeWhenFirstNeeded) {
  const auto checks = New<Checks>();
  processor->Answer(QueryAnswer("Check", CheckRet("4-1") + CheckRet("4-2", "<RefNumber>101</RefNumber>")));
  ASSERT_EQ(checks->GetAll(), 2);
  // As with invoices, the TxnID is not a key, so the check is reachable here by its position, 2.
  EXPECT_FALSE(checks->ItemExists(Variant("4-2")));
  ExpectMadeOnFirstNeed([&] { checks->Item(Variant(2)); });

  const Ref<Check> second = checks->Item(Variant(2));
  EXPECT_EQ(second->CollectionKey(), "");
  EXPECT_EQ(second->RefNumber(), "101");
  EXPECT_EQ(second->ObjectState(), foObjectStateClean);
  ASSERT_EQ(second->ExpenseLines()->Count(), 1);
  // The amount comes from the nested expense line, so the record made late must have read its
  // lines as well as its own fields.
  EXPECT_EQ(second->ExpenseLines()->Item(Variant(1))->Amount(), test_support::Money("5"));
  EXPECT_EQ(processor->Calls().size(), 1u);
}

TEST_F(TransactionRowsTest, BillsJoinWithoutKeysAndAreMadeWhenFirstNeeded) {
  const auto bills = New<Bills>();
  processor->Answer(QueryAnswer("Bill", BillRet("3-1") + BillRet("3-2", "<RefNumber>B-2</RefNumber>")));
  ASSERT_EQ(bills->GetAll(), 2);
  ExpectMadeOnFirstNeed([&] { bills->Item(Variant(2)); });

  const Ref<Bill> second = bills->Item(Variant(2));
  // The empty key shows that a bill made from its row joins the collection unkeyed, although its
  // TxnID, 3-2, was in the row.
  EXPECT_EQ(second->CollectionKey(), "");
  EXPECT_EQ(second->RefNumber(), "B-2");
  EXPECT_EQ(second->ObjectState(), foObjectStateClean);
  ASSERT_EQ(second->ExpenseLines()->Count(), 1);
  EXPECT_EQ(processor->Calls().size(), 1u);
}

TEST_F(TransactionRowsTest, StatementChargesAreKeyedByTheirTxnIDsAndMadeWhenFirstNeeded) {
  const auto charges = New<StatementCharges>();
  // The query type is "Charge", which differs from the collection's name; the answer's elements
  // are ChargeRet.
  processor->Answer(QueryAnswer("Charge", ChargeRet("8-1") + ChargeRet("8-2", "<RefNumber>SC-2</RefNumber>")));
  ASSERT_EQ(charges->GetAll(), 2);
  EXPECT_TRUE(charges->ItemExists(Variant("8-2")));
  ExpectMadeOnFirstNeed([&] { charges->Item(Variant("8-2")); });

  const Ref<StatementCharge> second = charges->Item(Variant("8-2"));
  EXPECT_EQ(charges->Item(Variant(2)).get(), second.get());
  EXPECT_EQ(second->CollectionKey(), "8-2");
  EXPECT_EQ(second->RefNumber(), "SC-2");
  EXPECT_EQ(second->Quantity(), test_support::Money("2"));
  EXPECT_EQ(second->ObjectState(), foObjectStateClean);
}

TEST_F(TransactionRowsTest, ReceivedPaymentsAreKeyedByTheirTxnIDsAndMadeWhenFirstNeeded) {
  const auto payments = New<ReceivePayments>();
  processor->Answer(QueryAnswer("ReceivePayment", PaymentRet("6-1") + PaymentRet("6-2", "<RefNumber>P-2</RefNumber>")));
  ASSERT_EQ(payments->GetAll(), 2);
  EXPECT_TRUE(payments->ItemExists(Variant("6-2")));
  ExpectMadeOnFirstNeed([&] { payments->Item(Variant("6-2")); });

  const Ref<ReceivePayment> second = payments->Item(Variant("6-2"));
  EXPECT_EQ(second->CollectionKey(), "6-2");
  EXPECT_EQ(second->RefNumber(), "P-2");
  // The applied transaction sits in a nested element, so this shows that making the record from
  // its row also fills its child collection.
  ASSERT_EQ(second->AppliedToTxns()->Count(), 1);
  EXPECT_EQ(second->ObjectState(), foObjectStateClean);
}

TEST_F(TransactionRowsTest, ALoadRaisesWhatReadingAReceivedPaymentOfItWouldRaise) {
  // The first value fails in the payment itself, the other two in an applied transaction, so the
  // load's check has to go down into nested elements. The good row's own applied transaction must
  // pass.
  ExpectEachLoadRaisesAsReading<ReceivePayments, ReceivePayment>("ReceivePayment", PaymentRet("6-1"), {
      "<TotalAmount>all of it</TotalAmount>",
      "<AppliedToTxnRet><TxnID>9-1</TxnID><Amount>the rest</Amount></AppliedToTxnRet>",
      "<AppliedToTxnRet><TxnID>9-1</TxnID><TxnDate>before</TxnDate></AppliedToTxnRet>",
  });
}

TEST_F(TransactionRowsTest, DepositsAreKeyedByTheirTxnIDsAndMadeWhenFirstNeeded) {
  const auto deposits = New<Deposits>();
  processor->Answer(QueryAnswer("Deposit", DepositRet("3-1") + DepositRet("3-2")));
  ASSERT_EQ(deposits->GetAll(), 2);
  EXPECT_TRUE(deposits->ItemExists(Variant("3-2")));
  ExpectMadeOnFirstNeed([&] { deposits->Item(Variant("3-2")); });
  EXPECT_EQ(deposits->Item(Variant("3-2"))->CollectionKey(), "3-2");
}

TEST_F(TransactionRowsTest, ALoadRaisesWhatReadingADepositOfItWouldRaise) {
  // The cases cover an unknown TxnType and a bad amount in a deposit line, then a bad amount in
  // the cash back element. The last one holds no malformed number or date: the test relies on
  // reading a deposit raising for this DataExtRet, and the load must raise the same.
  ExpectEachLoadRaisesAsReading<Deposits, Deposit>("Deposit", DepositRet("3-1"), {
      "<DepositLineRet><TxnType>Nothing known</TxnType></DepositLineRet>",
      "<DepositLineRet><Amount>much</Amount></DepositLineRet>",
      "<CashBackInfoRet><Amount>some</Amount></CashBackInfoRet>",
      "<DataExtRet><OwnerID>0</OwnerID><DataExtName>Colour</DataExtName><DataExtType>STR255TYPE</DataExtType>"
      "<DataExtValue>red</DataExtValue></DataExtRet>",
  });
}

TEST_F(TransactionRowsTest, ALoadRaisesWhatReadingAnInventoryAdjustmentOfItWouldRaise) {
  ExpectEachLoadRaisesAsReading<InventoryAdjustments, InventoryAdjustment>(
      "InventoryAdjustment", "<InventoryAdjustmentRet><TxnID>1-1</TxnID></InventoryAdjustmentRet>",
      {
          "<TxnDate>someday</TxnDate>",
          "<InventoryAdjustmentLineRet><QuantityDifference>fewer</QuantityDifference></InventoryAdjustmentLineRet>",
      });
}

TEST_F(TransactionRowsTest, TimeEntriesAreMadeWhenFirstNeeded) {
  const auto entries = New<TimeTrackings>();
  const std::string ret = "<TimeTrackingRet><TxnID>2-1</TxnID><TxnDate>2024-05-06</TxnDate><Duration>PT1H30M"
                          "</Duration></TimeTrackingRet>";
  // Both rows are the same text with the same TxnID, 2-1, and the load still gives two members.
  // Time entries join without keys, so nothing clashes, whereas journal entries with a repeated
  // TxnID are refused.
  processor->Answer(QueryAnswer("TimeTracking", ret + ret));
  ASSERT_EQ(entries->GetAll(), 2);
  ExpectMadeOnFirstNeed([&] { entries->Item(Variant(2)); });
  EXPECT_EQ(entries->Item(Variant(2))->CollectionKey(), "");
}

TEST_F(TransactionRowsTest, ALoadRaisesWhatReadingAStatementChargeOfItWouldRaise) {
  ExpectEachLoadRaisesAsReading<StatementCharges, StatementCharge>("Charge", ChargeRet("8-1"), {
      "<Quantity>a pair</Quantity>",
      "<BilledDate>at the month's end</BilledDate>",
  });
}

TEST_F(TransactionRowsTest, ALoadRaisesWhatReadingAPurchaseOrderOfItWouldRaise) {
  // The last case puts the bad Rate in a line inside a line group, two levels below the order, so
  // the check must follow groups down to their own lines.
  ExpectEachLoadRaisesAsReading<PurchaseOrders, PurchaseOrder>("PurchaseOrder", PurchaseOrderRet("1-1"), {
      "<ExpectedDate>next week</ExpectedDate>",
      "<LinkedTxn><TxnID>5-1</TxnID><Amount>lots</Amount></LinkedTxn>",
      "<PurchaseOrderLineRet><Quantity>a dozen</Quantity></PurchaseOrderLineRet>",
      "<PurchaseOrderLineGroupRet><ItemGroupRef><FullName>Kit</FullName></ItemGroupRef><PurchaseOrderLineRet>"
      "<Rate>dear</Rate></PurchaseOrderLineRet></PurchaseOrderLineGroupRet>",
  });
}

TEST_F(TransactionRowsTest, ALoadRaisesWhatReadingAJournalEntryOfItWouldRaise) {
  // A debit line and a credit line are tried separately because they are different elements.
  // "1..0" begins like a number, so a check that stopped after the leading digit would let it
  // through.
  ExpectEachLoadRaisesAsReading<JournalEntries, JournalEntry>("JournalEntry", EntryRet("7-1"), {
      "<TxnDate>the last of May</TxnDate>",
      "<JournalDebitLine><AccountRef><FullName>Rent</FullName></AccountRef><Amount>five</Amount></JournalDebitLine>",
      "<JournalCreditLine><Amount>1..0</Amount></JournalCreditLine>",
      "<DataExtRet><OwnerID>0</OwnerID><DataExtName>Colour</DataExtName><DataExtType>STR255TYPE</DataExtType>"
      "<DataExtValue>red</DataExtValue></DataExtRet>",
  });
}

TEST_F(TransactionRowsTest, ALoadRaisesWhatReadingAnInvoiceOfItWouldRaise) {
  // The values go from the invoice's own fields to linked transactions, plain lines, a line
  // group's own Quantity and at last a line inside a group. Each level needs its own case, since a
  // check that skipped one would let the load succeed and put the error off until the member was
  // needed.
  ExpectEachLoadRaisesAsReading<Invoices, Invoice>("Invoice", InvoiceRet("9-1"), {
      "<DueDate>soon</DueDate>",
      "<Subtotal>thirty</Subtotal>",
      "<ExchangeRate>high</ExchangeRate>",
      "<LinkedTxn><TxnID>5-1</TxnID><TxnType>Payment</TxnType><TxnDate>lately</TxnDate></LinkedTxn>",
      "<LinkedTxn><TxnID>5-1</TxnID><Amount>lots</Amount></LinkedTxn>",
      "<InvoiceLineRet><Quantity>many</Quantity></InvoiceLineRet>",
      "<InvoiceLineRet><RatePercent>half%x</RatePercent></InvoiceLineRet>",
      "<InvoiceLineRet><ServiceDate>later</ServiceDate></InvoiceLineRet>",
      "<InvoiceLineGroupRet><ItemGroupRef><FullName>Kit</FullName></ItemGroupRef><Quantity>lots</Quantity>"
      "</InvoiceLineGroupRet>",
      "<InvoiceLineGroupRet><ItemGroupRef><FullName>Kit</FullName></ItemGroupRef><InvoiceLineRet>"
      "<Amount>two</Amount></InvoiceLineRet></InvoiceLineGroupRet>",
  });
}

TEST_F(TransactionRowsTest, ALoadRaisesWhatReadingABillOfItWouldRaise) {
  ExpectEachLoadRaisesAsReading<Bills, Bill>("Bill", BillRet("3-1"), {
      "<AmountDue>much</AmountDue>",
      "<LinkedTxn><TxnID>5-1</TxnID><TxnDate>lately</TxnDate></LinkedTxn>",
      "<ExpenseLineRet><Amount>lots</Amount></ExpenseLineRet>",
      "<ItemLineRet><ItemRef><FullName>Labor</FullName></ItemRef><Cost>dear</Cost></ItemLineRet>",
  });
}

TEST_F(TransactionRowsTest, ALoadRaisesWhatReadingACheckOfItWouldRaise) {
  // "Perhaps" fails as a BillableStatus rather than as a number or date, so the check must also
  // cover fields that take a fixed set of words.
  ExpectEachLoadRaisesAsReading<Checks, Check>("Check", CheckRet("4-1"), {
      "<Amount>five</Amount>",
      "<ExpenseLineRet><AccountRef><FullName>Rent</FullName></AccountRef><Amount>lots</Amount></ExpenseLineRet>",
      "<ExpenseLineRet><BillableStatus>Perhaps</BillableStatus></ExpenseLineRet>",
      "<ItemLineRet><ItemRef><FullName>Labor</FullName></ItemRef><Quantity>some</Quantity></ItemLineRet>",
      "<ItemGroupLineRet><ItemGroupRef><FullName>Kit</FullName></ItemGroupRef><ItemLineRet><Cost>dear</Cost>"
      "</ItemLineRet></ItemGroupLineRet>",
  });
}

std::string TextOf(const std::filesystem::path& file) {
  // Binary mode keeps the bytes as they are on disk, with no line-end translation, so the text can
  // be altered and written back without other changes.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A save file's entries load as rows under their TxnIDs, each made New when
// first needed; one whose value fails its read fails the whole load as the
// save file's error, naming its position, and the members stay.
TEST_F(TransactionRowsTest, ASaveFilesEntriesAreMadeNewWhenFirstNeededAndABadOneFailsTheLoad) {
  const auto entries = New<JournalEntries>();
  processor->Answer(QueryAnswer("JournalEntry", EntryRet("7-1") + EntryRet("7-2", "<RefNumber>J-2</RefNumber>")));
  ASSERT_EQ(entries->GetAll(), 2);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "pellamor-transaction-rows.xml";
  // The test has asked for no member of the collection at this point, so the save has to work for
  // entries known only from their rows.
  EXPECT_EQ(entries->SaveToXml(file.string()), 0);

  const auto loaded = New<JournalEntries>();
  EXPECT_EQ(loaded->LoadFromXml(file.string()), nullptr);
  ASSERT_EQ(loaded->Count(), 2);
  ExpectMadeOnFirstNeed([&] { loaded->Item(Variant("7-2")); });
  const Ref<JournalEntry> second = loaded->Item(Variant("7-2"));
  // The same entry is Clean when it comes from a query and New when it comes from a save file, so
  // the state depends on where the row came from and not on its content.
  EXPECT_EQ(second->ObjectState(), foObjectStateNew);
  EXPECT_EQ(second->RefNumber(), "J-2");
  ASSERT_EQ(second->Lines()->Count(), 2);

  std::string text = TextOf(file);
  const std::string amount = "<Amount>5.00</Amount>";
  // Searching from the end changes the last amount in the file, which belongs to the second entry,
  // so the first entry stays good. The position in the expected message, "record 2", depends on
  // this.
  text.replace(text.rfind(amount), amount.size(), "<Amount>five</Amount>");
  // The stream is a temporary that is destroyed at the end of the statement, which flushes and
  // closes the file before the load below opens it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  const std::string close = "</JournalEntryRet>";
  const size_t start = text.rfind("<JournalEntryRet>");
  // The last entry is cut out of the altered text and read alone to learn the expected error. The
  // length runs from the opening tag through the closing one: with start at 100 and the closing
  // tag of 18 characters found at 400, it is 400 + 18 - 100 = 318.
  const automation::ComError reading =
      ErrorReading<JournalEntry>(text.substr(start, text.find(close, start) + close.size() - start));
  try {
    loaded->LoadFromXml(file.string());
    ADD_FAILURE() << "the load raised nothing";
  } catch (const automation::ComError& error) {
    EXPECT_EQ(error.Number(), errors::SaveFileUnreadable.number);
    // Unlike a query's load, this one does not pass the reading's error on unchanged. Number and
    // description are those of the save file error, with the reading's description placed after
    // the entry's position, counted from 1.
    EXPECT_EQ(error.Description(), errors::SaveFileUnreadable.Describe("record 2: " + reading.Description()));
  }
  std::filesystem::remove(file);
  EXPECT_EQ(loaded->Count(), 2);
  // The same pointer as before shows that the failed load neither replaced the members nor made
  // them again; a caller holding a record still holds the collection's own.
  EXPECT_EQ(loaded->Item(Variant("7-2")).get(), second.get());
}

// Two rows of one TxnID: the second is refused as a keyed add of its record
// is refused.
TEST_F(TransactionRowsTest, ATxnIDTakenIsRefusedAtTheLoad) {
  const auto entries = New<JournalEntries>();
  processor->Answer(QueryAnswer("JournalEntry", EntryRet("7-1") + EntryRet("7-1")));
  try {
    // The clash must show in GetAll itself, before any member is needed, because the keys are
    // taken from the rows at the load.
    entries->GetAll();
    ADD_FAILURE() << "the load raised nothing";
  } catch (const automation::ComError& error) {
    EXPECT_EQ(error.Number(), automation::errors::DuplicateKey);
  }
}

}  // namespace
}  // namespace transaction_rows
}  // namespace pellamor
