// The item lines of a transaction: their members in slot order, Add in its
// setters' order and in front of a line, the guard of a group's members,
// the gate of Remove and Clear, the state that lines roll up into, and Total,
// the one ordered pass over the lines.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pellamor/base/pmEventSink.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"
#include "pellamor/base/RecordValues.h"
#include "platform/xml/Dom.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::MemberKind;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Money;
using test_support::RaisesLibraryError;

class ItemLinesTest : public test_support::CompanyWithItemsTest {
protected:
  // A line of the item, and then its cost when one is given.
  Ref<txnItemLine> Line(txnItemLines& lines, const char* item, const char* cost = nullptr) {
    const Ref<txnItemLine> line = lines.Add({.Item = std::string(item)});
    if (cost) line->SetCost(Money(cost));
    return line;
  }
};

TEST(txnItemLinesInterface, StandsInItsSlotOrder) {
  constexpr MemberKind Get = MemberKind::Get, Method = MemberKind::Method;
  test_support::ExpectSlots(*New<txnItemLines>()->Members(),
                            {{"ObjectState", Get}, {"Errors", Get}, {"Total", Get}, {"TaxableTotal", Get},
                             {"Add", Method}, {"ItemExists", Get}, {"Item", Method}, {"Count", Get},
                             {"NewEnum", Get}, {"Clear", Method}, {"Remove", Method}});
}

// A C++ caller leaves out the arguments it does not need, as a late-bound
// one does: the line is the same either way.
TEST_F(ItemLinesTest, AddTakesTheArgumentsLeftOutAsNotGiven) {
  const Ref<txnItemLines> lines = LinesOf(foObjectTypeInvoice);
  const Ref<txnItemLine> leftOut = lines->Add({.Item = "Labor", .Quantity = Money("2")});
  const Ref<txnItemLine> whole = lines->Add({.Item = "Labor", .Quantity = Money("2")});
  const Variant lateBound = automation::Invoke(lines, "Add", {Variant("Labor"), Variant(Money("2"))});
  for (const Ref<txnItemLine>& line : {leftOut, whole, lateBound.ToObject().As<txnItemLine>()}) {
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Item(), "Labor");
    EXPECT_EQ(line->Quantity(), Money("2"));
    EXPECT_EQ(line->Amount(), whole->Amount());
  }
  EXPECT_EQ(lines->Count(), 3);
}

TEST_F(ItemLinesTest, AnEmptyCollectionTotalsNothingAndIsNew) {
  const auto lines = New<txnItemLines>();
  EXPECT_EQ(lines->Total(), Currency());
  EXPECT_EQ(lines->TaxableTotal(), Currency());
  EXPECT_EQ(lines->ObjectState(), foObjectStateNew);
}

// Taxable 100, non-taxable 50, a subtotal, a taxable 10 % discount and an 8 %
// tax: the discount comes off the subtotal and the tax off what is taxable
// after it.
TEST_F(ItemLinesTest, TotalRunsOnceOverTheLinesInTheirOrder) {
  const Ref<txnItemLines> lines = LinesOf(foObjectTypeInvoice);
  Line(*lines, "Labor", "100");
  Line(*lines, "Freight", "50");
  const Ref<txnItemLine> subtotal = Line(*lines, "Sub");
  const Ref<txnItemLine> discount = Line(*lines, "Ten");
  const Ref<txnItemLine> tax = Line(*lines, "City Tax");
  EXPECT_EQ(lines->Total(), Money("145.8"));
  EXPECT_EQ(lines->TaxableTotal(), Money("85"));
  EXPECT_EQ(subtotal->Amount(), Money("150"));
  EXPECT_EQ(discount->Amount(), Money("-15"));
  EXPECT_EQ(tax->Amount(), Money("10.8"));
}

