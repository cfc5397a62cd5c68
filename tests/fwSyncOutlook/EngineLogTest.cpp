// The debug log and the sync log: line format, levels, the size cap, and
// silence outside a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/EngineLog.h"
#include "fwSyncOutlook/EngineState.h"
#include "platform/system/Clock.h"
#include "platform/system/TextFile.h"
#include "tests/fwSyncDataShare/OmbriseTestSupport.h"

namespace pellamor::veltrane {
namespace {

using automation::Date;

TEST(LogTimeStamp, IsTheDateAndTheTimeToTheMillisecond) {
  // A serial counts days, so one millisecond is 1/86'400'000 of it. The sum is a rounded double
  // that can fall just short of the whole millisecond, and a stamp that cut off rather than
  // rounded could print 008 for 9.
  const double millisecond = 1.0 / 86'400'000;
  EXPECT_EQ(GetLogTimeStamp(Date::FromSerial(Date::FromParts(2026, 3, 2, 7, 5, 3).Serial() + 9 * millisecond)),
            "03022026::07:05:03:009");
  EXPECT_EQ(GetLogTimeStamp(Date::FromSerial(Date::FromParts(2026, 12, 12, 15, 40, 7).Serial() + 45 * millisecond)),
            "12122026::15:40:07:045");
  // Of the three dates only this one cannot be read day first, so it fixes the order as month,
  // day, year.
  EXPECT_EQ(GetLogTimeStamp(Date::FromParts(2026, 1, 31, 23, 59, 59)), "01312026::23:59:59:000");
}

class EngineLogTest : public ombrise::test_support::MachineTest {
protected:
  // Both logs write only while Settings is set, so setting it here puts each test inside a run.
  void SetUp() override {
    InstallDataFolder();
    state.Settings = automation::New<ombrise::fwSyncDataShare>();
    state.DebugLevel = ombrise::LowLevel;
    state.Ticket = "{ticket-1234}";
  }
  // The state belongs to the thread and outlives the fixture; left set, it would leak into the
  // next test.
  void TearDown() override {
    state.Settings = nullptr;
    state.Ticket.clear();
    state.DebugLevel = ombrise::LowLevel;
  }

  std::filesystem::path DebugLog() const { return TanderaFolder() / "ktDebug.txt"; }
  std::filesystem::path SyncLog() const { return TanderaFolder() / "SyncLog.txt"; }
  std::string Read(const std::filesystem::path& file) const {
    return winsys::TryReadTextFile(file).value_or("(none)");
  }

  EngineState& state = ThreadEngineState();
  // UTC 07:05:03 on 2 March 2026.
  winsys::FakeClock clock{Date::FromParts(2026, 3, 2, 8, 5, 3), 60};
  // Declared after clock, so it is destroyed first and the fake is never installed once it is
  // gone.
  winsys::ScopedClock installed{clock};
};

// LowLevel holds back level 1; MediumLevel lets 1 through but still holds back 2. Level 0 passes
// at LowLevel.
TEST_F(EngineLogTest, ALineIsWrittenWhenItsLevelIsZeroOrNotAboveTheDebugLevel) {
  SpitLog("main step", 0);
  SpitLog("detail", 1);
  state.DebugLevel = ombrise::MediumLevel;
  SpitLog("detail now", 1);
  SpitLog("more detail", 2);
  EXPECT_EQ(Read(DebugLog()),
            "03022026::07:05:03:000 [BACKTHREAD] main step\r\n03022026::07:05:03:000 [BACKTHREAD] detail now\r\n");
}

TEST_F(EngineLogTest, TheTicketNeverAppears) {
  SpitLog("BeginSession: {ticket-1234}", 0);
  EXPECT_EQ(Read(DebugLog()), "03022026::07:05:03:000 [BACKTHREAD] BeginSession: [ticket]\r\n");
}

TEST_F(EngineLogTest, ALogPastTheCapStartsAfresh) {
  // The file is filled to exactly the cap, which is not yet past it, so the next line is still
  // appended.
  std::ofstream(DebugLog(), std::ios::binary) << std::string(kDebugLogCapBytes, 'x');
  SpitLog("kept", 0);
  // 42 bytes: 22 of time stamp, 14 for the bracketed tag and its two spaces, 4 for "kept" and 2
  // for the line end.
  EXPECT_EQ(std::filesystem::file_size(DebugLog()), kDebugLogCapBytes + 42);
  SpitLog("first", 0);
  EXPECT_EQ(Read(DebugLog()), "03022026::07:05:03:000 [BACKTHREAD] first\r\n");
}

// A link placed where a log goes is not written through: the file it names
// stays as it was, and so does the link.
TEST_F(EngineLogTest, ALinkInALogsPlaceIsNotWrittenThrough) {
  const std::filesystem::path logs[] = {DebugLog(), SyncLog()};
  for (const std::filesystem::path& log : logs) {
    const std::filesystem::path named = TanderaFolder() / ("named-" + log.filename().string());
    std::ofstream(named, std::ios::binary) << "kept";
    std::filesystem::create_symlink(named, log);
  }
  SpitLog("main step", 0);
  WriteSyncLog("line");
  for (const std::filesystem::path& log : logs) {
    SCOPED_TRACE(log.string());
    EXPECT_EQ(Read(TanderaFolder() / ("named-" + log.filename().string())), "kept");
    // is_symlink looks at the link itself, so a log that replaced it with a plain file would fail
    // here.
    EXPECT_TRUE(std::filesystem::is_symlink(log));
  }
}

TEST_F(EngineLogTest, TheSyncLogIsClearedAndWritten) {
  WriteSyncLog("old run");
  ClearSyncLog();
  WriteSyncLog("Synchronization Initiated");
  EXPECT_EQ(Read(SyncLog()), "03022026::07:05:03:000 - Synchronization Initiated\r\n");
}

TEST_F(EngineLogTest, NothingIsWrittenOutsideARun) {
  // Without Settings even a level 0 line is dropped, and no empty file is created.
  state.Settings = nullptr;
  SpitLog("main step", 0);
  WriteSyncLog("line");
  EXPECT_FALSE(std::filesystem::exists(DebugLog()));
  EXPECT_FALSE(std::filesystem::exists(SyncLog()));
}

// The logs name customers and contacts.
TEST_F(EngineLogTest, BothLogsAreReadableByTheirOwnerAlone) {
  SpitLog("Customer \"Jane Doe\" linked", 0);
  WriteSyncLog("Jane Doe added");
  for (const std::filesystem::path& log : {DebugLog(), SyncLog()}) {
    ASSERT_TRUE(std::filesystem::exists(log)) << log;
    // An exact comparison: any bit for group or others fails it.
    EXPECT_EQ(std::filesystem::status(log).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << log;
  }
}

}  // namespace
}  // namespace pellamor::veltrane
