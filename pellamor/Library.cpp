// The deliverable's entry: its creatable classes register themselves with
// the class registry when the library is loaded, as installing the
// in-process server registered them.
#include "pellamor/base/Interfaces.h"
#include "pellamor/base/PMEnum.h"
#include "pellamor/base/pmIdList.h"
#include "pellamor/base/pmTimeInterval.h"
#include "pellamor/core/FWConnection.h"
#include "pellamor/core/PellamorGlobals.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Vendors.h"
#include "platform/automation/ClassRegistry.h"

namespace pellamor {
namespace {

const bool kClassesRegistered = [] {
  automation::RegisterClass("Pellamorfw.FWConnection", &automation::Create<FWConnection>);
  automation::RegisterClass("Pellamorfw.PellamorGlobals", &automation::Create<PellamorGlobals>);
  automation::RegisterClass("Pellamorfw.xmlBldr", &automation::Create<xmlBldr>);
  automation::RegisterClass("Pellamorfw.PMEnum", &automation::Create<PMEnum>);
  automation::RegisterClass("Pellamorfw.pmBase", &automation::Create<pmBase>);
  automation::RegisterClass("Pellamorfw.pmIdList", &automation::Create<pmIdList>);
  automation::RegisterClass("Pellamorfw.pmTimeInterval", &automation::Create<pmTimeInterval>);
  automation::RegisterClass("Pellamorfw.Customers", &automation::Create<Customers>);
  automation::RegisterClass("Pellamorfw.Vendors", &automation::Create<Vendors>);
  return true;
}();

}  // namespace
}  // namespace pellamor
