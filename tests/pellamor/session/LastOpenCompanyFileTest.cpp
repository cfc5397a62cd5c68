/*
 * Checks how a connection finds the last company file from the DataFile key in the product's ini
 * file, and how ReadIniValue treats paths. An environment variable puts the Windows drive in a
 * temporary folder, so the tests write the ini file where the library looks for it. Each value is
 * read on a new thread, away from any connection made on the test's own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "pellamor/core/modSystem.h"
#include "pellamor/session/FWConnection.h"
#include "platform/system/Paths.h"
#include "platform/system/TextFile.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace pellamor {
namespace {

using winsys::test_support::ScopedEnvironment;
using winsys::test_support::TemporaryFolder;

constexpr const char* kProductIni = "c:\\Program Files\\Brennick\\Fenwold Pro\\fww.ini";

// The product's ini file on a drive of our own; each test writes it or not.
class LastOpenCompanyFile : public ::testing::Test {
protected:
  void WriteIni(const std::string& text) const {
    const std::filesystem::path ini = winsys::MapWindowsPath(kProductIni);
    std::filesystem::create_directories(ini.parent_path());
    winsys::WriteTextFile(ini, text);
  }

  // Read on a thread that has never connected.
  static std::string ReadOnAFreshThread() {
    // The question mark tells a value that was never assigned from one that was read as empty. The
    // join has to come before the return, because the thread writes to this local variable.
    std::string value = "?";
    std::thread([&] { value = automation::New<FWConnection>()->LastOpenCompanyFile(); }).join();
    return value;
  }

  // Declared before driveRoot_, which needs its path and is destroyed first.
  TemporaryFolder folder_;
  ScopedEnvironment driveRoot_{"PELLAMOR_DRIVE_ROOT", folder_.Path().string()};
};

TEST_F(LastOpenCompanyFile, IsTheDataFileOfThePrefsSection) {
  // The second case shows that another section's DataFile is passed over, that case does not
  // matter in names, and that spaces around the equals sign are dropped.
  const struct {
    const char* ini;
    std::string expected;
  } cases[] = {
      {"[PREFS]\r\nDataFile=C:\\Books\\Harbour Lights.fww\r\n", "C:\\Books\\Harbour Lights.fww"},
      {"[Other]\r\nDataFile=C:\\Elsewhere.fww\r\n[prefs]\r\ndatafile = C:\\Books\\A.fww\r\n", "C:\\Books\\A.fww"},
      {"[PREFS]\r\nLastUser=Ann\r\n", ""},
      {"[PREFS]\r\nDataFile=\r\n", ""},
      {"[WINDOW]\r\nDataFile=C:\\Books\\A.fww\r\n", ""},
  };
  for (const auto& c : cases) {
    WriteIni(c.ini);
    EXPECT_EQ(ReadOnAFreshThread(), c.expected) << c.ini;
  }
}

TEST_F(LastOpenCompanyFile, IsEmptyWithoutTheIniFile) { EXPECT_EQ(ReadOnAFreshThread(), ""); }

TEST_F(LastOpenCompanyFile, ALongValueComesBackCutTo254Characters) {
  // The length is 3 + 296 + 4 = 303, so the last 49 characters are cut off, the extension among
  // them.
  const std::string path = "C:\\" + std::string(296, 'b') + ".fww";
  ASSERT_EQ(path.size(), 303u);
  WriteIni("[PREFS]\r\nDataFile=" + path + "\r\n");
  EXPECT_EQ(ReadOnAFreshThread(), path.substr(0, 254));
}

TEST_F(LastOpenCompanyFile, ReadIniValueTakesPathsOfThisMachineToo) {
  const std::filesystem::path ini = folder_.Path() / "settings.ini";
  winsys::WriteTextFile(ini, "[Main]\nKey=Value\n");
  EXPECT_EQ(ReadIniValue(ini.string(), "Main", "Key"), "Value");
  EXPECT_EQ(ReadIniValue((folder_.Path() / "missing.ini").string(), "Main", "Key"), "");
  // A path that climbs above the root of the drive gives an empty value, as a missing file does.
  EXPECT_EQ(ReadIniValue("c:\\..\\..\\escape.ini", "Main", "Key"), "");
}

}  // namespace
}  // namespace pellamor
