/*
 * Checks how Windows paths are turned into paths below a drive root, and how the drive root and
 * the other well-known folders follow from environment variables. The fixture sets or clears those
 * variables for each test, and a test that needs other values lays a narrower scope over them.
 * Only paths are compared; the tests create none of the folders that they name.
 */
#include "platform/system/Paths.h"

#include "tests/platform/system/SystemTestSupport.h"

namespace pellamor::winsys {
namespace {

namespace fs = std::filesystem;
using test_support::ErrorNumberOf;
using test_support::ScopedEnvironment;
using test_support::TemporaryFolder;

class PathsTest : public ::testing::Test {
protected:
  // The members are built in this order: the paths need the folder, and the variables need the
  // paths.
  TemporaryFolder temp;
  fs::path drives = temp.Path() / "drives";
  fs::path home = temp.Path() / "home";
  ScopedEnvironment driveRoot{"PELLAMOR_DRIVE_ROOT", drives.string()};
  // Cleared, as is the data home below, so that values from the environment of whoever runs the
  // tests do not change the results.
  ScopedEnvironment commonAppData{"PELLAMOR_COMMON_APPDATA", std::nullopt};
  ScopedEnvironment dataHome{"XDG_DATA_HOME", std::nullopt};
  ScopedEnvironment homeFolder{"HOME", home.string()};
};

struct MappingCase {
  const char* windowsPath;
  const char* underDriveRoot;
};

TEST_F(PathsTest, MapsDrivesAndSharesUnderTheDriveRoot) {
  const MappingCase cases[] = {
      {R"(c:\Program Files\Brennick\Fenwold Pro\fww.ini)",
       "c/Program Files/Brennick/Fenwold Pro/fww.ini"},
      {R"(C:\Data\Ledger.XML)", "c/Data/Ledger.XML"},
      {R"(d:/Mixed\Separators/File.txt)", "d/Mixed/Separators/File.txt"},
      {R"(c:\)", "c"},
      {R"(Z:)", "z"},
      {R"(c:\a\.\b\..\c\\d\)", "c/a/c/d"},
      {R"(\\Server\Share\Dir\f.txt)", "unc/Server/Share/Dir/f.txt"},
      {R"(//server/share)", "unc/server/share"},
      {R"(\\server\share\a\..\b)", "unc/server/share/b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.windowsPath);
    // Paths compare element by element, so a trailing separator left on the result would make it
    // differ.
    EXPECT_EQ(MapWindowsPath(c.windowsPath), drives / c.underDriveRoot);
  }
}

// A leading backslash without a drive does not make the result absolute. That matters to a caller
// who joins it to a folder, since joining an absolute path with operator/ would replace the
// folder.
TEST_F(PathsTest, KeepsPathsWithoutADriveRelative) {
  const MappingCase cases[] = {
      {R"(Logs\Today.log)", "Logs/Today.log"},
      {R"(\Brennick\Tandera\Settings.xml)", "Brennick/Tandera/Settings.xml"},
      {R"(.\a\..\b)", "b"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.windowsPath);
    const fs::path mapped = MapWindowsPath(c.windowsPath);
    EXPECT_EQ(mapped, fs::path(c.underDriveRoot));
    EXPECT_TRUE(mapped.is_relative());
  }
}

// In c:\a\..\..\b the first ".." undoes a and the second would leave the drive. Server and share
// together are the root of a share path, so ".." may undo neither, and a server without a share is
// refused as well.
TEST_F(PathsTest, RefusesToClimbAboveTheDriveTheShareOrTheStart) {
  const char* const cases[] = {
      R"(c:\..)",
      R"(c:\a\..\..\b)",
      R"(c:..\x)",
      R"(\\server\share\..\other)",
      R"(\\server\..\x)",
      R"(\\..\share\x)",
      R"(\\server)",
      R"(..\x)",
      R"(a\..\..\b)",
  };
  for (const char* windowsPath : cases) {
    SCOPED_TRACE(windowsPath);
    EXPECT_EQ(ErrorNumberOf([&] { MapWindowsPath(windowsPath); }),
              automation::errors::PathNotFound);
  }
}

// The tail stays below the folder even when it starts with a separator. A ".." may undo a step of
// the tail but none of the folder, so \..\outside.xml is refused and does not name a neighbour of
// the folder.
TEST_F(PathsTest, JoinsAWindowsTailToAFolder) {
  const fs::path base = temp.Path() / "settings";
  EXPECT_EQ(JoinWindowsTail(base, R"(\Brennick\Tandera\Settings.xml)"),
            base / "Brennick/Tandera/Settings.xml");
  EXPECT_EQ(JoinWindowsTail(base, "Brennick/x.ini"), base / "Brennick/x.ini");
  EXPECT_EQ(JoinWindowsTail(base, R"(a\..\b)"), base / "b");
  EXPECT_EQ(ErrorNumberOf([&] { JoinWindowsTail(base, R"(\..\outside.xml)"); }),
            automation::errors::PathNotFound);
}

TEST_F(PathsTest, DriveRootFollowsTheDataHomeWhenNotSet) {
  // Hides the fixture's drive root, which would otherwise be the answer throughout this test.
  const ScopedEnvironment noDriveRoot("PELLAMOR_DRIVE_ROOT", std::nullopt);
  EXPECT_EQ(DriveRoot(), home / ".local/share/pellamor/drives");
  {
    const ScopedEnvironment dataHomeSet("XDG_DATA_HOME", (temp.Path() / "data").string());
    EXPECT_EQ(MapWindowsPath(R"(c:\x)"), temp.Path() / "data/pellamor/drives/c/x");
  }
  // A relative data home is not valid, and an empty variable counts as unset.
  for (const char* ignored : {"relative/data", ""}) {
    const ScopedEnvironment dataHomeSet("XDG_DATA_HOME", ignored);
    EXPECT_EQ(DriveRoot(), home / ".local/share/pellamor/drives");
  }
}

TEST_F(PathsTest, CommonAppDataComesFromItsVariableOrTheDataHome) {
  EXPECT_EQ(CommonAppData(), home / ".local/share/pellamor/common-appdata");
  {
    const ScopedEnvironment dataHomeSet("XDG_DATA_HOME", (temp.Path() / "data").string());
    EXPECT_EQ(CommonAppData(), temp.Path() / "data/pellamor/common-appdata");
  }
  // The variable names the folder itself and nothing is appended, whereas a data home gets
  // pellamor/common-appdata added.
  const ScopedEnvironment set("PELLAMOR_COMMON_APPDATA", (temp.Path() / "shared").string());
  EXPECT_EQ(CommonAppData(), temp.Path() / "shared");
}

// This is the folder that c:\Program Files maps to, so both ways of naming it meet.
TEST_F(PathsTest, ProgramFilesIsOnDriveC) {
  EXPECT_EQ(ProgramFiles(), drives / "c/Program Files");
}

TEST_F(PathsTest, TempFolderComesFromTmpdir) {
  {
    const ScopedEnvironment set("TMPDIR", (temp.Path() / "tmp").string());
    EXPECT_EQ(TempFolder(), temp.Path() / "tmp");
  }
  // The fixture leaves TMPDIR alone, so this test has to clear it before it can see the fallback.
  const ScopedEnvironment unset("TMPDIR", std::nullopt);
  EXPECT_EQ(TempFolder(), fs::path("/tmp"));
}

}  // namespace
}  // namespace pellamor::winsys
