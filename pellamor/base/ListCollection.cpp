#include "pellamor/base/ListCollection.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "pellamor/base/DatabaseHandOff.h"
#include "pellamor/core/ClientPaths.h"
#include "pellamor/core/DomElements.h"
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

// A key handed over as an object stands for its default member's value (a
// list reference stands for its full name).
Variant IndexValue(const Variant& vntIndexKey) {
  if (!vntIndexKey.IsObject()) return vntIndexKey;
  automation::Arguments none;
  return automation::InvokeDefault(*vntIndexKey.ToObject(), none);
}

// A position from 1; anything below is no position, which the member set refuses.
size_t PositionOf(const Variant& index) {
  const int32_t position = index.ToLong();
  return position < 1 ? 0 : static_cast<size_t>(position);
}

// The reason a file holds no save file, for the error that says so.
std::string UnreadableReason(const xmldom::Document& document, const std::string& FilePath) {
  if (document.ParseError().Failed()) return document.ParseError().reason;
  std::error_code ignored;
  return std::filesystem::exists(LocalPathOf(FilePath), ignored) ? "it holds no records" : "there is no such file";
}

// A number an attribute holds; nothing when it holds none.
std::optional<int32_t> NumberAttribute(const xmldom::Node& element, std::string_view name) {
  const std::string text = element.GetAttribute(name);
  if (!automation::IsNumericText(text)) return std::nullopt;
  return automation::CLng(automation::Val(text));
}

}  // namespace

ListCollection::ListCollection(const ListPolicy& policy)
    : policy_(policy), errors_(automation::New<pmErrors>()) {}

ListCollection::~ListCollection() = default;

xmlBldr& ListCollection::Builder() {
  if (!builder_) builder_ = automation::New<xmlBldr>();
  return *builder_;
}

// ---- Membership ----

const Ref<ListRecord>& ListCollection::Find(const Variant& vntIndexKey) const {
  const Variant index = IndexValue(vntIndexKey);
  if (index.Type() == automation::VarType::String) return members_.Item(index.AsString());
  return members_.Item(PositionOf(index));
}

Ref<ListRecord> ListCollection::Item(const Variant& vntIndexKey) const { return Find(vntIndexKey); }

bool ListCollection::ItemExists(const Variant& vntIndexKey) const {
  try {
    Find(vntIndexKey);
    return true;
  } catch (const automation::ComError&) {
    return false;
  }
}

Ref<Object> ListCollection::NewEnum() const {
  return automation::MakeEnumerator(std::vector<Variant>(members_.begin(), members_.end()));
}

void ListCollection::Remove(const Variant& vntIndexKey) {
  const Variant index = IndexValue(vntIndexKey);
  if (index.Type() == automation::VarType::String)
    members_.Remove(index.AsString());
  else
    members_.Remove(PositionOf(index));
}

Ref<pmErrors> ListCollection::Errors() const { return errors_; }

int32_t ListCollection::KeyedAdd(const Ref<ListRecord>& record) {
  if (members_.TryAdd(record, record->CollectionKey())) return Count();
  if (const LibraryError* taken = policy_.duplicateKey) {
    const std::string_view source = taken->source.empty() ? policy_.recordName : taken->source;
    throw automation::ComError(taken->number, std::string(source), taken->Describe(record->FullName()));
  }
  throw automation::RuntimeError(automation::errors::DuplicateKey);
}

void ListCollection::Append(const Ref<ListRecord>& record) { members_.Add(record, record->CollectionKey()); }

int32_t ListCollection::AddExisting(const Ref<pmListObject>& oNew) {
  if (isMaster_) throw errors::NotOnMaster.Error(policy_.recordName);
  return KeyedAdd(oNew.As<ListRecord>());
}

void ListCollection::RequireMaster() const {
  if (!isMaster_) throw errors::MasterOnly.Error(policy_.recordName);
}

int32_t ListCollection::IndexOfMember(const Object& record) const {
  int32_t position = 1;
  for (const Ref<ListRecord>& member : members_) {
    if (static_cast<const Object*>(member.get()) == &record) return position;
    ++position;
  }
  return 0;
}

void ListCollection::SetIncludeDataExtensions(bool value) {
  RequireVersion(FwXML(2));
  includeDataExtensions_ = value;
}

