// The engine's passes at the sizes a company reaches, each against the bare
// product work it cannot do without (the counter `ratio` is how many times
// slower the engine is), with `requests` the requests the engine sent to the
// product in one run:
//   InitialLinks/N  the initial link pass over N customers and N contacts
//                   filed under their names (1,000 and 10,000: linear when
//                   `us_per_record` stays), against the product answering
//                   one query for every customer
//   ApplyLinks      the apply run of 2,000 links, 1,000 contacts changed from
//                   their customers and 1,000 customers from their contacts,
//                   against the product answering a query by list ID for
//                   each link
//   FirstRun/N      a company file's whole first run into an empty folder:
//                   the company read and the link pass, then the apply run
//                   that makes a contact of each of the N customers (1,000
//                   and 10,000), against the product answering one query for
//                   every customer and the cards' bytes written as files of
//                   their own with one sync of the file system
// The contacts lie in a vdir, the company file in the simulated product.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "fwMerrowin/clsLinks.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwDatabases.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/EngineState.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/session/FWConnection.h"
#include "fwSyncOutlook/dbManager.h"
#include "fwSyncOutlook/dbManagerItem.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "platform/automation/Dispatch.h"
#include "platform/mail/Application.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Items.h"
#include "platform/fenwold/Product.h"
#include "platform/mail/MAPIFolder.h"

namespace {

namespace fs = std::filesystem;
using pellamor::automation::Arguments;
using pellamor::automation::New;
using pellamor::automation::Ref;
using pellamor::automation::Variant;
using pellamor::bench_support::MeasureAgainst;
using pellamor::bench_support::TimedRuns;
using namespace pellamor::veltrane;

// The product's request processor, reached by name as the library reaches
// it, counting the requests it is sent.
class CountingProcessor : public pellamor::automation::Object {
public:
  explicit CountingProcessor(Ref<pellamor::fenwold::RequestProcessor> product) : product_(std::move(product)) {}

  int requests = 0;

  const pellamor::automation::MemberTable* Members() const noexcept override {
    static const pellamor::automation::MemberTable table(
        "CountingProcessor", {Forward("ProcessRequest"), Forward("FWXMLVersionsForSession"),
                              Forward("GetCurrentCompanyFileName"), Forward("OpenConnection"),
                              Forward("BeginSession"), Forward("EndSession"), Forward("CloseConnection"),
                              Forward("MajorVersion"), Forward("MinorVersion")});
    return &table;
  }

private:
  // The member's name rides in its data, so one invoker forwards them all.
  static pellamor::automation::Member Forward(const char* name) {
    return {name, pellamor::automation::MemberKind::Method, &CountingProcessor::Call,
            pellamor::automation::DispidNone, name};
  }
  static Variant Call(pellamor::automation::Object& self, Arguments& args, const void* data) {
    auto& counting = static_cast<CountingProcessor&>(self);
    const std::string_view name = static_cast<const char*>(data);
    if (name == "ProcessRequest") ++counting.requests;
    return pellamor::automation::Invoke(*counting.product_, name, args);
  }

