// The ADO objects on both databases, the same cases on each: tables made
// from declared types, rows added with bound values and read back, the
// fields' types and sizes, transactions and the error numbers that callers
// branch on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ado/Command.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Errors.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/Schema.h"
#include "platform/automation/Text.h"
#include "tests/platform/ado/AdoDatabases.h"
#include "tests/support/ComErrors.h"

namespace pellamor::ado {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using automation::VarType;
using test_support::Kind;
using test_support::OnEachDatabase;
using ::pellamor::test_support::ErrorNumberOf;
using ::pellamor::test_support::RaisesError;

const std::vector<ColumnDeclaration> kCustomerColumns{
    {"ListID", DataType::VarWChar, 40},  {"Name", DataType::VarWChar, 41},   {"Notes", DataType::LongVarChar},
    {"Balance", DataType::Currency},     {"Rate", DataType::Double},         {"Sublevel", DataType::Integer},
    {"Kind", DataType::SmallInt},        {"TimeCreated", DataType::Date},    {"IsActive", DataType::Boolean},
};

class AdoTest : public OnEachDatabase {
protected:
  void SetUp() override {
    OnEachDatabase::SetUp();
    if (IsSkipped()) return;
    CreateTable(Db(), "Customer", kCustomerColumns);
  }

  // A recordset on the table, for adding rows.
  Ref<Recordset> OpenForAdding(const std::string& table) {
    auto recordset = New<Recordset>();
    recordset->SetCursorLocation(CursorLocation::Client);
    recordset->Open(OneRowQuery(table), DbRef(), CursorType::ForwardOnly, LockType::Optimistic);
    return recordset;
  }

  // The one-row query of each dialect that callers open a table with.
  std::string OneRowQuery(const std::string& table) const {
    return GetParam() == Kind::MySql ? "SELECT * FROM " + table + " LIMIT 0,1;" : "SELECT TOP 1 * FROM " + table;
  }

  void AddCustomer(Recordset& recordset, const std::string& listId, const std::string& name) {
    recordset.AddNew();
    recordset.GetField("ListID")->SetValue(listId);
    recordset.GetField("Name")->SetValue(name);
  }

  // Each row the query reads, its values joined by "|", a Null as "-".
  std::vector<std::string> RowsOf(const std::string& query) {
    auto read = New<Recordset>();
    read->Open(query, DbRef(), CursorType::Static);
    std::vector<std::string> rows;
    for (; !read->Eof(); read->MoveNext()) {
      std::string row;
      for (const Ref<Field>& field : *read->GetFields())
        row += (field->Value().IsNull() ? std::string("-") : field->Value().ToString()) + "|";
      rows.push_back(row);
    }
    return rows;
  }