// ---- Queries ----

xmldom::Document ListCollection::SendQuery(const QueryElements& elements, bool withRequestID) {
  xmlBldr& builder = Builder();
  const std::string queryTag = MessageStem(policy_.objectType) + "QueryRq";
  builder.NewClear();
  if (withRequestID)
    builder.OpenAggregate(queryTag, "requestID", "1");
  else
    builder.OpenAggregateOnly(queryTag);
  if (elements) elements(builder);
  builder.AddDataExtTag(includeDataExtensions_, policy_.objectType);
  builder.EndAggregate(std::string_view(queryTag));
  return builder.NewSendRequest();
}

void ListCollection::WriteMaxReturned(xmlBldr& builder, std::optional<int32_t> MaxReturned) {
  if (MaxReturned.value_or(0) > 0) builder.CreateElement("MaxReturned", std::to_string(*MaxReturned));
}

// A refused request leaves one entry with the product's status and message.
bool ListCollection::StatusIsSuccess() {
  const xmlBldr& builder = Builder();
  if (builder.ErrNumber() == 0) return true;
  errors_->Add(builder.ErrNumber(), "", builder.ErrMsg());
  return false;
}

void ListCollection::ExportResponse(const xmldom::Document& response, const std::string& sMDBPath) {
  GenMakeDBRecs(FirstResponseElement(response), sMDBPath, std::string(policy_.recordName));
}

int32_t ListCollection::QueryList(const QueryElements& elements, const std::string& sMDBPath, QueryLoad load,
                                  bool withRequestID) {
  errors_->Clear();
  if (load == QueryLoad::ClearFirst) members_.Clear();
  const xmldom::Document response = SendQuery(elements, withRequestID);
  if (!StatusIsSuccess()) return Count();
  if (!sMDBPath.empty())
    ExportResponse(response, sMDBPath);
  else
    LoadRetList(FirstResponseElement(response));
  return Count();
}

Ref<ListRecord> ListCollection::QueryOne(const QueryElements& elements, const std::string& sMDBPath) {
  const xmldom::Document response = SendQuery(elements, false);
  if (!StatusIsSuccess()) return nullptr;
  if (!sMDBPath.empty()) {
    ExportResponse(response, sMDBPath);
    return nullptr;
  }
  const xmldom::Node ret = FirstChildElement(FirstResponseElement(response));
  if (!ret) return nullptr;
  Ref<ListRecord> record = policy_.newMember();
  record->ParseRet(ret);
  KeyedAdd(record);
  return record;
}

void ListCollection::LoadRetList(const xmldom::Node& queryResponse) {
  members_.Clear();
  ForEachChildElement(queryResponse, [&](const xmldom::Node& ret) {
    Ref<ListRecord> record = policy_.newMember();
    record->ParseRet(ret);
    KeyedAdd(record);
  });
  OnMembersLoaded();
}

int32_t ListCollection::QueryByStatus(fwEnumActiveStatus status, int32_t MaxReturned, const std::string& sMDBPath,
                                      const QueryElements& moreElements) {
  return QueryList(
      [&](xmlBldr& builder) {
        WriteMaxReturned(builder, MaxReturned);
        builder.CreateElement("ActiveStatus", EnumToXMLTag(status, foeActiveStatus));
        if (moreElements) moreElements(builder);
      },
      sMDBPath, QueryLoad::ClearFirst, policy_.statusQueryHasRequestID);
}

Ref<pmListObject> ListCollection::GetByFullName(const std::string& sFullName, std::optional<std::string> sMDBPath) {
  if (sFullName.empty()) return nullptr;
  errors_->Clear();
  if (const Ref<ListRecord>* held = members_.Find(sFullName)) return *held;
  return QueryOne([&](xmlBldr& builder) { builder.CreateElement("FullName", sFullName); }, sMDBPath.value_or(""));
}

Ref<pmListObject> ListCollection::GetByListID(const std::string& sListID, std::optional<std::string> sMDBPath) {
  if (sListID.empty()) return nullptr;
  errors_->Clear();
  if (const Ref<ListRecord> held = HeldByListID(sListID)) return held;
  return QueryOne([&](xmlBldr& builder) { builder.CreateElement("ListID", sListID); }, sMDBPath.value_or(""));
}

