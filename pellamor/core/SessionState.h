// The library's per-thread session state.
//
// Every object of the library on a thread sees that thread's copy and no
// other thread sees it: the session with the accounting product, the fwXML
// version the requests are written for, and the settings that the library's
// start-up routine gives each thread.
#pragma once

#include <string>

#include "platform/automation/Currency.h"
#include "platform/automation/Object.h"

namespace pellamor {

struct SessionState {
  // The request processor (a late-bound object) and the session ticket.
  automation::Ref<automation::Object> requestProcessor;
  std::string ticket;
  // The second processor and ticket that the automatic numbering swaps in
  // for a single add request.
  automation::Ref<automation::Object> secondRequestProcessor;
  std::string secondTicket;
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
  bool subscriptionMode = false;
  bool connected = false;
  bool remote = false;

  // Database-export settings.
  bool dbUseTransactions = false;
  bool dbRecursiveUpdates = false;
};

// This thread's session state, created on first use.
SessionState& Session();

}  // namespace pellamor
