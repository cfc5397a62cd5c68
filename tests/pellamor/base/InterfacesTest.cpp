// The six interfaces: their members in slot order, and the empty answers of
// the interface classes themselves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "pellamor/base/Interfaces.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/base/ExampleList.h"

namespace pellamor {
namespace {

using automation::Arguments;
using automation::MemberKind;
using automation::New;
using automation::Ref;
using automation::Variant;
using automation::VarType;
using testing::ElementsAre;

// The views borrow the names held by the member table, so they must not be used after it.
std::vector<std::string_view> SlotNames(const automation::Object& object) {
  std::vector<std::string_view> names;
  for (const auto& member : object.Members()->Slots()) names.push_back(member.name);
  return names;
}

// ElementsAre compares count and order, so a member added, dropped or moved fails here. Only names
// are compared: the two ObjectState slots of pmItem are not told apart by kind.
TEST(Interfaces, MembersStandInSlotOrder) {
  EXPECT_THAT(SlotNames(*New<pmBase>()), ElementsAre("XMLInsert", "XMLQueryRs", "XMLModify", "ObjectType", "FromDom"));
  EXPECT_THAT(SlotNames(*New<pmListObject>()),
              ElementsAre("ObjectType", "ListID", "Name", "CollectionKey", "Errors", "SupportsChildren", "Parent",
                          "Children", "FullName", "Sublevel", "ObjectState", "FromDom", "Validate"));
  EXPECT_THAT(SlotNames(*New<pmList>()),
              ElementsAre("ListType", "NewEnum", "Item", "Errors", "ItemExists", "Count", "Remove", "Clear", "Commit",
                          "Validate", "GetActive", "GetAll", "GetByFullName", "GetByListID"));
  EXPECT_THAT(SlotNames(*New<pmItem>()),
              ElementsAre("ListID", "Name", "ItemType", "CollectionKey", "Errors", "SalesDescription",
                          "PurchaseDescription", "SalesCostIsPercent", "PurchaseCostIsPercent", "SalesCost",
                          "PurchaseCost", "SalesTaxCode", "HasSalesAndPurchase", "ContainsExpenseAccount",
                          "ObjectState", "ObjectState", "Parent", "Children", "FullName", "Sublevel",
                          "SupportsChildren", "FromDom", "Validate"));
  EXPECT_THAT(SlotNames(*New<pmItemTax>()), ElementsAre("IsGroup", "CalculateTax", "ContainsTax", "TaxRate"));
  EXPECT_THAT(SlotNames(*New<pmTerm>()),
              ElementsAre("IsDateDriven", "CalculateDueDate", "CalculateDiscountDate", "DiscountPercent"));
}

// An object answer counts as empty when its reference is null, a string when it has no characters.
// Whatever falls to the default must convert to zero, as False does.
bool IsEmptyAnswer(const Variant& answer) {
  switch (answer.Type()) {
    case VarType::Empty:
      return true;
    case VarType::Object:
      return !answer.AsObject();
    case VarType::String:
      return answer.AsString().empty();
    default:
      return answer.ToDouble() == 0;
  }
}

// Calls a member as a late-bound client would, with as many empty arguments
// as it takes.
Variant CallWithEmptyArguments(automation::Object& object, const automation::Member& member) {
  // The argument count is found by trial: a member that needs two raises WrongArgumentCount for
  // none and for one, and answers on the third round. The loop has no condition because it ends
  // only by a return or a throw.
  for (size_t count = 0;; ++count) {
    Arguments arguments(count, Variant());
    try {
      return member(object, arguments);
    } catch (const automation::ComError& e) {
      // Any other error is the member's own and goes to the test. A wrong count at four arguments
      // is passed on too, which keeps the search from running forever.
      if (e.Number() != automation::errors::WrongArgumentCount || count == 4) throw;
    }
  }
}

TEST(Interfaces, TheInterfaceClassesAnswerEveryMemberWithAnEmptyValue) {
  const std::vector<Ref<automation::Object>> interfaces{New<pmBase>(),   New<pmListObject>(), New<pmList>(),
                                                        New<pmItem>(),   New<pmItemTax>(),    New<pmTerm>()};
  for (const auto& object : interfaces) {
    for (const auto& member : object->Members()->Slots()) {
      // A Let assigns a value and gives no answer to check.
      if (member.kind == MemberKind::Let) continue;
      EXPECT_TRUE(IsEmptyAnswer(CallWithEmptyArguments(*object, member)))
          << object->Members()->ClassName() << "." << member.name;
    }
  }
  // The typed call is checked besides the late-bound one: it returns 0 and must also leave the
  // builder without text.
  auto builder = New<xmlBldr>();
  EXPECT_EQ(New<pmBase>()->XMLInsert(builder), 0);
  EXPECT_EQ(builder->GetXML(), "");
}

// The same record is reached through two base classes, whose members may share a name and still
// answer differently.
TEST(Interfaces, ARecordAnswersThroughEachOfItsInterfaces) {
  const auto record = New<example::ExampleRecord>();
  record->SetName("Acme");
  const Ref<pmBase> asBase = record;
  const Ref<pmListObject> asListObject = record;
  EXPECT_EQ(asBase->ObjectType(), foObjectTypeShipMethod);
  EXPECT_EQ(asListObject->ObjectType(), foObjectTypeShipMethod);
  EXPECT_EQ(asListObject->CollectionKey(), "Acme");
  // Through the list object interface the key is the name, while the New record's own
  // CollectionKey is something else, so the two must not be merged.
  EXPECT_NE(record->CollectionKey(), "Acme");
  // Comparing the pointers proves that both paths reach one error collection, not two with equal
  // contents.
  EXPECT_EQ(asListObject->Errors().get(), record->Errors().get());
  EXPECT_FALSE(asListObject->SupportsChildren());
  EXPECT_EQ(asListObject->Children(), nullptr);
  EXPECT_EQ(asListObject->ObjectState(), foObjectStateNew);
  EXPECT_TRUE(asListObject->Validate());

  xmldom::Document document = xmldom::Document::New();
  document.LoadXml("<ShipMethodRet><ListID>80-1</ListID></ShipMethodRet>");
  // Both interfaces read the same element, but pmBase answers with an empty Variant and
  // pmListObject with 0. The ID and the change from New to Clean are checked after both calls.
  EXPECT_TRUE(asBase->FromDom(document.DocumentElement()).IsEmpty());
  EXPECT_EQ(asListObject->FromDom(document.DocumentElement()), 0);
  EXPECT_EQ(asListObject->ListID(), "80-1");
  EXPECT_EQ(asListObject->ObjectState(), foObjectStateClean);
}

}  // namespace
}  // namespace pellamor
