// The employees of the company file: the collection engine with the
// employee's policy. Its queries are the name lists' queries without a
// balance filter; the company's master collection adds and commits.
#pragma once

#include "pellamor/base/ListCollection.h"
#include "pellamor/lists/NameLists.h"
#include "platform/automation/BoundedArray.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

class Employee;

// Add's arguments, in the interface's order.
#define PELLAMOR_EMPLOYEE_ADD(X)                                                                                  \
  X(std::string, Name) X(bool, IsActive) X(std::string, Salutation) X(std::string, FirstName)                    \
  X(std::string, MiddleName) X(std::string, LastName) PELLAMOR_ADDRESS_ARGUMENTS(X, Address)                     \
  X(std::string, PrintAs) X(std::string, Phone) X(std::string, AltPhone) X(std::string, SSN) X(std::string, Email) \
  X(fwEnumEmployeeType, EmployeeType) X(fwEnumGenderType, Gender) X(automation::Date, HiredDate)                  \
  X(automation::Date, ReleasedDate) X(std::string, AccountNumber)
PELLAMOR_NAMED_ARGUMENTS(EmployeeAdd, PELLAMOR_EMPLOYEE_ADD);

// Add: a New record under its name; master collection only. Nothing is sent
// before Commit.
class PELLAMOR_API Employees : public ListOf<Employee, EmployeeAdd> {
public:
  Employees();

  // The names of the company's custom fields assigned to the record type,
  // in slots 1 to 7; gathered on the first read and kept.
  automation::BoundedArray<std::string> CustomFieldNames() { return customFieldNames_.Names(); }

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~Employees() override;

private:
  AssignedCustomFieldNames customFieldNames_;
};

}  // namespace pellamor
