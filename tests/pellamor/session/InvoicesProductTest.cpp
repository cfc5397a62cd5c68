// Invoices against the simulated product holding the sample company (its
// eight invoices, 1001 to 1008, one a month from March 2023 for its first
// customers in turn): an invoice added with an item line, a group and a line
// of text and read back with the totals the library worked out, a line
// changed, a void and a deletion, invoices saved to a file, loaded and
// committed again, and the queries by customer, date, number and paid status.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/session/TypedCollections.h"
#include "pellamor/transactions/Invoices.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/fenwold/SampleCompany.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace invoices_product {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;

// An amount to the cent, as a request writes it: the library keeps the tax
// it works out to four decimals, the product rounds it.
std::string Cents(Currency amount) { return ModConvertDtypes::AmountToXML(amount); }

// The reference numbers of a collection's members, in order.
std::vector<std::string> RefNumbersOf(const Invoices& invoices) {
  std::vector<std::string> numbers;
  for (const Ref<Invoice>& invoice : invoices) numbers.push_back(invoice->RefNumber());
  return numbers;
}

class InvoicesAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 12});
    connection->Connect("", "Invoice tests", fwOpenModeDontCare);
    Session().errorMode = false;
    invoices = TypedCollections(connection->Company()).Invoices();
  }

  // The customer of the sample's first invoice.
  static std::string FirstCustomer() {
    const auto sample = New<Invoices>();
    EXPECT_EQ(sample->GetByRefNumber("1001", "1001"), 1);
    return sample->Count() ? sample->Item(Variant(1))->Customer() : "";
  }

  // An invoice for the first customer with three hours of consulting (not
  // taxable), the office starter kit (taxable paper and a delivery charge of
  // 5 % on it) and a line of text, added to the master; nothing sent yet. It
  // is taxable and charged the state's tax.
  Ref<Invoice> AddConsultingInvoice(const std::string& number) {
    const Ref<Invoice> invoice =
        invoices->Add({.Customer = FirstCustomer(), .RefNumber = number, .TxnDate = Date::FromParts(2024, 5, 6)});
    // The sample's customers name no tax code or tax item of their own, and
    // take the company's away.
    invoice->SetSalesTaxCode("Tax");
    invoice->SetSalesTaxItem("State Tax");
    invoice->SetMemo("Spring visit");
    invoice->ItemLines()->Add({.Item = "Consulting", .Quantity = Currency::Parse("3")});
    invoice->ItemLines()->Add({.Item = "Office Starter Kit", .Quantity = Currency::Parse("1")});
    invoice->ItemLines()->Add({.Description = "Thank you for your custom"});
    return invoice;
  }

  Ref<Invoice> CommitConsultingInvoice(const std::string& number) {
    const Ref<Invoice> invoice = AddConsultingInvoice(number);
    EXPECT_EQ(invoices->Commit(), 0) << FirstError(*invoice);
    return invoice;
  }

  // The company's master: only it adds and commits.
  Ref<Invoices> invoices;
};

// What the library works out before the add is what the product answers:
// the subtotal of every line (the delivery charge 5 % of the paper before
// it) and the tax on the taxable ones; the product's balance holds the tax
// too.
TEST_F(InvoicesAgainstProduct, AnInvoiceIsAddedWithItsLinesAndReadBackWithTheTotalsTheLibraryWorkedOut) {
  const Ref<Invoice> added = AddConsultingInvoice("2001");
  const Currency subtotal = added->Subtotal();
  const Currency tax = added->SalesTaxTotal();
  EXPECT_GT(subtotal, Currency::Parse("285"));
  EXPECT_GT(tax, Currency());
  ASSERT_EQ(invoices->Commit(), 0) << FirstError(*added);
  ASSERT_FALSE(added->TxnId().empty());
  EXPECT_EQ(added->ObjectState(), foObjectStateClean);

  const auto reader = New<Invoices>();
  const Ref<Invoice> read = reader->GetByTxnID(added->TxnId());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->RefNumber(), "2001");
  EXPECT_EQ(read->Customer(), FirstCustomer());
  EXPECT_EQ(read->Memo(), "Spring visit");
  EXPECT_EQ(read->TxnDate(), Date::FromParts(2024, 5, 6));
  EXPECT_EQ(read->SalesTaxItem(), "State Tax");
  EXPECT_EQ(read->Subtotal(), subtotal);
  EXPECT_EQ(Cents(read->SalesTaxTotal()), Cents(tax));
  EXPECT_EQ(read->BalanceRemaining(), subtotal + read->SalesTaxTotal());
  EXPECT_FALSE(read->IsPaid());

  const Ref<txnItemLines> lines = read->ItemLines();
  ASSERT_EQ(lines->Count(), 3);
  EXPECT_EQ(lines->Item(Variant(1))->Item(), "Consulting");
  EXPECT_EQ(lines->Item(Variant(1))->Quantity(), Currency::Parse("3"));
  EXPECT_FALSE(lines->Item(Variant(1))->TxnLineId().empty());
  const Ref<txnItemLine> kit = lines->Item(Variant(2));
  EXPECT_EQ(kit->Item(), "Office Starter Kit");
  EXPECT_TRUE(kit->IsGroup());
  ASSERT_EQ(kit->GroupLines()->Count(), 2);
  EXPECT_EQ(kit->GroupLines()->Item(Variant(1))->Item(), "Paper Ream");
  EXPECT_EQ(lines->Item(Variant(3))->Item(), "");
  EXPECT_EQ(lines->Item(Variant(3))->Description(), "Thank you for your custom");
}

