// The add-in's controller as an outside client drives it, with a user who
// accepts what each run proposes: the contacts of the mail client's store
// (a vCard folder per address book) are synchronised with the customers and
// vendors of the company file that the simulated product has open
// (--company, else PELLAMOR_COMPANY_FILE). The first run sets the company file up with one
// address book, "<company> - Contacts", under the store's contacts, links the
// records to the contacts filed under their names and adds a contact for
// every other record; later runs carry the changes made on either side.
// It prints what the run linked, added and changed, each change it could not
// carry with the contact's name and the reason, each contact changed on both
// sides with the fields in which they differ and how to resolve that, and how
// to list the contacts with khard. It exits non-zero when the run failed, a
// change was not carried or a conflict is left; every failure ends in a
// message, never an abort.
//
//   pellamor-contact-sync [--company FILE] [--mail-store FOLDER] [--settings FOLDER] | --help | --version
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/SyncFolders.h"
#include "fwMerrowin/AddinWindows.h"
#include "fwMerrowin/IssueRecords.h"
#include "fwMerrowin/clsIssues.h"
#include "fwMerrowin/clsLinks.h"
#include "fwMerrowin/clsMerrowin.h"
#include "fwMerrowin/wizard/MappingPage.h"
#include "fwMerrowin/wizard/SmallDialogs.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwDatabases.h"
#include "fwSyncDataShare/LocalFile.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/EngineLog.h"
#include "pellamor/base/Company.h"
#include "pellamor/session/FWConnection.h"
#include "platform/automation/Text.h"
#include "platform/fenwold/CompanyFile.h"
#include "platform/fenwold/Product.h"
#include "platform/fenwold/RequestProcessor.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/ScriptedDisplay.h"
#include "platform/mail/Application.h"
#include "platform/mail/MAPIFolder.h"
#include "platform/system/Paths.h"
#include "platform/system/TextFile.h"
#include "platform/system/tools/CommandLine.h"

namespace {

namespace kantrell = pellamor::kantrell;
namespace ombrise = pellamor::ombrise;
namespace veltrane = pellamor::veltrane;
namespace tools = pellamor::winsys::tools;
using pellamor::automation::Ref;

constexpr tools::ToolDescription kTool{
    "pellamor-contact-sync", "[--company FILE] [--mail-store FOLDER] [--settings FOLDER] | --help | --version",
    "Synchronises the contacts of the mail client's store with the customers and vendors of a\n"
    "company file, as the mail client's add-in does for a user who accepts what each run proposes.\n"
    "The first run sets the company file up with the address book \"<company> - Contacts\" and links\n"
    "or adds a contact for every record; later runs carry what changed on either side. It prints\n"
    "what the run did, each change it could not carry and each contact changed on both sides (a\n"
    "conflict, left until it is resolved), and the khard command that lists the contacts.\n\n"
    "Exit status: 0 when every change was carried and no conflict is left; 1 when the run failed, a\n"
    "change was not carried or a conflict is left; 2 for a wrong call (and for a company file that is\n"
    "not there or not one, before anything is made).\n\n"
    "  --company FILE       the company file (else $PELLAMOR_COMPANY_FILE, else the file that the\n"
    "                       product's ini file under $PELLAMOR_DRIVE_ROOT names)\n"
    "  --mail-store FOLDER  the mail client's store, a vCard folder per address book: a folder that\n"
    "                       is there (else $PELLAMOR_MAIL_STORE, else\n"
    "                       ${XDG_DATA_HOME:-~/.local/share}/pellamor/mail, made when it is not there)\n"
    "  --settings FOLDER    the folder that holds the synchronisation's settings, link database\n"
    "                       and logs under Brennick/Tandera (else $PELLAMOR_COMMON_APPDATA, else\n"
    "                       ${XDG_DATA_HOME:-~/.local/share}/pellamor/common-appdata), unless the\n"
    "                       registry stand-in ($PELLAMOR_REGISTRY_FILE) names a Common AppData folder\n"
    "  --help               print this help and exit\n"
    "  --version            print the version and exit\n"};

// The places a run works on, each an option that stands for the variable
// that the system's components read.
struct PlaceOption {
  std::string_view option;
  const char* variable;
};
constexpr PlaceOption kCompanyOption{"--company", "PELLAMOR_COMPANY_FILE"};
constexpr PlaceOption kMailStoreOption{"--mail-store", "PELLAMOR_MAIL_STORE"};
constexpr PlaceOption kSettingsOption{"--settings", "PELLAMOR_COMMON_APPDATA"};
constexpr PlaceOption kPlaceOptions[] = {kCompanyOption, kMailStoreOption, kSettingsOption};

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
  for (const Ref<pellamor::mail::MAPIFolder>& folder : *folders)
    if (folder->Name() == name) return folder;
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
  // The apply run's progress, shown only where a person watches and wiped
  // when the run ends: the summary alone says what was carried.
  void ShowProgress(int32_t, int32_t record, int32_t total) override {
    if (!progress_) progress_.emplace(kTool, "going through the proposed changes", total);
    progress_->Advance(record);
  }
  void ChangeFileName(const std::string&) override {}
  void ShowShuttingDown() override {}
  void CloseWaiting(bool) override {}

