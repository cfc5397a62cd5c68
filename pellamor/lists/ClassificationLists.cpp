#include "pellamor/lists/ClassificationLists.h"

#include <utility>

#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Member;
using automation::MemberTable;
using automation::Ref;
using automation::Variant;

namespace {

// ---- Add's arguments ----

void ApplyIsActive(ListRecord& record, const Variant& IsActive) {
  static_cast<FlatClassificationRecord&>(record).SetIsActive(IsActive.IsMissing() || IsActive.ToBool());
}

void ApplyParent(ListRecord& record, const Variant& ParentFullName) {
  static_cast<HierarchicalClassificationRecord&>(record).SetParent(
      ParentFullName.IsMissing() ? std::string() : ParentFullName.ToString());
}

constexpr AddParameter kFlatAdd[] = {
    AddParameter::Name(0),
    AddParameter::Internal("IsActive", 1, &ApplyIsActive),
};
constexpr AddParameter kHierarchicalAdd[] = {
    kFlatAdd[0],
    kFlatAdd[1],
    AddParameter::Internal("ParentFullName", 2, &ApplyParent),
};

// ---- The policies ----

template <class R> Ref<ListRecord> NewRecord() { return automation::New<R>(); }

constexpr ListPolicy kClassesPolicy =
    ClassificationPolicy("Class", foObjectTypeClass, foListClasses, &NewRecord<Class>, kHierarchicalAdd);
constexpr ListPolicy kCustomerTypesPolicy = ClassificationPolicy(
    "CustomerType", foObjectTypeCustomerType, foListCustomerTypes, &NewRecord<CustomerType>, kHierarchicalAdd);
constexpr ListPolicy kJobTypesPolicy =
    ClassificationPolicy("JobType", foObjectTypeJobType, foListJobTypes, &NewRecord<JobType>, kHierarchicalAdd);
constexpr ListPolicy kVendorTypesPolicy = ClassificationPolicy("VendorType", foObjectTypeVendorType, foListVendorTypes,
                                                               &NewRecord<VendorType>, kHierarchicalAdd);
// The flat lists commit in the builder their queries use.
constexpr ListPolicy kShipMethodsPolicy =
    ClassificationPolicy("ShipMethod", foObjectTypeShipMethod, foListShipMethods, &NewRecord<ShipMethod>, kFlatAdd,
                         ListPolicy::CommitBuilder::Own);
constexpr ListPolicy kPaymentMethodsPolicy =
    ClassificationPolicy("PaymentMethod", foObjectTypePaymentMethod, foListPaymentMethods, &NewRecord<PaymentMethod>,
                         kFlatAdd, ListPolicy::CommitBuilder::Own);
constexpr ListPolicy kCustomerMessagesPolicy =
    ClassificationPolicy("CustomerMsg", foObjectTypeCustomerMessage, foListCustomerMessages,
                         &NewRecord<CustomerMessage>, kFlatAdd, ListPolicy::CommitBuilder::Own, true);

// ---- The interfaces' members ----

constexpr Member kItem = automation::Default(automation::Method<&ListCollection::Item>("Item"));
constexpr Member kDelete = automation::Method<&ListCollection::Delete>("Delete");
constexpr Member kErrors = automation::Get<&ListCollection::Errors>("Errors");
constexpr Member kItemExists = automation::Get<&ListCollection::ItemExists>("ItemExists");
constexpr Member kCount = automation::Get<&ListCollection::Count>("Count");
constexpr Member kNewEnum = automation::EnumeratorMember(automation::Get<&ListCollection::NewEnum>("NewEnum"));
constexpr Member kRemove = automation::Method<&ListCollection::Remove>("Remove");
constexpr Member kClear = automation::Method<&ListCollection::Clear>("Clear");
constexpr Member kValidate = automation::Method<&ListCollection::Validate>("Validate");
// Errors to Clear, GetAll to GetByDateSpan and the commits, alike in every
// one of these interfaces.
constexpr Member kMembership[] = {kErrors, kItemExists, kItem, kCount, kNewEnum, kRemove, kClear};
constexpr Member kQueries[] = {
    automation::Method<&ClassificationList::GetAll>("GetAll"),
    automation::Method<&ClassificationList::GetActive>("GetActive"),
    automation::Method<&ListCollection::GetByFullName>("GetByFullName"),
    automation::Method<&ListCollection::GetByListID>("GetByListID"),
    automation::Method<&ClassificationList::GetByNameRange>("GetByNameRange"),
    automation::Method<&ClassificationList::GetByNameMatch>("GetByNameMatch"),
    automation::Method<&ClassificationList::GetByDateSpan>("GetByDateSpan"),
};
constexpr Member kCommits[] = {
    automation::Method<&ClassificationList::Commit2>("Commit2"),
    automation::Method<&ListCollection::Commit>("Commit"),
};

// The order of most of these interfaces (Item to XMLSaveEnd), one table per class C.
template <class C> const MemberTable* StandardMembersOf(std::string_view className) {
  static const MemberTable table(className, {kItem, ListCollection::AddMember(), kDelete, kErrors, kItemExists,
                                             kCount, kNewEnum, kRemove, kClear, kQueries, kCommits, kValidate,
                                             ListCollection::SaveFileMembers()});
  return &table;
}

}  // namespace

