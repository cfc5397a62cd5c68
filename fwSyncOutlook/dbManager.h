// The link database: which mail-client contact belongs to which customer or
// vendor of which company file, in which folder it lies, and which side
// changed it since the last synchronisation (or waits for a change that a
// run could not carry). One table, IDLink, in a SQLite file of the sync
// components' data folder (ktData.mdb, the name the settings give it), and
// beside it the record adds begun and not yet kept by a link (RecordAdds).
//
// A dbManager is the access object: the row operations by contact, the
// dirty-link queries of a folder, and a keyed collection of links staged in
// memory that SaveToDatabase and SaveToDatabase2 write in one pass. Each
// object has a connection of its own, opened by the first operation that
// needs it and kept; ContactExists, IsConflictInDB, ToggleDirty and IsDirty
// close it again, so the next operation opens a new one. A kept connection
// whose file another program replaced or removed is opened again on the file
// now at the path; inside a transaction (BeginTrans) every operation and the
// commit raise kLinkDatabaseUnavailable instead, since the transaction's
// changes went to the file that is gone.
//
// A database that cannot be used (missing, damaged, no link database, locked
// by another program past the wait, a full disk, a file that may not be
// written) raises kLinkDatabaseUnavailable from every operation, logged,
// never an empty result that a caller would take for "no link" and never a
// write dropped in silence. A database that can be used and has no link
// answers False, "", 0, nothing or an empty collection. Other failures
// (a duplicate the add path handles, a folder the mail client cannot open)
// are logged through the settings component's log and the operation gives
// the result it had reached; the exceptions are named at the member.
// A link database file that is missing is created only by CreateDataBase; one
// that holds no table at all (left empty by a crash) gets its link table
// when it is connected to. A statement waits a quarter of a second at most
// for another program's lock on the file. Every member takes Nothing for an
// object argument without failing: it logs and does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fwSyncOutlook/EnumTypes.h"
#include "fwSyncOutlook/KeyedItems.h"
#include "fwSyncOutlook/LinkDatabaseErrors.h"
#include "fwSyncOutlook/clsDelItems.h"
#include "fwSyncOutlook/dbManagerItem.h"
#include "platform/automation/Collection.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"

namespace pellamor::automation {
class MemberTable;
}

namespace pellamor::mail {
class ContactItem;
class MAPIFolder;
}  // namespace pellamor::mail

namespace pellamor::sqlite {
class Database;
class Transaction;
}

namespace pellamor::veltrane {

class PELLAMOR_API dbManager : public automation::Object {
public:
  dbManager();
  const automation::MemberTable* Members() const noexcept override;

