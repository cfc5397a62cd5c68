// Reports: the product answers the report queries it can compute from its
// ledger (Ledger.h), where every transaction and opening balance posts.
// Every total is summed from the postings when the request comes; nothing is
// canned. A report it cannot make from them is answered with NotAvailable,
// never with an empty report.
//
// A report covers the period of its ReportPeriod or ReportDateMacro (the
// macros on the product's clock); without either it covers everything. Its
// account, name, class, transaction type and posting status filters narrow
// the postings it sums; a filter it cannot honour fails it with
// ReportCannotBeMade, never an unfiltered answer, and a filter naming what
// the company does not hold with InvalidReference. On the cash basis the
// postings are read as paid (RowsOnBasis); every sum is checked.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/fenwold/Messages.h"
#include "platform/fenwold/TransactionLines.h"

namespace pellamor::fenwold {
namespace {

// ---- What the request asks for ----

enum class ReturnRows { ActiveOnly, NonZero, All };

// A filter of names (accounts, customers and vendors, classes): the full
// names it takes, each alone or with the records below it, or the record
// types it takes; empty takes everything.
struct NameFilter {
  std::vector<std::pair<std::string, bool>> fullNames;  // full name, with the records below it
  std::vector<std::string> types;                       // AccountType or entity record types
  bool given = false;

