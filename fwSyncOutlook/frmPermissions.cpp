/*
 * Lays out a small modal warning with a message and an opt-out box; LoadForm puts in the text,
 * shows the window over its owner and unloads it once Show returns.
 */
#include "fwSyncOutlook/frmPermissions.h"

namespace pellamor::veltrane {

void frmPermissions::OnLoad() {
  auto& ui = UI();
  SetCaption("Insufficient Permissions");
  // A fixed dialog border, centred, out of the task bar: the default style.
  SetStyle(forms::WindowStyle{});
  Resize(337, 174);
  ui.picWarning.Move(8, 8, 32, 32);
  ui.lblMessage.Move(48, 8, 280, 80);
  ui.chkHide.SetCaption("Hide this warning for the remainder of my Outlook session");
  ui.chkHide.Move(48, 96, 280, 36);
  ui.linSeparator.Move(8, 136, 320, 2);
  ui.cmdOK.SetCaption("OK");
  ui.cmdOK.SetDefault(true);
  ui.cmdOK.Move(252, 142, 76, 26);
  ui.cmdOK.Click = [this] {
    // An unticked box writes nothing, so OK leaves a flag that was already set as it is.
    if (UI().chkHide.Value() == forms::vbChecked) hidden_ = true;
    Hide();
  };
}

void frmPermissions::LoadForm(const std::string& message, forms::Form* owner) {
  UI().lblMessage.SetCaption(message);
  Show(forms::ShowMode::Modal, owner);
  Unload();
}

}  // namespace pellamor::veltrane
