// The deletion and the voiding of a transaction of any type the product keeps.
#include <optional>
#include <string>

#include "platform/fenwold/Messages.h"

namespace pellamor::fenwold {
namespace {

// What a TxnDelRq or TxnVoidRq names: a transaction type the product keeps
// (in its element typeTag) and a TxnID, and that transaction's Ret element.
struct TxnTarget {
  const TransactionType* type = nullptr;
  std::string txnId;
  pugi::xml_node ret;
};

// The transaction that the message names, loaded into doc; the message fails
// when the application may not use its type or there is none.
TxnTarget LoadTxnTarget(MessageContext& message, std::string_view typeTag, pugi::xml_document& doc) {
  const pugi::xml_node& in = message.in;
  std::optional<std::string> type;
  std::optional<std::string> txnId;
  for (pugi::xml_node element : in.children()) {
    const std::string_view tag = element.name();
    if (tag == typeTag && !type)
      type = LeafText(element);
    else if (tag == "TxnID" && !txnId)
      txnId = LeafText(element);
    else
      Unexpected(element);
  }
  if (!type || !txnId) Refuse(std::string(in.name()) + " needs a " + std::string(typeTag) + " and a TxnID.");
  const TransactionType* kept = FindTransactionType(*type);
  if (!kept) Refuse("Fenwold keeps no transactions of the type \"" + *type + "\".");
  if (!message.request.file.MayUse(kept->name)) throw MessageFailed(PermissionDenied());
  return {kept, *txnId, message.request.transactions.Require(kept->name, *txnId, doc)};
}

// A transaction that a payment, a credit or a deposit counts against (an
// invoice paid, a credit used, a payment or a payment line deposited), or that a document was
// made from (an order invoiced or received, a receipt billed), stays:
// deleting or voiding it (the action refused) would leave the other applied
// to nothing, or holding what was never ordered or received.
std::optional<Status> RefuseIfApplied(RequestContext& request, const TxnTarget& target, std::string_view action) {
  if (!request.ledger.IsCountedAgainst(target.txnId) && !IsTakenIn(*target.type, target.ret) &&
      DepositedLines(request, target.type->name, target.ret).empty())
    return std::nullopt;
  const std::string_view ref = target.ret.child_value("RefNumber");
  return InUse(target.type->name, ref.empty() ? target.txnId : ref, action);
}

// Gives back what the transaction changed in other records, once.
void TakeBack(RequestContext& request, const TxnTarget& target) {
  if (target.type->takeBack && !request.transactions.IsVoided(target.txnId)) target.type->takeBack(request, target.ret);
}

}  // namespace

Status AnswerTxnDel(MessageContext& message) {
  pugi::xml_document doc;
  const TxnTarget target = LoadTxnTarget(message, "TxnDelType", doc);
  RequestContext& request = message.request;
  const std::string_view type = target.type->name;
  const pugi::xml_node ret = target.ret;
  if (const auto refused = RefuseIfApplied(request, target, "deleted")) return *refused;

  TakeBack(request, target);
  const std::string deleted = FormatDateTime(request.Now());
  request.transactions.Remove(target.txnId);
  request.ledger.Remove(target.txnId);
  ForgetOpenAmount(request, target.txnId);
  RemoveCustomFieldValues(request.file.Db(), target.txnId);
  request.records.Remove(target.txnId);
  request.records.LogDeletion(
      {std::string(type), target.txnId, ret.child_value("RefNumber"), ret.child_value("TimeCreated"), deleted});
  AppendText(message.out, "TxnDelType", type);
  AppendText(message.out, "TxnID", target.txnId);
  AppendText(message.out, "TimeDeleted", deleted);
  return Success();
}

// A voided transaction stays, every amount of it and of its lines zero (a
// discount taken, an adjustment's differences), marked voided and its memo
// saying so, so that the company file keeps a trace of it. A voided
// invoice or bill owes nothing, so it counts as paid, a voided bill, vendor
// credit or credit memo leaves nothing open, and what a deletion takes back
// a void takes back too: a voided payment what it paid of its invoices, a
// voided bill or receipt what it received of its orders, whose links to it go
// (its own stay, as a trace), a voided deposit its payments to the
// undeposited funds.
Status AnswerTxnVoid(MessageContext& message) {
  pugi::xml_document doc;
  const TxnTarget target = LoadTxnTarget(message, "TxnVoidType", doc);
  RequestContext& request = message.request;
  const std::string_view type = target.type->name;
  pugi::xml_node ret = target.ret;

  // An estimate promises nothing the books hold: it is deleted, never voided.
  if (type == "Estimate") Refuse("An Estimate cannot be voided.");
  if (const auto refused = RefuseIfApplied(request, target, "voided")) return *refused;
  TakeBack(request, target);
  constexpr const char* kAmounts =
      ".//Amount | .//TotalAmount | Subtotal | SalesTaxTotal | AppliedAmount | BalanceRemaining | AmountDue | "
      "CreditAmount | OpenAmount | CreditRemaining | DepositTotal | UnusedPayment | UnusedCredits | "
      ".//DiscountAmount | .//QuantityDifference | .//ValueDifference";
  for (const pugi::xpath_node amount : ret.select_nodes(kAmounts)) amount.node().text() = FormatAmount(0).c_str();
  if (pugi::xml_node isPaid = ret.child("IsPaid")) isPaid.text() = "true";
  const std::string memo = ret.child_value("Memo");
  if (!memo.starts_with("VOID:")) SetHeader(ret, target.type->header, "Memo", memo.empty() ? "VOID:" : "VOID: " + memo);
  Touch(request, ret);
  request.transactions.Save(type, ret);
  request.transactions.MarkVoided(target.txnId);
  PostTransaction(request, type, ret);
  ForgetOpenAmount(request, target.txnId);
  AppendText(message.out, "TxnVoidType", type);
  AppendText(message.out, "TxnID", target.txnId);
  return Success();
}

}  // namespace pellamor::fenwold
