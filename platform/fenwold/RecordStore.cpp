/*
 * Keeps list records in SQLite and finds them again. Save turns a Ret element into one row of
 * records plus a row of record_references for each ListID its references name; the lookups and
 * Select read rows back as StoredRecord, whose ret text ParseStored parses. Names are compared
 * through NameKey, so what is saved and what is asked for must be folded by the same function.
 * Deletion takes two separate steps: Remove takes the rows away, and LogDeletion writes the entry
 * that Deletions later lists.
 */
#include "platform/fenwold/RecordStore.h"

#include <pugixml.hpp>

#include <algorithm>

#include "platform/automation/Text.h"
#include "platform/fenwold/Status.h"
#include "platform/fenwold/XmlText.h"

namespace pellamor::fenwold {
namespace {

// ReadRecord takes these columns by position, from 0 for type to 8 for ret, so a column added or
// moved here needs the same change there.
constexpr const char* kRecordColumns =
    "type, record_id, name, full_name, parent_id, sublevel, edit_sequence, time_created, ret";

StoredRecord ReadRecord(const Statement& row) {
  StoredRecord record;
  record.type = row.Text(0);
  record.listId = row.Text(1);
  record.name = row.Text(2);
  record.fullName = row.Text(3);
  record.parentId = row.Text(4);
  record.sublevel = static_cast<int>(row.Integer(5));
  record.editSequence = row.Text(6);
  record.timeCreated = row.Text(7);
  record.ret = row.Text(8);
  return record;
}

// Step both runs the query and fetches its first row; further rows, if there are any, are not
// fetched.
std::optional<StoredRecord> FirstRecord(CachedStatement& query) {
  if (!query->Step()) return std::nullopt;
  return ReadRecord(*query);
}

// The ListIDs that the references of node (at any depth) name.
void CollectReferencedIds(const pugi::xml_node& node, std::vector<std::string>& ids) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    // A reference is not searched any deeper: its own ListID child is the target. One that carries
    // only a full name adds nothing, and two references to the same record add its id twice.
    if (IsReferenceTag(child.name())) {
      if (*child.child_value("ListID") != '\0') ids.emplace_back(child.child_value("ListID"));
    } else {
      CollectReferencedIds(child, ids);
    }
  }
}

