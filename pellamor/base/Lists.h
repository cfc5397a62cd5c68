// The company's directory of its master list collections, each under the
// key of its list type ("Account", "Customer", ...) in the order the company
// registered them. List references find their collection here, and the
// company validates these collections and no others.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor::automation {
class Collection;
}

namespace pellamor {

class pmList;

class PELLAMOR_API Lists : public LibraryObject {
public:
  Lists();

  // Registers a collection at the end under Key; a key already registered
  // is the collection's duplicate-key error. Only the company registers.
  automation::Variant AddObject(const automation::Ref<pmList>& NewObject, const std::string& Key);
  // The default member: a key (case ignored) or a position from 1; one that
  // no entry has raises the collection's error unchanged.
  automation::Ref<pmList> Item(const automation::Variant& vntIndexKey) const;
  // Item of the list type's key: what a list reference looks its list up
  // by, found once through the key and remembered after that (no entry is
  // ever removed or registered again under its key).
  automation::Ref<pmList> OfType(foEnumListType type) const;
  int32_t Count() const noexcept;
  automation::Ref<automation::Object> NewEnum() const;

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~Lists() override;

private:
  automation::Ref<automation::Collection> entries_;
  // The collections OfType found, by their list type's code.
  mutable std::vector<automation::Ref<pmList>> byType_;
};

}  // namespace pellamor
