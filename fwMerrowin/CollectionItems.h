// The add-in's collections hand out nothing, rather than an error, for an
// index or key that holds no item.
#pragma once

#include <exception>

#include "platform/automation/Collection.h"
#include "platform/automation/Variant.h"

namespace pellamor::kantrell {

// The collection's item at that index as T; nothing when there is none.
template <class T>
automation::Ref<T> ItemOrNothing(const automation::Collection& items, const automation::Variant& index) {
  try {
    const automation::Variant item = items.Item(index);
    return item.IsObject() ? item.AsObject().As<T>() : nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace pellamor::kantrell
