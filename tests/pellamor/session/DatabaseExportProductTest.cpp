// The database export against the simulated product holding the sample
// company, on the Jet file and on the MariaDB server: each list exported in
// overwrite mode holds, by SQL, the records that the same query reads into
// the library, and a second export replaces them; after records are changed,
// deleted and added in the company file, an update export makes the tables
// match it again, and an update that fails on the way loses no row. The
// invoices' lines and line groups are keyed by their invoice and group, and
// an update of invoices brings in the customers they name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/dbexport/ExportSchema.h"
#include "pellamor/dbexport/LogFile.h"
#include "platform/ado/Errors.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Items.h"
#include "pellamor/lists/Vendors.h"
#include "pellamor/session/TypedCollections.h"
#include "pellamor/transactions/Invoice.h"
#include "pellamor/transactions/Invoices.h"
#include "pellamor/transactions/JournalEntries.h"
#include "pellamor/transactions/JournalEntry.h"
#include "pellamor/transactions/JournalEntryLines.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/fenwold/SampleCompany.h"
#include "platform/system/TextFile.h"
#include "tests/pellamor/dbexport/ExportTestSupport.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using test_support::ExportTarget;
using test_support::Kind;

constexpr int32_t kJournalEntries = 15;
constexpr int32_t kUpdate = 3;

class DatabaseExportAgainstProduct : public test_support::ConnectionTest, public ::testing::WithParamInterface<Kind> {
protected:
  void SetUp() override {
    if (const std::string missing = test_support::MissingServer(GetParam()); !missing.empty()) GTEST_SKIP() << missing;
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 25, .postings = true});
    connection->Connect("", "Export tests", fwOpenModeDontCare);
    target = std::make_unique<ExportTarget>(GetParam());
    target->CreateTables(StandardExportSchema());
  }

  void TearDown() override {
    target.reset();
    ConnectionTest::TearDown();
  }

  std::unique_ptr<ExportTarget> target;
};

// A query sent with the database path, or without it (empty) to read the
// same records into the library; the number of records it read.
struct ListCase {
  const char* name;
  const char* table;
  std::function<int32_t(const std::string& path)> query;
};

const ListCase kLists[] = {
    {"Customers", "Customer",
     [](const std::string& path) {
       const auto customers = New<Customers>();
       return customers->GetAll({.sMDBPath = path.empty() ? std::nullopt : std::optional(path)});
     }},
    {"Vendors", "Vendor",
     [](const std::string& path) {
       const auto vendors = New<Vendors>();
       return vendors->GetAll({.sMDBPath = path.empty() ? std::nullopt : std::optional(path)});
     }},
    {"Items", "Items",
     [](const std::string& path) {
       const auto items = New<Items>();
       return items->GetAll({.sMDBPath = path.empty() ? std::nullopt : std::optional(path)});
     }},
    {"JournalEntries", "JournalEntry",
     [](const std::string& path) {
       const auto entries = New<JournalEntries>();
       return entries->GetAll({.IncludeLineItems = true,
                               .MaxReturned = kJournalEntries,
                               .sMDBPath = path.empty() ? std::nullopt : std::optional(path)});
     }},
    {"Invoices", "Invoice",
     [](const std::string& path) {
       const auto invoices = New<Invoices>();
       return invoices->GetAll(
           {.IncludeLineItems = true, .sMDBPath = path.empty() ? std::nullopt : std::optional(path)});
     }},
};

TEST_P(DatabaseExportAgainstProduct, EachListIsExportedWholeAndReplacedByTheNextExport) {
  for (const ListCase& list : kLists) {
    const int32_t read = list.query("");
    ASSERT_GT(read, 0) << list.name;
    list.query(target->Path());
    list.query(target->Path());
    EXPECT_EQ(target->Count(list.table), read) << list.name;
    EXPECT_EQ(target->Value(std::string("SELECT COUNT(*) FROM history WHERE TableName = '") + list.table + "'"), "1")
        << list.name;
  }
}

