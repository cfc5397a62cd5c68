#include "pellamor/lists/Employees.h"

#include "pellamor/lists/Employee.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;
using automation::Variant;

namespace {

using P = AddParameter;

// In the order Add applies them: the dates last, and only a date given
// changes the record's.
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

const ListPolicy& EmployeePolicy() {
  static const ListPolicy policy{
      .recordName = "Employee",
      .objectType = foObjectTypeEmployee,
      .listType = foListEmployees,
      .newMember = [] { return Ref<ListRecord>(automation::New<Employee>()); },
      .commitBuilder = ListPolicy::CommitBuilder::Own,
      .refusedField = "Fenwold: ",
      .refusedMessageAfter = "Fenwold error message: ",
      .addParameters = kAddParameters,
      .addClearsErrors = true,
  };
  return policy;
}

}  // namespace

Employees::Employees() : NameListCollection(EmployeePolicy()) {}

Employees::~Employees() = default;

Ref<Employee> Employees::Item(const Variant& vntIndexKey) const {
  return ListCollection::Item(vntIndexKey).As<Employee>();
}

Ref<Employee> Employees::Add(std::optional<std::string> Name) {
  return AddFromArguments({Name ? Variant(*Name) : Variant::Missing()}).As<Employee>();
}

// ---- Queries: the name lists' own, with no balance to filter by ----

int32_t Employees::GetAll(std::optional<int32_t> MaxReturned, std::optional<std::string> sMDBPath) {
  return NameListCollection::GetAll(MaxReturned, {}, {}, std::move(sMDBPath));
}

int32_t Employees::GetActive(std::optional<int32_t> MaxReturned, std::optional<std::string> sMDBPath) {
  return NameListCollection::GetActive(MaxReturned, {}, {}, std::move(sMDBPath));
}

int32_t Employees::GetByNameRange(const std::string& FromName, const std::string& ToName,
                                  std::optional<int32_t> MaxReturned, std::optional<std::string> sMDBPath) {
  return NameListCollection::GetByNameRange(FromName, ToName, MaxReturned, {}, {}, std::move(sMDBPath));
}

int32_t Employees::GetByNameMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                                  std::optional<int32_t> MaxReturned, std::optional<std::string> sMDBPath) {
  return NameListCollection::GetByNameMatch(MatchString, MatchType, MaxReturned, {}, {}, std::move(sMDBPath));
}

int32_t Employees::GetByDateSpan(automation::Date FromDate, automation::Date ToDate,
                                 std::optional<int32_t> MaxReturned, std::optional<std::string> sMDBPath) {
  return NameListCollection::GetByDateSpan(FromDate, ToDate, MaxReturned, {}, {}, std::move(sMDBPath));
}

const automation::MemberTable* Employees::Members() const noexcept {
  using namespace automation;
  static const MemberTable table("Employees", {
      Get<&Employees::CustomFieldNames>("CustomFieldNames"),
      MembershipMembers(),
      AddMember(),
      Method<&ListCollection::Delete>("Delete"),
      Method<&Employees::GetAll>("GetAll"),
      Method<&Employees::GetActive>("GetActive"),
      Method<&ListCollection::GetByFullName>("GetByFullName"),
      Method<&ListCollection::GetByListID>("GetByListID"),
      Method<&Employees::GetByNameRange>("GetByNameRange"),
      Method<&Employees::GetByNameMatch>("GetByNameMatch"),
      Method<&Employees::GetByDateSpan>("GetByDateSpan"),
      Method<&NameListCollection::Commit2>("Commit2"),
      Method<&ListCollection::Commit>("Commit"),
      SaveFileMembers(),
      Method<&ListCollection::Validate>("Validate"),
  });
  return &table;
}

}  // namespace pellamor
