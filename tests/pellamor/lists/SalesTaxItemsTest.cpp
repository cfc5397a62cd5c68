// The sales-tax item and group and the member lines: their tables and
// interfaces, the tax arithmetic as a table of cases, the rate written with
// its four decimals, the version gate of the item's setters, the group's
// members read and written, and the lines in both of their forms.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/base/RowNode.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/SalesTaxItems.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/ComError.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/lists/ItemTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::MemberKind;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Body;
using test_support::BodyOf;
using test_support::ErrorNumberOf;
using test_support::FromRet;

using namespace test_support::slot_kinds;

// The rate has three decimals and the vendor both a list ID and a name, so the tests can see what
// writing changes: the modify body gives the rate four decimals and names the vendor by FullName
// alone.
const std::string kSalesTaxRet =
    "<ItemSalesTaxRet><ListID>70-1</ListID><TimeCreated>2024-03-05</TimeCreated><TimeModified>2024-03-06"
    "</TimeModified><EditSequence>5</EditSequence><Name>City Tax</Name><IsActive>true</IsActive><ItemDesc>City"
    "</ItemDesc><TaxRate>8.375</TaxRate><TaxVendorRef><ListID>30-1</ListID><FullName>Treasurer</FullName>"
    "</TaxVendorRef><UserData>mine</UserData></ItemSalesTaxRet>";

// The first member carries a list ID, the second just a name, and neither has a quantity. The
// reading test below checks what becomes of these on the lines.
const std::string kSalesTaxGroupRet =
    "<ItemSalesTaxGroupRet><ListID>71-1</ListID><TimeCreated>2024-03-05</TimeCreated><TimeModified>2024-03-06"
    "</TimeModified><EditSequence>2</EditSequence><Name>Both</Name><IsActive>false</IsActive><ItemDesc>State and "
    "city</ItemDesc><ItemSalesTaxRef><ListID>70-2</ListID><FullName>State Tax</FullName></ItemSalesTaxRef>"
    "<ItemSalesTaxRef><FullName>City Tax</FullName></ItemSalesTaxRef><UserData>mine</UserData>"
    "</ItemSalesTaxGroupRet>";

using SalesTaxItems = test_support::ItemTest;

// ---- Tables and interfaces ----

TEST_F(SalesTaxItems, ReadBackWhatTheyWrite) {
  test_support::ExpectTablesConsistent<ItemSalesTax>(kSalesTaxRet);
  test_support::ExpectTablesConsistent<ItemSalesTaxGroup>(kSalesTaxGroupRet);
}

TEST(SalesTaxItemInterfaces, StandInTheirSlotOrder) {
  // Both records open with these eleven slots, so they are listed once and joined with each
  // record's own.
  const std::vector<test_support::Slot> opening = {
      {"CustomFields", G}, {"ApplicationFields", G}, {"SaveDataExtensions", M}, {"ObjectState", G},
      {"ItemType", G},     {"ListID", G},            {"Name", G},               {"CollectionKey", G},
      {"Errors", G},       {"UserData", L},          {"UserData", G}};
  test_support::ExpectSlots(
      *New<ItemSalesTax>()->Members(),
      test_support::Joined({opening,
                            {{"IsActive", G}, {"TimeCreated", G}, {"TimeModified", G}, {"EditSequence", G},
                             {"FullName", G}, {"Description", G}, {"Description", L}, {"TaxRate", L},
                             {"TaxRate", G}, {"Vendor", G}, {"Vendor", L}, {"Validate", M}}}));
  // TaxRate has a Get slot and no Let, so a group's rate cannot be assigned as an item's can.
  // GroupLines takes an object, hence Set where the description has Let.
  test_support::ExpectSlots(
      *New<ItemSalesTaxGroup>()->Members(),
      test_support::Joined({opening,
                            {{"FullName", G}, {"IsActive", G}, {"TimeCreated", G}, {"TimeModified", G},
                             {"EditSequence", G}, {"TaxRate", G}, {"GroupLines", G},
                             {"GroupLines", MemberKind::Set}, {"Description", L}, {"Description", G},
                             {"CalculateTax", M}, {"Validate", M}}}));
  test_support::ExpectSlots(*New<itemGroupLine>()->Members(),
                            {{"ObjectState", G}, {"Errors", G}, {"UserData", L}, {"UserData", G}, {"Quantity", L},
                             {"Quantity", G}, {"ItemRef", G}, {"Item", G}, {"Item", L}});
  test_support::ExpectSlots(*New<itemGroupLines>()->Members(),
                            {{"Add", M}, {"ItemExists", G}, {"Item", M}, {"Count", G}, {"NewEnum", G},
                             {"Validate", M}, {"Remove", M}});
}

