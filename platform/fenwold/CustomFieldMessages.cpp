// Custom fields: their definitions (DataExtDef) and their values (DataExt) on
// list records, transactions and the company.
#include "platform/automation/Text.h"
#include "platform/fenwold/Messages.h"

namespace pellamor::fenwold {
namespace {

// DataTypeText accepts exactly these spellings. FitsDataType branches on the same texts and treats
// a type it does not name as a text of up to 1024 characters, so a type added here needs its own
// branch there unless that is what it means.
constexpr std::string_view kDataTypes[] = {"INTTYPE",      "AMTTYPE",    "PRICETYPE",
                                           "QUANTYPE",     "PERCENTTYPE", "DATETIMETYPE",
                                           "STR255TYPE",   "STR1024TYPE"};
// The object type of the company's own values.
constexpr std::string_view kCompany = "Company";
// The owner of the public fields, which every record of their types shows.
constexpr std::string_view kPublicOwner = "0";

// One row of custom_field_definitions. The id stays 0 until the row is stored; the assignments and
// the values refer to the field by it.
struct Definition {
  int64_t id = 0;
  std::string ownerId;
  std::string name;
  std::string dataType;
};

// The form in which names are compared and stored as name_key. Each lookup and each write of a
// name has to go through it, or a field would not be found again under another casing.
std::string DefinitionKey(std::string_view name) { return automation::FoldCase(name); }

// Finds a field by its owner and name. The owner must match exactly, the name without regard to
// case: "Color" and "COLOR" are the same field of one owner, while another owner may have its own
// "Color". The definition returned carries the name as it was stored, not as it was asked for.
std::optional<Definition> FindDefinition(Database& db, std::string_view ownerId,
                                         std::string_view name) {
  auto query = db.Cached(
      "SELECT id, owner_id, name, data_type FROM custom_field_definitions "
      "WHERE owner_id = ? AND name_key = ?");
  query->Bind(1, ownerId).Bind(2, DefinitionKey(name));
  if (!query->Step()) return std::nullopt;
  return Definition{query->Integer(0), query->Text(1), query->Text(2), query->Text(3)};
}

// The object types a field is assigned to, in the order Assign gave them their positions.
std::vector<std::string> Assignments(Database& db, int64_t definitionId) {
  auto query = db.Cached(
      "SELECT object_type FROM custom_field_assignments WHERE definition_id = ? ORDER BY position");
  query->Bind(1, definitionId);
  std::vector<std::string> objects;
  while (query->Step()) objects.push_back(query->Text(0));
  return objects;
}

bool IsAssigned(Database& db, int64_t definitionId, std::string_view objectType) {
  auto query = db.Cached(
      "SELECT 1 FROM custom_field_assignments WHERE definition_id = ? AND object_type = ?");
  return query->Bind(1, definitionId).Bind(2, objectType).Step();
}

// Puts the type after those the field already has. The aggregate yields a row even when there are
// none, so the first type gets position 1; with positions 1 and 3 left after a removal, the next
// gets 4. OR IGNORE passes over a row that would break a unique key instead of failing. ?1 stands
// in two places but is bound once.
void Assign(Database& db, int64_t definitionId, std::string_view objectType) {
  auto insert = db.Cached(
      "INSERT OR IGNORE INTO custom_field_assignments (definition_id, object_type, position) "
      "SELECT ?1, ?2, coalesce(max(position), 0) + 1 FROM custom_field_assignments "
      "WHERE definition_id = ?1");
  insert->Bind(1, definitionId).Bind(2, objectType).Run();
}

// Takes a type away from a field together with the values stored for that type. It relies on the
// object_type that StoreValue writes beside each value; values the field holds for other types
// stay.
void Unassign(Database& db, int64_t definitionId, std::string_view objectType) {
  db.Cached("DELETE FROM custom_field_assignments WHERE definition_id = ? AND object_type = ?")
      ->Bind(1, definitionId)
      .Bind(2, objectType)
      .Run();
  // Values that the field no longer may hold go with the assignment.
  db.Cached("DELETE FROM custom_field_values WHERE definition_id = ? AND object_type = ?")
      ->Bind(1, definitionId)
      .Bind(2, objectType)
      .Run();
}

// An object type as AssignToObject and the value messages name it: a word.
std::string ObjectTypeText(const pugi::xml_node& element) {
  const std::string text = LeafText(element);
  // Starting from the empty test makes an empty text fail, as the loop would never run for it.
  // Only ASCII letters pass, so a space, a digit or an accented letter is refused. This checks the
  // form alone, not whether a type of that name exists.
  bool word = !text.empty();
  for (char c : text) word = word && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
  if (!word) Refuse("\"" + text + "\" is not a valid " + element.name() + ".");
  return text;
}

std::string DataTypeText(const pugi::xml_node& element) {
  const std::string text = LeafText(element);
  for (std::string_view type : kDataTypes)
    if (type == text) return text;
  // Refuse does not return, which is why no value follows it.
  Refuse("\"" + text + "\" is not a valid DataExtType.");
}

void AppendDefinition(Database& db, pugi::xml_node out, const Definition& definition) {
  pugi::xml_node ret = out.append_child("DataExtDefRet");
  AppendText(ret, "OwnerID", definition.ownerId);
  AppendText(ret, "DataExtName", definition.name);
  AppendText(ret, "DataExtType", definition.dataType);
  // The types are read back from the database, so a reply shows the assignments as they stand
  // after the changes made before this call.
  for (const std::string& object : Assignments(db, definition.id))
    AppendText(ret, "AssignToObject", object);
}

// A value in the form of its data type: whole numbers, plain decimals (a
// percentage may end in "%"), dates with or without a time, texts of at most
// 255 or 1024 characters.
bool FitsDataType(std::string_view dataType, std::string_view value) {
  if (dataType == "INTTYPE") return ParseInteger(value).has_value();
  // Shortens only the local view: "12.5%" is checked as "12.5", while the caller still stores the
  // text with its sign. For the other number types the sign stays and goes to ParseAmount.
  if (dataType == "PERCENTTYPE" && value.ends_with('%')) value.remove_suffix(1);
  if (dataType == "AMTTYPE" || dataType == "PRICETYPE" || dataType == "QUANTYPE" ||
      dataType == "PERCENTTYPE")
    return ParseAmount(value).has_value();
  if (dataType == "DATETIMETYPE") return ParseDateTime(value).has_value();
  // What reaches this line is a text type. The limit itself still fits: 255 characters pass for
  // STR255TYPE and 256 do not.
  const size_t limit = dataType == "STR255TYPE" ? 255 : 1024;
  return automation::CharCount(value) <= limit;
}

// Where a value request points: the field, and the record (or the company)
// whose value it is.
struct ValueAddress {
  // The stored definition, so replies show the field's name as it was defined, even when the
  // request used another casing.
  Definition definition;
  std::string kindTag;     // ListDataExtType, TxnDataExtType or OtherDataExtType
  std::string objectType;  // the text of that element
  std::string recordId;    // ListID or TxnID; empty for the company
  // Empty when the value belongs to the record or transaction as a whole; it is part of the key
  // even then.
  std::string txnLineId;
  // Unset when the request had no DataExtValue. A value that is given but empty is set, and the
  // two are told apart.
  std::optional<std::string> value;
};

// Turns the input of a value request into a ValueAddress that has been checked against the
// database. It gathers the elements first, in whatever order they come, and resolves them
// afterwards. The state builds up in the members and is not cleared, so each request needs a
// reader of its own.
class ValueRequestReader {
public:
  explicit ValueRequestReader(MessageContext& message) : message_(message) {}

