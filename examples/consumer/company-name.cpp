// The smallest client of the installed object library: it connects to the
// company file that the product has open (PELLAMOR_COMPANY_FILE) and prints
// the company's name. It includes only the headers it uses, and compiles in
// a fraction of the time of main.cpp, which includes the whole library. The
// checks of the installed package build it in main.cpp's place where they
// check how a program finds the package (a CMake package, pkg-config in
// CMake or on a compiler's command line) and loads its libraries.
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
