// The mail client's contact store on a vdir of 1,000 and 10,000 contacts
// (and of PELLAMOR_BENCH_CONTACTS more, when set: 100000 is the size to try
// by hand), each operation against the bare file work it cannot do without
// in the same run (the counter `ratio` is how many times slower the layer
// is):
//   LoadFolder     a new session reads the Contacts folder: every file parsed,
//                  against reading the bytes of every contact file
//   Restrict       a two-condition Restrict over the loaded folder, counted,
//                  against the same
//   GetItemFromID  1,000 look-ups by entry ID in a session that holds no
//                  folder, against a stat and a read of the same 1,000 files
//   SaveRestricted one field changed and saved on each of 1,000 items (at
//                  most; 900 of 1,000 contacts pass its filter) of a
//                  restricted set that stays counted, against writing as
//                  many bytes beside the same files as the layer writes
//   ReadLongHead   a card whose head runs over 10,000 and 100,000 folded
//                  lines, each ending in "=", before its value's colon, read,
//                  against joining its lines into one text
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include "bench/BenchSupport.h"
#include "platform/mail/Application.h"
#include "platform/mail/ContactCard.h"
#include "platform/mail/Items.h"
#include "platform/mail/VCard.h"
#include "platform/system/TextFile.h"

namespace {

namespace fs = std::filesystem;
using pellamor::automation::Ref;
using pellamor::bench_support::MeasureAgainst;
using pellamor::bench_support::TimedRuns;

constexpr int kPerCall = 1'000;  // the look-ups and saves that one iteration makes

// A vdir of `contacts` contacts in a temporary folder, removed with the object.
class SampleVdir {
public:
  explicit SampleVdir(int contacts) {
    std::string folder = (fs::temp_directory_path() / "mail-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    root_ = folder;
    fs::create_directories(Contacts());
    for (int i = 0; i < contacts; ++i) WriteContact(i);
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

// One vdir per size, made when first asked for.
const SampleVdir& Sample(int contacts) {
  static std::map<int, std::unique_ptr<SampleVdir>> samples;
  std::unique_ptr<SampleVdir>& sample = samples[contacts];
  if (!sample) sample = std::make_unique<SampleVdir>(contacts);
  return *sample;
}

int Contacts(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

// kPerCall entry IDs spread over the whole folder.
std::vector<std::string> SpreadIDs(int contacts) {
  std::vector<std::string> ids;
  for (int i = 0; i < kPerCall; ++i) ids.push_back("contact-" + std::to_string(static_cast<int64_t>(i) * contacts / kPerCall));
  return ids;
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

Ref<pellamor::mail::NameSpace> OpenNamespace(int contacts) {
  const auto app = pellamor::automation::New<pellamor::mail::Application>(
      pellamor::mail::OpenVdirStore(Sample(contacts).Root()));
  return app->GetNamespace("MAPI");
}

Ref<pellamor::mail::MAPIFolder> OpenContacts(int contacts) {
  return OpenNamespace(contacts)->GetDefaultFolder(pellamor::mail::olFolderContacts);
}

void LoadFolder(benchmark::State& state) {
  const int contacts = Contacts(state);
  MeasureAgainst(
      state, [&] { benchmark::DoNotOptimize(OpenContacts(contacts)->Items()->Count()); },
      [&] { benchmark::DoNotOptimize(ReadEveryFile(Sample(contacts).Contacts())); });
}

void Restrict(benchmark::State& state) {
  const int contacts = Contacts(state);
  const Ref<pellamor::mail::MAPIFolder> folder = OpenContacts(contacts);
  const Ref<pellamor::mail::Items> items = folder->Items();
  MeasureAgainst(
      state,
      [&] {
        const auto kept = items->Restrict("[Sensitivity] <> 'Private' AND [MessageClass] = \"IPM.Contact\"");
        if (kept->Count() != contacts - contacts / 10) std::abort();
      },
      [&] { benchmark::DoNotOptimize(ReadEveryFile(Sample(contacts).Contacts())); });
}

// The floor of a look-up: the file's status, then its bytes.
size_t StatAndRead(const fs::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) std::abort();
  std::ifstream in(file, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}.size();
}

void GetItemFromID(benchmark::State& state) {
  const int contacts = Contacts(state);
  const std::vector<std::string> ids = SpreadIDs(contacts);
  const Ref<pellamor::mail::NameSpace> ns = OpenNamespace(contacts);
  MeasureAgainst(
      state,
      [&] {
        for (const std::string& id : ids)
          if (ns->GetItemFromID(id, pellamor::automation::Variant::Missing())->EntryID() != id) std::abort();
      },
      [&] {
        size_t bytes = 0;
        for (const std::string& id : ids) bytes += StatAndRead(Sample(contacts).Contacts() / (id + ".vcf"));
        benchmark::DoNotOptimize(bytes);
      });
  state.counters["us_per_lookup"] = state.counters["wall_ms"] * 1000.0 / kPerCall;
}

void SaveRestricted(benchmark::State& state) {
  const int contacts = Contacts(state);
  const Ref<pellamor::mail::MAPIFolder> folder = OpenContacts(contacts);
  const Ref<pellamor::mail::Items> kept = folder->Items()->Restrict("[Sensitivity] <> 'Private'");
  const int count = kept->Count();
  const int saves = std::min(kPerCall, count);
  int round = 0;
  std::vector<std::pair<fs::path, std::string>> written;  // the files the saves write, as they were last written
  MeasureAgainst(
      state,
      [&] {
        ++round;
        for (int i = 1; i <= saves; ++i) {
          const Ref<pellamor::mail::ContactItem> item = kept->Item(i);
          item->SetProperty("JobTitle", "Buyer " + std::to_string(round));
          item->Save();
          if (kept->Count() != count) std::abort();
        }
      },
      [&] {
        for (const auto& [file, bytes] : written) pellamor::winsys::WriteTextFile(fs::path(file) += ".floor", bytes);
      },
      [&] {
        written.clear();
        for (int i = 1; i <= saves; ++i) {
          const fs::path file = Sample(contacts).Contacts() / kept->Item(i)->FileName();
          written.emplace_back(file, pellamor::winsys::ReadTextFile(file));
        }
      });
  for (const fs::directory_entry& entry : fs::directory_iterator(Sample(contacts).Contacts()))
    if (entry.path().extension() == ".floor") fs::remove(entry.path());
}

// A card whose NOTE head runs over `lines` folded lines, each ending in "=",
// before its value's colon comes: whether the line is quoted-printable is
// known only at the colon.
std::string CardWithLongHead(int64_t lines) {
  std::string text = "BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE;X-A=";
  for (int64_t i = 0; i < lines; ++i) text += "\r\n b=";
  return text + "\r\n c;ENCODING=QUOTED-PRINTABLE:caf=\r\n=C3=A9\r\nEND:VCARD\r\n";
}

// The floor: every line read once and appended to one text.
size_t JoinLines(std::string_view text) {
  std::string joined;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    joined.append(text.substr(start, end - start));
    start = end + 1;
  }
  return joined.size();
}

void ReadLongHead(benchmark::State& state) {
  const std::string text = CardWithLongHead(state.range(0));
  MeasureAgainst(
      state,
      [&] {
        const auto cards = pellamor::mail::ParseVCards(text);
        if (!cards || cards->size() != 1 || (*cards)[0].properties.size() != 2) std::abort();
      },
      [&] { benchmark::DoNotOptimize(JoinLines(text)); });
}

// The sizes: 1,000 and 10,000, and PELLAMOR_BENCH_CONTACTS when set.
void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(1'000)->Arg(10'000);
  if (const char* more = std::getenv("PELLAMOR_BENCH_CONTACTS")) benchmark->Arg(std::atoi(more));
}

BENCHMARK(LoadFolder)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Restrict)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(GetItemFromID)->Apply(Sizes)->Apply(TimedRuns);
BENCHMARK(SaveRestricted)->Apply(Sizes)->Apply(TimedRuns);
BENCHMARK(ReadLongHead)->Arg(10'000)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
