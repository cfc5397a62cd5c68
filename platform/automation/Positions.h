// Range-for over any collection read by position, from Item(1) to
// Item(Count()), as a script's For loop over Item reads it:
//
//   for (const Ref<Customer>& customer : *customers) ...
//   for (const Ref<pmError>& error : record->Errors()) ...
//   for (const Ref<txnItemLine>& line : invoice->ItemLines()) ...
//
// Walk a collection a call hands out through its Ref, as the last two do:
// the loop holds the Ref to its end. `*call()` holds nothing, and a
// collection that only the call's Ref held is gone before the first step.
// Each element is what the collection's own Item gives (typed where Item
// is). The walk takes the count when it begins, so a loop that adds to the
// collection does not reach what it added; one that removes members ends
// with Item's error for a position past the end, as the For loop does.
// begin and end are found through the collection's base Object, so every
// class with Item and Count has them without declaring them.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"

namespace pellamor::automation {

// A collection read by position: Count(), and Item of a position.
template <class C>
concept ReadByPosition = std::derived_from<C, Object> && requires(const C& collection, Variant& position) {
  { collection.Count() } -> std::convertible_to<int32_t>;
  collection.Item(position);
};

template <ReadByPosition C> class PositionIterator {
public:
  using value_type = decltype(std::declval<const C&>().Item(std::declval<Variant&>()));
  using difference_type = std::ptrdiff_t;

  PositionIterator() = default;
  PositionIterator(const C& collection, int32_t position) : collection_(&collection), position_(position) {}

  value_type operator*() const {
    Variant position(position_);
    return collection_->Item(position);
  }
  PositionIterator& operator++() {
    ++position_;
    return *this;
  }
  PositionIterator operator++(int) {
    PositionIterator before = *this;
    ++position_;
    return before;
  }
  bool operator==(const PositionIterator& other) const { return position_ == other.position_; }

private:
  const C* collection_ = nullptr;
  int32_t position_ = 0;
};

template <ReadByPosition C> PositionIterator<C> begin(const C& collection) { return {collection, 1}; }
template <ReadByPosition C> PositionIterator<C> end(const C& collection) {
  return {collection, static_cast<int32_t>(collection.Count()) + 1};
}
template <ReadByPosition C> PositionIterator<C> begin(const Ref<C>& collection) { return begin(*collection); }
template <ReadByPosition C> PositionIterator<C> end(const Ref<C>& collection) { return end(*collection); }

}  // namespace pellamor::automation
