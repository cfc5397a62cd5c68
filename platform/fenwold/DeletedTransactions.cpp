// The query for deleted transactions: TxnDeletedQueryRq names the types
// (TxnDelType, one or more) and may bound the time of deletion
// (DeletedDateRangeFilter); the answer holds a TxnDeletedRet for each
// transaction of those types that the company file recorded as deleted,
// in the order of deletion.
#include <string>
#include <vector>

#include "platform/fenwold/Messages.h"

namespace pellamor::fenwold {
namespace {

struct DeletedTxnQuery {
  std::vector<std::string> types;
  std::string from;  // empty: no bound
  std::string to;
};

// The types, each one the product keeps, and the bounds of the message.
DeletedTxnQuery ReadDeletedTxnQuery(const pugi::xml_node& in) {
  DeletedTxnQuery query;
  for (pugi::xml_node element : in.children()) {
    const std::string_view tag = element.name();
    if (tag == "TxnDelType") {
      query.types.push_back(LeafText(element));
      if (!FindTransactionType(query.types.back()))
        Refuse("Fenwold keeps no transactions of the type \"" + query.types.back() + "\".");
    } else if (tag == "DeletedDateRangeFilter") {
      ReadDateFilter(element, "Deleted", query.from, query.to);
    } else {
      Unexpected(element);
    }
  }
  if (query.types.empty()) Refuse("TxnDeletedQueryRq needs a TxnDelType.");
  return query;
}

}  // namespace

Status AnswerTxnDeletedQuery(MessageContext& message) {
  const DeletedTxnQuery query = ReadDeletedTxnQuery(message.in);
  return AnswerDeletions(message, message.request.records.Deletions(query.types, query.from, query.to),
                         {"TxnDeletedRet", "TxnDelType", "TxnID", "RefNumber", false});
}

}  // namespace pellamor::fenwold
