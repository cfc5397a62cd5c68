// The thread's enumeration tables: the Enumerations collection that clients
// see, and the library's own reference to every table.
//
// Each thread builds its own tables at start-up and no other thread sees
// them, so nothing here is locked.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "pellamor/core/PMEnum.h"
#include "platform/automation/Export.h"
#include "platform/automation/KeyedCollection.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"

namespace pellamor {

// The registered tables, each at the position of its foEnumerationType value.
class PELLAMOR_API Enumerations : public LibraryObject {
public:
  // Adds a table at the end under key (a key in use is the collection's
  // duplicate-key error). The result is always empty.
  automation::Variant AddObject(const automation::Ref<PMEnum>& table, const std::string& key);
  // The table at that position; one outside 1..Count raises the collection's error.
  automation::Ref<PMEnum> Item(foEnumerationType position) const;
  int32_t Count() const noexcept { return static_cast<int32_t>(tables_.Count()); }
  automation::Ref<automation::Object> NewEnum() const;

  const automation::MemberTable* Members() const noexcept override;

private:
  automation::KeyedCollection<automation::Ref<PMEnum>> tables_{"Enumerations"};
};

// This thread's registered tables. The first use on a thread starts the
// library there, which builds them.
PELLAMOR_API Enumerations& ThreadEnumerations();
// The library's own reference to a registered table: the same object that
// ThreadEnumerations().Item(table) returns.
PELLAMOR_API PMEnum& EnumTable(foEnumerationType table);
// The to-do done-status table, which is not registered in Enumerations.
PELLAMOR_API PMEnum& DoneStatusTable();

// Creates, registers and fills every table of this thread. Only the
// library's start-up calls it, once per thread.
PELLAMOR_API void BuildEnumerationTables();

}  // namespace pellamor
