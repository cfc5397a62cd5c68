/*
 * Sets up the shared list collection for employees, mostly through data: a table says how each
 * argument of Add reaches the new record, and a policy tells the engine how to commit, query and
 * report errors. The constructor hands that policy to the base class, which does the work. The
 * only state added here is the custom field names.
 */
#include "pellamor/lists/Employees.h"

#include "pellamor/lists/Employee.h"
#include "pellamor/lists/ListCollectionMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

using P = AddParameter;

// In the order Add applies them: the dates last, and only a date given
// changes the record's.
using EmployeeSlot = EmployeeAdd::Slot;
// clang-format off
constexpr AddParameter kEmployeeAddParameters[] = {
    P::Name(EmployeeSlot::Name),
    P::Kept(EmployeeSlot::IsActive),
    P::Kept(EmployeeSlot::Salutation),
    P::Kept(EmployeeSlot::FirstName),
    P::Kept(EmployeeSlot::MiddleName),
    P::Kept(EmployeeSlot::LastName),
    P::Part(EmployeeSlot::AddressLine1, "Address", "Line1"),
    P::Part(EmployeeSlot::AddressLine2, "Address", "Line2"),
    P::Part(EmployeeSlot::AddressLine3, "Address", "Line3"),
    P::Part(EmployeeSlot::AddressCity, "Address", "City"),
    P::Part(EmployeeSlot::AddressState, "Address", "State"),
    P::Part(EmployeeSlot::AddressPostalCode, "Address", "PostalCode"),
    P::Part(EmployeeSlot::AddressCountry, "Address", "Country"),
    P::Kept(EmployeeSlot::PrintAs),
    P::Kept(EmployeeSlot::Phone),
    P::Kept(EmployeeSlot::AltPhone),
    P::Kept(EmployeeSlot::SSN),
    P::Kept(EmployeeSlot::Email),
    P::Kept(EmployeeSlot::EmployeeType),
    P::Kept(EmployeeSlot::Gender),
    P::Kept(EmployeeSlot::AccountNumber),
    P::Kept(EmployeeSlot::HiredDate),
    P::Kept(EmployeeSlot::ReleasedDate),
};
// clang-format on

const ListPolicy& EmployeePolicy() {
  // Built on the first call and shared by all Employees collections, so it must hold nothing that
  // belongs to one of them. The parameter table names its slots because its order is not that of
  // the arguments: AccountNumber comes last there, but before both dates here.
  static const ListPolicy policy{
      .type = Employee::kType,
      .commit = {.builder = CommitStyle::Builder::Own, .failedMember = CommitStyle::FailedMember::ByPosition},
      .queries = {.dateSpan = Queries::DateSpan::EveryStatus},
      .refusals = {.field = "Fenwold: ", .cutAfter = "Fenwold error message: "},
      .adds = {.parameters = {kEmployeeAddParameters, EmployeeSlot::kCount}, .errors = Adds::Errors::Cleared},
  };
  return policy;
}

}  // namespace

// The policy comes from a free function because the base is constructed before any member of this
// class exists.
Employees::Employees()
    : ListOf(EmployeePolicy()), customFieldNames_(Employee::kType.objectType, kNameListCustomFieldSlots) {}

Employees::~Employees() = default;

// Puts CustomFieldNames ahead of the members shared by the name lists.
const automation::MemberTable* Employees::Members() const noexcept {
  // clang-format off
  static const automation::MemberTable table(
      "Employees",
      {automation::Get<&Employees::CustomFieldNames>("CustomFieldNames"), list_members::NameListMembers()});
  // clang-format on
  return &table;
}

}  // namespace pellamor
