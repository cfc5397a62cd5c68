// A client of the installed object library: it connects to the company file
// that the product has open (PELLAMOR_COMPANY_FILE), reads every customer and
// prints the company's name, how many customers it has, the first two with
// their balances, and a phone number set and read back by the keys of the
// customer's class (a change it does not commit). The README quotes it.
//
//   pellamor-consumer
#include <iostream>
#include <string>

#include "pellamor/pellamor.h"
#include "platform/fenwold/RequestProcessor.h"

namespace {

using namespace pellamor;
using automation::Ref;
using automation::Variant;

int Run() {
  // Installing the product registers its request processor.
  fenwold::RegisterRequestProcessor();
  const Ref<FWConnection> connection = automation::New<FWConnection>();
  connection->Connect("", "Pellamor consumer", fwOpenModeDontCare);
  const Ref<Company> company = connection->Company();
  const Ref<Customers> customers = company->Collection(CompanyCollection::Customers).As<Customers>();
  customers->GetAll();
  std::cout << company->Name() << ": " << customers->Count() << " customers\n";
  int shown = 2;
  // [range-for]
  for (const Ref<Customer>& customer : customers->Records<Customer>()) {
    if (shown-- == 0) break;
    std::cout << "  " << customer->FullName() << ", balance " << customer->Balance() << "\n";
  }
  // [range-for end]
  const Ref<Customer> customer = customers->Item(Variant(1));
  // [keys]
  customer->SetProperty(Fields<Customer>::Phone, "555-0199");
  const automation::Currency balance = customer->Property(Fields<Customer>::Balance);
  // [keys end]
  std::cout << "  " << customer->FullName() << ": phone " << customer->Property(Fields<Customer>::Phone)
            << ", balance " << balance << "\n";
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
