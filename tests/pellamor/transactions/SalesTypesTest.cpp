// How the sales types differ, run over each one built (invoice, sales
// receipt, credit memo, estimate, sales order): the gate of a loaded record
// and the setter that passes it, the preferences a new record takes, what
// the customer's terms decide, which changes make a Clean record Dirty, the
// error of a missing customer, the lines validation keeps, how a line learns
// that the header already charges its tax item, and which line warnings
// reach the events.
// Each row gives the type's values; what a test expects is read from them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/base/Preferences.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Terms.h"
#include "pellamor/transactions/CreditMemo.h"
#include "pellamor/transactions/Estimate.h"
#include "pellamor/transactions/Invoice.h"
#include "pellamor/transactions/SalesOrder.h"
#include "pellamor/transactions/SalesReceipt.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"

namespace pellamor {
namespace sales_types {
namespace {

using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::EntriesOf;
using test_support::FromRet;
using test_support::Money;
using test_support::RaisesLibraryError;

template <class R> Ref<SalesTransaction> Make() { return New<R>(); }
template <class R> Ref<SalesTransaction> Read(const std::string& ret) { return FromRet<R>(ret); }
template <class R> void ExpectTablesConsistent(const std::string& ret) { test_support::ExpectTablesConsistent<R>(ret); }

// A sales type and its values.
struct Row {
  const char* type;
  Ref<SalesTransaction> (*make)();
  Ref<SalesTransaction> (*read)(const std::string& ret);
  // Every element a body writes is read back, and a saved form reads back whole.
  void (*expectTablesConsistent)(const std::string& fullRet);
  // A loaded record's setters pass the gate at fwXML 3.0 (they all refuse at
  // 2.0), Template among them.
  bool editableWhenLoaded;
  // A setter that stores on a loaded record without changing its state.
  const char* untrackedSetter;
  bool takesPreferences;
  // The customer's terms are copied, and set the due date.
  bool copiesTerms;
  bool termsSetDueDate;
  // A changed address makes a Clean record Dirty.
  bool addressMakesDirty;
  // Which line events reach the record's events: a warning reaches its
  // Warning event unless none do.
  SalesLineEvents lineEvents;
  const LibraryError& missingCustomer;
};

const Row kRows[] = {
    {"Invoice", &Make<Invoice>, &Read<Invoice>, &ExpectTablesConsistent<Invoice>, true, nullptr, true, true, true,
     true, SalesLineEvents::WarningsAndShortages, errors::InvalidCustomer},
    {"SalesReceipt", &Make<SalesReceipt>, &Read<SalesReceipt>, &ExpectTablesConsistent<SalesReceipt>, false,
     "DepositToAccount", false, false, false, false, SalesLineEvents::None, errors::CustomerRequired},
    {"CreditMemo", &Make<CreditMemo>, &Read<CreditMemo>, &ExpectTablesConsistent<CreditMemo>, true, nullptr, false,
     true, false, true, SalesLineEvents::None, errors::InvalidCustomer},
    {"Estimate", &Make<Estimate>, &Read<Estimate>, &ExpectTablesConsistent<Estimate>, true, nullptr, false, true, true,
     true, SalesLineEvents::Warnings, errors::InvalidCustomer},
    {"SalesOrder", &Make<SalesOrder>, &Read<SalesOrder>, &ExpectTablesConsistent<SalesOrder>, true, nullptr, true, true,
     true, true, SalesLineEvents::Warnings, errors::InvalidCustomer},
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.type; }
std::string RowName(const testing::TestParamInfo<Row>& row) { return row.param.type; }

class SalesTypesTest : public test_support::CompanyWithItemsTest, public testing::WithParamInterface<Row> {
protected:
  void SetUp() override {
    CompanyWithItemsTest::SetUp();
    Hold(terms, "Terms",
         {"<StandardTermsRet><ListID>90-1</ListID><Name>Net 30</Name><StdDueDays>30</StdDueDays>"
          "</StandardTermsRet>"});
    xmldom::Document customer = xmldom::Document::New();
    ASSERT_TRUE(customer.LoadXml(NamedRet("Customer", "Harbour Bakery", "Harbour Bakery",
                                          "<TermsRef><FullName>Net 30</FullName></TermsRef>")));
    customers->KeyedAdd(customers->RecordFrom(customer.DocumentElement()));
    // A service bought for the company's own use: a sale of it is warned of.
    xmldom::Document repairs = xmldom::Document::New();
    ASSERT_TRUE(repairs.LoadXml(NamedRet("ItemService", "Repairs", "Repairs",
                                         "<SalesOrPurchase><Desc>Repairs</Desc><Price>10</Price><AccountRef><FullName>"
                                         "Rent</FullName></AccountRef></SalesOrPurchase>")));
    items->KeyedAdd(items->RecordFrom(repairs.DocumentElement()));
    xmldom::Document preferences = xmldom::Document::New();
    ASSERT_TRUE(preferences.LoadXml(
        "<PreferencesRet><SalesAndCustomersPreferences><DefaultShipMethodRef><FullName>Van</FullName>"
        "</DefaultShipMethodRef><DefaultFOB>Dock</DefaultFOB></SalesAndCustomersPreferences></PreferencesRet>"));
    company->Preferences()->FromDom(preferences.DocumentElement());
  }

