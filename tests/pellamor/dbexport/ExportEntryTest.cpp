// The export's entry on both databases: where it writes (a file that must
// exist, the client's connection), what a failure leaves (nothing: the
// export is rolled back and raised), what costs one value only (logged and
// skipped), the progress event with its cancel, and the line groups of a
// transaction with their nested lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/dbexport/ExportWriting.h"
#include "pellamor/dbexport/LogFile.h"
#include "platform/ado/Errors.h"
#include "platform/system/TextFile.h"
#include "tests/pellamor/dbexport/ExportTestSupport.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace pellamor {
namespace {

using automation::ComError;
using test_support::Customer;
using test_support::QueryResponse;
using test_support::RaisedBy;
using ::testing::EndsWith;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class ExportEntry : public test_support::ExportDatabase {
protected:
  void SetUp() override {
    ExportDatabase::SetUp();
    if (IsSkipped()) return;
    ThreadExportLog()->SetLogPath((folder_.Path() / "export.log").string());
  }

  std::string Log() const { return winsys::ReadTextFile(folder_.Path() / "export.log"); }

  winsys::test_support::TemporaryFolder folder_;
};

// A failure after the table was cleared keeps what the table held.
TEST_P(ExportEntry, AFailedExportIsRolledBackAndRaisedNamingTheTable) {
  Target().CreateTables("Customer: &list\nhistory: TableName(64) ModifiedDate@ FWWFile*");
  Target().Export(QueryResponse("CustomerQueryRs", Customer("1", "Ann") + Customer("2", "Bob")), "Customer");
  const ComError failure = RaisedBy([&] {
    Target().Export(QueryResponse("CustomerQueryRs", Customer("3", "Cy", "<PartRet><Name>x</Name></PartRet>")),
                    "Customer");
  });
  EXPECT_EQ(failure.Number(), ado::errors::NoSuchTable);
  EXPECT_THAT(failure.Description(), HasSubstr(" PartRet in table Customer"));
  EXPECT_THAT(Target().Rows("SELECT Name FROM Customer ORDER BY Name"), ElementsAre(ElementsAre("Ann"), ElementsAre("Bob")));
  EXPECT_THAT(Log(), HasSubstr("(GenMakeDBRecs: Cy PartRet in table Customer x 3)"));
}

// An element without a column and a value its column cannot take cost
// their own values; the rest of the record is written. A card number never
// reaches the log.
TEST_P(ExportEntry, AValueThatCannotBeWrittenIsLoggedAndTheRowKept) {
  Target().CreateTables("Customer: &list Balance$\nhistory: TableName(64) ModifiedDate@ FWWFile*");
  Target().Export(QueryResponse("CustomerQueryRs",
                                Customer("1", "Ann",
                                         "<Nickname>Annie</Nickname><Balance>lots</Balance><CreditCardInfo>"
                                         "<CreditCardNumber>4111111111111111</CreditCardNumber></CreditCardInfo>"
                                         "<ShipAddress><Addr1> 12 Elm St </Addr1><City>Bayshore</City>"
                                         "</ShipAddress>")),
                  "Customer");
  EXPECT_THAT(Target().Rows("SELECT ListID, Name, Balance FROM Customer"), ElementsAre(ElementsAre("1", "Ann", "")));
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("\t3265\t\tERROR: "));
  EXPECT_THAT(log, HasSubstr("(GenMakeDBRecs: Ann Nickname in table Customer Annie 1)"));
  EXPECT_THAT(log, HasSubstr("(GenMakeDBRecs: Ann Balance in table Customer lots 1)"));
  EXPECT_THAT(log, HasSubstr("CreditCardInfo in table Customer ******** 1)"));
  // An address is logged with the text of all its parts.
  EXPECT_THAT(log, HasSubstr("(GenMakeDBRecs: Ann ShipAddress in table Customer 12 Elm St Bayshore 1)"));
  EXPECT_THAT(log, Not(HasSubstr("4111")));
}

