// The shared manners of the system's small programs.
#include "platform/system/tools/CommandLine.h"

#include <unistd.h>

#include <charconv>
#include <condition_variable>
#include <iostream>
#include <mutex>

namespace pellamor::winsys::tools {

std::span<char* const> Arguments(int argc, char** argv) {
  // A program can be started with argc 0; the count is then 0, where argc - 1 would turn into a
  // huge size_t.
  return {argv + 1, static_cast<size_t>(argc > 0 ? argc - 1 : 0)};
}

bool AnsweredHelpOrVersion(const ToolDescription& tool, std::span<char* const> arguments) {
  // The first of the two words decides, wherever it stands, even as the value of another option.
  for (const std::string_view argument : arguments) {
    if (argument == "--help") {
      std::cout << "usage: " << tool.name << " " << tool.synopsis << "\n\n" << tool.help;
      return true;
    }
    if (argument == "--version") {
      std::cout << tool.name << " (Pellamor) " << PELLAMOR_VERSION << "\n";
      return true;
    }
  }
  return false;
}

int Misused(const ToolDescription& tool, std::string_view problem) {
  std::cerr << tool.name << ": " << problem << "\n"
            << "usage: " << tool.name << " " << tool.synopsis << "\n"
            << "Try '" << tool.name << " --help' for more information.\n";
  return kMisused;
}

int Failed(const ToolDescription& tool, std::string_view problem) {
  std::cerr << tool.name << ": " << problem << "\n";
  return kFailed;
}

// The size test comes first, so front() is never called on an empty text. "-3" counts as an option
// too.
bool IsOption(std::string_view argument) { return argument.size() > 1 && argument.front() == '-'; }

std::optional<uint32_t> ParseNumber(std::string_view text, uint32_t largest) {
  uint32_t number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  // For "12x" from_chars succeeds with 12 but stops at the x, short of end; "-3" fails because an
  // unsigned number takes no sign, and 4294967296 fails as out of range.
  if (text.empty() || error != std::errc() || stop != end || number > largest) return std::nullopt;
  return number;
}

bool IsTerminal(int fileDescriptor) { return isatty(fileDescriptor) == 1; }

ProgressOnTerminal::ProgressOnTerminal(const ToolDescription& tool, std::string what, int total)
    : line_(std::string(tool.name) + ": " + what), total_(total) {
  // The thread reads the other members through this, so it starts only once they are all
  // initialized.
  if (IsTerminal(STDERR_FILENO)) shower_ = std::jthread([this](std::stop_token stop) { Show(stop); });
}

ProgressOnTerminal::~ProgressOnTerminal() {
  if (!shower_.joinable()) return;
  shower_.request_stop();
  // Joined before the wipe, or the thread could draw the line again after it.
  shower_.join();
  // Wipes the line, so that what follows starts on a clean one.
  std::cerr << "\r\033[K" << std::flush;
}

void ProgressOnTerminal::Show(std::stop_token stop) const {
  std::mutex mutex;
  std::condition_variable_any tick;
  std::unique_lock lock(mutex);
  while (!stop.stop_requested()) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start_);
    std::cerr << "\r" << line_ << " (";
    if (total_ > 0) std::cerr << done_.load(std::memory_order_relaxed) << " of " << total_ << ", ";
    std::cerr << seconds.count() << " s)" << std::flush;
    // The mutex guards no data; the wait merely needs one. The predicate stays false, so only a
    // full second or a stop request ends the wait, and the destructor is not held up until the
    // next tick.
    tick.wait_for(lock, stop, std::chrono::seconds(1), [] { return false; });
  }
}

}  // namespace pellamor::winsys::tools
