// Shared by the benchmarks: a sample company file, the simulated product in
// the session, and the timing of a library operation against
// its bare baseline in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/PreparedProcessor.h"
#include "platform/automation/Object.h"
#include "platform/fenwold/RequestProcessor.h"
#include "platform/fenwold/SampleCompany.h"

namespace bench_support {

// A sample company of `customers` customers in a temporary folder, removed
// with the object.
class SampleFile {
public:
  explicit SampleFile(int customers) {
    std::string folder = (std::filesystem::temp_directory_path() / "fenwold-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    folder_ = folder;
    fenwold::WriteSampleCompany(Path(), {.customers = customers});
  }
  SampleFile(const SampleFile&) = delete;
  SampleFile& operator=(const SampleFile&) = delete;
  ~SampleFile() { std::filesystem::remove_all(folder_); }
  std::filesystem::path Path() const { return folder_ / "Customers.fww"; }

private:
  std::filesystem::path folder_;
};

// The request every customer benchmark asks: all customers, as the library
// writes it.
inline const std::string& CustomerQueryAll() {
  static const std::string request =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE FWXML PUBLIC "
      "'-//BRENNICK//DTD FWXML ZEZ 3.0//EN' ><FWXML><FWXMLMsgsRq onError = \"continueOnError\">"
      "<CustomerQueryRq requestID = \"1\"><ActiveStatus>All</ActiveStatus></CustomerQueryRq>"
      "</FWXMLMsgsRq></FWXML>";
  return request;
}

// The simulated product, connected to a company file; closed with the object.
class ProductSession {
public:
  explicit ProductSession(const std::filesystem::path& companyFile)
      : processor_(automation::New<fenwold::RequestProcessor>()) {
    processor_->OpenConnection("", "Benchmark");
    ticket_ = processor_->BeginSession(companyFile.string(), 2);
  }
  ProductSession(const ProductSession&) = delete;
  ProductSession& operator=(const ProductSession&) = delete;
  ~ProductSession() { processor_->CloseConnection(); }

  std::string ProcessRequest(const std::string& request) { return processor_->ProcessRequest(ticket_, request); }
  // Makes this product the library's session processor at fwXML 3.0.
  void InstallInSession() const;

private:
  automation::Ref<fenwold::RequestProcessor> processor_;
  std::string ticket_;
};

inline void ProductSession::InstallInSession() const { UseInSession(processor_, ticket_); }

// Runs `library` as the benchmark's timed work and `baseline` beside it in
// every iteration, and reports how many times slower the library is as the
// counter `ratio`. The benchmark must be registered with UseManualTime.
template <class Library, class Baseline>
void MeasureAgainst(benchmark::State& state, Library&& library, Baseline&& baseline) {
  using Clock = std::chrono::steady_clock;
  Clock::duration libraryTotal{};
  Clock::duration baselineTotal{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    library();
    const Clock::time_point middle = Clock::now();
    baseline();
    const Clock::time_point end = Clock::now();
    libraryTotal += middle - start;
    baselineTotal += end - middle;
    state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
  }
  state.counters["ratio"] = std::chrono::duration<double>(libraryTotal).count() /
                            std::chrono::duration<double>(baselineTotal).count();
  state.counters["baseline_ms"] = benchmark::Counter(
      std::chrono::duration<double, std::milli>(baselineTotal).count(), benchmark::Counter::kAvgIterations);
}

}  // namespace bench_support
