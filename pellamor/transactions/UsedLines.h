// The walk over a transaction's lines that its validation shares with every
// transaction with item or expense lines.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "platform/automation/Variant.h"

namespace pellamor {

// Each line of a set, in order, numbered from 1: a line that fails its own
// checks is entered by its number; the lines behind the last one that failed
// or that keeps says is used (it names an item, an account, a transaction it
// receives) are removed. Returns how many lines were walked.
template <class Lines, class Keeps> int32_t KeepUsedLines(Lines& lines, pmErrors& errors, Keeps keeps) {
  const int32_t walked = lines.Count();
  int32_t lastKept = 0;
  for (int32_t position = 1; position <= walked; ++position) {
    const auto line = lines.Item(automation::Variant(position));
    const bool failed = !line->Validate();
    if (failed) errors.Add(errors::ValidateFailed, std::to_string(position));
    if (failed || keeps(*line)) lastKept = position;
  }
  while (lines.Count() > lastKept) lines.Remove(automation::Variant(lastKept + 1));
  return walked;
}

}  // namespace pellamor
