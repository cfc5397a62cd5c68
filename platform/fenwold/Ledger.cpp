/*
 * Keeps the books as rows in two tables, postings and stock_moves, and answers balances by summing
 * them on demand. Rows come in through Replace: it checks a whole transaction first, drops its
 * earlier rows through Remove, writes the new ones and last tests the balance of each account they
 * are on. The readers query those rows and keep no totals between calls. What a posting does to
 * the customer or vendor it names is settled when it is written, in name_balance, from the type
 * its account has at that time.
 */
#include "platform/fenwold/Ledger.h"

#include <set>
#include <stdexcept>

#include "platform/fenwold/Messages.h"

namespace pellamor::fenwold {
namespace {

// clang-format off
constexpr SystemAccount kSystemAccounts[] = {
    {"Accounts Receivable", "AccountsReceivable"},  {"Accounts Payable", "AccountsPayable"},
    {"Opening Balance Equity", "Equity"},           {"Sales Tax Payable", "OtherCurrentLiability"},
    {"Uncategorized Income", "Income"},             {"Uncategorized Expenses", "Expense"},
    {"Cost of Goods Sold", "CostOfGoodsSold"},
};
// clang-format on

// What a posting adds to the balance of the name it names: a debit to
// receivables raises what the customer owes, a credit to payables what the
// company owes the vendor; other accounts leave names alone.
int64_t NameBalanceMove(const Posting& posting, std::string_view accountType) {
  // Both kinds of balance come out positive while something is owed: a debit of 100.00 on
  // receivables, 1000000, adds 1000000 to the customer, and a credit of -1000000 on payables adds
  // 1000000 to the vendor.
  if (posting.nameId.empty()) return 0;
  if (accountType == "AccountsReceivable") return posting.amount;
  if (accountType == "AccountsPayable") return -posting.amount;
  return 0;
}

// The record type of the names a posting on an account of the type must
// name: receivables are owed by a customer or job, payables to a vendor;
// empty for another account.
std::string_view NameTypeOn(std::string_view accountType) {
  if (accountType == "AccountsReceivable") return "Customer";
  if (accountType == "AccountsPayable") return "Vendor";
  return {};
}

// The name of the account a posting names, a system account's among them.
std::string AccountName(RecordStore& records, const std::string& accountId) {
  // The key of a system account is its name after a '*', so the rest of the key is the name. An id
  // that no record answers to stands for itself, so that the error it goes into still shows
  // something.
  if (accountId.starts_with('*')) return accountId.substr(1);
  const auto account = records.ById(accountId);
  return account ? account->fullName : accountId;
}

}  // namespace

std::span<const SystemAccount> SystemAccounts() { return kSystemAccounts; }

bool HoldsCredits(std::string_view accountType) {
  // A type not listed here, an empty one included, counts as holding debits.
  return accountType == "AccountsPayable" || accountType == "CreditCard" || accountType == "OtherCurrentLiability" ||
         accountType == "LongTermLiability" || accountType == "Equity" || accountType == "Income" ||
         accountType == "OtherIncome";
}

std::string AccountTypeOf(RecordStore& records, std::string_view accountId) {
  // System accounts are matched by key before the records are asked. An id that neither knows
  // gives an empty type, which RequirePostable takes for an account that needs no name.
  for (const SystemAccount& system : kSystemAccounts)
    if (SystemAccountKey(system.name) == accountId) return std::string(system.type);
  const auto account = records.ById(accountId);
  if (!account) return {};
  const pugi::xml_document doc = ParseStored(*account);
  // The text belongs to doc, which ends with this function, so the return has to copy it into a
  // string.
  return doc.document_element().child_value("AccountType");
}

void Ledger::RequirePostable(const PostedTransaction& transaction, const Posting& posting,
                             std::string_view accountType) {
  const std::string_view nameType = NameTypeOn(accountType);
  if (nameType.empty()) return;
  const auto name = records_.ById(posting.nameId);
  // Money is refused on these accounts whatever name the posting carries. A nameId that finds no
  // record, or one of another type, falls through to the throw as well.
  if (!posting.movesMoney && name && name->type == nameType) return;
  const std::string why = posting.movesMoney ? "money does not come into or go out of it"
                          : nameType == "Customer" ? "what it holds is owed by a customer or job"
                                                   : "what it holds is owed to a vendor";
  throw MessageFailed(Failure(status::InvalidReference, "There is an invalid reference to Fenwold Account \"" +
                                                            AccountName(records_, posting.accountId) + "\" in the " +
                                                            transaction.txnType + ": " + why + "."));
}

void Ledger::Replace(const PostedTransaction& transaction) {
  // The type of each posting's account, looked up once for its check and its
  // name's balance; empty for a posting of nothing, which is not kept. An
  // amount that names no account would leave the books out of balance: the
  // rule that posted it is wrong, whatever the message was.
  std::vector<std::string> accountTypes;
  accountTypes.reserve(transaction.postings.size());
  // Every posting is checked before a row is touched, so a transaction refused in this loop leaves
  // its earlier postings and moves as they were.
  for (const Posting& posting : transaction.postings) {
    if (posting.amount != 0 && posting.accountId.empty())
      throw std::logic_error("the " + transaction.txnType + " " + transaction.txnId + " posts " +
                             FormatAmount(posting.amount) + " to no account");
    // Each posting gets an entry, even one of nothing, because the insert loop below finds the
    // type by the posting's position.
    accountTypes.push_back(posting.amount != 0 ? AccountTypeOf(records_, posting.accountId) : std::string());
    if (posting.amount != 0) RequirePostable(transaction, posting, accountTypes.back());
  }
  // The earlier rows go before the new ones come in, or a transaction stored again would count
  // twice.
  Remove(transaction.txnId);
  auto move = db_.Cached("INSERT INTO stock_moves (txn_id, txn_date, item_id, quantity, value) VALUES (?, ?, ?, ?, ?)");
  for (const StockMove& stock : transaction.stock) {
    // One statement serves every turn of the loop, and SQLite takes new bindings only after a
    // reset.
    move->Reset();
    move->Bind(1, transaction.txnId)
        .Bind(2, transaction.txnDate)
        .Bind(3, stock.itemId)
        .Bind(4, stock.change.quantity)
        .Bind(5, stock.change.value)
        .Run();
  }
  auto insert = db_.Cached(
      "INSERT INTO postings (txn_id, txn_type, txn_date, ref_number, account_id, amount, name_id, class_id, memo, "
      "open_key, due_date, name_balance) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  for (size_t at = 0; at < transaction.postings.size(); ++at) {
    const Posting& posting = transaction.postings[at];
    if (posting.amount == 0) continue;
    // A customer's payment of 50.00 posts -500000 to receivables and moves the name by -500000;
    // its other half, on a bank account, moves the name by 0.
    const int64_t move = NameBalanceMove(posting, accountTypes[at]);
    insert->Reset();
    // An empty openKey is stored as the transaction's own id, so that one open_key finds an
    // invoice's posting and the payments against it alike: 100.00 and -30.00 leave 70.00 open.
    insert->Bind(1, transaction.txnId)
        .Bind(2, transaction.txnType)
        .Bind(3, transaction.txnDate)
        .Bind(4, transaction.refNumber)
        .Bind(5, posting.accountId)
        .Bind(6, posting.amount)
        .Bind(7, posting.nameId)
        .Bind(8, posting.classId)
        .Bind(9, posting.memo)
        .Bind(10, posting.openKey.empty() ? transaction.txnId : posting.openKey)
        .Bind(11, posting.dueDate)
        .Bind(12, move)
        .Run();
  }
  // The balances are tested after the inserts because RequireStorable sums what the table holds.
  // The set has each account summed once, however many postings name it.
  std::set<std::string> accounts;
  for (const Posting& posting : transaction.postings)
    if (posting.amount != 0 && accounts.insert(posting.accountId).second) RequireStorable(posting.accountId);
}

void Ledger::Remove(std::string_view txnId) {
  // An id without rows deletes nothing, so Replace can call this for a transaction stored for the
  // first time.
  db_.Cached("DELETE FROM postings WHERE txn_id = ?")->Bind(1, txnId).Run();
  db_.Cached("DELETE FROM stock_moves WHERE txn_id = ?")->Bind(1, txnId).Run();
}

int64_t Ledger::NameBalance(std::string_view nameId) {
  // Postings on other accounts carry a name_balance of 0, so they may name the customer or vendor
  // without changing the sum.
  return SumOf("SELECT coalesce(sum(name_balance), 0) FROM postings WHERE name_id = ?", nameId);
}

int64_t Ledger::SumOf(const char* sql, std::string_view id) {
  auto sum = db_.Cached(sql);
  sum->Bind(1, id).Step();
  // The figure is read before the reset, which gives up the row.
  const int64_t total = sum->Integer(0);
  sum->Reset();
  return total;
}

StockLevel Ledger::StockOf(std::string_view itemId, std::string_view to) {
  // Dates are yyyy-mm-dd text, so comparing them as text compares them in time. An item without
  // moves gets 0 and 0 rather than nulls.
  auto level = db_.Cached(
      "SELECT coalesce(sum(quantity), 0), coalesce(sum(value), 0) FROM stock_moves WHERE item_id = ?1 AND (?2 = '' OR txn_date <= ?2)");
  level->Bind(1, itemId).Bind(2, to);
  level->Step();
  const StockLevel found{level->Integer(0), level->Integer(1)};
  level->Reset();
  return found;
}

void Ledger::SelectStock(std::string_view to,
                         const std::function<void(const std::string& itemId, StockLevel)>& visit) {
  // An item whose moves cancel out is still visited, with a level of zero.
  auto levels = db_.Cached(
      "SELECT item_id, sum(quantity), sum(value) FROM stock_moves WHERE (?1 = '' OR txn_date <= ?1) GROUP BY item_id");
  levels->Bind(1, to);
  while (levels->Step()) visit(levels->Text(0), {levels->Integer(1), levels->Integer(2)});
  levels->Reset();
}

void Ledger::RequireStorable(const std::string& accountId) {
  // Summed as a floating-point number first, which cannot overflow: only
  // a sum within what the product stores is summed exactly.
  auto sum = db_.Cached("SELECT abs(total(amount)) < 9223372036854775807.0 FROM postings WHERE account_id = ?");
  sum->Bind(1, accountId).Step();
  // The query answers 0 once the sum, either way from zero, reaches about 9.22e18, the end of a
  // 64-bit integer. An account without postings totals 0.0 and passes.
  const bool near = sum->Integer(0) == 0;
  sum->Reset();
  if (near) throw MessageFailed(AmountOutOfRange("Balance"));
}

std::optional<int64_t> Ledger::AverageCostOf(std::string_view itemId) {
  auto moves = db_.Cached("SELECT quantity, value FROM stock_moves WHERE item_id = ? ORDER BY id");
  moves->Bind(1, itemId);
  StockLevel level;
  std::optional<int64_t> cost;
  // The moves are replayed in the order of their ids. Ten bought for 50.00 cost 5.00 each; ten
  // more for 70.00 make 120.00 over 20, or 6.00; selling all 20 leaves 6.00 standing, since cost
  // is set only while the quantity is above 0.
  while (moves->Step()) {
    level.quantity = Sum(level.quantity, moves->Integer(0), "QuantityOnHand");
    level.value = Sum(level.value, moves->Integer(1), "TotalValue");
    if (level.quantity > 0) cost = DivideAmounts(level.value, level.quantity);
  }
  moves->Reset();
  return cost;
}

bool Ledger::IsCountedAgainst(std::string_view txnId) {
  // A transaction's own postings may carry its id as their open_key, so they are left out; one row
  // of another transaction settles the answer.
  auto other = db_.Cached("SELECT 1 FROM postings WHERE open_key = ?1 AND txn_id != ?1 LIMIT 1");
  return other->Bind(1, txnId).Step();
}

bool Ledger::IsPostedTo(std::string_view accountId) {
  auto posted = db_.Cached("SELECT 1 FROM postings WHERE account_id = ? LIMIT 1");
  const bool found = posted->Bind(1, accountId).Step();
  posted->Reset();
  return found;
}

void Ledger::Select(std::string_view to, const std::function<bool(const LedgerRow&)>& visit) {
  auto rows = db_.Cached(
      "SELECT txn_id, txn_type, txn_date, ref_number, account_id, amount, name_id, class_id, memo, open_key, "
      "due_date FROM postings WHERE (?1 = '' OR txn_date <= ?1) ORDER BY txn_date, id");
  rows->Bind(1, to);
  while (rows->Step()) {
    LedgerRow row{rows->Text(0), rows->Text(1), rows->Text(2), rows->Text(3), Posting{}};
    // The table has no column for movesMoney, so it is false in every row given back, whatever the
    // posting was stored with.
    row.posting = MakePosting(rows->Text(4), rows->Integer(5), rows->Text(6), rows->Text(7), rows->Text(8),
                              rows->Text(9), rows->Text(10));
    if (!visit(row)) break;
  }
}

}  // namespace pellamor::fenwold
