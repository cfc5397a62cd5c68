#include "pellamor/transactions/TransactionCollection.h"

#include <limits>
#include <string_view>
#include <unordered_set>

#include "pellamor/base/CommitPass.h"
#include "pellamor/base/Company.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/core/DomElements.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SecondSession.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/Clock.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Object;
using automation::Ref;
using automation::Variant;

namespace {
// Every transaction type keeps custom fields: a commit saves them under the
// TxnID, and every query asks for them when IncludeDataExtensions is set.
constexpr CustomFields kCustomFields = CustomFields::SavedAndQueried;

// Position keys without a placing: a record joins under its CollectionKey
// when it has one, else without a key.
Keys KeysOf(TxnKeys keys) {
  return keys == TxnKeys::None ? Keys{.mode = Keys::Mode::Position} : Keys{};
}

// A new record of the type read from a Ret element or a row, told which
// product type it was read as and whether its query asked for custom fields.
Ref<Record> ReadRecord(const RecordType& type, const auto& ret, const ProductType* as, bool customFieldsAsked) {
  Ref<Record> record = type.make();
  record->SetCustomFieldsAsked(customFieldsAsked);
  record->ParseRet(ret);
  if (as) as->readAs(*record);
  return record;
}

// The record of a row of a load: one the load checked reads it as a list's
// record made later does, with nothing to note that the load did not note.
Ref<Record> ReadLoadedRecord(const RecordType& type, const MemberSet::LoadedRow& row, const ProductType* as,
                             bool customFieldsAsked) {
  if (row.checked == RowChecked::No) return ReadRecord(type, row.row, as, customFieldsAsked);
  Ref<Record> record = type.make();
  record->SetCustomFieldsAsked(customFieldsAsked);
  record->ReadLoadedRow(row.row, RowChecked::Yes);
  if (as) as->readAs(*record);
  return record;
}

MemberSet::RowLoading::Key RowKeyOf(ReadKey key) {
  return key == ReadKey::None ? MemberSet::RowLoading::Key::None : MemberSet::RowLoading::Key::Identifier;
}

// A row is keyed by the key its record would give, which the policy names,
// and its record made when first needed where the check of the record's
// class covers every value that reading the row could refuse; otherwise, or
// where only the record can tell its key, at load, so that every error of a
// load raises while it loads. One record of the type, made for the first
// row and reading none, checks the rows.
MemberSet::RowLoading RowMembers(const TxnPolicy& policy, const ProductType* as = nullptr,
                                 bool customFieldsAsked = false) {
  const RecordType& type = policy.type;
  const bool keyedByRow = policy.readKey != ReadKey::OfRecord;
  return {[&type, as, customFieldsAsked](const MemberSet::LoadedRow& row) {
            return ReadLoadedRecord(type, row, as, customFieldsAsked);
          },
          [&type, keyedByRow, checker = Ref<Record>()](const RowNode& row) mutable {
            if (!keyedByRow) return false;
            if (!checker) checker = type.make();
            return checker->CheckRow(row, Record::RowKeyed::Otherwise);
          },
          "TxnID", {}, RowKeyOf(policy.readKey)};
}
}  // namespace

std::string NewTransactionKey(std::string_view typeName) {
  thread_local int32_t lastKey = 0;
  if (lastKey == std::numeric_limits<int32_t>::max()) throw automation::RuntimeError(automation::errors::Overflow);
  return std::string(typeName) + std::to_string(++lastKey);
}

namespace {
TransactionCollection& MasterCollection(CompanyCollection master) {
  const Ref<Company> company = Session().company.As<Company>();
  if (!company) throw errors::NoSession.Error();
  return *company->Collection(master).As<TransactionCollection>();
}
}  // namespace

void PendingLines::Complete(const Record& record, CompanyCollection master, const AdoptLines& adoptLinesOf,
                            bool linksHeld) {
  if (!missing_) return;
  const Ref<Record> reloaded = MasterCollection(master).ReadWithLines(record, linksHeld);
  adoptLinesOf(*reloaded);
  missing_ = false;
}

