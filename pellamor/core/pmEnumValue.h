// One row of an enumeration table: a code with its display text, its fwXML
// name and the key that the table files it under.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Export.h"

namespace pellamor {

class PELLAMOR_API pmEnumValue : public LibraryObject {
public:
  // The row's fwXML name where it differs from CollectionKey; empty in
  // almost every row.
  const std::string& XMLTag() const noexcept { return xmlTag_; }
  int16_t Code() const noexcept { return code_; }
  const std::string& Description() const noexcept { return description_; }
  // Description without its blanks ("Item Service" gives "ItemService");
  // every other character, and the case, stay as they are.
  std::string CollectionKey() const;

  // Used only while the library builds its tables.
  void SetXMLTag(std::string value) { xmlTag_ = std::move(value); }
  void SetCode(int16_t value) noexcept { code_ = value; }
  void SetDescription(std::string value) { description_ = std::move(value); }

  const automation::MemberTable* Members() const noexcept override;

private:
  int16_t code_ = 0;
  std::string description_;
  std::string xmlTag_;
};

// Removes every blank (U+0020): how a description becomes a collection key,
// and how a text index finds one.
PELLAMOR_API std::string RemoveBlanks(std::string_view text);

}  // namespace pellamor
