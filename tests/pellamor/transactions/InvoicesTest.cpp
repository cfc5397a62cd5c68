// The invoices collection against a scripted processor: the add and modify
// requests per edition and version compared byte for byte, the elements of
// each query, a commit that sends only the members that changed, the
// single-name queries' count and the save window's open end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Accounts.h"
#include "pellamor/transactions/Invoices.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"
#include "tests/pellamor/transactions/Fixtures.h"

namespace pellamor {
namespace invoice_collection {
namespace {

using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Fixture;
using test_support::MessagesIn;
using test_support::Money;
using test_support::ResponseOf;
using test_support::SalesCommitAnswer;
using test_support::StatusElement;
using Names = automation::BoundedArray<std::string>;

class InvoicesTest : public test_support::CompanyWithItemsTest {
protected:
  void SetUp() override {
    CompanyWithItemsTest::SetUp();
    invoices->SetIsMaster(true);
  }

  // The invoice of the golden requests: every header field, a plain line.
  Ref<Invoice> Filled() {
    const Ref<Invoice> invoice = invoices->Add({.Customer = "Dana Whitfield", .RefNumber = "1001",
                                                .TxnDate = Date::FromParts(2024, 5, 6),
                                                .ARAccount = "Accounts Receivable", .BillAddressLine1 = "1 Quay",
                                                .BillAddressCity = "Portby", .Class = "Retail",
                                                .DueDate = Date::FromParts(2024, 6, 5), .FOB = "Dock",
                                                .IsPending = false, .IsToBePrinted = true, .Memo = "May & June",
                                                .PONumber = "PO-7", .ShipDate = Date::FromParts(2024, 5, 7)});
    invoice->SetTemplate("Plain");
    invoice->SetSalesTaxCode("Tax");
    invoice->ItemLines()->Add({.Item = "Labor", .Quantity = Money("2")});
    return invoice;
  }

  // A query answered with nothing found, and the text inside its request.
  std::string Sent(const std::function<void(Invoices&)>& query) {
    processor->Answer(ResponseOf(StatusElement("InvoiceQueryRs", "1", "None")));
    query(*invoices);
    return MessagesIn(processor->Calls().back().request);
  }

