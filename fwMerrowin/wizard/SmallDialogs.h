// The add-in's seven small windows around a run: welcome, connecting splash,
// connection error, permissions warning, unsynchronised-changes warning,
// end of a run and about box. They keep nothing once closed: their results
// go to the session's flags and to the settings.
#pragma once

#include <cstdint>
#include <string>

#include "fwMerrowin/wizard/WizardSession.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace pellamor::kantrell {

// One kind of connection failure, as its window tells it.
struct ConnectionErrorText {
  int32_t index;           // 0 for the row of every other index
  const char* status;
  const char* description; // null: the caller's description
  const char* callToAction; // null: hidden
  int32_t helpId;
  bool tallDescription;    // the description label moved up and shortened
};
const ConnectionErrorText& ConnectionErrorOf(int32_t index);

struct StartupControls {
  forms::Form& form;
  forms::PictureBox picWelcome{form, "picWelcome"};
  forms::Label lblNote{form, "lblNote"};
  forms::Label lblNoteText{form, "lblNoteText"};
  forms::CheckBox chkShowAtStartup{form, "chkShowAtStartup"};
  forms::CommandButton cmdGetStarted{form, "cmdGetStarted"};
  forms::CommandButton cmdStartLater{form, "cmdStartLater"};
};

class frmStartup : public forms::FormWith<StartupControls> {
public:
  frmStartup(forms::Desktop& desktop, AddInSession& session) : FormWith(desktop, "frmStartup"), session_(session) {}
  void LoadStartup(WindowController& controller);

protected:
  void OnLoad() override;
  void OnActivate() override;

private:
  void StoreStartupChoice();
  AddInSession& session_;
  WindowController* controller_ = nullptr;
};

struct FWConnControls {
  forms::Form& form;
  forms::PictureBox picConnecting{form, "picConnecting"};
};

class frmFWConn : public forms::FormWith<FWConnControls> {
public:
  explicit frmFWConn(forms::Desktop& desktop) : FormWith(desktop, "frmFWConn") {}

protected:
  void OnLoad() override;
};

struct ConnectErrorControls {
  forms::Form& form;
  forms::PictureBox picError{form, "picError"};
  forms::Label lblStatus{form, "lblStatus"};
  forms::Label lblDescription{form, "lblDescription"};
  forms::Label lblAction{form, "lblAction"};
  forms::Label linSeparator{form, "linSeparator"};
  forms::CommandButton cmdHelp{form, "cmdHelp"};
  forms::CommandButton cmdOK{form, "cmdOK"};
};

class frmConnectError : public forms::FormWith<ConnectErrorControls> {
public:
  frmConnectError(forms::Desktop& desktop, WindowController& controller)
      : FormWith(desktop, "frmConnectError"), controller_(controller) {}
  // Fills the window for the failure kind and shows it modally.
  void LoadConnErrorMsg(int16_t index, const std::string& description);

protected:
  void OnLoad() override;

private:
  WindowController& controller_;
  int32_t helpId_ = 0;
};

struct PermissionsControls {
  forms::Form& form;
  forms::PictureBox picWarning{form, "picWarning"};
  forms::Label lblMessage{form, "lblMessage"};
  forms::CheckBox chkHide{form, "chkHide"};
  forms::Label linSeparator{form, "linSeparator"};
  forms::CommandButton cmdOK{form, "cmdOK"};
};

class frmPermissions : public forms::FormWith<PermissionsControls> {
public:
  frmPermissions(forms::Desktop& desktop, RunFlags& flags) : FormWith(desktop, "frmPermissions"), flags_(flags) {}
  void LoadForm(const std::string& message, forms::Form* owner = nullptr);

protected:
  void OnLoad() override;

private:
  RunFlags& flags_;
};

struct DirtyWarningControls {
  forms::Form& form;
  forms::PictureBox picWarning{form, "picWarning"};
  forms::Label lblWarning{form, "lblWarning"};
  forms::Label lblModified{form, "lblModified"};
  forms::Label lblRecommend{form, "lblRecommend"};
  forms::CommandButton cmdSynchronize{form, "cmdSynchronize"};
  forms::CommandButton cmdCancel{form, "cmdCancel"};
};

// Closing it by any way but "Synchronize" starts no synchronisation: the
// flag is cleared before the window shows, so no earlier value decides.
class frmDirtyWarning : public forms::FormWith<DirtyWarningControls> {
public:
  frmDirtyWarning(forms::Desktop& desktop, RunFlags& flags) : FormWith(desktop, "frmDirtyWarning"), flags_(flags) {}
  void ShowWarning();

protected:
  void OnLoad() override;
  void OnActivate() override;

private:
  RunFlags& flags_;
};

struct FinishControls {
  forms::Form& form;
  forms::Label lblHeader{form, "lblHeader"};
  forms::Label lblText{form, "lblText"};
  forms::Label lblNote{form, "lblNote"};
  forms::CheckBox chkViewLog{form, "chkViewLog"};
  forms::CommandButton cmdOK{form, "cmdOK"};
};

class frmFinish : public forms::FormWith<FinishControls> {
public:
  frmFinish(forms::Desktop& desktop, ombrise::fwSyncDataShare& settings)
      : FormWith(desktop, "frmFinish"), settings_(settings) {}
  void LoadFinish(bool cancelled);

protected:
  void OnLoad() override;

private:
  ombrise::fwSyncDataShare& settings_;
};

struct AboutControls {
  forms::Form& form;
  forms::PictureBox picArtwork{form, "picArtwork"};
  forms::Label lblVersion{form, "lblVersion"};
  forms::Label lblLegal{form, "lblLegal"};
  forms::CommandButton cmdClose{form, "cmdClose"};
};

class frmAbout : public forms::FormWith<AboutControls> {
public:
  frmAbout(forms::Desktop& desktop, const AddInSession& session) : FormWith(desktop, "frmAbout"), session_(session) {}

protected:
  void OnLoad() override;
  void OnActivate() override;

private:
  const AddInSession& session_;
};

}  // namespace pellamor::kantrell
