#include "pellamor/lists/Entities.h"

#include <array>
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

// Each kind of name: its number and its record's type row, whose object
// type's description is its ListDelType and whose name, with "Ret", is the
// element its records travel as.
struct EntityKind {
  fwEnumEntityType entityType;
  const RecordType& record;
};

// clang-format off
constexpr EntityKind kKinds[] = {
    {fwCustomer, Customer::kType},
    {fwEmployee, Employee::kType},
    {fwOtherName, OtherName::kType},
    {fwVendor, Vendor::kType},
};
// clang-format on

constexpr std::array<foEnumListObjectType, std::size(kKinds)> kMemberTypes = [] {
  std::array<foEnumListObjectType, std::size(kKinds)> types{};
  for (size_t at = 0; at < types.size(); ++at) types[at] = kKinds[at].record.objectType;
  return types;
}();

// The object type of a kind of name; a number outside 1 to 4 is refused
// before anything is sent, with the enumeration error the library's own
// lookups raise (from "Pellamor", not from the collection).
foEnumListObjectType ObjectTypeOf(fwEnumEntityType EntityType) {
  for (const EntityKind& kind : kKinds)
    if (kind.entityType == EntityType) return kind.record.objectType;
  throw errors::InvalidEnumValue.Error("Pellamor");
}

// A new record of the class that the element names.
Ref<Record> EntityFor(std::string_view tag) {
  for (const EntityKind& kind : kKinds)
    if (kind.record.IsRetElement(tag)) return kind.record.make();
  RaiseLibError("Entities", errors::UnknownEntity);
}

fwEnumEntityType KindOf(std::string_view retElement) {
  for (const EntityKind& kind : kKinds)
    if (kind.record.IsRetElement(retElement)) return kind.entityType;
  return fwEnumEntityType{};
}

// Its status queries and lookups carry requestID "1", its status queries no
// row limit, and no query asks for custom fields; the product's 3260 that
// still holds records is a partial answer.
const ListPolicy& EntityPolicy() {
  static constexpr RecordType type{"Entity", foObjectTypeEntity, foListEntity, nullptr, &EntityFor, kMemberTypes};
  static const ListPolicy policy{
      .type = type,
      .writes = {.mode = Writes::Mode::Neither,
                 .modifyRefused = &errors::ModifyNotAllowed,
                 .addRefused = &errors::InsertNotAllowed},
      .commit = {.builder = CommitStyle::Builder::Own, .failedMember = CommitStyle::FailedMember::ByPosition},
      .keys = {.mode = Keys::Mode::FullName},
      .queries = {.dialect = Queries::Dialect::Whole},
      .customFields = CustomFields::None,
      .refusals = {.partial = &errors::OnlySomeNamesReturned},
      // Jobs join their parent customers.
      .hierarchy = Hierarchy::LinkedOnLoad,
  };
  return policy;
}

}  // namespace

// A record is of the class that its element names (any other element
// raises "Unknown Entity"); its kind is noted once it was read (or its row
// checked, the record made when first needed), so an element that cannot be
// read leaves the kind of the record read before.
Entities::Entities()
    : ListCollection(EntityPolicy(),
                     {.retRead = [this](std::string_view retElement) { lastEntityType_ = KindOf(retElement); }}) {}

Entities::~Entities() = default;

int32_t Entities::Delete(const std::string& ListID, fwEnumEntityType EntityType, std::optional<bool> bRemove) {
  return DeleteAs(ObjectTypeOf(EntityType), ListID, bRemove);
}

// ---- Late-bound members, in slot order ----

const automation::MemberTable* Entities::Members() const noexcept {
  using namespace automation;
  using L = ListCollection;
  // clang-format off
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
  // clang-format on
  return &table;
}

}  // namespace pellamor
