/*
 * Supplies what the shared list collection needs to handle customers and jobs, and adds renaming,
 * a count-only query and a change event. A constant policy carries the table that says how each
 * argument of Add reaches the new record; the name and the parent have functions of their own
 * there. The constructor hands the base this policy and two callbacks. Through them the base
 * learns whether anyone listens and reports stored records, which then reach the handlers in a
 * temporary collection.
 */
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
  // Starts at one because colons stand between parts: "A:B:C" has two colons and gives 3. An empty
  // part counts too, so "A:" gives 2.
  int16_t parts = 1;
  for (const char c : fullName)
    if (c == ':') ++parts;
  return parts;
}

// ToString runs only for an argument that was given; a missing one yields the fallback text.
std::string TextOr(const Variant& argument, std::string_view missing) {
  return argument.IsMissing() ? std::string(missing) : argument.ToString();
}

// Sets the name even when the argument is missing, to the empty text, whereas ApplyParent then
// leaves the record untouched.
void ApplyName(Record& record, const Variant& Name) { record.SetName(TextOr(Name, "")); }

// The parent's full name, and the sublevel that it gives. A customer added
// without a parent keeps the ones it was made with (none, and 0), and so
// holds no value for either.
void ApplyParent(Record& record, const Variant& Parent) {
  // The cast is unchecked, so this function may only be applied to Customer records; it is entered
  // only in the customer table.
  Customer& customer = static_cast<Customer&>(record);
  const std::string parent = TextOr(Parent, "");
  if (parent.empty()) return;
  customer.SetParent(parent);
  // A record lies one level below its parent, so its sublevel equals the parent's number of parts:
  // parent "A" gives 1, parent "A:B" gives 2.
  customer.SetSublevel(PartsOf(parent));
}

using P = AddParameter;

// In the order Add applies them; Country goes before PostalCode.
using CustomerSlot = CustomerAdd::Slot;
// clang-format off
constexpr AddParameter kCustomerAddParameters[] = {
    P::Internal(CustomerSlot::Name, &ApplyName),
    P::Internal(CustomerSlot::Parent, &ApplyParent),
    P::Kept(CustomerSlot::CustomerType),
    P::Kept(CustomerSlot::Terms),
    P::Kept(CustomerSlot::SalesRep),
    P::Kept(CustomerSlot::SalesTaxCode),
    P::Kept(CustomerSlot::SalesTaxItem),
    P::Kept(CustomerSlot::ResaleNumber),
    P::Kept(CustomerSlot::CreditLimit),
    P::Kept(CustomerSlot::OpeningBalance),
    P::Kept(CustomerSlot::OpeningBalanceDate),
    P::Kept(CustomerSlot::JobStatus),
    P::Kept(CustomerSlot::JobStartDate),
    P::Kept(CustomerSlot::JobProjectedEndDate),
    P::Kept(CustomerSlot::JobEndDate),
    P::Kept(CustomerSlot::JobDescription),
    P::Kept(CustomerSlot::JobType),
    P::Kept(CustomerSlot::AccountNumber),
    P::Kept(CustomerSlot::AltContact),
    P::Kept(CustomerSlot::AltPhone),
    P::Kept(CustomerSlot::CompanyName),
    P::Kept(CustomerSlot::Contact),
    P::Kept(CustomerSlot::Email),
    P::Kept(CustomerSlot::Fax),
    P::Kept(CustomerSlot::FirstName),
    P::Kept(CustomerSlot::IsActive),
    P::Kept(CustomerSlot::LastName),
    P::Kept(CustomerSlot::MiddleName),
    P::Kept(CustomerSlot::Phone),
    P::Kept(CustomerSlot::Salutation),
    P::Part(CustomerSlot::BillToLine1, "BillTo", "Line1"),
    P::Part(CustomerSlot::BillToLine2, "BillTo", "Line2"),
    P::Part(CustomerSlot::BillToLine3, "BillTo", "Line3"),
    P::Part(CustomerSlot::BillToCity, "BillTo", "City"),
    P::Part(CustomerSlot::BillToState, "BillTo", "State"),
    P::Part(CustomerSlot::BillToCountry, "BillTo", "Country"),
    P::Part(CustomerSlot::BillToPostalCode, "BillTo", "PostalCode"),
    P::Part(CustomerSlot::ShipToLine1, "ShipTo", "Line1"),
    P::Part(CustomerSlot::ShipToLine2, "ShipTo", "Line2"),
    P::Part(CustomerSlot::ShipToLine3, "ShipTo", "Line3"),
    P::Part(CustomerSlot::ShipToCity, "ShipTo", "City"),
    P::Part(CustomerSlot::ShipToState, "ShipTo", "State"),
    P::Part(CustomerSlot::ShipToCountry, "ShipTo", "Country"),
    P::Part(CustomerSlot::ShipToPostalCode, "ShipTo", "PostalCode"),
};
// clang-format on

