// The mail client's contact store at 10,000 contacts, each operation against
// reading the bytes of every contact file in the same run (the counter
// `ratio` is how many times slower the layer is):
//   LoadFolder  a new session reads the Contacts folder: every file parsed
//   Restrict    a two-condition Restrict over the loaded folder, counted
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/BenchSupport.h"
#include "platform/mail/Application.h"
#include "platform/mail/ContactCard.h"
#include "platform/mail/Items.h"

namespace {

namespace fs = std::filesystem;
using pellamor::automation::Ref;
using pellamor::bench_support::MeasureAgainst;

constexpr int kContacts = 10'000;

// A vdir of kContacts contacts in a temporary folder, removed with the object.
class SampleVdir {
public:
  SampleVdir() {
    std::string folder = (fs::temp_directory_path() / "mail-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    root_ = folder;
    fs::create_directories(Contacts());
    for (int i = 0; i < kContacts; ++i) WriteContact(i);
  }
  SampleVdir(const SampleVdir&) = delete;
  SampleVdir& operator=(const SampleVdir&) = delete;
  ~SampleVdir() { fs::remove_all(root_); }

  const fs::path& Root() const { return root_; }
  fs::path Contacts() const { return root_ / pellamor::mail::kContactsFolderID; }

private:
  void WriteContact(int i) const {
    const std::string n = std::to_string(i);
    pellamor::mail::VCard card;
    card.properties.push_back({{}, "VERSION", {}, "4.0"});
    card.properties.push_back({{}, "UID", {}, "contact-" + n});
    card.properties.push_back({{}, "REV", {}, "20261214T120000Z"});
    for (const auto& [name, value] : {std::pair{"FirstName", "Pat " + n}, {"LastName", "Baker"},
                                      {"CompanyName", "Company " + n}, {"BusinessTelephoneNumber", "+1 555 " + n},
                                      {"Email1Address", "pat" + n + "@example.com"},
                                      {"BusinessAddressStreet", n + " Main Street\r\nSuite 4"},
                                      {"BusinessAddressCity", "Springfield"}, {"Categories", "Customer"}})
      pellamor::mail::SetContactProperty(card, name, value);
    if (i % 10 == 0) pellamor::mail::SetContactProperty(card, "Sensitivity", int32_t{pellamor::mail::olPrivate});
    std::ofstream(Contacts() / ("contact-" + n + ".vcf"), std::ios::binary) << pellamor::mail::WriteVCard(card);
  }

  fs::path root_;
};

const SampleVdir& Sample() {
  static const SampleVdir sample;
  return sample;
}

size_t ReadEveryFile(const fs::path& folder) {
  size_t bytes = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    bytes += content.size();
  }
  return bytes;
}

Ref<pellamor::mail::MAPIFolder> OpenContacts() {
  const auto app = pellamor::automation::New<pellamor::mail::Application>(pellamor::mail::OpenVdirStore(Sample().Root()));
  return app->GetNamespace("MAPI")->GetDefaultFolder(pellamor::mail::olFolderContacts);
}

void LoadFolder(benchmark::State& state) {
  MeasureAgainst(
      state, [] { benchmark::DoNotOptimize(OpenContacts()->Items()->Count()); },
      [] { benchmark::DoNotOptimize(ReadEveryFile(Sample().Contacts())); });
}

void Restrict(benchmark::State& state) {
  const Ref<pellamor::mail::MAPIFolder> contacts = OpenContacts();
  const Ref<pellamor::mail::Items> items = contacts->Items();
  MeasureAgainst(
      state,
      [&] {
        const auto kept = items->Restrict("[Sensitivity] <> 'Private' AND [MessageClass] = \"IPM.Contact\"");
        if (kept->Count() != kContacts - kContacts / 10) std::abort();
      },
      [] { benchmark::DoNotOptimize(ReadEveryFile(Sample().Contacts())); });
}

BENCHMARK(LoadFolder)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Restrict)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
