// Bill payments against the simulated product holding the sample company (its
// two bills paid in full, one by check and one by card): a bill paid in full
// by check and one paid in part by card through the company's master, the
// bills' open amounts and paid flags read back, the queries holding both
// kinds, the vendor record's payment posted through the master, a
// deletion that opens its bill again, and the payments saved to a file and
// loaded back with the names they were read with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Vendor.h"
#include "pellamor/lists/Vendors.h"
#include "pellamor/session/TypedCollections.h"
#include "pellamor/transactions/BillPayments.h"
#include "pellamor/transactions/VendorCollections.h"
#include "pellamor/transactions/txnAppliedTos.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "platform/automation/Dispatch.h"
#include "platform/fenwold/SampleCompany.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace bill_payments_product {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;

class BillPaymentsAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 1});
    connection->Connect("", "Bill payment tests", fwOpenModeDontCare);
    Session().errorMode = false;
    const TypedCollections view(connection->Company());
    payments = view.BillPayments();
    bills = view.Bills();
    const auto sample = New<Bills>();
    EXPECT_EQ(sample->GetByRefNumber("SB-701", "SB-701"), 1);
    vendor = sample->Item(Variant(1))->Vendor();
  }

  // A bill of the sample's first vendor for `amount`, committed.
  Ref<Bill> CommitBill(const std::string& number, const char* amount) {
    const Ref<Bill> bill = bills->Add({.Vendor = vendor, .TxnDate = Date::FromParts(2024, 5, 6),
                                       .DueDate = Date::FromParts(2024, 6, 5), .RefNumber = number});
    bill->SetAPAccount("Accounts Payable");
    bill->ExpenseLines()->Add({.Account = "Office Supplies", .Amount = Currency::Parse(amount)});
    EXPECT_EQ(bills->Commit(bill), 0) << FirstError(*bill);
    return bill;
  }

  // The bill as the product holds it now.
  static Ref<Bill> ReadBack(const Bill& bill) { return New<Bills>()->GetByTxnID(bill.TxnId()); }

  Ref<BillPayments> payments;
  Ref<Bills> bills;
  std::string vendor;
};

TEST_F(BillPaymentsAgainstProduct, ABillPaidByCheckIsPaidAndOnePaidInPartByCardKeepsItsRest) {
  const Ref<Bill> byCheck = CommitBill("B-PC", "50");
  const Ref<Bill> byCard = CommitBill("B-PK", "80");
  const Ref<BillPayment> check = payments->Add({.Payee = vendor, .TxnDate = Date::FromParts(2024, 5, 20),
                                                .APAccount = "Accounts Payable", .BankAccount = "Checking",
                                                .IsToBePrinted = false, .Memo = "May supplies",
                                                .PaymentMethod = BillPayment::kCheck, .RefNumber = "2001"});
  check->AppliedToTxns()->Add({.TxnId = byCheck->TxnId(), .PaymentAmount = Currency::Parse("50")});
  const Ref<BillPayment> card = payments->Add({.Payee = vendor, .TxnDate = Date::FromParts(2024, 5, 21),
                                               .APAccount = "Accounts Payable", .CreditCardAccount = "Company Card",
                                               .PaymentMethod = BillPayment::kCreditCard, .RefNumber = "CC-7"});
  card->AppliedToTxns()->Add({.TxnId = byCard->TxnId(), .PaymentAmount = Currency::Parse("30")});
  ASSERT_EQ(payments->Commit(), 0) << FirstError(*check) << FirstError(*card);
  for (const Ref<BillPayment>& payment : {check, card}) {
    EXPECT_EQ(payment->ObjectState(), foObjectStateClean);
    EXPECT_FALSE(payment->TxnId().empty());
  }
  EXPECT_EQ(card->PaymentMethod(), BillPayment::kCreditCard);
  EXPECT_EQ(card->Amount(), Currency::Parse("30"));

  const Ref<Bill> paid = ReadBack(*byCheck);
  EXPECT_EQ(paid->OpenAmount(), Currency());
  EXPECT_TRUE(paid->IsPaid());
  const Ref<Bill> open = ReadBack(*byCard);
  EXPECT_EQ(open->OpenAmount(), Currency::Parse("50"));
  EXPECT_FALSE(open->IsPaid());
}

