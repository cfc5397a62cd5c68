/*
 * Runs a stored statement text under a stored time limit on the connection it was given, and
 * offers the same call to late-bound clients through the member table.
 */
#include "platform/ado/Command.h"

#include "platform/ado/Errors.h"
#include "platform/automation/ComError.h"

namespace pellamor::ado {

int64_t Command::Execute(std::span<const automation::Variant> values) {
  // Only a missing connection is caught here. One that is set but closed is refused by
  // Connection::Opened, with the same error number.
  if (!connection_)
    throw automation::ComError(errors::ObjectClosed, "ADODB.Command", "The command has no active connection.");
  return connection_->Execute(text_, values, timeoutSeconds_);
}

namespace {

// Execute([RecordsAffected]): the count of changed rows goes back through
// the argument; no recordset is returned.
automation::Variant ExecuteLateBound(automation::Object& self, automation::Arguments& args, const void*) {
  if (args.size() > 3) throw automation::RuntimeError(automation::errors::WrongArgumentCount);
  const int64_t changed = static_cast<Command&>(self).Execute();
  // Without an argument there is nowhere to put the count, so it is dropped. A second and third
  // argument are accepted but not read.
  if (!args.empty()) args[0] = static_cast<int32_t>(changed);
  return {};
}

}  // namespace

const automation::MemberTable* Command::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("Command", {
      Get<&Command::ActiveConnection>("ActiveConnection"),
      Set<&Command::SetActiveConnection>("ActiveConnection"),
      Default(Get<&Command::CommandText>("CommandText")),
      Let<&Command::SetCommandText>("CommandText"),
      Get<&Command::CommandTimeout>("CommandTimeout"),
      Let<&Command::SetCommandTimeout>("CommandTimeout"),
      Member{"Execute", MemberKind::Method, &ExecuteLateBound},
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor::ado
