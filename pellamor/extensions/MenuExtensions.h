// Menu extensions: entries a client adds to one of the product's menus, with
// the conditions under which the product shows or enables them. A
// subscription (UIExtensionSubscription) names the menu and holds one entry,
// or a submenu of several (mnuItems, mnuItem); the subscription and each
// entry carry four condition lists (mnuDisplayCondition, mnuConditions).
// The entries and conditions are plain values of their subscription: they
// are written with its add request and never sent on their own.
//
// UIExtensionSubscriptions collects the subscriptions with the machinery of
// Subscriptions.h; its requests go in the subscription message set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pellamor/extensions/Subscriptions.h"
#include "platform/automation/Export.h"

namespace pellamor {

// A list of display conditions (fwMnuConditions), in order; a condition may
// stand more than once.
class PELLAMOR_API mnuConditions : public LibraryObject {
public:
  // Nothing in the library makes these lists anything but New: they are
  // written whole with their subscription and never read back.
  foEnumObjectState ObjectState() const noexcept { return foObjectStateNew; }
  void Clear() noexcept { conditions_.clear(); }
  void Add(fwMnuConditions MenuCondition) { conditions_.push_back(MenuCondition); }
  // The condition at a position from 1 (typed as the interface declares
  // it); error 9 outside the list.
  foEnumListObjectType Item(const automation::Variant& vntIndexKey) const;
  int32_t Count() const noexcept { return static_cast<int32_t>(conditions_.size()); }
  void Remove(const automation::Variant& vntIndexKey);

  // ---- Library-internal ----

  // One element named tag for each condition, holding its text.
  PELLAMOR_LOCAL void WriteEach(xmlBldr& builder, const std::string& tag) const;

  const automation::MemberTable* Members() const noexcept override;

private:
  std::vector<int32_t> conditions_;
};

// When the product shows (VisibleIf, VisibleIfNot) and enables (EnabledIf,
// EnabledIfNot) a menu entry or submenu.
class PELLAMOR_API mnuDisplayCondition : public LibraryObject {
public:
  automation::Ref<mnuConditions> VisibleIfs() const { return Made(visibleIfs_); }
  void SetVisibleIfs(const automation::Ref<mnuConditions>& value) { visibleIfs_ = value; }
  automation::Ref<mnuConditions> VisibleIfNots() const { return Made(visibleIfNots_); }
  void SetVisibleIfNots(const automation::Ref<mnuConditions>& value) { visibleIfNots_ = value; }
  automation::Ref<mnuConditions> EnabledIfs() const { return Made(enabledIfs_); }
  void SetEnabledIfs(const automation::Ref<mnuConditions>& value) { enabledIfs_ = value; }
  automation::Ref<mnuConditions> EnabledIfNots() const { return Made(enabledIfNots_); }
  void SetEnabledIfNots(const automation::Ref<mnuConditions>& value) { enabledIfNots_ = value; }
  // The DisplayCondition aggregate, also when every list is empty.
  PELLAMOR_LOCAL void ToXML(const automation::Ref<xmlBldr>& builder) const;

  const automation::MemberTable* Members() const noexcept override;

private:
  // Each list is created empty on first access.
  static automation::Ref<mnuConditions> Made(automation::Ref<mnuConditions>& list);

  mutable automation::Ref<mnuConditions> visibleIfs_;
  mutable automation::Ref<mnuConditions> visibleIfNots_;
  mutable automation::Ref<mnuConditions> enabledIfs_;
  mutable automation::Ref<mnuConditions> enabledIfNots_;
};

// One menu entry: its text, the tag the product hands back when the user
// picks it, and its conditions.
class PELLAMOR_API mnuItem : public LibraryObject {
public:
  std::string Text() const { return text_; }
  void SetText(const std::string& value) { text_ = value; }
  std::string EventTag() const { return eventTag_; }
  void SetEventTag(const std::string& value) { eventTag_ = value; }
  // Created empty on first access.
  automation::Ref<mnuDisplayCondition> DisplayConditions() const;
  void SetDisplayConditions(const automation::Ref<mnuDisplayCondition>& value) { displayConditions_ = value; }
  // The MenuItem aggregate: MenuText, EventTag (also when empty) and the
  // entry's DisplayCondition.
  PELLAMOR_LOCAL void ToXML(const automation::Ref<xmlBldr>& builder) const;

