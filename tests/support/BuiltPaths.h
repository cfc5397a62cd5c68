// The paths of programs and folders of the build tree that a test needs, as
// the test command gives them in the environment. They are not compiled in:
// a path of the build tree differs from clone to clone, and a compile flag
// that holds one keeps the compiler cache from reusing another clone's
// objects.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

namespace pellamor::test_support {

// The value of the environment variable `name`. A test run without it (not
// through CTest) fails with a message that names it, and gets an empty path.
inline const char* BuiltPath(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') {
    ADD_FAILURE() << name << " is not set: run this test through ctest, which sets it";
    return "";
  }
  return value;
}

}  // namespace pellamor::test_support
