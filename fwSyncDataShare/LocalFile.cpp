#include "fwSyncDataShare/LocalFile.h"

#include "platform/automation/ComError.h"
#include "platform/system/Paths.h"

namespace pellamor::ombrise {
namespace {

namespace fs = std::filesystem;

// A path that starts with a slash is one of this machine, perhaps followed by
// a Windows tail; any other goes through the drive mapping.
fs::path MachinePath(const std::string& path) {
  if (path.starts_with('/')) return winsys::JoinWindowsTail("/", path);
  return winsys::MapWindowsPath(path);
}

}  // namespace

fs::path LocalFile(const std::string& path, const std::string& dataFolder) {
  const bool relative =
      !path.empty() && path[0] != '/' && path[0] != '\\' && !(path.size() > 1 && path[1] == ':');
  return MachinePath(relative ? dataFolder + "\\" + path : path);
}

bool LiesInDataFolder(const std::string& path, const std::string& dataFolder) {
  try {
    const fs::path inside = LocalFile(path, dataFolder).lexically_relative(MachinePath(dataFolder));
    return !inside.empty() && inside != "." && *inside.begin() != "..";
  } catch (const automation::ComError&) {
    return false;  // a ".." above the drive or the share
  }
}

}  // namespace pellamor::ombrise
