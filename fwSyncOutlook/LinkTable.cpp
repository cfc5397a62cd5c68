/*
 * Runs the SQL on the link table and on the side tables that remember what links carried. Most
 * statements go through Links and Change, which bind the values in order and hand a database
 * failure to RaiseFailure, so callers meet COM errors. Side tables may be absent from a file, so a
 * function asks HasTable or creates the table before a statement names it. Order matters on
 * deletion: DeleteLinks copies edit sequences out of CarriedState, so ForgetCarriedOfUnlinked,
 * which clears that table, has to come after it.
 */
#include "fwSyncOutlook/LinkTable.h"

#include <array>

#include "platform/automation/ComError.h"

namespace pellamor::veltrane::link_table {
namespace {

// The vector's order must match the order of the question marks in the SQL; visit picks the text
// or the integer overload of Bind for each value.
void BindAll(sqlite::Statement& statement, const std::vector<Bound>& values) {
  // SQLite counts parameters from 1 but result columns from 0, as ReadLink does.
  int index = 1;
  for (const Bound& value : values)
    std::visit([&](auto bound) { statement.Bind(index++, bound); }, value);
}

// A failure of the database reaches our callers as the COM error they
// handle: a refused duplicate as the desktop database numbered it, anything
// else as a database that cannot be used.
[[noreturn]] void RaiseFailure(const sqlite::DatabaseError& failure) {
  // A cast of a pointer gives null for another kind of failure instead of throwing, so this one
  // test sorts both cases.
  const bool duplicate = dynamic_cast<const sqlite::ConstraintViolation*>(&failure) != nullptr;
  throw automation::ComError(duplicate ? kDuplicateEntryID : kLinkDatabaseUnavailable, "veltrane",
                             duplicate ? "The link table holds a link for this entry ID already (" +
                                             std::string(failure.what()) + ")"
                                       : std::string(failure.what()));
}

// Reads by position, so the numbers here, kLinkColumns and the members of LinkRow must change
// together. A stored -1 becomes true through the test against 0.
LinkRow ReadLink(const sqlite::Statement& row) {
  return LinkRow{row.Text(0), row.Text(1),      row.Text(2), row.Integer(3) != 0, row.Integer(4) != 0,
                 row.Text(5), row.Integer(6), row.Text(7), row.Integer(8) != 0};
}

}  // namespace

// The CHECK constraints refuse 1 as a yes, so writers need YesNo for these columns. As EntryID is
// a text key, the table still has SQLite's own rowid, by which FirstLink orders.
const char kSchema[] = R"(
CREATE TABLE IDLink (
  EntryID TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  ListID TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  FWFile TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  FWDirty INTEGER NOT NULL DEFAULT 0 CHECK (FWDirty IN (0, -1)),
  OLDirty INTEGER NOT NULL DEFAULT 0 CHECK (OLDirty IN (0, -1)),
  Name TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  EntityType INTEGER NOT NULL DEFAULT 0,
  FolderLocationID TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  "Ignore" INTEGER NOT NULL DEFAULT 0 CHECK ("Ignore" IN (0, -1))
);
CREATE INDEX EntryID ON IDLink (EntryID);
CREATE INDEX FolderLocationID ON IDLink (FolderLocationID);
CREATE INDEX ListID ON IDLink (ListID);
)";

// The key is the pair, so one contact can have an add under way for each of several files, but not
// two for the same file.
const char kRecordAddsSchema[] = R"(
CREATE TABLE IF NOT EXISTS RecordAdds (
  EntryID TEXT NOT NULL COLLATE NOCASE,
  FWFile TEXT NOT NULL COLLATE NOCASE,
  Begun INTEGER NOT NULL,
  Name TEXT NOT NULL DEFAULT '',
  ListID TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  AddedListID TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  FolderID TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  PRIMARY KEY (EntryID, FWFile)
);
)";

// CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so the columns are then checked
// one by one. Running this again on a current file changes nothing.
void KeepRecordAddsCurrent(sqlite::Database& db) {
  try {
    db.Execute(kRecordAddsSchema);
    // These definitions must agree with kRecordAddsSchema. SQLite accepts a NOT NULL column in
    // ALTER TABLE only with a default that is not null, which also fills the rows already there.
    const std::pair<const char*, const char*> added[] = {{"Name", "TEXT NOT NULL DEFAULT ''"},
                                                          {"ListID", "TEXT NOT NULL DEFAULT '' COLLATE NOCASE"},
                                                          {"AddedListID", "TEXT NOT NULL DEFAULT '' COLLATE NOCASE"},
                                                          {"FolderID", "TEXT NOT NULL DEFAULT '' COLLATE NOCASE"}};
    for (const auto& [name, type] : added) {
      // The column's name can be bound here because it is compared as a value; ALTER TABLE takes
      // no parameter for a name, so there it is joined from the fixed list above.
      sqlite::CachedStatement columns = db.Cached("SELECT count(*) FROM pragma_table_info('RecordAdds') WHERE name = ?");
      columns->Bind(1, name);
      columns->Step();
      // A table that has Name but none of the other three counts 1 for Name and is left alone,
      // then counts 0 three times and gains three columns.
      if (columns->Integer(0) == 0) db.Execute(std::string("ALTER TABLE RecordAdds ADD COLUMN ") + name + " " + type);
    }
  } catch (const sqlite::DatabaseError& failure) {
    RaiseFailure(failure);
  }
}

const char kCarriedStateSchema[] = R"(
CREATE TABLE IF NOT EXISTS CarriedState (
  EntryID TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  CardValues TEXT NOT NULL,
  RecordValues TEXT NOT NULL,
  EditSequence TEXT NOT NULL
);
)";

// The key over both columns lets RememberForgotten replace an older sequence, so a record has one
// row per folder.
const char kForgottenLinksSchema[] = R"(
CREATE TABLE IF NOT EXISTS ForgottenLinks (
  ListID TEXT NOT NULL COLLATE NOCASE,
  FolderLocationID TEXT NOT NULL COLLATE NOCASE,
  EditSequence TEXT NOT NULL,
  PRIMARY KEY (ListID, FolderLocationID)
);
)";

bool HasTable(sqlite::Database& db, const std::string& name) {
  try {
    sqlite::CachedStatement query = db.Cached("SELECT count(*) FROM sqlite_master WHERE name = ?");
    query->Bind(1, name);
    // A count gives one row even when nothing matches, so the result of Step needs no test.
    query->Step();
    return query->Integer(0) != 0;
  } catch (const sqlite::DatabaseError& failure) {
    RaiseFailure(failure);
  }
}

bool HasRecordAdds(sqlite::Database& db) { return HasTable(db, "RecordAdds"); }

namespace {

// The tables that keep what a link carried, by its contact's entry ID.
constexpr std::array<const char*, 2> kCarriedTables = {"CarriedState", kOlderCarriedCountries};

// Remembers the edit sequence the link last carried, for a link that
// carried something.
void RememberForgotten(sqlite::Database& db, const LinkRow& link) {
  try {
    db.Execute(kForgottenLinksSchema);
  } catch (const sqlite::DatabaseError& failure) {
    RaiseFailure(failure);
  }
  // The SELECT gives no row for a link without carried state, so nothing is written for it. If the
  // pair was remembered with sequence 5 and its link now carried 7, the row is replaced and holds
  // 7. CarriedState must exist, which DeleteLinks checks.
  Change(db,
         "INSERT OR REPLACE INTO ForgottenLinks (ListID, FolderLocationID, EditSequence) "
         "SELECT ?, ?, EditSequence FROM CarriedState WHERE EntryID = ?",
         {link.ListID, link.FolderLocationID, link.EntryID});
}

}  // namespace

void MoveCarried(sqlite::Database& db, const std::string& fromEntryID, const std::string& toEntryID) {
  for (const char* table : kCarriedTables) {
    if (!HasTable(db, table)) continue;
    // Clears the target first, since EntryID is the key of CarriedState and the UPDATE would
    // otherwise collide with a row there. The two IDs must differ, or this would delete the very
    // rows to be moved.
    Change(db, std::string("DELETE FROM ") + table + " WHERE EntryID = ?", {toEntryID});
    Change(db, std::string("UPDATE ") + table + " SET EntryID = ? WHERE EntryID = ?", {toEntryID, fromEntryID});
  }
}

std::vector<std::string> DeleteLinks(sqlite::Database& db, const std::string& filter,
                                     const std::vector<Bound>& values) {
  std::vector<std::string> entryIDs;
  // Without CarriedState no link can have carried anything in it, and the INSERT in
  // RememberForgotten would fail on the missing table.
  const bool carries = HasTable(db, "CarriedState");
  KeepingWhatWasDone(db, [&] {
    // The same filter and values serve the SELECT and the DELETE, in one transaction, so the links
    // remembered are the links removed. Links returns a finished vector, so no query is still
    // being read while rows change.
    for (const LinkRow& link : Links(db, "SELECT " + std::string(kLinkColumns) + " FROM IDLink " + filter, values)) {
      entryIDs.push_back(link.EntryID);
      if (carries) RememberForgotten(db, link);
    }
    Change(db, "DELETE FROM IDLink " + filter, values);
  });
  return entryIDs;
}

