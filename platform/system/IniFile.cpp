#include "platform/system/IniFile.h"

#include "platform/automation/Text.h"

#include "platform/system/Ascii.h"
#include "platform/system/TextFile.h"

#include <algorithm>

namespace pellamor::winsys {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string_view TrimEnd(std::string_view text) {
  const size_t last = text.find_last_not_of(kBlanks);
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  return first == std::string_view::npos ? std::string_view{} : TrimEnd(text.substr(first));
}

std::string_view Unquote(std::string_view value) {
  const bool quoted = value.size() >= 2 && value.front() == value.back() &&
                      (value.front() == '"' || value.front() == '\'');
  return quoted ? value.substr(1, value.size() - 2) : value;
}

// Walks the lines of an ini file, each trimmed and without its line end.
class LineReader {
public:
  explicit LineReader(std::string_view text) : rest_(text) {
    if (rest_.starts_with(kUtf8ByteOrderMark)) rest_.remove_prefix(kUtf8ByteOrderMark.size());
  }

  bool Next(std::string_view& line) {
    if (rest_.empty()) return false;
    const size_t end = std::min(rest_.find('\n'), rest_.size());
    line = rest_.substr(0, end);
    rest_.remove_prefix(std::min(end + 1, rest_.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = Trim(line);
    return true;
  }

private:
  std::string_view rest_;
};

// The name in a "[name]" line, or nothing for any other line. A header that
// lacks its ']' still names a section, so one typo does not hide the keys.
std::optional<std::string_view> SectionName(std::string_view line) {
  if (!line.starts_with('[')) return std::nullopt;
  line.remove_prefix(1);
  return Trim(line.substr(0, line.find(']')));
}

bool IsComment(std::string_view line) { return line.starts_with(';'); }

// Moves reader past the header of the first section called name.
bool SkipToSection(LineReader& reader, std::string_view name) {
  std::string_view line;
  while (reader.Next(line)) {
    const auto header = SectionName(line);
    if (header && EqualsIgnoringAsciiCase(*header, name)) return true;
  }
  return false;
}

// The value of the first "key = value" line before the next section header.
std::optional<std::string_view> FindKeyInSection(LineReader& reader, std::string_view key) {
  std::string_view line;
  while (reader.Next(line)) {
    if (SectionName(line)) return std::nullopt;
    const size_t equals = line.find('=');
    if (IsComment(line) || equals == std::string_view::npos) continue;
    if (EqualsIgnoringAsciiCase(Trim(line.substr(0, equals)), key))
      return Unquote(Trim(line.substr(equals + 1)));
  }
  return std::nullopt;
}

std::optional<std::string> FindValue(std::string_view section, std::string_view key,
                                     const std::filesystem::path& file) {
  const auto text = TryReadTextFile(file);
  if (!text) return std::nullopt;
  LineReader reader(*text);
  if (!SkipToSection(reader, section)) return std::nullopt;
  if (const auto value = FindKeyInSection(reader, key)) return std::string(*value);
  return std::nullopt;
}

// A caller's buffer of bufferSize characters holds one less than that, the
// last place being taken by the terminating null. It counts characters, so
// the cut never splits one.
void CutToBuffer(std::string& text, std::size_t bufferSize) {
  const std::size_t room = bufferSize == 0 ? 0 : bufferSize - 1;
  if (text.size() > room) text = automation::Left(text, room);
}

}  // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue,
                                    const std::filesystem::path& file,
                                    std::optional<std::size_t> bufferSize) {
  std::string result = FindValue(section, key, file).value_or(std::string(TrimEnd(defaultValue)));
  if (bufferSize) CutToBuffer(result, *bufferSize);
  return result;
}

}  // namespace pellamor::winsys
