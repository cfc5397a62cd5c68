// Collection save files: the records of a collection in the form of a query
// response, so that the records' own parsers read a save file and a response
// alike.
//
//   <Pellamor><FWXMLMsgsRq onError = "continueOnError">
//   <XQueryRs requestID = "n"><XRet>...</XRet></XQueryRs> per record
//   </FWXMLMsgsRq></Pellamor> and a line end
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "pellamor/core/ClientPaths.h"
#include "pellamor/core/DomElements.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SaveFileReading.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/ComError.h"
#include "platform/system/FileReplacement.h"
#include "platform/system/TextFile.h"
#include "platform/xml/Windows1252.h"

namespace pellamor {

namespace {

constexpr std::string_view kSaveFileRoot = "Pellamor";
constexpr std::string_view kMessages = "FWXMLMsgsRq";

// A save file holds the records' personal data (names, addresses, card
// numbers): it is its owner's alone.
constexpr winsys::Readers kSaveFileReaders = winsys::Readers::OwnerOnly;

// The reason a file holds no save file, for the error that says so: a file
// that is not there is told with the system's reason (not with why its
// empty text was not read), as any file that cannot be read is.
std::string UnreadableReason(const xmldom::ParseErrorInfo& parseError, const std::string& FilePath) {
  const std::filesystem::path file = LocalPathOf(FilePath);
  std::error_code error;
  if (std::filesystem::exists(file, error)) return parseError.Failed() ? parseError.reason : "it holds no records";
  if (!error) error = std::make_error_code(std::errc::no_such_file_or_directory);
  return "cannot read " + file.string() + ": " + error.message();
}

// The name without its prefix, as the DOM's BaseName gives it.
std::string_view LocalName(std::string_view name) { return name.substr(name.find(':') + 1); }

// Elements within elements, the envelope's two and the block's included: a
// save file of this library nests nine at most (a member line's custom
// field in a group line of a transaction). Deeper nesting is no record of
// this library's, and reading it would take time and memory that grow with
// the square of its depth.
constexpr int kDeepestNesting = 32;
// The depth of a record's block: inside the document and messages elements.
constexpr int kBlockDepth = 3;

// Where the markup that begins at `at` ends: past its closing '>', past the
// end of text when it has none. Quoted attribute values may hold '>'.
size_t EndOfTag(std::string_view text, size_t at) {
  char quote = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return at + 1;
    }
  }
  return text.size();
}

// Past the end of the markup that begins at `at` and ends with close.
size_t PastEnd(std::string_view text, size_t at, std::string_view close) {
  const size_t end = text.find(close, at);
  return end == std::string_view::npos ? text.size() : end + close.size();
}

// Refuses, naming its record, a save file whose elements nest deeper than
// kDeepestNesting, in one pass over its text and before anything is built
// of it. Text that is not well-formed is left for the parser to tell.
void RequireSavedNesting(std::string_view source, std::string_view text) {
  int depth = 0;
  int32_t position = 0;
  for (size_t at = text.find('<'); at < text.size(); at = text.find('<', at)) {
    const std::string_view markup = text.substr(at);
    if (markup.starts_with("<!--")) {
      at = PastEnd(text, at, "-->");
    } else if (markup.starts_with("<![CDATA[")) {
      at = PastEnd(text, at, "]]>");
    } else if (markup.starts_with("<?")) {
      at = PastEnd(text, at, "?>");
    } else if (markup.starts_with("</")) {
      --depth;
      at = EndOfTag(text, at);
    } else {
      const size_t end = EndOfTag(text, at);
      if (markup.starts_with("<!")) {
        at = end;
        continue;
      }
      if (depth + 1 == kBlockDepth) ++position;
      if (text[end - 1] != '/' && ++depth > kDeepestNesting)
        RaiseUnreadableSavedRecord(source, std::max(position, 1),
                                   "its elements nest deeper than " + std::to_string(kDeepestNesting) +
                                       ", deeper than any save file");
      at = end;
    }
  }
}

// The save file's document, read from its text (RequireSavedNesting first).
xmldom::Document SaveFileDocument(const std::string& FilePath, std::string_view source) {
  xmldom::Document document = xmldom::Document::New();
  // A text that is not well-formed leaves the document empty.
  if (const std::string text = ReadSaveFileText(FilePath, source); !text.empty())
    xmldom::LoadWithWindows1252References(document, text);
  return document;
}

// A save file replaces the last one through a hidden copy beside it: the
// copies of saves cut short (a killed program) go as the next save begins.
std::filesystem::path SaveFilePath(const std::string& Path) {
  std::filesystem::path file = LocalPathOf(Path);
  winsys::RemoveLeftByGoneWriters(file);
  return file;
}

}  // namespace

