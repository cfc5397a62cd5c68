#include "platform/fenwold/CompanyFile.h"

#include <gtest/gtest.h>

#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

// A company written without waiting for the disk is moved into place once
// made durable: by then all of it must be in the file itself, not in a
// write-ahead log that does not move with it.
TEST(CompanyFileTest, MadeDurableHoldsEveryCommitInTheFileItself) {
  const TemporaryFolder folder;
  const std::filesystem::path path = folder.Path() / "Written.fww";
  const std::filesystem::path moved = folder.Path() / "Moved.fww";
  constexpr std::string_view kCompanyRet = "<CompanyRet><CompanyName>Durable Goods</CompanyName></CompanyRet>";
  CompanyFile file(path, Opening::CreateIfMissing);
  file.DeferSyncs();
  file.SetCompanyRet(kCompanyRet);
  file.MakeDurable();

  std::filesystem::copy_file(path, moved);
  EXPECT_EQ(CompanyFile(moved).CompanyRet(), kCompanyRet);
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
