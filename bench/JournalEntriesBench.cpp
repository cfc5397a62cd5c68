// The journal entries, by the customers' method (bench/README.md; the
// counter `ratio` is how many times more CPU the library spends), at 10,000
// entries of two to four lines each:
//   GetAllPrepared    GetAll from a prepared response  vs  pugixml parsing it
//   GetAllReadFields  the same, then five fields of every entry read (the
//                     last: every line's amount)  vs  pugixml parsing it
//   SaveToXml         a save file of every entry  vs  its text written by hand
//                     from structs, written durably
//   CommitStored      a commit of new entries, each stored by the product
//                     vs  the request written by hand from structs, the answer parsed
//   GetByTxnID        10,000 hits  vs  a hash map made of every identifier,
//                     then its lookups
// A transaction collection loads no save file, so there is no LoadFromXml.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/HeldLists.h"
#include "pellamor/base/Company.h"
#include "pellamor/base/CompanyCollections.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/lists/Accounts.h"
#include "pellamor/lists/ClassificationLists.h"
#include "pellamor/lists/Entities.h"
#include "pellamor/transactions/JournalEntries.h"
#include "pellamor/transactions/JournalEntryLine.h"
#include "pellamor/transactions/JournalEntryLines.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"

namespace {

using namespace pellamor;
using namespace pellamor::bench_support;
using automation::Currency;
using automation::New;
using automation::Ref;

constexpr int kEntries = 10'000;

// Entry i has 2 + i % 3 lines: debits first, then credits, which balance.
// Some lines name an entity, a class or a memo.
void AppendLine(std::string& ret, bool debit, const std::string& lineID, const char* account, const char* amount,
                int variety) {
  const char* tag = debit ? "JournalDebitLine" : "JournalCreditLine";
  ret += "<";
  ret += tag;
  ret += "><TxnLineID>" + lineID + "</TxnLineID><AccountRef><FullName>";
  ret += account;
  ret += "</FullName></AccountRef><Amount>";
  ret += amount;
  ret += "</Amount>";
  if (variety % 2 == 0) ret += "<Memo>Monthly posting</Memo>";
  if (variety % 3 == 0) ret += "<EntityRef><FullName>Harbour Estates</FullName></EntityRef>";
  if (variety % 5 == 0) ret += "<ClassRef><FullName>North</FullName></ClassRef>";
  ret += "</";
  ret += tag;
  ret += ">";
}

std::string EntryRet(int at) {
  const std::string id = std::to_string(at);
  std::string ret = "<JournalEntryRet><TxnID>" + id +
                    "-1700000000</TxnID><TimeCreated>2024-01-09T08:00:00</TimeCreated><TimeModified>"
                    "2024-01-09T08:00:00</TimeModified><EditSequence>1700000000</EditSequence><TxnNumber>" +
                    id + "</TxnNumber><TxnDate>2024-0" + std::to_string(1 + at % 9) + "-1" +
                    std::to_string(at % 10) + "</TxnDate><RefNumber>J-" + id + "</RefNumber><Memo>Entry " + id +
                    "</Memo>";
  switch (at % 3) {
    case 0:
      AppendLine(ret, true, id + "-1", "Rent", "1250.00", at);
      AppendLine(ret, false, id + "-2", "Checking", "1250.00", at + 1);
      break;
    case 1:
      AppendLine(ret, true, id + "-1", "Rent", "750.00", at);
      AppendLine(ret, true, id + "-2", "Utilities", "500.00", at + 1);
      AppendLine(ret, false, id + "-3", "Checking", "1250.00", at + 2);
      break;
    default:
      AppendLine(ret, true, id + "-1", "Rent", "750.00", at);
      AppendLine(ret, true, id + "-2", "Utilities", "500.00", at + 1);
      AppendLine(ret, false, id + "-3", "Checking", "1000.00", at + 2);
      AppendLine(ret, false, id + "-4", "Savings", "250.00", at + 3);
  }
  return ret + "</JournalEntryRet>";
}

const std::string& Response() {
  static const std::string response = [] {
    std::string rets;
    for (int at = 1; at <= kEntries; ++at) rets += EntryRet(at);
    return QueryAnswerOf("JournalEntry", rets);
  }();
  return response;
}

void BM_GetAllPrepared(benchmark::State& state) { MeasureGetAllPrepared<JournalEntries>(state, Response(), kEntries); }

void ReadFields(JournalEntry& entry) {
  benchmark::DoNotOptimize(entry.TxnId().size());
  benchmark::DoNotOptimize(entry.TxnDate());
  benchmark::DoNotOptimize(entry.RefNumber().size());
  benchmark::DoNotOptimize(entry.Memo().size());
  const Ref<JournalEntryLines> lines = entry.Lines();
  for (const Ref<JournalEntryLine>& line : *lines) benchmark::DoNotOptimize(line->Amount());
}

// A journal entry's line as a client holds it: a debit or a credit, its
// values as the product gave them.
struct EntryLine {
  bool debit;
  std::string account, amount, memo, entity, className;
};

std::vector<EntryLine> EntryLinesOf(const pugi::xml_node entry) {
  using by_hand::ValueOf;
  std::vector<EntryLine> lines;
  for (const pugi::xml_node line : entry.children()) {
    const std::string_view name = line.name();
    if (name != "JournalDebitLine" && name != "JournalCreditLine") continue;
    lines.push_back({name == "JournalDebitLine", ValueOf(line.child("AccountRef"), "FullName"),
                     ValueOf(line, "Amount"), ValueOf(line, "Memo"), ValueOf(line.child("EntityRef"), "FullName"),
                     ValueOf(line.child("ClassRef"), "FullName")});
  }
  return lines;
}

void AppendLines(std::string& out, const std::vector<EntryLine>& lines) {
  for (const EntryLine& line : lines) {
    out += line.debit ? "<JournalDebitLine>" : "<JournalCreditLine>";
    by_hand::Element(out, "<AccountRef><FullName>", line.account, "</FullName></AccountRef>");
    by_hand::Element(out, "<Amount>", line.amount, "</Amount>");
    by_hand::ElementIfAny(out, "<Memo>", line.memo, "</Memo>");
    by_hand::ElementIfAny(out, "<EntityRef><FullName>", line.entity, "</FullName></EntityRef>");
    by_hand::ElementIfAny(out, "<ClassRef><FullName>", line.className, "</FullName></ClassRef>");
    out += line.debit ? "</JournalDebitLine>" : "</JournalCreditLine>";
  }
}

// A journal entry read from the product, as a client holds it.
struct ReadEntry {
  std::string txnID, timeCreated, timeModified, editSequence, txnNumber, txnDate, refNumber, memo;
  std::vector<EntryLine> lines;
};

// The journal entries' save file written by hand, from their values.
class SavedEntriesByHand {
public:
  explicit SavedEntriesByHand(const std::string& saved) {
    using by_hand::ValueOf;
    const pugi::xml_document document = by_hand::Parsed(saved);
    for (const pugi::xml_node answer : by_hand::SavedAnswersOf(document)) {
      const pugi::xml_node ret = answer.child("JournalEntryRet");
      entries_.push_back({ValueOf(ret, "TxnID"), ValueOf(ret, "TimeCreated"), ValueOf(ret, "TimeModified"),
                          ValueOf(ret, "EditSequence"), ValueOf(ret, "TxnNumber"), ValueOf(ret, "TxnDate"),
                          ValueOf(ret, "RefNumber"), ValueOf(ret, "Memo"), EntryLinesOf(ret)});
    }
  }

