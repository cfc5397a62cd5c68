// What a client reads of the lines of its sales forms against the simulated
// product holding the sample company: a custom-field value committed with
// its line lands on that line of any sales form, lines read later by a
// client's own collection carry the custom-field values its read asked for,
// and an amount set on a line reads as set before its commit and as the
// product holds it after, as do a group line, its members and the document's
// own amounts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/lists/ItemGroupLines.h"
#include "pellamor/lists/Items.h"
#include "pellamor/lists/Vendor.h"
#include "pellamor/lists/Vendors.h"
#include "pellamor/session/TypedCollections.h"
#include "pellamor/transactions/CreditMemos.h"
#include "pellamor/transactions/Estimates.h"
#include "pellamor/transactions/Invoices.h"
#include "pellamor/transactions/PurchaseOrders.h"
#include "pellamor/transactions/SalesOrders.h"
#include "pellamor/transactions/SalesReceipts.h"
#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/VendorCollections.h"
#include "pellamor/transactions/txnExpenseLines.h"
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

  // What a line is given and what the product holds for its amount: the
  // product rounds a line's amount to the cent.
  struct GivenLine {
    const char* label;
    const char* quantity;
    const char* cost;    // the rate or cost for one unit, or nullptr
    const char* amount;  // the amount set, or nullptr
    const char* held;
  };
  static constexpr GivenLine kGivenLines[] = {
      {"a four-place rate", "3", "3.3333", nullptr, "10.00"},
      {"a third of a cent", "3", "0.3333", nullptr, "1.00"},
      {"half a cent", "1", "0.005", nullptr, "0.01"},
      {"a four-place quantity", "1.2345", "10", nullptr, "12.35"},
      {"an amount at quantity 3", "3", nullptr, "10.00", "10.00"},
  };

  // A document of the collection with a line of consulting as given, and
  // one at a round price: after the commit the lines the client holds are
  // the document's and read the amounts the product holds, as a later read
  // of the document does, and so does the document's total (`total`, or
  // nullptr for a document that shows none).
  template <class Collection, class Arguments, class Total>
  void ExpectTheAmountsHeldAfterTheCommit(const Ref<Collection>& master, const Arguments& arguments, Total total,
                                          const char* kind) {
    for (const GivenLine& given : kGivenLines) {
      SCOPED_TRACE(std::string(kind) + ", " + given.label);
      const auto form = master->Add(arguments);
      const Ref<txnItemLine> line = form->ItemLines()->Add({.Item = "Consulting"});
      line->SetQuantity(Currency::Parse(given.quantity));
      if (given.cost != nullptr) line->SetCost(Currency::Parse(given.cost));
      if (given.amount != nullptr) line->SetAmount(Currency::Parse(given.amount));
      const Ref<txnItemLine> round = form->ItemLines()->Add({.Item = "Consulting"});
      round->SetCost(Currency::Parse("20.00"));
      ASSERT_EQ(master->Commit(), 0) << FirstError(*form);
      EXPECT_EQ(form->ItemLines()->Item(Variant(1)).get(), line.get());
      EXPECT_EQ(line->Amount(), Currency::Parse(given.held));
      EXPECT_EQ(round->Amount(), Currency::Parse("20.00"));
      EXPECT_FALSE(line->TxnLineId().empty());
      if constexpr (!std::is_null_pointer_v<Total>) {
        EXPECT_EQ(total(*form), Currency::Parse(given.held) + Currency::Parse("20.00"));
      }
      using Document = std::remove_cvref_t<decltype(*form)>;
      const auto read = Ref<automation::Object>(New<Collection>()->GetByTxnID(form->TxnId())).template As<Document>();
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->ItemLines()->Item(Variant(1))->Amount(), Currency::Parse(given.held));
      EXPECT_EQ(read->ItemLines()->Item(Variant(1))->TxnLineId(), line->TxnLineId());
    }
  }

  // A group of three units of a service priced at a third of ten, 3.3333 to
  // sell and 0.3333 to buy, and one hour of consulting: the product rounds
  // each member's amount to the cent (10.00 and 1.00), where three times the
  // price is 9.9999 and 0.9999.
  void AddThirdsKit() {
    const Ref<Items> items = connection->Company()->Collection(CompanyCollection::Items).As<Items>();
    items->AddServiceWithSalesAndPurchase({.Name = "Thirds",
                                           .SalesTaxCode = "Non",
                                           .ExpenseAccount = "Office Supplies",
                                           .IncomeAccount = "Sales",
                                           .PurchaseCost = Currency::Parse("0.3333"),
                                           .PurchaseDescription = "A third, bought",
                                           .SalesPrice = Currency::Parse("3.3333"),
                                           .SalesDescription = "A third, sold"});
    const Ref<ItemGroup> kit = items->AddGroup({.Name = "Thirds Kit", .Description = "Three thirds and an hour"});
    kit->GroupLines()->Add(Currency::FromInteger(3), "Thirds");
    kit->GroupLines()->Add(Currency::FromInteger(1), "Consulting");
    ASSERT_EQ(items->Commit(), 0);
  }

  // A document's own amounts, named, as `amounts` reads them (a vector of
  // name and amount).
  template <class Document, class Amounts> static std::string AmountsText(Document& document, Amounts amounts) {
    std::string text;
    for (const auto& [name, amount] : amounts(document))
      text += std::string(name) + " " + ModConvertDtypes::AmountToXML(amount) + "; ";
    return text;
  }

  // A document of the collection with the thirds kit and a line at 20.00:
  // after the commit the group line and the member lines the client holds
  // are the document's and read what the product holds (the thirds `held`),
  // as do the lines' total and the document's own amounts, each as a later
  // query of the document reads it.
  template <class Collection, class Arguments, class Amounts>
  void ExpectTheGroupAsHeldAfterTheCommit(const Ref<Collection>& master, const Arguments& arguments, Amounts amounts,
                                          const char* kind, const char* held) {
    SCOPED_TRACE(kind);
    const auto form = master->Add(arguments);
    const Ref<txnItemLine> group = form->ItemLines()->Add({.Item = "Thirds Kit"});
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GroupLines()->Count(), 2);
    const Ref<txnItemLine> thirds = group->GroupLines()->Item(Variant(1));
    const Ref<txnItemLine> hour = group->GroupLines()->Item(Variant(2));
    const Ref<txnItemLine> round = form->ItemLines()->Add({.Item = "Consulting"});
    round->SetCost(Currency::Parse("20.00"));
    ASSERT_EQ(master->Commit(), 0) << FirstError(*form);

    using Document = std::remove_cvref_t<decltype(*form)>;
    const auto read = Ref<automation::Object>(New<Collection>()->GetByTxnID(form->TxnId())).template As<Document>();
    ASSERT_NE(read, nullptr);
    const Ref<txnItemLine> readGroup = read->ItemLines()->Item(Variant(1));
    ASSERT_EQ(readGroup->GroupLines()->Count(), 2);
    const Currency readHour = readGroup->GroupLines()->Item(Variant(2))->Amount();
    EXPECT_EQ(readGroup->GroupLines()->Item(Variant(1))->Amount(), Currency::Parse(held));
    EXPECT_EQ(readGroup->Amount(), Currency::Parse(held) + readHour);

    EXPECT_EQ(form->ItemLines()->Item(Variant(1)).get(), group.get());
    EXPECT_EQ(group->GroupLines()->Item(Variant(1)).get(), thirds.get());
    EXPECT_EQ(group->GroupLines()->Item(Variant(2)).get(), hour.get());
    EXPECT_EQ(group->TxnLineId(), readGroup->TxnLineId());
    EXPECT_EQ(thirds->TxnLineId(), readGroup->GroupLines()->Item(Variant(1))->TxnLineId());
    EXPECT_EQ(thirds->Amount(), Currency::Parse(held));
    EXPECT_EQ(hour->Amount(), readHour);
    EXPECT_EQ(group->Amount(), readGroup->Amount());
    EXPECT_EQ(AmountsText(*form, amounts), AmountsText(*read, amounts));
    EXPECT_EQ(form->ItemLines()->Total(), readGroup->Amount() + Currency::Parse("20.00"));
    EXPECT_EQ(thirds->Amount(), Currency::Parse(held)) << "the lines' total keeps the product's amounts";
    EXPECT_EQ(AmountsText(*form, amounts), AmountsText(*read, amounts)) << "after the lines' total";
    EXPECT_EQ(form->ObjectState(), foObjectStateClean);
  }

  // A document of the collection with two expense lines: after the commit
  // the expense lines the client holds are the document's, Clean, with the
  // TxnLineIDs and amounts the product holds, as a later query of the
  // document reads them, and so are the document's own amounts.
  template <class Collection, class Arguments, class Amounts>
  void ExpectTheExpenseLinesAsHeldAfterTheCommit(const Ref<Collection>& master, const Arguments& arguments,
                                                 Amounts amounts, const char* kind) {
    SCOPED_TRACE(kind);
    const auto form = master->Add(arguments);
    const auto odd = form->ExpenseLines()->Add({.Account = "Office Supplies", .Amount = Currency::Parse("10.01")});
    const auto round = form->ExpenseLines()->Add({.Account = "Office Supplies", .Amount = Currency::Parse("20.00")});
    ASSERT_EQ(master->Commit(), 0) << FirstError(*form);

    using Document = std::remove_cvref_t<decltype(*form)>;
    const auto read = Ref<automation::Object>(New<Collection>()->GetByTxnID(form->TxnId())).template As<Document>();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->ExpenseLines()->Count(), 2);
    EXPECT_EQ(read->ExpenseLines()->Item(Variant(1))->Amount(), Currency::Parse("10.01"));
    EXPECT_EQ(form->ExpenseLines()->Item(Variant(1)).get(), odd.get());
    EXPECT_EQ(form->ExpenseLines()->Item(Variant(2)).get(), round.get());
    EXPECT_EQ(odd->Amount(), Currency::Parse("10.01"));
    EXPECT_EQ(odd->TxnLineId(), read->ExpenseLines()->Item(Variant(1))->TxnLineId());
    EXPECT_EQ(round->TxnLineId(), read->ExpenseLines()->Item(Variant(2))->TxnLineId());
    EXPECT_FALSE(odd->TxnLineId().empty());
    EXPECT_EQ(odd->ObjectState(), foObjectStateClean);
    EXPECT_EQ(AmountsText(*form, amounts), AmountsText(*read, amounts));
    EXPECT_EQ(form->ObjectState(), foObjectStateClean);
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

