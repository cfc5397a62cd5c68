// The library's start-up on a new thread: the defaults and every enumeration
// table, 720 rows with the report descriptors. Each round starts a thread
// and times only the start-up inside it, so that creating and ending the
// thread (and freeing its tables) stay out of the figure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "pellamor/core/LibraryObject.h"

namespace {

void StartupOnNewThread(benchmark::State& state) {
  for (auto _ : state) {
    std::chrono::duration<double> elapsed{};
    std::thread([&elapsed] {
      const auto start = std::chrono::steady_clock::now();
      pellamor::EnsureLibraryStarted();
      elapsed = std::chrono::steady_clock::now() - start;
    }).join();
    state.SetIterationTime(elapsed.count());
  }
}
BENCHMARK(StartupOnNewThread)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
