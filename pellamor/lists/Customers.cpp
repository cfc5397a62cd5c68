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
// clang-format off
constexpr AddParameter kAddParameters[] = {
    P::Internal("Name", 0, &ApplyName),
    P::Internal("Parent", 1, &ApplyParent),
    {"CustomerType", 2},
    {"Terms", 3},
    {"SalesRep", 4},
    {"SalesTaxCode", 5},
    {"SalesTaxItem", 6},
    {"ResaleNumber", 7},
    {"CreditLimit", 8},
    {"OpeningBalance", 9},
    {"OpeningBalanceDate", 10},
    {"JobStatus", 11},
    {"JobStartDate", 12},
    {"JobProjectedEndDate", 13},
    {"JobEndDate", 14},
    {"JobDescription", 15},
    {"JobType", 16},
    {"AccountNumber", 17},
    {"AltContact", 18},
    {"AltPhone", 19},
    {"CompanyName", 20},
    {"Contact", 21},
    {"Email", 22},
    {"Fax", 23},
    {"FirstName", 24},
    {"IsActive", 27},
    {"LastName", 26},
    {"MiddleName", 25},
    {"Phone", 28},
    {"Salutation", 29},
    P::Part("BillToLine1", 30, "BillTo", "Line1"),
    P::Part("BillToLine2", 31, "BillTo", "Line2"),
    P::Part("BillToLine3", 32, "BillTo", "Line3"),
    P::Part("BillToCity", 33, "BillTo", "City"),
    P::Part("BillToState", 34, "BillTo", "State"),
    P::Part("BillToCountry", 36, "BillTo", "Country"),
    P::Part("BillToPostalCode", 35, "BillTo", "PostalCode"),
    P::Part("ShipToLine1", 37, "ShipTo", "Line1"),
    P::Part("ShipToLine2", 38, "ShipTo", "Line2"),
    P::Part("ShipToLine3", 39, "ShipTo", "Line3"),
    P::Part("ShipToCity", 40, "ShipTo", "City"),
    P::Part("ShipToState", 41, "ShipTo", "State"),
    P::Part("ShipToCountry", 43, "ShipTo", "Country"),
    P::Part("ShipToPostalCode", 42, "ShipTo", "PostalCode"),
};
// clang-format on

const ListPolicy& CustomerPolicy() {
  static const ListPolicy policy{
      .type = Customer::kType,
      .keys = {.takenError = &errors::CustomerJobDuplicated},
      .queries = {.dateSpan = Queries::DateSpan::EveryStatus},
      .refusals = {.field = errors::ProductResponseField},
      .adds = {.parameters = kAddParameters, .parts = Adds::Parts::New},
      .hierarchy = Hierarchy::ParentLinked,
  };
  return policy;
}

}  // namespace

Customers::Customers()
    : ListOf(CustomerPolicy(), {.stored = [this](const std::vector<Ref<Record>>& stored) {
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

int32_t Customers::ListGetByActiveStatus(fwEnumActiveStatus ActiveStatus, std::optional<int32_t> MaxReturned,
                                         std::optional<fwEnumOperator> BalanceFilter,
                                         std::optional<Currency> Balance) {
  Clear();
  Errors()->Clear();
  const xmldom::Document response = SendQuery(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, MaxReturned);
        builder.CreateElement("ActiveStatus", EnumToDescription(ActiveStatus, foeActiveStatus));
        BalanceQueries::WriteBalanceFilter(builder, BalanceFilter, Balance);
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
      MembershipMembers(),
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
