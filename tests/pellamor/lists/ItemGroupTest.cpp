// The group item: its tables and interface, its add body and saved form
// whole with their lines, the lines a read replaces, its add-only setters
// and its refused modify.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/lists/ItemGroups.h"
#include "platform/automation/ComError.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/lists/ItemTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Body;
using test_support::BodyOf;
using test_support::ErrorNumberOf;
using test_support::FromRet;
using namespace test_support::slot_kinds;

// Three lines that differ on purpose: the first has a ListID and a quantity, the second a name and
// a quantity, the third a name alone.
const std::string kLines =
    "<ItemGroupLine><ItemRef><ListID>80-1</ListID><FullName>Hammer</FullName></ItemRef><Quantity>2</Quantity>"
    "</ItemGroupLine><ItemGroupLine><ItemRef><FullName>Nails</FullName></ItemRef><Quantity>1</Quantity>"
    "</ItemGroupLine><ItemGroupLine><ItemRef><FullName>Glue</FullName></ItemRef></ItemGroupLine>";

// Built from kLines when the program starts, so it must stay below it: objects in one source file
// are initialized in the order of their definitions.
const std::string kItemGroupRet =
    "<ItemGroupRet><ListID>60-1</ListID><TimeCreated>2024-03-05</TimeCreated><TimeModified>2024-03-06"
    "</TimeModified><EditSequence>3</EditSequence><Name>Tools</Name><IsActive>true</IsActive><ItemDesc>Kit"
    "</ItemDesc><IsPrintItemsInGroup>true</IsPrintItemsInGroup>" +
    kLines + "<UserData>mine</UserData></ItemGroupRet>";

using ItemGroups = test_support::ItemTest;

TEST_F(ItemGroups, ReadBackWhatTheyWriteAndStandInTheirSlotOrder) {
  test_support::ExpectTablesConsistent<ItemGroup>(kItemGroupRet);
  // GroupLines has a Get and no Let: callers change the lines through the collection and can't put
  // another in its place. IsActive likewise has only a Get here, although the C++ class has a
  // setter that the test of the saved form uses. No Parent or Children slot stands in the list.
  test_support::ExpectSlots(
      *New<ItemGroup>()->Members(),
      {{"CustomFields", G}, {"ApplicationFields", G}, {"SaveDataExtensions", M}, {"ObjectState", G},
       {"ItemType", G}, {"ListID", G}, {"Name", G}, {"CollectionKey", G}, {"Errors", G}, {"UserData", L},
       {"UserData", G}, {"FullName", G}, {"IsActive", G}, {"TimeCreated", G}, {"TimeModified", G},
       {"EditSequence", G}, {"PrintItemsInGroup", L}, {"PrintItemsInGroup", G}, {"GroupLines", G},
       {"Description", L}, {"Description", G}, {"Validate", M}});
}

TEST_F(ItemGroups, WriteTheirLinesInOrderByFullName) {
  const auto tools = New<ItemGroup>();
  tools->SetName("Tools");
  tools->SetProperty("Description", Variant("Kit"));
  // Without lines the body simply ends after the print flag; no empty line element is written.
  EXPECT_EQ(BodyOf(*tools, Body::Add),
            "<Name>Tools</Name><IsActive>1</IsActive><ItemDesc>Kit</ItemDesc><IsPrintItemsInGroup>0"
            "</IsPrintItemsInGroup>");
  // The quantity comes first and the item's full name second. Such a line has no ListID, so its
  // reference is written with the name alone.
  tools->GroupLines()->Add(Currency::FromInteger(2), "Hammer");
  tools->GroupLines()->Add(Currency::FromInteger(1), "Nails");
  EXPECT_EQ(BodyOf(*tools, Body::Add),
            "<Name>Tools</Name><IsActive>1</IsActive><ItemDesc>Kit</ItemDesc><IsPrintItemsInGroup>0"
            "</IsPrintItemsInGroup><ItemGroupLine><ItemRef><FullName>Hammer</FullName></ItemRef><Quantity>"
            "0000002.0000</Quantity></ItemGroupLine><ItemGroupLine><ItemRef><FullName>Nails</FullName></ItemRef>"
            "<Quantity>0000001.0000</Quantity></ItemGroupLine>");

  // The add above is one form; this takes a group with three lines through its saved form, which
  // has to bring back all of them.
  const Ref<ItemGroup> read = FromRet<ItemGroup>(kItemGroupRet);
  const Ref<ItemGroup> loaded = test_support::ReadSavedForm<ItemGroup>(test_support::SavedFormOf(read));
  EXPECT_TRUE(loaded->PrintItemsInGroup());
  ASSERT_EQ(loaded->GroupLines()->Count(), 3);
  // Items are counted from 1, so 3 is the last line. It came without a quantity, and that must
  // still read as a zero amount after the reload.
  EXPECT_EQ(loaded->GroupLines()->Item(Variant(3))->Item(), "Glue");
  EXPECT_EQ(loaded->GroupLines()->Item(Variant(3))->Quantity(), Currency());
}

