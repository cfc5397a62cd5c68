#include "pellamor/base/ListCollection.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/ClientPaths.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/VbConvert.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Object;
using automation::Ref;
using automation::Variant;

namespace {

// The builder a caller hands over; Nothing is error 91, from the list's record name.
xmlBldr& GivenBuilder(const Ref<xmlBldr>& builder, std::string_view source) {
  if (!builder) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, std::string(source));
  return *builder;
}

}  // namespace

ListCollection::ListCollection(const ListPolicy& policy, ListCallbacks callbacks)
    : RecordCollection(policy.type, policy.keys, policy.savedRecords),
      policy_(policy),
      callbacks_(std::move(callbacks)) {}

ListCollection::~ListCollection() = default;

// ---- Membership ----

int32_t ListCollection::KeyedAdd(const Ref<Record>& record) {
  members_.AddUnderOwnKey(record);
  return Count();
}

int32_t ListCollection::AddExisting(const Ref<pmListObject>& oNew) {
  if (IsMaster()) throw errors::NotOnMaster.Error(policy_.type.name);
  return KeyedAdd(RecordOfThisList(oNew));
}

// A caller's object that the engine is to keep or write: Nothing is error 91,
// a record of another list error 13, before anything is changed.
Ref<Record> ListCollection::RecordOfThisList(const Ref<Object>& object) const {
  const std::string source(policy_.type.name);
  if (!object) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, source);
  Ref<Record> record = object.As<Record>();
  if (!record || !HoldsKindOf(*record))
    throw automation::RuntimeError(automation::errors::TypeMismatch, source, "the object is no record of this list");
  return record;
}

bool ListCollection::HoldsKindOf(const Record& record) const {
  if (policy_.type.kinds.empty()) return record.ObjectType() == policy_.type.objectType;
  return std::find(policy_.type.kinds.begin(), policy_.type.kinds.end(), record.ObjectType()) !=
         policy_.type.kinds.end();
}

int32_t ListCollection::IndexOfMember(const Object& record) const { return members_.PositionOf(record); }

// ---- Add ----

namespace {

Variant InvokeAdd(Object& self, automation::Arguments& args, const void*) {
  ListCollection& collection = automation::detail::Self<ListCollection>(self);
  return Variant(Ref<Object>(collection.AddFromArguments(args)));
}

}  // namespace

Ref<Record> ListCollection::AddFromArguments(automation::ArgumentsView args) {
  return AddRecord(args, policy_.type.make(), policy_.adds.parameters);
}

Ref<Record> ListCollection::AddRecord(automation::ArgumentsView args, Ref<Record> record, AddRows parameters) {
  automation::detail::CheckArity(args, parameters.Arguments());
  if (policy_.adds.errors == Adds::Errors::Cleared) errors_->Clear();
  if (policy_.adds.on == Adds::On::Master) RequireMaster();
  ApplyAddRows(*record, parameters, args);
  members_.Append(record);
  MemberAdded(*record);
  return record;
}

void ListCollection::MemberAdded(Record& record) {
  if (policy_.adds.parts == Adds::Parts::New) record.MarkLoadedAsNew();
  if (policy_.hierarchy == Hierarchy::ParentLinked) LinkChild(*this, record);
}

// A refused rename changes nothing: the member's own key and the new one are
// checked before the name is set, so the member keeps its name, its key and
// its place.
void ListCollection::RenameMember(const Ref<Record>& record, const std::string& NewName) {
  if (record->ObjectState() == foObjectStateNew) {
    record->SetName(NewName);
    return;
  }
  const Variant oldKey(record->CollectionKey());
  Item(oldKey);  // a member not held under its key raises the member set's error here
  const std::string newFullName = FullNameAfterRename(*record, NewName);
  if (members_.KeyHeldByOther(newFullName, *record)) members_.RaiseKeyTaken(newFullName, newFullName);
  record->SetName(NewName);
  Remove(oldKey);
  KeyedAdd(record);
}

std::string ListCollection::FullNameAfterRename(const Record& record, const std::string& NewName) {
  const std::string parent = record.Parent();
  return parent.empty() ? NewName : parent + ":" + NewName;
}

automation::Member ListCollection::AddMember() { return {"Add", automation::MemberKind::Method, &InvokeAdd}; }

// ---- Queries ----

