// The walk a transaction's validation makes over one set of its lines.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "platform/automation/Variant.h"

namespace pellamor {

// Each line in order, numbered from 1: a line that fails its own checks is
// entered (0x800403F3) by its number; the lines behind the last one that
// failed or that `keeps` (it names an item, an account, a description, a
// transaction it receives) are removed, the first of them first. Returns how
// many lines were walked.
template <class Lines, class Keeps> int32_t KeepUsedLines(Lines& lines, pmErrors& errors, Keeps keeps) {
  const int32_t walked = lines.Count();
  int32_t lastKept = 0;
  for (int32_t position = 1; position <= walked; ++position) {
    auto& line = lines.LineAt(static_cast<size_t>(position - 1));
    const bool failed = !line.Validate();
    if (failed) errors.Add(errors::ValidateFailed, std::to_string(position));
    if (failed || keeps(line)) lastKept = position;
  }
  while (lines.Count() > lastKept) lines.Remove(automation::Variant(lastKept + 1));
  return walked;
}

}  // namespace pellamor