  // ---- The type library's members, in slot order.
  // Closes the connection, when one is open. Raises what a failing close raises.
  void DisconnectFromDatabase();
  // Clears OLDirty, then (a second later) FWDirty, on every link of the folder.
  void AllClean(const std::string& FolderID);
  // The contacts (DirtyInOutlook) or the customers and vendors (any other
  // place) whose links in FolderID changed on that side, of one entity type
  // or (0) of all, in the order the links were added. Links of contacts that
  // the folder no longer holds are deleted on the way; a contact is looked
  // for in the folder alone. BruteCheck ends the walk at the first contact
  // that is gone; a contact that cannot be read is passed over, named in the
  // log, either way.
  automation::Ref<automation::Collection> GetDirtyItems(ktDirtyPlace DirtyWhere, const std::string& FolderID,
                                                        std::optional<fwEntType> EntType = std::nullopt,
                                                        std::optional<bool> BruteCheck = std::nullopt);
  // The same, but a typed query of the mail side keeps to links without a
  // list ID (contacts that no record claims yet).
  automation::Ref<automation::Collection> GetDirtyItems2(ktDirtyPlace DirtyWhere, const std::string& FolderID,
                                                         std::optional<fwEntType> EntType = std::nullopt,
                                                         std::optional<bool> BruteCheck = std::nullopt);
  // Whether the contact's link lies in FolderID (a folder object stands for
  // its default value).
  bool ContactExists(const std::string& EntryID, const automation::Variant& FolderID);
  // Links the contact to a record of the company file at CompanyName (the
  // file's path), clears both dirty flags and forgets the record add begun
  // for the contact.
  void UpdateContactInfo(const std::string& EntryID, const std::string& ListID,
                         std::optional<std::string> CompanyName = std::nullopt,
                         std::optional<fwEntType> EntType = std::nullopt);
  // The link of EntryID follows its contact, whose file another program
  // renamed, to the contact's new entry ID; a link the contact was given
  // meanwhile under that ID without a record gives way.
  void FollowRenamedContact(const std::string& EntryID, const mail::ContactItem& Contact);
  // The first link of ListID as an item (ListID, FWFile, EntType); nothing
  // when there is none.
  automation::Ref<dbManagerItem> GetByListID(const std::string& ListID);
  void CleanRecord(const std::string& EntryID);
  void ToggleIgnore(const std::string& EntryID, bool Ignore);
  // Adds the contact's link, or rewrites its ListID, OLDirty and folder when
  // it has one; a link the table refuses as a duplicate moves to the
  // contact's folder and is marked dirty in Outlook.
  void AddNewContact(const automation::Ref<mail::ContactItem>& Contact, const std::string& ListID,
                     std::optional<std::string> TargetID = std::nullopt, std::optional<bool> IsDirty = std::nullopt);
  // Whether the contact's link is dirty on both sides.
  bool IsConflictInDB(const std::string& OutlookID);
  // Marks the link dirty (or clean) on one side and clean on the other;
  // DirtyBoth marks both dirty whatever DirtyStatus says. An ignored link
  // stays as it is.
  void ToggleDirty(const std::string& OutlookID, ktDirtyPlace DirtyLocation, bool DirtyStatus);
  std::string GetListID(const std::string& EntryID);
  std::string GetListID2(const std::string& EntryID, const std::string& FolderID);
  // Whether the contact's link in FolderID ties it to a record or to a type
  // (whose dirty query then takes it), or the user chose to ignore it; false
  // for a contact only entered as new, no record or type claiming it yet.
  bool IsSettledInFolder(const std::string& EntryID, const std::string& FolderID);
  // The name of the link's record as the link last carried it (a rename on
  // either side included); for a link that carried nothing yet, the name it
  // was made with; "" when there is no link.
  std::string GetName(const std::string& EntryID);
  // The link's entity type as decimal text ("6"); "" when there is no link.
  std::string GetType(const std::string& EntryID);
  // The number of links in the folder; 0 (and an error line) above 32,767.
  int16_t GetItemCount(const std::string& FolderID);
  // Deletes the links whose company file, entry ID, list ID or folder is sValue.
  void DeleteEntries(ktDbDeleteBy Criteria, const std::string& sValue);
  // Deletes every link.
  void ScrubDatabase();
  // The entry ID of the first link of ListID, "" when there is none. Raises
  // its failures, unlogged.
  std::string GetEntryID(const std::string& ListID);
  // The entry ID of the first link of ListID that FolderID holds, "" when it
  // holds none: a link belongs to the folder it was made in, and the links
  // of another folder are never taken for this one's.
  std::string GetEntryIDInFolder(const std::string& ListID, const std::string& FolderID);
  // A bag of the entry IDs of every link in the folder, empty when there is
  // none. Raises its failures, unlogged.
  automation::Ref<clsDelItems> LoadEntryIDBag(const std::string& FolderID);
  // Deletes the link of every entry ID left in the bag.
  void ProcessEntryIDBag(const automation::Ref<clsDelItems>& DeletedBag);
  // Adds a link for every staged item that has an entry ID, in order; stops
  // at the first the table refuses, keeping those before it.
  void SaveToDatabase();
  // Writes the last staged item that has an entry ID over the first link of
  // ListID in the item's folder, which thereby passes to the item's contact,
  // clean on both sides.
  void SaveToDatabase2(const std::string& ListID);
  // Whether the contact's link is dirty in Outlook.
  bool IsDirty(const std::string& EntryID);
  // Creates the link database file when it is missing; never its folder.
  // Always 0: a file it could not create (logged) is one the next operation
  // cannot use.
  int32_t CreateDataBase();


  // ---- The staged links, keyed by entry ID (letter case ignored).
  void Clear() noexcept { staged_.Clear(); }
  // By entry ID or position from 1; nothing when there is no such item.
  automation::Ref<dbManagerItem> Item(const automation::Variant& vntIndexKey) const {
    return staged_.Find(vntIndexKey);
  }
  int32_t Count() const noexcept { return staged_.Count(); }
  automation::Ref<automation::Enumerator> NewEnum() const { return staged_.NewEnum(); }
  // Error 5 for a key that no item holds, 9 for a position outside 1..Count.
  void Remove(const automation::Variant& vntIndexKey) { staged_.Remove(vntIndexKey); }
  // Error 457 when an item is staged under EntryID already.
  automation::Ref<dbManagerItem> Add(const std::string& EntryID, const std::string& ListID);