// Only text is cut: a longer number is refused by its column, never stored
// as another number. The record loop leaves 20 characters of a long column
// free.
TEST_P(ExportEntry, OnlyTextIsCutToItsColumn) {
  Target().CreateTables("Customer: ListID(36) Notes(255) CompanyName(41) Phone(4) TotalBalance# Balance$\n"
                        "history: TableName(64) ModifiedDate@ FWWFile*");
  Target().Export(QueryResponse("CustomerQueryRs", "<CustomerRet><ListID>1</ListID><Notes>" + std::string(300, 'n') +
                                                       "</Notes><CompanyName>" + std::string(60, 'c') +
                                                       "</CompanyName><Phone>555-0199</Phone><TotalBalance>123456.78"
                                                       "</TotalBalance><Balance>1234567.8912</Balance></CustomerRet>"),
                  "Customer");
  EXPECT_THAT(Target().Rows("SELECT Notes, CompanyName, Phone, TotalBalance, Balance FROM Customer"),
              ElementsAre(ElementsAre(std::string(235, 'n'), std::string(21, 'c'), "", "123456.78", "1234567.8912")));
}

// Names in any script arrive as they are, question marks too, in the
// record's table and in the index of a mixed response.
TEST_P(ExportEntry, TextOutsideTheWesternCodePageArrivesAsItIs) {
  Target().CreateTables("Customer: &list Notes*\nItems: ListID(36) FullName(209) TableName(64)\n"
                        "ItemService: &list\nhistory: TableName(64) ModifiedDate@ FWWFile*");
  const std::string name = "Dvo\u0159\u00e1k Bakery S.A.?";
  const std::string notes = "\u6f22\u5b57 \u00bfqu\u00e9? \U0001f600";
  Target().Export(QueryResponse("CustomerQueryRs", Customer("1", name, "<Notes>" + notes + "</Notes>")), "Customer");
  Target().Export(QueryResponse("ItemQueryRs", "<ItemServiceRet><ListID>I-1</ListID><Name>" + notes +
                                                   "</Name><FullName>" + notes + "</FullName></ItemServiceRet>"),
                  "Items");
  EXPECT_THAT(Target().Rows("SELECT Name, FullName, Notes FROM Customer"), ElementsAre(ElementsAre(name, name, notes)));
  EXPECT_THAT(Target().Rows("SELECT Name FROM ItemService"), ElementsAre(ElementsAre(notes)));
  EXPECT_THAT(Target().Rows("SELECT FullName FROM Items"), ElementsAre(ElementsAre(notes)));
}

class CountingHost final : public ExportHost {
public:
  void RecordProcessed2(int32_t current, int32_t total, bool& cancel) override {
    events.emplace_back(current, total);
    cancel = cancelAt == current;
    if (onEvent) onEvent();
  }
  std::string CompanyPath() override { return "/data/Tarnwood.fww"; }

  std::vector<std::pair<int32_t, int32_t>> events;
  int32_t cancelAt = 0;
  std::function<void()> onEvent;
};

class ExportProgress : public ExportEntry {
protected:
  void SetUp() override {
    ExportEntry::SetUp();
    SetExportHost(&host);
  }
  void TearDown() override {
    SetExportHost(nullptr);
    ExportEntry::TearDown();
  }

  static std::string Customers(int count) {
    std::string records;
    for (int n = 1; n <= count; ++n) records += Customer(std::to_string(n), "C" + std::to_string(n));
    return QueryResponse("CustomerQueryRs", records);
  }

  CountingHost host;
};

TEST_P(ExportProgress, ProgressIsRaisedOnEveryTenthRecordAndTheHistoryNamesTheCompany) {
  Target().CreateTables("Customer: &list\nhistory: TableName(64) ModifiedDate@ FWWFile*");
  Target().Export(Customers(25), "Customer");
  EXPECT_THAT(host.events, ElementsAre(std::pair(1, 25), std::pair(11, 25), std::pair(21, 25)));
  EXPECT_EQ(Target().Count("Customer"), 25);
  EXPECT_THAT(Target().Rows("SELECT TableName, FWWFile FROM history"),
              ElementsAre(ElementsAre("Customer", "/data/Tarnwood.fww")));
}

