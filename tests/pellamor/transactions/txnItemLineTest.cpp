// An item line: its members in slot order, the gate of a stored line per
// fwXML version, the owners each value is for, the rules an item brings by
// its type and the owner's kind, the amount's recomputation, the stock check
// and the line's sales tax code.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/lists/ItemKinds.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::MemberKind;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ExpectSlots;
using test_support::Money;
using test_support::RaisesLibraryError;

// Short names for the member kinds, so that the slot table below reads as plain name and kind
// pairs.
constexpr MemberKind Get = MemberKind::Get;
constexpr MemberKind Let = MemberKind::Let;
constexpr MemberKind Method = MemberKind::Method;

// Adds nothing to the company fixture. It gives these tests their own suite name and access to the
// shared items, the event handler and the sink.
class ItemLineTest : public test_support::CompanyWithItemsTest {};

// Callers bound by slot depend on this exact order, so a member moved or inserted in the middle
// breaks them even when its name survives. The order within a pair is not uniform: LinkedTxnId has
// Get before Let, while Description has Let before Get. Do not tidy the table.
TEST(txnItemLineInterface, StandsInItsSlotOrder) {
  ExpectSlots(*New<txnItemLine>()->Members(),
              {{"TaxCode", Get},           {"CustomFields", Get},      {"LinkedTxnId", Get},
               {"LinkedTxnId", Let},       {"LinkedTxnLineId", Get},   {"LinkedTxnLineId", Let},
               {"Other1", Get},            {"Other1", Let},            {"Other2", Get},
               {"Other2", Let},            {"BillableStatus", Get},    {"BillableStatus", Let},
               {"TxnLineId", Get},         {"UserData", Let},          {"UserData", Get},
               {"ObjectState", Get},       {"ItemObject", Get},        {"Errors", Get},
               {"IsGroup", Get},           {"CostIsPercent", Let},     {"CostIsPercent", Get},
               {"Amount", Let},            {"Amount", Get},            {"Description", Let},
               {"Description", Get},       {"Quantity", Let},          {"Quantity", Get},
               {"Cost", Let},              {"Cost", Get},              {"Class", Let},
               {"Class", Get},             {"Customer", Let},          {"Customer", Get},
               {"Item", Let},              {"Item", Get},              {"ServiceDate", Get},
               {"ServiceDate", Let},       {"ReceivedQuantity", Get},  {"SalesTaxCode", Get},
               {"SalesTaxCode", Let},      {"MarkupIsPercent", Get},   {"MarkupIsPercent", Let},
               {"Markup", Get},            {"Markup", Let},            {"PrintItemsInGroup", Get},
               {"GroupLines", Get},        {"IsTaxable", Get},         {"Invoiced", Get},
               {"Invoiced", Let},          {"IsManuallyClosed", Get},  {"IsManuallyClosed", Let},
               {"IsGroupMemberLine", Method}, {"FieldCanBeUpdated", Method}, {"FieldDisplayString", Method},
               {"FieldUpdate", Method}});
}

TEST_F(ItemLineTest, ANewLineHoldsOneOfNothingAndTakesEveryValueWhateverTheVersion) {
  // The lowest version used in these tests. Values that a stored line would refuse here are still
  // open on a new one.
  SetVersion("1.0", "1");
  const Ref<txnItemLine> line = LineOf(foObjectTypeInvoice, "Labor");
  EXPECT_EQ(line->ObjectState(), foObjectStateNew);
  // No quantity was set, but it reads as one, so the cost of 50 set below gives an amount of 50
  // and not zero.
  EXPECT_EQ(line->Quantity(), Currency::FromInteger(1));
  line->SetDescription("Evening work");
  line->SetCost(Money("50"));
  // Setting values must not turn New into Dirty, since the line has not been stored yet and still
  // has to be added as a whole.
  EXPECT_EQ(line->ObjectState(), foObjectStateNew);
  EXPECT_EQ(line->Amount(), Money("50"));
}

