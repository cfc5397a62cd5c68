// The other names of the company file: the collection engine with the other
// name's policy. It differs from the employees' list in three rows: GetAll
// and GetActive send their query with requestID "1" and no row limit,
// GetByDateSpan sends MaxReturned and the two dates alone (no status, no
// custom fields), and the record's state and its address alone decide what
// a commit sends for it.
#pragma once

#include "pellamor/lists/NameListCollection.h"
#include "platform/automation/Export.h"

namespace pellamor {

class OtherName;

// Late-bound callers pass any of Add's 21 arguments.
class PELLAMOR_API OtherNames : public NameListOf<OtherName> {
public:
  OtherNames();

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~OtherNames() override;
};

}  // namespace pellamor