// What was written before the client stopped stays; the history is not
// stamped and the client's connection must be handed again.
TEST_P(ExportProgress, ACancelKeepsTheRecordsWrittenAndEndsWithoutError) {
  Target().CreateTables("Customer: &list\nhistory: TableName(64) ModifiedDate@ FWWFile*");
  host.cancelAt = 11;
  Target().Export(Customers(25), "Customer");
  EXPECT_EQ(Target().Count("Customer"), 10);
  EXPECT_EQ(Target().Count("history"), 0);
  EXPECT_FALSE(Session().adoConnection);
}

constexpr char kInvoiceTables[] =
    "Invoice: &txn CustomerRef Subtotal$\n"
    "InvoiceLineDetail: &detail GroupIDKey(36) TxnLineID(36) ItemRef Desc* Quantity$ Amount$\n"
    "InvoiceLineGroupDetail: &detail TxnLineID(36) ItemGroupRef Desc* Quantity$ TotalAmount$\n"
    "LinkedTxnDetail: &detail TxnID(36) TxnType(21) TxnDate@ RefNumber(21) LinkType(10) Amount$\n"
    "history: TableName(64) ModifiedDate@ FWWFile*";

// The lines of a line group go to their own table with the group's line
// identifier; a line outside a group carries none.
TEST_P(ExportEntry, ALineGroupsLinesCarryTheGroupsLineIdentifier) {
  Target().CreateTables(kInvoiceTables);
  const std::string invoice =
      "<InvoiceRet><TxnID>T-1</TxnID><TxnDate>2023-04-01T10:15:00</TxnDate><RefNumber>1001</RefNumber>"
      "<CustomerRef><ListID>C-1</ListID><FullName>Ann</FullName></CustomerRef><Subtotal>70.00</Subtotal>"
      "<LinkedTxn><TxnID>P-1</TxnID><TxnType>ReceivePayment</TxnType><Amount>-20.00</Amount></LinkedTxn>"
      "<InvoiceLineRet><TxnLineID>L-1</TxnLineID><ItemRef><ListID>I-1</ListID><FullName>Labour</FullName></ItemRef>"
      "<Desc>Fitting?</Desc><Quantity>2</Quantity><Amount>40.00</Amount></InvoiceLineRet>"
      "<InvoiceLineGroupRet><TxnLineID>G-1</TxnLineID><ItemGroupRef><ListID>K-1</ListID><FullName>Kit</FullName>"
      "</ItemGroupRef><Quantity>1</Quantity><TotalAmount>30.00</TotalAmount>"
      "<InvoiceLineRet><TxnLineID>L-2</TxnLineID><ItemRef><ListID>I-2</ListID><FullName>Bolt</FullName></ItemRef>"
      "<Amount>10.00</Amount></InvoiceLineRet>"
      "<InvoiceLineRet><TxnLineID>L-3</TxnLineID><ItemRef><ListID>I-3</ListID><FullName>Nut</FullName></ItemRef>"
      "<Amount>20.00</Amount></InvoiceLineRet>"
      "<DataExtRet><OwnerID>0</OwnerID><DataExtName>Colour</DataExtName></DataExtRet>"
      "</InvoiceLineGroupRet></InvoiceRet>";
  Target().Export(QueryResponse("InvoiceQueryRs", invoice), "Invoice");
  Target().Export(QueryResponse("InvoiceQueryRs", invoice), "Invoice");
  const std::string desc = Target().OnMySql() ? "Description" : "Desc";
  EXPECT_THAT(Target().Rows("SELECT TxnID, TxnDate, CustomerRef_FullName, Subtotal FROM Invoice"),
              ElementsAre(ElementsAre("T-1", "4/1/2023", "Ann", "70")));
  EXPECT_THAT(Target().Rows("SELECT IDKey, GroupIDKey, TxnLineID, ItemRef_FullName, " + desc +
                            ", Amount FROM InvoiceLineDetail ORDER BY TxnLineID"),
              ElementsAre(ElementsAre("T-1", "", "L-1", "Labour", "Fitting?", "40"),
                          ElementsAre("T-1", "G-1", "L-2", "Bolt", "", "10"),
                          ElementsAre("T-1", "G-1", "L-3", "Nut", "", "20")));
  EXPECT_THAT(Target().Rows("SELECT IDKey, TxnLineID, ItemGroupRef_ListID, TotalAmount FROM InvoiceLineGroupDetail"),
              ElementsAre(ElementsAre("T-1", "G-1", "K-1", "30")));
  EXPECT_THAT(Target().Rows("SELECT IDKey, TxnID, TxnType, Amount FROM LinkedTxnDetail"),
              ElementsAre(ElementsAre("T-1", "P-1", "ReceivePayment", "-20")));
}

