/*
 * Checks how registry values are read and how a hive name in front of a key path is cut off.
 * Tables of cases drive most tests: the first calls StripHiveName directly, the others seed
 * kTestValues in SetUp and read it through ReadRegValue with an open key, or through
 * GetRegistryValue with a path and a root. ReadRegValue reports a failure by its status,
 * GetRegistryValue by the empty text, so a ReadCase holds both expected answers.
 */
#include "fwSyncDataShare/Registry.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fwSyncDataShare/OmbriseTestSupport.h"

namespace pellamor::ombrise {
namespace {

using automation::Variant;
using automation::VarType;

struct StripCase {
  std::string path;
  std::string stripped;
  friend void PrintTo(const StripCase& c, std::ostream* out) { *out << "\"" << c.path << "\""; }
};

class StripHiveNameCases : public ::testing::TestWithParam<StripCase> {};

// The path is changed in place. At most one leading backslash goes, then one hive name if a
// backslash follows it: \HKEY_LOCAL_MACHINE\SOFTWARE becomes SOFTWARE, while \\HKEY_USERS\A loses
// just its first backslash. A lone backslash stays.
TEST_P(StripHiveNameCases, RemovesOnlyAHiveNameSpelledExactly) {
  std::string path = GetParam().path;
  StripHiveName(path);
  EXPECT_EQ(path, GetParam().stripped);
}

INSTANTIATE_TEST_SUITE_P(
    Registry, StripHiveNameCases,
    ::testing::Values(StripCase{R"(HKEY_LOCAL_MACHINE\SOFTWARE\A)", R"(SOFTWARE\A)"},
                      StripCase{R"(\HKEY_LOCAL_MACHINE\SOFTWARE)", R"(SOFTWARE)"},
                      StripCase{R"(HKEY_CURRENT_USER\A)", "A"}, StripCase{R"(HKEY_CLASSES_ROOT\A)", "A"},
                      StripCase{R"(HKEY_USERS\A)", "A"}, StripCase{R"(HKEY_CURRENT_CONFIG\A)", "A"},
                      StripCase{R"(HKEY_DYN_DATA\A)", "A"}, StripCase{R"(HKEY_PERFORMANCE_DATA\A)", "A"},
                      StripCase{R"(hkey_local_machine\SOFTWARE)", R"(hkey_local_machine\SOFTWARE)"},
                      StripCase{R"(\SOFTWARE\A)", R"(SOFTWARE\A)"},
                      StripCase{R"(\\HKEY_USERS\A)", R"(\HKEY_USERS\A)"},
                      StripCase{R"(SOFTWARE\HKEY_USERS\A)", R"(SOFTWARE\HKEY_USERS\A)"},
                      StripCase{"HKEY_LOCAL_MACHINE", "HKEY_LOCAL_MACHINE"}, StripCase{"\\", "\\"},
                      StripCase{"", ""}));

// In this raw string the doubled backslash of Text is the registry file's own escape and reads as
// C:\Data. The number after hex is the value type: 1 text, 2 expandable text, 4 number, 7 multiple
// texts.
constexpr std::string_view kTestValues = R"([HKEY_LOCAL_MACHINE\SOFTWARE\Test]
"Text"="C:\\Data"
"Terminated"=hex(1):61,62,00
"Unterminated"=hex(1):61,62
"EmbeddedNul"=hex(1):61,00,62,00
"EmptyText"=hex(1):
"Number"=dword:0000002a
"AllBits"=dword:ffffffff
"ShortNumber"=hex(4):2a
"LongNumber"=hex(4):01,02,03,04,05
"Expandable"=hex(2):25,54,25,00
"Multiple"=hex(7):61,00,00
"Binary"=hex:01
)";

struct ReadCase {
  std::string valueName;
  int32_t status;          // of ReadRegValue
  Variant read;            // what ReadRegValue leaves in a value that held "before"
  Variant registryValue;   // what GetRegistryValue answers
  friend void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.valueName; }
};

// Values of different types may have the same text, so the types are compared first. A failed
// ASSERT_EQ leaves this helper but not the calling test, which still closes its key.
void ExpectSameValue(const Variant& actual, const Variant& expected) {
  ASSERT_EQ(actual.Type(), expected.Type());
  EXPECT_EQ(actual.ToString(), expected.ToString());
}

class RegistryReads : public test_support::MachineTest, public ::testing::WithParamInterface<ReadCase> {
protected:
  void SetUp() override { SeedRegistry(kTestValues); }
};

