// The export log quotes the records it could not export, which may hold
// personal data.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pellamor/dbexport/LogFile.h"
#include "platform/automation/Object.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace pellamor {
namespace {

namespace fs = std::filesystem;

void WriteEntry(LogFile& log) {
  int32_t code = 3100;
  std::string description = "The name \"Jane Doe\" of the list element is already in use.";
  log.LogEntry(code, description);
}

// Setting a path makes the file; Clear and an entry make it again when a
// user removed it meanwhile.
struct MakingCall {
  const char* what;
  void (*call)(LogFile&);
};

TEST(ExportLogFile, IsReadableByItsOwnerAloneWhicheverCallMakesIt) {
  const MakingCall calls[] = {
      {"a new path", nullptr},
      {"Clear", [](LogFile& log) { log.Clear(); }},
      {"an entry", &WriteEntry},
  };
  for (const MakingCall& c : calls) {
    SCOPED_TRACE(c.what);
    const winsys::test_support::TemporaryFolder folder;
    const fs::path file = folder.Path() / "export.log";
    const automation::Ref<LogFile> log = automation::New<LogFile>();
    log->SetLogPath(file.string());
    if (c.call != nullptr) {
      fs::remove(file);
      c.call(*log);
    }
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  }
}

}  // namespace
}  // namespace pellamor
