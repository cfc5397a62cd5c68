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
#include "pellamor/core/DomElements.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/ComError.h"
#include "platform/system/TextFile.h"
#include "platform/xml/Windows1252.h"

namespace pellamor {

namespace {

constexpr std::string_view kSaveFileRoot = "Pellamor";
constexpr std::string_view kMessages = "FWXMLMsgsRq";

// The reason a file holds no save file, for the error that says so: a file
// that is not there is told with the system's reason, as any file that
// cannot be read is.
std::string UnreadableReason(const xmldom::Document& document, const std::string& FilePath) {
  if (document.ParseError().Failed()) return document.ParseError().reason;
  const std::filesystem::path file = LocalPathOf(FilePath);
  std::error_code error;
  if (std::filesystem::exists(file, error)) return "it holds no records";
  if (!error) error = std::make_error_code(std::errc::no_such_file_or_directory);
  return "cannot read " + file.string() + ": " + error.message();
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
  winsys::WriteTextFile(LocalPathOf(Path), {fragments_, "\r\n"});
  return 0;
}

xmldom::Document xmlBldr::ReadXml(const std::string& sFile) {
  xmldom::Document document = xmldom::Document::New();
  const std::filesystem::path file = LocalPathOf(sFile);
  std::error_code ignored;
  if (!std::filesystem::exists(file, ignored)) return document;
  const std::string text = winsys::ReadTextFile(file);
  if (text.empty())
    throw automation::RuntimeError(automation::errors::InputPastEndOfFile, "XMLBldr", file.string() + " is empty");
  // The file's characters 128 to 159 were written as references with their
  // Windows-1252 codes, as requests carry them, and are read back through the
  // same code page. A text that is not well-formed leaves the document empty.
  xmldom::LoadWithWindows1252References(document, text);
  return document;
}

void RaiseUnreadableSavedRecord(std::string_view source, int32_t position, const std::string& reason) {
  throw automation::ComError(errors::SaveFileUnreadable.number, std::string(source),
                             errors::SaveFileUnreadable.Describe("record " + std::to_string(position) + ": " + reason));
}

void ForEachSavedRecord(xmlBldr& builder, const std::string& FilePath, std::string_view retTag,
                        std::string_view source,
                        const std::function<void(const xmldom::Node& ret, int32_t position)>& read) {
  const xmldom::Document document = builder.ReadXml(FilePath);
  const xmldom::Node messages = MessagesOf(document);
  // Only a save file's own envelope is read: any other document would
  // replace the members with nothing.
  if (!messages || document.DocumentElement().BaseName() != kSaveFileRoot || messages.BaseName() != kMessages)
    throw automation::ComError(errors::SaveFileUnreadable.number, std::string(source),
                               errors::SaveFileUnreadable.Describe(UnreadableReason(document, FilePath)));
  int32_t position = 0;
  for (const xmldom::Node& block : messages.ChildElements()) {
    ++position;
    const xmldom::Node ret = block.Child();
    if (!ret || (!retTag.empty() && ret.BaseName() != retTag))
      RaiseUnreadableSavedRecord(source, position,
                                 "it holds no " + (retTag.empty() ? "record" : std::string(retTag)));
    read(ret, position);
  }
}

}  // namespace pellamor
