#include "platform/fenwold/CompanyFile.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

namespace fs = std::filesystem;

std::string BytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path Beside(const fs::path& file, std::string_view suffix) {
  fs::path beside = file;
  beside += suffix;
  return beside;
}

// A company written without waiting for the disk is moved into place once
// made durable: by then all of it must be in the file itself, not in a
// write-ahead log that does not move with it.
TEST(CompanyFileTest, MadeDurableHoldsEveryCommitInTheFileItself) {
  const TemporaryFolder folder;
  const std::filesystem::path path = folder.Path() / "Written.fww";
  const std::filesystem::path moved = folder.Path() / "Moved.fww";
  constexpr std::string_view kCompanyRet = "<CompanyRet><CompanyName>Durable Goods</CompanyName></CompanyRet>";
  CompanyFile file(path, Opening::CreateIfMissing);
  file.DeferSyncs();
  file.SetCompanyRet(kCompanyRet);
  file.MakeDurable();

  std::filesystem::copy_file(path, moved);
  EXPECT_EQ(CompanyFile(moved).CompanyRet(), kCompanyRet);
}

// Another program's database, or a company of a newer version, is refused
// as it is: not a byte of it changes, and nothing is left beside it.
TEST(CompanyFileTest, ARefusedFileIsLeftByteForByte) {
  const TemporaryFolder folder;
  const fs::path otherProgram = folder.Path() / "Notes.db";
  {
    Database db(otherProgram);
    db.Execute("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('keep me')");
  }
  const fs::path newer = folder.Path() / "Newer.fww";
  CreateCompanyFile(newer);
  {
    Database db(newer);
    db.Execute("PRAGMA journal_mode = DELETE");
    db.Execute("UPDATE meta SET value = '7' WHERE key = 'schema'");
  }
  const struct {
    fs::path file;
    std::string reason;
  } cases[] = {
      {otherProgram, "is not a company file of this product"},
      {newer, "is a company file of a newer version of this product"},
  };
  for (const auto& c : cases) {
    const std::string before = BytesOf(c.file);
    try {
      CompanyFile refused(c.file);
      ADD_FAILURE() << c.file << " was opened";
    } catch (const DatabaseError& failure) {
      EXPECT_EQ(std::string(failure.what()), c.file.string() + " " + c.reason);
    }
    EXPECT_EQ(BytesOf(c.file), before) << c.file;
    EXPECT_FALSE(fs::exists(Beside(c.file, "-wal"))) << c.file;
  }
}

// A company file holds card and social security numbers: it, and the files
// SQLite keeps beside it while it is open, are for their owner alone.
TEST(CompanyFileTest, ANewCompanyAndItsLogAreReadableByTheirOwnerAlone) {
  const TemporaryFolder folder;
  const fs::path path = folder.Path() / "Private.fww";
  CompanyFile file(path, Opening::CreateIfMissing);
  file.SetCompanyRet("<CompanyRet><CompanyName>Private</CompanyName></CompanyRet>");
  for (const fs::path& written : {path, Beside(path, "-wal"), Beside(path, "-shm")}) {
    ASSERT_TRUE(fs::exists(written)) << written;
    EXPECT_EQ(fs::status(written).permissions(), fs::perms::owner_read | fs::perms::owner_write) << written;
  }
}

// Runs body as a user who may write only what the permissions allow: in a
// process of its own as the user nobody when this process is root, who may
// write any file. True when body returns true.
bool AsOrdinaryUser(const std::function<bool()>& body) {
  if (geteuid() != 0) return body();
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) return false;
  const pid_t child = fork();
  if (child == 0) {
    const bool dropped =
        setgroups(0, nullptr) == 0 && setgid(nobody->pw_gid) == 0 && setuid(nobody->pw_uid) == 0;
    _exit(dropped && body() ? 0 : 1);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Sends messages in a session of its own and tells whether every answer succeeded.
bool SessionSucceeds(const fs::path& company, std::string_view messages) {
  try {
    auto processor = automation::New<RequestProcessor>();
    processor->OpenConnection("", "Read-only tests");
    const std::string ticket = processor->BeginSession(company.string(), 2);
    const std::string answers = Answers(processor->ProcessRequest(ticket, Request(messages)));
    processor->EndSession(ticket);
    return Count(answers, "//*[@statusCode != '0']") == 0 && Count(answers, "//*[@statusCode]") > 0;
  } catch (...) {
    return false;
  }
}

// A user who may not write the company file reads it without leaving a log
// or an index beside it that would be theirs alone, so that once the file
// may be written again, their sessions write it.
TEST(CompanyFileTest, AFileTheUserMayNotWriteIsReadWithoutLeavingAnythingBehind) {
  const TemporaryFolder folder;
  fs::permissions(folder.Path(), fs::perms::all);
  const fs::path path = folder.Path() / "Archive.fww";
  CreateCompanyFile(path);
  ASSERT_TRUE(SessionSucceeds(path, "<CustomerAddRq><CustomerAdd><Name>Kept</Name></CustomerAdd></CustomerAddRq>"));
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  EXPECT_TRUE(AsOrdinaryUser([&] { return !MayWrite(path); }));
  EXPECT_TRUE(AsOrdinaryUser([&] { return SessionSucceeds(path, "<CustomerQueryRq></CustomerQueryRq>"); }));
  EXPECT_FALSE(fs::exists(Beside(path, "-wal")));
  EXPECT_FALSE(fs::exists(Beside(path, "-shm")));

  fs::permissions(path, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
  EXPECT_TRUE(AsOrdinaryUser([&] {
    return MayWrite(path) &&
           SessionSucceeds(path, "<CustomerAddRq><CustomerAdd><Name>Later</Name></CustomerAdd></CustomerAddRq>");
  }));
}

// A company file in a folder the user may not write (a mounted backup) is
// read as one the user may not write, though the file itself may be.
TEST(CompanyFileTest, AFileInAFolderTheUserMayNotWriteIsRead) {
  const TemporaryFolder folder;
  const fs::path shelf = folder.Path() / "backup";
  fs::create_directory(shelf);
  const fs::path path = shelf / "Archive.fww";
  CreateCompanyFile(path);
  ASSERT_TRUE(SessionSucceeds(path, "<CustomerAddRq><CustomerAdd><Name>Kept</Name></CustomerAdd></CustomerAddRq>"));
  fs::permissions(folder.Path(), fs::perms::all);
  fs::permissions(path, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
  fs::permissions(shelf, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);

  EXPECT_TRUE(AsOrdinaryUser([&] { return !MayWrite(path); }));
  EXPECT_TRUE(AsOrdinaryUser([&] { return SessionSucceeds(path, "<CustomerQueryRq></CustomerQueryRq>"); }));
  EXPECT_FALSE(fs::exists(Beside(path, "-wal")));
  fs::permissions(shelf, fs::perms::owner_all);
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
