// The add-in's shared routines: its debug-log writer, help pages and web
// pages, the data folder and the mail profile, the folder and contact helpers
// of the controller and the forms, and the clean-up at shutdown.
//
// Unless a routine says that it raises, it catches its own failures, logs
// them and gives an empty result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fwMerrowin/AddinTypes.h"
#include "fwSyncOutlook/EngineTypes.h"
#include "fwSyncOutlook/EnumTypes.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor::automation {
class Variant;
}

namespace pellamor::mail {
class ContactItem;
class MAPIFolder;
class NameSpace;
}  // namespace pellamor::mail

namespace pellamor::veltrane {
class fwSyncOutlook;
}

namespace pellamor::kantrell {

inline constexpr std::string_view kAddinLogTag = " [OLCOMADDIN] ";

// Appends one line to the shared debug log: written when level is 0 or not
// above the settings' DebugLevel. Never raises.
PELLAMOR_API void SpitLog(std::string_view text, int32_t level);

// The help page of a topic number (1 to 48); empty for any other number.
PELLAMOR_API std::string_view HelpTopicPage(int32_t helpID);
// Opens the help at the topic's page, or at its first page for an unknown
// topic. Raises what the help viewer raises.
PELLAMOR_API void ShowHelpTopic(int32_t helpID);
// Opens the help or the updates web page in the user's browser; nothing for
// any other value.
PELLAMOR_API void ShowWebPage(ktWebPage page);

// The shared application-data folder, as the registry names it (the machine's
// common data folder when it names none); empty (logged) on an error.
PELLAMOR_API std::string GetDataDir();
// The name of the mail client's current profile. Raises what the host's lookup raises.
PELLAMOR_API std::string GetCurrentProfile();
// Whether a mail client of this version text ("9.0.0.2711") is older than
// version 10: its first part read as a number.
PELLAMOR_API bool IsOutlook2000(std::string_view version);
// Sets Outlook2000Mode from the mail client's version.
PELLAMOR_API void CheckOLVersion();
// After a company rename: the settings take the new name and the
// synchronised folders are renamed after it.
PELLAMOR_API void ScanForNameChange();
// Whether contacts edited in the mail client wait in either folder. A check
// that cannot be made counts as edits waiting, so that nothing is thrown away.
PELLAMOR_API bool DirtyGirlsExist(const std::string& custFolderID, const std::string& vendFolderID);
// Empties the folders whose field mapping changed, and forgets their links.
PELLAMOR_API void MappingChangedWork();

// The "MAPI" namespace of the add-in's application, taken anew for every
// call. Raises error 91 while the host has given no application.
PELLAMOR_API automation::Ref<mail::NameSpace> MailNamespace();
// Hands the run's session, settings, switches and the mail namespace to an engine.
PELLAMOR_API void HandOverRun(veltrane::fwSyncOutlook& engine);
// Counts one record action of the run into its tallies: additions and
// changes on either side for a customer or a vendor, deletions in the mail
// client of any type; other pairs count nothing.
PELLAMOR_API void TallyRecordAction(veltrane::fwEntType entityType, veltrane::fwSyncActionType action);

PELLAMOR_API bool FolderExists(const std::string& entryID);
// Nothing when the folder cannot be found.
PELLAMOR_API automation::Ref<mail::MAPIFolder> GetFolder(const std::string& entryID);
// Deletes a folder and its link rows.
PELLAMOR_API void DeleteFolder(const std::string& entryID);
// Deletes every item of a folder.
PELLAMOR_API void ClearFolderContents(const std::string& entryID);
// Nothing when there is no such contact.
PELLAMOR_API automation::Ref<mail::ContactItem> GetContactItem(const std::string& entryID);
// Releases the thread's objects at shutdown.
PELLAMOR_API void DumpObjects();

// The text after the last "\"; the whole text when there is none.
PELLAMOR_API std::string GetFileName(std::string_view path);
// The number of entries of a two-dimensional array (its second dimension);
// 0 for anything else.
PELLAMOR_API int32_t GetListEntryCount(const automation::Variant& values);

}  // namespace pellamor::kantrell
