// The enumeration classes on their own: a table that a client creates, its
// lookups and their errors, and the late-bound faces of the three classes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pellamor/core/Enumerations.h"
#include "pellamor/core/PMEnum.h"
#include "pellamor/core/pmEnumValue.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/core/EnumTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Arguments;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::RaisesError;
using test_support::RaisesUnknownCode;

// These tests build tables of rows that hold a code, a description and a tag, then look the rows
// up by key, position and code, early and late bound, and do the same for the collection that
// holds such tables. Most start from the three rows made here, whose codes 0, 1 and 5 stand at
// positions 1, 2 and 3, so taking a code for a position shows up at once. Each call builds a new
// table, so rows that one test adds do not reach another. The last test reads the thread's own
// tables instead.
Ref<PMEnum> Sample() {
  auto table = New<PMEnum>();
  table->Add(0, "");
  table->Add(1, "Item Service");
  table->Add(5, "Company & Financial", "Group");
  return table;
}

// The result holds views, not copies, so it is good only while the names behind the object's
// member table last.
std::vector<std::string_view> SlotNames(const automation::Object& object) {
  std::vector<std::string_view> names;
  for (const auto& member : object.Members()->Slots()) names.push_back(member.name);
  return names;
}

TEST(PMEnum, AddReturnsTheRowItFiledUnderItsDescriptionWithoutBlanks) {
  auto table = New<PMEnum>();
  const auto row = table->Add(3, "Company & Financial", "Tag");
  EXPECT_EQ(row->Code(), 3);
  EXPECT_EQ(row->Description(), "Company & Financial");
  EXPECT_EQ(row->XMLTag(), "Tag");
  EXPECT_EQ(row->CollectionKey(), "Company&Financial");
  // The key drops blanks and lookups ignore case, so this lower-case text finds the row. Comparing
  // pointers proves that Add returned the filed object itself and not an equal copy.
  EXPECT_EQ(table->Item(Variant("company&financial")).get(), row.get());
  EXPECT_EQ(table->Add(4, "Item")->XMLTag(), "");
}

TEST(PMEnum, ARowWithAnEmptyDescriptionIsFiledUnderTheEmptyKey) {
  const auto table = Sample();
  const auto row = table->ItemByCode(0);
  EXPECT_EQ(row->CollectionKey(), "");
  EXPECT_EQ(table->Item(Variant("")).get(), row.get());
  // Three blanks reduce to the empty key, which is an ordinary key here and finds the row with
  // code 0.
  EXPECT_EQ(table->Item(Variant("   ")).get(), row.get());
}

TEST(PMEnum, KeysThatDifferOnlyInBlanksOrCaseAreDuplicates) {
  const auto table = Sample();
  // Without blanks and case each of these becomes the key of the row with code 1, so Add has to
  // refuse them all.
  for (const char* description : {"ItemService", "item  service", "ITEM SERVICE"}) {
    EXPECT_THAT([&] { table->Add(9, description); }, RaisesError(automation::errors::DuplicateKey)) << description;
  }
  // A refused Add leaves no row behind.
  EXPECT_EQ(table->Count(), 3);
  EXPECT_THAT([&] { table->AddObject(nullptr); }, RaisesError(automation::errors::ObjectVariableNotSet));
}

TEST(PMEnum, ItemFindsByKeyOrPosition) {
  const auto table = Sample();
  const auto itemService = table->ItemByCode(1);
  // Numbers of whatever type are positions counted from 1, not codes: 2 finds the row with code 1.
  // Text is a key, and blanks anywhere in it are ignored.
  for (const Variant& index : {Variant("Item Service"), Variant("ItemService"), Variant(" i T e m s e r v i c e "),
                               Variant(int16_t{2}), Variant(2), Variant(2.0)}) {
    EXPECT_EQ(table->Item(index).get(), itemService.get()) << index.ToString();
    EXPECT_TRUE(table->ItemExists(index)) << index.ToString();
  }
}

