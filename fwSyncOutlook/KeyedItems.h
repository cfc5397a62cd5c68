// The keyed collections of the link database (the staged links of a
// dbManager, the entry IDs of a deleted-contact bag): items in the order they
// were added, reached by their key, compared without regard to letter case,
// or by their position from 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/KeyedCollection.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"

namespace pellamor::veltrane {

template <class T> class KeyedItems {
public:
  // owner: the class that holds the items, the source of their errors.
  explicit KeyedItems(std::string_view owner) noexcept : items_(owner) {}

  // Error 457 when an item holds the key already; nothing changes then.
  void Add(automation::Ref<T> item, std::string_view key) { items_.Add(std::move(item), key); }

  // The item with that key, or at that position; nothing when there is none
  // or the index reads as neither.
  automation::Ref<T> Find(const automation::Variant& vntIndexKey) const {
    if (vntIndexKey.Type() == automation::VarType::String) {
      const automation::Ref<T>* found = items_.Find(vntIndexKey.AsString());
      return found != nullptr ? *found : nullptr;
    }
    try {
      const int32_t position = vntIndexKey.ToLong();
      if (position >= 1 && static_cast<size_t>(position) <= items_.Count())
        return items_.Item(static_cast<size_t>(position));
    } catch (const automation::ComError&) {
      // neither a key nor a position: no such item
    }
    return nullptr;
  }

  // Error 5 for a key that no item holds, 9 for a position outside 1..Count.
  void Remove(const automation::Variant& vntIndexKey) {
    if (vntIndexKey.Type() == automation::VarType::String)
      items_.Remove(vntIndexKey.AsString());
    else
      items_.Remove(static_cast<size_t>(vntIndexKey.ToLong()));
  }

  // Removes the item with that key, when there is one.
  void RemoveKey(std::string_view key) {
    if (items_.Contains(key)) items_.Remove(key);
  }

  int32_t Count() const noexcept { return static_cast<int32_t>(items_.Count()); }
  void Clear() noexcept { items_.Clear(); }
  automation::Ref<automation::Enumerator> NewEnum() const {
    return automation::MakeEnumerator(std::vector<automation::Variant>(begin(), end()));
  }

  auto begin() const noexcept { return items_.begin(); }
  auto end() const noexcept { return items_.end(); }

private:
  automation::KeyedCollection<automation::Ref<T>> items_;
};

}  // namespace pellamor::veltrane