TEST_P(DatabaseExportAgainstProduct, ACustomersRowHoldsWhatTheLibraryReads) {
  const auto customers = New<Customers>();
  customers->GetAll();
  const Ref<Customer> first = customers->Records<Customer>().front();
  customers->GetAll({.sMDBPath = target->Path()});
  const std::string where = " FROM Customer WHERE ListID = '" + first->ListID() + "'";
  EXPECT_EQ(target->Value("SELECT FullName" + where), first->FullName());
  EXPECT_EQ(target->Value("SELECT BillAddress_City" + where), first->BillTo()->City());
}

// Every item lies in the table of its type, named by its index row.
TEST_P(DatabaseExportAgainstProduct, ItemsLieInTheTablesOfTheirTypes) {
  New<Items>()->GetAll({.sMDBPath = target->Path()});
  const auto types = target->Rows("SELECT TableName, COUNT(*) FROM Items GROUP BY TableName");
  ASSERT_GT(types.size(), 1u);
  for (const auto& type : types) EXPECT_EQ(std::to_string(target->Count(type[0])), type[1]) << type[0];
}

// The lines of the entries are rows of the two line tables, keyed by their
// entry.
TEST_P(DatabaseExportAgainstProduct, JournalEntryLinesAreKeyedByTheirEntry) {
  const auto entries = New<JournalEntries>();
  entries->GetAll({.IncludeLineItems = true, .MaxReturned = kJournalEntries});
  int32_t lines = 0;
  for (const Ref<JournalEntry>& entry : *entries) lines += entry->Lines()->Count();
  entries->GetAll({.IncludeLineItems = true, .MaxReturned = kJournalEntries, .sMDBPath = target->Path()});
  EXPECT_EQ(target->Count("JournalDebitLineDetail") + target->Count("JournalCreditLineDetail"), lines);
  EXPECT_EQ(target->Value("SELECT COUNT(*) FROM JournalDebitLineDetail WHERE IDKey NOT IN (SELECT TxnID FROM "
                          "JournalEntry)"),
            "0");
}

// ListID and Phone of every customer: as the company file holds them (read
// into the library), and as the table holds them.
using CustomerRows = std::vector<std::vector<std::string>>;

CustomerRows CompanyCustomers() {
  const auto customers = New<Customers>();
  customers->GetAll();
  CustomerRows rows;
  for (const Ref<Customer>& customer : customers->Records<Customer>())
    rows.push_back({customer->ListID(), customer->Property("Phone").ToString()});
  std::sort(rows.begin(), rows.end());
  return rows;
}

CustomerRows TableCustomers(const ExportTarget& target) {
  return target.Rows("SELECT ListID, Phone FROM Customer ORDER BY ListID");
}

// Through the company's customers: changes the first customer's phone,
// deletes the second and adds one.
void ChangeCustomers(const Ref<Customers>& customers) {
  customers->GetAll();
  const std::vector<Ref<Customer>> records = customers->Records<Customer>();
  records[0]->SetProperty("Phone", automation::Variant("555-0199"));
  ASSERT_EQ(customers->Commit(Ref<automation::Object>(records[0])), 0);
  customers->Delete(records[1]->ListID());
  customers->Add({.Name = "Lantern Works"});
  ASSERT_EQ(customers->Commit(), 0);
}

TEST_P(DatabaseExportAgainstProduct, AnUpdateMakesTheTablesMatchTheCompanyFileAgain) {
  for (const ListCase& list : kLists) list.query(target->Path());
  ChangeCustomers(TypedCollections(connection->Company()).Customers());
  Session().databaseMode = kUpdate;
  for (const ListCase& list : kLists) {
    const int32_t read = list.query("");
    list.query(target->Path());
    EXPECT_EQ(target->Count(list.table), read) << list.name;
  }
  EXPECT_EQ(TableCustomers(*target), CompanyCustomers());
}

