// The deliverable's entry. Its classes register themselves with the class
// registry from here as they are built.
#include "fwMerrowin/Connect.h"
#include "fwMerrowin/IssueRecords.h"
#include "fwMerrowin/clsFolderWrappers.h"
#include "fwMerrowin/clsIssues.h"
#include "fwMerrowin/clsLinks.h"
#include "fwMerrowin/clsMerrowin.h"
#include "platform/automation/ClassRegistry.h"

namespace pellamor::kantrell {
namespace {

// The constant exists for its initialiser: the lambda is called on the spot, during static
// initialisation, so the names are registered before any ordinary code here is called. The class
// registry must therefore already be usable at that stage. Nothing is created yet; each entry only
// pairs a name with the address of a creating function. A new class needs its header included
// above and its own line here.
const bool kClassesRegistered = [] {
  automation::RegisterClass("Tandera.Connect", &automation::Create<Connect>);
  automation::RegisterClass("Kantrell.clsMerrowin", &automation::Create<clsMerrowin>);
  automation::RegisterClass("Kantrell.clsIssues", &automation::Create<clsIssues>);
  automation::RegisterClass("Kantrell.clsIssue", &automation::Create<clsIssue>);
  automation::RegisterClass("Kantrell.clsErrorObj", &automation::Create<clsErrorObj>);
  automation::RegisterClass("Kantrell.clsConflictObj", &automation::Create<clsConflictObj>);
  automation::RegisterClass("Kantrell.clsConflictItems", &automation::Create<clsConflictItems>);
  automation::RegisterClass("Kantrell.clsConflictItem", &automation::Create<clsConflictItem>);
  automation::RegisterClass("Kantrell.clsLink", &automation::Create<clsLink>);
  automation::RegisterClass("Kantrell.clsLinks", &automation::Create<clsLinks>);
  automation::RegisterClass("Kantrell.clsFolderWrapper", &automation::Create<clsFolderWrapper>);
  automation::RegisterClass("Kantrell.clsFolderWrappers", &automation::Create<clsFolderWrappers>);
  // The value carries no result of the registrations; it only gives the constant something to
  // hold.
  return true;
}();

}  // namespace
}  // namespace pellamor::kantrell