// ---- Tax arithmetic ----

// One item's tax keeps four decimals, a half going to the even neighbour; a
// group's, member by member, rounds each share, and at the summed rate rounds
// once. Exact decimal halves stay halves: 1 at 0.025 is 0.00025, which goes
// down to 0.0002, where a double just above the half would go up.
TEST(TaxArithmetic, KeepsFourDecimalsAndRoundsHalvesToEven) {
  struct Case {
    // Amounts and rates are kept as text and parsed into Currency, so they do not pass through a
    // double literal before the arithmetic starts.
    const char* amount;
    const char* rate;
    // TaxAtRate's result, rounded twice: the product to four decimals, then its hundredth to four
    // again. 19.99 at 8.375 gives 167.41625, kept as 167.4162; a hundredth of that is 1.674162,
    // which ends as 1.6742.
    const char* atRate;
    // TaxAtSummedRate's result, rounded once at the end. The two part when the first rounding
    // creates a half: 41148.31 times 5.9231 is 243725.554961. Rounded first it is 243725.5550,
    // whose hundredth is a half and goes to 2437.2556. Rounded once, 2437.25554961 gives
    // 2437.2555.
    const char* atSummedRate;
  };
  // 1 at 0.025 and 0.3 at 0.05 reach 0.0002 from opposite sides: 0.00025 goes down and 0.00015
  // goes up. Sending halves one fixed way, up or down, would fail one of the two rows.
  const Case cases[] = {
      {"100", "8.25", "8.25", "8.25"},
      {"19.99", "8.375", "1.6742", "1.6742"},
      {"33.33", "8.375", "2.7914", "2.7914"},
      {"0", "8.375", "0", "0"},
      {"-100", "8.25", "-8.25", "-8.25"},
      // 0.01505 and 0.04505 before the division: the product's halves go to
      // the even neighbour, 0.015 and 0.045, whose hundredths are halves again.
      {"0.0301", "0.5", "0.0002", "0.0002"},
      {"0.0901", "0.5", "0.0004", "0.0005"},
      {"1", "0.025", "0.0002", "0.0002"},
      {"-1", "0.025", "-0.0002", "-0.0002"},
      {"0.3", "0.05", "0.0002", "0.0002"},
      // Amounts and rates whose double quotient lands on the wrong side of the last decimal.
      {"91131.99", "5.299", "4829.0842", "4829.0842"},
      {"-61386", "13.9125", "-8540.3272", "-8540.3272"},
      {"-41148.31", "5.9231", "-2437.2556", "-2437.2555"},
      {"1715.75", "7.02", "120.4456", "120.4456"},
      {"22266.96", "9.4375", "2101.4444", "2101.4444"},
      {"2732.5", "3.646", "99.627", "99.627"},
  };
  for (const Case& c : cases) {
    const Currency amount = Currency::Parse(c.amount), rate = Currency::Parse(c.rate);
    EXPECT_EQ(TaxAtRate(amount, rate), Currency::Parse(c.atRate)) << c.amount << " at " << c.rate;
    EXPECT_EQ(TaxAtSummedRate(amount, rate), Currency::Parse(c.atSummedRate)) << c.amount << " at " << c.rate;
  }

  struct GroupCase {
    const char* amount;
    const char* memberByMember;
    const char* atSummedRate;
  };
  // On 1.04 the shares at 6.1 and 2.3 are 0.06344 and 0.02392, rounded to 0.0634 and 0.0239,
  // together 0.0873. At the summed rate of 8.4 the tax is 0.08736, which rounds to 0.0874. On 100
  // nothing is rounded away, so both ways agree.
  const GroupCase groups[] = {{"1.04", "0.0873", "0.0874"}, {"100", "8.4", "8.4"}, {"0", "0", "0"}};
  const Currency members[] = {Currency::Parse("6.1"), Currency::Parse("2.3")};
  for (const GroupCase& c : groups) {
    const Currency amount = Currency::Parse(c.amount);
    EXPECT_EQ(TaxAtRate(amount, members[0]) + TaxAtRate(amount, members[1]), Currency::Parse(c.memberByMember))
        << c.amount;
    EXPECT_EQ(TaxAtSummedRate(amount, members[0] + members[1]), Currency::Parse(c.atSummedRate)) << c.amount;
  }
}

