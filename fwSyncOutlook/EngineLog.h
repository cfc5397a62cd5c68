// The engine's two logs in the data folder: the debug log, a technical
// trace that the add-in writes into as well, and the sync log, a short record
// of a run for the user.
//
// A debug-log line is the time stamp, the component tag and the message:
// "03022026::07:05:03:009 [BACKTHREAD] message". The stamp is date and time
// of one reading of the clock, both in UTC with milliseconds, so that lines
// of machines in different zones sort alike. A message is written when its
// level is 0 or not above the thread's debug level. A debug log that has
// grown past 100,000 bytes is started afresh before the next line.
//
// Both logs are written only while the thread has a settings object (during
// a run), are opened and closed for every line, and never raise: a line that
// cannot be written is lost. The session ticket never appears in a line.
// The logs name customers and contacts: a log file, and a folder made for
// it, is created readable by its owner alone.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor::veltrane {

inline constexpr std::string_view kEngineLogTag = " [BACKTHREAD] ";
// A debug log longer than this is deleted before the next line.
inline constexpr uintmax_t kDebugLogCapBytes = 100'000;

PELLAMOR_API void SpitLog(std::string_view message, int32_t level);
// Appends one debug-log line to file, the tag of the component that writes
// it after the stamp and ticket replaced wherever the message shows it; a log
// past its cap is started afresh first. The add-in's log writer shares it.
// Never raises.
PELLAMOR_API void WriteDebugLine(const std::filesystem::path& file, std::string_view tag, std::string_view message,
                                 std::string_view ticket);
PELLAMOR_API void WriteSyncLog(std::string_view message);
// Deletes the sync log; a run starts it empty.
PELLAMOR_API void ClearSyncLog();

// What a log line says of a failure: a raised error's description, another
// exception's text, "an unknown failure" for anything else.
PELLAMOR_API std::string DescribeFailure(const std::exception_ptr& failure);
// The number of a raised error; 0 for any other failure.
PELLAMOR_API int32_t ErrorNumberOf(const std::exception_ptr& failure);

// "MMDDYYYY::hh:mm:ss:mmm" of a time, to the millisecond.
PELLAMOR_API std::string GetLogTimeStamp(automation::Date time);

}  // namespace pellamor::veltrane
