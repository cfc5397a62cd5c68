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

// The optional arguments of the date span, and of the query of an account
// and an entity, whose IncludeLineItems may be Null.
#define PELLAMOR_JOURNAL_DATE_SPAN_QUERY(X) X(bool, UseModifiedDate) PELLAMOR_TXN_QUERY(X)
PELLAMOR_NAMED_ARGUMENTS(JournalDateSpanQuery, PELLAMOR_JOURNAL_DATE_SPAN_QUERY);
#define PELLAMOR_ACCOUNT_AND_ENTITY_QUERY(X) \
  X(automation::Variant, IncludeLineItems) X(int32_t, MaxReturned) X(std::string, sMDBPath)
PELLAMOR_NAMED_ARGUMENTS(AccountAndEntityQuery, PELLAMOR_ACCOUNT_AND_ENTITY_QUERY);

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
  int32_t GetAll(const TxnQuery& given = {});
  // Transaction dates within the span the macro names (today, this month, ...).
  int32_t GetByDateMacro(fwEnumDateMacro DateMacro, const TxnQuery& given = {});
  // Dates of the transactions, or of their last change with UseModifiedDate.
  int32_t GetByDateSpan(automation::Date FromDate, automation::Date ToDate, const JournalDateSpanQuery& given = {});
  int32_t GetByRefNumber(const std::string& FromRefNumber, const std::string& ToRefNumber, const TxnQuery& given = {});
  int32_t GetByRefNumberMatch(const std::string& MatchString, fwEnumMatchType MatchType, const TxnQuery& given = {});
  // The entries naming any of the entities or accounts (with WithChildren
  // one name and those below it); MaxReturned is taken and never written.
  // The members are emptied first; a bad list of names is entered in Errors
  // and its error's number is the result, with nothing sent.
  int32_t GetByEntity(const automation::BoundedArray<std::string>& EntityList, bool WithChildren,
                      const TxnQuery& given = {});
  int32_t GetByAccount(const automation::BoundedArray<std::string>& AccountList, bool WithChildren,
                       const TxnQuery& given = {});
  // One entity or account, the members replaced when the product answers; 0.
  int32_t GetBySingleEntity(const std::string& Entity, bool WithChildren, const LineItemsQuery& given = {});
  int32_t GetBySingleAccount(const std::string& Account, bool WithChildren, const LineItemsQuery& given = {});
  // The entries naming both; IncludeLineItems is True when left out and
  // False when Null.
  int32_t GetByAccountAndEntity(const std::string& Account, bool AccountWithChildren, const std::string& Entity,
                                bool EntityWithChildren, const AccountAndEntityQuery& given = {});
  automation::Ref<JournalEntry> GetByTxnID(const std::string& TxnId, const LineItemsQuery& given = {}) {
    return TransactionCollection::GetByTxnID(TxnId, given).As<JournalEntry>();
  }

  const automation::MemberTable* Members() const noexcept override;

private:
  // MaxReturned, the filter, then IncludeLineItems.
  PELLAMOR_LOCAL int32_t Filtered(const ListQueries::Elements& filter, const TxnQuery& given);
  // The filter of one name, then IncludeLineItems; 0.
  int32_t BySingleName(NameFilter filter, const std::string& name, bool WithChildren, const LineItemsQuery& given);
};

}  // namespace pellamor