const ListPolicy& CustomerPolicy() {
  // Built on the first call and shared by all Customers objects, so nothing in it may depend on
  // one collection. The parameter count comes from CustomerSlot::kCount, not from the array, so a
  // new slot needs its entry in the array as well.
  static const ListPolicy policy{
      .type = Customer::kType,
      .keys = {.takenError = &errors::CustomerJobDuplicated},
      .queries = {.dateSpan = Queries::DateSpan::EveryStatus},
      .refusals = {.field = errors::ProductResponseField},
      .adds = {.parameters = {kCustomerAddParameters, CustomerSlot::kCount}, .parts = Adds::Parts::New},
      .hierarchy = Hierarchy::ParentLinked,
  };
  return policy;
}

}  // namespace

// Both callbacks use events_, which is constructed after the base, so the base may store them here
// but must not call them before construction is complete.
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
  // The lookup must precede RenameMember, which could otherwise make the record itself turn up
  // under the new name. It also runs without a record, and the result is then false either way.
  if (GetByFullName(newFullName)) return false;
  if (!Cust) return false;
  RenameMember(Cust, NewName);
  return true;
}

// ---- Queries ----

int32_t Customers::ListGetByActiveStatus(fwEnumActiveStatus ActiveStatus, const BalanceCountQuery& given) {
  // Members and errors left by earlier calls go first, so that neither is mistaken for a result of
  // this query.
  Clear();
  Errors()->Clear();
  const xmldom::Document response = SendQuery(
      [&](xmlBldr& builder) {
        // The result counts what the response holds, so a limit on the returned records also
        // limits the count.
        ListQueries::WriteMaxReturned(builder, given.MaxReturned);
        builder.CreateElement("ActiveStatus", EnumToDescription(ActiveStatus, foeActiveStatus));
        BalanceQueries::WriteBalanceFilter(builder, given.BalanceFilter, given.Balance);
      },
      true);
  int32_t found = 0;
  // Only direct children named CustomerRet count, and no Customer is made from them: two of them
  // beside another element give 2, none gives 0.
  for (const xmldom::Node& ret : FirstResponseElement(response).ChildElements())
    if (ret.BaseName() == "CustomerRet") ++found;
  return found;
}

// ---- Events ----

// The collection of the stored records is empty again once the handlers have run.
void Customers::RaiseCustomersChanged(const std::vector<Ref<Record>>& stored) {
  // The new collection has its own event source without handlers, so filling it notifies nobody.
  const Ref<Customers> changed = automation::New<Customers>();
  for (const Ref<Record>& record : stored) changed->AddExisting(record);
  events_.Raise([&](CustomersEvents& sink) { sink.CustomersChanged(changed); });
  // A handler that keeps the collection is left with an empty one, so it must take the records it
  // needs while it runs.
  changed->Clear();
}

// Gives late-bound callers the methods by name; a new method stays out of their reach until it is
// entered here. The table is static, so the returned pointer outlives the object.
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