// The answer to a commit holds every line's amount as the product rounds it:
// after the commit the line reads that amount, on every kind of document
// with item lines, sales and purchases.
TEST_F(LineValuesAgainstProduct, AfterACommitEachLineReadsTheAmountTheProductHolds) {
  const auto vendors = New<Vendors>();
  ASSERT_GT(vendors->GetAll(), 0);
  const std::string vendor = vendors->Item(Variant(1))->Name();
  const auto subtotal = [](auto& form) { return form.Subtotal(); };
  ExpectTheAmountsHeldAfterTheCommit(collections->Invoices(), InvoiceAdd{.Customer = customer}, subtotal, "invoice");
  ExpectTheAmountsHeldAfterTheCommit(collections->SalesReceipts(), SalesReceiptAdd{.Customer = customer}, subtotal,
                                     "sales receipt");
  ExpectTheAmountsHeldAfterTheCommit(collections->CreditMemos(), CreditMemoAdd{.Customer = customer}, subtotal,
                                     "credit memo");
  ExpectTheAmountsHeldAfterTheCommit(collections->SalesOrders(), SalesOrderAdd{.Customer = customer}, subtotal,
                                     "sales order");
  ExpectTheAmountsHeldAfterTheCommit(collections->Estimates(), EstimateAdd{.Customer = customer}, subtotal,
                                     "estimate");
  ExpectTheAmountsHeldAfterTheCommit(collections->PurchaseOrders(), PurchaseOrderAdd{.Vendor = vendor},
                                     [](PurchaseOrder& order) { return order.TotalAmount(); }, "purchase order");
  ExpectTheAmountsHeldAfterTheCommit(collections->Bills(), BillAdd{.Vendor = vendor},
                                     [](Bill& bill) { return bill.AmountDue(); }, "bill");
  ExpectTheAmountsHeldAfterTheCommit(collections->ItemReceipts(), VendorTxnAdd{.Vendor = vendor},
                                     nullptr, "item receipt");
  ExpectTheAmountsHeldAfterTheCommit(collections->Checks(), CheckAdd{.Account = "Checking", .PayeeEntity = vendor},
                                     [](Check& check) { return check.Amount(); }, "check");
}

