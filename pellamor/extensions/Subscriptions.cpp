/*
 * Turns subscription records into add requests, sends them in one batch and reads the answers back
 * into the same records. A commit starts a request in the builder, lets each New record write its
 * body, sends, and then matches each answer to a member through its requestID, which is that
 * member's position from 1. GetAll uses the same builder and the same reader, ParseRet, but builds
 * fresh records and replaces the member list. Both paths share the errors object, which they clear
 * before they start a request. The UI event classes at the end supply a policy row, a record body
 * and an Add on top of this.
 */
#include "pellamor/extensions/Subscriptions.h"

#include <algorithm>
#include <vector>

#include "pellamor/core/DomElements.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ResponseReading.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"
#include "platform/processor/Statuses.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Object;
using automation::Ref;
using automation::Variant;

namespace {

// A taken name: the product already holds this very subscription.
constexpr int32_t kAlreadySubscribed = processor::status::NameInUse;

// Every kind's answer holds these; the subscriber is read, the rest passed over.
constexpr std::string_view kSharedElements[] = {"COMCallbackInfo", "DeliveryPolicy", "CompanyFileEventSubscription"};

}  // namespace

// Maps position 1 to index 0: with count 3, position 3 gives 2, while 0 and 4 raise the error. An
// empty list has no valid position.
size_t ListIndex(const Variant& vntIndexKey, size_t count, std::string_view owner) {
  const int32_t position = vntIndexKey.ToLong();
  // The test for less than 1 has to come first: a negative position cast to size_t would turn into
  // a huge number.
  if (position < 1 || static_cast<size_t>(position) > count)
    throw automation::RuntimeError(automation::errors::SubscriptOutOfRange, std::string(owner));
  return static_cast<size_t>(position - 1);
}

// ---- SubscriptionRecord ----

SubscriptionRecord::SubscriptionRecord(std::string_view kind, std::span<const std::string_view> alsoAccepted)
    : kind_(kind), alsoAccepted_(alsoAccepted) {}

// Tells ParseRet which elements to pass over in silence: the ones shared by the kinds, then the
// ones the record's own kind named at construction. SubscriberID needs no entry, because ParseRet
// handles it before asking.
bool SubscriptionRecord::Accepts(std::string_view element) const {
  const auto holds = [&](std::span<const std::string_view> names) {
    return std::find(names.begin(), names.end(), element) != names.end();
  };
  return holds(kSharedElements) || holds(alsoAccepted_);
}

// Serves both commit answers and queries. An element that is neither the subscriber nor accepted
// is reported under the record's kind.
void SubscriptionRecord::ParseRet(const xmldom::Node& element) {
  for (const xmldom::Node& child : element.ChildElements()) {
    const std::string name = child.BaseName();
    if (name == "SubscriberID")
      ReadSubscriberId(child.Text());
    else if (!Accepts(name))
      ReportUnknownField(kind_, "Unknown Field: " + name);
  }
  // Set last, so an exception while reading leaves a New record New, and a later commit would
  // still write it.
  state_ = foObjectStateClean;
}

// The caller passes the subscriber because this base class stores none; a kind may keep it in the
// record or take it from elsewhere.
void SubscriptionRecord::WriteSubscriberAndCallback(xmlBldr& builder, const std::string& subscriberId) const {
  builder.CreateElement("SubscriberID", subscriberId);
  builder.OpenAggregateOnly("COMCallbackInfo");
  builder.CreateElement("AppName", appName_);
  // ProgID wins when both are set, and the CLSID is then not written. With neither set, an empty
  // CLSID element goes out.
  if (progId_.empty())
    builder.CreateElement("CLSID", clsid_);
  else
    builder.CreateElement("ProgID", progId_);
  builder.EndAggregate("COMCallbackInfo");
}

// A subscription is only ever added: the product has no message that changes one.
int32_t SubscriptionRecord::pmBase_XMLModify(const Ref<xmlBldr>&) {
  RaiseLibError(kind_, errors::XMLModifyNotSupported);
}

// The generic entry point to the same reader as a commit or query uses, so a record loaded this
// way also becomes Clean. The returned Variant is empty.
Variant SubscriptionRecord::pmBase_FromDom(const xmldom::Node& obj) {
  ParseRet(obj);
  return {};
}

