// The item lines of a transaction (bench/README.md gives the method; the
// counter `ratio` is how many times more CPU the library spends):
//   BuildThroughAdd  lines of an invoice made through txnItemLines::Add, then
//                    its Total, at 1,000 and 4,000 lines, of items that a small
//                    company's lists hold  vs  each item found by name in a
//                    hash map, its values appended and the amounts summed
//   BuildGrowth      the same build of 4,000 lines against 1,000 lines, in
//                    the same iteration: `per_line_ratio` is about 1 when a
//                    line costs the same however many there are before it
//   ReadLines        100,000 item lines read from an answer through the
//                    lines' row reader, as a transaction reads its own
//                    (one invoice of 100,000 lines, or 10,000 invoices of 10)
//                    vs  pugixml parsing the answer
// The builds run three times: the lines alone (the second argument 0); with
// the invoice's handler of the amount-change event (1), which reads Total on
// every event the lines raise (one pass per Add: Total keeps its last pass's
// totals while Add builds the line); and with a lazy owner (2), whose
// handler marks its totals stale and whose read of them runs the pass, the
// pattern the transactions follow.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/HeldLists.h"
#include "pellamor/base/Company.h"
#include "pellamor/base/CompanyCollections.h"
#include "pellamor/base/ResponseRows.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmEventSink.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/lists/Accounts.h"
#include "pellamor/lists/Items.h"
#include "pellamor/lists/SalesTaxCodes.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/Currency.h"
#include "platform/xml/Dom.h"

