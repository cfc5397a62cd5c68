#include "fwSyncDataShare/LocalFile.h"

#include "platform/system/Paths.h"

namespace pellamor::ombrise {

namespace fs = std::filesystem;

fs::path LocalFile(const std::string& path, const std::string& dataFolder) {
  const bool relative =
      !path.empty() && path[0] != '/' && path[0] != '\\' && !(path.size() > 1 && path[1] == ':');
  const std::string full = relative ? dataFolder + "\\" + path : path;
  if (full.starts_with('/')) return winsys::JoinWindowsTail("/", full);
  return winsys::MapWindowsPath(full);
}

}  // namespace pellamor::ombrise
