// The company's sales orders: a sales collection (SalesCollection) of
// SalesOrder records, keyed and committed as the invoices are, with every
// query of theirs but GetMe, and numbered as they are: AutoGenerateSONumbers
// has a commit of one New order number it through the thread's second
// session.
#pragma once

#include <string>

#include "pellamor/base/AddRows.h"
#include "pellamor/transactions/SalesCollection.h"
#include "pellamor/transactions/SalesOrder.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

// Add's arguments, in the interface's order.
#define PELLAMOR_SALES_ORDER_ADD(X)                                                                                    \
  X(std::string, Customer) X(std::string, RefNumber) X(automation::Date, TxnDate)                                      \
  PELLAMOR_ADDRESS_ARGUMENTS(X, BillAddress) PELLAMOR_ADDRESS_ARGUMENTS(X, ShipAddress) X(std::string, Class)          \
  X(std::string, CustomerMessage) X(automation::Date, DueDate) X(std::string, FOB) X(bool, IsToBePrinted)              \
  X(std::string, Memo) X(std::string, PONumber) X(std::string, SalesRep) X(automation::Date, ShipDate)                 \
  X(std::string, ShipMethod)
PELLAMOR_NAMED_ARGUMENTS(SalesOrderAdd, PELLAMOR_SALES_ORDER_ADD);

class PELLAMOR_API SalesOrders : public SalesCollectionOf<SalesOrder> {
public:
  SalesOrders();

  // It stays False on a session at fwXML 2.1 or lower, and when opening the
  // second session fails (TransactionCollection::NumbersNewMembers).
  bool AutoGenerateSONumbers() const noexcept { return NumbersNewMembers(); }
  void SetAutoGenerateSONumbers(bool value) { SetNumbersNewMembers(value); }

  using AddArguments = SalesOrderAdd;
  // A New order after the members, without a key; master collection only
  // (0x800403FD). The order takes the preferences; the customer brings its
  // defaults, which the addresses given (empty ones too) then replace; the
  // due date, FOB, ship date and ship method only when given; every other
  // value as given (an omitted text empty, IsToBePrinted False). A setter's
  // refusal passes, and the order is not added.
  automation::Ref<SalesOrder> Add(const SalesOrderAdd& given = {});
  // What Add does with its arguments (TxnAdds).
  static const TxnAdds kAdds;

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