TEST_F(ItemLinesTest, TotalScenarios) {
  const struct {
    const char* what;
    foEnumListObjectType owner;
    std::vector<std::pair<const char*, const char*>> lines;  // item and cost (or amount for a payment)
    const char* total;
    const char* taxable;
    const char* lastAmount;
  } cases[] = {
      {"a payment lowers the total and keeps its amount", foObjectTypeInvoice, {{"Labor", "100"}, {"Paid", "40"}},
       "60", "100", "40"},
      {"a percentage-priced service takes its share of the line before", foObjectTypeInvoice,
       {{"Labor", "200"}, {"Setup", nullptr}}, "220", "220", "20"},
      {"a tax line that is no percentage keeps its amount", foObjectTypeInvoice,
       {{"Labor", "100"}, {"State Tax", nullptr}}, "102", "100", "2"},
      {"a tax group charges each of its taxes on the base", foObjectTypeInvoice,
       {{"Labor", "100"}, {"Both", nullptr}}, "110", "100", "10"},
      {"an item receipt totals as a bill does", foObjectTypeItemReceipt, {{"Labor", "30"}, {"Widget", "5"}}, "35",
       "0", "5"},
  };
  for (const auto& c : cases) {
    const Ref<txnItemLines> lines = LinesOf(c.owner);
    Ref<txnItemLine> last;
    for (const auto& [item, cost] : c.lines) {
      last = lines->Add({.Item = std::string(item)});
      ASSERT_TRUE(last) << c.what;
      if (cost && std::string(item) == "Paid")
        last->SetAmount(Money(cost));
      else if (cost)
        last->SetCost(Money(cost));
    }
    // A tax line priced by hand rather than by its rate.
    if (std::string(c.lines.back().first) == "State Tax") {
      last->SetCostIsPercent(false);
      last->SetAmount(Money("2"));
    }
    EXPECT_EQ(lines->Total(), Money(c.total)) << c.what;
    EXPECT_EQ(lines->TaxableTotal(), Money(c.taxable)) << c.what;
    EXPECT_EQ(last->Amount(), Money(c.lastAmount)) << c.what;
  }
}

// Members of 2 × 45 and 3 × 9.99, both taxable: the group's amount is their
// sum, and a tax line after the group is computed on its last member alone.
TEST_F(ItemLinesTest, AGroupAddsItsMembersAndLeavesTheTaxBaseOfItsLast) {
  const Ref<txnItemLines> lines = LinesOf(foObjectTypeInvoice);
  const Ref<txnItemLine> group = Line(*lines, "Kit");
  const Ref<txnItemLine> tax = Line(*lines, "City Tax");
  EXPECT_EQ(lines->Total(), Money("122.3676"));
  EXPECT_EQ(group->Amount(), Money("119.97"));
  EXPECT_EQ(lines->TaxableTotal(), Money("119.97"));
  EXPECT_EQ(tax->Amount(), Money("2.3976"));
}

// A member priced by a percentage takes its share of the member before it:
// a setup of 10 % after two hours of labour (90.00) is 9.00, not 10.00.
TEST_F(ItemLinesTest, AMemberPricedByAPercentageTakesItsShareOfTheMemberBefore) {
  const Ref<txnItemLines> lines = ReadInto(
      LinesOf(foObjectTypeInvoice),
      "<InvoiceRet><InvoiceLineGroupRet><TxnLineID>9-1</TxnLineID><ItemGroupRef><FullName>Kit</FullName>"
      "</ItemGroupRef><InvoiceLineRet><TxnLineID>9-2</TxnLineID><ItemRef><FullName>Labor</FullName></ItemRef>"
      "<Quantity>2</Quantity><Rate>45</Rate><Amount>90.00</Amount></InvoiceLineRet><InvoiceLineRet><TxnLineID>9-3"
      "</TxnLineID><ItemRef><FullName>Setup</FullName></ItemRef><Quantity>1</Quantity><RatePercent>10"
      "</RatePercent><Amount>9.00</Amount></InvoiceLineRet></InvoiceLineGroupRet></InvoiceRet>");
  ASSERT_EQ(lines->Count(), 1);
  EXPECT_EQ(lines->Total(), Money("99"));
  EXPECT_EQ(lines->Item(Variant(1))->GroupLines()->Item(Variant(2))->Amount(), Money("9"));
}

TEST_F(ItemLinesTest, AddAppliesQuantityBeforeItemAndInsertsInFrontOfAPosition) {
  const Ref<txnItemLines> lines = LinesOf(foObjectTypeInvoice);
  Line(*lines, "Labor");
  const Ref<txnItemLine> group = lines->Add({.Item = std::string("Kit"),
                                             .Quantity = Money("5"),
                                             .Description = std::string("Our kit"),
                                             .BeforeIndex = int16_t{1}});
  ASSERT_TRUE(group);
  EXPECT_EQ(lines->Count(), 2);
  EXPECT_EQ(lines->Item(Variant(1)).get(), group.get());
  // The group's rules set its quantity back to 1; the description given comes last.
  EXPECT_EQ(group->Quantity(), Currency::FromInteger(1));
  EXPECT_EQ(group->Description(), "Our kit");
  EXPECT_THAT([&] { lines->Add({.Item = std::string("Labor"), .BeforeIndex = int16_t{5}}); },
              test_support::RaisesError(automation::errors::SubscriptOutOfRange));
  EXPECT_EQ(lines->Count(), 2);
}

