// The item list, by the customers' method (bench/README.md; the counter
// `ratio` is how many times more CPU the library spends), at 10,000 and
// 100,000 items of every kind built here:
//   GetAllPrepared    GetAll from a prepared response (parse, record factory,
//                     linking of the services below their parents)
//                     vs  pugixml parsing it
//   GetAllReadFields  the same, then five fields of every member read
//                     vs  pugixml parsing it
//   LoadFromXml       the members of a save file of them  vs  pugixml parsing it
//   SaveToXml         a save file of every member  vs  writing its bytes durably
//   CommitStored      a commit of new subtotal items, each stored by the
//                     product  vs  appending the request's pieces, parsing the answer
//   GetByListID       10,000 hits  vs  a hash lookup
// and
//   CommitNew         a commit of 1,000 new inventory items through the
//                     simulated product holding the sample company, whose
//                     validation looks up their accounts and tax code
//                     vs  appending the commit request's pieces
// CommitNew reports `requests_per_commit`: the lookups that validation
// sends, the first time each account is named, and the commit itself; and
// `product_cpu_ms`, the part of the commit's time that the product spends
// storing the items.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/ItemQueryResponse.h"
#include "pellamor/base/Company.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/lists/Items.h"
#include "platform/automation/Dispatch.h"

namespace {

using namespace pellamor;
using namespace pellamor::bench_support;
using automation::Currency;
using automation::New;
using automation::Ref;

// One response per size, made on first use and kept for the run.
const std::string& KeptResponseOf(int items) {
  static std::map<int, std::string> responses;
  std::string& response = responses[items];
  if (response.empty()) response = ItemQueryResponse(items);
  return response;
}

void BM_GetAllPrepared(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  MeasureGetAllPrepared<Items>(state, KeptResponseOf(items), items);
}

// Five fields that every kind of item has.
void ReadFields(const ItemRecord& item) {
  benchmark::DoNotOptimize(item.Name().size());
  benchmark::DoNotOptimize(item.FullName().size());
  benchmark::DoNotOptimize(item.EditSequence().size());
  benchmark::DoNotOptimize(item.IsActive());
  benchmark::DoNotOptimize(item.Sublevel());
}

void BM_GetAllReadFields(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  MeasureGetAllPrepared<Items>(state, KeptResponseOf(items), items, &ReadFields);
}

// A collection holding every item of the prepared response.
Ref<Items> LoadedItems(int items) { return LoadedFrom<Items>(KeptResponseOf(items), items); }

void BM_SaveToXml(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  MeasureSaveToXml(state, FreshlyRead<Items>(KeptResponseOf(items), items));
}

void BM_LoadFromXml(benchmark::State& state) {
  MeasureLoadFromXml(state, *LoadedItems(static_cast<int>(state.range(0))));
}

// The first look-ups in a collection just read, read afresh before each
// iteration.
void BM_GetByListID(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const FreshlyRead<Items> readAfresh(KeptResponseOf(items), items);
  Ref<Items> collection = readAfresh();
  std::vector<std::string> listIDs;
  for (const Ref<Record>& item : collection->Records()) listIDs.push_back(item->ListID());
  MeasureLookups(
      state, listIDs, [&](const std::string& listID) { return collection->GetByListID(listID).get(); },
      [&] {
        collection = nullptr;
        collection = readAfresh();
      });
}

// Subtotals refer to no account, so that validation asks the product for
// nothing and the commit is one request.
void BM_CommitStored(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const Ref<Items> master = New<Items>();
  MeasureCommitStored(
      state, *master, "ItemSubtotal",
      [&](Items& into) {
        for (int at = 0; at < items; ++at)
          into.AddSubTotal({.Name = "Subtotal " + std::to_string(at), .Description = "Subtotal of the lines above"});
      },
      &StoredListIdentity);
}

// The simulated product in the session, counting the requests it answers
// and keeping the last.
class CountingProduct : public pellamor::automation::Object {
public:
  static constexpr const char* ProgId = "PellamorBench.CountingProduct";

  explicit CountingProduct(const std::filesystem::path& companyFile)
      : product_(New<pellamor::fenwold::RequestProcessor>()) {
    product_->OpenConnection("", "Benchmark");
    ticket_ = product_->BeginSession(companyFile.string(), 2);
  }
  ~CountingProduct() override { product_->CloseConnection(); }

