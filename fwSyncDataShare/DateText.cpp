/*
 * Converts between stored date texts and StoredTime values. Reading tries the ISO form first and
 * falls back to the general date form, whose ComError becomes an empty result. Writing produces
 * only the ISO form, so a text in the general form changes to ISO once it is read and written
 * again.
 */
#include "fwSyncDataShare/DateText.h"

#include <cstdio>

#include "platform/automation/ComError.h"
#include "platform/automation/Format.h"

namespace pellamor::ombrise {
namespace {

using automation::Date;

// "yyyy-mm-ddThh:nn:ss" with an optional Z and nothing after it.
std::optional<StoredTime> ReadIsoText(std::string_view text) {
  int year, month, day, hour, minute, second;
  char zone = 0;
  int used = 0;
  const std::string copy(text);
  const int read = std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n%c", &year, &month, &day, &hour, &minute,
                               &second, &used, &zone);
  if (read < 6) return std::nullopt;
  // %n gives the offset just after the seconds, 19 for "2026-03-02T07:05:03", so a 20-character
  // text passes only when its last character is Z.
  const bool utc = read == 7 && zone == 'Z' && static_cast<size_t>(used) + 1 == copy.size();
  if (!utc && static_cast<size_t>(used) != copy.size()) return std::nullopt;
  const std::optional<Date> time = Date::TryFromParts({year, month, day, hour, minute, second});
  if (!time) return std::nullopt;
  return StoredTime{*time, utc};
}

}  // namespace

std::optional<StoredTime> ReadDateText(std::string_view text) {
  if (auto iso = ReadIsoText(text)) return iso;
  try {
    return StoredTime{automation::ParseGeneralDate(text), false};
  } catch (const automation::ComError&) {
    return std::nullopt;
  }
}

std::string DateTextOf(const StoredTime& time) {
  return automation::FormatDate(time.time, "yyyy-mm-ddThh:nn:ss") + (time.utc ? "Z" : "");
}

std::string DateTextOf(Date utc) { return DateTextOf(StoredTime{utc, true}); }

}  // namespace pellamor::ombrise