// An invoice of the lines given, as the product answers it.
std::string InvoiceRet(const std::string& txnId, const std::string& lines) {
  return "<InvoiceRet><TxnID>" + txnId + "</TxnID><RefNumber>" + txnId + "</RefNumber>" + lines + "</InvoiceRet>";
}

std::string LineRet(const std::string& txnLineId, const std::string& quantity = "1") {
  return "<InvoiceLineRet><TxnLineID>" + txnLineId + "</TxnLineID><Quantity>" + quantity +
         "</Quantity></InvoiceLineRet>";
}

// The rows an earlier export or another program left in the line tables:
// for an invoice of the response (T-1) and for one that it does not hold.
void AddOldLineRows(const test_support::ExportTarget& target) {
  for (const char* key : {"T-1", "T-9"}) {
    const std::string values = std::string("('") + key + "', 'old-" + key + "')";
    target.Execute("INSERT INTO InvoiceLineDetail (IDKey, TxnLineID) VALUES " + values);
    target.Execute("INSERT INTO InvoiceLineGroupDetail (IDKey, TxnLineID) VALUES " + values);
    target.Execute("INSERT INTO LinkedTxnDetail (IDKey, TxnID) VALUES " + values);
  }
}

// Each exported invoice's old rows in its line tables go; another owner's
// stay, but for an overwrite's line table, which it clears whole at its
// first line.
TEST_P(ExportEntry, AnExportedInvoicesOldLineRowsGoAndOtherOwnersRowsStay) {
  struct Case {
    int32_t mode;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {test_support::kOverwrite, {"T-1 L-1", "T-2 L-2"}},
      {test_support::kAppend, {"T-1 L-1", "T-2 L-2", "T-9 old-T-9"}},
  };
  for (const Case& c : cases) {
    Target().CreateTables(kInvoiceTables);
    AddOldLineRows(Target());
    Session().databaseMode = c.mode;
    Target().Export(QueryResponse("InvoiceQueryRs", InvoiceRet("T-1", LineRet("L-1")) + InvoiceRet("T-2", LineRet("L-2"))),
                    "Invoice");
    std::vector<std::string> lines;
    for (const auto& row : Target().Rows("SELECT IDKey, TxnLineID FROM InvoiceLineDetail ORDER BY IDKey"))
      lines.push_back(row[0] + " " + row[1]);
    EXPECT_EQ(lines, c.lines) << "mode " << c.mode;
    for (const char* table : {"InvoiceLineGroupDetail", "LinkedTxnDetail"})
      EXPECT_THAT(Target().Rows(std::string("SELECT IDKey FROM ") + table), ElementsAre(ElementsAre("T-9")))
          << table << ", mode " << c.mode;
    for (const char* table : {"history", "LinkedTxnDetail", "InvoiceLineGroupDetail", "InvoiceLineDetail", "Invoice"})
      Target().Execute(std::string("DROP TABLE ") + table);
  }
}