  // Reads input, which must address one value, with DataExtValue when
  // withValue says so; an unknown field or record ends the message.
  ValueAddress Read(const pugi::xml_node& input, bool withValue) {
    for (pugi::xml_node element : input.children()) ReadElement(element, withValue);
    // An object element is counted each time it appears, so two of them are refused just as none
    // is, even when both name the same type.
    if (ownerId_.empty() || name_.empty() || kinds_ != 1)
      Refuse(std::string(input.name()) + " needs an OwnerID, a DataExtName and one object.");
    if (withValue && !address_.value) Refuse(std::string(input.name()) + " needs a DataExtValue.");

    Database& db = message_.request.file.Db();
    const auto definition = FindDefinition(db, ownerId_, name_);
    // From here the order decides which error a request with several mistakes gets: an unknown
    // field first, then an unknown record, then a type the field is not assigned to, then a value
    // of the wrong form.
    if (!definition) throw MessageFailed(NotFound(name_));
    address_.definition = *definition;
    address_.recordId = RecordId();
    // The record may exist and still be of a type that the field does not cover. Checking here
    // keeps values from being stored for a type without an assignment, where Unassign would have
    // nothing left to take away.
    if (!IsAssigned(db, definition->id, address_.objectType))
      throw MessageFailed(InvalidReference("custom field", name_, address_.objectType));
    // The check needs the data type from the stored definition, so it cannot be made while the
    // elements are read.
    if (address_.value && !FitsDataType(definition->dataType, *address_.value))
      Refuse("\"" + *address_.value + "\" is not a valid " + definition->dataType + " value.");
    return address_;
  }

private:
  void ReadElement(const pugi::xml_node& element, bool withValue) {
    const std::string_view tag = element.name();
    // The tests for an empty member make a repeated element fall through to Unexpected: after
    // OwnerID has given a text, a second OwnerID matches no branch.
    if (tag == "OwnerID" && ownerId_.empty()) {
      ownerId_ = LeafText(element);
    } else if (tag == "DataExtName" && name_.empty()) {
      name_ = LeafText(element);
    } else if (tag == "ListDataExtType" || tag == "TxnDataExtType" || tag == "OtherDataExtType") {
      // Counted here instead of refused, so that Read can give one message for none and for too
      // many.
      ++kinds_;
      address_.kindTag = tag;
      address_.objectType = ObjectTypeText(element);
    } else if (tag == "ListObjRef" && !listRef_) {
      // A handle into the request's document, not a copy; RecordId reads it once all elements are
      // in.
      listRef_ = element;
    } else if (tag == "TxnID" && txnId_.empty()) {
      txnId_ = LeafText(element);
    } else if (tag == "TxnLineID" && address_.txnLineId.empty()) {
      address_.txnLineId = LeafText(element);
    } else if (tag == "DataExtValue" && withValue && !address_.value) {
      // In a delete request withValue is false, so a DataExtValue there ends in Unexpected.
      address_.value = LeafText(element);
    } else {
      Unexpected(element);
    }
  }

