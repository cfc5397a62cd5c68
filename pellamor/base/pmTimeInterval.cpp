#include "pellamor/base/pmTimeInterval.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/Dispatch.h"
#include "platform/automation/Text.h"
#include "platform/automation/VbConvert.h"

namespace pellamor {

namespace {

// The number in front of `unit` in `rest`, which then keeps only what
// follows the letter; 0, and `rest` unchanged, when the letter is missing.
int32_t TakeNumberBefore(std::string_view unit, std::string& rest) {
  const size_t at = automation::InStr(rest, unit);
  if (at == 0) return 0;
  const int32_t number = automation::CLng(automation::Val(automation::Left(rest, at - 1)));
  rest = automation::Mid(rest, at + 1);
  return number;
}

constexpr std::string_view kUnits = "HMS";

// The numbers of a text as the product writes it ("PT8H30M0S", each of nine
// digits at most): what the reading below gives for it, found without its
// copies; none for any other text.
std::optional<std::array<int32_t, 3>> PlainNumbers(std::string_view s) {
  if (!s.starts_with("PT")) return std::nullopt;
  std::array<int32_t, 3> numbers{};
  size_t at = 2;
  for (size_t unit = 0; unit < numbers.size(); ++unit) {
    const size_t first = at;
    for (; at < s.size() && at - first < 9 && s[at] >= '0' && s[at] <= '9'; ++at)
      numbers[unit] = numbers[unit] * 10 + (s[at] - '0');
    if (at == first || at == s.size() || s[at] != kUnits[unit]) return std::nullopt;
    ++at;
  }
  if (at != s.size()) return std::nullopt;
  return numbers;
}

// Each of a duration text's three numbers in turn, hours first.
template <class Take> void ReadNumbers(std::string_view s, Take take) {
  if (const std::optional<std::array<int32_t, 3>> plain = PlainNumbers(s)) {
    for (const int32_t number : *plain) take(number);
    return;
  }
  std::string rest = automation::Mid(automation::UCase(s), 3);
  for (const char unit : kUnits) take(TakeNumberBefore(std::string_view(&unit, 1), rest));
}

}  // namespace

// The whole duration, not the plain sum of the three numbers: 1 hour and -60
// minutes is no time at all, while 1 hour and -1 minute is 59 minutes. In 64
// bits no interval overflows.
bool pmTimeInterval::IsZero() const {
  return int64_t{hours_} * 3600 + int64_t{minutes_} * 60 + seconds_ == 0;
}

void pmTimeInterval::FromString(const std::string& s) {
  NoteSharedChange();
  int32_t* const numbers[] = {&hours_, &minutes_, &seconds_};
  size_t at = 0;
  ReadNumbers(s, [&](int32_t number) { *numbers[at++] = number; });
}

void pmTimeInterval::CheckText(std::string_view s) {
  ReadNumbers(s, [](int32_t) {});
}

std::string pmTimeInterval::ToFWString() const {
  return "PT" + std::to_string(hours_) + "H" + std::to_string(minutes_) + "M" + std::to_string(seconds_) + "S";
}

const automation::MemberTable* pmTimeInterval::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("pmTimeInterval", {
      Get<&pmTimeInterval::ObjectState>("ObjectState"),
      Get<&pmTimeInterval::Hours>("Hours"),
      Let<&pmTimeInterval::SetHours>("Hours"),
      Get<&pmTimeInterval::Minutes>("Minutes"),
      Let<&pmTimeInterval::SetMinutes>("Minutes"),
      Get<&pmTimeInterval::Seconds>("Seconds"),
      Let<&pmTimeInterval::SetSeconds>("Seconds"),
      Get<&pmTimeInterval::IsZero>("IsZero"),
      Method<&pmTimeInterval::FromString>("FromString"),
      Method<&pmTimeInterval::ToFWString>("ToFWString"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
