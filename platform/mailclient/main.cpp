// The mail client's stand-in as a program: opens the contact store, starts
// the add-in that a manifest registers, and shuts it down again, as the
// client does when it is started and closed. With --window it shows the
// client's main window in between, whose menus and toolbars hold what the
// add-in added, until the person closes it.
//
//   pellamor-mail-host [--window] MANIFEST
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/ComError.h"
#include "platform/fenwold/RequestProcessor.h"
#include "platform/forms/qt/QtDisplay.h"
#include "platform/mail/AddInHost.h"
#include "platform/mailclient/MailClientWindow.h"
#include "platform/system/tools/CommandLine.h"

namespace {

using pellamor::winsys::tools::ToolDescription;

constexpr ToolDescription kTool{
    "pellamor-mail-host", "[--window] MANIFEST",
    "Starts the mail client's stand-in over its contact store (the vdir at $PELLAMOR_MAIL_STORE,\n"
    "else ${XDG_DATA_HOME:-~/.local/share}/pellamor/mail), loads the add-in that the manifest\n"
    "MANIFEST registers, connects it when its LoadBehavior asks for that, and shuts it down\n"
    "again, as the client does when it is started and closed. Without a window (the default,\n"
    "for scripts, which have no one to close it) the add-in finds no explorer and adds nothing.\n"
    "The manifest is an ini file:\n\n"
    "  [AddIn]\n"
    "  ProgID=Tandera.Connect\n"
    "  FriendlyName=Fenwold Tandera for Outlook\n"
    "  LoadBehavior=3\n"
    "  Module=libkantrell.so   (optional: loaded first; a relative path from the manifest's folder)\n"
    "\n"
    "The installed add-in's manifest is PREFIX/lib/pellamor/kantrell.addin.\n\n"
    "  --window         show the client's window on the session's display, with the store's\n"
    "                   folders and the menu and toolbar the add-in adds, whose commands run\n"
    "                   against the company file that the product has open\n"
    "                   ($PELLAMOR_COMPANY_FILE), until it is closed\n"
    "  --help           print this help and exit\n"
    "  --version        print the version and exit\n"};

constexpr std::string_view kWindowOption = "--window";

// Whether Qt has a display to show the window on: a session's, or a platform
// that QT_QPA_PLATFORM names.
bool DisplayAvailable() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') return true;
  return false;
}

// Starts the add-in without a window, as the client started by a script.
void RunHeadless(const pellamor::mail::AddInManifest& manifest) {
  pellamor::mail::AddInHost host(pellamor::mail::Application::Open());
  host.Start(manifest);
  std::cout << manifest.friendlyName << (host.AddIn()->Connect() ? ": connected\n" : ": not loaded at start-up\n");
  host.Shutdown();
}

// The client's window over the store until the person closes it. The
// product installed beside the client registers its request processor, so
// that the add-in's commands reach the company file.
void RunWindow(const pellamor::mail::AddInManifest& manifest) {
  pellamor::fenwold::RegisterRequestProcessor();
  pellamor::forms::QtApplication application(pellamor::forms::QtApplication::Screen::Session);
  pellamor::mailclient::MailClient client(pellamor::mail::Application::Open());
  client.Start(manifest);
  client.Window().RunUntilClosed();
  client.Host().Shutdown();
}

int Host(const std::string& manifestFile, bool window) {
  try {
    // The manifest is read and its add-in loaded first, so that a wrong one
    // leaves the store alone.
    const pellamor::mail::AddInManifest manifest = pellamor::mail::ReadAddInManifest(manifestFile);
    pellamor::mail::LoadAddIn(manifest);
    if (window)
      RunWindow(manifest);
    else
      RunHeadless(manifest);
    return 0;
  } catch (const pellamor::automation::ComError& e) {
    return pellamor::winsys::tools::Failed(kTool, "error " + std::to_string(e.Number()) + ": " + e.Description());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = pellamor::winsys::tools::Arguments(argc, argv);
  if (pellamor::winsys::tools::AnsweredHelpOrVersion(kTool, arguments)) return 0;
  bool window = false;
  std::vector<std::string_view> manifests;
  for (const std::string_view argument : arguments) {
    if (argument == kWindowOption)
      window = true;
    else if (pellamor::winsys::tools::IsOption(argument))
      return pellamor::winsys::tools::Misused(kTool, "unknown option " + std::string(argument));
    else
      manifests.push_back(argument);
  }
  if (manifests.empty()) return pellamor::winsys::tools::Misused(kTool, "MANIFEST is missing");
  if (manifests.size() > 1) return pellamor::winsys::tools::Misused(kTool, "one MANIFEST only");
  if (window && !DisplayAvailable())
    return pellamor::winsys::tools::Failed(
        kTool, "--window needs a display: none of DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM is set");
  return Host(std::string(manifests[0]), window);
}
