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
// clang-format off
constexpr AddParameter kAddParameters[] = {
    P::Name(0),
    {"AccountNumber", 2},
    {"AltContact", 3},
    {"AltPhone", 4},
    {"CompanyName", 1},
    {"Contact", 5},
    {"Email", 6},
    {"Fax", 7},
    {"FirstName", 8},
    P::Internal("IsActive", 20, &ApplyIsActive),
    {"LastName", 10},
    {"MiddleName", 9},
    {"Phone", 11},
    {"Salutation", 12},
    P::Part("AddressLine1", 13, "Address", "Line1"),
    P::Part("AddressLine2", 14, "Address", "Line2"),
    P::Part("AddressLine3", 15, "Address", "Line3"),
    P::Part("AddressCity", 16, "Address", "City"),
    P::Part("AddressCountry", 19, "Address", "Country"),
    P::Part("AddressState", 17, "Address", "State"),
    P::Part("AddressPostalCode", 18, "Address", "PostalCode"),
};
// clang-format on


constexpr ListPolicy kOtherNamePolicy{
    .type = OtherName::kType,
    .commit = {.builder = CommitStyle::Builder::Own, .failedMember = CommitStyle::FailedMember::ByPosition},
    .queries = {.dialect = Queries::Dialect::WholePlainLookup},
    .customFields = CustomFields::NotOnDateSpan,
    .refusals = {.field = errors::ProductField, .cutAfter = "Fenwold error message: "},
    .adds = {.parameters = kAddParameters, .errors = Adds::Errors::Cleared},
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
