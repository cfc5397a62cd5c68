#include "platform/mail/Items.h"

#include <algorithm>

namespace pellamor::mail {
namespace {

using automation::Ref;

bool MatchesAll(const std::vector<Filter>& filters, const ContactItem& item) {
  const Filter::Lookup lookup = [&item](std::string_view property) { return item.FilterValue(property); };
  return std::all_of(filters.begin(), filters.end(), [&lookup](const Filter& f) { return f.Matches(lookup); });
}

}  // namespace

Items::Items(Ref<MAPIFolder> folder, std::vector<Filter> filters)
    : folder_(std::move(folder)), filters_(std::move(filters)) {}

const std::vector<Ref<ContactItem>>& Items::Current() {
  if (seenVersion_ == folder_->Version()) return items_;
  if (const ContactItem* saved = folder_->SavedAloneSince(seenVersion_); saved && FollowSave(*saved)) {
    seenVersion_ = folder_->Version();
    return items_;
  }
  items_.clear();
  for (const Ref<ContactItem>& item : folder_->Contents())
    if (MatchesAll(filters_, *item)) items_.push_back(item);
  seenVersion_ = folder_->Version();
  return items_;
}

// A saved item that stays in or out of the set, or leaves it, changes
// nothing else; one that comes in needs its place among the others, which a
// new filtering of the folder gives.
bool Items::FollowSave(const ContactItem& saved) {
  const auto held = std::find_if(items_.begin(), items_.end(), [&saved](const Ref<ContactItem>& item) { return item.get() == &saved; });
  const bool matches = MatchesAll(filters_, saved);
  if (held == items_.end()) return !matches;
  if (!matches) items_.erase(held);
  return true;
}

int32_t Items::Count() { return static_cast<int32_t>(Current().size()); }

Ref<ContactItem> Items::Item(int32_t index) {
  const std::vector<Ref<ContactItem>>& items = Current();
  if (index < 1 || index > static_cast<int32_t>(items.size()))
    throw automation::RuntimeError(automation::errors::SubscriptOutOfRange);
  return items[static_cast<size_t>(index - 1)];
}

Ref<ContactItem> Items::Add(const automation::Variant& itemType) {
  if (!itemType.IsMissing() && itemType.ToLong() != olContactItem)
    throw automation::RuntimeError(automation::errors::InvalidProcedureCall);
  return automation::New<ContactItem>(Ref<MailSession>(&folder_->Session()), folder_->EntryID());
}

void Items::Remove(int32_t index) { Item(index)->Delete(); }

Ref<ContactItem> Items::FindFrom(size_t position) {
  const std::vector<Ref<ContactItem>>& items = Current();
  for (findPosition_ = position; findPosition_ < items.size(); ++findPosition_)
    if (MatchesAll(findFilter_, *items[findPosition_])) return items[findPosition_++];
  return nullptr;
}

Ref<ContactItem> Items::Find(const std::string& filter) {
  findFilter_ = {Filter::Parse(filter)};
  return FindFrom(0);
}

Ref<ContactItem> Items::FindNext() { return findFilter_.empty() ? nullptr : FindFrom(findPosition_); }

Ref<Items> Items::Restrict(const std::string& filter) {
  std::vector<Filter> filters = filters_;
  filters.push_back(Filter::Parse(filter));
  return automation::New<Items>(folder_, std::move(filters));
}

Ref<automation::Enumerator> Items::NewEnum() {
  std::vector<automation::Variant> elements(Current().begin(), Current().end());
  return automation::MakeEnumerator(std::move(elements));
}

const automation::MemberTable* Items::Members() const noexcept {
  using namespace automation;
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
  return &table;
}

}  // namespace pellamor::mail
