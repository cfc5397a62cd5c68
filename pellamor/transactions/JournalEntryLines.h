// The lines of one journal entry, as its Lines property hands them out: a
// view of the entry's LineSet, positions from 1, no keys. The lines of an
// entry read from the company file refuse Add and Remove (0x800403EA from
// "JournalEntryLines"); Clear works whatever the state.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/JournalEntryLine.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"

namespace pellamor {

class JournalEntry;

// Add's arguments, in the interface's order.
#define PELLAMOR_JOURNAL_LINE_ADD(X)                                                                                 \
  X(std::string, Account)                                                                                            \
  X(automation::Currency, Amount) X(bool, IsDebit) X(std::string, Class) X(std::string, Entity) X(std::string, Memo) \
      X(int16_t, Before)
PELLAMOR_NAMED_ARGUMENTS(JournalLineAdd, PELLAMOR_JOURNAL_LINE_ADD);

class PELLAMOR_API JournalEntryLines : public automation::Object {
public:
  explicit JournalEntryLines(automation::Ref<JournalEntry> entry);
  ~JournalEntryLines() override;

  // New until the entry is read from a response, then Clean.
  foEnumObjectState ObjectState() const noexcept;
  automation::Ref<pmErrors> Errors() const { return errors_; }
  void Clear();
  // A new line set, in order, through the line's setters (Account only when
  // given); at the end, or in front of the line at position Before. A setter
  // that refuses leaves the lines as they were.
  automation::Ref<JournalEntryLine> Add(const JournalLineAdd& given = {});
  bool ItemExists(const automation::Variant& vntIndexKey) const;
  // By position from 1; any other index raises 9.
  automation::Ref<JournalEntryLine> Item(const automation::Variant& vntIndexKey) const;
  int32_t Count() const noexcept;
  automation::Ref<automation::Object> NewEnum() const;
  void Remove(const automation::Variant& vntIndexKey);

  const automation::MemberTable* Members() const noexcept override;

private:
  // The index of a position from 1; raises 9 for none.
  size_t IndexOf(const automation::Variant& vntIndexKey) const;
  // The gate of Add and Remove: 0x800403EA unless the lines are New.
  void RequireNew() const;

  automation::Ref<JournalEntry> entry_;
  automation::Ref<pmErrors> errors_ = automation::New<pmErrors>();
};

}  // namespace pellamor