  Ref<pellamor::fenwold::RequestProcessor> product_;
};

// The machine of the process: the data folder's paths are read once.
const pellamor::bench_support::TemporaryMachine& Machine() {
  static const pellamor::bench_support::TemporaryMachine machine("engine-bench");
  return machine;
}

// Whether the sync folder starts with a contact for every customer or empty.
enum class Contacts { OneACustomer, None };

// A data folder with the link database and settings, a company file of
// `customers` customers (jobs among them) open in the product, and a sync folder in a vdir
// holding a contact filed under each customer's full name, or none.
class EngineMachine {
public:
  explicit EngineMachine(int customers, Contacts contacts = Contacts::OneACustomer)
      : folder_(Machine().Root() / (std::to_string(customers) + (contacts == Contacts::None ? "-empty" : ""))) {
    // The engine keeps the thread's connection from run to run: this
    // company file's runs start on a connection of their own.
    EngineState& state = ThreadEngineState();
    state.Connection = nullptr;
    state.ConnectionChecked = false;
    pellamor::Session() = pellamor::SessionState{};
    New<dbManager>()->CreateDataBase();
    New<dbManager>()->ScrubDatabase();
    fs::create_directories(folder_);
    pellamor::fenwold::CreateCompanyFile(CompanyFile());
    product_ = New<pellamor::fenwold::RequestProcessor>();
    product_->OpenConnection("", "Benchmark");
    ticket_ = product_->BeginSession(CompanyFile().string(), 2);
    AddCustomers(customers);
    processor_ = New<CountingProcessor>(product_);
    const auto app = New<pellamor::mail::Application>(pellamor::mail::OpenVdirStore(folder_ / "mail"));
    namespace_ = app->GetNamespace("MAPI");
    syncFolder_ = namespace_->GetDefaultFolder(pellamor::mail::olFolderContacts)->Folders()->Add("Customers");
    const auto items = syncFolder_->Items();
    if (contacts == Contacts::OneACustomer)
      for (const auto& [listID, fullName] : Customers()) {
        const auto contact = items->Add(Variant(pellamor::mail::olContactItem));
        contact->SetProperty("LastName", Variant("Baker"));
        contact->SetFileAs(fullName);
        contact->Save();
        contacts_[listID] = contact;
      }
    const auto settings = New<pellamor::ombrise::fwSyncDataShare>();
    const auto database = settings->Databases()->Add(CompanyFile().string(), "Bench");
    database->SetIncludeCustomers(true);
    database->SetIncludeJobs(true);
    database->SetSyncFolderID(syncFolder_->EntryID());
    database->SetCustFolderID(syncFolder_->EntryID());
    settings->SaveManifest();
  }

  // A new engine set up as the add-in sets one up for a run.
  Ref<fwSyncOutlook> Engine() const {
    const auto engine = New<fwSyncOutlook>();
    engine->SetNameSpace(namespace_);
    engine->SetReqPro(processor_);
    engine->SetTicket(ticket_);
    engine->SetActiveDBPath(CompanyFile().string());
    return engine;
  }
  // Every customer's list ID and full name, as the product answers.
  std::map<std::string, std::string> Customers() const {
    pugi::xml_document answer;
    answer.load_string(product_->ProcessRequest(ticket_, pellamor::bench_support::CustomerQueryAll()).c_str());
    std::map<std::string, std::string> customers;
    for (const pugi::xpath_node& ret : answer.select_nodes("//CustomerRet"))
      customers[ret.node().child_value("ListID")] = ret.node().child_value("FullName");
    return customers;
  }
  std::string Ask(const std::string& request) const { return product_->ProcessRequest(ticket_, request); }
  int Requests() const { return processor_->requests; }
  const std::map<std::string, Ref<pellamor::mail::ContactItem>>& Contacts() const { return contacts_; }
  const std::string& SyncFolderID() const { return syncFolder_->EntryID(); }
  // The sync folder's directory in the vdir.
  fs::path SyncFolderPath() const { return folder_ / "mail" / "contacts" / syncFolder_->EntryID(); }

private:
  // A company file of the user's own: the engine refuses the sample one.
  fs::path CompanyFile() const { return folder_ / "Harbour Lights.fww"; }
  // Every tenth a job of the one before, as companies have them.
  void AddCustomers(int customers) const {
    std::string messages;
    for (int i = 0; i < customers; ++i) {
      const std::string parent =
          i % 10 == 9 ? "<ParentRef><FullName>Customer " + std::to_string(i - 1) + "</FullName></ParentRef>" : "";
      messages += "<CustomerAddRq><CustomerAdd><Name>Customer " + std::to_string(i) + "</Name>" + parent +
                  "<LastName>Baker</LastName></CustomerAdd></CustomerAddRq>";
      if ((i + 1) % 500 == 0 || i + 1 == customers) {
        Ask("<?xml version=\"1.0\" ?><!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 4.0//EN' ><FWXML>"
            "<FWXMLMsgsRq onError=\"continueOnError\">" + messages + "</FWXMLMsgsRq></FWXML>");
        messages.clear();
      }
    }
  }