std::optional<std::string> ForgottenEditSequence(sqlite::Database& db, const std::string& ListID,
                                                 const std::string& FolderID) {
  if (!HasTable(db, "ForgottenLinks")) return std::nullopt;
  try {
    sqlite::CachedStatement query =
        db.Cached("SELECT EditSequence FROM ForgottenLinks WHERE ListID = ? AND FolderLocationID = ?");
    BindAll(*query, {ListID, FolderID});
    // No row means no such link was remembered; a row with empty text would still come back as a
    // value.
    if (!query->Step()) return std::nullopt;
    return query->Text(0);
  } catch (const sqlite::DatabaseError& failure) {
    RaiseFailure(failure);
  }
}

void ForgetCarriedOfUnlinked(sqlite::Database& db, const std::vector<std::string>& entryIDs) {
  for (const char* table : kCarriedTables) {
    if (!HasTable(db, table)) continue;
    // The NOT EXISTS test makes it harmless to pass the ID of a contact that is linked again: its
    // carried state stays. The ID is bound twice, once for each question mark.
    const std::string forget = std::string("DELETE FROM ") + table +
                               " WHERE EntryID = ? AND NOT EXISTS (SELECT 1 FROM IDLink WHERE EntryID = ?)";
    for (const std::string& entryID : entryIDs) Change(db, forget, {entryID, entryID});
  }
}

bool HasNoTables(sqlite::Database& db) {
  try {
    sqlite::CachedStatement query = db.Cached("SELECT count(*) FROM sqlite_master");
    query->Step();
    // Counts indexes and views as well as tables, so one object of any kind makes the file count
    // as not empty.
    return query->Integer(0) == 0;
  } catch (const sqlite::DatabaseError& failure) {
    RaiseFailure(failure);
  }
}

std::optional<std::string> DamageFound(sqlite::Database& db) {
  try {
    // The argument 1 ends the check at its first finding. A sound file answers with the single row
    // "ok", which becomes nullopt below, so a returned text means damage.
    sqlite::CachedStatement check = db.Cached("PRAGMA quick_check(1)");
    if (!check->Step()) return "the integrity check gave no answer";
    std::string verdict = check->Text(0);
    if (verdict == "ok") return std::nullopt;
    return verdict;
  } catch (const sqlite::DatabaseError& failure) {
    RaiseFailure(failure);
  }
}

// The SQL must select kLinkColumns in that order, as ReadLink goes by position.
std::vector<LinkRow> Links(sqlite::Database& db, const std::string& sql, const std::vector<Bound>& values) {
  try {
    sqlite::CachedStatement query = db.Cached(sql);
    BindAll(*query, values);
    std::vector<LinkRow> rows;
    while (query->Step()) rows.push_back(ReadLink(*query));
    return rows;
  } catch (const sqlite::DatabaseError& failure) {
    RaiseFailure(failure);
  }
}

std::optional<LinkRow> FirstLink(sqlite::Database& db, std::string_view filter, const std::vector<Bound>& values) {
  // The ordering and limit are appended here, so the filter must bring neither.
  std::vector<LinkRow> rows =
      Links(db, "SELECT " + std::string(kLinkColumns) + " FROM IDLink " + std::string(filter) + " ORDER BY rowid LIMIT 1",
            values);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

int64_t Change(sqlite::Database& db, const std::string& sql, const std::vector<Bound>& values) {
  try {
    sqlite::CachedStatement statement = db.Cached(sql);
    BindAll(*statement, values);
    statement->Run();
    // Read straight after Run, before another statement on this connection replaces the count. A
    // filter that matches no row gives 0.
    return db.Changes();
  } catch (const sqlite::DatabaseError& failure) {
    RaiseFailure(failure);
  }
}

void KeepingWhatWasDone(sqlite::Database& db, const std::function<void()>& body) {
  // Inside a caller's transaction, what body did is the caller's to keep.
  if (db.InTransaction()) return body();
  // If body changes two rows and fails on the third, the first two are committed and the failure
  // still reaches the caller.
  sqlite::Transaction transaction(db);
  try {
    body();
  } catch (...) {
    try {
      transaction.Commit();
    } catch (const sqlite::DatabaseError&) {
      // SQLite ended the transaction itself; the failure that matters is body's
    }
    // Rethrows body's exception, as the inner handler has ended by now and no longer holds the
    // current one.
    throw;
  }
  transaction.Commit();
}

}  // namespace pellamor::veltrane::link_table
