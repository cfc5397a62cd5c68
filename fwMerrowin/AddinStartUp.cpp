// The controller's start inside the mail client or for an outside client,
// its menu commands, and its end.
#include <exception>
#include <string>

#include "fwMerrowin/AddinConnection.h"
#include "fwMerrowin/AddinMenus.h"
#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinEnvironment.h"
#include "fwMerrowin/AddinHelp.h"
#include "fwMerrowin/AddinLog.h"
#include "fwMerrowin/AddinWindows.h"
#include "fwMerrowin/MailObjects.h"
#include "fwMerrowin/clsMerrowin.h"
#include "fwSyncDataShare/fwDatabases.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/EngineLog.h"
#include "fwSyncOutlook/dbManager.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/Host.h"
#include "platform/mail/Application.h"
#include "platform/mail/Explorer.h"

namespace pellamor::kantrell {
namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// A failure of the start, shown once; without a desktop it can only be logged.
void ShowStartFailure(const std::string& prefix) {
  // Reads the exception now being handled, so this function has to be called from inside a catch
  // block.
  const std::string description = veltrane::DescribeFailure(std::current_exception());
  SpitLog("InitHandler - " + prefix + description, 0);
  // AddinDesktop raises error 91 while the host has set no desktop, so the pointer is tested
  // first.
  if (ThreadAddinState().Desktop) AddinDesktop().MsgBox(prefix + description, forms::vbCritical, "Tandera");
}

}  // namespace

// Each step leans on earlier ones, so their order matters. The first std::exception skips the
// remaining steps and ends in ShowStartFailure; the caller gets no sign of it.
void clsMerrowin::InitHandler(const automation::Ref<mail::Application>& application) {
  AddinState& state = ThreadAddinState();
  // Started without a window (by automation): nothing is set up this session.
  if (!application->ActiveExplorer() && state.IsAddin) return;
  try {
    // Comes before the log lines below because SpitLog resolves its file against the data folder
    // held in the settings.
    SyncSettings().SetDataDir(GetDataDir());
    SpitLog(std::string("InitHandler - IsAddin: ") + TrueFalse(state.IsAddin), 0);
    SpitLog(std::string("InitHandler - IsActive: ") + TrueFalse(state.IsActive), 0);
    // CheckOLVersion and PrepareDatabase both take the application from the state, so it is stored
    // before they run.
    state.OLApp = application;
    CheckOLVersion();
    PrepareDatabase();
    mail_ = std::make_unique<MailObjects>(*this, application, state.IsAddin);
    SpitLog("Acquired Outlook application object.", 0);
    mail_->InitFolders();
    SpitLog("Acquired Outlook critical folders.", 0);
    // An outside client gets no menus. BuildMenus needs mail_ for the explorer's command bars and
    // the version flag that CheckOLVersion sets.
    if (state.IsAddin) BuildMenus();
    SpitLog("Starting Tandera Version " + std::to_string(kAddinVersionMajor) + "." +
                std::to_string(kAddinVersionMinor) + "." + std::to_string(kAddinVersionRevision),
            0);
    SpitLog("OS Specifications: " + forms::RunningOsVersion().Text(), 0);
    if (!SyncSettings().DontShowStartup()) Windows().LoadStartup(*this);
  } catch (const std::exception&) {
    ShowStartFailure("Error: ");
  }
}

void clsMerrowin::PrepareDatabase() {
  AddinState& state = ThreadAddinState();
  ombrise::fwSyncDataShare& settings = SyncSettings();
  SpitLog("Outlook starting (" + state.OLApp->Version() + ") ...", 0);
  settings.LoadFromManifest();
  SpitLog("Data loaded from manifest", 0);
  veltrane::dbManager& links = LinkDb();
  SpitLog("Database link created", 0);
  links.CreateDataBase();
  SpitLog("Database creation complete", 0);
  // With at least one database in the settings the links are kept as they are. Only an empty list
  // leads to the scrub, after which the thread's link database is dropped.
  if (settings.Databases()->Count() > 0) return;
  SpitLog("Database scrub initiated...", 0);
  links.ScrubDatabase();
  DropLinkDb();
  SpitLog("Database scrub complete...", 0);
}