// The answer to a commit holds a group line's amount and each member's as
// the product rounds them, and the document's amounts from them: after the
// commit the group line and its members the client holds read those, on
// every kind of document that takes groups.
TEST_F(LineValuesAgainstProduct, AfterACommitAGroupLineAndItsMembersReadWhatTheProductHolds) {
  AddThirdsKit();
  const auto vendors = New<Vendors>();
  ASSERT_GT(vendors->GetAll(), 0);
  const std::string vendor = vendors->Item(Variant(1))->Name();
  using Named = std::vector<std::pair<const char*, Currency>>;
  const auto sale = [](auto& form) {
    return Named{{"subtotal", form.Subtotal()}, {"tax", form.SalesTaxTotal()}, {"total", form.Total()}};
  };
  const auto owed = [](auto& form) {
    return Named{{"subtotal", form.Subtotal()}, {"tax", form.SalesTaxTotal()}, {"balance", form.BalanceRemaining()}};
  };
  ExpectTheGroupAsHeldAfterTheCommit(collections->Invoices(), InvoiceAdd{.Customer = customer}, owed, "invoice",
                                     "10.00");
  ExpectTheGroupAsHeldAfterTheCommit(collections->SalesReceipts(), SalesReceiptAdd{.Customer = customer}, sale,
                                     "sales receipt", "10.00");
  ExpectTheGroupAsHeldAfterTheCommit(
      collections->CreditMemos(), CreditMemoAdd{.Customer = customer},
      [&sale](CreditMemo& memo) {
        Named named = sale(memo);
        named.emplace_back("credit remaining", memo.CreditRemaining());
        return named;
      },
      "credit memo", "10.00");
  ExpectTheGroupAsHeldAfterTheCommit(collections->SalesOrders(), SalesOrderAdd{.Customer = customer}, sale,
                                     "sales order", "10.00");
  ExpectTheGroupAsHeldAfterTheCommit(collections->Estimates(), EstimateAdd{.Customer = customer}, sale, "estimate",
                                     "10.00");
  ExpectTheGroupAsHeldAfterTheCommit(
      collections->PurchaseOrders(), PurchaseOrderAdd{.Vendor = vendor},
      [](PurchaseOrder& order) {
        return Named{{"total", order.TotalAmount()}};
      },
      "purchase order", "1.00");
  ExpectTheGroupAsHeldAfterTheCommit(
      collections->Bills(), BillAdd{.Vendor = vendor},
      [](Bill& bill) {
        return Named{{"due", bill.AmountDue()}, {"open", bill.OpenAmount()}};
      },
      "bill", "1.00");
  ExpectTheGroupAsHeldAfterTheCommit(
      collections->ItemReceipts(), VendorTxnAdd{.Vendor = vendor}, [](ItemReceipt&) { return Named{}; }, "item receipt",
      "1.00");
}

