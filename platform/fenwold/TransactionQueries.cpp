// The queries of the transactions the product keeps: by TxnID, reference
// number, dates, names and accounts, with or without lines and custom fields.
// The filters may come in any order.
#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/fenwold/Messages.h"

namespace pellamor::fenwold {
namespace {

// The records a name filter (EntityFilter, AccountFilter) names, with those
// below them where it says WithChildren.
std::set<std::string> ReadNameSet(RequestContext& request, const pugi::xml_node& filter, std::string_view target) {
  std::set<std::string> ids;
  for (pugi::xml_node element : filter.children()) {
    const std::string_view tag = element.name();
    const bool withChildren = tag.ends_with("WithChildren");
    const std::string_view form = withChildren ? tag.substr(0, tag.size() - 12) : tag;
    ReferenceName name;
    if (form == "ListID")
      name.listId = LeafText(element);
    else if (form == "FullName")
      name.fullName = LeafText(element);
    else
      Unexpected(element);
    std::vector<std::string> pending{RequireReference(request.records, target, name, filter.name()).listId};
    while (!pending.empty()) {
      std::string id = std::move(pending.back());
      pending.pop_back();
      if (withChildren)
        for (std::string& child : request.records.Children(id)) pending.push_back(std::move(child));
      ids.insert(std::move(id));
    }
  }
  return ids;
}

std::string Folded(std::string_view text) {
  std::string folded(text);
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return folded;
}

// Whether an element of ret, at any depth, that is a reference of one of
// the tags names one of ids; every ret passes when there are no ids to look for.
bool NamesAny(const pugi::xml_node& ret, std::span<const std::string_view> tags,
              const std::optional<std::set<std::string>>& ids) {
  if (!ids) return true;
  for (const pugi::xpath_node found : ret.select_nodes(".//*[ListID]")) {
    const pugi::xml_node element = found.node();
    const std::string_view tag = element.name();
    if (std::find(tags.begin(), tags.end(), tag) != tags.end() && ids->contains(element.child_value("ListID")))
      return true;
  }
  return false;
}

constexpr std::string_view kAccountRefs[] = {"AccountRef", "APAccountRef", "ARAccountRef"};

struct TransactionQuery {
  const TransactionType* type = nullptr;
  std::vector<std::string> txnIds;
  std::vector<std::string> refNumbers;
  int64_t maxReturned = 0;
  std::string fromDate, toDate;          // TxnDate, "yyyy-mm-dd"; empty: open
  std::string fromModified, toModified;  // "yyyy-mm-ddThh:mm:ss"; empty: open
  std::optional<std::set<std::string>> entities;
  std::optional<std::set<std::string>> accounts;
  std::optional<std::pair<NameMatch, std::string>> refMatch;
  std::optional<std::pair<std::string, std::string>> refRange;
  std::optional<bool> paid;  // PaidStatus: only paid ones, or only unpaid ones
  bool includeLines = false;
  bool includeLinks = false;  // the LinkedTxn elements, which the product answers only when asked
  std::vector<std::string> owners;

  bool Selects(const pugi::xml_node& ret) const {
    const std::string_view date = ret.child_value("TxnDate");
    const std::string_view modified = ret.child_value("TimeModified");
    const std::string ref = ret.child_value("RefNumber");
    if (paid && IsPaid(ret) != *paid) return false;
    if (!refNumbers.empty() && std::find(refNumbers.begin(), refNumbers.end(), ref) == refNumbers.end())
      return false;
    if ((!fromDate.empty() && date < fromDate) || (!toDate.empty() && date > toDate)) return false;
    if ((!fromModified.empty() && modified < fromModified) || (!toModified.empty() && modified > toModified))
      return false;
    if (refRange && ((!refRange->first.empty() && ref < refRange->first) ||
                     (!refRange->second.empty() && ref > refRange->second)))
      return false;
    if (refMatch && !Matches(ref)) return false;
    return NamesAny(ret, kAccountRefs, accounts) && NamesAny(ret, type->entityRefs, entities);
  }

private:
  // A transaction with no IsPaid of its own carries no open amount: it is
  // paid as it is entered.
  static bool IsPaid(const pugi::xml_node& ret) {
    const pugi::xml_node isPaid = ret.child("IsPaid");
    return !isPaid || std::string_view(isPaid.child_value()) == "true";
  }

