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
// they name), the libraries it needs and the folders of its run path.
struct ObjectHeaders {
  uint64_t extent = 0;
  std::vector<std::string> needed;
  std::vector<std::string> runPath;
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

// The libraries and the run path that the object's dynamic section names.
void ReadDynamicSection(int fd, const std::vector<ElfW(Phdr)>& segments, ObjectHeaders& headers) {
  const auto dynamic = std::find_if(segments.begin(), segments.end(),
                                    [](const ElfW(Phdr)& segment) { return segment.p_type == PT_DYNAMIC; });
  if (dynamic == segments.end()) return;
  std::vector<uint64_t> needed;
  std::optional<uint64_t> runPath;
  uint64_t strings = 0;
  for (uint64_t at = dynamic->p_offset; at + sizeof(ElfW(Dyn)) <= dynamic->p_offset + dynamic->p_filesz;
       at += sizeof(ElfW(Dyn))) {
    ElfW(Dyn) entry{};
    if (!ReadAt(fd, at, &entry, sizeof entry) || entry.d_tag == DT_NULL) break;
    if (entry.d_tag == DT_NEEDED) needed.push_back(entry.d_un.d_val);
    if (entry.d_tag == DT_RUNPATH || (entry.d_tag == DT_RPATH && !runPath)) runPath = entry.d_un.d_val;
    if (entry.d_tag == DT_STRTAB) strings = entry.d_un.d_ptr;
  }
  for (const uint64_t name : needed) headers.needed.push_back(TextAt(fd, segments, strings + name));
  if (!runPath) return;
  const std::string path = TextAt(fd, segments, strings + *runPath);
  for (size_t from = 0; from <= path.size();) {
    const size_t to = std::min(path.find(':', from), path.size());
    headers.runPath.push_back(path.substr(from, to - from));
    from = to + 1;
  }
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

// The file that the loader takes for a library the object at `object`
// needs from its run path ("$ORIGIN" is the object's own folder); nothing
// for one it finds elsewhere, among the system's libraries.
std::optional<std::filesystem::path> FoundOnRunPath(const std::filesystem::path& object, const std::string& name,
                                                    const std::vector<std::string>& runPath) {
  if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  for (std::string folder : runPath) {
    for (const std::string_view origin : {"${ORIGIN}", "$ORIGIN"})
      for (size_t at; (at = folder.find(origin)) != std::string::npos;)
        folder.replace(at, origin.size(), object.parent_path().string());
    std::error_code unknown;
    const std::filesystem::path file = std::filesystem::path(folder) / name;
    if (!folder.empty() && std::filesystem::exists(file, unknown)) return file;
  }
  return std::nullopt;
}

// A module shorter than its program headers say (a copy or an update that
// was cut off) is refused, and so is every library it needs from its own
// run path, checked the same way, for the loader maps those with it: it
// would map the missing part, and the process would die with SIGBUS when it
// touched it.
void RefuseTruncated(const std::filesystem::path& object, const std::string& neededBy,
                     std::set<std::filesystem::path>& checked) {
  std::error_code unknown;
  if (!checked.insert(std::filesystem::weakly_canonical(object, unknown)).second) return;
  const int fd = ::open(object.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;  // the loader says why it cannot be opened
  struct stat status {};
  const bool sized = ::fstat(fd, &status) == 0;
  const std::optional<ObjectHeaders> headers = ReadObjectHeaders(fd);
  ::close(fd);
  const auto size = static_cast<uint64_t>(status.st_size);
  if (!sized || !headers) return;
  if (headers->extent > size)
    throw automation::RuntimeError(errors::FileNotFound, {},
                                   object.string() + neededBy + ": the module is cut off, as an interrupted copy or "
                                                                "update leaves it: its headers ask for " +
                                       std::to_string(headers->extent) + " bytes, the file has " + std::to_string(size));
  for (const std::string& name : headers->needed)
    if (const std::optional<std::filesystem::path> library = FoundOnRunPath(object, name, headers->runPath))
      RefuseTruncated(*library, " (a library that " + object.filename().string() + " needs)", checked);
}

// Loads the module for good; error 53, saying why, for one that cannot be.
void* LoadModule(const std::filesystem::path& module) {
  std::set<std::filesystem::path> checked;
  RefuseTruncated(module, "", checked);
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
  AddInManifest manifest{ManifestValue(file, "ProgID"), ManifestValue(file, "FriendlyName"), 0,
                         ManifestValue(file, "Module")};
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