// The answer to a commit holds each expense line: after the commit the
// expense lines the client holds are the document's and read what the
// product holds, on every kind of document with expense lines.
TEST_F(LineValuesAgainstProduct, AfterACommitTheExpenseLinesAClientHoldsAreTheDocumentsAsTheProductHoldsThem) {
  const auto vendors = New<Vendors>();
  ASSERT_GT(vendors->GetAll(), 0);
  const std::string vendor = vendors->Item(Variant(1))->Name();
  using Named = std::vector<std::pair<const char*, Currency>>;
  const auto amount = [](auto& form) { return Named{{"amount", form.Amount()}}; };
  ExpectTheExpenseLinesAsHeldAfterTheCommit(
      collections->Bills(), BillAdd{.Vendor = vendor},
      [](Bill& bill) {
        return Named{{"due", bill.AmountDue()}, {"open", bill.OpenAmount()}};
      },
      "bill");
  ExpectTheExpenseLinesAsHeldAfterTheCommit(
      collections->VendorCredits(), VendorTxnAdd{.Vendor = vendor},
      [](VendorCredit& credit) {
        return Named{{"amount", credit.Amount()}, {"open", credit.OpenAmount()}};
      },
      "vendor credit");
  ExpectTheExpenseLinesAsHeldAfterTheCommit(
      collections->ItemReceipts(), VendorTxnAdd{.Vendor = vendor}, [](ItemReceipt&) { return Named{}; },
      "item receipt");
  ExpectTheExpenseLinesAsHeldAfterTheCommit(collections->Checks(),
                                            CheckAdd{.Account = "Checking", .PayeeEntity = vendor}, amount, "check");
  ExpectTheExpenseLinesAsHeldAfterTheCommit(collections->CreditCardCharges(),
                                            CreditCardAdd{.Account = "Company Card", .PayeeEntity = vendor}, amount,
                                            "credit-card charge");
  ExpectTheExpenseLinesAsHeldAfterTheCommit(collections->CreditCardCredits(),
                                            CreditCardAdd{.Account = "Company Card", .PayeeEntity = vendor}, amount,
                                            "credit-card credit");
}

// A few seeds run with the tests; PELLAMOR_LINE_VALUES_SEEDS and
// PELLAMOR_LINE_VALUES_STEPS ask for more.
uint32_t FromEnvironment(const char* name, uint32_t otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? static_cast<uint32_t>(std::strtoul(value, nullptr, 10)) : otherwise;
}

// What the product holds of a line, as this test reckons it from what it
// gave the line: the exact product of quantity and rate, in ten-thousandths,
// rounded to the cent half away from zero; a group's members are three
// thirds (3.3333 each) for each of its units.
struct ModelLine {
  int64_t quantity;  // ten-thousandths
  int64_t rate;      // ten-thousandths; 0 for the group
  bool group;
  Ref<txnItemLine> held;

