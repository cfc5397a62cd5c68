#include "fwSyncOutlook/EngineLog.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "fwSyncDataShare/LocalFile.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/EngineState.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Text.h"
#include "platform/system/Clock.h"
#include "platform/system/TextFile.h"

namespace pellamor::veltrane {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kMillisecondsPerDay = 86'400'000;

constexpr winsys::Readers kLogReaders = winsys::Readers::OwnerOnly;

// The file that a path of the settings object names, on this machine.
fs::path LogFile(const std::string& path) {
  return ombrise::LocalFile(path, ThreadEngineState().Settings->DataDir());
}

// The message as it may be shown: the ticket of the session stays out of
// every log.
std::string Redacted(std::string_view message, std::string_view ticket) {
  return ticket.empty() ? std::string(message) : automation::Replace(message, ticket, "[ticket]");
}

std::string Stamped(std::string_view separator, std::string_view message, std::string_view ticket) {
  return GetLogTimeStamp(winsys::CurrentClock().UtcNow()) + std::string(separator) + Redacted(message, ticket);
}

}  // namespace

std::string GetLogTimeStamp(automation::Date time) {
  const double days = std::floor(time.Serial());
  int64_t milliseconds = std::llround((time.Serial() - days) * kMillisecondsPerDay);
  // A time that rounds up to midnight stays on its own day.
  if (milliseconds >= kMillisecondsPerDay) milliseconds = kMillisecondsPerDay - 1;
  const automation::Date::Parts date = automation::Date::FromSerial(days).ToParts();
  char text[32];
  std::snprintf(text, sizeof text, "%02d%02d%04d::%02d:%02d:%02d:%03d", date.month, date.day, date.year,
                static_cast<int>(milliseconds / 3'600'000), static_cast<int>(milliseconds / 60'000 % 60),
                static_cast<int>(milliseconds / 1000 % 60), static_cast<int>(milliseconds % 1000));
  return text;
}

void SpitLog(std::string_view message, int32_t level) {
  const EngineState& state = ThreadEngineState();
  if (!state.Settings) return;
  if (level != 0 && level > state.DebugLevel) return;
  try {
    WriteDebugLine(LogFile(state.Settings->SpitLogPath()), kEngineLogTag, message, state.Ticket);
  } catch (...) {
    // A line that cannot be written is lost; the run goes on.
  }
}

void WriteDebugLine(const fs::path& file, std::string_view tag, std::string_view message, std::string_view ticket) {
  try {
    const std::string line = Stamped(tag, message, ticket);
    std::error_code unknown;
    const uintmax_t size = fs::file_size(file, unknown);
    if (!unknown && size > kDebugLogCapBytes) fs::remove(file);
    winsys::AppendLine(file, line, kLogReaders);
  } catch (...) {
    // A line that cannot be written is lost; the run goes on.
  }
}

void WriteSyncLog(std::string_view message) {
  const EngineState& state = ThreadEngineState();
  if (!state.Settings) return;
  try {
    const std::string line = Stamped(" - ", message, state.Ticket);
    winsys::AppendLine(LogFile(state.Settings->SyncLogPath()), line, kLogReaders);
  } catch (...) {
    // As SpitLog.
  }
}

void ClearSyncLog() {
  const EngineState& state = ThreadEngineState();
  if (!state.Settings) return;
  try {
    std::error_code ignored;
    fs::remove(LogFile(state.Settings->SyncLogPath()), ignored);
  } catch (...) {
    // Nothing to clear.
  }
}

std::string DescribeFailure(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const automation::ComError& error) {
    return error.Description();
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "an unknown failure";
  }
}

int32_t ErrorNumberOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const automation::ComError& error) {
    return error.Number();
  } catch (...) {
    return 0;
  }
}

}  // namespace pellamor::veltrane