// The checks first, the sample's and ours, then the card payments, each of
// its kind; a card payment looked up alone is found after the checks' miss.
// The bill a client applied a payment to is the payment's after its commit,
// with what the product holds of it: its number and the balance it still
// owes.
TEST_F(BillPaymentsAgainstProduct, AfterACommitTheBillAClientAppliedTheCheckToIsThePaymentsAsTheProductHoldsIt) {
  const Ref<Bill> bill = CommitBill("B-H", "80");
  const Ref<BillPayment> check = payments->Add({.Payee = vendor,
                                                .TxnDate = Date::FromParts(2024, 5, 20),
                                                .APAccount = "Accounts Payable",
                                                .BankAccount = "Checking",
                                                .PaymentMethod = BillPayment::kCheck,
                                                .RefNumber = "2101"});
  const Ref<txnAppliedTo> applied =
      check->AppliedToTxns()->Add({.TxnId = bill->TxnId(), .PaymentAmount = Currency::Parse("30")});
  ASSERT_EQ(payments->Commit(), 0) << FirstError(*check);
  const Ref<txnAppliedTo> read = New<BillPayments>()->GetByTxnID(check->TxnId())->AppliedToTxns()->Item(Variant(1));
  EXPECT_EQ(check->AppliedToTxns()->Item(Variant(1)).get(), applied.get());
  EXPECT_EQ(applied->BalanceRemaining(), read->BalanceRemaining());
  EXPECT_EQ(applied->RefNumber(), "B-H");
  EXPECT_EQ(applied->ObjectState(), foObjectStateClean);
}

TEST_F(BillPaymentsAgainstProduct, TheQueriesHoldBothKindsChecksFirst) {
  const Ref<Bill> bill = CommitBill("B-Q", "40");
  const Ref<BillPayment> card = payments->Add({.Payee = vendor, .TxnDate = Date::FromParts(2024, 5, 21),
                                               .APAccount = "Accounts Payable", .CreditCardAccount = "Company Card",
                                               .PaymentMethod = BillPayment::kCreditCard, .RefNumber = "CC-8"});
  card->AppliedToTxns()->Add({.TxnId = bill->TxnId(), .PaymentAmount = Currency::Parse("40")});
  ASSERT_EQ(payments->Commit(card), 0) << FirstError(*card);

  const auto reader = New<BillPayments>();
  ASSERT_EQ(reader->GetAll(), 3);
  std::vector<int32_t> kinds;
  std::vector<std::string> numbers;
  for (const Ref<BillPayment>& payment : *reader) {
    kinds.push_back(payment->PaymentMethod());
    numbers.push_back(payment->RefNumber());
  }
  EXPECT_EQ(kinds, (std::vector<int32_t>{BillPayment::kCheck, BillPayment::kCreditCard, BillPayment::kCreditCard}));
  EXPECT_EQ(numbers, (std::vector<std::string>{"1013", "CC-BP-1", "CC-8"}));
  EXPECT_EQ(reader->GetBySingleEntity(vendor, false), 0);
  EXPECT_EQ(reader->Count(), 3) << "every payment is to the first vendor";

  const auto lookup = New<BillPayments>();
  const Ref<BillPayment> found = lookup->GetByTxnID(card->TxnId());
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->PaymentMethod(), BillPayment::kCreditCard);
  EXPECT_EQ(found->AppliedToTxns()->Count(), 1);
  EXPECT_EQ(lookup->Errors()->Count(), 1) << "the checks' miss";
}

