// The add-in's entry, as the mail client's add-in host creates it by its
// ProgID "Tandera.Connect": on connection it makes the one controller of the
// add-in and starts it; on disconnection it ends it.
//
// The host hands the add-in its desktop (the run state's Desktop, else the
// thread's host desktop, which the add-in holds while it is connected); the
// entry puts the wizard's windows on it unless the host has given windows too.
#pragma once

#include <memory>

#include "fwMerrowin/clsMerrowin.h"
#include "fwMerrowin/wizard/WizardReview.h"
#include "fwMerrowin/wizard/WizardWindows.h"
#include "platform/forms/Host.h"
#include "platform/mail/AddInHost.h"

namespace pellamor::kantrell {

class Connect final : public automation::Object, public mail::IDTExtensibility2 {
public:
  Connect();
  ~Connect() override;
  const automation::MemberTable* Members() const noexcept override;

  void OnConnection(const automation::Ref<automation::Object>& application, int32_t connectMode,
                    const automation::Ref<automation::Object>& addInInst, automation::VariantArray& custom) override;
  void OnDisconnection(int32_t removeMode, automation::VariantArray& custom) override;
  void OnAddInsUpdate(automation::VariantArray&) override {}
  void OnStartupComplete(automation::VariantArray&) override {}
  void OnBeginShutdown(automation::VariantArray& custom) override;

  // The controller, while connected.
  automation::Ref<clsMerrowin> Kantrell() const { return controller_; }

private:
  // The thread's host desktop becomes the run state's when the state has none.
  void AdoptHostDesktop();
  void DropHostDesktop();
  void InstallWindows();
  void UninstallWindows();

  automation::Ref<clsMerrowin> controller_;
  WizardReview review_;
  forms::AddInFolder folder_;
  std::unique_ptr<WizardWindows> windows_;
  forms::Desktop* adoptedDesktop_ = nullptr;
};

}  // namespace pellamor::kantrell