// A stored line refuses its add-only values up to fwXML 2.0 and turns Dirty
// above; the values without the mark turn it Dirty at any version, and the
// free texts leave it Clean.
TEST_F(ItemLineTest, AStoredLineGatesItsAddOnlyValuesByVersion) {
  // addOnly says whether version 2.0 refuses the setter, and marksDirty says which state an
  // accepted call leaves. The two are independent: LinkedTxnId is open at both versions and still
  // marks the line, while Other1 is open and leaves it alone.
  const struct {
    const char* name;
    std::function<void(txnItemLine&)> set;
    bool addOnly;
    bool marksDirty;
  } cases[] = {
      {"Description", [](txnItemLine& l) { l.SetDescription("x"); }, true, true},
      {"Quantity", [](txnItemLine& l) { l.SetQuantity(Money("2")); }, true, true},
      {"Cost", [](txnItemLine& l) { l.SetCost(Money("2")); }, true, true},
      {"Amount", [](txnItemLine& l) { l.SetAmount(Money("2")); }, true, true},
      {"Class", [](txnItemLine& l) { l.SetClass("Retail"); }, true, true},
      {"Item", [](txnItemLine& l) { l.SetItem("Freight"); }, true, true},
      {"LinkedTxnId", [](txnItemLine& l) { l.SetLinkedTxnId("7-1"); }, false, true},
      {"LinkedTxnLineId", [](txnItemLine& l) { l.SetLinkedTxnLineId("7-2"); }, false, true},
      {"Other1", [](txnItemLine& l) { l.SetOther1("x"); }, false, false},
      {"Other2", [](txnItemLine& l) { l.SetOther2("x"); }, false, false},
  };
  // The two versions stand on either side of the boundary: 2.0 is the last that refuses and 2.1
  // the first tried that accepts.
  for (const char* version : {"2.0", "2.1"}) {
    SetVersion(version, version);
    for (const auto& c : cases) {
      // Each case gets a fresh line. On a shared one, the Dirty state left by Description would
      // hide whether Other1 had marked the line itself.
      const Ref<txnItemLine> line = LineOf(foObjectTypeInvoice, "Labor");
      // Set after the line is built, because giving it an item already goes through setters that
      // the stored state would gate.
      line->SetObjectState(foObjectStateClean);
      const bool refused = c.addOnly && std::string(version) == "2.0";
      if (refused) {
        // The source here is "txnItemLine" without the library prefix that the other errors in
        // these tests carry. Callers can read the source text, so the difference is part of what
        // is checked.
        EXPECT_THAT([&] { c.set(*line); }, RaisesLibraryError(errors::FieldCannotBeModified, "txnItemLine"))
            << c.name << " at " << version;
        // A refused call must leave the state as it was; otherwise a line nobody managed to change
        // would look modified.
        EXPECT_EQ(line->ObjectState(), foObjectStateClean) << c.name;
      } else {
        c.set(*line);
        EXPECT_EQ(line->ObjectState(), c.marksDirty ? foObjectStateDirty : foObjectStateClean)
            << c.name << " at " << version;
      }
    }
  }
}

