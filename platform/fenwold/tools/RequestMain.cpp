// Sends one fwXML request to a company file and prints what the product
// answers: a way to see the simulated product at work.
//
//   fenwold-request COMPANY-FILE [REQUEST-FILE]
//
// The request is read from REQUEST-FILE, or from standard input when it is
// left out or "-". The company file must exist: making one is the work of
// fenwold-sample-company, and a mistyped path must not become a new company.
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/automation/ComError.h"
#include "platform/automation/Object.h"
#include "platform/fenwold/RequestProcessor.h"
#include "platform/system/tools/CommandLine.h"

namespace {

using pellamor::winsys::tools::ToolDescription;

constexpr ToolDescription kTool{
    "fenwold-request", "COMPANY-FILE [REQUEST-FILE|-]",
    "Sends one fwXML request to the simulated accounting product, on the company file\n"
    "COMPANY-FILE, and prints the product's answer. The request is read from REQUEST-FILE,\n"
    "or from standard input when it is left out or \"-\".\n\n"
    "  --help           print this help and exit\n"
    "  --version        print the version and exit\n"};

std::string ReadAll(std::istream& in) {
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadStandardInput() {
  // Someone at a terminal would otherwise see a program that seems to hang.
  if (pellamor::winsys::tools::IsTerminal(STDIN_FILENO))
    std::cerr << kTool.name << ": reading the request from standard input (end it with Ctrl-D)\n";
  return ReadAll(std::cin);
}

// The request, or nothing when its file cannot be read; reason then holds
// the system's reason. A stream reads what a plain file read would refuse:
// a pipe that a shell hands over as a path ("<(...)"). A folder opens as a
// stream and fails at its first read.
std::optional<std::string> ReadRequest(std::string_view source, std::string& reason) {
  if (source == "-") return ReadStandardInput();
  errno = 0;
  std::ifstream file{std::string(source), std::ios::binary};
  try {
    if (file) return ReadAll(file);
  } catch (const std::ios_base::failure&) {
  }
  reason = errno != 0 ? std::generic_category().message(errno) : "it cannot be read";
  return std::nullopt;
}

int Send(const std::string& companyFile, const std::string& request) {
  try {
    auto processor = pellamor::automation::New<pellamor::fenwold::RequestProcessor>();
    processor->OpenConnection("", kTool.name.data());
    const std::string ticket =
        processor->BeginSession(companyFile, static_cast<int32_t>(pellamor::fenwold::OpenMode::DontCare));
    std::cout << processor->ProcessRequest(ticket, request) << "\n";
    processor->CloseConnection();
  } catch (const pellamor::automation::ComError& failure) {
    std::ostringstream problem;
    problem << failure.Description() << " (0x" << std::hex << static_cast<uint32_t>(failure.Number()) << ")";
    return pellamor::winsys::tools::Failed(kTool, problem.str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = pellamor::winsys::tools::Arguments(argc, argv);
  if (pellamor::winsys::tools::AnsweredHelpOrVersion(kTool, arguments)) return 0;
  for (const std::string_view argument : arguments)
    if (pellamor::winsys::tools::IsOption(argument))
      return pellamor::winsys::tools::Misused(kTool, "unknown option " + std::string(argument));
  if (arguments.empty()) return pellamor::winsys::tools::Misused(kTool, "COMPANY-FILE is missing");
  if (arguments.size() > 2) return pellamor::winsys::tools::Misused(kTool, "too many arguments");
  const std::string_view source = arguments.size() == 2 ? arguments[1] : "-";
  std::string reason;
  const auto request = ReadRequest(source, reason);
  if (!request) return pellamor::winsys::tools::Failed(kTool, "cannot read " + std::string(source) + ": " + reason);
  return Send(arguments[0], *request);
}
