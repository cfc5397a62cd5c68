#include "pellamor/lists/SalesReps.h"

#include "pellamor/base/RecordTable.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/DomElements.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/ClassificationTables.h"
#include "pellamor/lists/Entities.h"
#include "pellamor/lists/Fields.h"
#include "pellamor/lists/ListCollectionMembers.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Text.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Member;
using automation::MemberTable;
using automation::Ref;
using automation::Variant;

namespace {

// The kind of name record that the company file holds for a rep's entity,
// through an entity list of its own: looked up by its full name, or by its
// ListID when the reference holds only that (as one read from a save file
// does); none (0) when the product holds no such record or refuses the
// query. Each call asks the product anew: nothing is kept between
// validations, not even in the session's master entity list.
fwEnumEntityType EntityKindOf(const pmListObjectRef& entity) {
  const bool byName = !entity.FullName().empty();
  if (!byName && entity.ListID().empty()) return {};
  const Ref<Entities> entities = automation::New<Entities>();
  const Ref<pmListObject> found =
      byName ? entities->GetByFullName(entity.FullName()) : entities->GetByListID(entity.ListID());
  if (!found) return {};
  return static_cast<fwEnumEntityType>(entities->LastEntityType());
}

constexpr ClassificationShape kSalesRepShape{.longestName = 5,
                                             .nameTooLong = &errors::InitialsTooLong,
                                             .modifyRefusal = &errors::XMLModifyNotSupported};

}  // namespace

struct SalesRepTable : ClassificationFields<SalesRep, kSalesRepShape> {
  // The initials are the record's name, travelling as Initial, the one
  // property that gives them: the name keeps its rule but has no property
  // Name of its own.
  static constexpr Field Initial = Field::Property(Keys::Initial, OwnName);
  static constexpr Field Name = Field::Property({}, OwnName, kSalesRepShape.nameRule).Element("Name");
  static constexpr Field Entity =
      Field::Reference(Keys::Entity, "SalesRepEntityRef", &SalesRep::entity_, foListEntity, Setter::WhileNew);

  static constexpr Step ActiveAsWord = Always(IsActive).As(record::Form::FlagWord);
  static constexpr Step AddBody[] = {UnlessEmpty(Initial), ActiveAsWord, ByName(Entity)};
  // clang-format off
  static constexpr Step RetForm[] = {
      Steps(SavedStamps), Always(Initial), ActiveAsWord, ByName(Entity), UserDataSaved,
  };
  // clang-format on

  // The entity must be named, no longer than a name, and found in the
  // company file as anything but a customer; the lookup runs whatever the
  // first checks found.
  static void CheckEntity(SalesRep& rep) {
    const pmListObjectRef& entity = record::RefOf(rep, Entity);
    const Ref<pmErrors> errors = rep.Errors();
    if (entity.FullName().empty() && entity.ListID().empty())
      errors->Add(errors::SalesRepNameRequired, "SalesRepEntityRef");
    else if (automation::CharCount(entity.FullName()) > 31)
      errors->Add(errors::SalesRepEntityTooLong, "SalesRepEntity:FullName");
    const fwEnumEntityType kind = EntityKindOf(entity);
    if (kind == fwEnumEntityType{})
      errors->Add(errors::SalesRepEntityNotFound, "SalesRepEntityRef");
    else if (kind == fwCustomer)
      errors->Add(errors::SalesRepEntityInvalid, "SalesRepEntityRef");
  }
  // clang-format off
  static constexpr Check Checks[] = {
      Check::Length("Initial", Initial, 5, errors::InitialsTooLong), Check::Rule(&CheckEntity)};
  // clang-format on
};

SalesRep::SalesRep() : FlatClassificationRecord(kType, record::TablesOf<SalesRep, SalesRepTable>()) {}

std::string SalesRep::Entity() const { return record::RefOf(*this, SalesRepTable::Entity).FullName(); }

const MemberTable* SalesRep::Members() const noexcept {
  namespace members = record::members;
  using T = SalesRepTable;
  // clang-format off
  static const MemberTable table(
      "SalesRep",
      {members::ObjectState, members::ListID, members::CollectionKey, members::Errors, members::UserData,
       record::Get<&T::IsActive>(), members::TimeCreated, members::TimeModified, members::EditSequence,
       members::FullName, automation::Get<&SalesRep::Initial>("Initial"), record::Let<&T::Entity>(),
       automation::Default(record::Get<&T::Entity>()), members::Validate});
  // clang-format on
  return &table;
}

// ---- The collection ----

namespace {

void ApplyEntity(Record& record, const Variant& EntityFullName) {
  record.SetProperty("Entity", EntityFullName.IsMissing() ? Variant(std::string()) : EntityFullName);
}

// clang-format off
using SalesRepSlot = SalesRepAdd::Slot;
constexpr AddParameter kSalesRepAddParameters[] = {
    AddParameter::Name(SalesRepSlot::Initial).Sets("Name"),
    AddParameter::Internal(SalesRepSlot::IsActive, &ApplyIsActiveArgument),
    AddParameter::Internal(SalesRepSlot::EntityFullName, &ApplyEntity),
};
// clang-format on

constexpr ListPolicy kSalesRepsPolicy{
    .type = SalesRep::kType,
    .writes = kPlainListWrites,
    .commit = kOwnBuilder,
    .queries = kPlainListQueries,
    .refusals = kPlainListRefusals,
    .adds = {.parameters = {kSalesRepAddParameters, SalesRepSlot::kCount}, .errors = Adds::Errors::Cleared}};

}  // namespace

SalesReps::SalesReps() : ListOf(kSalesRepsPolicy) {}

const MemberTable* SalesReps::Members() const noexcept {
  using namespace list_members;
  // clang-format off
  static const MemberTable table("SalesReps", {kErrors, kItemExists, kItem, kCount, kNewEnum, kRemove, kClear,
                                               AddMember(), kDelete, kLookups, kDateSpanAndCommits, SaveFileMembers(),
                                               kValidate});
  // clang-format on
  return &table;
}

}  // namespace pellamor
