// What the system's small programs (the product's tools, the mail client's
// host) share so that they behave like the other programs of a Unix machine:
// --help and --version answered before anything is touched, misuse told on
// standard error with exit code 2, numbers read whole, and word of long work
// only where a person is watching.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

#include "platform/automation/Export.h"

namespace pellamor::winsys::tools {

// Exit codes: the work failed, or the program was called wrongly.
inline constexpr int kFailed = 1;
inline constexpr int kMisused = 2;

struct PELLAMOR_API ToolDescription {
  std::string_view name;
  // The synopsis, without the program's name.
  std::string_view synopsis;
  // What the program does and what its options mean, for --help.
  std::string_view help;
};

// The arguments after the program's name.
PELLAMOR_API std::span<char* const> Arguments(int argc, char** argv);

// When the arguments ask for --help or --version, prints the answer to
// standard output and returns true: the program then stops, having touched
// nothing.
PELLAMOR_API bool AnsweredHelpOrVersion(const ToolDescription& tool, std::span<char* const> arguments);

// Tells what was wrong with the call and how to call the program; returns
// kMisused.
PELLAMOR_API int Misused(const ToolDescription& tool, std::string_view problem);

// Tells why the work failed; returns kFailed.
PELLAMOR_API int Failed(const ToolDescription& tool, std::string_view problem);

// Whether an argument looks like an option: "-" alone names standard input.
PELLAMOR_API bool IsOption(std::string_view argument);

// A whole decimal number no greater than largest; nothing for any other text
// ("abc", "12x", "-3", "").
PELLAMOR_API std::optional<uint32_t> ParseNumber(std::string_view text, uint32_t largest);

PELLAMOR_API bool IsTerminal(int fileDescriptor);

// While it lives, and only when standard error is a terminal, shows on one
// line what the program is doing, how far it has come of total (when that
// is known) and for how long it has been at it; the line is wiped when the
// work ends.
class PELLAMOR_API ProgressOnTerminal {
public:
  ProgressOnTerminal(const ToolDescription& tool, std::string what, int total = 0);
  ProgressOnTerminal(const ProgressOnTerminal&) = delete;
  ProgressOnTerminal& operator=(const ProgressOnTerminal&) = delete;
  ~ProgressOnTerminal();

  // May be called from the working thread while the line is shown.
  void Advance(int done) noexcept { done_.store(done, std::memory_order_relaxed); }

private:
  void Show(std::stop_token stop) const;

  std::string line_;
  int total_;
  std::atomic<int> done_{0};
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::jthread shower_;
};

}  // namespace pellamor::winsys::tools
