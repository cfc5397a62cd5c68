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
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "fwMerrowin/wizard/FolderSearch.h"
#include "fwMerrowin/wizard/frmMatch.h"
#include "pellamor/session/FWConnection.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/ScriptedDisplay.h"
#include "platform/mail/ContactStore.h"
#include "tests/fwMerrowin/wizard/MemoryLinks.h"

namespace {

namespace fs = std::filesystem;
using pellamor::automation::New;
using pellamor::automation::Ref;
using pellamor::bench_support::MeasureAgainst;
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

  pellamor::kantrell::test_support::MemoryLinks links;
  for (const std::string& listId : CustomerListIDs(floorProduct)) {
    RunLink record;
    record.ListID = listId;
    record.ReturnType = pellamor::veltrane::NoOutlookMatch;
    links.links.push_back(record);
  }
  RunLink contact;
  contact.CompanyName = "Harbour Lights";
  contact.ReturnType = pellamor::veltrane::NoFenwoldMatch;
  links.links.push_back(contact);

  pellamor::forms::ScriptedDisplay display;
  pellamor::forms::Desktop desktop(display);
  AddInSession session;
  session.links = &links;
  session.connection = New<pellamor::FWConnection>();
  session.reqPro = processor;
  session.ticket = ticket;
  frmMatch form(desktop, session);
  auto cancel = [&] {
    display.WhenShownModally("frmMatch", [](pellamor::forms::Form& shown) {
      pellamor::forms::ScriptedDisplay::Click(shown, "Command1", 1);
    });
  };

  // One call with the request log on, to count what the form sends.
  const fs::path log = fs::temp_directory_path() / "wizard-bench-requests.log";
  session.connection->SetDebugLogPath(log.string());
  cancel();
  form.LoadMatchForm(links.links.back());
  session.connection->SetDebugLogPath("");
  state.counters["requests"] = static_cast<double>(RequestsIn(log));
  fs::remove(log);

  MeasureAgainst(
      state, [&] { form.LoadMatchForm(links.links.back()); },
      [&] { benchmark::DoNotOptimize(floorProduct.ProcessRequest(pellamor::bench_support::CustomerQueryAll())); },
      cancel);
  state.counters["records"] = records;
}
BENCHMARK(BM_MatchForm)->Arg(2'000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// A store of `folders` contact folders under Contacts: 50 groups of the
// rest. Written into the store before the mail client opens it, as a store
// on disk would be: adding them one by one through the client looks the
// whole store over after each.
Ref<pellamor::mail::Application> StoreOfFolders(int folders) {
  auto store = pellamor::mail::NewMemoryStore();
  auto addFolder = [&](const std::string& path, const std::string& name) {
    store->CreateFolder(path);
    store->WriteFile(path, pellamor::mail::kDisplayNameFile, name);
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
BENCHMARK(BM_FolderWalk)->Arg(5'000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
