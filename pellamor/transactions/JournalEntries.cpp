/*
 * Adds journal entries and turns the list queries into requests to the product. A query by date,
 * RefNumber or single name wraps its filter in a small writer and hands it to Filtered, which sets
 * the order of the request's elements and passes the whole to QueryList. Queries by a list of
 * names go to QueryByNames instead, with their line-item choice as a writer of its own. Results
 * differ: Filtered passes on what QueryList returns, while the single-name queries return 0.
 * Deleting, voiding, committing and saving come from TransactionCollection and are only listed in
 * the member table.
 */
#include "pellamor/transactions/JournalEntries.h"

#include "pellamor/base/CollectionMembers.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

// The product's answers to an add carry the reason after this text.
constexpr TxnPolicy kJournalEntries{
    .type = JournalEntry::kType,
    .txnIdOf = &TxnIdOf<JournalEntry>,
    .refusals = {.field = "Fenwold: ", .cutAfter = "Fenwold error message: "},
    .readKey = ReadKey::TxnID,
};

using P = AddParameter;
using JournalEntrySlot = JournalEntryAdd::Slot;
// clang-format off
constexpr P kJournalEntriesAddRows[] = {
    P::Always(JournalEntrySlot::RefNumber), P::Always(JournalEntrySlot::Memo),
    P::OrElse(JournalEntrySlot::TxnDate, &TransactionCollection::TodayArgument),
};
// clang-format on

}  // namespace

// The rows name their arguments by slot, so their order is free: TxnDate is the first argument of
// Add but the last row. SetTxnIdOf goes through the entry's SetTxnId, which also fixes the key of
// an entry that has none.
const TxnAdds JournalEntries::kAdds{.rows = {kJournalEntriesAddRows, JournalEntrySlot::kCount},
                                    .errors = Adds::Errors::Kept,
                                    .setTxnId = &SetTxnIdOf<JournalEntry>};

JournalEntries::JournalEntries() : TransactionCollection(kJournalEntries) {}

// AddFrom works on the plain argument list and the rows of kAdds, so a new argument needs both a
// place in the argument macro and a row; As gives the entry back under its own type.
Ref<JournalEntry> JournalEntries::Add(const JournalEntryAdd& given) {
  return AddFrom(kAdds, given.Arguments()).As<JournalEntry>();
}

// The writer borrows filter and given by reference, so it is good only for the length of this call
// and must not be kept for later.
int32_t JournalEntries::Filtered(const ListQueries::Elements& filter, const TxnQuery& given) {
  return QueryList(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, given.MaxReturned);
        // GetAll hands over an empty filter, which must not be called.
        if (filter) filter(builder);
        // A choice left out is written as True, so the request states it either way.
        WriteIncludeLineItems(builder, given.IncludeLineItems.value_or(true));
      },
      given.sMDBPath);
}

// The empty filter leaves the request without a filter element; MaxReturned still applies.
int32_t JournalEntries::GetAll(const TxnQuery& given) { return Filtered({}, given); }

int32_t JournalEntries::GetByDateMacro(fwEnumDateMacro DateMacro, const TxnQuery& given) {
  return Filtered([&](xmlBldr& builder) { WriteDateMacro(builder, DateMacro); }, given);
}

// UseModifiedDate matters to the filter alone. QueryOf then narrows the arguments to the set
// Filtered takes, which has no place for it.
int32_t JournalEntries::GetByDateSpan(automation::Date FromDate, automation::Date ToDate,
                                      const JournalDateSpanQuery& given) {
  return Filtered(
      [&](xmlBldr& builder) { WriteDateSpan(builder, FromDate, ToDate, given.UseModifiedDate.value_or(false)); },
      QueryOf<TxnQuery>(given));
}

int32_t JournalEntries::GetByRefNumber(const std::string& FromRefNumber, const std::string& ToRefNumber,
                                       const TxnQuery& given) {
  return Filtered([&](xmlBldr& builder) { WriteRefNumberRange(builder, FromRefNumber, ToRefNumber); }, given);
}

// The filter is built before Filtered is entered, so anything raised while building it comes
// before a request is begun.
int32_t JournalEntries::GetByRefNumberMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                                            const TxnQuery& given) {
  return Filtered(RefNumberMatchFilter(MatchString, MatchType), given);
}

// Of the optional arguments, IncludeLineItems and sMDBPath are passed on here; MaxReturned is not,
// so it does not limit the answer.
int32_t JournalEntries::GetByEntity(const automation::BoundedArray<std::string>& EntityList, bool WithChildren,
                                    const TxnQuery& given) {
  return QueryByNames(
      "GetByEntity", NameFilter::Entity, EntityList, WithChildren, std::nullopt,
      [&](xmlBldr& builder) { WriteIncludeLineItems(builder, given.IncludeLineItems.value_or(true)); }, given.sMDBPath);
}

