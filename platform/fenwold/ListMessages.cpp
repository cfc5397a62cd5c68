// The list engine: queries, adds, modifies and deletes of every record type
// of the table in RecordTypes, and the deleted-record log.
#include <algorithm>

#include "platform/automation/Text.h"
#include "platform/fenwold/FieldReader.h"
#include "platform/fenwold/Messages.h"

namespace pellamor::fenwold {
namespace {

// The request versions from which a query may carry OwnerID (2.0) and IncludeRetElement (4.0);
// ReadQuery holds each element to its version.
constexpr Version k2_0 = MakeVersion(2, 0);
constexpr Version k4_0 = MakeVersion(4, 0);

// Fails the message when a record cannot be called name: a colon parts the
// names within a full name, a name is one line (the request's parser reads
// a CR as an LF, so a name with a line break would not be stored as it was
// sent), and a name is as long as the field holds.
void RequireValidName(std::string_view name) {
  if (name.find_first_of(":\r\n") != std::string_view::npos) throw MessageFailed(NameNotValid(name));
  RequireLength("Name", name);
}

// ---- Identity ----

bool IsAddIdentity(const RecordType& type, std::string_view tag) {
  // The elements of an Add that AnswerListAdd reads itself; it hands this test to Assemble along
  // with the type's fields. A ParentRef is among them only for a type whose records can lie below
  // one another.
  return (!type.nameTag.empty() && tag == type.nameTag) || tag == "IsActive" ||
         (type.hierarchical && tag == "ParentRef");
}

bool IsModIdentity(const RecordType& type, std::string_view tag) {
  // The same test for a Mod. ParentRef counts as identity unless the type refuses it, but
  // AnswerListMod acts on it only for ModParent::Moves; otherwise the record keeps the parent it
  // has stored.
  return tag == "ListID" || tag == "EditSequence" || tag == "Name" || tag == "IsActive" ||
         (type.modParent != ModParent::Refused && tag == "ParentRef");
}

std::string ActiveFlag(const pugi::xml_node& element, std::string fallback) {
  // An element left out is no error: an add then falls back to "true", a modify to what the record
  // has stored.
  if (!element) return fallback;
  const auto flag = NormalizeBoolean(LeafText(element));
  if (!flag) Refuse("\"" + LeafText(element) + "\" is not a valid IsActive.");
  return *flag;
}

// The name of a record being added: its Name (or the element its type names
// it by), or, for types that name a record after its parts (an employee
// after first, middle and last name), those parts joined. Records of a type
// without names have none.
std::string NewRecordName(const RecordType& type, const pugi::xml_node& input) {
  if (type.nameTag.empty()) return {};
  const pugi::xml_node given = SingleChild(input, std::string(type.nameTag).c_str());
  std::string name = given ? LeafText(given) : std::string();
  // The parts are used only when the name element is absent; one that is present but empty is
  // refused below. Empty parts are skipped without leaving a double space: "A", "" and "C" give "A
  // C".
  if (name.empty() && !given) {
    for (std::string_view part : type.nameParts) {
      const std::string text = input.child_value(std::string(part).c_str());
      if (text.empty()) continue;
      if (!name.empty()) name += ' ';
      name += text;
    }
  }
  if (name.empty()) Refuse(std::string(input.name()) + " needs a " + std::string(type.nameTag) + ".");
  RequireValidName(name);
  return name;
}

// Writes the identity elements that open every Ret element.
struct Identity {
  std::string listId;
  std::string timeCreated;
  std::string timeModified;
  std::string editSequence;
  std::string name;
  std::string fullName;
  std::string isActive;
  pugi::xml_node parentRef;  // hierarchical types; may be empty
  std::string sublevel;

