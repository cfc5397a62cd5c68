// The customer collection at 10,000 and 100,000 records, each operation
// against the bare work it cannot do without, timed in the same iteration
// (bench/README.md gives the method; the counter `ratio` is how many times
// more CPU the library spends):
//   GetAllPrepared  GetAll from a prepared response   vs  pugixml parsing it
//   CommitNew       a commit of New customers         vs  appending the request's bytes
//   SaveToXml       a save file of every member       vs  writing its bytes, with the same fsync and rename
//   LoadFromXml     the members of that save file     vs  pugixml parsing it
//   GetByListID     10,000 hits on a loaded collection vs a hash lookup
//   GetAllProduct   GetAll through the simulated product vs the product alone
// The prepared response is the simulated product's own answer.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/system/TextFile.h"
#include "pellamor/base/Address.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"

namespace {

using pellamor::automation::New;
using pellamor::automation::Ref;
using pellamor::automation::Variant;
using pellamor::bench_support::CustomerQueryResponse;
using pellamor::bench_support::CustomerSample;
using pellamor::bench_support::MeasureAgainst;
using pellamor::bench_support::PiecesOf;
using pellamor::bench_support::PreparedProcessor;
using pellamor::bench_support::ProductSession;
using pellamor::Customers;

constexpr int kLookups = 10'000;

// A collection loaded with every customer of the prepared response.
Ref<Customers> LoadedCustomers(int customers) {
  PreparedProcessor::InstallInSession(CustomerQueryResponse(customers));
  Ref<Customers> loaded = New<Customers>();
  loaded->GetAll();
  if (loaded->Count() != customers) std::abort();
  return loaded;
}

void ParseWithPugixml(const std::string& text) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
  benchmark::DoNotOptimize(parsed.status);
}

// A temporary file removed with the object.
class TempFile {
public:
  explicit TempFile(const std::string& name) : path_(std::filesystem::temp_directory_path() / name) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() { std::filesystem::remove(path_); }
  std::string Path() const { return path_.string(); }

private:
  std::filesystem::path path_;
};

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The heap that a collection keeps per record after GetAll, the response and
// its document gone.
double RetainedPerRecord(PreparedProcessor& processor, const std::string& response, int customers) {
  const size_t before = mallinfo2().uordblks;
  Ref<Customers> collection = New<Customers>();
  processor.Prepare(response);
  collection->GetAll();
  const size_t after = mallinfo2().uordblks;
  return (static_cast<double>(after) - static_cast<double>(before)) / customers;
}

void BM_GetAllPrepared(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  const std::string& response = CustomerQueryResponse(customers);
  const Ref<PreparedProcessor> processor = PreparedProcessor::InstallInSession({});
  const Ref<Customers> collection = New<Customers>();
  MeasureAgainst(
      state, [&] { benchmark::DoNotOptimize(collection->GetAll()); }, [&] { ParseWithPugixml(response); },
      [&] { processor->Prepare(response); });
  state.counters["response_bytes"] = static_cast<double>(response.size());
  state.counters["retained_bytes_per_record"] = RetainedPerRecord(*processor, response, customers);
}

// The response of a product that answered no request of the commit: the
// members stay New, so every iteration commits the same request. Each
// unanswered member is an entry in Errors, which the commit returns rather
// than raises with ErrorMode off.
constexpr const char* kNoMatchResponse =
    "<?xml version=\"1.0\" ?>\r\n<FWXML>\r\n<FWXMLMsgsRs>\r\n<CustomerAddRs requestID=\"0\" statusCode=\"0\" "
    "statusSeverity=\"Info\" statusMessage=\"Status OK\"/>\r\n</FWXMLMsgsRs>\r\n</FWXML>\r\n";

constexpr std::pair<std::string_view, const char*> kNewCustomerFields[] = {
    {"CompanyName", "Company"}, {"Contact", "Contact"}, {"Email", "mail@example.com"},
    {"FirstName", "First"},     {"LastName", "Last"},   {"Phone", "555-0100"},
};

