// The checks, by the customers' method (bench/README.md; the counter `ratio`
// is how many times more CPU the library spends):
//   GetAllPrepared    GetAll of 10,000 checks of five lines each (three
//                     expense lines, two item lines) from a prepared
//                     response  vs  pugixml parsing it
//   GetAllReadFields  the same, then five fields of every check read (the
//                     last: every expense line's amount)  vs  pugixml parsing it
//   CommitStored      a commit of 1,000 new checks of two expense lines, each
//                     stored by the product  vs  the request written by hand from
//                     structs, the answer parsed
//   SaveToXml         a save file of the 10,000 checks  vs  its text written by
//                     hand from structs, written durably
//   LoadFromXml       that file loaded  vs  pugixml loading it
//   LazyLineReload    the lines of 1,000 checks read without them (GetAll
//                     without line items, untimed): each check's item lines,
//                     then its expense lines, read through Item  vs  pugixml
//                     parsing the answers those reads get; `requests` counts
//                     what the reads sent, one per check, else the run stops
// The credit-card charges and credits are the same record and collection.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/HeldLists.h"
#include "pellamor/base/Company.h"
#include "pellamor/base/CompanyCollections.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/lists/Accounts.h"
#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Dispatch.h"

namespace {

using namespace pellamor;
using namespace pellamor::bench_support;
using automation::Currency;
using automation::New;
using automation::Ref;
using automation::Variant;

constexpr int kChecks = 10'000;
constexpr int kNewChecks = 1'000;
constexpr int kReloadedChecks = 1'000;

std::string TxnIdOf(int at) { return std::to_string(at) + "-1700000000"; }

std::string ExpenseLineRet(const std::string& lineID, const char* account, const char* amount) {
  return "<ExpenseLineRet><TxnLineID>" + lineID + "</TxnLineID><AccountRef><FullName>" + account +
         "</FullName></AccountRef><Amount>" + amount + "</Amount><Memo>Monthly supplies</Memo></ExpenseLineRet>";
}

std::string ItemLineRet(const std::string& lineID, const char* item, const char* quantity, const char* amount) {
  return "<ItemLineRet><TxnLineID>" + lineID + "</TxnLineID><ItemRef><FullName>" + item +
         "</FullName></ItemRef><Desc>Stock</Desc><Quantity>" + quantity + "</Quantity><Cost>3.20</Cost><Amount>" +
         amount + "</Amount></ItemLineRet>";
}

// A check of five lines as the product answers it, or its header alone, as
// a query without line items answers it.
std::string CheckRet(int at, bool withLines = true) {
  const std::string id = std::to_string(at);
  const std::string lines = ExpenseLineRet(id + "-1", "Office Supplies", "100.00") +
                            ExpenseLineRet(id + "-2", "Rent", "200.00") +
                            ExpenseLineRet(id + "-3", "Utilities", "80.00") +
                            ItemLineRet(id + "-4", "Paper Ream", "5", "16.00") +
                            ItemLineRet(id + "-5", "Toner", "5", "16.00");
  return "<CheckRet><TxnID>" + TxnIdOf(at) +
         "</TxnID><TimeCreated>2024-01-09T08:00:00</TimeCreated><TimeModified>2024-01-09T08:00:00"
         "</TimeModified><EditSequence>1700000000</EditSequence><TxnNumber>" +
         id +
         "</TxnNumber><AccountRef><ListID>3-1</ListID><FullName>Checking</FullName></AccountRef><PayeeEntityRef>"
         "<FullName>Harbour Estates</FullName></PayeeEntityRef><RefNumber>" +
         std::to_string(1000 + at) + "</RefNumber><TxnDate>2024-0" + std::to_string(1 + at % 9) + "-1" +
         std::to_string(at % 10) +
         "</TxnDate><Amount>412.00</Amount><Memo>Supplies</Memo><Address><Addr1>1 Quay</Addr1><City>Portby</City>"
         "</Address><IsToBePrinted>false</IsToBePrinted>" +
         (withLines ? lines : "") + "</CheckRet>";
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
  for (const Ref<txnExpenseLine>& line : *lines) benchmark::DoNotOptimize(line->Amount());
}

// A check read from the product, as a client holds it: every value as the
// product gave it.
struct ExpenseLine {
  std::string account, amount, memo;
};
struct ItemLine {
  std::string item, description, quantity, cost, amount;
};
struct ReadCheck {
  std::string txnID, timeCreated, timeModified, editSequence, txnNumber, account, payee, refNumber, txnDate, amount,
      memo;
  by_hand::Address address;
  bool isToBePrinted;
  std::vector<ExpenseLine> expenseLines;
  std::vector<ItemLine> itemLines;
};

ReadCheck ReadCheckOf(const pugi::xml_node ret) {
  using by_hand::ValueOf;
  ReadCheck check{ValueOf(ret, "TxnID"),
                  ValueOf(ret, "TimeCreated"),
                  ValueOf(ret, "TimeModified"),
                  ValueOf(ret, "EditSequence"),
                  ValueOf(ret, "TxnNumber"),
                  ValueOf(ret.child("AccountRef"), "FullName"),
                  ValueOf(ret.child("PayeeEntityRef"), "FullName"),
                  ValueOf(ret, "RefNumber"),
                  ValueOf(ret, "TxnDate"),
                  ValueOf(ret, "Amount"),
                  ValueOf(ret, "Memo"),
                  by_hand::AddressOf(ret.child("Address")),
                  ValueOf(ret, "IsToBePrinted") == "1",
                  {},
                  {}};
  for (const pugi::xml_node line : ret.children("ExpenseLineRet"))
    check.expenseLines.push_back(
        {ValueOf(line.child("AccountRef"), "FullName"), ValueOf(line, "Amount"), ValueOf(line, "Memo")});
  for (const pugi::xml_node line : ret.children("ItemLineRet"))
    check.itemLines.push_back({ValueOf(line.child("ItemRef"), "FullName"), ValueOf(line, "Desc"),
                               ValueOf(line, "Quantity"), ValueOf(line, "Cost"), ValueOf(line, "Amount")});
  return check;
}

// The checks' save file written by hand, from their values.
class SavedChecksByHand {
public:
  explicit SavedChecksByHand(const std::string& saved) {
    const pugi::xml_document document = by_hand::Parsed(saved);
    for (const pugi::xml_node answer : by_hand::SavedAnswersOf(document))
      checks_.push_back(ReadCheckOf(answer.child("CheckRet")));
  }

