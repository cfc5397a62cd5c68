/*
 * Keeps a filtered list of a folder's items and brings it up to date when it is read. The folder's
 * version tells whether the list is stale; a single saved item is followed alone where possible,
 * and otherwise the whole folder is filtered again. Searches walk the list or use an index by File
 * As text, and both leave their filter and position behind for FindNext. The index holds positions
 * in the list, so whatever moves items must also mend or empty it.
 */
#include "platform/mail/Items.h"

#include <algorithm>

#include "platform/automation/Text.h"

namespace pellamor::mail {
namespace {

using automation::Ref;

// An empty list of filters lets every item through, which is how an unrestricted set works.
bool MatchesAll(const std::vector<Filter>& filters, const ContactItem& item) {
  const Filter::Lookup lookup = [&item](std::string_view property) { return item.FilterValue(property); };
  return std::all_of(filters.begin(), filters.end(), [&lookup](const Filter& f) { return f.Matches(lookup); });
}

constexpr std::string_view kFileAs = "FileAs";

// The key of a File As text: folded as a filter's comparison folds both sides.
std::string FileAsKey(const ContactItem& item) { return automation::FoldCase(item.FilterValue(kFileAs).ToString()); }

// The File As text that a filter asks for, when one of its conditions does.
const Condition* FileAsCondition(const Filter& filter) {
  // Conditions are joined by AND, so an item outside this File As text cannot match, whatever the
  // others say. Only equality gives one key to look up.
  for (const Condition& condition : filter.Conditions())
    if (condition.comparison == Comparison::Equal && automation::EqualsNoCase(condition.property, kFileAs))
      return &condition;
  return nullptr;
}

}  // namespace

Items::Items(Ref<MAPIFolder> folder, std::vector<Filter> filters)
    : folder_(std::move(folder)), filters_(std::move(filters)) {}

// Call this before using items_ or the index. A later call may refill the same vector, so don't
// keep positions across calls.
const std::vector<Ref<ContactItem>>& Items::Current() {
  if (seenVersion_ == folder_->Version()) return items_;
  if (const ContactItem* saved = folder_->SavedAloneSince(seenVersion_); saved && FollowSave(*saved)) {
    seenVersion_ = folder_->Version();
    return items_;
  }
  items_.clear();
  fileAsPositions_.clear();
  fileAsAt_.clear();
  for (const Ref<ContactItem>& item : folder_->Contents())
    if (MatchesAll(filters_, *item)) items_.push_back(item);
  seenVersion_ = folder_->Version();
  return items_;
}

// A saved item that stays in or out of the set, or leaves it, changes
// nothing else; one that comes in needs its place among the others, which a
// new filtering of the folder gives.
bool Items::FollowSave(const ContactItem& saved) {
  // Compared by address: it is the same object that was saved, not one with equal contents.
  const auto held = std::find_if(items_.begin(), items_.end(), [&saved](const Ref<ContactItem>& item) { return item.get() == &saved; });
  const bool matches = MatchesAll(filters_, saved);
  if (held == items_.end()) return !matches;
  if (matches) {
    RefileAt(static_cast<size_t>(held - items_.begin()));
  } else {
    items_.erase(held);
    fileAsPositions_.clear();  // the positions after it moved
    fileAsAt_.clear();
  }
  return true;
}

// Expects items_ to be current. An empty fileAsAt_ means not built, so the index costs nothing
// until a File As search needs it.
const std::unordered_map<std::string, std::vector<size_t>>& Items::FileAsPositions() {
  if (!fileAsAt_.empty() || items_.empty()) return fileAsPositions_;
  fileAsAt_.reserve(items_.size());
  for (size_t position = 0; position < items_.size(); ++position) {
    fileAsAt_.push_back(FileAsKey(*items_[position]));
    // Positions are added in rising order: items filed Ann, Bob, ann give {0, 2} under one key and
    // {1} under the other.
    fileAsPositions_[fileAsAt_.back()].push_back(position);
  }
  return fileAsPositions_;
}

void Items::RefileAt(size_t position) {
  if (fileAsAt_.empty()) return;  // not built
  std::string key = FileAsKey(*items_[position]);
  if (key == fileAsAt_[position]) return;
  std::vector<size_t>& before = fileAsPositions_[fileAsAt_[position]];
  before.erase(std::find(before.begin(), before.end(), position));
  if (before.empty()) fileAsPositions_.erase(fileAsAt_[position]);
  std::vector<size_t>& after = fileAsPositions_[key];
  // Keeps the list rising, so that a search still meets the first item first. If item 1 above is
  // refiled from Bob to Ann, {0, 2} becomes {0, 1, 2} and Bob's empty list goes.
  after.insert(std::lower_bound(after.begin(), after.end(), position), position);
  // Last, because the old text is needed above to find the old list.
  fileAsAt_[position] = std::move(key);
}

int32_t Items::Count() { return static_cast<int32_t>(Current().size()); }

Ref<ContactItem> Items::Item(int32_t index) {
  const std::vector<Ref<ContactItem>>& items = Current();
  if (index < 1 || index > static_cast<int32_t>(items.size()))
    throw automation::RuntimeError(automation::errors::SubscriptOutOfRange);
  return items[static_cast<size_t>(index - 1)];
}

// A missing type counts as a contact. The new item is not put into items_; it can appear only
// after the folder's version moves.
Ref<ContactItem> Items::Add(const automation::Variant& itemType) {
  if (!itemType.IsMissing() && itemType.ToLong() != olContactItem)
    throw automation::RuntimeError(automation::errors::InvalidProcedureCall);
  return automation::New<ContactItem>(Ref<MailSession>(&folder_->Session()), folder_->EntryID());
}

void Items::Remove(int32_t index) { Item(index)->Delete(); }

// A hit at position 2 leaves findPosition_ at 3 for FindNext; a miss leaves it at the end, so
// FindNext gives null.
Ref<ContactItem> Items::FindFrom(size_t position) {
  const std::vector<Ref<ContactItem>>& items = Current();
  for (findPosition_ = position; findPosition_ < items.size(); ++findPosition_)
    if (MatchesAll(findFilter_, *items[findPosition_])) return items[findPosition_++];
  return nullptr;
}

Ref<ContactItem> Items::Find(const std::string& filter) {
  // When Parse throws, the assignment does not happen and FindNext still follows the earlier
  // search.
  findFilter_ = {Filter::Parse(filter)};
  if (const Condition* fileAs = FileAsCondition(findFilter_.front())) return FindFiledAs(fileAs->value);
  return FindFrom(0);
}

// The first item filed as fileAs that matches the rest of the filter; FindNext
// goes on after it as after any other.
Ref<ContactItem> Items::FindFiledAs(const std::string& fileAs) {
  // Must come before FileAsPositions, which indexes items_ as it finds it.
  const std::vector<Ref<ContactItem>>& items = Current();
  const auto& positions = FileAsPositions();
  if (const auto filed = positions.find(automation::FoldCase(fileAs)); filed != positions.end())
    for (const size_t position : filed->second)
      if (MatchesAll(findFilter_, *items[position])) {
        findPosition_ = position + 1;
        return items[position];
      }
  // The same state that a miss in FindFrom leaves.
  findPosition_ = items.size();
  return nullptr;
}

Ref<ContactItem> Items::FindNext() { return findFilter_.empty() ? nullptr : FindFrom(findPosition_); }

// The new set requires the old filters and the new one together; this set stays as it is.
Ref<Items> Items::Restrict(const std::string& filter) {
  std::vector<Filter> filters = filters_;
  filters.push_back(Filter::Parse(filter));
  return automation::New<Items>(folder_, std::move(filters));
}

Ref<automation::Enumerator> Items::NewEnum() {
  // The enumerator gets its own list, so a loop that deletes items does not skip any when the set
  // shrinks.
  std::vector<automation::Variant> elements(Current().begin(), Current().end());
  return automation::MakeEnumerator(std::move(elements));
}

const automation::MemberTable* Items::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("Items", {
      Get<&Items::Count>("Count"),
      Default(Method<&Items::Item>("Item")),
      Method<&Items::Add>("Add"),
      Method<&Items::Remove>("Remove"),
      Method<&Items::Find>("Find"),
      Method<&Items::FindNext>("FindNext"),
      Method<&Items::Restrict>("Restrict"),
      EnumeratorMember(Method<&Items::NewEnum>("NewEnum")),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor::mail
