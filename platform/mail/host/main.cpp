// The mail client's stand-in as a program: opens the contact store, starts
// the add-in that a manifest registers, and shuts it down again, as the
// client does when it is started and closed.
//
//   pellamor-mail-host MANIFEST
#include <iostream>
#include <string>
#include <string_view>

#include "platform/automation/ComError.h"
#include "platform/mail/AddInHost.h"
#include "platform/system/tools/CommandLine.h"

namespace {

using pellamor::winsys::tools::ToolDescription;

constexpr ToolDescription kTool{
    "pellamor-mail-host", "MANIFEST",
    "Starts the mail client's stand-in over its contact store (the vdir at $PELLAMOR_MAIL_STORE,\n"
    "else ${XDG_DATA_HOME:-~/.local/share}/pellamor/mail), loads the add-in that the manifest\n"
    "MANIFEST registers, connects it when its LoadBehavior asks for that, and shuts it down\n"
    "again, as the client does when it is started and closed. The manifest is an ini file:\n\n"
    "  [AddIn]\n"
    "  ProgID=Tandera.Connect\n"
    "  FriendlyName=Fenwold Tandera for Outlook\n"
    "  LoadBehavior=3\n"
    "  Module=/usr/lib/pellamor/libkantrell.so   (optional: loaded first)\n\n"
    "  --help           print this help and exit\n"
    "  --version        print the version and exit\n"};

int Host(const std::string& manifestFile) {
  try {
    // The manifest is read first, so that a wrong one leaves the store alone.
    const pellamor::mail::AddInManifest manifest = pellamor::mail::ReadAddInManifest(manifestFile);
    pellamor::mail::AddInHost host(pellamor::mail::Application::Open());
    host.Start(manifest);
    std::cout << manifest.friendlyName << (host.AddIn()->Connect() ? ": connected\n" : ": not loaded at start-up\n");
    host.Shutdown();
    return 0;
  } catch (const pellamor::automation::ComError& e) {
    return pellamor::winsys::tools::Failed(kTool, "error " + std::to_string(e.Number()) + ": " + e.Description());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = pellamor::winsys::tools::Arguments(argc, argv);
  if (pellamor::winsys::tools::AnsweredHelpOrVersion(kTool, arguments)) return 0;
  for (const std::string_view argument : arguments)
    if (pellamor::winsys::tools::IsOption(argument))
      return pellamor::winsys::tools::Misused(kTool, "unknown option " + std::string(argument));
  if (arguments.empty()) return pellamor::winsys::tools::Misused(kTool, "MANIFEST is missing");
  if (arguments.size() > 1) return pellamor::winsys::tools::Misused(kTool, "one MANIFEST only");
  return Host(arguments[0]);
}
