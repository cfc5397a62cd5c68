#include "platform/mail/AddInHost.h"

#include "platform/automation/ClassRegistry.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/IniFile.h"
#include "platform/system/TextFile.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include <filesystem>
#include <string>

namespace pellamor::mail {
namespace {

using automation::Ref;
namespace errors = automation::errors;

constexpr int32_t kLoadAtStartup = 1;  // the LoadBehavior bit that connects at start-up

std::string ManifestValue(const std::filesystem::path& file, const char* key) {
  return winsys::GetPrivateProfileString("AddIn", key, "", file);
}

// The bytes of the file from offset, as many as fit into `into`; false when
// they are not all there.
bool ReadAt(int fd, uint64_t offset, void* into, size_t size) {
  return ::pread(fd, into, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

// The ELF class of the objects this process can load.
constexpr unsigned char kOwnClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

uint64_t EndOf(uint64_t offset, uint64_t size) {
  uint64_t end = 0;
  return __builtin_add_overflow(offset, size, &end) ? UINT64_MAX : end;
}

// What the loader reads of a shared object before it maps it: how many bytes
// it must have (the end of its program headers and of the furthest segment
// they name), the libraries it needs and the folders it names to find them:
// its run path (DT_RUNPATH), or else its old-style DT_RPATH, which serves the
// libraries that those it needs need too.
struct ObjectHeaders {
  uint64_t extent = 0;
  std::vector<std::string> needed;
  std::vector<std::string> runPath;
  std::vector<std::string> rPath;
};

// The text at a virtual address of the object, through the segment that
// maps it; empty when no segment does.
std::string TextAt(int fd, const std::vector<ElfW(Phdr)>& segments, uint64_t address) {
  for (const ElfW(Phdr)& segment : segments) {
    if (segment.p_type != PT_LOAD || address < segment.p_vaddr || address >= segment.p_vaddr + segment.p_filesz)
      continue;
    std::string text;
    for (uint64_t at = address - segment.p_vaddr + segment.p_offset;; ++at) {
      char c = 0;
      if (!ReadAt(fd, at, &c, 1) || c == '\0') return text;
      text += c;
    }
  }
  return {};
}

// The folders of a search path, which a colon or a semicolon parts; an empty
// one is the current folder, as the loader takes it.
std::vector<std::string> Folders(std::string_view path) {
  std::vector<std::string> folders;
  for (size_t from = 0; from <= path.size();) {
    const size_t to = std::min(path.find_first_of(":;", from), path.size());
    const std::string_view folder = path.substr(from, to - from);
    folders.emplace_back(folder.empty() ? "." : folder);
    from = to + 1;
  }
  return folders;
}

// The libraries and the search paths that the object's dynamic section names.
void ReadDynamicSection(int fd, const std::vector<ElfW(Phdr)>& segments, ObjectHeaders& headers) {
  const auto dynamic = std::find_if(segments.begin(), segments.end(),
                                    [](const ElfW(Phdr)& segment) { return segment.p_type == PT_DYNAMIC; });
  if (dynamic == segments.end()) return;
  std::vector<uint64_t> needed;
  std::optional<uint64_t> runPath;
  std::optional<uint64_t> rPath;
  uint64_t strings = 0;
  for (uint64_t at = dynamic->p_offset; at + sizeof(ElfW(Dyn)) <= dynamic->p_offset + dynamic->p_filesz;
       at += sizeof(ElfW(Dyn))) {
    ElfW(Dyn) entry{};
    if (!ReadAt(fd, at, &entry, sizeof entry) || entry.d_tag == DT_NULL) break;
    if (entry.d_tag == DT_NEEDED) needed.push_back(entry.d_un.d_val);
    if (entry.d_tag == DT_RUNPATH) runPath = entry.d_un.d_val;
    if (entry.d_tag == DT_RPATH) rPath = entry.d_un.d_val;
    if (entry.d_tag == DT_STRTAB) strings = entry.d_un.d_ptr;
  }
  for (const uint64_t name : needed) headers.needed.push_back(TextAt(fd, segments, strings + name));
  // The loader ignores the old-style path of an object that has a run path.
  if (runPath) headers.runPath = Folders(TextAt(fd, segments, strings + *runPath));
  else if (rPath) headers.rPath = Folders(TextAt(fd, segments, strings + *rPath));
}

// Nothing for a file that is no ELF object of this machine's class, which
// the loader refuses with its own message.
std::optional<ObjectHeaders> ReadObjectHeaders(int fd) {
  ElfW(Ehdr) header{};
  if (!ReadAt(fd, 0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != kOwnClass || header.e_phentsize != sizeof(ElfW(Phdr)))
    return std::nullopt;
  ObjectHeaders headers;
  headers.extent = EndOf(header.e_phoff, uint64_t{header.e_phnum} * sizeof(ElfW(Phdr)));
  std::vector<ElfW(Phdr)> segments;
  for (uint64_t i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment{};
    // Headers that are cut off end beyond the file: the extent says so already.
    if (!ReadAt(fd, header.e_phoff + i * sizeof segment, &segment, sizeof segment)) return headers;
    headers.extent = std::max(headers.extent, EndOf(segment.p_offset, segment.p_filesz));
    segments.push_back(segment);
  }
  ReadDynamicSection(fd, segments, headers);
  return headers;
}

// The headers of the object at path; nothing for one that cannot be read.
std::optional<ObjectHeaders> ReadObjectHeaders(const std::filesystem::path& object, uint64_t& size) {
  const int fd = ::open(object.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  const bool sized = ::fstat(fd, &status) == 0;
  std::optional<ObjectHeaders> headers = ReadObjectHeaders(fd);
  ::close(fd);
  size = static_cast<uint64_t>(status.st_size);
  return sized ? headers : std::nullopt;
}

// The folders with "$ORIGIN" as the folder of the object that names them.
std::vector<std::string> Expanded(std::vector<std::string> folders, const std::filesystem::path& object) {
  for (std::string& folder : folders)
    for (const std::string_view origin : {"${ORIGIN}", "$ORIGIN"})
      for (size_t at; (at = folder.find(origin)) != std::string::npos;)
        folder.replace(at, origin.size(), object.parent_path().string());
  return folders;
}

// The old-style paths of the objects that load an object, its loader's first:
// the loader searches them for the libraries the object needs, unless the
// object has a run path of its own.
using LoaderPaths = std::vector<std::string>;

// Those that the loader takes for a module this host opens: the old-style
// paths of the object that opens it and of the program.
LoaderPaths HostLoaderPaths() {
  LoaderPaths paths;
  std::vector<std::filesystem::path> objects;
  static const char kInThisObject = 0;
  if (Dl_info self{}; ::dladdr(&kInThisObject, &self) != 0 && self.dli_fname != nullptr)
    objects.emplace_back(self.dli_fname);
  std::error_code unknown;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", unknown);
  if (objects.empty() || !std::filesystem::equivalent(objects.front(), program, unknown)) objects.push_back(program);
  for (const std::filesystem::path& object : objects) {
    uint64_t size = 0;
    if (const std::optional<ObjectHeaders> headers = ReadObjectHeaders(object, size))
      for (std::string& folder : Expanded(headers->rPath, object)) paths.push_back(std::move(folder));
  }
  return paths;
}

// The folders of LD_LIBRARY_PATH, "$ORIGIN" being the program's folder.
std::vector<std::string> LibraryPath() {
  const char* path = std::getenv("LD_LIBRARY_PATH");
  if (path == nullptr || *path == '\0') return {};
  std::error_code unknown;
  return Expanded(Folders(path), std::filesystem::read_symlink("/proc/self/exe", unknown));
}

// Whether the process has the library already, which the loader then takes
// without opening a file.
bool AlreadyLoaded(const std::string& name) {
  void* loaded = ::dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (loaded != nullptr) ::dlclose(loaded);
  return loaded != nullptr;
}

// The file that the loader takes for a library that object needs, searched
// as the loader searches: the object's old-style path and those of the
// objects that load it (unless it has a run path), LD_LIBRARY_PATH, its run
// path. Nothing for one that the process has already, or that the loader
// finds elsewhere, among the system's libraries.
std::optional<std::filesystem::path> FoundLibrary(const std::filesystem::path& object, const std::string& name,
                                                  const ObjectHeaders& headers, const LoaderPaths& loaderPaths) {
  if (name.empty() || name.find('/') != std::string::npos || AlreadyLoaded(name)) return std::nullopt;
  std::vector<std::string> folders;
  if (headers.runPath.empty()) {
    folders = Expanded(headers.rPath, object);
    folders.insert(folders.end(), loaderPaths.begin(), loaderPaths.end());
  }
  for (std::string& folder : LibraryPath()) folders.push_back(std::move(folder));
  for (std::string& folder : Expanded(headers.runPath, object)) folders.push_back(std::move(folder));
  for (const std::string& folder : folders) {
    std::error_code unknown;
    const std::filesystem::path file = std::filesystem::path(folder) / name;
    if (std::filesystem::is_regular_file(file, unknown)) return file;
  }
  return std::nullopt;
}

// A module shorter than its program headers say (a copy or an update that
// was cut off) is refused, and so is every library that the loader would
// load with it from outside the system's libraries, checked the same way:
// it would map the missing part, and the process would die with SIGBUS when
// it touched it.
void RefuseTruncated(const std::filesystem::path& object, const std::string& neededBy, const LoaderPaths& loaderPaths,
                     std::set<std::filesystem::path>& checked) {
  std::error_code unknown;
  if (!checked.insert(std::filesystem::weakly_canonical(object, unknown)).second) return;
  uint64_t size = 0;
  // One that cannot be opened or read the loader refuses with its own message.
  const std::optional<ObjectHeaders> headers = ReadObjectHeaders(object, size);
  if (!headers) return;
  if (headers->extent > size)
    throw automation::RuntimeError(errors::FileNotFound, {},
                                   object.string() + neededBy + ": the module is cut off, as an interrupted copy or "
                                                                "update leaves it: its headers ask for " +
                                       std::to_string(headers->extent) + " bytes, the file has " + std::to_string(size));
  LoaderPaths theirLoaders = Expanded(headers->rPath, object);
  theirLoaders.insert(theirLoaders.end(), loaderPaths.begin(), loaderPaths.end());
  for (const std::string& name : headers->needed)
    if (const std::optional<std::filesystem::path> library = FoundLibrary(object, name, *headers, loaderPaths))
      RefuseTruncated(*library, " (a library that " + object.filename().string() + " needs)", theirLoaders, checked);
}

// Loads the module for good; error 53, saying why, for one that cannot be.
void* LoadModule(const std::filesystem::path& module) {
  std::set<std::filesystem::path> checked;
  RefuseTruncated(module, "", HostLoaderPaths(), checked);
  void* loaded = dlopen(module.c_str(), RTLD_NOW | RTLD_GLOBAL);
  // The loader's own message names the module and says what failed.
  if (loaded == nullptr) throw automation::RuntimeError(errors::FileNotFound, {}, dlerror());
  return loaded;
}

IDTExtensibility2& Extensibility(const Ref<automation::Object>& instance) {
  auto* addIn = dynamic_cast<IDTExtensibility2*>(instance.get());
  if (addIn == nullptr) throw automation::RuntimeError(errors::TypeMismatch);
  return *addIn;
}

}  // namespace

AddInManifest ReadAddInManifest(const std::filesystem::path& file) {
  if (std::string reason; !winsys::TryReadTextFile(file, reason))
    throw automation::RuntimeError(errors::FileNotFound, {}, "cannot read " + file.string() + ": " + reason);
  // A module named relative to the manifest lies beside it, so that an
  // install runs wherever its tree is moved.
  const std::filesystem::path module = ManifestValue(file, "Module");
  AddInManifest manifest{ManifestValue(file, "ProgID"), ManifestValue(file, "FriendlyName"), 0,
                         module.empty() || module.is_absolute() ? module : file.parent_path() / module};
  if (manifest.progId.empty())
    throw automation::RuntimeError(errors::InvalidProcedureCall, {},
                                   file.string() + " names no add-in: its [AddIn] section needs ProgID=<the add-in's class>");
  const std::string loadBehavior = ManifestValue(file, "LoadBehavior");
  const char* const end = loadBehavior.data() + loadBehavior.size();
  const auto [stop, failure] = std::from_chars(loadBehavior.data(), end, manifest.loadBehavior);
  if (loadBehavior.empty() || failure != std::errc() || stop != end || manifest.loadBehavior < 0)
    throw automation::RuntimeError(errors::InvalidProcedureCall, {},
                                   file.string() +
                                       " says not when to load the add-in: its [AddIn] section needs "
                                       "LoadBehavior=<a whole number> (3 connects it at start-up, 2 "
                                       "leaves it unconnected)");
  return manifest;
}

const automation::MemberTable* COMAddIn::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("COMAddIn", {
      Get<&COMAddIn::ProgId>("ProgId"),
      Get<&COMAddIn::Description>("Description"),
      MemberLine(Get<&COMAddIn::Connect>("Connect"), Let<&COMAddIn::SetConnect>("Connect")),
  });
  // clang-format on
  return &table;
}

AddInHost::~AddInHost() {
  try {
    Shutdown();
  } catch (const automation::ComError&) {
    // An add-in that fails while the host goes away cannot be helped now.
  }
  // The module stays loaded: objects it made may outlive the host.
}

void* LoadAddIn(const AddInManifest& manifest) {
  void* module = manifest.module.empty() ? nullptr : LoadModule(manifest.module);
  if ((manifest.loadBehavior & kLoadAtStartup) != 0 && !automation::IsClassRegistered(manifest.progId))
    throw automation::RuntimeError(errors::CannotCreateObject, {},
                                   "no class answers to the ProgID " + manifest.progId +
                                       (manifest.module.empty() ? "" : " in " + manifest.module.string()));
  return module;
}

void AddInHost::Start(const AddInManifest& manifest) {
  module_ = LoadAddIn(manifest);
  addIn_ = automation::New<COMAddIn>(manifest.progId, manifest.friendlyName);
  if ((manifest.loadBehavior & kLoadAtStartup) == 0) return;
  const Ref<automation::Object> instance = automation::CreateObject(manifest.progId);
  IDTExtensibility2& addIn = Extensibility(instance);
  instance_ = instance;
  automation::VariantArray custom;
  addIn.OnConnection(application_, ext_cm_Startup, addIn_, custom);
  addIn_->SetConnect(true);
  addIn.OnAddInsUpdate(custom);
  addIn.OnStartupComplete(custom);
}

void AddInHost::Shutdown() {
  if (!instance_) return;
  const Ref<automation::Object> instance = std::move(instance_);
  IDTExtensibility2& addIn = Extensibility(instance);
  automation::VariantArray custom;
  addIn.OnBeginShutdown(custom);
  addIn.OnDisconnection(ext_dm_HostShutdown, custom);
  addIn_->SetConnect(false);
}

}  // namespace pellamor::mail
