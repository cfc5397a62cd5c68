// The interface classes' own answers (the empty value of every result) and
// their member tables.
#include "pellamor/base/Interfaces.h"

#include "pellamor/core/DocumentVariant.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Currency;
using automation::Date;
using automation::Object;
using automation::Ref;
using automation::Variant;

// ---- pmListObject ----

Ref<pmErrors> pmListObject::Errors() const { return pmListObject_Errors(); }

// An enum result written as {} is the enum's zero value, whichever enumerator, if any, has that
// number. A caller that branches on ObjectType must therefore expect 0 from a class that leaves
// this hook alone.
foEnumListObjectType pmListObject::pmListObject_ObjectType() const { return {}; }
std::string pmListObject::pmListObject_ListID() const { return {}; }
std::string pmListObject::pmListObject_Name() const { return {}; }
std::string pmListObject::pmListObject_CollectionKey() const { return {}; }
// Null, not an empty collection: code that reads Errors through the interface has to test the
// reference before it asks for a count or an entry.
Ref<pmErrors> pmListObject::pmListObject_Errors() const { return nullptr; }
bool pmListObject::pmListObject_SupportsChildren() const { return false; }
std::string pmListObject::pmListObject_Parent() const { return {}; }
Ref<Object> pmListObject::pmListObject_Children() const { return nullptr; }
std::string pmListObject::pmListObject_FullName() const { return {}; }
int16_t pmListObject::pmListObject_Sublevel() const { return 0; }
foEnumObjectState pmListObject::pmListObject_ObjectState() const { return {}; }
// The node is left unread, so the object is the same after the call as before it.
int32_t pmListObject::pmListObject_FromDom(const xmldom::Node&) { return 0; }
// False here comes with no entry to explain it, since pmListObject_Errors gives null. An override
// has to replace both hooks for the result and the errors to agree.
bool pmListObject::pmListObject_Validate() { return false; }

// The table is built on the first call and shared by all objects, so the pointer stays good after
// an object goes and must not be deleted. Its entries name the public functions, not the hooks; a
// call by name thus still ends in the override of the object's own class. Keep the entries in the
// order of the declarations. As the function is noexcept, an exception while the table is built
// ends the process.
const automation::MemberTable* pmListObject::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("pmListObject", {
      Get<&pmListObject::ObjectType>("ObjectType"),
      Get<&pmListObject::ListID>("ListID"),
      Get<&pmListObject::Name>("Name"),
      Get<&pmListObject::CollectionKey>("CollectionKey"),
      Get<&pmListObject::Errors>("Errors"),
      Get<&pmListObject::SupportsChildren>("SupportsChildren"),
      Get<&pmListObject::Parent>("Parent"),
      Get<&pmListObject::Children>("Children"),
      Get<&pmListObject::FullName>("FullName"),
      Get<&pmListObject::Sublevel>("Sublevel"),
      Get<&pmListObject::ObjectState>("ObjectState"),
      Method<&pmListObject::FromDom>("FromDom"),
      Method<&pmListObject::Validate>("Validate"),
  });
  // clang-format on
  return &table;
}

// ---- pmList ----

Ref<pmErrors> pmList::Errors() const { return pmList_Errors(); }

