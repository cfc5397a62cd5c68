/*
 * Lets a client describe which record events it wants and turns that into the add request of a
 * data event subscription. A client fills a subscription's descriptor list, one entry per record
 * type; validation asks every descriptor whether its choices make sense, and the request writer
 * then lets each one write its own XML block. One table of transaction types decides both the
 * element names in the XML and whether a merge is acceptable. The collection at the end mostly
 * configures shared base-class machinery through a constant policy.
 */
#include "pellamor/extensions/DataEventSubscriptions.h"

#include <algorithm>

#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;
using automation::Variant;

namespace {

// The record types whose events the product reports as transaction events.
// clang-format off
constexpr foEnumListObjectType kTransactionTypes[] = {
    foObjectTypeJournalEntry,      foObjectTypeBill,           foObjectTypeCheck,
    foObjectTypePurchaseOrder,     foObjectTypeVendorCredit,   foObjectTypeCreditCardCharge,
    foObjectTypeCreditCardCredit,  foObjectTypeTimeTracking,   foObjectTypeInvoice,
    foObjectTypeSalesReceipt,      foObjectTypeCreditMemo,     foObjectTypeEstimate,
    foObjectTypeReceivePayment,    foObjectTypeBillPayment,    foObjectTypeUndepositedFund,
    foObjectTypeDeposit,           foObjectTypeStatementCharge, foObjectTypeInventoryAdjustment,
    foObjectTypeSalesTaxPaymentCheck, foObjectTypeSalesOrder,  foObjectTypeItemReceipt,
};
// clang-format on

// A record type as the messages name it: its fwXML tag, without blanks.
// A code outside the table raises 0x800403EF while the request is written.
std::string EventTypeName(foEnumListObjectType type) {
  std::string name = EnumToXMLTag(type, foeObjectType);
  std::erase(name, ' ');
  return name;
}

}  // namespace

// ---- dataEventDescriptor ----

bool dataEventDescriptor::IsTransaction() const noexcept {
  // A type missing from the table counts as a list record, so a new transaction type has to be
  // added there or ToXML writes it under the List element names and IsComplete accepts a merge for
  // it.
  return std::find(std::begin(kTransactionTypes), std::end(kTransactionTypes), objectType_) !=
         std::end(kTransactionTypes);
}

bool dataEventDescriptor::IsComplete() const noexcept {
  // A merge on a transaction spoils the whole descriptor, even beside valid operations: an invoice
  // with add and merge set is incomplete, while a customer with merge alone is complete.
  if (trackMerge_ && IsTransaction()) return false;
  return trackAdd_ || trackModify_ || trackDelete_ || trackMerge_;
}

// Writes the operations in the fixed order add, modify, delete, merge, one element for each flag
// set. An invoice with add and delete gives a TxnEventSubscription holding TxnEventType Invoice
// and two TxnEventOperation elements. The flags are written as they stand; rejecting a bad
// combination is left to IsComplete.
void dataEventDescriptor::ToXML(xmlBldr& builder) const {
  const std::string kind = IsTransaction() ? "Txn" : "List";
  const std::string aggregate = kind + "EventSubscription";
  const std::string operation = kind + "EventOperation";
  builder.OpenAggregateOnly(aggregate);
  builder.CreateElement(kind + "EventType", EventTypeName(objectType_));
  if (trackAdd_) builder.CreateElement(operation, "Add");
  if (trackModify_) builder.CreateElement(operation, "Modify");
  if (trackDelete_) builder.CreateElement(operation, "Delete");
  if (trackMerge_) builder.CreateElement(operation, "Merge");
  builder.EndAggregate(std::string_view(aggregate));
}

// The table is a function-local static, built on the first call and shared by all descriptors, so
// the returned pointer stays valid. The quoted names are what automation clients bind to and must
// not change.
const automation::MemberTable* dataEventDescriptor::Members() const noexcept {
  using namespace automation;
  using D = dataEventDescriptor;
  // clang-format off
  static const MemberTable table("dataEventDescriptor", {
      {Get<&D::ObjectType>("ObjectType"), Let<&D::SetObjectType>("ObjectType")},
      {Get<&D::TrackAdd>("TrackAdd"), Let<&D::SetTrackAdd>("TrackAdd")},
      {Get<&D::TrackModify>("TrackModify"), Let<&D::SetTrackModify>("TrackModify")},
      {Get<&D::TrackDelete>("TrackDelete"), Let<&D::SetTrackDelete>("TrackDelete")},
      {Get<&D::TrackMerge>("TrackMerge"), Let<&D::SetTrackMerge>("TrackMerge")},
  });
  // clang-format on
  return &table;
}

// ---- dataEventDescriptors ----

