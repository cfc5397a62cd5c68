// The link database on what reaches it from outside: its file, which any
// program (or a damaged disk) may have written, and the keys and staged links
// that its callers pass on from the mail client and the company file. The
// input is lines of text:
//
//   ours | loose | file      the file: as the link database makes it, an
//                            IDLink table of untyped columns without checks
//                            as another program may make it, or (file) the
//                            rest of the input is the file's bytes
//   <row>...                 links in the file: nine fields split by tabs in
//                            the table's column order; \N is NULL, a whole
//                            number is an integer, anything else text, a
//                            field left out NULL
//   --
//   <key>...                 entry ID, list ID, folder ID and name, split by
//                            tabs: every operation runs with each, each key's
//                            link is staged and the staged links are saved;
//                            keys past the first kMostKeys are left out, as
//                            every key costs some thirty operations, most of
//                            them a connection of their own
//
// An operation either does its work, or logs its failure and gives its empty
// result, or raises that the database cannot be used; only those whose
// callers handle any raised error (the look-up by list ID, the bag, the
// staging of a key twice) may raise another.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fwSyncOutlook/dbManager.h"
#include "platform/automation/ComError.h"
#include "platform/sqlite/Sqlite.h"

using namespace pellamor;

namespace {

namespace fs = std::filesystem;
using veltrane::dbManager;

constexpr std::string_view kColumns =
    R"(EntryID, ListID, FWFile, FWDirty, OLDirty, Name, EntityType, FolderLocationID, "Ignore")";
constexpr size_t kColumnCount = 9;
constexpr size_t kMostKeys = 3;
// The key that a file given as bytes is worked with.
constexpr std::string_view kFileKey = "E1\tL1\tF1\tBaker";

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// A machine of its own: the registry names C:\Data as the data folder, whose
// link database the inputs write.
fs::path DatabaseFile() {
  static const fuzz_support::ScratchFolder root("links");
  static const fs::path file = [] {
    const fs::path& machine = root.Path();
    fs::create_directories(machine / "drives" / "c" / "Data" / "Brennick" / "Tandera");
    std::ofstream(machine / "registry.txt")
        << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders]\n"
           "\"Common AppData\"=\"C:\\\\Data\"\n";
    setenv("PELLAMOR_REGISTRY_FILE", (machine / "registry.txt").c_str(), 1);
    setenv("PELLAMOR_DRIVE_ROOT", (machine / "drives").c_str(), 1);
    setenv("PELLAMOR_COMMON_APPDATA", (machine / "common-appdata").c_str(), 1);
    return machine / "drives" / "c" / "Data" / "Brennick" / "Tandera" / "ktData.mdb";
  }();
  return file;
}

// An optional minus sign and at most mostDigits digits.
bool IsWholeNumber(std::string_view text, size_t mostDigits) {
  if (text.starts_with('-')) text.remove_prefix(1);
  return !text.empty() && text.size() <= mostDigits && std::all_of(text.begin(), text.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
}

void BindField(sqlite::Statement& insert, int index, std::string_view field) {
  if (field == "\\N")
    insert.BindNull(index);
  else if (IsWholeNumber(field, 18))  // within 64 bits whatever the digits
    insert.Bind(index, std::stoll(std::string(field)));
  else
    insert.Bind(index, field);
}

// Writes the rows into the file's IDLink; a row that the table's checks
// refuse is not in the file.
void WriteRows(const std::vector<std::string_view>& rows) {
  sqlite::Database db(DatabaseFile(), sqlite::OpenMode::ExistingOnly);
  const auto insert = db.Prepare("INSERT INTO IDLink (" + std::string(kColumns) + ") VALUES (" +
                                 sqlite::SqlPlaceholders(kColumnCount) + ")");
  for (std::string_view row : rows) {
    const std::vector<std::string_view> fields = Split(row, '\t');
    for (size_t column = 0; column < kColumnCount; ++column) {
      if (column < fields.size())
        BindField(*insert, static_cast<int>(column + 1), fields[column]);
      else
        insert->BindNull(static_cast<int>(column + 1));
    }
    try {
      insert->Run();
    } catch (const sqlite::ConstraintViolation&) {
    }
    insert->Reset();
  }
}

// Removes the file and what SQLite may have left beside it: a journal left
// by one input would be rolled back into the next one's file.
void RemoveFile() {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    fs::path file = DatabaseFile();
    file += suffix;
    fs::remove(file);
  }
}

