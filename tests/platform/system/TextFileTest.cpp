/*
 * Tests the text file helpers: appending log lines, replacing a file as a whole, reading it back,
 * and making folders or empty files with restricted permissions. Each test works in its own
 * temporary folder. Failures are checked by error number and, where it matters, by full
 * description. Writes are also checked for what they leave behind: a failed one must keep the old
 * content and no stray temporary file.
 */
#include "platform/system/TextFile.h"

#include <sys/stat.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "tests/platform/system/SystemTestSupport.h"

namespace pellamor::winsys {
namespace {

namespace fs = std::filesystem;
using automation::errors::FileNotFound;
using automation::errors::PathNotFound;
using ::pellamor::test_support::RaisesError;
using test_support::ErrorNumberOf;
using test_support::FileSizeLimit;
using test_support::ScopedUnprivileged;
using test_support::TemporaryFolder;

class TextFileTest : public ::testing::Test {
protected:
  TemporaryFolder temp;

  // Counts direct entries only, without descending. Tests compare it with 1 to show that the
  // target is alone in the folder, so a leftover temporary file makes it 2.
  size_t EntriesIn(const fs::path& folder) {
    const fs::directory_iterator entries(folder);
    return static_cast<size_t>(std::distance(begin(entries), end(entries)));
  }
};

TEST_F(TextFileTest, AppendLineCreatesFoldersAndEndsEachLineWithCrLf) {
  const fs::path log = temp.Path() / "Logs/2024/sync.log";
  AppendLine(log, "first");
  // An empty line still gets its CR LF, which gives the two line ends in a row expected below.
  AppendLine(log, "");
  AppendLine(log, "third line");
  EXPECT_EQ(ReadTextFile(log), "first\r\n\r\nthird line\r\n");
}

TEST_F(TextFileTest, AppendLineKeepsWhatIsThere) {
  const fs::path log = temp.Path() / "sync.log";
  WriteTextFile(log, "earlier\n");
  AppendLine(log, "later");
  // Only the added line ends with CR LF; the bare LF already in the file is not converted.
  EXPECT_EQ(ReadTextFile(log), "earlier\nlater\r\n");
}

TEST_F(TextFileTest, AppendLineUnderAFileIsPathNotFound) {
  const fs::path notAFolder = temp.Path() / "plain";
  WriteTextFile(notAFolder, "x");
  EXPECT_EQ(ErrorNumberOf([&] { AppendLine(notAFolder / "sync.log", "line"); }), PathNotFound);
}

TEST_F(TextFileTest, WriteThenReadGivesTheSameBytes) {
  const fs::path file = temp.Path() / "Settings.xml";
  // The length is given because the text holds a NUL: without it the string would stop after 11
  // bytes instead of 17.
  const std::string text("caf\xC3\xA9\r\nzero\0byte\n", 17);
  // The first content is longer than the second, so overwriting in place without truncating would
  // leave a visible tail.
  WriteTextFile(file, "an older and longer content that must go");
  WriteTextFile(file, text);
  EXPECT_EQ(ReadTextFile(file), text);
  EXPECT_EQ(EntriesIn(temp.Path()), 1u) << "no temporary file may be left behind";
}

// Pieces are written end to end, and a file of any size (an empty one, one
// that fills the smallest read buffer exactly, one far larger) reads back
// whole, in a buffer of about its own size: the read that finds the end of
// the file must not grow it.
TEST_F(TextFileTest, PiecesWrittenInTurnReadBackAsOneText) {
  const fs::path file = temp.Path() / "Customers.xml";
  for (const size_t size : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{1} << 20}) {
    std::string text(size, 'x');
    // Puts a varying letter at every 97th byte, for example 't' at 97 and 'm' at 194, so that
    // pieces swapped, lost or shifted do not compare equal as a run of x would.
    for (size_t at = 0; at < size; at += 97) text[at] = static_cast<char>('a' + at % 26);
    // The empty middle piece must neither end the writing nor add anything. For sizes 0 and 1 the
    // first piece is empty as well.
    WriteTextFile(file, {std::string_view(text).substr(0, size / 2), "", std::string_view(text).substr(size / 2)});
    const std::string read = ReadTextFile(file);
    EXPECT_EQ(read, text) << size;
    // At 65536 bytes the bound is 65537, so a buffer doubled to 131072 just to find the end of the
    // file would fail.
    EXPECT_LE(read.capacity(), std::max<size_t>(size + 1, 65536)) << size;
  }
  EXPECT_EQ(EntriesIn(temp.Path()), 1u);
}

// A write cut short is carried on from where it stopped, not taken as the
// whole text: here the rest is refused, which is told, and the file keeps
// its old content.
TEST_F(TextFileTest, AWriteCutShortIsCarriedOnAndItsRefusalTold) {
  const fs::path file = temp.Path() / "Customers.xml";
  WriteTextFile(file, "the old content");
  const std::string text(6000, 'x');
  {
    // The text is 6002 bytes, so the limit falls 1096 bytes into the second piece. The inner block
    // ends the limit before the checks that follow.
    const FileSizeLimit limit(4096);
    EXPECT_EQ(ErrorNumberOf([&] {
                WriteTextFile(file, {std::string_view(text).substr(0, 3000), std::string_view(text).substr(3000), "\r\n"});
              }),
              PathNotFound);
  }
  EXPECT_EQ(ReadTextFile(file), "the old content");
  EXPECT_EQ(EntriesIn(temp.Path()), 1u) << "no temporary file may be left behind";
}

TEST_F(TextFileTest, WriteIntoAMissingFolderIsPathNotFound) {
  const fs::path inMissingFolder = temp.Path() / "missing/x.txt";
  EXPECT_EQ(ErrorNumberOf([&] { WriteTextFile(inMissingFolder, "x"); }), PathNotFound);
  // Unlike AppendLine, WriteTextFile does not create missing folders, and the failure must not
  // leave one behind.
  EXPECT_FALSE(fs::exists(temp.Path() / "missing"));
}

TEST_F(TextFileTest, FailedReplaceLeavesNoTemporaryFile) {
  const fs::path folderInTheWay = temp.Path() / "taken";
  fs::create_directory(folderInTheWay);
  EXPECT_EQ(ErrorNumberOf([&] { WriteTextFile(folderInTheWay, "x"); }), automation::errors::PathFileAccessError);
  EXPECT_TRUE(fs::is_directory(folderInTheWay));
  // The one entry is the folder itself, so what was written for the failed replacement has been
  // removed.
  EXPECT_EQ(EntriesIn(temp.Path()), 1u);
}

TEST_F(TextFileTest, ReadingAMissingFileIsFileNotFound) {
  const fs::path missing = temp.Path() / "absent.txt";
  EXPECT_EQ(ErrorNumberOf([&] { ReadTextFile(missing); }), FileNotFound);
  // The Try form returns nothing where ReadTextFile raises, and its overload with a reason passes
  // on the system's text.
  EXPECT_EQ(TryReadTextFile(missing), std::nullopt);
  std::string reason;
  EXPECT_EQ(TryReadTextFile(missing, reason), std::nullopt);
  EXPECT_EQ(reason, "No such file or directory");
  EXPECT_EQ(TryReadTextFile(temp.Path()), std::nullopt) << "a folder is not a file";
}

TEST_F(TextFileTest, OnlyRegularFilesAreRead) {
  const fs::path fifo = temp.Path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path linkedToDevice = temp.Path() / "Settings.xml";
  fs::create_symlink("/dev/zero", linkedToDevice);
  // Reading /dev/zero would never end, and opening a FIFO without a writer would block, so a
  // missing check shows as a hang. The link has an ordinary name but is judged by what it points
  // to.
  for (const fs::path& file : {fs::path("/dev/zero"), fifo, linkedToDevice, temp.Path()}) {
    EXPECT_FALSE(TryReadTextFile(file)) << file;
    EXPECT_EQ(ErrorNumberOf([&] { ReadTextFile(file); }), FileNotFound) << file;
  }
}

// Every failure names the file and gives the system's reason after the
// platform's description.
TEST_F(TextFileTest, FailuresNameTheFileAndTheSystemsReason) {
  const fs::path plain = temp.Path() / "plain";
  WriteTextFile(plain, "x");
  fs::create_directory(temp.Path() / "taken");
  // Builds the expected path at run time, as the temporary folder has a different name on each
  // run.
  const auto path = [&](const char* name) { return (temp.Path() / name).string(); };
  const struct {
    const char* what;
    std::function<void()> action;
    int32_t number;
    std::string description;
  } cases[] = {
      {"a log under a file", [&] { AppendLine(plain / "sync.log", "line"); }, PathNotFound,
       "Path not found: cannot write " + path("plain/sync.log") + ": Not a directory"},
      {"a file in a missing folder", [&] { WriteTextFile(temp.Path() / "missing/x.txt", "x"); }, PathNotFound,
       "Path not found: cannot write " + path("missing/x.txt") + ": No such file or directory"},
      // A folder in the way is no path that is missing.
      {"a file where a folder is", [&] { WriteTextFile(temp.Path() / "taken", "x"); },
       automation::errors::PathFileAccessError, "Path/File access error: cannot write " + path("taken") + ": Is a directory"},
      {"a full disk", [] { AppendLine("/dev/full", "line"); }, automation::errors::DiskFull,
       "Disk full: cannot write /dev/full: No space left on device"},
      {"a missing file", [&] { ReadTextFile(temp.Path() / "absent.txt"); }, FileNotFound,
       "File not found: cannot read " + path("absent.txt") + ": No such file or directory"},
      {"a folder", [&] { ReadTextFile(temp.Path() / "taken"); }, FileNotFound,
       "File not found: cannot read " + path("taken") + ": not a regular file"},
  };
  // The actions run only here, one by one, after the whole table is built. They capture locals by
  // reference and so must not outlive the test.
  for (const auto& c : cases) EXPECT_THAT(c.action, RaisesError(c.number, "", c.description)) << c.what;
}

// A file the caller may not read and a folder it may not write into are
// permission errors, not a missing file or path.
TEST_F(TextFileTest, WhatTheCallerMayNotReadOrWriteIsPermissionDenied) {
  const fs::path locked = temp.Path() / "locked.txt";
  const fs::path readOnly = temp.Path() / "read-only";
  WriteTextFile(locked, "x");
  fs::create_directory(readOnly);
  // The temporary folder is made for its owner alone. Without opening it to 0755, the user
  // "nobody" could not reach the files, and the cases would fail for the wrong reason.
  fs::permissions(temp.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(locked, fs::perms::none);
  // The owner and others may list and enter but not write. Both are needed: an ordinary user
  // running the tests is the owner, while root turned into "nobody" counts among the others.
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
  const auto path = [&](const fs::path& file) { return file.string(); };
  const struct {
    const char* what;
    std::function<void()> action;
    std::string description;
  } cases[] = {
      {"reading a file without read permission", [&] { ReadTextFile(locked); },
       "Permission denied: cannot read " + path(locked) + ": Permission denied"},
      {"writing into a read-only folder", [&] { WriteTextFile(readOnly / "x.txt", "x"); },
       "Permission denied: cannot write " + path(readOnly / "x.txt") + ": Permission denied"},
      {"appending in a read-only folder", [&] { AppendLine(readOnly / "sync.log", "line"); },
       "Permission denied: cannot write " + path(readOnly / "sync.log") + ": Permission denied"},
  };
  // Rights are dropped only after the files and modes are set up. The object ends with the test
  // body, so the fixture's folder is removed with the rights restored.
  const ScopedUnprivileged unprivileged;
  // Root passes over permission bits, so the cases would succeed where errors are expected.
  if (!unprivileged.Active()) GTEST_SKIP() << "root cannot drop its rights here";
  for (const auto& c : cases)
    EXPECT_THAT(c.action, RaisesError(automation::errors::PermissionDenied, "", c.description)) << c.what;
}

TEST_F(TextFileTest, AFullDiskIsDiskFull) {
  // /dev/full opens normally and refuses the write itself, which tests the failure after opening.
  EXPECT_EQ(ErrorNumberOf([] { AppendLine("/dev/full", "line"); }), automation::errors::DiskFull);
}

TEST_F(TextFileTest, AReplacedFileKeepsItsPermissions) {
  const fs::path file = temp.Path() / "private.ini";
  WriteTextFile(file, "old");
  // A replacement made as a new file would get default permissions, so the 0600 set here has to be
  // carried over.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  WriteTextFile(file, "new");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadTextFile(file), "new");
}

TEST_F(TextFileTest, AnOwnersLogAndTheFoldersMadeForItAreHisAlone) {
  const fs::perms before = fs::status(temp.Path()).permissions();
  const fs::path log = temp.Path() / "a" / "b" / "sync.log";
  AppendLine(log, "line", Readers::OwnerOnly);
  EXPECT_EQ(fs::status(log).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // Both missing levels are checked, since restricting only the innermost folder would leave "a"
  // open to others.
  for (const fs::path& folder : {temp.Path() / "a", temp.Path() / "a" / "b"})
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
  EXPECT_EQ(fs::status(temp.Path()).permissions(), before) << "a folder that was there keeps its permissions";
}

TEST_F(TextFileTest, CreateFoldersMakesWhatIsMissingAndTellsWhatItCannot) {
  const fs::path folder = temp.Path() / "x" / "y";
  // The result is an error code, so false means success, also when the folder already exists.
  EXPECT_FALSE(CreateFolders(folder, Readers::OwnerOnly));
  EXPECT_FALSE(CreateFolders(folder, Readers::OwnerOnly)) << "a folder that is there is made";
  EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
  WriteTextFile(temp.Path() / "plain", "text");
  EXPECT_EQ(CreateFolders(temp.Path() / "plain" / "z", Readers::OwnerOnly), std::errc::not_a_directory);
}

TEST_F(TextFileTest, TouchFileMakesAMissingFileAndLeavesAnExistingOne) {
  const fs::path file = temp.Path() / "export.log";
  // Here true means success, the reverse of CreateFolders above.
  ASSERT_TRUE(TouchFile(file, Readers::OwnerOnly));
  EXPECT_EQ(ReadTextFile(file), "");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  WriteTextFile(file, "kept");
  EXPECT_TRUE(TouchFile(file, Readers::OwnerOnly));
  EXPECT_EQ(ReadTextFile(file), "kept");
  // A missing parent folder is reported as false rather than created or raised.
  EXPECT_FALSE(TouchFile(temp.Path() / "missing" / "export.log", Readers::OwnerOnly));
}

}  // namespace
}  // namespace pellamor::winsys
