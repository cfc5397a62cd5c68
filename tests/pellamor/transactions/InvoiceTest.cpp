// The invoice record: what a new invoice takes from the company's
// preferences, the customer's defaults, the gate of a loaded invoice, the
// reference setters' refusals, the amounts kept from the lines and the
// terms, the line events, the rules, the state it reports and its bodies.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/base/Preferences.h"
#include "pellamor/base/RecordValues.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/base/txnLinkedTransactions.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Terms.h"
#include "pellamor/transactions/Invoice.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"

namespace pellamor {
namespace invoice_records {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Body;
using test_support::BodyOf;
using test_support::EntriesOf;
using test_support::FromRet;
using test_support::Money;
using test_support::RaisesLibraryError;

constexpr const char* kInvoiceRet =
    "<InvoiceRet><TxnID>36-1</TxnID><TimeCreated>2003-06-15T10:22:33</TimeCreated>"
    "<TimeModified>2003-06-15T10:22:33</TimeModified><EditSequence>7</EditSequence><TxnNumber>4</TxnNumber>"
    "<CustomerRef><ListID>9-1</ListID><FullName>Harbour Bakery</FullName></CustomerRef>"
    "<TxnDate>2003-06-15</TxnDate><RefNumber>1001</RefNumber><BillAddress><City>Portby</City></BillAddress>"
    "<Subtotal>90.00</Subtotal><SalesTaxTotal>7.20</SalesTaxTotal><BalanceRemaining>90.00</BalanceRemaining>"
    "<IsPaid>false</IsPaid><CustomerSalesTaxCodeRef><FullName>Non</FullName></CustomerSalesTaxCodeRef>"
    "<InvoiceLineRet><TxnLineID>36-2</TxnLineID><ItemRef><FullName>Labor</FullName></ItemRef>"
    "<Quantity>2</Quantity><Rate>45</Rate><Amount>90.00</Amount></InvoiceLineRet></InvoiceRet>";

class InvoiceTest : public test_support::CompanyWithItemsTest {
protected:
  void SetUp() override {
    CompanyWithItemsTest::SetUp();
    Hold(terms, "Terms",
         {"<StandardTermsRet><ListID>90-1</ListID><Name>Net 30</Name><StdDueDays>30</StdDueDays>"
          "<StdDiscountDays>10</StdDiscountDays><DiscountPct>2.00</DiscountPct></StandardTermsRet>"});
    Load(customers, NamedRet("Customer", "Harbour Bakery", "Harbour Bakery",
                             "<BillAddress><Addr1>2 Mill Lane</Addr1><City>Portby</City></BillAddress>"
                             "<TermsRef><FullName>Net 30</FullName></TermsRef>"
                             "<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef>"
                             "<ItemSalesTaxRef><FullName>City Tax</FullName></ItemSalesTaxRef>"));
    Prefer("State Tax");
  }

  // The company's defaults: the tax item named, the taxable code "Tax".
  void Prefer(const std::string& taxItem) {
    xmldom::Document document = xmldom::Document::New();
    ASSERT_TRUE(document.LoadXml(
        "<PreferencesRet><FinanceChargePreferences><IsMarkedToBePrinted>true</IsMarkedToBePrinted>"
        "</FinanceChargePreferences><SalesAndCustomersPreferences><DefaultShipMethodRef><FullName>Van"
        "</FullName></DefaultShipMethodRef><DefaultFOB>Dock</DefaultFOB></SalesAndCustomersPreferences>"
        "<SalesTaxPreferences><DefaultItemSalesTaxRef><FullName>" +
        taxItem +
        "</FullName></DefaultItemSalesTaxRef><DefaultTaxableSalesTaxCodeRef><FullName>Tax</FullName>"
        "</DefaultTaxableSalesTaxCodeRef></SalesTaxPreferences></PreferencesRet>"));
    company->Preferences()->FromDom(document.DocumentElement());
  }

  template <class List> static void Load(const Ref<List>& list, const std::string& ret) {
    xmldom::Document document = xmldom::Document::New();
    ASSERT_TRUE(document.LoadXml(ret)) << ret;
    list->KeyedAdd(list->RecordFrom(document.DocumentElement()));
  }

  // A new invoice for the customer, its date fixed.
  static Ref<Invoice> ForCustomer(const std::string& customer) {
    const auto invoice = New<Invoice>();
    invoice->SetTxnDate(Date::FromParts(2024, 5, 6, 0, 0, 0));
    invoice->SetCustomer(customer);
    return invoice;
  }

