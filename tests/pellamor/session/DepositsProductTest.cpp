// Deposits and the undeposited funds against the simulated product holding
// the sample company (its six customer payments and three sales receipts
// waiting in the undeposited funds, and one deposit): the funds completed
// with their payment methods, a deposit of two payments and a free line read
// back with what the product gave it, the payments no longer waiting, and
// the deposits and funds saved to a file and loaded again; and the sales-tax
// payment checks the sample holds, read with and without their lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/session/TypedCollections.h"
#include "pellamor/transactions/DepositLines.h"
#include "pellamor/transactions/Deposits.h"
#include "pellamor/transactions/SalesTaxPaymentChecks.h"
#include "pellamor/transactions/UndepositedFunds.h"
#include "platform/fenwold/SampleCompany.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace deposits_product {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;

class DepositsAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 6});
    connection->Connect("", "Deposits tests", fwOpenModeDontCare);
    Session().errorMode = false;
    const TypedCollections company(connection->Company());
    deposits = company.Deposits();
    funds = company.UndepositedFunds();
  }

  Ref<Deposits> deposits;
  Ref<UndepositedFunds> funds;
};

TEST_F(DepositsAgainstProduct, TheFundsWaitingAreCompletedWithTheirPaymentMethods) {
  ASSERT_EQ(funds->GetAll(true), 9);
  const Ref<UndepositedFund> first = funds->Item(Variant(1));
  EXPECT_EQ(first->TxnType(), fwTxnReceivePayment);
  EXPECT_EQ(first->RefNumber(), "5101");
  EXPECT_EQ(first->PaymentMethod(), "Check");
  EXPECT_FALSE(first->Customer().empty());
  EXPECT_EQ(funds->Item(Variant(first->TxnId())).get(), first.get()) << "keyed by its TxnID";
  const Ref<UndepositedFund> receipt = funds->Item(Variant(4));
  EXPECT_EQ(receipt->TxnType(), fwTxnSalesReceipt);
  EXPECT_EQ(receipt->PaymentMethod(), "Cash");
  EXPECT_TRUE(receipt->Validate());
  EXPECT_EQ(funds->Errors()->Count(), 0);
}

// The deposit takes two payments by their identifiers and brings an amount
// of its own; the product adds up what it deposits, and the two payments
// no longer wait.
TEST_F(DepositsAgainstProduct, ADepositOfTwoPaymentsAndAFreeLineRoundTripsAndTakesThePayments) {
  ASSERT_EQ(funds->GetAll(false), 9);
  const Ref<UndepositedFund> first = funds->Item(Variant(1));
  const Ref<UndepositedFund> second = funds->Item(Variant(2));
  const Ref<Deposit> deposit =
      deposits->Add({.DepositToAccount = "", .Memo = "Week 19", .TxnDate = Date::FromParts(2024, 5, 10)});
  EXPECT_EQ(deposit->DepositToAccount(), "Checking") << "the company's first bank account";
  deposit->Lines()->Add({.TxnId = first->TxnId(), .TxnLineId = first->TxnLineId()});
  deposit->Lines()->Add({.TxnId = second->TxnId(), .TxnLineId = second->TxnLineId()});
  deposit->Lines()->Add(
      {.Account = "Opening Balance Equity", .Amount = Currency::Parse("25"), .CheckNumber = "77", .Memo = "Float"});
  ASSERT_EQ(deposits->Commit(), 0) << FirstError(*deposits->Errors()) << FirstError(*deposit->Errors());
  EXPECT_EQ(deposit->ObjectState(), foObjectStateClean);
  ASSERT_FALSE(deposit->TxnId().starts_with("Deposit"));
  EXPECT_EQ(deposit->Total(), first->Amount() + second->Amount() + Currency::Parse("25"));

  const auto readBack = New<Deposits>();
  const Ref<Deposit> read = readBack->GetByTxnID(deposit->TxnId());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Memo(), "Week 19");
  ASSERT_EQ(read->Lines()->Count(), 3);
  const Ref<DepositLine> payment = read->Lines()->Item(Variant(1));
  EXPECT_EQ(payment->TxnType(), fwTxnReceivePayment);
  EXPECT_EQ(payment->TxnId(), first->TxnId());
  EXPECT_EQ(payment->Amount(), first->Amount());
  EXPECT_EQ(payment->Entity(), first->Customer());
  EXPECT_EQ(read->Lines()->Item(Variant(3))->Account(), "Opening Balance Equity");
  EXPECT_EQ(read->Lines()->Item(Variant(3))->CheckNumber(), "77");

  ASSERT_EQ(funds->GetAll(false), 7);
  EXPECT_FALSE(funds->ItemExists(Variant(first->TxnId())));
  EXPECT_FALSE(funds->ItemExists(Variant(second->TxnId())));
}

