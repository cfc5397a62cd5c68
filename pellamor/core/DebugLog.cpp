#include "pellamor/core/DebugLog.h"

#include <array>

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

// Every non-empty content of the element `tag` masked.
std::string MaskElement(std::string text, std::string_view tag) {
  const std::string open = std::string("<").append(tag).append(">");
  const std::string close = std::string("</").append(tag).append(">");
  for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
    const size_t content = at + open.size();
    size_t end = text.find(close, content);
    if (end == std::string::npos) break;
    if (end > content) {
      text.replace(content, end - content, kMask);
      end = content + kMask.size();
    }
    at = end + close.size();
  }
  return text;
}

std::string MaskTicket(const std::string& text, const std::string& ticket) {
  return ticket.empty() ? text : automation::Replace(text, ticket, kMask);
}

std::string LoggedForm(std::string_view text) {
  std::string entry(text);
  for (std::string_view declaration : kStrippedDeclarations) entry = automation::Replace(entry, declaration, "");
  for (std::string_view tag : kSecretElements) entry = MaskElement(std::move(entry), tag);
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

// One line appended; a line that cannot be written is lost.
void AppendQuietly(const std::string& path, std::string_view line) {
  try {
    winsys::AppendLine(LocalPathOf(path), line);
  } catch (const automation::ComError&) {
  }
}

}  // namespace

void SetDebugLogPath(const std::string& path, const DebugLogHeader& header) {
  std::string& current = Session().debugLogPath;
  if (!current.empty()) {
    AppendQuietly(current, kClosingLine);
  } else if (!path.empty()) {
    winsys::WriteTextFile(LocalPathOf(path), HeaderLine(header) + "\r\n");
  }
  current = path;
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
