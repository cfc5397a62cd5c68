// The simulated product answering a CustomerQueryRq for 10,000 customers of a
// sample company file: the time of one ProcessRequest, and the size of the
// response as the counter response_bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/automation/Object.h"
#include "platform/fenwold/RequestProcessor.h"
#include "platform/fenwold/SampleCompany.h"

namespace {

constexpr int kCustomers = 10'000;

// The sample company, made once for every run and removed at exit.
class SampleFile {
public:
  SampleFile() {
    std::string folder = (std::filesystem::temp_directory_path() / "fenwold-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    folder_ = folder;
    fenwold::WriteSampleCompany(Path(), {.customers = kCustomers});
  }
  ~SampleFile() { std::filesystem::remove_all(folder_); }
  std::filesystem::path Path() const { return folder_ / "Customers.fww"; }

private:
  std::filesystem::path folder_;
};

const SampleFile& Sample() {
  static const SampleFile sample;
  return sample;
}

void BM_CustomerQueryAll(benchmark::State& state) {
  auto processor = automation::New<fenwold::RequestProcessor>();
  processor->OpenConnection("", "Benchmark");
  const std::string ticket = processor->BeginSession(Sample().Path().string(), 2);
  const std::string request =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE FWXML PUBLIC "
      "'-//BRENNICK//DTD FWXML ZEZ 3.0//EN' ><FWXML><FWXMLMsgsRq onError = \"continueOnError\">"
      "<CustomerQueryRq requestID = \"1\"><ActiveStatus>All</ActiveStatus></CustomerQueryRq>"
      "</FWXMLMsgsRq></FWXML>";
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string response = processor->ProcessRequest(ticket, request);
    bytes = response.size();
    benchmark::DoNotOptimize(response.data());
  }
  state.counters["response_bytes"] = static_cast<double>(bytes);
  state.counters["customers"] = kCustomers;
  processor->CloseConnection();
}
BENCHMARK(BM_CustomerQueryAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