  std::string Type() const { return GetParam().type; }
  // A stored record of the row's type, with one line unless told, as the
  // product gives it.
  std::string StoredRet(bool withLine = true) const {
    return "<" + Type() + "Ret><TxnID>7-1</TxnID><EditSequence>3</EditSequence><CustomerRef><FullName>" +
           "Dana Whitfield</FullName></CustomerRef>" +
           (withLine ? "<" + Type() + "LineRet><TxnLineID>7-2</TxnLineID><Desc>Consulting</Desc><Amount>5.00" +
                           "</Amount></" + Type() + "LineRet>"
                     : "") +
           "</" + Type() + "Ret>";
  }
  Ref<SalesTransaction> Loaded() const { return GetParam().read(StoredRet()); }

  Ref<Terms> terms = New<Terms>();
};

INSTANTIATE_TEST_SUITE_P(EverySalesType, SalesTypesTest, testing::ValuesIn(kRows), RowName);

// Every type refuses a loaded record's edit at fwXML 2.0 (from its own
// name); above it the types the product modifies turn Dirty, a template
// change too, and the receipt, which the product keeps as it was added,
// still refuses.
TEST_P(SalesTypesTest, TheGateOfALoadedRecordIsTheTypes) {
  SetVersion("2.0", "2");
  const Ref<SalesTransaction> old = Loaded();
  EXPECT_THAT([&] { old->SetMemo("May"); }, RaisesLibraryError(errors::FieldCannotBeModified, Type()));
  EXPECT_EQ(old->ObjectState(), foObjectStateClean);

  SetVersion("3.0", "3");
  for (const auto& edit : std::vector<std::function<void(SalesTransaction&)>>{
           [](SalesTransaction& record) { record.SetMemo("May"); },
           [](SalesTransaction& record) { record.SetTemplate("Intuit Service"); }}) {
    const Ref<SalesTransaction> record = Loaded();
    if (GetParam().editableWhenLoaded) {
      edit(*record);
      EXPECT_EQ(record->ObjectState(), foObjectStateDirty);
    } else {
      EXPECT_THAT([&] { edit(*record); }, RaisesLibraryError(errors::FieldCannotBeModified, Type()));
      EXPECT_EQ(record->ObjectState(), foObjectStateClean);
    }
  }
}

// The receipt's deposit account is stored on any receipt, which stays as
// it was; no other type has such a setter.
TEST_P(SalesTypesTest, AnUntrackedSetterStoresWithoutChangingTheState) {
  const Ref<SalesTransaction> record = Loaded();
  const automation::MemberTable& members = *record->Members();
  if (!GetParam().untrackedSetter) {
    EXPECT_EQ(members.Find("DepositToAccount", automation::MemberKind::Let), nullptr);
    return;
  }
  automation::PutProperty(*record, GetParam().untrackedSetter, Variant("Checking"));
  EXPECT_EQ(automation::Invoke(record, GetParam().untrackedSetter).ToString(), "Checking");
  EXPECT_EQ(record->ObjectState(), foObjectStateClean);
}

// Only the types that take the preferences start with the company's ship
// method and FOB, and due and ship dates of the record's own date.
TEST_P(SalesTypesTest, ANewRecordTakesThePreferencesWhereItsTypeDoes) {
  const Ref<SalesTransaction> record = GetParam().make();
  const bool takes = GetParam().takesPreferences;
  EXPECT_EQ(record->ShipMethod(), takes ? "Van" : "");
  EXPECT_EQ(record->FOB(), takes ? "Dock" : "");
  EXPECT_EQ(record->DueDate(), takes ? record->TxnDate() : Date());
  EXPECT_EQ(record->ShipDate(), takes ? record->TxnDate() : Date());
  EXPECT_EQ(record->ObjectState(), foObjectStateNew);
}

// A customer's terms follow it where the type has terms, and set the due
// date only where the type's terms decide it.
TEST_P(SalesTypesTest, TheCustomersTermsAreCopiedAndDecideWhatTheTypeLetsThem) {
  const Ref<SalesTransaction> record = GetParam().make();
  record->SetTxnDate(Date::FromParts(2024, 5, 6));
  record->SetDueDate(Date());
  record->SetCustomer("Harbour Bakery");
  EXPECT_EQ(record->Terms(), GetParam().copiesTerms ? "Net 30" : "");
  EXPECT_EQ(record->DueDate(), GetParam().termsSetDueDate ? Date::FromParts(2024, 6, 5) : Date());
}

// A changed address makes a Clean record Dirty where the product takes a
// modify of it (a credit memo as an invoice); a receipt stays as it is.
TEST_P(SalesTypesTest, AChangedAddressMakesACleanRecordDirtyWhereTheTypeIsModified) {
  const Ref<SalesTransaction> record = Loaded();
  record->BillTo()->SetCity("Lowtown");
  EXPECT_EQ(record->ObjectState(), GetParam().addressMakesDirty ? foObjectStateDirty : foObjectStateClean);
}

// Every type keeps a line with an item or a description (a comment) and
// drops the blank ones after it; a missing customer is entered with the
// type's own error.
TEST_P(SalesTypesTest, ValidationKeepsDescribedLinesAndEntersTheTypesCustomerError) {
  struct Case {
    std::optional<std::string> customer;
    std::vector<std::optional<std::string>> lines;  // an item, or a description after a ':'
    int32_t linesLeft;
    std::vector<std::pair<int32_t, std::string>> errors;
  };
  const std::vector<Case> cases = {
      {"Dana Whitfield", {"Labor", ":A note", std::nullopt, std::nullopt}, 2, {}},
      {"Dana Whitfield", {std::nullopt, std::nullopt}, 0, {{errors::NeedsLine.number, "2"}}},
      {std::nullopt, {":A note"}, 1, {{GetParam().missingCustomer.number, "Customer"}}},
  };
  for (const Case& c : cases) {
    const Ref<SalesTransaction> record = GetParam().make();
    if (c.customer) record->SetCustomer(*c.customer);
    for (const std::optional<std::string>& line : c.lines) {
      const bool described = line && line->starts_with(':');
      record->ItemLines()->Add({.Item = line && !described ? line : std::nullopt,
                                .Description = described ? std::optional<std::string>(line->substr(1)) : std::nullopt});
    }
    EXPECT_EQ(record->Validate(), c.errors.empty());
    EXPECT_EQ(record->ItemLines()->Count(), c.linesLeft);
    EXPECT_EQ(EntriesOf(*record->Errors()), c.errors);
  }
}

// A tax item the header charges is refused by the line that takes it, from
// the line, whatever the type; the header refuses one a line charges, from
// the type.
TEST_P(SalesTypesTest, ATaxItemIsChargedOnceAndTheLineRefusesItFromTheLine) {
  const Ref<SalesTransaction> header = GetParam().make();
  header->SetSalesTaxItem("Both");
  EXPECT_THAT([&] { header->ItemLines()->Add({.Item = "City Tax"}); },
              RaisesLibraryError(errors::TaxItemInHeader, "Pellamor:txnItemLine"));
  EXPECT_EQ(header->ItemLines()->Count(), 0);

  const Ref<SalesTransaction> lined = GetParam().make();
  lined->SetSalesTaxItem("");
  lined->ItemLines()->Add({.Item = "City Tax"});
  EXPECT_THAT([&] { lined->SetSalesTaxItem("Both"); },
              RaisesLibraryError(errors::TaxItemInLines, "Pellamor:" + Type()));
}

// Whatever the type, a record whose amounts are computed (a new one, one
// whose lines changed) totals its subtotal and its tax.
TEST_P(SalesTypesTest, TheTotalOfComputedAmountsIsTheSubtotalAndTheTax) {
  const Ref<SalesTransaction> added = GetParam().make();
  added->SetSalesTaxCode("Tax");
  added->SetSalesTaxItem("City Tax");
  added->ItemLines()->Add({.Item = "Labor", .Quantity = Money("2")});
  EXPECT_GT(added->SalesTaxTotal(), Money("0"));
  EXPECT_EQ(added->Total(), added->Subtotal() + added->SalesTaxTotal());

  if (!GetParam().editableWhenLoaded) return;
  const Ref<SalesTransaction> changed = Loaded();
  changed->ItemLines()->Add({.Item = "Labor", .Quantity = Money("1")});
  EXPECT_EQ(changed->Total(), changed->Subtotal() + changed->SalesTaxTotal());
  EXPECT_GT(changed->Total(), Money("5"));
}

// A record read without its lines reads them once, through the company's
// master collection of its type; the header keeps what was edited since.
TEST_P(SalesTypesTest, MissingLinesAreReadOnceThroughTheMasterAndTheHeaderKeepsItsEdits) {
  const Ref<SalesTransaction> record = GetParam().read(StoredRet(false));
  if (GetParam().editableWhenLoaded) record->SetMemo("edited");
  processor->Answer(test_support::ResponseOf("<" + Type() +
                                             "QueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"OK\">" +
                                             StoredRet() + "</" + Type() + "QueryRs>"));
  const size_t sent = processor->Calls().size();
  EXPECT_EQ(record->ItemLines()->Count(), 1);
  ASSERT_EQ(processor->Calls().size(), sent + 1);
  const std::string asked = "<" + Type() + "QueryRq><TxnID>7-1</TxnID><IncludeLineItems>true</IncludeLineItems>";
  EXPECT_NE(processor->Calls().back().request.find(asked), std::string::npos);
  EXPECT_EQ(record->Memo(), GetParam().editableWhenLoaded ? "edited" : "");
  EXPECT_EQ(record->ItemLines()->Count(), 1);
  EXPECT_EQ(processor->Calls().size(), sent + 1);
}

// The warnings the record's events hear of a line.
class WarningsHeard final : public SalesEvents {
public:
  void Warning(int32_t Code, const std::string& Message) override { heard.emplace_back(Code, Message); }
  void NoQuantity(const Ref<automation::Object>&) override {}

