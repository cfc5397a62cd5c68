// Customer payments against the simulated product holding the sample
// company: an invoice of the sample paid in two payments through the
// company's payments, its balance and paid flag read back after each, the
// payments read back with what they paid, a deletion that gives the amount
// back, and credit memos set against invoices with the money.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/session/TypedCollections.h"
#include "pellamor/transactions/CreditMemos.h"
#include "pellamor/transactions/Invoices.h"
#include "pellamor/transactions/ReceivePayments.h"
#include "pellamor/transactions/txnAppliedTos.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/fenwold/SampleCompany.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace payments_product {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;

class PaymentsAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 12});
    connection->Connect("", "Payment tests", fwOpenModeDontCare);
    Session().errorMode = false;
    const TypedCollections collections(connection->Company());
    payments = collections.ReceivePayments();
    invoices = collections.Invoices();
    memos = collections.CreditMemos();
  }

  // The sample's first invoice as the product holds it now.
  static Ref<Invoice> FirstInvoice() {
    const auto invoices = New<Invoices>();
    EXPECT_EQ(invoices->GetByRefNumber("1001", "1001"), 1);
    return invoices->Count() ? invoices->Item(Variant(1)) : nullptr;
  }

  // A payment of the invoice's customer that pays amount of it, committed.
  Ref<ReceivePayment> Pay(const Invoice& invoice, Currency amount, const std::string& number) {
    const Ref<ReceivePayment> payment = payments->Add(
        {.Customer = invoice.Customer(), .RefNumber = number, .TxnDate = Date::FromParts(2024, 5, 6), .Total = amount});
    payment->AppliedToTxns()->Add({.TxnId = invoice.TxnId(), .PaymentAmount = amount});
    EXPECT_EQ(payments->Commit(payment), 0);
    EXPECT_EQ(payment->ObjectState(), foObjectStateClean) << payment->Errors()->Count();
    return payment;
  }

  // An invoice or a credit memo of the customer for hours of consulting, committed.
  template <class Sale, class Collection>
  static Ref<Sale> Committed(Collection& collection, const Ref<Sale>& sale, const std::string& hours) {
    sale->ItemLines()->Add({.Item = "Consulting", .Quantity = Currency::Parse(hours)});
    EXPECT_EQ(collection.Commit(), 0);
    EXPECT_EQ(sale->ObjectState(), foObjectStateClean);
    return sale;
  }

  // The transaction as the product holds it now (a collection returns a
  // member it holds without asking again).
  template <class Collection> static auto Now(const std::string& txnId) {
    const auto read = New<Collection>()->GetByTxnID(txnId);
    EXPECT_TRUE(read) << txnId;
    return read;
  }

  Ref<Invoice> NewInvoice(const std::string& customer, const std::string& number, const std::string& hours) {
    return Committed(*invoices,
                     invoices->Add({.Customer = customer, .RefNumber = number, .TxnDate = Date::FromParts(2024, 5, 2)}),
                     hours);
  }

  Ref<CreditMemo> NewCreditMemo(const std::string& customer, const std::string& number, const std::string& hours) {
    return Committed(
        *memos, memos->Add({.Customer = customer, .RefNumber = number, .TxnDate = Date::FromParts(2024, 5, 3)}), hours);
  }

  Ref<ReceivePayments> payments;
  Ref<Invoices> invoices;
  Ref<CreditMemos> memos;
};

TEST_F(PaymentsAgainstProduct, AnInvoicePaidInTwoPaymentsOwesLessAfterEachAndIsPaidAfterTheSecond) {
  const Ref<Invoice> invoice = FirstInvoice();
  ASSERT_TRUE(invoice);
  const Currency owed = invoice->BalanceRemaining();
  ASSERT_GT(owed, Currency::Parse("1")) << "the sample's first invoice is open";
  const Currency first = Currency::Parse("1");
  const Currency rest = owed - first;

  const Ref<ReceivePayment> part = Pay(*invoice, first, "P-1");
  EXPECT_EQ(part->UnusedPayment(), Currency());
  EXPECT_EQ(FirstInvoice()->BalanceRemaining(), rest);
  EXPECT_FALSE(FirstInvoice()->IsPaid());

  Pay(*invoice, rest, "P-2");
  EXPECT_EQ(FirstInvoice()->BalanceRemaining(), Currency());
  EXPECT_TRUE(FirstInvoice()->IsPaid());

  const auto readBack = New<ReceivePayments>();
  const Ref<ReceivePayment> read = readBack->GetByTxnID(part->TxnId());
  ASSERT_TRUE(read);
  ASSERT_EQ(read->AppliedToTxns()->Count(), 1);
  EXPECT_EQ(read->AppliedToTxns()->Item(Variant(1))->TxnId(), invoice->TxnId());
  EXPECT_EQ(read->AppliedToTxns()->Item(Variant(1))->Amount(), first);
  const int32_t found = readBack->GetAll({.IncludeLineItems = false});
  EXPECT_EQ(found, readBack->Count());
  EXPECT_EQ(readBack->Item(Variant(found))->AppliedToTxns()->Count(), 0) << "read without its applied-to transactions";

  EXPECT_EQ(payments->Delete(part->TxnId()), 0);
  EXPECT_EQ(FirstInvoice()->BalanceRemaining(), first);
  EXPECT_FALSE(FirstInvoice()->IsPaid());
}