TEST_F(ItemGroups, AReadReplacesTheLinesHeld) {
  const Ref<ItemGroup> group = FromRet<ItemGroup>(kItemGroupRet);
  // Leaves two lines, so the count after the second read tells the outcomes apart: 3 if the lines
  // are replaced, 5 if they are added to those held, 2 if they are left alone.
  group->GroupLines()->Remove(Variant(1));
  const Ref<itemGroupLines> lines = group->GroupLines();
  xmldom::Document again = xmldom::Document::New();
  ASSERT_TRUE(again.LoadXml(kItemGroupRet));
  group->ParseRet(again.DocumentElement());
  // The collection is refilled in place. A caller who took GroupLines before the read keeps a
  // reference that shows the new lines, which would break if the group made a new collection.
  EXPECT_EQ(group->GroupLines().get(), lines.get());
  ASSERT_EQ(lines->Count(), 3);
  // The line removed above is back in first place, with the ListID from the read.
  EXPECT_EQ(lines->Item(Variant(1))->Item(), "Hammer");
  EXPECT_EQ(lines->Item(Variant(1))->ItemRef()->ListID(), "80-1");
}

// The lines do not know the group that writes them: its kept saved form
// gives way to a changed, added or removed line.
TEST_F(ItemGroups, AKeptSavedFormGivesWayToChangedLines) {
  // A function and not one shared group, so that a change made in one case can't reach the next.
  const auto loaded = [] { return FromRet<ItemGroup>(kItemGroupRet); };
  // Lambdas without captures convert to plain function pointers, which is why each takes the group
  // as its argument. Four cases go through the lines; the last changes a field of the group
  // itself.
  const struct {
    const char* what;
    void (*change)(ItemGroup&);
  } cases[] = {
      {"a quantity", [](ItemGroup& g) { g.GroupLines()->Item(Variant(1))->SetQuantity(Currency::FromInteger(7)); }},
      {"a line's item", [](ItemGroup& g) { g.GroupLines()->Item(Variant(2))->SetItem("Screws"); }},
      {"a line added", [](ItemGroup& g) { g.GroupLines()->Add(Currency::FromInteger(3), "Tape"); }},
      {"a line removed", [](ItemGroup& g) { g.GroupLines()->Remove(Variant(1)); }},
      {"the active flag", [](ItemGroup& g) { g.SetIsActive(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::ExpectKeptBodyGivesWay<ItemGroup>(loaded, c.change, Body::Saved);
  }
}

TEST_F(ItemGroups, ALoadedGroupRefusesItsSettersAndItsModify) {
  struct Case {
    const char* property;
    Variant value;
  };
  // Both properties can be set on a new group, as the add test does with the description; once the
  // group has been read they are refused.
  const Case cases[] = {{"Description", Variant("Other")}, {"PrintItemsInGroup", Variant(false)}};
  for (const Case& c : cases) {
    const Ref<ItemGroup> group = FromRet<ItemGroup>(kItemGroupRet);
    EXPECT_EQ(ErrorNumberOf([&] { group->SetProperty(c.property, c.value); }), errors::FieldCannotBeModified.number)
        << c.property;
    // The refusal must come before the group is marked as changed.
    EXPECT_EQ(group->ObjectState(), foObjectStateClean) << c.property;
  }
  const Ref<ItemGroup> group = FromRet<ItemGroup>(kItemGroupRet);
  EXPECT_EQ(group->Description(), "Kit");
  EXPECT_TRUE(group->PrintItemsInGroup());
  // Caught by hand because the source and the text of the error matter here, not its number.
  // ADD_FAILURE fails the test if the body is written after all and nothing is thrown.
  try {
    BodyOf(*group, Body::Modify);
    ADD_FAILURE() << "a group wrote a modify";
  } catch (const automation::ComError& e) {
    EXPECT_EQ(e.Source(), "Pellamor: ItemGroup");
    EXPECT_EQ(e.Description(), "modify not supported");
  }
  const Ref<pmItem> item = group;
  // The base type's sales description is the group's own ItemDesc. A group can't have children,
  // and it reports sales and purchase data even when new and empty.
  EXPECT_EQ(item->SalesDescription(), "Kit");
  EXPECT_FALSE(item->SupportsChildren());
  EXPECT_TRUE(Ref<pmItem>(New<ItemGroup>())->HasSalesAndPurchase());
}

}  // namespace
}  // namespace pellamor