TEST(PMEnum, FindTakesTheRowThatItemFindsByKeyAndNullWhereItemRaises) {
  const auto table = Sample();
  for (const char* key : {"Item Service", "ItemService", " i T e m s e r v i c e ", "company&FINANCIAL", "", "  "})
    EXPECT_EQ(table->Find(key), table->Item(Variant(key)).get()) << key;
  // Text is not converted to a position, so "2" finds nothing although a second row exists, and
  // "Item Service Extra" shows that a key which merely begins alike is no match.
  for (const char* key : {"Nothing Like It", "Item Service Extra", "2"}) EXPECT_EQ(table->Find(key), nullptr) << key;
  // This row arrives after lookups have already been made, so anything that Find keeps between
  // calls has to follow each Add.
  table->Add(6, "Added Later");
  EXPECT_EQ(table->Find("addedlater"), table->ItemByCode(6).get());
}

TEST(PMEnum, FindAgreesWithItemAsTheTableGrows) {
  const auto table = Sample();
  // Accented letters, the sharp s and keys that begin alike are where two ways of comparing text
  // could part. The test does not say which of them match, only that Find and Item give the same
  // answer.
  const std::vector<std::string> descriptions = {"Caf\u00e9 Cr\u00e8me", "STRASSE", "Stra\u00dfe", "Ab", "aB c",
                                                 "Fixed Asset", "Other", "Other Current Asset", "Equity",
                                                 "Income", "Expense", "Cost Of Goods Sold"};
  for (int16_t code = 10; const std::string& description : descriptions) {
    // Add raises on a duplicate key, so a description that is already found is skipped, and the
    // code moves on only when a row is added.
    if (table->Find(description) == nullptr) table->Add(code++, description);
    for (const char* key : {"", "itemservice", "CAF\u00c9cr\u00c8me", "strasse", "Stra\u00dfe", "ab", "a b c",
                            "abc", "A", "Other Current", "othercurrentasset", "EQUITY ", "Cost of goods sold",
                            "Company&Financial", "Group"}) {
      // Item raises where Find gives null, so ItemExists is asked first. The bare pointer stays
      // good because the table still holds the row.
      const pmEnumValue* found = table->ItemExists(Variant(key)) ? table->Item(Variant(key)).get() : nullptr;
      EXPECT_EQ(table->Find(key), found) << key << " among " << table->Count();
    }
  }
}

TEST(PMEnum, LookupsThatFailRaiseTheCollectionsErrorsAndItemExistsSaysFalse) {
  const auto table = Sample();
  struct Case {
    Variant index;
    int32_t error;
  };
  // A missing key and a position out of range raise different errors. Position 4 is one past the
  // last of the three rows.
  const Case cases[] = {
      {Variant("Nothing Like It"), automation::errors::InvalidProcedureCall},
      {Variant(0), automation::errors::SubscriptOutOfRange},
      {Variant(-1), automation::errors::SubscriptOutOfRange},
      {Variant(4), automation::errors::SubscriptOutOfRange},
      {Variant(), automation::errors::SubscriptOutOfRange},  // Empty reads as position 0
      {Variant::Null(), automation::errors::TypeMismatch},
      {Variant(Ref<automation::Object>(table)), automation::errors::TypeMismatch},
  };
  for (const Case& c : cases) {
    EXPECT_THAT([&] { table->Item(c.index); }, RaisesError(c.error));
    EXPECT_FALSE(table->ItemExists(c.index));
  }
  // Positions start at 1, so an empty table has not even that one.
  EXPECT_FALSE(New<PMEnum>()->ItemExists(Variant(1)));
}

TEST(PMEnum, ItemByCodeTakesTheFirstRowWithTheCodeOrRaisesUnknownCode) {
  auto table = New<PMEnum>();
  // Rows may share a code as long as their keys differ, and the one added first wins.
  const auto first = table->Add(7, "First");
  table->Add(7, "Second");
  EXPECT_EQ(table->ItemByCode(7).get(), first.get());
  EXPECT_THAT([&] { table->ItemByCode(8); }, RaisesUnknownCode());
}

