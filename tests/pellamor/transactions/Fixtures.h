// The request texts that the transactions tests compare whole, kept in
// tests/pellamor/transactions/fixtures.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace pellamor::test_support {

// The text of a fixture, byte for byte.
inline std::string Fixture(const std::string& name) {
  const char* root = std::getenv("PELLAMOR_TEST_SOURCE_DIR");
  std::ifstream in(std::filesystem::path(root ? root : ".") / "transactions" / "fixtures" / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace pellamor::test_support