  void AppendTo(std::string& out) const {
    out += by_hand::kSaveFileStart;
    by_hand::AppendNumbered(out, checks_, "<CheckQueryRs requestID = \"", "\"><CheckRet>",
                            "</CheckRet></CheckQueryRs>", &AppendSaved);
    out += by_hand::kSaveFileEnd;
  }

private:
  static void AppendSaved(std::string& out, const ReadCheck& check) {
    using by_hand::Element;
    Element(out, "<TxnID>", check.txnID, "</TxnID>");
    Element(out, "<TimeCreated>", check.timeCreated, "</TimeCreated>");
    Element(out, "<TimeModified>", check.timeModified, "</TimeModified>");
    Element(out, "<EditSequence>", check.editSequence, "</EditSequence>");
    Element(out, "<TxnNumber>", check.txnNumber, "</TxnNumber>");
    Element(out, "<AccountRef><FullName>", check.account, "</FullName></AccountRef>");
    Element(out, "<PayeeEntityRef><FullName>", check.payee, "</FullName></PayeeEntityRef>");
    Element(out, "<RefNumber>", check.refNumber, "</RefNumber>");
    Element(out, "<TxnDate>", check.txnDate, "</TxnDate>");
    Element(out, "<Amount>", check.amount, "</Amount>");
    Element(out, "<Memo>", check.memo, "</Memo>");
    by_hand::AppendAddress(out, "<Address>", check.address, "</Address>");
    by_hand::AppendFlag(out, "<IsToBePrinted>", check.isToBePrinted, "</IsToBePrinted>");
    for (const ExpenseLine& line : check.expenseLines) {
      Element(out, "<ExpenseLineRet><AccountRef><FullName>", line.account, "</FullName></AccountRef>");
      Element(out, "<Amount>", line.amount, "</Amount>");
      Element(out, "<Memo>", line.memo, "</Memo></ExpenseLineRet>");
    }
    for (const ItemLine& line : check.itemLines) {
      Element(out, "<ItemLineRet><ItemRef><FullName>", line.item, "</FullName></ItemRef>");
      Element(out, "<Desc>", line.description, "</Desc>");
      Element(out, "<Quantity>", line.quantity, "</Quantity>");
      Element(out, "<Cost>", line.cost, "</Cost>");
      Element(out, "<Amount>", line.amount, "</Amount></ItemLineRet>");
    }
  }