  bool Takes(const std::string& fullName, std::string_view type) const {
    if (!given) return true;
    for (const auto& [name, withChildren] : fullNames)
      if (fullName == name || (withChildren && fullName.starts_with(name + ":"))) return true;
    return std::find(types.begin(), types.end(), type) != types.end();
  }
};

struct ReportRequest {
  std::string report;    // the report type text ("ProfitAndLossStandard")
  std::string from;      // yyyy-mm-dd, inclusive; empty: open
  std::string to;
  std::string basis;     // "Cash", "Accrual" or empty
  ReturnRows rows = ReturnRows::ActiveOnly;
  bool returnRowsGiven = false;
  NameFilter accounts;
  NameFilter names;
  NameFilter classes;
  std::vector<std::string> txnTypes;  // empty: every type
  bool nonPostingOnly = false;        // the ledger holds postings only
  bool agingAsOfToday = false;        // an aging counts the days up to today, not the period's end
};

// A bound of a ReportPeriod; an absent bound (a balance sheet "as of" gives
// no FromReportDate) leaves that end open, as "None" does.
std::string DayText(const pugi::xml_node& element) {
  if (!element) return {};
  const std::string text = LeafText(element);
  if (text == "None") return {};
  const auto date = ParseDate(text);
  if (!date) Refuse("\"" + text + "\" is not a valid " + element.name() + ".");
  return FormatDate(*date);
}

// The report macros are names of the product's date macros.
void ReadPeriodMacro(const MessageContext& message, const pugi::xml_node& element, ReportRequest& request) {
  const std::string text = LeafText(element);
  const auto span = message.request.SpanOfDateMacro(text);
  if (!span) Refuse("\"" + text + "\" is not a valid ReportDateMacro.");
  request.from = span->first ? FormatDate(*span->first) : std::string();
  request.to = span->last ? FormatDate(*span->last) : std::string();
}

ReturnRows ReadReturnRows(const pugi::xml_node& element) {
  const std::string text = LeafText(element);
  if (text == "ActiveOnly") return ReturnRows::ActiveOnly;
  if (text == "NonZero") return ReturnRows::NonZero;
  if (text == "All") return ReturnRows::All;
  Refuse("\"" + text + "\" is not a valid ReturnRows.");
}

// The basis as the product spells it, case included: another spelling is
// refused, not read as the accrual basis under the label it came with.
std::string ReadBasis(const pugi::xml_node& element) {
  std::string text = LeafText(element);
  if (text != "Cash" && text != "Accrual" && text != "None") Refuse("\"" + text + "\" is not a valid ReportBasis.");
  return text;
}

// A filter or a setting the product cannot honour fails the report: an
// unfiltered answer would be taken for a filtered one, an accrual one for
// one on the cash basis.
[[noreturn]] void CannotMake(std::string_view how) {
  throw MessageFailed(Failure(status::ReportCannotBeMade, "Fenwold cannot make a report " + std::string(how) + "."));
}
[[noreturn]] void CannotFilter(std::string_view what) { CannotMake("filtered by " + std::string(what)); }

// The account types an AccountTypeFilter takes, for the kinds it may name.
std::vector<std::string> AccountTypesOf(std::string_view kind) {
  static const std::vector<std::pair<std::string_view, std::vector<std::string>>> kGroups = {
      {"BalanceSheet",
       {"Bank", "AccountsReceivable", "OtherCurrentAsset", "FixedAsset", "OtherAsset", "AccountsPayable", "CreditCard",
        "OtherCurrentLiability", "LongTermLiability", "Equity"}},
      {"IncomeAndExpense", {"Income", "OtherIncome", "CostOfGoodsSold", "Expense", "OtherExpense"}},
      {"CurrentAsset", {"Bank", "AccountsReceivable", "OtherCurrentAsset"}},
      {"CurrentLiability", {"AccountsPayable", "CreditCard", "OtherCurrentLiability"}},
      {"Asset", {"Bank", "AccountsReceivable", "OtherCurrentAsset", "FixedAsset", "OtherAsset"}},
      {"Liability", {"AccountsPayable", "CreditCard", "OtherCurrentLiability", "LongTermLiability"}},
  };
  for (const auto& [group, types] : kGroups)
    if (group == kind) return types;
  // clang-format off
  static constexpr std::string_view kAccountTypes[] = {
      "AccountsPayable", "AccountsReceivable", "Bank",    "CostOfGoodsSold", "CreditCard",   "Equity",
      "Expense",         "FixedAsset",         "Income",  "LongTermLiability", "OtherAsset", "OtherCurrentAsset",
      "OtherCurrentLiability", "OtherExpense", "OtherIncome"};
  // clang-format on
  if (std::find(std::begin(kAccountTypes), std::end(kAccountTypes), kind) == std::end(kAccountTypes))
    CannotFilter("the account type \"" + std::string(kind) + "\"");
  return {std::string(kind)};
}

std::vector<std::string> EntityTypesOf(std::string_view kind) {
  if (kind == "Customer" || kind == "Vendor" || kind == "Employee" || kind == "OtherName") return {std::string(kind)};
  CannotFilter("the name type \"" + std::string(kind) + "\"");
}

// The full name of the record of the target (an account, a name, a class)
// that a filter's element names by its full name or its ListID: one the
// company does not hold fails the report, which would otherwise be empty.
// An account may be one of the system accounts the books keep.
std::string RequireFiltered(RequestContext& request, std::string_view target, const pugi::xml_node& element) {
  const std::string text = LeafText(element);
  const ReferenceTarget of = ResolveTarget(target);
  const bool byListId = std::string_view(element.name()).starts_with("ListID");
  const auto byId = byListId ? request.records.ById(text) : std::nullopt;
  const auto record = request.records.ByFullName(of, byId ? byId->fullName : text);
  if (record && (!byListId || record->listId == text)) return record->fullName;
  const bool system = !byListId && target == "Account" &&
                      std::any_of(SystemAccounts().begin(), SystemAccounts().end(),
                                  [&](const SystemAccount& account) { return account.name == text; });
  if (system) return text;
  throw MessageFailed(InvalidReference(target, text, element.parent().name()));
}

// A ReportAccountFilter, ReportEntityFilter or ReportClassFilter of records
// of the target: the records it names by ListID are read as their full names.
NameFilter ReadNameFilter(RequestContext& request, const pugi::xml_node& element, std::string_view target,
                          std::vector<std::string> (*typesOf)(std::string_view)) {
  NameFilter filter;
  filter.given = true;
  for (pugi::xml_node child : element.children()) {
    const std::string_view tag = child.name();
    const bool withChildren = tag.ends_with("WithChildren");
    if (tag.starts_with("FullName") || tag.starts_with("ListID")) {
      filter.fullNames.emplace_back(RequireFiltered(request, target, child), withChildren);
    } else if (tag.ends_with("TypeFilter") && typesOf) {
      for (std::string& type : typesOf(LeafText(child))) filter.types.push_back(std::move(type));
    } else {
      Unexpected(child);
    }
  }
  return filter;
}

void ReadTxnTypes(const pugi::xml_node& element, ReportRequest& request) {
  for (pugi::xml_node child : element.children()) {
    if (std::string_view(child.name()) != "TxnTypeFilter") Unexpected(child);
    const std::string type = LeafText(child);
    if (type == "All") return request.txnTypes.clear();
    if (!FindTransactionType(type)) throw MessageFailed(InvalidReference("TxnType", type, "ReportTxnTypeFilter"));
    request.txnTypes.push_back(type);
  }
}

ReportRequest ReadRequest(const MessageContext& message) {
  ReportRequest request;
  RequestContext& context = message.request;
  for (pugi::xml_node element : message.in.children()) {
    const std::string_view tag = element.name();
    if (tag.ends_with("ReportType")) {
      request.report = LeafText(element);
    } else if (tag == "ReportPeriod") {
      request.from = DayText(element.child("FromReportDate"));
      request.to = DayText(element.child("ToReportDate"));
    } else if (tag == "ReportDateMacro") {
      ReadPeriodMacro(message, element, request);
    } else if (tag == "ReportBasis") {
      request.basis = ReadBasis(element);
    } else if (tag == "SummarizeColumnsBy") {
      if (LeafText(element) != "TotalOnly") CannotMake("with its columns summarized by " + LeafText(element));
    } else if (tag == "IncludeSubcolumns") {
      if (LeafText(element) == "true") CannotMake("with subcolumns");
    } else if (tag == "ReportAgingAsOf") {
      const std::string asOf = LeafText(element);
      if (asOf != "Today" && asOf != "ReportEndDate") Refuse("\"" + asOf + "\" is not a valid ReportAgingAsOf.");
      request.agingAsOfToday = asOf == "Today";
    } else if (tag == "ReturnRows") {
      request.rows = ReadReturnRows(element);
      request.returnRowsGiven = true;
    } else if (tag == "ReportAccountFilter") {
      request.accounts = ReadNameFilter(context, element, "Account", &AccountTypesOf);
    } else if (tag == "ReportEntityFilter") {
      request.names = ReadNameFilter(context, element, kEntityGroup, &EntityTypesOf);
    } else if (tag == "ReportClassFilter") {
      request.classes = ReadNameFilter(context, element, "Class", nullptr);
    } else if (tag == "ReportTxnTypeFilter") {
      ReadTxnTypes(element, request);
    } else if (tag == "ReportPostingStatusFilter") {
      const std::string status = LeafText(element);
      if (status != "Either" && status != "Posting" && status != "NonPosting")
        Refuse("\"" + status + "\" is not a valid ReportPostingStatusFilter.");
      request.nonPostingOnly = status == "NonPosting";
    } else if (tag == "ReportDetailLevelFilter" && LeafText(element) == "All") {
      continue;
    } else if (tag.ends_with("Filter")) {
      CannotFilter(tag);
    }
    // Every other element of the report queries (columns, calendar, layout)
    // is taken as it comes: it changes none of the figures.
  }
  return request;
}

bool InPeriod(const ReportRequest& request, std::string_view day) {
  return (request.from.empty() || day >= request.from) && (request.to.empty() || day <= request.to);
}

// ---- What the company file holds ----

struct Account {
  std::string listId;
  std::string fullName;
  std::string type;
};

struct Posting {
  std::string date;
  std::string txnType;
  std::string refNumber;
  std::string accountId;
  std::string nameId;
  std::string entity;
  std::string memo;
  std::string openKey;
  std::string dueDate;
  int64_t debit = 0;  // ten-thousandths; a credit is negative
  std::string txnId;  // of the transaction that posted it
};

// The company's accounts with the system accounts it holds no account of
// the name of, in list order.
std::vector<Account> Accounts(RequestContext& context) {
  std::vector<Account> accounts;
  Selection selection;
  selection.types = {"Account"};
  selection.active = ActiveStatus::All;
  context.records.Select(selection, [&accounts](const StoredRecord& record) {
    const pugi::xml_document doc = ParseStored(record);
    accounts.push_back({record.listId, record.fullName, doc.document_element().child_value("AccountType")});
    return true;
  });
  for (const SystemAccount& system : SystemAccounts()) {
    const bool held = std::any_of(accounts.begin(), accounts.end(),
                                  [&](const Account& account) { return account.fullName == system.name; });
    if (!held) accounts.push_back({SystemAccountKey(system.name), std::string(system.name), std::string(system.type)});
  }
  std::stable_sort(accounts.begin(), accounts.end(), [](const Account& a, const Account& b) {
    return NameKey(a.fullName) < NameKey(b.fullName);
  });
  return accounts;
}

// The accounts postings name, by ListID or, for a system account, by the
// name of the company's account that has taken its place.
class AccountIndex {
public:
  explicit AccountIndex(const std::vector<Account>& accounts) {
    for (const Account& account : accounts) {
      byId_[account.listId] = &account;
      byName_[account.fullName] = &account;
    }
  }