  Ref<Invoices> invoices = New<Invoices>();
};

// The add names the template from 3.0 on, and a non-US edition names no tax
// code; the modify writes the same header after its TxnID and EditSequence.
TEST_F(InvoicesTest, TheAddAndModifyRequestsAreTheGoldenOnesPerEditionAndVersion) {
  struct Case {
    const char* version;
    const char* number;
    const char* fixture;
  };
  for (const Case& c : {Case{"3.0", "3", "invoice-add-request-3.0.xml"},
                        Case{"2.1", "2.1", "invoice-add-request-2.1.xml"},
                        Case{"CA3.0", "3", "invoice-add-request-CA3.0.xml"}}) {
    SetVersion(c.version, c.number);
    Session().nonUSEdition = std::string_view(c.version).starts_with("CA");
    invoices->Clear();
    Filled();
    processor->Answer(ResponseOf(SalesCommitAnswer("Invoice", "Add", 1, "36-1")));
    EXPECT_EQ(invoices->Commit(), 0) << c.version;
    EXPECT_EQ(processor->Calls().back().request, Fixture(c.fixture)) << c.version;
  }
  SetVersion("3.0", "3");
  Session().nonUSEdition = false;
  const Ref<Invoice> stored = invoices->Item(automation::Variant(1));
  EXPECT_EQ(stored->ObjectState(), foObjectStateClean);
  stored->SetMemo("June");
  processor->Answer(ResponseOf(SalesCommitAnswer("Invoice", "Mod", 1, "36-1")));
  EXPECT_EQ(invoices->Commit(), 0);
  EXPECT_EQ(processor->Calls().back().request, Fixture("invoice-mod-request-3.0.xml"));
}

// A late-bound client names the customer, the number and the date first;
// the receivables account is the company's default.
TEST_F(InvoicesTest, LateBoundAddTakesTheCustomerNumberAndDateFirst) {
  AddRecords(customers, {NamedRet("Customer", "Alder Opticians S.A.", "Alder Opticians S.A.")});
  // The company asks a collection of accounts of its own for its default
  // receivables account: the class is given for this test only.
  ProvideCollectionMadeOnFirstUse<Accounts>(CompanyCollection::Accounts);
  processor->Answer(ResponseOf(
      {.message = "AccountQueryRs", .ret = AccountRet("Accounts Receivable", "AccountsReceivable"), .requestID = ""}));
  const Date date = Date::FromParts(2024, 5, 6);
  const Ref<Invoice> invoice =
      automation::Invoke(invoices, "Add", {Variant("Alder Opticians S.A."), Variant("T4-1"), Variant(date)})
          .ToObject()
          .As<Invoice>();
  ASSERT_TRUE(invoice);
  EXPECT_EQ(invoice->Customer(), "Alder Opticians S.A.");
  EXPECT_EQ(invoice->RefNumber(), "T4-1");
  EXPECT_EQ(invoice->TxnDate(), date);
  EXPECT_EQ(invoice->ARAccount(), "Accounts Receivable");
  EXPECT_EQ(invoices->Count(), 1);
  ProvideCollectionClass(CompanyCollection::Accounts, nullptr);
}

// A commit sends the New member as an add and the Dirty one as a modify,
// each with its position; a Clean member sends nothing.
TEST_F(InvoicesTest, ACommitSendsTheNewAndChangedMembersByPosition) {
  processor->Answer(ResponseOf({SalesCommitAnswer("Invoice", "Add", 1, "36-1"),
                                SalesCommitAnswer("Invoice", "Add", 2, "36-2"),
                                SalesCommitAnswer("Invoice", "Add", 3, "36-3")}));
  for (int n = 0; n < 3; ++n)
    invoices->Add({.Customer = "Dana Whitfield", .ARAccount = "Accounts Receivable"})
        ->ItemLines()
        ->Add({.Description = "Consulting"});
  ASSERT_EQ(invoices->Commit(), 0);
  invoices->Item(automation::Variant(3))->SetPONumber("PO-9");
  invoices->Add({.Customer = "Dana Whitfield", .ARAccount = "Accounts Receivable"})
      ->ItemLines()
      ->Add({.Description = "Setup"});
  processor->Answer(
      ResponseOf({SalesCommitAnswer("Invoice", "Mod", 3, "36-3"), SalesCommitAnswer("Invoice", "Add", 4, "36-4")}));
  EXPECT_EQ(invoices->Commit(), 0);
  const std::string sent = MessagesIn(processor->Calls().back().request);
  EXPECT_EQ(sent.find("requestID = \"1\""), std::string::npos);
  EXPECT_NE(sent.find("<InvoiceModRq requestID = \"3\">"), std::string::npos) << sent;
  EXPECT_NE(sent.find("<InvoiceAddRq requestID = \"4\">"), std::string::npos) << sent;
  EXPECT_EQ(invoices->Item(automation::Variant(4))->TxnId(), "36-4");
}

// Each query's elements in its order: PaidStatus, then IncludeLineItems and,
// when asked for, IncludeLinkedTxns; the name-list queries take MaxReturned
// and never write it.
TEST_F(InvoicesTest, EachQueryWritesItsElementsInItsOrder) {
  struct Case {
    const char* name;
    std::function<void(Invoices&)> query;
    std::string elements;
  };
  const std::vector<Case> cases = {
      {"GetAll", [](Invoices& c) { c.GetAll(); }, "<IncludeLineItems>true</IncludeLineItems>"},
      {"GetAll, not paid",
       [](Invoices& c) {
         c.GetAll({.IncludeLineItems = false, .MaxReturned = 10, .PaidStatus = fwPaidStatusNotPaidOnly});
       },
       "<MaxReturned>10</MaxReturned><PaidStatus>NotPaidOnly</PaidStatus>"},
      {"GetByDateMacro for a customer",
       [](Invoices& c) {
         c.GetByDateMacro(LastMonth, {.IncludeLineItems = false, .Entity = "Dana Whitfield", .WithChildren = true});
       },
       "<TxnDateRangeFilter><DateMacro>LastMonth</DateMacro></TxnDateRangeFilter><EntityFilter>"
       "<FullNameWithChildren>Dana Whitfield</FullNameWithChildren></EntityFilter>"},
      {"GetByDateSpan, modified",
       [](Invoices& c) {
         c.GetByDateSpan(Date::FromParts(2024, 1, 2), Date(), {.UseModifiedDate = true, .IncludeLineItems = false});
       },
       "<ModifiedDateRangeFilter><FromModifiedDate>2024-01-02T00:00:00</FromModifiedDate>"
       "</ModifiedDateRangeFilter>"},
      {"GetByEntity",
       [](Invoices& c) {
         c.GetByEntity(Names{"A", "B"}, false, {.MaxReturned = 10, .PaidStatus = fwPaidStatusPaidOnly});
       },
       "<EntityFilter><FullName>A</FullName><FullName>B</FullName></EntityFilter><PaidStatus>PaidOnly</PaidStatus>"
       "<IncludeLineItems>true</IncludeLineItems>"},
      {"GetByEntityV",
       [](Invoices& c) {
         c.GetByEntityV({automation::Variant("A")}, {.WithChildren = true, .IncludeLineItems = false});
       },
       "<EntityFilter><FullNameWithChildren>A</FullNameWithChildren></EntityFilter>"},
      {"GetByAccount",
       [](Invoices& c) { c.GetByAccount(Names{"Accounts Receivable"}, false, {.IncludeLineItems = false}); },
       "<AccountFilter><FullName>Accounts Receivable</FullName></AccountFilter>"},
      {"GetByRefNumber", [](Invoices& c) { c.GetByRefNumber("", ""); },
       "<RefNumberRangeFilter><FromRefNumber></FromRefNumber><ToRefNumber></ToRefNumber></RefNumberRangeFilter>"
       "<IncludeLineItems>true</IncludeLineItems>"},
      {"GetByRefNumberMatch",
       [](Invoices& c) { c.GetByRefNumberMatch("10", fwMatchStartsWith, {.IncludeLineItems = false}); },
       "<RefNumberFilter><MatchCriterion>StartsWith</MatchCriterion><RefNumber>10</RefNumber></RefNumberFilter>"},
      {"GetMultiple",
       [](Invoices& c) {
         c.GetMultiple(Names{"36-1", "36-2"}, {.IncludeLineItems = false});
       },
       "<TxnID>36-1</TxnID><TxnID>36-2</TxnID>"},
      {"GetBySingleEntity", [](Invoices& c) { c.GetBySingleEntity("Dana Whitfield", false); },
       "<EntityFilter><FullName>Dana Whitfield</FullName></EntityFilter><IncludeLineItems>true</IncludeLineItems>"},
      {"GetBySingleAccount",
       [](Invoices& c) { c.GetBySingleAccount("Accounts Receivable", true, {.IncludeLineItems = false}); },
       "<AccountFilter><FullNameWithChildren>Accounts Receivable</FullNameWithChildren></AccountFilter>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Sent(c.query), "<InvoiceQueryRq>" + c.elements + "</InvoiceQueryRq>") << c.name;
  invoices->SetIncludeLinkedTxns(true);
  EXPECT_EQ(Sent([](Invoices& c) { c.GetByTxnID("36-9", {.IncludeLineItems = false}); }),
            "<InvoiceQueryRq><TxnID>36-9</TxnID><IncludeLinkedTxns>true</IncludeLinkedTxns></InvoiceQueryRq>");
  EXPECT_EQ(Sent([](Invoices& c) { c.GetAll(); }),
            "<InvoiceQueryRq><IncludeLineItems>true</IncludeLineItems><IncludeLinkedTxns>true</IncludeLinkedTxns>"
            "</InvoiceQueryRq>");
}

// The single-name queries answer how many invoices they hold, and a save
// file whose end is left at 0 runs to the last member.
TEST_F(InvoicesTest, SingleNameQueriesCountAndAnOpenSaveWindowTakesEveryMember) {
  processor->Answer(ResponseOf(
      {.message = "InvoiceQueryRs",
       .ret = "<InvoiceRet><TxnID>36-1</TxnID></InvoiceRet><InvoiceRet><TxnID>36-2</TxnID></InvoiceRet>",
       .requestID = "",
       .status = "OK"}));
  EXPECT_EQ(invoices->GetBySingleEntity("Dana Whitfield", false), 2);
  const std::string path = (std::filesystem::temp_directory_path() / "invoices-save-window.xml").string();
  invoices->SetXMLSaveStart(1);
  EXPECT_EQ(invoices->SaveToXml(path), 0);
  std::ifstream in(path);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(saved.find("<TxnID>36-1</TxnID>"), std::string::npos);
  EXPECT_NE(saved.find("<TxnID>36-2</TxnID>"), std::string::npos);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace invoice_collection
}  // namespace pellamor
