#include "platform/fenwold/CompanyFile.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/automation/ComError.h"
#include "platform/automation/Text.h"
#include "platform/fenwold/Requests.h"
#include "platform/sqlite/Sqlite.h"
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
    db.Execute("UPDATE meta SET value = '9' WHERE key = 'schema'");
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

// Runs body in a process of its own as the user named. True when body
// returns true.
bool AsUser(const char* name, const std::function<bool()>& body) {
  const passwd* user = getpwnam(name);
  if (user == nullptr) return false;
  const pid_t child = fork();
  if (child == 0) {
    const bool dropped = setgroups(0, nullptr) == 0 && setgid(user->pw_gid) == 0 && setuid(user->pw_uid) == 0;
    _exit(dropped && body() ? 0 : 1);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs body as a user who may write only what the permissions allow: as the
// user nobody when this process is root, who may write any file.
bool AsOrdinaryUser(const std::function<bool()>& body) {
  return geteuid() != 0 ? body() : AsUser("nobody", body);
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

// A session of its own, ended when it goes.
class OpenSession {
public:
  explicit OpenSession(const fs::path& company) : processor_(automation::New<RequestProcessor>()) {
    processor_->OpenConnection("", "Read-only tests");
    ticket_ = processor_->BeginSession(company.string(), 2);
  }
  OpenSession(const OpenSession&) = delete;
  OpenSession& operator=(const OpenSession&) = delete;
  ~OpenSession() { processor_->EndSession(ticket_); }

  std::string Answers(std::string_view messages) {
    return test_support::Answers(processor_->ProcessRequest(ticket_, Request(messages)));
  }
  int CustomersNamed(std::string_view name) {
    return Count(Answers("<CustomerQueryRq></CustomerQueryRq>"),
                 ("//CustomerRet[Name='" + std::string(name) + "']").c_str());
  }

private:
  automation::Ref<RequestProcessor> processor_;
  std::string ticket_;
};

// Runs reader as the user nobody in a process of its own; each time the
// reader calls the step it is given, runs writer in this process with the
// step's number (from 0) and lets the reader go on once it returns. The
// reader's process opens the file itself: no connection of this process is
// carried into it. True when the reader returns true.
bool ReadsWhileWritten(const std::function<bool(const std::function<void()>&)>& reader,
                       const std::function<void(int)>& writer) {
  int toWriter[2];
  int toReader[2];
  if (pipe(toWriter) != 0 || pipe(toReader) != 0) return false;
  const passwd* nobody = getpwnam("nobody");
  const pid_t child = nobody != nullptr ? fork() : -1;
  if (child == 0) {
    const auto step = [&] {
      char signal = 's';
      if (write(toWriter[1], &signal, 1) != 1 || read(toReader[0], &signal, 1) != 1) _exit(1);
    };
    const bool dropped =
        setgroups(0, nullptr) == 0 && setgid(nobody->pw_gid) == 0 && setuid(nobody->pw_uid) == 0;
    _exit(dropped && reader(step) ? 0 : 1);
  }
  close(toWriter[1]);
  char signal = 0;
  for (int step = 0; child > 0 && read(toWriter[0], &signal, 1) == 1; ++step) {
    writer(step);
    if (write(toReader[1], &signal, 1) != 1) break;
  }
  close(toWriter[0]);
  close(toReader[0]);
  close(toReader[1]);
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A user who may read a company but not write it reads it while its owner
// writes it: every request of a session held open sees the owner's commits
// as they are made, whether the owner opened the file before the reader or
// after, and whether the owner's session is still open.
TEST(CompanyFileTest, AReaderSeesWhatTheOwnerWritesMeanwhile) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can read as another user, who may not write the file";
  const struct {
    const char* name;
    bool ownerOpensFirst;
    bool ownerEndsSession;
  } cases[] = {
      {"the owner opens after the reader and stays", false, false},
      {"the owner opens after the reader and leaves", false, true},
      {"the owner opens before the reader", true, false},
  };
  for (const auto& c : cases) {
    const TemporaryFolder folder;
    fs::permissions(folder.Path(), fs::perms::all);
    const fs::path path = folder.Path() / "Shared.fww";
    CreateCompanyFile(path);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    std::optional<OpenSession> owner;
    const bool sawTheChange = ReadsWhileWritten(
        [&](const std::function<void()>& step) {
          if (MayWrite(path)) return false;
          if (c.ownerOpensFirst) step();
          OpenSession reader(path);
          if (reader.CustomersNamed("Later") != 0) return false;
          step();
          return reader.CustomersNamed("Later") == 1;
        },
        [&](int step) {
          if (!owner) owner.emplace(path);
          if (c.ownerOpensFirst && step == 0) return;
          owner->Answers("<CustomerAddRq><CustomerAdd><Name>Later</Name></CustomerAdd></CustomerAddRq>");
          if (c.ownerEndsSession) owner.reset();
        });
    EXPECT_TRUE(sawTheChange) << c.name;
    owner.reset();
    EXPECT_FALSE(fs::exists(Beside(path, "-wal"))) << c.name << ": the reader left the log behind";
  }
}

// A backup taken with its log, without the log's index, in a folder the user
// may not write: it opens, with the commits its log holds, and nothing is
// left beside it.
TEST(CompanyFileTest, ABackupWithALogAndNoIndexIsReadWithTheLogsCommits) {
  const TemporaryFolder folder;
  const fs::path live = folder.Path() / "Live.fww";
  CreateCompanyFile(live);
  {
    // Read by another connection meanwhile, the file is not brought up to
    // date from its log when the session closes: the added customer is in
    // the log alone.
    Database holder(live, sqlite::OpenMode::ExistingOnly);
    Transaction reading(holder, Access::Read);
    ASSERT_TRUE(holder.Cached("SELECT count(*) FROM meta")->Step());
    ASSERT_TRUE(SessionSucceeds(live, "<CustomerAddRq><CustomerAdd><Name>Logged</Name></CustomerAdd></CustomerAddRq>"));
    const fs::path shelf = folder.Path() / "backup";
    fs::create_directory(shelf);
    for (std::string_view suffix : {"", "-wal"})
      fs::copy_file(Beside(live, suffix), Beside(shelf / "Archive.fww", suffix));
  }
  const fs::path path = folder.Path() / "backup" / "Archive.fww";
  ASSERT_GT(fs::file_size(Beside(path, "-wal")), 0u);
  fs::permissions(folder.Path(), fs::perms::all);
  for (std::string_view suffix : {"", "-wal"})
    fs::permissions(Beside(path, suffix), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  EXPECT_TRUE(AsOrdinaryUser([&] { return !MayWrite(path); }));
  EXPECT_TRUE(AsOrdinaryUser([&] {
    return SessionSucceeds(path, "<CustomerQueryRq><FullName>Logged</FullName></CustomerQueryRq>");
  }));
  EXPECT_FALSE(fs::exists(Beside(path, "-shm")));
}

// What the reader's process does as it opens the company file.
std::function<void()> asTheReaderOpens;

// A new company, its owner's to write and everybody's to read, in folder,
// which everybody may write.
fs::path SharedCompanyIn(const TemporaryFolder& folder) {
  fs::permissions(folder.Path(), fs::perms::all | fs::perms::sticky_bit);
  const fs::path path = folder.Path() / "Shared.fww";
  CreateCompanyFile(path);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read);
  return path;
}

// A reader (who may only read the company) in a folder that everybody may
// write never makes the file's log or its index, which would be his and keep
// the owner from writing: not while the owner has the file open, and not when
// the owner closes it, taking them with him, just as the reader opens it.
TEST(CompanyFileTest, AReaderInAFolderEveryoneMayWriteNeverMakesTheLogOrItsIndex) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can run a reader as another user";
  for (const bool ownerLeavesAsTheReaderOpens : {false, true}) {
    SCOPED_TRACE(ownerLeavesAsTheReaderOpens ? "the owner leaves as the reader opens" : "the owner stays");
    const TemporaryFolder folder;
    const fs::path path = SharedCompanyIn(folder);
    std::optional<OpenSession> owner(std::in_place, path);
    owner->Answers("<CustomerAddRq><CustomerAdd><Name>Kept</Name></CustomerAdd></CustomerAddRq>");
    const bool read = ReadsWhileWritten(
        [&](const std::function<void()>& step) {
          asTheReaderOpens = [&] {
            asTheReaderOpens = nullptr;
            step();
          };
          sqlite::SetOpeningHook([](const fs::path&) {
            if (asTheReaderOpens) asTheReaderOpens();
          });
          if (MayWrite(path)) return false;
          OpenSession reader(path);
          return reader.CustomersNamed("Kept") == 1;
        },
        [&](int) {
          if (ownerLeavesAsTheReaderOpens) owner.reset();
        });
    EXPECT_TRUE(read);
    for (const char* suffix : {"-wal", "-shm"}) {
      struct stat status {};
      if (stat(Beside(path, suffix).c_str(), &status) == 0) {
        EXPECT_EQ(status.st_uid, 0u) << suffix << " belongs to the reader";
      }
    }
    owner.reset();
    EXPECT_TRUE(SessionSucceeds(path, "<CustomerAddRq><CustomerAdd><Name>Later</Name></CustomerAdd></CustomerAddRq>"));
  }
}

// What the reader's process does at each row its statements step to.
std::function<void()> asTheReaderSteps;

// A customer of a list as an answer holds it.
struct Listed {
  std::string listId;
  std::string editSequence;
  std::string name;
};

std::vector<Listed> ListedCustomers(std::string_view answers) {
  pugi::xml_document doc;
  doc.load_buffer(answers.data(), answers.size());
  std::vector<Listed> listed;
  for (const pugi::xpath_node& customer : doc.select_nodes("//CustomerRet"))
    listed.push_back({customer.node().child_value("ListID"), customer.node().child_value("EditSequence"),
                      customer.node().child_value("Name")});
  return listed;
}

std::vector<std::pair<std::string, std::string>> IdsAndNames(const std::vector<Listed>& listed) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const Listed& customer : listed) pairs.emplace_back(customer.listId, customer.name);
  return pairs;
}

