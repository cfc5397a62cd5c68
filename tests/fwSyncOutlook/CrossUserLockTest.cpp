// The lock in the company file: created on first stamp, stamped, released,
// and read on a clock that the test sets.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fwSyncOutlook/CrossUserLock.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "pellamor/base/Company.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "platform/system/Clock.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor::veltrane {
namespace {

using automation::Date;
using automation::Variant;

class CrossUserLockTest : public ::pellamor::test_support::ConnectionTest {
protected:
  void SetUp() override {
    connection->RegisterDataExtensionsGUID(kContactSyncFieldsOwner);
    connection->Connect("", "Tandera", fwOpenModeDontCare);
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

  std::vector<std::string> lines;
  CrossUserLock lock{[this](std::string_view message, int32_t) { lines.emplace_back(message); }};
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

}  // namespace
}  // namespace pellamor::veltrane
