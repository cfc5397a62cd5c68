// Shared by the benchmarks: a sample company file, the simulated product in
// the session, and the timing of a library operation against its floor in
// the same iteration (bench/README.md says how and why).
#pragma once

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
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

// The folder of a memory file system, where a file's durable write (fsync,
// rename) costs what the system's calls do and not what a shared disk takes
// at that moment; the temporary folder on a machine without one.
inline std::filesystem::path MemoryFolder() {
  const std::filesystem::path shared = "/dev/shm";
  std::error_code failed;
  return std::filesystem::is_directory(shared, failed) ? shared : std::filesystem::temp_directory_path();
}

// A file in the temporary folder (or `folder`), removed with the object. Its
// name begins with the process's id: benchmark programs run side by side, one
// to a core, and would otherwise write and remove each other's files.
class TempFile {
public:
  explicit TempFile(const std::string& name,
                    const std::filesystem::path& folder = std::filesystem::temp_directory_path())
      : path_(folder / (std::to_string(::getpid()) + "-" + name)) {}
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

// The requests' envelope, as the library writes it.
inline constexpr std::string_view kRequestStart =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE FWXML PUBLIC "
    "'-//BRENNICK//DTD FWXML ZEZ 3.0//EN' ><FWXML><FWXMLMsgsRq onError = \"continueOnError\">";
inline constexpr std::string_view kRequestEnd = "</FWXMLMsgsRq></FWXML>";

// A request of `messages`, as the library writes it.
inline std::string RequestOf(std::string_view messages) {
  std::string request(kRequestStart);
  request.append(messages).append(kRequestEnd);
  return request;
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

// The library's and its floor's times of every iteration, and what a
// benchmark reports of them: the medians of the CPU and wall times and of
// the per-iteration ratios library / floor, and the machine's load over the
// last minute as the iterations end (figures taken on a busy machine say so
// beside them). The benchmark's time is the wall time of the library.
struct PairedTimes {
  std::vector<double> libraryCpu, libraryWall, floorCpu, floorWall, cpuRatio, wallRatio;

  void Add(benchmark::State& state, const Instant& spent, const Instant& floor) {
    state.SetIterationTime(spent.wall);
    libraryCpu.push_back(spent.cpu);
    libraryWall.push_back(spent.wall);
    floorCpu.push_back(floor.cpu);
    floorWall.push_back(floor.wall);
    cpuRatio.push_back(spent.cpu / floor.cpu);
    wallRatio.push_back(spent.wall / floor.wall);
  }
  void Report(benchmark::State& state) const {
    state.counters["ratio"] = Median(cpuRatio);
    state.counters["wall_ratio"] = Median(wallRatio);
    state.counters["cpu_ms"] = Milliseconds(Median(libraryCpu));
    state.counters["floor_cpu_ms"] = Milliseconds(Median(floorCpu));
    state.counters["wall_ms"] = Milliseconds(Median(libraryWall));
    state.counters["floor_wall_ms"] = Milliseconds(Median(floorWall));
    double load = 0;
    if (getloadavg(&load, 1) == 1) state.counters["load_average"] = load;
  }
};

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

  PairedTimes times;
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    state.ResumeTiming();
    const Instant spent = TimeOf(library, counted);
    times.Add(state, spent, TimeOf(baseline, counted));
  }
  times.Report(state);
  state.counters["cold_cpu_ms"] = Milliseconds(cold.cpu);
  state.counters["cold_wall_ms"] = Milliseconds(cold.wall);
  state.counters["cold_ratio"] = cold.cpu / coldFloor.cpu;
}

template <class Library, class Baseline>
void MeasureAgainst(benchmark::State& state, Library&& library, Baseline&& baseline) {
  MeasureAgainst(state, library, baseline, [] {});
}