// A changed line is sent as a modify; the product's new totals are what the
// library worked out from the change.
TEST_F(InvoicesAgainstProduct, AChangedLineIsSentAsAModifyAndTheTotalsFollowIt) {
  const Ref<Invoice> invoice = CommitConsultingInvoice("2002");
  const std::string before = invoice->EditSequence();
  const Currency tax = invoice->SalesTaxTotal();
  invoice->ItemLines()->Item(Variant(1))->SetQuantity(Currency::Parse("5"));
  EXPECT_EQ(invoice->ObjectState(), foObjectStateDirty);
  const Currency subtotal = invoice->Subtotal();
  EXPECT_EQ(Cents(invoice->SalesTaxTotal()), Cents(tax)) << "consulting bears no tax";
  ASSERT_EQ(invoices->Commit(), 0) << FirstError(*invoice);
  EXPECT_NE(invoice->EditSequence(), before);

  const Ref<Invoice> read = New<Invoices>()->GetByTxnID(invoice->TxnId());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->ItemLines()->Item(Variant(1))->Quantity(), Currency::Parse("5"));
  EXPECT_EQ(read->ItemLines()->Count(), 3);
  EXPECT_EQ(read->Subtotal(), subtotal);
  EXPECT_EQ(read->SalesTaxTotal(), tax);
  EXPECT_EQ(read->ItemLines()->Item(Variant(2))->GroupLines()->Count(), 2);
}

TEST_F(InvoicesAgainstProduct, AVoidedInvoiceStaysWithNothingAndADeletedOneIsGone) {
  const std::string voided = CommitConsultingInvoice("2101")->TxnId();
  const std::string deleted = CommitConsultingInvoice("2102")->TxnId();
  const auto reader = New<Invoices>();
  ASSERT_EQ(reader->GetByRefNumber("2101", "2102"), 2);

  EXPECT_EQ(reader->Void(voided, false), 0);
  EXPECT_EQ(reader->Count(), 2);
  const Ref<Invoice> read = New<Invoices>()->GetByTxnID(voided);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Subtotal(), Currency());
  EXPECT_EQ(read->BalanceRemaining(), Currency());

  EXPECT_EQ(reader->Delete(deleted), 0);
  EXPECT_EQ(reader->Count(), 1);
  EXPECT_EQ(reader->GetByTxnID(deleted), nullptr);
  EXPECT_EQ(reader->Errors()->Count(), 1);
  EXPECT_THAT([&] { reader->Delete(deleted); }, test_support::RaisesError(errors::DeleteRefused.number, "Invoice"));
}