automation::MemberLine SubscriptionRecord::CallbackMembers() {
  using namespace automation;
  using R = SubscriptionRecord;
  // clang-format off
  static constexpr Member members[] = {
      Get<&R::AppName>("AppName"), Let<&R::SetAppName>("AppName"), Get<&R::CLSID>("CLSID"),
      Let<&R::SetCLSID>("CLSID"),  Get<&R::ProgId>("ProgId"),      Let<&R::SetProgId>("ProgId"),
  };
  // clang-format on
  return members;
}

automation::MemberLine SubscriptionRecord::StateMembers() {
  using namespace automation;
  // clang-format off
  static constexpr Member members[] = {
      Get<&SubscriptionRecord::ObjectState>("ObjectState"),
      Method<&SubscriptionRecord::Validate>("Validate"),
  };
  // clang-format on
  return members;
}

// ---- DeliveredSubscription ----

void DeliveredSubscription::WriteHead(xmlBldr& builder) const {
  // Subscriber and callback precede DeliveryPolicy. A record whose DeliveryAlways was not set
  // writes DeliverOnlyIfRunning, as the flag starts out False.
  WriteSubscriberAndCallback(builder, subscriberId_);
  builder.CreateElement("DeliveryPolicy", deliveryAlways_ ? "DeliverAlways" : "DeliverOnlyIfRunning");
}

automation::MemberLine DeliveredSubscription::DeliveryMembers() {
  using namespace automation;
  using R = DeliveredSubscription;
  // clang-format off
  static constexpr Member members[] = {
      Get<&R::SubscriberId>("SubscriberId"),
      Let<&R::SetSubscriberId>("SubscriberId"),
      Get<&SubscriptionRecord::AppName>("AppName"),
      Let<&SubscriptionRecord::SetAppName>("AppName"),
      Get<&SubscriptionRecord::CLSID>("CLSID"),
      Let<&SubscriptionRecord::SetCLSID>("CLSID"),
      Get<&SubscriptionRecord::ProgId>("ProgId"),
      Let<&SubscriptionRecord::SetProgId>("ProgId"),
      Get<&R::DeliveryAlways>("DeliveryAlways"),
      Let<&R::SetDeliveryAlways>("DeliveryAlways"),
  };
  // clang-format on
  return members;
}

// ---- SubscriptionCollection ----

SubscriptionCollection::SubscriptionCollection(const SubscriptionPolicy& policy)
    : policy_(policy), members_(policy.recordName), errors_(automation::New<pmErrors>()) {}

// Defined here, where pmErrors is a complete type; the header only declares it forward.
SubscriptionCollection::~SubscriptionCollection() = default;

// Hands out one object that lasts as long as the collection: operations clear and refill it rather
// than replace it, so a reference taken earlier shows the entries of the latest operation.
Ref<pmErrors> SubscriptionCollection::Errors() const { return errors_; }

// Creates the builder on first use and keeps it, because the error number and message of a send
// are read from it afterwards.
xmlBldr& SubscriptionCollection::Builder() {
  if (!builder_) builder_ = automation::New<xmlBldr>();
  return *builder_;
}

// Has to run before any element is written, since it clears what the previous request left in the
// builder. Send must then be given the same set.
void SubscriptionCollection::Start(MessageSet set) {
  if (set == MessageSet::Subscription)
    Builder().NewClearSubscriptions();
  else
    Builder().NewClear();
}

xmldom::Document SubscriptionCollection::Send(MessageSet set) {
  return set == MessageSet::Subscription ? Builder().NewSendSubscriptionRequest() : Builder().NewSendRequest();
}

// Looks the member up and takes a raised ComError as "no". Other exceptions pass through to the
// caller.
bool SubscriptionCollection::ItemExists(const Variant& vntIndexKey) const {
  try {
    Item(vntIndexKey);
    return true;
  } catch (const automation::ComError&) {
    return false;
  }
}

// The members have no keys: a text finds none and raises the store's error.
Ref<SubscriptionRecord> SubscriptionCollection::Item(const Variant& vntIndexKey) const {
  if (vntIndexKey.Type() == automation::VarType::String) return members_.Item(vntIndexKey.AsString());
  // Negative positions become 0 before the cast; -1 would otherwise turn into the largest size_t.
  return members_.Item(static_cast<size_t>(std::max(vntIndexKey.ToLong(), 0)));
}

