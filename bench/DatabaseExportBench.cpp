// The database export of 10,000 customers in overwrite mode, and the update
// of 5,000 that the table holds, against the same rows written by the
// database's own client, timed in the same iteration (bench/README.md gives
// the method; the counter `ratio` is how many times more CPU the export
// spends, `wall_ratio` how many times longer it takes):
//   OverwriteCustomers/JetFile  into a Jet file (a SQLite file), by its path
//                               vs  sqlite3: the table emptied and the rows
//                               the export wrote inserted by one prepared
//                               statement, in one transaction
//   OverwriteCustomers/MySql    into a database of the MariaDB server on the
//                               port PELLAMOR_MARIADB_PORT names (scripts/bench
//                               starts one), through the client's connection
//                               vs  MariaDB Connector/C doing the same
//   UpdateCustomers/JetFile     the update (foDBUpdate) of 5,000 customers
//   UpdateCustomers/MySql       that the table holds, each replacing its row
//                               in a transaction of its own  vs  the
//                               client deleting and inserting each row by
//                               two prepared statements, in a transaction of
//                               its own too
// The overwrite export runs in one transaction (dbUseTransactions), as a client
// that cares for speed asks it to. The rows the floor writes are those of the
// export's first run, read back through the client, so the cold call
// (`cold_*`) is the export's second. The customers are the
// simulated product's answer for every customer of a sample company, parsed
// once before the iterations: the export starts from the parsed response.
// On the server, `ratio` counts this process's CPU alone, the client's side
// of either; the server's work shows in `wall_ratio`.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "bench/DatabaseClients.h"
#include "pellamor/core/DomElements.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/dbexport/DatabaseExport.h"
#include "pellamor/dbexport/ExportSchema.h"
#include "platform/ado/Connection.h"
#include "platform/xml/Dom.h"

namespace {

using pellamor::automation::New;
using pellamor::bench_support::DatabaseClient;
using pellamor::bench_support::TableRows;

constexpr int kCustomers = 10'000;
constexpr int kUpdatedCustomers = 5'000;
constexpr int32_t kOverwrite = 1;
constexpr int32_t kUpdate = 3;

using Measure = void (*)(benchmark::State& state, const std::string& path, DatabaseClient& client);

// The export of `count` customers into `path` in `mode`, against `floor`
// (the client given the rows the export wrote) writing them again. The
// export runs once in overwrite mode first, which fills the table, and once
// in `mode`, whose rows the floor writes.
template <class Floor>
void MeasureExport(benchmark::State& state, const std::string& path, DatabaseClient& client, int count, int32_t mode,
                   const Floor& floor) {
  pellamor::xmldom::Document response = pellamor::xmldom::Document::New();
  if (!response.LoadXml(pellamor::bench_support::CustomerQueryResponse(count))) std::abort();
  pellamor::Session().dbUseTransactions = true;
  const auto exportCustomers = [&] {
    pellamor::GenMakeDBRecs(pellamor::FirstResponseElement(response), path, "Customer");
  };
  pellamor::Session().databaseMode = kOverwrite;
  exportCustomers();
  pellamor::Session().databaseMode = mode;
  if (mode != kOverwrite) exportCustomers();
  const TableRows rows = client.Read("Customer");
  if (rows.rows.size() != static_cast<size_t>(count)) std::abort();
  pellamor::bench_support::MeasureAgainst(state, exportCustomers, [&] { floor(client, rows); });
  state.counters["rows"] = count;
}

void MeasureOverwrite(benchmark::State& state, const std::string& path, DatabaseClient& client) {
  MeasureExport(state, path, client, kCustomers, kOverwrite,
                [](DatabaseClient& floor, const TableRows& rows) { floor.Replace(rows); });
}

void MeasureUpdate(benchmark::State& state, const std::string& path, DatabaseClient& client) {
  MeasureExport(state, path, client, kUpdatedCustomers, kUpdate,
                [](DatabaseClient& floor, const TableRows& rows) { floor.ReplaceEach(rows, "ListID"); });
}

// `measure` on a Jet file (a SQLite file) with the export's tables.
void OnJetFile(benchmark::State& state, Measure measure) {
  const pellamor::bench_support::TempFile file("pellamor-bench-export.mdb");
  // An empty file is an empty SQLite database.
  std::ofstream(file.Path()).close();
  const auto database = New<pellamor::ado::Connection>();
  database->OpenFile(file.Path());
  pellamor::CreateExportTables(*database, pellamor::StandardExportSchema());
  database->Close();
  const std::unique_ptr<DatabaseClient> client = pellamor::bench_support::SqliteClient(file.Path());
  measure(state, file.Path(), *client);
}

// `measure` on a new database of the MariaDB server, through the client's
// connection.
void OnMySql(benchmark::State& state, Measure measure) {
  const char* port = std::getenv("PELLAMOR_MARIADB_PORT");
  if (port == nullptr || *port == '\0') {
    state.SkipWithError("no MariaDB server: scripts/bench starts one and sets PELLAMOR_MARIADB_PORT");
    return;
  }
  const std::string server =
      "DRIVER={MySQL ODBC 3.51 Driver};SERVER=127.0.0.1;PORT=" + std::string(port) + ";UID=root;PWD=;";
  const std::string name = "export_bench_" + std::to_string(getpid());
  const auto admin = New<pellamor::ado::Connection>();
  admin->Open(server);
  admin->Execute("CREATE DATABASE " + name);
  {
    const auto database = New<pellamor::ado::Connection>();
    database->Open(server + "DATABASE=" + name + ";");
    pellamor::CreateExportTables(*database, pellamor::StandardExportSchema());
    pellamor::Session().adoConnection = database;
    const std::unique_ptr<DatabaseClient> client = pellamor::bench_support::MariaDBClient(std::atoi(port), name);
    measure(state, "ADOCON", *client);
    pellamor::Session().adoConnection = nullptr;
  }
  admin->Execute("DROP DATABASE " + name);
}

void BM_OverwriteCustomersJetFile(benchmark::State& state) { OnJetFile(state, MeasureOverwrite); }
void BM_OverwriteCustomersMySql(benchmark::State& state) { OnMySql(state, MeasureOverwrite); }
void BM_UpdateCustomersJetFile(benchmark::State& state) { OnJetFile(state, MeasureUpdate); }
void BM_UpdateCustomersMySql(benchmark::State& state) { OnMySql(state, MeasureUpdate); }

BENCHMARK(BM_OverwriteCustomersJetFile)->Name("OverwriteCustomers/JetFile")->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverwriteCustomersMySql)->Name("OverwriteCustomers/MySql")->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateCustomersJetFile)->Name("UpdateCustomers/JetFile")->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateCustomersMySql)->Name("UpdateCustomers/MySql")->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