// An invoice that the response holds twice keeps the lines of its last
// copy: its second record deletes the rows its first wrote.
TEST_P(ExportEntry, AnInvoiceThatComesTwiceKeepsTheLinesOfItsLastCopy) {
  Target().CreateTables(kInvoiceTables);
  Target().Export(QueryResponse("InvoiceQueryRs", InvoiceRet("T-1", LineRet("L-1") + LineRet("L-2")) +
                                                      InvoiceRet("T-2", LineRet("L-3")) +
                                                      InvoiceRet("T-1", LineRet("L-4"))),
                  "Invoice");
  EXPECT_THAT(Target().Rows("SELECT IDKey, TxnLineID FROM InvoiceLineDetail ORDER BY TxnLineID"),
              ElementsAre(ElementsAre("T-2", "L-3"), ElementsAre("T-1", "L-4")));
}

// A reference of a line that its table has no columns for costs its value
// and a log line with its text, the words of its parts; the line is written.
TEST_P(ExportEntry, ALineReferenceWithoutColumnsIsLoggedWithItsTextAndTheLineWritten) {
  Target().CreateTables(kInvoiceTables);
  const std::string line = "<InvoiceLineRet><TxnLineID>L-1</TxnLineID><ClassRef><ListID>C-1</ListID><FullName>"
                           "Shop</FullName></ClassRef><Quantity>2</Quantity></InvoiceLineRet>";
  Target().Export(QueryResponse("InvoiceQueryRs", InvoiceRet("T-1", line)), "Invoice");
  EXPECT_THAT(Target().Rows("SELECT IDKey, TxnLineID, Quantity FROM InvoiceLineDetail"),
              ElementsAre(ElementsAre("T-1", "L-1", "2")));
  EXPECT_THAT(Log(), HasSubstr("(DoLineItemUpdate ClassRef in table InvoiceLineDetail C-1 Shop T-1)"));
}

// A line with a value its column refuses is not written, not even with the
// next line's values; the lines after it are.
TEST_P(ExportEntry, ALineThatCannotBeWrittenIsLeftOutAndTheNextLinesWritten) {
  Target().CreateTables(kInvoiceTables);
  Target().Export(QueryResponse("InvoiceQueryRs", InvoiceRet("T-1", LineRet("L-1") + LineRet("L-2", "lots") +
                                                                        LineRet("L-3", "3")) +
                                                      InvoiceRet("T-2", LineRet("L-4", "4"))),
                  "Invoice");
  EXPECT_THAT(Target().Rows("SELECT IDKey, TxnLineID, Quantity FROM InvoiceLineDetail ORDER BY TxnLineID"),
              ElementsAre(ElementsAre("T-1", "L-1", "1"), ElementsAre("T-1", "L-3", "3"),
                          ElementsAre("T-2", "L-4", "4")));
  EXPECT_THAT(Log(), HasSubstr("Quantity in table InvoiceLineDetail lots T-1)"));
}

// The statements that a connection handed to the export sent, which begin
// with `start`.
size_t StatementsBeginning(const ado::Connection& connection, const std::string& start) {
  return static_cast<size_t>(std::count_if(connection.Statements().begin(), connection.Statements().end(),
                                           [&](const std::string& sql) { return sql.starts_with(start); }));
}

