// The generic list reader over 50,000 customers: GetByActiveStatus reading
// the list identifier and full name of every customer from the response that
// the simulated product writes at fwXML 4.0, against a bare pugixml parse of
// the same text.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <cstdlib>
#include <string>

#include "bench/BenchSupport.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/extensions/GenericReaders.h"

namespace {

using pellamor::automation::New;
using pellamor::bench_support::MeasureAgainst;
using pellamor::bench_support::PreparedProcessor;
using pellamor::bench_support::ProductSession;
using pellamor::bench_support::SampleFile;

constexpr const char* kRequest =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 4.0//EN' >"
    "<FWXML><FWXMLMsgsRq onError = \"continueOnError\"><CustomerQueryRq><ActiveStatus>ActiveOnly</ActiveStatus>"
    "<IncludeRetElement>ListID</IncludeRetElement><IncludeRetElement>FullName</IncludeRetElement>"
    "</CustomerQueryRq></FWXMLMsgsRq></FWXML>";

// The product's answer to the reader's request, made once per size.
std::string ResponseOf(int customers) {
  const SampleFile sample(customers);
  ProductSession product(sample.Path());
  return product.ProcessRequest(kRequest);
}

void BM_ListEntriesGetByActiveStatus(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  const std::string response = ResponseOf(customers);
  PreparedProcessor::InstallInSession(response);
  pellamor::Session().fwXMLVersionNumber = pellamor::automation::Currency::Parse("4");
  const auto entries = New<pellamor::ListEntries>();
  entries->SetListType(pellamor::foListCustomers);
  pellamor::automation::BoundedArray<pellamor::foFields> fields(1, 2);
  fields(1) = pellamor::foFldListId;
  fields(2) = pellamor::foFldFullName;
  entries->SetFields(fields);
  MeasureAgainst(
      state,
      [&] {
        entries->GetByActiveStatus(pellamor::fwStatusActive);
        if (entries->Count() == 0) std::abort();
      },
      [&] {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(response.data(), response.size()).status);
      });
  state.counters["response_bytes"] = static_cast<double>(response.size());
}

BENCHMARK(BM_ListEntriesGetByActiveStatus)->Arg(50'000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