  // The elements are appended in the order they are answered in, so a new one belongs at its place
  // in the sequence. The node returned lives in doc, which has to outlast it.
  pugi::xml_node WriteInto(pugi::xml_document& doc, const RecordType& type) const {
    pugi::xml_node ret = doc.append_child(type.RetTag().c_str());
    AppendText(ret, "ListID", listId);
    AppendText(ret, "TimeCreated", timeCreated);
    AppendText(ret, "TimeModified", timeModified);
    AppendText(ret, "EditSequence", editSequence);
    if (!type.nameTag.empty()) AppendText(ret, std::string(type.nameTag), name);
    if (type.hierarchical) AppendText(ret, "FullName", fullName);
    AppendText(ret, "IsActive", isActive);
    if (type.hierarchical) {
      // The reference is copied into doc, so the document it came from is no longer needed after
      // this.
      if (parentRef) ret.append_copy(parentRef);
      AppendText(ret, "Sublevel", sublevel);
    }
    return ret;
  }
};

// A record whose type shares a field with the parent (an account and its
// parent account) names the parent's value; nothing when it does. The value
// is the one the request gives, else the one stored (a modify's record).
std::optional<Status> DiffersFromParent(const RecordType& type, const pugi::xml_node& input,
                                        const pugi::xml_node& stored, const StoredRecord& parent) {
  if (type.sharedWithParent.empty()) return std::nullopt;
  const std::string field(type.sharedWithParent);
  const pugi::xml_node givenElement = input.child(field.c_str());
  // An add passes an empty stored node, whose child_value is "", so a shared field left out of an
  // add is compared as empty text. A modify that leaves it out is compared by the value already
  // stored.
  const std::string given = givenElement ? givenElement.child_value() : stored.child_value(field.c_str());
  const pugi::xml_document parentDoc = ParseStored(parent);
  if (given == parentDoc.document_element().child_value(field.c_str())) return std::nullopt;
  return Failure(status::InvalidReference,
                 "The " + field + " \"" + given + "\" is not that of the parent \"" + parent.fullName + "\".");
}

// ---- Names that follow from other records ----

// Whether candidate is the record listId or lies below it.
bool IsAtOrBelow(RecordStore& records, const StoredRecord& candidate, std::string_view listId) {
  // Climbs from the candidate through its parents until it meets listId or a record without a
  // parent. Moving A below A:B:C climbs C, B, A and finds A. This keeps the tree free of loops, on
  // which neither this climb nor the recursion in PropagateFullName would end.
  for (std::optional<StoredRecord> at = candidate; at;
       at = at->parentId.empty() ? std::nullopt : records.ById(at->parentId))
    if (at->listId == listId) return true;
  return false;
}

Status BelowItself(const RecordType& type, std::string_view fullName, std::string_view parentFullName) {
  return Failure(status::InvalidReference, "The " + std::string(type.name) + " \"" + std::string(fullName) +
                                               "\" cannot move below \"" + std::string(parentFullName) +
                                               "\", which is itself or lies below it.");
}

void RenameReferences(pugi::xml_node node, std::string_view listId, std::string_view fullName) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    // A reference is known by its ListID, never by the old name, and is not searched further once
    // it matches. Other elements are searched to any depth, so references within nested groups are
    // reached too.
    if (IsReferenceTag(child.name()) && child.child_value("ListID") == listId)
      child.child("FullName").text() = std::string(fullName).c_str();
    else
      RenameReferences(child, listId, fullName);
  }
}

// A record's full name changed (renamed, or moved below another record):
// every reference to it shows the new one, and the records below it get
// theirs, and their sublevels below its sublevel.
void PropagateFullName(RequestContext& request, const std::string& listId, const std::string& fullName,
                       int sublevel) {
  RecordStore& records = request.records;
  // Open bills and credits name records by ListID alone; BillToPayQueryRq
  // reads the names when it answers.
  for (const StoredRecord& record : records.RecordsReferencing(listId)) {
    // Only the names inside the record change; its EditSequence and TimeModified elements stay as
    // they were, unlike in a modify of the record itself.
    pugi::xml_document doc = ParseStored(record);
    RenameReferences(doc.document_element(), listId, fullName);
    records.Save(*FindRecordType(record.type), doc.document_element());
  }
  for (const std::string& child : records.Children(listId)) {
    // Each child is read afresh, so that a reference the loop above has just renamed in it is kept
    // when it is saved again.
    const auto record = records.ById(child);
    pugi::xml_document doc = ParseStored(*record);
    // The full name is built from the new one of the parent, so the recursion has to go from the
    // top down. With A renamed to X at sublevel 0, A:B becomes X:B at 1 and then A:B:C becomes
    // X:B:C at 2.
    const std::string childFullName = fullName + ":" + record->name;
    doc.document_element().child("FullName").text() = childFullName.c_str();
    doc.document_element().child("Sublevel").text() = sublevel + 1;
    records.Save(*FindRecordType(record->type), doc.document_element());
    PropagateFullName(request, child, childFullName, sublevel + 1);
  }
}

// ---- Queries ----