  fs::path folder_;
  Ref<pellamor::fenwold::RequestProcessor> product_;
  std::string ticket_;
  Ref<CountingProcessor> processor_;
  Ref<pellamor::mail::NameSpace> namespace_;
  Ref<pellamor::mail::MAPIFolder> syncFolder_;
  std::map<std::string, Ref<pellamor::mail::ContactItem>> contacts_;
};

// Counts what the initial link pass reports.
class LinkCount final : public fwSyncOutlookEvents {
public:
  void ReturnLink(std::string&, std::string&, std::string&, fwEntType&, fwIDReturnType& ReturnType, std::string&,
                  std::string&, std::string&, std::string&, int32_t&) override {
    if (ReturnType == LinkSuccess) ++matched;
  }
  int matched = 0;
};

std::string ActiveCustomersQuery() {
  return "<?xml version=\"1.0\" ?><!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 4.0//EN' ><FWXML>"
         "<FWXMLMsgsRq onError=\"continueOnError\"><CustomerQueryRq><ActiveStatus>ActiveOnly</ActiveStatus>"
         "</CustomerQueryRq></FWXMLMsgsRq></FWXML>";
}

std::string CustomerByListID(const std::string& listID) {
  return "<?xml version=\"1.0\" ?><!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 4.0//EN' ><FWXML>"
         "<FWXMLMsgsRq onError=\"continueOnError\"><CustomerQueryRq><ListID>" + listID +
         "</ListID></CustomerQueryRq></FWXMLMsgsRq></FWXML>";
}

void InitialLinks(benchmark::State& state) {
  const auto customers = static_cast<int>(state.range(0));
  const EngineMachine machine(customers);
  int requests = 0;
  int matched = 0;
  MeasureAgainst(
      state,
      [&] {
        LinkCount count;
        const auto engine = machine.Engine();
        engine->Events().Connect(count);
        const int before = machine.Requests();
        engine->ExecuteBackground2(true);
        requests = machine.Requests() - before;
        matched = count.matched;
        if (matched != customers) std::abort();
      },
      [&] { benchmark::DoNotOptimize(machine.Ask(ActiveCustomersQuery())); });
  state.counters["requests"] = requests;
  state.counters["matched"] = matched;
  state.counters["us_per_record"] = state.counters["cpu_ms"] * 1000.0 / customers;
}

constexpr int kApplied = 2'000;

// The links of the apply run, as the add-in hands them over: contacts
// changed from their customers, then customers from their contacts.
Ref<pellamor::kantrell::clsLinks> AppliedLinks(const EngineMachine& machine) {
  const auto links = New<pellamor::kantrell::clsLinks>();
  int made = 0;
  for (const auto& [listID, contact] : machine.Contacts()) {
    if (made == kApplied) break;
    const auto link = links->Add(contact->FileAs());
    link->SetListID(listID);
    link->SetEntryID(contact->EntryID());
    link->SetEntType(fwCust);
    link->SetUserAction(made++ < kApplied / 2 ? OutlookMod : FenwoldMod);
  }
  return links;
}

void ApplyLinks(benchmark::State& state) {
  const EngineMachine machine(kApplied);
  // The links the apply run keeps in step.
  const auto staged = New<dbManager>();
  for (const auto& [listID, contact] : machine.Contacts()) {
    const auto item = staged->Add(contact->EntryID(), listID);
    item->SetFolderID(machine.SyncFolderID());
    item->SetEntType(fwCust);
  }
  staged->SaveToDatabase();
  Ref<pellamor::kantrell::clsLinks> links;
  int requests = 0;
  MeasureAgainst(
      state,
      [&] {
        const auto engine = machine.Engine();
        const int before = machine.Requests();
        engine->DoInitialSynchronization(links);
        requests = machine.Requests() - before;
      },
      [&] {
        for (const auto& [listID, contact] : machine.Contacts())
          benchmark::DoNotOptimize(machine.Ask(CustomerByListID(listID)));
      },
      [&] { links = AppliedLinks(machine); });
  state.counters["requests"] = requests;
}

// Collects the records that the initial link pass found no contact for, as
// the wizard lists them for the user to accept as new contacts.
class UnmatchedRecords : public fwSyncOutlookEvents {
public:
  virtual ~UnmatchedRecords() = default;