  std::string ProcessRequest(const std::string& ticket, const std::string& request) {
    ++requests;
    lastRequest = request;
    std::string answer;
    productCpu += pellamor::bench_support::TimeOf([&] { answer = product_->ProcessRequest(ticket, request); }).cpu;
    return answer;
  }
  const std::string& Ticket() const noexcept { return ticket_; }

  const pellamor::automation::MemberTable* Members() const noexcept override {
    static const pellamor::automation::MemberTable table(
        "CountingProduct", {pellamor::automation::Method<&CountingProduct::ProcessRequest>("ProcessRequest")});
    return &table;
  }

  int requests = 0;
  std::string lastRequest;
  double productCpu = 0;  // seconds spent in the product

private:
  Ref<pellamor::fenwold::RequestProcessor> product_;
  std::string ticket_;
};

constexpr int kNewItems = 1000;

// A thousand new inventory items, named after the batch.
void AddInventory(Items& items, int batch) {
  for (int at = 0; at < kNewItems; ++at)
    items.AddInventory({.Name = "Part " + std::to_string(batch) + "." + std::to_string(at),
                        .IncomeAccount = "Sales",
                        .COGSAccount = "Cost of Goods Sold",
                        .AssetAccount = "Inventory Asset",
                        .PurchaseCost = Currency::Parse("3.20"),
                        .PurchaseDescription = "A part",
                        .SalesPrice = Currency::Parse("6.50"),
                        .SalesDescription = "A part",
                        .ReOrderPoint = Currency::FromInteger(10),
                        .SalesTaxCode = "Tax"});
}

void BM_CommitNew(benchmark::State& state) {
  const SampleFile sample(pellamor::fenwold::SampleCompanyOptions{.customers = 10, .employees = 2});
  const Ref<CountingProduct> product = New<CountingProduct>(sample.Path());
  pellamor::bench_support::UseInSession(product, product->Ticket());
  const Ref<pellamor::Company> company = New<pellamor::Company>();
  pellamor::Session().company = company;
  pellamor::Session().errorMode = false;
  const Ref<Items> items = company->Collection(pellamor::CompanyCollection::Items).As<Items>();
  int batch = 0;
  AddInventory(*items, batch++);
  // The first commit also looks up the accounts and the tax code.
  items->Commit();
  state.counters["requests_first_commit"] = product->requests;
  const std::vector<std::string> pieces = PiecesOf(product->lastRequest, "<ItemInventoryAddRq");
  state.counters["request_bytes"] = static_cast<double>(product->lastRequest.size());
  std::vector<double> sent;
  std::vector<double> productCpu;
  std::string joined;
  MeasureAgainst(
      state,
      [&] {
        const int before = product->requests;
        product->productCpu = 0;
        if (items->Commit() != 0) std::abort();
        sent.push_back(product->requests - before);
        productCpu.push_back(product->productCpu);
      },
      [&] {
        joined.clear();
        for (const std::string& piece : pieces) joined += piece;
        benchmark::DoNotOptimize(joined.data());
      },
      [&] {
        items->Clear();
        AddInventory(*items, batch++);
      });
  state.counters["requests_per_commit"] = pellamor::bench_support::Median({sent.begin(), sent.end()});
  // The commit's time includes the product storing the items; this is its share.
  state.counters["product_cpu_ms"] = pellamor::bench_support::Milliseconds(pellamor::bench_support::Median(productCpu));
  pellamor::Session().company = nullptr;
}

// Five iterations, after the cold call.
BENCHMARK(BM_GetAllPrepared)->Apply(AtCompanySizes);
BENCHMARK(BM_GetAllReadFields)->Apply(AtCompanySizes);
BENCHMARK(BM_LoadFromXml)->Apply(AtCompanySizes);
BENCHMARK(BM_SaveToXml)->Apply(AtCompanySizes);
BENCHMARK(BM_CommitStored)->Apply(AtCompanySizes);
BENCHMARK(BM_GetByListID)->Apply(AtCompanySizes);
BENCHMARK(BM_CommitNew)->Apply(TimedRuns);

}  // namespace

BENCHMARK_MAIN();
