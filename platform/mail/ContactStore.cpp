#include "platform/mail/ContactStore.h"

#include "platform/automation/ComError.h"
#include "platform/mail/MailErrors.h"
#include "platform/system/TextFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <algorithm>
#include <atomic>
#include <utility>

namespace fs = std::filesystem;

namespace pellamor::mail {
namespace {

using automation::RuntimeError;
namespace errors = automation::errors;

bool IsHidden(const fs::path& entry) { return entry.filename().string().starts_with('.'); }

// Modification and change times, size and inode together: a rename over the
// file (our writes and other programs') makes a new inode and changes the
// times, and an edit in place almost always changes the times or the size.
// The file system's clock moves in ticks of some milliseconds, so the times
// alone would not tell two quick writes apart.
std::optional<StoredFile> StatusOf(const fs::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  const auto nanoseconds = [](const timespec& time) {
    return static_cast<uint64_t>(time.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(time.tv_nsec);
  };
  uint64_t stamp = nanoseconds(status.st_mtim);
  for (const uint64_t part : {nanoseconds(status.st_ctim), static_cast<uint64_t>(status.st_size),
                              static_cast<uint64_t>(status.st_ino)})
    stamp = stamp * 1'000'003u + part;
  return StoredFile{file.filename().string(), stamp == 0 ? 1 : stamp, status.st_mtim.tv_sec,
                    static_cast<uint64_t>(status.st_size)};
}

// The file that stands where path, or one of the folders above it, should
// be a folder: the nearest of them that exists.
fs::path FileInPlaceOfFolder(const fs::path& path) {
  std::error_code ignored;
  for (fs::path at = path; !at.empty(); at = at.parent_path())
    if (fs::exists(at, ignored) || at == at.parent_path()) return at;
  return path;
}

// The raised error for a failure of the file system at path.
automation::ComError StoreError(const std::error_code& code, const fs::path& path) {
  if (code == std::errc::not_a_directory)
    return automation::ComError(errors::PathFileAccessError, mail::errors::kSource,
                                FileInPlaceOfFolder(path).string() + " is a file, not a folder");
  const std::string description = path.string() + ": " + code.message();
  if (code == std::errc::no_such_file_or_directory) return automation::ComError(errors::PathNotFound, mail::errors::kSource, description);
  if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted)
    return automation::ComError(errors::PermissionDenied, mail::errors::kSource, description);
  if (code == std::errc::no_space_on_device) return automation::ComError(errors::DiskFull, mail::errors::kSource, description);
  return automation::ComError(mail::errors::OperationFailed, mail::errors::kSource, description);
}

// Runs work, raising a failure of the file system as the store's error.
template <typename Work> auto Guarded(const fs::path& path, Work work) {
  try {
    return work();
  } catch (const fs::filesystem_error& failure) {
    throw StoreError(failure.code(), path);
  } catch (const std::system_error& failure) {
    throw StoreError(failure.code(), path);
  }
}

// Contacts are personal data: the store's folders are their owner's alone,
// and so is every card it writes.
void CreateOwnFolders(const fs::path& folder) {
  if (const std::error_code failure = winsys::CreateFolders(folder, winsys::Readers::OwnerOnly))
    throw StoreError(failure, folder);
}

// An exclusive lock on the folder itself, for as long as it lives: the
// folder holds no file of ours that other programs would see.
class FolderLock {
public:
  explicit FolderLock(const fs::path& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) throw StoreError(std::error_code(errno, std::generic_category()), folder);
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      const int failure = errno;
      ::close(fd_);
      throw StoreError(std::error_code(failure, std::generic_category()), folder);
    }
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() { ::close(fd_); }

private:
  int fd_ = -1;
};

// A new, empty folder beside path under a hidden name of this process
// (".name.pid.n.tmp", the name a staged file takes), for its owner alone.
fs::path StagedFolderBeside(const fs::path& path) {
  static std::atomic<unsigned> counter{0};
  for (;;) {
    fs::path staged = path;
    staged.replace_filename("." + path.filename().string() + "." + std::to_string(getpid()) + "." +
                            std::to_string(counter++) + ".tmp");
    std::error_code exists;
    if (fs::exists(staged, exists)) continue;
    CreateOwnFolders(staged);
    return staged;
  }
}

class VdirStore final : public ContactStore {
public:
  explicit VdirStore(fs::path root) : root_(std::move(root)) {
    CreateOwnFolders(root_);
  }

