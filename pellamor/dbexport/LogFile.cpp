#include "pellamor/dbexport/LogFile.h"

#include <filesystem>
#include <system_error>

#include "pellamor/core/ClientPaths.h"
#include "pellamor/dbexport/ExportState.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Format.h"
#include "platform/system/Clock.h"
#include "platform/system/TextFile.h"

namespace pellamor {
namespace {

// The log quotes the exported records, which may hold personal data: it is
// its owner's alone.
constexpr winsys::Readers kLogReaders = winsys::Readers::OwnerOnly;

// Creates a missing file; the platform's "Path not found" names the file
// when that fails.
void TouchFile(const std::filesystem::path& file) {
  if (file.empty() || !winsys::TouchFile(file, kLogReaders))
    throw automation::RuntimeError(automation::errors::PathNotFound, "LogFile",
                                   "cannot open " + automation::Quoted(file.string()));
}

}  // namespace

void LogFile::SetLogPath(const std::string& value) {
  // Only a new path begins a new file: setting the same path again must not
  // lose the entries already written there.
  if (value != logPath_) winsys::WriteTextFile(LocalPathOf(value), std::string_view{}, kLogReaders);
  logPath_ = value;
}

automation::Variant LogFile::Clear() {
  TouchFile(logPath_.empty() ? std::filesystem::path{} : LocalPathOf(logPath_));
  return {};
}

void LogFile::LogEntry(int32_t& StatusCode, std::string& Description) {
  if (logPath_.empty()) return;
  const std::string stamp = automation::FormatDate(winsys::CurrentClock().Now(), "yyyy-mm-dd hh:nn:ss");
  winsys::AppendLine(LocalPathOf(logPath_),
                     stamp + "\t" + std::to_string(StatusCode) + "\t" + source_ + "\t" + Description, kLogReaders);
  MoveAsideWhenFull();
}

void LogFile::MoveAsideWhenFull() const {
  const std::filesystem::path file = LocalPathOf(logPath_);
  std::error_code ignored;
  const auto size = std::filesystem::file_size(file, ignored);
  if (ignored || size / 1000 <= static_cast<uintmax_t>(maxKB_ < 0 ? 0 : maxKB_)) return;
  std::filesystem::path old = file;
  old += "-old";
  std::filesystem::remove(old, ignored);
  std::filesystem::rename(file, old, ignored);
}

const automation::MemberTable* LogFile::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("LogFile", {
      Get<&LogFile::MaxKB>("MaxKB"),
      Let<&LogFile::SetMaxKB>("MaxKB"),
      Get<&LogFile::Source>("Source"),
      Let<&LogFile::SetSource>("Source"),
      Let<&LogFile::SetLogPath>("LogPath"),
      Get<&LogFile::LogPath>("LogPath"),
      Method<&LogFile::Clear>("Clear"),
      Method<&LogFile::LogEntry>("LogEntry"),
  });
  // clang-format on
  return &table;
}

automation::Ref<LogFile> ThreadExportLog() {
  dbexport::ExportState& state = dbexport::State();
  if (!state.log) state.log = automation::New<LogFile>();
  return state.log;
}

}  // namespace pellamor
