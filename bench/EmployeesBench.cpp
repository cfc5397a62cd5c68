// The employee collection at 10,000 records, beside the customers' (the same
// method, bench/README.md; the counter `ratio` is how many times more CPU the
// library spends):
//   GetAllPrepared  GetAll from a prepared response   vs  pugixml parsing it
//   GetAllProduct   GetAll through the simulated product vs the product alone
// Every employee carries a payroll block (an earnings line and two
// accruals), which the record reads into parts of its own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/BenchSupport.h"
#include "pellamor/lists/Employees.h"

namespace {

using pellamor::automation::New;
using pellamor::automation::Ref;
using pellamor::bench_support::MeasureAgainst;
using pellamor::bench_support::ProductSession;
using pellamor::bench_support::SampleFile;
using pellamor::bench_support::TimedRuns;
using pellamor::Employees;

constexpr int kEmployees = 10'000;

const SampleFile& Sample() {
  static const SampleFile sample(pellamor::fenwold::SampleCompanyOptions{.customers = 0, .employees = kEmployees});
  return sample;
}

// All employees, as the library asks for them.
const std::string& EmployeeQueryAll() {
  static const std::string request =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE FWXML PUBLIC "
      "'-//BRENNICK//DTD FWXML ZEZ 3.0//EN' ><FWXML><FWXMLMsgsRq onError = \"continueOnError\">"
      "<EmployeeQueryRq><ActiveStatus>All</ActiveStatus></EmployeeQueryRq></FWXMLMsgsRq></FWXML>";
  return request;
}

const std::string& Response() {
  static const std::string response = ProductSession(Sample().Path()).ProcessRequest(EmployeeQueryAll());
  return response;
}

void BM_GetAllPrepared(benchmark::State& state) {
  pellamor::bench_support::MeasureGetAllPrepared<Employees>(state, Response(), kEmployees);
}

void BM_GetAllProduct(benchmark::State& state) {
  ProductSession product(Sample().Path());
  product.InstallInSession();
  const Ref<Employees> collection = New<Employees>();
  MeasureAgainst(
      state,
      [&] {
        if (collection->GetAll() != kEmployees) std::abort();
      },
      [&] { benchmark::DoNotOptimize(product.ProcessRequest(EmployeeQueryAll()).size()); });
}

// Five iterations, after the cold call.
BENCHMARK(BM_GetAllPrepared)->Apply(TimedRuns);
BENCHMARK(BM_GetAllProduct)->Apply(TimedRuns);

}  // namespace

BENCHMARK_MAIN();
