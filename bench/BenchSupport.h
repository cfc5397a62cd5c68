// Shared by the benchmarks: a sample company file, the simulated product in
// the session, and the timing of a library operation against its floor in
// the same iteration (bench/README.md says how and why).
#pragma once

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/PreparedProcessor.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"
#include "platform/fenwold/RequestProcessor.h"
#include "platform/fenwold/SampleCompany.h"
#include "platform/system/TextFile.h"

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

// A file in the temporary folder, removed with the object. Its name begins
// with the process's id: benchmark programs run side by side, one to a core,
// and would otherwise write and remove each other's files.
class TempFile {
public:
  explicit TempFile(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name)) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() { std::filesystem::remove(path_); }
  std::string Path() const { return path_.string(); }

private:
  std::filesystem::path path_;
};

inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A request of `messages`, as the library writes it.
inline std::string RequestOf(std::string_view messages) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE FWXML PUBLIC "
         "'-//BRENNICK//DTD FWXML ZEZ 3.0//EN' ><FWXML><FWXMLMsgsRq onError = \"continueOnError\">" +
         std::string(messages) + "</FWXMLMsgsRq></FWXML>";
}

// The request every customer benchmark asks: all customers, as the library
// writes it.
inline const std::string& CustomerQueryAll() {
  static const std::string request =
      RequestOf("<CustomerQueryRq requestID = \"1\"><ActiveStatus>All</ActiveStatus></CustomerQueryRq>");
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

// The CPU time that a measurement counts, in seconds: this process's, and
// that of the server process on this machine that does part of the work
// when there is one (a database server), read from its /proc/<pid>/stat: its
// user and system time over all its threads, in clock ticks.
struct CpuCounted {
  pid_t server = 0;  // none

  double Seconds() const {
    timespec own{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &own);
    return static_cast<double>(own.tv_sec) + own.tv_nsec * 1e-9 + ServerSeconds();
  }

  double ServerSeconds() const {
    if (server == 0) return 0;
    std::ifstream stat("/proc/" + std::to_string(server) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) std::abort();
    // Past the name in parentheses, which may hold blanks: the state is the
    // third field and utime, stime the fourteenth and fifteenth.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int skipped = 3; skipped < 14; ++skipped) fields >> field;
    double user = 0, system = 0;
    if (!(fields >> user >> system)) std::abort();
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
};

// Wall and CPU time together, in seconds.
struct Instant {
  double wall;
  double cpu;

  static Instant Now(const CpuCounted& counted = {}) {
    const auto wall = std::chrono::steady_clock::now().time_since_epoch();
    return {std::chrono::duration<double>(wall).count(), counted.Seconds()};
  }
  Instant operator-(const Instant& earlier) const { return {wall - earlier.wall, cpu - earlier.cpu}; }
};

template <class Work> Instant TimeOf(Work&& work, const CpuCounted& counted = {}) {
  const Instant start = Instant::Now(counted);
  work();
  return Instant::Now(counted) - start;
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
// of the library. The CPU time is this process's, and a server's beside it
// when `counted` names one.
template <class Library, class Baseline, class Prepare>
void MeasureAgainst(benchmark::State& state, Library&& library, Baseline&& baseline, Prepare&& prepare,
                    const CpuCounted& counted = {}) {
  prepare();
  Instant cold{};
  state.counters["peak_growth_mb"] = PeakGrowthMB([&] { cold = TimeOf(library, counted); });
  Instant coldFloor{};
  state.counters["floor_peak_growth_mb"] = PeakGrowthMB([&] { coldFloor = TimeOf(baseline, counted); });

  std::vector<double> libraryCpu, libraryWall, floorCpu, floorWall, cpuRatio, wallRatio;
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    state.ResumeTiming();
    const Instant spent = TimeOf(library, counted);
    const Instant floor = TimeOf(baseline, counted);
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
  // The machine's load over the last minute, as the iterations end: figures
  // taken on a busy machine say so beside them.
  double load = 0;
  if (getloadavg(&load, 1) == 1) state.counters["load_average"] = load;
}

template <class Library, class Baseline>
void MeasureAgainst(benchmark::State& state, Library&& library, Baseline&& baseline) {
  MeasureAgainst(state, library, baseline, [] {});
}

// How the benchmarks that time themselves run: five iterations, every
// iteration's time set by the benchmark itself (SetIterationTime), shown in
// milliseconds. Those that take arguments of their own give them beside it.
inline void TimedRuns(benchmark::internal::Benchmark* bench) {
  bench->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// How the simulated product's benchmarks run: over company files of 10,000
// and 100,000 records, each as TimedRuns.
inline void AtCompanySizes(benchmark::internal::Benchmark* bench) { TimedRuns(bench->Arg(10'000)->Arg(100'000)); }

// ---- The operations every collection is measured on, each the same way ----
// (bench/README.md tables them: GetAllPrepared, GetAllReadFields,
// LoadFromXml, SaveToXml, CommitStored and the look-up by identifier.)

inline void ParseWithPugixml(std::string_view text) {
  pugi::xml_document document;
  benchmark::DoNotOptimize(document.load_buffer(text.data(), text.size()).status);
}

// What GetAllPrepared does after GetAll: nothing.
struct ReadNothing {
  template <class Record> void operator()(const Record&) const noexcept {}
};

// A collection holding every record of the prepared response, read by
// GetAll; a load that finds other than `members` records stops the run.
template <class Collection>
automation::Ref<Collection> LoadedFrom(std::string response, int32_t members) {
  PreparedProcessor::InstallInSession(std::move(response));
  const automation::Ref<Collection> loaded = automation::New<Collection>();
  if (loaded->GetAll() != members) std::abort();
  return loaded;
}

// GetAll of a collection from a prepared response, then `read` of every
// member in turn (through Item, as a client reads them), against pugixml
// parsing that response; a GetAll that finds other than `members` records
// stops the run. Also the heap a collection keeps per record after GetAll,
// the response and its document gone (mallinfo2 before and after), and,
// where `read` reads something, after `read` of every member.
template <class Collection, class Read = ReadNothing>
void MeasureGetAllPrepared(benchmark::State& state, const std::string& response, int32_t members, Read read = {}) {
  const automation::Ref<PreparedProcessor> processor = PreparedProcessor::InstallInSession({});
  const automation::Ref<Collection> collection = automation::New<Collection>();
  MeasureAgainst(
      state,
      [&] {
        if (collection->GetAll() != members) std::abort();
        if constexpr (!std::is_same_v<Read, ReadNothing>)
          for (int32_t at = 1; at <= members; ++at) read(*collection->Item(automation::Variant(at)));
      },
      [&] { ParseWithPugixml(response); }, [&] { processor->Prepare(response); });
  state.counters["response_bytes"] = static_cast<double>(response.size());
  state.counters["records"] = members;

  const size_t before = mallinfo2().uordblks;
  const automation::Ref<Collection> kept = automation::New<Collection>();
  processor->Prepare(response);
  kept->GetAll();
  const auto perRecord = [&] {
    return (static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before)) / members;
  };
  state.counters["retained_bytes_per_record"] = perRecord();
  if constexpr (!std::is_same_v<Read, ReadNothing>) {
    for (int32_t at = 1; at <= members; ++at) read(*kept->Item(automation::Variant(at)));
    state.counters["retained_bytes_per_record_read"] = perRecord();
  }
}

// A save file of every member of `collection`, against writing the same
// bytes with the same durability (winsys::WriteTextFile: a temporary
// sibling, fsync, rename).
template <class Collection> void MeasureSaveToXml(benchmark::State& state, Collection& collection) {
  const TempFile saved("pellamor-bench-save.xml");
  const TempFile copy("pellamor-bench-copy.xml");
  collection.SaveToXml(saved.Path());
  const std::string bytes = ReadWhole(saved.Path());
  MeasureAgainst(
      state, [&] { benchmark::DoNotOptimize(collection.SaveToXml(saved.Path())); },
      [&] { winsys::WriteTextFile(copy.Path(), bytes); });
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

// The members of the save file of `filled` loaded into a new collection,
// against pugixml loading that file.
template <class Collection> void MeasureLoadFromXml(benchmark::State& state, Collection& filled) {
  const TempFile saved("pellamor-bench-load.xml");
  filled.SaveToXml(saved.Path());
  const int32_t members = filled.Count();
  const automation::Ref<Collection> collection = automation::New<Collection>();
  MeasureAgainst(
      state,
      [&] {
        collection->LoadFromXml(saved.Path());
        if (collection->Count() != members) std::abort();
      },
      [&] {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_file(saved.Path().c_str()).status);
      });
}

// 10,000 look-ups of members by their identifiers (`find`, a hit each),
// spread over the members, against a hash map's find of the same texts.
template <class Find>
void MeasureLookups(benchmark::State& state, const std::vector<std::string>& identifiers, Find&& find) {
  constexpr size_t kLookups = 10'000;
  std::unordered_map<std::string, size_t> positions;
  for (size_t at = 0; at < identifiers.size(); ++at) positions.emplace(identifiers[at], at);
  std::vector<std::string> wanted;
  for (size_t i = 0; i < kLookups; ++i) wanted.push_back(identifiers[i * identifiers.size() / kLookups]);
  MeasureAgainst(
      state,
      [&] {
        for (const std::string& identifier : wanted) benchmark::DoNotOptimize(find(identifier));
      },
      [&] {
        for (const std::string& identifier : wanted) benchmark::DoNotOptimize(positions.find(identifier));
      });
}

// The text a product that stores every record gives to `request`: each
// <{kind}AddRq requestID="n"> answered by status 0 and a <{kind}Ret> of
// `identity(n)` (the identifiers the product assigns) followed by what the
// add sent.
inline std::string StoredAnswerTo(const std::string& request, const std::string& kind,
                                  const std::function<std::string(const std::string& requestID)>& identity) {
  pugi::xml_document sent;
  if (!sent.load_buffer(request.data(), request.size())) std::abort();
  // pugixml keeps the names it is given, so they must outlive the loops.
  const std::string addRequest = kind + "AddRq", addBody = kind + "Add";
  std::ostringstream answer;
  answer << "<?xml version=\"1.0\" ?><FWXML><FWXMLMsgsRs>";
  for (const pugi::xml_node add : sent.child("FWXML").child("FWXMLMsgsRq").children(addRequest.c_str())) {
    const std::string requestID = add.attribute("requestID").value();
    answer << "<" << kind << "AddRs requestID=\"" << requestID
           << "\" statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\"><" << kind << "Ret>"
           << identity(requestID);
    for (const pugi::xml_node field : add.child(addBody.c_str()).children())
      field.print(answer, "", pugi::format_raw);
    answer << "</" << kind << "Ret></" << kind << "AddRs>";
  }
  answer << "</FWXMLMsgsRs></FWXML>";
  return answer.str();
}

// The identifiers the product gives a transaction it stores.
inline std::string StoredTxnIdentity(const std::string& requestID) {
  return "<TxnID>" + requestID +
         "-1700000000</TxnID><TimeCreated>2024-01-09T08:00:00</TimeCreated><TimeModified>2024-01-09T08:00:00"
         "</TimeModified><EditSequence>1700000000</EditSequence><TxnNumber>" +
         requestID + "</TxnNumber>";
}

// A query's answer of status 0 holding `rets`, the Ret elements of records
// of the kind, as the product writes it.
inline std::string QueryAnswerOf(const std::string& kind, const std::string& rets) {
  return "<?xml version=\"1.0\" ?><FWXML><FWXMLMsgsRs><" + kind +
         "QueryRs requestID=\"1\" statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">" + rets +
         "</" + kind + "QueryRs></FWXMLMsgsRs></FWXML>";
}

// The identifiers the product gives a list record it stores.
inline std::string StoredListIdentity(const std::string& requestID) {
  return "<ListID>" + requestID +
         "-1700000000</ListID><TimeCreated>2023-01-09T08:00:00</TimeCreated><TimeModified>2023-01-09T08:00:00"
         "</TimeModified><EditSequence>1700000000</EditSequence>";
}

// A commit of new records to a product that stores every one, against
// appending the pieces of its request (cut before each `<{kind}AddRq`) into a
// text that keeps its buffer, as the builder does, and parsing the product's
// answer with pugixml: the least that sending and reading back can cost.
// `addNew` fills the master
// collection with the same new records before each iteration, untimed; the
// product's answer is made once from the first request, so each iteration
// reads as many Ret elements as it sent adds.
template <class Collection, class AddNew>
void MeasureCommitStored(benchmark::State& state, Collection& master, const std::string& kind, AddNew&& addNew,
                         const std::function<std::string(const std::string& requestID)>& identity) {
  const automation::Ref<PreparedProcessor> processor =
      PreparedProcessor::InstallInSession("<?xml version=\"1.0\" ?><FWXML/>");
  // After the first library object, whose thread start-up turns ErrorMode
  // on: the first commit, unanswered, returns its entries.
  pellamor::Session().errorMode = false;
  master.SetIsMaster(true);
  addNew(master);
  master.Commit();
  const std::string request = processor->LastRequest();
  const std::string stored = StoredAnswerTo(request, kind, identity);
  const std::vector<std::string> pieces = PiecesOf(request, "<" + kind + "AddRq");
  processor->SetKeepsRequests(false);
  std::string joined;
  MeasureAgainst(
      state,
      [&] {
        if (master.Commit() != 0) std::abort();
      },
      [&] {
        joined.clear();
        for (const std::string& piece : pieces) joined += piece;
        benchmark::DoNotOptimize(joined.data());
        ParseWithPugixml(stored);
      },
      [&] {
        master.Clear();
        addNew(master);
        processor->Prepare(stored);
      });
  state.counters["request_bytes"] = static_cast<double>(request.size());
  state.counters["answer_bytes"] = static_cast<double>(stored.size());
}

}  // namespace pellamor::bench_support
