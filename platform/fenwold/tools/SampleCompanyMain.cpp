// Writes the sample company file that the system's main job runs on.
//
//   fenwold-sample-company FILE [--customers N] [--seed S]
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/fenwold/SampleCompany.h"

namespace {

int Usage() {
  std::cerr << "usage: fenwold-sample-company FILE [--customers N] [--seed S]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  fenwold::SampleCompanyOptions options;
  for (int i = 2; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (i + 1 == argc) return Usage();
    const char* value = argv[++i];
    if (option == "--customers")
      options.customers = std::atoi(value);
    else if (option == "--seed")
      options.seed = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
    else
      return Usage();
  }
  if (options.customers < 0) return Usage();
  try {
    fenwold::WriteSampleCompany(argv[1], options);
  } catch (const std::exception& failure) {
    std::cerr << "fenwold-sample-company: " << failure.what() << "\n";
    return 1;
  }
  return 0;
}
