#include "platform/system/Registry.h"

#include "platform/automation/ComError.h"
#include "platform/automation/Text.h"
#include "platform/system/Ascii.h"
#include "platform/system/Paths.h"
#include "platform/system/TextFile.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace pellamor::winsys {
namespace {

struct RegistryValue {
  std::string name;
  uint32_t type = REG_SZ;
  std::string bytes;
};
using ValueList = std::vector<RegistryValue>;

// Every key of the file under its path folded to one case, parents included.
using RegistryKeys = std::unordered_map<std::string, ValueList>;

struct Hive {
  RegistryKey root;
  std::string_view name;
};

// clang-format off
constexpr Hive kHives[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},       {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},     {HKEY_USERS, "HKEY_USERS"},
    {HKEY_PERFORMANCE_DATA, "HKEY_PERFORMANCE_DATA"}, {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"},
    {HKEY_DYN_DATA, "HKEY_DYN_DATA"},
};
// clang-format on

std::optional<std::string_view> HiveName(RegistryKey root) {
  for (const Hive& hive : kHives)
    if (hive.root == root) return hive.name;
  return std::nullopt;
}

bool IsHiveName(std::string_view name) {
  for (const Hive& hive : kHives)
    if (automation::EqualsNoCase(hive.name, name)) return true;
  return false;
}

std::string_view FirstKeyName(std::string_view path) { return path.substr(0, path.find('\\')); }

// ---- Reading the file

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

std::optional<uint32_t> HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<uint32_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<uint32_t>(c - 'A' + 10);
  return std::nullopt;
}