// The record that fails keeps its row, the ones replaced before it stay
// replaced, and the table loses no row.
TEST_P(DatabaseExportAgainstProduct, AnUpdateThatFailsOnTheWayLosesNoRow) {
  std::vector<ExportTable> tables = ExportTablesOf(StandardExportSchema(), target->OnMySql());
  ExportTable& customer = *std::find_if(tables.begin(), tables.end(), [](const auto& t) { return t.name == "Customer"; });
  std::find_if(customer.columns.begin(), customer.columns.end(), [](const auto& c) { return c.name == "Fax"; })->length = 10;
  target->ReplaceTable(customer);
  const Ref<Customers> customers = TypedCollections(connection->Company()).Customers();
  customers->GetAll({.sMDBPath = target->Path()});
  const CustomerRows before = TableCustomers(*target);
  customers->GetAll();
  const std::vector<Ref<Customer>> records = customers->Records<Customer>();
  records[0]->SetProperty("Phone", automation::Variant("555-0199"));
  records[2]->SetProperty("Fax", automation::Variant("555-0100-2222"));
  records[2]->SetProperty("Phone", automation::Variant("555-0177"));
  ASSERT_EQ(customers->Commit(), 0);
  Session().databaseMode = kUpdate;
  const automation::ComError failure =
      test_support::RaisedBy([&] { New<Customers>()->GetAll({.sMDBPath = target->Path()}); });
  EXPECT_EQ(failure.Number(), ado::errors::BadValue);
  const CustomerRows after = TableCustomers(*target);
  ASSERT_EQ(after.size(), before.size());
  const auto rowOf = [&](const Ref<Customer>& record) {
    return target->Value("SELECT Phone FROM Customer WHERE ListID = '" + record->ListID() + "'");
  };
  EXPECT_EQ(rowOf(records[0]), "555-0199");
  EXPECT_NE(rowOf(records[2]), "555-0177");
}

// An invoice deleted in the company file leaves the tables with its lines at
// the next update; the others keep theirs.
TEST_P(DatabaseExportAgainstProduct, AnUpdateRemovesTheRowsOfADeletedInvoice) {
  const auto invoices = New<Invoices>();
  invoices->GetAll({.IncludeLineItems = true, .sMDBPath = target->Path()});
  invoices->GetAll({.IncludeLineItems = true});
  // One that nothing is applied to, so that the company file lets it go.
  std::string deleted;
  for (int32_t at = invoices->Count(); at >= 1 && deleted.empty(); --at) {
    const Ref<Invoice> invoice = invoices->Item(automation::Variant(at));
    if (invoice->AppliedAmount() == automation::Currency()) deleted = invoice->TxnId();
  }
  ASSERT_FALSE(deleted.empty());
  const int32_t rows = target->Count("Invoice");
  const int32_t lines = target->Count("InvoiceLineDetail");
  const std::string deletedLines =
      target->Value("SELECT COUNT(*) FROM InvoiceLineDetail WHERE IDKey = '" + deleted + "'");
  ASSERT_NE(deletedLines, "0");
  ASSERT_EQ(invoices->Delete(deleted), 0);
  Session().databaseMode = kUpdate;
  New<Invoices>()->GetAll({.IncludeLineItems = true, .sMDBPath = target->Path()});
  EXPECT_EQ(target->Count("Invoice"), rows - 1);
  EXPECT_EQ(target->Value("SELECT COUNT(*) FROM Invoice WHERE TxnID = '" + deleted + "'"), "0");
  EXPECT_EQ(target->Value("SELECT COUNT(*) FROM InvoiceLineDetail WHERE IDKey = '" + deleted + "'"), "0");
  EXPECT_EQ(target->Count("InvoiceLineDetail"), lines - std::stoi(deletedLines));
}

// With recursive updates on, the update of the invoices brings the
// customers they name into the customer table, through the library's own
// queries, nested in the update.
TEST_P(DatabaseExportAgainstProduct, AnUpdateOfInvoicesRefetchesTheirCustomers) {
  const auto exportInvoices = [&] { New<Invoices>()->GetAll({.IncludeLineItems = true, .sMDBPath = target->Path()}); };
  Session().databaseMode = kUpdate;
  exportInvoices();
  const int32_t lines = target->Count("InvoiceLineDetail");
  ASSERT_GT(lines, 0);
  EXPECT_EQ(target->Count("Customer"), 0);
  Session().dbRecursiveUpdates = true;
  exportInvoices();
  EXPECT_EQ(Session().databaseMode, kUpdate);
  EXPECT_GT(target->Count("Customer"), 0);
  EXPECT_EQ(target->Value("SELECT COUNT(*) FROM Invoice WHERE CustomerRef_ListID NOT IN (SELECT ListID FROM Customer)"),
            "0");
  EXPECT_EQ(target->Count("InvoiceLineDetail"), lines);
}