// The heap taken since it was made (mallinfo2), per record: the blocks that
// the allocator maps on their own (past its threshold: a long text, the rows
// of a large answer) with the others.
class HeapPerRecord {
public:
  explicit HeapPerRecord(int32_t records) noexcept : before_(InUse()), records_(records) {}
  double operator()() const noexcept {
    return (static_cast<double>(InUse()) - static_cast<double>(before_)) / records_;
  }
  static size_t InUse() noexcept {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
  }

private:
  size_t before_;
  int32_t records_;
};

// The page faults the process took since it was made (getrusage): memory
// touched for the first time since the kernel mapped it.
class PageFaults {
public:
  PageFaults() noexcept : before_(Taken()) {}
  int64_t operator()() const noexcept { return Taken() - before_; }

private:
  static int64_t Taken() noexcept {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
  }
  int64_t before_;
};

// How the cost of each record grows with the number of records: in every
// iteration `work` on `large` records (after `prepare` of them, untimed)
// against the same work on `small` records done large / small times over
// (each after its own `prepare`, untimed), both in the same iteration, so
// that `ratio` is the cost of a record at the large size over its cost at
// the small one. Also the heap that the large size's records hold a record
// after `prepare` (mallinfo2), as `heap_bytes_per_record`, and after `work`
// too, as `heap_bytes_per_record_after`, counted from after `release`, which
// lets go of the records before (untimed, before each `prepare`); and the
// page faults that `work` takes on every thousand records at either size
// (getrusage), as `faults_per_thousand_records` and
// `floor_faults_per_thousand_records`. The first iteration's ratio and faults
// are reported apart (`first_ratio`, `first_faults_per_thousand_records`): it
// finds no room that work on the large size left behind.
template <class Release, class Prepare, class Work>
void MeasureAtScale(benchmark::State& state, int32_t small, int32_t large, Release&& release, Prepare&& prepare,
                    Work&& work) {
  PairedTimes times;
  for (auto _ : state) {
    release();
    const HeapPerRecord heldPerRecord(large);
    prepare(large);
    state.counters["heap_bytes_per_record"] = heldPerRecord();
    const PageFaults largeFaults;
    const Instant spent = TimeOf([&] { work(large); });
    const double faultsPerThousand = static_cast<double>(largeFaults()) * 1000.0 / large;
    state.counters["faults_per_thousand_records"] = faultsPerThousand;
    if (times.cpuRatio.empty()) state.counters["first_faults_per_thousand_records"] = faultsPerThousand;
    state.counters["heap_bytes_per_record_after"] = heldPerRecord();
    Instant floor{};
    int64_t floorFaults = 0;
    for (int32_t done = 0; done < large; done += small) {
      release();
      prepare(small);
      const PageFaults faults;
      const Instant once = TimeOf([&] { work(small); });
      floorFaults += faults();
      floor = {floor.wall + once.wall, floor.cpu + once.cpu};
    }
    state.counters["floor_faults_per_thousand_records"] = static_cast<double>(floorFaults) * 1000.0 / large;
    times.Add(state, spent, floor);
  }
  times.Report(state);
  state.counters["first_ratio"] = times.cpuRatio.front();
  state.counters["cpu_us_per_record"] = Milliseconds(Median(times.libraryCpu)) * 1000 / large;
  state.counters["floor_cpu_us_per_record"] = Milliseconds(Median(times.floorCpu)) * 1000 / large;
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

// New collections, each holding every record of a prepared response as a
// first GetAll leaves them (no record made yet, nothing indexed); a GetAll
// that finds other than `members` records stops the run. The response is
// handed to the prepared processor before each read.
template <class Collection> class FreshlyRead {
public:
  FreshlyRead(const std::string& response, int32_t members)
      : processor_(PreparedProcessor::InstallInSession({})), response_(response), members_(members) {}

  automation::Ref<Collection> operator()() const {
    processor_->Prepare(response_);
    const automation::Ref<Collection> read = automation::New<Collection>();
    if (read->GetAll() != members_) std::abort();
    return read;
  }

private:
  automation::Ref<PreparedProcessor> processor_;
  const std::string& response_;
  int32_t members_;
};

// A collection holding every record of the prepared response, read by
// GetAll.
template <class Collection>
automation::Ref<Collection> LoadedFrom(const std::string& response, int32_t members) {
  return FreshlyRead<Collection>(response, members)();
}

// GetAll from a prepared response into a new, empty collection, then `read`
// of every member in turn (through Item, as a client reads them), against
// pugixml parsing that response; a GetAll that finds other than `members`
// records stops the run. The collection is made, and the one before
// released, untimed before each iteration. Also the heap a collection keeps
// per record after GetAll, the response and its document gone (mallinfo2
// before and after), and, where `read` reads something, after `read` of
// every member.
template <class Collection, class Read = ReadNothing>
void MeasureGetAllPrepared(benchmark::State& state, const std::string& response, int32_t members, Read read = {}) {
  const automation::Ref<PreparedProcessor> processor = PreparedProcessor::InstallInSession({});
  automation::Ref<Collection> collection;
  MeasureAgainst(
      state,
      [&] {
        if (collection->GetAll() != members) std::abort();
        if constexpr (!std::is_same_v<Read, ReadNothing>)
          for (int32_t at = 1; at <= members; ++at) read(*collection->Item(automation::Variant(at)));
      },
      [&] { ParseWithPugixml(response); },
      [&] {
        collection = nullptr;
        collection = automation::New<Collection>();
        processor->Prepare(response);
      });
  state.counters["response_bytes"] = static_cast<double>(response.size());
  state.counters["records"] = members;

  const HeapPerRecord perRecord(members);
  const automation::Ref<Collection> kept = automation::New<Collection>();
  processor->Prepare(response);
  kept->GetAll();
  state.counters["retained_bytes_per_record"] = perRecord();
  if constexpr (!std::is_same_v<Read, ReadNothing>) {
    for (int32_t at = 1; at <= members; ++at) read(*kept->Item(automation::Variant(at)));
    state.counters["retained_bytes_per_record_read"] = perRecord();
  }
}

// ---- Requests and save files written by hand ----
//
// A client that holds its records' values in plain structs writes a request
// or a save file by hand: per record type a struct, and a loop appending
// each element's literal tags and its value escaped into one text. Each
// benchmark writes its own (a `ByHand` type: made from the library's text,
// whose values it takes into its structs, untimed, and whose AppendTo writes
// the text). The values are held unescaped: a character of the code page the
// product reads is one byte, written as a reference to its code; one that
// the code page lacks stays in UTF-8, as it is written.
namespace by_hand {

// The document of a library's text with its values as they stand: escapes
// and line ends untouched (Unescaped takes the escapes out).
inline pugi::xml_document Parsed(const std::string& text) {
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size(), pugi::parse_minimal | pugi::parse_ws_pcdata_single))
    std::abort();
  return document;
}

