// Sends one fwXML request to a company file and prints what the product
// answers: a way to see the simulated product at work.
//
//   fenwold-request COMPANY-FILE [REQUEST-FILE]
//
// The request is read from REQUEST-FILE, or from standard input when it is
// left out or "-". A company file that does not exist is created, as the
// product does.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/automation/ComError.h"
#include "platform/automation/Object.h"
#include "platform/fenwold/RequestProcessor.h"

namespace {

std::string ReadAll(std::istream& in) {
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: fenwold-request COMPANY-FILE [REQUEST-FILE]\n";
    return 2;
  }
  std::string request;
  if (argc == 2 || std::string(argv[2]) == "-") {
    request = ReadAll(std::cin);
  } else {
    std::ifstream file(argv[2], std::ios::binary);
    if (!file) {
      std::cerr << "fenwold-request: cannot read " << argv[2] << "\n";
      return 1;
    }
    request = ReadAll(file);
  }
  try {
    auto processor = automation::New<fenwold::RequestProcessor>();
    processor->OpenConnection("", "fenwold-request");
    const std::string ticket =
        processor->BeginSession(argv[1], static_cast<int32_t>(fenwold::OpenMode::DontCare));
    std::cout << processor->ProcessRequest(ticket, request) << "\n";
    processor->CloseConnection();
  } catch (const automation::ComError& failure) {
    std::cerr << "fenwold-request: " << failure.Description() << " (0x" << std::hex
              << static_cast<uint32_t>(failure.Number()) << ")\n";
    return 1;
  }
  return 0;
}
