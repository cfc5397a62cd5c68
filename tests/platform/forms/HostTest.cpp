/*
 * Checks what the forms need from the machine they run on: pictures and help pages found in a
 * folder, the text of the system's version, and a running flag shared through a lock file. The
 * fixture makes a real folder for each test and removes it afterwards. The flag test also forks a
 * child process, to show that the flag ends with its holder.
 */
#include "platform/forms/Host.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/forms/RunningFlag.h"
#include "platform/system/Shell.h"

namespace pellamor::forms {
namespace {

using pellamor::test_support::RaisesError;

class HostTest : public ::testing::Test {
protected:
  // The process id in the name keeps test programs running at the same time out of each other's
  // folder.
  HostTest() : folder_(std::filesystem::temp_directory_path() / ("forms-host-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder_ / "Images");
    std::ofstream(folder_ / "Images" / "Sync_Green.jpg") << "picture";
  }
  ~HostTest() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

TEST_F(HostTest, PicturesAreFoundBelowTheAddInFolderWithoutRegardToCase) {
  const AddInFolder addIn(folder_);
  // Backslashes separate folders, and the path comes back in the spelling found on disk, not the
  // one asked for.
  EXPECT_EQ(addIn.Picture("\\images\\sync_green.JPG"), folder_ / "Images" / "Sync_Green.jpg");
  EXPECT_EQ(addIn.Picture("\\Images\\Sync_Green.jpg"), folder_ / "Images" / "Sync_Green.jpg");
  EXPECT_THAT([&] { addIn.Picture("\\Images\\Arrow.gif"); }, RaisesError(53));
  EXPECT_THAT([&] { addIn.Picture("\\Images"); }, RaisesError(53)) << "a folder is no picture";
}

TEST_F(HostTest, HelpPagesOpenThroughTheShell) {
  std::ofstream(folder_ / "sync.htm") << "help";
  std::vector<std::string> opened;
  winsys::SetShellOpenHandler([&](std::string_view target) {
    opened.emplace_back(target);
    return 42;
  });
  ShellHelpViewer help(folder_);
  help.ShowPage("sync.htm");
  EXPECT_THAT([&] { help.ShowPage("missing.htm"); }, RaisesError(53));
  // The handler refers to the local list, so it must be removed before the test ends.
  winsys::SetShellOpenHandler({});
  EXPECT_THAT(opened, ::testing::ElementsAre((folder_ / "sync.htm").string()));
}

TEST(OsVersionTest, TextHasTheRecordsFiveFields) {
  const struct {
    const char* release;
    const char* text;
  } cases[] = {
      {"6.1.0-18-amd64", "Linux::6.1:2:0"},
      {"5.15.153.1-microsoft-standard-WSL2", "Linux::5.15:2:153"},
      {"4", "Linux::4.0:2:0"},
      {"", "Linux::0.0:2:0"},
  };
  for (const auto& versionCase : cases) {
    EXPECT_EQ(OsVersionOf("Linux", versionCase.release).Text(), versionCase.text) << versionCase.release;
  }
  EXPECT_EQ(RunningOsVersion().name, "Linux");
}

TEST_F(HostTest, TheRunningFlagIsSharedByEveryFlagAndDiesWithItsProcess) {
  const auto lockFile = folder_ / "running.lock";
  RunningFlag first(lockFile);
  RunningFlag second(lockFile);
  EXPECT_FALSE(second.IsRunning());
  EXPECT_TRUE(first.SetRunning(true));
  EXPECT_TRUE(first.IsRunning());
  EXPECT_TRUE(second.IsRunning());
  // Only one flag can hold the file at a time, even within a single process.
  EXPECT_FALSE(second.SetRunning(true));
  EXPECT_TRUE(first.SetRunning(false));
  EXPECT_FALSE(second.IsRunning());

  // A process that takes the flag and is killed without letting it go.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RunningFlag held(lockFile);
    const char taken = held.SetRunning(true) ? 'y' : 'n';
    (void)!write(ready[1], &taken, 1);
    // Keeps the flag held until the parent kills the child. The _exit below would skip the test's
    // cleanup, which belongs to the parent.
    pause();
    _exit(0);
  }
  char taken = 0;
  // Waits for the child's byte, so the flag is surely taken, or refused, before the parent looks.
  ASSERT_EQ(read(ready[0], &taken, 1), 1);
  EXPECT_EQ(taken, 'y');
  EXPECT_TRUE(second.IsRunning());
  kill(child, SIGKILL);
  // Kill only sends the signal. Waiting until the child has ended makes the last check independent
  // of timing.
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_FALSE(second.IsRunning());
}

}  // namespace
}  // namespace pellamor::forms
