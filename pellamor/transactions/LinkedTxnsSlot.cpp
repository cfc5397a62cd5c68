/*
 * Holds a record's linked transactions behind a reference that stays null until Made() or Held()
 * needs it. Counting, writing and clearing test for null first, so they never create the object.
 */
#include "pellamor/transactions/LinkedTxnsSlot.h"

#include <utility>

#include "pellamor/base/txnLinkedTransactions.h"

namespace pellamor {

LinkedTxnsSlot::LinkedTxnsSlot(int32_t ownerType) noexcept : ownerType_(ownerType) {}

LinkedTxnsSlot::~LinkedTxnsSlot() = default;

txnLinkedTransactions& LinkedTxnsSlot::Made() const {
  if (!held_) {
    held_ = automation::New<txnLinkedTransactions>();
    // The type is set once, at creation, for as long as this object lives.
    held_->SetOwnerType(ownerType_);
  }
  return *held_;
}

automation::Ref<txnLinkedTransactions> LinkedTxnsSlot::Held() const {
  return automation::Ref<txnLinkedTransactions>(&Made());
}

int32_t LinkedTxnsSlot::Count() const { return held_ ? held_->Count() : 0; }

void LinkedTxnsSlot::Write(xmlBldr& builder) const {
  if (held_) held_->ToXML(builder);
}

void LinkedTxnsSlot::Clear() {
  if (held_) held_->Clear();
}

void LinkedTxnsSlot::Drop() noexcept { held_ = nullptr; }

// Only the links change places, not ownerType_, so both slots should serve the same type of owner.
void LinkedTxnsSlot::TradeWith(LinkedTxnsSlot& other) noexcept { std::swap(held_, other.held_); }

}  // namespace pellamor
