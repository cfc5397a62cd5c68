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
using A = VendorAdd::Slot;
// clang-format off
constexpr AddParameter kAddParameters[] = {
    P::Name(A::Name),
    P::Kept(A::AccountNumber),
    P::Kept(A::AltContact),
    P::Kept(A::AltPhone),
    P::Kept(A::CompanyName),
    P::Kept(A::Contact),
    P::Kept(A::CreditLimit),
    P::Kept(A::EligibleFor1099),
    P::Kept(A::Email),
    P::Kept(A::Fax),
    P::Kept(A::FirstName),
    P::Internal(A::IsActive, &ApplyIsActive),
    P::Kept(A::LastName),
    P::Kept(A::MiddleName),
    P::Kept(A::NameOnCheck),
    P::Kept(A::OpeningBalance),
    P::Kept(A::OpeningBalanceDate),
    P::Kept(A::Phone),
    P::Kept(A::Salutation),
    P::Kept(A::TaxId),
    P::Kept(A::Terms),
    P::Kept(A::VendorType),
    P::Part(A::AddressLine1, "Address", "Line1"),
    P::Part(A::AddressLine2, "Address", "Line2"),
    P::Part(A::AddressLine3, "Address", "Line3"),
    P::Part(A::AddressCity, "Address", "City"),
    P::Part(A::AddressState, "Address", "State"),
    P::Part(A::AddressPostalCode, "Address", "PostalCode"),
    P::Part(A::AddressCountry, "Address", "Country"),
};
// clang-format on

const ListPolicy& VendorPolicy() {
  static const ListPolicy policy{
      .type = Vendor::kType,
      .commit = {.builder = CommitStyle::Builder::Own},
      .queries = {.dialect = Queries::Dialect::PagedWithRequestID, .dateSpan = Queries::DateSpan::EveryStatus},
      .refusals = {.field = "Fenwold: ", .cutAfter = "Fenwold error message: "},
      .adds = {.parameters = {kAddParameters, A::kCount}, .errors = Adds::Errors::Cleared},
  };
  return policy;
}

}  // namespace

Vendors::Vendors() : BalanceListOf(VendorPolicy()), customFieldNames_(Vendor::kType.objectType, kNameListCustomFieldSlots) {}

Vendors::~Vendors() = default;

// ---- Renaming ----

bool Vendors::Rename(const Ref<Vendor>& o, const std::string& NewName) {
  if (!o) return false;
  RenameMember(o, NewName);
  return true;
}

// ---- Queries ----

Variant Vendors::GetMultiple(const automation::BoundedArray<std::string>& FullNames, const ExportQuery& given) {
  QueryRoad().Each("FullName", FullNames, given.sMDBPath.value_or(""));
  return {};
}

const automation::MemberTable* Vendors::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("Vendors", {
      Get<&Vendors::CustomFieldNames>("CustomFieldNames"),
      collection_members::MembershipOf<RecordCollection>(),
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
