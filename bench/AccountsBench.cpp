// The chart of accounts at 10,000 and 100,000 accounts, by the customers' method
// (bench/README.md; the counter `ratio` is how many times more CPU the
// library spends):
//   GetAllPrepared  GetAll from a prepared response  vs  pugixml parsing it
// The accounts nest three levels deep, fifty to each account at the top (seven
// below it and six below each of those), so the load also links every
// account into its parent's children and keeps the first of every full name.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "bench/BenchSupport.h"
#include "pellamor/lists/Accounts.h"

namespace {

using pellamor::Accounts;
using pellamor::bench_support::AtCompanySizes;

constexpr int kSecond = 7;
constexpr int kThird = 6;
constexpr int kPerTop = 1 + kSecond * (1 + kThird);

void AppendAccount(std::string& rets, int id, const std::string& name, const std::string& parent) {
  rets += "<AccountRet><ListID>" + std::to_string(id) + "-1700000000</ListID><TimeCreated>2023-01-09T08:00:00"
          "</TimeCreated><TimeModified>2023-01-09T08:00:00</TimeModified><EditSequence>1700000000</EditSequence>"
          "<Name>" + name + "</Name><FullName>" + (parent.empty() ? name : parent + ":" + name) +
          "</FullName><IsActive>true</IsActive>";
  if (!parent.empty()) rets += "<ParentRef><FullName>" + parent + "</FullName></ParentRef>";
  rets += "<Sublevel>0</Sublevel><AccountType>Expense</AccountType><AccountNumber>" + std::to_string(10000 + id) +
          "</AccountNumber><Desc>Account " + std::to_string(id) +
          "</Desc><Balance>125.50</Balance><TotalBalance>125.50</TotalBalance></AccountRet>";
}

// One response per size, made on first use and kept for the run.
const std::string& Response(int accounts) {
  static std::map<int, std::string> responses;
  std::string& response = responses[accounts];
  if (response.empty()) {
    std::string rets;
    int id = 0;
    for (int top = 0; top < accounts / kPerTop; ++top) {
      const std::string first = "Group " + std::to_string(top);
      AppendAccount(rets, ++id, first, "");
      for (int second = 0; second < kSecond; ++second) {
        const std::string middle = first + ":Part " + std::to_string(second);
        AppendAccount(rets, ++id, "Part " + std::to_string(second), first);
        for (int third = 0; third < kThird; ++third) AppendAccount(rets, ++id, "Item " + std::to_string(third), middle);
      }
    }
    response = "<?xml version=\"1.0\" ?><FWXML><FWXMLMsgsRs><AccountQueryRs requestID=\"1\" statusCode=\"0\" "
               "statusSeverity=\"Info\" statusMessage=\"Status OK\">" +
               rets + "</AccountQueryRs></FWXMLMsgsRs></FWXML>";
  }
  return response;
}

void BM_GetAllPrepared(benchmark::State& state) {
  const int accounts = static_cast<int>(state.range(0));
  pellamor::bench_support::MeasureGetAllPrepared<Accounts>(state, Response(accounts), accounts);
}

// Five iterations at each size, after the cold call.
BENCHMARK(BM_GetAllPrepared)->Apply(AtCompanySizes);

}  // namespace

BENCHMARK_MAIN();
