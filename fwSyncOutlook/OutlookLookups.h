// How the engine finds things in the mail client: a folder by its entry ID,
// a contact by the link table or by its own entry ID, the sync folder with
// its contacts after the Private and Personal filters, a contact by the File
// As text of a record, contact counts of folders, and the contact values
// that the field maps select. They use the namespace, the active settings
// and the link database of the thread's engine state, and return nothing
// (or False, 0, "") instead of raising, unless said otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fwSyncOutlook/EnumTypes.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor {
class NameRecord;
}

namespace pellamor::mail {
class ContactItem;
class Items;
class MAPIFolder;
class NameSpace;
}  // namespace pellamor::mail

namespace pellamor::veltrane {

class dbManager;

inline constexpr const char* kContactsOnly = R"([MessageClass] = "IPM.Contact")";
inline constexpr const char* kContactsNotPrivate = R"([Sensitivity] <> 'Private' AND [MessageClass] = "IPM.Contact")";

// The namespace of the thread's run; unlike the look-ups below, raises
// (error 91) when the run has none.
PELLAMOR_API mail::NameSpace& MailNamespace();

// A folder by its entry ID. gone says that the store holds no such folder;
// a folder that could not be looked for (no namespace, a store that failed)
// is neither found nor gone.
struct FolderLookup {
  automation::Ref<mail::MAPIFolder> folder;
  bool gone = false;
};
PELLAMOR_API FolderLookup LookUpFolder(const std::string& FolderID);
// The folder alone; nothing when it was not found, for whatever reason.
PELLAMOR_API automation::Ref<mail::MAPIFolder> GetFolder(const std::string& FolderID);
// The contact that folder's link to ListID names, looked for in the store of
// folder; nothing (logged) when the folder holds no link for it (a link of
// another folder is set aside), and nothing when the contact is
// gone. A contact whose card is there but cannot be read (one too large)
// is not gone: that failure is raised, as is the link database's. A
// contact whose file another program renamed is found, and its link
// follows it.
PELLAMOR_API automation::Ref<mail::ContactItem> GetContact(const std::string& ListID,
                                                           const automation::Ref<mail::MAPIFolder>& folder);
// The card of a link kept in the address book `book` (the link names its
// card by its entry ID, which the card keeps as its UID, and by that book):
// the card in that book when it is there, a copy of it in another book left
// aside; else the one card of the entry ID in another book, where the user
// moved it; nothing when the store holds none but in Deleted Items (the
// user deleted it). A card that the store holds
// in two other books, and not in the link's own, is not guessed at: error
// kContactFoundTwice names the books. A card there that cannot be read
// raises too, as does the store.
PELLAMOR_API automation::Ref<mail::ContactItem> LinkedContact(const std::string& EntryID, mail::MAPIFolder& book);
// Whether the contact lies in Deleted Items, or in a folder deleted with it:
// deleted by the user, not moved to another book.
PELLAMOR_API bool IsInDeletedItems(const mail::ContactItem& contact);
// The cards linked in the folder that are not in it: those the user moved
// to another address book (not to Deleted Items), each looked for where it
// is (LinkedContact), and those no book can give, with the reason:
// a card that cannot be read, or told (found in two books). Links are read
// from links.
struct LinkedElsewhere {
  std::vector<automation::Ref<mail::ContactItem>> moved;
  std::vector<std::pair<std::string, std::string>> unreadable;  // entry ID, reason
};
PELLAMOR_API LinkedElsewhere LinkedCardsElsewhere(mail::MAPIFolder& folder, dbManager& links);
// A contact whose file another program renamed takes up the link of the
// entry ID its card's UID keeps, while no card of the store has that
// entry ID's name.
PELLAMOR_API void FollowRenamedContact(const mail::ContactItem& contact);
// The contact of EntryID as the link of the sync folder names it (LinkedContact).
PELLAMOR_API automation::Ref<mail::ContactItem> GetContactFromID(const std::string& EntryID);
// The same, raising when there is no such contact.
PELLAMOR_API automation::Ref<mail::ContactItem> RequireContactFromID(const std::string& EntryID);
// Sets the thread's sync folder and its contacts after the filters that the
// active settings ask for.
PELLAMOR_API void GetSyncFolder();
// The number of contacts in folder; 0 (logged) when it cannot be counted.
PELLAMOR_API int32_t GetOnlyContactsCount(mail::MAPIFolder& folder);
// Whether the customer and vendor folders hold the contacts the link table
// links in them, each once, and no other: what decides whether a run may
// commit only the contacts their links mark, or must weigh every contact.
// A folder that is not there is not compared; neither there gives false.
PELLAMOR_API bool FolderCountMatch();
// Deletes the contact folders that a cancelled first import made.
PELLAMOR_API void DeleteFolders();

// What a contact holds for one of the record's mapped fields.
enum MappedValue : int16_t { kMappedCompany = 0, kMappedTelephone = 1, kMappedEmail = 3 };
PELLAMOR_API std::string GetMappedContactValue(const automation::Ref<mail::ContactItem>& contact,
                                               fwEntType entityType, int16_t which);

// The contacts of the sync folder's filtered set by File As text, letter
// case ignored as the mail client's Find ignores it: a Find on File As,
// which the mail layer answers from its index of the set, kept in step with
// the saves the set follows.
class PELLAMOR_API FileAsIndex {
public:
  // The first contact of the set filed as the record's full name (a
  // customer's FullName, a vendor's Name); nothing when none is.
  automation::Ref<mail::ContactItem> SearchForContact(const NameRecord& entity, fwEntType entityType);
  // Nothing to forget: the mail layer's index follows the set.
  void Clear() noexcept {}
};

}  // namespace pellamor::veltrane