// A reader (who may only read the company) lists the thousands of customers
// of a company nobody has open. At a chosen row of that read the owner opens
// the file, renames in one commit the first customer of the list (which the
// reader has passed) and the last (which it has yet to reach), and writes the
// log into the file. The list answered holds the customers as one commit
// left them, before the renames or after, never the first as it was and the
// last as it became; and the read fails for no page the owner rewrote under
// it. Renames in place (the same length, the same order) and longer ones.
TEST(CompanyFileTest, AReaderListsTheCustomersAsOneCommitLeftThemWhileTheOwnerWritesTheFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can read as another user, who may not write the file";
  constexpr int kCustomers = 3000;
  const struct {
    const char* label;
    std::string (*rename)(const std::string&);
  } renames[] = {
      {"in place", [](const std::string& name) { return automation::UCase(name); }},
      {"longer", [](const std::string& name) { return name + " Renamed"; }},
  };
  for (const auto& c : renames) {
    SCOPED_TRACE(c.label);
    const TemporaryFolder folder;
    const fs::path path = SharedCompanyIn(folder);
    std::string adds;
    for (int number = 1; number <= kCustomers; ++number)
      adds += "<CustomerAddRq><CustomerAdd><Name>Customer " + std::to_string(10000 + number) +
              "</Name></CustomerAdd></CustomerAddRq>";
    const std::vector<Listed> before = [&] {
      OpenSession owner(path);
      owner.Answers(adds);
      return ListedCustomers(owner.Answers("<CustomerQueryRq></CustomerQueryRq>"));
    }();
    ASSERT_EQ(before.size(), static_cast<size_t>(kCustomers));
    std::vector<Listed> after = before;
    std::string mods;
    for (Listed* renamed : {&after.front(), &after.back()}) {
      renamed->name = c.rename(renamed->name);
      mods += "<CustomerModRq><CustomerMod><ListID>" + renamed->listId + "</ListID><EditSequence>" +
              renamed->editSequence + "</EditSequence><Name>" + renamed->name + "</Name></CustomerMod></CustomerModRq>";
    }

    bool ownerWrote = false;
    const bool whole = ReadsWhileWritten(
        [&](const std::function<void()>& step) {
          if (MayWrite(path)) return false;
          OpenSession reader(path);
          int rows = 0;
          asTheReaderSteps = [&] {
            if (++rows == kCustomers / 2) step();
          };
          sqlite::SetSteppingHook([] { asTheReaderSteps(); });
          try {
            const auto listed = IdsAndNames(ListedCustomers(reader.Answers("<CustomerQueryRq></CustomerQueryRq>")));
            if (listed == IdsAndNames(before) || listed == IdsAndNames(after)) return true;
            std::cerr << "the reader listed " << listed.size() << " customers, the first "
                      << (listed.empty() ? "" : listed.front().second) << ", the last "
                      << (listed.empty() ? "" : listed.back().second) << "\n";
          } catch (const automation::ComError& failure) {
            std::cerr << "the reader's list failed: " << failure.Description() << "\n";
          }
          return false;
        },
        [&](int) {
          CompanyFile owner(path);
          const std::string answers = Answers(AnswerRequest(owner, "", Request(mods)));
          ownerWrote = Count(answers, "//*[@statusCode != '0']") == 0 && Count(answers, "//CustomerRet") == 2;
          owner.MakeDurable();
        });
    EXPECT_TRUE(ownerWrote);
    EXPECT_TRUE(whole);
  }
}