inline std::string Unescaped(std::string_view raw) {
  static const std::pair<std::string_view, char> kNamed[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string value;
  for (size_t at = 0; at < raw.size();) {
    if (raw[at] != '&') {
      value += raw[at++];
      continue;
    }
    const size_t end = raw.find(';', at);
    const std::string_view reference = raw.substr(at, end + 1 - at);
    at = end + 1;
    if (reference.starts_with("&#")) {
      value += static_cast<char>(std::stoi(std::string(reference.substr(2))));
      continue;
    }
    for (const auto& [name, character] : kNamed)
      if (reference == name) value += character;
  }
  return value;
}

// The value of the child `name` of `node`, unescaped; empty when there is
// none.
inline std::string ValueOf(const pugi::xml_node node, const char* name) {
  return Unescaped(node.child(name).text().get());
}

// The length of the UTF-8 character of more than one byte that `text`
// begins with, or 0: a character that the code page lacks, which the text
// holds as it stands.
inline size_t Utf8Length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || text.size() < length) return 0;
  for (size_t at = 1; at < length; ++at)
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return 0;
  return length;
}

inline void AppendEscaped(std::string& out, std::string_view value) {
  size_t run = 0;
  for (size_t at = 0; at < value.size(); ++at) {
    const auto byte = static_cast<unsigned char>(value[at]);
    const char* replacement = nullptr;
    switch (byte) {
      case '&': replacement = "&amp;"; break;
      case '<': replacement = "&lt;"; break;
      case '>': replacement = "&gt;"; break;
      case '"': replacement = "&quot;"; break;
      case '\'': replacement = "&apos;"; break;
      case '@': replacement = "&#64;"; break;
      default:
        if (byte < 0x80) continue;
        if (const size_t length = Utf8Length(value.substr(at)); length > 0) {
          at += length - 1;
          continue;
        }
    }
    out.append(value.data() + run, at - run);
    if (replacement != nullptr)
      out.append(replacement);
    else
      out.append("&#").append(std::to_string(byte)).append(";");
    run = at + 1;
  }
  out.append(value.data() + run, value.size() - run);
}