  Ref<Terms> terms = New<Terms>();
};

// A new invoice takes the company's defaults by name and asks the product
// nothing; the rate of the default tax item shows once the amounts are read.
TEST_F(InvoiceTest, ANewInvoiceTakesThePreferencesWithoutAskingTheProduct) {
  const auto invoice = New<Invoice>();
  EXPECT_EQ(invoice->FOB(), "Dock");
  EXPECT_EQ(invoice->ShipMethod(), "Van");
  EXPECT_TRUE(invoice->IsToBePrinted());
  EXPECT_EQ(invoice->SalesTaxCode(), "Tax");
  EXPECT_EQ(invoice->SalesTaxItem(), "State Tax");
  EXPECT_TRUE(processor->Calls().empty());
  EXPECT_EQ(invoice->SalesTaxPercentage(), Money("2"));
  EXPECT_EQ(invoice->ObjectState(), foObjectStateNew);
}

// Reading a record never fails for a default that names nothing: the
// invoice is made and read, and nothing is looked up.
TEST_F(InvoiceTest, ADefaultTaxItemTheCompanyLacksNeitherBlocksNorSlowsARead) {
  Prefer("Gone");
  const auto invoice = FromRet<Invoice>(kInvoiceRet);
  EXPECT_EQ(invoice->TxnId(), "36-1");
  EXPECT_EQ(invoice->ObjectState(), foObjectStateClean);
  EXPECT_EQ(invoice->Subtotal(), Money("90"));
  EXPECT_TRUE(processor->Calls().empty());
}

// The customer brings its terms (the due and discount dates from the
// invoice's date), its tax code and item, and its addresses.
TEST_F(InvoiceTest, ACustomerBringsItsTermsTaxSettingsAndAddresses) {
  const auto invoice = ForCustomer("Harbour Bakery");
  EXPECT_EQ(invoice->Customer(), "Harbour Bakery");
  EXPECT_EQ(invoice->Terms(), "Net 30");
  EXPECT_EQ(invoice->DueDate(), Date::FromParts(2024, 6, 5, 0, 0, 0));
  EXPECT_EQ(invoice->SuggestedDiscountDate(), Date::FromParts(2024, 5, 16, 0, 0, 0));
  EXPECT_EQ(invoice->SalesTaxCode(), "Tax");
  EXPECT_EQ(invoice->SalesTaxItem(), "City Tax");
  EXPECT_EQ(invoice->SalesTaxPercentage(), Money("8"));
  EXPECT_EQ(invoice->BillTo()->Line1(), "2 Mill Lane");
  EXPECT_EQ(invoice->BillTo()->City(), "Portby");
  // A customer without terms leaves the invoice's.
  invoice->SetCustomer("Dana Whitfield");
  EXPECT_EQ(invoice->Terms(), "Net 30");
  EXPECT_EQ(invoice->SalesTaxItem(), "");
  EXPECT_EQ(invoice->SalesTaxPercentage(), Money("0"));
}

// Terms of 2 % set while 100.00 is open give 2.00; a later line change to a
// subtotal of 150.00 gives 3.00, and the balance is what the customer owes:
// the subtotal and the tax.
TEST_F(InvoiceTest, TotalsFollowTheLinesTheTermsAndTheTaxItem) {
  const auto invoice = New<Invoice>();
  invoice->SetSalesTaxItem("City Tax");
  invoice->ItemLines()->Add({.Item = "Freight", .Quantity = Money("2")});
  EXPECT_EQ(invoice->BalanceRemaining(), Money("100"));
  invoice->SetTerms("Net 30");
  EXPECT_EQ(invoice->SuggestedDiscountAmount(), Money("2"));
  invoice->ItemLines()->Add({.Item = "Freight", .Quantity = Money("1")});
  EXPECT_EQ(invoice->Subtotal(), Money("150"));
  EXPECT_EQ(invoice->SuggestedDiscountAmount(), Money("3"));
  EXPECT_EQ(invoice->SalesTaxTotal(), Money("0"));
  invoice->ItemLines()->Add({.Item = "Labor", .Quantity = Money("2")});
  EXPECT_EQ(invoice->Subtotal(), Money("240"));
  EXPECT_EQ(invoice->SalesTaxTotal(), Money("7.2"));
  EXPECT_EQ(invoice->Total(), Money("247.2"));
  EXPECT_EQ(invoice->BalanceRemaining(), Money("247.2"));
  EXPECT_EQ(invoice->SuggestedDiscountAmount(), Money("4.8"));
}

// The suggested discount is the terms' share of the subtotal, the tax left
// out, whether the terms or the lines came first (2 % of 90.00).
TEST_F(InvoiceTest, TheSuggestedDiscountHasOneBaseWhicheverCameFirst) {
  const auto setTerms = [](Invoice& invoice) { invoice.SetTerms("Net 30"); };
  const auto addLabor = [](Invoice& invoice) { invoice.ItemLines()->Add({.Item = "Labor", .Quantity = Money("2")}); };
  struct Order {
    const char* name;
    std::function<void(Invoice&)> first;
    std::function<void(Invoice&)> then;
  };
  for (const Order& order : {Order{"terms first", setTerms, addLabor}, Order{"lines first", addLabor, setTerms}}) {
    SCOPED_TRACE(order.name);
    const auto invoice = New<Invoice>();
    invoice->SetSalesTaxItem("City Tax");
    order.first(*invoice);
    order.then(*invoice);
    EXPECT_EQ(invoice->SalesTaxTotal(), Money("7.2"));
    EXPECT_EQ(invoice->SuggestedDiscountAmount(), Money("1.8"));
  }
}

// The product's answer to an invoice carries no total: a read invoice's is
// the answer's subtotal and tax.
TEST_F(InvoiceTest, AReadInvoicesTotalIsTheAnswersSubtotalAndTax) {
  EXPECT_EQ(FromRet<Invoice>(kInvoiceRet)->Total(), Money("97.2"));
}

// After a read, the tax code the product answered decides whether the
// invoice is taxable, not the company's default; the line read counts with
// the one added (2 % of 135.00).
TEST_F(InvoiceTest, TheTaxCodeReadDecidesWhetherTheInvoiceIsTaxable) {
  for (const auto& [code, tax] : std::vector<std::pair<std::string, std::string>>{{"Non", "0"}, {"Tax", "2.7"}}) {
    std::string ret = kInvoiceRet;
    ret.replace(ret.find(">Non<") + 1, 3, code);
    const auto invoice = FromRet<Invoice>(ret);
    EXPECT_EQ(invoice->SalesTaxTotal(), Money("7.2")) << "the product's amount until something changes";
    invoice->ItemLines()->Add({.Item = "Labor", .Quantity = Money("1")});
    EXPECT_EQ(invoice->SalesTaxTotal(), Money(tax.c_str())) << code;
  }
}

// The lines read count towards the sales tax as their codes say, whether
// the answer named a line's code or the line takes the header's: only the
// taxable lines (90.00 and 45.00) are taxed, at the City Tax's 8 %, once a
// change of the untaxed line makes the invoice work its amounts out again.
TEST_F(InvoiceTest, TheTaxableLinesReadAreTaxedWithoutBeingTouched) {
  std::string ret = kInvoiceRet;
  ret.replace(ret.find(">Non<") + 1, 3, "Tax");
  ret.insert(ret.find("<CustomerSalesTaxCodeRef>"), "<ItemSalesTaxRef><FullName>City Tax</FullName></ItemSalesTaxRef>");
  ret.insert(ret.find("</InvoiceRet>"),
             "<InvoiceLineRet><TxnLineID>36-3</TxnLineID><ItemRef><FullName>Widget</FullName></ItemRef>"
             "<Quantity>5</Quantity><Rate>9</Rate><Amount>45.00</Amount><SalesTaxCodeRef><FullName>Tax</FullName>"
             "</SalesTaxCodeRef></InvoiceLineRet><InvoiceLineRet><TxnLineID>36-4</TxnLineID><ItemRef><FullName>"
             "Freight</FullName></ItemRef><Rate>50</Rate><Amount>50.00</Amount><SalesTaxCodeRef><FullName>Non</FullName>"
             "</SalesTaxCodeRef></InvoiceLineRet>");
  const auto invoice = FromRet<Invoice>(ret);
  ASSERT_EQ(invoice->ItemLines()->Count(), 3);
  invoice->ItemLines()->Item(Variant(3))->SetAmount(Money("60"));
  EXPECT_EQ(invoice->Subtotal(), Money("195"));
  EXPECT_EQ(invoice->SalesTaxTotal(), Money("10.8"));
}

// A loaded invoice refuses a change at fwXML 2.0 ("Invoice" the source) and
// turns Dirty at 2.1; a New one takes it at either.
TEST_F(InvoiceTest, TheGateRefusesALoadedInvoiceAtTwoPointZeroOnly) {
  SetVersion("2.0", "2");
  const auto loaded = FromRet<Invoice>(kInvoiceRet);
  EXPECT_THAT([&] { loaded->SetMemo("late"); }, RaisesLibraryError(errors::FieldCannotBeModified, "Invoice"));
  EXPECT_EQ(loaded->Memo(), "");
  EXPECT_EQ(loaded->ObjectState(), foObjectStateClean);
  const auto fresh = New<Invoice>();
  fresh->SetMemo("new");
  EXPECT_EQ(fresh->ObjectState(), foObjectStateNew);
  SetVersion("2.1", "2.1");
  loaded->SetMemo("late");
  EXPECT_EQ(loaded->Memo(), "late");
  EXPECT_EQ(loaded->ObjectState(), foObjectStateDirty);
}

// Each setter that looks its name up refuses what the company lacks, and
// keeps the reference it had; an empty customer or terms changes nothing.
TEST_F(InvoiceTest, TheLookupSettersRefuseNamesTheCompanyLacks) {
  struct Case {
    void (Invoice::*set)(const std::string&);
    std::string name;
    bool asksTheProduct;
    int32_t number;
  };
  const std::vector<Case> cases = {
      {&Invoice::SetCustomer, "Nobody", true, errors::InvalidCustomer.number},
      {&Invoice::SetTerms, "Net 99", true, errors::TermCodeDoesNotExist.number},
      {&Invoice::SetARAccount, "", false, errors::InvalidAccount.number},
      {&Invoice::SetARAccount, "Checking", false, errors::ReceivablesAccountRequired.number},
      {&Invoice::SetSalesTaxCode, "Nope", true, errors::SalesTaxCodeDoesNotExist.number},
      {&Invoice::SetSalesTaxItem, "Nope", true, errors::SalesTaxCodeDoesNotExist.number},
      {&Invoice::SetSalesTaxItem, "Labor", false, automation::errors::TypeMismatch},
  };
  for (const Case& c : cases) {
    const auto invoice = ForCustomer("Harbour Bakery");
    if (c.asksTheProduct) AnswerNoMatch();
    try {
      ((*invoice).*c.set)(c.name);
      ADD_FAILURE() << c.name << " was taken";
    } catch (const automation::ComError& error) {
      EXPECT_EQ(error.Number(), c.number) << c.name;
    }
    EXPECT_EQ(invoice->Customer(), "Harbour Bakery");
    EXPECT_EQ(invoice->SalesTaxItem(), "City Tax");
  }
  const auto invoice = ForCustomer("Harbour Bakery");
  invoice->SetCustomer("");
  invoice->SetTerms("");
  EXPECT_EQ(invoice->Customer(), "Harbour Bakery");
  EXPECT_EQ(invoice->Terms(), "Net 30");
  invoice->SetARAccount("Accounts Receivable");
  EXPECT_EQ(invoice->ARAccount(), "Accounts Receivable");
}

// A tax item is charged once: the header refuses one the lines charge, and a
// line refuses one the header charges.
TEST_F(InvoiceTest, ATaxItemIsChargedEitherInTheHeaderOrOnALine) {
  const auto invoice = New<Invoice>();
  invoice->SetSalesTaxItem("");
  invoice->ItemLines()->Add({.Item = "City Tax"});
  EXPECT_THAT([&] { invoice->SetSalesTaxItem("Both"); },
              RaisesLibraryError(errors::TaxItemInLines, "Pellamor:Invoice"));
  const auto other = New<Invoice>();
  other->SetSalesTaxItem("Both");
  EXPECT_THROW(other->ItemLines()->Add({.Item = "City Tax"}), automation::ComError);
  EXPECT_EQ(other->ItemLines()->Count(), 0);
}

// The rules: a customer, lines with an item or a description; the blank
// lines at the end go, and no line left names how many were walked.
TEST_F(InvoiceTest, ValidationKeepsUsedLinesAndNamesWhatIsMissing) {
  struct Case {
    std::vector<std::string> descriptions;  // "" a blank line
    bool withCustomer;
    int32_t linesLeft;
    std::vector<std::pair<int32_t, std::string>> errors;
  };
  const std::vector<Case> cases = {
      {{"Consulting", "", ""}, true, 1, {}},
      {{"", "", ""}, true, 0, {{errors::NeedsLine.number, "3"}}},
      {{"Consulting"}, false, 1, {{errors::InvalidCustomer.number, "Customer"}}},
  };
  for (const Case& c : cases) {
    const auto invoice = c.withCustomer ? ForCustomer("Harbour Bakery") : New<Invoice>();
    for (const std::string& description : c.descriptions)
      invoice->ItemLines()->Add({.Description = description.empty() ? std::optional<std::string>() : description});
    EXPECT_EQ(invoice->Validate(), c.errors.empty());
    EXPECT_EQ(invoice->ItemLines()->Count(), c.linesLeft);
    EXPECT_EQ(EntriesOf(*invoice->Errors()), c.errors);
  }
  const auto clean = FromRet<Invoice>(kInvoiceRet);
  EXPECT_TRUE(clean->Validate());
}

// A Clean invoice whose address or lines changed reports Dirty, at any
// version: the address's own setter has no gate.
TEST_F(InvoiceTest, AChangedAddressOrLineMakesACleanInvoiceReportDirty) {
  SetVersion("2.0", "2");
  const auto addressed = FromRet<Invoice>(kInvoiceRet);
  addressed->ShipTo()->SetCity("Lowtown");
  EXPECT_EQ(addressed->ObjectState(), foObjectStateDirty);
  SetVersion("3.0", "3");
  const auto lined = FromRet<Invoice>(kInvoiceRet);
  lined->ItemLines()->Item(Variant(1))->SetQuantity(Money("3"));
  EXPECT_EQ(lined->ObjectState(), foObjectStateDirty);
}

// The linked transactions of a read invoice: those its answer gave, in its
// saved form and read back from it; none when it gave none; the same
// collection at every access until the invoice is read anew.
TEST_F(InvoiceTest, AReadInvoicesLinksAreWhatItsAnswerGaveAndStayTheSameUntilReadAnew) {
  std::string linked = kInvoiceRet;
  linked.insert(linked.find("<InvoiceLineRet>"),
                "<LinkedTxn><TxnID>50-1</TxnID><TxnType>ReceivePayment</TxnType><TxnDate>2003-06-20</TxnDate>"
                "<RefNumber>77</RefNumber><Amount>-10.00</Amount></LinkedTxn>");
  const struct {
    const char* what;
    std::string ret;
    int32_t links;
  } cases[] = {{"without links", kInvoiceRet, 0}, {"with a link", linked, 1}};
  for (const auto& c : cases) {
    const auto invoice = FromRet<Invoice>(c.ret);
    const Ref<txnLinkedTransactions> links = invoice->LinkedTxns();
    ASSERT_EQ(links->Count(), c.links) << c.what;
    EXPECT_EQ(invoice->LinkedTxns(), links) << c.what;
    const std::string saved = test_support::SavedFormOf(invoice);
    EXPECT_EQ(saved.find("<LinkedTxn>") != std::string::npos, c.links > 0) << c.what << ": " << saved;
    const auto reread = test_support::ReadSavedForm<Invoice>(saved);
    ASSERT_EQ(reread->LinkedTxns()->Count(), c.links) << c.what;
    if (c.links > 0) {
      EXPECT_EQ(reread->LinkedTxns()->Item(Variant(1))->RefNumber(), "77") << c.what;
    }
    invoice->ParseRet(RowRef::OfRetText(linked));
    EXPECT_NE(invoice->LinkedTxns(), links) << c.what;
    EXPECT_EQ(invoice->LinkedTxns()->Count(), 1) << c.what;
  }
}

// An invoice read without its lines reads them once, in a query of its own;
// only the lines move over, so an edit made since the read stays.
TEST_F(InvoiceTest, MissingLinesAreReadOnceAndKeepTheEditsMadeSince) {
  std::string header = kInvoiceRet;
  header.erase(header.find("<InvoiceLineRet>"), header.find("</InvoiceRet>") - header.find("<InvoiceLineRet>"));
  const auto invoice = FromRet<Invoice>(header);
  invoice->SetMemo("edited");
  processor->Answer(test_support::ResponseOf(
      "<InvoiceQueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"OK\">" +
      std::string(kInvoiceRet) + "</InvoiceQueryRs>"));
  const size_t sent = processor->Calls().size();
  EXPECT_EQ(invoice->ItemLines()->Count(), 1);
  ASSERT_EQ(processor->Calls().size(), sent + 1);
  EXPECT_NE(processor->Calls().back().request.find("<TxnID>36-1</TxnID><IncludeLineItems>true</IncludeLineItems>"),
            std::string::npos);
  EXPECT_EQ(invoice->Memo(), "edited");
  EXPECT_EQ(invoice->ObjectState(), foObjectStateDirty);
  EXPECT_EQ(invoice->ItemLines()->Count(), 1);
  EXPECT_EQ(processor->Calls().size(), sent + 1);
}

}  // namespace
}  // namespace invoice_records
}  // namespace pellamor
