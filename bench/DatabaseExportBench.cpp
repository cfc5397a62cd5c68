// The database export of 10,000 customers, and of 2,000 invoices of 10 lines
// each, in overwrite mode, and the update of 5,000 customers that the table
// holds, against the same rows written by the database's own client, timed
// in the same iteration (bench/README.md gives the method; the counter
// `ratio` is how many times more CPU the export spends, `wall_ratio` how many
// times longer it takes):
//   Overwrite.../JetFile     into a Jet file (a SQLite file), by its path
//                            vs  sqlite3: the tables emptied and the rows
//                            the export wrote inserted by one prepared
//                            statement a table, in one transaction
//   Overwrite.../MySql       into a database of the MariaDB server on the
//                            port PELLAMOR_MARIADB_PORT names (scripts/bench
//                            starts one), through the client's connection
//                            vs  MariaDB Connector/C doing the same
//   UpdateCustomers/JetFile  the update (foDBUpdate) of 5,000 customers
//   UpdateCustomers/MySql    that the table holds, each replacing its row in
//                            a transaction of its own  vs  the client
//                            deleting and inserting each row by two prepared
//                            statements, in a transaction of its own too
// The overwrite export runs in one transaction too (dbUseTransactions), as a
// client that cares for speed asks it to. The rows the floor writes are those
// of the export's run in the measured mode, read back through the client, so
// the cold call (`cold_*`) follows one run in that mode. The customers are the
// simulated product's answer for every customer of a sample company; the
// invoices its answer for invoices added to a small one, with their lines
// (the invoice table and the line table are the floor's). Each is parsed
// once before the iterations: the export starts from the parsed response.
// On the server, `ratio` counts the CPU of this process and of the server
// (PELLAMOR_MARIADB_PID, which scripts/bench sets too) together, either
// side's client and server work.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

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
using pellamor::bench_support::CpuCounted;
using pellamor::bench_support::DatabaseClient;
using pellamor::bench_support::RequestOf;
using pellamor::bench_support::TableRows;

constexpr int kCustomers = 10'000;
constexpr int kUpdatedCustomers = 5'000;
constexpr int kInvoices = 2'000;
constexpr int kLinesPerInvoice = 10;
constexpr int32_t kOverwrite = 1;
constexpr int32_t kUpdate = 3;

// The database's own client writing again the rows of `tables`, as the
// measured export writes them.
using Floor = void (*)(DatabaseClient& client, std::span<const TableRows> tables);

// What an export is measured on: the product's answer, the table name the
// collection hands over with it, the tables the export fills with the rows
// each must then hold, the export's mode and the floor that writes those
// rows again.
struct Workload {
  const std::string& response;
  std::string table;
  std::vector<std::pair<std::string, size_t>> filled;
  int32_t mode;
  Floor floor;
};

// Every table emptied and filled again, all in one transaction.
void ReplaceTogether(DatabaseClient& client, std::span<const TableRows> tables) { client.ReplaceTogether(tables); }

// Each row replacing the row of its ListID in a transaction of its own.
void ReplaceEachByListID(DatabaseClient& client, std::span<const TableRows> tables) {
  for (const TableRows& rows : tables) client.ReplaceEach(rows, "ListID");
}

// One added invoice of the customer `listId`: lines of consulting hours and
// copy paper, dated in 2024, where the sample company has no invoice.
std::string InvoiceAdd(const std::string& listId, int number) {
  char date[11];
  std::snprintf(date, sizeof date, "2024-%02d-%02d", 1 + number % 12, 1 + number % 28);
  std::string add = "<InvoiceAddRq requestID = \"" + std::to_string(number + 1) + "\"><InvoiceAdd><CustomerRef><ListID>" +
                    listId + "</ListID></CustomerRef><ARAccountRef><FullName>Accounts Receivable</FullName>"
                    "</ARAccountRef><TxnDate>" + date + "</TxnDate><RefNumber>" + std::to_string(5001 + number) +
                    "</RefNumber><ItemSalesTaxRef><FullName>State Tax</FullName></ItemSalesTaxRef>";
  for (int line = 0; line < kLinesPerInvoice; ++line)
    add += std::string("<InvoiceLineAdd><ItemRef><FullName>") + (line % 2 == 0 ? "Consulting" : "Paper Ream") +
           "</FullName></ItemRef><Quantity>" + std::to_string(1 + (number + line) % 9) + "</Quantity></InvoiceLineAdd>";
  return add + "</InvoiceAdd></InvoiceAddRq>";
}

// The product's answer, lines included, for kInvoices invoices added to a
// small sample company; made once.
const std::string& InvoiceQueryResponse() {
  static const std::string response = [] {
    const pellamor::bench_support::SampleFile sample(25);
    pellamor::bench_support::ProductSession product(sample.Path());
    pugi::xml_document customers;
    customers.load_string(product
                              .ProcessRequest(RequestOf("<CustomerQueryRq requestID = \"1\"><MaxReturned>1"
                                                        "</MaxReturned></CustomerQueryRq>"))
                              .c_str());
    const std::string customer = customers.select_node("//CustomerRet/ListID").node().text().as_string();
    std::string adds;
    for (int number = 0; number < kInvoices; ++number) adds += InvoiceAdd(customer, number);
    product.ProcessRequest(RequestOf(adds));
    return product.ProcessRequest(
        RequestOf("<InvoiceQueryRq requestID = \"1\"><TxnDateRangeFilter><FromTxnDate>2024-01-01</FromTxnDate>"
                  "<ToTxnDate>2024-12-31</ToTxnDate></TxnDateRangeFilter><IncludeLineItems>true"
                  "</IncludeLineItems></InvoiceQueryRq>"));
  }();
  return response;
}

