// The add-in's controller as an outside client drives it, with a user who
// accepts what each run proposes: the contacts of the mail client's store
// (a vCard folder per address book) are synchronised with the customers and
// vendors of the company file that the simulated product has open
// (PELLAMOR_COMPANY_FILE). The first run sets the company file up with one
// address book, "<company> - Contacts", under the store's contacts, links the
// records to the contacts filed under their names and adds a contact for
// every other record; later runs carry the changes made on either side.
// It prints what the run linked, added and changed, what it left as issues,
// each change it could not carry with the contact's name and the reason, and
// how to list the contacts with khard. It exits non-zero when the run failed
// or any change was not carried.
//
//   pellamor-contact-sync
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/SyncFolders.h"
#include "fwMerrowin/AddinWindows.h"
#include "fwMerrowin/clsIssues.h"
#include "fwMerrowin/clsLinks.h"
#include "fwMerrowin/clsMerrowin.h"
#include "fwMerrowin/wizard/MappingPage.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwDatabases.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "pellamor/base/Company.h"
#include "pellamor/session/FWConnection.h"
#include "platform/fenwold/RequestProcessor.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/ScriptedDisplay.h"
#include "platform/mail/Application.h"
#include "platform/mail/MAPIFolder.h"
#include "platform/system/Paths.h"
#include "platform/system/TextFile.h"

namespace {

namespace kantrell = pellamor::kantrell;
namespace ombrise = pellamor::ombrise;
namespace veltrane = pellamor::veltrane;
using pellamor::automation::Ref;
using pellamor::automation::Variant;

constexpr int32_t olFolderContacts = 10;

// What the apply run does for a decision, as the summary counts it; nothing
// for a decision that changes nothing.
const char* ResultOf(veltrane::fwSyncActionType action) {
  switch (action) {
    case veltrane::OutlookAdd: return "added to the folder";
    case veltrane::OutlookMod: return "changed in the folder";
    case veltrane::FenwoldAdd: return "added to the company file";
    case veltrane::FenwoldMod: return "changed in the company file";
    default: return nullptr;
  }
}

// The address book of the company file's contacts, made on its first run.
Ref<pellamor::mail::MAPIFolder> ContactsFolder(const std::string& company) {
  const Ref<pellamor::mail::Folders> folders =
      kantrell::ThreadAddinState().OLApp->GetNamespace("MAPI")->GetDefaultFolder(olFolderContacts)->Folders();
  const std::string name = company + " - Contacts";
  for (int32_t i = 1; i <= folders->Count(); ++i)
    if (folders->Item(Variant(i))->Name() == name) return folders->Item(Variant(i));
  return folders->Add(name);
}

// What the user decides: every proposal as the run makes it. The wizard's
// other windows are not wanted by a user who accepts.
class AcceptingUser final : public kantrell::AddinWindows {
public:
  void LoadStartup(kantrell::clsMerrowin&) override {}
  void LoadConfig() override {}
  void ShowAbout(bool) override {}
  void LoadConfigWizard(kantrell::clsMerrowin&) override {}
  void ShowDirtyWarning() override { kantrell::ThreadAddinState().ContinueRun = true; }
  void ShowConnecting() override {}
  void CloseConnecting() override {}
  void ChangeStatusLabel(kantrell::ktActiveWindow, const std::string&) override {}
  void ShowTally(kantrell::TallyLabel, kantrell::TallyPage, const std::string&) override {}
  void NotifyWorkComplete(kantrell::ktActiveWindow, bool) override {}
  // The apply run's progress on the terminal, a line at every tenth of the way.
  void ShowProgress(int32_t, int32_t record, int32_t total) override {
    if (total <= 0 || record * 10 / total == shownTenth_) return;
    shownTenth_ = record * 10 / total;
    std::cerr << "pellamor-contact-sync: " << record << " of " << total << " records applied\n";
  }
  void ChangeFileName(const std::string&) override {}
  void ShowShuttingDown() override {}
  void CloseWaiting(bool) override {}

  void LoadConnErrorMsg(int32_t index, const std::string& description) override {
    if (index == kantrell::kCriticalError)
      std::cerr << "pellamor-contact-sync: the synchronisation failed: " << description << "\n";
    else
      std::cerr << "pellamor-contact-sync: no connection to the company file (error dialog " << index << ") "
                << description << "\n";
  }
  void LoadFinish(bool cancelled) override { finished = !cancelled; }

  void LoadWizard(kantrell::clsMerrowin& controller, bool firstRun) override {
    kantrell::AddinState& state = kantrell::ThreadAddinState();
    state.ActiveWindow = kantrell::ktWizard;
    state.WizardCancelled = false;
    kantrell::Links().Clear();
    if (firstRun) SetUpCompanyFile();
    const Ref<ombrise::fwDatabase> active = kantrell::SyncSettings().ActiveDB();
    first = active->SyncInitialPending();
    controller.InvokeBackThreadWork(first);
    CountDecisions();
    state.ContinueRun = !state.EngineConnectFailed && !state.RunFailed;
  }
  // The apply run; what it could not carry is not counted as done.
  void LoadWaiting(kantrell::clsMerrowin& controller) override {
    controller.DoSync();
    failures = controller.FailedLinks();
    for (const veltrane::LinkFailure& failure : failures)
      if (const char* result = ResultOf(failure.action); result && --counts[result] == 0) counts.erase(result);
  }

