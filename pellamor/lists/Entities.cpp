#include "pellamor/lists/Entities.h"

#include <string_view>

#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Employee.h"
#include "pellamor/lists/OtherName.h"
#include "pellamor/lists/Vendor.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Ref;

namespace {

template <class R> Ref<ListRecord> Make() { return automation::New<R>(); }

// Each kind of name: its number, the element its records travel as, its
// object type (whose description is its ListDelType) and its class.
struct EntityKind {
  fwEnumEntityType entityType;
  std::string_view retTag;
  foEnumListObjectType objectType;
  Ref<ListRecord> (*make)();
};

constexpr EntityKind kKinds[] = {
    {fwCustomer, "CustomerRet", foObjectTypeCustomer, &Make<Customer>},
    {fwEmployee, "EmployeeRet", foObjectTypeEmployee, &Make<Employee>},
    {fwOtherName, "OtherNameRet", foObjectTypeOtherName, &Make<OtherName>},
    {fwVendor, "VendorRet", foObjectTypeVendor, &Make<Vendor>},
};

constexpr foEnumListObjectType kMemberTypes[] = {foObjectTypeCustomer, foObjectTypeEmployee, foObjectTypeOtherName,
                                                 foObjectTypeVendor};

// The object type of a kind of name; a number outside 1 to 4 is refused
// before anything is sent, with the enumeration error the library's own
// lookups raise (from "Pellamor", not from the collection).
foEnumListObjectType ObjectTypeOf(fwEnumEntityType EntityType) {
  for (const EntityKind& kind : kKinds)
    if (kind.entityType == EntityType) return kind.objectType;
  throw errors::InvalidEnumValue.Error("Pellamor");
}

// A new record of the class that the element names.
Ref<ListRecord> EntityFor(const xmldom::Node& ret) {
  const std::string tag = ret.BaseName();
  for (const EntityKind& kind : kKinds)
    if (kind.retTag == tag) return kind.make();
  RaiseLibError("Entities", errors::UnknownEntity);
}

fwEnumEntityType KindOf(const ListRecord& record) {
  for (const EntityKind& kind : kKinds)
    if (kind.objectType == record.ObjectType()) return kind.entityType;
  return fwEnumEntityType{};
}

// Its status queries and lookups carry requestID "1", its status queries no
// row limit, and no query asks for custom fields; the product's 3260 that
// still holds records is a partial answer.
const ListPolicy& EntityPolicy() {
  static const ListPolicy policy{
      .recordName = "Entity",
      .objectType = foObjectTypeEntity,
      .listType = foListEntity,
      .commitBuilder = ListPolicy::CommitBuilder::Own,
      .statusQueryHasRequestID = true,
      .statusQueryLimited = false,
      .lookupHasRequestID = true,
      .modifyRefused = &errors::ModifyNotAllowed,
      .insertRefused = &errors::InsertNotAllowed,
      .savesCustomFields = false,
      .queriesAskCustomFields = false,
      .partialAnswer = &errors::OnlySomeNamesReturned,
      .keysByFullName = true,
      .memberFor = &EntityFor,
      .memberTypes = kMemberTypes,
      .namesFailedMemberByPosition = true,
  };
  return policy;
}

}  // namespace

Entities::Entities() : ListCollection(EntityPolicy()) {}

Entities::~Entities() = default;

int32_t Entities::Delete(const std::string& ListID, fwEnumEntityType EntityType, std::optional<bool> bRemove) {
  return DeleteAs(ObjectTypeOf(EntityType), ListID, bRemove);
}

// Noted once the record was read: an element that cannot be read leaves the
// kind of the record read before.
Ref<ListRecord> Entities::ReadMember(const xmldom::Node& ret) {
  Ref<ListRecord> record = ListCollection::ReadMember(ret);
  lastEntityType_ = KindOf(*record);
  return record;
}

void Entities::OnMembersLoaded() { LinkChildren(*this); }

// ---- Late-bound members, in slot order ----

const automation::MemberTable* Entities::Members() const noexcept {
  using namespace automation;
  using L = ListCollection;
  static const MemberTable table("Entities", {
      Get<&L::IncludeDataExtensions>("IncludeDataExtensions"),
      Let<&L::SetIncludeDataExtensions>("IncludeDataExtensions"),
      Get<&L::Errors>("Errors"),
      Get<&L::ItemExists>("ItemExists"),
      Default(Method<&L::Item>("Item")),
      Method<&L::Clear>("Clear"),
      Get<&L::Count>("Count"),
      EnumeratorMember(Get<&L::NewEnum>("NewEnum")),
      Method<&L::Remove>("Remove"),
      Method<&Entities::Delete>("Delete"),
      Method<&L::GetByFullName>("GetByFullName"),
      Method<&L::GetByListID>("GetByListID"),
      Method<&L::GetAll>("GetAll"),
      Method<&L::GetActive>("GetActive"),
      Method<&L::GetByNameRange>("GetByNameRange"),
      Method<&L::GetByNameMatch>("GetByNameMatch"),
      Method<&L::GetByDateSpan>("GetByDateSpan"),
      Method<&L::Commit2>("Commit2"),
      Method<&L::Commit>("Commit"),
      Method<&L::Validate>("Validate"),
      SaveFileMembers(),
  });
  return &table;
}

}  // namespace pellamor