  const Account* Of(const std::string& accountId) const {
    const auto found = byId_.find(accountId);
    if (found != byId_.end()) return found->second;
    const auto named = accountId.starts_with('*') ? byName_.find(accountId.substr(1)) : byName_.end();
    return named == byName_.end() ? nullptr : named->second;
  }

private:
  std::map<std::string, const Account*> byId_;
  std::map<std::string, const Account*> byName_;
};

// The full names and types of the records postings name, read once each.
class NameBook {
public:
  explicit NameBook(RecordStore& records) : records_(records) {}

  const StoredRecord& Of(const std::string& listId) {
    auto found = known_.find(listId);
    if (found == known_.end()) found = known_.emplace(listId, records_.ById(listId).value_or(StoredRecord{})).first;
    return found->second;
  }

private:
  RecordStore& records_;
  std::map<std::string, StoredRecord> known_;
};

// Every posting up to the period's end that the request's filters take, in
// date order.
// a + b, which a report's figure must hold: a sum beyond what the product
// stores fails the report rather than wrap.
int64_t Checked(int64_t a, int64_t b) {
  const auto sum = AddAmounts(a, b);
  if (!sum) throw MessageFailed(AmountOutOfRange("TOTAL"));
  return *sum;
}
void Accumulate(int64_t& total, int64_t amount) { total = Checked(total, amount); }

// The part `part` of `whole` of an amount, to the cent.
int64_t ShareOf(int64_t amount, int64_t part, int64_t whole) {
  const auto share = DivideAmounts(Extended(amount, part), whole);
  if (!share) throw MessageFailed(AmountOutOfRange("TOTAL"));
  return WholeCents(*share);
}

// The sales and purchases made on credit, goods received before their bill
// among them: what they hold in receivables or payables is income or
// expense not yet paid.
bool IsOnCredit(std::string_view txnType) {
  return txnType == "Invoice" || txnType == "CreditMemo" || txnType == "Charge" || txnType == "Bill" ||
         txnType == "VendorCredit" || txnType == "ItemReceipt";
}

bool OnReceivablesOrPayables(const AccountIndex& index, const LedgerRow& row) {
  const Account* account = index.Of(row.posting.accountId);
  return account && (account->type == "AccountsReceivable" || account->type == "AccountsPayable");
}

// The accounts money moves in and out of, which read alike on both bases.
bool OnBankOrCard(const AccountIndex& index, const LedgerRow& row) {
  const Account* account = index.Of(row.posting.accountId);
  return account && (account->type == "Bank" || account->type == "CreditCard");
}

// The accounts money a payment item on a sales form goes to.
std::set<std::string> AccountsPaymentItemsReceiveInto(RequestContext& context) {
  std::set<std::string> accounts;
  Selection selection;
  selection.types = {"ItemPayment"};
  selection.active = ActiveStatus::All;
  context.records.Select(selection, [&](const StoredRecord& item) {
    accounts.insert(ReceivingAccountOf(context, item));
    return true;
  });
  accounts.erase(std::string());
  return accounts;
}

// What settles a transaction: on a day, an amount (as its own receivables or
// payables read it: a payment of an invoice is positive).
using Settlements = std::vector<std::pair<std::string, int64_t>>;

// The rows of a transaction as the settlements of the `whole` it holds in
// receivables or payables settle it: on each settlement's day, each row the
// share of it that the settlements up to that day have settled, less what
// the days before took. The shares are rounded to the cent, and what a day's
// shares round away goes on the largest row beside receivables and
// payables: every day balances, receivables and payables move by what was
// settled, and once the whole is settled every row has counted whole.
void AppendSettledShares(const std::vector<LedgerRow>& rows, const Settlements& settlements, int64_t whole,
                         const AccountIndex& index, std::vector<LedgerRow>& out) {
  if (rows.empty()) return;
  size_t rounding = 0;
  const auto rank = [&](size_t at) {
    return std::pair{!OnReceivablesOrPayables(index, rows[at]), std::llabs(rows[at].posting.amount)};
  };
  for (size_t at = 1; at < rows.size(); ++at)
    if (rank(at) > rank(rounding)) rounding = at;
  std::vector<int64_t> before(rows.size(), 0);
  int64_t settled = 0;
  for (const auto& [day, part] : settlements) {
    Accumulate(settled, part);
    std::vector<int64_t> upTo(rows.size());
    int64_t total = 0;
    for (size_t at = 0; at < rows.size(); ++at) {
      upTo[at] = ShareOf(rows[at].posting.amount, settled, whole);
      Accumulate(total, upTo[at]);
    }
    Accumulate(upTo[rounding], -total);
    for (size_t at = 0; at < rows.size(); ++at) {
      LedgerRow share = rows[at];
      share.txnDate = day;
      share.posting.amount = Checked(upTo[at], -before[at]);
      out.push_back(std::move(share));
    }
    before = std::move(upTo);
  }
}

// The rows of a sale or purchase on credit, which holds `whole` in its own
// receivables or payables, on the cash basis: its rows that move money
// stand as posted, with the part of its receivables or payables that stands
// against them; its other rows and the rest of its receivables or payables
// wait for what settles it.
void AppendOnCredit(const std::vector<const LedgerRow*>& own, int64_t whole, const Settlements& settlements,
                    const AccountIndex& index, const std::function<bool(const LedgerRow&)>& movesMoney,
                    std::vector<LedgerRow>& out) {
  std::vector<LedgerRow> waiting;
  int64_t moved = 0;
  for (const LedgerRow* row : own) {
    if (!movesMoney(*row)) {
      waiting.push_back(*row);
      continue;
    }
    out.push_back(*row);
    Accumulate(moved, row->posting.amount);
  }
  const auto receivable = std::find_if(waiting.begin(), waiting.end(),
                                       [&](const LedgerRow& row) { return OnReceivablesOrPayables(index, row); });
  if (moved != 0 && receivable != waiting.end()) {
    LedgerRow standing = *receivable;
    standing.posting.amount = -moved;
    out.push_back(std::move(standing));
    Accumulate(receivable->posting.amount, moved);
  }
  AppendSettledShares(waiting, settlements, whole, index, out);
}

// The ledger's rows up to the period's end as the report's basis reads them.
// On the accrual basis (by default) as they were posted. On the cash basis a
// sale or purchase on credit (an invoice, a credit memo, a charge, a bill, a
// vendor credit, an item receipt not yet billed) counts as what settles it does (payments, discounts, credits
// set against it): on each settlement's day each of its rows its share, so
// that its income and expense count when paid and what was settled leaves
// receivables and payables; only its rows on bank and card accounts count at
// once, as money that moved. Every other transaction counts as posted: money
// that moved (a sales receipt, a check, a deposit, a payment) moved on its
// day whatever account it moved against, a journal entry moves what it says,
// and an opening balance is owed from before the books until it is paid.
// What a payment item took on a sales form on credit was received on the
// document's day: it counts then as a payment of that much of the document
// into its account would.
std::vector<LedgerRow> RowsOnBasis(RequestContext& context, const ReportRequest& request, const AccountIndex& index) {
  std::vector<LedgerRow> rows;
  context.ledger.Select(request.to, [&](const LedgerRow& row) {
    rows.push_back(row);
    return true;
  });
  if (request.basis != "Cash") return rows;
  const std::set<std::string> receiving = AccountsPaymentItemsReceiveInto(context);
  const auto received = [&](const LedgerRow& row) {
    return (row.txnType == "Invoice" || row.txnType == "CreditMemo") && receiving.contains(row.posting.accountId);
  };
  const auto movesMoney = [&](const LedgerRow& row) { return OnBankOrCard(index, row) || received(row); };
  std::map<std::string, int64_t> owed;  // by TxnID
  std::map<std::string, Settlements> settled;
  std::map<std::string, std::vector<const LedgerRow*>> byTxn;
  for (const LedgerRow& row : rows) {
    byTxn[row.txnId].push_back(&row);
    if (received(row)) {
      Accumulate(owed[row.txnId], row.posting.amount);
      settled[row.txnId].emplace_back(row.txnDate, row.posting.amount);
    }
    if (!OnReceivablesOrPayables(index, row)) continue;
    if (row.posting.openKey == row.txnId)
      Accumulate(owed[row.txnId], row.posting.amount);
    else
      settled[row.posting.openKey].emplace_back(row.txnDate, -row.posting.amount);
  }
  std::vector<LedgerRow> cash;
  for (const auto& [txnId, own] : byTxn) {
    const auto held = owed.find(txnId);
    if (held == owed.end() || held->second == 0 || !IsOnCredit(own.front()->txnType)) {
      for (const LedgerRow* row : own) cash.push_back(*row);
      continue;
    }
    AppendOnCredit(own, held->second, settled[txnId], index, movesMoney, cash);
  }
  std::stable_sort(cash.begin(), cash.end(), [](const LedgerRow& a, const LedgerRow& b) { return a.txnDate < b.txnDate; });
  return cash;
}

std::vector<Posting> Postings(RequestContext& context, const ReportRequest& request,
                              const std::vector<Account>& accounts) {
  std::vector<Posting> postings;
  if (request.nonPostingOnly) return postings;
  const AccountIndex index(accounts);
  NameBook names(context.records);
  for (const LedgerRow& row : RowsOnBasis(context, request, index)) {
    const Account* account = index.Of(row.posting.accountId);
    if (!account || !request.accounts.Takes(account->fullName, account->type)) continue;
    const StoredRecord& name = names.Of(row.posting.nameId);
    if (request.names.given && !request.names.Takes(name.fullName, name.type)) continue;
    if (request.classes.given && !request.classes.Takes(names.Of(row.posting.classId).fullName, {})) continue;
    if (!request.txnTypes.empty() &&
        std::find(request.txnTypes.begin(), request.txnTypes.end(), row.txnType) == request.txnTypes.end())
      continue;
    postings.push_back({row.txnDate, row.txnType, row.refNumber, account->listId, row.posting.nameId, name.fullName,
                        row.posting.memo, row.posting.openKey, row.posting.dueDate, row.posting.amount, row.txnId});
  }
  return postings;
}

// The kinds of account, by the side their balances grow on.
bool IsIncome(std::string_view type) { return type == "Income" || type == "OtherIncome"; }
bool IsCostOfGoods(std::string_view type) { return type == "CostOfGoodsSold"; }
bool IsExpense(std::string_view type) { return type == "Expense" || type == "OtherExpense"; }
bool IsAsset(std::string_view type) {
  return type == "Bank" || type == "AccountsReceivable" || type == "OtherCurrentAsset" || type == "FixedAsset" ||
         type == "OtherAsset";
}
bool IsLiability(std::string_view type) {
  return type == "AccountsPayable" || type == "CreditCard" || type == "OtherCurrentLiability" ||
         type == "LongTermLiability";
}
bool IsEquity(std::string_view type) { return type == "Equity"; }
bool IsIncomeOrExpense(std::string_view type) { return IsIncome(type) || IsCostOfGoods(type) || IsExpense(type); }
// Accounts whose balances grow with credits.
bool GrowsWithCredits(std::string_view type) { return IsIncome(type) || IsLiability(type) || IsEquity(type); }


// The debits less the credits of each account, over the postings that
// `counts` takes, with the opening balances up to `to` when asked.
struct Movements {
  std::map<std::string, int64_t> net;     // by ListID
  std::map<std::string, bool> posted;     // accounts with a posting
};

void Move(Movements& movements, const std::string& accountId, int64_t debit) {
  Accumulate(movements.net[accountId], debit);
  movements.posted[accountId] = true;
}

Movements Sum(const std::vector<Posting>& postings, const std::function<bool(const Posting&)>& counts) {
  Movements movements;
  for (const Posting& posting : postings)
    if (counts(posting)) Move(movements, posting.accountId, posting.debit);
  return movements;
}

// The balance of an account as its own kind reads it (a credit balance of
// an income account is positive).
int64_t Signed(const Account& account, int64_t debitsLessCredits) {
  return GrowsWithCredits(account.type) ? -debitsLessCredits : debitsLessCredits;
}


// ---- Writing the report ----

class ReportWriter {
public:
  ReportWriter(pugi::xml_node out, std::string title, std::string subtitle, const std::string& basis) {
    report_ = out.append_child("ReportRet");
    AppendText(report_, "ReportTitle", title);
    AppendText(report_, "ReportSubtitle", subtitle);
    if (!basis.empty()) AppendText(report_, "ReportBasis", basis);
    numRows_ = AppendText(report_, "NumRows", "0");
    numColumns_ = AppendText(report_, "NumColumns", "0");
    AppendText(report_, "NumColTitleRows", "1");
  }

