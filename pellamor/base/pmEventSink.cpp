/*
 * Passes one event to the handlers attached to a sink and publishes the sink to automation
 * clients.
 */
#include "pellamor/base/pmEventSink.h"

#include "platform/automation/Dispatch.h"

namespace pellamor {

automation::Variant pmEventSink::Raise(foEnumEventTypes& EventId, std::string& EventParam) {
  // The handlers share the caller's own variables, so a later handler sees what an earlier one
  // wrote.
  if (!disabled_) events_.Raise([&](pmEventSinkEvents& sink) { sink.foEvent(EventId, EventParam); });
  return {};
}

const automation::MemberTable* pmEventSink::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("pmEventSink", {
      Method<&pmEventSink::Raise>("Raise"),
      Let<&pmEventSink::SetDisabled>("Disabled"),
      Get<&pmEventSink::Disabled>("Disabled"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