TEST(PMEnum, LateBoundMembersStandInSlotOrder) {
  const auto table = Sample();
  EXPECT_EQ(SlotNames(*table), (std::vector<std::string_view>{"AddObject", "Add", "ItemExists", "Item", "ItemByCode",
                                                              "NewEnum", "Count"}));
  // Slots are counted from 0 here, so 3 is Item and 5 is NewEnum. Their dispids make Item the
  // default member and NewEnum the source of an enumeration, and would have to move along with
  // them.
  EXPECT_EQ(table->Members()->Slots()[3].dispid, automation::DispidValue);
  EXPECT_EQ(table->Members()->Slots()[5].dispid, automation::DispidNewEnum);
  EXPECT_EQ(SlotNames(*table->ItemByCode(1)),
            (std::vector<std::string_view>{"XMLTag", "Code", "Description", "CollectionKey"}));
}

TEST(PMEnum, LateBoundCallsReachTheRows) {
  const auto table = Sample();
  Arguments added{Variant(int16_t{9}), Variant("Sales Order")};  // the XML tag left out
  // Late-bound names are matched without regard to case, so "add" reaches Add.
  const Ref<automation::Object> row = automation::Invoke(*table, "add", added).ToObject();
  EXPECT_EQ(automation::Invoke(row, "CollectionKey").ToString(), "SalesOrder");
  EXPECT_EQ(automation::Invoke(row, "XMLTag").ToString(), "");

  Arguments byKey{Variant("sales order")};
  EXPECT_EQ(automation::InvokeDefault(*table, byKey).ToObject().get(), row.get());
  EXPECT_EQ(automation::Invoke(table, "ItemByCode", {Variant(9)}).ToObject().get(), row.get());
  EXPECT_EQ(automation::Invoke(table, "Count").ToLong(), 4);

  std::vector<int32_t> codes;
  automation::ForEach(*table, [&](const Variant& each) {
    codes.push_back(automation::Invoke(each.ToObject(), "Code").ToLong());
  });
  // Enumeration follows the order in which rows were added, so the late-bound row comes last.
  EXPECT_EQ(codes, (std::vector<int32_t>{0, 1, 5, 9}));
}

TEST(Enumerations, HoldsTablesByPosition) {
  auto tables = New<Enumerations>();
  const auto first = New<PMEnum>();
  const auto second = New<PMEnum>();
  EXPECT_TRUE(tables->AddObject(first, "First Table").IsEmpty());
  tables->AddObject(second, "Second");
  // The name given with a table is a key that ignores case, even though Item here takes a
  // position.
  EXPECT_THAT([&] { tables->AddObject(New<PMEnum>(), "first table"); },
              RaisesError(automation::errors::DuplicateKey));
  EXPECT_EQ(tables->Count(), 2);
  // The enumeration's values serve as positions counted from 1, so 2 is the table added second and
  // 3 is out of range.
  EXPECT_EQ(tables->Item(static_cast<foEnumerationType>(2)).get(), second.get());
  for (int32_t position : {0, -1, 3}) {
    EXPECT_THAT([&] { tables->Item(static_cast<foEnumerationType>(position)); },
                RaisesError(automation::errors::SubscriptOutOfRange))
        << position;
  }
}

TEST(Enumerations, LateBoundMembersStandInSlotOrder) {
  Enumerations& tables = ThreadEnumerations();
  EXPECT_EQ(SlotNames(tables), (std::vector<std::string_view>{"AddObject", "Item", "Count", "NewEnum"}));
  EXPECT_EQ(automation::Invoke(Ref<automation::Object>(&tables), "Item", {Variant(foeListType)}).ToObject().get(),
            &EnumTable(foeListType));
  int32_t position = 0;
  automation::ForEach(tables, [&](const Variant& each) {
    ++position;
    EXPECT_EQ(each.ToObject().get(), &EnumTable(static_cast<foEnumerationType>(position)));
  });
  // The count matters as well as the comparisons in the loop, which would pass unnoticed if the
  // enumerator stopped early or gave nothing.
  EXPECT_EQ(position, 56);
}

}  // namespace
}  // namespace pellamor
