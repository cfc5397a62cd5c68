// The deleted-contact bag: the entry IDs that the link table holds for a
// folder, from which the caller takes every contact it still finds there.
// What is left names the links of contacts that left the folder, which
// dbManager::ProcessEntryIDBag then deletes.
#pragma once

#include <cstdint>
#include <string>

#include "fwSyncDataShare/PublicVariable.h"
#include "fwSyncOutlook/KeyedItems.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor::veltrane {

class PELLAMOR_API clsDelItem : public automation::Object {
public:
  const automation::MemberTable* Members() const noexcept override;

  OMBRISE_PUBLIC_VARIABLE(std::string, EntryID);
};

class PELLAMOR_API clsDelItems : public automation::Object {
public:
  const automation::MemberTable* Members() const noexcept override;

  void Clear() noexcept { entries_.Clear(); }
  // By entry ID (letter case ignored) or by position from 1; nothing when
  // there is no such entry.
  automation::Ref<clsDelItem> Item(const automation::Variant& vntIndexKey) const {
    return entries_.Find(vntIndexKey);
  }
  int32_t Count() const noexcept { return entries_.Count(); }
  automation::Ref<automation::Enumerator> NewEnum() const { return entries_.NewEnum(); }
  // An entry ID that the bag does not hold is no error.
  void RemoveEntry(const std::string& EntryID) { entries_.RemoveKey(EntryID); }
  // Error 457 when the bag holds the entry ID already.
  automation::Ref<clsDelItem> Add(const std::string& EntryID);

  auto begin() const noexcept { return entries_.begin(); }
  auto end() const noexcept { return entries_.end(); }

private:
  KeyedItems<clsDelItem> entries_{"clsDelItems"};
};

}  // namespace pellamor::veltrane
