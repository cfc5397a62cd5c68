// What a client reads of the lines of its sales forms against the simulated
// product holding the sample company: a custom-field value committed with
// its line lands on that line of any sales form, lines read later by a
// client's own collection carry the custom-field values its read asked for,
// and an amount set on a line reads as set before its commit and as the
// product holds it after.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/session/TypedCollections.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/fenwold/SampleCompany.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace line_values_product {
namespace {

using automation::Currency;
using automation::New;
using automation::Ref;
using automation::Variant;

// The company's public field Batch, shown on every sales form.
class LineValuesAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 2});
    connection->Connect("", "Line values tests", fwOpenModeDontCare);
    Session().errorMode = false;
    collections.emplace(connection->Company());
    const auto sample = New<Invoices>();
    EXPECT_EQ(sample->GetByRefNumber("1001", "1001"), 1);
    customer = sample->Count() ? sample->Item(Variant(1))->Customer() : "";
    const auto definitions = connection->Company()->CustomFields().As<DataExtensionDefinitions>();
    const auto assigned = definitions->Add("Batch", fwDataExtTypeSTR255TYPE)->AssignedTos();
    for (const foEnumListObjectType type :
         {foObjectTypeInvoice, foObjectTypeSalesReceipt, foObjectTypeCreditMemo, foObjectTypeSalesOrder})
      assigned->Add(type);
    ASSERT_EQ(definitions->Commit(), 0);
  }

  static Ref<DataExtension> Batch(const Ref<automation::Object>& values) {
    return values.As<DataExtensions>()->Item(Variant("Batch"));
  }
  static std::string BatchOf(const Ref<automation::Object>& values) { return Batch(values)->Value().ToString(); }

  // A form for the customer with two lines of consulting, committed by its
  // master.
  template <class Master> auto CommitTwoLines(Master& master) {
    const auto form = master.Add({.Customer = customer});
    form->ItemLines()->Add({.Item = "Consulting", .Quantity = Currency::Parse("1")});
    form->ItemLines()->Add({.Item = "Consulting", .Quantity = Currency::Parse("2")});
    EXPECT_EQ(master.Commit(), 0) << FirstError(*form);
    return form;
  }

  // A form's own value, then its second line's, each committed alone, and
  // the form read back as a client reads it: its lines later, by a
  // collection of its own that asks for custom fields.
  template <class Collection> void ExpectTheLineValueOnTheLine(const Ref<Collection>& master) {
    const auto form = CommitTwoLines(*master);
    const std::string txnId = form->TxnId();
    Batch(form->CustomFields())->SetValue(Variant("H-1"));
    EXPECT_EQ(form->CustomFields().template As<DataExtensions>()->Commit(txnId), 0);
    const Ref<txnItemLine> line = form->ItemLines()->Item(Variant(2));
    Batch(line->CustomFields())->SetValue(Variant("P-2"));
    EXPECT_EQ(line->CustomFields()->Commit(txnId, line->TxnLineId()), 0);

    const auto reader = New<Collection>();
    reader->SetIncludeDataExtensions(true);
    const auto read = reader->GetByTxnID(txnId, {.IncludeLineItems = false});
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(BatchOf(read->CustomFields()), "H-1");
    ASSERT_EQ(read->ItemLines()->Count(), 2);
    EXPECT_EQ(BatchOf(read->ItemLines()->Item(Variant(1))->CustomFields()), "");
    EXPECT_EQ(BatchOf(read->ItemLines()->Item(Variant(2))->CustomFields()), "P-2");
  }

  std::optional<TypedCollections> collections;
  std::string customer;
};

TEST_F(LineValuesAgainstProduct, ALineValueCommittedWithItsLineIsThatLinesOnAReceipt) {
  ExpectTheLineValueOnTheLine(collections->SalesReceipts());
}

TEST_F(LineValuesAgainstProduct, ALineValueCommittedWithItsLineIsThatLinesOnACreditMemo) {
  ExpectTheLineValueOnTheLine(collections->CreditMemos());
}

TEST_F(LineValuesAgainstProduct, ALineValueCommittedWithItsLineIsThatLinesOnASalesOrder) {
  ExpectTheLineValueOnTheLine(collections->SalesOrders());
}

TEST_F(LineValuesAgainstProduct, ALineValueCommittedWithItsLineIsThatLinesOnAnInvoice) {
  ExpectTheLineValueOnTheLine(collections->Invoices());
}

// Lines read later by a collection that did not ask for custom fields carry
// none, as the form showed none.
TEST_F(LineValuesAgainstProduct, LinesReadLaterAskForNoValuesWhereTheFormsReadAskedForNone) {
  const auto invoice = CommitTwoLines(*collections->Invoices());
  Batch(invoice->ItemLines()->Item(Variant(2))->CustomFields())->SetValue(Variant("P-2"));
  ASSERT_EQ(collections->Invoices()->Commit(), 0) << FirstError(*invoice);
  collections->Invoices()->SetIncludeDataExtensions(true);
  const auto reader = New<Invoices>();
  const auto read = reader->GetByTxnID(invoice->TxnId(), {.IncludeLineItems = false});
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(BatchOf(read->ItemLines()->Item(Variant(2))->CustomFields()), "");
}

// An amount set on a line reads as set, whatever rate it leaves for one
// unit; after the commit it reads as the product holds it, and the product
// holds it as set.
TEST_F(LineValuesAgainstProduct, AnAmountSetOnALineReadsAsSetAndAsTheProductHoldsIt) {
  for (const char* amount : {"10.00", "1.00", "0.01", "12.35"}) {
    const auto invoice = collections->Invoices()->Add({.Customer = customer});
    const auto receipt = collections->SalesReceipts()->Add({.Customer = customer});
    for (const Ref<txnItemLine>& line : {invoice->ItemLines()->Add({.Item = "Consulting"}),
                                         receipt->ItemLines()->Add({.Item = "Consulting"})}) {
      line->SetQuantity(Currency::Parse("3"));
      line->SetAmount(Currency::Parse(amount));
      EXPECT_EQ(line->Amount(), Currency::Parse(amount)) << amount;
    }
    ASSERT_EQ(collections->Invoices()->Commit(), 0) << FirstError(*invoice);
    ASSERT_EQ(collections->SalesReceipts()->Commit(), 0) << FirstError(*receipt);
    EXPECT_EQ(invoice->ItemLines()->Item(Variant(1))->Amount(), Currency::Parse(amount)) << amount;
    EXPECT_EQ(receipt->ItemLines()->Item(Variant(1))->Amount(), Currency::Parse(amount)) << amount;
    EXPECT_EQ(New<Invoices>()->GetByTxnID(invoice->TxnId())->ItemLines()->Item(Variant(1))->Amount(),
              Currency::Parse(amount))
        << amount;
    EXPECT_EQ(New<SalesReceipts>()->GetByTxnID(receipt->TxnId())->ItemLines()->Item(Variant(1))->Amount(),
              Currency::Parse(amount))
        << amount;
  }
}

}  // namespace
}  // namespace line_values_product
}  // namespace pellamor
