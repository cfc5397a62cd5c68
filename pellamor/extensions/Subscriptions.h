// Subscriptions: what a client asks the product to call it for. The product
// calls a client's COM component when a company file opens or closes (UI
// event subscriptions, here), when the user picks a menu entry the client
// added (MenuExtensions.h) and when records change (DataEventSubscriptions.h).
//
// The three kinds share one machinery: a subscription record that names the
// subscriber and the component to call and reads the product's answer, and a
// collection that sends its New members in one batch, reads the answers back
// by request identifier and lists the product's subscriptions. What tells the
// kinds apart (the message names, the message set a request goes in, who is
// named in errors) is a policy row, not code.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pellamor/core/pmBase.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Export.h"
#include "platform/automation/KeyedCollection.h"
#include "platform/automation/Variant.h"

namespace pellamor::xmldom {
class Document;
}

namespace pellamor {

class pmErrors;

// The 0-based index of a position from 1 in a list of count entries;
// error 9, from owner (the list's class), for a position outside the list.
PELLAMOR_API size_t ListIndex(const automation::Variant& vntIndexKey, size_t count, std::string_view owner);

// The parts of a subscription (menu entries, conditions, event descriptors)
// are lists that clients reach by position from 1.
template <class T>
const T& ItemAt(const std::vector<T>& list, const automation::Variant& vntIndexKey, std::string_view owner) {
  return list[ListIndex(vntIndexKey, list.size(), owner)];
}
template <class T> void RemoveAt(std::vector<T>& list, const automation::Variant& vntIndexKey, std::string_view owner) {
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(ListIndex(vntIndexKey, list.size(), owner)));
}
// Their interface, which every such list begins with: ObjectState, Clear,
// Add, Item, Count and Remove.
template <class L> automation::MemberLine PartListMembers() {
  using namespace automation;
  // clang-format off
  static constexpr Member members[] = {
      Get<&L::ObjectState>("ObjectState"), Method<&L::Clear>("Clear"), Method<&L::Add>("Add"),
      Method<&L::Item>("Item"),            Get<&L::Count>("Count"),    Method<&L::Remove>("Remove"),
  };
  // clang-format on
  return members;
}

// The record side: the component the product calls and the reading of the
// product's answer, which every kind shares.
class PELLAMOR_API SubscriptionRecord : public pmBase {
public:
  std::string AppName() const { return appName_; }
  void SetAppName(const std::string& value) { appName_ = value; }
  std::string CLSID() const { return clsid_; }
  void SetCLSID(const std::string& value) { clsid_ = value; }
  std::string ProgId() const { return progId_; }
  void SetProgId(const std::string& value) { progId_ = value; }
  // New until a commit's answer or a query has been read into it, then Clean.
  foEnumObjectState ObjectState() const noexcept { return state_; }
  virtual bool Validate() { return true; }

  // ---- Library-internal ----

  // Reads a subscription element of an answer: the subscriber where the
  // kind keeps one; the record becomes Clean.
  void ParseRet(const xmldom::Node& element);
  std::string_view Kind() const noexcept { return kind_; }
  // The commit numbers the members before it validates them.
  virtual void TakePosition(int32_t /*position*/) {}

  // The members every kind lists: AppName, CLSID and ProgId; then
  // ObjectState and Validate, which end every interface.
  static automation::MemberLine CallbackMembers();
  static automation::MemberLine StateMembers();

protected:
  // kind is the stem of the kind's messages ("UIEventSubscription"), which
  // also names it in the reader's reports and in XMLModify's refusal;
  // alsoAccepted are the elements of the kind's answer that are read past
  // without a report besides the shared ones.
  SubscriptionRecord(std::string_view kind, std::span<const std::string_view> alsoAccepted);

  // SubscriberID, then COMCallbackInfo with AppName and either ProgID or,
  // when there is none, CLSID.
  PELLAMOR_LOCAL void WriteSubscriberAndCallback(xmlBldr& builder, const std::string& subscriberId) const;
  virtual void ReadSubscriberId(const std::string& /*value*/) {}

  PELLAMOR_LOCAL int32_t pmBase_XMLModify(const automation::Ref<xmlBldr>& cxmlbldr) override;
  automation::Variant pmBase_FromDom(const xmldom::Node& obj) override;

private:
  bool Accepts(std::string_view element) const;

  std::string_view kind_;
  std::span<const std::string_view> alsoAccepted_;
  std::string appName_;
  std::string clsid_;
  std::string progId_;
  foEnumObjectState state_ = foObjectStateNew;
};

// A subscription that carries its own subscriber and a delivery policy: the
// UI event and the data event subscriptions.
class PELLAMOR_API DeliveredSubscription : public SubscriptionRecord {
public:
  std::string SubscriberId() const { return subscriberId_; }
  void SetSubscriberId(const std::string& value) { subscriberId_ = value; }
  // DeliverAlways when True, DeliverOnlyIfRunning when False.
  bool DeliveryAlways() const noexcept { return deliveryAlways_; }
  void SetDeliveryAlways(bool value) noexcept { deliveryAlways_ = value; }

  // SubscriberId, AppName, CLSID, ProgId and DeliveryAlways, in that order.
  static automation::MemberLine DeliveryMembers();

protected:
  using SubscriptionRecord::SubscriptionRecord;

  // The subscriber, the callback and the delivery policy.
  PELLAMOR_LOCAL void WriteHead(xmlBldr& builder) const;
  void ReadSubscriberId(const std::string& value) override { subscriberId_ = value; }

private:
  std::string subscriberId_;
  bool deliveryAlways_ = false;
};

