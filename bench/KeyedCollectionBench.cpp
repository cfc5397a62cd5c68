// KeyedCollection at the sizes of a large company file: keyed adds, lookups
// by key and by position. Each runs at 10,000 and 100,000 items; the
// linear fit (BigO) and its RMS show whether the cost per item stays flat.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/automation/KeyedCollection.h"

namespace {

using pellamor::automation::KeyedCollection;

// "Customer 000123:Job 4": ten jobs to a customer, as a job list keys them.
std::string JobKey(size_t i) {
  std::string customer = std::to_string(i / 10);
  if (customer.size() < 6) customer.insert(0, 6 - customer.size(), '0');
  return "Customer " + customer + ":Job " + std::to_string(i % 10 + 1);
}

std::vector<std::string> JobKeys(size_t count) {
  std::vector<std::string> keys;
  keys.reserve(count);
  for (size_t i = 0; i < count; ++i) keys.push_back(JobKey(i));
  return keys;
}

void AddAll(KeyedCollection<int>& jobs, const std::vector<std::string>& keys) {
  for (size_t i = 0; i < keys.size(); ++i) jobs.Add(static_cast<int>(i), keys[i]);
}

KeyedCollection<int> Filled(const std::vector<std::string>& keys) {
  KeyedCollection<int> jobs;
  AddAll(jobs, keys);
  return jobs;
}

void Finish(benchmark::State& state, size_t count) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
  state.SetComplexityN(static_cast<int64_t>(count));
}

void KeyedAdd(benchmark::State& state) {
  const auto keys = JobKeys(static_cast<size_t>(state.range(0)));
  std::optional<KeyedCollection<int>> jobs;
  for (auto _ : state) {
    state.PauseTiming();
    jobs.emplace();  // the previous round's collection is freed outside the timing
    state.ResumeTiming();
    AddAll(*jobs, keys);
    benchmark::DoNotOptimize(jobs->Count());
  }
  Finish(state, keys.size());
}

void LookupByKey(benchmark::State& state) {
  const auto keys = JobKeys(static_cast<size_t>(state.range(0)));
  const KeyedCollection<int> jobs = Filled(keys);
  for (auto _ : state)
    for (const std::string& key : keys) benchmark::DoNotOptimize(jobs.Item(key));
  Finish(state, keys.size());
}

void LookupByPosition(benchmark::State& state) {
  const auto keys = JobKeys(static_cast<size_t>(state.range(0)));
  const KeyedCollection<int> jobs = Filled(keys);
  for (auto _ : state)
    for (size_t position = 1; position <= jobs.Count(); ++position) benchmark::DoNotOptimize(jobs.Item(position));
  Finish(state, keys.size());
}

BENCHMARK(KeyedAdd)->Arg(10'000)->Arg(100'000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(LookupByKey)->Arg(10'000)->Arg(100'000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(LookupByPosition)->Arg(10'000)->Arg(100'000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
