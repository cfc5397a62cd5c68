// The entity list's GetAll of some 20,000 names of the four lists mixed
// (customers and jobs, employees with their payroll blocks, vendors, other
// names), each read into a record of its own class, against pugixml parsing
// the same answer (bench/README.md; the counter `ratio` is how many times
// more CPU the library spends).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "bench/BenchSupport.h"
#include "pellamor/lists/Entities.h"

namespace {

using pellamor::Entities;
using pellamor::bench_support::ProductSession;
using pellamor::bench_support::SampleFile;
using pellamor::bench_support::TimedRuns;

// With the sample's vendors and other names, some 20,000 names in all.
constexpr int kCustomers = 18'000;
constexpr int kEmployees = 2'000;

struct Answer {
  std::string response;
  int32_t names = 0;
};

int32_t NamesIn(const std::string& response) {
  int32_t names = 0;
  for (const std::string_view ret : {"<CustomerRet>", "<EmployeeRet>", "<OtherNameRet>", "<VendorRet>"})
    for (size_t at = response.find(ret); at != std::string::npos; at = response.find(ret, at + 1)) ++names;
  return names;
}

// Every name, as the entity list asks for it, answered by the product.
const Answer& AllNames() {
  static const Answer answer = [] {
    const SampleFile sample(pellamor::fenwold::SampleCompanyOptions{.customers = kCustomers, .employees = kEmployees});
    const std::string request =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE FWXML PUBLIC "
        "'-//BRENNICK//DTD FWXML ZEZ 3.0//EN' ><FWXML><FWXMLMsgsRq onError = \"continueOnError\">"
        "<EntityQueryRq requestID = \"1\"><ActiveStatus>All</ActiveStatus></EntityQueryRq></FWXMLMsgsRq></FWXML>";
    Answer all{ProductSession(sample.Path()).ProcessRequest(request)};
    all.names = NamesIn(all.response);
    return all;
  }();
  return answer;
}

void BM_GetAllPrepared(benchmark::State& state) {
  pellamor::bench_support::MeasureGetAllPrepared<Entities>(state, AllNames().response, AllNames().names);
}

// Five iterations, after the cold call.
BENCHMARK(BM_GetAllPrepared)->Apply(TimedRuns);

}  // namespace

BENCHMARK_MAIN();
