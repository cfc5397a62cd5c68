// The databases that the ADO tests run on, each empty for one test: a Jet
// file (a SQLite file in a temporary folder) and a database of its own on the
// MariaDB server that scripts/test starts, reached on the loopback port that
// it passes in PELLAMOR_MARIADB_PORT.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/ado/Connection.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace pellamor::ado::test_support {

enum class Kind { JetFile, MySql };

inline std::string NameOf(Kind kind) { return kind == Kind::JetFile ? "JetFile" : "MySql"; }

class TestDatabase {
public:
  virtual ~TestDatabase() = default;
  // The connection string of the database; every call opens a new one.
  virtual std::string ConnectionString() const = 0;

  automation::Ref<Connection> Connect() const {
    auto connection = automation::New<Connection>();
    connection->Open(ConnectionString());
    return connection;
  }
};

class JetFileDatabase final : public TestDatabase {
public:
  // An empty file is an empty SQLite database.
  JetFileDatabase() : file_(folder_.Path() / "export.mdb") { std::ofstream(file_).close(); }
  std::string ConnectionString() const override {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file_.string();
  }
  const std::filesystem::path& File() const { return file_; }

private:
  winsys::test_support::TemporaryFolder folder_;
  std::filesystem::path file_;
};

// The server's address; empty when the test command did not start one.
inline std::string MySqlServer() {
  const char* port = std::getenv("PELLAMOR_MARIADB_PORT");
  if (port == nullptr || *port == '\0') return {};
  return "DRIVER={MySQL ODBC 3.51 Driver};SERVER=127.0.0.1;PORT=" + std::string(port) + ";UID=root;PWD=;";
}

class MySqlDatabase final : public TestDatabase {
public:
  MySqlDatabase() : name_("ado_" + std::to_string(getpid()) + "_" + std::to_string(++count_)) {
    Server()->Execute("CREATE DATABASE " + name_);
  }
  ~MySqlDatabase() override { Server()->Execute("DROP DATABASE " + name_); }
  std::string ConnectionString() const override { return MySqlServer() + "DATABASE=" + name_ + ";"; }

private:
  static automation::Ref<Connection> Server() {
    auto connection = automation::New<Connection>();
    connection->Open(MySqlServer());
    return connection;
  }

  static inline int count_ = 0;
  std::string name_;
};

// A fixture for each kind of database; a test on the server is skipped,
// saying why, when no server was started for it.
class OnEachDatabase : public ::testing::TestWithParam<Kind> {
protected:
  void SetUp() override {
    if (GetParam() == Kind::MySql) {
      if (MySqlServer().empty()) GTEST_SKIP() << "no MariaDB server: scripts/test starts one and sets PELLAMOR_MARIADB_PORT";
      database_ = std::make_unique<MySqlDatabase>();
    } else {
      database_ = std::make_unique<JetFileDatabase>();
    }
    connection_ = database_->Connect();
  }

  const TestDatabase& Database() const { return *database_; }
  Connection& Db() const { return *connection_; }
  const automation::Ref<Connection>& DbRef() const { return connection_; }

private:
  std::unique_ptr<TestDatabase> database_;
  automation::Ref<Connection> connection_;
};

}  // namespace pellamor::ado::test_support