// ---- The sales-tax item ----

TEST_F(SalesTaxItems, TheRateTravelsWithItsFourDecimals) {
  const Ref<ItemSalesTax> tax = FromRet<ItemSalesTax>(kSalesTaxRet);
  EXPECT_EQ(tax->TaxRate(), Currency::Parse("8.375"));
  // Asked through pmItemTax, the item gives the same 1.6742 as TaxAtRate in the table above.
  EXPECT_EQ(Ref<pmItemTax>(tax)->CalculateTax(Currency::Parse("19.99")), Currency::Parse("1.6742"));
  tax->SetProperty("Description", Variant("City sales tax"));
  // The rate is padded to seven digits before the point and four after it. IsActive comes out as
  // true, while the fresh record below writes 1. The vendor's list ID is left out.
  EXPECT_EQ(BodyOf(*tax, Body::Modify),
            "<ListID>70-1</ListID><EditSequence>5</EditSequence><Name>City Tax</Name><IsActive>true</IsActive>"
            "<ItemDesc>City sales tax</ItemDesc><TaxRate>0000008.3750</TaxRate><TaxVendorRef><FullName>Treasurer"
            "</FullName></TaxVendorRef>");
  // Written to the saved form and read again, the rate must still have its three decimals.
  EXPECT_EQ(test_support::ReadSavedForm<ItemSalesTax>(test_support::SavedFormOf(tax))->TaxRate(),
            Currency::Parse("8.375"));
  const auto fresh = New<ItemSalesTax>();
  fresh->SetName("Plain");
  // An empty description and a zero rate are still written, but without a vendor there is no
  // TaxVendorRef element.
  EXPECT_EQ(BodyOf(*fresh, Body::Add),
            "<Name>Plain</Name><IsActive>1</IsActive><ItemDesc></ItemDesc><TaxRate>0000000.0000</TaxRate>");
}

TEST_F(SalesTaxItems, TheItemsSettersChangeALoadedItemFromVersionThreeOn) {
  struct Case {
    const char* version;
    const char* number;
    bool loaded;
    // 0 stands for no error, which is what ErrorNumberOf gives when nothing is raised.
    int32_t refusal;
    foEnumObjectState after;
  };
  // Under 2.0 a loaded item refuses the change and stays clean, while a new one takes it and stays
  // new. Under 3.0 the loaded item takes it and turns dirty.
  const Case cases[] = {
      {"2.0", "2", true, errors::FieldCannotBeModified.number, foObjectStateClean},
      {"2.0", "2", false, 0, foObjectStateNew},
      {"3.0", "3", true, 0, foObjectStateDirty},
  };
  for (const char* property : {"Description", "Vendor"}) {
    for (const Case& c : cases) {
      SetVersion(c.version, c.number);
      // Each case starts from its own record, so a change made in one cannot alter the state the
      // next begins with.
      const Ref<ItemSalesTax> tax = c.loaded ? FromRet<ItemSalesTax>(kSalesTaxRet) : New<ItemSalesTax>();
      const std::string before = automation::FromVariant<std::string>(tax->Property(property));
      EXPECT_EQ(ErrorNumberOf([&] { tax->SetProperty(property, Variant("Other")); }), c.refusal)
          << property << " " << c.version;
      // One comparison covers both outcomes: the value must be unchanged exactly when the setter
      // refused. This needs a new value that differs from the one held before.
      EXPECT_EQ(automation::FromVariant<std::string>(tax->Property(property)) == before, c.refusal != 0) << property;
      EXPECT_EQ(tax->ObjectState(), c.after) << property << " " << c.version;
    }
  }
  SetVersion("2.0", "2");
  // Under 2.0 the modify body is refused even for an item that was not changed.
  EXPECT_EQ(ErrorNumberOf([&] { BodyOf(*FromRet<ItemSalesTax>(kSalesTaxRet), Body::Modify); }),
            errors::FeatureNotSupported.number);
}