void BM_CommitNew(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  const Ref<PreparedProcessor> processor = PreparedProcessor::InstallInSession(kNoMatchResponse);
  const Ref<Customers> master = New<Customers>();
  // After the first library object, whose thread start-up turns ErrorMode on.
  pellamor::Session().errorMode = false;
  master->SetIsMaster(true);
  for (int at = 0; at < customers; ++at) {
    std::string name = "Customer ";
    name += std::to_string(at);
    const Ref<pellamor::Customer> customer = master->Add(name);
    for (const auto& [property, value] : kNewCustomerFields) customer->SetProperty(property, value);
    const Ref<pellamor::Address> billTo = customer->BillTo();
    billTo->SetLine1("1 Main Street");
    billTo->SetCity("Springfield");
    billTo->SetState("IL");
    billTo->SetPostalCode("62701");
  }
  master->Commit();
  const std::vector<std::string> pieces = PiecesOf(processor->LastRequest(), "<CustomerAddRq");
  state.counters["request_bytes"] = static_cast<double>(processor->LastRequest().size());
  processor->SetKeepsRequests(false);
  // The floor appends into a text that keeps its buffer, as the builder does.
  std::string joined;
  MeasureAgainst(
      state, [&] { benchmark::DoNotOptimize(master->Commit()); },
      [&] {
        joined.clear();
        for (const std::string& piece : pieces) joined += piece;
        benchmark::DoNotOptimize(joined.data());
      });
}

void BM_SaveToXml(benchmark::State& state) {
  const Ref<Customers> collection = LoadedCustomers(static_cast<int>(state.range(0)));
  const TempFile saved("pellamor-bench-save.xml");
  const TempFile copy("pellamor-bench-copy.xml");
  collection->SaveToXml(saved.Path());
  const std::string bytes = ReadWhole(saved.Path());
  MeasureAgainst(
      state, [&] { benchmark::DoNotOptimize(collection->SaveToXml(saved.Path())); },
      [&] { pellamor::winsys::WriteTextFile(copy.Path(), bytes); });
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

void BM_LoadFromXml(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  const TempFile saved("pellamor-bench-load.xml");
  LoadedCustomers(customers)->SaveToXml(saved.Path());
  const Ref<Customers> collection = New<Customers>();
  MeasureAgainst(
      state,
      [&] {
        collection->LoadFromXml(saved.Path());
        if (collection->Count() != customers) std::abort();
      },
      [&] {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_file(saved.Path().c_str()).status);
      });
}

void BM_GetByListID(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  const Ref<Customers> collection = LoadedCustomers(customers);
  std::vector<std::string> wanted;
  std::unordered_map<std::string, int32_t> positions;
  for (int32_t at = 1; at <= customers; ++at) positions.emplace(collection->Item(Variant(at))->ListID(), at);
  for (int i = 0; i < kLookups; ++i)
    wanted.push_back(collection->Item(Variant(static_cast<int32_t>(1 + i * int64_t{customers} / kLookups)))->ListID());
  MeasureAgainst(
      state,
      [&] {
        for (const std::string& listID : wanted) benchmark::DoNotOptimize(collection->GetByListID(listID).get());
      },
      [&] {
        for (const std::string& listID : wanted) benchmark::DoNotOptimize(positions.find(listID));
      });
}

void BM_GetAllProduct(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  ProductSession product(CustomerSample(customers).Path());
  product.InstallInSession();
  const Ref<Customers> collection = New<Customers>();
  MeasureAgainst(
      state,
      [&] {
        if (collection->GetAll() != customers) std::abort();
      },
      [&] { benchmark::DoNotOptimize(product.ProcessRequest(pellamor::bench_support::CustomerQueryAll()).size()); });
}

// Five iterations at each size, after the cold call.
void Sizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(10'000)->Arg(100'000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_GetAllPrepared)->Apply(Sizes);
BENCHMARK(BM_CommitNew)->Apply(Sizes);
BENCHMARK(BM_SaveToXml)->Apply(Sizes);
BENCHMARK(BM_LoadFromXml)->Apply(Sizes);
BENCHMARK(BM_GetByListID)->Apply(Sizes);
BENCHMARK(BM_GetAllProduct)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
