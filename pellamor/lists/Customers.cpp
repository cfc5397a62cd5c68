#include "pellamor/lists/Customers.h"

#include "pellamor/base/Address.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/DomElements.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/ListCollectionMembers.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Currency;
using automation::Ref;
using automation::Variant;

namespace {

// The number of parts of a full name ("A:B" has two); none for an empty one.
int16_t PartsOf(const std::string& fullName) {
  if (fullName.empty()) return 0;
  int16_t parts = 1;
  for (const char c : fullName)
    if (c == ':') ++parts;
  return parts;
}

std::string TextOr(const Variant& argument, std::string_view missing) {
  return argument.IsMissing() ? std::string(missing) : argument.ToString();
}

void ApplyName(Record& record, const Variant& Name) { record.SetName(TextOr(Name, "")); }

// The parent's full name, and the sublevel that it gives.
void ApplyParent(Record& record, const Variant& Parent) {
  Customer& customer = static_cast<Customer&>(record);
  const std::string parent = TextOr(Parent, "");
  customer.SetParent(parent);
  customer.SetSublevel(PartsOf(parent));
}

using P = AddParameter;

// In the order Add applies them; Country goes before PostalCode.
using A = CustomerAdd::Slot;
// clang-format off
constexpr AddParameter kAddParameters[] = {
    P::Internal(A::Name, &ApplyName),
    P::Internal(A::Parent, &ApplyParent),
    P::Kept(A::CustomerType),
    P::Kept(A::Terms),
    P::Kept(A::SalesRep),
    P::Kept(A::SalesTaxCode),
    P::Kept(A::SalesTaxItem),
    P::Kept(A::ResaleNumber),
    P::Kept(A::CreditLimit),
    P::Kept(A::OpeningBalance),
    P::Kept(A::OpeningBalanceDate),
    P::Kept(A::JobStatus),
    P::Kept(A::JobStartDate),
    P::Kept(A::JobProjectedEndDate),
    P::Kept(A::JobEndDate),
    P::Kept(A::JobDescription),
    P::Kept(A::JobType),
    P::Kept(A::AccountNumber),
    P::Kept(A::AltContact),
    P::Kept(A::AltPhone),
    P::Kept(A::CompanyName),
    P::Kept(A::Contact),
    P::Kept(A::Email),
    P::Kept(A::Fax),
    P::Kept(A::FirstName),
    P::Kept(A::IsActive),
    P::Kept(A::LastName),
    P::Kept(A::MiddleName),
    P::Kept(A::Phone),
    P::Kept(A::Salutation),
    P::Part(A::BillToLine1, "BillTo", "Line1"),
    P::Part(A::BillToLine2, "BillTo", "Line2"),
    P::Part(A::BillToLine3, "BillTo", "Line3"),
    P::Part(A::BillToCity, "BillTo", "City"),
    P::Part(A::BillToState, "BillTo", "State"),
    P::Part(A::BillToCountry, "BillTo", "Country"),
    P::Part(A::BillToPostalCode, "BillTo", "PostalCode"),
    P::Part(A::ShipToLine1, "ShipTo", "Line1"),
    P::Part(A::ShipToLine2, "ShipTo", "Line2"),
    P::Part(A::ShipToLine3, "ShipTo", "Line3"),
    P::Part(A::ShipToCity, "ShipTo", "City"),
    P::Part(A::ShipToState, "ShipTo", "State"),
    P::Part(A::ShipToCountry, "ShipTo", "Country"),
    P::Part(A::ShipToPostalCode, "ShipTo", "PostalCode"),
};
// clang-format on

const ListPolicy& CustomerPolicy() {
  static const ListPolicy policy{
      .type = Customer::kType,
      .keys = {.takenError = &errors::CustomerJobDuplicated},
      .queries = {.dateSpan = Queries::DateSpan::EveryStatus},
      .refusals = {.field = errors::ProductResponseField},
      .adds = {.parameters = {kAddParameters, A::kCount}, .parts = Adds::Parts::New},
      .hierarchy = Hierarchy::ParentLinked,
  };
  return policy;
}

}  // namespace

Customers::Customers()
    : BalanceListOf(CustomerPolicy(), {.stored = [this](const std::vector<Ref<Record>>& stored) {
                                  RaiseCustomersChanged(stored);
                                },
                                .storedWanted = [this] { return events_.Count() > 0; }}),
      customFieldNames_(Customer::kType.objectType, kNameListCustomFieldSlots) {}

Customers::~Customers() = default;

// ---- Renaming ----

// A job's new full name is its parent's, ":" and the new name: that is the
// name that must be free.
bool Customers::Rename(const Ref<Customer>& Cust, const std::string& NewName) {
  const std::string newFullName = Cust ? FullNameAfterRename(*Cust, NewName) : NewName;
  if (GetByFullName(newFullName)) return false;
  if (!Cust) return false;
  RenameMember(Cust, NewName);
  return true;
}

// ---- Queries ----

int32_t Customers::ListGetByActiveStatus(fwEnumActiveStatus ActiveStatus, const BalanceCountQuery& given) {
  Clear();
  Errors()->Clear();
  const xmldom::Document response = SendQuery(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, given.MaxReturned);
        builder.CreateElement("ActiveStatus", EnumToDescription(ActiveStatus, foeActiveStatus));
        BalanceQueries::WriteBalanceFilter(builder, given.BalanceFilter, given.Balance);
      },
      true);
  int32_t found = 0;
  for (const xmldom::Node& ret : FirstResponseElement(response).ChildElements())
    if (ret.BaseName() == "CustomerRet") ++found;
  return found;
}

// ---- Events ----

// The collection of the stored records is empty again once the handlers have run.
void Customers::RaiseCustomersChanged(const std::vector<Ref<Record>>& stored) {
  const Ref<Customers> changed = automation::New<Customers>();
  for (const Ref<Record>& record : stored) changed->AddExisting(record);
  events_.Raise([&](CustomersEvents& sink) { sink.CustomersChanged(changed); });
  changed->Clear();
}

const automation::MemberTable* Customers::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("Customers", {
      Get<&Customers::CustomFieldNames>("CustomFieldNames"),
      collection_members::MembershipOf<RecordCollection>(),
      Method<&Customers::AddExisting>("AddExisting"),
      AddMember(),
      Method<&ListCollection::Delete>("Delete"),
      Method<&Customers::Rename>("Rename"),
      Method<&Customers::ListGetByActiveStatus>("ListGetByActiveStatus"),
      Method<&Customers::GetAll>("GetAll"),
      Method<&Customers::GetActive>("GetActive"),
      Method<&ListCollection::GetByFullName>("GetByFullName"),
      Method<&ListCollection::GetByListID>("GetByListID"),
      list_members::kBalanceQueriesAndCommits<Customers>,
      Method<&ListCollection::Validate>("Validate"),
      SaveFileMembers(),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
