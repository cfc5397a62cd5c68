// The database export of 10,000 customers in overwrite mode, against the same
// rows written by the database's own client, timed in the same iteration
// (bench/README.md gives the method; the counter `ratio` is how many times
// more CPU the export spends, `wall_ratio` how many times longer it takes):
//   OverwriteCustomers/JetFile  into a Jet file (a SQLite file), by its path
//                               vs  sqlite3: the table emptied and the rows
//                               the export wrote inserted by one prepared
//                               statement, in one transaction
//   OverwriteCustomers/MySql    into a database of the MariaDB server on the
//                               port PELLAMOR_MARIADB_PORT names (scripts/bench
//                               starts one), through the client's connection
//                               vs  MariaDB Connector/C doing the same
// The export runs in one transaction too (dbUseTransactions), as a client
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
constexpr int32_t kOverwrite = 1;

// The export of every customer into `path` in overwrite mode, against
// `client` writing the same rows into the same database.
void MeasureOverwrite(benchmark::State& state, const std::string& path, DatabaseClient& client) {
  pellamor::xmldom::Document response = pellamor::xmldom::Document::New();
  if (!response.LoadXml(pellamor::bench_support::CustomerQueryResponse(kCustomers))) std::abort();
  pellamor::Session().databaseMode = kOverwrite;
  pellamor::Session().dbUseTransactions = true;
  const auto exportCustomers = [&] {
    pellamor::GenMakeDBRecs(pellamor::FirstResponseElement(response), path, "Customer");
  };
  exportCustomers();
  const TableRows rows = client.Read("Customer");
  if (rows.rows.size() != kCustomers) std::abort();
  pellamor::bench_support::MeasureAgainst(state, exportCustomers, [&] { client.Replace(rows); });
  state.counters["rows"] = kCustomers;
}

void BM_OverwriteCustomersJetFile(benchmark::State& state) {
  const pellamor::bench_support::TempFile file("pellamor-bench-export.mdb");
  // An empty file is an empty SQLite database.
  std::ofstream(file.Path()).close();
  const auto database = New<pellamor::ado::Connection>();
  database->OpenFile(file.Path());
  pellamor::CreateExportTables(*database, pellamor::StandardExportSchema());
  database->Close();
  const std::unique_ptr<DatabaseClient> client = pellamor::bench_support::SqliteClient(file.Path());
  MeasureOverwrite(state, file.Path(), *client);
}

void BM_OverwriteCustomersMySql(benchmark::State& state) {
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
    MeasureOverwrite(state, "ADOCON", *client);
    pellamor::Session().adoConnection = nullptr;
  }
  admin->Execute("DROP DATABASE " + name);
}

BENCHMARK(BM_OverwriteCustomersJetFile)
    ->Name("OverwriteCustomers/JetFile")
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverwriteCustomersMySql)
    ->Name("OverwriteCustomers/MySql")
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
