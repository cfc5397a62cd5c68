#include "pellamor/base/pmTimeInterval.h"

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

}  // namespace

// The whole duration, not the plain sum of the three numbers: 1 hour and -60
// minutes is no time at all, while 1 hour and -1 minute is 59 minutes. In 64
// bits no interval overflows.
bool pmTimeInterval::IsZero() const {
  return int64_t{hours_} * 3600 + int64_t{minutes_} * 60 + seconds_ == 0;
}

void pmTimeInterval::FromString(const std::string& s) {
  NoteSharedChange();
  std::string rest = automation::Mid(automation::UCase(s), 3);
  hours_ = TakeNumberBefore("H", rest);
  minutes_ = TakeNumberBefore("M", rest);
  seconds_ = TakeNumberBefore("S", rest);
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
