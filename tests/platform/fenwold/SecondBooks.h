// A bookkeeping of the tests' own, kept from the documents a test sends and
// from nothing else, by the rules of accounting alone:
// - double entry: every document posts debits and credits that balance,
//   each row for the name it concerns;
// - a sale credits each line's income (a group's members line by line, a
//   discount taken off the line above it, a subtotal nothing) and the sales
//   tax owed on its taxable lines at its tax item's rate, a tax group's being
//   the sum of its members', each member's share a debt to its own agency;
//   a payment item on it is money received, into
//   the undeposited funds or the item's own account, off what is owed;
// - stock at its average cost: a purchase adds what it cost, a sale takes
//   the value of the units it takes; at quantity zero the value is zero, and
//   units sold short cost nothing until they are bought, when what they cost
//   goes to the cost of goods sold; each move at what the stock holds when
//   it is posted (a changed document is posted anew, after every other);
// - goods received are on hand: an item receipt moves stock and payables at
//   once, and the bill that takes it in does not count them twice;
// - a deposit takes its payments out of the undeposited funds;
// - on the cash basis a sale or purchase on credit counts as what settles
//   it does, by the part settled; money moved on a bank or card account
//   counts at once.
// It calls no code of the product: what it answers is what the product's
// reports and records must read.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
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

// Wide enough for a product of two amounts before it is divided.
__extension__ using Wide = __int128;

// numerator / denominator to the nearest whole, halves away from zero.
inline int64_t Rounded(Wide numerator, Wide denominator) {
  if (denominator < 0) numerator = -numerator, denominator = -denominator;
  const Wide magnitude = ((numerator < 0 ? -numerator : numerator) * 2 + denominator) / (denominator * 2);
  return static_cast<int64_t>(numerator < 0 ? -magnitude : magnitude);
}

// What differs between the figures the product reads and the second
// books', key by key (a key either leaves out reads 0), one line each.
template <typename Map> std::string Differences(const Map& product, const Map& second) {
  std::set<std::string> keys;
  for (const auto& [key, value] : product) keys.insert(key);
  for (const auto& [key, value] : second) keys.insert(key);
  std::string out;
  for (const std::string& key : keys) {
    const Cents mine = product.contains(key) ? product.at(key) : 0;
    const Cents theirs = second.contains(key) ? second.at(key) : 0;
    if (mine != theirs) out += "\n  " + key + ": the product " + Money(mine) + ", the second books " + Money(theirs);
  }
  return out;
}

// What an item holds: whole units and their value.
struct Stock {
  int64_t quantity = 0;
  Cents value = 0;
};

enum class ItemKind {
  Service,
  NonInventory,
  OtherCharge,
  Inventory,
  Group,
  SalesTax,
  SalesTaxGroup,
  Payment,
  Discount,
  Subtotal
};

// An item as the test made it.
struct Item {
  ItemKind kind = ItemKind::Service;
  std::string income;   // what a sale credits; a discount's account
  std::string expense;  // what a purchase of an item not in stock debits
  std::string asset;    // a stocked item's
  std::string goods;    // a stocked item's cost of goods sold
  Cents price = 0;      // a unit's
  bool taxable = false;
  int64_t rate = 0;       // a tax item's, a discount's or an other charge's percentage, in thousandths of a per cent
  std::string agency;     // the vendor a tax item's tax is owed to
  std::string depositTo;  // a payment item's account
  std::vector<std::pair<std::string, int64_t>> members;  // a group's items and quantities; a tax group's items
};

// A line of a document as sent: an item with its quantity and, at times, a
// rate or an amount; or an account with its amount.
struct Line {
  std::string item;
  std::string account;
  std::optional<Cents> amount;
  int64_t quantity = 0;
  std::optional<Cents> rate;  // a sale's price of a unit; a purchase's cost of one
  std::string customer;
  std::string klass;
  std::string memo;
  bool revalues = false;       // an adjustment's line: amount is the stock's new value
  std::optional<Cents> moved;  // what an adjustment's line moved the value by, once kept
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
  std::string dueDate;
  std::string name;     // the customer, vendor or payee
  std::string account;  // where money moved; an adjustment's account
  std::string openOn;   // the receivables or payables account named; empty: the first
  std::string memo;
  std::string klass;
  std::string taxItem;  // a sale's; empty: its customer's
  std::vector<Line> lines;
  Cents total = 0;  // a payment's
  std::vector<Application> applied;
  std::vector<std::string> deposited;  // the payments a deposit takes
  Line cashBack;
  std::string receipt;  // the item receipt a bill takes in
  bool voided = false;
};

