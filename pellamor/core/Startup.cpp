#include "pellamor/core/Startup.h"

#include "pellamor/core/Enumerations.h"
#include "pellamor/core/SessionState.h"

namespace pellamor {

void RunThreadStartup() {
  SessionState& session = Session();
  session.errorMode = true;
  session.dbUseTransactions = true;
  session.dbRecursiveUpdates = false;
  // The tables are built once per thread; a later run only restores the
  // defaults above.
  if (ThreadEnumerations().Count() != 0) return;
  BuildEnumerationTables();
}

}  // namespace pellamor