Ref<dataEventDescriptor> dataEventDescriptors::Add(foEnumListObjectType ObjectType, bool TrackAdd, bool TrackModify,
                                                   bool TrackDelete, bool TrackMerge) {
  // The caller gets the same descriptor that the list holds, so flags changed on it later still
  // reach the request. Types are not compared: adding one type twice keeps two entries, and each
  // writes its own block.
  const Ref<dataEventDescriptor> descriptor = automation::New<dataEventDescriptor>();
  descriptor->SetObjectType(ObjectType);
  descriptor->SetTrackAdd(TrackAdd);
  descriptor->SetTrackModify(TrackModify);
  descriptor->SetTrackDelete(TrackDelete);
  descriptor->SetTrackMerge(TrackMerge);
  return descriptors_.emplace_back(descriptor);
}

Ref<dataEventDescriptor> dataEventDescriptors::Item(const Variant& vntIndexKey) const {
  return ItemAt(descriptors_, vntIndexKey, "dataEventDescriptors");
}

void dataEventDescriptors::Remove(const Variant& vntIndexKey) {
  RemoveAt(descriptors_, vntIndexKey, "dataEventDescriptors");
}

const automation::MemberTable* dataEventDescriptors::Members() const noexcept {
  using namespace automation;
  using L = dataEventDescriptors;
  static const MemberTable table("dataEventDescriptors", {PartListMembers<L>()});
  return &table;
}

// ---- DataEventSubcription ----

namespace {

// The product answers with the subscription as it was added.
constexpr std::string_view kDataEventElements[] = {"TrackLostEvents", "ListEventSubscription",
                                                   "TxnEventSubscription"};
// Shared by the constructor and the collection's policy, so that a subscription and its collection
// use the same message name.
constexpr std::string_view kDataEventKind = "DataEventSubscription";

}  // namespace

DataEventSubcription::DataEventSubcription() : DeliveredSubscription(kDataEventKind, kDataEventElements) {}

Ref<dataEventDescriptors> DataEventSubcription::EventDescriptors() const {
  // Also covers a client that has set the list to Nothing: the next access makes a new empty one.
  // Validate and pmBase_XMLInsert rely on this and use the result without a null check.
  if (!eventDescriptors_) eventDescriptors_ = automation::New<dataEventDescriptors>();
  return eventDescriptors_;
}

bool DataEventSubcription::Validate() {
  // The reference outlives the temporary handle because eventDescriptors_ keeps the list alive.
  const auto& descriptors = EventDescriptors()->Entries();
  // The test for an empty list is needed because all_of is true for an empty range, which would
  // let a subscription to nothing pass.
  return !descriptors.empty() && std::all_of(descriptors.begin(), descriptors.end(),
                                             [](const Ref<dataEventDescriptor>& d) { return d->IsComplete(); });
}

int32_t DataEventSubcription::pmBase_XMLInsert(const Ref<xmlBldr>& cxmlbldr) {
  xmlBldr& builder = *cxmlbldr;
  // The order is part of the message format: the head, then TrackLostEvents, then the descriptors
  // in list order.
  WriteHead(builder);
  builder.CreateElement("TrackLostEvents", trackLostEvents_ ? "All" : "None");
  for (const Ref<dataEventDescriptor>& descriptor : EventDescriptors()->Entries()) descriptor->ToXML(builder);
  return 0;
}

const automation::MemberTable* DataEventSubcription::Members() const noexcept {
  using namespace automation;
  using R = DataEventSubcription;
  // clang-format off
  static const MemberTable table("DataEventSubcription", {
      DeliveryMembers(),
      {Get<&R::TrackLostEvents>("TrackLostEvents"), Let<&R::SetTrackLostEvents>("TrackLostEvents")},
      {Get<&R::EventDescriptors>("EventDescriptors"), Set<&R::SetEventDescriptors>("EventDescriptors")},
      StateMembers(),
  });
  // clang-format on
  return &table;
}

// ---- DataEventSubcriptions ----

namespace {

// Designated initializers must follow the order in which SubscriptionPolicy declares its fields,
// so keep that order when adding one.
constexpr SubscriptionPolicy kDataEvents{
    .recordName = kDataEventKind,
    .kind = kDataEventKind,
    .commitSet = MessageSet::Ordinary,
    .queryMessage = "DataEventSubscriptionQueryRq",
    .querySet = MessageSet::Ordinary,
    .queryNamesSubscriber = false,
    .raisesRefusals = false,
    .newMember = &NewMember<DataEventSubcription>,
};

}  // namespace

DataEventSubcriptions::DataEventSubcriptions() : SubscriptionCollection(kDataEvents) {}

Ref<DataEventSubcription> DataEventSubcriptions::Add(const std::string& AppName, std::optional<std::string> ProgId) {
  const Ref<DataEventSubcription> subscription = automation::New<DataEventSubcription>();
  // The delivery policy is set before Append, so the member already has it when it joins the
  // collection.
  subscription->SetDeliveryAlways(true);
  Append(subscription, AppName, ProgId);
  return subscription;
}

const automation::MemberTable* DataEventSubcriptions::Members() const noexcept {
  return InterfaceOf<DataEventSubcriptions>("DataEventSubcriptions");
}

}  // namespace pellamor