// A list loads its answers as rows, its members made when first needed.
ListQueries ListCollection::QueryRoad() {
  return ListQueries({policy_.type, policy_.queries, policy_.customFields, policy_.refusals, keys_},
                     {members_, *errors_, Builder(), [this] { return QueryStem(); }, [this] { return ExportName(); },
                      includeDataExtensions_, [this](const xmldom::Node& ret) { return ReadMember(ret); },
                      [this] { MembersLoaded(); }, [this](const RowRef& ret) { return ReadMember(ret); },
                      RowMembers()});
}

// The rows are checked by records of the list that read none of them, one
// for each kind of record the rows name, made for the first row of its kind,
// so that a query answered from the members makes none; a row checked is a
// Ret element read.
MemberSet::RowLoading ListCollection::RowMembers() {
  using Checker = std::pair<std::string, Ref<Record>>;
  return {[this](const MemberSet::LoadedRow& row) { return ReadMember(row); },
          [this, checkers = std::vector<Checker>()](const RowNode& row) mutable {
            const std::string_view kind = row.ElementBaseName();
            auto checker = std::find_if(checkers.begin(), checkers.end(),
                                        [kind](const Checker& held) { return held.first == kind; });
            if (checker == checkers.end())
              checker = checkers.insert(checkers.end(), {std::string(kind), NewMemberFor(kind)});
            if (!checker->second->CheckRow(row)) return false;
            RetRead(kind);
            return true;
          }};
}

xmldom::Document ListCollection::SendQuery(const QueryElements& elements, bool withRequestID,
                                           bool withCustomFields) {
  return QueryRoad().Send(elements, withRequestID, withCustomFields);
}

std::string ListCollection::QueryStem() const {
  return callbacks_.queryStem ? callbacks_.queryStem() : MessageStem(policy_.type.objectType);
}

std::string ListCollection::ExportName() const {
  return callbacks_.exportName ? callbacks_.exportName() : std::string(policy_.type.name);
}

int32_t ListCollection::QueryList(const QueryElements& elements, const std::string& sMDBPath, QueryLoad load,
                                  bool withRequestID, bool withCustomFields) {
  return QueryRoad().List(elements, sMDBPath, load, withRequestID, withCustomFields);
}

Ref<Record> ListCollection::QueryOne(const QueryElements& elements, const std::string& sMDBPath,
                                         bool withRequestID, bool withCustomFields) {
  return QueryRoad().One(elements, sMDBPath, withRequestID, withCustomFields);
}

int32_t ListCollection::QueryByStatus(fwEnumActiveStatus status, int32_t MaxReturned, const std::string& sMDBPath,
                                      const QueryElements& moreElements) {
  return QueryRoad().ByStatus(status, MaxReturned, sMDBPath, moreElements);
}

int32_t ListCollection::GetAll(const ListQuery& given) {
  return QueryByStatus(fwStatusAny, given.MaxReturned.value_or(0), given.sMDBPath.value_or(""));
}

int32_t ListCollection::GetActive(const ListQuery& given) {
  return QueryByStatus(fwStatusActive, given.MaxReturned.value_or(0), given.sMDBPath.value_or(""));
}

int32_t ListCollection::GetByNameRange(const std::string& FromName, const std::string& ToName, const ListQuery& given) {
  return QueryRoad().ByNameRange(FromName, ToName, given.MaxReturned, given.sMDBPath.value_or(""));
}

int32_t ListCollection::GetByNameMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                                       const ListQuery& given) {
  return QueryRoad().ByNameMatch(MatchString, MatchType, given.MaxReturned, given.sMDBPath.value_or(""));
}

int32_t ListCollection::GetByDateSpan(automation::Date FromDate, automation::Date ToDate, const ListQuery& given) {
  return QueryRoad().ByDateSpan(FromDate, ToDate, given.MaxReturned, given.sMDBPath.value_or(""));
}

int32_t ListCollection::GetByListIDs(const automation::BoundedArray<std::string>& sListID, const ExportQuery& given) {
  QueryRoad().Each("ListID", sListID, given.sMDBPath.value_or(""));
  return 0;
}

int32_t ListCollection::FilteredQuery(const QueryElements& filter, std::optional<int32_t> MaxReturned,
                                      const std::optional<std::string>& sMDBPath, bool withCustomFields) {
  return QueryRoad().Filtered(filter, MaxReturned, sMDBPath.value_or(""), withCustomFields);
}

Ref<pmListObject> ListCollection::GetByFullName(const std::string& sFullName, const ExportQuery& given) {
  return QueryRoad().ByFullName(sFullName, given.sMDBPath.value_or(""));
}

