// Elements of a trivially copyable type in one block of the heap, resized
// by realloc: a block that has room behind it grows where it stands, and one
// cut to fit its elements shrinks where it stands, so that neither moves an
// element, where a vector or a text copies every element into a block of
// the new size. What a row set keeps for long (its values, entries and rows)
// is held so, made with room for what a pass is expected to give and cut to
// what it gave.
//
// A block grown to a size that the allocator maps afresh (an answer of a
// million rows) is asked for large pages, so that its pages are mapped a
// large page at a time as they are first written rather than 4 KB at a time
// (winsys::AskForLargePages): on a virtual machine, a fault each costs more
// than the writing. The advice goes to the whole block at every growth, for
// realloc may have moved it into a mapping of its own, which keeps no advice
// given to the one before. Its pages are not mapped ahead of the writing:
// room is made for what a pass may give (the values of a text, at the text's
// length) and is often far more than the pass gives.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/system/Memory.h"

namespace pellamor {

template <class T> class FittedArray {
  static_assert(std::is_trivially_copyable_v<T>, "realloc moves the elements as bytes");

public:
  FittedArray() = default;
  FittedArray(FittedArray&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  FittedArray& operator=(FittedArray&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    return *this;
  }
  FittedArray(const FittedArray&) = delete;
  FittedArray& operator=(const FittedArray&) = delete;
  ~FittedArray() { std::free(data_); }

  T* data() noexcept { return data_; }
  const T* data() const noexcept { return data_; }
  size_t size() const noexcept { return size_; }
  size_t capacity() const noexcept { return capacity_; }
  bool empty() const noexcept { return size_ == 0; }
  T* begin() noexcept { return data_; }
  T* end() noexcept { return data_ + size_; }
  const T* begin() const noexcept { return data_; }
  const T* end() const noexcept { return data_ + size_; }
  T& operator[](size_t at) noexcept { return data_[at]; }
  const T& operator[](size_t at) const noexcept { return data_[at]; }
  T& front() noexcept { return data_[0]; }
  T& back() noexcept { return data_[size_ - 1]; }

  // Taken by value: an element of the array itself stays whole when its block moves.
  void push_back(T element) {
    if (size_ == capacity_) Reallocate(capacity_ < kFirstRoom ? kFirstRoom : capacity_ * 2);
    data_[size_++] = element;
  }
  void append(const T* elements, size_t count) {
    if (count > capacity_ - size_) Reallocate(size_ + count > capacity_ * 2 ? size_ + count : capacity_ * 2);
    if (count != 0) std::memcpy(data_ + size_, elements, count * sizeof(T));
    size_ += count;
  }

  // Before the element at `at`, those from there on moved up one.
  void insert(size_t at, T element) {
    push_back(element);
    std::memmove(data_ + at + 1, data_ + at, (size_ - 1 - at) * sizeof(T));
    data_[at] = element;
  }

  // Room for exactly `count` elements, at least those held; where the block
  // cannot grow where it stands, realloc moves it. A block cut to fit, or too
  // small to be mapped afresh, is left as realloc leaves it. Out of line:
  // the appends that call it run for every element and seldom grow.
  [[gnu::noinline]] void Reallocate(size_t count) {
    if (count < size_) count = size_;
    if (count == capacity_) return;
    if (count == 0) {
      std::free(std::exchange(data_, nullptr));
      capacity_ = 0;
      return;
    }
    const bool grows = count > capacity_;
    void* const moved = std::realloc(data_, count * sizeof(T));
    if (moved == nullptr) throw std::bad_alloc();
    data_ = static_cast<T*>(moved);
    capacity_ = count;
    if (grows && count * sizeof(T) >= winsys::kMappedAfresh)
      winsys::AskForLargePages(static_cast<char*>(moved), count * sizeof(T));
  }

private:
  static constexpr size_t kFirstRoom = 16;

  T* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace pellamor
