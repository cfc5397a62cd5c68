// The enumerations of the settings component's type library. The add-in and
// the engine know these names and values, so they keep their spellings.
#pragma once

#include <cstdint>

namespace pellamor::ombrise {

// How much the add-in and the engine write to their debug log.
enum fwDebugLevel : int32_t {
  LowLevel = 0,
  MediumLevel = 1,
  HighLevel = 2,
};

// What the add-in's permission probe found; 0 when nothing is restricted.
enum fwPermissionsRestrict : int32_t {
  fwNoCustomers = 545,  // customers cannot be read
  fwNoVendors = 555,    // vendors cannot be read
  fwNoAccess = 556,     // neither
};

// The option of a company file's next synchronisation run. 4 to 6 make it an
// initial pull from the accounting product; a new company file holds 0, which
// the engine treats like NotInitialRun.
enum ktRunInitialOpt : int32_t {
  RunBoth = 4,
  RunCustomer = 5,
  RunVendor = 6,
  NotInitialRun = 7,
};

// A pending change of the contact types a company file synchronises.
enum ktEntTypeModify : int32_t {
  ktAddJobs = 50,
  ktAddCust = 51,
  ktAddVend = 52,
  ktLoseJobs = 53,
  ktLoseCust = 54,
  ktLoseVend = 55,
  ktRefreshCust = 56,  // the customer mapping changed while customers stay included
  ktRefreshVend = 57,
};

// Who wins when a contact and its record both changed.
enum fwConflictAction : int32_t {
  fwOutlookWins = 10,
  fwFenwoldWins = 11,
  fwSkipEntity = 12,
  fwRaiseConflict = 13,
  fwIgnoreAll = 56,
  fwAddAll = 57,
};

}  // namespace pellamor::ombrise
