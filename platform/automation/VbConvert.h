// The VB conversion helpers for plain values: rounding to whole numbers,
// reading numbers and Booleans from text, and the exact decimal numbers that
// Currency and Format work with.
//
// Texts are read in the fixed United States form (a period before the
// decimals, commas between thousands) whatever the machine's settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/Currency.h"
#include "platform/automation/Export.h"

namespace pellamor::automation {

// CInt and CLng: halves round to the even neighbour (CInt(2.5) is 2,
// CInt(3.5) is 4); error 6 (overflow) when the result is outside the type.
PELLAMOR_API int16_t CInt(double value);
PELLAMOR_API int16_t CInt(Currency value);
PELLAMOR_API int32_t CLng(double value);
PELLAMOR_API int32_t CLng(Currency value);

// Val: the number at the start of a text. Blanks, tabs and line feeds are
// skipped wherever they stand ("1 2 3" is 123); then an optional sign,
// digits with at most one period, an optional exponent (E or D), or a
// hexadecimal or octal number ("&HFF", "&O17"). Reading stops at the first
// character that cannot continue the number; a text without one gives 0.
// Never raises: a number beyond the double range gives an infinity.
PELLAMOR_API double Val(std::string_view text);

// CDbl of a text: the whole text must be a number in the form DecimalNumber::Parse
// takes; error 13 when it is not, 6 when it is beyond the double range.
PELLAMOR_API double TextToDouble(std::string_view text);

// CBool of a text: "True" or "False" in any case, blanks around allowed, or
// a number (non-zero is True); error 13 for anything else.
PELLAMOR_API bool TextToBool(std::string_view text);
// CStr of a Boolean.
PELLAMOR_API const char* BoolToText(bool value) noexcept;

// IsNumeric of a text: whether DecimalNumber::Parse accepts it.
PELLAMOR_API bool IsNumericText(std::string_view text);

// A decimal number held exactly: (-1)^negative × digits × 10^exponent.
// Kept in its shortest form: the digits have no leading or trailing zeros,
// and zero (no digits) is never negative.
struct PELLAMOR_API DecimalNumber {
  bool negative = false;
  std::string digits;
  int32_t exponent = 0;

  // value × 10^exponent.
  static DecimalNumber FromInteger(int64_t value, int32_t exponent = 0);
  // The number a whole text spells: blanks around, an optional sign, digits
  // (commas may group the integer digits) with at most one period, an
  // optional exponent (E or D), or "&H"/"&O" with hexadecimal or octal
  // digits ("&HFFFF" is the Integer -1, as VB reads it). No value when the
  // text is anything else, empty or blank included.
  static std::optional<DecimalNumber> Parse(std::string_view text);

  bool IsZero() const noexcept { return digits.empty(); }
  // How many digits stand before the decimal point (0 below 1).
  int32_t IntegerDigitCount() const noexcept;
  // The digit standing for 10^power ('0' where the number has none).
  char DigitAt(int32_t power) const noexcept;

  // Rounds to `decimals` (>= 0) places after the decimal point.
  void RoundTo(int32_t decimals, Rounding mode);
  // The nearest double; an infinity beyond the double range.
  double ToDouble() const;
  // The number without exponent or trailing zeros: "-12.5", "0.0001", "1200".
  std::string ToPlainText() const;
};

}  // namespace pellamor::automation