  void Column(std::string_view dataType, std::string_view title, std::string_view type) {
    // Every column comes before the first row.
    pugi::xml_node column = report_.append_child("ColDesc");
    column.append_attribute("colID") = ++columns_;
    column.append_attribute("dataType") = std::string(dataType).c_str();
    pugi::xml_node columnTitle = column.append_child("ColTitle");
    columnTitle.append_attribute("titleRow") = 1;
    if (!title.empty()) columnTitle.append_attribute("value") = std::string(title).c_str();
    AppendText(column, "ColType", type);
    numColumns_.text() = columns_;
  }

  void Text(std::string_view text) { Row("TextRow").append_attribute("value") = std::string(text).c_str(); }

  // A row of cells: the label, then the texts of the other columns.
  void Cells(const char* kind, const std::vector<std::string>& cells, std::string_view rowData = {},
             std::string_view rowType = {}) {
    pugi::xml_node row = Row(kind);
    if (!rowType.empty()) {
      pugi::xml_node data = row.append_child("RowData");
      data.append_attribute("rowType") = std::string(rowType).c_str();
      data.append_attribute("value") = std::string(rowData).c_str();
    }
    int id = 0;
    for (const std::string& cell : cells) {
      pugi::xml_node column = row.append_child("ColData");
      column.append_attribute("colID") = ++id;
      if (!cell.empty()) column.append_attribute("value") = cell.c_str();
    }
  }

private:
  pugi::xml_node Row(const char* kind) {
    if (!data_) data_ = report_.append_child("ReportData");
    pugi::xml_node row = data_.append_child(kind);
    row.append_attribute("rowNumber") = ++rows_;
    numRows_.text() = rows_;
    return row;
  }

