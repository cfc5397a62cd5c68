#include "platform/mail/AddInHost.h"

#include "platform/automation/ClassRegistry.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/IniFile.h"
#include "platform/system/TextFile.h"

#include <dlfcn.h>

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
  if (!manifest.module.empty()) {
    module_ = dlopen(manifest.module.c_str(), RTLD_NOW | RTLD_GLOBAL);
    // The loader's own message names the module and says what failed.
    if (module_ == nullptr) throw automation::RuntimeError(errors::FileNotFound, {}, dlerror());
  }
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