// The index answers a hit only after checking that the member it names still
// holds that ListID; otherwise the members are searched in order, and a hit
// there rebuilds the index. A miss costs the search alone, since a miss is
// followed by a request to the product anyway.
Ref<ListRecord> ListCollection::HeldByListID(const std::string& sListID) {
  if (const Ref<ListRecord>* indexed = IndexedByListID(sListID)) return *indexed;
  for (const Ref<ListRecord>& member : members_) {
    if (member->ListID() != sListID) continue;
    IndexListIDs();
    return member;
  }
  return nullptr;
}

const Ref<ListRecord>* ListCollection::IndexedByListID(const std::string& sListID) const {
  const auto entry = listIDKeys_.find(sListID);
  if (entry == listIDKeys_.end()) return nullptr;
  const Ref<ListRecord>* member = members_.Find(entry->second);
  return member && (*member)->ListID() == sListID ? member : nullptr;
}

// The first member holding a ListID wins, as in the search in order.
void ListCollection::IndexListIDs() {
  listIDKeys_.clear();
  for (const Ref<ListRecord>& member : members_) listIDKeys_.emplace(member->ListID(), member->CollectionKey());
}

// ---- Commit ----

bool ListCollection::AddMemberRequest(const Ref<ListRecord>& record, xmlBldr& builder, bool bAsQueryRs,
                                      int32_t requestID) {
  if (bAsQueryRs) {
    builder.InsertQueryRs(record, requestID);
    return false;
  }
  switch (record->RequestAtCommit()) {
    case ListRecord::CommitRequest::Add:
      builder.InsertAddRq(record, requestID);
      return true;
    case ListRecord::CommitRequest::Modify:
      builder.InsertModRq(record, requestID);
      return true;
    case ListRecord::CommitRequest::None:
      break;
  }
  return false;
}

int32_t ListCollection::AddAllRequests(xmlBldr& builder, bool bAsQueryRs) {
  WrittenRequests written;
  WriteAllRequests(builder, bAsQueryRs, written);
  return static_cast<int32_t>(written.size());
}

void ListCollection::WriteAllRequests(xmlBldr& builder, bool bAsQueryRs, WrittenRequests& written) {
  errors_->Clear();
  int32_t position = 1;
  for (const Ref<ListRecord>& member : members_) {
    if (!member->Validate())
      errors_->Add(errors::ValidateFailed, member->CollectionKey());
    else if (AddMemberRequest(member, builder, bAsQueryRs, position))
      written.emplace(position, member);
    ++position;
  }
}

// The one member is validated late-bound, so that any object with a Validate
// member passes this step; only a member of this collection is written.
void ListCollection::WriteMemberRequest(const Ref<Object>& Member, xmlBldr& builder, WrittenRequests& written) {
  if (!automation::Invoke(Member, "Validate").ToBool()) {
    errors_->Add(errors::ValidateFailed, automation::Invoke(Member, "CollectionKey").ToString());
    return;
  }
  const int32_t position = IndexOfMember(*Member);
  if (position == 0) {
    errors_->Add(errors::NotAMember, std::string(policy_.recordName));
    return;
  }
  const Ref<ListRecord>& member = members_.Item(static_cast<size_t>(position));
  if (AddMemberRequest(member, builder, false, position)) written.emplace(position, member);
}

// A member that the product stored re-reads itself from its Ret element; a
// New one moves to the end under its new key, the full name. The moves of a
// commit are made together, in response order, so that a commit of many new
// records takes them out of the collection in one pass. When a new key is
// taken already, the other records still find their places before the first
// such error is raised.
void ListCollection::Rekey(const std::vector<Ref<ListRecord>>& records) {
  if (records.empty()) return;
  std::unordered_set<const ListRecord*> moving;
  for (const Ref<ListRecord>& record : records) moving.insert(record.get());
  members_.RemoveIf([&](const Ref<ListRecord>& member) { return moving.count(member.get()) != 0; });
  std::exception_ptr firstFailure;
  for (const Ref<ListRecord>& record : records) {
    try {
      KeyedAdd(record);
    } catch (...) {
      if (!firstFailure) firstFailure = std::current_exception();
    }
  }
  if (firstFailure) std::rethrow_exception(firstFailure);
}

