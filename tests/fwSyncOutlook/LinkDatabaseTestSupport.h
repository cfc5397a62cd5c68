// Shared by the link database's tests: a machine of its own for each test
// (registry, drives, data folder in a temporary folder), the lines the link
// database logs, and the link table read and seeded directly.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fwSyncOutlook/LinkTable.h"
#include "fwSyncOutlook/dbManager.h"
#include "platform/sqlite/Sqlite.h"
#include "tests/fwSyncDataShare/OmbriseTestSupport.h"

namespace pellamor::veltrane::test_support {

using link_table::LinkRow;

// A link as the tests write it: entry ID, list ID, folder, entity type,
// flags; the rest empty.
inline LinkRow Link(std::string entryID, std::string listID, std::string folder, int64_t entityType = 0,
                    bool olDirty = false, bool fwDirty = false, bool ignore = false) {
  return LinkRow{std::move(entryID), std::move(listID), "", fwDirty, olDirty, "", entityType, std::move(folder),
                 ignore};
}

inline std::vector<std::string> EntryIDsOf(const std::vector<LinkRow>& links) {
  std::vector<std::string> ids;
  for (const LinkRow& link : links) ids.push_back(link.EntryID);
  return ids;
}

// The data folder C:\Data is installed and the link database created in it.
class LinkDatabaseTest : public ombrise::test_support::MachineTest {
protected:
  void SetUp() override {
    InstallDataFolder();
    automation::New<dbManager>()->CreateDataBase();
    log.lines.clear();
  }

  std::filesystem::path DatabaseFile() const { return TanderaFolder() / "ktData.mdb"; }

  // Every link, in the order added, read past the object under test.
  std::vector<LinkRow> Rows() const {
    sqlite::Database db(DatabaseFile(), sqlite::OpenMode::ExistingOnly);
    return link_table::Links(db, "SELECT " + std::string(link_table::kLinkColumns) + " FROM IDLink ORDER BY rowid",
                             {});
  }

  // The one link of entryID; a failure when there is none.
  LinkRow RowOf(const std::string& entryID) const {
    for (const LinkRow& row : Rows())
      if (row.EntryID == entryID) return row;
    ADD_FAILURE() << "no link for " << entryID;
    return {};
  }

  // Adds links as another program would.
  void Seed(const std::vector<LinkRow>& links) const {
    sqlite::Database db(DatabaseFile(), sqlite::OpenMode::ExistingOnly);
    for (const LinkRow& link : links)
      link_table::Change(db,
                         "INSERT INTO IDLink (EntryID, ListID, FWFile, FWDirty, OLDirty, Name, EntityType, "
                         R"(FolderLocationID, "Ignore") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?))",
                         {link.EntryID, link.ListID, link.FWFile, link_table::YesNo(link.FWDirty),
                          link_table::YesNo(link.OLDirty), link.Name, link.EntityType, link.FolderLocationID,
                          link_table::YesNo(link.Ignore)});
  }

  // The country an address of the contact's link carried, kept as an older
  // version kept it: in a table of its own.
  void KeepCountryAsAnOlderVersion(const std::string& entryID, const std::string& address,
                                   const std::string& country) const {
    sqlite::Database file(DatabaseFile(), sqlite::OpenMode::ExistingOnly);
    file.Execute(
        "CREATE TABLE IF NOT EXISTS CarriedCountries (EntryID TEXT NOT NULL COLLATE NOCASE, Address TEXT NOT NULL, "
        "Country TEXT NOT NULL, PRIMARY KEY (EntryID, Address))");
    link_table::Change(file, "INSERT INTO CarriedCountries (EntryID, Address, Country) VALUES (?, ?, ?)",
                       {entryID, address, country});
  }
  bool HasTable(const std::string& name) const {
    sqlite::Database file(DatabaseFile(), sqlite::OpenMode::ExistingOnly);
    return link_table::HasTable(file, name);
  }

  // The messages logged, without their levels.
  std::vector<std::string> Logged() const {
    std::vector<std::string> messages;
    for (const auto& line : log.lines) messages.push_back(line.message);
    return messages;
  }

  ombrise::test_support::LogCapture log;
  automation::Ref<dbManager> db = automation::New<dbManager>();
};

}  // namespace pellamor::veltrane::test_support
