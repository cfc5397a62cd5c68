// The company's books: every posting of every transaction, one row each, in
// the company file. A posting moves an amount into or out of an account
// (debits positive, credits negative), for a name and a class when it has
// them. A transaction's postings are replaced whole whenever it is stored,
// modified or voided, and dropped when it is deleted; an opening balance
// posts under the ListID of the record it opens. The balance of the customer
// or vendor that a posting to receivables or payables names follows it.
//
// The stock of the inventory items moves the same way: each transaction
// that buys, sells or adjusts an item keeps its moves of quantity and value,
// replaced whole with its postings, and an item holds the sum of its moves,
// so that its value is always what the inventory asset account holds of it.
//
// Every balance the product answers is read from here, the one source: an
// account's (what the trial balance shows of it: its postings, with the
// fiscal years before this one closed into the retained earnings), a
// customer's or vendor's (the postings on receivables or payables that name
// it) and an item's stock. No record keeps a copy of its own.
//
// Each posting on receivables or payables also names the open transaction it
// counts against (its own, or the invoice or bill a payment settles) with
// that transaction's due date, so that what is open of a transaction on any
// day is the sum of the postings that count against it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/automation/Export.h"
#include "platform/fenwold/RecordStore.h"
#include "platform/fenwold/SqliteNames.h"

namespace pellamor::fenwold {

struct PELLAMOR_API Posting {
  std::string accountId;
  int64_t amount = 0;  // ten-thousandths; a debit is positive, a credit negative
  std::string nameId;
  std::string classId;
  std::string memo;
  std::string openKey;  // the open transaction it counts against; empty: its own
  std::string dueDate;  // that transaction's, for aging
  bool movesMoney = false;       // the account money came into or went out of (a deposit's, a check's)
};

// The accounts the books post to that a company need not hold as records:
// while it holds no account of the name (for receivables and payables, none
// of the type), postings name one by its key, and reports show it by its name.
struct PELLAMOR_API SystemAccount {
  std::string_view name;
  std::string_view type;  // its AccountType
};
PELLAMOR_API std::span<const SystemAccount> SystemAccounts();
// The key of a system account: its name after a character no ListID holds.
inline std::string SystemAccountKey(std::string_view name) { return "*" + std::string(name); }
// The AccountType of the account a posting names, a system account's among them.
PELLAMOR_API std::string AccountTypeOf(RecordStore& records, std::string_view accountId);
// Whether an account of the type holds a credit as its balance: what the
// company owes, its equity and its income; the rest hold debits.
PELLAMOR_API bool HoldsCredits(std::string_view accountType);

// A posting of amount to the account, with what else it names.
inline Posting MakePosting(std::string accountId, int64_t amount, std::string nameId = {}, std::string classId = {},
                           std::string memo = {}, std::string openKey = {}, std::string dueDate = {}) {
  Posting posting;
  posting.accountId = std::move(accountId);
  posting.amount = amount;
  posting.nameId = std::move(nameId);
  posting.classId = std::move(classId);
  posting.memo = std::move(memo);
  posting.openKey = std::move(openKey);
  posting.dueDate = std::move(dueDate);
  return posting;
}
// A posting on the account money came into or went out of.
inline Posting MoneyPosting(std::string accountId, int64_t amount, std::string nameId = {}, std::string classId = {},
                            std::string memo = {}) {
  Posting posting = MakePosting(std::move(accountId), amount, std::move(nameId), std::move(classId), std::move(memo));
  posting.movesMoney = true;
  return posting;
}

// What an item holds in stock, or what a transaction moves of it in or out
// (negative): a quantity (ten-thousandths) and its value (ten-thousandths of
// whole cents).
struct PELLAMOR_API StockLevel {
  int64_t quantity = 0;
  int64_t value = 0;
};
struct PELLAMOR_API StockMove {
  std::string itemId;
  StockLevel change;
};

// A transaction's postings and stock moves with what they share.
struct PELLAMOR_API PostedTransaction {
  std::string txnId;
  std::string txnType;
  std::string txnDate;  // yyyy-mm-dd
  std::string refNumber;
  std::vector<Posting> postings;
  std::vector<StockMove> stock;
};

// A posting as the ledger gives it back.
struct PELLAMOR_API LedgerRow {
  std::string txnId;
  std::string txnType;
  std::string txnDate;
  std::string refNumber;
  Posting posting;
};

class PELLAMOR_API Ledger {
public:
  explicit Ledger(Database& db, RecordStore& records) : db_(db), records_(records) {}

  // Replaces every posting and stock move of the transaction with its
  // postings and moves now. A posting on receivables
  // names the customer or job who owes it, one on payables the vendor it is
  // owed to, and neither account holds money that came in or went out: a
  // transaction that posts otherwise fails the message, as does one that
  // takes an account's balance beyond what the product stores.
  void Replace(const PostedTransaction& transaction);
  // Drops every posting and stock move of txnId.
  void Remove(std::string_view txnId);

  // What the postings on receivables or payables that name the customer, job
  // or vendor add up to: what the name owes, or what the company owes it.
  int64_t NameBalance(std::string_view nameId);

  // What the item holds: the sum of every stock move of it (its opening
  // stock among them) dated up to `to` (empty: no bound).
  StockLevel StockOf(std::string_view itemId, std::string_view to = {});
  // The item's average cost: the value of its stock over its quantity; while
  // it holds none, what it was when it last held some; nothing when it never did.
  std::optional<int64_t> AverageCostOf(std::string_view itemId);
  // The items that stock moves name, each visited with its level up to `to`.
  void SelectStock(std::string_view to, const std::function<void(const std::string& itemId, StockLevel)>& visit);

  // Whether a posting of another transaction counts against txnId.
  bool IsCountedAgainst(std::string_view txnId);
  // Whether any posting is on the account.
  bool IsPostedTo(std::string_view accountId);

  // Every posting dated up to `to` (empty: no bound), in date order, until
  // visit returns false.
  void Select(std::string_view to, const std::function<bool(const LedgerRow&)>& visit);

private:
  // Fails the message when the posting names receivables or payables as
  // Replace does not allow.
  void RequirePostable(const PostedTransaction& transaction, const Posting& posting, std::string_view accountType);
  // The one figure a query of the postings answers, for the one value it binds.
  int64_t SumOf(const char* sql, std::string_view id);
  // Fails the message when the account's postings add up to more than the
  // product stores.
  void RequireStorable(const std::string& accountId);

  Database& db_;
  RecordStore& records_;
};

}  // namespace pellamor::fenwold