  std::vector<ReadCheck> checks_;
};

void BM_GetAllReadFields(benchmark::State& state) {
  MeasureGetAllPrepared<Checks>(state, Response(), kChecks, &ReadFields);
}

Ref<Checks> LoadedChecks() { return LoadedFrom<Checks>(Response(), kChecks); }

void BM_SaveToXml(benchmark::State& state) { MeasureSaveToXml<SavedChecksByHand>(state, FreshlyRead<Checks>(Response(), kChecks)); }
void BM_LoadFromXml(benchmark::State& state) { MeasureLoadFromXml(state, *LoadedChecks()); }

void AddNewChecks(Checks& master) {
  const Currency supplies = Currency::Parse("100"), rent = Currency::Parse("200");
  for (int at = 1; at <= kNewChecks; ++at) {
    const Ref<Check> check = master.Add({.Account = "Checking", .TxnDate = automation::Date::FromParts(2024, 5, 31),
                                         .IsToBePrinted = true, .Memo = "Check " + std::to_string(at),
                                         .AddressLine1 = "1 Quay", .AddressCity = "Portby"});
    const Ref<txnExpenseLines> lines = check->ExpenseLines();
    lines->Add({.Account = "Office Supplies", .Amount = supplies, .Memo = "Monthly supplies"});
    lines->Add({.Account = "Rent", .Amount = rent});
  }
}

std::string AccountRet(const std::string& name, int listID, const std::string& type) {
  return "<AccountRet><ListID>" + std::to_string(listID) + "-1</ListID><Name>" + name + "</Name><FullName>" + name +
         "</FullName><IsActive>true</IsActive><AccountType>" + type + "</AccountType></AccountRet>";
}

// A new check as a client holds it.
struct NewCheck {
  std::string account, refNumber, txnDate, memo;
  by_hand::Address address;
  bool isToBePrinted;
  std::vector<ExpenseLine> expenseLines;
};

// The request of the checks' first commit written by hand, from their
// values.
class CheckAddsByHand {
public:
  explicit CheckAddsByHand(const std::string& request) {
    using by_hand::ValueOf;
    const pugi::xml_document document = by_hand::Parsed(request);
    for (const pugi::xml_node message : by_hand::MessagesOf(document)) {
      const pugi::xml_node add = message.child("CheckAdd");
      NewCheck& check = checks_.emplace_back(NewCheck{ValueOf(add.child("AccountRef"), "FullName"),
                                                      ValueOf(add, "RefNumber"), ValueOf(add, "TxnDate"),
                                                      ValueOf(add, "Memo"), by_hand::AddressOf(add.child("Address")),
                                                      ValueOf(add, "IsToBePrinted") == "1", {}});
      for (const pugi::xml_node line : add.children("ExpenseLineAdd"))
        check.expenseLines.push_back(
            {ValueOf(line.child("AccountRef"), "FullName"), ValueOf(line, "Amount"), ValueOf(line, "Memo")});
    }
  }

  void AppendTo(std::string& out) const {
    out += kRequestStart;
    by_hand::AppendNumbered(out, checks_, "<CheckAddRq requestID = \"", "\"><CheckAdd>", "</CheckAdd></CheckAddRq>",
                            &AppendAdd);
    out += kRequestEnd;
  }

private:
  static void AppendAdd(std::string& out, const NewCheck& check) {
    using by_hand::Element;
    Element(out, "<AccountRef><FullName>", check.account, "</FullName></AccountRef>");
    Element(out, "<RefNumber>", check.refNumber, "</RefNumber>");
    Element(out, "<TxnDate>", check.txnDate, "</TxnDate>");
    Element(out, "<Memo>", check.memo, "</Memo>");
    by_hand::AppendAddress(out, "<Address>", check.address, "</Address>");
    by_hand::AppendFlag(out, "<IsToBePrinted>", check.isToBePrinted, "</IsToBePrinted>");
    for (const ExpenseLine& line : check.expenseLines) {
      Element(out, "<ExpenseLineAdd><AccountRef><FullName>", line.account, "</FullName></AccountRef>");
      Element(out, "<Amount>", line.amount, "</Amount>");
      Element(out, "<Memo>", line.memo, "</Memo></ExpenseLineAdd>");
    }
  }

