// Data event subscriptions: the product calls a client's component when
// records of the company file are added, modified, deleted or merged. A
// subscription (DataEventSubcription) names the component, the delivery
// policy, whether lost events are tracked, and one descriptor per record
// type with the operations wanted (dataEventDescriptors, dataEventDescriptor).
// The class names are spelled "Subcription" as clients know them; the
// messages spell "Subscription".
//
// DataEventSubcriptions collects the subscriptions with the machinery of
// Subscriptions.h; its requests go in the ordinary message set.
//
// The add body after DeliveryPolicy is the product's data event message:
//   <TrackLostEvents>All|None</TrackLostEvents>
//   one per descriptor, in order, by the kind of its record type:
//   <ListEventSubscription><ListEventType>Customer</ListEventType>
//     <ListEventOperation>Add|Modify|Delete|Merge</ListEventOperation>...
//   </ListEventSubscription>
//   <TxnEventSubscription><TxnEventType>Invoice</TxnEventType>
//     <TxnEventOperation>Add|Modify|Delete</TxnEventOperation>...
//   </TxnEventSubscription>
// The record types are named as the other messages name them, without blanks
// ("BillPaymentCheck", "SalesOrder").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pellamor/extensions/Subscriptions.h"
#include "platform/automation/Export.h"

namespace pellamor {

// A record type and the operations on it to be told of.
class PELLAMOR_API dataEventDescriptor : public LibraryObject {
public:
  foEnumListObjectType ObjectType() const noexcept { return objectType_; }
  void SetObjectType(foEnumListObjectType value) noexcept { objectType_ = value; }
  bool TrackAdd() const noexcept { return trackAdd_; }
  void SetTrackAdd(bool value) noexcept { trackAdd_ = value; }
  bool TrackModify() const noexcept { return trackModify_; }
  void SetTrackModify(bool value) noexcept { trackModify_ = value; }
  bool TrackDelete() const noexcept { return trackDelete_; }
  void SetTrackDelete(bool value) noexcept { trackDelete_ = value; }
  bool TrackMerge() const noexcept { return trackMerge_; }
  void SetTrackMerge(bool value) noexcept { trackMerge_ = value; }

  // ---- Library-internal ----

  // Transactions are told apart from list records: their events are
  // subscribed by another element, and they are never merged.
  bool IsTransaction() const noexcept;
  // At least one operation, and no merge of a transaction.
  bool IsComplete() const noexcept;
  PELLAMOR_LOCAL void ToXML(xmlBldr& builder) const;

  const automation::MemberTable* Members() const noexcept override;

private:
  foEnumListObjectType objectType_{};
  bool trackAdd_ = false;
  bool trackModify_ = false;
  bool trackDelete_ = false;
  bool trackMerge_ = false;
};

class PELLAMOR_API dataEventDescriptors : public LibraryObject {
public:
  // Nothing in the library makes the list anything but New.
  foEnumObjectState ObjectState() const noexcept { return foObjectStateNew; }
  void Clear() noexcept { descriptors_.clear(); }
  automation::Ref<dataEventDescriptor> Add(foEnumListObjectType ObjectType, bool TrackAdd, bool TrackModify,
                                           bool TrackDelete, bool TrackMerge);
  // The descriptor at a position from 1; error 9 outside the list.
  automation::Ref<dataEventDescriptor> Item(const automation::Variant& vntIndexKey) const;
  int32_t Count() const noexcept { return static_cast<int32_t>(descriptors_.size()); }
  void Remove(const automation::Variant& vntIndexKey);

  // ---- Library-internal ----

  const std::vector<automation::Ref<dataEventDescriptor>>& Entries() const noexcept { return descriptors_; }

  const automation::MemberTable* Members() const noexcept override;

private:
  std::vector<automation::Ref<dataEventDescriptor>> descriptors_;
};

class PELLAMOR_API DataEventSubcription : public DeliveredSubscription {
public:
  DataEventSubcription();

  bool TrackLostEvents() const noexcept { return trackLostEvents_; }
  void SetTrackLostEvents(bool value) noexcept { trackLostEvents_ = value; }
  // Created empty on first access.
  automation::Ref<dataEventDescriptors> EventDescriptors() const;
  void SetEventDescriptors(const automation::Ref<dataEventDescriptors>& value) { eventDescriptors_ = value; }
  // A subscription asks for something: at least one descriptor, each with
  // an operation the product can report for its record type.
  bool Validate() override;

  const automation::MemberTable* Members() const noexcept override;

protected:
  PELLAMOR_LOCAL int32_t pmBase_XMLInsert(const automation::Ref<xmlBldr>& cxmlbldr) override;

private:
  bool trackLostEvents_ = false;
  mutable automation::Ref<dataEventDescriptors> eventDescriptors_;
};

class PELLAMOR_API DataEventSubcriptions : public SubscriptionCollection {
public:
  DataEventSubcriptions();

  // A New member delivered always, without a subscriber until the client
  // sets one.
  automation::Ref<DataEventSubcription> Add(const std::string& AppName,
                                            std::optional<std::string> ProgId = std::nullopt);
  // The product's data event subscriptions are not removed from here: 0.
  int32_t Delete() const noexcept { return 0; }

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
