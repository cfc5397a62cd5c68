/*
 * Ties the add-in to the mail client's session. Connecting fills the thread's shared AddinState
 * with the folder, a desktop and the windows, then starts a clsMerrowin on the client's
 * application; disconnecting stops the controller and takes windows and desktop back in reverse
 * order. The state may already hold a desktop or windows from elsewhere, so this object clears
 * only what it put there.
 */
#include "fwMerrowin/Connect.h"

#include <dlfcn.h>

#include <exception>
#include <filesystem>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinLog.h"
#include "fwSyncOutlook/EngineLog.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/forms/Desktop.h"
#include "platform/mail/Application.h"

namespace pellamor::kantrell {
namespace {

// The folder this module was loaded from: its pictures lie beside it.
std::filesystem::path ModuleFolder() {
  Dl_info info{};
  // The address of a function in this module leads dladdr to the file it was loaded from; a failed
  // lookup gives an empty path.
  if (dladdr(reinterpret_cast<const void*>(&ModuleFolder), &info) == 0 || info.dli_fname == nullptr) return {};
  return std::filesystem::absolute(info.dli_fname).parent_path();
}

}  // namespace

Connect::Connect() : folder_(ModuleFolder()) {}

// Both calls do nothing when OnDisconnection has already run.
Connect::~Connect() {
  UninstallWindows();
  DropHostDesktop();
}

void Connect::OnConnection(const automation::Ref<automation::Object>& application, int32_t,
                           const automation::Ref<automation::Object>&, automation::VariantArray&) {
  AddinState& state = ThreadAddinState();
  state.IsAddin = true;
  try {
    // The cast gives null for a missing application as well as for another type, so both end as
    // TypeMismatch.
    auto* outlook = dynamic_cast<mail::Application*>(application.get());
    if (outlook == nullptr) throw automation::RuntimeError(automation::errors::TypeMismatch, "Tandera.Connect");
    state.AddinFolder = folder_.Path().string();
    // The desktop must come before the windows, which are not created without one, and both before
    // the controller starts.
    AdoptHostDesktop();
    InstallWindows();
    controller_ = automation::New<clsMerrowin>();
    controller_->InitHandler(automation::Ref<mail::Application>(outlook));
  } catch (const std::exception&) {
    const std::string description = veltrane::DescribeFailure(std::current_exception());
    SpitLog("OnConnection - Critical Error: " + description, 0);
    // The mail client's start goes on.
    if (state.Desktop) AddinDesktop().MsgBox("Critical Error: " + description, forms::vbCritical, "Tandera");
  }
}

void Connect::OnDisconnection(int32_t, automation::VariantArray&) {
  SpitLog("IDTExtensibility2_OnDisconnection Initiated", 0);
  // The controller disconnects while its windows are still installed.
  if (controller_) controller_->DisconnectAddin();
  controller_ = nullptr;
  UninstallWindows();
  DropHostDesktop();
  SpitLog("IDTExtensibility2_OnDisconnection Completed", 0);
}

void Connect::OnBeginShutdown(automation::VariantArray&) { SpitLog("IDTExtensibility2_OnBeginShutdown Initiated", 0); }

void Connect::AdoptHostDesktop() {
  AddinState& state = ThreadAddinState();
  // A desktop already present is kept and adoptedDesktop_ stays null, so DropHostDesktop will
  // leave it alone.
  if (state.Desktop) return;
  state.Desktop = forms::HostDesktop();
  adoptedDesktop_ = state.Desktop;
}

void Connect::DropHostDesktop() {
  AddinState& state = ThreadAddinState();
  if (adoptedDesktop_ != nullptr && state.Desktop == adoptedDesktop_) state.Desktop = nullptr;
  adoptedDesktop_ = nullptr;
}

void Connect::InstallWindows() {
  AddinState& state = ThreadAddinState();
  if (state.Windows || !state.Desktop) return;
  windows_ = std::make_unique<WizardWindows>(*state.Desktop, review_, folder_);
  state.Windows = windows_.get();
}

void Connect::UninstallWindows() {
  if (!windows_) return;
  AddinState& state = ThreadAddinState();
  // The shared pointer is not an owner, so it is cleared before the windows are destroyed.
  if (state.Windows == windows_.get()) state.Windows = nullptr;
  windows_.reset();
}

const automation::MemberTable* Connect::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("Connect", {
      Get<&Connect::Kantrell>("Kantrell"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor::kantrell
