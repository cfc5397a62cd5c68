/*
 * Derives a row's collection key from its description and lists the row's readable members for
 * late-bound callers.
 */
#include "pellamor/core/pmEnumValue.h"

#include "platform/automation/Dispatch.h"
#include "platform/automation/Text.h"

namespace pellamor {

std::string RemoveBlanks(std::string_view text) { return automation::Replace(text, " ", ""); }

// Worked out anew on each call and never stored, so it follows any later SetDescription.
std::string pmEnumValue::CollectionKey() const { return RemoveBlanks(description_); }

const automation::MemberTable* pmEnumValue::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("pmEnumValue", {
      Get<&pmEnumValue::XMLTag>("XMLTag"),
      Get<&pmEnumValue::Code>("Code"),
      Get<&pmEnumValue::Description>("Description"),
      Get<&pmEnumValue::CollectionKey>("CollectionKey"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
