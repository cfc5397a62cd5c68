// The texts that tests compare whole: the transactions tests' requests, kept
// in tests/pellamor/transactions/fixtures, and others in folders of their own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace pellamor::test_support {

// The text of a fixture kept in a folder below tests/pellamor
// ("session/fixtures"), byte for byte.
inline std::string FixtureIn(const std::filesystem::path& folder, const std::string& name) {
  const char* root = std::getenv("PELLAMOR_TEST_SOURCE_DIR");
  std::ifstream in(std::filesystem::path(root ? root : ".") / folder / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text of a transactions fixture, byte for byte.
inline std::string Fixture(const std::string& name) { return FixtureIn("transactions/fixtures", name); }

}  // namespace pellamor::test_support