TransactionCollection::TransactionCollection(const TxnPolicy& policy)
    : RecordCollection(policy.type, KeysOf(policy.keys), SavedRecords::LoadAsNew, policy.txnIdOf), policy_(policy) {}

TransactionCollection::~TransactionCollection() = default;

Ref<Record> TransactionCollection::AddFrom(const TxnAdds& adds, automation::ArgumentsView args) {
  if (adds.version != automation::Currency()) RequireVersion(adds.version);
  if (adds.errors == Adds::Errors::Cleared) errors_->Clear();
  RequireMaster();
  const Ref<Record> record = policy_.type.make();
  ApplyAddRows(*record, adds.rows, args);
  if (adds.setTxnId) adds.setTxnId(*record, NewTransactionKey(policy_.type.name));
  AddNew(record);
  return record;
}

void TransactionCollection::AddNew(const Ref<Record>& record) {
  errors_->Clear();
  Join(record);
}

int32_t TransactionCollection::Join(const Ref<Record>& record) {
  members_.AddUnderOwnKey(record);
  return members_.Count();
}

// ---- Queries ----

ListQueries TransactionCollection::QueryRoad(xmlBldr& builder, const ProductType* as, bool customFields) {
  const auto read = [&type = policy_.type, as, customFields](const auto& ret) {
    return ReadRecord(type, ret, as, customFields);
  };
  const std::string stem(as                           ? as->name
                         : policy_.queryStem.empty() ? policy_.type.name
                                                     : policy_.queryStem);
  return ListQueries({policy_.type, queries_, kCustomFields, policy_.refusals, keys_},
                     {members_, *errors_, builder, [stem] { return stem; }, [stem] { return stem; },
                      customFields, read, {}, read, RowMembers(policy_, as, customFields)});
}

void TransactionCollection::WriteLinkedTxns(xmlBldr&, LinkedQuery) const {}

void TransactionCollection::WriteIncludeLineItems(xmlBldr& builder, bool IncludeLineItems) {
  if (IncludeLineItems) builder.CreateElement("IncludeLineItems", "true");
}

ListQueries::Elements TransactionCollection::PaidStatusFilter(std::optional<fwEnumPaidStatus> PaidStatus) {
  const fwEnumPaidStatus status = PaidStatus.value_or(fwPaidStatusAll);
  if (status == fwPaidStatusAll) return {};
  return [text = EnumToXMLTag(status, foePaidStatus)](xmlBldr& builder) { builder.CreateElement("PaidStatus", text); };
}

void TransactionCollection::WriteDateMacro(xmlBldr& builder, fwEnumDateMacro DateMacro) {
  builder.InsertDateFilter("Txn", std::nullopt, std::nullopt, DateMacro);
}

void TransactionCollection::WriteDateSpan(xmlBldr& builder, automation::Date FromDate, automation::Date ToDate,
                                          bool UseModifiedDate) {
  builder.InsertDateFilter(UseModifiedDate ? "Modified" : "Txn", FromDate, ToDate, std::nullopt);
}

void TransactionCollection::WriteRefNumberRange(xmlBldr& builder, const std::string& FromRefNumber,
                                                const std::string& ToRefNumber) {
  builder.OpenAggregateOnly("RefNumberRangeFilter");
  builder.CreateElement("FromRefNumber", FromRefNumber);
  builder.CreateElement("ToRefNumber", ToRefNumber);
  builder.EndAggregate("RefNumberRangeFilter");
}

ListQueries::Elements TransactionCollection::RefNumberMatchFilter(const std::string& MatchString,
                                                                  fwEnumMatchType MatchType) {
  return [criterion = EnumToXMLTag(MatchType, foeMatchType), &MatchString](xmlBldr& builder) {
    builder.OpenAggregateOnly("RefNumberFilter");
    builder.CreateElement("MatchCriterion", criterion);
    builder.CreateElement("RefNumber", MatchString);
    builder.EndAggregate("RefNumberFilter");
  };
}

