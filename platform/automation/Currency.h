// The Automation currency type: a signed 64-bit count of ten-thousandths.
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/automation/Export.h"

namespace pellamor::automation {

// How a value exactly halfway between two results is rounded.
enum class Rounding {
  HalfEven,          // to the even neighbour (CInt, CCur, Round)
  HalfAwayFromZero,  // away from zero (Format)
};

// Whether rounding moves a value away from zero, given how the part being
// dropped compares with one half (negative, zero or positive) and whether
// the last digit kept is odd.
constexpr bool RoundsAway(int droppedVersusHalf, bool lastKeptOdd, Rounding mode) noexcept {
  if (droppedVersusHalf != 0) return droppedVersusHalf > 0;
  return mode == Rounding::HalfAwayFromZero || lastKeptOdd;
}

class PELLAMOR_API Currency {
public:
  static constexpr int64_t Scale = 10000;

  constexpr Currency() noexcept = default;
  static constexpr Currency FromTicks(int64_t ticks) noexcept { return Currency(ticks); }
  // Whole units; error 6 (overflow) outside the type's range.
  static Currency FromInteger(int64_t units);
  // CCur of a double: rounded to four decimals, halves to even; error 6 outside the range.
  static Currency FromDouble(double value);
  // A decimal text in the fixed (United States) form: optional blanks, sign,
  // digits with an optional period and decimals, optional exponent. More than
  // four decimals round halves to even. Error 13 for a text that is not a
  // number, 6 for one outside the range.
  static Currency Parse(std::string_view text);

  constexpr int64_t Ticks() const noexcept { return ticks_; }
  double ToDouble() const noexcept { return static_cast<double>(ticks_) / Scale; }

  // The value rounded to 0..4 decimals (error 5 outside that range).
  Currency Round(int decimals, Rounding mode) const;

  // The value as CStr writes it: no grouping, no trailing zeros, a period
  // ("12.5", "-0.0001", "0").
  std::string ToString() const;
  // The value as a program shows an amount: at least two decimals, and the
  // digits below the cent when it has any ("1234.50", "-0.05", "0.1234").
  // No grouping, a period, a minus sign in front.
  std::string ToDisplayString() const;

  // Arithmetic raises error 6 on overflow; a product is rounded to four
  // decimals with halves to even.
  Currency operator+(Currency other) const;
  Currency operator-(Currency other) const;
  Currency operator-() const;
  Currency operator*(Currency other) const;
  // this × other ÷ divisor, and this ÷ divisor, each rounded once to four
  // decimals with halves to even, from the exact value: a percentage taken
  // through a double would miss a half that the decimal value has exactly.
  // The divisor is 1 to 10000 (error 5 otherwise); error 6 on overflow.
  Currency ProductDividedBy(Currency other, int64_t divisor) const;
  Currency DividedBy(int64_t divisor) const;
  Currency& operator+=(Currency other) { return *this = *this + other; }
  Currency& operator-=(Currency other) { return *this = *this - other; }

  friend constexpr auto operator<=>(Currency, Currency) noexcept = default;
  friend constexpr bool operator==(Currency, Currency) noexcept = default;

private:
  constexpr explicit Currency(int64_t ticks) noexcept : ticks_(ticks) {}
  int64_t ticks_ = 0;
};

// Writes ToDisplayString, so that an amount streams as it is shown.
PELLAMOR_API std::ostream& operator<<(std::ostream& out, Currency value);

}  // namespace pellamor::automation
