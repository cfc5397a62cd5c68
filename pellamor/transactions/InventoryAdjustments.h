// The company's inventory adjustments: a transaction collection
// (TransactionCollection) of InventoryAdjustment records, keyed as the
// statement charges are (CommitKeys::PositionsThenTxnID). Every query takes
// IncludeLineItems, True unless given; a record read without its lines has
// none. Adjustments are only added, read and deleted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/base/AddRows.h"
#include "pellamor/transactions/InventoryAdjustment.h"
#include "pellamor/transactions/TransactionCollection.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

// Add's arguments, in the interface's order.
#define PELLAMOR_INVENTORY_ADJUSTMENT_ADD(X)                                                                           \
  X(std::string, Account) X(std::string, Class) X(std::string, Customer) X(std::string, Memo)                          \
  X(std::string, RefNumber) X(automation::Date, TxnDate) X(automation::Variant, TxnNumber)
PELLAMOR_NAMED_ARGUMENTS(InventoryAdjustmentAdd, PELLAMOR_INVENTORY_ADJUSTMENT_ADD);

// The queries' optional arguments: an adjustment's queries take MaxReturned
// before IncludeLineItems.
#define PELLAMOR_ADJUSTMENT_QUERY(X) X(int32_t, MaxReturned) X(bool, IncludeLineItems) X(std::string, sMDBPath)
PELLAMOR_NAMED_ARGUMENTS(AdjustmentQuery, PELLAMOR_ADJUSTMENT_QUERY);
#define PELLAMOR_ADJUSTMENT_DATE_SPAN_QUERY(X) X(bool, UseModifiedDate) PELLAMOR_ADJUSTMENT_QUERY(X)
PELLAMOR_NAMED_ARGUMENTS(AdjustmentDateSpanQuery, PELLAMOR_ADJUSTMENT_DATE_SPAN_QUERY);

class PELLAMOR_API InventoryAdjustments : public TransactionCollection {
public:
  InventoryAdjustments();

  automation::Ref<InventoryAdjustment> Item(const automation::Variant& vntIndexKey) const {
    return TransactionCollection::Item(vntIndexKey).As<InventoryAdjustment>();
  }

  using AddArguments = InventoryAdjustmentAdd;
  // A New adjustment after the members without a key, without lines (they
  // are added through its Lines). The setters run in this order: Account,
  // Class, Customer, Memo, RefNumber; TxnDate when not 0 (today otherwise);
  // TxnNumber when given. A setter that raises ends Add with nothing added:
  // an adjustment needs an account (0x800407E3). Master collection only
  // (0x800403FD).
  automation::Ref<InventoryAdjustment> Add(const InventoryAdjustmentAdd& given = {});
  // What Add does with its arguments (TxnAdds).
  static const TxnAdds kAdds;

  // The list queries: the members are replaced when the product answers;
  // MaxReturned is written unless 0, the result is Count.
  int32_t GetByDateMacro(fwEnumDateMacro DateMacro, const AdjustmentQuery& given = {});
  int32_t GetByDateSpan(automation::Date FromDate, automation::Date ToDate, const AdjustmentDateSpanQuery& given = {});
  // The adjustments naming any of the customers or accounts (with
  // WithChildren one name and those below it). The members are emptied
  // first; a bad list of names is entered in Errors and its error's number
  // is the result, with nothing sent. MaxReturned is honoured here too.
  int32_t GetByEntity(const automation::BoundedArray<std::string>& EntityList, bool WithChildren,
                      const AdjustmentQuery& given = {});
  int32_t GetByAccount(const automation::BoundedArray<std::string>& AccountList, bool WithChildren,
                       const AdjustmentQuery& given = {});
  int32_t GetAll(const AdjustmentQuery& given = {});
  // The adjustments of the TxnIDs; a refusal is entered in Errors and the
  // members stay. Empty.
  automation::Variant GetMultiple(const automation::BoundedArray<std::string>& TxnIds,
                                  const LineItemsQuery& given = {});
  automation::Ref<InventoryAdjustment> GetByTxnID(const std::string& TxnId, const LineItemsQuery& given = {}) {
    return TransactionCollection::GetByTxnID(TxnId, given).As<InventoryAdjustment>();
  }
  // One customer or account, the members replaced when the product answers; 0.
  int32_t GetBySingleEntity(const std::string& Entity, bool WithChildren, const LineItemsQuery& given = {});
  int32_t GetBySingleAccount(const std::string& Account, bool WithChildren, const LineItemsQuery& given = {});

  const automation::MemberTable* Members() const noexcept override;

private:
  // MaxReturned, the filter, then IncludeLineItems.
  PELLAMOR_LOCAL int32_t Filtered(const ListQueries::Elements& filter, const TxnQuery& given);
};

}  // namespace pellamor
