// Shared by the fuzz targets: the input as text, and the one failure that
// hostile input may end in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/automation/ComError.h"

namespace pellamor::fuzz_support {

inline std::string TextOf(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Runs work; a raised error is the clear end that bad input may have, and
// anything else (a crash, a sanitizer report, another exception) is a find.
template <class Work> void EndsCleanly(Work&& work) {
  try {
    work();
  } catch (const automation::ComError&) {
  }
}

}  // namespace pellamor::fuzz_support
