#include "platform/system/Clock.h"

#include "tests/platform/system/SystemTestSupport.h"

#include <chrono>
#include <ctime>

namespace pellamor::winsys {
namespace {

using automation::Date;
using test_support::ScopedEnvironment;

constexpr double kSecond = 1.0 / 86'400;
constexpr double kUnixEpochSerial = 25'569;  // 1970-01-01

double SerialOfUnixTime(std::time_t time) {
  return kUnixEpochSerial + static_cast<double>(time) * kSecond;
}

// The system clock's second, cut, as time() gives it, but from the clock
// the real clock reads: time() reads a coarser one, which can lag it.
double CutSecondNow() { return SerialOfUnixTime(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now())); }

// Sets TZ for a scope; the C library reads it again only on tzset().
class ScopedTimeZone {
public:
  explicit ScopedTimeZone(const char* zone) : variable_("TZ", zone) { tzset(); }
  ~ScopedTimeZone() { tzset(); }

private:
  ScopedEnvironment variable_;
};

double SerialNow() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return kUnixEpochSerial + std::chrono::duration<double>(sinceEpoch).count() * kSecond;
}

TEST(ClockTest, RealClockGivesUtcWithMilliseconds) {
  constexpr double kMillisecond = kSecond / 1'000;
  const double before = SerialNow();
  const Date utc = CurrentClock().UtcNow();
  const double after = SerialNow();

  // A reading cut to whole seconds lies up to a second before `before`.
  EXPECT_GE(utc.Serial(), before - 2 * kMillisecond);
  EXPECT_LE(utc.Serial(), after + 2 * kMillisecond);
}

TEST(ClockTest, RealClockReadsTheSystemTime) {
  const ScopedTimeZone fiveHoursBehindUtc("EST5");
  const double before = CutSecondNow();
  const Date utc = CurrentClock().UtcNow();
  const Date local = CurrentClock().Now();
  const double after = CutSecondNow();

  // CutSecondNow gives whole seconds: a reading with milliseconds taken
  // within the second `after` names lies up to a whole second past it.
  EXPECT_GE(utc.Serial(), before - kSecond / 2);
  EXPECT_LE(utc.Serial(), after + kSecond);
  EXPECT_NEAR(local.Serial() - utc.Serial(), -5.0 / 24, after - before + kSecond);
}

TEST(ClockTest, ScopedClockInstallsAndRestores) {
  Clock& real = CurrentClock();
  FakeClock outer(Date::FromParts(2024, 3, 1));
  FakeClock inner(Date::FromParts(2025, 6, 30));
  {
    const ScopedClock useOuter(outer);
    EXPECT_EQ(&CurrentClock(), &outer);
    {
      const ScopedClock useInner(inner);
      EXPECT_EQ(&CurrentClock(), &inner);
    }
    EXPECT_EQ(&CurrentClock(), &outer);
  }
  EXPECT_EQ(&CurrentClock(), &real);
}

TEST(ClockTest, SetClockNullRestoresTheRealClock) {
  Clock& real = CurrentClock();
  FakeClock fake(Date::FromParts(2024, 3, 1));
  SetClock(&fake);
  EXPECT_EQ(CurrentClock().Now(), Date::FromParts(2024, 3, 1));
  SetClock(nullptr);
  EXPECT_EQ(&CurrentClock(), &real);
}

TEST(ClockTest, FakeClockAdvancesOnlyWhenSleeping) {
  FakeClock clock(Date::FromParts(2024, 2, 28, 23, 59, 58));
  EXPECT_EQ(clock.Now(), Date::FromParts(2024, 2, 28, 23, 59, 58));
  EXPECT_EQ(clock.Now(), clock.Now());

  clock.Sleep(1500);
  clock.Sleep(500);
  EXPECT_DOUBLE_EQ(clock.Now().Serial(), Date::FromParts(2024, 2, 29).Serial());
  EXPECT_EQ(clock.SleptMilliseconds(), 2000u);

  clock.Sleep(86'400'000);
  EXPECT_EQ(clock.Now().ToParts().day, 1);
  EXPECT_EQ(clock.Now().ToParts().month, 3);
}

TEST(ClockTest, FakeClockUtcIsLocalLessTheOffset) {
  FakeClock centralEurope(Date::FromParts(2024, 1, 1, 0, 30, 0), 60);
  EXPECT_DOUBLE_EQ(centralEurope.UtcNow().Serial(),
                   Date::FromParts(2023, 12, 31, 23, 30, 0).Serial());
  FakeClock utc(Date::FromParts(2024, 1, 1, 12, 0, 0));
  EXPECT_EQ(utc.UtcNow(), utc.Now());
}

TEST(ClockTest, CodeSleepingOnTheCurrentClockMovesTheFake) {
  FakeClock fake(Date::FromParts(2024, 3, 1, 8, 0, 0));
  const ScopedClock useFake(fake);
  CurrentClock().Sleep(60'000);
  EXPECT_DOUBLE_EQ(CurrentClock().Now().Serial(), Date::FromParts(2024, 3, 1, 8, 1, 0).Serial());
}

}  // namespace
}  // namespace pellamor::winsys
