#include "platform/mail/ContactStore.h"

#include "platform/automation/ComError.h"
#include "platform/system/TextFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

namespace fs = std::filesystem;

namespace pellamor::mail {
namespace {

using automation::RuntimeError;
namespace errors = automation::errors;

bool IsHidden(const fs::path& entry) { return entry.filename().string().starts_with('.'); }

// Modification time and size together: a rename over the file (our writes
// and other programs') changes the time, and an edit in place almost always
// changes one of the two.
uint64_t StampOf(const fs::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) return 0;
  const uint64_t nanoseconds = static_cast<uint64_t>(status.st_mtim.tv_sec) * 1'000'000'000u +
                               static_cast<uint64_t>(status.st_mtim.tv_nsec);
  return nanoseconds * 31u + static_cast<uint64_t>(status.st_size);
}

class VdirStore final : public ContactStore {
public:
  explicit VdirStore(fs::path root) : root_(std::move(root)) { fs::create_directories(root_); }

  std::vector<std::string> ListFolders(const std::string& folder) const override {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(PathOf(folder)))
      if (entry.is_directory() && !IsHidden(entry.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  bool FolderExists(const std::string& folder) const override { return fs::is_directory(PathOf(folder)); }
  void CreateFolder(const std::string& folder) override { fs::create_directories(PathOf(folder)); }
  void MoveFolder(const std::string& folder, const std::string& newParent) override {
    const fs::path from = PathOf(folder);
    fs::rename(from, PathOf(newParent) / from.filename());
  }
  void RemoveFolder(const std::string& folder) override { fs::remove_all(PathOf(folder)); }

  std::vector<StoredFile> ListFiles(const std::string& folder) const override {
    std::vector<StoredFile> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(PathOf(folder)))
      if (entry.is_regular_file() && !IsHidden(entry.path()))
        files.push_back({entry.path().filename().string(), StampOf(entry.path())});
    std::sort(files.begin(), files.end(), [](const StoredFile& a, const StoredFile& b) { return a.name < b.name; });
    return files;
  }
  std::string ReadFile(const std::string& folder, const std::string& name) const override {
    return winsys::ReadTextFile(PathOf(folder) / name);
  }
  uint64_t WriteFile(const std::string& folder, const std::string& name, const std::string& content) override {
    const fs::path file = PathOf(folder) / name;
    winsys::WriteTextFile(file, content);
    return StampOf(file);
  }
  void RemoveFile(const std::string& folder, const std::string& name) override {
    fs::remove(PathOf(folder) / name);
  }
  void MoveFile(const std::string& folder, const std::string& name, const std::string& newFolder) override {
    fs::rename(PathOf(folder) / name, PathOf(newFolder) / name);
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
  uint64_t WriteFile(const std::string& folder, const std::string& name, const std::string& content) override {
    Folder(folder)[name] = {content, ++lastStamp_};
    return lastStamp_;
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