TEST_F(ItemLineTest, ValuesForSomeOwnersOnlyRefuseTheOthers) {
  // Each row pairs an owner that accepts the value with one that refuses it, and names the
  // refusal. Markup has an error of its own, while the other values share the general one. A
  // purchase order may take CostIsPercent where a sales order may not, and a card charge takes
  // BillableStatus where a check does not.
  const struct {
    const char* name;
    std::function<void(txnItemLine&)> set;
    foEnumListObjectType allowed;
    foEnumListObjectType refused;
    const LibraryError* error;
  } cases[] = {
      {"ServiceDate", [](txnItemLine& l) { l.SetServiceDate(automation::Date::FromSerial(45000)); },
       foObjectTypeInvoice, foObjectTypeBill, &errors::PropertyNotValidForType},
      {"SalesTaxCode", [](txnItemLine& l) { l.SetSalesTaxCode("Non"); }, foObjectTypeSalesOrder, foObjectTypeCheck,
       &errors::PropertyNotValidForType},
      {"CostIsPercent", [](txnItemLine& l) { l.SetCostIsPercent(true); }, foObjectTypePurchaseOrder,
       foObjectTypeSalesOrder, &errors::PropertyNotValidForType},
      {"Markup", [](txnItemLine& l) { l.SetMarkup(Money("3")); }, foObjectTypeEstimate, foObjectTypeInvoice,
       &errors::MarkupEstimatesOnly},
      {"MarkupIsPercent", [](txnItemLine& l) { l.SetMarkupIsPercent(true); }, foObjectTypeEstimate,
       foObjectTypeInvoice, &errors::MarkupEstimatesOnly},
      {"Invoiced", [](txnItemLine& l) { l.SetInvoiced(Money("1")); }, foObjectTypeSalesOrder, foObjectTypeInvoice,
       &errors::PropertyNotValidForType},
      {"IsManuallyClosed", [](txnItemLine& l) { l.SetIsManuallyClosed(Money("1")); }, foObjectTypeSalesOrder,
       foObjectTypeEstimate, &errors::PropertyNotValidForType},
      {"BillableStatus", [](txnItemLine& l) { l.SetBillableStatus(fwEnumBillableStatus{1}); },
       foObjectTypeCreditCardCharge, foObjectTypeCheck, &errors::PropertyNotValidForType},
      {"Customer", [](txnItemLine& l) { l.SetCustomer("Dana Whitfield"); }, foObjectTypeBill, foObjectTypeInvoice,
       &errors::PropertyNotValidForType},
  };
  for (const auto& c : cases) {
    // Both lines are bare, with an owner but no item, so the owner alone decides the outcome.
    const auto allowed = New<txnItemLine>();
    allowed->SetOwnerType(c.allowed);
    EXPECT_NO_THROW(c.set(*allowed)) << c.name;
    const auto refused = New<txnItemLine>();
    refused->SetOwnerType(c.refused);
    EXPECT_THAT([&] { c.set(*refused); }, RaisesLibraryError(*c.error, "Pellamor:txnItemLine")) << c.name;
  }
  // With no owner set there is nothing to test the value against, and a different error is raised.
  // Its source has a space after the colon, unlike the others, and must match exactly.
  EXPECT_THAT([] { New<txnItemLine>()->SetServiceDate(automation::Date::FromSerial(1)); },
              RaisesLibraryError(errors::UnknownOwnerTransactionType, "Pellamor: txnItemLine"));
}

// What an item brings, by its type and the owner's kind.
TEST_F(ItemLineTest, AnItemBringsItsDescriptionCostAndQuantityByTypeAndOwner) {
  // Widget appears twice to show that the owner picks the side of the item: an invoice brings the
  // sales description and 9.99, a bill the purchase description and 5. Where costIsPercent is true
  // the cost is a rate, so 8 for City Tax means 8%. An empty code is expected on subtotal, tax and
  // payment lines.
  const struct {
    foEnumListObjectType owner;
    const char* item;
    const char* description;
    const char* cost;
    bool costIsPercent;
    const char* quantity;
    const char* salesTaxCode;
  } cases[] = {
      {foObjectTypeInvoice, "Labor", "Hourly labor", "45", false, "1", "Tax"},
      {foObjectTypeInvoice, "Setup", "Setup share", "10", true, "1", "Tax"},
      {foObjectTypeInvoice, "Widget", "A widget", "9.99", false, "1", "Tax"},
      // Every line derives its code, a purchase line too.
      {foObjectTypeBill, "Widget", "Widget stock", "5", false, "1", "Tax"},
      {foObjectTypeInvoice, "Sub", "Subtotal", "0", false, "1", ""},
      {foObjectTypeInvoice, "Ten", "Ten off", "10", true, "1", "Tax"},
      {foObjectTypeInvoice, "City Tax", "City", "8", true, "1", ""},
      {foObjectTypeInvoice, "Both", "State and city", "10", true, "1", ""},
      {foObjectTypeSalesReceipt, "Paid", "", "0", false, "1", ""},
  };
  for (const auto& c : cases) {
    const Ref<txnItemLine> line = LineOf(c.owner, c.item);
    // Stops the test here if no line came back, since the checks below would dereference null.
    ASSERT_TRUE(line) << c.item;
    EXPECT_EQ(line->Item(), c.item);
    EXPECT_EQ(line->Description(), c.description) << c.item;
    EXPECT_EQ(line->Cost(), Money(c.cost)) << c.item;
    EXPECT_EQ(line->CostIsPercent(), c.costIsPercent) << c.item;
    EXPECT_EQ(line->Quantity(), Money(c.quantity)) << c.item;
    EXPECT_EQ(line->SalesTaxCode(), c.salesTaxCode) << c.item;
  }
}

