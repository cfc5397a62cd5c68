// The SQLite layer's open modes and its count of changed rows.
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