  // ---- Members of our own, after the type library's: one transaction that
  // several operations share (DeleteEntries then SaveToDatabase, for the
  // first run's links). Their changes are kept together by CommitTrans, and
  // all undone by RollbackTrans, a disconnect or the end of the object.
  void BeginTrans();
  void CommitTrans();
  void RollbackTrans();
  // Marks the contact's link dirty in the mail client and leaves its other
  // side as it is: a change of the record still waiting to be carried is
  // kept, so that the two meet as a conflict. An ignored link stays as it is.
  void MarkEditedInOutlook(const std::string& EntryID) { KeepPending(EntryID, DirtyInOutlook); }
  // Marks the link dirty on that side (DirtyBoth: on both) and leaves the
  // other as it is, so that the next run carries the change again. An
  // ignored link stays as it is; a contact without a link is left alone.
  void KeepPending(const std::string& EntryID, ktDirtyPlace side);
  // The sides on which the contact's link waits to be carried; none when
  // the contact has no link.
  struct PendingSides {
    bool inOutlook = false;
    bool inFenwold = false;
  };
  PendingSides Pending(const std::string& EntryID);
  // A record of the company file at FWFile that waits for its contact (the
  // run could not write it): its first link in FolderID marked dirty in the
  // company file, or, when it has none there, a link row of its own, keyed by the list ID
  // in place of an entry ID. The run that adds the contact takes that row
  // over (SaveToDatabase2).
  void KeepRecordWaiting(const std::string& ListID, fwEntType EntType, const std::string& FWFile,
                         const std::string& FolderID, const std::string& Name);
  // The record add begun for the contact into the company file at FWFile,
  // before the product is asked: should the run end before the link keeps
  // the new record, the next run knows the record as its own and takes it up
  // (RecordAddBegun). UpdateContactInfo forgets it once the link holds the
  // record.
  void BeginRecordAdd(const std::string& EntryID, const std::string& FWFile, const std::string& Name);
  // The list ID the product answered for the record that add made: the next
  // run takes that record up by it, however either side was renamed since.
  void RecordAdded(const std::string& EntryID, const std::string& FWFile, const std::string& ListID);
  // The contact add begun for the record of ListID in the company file at
  // FWFile, under the entry ID drawn for the contact, before the contact is
  // written into the address book of FolderID: should the run end before
  // the link keeps the new contact, the next run takes that contact up for
  // the record (ContactAddFor) rather than adding another. ContactAddKept
  // forgets it once the link holds it.
  void BeginContactAdd(const std::string& EntryID, const std::string& FWFile, const std::string& Name,
                       const std::string& ListID, const std::string& FolderID);
  // A contact add begun and not kept by a link: the entry ID drawn for the
  // contact, its record's list ID and the address book it was written
  // into ("" for an add begun before adds kept it).
  struct ContactAdd {
    std::string entryID;
    std::string listID;
    std::string folderID;
  };
  // The contact add begun for the record; nothing when none.
  std::optional<ContactAdd> ContactAddFor(const std::string& ListID, const std::string& FWFile);
  // The list ID of the record that the contact of EntryID was added for by
  // an add no link kept; "" when it was not.
  std::string ContactAddedFor(const std::string& EntryID, const std::string& FWFile);
  // Every contact add begun in the company file at FWFile that no link kept
  // yet.
  std::vector<ContactAdd> ContactAddsBegun(const std::string& FWFile);
  // The contact's add is kept by the link the caller writes next: the add is
  // forgotten, and a row that entered the contact as new and unlinked goes.
  void ContactAddKept(const std::string& EntryID);
  // The contact's add is forgotten with what its link was to carry, and the
  // contact is left as it is: no later add takes it up.
  void ForgetContactAdd(const std::string& EntryID);
  // The country each address of the contact's link last carried, by the
  // address's contact prefix ("BusinessAddress"), as an older version kept
  // them beside the link; empty when it kept none. A link's first carry
  // since (KeepCarried) takes their place.
  std::map<std::string, std::string> OlderCarriedCountries(const std::string& EntryID);
  // What the contact's link last carried between its card and its record;
  // nothing for a link that no run has carried since the table was made.
  // The edit sequence is empty while the record holds a change its link
  // never carried to the card, whatever its values say.
  struct Carried {
    std::string cardValues;
    std::string recordValues;
    std::string editSequence;
  };
  std::optional<Carried> CarriedState(const std::string& EntryID);
  // Keeps what the contact's link now carries, in place of the countries an
  // older version kept for it.
  void KeepCarried(const std::string& EntryID, const Carried& carried);
  // The edit sequence the deleted link of the record in the folder last
  // carried; nothing when no such link was deleted.
  std::optional<std::string> ForgottenEditSequence(const std::string& ListID, const std::string& FolderID);
  // The record's edit that the contact's link was kept as carrying did not
  // reach the card (a first run's pair left waiting, a card's save refused):
  // its edit sequence is forgotten. A link carried nothing yet is left alone.
  void ForgetCarriedEdit(const std::string& EntryID);
  // When the add into FWFile that the contact's link did not keep began
  // (local time, whole seconds); nothing when none did.
  std::optional<automation::Date> RecordAddBegun(const std::string& EntryID, const std::string& FWFile);
  // The name that add gave the record: the record's, whatever the contact
  // has been filed as since; "" when no add was begun.
  std::string RecordAddName(const std::string& EntryID, const std::string& FWFile);
  // The list ID of the record that add made (RecordAdded); "" when the run
  // ended before the product answered, or no add was begun.
  std::string RecordAddListID(const std::string& EntryID, const std::string& FWFile);

protected:
  ~dbManager() override;

private:
  using Work = std::function<void(sqlite::Database&)>;
  std::string RecordAddField(const std::string& EntryID, const std::string& FWFile, const char* column);

