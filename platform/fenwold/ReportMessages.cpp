// Reports: the product answers the report queries it can compute from what
// the company file holds: the accounts with their opening balances, the
// journal entries, and the balances of customers and vendors. Every total is
// summed from those records when the request comes; nothing is canned. A
// report it cannot make from them is answered with NotAvailable, never with
// an empty report.
//
// A report covers the period of its ReportPeriod or ReportDateMacro (the
// macros on the product's clock); without either it covers everything.
// Filters are read but narrow nothing yet: the product has too few
// transaction types for them to matter.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/fenwold/Messages.h"

namespace pellamor::fenwold {
namespace {

// ---- What the request asks for ----

enum class ReturnRows { ActiveOnly, NonZero, All };

struct ReportRequest {
  std::string report;    // the report type text ("ProfitAndLossStandard")
  std::string from;      // yyyy-mm-dd, inclusive; empty: open
  std::string to;
  std::string basis;     // "Cash", "Accrual" or empty
  ReturnRows rows = ReturnRows::ActiveOnly;
  bool returnRowsGiven = false;
};

std::string DayText(const pugi::xml_node& element) {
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

ReportRequest ReadRequest(const MessageContext& message) {
  ReportRequest request;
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
      request.basis = LeafText(element);
    } else if (tag == "ReturnRows") {
      request.rows = ReadReturnRows(element);
      request.returnRowsGiven = true;
    }
    // Every other element of the report queries (filters, layout) is taken
    // as it comes: it changes nothing in the reports the product makes.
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
  int64_t opening = 0;
  std::string openingDate;
};

struct Posting {
  std::string date;
  std::string refNumber;
  std::string accountId;
  std::string entity;
  std::string memo;
  int64_t debit = 0;  // ten-thousandths; a credit is negative
};

std::vector<Account> Accounts(RequestContext& context) {
  std::vector<Account> accounts;
  Selection selection;
  selection.types = {"Account"};
  selection.active = ActiveStatus::All;
  context.records.Select(selection, [&accounts](const StoredRecord& record) {
    const pugi::xml_document doc = ParseStored(record);
    const pugi::xml_node ret = doc.document_element();
    // An account's Balance is the balance it was opened with: postings are
    // summed from the journal entries when a report asks.
    accounts.push_back({record.listId, record.fullName, ret.child_value("AccountType"),
                        ParseAmount(ret.child_value("Balance")).value_or(0), ret.child_value("OpenBalanceDate")});
    return true;
  });
  return accounts;
}

// Every journal line up to the period's end, in date order.
std::vector<Posting> Postings(RequestContext& context, const std::string& to) {
  std::vector<Posting> postings;
  auto select = context.file.Db().Cached(
      "SELECT ret FROM transactions WHERE type = 'JournalEntry' AND (? = '' OR txn_date <= ?) "
      "ORDER BY txn_date, txn_number");
  select->Bind(1, to).Bind(2, to);
  while (select->Step()) {
    pugi::xml_document doc;
    const std::string ret = select->Text(0);
    if (!doc.load_buffer(ret.data(), ret.size())) continue;
    const pugi::xml_node entry = doc.document_element();
    for (pugi::xml_node line : entry.children()) {
      const std::string_view tag = line.name();
      if (tag != "JournalDebitLine" && tag != "JournalCreditLine") continue;
      const int64_t amount = ParseAmount(line.child_value("Amount")).value_or(0);
      postings.push_back({entry.child_value("TxnDate"), entry.child_value("RefNumber"),
                          line.child("AccountRef").child_value("ListID"),
                          line.child("EntityRef").child_value("FullName"), line.child_value("Memo"),
                          tag == "JournalDebitLine" ? amount : -amount});
    }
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
// Accounts whose balances grow with credits.
bool GrowsWithCredits(std::string_view type) { return IsIncome(type) || IsLiability(type) || IsEquity(type); }

// The debits less the credits of each account, over the postings that
// `counts` takes, with the opening balances up to `to` when asked.
struct Movements {
  std::map<std::string, int64_t> net;     // by ListID
  std::map<std::string, bool> posted;     // accounts with a posting
};

Movements Sum(const std::vector<Posting>& postings, const std::function<bool(const Posting&)>& counts) {
  Movements movements;
  for (const Posting& posting : postings) {
    if (!counts(posting)) continue;
    movements.net[posting.accountId] += posting.debit;
    movements.posted[posting.accountId] = true;
  }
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
                std::string_view heading, std::string_view totalLabel, const std::optional<ExtraRow>& extra = {}) {
  writer.Text(heading);
  int64_t total = 0;
  for (const Account& account : accounts) {
    if (!ofKind(account.type)) continue;
    const auto net = movements.net.find(account.listId);
    const int64_t amount = Signed(account, net == movements.net.end() ? 0 : net->second);
    if (!Shown(request.rows, movements.posted.contains(account.listId), amount)) continue;
    writer.Cells("DataRow", {account.fullName, FormatAmount(amount)}, account.fullName, "account");
    total += amount;
  }
  if (extra) {
    writer.Cells("DataRow", {extra->label, FormatAmount(extra->amount)});
    total += extra->amount;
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
  const Movements movements = Sum(Postings(message.request, request.to),
                                  [&request](const Posting& p) { return InPeriod(request, p.date); });
  ReportWriter writer(message.out, "Profit & Loss", PeriodText(request), request.basis);
  LabelAndAmountColumns(writer, "TOTAL");
  writer.Text("Ordinary Income/Expense");
  const int64_t income = Section(writer, request, accounts, movements, IsIncome, "Income", "Total Income");
  const int64_t goods = Section(writer, request, accounts, movements, IsCostOfGoods, "Cost of Goods Sold", "Total COGS");
  writer.Cells("SubtotalRow", {"Gross Profit", FormatAmount(income - goods)});
  const int64_t expense = Section(writer, request, accounts, movements, IsExpense, "Expense", "Total Expense");
  writer.Cells("SubtotalRow", {"Net Ordinary Income", FormatAmount(income - goods - expense)});
  writer.Cells("TotalRow", {"Net Income", FormatAmount(income - goods - expense)});
  return Success();
}

// Balances at the period's end: opening balances dated by then, and every
// posting up to then. An opening balance is booked against Opening Balance
// Equity, as the product books it when the account is made, so the books
// balance.
Movements BalancesAt(RequestContext& context, const std::vector<Account>& accounts, const ReportRequest& request) {
  Movements movements = Sum(Postings(context, request.to), [](const Posting&) { return true; });
  const auto openingEquity = std::find_if(accounts.begin(), accounts.end(), [](const Account& account) {
    return IsEquity(account.type) && account.fullName == "Opening Balance Equity";
  });
  for (const Account& account : accounts) {
    if (account.opening == 0 || (!request.to.empty() && account.openingDate > request.to)) continue;
    // Opening balances stand as the account's kind reads them.
    const int64_t debit = GrowsWithCredits(account.type) ? -account.opening : account.opening;
    movements.net[account.listId] += debit;
    movements.posted[account.listId] = true;
    if (openingEquity != accounts.end()) {
      movements.net[openingEquity->listId] -= debit;
      movements.posted[openingEquity->listId] = true;
    }
  }
  return movements;
}

Status BalanceSheet(MessageContext& message, const ReportRequest& request) {
  const std::vector<Account> accounts = Accounts(message.request);
  const Movements movements = BalancesAt(message.request, accounts, request);
  ReportWriter writer(message.out, "Balance Sheet", request.to.empty() ? "All Transactions" : "As of " + request.to,
                      request.basis);
  LabelAndAmountColumns(writer, request.to);
  Section(writer, request, accounts, movements, IsAsset, "ASSETS", "TOTAL ASSETS");
  writer.Text("LIABILITIES & EQUITY");
  const int64_t liabilities =
      Section(writer, request, accounts, movements, IsLiability, "Liabilities", "Total Liabilities");
  // The year's result stands in equity until the books are closed.
  int64_t netIncome = 0;
  for (const Account& account : accounts) {
    const auto net = movements.net.find(account.listId);
    if (net == movements.net.end()) continue;
    if (IsIncome(account.type) || IsCostOfGoods(account.type) || IsExpense(account.type)) netIncome -= net->second;
  }
  const int64_t equity = Section(writer, request, accounts, movements, IsEquity, "Equity", "Total Equity",
                                 ExtraRow{"Net Income", netIncome});
  writer.Cells("TotalRow", {"TOTAL LIABILITIES & EQUITY", FormatAmount(liabilities + equity)});
  return Success();
}

Status TrialBalance(MessageContext& message, const ReportRequest& request) {
  // Every account with a balance is listed; the product offers no choice of rows here.
  if (request.returnRowsGiven)
    return Failure(status::ReportCannotBeMade, "ReturnRows is not offered for the trial balance.");
  const std::vector<Account> accounts = Accounts(message.request);
  const Movements movements = BalancesAt(message.request, accounts, request);
  ReportWriter writer(message.out, "Trial Balance", request.to.empty() ? "All Transactions" : "As of " + request.to,
                      request.basis);
  writer.Column("STRTYPE", "", "Label");
  writer.Column("AMTTYPE", "Debit", "Debit");
  writer.Column("AMTTYPE", "Credit", "Credit");
  int64_t debits = 0;
  int64_t credits = 0;
  for (const Account& account : accounts) {
    const auto net = movements.net.find(account.listId);
    if (net == movements.net.end() || net->second == 0) continue;
    const bool debit = net->second > 0;
    (debit ? debits : credits) += debit ? net->second : -net->second;
    writer.Cells("DataRow",
                 {account.fullName, debit ? FormatAmount(net->second) : "", debit ? "" : FormatAmount(-net->second)},
                 account.fullName, "account");
  }
  writer.Cells("TotalRow", {"TOTAL", FormatAmount(debits), FormatAmount(credits)});
  return Success();
}

// The journal lines of the period, account by account.
Status GeneralLedger(MessageContext& message, const ReportRequest& request) {
  const std::vector<Account> accounts = Accounts(message.request);
  const std::vector<Posting> postings = Postings(message.request, request.to);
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
      (debit ? debits : credits) += debit ? line->debit : -line->debit;
      writer.Cells("DataRow",
                   {"", line->date, line->refNumber, line->entity, line->memo,
                    debit ? FormatAmount(line->debit) : "", debit ? "" : FormatAmount(-line->debit)},
                   account.fullName, "account");
    }
    writer.Cells("SubtotalRow", {"Total " + account.fullName, "", "", "", "", FormatAmount(debits), FormatAmount(credits)});
  }
  return Success();
}

// The names of a list with what they owe or are owed.
Status NameBalances(MessageContext& message, const ReportRequest& request, std::string_view type,
                    const std::string& title) {
  Selection selection;
  selection.types = {type};
  ReportWriter writer(message.out, title, PeriodText(request), request.basis);
  LabelAndAmountColumns(writer, "Balance");
  int64_t total = 0;
  message.request.records.Select(selection, [&](const StoredRecord& record) {
    const pugi::xml_document doc = ParseStored(record);
    const int64_t balance = ParseAmount(doc.document_element().child_value("Balance")).value_or(0);
    if (Shown(request.rows, false, balance)) {
      writer.Cells("DataRow", {record.fullName, FormatAmount(balance)}, record.fullName, "name");
      total += balance;
    }
    return true;
  });
  writer.Cells("TotalRow", {"TOTAL", FormatAmount(total)});
  return Success();
}

// What the customers owe, by the age of their balances: the product keeps a
// customer's balance with the date it arose (its opening balance date).
Status ReceivablesAging(MessageContext& message, const ReportRequest& request) {
  const std::string asOf = request.to.empty() ? FormatDate(message.request.Now().DatePart()) : request.to;
  const automation::Date reportDay = *ParseDate(asOf);
  Selection selection;
  selection.types = {"Customer"};
  ReportWriter writer(message.out, "A/R Aging Summary", "As of " + asOf, {});
  static constexpr const char* kBuckets[] = {"Current", "1 - 30", "31 - 60", "61 - 90", "> 90"};
  writer.Column("STRTYPE", "", "Label");
  for (const char* bucket : kBuckets) writer.Column("AMTTYPE", bucket, "Amount");
  writer.Column("AMTTYPE", "TOTAL", "Total");
  std::vector<int64_t> totals(6, 0);
  message.request.records.Select(selection, [&](const StoredRecord& record) {
    const pugi::xml_document doc = ParseStored(record);
    const pugi::xml_node ret = doc.document_element();
    const int64_t balance = ParseAmount(ret.child_value("Balance")).value_or(0);
    if (balance == 0) return true;
    const auto since = ParseDate(ret.child_value("OpenBalanceDate"));
    const double days = since ? reportDay.Serial() - since->Serial() : 0;
    const size_t bucket = days <= 0 ? 0 : days <= 30 ? 1 : days <= 60 ? 2 : days <= 90 ? 3 : 4;
    std::vector<std::string> cells(7);
    cells[0] = record.fullName;
    cells[bucket + 1] = FormatAmount(balance);
    cells[6] = FormatAmount(balance);
    totals[bucket] += balance;
    totals[5] += balance;
    writer.Cells("DataRow", cells, record.fullName, "name");
    return true;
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
  if (report == "CustomerBalanceSummary") return NameBalances(message, request, "Customer", "Customer Balance Summary");
  if (report == "VendorBalanceSummary") return NameBalances(message, request, "Vendor", "Vendor Balance Summary");
  if (report == "ARAgingSummary") return ReceivablesAging(message, request);
  return Failure(status::NotAvailable,
                 "Fenwold cannot make the report \"" + report + "\" from what this company file holds.");
}

}  // namespace pellamor::fenwold
