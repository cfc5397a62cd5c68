// The ADO objects as a late-bound client uses them: created by ProgID,
// their members called by name, the defaults and enumerations of a script.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ado/Errors.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Dispatch.h"
#include "tests/platform/ado/AdoDatabases.h"
#include "tests/support/ComErrors.h"

namespace pellamor::ado {
namespace {

using automation::Arguments;
using automation::CreateObject;
using automation::Invoke;
using automation::PutProperty;
using automation::Ref;
using automation::Variant;
using ::pellamor::test_support::RaisesError;

// Each row is written and read back through calls by name, so the statements depend on one
// another: the table has to exist before the rows, the rows before the update, and the update
// before the final read.
TEST(AdoLateBinding, AScriptAddsAndReadsRowsThroughTheMembersByName) {
  const test_support::JetFileDatabase database;
  const Ref<automation::Object> connection = CreateObject("ADODB.Connection");
  PutProperty(*connection, "ConnectionString", database.ConnectionString());
  Invoke(connection, "Open");
  EXPECT_EQ(Invoke(connection, "State").ToLong(), 1);
  Invoke(connection, "Execute", {"CREATE TABLE Vendor (Name VARCHAR(41), Balance CURRENCY)"});

  const Ref<automation::Object> adding = CreateObject("ADODB.Recordset");
  PutProperty(*adding, "CursorLocation", int32_t{3});
  // Vendor is still empty here, so the query supplies only the columns. The rows come from AddNew
  // below.
  Invoke(adding, "Open", {"SELECT TOP 1 * FROM Vendor", connection, int32_t{0}, int32_t{3}});
  for (const char* name : {"Abel", "Baker"}) {
    Invoke(adding, "AddNew");
    // rs("Name") = ...: the recordset's default member is its fields, a field's its value.
    Arguments byName{Variant("Name")};
    PutProperty(*automation::InvokeDefault(*adding, byName).ToObject(), "Value", name);
    // The position counts from zero, so 1 is Balance, the second column. The amount is given as
    // text and has to arrive as a currency value, reading back as 12.5.
    PutProperty(*Invoke(Invoke(adding, "Fields").ToObject(), "Item", {int32_t{1}}).ToObject(), "Value", "12.5");
  }
  Invoke(adding, "UpdateBatch", {int32_t{3}});

  const Ref<automation::Object> command = CreateObject("ADODB.Command");
  PutProperty(*command, "ActiveConnection", connection);
  PutProperty(*command, "CommandText", "UPDATE Vendor SET Balance = 0 WHERE Name = 'Baker'");
  // The argument list is a named variable because Execute writes the number of changed rows into
  // its first element. Only Baker matches the WHERE clause, so the empty Variant becomes 1.
  Arguments changed{Variant()};
  Invoke(*command, "Execute", changed);
  EXPECT_EQ(changed[0].ToLong(), 1);

  const Ref<automation::Object> read = CreateObject("ADODB.Recordset");
  Invoke(read, "Open", {"SELECT Name, Balance FROM Vendor ORDER BY Name", connection, int32_t{3}});
  EXPECT_EQ(Invoke(read, "RecordCount").ToLong(), 2);
  std::vector<std::string> rows;
  // EOF is asked before each row is read, so an empty result would leave rows empty.
  for (; !Invoke(read, "EOF").ToBool(); Invoke(read, "MoveNext")) {
    std::string row;
    automation::ForEach(*Invoke(read, "Fields").ToObject(), [&](const Variant& field) {
      const Ref<automation::Object> object = field.ToObject();
      row += Invoke(object, "Name").ToString() + "=" + Invoke(object, "Value").ToString() + " ";
    });
    rows.push_back(row);
  }
  EXPECT_THAT(rows, ::testing::ElementsAre("Name=Abel Balance=12.5 ", "Name=Baker Balance=0 "));
  const Ref<automation::Object> fields = Invoke(read, "Fields").ToObject();
  EXPECT_THAT([&] { Invoke(fields, "Item", {"Phone"}); }, RaisesError(errors::UnknownField));
  // The column was created as Balance and is found as "balance": field names ignore case.
  EXPECT_EQ(Invoke(Invoke(fields, "Item", {"balance"}).ToObject(), "Type").ToLong(), 6);
}

}  // namespace
}  // namespace pellamor::ado
