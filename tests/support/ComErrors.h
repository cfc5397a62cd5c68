// Test helpers for raised errors.
#pragma once

#include <gmock/gmock.h>

#include <cstdint>

#include "platform/automation/ComError.h"

namespace pellamor::test_support {

// EXPECT_THAT(call, RaisesError(9)): the call raises a ComError with that number.
inline auto RaisesError(int32_t number) {
  return ::testing::Throws<automation::ComError>(::testing::Property(&automation::ComError::Number, number));
}

// The number of the ComError that action raises; 0 when it raises none.
template <class Action> int32_t ErrorNumberOf(Action&& action) {
  try {
    action();
  } catch (const automation::ComError& e) {
    return e.Number();
  }
  return 0;
}

}  // namespace pellamor::test_support
