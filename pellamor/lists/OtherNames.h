// The other names of the company file: the collection engine with the other
// name's policy. It differs from the employees' list in three rows: GetAll
// and GetActive send their query with requestID "1" and no row limit,
// GetByDateSpan sends MaxReturned and the two dates alone (no status, no
// custom fields), and the record's state and its address alone decide what
// a commit sends for it.
#pragma once

#include <optional>
#include <string>

#include "pellamor/lists/NameListCollection.h"
#include "platform/automation/Export.h"

namespace pellamor {

class OtherName;

class PELLAMOR_API OtherNames : public NameListWithoutBalances {
public:
  OtherNames();

  automation::Ref<OtherName> Item(const automation::Variant& vntIndexKey) const;
  // A New record under its name; master collection only. Nothing is sent
  // before Commit. Late-bound callers pass any of its 21 arguments; C++
  // callers set the other fields afterwards.
  automation::Ref<OtherName> Add(std::optional<std::string> Name = {});

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~OtherNames() override;
};

}  // namespace pellamor
