// The one text form of the dates that the contact-sync components store where
// another machine, or another version, reads them: the last synchronisation
// dates in the settings file and the lock stamp in the company file.
//
// A time is written as ISO 8601 to the second: a UTC time ends in Z
// ("2026-03-02T07:05:03Z"), a local time has no zone ("1981-01-16T21:52:00"),
// so that machines in different zones and with different date formats read
// each other's texts. Texts written by earlier versions, local times in the
// general date form of the fixed locale ("3/2/2026 7:05:03 AM", "1/1/1981"),
// still read as local times.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor::ombrise {

// A stored time: UTC, or local where the text named no zone.
struct StoredTime {
  automation::Date time;
  bool utc = false;

  friend bool operator==(const StoredTime&, const StoredTime&) = default;
};

// The time a date text stands for; nothing for a text that is no time.
PELLAMOR_API std::optional<StoredTime> ReadDateText(std::string_view text);
// The ISO text of a stored time, to the second.
PELLAMOR_API std::string DateTextOf(const StoredTime& time);
// The ISO text of a UTC time, to the second, ending in Z.
PELLAMOR_API std::string DateTextOf(automation::Date utc);

}  // namespace pellamor::ombrise
