/*
 * Gathers the customers and invoices that updated records name, then has the host query them once
 * the table is done. ArmRecursiveRefetch comes first: it decides by table what is gathered and
 * empties the sets that the Collect functions fill and RunRecursiveRefetch works off. All of it is
 * shared through State().refetch, whose inProgress flag shuts the gate for the nested exports.
 */
#include "pellamor/dbexport/RecursiveRefetch.h"

#include <vector>

#include "pellamor/core/SessionState.h"
#include "pellamor/dbexport/ExportState.h"
#include "platform/automation/Text.h"

namespace pellamor::dbexport {
namespace {

constexpr int32_t kUpdateMode = 3;
constexpr int32_t kReSynchMode = 4;

// Only a client's own update with recursive updates on refetches; the
// nested exports of a refetch never do.
bool GateOpen() {
  const SessionState& session = Session();
  return session.databaseMode == kUpdateMode && session.dbRecursiveUpdates && !State().refetch.inProgress;
}

// Returns at least one part, even for an empty text, so RefetchCustomer can read parts[0]
// unchecked.
std::vector<std::string> SplitAtColons(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t colon; (colon = text.find(':', start)) != std::string::npos; start = colon + 1)
    parts.push_back(text.substr(start, colon - start));
  parts.push_back(text.substr(start));
  return parts;
}

// A customer by its ListID, and each of its parents, from the top one down,
// by its full name.
void RefetchCustomer(const std::string& reference, const std::string& path) {
  const std::vector<std::string> parts = SplitAtColons(reference);
  Host().ExportCustomerByListID(parts[0], path);
  std::string parent;
  // "7:Oak:Job:Phase" queries ListID 7, then "Oak" and "Oak:Job". The last level is left out,
  // being the customer already fetched by its ListID.
  for (size_t level = 1; level + 1 < parts.size(); ++level) {
    parent += (level > 1 ? ":" : "") + parts[level];
    Host().ExportCustomerByFullName(parent, path);
  }
}

}  // namespace

// Letter case is ignored for duplicates, and the first spelling and order stay: "Oak" then "OAK"
// keeps "Oak".
void UniqueTexts::Add(const std::string& text) {
  if (keys_.insert(automation::LCase(text)).second) texts_.push_back(text);
}

void ArmRecursiveRefetch(const std::string& table) {
  // A nested export must leave here, or it would empty the sets that RunRecursiveRefetch is still
  // walking through.
  if (!GateOpen()) return;
  RefetchState& refetch = State().refetch;
  const std::string name = automation::LCase(table);
  refetch.invoices = name == "receivepayment";
  refetch.customers = refetch.invoices || name == "invoice" || name == "creditmemo" || name == "charge";
  refetch.customerRefs = {};
  refetch.invoiceIds = {};
}

void CollectCustomerRef(const std::string& name, const xmldom::Node& reference) {
  if (!GateOpen() || !State().refetch.customers || name != "CustomerRef") return;
  const xmldom::NodeList children = reference.ChildNodes();
  // Read by position: the first child must be the ListID, the second the full name, whose own
  // colons then separate the levels.
  State().refetch.customerRefs.Add(children.Item(0).Text() + ":" + children.Item(1).Text());
}

void CollectAppliedInvoice(const std::string& table, const xmldom::Node& appliedTo) {
  if (!GateOpen() || !State().refetch.invoices || !automation::EqualsNoCase(table, "ReceivePayment")) return;
  State().refetch.invoiceIds.Add(appliedTo.ChildNodes().Item(0).Text());
}

void RunRecursiveRefetch() {
  if (!GateOpen()) return;
  RefetchState& refetch = State().refetch;
  const std::string path = State().databasePath;
  // Set after the gate, which needs update mode. In this mode StampHistory writes nothing for the
  // nested exports.
  const ModeForScope reSynch(kReSynchMode);
  refetch.inProgress = true;
  try {
    if (refetch.customers)
      for (const std::string& reference : refetch.customerRefs.Texts()) RefetchCustomer(reference, path);
    if (refetch.invoices && !refetch.invoiceIds.Texts().empty()) Host().ExportInvoices(refetch.invoiceIds.Texts(), path);
  } catch (...) {
    // Left set, the flag would keep the gate shut for later updates that share this state.
    refetch.inProgress = false;
    throw;
  }
  refetch.inProgress = false;
}

}  // namespace pellamor::dbexport
