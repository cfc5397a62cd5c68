// The simulated product answering a CustomerQueryRq for 10,000 customers of a
// sample company file: the time of one ProcessRequest, and the size of the
// response as the counter response_bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchSupport.h"

namespace {

constexpr int kCustomers = 10'000;

const bench_support::SampleFile& Sample() {
  static const bench_support::SampleFile sample(kCustomers);
  return sample;
}

void BM_CustomerQueryAll(benchmark::State& state) {
  auto processor = automation::New<fenwold::RequestProcessor>();
  processor->OpenConnection("", "Benchmark");
  const std::string ticket = processor->BeginSession(Sample().Path().string(), 2);
  const std::string& request = bench_support::CustomerQueryAll();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string response = processor->ProcessRequest(ticket, request);
    bytes = response.size();
    benchmark::DoNotOptimize(response.data());
  }
  state.counters["response_bytes"] = static_cast<double>(bytes);
  state.counters["customers"] = kCustomers;
  processor->CloseConnection();
}
BENCHMARK(BM_CustomerQueryAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
