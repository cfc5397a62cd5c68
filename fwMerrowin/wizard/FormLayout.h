// The add-in's windows as designed: each window or page describes its
// controls as a table, one row a control with its caption, its place and
// its look, and LayOut sets them. The table is the one place to read where
// a control lies and what it says.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "fwMerrowin/wizard/FormHelpers.h"
#include "platform/forms/Controls.h"

namespace pellamor::kantrell {

// A control's place in its container, in pixels.
struct Box {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// How a label is drawn, where it differs from the window's own font and colour.
struct Look {
  bool bold = false;
  double points = 0;  // 0: the window's own size
  std::optional<forms::Color> color = std::nullopt;
};

// The size both wizards share, and where their pages' panels lie.
inline constexpr int32_t kWizardWidth = 540;
inline constexpr int32_t kWizardHeight = 516;
inline constexpr int32_t kWizardPanelTop = 64;
inline constexpr int32_t kWizardPanelHeight = 400;

// Page titles in green.
inline constexpr forms::Color kHeadingGreen = forms::Rgb(0, 128, 0);

inline constexpr Look kBold{.bold = true};
inline constexpr Look kSectionHeading{.bold = true, .points = kHeadingPoints};
// A page's title, bold green, and where it lies on the page.
inline constexpr Look kPageTitle{.bold = true, .points = kTitlePoints, .color = kHeadingGreen};
inline constexpr Box kPageTitleBox{12, 12, 500, 24};

// One control of a table: a caption of nullptr keeps the text the code sets.
class Designed {
 public:
  Designed(forms::Label& label, const char* caption, Box box, Look look = {})
      : control_(label), captioned_(&label), label_(&label), caption_(caption), box_(box), look_(look) {}
  Designed(forms::Captioned& control, const char* caption, Box box)
      : control_(control), captioned_(&control), caption_(caption), box_(box) {}
  Designed(forms::Control& control, Box box) : control_(control), box_(box) {}

  void Apply() const;

 private:
  forms::Control& control_;
  forms::Captioned* captioned_ = nullptr;
  forms::Label* label_ = nullptr;
  const char* caption_ = nullptr;
  Box box_;
  Look look_;
};

// Sets every control of the table to its caption, look and place.
void LayOut(std::initializer_list<Designed> table);

}  // namespace pellamor::kantrell
