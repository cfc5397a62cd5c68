#include "platform/system/Clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace pellamor::winsys {
namespace {

constexpr double kMillisecondsPerDay = 86'400'000.0;
constexpr double kMinutesPerDay = 1'440.0;

automation::Date FromCalendar(const std::tm& time) {
  // A leap second (tm_sec 60) has no place in a Date; it reads as :59.
  const int second = time.tm_sec < 59 ? time.tm_sec : 59;
  return automation::Date::FromParts(time.tm_year + 1900, time.tm_mon + 1, time.tm_mday,
                                     time.tm_hour, time.tm_min, second);
}

class SystemClock final : public Clock {
public:
  // The same clock as UtcNow's: time() reads a coarser one, which can still
  // name the second before the one UtcNow has reached.
  automation::Date Now() const override {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return FromCalendar(local);
  }

  // With milliseconds, as GetSystemTime gives them: the add-in's log stamps
  // and the sync's run times tell apart what happens within one second.
  automation::Date UtcNow() const override {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    const std::time_t now = static_cast<std::time_t>(milliseconds / 1000);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return automation::Date::FromSerial(FromCalendar(utc).Serial() +
                                        static_cast<double>(milliseconds % 1000) / kMillisecondsPerDay);
  }

  void Sleep(uint32_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};

SystemClock systemClock;
std::atomic<Clock*> installedClock{nullptr};

}  // namespace

Clock& CurrentClock() {
  Clock* clock = installedClock.load();
  return clock != nullptr ? *clock : systemClock;
}

void SetClock(Clock* clock) { installedClock.store(clock); }

ScopedClock::ScopedClock(Clock& clock) : previous_(installedClock.exchange(&clock)) {}

ScopedClock::~ScopedClock() { installedClock.store(previous_); }

FakeClock::FakeClock(automation::Date localStart, int utcOffsetMinutes)
    : localStart_(localStart), utcOffsetMinutes_(utcOffsetMinutes) {}

automation::Date FakeClock::Now() const {
  const auto moved = static_cast<double>(slept_.load()) + static_cast<double>(shifted_.load());
  return automation::Date::FromSerial(localStart_.Serial() + moved / kMillisecondsPerDay);
}

automation::Date FakeClock::UtcNow() const {
  return automation::Date::FromSerial(Now().Serial() - utcOffsetMinutes_ / kMinutesPerDay);
}

void FakeClock::Sleep(uint32_t milliseconds) { slept_.fetch_add(milliseconds); }

}  // namespace pellamor::winsys
