// ADO's Command: a text statement (the only command type that is run) on a
// connection within a time limit.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/ado/Connection.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"

namespace pellamor::ado {

class PELLAMOR_API Command : public automation::Object {
public:
  const automation::Ref<Connection>& ActiveConnection() const { return connection_; }
  void SetActiveConnection(automation::Ref<Connection> connection) { connection_ = std::move(connection); }
  const std::string& CommandText() const { return text_; }
  void SetCommandText(std::string text) { text_ = std::move(text); }
  // Seconds a statement may run before it fails with errors::Timeout; 0 for
  // no limit. On a Jet file the limit is the wait for another connection's
  // lock, which the file's layer sets.
  int32_t CommandTimeout() const { return timeoutSeconds_; }
  void SetCommandTimeout(int32_t seconds) { timeoutSeconds_ = seconds; }

  // Runs the text with values bound to its "?" placeholders; the number of
  // rows that it changed.
  int64_t Execute(std::span<const automation::Variant> values = {});

  const automation::MemberTable* Members() const noexcept override;

private:
  automation::Ref<Connection> connection_;
  std::string text_;
  int32_t timeoutSeconds_ = 30;
};

}  // namespace pellamor::ado
