// The add-in's small windows around a run: welcome, connecting splash,
// connection error, unsynchronised-changes warning, end of a run and about
// box. They keep nothing once closed: their results go to the run state's
// flags and to the settings. The permissions warning, which the engine shows
// too, is fwSyncOutlook/frmPermissions.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"

namespace pellamor::ombrise {
class fwSyncDataShare;
}

namespace pellamor::kantrell {

class clsMerrowin;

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
  explicit frmStartup(forms::Desktop& desktop) : FormWith(desktop, "frmStartup") {}
  void LoadStartup(clsMerrowin& controller);

protected:
  void OnLoad() override;
  void OnActivate() override;

private:
  void StoreStartupChoice();
  clsMerrowin* controller_ = nullptr;
};

struct FWConnControls {
  forms::Form& form;
  forms::PictureBox picConnecting{form, "picConnecting"};
};

// Its whole face is the connecting picture of the add-in's folder.
class frmFWConn : public forms::FormWith<FWConnControls> {
public:
  frmFWConn(forms::Desktop& desktop, const forms::AddInFolder& folder)
      : FormWith(desktop, "frmFWConn"), folder_(folder) {}

protected:
  void OnLoad() override;

private:
  const forms::AddInFolder& folder_;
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
  explicit frmConnectError(forms::Desktop& desktop) : FormWith(desktop, "frmConnectError") {}
  // Fills the window for the failure kind and shows it modally.
  void LoadConnErrorMsg(int16_t index, const std::string& description);

protected:
  void OnLoad() override;

private:
  int32_t helpId_ = 0;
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
  explicit frmDirtyWarning(forms::Desktop& desktop) : FormWith(desktop, "frmDirtyWarning") {}
  void ShowWarning();

protected:
  void OnLoad() override;
  void OnActivate() override;
};

struct FinishControls {
  forms::Form& form;
  forms::Label lblHeader{form, "lblHeader"};
  forms::Label lblText{form, "lblText"};
  forms::Label lblCarried{form, "lblCarried"};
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

// The add-in's version, major.minor.revision, as the about box shows it.
struct AddinVersion {
  int32_t major = 0;
  int32_t minor = 0;
  int32_t revision = 0;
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
  frmAbout(forms::Desktop& desktop, AddinVersion version) : FormWith(desktop, "frmAbout"), version_(version) {}

protected:
  void OnLoad() override;
  void OnActivate() override;

private:
  AddinVersion version_;
};

}  // namespace pellamor::kantrell