Ref<pmListObject> ListCollection::GetByListID(const std::string& sListID, const ExportQuery& given) {
  if (const Ref<Record>* held = ListQueries::HeldByListID(members_, *errors_, sListID)) return *held;
  return QueryRoad().NotHeldByListID(sListID, given.sMDBPath.value_or(""));
}

// ---- Commit ----

CommitPass ListCollection::CommitPassOfList() {
  return CommitPass({policy_.type, policy_.writes, policy_.commit, policy_.refusals}, members_, *errors_);
}

bool ListCollection::AddMemberRequest(const Ref<Record>& record, xmlBldr& builder, bool bAsQueryRs,
                                      int32_t requestID) {
  return CommitPassOfList().WriteRequest(record, builder, bAsQueryRs, requestID);
}

int32_t ListCollection::AddAllRequests(xmlBldr& builder, bool bAsQueryRs) {
  return CommitPassOfList().WriteAll(builder, bAsQueryRs);
}

// The builder of a commit: the collection's own, or one apart from it that
// the collection keeps between commits. A commit made while another runs
// (from an event of the first) is lent none and gets a new one. The room its
// request was written into goes with the commit: kept, a collection would
// hold as much as its last request (about as much again as its new records)
// for as long as it lives.
struct ListCollection::BuilderLoan {
  explicit BuilderLoan(ListCollection& lender)
      : collection(lender),
        builder(lender.policy_.commit.builder == CommitStyle::Builder::Own ? Ref<xmlBldr>(&lender.Builder())
                                                                               : Borrowed(lender.spareBuilder_)) {}
  BuilderLoan(const BuilderLoan&) = delete;
  BuilderLoan& operator=(const BuilderLoan&) = delete;
  ~BuilderLoan() {
    builder->ClearReleasingRoom();
    if (builder.get() != collection.builder_.get()) collection.spareBuilder_ = builder;
  }

  static Ref<xmlBldr> Borrowed(Ref<xmlBldr>& spare) {
    Ref<xmlBldr> taken = std::exchange(spare, nullptr);
    return taken ? taken : automation::New<xmlBldr>();
  }

  ListCollection& collection;
  const Ref<xmlBldr> builder;
};

CommitPass::StoredMembers ListCollection::StoredMembersWanted() const {
  if (!callbacks_.stored || (callbacks_.storedWanted && !callbacks_.storedWanted())) return {};
  return callbacks_.stored;
}

int32_t ListCollection::Commit(std::optional<Ref<Object>> OptionalMember) {
  // Nothing commits every member; any other object is validated late-bound.
  const Ref<Object> Member = OptionalMember.value_or(nullptr);
  RequireMaster();
  errors_->Clear();
  const BuilderLoan loan(*this);
  const Ref<xmlBldr>& builder = loan.builder;
  builder->NewClear();
  CommitPass pass = CommitPassOfList();
  const bool sent = pass.Send(Member, *builder, StoredMembersWanted());
  // The records that were stored keep their custom-field values even when
  // others failed and the commit raises for them.
  if (policy_.customFields != CustomFields::None && SessionReaches(FwXML(2))) pass.SaveCustomFields(Member);
  if (Session().errorMode) pass.RaiseFailures(sent ? builder.get() : nullptr);
  return errors_->Count();
}

// ---- Delete ----

int32_t ListCollection::Delete(const std::string& ListID, std::optional<bool> bRemove) {
  return DeleteAs(policy_.type.objectType, ListID, bRemove);
}

// The member that goes is the very record the lookup found, wherever it
// stands and whatever its key: a key may name another record (a to-do's
// key is its position) or none at all.
int32_t ListCollection::DeleteAs(foEnumListObjectType type, const std::string& ListID,
                                 std::optional<bool> bRemove) {
  // The lookup may read the record from the product and add it.
  const Ref<pmListObject> found = policy_.deletes == Deletes::WithoutLookup ? nullptr : GetByListID(ListID);

  const Ref<xmlBldr> builder = automation::New<xmlBldr>();
  builder->NewClear();
  builder->OpenAggregate("ListDelRq", "requestID", "1");
  builder->CreateElement("ListDelType", MessageStem(type));
  builder->CreateElement("ListID", ListID);
  builder->EndAggregate("ListDelRq");
  builder->NewSendRequest();
  if (builder->ErrNumber() != 0)
    throw automation::ComError(errors::DeleteRefused.number, std::string(policy_.type.name), builder->ErrMsg());
  if (!bRemove.value_or(true) || !found) return 0;
  if (const int32_t position = IndexOfMember(*found); position > 0) members_.RemoveAt(position);
  return 0;
}

