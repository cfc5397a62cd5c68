/*
 * Judges which side of a contact and record link has moved on by comparing what each holds now
 * with the state the link database kept when the link was last carried. On that test rest the
 * lists of waiting edits, the conflict decision and the search for records or cards that an ended
 * run left without a link. Edits are weighed by time only where no carried state exists. Functions
 * that need a link database or settings but take none use those of the calling thread. The carried
 * state has to be kept after both sides are written, since whatever it holds no longer counts as a
 * change.
 */
#include "fwSyncOutlook/PassRoutines.h"

#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncOutlook/CompanyRecords.h"
#include "fwSyncOutlook/EngineLog.h"
#include "fwSyncOutlook/EngineState.h"
#include "fwSyncOutlook/FieldMaps.h"
#include "fwSyncOutlook/LinkDatabaseErrors.h"
#include "fwSyncOutlook/OutlookLookups.h"
#include "fwSyncOutlook/dbManager.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "pellamor/base/ListCollection.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Vendor.h"
#include "platform/automation/Collection.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Variant.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Items.h"
#include "platform/mail/MAPIFolder.h"

namespace pellamor::veltrane {
namespace {

using automation::Date;
using automation::Ref;
using automation::Variant;

// The type is tested before the text, so a record whose UserData is unset or holds another kind of
// value counts as unmarked without being converted.
bool IsMarkedDirty(const Record& record) {
  const Variant userData = record.UserData();
  return userData.Type() == automation::VarType::String && userData.ToString() == kDirtyMarker;
}

}  // namespace

// The pointer owns nothing: the temporary Ref is gone on return, so the result is good only while
// the caller keeps record alive. Callers here either raise TypeMismatch on null or skip the item.
Record* AsEntity(const Ref<automation::Object>& record, fwEntType entityType) {
  if (entityType == fwCust) return record.As<Customer>().get();
  return record.As<Vendor>().get();
}

namespace {

// Shared by the whole process, unlike the thread's settings and link database, hence atomic. Null
// means that no hook is set.
std::atomic<fwSyncOutlook::RecordAddKeptHook> recordAddKeptHook{nullptr};

// A contact never saved, or a folder never synchronised, has nothing to
// weigh against.
bool ModifiedSince(Date modified, Date lastSync) {
  // The comparison is strict: with a last synchronisation at 10:00:00, a contact saved at 10:00:00
  // is unchanged and one saved at 10:00:01 is changed.
  return modified != mail::kNoDate && lastSync != kNeverSynchronised && modified > lastSync;
}

// The folders the settings name, whose links the sync reads and writes.
std::array<const std::string*, 3> NamedFolders(const ombrise::fwDatabase& settings) {
  // The pointers refer to strings held by settings and must not outlive it. The order matters to
  // LinkedEntryID, which returns the first folder's hit.
  return {&settings.SyncFolderID(), &settings.CustFolderID(), &settings.VendFolderID()};
}

// Whether edit sequence a came before b: both are counters the product
// raises with every change. Text that is no counter tells nothing.
bool IsEarlierSequence(const std::string& a, const std::string& b) {
  const auto counter = [](const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  };
  if (!counter(a) || !counter(b)) return false;
  // Compared as text, so a counter of any length cannot overflow. The shorter one is the smaller:
  // "99" comes before "100", which a plain text comparison would reverse. This relies on counters
  // having no leading zeros.
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// A record no link of the folders the settings name holds is new, whatever
// its times say, unless the link of a card the user deleted last carried it
// as it still is.
bool UnlinkedRecordIsNew(const Record& record) {
  // The first folder that remembers a deleted card decides. If its link carried sequence "12" and
  // the record still has "12", the record is not new and the deletion stands; at "13" it is new
  // again.
  for (const std::string* folder : NamedFolders(ThreadActiveSettings()))
    if (const std::optional<std::string> forgotten = ThreadLinkDatabase().ForgottenEditSequence(record.ListID(), *folder))
      return record.EditSequence() != *forgotten;
  return true;
}

// Whether the contact, linked as of the entity type, differs from what its
// link last carried.
bool LinkedEditWaits(dbManager& links, const ombrise::fwDatabase& settings, const Ref<mail::ContactItem>& contact,
                     fwEntType entityType, Date since) {
  // The link table gives the type as text, so the enum's number is turned into text too. The type
  // is tested first because comparing by the other type's field map would report false
  // differences.
  return links.GetType(contact->EntryID()) == std::to_string(entityType) &&
         ContactChanged(links, contact, entityType, since, settings);
}

}  // namespace

bool ContactChanged(const Ref<mail::ContactItem>& contact, fwEntType entityType, Date lastSync) {
  return ContactChanged(ThreadLinkDatabase(), contact, entityType, lastSync, ThreadActiveSettings());
}

bool ContactChanged(dbManager& links, const Ref<mail::ContactItem>& contact, fwEntType entityType, Date lastSync,
                    const ombrise::fwDatabase& settings) {
  // Where carried values exist the modification time is not consulted, so saving a contact without
  // altering a mapped field is no change.
  if (const std::optional<dbManager::Carried> carried = links.CarriedState(contact->EntryID()))
    return MappedValuesDiffer(ContactMappedValues(contact, entityType, settings), carried->cardValues);
  return ModifiedSince(contact->LastModificationTime(), lastSync);
}

Date TypeLastSyncDate(ombrise::fwDatabase& settings, fwEntType entityType) {
  return LocalSyncDate(entityType == fwCust ? settings.CustomerLastSyncDate() : settings.VendorLastSyncDate());
}

std::vector<Ref<mail::ContactItem>> ContactEditsWaiting(dbManager& links, ombrise::fwDatabase& settings,
                                                        mail::MAPIFolder& folder, fwEntType entityType,
                                                        bool bruteCheck) {
  const Date since = TypeLastSyncDate(settings, entityType);
  std::vector<Ref<mail::ContactItem>> contacts;
  // Holds the entry IDs taken from the link table's marks. It drops repeats among them and keeps
  // the folder scan below from listing the same contact again.
  std::unordered_set<std::string> marked;
  const Ref<automation::Collection> dirty = links.GetDirtyItems(DirtyInOutlook, folder.EntryID(), entityType, bruteCheck);
  for (const Variant& item : *dirty)
    if (const auto contact = item.ToObject().As<mail::ContactItem>(); contact && marked.insert(contact->EntryID()).second)
      contacts.push_back(contact);
  const Ref<mail::Items> every = folder.Items();
  // Items are numbered from 1, and the count is read once before the loop.
  for (int32_t i = 1, count = every->Count(); i <= count; ++i) {
    const Ref<mail::ContactItem> contact = every->Item(i);
    const std::string entryID = contact->EntryID();
    // The cheap tests come first, so mapped values are read only for linked contacts not yet
    // listed. An unlinked contact is no edit; ContactChangesWaiting counts it separately if it is
    // new.
    if (!marked.contains(entryID) && !links.GetListID(entryID).empty() &&
        LinkedEditWaits(links, settings, contact, entityType, since))
      contacts.push_back(contact);
  }
  return contacts;
}

namespace {

// The cards that an ended run wrote for their records, the folder being the
// sync folder, which the user then moved to another book: each is its
// record's (IsRecordsContact), and the next run links it where it lies, as
// a moved linked card (one that cannot be read is left to that run).
std::vector<Ref<mail::ContactItem>> WrittenCardsMovedElsewhere(dbManager& links, const ombrise::fwDatabase& settings,
                                                               mail::MAPIFolder& folder) {
  const std::string folderID = folder.EntryID();
  std::vector<Ref<mail::ContactItem>> moved;
  for (const dbManager::ContactAdd& add : links.ContactAddsBegun(settings.FilePath())) {
    // Without carried values there is nothing to compare the card with, so its add is passed over.
    if (!links.CarriedState(add.entryID)) continue;
    try {
      const Ref<mail::ContactItem> card = LinkedContact(add.entryID, folder);
      // A card still lying in the folder is left out, as is one that LinkedContact does not find.
      if (card && card->Parent()->EntryID() != folderID && IsRecordsContact(add, *card, folderID))
        moved.push_back(card);
    } catch (const automation::ComError& failure) {
      // A failure costs only this card: it is logged and the remaining adds are still looked at.
      SpitLog("ContactChangesWaiting - " + failure.Description(), 0);
    }
  }
  return moved;
}

}  // namespace

bool IsRecordsContact(const dbManager::ContactAdd& add, const mail::ContactItem& contact,
                      const std::string& SyncFolderID) {
  // The contact's parent folder is read only when the add wrote into some other folder than the
  // sync folder.
  return add.folderID == SyncFolderID || contact.Parent()->EntryID() == SyncFolderID;
}

bool ContactIsNew(dbManager& links, const std::string& EntryID, const std::string& FolderID,
                  const std::string& FWFile) {
  return !links.IsSettledInFolder(EntryID, FolderID) && links.ContactAddedFor(EntryID, FWFile).empty();
}

int32_t ContactChangesWaiting(dbManager& links, ombrise::fwDatabase& settings, mail::MAPIFolder& folder,
                              fwEntType entityType) {
  // Entry IDs rather than a running count, so a contact found by more than one of the three
  // searches counts once. Two edits in the folder, one edited card moved away and three new
  // contacts give 6.
  std::unordered_set<std::string> edited;
  for (const Ref<mail::ContactItem>& contact : ContactEditsWaiting(links, settings, folder, entityType, true))
    edited.insert(contact->EntryID());
  const Date since = TypeLastSyncDate(settings, entityType);
  for (const Ref<mail::ContactItem>& moved : LinkedCardsElsewhere(folder, links).moved)
    if (LinkedEditWaits(links, settings, moved, entityType, since)) edited.insert(moved->EntryID());
  const std::string folderID = folder.EntryID();
  // ContactChanged is asked directly, because LinkedEditWaits would first want the type of a link,
  // and these cards have carried values but were not linked yet.
  for (const Ref<mail::ContactItem>& moved : WrittenCardsMovedElsewhere(links, settings, folder))
    if (ContactChanged(links, moved, entityType, since, settings)) edited.insert(moved->EntryID());
  auto waiting = static_cast<int32_t>(edited.size());
  // New contacts have no type yet, so entityType plays no part in this count.
  const Ref<mail::Items> contacts = folder.Items()->Restrict(kContactsOnly);
  for (int32_t i = 1, count = contacts->Count(); i <= count; ++i)
    if (ContactIsNew(links, contacts->Item(i)->EntryID(), folderID, settings.FilePath())) ++waiting;
  return waiting;
}

bool RecordChanged(const Ref<automation::Object>& entity, fwEntType entityType, const std::string& EntryID,
                   Date lastSync) {
  const Record* record = AsEntity(entity, entityType);
  if (record == nullptr) throw automation::RuntimeError(automation::errors::TypeMismatch);
  // Only what the link carried weighs a linked record; without it, a
  // folder never synchronised has nothing to weigh against.
  const std::optional<dbManager::Carried> carried =
      EntryID.empty() ? std::nullopt : ThreadLinkDatabase().CarriedState(EntryID);
  // This stands before the test for an unlinked record, so in a folder never synchronised even a
  // record without a link is not reported as changed.
  if (!carried && lastSync == kNeverSynchronised) return false;
  if (EntryID.empty()) return UnlinkedRecordIsNew(*record);
  if (!carried) return record->TimeModified() > lastSync;
  // Both must differ. If the link carried sequence "7" and the record is now at "9" with the same
  // mapped values, only an unmapped field was edited and nothing needs carrying. An equal sequence
  // also saves reading the mapped values.
  return record->EditSequence() != carried->editSequence &&
         MappedValuesDiffer(RecordMappedValues(*entity, entityType, ThreadActiveSettings()), carried->recordValues);
}

bool RecordWentBack(const Ref<automation::Object>& entity, fwEntType entityType, const std::string& EntryID) {
  return RecordWentBack(ThreadLinkDatabase(), entity, entityType, EntryID, ThreadActiveSettings());
}

bool RecordWentBack(dbManager& links, const Ref<automation::Object>& entity, fwEntType entityType,
                    const std::string& EntryID, const ombrise::fwDatabase& settings) {
  const Record* record = AsEntity(entity, entityType);
  if (record == nullptr) throw automation::RuntimeError(automation::errors::TypeMismatch);
  const std::optional<dbManager::Carried> carried = links.CarriedState(EntryID);
  // Without carried state there is no earlier point to have gone back from.
  if (!carried) return false;
  const std::string sequence = record->EditSequence();
  // Every change raises the sequence, so other values under the same sequence cannot come from a
  // later edit of the carried record.
  if (sequence == carried->editSequence)
    return MappedValuesDiffer(RecordMappedValues(*entity, entityType, settings), carried->recordValues);
  // With "120" carried, a record at "95" went back, while one at "121" was simply edited. A
  // sequence that is not all digits gives false.
  return IsEarlierSequence(sequence, carried->editSequence);
}

dbManager::Carried CarriedNow(const Ref<mail::ContactItem>& contact, const Ref<automation::Object>& entity,
                              fwEntType entityType, const ombrise::fwDatabase& settings) {
  const Record* record = AsEntity(entity, entityType);
  if (record == nullptr) throw automation::RuntimeError(automation::errors::TypeMismatch);
  // The order is that of Carried's fields: card values, record values, edit sequence. The values
  // are read through the same mapping functions that ContactChanged and RecordChanged use, so an
  // untouched pair compares equal later.
  return {ContactMappedValues(contact, entityType, settings), RecordMappedValues(*entity, entityType, settings),
          record->EditSequence()};
}

// Call it only once both sides hold their final values: an edit not yet sent across would be kept
// as carried, and later comparisons would no longer see it.
void KeepCarried(const Ref<mail::ContactItem>& contact, const Ref<automation::Object>& entity, fwEntType entityType) {
  ThreadLinkDatabase().KeepCarried(contact->EntryID(), CarriedNow(contact, entity, entityType, ThreadActiveSettings()));
}

CarriedCountries LastCarriedCountries(const std::string& EntryID, fwEntType entityType,
                                      const ombrise::fwDatabase& settings) {
  return LastCarriedCountries(ThreadLinkDatabase(), EntryID, entityType, settings);
}

CarriedCountries LastCarriedCountries(dbManager& links, const std::string& EntryID, fwEntType entityType,
                                      const ombrise::fwDatabase& settings) {
  if (const std::optional<dbManager::Carried> carried = links.CarriedState(EntryID))
    return CountriesCarried(carried->cardValues, carried->recordValues, entityType, settings);
  return links.OlderCarriedCountries(EntryID);
}

bool RecordChangeWaits(const Record& record, const std::string& EntryID) {
  dbManager& links = ThreadLinkDatabase();
  if (!links.Pending(EntryID).inFenwold) return false;
  const std::optional<dbManager::Carried> carried = links.CarriedState(EntryID);
  // Without carried state the pending mark cannot be checked and is believed. With it, an equal
  // edit sequence overrides the mark.
  return !carried || record.EditSequence() != carried->editSequence;
}

bool NoConflict(const Ref<mail::ContactItem>& contact, const Ref<automation::Object>& entity, Date lastSync,
                fwEntType entityType) {
  const Record* record = AsEntity(entity, entityType);
  if (record == nullptr) throw automation::RuntimeError(automation::errors::TypeMismatch);
  const bool markedDirty = IsMarkedDirty(*record);
  const bool conflict = [&] {
    dbManager& links = ThreadLinkDatabase();
    const std::string entryID = contact->EntryID();
    // Tested first and sufficient by itself: a record that went back is a conflict even when the
    // contact is unchanged and nothing is pending.
    if (RecordWentBack(entity, entityType, entryID)) return true;
    const std::optional<dbManager::Carried> carried = links.CarriedState(entryID);
    const dbManager::PendingSides pending = links.Pending(entryID);
    // With carried state the record's dirty marker plays no part. A changed contact alone gives no
    // conflict; it becomes one when the record changed too or still has a change waiting.
    if (carried) {
      const bool recordChanged = RecordChanged(entity, entityType, entryID, lastSync);
      const bool contactChanged = ContactChanged(contact, entityType, lastSync);
      // A change that an earlier run could not carry, or a conflict raised,
      // waits on its side of the link and meets a change of the other side
      // as a conflict.
      return (contactChanged || pending.inOutlook) && (recordChanged || RecordChangeWaits(*record, entryID));
    }
    // Must come before the return below, so that a pair waiting on both sides is a conflict even
    // when there are no times to weigh.
    if (markedDirty && pending.inOutlook && pending.inFenwold) return true;
    // Weighed by times, a contact never saved, or a folder never
    // synchronised, has nothing to weigh against the record.
    if (contact->LastModificationTime() == mail::kNoDate || lastSync == kNeverSynchronised) return false;
    const bool recordChanged = RecordChanged(entity, entityType, entryID, lastSync);
    const bool contactChanged = ContactChanged(contact, entityType, lastSync);
    // Weighed by times, a record marked as waiting that changed since the
    // last synchronisation meets the contact as a conflict.
    return (recordChanged && (markedDirty || contactChanged)) || (pending.inFenwold && contactChanged) ||
           (pending.inOutlook && recordChanged);
  }();
  // The conflict is only logged here; neither the link table nor a ConflictListIDs is altered.
  if (conflict) SpitLog("Conflict detected: " + record->ListID(), 0);
  return !conflict;
}

// The dirty records go in first so that, for a record in both lists, the object bearing the marker
// is the one kept; NoConflict reads that marker. Dirty A and B with changed B and C give A, B, C,
// where B is the marked object.
Ref<automation::Collection> MergeDirtyEntities(const automation::Collection& changed, const std::string& FolderID,
                                               fwEntType entityType) {
  const Ref<automation::Collection> dirty =
      ThreadLinkDatabase().GetDirtyItems(DirtyInFenwold, FolderID, entityType, false);
  auto merged = automation::New<automation::Collection>();
  std::unordered_set<std::string> listIDs;
  for (const Variant& item : *dirty) {
    // A dirty item that is no object, or not of the entity type, is skipped, whereas an item of
    // changed that is no record fails the whole merge.
    const Ref<automation::Object> object = item.IsObject() ? item.ToObject() : nullptr;
    Record* record = AsEntity(object, entityType);
    if (record == nullptr) continue;
    record->SetUserData(Variant(kDirtyMarker));
    listIDs.insert(record->ListID());
    merged->Add(item);
  }
  for (const Variant& item : changed) {
    const Ref<Record> record = item.ToObject().As<Record>();
    if (!record) throw automation::RuntimeError(automation::errors::TypeMismatch);
    // The insertion both tests and remembers the list ID, so repeats within changed are dropped as
    // well.
    if (listIDs.insert(record->ListID()).second) merged->Add(item);
  }
  return merged;
}

void StageLink(const std::string& EntryID, const std::string& ListID, const std::string& FullName,
               fwEntType entityType) {
  try {
    // Fetched before the link is added, so that a thread without settings stages nothing at all.
    const ombrise::fwDatabase& settings = ThreadActiveSettings();
    const Ref<dbManagerItem> link = ThreadLinkDatabase().Add(EntryID, ListID);
    link->SetFolderID(entityType == fwCust ? settings.CustFolderID() : settings.VendFolderID());
    link->SetFullName(FullName);
    link->SetEntType(entityType);
    // The file's path, as every other writer of the link table stores it: a
    // company's name would keep the link out of the file's clean-up.
    link->SetFWFile(settings.FilePath());
  } catch (const std::exception&) {
  }
}

// Must be called from inside a catch handler: it raises the current exception again to learn its
// type, and a bare throw with no exception in flight ends the process.
void PassOnLinkDatabaseFailure() {
  try {
    throw;
  } catch (const automation::ComError& error) {
    if (error.Number() == kLinkDatabaseUnavailable) throw;
  } catch (...) {
  }
}

std::string LinkedEntryID(const std::string& ListID) {
  for (const std::string* folder : NamedFolders(ThreadActiveSettings()))
    if (std::string entryID = ThreadLinkDatabase().GetEntryIDInFolder(ListID, *folder); !entryID.empty())
      return entryID;
  return {};
}

// A link in the sync, customers' or vendors' folder counts alike, since LinkedEntryID searches all
// three.
bool HasLinkedContact(const std::string& ListID) { return !LinkedEntryID(ListID).empty(); }

bool IsOwnUnkeptAdd(const Record& record, const std::string& EntryID) {
  const std::optional<Date> begun =
      ThreadLinkDatabase().RecordAddBegun(EntryID, ThreadActiveSettings().FilePath());
  // A record created at the very moment the add began still counts as its own; one created earlier
  // is someone else's. The link look-up comes last, so it is made only when the times fit.
  return begun && record.TimeCreated() >= *begun && !HasLinkedContact(record.ListID());
}

std::optional<RecordAdd> UnkeptAddsRecord(fwEntType type, const std::string& name, const std::string& EntryID) {
  dbManager& links = ThreadLinkDatabase();
  const std::string file = ThreadActiveSettings().FilePath();
  // Empty when the earlier run ended before KeepRecordAdded stored the ID. When it is set, only
  // the ID is searched and the name is not tried.
  const std::string addedID = links.RecordAddListID(EntryID, file);
  const std::string addedAs = links.RecordAddName(EntryID, file);
  // Customers and vendors share one list of names.
  for (const fwEntType added : {type, type == fwCust ? fwVend : fwCust}) {
    try {
      const Ref<Record> existing =
          !addedID.empty() ? MasterRecord(added, addedID)
                           : MasterRecords(added)->GetByFullName(addedAs.empty() ? name : addedAs).As<Record>();
      // Finding a record is not enough, least of all by name: one that someone else made under
      // that name fails IsOwnUnkeptAdd and is not taken.
      if (existing && IsOwnUnkeptAdd(*existing, EntryID)) return RecordAdd{existing, added};
    } catch (const automation::ComError& failure) {
      // A failed look-up just means trying the other type. An unusable link database has to end
      // the run instead, or the contact would be taken to have no record and be added again.
      if (failure.Number() == kLinkDatabaseUnavailable) throw;
      // no such record
    }
  }
  return std::nullopt;
}

RecordAdd RecordToAdd(fwEntType type, const std::string& name, const std::string& EntryID) {
  dbManager& links = ThreadLinkDatabase();
  const std::string file = ThreadActiveSettings().FilePath();
  // A contact this add-in wrote for a record, in a run that ended before
  // the link could keep it, is that record's: no record is added for it.
  const std::string writtenFor = links.ContactAddedFor(EntryID, file);
  if (writtenFor.empty()) {
    if (std::optional<RecordAdd> unkept = UnkeptAddsRecord(type, name, EntryID)) return *std::move(unkept);
  } else {
    for (const fwEntType added : {type, type == fwCust ? fwVend : fwCust}) {
      try {
        // If neither type yields the record, the company no longer holds it and control falls
        // through to a new add.
        if (const Ref<Record> own = MasterRecord(added, writtenFor)) return {own, added};
      } catch (const automation::ComError& failure) {
        if (failure.Number() == kLinkDatabaseUnavailable) throw;
        // no such record
      }
    }
  }
  // Must precede AddMasterRecord. If the run ends between the two, the stored start and name let
  // UnkeptAddsRecord recognise the record next time; in the other order it would look like someone
  // else's and its name would be refused.
  links.BeginRecordAdd(EntryID, file, name);
  return {AddMasterRecord(type, name), type};
}

void KeepRecordAdded(const Ref<mail::ContactItem>& contact, const Ref<Record>& record, fwEntType type) {
  // The list ID is stored before the carried values, so a run that ends in between can still find
  // the record by ID.
  ThreadLinkDatabase().RecordAdded(contact->EntryID(), ThreadActiveSettings().FilePath(), record->ListID());
  KeepCarried(contact, record, type);
  // Called after both are stored. The hook is loaded once into a local, so replacing it with null
  // meanwhile cannot cause a null call.
  if (const fwSyncOutlook::RecordAddKeptHook hook = recordAddKeptHook.load()) hook();
}

fwSyncOutlook::RecordAddKeptHook fwSyncOutlook::SetRecordAddKeptHook(RecordAddKeptHook hook) noexcept {
  // Swaps in one step and returns the previous hook, which the caller can put back later; null
  // removes the hook.
  return recordAddKeptHook.exchange(hook);
}

bool IsIncludedName(const std::string& FullName) {
  // "A:B" and an empty name are jobs, "A" is not. The settings are read only for a job, so a plain
  // name passes without them.
  const bool job = FullName.empty() || FullName.find(':') != std::string::npos;
  return !job || ThreadActiveSettings().IncludeJobs();
}

}  // namespace pellamor::veltrane
