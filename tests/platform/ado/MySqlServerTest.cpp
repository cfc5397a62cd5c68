// What only the MySQL server does: a connection lost during a query, which
// callers recognise by its number and its words, a command's time limit, and
// the columns of a query for no row kept until a table may have changed.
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

// The SELECT statements the server has run for the connection, this one included.
int64_t SelectsRun(const automation::Ref<Connection>& connection) {
  auto count = New<Recordset>();
  count->Open("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME = 'COM_SELECT'",
              connection);
  return count->GetFields()->Item(0)->Value().ToLong();
}

std::vector<std::string> ColumnsOf(const automation::Ref<Connection>& connection, std::string_view sql) {
  auto recordset = New<Recordset>();
  recordset->Open(sql, connection);
  std::vector<std::string> names;
  for (int32_t i = 0; i < recordset->GetFields()->Count(); ++i)
    names.push_back(recordset->GetFields()->Item(i)->Name());
  return names;
}

TEST(MySqlServer, AQueryForNoRowAsksTheServerOnceUntilATableMayHaveChanged) {
  if (test_support::MySqlServer().empty()) GTEST_SKIP() << "no MariaDB server: scripts/test starts one";
  const test_support::MySqlDatabase database;
  const auto connection = database.Connect();
  connection->Execute("CREATE TABLE t (a INT, b VARCHAR(10))");
  const std::string noRow = "SELECT * FROM `t` LIMIT 0";

  const int64_t before = SelectsRun(connection);
  EXPECT_THAT(ColumnsOf(connection, noRow), ::testing::ElementsAre("a", "b"));
  connection->Execute("INSERT INTO t (a, b) VALUES (1, 'x')");
  EXPECT_THAT(ColumnsOf(connection, noRow), ::testing::ElementsAre("a", "b"));
  // The first open and the two counts: the second open sent nothing.
  EXPECT_EQ(SelectsRun(connection) - before, 2);

  connection->Execute("ALTER TABLE t ADD COLUMN c DOUBLE");
  EXPECT_THAT(ColumnsOf(connection, noRow), ::testing::ElementsAre("a", "b", "c"));
  // The columns are kept per connection: a new one asks again.
  database.Connect()->Execute("ALTER TABLE t DROP COLUMN b");
  EXPECT_THAT(ColumnsOf(database.Connect(), noRow), ::testing::ElementsAre("a", "c"));
}

}  // namespace
}  // namespace pellamor::ado
