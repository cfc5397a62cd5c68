// The export log: a text file of one line per entry, which the database
// export writes its failures into. Every thread has one (FWConnection.DBLog);
// a client may create others. The entries quote the exported records, so
// the file, and any folder made for it, is created readable by its owner
// alone.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor {

class PELLAMOR_API LogFile : public LibraryObject {
public:
  // ---- The members of _LogFile, in slot order ----

  // The size in kilobytes (of 1000 bytes) past which the file is moved
  // aside to LogPath + "-old" and a new one begun.
  int16_t MaxKB() const noexcept { return maxKB_; }
  void SetMaxKB(int16_t value) noexcept { maxKB_ = value; }
  // Names the writer in every entry.
  std::string Source() const { return source_; }
  void SetSource(const std::string& value) { source_ = value; }
  // A new path begins an empty file there (the platform's file error when
  // it cannot be made, the path then unchanged); setting the path it already
  // has keeps the file's entries.
  void SetLogPath(const std::string& value);
  std::string LogPath() const { return logPath_; }
  // Makes sure the file exists, keeping what it holds.
  automation::Variant Clear();
  // Appends "yyyy-mm-dd hh:nn:ss", the code, Source and the description,
  // separated by tabs; nothing while LogPath is empty.
  void LogEntry(int32_t& StatusCode, std::string& Description);

  const automation::MemberTable* Members() const noexcept override;

private:
  void MoveAsideWhenFull() const;

  int16_t maxKB_ = 100;
  std::string source_;
  std::string logPath_;
};

// The thread's export log, created on first use.
PELLAMOR_API automation::Ref<LogFile> ThreadExportLog();

}  // namespace pellamor
