/*
 * Publishes a staged link's public fields to automation callers by name, each with one Get and one
 * Let registered under the same name.
 */
#include "fwSyncOutlook/dbManagerItem.h"

#include "platform/automation/Dispatch.h"

namespace pellamor::veltrane {

// The table is a function static, built on the first call and shared by all items, so the returned
// pointer stays valid after an item is gone.
const automation::MemberTable* dbManagerItem::Members() const noexcept {
  using namespace automation;
  using C = dbManagerItem;
  // clang-format off
  static const MemberTable table("dbManagerItem", {
      Get<&C::EntryID>("EntryID"), Let<&C::SetEntryID>("EntryID"),
      Get<&C::ListID>("ListID"), Let<&C::SetListID>("ListID"),
      Get<&C::FullName>("FullName"), Let<&C::SetFullName>("FullName"),
      Get<&C::FWFile>("FWFile"), Let<&C::SetFWFile>("FWFile"),
      Get<&C::FolderID>("FolderID"), Let<&C::SetFolderID>("FolderID"),
      Get<&C::EntType>("EntType"), Let<&C::SetEntType>("EntType"),
      Get<&C::IsLinked>("IsLinked"), Let<&C::SetIsLinked>("IsLinked"),
      Get<&C::IsOLDirty>("IsOLDirty"), Let<&C::SetIsOLDirty>("IsOLDirty"),
      Get<&C::IsFWDirty>("IsFWDirty"), Let<&C::SetIsFWDirty>("IsFWDirty"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor::veltrane