  // Resolves the object to the ID its values are stored under, and ends the message when there is
  // no such object. Which of ListObjRef and TxnID it needs depends on the kind element, so it can
  // run only after all elements are read.
  std::string RecordId() {
    if (address_.kindTag == "OtherDataExtType") {
      if (address_.objectType != kCompany) Refuse("OtherDataExtType must be \"Company\".");
      // The company has no ID. The empty text is its key, and the company query looks its values
      // up with the same one.
      return {};
    }
    ReferenceName name;
    if (address_.kindTag == "ListDataExtType") {
      if (!listRef_) Refuse("ListDataExtType needs a ListObjRef.");
      name = ReadReferenceName(listRef_);
    } else {
      if (txnId_.empty()) Refuse("TxnDataExtType needs a TxnID.");
      // Transactions are kept apart from the records, in their own table.
      if (FindTransactionType(address_.objectType)) {
        RequireTransactionLine();
        return txnId_;
      }
      // An object type that is no transaction type is looked up among the records instead, with
      // the TxnID taken as its ListID.
      name.listId = txnId_;
    }
    // The ID comes from the record that was found, not from the request, so values are stored
    // under the ListID whichever way the reference named the record.
    return RequireReference(message_.request.records, address_.objectType, name, "custom field").listId;
  }

  // The transaction of the TxnID given, and the line of the TxnLineID given, if one is.
  void RequireTransactionLine() {
    // The document owns the nodes that Load hands back, so it has to outlive ret.
    pugi::xml_document doc;
    const auto ret = message_.request.transactions.Load(address_.objectType, txnId_, doc);
    if (!ret) throw MessageFailed(InvalidReference(address_.objectType, txnId_, "custom field"));
    const std::string& lineId = address_.txnLineId;
    // Searches the whole transaction, so a line is found at whatever depth it stands. An empty
    // line ID must skip the search: child_value gives an empty text for an element without a
    // TxnLineID, and the first such element would match.
    if (!lineId.empty() && !ret->find_node([&](const pugi::xml_node& node) {
          return node.type() == pugi::node_element && node.child_value("TxnLineID") == lineId;
        }))
      throw MessageFailed(InvalidReference("TxnLineID", lineId, "custom field"));
  }

