/*
 * Fills the deleted-contact bag and publishes the members of the bag and its entries to automation
 * callers by name.
 */
#include "fwSyncOutlook/clsDelItems.h"

#include "platform/automation/Dispatch.h"

namespace pellamor::veltrane {

// EntryID appears twice because reading and assigning it are separate entries.
const automation::MemberTable* clsDelItem::Members() const noexcept {
  using namespace automation;
  using C = clsDelItem;
  // clang-format off
  static const MemberTable table("clsDelItem", {
      Get<&C::EntryID>("EntryID"), Let<&C::SetEntryID>("EntryID"),
  });
  // clang-format on
  return &table;
}

automation::Ref<clsDelItem> clsDelItems::Add(const std::string& EntryID) {
  auto entry = automation::New<clsDelItem>();
  entry->SetEntryID(EntryID);
  // The ID is stored twice: RemoveEntry finds an entry by this key, while
  // dbManager::ProcessEntryIDBag deletes links by the entry's own EntryID, so both must agree.
  entries_.Add(entry, EntryID);
  return entry;
}

// The table is built on the first call and shared by every bag.
const automation::MemberTable* clsDelItems::Members() const noexcept {
  using namespace automation;
  using C = clsDelItems;
  // clang-format off
  static const MemberTable table("clsDelItems", {
      Method<&C::Clear>("Clear"),
      Default(Method<&C::Item>("Item")),
      Get<&C::Count>("Count"),
      EnumeratorMember(Get<&C::NewEnum>("NewEnum")),
      Method<&C::RemoveEntry>("RemoveEntry"),
      Method<&C::Add>("Add"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor::veltrane