  bool first = false;
  bool finished = false;
  std::map<std::string, int> counts;
  std::vector<veltrane::LinkFailure> failures;

private:
  int32_t shownTenth_ = -1;

  // The settings a first run's wizard stores when the user keeps its choices.
  static void SetUpCompanyFile() {
    const pellamor::FWConnection& connection = *kantrell::ThreadAddinState().FwConn;
    const std::string name = connection.Company()->Name();
    ombrise::fwSyncDataShare& settings = kantrell::SyncSettings();
    const Ref<ombrise::fwDatabase> db = settings.Databases()->Add(connection.CompanyPath(), name, std::string());
    const std::string folder = ContactsFolder(name)->EntryID();
    db->SetSyncInitialPending(true);
    db->SetIncludeCustomers(true);
    db->SetIncludeVendors(true);
    db->SetInitialRun(ombrise::RunBoth);
    db->SetSyncFolderID(folder);
    db->SetCustFolderID(folder);
    db->SetVendFolderID(folder);
    db->SetSyncConflictAction(ombrise::fwRaiseConflict);
    kantrell::StoreDefaultMappings(*db);
    settings.SetActiveDB(db);
    settings.SaveManifest(false);
  }

  void CountDecisions() {
    counts.clear();
    kantrell::clsLinks& links = kantrell::Links();
    for (const Ref<kantrell::clsLink>& link : links) {
      if (link->ReturnType() == veltrane::LinkSuccess) ++counts["linked by name"];
      if (const char* result = ResultOf(link->UserAction()))
        ++counts[result];
      else if (link->ReturnType() == veltrane::NoFenwoldMatch)
        ++counts["contacts without a record, left alone"];
    }
  }
};

// A khard configuration over the folder, beside the store.
std::filesystem::path WriteKhardConfig(const std::filesystem::path& book) {
  const std::filesystem::path config = book.parent_path().parent_path() / "khard-contact-sync.conf";
  pellamor::winsys::WriteTextFile(config, "[addressbooks]\n[[company]]\npath = " + book.string() +
                                              "\n[general]\ndefault_action = list\n[vcard]\npreferred_version = 4.0\n");
  return config;
}

}  // namespace

int main() {
  pellamor::fenwold::RegisterRequestProcessor();
  // No window appears: a message box is answered with its first button and
  // printed at the end.
  pellamor::forms::ScriptedDisplay display;
  pellamor::forms::Desktop desktop(display);
  AcceptingUser user;
  kantrell::AddinState& state = kantrell::ThreadAddinState();
  state.Desktop = &desktop;
  state.Windows = &user;
  state.CurrentProfile = [] { return std::string("Outlook"); };

  const Ref<kantrell::clsMerrowin> controller = pellamor::automation::New<kantrell::clsMerrowin>();
  controller->ExternalInit();
  controller->ExternalSync();

  for (const pellamor::forms::MessageBox& box : display.MessageBoxes())
    std::cout << "[" << box.title << "] " << box.text << "\n";
  const Ref<ombrise::fwDatabase> active = kantrell::SyncSettings().ActiveDB();
  if (!user.finished || !active || state.RunFailed) {
    std::cerr << "pellamor-contact-sync: the synchronisation did not complete; see the debug log in "
              << kantrell::SyncSettings().DataDir() << "\n";
    controller->ShutDown();
    return 1;
  }
  const Ref<pellamor::mail::MAPIFolder> folder = kantrell::GetFolder(active->SyncFolderID());
  const std::filesystem::path book = pellamor::winsys::MailStoreRoot() / folder->Path();
  std::cout << "Contact synchronisation of " << active->CompanyName() << " with the address book \""
            << folder->Name() << "\" (" << book.string() << "), " << (user.first ? "first run" : "a later run")
            << ":\n";
  if (user.counts.empty() && user.failures.empty())
    std::cout << "  nothing changed on either side since the last run\n";
  for (const auto& [what, count] : user.counts) std::cout << "  " << count << " " << what << "\n";
  std::cout << "  " << kantrell::Issues().Count() << " left as issues (changed on both sides, or refused)\n";
  if (!user.failures.empty()) {
    std::cout << "  " << user.failures.size() << " not carried, left for the next run:\n";
    for (const veltrane::LinkFailure& failure : user.failures)
      std::cout << "    " << failure.name << " (to be " << ResultOf(failure.action) << "): " << failure.reason << "\n";
  }
  std::cout << "The contacts: khard -c " << WriteKhardConfig(book).string() << " list\n";
  controller->ShutDown();
  return user.failures.empty() ? 0 : 1;
}
