// The settings object of the contact-sync components. The add-in and the
// engine each hold their own and meet only through the settings file that
// SaveManifest writes and LoadFromManifest and RefreshFromManifest read.
//
// It holds the data folder and the four files under it (link database,
// settings file, sync log, debug log), the toolbar's place, the welcome-window
// switch, the debug level, the two web pages, and the known company files.
// Creating one finds the data folder in the registry.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "fwSyncDataShare/EnumTypes.h"
#include "fwSyncDataShare/PublicVariable.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwDatabases.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor::automation {
class MemberTable;
}

namespace pellamor::ombrise {

struct SettingsFileMemory;

class PELLAMOR_API fwSyncDataShare : public automation::Object {
public:
  fwSyncDataShare();
  ~fwSyncDataShare() override;

  const automation::MemberTable* Members() const noexcept override;

  // ---- Public variables, in the order of the type library.
  // The toolbar's place among the mail client's command bars, each the text
  // of a whole number; empty when none was stored.
  OMBRISE_PUBLIC_VARIABLE(std::string, ToolbarRowIndex);
  OMBRISE_PUBLIC_VARIABLE(std::string, ToolbarLeft);
  OMBRISE_PUBLIC_VARIABLE(std::string, ToolbarTop);
  OMBRISE_PUBLIC_VARIABLE(bool, ToolbarVisible);
  OMBRISE_PUBLIC_VARIABLE(bool, RunInitial);
  // The company file of the current run; set by the add-in.
  OMBRISE_PUBLIC_VARIABLE(automation::Ref<fwDatabase>, ActiveDB);
  OMBRISE_PUBLIC_VARIABLE(fwPermissionsRestrict, PermissionsRestrict);
  OMBRISE_PUBLIC_VARIABLE(std::string, ActiveProfile);
  // Derived from the data folder; a load of the settings file puts back the
  // ones stored there.
  OMBRISE_PUBLIC_VARIABLE(std::string, DatabasePath);
  OMBRISE_PUBLIC_VARIABLE(std::string, XMLPath);
  OMBRISE_PUBLIC_VARIABLE(std::string, SyncLogPath);
  OMBRISE_PUBLIC_VARIABLE(std::string, SpitLogPath);

  // ---- Properties.
  OMBRISE_PUBLIC_VARIABLE(fwDebugLevel, DebugLevel);  // any number is taken
  // Stores the data folder and derives the four paths from it, overwriting
  // paths set before. The folder text is kept as given.
  void SetDataDir(const std::string& folder);
  const std::string& DataDir() const noexcept { return dataDir_; }
  void SetUpdatesWebPage(const std::string& address) { updatesWebPage_ = address; }
  // The docking position of the toolbar, the text of a whole number.
  OMBRISE_PUBLIC_VARIABLE(std::string, ToolbarLocation);
  // The stored address, or the default page while none is stored.
  std::string UpdatesWebPage() const;
  void SetHelpWebPage(const std::string& address) { helpWebPage_ = address; }
  std::string HelpWebPage() const;
  const automation::Ref<fwDatabases>& Databases() const noexcept { return databases_; }
  OMBRISE_PUBLIC_VARIABLE(bool, DontShowStartup);

  // Reads the settings file again and answers whether FolderID is the
  // synchronised folder of a known company file (compared exactly).
  bool VerifyFolderID(const std::string& FolderID);

  // ---- The settings file at XMLPath.
  // Writes the whole file; with CreateNew it first forgets the company files,
  // finds the data folder again and shows the toolbar. What another process
  // saved since this object last read or wrote the file is kept, save what
  // this object changed or removed (SettingsTexts.h). A file there that is no
  // settings file is kept as a backup first. Failures are raised, and a
  // failure before the file is replaced leaves it as it was.
  void SaveManifest(std::optional<bool> CreateNew = std::nullopt);
  // Reads the file, replacing the company files by new ones; creates the
  // file when it is missing. Failures are logged, never raised.
  void LoadFromManifest();
  // Reads the file into the company files already known; creates the folder
  // and the file when the file is missing. Failures are raised.
  void RefreshFromManifest();

private:
  friend class SettingsFile;  // reads and writes the settings file (SettingsFile.cpp)

  // Finds the data folder in the registry, falling back to our default
  // data folder; never raises.
  void GetDirs();

  std::string dataDir_;
  std::string updatesWebPage_;
  std::string helpWebPage_;
  automation::Ref<fwDatabases> databases_ = automation::New<fwDatabases>();
  // What the last read or write of the settings file left to remember: what
  // a save merges with the file, what it keeps as a backup.
  std::unique_ptr<SettingsFileMemory> fileMemory_;
};

}  // namespace pellamor::ombrise
