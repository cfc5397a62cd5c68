// The permissions warning: the user's Fenwold account may not read one type
// of list. The engine and the add-in show this one window, each with a hide
// flag of its own (the engine thread's HidePermissions, the add-in's
// PermissionsHidden): its OK sets that flag when "Hide this warning" is
// ticked, and whoever shows the window shows nothing while the flag is set.
#pragma once

#include <string>

#include "fwSyncOutlook/EnumTypes.h"
#include "platform/automation/Export.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace pellamor::veltrane {

inline constexpr const char* kNoCustomerPermission =
    "You do not have sufficient permissions to perform Customer synchronization using this account.  You will have to "
    "change users or modify your permissions in order to access Customer information in Fenwold.";
inline constexpr const char* kNoVendorPermission =
    "You do not have sufficient permissions to perform Vendor synchronization using this account.  You will have to "
    "change users or modify your permissions in order to access Vendor information in Fenwold.";

// The warning for a type of list the account may not read.
inline const char* NoPermissionText(fwEntType type) {
  return type == fwCust ? kNoCustomerPermission : kNoVendorPermission;
}

struct PermissionsControls {
  forms::Form& form;
  forms::PictureBox picWarning{form, "picWarning"};
  forms::Label lblMessage{form, "lblMessage"};
  forms::CheckBox chkHide{form, "chkHide"};
  forms::Label linSeparator{form, "linSeparator"};
  forms::CommandButton cmdOK{form, "cmdOK"};
};

class PELLAMOR_API frmPermissions : public forms::FormWith<PermissionsControls> {
public:
  // hidden: the flag that OK sets; it outlives the window.
  frmPermissions(forms::Desktop& desktop, bool& hidden) : FormWith(desktop, "frmPermissions"), hidden_(hidden) {}
  void LoadForm(const std::string& message, forms::Form* owner = nullptr);

protected:
  void OnLoad() override;

private:
  bool& hidden_;
};

}  // namespace pellamor::veltrane
