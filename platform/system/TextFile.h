// Whole-file and line-at-a-time text output, the way the components' logs and
// settings files use it. Text is written byte for byte; no encoding or line
// end conversion happens here.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/automation/Export.h"

namespace pellamor::winsys {

// Who may read a file that a call creates: everyone the umask lets, or its
// owner alone (a log of requests, which may hold personal data). A folder
// that a call creates for its owner alone is his alone too (0700).
enum class Readers { Everyone, OwnerOnly };

// Every error raised here names the file and gives the system's reason after
// the platform's description: "Path not found: cannot write /x/log.txt: No
// such file or directory".

// Appends line and CR LF to file, creating the file and any missing parent
// folders, as readers says. Each call opens and closes the file, so a log
// stays complete when the process dies, and several processes may append to
// one log.
// Error 61 (Disk full) when the disk is full, error 70 (Permission denied)
// when the caller may not write there, else error 76 (Path not found) when
// the file cannot be opened or written, or is a symbolic link.
PELLAMOR_API void AppendLine(const std::filesystem::path& file, std::string_view line, Readers readers = Readers::Everyone);

// Creates folder and the folders missing above it, as readers says; the
// folders already there keep their permissions. Returns the failure of the
// first that cannot be made, for the caller to raise as its own error.
PELLAMOR_API std::error_code CreateFolders(const std::filesystem::path& folder, Readers readers);

// Creates file, empty, when it is missing, as readers says; an existing file
// is left as it is. False when it cannot be opened.
PELLAMOR_API bool TouchFile(const std::filesystem::path& file, Readers readers);

// Replaces file with text. The text goes to a temporary file in the same
// folder that is then renamed over file, so a failure leaves the old content
// whole, and a replaced file keeps its permissions. Error 61 when the disk
// is full, error 70 when the caller may not write there (a read-only folder
// or file system), error 76 when the folder is missing or the file cannot be
// written.
// A file for Readers::OwnerOnly is left readable by its owner alone.
PELLAMOR_API void WriteTextFile(const std::filesystem::path& file, std::string_view text, Readers readers = Readers::Everyone);
// The same for a text given in pieces, written one after the other, so that
// a caller never joins a long text into a copy to write it.
PELLAMOR_API void WriteTextFile(const std::filesystem::path& file, std::initializer_list<std::string_view> pieces,
                                Readers readers = Readers::Everyone);

// Writes text to a new hidden sibling of file (".name.pid.n.tmp") that takes
// the permissions a replaced file has, and returns its path, without waiting
// for the disk: the caller makes many such files durable at once
// (SyncFileSystemOf) before it renames each over its file, so that a crash
// leaves every file either old or new. Errors as WriteTextFile's; a file
// for Readers::OwnerOnly is readable by its owner alone.
PELLAMOR_API std::filesystem::path StageTextFile(const std::filesystem::path& file, std::string_view text,
                                                 Readers readers = Readers::Everyone);
// Whether file is a sibling that WriteTextFile or StageTextFile left behind
// in a process that is gone (killed, or crashed): a name of their form, and
// no process runs under the id it names. A live process's is never one.
PELLAMOR_API bool IsLeftByGoneWriter(const std::filesystem::path& file);
// Removes what writers of file that are gone left beside it: their siblings
// (IsLeftByGoneWriter) and the journal of a database written into one
// ("….tmp-journal"). A writer of a large file calls it before writing, so
// that copies cut short do not pile up run after run. Siblings of a live
// process, and anything that cannot be removed, stay.
PELLAMOR_API void RemoveLeftByGoneWriters(const std::filesystem::path& file);
// Returns when everything written to the file system that holds path is on
// the disk: one wait for any number of staged files.
PELLAMOR_API void SyncFileSystemOf(const std::filesystem::path& path);
// Returns when the folder's entries (files renamed into it, removed from it)
// are on the disk.
PELLAMOR_API void SyncFolder(const std::filesystem::path& folder);

// The content of file; error 70 (Permission denied) when the caller may not
// read it, error 53 (File not found) when it cannot be read for another
// reason. Only regular files are read: a device or a FIFO cannot be.
PELLAMOR_API std::string ReadTextFile(const std::filesystem::path& file);

// The content of file, or nothing when it cannot be read (or is no regular
// file).
PELLAMOR_API std::optional<std::string> TryReadTextFile(const std::filesystem::path& file);
// The same, telling why a file cannot be read in reason: the system's reason
// ("No such file or directory"), or "not a regular file".
PELLAMOR_API std::optional<std::string> TryReadTextFile(const std::filesystem::path& file, std::string& reason);

}  // namespace pellamor::winsys