// The sample's invoices written to a file, read back into the master as new
// ones and committed: the company holds each twice, with the same amounts.
TEST_F(InvoicesAgainstProduct, SavedInvoicesLoadAsNewAndAreAddedAgainByACommit) {
  const auto reader = New<Invoices>();
  ASSERT_EQ(reader->GetAll(), 8);
  const std::filesystem::path file = std::filesystem::path(CompanyFile()).parent_path() / "invoices-saved.xml";
  EXPECT_EQ(reader->SaveToXml(file.string()), 0);
  invoices->LoadFromXml(file.string());
  ASSERT_EQ(invoices->Count(), 8);
  const Ref<Invoice> loaded = invoices->Item(Variant(3));
  EXPECT_EQ(loaded->ObjectState(), foObjectStateNew);
  EXPECT_EQ(loaded->ItemLines()->Count(), reader->Item(Variant(3))->ItemLines()->Count());
  EXPECT_EQ(invoices->Commit2(), 0) << FirstError(*invoices->Item(Variant(1)));
  EXPECT_EQ(loaded->ObjectState(), foObjectStateClean);
  EXPECT_NE(loaded->TxnId(), reader->Item(Variant(3))->TxnId());
  EXPECT_EQ(loaded->Subtotal(), reader->Item(Variant(3))->Subtotal());
  EXPECT_EQ(loaded->SalesTaxTotal(), reader->Item(Variant(3))->SalesTaxTotal());
  EXPECT_EQ(loaded->CollectionKey(), "3");
  EXPECT_EQ(New<Invoices>()->GetAll(), 16);
}

// A record loaded from a save file and looked at is found by its TxnID as
// one not made yet is: no query, no second member.
TEST_F(InvoicesAgainstProduct, ALoadedInvoiceLookedAtIsFoundByItsTxnID) {
  const auto reader = New<Invoices>();
  ASSERT_EQ(reader->GetAll({.IncludeLineItems = false}), 8);
  const std::filesystem::path file = std::filesystem::path(CompanyFile()).parent_path() / "invoices-looked-at.xml";
  ASSERT_EQ(reader->SaveToXml(file.string()), 0);
  const auto loaded = New<Invoices>();
  loaded->LoadFromXml(file.string());
  const Ref<Invoice> copy = loaded->Item(Variant(2));
  ASSERT_FALSE(copy->TxnId().empty());
  EXPECT_EQ(loaded->GetByTxnID(copy->TxnId()).get(), copy.get());
  EXPECT_EQ(loaded->Count(), 8);
}

// The sample bills its first customers in turn, one invoice a month from
// March 2023, and none of them is paid.
TEST_F(InvoicesAgainstProduct, TheQueriesFindTheSampleCompanysInvoices) {
  const auto reader = New<Invoices>();
  ASSERT_EQ(reader->GetAll({.IncludeLineItems = false}), 8);
  EXPECT_EQ(RefNumbersOf(*reader),
            (std::vector<std::string>{"1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008"}));
  const std::string customer = FirstCustomer();
  std::vector<std::string> customers;
  for (const Ref<Invoice>& invoice : *reader)
    if (invoice->Customer() == customer) customers.push_back(invoice->RefNumber());
  ASSERT_LT(customers.size(), 8u) << "the sample bills more than one customer";

  EXPECT_EQ(reader->GetBySingleEntity(customer, false), static_cast<int32_t>(customers.size()));
  EXPECT_EQ(RefNumbersOf(*reader), customers);
  EXPECT_EQ(reader->GetByEntity(automation::BoundedArray<std::string>{customer}, false),
            static_cast<int32_t>(customers.size()));
  EXPECT_EQ(reader->GetByDateSpan(Date::FromParts(2023, 4, 1), Date::FromParts(2023, 6, 30)), 3);
  EXPECT_EQ(RefNumbersOf(*reader), (std::vector<std::string>{"1002", "1003", "1004"}));
  EXPECT_EQ(reader->GetByDateSpan(Date::FromParts(2023, 3, 1), Date::FromParts(2023, 3, 31), {.Entity = customer}), 1);
  EXPECT_EQ(reader->GetByRefNumber("1003", "1005"), 3);
  EXPECT_EQ(RefNumbersOf(*reader), (std::vector<std::string>{"1003", "1004", "1005"}));
  EXPECT_EQ(reader->GetByRefNumberMatch("8", fwMatchEndsWith), 1);
  EXPECT_EQ(reader->Item(Variant(1))->RefNumber(), "1008");
  // The checks the customers sent pay one invoice in full.
  EXPECT_EQ(reader->GetAll({.PaidStatus = fwPaidStatusNotPaidOnly}), 7);
  EXPECT_EQ(reader->GetAll({.PaidStatus = fwPaidStatusPaidOnly}), 1);
  EXPECT_EQ(reader->GetAll({.MaxReturned = 5}), 5);
  EXPECT_EQ(reader->Errors()->Count(), 0);
}