  std::vector<std::string> ListFolders(const std::string& folder) const override {
    const fs::path path = PathOf(folder);
    return Guarded(path, [&] {
      std::vector<std::string> names;
      for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
        std::error_code ignored;
        if (IsHidden(entry.path()) && winsys::IsLeftByGoneWriter(entry.path())) fs::remove_all(entry.path(), ignored);
        else if (entry.is_directory(ignored) && !entry.is_symlink(ignored) && !IsHidden(entry.path()))
          names.push_back(entry.path().filename().string());
      }
      std::sort(names.begin(), names.end());
      return names;
    });
  }
  bool FolderExists(const std::string& folder) const override {
    std::error_code ignored;
    return fs::is_directory(PathOf(folder), ignored);
  }
  // The folder is made and filled under a hidden name, then renamed into
  // place; what a killed run left under such a name goes when its parent is
  // listed.
  void CreateFolder(const std::string& folder, const std::string& file, const std::string& content) override {
    const fs::path path = PathOf(folder);
    const fs::path staged = StagedFolderBeside(path);
    winsys::WriteTextFile(staged / file, content, winsys::Readers::OwnerOnly);
    Guarded(path, [&] { fs::rename(staged, path); });
  }
  void MoveFolder(const std::string& folder, const std::string& newParent) override {
    CommitStaged();
    const fs::path from = PathOf(folder);
    Guarded(from, [&] { fs::rename(from, PathOf(newParent) / from.filename()); });
  }
  void RemoveFolder(const std::string& folder) override {
    CommitStaged();
    const fs::path path = PathOf(folder);
    Guarded(path, [&] { fs::remove_all(path); });
  }

  // A file that goes while the folder is read is left out. A copy that a
  // writer left when it was killed is removed: nobody will rename it.
  std::vector<StoredFile> ListFiles(const std::string& folder) const override {
    const fs::path path = PathOf(folder);
    return Guarded(path, [&] {
      std::vector<StoredFile> files;
      for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
        if (IsHidden(entry.path()) && winsys::IsLeftByGoneWriter(entry.path())) RemoveCopy(entry.path());
        if (IsHidden(entry.path()) || StagedIn(path, entry.path().filename().string())) continue;
        if (std::optional<StoredFile> file = Status(entry.path())) files.push_back(std::move(*file));
      }
      if (const auto staged = batch_.find(path); staged != batch_.end())
        for (const auto& [name, file] : staged->second) files.push_back({name, file.stamp, file.modified});
      std::sort(files.begin(), files.end(), [](const StoredFile& a, const StoredFile& b) { return a.name < b.name; });
      return files;
    });
  }
  std::optional<StoredFile> FileStatus(const std::string& folder, const std::string& name) const override {
    if (const Staged* staged = StagedIn(PathOf(folder), name)) return StoredFile{name, staged->stamp, staged->modified};
    return Status(PathOf(folder) / name);
  }
  std::string ReadFile(const std::string& folder, const std::string& name) const override {
    if (const Staged* staged = StagedIn(PathOf(folder), name)) return winsys::ReadTextFile(staged->copy);
    return winsys::ReadTextFile(PathOf(folder) / name);
  }
  uint64_t WriteFile(const std::string& folder, const std::string& name, const std::string& content) override {
    if (batching_) return Stage(PathOf(folder), name, content, std::nullopt);
    const fs::path file = PathOf(folder) / name;
    winsys::WriteTextFile(file, content, winsys::Readers::OwnerOnly);
    return StatusOf(file).value_or(StoredFile{}).stamp;
  }
  uint64_t ReplaceFile(const std::string& folder, const std::string& name, const std::string& content,
                       uint64_t expected) override {
    const fs::path path = PathOf(folder);
    // A batch checks again, under the lock, when it renames.
    std::optional<FolderLock> lock;
    if (!batching_) lock.emplace(path);
    const std::optional<StoredFile> current = FileStatus(folder, name);
    if ((current ? current->stamp : 0) != expected) throw mail::errors::ChangedElsewhereError(folder + '/' + name);
    if (!batching_) return WriteFile(folder, name, content);
    const Staged* before = StagedIn(path, name);
    const std::optional<uint64_t> onDisk =
        before ? before->onDisk : std::optional<uint64_t>(StatusOf(path / name).value_or(StoredFile{}).stamp);
    return Stage(path, name, content, onDisk);
  }
  void RemoveFile(const std::string& folder, const std::string& name) override {
    CommitStaged();
    const fs::path file = PathOf(folder) / name;
    Guarded(file, [&] { fs::remove(file); });
  }
  void MoveFile(const std::string& folder, const std::string& name, const std::string& newFolder) override {
    CommitStaged();
    const fs::path file = PathOf(folder) / name;
    Guarded(file, [&] { fs::rename(file, PathOf(newFolder) / name); });
  }

  void BeginBatch() override { batching_ = true; }
  void CommitBatch() override {
    batching_ = false;
    CommitStaged();
  }
  void DropBatch() noexcept override {
    batching_ = false;
    for (const auto& [folder, files] : std::exchange(batch_, {})) RemoveCopies(files);
  }

