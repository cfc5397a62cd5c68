// Checks and credit-card charges and credits against the simulated product
// holding the sample company (its twelve checks, six card charges and one
// card credit): a check added with expense and item lines and read back with
// them, the amount the product adds up, the queries, the lines of a record
// read without them, what a read check refuses, a void and a deletion, and
// records saved to a file, loaded and committed again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/session/TypedCollections.h"
#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/fenwold/SampleCompany.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace banking_product {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;

class BankingAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 1});
    connection->Connect("", "Banking tests", fwOpenModeDontCare);
    Session().errorMode = false;
    const TypedCollections company(connection->Company());
    checks = company.Checks();
    charges = company.CreditCardCharges();
    credits = company.CreditCardCredits();
  }

  // A check for the sample's first payee, with an expense line and an item
  // line, committed; the check.
  Ref<Check> CommitSupplyCheck(const std::string& number) {
    const auto sample = New<Checks>();
    EXPECT_EQ(sample->GetByRefNumber("1001", "1001"), 1);
    const Ref<Check> check = checks->Add({.Account = "Checking", .PayeeEntity = sample->Item(Variant(1))->PayeeEntity(),
                                          .TxnDate = Date::FromParts(2024, 5, 6), .RefNumber = number,
                                          .IsToBePrinted = false, .Memo = "Supplies", .AddressLine1 = "1 Quay",
                                          .AddressCity = "Portby"});
    check->ExpenseLines()->Add({.Account = "Office Supplies", .Amount = Currency::Parse("50"), .Memo = "Pens"});
    check->ItemLines()->Add({.Item = "Paper Ream", .Quantity = Currency::Parse("10")});
    EXPECT_EQ(checks->Commit(), 0) << FirstError(*check);
    return check;
  }

  // The company's masters: only they add and commit.
  Ref<Checks> checks;
  Ref<CreditCardCharges> charges;
  Ref<CreditCardCredits> credits;
};

TEST_F(BankingAgainstProduct, ACheckIsAddedWithItsLinesAndReadBackWithWhatTheProductGaveIt) {
  const Ref<Check> added = CommitSupplyCheck("2001");
  ASSERT_FALSE(added->TxnId().empty());
  EXPECT_EQ(added->ObjectState(), foObjectStateClean);
  // The product's amount: the expense line and the item line's cost.
  const Currency amount = added->Amount();
  EXPECT_GT(amount, Currency::Parse("50"));

  const auto reader = New<Checks>();
  const Ref<Check> read = reader->GetByTxnID(added->TxnId());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->RefNumber(), "2001");
  EXPECT_EQ(read->Memo(), "Supplies");
  EXPECT_EQ(read->Account(), "Checking");
  EXPECT_FALSE(read->IsToBePrinted());
  EXPECT_EQ(read->TxnDate(), Date::FromParts(2024, 5, 6));
  EXPECT_EQ(read->Address()->City(), "Portby");
  EXPECT_EQ(read->Amount(), amount);
  ASSERT_EQ(read->ExpenseLines()->Count(), 1);
  EXPECT_EQ(read->ExpenseLines()->Item(Variant(1))->Memo(), "Pens");
  EXPECT_FALSE(read->ExpenseLines()->Item(Variant(1))->TxnLineId().empty());
  ASSERT_EQ(read->ItemLines()->Count(), 1);
  EXPECT_EQ(read->ItemLines()->Item(Variant(1))->Item(), "Paper Ream");

  // The product keeps a check as it was added: a read one refuses a change,
  // and a commit of it sends nothing.
  EXPECT_THROW(read->SetMemo("changed"), automation::ComError);
  EXPECT_EQ(read->Memo(), "Supplies");
  EXPECT_EQ(reader->Count(), 1);
}

