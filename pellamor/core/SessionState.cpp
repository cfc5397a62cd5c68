#include "pellamor/core/SessionState.h"

namespace pellamor {

// The global connection's end ends the product's session and releases the
// company through this very state, so it goes before any member does.
SessionState::~SessionState() { globalConnection.reset(); }

namespace {

thread_local bool threadStateEnded = false;

// The thread's state, which marks its end once the global connection has
// ended while the state was still whole.
struct ThreadSessionState {
  SessionState state;
  ~ThreadSessionState() {
    state.globalConnection.reset();
    threadStateEnded = true;
  }
};

// The thread's state once made, read without the guard of its first use.
thread_local SessionState* threadState = nullptr;

[[gnu::noinline]] SessionState& MakeThreadState() {
  thread_local ThreadSessionState thread;
  threadState = &thread.state;
  return thread.state;
}

}  // namespace

SessionState& Session() {
  if (SessionState* const state = threadState) [[likely]]
    return *state;
  return MakeThreadState();
}

SessionState* LiveSession() { return threadStateEnded ? nullptr : &Session(); }

bool SessionReaches(automation::Currency version) { return Session().fwXMLVersionNumber >= version; }

}  // namespace pellamor