// The company's public field Bin, shown on invoices.
class InvoiceFieldsAgainstProduct : public InvoicesAgainstProduct {
protected:
  void SetUp() override {
    InvoicesAgainstProduct::SetUp();
    const auto definitions = connection->Company()->CustomFields().As<DataExtensionDefinitions>();
    definitions->Add("Bin", fwDataExtTypeSTR255TYPE)->AssignedTos()->Add(foObjectTypeInvoice);
    ASSERT_EQ(definitions->Commit(), 0);
  }

  static Ref<DataExtension> ValueOf(const Ref<automation::Object>& values, const std::string& name) {
    return values.As<DataExtensions>()->Item(Variant(name));
  }
  static Ref<DataExtension> LineValue(Invoice& invoice, int32_t line, const std::string& name) {
    return ValueOf(invoice.ItemLines()->Item(Variant(line))->CustomFields(), name);
  }
  // The invoice as the company file now holds it, with its values.
  static Ref<Invoice> ReadWithValues(const std::string& txnId) {
    const auto reader = New<Invoices>();
    reader->SetIncludeDataExtensions(true);
    return reader->GetByTxnID(txnId);
  }
  static std::string TextOf(const Ref<DataExtension>& value) { return value->Value().ToString(); }
};

// The values set on an invoice and its lines are stored by the commit that
// sends the invoice, a new one or a changed one.
TEST_F(InvoiceFieldsAgainstProduct, TheValuesSetOnAnInvoiceAndItsLinesAreStoredByItsCommit) {
  const Ref<Invoice> invoice = AddConsultingInvoice("2201");
  ValueOf(invoice->CustomFields(), "Bin")->SetValue(Variant("H-1"));
  LineValue(*invoice, 1, "Bin")->SetValue(Variant("B-1"));
  ASSERT_EQ(invoices->Commit(Ref<automation::Object>(invoice)), 0) << FirstError(*invoice);
  const Ref<Invoice> added = ReadWithValues(invoice->TxnId());
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(TextOf(ValueOf(added->CustomFields(), "Bin")), "H-1");
  EXPECT_EQ(TextOf(LineValue(*added, 1, "Bin")), "B-1");

  // A value changed on one line and a quantity on another: one commit.
  invoice->ItemLines()->Item(Variant(1))->SetQuantity(Currency::Parse("5"));
  LineValue(*invoice, 3, "Bin")->SetValue(Variant("T-1"));
  LineValue(*invoice, 1, "Bin")->SetValue(Variant("B-2"));
  ASSERT_EQ(invoices->Commit(), 0) << FirstError(*invoice);
  const Ref<Invoice> changed = ReadWithValues(invoice->TxnId());
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->ItemLines()->Item(Variant(1))->Quantity(), Currency::Parse("5"));
  EXPECT_EQ(TextOf(LineValue(*changed, 1, "Bin")), "B-2");
  EXPECT_EQ(TextOf(LineValue(*changed, 3, "Bin")), "T-1");
  EXPECT_EQ(TextOf(ValueOf(changed->CustomFields(), "Bin")), "H-1");
}

// A value the product refuses fails the commit that sent it, with ErrorMode
// off too: the invoice's Errors and the collection's say so.
TEST_F(InvoiceFieldsAgainstProduct, AValueTheProductRefusesFailsTheCommit) {
  const Ref<Invoice> invoice = AddConsultingInvoice("2202");
  const Ref<DataExtension> refused = ValueOf(invoice->CustomFields(), "Region");
  refused->SetValue(Variant("West"));
  EXPECT_NE(invoices->Commit(), 0);
  EXPECT_FALSE(invoice->TxnId().empty()) << "the invoice itself is stored";
  EXPECT_EQ(refused->Errors()->Count(), 1);
  ASSERT_EQ(invoice->Errors()->Count(), 1);
  EXPECT_EQ(invoice->Errors()->Item(Variant(1))->Number(), errors::CommitFailed.number);
  EXPECT_EQ(invoices->Errors()->Count(), 1);
}

}  // namespace
}  // namespace invoices_product
}  // namespace pellamor
