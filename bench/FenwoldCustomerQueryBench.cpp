// The simulated product answering a CustomerQueryRq for every customer of a
// sample company file at 10,000 and 100,000 customers: the time of one
// ProcessRequest, and per customer (cpu_us_per_customer, which stays flat
// when the answer grows linearly), with the size of the response.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchSupport.h"

namespace {

using pellamor::bench_support::Instant;

void BM_CustomerQueryAll(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  const pellamor::bench_support::SampleFile sample(customers);
  pellamor::bench_support::ProductSession product(sample.Path());
  const std::string& request = pellamor::bench_support::CustomerQueryAll();
  size_t bytes = 0;
  const Instant cold = pellamor::bench_support::TimeOf([&] { bytes = product.ProcessRequest(request).size(); });
  std::vector<double> cpu;
  for (auto _ : state) {
    const Instant spent =
        pellamor::bench_support::TimeOf([&] { benchmark::DoNotOptimize(product.ProcessRequest(request).size()); });
    state.SetIterationTime(spent.wall);
    cpu.push_back(spent.cpu);
  }
  state.counters["response_bytes"] = static_cast<double>(bytes);
  state.counters["cold_cpu_ms"] = pellamor::bench_support::Milliseconds(cold.cpu);
  state.counters["cpu_ms"] = pellamor::bench_support::Milliseconds(pellamor::bench_support::Median(cpu));
  state.counters["cpu_us_per_customer"] = pellamor::bench_support::Median(cpu) * 1e6 / customers;
}
BENCHMARK(BM_CustomerQueryAll)->Apply(pellamor::bench_support::AtCompanySizes);

}  // namespace

BENCHMARK_MAIN();