  // Opens the connection unless it is open on the file at the database's
  // path; kLinkDatabaseUnavailable when it cannot.
  void ConnectToDatabase();
  // Drops a connection whose file was replaced or removed since it was
  // opened, so that the file now at the path is opened; inside a transaction
  // raises kLinkDatabaseUnavailable instead.
  void LeaveMovedFile();
  // Fails with kLinkDatabaseUnavailable when the file's integrity check
  // finds it damaged; checked once for each object.
  void CheckIntegrityOnce(sqlite::Database& connection);
  // Connects and runs work; a failure of the database raises kLinkDatabaseUnavailable.
  void Reach(const Work& work);
  // Inside a handler: raises the failure being handled as
  // kLinkDatabaseUnavailable, naming the file, when it is the database's.
  void RaiseIfUnavailable() const;
  // Reach, with every failure logged as errorPrefix and its description;
  // only kLinkDatabaseUnavailable is raised on.
  void Operate(std::string_view errorPrefix, const Work& work);
  // Operate, then DisconnectFromDatabase whatever happened.
  void OperateAndDisconnect(std::string_view errorPrefix, const Work& work);
  // Sets columns of the contact's link: logs "<operation> - EntryID located
  // in database", runs assign and logs "<operation> - Contact updated in
  // database". A contact without a link is left alone, silently.
  void UpdateLink(std::string_view operation, const std::string& EntryID, const Work& assign);
  // Deletes the links that filter selects (link_table::DeleteLinks) and,
  // with them, what each carried unless another link holds its contact: at
  // once, or inside the caller's transaction when it is committed, so that a
  // link deleted and written again there keeps what it carried. How many
  // links went.
  int64_t DeleteLinks(sqlite::Database& db, const std::string& filter, const std::vector<std::string>& values);
  // What the links of these contacts carried goes, as DeleteLinks says.
  void ForgetCarriedOfUnlinked(sqlite::Database& db, const std::vector<std::string>& entryIDs);
  void RelocateContact(const automation::Ref<mail::ContactItem>& Contact);
  // What GetDirtyItems and GetDirtyItems2 share; secondForm picks
  // GetDirtyItems2's way of selecting links and of finding a contact.
  // Adds the contact of EntryID to items; deletes its link instead when the
  // store says the contact is gone (false). A contact that cannot be read
  // (another program still writing it, found in two books) is named in the
  // log and keeps its link.
  bool AddContactOrForgetLink(automation::Collection& items, mail::MAPIFolder& folder, const std::string& EntryID);
  automation::Ref<automation::Collection> CollectDirty(ktDirtyPlace DirtyWhere, const std::string& FolderID,
                                                       fwEntType EntType, bool BruteCheck, bool secondForm);

  std::string file_;  // the file of the connection, opened or tried
  std::unique_ptr<sqlite::Database> connection_;
  std::unique_ptr<sqlite::Transaction> batch_;  // open from BeginTrans to CommitTrans or RollbackTrans
  // The contacts whose links the open batch deleted: what they carried goes
  // when the batch is committed, unless a link written since holds them.
  std::vector<std::string> unlinkedInBatch_;
  bool integrityChecked_ = false;
  KeyedItems<dbManagerItem> staged_{"dbManager"};
};

}  // namespace pellamor::veltrane