TEST_F(SalesTaxItems, TheItemAnswersByItsOwnNameExactly) {
  const Ref<pmItemTax> tax = FromRet<ItemSalesTax>(kSalesTaxRet);
  EXPECT_FALSE(tax->IsGroup());
  EXPECT_TRUE(tax->ContainsTax("City Tax"));
  // Tax names are compared with case, unlike the key lookups of the sales tax codes and the terms.
  EXPECT_FALSE(tax->ContainsTax("city tax"));
  const Ref<pmItem> item = FromRet<ItemSalesTax>(kSalesTaxRet);
  // As a pmItem the tax item gives its rate as its sales cost; the percent flag tells a caller to
  // read 8.375 as a rate and not as money.
  EXPECT_EQ(item->SalesCost(), Currency::Parse("8.375"));
  EXPECT_TRUE(item->SalesCostIsPercent());
  EXPECT_EQ(item->SalesDescription(), "City");
  // Invoked by name, the Boolean comes back in a Variant, and Automation's True is -1 as a number.
  EXPECT_EQ(automation::Invoke(FromRet<ItemSalesTax>(kSalesTaxRet), "Validate", {}).ToLong(), -1);
}

// ---- The sales-tax group ----

TEST_F(SalesTaxItems, AGroupReadsItsMembersAnewAndWritesThemByName) {
  const Ref<ItemSalesTaxGroup> group = FromRet<ItemSalesTaxGroup>(kSalesTaxGroupRet);
  xmldom::Document again = xmldom::Document::New();
  ASSERT_TRUE(again.LoadXml(kSalesTaxGroupRet));
  // The same element is parsed into the group a second time. Its two members must replace the two
  // already held; if they were appended, the count would be 4.
  group->ParseRet(again.DocumentElement());
  ASSERT_EQ(group->GroupLines()->Count(), 2);
  EXPECT_EQ(group->GroupLines()->Item(Variant(1))->Item(), "State Tax");
  // The element has no quantity, so the line is given 1.
  EXPECT_EQ(group->GroupLines()->Item(Variant(1))->Quantity(), Currency::FromInteger(1));
  // The 70-2 of the element is not kept on the line, and the add body below names its members by
  // FullName alone.
  EXPECT_EQ(group->GroupLines()->Item(Variant(1))->ItemRef()->ListID(), "");
  EXPECT_EQ(BodyOf(*group, Body::Add),
            "<Name>Both</Name><IsActive>0</IsActive><ItemDesc>State and city</ItemDesc><ItemSalesTaxRef><FullName>"
            "State Tax</FullName></ItemSalesTaxRef><ItemSalesTaxRef><FullName>City Tax</FullName></ItemSalesTaxRef>");
  EXPECT_EQ(ErrorNumberOf([&] { BodyOf(*group, Body::Modify); }), errors::XMLModifyNotSupported.number);

  const Ref<pmItemTax> tax = group;
  EXPECT_TRUE(tax->IsGroup());
  // A group contains its own name as well as those of its members, again matched with case.
  for (const char* name : {"Both", "State Tax", "City Tax"}) EXPECT_TRUE(tax->ContainsTax(name)) << name;
  for (const char* name : {"both", "CITY TAX", "County Tax"}) EXPECT_FALSE(tax->ContainsTax(name)) << name;
  // Unlike the tax item under 3.0, a loaded group stays clean when its description is set. It has
  // no modify body that could carry such a change.
  group->SetProperty("Description", Variant("Changed"));
  EXPECT_EQ(group->ObjectState(), foObjectStateClean);
}

TEST_F(SalesTaxItems, AGroupWithoutMembersHasNoRateAndOneWithoutLinesRaises) {
  const auto empty = New<ItemSalesTaxGroup>();
  empty->SetName("None");
  // With no lines the rates sum to zero, and so does the tax on 100, whether asked of the group
  // itself or through pmItemTax.
  EXPECT_EQ(empty->TaxRate(), Currency());
  EXPECT_EQ(empty->CalculateTax(Currency::FromInteger(100)), Currency());
  EXPECT_EQ(Ref<pmItemTax>(empty)->CalculateTax(Currency::FromInteger(100)), Currency());
  EXPECT_EQ(BodyOf(*empty, Body::Add), "<Name>None</Name><IsActive>1</IsActive><ItemDesc></ItemDesc>");
  // A collection handed in is held itself; none held fails every walk.
  const auto shared = New<itemGroupLines>();
  empty->SetGroupLines(shared);
  EXPECT_EQ(empty->GroupLines().get(), shared.get());
  empty->SetGroupLines(nullptr);
  // With no collection held, ContainsTax raises an error and does not answer false.
  EXPECT_EQ(ErrorNumberOf([&] { Ref<pmItemTax>(empty)->ContainsTax("x"); }),
            automation::errors::ObjectVariableNotSet);
  // The getter still gives a collection after nullptr was set. It is called after the failing walk
  // so that it can have no part in that result.
  EXPECT_NE(empty->GroupLines(), nullptr);
}

// ---- The lines ----

