/*
 * Builds and runs six small windows. Each OnLoad sets the caption, style, size and controls, and
 * hooks up the buttons where there are some; their handlers record the user's choice and then hide
 * the window. The methods that show a window do so modally, so they wait until it is hidden and
 * then unload it, except that the startup window stays loaded after "Get Started >". Answers
 * travel through shared state: the flags of ThreadAddinState and the saved startup setting. The
 * wording of a connection failure comes from a table searched by index.
 */
#include "fwMerrowin/wizard/SmallDialogs.h"

#include <array>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinHelp.h"
#include "fwMerrowin/clsMerrowin.h"
#include "fwMerrowin/wizard/FormHelpers.h"
#include "fwMerrowin/wizard/FormLayout.h"
#include "fwMerrowin/wizard/StepBar.h"
#include "fwMerrowin/wizard/frmWaiting.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "platform/automation/ComError.h"
#include "platform/forms/Desktop.h"
#include "platform/system/Shell.h"

namespace pellamor::kantrell {
namespace {

using forms::Rgb;

constexpr forms::Color kDarkRed = Rgb(192, 0, 0);

constexpr Look kWarningText{.color = Rgb(255, 0, 0)};

constexpr forms::WindowStyle kDialogStyle{
    .fixedBorder = true, .minMaxButtons = false, .controlBox = true, .showInTaskbar = false, .centred = true};
// Without a control box there is no close box, so the welcome window is left through its own
// buttons, which store the startup choice first.
constexpr forms::WindowStyle kBareStyle{
    .fixedBorder = true, .minMaxButtons = false, .controlBox = false, .showInTaskbar = false, .centred = true};

// The row of index 0 must stay last, because ConnectionErrorOf falls back on the end of the table.
// A null description, as in row 9, lets the caller's text through. The size is part of the type,
// so adding a row means raising the 10 as well.
const std::array<ConnectionErrorText, 10> kConnectionErrors{{
    {1, "Fenwold is not open",
     "Before you can start using Tandera, Fenwold needs to be running with your company file open.",
     "Please open Fenwold now.", 34, false},
    {2, "There is a fixed dialog window open in Fenwold", "Please close all open windows and retry.", nullptr, 35,
     false},
    {4, "There is no open company file",
     "Please open the company file you would like to synchronize with Fenwold and retry.", nullptr, 34, false},
    {5, "The user denied access to this file",
     "An administrator for this Fenwold file has disabled permission for Tandera to connect.  You must first grant "
     "Tandera permission through Edit > Preferences and then clicking on the Integration Application icon.",
     nullptr, 36, true},
    {6, "Sample Company Detected", "Tandera will not operate with Fenwold sample company files.", nullptr, 37, true},
    {7, "Unsupported Fenwold version", "Tandera will only work with Fenwold 2005 or later.", nullptr, 38, false},
    {8, "Non-US Fenwold version detected",
     "Tandera does not currently provide support for international (Non-US) Fenwold versions.", nullptr, 38, false},
    {9, "Critical error occured while processing", nullptr, nullptr, 40, true},
    {10, "Permission Denied",
     "Unable to gain access to the Fenwold file.  If accessing for the first time make sure you are logged in under "
     "the 'Admin' account.  If you have previously logged in confirm Tandera permissions have not been removed.",
     nullptr, 36, true},
    {0, "There was an error connecting to Fenwold",
     "Tandera was unable to establish a connection to Fenwold.  Try restarting Fenwold and Outlook and try again.",
     nullptr, 39, false},
}};

}  // namespace

// Compares the index with each row in turn and returns a reference into the static table, so the
// result stays valid after the call. Index 3 has no row and gets the general "There was an error
// connecting" text, as does a negative index or one above 10.
const ConnectionErrorText& ConnectionErrorOf(int32_t index) {
  for (const ConnectionErrorText& row : kConnectionErrors)
    if (row.index == index) return row;
  return kConnectionErrors.back();
}

// The check box starts ticked at every load, whatever the settings hold; its value reaches them
// only when a button calls StoreStartupChoice.
void frmStartup::OnLoad() {
  auto& ui = UI();
  SetCaption("Tandera Setup Assistant");
  SetStyle(kBareStyle);
  Resize(Px(7875), Px(5775));
  // clang-format off
  LayOut({
      {ui.picWelcome, {0, 0, Px(7875), 230}},
      {ui.lblNote, "Note:", {16, 240, 40, 20}, kBold},
      {ui.lblNoteText, "The first time you connect to Fenwold you must be logged in as the 'Admin' user.",
       {60, 240, 440, 36}},
      {ui.chkShowAtStartup, "Show this window at startup", {16, 300, 260, 22}},
      {ui.cmdGetStarted, "Get Started >", {300, 340, 100, 28}},
      {ui.cmdStartLater, "Start Later", {408, 340, 100, 28}},
  });
  // clang-format on
  ui.chkShowAtStartup.SetValue(forms::vbChecked);
  // The choice is stored before the run starts, so it is kept even if the connection fails.
  // controller_ stays set, which tells LoadStartup not to unload the window; it can then come
  // back, modeless this time, when the run leaves ConnectFailed set.
  ui.cmdGetStarted.Click = [this] {
    StoreStartupChoice();
    Hide();
    controller_->LetItRide(ktRunSync);
    if (ThreadAddinState().ConnectFailed) Show(forms::ShowMode::Modeless);
  };
  // Clearing controller_ is the signal that makes LoadStartup unload the window once its modal
  // Show returns.
  ui.cmdStartLater.Click = [this] {
    StoreStartupChoice();
    controller_ = nullptr;
    Hide();
  };
}

void frmStartup::OnActivate() { FocusOn(UI().cmdGetStarted); }

// The setting is the negative of the box: ticked stores false, unticked stores true.
void frmStartup::StoreStartupChoice() {
  SyncSettings().SetDontShowStartup(UI().chkShowAtStartup.Value() == forms::vbUnchecked);
  SyncSettings().SaveManifest(false);
}

// Keeps the controller's address, not a copy, so the controller must live as long as "Get Started
// >" can be pressed. The address is set before the window shows, because the click handler calls
// through it.
void frmStartup::LoadStartup(clsMerrowin& controller) {
  controller_ = &controller;
  Load();
  ZOrder();
  Show(forms::ShowMode::Modal);
  // "Get Started >" keeps the window, hidden, with its controller.
  if (controller_ == nullptr) Unload();
}

// ShowAddinPicture handles a ComError itself, so an unreadable picture leaves a blank splash
// instead of stopping the load. Refresh comes last so that it draws the window with its picture
// already set.
void frmFWConn::OnLoad() {
  SetCaption("");
  SetStyle(kBareStyle);
  Resize(Px(3585), Px(540));
  LayOut({{UI().picConnecting, {0, 0, Px(3585), Px(540)}}});
  ShowAddinPicture(UI().picConnecting, folder_, "\\Images\\connecting.gif");
  ZOrder();
  Refresh();
}

void frmConnectError::OnLoad() {
  auto& ui = UI();
  SetCaption("Tandera Error");
  SetStyle(kDialogStyle);
  Resize(Px(4365), Px(2415));
  // The status, description and call to action are the error's: LoadConnErrorMsg sets them.
  // clang-format off
  LayOut({
      {ui.picError, {8, 8, 32, 32}},
      {ui.lblStatus, nullptr, {48, 8, 236, 32}, {.bold = true, .color = kDarkRed}},
      {ui.lblAction, nullptr, {48, 100, 236, 20}, kBold},
      {ui.linSeparator, {8, 122, 276, 2}},
      {ui.cmdHelp, "Help", {120, 128, 76, 26}},
      {ui.cmdOK, "OK", {204, 128, 76, 26}},
  });
  // clang-format on
  ui.cmdOK.SetDefault(true);
  ui.cmdOK.Click = [this] { Hide(); };
  // helpId_ is read at the click, so Help opens the topic that LoadConnErrorMsg stored after this
  // handler was made.
  ui.cmdHelp.Click = [this] { ShowHelpTopic(helpId_); };
}

// Looks up the row of the failure, fills the labels from it and then places the description, which
// the layout in OnLoad leaves out because its height depends on the row. Show returns once the
// window is closed or hidden by OK, and only then is it unloaded.
void frmConnectError::LoadConnErrorMsg(int16_t index, const std::string& description) {
  const ConnectionErrorText& text = ConnectionErrorOf(index);
  auto& ui = UI();
  helpId_ = text.helpId;
  ui.lblStatus.SetCaption(text.status);
  ui.lblDescription.SetCaption(text.description ? text.description : forms::LiteralCaption(description));
  ui.lblAction.SetCaption(text.callToAction ? text.callToAction : "");
  ui.lblAction.SetVisible(text.callToAction != nullptr);
  // The description fills the room between the status and the call to action, or the rule when there is none.
  const int32_t top = text.tallDescription ? Px(435) : Px(675);
  // Only row 1 has a call to action, so there the description ends at 100 - 2 = 98; for the other
  // rows it ends at 122 - 2 = 120. A tall row also starts higher, so it gains height at the top as
  // well.
  const int32_t bottom = (text.callToAction ? ui.lblAction.Top() : ui.linSeparator.Top()) - 2;
  ui.lblDescription.Move(48, top, 236, bottom - top);
  Show(forms::ShowMode::Modal);
  Unload();
}

void frmDirtyWarning::OnLoad() {
  auto& ui = UI();
  SetCaption("Tandera");
  SetStyle(kDialogStyle);
  Resize(Px(5250), Px(2190));
  // clang-format off
  LayOut({
      {ui.picWarning, {8, 8, 32, 32}},
      {ui.lblWarning, "Warning:", {48, 8, 200, 24}, kBold},
      {ui.lblModified, "You have contacts that have been modified since your last Synchronization.",
       {48, 32, 294, 34}, kWarningText},
      {ui.lblRecommend, "To prevent potential data loss we strongly recommend you Synchronize before proceeding.",
       {48, 66, 294, 40}, kWarningText},
      {ui.cmdSynchronize, "Synchronize", {154, 112, 100, 28}},
      {ui.cmdCancel, "Cancel", {262, 112, 76, 28}},
  });
  // clang-format on
  ui.cmdCancel.SetCancel(true);
  // The flag is set before Hide, because hiding ends the modal Show and lets the caller of
  // ShowWarning go on to read it.
  ui.cmdSynchronize.Click = [this] {
    ThreadAddinState().ContinueRun = true;
    Hide();
  };
  // Esc presses this button too, through SetCancel.
  ui.cmdCancel.Click = [this] {
    ThreadAddinState().ContinueRun = false;
    Hide();
  };
}

void frmDirtyWarning::OnActivate() { FocusOn(UI().cmdSynchronize); }

// Returns nothing: the answer is ContinueRun, which is true afterwards only if "Synchronize" was
// pressed.
void frmDirtyWarning::ShowWarning() {
  ThreadAddinState().ContinueRun = false;
  Show(forms::ShowMode::Modal);
  Unload();
}

void frmFinish::OnLoad() {
  auto& ui = UI();
  SetCaption("Fenwold Tandera");
  SetStyle(kDialogStyle);
  Resize(Px(8460), Px(2805));
  // The header and the text tell how the run ended: LoadFinish sets them.
  // clang-format off
  LayOut({
      {ui.lblHeader, nullptr, {16, 12, 530, 28}, {.bold = true, .color = kHeadingGreen}},
      {ui.lblText, nullptr, {16, 44, 530, 36}},
      {ui.lblCarried, nullptr, {16, 84, 530, 36}},
      {ui.lblNote, "Contacts that neither have a last name nor a company name were not synchronized.",
       {16, 124, 530, 20}},
      {ui.chkViewLog, "View Sync Log File", {16, 150, 200, 22}},
      {ui.cmdOK, "OK", {470, 148, 76, 28}},
  });
  // clang-format on
  ui.cmdOK.SetDefault(true);
  // The log opens only on OK with the box ticked; leaving by the close box skips it.
  ui.cmdOK.Click = [this] {
    if (UI().chkViewLog.Value() == forms::vbChecked) winsys::ShellOpen(settings_.SyncLogPath());
    Hide();
  };
}

// One window serves both endings. A cancelled run shows just the header and the text: CarriedText
// is not called, and the note and the log check box are hidden. Everything is set before the modal
// Show, which holds this method until the window closes.
void frmFinish::LoadFinish(bool cancelled) {
  auto& ui = UI();
  ui.lblHeader.SetCaption(cancelled ? "Synchronization Cancelled" : "Synchronization Complete");
  ui.lblText.SetCaption(cancelled ? "Synchronization has been terminated by the user.  No changes have been made."
                                  : "You have completed synchronizing your contact manager with Fenwold.");
  ui.lblCarried.SetCaption(cancelled ? std::string() : CarriedText());
  ui.lblCarried.SetVisible(!cancelled);
  ui.lblNote.SetVisible(!cancelled);
  ui.chkViewLog.SetVisible(!cancelled);
  Show(forms::ShowMode::Modal);
  Unload();
}

void frmAbout::OnLoad() {
  auto& ui = UI();
  SetCaption("About Fenwold Tandera ");
  SetStyle(kDialogStyle);
  Resize(Px(6420), Px(3990));
  // Version numbers 3, 1 and 42 give "Version: 3.1.42". The string is a named local because LayOut
  // takes a bare pointer to its characters, which must stay valid through that call.
  const std::string version = "Version: " + std::to_string(version_.major) + "." + std::to_string(version_.minor) +
                              "." + std::to_string(version_.revision);
  // clang-format off
  LayOut({
      {ui.picArtwork, {0, 0, Px(6420), Px(3990)}},
      {ui.lblVersion, version.c_str(), {16, 150, 300, 20}, {.points = kHeadingPoints, .color = Rgb(252, 197, 81)}},
      {ui.lblLegal, "Fenwold Tandera keeps your Outlook contacts in step with your Fenwold customers and vendors.",
       {16, 180, 396, 36}},
      {ui.cmdClose, "&Close", {336, 228, 76, 28}},
  });
  // clang-format on
  ui.cmdClose.Click = [this] { Hide(); };
}

void frmAbout::OnActivate() { FocusOn(UI().cmdClose); }

}  // namespace pellamor::kantrell