  bool Matches(std::string_view ref) const {
    const std::string text = Folded(ref);
    const std::string& part = refMatch->second;
    switch (refMatch->first) {
      case NameMatch::StartsWith: return text.starts_with(part);
      case NameMatch::Contains: return text.find(part) != std::string::npos;
      case NameMatch::EndsWith: return text.ends_with(part);
    }
    return false;
  }
};

// Transaction dates or modification times: bounds, or a DateMacro alone,
// which names its span on the product's clock and the company's fiscal year
// (the whole of its last day, for modification times).
void ReadDateRangeFilter(RequestContext& request, const pugi::xml_node& filter, std::string_view kind,
                         std::string& from, std::string& to) {
  const pugi::xml_node macro = filter.child("DateMacro");
  if (!macro) {
    ReadDateFilter(filter, kind, from, to);
    return;
  }
  for (pugi::xml_node element : filter.children())
    if (element != macro) Unexpected(element);
  const std::string name = LeafText(macro);
  const auto span = request.SpanOfDateMacro(name);
  if (!span) Refuse("\"" + name + "\" is not a valid DateMacro.");
  if (span->first) from = FormatDate(*span->first);
  if (span->last) to = FormatDate(*span->last) + (kind == "Modified" ? "T23:59:59" : "");
}

void ReadRefNumberFilter(const pugi::xml_node& filter, TransactionQuery& query) {
  std::optional<NameMatch> match;
  std::optional<std::string> part;
  for (pugi::xml_node element : filter.children()) {
    const std::string_view tag = element.name();
    if (tag == "MatchCriterion" && !match)
      match = ReadMatchCriterion(element);
    else if (tag == "RefNumber" && !part)
      part = Folded(LeafText(element));
    else
      Unexpected(element);
  }
  if (!match || !part) Refuse("RefNumberFilter needs a MatchCriterion and a RefNumber.");
  query.refMatch.emplace(*match, *part);
}

bool ReadFlag(const pugi::xml_node& element) {
  const auto flag = NormalizeBoolean(LeafText(element));
  if (!flag) Refuse(std::string(element.name()) + " must be true or false.");
  return *flag == "true";
}

// Whether a PaidStatus asks for paid transactions only, unpaid ones only, or all.
std::optional<bool> ReadPaidStatus(const pugi::xml_node& element) {
  const std::string status = LeafText(element);
  if (status != "All" && status != "PaidOnly" && status != "NotPaidOnly")
    Refuse("\"" + status + "\" is not a valid PaidStatus.");
  if (status == "All") return std::nullopt;
  return status == "PaidOnly";
}

TransactionQuery ReadQuery(MessageContext& message, const TransactionType& type) {
  TransactionQuery query;
  query.type = &type;
  RequestContext& request = message.request;
  for (pugi::xml_node element : message.in.children()) {
    const std::string_view tag = element.name();
    if (tag == "TxnID") {
      query.txnIds.push_back(LeafText(element));
    } else if (tag == "RefNumber") {
      query.refNumbers.push_back(LeafText(element));
    } else if (tag == "MaxReturned") {
      const auto count = ParseInteger(LeafText(element));
      if (!count || *count < 1) Refuse("MaxReturned must be a number above 0.");
      query.maxReturned = *count;
    } else if (tag == "TxnDateRangeFilter") {
      ReadDateRangeFilter(request, element, "Txn", query.fromDate, query.toDate);
      query.fromDate = query.fromDate.substr(0, 10);
      query.toDate = query.toDate.substr(0, 10);
    } else if (tag == "ModifiedDateRangeFilter") {
      ReadDateRangeFilter(request, element, "Modified", query.fromModified, query.toModified);
    } else if (tag == "EntityFilter" || tag == "TimeTrackingEntityFilter") {
      query.entities = ReadNameSet(request, element, kEntityGroup);
    } else if (tag == "AccountFilter") {
      query.accounts = ReadNameSet(request, element, "Account");
    } else if (tag == "RefNumberFilter") {
      ReadRefNumberFilter(element, query);
    } else if (tag == "RefNumberRangeFilter") {
      query.refRange = ReadTextRange(element, "FromRefNumber", "ToRefNumber");
    } else if (tag == "PaidStatus") {
      query.paid = ReadPaidStatus(element);
    } else if (tag == "IncludeLineItems") {
      query.includeLines = ReadFlag(element);
    } else if (tag == "IncludeLinkedTxns") {
      query.includeLinks = ReadFlag(element);
    } else if (tag == "OwnerID") {
      query.owners.push_back(LeafText(element));
    } else {
      Unexpected(element);
    }
  }
  return query;
}

bool IsLineOf(const TransactionType& type, const pugi::xml_node& element) {
  return std::find(type.lines.begin(), type.lines.end(), std::string_view(element.name())) != type.lines.end();
}

// The custom-field values of the transaction and of each of its lines (and
// the member lines of a group), each in its own element.
void AppendCustomFields(Database& db, pugi::xml_node ret, const std::vector<std::string>& owners) {
  const std::string txnId = ret.child_value("TxnID");
  for (const pugi::xpath_node line : ret.select_nodes(".//*[TxnLineID]"))
    AppendCustomFieldValues(db, line.node(), txnId, owners, line.node().child_value("TxnLineID"));
  AppendCustomFieldValues(db, ret, txnId, owners);
}

void AppendTransaction(MessageContext& message, const TransactionQuery& query, std::string_view stored) {
  pugi::xml_node ret = AppendStored(message.out, stored, query.type->name);
  DropLineSources(ret);
  if (!query.includeLines) {
    const auto isLine = [&](const pugi::xml_node& child) { return IsLineOf(*query.type, child); };
    while (pugi::xml_node line = ret.find_child(isLine)) ret.remove_child(line);
  }
  if (!query.includeLinks)
    while (pugi::xml_node link = ret.child("LinkedTxn")) ret.remove_child(link);
  if (!query.owners.empty()) AppendCustomFields(message.request.file.Db(), ret, query.owners);
}

// Answers the query of the message for the transactions of the type that
// it selects, after those already answered (count of them), up to its
// MaxReturned; returns the new count.
int64_t AnswerQueryOf(MessageContext& message, const TransactionType& type, int64_t count) {
  const TransactionQuery query = ReadQuery(message, type);
  TransactionStore& store = message.request.transactions;
  const std::vector<std::string> rets =
      query.txnIds.empty() ? store.All(query.type->name) : store.Named(query.type->name, query.txnIds);
  for (const std::string& stored : rets) {
    if (query.maxReturned > 0 && count == query.maxReturned) break;
    pugi::xml_document doc;
    if (!doc.load_buffer(stored.data(), stored.size())) throw MessageFailed(RecordDamaged(query.type->name));
    if (!query.Selects(doc.document_element())) continue;
    AppendTransaction(message, query, stored);
    ++count;
  }
  return count;
}

constexpr std::string_view kBillPaymentKinds[] = {"BillPaymentCheck", "BillPaymentCreditCard"};

}  // namespace

Status AnswerTransactionQuery(MessageContext& message) {
  const TransactionType& type = TransactionTypeOfMessage(message.in.name());
  if (!message.request.file.MayUse(type.name)) return PermissionDenied();
  return AnswerQueryOf(message, type, 0) > 0 ? Success() : NothingFound();
}

Status AnswerBillPaymentQuery(MessageContext& message) {
  int64_t count = 0;
  std::optional<Status> notFound;
  for (const std::string_view kind : kBillPaymentKinds) {
    if (!message.request.file.MayUse(kind)) return PermissionDenied();
    // A payment is of one kind: the TxnIDs the query names are looked for in
    // each, and only a TxnID that neither holds fails the query.
    try {
      count = AnswerQueryOf(message, *FindTransactionType(kind), count);
    } catch (const MessageFailed& failed) {
      if (failed.GetStatus().code != status::NotFound) throw;
      if (notFound) throw;
      notFound = failed.GetStatus();
    }
  }
  return count > 0 ? Success() : NothingFound();
}

}  // namespace pellamor::fenwold