// A group's own values are a row of the group table; its lines, like the
// invoice's plain lines, are rows of the line table, which carry the group's
// TxnLineID. Every line is stored once, so an invoice's lines add up to its
// subtotal; and every element the product writes has its column, so the log
// stays empty.
TEST_P(DatabaseExportAgainstProduct, InvoiceLinesAndLineGroupsAreKeyedByTheirInvoiceAndGroup) {
  const winsys::test_support::TemporaryFolder folder;
  const std::filesystem::path log = folder.Path() / "export.log";
  ThreadExportLog()->SetLogPath(log.string());
  const auto invoices = New<Invoices>();
  invoices->GetAll({.IncludeLineItems = true});
  int32_t groups = 0;
  int32_t groupedLines = 0;
  int32_t lines = 0;
  for (const Ref<Invoice>& invoice : *invoices) {
    const Ref<txnItemLines> itemLines = invoice->ItemLines();
    for (const Ref<txnItemLine>& line : *itemLines) {
      if (!line->IsGroup()) {
        ++lines;
        continue;
      }
      ++groups;
      groupedLines += line->GroupLines()->Count();
    }
  }
  ASSERT_GT(groups, 0);
  ASSERT_GT(groupedLines, 0);
  invoices->GetAll({.IncludeLineItems = true, .sMDBPath = target->Path()});
  invoices->GetAll({.IncludeLineItems = true, .sMDBPath = target->Path()});

  EXPECT_EQ(target->Count("InvoiceLineGroupDetail"), groups);
  EXPECT_EQ(target->Count("InvoiceLineDetail"), lines + groupedLines);
  EXPECT_EQ(target->Value("SELECT COUNT(*) FROM InvoiceLineDetail WHERE GroupIDKey IN (SELECT TxnLineID FROM "
                          "InvoiceLineGroupDetail)"),
            std::to_string(groupedLines));
  EXPECT_EQ(target->Value("SELECT COUNT(*) FROM InvoiceLineGroupDetail WHERE ItemGroupRef_FullName = 'Office "
                          "Starter Kit' AND IDKey IN (SELECT TxnID FROM Invoice)"),
            std::to_string(groups));
  EXPECT_EQ(target->Value("SELECT COUNT(*) FROM Invoice WHERE ABS(Subtotal - (SELECT SUM(Amount) FROM "
                          "InvoiceLineDetail WHERE InvoiceLineDetail.IDKey = Invoice.TxnID)) > 0.005"),
            "0");
  EXPECT_EQ(target->Value("SELECT COUNT(*) FROM InvoiceLineGroupDetail WHERE ABS(TotalAmount - (SELECT SUM(Amount) "
                          "FROM InvoiceLineDetail WHERE GroupIDKey = InvoiceLineGroupDetail.TxnLineID)) > 0.005"),
            "0");
  EXPECT_EQ(winsys::ReadTextFile(log), "");
}

// An invoice's row holds the header values the library reads.
TEST_P(DatabaseExportAgainstProduct, AnInvoicesRowHoldsWhatTheLibraryReads) {
  const auto invoices = New<Invoices>();
  invoices->GetAll({.IncludeLineItems = true});
  const Ref<Invoice> last = invoices->Item(automation::Variant(invoices->Count()));
  invoices->GetAll({.IncludeLineItems = true, .sMDBPath = target->Path()});
  const std::string where = " FROM Invoice WHERE RefNumber = '" + last->RefNumber() + "'";
  EXPECT_EQ(target->Value("SELECT CustomerRef_FullName" + where), last->Customer());
  EXPECT_EQ(target->Value("SELECT ARAccountRef_FullName" + where), "Accounts Receivable");
  EXPECT_EQ(target->Value("SELECT ItemSalesTaxRef_FullName" + where), "State Tax");
  EXPECT_EQ(target->Value("SELECT Subtotal" + where), automation::Variant(last->Subtotal()).ToString());
}

INSTANTIATE_TEST_SUITE_P(OnEachDatabase, DatabaseExportAgainstProduct,
                         ::testing::Values(Kind::JetFile, Kind::MySql), test_support::KindName);

}  // namespace
}  // namespace pellamor
