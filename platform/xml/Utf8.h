// UTF-8 one character at a time: read strictly (overlong forms, surrogates
// and values beyond U+10FFFF are not characters), and written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/Export.h"

namespace pellamor::xmldom {

// Decodes the character at text[pos] and moves pos past it; a malformed
// sequence gives nullopt and moves pos on by one byte.
PELLAMOR_API std::optional<char32_t> NextUtf8Character(std::string_view text, size_t& pos);

// The position of the first byte of text that begins no character (a stray
// byte of another code page, or a malformed sequence); nothing when the
// whole text is UTF-8.
PELLAMOR_API std::optional<size_t> FirstNonUtf8Byte(std::string_view text);

// Appends a character as UTF-8.
PELLAMOR_API void AppendUtf8(std::string& out, char32_t c);

}  // namespace pellamor::xmldom
