// The library's start-up: the defaults it gives every thread, tables built
// once per thread, and threads that never see each other's state.
#include <gtest/gtest.h>

#include <cstdint>
#include <latch>
#include <thread>
#include <vector>

#include "pellamor/core/Enumerations.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/Startup.h"
#include "tests/pellamor/core/EnumTestSupport.h"

namespace pellamor {
namespace {

using automation::Ref;
using test_support::OnNewThread;

// The row count of every table of the thread, the done-status table last.
std::vector<int32_t> RowCounts() {
  std::vector<int32_t> counts;
  for (int32_t position = 1; position <= ThreadEnumerations().Count(); ++position)
    counts.push_back(EnumTable(static_cast<foEnumerationType>(position)).Count());
  counts.push_back(DoneStatusTable().Count());
  return counts;
}

TEST(LibraryStartup, TheFirstObjectOnAThreadFindsTheDefaultsAndTheTables) {
  OnNewThread([] {
    const auto first = automation::New<PMEnum>();
    const SessionState& session = Session();
    EXPECT_TRUE(session.errorMode);
    EXPECT_TRUE(session.dbUseTransactions);
    EXPECT_FALSE(session.dbRecursiveUpdates);
    EXPECT_EQ(ThreadEnumerations().Count(), 56);
  });
}

TEST(LibraryStartup, RunningAgainRestoresTheDefaultsAndLeavesTheTablesAlone) {
  OnNewThread([] {
    const std::vector<int32_t> before = RowCounts();
    Enumerations* const tables = &ThreadEnumerations();
    SessionState& session = Session();
    session.errorMode = false;
    session.dbUseTransactions = false;
    session.dbRecursiveUpdates = true;

    RunThreadStartup();

    EXPECT_TRUE(session.errorMode);
    EXPECT_TRUE(session.dbUseTransactions);
    EXPECT_FALSE(session.dbRecursiveUpdates);
    EXPECT_EQ(&ThreadEnumerations(), tables);
    EXPECT_EQ(RowCounts(), before);
  });
}

TEST(LibraryStartup, EachThreadBuildsItsOwnTablesAndKeepsItsOwnSettings) {
  struct Seen {
    Ref<Enumerations> tables;
    Ref<pmEnumValue> customerType;
    bool errorMode = false;
  };
  Seen a, b;
  std::latch changedOnA(1);
  // Both threads build their tables at the same time; B looks at its
  // settings only after a client on A has turned ErrorMode off.
  std::thread threadA([&] {
    a.tables = &ThreadEnumerations();
    a.customerType = EnumTable(foeObjectType).ItemByCode(foObjectTypeCustomer);
    Session().errorMode = false;
    changedOnA.count_down();
    a.errorMode = Session().errorMode;
  });
  std::thread threadB([&] {
    b.tables = &ThreadEnumerations();
    b.customerType = EnumTable(foeObjectType).ItemByCode(foObjectTypeCustomer);
    changedOnA.wait();
    b.errorMode = Session().errorMode;
  });
  threadA.join();
  threadB.join();

  EXPECT_FALSE(a.errorMode);
  EXPECT_TRUE(b.errorMode);
  EXPECT_NE(a.tables.get(), b.tables.get());
  EXPECT_NE(a.customerType.get(), b.customerType.get());
  EXPECT_EQ(a.tables->Count(), 56);
  EXPECT_EQ(b.tables->Count(), 56);
  EXPECT_EQ(a.customerType->Description(), b.customerType->Description());
}

}  // namespace
}  // namespace pellamor
