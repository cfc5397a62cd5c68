// The link database at 10,000 links, each operation against the bare SQLite
// work it cannot do without (the counter `ratio` is how many times slower the
// link database is):
//   SaveLinks       10,000 staged links written by SaveToDatabase, against
//                   the same rows inserted by one prepared statement in one
//                   transaction
//   DirtyContacts   GetDirtyItems of the mail side over 10,000 links of which
//                   10 changed in the mail client, against selecting those
//                   links and looking each contact up in the mail client
//   AllDirtyContacts GetDirtyItems2 of the mail side over 10,000 links that
//                   all changed in the mail client, against selecting them
//                   and a stat and a read of each contact's file
// The contacts lie in a vdir, as the mail client keeps them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "bench/BenchSupport.h"
#include "fwSyncOutlook/EngineState.h"
#include "fwSyncOutlook/dbManager.h"
#include "platform/automation/Collection.h"
#include "platform/mail/Application.h"
#include "platform/mail/Items.h"
#include "platform/sqlite/Sqlite.h"

namespace {

namespace fs = std::filesystem;
using pellamor::automation::New;
using pellamor::automation::Ref;
using pellamor::bench_support::MeasureAgainst;
using pellamor::bench_support::TimedRuns;
using pellamor::veltrane::dbManager;

constexpr int kLinks = 10'000;
constexpr int kDirtyEvery = 1000;  // one link in a thousand changed in the mail client

// A machine of its own in a temporary folder: the registry names C:\Data as
// the data folder, which holds an empty link database; the mail client's
// Contacts folder holds kLinks contacts. Removed with the object.
class SampleMachine {
public:
  SampleMachine() {
    New<dbManager>()->CreateDataBase();
    const auto app = New<pellamor::mail::Application>(pellamor::mail::OpenVdirStore(MailRoot()));
    mailNamespace_ = app->GetNamespace("MAPI");
    const auto contacts = mailNamespace_->GetDefaultFolder(pellamor::mail::olFolderContacts)->Items();
    for (int i = 0; i < kLinks; ++i) {
      const auto contact = contacts->Add(pellamor::mail::olContactItem);
      contact->SetProperty("LastName", "Baker " + std::to_string(i));
      contact->Save();
      entryIDs_.push_back(contact->EntryID());
    }
    pellamor::veltrane::ThreadEngineState().NameSpace = mailNamespace_;
  }
  SampleMachine(const SampleMachine&) = delete;
  SampleMachine& operator=(const SampleMachine&) = delete;

  fs::path DatabaseFile() const { return machine_.TanderaFolder() / "ktData.mdb"; }
  fs::path MailRoot() const { return machine_.Root() / "mail"; }
  const std::vector<std::string>& EntryIDs() const { return entryIDs_; }
  pellamor::mail::NameSpace& Namespace() const { return *mailNamespace_; }

