/*
 * Builds the XML that subscribes entries in the product's menus and keeps the session's collection
 * of such subscriptions. A subscription writes its subscriber and callback first, then the menu;
 * from there the entries, their display conditions and the single conditions each append to the
 * same xmlBldr, so the order of the calls is the order of the elements. Entry lists and display
 * conditions are created when first asked for, so an untouched part is written as an empty one.
 * Errors raised while writing pass up through every level, leaving the aggregates opened so far
 * unclosed.
 */
#include "pellamor/extensions/MenuExtensions.h"

#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;
using automation::Variant;

// ---- mnuConditions ----

foEnumListObjectType mnuConditions::Item(const Variant& vntIndexKey) const {
  // The list holds plain integers, so the element found is cast back to the enumeration; the last
  // argument names the list to the shared lookup.
  return static_cast<foEnumListObjectType>(ItemAt(conditions_, vntIndexKey, "mnuConditions"));
}

void mnuConditions::Remove(const Variant& vntIndexKey) { RemoveAt(conditions_, vntIndexKey, "mnuConditions"); }

// A condition outside the table raises 0x800403EF here, while the request
// is written, and the commit sends nothing.
void mnuConditions::WriteEach(xmlBldr& builder, const std::string& tag) const {
  // One element per condition, in list order: two conditions under "VisibleIf" give two VisibleIf
  // elements, and an empty list writes nothing. When a later condition raises, the earlier ones
  // have already gone to the builder.
  for (const int32_t condition : conditions_)
    builder.CreateElement(tag, EnumToDescription(condition, foeMenuConditions));
}

const automation::MemberTable* mnuConditions::Members() const noexcept {
  using namespace automation;
  using L = mnuConditions;
  // Built once, on the first call, and kept until the program ends, so the returned pointer stays
  // valid for callers that hold it.
  static const MemberTable table("mnuConditions", {PartListMembers<L>()});
  return &table;
}

// ---- mnuDisplayCondition ----

Ref<mnuConditions> mnuDisplayCondition::Made(Ref<mnuConditions>& list) {
  // The slot is taken by reference, so the new list is stored in the owner's own field; later
  // calls with that slot return the same list, and conditions added through it are the ones
  // written.
  if (!list) list = automation::New<mnuConditions>();
  return list;
}

// Opens and closes the aggregate even when all four lists are empty, so an entry without
// conditions still carries a DisplayCondition element.
void mnuDisplayCondition::ToXML(const Ref<xmlBldr>& builder) const {
  builder->OpenAggregateOnly("DisplayCondition");
  VisibleIfs()->WriteEach(*builder, "VisibleIf");
  VisibleIfNots()->WriteEach(*builder, "VisibleIfNot");
  EnabledIfs()->WriteEach(*builder, "EnabledIf");
  EnabledIfNots()->WriteEach(*builder, "EnabledIfNot");
  builder->EndAggregate("DisplayCondition");
}

const automation::MemberTable* mnuDisplayCondition::Members() const noexcept {
  using namespace automation;
  using D = mnuDisplayCondition;
  // clang-format off
  static const MemberTable table("mnuDisplayCondition", {
      {Get<&D::VisibleIfs>("VisibleIfs"), Set<&D::SetVisibleIfs>("VisibleIfs")},
      {Get<&D::VisibleIfNots>("VisibleIfNots"), Set<&D::SetVisibleIfNots>("VisibleIfNots")},
      {Get<&D::EnabledIfs>("EnabledIfs"), Set<&D::SetEnabledIfs>("EnabledIfs")},
      {Get<&D::EnabledIfNots>("EnabledIfNots"), Set<&D::SetEnabledIfNots>("EnabledIfNots")},
      Method<&D::ToXML>("ToXML"),
  });
  // clang-format on
  return &table;
}

// ---- mnuItem ----