  void ReturnLink(std::string&, std::string& ListID, std::string& EntryName, fwEntType& EntType,
                  fwIDReturnType& ReturnType, std::string&, std::string&, std::string&, std::string&,
                  int32_t&) override {
    if (ReturnType != NoOutlookMatch) return;
    const auto link = links->Add(EntryName);
    link->SetListID(ListID);
    link->SetEntType(EntType);
    link->SetUserAction(OutlookAdd);
  }
  Ref<pellamor::kantrell::clsLinks> links = New<pellamor::kantrell::clsLinks>();
};

// The first run as the add-in drives it: the link pass, then the apply run
// of the links the user accepted (every record becomes a contact). Returns
// how many contacts it made.
int RunFirstSynchronization(const EngineMachine& machine) {
  UnmatchedRecords unmatched;
  const auto pass = machine.Engine();
  pass->Events().Connect(unmatched);
  pass->ExecuteBackground2(true);
  machine.Engine()->DoInitialSynchronization(unmatched.links);
  return unmatched.links->Count();
}

// The cards of the folder, by name.
std::map<std::string, std::string> CardsIn(const fs::path& folder) {
  std::map<std::string, std::string> cards;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".vcf")
      cards[entry.path().filename().string()] = pellamor::bench_support::ReadWhole(entry.path().string());
  return cards;
}

// Empties the folder of its cards, and the link database with it, as before
// a company file's first run.
void ForgetFirstRun(const fs::path& syncFolder) {
  for (const auto& [name, card] : CardsIn(syncFolder)) fs::remove(syncFolder / name);
  New<dbManager>()->ScrubDatabase();
}

// The floor's writes: each card's bytes into a file of its own, then one
// sync of the file system and of the folder.
void WriteCardsWithOneSync(const fs::path& folder, const std::map<std::string, std::string>& cards) {
  for (const auto& [name, card] : cards) {
    const int fd = ::open((folder / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, card.data(), card.size()) != static_cast<ssize_t>(card.size())) std::abort();
    ::close(fd);
  }
  const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0 || ::syncfs(directory) != 0 || ::fsync(directory) != 0) std::abort();
  ::close(directory);
}

void FirstRun(benchmark::State& state) {
  const auto customers = static_cast<int>(state.range(0));
  const EngineMachine machine(customers, Contacts::None);
  const fs::path syncFolder = machine.SyncFolderPath();
  const fs::path floorFolder = syncFolder.parent_path() / "floor";
  // The cards a first run writes, for the floor to write the same bytes.
  if (RunFirstSynchronization(machine) != customers) std::abort();
  const std::map<std::string, std::string> cards = CardsIn(syncFolder);
  if (static_cast<int>(cards.size()) != customers) std::abort();
  int requests = 0;
  MeasureAgainst(
      state,
      [&] {
        const int before = machine.Requests();
        if (RunFirstSynchronization(machine) != customers) std::abort();
        requests = machine.Requests() - before;
      },
      [&] {
        benchmark::DoNotOptimize(machine.Ask(ActiveCustomersQuery()));
        WriteCardsWithOneSync(floorFolder, cards);
      },
      [&] {
        ForgetFirstRun(syncFolder);
        fs::remove_all(floorFolder);
        fs::create_directories(floorFolder);
      });
  state.counters["requests"] = requests;
  state.counters["us_per_record"] = state.counters["wall_ms"] * 1000.0 / customers;
}

}  // namespace

BENCHMARK(InitialLinks)->Arg(1'000)->Arg(10'000)->Apply(TimedRuns);
BENCHMARK(ApplyLinks)->Apply(TimedRuns);
BENCHMARK(FirstRun)->Arg(1'000)->Arg(10'000)->Apply(TimedRuns);

BENCHMARK_MAIN();