std::string_view TransactionCollection::FilterTag(NameFilter filter) {
  switch (filter) {
    case NameFilter::Entity: return "EntityFilter";
    case NameFilter::Account: return "AccountFilter";
    case NameFilter::TimeTrackingEntity: return "TimeTrackingEntityFilter";
  }
  return {};
}

void TransactionCollection::WriteOneNameFilter(xmlBldr& builder, NameFilter filter, const std::string& name,
                                               bool WithChildren) {
  const std::string tag(FilterTag(filter));
  builder.OpenAggregateOnly(tag);
  builder.CreateElement(WithChildren ? "FullNameWithChildren" : "FullName", name);
  builder.EndAggregate(tag);
}

std::string TransactionCollection::DefaultARAccount() {
  const automation::Ref<Company> company = Session().company.As<Company>();
  return company ? company->DefaultARAccount() : std::string();
}

Variant TransactionCollection::DefaultARAccountArgument() { return Variant(DefaultARAccount()); }
Variant TransactionCollection::NowArgument() { return Variant(winsys::CurrentClock().Now()); }
Variant TransactionCollection::TodayArgument() { return Variant(winsys::CurrentClock().Now().DatePart()); }
Variant TransactionCollection::TrueArgument() { return Variant(true); }

ListQueries::Elements TransactionCollection::DatedForEntity(const ListQueries::Elements& dates,
                                                            const std::optional<std::string>& Entity,
                                                            std::optional<bool> WithChildren) {
  return [&dates, entity = Entity.value_or(""), children = WithChildren.value_or(false)](xmlBldr& builder) {
    dates(builder);
    if (!entity.empty()) WriteOneNameFilter(builder, NameFilter::Entity, entity, children);
  };
}

int32_t TransactionCollection::QueryByNames(std::string_view query, NameFilter filter,
                                            const automation::BoundedArray<std::string>& names, bool WithChildren,
                                            std::optional<int32_t> MaxReturned, const ListQueries::Elements& more,
                                            const std::optional<std::string>& sMDBPath) {
  errors_->Clear();
  members_.Clear();
  if (names.Dimensions() == 0) {
    errors_->Add(errors::EmptyArray, std::string(query));
    return errors::EmptyArray.number;
  }
  if (WithChildren && names.UBound() != names.LBound()) {
    errors_->Add(errors::OneNameWithChildren, std::string(policy_.type.name));
    return errors::OneNameWithChildren.number;
  }
  return QueryEachType(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, MaxReturned);
        builder.WriteNameFilter(FilterTag(filter), names, WithChildren);
        if (more) more(builder);
      },
      sMDBPath.value_or(""), ListQueries::Load::ClearFirst);
}

int32_t TransactionCollection::QueryList(const ListQueries::Elements& elements,
                                         const std::optional<std::string>& sMDBPath, bool withCustomFields) {
  return QueryEachType(elements, sMDBPath.value_or(""), ListQueries::Load::ReplaceOnSuccess, withCustomFields);
}

// A failed query of one type leaves the records of the others: each type's
// query appends, and its refusal joins the others' in Errors.
int32_t TransactionCollection::QueryEachType(const ListQueries::Elements& elements, const std::string& sMDBPath,
                                             ListQueries::Load load, bool withCustomFields) {
  const bool customFields = includeDataExtensions_ && withCustomFields;
  if (policy_.productTypes.empty())
    return QueryRoad(Builder(), nullptr, customFields).List(elements, sMDBPath, load, false);
  errors_->Clear();
  if (sMDBPath.empty()) members_.Clear();
  for (const ProductType& type : policy_.productTypes)
    QueryRoad(Builder(), &type, customFields).List(elements, sMDBPath, ListQueries::Load::Append, false);
  return members_.Count();
}

Ref<Record> TransactionCollection::GetByTxnID(const std::string& TxnId, const LineItemsQuery& given) {
  return LookUp(
      TxnId,
      [&](xmlBldr& builder) {
        WriteIncludeLineItems(builder, given.IncludeLineItems.value_or(true));
        WriteLinkedTxns(builder, LinkedQuery::One);
      },
      given.sMDBPath);
}

