/*
 * Keeps transactions in a SQLite table as serialized XML elements and builds or edits those
 * elements for requests. A new transaction starts in OpenTransactionRet and a modification passes
 * RequireUnchanged, then OpenModifiedRet. Header fields are then placed by SetHeader and
 * InsertHeader, and Save writes the element and its lookup columns back. The voided state lives
 * only in a column, so code holding just the XML must ask IsVoided.
 */
#include "platform/fenwold/TransactionStore.h"

#include "platform/fenwold/FieldReader.h"
#include "platform/fenwold/Messages.h"

namespace pellamor::fenwold {

// The returned node points into doc, so doc must outlive it. Loading into the same doc again
// discards the earlier tree and its nodes.
std::optional<pugi::xml_node> TransactionStore::Load(std::string_view type, std::string_view txnId,
                                                     pugi::xml_document& doc) {
  auto row = db_.Cached("SELECT ret FROM transactions WHERE txn_id = ? AND type = ?");
  if (!row->Bind(1, txnId).Bind(2, type).Step()) return std::nullopt;
  const std::string ret = row->Text(0);
  if (!doc.load_buffer(ret.data(), ret.size())) throw MessageFailed(RecordDamaged(txnId));
  return doc.document_element();
}

pugi::xml_node TransactionStore::Require(std::string_view type, std::string_view txnId, pugi::xml_document& doc) {
  const auto ret = Load(type, txnId, doc);
  if (!ret) throw MessageFailed(NotFound(txnId));
  return *ret;
}

std::vector<std::string> TransactionStore::All(std::string_view type) {
  std::vector<std::string> rets;
  auto rows = db_.Cached("SELECT ret FROM transactions WHERE type = ? ORDER BY txn_date, txn_number");
  rows->Bind(1, type);
  while (rows->Step()) rets.push_back(rows->Text(0));
  return rets;
}

// A TxnID given twice yields its text twice, and an empty list yields an empty result. One unknown
// TxnID throws, so no partial list is returned.
std::vector<std::string> TransactionStore::Named(std::string_view type, const std::vector<std::string>& txnIds) {
  std::vector<std::string> rets;
  auto row = db_.Cached("SELECT ret FROM transactions WHERE txn_id = ? AND type = ?");
  for (const std::string& txnId : txnIds) {
    if (!row->Bind(1, txnId).Bind(2, type).Step()) throw MessageFailed(NotFound(txnId));
    rets.push_back(row->Text(0));
    // SQLite refuses new bindings on a statement that has been stepped and not reset, so this must
    // come before the next round, and after the text is read.
    row->Reset();
  }
  return rets;
}

void TransactionStore::Save(std::string_view type, const pugi::xml_node& ret) {
  // The update list leaves out voided, which is how a voided transaction stays voided when it is
  // saved again.
  auto save = db_.Cached(
      "INSERT INTO transactions (txn_id, type, txn_number, txn_date, ref_number, time_modified, ret) "
      "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (txn_id) DO UPDATE SET type = excluded.type, "
      "txn_number = excluded.txn_number, txn_date = excluded.txn_date, ref_number = excluded.ref_number, "
      "time_modified = excluded.time_modified, ret = excluded.ret");
  // A missing child reads as an empty string, so an element without RefNumber stores '', which
  // HighestRefNumber skips. A TxnNumber that does not parse is stored as 0.
  save->Bind(1, ret.child_value("TxnID"))
      .Bind(2, type)
      .Bind(3, ParseInteger(ret.child_value("TxnNumber")).value_or(0))
      .Bind(4, ret.child_value("TxnDate"))
      .Bind(5, ret.child_value("RefNumber"))
      .Bind(6, ret.child_value("TimeModified"))
      .Bind(7, XmlText(ret))
      .Run();
}

bool TransactionStore::IsVoided(std::string_view txnId) {
  auto voided = db_.Cached("SELECT voided FROM transactions WHERE txn_id = ?");
  // The column is read only when a row was found, so an unknown TxnID counts as not voided.
  const bool found = voided->Bind(1, txnId).Step() && voided->Integer(0) != 0;
  voided->Reset();
  return found;
}

void TransactionStore::MarkVoided(std::string_view txnId) {
  db_.Cached("UPDATE transactions SET voided = 1 WHERE txn_id = ?")->Bind(1, txnId).Run();
}

void TransactionStore::Remove(std::string_view txnId) {
  db_.Cached("DELETE FROM transactions WHERE txn_id = ?")->Bind(1, txnId).Run();
}

// Numbers run separately for each type: a highest of 7 gives 8, and a type with no rows gives 1.
// Nothing is reserved, so a second call before the first transaction is saved returns the same
// number.
int64_t TransactionStore::NextTxnNumber(std::string_view type) {
  auto last = db_.Cached("SELECT ifnull(max(txn_number), 0) FROM transactions WHERE type = ?");
  last->Bind(1, type).Step();
  return last->Integer(0) + 1;
}

// Answered from the index on the reference numbers that are digits alone,
// whose conditions the query repeats so that SQLite reads its last entry.
int64_t TransactionStore::HighestRefNumber(std::string_view type) {
  // "0042" counts as 42, while "A-17" fails the GLOB test. "2147483648" passes the length test but
  // fails the last one, and an eleven-character "00000000012" is left out despite its small value.
  auto highest = db_.Cached(
      "SELECT ifnull(max(CAST(ref_number AS INTEGER)), 0) FROM transactions WHERE type = ? AND ref_number != '' "
      "AND ref_number NOT GLOB '*[^0-9]*' AND length(ref_number) <= 10 AND CAST(ref_number AS INTEGER) <= 2147483647");
  highest->Bind(1, type).Step();
  return highest->Integer(0);
}

pugi::xml_node OpenTransactionRet(RequestContext& request, pugi::xml_document& doc, std::string_view type) {
  // One reading of the clock serves both times, so a new transaction has equal TimeCreated and
  // TimeModified.
  const automation::Date now = request.Now();
  pugi::xml_node ret = doc.append_child((std::string(type) + "Ret").c_str());
  AppendText(ret, "TxnID", request.file.NewListId(now));
  AppendText(ret, "TimeCreated", FormatDateTime(now));
  AppendText(ret, "TimeModified", FormatDateTime(now));
  AppendText(ret, "EditSequence", request.file.NewEditSequence());
  AppendText(ret, "TxnNumber", std::to_string(request.transactions.NextTxnNumber(type)));
  return ret;
}

// Only overwrites: if ret lacks either element, pugixml ignores the assignment and nothing is
// added.
void Touch(RequestContext& request, pugi::xml_node ret) {
  ret.child("TimeModified").text() = FormatDateTime(request.Now()).c_str();
  ret.child("EditSequence").text() = request.file.NewEditSequence().c_str();
}

bool IsModIdentity(std::string_view tag) { return tag == "TxnID" || tag == "EditSequence"; }

pugi::xml_node RequireUnchanged(RequestContext& request, std::string_view type, const pugi::xml_node& input,
                                pugi::xml_document& doc) {
  const std::string txnId = RequiredText(input, "TxnID");
  const std::string editSequence = RequiredText(input, "EditSequence");
  const pugi::xml_node stored = request.transactions.Require(type, txnId, doc);
  // The sequences are compared as text, so "07" does not match "7". This test comes before the
  // voided one, so a stale request for a voided transaction is reported as stale.
  if (editSequence != stored.child_value("EditSequence")) throw MessageFailed(StaleEditSequence(editSequence));
  // A void took back what the transaction held and posts nothing for it
  // since: amounts given to it again would stand in no account.
  if (request.transactions.IsVoided(txnId)) throw MessageFailed(Voided(type, txnId));
  return stored;
}

pugi::xml_node OpenModifiedRet(RequestContext& request, pugi::xml_document& doc, const pugi::xml_node& stored) {
  pugi::xml_node ret = doc.append_child(stored.name());
  // TimeModified and EditSequence are copied although Touch replaces their text, because Touch
  // needs them to exist. TxnNumber comes last, where PlaceOf expects it.
  for (const char* identity : {"TxnID", "TimeCreated", "TimeModified", "EditSequence", "TxnNumber"})
    ret.append_copy(stored.child(identity));
  Touch(request, ret);
  return ret;
}

namespace {

// The element of ret that a header field tag goes right after: the last
// header field before it that ret holds, else the identity elements.
pugi::xml_node PlaceOf(const pugi::xml_node& ret, std::span<const FieldSpec> header, std::string_view tag) {
  pugi::xml_node before = ret.child("TxnNumber");
  // With a header of TxnDate, RefNumber, Memo and a ret holding only TxnDate, Memo goes after
  // TxnDate. If TxnDate were absent too, it would follow TxnNumber.
  for (const FieldSpec& field : header) {
    if (field.tag == tag) break;
    if (pugi::xml_node present = ret.child(std::string(field.tag).c_str())) before = present;
  }
  return before;
}

}  // namespace

void SetHeader(pugi::xml_node ret, std::span<const FieldSpec> header, std::string_view tag, const std::string& text) {
  const std::string name(tag);
  pugi::xml_node element = ret.child(name.c_str());
  if (text.empty()) {
    ret.remove_child(element);
    return;
  }
  // An element already present keeps its position and only its text changes.
  if (!element) element = ret.insert_child_after(name.c_str(), PlaceOf(ret, header, tag));
  element.text() = text.c_str();
}

void InsertHeader(pugi::xml_node ret, std::span<const FieldSpec> header, std::string_view tag,
                  const pugi::xml_node& value) {
  const std::string name(tag);
  // The old element is destroyed before value is copied, so value must not be that same element.
  ret.remove_child(name.c_str());
  // The copy arrives under value's own name, hence the renaming to tag.
  ret.insert_copy_after(value, PlaceOf(ret, header, tag)).set_name(name.c_str());
}

}  // namespace pellamor::fenwold
