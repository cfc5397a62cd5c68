// Shared by the settings component's tests: a machine of its own for each
// test (registry, drives, data home in a temporary folder) and the lines the
// component logs.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "fwSyncDataShare/SpitLog.h"
#include "platform/automation/Dispatch.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace pellamor::ombrise::test_support {

using winsys::test_support::ScopedEnvironment;
using winsys::test_support::TemporaryFolder;

inline constexpr std::string_view kDataFolder = R"(C:\Data)";
inline constexpr std::string_view kShellFolders =
    R"([HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders])";

// Collects what the component logs while it lives.
class LogCapture : public LogSink {
public:
  struct Line {
    std::string message;
    fwDebugLevel level;
    friend bool operator==(const Line&, const Line&) = default;
  };

  LogCapture() : previous_(SetLogSink(this)) {}
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  ~LogCapture() override { SetLogSink(previous_); }

  void Write(std::string_view message, fwDebugLevel level) override {
    lines.push_back({std::string(message), level});
  }

  std::vector<Line> lines;

private:
  LogSink* previous_;
};

inline void PrintTo(const LogCapture::Line& line, std::ostream* out) {
  *out << '"' << line.message << "\" at level " << line.level;
}

// The late-bound members of an object in slot order, as "Name kind".
inline std::vector<std::string> SlotsOf(const automation::Object& object) {
  constexpr const char* kKinds[] = {"get", "let", "set", "method"};
  std::vector<std::string> slots;
  for (const automation::Member& member : object.Members()->Slots())
    slots.push_back(std::string(member.name) + " " + kKinds[static_cast<int>(member.kind)]);
  return slots;
}

// Every location the component reaches lies in a temporary folder: the
// registry file, the mapped drives and the default data folder.
class MachineTest : public ::testing::Test {
protected:
  // Writes the registry file.
  void SeedRegistry(std::string_view text) const {
    std::ofstream(root_.Path() / "registry.txt", std::ios::binary) << text;
  }

  // A registry whose "Common AppData" folder is folder (a Windows path).
  void SeedCommonAppData(std::string_view folder) const {
    std::string escaped;
    for (const char c : folder) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    SeedRegistry(std::string(kShellFolders) + "\n\"Common AppData\"=\"" + escaped + "\"\n");
  }

  // The data folder C:\Data, with the product's folder in it, as an
  // installation leaves it.
  void InstallDataFolder() const {
    SeedCommonAppData(kDataFolder);
    std::filesystem::create_directories(TanderaFolder());
  }

  std::filesystem::path DataFolder() const { return Drives() / "c" / "Data"; }
  std::filesystem::path TanderaFolder() const { return DataFolder() / "Brennick" / "Tandera"; }
  std::filesystem::path SettingsFile() const { return TanderaFolder() / "Settings.xml"; }
  std::filesystem::path Drives() const { return root_.Path() / "drives"; }
  std::filesystem::path DefaultDataFolder() const { return root_.Path() / "common-appdata"; }

private:
  TemporaryFolder root_;
  ScopedEnvironment registry_{"PELLAMOR_REGISTRY_FILE", (root_.Path() / "registry.txt").string()};
  ScopedEnvironment drives_{"PELLAMOR_DRIVE_ROOT", Drives().string()};
  ScopedEnvironment commonAppData_{"PELLAMOR_COMMON_APPDATA", DefaultDataFolder().string()};
  ScopedEnvironment dataHome_{"XDG_DATA_HOME", (root_.Path() / "data-home").string()};
  ScopedEnvironment home_{"HOME", (root_.Path() / "home").string()};
};

}  // namespace pellamor::ombrise::test_support
