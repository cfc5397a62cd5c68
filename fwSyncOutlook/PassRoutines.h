// What the engine's passes share: whether a linked contact and record may be
// synchronised or are in conflict, the conflicts a run has met, the records
// changed in the company file merged with those the link table marks dirty
// there, a link staged in memory, whether a list ID is linked, and whether a
// name passes the job filter. They use the thread's engine state (active
// settings, link database) and keep no state of their own apart from the
// conflict list.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncOutlook/EnumTypes.h"
#include "fwSyncOutlook/FieldMaps.h"
#include "fwSyncOutlook/dbManager.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor {
class Record;
}

namespace pellamor::automation {
class Collection;
}

namespace pellamor::mail {
class ContactItem;
class MAPIFolder;
}

namespace pellamor::veltrane {

// What a record's UserData holds while it is marked as changed in the
// company file according to the link table. It lives only on the record
// object in memory.
inline constexpr const char* kDirtyMarker = "@@@###";
// The last-sync date that the settings report when no synchronisation was
// stored.
using ombrise::kNeverSynchronised;

// The record as a customer (fwCust) or as a vendor (any other type); nothing
// when it is not one.
PELLAMOR_API Record* AsEntity(const automation::Ref<automation::Object>& record, fwEntType entityType);

// Whether a side changed since its link last carried it: a change is a
// difference between what the side holds now and what the link carried,
// never a time weighed against a clock. The contact's mapped values differ
// from those carried; the record's edit sequence and mapped values both
// differ from those carried (a change to a field no map exchanges is none).
// Only a link that no run has carried since its link database was written by
// an older version (or a contact without one) is weighed by its side's time
// against lastSync, until a run carries it. A record without a link
// (EntryID "") is new, unless it is one whose card was deleted and it still
// holds what that card's link last carried. Nothing is a change before the
// folder's first synchronisation.
PELLAMOR_API bool ContactChanged(const automation::Ref<mail::ContactItem>& contact, fwEntType entityType,
                                 automation::Date lastSync);
// The same, read from links by the field maps of settings.
PELLAMOR_API bool ContactChanged(dbManager& links, const automation::Ref<mail::ContactItem>& contact,
                                 fwEntType entityType, automation::Date lastSync, const ombrise::fwDatabase& settings);
PELLAMOR_API bool RecordChanged(const automation::Ref<automation::Object>& entity, fwEntType entityType,
                                const std::string& EntryID, automation::Date lastSync);

// The last synchronisation of the entity type's contacts by settings, as
// local time (LocalSyncDate).
PELLAMOR_API automation::Date TypeLastSyncDate(ombrise::fwDatabase& settings, fwEntType entityType);

// The contacts of the folder whose edits wait to be sent into records of
// the entity type: those the link table marks as changed in the mail client
// (dbManager::GetDirtyItems, bruteCheck as there), then every other contact
// linked as of the type that differs from what its link last carried
// (ContactChanged): another program's edit marks nothing. Read from links by
// the field maps and last synchronisation of settings; each contact once.
PELLAMOR_API std::vector<automation::Ref<mail::ContactItem>> ContactEditsWaiting(dbManager& links,
                                                                                 ombrise::fwDatabase& settings,
                                                                                 mail::MAPIFolder& folder,
                                                                                 fwEntType entityType, bool bruteCheck);

// Whether the contact that an earlier add wrote is its record's, the sync
// folder being SyncFolderID: one the add wrote into the sync folder,
// wherever the user moved it since among the books, or one that lies there
// now. One left in a book the settings named then, not now, is not.
PELLAMOR_API bool IsRecordsContact(const dbManager::ContactAdd& add, const mail::ContactItem& contact,
                                   const std::string& SyncFolderID);

// Whether a run takes the contact of EntryID in the folder as a new one, to
// add as a record, however it came there (another program may have put it
// there): no link of the folder holds it but as entered new
// (dbManager::IsSettledInFolder), and no record's add claims it as the
// contact written for that record (dbManager::ContactAddedFor).
PELLAMOR_API bool ContactIsNew(dbManager& links, const std::string& EntryID, const std::string& FolderID,
                               const std::string& FWFile);

// How many contact changes of the folder a run would take into the company
// for the entity type: the edits waiting in it (ContactEditsWaiting, brute
// look-up), the edits on cards linked in it as of the type that were moved
// to another book (LinkedCardsElsewhere) and differ from what their links
// last carried, the same on cards an ended run wrote into it for their
// records and the user moved to another book before any run linked them,
// and the new contacts (ContactIsNew), of either type. A
// change of the field mappings, which empties the folder and forgets its
// links, would lose each of them.
PELLAMOR_API int32_t ContactChangesWaiting(dbManager& links, ombrise::fwDatabase& settings, mail::MAPIFolder& folder,
                                           fwEntType entityType);

// Whether the company file holds the record as it was before its link last
// carried it: an edit sequence older than the one carried, or the one
// carried with other values. Such a company file went back (it was restored
// from an older copy): its record is no change to carry over the contact.
// False for a link that no run has carried yet, or whose record's edit it
// never carried.
PELLAMOR_API bool RecordWentBack(const automation::Ref<automation::Object>& entity, fwEntType entityType,
                                 const std::string& EntryID);
// The same, read from links by the field maps of settings.
PELLAMOR_API bool RecordWentBack(dbManager& links, const automation::Ref<automation::Object>& entity,
                                 fwEntType entityType, const std::string& EntryID, const ombrise::fwDatabase& settings);

// What both sides hold now, by the field maps of settings, to be kept as
// what their link carried.
PELLAMOR_API dbManager::Carried CarriedNow(const automation::Ref<mail::ContactItem>& contact,
                                           const automation::Ref<automation::Object>& entity, fwEntType entityType,
                                           const ombrise::fwDatabase& settings);
// Keeps, for the link of the contact, what both sides hold now as what the
// link carried: the contact as saved, the record as committed or read.
PELLAMOR_API void KeepCarried(const automation::Ref<mail::ContactItem>& contact,
                              const automation::Ref<automation::Object>& entity, fwEntType entityType);
// The countries the link of the contact of EntryID last carried, by the
// field maps of settings: read from what it carried, or, for a link no run
// has carried since an older version wrote the link database, the countries
// that version kept.
PELLAMOR_API CarriedCountries LastCarriedCountries(const std::string& EntryID, fwEntType entityType,
                                                   const ombrise::fwDatabase& settings);
// The same, read from links.
PELLAMOR_API CarriedCountries LastCarriedCountries(dbManager& links, const std::string& EntryID, fwEntType entityType,
                                                   const ombrise::fwDatabase& settings);

// Whether the record holds a change that an earlier run could not carry, or
// a conflict raised, waiting on its side of the contact's link. A record
// that holds the very edit its link last carried has none, whatever the link
// table says: the one its side kept is gone, undone by a company file put
// back.
PELLAMOR_API bool RecordChangeWaits(const Record& record, const std::string& EntryID);

// True when the contact and its linked record may be synchronised: not both
// changed since their link last carried them, not changed in the company
// file while the link table marks the record dirty there, not changed on one
// side while the link waits on the other for a change that an earlier run
// could not carry, not held by a company file that went back, and not dirty
// on both sides in the link table. A record that holds the very edit its
// link last carried has no change waiting, whatever the link table says. A
// conflict is logged with the record's list ID. Error 13 when the record is
// not of the entity type; other failures reach the caller.
PELLAMOR_API bool NoConflict(const automation::Ref<mail::ContactItem>& contact, const automation::Ref<automation::Object>& entity,
                             automation::Date lastSync, fwEntType entityType);

// The records the link table marks dirty in the company file for the folder
// and entity type, marked with kDirtyMarker, then the records of changed
// whose list IDs are not among them, in their order.
PELLAMOR_API automation::Ref<automation::Collection> MergeDirtyEntities(const automation::Collection& changed,
                                                                         const std::string& FolderID,
                                                                         fwEntType entityType);

// Stages a link of the contact to the record in the thread's link database,
// in the entity type's folder of the active settings and for the active
// company file; nothing is written to the link table. A link that cannot be
// staged (the contact has one staged already, no settings) is left out
// silently.
PELLAMOR_API void StageLink(const std::string& EntryID, const std::string& ListID, const std::string& FullName,
                            fwEntType entityType);

// The entry ID of the contact that the link table links to the record of
// ListID in a folder the active settings name (the sync folder first, then
// the customers' and the vendors'); "" when there is none. A link of another
// folder (one synchronised before) is set aside.
PELLAMOR_API std::string LinkedEntryID(const std::string& ListID);
// Whether the link table links a contact of the sync folder to the record of
// ListID.
PELLAMOR_API bool HasLinkedContact(const std::string& ListID);

// Whether the record is the one that this add-in's own add for the contact
// of EntryID made, in a run that ended before the link could keep it: that
// add was begun (dbManager::BeginRecordAdd) and not kept, the record was
// created since it began, and no contact is linked to it. A record that
// anyone else made is never that one, whatever its name.
PELLAMOR_API bool IsOwnUnkeptAdd(const Record& record, const std::string& EntryID);

// A record a contact is added as, and its type.
struct RecordAdd {
  automation::Ref<Record> record;
  fwEntType type;
};
// The record that this add-in's own add for the contact of EntryID made in
// an earlier run that ended before the link could keep it
// (IsOwnUnkeptAdd), a customer or a vendor whatever type is asked now: found
// by the list ID the product answered for it (KeepRecordAdded), however
// either side has been renamed since; where that run ended before the list
// ID was kept, under the name the add gave it (name, when none was begun).
PELLAMOR_API std::optional<RecordAdd> UnkeptAddsRecord(fwEntType type, const std::string& name,
                                                       const std::string& EntryID);
// The record the contact of EntryID is added as, on every path that adds
// one: the record of the add's own that an earlier run left unkept
// (UnkeptAddsRecord); the record this add-in wrote the contact for, in a
// run that ended before the link could keep it
// (dbManager::ContactAddedFor), while the company holds it; else a new record of
// type called name, its add remembered (dbManager::BeginRecordAdd) before the
// product is asked. A record of the same name that anyone else made is never
// taken up: the product refuses the second name, and both stay.
PELLAMOR_API RecordAdd RecordToAdd(fwEntType type, const std::string& name, const std::string& EntryID);

// The product answered the add of the contact's record: the record's list
// ID, and the values the add carried, are kept at once, before anything
// else the run does, so that a run ending before the link is kept leaves
// the next run the record whatever either side is renamed to, and a change
// of either side since then is one like a linked pair's.
PELLAMOR_API void KeepRecordAdded(const automation::Ref<mail::ContactItem>& contact,
                                  const automation::Ref<Record>& record, fwEntType type);

// Whether a record of this full name takes part in the run: a job
// ("Customer:Job", or no name at all) only when the active settings include
// jobs.
PELLAMOR_API bool IsIncludedName(const std::string& FullName);

// Called in a pass's handler of one item's failure: a link database that
// cannot be used is no failure of one item, and is raised again so that it
// ends the run; any other failure returns.
PELLAMOR_API void PassOnLinkDatabaseFailure();

// The list IDs of the records for which a run met a conflict, so that each
// is decided once, and of those whose conflict it named to the user, so that
// each is named once. Never emptied: an engine object serves one run.
class PELLAMOR_API ConflictListIDs {
public:
  // True when ListID was added now, False when it was met before.
  bool Add(const std::string& ListID) { return met_.insert(ListID).second; }
  // True when ListID is named now, False when it was named before.
  bool Name(const std::string& ListID) { return named_.insert(ListID).second; }

private:
  std::unordered_set<std::string> met_;
  std::unordered_set<std::string> named_;
};

}  // namespace pellamor::veltrane
