// The sales receipts' and credit memos' collections against a scripted
// processor: their add and modify requests byte for byte per version and
// edition, what a commit sends for a Clean member whose lines changed, the
// credit memo's generated keys, the receipt's query order, and the save
// window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/transactions/CreditMemos.h"
#include "pellamor/transactions/JournalEntries.h"
#include "pellamor/transactions/SalesReceipts.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/Variant.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"
#include "tests/pellamor/transactions/Fixtures.h"

namespace pellamor {
namespace sales_collections {
namespace {

using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Body;
using test_support::BodyOf;
using test_support::Fixture;
using test_support::MessagesIn;
using test_support::Money;
using test_support::RaisesLibraryError;
using test_support::ResponseOf;
using test_support::SalesCommitAnswer;
using test_support::StatusElement;

class SalesCollectionsTest : public test_support::CompanyWithItemsTest {
protected:
  void SetUp() override {
    CompanyWithItemsTest::SetUp();
    receipts->SetIsMaster(true);
    memos->SetIsMaster(true);
  }

  // The records of the golden requests: every header field, a plain line.
  Ref<SalesReceipt> FilledReceipt() {
    const Ref<SalesReceipt> receipt = receipts->Add({.Customer = "Dana Whitfield", .CheckNumber = "CHK-7",
                                                     .RefNumber = "1001", .TxnDate = Date::FromParts(2024, 5, 6),
                                                     .DepositToAccount = "Checking", .PaymentMethod = "Cash",
                                                     .BillAddressLine1 = "1 Quay", .BillAddressCity = "Portby",
                                                     .Class = "Retail", .DueDate = Date::FromParts(2024, 6, 5),
                                                     .FOB = "Dock", .IsPending = false, .IsToBePrinted = true,
                                                     .Memo = "May & June", .ShipDate = Date::FromParts(2024, 5, 7)});
    receipt->SetTemplate("Plain");
    receipt->SetSalesTaxCode("Tax");
    receipt->SetSalesTaxItem("City Tax");
    receipt->ItemLines()->Add({.Item = "Labor", .Quantity = Money("2")});
    return receipt;
  }
  Ref<CreditMemo> FilledMemo() {
    const Ref<CreditMemo> memo = memos->Add({.Customer = "Dana Whitfield", .RefNumber = "CM-1",
                                             .TxnDate = Date::FromParts(2024, 5, 6),
                                             .ARAccount = "Accounts Receivable", .BillAddressLine1 = "1 Quay",
                                             .BillAddressCity = "Portby", .Class = "Retail",
                                             .DueDate = Date::FromParts(2024, 6, 5), .FOB = "Dock", .IsPending = false,
                                             .IsToBePrinted = true, .Memo = "May & June", .PONumber = "PO-7",
                                             .ShipDate = Date::FromParts(2024, 5, 7)});
    memo->SetTemplate("Plain");
    memo->SetSalesTaxCode("Tax");
    memo->SetSalesTaxItem("City Tax");
    memo->ItemLines()->Add({.Item = "Labor", .Quantity = Money("2")});
    return memo;
  }