// A TotalBalanceFilter: the records whose balance compares to the amount as
// the operator says.
struct BalanceFilter {
  std::string_view comparison;  // "<", "<=", "=", ">", ">="
  int64_t amount = 0;

  bool Holds(int64_t balance) const {
    if (comparison == "<") return balance < amount;
    if (comparison == "<=") return balance <= amount;
    if (comparison == "=") return balance == amount;
    if (comparison == ">") return balance > amount;
    // What is left is ">=": ReadBalanceFilter sets comparison to one of the five operators or
    // refuses the query.
    return balance >= amount;
  }
};

struct ListQuery {
  Selection selection;
  // Kept apart from the selection because the store cannot select on it; AppendSelection applies
  // it record by record.
  std::optional<BalanceFilter> balance;
  // The OwnerIDs whose custom field values are answered with each record; with none, no such
  // values are added.
  std::vector<std::string> owners;
  std::optional<std::vector<std::string>> include;  // IncludeRetElement: only these elements
};

ActiveStatus ReadActiveStatus(const pugi::xml_node& element) {
  const std::string text = LeafText(element);
  if (text == "ActiveOnly") return ActiveStatus::ActiveOnly;
  if (text == "InactiveOnly") return ActiveStatus::InactiveOnly;
  if (text == "All") return ActiveStatus::All;
  Refuse("\"" + text + "\" is not a valid ActiveStatus.");
}

// The IsDone value a to-do query selects, or empty for all.
std::string ReadDoneStatus(const pugi::xml_node& element) {
  const std::string text = LeafText(element);
  if (text == "All") return {};
  if (text == "DoneOnly") return "true";
  if (text == "NotDoneOnly") return "false";
  Refuse("\"" + text + "\" is not a valid DoneStatus.");
}

void ReadNameFilter(const pugi::xml_node& element, Selection& selection) {
  std::optional<NameMatch> match;
  std::optional<std::string> name;
  for (pugi::xml_node child : element.children()) {
    const std::string_view tag = child.name();
    const std::string text = LeafText(child);
    // Each element is taken once: a second MatchCriterion or Name fails the condition and ends up
    // as unexpected. The values are optionals, so an empty Name still counts as given.
    if (tag == "MatchCriterion" && !match) {
      match = ReadMatchCriterion(child);
    } else if (tag == "Name" && !name) {
      name = text;
    } else {
      Unexpected(child);
    }
  }
  if (!match || !name) Refuse("NameFilter needs a MatchCriterion and a Name.");
  selection.nameMatch.emplace(*match, *name);
}

void ReadNameRange(const pugi::xml_node& element, Selection& selection) {
  selection.nameRange = ReadTextRange(element, "FromName", "ToName");
}

BalanceFilter ReadBalanceFilter(const pugi::xml_node& element) {
  // The second text of each pair is what BalanceFilter compares by; it does not go into a query.
  // The views point at literals, so they stay valid in the filter this returns.
  static constexpr std::pair<std::string_view, std::string_view> kOperators[] = {
      {"LessThan", "<"}, {"LessThanEqual", "<="}, {"Equal", "="},
      {"GreaterThan", ">"}, {"GreaterThanEqual", ">="}};
  std::string_view sqlOperator;
  std::optional<int64_t> amount;
  for (pugi::xml_node child : element.children()) {
    const std::string_view tag = child.name();
    const std::string text = LeafText(child);
    if (tag == "Operator") {
      for (const auto& [name, sql] : kOperators)
        if (name == text) sqlOperator = sql;
      if (sqlOperator.empty()) Refuse("\"" + text + "\" is not a valid Operator.");
    } else if (tag == "Amount") {
      amount = ReadAmount(tag, text);
      if (!amount) Refuse("\"" + text + "\" is not a valid Amount.");
    } else {
      Unexpected(child);
    }
  }
  // The amount is an optional so that a filter on 0.00 is told apart from one without an Amount.
  if (sqlOperator.empty() || !amount) Refuse("TotalBalanceFilter needs an Operator and an Amount.");
  return {sqlOperator, *amount};
}

