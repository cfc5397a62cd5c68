// The employees of the company file: the collection engine with the
// employee's policy. Its queries are the name lists' queries without a
// balance filter; the company's master collection adds and commits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/lists/NameListCollection.h"
#include "platform/automation/Export.h"

namespace pellamor {

class Employee;

class PELLAMOR_API Employees : public NameListWithoutBalances {
public:
  Employees();

  automation::Ref<Employee> Item(const automation::Variant& vntIndexKey) const;
  // A New record under its name; master collection only. Nothing is sent
  // before Commit. Late-bound callers pass any of its 23 arguments; C++
  // callers set the other fields afterwards.
  automation::Ref<Employee> Add(std::optional<std::string> Name = {});

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~Employees() override;
};

}  // namespace pellamor