// One response, matched to its member by requestID; the member when the
// product stored it, Nothing otherwise.
Ref<ListRecord> ListCollection::ReadCommitResponse(const xmldom::Node& response, const WrittenRequests& written,
                                                   std::vector<Ref<ListRecord>>& rekeyed) {
  const std::optional<int32_t> requestID = NumberAttribute(response, "requestID");
  const auto request = requestID ? written.find(*requestID) : written.end();
  if (request == written.end()) return nullptr;  // answers no request of this commit
  const Ref<ListRecord>& member = request->second;
  const int32_t status = NumberAttribute(response, "statusCode").value_or(0);
  if (status != 0) {
    std::string message = response.GetAttribute("statusMessage");
    const std::string_view cut = policy_.refusedMessageAfter;
    if (const size_t at = cut.empty() ? std::string::npos : message.find(cut); at != std::string::npos)
      message.erase(0, at + cut.size());
    errors_->Add(errors::CommitFailed, member->CollectionKey());
    if (status == 3100)
      member->Errors()->Add(errors::NameExists, "Name");
    else
      member->Errors()->Add(errors::ProductRefused.number, std::string(policy_.refusedField), message);
    return nullptr;
  }
  const xmldom::Node ret = FirstChildElement(response);
  if (!ret) return nullptr;
  const bool wasNew = member->ObjectState() == foObjectStateNew;
  member->ParseRet(ret);
  if (wasNew) rekeyed.push_back(member);
  return member;
}

void ListCollection::ReadCommitResponses(const xmldom::Document& response, const WrittenRequests& written) {
  std::vector<Ref<ListRecord>> stored;
  std::vector<Ref<ListRecord>> rekeyed;
  ForEachChildElement(MessagesOf(response), [&](const xmldom::Node& answer) {
    if (Ref<ListRecord> member = ReadCommitResponse(answer, written, rekeyed)) stored.push_back(std::move(member));
  });
  Rekey(rekeyed);
  if (!stored.empty()) OnMembersStored(stored);
}

void ListCollection::RaiseCommitFailures(const xmlBldr* sentWith) const {
  if (errors_->Count() > 0) throw errors::CommitErrors.Error(policy_.recordName);
  if (sentWith && sentWith->ErrNumber() != 0)
    throw automation::ComError(sentWith->ErrNumber(), std::string(policy_.recordName), sentWith->ErrMsg());
}

void ListCollection::SaveCustomFields(const Ref<Object>& Member) {
  if (!Member) {
    for (const Ref<ListRecord>& member : members_)
      if (!member->ListID().empty()) member->SaveDataExtensions(member->ListID());
    return;
  }
  if (const Ref<ListRecord> record = Member.As<ListRecord>()) {
    if (!record->ListID().empty()) record->SaveDataExtensions(record->ListID());
    return;
  }
  automation::Invoke(Member, "SaveDataExtensions", {automation::Invoke(Member, "ListID")});
}

int32_t ListCollection::Commit(std::optional<Ref<Object>> OptionalMember) {
  const Ref<Object> Member = OptionalMember.value_or(nullptr);
  RequireMaster();
  errors_->Clear();
  const Ref<xmlBldr> builder =
      policy_.commitBuilder == ListPolicy::CommitBuilder::Own ? Ref<xmlBldr>(&Builder()) : automation::New<xmlBldr>();
  builder->NewClear();
  WrittenRequests written;
  if (Member)
    WriteMemberRequest(Member, *builder, written);
  else
    WriteAllRequests(*builder, false, written);
  const bool sent = !written.empty();
  if (sent) ReadCommitResponses(builder->NewSendRequest(), written);
  // The records that were stored keep their custom-field values even when
  // others failed and the commit raises for them.
  if (SessionReaches(FwXML(2))) SaveCustomFields(Member);
  if (Session().errorMode) RaiseCommitFailures(sent ? builder.get() : nullptr);
  return errors_->Count();
}

bool ListCollection::Validate() {
  errors_->Clear();
  bool allValid = true;
  for (const Ref<ListRecord>& member : members_) {
    if (member->Validate()) continue;
    errors_->Add(errors::ValidateFailed, member->CollectionKey());
    allValid = false;
  }
  return allValid;
}

// ---- Delete ----