Ref<mnuDisplayCondition> mnuItem::DisplayConditions() const {
  // Creates on read although the method is const: merely asking for the conditions, as ToXML does,
  // stores an empty object that later calls share.
  if (!displayConditions_) displayConditions_ = automation::New<mnuDisplayCondition>();
  return displayConditions_;
}

void mnuItem::ToXML(const Ref<xmlBldr>& builder) const {
  builder->OpenAggregateOnly("MenuItem");
  builder->CreateElement("MenuText", text_);
  builder->CreateElement("EventTag", eventTag_);
  DisplayConditions()->ToXML(builder);
  builder->EndAggregate("MenuItem");
}

const automation::MemberTable* mnuItem::Members() const noexcept {
  using namespace automation;
  using I = mnuItem;
  // clang-format off
  static const MemberTable table("mnuItem", {
      {Get<&I::Text>("Text"), Let<&I::SetText>("Text")},
      {Get<&I::EventTag>("EventTag"), Let<&I::SetEventTag>("EventTag")},
      {Get<&I::DisplayConditions>("DisplayConditions"), Set<&I::SetDisplayConditions>("DisplayConditions")},
      Method<&I::ToXML>("ToXML"),
  });
  // clang-format on
  return &table;
}

// ---- mnuItems ----

Ref<mnuItem> mnuItems::Add() { return items_.emplace_back(automation::New<mnuItem>()); }

Ref<mnuItem> mnuItems::Item(const Variant& vntIndexKey) const { return ItemAt(items_, vntIndexKey, "mnuItems"); }

void mnuItems::Remove(const Variant& vntIndexKey) { RemoveAt(items_, vntIndexKey, "mnuItems"); }

// Writes the entries in list order with no element around them; the caller must have opened the
// enclosing aggregate, as the subscription does with Submenu.
void mnuItems::ToXML(const Ref<xmlBldr>& builder) const {
  for (const Ref<mnuItem>& item : items_) item->ToXML(builder);
}

const automation::MemberTable* mnuItems::Members() const noexcept {
  using namespace automation;
  using L = mnuItems;
  static const MemberTable table("mnuItems", {PartListMembers<L>(), Method<&L::ToXML>("ToXML")});
  return &table;
}

// ---- UIExtensionSubscription ----

namespace {

// The product answers with the menu as it was subscribed.
constexpr std::string_view kExtensionElements[] = {"MenuExtensionSubscription"};

}  // namespace

UIExtensionSubscription::UIExtensionSubscription() : SubscriptionRecord("UIExtensionSubscription", kExtensionElements) {}

// These conditions belong to the submenu as a whole and are separate from those of each entry.
// They reach the request only when there are two or more entries; with a single entry, only that
// entry's own conditions are written.
Ref<mnuDisplayCondition> UIExtensionSubscription::DisplayConditions() const {
  if (!displayConditions_) displayConditions_ = automation::New<mnuDisplayCondition>();
  return displayConditions_;
}

Ref<mnuItems> UIExtensionSubscription::MenuItems() const {
  if (!menuItems_) menuItems_ = automation::New<mnuItems>();
  return menuItems_;
}

// Read from the session at each call rather than stored, so it follows a change of the session's
// identifier.
std::string UIExtensionSubscription::SubscriberId() const { return Session().eventSubscriberGUID; }

// One entry stands in the menu itself; two or more make a submenu, which
// carries the subscription's own conditions. Without an entry, Item(1)
// raises the list's error 9 and the commit sends nothing.
int32_t UIExtensionSubscription::pmBase_XMLInsert(const Ref<xmlBldr>& cxmlbldr) {
  xmlBldr& builder = *cxmlbldr;
  WriteSubscriberAndCallback(builder, SubscriberId());
  builder.OpenAggregateOnly("MenuExtensionSubscription");
  builder.CreateElement("AddToMenu", EnumToDescription(addToMenu_, foeMenuNames));
  const Ref<mnuItems> items = MenuItems();
  // Positions count from 1. With one entry, its MenuItem stands directly after AddToMenu; with
  // three, a Submenu holds one DisplayCondition followed by three MenuItem elements. A count of 0
  // takes this branch too, so that the lookup raises instead of an empty submenu being written.
  if (items->Count() <= 1) {
    items->Item(Variant(1))->ToXML(cxmlbldr);
  } else {
    builder.OpenAggregateOnly("Submenu");
    DisplayConditions()->ToXML(cxmlbldr);
    items->ToXML(cxmlbldr);
    builder.EndAggregate("Submenu");
  }
  builder.EndAggregate("MenuExtensionSubscription");
  // Always 0; a failure while writing leaves by exception, not through this value.
  return 0;
}

