/*
 * Checks that a Component runs its start-up function once for each thread that uses it, that a
 * start-up which threw is run again on the next use, and that a start-up may use its own
 * component. Each test has its own component and counter, since a started component stays started
 * for later tests on the same thread.
 */
#include "platform/automation/Apartment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace pellamor::automation {
namespace {

std::atomic<int> startups{0};
thread_local int startupsOnThisThread = 0;

void CountingStartup() {
  ++startups;
  ++startupsOnThisThread;
}
constexpr Component counting("counting", &CountingStartup);

TEST(Apartment, StartupRunsOncePerThread) {
  const int before = startups;
  counting.EnsureStarted();
  counting.EnsureStarted();
  EXPECT_EQ(startupsOnThisThread, 1);

  // A value no count can take, so a thread that never stored its result would show.
  int onOtherThread = -1;
  std::thread([&] {
    EXPECT_FALSE(counting.StartedOnThisThread());
    counting.EnsureStarted();
    counting.EnsureStarted();
    onOtherThread = startupsOnThisThread;
  }).join();
  EXPECT_EQ(onOtherThread, 1);
  // At most two, because a repeated run in one process finds this thread already started and adds
  // only the other thread's start.
  EXPECT_LE(startups - before, 2);
}

int failuresLeft = 1;
// The first call finds 1 and throws; the second finds 0 and returns.
void FailingOnceStartup() {
  if (failuresLeft-- > 0) throw std::runtime_error("start-up failed");
}
constexpr Component failingOnce("failingOnce", &FailingOnceStartup);

TEST(Apartment, FailedStartupIsRetriedOnNextUse) {
  EXPECT_THROW(failingOnce.EnsureStarted(), std::runtime_error);
  EXPECT_FALSE(failingOnce.StartedOnThisThread());
  EXPECT_NO_THROW(failingOnce.EnsureStarted());
  EXPECT_TRUE(failingOnce.StartedOnThisThread());
}

// Declared ahead because the component needs the function's address and the function needs the
// component.
void ReentrantStartup();
constexpr Component reentrant("reentrant", &ReentrantStartup);
int reentrantRuns = 0;
void ReentrantStartup() {
  ++reentrantRuns;
  reentrant.EnsureStarted();  // objects made during start-up ask again
}

TEST(Apartment, StartupThatUsesTheComponentRunsOnce) {
  reentrant.EnsureStarted();
  EXPECT_EQ(reentrantRuns, 1);
}

}  // namespace
}  // namespace pellamor::automation
