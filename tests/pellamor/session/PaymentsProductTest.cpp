// Customer payments against the simulated product holding the sample
// company: an invoice of the sample paid in two payments through the
// company's payments, its balance and paid flag read back after each, the
// payments read back with what they paid, and a deletion that gives the
// amount back.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/session/TypedCollections.h"
#include "pellamor/transactions/Invoices.h"
#include "pellamor/transactions/ReceivePayments.h"
#include "pellamor/transactions/txnAppliedTos.h"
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
    payments = TypedCollections(connection->Company()).ReceivePayments();
  }

  // The sample's first invoice as the product holds it now.
  static Ref<Invoice> FirstInvoice() {
    const auto invoices = New<Invoices>();
    EXPECT_EQ(invoices->GetByRefNumber("1001", "1001"), 1);
    return invoices->Count() ? invoices->Item(Variant(1)) : nullptr;
  }

  // A payment of the invoice's customer that pays amount of it, committed.
  Ref<ReceivePayment> Pay(const Invoice& invoice, Currency amount, const std::string& number) {
    const Ref<ReceivePayment> payment =
        payments->Add(invoice.Customer(), number, Date::FromParts(2024, 5, 6), {}, {}, {}, amount);
    payment->AppliedToTxns()->Add(invoice.TxnId(), amount, {}, {});
    EXPECT_EQ(payments->Commit(payment), 0);
    EXPECT_EQ(payment->ObjectState(), foObjectStateClean) << payment->Errors()->Count();
    return payment;
  }

  Ref<ReceivePayments> payments;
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
  const int32_t found = readBack->GetAll(false);
  EXPECT_EQ(found, readBack->Count());
  EXPECT_EQ(readBack->Item(Variant(found))->AppliedToTxns()->Count(), 0) << "read without its applied-to transactions";

  EXPECT_EQ(payments->Delete(part->TxnId()), 0);
  EXPECT_EQ(FirstInvoice()->BalanceRemaining(), first);
  EXPECT_FALSE(FirstInvoice()->IsPaid());
}

// The product refuses a payment that pays more than the invoice owes; the
// payment keeps its state and the product's message.
TEST_F(PaymentsAgainstProduct, APaymentOfMoreThanTheInvoiceOwesIsRefused) {
  const Ref<Invoice> invoice = FirstInvoice();
  ASSERT_TRUE(invoice);
  const Currency tooMuch = invoice->BalanceRemaining() + Currency::Parse("1");
  const Ref<ReceivePayment> payment =
      payments->Add(invoice->Customer(), "P-9", Date::FromParts(2024, 5, 6), {}, {}, {}, tooMuch);
  payment->AppliedToTxns()->Add(invoice->TxnId(), tooMuch, {}, {});
  EXPECT_EQ(payments->Commit(payment), 1);
  EXPECT_EQ(payment->ObjectState(), foObjectStateNew);
  EXPECT_EQ(payment->Errors()->Item(Variant(1))->Field(), "Fenwold: ");
  EXPECT_EQ(FirstInvoice()->BalanceRemaining(), invoice->BalanceRemaining());
}

}  // namespace
}  // namespace payments_product
}  // namespace pellamor