  MessageContext& message_;
  ValueAddress address_;
  std::string ownerId_;
  std::string name_;
  int kinds_ = 0;
  pugi::xml_node listRef_;
  std::string txnId_;
};

// The value at an address, or nothing when no row is there. Callers test whether there is a row,
// not what it says, so an empty text that was stored still counts as a value.
std::optional<std::string> StoredValue(Database& db, const ValueAddress& address) {
  auto query = db.Cached(
      "SELECT value FROM custom_field_values "
      "WHERE definition_id = ? AND record_id = ? AND txn_line_id = ?");
  query->Bind(1, address.definition.id).Bind(2, address.recordId).Bind(3, address.txnLineId);
  if (!query->Step()) return std::nullopt;
  return query->Text(0);
}

// Writes the value whether or not one is there, replacing a row that has the same unique key. It
// does not look first; the callers decide whether replacing is allowed. The address must carry a
// value, which Read ensures when it is called with withValue true.
void StoreValue(Database& db, const ValueAddress& address) {
  auto store = db.Cached(
      "INSERT OR REPLACE INTO custom_field_values "
      "(definition_id, object_type, record_id, txn_line_id, value) VALUES (?, ?, ?, ?, ?)");
  store->Bind(1, address.definition.id)
      .Bind(2, address.objectType)
      .Bind(3, address.recordId)
      .Bind(4, address.txnLineId)
      .Bind(5, *address.value)
      .Run();
}

void AppendValue(pugi::xml_node out, const Definition& definition, std::string_view value) {
  pugi::xml_node ret = out.append_child("DataExtRet");
  AppendText(ret, "OwnerID", definition.ownerId);
  AppendText(ret, "DataExtName", definition.name);
  AppendText(ret, "DataExtType", definition.dataType);
  AppendText(ret, "DataExtValue", value);
}

}  // namespace

// Adds to ret the values of one record, or of one of its lines, for the fields of the owners
// given, in the order the fields were numbered. An empty record ID means the company, and an empty
// line ID the record itself: values on lines are not included then.
void AppendCustomFieldValues(Database& db, pugi::xml_node ret, std::string_view recordId,
                             const std::vector<std::string>& owners, std::string_view txnLineId) {
  // Custom fields are shown only to a request that names their owners.
  if (owners.empty()) return;
  auto query = db.Cached(
      "SELECT d.id, d.owner_id, d.name, d.data_type, v.value FROM custom_field_values v "
      "JOIN custom_field_definitions d ON d.id = v.definition_id "
      "WHERE v.record_id = ? AND v.txn_line_id = ? AND d.owner_id IN (" +
      SqlPlaceholders(owners.size()) + ") ORDER BY d.id");
  query->Bind(1, recordId).Bind(2, txnLineId);
  // The first two parameters are taken, so the owners begin at 3: with two owners, they are bound
  // at 3 and 4, matching the placeholders in the list.
  for (size_t i = 0; i < owners.size(); ++i) query->Bind(static_cast<int>(i) + 3, owners[i]);
  while (query->Step())
    AppendValue(ret, {query->Integer(0), query->Text(1), query->Text(2), query->Text(3)},
                query->Text(4));
}

// Deletes the values of a record for every field and on all its lines. The ID must not be empty,
// since that is the key of the company's own values.
void RemoveCustomFieldValues(Database& db, std::string_view recordId) {
  db.Cached("DELETE FROM custom_field_values WHERE record_id = ?")->Bind(1, recordId).Run();
}

// Lists the definitions that match both filters: one of the owners given and at least one of the
// object types given. A filter that the request leaves out does not narrow the list.
Status AnswerDataExtDefQuery(MessageContext& message) {
  std::vector<std::string> owners;
  std::vector<std::string> objects;
  for (pugi::xml_node element : message.in.children()) {
    const std::string_view tag = element.name();
    if (tag == "OwnerID")
      owners.push_back(LeafText(element));
    else if (tag == "AssignToObject")
      objects.push_back(ObjectTypeText(element));
    else
      Unexpected(element);
  }
  Database& db = message.request.file.Db();
  // The condition that is always true lets each filter be added with AND, whether or not the other
  // is there.
  std::string sql = "SELECT id, owner_id, name, data_type FROM custom_field_definitions d WHERE 1";
  if (!owners.empty()) sql += " AND owner_id IN (" + SqlPlaceholders(owners.size()) + ")";
  // EXISTS lists a field once even when it is assigned to several of the types asked for; a join
  // would repeat it for each.
  if (!objects.empty())
    sql += " AND EXISTS (SELECT 1 FROM custom_field_assignments a WHERE a.definition_id = d.id "
           "AND a.object_type IN (" + SqlPlaceholders(objects.size()) + "))";
  auto query = db.Prepare(sql + " ORDER BY id");
  // One running index covers both lists, and must follow the order of the placeholders: two owners
  // take 1 and 2, and the first object type takes 3.
  int index = 1;
  for (const std::string& owner : owners) query->Bind(index++, owner);
  for (const std::string& object : objects) query->Bind(index++, object);
  std::vector<Definition> definitions;
  while (query->Step())
    definitions.push_back({query->Integer(0), query->Text(1), query->Text(2), query->Text(3)});
  for (const Definition& definition : definitions) AppendDefinition(db, message.out, definition);
  return definitions.empty() ? NothingFound() : Success();
}

Status AnswerDataExtDefAdd(MessageContext& message) {
  const pugi::xml_node input = OnlyChild(message.in, "DataExtDefAdd");
  Definition definition;
  std::vector<std::string> objects;
  for (pugi::xml_node element : input.children()) {
    const std::string_view tag = element.name();
    if (tag == "OwnerID" && definition.ownerId.empty())
      definition.ownerId = LeafText(element);
    else if (tag == "DataExtName" && definition.name.empty())
      definition.name = LeafText(element);
    else if (tag == "DataExtType" && definition.dataType.empty())
      definition.dataType = DataTypeText(element);
    else if (tag == "AssignToObject")
      objects.push_back(ObjectTypeText(element));
    else
      Unexpected(element);
  }
  if (definition.ownerId.empty() || definition.name.empty() || definition.dataType.empty())
    Refuse("DataExtDefAdd needs an OwnerID, a DataExtName and a DataExtType.");
  Database& db = message.request.file.Db();
  // Checked before anything is written, so a refused name leaves neither a definition nor
  // assignments behind. The comparison ignores case and is made within the one owner.
  if (FindDefinition(db, definition.ownerId, definition.name)) return NameInUse(definition.name);

  auto insert = db.Cached(
      "INSERT INTO custom_field_definitions (owner_id, name, name_key, data_type) "
      "VALUES (?, ?, ?, ?) RETURNING id");
  insert->Bind(1, definition.ownerId)
      .Bind(2, definition.name)
      .Bind(3, DefinitionKey(definition.name))
      .Bind(4, definition.dataType);
  // The insert hands back the new row's id as a result row, which the assignments below need.
  insert->Step();
  definition.id = insert->Integer(0);
  // A statement that has returned a row stays active until it is reset; this finishes the insert
  // before others run.
  insert->Reset();
  for (const std::string& object : objects) Assign(db, definition.id, object);
  AppendDefinition(db, message.out, definition);
  return Success();
}

// Renames a field and changes the types it is assigned to. All elements are read and checked
// before the first write, and the field is found by its old name.
Status AnswerDataExtDefMod(MessageContext& message) {
  const pugi::xml_node input = OnlyChild(message.in, "DataExtDefMod");
  std::string ownerId;
  std::string name;
  std::string newName;
  std::vector<std::string> assign;
  std::vector<std::string> remove;
  for (pugi::xml_node element : input.children()) {
    const std::string_view tag = element.name();
    if (tag == "OwnerID" && ownerId.empty())
      ownerId = LeafText(element);
    else if (tag == "DataExtName" && name.empty())
      name = LeafText(element);
    else if (tag == "DataExtNewName" && newName.empty())
      newName = LeafText(element);
    else if (tag == "AssignToObject")
      assign.push_back(ObjectTypeText(element));
    else if (tag == "RemoveFromObject")
      remove.push_back(ObjectTypeText(element));
    else
      Unexpected(element);
  }
  if (ownerId.empty() || name.empty()) Refuse("DataExtDefMod needs an OwnerID and a DataExtName.");
  Database& db = message.request.file.Db();
  auto definition = FindDefinition(db, ownerId, name);
  if (!definition) return NotFound(name);
  // An exact comparison, so a new name that differs only in case still counts as a change and is
  // written.
  if (!newName.empty() && newName != definition->name) {
    const auto holder = FindDefinition(db, ownerId, newName);
    // The holder may be the field itself: renaming "color" to "Color" finds the same key and the
    // same id, and must not be refused.
    if (holder && holder->id != definition->id) return NameInUse(newName);
    db.Cached("UPDATE custom_field_definitions SET name = ?, name_key = ? WHERE id = ?")
        ->Bind(1, newName)
        .Bind(2, DefinitionKey(newName))
        .Bind(3, definition->id)
        .Run();
    // The reply below is built from this copy, so it has to follow the row.
    definition->name = newName;
  }
  // Assignments come before removals, so a type named in both ends up removed, and its values go
  // with it.
  for (const std::string& object : assign) Assign(db, definition->id, object);
  for (const std::string& object : remove) Unassign(db, definition->id, object);
  AppendDefinition(db, message.out, *definition);
  return Success();
}

Status AnswerDataExtDefDel(MessageContext& message) {
  std::string ownerId;
  std::string name;
  for (pugi::xml_node element : message.in.children()) {
    const std::string_view tag = element.name();
    if (tag == "OwnerID" && ownerId.empty())
      ownerId = LeafText(element);
    else if (tag == "DataExtName" && name.empty())
      name = LeafText(element);
    else
      Unexpected(element);
  }
  if (ownerId.empty() || name.empty()) Refuse("DataExtDefDelRq needs an OwnerID and a DataExtName.");
  Database& db = message.request.file.Db();
  // Found before it is deleted, because the reply names the field as it was stored, and the delete
  // needs its id.
  const auto definition = FindDefinition(db, ownerId, name);
  if (!definition) return NotFound(name);
  db.Cached("DELETE FROM custom_field_definitions WHERE id = ?")->Bind(1, definition->id).Run();
  pugi::xml_node ret = message.out.append_child("DataExtDefDelRet");
  AppendText(ret, "OwnerID", definition->ownerId);
  AppendText(ret, "DataExtName", definition->name);
  AppendText(ret, "TimeDeleted", FormatDateTime(message.request.Now()));
  return Success();
}

Status AnswerDataExtAdd(MessageContext& message) {
  const ValueAddress address =
      ValueRequestReader(message).Read(OnlyChild(message.in, "DataExtAdd"), true);
  Database& db = message.request.file.Db();
  // StoreValue would overwrite without a word, so this test is what keeps an add from changing a
  // value that exists.
  if (StoredValue(db, address))
    return Failure(status::NameInUse, "The custom field \"" + address.definition.name +
                                          "\" already has a value there.");
  StoreValue(db, address);
  AppendValue(message.out, address.definition, *address.value);
  return Success();
}

// A public field shows on every record of its types, with or without a
// value: a change of it is taken whether the record holds one yet or not.
// A private field's value must be added before it is changed.
Status AnswerDataExtMod(MessageContext& message) {
  const ValueAddress address =
      ValueRequestReader(message).Read(OnlyChild(message.in, "DataExtMod"), true);
  Database& db = message.request.file.Db();
  if (address.definition.ownerId != kPublicOwner && !StoredValue(db, address))
    return NotFound(address.definition.name);
  // Serves both cases that get here: it inserts the first value of a public field and replaces one
  // that is already there.
  StoreValue(db, address);
  AppendValue(message.out, address.definition, *address.value);
  return Success();
}

Status AnswerDataExtDel(MessageContext& message) {
  const ValueAddress address =
      ValueRequestReader(message).Read(OnlyChild(message.in, "DataExtDel"), false);
  Database& db = message.request.file.Db();
  // Unlike a change, a delete makes no exception for public fields: without a stored value there
  // is nothing to delete.
  if (!StoredValue(db, address)) return NotFound(address.definition.name);
  db.Cached("DELETE FROM custom_field_values WHERE definition_id = ? AND record_id = ? AND "
            "txn_line_id = ?")
      ->Bind(1, address.definition.id)
      .Bind(2, address.recordId)
      .Bind(3, address.txnLineId)
      .Run();
  pugi::xml_node ret = message.out.append_child("DataExtDelRet");
  AppendText(ret, "OwnerID", address.definition.ownerId);
  AppendText(ret, "DataExtName", address.definition.name);
  // Repeats the object element under the tag the request used, such as ListDataExtType, with the
  // same object type.
  AppendText(ret, address.kindTag, address.objectType);
  AppendText(ret, "TimeDeleted", FormatDateTime(message.request.Now()));
  return Success();
}

}  // namespace pellamor::fenwold
