// The optional arguments of the transaction queries that several families
// share, one struct per order of arguments (NamedArguments.h). A query keeps
// the arguments it needs in front and takes these last, in the interface's
// order:
//
//   invoices->GetAll({.MaxReturned = 10, .PaidStatus = fwPaidStatusNotPaidOnly});
//   checks->GetByRefNumber("100", "199", {.IncludeLineItems = false});
//   deposits->GetByTxnID(txnId, {.sMDBPath = path});
//
// IncludeLineItems is True unless given; MaxReturned is written unless 0;
// PaidStatus unless it is all; a database export's path takes the answer
// instead of the members. A query whose order of arguments is its
// collection's alone declares its struct beside it; those of the list
// queries (ListQuery, ExportQuery) serve the transactions that take no more.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/core/EnumTypes.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

// The lines and the export path alone: the lookups by TxnID, GetMultiple, the
// queries of one entity or account.
#define PELLAMOR_LINE_ITEMS_QUERY(X) X(bool, IncludeLineItems) X(std::string, sMDBPath)
PELLAMOR_NAMED_ARGUMENTS(LineItemsQuery, PELLAMOR_LINE_ITEMS_QUERY);

// The list queries of the transactions without a paid status (journal
// entries, deposits, the bill payments' GetAll and GetByDateMacro).
#define PELLAMOR_TXN_QUERY(X) X(bool, IncludeLineItems) X(int32_t, MaxReturned) X(std::string, sMDBPath)
PELLAMOR_NAMED_ARGUMENTS(TxnQuery, PELLAMOR_TXN_QUERY);

// The list queries of the sales and banking families.
#define PELLAMOR_PAID_TXN_QUERY(X) \
  X(bool, IncludeLineItems) X(int32_t, MaxReturned) X(fwEnumPaidStatus, PaidStatus) X(std::string, sMDBPath)
PELLAMOR_NAMED_ARGUMENTS(PaidTxnQuery, PELLAMOR_PAID_TXN_QUERY);

// The banking family's date span: the transactions' dates, or with
// UseModifiedDate their last change.
#define PELLAMOR_PAID_DATE_SPAN_QUERY(X) X(bool, UseModifiedDate) PELLAMOR_PAID_TXN_QUERY(X)
PELLAMOR_NAMED_ARGUMENTS(PaidDateSpanQuery, PELLAMOR_PAID_DATE_SPAN_QUERY);

// The dated queries of the sales types and purchase orders, narrowed to one
// entity (with WithChildren those below it too) when Entity is given.
#define PELLAMOR_ENTITY_DATE_MACRO_QUERY(X) PELLAMOR_PAID_TXN_QUERY(X) X(std::string, Entity) X(bool, WithChildren)
PELLAMOR_NAMED_ARGUMENTS(EntityDateMacroQuery, PELLAMOR_ENTITY_DATE_MACRO_QUERY);
#define PELLAMOR_ENTITY_DATE_SPAN_QUERY(X) X(bool, UseModifiedDate) PELLAMOR_ENTITY_DATE_MACRO_QUERY(X)
PELLAMOR_NAMED_ARGUMENTS(EntityDateSpanQuery, PELLAMOR_ENTITY_DATE_SPAN_QUERY);

// The lines, the limit, the paid status and the export path of one query's
// arguments, for a query of another order that it hands them to; those that
// `given` lacks stay left out.
template <class To, class From> To QueryOf(const From& given) {
  To query;
  if constexpr (requires { query.IncludeLineItems = given.IncludeLineItems; })
    query.IncludeLineItems = given.IncludeLineItems;
  if constexpr (requires { query.MaxReturned = given.MaxReturned; }) query.MaxReturned = given.MaxReturned;
  if constexpr (requires { query.PaidStatus = given.PaidStatus; }) query.PaidStatus = given.PaidStatus;
  query.sMDBPath = given.sMDBPath;
  return query;
}

}  // namespace pellamor
