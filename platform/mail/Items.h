// The items of a folder, as Folder.Items gives them, or the part of them that
// Restrict keeps.
//
// An Items follows its folder: an item saved into the folder or removed from
// it through the object model is counted at once. What other programs did is
// seen when the folder is read again (the next Folder.Items). Restrict keeps
// its filters and applies them to the folder's current contents, so a
// restricted Items can be restricted again; after a save of one item, only
// that item is tested again. A Find whose filter asks for a File As text
// looks it up in an index of the set by File As, which follows the saves
// that the set follows, instead of testing every item.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "platform/automation/Events.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Filter.h"
#include "platform/mail/MAPIFolder.h"

namespace pellamor::mail {

class PELLAMOR_API Items : public automation::Object {
public:
  explicit Items(automation::Ref<MAPIFolder> folder, std::vector<Filter> filters = {});

  int32_t Count();
  // 1-based; error 9 outside 1..Count.
  automation::Ref<ContactItem> Item(int32_t index);
  // A new, unsaved contact of this folder; error 5 for another item type.
  automation::Ref<ContactItem> Add(const automation::Variant& itemType);
  void Remove(int32_t index);
  // The first item that matches, or null; FindNext gives the ones after it.
  automation::Ref<ContactItem> Find(const std::string& filter);
  automation::Ref<ContactItem> FindNext();
  automation::Ref<Items> Restrict(const std::string& filter);
  automation::Ref<automation::Enumerator> NewEnum();

  automation::EventSource<ItemsEvents>& ItemEvents() noexcept { return folder_->ItemEvents(); }
  const automation::MemberTable* Members() const noexcept override;

private:
  const std::vector<automation::Ref<ContactItem>>& Current();
  // Brings the set in step with one saved item; false when it must be
  // filtered whole again.
  bool FollowSave(const ContactItem& saved);
  automation::Ref<ContactItem> FindFrom(size_t position);
  // Find for a filter that asks for the File As text fileAs.
  automation::Ref<ContactItem> FindFiledAs(const std::string& fileAs);
  // The set's positions by File As, built when missing.
  const std::unordered_map<std::string, std::vector<size_t>>& FileAsPositions();
  // Moves the item at position under its File As text now.
  void RefileAt(size_t position);

  automation::Ref<MAPIFolder> folder_;
  std::vector<Filter> filters_;
  std::vector<automation::Ref<ContactItem>> items_;
  // The positions in items_ of each File As text, case folded as a filter
  // compares it, in set order, and each position's text; empty when not
  // built for the set as it is.
  std::unordered_map<std::string, std::vector<size_t>> fileAsPositions_;
  std::vector<std::string> fileAsAt_;
  uint64_t seenVersion_ = UINT64_MAX;
  std::vector<Filter> findFilter_;
  size_t findPosition_ = 0;
};

}  // namespace pellamor::mail