  void AppendTo(std::string& out) const {
    out += by_hand::kSaveFileStart;
    by_hand::AppendNumbered(out, entries_, "<JournalEntryQueryRs requestID = \"", "\"><JournalEntryRet>",
                            "</JournalEntryRet></JournalEntryQueryRs>", &AppendSaved);
    out += by_hand::kSaveFileEnd;
  }

private:
  static void AppendSaved(std::string& out, const ReadEntry& entry) {
    using by_hand::Element;
    Element(out, "<TxnID>", entry.txnID, "</TxnID>");
    Element(out, "<TimeCreated>", entry.timeCreated, "</TimeCreated>");
    Element(out, "<TimeModified>", entry.timeModified, "</TimeModified>");
    Element(out, "<EditSequence>", entry.editSequence, "</EditSequence>");
    Element(out, "<TxnNumber>", entry.txnNumber, "</TxnNumber>");
    Element(out, "<TxnDate>", entry.txnDate, "</TxnDate>");
    Element(out, "<RefNumber>", entry.refNumber, "</RefNumber>");
    Element(out, "<Memo>", entry.memo, "</Memo>");
    AppendLines(out, entry.lines);
  }

  std::vector<ReadEntry> entries_;
};

void BM_GetAllReadFields(benchmark::State& state) {
  MeasureGetAllPrepared<JournalEntries>(state, Response(), kEntries, &ReadFields);
}

void BM_SaveToXml(benchmark::State& state) { MeasureSaveToXml<SavedEntriesByHand>(state, FreshlyRead<JournalEntries>(Response(), kEntries)); }

// The first look-ups in a collection just read, read afresh before each
// iteration.
void BM_GetByTxnID(benchmark::State& state) {
  const FreshlyRead<JournalEntries> readAfresh(Response(), kEntries);
  Ref<JournalEntries> collection = readAfresh();
  std::vector<std::string> txnIDs;
  for (const Ref<JournalEntry>& entry : *collection) txnIDs.push_back(entry->TxnId());
  MeasureLookups(
      state, txnIDs, [&](const std::string& txnID) { return collection->GetByTxnID(txnID).get(); },
      [&] {
        collection = nullptr;
        collection = readAfresh();
      },
      MapOfIdentifiers::MadeFirst);
}

// Balanced entries of two to four lines, as the response holds them.
void AddNewEntries(JournalEntries& master) {
  const Currency whole = Currency::Parse("1250"), most = Currency::Parse("750"), rest = Currency::Parse("500");
  for (int at = 1; at <= kEntries; ++at) {
    const Ref<JournalEntry> entry = master.Add({.TxnDate = automation::Date::FromParts(2024, 5, 31),
                                                .RefNumber = "J-" + std::to_string(at),
                                                .Memo = "Entry " + std::to_string(at)});
    const Ref<JournalEntryLines> lines = entry->Lines();
    if (at % 3 == 0) {
      lines->Add({.Account = "Rent", .Amount = whole, .IsDebit = true, .Entity = "Harbour Estates"});
    } else {
      lines->Add({.Account = "Rent", .Amount = most, .IsDebit = true, .Memo = "Monthly posting"});
      lines->Add({.Account = "Utilities", .Amount = rest, .IsDebit = true, .Class = "North"});
    }
    if (at % 3 == 2) {
      lines->Add({.Account = "Checking", .Amount = Currency::Parse("1000"), .IsDebit = false});
      lines->Add({.Account = "Savings", .Amount = Currency::Parse("250"), .IsDebit = false});
    } else {
      lines->Add({.Account = "Checking", .Amount = whole, .IsDebit = false, .Memo = "paid"});
    }
  }
}

// The company's lists hold what the new entries' lines name, as a connected
// session's would after its first look-ups.
std::string ListRet(const std::string& kind, const std::string& name, int listID, const std::string& more = "") {
  return "<" + kind + "Ret><ListID>" + std::to_string(listID) + "-1</ListID><Name>" + name + "</Name><FullName>" +
         name + "</FullName><IsActive>true</IsActive>" + more + "</" + kind + "Ret>";
}

Ref<Company> CompanyOfTheLines() {
  const Ref<Company> company = New<Company>();
  Hold<Accounts>(*company, CompanyCollection::Accounts,
                 {ListRet("Account", "Rent", 1, "<AccountType>Expense</AccountType>"),
                  ListRet("Account", "Utilities", 2, "<AccountType>Expense</AccountType>"),
                  ListRet("Account", "Checking", 3, "<AccountType>Bank</AccountType>"),
                  ListRet("Account", "Savings", 4, "<AccountType>Bank</AccountType>")});
  Hold<Classes>(*company, CompanyCollection::Classes, {ListRet("Class", "North", 5)});
  Hold<Entities>(*company, CompanyCollection::Entities, {ListRet("OtherName", "Harbour Estates", 6)});
  return company;
}

// A new journal entry as a client holds it.
struct NewEntry {
  std::string txnDate, refNumber, memo;
  std::vector<EntryLine> lines;
};

// The request of the journal entries' first commit written by hand, from
// their values.
class EntryAddsByHand {
public:
  explicit EntryAddsByHand(const std::string& request) {
    using by_hand::ValueOf;
    const pugi::xml_document document = by_hand::Parsed(request);
    for (const pugi::xml_node message : by_hand::MessagesOf(document)) {
      const pugi::xml_node add = message.child("JournalEntryAdd");
      entries_.push_back({ValueOf(add, "TxnDate"), ValueOf(add, "RefNumber"), ValueOf(add, "Memo"), EntryLinesOf(add)});
    }
  }

