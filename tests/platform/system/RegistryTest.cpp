/*
 * Checks a registry emulated by a text file: the tests write lines in the style of a .reg export
 * and read them back through RegOpenKeyEx, RegQueryValueEx and RegCloseKey. The fixture points
 * PELLAMOR_REGISTRY_FILE at a file in its own temporary folder, so nothing outside that folder is
 * consulted. Seed must come before the key is opened, since a key shows the file as it stood at
 * opening. Handles opened through the fixture are gathered and closed in TearDown. Two
 * parameterised suites cover the accepted value forms and the malformed lines that are passed
 * over.
 */
#include "platform/system/Registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "tests/platform/system/SystemTestSupport.h"

namespace pellamor::winsys {
namespace {

using test_support::ScopedEnvironment;
using test_support::TemporaryFolder;

constexpr std::string_view kKey = R"(HKEY_LOCAL_MACHINE\SOFTWARE\Brennick\Tandera)";

struct QueryResult {
  int32_t status = -1;
  uint32_t type = 0;
  std::string bytes;
};

class RegistryTest : public ::testing::Test {
protected:
  // Replaces the whole file, as an ofstream truncates by default. The stream is a temporary, so
  // the text is flushed and closed before the next statement opens a key.
  void Seed(std::string_view text) {
    std::ofstream(file_, std::ios::binary) << text;
  }

  // Opens subKey under root; the status when that fails.
  int32_t Open(RegistryKey root, std::string_view subKey, RegistryKey& key) {
    const int32_t status = RegOpenKeyEx(root, subKey, key);
    // Only handles that were really opened are kept, so TearDown does not close the 0 a failed
    // open may leave.
    if (status == ERROR_SUCCESS) opened_.push_back(key);
    return status;
  }

  // A value's type and bytes, read the two-step way the components read them.
  QueryResult Query(RegistryKey root, std::string_view subKey, std::string_view name) {
    QueryResult result;
    RegistryKey key = 0;
    result.status = Open(root, subKey, key);
    if (result.status != ERROR_SUCCESS) return result;
    uint32_t size = 0;
    // With a null buffer the call only reports the type and the size, which then sizes the string
    // for the second call. A value without bytes gives size 0 and an empty result.
    result.status = RegQueryValueEx(key, name, &result.type, nullptr, &size);
    if (result.status != ERROR_SUCCESS) return result;
    result.bytes.resize(size);
    result.status = RegQueryValueEx(key, name, nullptr, result.bytes.data(), &size);
    return result;
  }

  void TearDown() override {
    for (RegistryKey key : opened_) RegCloseKey(key);
  }

  TemporaryFolder folder_;
  // The order of these members matters: the path is built from the folder and the variable from
  // the path. Destruction runs backwards, so the variable is put back before the folder is
  // removed.
  std::filesystem::path file_ = folder_.Path() / "registry.txt";
  ScopedEnvironment registryFile_{"PELLAMOR_REGISTRY_FILE", file_.string()};
  std::vector<RegistryKey> opened_;
};

struct ValueCase {
  std::string_view line;
  uint32_t type;
  std::string bytes;
  // Lets GoogleTest name a failing case by its registry line instead of dumping the bytes of the
  // struct.
  friend void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.line; }
};

class RegistryValueForms : public RegistryTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(RegistryValueForms, GiveTheirTypeAndBytes) {
  Seed("[" + std::string(kKey) + "]\n" + std::string(GetParam().line) + "\n");
  const QueryResult result = Query(HKEY_LOCAL_MACHINE, R"(SOFTWARE\Brennick\Tandera)", "Name");
  ASSERT_EQ(result.status, ERROR_SUCCESS);
  EXPECT_EQ(result.type, GetParam().type);
  EXPECT_EQ(result.bytes, GetParam().bytes);
}

using namespace std::string_literals;

// The expected bytes need the s suffix, because a plain literal would end at its first NUL. Quoted
// text gains a terminating NUL, while hex data is taken as it stands: hex(1):61, 62 gives just
// "ab". A dword is stored low byte first, so 0000002a becomes 2a 00 00 00.
INSTANTIATE_TEST_SUITE_P(
    Registry, RegistryValueForms,
    ::testing::Values(ValueCase{R"("Name"="C:\\Data")", REG_SZ, "C:\\Data\0"s},
                      ValueCase{R"("Name"="say \"hi\"")", REG_SZ, "say \"hi\"\0"s},
                      ValueCase{R"("Name"="école")", REG_SZ, "école\0"s},
                      ValueCase{R"(  "Name" = "x"  )", REG_SZ, "x\0"s},
                      ValueCase{R"("Name"=dword:0000002a)", REG_DWORD, "\x2a\0\0\0"s},
                      ValueCase{R"("Name"=DWORD:FFFFFFFE)", REG_DWORD, "\xfe\xff\xff\xff"s},
                      ValueCase{R"("Name"=hex(2):25,54,25,00)", REG_EXPAND_SZ, "%T%\0"s},
                      ValueCase{R"("Name"=hex(1):61,00,62,00)", REG_SZ, "a\0b\0"s},
                      ValueCase{R"("Name"=hex(1):61, 62)", REG_SZ, "ab"s},
                      ValueCase{R"("Name"=hex(7):)", REG_MULTI_SZ, ""s},
                      ValueCase{R"("Name"=hex:00,ff)", REG_BINARY, "\0\xff"s}));

