/*
 * Converts a line position counted from 1 into an index from 0 and wraps a line set in an
 * enumerator. The existence test runs the same conversion and takes a ComError as no, so both
 * agree on which keys are valid.
 */
#include "pellamor/transactions/LinePositions.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

size_t LineIndexOf(const automation::Variant& vntIndexKey, size_t count, std::string_view source) {
  const int32_t position = automation::FromVariant<int32_t>(vntIndexKey);
  // Zero needs its own test: it is not above count, and 0 - 1 would wrap to a huge index. With
  // three lines, 1 to 3 give 0 to 2.
  if (position < 1 || static_cast<size_t>(position) > count)
    throw automation::RuntimeError(automation::errors::SubscriptOutOfRange, std::string(source));
  return static_cast<size_t>(position - 1);
}

bool LineExists(const automation::Variant& vntIndexKey, size_t count) noexcept {
  try {
    LineIndexOf(vntIndexKey, count, {});
    return true;
  } catch (const automation::ComError&) {
    return false;
  }
}

automation::Ref<automation::Object> LineEnumerator(const record::LineSet& lines) {
  std::vector<automation::Variant> items;
  items.reserve(lines.Count());
  for (size_t at = 0; at < lines.Count(); ++at) items.emplace_back(automation::Ref<automation::Object>(&lines.At(at)));
  return automation::MakeEnumerator(std::move(items));
}

}  // namespace pellamor
