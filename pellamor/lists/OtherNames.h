// The other names of the company file: the collection engine with the other
// name's policy. It differs from the employees' list in three rows: GetAll
// and GetActive send their query with requestID "1" and no row limit,
// GetByDateSpan sends MaxReturned and the two dates alone (no status, no
// custom fields), and the record's state and its address alone decide what
// a commit sends for it.
#pragma once

#include "pellamor/base/ListCollection.h"
#include "pellamor/lists/NameLists.h"
#include "platform/automation/BoundedArray.h"
#include "platform/automation/Export.h"

namespace pellamor {

class OtherName;

// Add takes the name: a New record under its name; master collection only.
// Nothing is sent before Commit. Late-bound callers pass any of Add's 21
// arguments; C++ callers set the other fields afterwards.
class PELLAMOR_API OtherNames : public ListOf<OtherName, AddTakes<std::string>> {
public:
  OtherNames();

  // The names of the company's custom fields assigned to the record type,
  // in slots 1 to 7; gathered on the first read and kept.
  automation::BoundedArray<std::string> CustomFieldNames() { return customFieldNames_.Names(); }

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~OtherNames() override;

private:
  AssignedCustomFieldNames customFieldNames_;
};

}  // namespace pellamor
