// A control array: controls of one name told apart by index, which need not
// run without gaps (an option array of 0, 1 and 3).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/automation/ComError.h"
#include "platform/forms/Control.h"

namespace pellamor::forms {

// The error a missing element raises.
inline constexpr int32_t kNoSuchArrayElement = 340;

template <class T> class ControlArray {
public:
  ControlArray(Container& parent, std::string name, std::initializer_list<int32_t> indexes)
      : parent_(parent), name_(std::move(name)) {
    for (const int32_t index : indexes) elements_.emplace(index, std::make_unique<T>(parent_, name_, index));
  }
  // The elements 0 to count - 1.
  ControlArray(Container& parent, std::string name, int32_t count) : parent_(parent), name_(std::move(name)) {
    for (int32_t index = 0; index < count; ++index) elements_.emplace(index, std::make_unique<T>(parent_, name_, index));
  }

  // Error 340 "Control array element doesn't exist" for an index that has none.
  T& operator[](int32_t index) const {
    const auto found = elements_.find(index);
    if (found == elements_.end())
      throw automation::ComError(kNoSuchArrayElement, name_,
                                 "Control array element '" + std::to_string(index) + "' doesn't exist");
    return *found->second;
  }
  int32_t Count() const noexcept { return static_cast<int32_t>(elements_.size()); }
  int32_t LBound() const noexcept { return elements_.begin()->first; }
  int32_t UBound() const noexcept { return elements_.rbegin()->first; }

  // One handler for the whole array, told the element's index, as the
  // components' array handlers are (Command1_Click(Index)).
  template <class Event> void Handle(Event T::*event, const std::function<void(int32_t)>& handler) {
    for (auto& [index, element] : elements_) (*element).*event = [handler, index = index] { handler(index); };
  }

private:
  Container& parent_;
  std::string name_;
  std::map<int32_t, std::unique_ptr<T>> elements_;
};

}  // namespace pellamor::forms
