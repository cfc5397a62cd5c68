// Building a commit-sized request and joining it: every element goes through
// the builder's version gate and escaping, and the join happens once. The
// time per element should not grow with the request (BigO reports N).
#include <benchmark/benchmark.h>

#include <string>

#include "pellamor/core/SessionState.h"
#include "pellamor/core/xmlBldr.h"

namespace {

using pellamor::automation::Currency;

constexpr int ElementsPerRecord = 8;

// One add request of a customer, eight elements; n makes every value differ.
void WriteCustomerAdd(pellamor::xmlBldr& builder, int n) {
  const std::string id = std::to_string(n);
  builder.OpenAggregate("CustomerAddRq", "requestID", id);
  builder.OpenAggregateOnly("CustomerAdd");
  builder.CreateElement("Name", "Customer " + id);
  builder.CreateElement("CompanyName", "Smith & Caf\xC3\xA9 Ltd " + id);
  builder.CreateElement("FirstName", "Ren\xC3\xA9");
  builder.CreateElement("LastName", "Smith");
  builder.CreateElement2("Phone", "555-0100", false, Currency());
  builder.CreateElement2("Email", "customer" + id + "@example.com", false, Currency());
  builder.CreateElement("Notes", "Prefers <email> contact; \"priority\" account, 5\xE2\x82\xAC fee.",
                        Currency::FromInteger(2));
  builder.CreateElement("AccountNumber", id);
  builder.EndAggregate("CustomerAdd");
  builder.EndAggregate("CustomerAddRq");
}

void BuildAndJoinRequest(benchmark::State& state) {
  pellamor::Session().fwXMLVersion = "2.0";
  pellamor::Session().fwXMLVersionNumber = Currency::FromInteger(2);
  const auto elements = static_cast<int>(state.range(0));
  pellamor::automation::Ref<pellamor::xmlBldr> builder = pellamor::automation::New<pellamor::xmlBldr>();
  size_t bytes = 0;
  for (auto _ : state) {
    builder->NewClear();
    for (int record = 0; record < elements / ElementsPerRecord; ++record) WriteCustomerAdd(*builder, record);
    const std::string request = builder->GetXML();
    bytes = request.size();
    benchmark::DoNotOptimize(request.data());
  }
  state.SetItemsProcessed(state.iterations() * elements);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.SetComplexityN(elements);
}

BENCHMARK(BuildAndJoinRequest)
    ->Arg(12'500)
    ->Arg(25'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
