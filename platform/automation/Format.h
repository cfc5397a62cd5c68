// VB's Format for numbers and dates, and the fixed United States forms in
// which CStr writes and CDate reads dates and numbers.
#pragma once

#include <string>
#include <string_view>

#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor::automation {

// Format of a number with a pattern of placeholders:
//   0  a digit, written as 0 where the number has none
//   #  a digit, left out where the number has none
//   ,  thousands grouping, when it stands between integer placeholders
//   .  the decimal point (the first one; placeholders after it are decimals)
// Every other character is written as it is. The number is rounded to as
// many decimals as the pattern has placeholders after the point; integer
// digits beyond the placeholders are all written. A value that rounds to zero
// has no minus sign. "#,##0.00": 1234.5 gives "1,234.50", -0.001 gives "0.00".
// A Currency is rounded on its exact value.
PELLAMOR_API std::string FormatNumber(Currency value, std::string_view pattern,
                                      Rounding rounding = Rounding::HalfAwayFromZero);
// A double is first taken to 15 significant digits, as VB does, so that 2.675
// formats as the 2.675 it was written as and not as 2.67499999...
PELLAMOR_API std::string FormatNumber(double value, std::string_view pattern,
                                      Rounding rounding = Rounding::HalfAwayFromZero);

// Format of a date: yyyy, yy, mm or m (month), dd or d, hh or h, nn or n
// (minutes), ss or s, and AM/PM (which also puts the hours on a 12-hour
// clock); letters in either case. Every other character is written as it is:
// "yyyy-mm-ddThh:nn:ss".
PELLAMOR_API std::string FormatDate(Date value, std::string_view pattern);

// CStr of a date: "m/d/yyyy h:nn:ss AM/PM", without the time at midnight and
// without the date on 1899-12-30 ("12:00:00 AM" for the zero date).
PELLAMOR_API std::string GeneralDate(Date value);

// CDate of a text: "m/d/yyyy" or "m/d/yy" (years 00-29 in the 2000s, 30-99
// in the 1900s), "yyyy-mm-dd", or a month name in full or in three letters
// ("March 7, 2005", "7 Mar 2005"); then, after a blank or a T, an optional
// time "h:nn" or "h:nn:ss" with optional AM or PM. A time alone falls on
// 1899-12-30. Error 13 for anything else.
PELLAMOR_API Date ParseGeneralDate(std::string_view text);

// CStr of a number: at most `significantDigits` significant digits without
// trailing zeros ("0.1", "-2.5"); an exponent when the number is below
// 0.0001 or has more integer digits than that ("1E+20", "1.5E-07"). 15 for a
// Double, 7 for a Single.
PELLAMOR_API std::string GeneralNumber(double value, int significantDigits = 15);

}  // namespace pellamor::automation
