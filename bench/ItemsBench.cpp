// The item list, by the customers' method (bench/README.md; the counter
// `ratio` is how many times more CPU the library spends), at 10,000 and
// 100,000 items of every kind built here:
//   GetAllPrepared    GetAll from a prepared response (parse, record factory,
//                     linking of the services below their parents)
//                     vs  pugixml parsing it
//   GetAllReadFields  the same, then five fields of every member read
//                     vs  pugixml parsing it
//   LoadFromXml       the members of a save file of them  vs  pugixml parsing it
//   SaveToXml         a save file of every member  vs  its text written by hand
//                     from structs, written durably
//   CommitStored      a commit of new subtotal items, each stored by the
//                     product  vs  the request written by hand from structs, the
//                     answer parsed
//   GetByListID       10,000 hits  vs  a hash map made of every identifier,
//                     then its lookups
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

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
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

// An item read from the product, as a client holds it: its kind and every
// value as the product gave it. Services, non-inventory items and other
// charges are sold or bought through one account, or sold and bought
// through two; inventory items through the two and their stock's accounts.
enum class ItemKind : uint8_t { Service, Inventory, NonInventory, OtherCharge, Subtotal };
struct ReadItem {
  ItemKind kind;
  std::string listID, timeCreated, timeModified, editSequence, name, fullName, isActive, parent, sublevel,
      salesTaxCode;
  bool salesAndPurchase;
  std::string description, price, account;
  std::string salesDesc, salesPrice, incomeAccount, purchaseDesc, purchaseCost, expenseAccount;
  std::string cogsAccount, assetAccount, reorderPoint, quantityOnHand, averageCost, quantityOnOrder;
};

// Each kind's answer and record, opened and closed.
struct ItemKindTags {
  std::string_view name, open, body, close;
};
constexpr ItemKindTags kItemKindTags[] = {
    {"ItemService", "<ItemServiceQueryRs requestID = \"", "\"><ItemServiceRet>",
     "</ItemServiceRet></ItemServiceQueryRs>"},
    {"ItemInventory", "<ItemInventoryQueryRs requestID = \"", "\"><ItemInventoryRet>",
     "</ItemInventoryRet></ItemInventoryQueryRs>"},
    {"ItemNonInventory", "<ItemNonInventoryQueryRs requestID = \"", "\"><ItemNonInventoryRet>",
     "</ItemNonInventoryRet></ItemNonInventoryQueryRs>"},
    {"ItemOtherCharge", "<ItemOtherChargeQueryRs requestID = \"", "\"><ItemOtherChargeRet>",
     "</ItemOtherChargeRet></ItemOtherChargeQueryRs>"},
    {"ItemSubtotal", "<ItemSubtotalQueryRs requestID = \"", "\"><ItemSubtotalRet>",
     "</ItemSubtotalRet></ItemSubtotalQueryRs>"},
};

ReadItem ReadItemOf(const pugi::xml_node ret) {
  using by_hand::ValueOf;
  const std::string_view element = ret.name();
  const auto kind = std::find_if(std::begin(kItemKindTags), std::end(kItemKindTags), [&](const ItemKindTags& tags) {
    return element.substr(0, element.size() - 3) == tags.name;
  });
  const pugi::xml_node sold = ret.child("SalesOrPurchase");
  // An inventory item holds the sales and purchase values in its record.
  const pugi::xml_node both = ret.child("SalesAndPurchase") ? ret.child("SalesAndPurchase") : ret;
  return {static_cast<ItemKind>(kind - std::begin(kItemKindTags)),
          ValueOf(ret, "ListID"),
          ValueOf(ret, "TimeCreated"),
          ValueOf(ret, "TimeModified"),
          ValueOf(ret, "EditSequence"),
          ValueOf(ret, "Name"),
          ValueOf(ret, "FullName"),
          ValueOf(ret, "IsActive"),
          ValueOf(ret.child("ParentRef"), "FullName"),
          ValueOf(ret, "Sublevel"),
          ValueOf(ret.child("SalesTaxCodeRef"), "FullName"),
          static_cast<bool>(ret.child("SalesAndPurchase")),
          ValueOf(sold, "Desc").empty() ? ValueOf(ret, "ItemDesc") : ValueOf(sold, "Desc"),
          ValueOf(sold, "Price"),
          ValueOf(sold.child("AccountRef"), "FullName"),
          ValueOf(both, "SalesDesc"),
          ValueOf(both, "SalesPrice"),
          ValueOf(both.child("IncomeAccountRef"), "FullName"),
          ValueOf(both, "PurchaseDesc"),
          ValueOf(both, "PurchaseCost"),
          ValueOf(both.child("ExpenseAccountRef"), "FullName"),
          ValueOf(ret.child("COGSAccountRef"), "FullName"),
          ValueOf(ret.child("AssetAccountRef"), "FullName"),
          ValueOf(ret, "ReorderPoint"),
          ValueOf(ret, "QuantityOnHand"),
          ValueOf(ret, "AverageCost"),
          ValueOf(ret, "QuantityOnOrder")};
}

void AppendSalesAndPurchase(std::string& out, const ReadItem& item) {
  using by_hand::Element;
  Element(out, "<SalesDesc>", item.salesDesc, "</SalesDesc>");
  Element(out, "<SalesPrice>", item.salesPrice, "</SalesPrice>");
  Element(out, "<IncomeAccountRef><FullName>", item.incomeAccount, "</FullName></IncomeAccountRef>");
  Element(out, "<PurchaseDesc>", item.purchaseDesc, "</PurchaseDesc>");
  Element(out, "<PurchaseCost>", item.purchaseCost, "</PurchaseCost>");
}

