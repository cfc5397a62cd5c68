/*
 * Serialises access to the settings file between processes and keeps the text a save is about to
 * displace. The lock object blocks in its constructor until it holds the side file and lets go by
 * closing it. KeepBackup takes no lock itself; it shifts the older backups before writing the new
 * one.
 */
#include "fwSyncDataShare/SettingsStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/automation/ComError.h"
#include "platform/system/TextFile.h"

namespace pellamor::ombrise {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void RaiseLockFailure(const fs::path& lockFile, int error) {
  throw automation::RuntimeError(automation::errors::PathNotFound, {},
                                 "cannot lock " + lockFile.string() + ": " + std::system_category().message(error));
}

}  // namespace

SettingsFileLock::SettingsFileLock(const fs::path& file) {
  const fs::path lockFile = fs::path(file) += ".lock";
  do {
    descriptor_ = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  } while (descriptor_ < 0 && errno == EINTR);
  if (descriptor_ < 0) RaiseLockFailure(lockFile, errno);
  int locked;
  // flock waits here while another holder has the lock; a signal that interrupts the wait only
  // starts it again.
  do {
    locked = flock(descriptor_, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    // Saved first, since close may change errno. The descriptor is closed here because a
    // constructor that throws never runs its destructor.
    const int error = errno;
    close(descriptor_);
    RaiseLockFailure(lockFile, error);
  }
}

SettingsFileLock::~SettingsFileLock() { close(descriptor_); }

fs::path BackupOf(const fs::path& file, int generation) {
  fs::path backup = fs::path(file) += ".bak";
  if (generation > 0) backup += "." + std::to_string(generation);
  return backup;
}

void KeepBackup(const fs::path& file, std::string_view text) {
  // Starts at the oldest so that no backup is overwritten before it has moved: .bak.1 becomes
  // .bak.2, then .bak becomes .bak.1. A generation that does not exist yet is skipped.
  for (int generation = kBackupGenerations - 1; generation > 0; --generation) {
    std::error_code error;
    fs::rename(BackupOf(file, generation - 1), BackupOf(file, generation), error);
    if (error && error != std::errc::no_such_file_or_directory)
      throw automation::RuntimeError(automation::errors::PathNotFound, {},
                                     "cannot keep " + BackupOf(file, generation).string() + ": " + error.message());
  }
  winsys::WriteTextFile(BackupOf(file), text);
}

}  // namespace pellamor::ombrise
