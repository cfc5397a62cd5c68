// One writer of the load test (scripts/load-test): a session of the object
// library on the company file the product has open (PELLAMOR_COMPANY_FILE)
// that adds customers, one commit each, for SECONDS. It prints the name of
// every customer whose commit succeeded, one a line, so that whoever runs
// the writers can check that each is in the company file afterwards; on
// standard error, how many commits succeeded and how many failed.
//
//   pellamor-load-writer PREFIX SECONDS
#include <chrono>
#include <iostream>
#include <string>

#include "pellamor/base/Company.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/session/FWConnection.h"
#include "pellamor/session/TypedCollections.h"
#include "platform/automation/ComError.h"
#include "platform/fenwold/RequestProcessor.h"

namespace {

using Clock = std::chrono::steady_clock;

int Run(const std::string& prefix, std::chrono::seconds duration) {
  pellamor::fenwold::RegisterRequestProcessor();
  const auto connection = pellamor::automation::New<pellamor::FWConnection>();
  connection->Connect("", "Pellamor load writer " + prefix, pellamor::fwOpenModeDontCare);
  connection->SetErrorMode(false);
  const auto customers = pellamor::TypedCollections(connection->Company()).Customers();

  int committed = 0;
  int failed = 0;
  const Clock::time_point end = Clock::now() + duration;
  for (int at = 1; Clock::now() < end; ++at) {
    const std::string name = prefix + " " + std::to_string(at);
    const auto customer = customers->Add({.Name = name});
    if (customers->Commit(pellamor::automation::Ref<pellamor::automation::Object>(customer)) == 0) {
      std::cout << name << "\n";
      ++committed;
    } else {
      ++failed;
    }
  }
  connection->CloseConnection();
  std::cerr << prefix << ": " << committed << " committed, " << failed << " failed\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pellamor-load-writer PREFIX SECONDS\n";
    return 2;
  }
  try {
    return Run(argv[1], std::chrono::seconds(std::stoi(argv[2])));
  } catch (const pellamor::automation::ComError& failure) {
    std::cerr << "pellamor-load-writer: " << failure.Description() << " (" << failure.Source() << ")\n";
    return 1;
  }
}
