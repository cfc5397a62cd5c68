// The component's log routine. Nothing in the system reads what it would
// write, so by default its lines go nowhere; a host or a test that wants them
// installs a sink.
#pragma once

#include <string_view>

#include "fwSyncDataShare/EnumTypes.h"

namespace pellamor::ombrise {

class LogSink {
public:
  virtual ~LogSink() = default;
  virtual void Write(std::string_view message, fwDebugLevel level) = 0;
};

// Installs sink for the whole process (nullptr: the lines go nowhere again)
// and returns the one it replaces. The caller keeps sink alive meanwhile.
LogSink* SetLogSink(LogSink* sink) noexcept;

void SpitLog(std::string_view message, fwDebugLevel level);

}  // namespace pellamor::ombrise
