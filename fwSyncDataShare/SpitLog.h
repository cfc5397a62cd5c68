// The component's log routine. Nothing in the system reads what it would
// write, so by default its lines go nowhere; a host or a test that wants them
// installs a sink.
#pragma once

#include <string_view>

#include "fwSyncDataShare/EnumTypes.h"
#include "platform/automation/Export.h"

namespace pellamor::ombrise {

class PELLAMOR_API LogSink {
public:
  virtual ~LogSink() = default;
  virtual void Write(std::string_view message, fwDebugLevel level) = 0;
};

// Installs sink for the whole process (nullptr: the lines go nowhere again)
// and returns the one it replaces. The caller keeps sink alive meanwhile.
PELLAMOR_API LogSink* SetLogSink(LogSink* sink) noexcept;

PELLAMOR_API void SpitLog(std::string_view message, fwDebugLevel level);

}  // namespace pellamor::ombrise
