// What the lines of transactions share: the owners' two kinds, which decide
// most of an item line's rules (purchases: costs, purchase descriptions,
// customers on the lines; sales: prices, sales descriptions, sales tax), and
// the event by which lines tell their owner that amounts changed.
#pragma once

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

// Whether a transaction of that object type buys: bills, checks, purchase
// orders, vendor credits, credit-card charges and credits, item receipts. A
// sales type (invoices, sales receipts, credit memos, estimates, sales
// orders) gives false; any other type raises 0x800403EB "Unknown
// Transaction Type" from "Pellamor: " followed by `context`.
bool IsPurchaseOwnerType(int32_t ownerType, std::string_view context);

// Whether the product modifies a transaction of that object type once it is
// added: it keeps sales receipts, checks, credit-card charges and credits
// and vendor credits as they were added. Any other type gives true.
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