TEST_F(ItemLineTest, AnItemTheOwnerCannotTakeIsRefused) {
  // Setup on a bill has an error of its own, PayablesPercentItem: a service is a type that a bill
  // can take, and its percentage price is what rules it out. The discount, tax and payment items
  // are refused for their type.
  const struct {
    foEnumListObjectType owner;
    const char* item;
    const LibraryError* error;
  } cases[] = {
      {foObjectTypeBill, "Ten", &errors::UnsupportedItemType},
      {foObjectTypeCheck, "City Tax", &errors::UnsupportedItemType},
      {foObjectTypeItemReceipt, "Both", &errors::UnsupportedItemType},
      {foObjectTypeBill, "Paid", &errors::UnsupportedItemType},
      {foObjectTypeEstimate, "Paid", &errors::UnsupportedItemType},
      {foObjectTypeBill, "Setup", &errors::PayablesPercentItem},
      {foObjectTypeInvoice, "No such item", &errors::InvalidItem},
  };
  for (const auto& c : cases) {
    // The no-match answer has to be arranged before Add, because the item is looked up while the
    // line is being added. The other rows name items the company has.
    if (std::string(c.item) == "No such item") AnswerNoMatch();
    const Ref<txnItemLines> lines = LinesOf(c.owner);
    EXPECT_THAT([&] { lines->Add({.Item = std::string(c.item)}); },
                RaisesLibraryError(*c.error, "Pellamor:txnItemLine"))
        << c.item;
    // A refused item must not leave a half-built line in the collection, where it would count and
    // be sent with the rest.
    EXPECT_EQ(lines->Count(), 0) << c.item;
  }
}

TEST_F(ItemLineTest, APaymentItemIsTakenOnlyBySalesThatReceiveMoney) {
  // Estimates stand apart from the other sales owners here: a sales order takes a payment item and
  // an estimate does not. Bills and card charges refuse it as purchases.
  const struct {
    foEnumListObjectType owner;
    bool takes;
  } cases[] = {
      {foObjectTypeInvoice, true},     {foObjectTypeSalesReceipt, true}, {foObjectTypeCreditMemo, true},
      {foObjectTypeSalesOrder, true},  {foObjectTypeEstimate, false},    {foObjectTypeBill, false},
      {foObjectTypeCreditCardCharge, false},
  };
  for (const auto& c : cases) {
    const Ref<txnItemLines> lines = LinesOf(c.owner);
    if (c.takes) {
      // The count confirms that the line was really added, since an Add without an error would not
      // prove it alone.
      lines->Add({.Item = "Paid"});
      EXPECT_EQ(lines->Count(), 1) << c.owner;
    } else {
      EXPECT_THAT([&] { lines->Add({.Item = "Paid"}); },
                  RaisesLibraryError(errors::UnsupportedItemType, "Pellamor:txnItemLine"))
          << c.owner;
    }
  }
}

TEST_F(ItemLineTest, ATransactionThatRefusesASalesTaxItemStopsTheLine) {
  // Set before the line is added, because the transaction is asked during Add. Its refusal comes
  // back to the caller as TaxItemInHeader.
  handler.refuseTaxItems = true;
  const Ref<txnItemLines> lines = LinesOf(foObjectTypeInvoice);
  EXPECT_THAT([&] { lines->Add({.Item = std::string("City Tax")}); },
              RaisesLibraryError(errors::TaxItemInHeader, "Pellamor:txnItemLine"));
  EXPECT_EQ(handler.CountOf(foEventItemTaxCodeQuery), 1u);
  // The error leaves from the middle of setting the item. If the sink stayed disabled after it,
  // later changes to the transaction would raise no events.
  EXPECT_FALSE(sink->Disabled());
  // A tax group is taken without asking: it has no code of its own to ask with.
  EXPECT_TRUE(lines->Add({.Item = std::string("Both")}));
  // Still one query, the one City Tax caused, which proves that the group went in without a
  // question.
  EXPECT_EQ(handler.CountOf(foEventItemTaxCodeQuery), 1u);
}

TEST_F(ItemLineTest, AnItemRaisesOneAmountChangeAndNothingOfItsInnerSetters) {
  const Ref<txnItemLine> line = LineOf(foObjectTypeInvoice, "Labor");
  // Drops the events raised while the line was being built, so that the counts below belong to
  // SetItem alone.
  handler.events.clear();
  line->SetItem("Widget");
  EXPECT_EQ(handler.CountOf(foEventAmountChange), 1u);
  // Setting an item also sets its description, cost and code. The total of one shows that none of
  // these inner steps reaches the handler, which would otherwise recompute its totals on half-set
  // lines.
  EXPECT_EQ(handler.events.size(), 1u);
}

