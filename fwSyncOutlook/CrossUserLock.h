// The lock that lets one user at a time synchronise a company file: a
// company custom field, fwtdLockTimeStamp, owned by the contact-sync
// components' custom-field owner. A run writes the time into it when it
// starts and renews it while it works; a stamp less than 10 minutes old
// means that somebody is synchronising. The end of a run writes a time far
// in the past, which frees the lock at once.
//
// The engine and the add-in both keep the lock with this one class, each
// writing its lines to its own log.
//
// Stamps are date texts (fwSyncDataShare/DateText.h) of UTC times; stamps of
// earlier versions, local general-date texts, still read as local times. A
// value that is no time at all locks nothing and is logged.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor {
class DataExtension;
}

namespace pellamor::veltrane {

inline constexpr const char* kLockFieldName = "fwtdLockTimeStamp";
// How long a stamp holds the lock.
inline constexpr int kLockMinutes = 10;
// What a release writes.
inline constexpr const char* kReleasedLockValue = "1981-01-01T00:00:00Z";

class PELLAMOR_API CrossUserLock {
public:
  using Log = std::function<void(std::string_view message, int32_t level)>;

  explicit CrossUserLock(Log log) : log_(std::move(log)) {}

  // The company's lock value, creating the field's definition when the
  // company file has none; nothing when that fails (logged).
  automation::Ref<DataExtension> CheckDataExtFields();
  // Stamps the current time, or with release the released value, and
  // commits it. Never raises: failures are logged and the run goes on.
  void UpdateTimeStamp(bool release);
  // Whether another run holds the lock: a stamp younger than 10 minutes.
  // Raises what the company file's reading raises.
  bool LockIsSet();

private:
  Log log_;
};

}  // namespace pellamor::veltrane
