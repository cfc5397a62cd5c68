// Another program reading the company file while the product answers: its
// reading holds up neither the product's queries nor its changes; and a
// writer holds up no session that only reads.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "platform/fenwold/SqliteNames.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

// A process of its own that opens the company file, begins a read
// transaction, reads, and holds the transaction open until it is killed.
class ReaderInAnotherProcess {
public:
  explicit ReaderInAnotherProcess(const std::filesystem::path& file) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) HoldReadTransaction(file, ready[1]);
    close(ready[1]);
    char byte = 0;
    reading_ = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
  }
  ReaderInAnotherProcess(const ReaderInAnotherProcess&) = delete;
  ReaderInAnotherProcess& operator=(const ReaderInAnotherProcess&) = delete;
  ~ReaderInAnotherProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

  bool IsReading() const { return reading_; }

private:
  [[noreturn]] static void HoldReadTransaction(const std::filesystem::path& file, int ready) {
    try {
      Database db(file);
      db.Execute("BEGIN");
      db.Execute("SELECT count(*) FROM records");
      if (write(ready, "r", 1) == 1) pause();
    } catch (...) {
    }
    _exit(1);
  }

  pid_t pid_ = -1;
  bool reading_ = false;
};

class ContentionTest : public ProductTest {};

TEST_F(ContentionTest, AReaderInAnotherProcessHoldsUpNeitherQueriesNorChangesNorSessions) {
  AddCustomer("Before");
  const ReaderInAnotherProcess reader(CompanyPath());
  ASSERT_TRUE(reader.IsReading());
  const auto start = std::chrono::steady_clock::now();

  EXPECT_FALSE(AddCustomer("During").empty());
  EXPECT_EQ(Names(Send("<CustomerQueryRq></CustomerQueryRq>")), (std::vector<std::string>{"Before", "During"}));
  Reopen();
  EXPECT_EQ(Count(Send("<CustomerQueryRq></CustomerQueryRq>"), "//CustomerRet"), 2);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// A session that only reads waits for no writer: beginning it and querying
// take no write lock, while a request that changes records does.
TEST_F(ContentionTest, AWriterHoldsUpNeitherANewSessionNorItsQueries) {
  AddCustomer("Before");
  Database writer(CompanyPath());
  writer.Execute("BEGIN IMMEDIATE");
  writer.Execute("UPDATE meta SET value = value WHERE key = 'schema'");
  const auto start = std::chrono::steady_clock::now();

  Reopen();
  EXPECT_EQ(Names(Send("<CustomerQueryRq></CustomerQueryRq>")), (std::vector<std::string>{"Before"}));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  writer.Execute("COMMIT");
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