// Enumerates a copy of the member list taken now, so adding or removing members during the walk
// does not disturb it.
Ref<Object> SubscriptionCollection::NewEnum() const {
  return automation::MakeEnumerator(std::vector<Variant>(members_.begin(), members_.end()));
}

void SubscriptionCollection::Remove(const Variant& vntIndexKey) {
  if (vntIndexKey.Type() == automation::VarType::String)
    members_.Remove(vntIndexKey.AsString());
  else
    members_.Remove(static_cast<size_t>(std::max(vntIndexKey.ToLong(), 0)));
}

// Changes the collection only; the record is sent by a later Commit. Entries left in Errors by an
// earlier operation are dropped here.
void SubscriptionCollection::Append(const Ref<SubscriptionRecord>& record, const std::string& AppName,
                                    const std::optional<std::string>& ProgId) {
  errors_->Clear();
  record->SetAppName(AppName);
  // An empty ProgId makes the record write its CLSID instead, so a client that omits ProgId sets
  // the CLSID on the member afterwards.
  record->SetProgId(ProgId.value_or(""));
  members_.Add(record);
}

// Compares addresses, not contents: a separate record with equal fields is no member and gives 0.
int32_t SubscriptionCollection::IndexOfMember(const SubscriptionRecord& record) const {
  int32_t position = 0;
  for (const Ref<SubscriptionRecord>& held : members_) {
    ++position;
    if (held.get() == &record) return position;
  }
  return 0;
}

// ---- Queries ----

// The answer's status is not read: a refused query lists no subscription.
int32_t SubscriptionCollection::GetAll() {
  // A missing subscriber raises before Errors is cleared or anything is sent, so the collection
  // stays as it was.
  const std::string& subscriber = Session().eventSubscriberGUID;
  if (policy_.queryNamesSubscriber && subscriber.empty())
    throw errors::EventGUIDNotRegistered.Error(policy_.recordName);
  errors_->Clear();
  Start(policy_.querySet);
  Builder().OpenAggregateOnly(std::string(policy_.queryMessage));
  if (policy_.queryNamesSubscriber) Builder().CreateElement("SubscriberID", subscriber);
  Builder().EndAggregate(policy_.queryMessage);
  LoadRetList(FirstResponseElement(Send(policy_.querySet)));
  return Count();
}

// A response without a first response element is no list at all.
void SubscriptionCollection::LoadRetList(const xmldom::Node& list) {
  if (!list) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, std::string(policy_.recordName));
  // The records are gathered in a separate store and moved in at the end. If reading one of them
  // throws, the old members remain.
  Store loaded(policy_.recordName);
  for (const xmldom::Node& ret : list.ChildElements()) {
    const Ref<SubscriptionRecord> record = policy_.newMember();
    record->ParseRet(ret);
    loaded.Add(record);
  }
  members_ = std::move(loaded);
}

// ---- Commit ----

bool SubscriptionCollection::AddMemberRequest(SubscriptionRecord& member, int32_t requestID) {
  // Clean members are skipped, so committing again does not send subscriptions the product has
  // already accepted.
  if (member.ObjectState() != foObjectStateNew) return false;
  const std::string request = std::string(policy_.kind) + "AddRq";
  const std::string body = std::string(policy_.kind) + "Add";
  xmlBldr& builder = Builder();
  // For kind "UIEventSubscription" at position 2 this opens UIEventSubscriptionAddRq with
  // requestID "2" around UIEventSubscriptionAdd. AddResponse relies on that number to find the
  // member again.
  builder.OpenAggregate(request, "requestID", std::to_string(requestID));
  builder.OpenAggregateOnly(body);
  member.XMLInsert(builder_);
  builder.EndAggregate(body);
  builder.EndAggregate(request);
  return true;
}

// Positions count every member, written or not. With member 1 Clean, member 2 New and valid and
// member 3 failing validation, one request goes out with requestID 2, Errors gets an entry for
// "3", and the result is 1.
int32_t SubscriptionCollection::AddAllRequests() {
  int32_t position = 0;
  int32_t written = 0;
  for (const Ref<SubscriptionRecord>& member : members_) {
    ++position;
    // Comes before Validate, so the record has its position even if validation fails.
    member->TakePosition(position);
    if (!member->Validate())
      errors_->Add(errors::ValidateFailed, std::to_string(position));
    else if (AddMemberRequest(*member, position))
      ++written;
  }
  return written;
}

