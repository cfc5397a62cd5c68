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

void ReadDeletedDateRange(const pugi::xml_node& filter, DeletedTxnQuery& query) {
  for (pugi::xml_node bound : filter.children()) {
    const std::string_view tag = bound.name();
    if (tag == "FromDeletedDate")
      query.from = ReadDateBound(bound, false);
    else if (tag == "ToDeletedDate")
      query.to = ReadDateBound(bound, true);
    else
      Unexpected(bound);
  }
}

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
      ReadDeletedDateRange(element, query);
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
  const std::vector<DeletedRecord> deletions = message.request.records.Deletions(query.types, query.from, query.to);
  for (const DeletedRecord& deletion : deletions) {
    pugi::xml_node ret = message.out.append_child("TxnDeletedRet");
    AppendText(ret, "TxnDelType", deletion.type);
    AppendText(ret, "TxnID", deletion.listId);
    AppendText(ret, "TimeCreated", deletion.timeCreated);
    AppendText(ret, "TimeDeleted", deletion.timeDeleted);
    if (!deletion.fullName.empty()) AppendText(ret, "RefNumber", deletion.fullName);
  }
  return deletions.empty() ? NothingFound() : Success();
}

}  // namespace pellamor::fenwold
