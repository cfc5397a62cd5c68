/*
 * Main sets three flags through a reference, so the object Session() returns changes, overwriting
 * earlier values.
 */
#include "pellamor/base/Startup.h"

#include "pellamor/core/SessionState.h"

namespace pellamor {

void Main() {
  SessionState& session = Session();
  session.errorMode = true;
  session.dbUseTransactions = true;
  session.dbRecursiveUpdates = false;
}

}  // namespace pellamor
