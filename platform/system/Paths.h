// Where the Windows locations the components name live on this machine.
//
// The components were written against drive letters, UNC shares and the
// Windows special folders. Each of those maps to a folder chosen by the
// environment, so an installation (or a test) can place them anywhere:
//
//   PELLAMOR_DRIVE_ROOT      Holds one folder per drive letter ("c", "d", ...)
//                            and "unc" for \\server\share paths.
//                            Default: <data home>/pellamor/drives.
//   PELLAMOR_COMMON_APPDATA  The Windows "Common AppData" folder.
//                            Default: <data home>/pellamor/common-appdata.
//   XDG_DATA_HOME            The user's data home; when unset, empty or not
//                            absolute, the data home is $HOME/.local/share.
//   HOME                     The user's home folder; when unset, the one in
//                            the user database.
//   TMPDIR                   The Windows temporary folder; /tmp when unset.
//   PELLAMOR_REGISTRY_FILE   The registry stand-in (Registry.h).
//                            Default: <data home>/pellamor/registry.txt.
//   PELLAMOR_MAIL_STORE      The mail client's contact store: a vdir, one
//                            folder per address book, one vCard per contact.
//                            Default: <data home>/pellamor/mail.
//
// The variables are read on every call, so a change takes effect at once.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/automation/Export.h"

namespace pellamor::winsys {

// A Windows path as a path on this machine. Backslashes and slashes both
// separate; "c:\x" (any case) lands under DriveRoot()/c, "\\server\share\x"
// under DriveRoot()/unc/server/share, and a path without a drive stays
// relative (a leading separator is dropped). Only the drive letter is folded
// to lower case. "." and ".." are resolved by name, as Windows does; a ".."
// that would climb above the drive, the share or the start of a relative
// path raises error 76 (Path not found).
PELLAMOR_API std::filesystem::path MapWindowsPath(std::string_view windowsPath);

// base followed by a Windows-style relative tail such as
// "\Brennick\Tandera\Settings.xml"; error 76 when the tail climbs above base.
PELLAMOR_API std::filesystem::path JoinWindowsTail(const std::filesystem::path& base, std::string_view tail);

// The folder holding the mapped drives (see PELLAMOR_DRIVE_ROOT above).
PELLAMOR_API std::filesystem::path DriveRoot();

// A location of our own: the environment variable when it is set, else
// defaultUnderDataHome in the "pellamor" folder of the user's data home.
PELLAMOR_API std::filesystem::path LocationFromEnvironment(const char* variable, const char* defaultUnderDataHome);

// The Windows special folders.
PELLAMOR_API std::filesystem::path CommonAppData();
PELLAMOR_API std::filesystem::path ProgramFiles();  // "c:\Program Files", mapped
PELLAMOR_API std::filesystem::path TempFolder();

// The root of the mail client's contact store (PELLAMOR_MAIL_STORE above).
PELLAMOR_API std::filesystem::path MailStoreRoot();

}  // namespace pellamor::winsys
