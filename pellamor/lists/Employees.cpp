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
using A = EmployeeAdd::Slot;
// clang-format off
constexpr AddParameter kAddParameters[] = {
    P::Name(A::Name),
    P::Kept(A::IsActive),
    P::Kept(A::Salutation),
    P::Kept(A::FirstName),
    P::Kept(A::MiddleName),
    P::Kept(A::LastName),
    P::Part(A::AddressLine1, "Address", "Line1"),
    P::Part(A::AddressLine2, "Address", "Line2"),
    P::Part(A::AddressLine3, "Address", "Line3"),
    P::Part(A::AddressCity, "Address", "City"),
    P::Part(A::AddressState, "Address", "State"),
    P::Part(A::AddressPostalCode, "Address", "PostalCode"),
    P::Part(A::AddressCountry, "Address", "Country"),
    P::Kept(A::PrintAs),
    P::Kept(A::Phone),
    P::Kept(A::AltPhone),
    P::Kept(A::SSN),
    P::Kept(A::Email),
    P::Kept(A::EmployeeType),
    P::Kept(A::Gender),
    P::Kept(A::AccountNumber),
    P::Kept(A::HiredDate),
    P::Kept(A::ReleasedDate),
};
// clang-format on

const ListPolicy& EmployeePolicy() {
  static const ListPolicy policy{
      .type = Employee::kType,
      .commit = {.builder = CommitStyle::Builder::Own, .failedMember = CommitStyle::FailedMember::ByPosition},
      .queries = {.dateSpan = Queries::DateSpan::EveryStatus},
      .refusals = {.field = "Fenwold: ", .cutAfter = "Fenwold error message: "},
      .adds = {.parameters = {kAddParameters, A::kCount}, .errors = Adds::Errors::Cleared},
  };
  return policy;
}

}  // namespace

Employees::Employees()
    : ListOf(EmployeePolicy()), customFieldNames_(Employee::kType.objectType, kNameListCustomFieldSlots) {}

Employees::~Employees() = default;

const automation::MemberTable* Employees::Members() const noexcept {
  // clang-format off
  static const automation::MemberTable table(
      "Employees",
      {automation::Get<&Employees::CustomFieldNames>("CustomFieldNames"), list_members::NameListMembers()});
  // clang-format on
  return &table;
}

}  // namespace pellamor