TEST_F(RegistryTest, KeyAndValueNamesCompareWithoutCase) {
  Seed("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brennick\\Tandera]\n\"Folder\"=\"x\"\n");
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, R"(software\BRENNICK\tandera)", "FOLDER").bytes, "x\0"s);
}

// The two headers differ only in case and so name one key, as "v" and "V" name one value. The
// second section adds to the first and overrides it.
TEST_F(RegistryTest, TheLaterOfTwoValuesOfOneNameWins) {
  Seed("[HKEY_CURRENT_USER\\A]\n\"v\"=\"first\"\n[HKEY_CURRENT_USER\\a]\n\"V\"=\"second\"\n");
  EXPECT_EQ(Query(HKEY_CURRENT_USER, "A", "v").bytes, "second\0"s);
}

TEST_F(RegistryTest, AKeyImpliesItsParents) {
  Seed("[" + std::string(kKey) + "]\n");
  RegistryKey key = 0;
  EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, "SOFTWARE", key), ERROR_SUCCESS);
  EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, R"(SOFTWARE\Brennick)", key), ERROR_SUCCESS);
  // "Bren" is a prefix of "Brennick" as text but not a whole path component, so a plain prefix
  // comparison would wrongly find it.
  EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, R"(SOFTWARE\Bren)", key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, OpensUnderAnOpenKeyAndAtARootItself) {
  Seed("[" + std::string(kKey) + "]\n\"Name\"=\"x\"\n");
  RegistryKey software = 0;
  ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, "SOFTWARE", software), ERROR_SUCCESS);
  EXPECT_EQ(Query(software, R"(Brennick\Tandera)", "Name").bytes, "x\0"s);
  RegistryKey root = 0;
  // An empty subkey opens the root itself, even though the file has no key under HKEY_USERS.
  EXPECT_EQ(Open(HKEY_USERS, "", root), ERROR_SUCCESS);
}

TEST_F(RegistryTest, MissingKeysAndValuesAreNotFound) {
  Seed("[" + std::string(kKey) + "]\n\"Name\"=\"x\"\n");
  EXPECT_EQ(Query(HKEY_CURRENT_USER, R"(SOFTWARE\Brennick\Tandera)", "Name").status, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, R"(SOFTWARE\Brennick\Tandera)", "Other").status, ERROR_FILE_NOT_FOUND);
}

// Seed is not called here, so the variable names a file that does not exist. That is no error in
// itself: the roots still open, and only what lies below them is missing.
TEST_F(RegistryTest, WithoutAFileTheRegistryIsEmpty) {
  RegistryKey key = 0;
  EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, "SOFTWARE", key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, "", key), ERROR_SUCCESS);
}

class MalformedRegistryLines : public RegistryTest, public ::testing::WithParamInterface<std::string_view> {};

// The bad lines land inside the section of "Before". If a broken header were dropped without
// ending that section, the value after it would be filed under "Before", which the last check
// rules out.
TEST_P(MalformedRegistryLines, AreSkippedAloneAndTheRestIsRead) {
  Seed(std::string("[HKEY_LOCAL_MACHINE\\Before]\n\"Kept\"=\"first\"\n") + std::string(GetParam()) +
       "[HKEY_LOCAL_MACHINE\\After]\n\"Kept\"=\"last\"\n");
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "Before", "Kept").bytes, "first\0"s);
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "After", "Kept").bytes, "last\0"s);
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "Before", "Name").status, ERROR_FILE_NOT_FOUND);
}

