// One enumeration table: its rows in the order they were added, each filed
// under its collection key (compared without regard to case), found by key,
// by position or by code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pellamor/core/LibraryObject.h"
#include "pellamor/core/pmEnumValue.h"
#include "platform/automation/Export.h"
#include "platform/automation/KeyedCollection.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"

namespace pellamor {

class PELLAMOR_API PMEnum : public LibraryObject {
public:
  // Adds a row (a pmEnumValue or a report descriptor) at the end under its
  // CollectionKey; a key the table holds already is the collection's
  // duplicate-key error, and the table stays as it was.
  void AddObject(const automation::Ref<pmEnumValue>& row);
  // Makes a row of these values, adds it as AddObject does and returns it.
  automation::Ref<pmEnumValue> Add(int16_t code, std::string description,
                                   std::optional<std::string> xmlTag = std::nullopt);
  // Whether Item would find a row; never raises.
  bool ItemExists(const automation::Variant& index) const;
  // A text finds the row of that key, blanks ignored; anything else is a
  // position from 1. A missing key or position raises the collection's error.
  automation::Ref<pmEnumValue> Item(const automation::Variant& index) const;
  // The row that Item finds by that key; null when there is none. Allocates
  // nothing for a key without blanks.
  const pmEnumValue* Find(std::string_view key) const;
  // The first row with this code; "Unknown Code" when there is none.
  automation::Ref<pmEnumValue> ItemByCode(int16_t code) const;
  automation::Ref<automation::Object> NewEnum() const;
  int32_t Count() const noexcept { return static_cast<int32_t>(rows_.Count()); }

  const automation::MemberTable* Members() const noexcept override;

private:
  automation::KeyedCollection<automation::Ref<pmEnumValue>> rows_{"PMEnum"};
};

}  // namespace pellamor