const automation::MemberTable* UIExtensionSubscription::Members() const noexcept {
  using namespace automation;
  using R = UIExtensionSubscription;
  // clang-format off
  static const MemberTable table("UIExtensionSubscription", {
      CallbackMembers(),
      {Get<&R::AddToMenu>("AddToMenu"), Let<&R::SetAddToMenu>("AddToMenu")},
      {Get<&R::DisplayConditions>("DisplayConditions"), Set<&R::SetDisplayConditions>("DisplayConditions")},
      {Get<&R::MenuItems>("MenuItems"), Set<&R::SetMenuItems>("MenuItems")},
      {Get<&R::CollectionKey>("CollectionKey"), Let<&R::SetCollectionKey>("CollectionKey")},
      Get<&R::SubscriberId>("SubscriberId"),
      StateMembers(),
  });
  // clang-format on
  return &table;
}

// ---- UIExtensionSubscriptions ----

namespace {

constexpr std::string_view kExtensionKind = "UIExtensionSubscription";

// Constant settings handed to the base collection by the constructor. Designated initializers must
// keep the order in which SubscriptionPolicy declares its fields, or this does not compile.
constexpr SubscriptionPolicy kExtensions{
    .recordName = kExtensionKind,
    .kind = kExtensionKind,
    .commitSet = MessageSet::Subscription,
    .queryMessage = "UIExtensionSubscriptionQueryRq",
    .querySet = MessageSet::Subscription,
    .queryNamesSubscriber = true,
    .raisesRefusals = false,
    .newMember = &NewMember<UIExtensionSubscription>,
};

}  // namespace

UIExtensionSubscriptions::UIExtensionSubscriptions() : SubscriptionCollection(kExtensions) {}

Ref<UIExtensionSubscription> UIExtensionSubscriptions::Add(const std::string& AppName, fwMnuNames Menu,
                                                           std::optional<std::string> ProgId) {
  // The menu is set before Append receives the record. The caller gets the same object that was
  // appended, so entries and conditions can be filled in afterwards through the returned
  // reference.
  const Ref<UIExtensionSubscription> subscription = automation::New<UIExtensionSubscription>();
  subscription->SetAddToMenu(Menu);
  Append(subscription, AppName, ProgId);
  return subscription;
}

// The request names only the subscriber and the subscription type, not a single subscription, so
// the index plays no part and the whole collection is emptied.
int32_t UIExtensionSubscriptions::Delete(int16_t /*Index*/) {
  Start(MessageSet::Subscription);
  xmlBldr& builder = Builder();
  builder.OpenAggregateOnly("SubscriptionDelRq");
  builder.CreateElement("SubscriberID", Session().eventSubscriberGUID);
  builder.CreateElement("SubscriptionType", "UIExtension");
  builder.EndAggregate("SubscriptionDelRq");
  Send(MessageSet::Subscription);
  // The outcome is read from the builder after Send. A refusal throws before Clear is reached, so
  // the collection keeps its members when the product has not accepted the deletion.
  if (builder.ErrNumber() != 0)
    throw automation::ComError(errors::DeleteRefused.number, std::string(kExtensionKind), builder.ErrMsg());
  Clear();
  return 0;
}

const automation::MemberTable* UIExtensionSubscriptions::Members() const noexcept {
  return InterfaceOf<UIExtensionSubscriptions>("UIExtensionSubscriptions");
}

}  // namespace pellamor
