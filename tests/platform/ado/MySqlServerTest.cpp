// What only the MySQL server does: a connection lost during a query, which
// callers recognise by its number and its words, and a command's time limit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ado/Command.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Errors.h"
#include "platform/ado/Recordset.h"
#include "platform/automation/Text.h"
#include "tests/platform/ado/AdoDatabases.h"
#include "tests/support/ComErrors.h"

namespace pellamor::ado {
namespace {

using automation::New;
using automation::Variant;

TEST(MySqlServer, AConnectionLostDuringAQueryRaisesItsNumberWithTheWordsCallersLookFor) {
  if (test_support::MySqlServer().empty()) GTEST_SKIP() << "no MariaDB server: scripts/test starts one";
  const test_support::MySqlDatabase database;
  const auto lost = database.Connect();
  auto id = New<Recordset>();
  id->Open("SELECT CONNECTION_ID()", lost);
  const Variant connectionId = id->GetFields()->Item(0)->Value();
  database.Connect()->Execute("KILL CONNECTION " + connectionId.ToString());
  try {
    lost->Execute("SELECT 1");
    FAIL() << "a killed connection ran a statement";
  } catch (const automation::ComError& error) {
    EXPECT_EQ(error.Number(), errors::ConnectionLost);
    EXPECT_GT(automation::InStr(automation::LCase(error.Description()), "lost connection to mysql server during query"),
              0u)
        << error.Description();
  }
}

TEST(MySqlServer, AStatementThatOutlastsItsCommandTimeoutFailsWithTheTimeoutNumber) {
  if (test_support::MySqlServer().empty()) GTEST_SKIP() << "no MariaDB server: scripts/test starts one";
  const test_support::MySqlDatabase database;
  auto command = New<Command>();
  command->SetActiveConnection(database.Connect());
  command->SetCommandTimeout(1);
  command->SetCommandText("SELECT SLEEP(30)");
  EXPECT_THAT([&] { command->Execute(); }, ::pellamor::test_support::RaisesError(errors::Timeout));
}

TEST(MySqlServer, AServerThatCannotBeReachedIsRefusedWithItsOwnNumber) {
  auto connection = New<Connection>();
  try {
    connection->Open("DRIVER={MySQL ODBC 3.51 Driver};SERVER=127.0.0.1;PORT=1;UID=root;PWD=;");
    FAIL() << "a connection to port 1 opened";
  } catch (const automation::ComError& error) {
    EXPECT_EQ(error.Number(), errors::CannotConnect) << error.Description();
  }
  EXPECT_EQ(connection->State(), ObjectState::Closed);
}

}  // namespace
}  // namespace pellamor::ado