  // A dbManager with a link staged for every contact, one in every
  // `dirtyEvery` changed in the mail client.
  Ref<dbManager> StagedLinks(int dirtyEvery = kDirtyEvery) const {
    const auto links = New<dbManager>();
    for (int i = 0; i < kLinks; ++i) {
      const auto item = links->Add(entryIDs_[i], "80-" + std::to_string(i));
      item->SetFolderID(pellamor::mail::kContactsFolderID);
      item->SetEntType(pellamor::veltrane::fwCust);
      item->SetIsOLDirty(i % dirtyEvery == 0);
    }
    return links;
  }

private:
  pellamor::bench_support::TemporaryMachine machine_{"linkdb-bench"};
  Ref<pellamor::mail::NameSpace> mailNamespace_;
  std::vector<std::string> entryIDs_;
};

const SampleMachine& Sample() {
  static const SampleMachine sample;
  return sample;
}

void InsertRows(pellamor::sqlite::Database& db) {
  pellamor::sqlite::Transaction transaction(db);
  const auto insert = db.Prepare(
      "INSERT INTO IDLink (EntryID, ListID, FWFile, Name, FolderLocationID, EntityType, OLDirty, FWDirty) "
      "VALUES (?, ?, '', '', ?, 6, ?, 0)");
  for (int i = 0; i < kLinks; ++i) {
    insert->Bind(1, Sample().EntryIDs()[i]).Bind(2, "80-" + std::to_string(i));
    insert->Bind(3, pellamor::mail::kContactsFolderID).Bind(4, int64_t{i % kDirtyEvery == 0 ? -1 : 0}).Run();
    insert->Reset();
  }
  transaction.Commit();
}

void SaveLinks(benchmark::State& state) {
  Ref<dbManager> staged;
  pellamor::sqlite::Database floor(Sample().DatabaseFile(), pellamor::sqlite::OpenMode::ExistingOnly);
  MeasureAgainst(
      state,
      [&] {
        staged->SaveToDatabase();
        if (staged->GetItemCount(pellamor::mail::kContactsFolderID) != kLinks) std::abort();
      },
      [&] {
        floor.Execute("DELETE FROM IDLink");
        InsertRows(floor);
      },
      [&] {
        staged = Sample().StagedLinks();
        staged->ScrubDatabase();
      });
}

// A dbManager over the link database holding a link for every contact, one
// in every `dirtyEvery` changed in the mail client. The sample is made first:
// its machine names the database's folder.
Ref<dbManager> SavedLinks(int dirtyEvery) {
  const Ref<dbManager> staged = Sample().StagedLinks(dirtyEvery);
  const auto links = New<dbManager>();
  links->ScrubDatabase();
  staged->SaveToDatabase();
  return links;
}

void DirtyContacts(benchmark::State& state) {
  const Ref<dbManager> links = SavedLinks(kDirtyEvery);
  pellamor::sqlite::Database floor(Sample().DatabaseFile(), pellamor::sqlite::OpenMode::ExistingOnly);
  MeasureAgainst(
      state,
      [&] {
        const auto dirty = links->GetDirtyItems(pellamor::veltrane::DirtyInOutlook, pellamor::mail::kContactsFolderID,
                                                pellamor::veltrane::fwCust);
        if (dirty->Count() != kLinks / kDirtyEvery) std::abort();
      },
      [&] {
        const auto select = floor.Prepare(
            "SELECT EntryID FROM IDLink WHERE OLDirty = -1 AND \"Ignore\" = 0 AND EntityType = 6 "
            "AND FolderLocationID = ? ORDER BY rowid");
        select->Bind(1, pellamor::mail::kContactsFolderID);
        int found = 0;
        while (select->Step())
          found += Sample().Namespace().GetItemFromID(select->Text(0), pellamor::automation::Variant::Missing()) != nullptr;
        benchmark::DoNotOptimize(found);
      });
}

void AllDirtyContacts(benchmark::State& state) {
  const Ref<dbManager> links = SavedLinks(1);
  pellamor::sqlite::Database floor(Sample().DatabaseFile(), pellamor::sqlite::OpenMode::ExistingOnly);
  const fs::path contacts = Sample().MailRoot() / pellamor::mail::kContactsFolderID;
  MeasureAgainst(
      state,
      [&] {
        const auto dirty = links->GetDirtyItems2(pellamor::veltrane::DirtyInOutlook, pellamor::mail::kContactsFolderID);
        if (dirty->Count() != kLinks) std::abort();
      },
      [&] {
        const auto select = floor.Prepare(
            "SELECT EntryID FROM IDLink WHERE OLDirty = -1 AND \"Ignore\" = 0 AND FolderLocationID = ? ORDER BY rowid");
        select->Bind(1, pellamor::mail::kContactsFolderID);
        size_t bytes = 0;
        while (select->Step()) {
          const fs::path file = contacts / (select->Text(0) + ".vcf");
          struct stat status {};
          if (::stat(file.c_str(), &status) != 0) std::abort();
          std::ifstream in(file, std::ios::binary);
          bytes += std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}.size();
        }
        benchmark::DoNotOptimize(bytes);
      });
}

BENCHMARK(SaveLinks)->Apply(TimedRuns);
BENCHMARK(DirtyContacts)->Apply(TimedRuns);
BENCHMARK(AllDirtyContacts)->Apply(TimedRuns);

}  // namespace

BENCHMARK_MAIN();