  Ref<SalesReceipts> receipts = New<SalesReceipts>();
  Ref<CreditMemos> memos = New<CreditMemos>();
};

// A receipt's add names the template from 3.0 on, its tax code in every
// edition, and its tax item only when the company names a default one (this
// company does not); a credit memo's names its tax code and item in every
// edition.
TEST_F(SalesCollectionsTest, TheAddRequestsAreTheGoldenOnesPerEditionAndVersion) {
  struct Case {
    const char* version;
    const char* number;
    const char* receiptFixture;
    const char* memoFixture;
  };
  for (const Case& c : {Case{"3.0", "3", "sales-receipt-add-request-3.0.xml", "credit-memo-add-request-3.0.xml"},
                        Case{"2.1", "2.1", "sales-receipt-add-request-2.1.xml", "credit-memo-add-request-2.1.xml"},
                        Case{"CA3.0", "3", "sales-receipt-add-request-CA3.0.xml",
                             "credit-memo-add-request-CA3.0.xml"}}) {
    SetVersion(c.version, c.number);
    Session().nonUSEdition = std::string_view(c.version).starts_with("CA");
    receipts->Clear();
    memos->Clear();
    FilledReceipt();
    processor->Answer(ResponseOf(SalesCommitAnswer("SalesReceipt", "Add", 1, "38-1")));
    EXPECT_EQ(receipts->Commit(), 0) << c.version;
    EXPECT_EQ(processor->Calls().back().request, Fixture(c.receiptFixture)) << c.version;
    FilledMemo();
    processor->Answer(ResponseOf(SalesCommitAnswer("CreditMemo", "Add", 1, "39-1")));
    EXPECT_EQ(memos->Commit(), 0) << c.version;
    EXPECT_EQ(processor->Calls().back().request, Fixture(c.memoFixture)) << c.version;
  }
}

// A cleared template makes a stored credit memo Dirty, and its modify names
// the template even when it has none, so that the product clears it too; a
// receipt has no modify.
TEST_F(SalesCollectionsTest, ACreditMemoModifiesWithItsTemplateAndAReceiptRefusesAModify) {
  FilledMemo();
  processor->Answer(ResponseOf(SalesCommitAnswer("CreditMemo", "Add", 1, "39-1")));
  ASSERT_EQ(memos->Commit(), 0);
  const Ref<CreditMemo> stored = memos->Item(Variant(1));
  ASSERT_EQ(stored->ObjectState(), foObjectStateClean);
  stored->SetTemplate("");
  EXPECT_EQ(stored->ObjectState(), foObjectStateDirty);
  processor->Answer(ResponseOf(SalesCommitAnswer("CreditMemo", "Mod", 1, "39-1")));
  EXPECT_EQ(memos->Commit(), 0);
  EXPECT_EQ(processor->Calls().back().request, Fixture("credit-memo-mod-request-3.0.xml"));

  const Ref<SalesReceipt> receipt = FilledReceipt();
  EXPECT_THAT([&] { BodyOf(*receipt, Body::Modify); },
              RaisesLibraryError(errors::ModRqNotSupported, "Pellamor: SalesReceipt"));
}

// A Clean credit memo whose lines changed is sent as a modify; a Clean
// receipt's lines take no change, and it is never sent.
TEST_F(SalesCollectionsTest, ACleanMemberWithChangedLinesIsSentOnlyWhereTheTypeIsModified) {
  FilledReceipt();
  FilledMemo();
  processor->Answer(ResponseOf(SalesCommitAnswer("SalesReceipt", "Add", 1, "38-1")));
  ASSERT_EQ(receipts->Commit(), 0);
  processor->Answer(ResponseOf(SalesCommitAnswer("CreditMemo", "Add", 1, "39-1")));
  ASSERT_EQ(memos->Commit(), 0);
  EXPECT_THAT([&] { receipts->Item(Variant(1))->ItemLines()->Item(Variant(1))->SetDescription("Consulting, May"); },
              RaisesLibraryError(errors::FieldCannotBeModified, "txnItemLine"));
  memos->Item(Variant(1))->ItemLines()->Item(Variant(1))->SetDescription("Consulting, May");

  const size_t sent = processor->Calls().size();
  EXPECT_EQ(receipts->Commit(), 0);
  EXPECT_EQ(processor->Calls().size(), sent);
  processor->Answer(ResponseOf(SalesCommitAnswer("CreditMemo", "Mod", 1, "39-1")));
  EXPECT_EQ(memos->Commit(), 0);
  ASSERT_EQ(processor->Calls().size(), sent + 1);
  EXPECT_NE(MessagesIn(processor->Calls().back().request).find("<CreditMemoModRq requestID = \"1\">"),
            std::string::npos);
}

// A credit memo Add makes is keyed, and identified until the product gives
// it a TxnID, by the type name and the thread's counter of new records, the
// one journal entries and deposits draw on; it keeps that key once stored.
TEST_F(SalesCollectionsTest, ACreditMemoAddMakesTakesTheSharedNewRecordKey) {
  const Ref<JournalEntries> entries = New<JournalEntries>();
  entries->SetIsMaster(true);
  const std::string entryKey = entries->Add()->CollectionKey();
  const int32_t counter = std::stoi(entryKey.substr(std::string("JournalEntry").size()));
  const Ref<CreditMemo> memo = FilledMemo();
  const std::string key = "CreditMemo" + std::to_string(counter + 1);
  EXPECT_EQ(memo->TxnId(), key);
  EXPECT_EQ(memo->CollectionKey(), key);
  EXPECT_EQ(memos->Item(Variant(key)).get(), memo.get());
  processor->Answer(ResponseOf(SalesCommitAnswer("CreditMemo", "Add", 1, "39-1")));
  ASSERT_EQ(memos->Commit(), 0);
  EXPECT_EQ(memo->TxnId(), "39-1");
  EXPECT_EQ(memo->CollectionKey(), key);
  EXPECT_EQ(memos->Item(Variant(key)).get(), memo.get());
}

// The receipts' reference-number range asks for the lines before the paid
// status; every other query of theirs, and the credit memos', after it.
TEST_F(SalesCollectionsTest, TheReceiptsRefNumberRangeWritesTheLinesBeforeThePaidStatus) {
  processor->Answer(ResponseOf(StatusElement("SalesReceiptQueryRs", "1", "None")));
  receipts->GetByRefNumber("1", "9", {.IncludeLineItems = true, .PaidStatus = fwPaidStatusPaidOnly});
  EXPECT_EQ(MessagesIn(processor->Calls().back().request),
            "<SalesReceiptQueryRq><RefNumberRangeFilter><FromRefNumber>1</FromRefNumber><ToRefNumber>9</ToRefNumber>"
            "</RefNumberRangeFilter><IncludeLineItems>true</IncludeLineItems><PaidStatus>PaidOnly</PaidStatus>"
            "</SalesReceiptQueryRq>");
  processor->Answer(ResponseOf(StatusElement("CreditMemoQueryRs", "1", "None")));
  memos->GetByRefNumber("1", "9", {.IncludeLineItems = true, .PaidStatus = fwPaidStatusPaidOnly});
  EXPECT_EQ(MessagesIn(processor->Calls().back().request),
            "<CreditMemoQueryRq><RefNumberRangeFilter><FromRefNumber>1</FromRefNumber><ToRefNumber>9</ToRefNumber>"
            "</RefNumberRangeFilter><PaidStatus>PaidOnly</PaidStatus><IncludeLineItems>true</IncludeLineItems>"
            "</CreditMemoQueryRq>");
}

// A save window whose end is 0 runs to the last member.
TEST_F(SalesCollectionsTest, ASaveWindowWithoutAnEndRunsToTheLastMember) {
  const std::string path = (std::filesystem::temp_directory_path() / "sales-receipts-window.xml").string();
  for (const char* number : {"1", "2", "3"})
    receipts->Add({.Customer = "Dana Whitfield", .RefNumber = number})->ItemLines()->Add({.Description = "Consulting"});
  receipts->SetXMLSaveStart(2);
  receipts->SetXMLSaveEnd(0);
  EXPECT_EQ(receipts->SaveToXml(path), 0);
  receipts->LoadFromXml(path);
  std::filesystem::remove(path);
  ASSERT_EQ(receipts->Count(), 2);
  EXPECT_EQ(receipts->Item(Variant(1))->RefNumber(), "2");
  EXPECT_EQ(receipts->Item(Variant(2))->RefNumber(), "3");
  EXPECT_EQ(receipts->Item(Variant(2))->ObjectState(), foObjectStateNew);
}

}  // namespace
}  // namespace sales_collections
}  // namespace pellamor
