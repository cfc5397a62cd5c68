// Helpers shared by the tests of the enumeration tables.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <thread>

#include "platform/automation/ComError.h"

namespace pellamor::test_support {

// EXPECT_THAT(call, RaisesUnknownCode()): the library's generic error, as a
// failed lookup by code raises it.
inline auto RaisesUnknownCode() {
  using automation::ComError;
  return ::testing::Throws<ComError>(::testing::AllOf(
      ::testing::Property(&ComError::Number, static_cast<int32_t>(0x800403EB)),
      ::testing::Property(&ComError::Source, "Pellamor: TypeCodes"),
      ::testing::Property(&ComError::Description, "Unknown Code")));
}

// Runs body on a thread of its own, where the library starts afresh.
inline void OnNewThread(const std::function<void()>& body) { std::thread(body).join(); }

}  // namespace pellamor::test_support
