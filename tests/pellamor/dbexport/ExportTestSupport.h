// Shared by the export's tests: a database on each backend with the export's
// tables, reached as the export reaches it (a Jet file by its path, the
// MySQL server through the client's connection, "ADOCON"), the rows read back
// by SQL, and a session state put back after each test.
#pragma once

#include <gtest/gtest.h>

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

namespace pellamor::test_support {

using ado::test_support::Kind;

inline constexpr int32_t kOverwrite = 1;
inline constexpr int32_t kAppend = 2;

// A query response as the product writes it, with `records` in the
// response element `rsName`.
inline std::string QueryResponse(std::string_view rsName, std::string_view records) {
  return "<?xml version=\"1.0\" ?><FWXML><FWXMLMsgsRs><" + std::string(rsName) +
         " requestID=\"1\" statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">" +
         std::string(records) + "</" + std::string(rsName) + "></FWXMLMsgsRs></FWXML>";
}

class ExportDatabase : public ::testing::TestWithParam<Kind> {
protected:
  void SetUp() override {
    if (GetParam() == Kind::MySql) {
      if (ado::test_support::MySqlServer().empty())
        GTEST_SKIP() << "no MariaDB server: scripts/test starts one and sets PELLAMOR_MARIADB_PORT";
      database_ = std::make_unique<ado::test_support::MySqlDatabase>();
      databasePath_ = "ADOCON";
      Session().adoConnection = database_->Connect();
    } else {
      auto file = std::make_unique<ado::test_support::JetFileDatabase>();
      databasePath_ = file->File().string();
      database_ = std::move(file);
    }
    db_ = database_->Connect();
    Session().databaseMode = kOverwrite;
    Session().dbUseTransactions = true;
  }

  void TearDown() override { Session() = saved_; }

  void CreateTables(std::string_view description) { CreateExportTables(*db_, description); }

  // Hands the response's first response element to the export.
  void Export(const std::string& response, const std::string& table) const {
    xmldom::Document document = xmldom::Document::New();
    ASSERT_TRUE(document.LoadXml(response)) << response;
    GenMakeDBRecs(FirstResponseElement(document), databasePath_, table);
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

  bool OnMySql() const { return GetParam() == Kind::MySql; }
  const std::string& DatabasePath() const { return databasePath_; }
  const ado::test_support::TestDatabase& Database() const { return *database_; }

private:
  SessionState saved_ = Session();
  std::unique_ptr<ado::test_support::TestDatabase> database_;
  std::string databasePath_;
  automation::Ref<ado::Connection> db_;
};

inline std::string KindName(const ::testing::TestParamInfo<Kind>& info) { return ado::test_support::NameOf(info.param); }

}  // namespace pellamor::test_support
