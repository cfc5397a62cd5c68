/*
 * Applies a table of control designs row by row, in table order: caption first, then look, then
 * place.
 */
#include "fwMerrowin/wizard/FormLayout.h"

namespace pellamor::kantrell {

void Designed::Apply() const {
  // A null caption leaves the text alone; a look without bold never clears an existing bold font.
  if (captioned_ && caption_) captioned_->SetCaption(caption_);
  if (label_) {
    if (look_.bold) label_->SetFontBold(true);
    if (look_.points != 0) label_->SetFontSize(look_.points);
    if (look_.color) label_->SetForeColor(*look_.color);
  }
  control_.Move(box_.left, box_.top, box_.width, box_.height);
}

void LayOut(std::initializer_list<Designed> table) {
  for (const Designed& row : table) row.Apply();
}

}  // namespace pellamor::kantrell
