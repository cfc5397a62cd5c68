/*
 * Sets up the vendor list as a policy for the shared collection engine, with a few vendor-specific
 * calls on top. The policy ties each Add argument to a property of the new vendor or of its
 * address, and fixes the query style and the handling of errors. Rename and GetMultiple pass their
 * work to inherited helpers, and the member table at the end opens the list's own and inherited
 * methods to late-bound callers.
 */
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
  // A missing argument means active, so a new vendor is inactive only when the caller passes
  // false. The value is converted only when it is present, because the test stops at a missing
  // one.
  static_cast<Vendor&>(record).SetIsActive(IsActive.IsMissing() || IsActive.ToBool());
}

using P = AddParameter;

// In the order Add applies them.
using VendorSlot = VendorAdd::Slot;
// clang-format off
constexpr AddParameter kVendorAddParameters[] = {
    P::Name(VendorSlot::Name),
    P::Kept(VendorSlot::AccountNumber),
    P::Kept(VendorSlot::AltContact),
    P::Kept(VendorSlot::AltPhone),
    P::Kept(VendorSlot::CompanyName),
    P::Kept(VendorSlot::Contact),
    P::Kept(VendorSlot::CreditLimit),
    P::Kept(VendorSlot::EligibleFor1099),
    P::Kept(VendorSlot::Email),
    P::Kept(VendorSlot::Fax),
    P::Kept(VendorSlot::FirstName),
    P::Internal(VendorSlot::IsActive, &ApplyIsActive),
    P::Kept(VendorSlot::LastName),
    P::Kept(VendorSlot::MiddleName),
    P::Kept(VendorSlot::NameOnCheck),
    P::Kept(VendorSlot::OpeningBalance),
    P::Kept(VendorSlot::OpeningBalanceDate),
    P::Kept(VendorSlot::Phone),
    P::Kept(VendorSlot::Salutation),
    P::Kept(VendorSlot::TaxId),
    P::Kept(VendorSlot::Terms),
    P::Kept(VendorSlot::VendorType),
    P::Part(VendorSlot::AddressLine1, "Address", "Line1"),
    P::Part(VendorSlot::AddressLine2, "Address", "Line2"),
    P::Part(VendorSlot::AddressLine3, "Address", "Line3"),
    P::Part(VendorSlot::AddressCity, "Address", "City"),
    P::Part(VendorSlot::AddressState, "Address", "State"),
    P::Part(VendorSlot::AddressPostalCode, "Address", "PostalCode"),
    P::Part(VendorSlot::AddressCountry, "Address", "Country"),
};
// clang-format on

const ListPolicy& VendorPolicy() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for each list made from it. Settings not named here, such as the keys and writes that the
  // to-do policy spells out, keep the defaults of ListPolicy.
  static const ListPolicy policy{
      .type = Vendor::kType,
      .commit = {.builder = CommitStyle::Builder::Own},
      .queries = {.dialect = Queries::Dialect::PagedWithRequestID, .dateSpan = Queries::DateSpan::EveryStatus},
      .refusals = {.field = "Fenwold: ", .cutAfter = "Fenwold error message: "},
      .adds = {.parameters = {kVendorAddParameters, VendorSlot::kCount}, .errors = Adds::Errors::Cleared},
  };
  return policy;
}

}  // namespace

// The base class is built first, from the shared policy; the custom field names then get the
// vendor's object type, which selects the fields assigned to vendors.
Vendors::Vendors() : BalanceListOf(VendorPolicy()), customFieldNames_(Vendor::kType.objectType, kNameListCustomFieldSlots) {}

Vendors::~Vendors() = default;

// ---- Renaming ----

bool Vendors::Rename(const Ref<Vendor>& o, const std::string& NewName) {
  // False means only that no vendor was given. True says that RenameMember returned, not that the
  // product has accepted the new name.
  if (!o) return false;
  RenameMember(o, NewName);
  return true;
}

// ---- Queries ----

Variant Vendors::GetMultiple(const automation::BoundedArray<std::string>& FullNames, const ExportQuery& given) {
  // The outcome is in the collection's members, so callers read it there and not from the returned
  // Variant.
  QueryRoad().Each("FullName", FullNames, given.sMDBPath.value_or(""));
  return {};
}

// The table is a local static, built on the first call and shared by all Vendors objects; it holds
// pointers to members and no data of a single list.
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
