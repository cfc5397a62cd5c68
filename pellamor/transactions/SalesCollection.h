// The collections of the sales transactions (Invoices, SalesReceipts,
// CreditMemos, and the types that follow them): one transaction collection
// (TransactionCollection) with the queries every sales type offers, written
// once. Each type's collection names the queries of its interface in its
// member table, its own Add, and its TxnPolicy (how members are keyed, what
// a commit does with their keys); SalesCollectionOf gives the typed access.
//
// Every list query writes its filters, then PaidStatus (unless all), then
// IncludeLineItems (True unless given) and IncludeLinkedTxns (when asked for
// by the property, which only some types offer), then the custom-field tags;
// the lookup by TxnID asks for the linked transactions as they do, GetMe
// always, and the read of a record's missing lines never;
// a type whose GetByRefNumber writes IncludeLineItems before PaidStatus says
// so in its SalesQueryOrder. A refused list query enters its status and
// message in Errors and leaves the collection empty; nothing found leaves it
// empty and enters nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/transactions/SalesTransaction.h"
#include "pellamor/transactions/TransactionCollection.h"
#include "platform/automation/BoundedArray.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor {

class Address;

// How a sales type's requests ask for the linked transactions.
struct SalesLinks {
  // The fwXML version below which no request asks, whatever the property
  // says (0 for any).
  automation::Currency version{};
  // Whether GetMultiple asks for them, and for the custom fields; without,
  // it writes the TxnIDs and IncludeLineItems alone.
  bool inGetMultiple = true;
};

// GetByEntityV's optional arguments: WithChildren, which GetByEntity needs,
// stands first.
#define PELLAMOR_ENTITY_LIST_QUERY(X) X(bool, WithChildren) PELLAMOR_PAID_TXN_QUERY(X)
PELLAMOR_NAMED_ARGUMENTS(EntityListQuery, PELLAMOR_ENTITY_LIST_QUERY);

// Where GetByRefNumber writes IncludeLineItems: after PaidStatus, as every
// other query does, or before it (sales receipts).
enum class SalesQueryOrder : uint8_t { PaidStatusFirst, LineItemsFirstInRefNumberRange };

class PELLAMOR_API SalesCollection : public TransactionCollection {
public:
  bool IncludeLinkedTxns() const noexcept { return includeLinkedTxns_; }
  void SetIncludeLinkedTxns(bool value) noexcept { includeLinkedTxns_ = value; }

  // ---- Queries ----

  int32_t GetByDateMacro(fwEnumDateMacro DateMacro, const EntityDateMacroQuery& given = {});
  int32_t GetByDateSpan(automation::Date FromDate, automation::Date ToDate, const EntityDateSpanQuery& given = {});
  // The names as texts; an array never dimensioned enters 0x800403FB and
  // leaves the members.
  int32_t GetByEntityV(const automation::BoundedArray<automation::Variant>& EntityList,
                       const EntityListQuery& given = {});
  // The members emptied, the names checked before anything is sent; MaxReturned
  // is taken and not written.
  int32_t GetByEntity(const automation::BoundedArray<std::string>& EntityList, bool WithChildren,
                      const PaidTxnQuery& given = {});
  int32_t GetByAccount(const automation::BoundedArray<std::string>& AccountList, bool WithChildren,
                       const PaidTxnQuery& given = {});
  int32_t GetByRefNumber(const std::string& FromRefNumber, const std::string& ToRefNumber,
                         const PaidTxnQuery& given = {});
  int32_t GetByRefNumberMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                              const PaidTxnQuery& given = {});
  int32_t GetAll(const PaidTxnQuery& given = {});
  // One TxnID element per TxnID given; the members replaced. Empty.
  automation::Variant GetMultiple(const automation::BoundedArray<std::string>& TxnIds,
                                  const LineItemsQuery& given = {});
  // One entity or account; the result is Count.
  int32_t GetBySingleEntity(const std::string& Entity, bool WithChildren, const LineItemsQuery& given = {});
  int32_t GetBySingleAccount(const std::string& Account, bool WithChildren, const LineItemsQuery& given = {});
  // Reads the record again by its TxnID, lines and linked transactions
  // included, in a builder of its own (never the one of a commit in
  // progress): it ends Clean with the product's values. Empty. Nothing
  // raises 91 before anything is sent.
  automation::Variant GetMe(const automation::Ref<SalesTransaction>& record);

  // ---- Library-internal ----


protected:
  SalesCollection(const TxnPolicy& policy, SalesQueryOrder order = SalesQueryOrder::PaidStatusFirst,
                  SalesLinks links = {});

  PELLAMOR_LOCAL void WriteLinkedTxns(xmlBldr& builder, LinkedQuery query) const override;

private:
  // IncludeLinkedTxns "true", where the session's version takes it.
  PELLAMOR_LOCAL void WriteIncludeLinkedTxns(xmlBldr& builder) const;
  // PaidStatus, IncludeLineItems and IncludeLinkedTxns, in the order given.
  PELLAMOR_LOCAL ListQueries::Elements Switches(std::optional<fwEnumPaidStatus> PaidStatus,
                                                std::optional<bool> IncludeLineItems,
                                                bool lineItemsFirst = false) const;
  PELLAMOR_LOCAL int32_t Filtered(const ListQueries::Elements& filter, const ListQueries::Elements& switches,
                                  std::optional<int32_t> MaxReturned, const std::optional<std::string>& sMDBPath);
  SalesQueryOrder order_;
  SalesLinks links_;
  bool includeLinkedTxns_ = false;
};

// A sales collection of records of class R: its members and lookups typed.
template <class R> class SalesCollectionOf : public SalesCollection {
public:
  automation::Ref<R> Item(const automation::Variant& vntIndexKey) const {
    return TransactionCollection::Item(vntIndexKey).template As<R>();
  }
  automation::Ref<R> GetByTxnID(const std::string& TxnId, const LineItemsQuery& given = {}) {
    return TransactionCollection::GetByTxnID(TxnId, given).template As<R>();
  }

protected:
  using SalesCollection::SalesCollection;
};

}  // namespace pellamor