// The product refuses a payment that pays more than the invoice owes; the
// payment keeps its state and the product's message.
// The invoice a client applied a payment to is the payment's after its
// commit, with what the product holds of it: its number, date and the
// balance it still owes.
TEST_F(PaymentsAgainstProduct, AfterACommitTheAppliedToTransactionAClientHoldsIsThePaymentsAsTheProductHoldsIt) {
  const Ref<Invoice> invoice = FirstInvoice();
  ASSERT_NE(invoice, nullptr);
  const Ref<ReceivePayment> payment = payments->Add({.Customer = invoice->Customer(),
                                                     .RefNumber = "7101",
                                                     .TxnDate = Date::FromParts(2024, 5, 7),
                                                     .Total = Currency::Parse("5")});
  const Ref<txnAppliedTo> applied =
      payment->AppliedToTxns()->Add({.TxnId = invoice->TxnId(), .PaymentAmount = Currency::Parse("5")});
  ASSERT_EQ(payments->Commit(payment), 0) << FirstError(*payment);
  const Ref<txnAppliedTo> read =
      New<ReceivePayments>()->GetByTxnID(payment->TxnId())->AppliedToTxns()->Item(Variant(1));
  EXPECT_EQ(payment->AppliedToTxns()->Item(Variant(1)).get(), applied.get());
  EXPECT_EQ(applied->BalanceRemaining(), read->BalanceRemaining());
  EXPECT_NE(applied->BalanceRemaining(), Currency());
  EXPECT_EQ(applied->RefNumber(), "1001");
  EXPECT_EQ(applied->TxnDate(), invoice->TxnDate());
  EXPECT_EQ(applied->ObjectState(), foObjectStateClean);
}

TEST_F(PaymentsAgainstProduct, APaymentOfMoreThanTheInvoiceOwesIsRefused) {
  const Ref<Invoice> invoice = FirstInvoice();
  ASSERT_TRUE(invoice);
  const Currency tooMuch = invoice->BalanceRemaining() + Currency::Parse("1");
  const Ref<ReceivePayment> payment = payments->Add(
      {.Customer = invoice->Customer(), .RefNumber = "P-9", .TxnDate = Date::FromParts(2024, 5, 6), .Total = tooMuch});
  payment->AppliedToTxns()->Add({.TxnId = invoice->TxnId(), .PaymentAmount = tooMuch});
  EXPECT_EQ(payments->Commit(payment), 1);
  EXPECT_EQ(payment->ObjectState(), foObjectStateNew);
  EXPECT_EQ(payment->Errors()->Item(Variant(1))->Field(), "Fenwold: ");
  EXPECT_EQ(FirstInvoice()->BalanceRemaining(), invoice->BalanceRemaining());
}