void xmlBldr::IOClear() {
  Clear();
  OpenAggregateOnly(std::string(kSaveFileRoot));
  OpenAggregate(std::string(kMessages), "onError", "continueOnError");
}

void xmlBldr::CloseSaveFile() {
  AppendCloseTag(kMessages);
  AppendCloseTag(kSaveFileRoot);
}

int32_t xmlBldr::SaveToFile(const std::string& Path) {
  CloseSaveFile();
  winsys::WriteTextFile(SaveFilePath(Path), {fragments_, "\r\n"}, kSaveFileReaders);
  return 0;
}

// The file is opened before the envelope is begun, so that a file that
// cannot be written raises before the builder is cleared.
xmlBldr::SaveFileStream::SaveFileStream(xmlBldr& builder, const std::string& Path)
    : builder_(builder), file_(std::make_unique<winsys::FileReplacement>(SaveFilePath(Path), kSaveFileReaders)) {
  builder_.IOClear();
}

xmlBldr::SaveFileStream::~SaveFileStream() = default;

// A piece small enough to stay in the processor's cache between its writing
// and its copy into the file, and large enough that a save repeated on
// unchanged records, which joins their kept saved forms, makes few system
// calls: 1 MB (a piece of 256 KB made such a save dearer than one write).
void xmlBldr::SaveFileStream::WriteOut() {
  constexpr size_t kPiece = 1024 * 1024;
  if (builder_.fragments_.size() < kPiece) return;
  file_->Write({builder_.fragments_});
  builder_.fragments_.clear();
}

int32_t xmlBldr::SaveFileStream::End() {
  builder_.CloseSaveFile();
  file_->Write({builder_.fragments_, "\r\n"});
  file_->Commit();
  return 0;
}

xmldom::Document xmlBldr::ReadXml(const std::string& sFile) { return SaveFileDocument(sFile, "XMLBldr"); }

// The file's characters 128 to 159 were written as references with their
// Windows-1252 codes, as requests carry them; the readers of the text decode
// them through the same code page.
std::string ReadSaveFileText(const std::string& FilePath, std::string_view source) {
  const std::filesystem::path file = LocalPathOf(FilePath);
  std::error_code ignored;
  if (!std::filesystem::exists(file, ignored)) return {};
  std::string text = winsys::ReadTextFile(file);
  if (text.empty())
    throw automation::RuntimeError(automation::errors::InputPastEndOfFile, "XMLBldr", file.string() + " is empty");
  RequireSavedNesting(source, text);
  return text;
}

void RaiseUnreadableSavedRecord(std::string_view source, int32_t position, const std::string& reason) {
  throw automation::ComError(errors::SaveFileUnreadable.number, std::string(source),
                             errors::SaveFileUnreadable.Describe("record " + std::to_string(position) + ": " + reason));
}

void CheckSaveFileEnvelope(std::string_view source, const std::string& FilePath,
                           const xmldom::ParseErrorInfo& parseError, std::string_view rootName,
                           std::string_view messagesName) {
  // Only a save file's own envelope is read: any other document would
  // replace the members with nothing.
  if (messagesName.empty() || LocalName(rootName) != kSaveFileRoot || LocalName(messagesName) != kMessages)
    throw automation::ComError(errors::SaveFileUnreadable.number, std::string(source),
                               errors::SaveFileUnreadable.Describe(UnreadableReason(parseError, FilePath)));
}

bool IsSavedRecordElement(std::string_view retTag, std::string_view retName) {
  return !retName.empty() && (retTag.empty() || LocalName(retName) == retTag);
}

void CheckSavedRecordElement(std::string_view source, int32_t position, std::string_view retTag,
                             std::string_view retName) {
  if (!IsSavedRecordElement(retTag, retName))
    RaiseUnreadableSavedRecord(source, position, "it holds no " + (retTag.empty() ? "record" : std::string(retTag)));
}

void ForEachSavedRecord(const std::string& FilePath, std::string_view retTag, std::string_view source,
                        const std::function<void(const xmldom::Node& ret, int32_t position)>& read) {
  const xmldom::Document document = SaveFileDocument(FilePath, source);
  const xmldom::Node messages = MessagesOf(document);
  CheckSaveFileEnvelope(source, FilePath, document.ParseError(),
                        messages ? document.DocumentElement().ElementBaseName() : std::string_view(),
                        messages ? messages.ElementBaseName() : std::string_view());
  int32_t position = 0;
  for (const xmldom::Node& block : messages.ChildElements()) {
    ++position;
    const xmldom::Node ret = block.Child();
    CheckSavedRecordElement(source, position, retTag, ret ? ret.ElementBaseName() : std::string_view());
    read(ret, position);
  }
}

}  // namespace pellamor
