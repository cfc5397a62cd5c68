// Where the mail client's folders and contacts are kept.
//
// A store is a tree of folders holding files, addressed by folder paths of
// '/'-separated folder names relative to the root ("" is the root). The
// object model above it decides what the files mean; the store only keeps
// bytes, so the vdir on disk and the in-memory store that tests use behave
// alike.
//
// The vdir store keeps a folder as a directory and a file as a file, which is
// the layout that khard and vdirsyncer read and write. Every write goes to a
// temporary file that is then renamed over the old one, so a reader (ours or
// another program's) never sees half a contact. Files whose names start with
// a dot are left out of listings: they are other programs' temporary files,
// and ours. A folder that is a symbolic link is not followed, so that a link
// to a folder above it cannot make the tree endless. Contacts are personal
// data: the folders the store makes are readable by their owner alone
// (0700), and so is every file it writes (0600). Every failure of the
// file system reaches the caller as a raised error: 53 or 76 for what is not
// there, 70 for what may not be read or written, 61 for a full disk, the
// mail client's OperationFailed for anything else.
//
// A contact is replaced only when its file is as the caller read it (same
// stamp, or still absent for a new one); the check and the rename hold a lock
// on the folder, so two of our programs saving the same contact never both
// succeed over each other.
//
// A batch of writes waits for the disk once instead of once a file: between
// BeginBatch and CommitBatch the vdir store writes each file beside its name
// and reads and lists it from there; CommitBatch makes them all durable with
// one sync, renames each over its name (checking again that no other
// program changed it meanwhile) and syncs each folder once. A crash at any
// moment leaves every file either as it was or as it was written, never
// empty or lost; a file the batch had not yet renamed is as it was, and its
// staged copy, a hidden file, is left for nobody to read, until a listing of
// its folder removes it once its writer's process is gone. DropBatch instead
// removes the staged copies, so the files stay as they were.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/Export.h"

namespace pellamor::mail {

struct PELLAMOR_API StoredFile {
  std::string name;
  // Changes whenever the file's content may have changed.
  uint64_t stamp = 0;
  // When the file was last written, in seconds since 1970 (UTC); 0 when the
  // store keeps no time.
  int64_t modified = 0;
  // Its length in bytes; 0 when the store does not say.
  uint64_t size = 0;
};

class PELLAMOR_API ContactStore {
public:
  virtual ~ContactStore() = default;

  // The names of the folders directly in folder, sorted.
  virtual std::vector<std::string> ListFolders(const std::string& folder) const = 0;
  virtual bool FolderExists(const std::string& folder) const = 0;
  // Makes folder with one file in it, in one step: a run killed meanwhile
  // leaves no folder without that file, and a batch does not hold it back.
  virtual void CreateFolder(const std::string& folder, const std::string& file, const std::string& content) = 0;
  // Moves folder, with everything in it, into newParent under its own name.
  virtual void MoveFolder(const std::string& folder, const std::string& newParent) = 0;
  virtual void RemoveFolder(const std::string& folder) = 0;

  // The files directly in folder, sorted by name.
  virtual std::vector<StoredFile> ListFiles(const std::string& folder) const = 0;
  // Error 53 when there is no such file.
  virtual std::string ReadFile(const std::string& folder, const std::string& name) const = 0;
  // The file's stamp and time; nothing when there is no such file.
  virtual std::optional<StoredFile> FileStatus(const std::string& folder, const std::string& name) const = 0;
  // Returns the file's new stamp.
  virtual uint64_t WriteFile(const std::string& folder, const std::string& name, const std::string& content) = 0;
  // Writes content over the file when it still has the stamp `expected` (0:
  // when there is still no such file); error ChangedElsewhere, and nothing
  // written, when another program changed, made or removed it. Returns the
  // file's new stamp.
  virtual uint64_t ReplaceFile(const std::string& folder, const std::string& name, const std::string& content,
                               uint64_t expected) = 0;
  virtual void RemoveFile(const std::string& folder, const std::string& name) = 0;
  virtual void MoveFile(const std::string& folder, const std::string& name, const std::string& newFolder) = 0;

  // The writes after BeginBatch reach the disk together at CommitBatch; a
  // store whose writes are durable at once needs neither. Removing or moving
  // a file or folder commits the batch first. CommitBatch raises a failure
  // after committing every file it can: the file system's first error, else
  // ChangedElsewhere for a file another program changed since it was written
  // in the batch (that program's version stays).
  // DropBatch ends the batch without writing what it holds: every file it
  // had not yet committed stays as it was, and a new one is not made.
  virtual void BeginBatch() {}
  virtual void CommitBatch() {}
  virtual void DropBatch() noexcept {}
};

PELLAMOR_API std::unique_ptr<ContactStore> OpenVdirStore(const std::filesystem::path& root);
PELLAMOR_API std::unique_ptr<ContactStore> NewMemoryStore();

}  // namespace pellamor::mail