// One credit memo set against two invoices of its customer: the first paid
// partly by the memo and partly by money, the second by the memo alone. The
// library counts the memo once in the credit left unused, before the commit
// as the product does after it; the memo and the invoices read back hold
// what is left.
TEST_F(PaymentsAgainstProduct, ACreditMemoSetAgainstTwoInvoicesPaysThemWithTheMoneyAndIsCountedOnce) {
  const std::string customer = FirstInvoice()->Customer();
  const Ref<Invoice> first = NewInvoice(customer, "I-501", "2");
  const Ref<Invoice> second = NewInvoice(customer, "I-502", "1");
  const Ref<CreditMemo> memo = NewCreditMemo(customer, "CM-501", "1");
  const Currency onFirst = Currency::Parse("40");
  const Currency onSecond = Currency::Parse("30");
  ASSERT_GE(memo->CreditRemaining(), onFirst + onSecond);
  ASSERT_EQ(memo->CreditRemaining(), memo->Total());
  const Currency money = first->BalanceRemaining() - onFirst;
  const Currency unused = memo->Total() - onFirst - onSecond;

  const Ref<ReceivePayment> payment =
      payments->Add({.Customer = customer, .RefNumber = "P-5", .TxnDate = Date::FromParts(2024, 5, 6), .Total = money});
  const Ref<txnAppliedTo> paysFirst =
      payment->AppliedToTxns()->Add({.TxnId = first->TxnId(), .PaymentAmount = Currency()});
  paysFirst->Credits()->AddCredit(memo->TxnId(), onFirst);
  payment->AppliedToTxns()
      ->Add({.TxnId = second->TxnId(), .PaymentAmount = Currency()})
      ->Credits()
      ->AddCredit(memo->TxnId(), onSecond);
  paysFirst->SetAmount(money);
  EXPECT_EQ(payment->UnusedPayment(), Currency());
  EXPECT_EQ(payment->UnusedCredit(), unused) << "worked out by the library";

  ASSERT_EQ(payments->Commit(payment), 0) << payment->Errors()->Count();
  EXPECT_EQ(payment->ObjectState(), foObjectStateClean);
  EXPECT_EQ(payment->UnusedPayment(), Currency());
  EXPECT_EQ(payment->UnusedCredit(), unused) << "as the product reports it";

  const Ref<Invoice> firstRead = Now<Invoices>(first->TxnId());
  ASSERT_TRUE(firstRead);
  EXPECT_EQ(firstRead->BalanceRemaining(), Currency());
  EXPECT_TRUE(firstRead->IsPaid());
  const Ref<Invoice> secondRead = Now<Invoices>(second->TxnId());
  ASSERT_TRUE(secondRead);
  EXPECT_EQ(secondRead->BalanceRemaining(), second->BalanceRemaining() - onSecond);
  EXPECT_FALSE(secondRead->IsPaid());
  const Ref<CreditMemo> memoRead = Now<CreditMemos>(memo->TxnId());
  ASSERT_TRUE(memoRead);
  EXPECT_EQ(memoRead->CreditRemaining(), unused);

  EXPECT_EQ(payments->Delete(payment->TxnId()), 0);
  EXPECT_EQ(Now<CreditMemos>(memo->TxnId())->CreditRemaining(), memo->Total()) << "given back";
  EXPECT_EQ(Now<Invoices>(first->TxnId())->BalanceRemaining(), first->BalanceRemaining());
}

// The product refuses a credit of more than the memo holds; the payment
// stays New with the product's message and the memo keeps its credit.
TEST_F(PaymentsAgainstProduct, ACreditOfMoreThanTheMemoHoldsIsRefused) {
  const std::string customer = FirstInvoice()->Customer();
  const Ref<Invoice> invoice = NewInvoice(customer, "I-503", "2");
  const Ref<CreditMemo> memo = NewCreditMemo(customer, "CM-502", "1");
  const Currency tooMuch = memo->Total() + Currency::Parse("1");
  const Ref<ReceivePayment> payment =
      payments->Add({.Customer = customer, .RefNumber = "P-6", .TxnDate = Date::FromParts(2024, 5, 6)});
  payment->AppliedToTxns()
      ->Add({.TxnId = invoice->TxnId(), .PaymentAmount = Currency()})
      ->Credits()
      ->AddCredit(memo->TxnId(), tooMuch);
  EXPECT_EQ(payments->Commit(payment), 1);
  EXPECT_EQ(payment->ObjectState(), foObjectStateNew);
  EXPECT_EQ(payment->Errors()->Item(Variant(1))->Field(), "Fenwold: ");
  EXPECT_EQ(Now<CreditMemos>(memo->TxnId())->CreditRemaining(), memo->Total());
}

// A memo a payment already used part of: a credit set against an invoice by
// another payment leaves unused what the memo still holds less that credit,
// at once and as the product reports it after the commit.
TEST_F(PaymentsAgainstProduct, TheUnusedCreditIsWhatTheMemoStillHoldsLessTheCreditAsSoonAsItIsSet) {
  const std::string customer = FirstInvoice()->Customer();
  const Ref<Invoice> first = NewInvoice(customer, "I-504", "1");
  const Ref<Invoice> second = NewInvoice(customer, "I-505", "1");
  const Ref<CreditMemo> memo = NewCreditMemo(customer, "CM-504", "1");
  const Currency onFirst = Currency::Parse("40");
  const Currency onSecond = Currency::Parse("30");
  const Ref<ReceivePayment> earlier =
      payments->Add({.Customer = customer, .RefNumber = "P-7", .TxnDate = Date::FromParts(2024, 5, 6)});
  earlier->AppliedToTxns()
      ->Add({.TxnId = first->TxnId(), .PaymentAmount = Currency()})
      ->Credits()
      ->AddCredit(memo->TxnId(), onFirst);
  ASSERT_EQ(payments->Commit(earlier), 0) << earlier->Errors()->Count();
  const Currency unused = memo->Total() - onFirst - onSecond;

  const Ref<ReceivePayment> payment =
      payments->Add({.Customer = customer, .RefNumber = "P-8", .TxnDate = Date::FromParts(2024, 5, 7)});
  payment->AppliedToTxns()
      ->Add({.TxnId = second->TxnId(), .PaymentAmount = Currency()})
      ->Credits()
      ->AddCredit(memo->TxnId(), onSecond);
  EXPECT_EQ(payment->UnusedCredit(), unused) << "worked out by the library";
  ASSERT_EQ(payments->Commit(payment), 0) << payment->Errors()->Count();
  EXPECT_EQ(payment->UnusedCredit(), unused) << "as the product reports it";
}

