// Small habits every window of the add-in shares.
#pragma once

#include <cstdint>

#include "platform/automation/ComError.h"
#include "platform/forms/Control.h"

namespace pellamor::kantrell {

// The sizes of the windows' titles and of their smaller headings, in points;
// every other text is in the window's own size.
inline constexpr double kTitlePoints = 12.75;
inline constexpr double kHeadingPoints = 9.75;

// Twips, the unit the windows were designed in, to pixels.
constexpr int32_t Px(int32_t twips) { return twips / 15; }

// Moves the focus, as the windows did; a control that cannot take it (hidden
// or disabled) leaves the window as it is.
inline void FocusOn(forms::Control& control) {
  try {
    control.SetFocus();
  } catch (const automation::ComError&) {
  }
}

}  // namespace pellamor::kantrell
