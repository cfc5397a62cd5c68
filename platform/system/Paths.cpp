#include "platform/system/Paths.h"

#include "platform/automation/ComError.h"
#include "platform/system/Ascii.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace pellamor::winsys {
namespace {

using automation::RuntimeError;
namespace errors = automation::errors;

// Windows takes either slash as a separator.
constexpr std::string_view kSeparators = "\\/";

bool IsSeparator(char c) { return kSeparators.find(c) != std::string_view::npos; }

bool HasDriveLetter(std::string_view path) {
  return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':';
}

bool IsUncPath(std::string_view path) {
  return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

// The text up to the first separator, and what follows that separator.
std::pair<std::string_view, std::string_view> SplitFirstSegment(std::string_view path) {
  const size_t separator = path.find_first_of(kSeparators);
  if (separator == std::string_view::npos) return {path, {}};
  return {path.substr(0, separator), path.substr(separator + 1)};
}

// Windows resolves "." and ".." by name rather than through the file system,
// so we do the same; a ".." with nothing left to remove would leave base,
// which is how a crafted name reaches outside the folders we map.
fs::path AppendTail(fs::path base, std::string_view tail) {
  std::vector<std::string_view> segments;
  while (!tail.empty()) {
    const auto [segment, rest] = SplitFirstSegment(tail);
    tail = rest;
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (segments.empty()) throw RuntimeError(errors::PathNotFound);
      segments.pop_back();
      continue;
    }
    segments.push_back(segment);
  }
  for (const auto segment : segments) base /= segment;
  return base;
}

// An empty variable counts as unset, as the XDG base directory rules say.
std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

fs::path HomeFolder() {
  if (auto home = Environment("HOME")) return *home;
  // Services may run without HOME; the user database still knows the folder.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
    throw RuntimeError(errors::PathNotFound);
  return found->pw_dir;
}

fs::path UserDataHome() {
  if (auto dataHome = Environment("XDG_DATA_HOME"); dataHome && fs::path(*dataHome).is_absolute())
    return *dataHome;
  return HomeFolder() / ".local" / "share";
}

// "\\server\share\rest": the server and the share name the root that ".." may
// not leave, so both must be plain names.
fs::path MapUncPath(std::string_view afterLeadingSeparators) {
  const auto [server, afterServer] = SplitFirstSegment(afterLeadingSeparators);
  const auto [share, tail] = SplitFirstSegment(afterServer);
  for (const auto name : {server, share})
    if (name.empty() || name == "." || name == "..") throw RuntimeError(errors::PathNotFound);
  return AppendTail(DriveRoot() / "unc" / server / share, tail);
}

}  // namespace

fs::path LocationFromEnvironment(const char* variable, const char* defaultUnderDataHome) {
  if (auto location = Environment(variable)) return *location;
  return UserDataHome() / "pellamor" / defaultUnderDataHome;
}

fs::path DriveRoot() { return LocationFromEnvironment("PELLAMOR_DRIVE_ROOT", "drives"); }

fs::path MapWindowsPath(std::string_view windowsPath) {
  if (HasDriveLetter(windowsPath)) {
    const std::string drive(1, ToLowerAscii(windowsPath[0]));
    return AppendTail(DriveRoot() / drive, windowsPath.substr(2));
  }
  if (IsUncPath(windowsPath)) return MapUncPath(windowsPath.substr(2));
  return AppendTail({}, windowsPath);
}

fs::path JoinWindowsTail(const fs::path& base, std::string_view tail) {
  return AppendTail(base, tail);
}

fs::path CommonAppData() {
  return LocationFromEnvironment("PELLAMOR_COMMON_APPDATA", "common-appdata");
}

fs::path ProgramFiles() { return MapWindowsPath("c:\\Program Files"); }

fs::path TempFolder() { return Environment("TMPDIR").value_or("/tmp"); }

fs::path MailStoreRoot() { return LocationFromEnvironment("PELLAMOR_MAIL_STORE", "mail"); }

}  // namespace pellamor::winsys