// The lines a client added are the deposit's after its commit, with what the
// product holds of them: a payment's line its amount and payer, which the
// client left to the product, and every line its state Clean.
TEST_F(DepositsAgainstProduct, AfterACommitTheLinesAClientHoldsAreTheDepositsAsTheProductHoldsThem) {
  ASSERT_EQ(funds->GetAll(false), 9);
  const Ref<UndepositedFund> first = funds->Item(Variant(1));
  const Ref<Deposit> deposit = deposits->Add({.DepositToAccount = "", .Memo = "Week 20"});
  const Ref<DepositLine> held[] = {
      deposit->Lines()->Add({.TxnId = first->TxnId(), .TxnLineId = first->TxnLineId()}),
      deposit->Lines()->Add({.Account = "Opening Balance Equity", .Amount = Currency::Parse("25"), .Memo = "Float"})};
  ASSERT_EQ(deposits->Commit(), 0) << FirstError(*deposits->Errors()) << FirstError(*deposit->Errors());

  ASSERT_EQ(deposit->Lines()->Count(), 2);
  EXPECT_EQ(deposit->Lines()->Item(Variant(1)).get(), held[0].get());
  EXPECT_EQ(deposit->Lines()->Item(Variant(2)).get(), held[1].get());
  EXPECT_EQ(held[0]->Amount(), first->Amount());
  EXPECT_EQ(held[0]->Entity(), first->Customer());
  EXPECT_EQ(held[1]->Amount(), Currency::Parse("25"));
  for (const Ref<DepositLine>& line : held) EXPECT_EQ(line->ObjectState(), foObjectStateClean);
  EXPECT_EQ(deposit->Lines()->Total(), New<Deposits>()->GetByTxnID(deposit->TxnId())->Lines()->Total());
}

// A deposit slip's total is what goes into the bank: the lines less the
// cash back, in the library before the commit as in the product after it.
TEST_F(DepositsAgainstProduct, ADepositsTotalIsItsLinesLessItsCashBack) {
  const Ref<Deposit> deposit =
      deposits->Add({.DepositToAccount = "", .Memo = "Float back", .TxnDate = Date::FromParts(2024, 5, 10)});
  deposit->Lines()->Add(
      {.Account = "Opening Balance Equity", .Amount = Currency::Parse("100"), .CheckNumber = "78", .Memo = "Float"});
  deposit->SetCashBackAccount("Opening Balance Equity");
  deposit->SetCashBackTotal(Currency::Parse("20"));
  EXPECT_EQ(deposit->Total(), Currency::Parse("80")) << "worked out by the library";
  ASSERT_EQ(deposits->Commit(), 0) << FirstError(*deposits->Errors()) << FirstError(*deposit->Errors());
  EXPECT_EQ(deposit->Total(), Currency::Parse("80")) << "as the product reports it";
  const Ref<Deposit> read = New<Deposits>()->GetByTxnID(deposit->TxnId());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Total(), Currency::Parse("80"));
  EXPECT_EQ(read->CashBackTotal(), Currency::Parse("20"));
}

TEST_F(DepositsAgainstProduct, DepositsAndFundsSavedToAFileLoadBackWithTheirValues) {
  const std::filesystem::path folder = std::filesystem::path(CompanyFile()).parent_path();
  ASSERT_EQ(deposits->GetAll(), 1);
  const Ref<Deposit> sample = deposits->Item(Variant(1));
  const std::string depositsFile = (folder / "deposits.xml").string();
  EXPECT_EQ(deposits->SaveToXml(depositsFile), 0);
  const auto loaded = New<Deposits>();
  loaded->LoadFromXml(depositsFile);
  ASSERT_EQ(loaded->Count(), 1);
  const Ref<Deposit> again = loaded->Item(Variant(sample->TxnId()));
  EXPECT_EQ(again->ObjectState(), foObjectStateNew);
  EXPECT_EQ(again->Memo(), "Owner's contribution");
  EXPECT_EQ(again->DepositToAccount(), "Checking");
  EXPECT_EQ(again->Total(), Currency::Parse("2500"));
  ASSERT_EQ(again->Lines()->Count(), 1);
  EXPECT_EQ(again->Lines()->Item(Variant(1))->Account(), "Opening Balance Equity");

  ASSERT_EQ(funds->GetAll(false), 9);
  const std::string fundsFile = (folder / "funds.xml").string();
  EXPECT_EQ(funds->SaveToXml(fundsFile), 0);
  const auto loadedFunds = New<UndepositedFunds>();
  loadedFunds->LoadFromXml(fundsFile);
  ASSERT_EQ(loadedFunds->Count(), 9);
  const Ref<UndepositedFund> fund = loadedFunds->Item(Variant(funds->Item(Variant(4))->TxnId()));
  EXPECT_EQ(fund->TxnType(), fwTxnSalesReceipt);
  EXPECT_EQ(fund->RefNumber(), "SR-1");
  EXPECT_EQ(fund->Amount(), funds->Item(Variant(4))->Amount());
  EXPECT_EQ(fund->Customer(), funds->Item(Variant(4))->Customer());
}

TEST_F(DepositsAgainstProduct, TheSalesTaxPaymentChecksAreReadWithTheirLinesOrFetchThemOnce) {
  const auto checks = New<SalesTaxPaymentChecks>();
  ASSERT_EQ(checks->GetAll(), 4);
  const Ref<SalesTaxPaymentCheck> first = checks->Item(Variant(1));
  EXPECT_EQ(first->RefNumber(), "ST-1");
  EXPECT_EQ(first->Account(), "Checking");
  ASSERT_EQ(first->Lines()->Count(), 1);
  EXPECT_EQ(first->Lines()->Item(Variant(1))->SalesTaxItem(), "State Tax");
  EXPECT_EQ(first->Lines()->Item(Variant(1))->Amount(), first->Amount());
  EXPECT_TRUE(checks->Validate());

  ASSERT_EQ(checks->GetByRefNumber("ST-2", "ST-2", {.IncludeLineItems = false}), 1);
  const Ref<SalesTaxPaymentCheck> second = checks->Item(Variant(1));
  EXPECT_EQ(second->Lines()->Count(), 1) << "read through the company's collection";
  EXPECT_FALSE(second->AmountAsString().empty());
}

}  // namespace
}  // namespace deposits_product
}  // namespace pellamor