// The amount reads as set; the cost for one unit derived from it may carry
// more places.
TEST_F(ItemLineTest, AnAmountSetsTheCostForOneUnit) {
  // For 100 over 3 the cost becomes 33.3333, and 3 × 33.3333 is 99.9999. The amount must still
  // read 100, so it is kept as given and not multiplied back. A quantity of 0 cannot divide the
  // amount, so it becomes 1 and the cost takes the whole 50.
  const struct {
    const char* quantity;
    const char* amount;
    const char* cost;
    const char* finalAmount;
    const char* finalQuantity;
  } cases[] = {
      {"3", "100", "33.3333", "100", "3"},
      {"3", "10", "3.3333", "10", "3"},
      {"3", "-0.01", "-0.0033", "-0.01", "3"},
      {"1", "50", "50", "50", "1"},
      {"0", "50", "50", "50", "1"},
  };
  for (const auto& c : cases) {
    // A line without an item, so that no item rule brings a cost or quantity of its own into the
    // arithmetic.
    const auto line = New<txnItemLine>();
    line->SetOwnerType(foObjectTypeInvoice);
    line->SetQuantity(Money(c.quantity));
    // Comes after the quantity, because the cost is derived from the quantity the line holds at
    // this moment.
    line->SetAmount(Money(c.amount));
    EXPECT_EQ(line->Cost(), Money(c.cost)) << c.quantity;
    EXPECT_EQ(line->Amount(), Money(c.finalAmount)) << c.quantity;
    EXPECT_EQ(line->Quantity(), Money(c.finalQuantity)) << c.quantity;
  }
}

TEST_F(ItemLineTest, AnEstimateLineAddsItsMarkup) {
  // Both kinds start from 2 × 10 = 20. As a percentage, 10 adds a tenth and gives 22. As a flat
  // sum it is added once for the line, giving 30; added per unit it would give 40.
  for (const bool percent : {true, false}) {
    const auto line = New<txnItemLine>();
    line->SetOwnerType(foObjectTypeEstimate);
    line->SetMarkupIsPercent(percent);
    line->SetCost(Money("10"));
    line->SetQuantity(Money("2"));
    line->SetMarkup(Money("10"));
    EXPECT_EQ(line->Amount(), Money(percent ? "22" : "30"));
  }
}

// The product keeps an invoice's amounts to the cent: a line's amount finer
// than a cent is refused where it is set, and the line keeps its amount and
// rate, so that the line and its invoice's subtotal never differ by it.
TEST_F(ItemLineTest, AnAmountFinerThanACentIsRefusedWhereItIsSet) {
  const Ref<txnItemLine> line = LineOf(foObjectTypeInvoice, "Labor");
  // Gives the line a known amount and, at a quantity of one, the same cost. Each refused value
  // below must leave both at 1.01.
  line->SetAmount(Money("1.01"));
  // The values cover an excess in the fourth place, a negative half cent and a third decimal. They
  // are refused and not rounded, so the caller is not left with an amount it did not ask for. The
  // limit is on the amount: a derived cost may still carry four places.
  for (const char* finer : {"1.0001", "-0.005", "3.333"}) {
    // This is the platform's invalid procedure call error and not one of the library's own, hence
    // the other matcher.
    EXPECT_THAT([&] { line->SetAmount(Money(finer)); },
                test_support::RaisesError(automation::errors::InvalidProcedureCall, "Pellamor:txnItemLine"))
        << finer;
    EXPECT_EQ(line->Amount(), Money("1.01")) << finer;
    EXPECT_EQ(line->Cost(), Money("1.01")) << finer;
  }
}

TEST_F(ItemLineTest, ASubtotalLineRefusesAnAmount) {
  // A subtotal's amount follows from the lines above it, so even a plain amount in whole cents is
  // refused once the line has this item.
  const Ref<txnItemLine> line = LineOf(foObjectTypeInvoice, "Sub");
  EXPECT_THAT([&] { line->SetAmount(Money("5")); },
              RaisesLibraryError(errors::AmountCannotBeModified, "Pellamor:txnItemLine"));
}

