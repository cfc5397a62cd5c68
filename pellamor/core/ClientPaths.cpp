/*
 * Tells local paths from Windows paths by a leading slash; relative ones count as Windows.
 */
#include "pellamor/core/ClientPaths.h"

#include "platform/system/Paths.h"

namespace pellamor {

std::filesystem::path LocalPathOf(std::string_view clientPath) {
  if (clientPath.starts_with('/')) return std::filesystem::path(clientPath);
  return winsys::MapWindowsPath(clientPath);
}

}  // namespace pellamor