// One filter element of a list query; type is null for the entity query,
// which knows only the filters common to all name lists.
void ReadFilter(const pugi::xml_node& element, const RecordType* type, ListQuery& query) {
  Selection& selection = query.selection;
  const std::string_view tag = element.name();
  if (tag == "MaxReturned") {
    const auto count = ParseInteger(LeafText(element));
    // 0 has to be refused here, because within a Selection a maxReturned of 0 means no limit.
    if (!count || *count < 1) Refuse("MaxReturned must be a number above 0.");
    selection.maxReturned = *count;
  } else if (tag == "ActiveStatus") {
    selection.active = ReadActiveStatus(element);
  } else if (tag == "FromModifiedDate") {
    selection.fromModified = ReadDateBound(element, false);
  } else if (tag == "ToModifiedDate") {
    selection.toModified = ReadDateBound(element, true);
  } else if (tag == "NameFilter") {
    ReadNameFilter(element, selection);
  } else if (tag == "NameRangeFilter") {
    ReadNameRange(element, selection);
  } else if (tag == "TotalBalanceFilter" && type && !type->balance.balance.empty()) {
    // Only a type that has a balance takes this filter. For other types, and for the group queries
    // with their null type, the element falls through to the last branch as unexpected.
    query.balance = ReadBalanceFilter(element);
  } else if (tag == "DoneStatus" && type && type->category == "IsDone") {
    selection.category = ReadDoneStatus(element);
  } else if (type && !type->category.empty() && tag == type->category) {
    const std::string value = LeafText(element);
    // A type's category has to name one of its own fields, with the choices listed there: the
    // filter accepts exactly those values.
    const FieldSpec* field = type->Field(type->category, false);
    bool known = false;
    for (std::string_view choice : field->choices) known = known || choice == value;
    if (!known) Refuse("\"" + value + "\" is not a valid " + std::string(tag) + ".");
    selection.category = value;
  } else {
    Unexpected(element);
  }
}

ListQuery ReadQuery(MessageContext& message, const RecordType* type) {
  ListQuery query;
  bool filtered = false;
  for (pugi::xml_node element : message.in.children()) {
    const std::string_view tag = element.name();
    if (tag == "ListID") {
      query.selection.listIds.push_back(LeafText(element));
    } else if (tag == "FullName") {
      query.selection.fullNames.push_back(LeafText(element));
    } else if (tag == "OwnerID") {
      RequireVersion(message, element, k2_0);
      query.owners.push_back(LeafText(element));
    } else if (tag == "IncludeRetElement") {
      RequireVersion(message, element, k4_0);
      if (!query.include) query.include.emplace();
      query.include->push_back(LeafText(element));
    } else {
      // Whatever is not handled above counts as a filter, MaxReturned and ActiveStatus included.
      // OwnerID and IncludeRetElement only shape the answer, so they may accompany a ListID or
      // FullName.
      filtered = true;
      ReadFilter(element, type, query);
    }
  }
  if (!query.selection.listIds.empty() || !query.selection.fullNames.empty()) {
    // A query by identity names its records; no other filter goes with it.
    if (filtered) Refuse("ListID and FullName take no other filter in " + std::string(message.in.name()) + ".");
    // A record asked for by name is answered even when it is inactive.
    query.selection.active = ActiveStatus::All;
  }
  return query;
}

bool Included(const ListQuery& query, std::string_view tag) {
  // Without any IncludeRetElement everything is answered. Once there is one, the list is exact:
  // even ListID is left out of the answer unless it is named.
  if (!query.include) return true;
  for (const std::string& included : *query.include)
    if (included == tag) return true;
  return false;
}

void AppendRecord(MessageContext& message, const ListQuery& query, LedgerFigures& figures, const StoredRecord& record) {
  // A record answered whole, with nothing from the books, goes into the
  // response as the text it is stored as, when printing it would give that
  // text; a damaged one fails below.
  const RecordType& type = *FindRecordType(record.type);
  const bool fromLedger = AnswersFromLedger(type);
  // Append answers false when the stored text cannot be used as it is, and the record then takes
  // the longer way below.
  if (!fromLedger && !query.include && query.owners.empty() && message.request.stored.Append(message.out, record.ret))
    return;
  pugi::xml_node ret = AppendStored(message.out, record.ret, record.listId);
  // The figures go in before the trimming, so that an element from the books is also dropped when
  // the query does not ask for it.
  if (fromLedger) figures.Answer(type, ret);
  if (query.include) {
    for (pugi::xml_node child = ret.first_child(); child;) {
      // The next sibling is fetched first, since a removed child can no longer lead to it.
      const pugi::xml_node next = child.next_sibling();
      if (!Included(query, child.name())) ret.remove_child(child);
      child = next;
    }
  }
  // Custom field values are added after the trimming, so DataExtRet needs its own test against the
  // list; this also saves reading values that would not be answered.
  if (!query.owners.empty() && Included(query, "DataExtRet"))
    AppendCustomFieldValues(message.request.file.Db(), ret, record.listId, query.owners);
}