INSTANTIATE_TEST_SUITE_P(Registry, MalformedRegistryLines,
                         ::testing::Values("\"Name\"=\"open\n",
                                           "\"Name\"=\"bad \\escape\"\n",
                                           "\"Name\"=dword:\n",
                                           "\"Name\"=hex:0g\n",
                                           "\"Name\"=\"x\" trailing\n",
                                           "Name=\"unquoted name\"\n",
                                           "[HKEY_NOWHERE\\A]\n\"Name\"=\"under a key skipped\"\n",
                                           "[HKEY_LOCAL_MACHINE\\A\n\"Name\"=\"under a key skipped\"\n"));

TEST_F(RegistryTest, AValueBeforeAnyKeyIsSkipped) {
  Seed("\"Name\"=\"a value before any key\"\n[HKEY_LOCAL_MACHINE\\A]\n\"Kept\"=\"x\"\n");
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "A", "Kept").bytes, "x\0"s);
}

TEST_F(RegistryTest, CommentsBlankLinesAndWindowsLineEndsAreAllowed) {
  // The text starts with the UTF-8 byte order mark, directly before a comment. The carriage return
  // must not end up in the value or in the key name.
  Seed("\xEF\xBB\xBF; settings\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"Name\"=\"x\"\r\n");
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "A", "Name").bytes, "x\0"s);
}

TEST_F(RegistryTest, ABufferTooSmallGetsTheSizeNeededAndNoBytes) {
  Seed("[HKEY_LOCAL_MACHINE\\A]\n\"Name\"=\"abc\"\n");
  RegistryKey key = 0;
  ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, "A", key), ERROR_SUCCESS);
  std::string buffer = "..";
  // "abc" and its NUL need 4 bytes, so 2 is too small. The size is overwritten with 4 and the
  // buffer keeps its dots, with no partial copy.
  uint32_t size = 2;
  EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, buffer.data(), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(buffer, "..");
  // A buffer without a size is refused, as the call could not know how much it may write.
  EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, buffer.data(), nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, ChangesShowInKeysOpenedAfterThem) {
  Seed("[HKEY_LOCAL_MACHINE\\A]\n\"Name\"=\"old\"\n");
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "A", "Name").bytes, "old\0"s);
  // Both texts have the same length, so a change of file size cannot be what reveals the new
  // content. The key of the first query is still open at this point.
  Seed("[HKEY_LOCAL_MACHINE\\A]\n\"Name\"=\"new\"\n");
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "A", "Name").bytes, "new\0"s);
}

TEST_F(RegistryTest, ClosedAndUnknownHandlesAreInvalid) {
  Seed("[HKEY_LOCAL_MACHINE\\A]\n");
  RegistryKey key = 0;
  // Opened directly rather than through the fixture's Open, because the test closes the handle
  // itself and TearDown would otherwise close it again.
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "A", key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  uint32_t size = 0;
  EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegOpenKeyEx(key, "B", key), ERROR_INVALID_HANDLE);
  // The predefined roots are not opened handles, and closing one succeeds.
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

// Does without the fixture, which would set the very variable that must be absent here.
TEST(RegistryFileTest, DefaultsToTheDataHome) {
  TemporaryFolder folder;
  ScopedEnvironment registryFile("PELLAMOR_REGISTRY_FILE", std::nullopt);
  ScopedEnvironment dataHome("XDG_DATA_HOME", folder.Path().string());
  EXPECT_EQ(RegistryFile(), folder.Path() / "pellamor" / "registry.txt");
  // The later objects end first, so this one puts back the folder set above before dataHome
  // restores the value from outside the test.
  ScopedEnvironment noDataHome("XDG_DATA_HOME", std::nullopt);
  ScopedEnvironment home("HOME", folder.Path().string());
  EXPECT_EQ(RegistryFile(), folder.Path() / ".local" / "share" / "pellamor" / "registry.txt");
}

}  // namespace
}  // namespace pellamor::winsys