// Appends `open`, the value escaped and `close`: an element of a record.
inline void Element(std::string& out, std::string_view open, std::string_view value, std::string_view close) {
  out += open;
  AppendEscaped(out, value);
  out += close;
}

// The same, only when the record holds a value.
inline void ElementIfAny(std::string& out, std::string_view open, std::string_view value, std::string_view close) {
  if (!value.empty()) Element(out, open, value, close);
}

// An address as a client holds it.
// Every part starts empty, so that a client names only the parts it fills.
struct Address {
  std::string line1{}, line2{}, line3{}, line4{}, city{}, state{}, postalCode{}, country{};
};

inline Address AddressOf(const pugi::xml_node address) {
  return {ValueOf(address, "Addr1"), ValueOf(address, "Addr2"), ValueOf(address, "Addr3"),
          ValueOf(address, "Addr4"), ValueOf(address, "City"),  ValueOf(address, "State"),
          ValueOf(address, "PostalCode"), ValueOf(address, "Country")};
}

// Appends an address between `open` and `close`, every line written.
inline void AppendAddress(std::string& out, std::string_view open, const Address& address, std::string_view close) {
  out += open;
  Element(out, "<Addr1>", address.line1, "</Addr1>");
  Element(out, "<Addr2>", address.line2, "</Addr2>");
  Element(out, "<Addr3>", address.line3, "</Addr3>");
  Element(out, "<Addr4>", address.line4, "</Addr4>");
  Element(out, "<City>", address.city, "</City>");
  Element(out, "<State>", address.state, "</State>");
  Element(out, "<PostalCode>", address.postalCode, "</PostalCode>");
  Element(out, "<Country>", address.country, "</Country>");
  out += close;
}

// A flag as the library writes it.
inline void AppendFlag(std::string& out, std::string_view open, bool flag, std::string_view close) {
  out += open;
  out += flag ? '1' : '0';
  out += close;
}

// A save file's envelope, as the library writes it.
inline constexpr std::string_view kSaveFileStart = "<Pellamor><FWXMLMsgsRq onError = \"continueOnError\">";
inline constexpr std::string_view kSaveFileEnd = "</FWXMLMsgsRq></Pellamor>\r\n";

// Appends a message per record: `open`, the message's number (from 1),
// `afterNumber`, what `body` appends of the record, and `close`.
template <class Record, class Body>
void AppendNumbered(std::string& out, const std::vector<Record>& records, std::string_view open,
                    std::string_view afterNumber, std::string_view close, Body&& body) {
  int number = 0;
  for (const Record& record : records) {
    out += open;
    out += std::to_string(++number);
    out += afterNumber;
    body(out, record);
    out += close;
  }
}

// The answers of a save file: the children of its FWXMLMsgsRq.
inline pugi::xml_object_range<pugi::xml_node_iterator> SavedAnswersOf(const pugi::xml_document& saved) {
  return saved.child("Pellamor").child("FWXMLMsgsRq").children();
}