TEST_P(RegistryReads, ReadRegValueGivesTextsAndNumbersAndAStatus) {
  winsys::RegistryKey key = 0;
  ASSERT_EQ(winsys::RegOpenKeyEx(winsys::HKEY_LOCAL_MACHINE, R"(SOFTWARE\Test)", key), winsys::ERROR_SUCCESS);
  // The starting text shows what a failed read does: five bytes for a number or an unsupported
  // type leave "before", a missing value empties it. A single byte 2a still reads as 42, and
  // ffffffff as the signed -1.
  Variant value("before");
  EXPECT_EQ(ReadRegValue(key, GetParam().valueName, value), GetParam().status);
  ExpectSameValue(value, GetParam().read);
  winsys::RegCloseKey(key);
}

TEST_P(RegistryReads, GetRegistryValueGivesTheEmptyTextForAnythingItCannotRead) {
  std::string keyPath = R"(HKEY_LOCAL_MACHINE\SOFTWARE\Test)";
  ExpectSameValue(GetRegistryValue(keyPath, GetParam().valueName, winsys::HKEY_LOCAL_MACHINE),
                  GetParam().registryValue);
  // The path is passed by reference and comes back without its hive name.
  EXPECT_EQ(keyPath, R"(SOFTWARE\Test)");
}

INSTANTIATE_TEST_SUITE_P(
    Registry, RegistryReads,
    ::testing::Values(ReadCase{"Text", 0, Variant("C:\\Data"), Variant("C:\\Data")},
                      ReadCase{"Terminated", 0, Variant("ab"), Variant("ab")},
                      ReadCase{"Unterminated", 0, Variant("ab"), Variant("ab")},
                      ReadCase{"EmbeddedNul", 0, Variant("a"), Variant("a")},
                      ReadCase{"EmptyText", 0, Variant(""), Variant("")},
                      ReadCase{"Number", 0, Variant(int32_t{42}), Variant(int32_t{42})},
                      ReadCase{"AllBits", 0, Variant(int32_t{-1}), Variant(int32_t{-1})},
                      ReadCase{"ShortNumber", 0, Variant(int32_t{42}), Variant(int32_t{42})},
                      ReadCase{"LongNumber", winsys::ERROR_MORE_DATA, Variant("before"), Variant("")},
                      ReadCase{"Expandable", -1, Variant("before"), Variant("")},
                      ReadCase{"Multiple", -1, Variant("before"), Variant("")},
                      ReadCase{"Binary", -1, Variant("before"), Variant("")},
                      ReadCase{"Missing", winsys::ERROR_FILE_NOT_FOUND, Variant(), Variant("")}));

struct KeyCase {
  std::string keyPath;
  std::string value;
  friend void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.keyPath; }
};

class RegistryKeyPaths : public test_support::MachineTest, public ::testing::WithParamInterface<KeyCase> {
protected:
  void SetUp() override { SeedRegistry(kTestValues); }
};

// A hive named in the path does not choose the root: HKEY_CURRENT_USER\SOFTWARE\Test is cut to
// SOFTWARE\Test and read under HKEY_LOCAL_MACHINE. In lower case the name is not cut, so no such
// key is found.
TEST_P(RegistryKeyPaths, AreReadUnderTheRootTheCallerPasses) {
  std::string keyPath = GetParam().keyPath;
  EXPECT_EQ(GetRegistryValue(keyPath, "Text", winsys::HKEY_LOCAL_MACHINE).ToString(), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Registry, RegistryKeyPaths,
                         ::testing::Values(KeyCase{R"(SOFTWARE\Test)", "C:\\Data"},
                                           KeyCase{R"(\HKEY_LOCAL_MACHINE\SOFTWARE\Test)", "C:\\Data"},
                                           KeyCase{R"(HKEY_CURRENT_USER\SOFTWARE\Test)", "C:\\Data"},
                                           KeyCase{R"(hkey_local_machine\SOFTWARE\Test)", ""},
                                           KeyCase{R"(SOFTWARE\Missing)", ""}));

TEST_F(RegistryKeyPaths, AnUnreadableRegistryGivesTheEmptyText) {
  SeedRegistry("not a registry file\n");
  std::string keyPath = R"(SOFTWARE\Test)";
  EXPECT_EQ(GetRegistryValue(keyPath, "Text", winsys::HKEY_LOCAL_MACHINE).ToString(), "");
}

}  // namespace
}  // namespace pellamor::ombrise
