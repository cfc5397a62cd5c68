/*
 * Gives each classification collection two constant things: the policy its ListOf engine runs by,
 * and the table of members that late-bound callers see. An Add's arguments reach the new record
 * through the parameter array its policy names, where the flag and the parent pass through small
 * functions that cast the record and call its library-internal setter. The hierarchical lists take
 * their policy from one builder that differs only in record type, while the flat lists spell
 * theirs out. The member tables are built on first use and shared by every instance of a
 * collection class.
 */
#include "pellamor/lists/ClassificationLists.h"

#include <utility>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/ListCollectionMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Member;
using automation::MemberTable;
using automation::Ref;
using automation::Variant;
using namespace list_members;

namespace {

// ---- Add's arguments ----

void ApplyParentFullName(Record& record, const Variant& ParentFullName) {
  // The cast is unchecked and holds because only HierarchicalPolicy names this function, and its
  // four record types all derive from HierarchicalClassificationRecord. A missing argument still
  // calls SetParent, with an empty name, which CheckParent later takes as a record without a
  // parent.
  static_cast<HierarchicalClassificationRecord&>(record).SetParent(
      ParentFullName.IsMissing() ? std::string() : ParentFullName.ToString());
}

// clang-format off
constexpr AddParameter kFlatAdd[] = {
    AddParameter::Name(FlatAdd::Slot::Name),
    AddParameter::Internal(FlatAdd::Slot::IsActive, &ApplyIsActiveArgument),
};
// The slots come from HierarchicalAdd, so a change to that argument list must be matched here and
// in the kCount that goes with the array.
constexpr AddParameter kHierarchicalAdd[] = {
    AddParameter::Name(HierarchicalAdd::Slot::Name),
    AddParameter::Internal(HierarchicalAdd::Slot::IsActive, &ApplyIsActiveArgument),
    AddParameter::Internal(HierarchicalAdd::Slot::ParentFullName, &ApplyParentFullName),
};
// clang-format on

// ---- The policies ----

// A hierarchical list of records of the type given.
constexpr ListPolicy HierarchicalPolicy(const RecordType& type) {
  // Sets neither commit nor adds.errors, so hierarchical lists keep the engine's defaults for
  // both, where the flat lists name kOwnBuilder.
  return {.type = type,
          .writes = kPlainListWrites,
          .queries = kPlainListQueries,
          .refusals = kPlainListRefusals,
          .adds = {.parameters = {kHierarchicalAdd, HierarchicalAdd::Slot::kCount}},
          .hierarchy = Hierarchy::ParentLinked};
}

constexpr ListPolicy kClassesPolicy = HierarchicalPolicy(Class::kType);
constexpr ListPolicy kCustomerTypesPolicy = HierarchicalPolicy(CustomerType::kType);
constexpr ListPolicy kJobTypesPolicy = HierarchicalPolicy(JobType::kType);
constexpr ListPolicy kVendorTypesPolicy = HierarchicalPolicy(VendorType::kType);
// The flat lists commit in the builder their queries use.
constexpr ListPolicy kShipMethodsPolicy{.type = ShipMethod::kType,
                                        .writes = kPlainListWrites,
                                        .commit = kOwnBuilder,
                                        .queries = kPlainListQueries,
                                        .refusals = kPlainListRefusals,
                                        .adds = {.parameters = {kFlatAdd, FlatAdd::Slot::kCount}}};
constexpr ListPolicy kPaymentMethodsPolicy{.type = PaymentMethod::kType,
                                           .writes = kPlainListWrites,
                                           .commit = kOwnBuilder,
                                           .queries = kPlainListQueries,
                                           .refusals = kPlainListRefusals,
                                           .adds = {.parameters = {kFlatAdd, FlatAdd::Slot::kCount}}};
// Differs from the other two flat policies only in Errors::Cleared: this list's Add clears Errors,
// the others keep the default.
constexpr ListPolicy kCustomerMessagesPolicy{
    .type = CustomerMessage::kType,
    .writes = kPlainListWrites,
    .commit = kOwnBuilder,
    .queries = kPlainListQueries,
    .refusals = kPlainListRefusals,
    .adds = {.parameters = {kFlatAdd, FlatAdd::Slot::kCount}, .errors = Adds::Errors::Cleared}};

// ---- The interfaces' members ----

// The order of most of these interfaces (Item to XMLSaveEnd), one table per class C.
template <class C> const MemberTable* StandardMembersOf(std::string_view className) {
  // clang-format off
  static const MemberTable table(className,
                                 {kItem, ListCollection::AddMember(), kDelete, kErrors, kItemExists, kCount, kNewEnum,
                                  kRemove, kClear, kLookups, kDateSpanAndCommits, kValidate,
                                  ListCollection::SaveFileMembers()});
  // clang-format on
  return &table;
}

}  // namespace

// ---- Add's shared arguments ----

void ApplyIsActiveArgument(Record& record, const Variant& IsActive) {
  // IsMissing is tested first, so ToBool never sees a missing argument and an omitted flag gives
  // True. The record must derive from FlatClassificationRecord, since the cast is unchecked, and
  // must still be New, or SetIsActive refuses.
  static_cast<FlatClassificationRecord&>(record).SetIsActive(IsActive.IsMissing() || IsActive.ToBool());
}

// ---- The collections ----

Classes::Classes() : ListOf(kClassesPolicy) {}
CustomerTypes::CustomerTypes() : ListOf(kCustomerTypesPolicy) {}
JobTypes::JobTypes() : ListOf(kJobTypesPolicy) {}
VendorTypes::VendorTypes() : ListOf(kVendorTypesPolicy) {}
ShipMethods::ShipMethods() : ListOf(kShipMethodsPolicy) {}
PaymentMethods::PaymentMethods() : ListOf(kPaymentMethodsPolicy) {}
CustomerMessages::CustomerMessages() : ListOf(kCustomerMessagesPolicy) {}

// Each template argument has its own static table, so the name passed counts only on the first
// call for that class. The class and the name must therefore always be given as the same pair.
const MemberTable* Classes::Members() const noexcept { return StandardMembersOf<Classes>("Classes"); }
const MemberTable* CustomerTypes::Members() const noexcept { return StandardMembersOf<CustomerTypes>("CustomerTypes"); }
const MemberTable* JobTypes::Members() const noexcept { return StandardMembersOf<JobTypes>("JobTypes"); }
const MemberTable* VendorTypes::Members() const noexcept { return StandardMembersOf<VendorTypes>("VendorTypes"); }
const MemberTable* ShipMethods::Members() const noexcept { return StandardMembersOf<ShipMethods>("ShipMethods"); }
const MemberTable* PaymentMethods::Members() const noexcept {
  return StandardMembersOf<PaymentMethods>("PaymentMethods");
}

// Has a table of its own because its order differs: Errors and ItemExists lead, Add and Delete
// follow Clear, and Validate comes after the save file members. Moving this class to
// StandardMembersOf would reorder its interface.
const MemberTable* CustomerMessages::Members() const noexcept {
  // clang-format off
  static const MemberTable table("CustomerMessages", {kErrors, kItemExists, kItem, kCount, kNewEnum, kRemove, kClear,
                                                      AddMember(), kDelete, kLookups, kDateSpanAndCommits,
                                                      SaveFileMembers(), kValidate});
  // clang-format on
  return &table;
}

}  // namespace pellamor
