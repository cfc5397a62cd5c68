// What only the Jet file does: Jet's statement forms, and the opening of a
// file that must already be there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ado/Connection.h"
#include "platform/ado/Errors.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/Schema.h"
#include "tests/platform/ado/AdoDatabases.h"
#include "tests/support/ComErrors.h"

namespace pellamor::ado {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;
using ::pellamor::test_support::RaisesError;

// Each test runs on a fresh fixture, so it starts from the same three Terms rows, two of them
// beginning with "Net", and may delete them freely. The row counts expected below rest on that
// data.
class JetFileTest : public ::testing::Test {
protected:
  // Connect is called on database_ while the members are being initialised, which works because
  // database_ is declared before connection_.
  JetFileTest() : connection_(database_.Connect()) {
    CreateTable(*connection_, "Terms", std::vector<ColumnDeclaration>{{"Name", DataType::VarWChar, 31}});
    for (const char* name : {"Net 30", "Net 15", "Due on receipt"})
      connection_->Execute("INSERT INTO Terms (Name) VALUES (?)", std::vector<Variant>{name});
  }

  // ADO reports -1 as the record count of a forward-only cursor, so a static one is asked for to
  // get a real number of rows.
  int32_t RowsOf(const std::string& sql) {
    auto recordset = New<Recordset>();
    recordset->Open(sql, connection_, CursorType::Static);
    return recordset->RecordCount();
  }

