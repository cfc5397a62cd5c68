/*
 * Shows a journal entry's lines to clients as a collection while holding no lines of its own:
 * reads and changes go to the entry's LineSet, and the state is worked out from the entry's.
 * Clients count positions from 1 and the LineSet counts from 0, with IndexOf converting between
 * them. Add and Remove pass RequireNew before they touch anything.
 */
#include "pellamor/transactions/JournalEntryLines.h"

#include <utility>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/transactions/JournalEntry.h"
#include "pellamor/transactions/JournalEntryLine.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;
using automation::Variant;

namespace {
constexpr std::string_view kClassName = "JournalEntryLines";
}

// The entry must not be null, since the other methods dereference it unchecked.
JournalEntryLines::JournalEntryLines(Ref<JournalEntry> entry) : entry_(std::move(entry)) {}

JournalEntryLines::~JournalEntryLines() = default;

foEnumObjectState JournalEntryLines::ObjectState() const noexcept {
  // Every stored state but New reads as Clean, so a changed entry never makes its lines report
  // Dirty.
  return entry_->StoredState() == foObjectStateNew ? foObjectStateNew : foObjectStateClean;
}

void JournalEntryLines::Clear() { entry_->LineSet().Clear(); }

Ref<JournalEntryLine> JournalEntryLines::Add(const JournalLineAdd& given) {
  RequireNew();
  errors_->Clear();
  // Resolved before the insert, so a bad Before raises with the lines untouched. With 3 lines,
  // Before 2 gives index 1, and 0 or none gives 3, the end.
  const size_t index = given.Before.value_or(0) == 0 ? entry_->LineSet().Count() : IndexOf(Variant(*given.Before));
  auto& line = static_cast<JournalEntryLine&>(entry_->LineSet().Insert(JournalEntryLine::kLineKind, index));
  try {
    if (!given.Account.value_or("").empty()) line.SetAccount(*given.Account);
    line.SetAmount(given.Amount.value_or(automation::Currency()));
    line.SetClass(given.Class.value_or(""));
    line.SetEntity(given.Entity.value_or(""));
    line.SetIsDebit(given.IsDebit.value_or(false));
    line.SetMemo(given.Memo.value_or(""));
  } catch (...) {
    // The index still points at the new line, as the setters move no lines; the rethrow passes on
    // the setter's own error.
    entry_->LineSet().RemoveAt(index);
    throw;
  }
  return Ref<JournalEntryLine>(&line);
}

size_t JournalEntryLines::IndexOf(const Variant& vntIndexKey) const {
  const int32_t position = automation::FromVariant<int32_t>(vntIndexKey);
  // Checked before the cast, which would turn a negative position into a huge index. With 3 lines,
  // 1 to 3 give 0 to 2, while 0 and 4 raise.
  if (position < 1 || position > Count())
    throw automation::RuntimeError(automation::errors::SubscriptOutOfRange, std::string(kClassName));
  return static_cast<size_t>(position - 1);
}

bool JournalEntryLines::ItemExists(const Variant& vntIndexKey) const {
  try {
    IndexOf(vntIndexKey);
    // Exceptions other than ComError pass through to the caller.
    return true;
  } catch (const automation::ComError&) {
    return false;
  }
}

Ref<JournalEntryLine> JournalEntryLines::Item(const Variant& vntIndexKey) const {
  return Ref<JournalEntryLine>(&entry_->LineAt(IndexOf(vntIndexKey)));
}

int32_t JournalEntryLines::Count() const noexcept { return static_cast<int32_t>(entry_->LineSet().Count()); }

// The references are gathered at the call, so later additions or removals don't change a running
// enumeration.
Ref<automation::Object> JournalEntryLines::NewEnum() const {
  std::vector<Variant> lines;
  for (size_t at = 0; at < entry_->LineSet().Count(); ++at)
    lines.emplace_back(Ref<automation::Object>(&entry_->LineAt(at)));
  return automation::MakeEnumerator(std::move(lines));
}

void JournalEntryLines::Remove(const Variant& vntIndexKey) {
  // Comes before the lookup, so lines that are not New give this refusal even for a bad index.
  RequireNew();
  entry_->LineSet().RemoveAt(IndexOf(vntIndexKey));
}

void JournalEntryLines::RequireNew() const {
  if (ObjectState() != foObjectStateNew) throw errors::FieldCannotBeModified.Error(kClassName);
}

const automation::MemberTable* JournalEntryLines::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table(kClassName, {
      Get<&JournalEntryLines::ObjectState>("ObjectState"),
      Get<&JournalEntryLines::Errors>("Errors"),
      Method<&JournalEntryLines::Clear>("Clear"),
      Method<&JournalEntryLines::Add>("Add"),
      Get<&JournalEntryLines::ItemExists>("ItemExists"),
      Default(Method<&JournalEntryLines::Item>("Item")),
      Get<&JournalEntryLines::Count>("Count"),
      EnumeratorMember(Get<&JournalEntryLines::NewEnum>("NewEnum")),
      Method<&JournalEntryLines::Remove>("Remove"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
