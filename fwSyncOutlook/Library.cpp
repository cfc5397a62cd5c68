// The deliverable's entry. Its classes register themselves with the class
// registry from here as they are built.
#include "fwSyncOutlook/clsDelItems.h"
#include "fwSyncOutlook/dbManager.h"
#include "fwSyncOutlook/dbManagerItem.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "platform/automation/ClassRegistry.h"

namespace pellamor::veltrane {
namespace {

const bool kClassesRegistered = [] {
  automation::RegisterClass("Veltrane.dbManager", &automation::Create<dbManager>);
  automation::RegisterClass("Veltrane.dbManagerItem", &automation::Create<dbManagerItem>);
  automation::RegisterClass("Veltrane.clsDelItems", &automation::Create<clsDelItems>);
  automation::RegisterClass("Veltrane.clsDelItem", &automation::Create<clsDelItem>);
  automation::RegisterClass("Veltrane.fwSyncOutlook", &automation::Create<fwSyncOutlook>);
  return true;
}();

}  // namespace
}  // namespace pellamor::veltrane
