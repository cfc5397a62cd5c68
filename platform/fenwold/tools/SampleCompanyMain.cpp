// Writes the sample company file that the system's main job runs on.
//
//   fenwold-sample-company [--force] [--own] [--customers N] [--seed S] FILE
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/fenwold/SampleCompany.h"
#include "platform/system/tools/CommandLine.h"

namespace {

using pellamor::winsys::tools::ToolDescription;

constexpr ToolDescription kTool{
    "fenwold-sample-company", "[--force] [--own] [--customers N] [--seed S] FILE",
    "Writes a sample company file of the simulated accounting product at FILE,\n"
    "with a year of income and expenses posted for its reports.\n\n"
    "  --force          replace FILE when it exists (it is kept otherwise)\n"
    "  --own            the company as one's own: not marked as the product's sample,\n"
    "                   which the contact sync refuses\n"
    "  --customers N    customer records in all, jobs included (default 300)\n"
    "  --seed S         the same seed writes the same company (default 20240314)\n"
    "  --help           print this help and exit\n"
    "  --version        print the version and exit\n"};

struct Call {
  std::filesystem::path file;
  bool force = false;
  // The company that people run the system on shows its reports.
  pellamor::fenwold::SampleCompanyOptions options{.postings = true};
};

// The value of an option, or nothing when it is missing or not a number.
std::optional<uint32_t> NumberAfter(std::span<char* const> arguments, size_t& at, uint32_t largest) {
  if (++at == arguments.size()) return std::nullopt;
  return pellamor::winsys::tools::ParseNumber(arguments[at], largest);
}

// The call the arguments make, or the problem with them.
std::variant<Call, std::string> ReadCall(std::span<char* const> arguments) {
  Call call;
  for (size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    if (argument == "--force") {
      call.force = true;
    } else if (argument == "--own") {
      call.options.markedAsSample = false;
    } else if (argument == "--customers") {
      const auto customers = NumberAfter(arguments, at, std::numeric_limits<int>::max());
      if (!customers) return "--customers takes a whole number of customers";
      call.options.customers = static_cast<int>(*customers);
    } else if (argument == "--seed") {
      const auto seed = NumberAfter(arguments, at, std::numeric_limits<uint32_t>::max());
      if (!seed) return "--seed takes a whole number from 0 to 4294967295";
      call.options.seed = *seed;
    } else if (pellamor::winsys::tools::IsOption(argument)) {
      return "unknown option " + std::string(argument);
    } else if (!call.file.empty()) {
      return "one FILE only";
    } else {
      call.file = argument;
    }
  }
  if (call.file.empty()) return "FILE is missing";
  return call;
}

// The system's reason when the folder takes no new file (read-only, or a
// folder of the kernel's): a file made there and removed at once tells.
std::optional<std::string> CannotMakeFilesIn(const std::filesystem::path& folder) {
  std::string probe = (folder.empty() ? std::filesystem::path(".") : folder) / ".fenwold-sample-XXXXXX";
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

// Why the file must be left alone, or cannot be written, if so.
std::optional<std::string> ReasonToKeep(const Call& call) {
  std::error_code error;
  const std::filesystem::path folder = call.file.parent_path();
  if (!folder.empty() && !std::filesystem::is_directory(folder, error))
    return "cannot write " + call.file.string() + ": the folder " + folder.string() + " does not exist";
  if (const auto reason = CannotMakeFilesIn(folder)) return "cannot write " + call.file.string() + ": " + *reason;
  const auto status = std::filesystem::symlink_status(call.file, error);
  if (!std::filesystem::exists(status)) return std::nullopt;
  if (!std::filesystem::is_regular_file(status)) return call.file.string() + " is not a regular file";
  if (!call.force) return call.file.string() + " exists; --force replaces it";
  return std::nullopt;
}

int Write(const Call& call) {
  if (const auto reason = ReasonToKeep(call)) return pellamor::winsys::tools::Failed(kTool, *reason);
  try {
    const int total = call.options.customers;
    pellamor::winsys::tools::ProgressOnTerminal progress(
        kTool, "writing " + std::to_string(total) + " customers to " + call.file.string(), total);
    pellamor::fenwold::SampleCompanyOptions options = call.options;
    options.customersWritten = [&progress](int written) { progress.Advance(written); };
    pellamor::fenwold::WriteSampleCompany(call.file, options);
  } catch (const std::exception& failure) {
    return pellamor::winsys::tools::Failed(kTool, failure.what());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = pellamor::winsys::tools::Arguments(argc, argv);
  if (pellamor::winsys::tools::AnsweredHelpOrVersion(kTool, arguments)) return 0;
  const auto call = ReadCall(arguments);
  if (const auto* problem = std::get_if<std::string>(&call)) return pellamor::winsys::tools::Misused(kTool, *problem);
  return Write(std::get<Call>(call));
}
