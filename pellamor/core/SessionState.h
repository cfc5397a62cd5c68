// The library's per-thread session state.
//
// Every object of the library on a thread sees that thread's copy and no
// other thread sees it: the session with the accounting product, the fwXML
// version the requests are written for, and the settings that the library's
// start-up routine gives each thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/automation/Currency.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor {

struct PELLAMOR_API SessionState {
  SessionState() = default;
  SessionState(const SessionState&) = default;
  SessionState& operator=(const SessionState&) = default;
  // Ends the thread's global connection first, while the state that its end
  // reads and clears is still whole.
  ~SessionState();

  // The request processor (a late-bound object) and the session ticket.
  automation::Ref<automation::Object> requestProcessor;
  std::string ticket;
  // The second processor and ticket that the automatic numbering swaps in
  // for a single add request.
  automation::Ref<automation::Object> secondRequestProcessor;
  std::string secondTicket;
  // The AppName of the last connect; the automatic numbering opens its
  // second session under it.
  std::string applicationName;

  // The company record of the session and the thread's global connection;
  // typed as their classes arrive.
  automation::Ref<automation::Object> company;
  automation::Ref<automation::Object> globalConnection;

  std::string debugLogPath;
  // fwXML version as text (with any country prefix, "CA3.0") for the
  // envelope, and as a number (10000 = 1.0) for the version gates.
  std::string fwXMLVersion;
  automation::Currency fwXMLVersionNumber;

  std::string dataExtOwnerGUID;
  std::string eventSubscriberGUID;

  bool errorMode = false;
  bool nonUSEdition = false;
  bool australianEdition = false;
  bool personalDataAccess = false;
  // Set by a connect for subscriptions and kept for the thread's life: the
  // connection then has no session to end.
  bool subscriptionMode = false;
  // Set by Connect and cleared by CloseConnection; CloseConnectionDB leaves
  // a session marked so alone.
  bool connected = false;
  // Stored for clients; nothing in the library reads it.
  bool remote = false;

  // Database-export settings.
  bool dbUseTransactions = false;
  bool dbRecursiveUpdates = false;
  // A foEnumDatabaseMode value, stored unchecked; 0 is none of the modes.
  int32_t databaseMode = 0;
  // Stored for clients; nothing in the library reads it.
  bool dbLogDetail = false;
  // The caller's ADO connection (used for the database path "ADOCON") and
  // the connection string opened when that connection has none.
  automation::Ref<automation::Object> adoConnection;
  std::string adoConnectionString;
};

// This thread's session state, created on first use.
PELLAMOR_API SessionState& Session();
// This thread's session state while it lasts; null once the thread has ended
// it. An object that may outlive it (a connection held in a static object and
// ended at exit, after the thread's state) asks here as it ends.
PELLAMOR_API SessionState* LiveSession();

// An fwXML version as the session holds it (1.0 is 10000), for the version
// gates: FwXML(3) is 3.0, FwXML(2, 1) is 2.1.
constexpr automation::Currency FwXML(int major, int minor = 0) {
  return automation::Currency::FromTicks((int64_t{major} * 10 + minor) * 1000);
}

// Whether the session's fwXML version is at least `version`.
PELLAMOR_API bool SessionReaches(automation::Currency version);

}  // namespace pellamor