  // Members are destroyed in reverse order, so the fixture's reference to the connection goes
  // before the database does. Keep this one first.
  test_support::JetFileDatabase database_;
  Ref<Connection> connection_;
};

struct Statement {
  // Also printed when the count differs, to tell which form failed.
  const char* sql;
  // Rows in the recordset, not a value read from it: a count(*) over three terms still gives 1.
  int32_t rows;
};

TEST_F(JetFileTest, JetAndSqlServerFormsOfAQueryReadAsThoseDatabasesReadThem) {
  // The limits must take effect in either letter case, with doubled spaces and before a closing
  // semicolon; LIMIT 0,1 skips no rows and takes one. TOPIC begins with the letters of TOP but is
  // a column name, so that query must keep all 3 rows.
  const Statement statements[] = {
      {"SELECT TOP 1 * FROM  Terms", 1},
      {"select top 2 * from Terms where Name like 'Net%'", 2},
      {"SELECT TOP 1 * FROM Terms;", 1},
      {"SELECT * FROM Terms LIMIT 0,1;", 1},
      {"SELECT count(*) FROM  [Terms]", 1},
      {"SELECT * FROM `Terms`", 3},
      {"SELECT TOPIC FROM (SELECT Name AS TOPIC FROM Terms)", 3},
  };
  for (const Statement& statement : statements) EXPECT_EQ(RowsOf(statement.sql), statement.rows) << statement.sql;
}

TEST_F(JetFileTest, JetsDeleteWithAStarDeletesTheRows) {
  // Execute returns the number of rows affected: one here, then the two that are left.
  EXPECT_EQ(connection_->Execute("delete * from Terms where Name = ?", std::vector<Variant>{"Net 15"}), 1);
  EXPECT_EQ(connection_->Execute("DELETE  *  FROM Terms"), 2);
  EXPECT_EQ(RowsOf("SELECT * FROM Terms"), 0);
}

// A path is opened as the file it names, whatever characters it holds, and a
// missing file is refused without being made, with a number other than the
// one of a lost connection.
TEST_F(JetFileTest, AFileIsOpenedByItsPathAndAMissingOneIsNeverMade) {
  const std::filesystem::path folder = database_.File().parent_path();
  // The name holds the characters that separate and quote the parts of a connection string. Pasted
  // in unquoted, it would end at the first semicolon and the rest would read as another Provider.
  const std::filesystem::path odd = folder / "a;Provider=x;b\"c'.mdb";
  std::filesystem::copy_file(database_.File(), odd);
  auto connection = New<Connection>();
  connection->OpenFile(odd);
  EXPECT_EQ(connection->State(), ObjectState::Open);
  auto reopened = New<Connection>();
  // The string that the open connection reports must lead back to the same file, so the path has
  // to survive being quoted and parsed again.
  reopened->Open(connection->ConnectionString());
  auto recordset = New<Recordset>();
  recordset->Open("SELECT * FROM Terms", reopened, CursorType::Static);
  EXPECT_EQ(recordset->RecordCount(), 3);

  const std::filesystem::path missing = folder / "missing.mdb";
  EXPECT_THAT([&] { New<Connection>()->OpenFile(missing); }, RaisesError(errors::CannotConnect));
  // The same refusal must come when the path arrives inside a connection string.
  EXPECT_THAT([&] { New<Connection>()->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + missing.string()); },
              RaisesError(errors::CannotConnect));
  // Checked after both attempts, so neither way of opening may leave a file behind.
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// An empty file that an export makes into a database is its owner's alone,
// whatever it was made with; a database already there keeps its owner's
// permissions.
TEST_F(JetFileTest, AnEmptyFileMadeIntoADatabaseIsReadableByItsOwnerAlone) {
  namespace fs = std::filesystem;
  const fs::perms everyoneReads =
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
  const fs::path empty = database_.File().parent_path() / "export.mdb";
  std::ofstream(empty).close();
  // Set explicitly, so that the starting permissions don't depend on the process's umask.
  fs::permissions(empty, everyoneReads);
  auto connection = New<Connection>();
  connection->OpenFile(empty);
  CreateTable(*connection, "Customer", std::vector<ColumnDeclaration>{{"Name", DataType::VarWChar, 41}});
  connection->Execute("INSERT INTO Customer (Name) VALUES (?)", std::vector<Variant>{"Acme"});
  // An exact comparison: the group and others have lost their read permission by the time the
  // table and its row are written.
  EXPECT_EQ(fs::status(empty).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  const fs::path shared = database_.File().parent_path() / "shared.mdb";
  // The copy already holds a database, unlike the empty file above, so opening it must leave its
  // permissions alone.
  fs::copy_file(empty, shared);
  fs::permissions(shared, everyoneReads);
  New<Connection>()->OpenFile(shared);
  EXPECT_EQ(fs::status(shared).permissions(), everyoneReads);
}

TEST_F(JetFileTest, AConnectionStringOfNoKnownDatabaseIsRefused) {
  auto connection = New<Connection>();
  EXPECT_THAT([&] { connection->Open("Provider=SQLOLEDB;Data Source=server;Initial Catalog=books"); },
              RaisesError(errors::ProviderNotFound));
  // A refused Open leaves the object closed, and a later Execute reports that state instead of the
  // earlier provider error.
  EXPECT_EQ(connection->State(), ObjectState::Closed);
  EXPECT_THAT([&] { connection->Execute("SELECT 1"); }, RaisesError(errors::ObjectClosed));
}

// The refusal quotes the connection string with its password masked, however
// the password is written; the rest stays as it was given.
TEST_F(JetFileTest, ARefusedConnectionStringIsQuotedWithoutItsPassword) {
  // Each pair is the string given and the string quoted back. The mask is eight asterisks whatever
  // the password's length. A quoted or braced value is masked whole, including a semicolon or a
  // doubled closing brace inside it. Keys match in any case, while the value in UID=Passwd and the
  // key Passage stay. Strings nested in Extended Properties are masked too, and then quoted anew:
  // single quotes come back as double ones, and the unclosed braces are dropped.
  const std::pair<const char*, const char*> cases[] = {
      {"DRIVER={Nope};UID=root;PWD=S3cretPw9;", "DRIVER={Nope};UID=root;PWD=********;"},
      {"Provider=SQLOLEDB;User ID=sa;Password=S3cretPw9", "Provider=SQLOLEDB;User ID=sa;Password=********"},
      {"Provider=SQLOLEDB; password = \"S3cret;Pw9\" ;Data Source=x", "Provider=SQLOLEDB; password =********;Data Source=x"},
      {"DRIVER={Nope};pwd={S3cret}}Pw9};PWD=S3cretPw9", "DRIVER={Nope};pwd=********;PWD=********"},
      {"Provider=Nope;Data Source=books.mdb;Jet OLEDB:Database Password=S3cretPw9",
       "Provider=Nope;Data Source=books.mdb;Jet OLEDB:Database Password=********"},
      {"Provider=Nope;Jet OLEDB:New Database Password=S3cretPw9;Data Source=x",
       "Provider=Nope;Jet OLEDB:New Database Password=********;Data Source=x"},
      {"DRIVER={Nope};UID=Passwd;PWD1=S3cretPw9;Passwd=S3cretPw9;PASS=S3cretPw9;Passage=7",
       "DRIVER={Nope};UID=Passwd;PWD1=********;Passwd=********;PASS=********;Passage=7"},
      {"Provider=Nope;Extended Properties=\"DSN=books;PWD=S3cretPw9\";Data Source=x",
       "Provider=Nope;Extended Properties=\"DSN=books;PWD=********\";Data Source=x"},
      {"Provider=Nope;Extended Properties='DSN=books;Pwd=\"S3cret;Pw9\"'", "Provider=Nope;Extended Properties=\"DSN=books;Pwd=********\""},
      {"Provider=Nope;Extended Properties={a={b={c={d={Pwd=S3cretPw9", "Provider=Nope;Extended Properties=a=b=c=d=********"},
      {"Provider=Nope;Extended Properties=\"Mode=Share Deny None\";Data Source=x",
       "Provider=Nope;Extended Properties=\"Mode=Share Deny None\";Data Source=x"},
  };
  for (const auto& [text, quoted] : cases) {
    // Stays empty if Open raises nothing, so the first check below then fails.
    std::string description;
    try {
      New<Connection>()->Open(text);
    } catch (const automation::ComError& failure) {
      description = failure.Description();
    }
    // The parentheses pin both ends of the quoted string, so text added or lost at either end
    // fails the match.
    EXPECT_THAT(description, ::testing::HasSubstr(std::string("(") + quoted + ")")) << text;
    // Searches the whole description, since the password could also appear outside the quoted
    // string. The fragment stops before the semicolon that some passwords hold, so a password cut
    // there is still found.
    EXPECT_THAT(description, ::testing::Not(::testing::HasSubstr("S3cret"))) << text;
  }
}

}  // namespace
}  // namespace pellamor::ado