// However many invoices and lines: one query reads a line table's columns,
// and one statement a line table deletes the invoices' old rows.
TEST_P(ExportEntry, EachLineTableIsOpenedOnceAndClearedOfTheInvoicesOldRowsAtOnce) {
  Target().CreateTables(kInvoiceTables);
  const auto handed = automation::New<ado::Connection>();
  handed->Open(Target().ConnectionString());
  handed->SetStatementLog(true);
  Session().adoConnection = handed;
  xmldom::Document response = xmldom::Document::New();
  ASSERT_TRUE(response.LoadXml(QueryResponse(
      "InvoiceQueryRs", InvoiceRet("T-1", LineRet("L-1") + LineRet("L-2")) +
                            InvoiceRet("T-2", LineRet("L-3") + LineRet("L-4")) + InvoiceRet("T-3", LineRet("L-5")))));
  GenMakeDBRecs(FirstResponseElement(response), "ADOCON", "Invoice");
  EXPECT_EQ(Target().Count("InvoiceLineDetail"), 5);
  const auto quoted = [&](const char* table) { return handed->QuotedName(table); };
  const std::string open = Target().OnMySql() ? "SELECT * FROM " : "SELECT TOP 1 * FROM ";
  EXPECT_EQ(StatementsBeginning(*handed, open + quoted("InvoiceLineDetail")), 1u);
  for (const char* table : {"InvoiceLineDetail", "InvoiceLineGroupDetail", "LinkedTxnDetail"}) {
    const std::string byKey = "DELETE FROM " + quoted(table) + " WHERE " + quoted("IDKey");
    EXPECT_EQ(StatementsBeginning(*handed, byKey + " = ?") + StatementsBeginning(*handed, byKey + " IN (?"), 1u)
        << table;
  }
}

// More invoices than one statement deletes the line rows of: every one's
// old rows go, and the rows of an invoice the response does not hold stay.
TEST_P(ExportEntry, TheOldLineRowsOfEveryInvoiceOfALargeResponseGo) {
  constexpr int kInvoices = 2'345;
  Target().CreateTables(kInvoiceTables);
  std::string invoices;
  std::string oldRows = "('T-0')";
  for (int n = 1; n <= kInvoices; ++n) {
    invoices += InvoiceRet("T-" + std::to_string(n), "");
    oldRows += ", ('T-" + std::to_string(n) + "')";
  }
  Target().Execute("INSERT INTO InvoiceLineGroupDetail (IDKey) VALUES " + oldRows);
  Target().Export(QueryResponse("InvoiceQueryRs", invoices), "Invoice");
  EXPECT_EQ(Target().Count("Invoice"), kInvoices);
  EXPECT_THAT(Target().Rows("SELECT IDKey FROM InvoiceLineGroupDetail"), ElementsAre(ElementsAre("T-0")));
}

// The test server's process, which a test stops; it goes on again when the
// test ends, also when the test fails.
class StoppableServer {
public:
  StoppableServer() {
    const char* pid = std::getenv("PELLAMOR_MARIADB_PID");
    process_ = pid != nullptr ? std::atoi(pid) : 0;
  }
  ~StoppableServer() { Continue(); }
  StoppableServer(const StoppableServer&) = delete;
  StoppableServer& operator=(const StoppableServer&) = delete;

  bool Known() const { return process_ > 0; }
  void Stop() { stopped_ = kill(process_, SIGSTOP) == 0; }
  void Continue() {
    if (stopped_) kill(process_, SIGCONT);
    stopped_ = false;
  }

private:
  pid_t process_ = 0;
  bool stopped_ = false;
};

using ExportToAServer = ExportProgress;

// The server stops answering once the table has been cleared: the export
// ends when the connection's time to wait has passed, with the lost
// connection's error, and the table keeps the rows it held.
TEST_P(ExportToAServer, AServerThatStopsAnsweringEndsTheExportAsALostConnectionWithNothingWritten) {
  StoppableServer server;
  if (!server.Known()) GTEST_SKIP() << "no server process: scripts/test sets PELLAMOR_MARIADB_PID";
  Target().CreateTables("Customer: &list\nhistory: TableName(64) ModifiedDate@ FWWFile*");
  Target().Export(Customers(3), "Customer");
  auto impatient = automation::New<ado::Connection>();
  impatient->Open(Target().ConnectionString() + "READTIMEOUT=1;WRITETIMEOUT=1;");
  Session().adoConnection = impatient;
  impatient = nullptr;
  host.onEvent = [&] { server.Stop(); };
  const ComError failure = RaisedBy([&] { Target().Export(Customers(25), "Customer"); });
  server.Continue();
  EXPECT_EQ(failure.Number(), ado::errors::ConnectionLost);
  EXPECT_THAT(failure.Description(), HasSubstr(ado::errors::ConnectionLostText));
  EXPECT_THAT(failure.Description(), HasSubstr("Please reconnect"));
  EXPECT_FALSE(Session().adoConnection);
  EXPECT_THAT(Target().Rows("SELECT Name FROM Customer ORDER BY Name"),
              ElementsAre(ElementsAre("C1"), ElementsAre("C2"), ElementsAre("C3")));
}