private:
  void CommitStaged() {
    const Batch staged = std::exchange(batch_, {});
    if (staged.empty()) return;
    try {
      Guarded(root_, [&] { winsys::SyncFileSystemOf(root_); });
    } catch (...) {
      for (const auto& [folder, files] : staged) RemoveCopies(files);
      throw;
    }
    std::optional<automation::ComError> failure;
    for (const auto& [folder, files] : staged) {
      try {
        CommitFolder(folder, files, failure);
      } catch (const automation::ComError& error) {
        RemoveCopies(files);
        // A file left unwritten outweighs one that another program changed,
        // which a caller may take as written.
        if (!failure || failure->Number() == mail::errors::ChangedElsewhere) failure = error;
      }
    }
    if (failure) throw *failure;
  }

  // A file written in the batch: its copy beside it, the stamp the copy was
  // handed out with, and what the file on disk must still be when the copy
  // is renamed over it (its raw stamp, 0 for none; nothing for no check).
  struct Staged {
    fs::path copy;
    uint64_t stamp = 0;
    int64_t modified = 0;
    std::optional<uint64_t> onDisk;
  };
  using StagedFiles = std::map<std::string, Staged>;
  using Batch = std::map<fs::path, StagedFiles>;
  // A file a batch renamed: the stamp it was handed out with while staged,
  // and the one it took on disk (a rename moves the change time).
  struct Renamed {
    uint64_t handedOut = 0;
    uint64_t onDisk = 0;
  };

  fs::path PathOf(const std::string& folder) const { return folder.empty() ? root_ : root_ / folder; }

  const Staged* StagedIn(const fs::path& folder, const std::string& name) const {
    const auto files = batch_.find(folder);
    if (files == batch_.end()) return nullptr;
    const auto file = files->second.find(name);
    return file == files->second.end() ? nullptr : &file->second;
  }

  // The file's status, with the stamp its caller was handed while a batch
  // held it, for as long as nothing changed it since the batch renamed it.
  std::optional<StoredFile> Status(const fs::path& file) const {
    std::optional<StoredFile> status = StatusOf(file);
    const auto renamed = renamed_.find(file);
    if (status && renamed != renamed_.end() && renamed->second.onDisk == status->stamp)
      status->stamp = renamed->second.handedOut;
    return status;
  }

  uint64_t Stage(const fs::path& folder, const std::string& name, const std::string& content,
                 std::optional<uint64_t> onDisk) {
    const fs::path copy = winsys::StageTextFile(folder / name, content, winsys::Readers::OwnerOnly);
    const std::optional<StoredFile> status = StatusOf(copy);
    Staged& staged = batch_[folder][name];
    if (!staged.copy.empty()) RemoveCopy(staged.copy);
    staged = {copy, status ? status->stamp : 1, status ? status->modified : 0, onDisk};
    return staged.stamp;
  }

  // Renames each copy of the folder over its file under the folder's lock,
  // then syncs the folder; a file another program changed keeps its version
  // and becomes the failure, unless an earlier one is.
  void CommitFolder(const fs::path& folder, const StagedFiles& files, std::optional<automation::ComError>& failure) {
    const FolderLock lock(folder);
    for (const auto& [name, staged] : files) {
      const fs::path file = folder / name;
      if (staged.onDisk && StatusOf(file).value_or(StoredFile{}).stamp != *staged.onDisk) {
        RemoveCopy(staged.copy);
        if (!failure) failure = mail::errors::ChangedElsewhereError(file.string());
        continue;
      }
      // Named apart: clang before 16 cannot capture a structured binding.
      const fs::path& copy = staged.copy;
      Guarded(file, [&] { fs::rename(copy, file); });
      renamed_[file] = {staged.stamp, StatusOf(file).value_or(StoredFile{}).stamp};
    }
    Guarded(folder, [&] { winsys::SyncFolder(folder); });
  }

  static void RemoveCopy(const fs::path& copy) {
    std::error_code ignored;
    fs::remove(copy, ignored);
  }
  static void RemoveCopies(const StagedFiles& files) {
    for (const auto& [name, staged] : files) RemoveCopy(staged.copy);
  }

  fs::path root_;
  bool batching_ = false;
  Batch batch_;
  std::map<fs::path, Renamed> renamed_;
};

