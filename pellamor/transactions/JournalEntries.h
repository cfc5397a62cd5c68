// The company's journal entries: a transaction collection (TransactionCollection)
// of JournalEntry records. Add keys a new entry "JournalEntry" followed by the
// thread's transaction counter, which stays its CollectionKey after its
// commit; an entry read from a response is keyed by its TxnID. The product's
// refusal of an add reaches the entry's Errors on the field "Fenwold: ",
// with its message cut after "Fenwold error message: ".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/base/AddRows.h"
#include "pellamor/transactions/JournalEntry.h"
#include "pellamor/transactions/TransactionCollection.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

// Add's arguments, in the interface's order.
#define PELLAMOR_JOURNAL_ENTRY_ADD(X) X(automation::Date, TxnDate) X(std::string, RefNumber) X(std::string, Memo)
PELLAMOR_NAMED_ARGUMENTS(JournalEntryAdd, PELLAMOR_JOURNAL_ENTRY_ADD);

class PELLAMOR_API JournalEntries : public TransactionCollection {
public:
  JournalEntries();

  automation::Ref<JournalEntry> Item(const automation::Variant& vntIndexKey) const {
    return TransactionCollection::Item(vntIndexKey).As<JournalEntry>();
  }
  using AddArguments = JournalEntryAdd;
  // A New entry dated TxnDate (today when it is 0 or left out), with its
  // RefNumber and Memo, after the members under a generated key; master
  // collection only (0x800403FD, before anything changes). Nothing is sent
  // before Commit.
  automation::Ref<JournalEntry> Add(const JournalEntryAdd& given = {});
  // What Add does with its arguments (TxnAdds).
  static const TxnAdds kAdds;

  // The list queries: the members are replaced when the product answers.
  // IncludeLineItems is True unless given; the result is Count.
  int32_t GetAll(std::optional<bool> IncludeLineItems = {}, std::optional<int32_t> MaxReturned = {},
                 std::optional<std::string> sMDBPath = {});
  // Transaction dates within the span the macro names (today, this month, ...).
  int32_t GetByDateMacro(fwEnumDateMacro DateMacro, std::optional<bool> IncludeLineItems = {},
                         std::optional<int32_t> MaxReturned = {}, std::optional<std::string> sMDBPath = {});
  // Dates of the transactions, or of their last change with UseModifiedDate.
  int32_t GetByDateSpan(automation::Date FromDate, automation::Date ToDate, std::optional<bool> UseModifiedDate = {},
                        std::optional<bool> IncludeLineItems = {}, std::optional<int32_t> MaxReturned = {},
                        std::optional<std::string> sMDBPath = {});
  int32_t GetByRefNumber(const std::string& FromRefNumber, const std::string& ToRefNumber,
                         std::optional<bool> IncludeLineItems = {}, std::optional<int32_t> MaxReturned = {},
                         std::optional<std::string> sMDBPath = {});
  int32_t GetByRefNumberMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                              std::optional<bool> IncludeLineItems = {}, std::optional<int32_t> MaxReturned = {},
                              std::optional<std::string> sMDBPath = {});
  // The entries naming any of the entities or accounts (with WithChildren
  // one name and those below it); MaxReturned is taken and never written.
  // The members are emptied first; a bad list of names is entered in Errors
  // and its error's number is the result, with nothing sent.
  int32_t GetByEntity(const automation::BoundedArray<std::string>& EntityList, bool WithChildren,
                      std::optional<bool> IncludeLineItems = {}, std::optional<int32_t> MaxReturned = {},
                      std::optional<std::string> sMDBPath = {});
  int32_t GetByAccount(const automation::BoundedArray<std::string>& AccountList, bool WithChildren,
                       std::optional<bool> IncludeLineItems = {}, std::optional<int32_t> MaxReturned = {},
                       std::optional<std::string> sMDBPath = {});
  // One entity or account, the members replaced when the product answers; 0.
  int32_t GetBySingleEntity(const std::string& Entity, bool WithChildren, std::optional<bool> IncludeLineItems = {},
                            std::optional<std::string> sMDBPath = {});
  int32_t GetBySingleAccount(const std::string& Account, bool WithChildren, std::optional<bool> IncludeLineItems = {},
                             std::optional<std::string> sMDBPath = {});
  // The entries naming both; IncludeLineItems is True when left out and
  // False when Null.
  int32_t GetByAccountAndEntity(const std::string& Account, bool AccountWithChildren, const std::string& Entity,
                                bool EntityWithChildren, std::optional<automation::Variant> IncludeLineItems = {},
                                std::optional<int32_t> MaxReturned = {}, std::optional<std::string> sMDBPath = {});
  automation::Ref<JournalEntry> GetByTxnID(const std::string& TxnId, std::optional<bool> IncludeLineItems = {},
                                           std::optional<std::string> sMDBPath = {}) {
    return TransactionCollection::GetByTxnID(TxnId, IncludeLineItems, sMDBPath).As<JournalEntry>();
  }

  const automation::MemberTable* Members() const noexcept override;

private:
  // MaxReturned, the filter, then IncludeLineItems.
  int32_t Filtered(const ListQueries::Elements& filter, std::optional<bool> IncludeLineItems,
                   std::optional<int32_t> MaxReturned, const std::optional<std::string>& sMDBPath);
  // The filter of one name, then IncludeLineItems; 0.
  int32_t BySingleName(NameFilter filter, const std::string& name, bool WithChildren,
                       std::optional<bool> IncludeLineItems, const std::optional<std::string>& sMDBPath);
};

}  // namespace pellamor