TEST_F(ItemLineTest, AGroupItemExpandsIntoMemberLinesThatFollowItsQuantity) {
  const Ref<txnItemLine> line = LineOf(foObjectTypeInvoice, "Kit");
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->IsGroup());
  EXPECT_FALSE(line->IsGroupMemberLine());
  EXPECT_EQ(line->Description(), "Starter kit");
  const Ref<txnItemLines> members = line->GroupLines();
  // Asserted before LineAt is used, because the checks below index both members.
  ASSERT_EQ(members->Count(), 2);
  // For one kit the members hold 2 of Labor and 3 of Widget, the counts that the group's quantity
  // multiplies later.
  EXPECT_EQ(members->LineAt(0).Quantity(), Money("2"));
  EXPECT_EQ(members->LineAt(1).Quantity(), Money("3"));
  // Membership belongs to the inner lines: the line that carries the group answers true to IsGroup
  // and false to IsGroupMemberLine.
  EXPECT_TRUE(members->LineAt(0).IsGroupMemberLine());
  // A changed group quantity has to reach the members: 4 kits make 2 × 4 = 8 and 3 × 4 = 12. The
  // group's amount is then the sum of its members' amounts, 360 + 119.88.
  line->SetQuantity(Money("4"));
  EXPECT_EQ(members->LineAt(0).Quantity(), Money("8"));
  EXPECT_EQ(members->LineAt(1).Quantity(), Money("12"));
  // 8 × 45 + 12 × 9.99
  EXPECT_EQ(line->Amount(), Money("479.88"));
}

TEST_F(ItemLineTest, ASalesLineAskingForMoreThanIsFreeReportsTheShortage) {
  // Listens on the line itself, apart from the transaction's handler, so the test can see both
  // routes a shortage takes.
  struct Shortages final : txnItemLineEvents {
    // The spelling is the interface's own. Correcting it here alone would no longer override
    // anything and would not compile.
    void InsuficientQuantity(Ref<ItemInventory>& item) override { names.push_back(item->FullName()); }
    std::vector<std::string> names;
  } shortages;
  const Ref<txnItemLine> line = LineOf(foObjectTypeInvoice, "Widget");
  line->Events().Connect(shortages);
  // 5 on hand, 2 promised to sales orders.
  line->SetQuantity(Money("3"));
  EXPECT_TRUE(shortages.names.empty());
  // Disabled on purpose: the shortage must reach the handler even while ordinary events are held
  // back, and the sink must be found disabled again afterwards, as its caller left it.
  sink->SetDisabled(true);
  line->SetQuantity(Money("4"));
  EXPECT_EQ(shortages.names, std::vector<std::string>{"Widget"});
  EXPECT_EQ(handler.CountOf(foEventNoQuantity), 1u);
  EXPECT_TRUE(sink->Disabled());
  // At 2.0 the stock check is not made, so 9 adds no second name although it is far more than is
  // free.
  SetVersion("2.0", "2");
  line->SetQuantity(Money("9"));
  EXPECT_EQ(shortages.names.size(), 1u);
}

// A taxable item takes the header's code when there is one; a non-taxable
// item keeps its own unless the header's is non-taxable too. The line is
// taxable as the code it ends with is.
TEST_F(ItemLineTest, TheLinesCodeFollowsTheHeadersAsItsItemsTaxabilitySays) {
  // Freight is the non-taxable item: under a header of Tax it keeps Non, while Labor under a
  // header of Non gives up Tax. City Tax and Sub carry no code whatever the header says, and so
  // are not taxable.
  const struct {
    const char* item;
    const char* header;
    const char* code;
  } cases[] = {
      {"Labor", "", "Tax"},     {"Labor", "Tax", "Tax"},   {"Labor", "Non", "Non"},
      {"Freight", "", "Non"},   {"Freight", "Tax", "Non"}, {"Freight", "Non", "Non"},
      {"City Tax", "Tax", ""},  {"Sub", "Tax", ""},
  };
  for (const auto& c : cases) {
    const Ref<txnItemLines> lines = LinesOf(foObjectTypeInvoice);
    const auto header = New<pmListObjectRef>();
    header->SetList(foListSalesTaxCodes);
    header->SetFullName(c.header);
    // Handed over before the line is added, so the item's rules find the header's code while they
    // choose the line's own.
    lines->SetHeaderTaxCode(header);
    const Ref<txnItemLine> line = lines->Add({.Item = std::string(c.item)});
    EXPECT_EQ(line->SalesTaxCode(), c.code) << c.item << " under " << c.header;
    EXPECT_EQ(line->IsTaxable(), std::string(c.code) == "Tax") << c.item << " under " << c.header;
  }
}

