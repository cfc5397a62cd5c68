#include "pellamor/core/modSystem.h"

#include <cstddef>
#include <filesystem>
#include <system_error>

#include "pellamor/core/ClientPaths.h"
#include "platform/automation/ComError.h"
#include "platform/system/IniFile.h"

namespace pellamor {

namespace {
// The buffer the value is read into; its last character ends the text.
constexpr std::size_t kValueBuffer = 255;
}  // namespace

std::string ReadIniValue(const std::string& FileName, const std::string& Section, const std::string& Key) {
  try {
    const std::filesystem::path file = LocalPathOf(FileName);
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) return {};
    return winsys::GetPrivateProfileString(Section, Key, "", file, kValueBuffer);
  } catch (const automation::ComError&) {
    // A name that maps to no path of this machine names no file.
    return {};
  }
}

}  // namespace pellamor