TEST_F(ItemLinesTest, AddRaisesTheItemsAmountChangeAndItsOwn) {
  const Ref<txnItemLines> lines = LinesOf(foObjectTypeInvoice);
  handler.events.clear();
  Line(*lines, "Labor");
  EXPECT_EQ(handler.CountOf(foEventAmountChange), 2u);
  // A line given nothing holds no amount, so it needs no item.
  EXPECT_TRUE(lines->Add());
  EXPECT_EQ(lines->Count(), 2);
  EXPECT_EQ(handler.CountOf(foEventAmountChange), 3u);
}

TEST_F(ItemLinesTest, AGroupsMembersRefuseAddAndRemoveFromOutside) {
  const Ref<txnItemLine> group = LineOf(foObjectTypeInvoice, "Kit");
  const Ref<txnItemLines> members = group->GroupLines();
  EXPECT_THAT([&] { members->Add({.Item = std::string("Labor")}); },
              RaisesLibraryError(errors::GroupLineCannotChange, "Pellamor:txnItemLines"));
  EXPECT_THAT([&] { members->Remove(Variant(1)); }, RaisesLibraryError(errors::GroupLineCannotChange, "Pellamor:txnItemLines"));
  EXPECT_EQ(members->Count(), 2);
}

// An owner as a transaction is one: on every amount event it reads its
// lines' Total. What it saw, event by event: the event, its text, how many
// lines there were and their Total.
class TotallingOwner final : public pmEventSinkEvents {
public:
  struct Seen {
    foEnumEventTypes event;
    std::string param;
    int32_t lines;
    Currency total;
    bool operator==(const Seen&) const = default;
    friend void PrintTo(const Seen& seen, std::ostream* out) {
      *out << "{" << seen.event << ", \"" << seen.param << "\", " << seen.lines << " lines, " << seen.total.ToString()
           << "}";
    }
  };
  explicit TotallingOwner(const Ref<txnItemLines>& lines) : lines_(lines) {
    lines->SetEventSink(sink_);
    sink_->Events().Connect(*this);
  }
  void foEvent(foEnumEventTypes& EventId, std::string& EventParam) override {
    seen.push_back({EventId, EventParam, lines_->Count(),
                    EventId == foEventAmountChange ? lines_->Total() : Currency()});
  }

  std::vector<Seen> seen;

private:
  Ref<txnItemLines> lines_;
  Ref<pmEventSink> sink_ = New<pmEventSink>();
};

// A Labor line of 45 whose stored amount became 100 without a pass: a Total
// that runs a pass counts 100, one that keeps its last pass's totals 45.
// Add raises its three events as ever, the line joining the others at the
// last, and only that one runs a pass; so does the last removal of
// RemoveFrom, each removal raising its own event.
TEST_F(ItemLinesTest, AddAndRemoveFromRaiseTheirEventsAndTotalOnceAtTheLast) {
  const Ref<txnItemLines> lines = LinesOf(foObjectTypeInvoice);
  TotallingOwner owner(lines);
  Line(*lines, "Labor");
  using Seen = TotallingOwner::Seen;
  const Currency labor = Money("45");
  const Currency stored = Money("100");
  const Currency freight = Money("100");  // two at 50

  lines->LineAt(0).SetComputedAmount(stored);
  owner.seen.clear();
  ASSERT_TRUE(lines->Add({.Item = std::string("Freight"), .Quantity = Currency::FromInteger(2)}));
  EXPECT_EQ(owner.seen, (std::vector<Seen>{{foEventAmountChange, "", 1, labor},
                                           {foEventAmountChange, "", 1, labor},
                                           {foEventAmountChange, "", 2, stored + freight}}));

  for (int blank = 0; blank < 2; ++blank) ASSERT_TRUE(lines->Add());
  lines->LineAt(0).SetComputedAmount(labor);
  owner.seen.clear();
  lines->RemoveFrom(3);
  EXPECT_EQ(lines->Count(), 2);
  EXPECT_EQ(owner.seen, (std::vector<Seen>{{foEventAmountChange, "", 3, stored + freight},
                                           {foEventAmountChange, "", 2, labor + freight}}));
  // Nothing from that position on: nothing removed, nothing raised.
  owner.seen.clear();
  lines->RemoveFrom(3);
  EXPECT_EQ(lines->Count(), 2);
  EXPECT_TRUE(owner.seen.empty());
}

