// Test helpers for raised errors.
#pragma once

#include <gmock/gmock.h>

#include <cstdint>
#include <string>

#include "platform/automation/ComError.h"

namespace pellamor::test_support {

// EXPECT_THAT(call, RaisesError(9)): the call raises a ComError with that number.
inline auto RaisesError(int32_t number) {
  return ::testing::Throws<automation::ComError>(::testing::Property(&automation::ComError::Number, number));
}

// The same, from that source.
inline auto RaisesError(int32_t number, const std::string& source) {
  return ::testing::Throws<automation::ComError>(
      ::testing::AllOf(::testing::Property(&automation::ComError::Number, number),
                       ::testing::Property(&automation::ComError::Source, source)));
}

// The same, with that source and description.
inline auto RaisesError(int32_t number, const std::string& source, const std::string& description) {
  return ::testing::Throws<automation::ComError>(
      ::testing::AllOf(::testing::Property(&automation::ComError::Number, number),
                       ::testing::Property(&automation::ComError::Source, source),
                       ::testing::Property(&automation::ComError::Description, description)));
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
