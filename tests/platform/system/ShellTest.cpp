/*
 * Tests ShellOpen, which hands a target to a replaceable handler and returns the handler's number.
 * One test installs its own handler; the others use the desktop handler, which runs xdg-open as
 * found through PATH, so they steer it by changing PATH.
 */
#include "platform/system/Shell.h"

#include "platform/system/TextFile.h"
#include "tests/platform/system/SystemTestSupport.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace pellamor::winsys {
namespace {

namespace fs = std::filesystem;
using test_support::ScopedEnvironment;
using test_support::TemporaryFolder;

class ShellTest : public ::testing::Test {
protected:
  // The handler outlives a test body. One test's handler captures a local vector by reference, so
  // leaving it installed would let a later call reach a vector that is gone.
  void TearDown() override { SetShellOpenHandler(nullptr); }

  TemporaryFolder temp;
};

TEST_F(ShellTest, ReplacedHandlerGetsTheTargetAndGivesTheResult) {
  std::vector<std::string> opened;
  SetShellOpenHandler([&](std::string_view target) {
    opened.emplace_back(target);
    return 33;
  });
  EXPECT_EQ(ShellOpen("https://example.com/help?topic=sync"), 33);
  EXPECT_EQ(ShellOpen(R"(c:\Reports\Summary.pdf)"), 33);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/help?topic=sync",
                                              R"(c:\Reports\Summary.pdf)"}));
}

TEST_F(ShellTest, EmptyHandlerRestoresTheDesktopOneWhichReportsAMissingXdgOpen) {
  SetShellOpenHandler([](std::string_view) { return 33; });
  SetShellOpenHandler(nullptr);
  // PATH holds nothing but an empty folder, so no xdg-open can be found, even on a machine that
  // has one.
  const ScopedEnvironment emptyPath("PATH", temp.Path().string());
  EXPECT_EQ(ShellOpen("report.pdf"), 2);
}

// A stand-in xdg-open reports its arguments through a FIFO; reading the FIFO
// waits exactly until it has written them, with no timing involved.
TEST_F(ShellTest, DesktopHandlerPassesTheTargetAsOneUnchangedArgument) {
  const fs::path report = temp.Path() / "arguments";
  ASSERT_EQ(mkfifo(report.c_str(), 0600), 0);
  const fs::path fakeXdgOpen = temp.Path() / "xdg-open";
  WriteTextFile(fakeXdgOpen,
                "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + report.string() + "'\n");
  fs::permissions(fakeXdgOpen, fs::perms::owner_all);
  const char* path = std::getenv("PATH");
  const ScopedEnvironment pathWithFake("PATH", temp.Path().string() + ":" + (path ? path : ""));

  // Spaces, quotes, a semicolon, command substitutions and a star would be split or expanded if a
  // shell ever parsed the target.
  const std::string target = R"(https://example.com/a b?x=1&y='2';$(touch pwned) `id` "q" *)";
  ASSERT_EQ(ShellOpen(target), 42);

  std::ifstream arguments(report);
  const std::string received{std::istreambuf_iterator<char>(arguments), {}};
  // The leading 1 is the argument count, so a target split at its spaces would show here.
  EXPECT_EQ(received, "1\n" + target + "\n");
  EXPECT_FALSE(fs::exists(temp.Path() / "pwned"));
}

}  // namespace
}  // namespace pellamor::winsys
