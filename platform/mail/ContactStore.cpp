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
  return StoredFile{file.filename().string(), stamp == 0 ? 1 : stamp, status.st_mtim.tv_sec};
}

// The raised error for a failure of the file system.
automation::ComError StoreError(const std::error_code& code, const std::string& what) {
  const std::string description = what + ": " + code.message();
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
    throw StoreError(failure.code(), path.string());
  } catch (const std::system_error& failure) {
    throw StoreError(failure.code(), path.string());
  }
}

// Contacts are personal data: the store's folders are their owner's alone,
// and so is every card it writes.
void CreateOwnFolders(const fs::path& folder) {
  if (const std::error_code failure = winsys::CreateFolders(folder, winsys::Readers::OwnerOnly))
    throw StoreError(failure, folder.string());
}

// An exclusive lock on the folder itself, for as long as it lives: the
// folder holds no file of ours that other programs would see.
class FolderLock {
public:
  explicit FolderLock(const fs::path& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) throw StoreError(std::error_code(errno, std::generic_category()), folder.string());
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      const int failure = errno;
      ::close(fd_);
      throw StoreError(std::error_code(failure, std::generic_category()), folder.string());
    }
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() { ::close(fd_); }

private:
  int fd_ = -1;
};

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
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored) && !IsHidden(entry.path()))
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
  void CreateFolder(const std::string& folder) override {
    CreateOwnFolders(PathOf(folder));
  }
  void MoveFolder(const std::string& folder, const std::string& newParent) override {
    const fs::path from = PathOf(folder);
    Guarded(from, [&] { fs::rename(from, PathOf(newParent) / from.filename()); });
  }
  void RemoveFolder(const std::string& folder) override {
    const fs::path path = PathOf(folder);
    Guarded(path, [&] { fs::remove_all(path); });
  }

  // A file that goes while the folder is read is left out.
  std::vector<StoredFile> ListFiles(const std::string& folder) const override {
    const fs::path path = PathOf(folder);
    return Guarded(path, [&] {
      std::vector<StoredFile> files;
      for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
        if (IsHidden(entry.path())) continue;
        if (std::optional<StoredFile> file = StatusOf(entry.path())) files.push_back(std::move(*file));
      }
      std::sort(files.begin(), files.end(), [](const StoredFile& a, const StoredFile& b) { return a.name < b.name; });
      return files;
    });
  }
  std::optional<StoredFile> FileStatus(const std::string& folder, const std::string& name) const override {
    return StatusOf(PathOf(folder) / name);
  }
  std::string ReadFile(const std::string& folder, const std::string& name) const override {
    return winsys::ReadTextFile(PathOf(folder) / name);
  }
  uint64_t WriteFile(const std::string& folder, const std::string& name, const std::string& content) override {
    const fs::path file = PathOf(folder) / name;
    winsys::WriteTextFile(file, content, winsys::Readers::OwnerOnly);
    return StatusOf(file).value_or(StoredFile{}).stamp;
  }
  uint64_t ReplaceFile(const std::string& folder, const std::string& name, const std::string& content,
                       uint64_t expected) override {
    const FolderLock lock(PathOf(folder));
    const std::optional<StoredFile> current = StatusOf(PathOf(folder) / name);
    if ((current ? current->stamp : 0) != expected) throw mail::errors::ChangedElsewhereError(folder + '/' + name);
    return WriteFile(folder, name, content);
  }
  void RemoveFile(const std::string& folder, const std::string& name) override {
    const fs::path file = PathOf(folder) / name;
    Guarded(file, [&] { fs::remove(file); });
  }
  void MoveFile(const std::string& folder, const std::string& name, const std::string& newFolder) override {
    const fs::path file = PathOf(folder) / name;
    Guarded(file, [&] { fs::rename(file, PathOf(newFolder) / name); });
  }

private:
  fs::path PathOf(const std::string& folder) const { return folder.empty() ? root_ : root_ / folder; }

  fs::path root_;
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
  void CreateFolder(const std::string& folder) override { folders_[folder]; }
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
    for (const auto& [name, file] : Folder(folder)) files.push_back({name, file.stamp});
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
    return StoredFile{name, it->second.stamp};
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
