#include "platform/automation/Date.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>

#include "platform/automation/ComError.h"

namespace pellamor::automation {

namespace {

constexpr int kSecondsPerDay = 86400;

constexpr bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

constexpr int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days are counted from 0000-03-01 of the proleptic Gregorian calendar.
// Starting the year in March puts the leap day at its end, so the first day
// of a month is a linear function of the month's place, and 400 years (an
// era) always hold 146097 days. Only years from 1 on are ever asked for.
constexpr int kDaysPerEra = 146097;

constexpr int64_t DayNumber(int year, int month, int day) {
  const int marchYear = month <= 2 ? year - 1 : year;
  const int era = marchYear / 400;
  const int yearOfEra = marchYear - era * 400;
  const int monthFromMarch = (month + 9) % 12;
  const int dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return static_cast<int64_t>(era) * kDaysPerEra + dayOfEra;
}

struct CalendarDay {
  int year, month, day;
};

// The inverse of DayNumber.
CalendarDay CalendarDayOf(int64_t dayNumber) {
  const int era = static_cast<int>(dayNumber / kDaysPerEra);
  const int dayOfEra = static_cast<int>(dayNumber - static_cast<int64_t>(era) * kDaysPerEra);
  // The leap days missing from the era so far (one every 4 years, none every
  // 100, one again at 400) corrected away, the year falls out of a division.
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int monthFromMarch = (5 * dayOfYear + 2) / 153;
  const int day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
  const int month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  return {era * 400 + yearOfEra + (month <= 2 ? 1 : 0), month, day};
}

constexpr int64_t kSerialZero = DayNumber(1899, 12, 30);
constexpr int64_t kFirstDay = DayNumber(100, 1, 1) - kSerialZero;
constexpr int64_t kLastDay = DayNumber(9999, 12, 31) - kSerialZero;

// A serial's whole part counts days and its fraction's magnitude is the time
// of day, before 1899-12-30 as after it.
struct DayAndTime {
  double day;
  double time;
};

DayAndTime Split(double serial) {
  const double day = std::trunc(serial);
  return {day, std::fabs(serial - day)};
}

double Join(double day, double time) { return day < 0 ? day - time : day + time; }

bool IsDayInRange(double day) { return day >= kFirstDay && day <= kLastDay; }

// Written so that NaN is out of range too.
bool IsSerialInRange(double serial) { return serial > kFirstDay - 1 && serial < kLastDay + 1; }

bool IsInRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

Date Date::FromNumber(double serial) {
  if (!IsSerialInRange(serial)) throw RuntimeError(errors::Overflow);
  return Date(serial);
}

bool Date::TryFromParts(const Parts& parts, Date& date) noexcept {
  const bool valid = IsInRange(parts.year, 100, 9999) && IsInRange(parts.month, 1, 12) &&
                     IsInRange(parts.day, 1, DaysInMonth(parts.year, parts.month)) &&
                     IsInRange(parts.hour, 0, 23) && IsInRange(parts.minute, 0, 59) &&
                     IsInRange(parts.second, 0, 59);
  if (!valid) return false;
  const double day = static_cast<double>(DayNumber(parts.year, parts.month, parts.day) - kSerialZero);
  const int seconds = parts.hour * 3600 + parts.minute * 60 + parts.second;
  date = Date(Join(day, static_cast<double>(seconds) / kSecondsPerDay));
  return true;
}

Date Date::FromParts(const Parts& parts) {
  const std::optional<Date> date = TryFromParts(parts);
  if (!date) throw RuntimeError(errors::InvalidProcedureCall);
  return *date;
}

Date::Parts Date::ToParts() const {
  if (!IsSerialInRange(serial_)) throw RuntimeError(errors::Overflow);
  const DayAndTime split = Split(serial_);
  int64_t dayNumber = static_cast<int64_t>(split.day) + kSerialZero;
  int64_t seconds = std::llround(split.time * kSecondsPerDay);
  if (seconds == kSecondsPerDay) {
    ++dayNumber;
    seconds = 0;
  }
  const CalendarDay calendar = CalendarDayOf(dayNumber);
  return Parts{calendar.year,
               calendar.month,
               calendar.day,
               static_cast<int>(seconds / 3600),
               static_cast<int>(seconds / 60 % 60),
               static_cast<int>(seconds % 60)};
}

int Date::Weekday() const {
  const Parts parts = ToParts();
  // Day number 0, 0000-03-01, was a Wednesday (4).
  return static_cast<int>((DayNumber(parts.year, parts.month, parts.day) + 3) % 7) + 1;
}

Date Date::DatePart() const {
  const Parts parts = ToParts();
  return FromParts(parts.year, parts.month, parts.day);
}

Date Date::AddDays(int days) const {
  const DayAndTime split = Split(serial_);
  const double day = split.day + days;
  if (!IsDayInRange(day)) throw RuntimeError(errors::InvalidProcedureCall);
  return Date(Join(day, split.time));
}

std::string Date::ToIsoString() const {
  const Parts parts = ToParts();
  // Years run from 100 to 9999: four digits, with the time nineteen characters.
  char text[20];
  const bool atMidnight = parts.hour == 0 && parts.minute == 0 && parts.second == 0;
  if (atMidnight)
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.year, parts.month, parts.day);
  else
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", parts.year, parts.month, parts.day, parts.hour,
                  parts.minute, parts.second);
  return text;
}

std::ostream& operator<<(std::ostream& out, Date value) { return out << value.ToIsoString(); }

}  // namespace pellamor::automation
