// Shared by the export's tests: a database on each backend with the export's
// tables, reached as the export reaches it (a Jet file by its path, the
// MySQL server through the client's connection, "ADOCON"), the rows read back
// by SQL, and a session state put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pellamor/core/DomElements.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/dbexport/DatabaseExport.h"
#include "pellamor/dbexport/ExportSchema.h"
#include "platform/ado/Recordset.h"
#include "platform/xml/Dom.h"
#include "tests/platform/ado/AdoDatabases.h"
#include "tests/support/ProductAnswers.h"

namespace pellamor::test_support {

using ado::test_support::Kind;

inline constexpr int32_t kOverwrite = 1;
inline constexpr int32_t kAppend = 2;

// A query response as the product writes it, with `records` in the
// response element `rsName`.
inline std::string QueryResponse(std::string_view rsName, std::string_view records) {
  return CompactResponseOf(
      ProductAnswer{.message = std::string(rsName), .ret = std::string(records)}.Element());
}

// A customer record with its ListID, Name and FullName, and more elements.
inline std::string Customer(const std::string& listId, const std::string& name, const std::string& more = {}) {
  return "<CustomerRet><ListID>" + listId + "</ListID><Name>" + name + "</Name><FullName>" + name + "</FullName>" +
         more + "</CustomerRet>";
}

// The error that the call raises; number 0 when it raises none.
inline automation::ComError RaisedBy(const std::function<void()>& call) {
  try {
    call();
  } catch (const automation::ComError& failure) {
    return failure;
  }
  return automation::ComError(0, "", "nothing raised");
}

// Why a test on the server cannot run; empty when it can.
inline std::string MissingServer(Kind kind) {
  return kind == Kind::MySql && ado::test_support::MySqlServer().empty()
             ? "no MariaDB server: scripts/test starts one and sets PELLAMOR_MARIADB_PORT"
             : "";
}

// An empty database of one kind that the thread's exports write into in
// overwrite mode, with transactions: the Jet file by its path, the server
// through the client's connection. A test reads it through a connection of
// its own.
class ExportTarget {
public:
  explicit ExportTarget(Kind kind) : kind_(kind) {
    if (kind == Kind::MySql) {
      database_ = std::make_unique<ado::test_support::MySqlDatabase>();
      path_ = "ADOCON";
      Session().adoConnection = database_->Connect();
    } else {
      auto file = std::make_unique<ado::test_support::JetFileDatabase>();
      path_ = file->File().string();
      database_ = std::move(file);
    }
    db_ = database_->Connect();
    Session().databaseMode = kOverwrite;
    Session().dbUseTransactions = true;
  }

  void CreateTables(std::string_view description) const { CreateExportTables(*db_, description); }
  void Execute(const std::string& sql) const { db_->Execute(sql); }
  // The table made anew with the columns given.
  void ReplaceTable(const ExportTable& table) const {
    db_->Execute("DROP TABLE " + db_->QuotedName(table.name));
    ado::CreateTable(*db_, table.name, table.columns);
  }

  // Hands the response's first response element to the export.
  void Export(const std::string& response, const std::string& table) const {
    xmldom::Document document = xmldom::Document::New();
    ASSERT_TRUE(document.LoadXml(response)) << response;
    GenMakeDBRecs(FirstResponseElement(document), path_, table);
  }

  // Every row of the query, each value as its text ("" for Null).
  std::vector<std::vector<std::string>> Rows(const std::string& sql) const {
    const auto recordset = automation::New<ado::Recordset>();
    recordset->Open(sql, db_);
    std::vector<std::vector<std::string>> rows;
    for (; !recordset->Eof(); recordset->MoveNext()) {
      std::vector<std::string>& row = rows.emplace_back();
      for (const automation::Ref<ado::Field>& field : *recordset->GetFields()) {
        const automation::Variant value = field->Value();
        row.push_back(value.IsNull() ? std::string() : value.ToString());
      }
    }
    return rows;
  }

  // The one value the query selects.
  std::string Value(const std::string& sql) const {
    const auto rows = Rows(sql);
    return rows.size() == 1 && rows[0].size() == 1 ? rows[0][0] : "<" + std::to_string(rows.size()) + " rows>";
  }

  int Count(const std::string& table) const { return std::stoi(Value("SELECT COUNT(*) FROM " + table)); }

  bool OnMySql() const { return kind_ == Kind::MySql; }
  const std::string& Path() const { return path_; }
  std::string ConnectionString() const { return database_->ConnectionString(); }

private:
  Kind kind_;
  std::unique_ptr<ado::test_support::TestDatabase> database_;
  std::string path_;
  automation::Ref<ado::Connection> db_;
};

// A test on each kind of database, its session state put back afterwards.
class ExportDatabase : public ::testing::TestWithParam<Kind> {
protected:
  void SetUp() override {
    if (const std::string missing = MissingServer(GetParam()); !missing.empty()) GTEST_SKIP() << missing;
    target_ = std::make_unique<ExportTarget>(GetParam());
  }

  void TearDown() override {
    target_.reset();
    Session() = saved_;
  }

  const ExportTarget& Target() const { return *target_; }

private:
  SessionState saved_ = Session();
  std::unique_ptr<ExportTarget> target_;
};

inline std::string KindName(const ::testing::TestParamInfo<Kind>& info) { return ado::test_support::NameOf(info.param); }

}  // namespace pellamor::test_support
