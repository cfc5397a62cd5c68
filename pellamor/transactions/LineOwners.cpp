#include "pellamor/transactions/LineOwners.h"

#include <algorithm>
#include <string>
#include <utility>

#include "pellamor/base/Interfaces.h"
#include "pellamor/base/pmEventSink.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryErrors.h"

namespace pellamor {

AmountChangeListener::AmountChangeListener(std::function<void()> changed)
    : changed_(std::move(changed)), sink_(automation::New<pmEventSink>()), cookie_(sink_->Events().Connect(*this)) {}

AmountChangeListener::~AmountChangeListener() { sink_->Events().Disconnect(cookie_); }

void AmountChangeListener::foEvent(foEnumEventTypes& EventId, std::string&) {
  if (EventId == foEventAmountChange) changed_();
}

bool IsPurchaseOwnerType(int32_t ownerType, std::string_view context) {
  if (IsOneOf(ownerType, {foObjectTypeBill, foObjectTypeCheck, foObjectTypePurchaseOrder, foObjectTypeVendorCredit,
                            foObjectTypeCreditCardCharge, foObjectTypeCreditCardCredit, foObjectTypeItemReceipt}))
    return true;
  if (IsOneOf(ownerType, {foObjectTypeInvoice, foObjectTypeSalesReceipt, foObjectTypeCreditMemo,
                            foObjectTypeEstimate, foObjectTypeSalesOrder}))
    return false;
  RaiseLibError(context, errors::UnknownTransactionType);
}

bool IsOneOf(int32_t code, std::initializer_list<int32_t> codes) noexcept {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

void RaiseAmountChange(pmEventSink* sink) {
  if (!sink) return;
  foEnumEventTypes event = foEventAmountChange;
  std::string none;
  sink->Raise(event, none);
}

automation::Ref<pmListObjectRef> NewLineReference(foEnumListType list, const std::string& fullName) {
  const auto reference = automation::New<pmListObjectRef>();
  reference->SetList(list);
  reference->SetFullName(fullName);
  return reference;
}

void WriteLineReference(const pmListObjectRef& reference, xmlBldr& builder, const std::string& tag) {
  WriteRefXML(reference, builder, tag, false, automation::Currency());
}

}  // namespace pellamor
