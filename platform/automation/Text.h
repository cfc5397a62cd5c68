// Text helpers with VB's meaning over UTF-8 strings.
//
// Automation strings were UTF-16, where Len("école") is 5. Our strings are
// UTF-8, so every position and length here counts characters (code points),
// never bytes. A byte that is not part of valid UTF-8 counts as one character
// of its own: it has no case and is copied through unchanged, so damaged
// input never throws or crashes and two different damaged keys stay apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/automation/Export.h"

namespace pellamor::automation {

// Len: the number of characters.
PELLAMOR_API size_t CharCount(std::string_view text) noexcept;

// Left, Right: the first or last `count` characters (all of them when the
// text is shorter).
PELLAMOR_API std::string Left(std::string_view text, size_t count);
PELLAMOR_API std::string Right(std::string_view text, size_t count);

// Mid: `length` characters (or all the rest) from the 1-based character
// position `start`. A start past the end gives ""; start 0 raises error 5.
PELLAMOR_API std::string Mid(std::string_view text, size_t start, std::optional<size_t> length = std::nullopt);

// UCase, LCase: simple (one character to one character) case mappings, so a
// text keeps its length in characters.
PELLAMOR_API std::string UCase(std::string_view text);
PELLAMOR_API std::string LCase(std::string_view text);

// Texts compared without regard to case ("ÉCOLE" and "école", "ΣΊΣΥΦΟΣ" and
// "σίσυφος") fold to the same text: Unicode simple case folding.
PELLAMOR_API std::string FoldCase(std::string_view text);
// FoldCase(a) == FoldCase(b), without building either.
PELLAMOR_API bool EqualsNoCase(std::string_view a, std::string_view b) noexcept;
// A hash of FoldCase(text), without building it: equal under EqualsNoCase
// means equal hashes.
PELLAMOR_API size_t HashNoCase(std::string_view text);

// Trim, LTrim, RTrim: remove spaces (U+0020 only, as VB does; not tabs).
PELLAMOR_API std::string Trim(std::string_view text);
PELLAMOR_API std::string LTrim(std::string_view text);
PELLAMOR_API std::string RTrim(std::string_view text);

// Replace: every occurrence of `find`, left to right, compared byte for byte.
// An empty `find` leaves the text as it is.
PELLAMOR_API std::string Replace(std::string_view text, std::string_view find, std::string_view with);

// InStr: the 1-based character position of the first occurrence of `find`
// at or after character `start`, compared byte for byte; 0 when there is
// none or when start is past the end of the text. An empty `find` is found
// at `start`. Start 0 raises error 5.
PELLAMOR_API size_t InStr(std::string_view text, std::string_view find, size_t start = 1);

namespace detail {
// The generated case tables (CaseTables.cpp, written by
// scripts/gen-case-tables). A row maps code points first..last by adding
// `delta`: every one of them (stride 1) or every other one starting at
// `first` (stride 2). Rows are sorted by `first` and their spans never hold
// another row's code points, so a binary search finds the only candidate.
struct PELLAMOR_API CaseRange {
  char32_t first;
  char32_t last;
  int32_t delta;
  uint32_t stride;
};
PELLAMOR_API std::span<const CaseRange> FoldRanges() noexcept;
PELLAMOR_API std::span<const CaseRange> UpperRanges() noexcept;
PELLAMOR_API std::span<const CaseRange> LowerRanges() noexcept;
}  // namespace detail

}  // namespace pellamor::automation
