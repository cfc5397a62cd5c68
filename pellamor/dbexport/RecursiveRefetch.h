// The refetch of the records that an update names: with
// DatabaseRecursiveUpdates on, an update (foDBUpdate) of invoices, credit
// memos, statement charges or received payments also brings the customers
// they name, with the parents of jobs, and the invoices that the payments
// are applied to, up to date: their queries hand their responses to the
// export again, nested, in foDBReSynch.
#pragma once

#include <string>

#include "platform/xml/Dom.h"

namespace pellamor::dbexport {

// At the start of a table's update: what it gathers, emptied.
void ArmRecursiveRefetch(const std::string& table);
// A reference of a record being updated; a CustomerRef is kept.
void CollectCustomerRef(const std::string& name, const xmldom::Node& reference);
// An applied-to aggregate of a received payment being updated.
void CollectAppliedInvoice(const std::string& table, const xmldom::Node& appliedTo);
// After the table's update: the queries of what was gathered. The mode is
// foDBUpdate again afterwards, also when a query fails.
void RunRecursiveRefetch();

}  // namespace pellamor::dbexport