  int32_t CountOf(Connection& connection, const std::string& table) {
    auto recordset = New<Recordset>();
    recordset->Open("SELECT count(*) FROM " + table, Ref<Connection>(&connection));
    return recordset->GetFields()->Item(0)->Value().ToLong();
  }
};

struct DeclaredColumn {
  const char* name;
  DataType type;
  int32_t definedSize;  // 0: a long text, larger than any text of declared length
  bool isText;          // whether a caller may cut a value to the size
};

// Jet's sizes: callers cut a long value to a column's size, and only for
// text; a number or a date cut to its size would be another value.
TEST_P(AdoTest, FieldsReportTheAdoTypeAndSizeOfTheirDeclaredTypeEvenWithoutRows) {
  const DeclaredColumn expected[] = {
      {"ListID", DataType::VarWChar, 40, true},   {"Name", DataType::VarWChar, 41, true},
      {"Notes", DataType::LongVarChar, 0, true},  {"Balance", DataType::Currency, 8, false},
      {"Rate", DataType::Double, 8, false},       {"Sublevel", DataType::Integer, 4, false},
      {"Kind", DataType::SmallInt, 2, false},     {"TimeCreated", DataType::Date, 8, false},
      {"IsActive", DataType::Boolean, 2, false},
  };
  const Ref<Recordset> recordset = OpenForAdding("Customer");
  EXPECT_TRUE(recordset->Eof());
  ASSERT_EQ(recordset->GetFields()->Count(), static_cast<int32_t>(std::size(expected)));
  for (int32_t i = 0; i < recordset->GetFields()->Count(); ++i) {
    const Ref<Field> field = recordset->GetFields()->Item(i);
    const DeclaredColumn& column = expected[i];
    EXPECT_EQ(field->Name(), column.name);
    EXPECT_EQ(field->Type(), column.type) << column.name;
    EXPECT_EQ(IsText(field->Type()), column.isText) << column.name;
    if (column.definedSize > 0)
      EXPECT_EQ(field->DefinedSize(), column.definedSize) << column.name;
    else
      EXPECT_GT(field->DefinedSize(), 65'535) << column.name;
  }
}

struct StoredValue {
  const char* column;
  Variant given;
  Variant read;  // as the column reads it back
};

TEST_P(AdoTest, ValuesAreBoundAndReadBackAsTheirColumnsType) {
  const std::string quotes = "O'Brien \"Bob\"; DROP TABLE Customer; --";
  const std::string longNotes(70'000, 'n');
  const StoredValue values[] = {
      {"ListID", "80000001-1234567890", "80000001-1234567890"},
      {"Name", quotes, quotes},
      {"Notes", longNotes, longNotes},
      {"Balance", "1234.5678", Currency::Parse("1234.5678")},
      {"Rate", 0.125, 0.125},
      {"Sublevel", "3", int32_t{3}},
      {"Kind", int32_t{2}, int16_t{2}},
      {"TimeCreated", "2024-01-31 13:45:07", Date::FromParts(2024, 1, 31, 13, 45, 7)},
      {"IsActive", "true", true},
  };
  Ref<Recordset> adding = OpenForAdding("Customer");
  adding->AddNew();
  for (const StoredValue& value : values) adding->GetField(value.column)->SetValue(value.given);
  adding->Update();
  adding->AddNew();
  adding->GetField("ListID")->SetValue("80000002-1234567890");
  adding->GetField("Notes")->SetValue(Variant::Null());
  adding->UpdateBatch();

  auto read = New<Recordset>();
  read->Open("SELECT * FROM Customer WHERE Name = ?", DbRef(), CursorType::Static, LockType::ReadOnly,
             std::vector<Variant>{quotes});
  ASSERT_EQ(read->RecordCount(), 1);
  for (const StoredValue& value : values) {
    const Variant got = read->GetField(value.column)->Value();
    EXPECT_EQ(got.Type(), value.read.Type()) << value.column;
    EXPECT_TRUE(automation::Equals(got, value.read)) << value.column << ": " << got.ToString();
  }
  auto empty = New<Recordset>();
  empty->Open("SELECT Notes, Name FROM Customer WHERE ListID = ?", DbRef(), CursorType::Static,
              LockType::ReadOnly, std::vector<Variant>{"80000002-1234567890"});
  EXPECT_TRUE(empty->GetField("Notes")->Value().IsNull());
  EXPECT_TRUE(empty->GetField("Name")->Value().IsNull());
}

// Dates travel as ISO text, every part at its full width.
TEST_P(AdoTest, DatesOfEveryWidthAreWrittenAndReadBackWhole) {
  const Date dates[] = {Date::FromParts(1000, 1, 1), Date::FromParts(9999, 12, 31, 23, 59, 59),
                        Date::FromParts(2024, 2, 29, 5, 6, 7), Date(), Date::FromParts(1987, 10, 9, 10, 0, 1)};
  Ref<Recordset> adding = OpenForAdding("Customer");
  for (size_t i = 0; i < std::size(dates); ++i) {
    AddCustomer(*adding, std::to_string(i), "dated");
    adding->GetField("TimeCreated")->SetValue(dates[i]);
  }
  adding->Update();
  auto read = New<Recordset>();
  read->Open("SELECT TimeCreated FROM Customer ORDER BY ListID", DbRef(), CursorType::Static);
  for (const Date& date : dates) {
    ASSERT_FALSE(read->Eof());
    const Variant got = read->GetField("TimeCreated")->Value();
    ASSERT_EQ(got.Type(), VarType::Date) << got.ToString();
    EXPECT_EQ(got.AsDate().Serial(), date.Serial()) << got.ToString();
    read->MoveNext();
  }
}

struct RefusedValue {
  const char* column;
  Variant value;
};

TEST_P(AdoTest, AValueThatTheColumnCannotTakeIsRefusedAndLeavesTheFieldAsItWas) {
  const RefusedValue refused[] = {
      {"ListID", std::string(41, 'x')},
      {"Balance", "12 dollars"},
      {"Sublevel", "three"},
      {"TimeCreated", "the day after"},
      {"IsActive", "perhaps"},
  };
  Ref<Recordset> adding = OpenForAdding("Customer");
  adding->AddNew();
  for (const RefusedValue& value : refused) {
    EXPECT_THAT([&] { adding->GetField(value.column)->SetValue(value.value); }, RaisesError(errors::BadValue))
        << value.column;
    EXPECT_TRUE(adding->GetField(value.column)->Value().IsNull()) << value.column;
  }
}

// A text's length is counted in characters, not in the bytes of its UTF-8.
TEST_P(AdoTest, TextUpToTheDefinedSizeInCharactersIsTaken) {
  std::string accented;
  for (int i = 0; i < 40; ++i) accented += "\xC3\xAB";  // ë
  Ref<Recordset> adding = OpenForAdding("Customer");
  AddCustomer(*adding, accented, "Zoë");
  adding->Update();
  auto read = New<Recordset>();
  read->Open("SELECT ListID FROM Customer", DbRef());
  EXPECT_EQ(read->GetField("listid")->Value().ToString(), accented);
}

// A Jet file finds its tables without regard to case too; a server as
// installed on Linux only under their own names.
TEST_P(AdoTest, FieldsAndTablesAreFoundWithoutRegardToCase) {
  const bool tablesIgnoreCase = GetParam() == Kind::JetFile;
  Ref<Recordset> adding = OpenForAdding(tablesIgnoreCase ? "CUSTOMER" : "Customer");
  AddCustomer(*adding, "1", "Abel");
  adding->Update();
  auto read = New<Recordset>();
  read->Open(std::string("select * from ") + (tablesIgnoreCase ? "customer" : "Customer") + " where NAME = ?",
             DbRef(), CursorType::Keyset, LockType::ReadOnly, std::vector<Variant>{"ABEL"});
  ASSERT_FALSE(read->Eof());
  EXPECT_EQ(read->GetField("listId")->Value().ToString(), "1");
  EXPECT_THAT([&] { read->GetField("ListIdentifier"); }, RaisesError(errors::UnknownField));
  EXPECT_THAT([&] { read->GetFields()->Item(9); }, RaisesError(errors::UnknownField));
}

TEST_P(AdoTest, ARecordsetCountsAndWalksItsRowsInOrder) {
  Ref<Recordset> adding = OpenForAdding("Customer");
  for (const char* name : {"Abel", "Baker", "Carter"}) AddCustomer(*adding, name, name);
  adding->Update();

  auto read = New<Recordset>();
  read->Open("SELECT Name FROM Customer ORDER BY Name", DbRef(), CursorType::Static);
  EXPECT_EQ(read->RecordCount(), 3);
  EXPECT_FALSE(read->Bof());
  std::vector<std::string> names;
  for (; !read->Eof(); read->MoveNext()) names.push_back(read->GetField("Name")->Value().ToString());
  EXPECT_THAT(names, ::testing::ElementsAre("Abel", "Baker", "Carter"));
  EXPECT_THAT([&] { read->GetField("Name")->Value(); }, RaisesError(errors::NoCurrentRecord));

  auto none = New<Recordset>();
  none->Open("SELECT Name FROM Customer WHERE Name = ?", DbRef(), CursorType::Keyset, LockType::ReadOnly,
             std::vector<Variant>{"Nobody"});
  EXPECT_TRUE(none->Bof());
  EXPECT_TRUE(none->Eof());
  EXPECT_EQ(none->RecordCount(), 0);
}

TEST_P(AdoTest, ANewRowIsSavedByTheNextAddNewOrUpdateAndDroppedWhenTheRecordsetGoesWithoutOne) {
  {
    Ref<Recordset> adding = OpenForAdding("Customer");
    AddCustomer(*adding, "1", "Saved by the next row");
    AddCustomer(*adding, "2", "Never saved");
  }
  EXPECT_EQ(CountOf(Db(), "Customer"), 1);
  Ref<Recordset> adding = OpenForAdding("Customer");
  AddCustomer(*adding, "3", "Dropped when closed");
  adding->Close();
  EXPECT_EQ(CountOf(Db(), "Customer"), 1);
}

// The history table's row of a table is read and written over in place.
TEST_P(AdoTest, AChangedRowIsSavedOverTheRowItWasReadFromByUpdateOrByMovingOn) {
  Ref<Recordset> adding = OpenForAdding("Customer");
  for (const char* name : {"Abel", "Baker", "Carter"}) AddCustomer(*adding, name, name);
  adding->Update();

  auto changing = New<Recordset>();
  changing->Open("SELECT * FROM Customer WHERE ListID <> ? ORDER BY ListID", DbRef(), CursorType::Dynamic,
                 LockType::Optimistic, std::vector<Variant>{"Carter"});
  changing->GetField("Balance")->SetValue("10.5");
  EXPECT_TRUE(automation::Equals(changing->GetField("Balance")->Value(), Currency::Parse("10.5")));
  changing->MoveNext();
  changing->GetField("Name")->SetValue("Baker & Sons");
  changing->GetField("Notes")->SetValue("moved");
  changing->Update();
  changing->GetField("Name")->SetValue("Baker & Sons");
  changing->Update();

  EXPECT_THAT(RowsOf("SELECT ListID, Name, Balance, Notes FROM Customer ORDER BY ListID"), ::testing::ElementsAre("Abel|Abel|10.5|-|", "Baker|Baker & Sons|-|moved|", "Carter|Carter|-|-|"));

  Db().Execute("DELETE FROM Customer WHERE ListID = ?", std::vector<Variant>{"Baker"});
  changing->GetField("Name")->SetValue("Gone");
  EXPECT_THAT([&] { changing->Update(); }, RaisesError(errors::RowNotFound));
}

// Rows whose values are Null in different columns, each changed in the
// same columns: each is found by the values it was read with, Null or not,
// through one statement, and a row whose value changed meanwhile is not.
TEST_P(AdoTest, RowsChangedInTheSameColumnsAreSavedByOneStatementWhicheverOfTheirValuesAreNull) {
  Ref<Recordset> adding = OpenForAdding("Customer");
  AddCustomer(*adding, "1", "Abel");
  adding->AddNew();
  adding->GetField("ListID")->SetValue("2");
  adding->GetField("Notes")->SetValue("no name");
  AddCustomer(*adding, "3", "Carter");
  adding->GetField("Balance")->SetValue("7");
  AddCustomer(*adding, "4", "Dora");
  adding->Update();

  auto changing = New<Recordset>();
  changing->Open("SELECT * FROM Customer ORDER BY ListID", DbRef(), CursorType::Dynamic, LockType::Optimistic);
  Db().Execute("UPDATE Customer SET Name = 'Dora Evans' WHERE ListID = '4'");
  Db().SetStatementLog(true);
  for (int row = 0; row < 3; ++row, changing->MoveNext()) changing->GetField("Sublevel")->SetValue(Variant(row + 1));
  changing->GetField("Sublevel")->SetValue(Variant(4));
  EXPECT_THAT([&] { changing->Update(); }, RaisesError(errors::RowNotFound));

  EXPECT_THAT(RowsOf("SELECT ListID, Name, Notes, Balance, Sublevel FROM Customer ORDER BY ListID"),
              ::testing::ElementsAre("1|Abel|-|-|1|", "2|-|no name|-|2|", "3|Carter|-|7|3|", "4|Dora Evans|-|-|-|"));
  std::vector<std::string> updates;
  for (const std::string& sql : Db().Statements())
    if (sql.starts_with("UPDATE") && std::find(updates.begin(), updates.end(), sql) == updates.end())
      updates.push_back(sql);
  EXPECT_EQ(updates.size(), 1u) << ::testing::PrintToString(updates);
}

// The rows of one recordset give different columns, in turns; each row
// writes those it was given, whichever the rows before it gave, and the
// recordset opened again on another table writes to that table.
TEST_P(AdoTest, EachNewRowWritesTheColumnsItWasGivenWhateverTheRowsBeforeItGave) {
  struct GivenRow {
    const char* listId;
    const char* name;  // nullptr: not given
    const char* notes;
  };
  const std::vector<GivenRow> given{
      {"1", "Abel", nullptr}, {"2", nullptr, "no name"}, {"3", "Carter", nullptr}, {"4", "Dora", "both"}};
  Ref<Recordset> adding = OpenForAdding("Customer");
  for (const GivenRow& row : given) {
    adding->AddNew();
    adding->GetField("ListID")->SetValue(row.listId);
    if (row.name != nullptr) adding->GetField("Name")->SetValue(row.name);
    if (row.notes != nullptr) adding->GetField("Notes")->SetValue(row.notes);
  }
  adding->Update();
  adding->Close();
  CreateTable(Db(), "Vendor", kCustomerColumns);
  adding->Open(OneRowQuery("Vendor"), DbRef(), CursorType::ForwardOnly, LockType::Optimistic);
  AddCustomer(*adding, "5", "Evans");
  adding->Update();

  EXPECT_THAT(RowsOf("SELECT ListID, Name, Notes FROM Customer ORDER BY ListID"),
              ::testing::ElementsAre("1|Abel|-|", "2|-|no name|", "3|Carter|-|", "4|Dora|both|"));
  EXPECT_THAT(RowsOf("SELECT ListID, Name FROM Vendor"), ::testing::ElementsAre("5|Evans|"));
}

TEST_P(AdoTest, ARecordsetReadOnlyOrOverSeveralTablesTakesNoNewRows) {
  auto readOnly = New<Recordset>();
  readOnly->Open(OneRowQuery("Customer"), DbRef(), CursorType::Static, LockType::ReadOnly);
  EXPECT_THAT([&] { readOnly->AddNew(); }, RaisesError(errors::NotUpdatable));
  auto counted = New<Recordset>();
  counted->Open("SELECT count(*) FROM Customer", DbRef(), CursorType::Static, LockType::Optimistic);
  EXPECT_THAT([&] { counted->AddNew(); }, RaisesError(errors::NotUpdatable));
}

TEST_P(AdoTest, ATransactionKeepsItsRowsOnCommitAndDropsThemOnRollbackOrClose) {
  Db().BeginTrans();
  EXPECT_THAT([&] { Db().BeginTrans(); }, RaisesError(errors::TransactionOpen));
  Ref<Recordset> adding = OpenForAdding("Customer");
  AddCustomer(*adding, "1", "Rolled back");
  adding->Update();
  Db().RollbackTrans();
  EXPECT_EQ(CountOf(Db(), "Customer"), 0);

  Db().BeginTrans();
  AddCustomer(*adding, "2", "Committed");
  adding->Update();
  Db().CommitTrans();
  EXPECT_THAT([&] { Db().CommitTrans(); }, RaisesError(errors::NoTransaction));

  const Ref<Connection> other = Database().Connect();
  other->BeginTrans();
  other->Execute("DELETE FROM Customer");
  other->Close();
  EXPECT_EQ(CountOf(Db(), "Customer"), 1);
}

struct FailingStatement {
  const char* sql;
  int32_t number;
};

// Callers end an export quietly only on a lost server connection, so no
// other failure may carry its number.
TEST_P(AdoTest, AFailedStatementRaisesTheNumberThatCallersBranchOn) {
  const FailingStatement statements[] = {
      {"SELECT * FROM NoSuchTable", errors::NoSuchTable},
      {"DELETE FROM NoSuchTable", errors::NoSuchTable},
      {"SELECT NoSuchColumn FROM Customer", errors::UnknownName},
      {"DELETE FROM Customer WHERE NoSuchColumn = 'x'", errors::UnknownName},
      {"SELEC * FROM Customer", errors::CommandFailed},
  };
  for (const FailingStatement& statement : statements) {
    EXPECT_EQ(ErrorNumberOf([&] { Db().Execute(statement.sql); }), statement.number) << statement.sql;
    EXPECT_EQ(ErrorNumberOf([&] {
                auto recordset = New<Recordset>();
                recordset->Open(statement.sql, DbRef());
              }),
              statement.number)
        << statement.sql;
  }
}

TEST_P(AdoTest, StatementsTakeTheirValuesAsParametersAndCountTheRowsTheyChange) {
  Ref<Recordset> adding = OpenForAdding("Customer");
  for (const char* listId : {"it's", "plain", "it's"}) AddCustomer(*adding, listId, "name");
  adding->Update();
  auto command = New<Command>();
  command->SetActiveConnection(DbRef());
  command->SetCommandTimeout(15);
  command->SetCommandText("DELETE FROM Customer WHERE ListID = ?");
  EXPECT_EQ(command->Execute(std::vector<Variant>{"it's"}), 2);
  EXPECT_EQ(Db().Execute("DELETE FROM Customer WHERE ListID = ?", std::vector<Variant>{"it's"}), 0);
  EXPECT_EQ(CountOf(Db(), "Customer"), 1);
}

// Tests of a caller read the statements it wrote; the values never appear
// in them.
TEST_P(AdoTest, TheStatementLogHoldsEveryStatementAsSent) {
  Db().SetStatementLog(true);
  Ref<Recordset> adding = OpenForAdding("Customer");
  AddCustomer(*adding, "1", "Abel");
  adding->Update();
  Db().Execute("DELETE FROM Customer WHERE ListID = ?", std::vector<Variant>{"1"});
  const std::string q = GetParam() == Kind::MySql ? "`" : "[";
  const std::string p = GetParam() == Kind::MySql ? "`" : "]";
  // The row is saved into the table as the database names it, every column
  // bound: those it was not given take Null, which they have no default to
  // differ from.
  std::string names;
  for (const ColumnDeclaration& column : kCustomerColumns) names += (names.empty() ? "" : ", ") + q + column.name + p;
  EXPECT_THAT(Db().Statements(),
              ::testing::ElementsAre(OneRowQuery("Customer"),
                                     "INSERT INTO " + q + "Customer" + p + " (" + names +
                                         ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                     "DELETE FROM Customer WHERE ListID = ?"));
}

// The statements that the log holds beginning with `start`, each once.
std::vector<std::string> DistinctStatements(const Connection& connection, std::string_view start) {
  std::vector<std::string> distinct;
  for (const std::string& sql : connection.Statements())
    if (sql.starts_with(start) && std::find(distinct.begin(), distinct.end(), sql) == distinct.end())
      distinct.push_back(sql);
  return distinct;
}

// A table declared with defaults of every kind: constants, text with a
// quote, Null, none (one column that refuses Null), one made as the row is
// written, a number with a fraction, and an autoincrement key.
std::string DefaultsTableDeclaration(Kind kind, const std::string& table) {
  const bool mySql = kind == Kind::MySql;
  return "CREATE TABLE " + table + " (ID INTEGER " + (mySql ? "AUTO_INCREMENT" : "") + " PRIMARY KEY " +
         (mySql ? "" : "AUTOINCREMENT") +
         ", Code VARCHAR(10) NOT NULL, Name VARCHAR(40) DEFAULT 'it''s none', Qty INTEGER DEFAULT 7,"
         " Below INTEGER DEFAULT -3, Label VARCHAR(20) DEFAULT 'plain', Note VARCHAR(40),"
         " Absent VARCHAR(20) DEFAULT NULL, Made DATETIME DEFAULT CURRENT_TIMESTAMP, Rate DOUBLE DEFAULT 1.50,"
         " Flag INTEGER NOT NULL DEFAULT 0, Amount " + (mySql ? "DECIMAL(19,4)" : "CURRENCY") +
         " DEFAULT 2.5, Opened DATETIME DEFAULT '2024-01-31 00:00:00')";
}

// A new row and the values it is given, by column.
using GivenValues = std::vector<std::pair<std::string, Variant>>;

// Rows that leave out different columns, the defaults of some given as Null
// and the key given once, written through a recordset, which binds every
// column whose default it knows, and by statements that name only the
// columns given, as a new row was saved before: the tables hold the same
// rows, and a row left without its required column fails the same way.
TEST_P(AdoTest, ANewRowTakesTheDefaultsOfTheColumnsItLeavesOutAsIfItNamedOnlyThoseItGives) {
  Db().Execute(DefaultsTableDeclaration(GetParam(), "Bound"));
  Db().Execute(DefaultsTableDeclaration(GetParam(), "Named"));
  const std::vector<GivenValues> rows{
      {{"Code", "a"}},
      {{"Code", "b"}, {"Name", "Abel"}, {"Qty", int32_t{3}}},
      {{"Code", "c"}, {"Note", "n"}, {"Absent", "x"}, {"Rate", 2.25}, {"Flag", int32_t{1}},
       {"Amount", Currency::Parse("7.5")}, {"Opened", Date::FromParts(2023, 5, 6, 7, 8, 9)}},
      {{"Code", "d"}, {"Name", Variant::Null()}, {"Qty", Variant::Null()}, {"Label", ""}},
      {{"Code", "e"}, {"ID", int32_t{100}}, {"Below", int32_t{0}}},
      {{"Code", "f"}},
  };
  Ref<Recordset> adding = OpenForAdding("Bound");
  Db().SetStatementLog(true);
  for (const GivenValues& row : rows) {
    adding->AddNew();
    for (const auto& [column, value] : row) adding->GetField(column)->SetValue(value);
    std::string names;
    std::string placeholders;
    std::vector<Variant> values;
    for (const auto& [column, value] : row) {
      names += (names.empty() ? "" : ", ") + column;
      placeholders += placeholders.empty() ? "?" : ", ?";
      values.push_back(value);
    }
    Db().Execute("INSERT INTO Named (" + names + ") VALUES (" + placeholders + ")", values);
  }
  adding->Update();
  adding->AddNew();
  adding->GetField("Name")->SetValue("no code");
  const int32_t refused = ErrorNumberOf([&] { adding->Update(); });
  adding->CancelUpdate();
  EXPECT_NE(refused, 0);
  EXPECT_EQ(ErrorNumberOf([&] { Db().Execute("INSERT INTO Named (Name) VALUES ('no code')"); }), refused);

  const std::string columns = "SELECT ID, Code, Name, Qty, Below, Label, Note, Absent, Rate, Flag, Amount, Opened, "
                              "Made IS NULL FROM ";
  const std::vector<std::string> bound = RowsOf(columns + "Bound ORDER BY ID");
  EXPECT_EQ(bound, RowsOf(columns + "Named ORDER BY ID"));
  ASSERT_EQ(bound.size(), rows.size());
  EXPECT_THAT(bound.front(), ::testing::StartsWith("1|a|it's none|7|-3|plain|-|-|1.5|0|2.5|"));
  EXPECT_THAT(bound.back(), ::testing::StartsWith("101|f|"));
  EXPECT_THAT(bound, ::testing::Each(::testing::EndsWith("|0|")));
  // The first row, given its code alone, bound the columns of a constant
  // default and left out the key and the time made.
  const std::vector<std::string> inserts = DistinctStatements(Db(), "INSERT INTO " + Db().QuotedName("Bound"));
  ASSERT_FALSE(inserts.empty());
  for (const char* column : {"Qty", "Below", "Label", "Opened", "Absent", "Note"})
    EXPECT_THAT(inserts.front(), ::testing::HasSubstr(Db().QuotedName(column))) << column;
  for (const char* column : {"ID", "Made"})
    EXPECT_THAT(inserts.front(), ::testing::Not(::testing::HasSubstr(Db().QuotedName(column)))) << column;
}

// Rows that give different columns of a table whose columns have no
// default are all saved by one statement, which binds Null for what a row
// leaves out.
TEST_P(AdoTest, NewRowsOfATableWithoutDefaultsAreSavedByOneStatementWhicheverColumnsTheyGive) {
  Db().SetStatementLog(true);
  Ref<Recordset> adding = OpenForAdding("Customer");
  AddCustomer(*adding, "1", "Abel");
  adding->AddNew();
  adding->GetField("ListID")->SetValue("2");
  adding->GetField("Notes")->SetValue("no name");
  adding->AddNew();
  adding->GetField("Balance")->SetValue("7");
  adding->GetField("IsActive")->SetValue(true);
  adding->Update();
  EXPECT_EQ(DistinctStatements(Db(), "INSERT").size(), 1u);
  EXPECT_THAT(RowsOf("SELECT ListID, Name, Notes, Balance, IsActive FROM Customer ORDER BY Notes, ListID"),
              ::testing::ElementsAre("-|-|-|7|True|", "1|Abel|-|-|-|", "2|-|no name|-|-|"));
  // The saved row reads back as it was given, its other fields Null.
  EXPECT_TRUE(adding->GetField("ListID")->Value().IsNull());
  EXPECT_EQ(adding->GetField("Balance")->Value().ToString(), "7");
}

TEST_P(AdoTest, NamesAreCheckedAndQuotedForTheirDatabase) {
  const std::string quoted = GetParam() == Kind::MySql ? "`check`" : "[check]";
  EXPECT_EQ(Db().QuotedName("check"), quoted);
  CreateTable(Db(), "check", std::vector<ColumnDeclaration>{{"Name", DataType::VarWChar, 10}});
  Ref<Recordset> adding = OpenForAdding(quoted);
  adding->AddNew();
  adding->GetField("Name")->SetValue("checked");
  adding->Update();
  EXPECT_EQ(CountOf(Db(), quoted), 1);
  for (const char* name : {"", "Customer; DROP TABLE Customer", "a b", "1st", "`x`", "[x]", "t'"})
    EXPECT_THAT([&] { Db().QuotedName(name); }, RaisesError(errors::CommandFailed)) << name;
}

// A writer that finds each column once by its position: the position of
// the name as Fields.Item finds it, whatever its spelling, the first of two
// columns whose names differ only in case.
TEST_P(AdoTest, AFieldPositionIsTheOneItemFindsByTheNameAndTakesValuesAsTheFieldDoes) {
  Ref<Recordset> adding = OpenForAdding("Customer");
  AddCustomer(*adding, "1", "Abel");
  adding->Update();
  auto read = New<Recordset>();
  read->Open("SELECT Name, ListID, Name AS NAME FROM Customer", DbRef(), CursorType::Static, LockType::ReadOnly);
  const std::vector<std::pair<std::string, int32_t>> positions{
      {"Name", 0}, {"NAME", 0}, {"name", 0}, {"ListID", 1}, {"listid", 1}};
  for (const auto& [name, position] : positions) {
    EXPECT_EQ(read->FieldPosition(name), position) << name;
    EXPECT_EQ(read->FieldColumn(position).name, read->GetFields()->Item(position)->Name()) << name;
  }
  EXPECT_THAT([&] { read->FieldPosition("Names"); }, RaisesError(errors::UnknownField));

  adding->AddNew();
  adding->SetFieldValue(adding->FieldPosition("name"), "Baker");
  adding->SetFieldValue(adding->FieldPosition("Sublevel"), "12");
  EXPECT_EQ(adding->GetField("Name")->Value().ToString(), "Baker");
  EXPECT_EQ(adding->GetField("Sublevel")->Value().Type(), VarType::Long);
  EXPECT_THAT([&] { adding->SetFieldValue(adding->FieldPosition("ListID"), std::string(41, 'x')); },
              RaisesError(errors::BadValue));
  EXPECT_TRUE(adding->GetField("ListID")->Value().IsNull());
  adding->Close();
  EXPECT_THAT([&] { adding->FieldPosition("Name"); }, RaisesError(errors::ObjectClosed));
  EXPECT_THAT([&] { adding->SetFieldValue(0, "Carter"); }, RaisesError(errors::ObjectClosed));
}

// A writer names the columns of row after row in about the same order: each
// name is found where Fields.Item finds it (the first column of its name in
// any letter case) whatever order, spelling or gaps the rows before had,
// and each row saves the values set by the positions found.
TEST_P(AdoTest, AFieldPositionIsFoundAsItemFindsItWhateverTheRowsBeforeNamed) {
  Ref<Recordset> adding = OpenForAdding("Customer");
  const std::vector<std::vector<std::string>> rows{
      {"ListID", "Name", "Sublevel", "Notes"}, {"ListID", "Notes"},           {"ListID", "name", "SUBLEVEL", "notes"},
      {"ListID", "Kind", "Rate", "Name"},      {"Notes", "Name", "ListID"},  {"ListID", "Name", "Sublevel", "Notes"},
  };
  for (size_t row = 0; row < rows.size(); ++row) {
    adding->AddNew();
    for (const std::string& name : rows[row]) {
      const int32_t position = adding->FieldPosition(name);
      EXPECT_TRUE(automation::EqualsNoCase(adding->FieldColumn(position).name, name)) << row << " " << name;
      for (int32_t before = 0; before < position; ++before)
        EXPECT_FALSE(automation::EqualsNoCase(adding->FieldColumn(before).name, name)) << row << " " << name;
      adding->SetFieldText(position, name == "ListID" ? std::to_string(row) : std::to_string(10 + row));
    }
    EXPECT_THAT([&] { adding->FieldPosition("Names"); }, RaisesError(errors::UnknownField));
  }
  adding->Update();
  // Opened again, on columns in another order, midway through a row.
  adding->AddNew();
  EXPECT_EQ(adding->FieldPosition("Sublevel"), 5);
  adding->Close();
  adding->Open("SELECT Sublevel, Name FROM Customer", DbRef(), CursorType::Static, LockType::ReadOnly);
  EXPECT_EQ(adding->FieldPosition("Name"), 1);
  EXPECT_EQ(adding->FieldPosition("Sublevel"), 0);
  EXPECT_THAT(RowsOf("SELECT ListID, Name, Notes, Sublevel, Kind, Rate FROM Customer ORDER BY ListID"),
              ::testing::ElementsAre("0|10|10|10|-|-|", "1|-|11|-|-|-|", "2|12|12|12|-|-|", "3|13|-|-|13|13|",
                                     "4|14|14|-|-|-|", "5|15|15|15|-|-|"));
}

// A text given by SetFieldText is taken as SetFieldValue takes the same text:
// whole by a text column up to its size, converted by any other column, and
// refused, the field left as it was, where the column cannot take it.
TEST_P(AdoTest, AFieldTextIsTakenAsTheSameTextValueIs) {
  struct Case {
    const char* column;
    std::string text;
  };
  const std::vector<Case> cases{
      {"Name", std::string(41, 'n')}, {"Name", std::string(42, 'n')}, {"Notes", std::string(300, 'x')},
      {"Balance", "12.345"},          {"Rate", "2.5"},                {"Sublevel", "12"},
      {"Sublevel", "twelve"},         {"TimeCreated", "2024-01-31 13:45:00"}, {"IsActive", "true"},
      {"Kind", "70000"},
  };
  Ref<Recordset> byText = OpenForAdding("Customer");
  Ref<Recordset> byValue = OpenForAdding("Customer");
  for (const Case& c : cases) {
    byText->AddNew();
    byValue->AddNew();
    const int32_t position = byText->FieldPosition(c.column);
    const int32_t refused = ErrorNumberOf([&] { byValue->SetFieldValue(position, Variant(c.text)); });
    EXPECT_EQ(ErrorNumberOf([&] { byText->SetFieldText(position, c.text); }), refused) << c.column << " " << c.text;
    const Variant taken = byText->GetField(c.column)->Value();
    const Variant expected = byValue->GetField(c.column)->Value();
    EXPECT_EQ(taken.Type(), expected.Type()) << c.column << " " << c.text;
    if (!expected.IsNull()) {
      EXPECT_EQ(taken.ToString(), expected.ToString()) << c.column << " " << c.text;
    }
    byText->CancelUpdate();
    byValue->CancelUpdate();
  }
}

// However many rows a recordset saves, it keeps them all or only the last,
// which stays its current row; the table holds every one either way.
TEST_P(AdoTest, ARecordsetThatKeepsNoSavedRowsHoldsTheLastAsItsCurrentRow) {
  const std::vector<std::pair<bool, int32_t>> cases{{true, 3}, {false, 1}};
  for (const auto& [keeps, held] : cases) {
    Db().Execute("DELETE FROM Customer");
    Ref<Recordset> adding = OpenForAdding("Customer");
    adding->SetKeepsSavedRows(keeps);
    for (const char* name : {"Abel", "Baker", "Carter"}) AddCustomer(*adding, name, name);
    adding->Update();
    EXPECT_EQ(adding->RecordCount(), held) << keeps;
    EXPECT_EQ(adding->GetField("Name")->Value().ToString(), "Carter") << keeps;
    EXPECT_THAT(RowsOf("SELECT ListID, Name FROM Customer ORDER BY ListID"),
                ::testing::ElementsAre("Abel|Abel|", "Baker|Baker|", "Carter|Carter|"))
        << keeps;
  }
}

// A new row binds the defaults of the columns it leaves out, which its
// fields never show: they read Null while the row is pending, once it is
// saved, and after it is refused.
TEST_P(AdoTest, AFieldLeftOutOfANewRowReadsNullWhetherTheRowIsSavedOrRefused) {
  Db().Execute(DefaultsTableDeclaration(GetParam(), "Bound"));
  Ref<Recordset> adding = OpenForAdding("Bound");
  adding->AddNew();
  adding->GetField("Code")->SetValue("a");
  adding->Update();
  EXPECT_TRUE(adding->GetField("Qty")->Value().IsNull());
  EXPECT_TRUE(adding->GetField("Label")->Value().IsNull());
  adding->AddNew();
  adding->GetField("Name")->SetValue("no code");
  EXPECT_NE(ErrorNumberOf([&] { adding->Update(); }), 0);
  EXPECT_TRUE(adding->GetField("Qty")->Value().IsNull());
  EXPECT_EQ(adding->GetField("Name")->Value().ToString(), "no code");
  adding->GetField("Code")->SetValue("b");
  adding->Update();
  EXPECT_THAT(RowsOf("SELECT Code, Name, Qty, Label FROM Bound ORDER BY ID"),
              ::testing::ElementsAre("a|it's none|7|plain|", "b|no code|7|plain|"));
}

INSTANTIATE_TEST_SUITE_P(Databases, AdoTest, ::testing::Values(Kind::JetFile, Kind::MySql),
                         [](const auto& info) { return test_support::NameOf(info.param); });

}  // namespace
}  // namespace pellamor::ado