// The message set a request goes in: the ordinary one (ProcessRequest with
// the session ticket) or the subscription one (ProcessSubscription).
enum class MessageSet : uint8_t { Ordinary, Subscription };

// What one kind of subscription collection does differently.
struct PELLAMOR_API SubscriptionPolicy {
  std::string_view recordName;     // names the kind in errors: source and Field ("UISubscription")
  std::string_view kind;           // its records' Kind: the add request is <kind>AddRq around <kind>Add
  MessageSet commitSet;
  std::string_view queryMessage;   // GetAll's query ("UISubscriptionQueryRq")
  MessageSet querySet;
  bool queryNamesSubscriber;       // GetAll needs the registered subscriber and sends it
  // A refusal other than a taken name (3100) is raised once the commit has
  // read every answer.
  bool raisesRefusals;
  automation::Ref<SubscriptionRecord> (*newMember)();
};

template <class Record> automation::Ref<SubscriptionRecord> NewMember() { return automation::New<Record>(); }

// The collection side: members by position, without keys; Errors; one
// builder kept for every request of the collection.
class PELLAMOR_API SubscriptionCollection : public LibraryObject {
public:
  automation::Ref<pmErrors> Errors() const;
  // True when Item finds a member.
  bool ItemExists(const automation::Variant& vntIndexKey) const;
  // The member at a position from 1; the store's error otherwise.
  automation::Ref<SubscriptionRecord> Item(const automation::Variant& vntIndexKey) const;
  int32_t Count() const noexcept { return static_cast<int32_t>(members_.Count()); }
  automation::Ref<automation::Object> NewEnum() const;
  // Remove and Clear change only this collection; nothing is sent.
  void Remove(const automation::Variant& vntIndexKey);
  void Clear() noexcept { members_.Clear(); }
  // Replaces the members by the product's subscriptions of this kind, Clean; Count.
  int32_t GetAll();
  int32_t Commit2() { return Commit(); }
  // Sends an add request for every New member that validates, or for the
  // one member given, in one request; reads every answer before it raises
  // anything. The number of entries in Errors.
  int32_t Commit(std::optional<automation::Ref<automation::Object>> Member = std::nullopt);
  // Validates every member; True when none failed.
  bool Validate();

  // Errors to Count, then Remove and Clear: the members every kind lists
  // around its own Item-less Add.
  static automation::MemberLine MembershipMembers();
  // GetAll, Commit2, Commit and Validate, which end every interface.
  static automation::MemberLine CommitMembers();
  // The interface of collection class C: the shared members around its own
  // Add and Delete.
  template <class C> static const automation::MemberTable* InterfaceOf(std::string_view className) {
    using namespace automation;
    // clang-format off
    static const MemberTable table(className, {
        MembershipMembers(),
        Method<&C::Add>("Add"),
        Method<&C::Delete>("Delete"),
        CommitMembers(),
    });
    // clang-format on
    return &table;
  }

protected:
  explicit SubscriptionCollection(const SubscriptionPolicy& policy);
  ~SubscriptionCollection() override;

  // Clears Errors and appends the record, New, with the component to call
  // (ProgId empty when omitted).
  void Append(const automation::Ref<SubscriptionRecord>& record, const std::string& AppName,
              const std::optional<std::string>& ProgId);
  PELLAMOR_LOCAL xmlBldr& Builder();
  // Starts a request in the message set, and sends it.
  void Start(MessageSet set);
  xmldom::Document Send(MessageSet set);

private:
  using Store = automation::KeyedCollection<automation::Ref<SubscriptionRecord>>;

  // The position from 1 of that very record; 0 when it is no member.
  int32_t IndexOfMember(const SubscriptionRecord& record) const;
  // The number of requests written.
  PELLAMOR_LOCAL int32_t AddAllRequests();
  PELLAMOR_LOCAL int32_t AddOneRequest(const automation::Ref<automation::Object>& Member);
  PELLAMOR_LOCAL bool AddMemberRequest(SubscriptionRecord& member, int32_t requestID);
  void AddResponse(const xmldom::Node& response, std::optional<automation::ComError>& refusal);
  void RaiseCommitFailures(bool sent) const;
  void LoadRetList(const xmldom::Node& list);

  const SubscriptionPolicy& policy_;
  Store members_;
  automation::Ref<xmlBldr> builder_;
  automation::Ref<pmErrors> errors_;
};

// ---- UI event subscriptions ----

// A subscription to the opening and closing of company files.
class PELLAMOR_API UISubscription : public DeliveredSubscription {
public:
  UISubscription();

  bool CompanyFileOpenEvent() const noexcept { return openEvent_; }
  void SetCompanyFileOpenEvent(bool value) noexcept { openEvent_ = value; }
  bool CompanyFileCloseEvent() const noexcept { return closeEvent_; }
  void SetCompanyFileCloseEvent(bool value) noexcept { closeEvent_ = value; }

  const automation::MemberTable* Members() const noexcept override;

protected:
  PELLAMOR_LOCAL int32_t pmBase_XMLInsert(const automation::Ref<xmlBldr>& cxmlbldr) override;
  foEnumListObjectType pmBase_ObjectType() const override { return foObjectTypeUISubscription; }

private:
  bool openEvent_ = false;
  bool closeEvent_ = false;
};

class PELLAMOR_API UISubscriptions : public SubscriptionCollection {
public:
  UISubscriptions();

  // A New member for the registered subscriber (empty when none is).
  automation::Ref<UISubscription> Add(const std::string& AppName, std::optional<std::string> ProgId = std::nullopt);
  // The product's UI event subscriptions are not removed from here: 0.
  int32_t Delete() const noexcept { return 0; }

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
