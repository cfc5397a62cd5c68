// Reading a collection save file without a DOM: its text, and the checks
// that ForEachSavedRecord (xmlBldr.h) makes on a DOM of it, for a reader that
// walks the text itself. Each check raises 0x80040405 from source, with the
// reason ForEachSavedRecord gives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pellamor::xmldom {
struct ParseErrorInfo;
}

namespace pellamor {

// The file's text, as xmlBldr::ReadXml reads it: empty for a missing file;
// an empty file is error 62. Elements nested deeper than any save file's
// raise 0x80040405 from source, naming the record, before anything is read
// of them.
std::string ReadSaveFileText(const std::string& FilePath, std::string_view source);
// The envelope: the names of the file's document element and of its first
// element (empty when it has none), and why its text was not read.
void CheckSaveFileEnvelope(std::string_view source, const std::string& FilePath,
                           const xmldom::ParseErrorInfo& parseError, std::string_view rootName,
                           std::string_view messagesName);
// The block at position: the name of its first element (empty when it has
// none) must be retTag, or any name when retTag is empty; Is tells,
// Check raises.
bool IsSavedRecordElement(std::string_view retTag, std::string_view retName);
void CheckSavedRecordElement(std::string_view source, int32_t position, std::string_view retTag,
                             std::string_view retName);

}  // namespace pellamor