Workload Customers() {
  return {pellamor::bench_support::CustomerQueryResponse(kCustomers),
          "Customer",
          {{"Customer", kCustomers}},
          kOverwrite,
          ReplaceTogether};
}

Workload UpdatedCustomers() {
  return {pellamor::bench_support::CustomerQueryResponse(kUpdatedCustomers),
          "Customer",
          {{"Customer", kUpdatedCustomers}},
          kUpdate,
          ReplaceEachByListID};
}

Workload Invoices() {
  return {InvoiceQueryResponse(),
          "Invoice",
          {{"Invoice", kInvoices}, {"InvoiceLineDetail", size_t{kInvoices} * kLinesPerInvoice}},
          kOverwrite,
          ReplaceTogether};
}

// The export of the workload into `path` in its mode, against its floor on
// `client` writing the same rows into the same database. The export runs
// once in overwrite mode first, which fills the tables, and once more in the
// workload's mode when that is another, so that the floor writes the rows of
// a run in that mode.
void MeasureExport(benchmark::State& state, const Workload& workload, const std::string& path,
                   DatabaseClient& client, const CpuCounted& counted) {
  pellamor::xmldom::Document response = pellamor::xmldom::Document::New();
  if (!response.LoadXml(workload.response)) std::abort();
  pellamor::Session().dbUseTransactions = true;
  const auto exportAll = [&] {
    pellamor::GenMakeDBRecs(pellamor::FirstResponseElement(response), path, workload.table);
  };
  pellamor::Session().databaseMode = kOverwrite;
  exportAll();
  pellamor::Session().databaseMode = workload.mode;
  if (workload.mode != kOverwrite) exportAll();
  std::vector<TableRows> tables;
  size_t rows = 0;
  for (const auto& [table, count] : workload.filled) {
    tables.push_back(client.Read(table));
    if (tables.back().rows.size() != count) std::abort();
    rows += count;
  }
  pellamor::bench_support::MeasureAgainst(
      state, exportAll, [&] { workload.floor(client, tables); }, [] {}, counted);
  state.counters["rows"] = static_cast<double>(rows);
}

// A measurement given the path the export writes to, the database's own
// client on the same database and whose CPU the work takes.
using Measure = std::function<void(const std::string& path, DatabaseClient& client,
                                   const CpuCounted& counted)>;

void OnJetFile(const Measure& measure) {
  const pellamor::bench_support::TempFile file("pellamor-bench-export.mdb");
  // An empty file is an empty SQLite database.
  std::ofstream(file.Path()).close();
  const auto database = New<pellamor::ado::Connection>();
  database->OpenFile(file.Path());
  pellamor::CreateExportTables(*database, pellamor::StandardExportSchema());
  database->Close();
  const std::unique_ptr<DatabaseClient> client = pellamor::bench_support::SqliteClient(file.Path());
  measure(file.Path(), *client, {});
}

void OnMySql(benchmark::State& state, const Measure& measure) {
  const char* port = std::getenv("PELLAMOR_MARIADB_PORT");
  const char* serverPid = std::getenv("PELLAMOR_MARIADB_PID");
  if (port == nullptr || *port == '\0' || serverPid == nullptr || *serverPid == '\0') {
    state.SkipWithError(
        "no MariaDB server: scripts/bench starts one and sets PELLAMOR_MARIADB_PORT and PELLAMOR_MARIADB_PID");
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
    measure("ADOCON", *client, {.server = static_cast<pid_t>(std::atoi(serverPid))});
    pellamor::Session().adoConnection = nullptr;
  }
  admin->Execute("DROP DATABASE " + name);
}

// The export of the workload measured wherever it writes.
Measure ExportOf(benchmark::State& state, Workload (*workload)()) {
  return [&state, workload](const std::string& path, DatabaseClient& client, const CpuCounted& counted) {
    MeasureExport(state, workload(), path, client, counted);
  };
}

void BM_ExportJetFile(benchmark::State& state, Workload (*workload)()) { OnJetFile(ExportOf(state, workload)); }

void BM_ExportMySql(benchmark::State& state, Workload (*workload)()) { OnMySql(state, ExportOf(state, workload)); }

BENCHMARK_CAPTURE(BM_ExportJetFile, Customers, Customers)
    ->Name("OverwriteCustomers/JetFile")
    ->Apply(pellamor::bench_support::TimedRuns);
BENCHMARK_CAPTURE(BM_ExportMySql, Customers, Customers)
    ->Name("OverwriteCustomers/MySql")
    ->Apply(pellamor::bench_support::TimedRuns);
BENCHMARK_CAPTURE(BM_ExportJetFile, Invoices, Invoices)
    ->Name("OverwriteInvoices/JetFile")
    ->Apply(pellamor::bench_support::TimedRuns);
BENCHMARK_CAPTURE(BM_ExportMySql, Invoices, Invoices)
    ->Name("OverwriteInvoices/MySql")
    ->Apply(pellamor::bench_support::TimedRuns);
BENCHMARK_CAPTURE(BM_ExportJetFile, UpdatedCustomers, UpdatedCustomers)
    ->Name("UpdateCustomers/JetFile")
    ->Apply(pellamor::bench_support::TimedRuns);
BENCHMARK_CAPTURE(BM_ExportMySql, UpdatedCustomers, UpdatedCustomers)
    ->Name("UpdateCustomers/MySql")
    ->Apply(pellamor::bench_support::TimedRuns);

}  // namespace

BENCHMARK_MAIN();