// ---- The shared collection ----

ClassificationList::ClassificationList(const ListPolicy& policy) : ListCollection(policy) {}

ClassificationList::~ClassificationList() = default;

automation::MemberLine ClassificationList::MembershipMembers() { return kMembership; }
automation::MemberLine ClassificationList::QueryMembers() { return kQueries; }
automation::MemberLine ClassificationList::CommitMembers() { return kCommits; }

Ref<ListRecord> ClassificationList::AddOf(std::optional<std::string> Name, std::optional<bool> IsActive,
                                          std::optional<std::string> ParentFullName) {
  const auto argument = [](auto value) { return value ? Variant(*value) : Variant::Missing(); };
  automation::Arguments args{argument(std::move(Name)), argument(IsActive)};
  if (Policy().addParameters.size() > args.size()) args.push_back(argument(std::move(ParentFullName)));
  return AddFromArguments(args);
}

int32_t ClassificationList::GetAll(std::optional<int32_t> MaxReturned, std::optional<std::string> sMDBPath) {
  return QueryByStatus(fwStatusAny, MaxReturned.value_or(0), sMDBPath.value_or(""));
}

int32_t ClassificationList::GetActive(std::optional<int32_t> MaxReturned, std::optional<std::string> sMDBPath) {
  return QueryByStatus(fwStatusActive, MaxReturned.value_or(0), sMDBPath.value_or(""));
}

int32_t ClassificationList::GetByNameRange(const std::string& FromName, const std::string& ToName,
                                           std::optional<int32_t> MaxReturned, std::optional<std::string> sMDBPath) {
  return FilteredQuery([&](xmlBldr& builder) { WriteNameRangeFilter(builder, FromName, ToName); }, MaxReturned,
                       sMDBPath);
}

int32_t ClassificationList::GetByNameMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                                           std::optional<int32_t> MaxReturned, std::optional<std::string> sMDBPath) {
  const std::string criterion = EnumToXMLTag(MatchType, foeMatchType);
  return FilteredQuery([&](xmlBldr& builder) { WriteNameFilter(builder, criterion, MatchString); }, MaxReturned,
                       sMDBPath);
}

int32_t ClassificationList::GetByDateSpan(automation::Date FromDate, automation::Date ToDate,
                                          std::optional<int32_t> MaxReturned, std::optional<std::string> sMDBPath) {
  return FilteredQuery([&](xmlBldr& builder) { WriteModifiedDates(builder, FromDate, ToDate); }, MaxReturned,
                       sMDBPath);
}

int32_t ClassificationList::FilteredQuery(const QueryElements& filter, std::optional<int32_t> MaxReturned,
                                          const std::optional<std::string>& sMDBPath) {
  return QueryList(
      [&](xmlBldr& builder) {
        WriteMaxReturned(builder, MaxReturned);
        filter(builder);
      },
      sMDBPath.value_or(""), QueryLoad::ReplaceOnSuccess);
}

void HierarchicalClassificationList::OnMemberAdded(ListRecord& record) { LinkChild(*this, record); }

void HierarchicalClassificationList::OnMembersLoaded() { LinkChildren(*this); }

// ---- The collections ----

Classes::Classes() : HierarchicalListOf<Class>(kClassesPolicy) {}
CustomerTypes::CustomerTypes() : HierarchicalListOf<CustomerType>(kCustomerTypesPolicy) {}
JobTypes::JobTypes() : HierarchicalListOf<JobType>(kJobTypesPolicy) {}
VendorTypes::VendorTypes() : HierarchicalListOf<VendorType>(kVendorTypesPolicy) {}
ShipMethods::ShipMethods() : FlatListOf<ShipMethod>(kShipMethodsPolicy) {}
PaymentMethods::PaymentMethods() : FlatListOf<PaymentMethod>(kPaymentMethodsPolicy) {}
CustomerMessages::CustomerMessages() : FlatListOf<CustomerMessage>(kCustomerMessagesPolicy) {}

const MemberTable* Classes::Members() const noexcept { return StandardMembersOf<Classes>("Classes"); }
const MemberTable* CustomerTypes::Members() const noexcept { return StandardMembersOf<CustomerTypes>("CustomerTypes"); }
const MemberTable* JobTypes::Members() const noexcept { return StandardMembersOf<JobTypes>("JobTypes"); }
const MemberTable* VendorTypes::Members() const noexcept { return StandardMembersOf<VendorTypes>("VendorTypes"); }
const MemberTable* ShipMethods::Members() const noexcept { return StandardMembersOf<ShipMethods>("ShipMethods"); }
const MemberTable* PaymentMethods::Members() const noexcept {
  return StandardMembersOf<PaymentMethods>("PaymentMethods");
}

const MemberTable* CustomerMessages::Members() const noexcept {
  static const MemberTable table("CustomerMessages", {kMembership, AddMember(), kDelete, kQueries, kCommits,
                                                      SaveFileMembers(), kValidate});
  return &table;
}

}  // namespace pellamor
