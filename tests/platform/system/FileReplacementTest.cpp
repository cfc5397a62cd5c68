#include "platform/system/FileReplacement.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tests/platform/system/SystemTestSupport.h"

namespace pellamor::winsys {
namespace {

namespace fs = std::filesystem;
using test_support::ErrorNumberOf;
using test_support::FileSizeLimit;
using test_support::TemporaryFolder;

class FileReplacementTest : public ::testing::Test {
protected:
  TemporaryFolder temp;
  const fs::path file = temp.Path() / "Customers.xml";

  size_t EntriesIn(const fs::path& folder) {
    const fs::directory_iterator entries(folder);
    return static_cast<size_t>(std::distance(begin(entries), end(entries)));
  }
};

// The file keeps its old text while the new one is written, piece by piece,
// and takes the whole new text at the commit.
TEST_F(FileReplacementTest, TheFileTakesEveryPieceOnlyAtTheCommit) {
  WriteTextFile(file, "the old content, longer than the new");
  FileReplacement replacement(file);
  replacement.Write({"first, "});
  replacement.Write({"second", " and third"});
  EXPECT_EQ(ReadTextFile(file), "the old content, longer than the new");
  replacement.Commit();
  EXPECT_EQ(ReadTextFile(file), "first, second and third");
  EXPECT_EQ(EntriesIn(temp.Path()), 1u) << "no temporary file may be left behind";
}

// A writer that fails between its pieces drops the replacement: the old
// text stays whole and the temporary file goes.
TEST_F(FileReplacementTest, AReplacementDroppedBeforeItsCommitLeavesTheFileAsItWas) {
  WriteTextFile(file, "the old content");
  EXPECT_THROW(
      {
        FileReplacement replacement(file);
        replacement.Write({std::string(100'000, 'x')});
        throw std::runtime_error("a record that cannot be written");
      },
      std::runtime_error);
  EXPECT_EQ(ReadTextFile(file), "the old content");
  EXPECT_EQ(EntriesIn(temp.Path()), 1u);
}

// A piece refused part way is told, and neither the file nor a temporary
// one is left changed.
TEST_F(FileReplacementTest, ARefusedPieceIsToldAndLeavesTheFileAsItWas) {
  WriteTextFile(file, "the old content");
  {
    const FileSizeLimit limit(4096);
    FileReplacement replacement(file);
    replacement.Write({std::string(3000, 'x')});
    EXPECT_EQ(ErrorNumberOf([&] { replacement.Write({std::string(3000, 'y')}); }),
              automation::errors::PathNotFound);
  }
  EXPECT_EQ(ReadTextFile(file), "the old content");
  EXPECT_EQ(EntriesIn(temp.Path()), 1u);
}

TEST_F(FileReplacementTest, AFileThatCannotBeWrittenIsToldBeforeAnyPiece) {
  EXPECT_EQ(ErrorNumberOf([&] { FileReplacement replacement(temp.Path() / "missing/x.xml"); }),
            automation::errors::PathNotFound);
  EXPECT_EQ(EntriesIn(temp.Path()), 0u);
}

}  // namespace
}  // namespace pellamor::winsys
