// The value forms of fwXML as the product reads and writes them: versions,
// Booleans, amounts, numbers, dates and time stamps. Readers are strict (a
// text that is not in the form is refused, never guessed at); writers give
// the one form the product answers with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor::fenwold {

// An fwXML version as a fixed-point number with four decimals: 2.0 is 20000.
using Version = int32_t;

constexpr Version MakeVersion(int major, int minor) { return major * 10000 + minor * 1000; }

// A version text as the product's editions write it: an optional two-letter
// country prefix ("CA", "UK", "AU", "OZ") and the number ("CA2.0").
struct PELLAMOR_API VersionText {
  std::string prefix;
  Version number = 0;
};
PELLAMOR_API std::optional<VersionText> ParseVersion(std::string_view text);

// "true" or "false" for the Boolean forms the product accepts: "true",
// "false" (any letter case), "1" and "0".
PELLAMOR_API std::optional<std::string> NormalizeBoolean(std::string_view text);

// Whether text is a plain decimal amount: optional sign, digits, optional
// period and decimals. No blanks, grouping or exponent.
PELLAMOR_API bool IsAmountText(std::string_view text);
// The amount of such a text in ten-thousandths (more than four decimals
// round half away from zero); nothing when text is no amount or one beyond
// what the product stores, a magnitude of 922337203685477.5807.
PELLAMOR_API std::optional<int64_t> ParseAmount(std::string_view text);
// The decimals the product keeps of an amount of money, and of a quantity, a
// price or a rate.
constexpr int kAmountDecimals = 2;
constexpr int kQuantityDecimals = 4;
// Whether such a text has a digit other than 0 after its decimals-th decimal,
// which storing it with that many would round away.
PELLAMOR_API bool HasMoreDecimalsThan(std::string_view text, int decimals);
// The sum of two amounts; nothing when it lies beyond what the product stores.
PELLAMOR_API std::optional<int64_t> AddAmounts(int64_t a, int64_t b);
// a / b, amounts in ten-thousandths, rounded half away from zero; nothing
// when b is 0 or the quotient lies beyond what the product stores.
PELLAMOR_API std::optional<int64_t> DivideAmounts(int64_t a, int64_t b);
// Two decimals, rounded half away from zero: "-25.00", "1234.50".
PELLAMOR_API std::string FormatAmount(int64_t tenThousandths);
// A number with the decimals it needs, at least two and at most the four the
// product keeps: "8.25", "8.375", "3.3333". Quantities and average costs
// keep them, so that what a change adds a deletion takes back exactly.
PELLAMOR_API std::string FormatDecimals(int64_t tenThousandths);
// A percentage, with the decimals it needs.
inline std::string FormatRate(int64_t tenThousandths) { return FormatDecimals(tenThousandths); }
// A whole number: optional sign and digits.
PELLAMOR_API std::optional<int64_t> ParseInteger(std::string_view text);

// The arithmetic of amounts in ten-thousandths inside a message: a result
// beyond what the product stores fails the message (MessageFailed).
// Price times quantity, half away from zero.
PELLAMOR_API int64_t Extended(int64_t price, int64_t quantity);
// a + b; beyond what the product stores fails the message for field.
PELLAMOR_API int64_t Sum(int64_t a, int64_t b, std::string_view field);
// amount times percent per cent, to the cent.
PELLAMOR_API int64_t PercentOf(int64_t amount, int64_t percent);
// An amount to the whole cent, half away from zero.
PELLAMOR_API int64_t WholeCents(int64_t tenThousandths);

// "yyyy-mm-dd", a real calendar date.
PELLAMOR_API std::optional<automation::Date> ParseDate(std::string_view text);
// "yyyy-mm-dd" or "yyyy-mm-ddThh:mm:ss", with anything after the seconds (a
// fraction, a time-zone offset) ignored.
PELLAMOR_API std::optional<automation::Date> ParseDateTime(std::string_view text);
PELLAMOR_API std::string FormatDate(automation::Date date);
// "yyyy-mm-ddThh:mm:ss", the form of TimeCreated and TimeModified.
PELLAMOR_API std::string FormatDateTime(automation::Date date);
// Seconds since 1970-01-01 of a local time, for identifiers that grow with
// the clock.
PELLAMOR_API int64_t SecondsSince1970(automation::Date date);

}  // namespace pellamor::fenwold
