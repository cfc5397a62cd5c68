// The deliverable's entry: its creatable classes register themselves with
// the class registry when the library is loaded.
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwDatabases.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "platform/automation/ClassRegistry.h"

namespace pellamor::ombrise {
namespace {

const bool kClassesRegistered = [] {
  automation::RegisterClass("Ombrise.fwSyncDataShare", &automation::Create<fwSyncDataShare>);
  automation::RegisterClass("Ombrise.fwDatabases", &automation::Create<fwDatabases>);
  automation::RegisterClass("Ombrise.fwDatabase", &automation::Create<fwDatabase>);
  return true;
}();

}  // namespace
}  // namespace pellamor::ombrise
