#include "platform/fenwold/Ledger.h"

#include "platform/fenwold/Messages.h"

namespace pellamor::fenwold {
namespace {

constexpr SystemAccount kSystemAccounts[] = {
    {"Accounts Receivable", "AccountsReceivable"},  {"Accounts Payable", "AccountsPayable"},
    {"Opening Balance Equity", "Equity"},           {"Sales Tax Payable", "OtherCurrentLiability"},
    {"Uncategorized Income", "Income"},             {"Uncategorized Expenses", "Expense"},
};

// What a posting adds to the balance of the name it names: a debit to
// receivables raises what the customer owes, a credit to payables what the
// company owes the vendor; other accounts leave names alone.
int64_t NameBalanceMove(RecordStore& records, const Posting& posting) {
  if (!posting.movesNameBalance || posting.nameId.empty()) return 0;
  const std::string type = AccountTypeOf(records, posting.accountId);
  if (type == "AccountsReceivable") return posting.amount;
  if (type == "AccountsPayable") return -posting.amount;
  return 0;
}

}  // namespace

std::span<const SystemAccount> SystemAccounts() { return kSystemAccounts; }

std::string AccountTypeOf(RecordStore& records, std::string_view accountId) {
  for (const SystemAccount& system : kSystemAccounts)
    if (SystemAccountKey(system.name) == accountId) return std::string(system.type);
  const auto account = records.ById(accountId);
  if (!account) return {};
  const pugi::xml_document doc = ParseStored(*account);
  return doc.document_element().child_value("AccountType");
}

void Ledger::Replace(const PostedTransaction& transaction) {
  Remove(transaction.txnId);
  auto insert = db_.Cached(
      "INSERT INTO postings (txn_id, txn_type, txn_date, ref_number, account_id, amount, name_id, class_id, memo, "
      "open_key, due_date, name_balance) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  for (const Posting& posting : transaction.postings) {
    if (posting.amount == 0 || posting.accountId.empty()) continue;
    const int64_t move = NameBalanceMove(records_, posting);
    insert->Reset();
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
    AddToBalance(records_, posting.nameId, move);
  }
}

void Ledger::Remove(std::string_view txnId) {
  struct Move {
    std::string nameId;
    int64_t amount;
  };
  std::vector<Move> moves;
  auto moved = db_.Cached("SELECT name_id, name_balance FROM postings WHERE txn_id = ? AND name_balance != 0");
  moved->Bind(1, txnId);
  while (moved->Step()) moves.push_back({moved->Text(0), moved->Integer(1)});
  moved->Reset();
  for (const Move& move : moves) AddToBalance(records_, move.nameId, -move.amount);
  db_.Cached("DELETE FROM postings WHERE txn_id = ?")->Bind(1, txnId).Run();
}

bool Ledger::IsCountedAgainst(std::string_view txnId) {
  auto other = db_.Cached("SELECT 1 FROM postings WHERE open_key = ?1 AND txn_id != ?1 LIMIT 1");
  return other->Bind(1, txnId).Step();
}

void Ledger::Select(std::string_view to, const std::function<bool(const LedgerRow&)>& visit) {
  auto rows = db_.Cached(
      "SELECT txn_id, txn_type, txn_date, ref_number, account_id, amount, name_id, class_id, memo, open_key, "
      "due_date FROM postings WHERE (?1 = '' OR txn_date <= ?1) ORDER BY txn_date, id");
  rows->Bind(1, to);
  while (rows->Step()) {
    LedgerRow row{rows->Text(0), rows->Text(1), rows->Text(2), rows->Text(3), Posting{}};
    row.posting = MakePosting(rows->Text(4), rows->Integer(5), rows->Text(6), rows->Text(7), rows->Text(8),
                              rows->Text(9), rows->Text(10));
    if (!visit(row)) break;
  }
}

}  // namespace pellamor::fenwold