  std::vector<NewCheck> checks_;
};

void BM_CommitStored(benchmark::State& state) {
  PreparedProcessor::InstallInSession("<?xml version=\"1.0\" ?><FWXML/>");
  const Ref<Company> company = New<Company>();
  Hold<Accounts>(*company, CompanyCollection::Accounts,
                 {AccountRet("Office Supplies", 1, "Expense"), AccountRet("Rent", 2, "Expense"),
                  AccountRet("Checking", 3, "Bank")});
  Session().company = company;
  const Ref<Checks> master = New<Checks>();
  MeasureCommitStored<CheckAddsByHand>(state, *master, "Check", &AddNewChecks, &StoredTxnIdentity);
  Session().company = nullptr;
}

// A product that holds the reloaded checks: a query by TxnID is answered by
// that check with its lines, any other request by every check without its
// lines. It counts the requests it answers.
class ReloadingProduct : public automation::Object {
public:
  ReloadingProduct() {
    std::string headers;
    for (int at = 1; at <= kReloadedChecks; ++at) {
      headers += CheckRet(at, false);
      byTxnId_.emplace(TxnIdOf(at), QueryAnswerOf("Check", CheckRet(at)));
    }
    withoutLines_ = QueryAnswerOf("Check", headers);
  }

  std::string ProcessRequest(const std::string& /*ticket*/, const std::string& request) {
    ++requests_;
    const size_t open = request.find("<TxnID>");
    if (open == std::string::npos) return withoutLines_;
    const size_t from = open + std::string_view("<TxnID>").size();
    return byTxnId_.at(request.substr(from, request.find("</TxnID>", from) - from));
  }

  int64_t Requests() const noexcept { return requests_; }
  // The answers that the reads of the lines get.
  std::vector<std::string_view> LineAnswers() const {
    std::vector<std::string_view> answers;
    for (const auto& [txnId, answer] : byTxnId_) answers.emplace_back(answer);
    return answers;
  }

  const automation::MemberTable* Members() const noexcept override {
    // clang-format off
    static const automation::MemberTable table(
        "ReloadingProduct", {automation::Method<&ReloadingProduct::ProcessRequest>("ProcessRequest")});
    // clang-format on
    return &table;
  }

private:
  std::unordered_map<std::string, std::string> byTxnId_;
  std::string withoutLines_;
  int64_t requests_ = 0;
};

// Each check read without its lines reads them once, through the company's
// master checks, on the first read of either set; the second read sends
// nothing. A count other than one request per check stops the run.
void BM_LazyLineReload(benchmark::State& state) {
  const Ref<ReloadingProduct> product = New<ReloadingProduct>();
  UseInSession(product, "bench-ticket");
  Session().company = New<Company>();
  const std::vector<std::string_view> answers = product->LineAnswers();
  const Ref<Checks> checks = New<Checks>();
  int64_t requests = 0;
  MeasureAgainst(
      state,
      [&] {
        const int64_t before = product->Requests();
        for (int32_t at = 1; at <= kReloadedChecks; ++at) {
          const Ref<Check> check = checks->Item(Variant(at));
          benchmark::DoNotOptimize(check->ItemLines()->Count());
          benchmark::DoNotOptimize(check->ExpenseLines()->Count());
        }
        requests = product->Requests() - before;
        if (requests != kReloadedChecks) std::abort();
      },
      [&] {
        for (const std::string_view answer : answers) ParseWithPugixml(answer);
      },
      [&] {
        if (checks->GetAll({.IncludeLineItems = false}) != kReloadedChecks) std::abort();
      });
  state.counters["requests"] = static_cast<double>(requests);
  state.counters["records"] = kReloadedChecks;
  Session().company = nullptr;
}

// Five iterations, after the cold call.
BENCHMARK(BM_GetAllPrepared)->Apply(TimedRuns);
BENCHMARK(BM_GetAllReadFields)->Apply(TimedRuns);
BENCHMARK(BM_CommitStored)->Apply(TimedRuns);
BENCHMARK(BM_SaveToXml)->Apply(TimedRuns);
BENCHMARK(BM_LoadFromXml)->Apply(TimedRuns);
BENCHMARK(BM_LazyLineReload)->Apply(TimedRuns);

}  // namespace

BENCHMARK_MAIN();
