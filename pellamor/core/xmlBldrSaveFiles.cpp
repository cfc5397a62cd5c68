// Collection save files: the records of a collection in the form of a query
// response, so that the records' own parsers read a save file and a response
// alike.
//
//   <Pellamor><FWXMLMsgsRq onError = "continueOnError">
//   <XQueryRs requestID = "n"><XRet>...</XRet></XQueryRs> per record
//   </FWXMLMsgsRq></Pellamor> and a line end
#include <filesystem>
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
  // The file's characters 128 to 159 were written as references with their
  // Windows-1252 codes, as requests carry them, and are read back through the
  // same code page. A text that is not well-formed leaves the document empty.
  document.LoadXml(xmldom::DecodeWindows1252References(text));
  return document;
}

}  // namespace pellamor