Ref<Record> TransactionCollection::LookUp(const std::string& TxnId, const ListQueries::Elements& more,
                                              const std::optional<std::string>& sMDBPath) {
  errors_->Clear();
  if (const Ref<Record>* held = members_.HeldByID(TxnId)) return *held;
  const auto lookup = [&](xmlBldr& builder) {
    builder.CreateElement("TxnID", TxnId);
    if (more) more(builder);
  };
  if (policy_.productTypes.empty())
    return QueryRoad(Builder(), nullptr, includeDataExtensions_).One(lookup, sMDBPath.value_or(""), false);
  // Each type is asked until one gives the record; the refusals of those
  // asked before it stay in Errors.
  for (const ProductType& type : policy_.productTypes)
    if (Ref<Record> found = QueryRoad(Builder(), &type, includeDataExtensions_).One(lookup, sMDBPath.value_or(""), false))
      return found;
  return nullptr;
}

void TransactionCollection::QueryMultiple(const automation::BoundedArray<std::string>& TxnIds,
                                          const ListQueries::Elements& more, const std::optional<std::string>& sMDBPath,
                                          bool withCustomFields) {
  if (TxnIds.Dimensions() == 0) throw automation::RuntimeError(automation::errors::SubscriptOutOfRange);
  if (TxnIds.UBound() < TxnIds.LBound()) return;
  QueryList(
      [&](xmlBldr& builder) {
        // A TxnID named again is asked for once: the product answers one
        // record for it, which the collection holds once.
        std::unordered_set<std::string_view> asked;
        for (int32_t at = TxnIds.LBound(); at <= TxnIds.UBound(); ++at)
          if (asked.insert(TxnIds(at)).second) builder.CreateElement("TxnID", TxnIds(at));
        if (more) more(builder);
      },
      sMDBPath, withCustomFields);
}

void TransactionCollection::ReloadMember(Record& record, const ListQueries::Elements& linked) {
  ReadWithLinesInto(record, record, linked, includeDataExtensions_);
}

Ref<Record> TransactionCollection::ReadWithLines(const Record& record, bool linksHeld) {
  const Ref<Record> reloaded = policy_.type.make();
  ReadWithLinesInto(
      record, *reloaded,
      [linksHeld](xmlBldr& builder) {
        if (linksHeld) builder.CreateElement("IncludeLinkedTxns", "true");
      },
      record.CustomFieldsAsked());
  return reloaded;
}

// A builder of its own and Errors left alone: a commit of this collection
// may be writing its request when a record's lines are first read.
void TransactionCollection::ReadWithLinesInto(const Record& record, Record& into, const ListQueries::Elements& linked,
                                              bool customFields) {
  const Ref<xmlBldr> own = automation::New<xmlBldr>();
  const xmldom::Document response = QueryRoad(*own, nullptr, customFields).Send(
      [&](xmlBldr& builder) {
        builder.CreateElement("TxnID", policy_.txnIdOf(record));
        WriteIncludeLineItems(builder, true);
        linked(builder);
      },
      false);
  const xmldom::Node ret = FirstResponseElement(response).Child();
  if (!ret) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, std::string(policy_.type.name));
  into.ParseRet(ret);
}

// ---- Commit and upkeep ----

int32_t TransactionCollection::Commit(std::optional<Ref<Object>> OptionalMember) {
  const Ref<Object> Member = OptionalMember.value_or(nullptr);
  errors_->Clear();
  xmlBldr& builder = Builder();
  builder.NewClear();
  RequireMaster();
  if (!Member && policy_.commitKeys != CommitKeys::Stored)
    for (int32_t position = 1; position <= members_.Count(); ++position)
      policy_.setCollectionKey(*members_.At(position), std::to_string(position));
  CommitPass pass({policy_.type, writes_, commitStyle_, policy_.refusals, policy_.productTypeOf}, members_,
                  *errors_);
  const bool sent = TakesTwoSteps(Member) ? SendNumbered(Member, builder, pass) : pass.Send(Member, builder, {});
  // A foreign object given as Member was refused as no member: nothing of it to save.
  if (SessionReaches(FwXML(2)) && (!Member || Member.As<Record>())) pass.SaveCustomFields(Member, policy_.txnIdOf);
  if (Session().errorMode) pass.RaiseFailures(sent ? &builder : nullptr);
  return errors_->Count();
}