// A table that the export writes and that keeps text in a character set
// that cannot hold every character (made by hand, or by an earlier version)
// is refused with the column and the statement that converts it: the table
// named before anything is written, a line table when the export comes to
// it, with the export's rows rolled back. A table that the export does not
// write is none of its business, an export table among them.
TEST_P(ExportToAServer, ATableItWritesThatCannotHoldEveryCharacterIsRefusedAndNoOther) {
  Target().CreateTables(std::string(kInvoiceTables) + "\nCustomer: &list\nVendor: &list");
  Target().Execute("ALTER TABLE Vendor CONVERT TO CHARACTER SET latin1");
  Target().Execute("ALTER TABLE InvoiceLineDetail CONVERT TO CHARACTER SET latin1");
  Target().Export(QueryResponse("CustomerQueryRs", Customer("C-1", "Dvořák of Łódź")), "Customer");
  EXPECT_THAT(Target().Rows("SELECT Name FROM Customer"), ElementsAre(ElementsAre("Dvořák of Łódź")));
  const struct {
    std::string table;
    std::string response;
    std::string column;
  } cases[] = {
      {"Vendor", QueryResponse("VendorQueryRs", "<VendorRet><ListID>V-1</ListID><Name>Ann</Name></VendorRet>"),
       "Vendor.ListID"},
      {"Invoice", QueryResponse("InvoiceQueryRs", InvoiceRet("T-1", LineRet("L-1"))), "InvoiceLineDetail.IDKey"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    const int stamped = Target().Count("history");
    const ComError failure = RaisedBy([&] { Target().Export(c.response, c.table); });
    EXPECT_EQ(failure.Number(), errors::TextColumnTooNarrow.number);
    EXPECT_EQ(failure.Source(), "Pellamor");
    EXPECT_THAT(failure.Description(),
                HasSubstr("The database cannot hold every character of the company's text: the column " + c.column +
                          " keeps its text in the character set latin1. Convert its table to utf8mb4 (ALTER TABLE "
                          "... CONVERT TO CHARACTER SET utf8mb4)."));
    EXPECT_EQ(Target().Count(c.table), 0);
    EXPECT_EQ(Target().Count("history"), stamped);
  }
}

// The export's tables hold every character in a database whose default
// character set does not (latin1, the server's own), and another table of
// the database that keeps latin1 is none of the export's business.
TEST_P(ExportToAServer, TheExportsTablesHoldEveryCharacterWhateverTheDatabasesDefault) {
  Target().Execute("ALTER DATABASE CHARACTER SET latin1");
  Target().Execute("CREATE TABLE Memo (Note VARCHAR(40)) CHARACTER SET latin1");
  Target().CreateTables("Customer: &list\nhistory: TableName(64) ModifiedDate@ FWWFile*");
  EXPECT_THAT(Target().Rows("SELECT DISTINCT CHARACTER_SET_NAME FROM information_schema.COLUMNS WHERE "
                            "TABLE_SCHEMA = DATABASE() AND TABLE_NAME IN ('Customer', 'history') AND "
                            "CHARACTER_SET_NAME IS NOT NULL"),
              ElementsAre(ElementsAre("utf8mb4")));
  Target().Export(QueryResponse("CustomerQueryRs", Customer("C-1", "Dvořák of Łódź")), "Customer");
  EXPECT_THAT(Target().Rows("SELECT Name FROM Customer"), ElementsAre(ElementsAre("Dvořák of Łódź")));
}

INSTANTIATE_TEST_SUITE_P(OnTheServer, ExportToAServer, ::testing::Values(test_support::Kind::MySql),
                         test_support::KindName);

INSTANTIATE_TEST_SUITE_P(OnEachDatabase, ExportEntry,
                         ::testing::Values(test_support::Kind::JetFile, test_support::Kind::MySql),
                         test_support::KindName);
INSTANTIATE_TEST_SUITE_P(OnEachDatabase, ExportProgress,
                         ::testing::Values(test_support::Kind::JetFile, test_support::Kind::MySql),
                         test_support::KindName);

// ---- Where the export writes ----

class ExportConnection : public ::testing::Test {
protected:
  void TearDown() override { Session() = saved_; }

  SessionState saved_ = Session();
  winsys::test_support::TemporaryFolder folder_;
  xmldom::Document response = [] {
    xmldom::Document document = xmldom::Document::New();
    document.LoadXml(QueryResponse("CustomerQueryRs", Customer("1", "Ann")));
    return document;
  }();
};

// A file that is not there is never made.
TEST_F(ExportConnection, AMissingFileIsAnErrorAndIsNotMade) {
  const std::filesystem::path file = folder_.Path() / "missing.mdb";
  const ComError failure = RaisedBy([&] { GenMakeDBRecs(FirstResponseElement(response), file.string(), "Customer"); });
  EXPECT_EQ(failure.Number(), errors::DatabaseFileNotFound.number);
  EXPECT_EQ(failure.Source(), "Customer");
  EXPECT_THAT(failure.Description(), HasSubstr("Could not find the database file specified."));
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ExportConnection, TheClientsConnectionWithNothingToOpenIsAnError) {
  Session().adoConnection = nullptr;
  Session().adoConnectionString.clear();
  EXPECT_EQ(RaisedBy([&] { GenMakeDBRecs(FirstResponseElement(response), "ADOCON", "Customer"); }).Number(),
            errors::DatabaseConnectionFailed.number);
  // Only "ADOCON" exactly names it: another case is a file's name.
  EXPECT_EQ(RaisedBy([&] { GenMakeDBRecs(FirstResponseElement(response), "adocon", "Customer"); }).Number(),
            errors::DatabaseFileNotFound.number);
}

// Without a connection object the export opens the connection string.
TEST_F(ExportConnection, TheClientsConnectionStringIsOpenedWhenNoConnectionIsHanded) {
  ado::test_support::JetFileDatabase database;
  CreateExportTables(*database.Connect(), "Customer: &list\nhistory: TableName(64) ModifiedDate@ FWWFile*");
  Session().adoConnection = nullptr;
  Session().adoConnectionString = database.ConnectionString();
  GenMakeDBRecs(FirstResponseElement(response), "ADOCON", "Customer");
  const auto recordset = automation::New<ado::Recordset>();
  recordset->Open("SELECT Name FROM Customer", database.Connect());
  EXPECT_EQ(recordset->GetField("Name")->Value().ToString(), "Ann");
}

// ---- The text the export writes ----

TEST(ExportText, CleanTextMakesApostrophesAndKeepsEveryOtherCharacter) {
  const std::pair<const char*, const char*> cases[] = {
      {"Is it?", "Is it?"},
      {"\u2018quoted\u2019", "'quoted\u2019"},  // only the left mark
      {"acute\u00b4", "acute'"},
      {"caf\u00e9 \u20ac5", "caf\u00e9 \u20ac5"},  // in the code page
      {"Dvo\u0159\u00e1k \u6f22x", "Dvo\u0159\u00e1k \u6f22x"},  // not in it
  };
  for (const auto& [text, cleaned] : cases) EXPECT_EQ(dbexport::CleanText(text), cleaned) << text;
}

}  // namespace
}  // namespace pellamor
