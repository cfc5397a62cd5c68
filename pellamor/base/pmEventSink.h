// The event channel between a transaction and its lines.
//
// The transaction creates one sink, handles its event and hands the same sink
// to its line collections, which hand it to every line; a line reports a
// change by raising through the sink, and the transaction recomputes its
// totals or raises its own events. Handlers run before Raise returns.
#pragma once

#include <string>

#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Events.h"
#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor {

// The sink's event interface. Both arguments are by reference: a handler may
// change them and the line reads them back (a transaction refuses a
// sales-tax item by emptying its name).
class PELLAMOR_API pmEventSinkEvents {
public:
  virtual void foEvent(foEnumEventTypes& EventId, std::string& EventParam) = 0;

protected:
  ~pmEventSinkEvents() = default;
};

class PELLAMOR_API pmEventSink : public LibraryObject {
public:
  // Raises foEvent with these arguments unless the sink is disabled; the
  // result is always empty.
  automation::Variant Raise(foEnumEventTypes& EventId, std::string& EventParam);
  // A line silences the sink while it applies a group of changes.
  void SetDisabled(bool value) noexcept { disabled_ = value; }
  bool Disabled() const noexcept { return disabled_; }

  automation::EventSource<pmEventSinkEvents>& Events() noexcept { return events_; }

  const automation::MemberTable* Members() const noexcept override;

private:
  bool disabled_ = false;
  automation::EventSource<pmEventSinkEvents> events_;
};

}  // namespace pellamor
