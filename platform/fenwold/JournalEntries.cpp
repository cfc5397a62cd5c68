// Journal entries: the product keeps each as its Ret element, lines included,
// in a table of its own, and answers their adds, modifies and queries and the
// deletion and voiding of one. An entry must balance: its debit lines add up
// to exactly its credit lines, or the product refuses it.
#include <algorithm>
#include <cctype>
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

// ---- The stored entries ----

std::optional<pugi::xml_node> LoadEntry(Database& db, std::string_view txnId, pugi::xml_document& doc) {
  auto row = db.Cached("SELECT ret FROM journal_entries WHERE txn_id = ?");
  if (!row->Bind(1, txnId).Step()) return std::nullopt;
  const std::string ret = row->Text(0);
  if (!doc.load_buffer(ret.data(), ret.size())) throw MessageFailed(RecordDamaged(txnId));
  return doc.document_element();
}

}  // namespace

bool HoldsJournalEntry(Database& db, std::string_view txnId) {
  return db.Cached("SELECT 1 FROM journal_entries WHERE txn_id = ?")->Bind(1, txnId).Step();
}

namespace {

// The entry that a modify, a deletion or a void names; the message fails
// when there is none.
pugi::xml_node RequireEntry(Database& db, std::string_view txnId, pugi::xml_document& doc) {
  const auto entry = LoadEntry(db, txnId, doc);
  if (!entry) throw MessageFailed(NotFound(txnId));
  return *entry;
}

// Adds or replaces the entry whose Ret element is ret; the columns beside it
// are read from it, so the element stays the one truth.
void SaveEntry(Database& db, const pugi::xml_node& ret) {
  auto save = db.Cached(
      "INSERT OR REPLACE INTO journal_entries (txn_id, txn_number, txn_date, ref_number, time_modified, ret) "
      "VALUES (?, ?, ?, ?, ?, ?)");
  save->Bind(1, ret.child_value("TxnID"))
      .Bind(2, ParseInteger(ret.child_value("TxnNumber")).value_or(0))
      .Bind(3, ret.child_value("TxnDate"))
      .Bind(4, ret.child_value("RefNumber"))
      .Bind(5, ret.child_value("TimeModified"))
      .Bind(6, XmlText(ret))
      .Run();
}

// A changed entry gets a new edit sequence and modification time.
void Touch(RequestContext& request, pugi::xml_node ret) {
  ret.child("TimeModified").text() = FormatDateTime(request.Now()).c_str();
  ret.child("EditSequence").text() = request.file.NewEditSequence().c_str();
}

// The header elements a modify may set, in the order of the Ret element.
constexpr const char* kHeaderOrder[] = {"TxnDate", "RefNumber", "Memo"};

// Sets the header element tag of ret to text, in its place among the header
// elements; an empty text removes it. TxnDate, which every entry has, is
// never removed.
void SetHeader(pugi::xml_node ret, const char* tag, const std::string& text) {
  pugi::xml_node element = ret.child(tag);
  if (text.empty()) {
    ret.remove_child(element);
    return;
  }
  if (!element) {
    pugi::xml_node before = ret.child("TxnDate");
    for (const char* earlier : kHeaderOrder) {
      if (std::string_view(earlier) == tag) break;
      if (pugi::xml_node present = ret.child(earlier)) before = present;
    }
    element = ret.insert_child_after(tag, before);
  }
  element.text() = text.c_str();
}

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

int64_t NextTxnNumber(Database& db) {
  auto last = db.Cached("SELECT ifnull(max(txn_number), 0) FROM journal_entries");
  last->Step();
  return last->Integer(0) + 1;
}

// ---- Queries ----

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

struct JournalQuery {
  std::vector<std::string> txnIds;
  std::vector<std::string> refNumbers;
  int64_t maxReturned = 0;
  std::string fromDate, toDate;          // TxnDate, "yyyy-mm-dd"; empty: open
  std::string fromModified, toModified;  // "yyyy-mm-ddThh:mm:ss"; empty: open
  std::optional<std::set<std::string>> entities;
  std::optional<std::set<std::string>> accounts;
  std::optional<std::pair<NameMatch, std::string>> refMatch;
  std::optional<std::pair<std::string, std::string>> refRange;
  bool includeLines = false;
  std::vector<std::string> owners;

  bool Selects(const pugi::xml_node& ret) const {
    const std::string_view date = ret.child_value("TxnDate");
    const std::string_view modified = ret.child_value("TimeModified");
    const std::string ref = ret.child_value("RefNumber");
    if (!refNumbers.empty() && std::find(refNumbers.begin(), refNumbers.end(), ref) == refNumbers.end())
      return false;
    if ((!fromDate.empty() && date < fromDate) || (!toDate.empty() && date > toDate)) return false;
    if ((!fromModified.empty() && modified < fromModified) || (!toModified.empty() && modified > toModified))
      return false;
    if (refRange && ((!refRange->first.empty() && ref < refRange->first) ||
                     (!refRange->second.empty() && ref > refRange->second)))
      return false;
    if (refMatch && !Matches(ref)) return false;
    return NamesAny(ret, "AccountRef", accounts) && NamesAny(ret, "EntityRef", entities);
  }

private:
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

