// VB Collection semantics for C++ items: the storage behind every collection
// of the object library.
//
// Items keep the order they were added in and are reached by 1-based
// position or by an optional unique text key compared without regard to
// case (Unicode case folding, so "ÉCOLE" finds "école"). Collections of tens
// of thousands of records are common, so both lookups are O(1): the items
// sit in one vector, and a flat hash index finds the keyed ones. Adding at
// the end is amortised O(1). Adding before another item and removing shift
// the later items, as VB's positions do, and are O(n).
//
// Errors, as VB raises them: a position outside 1..Count is error 9, a key
// that is not there error 5, a key already there error 457; the last two
// name the key. Their source is the owner that the collection was made for
// (the class that holds it), so that a caller learns whose items they are.
// A failed Add leaves the collection as it was.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/automation/ComError.h"
#include "platform/automation/Export.h"
#include "platform/automation/Text.h"

namespace pellamor::automation {

namespace detail {

// The key index of a KeyedCollection: open addressing with linear probing
// over (item index, key hash) pairs in one flat array. The keys stay with
// the items; a lookup compares hashes and asks the caller to compare a key
// only when they match, so a lookup in a large collection touches one
// cache line here.
class PELLAMOR_API KeyIndex {
public:
  size_t Count() const noexcept { return count_; }

  // The item whose key has this hash and satisfies `isKey(item)`.
  template <class IsKey> std::optional<uint32_t> Find(uint32_t hash, IsKey isKey) const {
    if (buckets_.empty()) return std::nullopt;
    for (size_t at = Home(hash); !buckets_[at].IsEmpty(); at = Next(at)) {
      const Bucket& bucket = buckets_[at];
      if (bucket.hash == hash && isKey(bucket.Item())) return bucket.Item();
    }
    return std::nullopt;
  }

  // Makes room for `count` entries, so that Insert cannot fail.
  void Reserve(size_t count) {
    if (count * 4 <= buckets_.size() * 3) return;
    size_t size = std::max<size_t>(16, buckets_.size());
    while (count * 4 > size * 3) size *= 2;
    std::vector<Bucket> old(size);
    old.swap(buckets_);
    for (const Bucket& bucket : old)
      if (!bucket.IsEmpty()) Place(bucket);
  }

  void Insert(uint32_t hash, uint32_t item) noexcept {
    Place(Bucket{item + 1, hash});
    ++count_;
  }

  void Erase(uint32_t hash, uint32_t item) noexcept {
    // Backward shift: each later entry of the run that may sit in the hole
    // moves into it, so lookups never meet a gap inside their run.
    size_t hole = Locate(hash, item);
    for (size_t at = Next(hole); !buckets_[at].IsEmpty(); at = Next(at)) {
      if (Distance(Home(buckets_[at].hash), at) >= Distance(hole, at)) {
        buckets_[hole] = buckets_[at];
        hole = at;
      }
    }
    buckets_[hole] = Bucket{};
    --count_;
  }

  // An item was inserted at `index`: the items from there on move up one.
  // A plain pass over the array, without hashing; the item vector has just
  // shifted the same items, so this keeps the O(n) of an insertion.
  void Inserted(uint32_t index) noexcept {
    for (Bucket& bucket : buckets_)
      if (bucket.itemPlusOne > index) ++bucket.itemPlusOne;
  }

  // The item at `index` was removed: the items after it move down one.
  void Removed(uint32_t index) noexcept {
    for (Bucket& bucket : buckets_)
      if (bucket.itemPlusOne > index + 1) --bucket.itemPlusOne;
  }

  void Clear() noexcept {
    buckets_.clear();
    count_ = 0;
  }

private:
  struct Bucket {
    uint32_t itemPlusOne = 0;  // 0: empty
    uint32_t hash = 0;
    bool IsEmpty() const noexcept { return itemPlusOne == 0; }
    uint32_t Item() const noexcept { return itemPlusOne - 1; }
  };