int AppendSelection(MessageContext& message, const ListQuery& query) {
  int count = 0;
  LedgerFigures figures(message.request);
  if (!query.balance) {
    message.request.records.Select(query.selection, [&](const StoredRecord& record) {
      AppendRecord(message, query, figures, record);
      ++count;
      return true;
    });
    return count;
  }
  // The balances are the books', which the store does not select on: the
  // records are filtered, and counted to the most asked for, here.
  Selection all = query.selection;
  // The limit is lifted for the store, which would otherwise count records the balance then rules
  // out. With balances 0, 50 and 80, a filter of more than 0 and a limit of 2, the store would
  // stop after 50 and only one record would be answered.
  all.maxReturned = 0;
  message.request.records.Select(all, [&](const StoredRecord& record) {
    // Returning true passes over this record and goes on to the next.
    if (!query.balance->Holds(figures.BalanceFiltered(*FindRecordType(record.type), record))) return true;
    AppendRecord(message, query, figures, record);
    ++count;
    // The count already includes this record, so a limit of 2 ends the selection right after the
    // second match.
    return query.selection.maxReturned == 0 || count < query.selection.maxReturned;
  });
  return count;
}

}  // namespace

Status AnswerListQuery(MessageContext& message) {
  const RecordType& type = *message.type;
  // The query is read before the permission is looked at, so a malformed request fails as
  // malformed even for an application that may not use the type.
  ListQuery query = ReadQuery(message, &type);
  if (!message.request.file.MayUse(type.name)) return PermissionDenied();
  query.selection.types = {type.name};
  // An empty result has a status of its own, distinct from success.
  return AppendSelection(message, query) > 0 ? Success() : NothingFound();
}

namespace {

// A query over every record type of a name group, with the filters that
// all of them know.
Status AnswerGroupQuery(MessageContext& message, std::string_view group) {
  ListQuery query = ReadQuery(message, nullptr);
  // Types the application may not use are left out of the selection but remembered. Records found
  // among the rest turn the refusal into a warning that keeps its code and message; with none
  // found, the refusal itself is the answer.
  bool denied = false;
  for (const RecordType& type : RecordTypes()) {
    if (type.group != group) continue;
    if (message.request.file.MayUse(type.name))
      query.selection.types.push_back(type.name);
    else
      denied = true;
  }
  const int count = AppendSelection(message, query);
  if (denied) {
    // The names the application may see still answer, with a warning.
    const Status refused = PermissionDenied();
    return count > 0 ? Warning(refused.code, refused.message) : refused;
  }
  return count > 0 ? Success() : NothingFound();
}

}  // namespace

Status AnswerEntityQuery(MessageContext& message) { return AnswerGroupQuery(message, kEntityGroup); }

Status AnswerTermsQuery(MessageContext& message) { return AnswerGroupQuery(message, kTermsGroup); }

Status AnswerItemQuery(MessageContext& message) { return AnswerGroupQuery(message, kItemGroup); }

namespace {

// A stocked item opens with the stock its add gives: its quantity on hand
// at the total value given, else at what it was bought for. Its average cost
// is that value over that quantity, else what it was bought for.
void ComputeOpeningStock(const RecordType& type, const pugi::xml_node& input, ComputedFields& computed) {
  // A type counts as stocked when its table has an AverageCost field, so a new stocked type needs
  // no change here.
  const bool stocked =
      std::ranges::any_of(type.fields, [](const FieldSpec& field) { return field.tag == "AverageCost"; });
  if (!stocked) return;
  // An element that is missing or does not parse counts as 0.
  const auto amount = [&](const char* tag) { return ParseAmount(LeafText(input.child(tag))).value_or(0); };
  // It is the presence of TotalValue that matters, not its amount: a stock of 10 given at 0.00
  // opens at an average cost of 0, not at its PurchaseCost.
  const bool valued = input.child("TotalValue");
  const auto fromValue = DivideAmounts(amount("TotalValue"), amount("QuantityOnHand"));
  // With 10 on hand and a TotalValue of 45.00 the cost is 4.50. With no TotalValue and a
  // PurchaseCost of 5.00 the cost is 5.00 and the value below 50.00. When the division has no
  // result, the PurchaseCost stands in for the cost while a given TotalValue is kept.
  const int64_t cost = valued && fromValue ? *fromValue : amount("PurchaseCost");
  computed["AverageCost"] = FormatDecimals(cost);
  computed["TotalValue"] =
      FormatAmount(valued ? amount("TotalValue") : WholeCents(Extended(amount("QuantityOnHand"), cost)));
}

}  // namespace

