// The files that clients name: save files, the debug log.
#pragma once

#include <filesystem>
#include <string_view>

namespace pellamor {

// The file on this machine that a client's path names. A path of this
// machine ("/home/ann/x.xml") stands as it is; a Windows path ("C:\x.xml")
// goes through the platform's drive mapping.
std::filesystem::path LocalPathOf(std::string_view clientPath);

}  // namespace pellamor