int32_t ListCollection::Delete(const std::string& ListID, std::optional<bool> bRemove) {
  // The lookup may read the record from the product and add it.
  const Ref<pmListObject> found = GetByListID(ListID);
  const std::string key = found ? found.As<ListRecord>()->CollectionKey() : std::string();
  const bool held = found && members_.Contains(key);

  const Ref<xmlBldr> builder = automation::New<xmlBldr>();
  builder->NewClear();
  builder->OpenAggregate("ListDelRq", "requestID", "1");
  builder->CreateElement("ListDelType", EnumToDescription(policy_.objectType, foeObjectType));
  builder->CreateElement("ListID", ListID);
  builder->EndAggregate("ListDelRq");
  builder->NewSendRequest();
  if (builder->ErrNumber() != 0)
    throw automation::ComError(errors::DeleteRefused.number, std::string(policy_.recordName), builder->ErrMsg());
  if (bRemove.value_or(true) && held) members_.Remove(key);
  return 0;
}

// ---- Save files ----

int32_t ListCollection::SaveToXml(const std::string& FilePath) {
  xmlBldr& builder = Builder();
  builder.IOClear();
  int32_t position = 1;
  for (const Ref<ListRecord>& member : members_) {
    const bool inWindow = position >= xmlSaveStart_ && (xmlSaveEnd_ <= 0 || position <= xmlSaveEnd_);
    if (inWindow) AddMemberRequest(member, builder, true, position);
    if (xmlSaveEnd_ > 0 && position >= xmlSaveEnd_) break;
    ++position;
  }
  return builder.SaveToFile(FilePath);
}

void ListCollection::LoadSaveFile(const xmldom::Node& messages) {
  members_.Clear();
  ForEachChildElement(messages, [&](const xmldom::Node& block) {
    Ref<ListRecord> record = policy_.newMember();
    record->ParseRet(FirstChildElement(block));
    if (policy_.savedRecordsLoadAsNew) record->MarkLoadedAsNew();
    KeyedAdd(record);
  });
  OnMembersLoaded();
}

Ref<Object> ListCollection::LoadFromXml(const std::string& FilePath) {
  const xmldom::Document document = Builder().ReadXml(FilePath);
  const xmldom::Node messages = MessagesOf(document);
  // Only a save file's own envelope is read: any other document would
  // replace the members with nothing.
  if (!messages || document.DocumentElement().BaseName() != "Pellamor" || messages.BaseName() != "FWXMLMsgsRq")
    throw automation::ComError(errors::SaveFileUnreadable.number, std::string(policy_.recordName),
                               errors::SaveFileUnreadable.Describe(UnreadableReason(document, FilePath)));
  LoadSaveFile(messages);
  return nullptr;
}

// ---- Hooks ----

void ListCollection::OnMembersLoaded() {}

void ListCollection::OnMembersStored(const std::vector<Ref<ListRecord>>&) {}

// ---- pmList ----

foEnumListType ListCollection::pmList_ListType() const { return policy_.listType; }
Ref<Object> ListCollection::pmList_NewEnum() const { return NewEnum(); }
Ref<pmListObject> ListCollection::pmList_Item(const Variant& vKey) const { return Item(vKey); }
Ref<pmErrors> ListCollection::pmList_Errors() const { return errors_; }
bool ListCollection::pmList_ItemExists(const Variant& vntIndexKey) const { return ItemExists(vntIndexKey); }
int32_t ListCollection::pmList_Count() const { return Count(); }
void ListCollection::pmList_Remove(const Variant& vntIndexKey) { Remove(vntIndexKey); }
void ListCollection::pmList_Clear() { Clear(); }
int32_t ListCollection::pmList_Commit() { return Commit(); }
bool ListCollection::pmList_Validate() { return Validate(); }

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
  return AddAllRequests(*oXmlBldr, bAsQueryRs) > 0;
}

bool ListCollection::pmList_AddRequest(const Ref<pmListObject>& o, const Ref<xmlBldr>& oXmlBldr, bool bAsQueryRs,
                                       int32_t iRequestID) {
  return AddMemberRequest(o.As<ListRecord>(), *oXmlBldr, bAsQueryRs, iRequestID);
}

int32_t ListCollection::pmList_AddObject(const Ref<pmListObject>& o) { return KeyedAdd(o.As<ListRecord>()); }

}  // namespace pellamor
