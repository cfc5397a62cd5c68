/*
 * Supplies the other names' rules to the shared list collection and leaves the work to that
 * engine. One constant table says how Add applies each argument: the name first, the address lines
 * last, with rows tied to arguments by slot and not by position. The policy joins that table to
 * the record type and the commit, query and refusal choices. The constructor hands the policy to
 * the base class and sets up the custom field names for the same record type.
 */
#include "pellamor/lists/OtherNames.h"

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/lists/ListCollectionMembers.h"
#include "pellamor/lists/OtherName.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;
using automation::Variant;

namespace {

// The flag has no public setter; a missing one keeps the new record's True.
void ApplyIsActive(Record& record, const Variant& IsActive) {
  // The downcast holds because this function stands only in the IsActive row of the other names'
  // table, whose policy names OtherName as its type; in another list's table it would be undefined
  // behaviour.
  if (!IsActive.IsMissing()) static_cast<OtherName&>(record).SetIsActive(IsActive.ToBool());
}

using P = AddParameter;

// In the order Add applies them, which is neither the order of the
// arguments nor the address's own.
using OtherNameSlot = OtherNameAdd::Slot;
// clang-format off
constexpr AddParameter kOtherNameAddParameters[] = {
    P::Name(OtherNameSlot::Name),
    P::Kept(OtherNameSlot::AccountNumber),
    P::Kept(OtherNameSlot::AltContact),
    P::Kept(OtherNameSlot::AltPhone),
    P::Kept(OtherNameSlot::CompanyName),
    P::Kept(OtherNameSlot::Contact),
    P::Kept(OtherNameSlot::Email),
    P::Kept(OtherNameSlot::Fax),
    P::Kept(OtherNameSlot::FirstName),
    P::Internal(OtherNameSlot::IsActive, &ApplyIsActive),
    P::Kept(OtherNameSlot::LastName),
    P::Kept(OtherNameSlot::MiddleName),
    P::Kept(OtherNameSlot::Phone),
    P::Kept(OtherNameSlot::Salutation),
    P::Part(OtherNameSlot::AddressLine1, "Address", "Line1"),
    P::Part(OtherNameSlot::AddressLine2, "Address", "Line2"),
    P::Part(OtherNameSlot::AddressLine3, "Address", "Line3"),
    P::Part(OtherNameSlot::AddressCity, "Address", "City"),
    P::Part(OtherNameSlot::AddressCountry, "Address", "Country"),
    P::Part(OtherNameSlot::AddressState, "Address", "State"),
    P::Part(OtherNameSlot::AddressPostalCode, "Address", "PostalCode"),
};
// clang-format on

constexpr ListPolicy kOtherNamePolicy{
    .type = OtherName::kType,
    .commit = {.builder = CommitStyle::Builder::Own, .failedMember = CommitStyle::FailedMember::ByPosition},
    .queries = {.dialect = Queries::Dialect::WholePlainLookup},
    .customFields = CustomFields::NotOnDateSpan,
    .refusals = {.field = errors::ProductField, .cutAfter = "Fenwold error message: "},
    .adds = {.parameters = {kOtherNameAddParameters, OtherNameSlot::kCount}, .errors = Adds::Errors::Cleared},
};

}  // namespace

OtherNames::OtherNames()
    : ListOf(kOtherNamePolicy), customFieldNames_(OtherName::kType.objectType, kNameListCustomFieldSlots) {}

OtherNames::~OtherNames() = default;

const automation::MemberTable* OtherNames::Members() const noexcept {
  // Built once, on the first call, and shared by every instance, so nothing in it may depend on
  // one collection.
  static const automation::MemberTable table("OtherNames", {list_members::NameListMembers()});
  return &table;
}

}  // namespace pellamor