  size_t Mask() const noexcept { return buckets_.size() - 1; }
  size_t Home(uint32_t hash) const noexcept { return hash & Mask(); }
  size_t Next(size_t at) const noexcept { return (at + 1) & Mask(); }
  size_t Distance(size_t from, size_t to) const noexcept { return (to - from) & Mask(); }

  void Place(Bucket bucket) noexcept {
    size_t at = Home(bucket.hash);
    while (!buckets_[at].IsEmpty()) at = Next(at);
    buckets_[at] = bucket;
  }

  // The bucket of an item known to be indexed.
  size_t Locate(uint32_t hash, uint32_t item) const noexcept {
    size_t at = Home(hash);
    while (buckets_[at].itemPlusOne != item + 1) at = Next(at);
    return at;
  }

  std::vector<Bucket> buckets_;  // empty, or a power of two at most 3/4 full
  size_t count_ = 0;
};

}  // namespace detail

template <class T> class KeyedCollection {
  struct Slot;

public:
  // Walks the items in order; the keys stored beside them stay out of sight.
  template <class SlotType, class Value> class ItemIterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = Value*;
    using reference = Value&;

    ItemIterator() = default;
    explicit ItemIterator(SlotType* at) noexcept : at_(at) {}

    reference operator*() const noexcept { return at_->item; }
    pointer operator->() const noexcept { return &at_->item; }
    ItemIterator& operator++() noexcept {
      ++at_;
      return *this;
    }
    ItemIterator operator++(int) noexcept { return ItemIterator(at_++); }
    friend bool operator==(const ItemIterator&, const ItemIterator&) = default;

  private:
    SlotType* at_ = nullptr;
  };
  using iterator = ItemIterator<Slot, T>;
  using const_iterator = ItemIterator<const Slot, const T>;

  KeyedCollection() = default;
  // owner: a name that outlives the collection ("Customer").
  explicit KeyedCollection(std::string_view owner) noexcept : owner_(owner) {}

  size_t Count() const noexcept { return slots_.size(); }
  // Room for `count` items, each keyed, so that adding up to that many moves
  // neither the items nor the key index again.
  void Reserve(size_t count) {
    slots_.reserve(count);
    keys_.Reserve(count);
  }

  // Adds at the end, the common case.
  void Add(T item, std::optional<std::string_view> key = std::nullopt) {
    Insert(slots_.size(), std::move(item), key);
  }
  // Adds at the end under key; false, with nothing added, when an item
  // already has that key.
  bool TryAdd(T item, std::string_view key) {
    const uint32_t hash = KeyHash(key);
    if (FindIndex(key, hash)) return false;
    InsertUnique(slots_.size(), std::move(item), key, hash);
    return true;
  }
  // Adds just before or just after the item at `position`.
  void AddBefore(T item, std::optional<std::string_view> key, size_t position) {
    Insert(IndexAt(position), std::move(item), key);
  }
  void AddAfter(T item, std::optional<std::string_view> key, size_t position) {
    Insert(IndexAt(position) + 1, std::move(item), key);
  }

  T& Item(size_t position) { return slots_[IndexAt(position)].item; }
  const T& Item(size_t position) const { return slots_[IndexAt(position)].item; }
  T& Item(std::string_view key) { return slots_[IndexOf(key)].item; }
  const T& Item(std::string_view key) const { return slots_[IndexOf(key)].item; }

  // The item with this key, or null: for callers that test before they use.
  T* Find(std::string_view key) {
    const auto index = FindIndex(key);
    return index ? &slots_[*index].item : nullptr;
  }
  const T* Find(std::string_view key) const {
    const auto index = FindIndex(key);
    return index ? &slots_[*index].item : nullptr;
  }
  bool Contains(std::string_view key) const { return FindIndex(key).has_value(); }

  // The 1-based position of the item with this key.
  size_t PositionOf(std::string_view key) const { return IndexOf(key) + 1; }
  // The key of the item at `position` as it was added; empty when it has none.
  std::string_view KeyAt(size_t position) const { return slots_[IndexAt(position)].key; }

