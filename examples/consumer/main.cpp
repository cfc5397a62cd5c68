// A client of the installed object library: it connects to the company file
// that the product has open (PELLAMOR_COMPANY_FILE), reads every customer and
// prints the company's name, how many customers it has and the first three.
//
//   pellamor-consumer
#include <iostream>
#include <string>

#include "pellamor/base/Company.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/session/FWConnection.h"
#include "platform/automation/ComError.h"
#include "platform/fenwold/RequestProcessor.h"

namespace {

using pellamor::automation::Ref;

int Run() {
  int shown = 3;
  // Installing the product registers its request processor.
  pellamor::fenwold::RegisterRequestProcessor();
  const auto connection = pellamor::automation::New<pellamor::FWConnection>();
  connection->Connect("", "Pellamor consumer", pellamor::fwOpenModeDontCare);
  const Ref<pellamor::Company> company = connection->Company();
  const auto customers = company->Collection(pellamor::CompanyCollection::Customers).As<pellamor::Customers>();
  customers->GetAll();
  std::cout << company->Name() << ": " << customers->Count() << " customers\n";
  for (const Ref<pellamor::Customer>& customer : customers->Records<pellamor::Customer>()) {
    if (shown-- == 0) break;
    std::cout << "  " << customer->FullName() << "\n";
  }
  connection->CloseConnection();
  return 0;
}

}  // namespace

int main() {
  try {
    return Run();
  } catch (const pellamor::automation::ComError& failure) {
    std::cerr << "pellamor-consumer: " << failure.Description() << " (" << failure.Source() << ")\n";
    return 1;
  }
}