// Makes the file that the input describes; returns the key lines.
std::vector<std::string_view> WriteFile(std::string_view input) {
  RemoveFile();
  const size_t firstLineEnd = input.find('\n');
  const std::string_view shape = input.substr(0, firstLineEnd);
  const std::string_view rest = firstLineEnd == std::string_view::npos ? "" : input.substr(firstLineEnd + 1);
  if (shape == "file") {
    std::ofstream(DatabaseFile(), std::ios::binary).write(rest.data(), static_cast<std::streamsize>(rest.size()));
    return {kFileKey};
  }
  if (shape == "ours")
    automation::New<dbManager>()->CreateDataBase();
  else if (shape == "loose")
    sqlite::Database(DatabaseFile()).Execute("CREATE TABLE IDLink (" + std::string(kColumns) + ")");
  else
    return {};
  std::vector<std::string_view> rows, keys;
  std::vector<std::string_view>* into = &rows;
  for (std::string_view line : Split(rest, '\n')) {
    if (line == "--")
      into = &keys;
    else if (!line.empty())
      into->push_back(line);
  }
  WriteRows(rows);
  return keys;
}

struct Key {
  std::string entryID, listID, folderID, name;
};

Key KeyOf(std::string_view line) {
  std::vector<std::string_view> fields = Split(line, '\t');
  fields.resize(4);
  return {std::string(fields[0]), std::string(fields[1]), std::string(fields[2]), std::string(fields[3])};
}

// Runs an operation; that the database cannot be used is the one error it
// may raise, and any other is a find.
template <class Operation> void WorksOrIsUnavailable(Operation&& operation) {
  try {
    operation();
  } catch (const automation::ComError& failure) {
    if (failure.Number() != veltrane::kLinkDatabaseUnavailable) std::abort();
  }
}

// Every operation on one key's link, the deletes last.
void WorkWith(dbManager& links, const Key& key) {
  WorksOrIsUnavailable([&] { links.ContactExists(key.entryID, automation::Variant(key.folderID)); });
  WorksOrIsUnavailable([&] { links.GetListID(key.entryID); });
  WorksOrIsUnavailable([&] { links.GetListID2(key.entryID, key.folderID); });
  WorksOrIsUnavailable([&] {
    const std::string type = links.GetType(key.entryID);
    if (!type.empty() && !IsWholeNumber(type, 19)) std::abort();  // a 64-bit integer as text
  });
  WorksOrIsUnavailable([&] {
    if (links.GetItemCount(key.folderID) < 0) std::abort();
  });
  WorksOrIsUnavailable([&] { links.GetByListID(key.listID); });
  WorksOrIsUnavailable([&] { links.IsDirty(key.entryID); });
  WorksOrIsUnavailable([&] { links.IsConflictInDB(key.entryID); });
  for (const veltrane::ktDirtyPlace place : {veltrane::DirtyInOutlook, veltrane::DirtyInFenwold, veltrane::DirtyBoth})
    WorksOrIsUnavailable([&] { links.ToggleDirty(key.entryID, place, true); });
  WorksOrIsUnavailable([&] { links.ToggleIgnore(key.entryID, false); });
  WorksOrIsUnavailable([&] { links.CleanRecord(key.entryID); });
  WorksOrIsUnavailable([&] { links.UpdateContactInfo(key.entryID, key.listID, key.name, veltrane::fwCust); });
  fuzz_support::EndsCleanly([&] { links.GetEntryID(key.listID); });
}

void Stage(dbManager& links, const Key& key) {
  fuzz_support::EndsCleanly([&] {
    const automation::Ref<veltrane::dbManagerItem> item = links.Add(key.entryID, key.listID);
    item->SetFullName(key.name);
    item->SetFolderID(key.folderID);
    item->SetEntType(veltrane::fwVend);
    item->SetIsOLDirty(true);
  });
}

void Delete(dbManager& links, const Key& key) {
  // The bag raises its failures: two links of one entry ID, which a file
  // of another program's making may hold, among them.
  fuzz_support::EndsCleanly([&] { links.ProcessEntryIDBag(links.LoadEntryIDBag(key.folderID)); });
  WorksOrIsUnavailable([&] { links.DeleteEntries(veltrane::ByCompany, key.name); });
  WorksOrIsUnavailable([&] { links.DeleteEntries(veltrane::ByListID, key.listID); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = fuzz_support::TextOf(data, size);
  std::vector<Key> keys;
  for (std::string_view line : WriteFile(input))
    if (keys.size() < kMostKeys) keys.push_back(KeyOf(line));
  {
    const automation::Ref<dbManager> links = automation::New<dbManager>();
    for (const Key& key : keys) WorkWith(*links, key);
    for (const Key& key : keys) Stage(*links, key);
    WorksOrIsUnavailable([&] { links->SaveToDatabase(); });
    if (!keys.empty()) WorksOrIsUnavailable([&] { links->SaveToDatabase2(keys.front().listID); });
    for (const Key& key : keys) Delete(*links, key);
    WorksOrIsUnavailable([&] { links->ScrubDatabase(); });
  }
  return 0;
}
