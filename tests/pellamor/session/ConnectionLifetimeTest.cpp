// A whole session against the simulated product, from connect to close. The
// test program runs under LeakSanitizer, so what this session leaves behind
// (a cycle between a collection and its records, a session that holds its
// processor after close) fails it at exit.
#include <gtest/gtest.h>

#include <thread>

#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/session/FWConnection.h"
#include "platform/fenwold/SampleCompany.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;

class ConnectionLifetime : public test_support::ConnectionTest {};

TEST_F(ConnectionLifetime, ConnectQueryCommitAndCloseLeaveNothingBehind) {
  fenwold::WriteSampleCompany(CompanyFile(), {.customers = 5});
  ASSERT_EQ(connection->Connect("", "Tandera", fwOpenModeDontCare), 0);

  const Ref<Customers> customers = New<Customers>();
  EXPECT_EQ(customers->GetAll(), 5);
  EXPECT_FALSE(customers->Item(automation::Variant(1))->ListID().empty());

  const Ref<Customers> master = New<Customers>();
  master->SetIsMaster(true);
  master->Add({.Name = "Lantern Works"});
  EXPECT_EQ(master->Commit(), 0);
  EXPECT_EQ(customers->GetAll(), 6);

  connection->CloseConnection();
}

TEST_F(ConnectionLifetime, AConnectionThatOutlivesItsThreadsSessionStateEndsSafely) {
  fenwold::WriteSampleCompany(CompanyFile(), {.customers = 1});
  std::thread([] {
    // Made before the thread's session state, so it ends after it, as a
    // connection held in a static object ends at exit.
    thread_local Ref<FWConnection> outliving;
    outliving = New<FWConnection>();
    EXPECT_EQ(outliving->Connect("", "Tandera", fwOpenModeDontCare), 0);
  }).join();
}

}  // namespace
}  // namespace pellamor
