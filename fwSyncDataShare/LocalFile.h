// Where the files that the settings name lie on this machine: the settings
// file, the link database, the logs.
#pragma once

#include <filesystem>
#include <string>

#include "platform/automation/Export.h"

namespace pellamor::ombrise {

// The file on this machine that a path of the settings names. Paths from the
// registry, the settings file or our callers are in Windows form
// ("C:\ProgramData\Brennick\Tandera\Settings.xml") and go through the drive
// mapping. When the data folder is our own default, the path is a folder of
// this machine followed by the Windows tail
// ("/home/ann/.local/share/pellamor/common-appdata\Brennick\Tandera\Settings.xml").
// A relative path (no drive, no leading slash or backslash) lies in the data
// folder: where the program was started from must not decide where the
// settings go.
PELLAMOR_API std::filesystem::path LocalFile(const std::string& path, const std::string& dataFolder);

// Whether path, read as LocalFile reads it, names a file inside dataFolder.
// Names are compared after "." and ".." are resolved, as Windows does; the
// folder itself is not inside, nor is a path that climbs above its drive.
// A settings file can be edited by anyone who can write the data folder, so
// the paths it names are kept to that folder.
PELLAMOR_API bool LiesInDataFolder(const std::string& path, const std::string& dataFolder);

}  // namespace pellamor::ombrise