// A LIKE pattern that takes the text literally.
std::string LikeLiteral(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    // The backslash is escaped as well, being the escape character itself: 5%_a becomes 5\%\_a.
    // The ESCAPE clause in AddNameMatch must name the same character.
    if (c == '%' || c == '_' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// Builds the WHERE clause of a selection and binds its values in the same order.
class SelectionQuery {
public:
  explicit SelectionQuery(const Selection& selection) {
    // The placeholders are numbered by position, so each clause must push as many values as it has
    // placeholders before the next clause is added. With two types and one ListID, the types bind
    // at 1 and 2 and the ListID at 3.
    sql_ = std::string("SELECT ") + kRecordColumns + " FROM records WHERE type IN (" +
           SqlPlaceholders(selection.types.size()) + ")";
    for (std::string_view type : selection.types) values_.emplace_back(type);
    if (!selection.listIds.empty()) {
      sql_ += " AND record_id IN (" + SqlPlaceholders(selection.listIds.size()) + ")";
      for (const std::string& id : selection.listIds) values_.push_back(id);
    }
    if (!selection.fullNames.empty()) {
      sql_ += " AND name_key IN (" + SqlPlaceholders(selection.fullNames.size()) + ")";
      for (const std::string& name : selection.fullNames) values_.push_back(NameKey(name));
    }
    if (selection.active != ActiveStatus::All)
      sql_ += selection.active == ActiveStatus::ActiveOnly ? " AND is_active = 1" : " AND is_active = 0";
    AddBound(" AND time_modified >= ?", selection.fromModified);
    AddBound(" AND time_modified <= ?", selection.toModified);
    if (selection.nameMatch) AddNameMatch(*selection.nameMatch);
    if (selection.nameRange) {
      AddBound(" AND name_key >= ?", NameKey(selection.nameRange->first));
      AddBound(" AND name_key <= ?", NameKey(selection.nameRange->second));
    }
    AddBound(" AND category = ?", selection.category);
    // Names can be equal across groups, for example a Class and a JobType both called East. The
    // record_id then settles their order, so that a LIMIT cuts at the same place each time.
    sql_ += " ORDER BY name_key, record_id";
    if (selection.maxReturned > 0) sql_ += " LIMIT " + std::to_string(selection.maxReturned);
  }

  std::unique_ptr<Statement> Prepare(Database& db) const {
    auto statement = db.Prepare(sql_);
    int index = 1;
    for (const std::string& value : values_) statement->Bind(index++, value);
    return statement;
  }

private:
  void AddBound(std::string_view clause, const std::string& value) {
    // An empty value means no bound. Clause and value are left out together, since one without the
    // other would shift every later parameter.
    if (value.empty()) return;
    sql_ += clause;
    values_.push_back(value);
  }

  void AddNameMatch(const std::pair<NameMatch, std::string>& match) {
    // The text is escaped after folding, so the % signs added below are the only wildcards. The
    // pattern meets the key of the whole full name: StartsWith "Kit" does not find
    // "Smith:Kitchen", while Contains does.
    const std::string literal = LikeLiteral(NameKey(match.second));
    sql_ += " AND name_key LIKE ? ESCAPE '\\'";
    switch (match.first) {
    case NameMatch::StartsWith:
      values_.push_back(literal + "%");
      break;
    case NameMatch::Contains:
      values_.push_back("%" + literal + "%");
      break;
    case NameMatch::EndsWith:
      values_.push_back("%" + literal);
      break;
    }
  }

  std::string sql_;
  std::vector<std::string> values_;
};

std::string FullNameOf(const RecordType& type, const pugi::xml_node& ret) {
  if (type.nameTag.empty()) return {};
  // A hierarchical type has its whole path in FullName; a flat one has only the element that
  // nameTag names. The tag is copied to a string because a string_view need not end in a zero
  // byte.
  return type.hierarchical ? ret.child_value("FullName") : ret.child_value(std::string(type.nameTag).c_str());
}

// The key a record is found and ordered by: its full name folded, or, for
// a record without a name, its ListID behind a character no name holds, so
// that nameless records neither meet a name nor each other.
std::string NameKeyOf(const RecordType& type, const pugi::xml_node& ret, const std::string& fullName) {
  if (type.nameTag.empty()) return "\x1f" + std::string(ret.child_value("ListID"));
  return NameKey(fullName);
}

// The Ret element as the record keeps it: without what the books answer.
std::string KeptText(const RecordType& type, const pugi::xml_node& ret) {
  const auto fromLedger = [](const FieldSpec& field) { return (field.use & kFromLedger) != 0; };
  if (std::ranges::none_of(type.fields, fromLedger)) return XmlText(ret);
  // A pugixml node is a handle into its document, so removing children from ret itself would
  // change the caller's element. Only direct children of the copy are removed.
  pugi::xml_document kept;
  pugi::xml_node copy = kept.append_copy(ret);
  for (const FieldSpec& field : type.fields)
    if (fromLedger(field)) copy.remove_child(std::string(field.tag).c_str());
  return XmlText(copy);
}

// Binds the fourteen columns of the record whose Ret element is ret: its
// ListID first, the element itself last.
void BindRecord(Statement& save, const RecordType& type, const pugi::xml_node& ret) {
  const std::string fullName = FullNameOf(type, ret);
  // Without a ParentRef, or without a ListID in it, this node is empty and column 7 becomes NULL.
  // Children compares parent_id with =, which NULL never satisfies, so top-level records are
  // nobody's children.
  const pugi::xml_node parent = ret.child("ParentRef").child("ListID");
  // The numbers serve both statements in Save: the update names them as ?1 to ?14, and the insert
  // lists its columns in this order. A new column has to go into all three places.
  save.Bind(1, ret.child_value("ListID")).Bind(2, type.name).Bind(3, type.group);
  const std::string name = type.nameTag.empty() ? std::string() : ret.child_value(std::string(type.nameTag).c_str());
  save.Bind(4, name).Bind(5, fullName).Bind(6, NameKeyOf(type, ret, fullName));
  if (parent)
    save.Bind(7, parent.child_value());
  else
    save.BindNull(7);
  save.Bind(8, ret.child("Sublevel").text().as_llong(0));
  // Only the exact text "true" is stored as 1; a missing IsActive is stored as 0.
  save.Bind(9, int64_t{std::string_view(ret.child_value("IsActive")) == "true"});
  save.Bind(10, ret.child_value("EditSequence"));
  save.Bind(11, ret.child_value("TimeCreated"));
  save.Bind(12, ret.child_value("TimeModified"));
  if (type.category.empty())
    save.BindNull(13);
  else
    save.Bind(13, ret.child_value(std::string(type.category).c_str()));
  save.Bind(14, KeptText(type, ret));
}

}  // namespace

pugi::xml_document ParseStored(const StoredRecord& record) {
  pugi::xml_document doc;
  // Text that does not parse and text without a root element fail alike. load_buffer works on its
  // own copy, so the document may outlive the record.
  if (!doc.load_buffer(record.ret.data(), record.ret.size(), pugi::parse_default, pugi::encoding_utf8) ||
      !doc.document_element())
    throw MessageFailed(RecordDamaged(record.listId));
  return doc;
}

std::string NameKey(std::string_view fullName) {
  // With ':' left in place, "A-1" would sort between "A" and "A:B", because '-' comes before ':'
  // in byte order. As \x01 the separator comes before both, and "A:B" directly follows "A".
  std::string key = automation::FoldCase(fullName);
  for (char& c : key)
    if (c == ':') c = '\x01';
  return key;
}

std::optional<StoredRecord> RecordStore::ById(std::string_view listId) {
  auto query =
      db_.Cached(std::string("SELECT ") + kRecordColumns + " FROM records WHERE record_id = ?");
  query->Bind(1, listId);
  return FirstRecord(query);
}

std::optional<StoredRecord> RecordStore::ByFullName(const ReferenceTarget& target,
                                                    std::string_view fullName) {
  // The bare parameters count as 1 and 2; ?3 appears twice but is bound once. An empty target type
  // switches the type test off, so any type of the group can match.
  auto query = db_.Cached(std::string("SELECT ") + kRecordColumns +
                          " FROM records WHERE name_group = ? AND name_key = ? AND (?3 = '' OR "
                          "type = ?3)");
  query->Bind(1, target.group).Bind(2, NameKey(fullName)).Bind(3, target.type);
  return FirstRecord(query);
}

std::optional<StoredRecord> RecordStore::ByReference(const ReferenceTarget& target,
                                                     std::string_view listId,
                                                     std::string_view fullName) {
  // A given ListID decides alone: when no record has it, the full name is not tried.
  auto record = listId.empty() ? ByFullName(target, fullName) : ById(listId);
  if (!record) return std::nullopt;
  const RecordType* type = FindRecordType(record->type);
  // ById knows nothing of the target, so the test is made here: the ListID of a Vendor given for a
  // Customer target finds nothing. StoredRecord holds no group, which is why the group comes from
  // the type table.
  const bool matches = target.type.empty() ? type != nullptr && type->group == target.group
                                           : record->type == target.type;
  return matches ? record : std::nullopt;
}

bool RecordStore::NameTaken(std::string_view group, std::string_view fullName,
                            std::string_view exceptListId) {
  // The last condition keeps a record from clashing with itself when it is saved under its old
  // name. The group is wider than a type: a Customer called Lee also takes that name from every
  // Vendor.
  auto query = db_.Cached(
      "SELECT 1 FROM records WHERE name_group = ? AND name_key = ? AND record_id <> ?");
  return query->Bind(1, group).Bind(2, NameKey(fullName)).Bind(3, exceptListId).Step();
}

std::vector<std::string> RecordStore::Children(std::string_view listId) {
  // Finds direct children only; a whole subtree takes a further call for each child.
  auto query = db_.Cached("SELECT record_id FROM records WHERE parent_id = ? ORDER BY name_key");
  query->Bind(1, listId);
  std::vector<std::string> children;
  while (query->Step()) children.push_back(query->Text(0));
  return children;
}

bool RecordStore::IsReferenced(std::string_view listId) {
  return db_.Cached("SELECT 1 FROM record_references WHERE to_id = ?")->Bind(1, listId).Step();
}

std::vector<StoredRecord> RecordStore::RecordsReferencing(std::string_view listId) {
  // A from_id that belongs to a transaction has no row in records and drops out here, though
  // IsReferenced counts it. A record that names listId twice appears once, and the order is not
  // fixed.
  auto query = db_.Cached(std::string("SELECT ") + kRecordColumns +
                          " FROM records WHERE record_id IN "
                          "(SELECT from_id FROM record_references WHERE to_id = ?)");
  query->Bind(1, listId);
  std::vector<StoredRecord> records;
  while (query->Step()) records.push_back(ReadRecord(*query));
  return records;
}

void RecordStore::Save(const RecordType& type, const pugi::xml_node& ret) {
  const std::string listId = ret.child_value("ListID");
  const std::string fullName = FullNameOf(type, ret);
  // A plain update, else a plain insert: a key that another record holds
  // fails the message instead of replacing that record. The update's count
  // of changed rows tells which: a RETURNING clause would make SQLite gather
  // its rows in a temporary table of their own, a page cache allocated and
  // freed again on every save.
  auto update = db_.Cached(
      "UPDATE records SET type = ?2, name_group = ?3, name = ?4, full_name = ?5, name_key = ?6, "
      "parent_id = ?7, sublevel = ?8, is_active = ?9, edit_sequence = ?10, time_created = ?11, "
      "time_modified = ?12, category = ?13, ret = ?14 WHERE record_id = ?1");
  auto insert = db_.Cached(
      "INSERT INTO records (record_id, type, name_group, name, full_name, name_key, "
      "parent_id, sublevel, is_active, edit_sequence, time_created, time_modified, "
      "category, ret) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  try {
    BindRecord(*update, type, ret);
    update->Run();
    // Read this count before any other statement changes rows. SQLite also counts a row whose
    // values stay the same, so zero means that no record has this ListID yet.
    if (db_.Changes() == 0) {
      BindRecord(*insert, type, ret);
      insert->Run();
    }
  } catch (const ConstraintViolation&) {
    // Thrown before the references are touched, so a name clash leaves the old ones in place.
    throw MessageFailed(NameInUse(fullName));
  }

  // The old references go first, so that one dropped from the element does not linger. ParentRef
  // counts as a reference too: a parent stays referenced while a child names it.
  db_.Cached("DELETE FROM record_references WHERE from_id = ?")->Bind(1, listId).Run();
  std::vector<std::string> targets;
  CollectReferencedIds(ret, targets);
  AddReferences(listId, targets);
}

void RecordStore::AddReferences(std::string_view from, const std::vector<std::string>& to) {
  auto reference = db_.Cached("INSERT INTO record_references (from_id, to_id) VALUES (?, ?)");
  for (const std::string& target : to) {
    reference->Bind(1, from).Bind(2, target).Run();
    // SQLite refuses new bindings on a statement that has run until it is reset.
    reference->Reset();
  }
}

// Takes away the record and the references it makes. References to it are neither checked nor
// removed here, so IsReferenced answers for this id as it did before.
void RecordStore::Remove(std::string_view listId) {
  db_.Cached("DELETE FROM records WHERE record_id = ?")->Bind(1, listId).Run();
  db_.Cached("DELETE FROM record_references WHERE from_id = ?")->Bind(1, listId).Run();
}

void RecordStore::Select(const Selection& selection,
                         const std::function<bool(const StoredRecord&)>& visit) {
  if (selection.types.empty()) return;
  // The SQL text varies with the selection, so the statement is prepared afresh and belongs to
  // this call alone; a Select started inside visit gets one of its own.
  auto query = SelectionQuery(selection).Prepare(db_);
  while (query->Step())
    if (!visit(ReadRecord(*query))) break;
}

void RecordStore::LogDeletion(const DeletedRecord& record) {
  auto insert = db_.Cached(
      "INSERT INTO deleted_records (type, record_id, full_name, time_created, time_deleted) "
      "VALUES (?, ?, ?, ?, ?)");
  insert->Bind(1, record.type)
      .Bind(2, record.listId)
      .Bind(3, record.fullName)
      .Bind(4, record.timeCreated)
      .Bind(5, record.timeDeleted)
      .Run();
}

std::vector<DeletedRecord> RecordStore::Deletions(const std::vector<std::string>& types,
                                                  std::string_view from, std::string_view to) {
  auto query = db_.Prepare(
      "SELECT type, record_id, full_name, time_created, time_deleted FROM deleted_records "
      "WHERE (?1 = '' OR time_deleted >= ?1) AND (?2 = '' OR time_deleted <= ?2) AND type IN (" +
      SqlPlaceholders(types.size()) + ") ORDER BY time_deleted, id");
  query->Bind(1, from).Bind(2, to);
  // The types follow the two bounds, which are used twice each in the text but bound once, as ?1
  // and ?2.
  int index = 3;
  for (const std::string& type : types) query->Bind(index++, type);
  std::vector<DeletedRecord> deletions;
  while (query->Step())
    deletions.push_back(
        {query->Text(0), query->Text(1), query->Text(2), query->Text(3), query->Text(4)});
  return deletions;
}

}  // namespace pellamor::fenwold