namespace {

using namespace pellamor;
using namespace pellamor::bench_support;
using automation::Currency;
using automation::New;
using automation::Ref;

// The items the lines take in turn, as the company's lists hold them.
struct ItemOnFile {
  const char* kind;
  const char* name;
  const char* description;
  const char* price;
};
// clang-format off
constexpr ItemOnFile kItems[] = {
    {"Service", "Labor", "Hourly labor", "45.00"},
    {"NonInventory", "Cable", "Patch cable", "4.50"},
    {"OtherCharge", "Freight", "Freight", "12.00"},
    {"Service", "Design", "Design work", "80.00"},
};
// clang-format on
constexpr size_t kItemCount = std::size(kItems);

std::string ItemRet(const ItemOnFile& item, int listID) {
  const std::string kind = std::string("Item") + item.kind;
  return "<" + kind + "Ret><ListID>" + std::to_string(listID) + "-1</ListID><Name>" + item.name + "</Name><FullName>" +
         item.name + "</FullName><IsActive>true</IsActive><SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef>"
         "<SalesOrPurchase><Desc>" + item.description + "</Desc><Price>" + item.price +
         "</Price><AccountRef><FullName>Sales</FullName></AccountRef></SalesOrPurchase></" + kind + "Ret>";
}

// A session at fwXML 3.0 whose company holds the items, their sales tax code
// and their income account; the product is asked nothing.
class SmallCompany {
public:
  SmallCompany() {
    PreparedProcessor::InstallInSession({});
    Session().company = company_;
    Hold<Accounts>(*company_, CompanyCollection::Accounts,
                   {"<AccountRet><ListID>1-1</ListID><Name>Sales</Name><FullName>Sales</FullName>"
                    "<AccountType>Income</AccountType></AccountRet>"});
    Hold<SalesTaxCodes>(*company_, CompanyCollection::SalesTaxCodes,
                        {"<SalesTaxCodeRet><ListID>2-1</ListID><Name>Tax</Name><FullName>Tax</FullName>"
                         "<IsTaxable>true</IsTaxable></SalesTaxCodeRet>"});
    std::vector<std::string> items;
    for (size_t at = 0; at < kItemCount; ++at) items.push_back(ItemRet(kItems[at], 10 + static_cast<int>(at)));
    Hold<Items>(*company_, CompanyCollection::Items, items);
  }
  SmallCompany(const SmallCompany&) = delete;
  SmallCompany& operator=(const SmallCompany&) = delete;
  ~SmallCompany() { Session().company = nullptr; }

private:
  Ref<Company> company_ = New<Company>();
};

// What an owner does with its lines' amount-change event.
enum class OwnerOfLines : int64_t {
  None,         // no handler
  Recomputing,  // reads Total on every event
  Lazy,         // marks its totals stale; reading them runs Total
};

class LinesOwner final : public pmEventSinkEvents {
public:
  LinesOwner(OwnerOfLines kind, txnItemLines& lines) : kind_(kind), lines_(lines) {}
  void foEvent(foEnumEventTypes& EventId, std::string& /*EventParam*/) override {
    if (EventId != foEventAmountChange) return;
    stale_ = true;
    if (kind_ == OwnerOfLines::Recomputing) benchmark::DoNotOptimize(Total());
  }
  Currency Total() {
    if (stale_) total_ = lines_.Total();
    stale_ = false;
    return total_;
  }

private:
  OwnerOfLines kind_;
  txnItemLines& lines_;
  bool stale_ = true;
  Currency total_;
};

// Line i: item i of the list in turn, quantity 1 to 5, every third one with a
// description of its own.
Currency QuantityOf(int line) { return Currency::FromInteger(1 + line % 5); }
const ItemOnFile& ItemOf(int line) { return kItems[static_cast<size_t>(line) % kItemCount]; }
std::string DescriptionOf(int line) { return line % 3 == 0 ? "Line " + std::to_string(line) : std::string(); }

// An invoice's lines built through Add, then its Total (the owner's, when
// it has one); the lines are freed with the collection, inside the call.
void BuildThroughAdd(int lines, OwnerOfLines ownerKind) {
  const Ref<txnItemLines> collection = New<txnItemLines>();
  // The owner outlives the sink that calls it.
  LinesOwner owner(ownerKind, *collection);
  const Ref<pmEventSink> sink = New<pmEventSink>();
  if (ownerKind != OwnerOfLines::None) sink->Events().Connect(owner);
  collection->SetOwnerType(foObjectTypeInvoice);
  collection->SetEventSink(sink);
  for (int line = 0; line < lines; ++line)
    if (!collection->Add({.Item = ItemOf(line).name, .Quantity = QuantityOf(line), .Description = DescriptionOf(line)}))
      std::abort();
  benchmark::DoNotOptimize(ownerKind == OwnerOfLines::None ? collection->Total() : owner.Total());
}

// The bare work of the same lines: each item found by name, the line's
// values appended, the amounts summed.
struct BareLine {
  const ItemOnFile* item;
  Currency quantity;
  Currency amount;
  std::string description;
};

void BuildBare(int lines) {
  static const std::unordered_map<std::string_view, const ItemOnFile*> byName = [] {
    std::unordered_map<std::string_view, const ItemOnFile*> map;
    for (const ItemOnFile& item : kItems) map.emplace(item.name, &item);
    return map;
  }();
  std::vector<BareLine> built;
  for (int line = 0; line < lines; ++line) {
    const ItemOnFile* item = byName.at(ItemOf(line).name);
    const std::string description = DescriptionOf(line);
    built.push_back({item, QuantityOf(line), Currency::Parse(item->price) * QuantityOf(line),
                     description.empty() ? std::string(item->description) : description});
  }
  Currency total;
  for (const BareLine& line : built) total += line.amount;
  benchmark::DoNotOptimize(total);
}

void BM_BuildThroughAdd(benchmark::State& state) {
  const SmallCompany company;
  const int lines = static_cast<int>(state.range(0));
  const auto owner = static_cast<OwnerOfLines>(state.range(1));
  MeasureAgainst(state, [&] { BuildThroughAdd(lines, owner); }, [&] { BuildBare(lines); });
  state.counters["us_per_line"] = state.counters["cpu_ms"] * 1000 / lines;
  state.counters["lines"] = lines;
}

void BM_BuildGrowth(benchmark::State& state) {
  const SmallCompany company;
  const auto owner = static_cast<OwnerOfLines>(state.range(0));
  constexpr int kFewer = 1'000;
  constexpr int kMore = 4'000;
  MeasureAgainst(state, [&] { BuildThroughAdd(kMore, owner); }, [&] { BuildThroughAdd(kFewer, owner); });
  state.counters["per_line_ratio"] = state.counters["ratio"] * kFewer / kMore;
  state.counters["us_per_line"] = state.counters["cpu_ms"] * 1000 / kMore;
}

// ---- Reading ----

constexpr int kReadLines = 100'000;

void AppendLineRet(std::string& rets, int invoice, int line) {
  const ItemOnFile& item = ItemOf(line);
  const Currency quantity = QuantityOf(line);
  rets += "<InvoiceLineRet><TxnLineID>" + std::to_string(invoice) + "-" + std::to_string(line) +
          "</TxnLineID><ItemRef><ListID>" + std::to_string(10 + line % static_cast<int>(kItemCount)) +
          "-1</ListID><FullName>" + item.name + "</FullName></ItemRef><Desc>" + item.description +
          "</Desc><Quantity>" + quantity.ToString() + "</Quantity><Rate>" + item.price + "</Rate><Amount>" +
          (Currency::Parse(item.price) * quantity).ToString() +
          "</Amount><SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef></InvoiceLineRet>";
}

// The product's answer to an invoice query: `invoices` invoices of
// kReadLines / invoices lines each.
std::string InvoiceAnswer(int invoices) {
  std::string rets;
  const int linesEach = kReadLines / invoices;
  for (int invoice = 1; invoice <= invoices; ++invoice) {
    const std::string id = std::to_string(invoice);
    rets += "<InvoiceRet><TxnID>" + id +
            "-1700000000</TxnID><TimeCreated>2024-01-09T08:00:00</TimeCreated><TimeModified>2024-01-09T08:00:00"
            "</TimeModified><EditSequence>1700000000</EditSequence><TxnNumber>" + id +
            "</TxnNumber><CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef><TxnDate>2024-01-09"
            "</TxnDate><RefNumber>" + id + "</RefNumber>";
    for (int line = 0; line < linesEach; ++line) AppendLineRet(rets, invoice, line);
    rets += "</InvoiceRet>";
  }
  return "<?xml version=\"1.0\" ?><FWXML><FWXMLMsgsRs><InvoiceQueryRs requestID=\"1\" statusCode=\"0\" "
         "statusSeverity=\"Info\" statusMessage=\"Status OK\">" + rets + "</InvoiceQueryRs></FWXMLMsgsRs></FWXML>";
}

// Every invoice's lines read from its row into a collection of its own, as
// the invoice reads them; the rows, the text and the lines are freed inside
// the call, as the floor's document is. A read of other than kReadLines
// lines stops the run.
void ReadLines(std::string text) {
  const ResponseRows rows = ResponseRows::Read(std::move(text), RowKeyRule::TxnID);
  std::vector<Ref<txnItemLines>> invoices;
  invoices.reserve(rows.Rows().size());
  int32_t read = 0;
  for (const ResponseRows::Row& row : rows.Rows()) {
    const Ref<txnItemLines> lines = New<txnItemLines>();
    lines->SetOwnerType(foObjectTypeInvoice);
    for (const RowNode& child : RowNode::OfRow(rows, row).ChildElements())
      if (child.ElementBaseName() == "InvoiceLineRet") lines->AddRead(child);
    read += lines->Count();
    invoices.push_back(lines);
  }
  if (read != kReadLines) std::abort();
}

void BM_ReadLines(benchmark::State& state) {
  const SmallCompany company;
  const std::string answer = InvoiceAnswer(static_cast<int>(state.range(0)));
  std::string handed;
  MeasureAgainst(
      state, [&] { ReadLines(std::move(handed)); }, [&] { ParseWithPugixml(answer); }, [&] { handed = answer; });
  state.counters["response_bytes"] = static_cast<double>(answer.size());
  state.counters["us_per_line"] = state.counters["cpu_ms"] * 1000 / kReadLines;
}

// Five iterations, after the cold call.
BENCHMARK(BM_BuildThroughAdd)->ArgsProduct({{1'000, 4'000}, {0, 1, 2}})->Apply(TimedRuns);
BENCHMARK(BM_BuildGrowth)->Arg(0)->Arg(1)->Arg(2)->Apply(TimedRuns);
BENCHMARK(BM_ReadLines)->Arg(1)->Arg(10'000)->Apply(TimedRuns);

}  // namespace

BENCHMARK_MAIN();
