/*
 * Keeps the open explorers and inspectors in lists and gives automation callers access to them by
 * member name. An explorer holds a current folder and the selected contacts, and an inspector is
 * made for a single contact. The Add methods store the new object before raising their event, so a
 * handler already finds it in the collection. Closing runs the other way: the explorer raises its
 * event, then asks the collection that owns it to let it go.
 */
#include "platform/mail/Explorer.h"

#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"

#include <algorithm>

namespace pellamor::mail {
namespace {

using automation::Ref;

// Indexes count from 1: with three elements, 1 gives elements[0] and 3 gives elements[2], while 0
// and 4 raise SubscriptOutOfRange. An empty list raises it for any index.
template <class T> Ref<T> At(const std::vector<Ref<T>>& elements, int32_t index) {
  if (index < 1 || index > static_cast<int32_t>(elements.size()))
    throw automation::RuntimeError(automation::errors::SubscriptOutOfRange);
  return elements[static_cast<size_t>(index - 1)];
}

}  // namespace

Ref<ContactItem> Selection::Item(int32_t index) const { return At(items_, index); }

// The table is built on the first call and shared by all instances after that.
const automation::MemberTable* Selection::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("Selection", {
      Get<&Selection::Count>("Count"),
      Default(Method<&Selection::Item>("Item")),
  });
  // clang-format on
  return &table;
}

Explorer::Explorer(Ref<MAPIFolder> folder)
    : folder_(std::move(folder)), commandBars_(automation::New<mail::CommandBars>()) {}

// Each call makes a new object, so two reads do not give the same one.
Ref<Selection> Explorer::Selection() const { return automation::New<mail::Selection>(selected_); }

void Explorer::SetCurrentFolder(const Ref<MAPIFolder>& folder) {
  folder_ = folder;
  // The old selection belonged to the previous folder. Clearing it raises SelectionChange even if
  // nothing was selected.
  Select({});
}

void Explorer::Select(std::vector<Ref<ContactItem>> items) {
  // Stored before the event, so a handler that reads the selection gets the new items.
  selected_ = std::move(items);
  events_.Raise([](ExplorerEvents& sink) { sink.SelectionChange(); });
}

void Explorer::Close() {
  // Remove may drop the last other reference, and this one keeps the explorer alive until Close
  // returns.
  const Ref<Explorer> self(this);
  events_.Raise([](ExplorerEvents& sink) { sink.Close(); });
  if (Ref<Explorers> owner = owner_.Lock()) owner->Remove(*this);
}

const automation::MemberTable* Explorer::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("Explorer", {
      Get<&Explorer::CommandBars>("CommandBars"),
      Get<&Explorer::Selection>("Selection"),
      MemberLine(Get<&Explorer::CurrentFolder>("CurrentFolder"), Set<&Explorer::SetCurrentFolder>("CurrentFolder")),
      Method<&Explorer::Close>("Close"),
  });
  // clang-format on
  return &table;
}

Ref<Explorer> Explorers::Item(int32_t index) const { return At(explorers_, index); }

Ref<Explorer> Explorers::Add(const Ref<MAPIFolder>& folder) {
  auto explorer = automation::New<Explorer>(folder);
  // Set before NewExplorer is raised, so a handler that closes the explorer at once also gets it
  // removed from the list.
  explorer->SetOwner(this);
  explorers_.push_back(explorer);
  events_.Raise([&explorer](ExplorersEvents& sink) { sink.NewExplorer(explorer); });
  return explorer;
}

// Matches by identity, and an explorer no longer in the list changes nothing.
void Explorers::Remove(const Explorer& explorer) {
  std::erase_if(explorers_, [&explorer](const Ref<Explorer>& held) { return held.get() == &explorer; });
}

const automation::MemberTable* Explorers::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("Explorers", {
      Get<&Explorers::Count>("Count"),
      Default(Method<&Explorers::Item>("Item")),
  });
  // clang-format on
  return &table;
}

const automation::MemberTable* Inspector::Members() const noexcept {
  using namespace automation;
  static const MemberTable table("Inspector", {Get<&Inspector::CurrentItem>("CurrentItem")});
  return &table;
}

Ref<Inspector> Inspectors::Item(int32_t index) const { return At(inspectors_, index); }

Ref<Inspector> Inspectors::Add(const Ref<ContactItem>& item) {
  auto inspector = automation::New<Inspector>(item);
  inspectors_.push_back(inspector);
  events_.Raise([&inspector](InspectorsEvents& sink) { sink.NewInspector(inspector); });
  return inspector;
}

const automation::MemberTable* Inspectors::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("Inspectors", {
      Get<&Inspectors::Count>("Count"),
      Default(Method<&Inspectors::Item>("Item")),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor::mail
