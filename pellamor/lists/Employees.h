// The employees of the company file: the collection engine with the
// employee's policy. Its queries are the name lists' queries without a
// balance filter; the company's master collection adds and commits.
#pragma once

#include "pellamor/base/ListCollection.h"
#include "pellamor/lists/NameLists.h"
#include "platform/automation/BoundedArray.h"
#include "platform/automation/Export.h"

namespace pellamor {

class Employee;

// Add takes the name: a New record under its name; master collection only.
// Nothing is sent before Commit. Late-bound callers pass any of Add's 23
// arguments; C++ callers set the other fields afterwards.
class PELLAMOR_API Employees : public ListOf<Employee, AddTakes<std::string>> {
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