// The log and index that a reader of another user left (made by a program
// that let him) keep the owner from writing his company: the owner is told
// whose they are and what to do.
TEST(CompanyFileTest, TheOwnerIsToldWhoseLogKeepsHimFromWriting) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can run the owner and the reader as users of their own";
  const TemporaryFolder folder;
  fs::permissions(folder.Path(), fs::perms::all | fs::perms::sticky_bit);
  const fs::path path = folder.Path() / "Shared.fww";
  CreateCompanyFile(path);
  const passwd* owner = getpwnam("daemon");
  ASSERT_TRUE(owner != nullptr);
  ASSERT_EQ(chown(path.c_str(), owner->pw_uid, owner->pw_gid), 0);
  const passwd* reader = getpwnam("nobody");
  ASSERT_TRUE(reader != nullptr);
  for (const char* suffix : {"-wal", "-shm"}) {
    std::ofstream(Beside(path, suffix)).close();
    ASSERT_EQ(chown(Beside(path, suffix).c_str(), reader->pw_uid, reader->pw_gid), 0);
    fs::permissions(Beside(path, suffix), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                              fs::perms::others_read);
  }
  const std::string told = Beside(path, "-wal").string() + " belongs to the user \"nobody\" (uid " +
                           std::to_string(reader->pw_uid) + ")";
  EXPECT_TRUE(AsUser("daemon", [&] {
    try {
      OpenSession session(path);
    } catch (const automation::ComError& failure) {
      const std::string text = failure.Description();
      return text.find(told) != std::string::npos && text.find("must remove") != std::string::npos;
    }
    return false;
  }));
}