  std::vector<std::pair<int32_t, std::string>> heard;
};

// A line's warning reaches the events of the types that raise it; the
// others hear nothing and take the line as it is.
TEST_P(SalesTypesTest, ALinesWarningReachesTheEventsOfTheTypesThatRaiseIt) {
  WarningsHeard sink;
  const Ref<SalesTransaction> record = GetParam().make();
  const auto cookie = record->Events().Connect(sink);
  record->ItemLines()->Add({.Item = "Repairs"});
  record->Events().Disconnect(cookie);
  EXPECT_EQ(record->ItemLines()->Count(), 1);
  const std::vector<std::pair<int32_t, std::string>> none;
  if (GetParam().lineEvents != SalesLineEvents::None) {
    ASSERT_EQ(sink.heard.size(), 1u);
    EXPECT_EQ(sink.heard.front().first, 1);
  } else {
    EXPECT_EQ(sink.heard, none);
  }
}

// A record holding every header element the sales types read, and a line.
TEST_P(SalesTypesTest, EveryElementWrittenIsReadBackAndTheSavedFormReadsBackWhole) {
  GetParam().expectTablesConsistent(
      "<" + Type() + "Ret><TxnID>7-1</TxnID><TimeCreated>2024-05-06T10:00:00</TimeCreated><TimeModified>"
      "2024-05-07T10:00:00</TimeModified><EditSequence>3</EditSequence><TxnNumber>12</TxnNumber><CustomerRef>"
      "<FullName>Dana Whitfield</FullName></CustomerRef><ClassRef><FullName>Retail</FullName></ClassRef>"
      "<ARAccountRef><FullName>Accounts Receivable</FullName></ARAccountRef><TemplateRef><FullName>Plain</FullName>"
      "</TemplateRef><TxnDate>2024-05-06</TxnDate><RefNumber>1001</RefNumber><BillAddress><City>Portby</City>"
      "</BillAddress><IsPending>false</IsPending><CheckNumber>CHK-7</CheckNumber><PaymentMethodRef><FullName>Cash"
      "</FullName></PaymentMethodRef><PONumber>PO-7</PONumber><DueDate>2024-06-05</DueDate><FOB>Dock</FOB>"
      "<Subtotal>90.00</Subtotal><ItemSalesTaxRef><FullName>City Tax</FullName></ItemSalesTaxRef>"
      "<SalesTaxPercentage>8.00</SalesTaxPercentage><SalesTaxTotal>7.20</SalesTaxTotal><TotalAmount>97.20"
      "</TotalAmount><CreditRemaining>97.20</CreditRemaining><Memo>May</Memo><IsToBePrinted>true</IsToBePrinted>"
      "<CustomerSalesTaxCodeRef><FullName>Tax</FullName></CustomerSalesTaxCodeRef><DepositToAccountRef><FullName>"
      "Checking</FullName></DepositToAccountRef><" + Type() + "LineRet><TxnLineID>7-2</TxnLineID><ItemRef>"
      "<FullName>Labor</FullName></ItemRef><Quantity>2</Quantity><Rate>45</Rate><Amount>90.00</Amount></" + Type() +
      "LineRet></" + Type() + "Ret>");
}

}  // namespace
}  // namespace sales_types
}  // namespace pellamor