// Two lines as the product answers them, the first a group of two members.
Ref<txnItemLines> ReadLines(const Ref<txnItemLines>& lines) {
  xmldom::Document document = xmldom::Document::New();
  EXPECT_TRUE(document.LoadXml(
      "<InvoiceRet><InvoiceLineGroupRet><TxnLineID>9-1</TxnLineID><ItemGroupRef><FullName>Kit</FullName>"
      "</ItemGroupRef><Quantity>2</Quantity><InvoiceLineRet><TxnLineID>9-2</TxnLineID><ItemRef><FullName>Labor"
      "</FullName></ItemRef><Quantity>4</Quantity><Rate>45</Rate><Amount>180.00</Amount></InvoiceLineRet>"
      "<InvoiceLineRet><TxnLineID>9-3</TxnLineID><ItemRef><FullName>Widget</FullName></ItemRef><Quantity>6"
      "</Quantity><Rate>9.99</Rate><Amount>59.94</Amount></InvoiceLineRet></InvoiceLineGroupRet>"
      "<InvoiceLineRet><TxnLineID>9-4</TxnLineID><ItemRef><FullName>Freight</FullName></ItemRef>"
      "<Desc>By sea</Desc><RatePercent>5</RatePercent><Amount>12.00</Amount></InvoiceLineRet></InvoiceRet>"));
  const xmldom::Node ret = document.DocumentElement();
  lines->AddRead(RowRef::OfElement(ret.Child("InvoiceLineGroupRet")).Node());
  lines->AddRead(RowRef::OfElement(ret.Child("InvoiceLineRet")).Node());
  return lines;
}

TEST_F(ItemLinesTest, ReadLinesAreCleanAndAGroupReadsItsMembers) {
  const Ref<txnItemLines> lines = ReadLines(LinesOf(foObjectTypeInvoice));
  ASSERT_EQ(lines->Count(), 2);
  EXPECT_EQ(lines->ObjectState(), foObjectStateClean);
  txnItemLine& group = lines->LineAt(0);
  EXPECT_TRUE(group.IsGroup());
  EXPECT_EQ(group.TxnLineId(), "9-1");
  EXPECT_EQ(group.Quantity(), Money("2"));
  ASSERT_EQ(group.GroupLines()->Count(), 2);
  EXPECT_TRUE(group.GroupLines()->LineAt(1).IsGroupMemberLine());
  EXPECT_EQ(group.GroupLines()->LineAt(1).Amount(), Money("59.94"));
  const txnItemLine& plain = lines->LineAt(1);
  EXPECT_EQ(plain.Description(), "By sea");
  EXPECT_TRUE(plain.CostIsPercent());
  EXPECT_EQ(plain.Cost(), Money("5"));
  EXPECT_EQ(plain.Quantity(), Currency::FromInteger(1));
  EXPECT_EQ(lines->Total(), Money("180") + Money("59.94") + Money("12"));
}