// A credit that names a TxnID of no credit memo leaves unused what the
// memos the other credits name still hold, less those credits: the memo
// named wrongly holds nothing, and the others are counted all the same.
TEST_F(PaymentsAgainstProduct, ACreditNamingNoCreditMemoLeavesTheOtherMemosCreditUnused) {
  const std::string customer = FirstInvoice()->Customer();
  const Ref<Invoice> invoice = NewInvoice(customer, "I-506", "2");
  const Ref<CreditMemo> memo = NewCreditMemo(customer, "CM-506", "1");
  const Currency onMemo = Currency::Parse("30");
  for (const std::string& wrong : {invoice->TxnId(), std::string("999-999")}) {
    SCOPED_TRACE(wrong);
    const Ref<ReceivePayment> payment =
        payments->Add({.Customer = customer, .RefNumber = "P-9", .TxnDate = Date::FromParts(2024, 5, 6)});
    const Ref<txnDetailLines> credits =
        payment->AppliedToTxns()->Add({.TxnId = invoice->TxnId(), .PaymentAmount = Currency()})->Credits();
    credits->AddCredit(memo->TxnId(), onMemo);
    credits->AddCredit(wrong, Currency::Parse("10"));
    EXPECT_EQ(payment->UnusedCredit(), memo->Total() - onMemo);
    payments->Remove(Variant(payments->Count()));
  }
}

// How an invoice was paid in part: with money, with a credit memo's
// credit, or with both.
struct PartPayment {
  const char* name;
  const char* number;  // of the invoice, its payment and its credit memo
  Currency money;
  Currency credit;
};

const PartPayment kPartPayments[] = {
    {"money", "601", Currency::Parse("40"), Currency()},
    {"credit", "602", Currency(), Currency::Parse("40")},
    {"both", "603", Currency::Parse("25"), Currency::Parse("15")},
};

// An invoice paid in part, read again by the company's master and a line
// changed: the balance the library works out is its total less what was
// applied (which the product gives as a negative amount), and is what the
// product holds after the commit.
TEST_F(PaymentsAgainstProduct, APartlyPaidInvoiceWhoseLineChangesOwesItsTotalLessWhatWasApplied) {
  const std::string customer = FirstInvoice()->Customer();
  for (const PartPayment& paid : kPartPayments) {
    SCOPED_TRACE(paid.name);
    const std::string number = paid.number;
    const Ref<Invoice> added =
        invoices->Add({.Customer = customer, .RefNumber = number, .TxnDate = Date::FromParts(2024, 5, 2)});
    added->SetSalesTaxCode("Tax");
    added->SetSalesTaxItem("State Tax");
    added->ItemLines()->Add({.Item = "Printer Toner", .Quantity = Currency::Parse("2")});
    const Ref<Invoice> invoice = Committed(*invoices, added, "1");
    const Ref<ReceivePayment> payment = payments->Add({.Customer = customer,
                                                       .RefNumber = "P-" + number,
                                                       .TxnDate = Date::FromParts(2024, 5, 6),
                                                       .Total = paid.money});
    const Ref<txnAppliedTo> applied =
        payment->AppliedToTxns()->Add({.TxnId = invoice->TxnId(), .PaymentAmount = paid.money});
    if (paid.credit != Currency())
      applied->Credits()->AddCredit(NewCreditMemo(customer, "CM-" + number, "1")->TxnId(), paid.credit);
    ASSERT_EQ(payments->Commit(payment), 0) << payment->Errors()->Count();

    const Currency appliedAmount = Currency() - paid.money - paid.credit;
    invoices->Clear();
    const Ref<Invoice> read = invoices->GetByTxnID(invoice->TxnId());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->AppliedAmount(), appliedAmount);
    read->ItemLines()->Item(Variant(1))->SetQuantity(Currency::Parse("3"));
    EXPECT_EQ(read->BalanceRemaining(), read->Total() + appliedAmount);
    const std::string owed = ModConvertDtypes::AmountToXML(read->BalanceRemaining());
    ASSERT_EQ(invoices->Commit(), 0);
    EXPECT_EQ(ModConvertDtypes::AmountToXML(Now<Invoices>(invoice->TxnId())->BalanceRemaining()), owed);
  }
}

}  // namespace
}  // namespace payments_product
}  // namespace pellamor
