// The row operations of the link database: look-ups, flag changes, the add
// path and the deletes, one contact (or one column value) at a time.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "fwSyncDataShare/SpitLog.h"
#include "fwSyncOutlook/FieldMaps.h"
#include "fwSyncOutlook/LinkTable.h"
#include "fwSyncOutlook/dbManager.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/VbConvert.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/MAPIFolder.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/system/Clock.h"

namespace pellamor::veltrane {
namespace {

using automation::Ref;
using link_table::FirstLink;
using link_table::YesNo;
using ombrise::HighLevel;
using ombrise::LowLevel;
using ombrise::MediumLevel;

// The question marks are bound by position, so the values in each call must follow the order of
// the columns in its filter.
constexpr const char* kByEntryID = "WHERE EntryID = ?";
constexpr const char* kByEntryIDInFolder = "WHERE EntryID = ? AND FolderLocationID = ?";
constexpr const char* kByListID = "WHERE ListID = ?";

// What carried states hold now in place of the countries an older version
// kept for the contact's link; the table goes with its last row.
void ForgetOlderCarriedCountries(sqlite::Database& db, const std::string& EntryID) {
  // The table is there only in link databases that kept the countries, and SQLite raises an error
  // on a delete from a missing table.
  if (!link_table::HasTable(db, link_table::kOlderCarriedCountries)) return;
  link_table::Change(db, "DELETE FROM CarriedCountries WHERE EntryID = ?", {EntryID});
  // The count runs in a lambda so that its cached statement is out of scope before the drop;
  // SQLite refuses to drop a table while a read of it is still open.
  const bool empty = [&] {
    sqlite::CachedStatement left = db.Cached("SELECT count(*) FROM CarriedCountries");
    left->Step();
    return left->Integer(0) == 0;
  }();
  if (empty) db.Execute("DROP TABLE CarriedCountries");
}

// The text of a folder argument: a folder object gives its default value,
// and Nothing the empty text, which no link's folder is.
// The add of the contact, or of the record for it, is kept by its link: no
// longer one to take up.
void ForgetAdd(sqlite::Database& db, const std::string& EntryID) {
  // The filter has no company file, so the contact's add goes whichever file it was begun for.
  // Without a RecordAdds table there is nothing to forget.
  if (link_table::HasRecordAdds(db)) link_table::Change(db, "DELETE FROM RecordAdds WHERE EntryID = ?", {EntryID});
}

// A value that is no object passes through as its own text. Nothing must be caught before the
// default member is invoked, because the call dereferences the object.
std::string FolderText(const automation::Variant& folder) {
  if (!folder.IsObject()) return folder.ToString();
  const automation::Ref<automation::Object> object = folder.ToObject();
  if (!object) return {};
  automation::Arguments none;
  return automation::InvokeDefault(*object, none).ToString();
}

// The column that a delete criterion names; nothing for any other value.
const char* DeleteColumn(ktDbDeleteBy criterion) {
  // The switch has no default: a value outside the four falls through to the null below, and
  // DeleteEntries turns that null into an error before it builds a filter.
  switch (criterion) {
  case ByCompany:
    return "FWFile";
  case ByEntryID:
    return "EntryID";
  case ByListID:
    return "ListID";
  case ByFolderID:
    return "FolderLocationID";
  }
  return nullptr;
}

// The filter of the links whose column holds a value. The column comes from
// the fixed set above, never from a caller's text.
std::string DeleteFilter(const char* column) { return std::string("WHERE ") + column + " = ?"; }

}  // namespace

// ---- Look-ups

bool dbManager::ContactExists(const std::string& EntryID, const automation::Variant& FolderID) {
  // The entry ID and the folder must match on the same row, so a contact linked only in another
  // folder does not exist here.
  bool exists = false;
  OperateAndDisconnect("ContactExists - ERROR: ", [&](sqlite::Database& db) {
    exists = FirstLink(db, kByEntryIDInFolder, {EntryID, FolderText(FolderID)}).has_value();
  });
  return exists;
}

// The empty text covers two cases the caller cannot tell apart: no link at all, and a link whose
// ListID is still empty.
std::string dbManager::GetListID(const std::string& EntryID) {
  std::string listID;
  Operate("ERROR - GetListID: ", [&](sqlite::Database& db) {
    if (const auto link = FirstLink(db, kByEntryID, {EntryID})) listID = link->ListID;
  });
  return listID;
}

// Like GetListID, but a link of the contact in another folder gives the empty text too.
std::string dbManager::GetListID2(const std::string& EntryID, const std::string& FolderID) {
  std::string listID;
  Operate("ERROR - GetListID2: ", [&](sqlite::Database& db) {
    if (const auto link = FirstLink(db, kByEntryIDInFolder, {EntryID, FolderID})) listID = link->ListID;
  });
  return listID;
}

// Any one of a list ID, an entity type or the ignore flag settles the contact. A row with an empty
// ListID, type 0 and no ignore flag gives false, just as a missing row does.
bool dbManager::IsSettledInFolder(const std::string& EntryID, const std::string& FolderID) {
  bool settled = false;
  Operate("ERROR - IsSettledInFolder: ", [&](sqlite::Database& db) {
    if (const auto link = FirstLink(db, kByEntryIDInFolder, {EntryID, FolderID}))
      settled = !link->ListID.empty() || link->EntityType != 0 || link->Ignore;
  });
  return settled;
}

// The optional keeps a missing link apart from a link whose Name is empty. Only the missing link
// returns at once; the other may still get its name from the carried state.
std::string dbManager::GetName(const std::string& EntryID) {
  std::optional<std::string> madeWith;
  Operate("ERROR - GetName: ", [&](sqlite::Database& db) {
    if (const auto link = FirstLink(db, kByEntryID, {EntryID})) madeWith = link->Name;
  });
  if (!madeWith) return {};
  // The row keeps the name the link was made with; a rename carried since,
  // on either side, is in what the link last carried.
  const std::optional<Carried> carried = CarriedState(EntryID);
  // The carried name wins only when it has text. With no carried state, or with record values that
  // yield no name, the name in the row is returned.
  const std::string carriedName = carried ? CarriedRecordName(carried->recordValues) : std::string();
  return carriedName.empty() ? *madeWith : carriedName;
}

// The type comes back as the text of its number: "6" for a customer, "7" for a vendor, "0" for a
// link without a type, and the empty text when there is no link.
std::string dbManager::GetType(const std::string& EntryID) {
  std::string type;
  Operate("ERROR - GetType: ", [&](sqlite::Database& db) {
    if (const auto link = FirstLink(db, kByEntryID, {EntryID})) type = std::to_string(link->EntityType);
  });
  return type;
}

int16_t dbManager::GetItemCount(const std::string& FolderID) {
  int16_t count = 0;
  // Logged under GetListID's name, as the log's readers have always found it.
  Operate("ERROR - GetListID: ", [&](sqlite::Database& db) {
    // The count takes in ignored and unlinked rows as well. A count(*) query yields exactly one
    // row even for an empty folder, so the result of Step needs no test.
    sqlite::CachedStatement query = db.Cached("SELECT count(*) FROM IDLink WHERE FolderLocationID = ?");
    query->Bind(1, FolderID).Step();
    const int64_t links = query->Integer(0);
    // The result is a 16-bit number: 32767 links still fit, while 32768 would wrap to a negative
    // count and is raised as an overflow instead.
    if (links > std::numeric_limits<int16_t>::max())
      throw automation::RuntimeError(automation::errors::Overflow, "veltrane");
    count = static_cast<int16_t>(links);
  });
  return count;
}

// Links in several folders may share a list ID, and this takes the first that FirstLink gives from
// all of them. For a row that KeepRecordWaiting inserted, the entry ID returned is the list ID
// itself.
std::string dbManager::GetEntryID(const std::string& ListID) {
  std::string entryID;
  Reach([&](sqlite::Database& db) {
    if (const auto link = FirstLink(db, kByListID, {ListID})) entryID = link->EntryID;
  });
  return entryID;
}

// Empty when the folder has no link for the record. As in GetEntryID, a result equal to ListID
// means a record that waits for its contact, not an entry ID to open in the mail store.
std::string dbManager::GetEntryIDInFolder(const std::string& ListID, const std::string& FolderID) {
  std::string entryID;
  Reach([&](sqlite::Database& db) {
    if (const auto link = FirstLink(db, "WHERE ListID = ? AND FolderLocationID = ?", {ListID, FolderID}))
      entryID = link->EntryID;
  });
  return entryID;
}

// Only the Outlook side counts: a link with just FWDirty set gives false. Pending reports both
// sides.
bool dbManager::IsDirty(const std::string& EntryID) {
  bool dirty = false;
  OperateAndDisconnect("ToggleDirty - ERROR: ", [&](sqlite::Database& db) {
    const auto link = FirstLink(db, kByEntryID, {EntryID});
    // A missing link is logged and leaves the result false, so to the caller it looks the same as
    // a clean one.
    if (!link) {
      ombrise::SpitLog("IsDirty - Unable to locate contact in DB: " + EntryID, LowLevel);
      return;
    }
    dirty = link->OLDirty;
  });
  return dirty;
}

bool dbManager::IsConflictInDB(const std::string& OutlookID) {
  bool conflict = false;
  ombrise::SpitLog("IsConflictInDB - Initiated", HighLevel);
  OperateAndDisconnect("IsConflictInDB - ERROR: ", [&](sqlite::Database& db) {
    const auto link = FirstLink(db, kByEntryID, {OutlookID});
    // The link is tested first, so a contact that is not in the table is no conflict and its flags
    // are not read.
    conflict = link && link->OLDirty && link->FWDirty;
  });
  return conflict;
}

// Returns null when no link has the list ID, so the caller must test the result. Only ListID,
// FWFile and EntType are filled in; the entry ID, the folder and the flags are not copied from the
// link.
Ref<dbManagerItem> dbManager::GetByListID(const std::string& ListID) {
  Ref<dbManagerItem> item;
  Operate("GetByListID - ERROR: ", [&](sqlite::Database& db) {
    const auto link = FirstLink(db, kByListID, {ListID});
    if (!link) return;
    item = automation::New<dbManagerItem>();
    item->SetListID(link->ListID);
    item->SetFWFile(link->FWFile);
    item->SetEntType(static_cast<fwEntType>(link->EntityType));
    ombrise::SpitLog("GetByListID - ListID already exists, object passed", MediumLevel);
  });
  return item;
}

// ---- Flag changes

void dbManager::UpdateLink(std::string_view operation, const std::string& EntryID, const Work& assign) {
  const std::string name(operation);
  Operate(name + " - ERROR: ", [&](sqlite::Database& db) {
    // Without a link the assignment is skipped and nothing is logged, so the callers need no
    // look-up of their own, but they do not learn that nothing changed.
    if (!FirstLink(db, kByEntryID, {EntryID})) return;
    ombrise::SpitLog(name + " - EntryID located in database", MediumLevel);
    assign(db);
    ombrise::SpitLog(name + " - Contact updated in database", MediumLevel);
  });
}

// This completes a link: it writes the record's identity and clears both dirty flags together. An
// omitted company or type is not kept from the old row but overwritten with the empty text or 0.
void dbManager::UpdateContactInfo(const std::string& EntryID, const std::string& ListID,
                                  std::optional<std::string> CompanyName, std::optional<fwEntType> EntType) {
  UpdateLink("UpdateContactInfo", EntryID, [&](sqlite::Database& db) {
    link_table::Change(db,
                       "UPDATE IDLink SET ListID = ?, FWFile = ?, EntityType = ?, OLDirty = 0, FWDirty = 0 "
                       "WHERE EntryID = ?",
                       {ListID, CompanyName.value_or(""), int64_t{EntType.value_or(fwEntType{})}, EntryID});
    // The add is forgotten only after the link holds the list ID. If the update raises, the add
    // stays on record and can still be taken up.
    ForgetAdd(db, EntryID);
  });
}

// Call this only when the entry ID has really changed, as CardWhereItIs checks first. With the
// same ID, the delete below would remove an unlinked contact's own row.
void dbManager::FollowRenamedContact(const std::string& EntryID, const mail::ContactItem& Contact) {
  UpdateLink("FollowRenamedContact", EntryID, [&](sqlite::Database& db) {
    const std::string renamed = Contact.EntryID();
    link_table::KeepingWhatWasDone(db, [&] {
      // An unlinked row already entered under the new ID would block the update, since the table
      // refuses a second row with the same entry ID. A row there that has a list ID is another
      // record's link and is not deleted.
      link_table::Change(db, "DELETE FROM IDLink WHERE EntryID = ? AND ListID = ''", {renamed});
      link_table::Change(db, "UPDATE IDLink SET EntryID = ? WHERE EntryID = ?", {renamed, EntryID});
      // Carried state is keyed by entry ID, so it has to move with the link; otherwise
      // CarriedState would find nothing under the new ID.
      link_table::MoveCarried(db, EntryID, renamed);
    });
  });
}

// Clears both sides at once, and an ignored link's flags too, which ToggleDirty would leave alone.
void dbManager::CleanRecord(const std::string& EntryID) {
  UpdateLink("CleanRecord", EntryID, [&](sqlite::Database& db) {
    link_table::Change(db, "UPDATE IDLink SET OLDirty = 0, FWDirty = 0 WHERE EntryID = ?", {EntryID});
  });
}

// The dirty flags stay as they are. While a link is ignored, ToggleDirty and KeepPending pass it
// over, so a change flagged earlier is still flagged when the ignore is lifted.
void dbManager::ToggleIgnore(const std::string& EntryID, bool Ignore) {
  UpdateLink("ToggleIgnore", EntryID, [&](sqlite::Database& db) {
    link_table::Change(db, R"(UPDATE IDLink SET "Ignore" = ? WHERE EntryID = ?)", {YesNo(Ignore), EntryID});
  });
}

void dbManager::KeepPending(const std::string& EntryID, ktDirtyPlace side) {
  Operate("KeepPending - ERROR: ", [&](sqlite::Database& db) {
    const auto link = FirstLink(db, kByEntryID, {EntryID});
    if (!link || link->Ignore) return;
    // Flags are only added here, never cleared. With FWDirty set and side DirtyInOutlook, the link
    // ends up dirty on both sides, where ToggleDirty would have cleared FWDirty. DirtyBoth passes
    // both tests and sets both.
    const bool outlook = link->OLDirty || side != DirtyInFenwold;
    const bool fenwold = link->FWDirty || side != DirtyInOutlook;
    link_table::Change(db, "UPDATE IDLink SET OLDirty = ?, FWDirty = ? WHERE EntryID = ?",
                       {YesNo(outlook), YesNo(fenwold), EntryID});
  });
}

// Both sides are read from one look-up, so they belong to the same state of the row. An ignored
// link still reports its flags.
dbManager::PendingSides dbManager::Pending(const std::string& EntryID) {
  PendingSides sides;
  Operate("Pending - ERROR: ", [&](sqlite::Database& db) {
    if (const auto link = FirstLink(db, kByEntryID, {EntryID})) sides = {link->OLDirty, link->FWDirty};
  });
  return sides;
}

// FWFile, EntType and Name are used only when a new row is inserted. An existing link gets just
// its FWDirty flag, and its OLDirty flag is kept. The number of rows changed by the update decides
// between the two.
void dbManager::KeepRecordWaiting(const std::string& ListID, fwEntType EntType, const std::string& FWFile,
                                  const std::string& FolderID, const std::string& Name) {
  Operate("KeepRecordWaiting - ERROR: ", [&](sqlite::Database& db) {
    // The first link of the record in the folder, which the look-ups and the
    // add of its contact take (that of a contact deleted since, say), waits;
    // a row of its own only when the folder holds none.
    if (link_table::Change(db,
                           "UPDATE IDLink SET FWDirty = -1 WHERE rowid = "
                           "(SELECT rowid FROM IDLink WHERE ListID = ? AND FolderLocationID = ? ORDER BY rowid LIMIT 1)",
                           {ListID, FolderID}) != 0)
      return;
    // There is no contact yet, so ?1 fills both EntryID and ListID with the record's list ID. The
    // numbered parameters let five values fill six columns, with -1 for FWDirty written in the
    // text.
    link_table::Change(db,
                       "INSERT INTO IDLink (EntryID, ListID, FWFile, FWDirty, Name, EntityType, FolderLocationID) "
                       "VALUES (?1, ?1, ?2, -1, ?3, ?4, ?5)",
                       {ListID, FWFile, Name, int64_t{EntType}, FolderID});
  });
}

void dbManager::BeginRecordAdd(const std::string& EntryID, const std::string& FWFile, const std::string& Name) {
  // The second it begins in: the product keeps a record's times to the second.
  const auto now = static_cast<int64_t>(std::floor(winsys::CurrentClock().Now().Serial() * 86'400.0 + 0.001));
  Operate("BeginRecordAdd - ERROR: ", [&](sqlite::Database& db) {
    link_table::KeepRecordAddsCurrent(db);
    // A replaced row is written anew, so nothing of an earlier add for this contact survives in
    // the columns not named here. RecordAdded and the RecordAdd look-ups find this kind of add by
    // its empty ListID.
    link_table::Change(db, "INSERT OR REPLACE INTO RecordAdds (EntryID, FWFile, Begun, Name) VALUES (?, ?, ?, ?)",
                       {EntryID, FWFile, now, Name});
  });
}

void dbManager::RecordAdded(const std::string& EntryID, const std::string& FWFile, const std::string& ListID) {
  Operate("RecordAdded - ERROR: ", [&](sqlite::Database& db) {
    link_table::KeepRecordAddsCurrent(db);
    // The new record's ID goes into AddedListID, because a ListID with text marks the opposite
    // kind of add, a contact made for a record. BeginRecordAdd must have run for the same contact
    // and file, or no row matches and nothing is kept.
    link_table::Change(db, "UPDATE RecordAdds SET AddedListID = ? WHERE EntryID = ? AND FWFile = ? AND ListID = ''",
                       {ListID, EntryID, FWFile});
  });
}

// ListID must not be empty: it is what tells this add from one begun by BeginRecordAdd. Begun is 0
// because only record adds have their time read back.
void dbManager::BeginContactAdd(const std::string& EntryID, const std::string& FWFile, const std::string& Name,
                                const std::string& ListID, const std::string& FolderID) {
  Operate("BeginContactAdd - ERROR: ", [&](sqlite::Database& db) {
    link_table::KeepRecordAddsCurrent(db);
    link_table::Change(db,
                       "INSERT OR REPLACE INTO RecordAdds (EntryID, FWFile, Begun, Name, ListID, FolderID) "
                       "VALUES (?, ?, 0, ?, ?, ?)",
                       {EntryID, FWFile, Name, ListID, FolderID});
  });
}

std::optional<dbManager::ContactAdd> dbManager::ContactAddFor(const std::string& ListID, const std::string& FWFile) {
  std::optional<ContactAdd> add;
  Operate("ContactAddFor - ERROR: ", [&](sqlite::Database& db) {
    // Record adds keep an empty ListID, so an empty argument would match one of them and pass it
    // off as a contact add.
    if (!link_table::HasRecordAdds(db) || ListID.empty()) return;
    link_table::KeepRecordAddsCurrent(db);
    sqlite::CachedStatement query =
        db.Cached("SELECT EntryID, ListID, FolderID FROM RecordAdds WHERE ListID = ? AND FWFile = ?");
    query->Bind(1, ListID).Bind(2, FWFile);
    if (query->Step()) add = ContactAdd{query->Text(0), query->Text(1), query->Text(2)};
  });
  return add;
}

// Returns the record for which the contact was being made. The result is empty both when no add is
// on record and when the add runs the other way, from contact to record.
std::string dbManager::ContactAddedFor(const std::string& EntryID, const std::string& FWFile) {
  std::string listID;
  Operate("ContactAddedFor - ERROR: ", [&](sqlite::Database& db) {
    if (!link_table::HasRecordAdds(db)) return;
    link_table::KeepRecordAddsCurrent(db);
    sqlite::CachedStatement query = db.Cached("SELECT ListID FROM RecordAdds WHERE EntryID = ? AND FWFile = ?");
    query->Bind(1, EntryID).Bind(2, FWFile);
    if (query->Step()) listID = query->Text(0);
  });
  return listID;
}

std::vector<dbManager::ContactAdd> dbManager::ContactAddsBegun(const std::string& FWFile) {
  std::vector<ContactAdd> adds;
  Operate("ContactAddsBegun - ERROR: ", [&](sqlite::Database& db) {
    if (!link_table::HasRecordAdds(db)) return;
    link_table::KeepRecordAddsCurrent(db);
    // The test on ListID leaves out the adds begun by BeginRecordAdd, which share the table.
    sqlite::CachedStatement query =
        db.Cached("SELECT EntryID, ListID, FolderID FROM RecordAdds WHERE FWFile = ? AND ListID <> ''");
    query->Bind(1, FWFile);
    while (query->Step()) adds.push_back({query->Text(0), query->Text(1), query->Text(2)});
  });
  return adds;
}

// Only a row without a list ID is deleted, so a link that already joins this contact to a record
// stays. The add is dropped after that.
void dbManager::ContactAddKept(const std::string& EntryID) {
  Operate("ContactAddKept - ERROR: ", [&](sqlite::Database& db) {
    // The row the contact was entered by as new, unlinked, goes with it.
    link_table::Change(db, "DELETE FROM IDLink WHERE EntryID = ? AND ListID = ''", {EntryID});
    ForgetAdd(db, EntryID);
  });
}

// Unlike ContactAddKept, this leaves the contact's IDLink row in place and hands the contact on so
// that carried state without a link can go as well.
void dbManager::ForgetContactAdd(const std::string& EntryID) {
  Operate("ForgetContactAdd - ERROR: ", [&](sqlite::Database& db) {
    ForgetAdd(db, EntryID);
    link_table::ForgetCarriedOfUnlinked(db, {EntryID});
  });
}

// One column of the record add begun for the contact; "" when none was.
std::string dbManager::RecordAddField(const std::string& EntryID, const std::string& FWFile, const char* column) {
  std::string value;
  Operate(std::string(column) + " of RecordAdds - ERROR: ", [&](sqlite::Database& db) {
    if (!link_table::HasRecordAdds(db)) return;
    link_table::KeepRecordAddsCurrent(db);
    // A column name cannot be bound as a parameter, so it is joined into the text. It must be a
    // literal, as in the two callers below, and never a value from outside. The ListID test keeps
    // contact adds out.
    sqlite::CachedStatement query = db.Cached(std::string("SELECT ") + column +
                                              " FROM RecordAdds WHERE EntryID = ? AND FWFile = ? AND ListID = ''");
    query->Bind(1, EntryID).Bind(2, FWFile);
    if (query->Step()) value = query->Text(0);
  });
  return value;
}

// Gives the name that BeginRecordAdd was called with.
std::string dbManager::RecordAddName(const std::string& EntryID, const std::string& FWFile) {
  return RecordAddField(EntryID, FWFile, "Name");
}

// Text here means that the record was added but its link is not complete, since UpdateContactInfo
// removes the row. An empty result means either that no add was begun or that RecordAdded has not
// run; RecordAddBegun tells the two apart.
std::string dbManager::RecordAddListID(const std::string& EntryID, const std::string& FWFile) {
  return RecordAddField(EntryID, FWFile, "AddedListID");
}

// Keyed by address; if an address occurs twice, the row read last wins. After KeepCarried has run
// for the contact, its rows are gone and the map is empty.
std::map<std::string, std::string> dbManager::OlderCarriedCountries(const std::string& EntryID) {
  std::map<std::string, std::string> countries;
  Operate("OlderCarriedCountries - ERROR: ", [&](sqlite::Database& db) {
    if (!link_table::HasTable(db, link_table::kOlderCarriedCountries)) return;
    sqlite::CachedStatement query = db.Cached("SELECT Address, Country FROM CarriedCountries WHERE EntryID = ?");
    query->Bind(1, EntryID);
    while (query->Step()) countries[query->Text(0)] = query->Text(1);
  });
  return countries;
}

// No value means that nothing was ever kept for the contact. That differs from a state with an
// empty edit sequence, which is what ForgetCarriedEdit leaves behind.
std::optional<dbManager::Carried> dbManager::CarriedState(const std::string& EntryID) {
  std::optional<Carried> carried;
  Operate("CarriedState - ERROR: ", [&](sqlite::Database& db) {
    if (!link_table::HasTable(db, "CarriedState")) return;
    sqlite::CachedStatement query =
        db.Cached("SELECT CardValues, RecordValues, EditSequence FROM CarriedState WHERE EntryID = ?");
    query->Bind(1, EntryID);
    if (query->Step()) carried = Carried{query->Text(0), query->Text(1), query->Text(2)};
  });
  return carried;
}

// The call in the lambda is qualified because the free function has the same name as this method,
// which would otherwise be found first.
std::optional<std::string> dbManager::ForgottenEditSequence(const std::string& ListID, const std::string& FolderID) {
  std::optional<std::string> sequence;
  Operate("ForgottenEditSequence - ERROR: ",
          [&](sqlite::Database& db) { sequence = link_table::ForgottenEditSequence(db, ListID, FolderID); });
  return sequence;
}

void dbManager::KeepCarried(const std::string& EntryID, const Carried& carried) {
  Operate("KeepCarried - ERROR: ", [&](sqlite::Database& db) {
    // The readers test for the table, but this writer has to make sure of it. The statement runs
    // on every call, so the schema text must also work when the table already exists.
    db.Execute(link_table::kCarriedStateSchema);
    link_table::KeepingWhatWasDone(db, [&] {
      link_table::Change(db,
                         "INSERT OR REPLACE INTO CarriedState (EntryID, CardValues, RecordValues, EditSequence) "
                         "VALUES (?, ?, ?, ?)",
                         {EntryID, carried.cardValues, carried.recordValues, carried.editSequence});
      // The older countries go only after the new state has been written, so an insert that raises
      // does not lose them.
      ForgetOlderCarriedCountries(db, EntryID);
    });
  });
}

// Only the edit sequence is emptied. The card and record values stay, so GetName can still take a
// carried name from them.
void dbManager::ForgetCarriedEdit(const std::string& EntryID) {
  Operate("ForgetCarriedEdit - ERROR: ", [&](sqlite::Database& db) {
    if (!link_table::HasTable(db, "CarriedState")) return;
    link_table::Change(db, "UPDATE CarriedState SET EditSequence = '' WHERE EntryID = ?", {EntryID});
  });
}

std::optional<automation::Date> dbManager::RecordAddBegun(const std::string& EntryID, const std::string& FWFile) {
  std::optional<automation::Date> begun;
  Operate("RecordAddBegun - ERROR: ", [&](sqlite::Database& db) {
    if (!link_table::HasRecordAdds(db)) return;
    link_table::KeepRecordAddsCurrent(db);
    sqlite::CachedStatement query =
        db.Cached("SELECT Begun FROM RecordAdds WHERE EntryID = ? AND FWFile = ? AND ListID = ''");
    query->Bind(1, EntryID).Bind(2, FWFile);
    // Turns the stored seconds back into a day serial, the reverse of BeginRecordAdd: 43200
    // becomes 0.5, which is noon. The filter leaves out contact adds, whose Begun of 0 is no time
    // at all.
    if (query->Step()) begun = automation::Date::FromSerial(static_cast<double>(query->Integer(0)) / 86'400.0);
  });
  return begun;
}

void dbManager::ToggleDirty(const std::string& OutlookID, ktDirtyPlace DirtyLocation, bool DirtyStatus) {
  ombrise::SpitLog("ToggleDirty - Initiated", HighLevel);
  OperateAndDisconnect("ToggleDirty - ERROR: ", [&](sqlite::Database& db) {
    const auto link = FirstLink(db, kByEntryID, {OutlookID});
    if (!link) {
      ombrise::SpitLog("ToggleDirty - Unable to locate contact in DB", LowLevel);
      return;
    }
    // An ignored link keeps the flags it has, whatever the caller asks for.
    if (link->Ignore) return;
    ombrise::SpitLog(
        "ToggleDirty - Record identified in DB (Dirty:" + std::string(automation::BoolToText(DirtyStatus)) + ")",
        MediumLevel);
    bool olDirty = link->OLDirty;
    bool fwDirty = link->FWDirty;
    // Naming one side also clears the other. A link with OLDirty set that is toggled with
    // DirtyInFenwold and true ends with only FWDirty set; with false it ends clean on both sides.
    // DirtyBoth sets both flags without looking at DirtyStatus. To add a side and keep the other,
    // use KeepPending.
    switch (DirtyLocation) {
    case DirtyInOutlook:
      olDirty = DirtyStatus;
      fwDirty = false;
      break;
    case DirtyInFenwold:
      fwDirty = DirtyStatus;
      olDirty = false;
      break;
    case DirtyBoth:
      olDirty = fwDirty = true;
      break;
    }
    link_table::Change(db, "UPDATE IDLink SET OLDirty = ?, FWDirty = ? WHERE EntryID = ?",
                       {YesNo(olDirty), YesNo(fwDirty), OutlookID});
  });
}

void dbManager::AllClean(const std::string& FolderID) {
  Operate("AllClean - ", [&](sqlite::Database& db) {
    const int64_t outlook =
        link_table::Change(db, "UPDATE IDLink SET OLDirty = 0 WHERE FolderLocationID = ?", {FolderID});
    // The update does not test the old flag, so the number is that of all links in the folder,
    // clean and ignored ones included. It is zero only when the folder has no links.
    ombrise::SpitLog(outlook != 0 ? "AllClean - " + std::to_string(outlook) + " OLDirty records set as clean"
                                  : "AllClean - No OLDirty in database",
                     MediumLevel);
    // The wait lies inside the database work, so the caller is held for its whole length before
    // the second side is cleaned.
    winsys::CurrentClock().Sleep(1000);
    const int64_t fenwold =
        link_table::Change(db, "UPDATE IDLink SET FWDirty = 0 WHERE FolderLocationID = ?", {FolderID});
    ombrise::SpitLog(fenwold != 0 ? "AllClean - " + std::to_string(fenwold) + " FWDirty records set as clean"
                                  : "AllClean - No FWDirty in database",
                     MediumLevel);
  });
}

// ---- The add path

void dbManager::AddNewContact(const Ref<mail::ContactItem>& Contact, const std::string& ListID,
                              std::optional<std::string> TargetID, std::optional<bool> IsDirty) {
  // A null contact is logged and not raised; the code below reads its entry ID and folder without
  // another test.
  if (!Contact) {
    ombrise::SpitLog("AddNewContact - ERROR: no contact to add", LowLevel);
    return;
  }
  try {
    Reach([&](sqlite::Database& db) {
      const std::string entryID = Contact->EntryID();
      // An empty TargetID counts as none given, and the folder that holds the contact is used.
      const std::string folderID = TargetID && !TargetID->empty() ? *TargetID : Contact->Parent()->EntryID();
      if (FirstLink(db, kByEntryID, {entryID})) {
        // Name, company file, entity type, FWDirty and the ignore flag of a known contact stay as
        // they were. An omitted IsDirty does not keep the old OLDirty flag but clears it.
        link_table::Change(db, "UPDATE IDLink SET ListID = ?, OLDirty = ?, FolderLocationID = ? WHERE EntryID = ?",
                           {ListID, YesNo(IsDirty.value_or(false)), folderID, entryID});
      } else {
        link_table::Change(
            db, "INSERT INTO IDLink (EntryID, Name, ListID, OLDirty, FolderLocationID) VALUES (?, ?, ?, ?, ?)",
            {entryID, Contact->FileAs(), ListID, YesNo(IsDirty.value_or(false)), folderID});
      }
    });
    ombrise::SpitLog("New contact created in Outlook, saved in database. (" + Contact->FileAs() + ")", HighLevel);
  } catch (const automation::ComError& failure) {
    // The look-up above found no link, yet the insert met one, so the row came in between the two.
    // This test must come before the logging, since the case is handled and is not an error.
    if (failure.Number() == link_table::kDuplicateEntryID) return RelocateContact(Contact);
    ombrise::SpitLog("AddNewContact - ERROR: " + failure.Description(), LowLevel);
    // Only an unavailable database is passed on to the caller. After any other failure the method
    // returns normally, and the log is the only sign of it.
    if (failure.Number() == kLinkDatabaseUnavailable) throw;
  } catch (const std::exception& failure) {
    ombrise::SpitLog("AddNewContact - ERROR: " + std::string(failure.what()), LowLevel);
  }
}

// A contact whose link the table holds already (another object added it
// since this one looked): the link follows the contact to its folder and
// is marked changed in Outlook; its ListID stays.
void dbManager::RelocateContact(const Ref<mail::ContactItem>& Contact) {
  Operate("RelocateContact - ERROR: ", [&](sqlite::Database& db) {
    const std::string entryID = Contact->EntryID();
    link_table::Change(db, "UPDATE IDLink SET FolderLocationID = ? WHERE EntryID = ?",
                       {Contact->Parent()->EntryID(), entryID});
    link_table::Change(db, "UPDATE IDLink SET OLDirty = -1 WHERE EntryID = ?", {entryID});
  });
}

// ---- Deletes

void dbManager::DeleteEntries(ktDbDeleteBy Criteria, const std::string& sValue) {
  Operate("DeleteEntries - ERROR: ", [&](sqlite::Database& db) {
    const char* column = DeleteColumn(Criteria);
    // The null must be caught here, because DeleteFilter would build a string from it, which is
    // undefined behaviour.
    if (column == nullptr)
      throw automation::ComError(automation::errors::InvalidProcedureCall, "veltrane",
                                 "No column to delete by for criterion " + std::to_string(Criteria));
    // The column is part of the text while the value is bound; ByFolderID, for instance, gives
    // "WHERE FolderLocationID = ?". An empty value is not refused: with ByListID it deletes all
    // the links that have no list ID.
    const int64_t deleted = DeleteLinks(db, DeleteFilter(column), {sValue});
    // The text ends with a closing bracket because both messages below open one just before it.
    const std::string what = std::string(column) + ":" + sValue + ")";
    ombrise::SpitLog(deleted != 0
                         ? "DeleteEntries: Successfully deleted " + std::to_string(deleted) + " records for (" + what
                         : "DeleteEntries: Unable to locate any records (" + what,
                     MediumLevel);
  });
}

void dbManager::ScrubDatabase() {
  Operate("ScrubDatabase - ERROR: ", [&](sqlite::Database& db) {
    // An empty filter with no values selects every link, for all folders and company files.
    const int64_t deleted = DeleteLinks(db, "", {});
    ombrise::SpitLog(deleted != 0 ? "ScrubDatabase: Successfully deleted " + std::to_string(deleted) + " records"
                                  : "ScrubDatabase: Database is already clean",
                     MediumLevel);
  });
}

}  // namespace pellamor::veltrane
