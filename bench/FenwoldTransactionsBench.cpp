// The simulated product adding transactions (journal entries, deposits) and
// finding them by key in a company that already holds 10,000 or 100,000 of
// them. The floor is the same
// work in the same company with none, timed in the same iteration: the
// ratio stays near 1 while an add (its numbering, its postings, the names'
// balances) and a query by TxnID cost the same whatever the transactions
// of their type, and grows with n where one of them walks them all.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "bench/BenchSupport.h"

namespace {

using pellamor::bench_support::AtCompanySizes;
using pellamor::bench_support::ProductSession;
using pellamor::bench_support::RequestOf;
using pellamor::bench_support::SampleFile;

// Adds a balanced journal entry, numbered `ref`.
std::string JournalEntryAdd(int ref) {
  return "<JournalEntryAddRq><JournalEntryAdd><TxnDate>2024-03-01</TxnDate><RefNumber>J" + std::to_string(ref) +
         "</RefNumber><JournalDebitLine><AccountRef><FullName>Payroll Expenses:Wages</FullName></AccountRef>"
         "<Amount>10.00</Amount>"
         "</JournalDebitLine><JournalCreditLine><AccountRef><FullName>Checking</FullName></AccountRef>"
         "<Amount>10.00</Amount></JournalCreditLine></JournalEntryAdd></JournalEntryAddRq>";
}

// Adds a deposit into checking of an amount of the owner's, numbered `ref`
// in its memo: a deposit that takes no payment still finds the payments it
// may take without reading the deposits kept.
std::string DepositAdd(int ref) {
  return "<DepositAddRq><DepositAdd><TxnDate>2024-03-01</TxnDate><DepositToAccountRef><FullName>Checking</FullName>"
         "</DepositToAccountRef><Memo>D" + std::to_string(ref) +
         "</Memo><DepositLineAdd><AccountRef><FullName>Opening Balance Equity</FullName></AccountRef>"
         "<Amount>10.00</Amount></DepositLineAdd></DepositAdd></DepositAddRq>";
}

using TransactionAdd = std::string (*)(int ref);

std::string JournalEntryById(const std::string& txnId) {
  return "<JournalEntryQueryRq><TxnID>" + txnId + "</TxnID></JournalEntryQueryRq>";
}

// The TxnIDs an answer gives, in order.
std::vector<std::string> TxnIdsOf(const std::string& answer) {
  pugi::xml_document document;
  document.load_string(answer.c_str());
  std::vector<std::string> ids;
  for (const pugi::xpath_node& found : document.select_nodes("//JournalEntryRet/TxnID | //DepositRet/TxnID"))
    ids.emplace_back(found.node().child_value());
  return ids;
}

// A company of the sample's lists and `entries` transactions of the kind
// `add` makes (journal entries unless told), added through the product in
// requests of a thousand.
class CompanyWithEntries {
public:
  explicit CompanyWithEntries(int entries, TransactionAdd add = &JournalEntryAdd) : product_(file_.Path()), add_(add) {
    for (int added = 0; added < entries;) {
      std::string messages;
      for (int in = 0; in < 1000 && added < entries; ++in) messages += add_(++added);
      product_.ProcessRequest(RequestOf(messages));
    }
    next_ = entries;
  }

  // Adds `count` entries, one request each, and keeps their TxnIDs.
  void Add(int count) {
    added_.clear();
    for (int at = 0; at < count; ++at) {
      const std::vector<std::string> ids = TxnIdsOf(product_.ProcessRequest(RequestOf(add_(++next_))));
      if (ids.size() != 1) std::abort();
      added_.push_back(ids.front());
    }
  }
  // Finds each entry the last Add made by its TxnID, one request each.
  void FindAdded() {
    for (const std::string& id : added_)
      if (TxnIdsOf(product_.ProcessRequest(RequestOf(JournalEntryById(id)))).size() != 1) std::abort();
  }

private:
  SampleFile file_{30};
  ProductSession product_;
  TransactionAdd add_;
  std::vector<std::string> added_;
  int next_ = 0;
};

constexpr int kPerIteration = 200;

void BM_AddJournalEntries(benchmark::State& state) {
  CompanyWithEntries large(static_cast<int>(state.range(0)));
  CompanyWithEntries empty(0);
  pellamor::bench_support::MeasureAgainst(
      state, [&] { large.Add(kPerIteration); }, [&] { empty.Add(kPerIteration); });
}

void BM_AddDeposits(benchmark::State& state) {
  CompanyWithEntries large(static_cast<int>(state.range(0)), &DepositAdd);
  CompanyWithEntries empty(0, &DepositAdd);
  pellamor::bench_support::MeasureAgainst(
      state, [&] { large.Add(kPerIteration); }, [&] { empty.Add(kPerIteration); });
}

void BM_FindJournalEntriesByTxnID(benchmark::State& state) {
  CompanyWithEntries large(static_cast<int>(state.range(0)));
  CompanyWithEntries empty(0);
  large.Add(kPerIteration);
  empty.Add(kPerIteration);
  pellamor::bench_support::MeasureAgainst(state, [&] { large.FindAdded(); }, [&] { empty.FindAdded(); });
}

BENCHMARK(BM_AddJournalEntries)->Apply(AtCompanySizes);
BENCHMARK(BM_AddDeposits)->Apply(AtCompanySizes);
BENCHMARK(BM_FindJournalEntriesByTxnID)->Apply(AtCompanySizes);

}  // namespace

BENCHMARK_MAIN();
