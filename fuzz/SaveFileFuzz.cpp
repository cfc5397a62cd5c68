// Any file loaded as a customer save file: it is read, or it raises and the
// members stay as they were.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bench/PreparedProcessor.h"
#include "fuzz/FuzzSupport.h"
#include "pellamor/lists/Customers.h"

namespace {

const std::string& SaveFilePath() {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("pellamor-fuzz-" + std::to_string(getpid()) + ".xml")).string();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (bench_support::PreparedProcessor::InstallInSession({}), true);
  (void)registered;
  std::ofstream(SaveFilePath(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const automation::Ref<pellamor::Customers> customers = automation::New<pellamor::Customers>();
  fuzz_support::EndsCleanly([&] { customers->LoadFromXml(SaveFilePath()); });
  std::filesystem::remove(SaveFilePath());
  return 0;
}