// A line read from an answer is taxable as the code it was read with says,
// and follows a header's code handed to it afterwards.
TEST_F(ItemLineTest, ALineReadIsTaxableAsItsCodeSays) {
  // Both lines name the same item and differ in their code, so the taxability must come from the
  // code that was read and not from the item.
  const Ref<txnItemLines> lines = ReadInto(
      LinesOf(foObjectTypeInvoice),
      "<InvoiceRet><InvoiceLineRet><TxnLineID>1</TxnLineID><ItemRef><FullName>Labor</FullName></ItemRef>"
      "<Amount>90.00</Amount><SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef></InvoiceLineRet>"
      "<InvoiceLineRet><TxnLineID>2</TxnLineID><ItemRef><FullName>Labor</FullName></ItemRef>"
      "<Amount>45.00</Amount><SalesTaxCodeRef><FullName>Non</FullName></SalesTaxCodeRef></InvoiceLineRet>"
      "</InvoiceRet>");
  ASSERT_EQ(lines->Count(), 2);
  // Item counts from 1, unlike LineAt, which counts from 0.
  EXPECT_TRUE(lines->Item(Variant(1))->IsTaxable());
  EXPECT_FALSE(lines->Item(Variant(2))->IsTaxable());
  // Its result is not used; the call comes first so that the taxable total is read after a
  // totalling. Of 90 + 45, the first line alone is coded Tax, which leaves 90.
  lines->Total();
  EXPECT_EQ(lines->TaxableTotal(), Money("90"));
  const auto header = New<pmListObjectRef>();
  header->SetList(foListSalesTaxCodes);
  header->SetFullName("Non");
  // The collection passes the code on to lines it already holds. Labor is a taxable item, so the
  // first line takes Non and stops being taxable.
  lines->SetHeaderTaxCode(header);
  EXPECT_FALSE(lines->Item(Variant(1))->IsTaxable());
}

TEST_F(ItemLineTest, AnEmptySalesTaxCodeClearsTheCodeAndTheTaxability) {
  const Ref<txnItemLine> line = LineOf(foObjectTypeInvoice, "Labor");
  // Checked first, so that the false below is known to come from clearing the code and not from a
  // line that was untaxed all along.
  EXPECT_TRUE(line->IsTaxable());
  // An empty code is a valid value that means no code, so it is neither refused nor replaced by
  // the header's or the item's code.
  line->SetSalesTaxCode("");
  EXPECT_EQ(line->SalesTaxCode(), "");
  EXPECT_FALSE(line->IsTaxable());
}

TEST_F(ItemLineTest, APurchaseLineNamesOnlyACustomerTheCompanyHas) {
  const auto line = New<txnItemLine>();
  line->SetOwnerType(foObjectTypeBill);
  line->SetCustomer("Dana Whitfield");
  EXPECT_EQ(line->Customer(), "Dana Whitfield");
  // Here an empty text is looked up like a name and refused, in contrast to the sales tax code,
  // which it clears. The customer set before must survive the refusal.
  EXPECT_THAT([&] { line->SetCustomer(""); },
              RaisesLibraryError(errors::CustomerCodeDoesNotExist, "Pellamor:txnItemLine"));
  EXPECT_EQ(line->Customer(), "Dana Whitfield");
}

TEST_F(ItemLineTest, ALineWithAnAmountNeedsAnItem) {
  const auto line = New<txnItemLine>();
  line->SetOwnerType(foObjectTypeInvoice);
  // A line with neither item nor amount passes, so an untouched line does not block its
  // transaction.
  EXPECT_TRUE(line->Validate());
  line->SetAmount(Money("5"));
  // Validate reports by returning false and recording the problem in Errors instead of raising it.
  // The missing item is therefore found here and not when the amount is set, which leaves the
  // caller free to set the amount first.
  EXPECT_FALSE(line->Validate());
  ASSERT_EQ(line->Errors()->Count(), 1);
  EXPECT_EQ(line->Errors()->Item(automation::Variant(1))->Number(), errors::LineAmountNeedsItem.number);
}

}  // namespace
}  // namespace pellamor
