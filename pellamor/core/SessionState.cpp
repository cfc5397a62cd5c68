#include "pellamor/core/SessionState.h"

namespace pellamor {

// The global connection's end ends the product's session and releases the
// company through this very state, so it goes before any member does.
SessionState::~SessionState() { globalConnection.reset(); }

SessionState& Session() {
  thread_local SessionState state;
  return state;
}

bool SessionReaches(automation::Currency version) { return Session().fwXMLVersionNumber >= version; }

}  // namespace pellamor
