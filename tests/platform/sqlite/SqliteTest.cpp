// The SQLite layer's open modes, the permissions of the files it creates and
// its count of changed rows.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sqlite/Sqlite.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace pellamor::sqlite {
namespace {

using winsys::test_support::TemporaryFolder;

TEST(SqliteDatabase, OpeningAnExistingOnlyFileThatIsMissingFailsAndCreatesNothing) {
  const TemporaryFolder folder;
  const std::filesystem::path file = folder.Path() / "missing.db";
  EXPECT_THROW(Database(file, OpenMode::ExistingOnly), DatabaseError);
  EXPECT_FALSE(std::filesystem::exists(file));
  { Database created(file); }
  EXPECT_NO_THROW(Database(file, OpenMode::ExistingOnly));
}

// The files hold what their owner keeps there; SQLite gives the journal and
// the write-ahead log the database file's permissions.
TEST(SqliteDatabase, ACreatedFileAndTheFilesBesideItAreForTheirOwnerAlone) {
  const TemporaryFolder folder;
  const std::filesystem::path file = folder.Path() / "private.db";
  Database db(file);
  db.Execute("PRAGMA journal_mode = WAL");
  db.Execute("CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (1)");
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::filesystem::path written = file;
    written += suffix;
    ASSERT_TRUE(std::filesystem::exists(written)) << written;
    EXPECT_EQ(std::filesystem::status(written).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << written;
  }
}

TEST(SqliteDatabase, ChangesCountsTheRowsOfTheLastStatement) {
  const TemporaryFolder folder;
  Database db(folder.Path() / "changes.db");
  db.Execute("CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (1), (2), (3)");
  EXPECT_EQ(db.Changes(), 3);
  db.Prepare("UPDATE t SET v = 0 WHERE v > ?")->Bind(1, int64_t{1}).Run();
  EXPECT_EQ(db.Changes(), 2);
  db.Execute("DELETE FROM t WHERE v = 7");
  EXPECT_EQ(db.Changes(), 0);
}

}  // namespace
}  // namespace pellamor::sqlite
