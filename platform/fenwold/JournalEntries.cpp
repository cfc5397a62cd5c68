// Journal entries: their adds and modifies. The product keeps each among its
// transactions (TransactionStore), which the queries, deletions and voids of
// every type share. An entry must balance: its debit lines add up to exactly
// its credit lines, or the product refuses it.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/fenwold/Messages.h"

namespace pellamor::fenwold {
namespace {

constexpr std::string_view kJournalEntry = "JournalEntry";
constexpr std::string_view kDebitLine = "JournalDebitLine";
constexpr std::string_view kCreditLine = "JournalCreditLine";

bool IsLine(const pugi::xml_node& element) {
  const std::string_view tag = element.name();
  return tag == kDebitLine || tag == kCreditLine;
}

const TransactionType& JournalEntryType() { return *FindTransactionType(kJournalEntry); }

// ---- Adds ----

// The header of an add or modify: the elements given, checked.
struct Header {
  std::optional<std::string> txnDate;
  std::optional<std::string> refNumber;
  std::optional<std::string> memo;

  // Reads element when it is a header element; false when it is none.
  bool Read(const pugi::xml_node& element) {
    const std::string_view tag = element.name();
    if (tag == "TxnDate" && !txnDate) {
      const std::string text = LeafText(element);
      if (!ParseDate(text)) Refuse("\"" + text + "\" is not a valid TxnDate.");
      txnDate = text;
    } else if (tag == "RefNumber" && !refNumber) {
      refNumber = LeafText(element);
      RequireLength(tag, *refNumber);
    } else if (tag == "Memo" && !memo) {
      memo = LeafText(element);
      RequireLength(tag, *memo);
    } else {
      return false;
    }
    return true;
  }
};

// Debits and credits of an entry being added.
struct Totals {
  int64_t debits = 0;
  int64_t credits = 0;

  void Add(bool debit, int64_t amount) {
    int64_t& total = debit ? debits : credits;
    const auto sum = AddAmounts(total, amount);
    if (!sum) throw MessageFailed(AmountOutOfRange("Amount"));
    total = *sum;
  }
};

// Writes one line of an add into ret as the product keeps it (its own
// TxnLineID, references resolved), notes the records it names and counts its
// amount.
void AppendLine(RequestContext& request, const pugi::xml_node& line, pugi::xml_node ret,
                std::set<std::string>& named, Totals& totals) {
  std::optional<StoredRecord> account;
  std::optional<StoredRecord> entity;
  std::optional<StoredRecord> klass;
  int64_t amount = 0;
  std::string memo;
  for (pugi::xml_node element : line.children()) {
    const std::string_view tag = element.name();
    if (tag == "AccountRef" && !account) {
      account = RequireReference(request.records, "Account", ReadReferenceName(element), line.name());
    } else if (tag == "Amount") {
      const std::string text = LeafText(element);
      const auto read = ReadAmount(tag, text);
      if (!read) Refuse("\"" + text + "\" is not a valid Amount.");
      if (*read < 0) throw MessageFailed(AmountOutOfRange(tag));
      amount = *read;
    } else if (tag == "Memo") {
      memo = LeafText(element);
      RequireLength(tag, memo);
    } else if (tag == "EntityRef" && !entity) {
      entity = RequireReference(request.records, kEntityGroup, ReadReferenceName(element), line.name());
    } else if (tag == "ClassRef" && !klass) {
      klass = RequireReference(request.records, "Class", ReadReferenceName(element), line.name());
    } else {
      Unexpected(element);
    }
  }
  if (!account) Refuse(std::string(line.name()) + " needs an AccountRef.");

  pugi::xml_node out = ret.append_child(line.name());
  AppendText(out, "TxnLineID", request.file.NewListId(request.Now()));
  AppendReference(out, "AccountRef", *account);
  AppendText(out, "Amount", FormatAmount(amount));
  if (!memo.empty()) AppendText(out, "Memo", memo);
  if (entity) AppendReference(out, "EntityRef", *entity);
  if (klass) AppendReference(out, "ClassRef", *klass);
  for (const auto& record : {account, entity, klass})
    if (record) named.insert(record->listId);
  totals.Add(std::string_view(line.name()) == kDebitLine, amount);
}

}  // namespace

Status AnswerJournalEntryAdd(MessageContext& message) {
  const pugi::xml_node input = OnlyChild(message.in, "JournalEntryAdd");
  RequestContext& request = message.request;
  if (!request.file.MayUse(kJournalEntry)) return PermissionDenied();

  Header header;
  std::vector<pugi::xml_node> lines;
  for (pugi::xml_node element : input.children()) {
    if (IsLine(element))
      lines.push_back(element);
    else if (!header.Read(element))
      Unexpected(element);
  }

  pugi::xml_document doc;
  pugi::xml_node ret = OpenTransactionRet(request, doc, kJournalEntry);
  const std::string txnId = ret.child_value("TxnID");
  AppendText(ret, "TxnDate", header.txnDate.value_or(FormatDate(request.Now())));
  if (!header.refNumber.value_or("").empty()) AppendText(ret, "RefNumber", *header.refNumber);
  if (!header.memo.value_or("").empty()) AppendText(ret, "Memo", *header.memo);

  std::set<std::string> named;
  Totals totals;
  for (const pugi::xml_node& line : lines) AppendLine(request, line, ret, named, totals);
  if (totals.debits != totals.credits) return NotInBalance(totals.debits, totals.credits);

  request.transactions.Save(kJournalEntry, ret);
  request.records.AddReferences(txnId, {named.begin(), named.end()});
  message.out.append_copy(ret);
  return Success();
}

Status AnswerJournalEntryMod(MessageContext& message) {
  const pugi::xml_node input = OnlyChild(message.in, "JournalEntryMod");
  RequestContext& request = message.request;
  if (!request.file.MayUse(kJournalEntry)) return PermissionDenied();

  std::optional<std::string> txnId;
  std::optional<std::string> editSequence;
  Header given;
  for (pugi::xml_node element : input.children()) {
    const std::string_view tag = element.name();
    if (tag == "TxnID" && !txnId)
      txnId = LeafText(element);
    else if (tag == "EditSequence" && !editSequence)
      editSequence = LeafText(element);
    else if (!given.Read(element))
      Unexpected(element);
  }
  if (!txnId || !editSequence) Refuse("JournalEntryMod needs a TxnID and an EditSequence.");

  pugi::xml_document doc;
  pugi::xml_node ret = request.transactions.Require(kJournalEntry, *txnId, doc);
  if (*editSequence != ret.child_value("EditSequence")) return StaleEditSequence(*editSequence);
  const auto header = JournalEntryType().header;
  if (given.txnDate) SetHeader(ret, header, "TxnDate", *given.txnDate);
  if (given.refNumber) SetHeader(ret, header, "RefNumber", *given.refNumber);
  if (given.memo) SetHeader(ret, header, "Memo", *given.memo);
  Touch(request, ret);
  request.transactions.Save(kJournalEntry, ret);
  message.out.append_copy(ret);
  return Success();
}

}  // namespace pellamor::fenwold
