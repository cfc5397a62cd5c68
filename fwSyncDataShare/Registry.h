// The registry routines with which the settings component finds the data
// folder. The add-in and the engine carry the same routines for themselves.
#pragma once

#include <cstdint>
#include <string>

#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"
#include "platform/system/Registry.h"

namespace pellamor::ombrise {

// The value valueName of the key keyPath under root: its text or number, or
// the empty text when the key or the value is missing or of a type that is
// not read. keyPath loses a leading hive name in place (StripHiveName); that
// name does not choose the root, so a path that names another hive is still
// read under root. Never raises.
PELLAMOR_API automation::Variant GetRegistryValue(std::string& keyPath, const std::string& valueName,
                                                  winsys::RegistryKey root);

// Reads the value valueName of an open key into value: a REG_SZ value as its
// text cut before the first NUL, a REG_DWORD value as a 32-bit number.
// Returns 0, or the registry's error code (a text that cannot be read leaves
// value Empty, a number leaves it as it was), or -1 for any other type
// (value left as it was). A value that is missing reads as a text that
// cannot be read. Never raises.
PELLAMOR_API int32_t ReadRegValue(winsys::RegistryKey key, const std::string& valueName,
                                  automation::Variant& value);

// Drops one leading backslash (when more follows), then a leading hive name
// with its backslash, when it is spelled exactly as Windows spells it:
// "\HKEY_LOCAL_MACHINE\SOFTWARE" becomes "SOFTWARE", "hkey_local_machine\SOFTWARE"
// stays as it is.
PELLAMOR_API void StripHiveName(std::string& keyPath);

}  // namespace pellamor::ombrise