  void AppendTo(std::string& out) const {
    out += kRequestStart;
    by_hand::AppendNumbered(out, entries_, "<JournalEntryAddRq requestID = \"", "\"><JournalEntryAdd>",
                            "</JournalEntryAdd></JournalEntryAddRq>", &AppendAdd);
    out += kRequestEnd;
  }

private:
  static void AppendAdd(std::string& out, const NewEntry& entry) {
    using by_hand::Element;
    Element(out, "<TxnDate>", entry.txnDate, "</TxnDate>");
    Element(out, "<RefNumber>", entry.refNumber, "</RefNumber>");
    Element(out, "<Memo>", entry.memo, "</Memo>");
    AppendLines(out, entry.lines);
  }

  std::vector<NewEntry> entries_;
};

void BM_CommitStored(benchmark::State& state) {
  PreparedProcessor::InstallInSession("<?xml version=\"1.0\" ?><FWXML/>");
  Session().company = CompanyOfTheLines();
  const Ref<JournalEntries> master = New<JournalEntries>();
  MeasureCommitStored<EntryAddsByHand>(state, *master, "JournalEntry", &AddNewEntries, &StoredTxnIdentity);
  Session().company = nullptr;
}

// Five iterations, after the cold call.
BENCHMARK(BM_GetAllPrepared)->Apply(TimedRuns);
BENCHMARK(BM_GetAllReadFields)->Apply(TimedRuns);
BENCHMARK(BM_SaveToXml)->Apply(TimedRuns);
BENCHMARK(BM_CommitStored)->Apply(TimedRuns);
BENCHMARK(BM_GetByTxnID)->Apply(TimedRuns);

}  // namespace

BENCHMARK_MAIN();
