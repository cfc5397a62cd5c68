#include "pellamor/core/SessionState.h"

namespace pellamor {

SessionState& Session() {
  thread_local SessionState state;
  return state;
}

}  // namespace pellamor
