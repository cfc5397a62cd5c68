// Shared by the system layer's tests: a private folder per test,
// environment variables that are put back when a test ends, a scope in
// which file permissions hold for the process, and one in which files may
// not grow past a size, and the id of a process that has ended.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>

#include "platform/automation/ComError.h"
#include "tests/support/ComErrors.h"

namespace pellamor::winsys::test_support {

// A fresh folder under the temporary folder, removed with all it holds.
class TemporaryFolder {
public:
  TemporaryFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pellamor-system-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create " << pattern;
    path_ = pattern;
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& Path() const { return path_; }

private:
  std::filesystem::path path_;
};

// Sets (or, given nothing, unsets) one environment variable for a scope.
class ScopedEnvironment {
public:
  ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    Apply(value);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() { Apply(previous_); }

private:
  void Apply(const std::optional<std::string>& value) {
    if (value)
      setenv(name_.c_str(), value->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

  std::string name_;
  std::optional<std::string> previous_;
};

using ::pellamor::test_support::ErrorNumberOf;

// For a scope, file permissions hold for the process as they do for any
// user: run as root, it acts as the user and group "nobody" (65534); run as
// another user it stays as it is. Active() is false when root may not drop
// its rights (a sandbox without the capability), and a test then skips.
// Files made in the scope belong to nobody; folders the test made before it
// must let others in (0755) to be reached.
class ScopedUnprivileged {
public:
  ScopedUnprivileged() {
    if (geteuid() != 0) return;
    dropped_ = setegid(kNobody) == 0 && seteuid(kNobody) == 0;
    active_ = dropped_;
    if (!dropped_) Restore();
  }
  ScopedUnprivileged(const ScopedUnprivileged&) = delete;
  ScopedUnprivileged& operator=(const ScopedUnprivileged&) = delete;
  ~ScopedUnprivileged() {
    if (dropped_) Restore();
  }

  bool Active() const { return active_; }

private:
  static constexpr uid_t kNobody = 65534;

  static void Restore() {
    if (seteuid(0) != 0 || setegid(0) != 0) std::abort();  // the rest of the tests would run without rights
  }

  bool dropped_ = false;
  bool active_ = true;
};

// The files this process writes may not grow past a size while the object
// lives: the nearest a test comes to a full disk. A write that would pass it
// is cut short there, and the next one fails (EFBIG) instead of ending the
// process.
class FileSizeLimit {
public:
  explicit FileSizeLimit(uintmax_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous_;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
  }

private:
  rlimit previous_{};
  void (*previousSignal_)(int) = nullptr;
};

// The id of a process that has ended, as a process killed mid-work leaves
// it behind in what it wrote.
inline pid_t GoneProcessId() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

}  // namespace pellamor::winsys::test_support
