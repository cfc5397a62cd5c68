/*
 * Passes log lines to one process-wide sink, loading the atomic pointer once so that the test and
 * the call agree.
 */
#include "fwSyncDataShare/SpitLog.h"

#include <atomic>

namespace pellamor::ombrise {
namespace {

std::atomic<LogSink*> installedSink{nullptr};

}  // namespace

LogSink* SetLogSink(LogSink* sink) noexcept { return installedSink.exchange(sink); }

void SpitLog(std::string_view message, fwDebugLevel level) {
  if (LogSink* sink = installedSink.load()) sink->Write(message, level);
}

}  // namespace pellamor::ombrise