  const automation::MemberTable* Members() const noexcept override;

private:
  std::string text_;
  std::string eventTag_;
  mutable automation::Ref<mnuDisplayCondition> displayConditions_;
};

// The entries of a subscription, in order.
class PELLAMOR_API mnuItems : public LibraryObject {
public:
  // New, as mnuConditions is.
  foEnumObjectState ObjectState() const noexcept { return foObjectStateNew; }
  void Clear() noexcept { items_.clear(); }
  // Appends a new empty entry and returns it.
  automation::Ref<mnuItem> Add();
  // The entry at a position from 1; error 9 outside the list.
  automation::Ref<mnuItem> Item(const automation::Variant& vntIndexKey) const;
  int32_t Count() const noexcept { return static_cast<int32_t>(items_.size()); }
  void Remove(const automation::Variant& vntIndexKey);
  // Every entry's MenuItem, in order.
  PELLAMOR_LOCAL void ToXML(const automation::Ref<xmlBldr>& builder) const;

  const automation::MemberTable* Members() const noexcept override;

private:
  std::vector<automation::Ref<mnuItem>> items_;
};

// Entries for one menu of the product, for the registered subscriber.
class PELLAMOR_API UIExtensionSubscription : public SubscriptionRecord {
public:
  UIExtensionSubscription();

  // The menu to extend; 0 until set.
  fwMnuNames AddToMenu() const noexcept { return static_cast<fwMnuNames>(addToMenu_); }
  void SetAddToMenu(fwMnuNames value) noexcept { addToMenu_ = value; }
  // The submenu's conditions, written only with two entries or more;
  // created empty on first access.
  automation::Ref<mnuDisplayCondition> DisplayConditions() const;
  void SetDisplayConditions(const automation::Ref<mnuDisplayCondition>& value) { displayConditions_ = value; }
  // Created empty on first access.
  automation::Ref<mnuItems> MenuItems() const;
  void SetMenuItems(const automation::Ref<mnuItems>& value) { menuItems_ = value; }
  // The member's position as text, set by the collection's commit.
  std::string CollectionKey() const { return collectionKey_; }
  void SetCollectionKey(const std::string& value) { collectionKey_ = value; }
  // Always the session's registered subscriber: the record keeps none.
  std::string SubscriberId() const;

  void TakePosition(int32_t position) override { collectionKey_ = std::to_string(position); }

  const automation::MemberTable* Members() const noexcept override;

protected:
  PELLAMOR_LOCAL int32_t pmBase_XMLInsert(const automation::Ref<xmlBldr>& cxmlbldr) override;
  foEnumListObjectType pmBase_ObjectType() const override { return foObjectTypeUIExtensionSubscription; }

private:
  int32_t addToMenu_ = 0;
  mutable automation::Ref<mnuDisplayCondition> displayConditions_;
  mutable automation::Ref<mnuItems> menuItems_;
  std::string collectionKey_;
};

// The menu extension subscriptions. Note that Delete deletes all of the
// registered subscriber's menu extensions in the product at once, whichever
// member it is given.
class PELLAMOR_API UIExtensionSubscriptions : public SubscriptionCollection {
public:
  UIExtensionSubscriptions();

  // A New member for the menu; entries and conditions are added through it.
  automation::Ref<UIExtensionSubscription> Add(const std::string& AppName, fwMnuNames Menu,
                                               std::optional<std::string> ProgId = std::nullopt);
  // Deletes EVERY menu extension of the registered subscriber in the
  // product: the request names the subscriber and the kind of subscription,
  // never one subscription, so Index picks nothing. A refusal raises
  // 0x80040402 with the product's message and keeps the members; success
  // empties the collection. 0.
  int32_t Delete(int16_t Index);

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
