// The employee collection at 10,000 and 100,000 records, beside the customers' (the same
// method, bench/README.md; the counter `ratio` is how many times more CPU the
// library spends):
//   GetAllPrepared  GetAll from a prepared response   vs  pugixml parsing it
//   GetAllProduct   GetAll through the simulated product vs the product alone
// Every employee carries a payroll block (an earnings line and two
// accruals), which the record reads into parts of its own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "pellamor/lists/Employees.h"

namespace {

using pellamor::automation::New;
using pellamor::automation::Ref;
using pellamor::bench_support::AtCompanySizes;
using pellamor::bench_support::MeasureAgainst;
using pellamor::bench_support::ProductSession;
using pellamor::bench_support::SampleFile;
using pellamor::Employees;

// One sample company per size, made on first use and kept for the run.
const SampleFile& Sample(int employees) {
  static std::map<int, std::unique_ptr<SampleFile>> samples;
  std::unique_ptr<SampleFile>& sample = samples[employees];
  if (!sample)
    sample = std::make_unique<SampleFile>(pellamor::fenwold::SampleCompanyOptions{.customers = 0, .employees = employees});
  return *sample;
}

// All employees, as the library asks for them.
const std::string& EmployeeQueryAll() {
  static const std::string request =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE FWXML PUBLIC "
      "'-//BRENNICK//DTD FWXML ZEZ 3.0//EN' ><FWXML><FWXMLMsgsRq onError = \"continueOnError\">"
      "<EmployeeQueryRq><ActiveStatus>All</ActiveStatus></EmployeeQueryRq></FWXMLMsgsRq></FWXML>";
  return request;
}

const std::string& Response(int employees) {
  static std::map<int, std::string> responses;
  std::string& response = responses[employees];
  if (response.empty()) response = ProductSession(Sample(employees).Path()).ProcessRequest(EmployeeQueryAll());
  return response;
}

void BM_GetAllPrepared(benchmark::State& state) {
  const int employees = static_cast<int>(state.range(0));
  pellamor::bench_support::MeasureGetAllPrepared<Employees>(state, Response(employees), employees);
}

void BM_GetAllProduct(benchmark::State& state) {
  const int employees = static_cast<int>(state.range(0));
  ProductSession product(Sample(employees).Path());
  product.InstallInSession();
  const Ref<Employees> collection = New<Employees>();
  MeasureAgainst(
      state,
      [&] {
        if (collection->GetAll() != employees) std::abort();
      },
      [&] { benchmark::DoNotOptimize(product.ProcessRequest(EmployeeQueryAll()).size()); });
}

// Five iterations at each size, after the cold call.
BENCHMARK(BM_GetAllPrepared)->Apply(AtCompanySizes);
BENCHMARK(BM_GetAllProduct)->Apply(AtCompanySizes);

}  // namespace

BENCHMARK_MAIN();