// A reader (who may only read the company) whom the owner's log or its
// index, kept for the owner alone, keeps from reading the file is told whose
// file it is and what lets him read, not that the file cannot be opened.
TEST(CompanyFileTest, AReaderIsToldWhoseLogKeepsHimFromReading) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can run the owner and the reader as users of their own";
  const passwd* daemon = getpwnam("daemon");
  ASSERT_TRUE(daemon != nullptr);
  const uid_t owner = daemon->pw_uid;  // the next look-up of a user overwrites *daemon
  const gid_t group = daemon->pw_gid;
  for (const char* unreadable : {"-wal", "-shm"}) {
    SCOPED_TRACE(unreadable);
    const TemporaryFolder folder;
    const fs::path path = SharedCompanyIn(folder);
    for (const char* suffix : {"-wal", "-shm"}) {
      std::ofstream(Beside(path, suffix)).close();
      ASSERT_EQ(chown(Beside(path, suffix).c_str(), owner, group), 0);
      fs::permissions(Beside(path, suffix), std::string_view(suffix) == unreadable
                                                ? fs::perms::owner_read | fs::perms::owner_write
                                                : fs::perms::owner_read | fs::perms::others_read);
    }
    const std::string told = Beside(path, unreadable).string() + " belongs to the user \"daemon\" (uid " +
                             std::to_string(owner) + "), and this user may not read it";
    EXPECT_TRUE(AsUser("nobody", [&] {
      try {
        OpenSession session(path);
      } catch (const automation::ComError& failure) {
        if (failure.Description().find(told) != std::string::npos) return true;
        std::cerr << failure.Description() << "\n";
      }
      return false;
    }));
  }
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