// The one member is validated late-bound; only a subscription of this kind
// can then be looked up, and only a member of this collection is written.
int32_t SubscriptionCollection::AddOneRequest(const Ref<Object>& Member) {
  const bool valid = automation::Invoke(Member, "Validate").ToBool();
  const Ref<SubscriptionRecord> record = Member.As<SubscriptionRecord>();
  if (!record || record->Kind() != policy_.kind)
    throw automation::RuntimeError(automation::errors::TypeMismatch, std::string(policy_.recordName),
                                   "the object is no subscription of this collection");
  // Found before the validity test because the failure entry names the position. An invalid object
  // that is no member is reported as a failed validation, with position "0".
  const int32_t position = IndexOfMember(*record);
  if (!valid) {
    errors_->Add(errors::ValidateFailed, std::to_string(position));
    return 0;
  }
  if (position == 0) {
    errors_->Add(errors::NotAMember, std::string(policy_.recordName));
    return 0;
  }
  // A valid member that is already Clean gives 0 without an entry in Errors: there is nothing to
  // send.
  return AddMemberRequest(*record, position) ? 1 : 0;
}

// One answer, matched by its requestID to the member at that position.
// Accepted: the member reads its subscription back. Refused: an entry, and
// where the kind raises refusals, the first one other than a taken name is
// kept to be raised when every answer has been read, so that subscriptions
// the product did accept are not left New to be sent again.
void SubscriptionCollection::AddResponse(const xmldom::Node& response, std::optional<automation::ComError>& refusal) {
  const Answer answer = AnswerOf(response);
  // The identifier indexes the members, so an answer without one, or with one outside 1 to Count,
  // is passed over. This also means the list must not change between writing the requests and
  // reading the answers.
  if (!answer.requestID || *answer.requestID < 1 || *answer.requestID > Count()) return;
  const Ref<SubscriptionRecord>& member = members_.Item(static_cast<size_t>(*answer.requestID));
  if (answer.status == 0) {
    member->ParseRet(response.Child());
    return;
  }
  errors_->Add(errors::CommitFailed, "");
  // A taken name still has its entry in Errors from the line above; it merely does not become the
  // refusal that Commit throws.
  if (policy_.raisesRefusals && answer.status != kAlreadySubscribed && !refusal)
    refusal.emplace(answer.status, "Pellamor", std::string(errors::ProductField) + answer.message);
}

// A commit that sent nothing has no status of its own to raise.
void SubscriptionCollection::RaiseCommitFailures(bool sent) const {
  // Entries in Errors take precedence over the builder's own status, which is looked at only when
  // there are none.
  if (errors_->Count() > 0) throw errors::CommitErrors.Error(policy_.recordName);
  if (sent && builder_->ErrNumber() != 0)
    throw automation::ComError(builder_->ErrNumber(), std::string(policy_.recordName), builder_->ErrMsg());
}

// Passing no member and passing a null one both commit the whole collection. Members that fail
// validation do not hold back the others.
int32_t SubscriptionCollection::Commit(std::optional<Ref<Object>> OptionalMember) {
  errors_->Clear();
  Start(policy_.commitSet);
  const Ref<Object> Member = OptionalMember.value_or(nullptr);
  const bool sent = (Member ? AddOneRequest(Member) : AddAllRequests()) > 0;
  std::optional<automation::ComError> refusal;
  if (sent)
    for (const xmldom::Node& answer : MessagesOf(Send(policy_.commitSet)).ChildElements())
      AddResponse(answer, refusal);
  // Thrown whatever the session's errorMode is, and ahead of the general commit error. With
  // errorMode on, a normal return is therefore 0, since any entry in Errors has raised by then.
  if (refusal) throw *refusal;
  if (Session().errorMode) RaiseCommitFailures(sent);
  return errors_->Count();
}

// Goes on after a failure, so Errors ends up with one entry per failing member, carrying its
// position. Nothing is sent.
bool SubscriptionCollection::Validate() {
  errors_->Clear();
  int32_t position = 0;
  for (const Ref<SubscriptionRecord>& member : members_) {
    ++position;
    if (!member->Validate()) errors_->Add(errors::ValidateFailed, std::to_string(position));
  }
  return errors_->Count() == 0;
}

