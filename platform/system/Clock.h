// The time of day and waiting, behind one replaceable clock so that tests can
// run code that stamps records or waits between retries without real time
// passing.
#pragma once

#include "platform/automation/Date.h"

#include <atomic>
#include <cstdint>

#include "platform/automation/Export.h"

namespace pellamor::winsys {

class PELLAMOR_API Clock {
public:
  virtual ~Clock() = default;

  virtual automation::Date Now() const = 0;     // local time
  virtual automation::Date UtcNow() const = 0;  // UTC, as GetSystemTime gives it
  virtual void Sleep(uint32_t milliseconds) = 0;
};

// The clock in use: unless SetClock installed another, the real one, which
// reads whole seconds in the machine's time zone (TZ) as VB's Now does.
PELLAMOR_API Clock& CurrentClock();

// Installs clock for the whole process; nullptr restores the real clock. The
// caller keeps clock alive while it is installed.
PELLAMOR_API void SetClock(Clock* clock);

// Installs a clock for the life of a scope, then puts back the one before.
class PELLAMOR_API ScopedClock {
public:
  explicit ScopedClock(Clock& clock);
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
  ~ScopedClock();

private:
  Clock* previous_;
};

// A clock for tests: it shows a set local time, and Sleep moves that time
// forward instead of waiting; several threads may share it. Meant for dates
// from 1899-12-30 on, where the date serial grows steadily with time.
class PELLAMOR_API FakeClock : public Clock {
public:
  // utcOffsetMinutes is local time minus UTC (+60 for Central European Time).
  explicit FakeClock(automation::Date localStart, int utcOffsetMinutes = 0);

  automation::Date Now() const override;
  automation::Date UtcNow() const override;
  void Sleep(uint32_t milliseconds) override;

  // All the milliseconds passed to Sleep so far.
  uint64_t SleptMilliseconds() const { return slept_.load(); }
  // Sets the time shown forward or (negative) back by that many
  // milliseconds, as a user putting the system clock right does; no time
  // passes, and what Sleep counted stays.
  void Shift(int64_t milliseconds) { shifted_.fetch_add(milliseconds); }

private:
  const automation::Date localStart_;
  const int utcOffsetMinutes_;
  std::atomic<uint64_t> slept_{0};
  std::atomic<int64_t> shifted_{0};
};

}  // namespace pellamor::winsys