foEnumListType pmList::pmList_ListType() const { return {}; }
Ref<Object> pmList::pmList_NewEnum() const { return nullptr; }
// The key is not looked at and nothing is raised: a position such as 1 and an unknown key both
// give null.
Ref<pmListObject> pmList::pmList_Item(const Variant&) const { return nullptr; }
Ref<pmErrors> pmList::pmList_Errors() const { return nullptr; }
bool pmList::pmList_ItemExists(const Variant&) const { return false; }
// Agrees with Item and ItemExists: a loop from 1 to Count runs zero times, so it never meets the
// null that Item would return.
int32_t pmList::pmList_Count() const { return 0; }
void pmList::pmList_Remove(const Variant&) {}
void pmList::pmList_Clear() {}
// The result counts errors, not records, so 0 means that no entry was gathered and does not show
// that a record was written.
int32_t pmList::pmList_Commit() { return 0; }
bool pmList::pmList_Validate() { return false; }
// The public GetActive fills in omitted arguments before it calls this hook. An override sees
// MaxReturned as 0 both when it was left out and when 0 was passed, and can't tell the two apart;
// GetAll works the same way.
int32_t pmList::pmList_GetActive(int32_t, const std::string&) { return 0; }
int32_t pmList::pmList_GetAll(int32_t, const std::string&) { return 0; }
Ref<pmListObject> pmList::pmList_GetByFullName(const std::string&) { return nullptr; }
Ref<pmListObject> pmList::pmList_GetByListID(const std::string&) { return nullptr; }
// The builder is left as it was, so a caller that gets false has nothing to take back from the
// request.
bool pmList::pmList_AddRequests(const Ref<xmlBldr>&, bool) { return false; }
bool pmList::pmList_AddRequest(const Ref<pmListObject>&, const Ref<xmlBldr>&, bool, int32_t) { return false; }
int32_t pmList::pmList_AddObject(const Ref<pmListObject>&) { return 0; }

// Item is marked as the default member and NewEnum as the enumerator; the marks belong to the
// entries and must move with them. GetActive and GetAll are bound through their public forms,
// whose arguments are optional, where the hooks demand both. AddRequests, AddRequest and AddObject
// are left out on purpose: they are internal to the library, so clients can't reach them by name.
const automation::MemberTable* pmList::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("pmList", {
      Get<&pmList::ListType>("ListType"),
      EnumeratorMember(Get<&pmList::NewEnum>("NewEnum")),
      Default(Method<&pmList::Item>("Item")),
      Get<&pmList::Errors>("Errors"),
      Get<&pmList::ItemExists>("ItemExists"),
      Get<&pmList::Count>("Count"),
      Method<&pmList::Remove>("Remove"),
      Method<&pmList::Clear>("Clear"),
      Method<&pmList::Commit>("Commit"),
      Method<&pmList::Validate>("Validate"),
      Method<&pmList::GetActive>("GetActive"),
      Method<&pmList::GetAll>("GetAll"),
      Method<&pmList::GetByFullName>("GetByFullName"),
      Method<&pmList::GetByListID>("GetByListID"),
  });
  // clang-format on
  return &table;
}

// ---- pmItem ----

Ref<pmErrors> pmItem::Errors() const { return pmItem_Errors(); }

// The hooks carry the interface's name, so this one is separate from pmListObject_ListID. A class
// that implements both interfaces must override both, or the same record shows its ListID through
// one and empty text through the other.
std::string pmItem::pmItem_ListID() const { return {}; }
std::string pmItem::pmItem_Name() const { return {}; }
fwEnumItemType pmItem::pmItem_ItemType() const { return {}; }
std::string pmItem::pmItem_CollectionKey() const { return {}; }
Ref<pmErrors> pmItem::pmItem_Errors() const { return nullptr; }
std::string pmItem::pmItem_SalesDescription() const { return {}; }
std::string pmItem::pmItem_PurchaseDescription() const { return {}; }
bool pmItem::pmItem_SalesCostIsPercent() const { return false; }
bool pmItem::pmItem_PurchaseCostIsPercent() const { return false; }
Currency pmItem::pmItem_SalesCost() const { return {}; }
Currency pmItem::pmItem_PurchaseCost() const { return {}; }
std::string pmItem::pmItem_SalesTaxCode() const { return {}; }
bool pmItem::pmItem_HasSalesAndPurchase() const { return false; }
bool pmItem::pmItem_ContainsExpenseAccount() const { return false; }
// The state is discarded: ObjectState gives the zero value afterwards, whatever was set. A class
// that overrides one of the two hooks needs the other as well.
void pmItem::pmItem_SetObjectState(foEnumObjectState) {}
foEnumObjectState pmItem::pmItem_ObjectState() const { return {}; }
std::string pmItem::pmItem_Parent() const { return {}; }
Ref<Object> pmItem::pmItem_Children() const { return nullptr; }
std::string pmItem::pmItem_FullName() const { return {}; }
int16_t pmItem::pmItem_Sublevel() const { return 0; }
bool pmItem::pmItem_SupportsChildren() const { return false; }
int32_t pmItem::pmItem_FromDom(const xmldom::Node&) { return 0; }
bool pmItem::pmItem_Validate() { return false; }

