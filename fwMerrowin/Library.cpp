// The deliverable's entry. Its classes register themselves with the class
// registry from here as they are built.
#include "fwMerrowin/clsLinks.h"
#include "platform/automation/ClassRegistry.h"

namespace pellamor::kantrell {
namespace {

const bool kClassesRegistered = [] {
  automation::RegisterClass("Kantrell.clsLink", &automation::Create<clsLink>);
  automation::RegisterClass("Kantrell.clsLinks", &automation::Create<clsLinks>);
  return true;
}();

}  // namespace
}  // namespace pellamor::kantrell
