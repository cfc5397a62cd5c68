// The enumerations of the engine's type library that the link database uses.
// The engine, the add-in and the link database know these names and values,
// so they keep their spellings.
#pragma once

#include <cstdint>

namespace pellamor::veltrane {

// The kind of accounting record a link belongs to.
enum fwEntType : int32_t {
  fwCust = 6,
  fwVend = 7,
  fwEmpl = 8,
  fwOthr = 9,
};

// Which side changed a linked contact since the last synchronisation.
enum ktDirtyPlace : int32_t {
  DirtyBoth = 42,
  DirtyInOutlook = 43,
  DirtyInFenwold = 44,
};

// The column by which DeleteEntries picks its rows.
enum ktDbDeleteBy : int32_t {
  ByCompany = 45,
  ByEntryID = 46,
  ByListID = 47,
  ByFolderID = 48,
};

}  // namespace pellamor::veltrane
