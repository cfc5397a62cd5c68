// What the lines of transactions share: the owners of item lines, one row
// per transaction type that bears them (the side it stands on, which decides
// most of an item line's rules, the forms and elements of its lines, the
// values they take), and the event by which lines tell their owner that
// amounts changed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "pellamor/core/EnumTypes.h"
#include "platform/automation/Object.h"

namespace pellamor {

class pmEventSink;
class pmListObjectRef;
class xmlBldr;

// ---- The owners of item lines ----

// The side an owner stands on. A purchase line takes its item's cost and
// purchase description, may name a customer and refuses the items only a
// sale holds (discounts, payments, sales tax); a sales line takes the
// item's price and sales description and checks the stock.
enum class LineSide : uint8_t { Purchase, Sales };

// The family of forms an owner's item lines are written in, plain and group
// (txnItemLineForms.cpp): the general lines of the purchases, a purchase
// order's, an estimate's (with a markup) and the other sales types'.
enum class ItemLineForms : uint8_t { General, PurchaseOrder, Estimate, Sales };

// The response elements of an owner's plain and group lines; the request
// elements are named after them ("InvoiceLineAdd", "InvoiceLineGroupMod").
struct ItemLineElements {
  std::string_view line;
  std::string_view group;
};

// The elements the purchases without forms of their own share.
inline constexpr ItemLineElements kGeneralLineElements{"ItemLineRet", "ItemGroupLineRet"};

// The values of an item line that only some owners' lines take; a line of
// any other owner refuses them.
struct LineValues {
  bool salesTaxCode = false;  // the line's own code; only these lines count as taxable
  bool billableStatus = false;
  bool costIsPercent = false;  // set true: a rate as a percentage
  bool serviceDate = false;
  bool salesOrderProgress = false;  // Invoiced and IsManuallyClosed
  bool markup = false;              // priced as cost times quantity plus a markup
  bool paymentItems = false;        // a payment item received on the sale
};

// Whether the product modifies a transaction of the type once it is added.
enum class AfterAdd : uint8_t { Modifiable, KeptAsAdded };

// One transaction type that bears item lines. Its row is the one place a new
// such type is named for its lines: the line's rules, reader and writer, the
// lines' gates and the connection's forms all read it.
struct ItemLineOwner {
  foEnumListObjectType type;
  LineSide side;
  ItemLineForms forms;
  AfterAdd afterAdd;
  ItemLineElements elements;
  LineValues takes;
};

// clang-format off
inline constexpr ItemLineOwner kItemLineOwners[] = {
    // type                        side                forms                          after an add
    //   elements                                             values the lines take
    {foObjectTypeBill,             LineSide::Purchase, ItemLineForms::General,       AfterAdd::Modifiable,
     kGeneralLineElements,                                    {.billableStatus = true}},
    {foObjectTypeCheck,            LineSide::Purchase, ItemLineForms::General,       AfterAdd::KeptAsAdded,
     kGeneralLineElements,                                    {}},
    {foObjectTypePurchaseOrder,    LineSide::Purchase, ItemLineForms::PurchaseOrder, AfterAdd::Modifiable,
     {"PurchaseOrderLineRet", "PurchaseOrderLineGroupRet"},   {.costIsPercent = true, .serviceDate = true}},
    {foObjectTypeVendorCredit,     LineSide::Purchase, ItemLineForms::General,       AfterAdd::KeptAsAdded,
     kGeneralLineElements,                                    {.billableStatus = true}},
    {foObjectTypeCreditCardCharge, LineSide::Purchase, ItemLineForms::General,       AfterAdd::KeptAsAdded,
     kGeneralLineElements,                                    {.billableStatus = true}},
    {foObjectTypeCreditCardCredit, LineSide::Purchase, ItemLineForms::General,       AfterAdd::KeptAsAdded,
     kGeneralLineElements,                                    {.billableStatus = true}},
    {foObjectTypeInvoice,          LineSide::Sales,    ItemLineForms::Sales,         AfterAdd::Modifiable,
     {"InvoiceLineRet", "InvoiceLineGroupRet"},               {.salesTaxCode = true, .costIsPercent = true,
                                                               .serviceDate = true, .paymentItems = true}},
    {foObjectTypeSalesReceipt,     LineSide::Sales,    ItemLineForms::Sales,         AfterAdd::KeptAsAdded,
     {"SalesReceiptLineRet", "SalesReceiptLineGroupRet"},     {.salesTaxCode = true, .costIsPercent = true,
                                                               .serviceDate = true, .paymentItems = true}},
    {foObjectTypeCreditMemo,       LineSide::Sales,    ItemLineForms::Sales,         AfterAdd::Modifiable,
     {"CreditMemoLineRet", "CreditMemoLineGroupRet"},         {.salesTaxCode = true, .costIsPercent = true,
                                                               .serviceDate = true, .paymentItems = true}},
    {foObjectTypeEstimate,         LineSide::Sales,    ItemLineForms::Estimate,      AfterAdd::Modifiable,
     {"EstimateLineRet", "EstimateLineGroupRet"},             {.salesTaxCode = true, .costIsPercent = true,
                                                               .markup = true}},
    {foObjectTypeSalesOrder,       LineSide::Sales,    ItemLineForms::Sales,         AfterAdd::Modifiable,
     {"SalesOrderLineRet", "SalesOrderLineGroupRet"},         {.salesTaxCode = true, .salesOrderProgress = true,
                                                               .paymentItems = true}},
    {foObjectTypeItemReceipt,      LineSide::Purchase, ItemLineForms::General,       AfterAdd::Modifiable,
     kGeneralLineElements,                                    {}},
};
// clang-format on

// Each type once, in the order of the object types.
static_assert(std::ranges::adjacent_find(kItemLineOwners, std::ranges::greater_equal(), &ItemLineOwner::type) ==
              std::ranges::end(kItemLineOwners));
// A line bears sales tax exactly where its owner sells: a purchase line
// derives a code from its item all the same, and never counts as taxable.
static_assert(std::ranges::all_of(kItemLineOwners, [](const ItemLineOwner& owner) {
  return owner.takes.salesTaxCode == (owner.side == LineSide::Sales);
}));
// Only a sale takes a payment item on its lines.
static_assert(std::ranges::all_of(kItemLineOwners, [](const ItemLineOwner& owner) {
  return !owner.takes.paymentItems || owner.side == LineSide::Sales;
}));

// The row of an owner type; null for a type that bears no item lines.
constexpr const ItemLineOwner* FindItemLineOwner(int32_t ownerType) noexcept {
  const auto found = std::ranges::find(kItemLineOwners, ownerType, &ItemLineOwner::type);
  return found == std::ranges::end(kItemLineOwners) ? nullptr : found;
}

// Whether the lines of that owner type take `value`; none of a type without
// a row.
constexpr bool OwnerLinesTake(int32_t ownerType, bool LineValues::*value) noexcept {
  const ItemLineOwner* owner = FindItemLineOwner(ownerType);
  return owner && owner->takes.*value;
}

// Whether a transaction of that object type buys (its row's side). A type
// without a row raises 0x800403EB "Unknown Transaction Type" from
// "Pellamor: " followed by `context`.
bool IsPurchaseOwnerType(int32_t ownerType, std::string_view context);

// Whether the product modifies a transaction of that object type once it is
// added (its row's AfterAdd). A type without a row gives true.
bool IsModifiableOwnerType(int32_t ownerType) noexcept;

// Whether a code (an owner type, an item type) is one of `codes`.
bool IsOneOf(int32_t code, std::initializer_list<int32_t> codes) noexcept;

// Tells the owner through its sink that line amounts changed (nothing
// without a sink), so that it recomputes its totals.
void RaiseAmountChange(pmEventSink* sink);

// The sink a transaction hands its lines, connected for as long as the
// transaction lives: a line a client still holds keeps the sink, which must
// not call back into a transaction that is gone. Each amount change the lines
// raise reaches `changed`; other events pass.
class AmountChangeListener {
public:
  explicit AmountChangeListener(std::function<void()> changed);
  ~AmountChangeListener();
  AmountChangeListener(const AmountChangeListener&) = delete;
  AmountChangeListener& operator=(const AmountChangeListener&) = delete;

  const automation::Ref<pmEventSink>& Sink() const noexcept;
  // Each listener's sink reaches, from now on, the other's `changed`: lines
  // that move between two transactions keep their sink and reach their new
  // owner.
  void TradeHandlers(AmountChangeListener& other) noexcept;

private:
  // The sink's connection, whose events interface is the library's own.
  class Connection;
  std::unique_ptr<Connection> connection_;
};

// A line's own reference into `list`, naming `fullName`.
automation::Ref<pmListObjectRef> NewLineReference(foEnumListType list, const std::string& fullName = {});
// <tag><FullName/></tag>, else the ListID; nothing for a reference to nothing.
void WriteLineReference(const pmListObjectRef& reference, xmlBldr& builder, const std::string& tag);

}  // namespace pellamor