  // The add-in's own words for why it could not connect or run.
  void LoadConnErrorMsg(int32_t index, const std::string& description) override {
    const kantrell::ConnectionErrorText& text = kantrell::ConnectionErrorOf(index);
    std::cerr << kTool.name << ": " << text.status << ": " << (text.description ? text.description : description);
    if (text.callToAction) std::cerr << " " << text.callToAction;
    std::cerr << "\n";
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
    progress_.reset();
    failures = controller.FailedLinks();
    for (const veltrane::LinkFailure& failure : failures)
      if (const char* result = ResultOf(failure.action); result && --carried[result] == 0) carried.erase(result);
  }

  bool first = false;
  bool finished = false;
  // What the run carried, by what it did to a record or contact; what it
  // left: the changes it could not carry and the contacts without a record.
  // The issues it left (conflicts) are the controller's.
  std::map<std::string, int> carried;
  std::vector<veltrane::LinkFailure> failures;
  int contactsLeftAlone = 0;

private:
  std::optional<tools::ProgressOnTerminal> progress_;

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
    carried.clear();
    contactsLeftAlone = 0;
    kantrell::clsLinks& links = kantrell::Links();
    for (const Ref<kantrell::clsLink>& link : links) {
      if (link->ReturnType() == veltrane::LinkSuccess) ++carried["linked by name"];
      if (const char* result = ResultOf(link->UserAction()))
        ++carried[result];
      else if (link->ReturnType() == veltrane::NoFenwoldMatch)
        ++contactsLeftAlone;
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

// A value of a conflict on one line, quoted: its line breaks as ", ".
std::string Quoted(const std::string& value) {
  return "\"" + pellamor::automation::Replace(value, "\r\n", ", ") + "\"";
}

// An issue the run left, by its name; an error with its reason, a conflict
// with each field in which the record and its contact differ.
void PrintIssue(const kantrell::clsIssue& issue) {
  std::cout << "    " << issue.Name();
  if (const Ref<kantrell::clsErrorObj> error = issue.Issue().As<kantrell::clsErrorObj>())
    std::cout << ": " << error->ErrorDescription();
  const Ref<kantrell::clsConflictObj> conflict = issue.Issue().As<kantrell::clsConflictObj>();
  if (issue.IssueType() != kantrell::ktConflict || !conflict) {
    std::cout << "\n";
    return;
  }
  std::cout << " (" << (conflict->EntType() == veltrane::fwCust ? "customer" : "vendor")
            << "), changed on both sides:\n";
  for (const Ref<kantrell::clsConflictItem>& item : *conflict->ConflictItems())
    std::cout << "      " << item->FenwoldField() << " " << Quoted(item->FenwoldValue()) << " in the company file, "
              << item->OutlookField() << " " << Quoted(item->OutlookValue()) << " on the card\n";
}

// A word that the shell reads back as it stands: quoted unless it holds
// only the characters of a plain path.
std::string ShellWord(const std::string& text) {
  constexpr std::string_view kPlain =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_/.,:@%+=-";
  if (!text.empty() && text.find_first_not_of(kPlain) == std::string::npos) return text;
  return "'" + pellamor::automation::Replace(text, "'", "'\\''") + "'";
}

// The places the run worked on, each with the option that names it.
using Places = std::vector<std::pair<PlaceOption, std::string>>;

Places PlacesOfRun(const ombrise::fwDatabase& company) {
  return {{kCompanyOption, company.FilePath()},
          {kMailStoreOption, pellamor::winsys::MailStoreRoot().string()},
          {kSettingsOption, pellamor::winsys::CommonAppData().string()}};
}

// The command that runs the same synchronisation again.
std::string SyncCommand(const Places& places) {
  std::string command(kTool.name);
  for (const auto& [place, value] : places) command += " " + std::string(place.option) + " " + ShellWord(value);
  return command;
}

// The variables that start another of the system's programs over the same places.
std::string PlaceVariables(const Places& places) {
  std::string variables;
  for (const auto& [place, value] : places) variables += std::string(place.variable) + "=" + ShellWord(value) + " ";
  return variables;
}

// How the user resolves the issues of the company file's run.
void PrintHowToResolve(const Places& places) {
  std::cout << "To resolve an issue, choose the side that is correct in the add-in's wizard: start the mail\n"
               "client with the add-in over the same company file, store and settings,\n"
               "  "
            << PlaceVariables(places)
            << "pellamor-mail-host --window PREFIX/lib/pellamor/kantrell.addin\n"
               "(PREFIX being where the package is installed), choose Fenwold > Synchronize Contacts and\n"
               "decide each on the page \"Resolve Contact Record Conflicts\"; or make the two sides agree (the\n"
               "record in the company file, or the card, say with khard edit) and run the same\n"
               "synchronisation again:\n  "
            << SyncCommand(places) << "\nUntil then the contact is not synchronised.\n";
}

// What the run carried and what it left, each said once.
void PrintSummary(const AcceptingUser& user) {
  const kantrell::clsIssues& issues = kantrell::Issues();
  if (user.carried.empty() && user.failures.empty() && user.contactsLeftAlone == 0 && issues.Count() == 0)
    std::cout << "  nothing changed on either side since the last run\n";
  for (const auto& [what, count] : user.carried) std::cout << "  " << count << " " << what << "\n";
  if (user.contactsLeftAlone > 0)
    std::cout << "  " << user.contactsLeftAlone << " contacts without a record, left alone\n";
  if (issues.Count() > 0) {
    std::cout << "  " << issues.Count() << " left as issues until resolved:\n";
    for (const Ref<kantrell::clsIssue>& issue : issues) PrintIssue(*issue);
  }
  if (!user.failures.empty()) {
    std::cout << "  " << user.failures.size() << " not carried, left for the next run:\n";
    for (const veltrane::LinkFailure& failure : user.failures)
      std::cout << "    " << failure.name << " (to be " << ResultOf(failure.action) << "): " << failure.reason << "\n";
  }
}

// Why a run that did not complete stopped, as far as the program knows, and where to read more.
int Incomplete() {
  const ombrise::fwSyncDataShare& settings = kantrell::SyncSettings();
  return tools::Failed(kTool, "the synchronisation did not complete; see the debug log " +
                                  ombrise::LocalFile(settings.SpitLogPath(), settings.DataDir()).string());
}

// What the run did, as the user is told it; the exit status.
int Report(const AcceptingUser& user, const pellamor::forms::ScriptedDisplay& display) {
  for (const pellamor::forms::MessageBox& box : display.MessageBoxes())
    std::cout << "[" << box.title << "] " << box.text << "\n";
  const Ref<ombrise::fwDatabase> active = kantrell::SyncSettings().ActiveDB();
  if (!user.finished || !active || kantrell::ThreadAddinState().RunFailed) return Incomplete();
  const Ref<pellamor::mail::MAPIFolder> folder = kantrell::GetFolder(active->SyncFolderID());
  const std::filesystem::path book = pellamor::winsys::MailStoreRoot() / folder->Path();
  std::cout << "Contact synchronisation of " << active->CompanyName() << " with the address book \""
            << folder->Name() << "\" (" << book.string() << "), " << (user.first ? "first run" : "a later run")
            << ":\n";
  PrintSummary(user);
  const bool issuesLeft = kantrell::Issues().Count() > 0;
  if (issuesLeft) PrintHowToResolve(PlacesOfRun(*active));
  const std::filesystem::path khardConfig = WriteKhardConfig(book);
  std::cout << "The contacts: khard -c " << khardConfig.string() << " list\n";
  return user.failures.empty() && !issuesLeft ? 0 : tools::kFailed;
}

// Runs the synchronisation over the company file that the product has open
// and reports it; the exit status.
int Synchronise() {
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
  int status = tools::kFailed;
  try {
    controller->ExternalInit();
    controller->ExternalSync();
    status = Report(user, display);
  } catch (...) {
    // The controller lets the mail client and the company file go however
    // the run ends.
    controller->ShutDown();
    throw;
  }
  controller->ShutDown();
  return status;
}

// Reads the options into the variables that they stand for, as absolute
// paths; what is wrong with the call, if anything.
std::optional<std::string> ReadPlaceOptions(std::span<char* const> arguments) {
  for (size_t index = 0; index < arguments.size(); ++index) {
    const std::string argument = arguments[index];
    const PlaceOption* place = std::ranges::find(kPlaceOptions, argument, &PlaceOption::option);
    if (place == std::ranges::end(kPlaceOptions))
      return tools::IsOption(argument) ? "unknown option " + argument
                                       : "unexpected argument " + argument + ": name the company file with " +
                                             std::string(kCompanyOption.option) + " FILE";
    const std::string value = index + 1 < arguments.size() ? arguments[++index] : "";
    if (value.empty() || tools::IsOption(value)) return argument + " needs a path";
    const std::filesystem::path path = std::filesystem::absolute(value);
    // A store that is not there is a misspelt one: only the default store is made.
    if (place->option == kMailStoreOption.option && !std::filesystem::is_directory(path))
      return "there is no mail store at " + path.string() + " (" + argument + " names a folder that is there)";
    setenv(place->variable, path.c_str(), 1);
  }
  return std::nullopt;
}

// What keeps the run from the company file that the product has open (the
// option's, the variable's or the product's own), before anything is made.
std::optional<std::string> CompanyProblem() {
  const std::string company = pellamor::fenwold::OpenCompanyFileName();
  if (company.empty())
    return "no company file was named: name one with " + std::string(kCompanyOption.option) + " FILE";
  return pellamor::fenwold::CompanyFileProblem(pellamor::fenwold::LocalCompanyPath(company));
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = tools::Arguments(argc, argv);
  if (tools::AnsweredHelpOrVersion(kTool, arguments)) return 0;
  if (const std::optional<std::string> problem = ReadPlaceOptions(arguments)) return tools::Misused(kTool, *problem);
  if (const std::optional<std::string> problem = CompanyProblem()) return tools::Misused(kTool, *problem);
  // Every failure ends in a message and the exit status, after what the run
  // printed so far.
  try {
    return Synchronise();
  } catch (...) {
    std::cout.flush();
    return tools::Failed(kTool, veltrane::DescribeFailure(std::current_exception()));
  }
}
