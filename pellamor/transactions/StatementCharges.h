// The company's statement charges: a transaction collection
// (TransactionCollection) of StatementCharge records. Members join without
// keys, but for a charge whose CollectionKey (its TxnID once read) names it;
// a commit of all members first keys each by its position, and a charge
// re-read from the commit's answer by its TxnID (CommitKeys::PositionsThenTxnID). A Dirty charge is sent as a
// ChargeMod. IncludeLinkedTxns (fwXML 3.0) asks the lookups, GetAll and the
// single-name queries for the transactions linked to each charge.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/base/AddRows.h"
#include "pellamor/transactions/StatementCharge.h"
#include "pellamor/transactions/TransactionCollection.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

// Add's arguments, in the interface's order.
#define PELLAMOR_STATEMENT_CHARGE_ADD(X)                                                                               \
  X(std::string, ARAccount) X(std::string, Customer) X(std::string, RefNumber) X(std::string, Item)                    \
  X(std::string, Description) X(automation::Currency, Rate) X(automation::Currency, Amount)                            \
  X(automation::Currency, Quantity) X(automation::Date, TxnDate) X(automation::Date, BilledDate)                       \
  X(automation::Date, DueDate) X(automation::Currency, BalanceRemaining) X(std::string, Class)
PELLAMOR_NAMED_ARGUMENTS(StatementChargeAdd, PELLAMOR_STATEMENT_CHARGE_ADD);

// The date span's optional arguments: the list queries', after UseModifiedDate.
#define PELLAMOR_CHARGE_DATE_SPAN_QUERY(X) X(bool, UseModifiedDate) PELLAMOR_LIST_QUERY(X)
PELLAMOR_NAMED_ARGUMENTS(ChargeDateSpanQuery, PELLAMOR_CHARGE_DATE_SPAN_QUERY);

class PELLAMOR_API StatementCharges : public TransactionCollection {
public:
  StatementCharges();

  automation::Ref<StatementCharge> Item(const automation::Variant& vntIndexKey) const {
    return TransactionCollection::Item(vntIndexKey).As<StatementCharge>();
  }
  bool IncludeLinkedTxns() const noexcept { return includeLinkedTxns_; }
  // Linked transactions exist from fwXML 3.0 on: below it the setter raises
  // 0x800403ED and the flag keeps its value, for False too.
  void SetIncludeLinkedTxns(bool value);

  using AddArguments = StatementChargeAdd;
  // A New charge, after the members without a key, its A/R account the
  // company's default unless ARAccount names one. The setters run in the
  // order that keeps the derived values: Customer; ARAccount, Item and
  // Description when given; Quantity, Rate and Amount when not 0 (Amount
  // last, so the rate follows it); BalanceRemaining, BilledDate, Class,
  // DueDate, RefNumber; TxnDate when not 0. A setter that raises ends Add
  // with nothing added. Master collection only (0x800403FD).
  automation::Ref<StatementCharge> Add(const StatementChargeAdd& given = {});
  // What Add does with its arguments (TxnAdds).
  static const TxnAdds kAdds;

  // The list queries: the members are replaced when the product answers;
  // MaxReturned is written unless 0, the result is Count.
  int32_t GetByDateMacro(fwEnumDateMacro DateMacro, const ListQuery& given = {});
  int32_t GetByDateSpan(automation::Date FromDate, automation::Date ToDate, const ChargeDateSpanQuery& given = {});
  // The charges naming any of the customers or accounts (with WithChildren
  // one name and those below it). The members are emptied first; a bad list
  // of names is entered in Errors and its error's number is the result,
  // with nothing sent. MaxReturned is honoured here too.
  int32_t GetByEntity(const automation::BoundedArray<std::string>& EntityList, bool WithChildren,
                      const ListQuery& given = {});
  int32_t GetByAccount(const automation::BoundedArray<std::string>& AccountList, bool WithChildren,
                       const ListQuery& given = {});
  int32_t GetAll(const ListQuery& given = {});
  // The charges of the TxnIDs; a refusal is entered in Errors and the
  // members stay. Empty.
  automation::Variant GetMultiple(const automation::BoundedArray<std::string>& TxnIds, const ExportQuery& given = {});
  automation::Ref<StatementCharge> GetByTxnID(const std::string& TxnId, const ExportQuery& given = {});
  // One customer or account, the members replaced when the product answers; 0.
  int32_t GetBySingleEntity(const std::string& Entity, bool WithChildren, const ExportQuery& given = {});
  int32_t GetBySingleAccount(const std::string& Account, bool WithChildren, const ExportQuery& given = {});

  const automation::MemberTable* Members() const noexcept override;

private:
  // IncludeLinkedTxns "true" when the flag is set.
  PELLAMOR_LOCAL void WriteIncludeLinkedTxns(xmlBldr& builder) const;
  // The filter of one name, then IncludeLinkedTxns; 0.
  int32_t BySingleName(NameFilter filter, const std::string& name, bool WithChildren,
                       const std::optional<std::string>& sMDBPath);

  bool includeLinkedTxns_ = false;
};

}  // namespace pellamor