void AppendSaved(std::string& out, const ReadItem& item) {
  using by_hand::Element;
  Element(out, "<ListID>", item.listID, "</ListID>");
  Element(out, "<TimeCreated>", item.timeCreated, "</TimeCreated>");
  Element(out, "<TimeModified>", item.timeModified, "</TimeModified>");
  Element(out, "<EditSequence>", item.editSequence, "</EditSequence>");
  Element(out, "<Name>", item.name, "</Name>");
  if (item.kind == ItemKind::Subtotal) {
    Element(out, "<IsActive>", item.isActive, "</IsActive>");
    return Element(out, "<ItemDesc>", item.description, "</ItemDesc>");
  }
  Element(out, "<FullName>", item.fullName, "</FullName>");
  Element(out, "<IsActive>", item.isActive, "</IsActive>");
  by_hand::ElementIfAny(out, "<ParentRef><FullName>", item.parent, "</FullName></ParentRef>");
  Element(out, "<Sublevel>", item.sublevel, "</Sublevel>");
  Element(out, "<SalesTaxCodeRef><FullName>", item.salesTaxCode, "</FullName></SalesTaxCodeRef>");
  if (item.kind == ItemKind::Inventory) {
    AppendSalesAndPurchase(out, item);
    Element(out, "<COGSAccountRef><FullName>", item.cogsAccount, "</FullName></COGSAccountRef>");
    Element(out, "<AssetAccountRef><FullName>", item.assetAccount, "</FullName></AssetAccountRef>");
    Element(out, "<ReorderPoint>", item.reorderPoint, "</ReorderPoint>");
    Element(out, "<QuantityOnHand>", item.quantityOnHand, "</QuantityOnHand>");
    Element(out, "<AverageCost>", item.averageCost, "</AverageCost>");
    return Element(out, "<QuantityOnOrder>", item.quantityOnOrder, "</QuantityOnOrder>");
  }
  if (item.salesAndPurchase) {
    out += "<SalesAndPurchase>";
    AppendSalesAndPurchase(out, item);
    return Element(out, "<ExpenseAccountRef><FullName>", item.expenseAccount,
                   "</FullName></ExpenseAccountRef></SalesAndPurchase>");
  }
  Element(out, "<SalesOrPurchase><Desc>", item.description, "</Desc>");
  Element(out, "<Price>", item.price, "</Price>");
  Element(out, "<AccountRef><FullName>", item.account, "</FullName></AccountRef></SalesOrPurchase>");
}

// The items' save file written by hand, from their values.
class SavedItemsByHand {
public:
  explicit SavedItemsByHand(const std::string& saved) {
    const pugi::xml_document document = by_hand::Parsed(saved);
    for (const pugi::xml_node answer : by_hand::SavedAnswersOf(document))
      items_.push_back(ReadItemOf(answer.first_child()));
  }

  void AppendTo(std::string& out) const {
    out += by_hand::kSaveFileStart;
    int requestID = 0;
    for (const ReadItem& item : items_) {
      const ItemKindTags& tags = kItemKindTags[static_cast<size_t>(item.kind)];
      out += tags.open;
      out += std::to_string(++requestID);
      out += tags.body;
      AppendSaved(out, item);
      out += tags.close;
    }
    out += by_hand::kSaveFileEnd;
  }

private:
  std::vector<ReadItem> items_;
};

void BM_GetAllReadFields(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  MeasureGetAllPrepared<Items>(state, KeptResponseOf(items), items, &ReadFields);
}

// A collection holding every item of the prepared response.
Ref<Items> LoadedItems(int items) { return LoadedFrom<Items>(KeptResponseOf(items), items); }

void BM_SaveToXml(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  MeasureSaveToXml<SavedItemsByHand>(state, FreshlyRead<Items>(KeptResponseOf(items), items));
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
      },
      MapOfIdentifiers::MadeFirst);
}

// A new subtotal item as a client holds it.
struct NewSubtotal {
  std::string name;
  bool isActive;
  std::string description;
};

// The request of the subtotals' first commit written by hand, from their
// values.
class SubtotalAddsByHand {
public:
  explicit SubtotalAddsByHand(const std::string& request) {
    const pugi::xml_document document = by_hand::Parsed(request);
    for (const pugi::xml_node message : by_hand::MessagesOf(document)) {
      const pugi::xml_node add = message.child("ItemSubtotalAdd");
      subtotals_.push_back(
          {by_hand::ValueOf(add, "Name"), by_hand::ValueOf(add, "IsActive") == "1", by_hand::ValueOf(add, "ItemDesc")});
    }
  }

  void AppendTo(std::string& out) const {
    out += kRequestStart;
    by_hand::AppendNumbered(out, subtotals_, "<ItemSubtotalAddRq requestID = \"", "\"><ItemSubtotalAdd>",
                            "</ItemSubtotalAdd></ItemSubtotalAddRq>", [](std::string& to, const NewSubtotal& subtotal) {
                              by_hand::Element(to, "<Name>", subtotal.name, "</Name>");
                              by_hand::AppendFlag(to, "<IsActive>", subtotal.isActive, "</IsActive>");
                              by_hand::Element(to, "<ItemDesc>", subtotal.description, "</ItemDesc>");
                            });
    out += kRequestEnd;
  }

private:
  std::vector<NewSubtotal> subtotals_;
};

// Subtotals refer to no account, so that validation asks the product for
// nothing and the commit is one request.
void BM_CommitStored(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const Ref<Items> master = New<Items>();
  MeasureCommitStored<SubtotalAddsByHand>(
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
