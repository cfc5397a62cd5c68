// Shared by the benchmarks: a sample company file, the simulated product in
// the session, and the timing of a library operation against its floor in
// the same iteration (bench/README.md says how and why).
#pragma once

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/PreparedProcessor.h"
#include "platform/automation/Object.h"
#include "platform/fenwold/RequestProcessor.h"
#include "platform/fenwold/SampleCompany.h"

namespace pellamor::bench_support {

// A sample company of `customers` customers (or made with other options) in a
// temporary folder, removed with the object.
class SampleFile {
public:
  explicit SampleFile(int customers) : SampleFile(fenwold::SampleCompanyOptions{.customers = customers}) {}
  explicit SampleFile(const fenwold::SampleCompanyOptions& options) {
    std::string folder = (std::filesystem::temp_directory_path() / "fenwold-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    folder_ = folder;
    fenwold::WriteSampleCompany(Path(), options);
  }
  SampleFile(const SampleFile&) = delete;
  SampleFile& operator=(const SampleFile&) = delete;
  ~SampleFile() { std::filesystem::remove_all(folder_); }
  std::filesystem::path Path() const { return folder_ / "Customers.fww"; }

private:
  std::filesystem::path folder_;
};

// A machine of its own in a temporary folder, for the contact-sync
// components: the registry names C:\Data as the data folder, which exists.
// Removed with the object.
class TemporaryMachine {
public:
  explicit TemporaryMachine(const std::string& prefix) {
    std::string folder = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    root_ = folder;
    setenv("PELLAMOR_REGISTRY_FILE", (root_ / "registry.txt").c_str(), 1);
    setenv("PELLAMOR_DRIVE_ROOT", (root_ / "drives").c_str(), 1);
    setenv("PELLAMOR_COMMON_APPDATA", (root_ / "common-appdata").c_str(), 1);
    std::ofstream(root_ / "registry.txt")
        << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders]\n"
           "\"Common AppData\"=\"C:\\\\Data\"\n";
    std::filesystem::create_directories(TanderaFolder());
  }
  TemporaryMachine(const TemporaryMachine&) = delete;
  TemporaryMachine& operator=(const TemporaryMachine&) = delete;
  ~TemporaryMachine() { std::filesystem::remove_all(root_); }

  const std::filesystem::path& Root() const noexcept { return root_; }
  std::filesystem::path TanderaFolder() const { return root_ / "drives" / "c" / "Data" / "Brennick" / "Tandera"; }

private:
  std::filesystem::path root_;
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

// A sample company of `customers` customers, made on first use and kept for
// the run.
inline const SampleFile& CustomerSample(int customers) {
  static std::map<int, std::unique_ptr<SampleFile>> samples;
  std::unique_ptr<SampleFile>& sample = samples[customers];
  if (!sample) sample = std::make_unique<SampleFile>(customers);
  return *sample;
}

// The product's answer to the query for every customer of that sample
// company, made once per size.
inline const std::string& CustomerQueryResponse(int customers) {
  static std::map<int, std::string> responses;
  std::string& response = responses[customers];
  if (response.empty()) response = ProductSession(CustomerSample(customers).Path()).ProcessRequest(CustomerQueryAll());
  return response;
}

// A commit's request cut before every occurrence of `cutBefore` (its add
// requests), as a builder writes its pieces; a commit's floor appends them.
inline std::vector<std::string> PiecesOf(const std::string& request, std::string_view cutBefore) {
  std::vector<std::string> pieces;
  size_t from = 0;
  for (size_t at = request.find(cutBefore, 1); at != std::string::npos; at = request.find(cutBefore, at + 1)) {
    pieces.push_back(request.substr(from, at - from));
    from = at;
  }
  pieces.push_back(request.substr(from));
  return pieces;
}

// Wall and process CPU time together, in seconds.
struct Instant {
  double wall;
  double cpu;

