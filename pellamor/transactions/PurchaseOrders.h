// The company's purchase orders: a collection of the vendor family
// (LinkingCollection) of PurchaseOrder records, without Void. Its date
// queries can name an entity besides; its queries ask for the linked
// transactions when IncludeLinkedTxns is set, from fwXML 3.0 on.
// AutoGeneratePONumbers has the product number an order committed alone
// (TransactionCollection::NumbersNewMembers).
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/base/AddRows.h"
#include "pellamor/transactions/PurchaseOrder.h"
#include "pellamor/transactions/VendorCollections.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

// Add's arguments, in the interface's order.
#define PELLAMOR_PURCHASE_ORDER_ADD(X)                                                                          \
  X(std::string, Vendor) X(std::string, Class) X(automation::Date, TxnDate) X(std::string, RefNumber)           \
  X(std::string, ShipToEntity) X(std::string, ShipMethod) X(automation::Date, DueDate)                          \
  X(automation::Date, ExpectedDate) X(std::string, VendorMessage) X(std::string, Memo) X(std::string, Terms)     \
  X(std::string, FOB) X(bool, IsToBePrinted) PELLAMOR_ADDRESS_ARGUMENTS(X, VendorAddress)                      \
  PELLAMOR_ADDRESS_ARGUMENTS(X, ShippingAddress)
PELLAMOR_NAMED_ARGUMENTS(PurchaseOrderAdd, PELLAMOR_PURCHASE_ORDER_ADD);

class PELLAMOR_API PurchaseOrders : public LinkingCollection {
public:
  PurchaseOrders();

  // True has a commit of one New order number it through the thread's
  // second session; it stays False on a session at fwXML 2.1 or lower, and
  // when opening that session fails.
  bool AutoGeneratePONumbers() const noexcept { return NumbersNewMembers(); }
  void SetAutoGeneratePONumbers(bool value) { SetNumbersNewMembers(value); }

  automation::Ref<PurchaseOrder> Item(const automation::Variant& vntIndexKey) const {
    return TransactionCollection::Item(vntIndexKey).As<PurchaseOrder>();
  }
  using AddArguments = PurchaseOrderAdd;
  // A New order after the members, without a key; master collection only
  // (0x800403FD). A date of 0 or none is now. Its setters in the order the
  // product's clients rely on: Vendor (when named), Class, TxnDate,
  // RefNumber, ShipToEntity, ShipMethod, ExpectedDate, VendorMessage, Memo,
  // Terms, FOB, IsToBePrinted (False unless given); then the DueDate given,
  // or else the one the terms give for the order's date. Then each address
  // whose arguments name any of its seven texts takes all seven, empty ones
  // too; one whose arguments name none keeps what the vendor or the ship-to
  // party gave it. A setter's error passes and the order is not added.
  automation::Ref<PurchaseOrder> Add(const PurchaseOrderAdd& given = {});
  // What Add does with its arguments (TxnAdds).
  static const TxnAdds kAdds;

  // The date filter, then the entity's filter when one is named; otherwise
  // as the family's.
  int32_t GetByDateMacro(fwEnumDateMacro DateMacro, const EntityDateMacroQuery& given = {});
  int32_t GetByDateSpan(automation::Date FromDate, automation::Date ToDate, const EntityDateSpanQuery& given = {});
  automation::Ref<PurchaseOrder> GetByTxnID(const std::string& TxnId, const LineItemsQuery& given = {}) {
    return TransactionCollection::GetByTxnID(TxnId, given).As<PurchaseOrder>();
  }

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
