// Collection save files: the records of a collection in the form of a query
// response, so that the records' own parsers read a save file and a response
// alike.
//
//   <Pellamor><FWXMLMsgsRq onError = "continueOnError">
//   <XQueryRs requestID = "n"><XRet>...</XRet></XQueryRs> per record
//   </FWXMLMsgsRq></Pellamor> and a line end
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "pellamor/core/ClientPaths.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/ComError.h"
#include "platform/system/TextFile.h"
#include "platform/xml/Windows1252.h"

namespace pellamor {

namespace {

constexpr std::string_view kSaveFileRoot = "Pellamor";
constexpr std::string_view kMessages = "FWXMLMsgsRq";

// The Windows-1252 code of the reference "&#NNN;" at `at` when NNN is one of
// the codes 128 to 159, where the code page and Unicode differ.
std::optional<unsigned char> Windows1252ReferenceAt(std::string_view text, size_t at) {
  constexpr size_t kLength = 6;  // "&#", three digits, ";"
  if (text.size() < at + kLength || text[at + kLength - 1] != ';') return std::nullopt;
  int code = 0;
  for (const char digit : text.substr(at + 2, 3)) {
    if (digit < '0' || digit > '9') return std::nullopt;
    code = code * 10 + (digit - '0');
  }
  if (code < 128 || code > 159) return std::nullopt;
  return static_cast<unsigned char>(code);
}

// The file's characters 128 to 159 were written as references with their
// Windows-1252 code ("&#128;" is the euro sign), as requests carry them.
// They are read back through the same code page: read as Unicode code points
// they would be control characters, and a saved "5 €" would load as
// something else.
std::string DecodeWindows1252References(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  size_t copied = 0;
  for (size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 1)) {
    const std::optional<unsigned char> code = Windows1252ReferenceAt(text, at);
    if (!code) continue;
    decoded.append(text.substr(copied, at - copied));
    decoded += xmldom::Windows1252ToUtf8(std::string(1, static_cast<char>(*code)));
    copied = at + 6;
  }
  decoded.append(text.substr(copied));
  return decoded;
}

}  // namespace

void xmlBldr::IOClear() {
  Clear();
  OpenAggregateOnly(std::string(kSaveFileRoot));
  OpenAggregate(std::string(kMessages), "onError", "continueOnError");
}

int32_t xmlBldr::SaveToFile(const std::string& Path) {
  AppendCloseTag(kMessages);
  AppendCloseTag(kSaveFileRoot);
  winsys::WriteTextFile(LocalPathOf(Path), fragments_ + "\r\n");
  return 0;
}

xmldom::Document xmlBldr::ReadXml(const std::string& sFile) {
  xmldom::Document document = xmldom::Document::New();
  const std::filesystem::path file = LocalPathOf(sFile);
  std::error_code ignored;
  if (!std::filesystem::exists(file, ignored)) return document;
  const std::string text = winsys::ReadTextFile(file);
  if (text.empty()) throw automation::RuntimeError(automation::errors::InputPastEndOfFile);
  // A text that is not well-formed leaves the document empty.
  document.LoadXml(DecodeWindows1252References(text));
  return document;
}

}  // namespace pellamor
