// The step bar both wizards carry over their pages: captions with arrow
// pictures between them, one step lit. The pictures are read from the
// add-in's folder at every page change, as the wizards did; a missing
// picture leaves its place empty.
#pragma once

#include <array>
#include <cstdint>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Host.h"

namespace pellamor::kantrell {

// The band the bar is drawn on, and the banner that covers the bar where a
// wizard hides it: the add-in's own pictures, of the bar's size.
inline constexpr const char* kStepBarBand = "\\Images\\band.png";
inline constexpr const char* kStepBarBanner = "\\Images\\banner.png";

// Shows the picture of the add-in's folder at windowsPath ("\Images\x.gif");
// an empty box, logged, when it cannot be read.
void ShowAddinPicture(forms::PictureBox& box, const forms::AddInFolder& folder, const char* windowsPath);

// Lays the bar across the top of the wizard: its band, the five step
// captions and the four arrows between them.
void LayOutStepBar(forms::Frame& bar, forms::PictureBox& band, forms::ControlArray<forms::Label>& steps,
                   forms::ControlArray<forms::PictureBox>& arrows, const std::array<const char*, 5>& captions);

// Dims every step and arrow, then lights step (none for -1) and the arrow
// right of it.
void LightStep(forms::ControlArray<forms::Label>& steps, forms::ControlArray<forms::PictureBox>& arrows,
               const forms::AddInFolder& folder, int32_t step);

}  // namespace pellamor::kantrell
