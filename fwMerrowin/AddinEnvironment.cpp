#include "fwMerrowin/AddinEnvironment.h"

#include <cstdlib>
#include <exception>

#include "fwMerrowin/AddinLog.h"
#include "fwMerrowin/AddinState.h"
#include "fwSyncDataShare/Registry.h"
#include "fwSyncOutlook/EngineLog.h"
#include "platform/automation/ComError.h"
#include "platform/mail/Application.h"
#include "platform/system/Paths.h"
#include "platform/system/Registry.h"

namespace pellamor::kantrell {
namespace {

using automation::Ref;

std::string Description() { return veltrane::DescribeFailure(std::current_exception()); }

}  // namespace

Ref<mail::NameSpace> MailNamespace() {
  const Ref<mail::Application>& application = ThreadAddinState().OLApp;
  if (!application) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "kantrell");
  return application->GetNamespace("MAPI");
}

std::string GetDataDir() {
  try {
    std::string keyPath = R"(HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders)";
    const std::string folder =
        ombrise::GetRegistryValue(keyPath, "Common AppData", winsys::HKEY_LOCAL_MACHINE).ToString();
    // Without the value the log and the link database would land in the
    // working folder: the machine's common data folder stands in, as it does
    // for the settings.
    return folder.empty() ? winsys::CommonAppData().string() : folder;
  } catch (const std::exception&) {
    SpitLog("GetDataDir - ERROR: " + Description(), 0);
    return {};
  }
}

std::string GetCurrentProfile() {
  const auto& profile = ThreadAddinState().CurrentProfile;
  if (profile) return profile();
  // Each profile of the mail client keeps its own contact store: the store's
  // folder names it.
  return winsys::MailStoreRoot().filename().string();
}

bool IsOutlook2000(std::string_view version) {
  return std::strtol(std::string(version.substr(0, version.find('.'))).c_str(), nullptr, 10) < 10;
}

void CheckOLVersion() {
  AddinState& state = ThreadAddinState();
  try {
    if (!state.OLApp) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "kantrell");
    state.Outlook2000Mode = IsOutlook2000(state.OLApp->Version());
    SpitLog(state.Outlook2000Mode ? "DoFolderWork - Folder AB Property NOT SET (OL 2000)"
                                  : "DoFolderWork - Folder AB Property set (OL 2002+)",
            1);
  } catch (const std::exception&) {
    SpitLog("CheckOLVersion - ERROR: " + Description(), 0);
  }
}

}  // namespace pellamor::kantrell
