// Shared by the fuzz targets: the input as text, the one failure that
// hostile input may end in, and a folder for the files a target writes.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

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

// A folder of the process's own, removed with the object, so that a run
// (or a test run that replays a corpus) leaves nothing behind. In memory
// where the machine has such a folder: the targets write and sync files on
// every input.
class ScratchFolder {
public:
  explicit ScratchFolder(std::string_view name) {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    path_ = base / ("pellamor-fuzz-" + std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(path_);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& Path() const noexcept { return path_; }

private:
  std::filesystem::path path_;
};

}  // namespace pellamor::fuzz_support
