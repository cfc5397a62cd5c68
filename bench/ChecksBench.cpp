// The checks, by the customers' method (bench/README.md; the counter `ratio`
// is how many times more CPU the library spends):
//   GetAllPrepared    GetAll of 10,000 checks of five lines each (three
//                     expense lines, two item lines) from a prepared
//                     response  vs  pugixml parsing it
//   GetAllReadFields  the same, then five fields of every check read (the
//                     last: every expense line's amount)  vs  pugixml parsing it
//   CommitStored      a commit of 1,000 new checks of two expense lines, each
//                     stored by the product  vs  appending the request's pieces
//   SaveToXml         a save file of the 10,000 checks  vs  writing its bytes durably
//   LoadFromXml       that file loaded  vs  pugixml loading it
// The credit-card charges and credits are the same record and collection.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/BenchSupport.h"
#include "bench/HeldLists.h"
#include "pellamor/base/Company.h"
#include "pellamor/base/CompanyCollections.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/lists/Accounts.h"
#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"

namespace {

using namespace pellamor;
using namespace pellamor::bench_support;
using automation::Currency;
using automation::New;
using automation::Ref;
using automation::Variant;

constexpr int kChecks = 10'000;
constexpr int kNewChecks = 1'000;

std::string ExpenseLineRet(const std::string& lineID, const char* account, const char* amount) {
  return "<ExpenseLineRet><TxnLineID>" + lineID + "</TxnLineID><AccountRef><FullName>" + account +
         "</FullName></AccountRef><Amount>" + amount + "</Amount><Memo>Monthly supplies</Memo></ExpenseLineRet>";
}

std::string ItemLineRet(const std::string& lineID, const char* item, const char* quantity, const char* amount) {
  return "<ItemLineRet><TxnLineID>" + lineID + "</TxnLineID><ItemRef><FullName>" + item +
         "</FullName></ItemRef><Desc>Stock</Desc><Quantity>" + quantity + "</Quantity><Cost>3.20</Cost><Amount>" +
         amount + "</Amount></ItemLineRet>";
}

std::string CheckRet(int at) {
  const std::string id = std::to_string(at);
  return "<CheckRet><TxnID>" + id +
         "-1700000000</TxnID><TimeCreated>2024-01-09T08:00:00</TimeCreated><TimeModified>2024-01-09T08:00:00"
         "</TimeModified><EditSequence>1700000000</EditSequence><TxnNumber>" +
         id +
         "</TxnNumber><AccountRef><ListID>3-1</ListID><FullName>Checking</FullName></AccountRef><PayeeEntityRef>"
         "<FullName>Harbour Estates</FullName></PayeeEntityRef><RefNumber>" +
         std::to_string(1000 + at) + "</RefNumber><TxnDate>2024-0" + std::to_string(1 + at % 9) + "-1" +
         std::to_string(at % 10) +
         "</TxnDate><Amount>412.00</Amount><Memo>Supplies</Memo><Address><Addr1>1 Quay</Addr1><City>Portby</City>"
         "</Address><IsToBePrinted>false</IsToBePrinted>" +
         ExpenseLineRet(id + "-1", "Office Supplies", "100.00") + ExpenseLineRet(id + "-2", "Rent", "200.00") +
         ExpenseLineRet(id + "-3", "Utilities", "80.00") + ItemLineRet(id + "-4", "Paper Ream", "5", "16.00") +
         ItemLineRet(id + "-5", "Toner", "5", "16.00") + "</CheckRet>";
}

const std::string& Response() {
  static const std::string response = [] {
    std::string rets;
    for (int at = 1; at <= kChecks; ++at) rets += CheckRet(at);
    return QueryAnswerOf("Check", rets);
  }();
  return response;
}

void BM_GetAllPrepared(benchmark::State& state) { MeasureGetAllPrepared<Checks>(state, Response(), kChecks); }

void ReadFields(Check& check) {
  benchmark::DoNotOptimize(check.TxnId().size());
  benchmark::DoNotOptimize(check.TxnDate());
  benchmark::DoNotOptimize(check.RefNumber().size());
  benchmark::DoNotOptimize(check.Amount());
  const Ref<txnExpenseLines> lines = check.ExpenseLines();
  for (int32_t at = 1; at <= lines->Count(); ++at) benchmark::DoNotOptimize(lines->Item(Variant(at))->Amount());
}

void BM_GetAllReadFields(benchmark::State& state) {
  MeasureGetAllPrepared<Checks>(state, Response(), kChecks, &ReadFields);
}

Ref<Checks> LoadedChecks() {
  PreparedProcessor::InstallInSession(Response());
  Ref<Checks> loaded = New<Checks>();
  if (loaded->GetAll() != kChecks) std::abort();
  return loaded;
}

void BM_SaveToXml(benchmark::State& state) { MeasureSaveToXml(state, *LoadedChecks()); }
void BM_LoadFromXml(benchmark::State& state) { MeasureLoadFromXml(state, *LoadedChecks()); }

void AddNewChecks(Checks& master) {
  const Currency supplies = Currency::Parse("100"), rent = Currency::Parse("200");
  for (int at = 1; at <= kNewChecks; ++at) {
    const Ref<Check> check = master.Add("Checking", {}, automation::Date::FromParts(2024, 5, 31), {}, true,
                                        "Check " + std::to_string(at), "1 Quay", {}, {}, "Portby");
    const Ref<txnExpenseLines> lines = check->ExpenseLines();
    lines->Add("Office Supplies", supplies, "Monthly supplies", {}, {}, {});
    lines->Add("Rent", rent, {}, {}, {}, {});
  }
}

std::string AccountRet(const std::string& name, int listID, const std::string& type) {
  return "<AccountRet><ListID>" + std::to_string(listID) + "-1</ListID><Name>" + name + "</Name><FullName>" + name +
         "</FullName><IsActive>true</IsActive><AccountType>" + type + "</AccountType></AccountRet>";
}

void BM_CommitStored(benchmark::State& state) {
  PreparedProcessor::InstallInSession("<?xml version=\"1.0\" ?><FWXML/>");
  const Ref<Company> company = New<Company>();
  Hold<Accounts>(*company, CompanyCollection::Accounts,
                 {AccountRet("Office Supplies", 1, "Expense"), AccountRet("Rent", 2, "Expense"),
                  AccountRet("Checking", 3, "Bank")});
  Session().company = company;
  const Ref<Checks> master = New<Checks>();
  MeasureCommitStored(state, *master, "Check", &AddNewChecks, &StoredTxnIdentity);
  Session().company = nullptr;
}

// Five iterations, after the cold call.
void Runs(benchmark::internal::Benchmark* bench) {
  bench->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_GetAllPrepared)->Apply(Runs);
BENCHMARK(BM_GetAllReadFields)->Apply(Runs);
BENCHMARK(BM_CommitStored)->Apply(Runs);
BENCHMARK(BM_SaveToXml)->Apply(Runs);
BENCHMARK(BM_LoadFromXml)->Apply(Runs);

}  // namespace

BENCHMARK_MAIN();
