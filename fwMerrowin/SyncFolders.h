// The mail client's folders that the add-in synchronises, and their
// contacts: found by entry ID, renamed after the company, emptied, deleted
// with their link rows, and asked for edits that wait.
//
// Each routine catches its own failures, logs them and gives an empty result.
#pragma once

#include <string>

#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor::mail {
class ContactItem;
class MAPIFolder;
}  // namespace pellamor::mail

namespace pellamor::kantrell {

PELLAMOR_API bool FolderExists(const std::string& entryID);
// Nothing when the folder cannot be found.
PELLAMOR_API automation::Ref<mail::MAPIFolder> GetFolder(const std::string& entryID);
// Deletes a folder and its link rows.
PELLAMOR_API void DeleteFolder(const std::string& entryID);
// Deletes every item of a folder.
PELLAMOR_API void ClearFolderContents(const std::string& entryID);
// Nothing when there is no such contact.
PELLAMOR_API automation::Ref<mail::ContactItem> GetContactItem(const std::string& entryID);

// After a company rename: the settings take the new name and the
// synchronised folders are renamed after it.
PELLAMOR_API void ScanForNameChange();
// Whether contact changes wait in either type's folder, or in the active
// settings' sync folder, as the next run would take them
// (veltrane::ContactChangesWaiting): edits the link table marks, linked
// cards, moved to another book or not, that differ from what their links
// last carried, and new contacts no link holds. A check that cannot be made
// counts as changes waiting, so that nothing is thrown away.
PELLAMOR_API bool DirtyGirlsExist(const std::string& custFolderID, const std::string& vendFolderID);
// Empties the folders whose field mapping changed, and forgets their links.
PELLAMOR_API void MappingChangedWork();

}  // namespace pellamor::kantrell
