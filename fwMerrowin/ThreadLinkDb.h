// The add-in's link database, once per thread beside the add-in's run state.
// It is kept apart from that state so that the classes the state holds (the
// issues, the links) can reach the link database without the state.
#pragma once

#include "platform/automation/Export.h"

namespace pellamor::veltrane {
class dbManager;
}

namespace pellamor::kantrell {

// The thread's link database, made when the thread has none.
PELLAMOR_API veltrane::dbManager& LinkDb();
// Whether the thread holds a link database now.
PELLAMOR_API bool HoldsLinkDb();
// Drops the thread's link database; the next LinkDb() makes a new one.
PELLAMOR_API void DropLinkDb();

// The thread's link database for one routine: made when the thread has none
// and dropped when the routine ends, however it ends.
class PELLAMOR_API RoutineLinkDb {
public:
  RoutineLinkDb() = default;
  RoutineLinkDb(const RoutineLinkDb&) = delete;
  RoutineLinkDb& operator=(const RoutineLinkDb&) = delete;
  ~RoutineLinkDb() { DropLinkDb(); }
  veltrane::dbManager& operator*() const { return LinkDb(); }
  veltrane::dbManager* operator->() const { return &LinkDb(); }
};

}  // namespace pellamor::kantrell
