// A bookkeeping of the tests' own, kept beside the product's books from the
// documents a test sends, by the rules of double entry alone: each document
// posts its debits and credits line by line, a discount to its account, a
// deposit out of the undeposited funds, stock at its average cost. On the
// cash basis a sale or purchase on credit counts as what settles it does;
// the money it moved on a bank or card account counts at once. It calls no
// code of the product: what it answers is what the product's reports and
// records must read.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pellamor::fenwold::test_support::books {

using Cents = int64_t;

// "1,234.56", "-0.5", "7" as cents; a text of no number is 0.
inline Cents CentsOf(std::string_view text) {
  Cents whole = 0;
  Cents fraction = 0;
  int decimals = -1;
  bool negative = false;
  for (const char c : text) {
    if (c == '-')
      negative = true;
    else if (c == '.')
      decimals = 0;
    else if (c >= '0' && c <= '9' && decimals < 0)
      whole = whole * 10 + (c - '0');
    else if (c >= '0' && c <= '9' && decimals < 2)
      fraction = fraction * 10 + (c - '0'), ++decimals;
  }
  if (decimals == 1) fraction *= 10;
  const Cents cents = whole * 100 + fraction;
  return negative ? -cents : cents;
}

inline std::string Money(Cents cents) {
  const Cents magnitude = std::llabs(cents);
  const Cents fraction = magnitude % 100;
  return std::string(cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + (fraction < 10 ? ".0" : ".") +
         std::to_string(fraction);
}

// numerator / denominator to the nearest whole, halves away from zero.
inline int64_t Rounded(__int128 numerator, __int128 denominator) {
  if (denominator < 0) numerator = -numerator, denominator = -denominator;
  const __int128 magnitude = ((numerator < 0 ? -numerator : numerator) * 2 + denominator) / (denominator * 2);
  return static_cast<int64_t>(numerator < 0 ? -magnitude : magnitude);
}

// What an item holds: whole units and their value.
struct Stock {
  int64_t quantity = 0;
  Cents value = 0;
};

// A line of a document: an item (its quantity, and a purchase's cost per
// unit) or an account, with its amount, job and class.
struct Line {
  std::string item;
  std::string account;
  Cents amount = 0;
  int64_t quantity = 0;
  Cents cost = 0;
  std::string customer;
  std::string klass;
  std::string memo;
  bool revalues = false;  // an adjustment's line: amount is the stock's new value
};

// What a payment applies to one open document: an amount paid, a discount
// to its account, a credit of the name set against it.
struct Application {
  std::string document;
  Cents paid = 0;
  Cents discount = 0;
  std::string discountAccount;
  std::string credit;
  Cents used = 0;
};

// A transaction as a test sends it, every field the rules read.
struct Document {
  std::string type;
  std::string date;
  std::string name;     // the customer, vendor or payee
  std::string account;  // where money moved; an adjustment's account
  std::string openOn;   // the receivables or payables account named; empty: the first
  std::string memo;
  std::string klass;
  bool taxed = false;
  std::vector<Line> lines;
  Cents total = 0;  // a payment's or a deposit line's
  std::vector<Application> applied;
  std::vector<std::string> deposited;  // the payments a deposit takes
  Line cashBack;
  bool voided = false;
};

// The chart's accounts by the keys the test names them by (their names when
// the books began), and what kind each is.
struct AccountKind {
  std::string type;
  std::string fullName;
};

class SecondBooks {
public:
  // ---- What the books began with ----

  void OpenAccount(const std::string& key, const std::string& type) { accounts_[key] = {type, key}; }
  void Rename(const std::string& key, const std::string& fullName) { accounts_[key].fullName = fullName; }
  const std::string& NameOf(const std::string& key) const { return accounts_.at(key).fullName; }
  const std::string& TypeOf(const std::string& key) const { return accounts_.at(key).type; }
  bool Knows(const std::string& key) const { return accounts_.contains(key); }
  // The account a document names by the kind the company's books keep it:
  // the first of the kind.
  std::string FirstOf(std::string_view type) const {
    for (const std::string& key : order_)
      if (accounts_.at(key).type == type) return key;
    return {};
  }
  void Ordered(std::vector<std::string> keys) { order_ = std::move(keys); }

  // The trial balances, names' balances, stock and waiting payments the
  // books held before the first step.
  void StartFrom(std::map<std::string, std::map<std::string, Cents>> trialByBasis, std::map<std::string, Cents> names,
                 std::map<std::string, Stock> stock, std::map<std::string, Cents> averageCost,
                 std::map<std::string, Cents> waiting) {
    startTrial_ = std::move(trialByBasis);
    startNames_ = std::move(names);
    startStock_ = std::move(stock);
    averageCost_ = std::move(averageCost);
    startWaiting_ = std::move(waiting);
  }
  // An item's accounts: its asset, its cost of goods and its income; a
  // price of sale.
  struct Item {
    std::string asset;
    std::string goods;
    std::string income;
    Cents price = 0;
    bool taxable = false;
  };
  void KnowItem(const std::string& name, Item item) { items_[name] = std::move(item); }
  Item& ItemNamed(const std::string& name) { return items_.at(name); }
  bool IsStocked(const std::string& item) const { return items_.contains(item) && !items_.at(item).asset.empty(); }
  // A sales tax rate in thousandths of a per cent (6.1% is 6100).
  void TaxRate(int64_t milliPercent) { taxRate_ = milliPercent; }
  std::string undeposited;  // the key of the undeposited funds

  // ---- What the steps do ----

  // Posts a document the product kept (anew, when modified).
  void Keep(const std::string& txnId, Document document) {
    documents_[txnId] = std::move(document);
    Repost(txnId);
  }
  void Remove(const std::string& txnId) {
    TakeStockBack(txnId);
    entries_.erase(txnId);
    documents_.erase(txnId);
    std::erase(sequence_, txnId);
  }
  void Void(const std::string& txnId) {
    documents_.at(txnId).voided = true;
    Repost(txnId);
  }
  // A document the books began with, posted as it is and taken out of
  // what they began with, so that a void or a delete takes it back.
  void Adopt(const std::string& txnId, Document document, const std::string& yearStart) {
    Keep(txnId, std::move(document));
    const Entry& entry = entries_.at(txnId);
    for (const char* basis : {"Accrual", "Cash"})
      for (const Row& row : entry.rows) {
        const bool closed = IsIncomeOrExpense(TypeOf(row.account)) && entry.date < yearStart;
        startTrial_[basis][closed ? "Retained Earnings" : row.account] -= row.amount;
      }
    for (const auto& [item, move] : entry.stock) {
      startStock_[item].quantity -= move.quantity;
      startStock_[item].value -= move.value;
      RefreshCost(item);
    }
  }
  // A name's opening balance: what it owed (or was owed) before the books.
  void OpenName(const std::string& listId, bool customer, Cents balance, const std::string& date) {
    const std::string account = FirstOf(customer ? "AccountsReceivable" : "AccountsPayable");
    Entry entry{"OpeningBalance", date, {}, {}};
    entry.rows.push_back({account, customer ? balance : -balance, listId, listId});
    entry.rows.push_back({"Opening Balance Equity", customer ? -balance : balance, {}, {}});
    entries_[listId] = entry;
    sequence_.push_back(listId);
  }

  const Document* DocumentOf(const std::string& txnId) const {
    const auto found = documents_.find(txnId);
    return found == documents_.end() ? nullptr : &found->second;
  }
  // What a document on credit still leaves open, as its own account reads it
  // (an invoice's and a bill's positive, a credit's negative); 0 when gone.
  Cents LeftOpen(const std::string& txnId) const {
    const auto own = entries_.find(txnId);
    if (own == entries_.end()) return 0;
    Cents open = 0;
    for (const auto& [id, entry] : entries_)
      for (const Row& row : entry.rows)
        if (row.against == txnId && IsOpenAccount(row.account)) open += row.amount;
    return own->second.rows.empty() ? 0 : open * Side(own->second.type);
  }
  // Whether anything else counts against the document.
  bool IsSettled(const std::string& txnId) const {
    for (const auto& [id, entry] : entries_)
      if (id != txnId)
        for (const Row& row : entry.rows)
          if (row.against == txnId) return true;
    return false;
  }
  // The payments into the undeposited funds that no deposit has taken, with
  // their amounts.
  std::map<std::string, Cents> Waiting() const {
    std::map<std::string, Cents> waiting = startWaiting_;
    for (const auto& [id, document] : documents_)
      if ((document.type == "ReceivePayment" || document.type == "SalesReceipt") && document.account == undeposited &&
          !document.voided)
        waiting[id] = Received(id);
    for (const auto& [id, document] : documents_)
      if (document.type == "Deposit" && !document.voided)
        for (const std::string& payment : document.deposited) waiting.erase(payment);
    return waiting;
  }
  Cents AmountWaiting(const std::string& payment) const {
    const auto waiting = Waiting();
    const auto found = waiting.find(payment);
    return found == waiting.end() ? 0 : found->second;
  }

  // ---- What the books read ----

  // Each account's debits less its credits as of `asOf` on the basis, by the
  // name the chart gives it now, as a trial balance closes the years: income
  // and expense before the fiscal year of asOf as Retained Earnings.
  std::map<std::string, Cents> TrialBalance(const std::string& basis, const std::string& asOf,
                                            const std::string& yearStart) const {
    std::map<std::string, Cents> byKey = startTrial_.at(basis);
    for (const Dated& row : Rows(basis, asOf)) {
      const bool closed = IsIncomeOrExpense(TypeOf(row.row.account)) && row.date < yearStart;
      byKey[closed ? "Retained Earnings" : row.row.account] += row.row.amount;
    }
    std::map<std::string, Cents> trial;
    for (const auto& [key, amount] : byKey)
      if (amount != 0) trial[Knows(key) ? NameOf(key) : key] += amount;
    return trial;
  }
  // Each customer's and vendor's balance (a vendor's what it is owed).
  std::map<std::string, Cents> NameBalances() const {
    std::map<std::string, Cents> names = startNames_;
    for (const Dated& row : Rows("Accrual", "9999")) {
      const std::string& type = accounts_.at(row.row.account).type;
      if (row.row.name.empty()) continue;
      if (type == "AccountsReceivable") names[row.row.name] += row.row.amount;
      if (type == "AccountsPayable") names[row.row.name] -= row.row.amount;
    }
    return names;
  }
  Stock StockOf(const std::string& item) const {
    Stock level = startStock_.contains(item) ? startStock_.at(item) : Stock{};
    for (const auto& [id, entry] : entries_)
      if (const auto move = entry.stock.find(item); move != entry.stock.end()) {
        level.quantity += move->second.quantity;
        level.value += move->second.value;
      }
    return level;
  }
  // An item's average cost in ten-thousandths, kept to four decimals while
  // it holds stock and as it last was when it holds none.
  Cents AverageCost(const std::string& item) const { return averageCost_.contains(item) ? averageCost_.at(item) : 0; }

private:
  struct Row {
    std::string account;
    Cents amount = 0;  // a debit positive
    std::string name;
    std::string against;  // the document it counts against: its own for a document's receivables
  };
  struct Entry {
    std::string type;
    std::string date;
    std::vector<Row> rows;
    std::map<std::string, Stock> stock;
  };
  struct Dated {
    std::string date;
    Row row;
  };

  static bool IsIncomeOrExpense(std::string_view type) {
    return type == "Income" || type == "OtherIncome" || type == "CostOfGoodsSold" || type == "Expense" ||
           type == "OtherExpense";
  }
  static bool IsOnCredit(std::string_view type) {
    return type == "Invoice" || type == "CreditMemo" || type == "Charge" || type == "Bill" || type == "VendorCredit";
  }
  // The side a document's own account reads what it leaves open on.
  static int Side(std::string_view type) { return type == "Bill" || type == "VendorCredit" ? -1 : 1; }
  bool IsOpenAccount(const std::string& key) const {
    const std::string& type = accounts_.at(key).type;
    return type == "AccountsReceivable" || type == "AccountsPayable";
  }
  bool IsMoney(const std::string& key) const {
    const std::string& type = accounts_.at(key).type;
    return type == "Bank" || type == "CreditCard";
  }

  // ---- Posting ----

  std::string OpenOn(const Document& document, std::string_view kind) const {
    return document.openOn.empty() ? FirstOf(kind) : document.openOn;
  }
  Cents Total(const Document& document) const {
    if (document.type == "ReceivePayment") return document.total;
    Cents total = 0;
    for (const Line& line : document.lines) total += line.amount;
    return total;
  }

  // What a payment or a sales receipt brought into the account it went to.
  Cents Received(const std::string& txnId) const {
    Cents received = 0;
    for (const Row& row : entries_.at(txnId).rows)
      if (row.account == documents_.at(txnId).account) received += row.amount;
    return received;
  }

  void TakeStockBack(const std::string& txnId) {
    const auto entry = entries_.find(txnId);
    if (entry == entries_.end()) return;
    std::map<std::string, Stock> moved = entry->second.stock;
    entry->second.stock.clear();
    for (const auto& [item, move] : moved) RefreshCost(item);
  }
  void RefreshCost(const std::string& item) {
    const Stock level = StockOf(item);
    if (level.quantity != 0) averageCost_[item] = Rounded(__int128{level.value} * 100, level.quantity);
  }
  // What a quantity of the item is worth at its average cost, with what
  // the entry moved before it: the whole value when it is the whole stock.
  Cents AtAverageCost(const std::string& item, int64_t quantity, const Entry& entry) const {
    Stock level = StockOf(item);
    if (const auto move = entry.stock.find(item); move != entry.stock.end()) {
      level.quantity += move->second.quantity;
      level.value += move->second.value;
    }
    if (level.quantity == 0) return Rounded(__int128{quantity} * AverageCost(item), 100);
    if (quantity == level.quantity) return level.value;
    // The product keeps values to four decimals before it takes whole cents.
    return Rounded(Rounded(__int128{level.value} * 100 * quantity, level.quantity), 100);
  }
  static void Move(Entry& entry, const std::string& item, int64_t quantity, Cents value) {
    entry.stock[item].quantity += quantity;
    entry.stock[item].value += value;
  }

  // A document posted anew posts after every other, as the ledger orders
  // the settlements of one day.
  void Repost(const std::string& txnId) {
    std::erase(sequence_, txnId);
    sequence_.push_back(txnId);
    TakeStockBack(txnId);
    Entry entry;
    const Document& document = documents_.at(txnId);
    entry.type = document.type;
    entry.date = document.date;
    if (!document.voided) PostRows(txnId, document, entry);
    entries_[txnId] = entry;
    for (const auto& [item, move] : entry.stock) RefreshCost(item);
  }

  void Sale(const Document& document, int sign, Entry& entry) {
    Cents taxable = 0;
    for (const Line& line : document.lines) {
      const Item* item = items_.contains(line.item) ? &items_.at(line.item) : nullptr;
      entry.rows.push_back({item ? item->income : "Uncategorized Income", -sign * line.amount, {}, {}});
      if (item && item->taxable) taxable += line.amount;
      if (!IsStocked(line.item)) continue;
      const Cents cost = AtAverageCost(line.item, line.quantity, entry);
      Move(entry, line.item, -sign * line.quantity, -sign * cost);
      entry.rows.push_back({item->asset, -sign * cost, {}, {}});
      entry.rows.push_back({item->goods, sign * cost, {}, {}});
    }
    const Cents tax = document.taxed ? Rounded(__int128{taxable} * taxRate_, 100'000) : 0;
    if (tax != 0) entry.rows.push_back({"Sales Tax Payable", -sign * tax, {}, {}});
  }
  // A purchase's lines, each its amount on the side sign gives (debits +1).
  void Purchase(const Document& document, int sign, Entry& entry) {
    std::vector<Line> lines = document.lines;
    std::stable_partition(lines.begin(), lines.end(), [](const Line& line) { return line.item.empty(); });
    for (const Line& line : lines) {
      const std::string account = line.item.empty() ? line.account : items_.at(line.item).asset;
      entry.rows.push_back({account, sign * line.amount, line.customer.empty() ? document.name : line.customer, {}});
      if (IsStocked(line.item)) Move(entry, line.item, sign * line.quantity, sign * line.amount);
    }
  }
  // A payment's applications on the documents' own accounts, the side sign
  // gives (-1: a customer's payment credits receivables).
  Cents Applications(const Document& document, int sign, Entry& entry) {
    Cents applied = 0;
    for (const Application& application : document.applied) {
      const std::string on =
          OpenOn(documents_.at(application.document), sign < 0 ? "AccountsReceivable" : "AccountsPayable");
      entry.rows.push_back({on, sign * (application.paid + application.discount), document.name, application.document});
      if (application.discount != 0)
        entry.rows.push_back({application.discountAccount, -sign * application.discount, document.name, {}});
      if (!application.credit.empty()) {
        const std::string creditOn =
            OpenOn(documents_.at(application.credit), sign < 0 ? "AccountsReceivable" : "AccountsPayable");
        entry.rows.push_back({on, sign * application.used, document.name, application.document});
        entry.rows.push_back({creditOn, -sign * application.used, document.name, application.credit});
      }
      applied += application.paid;
    }
    return applied;
  }

  void PostRows(const std::string& txnId, const Document& document, Entry& entry) {
    const std::string& type = document.type;
    const Cents total = Total(document);
    if (type == "Invoice" || type == "CreditMemo" || type == "Charge") {
      const int sign = type == "CreditMemo" ? -1 : 1;
      Sale(document, sign, entry);
      Cents owed = 0;
      for (const Row& row : entry.rows) owed -= row.amount;
      entry.rows.insert(entry.rows.begin(), {OpenOn(document, "AccountsReceivable"), owed, document.name, txnId});
    } else if (type == "SalesReceipt") {
      Sale(document, 1, entry);
      Cents received = 0;
      for (const Row& row : entry.rows) received -= row.amount;
      entry.rows.push_back({document.account, received, document.name, {}});
    } else if (type == "Bill" || type == "VendorCredit") {
      const int sign = type == "Bill" ? 1 : -1;
      entry.rows.push_back({OpenOn(document, "AccountsPayable"), -sign * total, document.name, txnId});
      Purchase(document, sign, entry);
    } else if (type == "Check" || type == "CreditCardCharge" || type == "CreditCardCredit") {
      const int sign = type == "CreditCardCredit" ? -1 : 1;
      entry.rows.push_back({document.account, -sign * total, document.name, {}});
      Purchase(document, sign, entry);
    } else if (type == "ReceivePayment") {
      const std::string on = OpenOn(document, "AccountsReceivable");
      entry.rows.push_back({document.account, total, document.name, {}});
      const Cents applied = Applications(document, -1, entry);
      entry.rows.push_back({on, applied - total, document.name, txnId});
    } else if (type == "BillPaymentCheck" || type == "BillPaymentCreditCard") {
      Cents paid = 0;
      for (const Application& application : document.applied) paid += application.paid;
      entry.rows.push_back({document.account, -paid, document.name, {}});
      Applications(document, 1, entry);
    } else if (type == "Deposit") {
      Cents deposited = 0;
      for (const std::string& payment : document.deposited) {
        const Cents amount = AmountWaitingOrTaken(payment);
        entry.rows.push_back({undeposited, -amount, {}, {}});
        deposited += amount;
      }
      for (const Line& line : document.lines) {
        entry.rows.push_back({line.account, -line.amount, line.customer, {}});
        deposited += line.amount;
      }
      if (!document.cashBack.account.empty()) {
        entry.rows.push_back({document.cashBack.account, document.cashBack.amount, {}, {}});
        deposited -= document.cashBack.amount;
      }
      entry.rows.push_back({document.account, deposited, {}, {}});
    } else if (type == "SalesTaxPaymentCheck") {
      entry.rows.push_back({document.account, -total, document.name, {}});
      entry.rows.push_back({"Sales Tax Payable", total, {}, {}});
    } else if (type == "InventoryAdjustment") {
      for (const Line& line : document.lines) {
        // A line's amount is the new value it asks for; without one its
        // quantity changes at the average cost.
        const Stock level = StockOf(line.item);
        const Cents value = line.revalues ? line.amount - level.value : AtAverageCost(line.item, line.quantity, entry);
        Move(entry, line.item, line.quantity, value);
        entry.rows.push_back({items_.at(line.item).asset, value, document.name, {}});
        entry.rows.push_back({document.account, -value, document.name, {}});
      }
    } else if (type == "JournalEntry") {
      for (const Line& line : document.lines) entry.rows.push_back({line.account, line.amount, line.customer, {}});
    }
  }
  // What a deposited payment brought: the payment's total, or what the books
  // began with waiting.
  Cents AmountWaitingOrTaken(const std::string& payment) const {
    if (DocumentOf(payment)) return Received(payment);
    const auto found = startWaiting_.find(payment);
    return found == startWaiting_.end() ? 0 : found->second;
  }

  // ---- Reading on a basis ----

  // Every row dated up to asOf as the basis reads it. On the cash basis a
  // document on credit counts as what settles it: its rows on bank and card
  // accounts at once, with as much of its own receivables or payables; the
  // rest, on each settlement's day, by the part of the document settled so
  // far, each row rounded to the cent and the largest taking what they
  // round away, so that the shares of every settlement balance and those
  // of all of them add up to the document.
  std::vector<Dated> Rows(const std::string& basis, const std::string& asOf) const {
    std::vector<Dated> rows;
    std::map<std::string, std::vector<std::pair<std::string, Cents>>> settlements;  // by document, in order
    for (const std::string& id : sequence_) {
      const Entry& entry = entries_.at(id);
      if (entry.date > asOf) continue;
      for (const Row& row : entry.rows)
        if (row.against != id && !row.against.empty() && IsOpenAccount(row.account))
          settlements[row.against].emplace_back(entry.date, -row.amount);
    }
    for (auto& [document, parts] : settlements)
      std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const std::string& id : sequence_) {
      const Entry& entry = entries_.at(id);
      if (entry.date > asOf) continue;
      const Cents whole = Owed(id, entry);
      if (basis != "Cash" || !IsOnCredit(entry.type) || whole == 0) {
        for (const Row& row : entry.rows) rows.push_back({entry.date, row});
        continue;
      }
      std::vector<Row> waiting;
      Cents money = 0;
      for (const Row& row : entry.rows) {
        if (IsMoney(row.account)) {
          rows.push_back({entry.date, row});
          money += row.amount;
        } else {
          waiting.push_back(row);
        }
      }
      for (Row& row : waiting)
        if (row.against == id && money != 0) {
          rows.push_back({entry.date, {row.account, -money, row.name, id}});
          row.amount += money;
          money = 0;
        }
      AppendSettled(waiting, whole, settlements[id], rows);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Dated& a, const Dated& b) { return a.date < b.date; });
    return rows;
  }
  Cents Owed(const std::string& id, const Entry& entry) const {
    Cents owed = 0;
    for (const Row& row : entry.rows)
      if (row.against == id && IsOpenAccount(row.account)) owed += row.amount;
    return owed;
  }
  // The shares, to four decimals and then to the cent, as the product
  // keeps amounts; what a settlement's shares round away goes on the
  // largest row beside receivables and payables, so that those move by
  // what was settled.
  void AppendSettled(const std::vector<Row>& waiting, Cents whole,
                     const std::vector<std::pair<std::string, Cents>>& settlements, std::vector<Dated>& out) const {
    if (waiting.empty()) return;
    const auto rank = [&](size_t at) {
      return std::pair{!IsOpenAccount(waiting[at].account), std::llabs(waiting[at].amount)};
    };
    size_t rounding = 0;
    for (size_t at = 1; at < waiting.size(); ++at)
      if (rank(at) > rank(rounding)) rounding = at;
    std::vector<Cents> before(waiting.size(), 0);
    Cents settled = 0;
    for (const auto& [day, part] : settlements) {
      settled += part;
      std::vector<Cents> upTo(waiting.size(), 0);
      Cents sum = 0;
      for (size_t at = 0; at < waiting.size(); ++at) {
        upTo[at] = Rounded(Rounded(__int128{waiting[at].amount} * settled * 100, whole), 100);
        sum += upTo[at];
      }
      upTo[rounding] -= sum;
      for (size_t at = 0; at < waiting.size(); ++at) {
        Row share = waiting[at];
        share.amount = upTo[at] - before[at];
        if (share.amount != 0) out.push_back({day, share});
      }
      before = upTo;
    }
  }

  std::map<std::string, AccountKind> accounts_;
  std::vector<std::string> order_;
  std::map<std::string, Item> items_;
  int64_t taxRate_ = 0;
  std::map<std::string, std::map<std::string, Cents>> startTrial_;
  std::map<std::string, Cents> startNames_;
  std::map<std::string, Stock> startStock_;
  std::map<std::string, Cents> averageCost_;
  std::map<std::string, Cents> startWaiting_;
  std::map<std::string, Document> documents_;
  std::map<std::string, Entry> entries_;
  std::vector<std::string> sequence_;  // in the order the steps kept them
};

}  // namespace pellamor::fenwold::test_support::books
