// Elements of a trivially copyable type in one block of the heap, resized
// by realloc: a block that has room behind it grows where it stands, and one
// cut to fit its elements shrinks where it stands, so that neither moves an
// element, where a vector or a text copies every element into a block of
// the new size. What a row set keeps for long (its values, entries and rows)
// is held so, made with room for what a pass is expected to give and cut to
// what it gave.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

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

  // Room for exactly `count` elements, at least those held; where the block
  // cannot grow where it stands, realloc moves it.
  void Reallocate(size_t count) {
    if (count < size_) count = size_;
    if (count == capacity_) return;
    if (count == 0) {
      std::free(std::exchange(data_, nullptr));
      capacity_ = 0;
      return;
    }
    void* const moved = std::realloc(data_, count * sizeof(T));
    if (moved == nullptr) throw std::bad_alloc();
    data_ = static_cast<T*>(moved);
    capacity_ = count;
  }

private:
  static constexpr size_t kFirstRoom = 16;

  T* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace pellamor