Status AnswerListAdd(MessageContext& message) {
  const RecordType& type = *message.type;
  const pugi::xml_node input = OnlyChild(message.in, std::string(type.name) + "Add");
  RequestContext& request = message.request;
  if (!request.file.MayUse(type.name)) return PermissionDenied();

  FieldReader reader(message, type.name, false);
  Identity identity;
  identity.name = NewRecordName(type, input);
  identity.isActive = ActiveFlag(SingleChild(input, "IsActive"), "true");
  identity.fullName = identity.name;
  std::optional<StoredRecord> parent;
  // Owns the node that identity.parentRef points to, so it has to live until WriteInto has copied
  // it.
  pugi::xml_document parentDoc;
  if (const pugi::xml_node parentRef = SingleChild(input, "ParentRef"); parentRef && type.hierarchical)
    parent = reader.Resolve(type.name, parentRef);
  if (parent) {
    if (const auto refused = DiffersFromParent(type, input, {}, *parent)) return *refused;
    identity.fullName = parent->fullName + ":" + identity.name;
    identity.parentRef = AppendReference(parentDoc, "ParentRef", *parent);
    identity.sublevel = std::to_string(parent->sublevel + 1);
  } else {
    identity.sublevel = "0";
  }
  // A name has to be free in the whole group of the type, not just among records of the type
  // itself. The full name is what is compared, so the same name may be used below two different
  // parents. The empty last argument stands where a modify passes its own ListID.
  if (!type.nameTag.empty() && request.records.NameTaken(type.group, identity.fullName, ""))
    return NameInUse(identity.fullName);

  // The time is taken once, so that the ListID, TimeCreated and TimeModified all rest on the same
  // moment.
  const automation::Date now = request.Now();
  identity.listId = request.file.NewListId(now);
  identity.timeCreated = identity.timeModified = FormatDateTime(now);
  identity.editSequence = request.file.NewEditSequence();

  // Values worked out here rather than copied from the request, by field tag; Assemble gets them
  // along with the input.
  ComputedFields computed;
  int64_t opening = 0;
  if (!type.balance.opening.empty()) {
    const pugi::xml_node given = input.child(std::string(type.balance.opening).c_str());
    const std::string text = given ? LeafText(given) : std::string();
    // A record added without an opening balance opens at 0.
    if (!text.empty()) opening = ParseAmount(text).value_or(0);
    computed[type.balance.balance] = FormatAmount(opening);
  }
  ComputeOpeningStock(type, input, computed);
  if (type.name == "Account")
    if (std::string kind = SpecialKindOfNewAccount(request, identity.fullName, input.child_value("AccountType"));
        !kind.empty())
      computed["SpecialAccountType"] = std::move(kind);

  pugi::xml_document doc;
  // The identity goes in first, because its elements open the Ret element and Assemble fills in
  // the rest after them.
  pugi::xml_node ret = identity.WriteInto(doc, type);
  reader.Assemble(type.fields, input, {}, ret, computed,
                  [&](std::string_view tag) { return IsAddIdentity(type, tag); });
  // The record is stored first, then its opening balance posted, and only then are the figures
  // read, so that the answer already counts the opening posting. They are filled into the copy in
  // the response; the node that was saved stays without them.
  request.records.Save(type, ret);
  PostOpeningBalance(request, type.name, ret, input);
  LedgerFigures(request).Answer(type, message.out.append_copy(ret));
  return Success();
}

