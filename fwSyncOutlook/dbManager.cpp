// The link database file and connection, the staged links and the
// deleted-contact bag. The row operations are in dbManagerRows.cpp, the
// dirty-link queries in dbManagerDirty.cpp.
#include "fwSyncOutlook/dbManager.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "fwSyncDataShare/LocalFile.h"
#include "fwSyncDataShare/SpitLog.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/LinkTable.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/mail/ContactItem.h"
#include "platform/sqlite/Sqlite.h"

namespace pellamor::veltrane {
namespace {

namespace fs = std::filesystem;
using automation::Ref;
using link_table::YesNo;
using ombrise::HighLevel;
using ombrise::LowLevel;
using ombrise::MediumLevel;

// How long an operation waits for another program that holds the file (a
// backup, a database shell) before the run fails.
constexpr std::chrono::milliseconds kBusyTimeout{3'000};

// The description of the failure being handled.
std::string CurrentFailure() {
  try {
    throw;
  } catch (const automation::ComError& failure) {
    return failure.Description();
  } catch (const std::exception& failure) {
    return failure.what();
  } catch (...) {
    return "an unknown failure";
  }
}

// The link database file that the settings name, worked out afresh on every
// use; nothing when it cannot be.
std::optional<fs::path> GetDatabaseDir() {
  try {
    const auto settings = automation::New<ombrise::fwSyncDataShare>();
    return ombrise::LocalFile(settings->DatabasePath(), settings->DataDir());
  } catch (const automation::ComError& failure) {
    ombrise::SpitLog("GetDatabaseDir - ERROR: " + failure.Description(), LowLevel);
    return std::nullopt;
  }
}

// Writes an empty link database at file: built beside it, under a name of
// this process's own, and put in place only when whole and only while there
// is still no file, so that a failed write leaves no half-made database that
// the next start would take for a good one, and two programs starting at
// once neither build in each other's file nor replace the database that
// one of them put in place (and may be writing links into) already.
void WriteEmptyDatabase(const fs::path& file) {
  fs::path building = file;
  building += "." + std::to_string(::getpid()) + ".new";
  fs::remove(building);
  try {
    {
      sqlite::Database db(building);
      db.Execute(link_table::kSchema);
    }
    if (::link(building.c_str(), file.c_str()) != 0 && errno != EEXIST)
      throw std::system_error(errno, std::generic_category(), "cannot create " + file.string());
  } catch (...) {
    std::error_code ignored;
    fs::remove(building, ignored);
    throw;
  }
  fs::remove(building);
}

// The columns that SaveToDatabase and SaveToDatabase2 write from an item,
// after its entry ID.
constexpr const char* kItemColumns = "ListID, FWFile, Name, FolderLocationID, EntityType, OLDirty, FWDirty";

// The values of kItemColumns, after the item's entry ID; the flags as they
// are staged, or clean.
std::vector<link_table::Bound> ItemValues(const dbManagerItem& item, bool keepFlags) {
  return {item.EntryID(),   item.ListID(),
          item.FWFile(),    item.FullName(),
          item.FolderID(),  int64_t{item.EntType()},
          YesNo(keepFlags && item.IsOLDirty()), YesNo(keepFlags && item.IsFWDirty())};
}

}  // namespace

dbManager::dbManager() = default;

dbManager::~dbManager() {
  try {
    DisconnectFromDatabase();
  } catch (...) {
    // the end of an object raises nothing; the connection is gone either way
  }
}

// ---- Connection and file

void dbManager::ConnectToDatabase() {
  if (connection_ && !connection_->FileMoved()) {
    ombrise::SpitLog("ConnectToDatabase - Connection already established", HighLevel);
    return;
  }
  try {
    LeaveMovedFile();
    const std::optional<fs::path> file = GetDatabaseDir();
    file_ = file ? file->string() : std::string();
    if (!file) throw automation::ComError(kLinkDatabaseUnavailable, "veltrane", "the settings name no file");
    // The engine calls once per contact on the caller's thread: a lock that
    // another program holds longer than kBusyTimeout is a failure to report,
    // not a wait.
    // The settings' folder may be one others write: a link in the database's
    // place is refused.
    auto connection =
        std::make_unique<sqlite::Database>(*file, sqlite::OpenMode::ExistingOnly, kBusyTimeout, sqlite::Links::Refused);
    if (link_table::HasNoTables(*connection)) {
      connection->Execute(link_table::kSchema);
      ombrise::SpitLog("ConnectToDatabase - Rebuilt the link table of an empty link database", LowLevel);
    }
    CheckIntegrityOnce(*connection);
    connection_ = std::move(connection);
    ombrise::SpitLog("ConnectToDatabase - Created connection to ktData", LowLevel);
  } catch (...) {
    ombrise::SpitLog("ERROR - ConnectToDatabase: " + CurrentFailure(), LowLevel);
    RaiseIfUnavailable();
    throw;
  }
}

// Once for each object, on its first connection: a run's, or a routine's.
void dbManager::CheckIntegrityOnce(sqlite::Database& connection) {
  if (std::exchange(integrityChecked_, true)) return;
  if (const std::optional<std::string> damage = link_table::DamageFound(connection)) {
    integrityChecked_ = false;
    throw automation::ComError(kLinkDatabaseUnavailable, "veltrane", "the file is damaged (" + *damage + ")");
  }
}

void dbManager::LeaveMovedFile() {
  if (!connection_) return;
  // The open transaction's changes went to the file that is gone: they can
  // reach the link database no more, and its commit must not say they did.
  if (batch_)
    throw automation::ComError(kLinkDatabaseUnavailable, "veltrane", "the file was replaced or removed while in use");
  connection_.reset();
  ombrise::SpitLog("ConnectToDatabase - The file was replaced or removed since it was opened: opening it again",
                   LowLevel);
}

void dbManager::RaiseIfUnavailable() const {
  const auto unavailable = [&](const std::string& reason) {
    const std::string file = file_.empty() ? std::string() : " " + file_;
    return automation::ComError(kLinkDatabaseUnavailable, "veltrane",
                                "The link database" + file + " cannot be used: " + reason);
  };
  try {
    throw;
  } catch (const sqlite::ConstraintViolation&) {
    // a write the table refuses: the file was reached
  } catch (const sqlite::DatabaseError& failure) {
    throw unavailable(failure.what());
  } catch (const automation::ComError& failure) {
    if (failure.Number() == kLinkDatabaseUnavailable) throw unavailable(failure.Description());
  } catch (...) {
    // not the database's: the caller handles it as it is
  }
}

void dbManager::DisconnectFromDatabase() {
  batch_.reset();
  unlinkedInBatch_.clear();
  connection_.reset();
  ombrise::SpitLog("DisconnectFromDatabase - DB Connection Terminated", HighLevel);
}

void dbManager::Reach(const Work& work) {
  ConnectToDatabase();
  try {
    work(*connection_);
  } catch (...) {
    RaiseIfUnavailable();
    throw;
  }
}

void dbManager::Operate(std::string_view errorPrefix, const Work& work) {
  try {
    Reach(work);
  } catch (const automation::ComError& failure) {
    ombrise::SpitLog(std::string(errorPrefix) + failure.Description(), LowLevel);
    if (failure.Number() == kLinkDatabaseUnavailable) throw;
  } catch (...) {
    ombrise::SpitLog(std::string(errorPrefix) + CurrentFailure(), LowLevel);
  }
}

void dbManager::OperateAndDisconnect(std::string_view errorPrefix, const Work& work) {
  // Closing would undo the caller's open transaction.
  const auto disconnect = [&] {
    if (!batch_) DisconnectFromDatabase();
  };
  try {
    Operate(errorPrefix, work);
  } catch (...) {
    disconnect();
    throw;
  }
  disconnect();
}

// ---- The caller's transaction

void dbManager::BeginTrans() {
  Operate("BeginTrans - ERROR: ", [&](sqlite::Database& db) {
    if (!batch_) batch_ = std::make_unique<sqlite::Transaction>(db);
  });
}

void dbManager::CommitTrans() {
  Operate("CommitTrans - ERROR: ", [&](sqlite::Database& db) {
    if (!batch_) return;
    const std::vector<std::string> unlinked = std::exchange(unlinkedInBatch_, {});
    const std::unique_ptr<sqlite::Transaction> batch = std::move(batch_);
    link_table::ForgetCarriedOfUnlinked(db, unlinked);
    batch->Commit();
  });
}

void dbManager::RollbackTrans() {
  batch_.reset();
  unlinkedInBatch_.clear();
}

int64_t dbManager::DeleteLinks(sqlite::Database& db, const std::string& filter,
                               const std::vector<std::string>& values) {
  const std::vector<link_table::Bound> bound(values.begin(), values.end());
  std::vector<std::string> entryIDs;
  link_table::KeepingWhatWasDone(db, [&] {
    entryIDs = link_table::DeleteLinks(db, filter, bound);
    ForgetCarriedOfUnlinked(db, entryIDs);
  });
  return static_cast<int64_t>(entryIDs.size());
}

void dbManager::ForgetCarriedOfUnlinked(sqlite::Database& db, const std::vector<std::string>& entryIDs) {
  if (batch_)
    unlinkedInBatch_.insert(unlinkedInBatch_.end(), entryIDs.begin(), entryIDs.end());
  else
    link_table::ForgetCarriedOfUnlinked(db, entryIDs);
}

int32_t dbManager::CreateDataBase() {
  try {
    const std::optional<fs::path> file = GetDatabaseDir();
    if (!file) return 0;
    if (fs::exists(*file)) {
      ombrise::SpitLog("CreateDatabase - Database located.", MediumLevel);
      return 0;
    }
    try {
      WriteEmptyDatabase(*file);
      ombrise::SpitLog("CreateDatabase - Database sucessfully created.", MediumLevel);
    } catch (...) {
      ombrise::SpitLog("CreateDatabase - ERROR: File Read Error", LowLevel);
    }
  } catch (...) {
    ombrise::SpitLog("CreateDatabase - ERROR: " + CurrentFailure(), MediumLevel);
  }
  return 0;
}

// ---- Staged links

Ref<dbManagerItem> dbManager::Add(const std::string& EntryID, const std::string& ListID) {
  auto item = automation::New<dbManagerItem>();
  item->SetEntryID(EntryID);
  item->SetListID(ListID);
  staged_.Add(item, EntryID);
  return item;
}

void dbManager::SaveToDatabase() {
  Operate("SaveToDatabase - ERROR: ", [&](sqlite::Database& db) {
    const std::string insert =
        std::string("INSERT INTO IDLink (EntryID, ") + kItemColumns + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    link_table::KeepingWhatWasDone(db, [&] {
      for (const Ref<dbManagerItem>& item : staged_)
        if (!item->EntryID().empty()) link_table::Change(db, insert, ItemValues(*item, true));
    });
  });
}

void dbManager::SaveToDatabase2(const std::string& ListID) {
  Operate("SaveToDatabase - ERROR: ", [&](sqlite::Database& db) {
    // Every item is written onto the same link, so the last one is what stays.
    const dbManagerItem* last = nullptr;
    for (const Ref<dbManagerItem>& item : staged_)
      if (!item->EntryID().empty()) last = item.get();
    if (last == nullptr) return;
    const std::string update = std::string("UPDATE IDLink SET (EntryID, ") + kItemColumns +
                               ") = (?, ?, ?, ?, ?, ?, ?, ?) WHERE rowid = "
                               "(SELECT rowid FROM IDLink WHERE ListID = ? AND FolderLocationID = ? ORDER BY rowid LIMIT 1)";
    std::vector<link_table::Bound> values = ItemValues(*last, false);
    values.emplace_back(ListID);
    values.emplace_back(last->FolderID());
    // The contact the link held before no longer carries anything by it.
    const std::optional<link_table::LinkRow> before =
        link_table::FirstLink(db, "WHERE ListID = ? AND FolderLocationID = ?", {ListID, last->FolderID()});
    link_table::KeepingWhatWasDone(db, [&] {
      if (link_table::Change(db, update, values) == 0)
        throw automation::ComError(3021, "veltrane", "No link of the folder holds the list ID " + ListID);
      if (before) ForgetCarriedOfUnlinked(db, {before->EntryID});
    });
  });
}

// ---- The deleted-contact bag

Ref<clsDelItems> dbManager::LoadEntryIDBag(const std::string& FolderID) {
  auto bag = automation::New<clsDelItems>();
  Reach([&](sqlite::Database& db) {
    const std::string select = "SELECT " + std::string(link_table::kLinkColumns) +
                               " FROM IDLink WHERE FolderLocationID = ? ORDER BY rowid";
    for (const link_table::LinkRow& link : link_table::Links(db, select, {FolderID})) bag->Add(link.EntryID);
  });
  return bag;
}

void dbManager::ProcessEntryIDBag(const Ref<clsDelItems>& DeletedBag) {
  if (!DeletedBag) {
    ombrise::SpitLog("ProcessEntryIDBag - ERROR: no bag to process", LowLevel);
    return;
  }
  Operate("ProcessEntryIDBag - ERROR: ", [&](sqlite::Database& db) {
    link_table::KeepingWhatWasDone(db, [&] {
      for (const Ref<clsDelItem>& entry : *DeletedBag) {
        const bool found = DeleteLinks(db, "WHERE EntryID = ?", {entry->EntryID()}) != 0;
        ombrise::SpitLog(
            found ? "ProcessEntryIDBag: ID Found in Database" : "ProcessEntryIDBag: ID Not Found in Database",
            HighLevel);
      }
    });
  });
}

const automation::MemberTable* dbManager::Members() const noexcept {
  using namespace automation;
  using C = dbManager;
  // clang-format off
  static const MemberTable table("dbManager", {
      Method<&C::DisconnectFromDatabase>("DisconnectFromDatabase"),
      Method<&C::AllClean>("AllClean"),
      Method<&C::GetDirtyItems>("GetDirtyItems"),
      Method<&C::GetDirtyItems2>("GetDirtyItems2"),
      Method<&C::ContactExists>("ContactExists"),
      Method<&C::UpdateContactInfo>("UpdateContactInfo"),
      Method<&C::GetByListID>("GetByListID"),
      Method<&C::CleanRecord>("CleanRecord"),
      Method<&C::ToggleIgnore>("ToggleIgnore"),
      Method<&C::AddNewContact>("AddNewContact"),
      Method<&C::IsConflictInDB>("IsConflictInDB"),
      Method<&C::ToggleDirty>("ToggleDirty"),
      Method<&C::GetListID>("GetListID"),
      Method<&C::GetListID2>("GetListID2"),
      Method<&C::GetType>("GetType"),
      Method<&C::GetItemCount>("GetItemCount"),
      Method<&C::DeleteEntries>("DeleteEntries"),
      Method<&C::ScrubDatabase>("ScrubDatabase"),
      Method<&C::GetEntryID>("GetEntryID"),
      Method<&C::LoadEntryIDBag>("LoadEntryIDBag"),
      Method<&C::ProcessEntryIDBag>("ProcessEntryIDBag"),
      Method<&C::SaveToDatabase>("SaveToDatabase"),
      Method<&C::SaveToDatabase2>("SaveToDatabase2"),
      Method<&C::IsDirty>("IsDirty"),
      Method<&C::CreateDataBase>("CreateDataBase"),
      Method<&C::Clear>("Clear"),
      Method<&C::Item>("Item"),
      Get<&C::Count>("Count"),
      Get<&C::NewEnum>("NewEnum"),
      Method<&C::Remove>("Remove"),
      Method<&C::Add>("Add"),
      Method<&C::BeginTrans>("BeginTrans"),
      Method<&C::CommitTrans>("CommitTrans"),
      Method<&C::RollbackTrans>("RollbackTrans"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor::veltrane
