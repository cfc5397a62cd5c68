#include "platform/automation/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/automation/ComError.h"
#include "tests/support/ComErrors.h"

namespace pellamor::automation {
namespace {


using test_support::RaisesError;

TEST(TextCount, CountsCharactersNotBytes) {
  const struct {
    std::string text;
    size_t count;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"é", 1},
      {"héllo", 5},
      {"日本語", 3},
      {"😀!", 2},
      {"\xFF", 1},              // a byte that never starts a character
      {"a\xC3", 2},             // a sequence cut short
      {"\xC3\x28", 2},          // a lead byte without its continuation
      {"\xE0\x80\x80", 3},      // an overlong form
      {"\xED\xA0\x80", 3},      // a surrogate
      {"\xF4\x90\x80\x80", 4},  // past U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(CharCount(c.text), c.count) << c.text;
}

TEST(TextSlice, LeftRightAndMidCountCharacters) {
  const struct {
    std::function<std::string()> slice;
    std::string expected;
  } cases[] = {
      {[] { return Left("héllo", 2); }, "hé"},
      {[] { return Left("héllo", 0); }, ""},
      {[] { return Left("héllo", 99); }, "héllo"},
      {[] { return Left("\xFF\xFEz", 2); }, "\xFF\xFE"},
      {[] { return Right("héllo", 4); }, "éllo"},
      {[] { return Right("日本語", 2); }, "本語"},
      {[] { return Right("héllo", 0); }, ""},
      {[] { return Right("héllo", 99); }, "héllo"},
      {[] { return Mid("héllo", 2, 3); }, "éll"},
      {[] { return Mid("héllo", 2); }, "éllo"},
      {[] { return Mid("héllo", 5, 10); }, "o"},
      {[] { return Mid("héllo", 1, 0); }, ""},
      {[] { return Mid("héllo", 6); }, ""},
      {[] { return Mid("héllo", 9, 2); }, ""},
      {[] { return Mid("a\xFF" "b", 2, 1); }, "\xFF"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].slice(), cases[i].expected) << "case " << i;
}

TEST(TextSlice, MidFromPositionZeroIsAnInvalidCall) {
  EXPECT_THAT([] { Mid("abc", 0); }, RaisesError(errors::InvalidProcedureCall));
}

TEST(TextCase, UpperAndLowerMapEachCharacterToOne) {
  const struct {
    std::string text, upper, lower;
  } cases[] = {
      {"Héllo Wörld 42", "HÉLLO WÖRLD 42", "héllo wörld 42"},
      {"σίσυφος", "ΣΊΣΥΦΟΣ", "σίσυφος"},   // final sigma upper-cases to Σ...
      {"ΣΊΣΥΦΟΣ", "ΣΊΣΥΦΟΣ", "σίσυφοσ"},   // ...which lower-cases to σ wherever it stands
      {"Москва", "МОСКВА", "москва"},
      {"ĀāĂă", "ĀĀĂĂ", "āāăă"},           // alternating pairs
      {"ǅ", "Ǆ", "ǆ"},                     // a title-case digraph
      {"straße", "STRAßE", "straße"},      // "SS" would be two characters: ß stays
      {"ı", "I", "ı"},                      // dotless i becomes one byte shorter
      {"日本", "日本", "日本"},
      {"a\xFF" "b", "A\xFF" "B", "a\xFF" "b"},  // an invalid byte is kept as it is
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UCase(c.text), c.upper) << c.text;
    EXPECT_EQ(LCase(c.text), c.lower) << c.text;
  }
}

TEST(TextCase, FoldingGivesOneSpellingPerCaseInsensitiveText) {
  const struct {
    std::string text, folded;
  } cases[] = {
      {"ÉCOLE", "école"},
      {"ΣΊΣΥΦΟΣ", "σίσυφοσ"},
      {"σίσυφος", "σίσυφοσ"},
      {"ПРИВЕТ", "привет"},
      {"Straße", "straße"},
      {"ẞ", "ß"},                // capital sharp s folds to the small one, not to "ss"
      {"\u212A", "k"},           // Kelvin sign
      {"\uAB70", "\u13A0"},      // Cherokee folds to its capitals
      {"Job \xFF", "job \xFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(FoldCase(c.text), c.folded) << c.text;
}

TEST(TextCase, EqualsNoCaseAgreesWithFoldingAndHashing) {
  const struct {
    std::string a, b;
    bool equal;
  } cases[] = {
      {"ÉCOLE", "école", true},
      {"ΣΊΣΥΦΟΣ", "σίσυφος", true},
      {"МОСКВА", "москва", true},
      {"Customer 000123:Job 1", "CUSTOMER 000123:JOB 1", true},
      {"\u212A", "K", true},
      {"", "", true},
      {"a\xFF", "A\xFF", true},
      {"\xFF", "\xFE", false},
      {"Straße", "STRASSE", false},
      {"abc", "abcd", false},
      {"école", "ecole", false},
      // Eight ASCII bytes are compared at once: the ends of words, the
      // characters next to the letters, and a side that ends early.
      {"abcdefgh", "ABCDEFGH", true},
      {"abcdefgh", "ABCDEFGHI", false},
      {"abcdefghijklmnopq", "ABCDEFGHIJKLMNOPQ", true},
      {"abcdefghijklmnopq", "ABCDEFGHIJKLMNOPx", false},
      {"@@@@[[[[", "````{{{{", false},
      {"abc", std::string("abc\0", 4), false},
      {"\u212Aabcdefghij", "kABCDEFGHIJ", true},
      {"abcdefgh\u212A", "ABCDEFGHk", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(FoldCase(c.a) == FoldCase(c.b), c.equal) << c.a << " / " << c.b;
    if (c.equal) {
      EXPECT_EQ(HashNoCase(c.a), HashNoCase(c.b)) << c.a << " / " << c.b;
    }
  }
}

// A text's last bytes, fewer than eight, are gathered apart from the words
// before them: at every length, every byte counts where it stands, and an
// ASCII text hashes as the same folded bytes gathered one at a time (a
// Kelvin sign folds to "k" and sends its text down that road).
TEST(TextCase, EveryByteOfAShortTailCounts) {
  const std::string letters = "aBcDeFgHiJkLmNoPq";
  for (size_t length = 1; length <= letters.size(); ++length) {
    const std::string text = letters.substr(0, length);
    const std::string upper = UCase(text);
    EXPECT_TRUE(EqualsNoCase(text, upper)) << text;
    EXPECT_EQ(HashNoCase(text), HashNoCase(upper)) << text;
    EXPECT_EQ(HashNoCase("k" + text), HashNoCase("\u212A" + text)) << text;
    EXPECT_EQ(HashNoCase(text + "k"), HashNoCase(text + "\u212A")) << text;
    for (size_t at = 0; at < length; ++at) {
      std::string changed = text;
      changed[at] = '#';
      EXPECT_FALSE(EqualsNoCase(text, changed)) << text << " at " << at;
      EXPECT_NE(HashNoCase(text), HashNoCase(changed)) << text << " at " << at;
    }
  }
}

TEST(TextCase, GeneratedTablesAreSortedAndDisjoint) {
  for (const auto& ranges : {detail::FoldRanges(), detail::UpperRanges(), detail::LowerRanges()}) {
    ASSERT_FALSE(ranges.empty());
    for (size_t i = 0; i < ranges.size(); ++i) {
      const detail::CaseRange& r = ranges[i];
      EXPECT_LE(r.first, r.last) << i;
      EXPECT_TRUE(r.stride == 1 || r.stride == 2) << i;
      EXPECT_NE(r.delta, 0) << i;
      if (i > 0) {
        EXPECT_LT(ranges[i - 1].last, r.first) << i;
      }
    }
  }
}

TEST(TextTrim, RemovesSpacesOnly) {
  const struct {
    std::string text, both, left, right;
  } cases[] = {
      {"  a b  ", "a b", "a b  ", "  a b"},
      {"\ta\t", "\ta\t", "\ta\t", "\ta\t"},
      {"\u00A0a\u00A0", "\u00A0a\u00A0", "\u00A0a\u00A0", "\u00A0a\u00A0"},  // no-break space stays
      {"   ", "", "", ""},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Trim(c.text), c.both) << '[' << c.text << ']';
    EXPECT_EQ(LTrim(c.text), c.left) << '[' << c.text << ']';
    EXPECT_EQ(RTrim(c.text), c.right) << '[' << c.text << ']';
  }
}

TEST(TextReplace, ReplacesEveryOccurrenceLeftToRight) {
  const struct {
    std::string text, find, with, expected;
  } cases[] = {
      {"a-b-c", "-", "+", "a+b+c"},
      {"aaa", "aa", "b", "ba"},
      {"abab", "ab", "", ""},
      {"école", "é", "e", "ecole"},
      {"ABC", "b", "x", "ABC"},  // compared byte for byte
      {"abc", "", "x", "abc"},
      {"abc", "x", "y", "abc"},
      {"", "a", "b", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Replace(c.text, c.find, c.with), c.expected) << c.text;
}

TEST(TextInStr, GivesTheCharacterPositionOfTheFirstOccurrence) {
  const struct {
    std::string text, find;
    size_t start, expected;
  } cases[] = {
      {"héllo", "l", 1, 3},
      {"héllo", "l", 4, 4},
      {"héllo", "lo", 1, 4},
      {"héllo", "l", 5, 0},
      {"héllo", "x", 1, 0},
      {"日本語", "語", 1, 3},
      {"Hello", "h", 1, 0},  // compared byte for byte
      {"abc", "abcd", 1, 0},
      {"héllo", "", 2, 2},
      {"héllo", "", 5, 5},
      {"héllo", "", 6, 0},
      {"", "", 1, 0},
      {"abc", "a", 99, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(InStr(c.text, c.find, c.start), c.expected) << c.text << " / " << c.find << " from " << c.start;
}

TEST(TextInStr, StartZeroIsAnInvalidCall) {
  EXPECT_THAT([] { InStr("abc", "b", 0); }, RaisesError(errors::InvalidProcedureCall));
}

}  // namespace
}  // namespace pellamor::automation