// Each owner reads its own two elements, a group's members among the
// group's children by the owner's plain element; any other element is left.
TEST_F(ItemLinesTest, AnOwnerReadsTheLinesItsElementsNameAndLeavesOthers) {
  const std::string member = "<ItemRef><FullName>Labor</FullName></ItemRef><Amount>45.00</Amount>";
  struct Case {
    foEnumListObjectType owner;
    std::string element;
    int lines;    // read into the collection
    int members;  // of the line read
  } cases[] = {
      {foObjectTypeBill, "<ItemLineRet>" + member + "</ItemLineRet>", 1, 0},
      {foObjectTypeBill, "<InvoiceLineRet>" + member + "</InvoiceLineRet>", 0, 0},
      {foObjectTypeEstimate,
       "<EstimateLineGroupRet><ItemGroupRef><FullName>Kit</FullName></ItemGroupRef><EstimateLineRet>" + member +
           "</EstimateLineRet><InvoiceLineRet>" + member + "</InvoiceLineRet></EstimateLineGroupRet>",
       1, 1},
      {foObjectTypeSalesOrder,
       "<SalesOrderLineGroupRet><ItemGroupRef><FullName>Kit</FullName></ItemGroupRef><SalesOrderLineRet>" + member +
           "</SalesOrderLineRet><SalesOrderLineRet>" + member + "</SalesOrderLineRet></SalesOrderLineGroupRet>",
       1, 2},
      {foObjectTypePurchaseOrder, "<PurchaseOrderLineGroupRet>" + member + "</PurchaseOrderLineGroupRet>", 1, 0},
  };
  for (const Case& c : cases) {
    const Ref<txnItemLines> lines = ReadInto(LinesOf(c.owner), "<TxnRet>" + c.element + "</TxnRet>");
    ASSERT_EQ(lines->Count(), c.lines) << c.element;
    if (c.lines == 0) continue;
    const txnItemLine& line = lines->LineAt(0);
    EXPECT_TRUE(line.IsGroup() == (c.element.find("GroupRet") != std::string::npos)) << c.element;
    EXPECT_EQ(line.GroupLines()->Count(), c.members) << c.element;
    for (int32_t at = 0; at < c.members; ++at)
      EXPECT_EQ(line.GroupLines()->LineAt(static_cast<size_t>(at)).Amount(), Money("45")) << c.element;
  }
}

// A bill's line reads the same values in the product's order, TxnLineID
// first, and in any other; the references its element leaves out name
// nothing until a setter names one.
TEST_F(ItemLinesTest, ALineReadsItsElementsInAnyOrderAndNamesWhatTheyLeaveOutAsNothing) {
  const std::string id = "<TxnLineID>7-1</TxnLineID>", item = "<ItemRef><FullName>Labor</FullName></ItemRef>",
                    desc = "<Desc>Hours</Desc>", quantity = "<Quantity>3</Quantity>", cost = "<Cost>45.00</Cost>",
                    amount = "<Amount>135.00</Amount>", customer = "<CustomerRef><FullName>Dana</FullName></CustomerRef>";
  struct Case {
    std::string elements;
    std::string customer;  // the line's Customer as read
  } cases[] = {
      {id + item + desc + quantity + cost + amount + customer, "Dana"},
      {item + desc + quantity + cost + amount + customer + id, "Dana"},
      {amount + cost + quantity + desc + id + item, ""},
  };
  for (const Case& c : cases) {
    const Ref<txnItemLines> lines =
        ReadInto(LinesOf(foObjectTypeBill), "<BillRet><ItemLineRet>" + c.elements + "</ItemLineRet></BillRet>");
    ASSERT_EQ(lines->Count(), 1) << c.elements;
    txnItemLine& line = lines->LineAt(0);
    EXPECT_EQ(line.TxnLineId(), "7-1") << c.elements;
    EXPECT_EQ(line.Item(), "Labor") << c.elements;
    EXPECT_EQ(line.Description(), "Hours") << c.elements;
    EXPECT_EQ(line.Quantity(), Money("3")) << c.elements;
    EXPECT_EQ(line.Cost(), Money("45")) << c.elements;
    EXPECT_EQ(line.Amount(), Money("135")) << c.elements;
    EXPECT_EQ(line.Customer(), c.customer) << c.elements;
    EXPECT_EQ(line.Class(), "") << c.elements;
    EXPECT_EQ(line.ObjectState(), foObjectStateClean) << c.elements;
    line.SetClass("Field work");
    EXPECT_EQ(line.Class(), "Field work") << c.elements;
    EXPECT_EQ(line.ObjectState(), foObjectStateDirty) << c.elements;
  }
}

TEST_F(ItemLinesTest, AReadCollectionReportsDirtyOnceALineChanges) {
  const Ref<txnItemLines> lines = ReadLines(LinesOf(foObjectTypeInvoice));
  lines->LineAt(1).SetDescription("By air");
  EXPECT_EQ(lines->LineAt(1).ObjectState(), foObjectStateDirty);
  EXPECT_EQ(lines->ObjectState(), foObjectStateDirty);
}