  pugi::xml_node report_;
  pugi::xml_node numRows_;
  pugi::xml_node numColumns_;
  pugi::xml_node data_;
  int rows_ = 0;
  int columns_ = 0;
};

std::string PeriodText(const ReportRequest& request) {
  if (request.from.empty() && request.to.empty()) return "All Transactions";
  if (request.from.empty()) return "As of " + request.to;
  return request.from + " through " + (request.to.empty() ? std::string("today") : request.to);
}

bool Shown(ReturnRows rows, bool posted, int64_t amount) {
  switch (rows) {
  case ReturnRows::All: return true;
  case ReturnRows::NonZero: return amount != 0;
  case ReturnRows::ActiveOnly: return posted || amount != 0;
  }
  return false;
}

// A row that a section shows after its accounts, with its amount.
struct ExtraRow {
  std::string label;
  int64_t amount = 0;
};

// One section of accounts of a kind: a text row, a data row for each account
// shown (and the extra row, when given), and its subtotal; the section's total.
int64_t Section(ReportWriter& writer, const ReportRequest& request, const std::vector<Account>& accounts,
                const Movements& movements, const std::function<bool(std::string_view)>& ofKind,
                std::string_view heading, std::string_view totalLabel, const std::vector<ExtraRow>& extras = {}) {
  writer.Text(heading);
  int64_t total = 0;
  for (const Account& account : accounts) {
    if (!ofKind(account.type)) continue;
    const auto net = movements.net.find(account.listId);
    const int64_t amount = Signed(account, net == movements.net.end() ? 0 : net->second);
    if (!Shown(request.rows, movements.posted.contains(account.listId), amount)) continue;
    writer.Cells("DataRow", {account.fullName, FormatAmount(amount)}, account.fullName, "account");
    Accumulate(total, amount);
  }
  for (const ExtraRow& extra : extras) {
    writer.Cells("DataRow", {extra.label, FormatAmount(extra.amount)});
    Accumulate(total, extra.amount);
  }
  writer.Cells("SubtotalRow", {std::string(totalLabel), FormatAmount(total)});
  return total;
}

void LabelAndAmountColumns(ReportWriter& writer, const std::string& amountTitle) {
  writer.Column("STRTYPE", "", "Label");
  writer.Column("AMTTYPE", amountTitle, "Amount");
}

Status ProfitAndLoss(MessageContext& message, const ReportRequest& request) {
  const std::vector<Account> accounts = Accounts(message.request);
  const Movements movements = Sum(Postings(message.request, request, accounts),
                                  [&request](const Posting& p) { return InPeriod(request, p.date); });
  ReportWriter writer(message.out, "Profit & Loss", PeriodText(request), request.basis);
  LabelAndAmountColumns(writer, "TOTAL");
  writer.Text("Ordinary Income/Expense");
  const int64_t income = Section(writer, request, accounts, movements, IsIncome, "Income", "Total Income");
  const int64_t goods = Section(writer, request, accounts, movements, IsCostOfGoods, "Cost of Goods Sold", "Total COGS");
  const int64_t gross = Checked(income, -goods);
  writer.Cells("SubtotalRow", {"Gross Profit", FormatAmount(gross)});
  const int64_t expense = Section(writer, request, accounts, movements, IsExpense, "Expense", "Total Expense");
  const int64_t net = Checked(gross, -expense);
  writer.Cells("SubtotalRow", {"Net Ordinary Income", FormatAmount(net)});
  writer.Cells("TotalRow", {"Net Income", FormatAmount(net)});
  return Success();
}

// The first day of the fiscal year that `day` (yyyy-mm-dd) falls in.
std::string FiscalYearStart(RequestContext& context, std::string_view day) {
  const automation::Date date = *ParseDate(day);
  const int firstMonth = context.file.FirstMonthOfFiscalYear();
  const int year = date.Month() >= firstMonth ? date.Year() : date.Year() - 1;
  return FormatDate(automation::Date::FromParts(year, firstMonth, 1));
}

// The books at the period's end, every posting up to then (opening balances
// among them), with the result of every fiscal year before the one the
// period ends in closed: its income and expense accounts hold that year's
// postings only, and what the years before earned is retained.
struct ClosedBooks {
  Movements movements;
  int64_t retained = 0;   // as equity reads it: a profit is positive
  int64_t netIncome = 0;  // the year's, alike
};

ClosedBooks CloseBooks(RequestContext& context, const std::vector<Account>& accounts, const ReportRequest& request) {
  const std::string yearStart =
      FiscalYearStart(context, request.to.empty() ? FormatDate(context.Now().DatePart()) : request.to);
  std::map<std::string, std::string_view> typeOf;
  for (const Account& account : accounts) typeOf[account.listId] = account.type;
  ClosedBooks books;
  const std::vector<Posting> postings = Postings(context, request, accounts);
  books.movements = Sum(postings, [&](const Posting& posting) {
    return !IsIncomeOrExpense(typeOf[posting.accountId]) || posting.date >= yearStart;
  });
  for (const Posting& posting : postings)
    if (IsIncomeOrExpense(typeOf[posting.accountId]))
      Accumulate(posting.date < yearStart ? books.retained : books.netIncome, -posting.debit);
  return books;
}

// A transaction's receivables or payables stand for it whole, whose lines
// may be of several classes and name others than its own name: the balances
// of one class or one name do not balance, and the balance sheet and the
// trial balance refuse a class or a name filter.
void RequireWholeTransactions(const ReportRequest& request) {
  if (request.classes.given) CannotFilter("ReportClassFilter");
  if (request.names.given) CannotFilter("ReportEntityFilter");
}

// The balance sheet shows what the years before the one it stands in earned
// as Retained Earnings, and that year's result as its Net Income.
Status BalanceSheet(MessageContext& message, const ReportRequest& request) {
  RequireWholeTransactions(request);
  RequestContext& context = message.request;
  const std::vector<Account> accounts = Accounts(context);
  const ClosedBooks books = CloseBooks(context, accounts, request);
  const Movements& movements = books.movements;

  ReportWriter writer(message.out, "Balance Sheet", request.to.empty() ? "All Transactions" : "As of " + request.to,
                      request.basis);
  LabelAndAmountColumns(writer, request.to);
  Section(writer, request, accounts, movements, IsAsset, "ASSETS", "TOTAL ASSETS");
  writer.Text("LIABILITIES & EQUITY");
  const int64_t liabilities =
      Section(writer, request, accounts, movements, IsLiability, "Liabilities", "Total Liabilities");
  std::vector<ExtraRow> results;
  if (books.retained != 0) results.push_back({"Retained Earnings", books.retained});
  results.push_back({"Net Income", books.netIncome});
  const int64_t equity = Section(writer, request, accounts, movements, IsEquity, "Equity", "Total Equity", results);
  writer.Cells("TotalRow", {"TOTAL LIABILITIES & EQUITY", FormatAmount(Checked(liabilities, equity))});
  return Success();
}

// A row of the trial balance: its label, the account it stands for (none
// for the retained earnings of a company that holds no account of the name)
// and the account's debits less its credits.
struct TrialRow {
  std::string label;
  std::string accountId;
  int64_t net = 0;
};

// The trial balance closes the years before the one it stands in as the
// balance sheet does: what they earned stands as Retained Earnings, a credit
// for a profit.
std::vector<TrialRow> TrialRows(RequestContext& context, const std::vector<Account>& accounts,
                                const ReportRequest& request) {
  const ClosedBooks books = CloseBooks(context, accounts, request);
  std::vector<TrialRow> rows;
  for (const Account& account : accounts) {
    const auto net = books.movements.net.find(account.listId);
    if (net != books.movements.net.end()) rows.push_back({account.fullName, account.listId, net->second});
  }
  const auto retained = std::find_if(rows.begin(), rows.end(), [](const TrialRow& row) { return row.label == "Retained Earnings"; });
  if (retained != rows.end()) {
    retained->net = Checked(retained->net, -books.retained);
    return rows;
  }
  const auto account = std::find_if(accounts.begin(), accounts.end(),
                                    [](const Account& held) { return held.fullName == "Retained Earnings"; });
  rows.push_back({"Retained Earnings", account == accounts.end() ? std::string() : account->listId, -books.retained});
  return rows;
}

Status TrialBalance(MessageContext& message, const ReportRequest& request) {
  // Every account with a balance is listed; the product offers no choice of rows here.
  if (request.returnRowsGiven)
    return Failure(status::ReportCannotBeMade, "ReturnRows is not offered for the trial balance.");
  RequireWholeTransactions(request);
  const std::vector<TrialRow> rows = TrialRows(message.request, Accounts(message.request), request);
  ReportWriter writer(message.out, "Trial Balance", request.to.empty() ? "All Transactions" : "As of " + request.to,
                      request.basis);
  writer.Column("STRTYPE", "", "Label");
  writer.Column("AMTTYPE", "Debit", "Debit");
  writer.Column("AMTTYPE", "Credit", "Credit");
  int64_t debits = 0;
  int64_t credits = 0;
  for (const auto& [label, accountId, net] : rows) {
    if (net == 0) continue;
    const bool debit = net > 0;
    Accumulate(debit ? debits : credits, debit ? net : -net);
    writer.Cells("DataRow", {label, debit ? FormatAmount(net) : "", debit ? "" : FormatAmount(-net)}, label, "account");
  }
  writer.Cells("TotalRow", {"TOTAL", FormatAmount(debits), FormatAmount(credits)});
  return Success();
}

// The postings of the period, account by account.
Status GeneralLedger(MessageContext& message, const ReportRequest& request) {
  const std::vector<Account> accounts = Accounts(message.request);
  const std::vector<Posting> postings = Postings(message.request, request, accounts);
  ReportWriter writer(message.out, "General Ledger", PeriodText(request), request.basis);
  writer.Column("STRTYPE", "", "Blank");
  writer.Column("DATETYPE", "Date", "Date");
  writer.Column("STRTYPE", "Num", "RefNumber");
  writer.Column("STRTYPE", "Name", "Name");
  writer.Column("STRTYPE", "Memo", "Memo");
  writer.Column("AMTTYPE", "Debit", "Debit");
  writer.Column("AMTTYPE", "Credit", "Credit");
  for (const Account& account : accounts) {
    std::vector<const Posting*> lines;
    for (const Posting& posting : postings)
      if (posting.accountId == account.listId && InPeriod(request, posting.date)) lines.push_back(&posting);
    if (lines.empty()) continue;
    writer.Text(account.fullName);
    int64_t debits = 0;
    int64_t credits = 0;
    for (const Posting* line : lines) {
      const bool debit = line->debit > 0;
      Accumulate(debit ? debits : credits, debit ? line->debit : -line->debit);
      writer.Cells("DataRow",
                   {"", line->date, line->refNumber, line->entity, line->memo,
                    debit ? FormatAmount(line->debit) : "", debit ? "" : FormatAmount(-line->debit)},
                   account.fullName, "account");
    }
    writer.Cells("SubtotalRow", {"Total " + account.fullName, "", "", "", "", FormatAmount(debits), FormatAmount(credits)});
  }
  return Success();
}

// The stock of the inventory items and assemblies at the period's end, in
// list order: each item's quantity on hand, its average cost and its value,
// which is what its stock moves hold, so that the total is what the
// inventory asset accounts hold of them.
Status InventoryValuation(MessageContext& message, const ReportRequest& request) {
  RequestContext& context = message.request;
  std::map<std::string, StockLevel> levels;
  context.ledger.SelectStock(request.to, [&](const std::string& itemId, StockLevel level) { levels[itemId] = level; });
  ReportWriter writer(message.out, "Inventory Valuation Summary",
                      request.to.empty() ? "All Transactions" : "As of " + request.to, {});
  writer.Column("STRTYPE", "", "Label");
  writer.Column("QUANTYPE", "On Hand", "Quantity");
  writer.Column("AMTTYPE", "Avg Cost", "AverageCost");
  writer.Column("AMTTYPE", "Asset Value", "Amount");
  Selection selection;
  selection.types = {"ItemInventory", "ItemInventoryAssembly"};
  selection.active = ActiveStatus::All;
  int64_t total = 0;
  context.records.Select(selection, [&](const StoredRecord& item) {
    const auto found = levels.find(item.listId);
    const StockLevel level = found == levels.end() ? StockLevel{} : found->second;
    if (!Shown(request.rows, found != levels.end(), level.value)) return true;
    const int64_t cost = DivideAmounts(level.value, level.quantity).value_or(0);
    writer.Cells("DataRow", {item.fullName, FormatDecimals(level.quantity), FormatDecimals(cost), FormatAmount(level.value)},
                 item.fullName, "item");
    Accumulate(total, level.value);
    return true;
  });
  writer.Cells("TotalRow", {"TOTAL", "", "", FormatAmount(total)});
  return Success();
}

// The open amounts of receivables (or payables) up to the period's end, by
// name and by the transaction they count against, with its due date: what
// the customers owe the company (or it owes the vendors), as the name reads it.
struct OpenAmount {
  int64_t amount = 0;
  std::string dueDate;
  std::string date;  // the transaction's own, for one without a due date
};
using OpenByName = std::map<std::string, std::map<std::string, OpenAmount>>;

OpenByName OpenAmounts(RequestContext& context, const ReportRequest& request, std::string_view accountType) {
  const std::vector<Account> accounts = Accounts(context);
  std::map<std::string, bool> ofType;
  for (const Account& account : accounts) ofType[account.listId] = account.type == accountType;
  const int sign = accountType == "AccountsPayable" ? -1 : 1;
  OpenByName open;
  for (const Posting& posting : Postings(context, request, accounts)) {
    if (!ofType[posting.accountId] || posting.nameId.empty()) continue;
    OpenAmount& amount = open[posting.nameId][posting.openKey];
    Accumulate(amount.amount, sign * posting.debit);
    amount.dueDate = std::max(amount.dueDate, posting.dueDate);
    // A payment dated before what it pays does not date it; what is open
    // with none of its own postings up to the day is dated by the first.
    if (amount.date.empty() || posting.txnId == posting.openKey) amount.date = posting.date;
  }
  return open;
}

// The customers or vendors, inactive ones among them, in list order.
void EveryName(RequestContext& context, std::string_view type, const std::function<void(const StoredRecord&)>& visit) {
  Selection selection;
  selection.types = {type};
  selection.active = ActiveStatus::All;
  context.records.Select(selection, [&](const StoredRecord& record) {
    visit(record);
    return true;
  });
}

int64_t TotalOf(const std::map<std::string, OpenAmount>& open) {
  int64_t total = 0;
  for (const auto& [key, amount] : open) Accumulate(total, amount.amount);
  return total;
}

// The names of a list with what they owe or are owed at the period's end.
Status NameBalances(MessageContext& message, const ReportRequest& request, std::string_view type,
                    std::string_view accountType, const std::string& title) {
  const OpenByName open = OpenAmounts(message.request, request, accountType);
  ReportWriter writer(message.out, title, PeriodText(request), request.basis);
  LabelAndAmountColumns(writer, "Balance");
  int64_t total = 0;
  EveryName(message.request, type, [&](const StoredRecord& record) {
    const auto found = open.find(record.listId);
    const int64_t balance = found == open.end() ? 0 : TotalOf(found->second);
    if (!Shown(request.rows, found != open.end(), balance)) return;
    writer.Cells("DataRow", {record.fullName, FormatAmount(balance)}, record.fullName, "name");
    Accumulate(total, balance);
  });
  writer.Cells("TotalRow", {"TOTAL", FormatAmount(total)});
  return Success();
}

// The bucket of an amount due on dueDate, `reportDay` being the report's day.
size_t AgingBucket(const automation::Date& reportDay, std::string_view dueDate) {
  const auto due = ParseDate(dueDate);
  const double days = due ? reportDay.Serial() - due->Serial() : 0;
  return days <= 0 ? 0 : days <= 30 ? 1 : days <= 60 ? 2 : days <= 90 ? 3 : 4;
}

// What the customers owe, each open transaction by the days since it fell
// due (one without a due date by its date), up to the period's end or, as
// the request asks, to today.
Status ReceivablesAging(MessageContext& message, const ReportRequest& request) {
  const std::string today = FormatDate(message.request.Now().DatePart());
  const std::string asOf = request.to.empty() ? today : request.to;
  const automation::Date reportDay = *ParseDate(request.agingAsOfToday ? today : asOf);
  ReportRequest upToDay = request;
  upToDay.from.clear();
  upToDay.to = asOf;
  const OpenByName open = OpenAmounts(message.request, upToDay, "AccountsReceivable");
  ReportWriter writer(message.out, "A/R Aging Summary", "As of " + asOf, {});
  static constexpr const char* kBuckets[] = {"Current", "1 - 30", "31 - 60", "61 - 90", "> 90"};
  writer.Column("STRTYPE", "", "Label");
  for (const char* bucket : kBuckets) writer.Column("AMTTYPE", bucket, "Amount");
  writer.Column("AMTTYPE", "TOTAL", "Total");
  std::vector<int64_t> totals(6, 0);
  EveryName(message.request, "Customer", [&](const StoredRecord& record) {
    const auto found = open.find(record.listId);
    if (found == open.end() || TotalOf(found->second) == 0) return;
    std::vector<int64_t> amounts(6, 0);
    for (const auto& [key, amount] : found->second) {
      Accumulate(amounts[AgingBucket(reportDay, amount.dueDate.empty() ? amount.date : amount.dueDate)], amount.amount);
      Accumulate(amounts[5], amount.amount);
    }
    std::vector<std::string> cells = {record.fullName};
    for (size_t at = 0; at < amounts.size(); ++at) {
      cells.push_back(amounts[at] != 0 || at == 5 ? FormatAmount(amounts[at]) : std::string());
      Accumulate(totals[at], amounts[at]);
    }
    writer.Cells("DataRow", cells, record.fullName, "name");
  });
  std::vector<std::string> totalCells = {"TOTAL"};
  for (const int64_t total : totals) totalCells.push_back(FormatAmount(total));
  writer.Cells("TotalRow", totalCells);
  return Success();
}

}  // namespace

Status AnswerReportQuery(MessageContext& message) {
  const ReportRequest request = ReadRequest(message);
  const std::string& report = request.report;
  if (report == "ProfitAndLossStandard") return ProfitAndLoss(message, request);
  if (report == "BalanceSheetStandard") return BalanceSheet(message, request);
  if (report == "TrialBalance") return TrialBalance(message, request);
  if (report == "GeneralLedger") return GeneralLedger(message, request);
  if (report == "CustomerBalanceSummary")
    return NameBalances(message, request, "Customer", "AccountsReceivable", "Customer Balance Summary");
  if (report == "VendorBalanceSummary")
    return NameBalances(message, request, "Vendor", "AccountsPayable", "Vendor Balance Summary");
  if (report == "ARAgingSummary") return ReceivablesAging(message, request);
  if (report == "InventoryValuationSummary") return InventoryValuation(message, request);
  return Failure(status::NotAvailable,
                 "Fenwold cannot make the report \"" + report + "\" from what this company file holds.");
}

std::map<std::string, int64_t> TrialBalanceByAccount(RequestContext& request) {
  std::map<std::string, int64_t> byAccount;
  for (const TrialRow& row : TrialRows(request, Accounts(request), ReportRequest{}))
    if (!row.accountId.empty()) byAccount[row.accountId] = row.net;
  return byAccount;
}

}  // namespace pellamor::fenwold
