#include "pellamor/core/DebugLog.h"

#include <array>
#include <utility>

#include "pellamor/core/ClientPaths.h"
#include "pellamor/core/SessionState.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Text.h"
#include "platform/system/TextFile.h"

namespace pellamor {

namespace {

constexpr std::string_view kClosingLine = "</PellamorLog>";
constexpr std::string_view kMask = "********";

// The bare declaration and the DOCTYPE of every version the product knows;
// a DOCTYPE of any other version stays, and so does the declaration that
// names an encoding.
constexpr std::array<std::string_view, 9> kStrippedDeclarations{
    "<?xml version=\"1.0\" ?>",
    "<!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 1.0//EN' >",
    "<!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 1.1//EN' >",
    "<!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 2.0//EN' >",
    "<!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 2.1//EN' >",
    "<!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 3.0//EN' >",
    "<!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 4.0//EN' >",
    "<!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 4.1//EN' >",
    "<!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 5.0//EN' >",
};

// The elements whose contents are personal data.
constexpr std::array<std::string_view, 2> kSecretElements{"SSN", "CreditCardNumber"};

bool EndsName(char c) { return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the tag whose name starts at text[at] is called `name`, whatever
// the letter case, and its name ends there.
bool NamesElement(std::string_view text, size_t at, std::string_view name) {
  return at + name.size() < text.size() && automation::EqualsNoCase(text.substr(at, name.size()), name) &&
         EndsName(text[at + name.size()]);
}

// The secret element whose start tag opens at text[at]; empty for any other.
std::string_view SecretElementAt(std::string_view text, size_t at) {
  for (std::string_view name : kSecretElements)
    if (NamesElement(text, at + 1, name)) return name;
  return {};
}

// Where the end tag of the element `name` begins at or after `from`; the end
// of the text when it has none, so that a cut entry hides all it holds.
size_t EndTagOf(std::string_view text, std::string_view name, size_t from) {
  for (size_t at = text.find("</", from); at != std::string_view::npos; at = text.find("</", at + 2))
    if (NamesElement(text, at + 2, name)) return at;
  return text.size();
}

// Every non-empty content of a secret element masked, however its tags are
// written: any letter case, blanks or attributes in the start tag, blanks in
// the end tag.
std::string MaskSecretElements(std::string_view text) {
  std::string masked;
  size_t copied = 0;
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    const std::string_view name = SecretElementAt(text, at);
    if (name.empty()) continue;
    const size_t startTagEnd = text.find('>', at);
    if (startTagEnd == std::string_view::npos) break;
    if (text[startTagEnd - 1] == '/') continue;  // an empty element
    const size_t content = startTagEnd + 1;
    const size_t end = EndTagOf(text, name, content);
    if (end > content) {
      masked.append(text.substr(copied, content - copied)).append(kMask);
      copied = end;
      at = end - 1;  // tags inside the masked content are not looked at
    } else {
      at = content;
    }
  }
  return masked.append(text.substr(copied));
}

std::string MaskTicket(const std::string& text, const std::string& ticket) {
  return ticket.empty() ? text : automation::Replace(text, ticket, kMask);
}

std::string LoggedForm(std::string_view text) {
  std::string entry(text);
  for (std::string_view declaration : kStrippedDeclarations) entry = automation::Replace(entry, declaration, "");
  entry = MaskSecretElements(entry);
  const SessionState& session = Session();
  return MaskTicket(MaskTicket(entry, session.ticket), session.secondTicket);
}

// Attribute values stand unescaped; the company path's "&" alone would break
// the header, so it becomes "+".
std::string HeaderLine(const DebugLogHeader& header) {
  return "<PellamorLog CompanyPath=\"" + automation::Replace(header.companyPath, "&", "+") + "\" fwXMLVersion=\"" +
         header.fwXMLVersion + "\" ProductName=\"" + header.productName + "\" MajorVersion=\"" +
         header.majorVersion + "\" MinorVersion = \"" + header.minorVersion + "\" PellamorVersion=\"" +
         header.libraryVersion + "\">";
}

// The log may hold personal data: only its owner reads it.
void Append(const std::string& path, std::string_view line) {
  winsys::AppendLine(LocalPathOf(path), line, winsys::Readers::OwnerOnly);
}

// One line appended; a line that cannot be written is lost.
void AppendQuietly(const std::string& path, std::string_view line) {
  try {
    Append(path, line);
  } catch (const automation::ComError&) {
  }
}

}  // namespace

void SetDebugLogPath(const std::string& path, const DebugLogHeader& header) {
  std::string& current = Session().debugLogPath;
  if (current.empty()) {
    if (!path.empty())
      winsys::WriteTextFile(LocalPathOf(path), HeaderLine(header) + "\r\n", winsys::Readers::OwnerOnly);
    current = path;
    return;
  }
  // The switch stands even when the old log cannot be closed, so that a
  // broken log can always be left; the failure is raised all the same.
  const std::string closed = std::exchange(current, path);
  Append(closed, kClosingLine);
}

void EndDebugLog() {
  const std::string& current = Session().debugLogPath;
  if (!current.empty()) AppendQuietly(current, kClosingLine);
}

void LogDebug(std::string_view text) {
  const std::string& path = Session().debugLogPath;
  if (!path.empty()) AppendQuietly(path, LoggedForm(text));
}

}  // namespace pellamor
