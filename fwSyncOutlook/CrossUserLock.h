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
// Stamps are written as ISO 8601 in UTC ("2026-03-02T07:05:03Z"), so that
// machines in different zones and with different date formats read each
// other's. Stamps written by earlier versions, local times as general-date
// text ("3/2/2026 7:05:03 AM", "1/1/1981"), still read as local times. A
// value that is no time at all locks nothing and is logged.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/Date.h"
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

// A stored lock value as a time: UTC for an ISO text ending in Z, local
// otherwise. Nothing for a text that is no time.
struct LockTime {
  automation::Date time;
  bool utc = false;
};
PELLAMOR_API std::optional<LockTime> ReadLockValue(std::string_view text);
// The ISO text of a UTC time, to the second.
PELLAMOR_API std::string LockValueOf(automation::Date utc);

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
