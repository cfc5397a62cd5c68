// The Automation date: days since 1899-12-30 as a double, the time of day as
// the fraction. For days before 1899-12-30 the fraction still counts forward
// from midnight (-1.25 is 1899-12-29 06:00).
#pragma once

#include <compare>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/automation/Export.h"

namespace pellamor::automation {

class PELLAMOR_API Date {
public:
  struct Parts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
  };

  // The zero date, 1899-12-30 00:00:00, which the components use as "no date".
  constexpr Date() noexcept = default;
  static constexpr Date FromSerial(double serial) noexcept { return Date(serial); }
  // CDate of a number: the serial itself; error 6 (overflow) when it lies
  // outside 100-01-01 .. 9999-12-31.
  static Date FromNumber(double serial);
  // A calendar date and time; error 5 when a part is out of its range or the
  // date lies outside 100-01-01 .. 9999-12-31.
  static Date FromParts(const Parts& parts);
  static Date FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return FromParts(Parts{year, month, day, hour, minute, second});
  }
  // FromParts for parts that may be invalid: no value instead of error 5.
  static std::optional<Date> TryFromParts(const Parts& parts) {
    Date date;
    if (!TryFromParts(parts, date)) return std::nullopt;
    return date;
  }
  // The same into `date`, answering whether the parts make one. For a reader
  // of many dates: a plain answer comes back in a register, where an optional
  // returned from a call is stored in pieces and read back whole, a stall
  // that cost about as much as the date's arithmetic.
  static bool TryFromParts(const Parts& parts, Date& date) noexcept;

  constexpr double Serial() const noexcept { return serial_; }
  constexpr bool IsZero() const noexcept { return serial_ == 0.0; }

  // Calendar parts, the time rounded to the nearest second (a time that
  // rounds up to midnight belongs to the next day); error 6 for a serial
  // outside the supported range.
  Parts ToParts() const;
  int Year() const { return ToParts().year; }
  int Month() const { return ToParts().month; }
  int Day() const { return ToParts().day; }
  int Hour() const { return ToParts().hour; }
  int Minute() const { return ToParts().minute; }
  int Second() const { return ToParts().second; }
  // 1 for Sunday .. 7 for Saturday.
  int Weekday() const;

  Date DatePart() const;  // midnight of the same day
  Date AddDays(int days) const;

  // The date as ISO 8601 writes it, "2023-04-17", and the time of day when
  // it has one, "2023-04-17T09:30:05"; error 6 for a serial outside the
  // supported range.
  std::string ToIsoString() const;

  friend constexpr auto operator<=>(Date, Date) noexcept = default;
  friend constexpr bool operator==(Date, Date) noexcept = default;

private:
  constexpr explicit Date(double serial) noexcept : serial_(serial) {}
  double serial_ = 0.0;
};

// Writes ToIsoString, so that a date streams as a client prints it.
PELLAMOR_API std::ostream& operator<<(std::ostream& out, Date value);

}  // namespace pellamor::automation
