#include "platform/ado/Command.h"

#include "platform/ado/Errors.h"
#include "platform/automation/ComError.h"

namespace pellamor::ado {

int64_t Command::Execute(std::span<const automation::Variant> values) {
  if (!connection_)
    throw automation::ComError(errors::ObjectClosed, "ADODB.Command", "The command has no active connection.");
  return connection_->Execute(text_, values, timeoutSeconds_);
}

}  // namespace pellamor::ado