automation::MemberLine SubscriptionCollection::MembershipMembers() {
  using namespace automation;
  using C = SubscriptionCollection;
  // Item is no default member here, and NewEnum no enumerator: clients
  // reach the members through Item and Count.
  // clang-format off
  static constexpr Member members[] = {
      Get<&C::Errors>("Errors"), Get<&C::ItemExists>("ItemExists"), Method<&C::Item>("Item"),
      Get<&C::Count>("Count"),   Get<&C::NewEnum>("NewEnum"),       Method<&C::Remove>("Remove"),
      Method<&C::Clear>("Clear"),
  };
  // clang-format on
  return members;
}

automation::MemberLine SubscriptionCollection::CommitMembers() {
  using namespace automation;
  using C = SubscriptionCollection;
  // clang-format off
  static constexpr Member members[] = {
      Method<&C::GetAll>("GetAll"),
      Method<&C::Commit2>("Commit2"),
      Method<&C::Commit>("Commit"),
      Method<&C::Validate>("Validate"),
  };
  // clang-format on
  return members;
}

// ---- UI event subscriptions ----

namespace {

// The collection keeps a reference to this row, not a copy, so it must outlive every collection;
// at namespace scope it does. Commits use the subscription message set, while the query goes in
// the ordinary one.
constexpr SubscriptionPolicy kUISubscriptions{
    .recordName = "UISubscription",
    .kind = "UIEventSubscription",
    .commitSet = MessageSet::Subscription,
    .queryMessage = "UISubscriptionQueryRq",
    .querySet = MessageSet::Ordinary,
    .queryNamesSubscriber = false,
    .raisesRefusals = true,
    .newMember = &NewMember<UISubscription>,
};

}  // namespace

// The kind must equal the one in kUISubscriptions, or AddOneRequest rejects these records as a
// type mismatch. No further answer elements are accepted beyond the shared ones.
UISubscription::UISubscription() : DeliveredSubscription("UIEventSubscription", {}) {}

// "Close" before "Open"; with neither, the aggregate stays empty.
int32_t UISubscription::pmBase_XMLInsert(const Ref<xmlBldr>& cxmlbldr) {
  xmlBldr& builder = *cxmlbldr;
  WriteHead(builder);
  builder.OpenAggregateOnly("CompanyFileEventSubscription");
  // Each chosen event is an element of its own, so a record with both flags set writes
  // CompanyFileEventOperation twice.
  if (closeEvent_) builder.CreateElement("CompanyFileEventOperation", "Close");
  if (openEvent_) builder.CreateElement("CompanyFileEventOperation", "Open");
  builder.EndAggregate("CompanyFileEventSubscription");
  return 0;
}

// The table is built on the first call and shared by all instances. It lists the delivery members
// first, then the two event flags, then the state members.
const automation::MemberTable* UISubscription::Members() const noexcept {
  using namespace automation;
  using R = UISubscription;
  // clang-format off
  static const MemberTable table("UISubscription", {
      DeliveryMembers(),
      {Get<&R::CompanyFileOpenEvent>("CompanyFileOpenEvent"), Let<&R::SetCompanyFileOpenEvent>("CompanyFileOpenEvent")},
      {Get<&R::CompanyFileCloseEvent>("CompanyFileCloseEvent"),
       Let<&R::SetCompanyFileCloseEvent>("CompanyFileCloseEvent")},
      StateMembers(),
  });
  // clang-format on
  return &table;
}

UISubscriptions::UISubscriptions() : SubscriptionCollection(kUISubscriptions) {}

Ref<UISubscription> UISubscriptions::Add(const std::string& AppName, std::optional<std::string> ProgId) {
  const Ref<UISubscription> subscription = automation::New<UISubscription>();
  // The subscriber is copied at this moment; registering another one later does not change members
  // already added.
  subscription->SetSubscriberId(Session().eventSubscriberGUID);
  Append(subscription, AppName, ProgId);
  // This is the very record the collection holds. Both event flags start False, so the client sets
  // them on it before committing.
  return subscription;
}

const automation::MemberTable* UISubscriptions::Members() const noexcept {
  return InterfaceOf<UISubscriptions>("UISubscriptions");
}

}  // namespace pellamor
