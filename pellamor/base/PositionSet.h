// A set of positions below 128, one bit each: the slots a record's value
// store holds, the steps of a body that a record's values pick.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace pellamor {

class PositionSet {
public:
  static constexpr size_t kMost = 128;

  void Add(size_t position) noexcept { words_[position / kBitsPerWord] |= uint64_t{1} << (position % kBitsPerWord); }
  bool Has(size_t position) const noexcept { return (words_[position / kBitsPerWord] >> (position % kBitsPerWord)) & 1u; }
  PositionSet& operator|=(const PositionSet& other) noexcept {
    for (size_t word = 0; word < words_.size(); ++word) words_[word] |= other.words_[word];
    return *this;
  }
  // Whether every position of this set stands in `other`.
  bool Within(const PositionSet& other) const noexcept {
    for (size_t word = 0; word < words_.size(); ++word)
      if ((words_[word] & ~other.words_[word]) != 0) return false;
    return true;
  }
  // How many positions of the set stand below `position`.
  size_t CountBelow(size_t position) const noexcept {
    const size_t word = position / kBitsPerWord;
    size_t below = 0;
    for (size_t at = 0; at < word; ++at) below += static_cast<size_t>(std::popcount(words_[at]));
    const uint64_t lower = (uint64_t{1} << (position % kBitsPerWord)) - 1;
    return below + static_cast<size_t>(std::popcount(words_[word] & lower));
  }
  // Calls visit(position) for each position, in increasing order.
  template <class Visit> void ForEach(Visit visit) const {
    for (size_t word = 0; word < words_.size(); ++word)
      for (uint64_t left = words_[word]; left != 0; left &= left - 1)
        visit(word * kBitsPerWord + static_cast<size_t>(std::countr_zero(left)));
  }

private:
  static constexpr size_t kBitsPerWord = 64;
  std::array<uint64_t, kMost / kBitsPerWord> words_{};
};

}  // namespace pellamor
