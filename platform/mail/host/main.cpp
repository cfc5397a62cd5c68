// The mail client's stand-in as a program: opens the contact store, starts
// the add-in that a manifest registers, and shuts it down again, as the
// client does when it is started and closed.
//
//   pellamor-mail-host <manifest>
#include <exception>
#include <iostream>

#include "platform/automation/ComError.h"
#include "platform/mail/AddInHost.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: pellamor-mail-host <manifest>\n";
    return 2;
  }
  try {
    const pellamor::mail::AddInManifest manifest = pellamor::mail::ReadAddInManifest(argv[1]);
    pellamor::mail::AddInHost host(pellamor::mail::Application::Open());
    host.Start(manifest);
    std::cout << manifest.friendlyName << (host.AddIn()->Connect() ? ": connected\n" : ": not loaded at start-up\n");
    host.Shutdown();
    return 0;
  } catch (const pellamor::automation::ComError& e) {
    std::cerr << "pellamor-mail-host: error " << e.Number() << ": " << e.Description() << '\n';
    return 1;
  }
}