// ---- Reading members ----

Ref<Record> ListCollection::ReadMember(const xmldom::Node& ret) {
  Ref<Record> record = NewMemberFor(ret.ElementBaseName());
  record->ParseRet(ret);
  RetRead(ret.ElementBaseName());
  return MemberRead(std::move(record));
}

Ref<Record> ListCollection::ReadMember(const RowRef& ret) {
  Ref<Record> record = NewMemberFor(ret.Node().ElementBaseName());
  record->ParseRet(ret);
  RetRead(ret.Node().ElementBaseName());
  return MemberRead(std::move(record));
}

// A parent made from a row takes its children from the rows of its load,
// which the members' walk of a load would have given it: at once, or when
// they are first asked for where the record waits for that.
Ref<Record> ListCollection::ReadMember(const MemberSet::LoadedRow& row) {
  Ref<Record> record = NewMemberFor(row.row.Node().ElementBaseName());
  record->ReadLoadedRow(row.row, row.checked);
  if (row.checked == RowChecked::No) RetRead(row.row.Node().ElementBaseName());
  MemberRead(record);
  if (policy_.hierarchy == Hierarchy::Flat) return record;
  const ChildRows children = row.set->ChildrenOf(row, ListType());
  if (!record->TakeChildrenLater(children)) LinkChildrenNamed(*record, children);
  return record;
}

// A list of several kinds makes the kind that the Ret element names.
Ref<Record> ListCollection::NewMemberFor(std::string_view retElement) const {
  return policy_.type.makeFor ? policy_.type.makeFor(retElement) : policy_.type.make();
}

Ref<Record> ListCollection::MemberRead(Ref<Record> record) {
  if (callbacks_.read) callbacks_.read(*record);
  return record;
}

void ListCollection::RetRead(std::string_view retElement) const {
  if (callbacks_.retRead) callbacks_.retRead(retElement);
}

void ListCollection::MembersLoaded() {
  if (callbacks_.loaded) callbacks_.loaded();
}

// ---- pmList ----

foEnumListType ListCollection::pmList_ListType() const { return policy_.type.listType; }
Ref<Object> ListCollection::pmList_NewEnum() const { return NewEnum(); }
Ref<pmListObject> ListCollection::pmList_Item(const Variant& vKey) const { return Item(vKey); }
Ref<pmErrors> ListCollection::pmList_Errors() const { return errors_; }
bool ListCollection::pmList_ItemExists(const Variant& vntIndexKey) const { return ItemExists(vntIndexKey); }
int32_t ListCollection::pmList_Count() const { return Count(); }
void ListCollection::pmList_Remove(const Variant& vntIndexKey) { Remove(vntIndexKey); }
void ListCollection::pmList_Clear() { Clear(); }
int32_t ListCollection::pmList_Commit() { return policy_.writes.mode == Writes::Mode::ReadOnly ? 0 : Commit(); }
bool ListCollection::pmList_Validate() { return policy_.writes.mode != Writes::Mode::ReadOnly && Validate(); }

int32_t ListCollection::pmList_GetActive(int32_t MaxReturned, const std::string& sMDBPath) {
  return QueryByStatus(fwStatusActive, MaxReturned, sMDBPath);
}

int32_t ListCollection::pmList_GetAll(int32_t MaxReturned, const std::string& sMDBPath) {
  return QueryByStatus(fwStatusAny, MaxReturned, sMDBPath);
}

Ref<pmListObject> ListCollection::pmList_GetByFullName(const std::string& sFullName) {
  return GetByFullName(sFullName);
}

Ref<pmListObject> ListCollection::pmList_GetByListID(const std::string& sListID) { return GetByListID(sListID); }

bool ListCollection::pmList_AddRequests(const Ref<xmlBldr>& oXmlBldr, bool bAsQueryRs) {
  return AddAllRequests(GivenBuilder(oXmlBldr, policy_.type.name), bAsQueryRs) > 0;
}

bool ListCollection::pmList_AddRequest(const Ref<pmListObject>& o, const Ref<xmlBldr>& oXmlBldr, bool bAsQueryRs,
                                       int32_t iRequestID) {
  const Ref<Record> record = RecordOfThisList(o);
  return AddMemberRequest(record, GivenBuilder(oXmlBldr, policy_.type.name), bAsQueryRs, iRequestID);
}

int32_t ListCollection::pmList_AddObject(const Ref<pmListObject>& o) { return KeyedAdd(RecordOfThisList(o)); }

}  // namespace pellamor
