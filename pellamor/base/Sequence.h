// A list that a family of record types states once (the steps of a body,
// the members of an interface) and that each type derives its own from by
// naming only where it differs: an entry or run less, entries more after or
// before one, one entry written another way.
//
//   static constexpr Step Dates[] = {Always(TxnDate), Always(DueDate)};
//   static constexpr auto Header = record::Join<Step>(ByName(Customer), Dates, Always(Memo));
//   static constexpr auto OrderHeader = Header.Without(Memo).After(TxnDate, Always(ShipDate));
//
// A key names the entry it is compared with: a step by the element of its
// field (a sequence of steps holds the steps of fields; a body puts its
// hooks around them), a member by its name and kind; an array of entries
// names a run of them in a row. Keys compare by value, not by address, so
// that the edits are constant whatever the build's instrumentation. Every
// edit is made while compiling: a key that names no entry, or more than
// one, stops the build where the edit stands.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "pellamor/base/RecordTable.h"
#include "platform/automation/Dispatch.h"

namespace pellamor::record {

// Whether an entry is the one a key names.
template <class R> constexpr bool Names(const Step<R>& step, const Field<R>& field) {
  return step.field->element == field.element;
}
constexpr bool Names(const automation::Member& member, const automation::Member& key) {
  return member.name == key.name && member.kind == key.kind;
}

template <class T, size_t N> struct Sequence;

namespace detail {

// How many entries a key or an inserted argument stands for: an array or a
// sequence its length, anything else one.
template <class Entry> inline constexpr size_t kEntriesOf = 1;
template <class Entry, size_t K> inline constexpr size_t kEntriesOf<Entry[K]> = K;
template <class Entry, size_t K> inline constexpr size_t kEntriesOf<Sequence<Entry, K>> = K;
template <class... Entries> inline constexpr size_t kEntriesOfAll = (size_t{0} + ... + kEntriesOf<Entries>);

template <class T, class Out> constexpr void Put(Out& out, size_t& to, const T& entry) { out[to++] = entry; }
template <class T, class Out, size_t K> constexpr void Put(Out& out, size_t& to, const T (&run)[K]) {
  for (const T& entry : run) out[to++] = entry;
}
template <class T, class Out, size_t K> constexpr void Put(Out& out, size_t& to, const Sequence<T, K>& run) {
  for (const T& entry : run) out[to++] = entry;
}

template <class T, class Key> constexpr bool HoldsAt(std::span<const T> entries, size_t at, const Key& key) {
  return Names(entries[at], key);
}
template <class T, class Key, size_t K>
constexpr bool HoldsAt(std::span<const T> entries, size_t at, const Key (&run)[K]) {
  if (at + K > entries.size()) return false;
  for (size_t offset = 0; offset < K; ++offset)
    if (!Names(entries[at + offset], run[offset])) return false;
  return true;
}

}  // namespace detail

template <class T, size_t N> struct Sequence : std::array<T, N> {
  // Without the entries that the keys name.
  template <class Key, class... More> constexpr auto Without(const Key& key, const More&... more) const {
    const auto fewer = Replacing(key);
    if constexpr (sizeof...(More) == 0)
      return fewer;
    else
      return fewer.Without(more...);
  }
  // The entries (each an entry or an array of them) where the key's stand.
  template <class Key, class... Entries> constexpr auto Replacing(const Key& key, const Entries&... entries) const {
    return Splice<detail::kEntriesOf<Key>>(PositionOf(key), entries...);
  }
  // The entries inserted right after the key's.
  template <class Key, class... Entries> constexpr auto After(const Key& key, const Entries&... entries) const {
    return Splice<0>(PositionOf(key) + detail::kEntriesOf<Key>, entries...);
  }
  // The entries inserted right before the key's.
  template <class Key, class... Entries> constexpr auto Before(const Key& key, const Entries&... entries) const {
    return Splice<0>(PositionOf(key), entries...);
  }

private:
  // Removed entries from `at` on, and the entries put in their place.
  template <size_t Removed, class... Entries>
  constexpr Sequence<T, N - Removed + detail::kEntriesOfAll<Entries...>> Splice(size_t at,
                                                                                const Entries&... entries) const {
    Sequence<T, N - Removed + detail::kEntriesOfAll<Entries...>> out{};
    size_t to = 0;
    for (size_t from = 0; from < at; ++from) out[to++] = (*this)[from];
    (detail::Put<T>(out, to, entries), ...);
    for (size_t from = at + Removed; from < N; ++from) out[to++] = (*this)[from];
    return out;
  }
  // Where the one run of entries that the key names starts.
  template <class Key> constexpr size_t PositionOf(const Key& key) const {
    size_t found = N;
    for (size_t at = 0; at < N; ++at) {
      if (!detail::HoldsAt<T>(std::span<const T>(*this), at, key)) continue;
      if (found != N) throw "the key names more than one entry";
      found = at;
    }
    if (found == N) throw "the key names no entry";
    return found;
  }
};

// The entries and arrays of entries of a family's list, joined in their order.
template <class T, class... Entries>
constexpr Sequence<T, detail::kEntriesOfAll<Entries...>> Join(const Entries&... entries) {
  Sequence<T, detail::kEntriesOfAll<Entries...>> joined{};
  size_t to = 0;
  (detail::Put<T>(joined, to, entries), ...);
  return joined;
}

// A body derived from a family's is written as any other.
template <class R, size_t N> void Write(const Sequence<Step<R>, N>& body, const R& record, xmlBldr& builder) {
  Write(std::span<const Step<R>>(body), record, builder);
}

}  // namespace pellamor::record
