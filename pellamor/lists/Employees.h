// The employees of the company file: the collection engine with the
// employee's policy. Its queries are the name lists' queries without a
// balance filter; the company's master collection adds and commits.
#pragma once

#include "pellamor/lists/NameListCollection.h"
#include "platform/automation/Export.h"

namespace pellamor {

class Employee;

// Late-bound callers pass any of Add's 23 arguments.
class PELLAMOR_API Employees : public NameListOf<Employee> {
public:
  Employees();

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~Employees() override;
};

}  // namespace pellamor
