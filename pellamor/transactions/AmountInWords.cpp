#include "pellamor/transactions/AmountInWords.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace pellamor {

namespace {

constexpr std::array<std::string_view, 28> kWords = {
    "Zero",    "One",     "Two",       "Three",    "Four",     "Five",    "Six",       "Seven",    "Eight",  "Nine",
    "Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen", "Fifteen", "Sixteen",   "Seventeen", "Eighteen",
    "Nineteen", "Twenty", "Thirty",    "Forty",    "Fifty",    "Sixty",   "Seventy",   "Eighty",   "Ninety",
};

// From the largest group down; a Currency's whole part has at most five
// groups of three digits.
constexpr std::array<std::string_view, 5> kScales = {" trillion ", " billion ", " million ", " thousand ", " "};

// The words of a group of 0 to 999; empty for 0.
std::string GroupWords(int64_t n) {
  std::string text;
  if (const int64_t hundreds = n / 100; hundreds > 0) {
    text.append(kWords[hundreds]).append(" Hundred ");
    n -= 100 * hundreds;
  }
  if (const int64_t tens = n / 10; tens >= 2) {
    text.append(kWords[18 + tens]).append(" ");
    n -= 10 * tens;
  } else if (tens == 1) {
    text.append(kWords[n]);
    n = 0;
  }
  if (n % 10 != 0) text.append(kWords[n % 10]);
  return text;
}

}  // namespace

std::string AmountInWords(automation::Currency amount) {
  const int64_t ticksPerCent = automation::Currency::Scale / 100;
  const int64_t cents = amount.Round(2, automation::Rounding::HalfAwayFromZero).Ticks() / ticksPerCent;
  // The largest amount rounds to whole cents within range, and its size
  // still fits once negated: a Currency's range is symmetric but for one tick.
  const uint64_t size = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  uint64_t whole = size / 100;
  std::string text = cents < 0 ? "Minus " : "";
  std::array<std::string, kScales.size()> groups;
  for (size_t at = kScales.size(); at-- > 0; whole /= 1000) groups[at] = GroupWords(static_cast<int64_t>(whole % 1000));
  bool any = false;
  for (size_t at = 0; at < kScales.size(); ++at) {
    if (groups[at].empty()) continue;
    text.append(groups[at]).append(kScales[at]);
    any = true;
  }
  if (!any) text.append("Zero ");
  return text + "and " + std::to_string(size % 100) + "/100";
}

}  // namespace pellamor