std::string LittleEndianBytes(uint32_t number) {
  std::string bytes(4, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
  return bytes;
}

// Reads one value line: "name"="text", "name"=dword:..., "name"=hex:... or
// "name"=hex(t):... Each Read... gives nothing when the line does not go on
// as it expects.
class ValueLineReader {
public:
  explicit ValueLineReader(std::string_view line) : line_(line) {}

  std::optional<RegistryValue> Read() {
    RegistryValue value;
    std::optional<std::string> name = ReadQuoted();
    if (!name || !Accept("=")) return std::nullopt;
    value.name = std::move(*name);
    if (!ReadData(value) || !AtEnd()) return std::nullopt;
    return value;
  }

private:
  void SkipBlanks() {
    while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
  }

  bool AtEnd() {
    SkipBlanks();
    return pos_ == line_.size();
  }

  bool Accept(std::string_view word) {
    SkipBlanks();
    if (line_.size() - pos_ < word.size() ||
        !EqualsIgnoringAsciiCase(line_.substr(pos_, word.size()), word))
      return false;
    pos_ += word.size();
    return true;
  }

  std::optional<std::string> ReadQuoted() {
    if (!Accept("\"")) return std::nullopt;
    std::string text;
    while (pos_ < line_.size()) {
      char c = line_[pos_++];
      if (c == '"') return text;
      if (c == '\\') {
        if (pos_ == line_.size() || (line_[pos_] != '\\' && line_[pos_] != '"')) return std::nullopt;
        c = line_[pos_++];
      }
      text += c;
    }
    return std::nullopt;
  }

  std::optional<uint32_t> ReadHexNumber(size_t maxDigits) {
    SkipBlanks();
    uint32_t number = 0;
    size_t digits = 0;
    while (pos_ < line_.size() && digits < maxDigits) {
      const std::optional<uint32_t> digit = HexDigit(line_[pos_]);
      if (!digit) break;
      number = number * 16 + *digit;
      ++pos_;
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    return number;
  }

  // Two-digit hexadecimal bytes separated by commas; none at all is allowed.
  std::optional<std::string> ReadBytes() {
    std::string bytes;
    if (AtEnd()) return bytes;
    do {
      const std::optional<uint32_t> byte = ReadHexNumber(2);
      if (!byte) return std::nullopt;
      bytes += static_cast<char>(*byte);
    } while (Accept(","));
    return bytes;
  }

  bool ReadData(RegistryValue& value) {
    if (std::optional<std::string> text = ReadQuoted()) {
      value.type = REG_SZ;
      value.bytes = std::move(*text) + '\0';
      return true;
    }
    if (Accept("dword:")) {
      const std::optional<uint32_t> number = ReadHexNumber(8);
      value.type = REG_DWORD;
      if (number) value.bytes = LittleEndianBytes(*number);
      return number.has_value();
    }
    if (!Accept("hex")) return false;
    value.type = REG_BINARY;
    if (Accept("(")) {
      const std::optional<uint32_t> type = ReadHexNumber(8);
      if (!type || !Accept(")")) return false;
      value.type = *type;
    }
    std::optional<std::string> bytes = Accept(":") ? ReadBytes() : std::nullopt;
    if (bytes) value.bytes = std::move(*bytes);
    return bytes.has_value();
  }

  std::string_view line_;
  size_t pos_ = 0;
};

// The values of the key at path, creating it and its parents as needed.
ValueList& AddKey(RegistryKeys& keys, std::string_view path) {
  for (size_t separator = path.find('\\'); separator != std::string_view::npos;
       separator = path.find('\\', separator + 1))
    keys.try_emplace(automation::FoldCase(path.substr(0, separator)));
  return keys[automation::FoldCase(path)];
}

// The value of that name (letter case ignored) in a const or changeable list.
template <class Values> auto FindValue(Values& values, std::string_view name) -> decltype(&values.front()) {
  for (auto& value : values)
    if (automation::EqualsNoCase(value.name, name)) return &value;
  return nullptr;
}

void SetValue(ValueList& values, RegistryValue value) {
  if (RegistryValue* existing = FindValue(values, value.name))
    *existing = std::move(value);
  else
    values.push_back(std::move(value));
}

// One line that is no key or value is skipped alone, so that a slip in one
// line does not hide every other key; the note says where it was.
void SkipLine(const fs::path& file, size_t number) {
  std::fprintf(stderr, "%s:%zu: skipped a line that is neither a key nor a value of a key\n", file.c_str(),
               number);
}

// The keys that the registry file `file` holds, in the form above.
RegistryKeys ParseRegistry(std::string_view text, const fs::path& file) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  RegistryKeys keys;
  ValueList* current = nullptr;
  for (size_t number = 1; !text.empty(); ++number) {
    const size_t end = text.find('\n');
    const std::string_view line = TrimBlanks(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const bool closed = line.ends_with(']');
      const std::string_view path = line.substr(1, line.size() - (closed ? 2 : 1));
      // The values below a key that cannot be placed have no key to go to.
      current = closed && IsHiveName(FirstKeyName(path)) ? &AddKey(keys, path) : nullptr;
      if (current == nullptr) SkipLine(file, number);
      continue;
    }
    std::optional<RegistryValue> value = ValueLineReader(line).Read();
    if (value && current != nullptr)
      SetValue(*current, std::move(*value));
    else
      SkipLine(file, number);
  }
  return keys;
}

// Nothing when the file is there but cannot be read, or there is no file
// name because the user has no home folder.
std::optional<RegistryKeys> ReadRegistry() {
  fs::path file;
  try {
    file = RegistryFile();
  } catch (const automation::ComError&) {
    return std::nullopt;
  }
  if (std::optional<std::string> text = TryReadTextFile(file)) return ParseRegistry(*text, file);
  std::error_code error;
  if (fs::exists(file, error) || error) return std::nullopt;  // there, but unreadable
  return RegistryKeys{};
}

// ---- Open keys

struct OpenKey {
  std::string path;
  ValueList values;  // as the file held them when the key was opened
};

class OpenKeyTable {
public:
  std::optional<std::string> PathOf(RegistryKey key) {
    if (const std::optional<std::string_view> hive = HiveName(key)) return std::string(*hive);
    std::lock_guard lock(mutex_);
    const auto found = keys_.find(key);
    if (found == keys_.end()) return std::nullopt;
    return found->second.path;
  }

  RegistryKey Add(OpenKey key) {
    std::lock_guard lock(mutex_);
    // Handles stay below the predefined roots and are not reused while open.
    do {
      next_ = next_ % (HKEY_CLASSES_ROOT - 1) + 1;
    } while (keys_.contains(next_));
    keys_.emplace(next_, std::move(key));
    return next_;
  }

  bool Remove(RegistryKey key) {
    std::lock_guard lock(mutex_);
    return keys_.erase(key) == 1;
  }

  // Calls use(values) with the open key's values under the lock; false when
  // there is no such open key.
  template <class Use> bool WithValues(RegistryKey key, Use use) {
    std::lock_guard lock(mutex_);
    const auto found = keys_.find(key);
    if (found == keys_.end()) return false;
    use(found->second.values);
    return true;
  }

private:
  std::mutex mutex_;
  std::unordered_map<RegistryKey, OpenKey> keys_;
  RegistryKey next_ = 0;
};

OpenKeyTable& OpenKeys() {
  static OpenKeyTable table;
  return table;
}

int32_t CopyValue(const RegistryValue& value, uint32_t* type, char* data, uint32_t* size) {
  if (data != nullptr && size == nullptr) return ERROR_INVALID_PARAMETER;
  if (type != nullptr) *type = value.type;
  if (size == nullptr) return ERROR_SUCCESS;
  const auto needed = static_cast<uint32_t>(value.bytes.size());
  if (data != nullptr && *size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (data != nullptr) std::memcpy(data, value.bytes.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

}  // namespace

fs::path RegistryFile() {
  return LocationFromEnvironment("PELLAMOR_REGISTRY_FILE", "registry.txt");
}

int32_t RegOpenKeyEx(RegistryKey root, std::string_view subKey, RegistryKey& opened) {
  std::optional<std::string> path = OpenKeys().PathOf(root);
  if (!path) return ERROR_INVALID_HANDLE;
  if (!subKey.empty()) {
    *path += '\\';
    *path += subKey;
  }
  std::optional<RegistryKeys> keys = ReadRegistry();
  if (!keys) return ERROR_BADDB;
  OpenKey key{*path, {}};
  if (const auto found = keys->find(automation::FoldCase(*path)); found != keys->end())
    key.values = std::move(found->second);
  else if (!IsHiveName(*path))
    return ERROR_FILE_NOT_FOUND;
  opened = OpenKeys().Add(std::move(key));
  return ERROR_SUCCESS;
}

int32_t RegQueryValueEx(RegistryKey key, std::string_view valueName, uint32_t* type, char* data,
                        uint32_t* size) {
  int32_t result = ERROR_FILE_NOT_FOUND;
  const bool open = OpenKeys().WithValues(key, [&](const ValueList& values) {
    if (const RegistryValue* value = FindValue(values, valueName))
      result = CopyValue(*value, type, data, size);
  });
  return open ? result : ERROR_INVALID_HANDLE;
}

int32_t RegCloseKey(RegistryKey key) {
  if (HiveName(key)) return ERROR_SUCCESS;
  return OpenKeys().Remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace pellamor::winsys