// The messages of a request: the children of its FWXMLMsgsRq.
inline pugi::xml_object_range<pugi::xml_node_iterator> MessagesOf(const pugi::xml_document& request) {
  return request.child("FWXML").child("FWXMLMsgsRq").children();
}

}  // namespace by_hand

// A text written by hand that is not the library's `text` byte for byte
// stops the run, showing where they part.
inline void CheckWrittenAlike(const std::string& written, const std::string& text) {
  if (written == text) return;
  const size_t differs = static_cast<size_t>(
      std::mismatch(written.begin(), written.end(), text.begin(), text.end()).first - written.begin());
  std::fprintf(stderr, "written by hand: %s\nthe library's:   %s\n", written.substr(differs, 80).c_str(),
               text.substr(differs, 80).c_str());
  std::abort();
}

// A text written by hand (ByHand, above) from the library's `text`, checked
// against it.
template <class ByHand> ByHand WrittenAlike(const std::string& text) {
  ByHand byHand(text);
  std::string written;
  byHand.AppendTo(written);
  CheckWrittenAlike(written, text);
  return byHand;
}

// A first save: a save file of every member of a collection just read
// (`readAfresh` makes it, untimed, before each iteration: no member has
// written its saved form yet), against the same text written by hand
// (`ByHand`, from the members' values in its structs) and written with the
// same durability (winsys::WriteTextFile: a temporary sibling, fsync, rename).
// Both files are on a memory file system, so that the ratio counts the work
// and not the shared disk's moods; `write_cpu_ms` is the floor's durable
// write alone, timed after the iterations.
template <class ByHand, class ReadAfresh> void MeasureSaveToXml(benchmark::State& state, ReadAfresh&& readAfresh) {
  const TempFile saved("pellamor-bench-save.xml", MemoryFolder());
  const TempFile copy("pellamor-bench-copy.xml", MemoryFolder());
  auto collection = readAfresh();
  collection->SaveToXml(saved.Path());
  const std::string bytes = ReadWhole(saved.Path());
  const ByHand byHand = WrittenAlike<ByHand>(bytes);
  std::string written;
  MeasureAgainst(
      state, [&] { benchmark::DoNotOptimize(collection->SaveToXml(saved.Path())); },
      [&] {
        written.clear();
        byHand.AppendTo(written);
        winsys::WriteTextFile(copy.Path(), written);
      },
      [&] {
        collection = nullptr;
        collection = readAfresh();
      });
  if (ReadWhole(saved.Path()) != bytes || ReadWhole(copy.Path()) != bytes) std::abort();
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  state.counters["write_cpu_ms"] = Milliseconds(TimeOf([&] { winsys::WriteTextFile(copy.Path(), bytes); }).cpu);
}

// A save repeated on the same unchanged collection, whose members keep the
// saved form that the save before wrote, against writing the same bytes
// durably: what a save costs beyond the write when nothing is written anew.
// Both on a memory file system, as the first save.
template <class Collection> void MeasureSaveAgain(benchmark::State& state, Collection& collection) {
  const TempFile saved("pellamor-bench-save.xml", MemoryFolder());
  const TempFile copy("pellamor-bench-copy.xml", MemoryFolder());
  collection.SaveToXml(saved.Path());
  const std::string bytes = ReadWhole(saved.Path());
  MeasureAgainst(
      state, [&] { benchmark::DoNotOptimize(collection.SaveToXml(saved.Path())); },
      [&] { winsys::WriteTextFile(copy.Path(), bytes); });
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

// The members of the save file of `filled` loaded into a new, empty
// collection (made, and the one before released, untimed before each
// iteration), against pugixml loading that file.
template <class Collection> void MeasureLoadFromXml(benchmark::State& state, Collection& filled) {
  const TempFile saved("pellamor-bench-load.xml");
  filled.SaveToXml(saved.Path());
  const int32_t members = filled.Count();
  automation::Ref<Collection> collection;
  MeasureAgainst(
      state,
      [&] {
        collection->LoadFromXml(saved.Path());
        if (collection->Count() != members) std::abort();
      },
      [&] {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_file(saved.Path().c_str()).status);
      },
      [&] {
        collection = nullptr;
        collection = automation::New<Collection>();
      });
}

