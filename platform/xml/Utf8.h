// Reading UTF-8 one character at a time, strictly: overlong forms,
// surrogates and values beyond U+10FFFF are not characters.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace xmldom {

// Decodes the character at text[pos] and moves pos past it; a malformed
// sequence gives nullopt and moves pos on by one byte.
std::optional<char32_t> NextUtf8Character(std::string_view text, size_t& pos);

}  // namespace xmldom
