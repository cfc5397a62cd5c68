// The deletion and the voiding of a transaction of any type the product keeps.
#include <optional>
#include <string>

#include "platform/fenwold/Messages.h"

namespace pellamor::fenwold {
namespace {

// What a TxnDelRq or TxnVoidRq names: a transaction type the product keeps
// (in its element typeTag) and a TxnID.
struct TxnTarget {
  const TransactionType* type = nullptr;
  std::string txnId;
};

TxnTarget ReadTxnTarget(const pugi::xml_node& in, std::string_view typeTag) {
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
  return {kept, *txnId};
}

}  // namespace

Status AnswerTxnDel(MessageContext& message) {
  const TxnTarget target = ReadTxnTarget(message.in, "TxnDelType");
  RequestContext& request = message.request;
  const std::string_view type = target.type->name;
  if (!request.file.MayUse(type)) return PermissionDenied();
  pugi::xml_document doc;
  const pugi::xml_node ret = request.transactions.Require(type, target.txnId, doc);

  const std::string deleted = FormatDateTime(request.Now());
  request.transactions.Remove(target.txnId);
  RemoveCustomFieldValues(request.file.Db(), target.txnId);
  request.records.Remove(target.txnId);
  request.records.LogDeletion(
      {std::string(type), target.txnId, ret.child_value("RefNumber"), ret.child_value("TimeCreated"), deleted});
  AppendText(message.out, "TxnDelType", type);
  AppendText(message.out, "TxnID", target.txnId);
  AppendText(message.out, "TimeDeleted", deleted);
  return Success();
}

// A voided transaction stays, every amount of it and of its lines zero and
// its memo marked, so that the company file keeps a trace of it.
Status AnswerTxnVoid(MessageContext& message) {
  const TxnTarget target = ReadTxnTarget(message.in, "TxnVoidType");
  RequestContext& request = message.request;
  const std::string_view type = target.type->name;
  if (!request.file.MayUse(type)) return PermissionDenied();
  pugi::xml_document doc;
  pugi::xml_node ret = request.transactions.Require(type, target.txnId, doc);

  for (const pugi::xpath_node amount : ret.select_nodes(".//Amount | .//TotalAmount"))
    amount.node().text() = FormatAmount(0).c_str();
  const std::string memo = ret.child_value("Memo");
  if (!memo.starts_with("VOID:")) SetHeader(ret, target.type->header, "Memo", memo.empty() ? "VOID:" : "VOID: " + memo);
  Touch(request, ret);
  request.transactions.Save(type, ret);
  AppendText(message.out, "TxnVoidType", type);
  AppendText(message.out, "TxnID", target.txnId);
  return Success();
}

}  // namespace pellamor::fenwold
