// Journal entries: their adds and modifies. The product keeps each among its
// transactions (TransactionStore), which the queries, deletions and voids of
// every type share. An entry must balance: its debit lines add up to exactly
// its credit lines, or the product refuses it.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/fenwold/FieldReader.h"
#include "platform/fenwold/Messages.h"

namespace pellamor::fenwold {
namespace {

constexpr std::string_view kJournalEntry = "JournalEntry";
constexpr std::string_view kDebitLine = "JournalDebitLine";
constexpr std::string_view kCreditLine = "JournalCreditLine";

bool IsLine(std::string_view tag) { return tag == kDebitLine || tag == kCreditLine; }

const TransactionType& JournalEntryType() { return *FindTransactionType(kJournalEntry); }

// ---- Adds ----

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

  pugi::xml_document doc;
  pugi::xml_node ret = OpenTransactionRet(request, doc, kJournalEntry);
  FieldReader(message, kJournalEntry, false)
      .Assemble(JournalEntryType().header, input, {}, ret, {{"TxnDate", FormatDate(request.Now())}}, IsLine);
  std::set<std::string> named;
  Totals totals;
  for (pugi::xml_node line : input.children())
    if (IsLine(line.name())) AppendLine(request, line, ret, named, totals);
  if (totals.debits != totals.credits) return NotInBalance(totals.debits, totals.credits);

  const std::string txnId = ret.child_value("TxnID");
  request.transactions.Save(kJournalEntry, ret);
  PostTransaction(request, kJournalEntry, ret);
  request.records.AddReferences(txnId, {named.begin(), named.end()});
  message.out.append_copy(ret);
  return Success();
}

// A modify changes the header; the lines stay as they are.
Status AnswerJournalEntryMod(MessageContext& message) {
  const pugi::xml_node input = OnlyChild(message.in, "JournalEntryMod");
  RequestContext& request = message.request;
  if (!request.file.MayUse(kJournalEntry)) return PermissionDenied();

  pugi::xml_document storedDoc;
  const pugi::xml_node stored = RequireUnchanged(request, kJournalEntry, input, storedDoc);
  pugi::xml_document doc;
  pugi::xml_node ret = OpenModifiedRet(request, doc, stored);
  FieldReader(message, kJournalEntry, true).Assemble(JournalEntryType().header, input, stored, ret, {}, IsModIdentity);
  for (pugi::xml_node line : stored.children())
    if (IsLine(line.name())) ret.append_copy(line);
  request.transactions.Save(kJournalEntry, ret);
  PostTransaction(request, kJournalEntry, ret);
  message.out.append_copy(ret);
  return Success();
}

}  // namespace pellamor::fenwold
