/*
 * Reads registry values into Variants in two steps: ReadRegValue asks for a value's type and size,
 * then hands it to the text or the number reader. GetRegistryValue opens and closes the key around
 * this and turns any failure status into the empty text. It runs StripHiveName on the path first,
 * since the key is opened relative to the given root.
 */
#include "fwSyncDataShare/Registry.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace pellamor::ombrise {
namespace {

using automation::Variant;

constexpr std::array<std::string_view, 7> kHivePrefixes = {
    "HKEY_CURRENT_USER\\", "HKEY_CLASSES_ROOT\\",   "HKEY_LOCAL_MACHINE\\",
    "HKEY_USERS\\",        "HKEY_CURRENT_CONFIG\\", "HKEY_DYN_DATA\\",
    "HKEY_PERFORMANCE_DATA\\",
};

int32_t ReadText(winsys::RegistryKey key, const std::string& valueName, uint32_t size, Variant& value) {
  std::string text(size, '\0');
  const int32_t status = winsys::RegQueryValueEx(key, valueName, nullptr, text.data(), &size);
  if (status != winsys::ERROR_SUCCESS) {
    value = Variant();
    return status;
  }
  // The query has updated size to the bytes it delivered. "abc" stored with its NUL takes 4 bytes,
  // so min(4, 3) keeps 3; without a NUL, find returns npos and size decides.
  text.resize(std::min<size_t>(size, text.find('\0')));
  value = Variant(std::move(text));
  return status;
}

// REG_DWORD is stored little-endian whatever the machine.
int32_t ReadNumber(winsys::RegistryKey key, const std::string& valueName, Variant& value) {
  std::array<unsigned char, 4> bytes{};
  uint32_t size = bytes.size();
  const int32_t status = winsys::RegQueryValueEx(key, valueName, nullptr,
                                                 reinterpret_cast<char*>(bytes.data()), &size);
  if (status != winsys::ERROR_SUCCESS) return status;
  uint32_t number = 0;
  // Runs from the last byte down so that the first ends up lowest: bytes 2C 01 00 00 give 0x12C,
  // which is 300. The signed cast below turns 0xFFFFFFFF into -1.
  for (size_t i = bytes.size(); i-- > 0;) number = number << 8 | bytes[i];
  value = Variant(static_cast<int32_t>(number));
  return status;
}

}  // namespace

Variant GetRegistryValue(std::string& keyPath, const std::string& valueName,
                         winsys::RegistryKey root) {
  StripHiveName(keyPath);
  winsys::RegistryKey key = 0;
  if (winsys::RegOpenKeyEx(root, keyPath, key) != winsys::ERROR_SUCCESS) return Variant("");
  Variant value;
  const int32_t status = ReadRegValue(key, valueName, value);
  winsys::RegCloseKey(key);
  return status == winsys::ERROR_SUCCESS ? value : Variant("");
}

int32_t ReadRegValue(winsys::RegistryKey key, const std::string& valueName, Variant& value) {
  // A value whose type cannot be asked for is read as text, which then fails
  // with the registry's own reason.
  uint32_t type = winsys::REG_SZ;
  uint32_t size = 0;
  if (winsys::RegQueryValueEx(key, valueName, &type, nullptr, &size) != winsys::ERROR_SUCCESS)
    type = winsys::REG_SZ;
  switch (type) {
  case winsys::REG_SZ: return ReadText(key, valueName, size, value);
  case winsys::REG_DWORD: return ReadNumber(key, valueName, value);
  default: return -1;
  }
}

void StripHiveName(std::string& keyPath) {
  if (keyPath.size() > 1 && keyPath.front() == '\\') keyPath.erase(0, 1);
  const size_t separator = keyPath.find('\\');
  if (separator == std::string::npos) return;
  const std::string_view firstName = std::string_view(keyPath).substr(0, separator + 1);
  for (const std::string_view prefix : kHivePrefixes) {
    if (firstName == prefix) {
      // firstName is a view into keyPath, so this erase makes it stale and the loop must not
      // compare again.
      keyPath.erase(0, separator + 1);
      return;
    }
  }
}

}  // namespace pellamor::ombrise