void clsMerrowin::BuildMenus() {
  const forms::AddInFolder folder(ThreadAddinState().AddinFolder);
  // Loaded in every version of the mail client; an old one shows the
  // built-in face instead. A missing picture ends the start here.
  const SyncFacePictures pictures{folder.Picture("\\Images\\fwtandera.bmp").string(),
                                  folder.Picture("\\Images\\fwtandera_mask.bmp").string()};
  menus_ = std::make_unique<AddinMenus>([this](MenuCommand command) { RunCommand(command); });
  menus_->Build(*mail_->FollowedExplorer()->CommandBars(),
                ThreadAddinState().Outlook2000Mode ? std::nullopt : std::optional(pictures));
}

void clsMerrowin::RunCommand(MenuCommand command) {
  AddinState& state = ThreadAddinState();
  try {
    switch (command) {
      case MenuCommand::Synchronize:
        LetItRide(ktRunSync);
        break;
      case MenuCommand::Preferences:
        // Cleared first, so that a request left over from an earlier visit to the settings cannot
        // start the set-up wizard once LoadConfig returns.
        state.JumpStartRequested = false;
        Windows().LoadConfig();
        if (state.JumpStartRequested) LetItRide(ktRunWizard);
        break;
      case MenuCommand::CheckForUpdates:
        ShowWebPage(ktUpdatesPage);
        break;
      case MenuCommand::OnlineSupport:
        ShowWebPage(ktHelpPage);
        break;
      case MenuCommand::HelpContents:
        ShowHelpTopic(1);
        break;
      case MenuCommand::About:
      case MenuCommand::AboutModally:
        Windows().ShowAbout(command == MenuCommand::AboutModally);
        break;
    }
  } catch (const std::exception&) {
    // A command that fails leaves the mail client as it was.
    SpitLog("Menu command - ERROR: " + veltrane::DescribeFailure(std::current_exception()), 0);
  }
}

// Returns true when a run is already active and nothing was set up, false after a start was
// attempted. InitHandler handles its own failures, so false does not mean success. With IsAddin
// cleared, InitHandler goes on even without an explorer window.
bool clsMerrowin::ExternalInit() {
  AddinState& state = ThreadAddinState();
  if (state.IsActive) return true;
  state.IsAddin = false;
  if (!state.OLApp) state.OLApp = mail::Application::Open();
  InitHandler(state.OLApp);
  return false;
}

bool clsMerrowin::ExternalSync() {
  AddinState& state = ThreadAddinState();
  if (state.IsActive) return true;
  // Set before LetItRide, so that a call arriving on this thread during the run returns true and
  // starts no second one.
  state.IsActive = true;
  LetItRide(ktRunSync);
  state.IsActive = false;
  return false;
}

void clsMerrowin::DisconnectAddin() {
  try {
    // SaveToolbar writes the settings along with the toolbar's place, so the plain save is needed
    // only when no menus exist.
    if (menus_) menus_->SaveToolbar();
    else SyncSettings().SaveManifest(false);
    ShutDown();
  } catch (const std::exception&) {
    // The mail client goes on closing.
  }
}

void clsMerrowin::DumpLocalObjects() {
  SpitLog("DumpLocalObjects Initiated", 0);
  CloseFenwoldConnection();
  const auto logCounts = [this](const char* explorers, const char* inspectors) {
    if (!mail_ || mail_->Released()) return;
    SpitLog(explorers + std::to_string(mail_->Outlook().Explorers()->Count()), 0);
    SpitLog(inspectors + std::to_string(mail_->Outlook().Inspectors()->Count()), 0);
  };
  logCounts("Explorers Count: ", "Inspectors Count: ");
  if (menus_) menus_->Delete();
  const bool held = mail_ && !mail_->Released();
  if (held) {
    // Keeps its own reference to the application, because the end counts are taken after mail_ has
    // released its objects.
    const automation::Ref<mail::Application> outlook(&mail_->Outlook());
    mail_->Release();
    SpitLog("Explorers End Count: " + std::to_string(outlook->Explorers()->Count()), 0);
    SpitLog("Inspectors End Count: " + std::to_string(outlook->Inspectors()->Count()), 0);
  }
  // From here on MailNamespace raises error 91 until an application is stored again.
  ThreadAddinState().OLApp = nullptr;
}

}  // namespace pellamor::kantrell
