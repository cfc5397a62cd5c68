/*
 * Checks how one value is read from an INI file: which section and key match, what is stripped
 * from the value, when the default is given, and how the result is cut to a buffer size. The tests
 * write a small file into a temporary folder and ask GetPrivateProfileString for a key. The table
 * of syntax cases goes through the fixture's Read, while the tests of a missing file and of the
 * buffer size call the function themselves.
 */
#include "platform/system/IniFile.h"

#include "platform/system/TextFile.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace pellamor::winsys {
namespace {

using test_support::TemporaryFolder;

class IniFileTest : public ::testing::Test {
protected:
  // Must stand before the file's path, which is built from it. The file itself does not exist
  // until a test writes it, and the test of the missing file relies on that.
  TemporaryFolder temp;
  std::filesystem::path file = temp.Path() / "fww.ini";

  // Writes the content anew for each case, so no case sees another's keys. The default is a text
  // that no case holds as a value, which tells a key that is missing from one whose value is
  // empty.
  std::string Read(std::string_view content, std::string_view section, std::string_view key) {
    WriteTextFile(file, content);
    return GetPrivateProfileString(section, key, "(default)", file);
  }
};

struct IniCase {
  const char* what;
  const char* content;
  const char* section;
  const char* key;
  const char* expected;
};

// Blanks go from around the value before one matching pair of quotes does, so blanks inside the
// quotes stay. A lone quote cannot be both ends of a pair and is kept. Section names ignore case,
// yet the search ends with the first section that matches: a later [main] is not looked at for a
// key that [Main] lacks.
TEST_F(IniFileTest, FindsValuesAsWin32Does) {
  const IniCase cases[] = {
      {"plain", "[Main]\nName=Fenwold\n", "Main", "Name", "Fenwold"},
      {"names ignore case", "[MAIN]\nNAME=Fenwold\n", "main", "name", "Fenwold"},
      {"blanks trimmed", "  [ Main ]  \n  Name  =  spaced value \t\n", "Main", "Name",
       "spaced value"},
      {"double quotes dropped", "[Main]\nName=\" quoted \"\n", "Main", "Name", " quoted "},
      {"single quotes dropped", "[Main]\nName='quoted'\n", "Main", "Name", "quoted"},
      {"unmatched quotes kept", "[Main]\nName=\"quoted'\n", "Main", "Name", "\"quoted'"},
      {"lone quote kept", "[Main]\nName=\"\n", "Main", "Name", "\""},
      {"equals sign in value", "[Main]\nUrl=a=b\n", "Main", "Url", "a=b"},
      {"empty value", "[Main]\nName=\n", "Main", "Name", ""},
      {"first key wins", "[Main]\nName=one\nName=two\n", "Main", "Name", "one"},
      {"only the first section is searched", "[Main]\nOther=1\n[main]\nName=two\n", "Main", "Name",
       "(default)"},
      {"key of another section", "[A]\nName=a\n[B]\nOther=b\n", "B", "Name", "(default)"},
      {"key before any section", "Name=x\n[Main]\n", "Main", "Name", "(default)"},
      {"comment skipped", "[Main]\n;Name=old\n  ; Name=older\nName=new\n", "Main", "Name", "new"},
      {"commented key only", "[Main]\n;Name=old\n", "Main", "Name", "(default)"},
      {"CR LF line ends", "[Main]\r\nName=v\r\nNext=w\r\n", "Main", "Name", "v"},
      {"byte order mark", "\xEF\xBB\xBF[Main]\nName=v\n", "Main", "Name", "v"},
      {"no final line end", "[Main]\nName=last", "Main", "Name", "last"},
      {"missing section", "[Main]\nName=v\n", "Other", "Name", "(default)"},
      {"missing key", "[Main]\nName=v\n", "Main", "Other", "(default)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read(c.content, c.section, c.key), c.expected);
  }
}

TEST_F(IniFileTest, MissingFileGivesTheDefaultWithoutTrailingBlanks) {
  EXPECT_EQ(GetPrivateProfileString("Main", "Name", "fallback", file), "fallback");
  // Only the end of the default is trimmed; its leading blank stays.
  EXPECT_EQ(GetPrivateProfileString("Main", "Name", " fallback \t ", file), " fallback");
}

struct CutCase {
  std::size_t bufferSize;
  const char* expected;
};

// The size counts a terminating null as in Win32, so 4 leaves three characters and 8 just holds
// all seven. A size of 0 gives an empty text like 1.
TEST_F(IniFileTest, CutsTheResultToTheBufferSize) {
  WriteTextFile(file, "[Main]\nName=abcdefg\n");
  const CutCase cases[] = {{100, "abcdefg"}, {8, "abcdefg"}, {4, "abc"}, {1, ""}, {0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bufferSize);
    EXPECT_EQ(GetPrivateProfileString("Main", "Name", "", file, c.bufferSize), c.expected);
  }
  // A default is cut by the same rule as a value found in the file.
  EXPECT_EQ(GetPrivateProfileString("Main", "Missing", "default", file, 4), "def");
}

TEST_F(IniFileTest, CutsCharactersNeverBytes) {
  const auto accents = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "é";
    return text;
  };
  WriteTextFile(file, "[Main]\nPath=C:\\" + accents(300) + "\n");
  // 254 characters fit: three of "C:\" and 251 accents. Each "é" takes two bytes in UTF-8, so a
  // cut at 254 bytes would end in the middle of one.
  EXPECT_EQ(GetPrivateProfileString("Main", "Path", "", file, 255), "C:\\" + accents(251));
  EXPECT_EQ(GetPrivateProfileString("Main", "Path", "", file, 6), "C:\\" + accents(2));
}

}  // namespace
}  // namespace pellamor::winsys
