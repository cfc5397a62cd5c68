// An index from texts to values, made for identifiers: short texts, found by
// exact comparison, most of them held already by something that outlives the
// index (the rows of a response), which the index then views rather than
// copies. One open-addressed table of slots, each the hash's tag and the
// number of an entry, over the entries in the order they came: a look-up
// reads a slot, an entry and the text it views.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pellamor {

// A hash of a short text, eight bytes at a time.
inline uint64_t HashOfText(std::string_view text) noexcept {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
  uint64_t hash = text.size() * kMultiplier;
  const auto mix = [&hash](uint64_t word) {
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 29;
  };
  size_t at = 0;
  for (; at + sizeof(uint64_t) <= text.size(); at += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    mix(word);
  }
  if (at < text.size()) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + at, text.size() - at);
    mix(word);
  }
  return hash * kMultiplier;
}

template <class Value> class TextIndex {
public:
  // Whether the index may view a text it is given or must copy it.
  enum class Text : uint8_t { Lasting, Passing };

  size_t Count() const noexcept { return entries_.size(); }

  // Room for count texts without growing.
  void Reserve(size_t count) {
    entries_.reserve(count);
    if (SlotsFor(count) > slots_.size()) Rehash(SlotsFor(count));
  }

  struct Added {
    std::string_view text;
    Value value;
    Text kept;
  };
  // Adds each value under its text in turn, unless the text is held already:
  // the first stays. A Lasting text must outlive the index (or its next
  // Clear). The slots of a batch are asked for before the first of it is
  // added: a table of many entries is mostly out of the cache.
  void TryAddAll(std::span<const Added> added) {
    if (SlotsFor(entries_.size() + added.size()) > slots_.size()) Rehash(SlotsFor(entries_.size() + added.size()));
    constexpr size_t kBatch = 16;
    uint64_t hashes[kBatch];
    for (size_t first = 0; first < added.size(); first += kBatch) {
      const std::span<const Added> batch = added.subspan(first, std::min(kBatch, added.size() - first));
      for (size_t at = 0; at < batch.size(); ++at) {
        hashes[at] = HashOfText(batch[at].text);
        __builtin_prefetch(&slots_[Home(hashes[at])]);
      }
      for (size_t at = 0; at < batch.size(); ++at) Add(batch[at], hashes[at]);
    }
  }

  // The value under text; null when none is.
  const Value* Find(std::string_view text) const noexcept {
    return Find(text, [](const Value&) noexcept {});
  }
  // The same, calling ask(value) with the value of each entry whose hash
  // matches before its text is compared: what a caller reads of a hit, apart
  // in memory, may be asked for while the text comes.
  template <class Ask> const Value* Find(std::string_view text, Ask ask) const noexcept {
    if (entries_.empty()) return nullptr;
    const uint64_t hash = HashOfText(text);
    for (size_t at = Home(hash); slots_[at] != kEmpty; at = Next(at)) {
      if (!HashMatches(slots_[at], hash)) continue;
      const Entry& entry = entries_[EntryOf(slots_[at])];
      ask(entry.value);
      if (entry.text == text) return &entry.value;
    }
    return nullptr;
  }

  // Empty, giving its table back.
  void Clear() noexcept {
    std::vector<uint64_t>().swap(slots_);
    std::vector<Entry>().swap(entries_);
    copies_.clear();
  }

private:
  struct Entry {
    std::string_view text;
    Value value;
  };
  // A slot: the hash's low half as its tag above the entry's number from 1;
  // 0 when empty.
  static constexpr uint64_t kEmpty = 0;

  // A table at most three quarters full, and never fewer than 16 slots.
  static size_t SlotsFor(size_t count) noexcept { return std::bit_ceil(std::max<size_t>(16, count + count / 3 + 1)); }
  size_t Home(uint64_t hash) const noexcept { return static_cast<size_t>(hash >> 32) & (slots_.size() - 1); }
  size_t Next(size_t at) const noexcept { return (at + 1) & (slots_.size() - 1); }
  static uint64_t SlotOf(uint64_t hash, size_t entry) noexcept { return hash << 32 | (entry + 1); }
  static size_t EntryOf(uint64_t slot) noexcept { return static_cast<size_t>(static_cast<uint32_t>(slot)) - 1; }
  static bool HashMatches(uint64_t slot, uint64_t hash) noexcept { return (slot >> 32) == (hash & 0xFFFF'FFFFU); }
  bool Holds(uint64_t slot, uint64_t hash, std::string_view text) const noexcept {
    return HashMatches(slot, hash) && entries_[EntryOf(slot)].text == text;
  }

  void Add(const Added& added, uint64_t hash) {
    size_t at = Home(hash);
    for (; slots_[at] != kEmpty; at = Next(at))
      if (Holds(slots_[at], hash, added.text)) return;
    const std::string_view text = added.kept == Text::Passing ? copies_.emplace_back(added.text) : added.text;
    slots_[at] = SlotOf(hash, entries_.size());
    entries_.push_back({text, added.value});
  }

  void Rehash(size_t slots) {
    slots_.assign(slots, kEmpty);
    for (size_t entry = 0; entry < entries_.size(); ++entry) {
      const uint64_t hash = HashOfText(entries_[entry].text);
      size_t at = Home(hash);
      while (slots_[at] != kEmpty) at = Next(at);
      slots_[at] = SlotOf(hash, entry);
    }
  }

  std::vector<uint64_t> slots_;
  std::vector<Entry> entries_;
  // The Passing texts, each where it was first put.
  std::deque<std::string> copies_;
};

}  // namespace pellamor
