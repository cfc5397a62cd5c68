// How the settings file is kept on disk beside the other processes that use
// it: a lock held across each read-merge-write, and backups of what a save
// replaces without merging.
#pragma once

#include <filesystem>
#include <string_view>

namespace pellamor::ombrise {

// An exclusive advisory lock on file, held while the object lives. The lock
// is taken on a file of its own beside it ("Settings.xml.lock"): the settings
// file itself is replaced by a rename on every save, and a lock on a replaced
// file would guard nothing. flock() locks belong to an open file, so two
// settings objects of one process wait for each other too, and a process
// that dies lets go. Error 76 when the lock file cannot be opened (its
// folder is missing, or may not be written).
class SettingsFileLock {
public:
  explicit SettingsFileLock(const std::filesystem::path& file);
  SettingsFileLock(const SettingsFileLock&) = delete;
  SettingsFileLock& operator=(const SettingsFileLock&) = delete;
  ~SettingsFileLock();

private:
  int descriptor_;
};

// How many backups of a settings file are kept: file.bak the newest, then
// file.bak.1 and file.bak.2.
inline constexpr int kBackupGenerations = 3;

// Keeps text as the newest backup of file, moving the older ones down a
// generation and dropping the oldest. Raises when a backup cannot be
// written, so that a save never replaces what it could not keep.
void KeepBackup(const std::filesystem::path& file, std::string_view text);

// The backup of file of that generation, 0 the newest.
std::filesystem::path BackupOf(const std::filesystem::path& file, int generation = 0);

}  // namespace pellamor::ombrise
