// Characters that no text a person types holds, which programs that show
// the text act on instead: the control characters and the marks that turn
// the direction of the text around them.
#pragma once

namespace pellamor::xmldom {

// The control characters: U+0000 to U+001F, DEL, and the 8-bit controls
// U+0080 to U+009F (among them U+009B, the CSI that a terminal reads as the
// start of a command). The tab and the line breaks are among them.
constexpr bool IsControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// The embeddings, overrides and isolates of the bidirectional algorithm
// (U+202A to U+202E, U+2066 to U+2069), which show the text after them in an
// order other than the one it is spelt in: "txt.exe" as "exe.txt".
constexpr bool IsDirectionControl(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

// The marks of the bidirectional algorithm (U+200E, U+200F, U+061C):
// invisible characters that override nothing, but move the neutral
// characters around them ("a@b.c" shown as "c.b@a").
constexpr bool IsDirectionMark(char32_t c) { return c == 0x200E || c == 0x200F || c == 0x061C; }

}  // namespace pellamor::xmldom
