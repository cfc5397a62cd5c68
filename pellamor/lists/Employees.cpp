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
// clang-format off
constexpr AddParameter kAddParameters[] = {
    P::Name(0),
    {"IsActive", 1},
    {"Salutation", 2},
    {"FirstName", 3},
    {"MiddleName", 4},
    {"LastName", 5},
    P::Part("AddressLine1", 6, "Address", "Line1"),
    P::Part("AddressLine2", 7, "Address", "Line2"),
    P::Part("AddressLine3", 8, "Address", "Line3"),
    P::Part("AddressCity", 9, "Address", "City"),
    P::Part("AddressState", 10, "Address", "State"),
    P::Part("AddressPostalCode", 11, "Address", "PostalCode"),
    P::Part("AddressCountry", 12, "Address", "Country"),
    {"PrintAs", 13},
    {"Phone", 14},
    {"AltPhone", 15},
    {"SSN", 16},
    {"Email", 17},
    {"EmployeeType", 18},
    {"Gender", 19},
    {"AccountNumber", 22},
    {"HiredDate", 20},
    {"ReleasedDate", 21},
};
// clang-format on

const ListPolicy& EmployeePolicy() {
  static const ListPolicy policy{
      .type = Employee::kType,
      .commit = {.builder = CommitStyle::Builder::Own, .failedMember = CommitStyle::FailedMember::ByPosition},
      .queries = {.dateSpan = Queries::DateSpan::EveryStatus},
      .refusals = {.field = "Fenwold: ", .cutAfter = "Fenwold error message: "},
      .adds = {.parameters = kAddParameters, .errors = Adds::Errors::Cleared},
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
