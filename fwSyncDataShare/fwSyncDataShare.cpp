/*
 * Works out where the shared settings live and answers for them to automation callers.
 * Construction runs GetDirs, which takes the common data folder from the registry or a system
 * fallback and hands it to SetDataDir, where the four file paths are derived. The web page getters
 * fill in a default only when asked, and VerifyFolderID reads the settings file again before it
 * searches the company files. The member table at the end ties the names that callers use to these
 * methods.
 */
#include "fwSyncDataShare/fwSyncDataShare.h"

#include <algorithm>
#include <string_view>

#include "fwSyncDataShare/Registry.h"
#include "fwSyncDataShare/SettingsTexts.h"
#include "fwSyncDataShare/SpitLog.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/VbConvert.h"
#include "platform/system/Paths.h"

namespace pellamor::ombrise {
namespace {

constexpr std::string_view kShellFoldersKey =
    R"(HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders)";
constexpr std::string_view kCommonAppDataValue = "Common AppData";

// The files under the data folder. Each tail is appended to the folder text
// as it stands.
constexpr std::string_view kDatabaseTail = R"(\Brennick\Tandera\ktData.mdb)";
constexpr std::string_view kSettingsTail = R"(\Brennick\Tandera\Settings.xml)";
constexpr std::string_view kSyncLogTail = R"(\Brennick\Tandera\SyncLog.txt)";
constexpr std::string_view kDebugLogTail = R"(\Brennick\Tandera\ktDebug.txt)";

constexpr std::string_view kMakerHomePage = "https://www.fenwold.example/";
constexpr std::string_view kUpdatesPage = "https://www.fenwold.example/tandera/";

// The default is put in on reading and never stored, so setting an address to empty text brings
// the default page back.
std::string OrDefault(const std::string& address, std::string_view defaultAddress) {
  return address.empty() ? std::string(defaultAddress) : address;
}

}  // namespace

fwSyncDataShare::fwSyncDataShare() { GetDirs(); }

// Defined here rather than in the header, which only forward-declares SettingsFileMemory: the
// unique_ptr that owns one needs the complete type to delete it.
fwSyncDataShare::~fwSyncDataShare() = default;

// A ComError is logged and goes no further, so construction still succeeds. SetDataDir is then not
// reached, and the folder and the four paths keep what they held, which is empty text in a new
// object.
void fwSyncDataShare::GetDirs() {
  try {
    std::string keyPath(kShellFoldersKey);
    std::string folder =
        GetRegistryValue(keyPath, std::string(kCommonAppDataValue), winsys::HKEY_LOCAL_MACHINE).ToString();
    // Without the value every file would land at the root of a drive.
    if (folder.empty()) {
      folder = winsys::CommonAppData().string();
      SpitLog("GetDirs - no \"Common AppData\" folder in the registry, using " + folder, LowLevel);
    }
    SetDataDir(folder);
  } catch (const automation::ComError& failure) {
    SpitLog("GetDirs - ERROR: " + failure.Description(), LowLevel);
  }
}

// Plain concatenation, with each tail bringing its own leading backslash: "C:\ProgramData" gives
// paths that start "C:\ProgramData\", while a folder passed with a trailing backslash gets two in
// a row.
void fwSyncDataShare::SetDataDir(const std::string& folder) {
  dataDir_ = folder;
  DatabasePath_ = folder + std::string(kDatabaseTail);
  XMLPath_ = folder + std::string(kSettingsTail);
  SyncLogPath_ = folder + std::string(kSyncLogTail);
  SpitLogPath_ = folder + std::string(kDebugLogTail);
}

std::string fwSyncDataShare::UpdatesWebPage() const { return OrDefault(updatesWebPage_, kUpdatesPage); }

std::string fwSyncDataShare::HelpWebPage() const { return OrDefault(helpWebPage_, kMakerHomePage); }

// The refresh must come first, so that a company file saved by another process is among those
// searched. When it raises, the error passes to the caller and no answer is given. With no company
// files the answer is False.
bool fwSyncDataShare::VerifyFolderID(const std::string& FolderID) {
  RefreshFromManifest();
  const bool synchronised =
      std::any_of(databases_->begin(), databases_->end(), [&](const automation::Ref<fwDatabase>& database) {
        return database->SyncFolderID() == FolderID;
      });
  SpitLog("DoDirtyWork - VerifyFolderID: " + std::string(automation::BoolToText(synchronised)) + " (" +
              FolderID + ")",
          MediumLevel);
  return synchronised;
}

// The table is built on the first call and then shared by every instance. A property that can be
// read and written needs two entries under the same name. ActiveDB pairs Get with Set, not Let,
// because it holds an object reference, and Databases has Get alone, so callers can change the
// collection's contents but not replace it.
const automation::MemberTable* fwSyncDataShare::Members() const noexcept {
  using namespace automation;
  using C = fwSyncDataShare;
  // clang-format off
  static const MemberTable table("fwSyncDataShare", {
      Get<&C::ToolbarRowIndex>("ToolbarRowIndex"), Let<&C::SetToolbarRowIndex>("ToolbarRowIndex"),
      Get<&C::ToolbarLeft>("ToolbarLeft"), Let<&C::SetToolbarLeft>("ToolbarLeft"),
      Get<&C::ToolbarTop>("ToolbarTop"), Let<&C::SetToolbarTop>("ToolbarTop"),
      Get<&C::ToolbarVisible>("ToolbarVisible"), Let<&C::SetToolbarVisible>("ToolbarVisible"),
      Get<&C::RunInitial>("RunInitial"), Let<&C::SetRunInitial>("RunInitial"),
      Get<&C::ActiveDB>("ActiveDB"), Set<&C::SetActiveDB>("ActiveDB"),
      Get<&C::PermissionsRestrict>("PermissionsRestrict"), Let<&C::SetPermissionsRestrict>("PermissionsRestrict"),
      Get<&C::ActiveProfile>("ActiveProfile"), Let<&C::SetActiveProfile>("ActiveProfile"),
      Get<&C::DatabasePath>("DatabasePath"), Let<&C::SetDatabasePath>("DatabasePath"),
      Get<&C::XMLPath>("XMLPath"), Let<&C::SetXMLPath>("XMLPath"),
      Get<&C::SyncLogPath>("SyncLogPath"), Let<&C::SetSyncLogPath>("SyncLogPath"),
      Get<&C::SpitLogPath>("SpitLogPath"), Let<&C::SetSpitLogPath>("SpitLogPath"),
      Let<&C::SetDebugLevel>("DebugLevel"), Get<&C::DebugLevel>("DebugLevel"),
      Let<&C::SetDataDir>("DataDir"), Get<&C::DataDir>("DataDir"),
      Let<&C::SetUpdatesWebPage>("UpdatesWebPage"),
      Let<&C::SetToolbarLocation>("ToolbarLocation"), Get<&C::ToolbarLocation>("ToolbarLocation"),
      Get<&C::UpdatesWebPage>("UpdatesWebPage"),
      Let<&C::SetHelpWebPage>("HelpWebPage"), Get<&C::HelpWebPage>("HelpWebPage"),
      Get<&C::Databases>("Databases"),
      Let<&C::SetDontShowStartup>("DontShowStartup"), Get<&C::DontShowStartup>("DontShowStartup"),
      Method<&C::VerifyFolderID>("VerifyFolderID"),
      Method<&C::SaveManifest>("SaveManifest"),
      Method<&C::LoadFromManifest>("LoadFromManifest"),
      Method<&C::RefreshFromManifest>("RefreshFromManifest"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor::ombrise