class SecondBooks {
public:
  // ---- What the company is made of ----

  void OpenAccount(const std::string& key, const std::string& type, const std::string& parent = {}) {
    accounts_[key] = {type, parent.empty() ? key : NameOf(parent) + ":" + key, parent};
    order_.push_back(key);
  }
  void Rename(const std::string& key, const std::string& name) {
    const Account& account = accounts_.at(key);
    accounts_[key].fullName = account.parent.empty() ? name : NameOf(account.parent) + ":" + name;
  }
  const std::string& NameOf(const std::string& key) const { return accounts_.at(key).fullName; }
  const std::string& TypeOf(const std::string& key) const { return accounts_.at(key).type; }
  bool Knows(const std::string& key) const { return accounts_.contains(key); }
  // The first account of the kind, which a document that names none is kept on.
  std::string FirstOf(std::string_view type) const {
    for (const std::string& key : order_)
      if (accounts_.at(key).type == type) return key;
    return {};
  }
  // An account's balance with its subaccounts', as it stands in the chart.
  bool IsBelow(const std::string& key, const std::string& parent) const {
    for (std::string at = key; !at.empty(); at = accounts_.at(at).parent)
      if (at == parent) return true;
    return false;
  }
  // What an account opens with, against the opening balance equity.
  void OpenWith(const std::string& key, Cents balance, const std::string& date) {
    Entry entry{"OpeningBalance", date, {}, {}};
    entry.rows.push_back({key, balance, {}, {}});
    entry.rows.push_back({equity, -balance, {}, {}});
    entries_[key] = entry;
    sequence_.push_back(key);
  }
  // A name's opening balance: what it owed (or was owed) before the books;
  // each bill from before them, when the key names it.
  void OpenName(const std::string& listId, bool customer, Cents balance, const std::string& date,
                const std::string& key = {}) {
    const std::string account = FirstOf(customer ? "AccountsReceivable" : "AccountsPayable");
    const std::string& id = key.empty() ? listId : key;
    Entry entry{"OpeningBalance", date, {}, {}};
    entry.rows.push_back({account, customer ? balance : -balance, listId, id});
    entry.rows.push_back({equity, customer ? -balance : balance, {}, {}});
    entries_[id] = entry;
    sequence_.push_back(id);
    dueDates_[id] = date;
  }
  // An item's opening stock, against the opening balance equity.
  void OpenStock(const std::string& item, Stock level, const std::string& date) {
    const std::string id = "opening stock of " + item;
    Entry entry{"OpeningBalance", date, {}, {{item, level}}};
    entry.rows.push_back({items_.at(item).asset, level.value, {}, {}});
    entry.rows.push_back({equity, -level.value, {}, {}});
    entries_[id] = entry;
    sequence_.push_back(id);
    levels_[item].quantity += level.quantity;
    levels_[item].value += level.value;
  }
  // A customer and, for a job, the customer it is for; and the tax item
  // its sales take when they name none.
  void KnowCustomer(const std::string& listId, const std::string& parent, const std::string& taxItem) {
    parents_[listId] = parent;
    taxItems_[listId] = taxItem;
  }
  const std::string& TaxItemOf(const std::string& customer) const { return taxItems_.at(customer); }
  bool IsWithin(const std::string& name, const std::string& customer) const {
    for (std::string at = name; !at.empty(); at = parents_.contains(at) ? parents_.at(at) : std::string())
      if (at == customer) return true;
    return false;
  }

  void KnowItem(const std::string& name, Item item) { items_[name] = std::move(item); }
  const Item& ItemNamed(const std::string& name) const { return items_.at(name); }
  void MoveAsset(const std::string& item, const std::string& asset) { items_.at(item).asset = asset; }
  bool IsStocked(const std::string& item) const {
    return items_.contains(item) && items_.at(item).kind == ItemKind::Inventory;
  }
  // A tax item's rate; a group's is the sum of its members'.
  int64_t TaxRateOf(const std::string& item) const {
    if (item.empty()) return 0;
    const Item& tax = items_.at(item);
    if (tax.kind == ItemKind::SalesTax) return tax.rate;
    int64_t rate = 0;
    for (const auto& [member, unused] : tax.members) rate += TaxRateOf(member);
    return rate;
  }

  std::string undeposited;  // the key of the undeposited funds
  std::string equity;       // the key of the opening balance equity
  std::string taxPayable;   // the key of the sales tax payable
  std::string unsortedIncome;

  // ---- What the steps do ----

