/*
 * Carries word of changed amounts from lines to the transaction that owns them, answers questions
 * about owner types from the kItemLineOwners rows, and makes and writes line references.
 * RaiseAmountChange raises the event on a line's sink; the listener's Connection, subscribed to
 * that sink, receives it and calls the owner's handler.
 */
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

class AmountChangeListener::Connection final : public pmEventSinkEvents {
public:
  // Members initialize in declaration order, so sink_ must stay declared before cookie_, whose
  // initializer connects through it. The handler must not be empty, as foEvent calls it unchecked.
  explicit Connection(std::function<void()> changed)
      : changed_(std::move(changed)), sink_(automation::New<pmEventSink>()), cookie_(sink_->Events().Connect(*this)) {}
  ~Connection() { sink_->Events().Disconnect(cookie_); }
  // The sink knows this object by address and cookie; a copy would disconnect the original's
  // cookie.
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const automation::Ref<pmEventSink>& Sink() const noexcept { return sink_; }
  void foEvent(foEnumEventTypes& EventId, std::string&) override {
    if (EventId == foEventAmountChange) changed_();
  }
  // Only the handlers swap; each sink keeps its connection and cookie, so lines need no new sink.
  void TradeHandlers(Connection& other) noexcept { std::swap(changed_, other.changed_); }

private:
  std::function<void()> changed_;
  automation::Ref<pmEventSink> sink_;
  automation::EventSource<pmEventSinkEvents>::Cookie cookie_;
};

AmountChangeListener::AmountChangeListener(std::function<void()> changed)
    : connection_(std::make_unique<Connection>(std::move(changed))) {}

AmountChangeListener::~AmountChangeListener() = default;

const automation::Ref<pmEventSink>& AmountChangeListener::Sink() const noexcept { return connection_->Sink(); }

void AmountChangeListener::TradeHandlers(AmountChangeListener& other) noexcept {
  connection_->TradeHandlers(*other.connection_);
}

bool IsPurchaseOwnerType(int32_t ownerType, std::string_view context) {
  const ItemLineOwner* owner = FindItemLineOwner(ownerType);
  if (!owner) RaiseLibError(context, errors::UnknownTransactionType);
  return owner->side == LineSide::Purchase;
}

// Bill gives true, Check false, and a type without a row true, where IsPurchaseOwnerType would
// raise.
bool IsModifiableOwnerType(int32_t ownerType) noexcept {
  const ItemLineOwner* owner = FindItemLineOwner(ownerType);
  return !owner || owner->afterAdd == AfterAdd::Modifiable;
}

bool IsOneOf(int32_t code, std::initializer_list<int32_t> codes) noexcept {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

void RaiseAmountChange(pmEventSink* sink) {
  if (!sink) return;
  // Handlers take both arguments by non-const reference, so they need to be variables; whatever a
  // handler writes there is dropped.
  foEnumEventTypes event = foEventAmountChange;
  std::string none;
  sink->Raise(event, none);
}

// With fullName left out, the reference has its list but an empty name.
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
