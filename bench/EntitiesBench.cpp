// The entity list's GetAll of some 10,000 and 100,000 names of the four lists
// mixed (nine in ten customers and jobs, one in ten employees with their
// payroll blocks, the sample's vendors and other names), each read into a
// record of its own class, against pugixml parsing
// the same answer (bench/README.md; the counter `ratio` is how many times
// more CPU the library spends).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "bench/BenchSupport.h"
#include "pellamor/lists/Entities.h"

namespace {

using pellamor::Entities;
using pellamor::bench_support::ProductSession;
using pellamor::bench_support::SampleFile;
using pellamor::bench_support::AtCompanySizes;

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

// Every name of a company of that many customers and employees, as the
// entity list asks for it, answered by the product; made on first use and
// kept for the run.
const Answer& AllNames(int names) {
  static std::map<int, Answer> answers;
  Answer& answer = answers[names];
  if (answer.names == 0) {
    const SampleFile sample(
        pellamor::fenwold::SampleCompanyOptions{.customers = names - names / 10, .employees = names / 10});
    const std::string request =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE FWXML PUBLIC "
        "'-//BRENNICK//DTD FWXML ZEZ 3.0//EN' ><FWXML><FWXMLMsgsRq onError = \"continueOnError\">"
        "<EntityQueryRq requestID = \"1\"><ActiveStatus>All</ActiveStatus></EntityQueryRq></FWXMLMsgsRq></FWXML>";
    answer.response = ProductSession(sample.Path()).ProcessRequest(request);
    answer.names = NamesIn(answer.response);
  }
  return answer;
}

void BM_GetAllPrepared(benchmark::State& state) {
  const Answer& all = AllNames(static_cast<int>(state.range(0)));
  pellamor::bench_support::MeasureGetAllPrepared<Entities>(state, all.response, all.names);
}

// Five iterations at each size, after the cold call.
BENCHMARK(BM_GetAllPrepared)->Apply(AtCompanySizes);

}  // namespace

BENCHMARK_MAIN();