  // Posts a document the product kept (anew, when modified: after every
  // other, as the ledger orders the settlements of one day). A bill that
  // takes in an item receipt carries the receipt's lines from then on.
  void Keep(const std::string& txnId, Document document) {
    if (!document.receipt.empty()) {
      takenBy_[document.receipt] = txnId;
      PostAnew(document.receipt);
    }
    if (!documents_.contains(txnId)) {
      kept_.push_back(txnId);
      // A sale that names no tax item takes its customer's when it is made,
      // and keeps it when a change names another customer.
      if (document.taxItem.empty() && taxItems_.contains(document.name)) document.taxItem = taxItems_.at(document.name);
    }
    documents_[txnId] = std::move(document);
    PostAnew(txnId);
  }
  void Remove(const std::string& txnId) {
    Unpost(txnId);
    std::erase(kept_, txnId);
    documents_.erase(txnId);
  }
  void Void(const std::string& txnId) {
    documents_.at(txnId).voided = true;
    PostAnew(txnId);
  }

  const Document* DocumentOf(const std::string& txnId) const {
    const auto found = documents_.find(txnId);
    return found == documents_.end() ? nullptr : &found->second;
  }
  bool IsTakenIn(const std::string& receipt) const { return takenBy_.contains(receipt); }
  // What a document on credit still leaves open, as its own account reads it
  // (an invoice's and a bill's positive, a credit's negative); 0 when gone.
  Cents LeftOpen(const std::string& txnId) const {
    const auto own = entries_.find(txnId);
    if (own == entries_.end()) return 0;
    Cents open = 0;
    for (const auto& [id, entry] : entries_)
      for (const Row& row : entry.rows)
        if (row.against == txnId && IsOpenAccount(row.account)) open += row.amount;
    return open * Side(own->second.type);
  }
  // Whether anything else counts against the document: a payment, a credit,
  // a deposit.
  bool IsSettled(const std::string& txnId) const {
    for (const auto& [id, entry] : entries_)
      if (id != txnId && id != Received(txnId))
        for (const Row& row : entry.rows)
          if (row.against == txnId) return true;
    return false;
  }
  // The payments into the undeposited funds that no deposit has taken, with
  // their amounts: customer payments, sales receipts, sales paid in part by
  // a payment item.
  std::map<std::string, Cents> Waiting() const {
    std::map<std::string, Cents> waiting;
    for (const auto& [id, document] : documents_)
      if (const Cents amount = IntoUndeposited(id); amount != 0) waiting[id] = amount;
    for (const auto& [id, document] : documents_)
      if (document.type == "Deposit" && !document.voided)
        for (const std::string& payment : document.deposited) waiting.erase(payment);
    return waiting;
  }
  // A customer's open invoices and charges on the receivables account,
  // oldest first (those of a day in the order they were kept): what a
  // payment applied automatically pays until its amount is used.
  std::vector<Application> AppliedAutomatically(const std::string& customer, const std::string& on,
                                                Cents amount) const {
    std::vector<std::pair<std::string, size_t>> open;
    for (size_t at = 0; at < kept_.size(); ++at) {
      const Document* document = DocumentOf(kept_[at]);
      if ((document->type == "Invoice" || document->type == "Charge") && document->name == customer &&
          OpenOn(*document) == on && LeftOpen(kept_[at]) > 0)
        open.emplace_back(document->date, at);
    }
    std::sort(open.begin(), open.end());
    std::vector<Application> applied;
    for (const auto& [date, at] : open) {
      if (amount == 0) break;
      const Cents paid = std::min(amount, LeftOpen(kept_[at]));
      applied.push_back({.document = kept_[at], .paid = paid});
      amount -= paid;
    }
    return applied;
  }
  std::string OpenOn(const Document& document) const {
    if (!document.openOn.empty()) return document.openOn;
    const bool payable = document.type == "Bill" || document.type == "VendorCredit" || document.type == "ItemReceipt" ||
                         document.type.starts_with("BillPayment");
    return FirstOf(payable ? "AccountsPayable" : "AccountsReceivable");
  }

