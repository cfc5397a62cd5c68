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
  if (!IsActive.IsMissing()) static_cast<OtherName&>(record).SetIsActive(IsActive.ToBool());
}

using P = AddParameter;

// In the order Add applies them, which is neither the order of the
// arguments nor the address's own.
using A = OtherNameAdd::Slot;
// clang-format off
constexpr AddParameter kAddParameters[] = {
    P::Name(A::Name),
    P::Kept(A::AccountNumber),
    P::Kept(A::AltContact),
    P::Kept(A::AltPhone),
    P::Kept(A::CompanyName),
    P::Kept(A::Contact),
    P::Kept(A::Email),
    P::Kept(A::Fax),
    P::Kept(A::FirstName),
    P::Internal(A::IsActive, &ApplyIsActive),
    P::Kept(A::LastName),
    P::Kept(A::MiddleName),
    P::Kept(A::Phone),
    P::Kept(A::Salutation),
    P::Part(A::AddressLine1, "Address", "Line1"),
    P::Part(A::AddressLine2, "Address", "Line2"),
    P::Part(A::AddressLine3, "Address", "Line3"),
    P::Part(A::AddressCity, "Address", "City"),
    P::Part(A::AddressCountry, "Address", "Country"),
    P::Part(A::AddressState, "Address", "State"),
    P::Part(A::AddressPostalCode, "Address", "PostalCode"),
};
// clang-format on

constexpr ListPolicy kOtherNamePolicy{
    .type = OtherName::kType,
    .commit = {.builder = CommitStyle::Builder::Own, .failedMember = CommitStyle::FailedMember::ByPosition},
    .queries = {.dialect = Queries::Dialect::WholePlainLookup},
    .customFields = CustomFields::NotOnDateSpan,
    .refusals = {.field = errors::ProductField, .cutAfter = "Fenwold error message: "},
    .adds = {.parameters = {kAddParameters, A::kCount}, .errors = Adds::Errors::Cleared},
};

}  // namespace

OtherNames::OtherNames()
    : ListOf(kOtherNamePolicy), customFieldNames_(OtherName::kType.objectType, kNameListCustomFieldSlots) {}

OtherNames::~OtherNames() = default;

const automation::MemberTable* OtherNames::Members() const noexcept {
  static const automation::MemberTable table("OtherNames", {list_members::NameListMembers()});
  return &table;
}

}  // namespace pellamor
