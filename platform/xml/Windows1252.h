// The Windows-1252 code page ("ANSI" on Western Windows), in both directions.
//
// Bytes 0x80..0x9F hold typographic characters (the euro sign, curly quotes,
// dashes); every other byte is the Latin-1 character of the same number. The
// five bytes the code page leaves undefined map to the C1 control with their
// number, as Windows does, so any byte survives a round trip.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/Export.h"

namespace pellamor::xmldom {

PELLAMOR_API char32_t Windows1252ToUnicode(uint8_t byte) noexcept;

// The byte for a character; nullopt when the code page lacks it.
PELLAMOR_API std::optional<uint8_t> UnicodeToWindows1252(char32_t character) noexcept;

// Windows-1252 bytes as UTF-8 text.
PELLAMOR_API std::string Windows1252ToUtf8(std::string_view bytes);

// UTF-8 text as Windows-1252 bytes. A character the code page lacks, and each
// byte of a malformed sequence, becomes the substitute.
PELLAMOR_API std::string Utf8ToWindows1252(std::string_view utf8, char substitute = '?');

// XML text whose references "&#128;" to "&#159;" name Windows-1252 codes,
// as the library writes them into requests and save files and as the
// product answers with them: each becomes its character (UTF-8), so that the
// parser does not read it as the C1 control of that number. Every other
// reference is left for the parser.
PELLAMOR_API std::string DecodeWindows1252References(std::string_view text);
// Whether the text holds such a reference, so that a reader decodes a copy
// only where one is needed.
PELLAMOR_API bool HasWindows1252References(std::string_view text);
// The character that DecodeWindows1252References makes of the reference that
// `rest` ("&#...") starts with; nothing where it leaves the reference to the
// parser. For readers that decode each value where they find it.
PELLAMOR_API std::optional<char32_t> Windows1252ReferenceCharacter(std::string_view rest) noexcept;

class Document;

// Loads the text into the document as DecodeWindows1252References decodes
// it; a text without such a reference (most responses) is parsed as it
// stands, without a decoded copy of the whole. True when it is well-formed.
PELLAMOR_API bool LoadWithWindows1252References(Document& document, std::string_view text);

}  // namespace pellamor::xmldom
