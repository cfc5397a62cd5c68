/*
 * Keeps the open_payables table, one row per bill or vendor credit still open, and answers
 * BillToPayQueryRq from it. Rows arrive two ways: RecordPayable writes an amount that has no
 * document of its own and posts it to the ledger, while KeepOpenAmount rebuilds the row of a
 * document from its Ret element and posts nothing. Both go through InsertOpen.
 * AnswerBillToPayQuery reads the request, resolves its references to ListIDs and turns each
 * matching row into a BillToPayRet. The kind strings written here are also what the query sorts
 * and branches on.
 */
#include "platform/fenwold/Payables.h"

#include <stdexcept>

#include "platform/fenwold/Messages.h"
#include "platform/system/Clock.h"

namespace pellamor::fenwold {
namespace {

// Indexed by the value of PayableKind, so the order here must follow the enumerators. The strings
// are stored in the kind column and sent out as TxnType.
constexpr std::string_view kKindNames[] = {"Bill", "VendorCredit"};

std::string_view KindName(PayableKind kind) { return kKindNames[static_cast<int>(kind)]; }

// Throws rather than returning an empty result, so RecordPayable stops before its first write when
// a name isn't found.
StoredRecord RequireRecord(RecordStore& records, std::string_view type, std::string_view fullName) {
  auto record = records.ByFullName(ResolveTarget(type), fullName);
  if (!record) {
    std::string reason = "The company file holds no ";
    reason.append(type).append(" \"").append(fullName).append("\".");
    throw std::invalid_argument(reason);
  }
  return *record;
}

void RequirePayablesAccount(const StoredRecord& account) {
  const pugi::xml_document doc = ParseStored(account);
  // child_value gives an empty string for a missing element, so an account without an AccountType
  // is refused too.
  if (std::string_view(doc.document_element().child_value("AccountType")) != "AccountsPayable")
    throw std::invalid_argument("\"" + account.fullName + "\" is not an accounts-payable account.");
}

// An amount left open, as the file keeps it.
struct OpenAmount {
  std::string txnId;
  std::string kind;  // "Bill" or "VendorCredit"
  StoredRecord vendor;
  std::string apAccountId;
  std::string txnDate;  // yyyy-mm-dd
  std::string dueDate;  // bills only; empty for a credit
  std::string refNumber;
  // In ten-thousandths and without a sign: 500000 is 50.00 for a bill and a credit alike, and kind
  // tells which way it counts.
  int64_t amount = 0;
  std::string timeCreated;
};

// Keeps an open amount, which BillToPayQueryRq answers from.
void InsertOpen(Database& db, const OpenAmount& open) {
  auto insert = db.Cached(
      "INSERT INTO open_payables (txn_id, kind, vendor_id, ap_account_id, txn_date, due_date, "
      "ref_number, open_amount, time_created) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
  insert->Bind(1, open.txnId).Bind(2, open.kind).Bind(3, open.vendor.listId).Bind(4, open.apAccountId);
  insert->Bind(5, open.txnDate);
  // A credit's due date is stored as NULL, which the query's ifnull turns back into an empty
  // string.
  if (open.dueDate.empty())
    insert->BindNull(6);
  else
    insert->Bind(6, open.dueDate);
  insert->Bind(7, open.refNumber).Bind(8, open.amount).Bind(9, open.timeCreated).Run();
}

// ---- BillToPayQueryRq ----

struct BillToPayQuery {
  ReferenceName payee;
  ReferenceName apAccount;
};

BillToPayQuery ReadBillToPayQuery(const pugi::xml_node& in) {
  BillToPayQuery query;
  bool payeeGiven = false;
  bool accountGiven = false;
  for (pugi::xml_node element : in.children()) {
    const std::string_view tag = element.name();
    // Only the first element of each name is read; a repeated one falls through to Unexpected,
    // like an unknown tag.
    if (tag == "PayeeEntityRef" && !payeeGiven) {
      query.payee = ReadReferenceName(element);
      payeeGiven = true;
    } else if (tag == "APAccountRef" && !accountGiven) {
      query.apAccount = ReadReferenceName(element);
      accountGiven = true;
    } else {
      Unexpected(element);
    }
  }
  if (query.payee.IsEmpty()) Refuse("BillToPayQueryRq needs a PayeeEntityRef.");
  return query;
}

// One open bill (a BillToPay element) or credit (CreditToApply) of the row.
void AppendPayable(RecordStore& records, const Statement& row, pugi::xml_node out) {
  // Column numbers follow the SELECT in AnswerBillToPayQuery, from 0 for txn_id to 6 for
  // open_amount; change the two together.
  const bool bill = row.Text(1) == KindName(PayableKind::Bill);
  pugi::xml_node payable = out.append_child("BillToPayRet").append_child(bill ? "BillToPay" : "CreditToApply");
  AppendText(payable, "TxnID", row.Text(0));
  AppendText(payable, "TxnType", row.Text(1));
  // An account that can no longer be found leaves out its reference, but the row is still
  // reported.
  if (const auto account = records.ById(row.Text(2))) AppendReference(payable, "APAccountRef", *account);
  AppendText(payable, "TxnDate", row.Text(3));
  if (!row.Text(5).empty()) AppendText(payable, "RefNumber", row.Text(5));
  if (bill) AppendText(payable, "DueDate", row.Text(4));
  AppendText(payable, bill ? "AmountDue" : "CreditRemaining", FormatAmount(row.Integer(6)));
}

}  // namespace

std::string RecordPayable(CompanyFile& file, const Payable& payable) {
  if (payable.openAmount <= 0) throw std::invalid_argument("An open bill or credit needs an amount above zero.");
  Database& db = file.Db();
  // Opened before the lookups, so the row, its references and the ledger posting are kept together
  // by the Commit at the end.
  Transaction transaction(db);
  RecordStore records(db);
  const StoredRecord vendor = RequireRecord(records, "Vendor", payable.vendor);
  const StoredRecord account = RequireRecord(records, "Account", payable.apAccount);
  RequirePayablesAccount(account);

  const automation::Date now = winsys::CurrentClock().Now();
  const std::string txnId = file.NewListId(now);
  const bool bill = payable.kind == PayableKind::Bill;
  InsertOpen(db, {txnId, std::string(KindName(payable.kind)), vendor, account.listId, FormatDate(payable.txnDate),
                           bill ? FormatDate(payable.dueDate) : std::string(), payable.refNumber,
                           payable.openAmount, FormatDateTime(now)});
  records.AddReferences(txnId, {vendor.listId, account.listId});
  // What is owed stands on payables for the vendor (a credit the other way)
  // against the opening balance, and the vendor's balance follows.
  RequestContext request(file, MakeVersion(3, 0), file.Host(), "SingleUser");
  const std::string txnDate = FormatDate(payable.txnDate);
  // Debits are positive. A bill of 50.00 posts -500000 to payables and a credit of 50.00 posts
  // +500000; PostOpenPayable then adds the opposite amount to opening balance equity, so only this
  // one side is built here.
  const Posting owed = MakePosting(account.listId, bill ? -payable.openAmount : payable.openAmount, vendor.listId, {},
                                   {}, {}, bill ? FormatDate(payable.dueDate) : txnDate);
  PostOpenPayable(request, {txnId, std::string(KindName(payable.kind)), txnDate, payable.refNumber, {owed}, {}});
  transaction.Commit();
  return txnId;
}

void KeepOpenAmount(RequestContext& request, std::string_view type, const pugi::xml_node& ret) {
  const std::string txnId = ret.child_value("TxnID");
  // The old row goes first, so a changed document never has two rows, and one that is fully paid
  // or has lost its vendor ends with none.
  ForgetOpenAmount(request, txnId);
  // A missing or unreadable OpenAmount counts as zero, which leaves the document without a row.
  const int64_t open = ParseAmount(ret.child_value("OpenAmount")).value_or(0);
  if (open == 0) return;
  const auto vendor = request.records.ById(ret.child("VendorRef").child_value("ListID"));
  if (!vendor) return;
  InsertOpen(request.file.Db(),
             {txnId, std::string(type), *vendor, ret.child("APAccountRef").child_value("ListID"),
              ret.child_value("TxnDate"), ret.child_value("DueDate"), ret.child_value("RefNumber"), open,
              ret.child_value("TimeCreated")});
}

std::string DefaultPayablesAccount(RequestContext& request) {
  Selection selection;
  selection.types = {"Account"};
  selection.category = "AccountsPayable";
  selection.maxReturned = 1;
  std::string listId;
  // Returning false ends the selection at the first match; listId stays empty when no account has
  // the type.
  request.records.Select(selection, [&](const StoredRecord& account) {
    listId = account.listId;
    return false;
  });
  return listId;
}

void ForgetOpenAmount(RequestContext& request, std::string_view txnId) {
  Database& db = request.file.Db();
  db.Cached("DELETE FROM open_payables WHERE txn_id = ?")->Bind(1, txnId).Run();
}

Status AnswerBillToPayQuery(MessageContext& message) {
  const BillToPayQuery query = ReadBillToPayQuery(message.in);
  RequestContext& request = message.request;
  const StoredRecord payee = RequireReference(request.records, kEntityGroup, query.payee, "BillToPayQuery");
  // An empty id means the request named no account; the query's ?2 = '' test then lets rows on
  // every account through.
  const std::string accountId =
      query.apAccount.IsEmpty()
          ? std::string()
          : RequireReference(request.records, "Account", query.apAccount, "BillToPayQuery").listId;

  // Bills first, then credits, each oldest first.
  auto rows = request.file.Db().Cached(
      "SELECT txn_id, kind, ap_account_id, txn_date, ifnull(due_date, ''), ref_number, open_amount "
      "FROM open_payables WHERE vendor_id = ?1 AND (?2 = '' OR ap_account_id = ?2) "
      "ORDER BY kind, txn_date, rowid");
  // The ordering works on plain text: "Bill" sorts before "VendorCredit", and yyyy-mm-dd dates
  // sort by day, with rowid settling ties.
  rows->Bind(1, payee.listId).Bind(2, accountId);
  int count = 0;
  for (; rows->Step(); ++count) AppendPayable(request.records, *rows, message.out);
  return count > 0 ? Success() : NothingFound();
}

}  // namespace pellamor::fenwold