TEST(ItemGroupLines, AreUnkeyedAndMoveUpWhenOneIsRemoved) {
  const auto lines = New<itemGroupLines>();
  const Ref<itemGroupLine> first = lines->Add(Currency::FromInteger(2), "Widget");
  lines->Add(Currency::FromInteger(1), "Gadget");
  lines->Add(Currency::FromInteger(3), "Gizmo");
  EXPECT_EQ(lines->Item(Variant(1)).get(), first.get());
  EXPECT_EQ(first->Quantity(), Currency::FromInteger(2));
  // The item name is no key, so it finds nothing; the lines are reached by position, counted from
  // 1.
  EXPECT_FALSE(lines->ItemExists(Variant("Widget")));
  EXPECT_NE(ErrorNumberOf([&] { lines->Item(Variant("Widget")); }), 0);
  // Positions close up after a removal: Gadget, second before, is now first. Removing by position
  // in a rising loop would therefore skip lines.
  lines->Remove(Variant(1));
  EXPECT_EQ(lines->Count(), 2);
  EXPECT_EQ(lines->Item(Variant(1))->Item(), "Gadget");
  // The line has left the collection but lives on through this reference. The error planted here
  // must be gone after Validate, so Validate does not add to what an earlier check left.
  first->Errors()->Add(errors::InvalidItem, "x");
  EXPECT_TRUE(lines->Validate(first));
  EXPECT_EQ(first->Errors()->Count(), 0);
}

TEST(ItemGroupLines, ReadEitherFormAndWriteTheFormOfTheirOwner) {
  struct Case {
    const char* ret;
  };
  // The same line as an item group and as an inventory assembly spell it. The reader gets just the
  // row and must recognise both sets of element names by itself.
  const Case reads[] = {
      {"<ItemGroupLine><ItemRef><ListID>5</ListID><FullName>Widget</FullName></ItemRef><Quantity>2</Quantity>"
       "</ItemGroupLine>"},
      {"<ItemInventoryAssemblyLine><ItemInventoryRef><ListID>5</ListID><FullName>Widget</FullName>"
       "</ItemInventoryRef><Quantity>2</Quantity></ItemInventoryAssemblyLine>"},
  };
  for (const Case& c : reads) {
    const ResponseRows rows = ResponseRows::Read(
        std::string("<FWXML><FWXMLMsgsRs><Rs>") + c.ret + "</Rs></FWXMLMsgsRs></FWXML>", RowKeyRule::ListID);
    // This must stop the test and not just record a failure, because front() below needs a row to
    // exist.
    ASSERT_EQ(rows.Rows().size(), 1u) << c.ret;
    const Ref<itemGroupLine> line = itemGroupLines::LineFromRow(RowNode::OfRow(rows, rows.Rows().front()));
    EXPECT_EQ(line->Item(), "Widget") << c.ret;
    // Here the list ID is kept, unlike for the members of a sales-tax group.
    EXPECT_EQ(line->ItemRef()->ListID(), "5") << c.ret;
    EXPECT_EQ(line->Quantity(), Currency::FromInteger(2)) << c.ret;
  }

  struct WriteCase {
    // WriteLine is told the owner's type and picks the element names by it.
    fwEnumItemType owner;
    const char* quantity;
    const char* item;
    const char* written;
  };
  // The quantity is padded like the tax rate, so 2 becomes 0000002.0000. A zero quantity and an
  // empty item are left out, so the last row writes a bare element.
  const WriteCase writes[] = {
      {fwItemGroup, "2", "Widget",
       "<ItemGroupLine><ItemRef><FullName>Widget</FullName></ItemRef><Quantity>0000002.0000</Quantity>"
       "</ItemGroupLine>"},
      {fwItemAssembly, "2", "Widget",
       "<ItemInventoryAssemblyLine><ItemInventoryRef><FullName>Widget</FullName></ItemInventoryRef><Quantity>"
       "0000002.0000</Quantity></ItemInventoryAssemblyLine>"},
      {fwItemSalesTaxGroup, "0", "", "<ItemGroupLine></ItemGroupLine>"},
  };
  for (const WriteCase& c : writes) {
    const auto lines = New<itemGroupLines>();
    const Ref<itemGroupLine> line = lines->Add(Currency::Parse(c.quantity), c.item);
    EXPECT_EQ(test_support::Written([&](xmlBldr& builder) { itemGroupLines::WriteLine(*line, builder, c.owner); }),
              c.written);
  }
}

}  // namespace
}  // namespace pellamor
