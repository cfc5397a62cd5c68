// The late-bound VB Collection: Variants in the order they were added,
// reached by 1-based position or by an optional text key that is compared
// without regard to case. A late-bound caller finds its members by name as
// VB's own: Item (the default member), Add, Count, Remove and the
// enumerator that For Each walks.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/automation/Export.h"
#include "platform/automation/KeyedCollection.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"

namespace pellamor::automation {

class PELLAMOR_API Collection : public Object {
public:
  // owner: the class that keeps its items here, the source of the errors
  // raised here; a name that outlives the collection.
  explicit Collection(std::string_view owner = "Collection") noexcept : owner_(owner), items_(owner) {}

  // Adds an item, at the end or just before or after another one. The key,
  // when given, must be text (error 13) and not yet in use (error 457, which
  // names it). Before and after name an item by position or by key; giving
  // both is error 5.
  void Add(const Variant& item, const Variant& key = Variant::Missing(),
           const Variant& before = Variant::Missing(), const Variant& after = Variant::Missing());
  // The item at a position (a number) or with a key (a text): error 9 for a
  // position outside 1..Count, 5 for an unknown key (named), 13 for any
  // other index.
  Variant Item(const Variant& index) const;
  int32_t Count() const noexcept;
  // Removes the item that Item(index) returns; later items move down one.
  void Remove(const Variant& index);
  // Removes every item at once (the library's own; VB's Collection has no
  // such member).
  void Clear() noexcept { items_.Clear(); }

  // For Each, in order; NewEnum walks a snapshot of the items.
  auto begin() const noexcept { return items_.begin(); }
  auto end() const noexcept { return items_.end(); }
  Ref<Object> NewEnum() const;

  const MemberTable* Members() const noexcept override;

private:
  std::optional<std::string_view> KeyOf(const Variant& key) const;
  size_t PositionOf(const Variant& index) const;

  std::string_view owner_;
  KeyedCollection<Variant> items_;
};

}  // namespace pellamor::automation
