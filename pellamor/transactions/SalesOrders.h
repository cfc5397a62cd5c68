// The company's sales orders: a sales collection (SalesCollection) of
// SalesOrder records, keyed and committed as the invoices are, with every
// query of theirs but GetMe, and numbered as they are: AutoGenerateSONumbers
// has a commit of one New order number it through the thread's second
// session.
#pragma once

#include <optional>
#include <string>

#include "pellamor/transactions/SalesCollection.h"
#include "pellamor/transactions/SalesOrder.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

class PELLAMOR_API SalesOrders : public SalesCollectionOf<SalesOrder> {
public:
  SalesOrders();

  // It stays False on a session at fwXML 2.1 or lower, and when opening the
  // second session fails (TransactionCollection::NumbersNewMembers).
  bool AutoGenerateSONumbers() const noexcept { return NumbersNewMembers(); }
  void SetAutoGenerateSONumbers(bool value) { SetNumbersNewMembers(value); }

  // A New order after the members, without a key; master collection only
  // (0x800403FD). The order takes the preferences; the customer brings its
  // defaults, which the addresses given (empty ones too) then replace; the
  // due date, FOB, ship date and ship method only when given; every other
  // value as given (an omitted text empty, IsToBePrinted False). A setter's
  // refusal passes, and the order is not added.
  automation::Ref<SalesOrder> Add(
      std::optional<std::string> Customer = {}, std::optional<std::string> RefNumber = {},
      std::optional<automation::Date> TxnDate = {}, std::optional<std::string> BillAddressLine1 = {},
      std::optional<std::string> BillAddressLine2 = {}, std::optional<std::string> BillAddressLine3 = {},
      std::optional<std::string> BillAddressCity = {}, std::optional<std::string> BillAddressState = {},
      std::optional<std::string> BillAddressPostalCode = {}, std::optional<std::string> BillAddressCountry = {},
      std::optional<std::string> ShipAddressLine1 = {}, std::optional<std::string> ShipAddressLine2 = {},
      std::optional<std::string> ShipAddressLine3 = {}, std::optional<std::string> ShipAddressCity = {},
      std::optional<std::string> ShipAddressState = {}, std::optional<std::string> ShipAddressPostalCode = {},
      std::optional<std::string> ShipAddressCountry = {}, std::optional<std::string> Class = {},
      std::optional<std::string> CustomerMessage = {}, std::optional<automation::Date> DueDate = {},
      std::optional<std::string> FOB = {}, std::optional<bool> IsToBePrinted = {},
      std::optional<std::string> Memo = {}, std::optional<std::string> PONumber = {},
      std::optional<std::string> SalesRep = {}, std::optional<automation::Date> ShipDate = {},
      std::optional<std::string> ShipMethod = {});

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
