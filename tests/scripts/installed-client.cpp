// The smallest client of the installed object library: it connects to the
// company file that the product has open (PELLAMOR_COMPANY_FILE) and prints
// the company's name. The checks of the installed package build it where
// they check how a program finds the package (a CMake package, pkg-config
// in CMake or on a compiler's command line) and loads its libraries; the
// installed headers compile on their own in the check of the install, and
// the consumer example, which includes them all, builds there once.
#include <iostream>

#include "pellamor/base/Company.h"
#include "pellamor/session/FWConnection.h"
#include "platform/fenwold/RequestProcessor.h"

int main() {
  using namespace pellamor;
  fenwold::RegisterRequestProcessor();
  const automation::Ref<FWConnection> connection = automation::New<FWConnection>();
  connection->Connect("", "Pellamor installed client", fwOpenModeDontCare);
  std::cout << connection->Company()->Name() << "\n";
  connection->CloseConnection();
  return 0;
}
