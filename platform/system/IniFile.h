// Reading settings from .ini files with the rules of the Win32 profile API
// that the components were written against.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/Export.h"

namespace pellamor::winsys {

// The value of key in section of file, else defaultValue (less any trailing
// blanks, as Win32 returns it).
//
// Section and key names match without regard to ASCII case. Blanks around
// names and values do not count, and a value enclosed in a matching pair of
// double or single quotes loses them. The first matching section is the only
// one searched, and the first matching key in it wins. Lines starting with
// ';' are comments. A missing file, section or key gives the default. Lines
// may end in CR LF or LF, and a UTF-8 byte order mark is skipped.
//
// bufferSize stands for the caller's character buffer: when given, the
// result is cut to bufferSize - 1 characters, as Win32 cuts what does not fit.
PELLAMOR_API std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                                 std::string_view defaultValue,
                                                 const std::filesystem::path& file,
                                                 std::optional<std::size_t> bufferSize = std::nullopt);

}  // namespace pellamor::winsys
