// The SQLite layer's open modes, the permissions of the files it creates,
// its count of changed rows, a lock that another connection holds, and a
// reader's openings while writers come and go.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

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

// A write or a read that another connection's lock keeps waiting past its
// while fails as the file in use, naming the file; once the lock is let go
// the same connection works on.
TEST(SqliteDatabase, ALockHeldPastTheWaitIsTheFileInUseNamed) {
  const TemporaryFolder folder;
  const std::filesystem::path file = folder.Path() / "held.db";
  Database holder(file);
  holder.Execute("CREATE TABLE t (v INTEGER)");
  Database waiting(file, OpenMode::ExistingOnly, std::chrono::milliseconds(0));
  const std::string held = "another program holds " + file.string() + " and did not let go of it (database is locked)";
  holder.Execute("BEGIN EXCLUSIVE");
  for (const char* sql : {"INSERT INTO t VALUES (1)", "SELECT count(*) FROM t"}) {
    try {
      waiting.Execute(sql);
      ADD_FAILURE() << sql << " ran";
    } catch (const FileInUse& failure) {
      EXPECT_EQ(failure.what(), "cannot run a statement: " + held) << sql;
    }
  }
  holder.Execute("ROLLBACK");
  EXPECT_NO_THROW(waiting.Execute("INSERT INTO t VALUES (1)"));
}

std::filesystem::path Beside(const std::filesystem::path& file, const char* suffix) {
  std::filesystem::path beside = file;
  beside += suffix;
  return beside;
}

int64_t RowsIn(Database& db) {
  Transaction reading(db, Access::Read);
  auto count = db.Cached("SELECT count(*) FROM t");
  count->Step();
  return count->Integer(0);
}

// What stands in for the company file while a reader opens it anew.
std::filesystem::path replacedAsTheReaderOpens;
std::filesystem::path noDatabase;

// A reader whose opening failed (the file was no database for a moment, as
// a writer opened it) is not left without a connection: its next read opens
// the file again.
TEST(SqliteReader, AReaderWhoseOpeningFailedOpensAgainAtItsNextRead) {
  const TemporaryFolder folder;
  const std::filesystem::path file = folder.Path() / "company.db";
  {
    Database first(file);
    first.Execute("PRAGMA journal_mode = WAL; CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (1)");
  }
  Database reader(file, OpenMode::ReadOnly);
  ASSERT_EQ(RowsIn(reader), 1);
  Database writer(file, OpenMode::ExistingOnly);
  writer.Execute("INSERT INTO t VALUES (2)");
  const std::filesystem::path kept = folder.Path() / "kept.db";
  std::filesystem::create_hard_link(file, kept);
  replacedAsTheReaderOpens = file;
  noDatabase = folder.Path() / "other";
  std::ofstream(noDatabase) << std::string(8192, 'x');
  const OpeningHook before = SetOpeningHook([](const std::filesystem::path&) {
    std::error_code ignored;
    std::filesystem::rename(noDatabase, replacedAsTheReaderOpens, ignored);
  });
  EXPECT_THROW(RowsIn(reader), DatabaseError);
  SetOpeningHook(before);
  std::filesystem::rename(kept, file);
  EXPECT_EQ(RowsIn(reader), 2);
}

// The writer that a test closes as a reader opens the file.
std::unique_ptr<Database> closedAsTheReaderOpens;

// A writer that closes the file between a reader's look at the files beside
// it and its opening takes its log and its index with it: the reader makes
// neither anew (it would own them, and a writer of another user could no
// longer write), and reads the file as it now stands.
TEST(SqliteReader, AReaderWhoseWriterClosesAsItOpensMakesNoLogAndReadsTheFile) {
  const TemporaryFolder folder;
  const std::filesystem::path file = folder.Path() / "company.db";
  closedAsTheReaderOpens = std::make_unique<Database>(file);
  closedAsTheReaderOpens->Execute("PRAGMA journal_mode = WAL; CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (1)");
  ASSERT_TRUE(std::filesystem::exists(Beside(file, "-wal")));
  const OpeningHook before = SetOpeningHook([](const std::filesystem::path&) { closedAsTheReaderOpens.reset(); });
  std::optional<Database> reader;
  EXPECT_NO_THROW(reader.emplace(file, OpenMode::ReadOnly));
  SetOpeningHook(before);
  EXPECT_FALSE(std::filesystem::exists(Beside(file, "-wal")));
  EXPECT_FALSE(std::filesystem::exists(Beside(file, "-shm")));
  if (reader) {
    EXPECT_EQ(RowsIn(*reader), 1);
    EXPECT_FALSE(std::filesystem::exists(Beside(file, "-wal")));
  }
}

}  // namespace
}  // namespace pellamor::sqlite