TEST_F(BankingAgainstProduct, TheQueriesFindTheSampleCompanysRecords) {
  const auto reader = New<Checks>();
  EXPECT_EQ(reader->GetAll(), 12);
  EXPECT_EQ(reader->GetByRefNumber("1001", "1003"), 3);
  EXPECT_EQ(reader->GetByRefNumberMatch("12", fwMatchEndsWith), 1);
  EXPECT_EQ(reader->Item(Variant(1))->RefNumber(), "1012");
  EXPECT_EQ(reader->GetByDateSpan(Date::FromParts(2023, 3, 1), Date::FromParts(2023, 4, 30)), 2);
  EXPECT_EQ(reader->GetAll({.MaxReturned = 5}), 5);
  EXPECT_EQ(reader->GetByAccount(automation::BoundedArray<std::string>{"Checking"}, false), 12);
  EXPECT_EQ(reader->GetBySingleAccount("Company Card", false), 0);
  EXPECT_EQ(reader->Count(), 0);
  EXPECT_EQ(reader->Errors()->Count(), 0);

  const auto cards = New<CreditCardCharges>();
  EXPECT_EQ(cards->GetAll(), 6);
  EXPECT_EQ(cards->GetByAccount(automation::BoundedArray<std::string>{"Company Card"}, false), 6);
  const auto refunds = New<CreditCardCredits>();
  EXPECT_EQ(refunds->GetAll(), 1);
  EXPECT_EQ(refunds->Item(Variant(1))->RefNumber(), "CR-CC-1");
}

// Read without their lines, the records read them when first asked for,
// through the company's masters.
TEST_F(BankingAgainstProduct, ARecordReadWithoutItsLinesReadsThemWhenAskedFor) {
  const auto reader = New<Checks>();
  ASSERT_EQ(reader->GetByRefNumber("1003", "1003", {.IncludeLineItems = false}), 1);
  const Ref<Check> check = reader->Item(Variant(1));
  ASSERT_EQ(check->ExpenseLines()->Count(), 1);
  EXPECT_EQ(check->ItemLines()->Count(), 1);
  EXPECT_EQ(check->ItemLines()->Item(Variant(1))->Item(), "Paper Ream");
  const auto refunds = New<CreditCardCredits>();
  ASSERT_EQ(refunds->GetAll({.IncludeLineItems = false}), 1);
  EXPECT_EQ(refunds->Item(Variant(1))->ExpenseLines()->Item(Variant(1))->Memo(), "Returned supplies");
}

// A payee the company does not have: the product's reason stays with the
// charge, which stays New.
TEST_F(BankingAgainstProduct, AChargeTheProductRefusesKeepsItsReasonAndStaysNew) {
  const Ref<CreditCardCharge> charge =
      charges->Add({.Account = "Company Card", .PayeeEntity = "Nobody At All", .TxnDate = Date::FromParts(2024, 5, 6)});
  charge->ExpenseLines()->Add({.Account = "Office Supplies", .Amount = Currency::Parse("12")});
  EXPECT_EQ(charges->Commit(), 1);
  ASSERT_EQ(charge->Errors()->Count(), 1);
  EXPECT_EQ(charge->Errors()->Item(Variant(1))->Field(), "Fenwold: ");
  EXPECT_NE(FirstError(*charge).find("Nobody At All"), std::string::npos) << FirstError(*charge);
  EXPECT_EQ(charge->ObjectState(), foObjectStateNew);
}

