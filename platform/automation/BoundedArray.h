// Arrays with bounds of their own: any lower bound, one or two dimensions,
// ReDim Preserve growth. Indexing outside the bounds raises error 9.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/automation/ComError.h"
#include "platform/automation/Export.h"

namespace pellamor::automation {

struct PELLAMOR_API Bounds {
  int32_t lower = 0;
  int32_t upper = -1;  // upper < lower: no elements
  int32_t Count() const noexcept { return upper < lower ? 0 : upper - lower + 1; }
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

template <class T> class BoundedArray {
public:
  // An array without dimensions (a dynamic array before its first ReDim).
  BoundedArray() = default;
  // One dimension, lower to upper.
  BoundedArray(int32_t lower, int32_t upper) { ReDim({Bounds{lower, upper}}); }
  // One dimension from 0 holding the given elements (Array(...)).
  BoundedArray(std::initializer_list<T> elements)
      : dims_{Bounds{0, static_cast<int32_t>(elements.size()) - 1}}, elements_(elements) {}
  explicit BoundedArray(std::vector<Bounds> dims) { ReDim(std::move(dims)); }

  int Dimensions() const noexcept { return static_cast<int>(dims_.size()); }
  // LBound and UBound of dimension 1 or 2; error 9 for a dimension the array lacks.
  int32_t LBound(int dimension = 1) const { return Dim(dimension).lower; }
  int32_t UBound(int dimension = 1) const { return Dim(dimension).upper; }
  size_t Size() const noexcept { return elements_.size(); }

  T& operator()(int32_t i) { return elements_[Offset(i)]; }
  const T& operator()(int32_t i) const { return elements_[Offset(i)]; }
  T& operator()(int32_t i, int32_t j) { return elements_[Offset(i, j)]; }
  const T& operator()(int32_t i, int32_t j) const { return elements_[Offset(i, j)]; }

  // Elements in storage order (the first index varies fastest, as in a SAFEARRAY).
  const std::vector<T>& Elements() const noexcept { return elements_; }
  std::vector<T>& MutableElements() noexcept { return elements_; }

  // ReDim: new bounds, every element reset.
  void ReDim(std::vector<Bounds> dims) {
    if (dims.empty() || dims.size() > 2) throw RuntimeError(errors::SubscriptOutOfRange);
    size_t count = 1;
    for (const Bounds& b : dims) count *= static_cast<size_t>(b.Count());
    dims_ = std::move(dims);
    elements_.assign(count, T{});
  }

  // ReDim Preserve: only the last dimension may change; the elements that
  // stay within the new bounds keep their values.
  void ReDimPreserve(int32_t newUpper) {
    if (dims_.empty()) {
      ReDim({Bounds{0, newUpper}});
      return;
    }
    Bounds& last = dims_.back();
    const size_t stride = dims_.size() == 2 ? static_cast<size_t>(dims_.front().Count()) : 1;
    last.upper = newUpper;
    elements_.resize(stride * static_cast<size_t>(last.Count()));
  }

  friend bool operator==(const BoundedArray&, const BoundedArray&) = default;

private:
  const Bounds& Dim(int dimension) const {
    if (dimension < 1 || dimension > Dimensions()) throw RuntimeError(errors::SubscriptOutOfRange);
    return dims_[static_cast<size_t>(dimension - 1)];
  }
  static size_t Index(const Bounds& b, int32_t i) {
    if (i < b.lower || i > b.upper) throw RuntimeError(errors::SubscriptOutOfRange);
    return static_cast<size_t>(static_cast<int64_t>(i) - b.lower);
  }
  size_t Offset(int32_t i) const {
    if (dims_.size() != 1) throw RuntimeError(errors::SubscriptOutOfRange);
    return Index(dims_[0], i);
  }
  size_t Offset(int32_t i, int32_t j) const {
    if (dims_.size() != 2) throw RuntimeError(errors::SubscriptOutOfRange);
    return Index(dims_[0], i) + Index(dims_[1], j) * static_cast<size_t>(dims_[0].Count());
  }

  std::vector<Bounds> dims_;
  std::vector<T> elements_;
};

}  // namespace pellamor::automation
