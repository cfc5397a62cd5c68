// Reading the machine outside the accounting product's session.
#pragma once

#include <string>

#include "platform/automation/Export.h"

namespace pellamor {

// The value of key in section of the ini file FileName (a client's or a
// Windows path), cut to 254 characters; the empty text when the file, the
// section or the key is missing or the value is empty. Never raises.
PELLAMOR_API std::string ReadIniValue(const std::string& FileName, const std::string& Section, const std::string& Key);

}  // namespace pellamor