  static Instant Now() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const auto wall = std::chrono::steady_clock::now().time_since_epoch();
    return {std::chrono::duration<double>(wall).count(), static_cast<double>(cpu.tv_sec) + cpu.tv_nsec * 1e-9};
  }
  Instant operator-(const Instant& earlier) const { return {wall - earlier.wall, cpu - earlier.cpu}; }
};

template <class Work> Instant TimeOf(Work&& work) {
  const Instant start = Instant::Now();
  work();
  return Instant::Now() - start;
}

// A line of /proc/self/status in MiB: VmRSS (resident now) or VmHWM (its
// peak since the last restart).
inline double StatusMB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word)
    if (word == field) {
      double kilobytes = 0;
      status >> kilobytes;
      return kilobytes / 1024;
    }
  return 0;
}

// How far the resident set rises above where it stood while `work` runs: the
// kernel restarts the peak at the present size when "5" is written to
// clear_refs.
template <class Work> double PeakGrowthMB(Work&& work) {
  std::ofstream("/proc/self/clear_refs") << "5";
  const double before = StatusMB("VmRSS:");
  work();
  return StatusMB("VmHWM:") - before;
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

inline double Milliseconds(double seconds) { return seconds * 1000; }

// Runs `library` and its floor `baseline` in every iteration, each after
// `prepare` (untimed: it hands the library fresh input without charging a
// copy to either side). The first pair is the cold call, reported apart with
// the peak memory of each side; the iterations after it give the medians of
// CPU and wall time and of the per-iteration ratios library / floor. The
// benchmark must be registered with UseManualTime; its time is the wall time
// of the library.
template <class Library, class Baseline, class Prepare>
void MeasureAgainst(benchmark::State& state, Library&& library, Baseline&& baseline, Prepare&& prepare) {
  prepare();
  Instant cold{};
  state.counters["peak_growth_mb"] = PeakGrowthMB([&] { cold = TimeOf(library); });
  Instant coldFloor{};
  state.counters["floor_peak_growth_mb"] = PeakGrowthMB([&] { coldFloor = TimeOf(baseline); });

  std::vector<double> libraryCpu, libraryWall, floorCpu, floorWall, cpuRatio, wallRatio;
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    state.ResumeTiming();
    const Instant spent = TimeOf(library);
    const Instant floor = TimeOf(baseline);
    state.SetIterationTime(spent.wall);
    libraryCpu.push_back(spent.cpu);
    libraryWall.push_back(spent.wall);
    floorCpu.push_back(floor.cpu);
    floorWall.push_back(floor.wall);
    cpuRatio.push_back(spent.cpu / floor.cpu);
    wallRatio.push_back(spent.wall / floor.wall);
  }
  state.counters["ratio"] = Median(cpuRatio);
  state.counters["wall_ratio"] = Median(wallRatio);
  state.counters["cpu_ms"] = Milliseconds(Median(libraryCpu));
  state.counters["floor_cpu_ms"] = Milliseconds(Median(floorCpu));
  state.counters["wall_ms"] = Milliseconds(Median(libraryWall));
  state.counters["floor_wall_ms"] = Milliseconds(Median(floorWall));
  state.counters["cold_cpu_ms"] = Milliseconds(cold.cpu);
  state.counters["cold_wall_ms"] = Milliseconds(cold.wall);
  state.counters["cold_ratio"] = cold.cpu / coldFloor.cpu;
}

template <class Library, class Baseline>
void MeasureAgainst(benchmark::State& state, Library&& library, Baseline&& baseline) {
  MeasureAgainst(state, library, baseline, [] {});
}

// GetAll of a new collection from a prepared response, against pugixml
// parsing that response; a GetAll that finds other than `members` records
// stops the run.
template <class Collection>
void MeasureGetAllPrepared(benchmark::State& state, const std::string& response, int32_t members) {
  const automation::Ref<PreparedProcessor> processor = PreparedProcessor::InstallInSession({});
  const automation::Ref<Collection> collection = automation::New<Collection>();
  MeasureAgainst(
      state,
      [&] {
        if (collection->GetAll() != members) std::abort();
      },
      [&] {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(response.data(), response.size()).status);
      },
      [&] { processor->Prepare(response); });
  state.counters["response_bytes"] = static_cast<double>(response.size());
  state.counters["records"] = members;
}

}  // namespace pellamor::bench_support