namespace {

bool IsOfNames(std::string_view accountType) {
  return accountType == "AccountsReceivable" || accountType == "AccountsPayable";
}

// The names' balances are what receivables and payables hold: an account
// with postings may not become either, nor stop being one.
void RequireNamesKeptOnAccount(RequestContext& request, const pugi::xml_node& stored, const pugi::xml_node& ret) {
  const std::string_view before = stored.child_value("AccountType");
  const std::string_view after = ret.child_value("AccountType");
  // Going from receivables to payables is a change too, so one side being of names is enough to go
  // on to the postings.
  if (before == after || (!IsOfNames(before) && !IsOfNames(after))) return;
  // Ledger::Replace fixes each posting's name_balance from the account type at the time it writes.
  // A later change of type would leave those figures as they were, and customers' and vendors'
  // balances would no longer match the account.
  if (!request.ledger.IsPostedTo(ret.child_value("ListID"))) return;
  throw MessageFailed(InUse("Account", ret.child_value("FullName"), "changed to another AccountType"));
}

// What an item holds in stock stands on its asset account: while it holds
// any, the account stays.
void RequireStockKeptOnAccount(RequestContext& request, std::string_view type, const pugi::xml_node& stored,
                               const pugi::xml_node& ret) {
  const std::string_view before = stored.child("AssetAccountRef").child_value("ListID");
  if (before == ret.child("AssetAccountRef").child_value("ListID")) return;
  // No date is given, so moves of any date count, later ones included.
  const StockLevel held = request.ledger.StockOf(ret.child_value("ListID"));
  // Both have to be zero: a value left over on a quantity of 0 still stands on the old asset
  // account.
  if (held.quantity == 0 && held.value == 0) return;
  throw MessageFailed(InUse(type, ret.child_value("FullName"), "changed in its AssetAccountRef while it holds stock"));
}

}  // namespace

Status AnswerListMod(MessageContext& message) {
  const RecordType& type = *message.type;
  const pugi::xml_node input = OnlyChild(message.in, std::string(type.name) + "Mod");
  RequestContext& request = message.request;
  const std::string listId = RequiredText(input, "ListID");
  const std::string editSequence = RequiredText(input, "EditSequence");
  if (!request.file.MayUse(type.name)) return PermissionDenied();
  const auto record = request.records.ById(listId);
  // A ListID that belongs to a record of another type is answered as not found, just like an
  // unknown one.
  if (!record || record->type != type.name) return NotFound(listId);
  // The sender has to give the EditSequence it last saw. Every modify sets a new one, so a change
  // based on an older state of the record is turned away instead of overwriting what came in
  // between.
  if (record->editSequence != editSequence) return StaleEditSequence(editSequence);

  const pugi::xml_document storedDoc = ParseStored(*record);
  // Points into storedDoc, as does identity.parentRef when the record stays where it is, so
  // storedDoc has to live until the end of the modify.
  const pugi::xml_node stored = storedDoc.document_element();
  Identity identity;
  identity.listId = listId;
  identity.timeCreated = record->timeCreated;
  identity.name = record->name;
  if (const pugi::xml_node name = SingleChild(input, "Name")) {
    identity.name = LeafText(name);
    if (identity.name.empty()) Refuse(std::string(input.name()) + " needs a Name.");
    RequireValidName(identity.name);
  }
  FieldReader reader(message, type.name, true);
  pugi::xml_document parentDoc;
  std::string parentId = record->parentId;
  // An empty node, whether the type does not move or the request has no ParentRef, means the
  // record stays below its present parent.
  const pugi::xml_node moveTo =
      type.modParent == ModParent::Moves ? SingleChild(input, "ParentRef") : pugi::xml_node();
  if (moveTo) {
    const std::optional<StoredRecord> parent = reader.Resolve(type.name, moveTo);
    if (parent) {
      // This has to come before anything is saved; a record moved below its own descendant would
      // cut the branch off from the top and close it into a loop.
      if (IsAtOrBelow(request.records, *parent, listId))
        return BelowItself(type, record->fullName, parent->fullName);
      if (const auto refused = DiffersFromParent(type, input, stored, *parent)) return *refused;
      identity.parentRef = AppendReference(parentDoc, "ParentRef", *parent);
    }
    // A ParentRef that resolves to no record takes the record to the top, at sublevel 0 and
    // without a parent reference.
    identity.sublevel = std::to_string(parent ? parent->sublevel + 1 : 0);
    parentId = parent ? parent->listId : std::string();
  } else {
    identity.parentRef = stored.child("ParentRef");
    identity.sublevel = stored.child_value("Sublevel");
  }
  // Built from the parent's full name as its reference shows it, which PropagateFullName keeps
  // current when the parent is renamed.
  identity.fullName = identity.parentRef
                          ? std::string(identity.parentRef.child_value("FullName")) + ":" + identity.name
                          : identity.name;
  // Comparing full names catches a move as well as a new name. NameTaken gets the record's own
  // ListID, so that its own name does not stand in its way.
  const bool renamed = identity.fullName != record->fullName;
  if (renamed && request.records.NameTaken(type.group, identity.fullName, listId))
    return NameInUse(identity.fullName);
  const pugi::xml_node active = SingleChild(input, "IsActive");
  // The version is checked only when the element is there, so older requests that leave IsActive
  // alone still pass.
  if (active) RequireVersion(message, active, type.activeModSince);
  identity.isActive = ActiveFlag(active, stored.child_value("IsActive"));
  identity.timeModified = FormatDateTime(request.Now());
  identity.editSequence = request.file.NewEditSequence();

  pugi::xml_document doc;
  pugi::xml_node ret = identity.WriteInto(doc, type);
  reader.Assemble(type.fields, input, stored, ret, {},
                  [&](std::string_view tag) { return IsModIdentity(type, tag); });
  // Both checks compare the stored record with the finished one, so they can run only after
  // Assemble, and they have to run before Save, since they refuse by throwing.
  if (type.name == "Account") RequireNamesKeptOnAccount(request, stored, ret);
  if (IsStocked(*record)) RequireStockKeptOnAccount(request, type.name, stored, ret);
  request.records.Save(type, ret);
  if (renamed) {
    const int sublevel = static_cast<int>(ParseInteger(identity.sublevel).value_or(0));
    // The record itself is saved by now with its new name; this carries the name on to the records
    // that refer to it and to those below it.
    PropagateFullName(request, listId, identity.fullName, sublevel);
  }
  LedgerFigures(request).Answer(type, message.out.append_copy(ret));
  return Success();
}

