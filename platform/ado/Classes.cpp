// The creatable classes register themselves when the library is loaded, as
// ADO is registered on every Windows machine: a late-bound client creates a
// connection with CreateObject("ADODB.Connection").
#include "platform/ado/Command.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/automation/ClassRegistry.h"

namespace pellamor::ado {
namespace {

const bool kClassesRegistered = [] {
  automation::RegisterClass("ADODB.Connection", &automation::Create<Connection>);
  automation::RegisterClass("ADODB.Recordset", &automation::Create<Recordset>);
  automation::RegisterClass("ADODB.Command", &automation::Create<Command>);
  return true;
}();

}  // namespace
}  // namespace pellamor::ado
