// A fixed number of texts kept one after another in one block of their own,
// each found by where it ends: a holder of several short texts (an address's
// eight) pays for one block sized to what they hold, instead of a string
// object each, and for nothing while every text is empty.
//
// The block holds its capacity, the N ends and the characters, in that order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pellamor {

template <size_t N> class PackedTexts {
public:
  PackedTexts() = default;
  PackedTexts(const PackedTexts&) = delete;
  PackedTexts& operator=(const PackedTexts&) = delete;

  // Text `index`, valid until the next change.
  std::string_view At(size_t index) const noexcept {
    if (!block_) return {};
    return std::string_view(Chars() + Begin(index), End(index) - Begin(index));
  }
  // The bytes of every text together.
  size_t Size() const noexcept { return block_ ? End(N - 1) : 0; }
  bool AllEmpty() const noexcept { return Size() == 0; }

  // Replaces text `index`, the others staying as they are; the same text
  // again changes nothing. A text viewed in this block is copied first,
  // since the block may move.
  void Set(size_t index, std::string_view text) {
    if (At(index) == text) return;
    if (block_ && std::less_equal<>()(Chars(), text.data()) && std::less<>()(text.data(), Chars() + Capacity()))
      return Set(index, std::string(text));
    const size_t size = Size();
    const size_t begin = block_ ? Begin(index) : 0;
    const size_t end = block_ ? End(index) : 0;
    const size_t grown = size - (end - begin) + text.size();
    if (!block_ || grown > Capacity()) MoveTo(grown);
    char* chars = Chars();
    std::memmove(chars + begin + text.size(), chars + end, size - end);
    if (!text.empty()) std::memcpy(chars + begin, text.data(), text.size());
    for (size_t at = index; at < N; ++at) Ends()[at] = static_cast<uint32_t>(Ends()[at] - end + begin + text.size());
  }
  // Room for `more` bytes besides those held, so that the changes that
  // follow take no new block until they need more.
  void Reserve(size_t more) {
    if (Size() + more > Capacity()) MoveTo(Size() + more);
  }
  // Gives back the room that no text takes: none at all once every text is empty.
  void Fit() {
    if (AllEmpty())
      block_.reset();
    else if (Capacity() > Size())
      MoveTo(Size());
  }

private:
  static constexpr size_t kHeaderWords = N + 1;  // the capacity, then the ends

  size_t Capacity() const noexcept { return block_ ? block_[0] : 0; }
  uint32_t* Ends() const noexcept { return block_.get() + 1; }
  size_t End(size_t index) const noexcept { return Ends()[index]; }
  size_t Begin(size_t index) const noexcept { return index == 0 ? 0 : End(index - 1); }
  char* Chars() const noexcept { return reinterpret_cast<char*>(block_.get() + kHeaderWords); }

  // Moves the texts into a new block of `capacity` bytes of text.
  void MoveTo(size_t capacity) {
    if (capacity > UINT32_MAX) throw std::length_error("the texts together exceed 4 GB");
    std::unique_ptr<uint32_t[]> moved(new uint32_t[kHeaderWords + (capacity + 3) / 4]());
    if (block_) {
      std::copy_n(block_.get(), kHeaderWords, moved.get());
      std::memcpy(moved.get() + kHeaderWords, Chars(), Size());
    }
    moved[0] = static_cast<uint32_t>(capacity);
    block_ = std::move(moved);
  }

  std::unique_ptr<uint32_t[]> block_;
};

}  // namespace pellamor
