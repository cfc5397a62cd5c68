// A plain list of identifier texts, each its own key (compared without
// regard to case). The report filters keep the list identifiers and full
// names they filter on in two of them.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Collection.h"
#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor {

class PELLAMOR_API pmIdList : public LibraryObject {
public:
  pmIdList();

  void Clear();
  // An ID already present is the collection's duplicate-key error.
  void Add(const std::string& ID);
  // The ID at a position (from 1) or under a key; the collection's
  // missing-element error when there is none.
  std::string Item(const automation::Variant& vntIndexKey) const;
  int32_t Count() const noexcept { return ids_->Count(); }
  void Remove(const automation::Variant& vntIndexKey) { ids_->Remove(vntIndexKey); }

  const automation::MemberTable* Members() const noexcept override;

private:
  automation::Ref<automation::Collection> ids_;
};

}  // namespace pellamor