// ObjectState has two entries under one name, the Let bound to SetObjectState and the Get to
// ObjectState, so clients see one property that they can read and write. A class that derives from
// two of these interfaces must override Members itself, because neither inherited version would be
// the final one.
const automation::MemberTable* pmItem::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("pmItem", {
      Get<&pmItem::ListID>("ListID"),
      Get<&pmItem::Name>("Name"),
      Get<&pmItem::ItemType>("ItemType"),
      Get<&pmItem::CollectionKey>("CollectionKey"),
      Get<&pmItem::Errors>("Errors"),
      Get<&pmItem::SalesDescription>("SalesDescription"),
      Get<&pmItem::PurchaseDescription>("PurchaseDescription"),
      Get<&pmItem::SalesCostIsPercent>("SalesCostIsPercent"),
      Get<&pmItem::PurchaseCostIsPercent>("PurchaseCostIsPercent"),
      Get<&pmItem::SalesCost>("SalesCost"),
      Get<&pmItem::PurchaseCost>("PurchaseCost"),
      Get<&pmItem::SalesTaxCode>("SalesTaxCode"),
      Get<&pmItem::HasSalesAndPurchase>("HasSalesAndPurchase"),
      Get<&pmItem::ContainsExpenseAccount>("ContainsExpenseAccount"),
      Let<&pmItem::SetObjectState>("ObjectState"),
      Get<&pmItem::ObjectState>("ObjectState"),
      Get<&pmItem::Parent>("Parent"),
      Get<&pmItem::Children>("Children"),
      Get<&pmItem::FullName>("FullName"),
      Get<&pmItem::Sublevel>("Sublevel"),
      Get<&pmItem::SupportsChildren>("SupportsChildren"),
      Method<&pmItem::FromDom>("FromDom"),
      Method<&pmItem::Validate>("Validate"),
  });
  // clang-format on
  return &table;
}

// ---- pmItemTax ----

bool pmItemTax::pmItemTax_IsGroup() const { return false; }
// The amount is ignored, which fits the rate of 0 below: 200 times 0 divided by 100 is 0.
Currency pmItemTax::pmItemTax_CalculateTax(Currency) const { return {}; }
bool pmItemTax::pmItemTax_ContainsTax(const std::string&) const { return false; }
// The rate is a percentage, not a fraction: 8.25 on an amount of 200 stands for a tax of 16.50.
Currency pmItemTax::pmItemTax_TaxRate() const { return {}; }

const automation::MemberTable* pmItemTax::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("pmItemTax", {
      Get<&pmItemTax::IsGroup>("IsGroup"),
      Method<&pmItemTax::CalculateTax>("CalculateTax"),
      Method<&pmItemTax::ContainsTax>("ContainsTax"),
      Get<&pmItemTax::TaxRate>("TaxRate"),
  });
  // clang-format on
  return &table;
}

// ---- pmTerm ----

bool pmTerm::pmTerm_IsDateDriven() const { return false; }
// Gives the empty date, not PostDate, so a caller can't take the result for terms that are due at
// once.
Date pmTerm::pmTerm_CalculateDueDate(Date) const { return {}; }
// The empty date is also the regular answer for terms without a discount, and it agrees with the
// DiscountPercent of 0 below. An override that gives a percentage should give its date too.
Date pmTerm::pmTerm_CalculateDiscountDate(Date) const { return {}; }
Currency pmTerm::pmTerm_DiscountPercent() const { return {}; }

// The two date calculations are methods because they take PostDate; the other two members take
// nothing and are read as properties.
const automation::MemberTable* pmTerm::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("pmTerm", {
      Get<&pmTerm::IsDateDriven>("IsDateDriven"),
      Method<&pmTerm::CalculateDueDate>("CalculateDueDate"),
      Method<&pmTerm::CalculateDiscountDate>("CalculateDiscountDate"),
      Get<&pmTerm::DiscountPercent>("DiscountPercent"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
