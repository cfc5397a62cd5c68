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
#include <cstdint>
#include <cstring>
#include <optional>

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

// How many bytes a shared object must have for the loader: the end of its
// program headers and of the furthest segment they name. Nothing for a
// file that is no ELF object of this machine's class, which the loader
// refuses with its own message.
std::optional<uint64_t> LoadedExtent(int fd) {
  ElfW(Ehdr) header{};
  if (!ReadAt(fd, 0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != kOwnClass || header.e_phentsize != sizeof(ElfW(Phdr)))
    return std::nullopt;
  uint64_t extent = EndOf(header.e_phoff, uint64_t{header.e_phnum} * sizeof(ElfW(Phdr)));
  for (uint64_t i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment{};
    // Headers that are cut off end beyond the file: extent says so already.
    if (!ReadAt(fd, header.e_phoff + i * sizeof segment, &segment, sizeof segment)) break;
    extent = std::max(extent, EndOf(segment.p_offset, segment.p_filesz));
  }
  return extent;
}

// A module shorter than its program headers say (a copy or an update that
// was cut off) is refused: the loader would map the missing part, and the
// process would die with SIGBUS when it touched it.
void RefuseTruncated(const std::filesystem::path& module) {
  const int fd = ::open(module.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;  // the loader says why it cannot be opened
  struct stat status {};
  const bool sized = ::fstat(fd, &status) == 0;
  const std::optional<uint64_t> extent = LoadedExtent(fd);
  ::close(fd);
  const auto size = static_cast<uint64_t>(status.st_size);
  if (!sized || !extent || *extent <= size) return;
  throw automation::RuntimeError(errors::FileNotFound, {},
                                 module.string() + ": the module is cut off, as an interrupted copy or update leaves it: "
                                                   "its headers ask for " + std::to_string(*extent) +
                                     " bytes, the file has " + std::to_string(size));
}

// Loads the module for good; error 53, saying why, for one that cannot be.
void* LoadModule(const std::filesystem::path& module) {
  RefuseTruncated(module);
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
  manifest.loadBehavior = loadBehavior.empty() ? 0 : automation::Variant(loadBehavior).ToLong();
  return manifest;
}

const automation::MemberTable* COMAddIn::Members() const noexcept {
  using namespace automation;
  static const MemberTable table("COMAddIn", {
      Get<&COMAddIn::ProgId>("ProgId"),
      Get<&COMAddIn::Description>("Description"),
      MemberLine(Get<&COMAddIn::Connect>("Connect"), Let<&COMAddIn::SetConnect>("Connect")),
  });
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

void AddInHost::Start(const AddInManifest& manifest) {
  if (!manifest.module.empty()) module_ = LoadModule(manifest.module);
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