void TransactionCollection::SetNumbersNewMembers(bool value) {
  numbersNewMembers_ = false;
  numbersNewMembers_ = SwitchNumbering(value);
}

// Only a New member is numbered: a stored one has its number, and sending its
// modify at fwXML 2.1 could only lose what later versions write.
bool TransactionCollection::TakesTwoSteps(const Ref<Object>& member) const {
  if (!numbersNewMembers_ || !member) return false;
  const Ref<Record> record = member.As<Record>();
  return record && record->ObjectState() == foObjectStateNew;
}

// The product numbers the add that reaches it through the second session, and
// the member reads the record the product stored. Then the member, Dirty, goes
// again as a modify through the session's own at its version, under the same
// requestID, so that what the client set beyond fwXML 2.1 reaches the record
// too. A refused add sends nothing more. The builder restarts at each step,
// so that its envelope names the version of the session it goes through.
bool TransactionCollection::SendNumbered(const Ref<Object>& member, xmlBldr& builder, CommitPass& pass) {
  SecondSessionSwap swap;
  builder.NewClear();
  const bool sent = pass.Send(member, builder, {});
  swap.PutBack();
  if (!sent || errors_->Count() > 0) return sent;
  builder.NewClear();
  member.As<Record>()->SetObjectState(foObjectStateDirty);
  return pass.SendFollowUp(builder);
}

int32_t TransactionCollection::Delete(const std::string& TxnId, std::optional<bool> bRemove) {
  return SendDeletion("TxnDelRq", "TxnDelType", errors::DeleteRefused, TxnId, bRemove);
}

int32_t TransactionCollection::Void(const std::string& TxnId, std::optional<bool> bRemove) {
  return SendDeletion("TxnVoidRq", "TxnVoidType", errors::VoidRefused, TxnId, bRemove);
}

// A record of several product types is looked for first: a member holding
// the TxnID, or else, as GetByTxnID looks (Errors emptied, and the record the
// product gives stored), the product's record. Its type decides the request,
// and a TxnID that names none sends nothing.
std::string TransactionCollection::DeletedTypeOf(const std::string& TxnId) {
  if (policy_.productTypes.empty()) return std::string(policy_.type.name);
  const Ref<Record>* held = members_.HeldByID(TxnId);
  const Ref<Record> record = held ? *held : LookUp(TxnId, {}, std::nullopt);
  if (!record) throw errors::InvalidListOrTxnID.Error(policy_.type.name);
  return std::string(policy_.productTypeOf(*record));
}

// A builder of its own, so that the collection's keeps the status of its
// last query or commit.
int32_t TransactionCollection::SendDeletion(std::string_view request, std::string_view typeTag,
                                            const LibraryError& refused, const std::string& TxnId,
                                            std::optional<bool> bRemove) {
  const Ref<xmlBldr> builder = automation::New<xmlBldr>();
  builder->NewClear();
  builder->OpenAggregate(std::string(request), "requestID", "1");
  builder->CreateElement(std::string(typeTag), DeletedTypeOf(TxnId));
  builder->CreateElement("TxnID", TxnId);
  builder->EndAggregate(request);
  builder->NewSendRequest();
  if (builder->ErrNumber() != 0) throw automation::ComError(refused.number, std::string(policy_.type.name), builder->ErrMsg());
  if (!bRemove.value_or(true)) return 0;
  if (const Ref<Record>* held = members_.HeldByID(TxnId)) members_.RemoveAt(members_.PositionOf(**held));
  return 0;
}

MemberSet::RowLoading TransactionCollection::SavedRowLoading() { return RowMembers(policy_); }

}  // namespace pellamor