// The vendor record's payment reaches the master and is sent as a check;
// deleted, it gives the bill back its open amount.
TEST_F(BillPaymentsAgainstProduct, TheVendorsPaymentIsPostedAndADeletionOpensTheBillAgain) {
  const Ref<Bill> bill = CommitBill("B-V", "25");
  const auto vendors = New<Vendors>();
  ASSERT_EQ(vendors->GetByNameRange(vendor, vendor), 1);
  const Ref<Vendor> record = vendors->Item(Variant(1)).As<Vendor>();
  const Ref<BillPayment> pending = record->Payment().As<BillPayment>();
  ASSERT_NE(pending, nullptr);
  pending->SetPaymentMethod(BillPayment::kCheck);
  pending->SetBankAccount("Checking");
  pending->AppliedToTxns()->Add({.TxnId = bill->TxnId(), .PaymentAmount = Currency::Parse("25")});
  EXPECT_EQ(record->AddPaymentForPosting(), 0);
  ASSERT_EQ(payments->Count(), 1);
  ASSERT_EQ(payments->Commit(), 0) << FirstError(*pending);
  EXPECT_TRUE(ReadBack(*bill)->IsPaid());

  EXPECT_EQ(payments->Delete(pending->TxnId()), 0);
  EXPECT_EQ(payments->Count(), 0);
  const Ref<Bill> reopened = ReadBack(*bill);
  EXPECT_EQ(reopened->OpenAmount(), Currency::Parse("25"));
  EXPECT_FALSE(reopened->IsPaid());
  EXPECT_EQ(New<BillPayments>()->GetByTxnID(pending->TxnId()), nullptr);
}

TEST_F(BillPaymentsAgainstProduct, PaymentsSavedToAFileLoadBackWithEveryName) {
  const auto read = New<BillPayments>();
  ASSERT_EQ(read->GetAll(), 2);
  const Ref<BillPayments> loaded = SavedAndLoaded(*read, "bill-payments.xml");
  ASSERT_EQ(loaded->Count(), 2);
  for (int32_t position = 1; position <= 2; ++position) {
    const Ref<BillPayment> original = read->Item(Variant(position));
    const Ref<BillPayment> again = loaded->Item(Variant(position));
    EXPECT_EQ(again->PaymentMethod(), original->PaymentMethod());
    EXPECT_EQ(again->Payee(), vendor);
    EXPECT_EQ(again->APAccount(), original->APAccount());
    EXPECT_EQ(again->BankAccount(), original->BankAccount());
    EXPECT_EQ(again->CreditCardAccount(), original->CreditCardAccount());
  }
  EXPECT_EQ(loaded->Item(Variant(1))->BankAccount(), "Checking");
  EXPECT_FALSE(loaded->Item(Variant(2))->CreditCardAccount().empty());
  EXPECT_FALSE(loaded->Item(Variant(1))->APAccount().empty());
}

// The master holding copies of the payments loaded from their file, which
// keep the payments' TxnIDs: a payment is deleted by its TxnID all the same,
// the copy holding it found as the payment's kind.
TEST_F(BillPaymentsAgainstProduct, APaymentIsDeletedWhileALoadedCopyOfItIsAMember) {
  const auto read = New<BillPayments>();
  ASSERT_EQ(read->GetAll(), 2);
  const std::filesystem::path file = std::filesystem::path(CompanyFile()).parent_path() / "bill-payments.xml";
  ASSERT_EQ(read->SaveToXml(file.string()), 0);
  payments->LoadFromXml(file.string());
  ASSERT_EQ(payments->Count(), 2);
  // The copies looked at, as a client looks at what it loaded.
  for (int32_t position : {1, 2})
    ASSERT_EQ(payments->Item(Variant(position))->TxnId(), read->Item(Variant(position))->TxnId());

  // A payment by check, then one by card.
  for (int32_t position : {1, 2}) {
    const std::string deleted = read->Item(Variant(position))->TxnId();
    EXPECT_EQ(payments->Delete(deleted), 0) << position;
    EXPECT_EQ(New<BillPayments>()->GetByTxnID(deleted), nullptr) << "the company no longer holds it";
  }
  EXPECT_EQ(New<BillPayments>()->GetAll(), 0);
}

