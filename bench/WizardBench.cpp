// The sync wizard's two walks that grow with the user's data, headless, each
// against the bare work it cannot do without in the same run (the counter
// `ratio` is how many times slower the window is):
//   MatchForm   the manual match form over 2,000 records that found no
//               contact: the connection joined again and each record read by
//               its ListID, against the product answering one query for all
//               the company's customers; `requests` is how many requests the
//               form sent, counted in the library's request log
//   FolderWalk  the folder page's search over a store of 5,000 contact
//               folders, events let run at each, against walking the same
//               folders through the mail layer alone
//   ReviewPages the review pages' work on a run of 20,000 links in a company
//               of 20,000 customers: the names read once, the new contacts
//               checked against them, the category grid filled, one category
//               applied to all its 10,000 rows at once, and the accept tree
//               filled, against reading the names and walking the links once
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/clsLinks.h"
#include "fwMerrowin/wizard/FolderSearch.h"
#include "fwMerrowin/wizard/WizardReview.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/CompanyRecords.h"
#include "pellamor/extensions/GenericReaders.h"
#include "fwMerrowin/wizard/frmMatch.h"
#include "pellamor/session/FWConnection.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/ScriptedDisplay.h"
#include "platform/mail/ContactStore.h"

namespace {

namespace fs = std::filesystem;
using pellamor::automation::New;
using pellamor::automation::Ref;
using pellamor::bench_support::MeasureAgainst;
using pellamor::bench_support::TimedRuns;
using namespace pellamor::kantrell;

std::vector<std::string> CustomerListIDs(pellamor::bench_support::ProductSession& product) {
  pugi::xml_document answer;
  const std::string response = product.ProcessRequest(pellamor::bench_support::CustomerQueryAll());
  answer.load_buffer(response.data(), response.size());
  std::vector<std::string> ids;
  for (const auto& found : answer.select_nodes("//CustomerRet/ListID")) ids.emplace_back(found.node().text().get());
  return ids;
}

size_t RequestsIn(const fs::path& log) {
  std::ifstream lines(log);
  size_t requests = 0;
  for (std::string line; std::getline(lines, line);) requests += line.starts_with("<OUTGOING>") ? 1 : 0;
  return requests;
}

void BM_MatchForm(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const pellamor::bench_support::SampleFile company(records);
  pellamor::bench_support::ProductSession floorProduct(company.Path());
  const auto processor = New<pellamor::fenwold::RequestProcessor>();
  processor->OpenConnection("", "Tandera");
  const std::string ticket = processor->BeginSession(company.Path().string(), 2);

  clsLinks& links = Links();
  for (const std::string& listId : CustomerListIDs(floorProduct)) {
    const Ref<clsLink> record = links.Add(listId);
    record->SetListID(listId);
    record->SetEntType(pellamor::veltrane::fwCust);
    record->SetReturnType(pellamor::veltrane::NoOutlookMatch);
  }
  const Ref<clsLink> contact = links.Add("Harbour Lights");
  contact->SetCompanyName("Harbour Lights");
  contact->SetReturnType(pellamor::veltrane::NoFenwoldMatch);

  pellamor::forms::ScriptedDisplay display;
  pellamor::forms::Desktop desktop(display);
  AddinState& addin = ThreadAddinState();
  addin.FwConn = New<pellamor::FWConnection>();
  addin.ReqProcessor = processor;
  addin.SessionTicket = ticket;
  frmMatch form(desktop);
  auto cancel = [&] {
    display.WhenShownModally("frmMatch", [](pellamor::forms::Form& shown) {
      pellamor::forms::ScriptedDisplay::Click(shown, "Command1", 1);
    });
  };

  // One call with the request log on, to count what the form sends.
  const pellamor::bench_support::TempFile log("wizard-bench-requests.log");
  addin.FwConn->SetDebugLogPath(log.Path());
  cancel();
  form.LoadMatchForm(*contact);
  addin.FwConn->SetDebugLogPath("");
  state.counters["requests"] = static_cast<double>(RequestsIn(log.Path()));

  MeasureAgainst(
      state, [&] { form.LoadMatchForm(*contact); },
      [&] { benchmark::DoNotOptimize(floorProduct.ProcessRequest(pellamor::bench_support::CustomerQueryAll())); },
      cancel);
  state.counters["records"] = records;
  addin.Reset();
}
BENCHMARK(BM_MatchForm)->Arg(2'000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// A store of `folders` contact folders under Contacts: 50 groups of the
// rest. Written into the store before the mail client opens it, as a store
// on disk would be: adding them one by one through the client looks the
// whole store over after each.
Ref<pellamor::mail::Application> StoreOfFolders(int folders) {
  auto store = pellamor::mail::NewMemoryStore();
  auto addFolder = [&](const std::string& path, const std::string& name) {
    store->CreateFolder(path, pellamor::mail::kDisplayNameFile, name);
  };
  constexpr int kGroups = 50;
  for (int group = 0; group < kGroups; ++group) {
    const std::string parent = std::string(pellamor::mail::kContactsFolderID) + "/group-" + std::to_string(group);
    addFolder(parent, "Group " + std::to_string(group));
    for (int child = 1; child < folders / kGroups; ++child)
      addFolder(parent + "/folder-" + std::to_string(group) + "-" + std::to_string(child),
                "Folder " + std::to_string(child));
  }
  return New<pellamor::mail::Application>(std::move(store), [](const std::string&) {});
}

int64_t BareWalk(pellamor::mail::Folders& folders) {
  int64_t visited = 0;
  const int32_t count = folders.Count();
  for (int32_t at = 1; at <= count; ++at) {
    const auto folder = folders.Item(at);
    benchmark::DoNotOptimize(folder->EntryID());
    visited += 1 + BareWalk(*folder->Folders());
  }
  return visited;
}

struct FolderPage {
  pellamor::forms::Form& form;
  pellamor::forms::ListBox lstFolders{form, "lstFolders"};
  pellamor::forms::Timer Timer2{form, "Timer2"};
};

class FolderPageForm : public pellamor::forms::FormWith<FolderPage> {
public:
  explicit FolderPageForm(pellamor::forms::Desktop& desktop) : FormWith(desktop, "frmWizard") {}
};

void BM_FolderWalk(benchmark::State& state) {
  const auto outlook = StoreOfFolders(static_cast<int>(state.range(0)));
  const auto databases = New<pellamor::ombrise::fwDatabases>();
  pellamor::forms::ScriptedDisplay display;
  pellamor::forms::Desktop desktop(display);
  FolderPageForm page(desktop);
  int64_t visited = 0;
  MeasureAgainst(
      state,
      [&] {
        page.UI().lstFolders.Clear();
        FolderSearch search(desktop, page.UI().lstFolders, page.UI().Timer2);
        search.FillFolderList(*outlook->GetNamespace("MAPI"), *databases, false, [] { return true; });
        visited = search.Visited();
      },
      [&] { benchmark::DoNotOptimize(BareWalk(*outlook->GetNamespace("MAPI")->Folders())); });
  state.counters["folders"] = static_cast<double>(visited);
  state.counters["rows"] = page.UI().lstFolders.ListCount();
}
BENCHMARK(BM_FolderWalk)->Arg(5'000)->Apply(TimedRuns);

// Half the links are contacts new to the company, to be added (their names
// checked for duplicates, their rows in the category grid); the other half
// are linked contacts changed on the mail client's side (leaves of the tree).
void AddReviewLinks(clsLinks& links, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string id = std::to_string(i);
    const Ref<clsLink> link = links.Add("Contact " + id);
    link->SetEntryID("entry-" + id);
    link->SetFileAs("Contact " + id);
    link->SetEntType(pellamor::veltrane::fwCust);
    const bool added = i % 2 == 0;
    link->SetReturnType(added ? pellamor::veltrane::NoFenwoldMatch : pellamor::veltrane::LinkSuccess);
    link->SetUserAction(added ? pellamor::veltrane::FenwoldAdd : pellamor::veltrane::OutlookMod);
    if (added) link->SetStatusAction(pellamor::veltrane::addCustomer);
  }
}

void BM_ReviewPages(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const pellamor::bench_support::SampleFile company(records);
  const auto processor = New<pellamor::fenwold::RequestProcessor>();
  processor->OpenConnection("", "Tandera");
  const std::string ticket = processor->BeginSession(company.Path().string(), 2);
  const auto connection = New<pellamor::FWConnection>();
  connection->SetRequestProcessor(processor, ticket);
  connection->Connect("", "Tandera", pellamor::fwOpenModeDontCare, std::string());

  AddinState& addin = ThreadAddinState();
  addin.SyncSettings = New<pellamor::ombrise::fwSyncDataShare>();
  const auto active = addin.SyncSettings->Databases()->Add(company.Path().string(), "Sample", std::string());
  active->SetIncludeCustomers(true);
  active->SetIncludeVendors(true);
  addin.SyncSettings->SetActiveDB(active);
  AddReviewLinks(Links(), records);

  pellamor::forms::ScriptedDisplay display;
  pellamor::forms::Desktop desktop(display);
  const pellamor::forms::AddInFolder folder{fs::temp_directory_path()};
  WizardReview pages;
  frmWizard wizard(desktop, pages, folder, WizardCompany{company.Path().string(), "Sample"});
  for (const int box : {0, 2}) wizard.UI().chkEntitySelect[box].SetValue(pellamor::forms::vbChecked);
  // Shown on the category page, so that its controls take the clicks.
  wizard.Show(pellamor::forms::ShowMode::Modeless);
  wizard.GoToPage(kPageCategories);
  ReviewControls& review = wizard.UI().review;

  MeasureAgainst(
      state,
      [&] {
        pages.BeginOpening();
        pages.DetermineSize();
        pages.CheckDuplicates();
        pages.FillCategoryGrid();
        review.Spread1.UserSelectRows({1, review.Spread1.MaxRows()}, false);
        // Customer: what the rows say already, so that every iteration does the same work.
        review.cboTypeApply.UserChoose(1);
        if (!pellamor::forms::ScriptedDisplay::Click(wizard, "cmdTypeApply")) std::abort();
        pages.FillAcceptTree();
      },
      [&] {
        const Ref<pellamor::ListEntries> names = pellamor::veltrane::NameListEntries(pellamor::veltrane::fwCust);
        names->GetByActiveStatus(pellamor::fwStatusAny);
        int64_t added = 0;
        clsLinks& links = Links();
        for (int32_t position = 1; position <= links.Count(); ++position)
          added += links.Item(pellamor::automation::Variant(position))->UserAction() == pellamor::veltrane::FenwoldAdd;
        benchmark::DoNotOptimize(added);
      });
  state.counters["links"] = Links().Count();
  state.counters["rows"] = wizard.UI().review.Spread1.MaxRows();
  wizard.Unload();
  addin.Reset();
}
BENCHMARK(BM_ReviewPages)->Arg(20'000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
