#include "pellamor/lists/Vendors.h"

#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/ListCollectionMembers.h"
#include "pellamor/lists/Vendor.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;
using automation::Variant;

namespace {

// The flag is stored without the version gate.
void ApplyIsActive(Record& record, const Variant& IsActive) {
  static_cast<Vendor&>(record).SetIsActive(IsActive.IsMissing() || IsActive.ToBool());
}

using P = AddParameter;

// In the order Add applies them.
// clang-format off
constexpr AddParameter kAddParameters[] = {
    P::Name(0),
    {"AccountNumber", 9},
    {"AltContact", 10},
    {"AltPhone", 11},
    {"CompanyName", 1},
    {"Contact", 12},
    {"CreditLimit", 5},
    {"EligibleFor1099", 27},
    {"Email", 13},
    {"Fax", 14},
    {"FirstName", 15},
    P::Internal("IsActive", 28, &ApplyIsActive),
    {"LastName", 17},
    {"MiddleName", 16},
    {"NameOnCheck", 3},
    {"OpeningBalance", 7},
    {"OpeningBalanceDate", 8},
    {"Phone", 18},
    {"Salutation", 19},
    {"TaxId", 6},
    {"Terms", 4},
    {"VendorType", 2},
    P::Part("AddressLine1", 20, "Address", "Line1"),
    P::Part("AddressLine2", 21, "Address", "Line2"),
    P::Part("AddressLine3", 22, "Address", "Line3"),
    P::Part("AddressCity", 23, "Address", "City"),
    P::Part("AddressState", 24, "Address", "State"),
    P::Part("AddressPostalCode", 25, "Address", "PostalCode"),
    P::Part("AddressCountry", 26, "Address", "Country"),
};
// clang-format on

const ListPolicy& VendorPolicy() {
  static const ListPolicy policy{
      .type = Vendor::kType,
      .commit = {.builder = CommitStyle::Builder::Own},
      .queries = {.dialect = Queries::Dialect::PagedWithRequestID, .dateSpan = Queries::DateSpan::EveryStatus},
      .refusals = {.field = "Fenwold: ", .cutAfter = "Fenwold error message: "},
      .adds = {.parameters = kAddParameters, .errors = Adds::Errors::Cleared},
  };
  return policy;
}

}  // namespace

Vendors::Vendors() : ListOf(VendorPolicy()), customFieldNames_(Vendor::kType.objectType, kNameListCustomFieldSlots) {}

Vendors::~Vendors() = default;

// ---- Renaming ----

bool Vendors::Rename(const Ref<Vendor>& o, const std::string& NewName) {
  if (!o) return false;
  RenameMember(o, NewName);
  return true;
}

// ---- Queries ----

Variant Vendors::GetMultiple(const automation::BoundedArray<std::string>& FullNames,
                             std::optional<std::string> sMDBPath) {
  QueryRoad().Each("FullName", FullNames, sMDBPath.value_or(""));
  return {};
}

const automation::MemberTable* Vendors::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("Vendors", {
      Get<&Vendors::CustomFieldNames>("CustomFieldNames"),
      MembershipMembers(),
      AddMember(),
      Method<&ListCollection::Delete>("Delete"),
      Method<&Vendors::Rename>("Rename"),
      Method<&Vendors::GetAll>("GetAll"),
      Method<&Vendors::GetActive>("GetActive"),
      Method<&ListCollection::GetByFullName>("GetByFullName"),
      Method<&Vendors::GetMultiple>("GetMultiple"),
      Method<&ListCollection::GetByListID>("GetByListID"),
      list_members::kBalanceQueriesAndCommits<Vendors>,
      SaveFileMembers(),
      Method<&ListCollection::Validate>("Validate"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