Status AnswerListDel(MessageContext& message) {
  std::string typeName;
  std::string listId;
  for (pugi::xml_node element : message.in.children()) {
    const std::string_view tag = element.name();
    // A second ListDelType or ListID no longer finds its variable empty and is reported as
    // unexpected, so one request deletes one record.
    if (tag == "ListDelType" && typeName.empty())
      typeName = LeafText(element);
    else if (tag == "ListID" && listId.empty())
      listId = LeafText(element);
    else
      Unexpected(element);
  }
  const RecordType* type = FindRecordType(typeName);
  if (type == nullptr) Refuse("Fenwold does not know the list type \"" + typeName + "\".");
  if (listId.empty()) Refuse("ListDelRq needs a ListID.");
  RequestContext& request = message.request;
  if (!request.file.MayUse(type->name)) return PermissionDenied();
  const auto record = request.records.ById(listId);
  if (!record || record->type != type->name) return NotFound(listId);
  // A record that others refer to stays, or their references would point at nothing.
  if (request.records.IsReferenced(listId)) return InUse(type->name, record->fullName);

  request.records.Remove(listId);
  // An opening balance is posted under the ListID of its record, so removing that id as a
  // transaction takes those postings and any stock moves along.
  request.ledger.Remove(listId);
  RemoveCustomFieldValues(request.file.Db(), listId);
  const std::string deleted = FormatDateTime(request.Now());
  // The log keeps the type, full name and creation time, which cannot be looked up once the record
  // is gone. The deletion time is the same text the response gives.
  request.records.LogDeletion({record->type, listId, record->fullName, record->timeCreated, deleted});

  AppendText(message.out, "ListDelType", type->name);
  AppendText(message.out, "ListID", listId);
  AppendText(message.out, "TimeDeleted", deleted);
  AppendText(message.out, "FullName", record->fullName);
  return Success();
}

Status AnswerListDeletedQuery(MessageContext& message) {
  std::vector<std::string> types;
  std::string from;
  std::string to;
  for (pugi::xml_node element : message.in.children()) {
    const std::string_view tag = element.name();
    if (tag == "ListDelType") {
      // ListDelType may be repeated, and the deletions of all the types named are answered
      // together.
      types.push_back(LeafText(element));
      if (types.back().empty()) Refuse("ListDelType must name a list type.");
    } else if (tag == "DeletedDateRangeFilter") {
      // Without this filter both bounds stay empty.
      ReadDateFilter(element, "Deleted", from, to);
    } else {
      Unexpected(element);
    }
  }
  if (types.empty()) Refuse("ListDeletedQueryRq needs a ListDelType.");
  // The answer comes from the log alone, as the records themselves no longer exist; the texts
  // passed along are element names for the response.
  return AnswerDeletions(message, message.request.records.Deletions(types, from, to),
                         {"ListDeletedRet", "ListDelType", "ListID", "FullName", true});
}

}  // namespace pellamor::fenwold
