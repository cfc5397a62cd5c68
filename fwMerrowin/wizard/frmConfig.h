// The preferences window: the company files set up for synchronisation, one
// of which can be removed with its links, the debug log's level, the request
// trace until the mail client closes, and the welcome window's switch. With
// no company file set up it offers the link that starts the set-up wizard.
//
// Remove stays disabled until a row is picked, so that nothing is removed
// that the user did not choose.
#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Grid.h"

namespace pellamor::kantrell {

struct ConfigControls {
  forms::Form& form;
  forms::Frame fraCompanies{form, "fraCompanies"};
  forms::Grid vaSpread1{fraCompanies, "vaSpread1"};
  forms::Frame Picture1{fraCompanies, "Picture1"};
  forms::Label lblJumpStart{Picture1, "lblJumpStart"};
  forms::CommandButton cmdRemove{fraCompanies, "cmdRemove"};
  forms::Frame fraLog{form, "fraLog"};
  forms::Label lblLogLevel{fraLog, "lblLogLevel"};
  forms::ComboBox cboDebugLevel{fraLog, "cboDebugLevel"};
  forms::CheckBox chkXML{fraLog, "chkXML"};
  forms::Label lblFileLocation{fraLog, "lblFileLocation"};
  forms::Label lblDebugPath{fraLog, "lblDebugPath"};
  forms::Frame fraOptions{form, "fraOptions"};
  forms::CheckBox chkWelcome{fraOptions, "chkWelcome"};
  forms::CommandButton cmdHelp{form, "cmdHelp"};
  forms::CommandButton cmdSave{form, "cmdSave"};
  forms::CommandButton cmdCancel{form, "cmdCancel"};
};

class frmConfig : public forms::FormWith<ConfigControls> {
public:
  explicit frmConfig(forms::Desktop& desktop) : FormWith(desktop, "frmConfig") {}

  // Shows the window modally, filled from a fresh read of the settings file;
  // returns once it closed.
  void LoadPreferences();

protected:
  void OnLoad() override;

private:
  void FillCompanyList();
  void WriteCell(int32_t row, int32_t col, std::string text);
  void RemoveCompanyFile();
  void SavePreferences();
};

}  // namespace pellamor::kantrell