  void Remove(size_t position) { Erase(IndexAt(position)); }
  void Remove(std::string_view key) { Erase(IndexOf(key)); }
  // Removes every item for which remove(item) holds, in one pass: the items
  // that stay keep their order, and the key index is rebuilt once, so that
  // taking many items out costs O(n) instead of O(n) each.
  template <class Predicate> size_t RemoveIf(Predicate remove) {
    const auto kept = std::remove_if(slots_.begin(), slots_.end(),
                                     [&](const Slot& slot) { return remove(static_cast<const T&>(slot.item)); });
    const size_t removed = static_cast<size_t>(slots_.end() - kept);
    slots_.erase(kept, slots_.end());
    if (removed != 0) RebuildKeyIndex();
    return removed;
  }
  void Clear() noexcept {
    slots_.clear();
    keys_.Clear();
  }

  iterator begin() noexcept { return iterator(slots_.data()); }
  iterator end() noexcept { return iterator(slots_.data() + slots_.size()); }
  const_iterator begin() const noexcept { return const_iterator(slots_.data()); }
  const_iterator end() const noexcept { return const_iterator(slots_.data() + slots_.size()); }

private:
  struct Slot {
    T item;
    std::string key;  // as it was added; empty when not keyed
    bool keyed;
  };

  static uint32_t KeyHash(std::string_view key) { return static_cast<uint32_t>(HashNoCase(key)); }

  size_t IndexAt(size_t position) const {
    if (position < 1 || position > slots_.size()) throw RuntimeError(errors::SubscriptOutOfRange, std::string(owner_));
    return position - 1;
  }

  std::optional<uint32_t> FindIndex(std::string_view key, uint32_t hash) const {
    return keys_.Find(hash, [&](uint32_t index) { return EqualsNoCase(slots_[index].key, key); });
  }
  std::optional<uint32_t> FindIndex(std::string_view key) const { return FindIndex(key, KeyHash(key)); }

  size_t IndexOf(std::string_view key) const {
    if (const auto index = FindIndex(key)) return *index;
    throw RuntimeError(errors::InvalidProcedureCall, std::string(owner_), "no item has the key " + Quoted(key));
  }

  void Insert(size_t index, T&& item, std::optional<std::string_view> key) {
    const uint32_t hash = key ? KeyHash(*key) : 0;
    if (key && FindIndex(*key, hash)) throw RuntimeError(errors::DuplicateKey, std::string(owner_), Quoted(*key));
    InsertUnique(index, std::move(item), key, hash);
  }

  // Inserts an item whose key, if it has one, no other item has.
  void InsertUnique(size_t index, T&& item, std::optional<std::string_view> key, uint32_t hash) {
    if (key) keys_.Reserve(keys_.Count() + 1);
    const auto at = slots_.begin() + static_cast<std::ptrdiff_t>(index);
    slots_.insert(at, Slot{std::move(item), std::string(key.value_or("")), key.has_value()});
    // Nothing below can fail.
    if (index + 1 < slots_.size()) keys_.Inserted(static_cast<uint32_t>(index));
    if (key) keys_.Insert(hash, static_cast<uint32_t>(index));
  }

  // Built aside, so that running out of memory leaves the old index whole.
  void RebuildKeyIndex() {
    detail::KeyIndex keys;
    keys.Reserve(slots_.size());
    for (uint32_t index = 0; index < slots_.size(); ++index)
      if (slots_[index].keyed) keys.Insert(KeyHash(slots_[index].key), index);
    keys_ = std::move(keys);
  }

  void Erase(size_t index) {
    const Slot& removed = slots_[index];
    if (removed.keyed) keys_.Erase(KeyHash(removed.key), static_cast<uint32_t>(index));
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(index));
    if (index < slots_.size()) keys_.Removed(static_cast<uint32_t>(index));
  }

  std::vector<Slot> slots_;
  detail::KeyIndex keys_;
  std::string_view owner_;
};

}  // namespace pellamor::automation