  // What an item priced by a percentage comes to on the line above it: a
  // discount takes it off, an other charge adds it.
  static std::optional<Cents> PercentOfAbove(const Item& item, Cents above) {
    if (item.kind != ItemKind::Discount && (item.kind != ItemKind::OtherCharge || item.rate == 0)) return std::nullopt;
    const Cents share = Rounded(Wide{above} * item.rate, 100'000);
    return item.kind == ItemKind::Discount ? -share : share;
  }
  // A sale's lines as they are priced: a group's members at their prices,
  // a discount a share of the line (or subtotal, or group) above it, a
  // subtotal the lines since the last one, an item at its rate or else its
  // price; a line of an amount that amount.
  std::vector<Line> Priced(const std::vector<Line>& lines) const {
    std::vector<Line> priced;
    Cents previous = 0;
    Cents sinceSubtotal = 0;
    for (const Line& line : lines) {
      const Item* item = items_.contains(line.item) ? &items_.at(line.item) : nullptr;
      const ItemKind kind = item ? item->kind : ItemKind::Service;
      if (kind == ItemKind::Subtotal) {
        previous = std::exchange(sinceSubtotal, 0);
        continue;
      }
      if (kind == ItemKind::Group) {
        Cents total = 0;
        Cents above = 0;
        for (const auto& [member, each] : item->members) {
          Line part = line;
          part.item = member;
          part.quantity = each * line.quantity;
          part.rate.reset();
          part.amount = PercentOfAbove(items_.at(member), above).value_or(part.quantity * items_.at(member).price);
          above = *part.amount;
          total += above;
          priced.push_back(part);
        }
        previous = total;
        sinceSubtotal += total;
        continue;
      }
      Line one = line;
      if (const auto share = item ? PercentOfAbove(*item, previous) : std::nullopt)
        one.amount = share;
      else if (!one.amount)
        one.amount = line.quantity * line.rate.value_or(item ? item->price : 0);
      previous = *one.amount;
      sinceSubtotal += previous;
      priced.push_back(one);
    }
    return priced;
  }

  // ---- What the books read ----

  // Each account's debits less its credits as of `asOf` on the basis, by the
  // name the chart gives it now, as a trial balance closes the years: income
  // and expense before the fiscal year of asOf as Retained Earnings.
  std::map<std::string, Cents> TrialBalance(const std::string& basis, const std::string& asOf,
                                            const std::string& yearStart) const {
    std::map<std::string, Cents> trial;
    for (const Dated& row : Rows(basis, asOf)) {
      const bool closed = IsIncomeOrExpense(TypeOf(row.row.account)) && row.date < yearStart;
      trial[closed ? "Retained Earnings" : NameOf(row.row.account)] += row.row.amount;
    }
    std::erase_if(trial, [](const auto& entry) { return entry.second == 0; });
    return trial;
  }
  // An account's balance as its record reads it: what a trial balance of
  // everything shows for it, the years before the fiscal year that holds
  // today (starting on yearStart) closed into Retained Earnings, in the sense
  // its kind is kept in (what a liability, equity or income account holds is
  // its credits).
  // Each account's balance by its full name, and with its subaccounts' by
  // its full name and " (total)".
  std::map<std::string, Cents> RecordBalances(const std::string& yearStart) const {
    std::map<std::string, Cents> byKey;
    for (const Dated& row : Rows("Accrual", "9999")) {
      const bool closed = IsIncomeOrExpense(TypeOf(row.row.account)) && row.date < yearStart;
      byKey[closed ? "Retained Earnings" : row.row.account] += row.row.amount;
    }
    std::map<std::string, Cents> balances;
    for (const std::string& key : order_) {
      const int sense = IsCreditKind(TypeOf(key)) ? -1 : 1;
      balances[NameOf(key)] = sense * (byKey.contains(key) ? byKey.at(key) : 0);
      Cents total = 0;
      for (const auto& [account, amount] : byKey)
        if (IsBelow(account, key)) total += amount;
      balances[NameOf(key) + " (total)"] = sense * total;
    }
    return balances;
  }
  // The net income of the period on the basis from the rows that pass.
  template <typename Filter>
  Cents NetIncome(const std::string& basis, const std::string& from, const std::string& to, Filter passes) const {
    Cents net = 0;
    for (const Dated& row : Rows(basis, to))
      if (row.date >= from && IsIncomeOrExpense(TypeOf(row.row.account)) && passes(row)) net -= row.row.amount;
    return net;
  }
  // Each customer's and vendor's own balance (a vendor's what it is owed).
  std::map<std::string, Cents> NameBalances() const {
    std::map<std::string, Cents> names;
    for (const Dated& row : Rows("Accrual", "9999")) {
      if (row.row.name.empty()) continue;
      const std::string& type = TypeOf(row.row.account);
      if (type == "AccountsReceivable") names[row.row.name] += row.row.amount;
      if (type == "AccountsPayable") names[row.row.name] -= row.row.amount;
    }
    return names;
  }
  // What each customer owes as of asOf, by how long what it owes is past due
  // on that day: not yet, 1-30, 31-60, 61-90, over 90 days. Each document by
  // its due date, what counts against it with it.
  std::map<std::string, std::vector<Cents>> Aging(const std::string& asOf,
                                                  int (*daysBetween)(const std::string&, const std::string&)) const {
    std::map<std::string, std::vector<Cents>> aging;
    for (const Dated& row : Rows("Accrual", asOf)) {
      if (row.row.name.empty() || TypeOf(row.row.account) != "AccountsReceivable") continue;
      const std::string& document = row.row.against.empty() ? row.id : row.row.against;
      // What settles a document not yet dated as of the day stands on its own.
      const auto dated = entries_.find(document);
      const bool issued = dated != entries_.end() && dated->second.date <= asOf;
      const std::string due = !issued                        ? row.date
                              : dueDates_.contains(document) ? dueDates_.at(document)
                                                             : dated->second.date;
      const int days = daysBetween(due, asOf);
      const size_t bucket = days <= 0 ? 0 : days <= 30 ? 1 : days <= 60 ? 2 : days <= 90 ? 3 : 4;
      std::vector<Cents>& buckets = aging[row.row.name];
      buckets.resize(5);
      buckets[bucket] += row.row.amount;
    }
    std::erase_if(aging, [](const auto& name) {
      Cents total = 0;
      for (const Cents amount : name.second) total += amount;
      return total == 0;
    });
    return aging;
  }
  Stock StockOf(const std::string& item) const { return levels_.contains(item) ? levels_.at(item) : Stock{}; }
  // An item's average cost in ten-thousandths while it holds stock.
  Cents AverageCost(const std::string& item) const {
    const Stock level = StockOf(item);
    return level.quantity > 0 ? Rounded(Wide{level.value} * 100, level.quantity) : 0;
  }

  // A row of the books, with the entry it belongs to.
  struct Row {
    std::string account;
    Cents amount = 0;  // a debit positive
    std::string name;
    std::string against;  // the document it counts against: its own for a document's receivables
  };
  struct Dated {
    std::string date;
    Row row;
    std::string id;
    std::string type;
  };

private:
  struct Account {
    std::string type;
    std::string fullName;
    std::string parent;
  };
  struct Entry {
    std::string type;
    std::string date;
    std::vector<Row> rows;
    std::map<std::string, Stock> stock;
  };

  static bool IsIncomeOrExpense(std::string_view type) {
    return type == "Income" || type == "OtherIncome" || type == "CostOfGoodsSold" || type == "Expense" ||
           type == "OtherExpense";
  }
  static bool IsCreditKind(std::string_view type) {
    return type == "AccountsPayable" || type == "CreditCard" || type == "OtherCurrentLiability" ||
           type == "LongTermLiability" || type == "Equity" || type == "Income" || type == "OtherIncome";
  }
  static bool IsOnCredit(std::string_view type) {
    return type == "Invoice" || type == "CreditMemo" || type == "Charge" || type == "Bill" || type == "VendorCredit" ||
           type == "ItemReceipt";
  }
  // The side a document's own account reads what it leaves open on.
  static int Side(std::string_view type) {
    return type == "Bill" || type == "VendorCredit" || type == "ItemReceipt" ? -1 : 1;
  }
  bool IsOpenAccount(const std::string& key) const {
    const std::string& type = TypeOf(key);
    return type == "AccountsReceivable" || type == "AccountsPayable";
  }
  bool IsMoney(const std::string& key) const {
    const std::string& type = TypeOf(key);
    return type == "Bank" || type == "CreditCard";
  }
  // The entry of what a sale received by a payment item, beside the sale's own.
  static std::string Received(const std::string& txnId) { return txnId + "/received"; }

  // What a document brought into the undeposited funds.
  Cents IntoUndeposited(const std::string& txnId) const {
    Cents amount = 0;
    for (const std::string& id : {txnId, Received(txnId)})
      if (const auto entry = entries_.find(id); entry != entries_.end() && entry->second.type != "Deposit")
        for (const Row& row : entry->second.rows)
          if (row.account == undeposited) amount += row.amount;
    return amount;
  }

  // ---- Stock ----

  // The stock a document finds: what the documents kept before it hold,
  // with what its own lines moved above.
  Stock LevelFor(const std::string& item, const Entry& entry) const {
    Stock level = StockOf(item);
    if (const auto move = entry.stock.find(item); move != entry.stock.end()) {
      level.quantity += move->second.quantity;
      level.value += move->second.value;
    }
    return level;
  }
  // What `quantity` units are worth at the average cost of what the level
  // holds (kept to four decimals, then to the cent); as many as it holds
  // are worth all of it.
  static Cents AtAverage(const Stock& level, int64_t quantity) {
    if (level.quantity <= 0) return 0;
    if (quantity == level.quantity) return level.value;
    return Rounded(Rounded(Wide{level.value} * 100 * quantity, level.quantity), 100);
  }
  // What `quantity` units taken out of the level are worth: their share of
  // it; units beyond what it holds are worth nothing yet.
  static Cents ShareOf(const Stock& level, int64_t quantity) {
    if (level.quantity <= 0) return 0;
    return quantity >= level.quantity ? level.value : AtAverage(level, quantity);
  }
  static void Move(Entry& entry, const std::string& item, int64_t quantity, Cents value) {
    entry.stock[item].quantity += quantity;
    entry.stock[item].value += value;
  }
  // Sells (sign +1) or takes back (-1) units at their average cost, the cost
  // of goods sold for the customer.
  void SellFromStock(const std::string& item, int64_t quantity, int sign, const std::string& name, Entry& entry) {
    const Item& stocked = items_.at(item);
    const Stock level = LevelFor(item, entry);
    const Cents cost = sign > 0 ? ShareOf(level, quantity) : AtAverage(level, quantity);
    Move(entry, item, -sign * quantity, -sign * cost);
    entry.rows.push_back({stocked.asset, -sign * cost, name, {}});
    entry.rows.push_back({stocked.goods, sign * cost, name, {}});
  }
  // Buys units into stock for what they cost; those that make up for units
  // sold short cost the goods sold, the rest is stock. A return (sign -1)
  // takes them out at that cost.
  void BuyIntoStock(const std::string& item, int64_t quantity, Cents cost, int sign, Entry& entry) {
    const Item& stocked = items_.at(item);
    const Stock level = LevelFor(item, entry);
    const int64_t short_ = sign > 0 && level.quantity < 0 ? std::min(quantity, -level.quantity) : 0;
    const Cents shortCost = short_ == quantity ? cost : Rounded(Wide{cost} * short_, quantity);
    Move(entry, item, sign * quantity, sign * (cost - shortCost));
    if (shortCost == 0) return;
    entry.rows.push_back({stocked.asset, -shortCost, {}, {}});
    entry.rows.push_back({stocked.goods, shortCost, {}, {}});
  }
  // ---- Posting ----

  // A document posts anew after every other, as the ledger orders the
  // settlements of one day: its stock at what the books hold without it. A
  // voided document posts nothing, an item receipt a bill took in nothing of
  // its own.
  void PostAnew(const std::string& txnId) {
    Unpost(txnId);
    const Document& document = documents_.at(txnId);
    Entry entry{document.type, document.date, {}, {}};
    Entry received{"ReceivePayment", document.date, {}, {}};
    if (!document.voided && !takenBy_.contains(txnId)) PostRows(txnId, document, entry, received);
    // What an adjustment moved stays what it moved while its lines stay.
    if (document.type == "InventoryAdjustment" && !document.voided)
      for (Line& line : documents_.at(txnId).lines) line.moved = entry.stock[line.item].value;
    for (const auto& [item, move] : entry.stock) {
      levels_[item].quantity += move.quantity;
      levels_[item].value += move.value;
    }
    entries_[txnId] = entry;
    entries_[Received(txnId)] = received;
    sequence_.push_back(txnId);
    sequence_.push_back(Received(txnId));
    if (!document.dueDate.empty()) dueDates_[txnId] = document.dueDate;
  }
  // Takes what a document posted out of the books, its stock among it.
  void Unpost(const std::string& txnId) {
    if (const auto entry = entries_.find(txnId); entry != entries_.end())
      for (const auto& [item, move] : entry->second.stock) {
        levels_[item].quantity -= move.quantity;
        levels_[item].value -= move.value;
      }
    for (const std::string& id : {txnId, Received(txnId)}) {
      entries_.erase(id);
      std::erase(sequence_, id);
    }
  }

  // A sale (sign +1; a return -1): each line's income for the customer, its
  // stock at its average cost, the tax on its taxable lines; a payment item
  // line money received, on the entry of what it received. Answers what
  // the customer owes for it.
  Cents Sale(const std::string& txnId, const Document& document, int sign, Entry& entry, Entry& received) {
    Cents owed = 0;
    Cents taxable = 0;
    for (const Line& line : Priced(document.lines)) {
      const Item* item = items_.contains(line.item) ? &items_.at(line.item) : nullptr;
      const Cents amount = *line.amount;
      owed += amount;
      if (item && item->kind == ItemKind::Payment) {
        received.rows.push_back({item->depositTo.empty() ? undeposited : item->depositTo, -amount, document.name, {}});
        received.rows.push_back({OpenOn(document), amount, document.name, txnId});
        continue;
      }
      entry.rows.push_back({item ? item->income : unsortedIncome, -sign * amount, document.name, {}});
      if (item && item->taxable) taxable += amount;
      if (IsStocked(line.item)) SellFromStock(line.item, line.quantity, sign, document.name, entry);
    }
    const std::string taxItem = document.type == "Charge"           ? std::string()
                                : !document.taxItem.empty()         ? document.taxItem
                                : taxItems_.contains(document.name) ? taxItems_.at(document.name)
                                                                    : std::string();
    const Cents tax = Rounded(Wide{taxable} * TaxRateOf(taxItem), 100'000);
    if (tax != 0)
      for (const Cents due : TaxDue(taxItem, taxable, tax)) entry.rows.push_back({taxPayable, -sign * due, {}, {}});
    return owed + tax;
  }
  // What of a sale's tax is due to each agency, each a debt of its own: a
  // group's members each at its own rate, the last what is left of the
  // group's.
  std::vector<Cents> TaxDue(const std::string& taxItem, Cents taxable, Cents tax) const {
    const Item& item = items_.at(taxItem);
    if (item.kind == ItemKind::SalesTax) return {tax};
    std::vector<Cents> dues;
    Cents left = tax;
    for (size_t at = 0; at < item.members.size(); ++at) {
      const bool last = at + 1 == item.members.size();
      dues.push_back(last ? left : Rounded(Wide{taxable} * TaxRateOf(item.members[at].first), 100'000));
      left -= dues.back();
    }
    return dues;
  }
  // A purchase's lines, each its amount on the side sign gives (debits +1):
  // an expense on its account, an item into stock or on its expense account.
  Cents Purchase(const Document& document, int sign, Entry& entry) {
    std::vector<Line> lines = document.lines;
    if (!document.receipt.empty()) {
      const std::vector<Line>& taken = documents_.at(document.receipt).lines;
      lines.insert(lines.begin(), taken.begin(), taken.end());
    }
    Cents total = 0;
    for (const Line& line : lines) {
      const Cents amount = line.amount.value_or(line.quantity * line.rate.value_or(0));
      const Item* item = items_.contains(line.item) ? &items_.at(line.item) : nullptr;
      const std::string account = line.item.empty() ? line.account : IsStocked(line.item) ? item->asset : item->expense;
      entry.rows.push_back({account, sign * amount, line.customer.empty() ? document.name : line.customer, {}});
      if (IsStocked(line.item)) BuyIntoStock(line.item, line.quantity, amount, sign, entry);
      total += amount;
    }
    return total;
  }
  // A payment's applications on the documents' own accounts, the side sign
  // gives (-1: a customer's payment credits receivables).
  Cents Applications(const Document& document, int sign, Entry& entry) {
    Cents applied = 0;
    for (const Application& application : document.applied) {
      const std::string on = OpenOn(documents_.at(application.document));
      entry.rows.push_back({on, sign * (application.paid + application.discount), document.name, application.document});
      if (application.discount != 0)
        entry.rows.push_back({application.discountAccount, -sign * application.discount, document.name, {}});
      if (!application.credit.empty()) {
        entry.rows.push_back({on, sign * application.used, document.name, application.document});
        entry.rows.push_back(
            {OpenOn(documents_.at(application.credit)), -sign * application.used, document.name, application.credit});
      }
      applied += application.paid;
    }
    return applied;
  }

  void PostRows(const std::string& txnId, const Document& document, Entry& entry, Entry& received) {
    const std::string& type = document.type;
    if (type == "Invoice" || type == "CreditMemo" || type == "Charge") {
      const int sign = type == "CreditMemo" ? -1 : 1;
      Cents owed = Sale(txnId, document, sign, entry, received);
      for (const Row& row : received.rows)
        if (row.against == txnId) owed -= row.amount;
      entry.rows.insert(entry.rows.begin(), {OpenOn(document), sign * owed, document.name, txnId});
    } else if (type == "SalesReceipt") {
      entry.rows.push_back({document.account, Sale(txnId, document, 1, entry, received), document.name, {}});
    } else if (type == "Bill" || type == "VendorCredit" || type == "ItemReceipt") {
      const int sign = type == "VendorCredit" ? -1 : 1;
      entry.rows.push_back({OpenOn(document), 0, document.name, txnId});
      entry.rows.front().amount = -sign * Purchase(document, sign, entry);
    } else if (type == "Check" || type == "CreditCardCharge" || type == "CreditCardCredit") {
      const int sign = type == "CreditCardCredit" ? -1 : 1;
      entry.rows.push_back({document.account, 0, document.name, {}});
      entry.rows.front().amount = -sign * Purchase(document, sign, entry);
    } else if (type == "ReceivePayment") {
      entry.rows.push_back({document.account, document.total, document.name, {}});
      const Cents applied = Applications(document, -1, entry);
      entry.rows.push_back({OpenOn(document), applied - document.total, document.name, txnId});
    } else if (type == "BillPaymentCheck" || type == "BillPaymentCreditCard") {
      Cents paid = 0;
      for (const Application& application : document.applied) paid += application.paid;
      entry.rows.push_back({document.account, -paid, document.name, {}});
      Applications(document, 1, entry);
    } else if (type == "Deposit") {
      Cents deposited = 0;
      for (const std::string& payment : document.deposited) {
        const Cents amount = IntoUndeposited(payment);
        entry.rows.push_back({undeposited, -amount, {}, payment});
        deposited += amount;
      }
      for (const Line& line : document.lines) {
        entry.rows.push_back({line.account, -*line.amount, line.customer, {}});
        deposited += *line.amount;
      }
      if (!document.cashBack.account.empty()) {
        entry.rows.push_back({document.cashBack.account, *document.cashBack.amount, {}, {}});
        deposited -= *document.cashBack.amount;
      }
      entry.rows.push_back({document.account, deposited, {}, {}});
    } else if (type == "SalesTaxPaymentCheck") {
      Cents paid = 0;
      for (const Line& line : document.lines) paid += *line.amount;
      entry.rows.push_back({document.account, -paid, document.name, {}});
      entry.rows.push_back({taxPayable, paid, {}, {}});
    } else if (type == "InventoryAdjustment") {
      for (const Line& line : document.lines) {
        // A new value given is what the stock is worth after; without one
        // the units change at the average cost.
        const Stock level = LevelFor(line.item, entry);
        const Cents value = line.moved          ? *line.moved
                            : line.revalues     ? *line.amount - level.value
                            : line.quantity < 0 ? -ShareOf(level, -line.quantity)
                                                : AtAverage(level, line.quantity);
        Move(entry, line.item, line.quantity, value);
        entry.rows.push_back({items_.at(line.item).asset, value, document.name, {}});
        entry.rows.push_back({document.account, -value, document.name, {}});
      }
    } else if (type == "JournalEntry") {
      for (const Line& line : document.lines) entry.rows.push_back({line.account, *line.amount, line.customer, {}});
    }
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
        for (const Row& row : entry.rows) rows.push_back({entry.date, row, id, entry.type});
        continue;
      }
      std::vector<Row> waiting;
      Cents money = 0;
      for (const Row& row : entry.rows) {
        if (IsMoney(row.account)) {
          rows.push_back({entry.date, row, id, entry.type});
          money += row.amount;
        } else {
          waiting.push_back(row);
        }
      }
      for (Row& row : waiting)
        if (row.against == id && money != 0) {
          rows.push_back({entry.date, {row.account, -money, row.name, id}, id, entry.type});
          row.amount += money;
          money = 0;
        }
      AppendSettled(id, entry.type, waiting, whole, settlements[id], rows);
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
  // The shares, to four decimals and then to the cent; what a settlement's
  // shares round away goes on the largest row beside receivables and
  // payables, so that those move by what was settled.
  void AppendSettled(const std::string& id, const std::string& type, const std::vector<Row>& waiting, Cents whole,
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
        upTo[at] = Rounded(Rounded(Wide{waiting[at].amount} * settled * 100, whole), 100);
        sum += upTo[at];
      }
      upTo[rounding] -= sum;
      for (size_t at = 0; at < waiting.size(); ++at) {
        Row share = waiting[at];
        share.amount = upTo[at] - before[at];
        if (share.amount != 0) out.push_back({day, share, id, type});
      }
      before = upTo;
    }
  }

  std::map<std::string, Account> accounts_;
  std::vector<std::string> order_;
  std::map<std::string, Item> items_;
  std::map<std::string, std::string> parents_;
  std::map<std::string, std::string> taxItems_;
  std::map<std::string, Document> documents_;
  std::map<std::string, std::string> takenBy_;  // item receipt → the bill that took it in
  std::map<std::string, std::string> dueDates_;
  std::map<std::string, Entry> entries_;
  std::vector<std::string> sequence_;    // as the ledger orders them: the last posted last
  std::vector<std::string> kept_;        // the documents in the order they were first kept
  std::map<std::string, Stock> levels_;  // what the posted documents leave each item
};

}  // namespace pellamor::fenwold::test_support::books