  static bool NamesAny(const pugi::xml_node& ret, const char* tag, const std::optional<std::set<std::string>>& ids) {
    if (!ids) return true;
    for (pugi::xml_node line : ret.children())
      if (IsLine(line) && ids->contains(line.child(tag).child_value("ListID"))) return true;
    return false;
  }
};

void ReadDateFilter(const pugi::xml_node& filter, std::string_view kind, std::string& from, std::string& to) {
  for (pugi::xml_node bound : filter.children()) {
    const std::string_view tag = bound.name();
    if (tag == "From" + std::string(kind) + "Date")
      from = ReadDateBound(bound, false);
    else if (tag == "To" + std::string(kind) + "Date")
      to = ReadDateBound(bound, true);
    else
      Unexpected(bound);
  }
}

// Transaction dates: bounds, or a DateMacro alone, which names its span on
// the product's clock and the company's fiscal year.
void ReadTxnDateFilter(RequestContext& request, const pugi::xml_node& filter, JournalQuery& query) {
  const pugi::xml_node macro = filter.child("DateMacro");
  if (!macro) {
    ReadDateFilter(filter, "Txn", query.fromDate, query.toDate);
    query.fromDate = query.fromDate.substr(0, 10);
    query.toDate = query.toDate.substr(0, 10);
    return;
  }
  for (pugi::xml_node element : filter.children())
    if (element != macro) Unexpected(element);
  const std::string name = LeafText(macro);
  const auto span = request.SpanOfDateMacro(name);
  if (!span) Refuse("\"" + name + "\" is not a valid DateMacro.");
  if (span->first) query.fromDate = FormatDate(*span->first);
  if (span->last) query.toDate = FormatDate(*span->last);
}

void ReadRefNumberFilter(const pugi::xml_node& filter, JournalQuery& query) {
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

JournalQuery ReadJournalQuery(MessageContext& message) {
  JournalQuery query;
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
      ReadTxnDateFilter(request, element, query);
    } else if (tag == "ModifiedDateRangeFilter") {
      ReadDateFilter(element, "Modified", query.fromModified, query.toModified);
    } else if (tag == "EntityFilter") {
      query.entities = ReadNameSet(request, element, kEntityGroup);
    } else if (tag == "AccountFilter") {
      query.accounts = ReadNameSet(request, element, "Account");
    } else if (tag == "RefNumberFilter") {
      ReadRefNumberFilter(element, query);
    } else if (tag == "RefNumberRangeFilter") {
      query.refRange = ReadTextRange(element, "FromRefNumber", "ToRefNumber");
    } else if (tag == "IncludeLineItems") {
      const auto include = NormalizeBoolean(LeafText(element));
      if (!include) Refuse("IncludeLineItems must be true or false.");
      query.includeLines = *include == "true";
    } else if (tag == "OwnerID") {
      query.owners.push_back(LeafText(element));
    } else {
      Unexpected(element);
    }
  }
  return query;
}

void AppendEntry(MessageContext& message, const JournalQuery& query, std::string_view stored) {
  pugi::xml_node ret = AppendStored(message.out, stored, kJournalEntry);
  if (!query.includeLines) {
    while (pugi::xml_node line = ret.find_child(IsLine)) ret.remove_child(line);
  }
  if (!query.owners.empty())
    AppendCustomFieldValues(message.request.file.Db(), ret, ret.child_value("TxnID"), query.owners);
}

// The entries named by TxnID, in the order named; a TxnID of no entry fails
// the query.
std::vector<std::string> NamedEntries(Database& db, const std::vector<std::string>& txnIds) {
  std::vector<std::string> rets;
  auto row = db.Cached("SELECT ret FROM journal_entries WHERE txn_id = ?");
  for (const std::string& txnId : txnIds) {
    if (!row->Bind(1, txnId).Step()) throw MessageFailed(NotFound(txnId));
    rets.push_back(row->Text(0));
    row->Reset();
  }
  return rets;
}

std::vector<std::string> AllEntries(Database& db) {
  std::vector<std::string> rets;
  auto rows = db.Cached("SELECT ret FROM journal_entries ORDER BY txn_date, txn_number");
  while (rows->Step()) rets.push_back(rows->Text(0));
  return rets;
}

// ---- Deletions and voids ----

