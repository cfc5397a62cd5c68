// Any text found as the shared settings file, which every program of the
// sync reads and writes: it is read (a file that does not read is logged and
// kept aside), and what a save then writes reads back as the same settings,
// so that a second save writes the same file. The settings live on a machine
// of the target's own: its registry, drives and data folders lie in a
// scratch folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "fwSyncDataShare/fwSyncDataShare.h"

using namespace pellamor;
namespace fs = std::filesystem;

namespace {

// A machine whose registry names C:\Data as the common data folder, with the
// sync's folder in it, as an installation leaves it.
class ScratchMachine {
public:
  ScratchMachine() {
    const fs::path root = folder_.Path();
    setenv("PELLAMOR_REGISTRY_FILE", (root / "registry.txt").c_str(), 1);
    setenv("PELLAMOR_DRIVE_ROOT", (root / "drives").c_str(), 1);
    setenv("PELLAMOR_COMMON_APPDATA", (root / "common-appdata").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data-home").c_str(), 1);
    setenv("HOME", (root / "home").c_str(), 1);
    std::ofstream(root / "registry.txt", std::ios::binary)
        << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders]\n"
           "\"Common AppData\"=\"C:\\\\Data\"\n";
    fs::create_directories(SettingsFile().parent_path());
  }

  fs::path SettingsFile() const {
    return folder_.Path() / "drives" / "c" / "Data" / "Brennick" / "Tandera" / "Settings.xml";
  }

  // The sync's folder holds the settings file alone again.
  void Clean() const {
    for (const fs::directory_entry& entry : fs::directory_iterator(SettingsFile().parent_path()))
      fs::remove_all(entry.path());
  }

private:
  fuzz_support::ScratchFolder folder_{"settings"};
};

std::string TextOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file that loading what is there and saving it writes.
std::string LoadedAndSaved(const fs::path& file) {
  const automation::Ref<ombrise::fwSyncDataShare> settings = automation::New<ombrise::fwSyncDataShare>();
  settings->LoadFromManifest();
  settings->SaveManifest();
  return TextOf(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchMachine machine;
  machine.Clean();
  std::ofstream(machine.SettingsFile(), std::ios::binary) << fuzz_support::TextOf(data, size);
  fuzz_support::EndsCleanly([&] {
    const std::string saved = LoadedAndSaved(machine.SettingsFile());
    if (LoadedAndSaved(machine.SettingsFile()) != saved) std::abort();  // the saved settings read back otherwise
  });
  return 0;
}
