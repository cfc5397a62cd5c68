/*
 * Describes sales tax codes to the shared list engine, which does the reading, writing and adding
 * from tables given here. One field table supplies the add body, the saved form and the checks,
 * and the record's constructor hands it to the base class. The collection's constructor hands over
 * a policy whose parameter rows turn Add's arguments into calls of the record's setters. Those
 * setters store a value as given, so length limits come into play only when the checks run.
 */
#include "pellamor/lists/SalesTaxCodes.h"

#include "pellamor/base/RecordTable.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/lists/ClassificationTables.h"
#include "pellamor/lists/Fields.h"
#include "pellamor/lists/ListCollectionMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Member;
using automation::MemberTable;
using automation::Ref;
using automation::Variant;

namespace {

// The name, description and flags are Add's alone, stored as they are.
constexpr ClassificationShape kSalesTaxCodeShape{.longestName = 3,
                                                 .nameTooLong = &errors::SalesTaxCodeNameTooLong,
                                                 .nameRule = SetterRule::Plain(),
                                                 .modifyRefusal = &errors::XMLModifyNotSupported};

}  // namespace

struct SalesTaxCodeTable : ClassificationFields<SalesTaxCode, kSalesTaxCodeShape> {
  static constexpr Field IsTaxable = Field::Property(Keys::IsTaxable, &SalesTaxCode::isTaxable_);
  // Clients see the property as Description, but both forms below carry it as Desc.
  static constexpr Field Description = Field::Property(Keys::Description, &SalesTaxCode::description_).Element("Desc");

  // Every element is written, an empty description too.
  static constexpr Step AddBody[] = {NameInAdd, ActiveInAdd, Always(IsTaxable), Always(Description)};
  // clang-format off
  static constexpr Step RetForm[] = {
      Steps(SavedIdentity), ActiveSaved, Always(IsTaxable), Always(Description), UserDataSaved,
  };
  // SetDescription accepts text of any length: a 40-character description is stored whole and is
  // reported only here, against the limit of 31.
  static constexpr Check Checks[] = {
      NameCheck, Check::Length("Description", Description, 31, errors::SalesTaxCodeDescriptionTooLong)};
  // clang-format on
};

SalesTaxCode::SalesTaxCode()
    : FlatClassificationRecord(kType, record::TablesOf<SalesTaxCode, SalesTaxCodeTable>()) {}

// The Variant conversion produces the general date text; Members publishes this method under the
// plain name TimeCreated.
std::string SalesTaxCode::TimeCreatedText() const { return Variant(TimeCreated()).ToString(); }

std::string SalesTaxCode::TimeModifiedText() const { return Variant(TimeModified()).ToString(); }

Ref<automation::Object> SalesTaxCode::Children() const {
  // Made on the first call, hence the mutable field in a const method; later calls share that one
  // object.
  if (!children_) children_ = automation::New<pmListObjectRefs>();
  return children_;
}

// The table is built once, on the first call, and shared by every instance, so the returned
// pointer outlives the record.
const MemberTable* SalesTaxCode::Members() const noexcept {
  namespace members = record::members;
  using T = SalesTaxCodeTable;
  // clang-format off
  static const MemberTable table(
      "SalesTaxCode",
      {members::ObjectState, record::Get<&T::IsTaxable>(), record::Get<&T::IsActive>(), members::Errors,
       members::UserData, members::ListID, automation::Get<&SalesTaxCode::TimeCreatedText>("TimeCreated"),
       automation::Get<&SalesTaxCode::TimeModifiedText>("TimeModified"), members::EditSequence, members::Name,
       record::Get<&T::Description>(), members::CollectionKey, members::FullName, members::Validate});
  // clang-format on
  return &table;
}

// ---- The collection ----

namespace {

void ApplyDescription(Record& record, const Variant& Description) {
  // The cast is unchecked and relies on the policy's type, which makes each added record a
  // SalesTaxCode.
  static_cast<SalesTaxCode&>(record).SetDescription(Description.IsMissing() ? std::string() : Description.ToString());
}

void ApplyIsTaxable(Record& record, const Variant& IsTaxable) {
  // The missing test comes first so that ToBool never sees an omitted argument: Add with only a
  // name gives a code that is not taxable.
  static_cast<SalesTaxCode&>(record).SetIsTaxable(!IsTaxable.IsMissing() && IsTaxable.ToBool());
}

// In the order Add applies them: the active flag before the taxable one.
// clang-format off
using SalesTaxCodeSlot = SalesTaxCodeAdd::Slot;
// Each row finds its argument by slot, not position: IsTaxable is third in SalesTaxCodeAdd but
// fourth here.
constexpr AddParameter kSalesTaxCodeAddParameters[] = {
    AddParameter::Name(SalesTaxCodeSlot::Name),
    AddParameter::Internal(SalesTaxCodeSlot::Description, &ApplyDescription),
    AddParameter::Internal(SalesTaxCodeSlot::IsActive, &ApplyIsActiveArgument),
    AddParameter::Internal(SalesTaxCodeSlot::IsTaxable, &ApplyIsTaxable),
};
// clang-format on

constexpr ListPolicy kSalesTaxCodesPolicy{
    .type = SalesTaxCode::kType,
    .writes = kPlainListWrites,
    .commit = kOwnBuilder,
    .queries = kPlainListQueries,
    .refusals = kPlainListRefusals,
    .adds = {.parameters = {kSalesTaxCodeAddParameters, SalesTaxCodeSlot::kCount}}};

}  // namespace

SalesTaxCodes::SalesTaxCodes() : ListOf(kSalesTaxCodesPolicy) {}

// Validate stands last, after the save files.
const MemberTable* SalesTaxCodes::Members() const noexcept {
  using namespace list_members;
  // clang-format off
  static const MemberTable table("SalesTaxCodes",
                                 {kItem, AddMember(), kDelete, kErrors, kItemExists, kCount, kNewEnum, kRemove, kClear,
                                  kLookups, kDateSpanAndCommits, SaveFileMembers(), kValidate});
  // clang-format on
  return &table;
}

}  // namespace pellamor
