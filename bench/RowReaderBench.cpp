// The one-pass row reader over the product's answers, against pugixml parsing
// the same bytes, timed in the same iteration (bench/README.md gives the
// method; the counter `ratio` is how many times more CPU the row pass
// spends):
//   Customers  ResponseRows::Read by the customers' key rule (ParentRef's
//              FullName + ":" + Name) of the simulated product's answer for
//              10,000 and 100,000 customers of a sample company
//   Items      the same by ListID, of 10,000 and 100,000 items of every kind
//              built so far                      vs  pugixml parsing it
// Each reports `row_bytes_per_row`, the heap of the rows per row with the
// values they keep apart (`text_bytes_per_row`), and, as every benchmark,
// `load_average`.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "bench/BenchSupport.h"
#include "bench/ItemQueryResponse.h"
#include "pellamor/base/ResponseRows.h"

namespace {

using pellamor::ResponseRows;
using pellamor::RowKeyRule;
using pellamor::bench_support::AtCompanySizes;
using pellamor::bench_support::MeasureAgainst;
using pellamor::bench_support::ParseWithPugixml;

// The row pass over `response` against pugixml parsing it. Each iteration
// hands the reader its own copy of the text, untimed, as the product's answer
// arrives; the rows and the text are freed inside the timed call, as the
// floor's document is. A pass that reads other than `rows` rows stops the run.
void MeasureRowPass(benchmark::State& state, const std::string& response, RowKeyRule keyRule, size_t rows) {
  std::string handed;
  MeasureAgainst(
      state,
      [&] {
        const ResponseRows read = ResponseRows::Read(std::move(handed), keyRule);
        if (read.Rows().size() != rows) std::abort();
      },
      [&] { ParseWithPugixml(response); },
      [&] { handed = response; });
  const ResponseRows kept = ResponseRows::Read(response, keyRule);
  state.counters["row_bytes_per_row"] = static_cast<double>(kept.RowBytes()) / static_cast<double>(rows);
  state.counters["text_bytes_per_row"] = static_cast<double>(kept.TextBytes()) / static_cast<double>(rows);
  state.counters["response_bytes"] = static_cast<double>(response.size());
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_Customers(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  MeasureRowPass(state, pellamor::bench_support::CustomerQueryResponse(customers), RowKeyRule::FullName,
                 static_cast<size_t>(customers));
}

void BM_Items(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  MeasureRowPass(state, pellamor::bench_support::ItemQueryResponse(items), RowKeyRule::ListID,
                 static_cast<size_t>(items));
}

// Five iterations at each size, after the cold call.
BENCHMARK(BM_Customers)->Apply(AtCompanySizes);
BENCHMARK(BM_Items)->Apply(AtCompanySizes);

}  // namespace

BENCHMARK_MAIN();
