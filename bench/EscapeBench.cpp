// Escaping request values: mostly plain text, with the XML specials,
// characters of Windows-1252 above 127 and characters outside it mixed in.
// The time per byte should not grow with the text (BigO reports N).
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "pellamor/core/xmlBldr.h"

namespace {

constexpr int64_t MegaByte = 1 << 20;

// Some 200 bytes of what customers' names, addresses and notes hold.
constexpr std::string_view Sample =
    "Smith & Sons <Wholesale> \"Caf\xC3\xA9 du Parc\", 12 High Street, Middleton. "
    "Prices in \xE2\x82\xAC and \xC2\xA3; contact r\xC3\xA9mi@example.com. "
    "\xE2\x80\x9CPriority\xE2\x80\x9D account \xE4\xB8\xAD\xE6\x96\x87 O'Brien\t\r\n";

std::string MixedText(int64_t bytes) {
  std::string text;
  text.reserve(static_cast<size_t>(bytes) + Sample.size());
  while (static_cast<int64_t>(text.size()) < bytes) text += Sample;
  return text;
}

void EscapeMixedText(benchmark::State& state) {
  const std::string text = MixedText(state.range(0));
  for (auto _ : state) {
    const std::string escaped = pellamor::xmlBldr::EscapeXML(text);
    benchmark::DoNotOptimize(escaped.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.SetComplexityN(static_cast<int64_t>(text.size()));
}

BENCHMARK(EscapeMixedText)
    ->Arg(MegaByte * 5 / 4)
    ->Arg(MegaByte * 5 / 2)
    ->Arg(5 * MegaByte)
    ->Arg(10 * MegaByte)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