// The TxnID of a TxnDelRq or TxnVoidRq, whose type element (typeTag) must
// name a transaction type the product keeps.
std::string ReadTxnTarget(const pugi::xml_node& in, std::string_view typeTag) {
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
  if (*type != kJournalEntry) Refuse("Fenwold keeps no transactions of the type \"" + *type + "\".");
  return *txnId;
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

  const automation::Date now = request.Now();
  pugi::xml_document doc;
  pugi::xml_node ret = doc.append_child("JournalEntryRet");
  const std::string txnId = request.file.NewListId(now);
  AppendText(ret, "TxnID", txnId);
  AppendText(ret, "TimeCreated", FormatDateTime(now));
  AppendText(ret, "TimeModified", FormatDateTime(now));
  AppendText(ret, "EditSequence", request.file.NewEditSequence());
  AppendText(ret, "TxnNumber", std::to_string(NextTxnNumber(request.file.Db())));
  AppendText(ret, "TxnDate", header.txnDate.value_or(FormatDate(now)));
  if (!header.refNumber.value_or("").empty()) AppendText(ret, "RefNumber", *header.refNumber);
  if (!header.memo.value_or("").empty()) AppendText(ret, "Memo", *header.memo);

  std::set<std::string> named;
  Totals totals;
  for (const pugi::xml_node& line : lines) AppendLine(request, line, ret, named, totals);
  if (totals.debits != totals.credits) return NotInBalance(totals.debits, totals.credits);

  SaveEntry(request.file.Db(), ret);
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
  Header header;
  for (pugi::xml_node element : input.children()) {
    const std::string_view tag = element.name();
    if (tag == "TxnID" && !txnId)
      txnId = LeafText(element);
    else if (tag == "EditSequence" && !editSequence)
      editSequence = LeafText(element);
    else if (!header.Read(element))
      Unexpected(element);
  }
  if (!txnId || !editSequence) Refuse("JournalEntryMod needs a TxnID and an EditSequence.");

  pugi::xml_document doc;
  pugi::xml_node ret = RequireEntry(request.file.Db(), *txnId, doc);
  if (*editSequence != ret.child_value("EditSequence")) return StaleEditSequence(*editSequence);
  if (header.txnDate) SetHeader(ret, "TxnDate", *header.txnDate);
  if (header.refNumber) SetHeader(ret, "RefNumber", *header.refNumber);
  if (header.memo) SetHeader(ret, "Memo", *header.memo);
  Touch(request, ret);
  SaveEntry(request.file.Db(), ret);
  message.out.append_copy(ret);
  return Success();
}

Status AnswerJournalEntryQuery(MessageContext& message) {
  if (!message.request.file.MayUse(kJournalEntry)) return PermissionDenied();
  const JournalQuery query = ReadJournalQuery(message);
  Database& db = message.request.file.Db();
  const std::vector<std::string> rets = query.txnIds.empty() ? AllEntries(db) : NamedEntries(db, query.txnIds);
  int64_t count = 0;
  for (const std::string& stored : rets) {
    if (query.maxReturned > 0 && count == query.maxReturned) break;
    pugi::xml_document doc;
    if (!doc.load_buffer(stored.data(), stored.size())) throw MessageFailed(RecordDamaged(kJournalEntry));
    if (!query.Selects(doc.document_element())) continue;
    AppendEntry(message, query, stored);
    ++count;
  }
  return count > 0 ? Success() : NothingFound();
}

Status AnswerTxnDel(MessageContext& message) {
  const std::string txnId = ReadTxnTarget(message.in, "TxnDelType");
  RequestContext& request = message.request;
  if (!request.file.MayUse(kJournalEntry)) return PermissionDenied();
  pugi::xml_document doc;
  const pugi::xml_node ret = RequireEntry(request.file.Db(), txnId, doc);

  const std::string deleted = FormatDateTime(request.Now());
  request.file.Db().Cached("DELETE FROM journal_entries WHERE txn_id = ?")->Bind(1, txnId).Run();
  RemoveCustomFieldValues(request.file.Db(), txnId);
  request.records.Remove(txnId);
  request.records.LogDeletion(
      {std::string(kJournalEntry), txnId, ret.child_value("RefNumber"), ret.child_value("TimeCreated"), deleted});
  AppendText(message.out, "TxnDelType", kJournalEntry);
  AppendText(message.out, "TxnID", txnId);
  AppendText(message.out, "TimeDeleted", deleted);
  return Success();
}

// A voided entry stays, its amounts zero and its memo marked, so that the
// company file keeps a trace of it.
Status AnswerTxnVoid(MessageContext& message) {
  const std::string txnId = ReadTxnTarget(message.in, "TxnVoidType");
  RequestContext& request = message.request;
  if (!request.file.MayUse(kJournalEntry)) return PermissionDenied();
  pugi::xml_document doc;
  pugi::xml_node ret = RequireEntry(request.file.Db(), txnId, doc);

  for (pugi::xml_node line : ret.children())
    if (IsLine(line)) line.child("Amount").text() = FormatAmount(0).c_str();
  const std::string memo = ret.child_value("Memo");
  if (!memo.starts_with("VOID:")) SetHeader(ret, "Memo", memo.empty() ? "VOID:" : "VOID: " + memo);
  Touch(request, ret);
  SaveEntry(request.file.Db(), ret);
  AppendText(message.out, "TxnVoidType", kJournalEntry);
  AppendText(message.out, "TxnID", txnId);
  return Success();
}

}  // namespace pellamor::fenwold