// Takes the same path as GetByEntity, with the account filter in place of the entity one; a change
// to one usually belongs in both.
int32_t JournalEntries::GetByAccount(const automation::BoundedArray<std::string>& AccountList, bool WithChildren,
                                     const TxnQuery& given) {
  return QueryByNames(
      "GetByAccount", NameFilter::Account, AccountList, WithChildren, std::nullopt,
      [&](xmlBldr& builder) { WriteIncludeLineItems(builder, given.IncludeLineItems.value_or(true)); }, given.sMDBPath);
}

int32_t JournalEntries::BySingleName(NameFilter filter, const std::string& name, bool WithChildren,
                                     const LineItemsQuery& given) {
  Filtered([&](xmlBldr& builder) { WriteOneNameFilter(builder, filter, name, WithChildren); },
           QueryOf<TxnQuery>(given));
  // The result of Filtered is dropped on purpose: the caller gets 0 however many entries came
  // back, and must ask Count for their number.
  return 0;
}

int32_t JournalEntries::GetBySingleEntity(const std::string& Entity, bool WithChildren, const LineItemsQuery& given) {
  return BySingleName(NameFilter::Entity, Entity, WithChildren, given);
}

int32_t JournalEntries::GetBySingleAccount(const std::string& Account, bool WithChildren, const LineItemsQuery& given) {
  return BySingleName(NameFilter::Account, Account, WithChildren, given);
}

int32_t JournalEntries::GetByAccountAndEntity(const std::string& Account, bool AccountWithChildren,
                                              const std::string& Entity, bool EntityWithChildren,
                                              const AccountAndEntityQuery& given) {
  // IncludeLineItems is a Variant here so that Null can be told from an argument left out. Left
  // out, it becomes True; Null stays Null and is turned into False on the next line, before
  // FromVariant could be asked to convert it.
  const automation::Variant include = given.IncludeLineItems.value_or(automation::Variant(true));
  const bool withLines = !include.IsNull() && automation::FromVariant<bool>(include);
  return Filtered(
      [&](xmlBldr& builder) {
        // The entity is written before the account, the reverse of the argument order.
        // InsertAccountFilter takes a list, so the one account goes in as a list of one.
        WriteOneNameFilter(builder, NameFilter::Entity, Entity, EntityWithChildren);
        builder.InsertAccountFilter(automation::BoundedArray<std::string>{Account}, AccountWithChildren);
      },
      {.IncludeLineItems = withLines, .MaxReturned = given.MaxReturned, .sMDBPath = given.sMDBPath});
}

// The table is built on the first call and shared by every collection of this type. CommitAll and
// Commit2 are two names for the same method. GetByTxnID is taken from this class, not the base, so
// that it returns a JournalEntry.
const automation::MemberTable* JournalEntries::Members() const noexcept {
  using namespace automation;
  using C = TransactionCollection;
  using J = JournalEntries;
  // clang-format off
  static const MemberTable table("JournalEntries", {
      collection_members::MembershipOf<J>(),
      AddMemberOf<J>(),
      Method<&C::Delete>("Delete"),
      Method<&C::Void>("Void"),
      Method<&J::GetByDateMacro>("GetByDateMacro"),
      Method<&J::GetByDateSpan>("GetByDateSpan"),
      Method<&J::GetByEntity>("GetByEntity"),
      Method<&J::GetByAccountAndEntity>("GetByAccountAndEntity"),
      Method<&J::GetByAccount>("GetByAccount"),
      Method<&J::GetByRefNumber>("GetByRefNumber"),
      Method<&J::GetByRefNumberMatch>("GetByRefNumberMatch"),
      Method<&J::GetAll>("GetAll"),
      Method<&J::GetByTxnID>("GetByTxnID"),
      Method<&J::GetBySingleEntity>("GetBySingleEntity"),
      Method<&J::GetBySingleAccount>("GetBySingleAccount"),
      Method<&C::Commit2>("CommitAll"),
      Method<&C::Commit2>("Commit2"),
      Method<&C::Commit>("Commit"),
      Method<&C::SaveToXml>("SaveToXml"),
      Get<&C::XMLSaveStart>("XMLSaveStart"),
      Let<&C::SetXMLSaveStart>("XMLSaveStart"),
      Get<&C::XMLSaveEnd>("XMLSaveEnd"),
      Let<&C::SetXMLSaveEnd>("XMLSaveEnd"),
      Method<&C::Validate>("Validate"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