  static Currency Cents(int64_t ticks) {
    const int64_t cents = (ticks >= 0 ? ticks + 50 : ticks - 50) / 100;
    return Currency::FromTicks(cents * 100);
  }
  Currency MemberAmount() const { return Cents(33'333 * 3 * quantity / 10'000); }
  Currency Amount() const { return group ? MemberAmount() : Cents(quantity * rate / 10'000); }
};

// Steps drawn at random on invoices: plain lines of four-place rates and
// quantities, groups of thirds, commits (an add, then modifies that add
// lines to the stored invoice) and a fresh invoice once one is stored.
// After every commit each
// line the client holds is the invoice's, reads what the product holds, and
// so do the group's members, the lines' total and the subtotal.
TEST_F(LineValuesAgainstProduct, ACommitOfAnyRunOfLinesLeavesEachHeldLineAsTheProductHoldsIt) {
  AddThirdsKit();
  const Ref<Items> items = connection->Company()->Collection(CompanyCollection::Items).As<Items>();
  items->AddGroup({.Name = "Three Thirds"})->GroupLines()->Add(Currency::FromInteger(3), "Thirds");
  ASSERT_EQ(items->Commit(), 0);
  // Quantity and rate pairs whose product has four places at most.
  constexpr std::pair<int64_t, int64_t> kPlain[] = {{30'000, 33'333},  {30'000, 3'333},   {10'000, 50},
                                                    {12'345, 100'000}, {70'000, 123'456}, {20'000, 5}};
  const uint32_t seeds = FromEnvironment("PELLAMOR_LINE_VALUES_SEEDS", 3);
  const int steps = static_cast<int>(FromEnvironment("PELLAMOR_LINE_VALUES_STEPS", 12));
  // An invoice left without lines by a seed is the next seed's: the master
  // commits every invoice it holds, and refuses one without lines.
  Ref<Invoice> invoice;
  std::vector<ModelLine> model;
  for (uint32_t seed = 1; seed <= seeds; ++seed) {
    std::mt19937 random(seed);
    if (!model.empty() || (invoice && invoice->ObjectState() != foObjectStateNew)) invoice = nullptr;
    model.clear();
    const auto check = [&](int step) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step));
      Currency total;
      ASSERT_EQ(invoice->ItemLines()->Count(), static_cast<int32_t>(model.size()));
      for (size_t at = 0; at < model.size(); ++at) {
        const ModelLine& line = model[at];
        EXPECT_EQ(invoice->ItemLines()->Item(Variant(static_cast<int32_t>(at + 1))).get(), line.held.get()) << at;
        EXPECT_EQ(line.held->Amount(), line.Amount()) << at;
        EXPECT_FALSE(line.held->TxnLineId().empty()) << at;
        if (line.group) {
          EXPECT_EQ(line.held->GroupLines()->Item(Variant(1))->Amount(), line.MemberAmount()) << at;
        }
        total += line.Amount();
      }
      EXPECT_EQ(invoice->ItemLines()->Total(), total);
      EXPECT_EQ(invoice->Subtotal(), total);
    };
    for (int step = 0; step < steps; ++step) {
      const int draw = std::uniform_int_distribution<int>(0, 99)(random);
      if (!invoice || (draw < 10 && invoice->ObjectState() == foObjectStateClean)) {
        invoice = collections->Invoices()->Add({.Customer = customer});
        model.clear();
      } else if (draw < 45) {
        const auto [quantity, rate] = kPlain[std::uniform_int_distribution<size_t>(0, std::size(kPlain) - 1)(random)];
        const Ref<txnItemLine> line = invoice->ItemLines()->Add({.Item = "Thirds"});
        line->SetQuantity(Currency::FromTicks(quantity));
        line->SetCost(Currency::FromTicks(rate));
        model.push_back({quantity, rate, false, line});
      } else if (draw < 70) {
        const int64_t quantity = std::uniform_int_distribution<int64_t>(1, 3)(random) * 10'000;
        const Ref<txnItemLine> line = invoice->ItemLines()->Add({.Item = "Three Thirds"});
        line->SetQuantity(Currency::FromTicks(quantity));
        model.push_back({quantity, 0, true, line});
      } else if (!model.empty()) {
        ASSERT_EQ(collections->Invoices()->Commit(), 0)
            << FirstError(*invoice) << FirstError(*collections->Invoices()->Errors());
        check(step);
      }
    }
  }
}

}  // namespace
}  // namespace line_values_product
}  // namespace pellamor