// Folders are keyed by their whole path; a file's stamp is a counter that
// every write moves on.
class MemoryStore final : public ContactStore {
public:
  MemoryStore() { folders_[""]; }

  std::vector<std::string> ListFolders(const std::string& folder) const override {
    std::vector<std::string> names;
    const std::string prefix = folder.empty() ? "" : folder + '/';
    for (const auto& [path, files] : folders_)
      if (path.size() > prefix.size() && path.starts_with(prefix) &&
          path.find('/', prefix.size()) == std::string::npos)
        names.push_back(path.substr(prefix.size()));
    return names;
  }
  bool FolderExists(const std::string& folder) const override { return folders_.contains(folder); }
  void CreateFolder(const std::string& folder, const std::string& file, const std::string& content) override {
    folders_[folder][file] = {content, ++lastStamp_};
  }
  void MoveFolder(const std::string& folder, const std::string& newParent) override {
    const std::string name = folder.substr(folder.rfind('/') + 1);
    const std::string target = newParent.empty() ? name : newParent + '/' + name;
    for (const std::string& path : Subtree(folder))
      folders_[target + path.substr(folder.size())] = std::move(folders_.extract(path).mapped());
  }
  void RemoveFolder(const std::string& folder) override {
    for (const std::string& path : Subtree(folder)) folders_.erase(path);
  }

  std::vector<StoredFile> ListFiles(const std::string& folder) const override {
    std::vector<StoredFile> files;
    for (const auto& [name, file] : Folder(folder)) files.push_back({name, file.stamp, 0, file.content.size()});
    return files;
  }
  std::string ReadFile(const std::string& folder, const std::string& name) const override {
    const Files& files = Folder(folder);
    const auto it = files.find(name);
    if (it == files.end()) throw RuntimeError(errors::FileNotFound);
    return it->second.content;
  }
  std::optional<StoredFile> FileStatus(const std::string& folder, const std::string& name) const override {
    const auto folderIt = folders_.find(folder);
    if (folderIt == folders_.end()) return std::nullopt;
    const auto it = folderIt->second.find(name);
    if (it == folderIt->second.end()) return std::nullopt;
    return StoredFile{name, it->second.stamp, 0, it->second.content.size()};
  }
  uint64_t WriteFile(const std::string& folder, const std::string& name, const std::string& content) override {
    Folder(folder)[name] = {content, ++lastStamp_};
    return lastStamp_;
  }
  uint64_t ReplaceFile(const std::string& folder, const std::string& name, const std::string& content,
                       uint64_t expected) override {
    const std::optional<StoredFile> current = FileStatus(folder, name);
    if ((current ? current->stamp : 0) != expected) throw mail::errors::ChangedElsewhereError(folder + '/' + name);
    return WriteFile(folder, name, content);
  }
  void RemoveFile(const std::string& folder, const std::string& name) override { Folder(folder).erase(name); }
  void MoveFile(const std::string& folder, const std::string& name, const std::string& newFolder) override {
    Files& target = Folder(newFolder);
    auto node = Folder(folder).extract(name);
    if (node.empty()) throw RuntimeError(errors::FileNotFound);
    target.insert(std::move(node));
  }

private:
  struct File {
    std::string content;
    uint64_t stamp;
  };
  using Files = std::map<std::string, File>;

  Files& Folder(const std::string& folder) { return const_cast<Files&>(std::as_const(*this).Folder(folder)); }
  const Files& Folder(const std::string& folder) const {
    const auto it = folders_.find(folder);
    if (it == folders_.end()) throw RuntimeError(errors::PathNotFound);
    return it->second;
  }

  std::vector<std::string> Subtree(const std::string& folder) const {
    std::vector<std::string> paths;
    for (const auto& [path, files] : folders_)
      if (path == folder || path.starts_with(folder + '/')) paths.push_back(path);
    return paths;
  }

  std::map<std::string, Files> folders_;
  uint64_t lastStamp_ = 0;
};

}  // namespace

std::unique_ptr<ContactStore> OpenVdirStore(const fs::path& root) { return std::make_unique<VdirStore>(root); }

std::unique_ptr<ContactStore> NewMemoryStore() { return std::make_unique<MemoryStore>(); }

}  // namespace pellamor::mail
