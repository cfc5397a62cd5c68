// A duration in hours, minutes and seconds, read from and written as the
// fwXML duration text "PT8H30M0S". No range is enforced and minutes and
// seconds are not carried over into the larger unit: the value is what the
// product or the client gave.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pellamor/base/KeptBodies.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Export.h"

namespace pellamor {

class PELLAMOR_API pmTimeInterval : public LibraryObject {
public:
  // New for the life of the interval; nothing changes it.
  foEnumObjectState ObjectState() const noexcept { return foObjectStateNew; }
  int32_t Hours() const noexcept { return hours_; }
  void SetHours(int32_t value) noexcept {
    NoteSharedChange();
    hours_ = value;
  }
  int32_t Minutes() const noexcept { return minutes_; }
  void SetMinutes(int32_t value) noexcept {
    NoteSharedChange();
    minutes_ = value;
  }
  int32_t Seconds() const noexcept { return seconds_; }
  void SetSeconds(int32_t value) noexcept {
    NoteSharedChange();
    seconds_ = value;
  }
  // Whether the interval is no time at all.
  bool IsZero() const;
  // Reads a duration text: its first two characters (the "PT") are dropped
  // unread; each number is the one in front of its letter, rounded to a whole
  // number (halves to even), and 0 when the letter is missing.
  void FromString(const std::string& s);
  // Raises what FromString raises for the text, changing nothing.
  static void CheckText(std::string_view s);
  std::string ToFWString() const;

  const automation::MemberTable* Members() const noexcept override;

private:
  int32_t hours_ = 0;
  int32_t minutes_ = 0;
  int32_t seconds_ = 0;
};

}  // namespace pellamor
