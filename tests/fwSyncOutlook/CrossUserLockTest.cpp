// The lock in the company file: created on first stamp, stamped, released,
// and read on a clock that the test sets.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fwSyncDataShare/LocalFile.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/CrossUserLock.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "pellamor/base/Company.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "platform/system/Clock.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace pellamor::veltrane {
namespace {

using automation::Date;
using automation::Variant;

class CrossUserLockTest : public ::pellamor::test_support::ConnectionTest {
protected:
  void SetUp() override {
    connection->RegisterDataExtensionsGUID(kContactSyncFieldsOwner);
    connection->Connect("", "Tandera", fwOpenModeDontCare);
    // The folder of the link database, where the machine records its stamps.
    const auto settings = automation::New<ombrise::fwSyncDataShare>();
    std::filesystem::create_directories(
        ombrise::LocalFile(settings->DatabasePath(), settings->DataDir()).parent_path());
  }

  std::string StoredValue() const {
    return connection->Company()->CompanyApplicationFields().As<DataExtensions>()->Item(Variant(kLockFieldName))
        ->Value()
        .ToString();
  }
  bool Defined() const {
    const auto definitions = connection->Company()->ApplicationFields().As<DataExtensionDefinitions>();
    definitions->GetAll();
    return definitions->ItemExists(Variant(kLockFieldName));
  }

  winsys::test_support::TemporaryFolder machine;
  winsys::test_support::ScopedEnvironment registry{"PELLAMOR_REGISTRY_FILE",
                                                   (machine.Path() / "registry.txt").string()};
  winsys::test_support::ScopedEnvironment data{"PELLAMOR_COMMON_APPDATA", (machine.Path() / "data").string()};
  std::vector<std::string> lines;
  CrossUserLock::Log log = [this](std::string_view message, int32_t) { lines.emplace_back(message); };
  CrossUserLock lock{log};
  // Central European Time: local time is an hour ahead of UTC.
  winsys::FakeClock clock{Date::FromParts(2026, 3, 2, 8, 0, 0), 60};
  winsys::ScopedClock installed{clock};
};

TEST_F(CrossUserLockTest, AFileWithoutTheFieldIsUnlockedAndTheFirstStampCreatesIt) {
  EXPECT_FALSE(lock.LockIsSet());
  EXPECT_FALSE(Defined());
  lock.UpdateTimeStamp(false);
  EXPECT_TRUE(Defined());
  EXPECT_EQ(StoredValue(), "2026-03-02T07:00:00Z");
  EXPECT_EQ(lines, (std::vector<std::string>{"CheckDataExtFields - DataExtensions created successfully",
                                             "UpdateTimeStamp - Lock TimeStamp Updated"}));
  EXPECT_TRUE(lock.LockIsSet());
  lock.UpdateTimeStamp(true);
  EXPECT_EQ(StoredValue(), kReleasedLockValue);
  EXPECT_FALSE(lock.LockIsSet());
}

TEST_F(CrossUserLockTest, AStampHoldsForLessThanTenMinutes) {
  struct Case {
    const char* stored;
    int minutesLater;
    bool locked;
  };
  const std::vector<Case> cases = {
      {"2026-03-02T07:00:00Z", 9, true},
      {"2026-03-02T07:00:00Z", 10, false},
      {"2026-03-02T07:00:00Z", 11, false},
      // Earlier versions wrote the local time as text.
      {"3/2/2026 8:00:00 AM", 9, true},
      {"3/2/2026 8:00:00 AM", 10, false},
      {"1/1/1981", 0, false},
      {"no time at all", 0, false},
  };
  lock.UpdateTimeStamp(false);
  const auto value = connection->Company()->CompanyApplicationFields().As<DataExtensions>()->Item(Variant(kLockFieldName));
  for (const Case& c : cases) {
    value->SetValue(Variant(c.stored));
    ASSERT_EQ(connection->Company()->CompanyApplicationFields().As<DataExtensions>()->Commit(value->ListOrTxnId()), 0);
    winsys::FakeClock later(Date::FromParts(2026, 3, 2, 8, c.minutesLater, 0), 60);
    winsys::ScopedClock now(later);
    EXPECT_EQ(lock.LockIsSet(), c.locked) << c.stored << " after " << c.minutesLater << " minutes";
  }
}

// A stamp that a run of this user wrote on this machine in a process that
// is gone (killed) holds nothing: the next run takes the lock at once. A
// running process's stamp locks, and so does a later one written over it
// from another machine. A run refused stamps nothing.
TEST_F(CrossUserLockTest, TheStampOfAKilledRunOfThisUserIsTakenOverAtOnce) {
  struct Case {
    const char* label;
    int64_t writer;
    const char* stampedSince;  // by another machine
    bool locked;
  };
  const Case cases[] = {
      {"a run that was killed", winsys::test_support::GoneProcessId(), nullptr, false},
      {"a run still going", getppid(), nullptr, true},
      {"another machine's stamp since", winsys::test_support::GoneProcessId(), "2026-03-02T07:05:00Z", true},
  };
  const auto value = connection->Company()->CompanyApplicationFields().As<DataExtensions>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CrossUserLock(log, c.writer).UpdateTimeStamp(false);
    if (c.stampedSince) {
      value->Item(Variant(kLockFieldName))->SetValue(Variant(c.stampedSince));
      ASSERT_EQ(value->Commit(value->Item(Variant(kLockFieldName))->ListOrTxnId()), 0);
    }
    clock.Sleep(60'000);
    const std::string before = StoredValue();
    EXPECT_EQ(lock.LockIsSet(), c.locked);
    EXPECT_EQ(lock.Take(), !c.locked);
    EXPECT_EQ(StoredValue() == before, c.locked);
    lock.UpdateTimeStamp(true);
  }
}

// What stops a run at a step of its stamps, as a kill would: no handler of
// the run catches it.
struct Killed {};
int stepsBeforeTheKill = 0;

// A run of this user that was killed while it stamped (when its machine's
// record named the new stamp and the company file did not yet hold it, or
// the other way round), as it took the lock or as it renewed it, holds
// nothing: the next run takes the lock at once.
TEST_F(CrossUserLockTest, ARunKilledAtAnyStepOfItsStampsIsTakenOverAtOnce) {
  const CrossUserLock::StepHook before = CrossUserLock::SetStepHook([](std::string_view) {
    if (stepsBeforeTheKill-- == 0) throw Killed{};
  });
  const struct {
    const char* label;
    int stepsBeforeTheKill;
  } cases[] = {
      {"taking: recorded, not committed", 0},
      {"taking: committed", 1},
      {"renewing: recorded, not committed", 2},
      {"renewing: committed", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    stepsBeforeTheKill = c.stepsBeforeTheKill;
    CrossUserLock killed(log, winsys::test_support::GoneProcessId());
    EXPECT_THROW(
        {
          EXPECT_TRUE(killed.Take());
          clock.Sleep(60'000);
          killed.UpdateTimeStamp(false);
        },
        Killed);
    clock.Sleep(60'000);
    EXPECT_FALSE(lock.LockIsSet());
    EXPECT_TRUE(lock.Take());
    lock.UpdateTimeStamp(true);
  }
  CrossUserLock::SetStepHook(before);
}

}  // namespace
}  // namespace pellamor::veltrane