// A bill of 250.00 paid with 200.00 and a vendor credit of 50.00, the
// payment read back, written to a file, deleted and restored from the file:
// the restored payment sets the credit again, and the bill is paid.
TEST_F(BillPaymentsAgainstProduct, APaymentRestoredFromItsFileSetsItsCreditAgain) {
  const Ref<Bill> bill = CommitBill("B-CR", "250");
  const Ref<VendorCredits> credits = TypedCollections(connection->Company()).VendorCredits();
  const Ref<VendorCredit> credit =
      credits->Add({.Vendor = vendor, .TxnDate = Date::FromParts(2024, 5, 7), .RefNumber = "VC-CR"});
  credit->ExpenseLines()->Add({.Account = "Office Supplies", .Amount = Currency::Parse("50")});
  ASSERT_EQ(credits->Commit(), 0) << FirstError(*credit);
  const Ref<BillPayment> payment = payments->Add({.Payee = vendor, .TxnDate = Date::FromParts(2024, 5, 20),
                                                  .APAccount = "Accounts Payable", .BankAccount = "Checking",
                                                  .PaymentMethod = BillPayment::kCheck, .RefNumber = "2002"});
  payment->AppliedToTxns()
      ->Add({.TxnId = bill->TxnId(), .PaymentAmount = Currency::Parse("200")})
      ->Credits()
      ->AddCredit(credit->TxnId(), Currency::Parse("50"));
  ASSERT_EQ(payments->Commit(), 0) << FirstError(*payment);
  ASSERT_TRUE(ReadBack(*bill)->IsPaid());

  const auto read = New<BillPayments>();
  const Ref<BillPayment> held = read->GetByTxnID(payment->TxnId());
  ASSERT_NE(held, nullptr);
  const Ref<txnDetailLines> set = held->AppliedToTxns()->Item(Variant(1))->Credits();
  ASSERT_EQ(set->Count(), 1) << "the credit the product answers";
  EXPECT_EQ(set->Item(Variant(1))->CreditTxnID(), credit->TxnId());
  EXPECT_EQ(set->Item(Variant(1))->Amount(), Currency::Parse("50"));
  const std::filesystem::path file = std::filesystem::path(CompanyFile()).parent_path() / "paid-with-credit.xml";
  ASSERT_EQ(read->SaveToXml(file.string()), 0);
  ASSERT_EQ(payments->Delete(payment->TxnId()), 0);
  ASSERT_EQ(ReadBack(*bill)->OpenAmount(), Currency::Parse("250"));

  payments->LoadFromXml(file.string());
  ASSERT_EQ(payments->Count(), 1);
  ASSERT_EQ(payments->Commit(), 0) << FirstError(*payments->Item(Variant(1)));
  const Ref<Bill> restored = ReadBack(*bill);
  EXPECT_EQ(restored->OpenAmount(), Currency());
  EXPECT_TRUE(restored->IsPaid());
}

// MaxReturned bounds each kind's query: at most one of each.
TEST_F(BillPaymentsAgainstProduct, MaxReturnedBoundsEachKindOnItsOwn) {
  const auto read = New<BillPayments>();
  EXPECT_EQ(read->GetAll({.IncludeLineItems = true, .MaxReturned = 1}), 2);
  EXPECT_EQ(read->Item(Variant(1))->PaymentMethod(), BillPayment::kCheck);
  EXPECT_EQ(read->Item(Variant(2))->PaymentMethod(), BillPayment::kCreditCard);
}

}  // namespace
}  // namespace bill_payments_product
}  // namespace pellamor