// An invoice line as the product answers it: the item, quantity, rate
// (a percentage when it ends in %) and amount, and the tax code when given.
std::string AnsweredLine(const char* item, const char* quantity, std::string rate, const char* amount,
                         const char* code = nullptr) {
  const bool percent = rate.ends_with('%');
  if (percent) rate.pop_back();
  const std::string rateTag = percent ? "RatePercent" : "Rate";
  std::string line = std::string("<InvoiceLineRet><TxnLineID>L-") + item + "</TxnLineID><ItemRef><FullName>" + item +
                     "</FullName></ItemRef><Quantity>" + quantity + "</Quantity><" + rateTag + ">" + rate + "</" +
                     rateTag + "><Amount>" + amount + "</Amount>";
  if (code) line += std::string("<SalesTaxCodeRef><FullName>") + code + "</FullName></SalesTaxCodeRef>";
  return line + "</InvoiceLineRet>";
}

// Lines read from the product hold its amounts, each rounded to the cent,
// where the library's own reckoning of the lines that depend on others
// keeps four places: Total adds up what the product holds until a line
// changes, and only then reckons again, as before a commit.
TEST_F(ItemLinesTest, TotalAddsUpTheAmountsTheProductAnsweredUntilALineChanges) {
  const std::string labor = AnsweredLine("Labor", "1", "10.01", "10.01", "Tax");
  const struct {
    const char* what;
    std::string lines;
    const char* answered;  // the total of the product's amounts
    const char* reckoned;  // the library's, once a line changed
  } cases[] = {
      {"a group's member of 3 x 3.3333",
       "<InvoiceLineGroupRet><TxnLineID>G-1</TxnLineID><ItemGroupRef><FullName>Kit</FullName></ItemGroupRef>" +
           AnsweredLine("Labor", "3", "3.3333", "10.00") + "</InvoiceLineGroupRet>",
       "10.00", "9.9999"},
      {"a service priced at 10 % of the line before", labor + AnsweredLine("Setup", "1", "10%", "1.00"), "11.01",
       "11.011"},
      {"a discount of 10 %", AnsweredLine("Labor", "1", "100.05", "100.05") + AnsweredLine("Ten", "1", "10%", "-10.01"),
       "90.04", "90.045"},
      {"a tax of 8 % on the taxable line", labor + AnsweredLine("City Tax", "1", "8%", "0.80"), "10.81", "10.8108"},
      {"a tax group of 2 % and 8 %",
       labor + "<InvoiceLineRet><TxnLineID>L-2</TxnLineID><ItemRef><FullName>Both</FullName></ItemRef>"
               "<Amount>1.00</Amount></InvoiceLineRet>",
       "11.01", "11.011"},
  };
  for (const auto& c : cases) {
    const Ref<txnItemLines> lines = ReadInto(LinesOf(foObjectTypeInvoice), "<InvoiceRet>" + c.lines + "</InvoiceRet>");
    EXPECT_EQ(lines->Total(), Money(c.answered)) << c.what;
    EXPECT_EQ(lines->Total(), Money(c.answered)) << c.what << ", asked again";
    lines->LineAt(0).SetDescription("Changed");
    EXPECT_EQ(lines->Total(), Money(c.reckoned)) << c.what << ", once a line changed";
  }
}

TEST_F(ItemLinesTest, AReadCollectionGatesRemoveAndClearByVersion) {
  for (const char* version : {"2.0", "2.1"}) {
    SetVersion(version, version);
    const Ref<txnItemLines> lines = ReadLines(LinesOf(foObjectTypeInvoice));
    if (std::string(version) == "2.0") {
      EXPECT_THAT([&] { lines->Remove(Variant(2)); }, RaisesLibraryError(errors::FieldCannotBeModified, "txnItemLines"));
      EXPECT_THAT([&] { lines->Clear(); }, RaisesLibraryError(errors::FieldCannotBeModified, "txnItemLines"));
      EXPECT_EQ(lines->Count(), 2) << version;
      // Add carries no add-only mark.
      EXPECT_TRUE(lines->Add({.Item = std::string("Labor")}));
      EXPECT_EQ(lines->ObjectState(), foObjectStateDirty);
    } else {
      lines->Remove(Variant(2));
      EXPECT_EQ(lines->Count(), 1);
      EXPECT_EQ(lines->ObjectState(), foObjectStateDirty);
      lines->Clear();
      EXPECT_EQ(lines->Count(), 0);
    }
    // A read starts over whatever the version.
    lines->ClearForRead();
    EXPECT_EQ(lines->Count(), 0) << version;
  }
}

}  // namespace
}  // namespace pellamor
