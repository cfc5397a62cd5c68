// Where a transaction keeps the transactions linked to it: made on first
// use, since most records are read without links. Links never made write
// nothing and count none, as an empty set of them does.
#pragma once

#include <cstdint>

#include "platform/automation/Object.h"

namespace pellamor {

class txnLinkedTransactions;
class xmlBldr;

class LinkedTxnsSlot {
public:
  explicit LinkedTxnsSlot(int32_t ownerType) noexcept;
  LinkedTxnsSlot(const LinkedTxnsSlot&) = delete;
  LinkedTxnsSlot& operator=(const LinkedTxnsSlot&) = delete;
  ~LinkedTxnsSlot();

  // The links, made empty for the owner's type when there are none yet.
  txnLinkedTransactions& Made() const;
  automation::Ref<txnLinkedTransactions> Held() const;
  int32_t Count() const;
  void Write(xmlBldr& builder) const;
  // Before a read: the links made stay the same object, emptied.
  void Clear();
  // Before a read: the next use makes new links.
  void Drop() noexcept;
  // The links of the same record read again.
  void TradeWith(LinkedTxnsSlot& other) noexcept;

private:
  mutable automation::Ref<txnLinkedTransactions> held_;
  int32_t ownerType_;
};

}  // namespace pellamor