TEST_F(BankingAgainstProduct, AVoidedCheckStaysWithNothingAndADeletedOneIsGone) {
  const std::string voided = CommitSupplyCheck("2101")->TxnId();
  const std::string deleted = CommitSupplyCheck("2102")->TxnId();
  const auto reader = New<Checks>();
  ASSERT_EQ(reader->GetByRefNumber("2101", "2102"), 2);

  EXPECT_EQ(reader->Void(voided, false), 0);
  EXPECT_EQ(reader->Count(), 2);
  const Ref<Check> read = New<Checks>()->GetByTxnID(voided);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Amount(), Currency());
  EXPECT_EQ(read->Memo(), "VOID: Supplies");

  EXPECT_EQ(reader->Delete(deleted), 0);
  EXPECT_EQ(reader->Count(), 1);
  EXPECT_EQ(reader->GetByTxnID(deleted), nullptr);
  EXPECT_EQ(reader->Errors()->Count(), 1);
  try {
    reader->Delete(deleted);
    ADD_FAILURE() << "a deleted check was deleted again";
  } catch (const automation::ComError& error) {
    EXPECT_EQ(error.Number(), errors::DeleteRefused.number);
    EXPECT_EQ(error.Source(), "Check");
  }
}

// The sample's charges written to a file, read back into the master as new
// ones and committed: the company holds each twice.
TEST_F(BankingAgainstProduct, SavedChargesLoadAsNewAndAreAddedAgainByACommit) {
  const auto reader = New<CreditCardCharges>();
  ASSERT_EQ(reader->GetAll(), 6);
  const std::filesystem::path file = std::filesystem::path(CompanyFile()).parent_path() / "charges-saved.xml";
  EXPECT_EQ(reader->SaveToXml(file.string()), 0);
  charges->LoadFromXml(file.string());
  ASSERT_EQ(charges->Count(), 6);
  EXPECT_EQ(charges->Item(Variant(3))->ObjectState(), foObjectStateNew);
  EXPECT_EQ(charges->Commit2(), 0) << FirstError(*charges->Item(Variant(1)));
  EXPECT_EQ(charges->Item(Variant(3))->ObjectState(), foObjectStateClean);
  EXPECT_NE(charges->Item(Variant(3))->TxnId(), reader->Item(Variant(3))->TxnId());
  EXPECT_EQ(charges->Item(Variant(3))->Amount(), reader->Item(Variant(3))->Amount());
  EXPECT_EQ(charges->Item(Variant(3))->CollectionKey(), "3");
  EXPECT_EQ(New<CreditCardCharges>()->GetAll(), 12);
}

// A session whose connection registered the application's identifier first.
class BankingFieldsAgainstProduct : public BankingAgainstProduct {
protected:
  void SetUp() override {
    connection->RegisterDataExtensionsGUID("{5E2A7C41-9B3D-4F60-A1C8-2D7E6B0F9A13}");
    BankingAgainstProduct::SetUp();
  }

  static Ref<DataExtension> ApproverOf(const BankingTransaction& record) {
    return record.ApplicationFields().As<DataExtensions>()->Item(Variant("Approver"));
  }
};

// The commit saves a check's application field under the product's TxnID;
// a query that asks for custom fields reads it back.
TEST_F(BankingFieldsAgainstProduct, ACheckApplicationFieldIsSavedByItsCommitAndReadBack) {
  const auto definitions = connection->Company()->ApplicationFields().As<DataExtensionDefinitions>();
  definitions->Add("Approver", fwDataExtTypeSTR255TYPE)->AssignedTos()->Add(foObjectTypeCheck);
  ASSERT_EQ(definitions->Commit(), 0);

  const Ref<Check> check = checks->Add(
      {.Account = "Checking", .TxnDate = Date::FromParts(2024, 6, 30), .IsToBePrinted = true, .Memo = "June"});
  check->ExpenseLines()->Add({.Account = "Rent", .Amount = Currency::Parse("900")});
  ApproverOf(*check)->SetValue(Variant("Dana"));
  ASSERT_EQ(checks->Commit(), 0) << FirstError(*check);
  EXPECT_EQ(ApproverOf(*check)->ObjectState(), foObjectStateClean);

  const auto asking = New<Checks>();
  asking->SetIncludeDataExtensions(true);
  const Ref<Check> read = asking->GetByTxnID(check->TxnId());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(ApproverOf(*read)->Value().ToString(), "Dana");
}

}  // namespace
}  // namespace banking_product
}  // namespace pellamor