// Who has the map of identifiers before the look-ups: on a first look-up
// the client makes it from the identifiers it holds, as the collection makes
// its index; on a repeat it has it.
enum class MapOfIdentifiers : uint8_t { MadeFirst, Kept };

// 10,000 look-ups of members by their identifiers (`find`, a hit each),
// spread over the members, against a hash map's find of the same texts (and,
// MadeFirst, the map's making from every identifier). `prepare` runs untimed
// before each iteration: a first look-up's benchmark reads its collection
// afresh there.
template <class Find, class Prepare>
void MeasureLookups(benchmark::State& state, const std::vector<std::string>& identifiers, Find&& find,
                    Prepare&& prepare, MapOfIdentifiers map) {
  constexpr size_t kLookups = 10'000;
  // Keyed by views of the identifiers the client holds.
  using Positions = std::unordered_map<std::string_view, size_t>;
  const auto positionsOf = [&] {
    Positions positions;
    positions.reserve(identifiers.size());
    for (size_t at = 0; at < identifiers.size(); ++at) positions.emplace(identifiers[at], at);
    return positions;
  };
  const Positions kept = map == MapOfIdentifiers::Kept ? positionsOf() : Positions{};
  std::vector<std::string> wanted;
  for (size_t i = 0; i < kLookups; ++i) wanted.push_back(identifiers[i * identifiers.size() / kLookups]);
  const auto findIn = [&](const Positions& positions) {
    for (const std::string& identifier : wanted) benchmark::DoNotOptimize(positions.find(identifier));
  };
  MeasureAgainst(
      state,
      [&] {
        for (const std::string& identifier : wanted) benchmark::DoNotOptimize(find(identifier));
      },
      [&] {
        if (map == MapOfIdentifiers::Kept) return findIn(kept);
        const Positions made = positionsOf();
        findIn(made);
      },
      prepare);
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

// The session's prepared processor, with the first request of a commit of
// what `addNew` adds to the master collection and the product's answer to
// it.
struct FirstCommit {
  automation::Ref<PreparedProcessor> processor;
  std::string request, answer;

  template <class Collection, class AddNew>
  FirstCommit(Collection& master, AddNew& addNew,
              const std::function<std::string(const std::string& request)>& answerTo)
      : processor(PreparedProcessor::InstallInSession("<?xml version=\"1.0\" ?><FWXML/>")) {
    // After the first library object, whose thread start-up turns ErrorMode
    // on: a commit that fails returns its entries.
    pellamor::Session().errorMode = false;
    master.SetIsMaster(true);
    addNew(master);
    master.Commit();
    request = processor->LastRequest();
    answer = answerTo(request);
    // A timed commit keeps no copy of its request.
    processor->SetKeepsRequests(false);
  }

  // The heap that what `addNew` adds holds a record (mallinfo2), made in a
  // new collection, as `heap_bytes_per_record`, and once it is committed, as
  // `heap_bytes_per_record_after`: what a client holds after a first commit.
  // The answer is prepared before the heap is first looked at.
  template <class Collection, class AddNew> void ReportHeapHeld(benchmark::State& state, AddNew& addNew) const {
    processor->Prepare(answer);
    const size_t before = HeapPerRecord::InUse() - answer.size();
    const automation::Ref<Collection> fresh = automation::New<Collection>();
    fresh->SetIsMaster(true);
    addNew(*fresh);
    const double records = fresh->Count();
    const auto perRecord = [&](size_t inUse) {
      return (static_cast<double>(inUse) - static_cast<double>(before)) / records;
    };
    state.counters["heap_bytes_per_record"] = perRecord(HeapPerRecord::InUse() - answer.size());
    fresh->Commit();
    state.counters["heap_bytes_per_record_after"] = perRecord(HeapPerRecord::InUse());
  }

  // A commit of what `addNew` adds once more sends the first request again.
  template <class Collection, class AddNew> void CheckSentAgain(Collection& master, AddNew& addNew) const {
    processor->SetKeepsRequests(true);
    master.Clear();
    addNew(master);
    processor->Prepare(answer);
    master.Commit();
    if (processor->LastRequest() != request) std::abort();
  }
};

// A first commit of new records: `addNew` fills the master collection with
// fresh records before each iteration, untimed (the records before cleared
// out), and the product's answer, made once from the first request by
// `answerTo`, is handed over untimed too. The floor is the same request
// written by hand (`ByHand`, from the records' values in its structs) and
// pugixml's parse of the answer: what a client writing its own request and
// reading the answer cannot do without. The commit must return `failures`,
// and its last request is checked byte for byte against the first.
template <class ByHand, class Collection, class AddNew>
void MeasureFirstCommit(benchmark::State& state, Collection& master, AddNew&& addNew,
                        const std::function<std::string(const std::string& request)>& answerTo, int32_t failures) {
  const FirstCommit first(master, addNew, answerTo);
  const ByHand byHand = WrittenAlike<ByHand>(first.request);
  std::string written;
  MeasureAgainst(
      state,
      [&] {
        if (master.Commit() != failures) std::abort();
      },
      [&] {
        written.clear();
        byHand.AppendTo(written);
        benchmark::DoNotOptimize(written.data());
        ParseWithPugixml(first.answer);
      },
      [&] {
        master.Clear();
        addNew(master);
        first.processor->Prepare(first.answer);
      });
  first.template ReportHeapHeld<Collection>(state, addNew);
  first.CheckSentAgain(master, addNew);
  state.counters["request_bytes"] = static_cast<double>(first.request.size());
  state.counters["answer_bytes"] = static_cast<double>(first.answer.size());
}

// A first commit of new records to a product that stores every one: every
// add answered by its Ret, read back (StoredAnswerTo, of `kind` and the
// product's `identity`).
template <class ByHand, class Collection, class AddNew>
void MeasureCommitStored(benchmark::State& state, Collection& master, const std::string& kind, AddNew&& addNew,
                         const std::function<std::string(const std::string& requestID)>& identity) {
  MeasureFirstCommit<ByHand>(
      state, master, addNew, [&](const std::string& request) { return StoredAnswerTo(request, kind, identity); }, 0);
}

// A first commit as a user makes it: `addNew` fills the master collection
// (cleared before each iteration, untimed) and the commit sends its records
// to a product that stores every one (as MeasureCommitStored), both timed,
// against a client that fills its structs with the same values, writes the
// request by hand (`fillAndWrite` does both, appending to a text) and parses
// the answer. A request written by hand that is not the library's stops the
// run.
template <class Collection, class AddNew, class FillAndWrite>
void MeasureFillAndCommit(benchmark::State& state, Collection& master, const std::string& kind, AddNew&& addNew,
                          FillAndWrite&& fillAndWrite,
                          const std::function<std::string(const std::string& requestID)>& identity) {
  const FirstCommit first(master, addNew,
                          [&](const std::string& request) { return StoredAnswerTo(request, kind, identity); });
  std::string written;
  fillAndWrite(written);
  CheckWrittenAlike(written, first.request);
  MeasureAgainst(
      state,
      [&] {
        addNew(master);
        if (master.Commit() != 0) std::abort();
      },
      [&] {
        written.clear();
        fillAndWrite(written);
        benchmark::DoNotOptimize(written.data());
        ParseWithPugixml(first.answer);
      },
      [&] {
        master.Clear();
        first.processor->Prepare(first.answer);
      });
  first.CheckSentAgain(master, addNew);
  state.counters["request_bytes"] = static_cast<double>(first.request.size());
}

}  // namespace pellamor::bench_support
