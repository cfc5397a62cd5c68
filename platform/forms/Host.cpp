/*
 * Turns names and paths into files on this machine and describes the system it runs on. Help pages
 * and pictures are looked up below a given folder, and a missing one raises FileNotFound before
 * anything is opened. The version is read from uname's release text, one number at a time.
 */
#include "platform/forms/Host.h"

#include <sys/utsname.h>

#include <charconv>

#include "platform/automation/ComError.h"
#include "platform/automation/Text.h"
#include "platform/system/Shell.h"

namespace pellamor::forms {
namespace {

// The entry of folder whose name matches name without regard to case; the
// exact name is preferred when both are there.
std::filesystem::path MatchInFolder(const std::filesystem::path& folder, const std::string& name) {
  if (std::filesystem::exists(folder / name)) return folder / name;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty loop, and so an empty path,
  // instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (automation::EqualsNoCase(entry.path().filename().string(), name)) return entry.path();
  }
  return {};
}

// The leading whole number of text, and the text after it and one separator.
int32_t TakeNumber(std::string_view& text) {
  int32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Text that does not start with a number is left as it is and counts as 0, so a release of "6.1"
  // gets build 0.
  if (error != std::errc()) return 0;
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  if (!text.empty() && text.front() == '.') text.remove_prefix(1);
  return number;
}

constexpr int32_t kNtPlatform = 2;

}  // namespace

void ShellHelpViewer::ShowPage(std::string_view page) {
  const std::filesystem::path file = folder_ / std::string(page);
  if (!std::filesystem::exists(file)) throw automation::RuntimeError(automation::errors::FileNotFound, "HelpViewer", automation::Quoted(file.string()));
  winsys::ShellOpen(file.string());
}

std::filesystem::path AddInFolder::Picture(std::string_view windowsPath) const {
  std::filesystem::path found = folder_;
  size_t start = 0;
  // "\Images\Arrow.gif" yields an empty part, which is skipped, then "Images", then "Arrow.gif";
  // start then passes the size and ends the loop.
  while (start <= windowsPath.size()) {
    size_t end = windowsPath.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = windowsPath.size();
    const std::string part(windowsPath.substr(start, end - start));
    if (!part.empty()) {
      found = MatchInFolder(found, part);
      // Going on with an empty path would look for the next part in the current directory.
      if (found.empty()) break;
    }
    start = end + 1;
  }
  if (found.empty() || !std::filesystem::is_regular_file(found))
    throw automation::RuntimeError(automation::errors::FileNotFound, "LoadPicture", automation::Quoted(windowsPath));
  return found;
}

std::string OsVersion::Text() const {
  return name + ":" + servicePack + ":" + std::to_string(major) + "." + std::to_string(minor) + ":" +
         std::to_string(platformId) + ":" + std::to_string(build);
}

OsVersion OsVersionOf(std::string_view systemName, std::string_view release) {
  OsVersion version{std::string(systemName), {}, 0, 0, kNtPlatform, 0};
  // Each call consumes what it read, so the order matters: "6.1.0-18-amd64" gives 6, 1 and 0, and
  // with the name "Linux" Text returns "Linux::6.1:2:0".
  version.major = TakeNumber(release);
  version.minor = TakeNumber(release);
  version.build = TakeNumber(release);
  return version;
}

OsVersion RunningOsVersion() {
  utsname names{};
  // When uname fails, the text is "::0.0:0:0", with platform 0 instead of 2.
  if (uname(&names) != 0) return OsVersion{};
  return OsVersionOf(names.sysname, names.release);
}

}  // namespace pellamor::forms
