// The link table, IDLink, on SQLite: its schema, its rows as the link
// database reads them, and the statements every operation runs through.
// Every value reaches SQLite as a bound parameter; the SQL texts are fixed.
//
// The file is private to the sync components, so the table is what they
// need, not a copy of the desktop database it replaces:
// - text compares without regard to letter case, as the desktop engine did
//   (entry and list IDs are hexadecimal and ASCII, which NOCASE folds);
// - a Yes/No column holds -1 (yes) or 0 (no) and nothing else, so that every
//   query can test "= -1";
// - no column holds NULL: a value never written reads as the empty text, so
//   the rows of contacts not linked yet read like every other row.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fwSyncOutlook/LinkDatabaseErrors.h"
#include "platform/automation/Export.h"
#include "platform/sqlite/Sqlite.h"

namespace pellamor::veltrane::link_table {

// Creates the table and its indexes in an empty database.
extern const char kSchema[];
// The adds begun and not yet kept by a link, made when the first add begins:
// a file written before it has none. A record's add for the contact of
// EntryID (dbManager::BeginRecordAdd), its ListID empty and its AddedListID
// the new record's once the product answered it; or the add of a contact for
// the record of ListID, EntryID the one drawn for the contact, FolderID the
// address book it is written into (dbManager::BeginContactAdd).
extern const char kRecordAddsSchema[];
// Makes the adds' table, or gives one that a file written before adds kept
// their names, contacts' adds, the records' list IDs, or the contacts' address
// books, the columns it lacks.
PELLAMOR_API void KeepRecordAddsCurrent(sqlite::Database& db);
// Whether the database holds the record adds' table.
PELLAMOR_API bool HasRecordAdds(sqlite::Database& db);
// What a contact's link last carried between the card and the record
// (dbManager::KeepCarried): the values of the mapped fields as each side held
// them once carried, and the record's edit sequence then. Made when one is
// first kept: a file written before it has none, and its links are weighed by
// their times until a run carries them.
extern const char kCarriedStateSchema[];
// The records whose link was deleted while it carried something: by the
// record's list ID and the folder of its link, the record's edit sequence as
// the link last carried it. A record no link of the folder holds is new
// unless it still holds that sequence (its card was deleted, and it has not
// changed since). Made when the first such link is deleted.
extern const char kForgottenLinksSchema[];
// The table in which an older version kept the country each address of a
// link carried (EntryID, Address, Country); read for a link until its first
// carry since, which takes its place. Nothing makes it any more.
inline constexpr char kOlderCarriedCountries[] = "CarriedCountries";
// Whether the database holds a table of that name.
PELLAMOR_API bool HasTable(sqlite::Database& db, const std::string& name);

// The error that refuses a second link for an entry ID, as the desktop
// database raised it; the add path branches on it.
inline constexpr int32_t kDuplicateEntryID = static_cast<int32_t>(0x80040E2Fu);

struct PELLAMOR_API LinkRow {
  std::string EntryID;
  std::string ListID;
  std::string FWFile;
  bool FWDirty = false;
  bool OLDirty = false;
  std::string Name;
  int64_t EntityType = 0;
  std::string FolderLocationID;
  bool Ignore = false;
};

// The columns of a LinkRow in its order, for "SELECT <kLinkColumns> FROM IDLink ...".
inline constexpr std::string_view kLinkColumns =
    R"(EntryID, ListID, FWFile, FWDirty, OLDirty, Name, EntityType, FolderLocationID, "Ignore")";

// A value bound to the next parameter of a statement.
using Bound = std::variant<std::string_view, int64_t>;

// A Yes/No value as the table stores it.
constexpr int64_t YesNo(bool yes) noexcept { return yes ? -1 : 0; }

// The rows that a SELECT of kLinkColumns gives, in its order. A failure of
// the database is raised as a COM error numbered kLinkDatabaseUnavailable,
// described by the database's reason.
PELLAMOR_API std::vector<LinkRow> Links(sqlite::Database& db, const std::string& sql, const std::vector<Bound>& values);

// The first row that `filter` selects in the order the rows were added
// ("WHERE ..."), or nothing.
PELLAMOR_API std::optional<LinkRow> FirstLink(sqlite::Database& db, std::string_view filter, const std::vector<Bound>& values);

// Runs a statement that changes the table; returns how many rows it changed.
// A second link for an entry ID raises kDuplicateEntryID. Like Links, it
// raises every failure as a COM error.
PELLAMOR_API int64_t Change(sqlite::Database& db, const std::string& sql, const std::vector<Bound>& values);

// Deletes the links that filter selects ("WHERE ...", or "" for every
// link), remembering for each record what its link last carried
// (kForgottenLinksSchema); the entry IDs of their contacts.
PELLAMOR_API std::vector<std::string> DeleteLinks(sqlite::Database& db, const std::string& filter,
                                                  const std::vector<Bound>& values);
// What a link carried belongs to the link of its contact: the contact's
// entry ID moves it to another (a card whose file another program renamed)...
PELLAMOR_API void MoveCarried(sqlite::Database& db, const std::string& fromEntryID, const std::string& toEntryID);
// ...and it goes with the last link of its contact: forgets what the links
// of these contacts carried, for each contact that no link holds any more.
PELLAMOR_API void ForgetCarriedOfUnlinked(sqlite::Database& db, const std::vector<std::string>& entryIDs);
// The edit sequence the deleted link of the record in the folder last
// carried; nothing when no such link was deleted.
PELLAMOR_API std::optional<std::string> ForgottenEditSequence(sqlite::Database& db, const std::string& ListID,
                                                              const std::string& FolderID);

// Whether the database holds no table at all: a file that a crash left
// empty, or that SQLite made when it was opened.
PELLAMOR_API bool HasNoTables(sqlite::Database& db);
// What the file's integrity check found wrong with it (its first finding);
// nothing for a sound file.
PELLAMOR_API std::optional<std::string> DamageFound(sqlite::Database& db);

// Runs body in one transaction, which keeps what body changed before it
// failed; inside a transaction that is open already, runs body in that one.
PELLAMOR_API void KeepingWhatWasDone(sqlite::Database& db, const std::function<void()>& body);

}  // namespace pellamor::veltrane::link_table
