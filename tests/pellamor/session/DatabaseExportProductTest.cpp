// The database export against the simulated product holding the sample
// company, on the Jet file and on the MariaDB server: each list exported in
// overwrite mode holds, by SQL, the records that the same query reads into
// the library, and a second export replaces them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "pellamor/dbexport/ExportSchema.h"
#include "pellamor/base/Address.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Items.h"
#include "pellamor/lists/Vendors.h"
#include "pellamor/transactions/JournalEntries.h"
#include "pellamor/transactions/JournalEntry.h"
#include "pellamor/transactions/JournalEntryLines.h"
#include "platform/fenwold/SampleCompany.h"
#include "tests/pellamor/dbexport/ExportTestSupport.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using test_support::ExportTarget;
using test_support::Kind;

constexpr int32_t kJournalEntries = 15;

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
       return customers->GetAll({}, {}, {}, path.empty() ? std::nullopt : std::optional(path));
     }},
    {"Vendors", "Vendor",
     [](const std::string& path) {
       const auto vendors = New<Vendors>();
       return vendors->GetAll({}, {}, {}, path.empty() ? std::nullopt : std::optional(path));
     }},
    {"Items", "Items",
     [](const std::string& path) {
       const auto items = New<Items>();
       return items->GetAll({}, {}, path.empty() ? std::nullopt : std::optional(path));
     }},
    {"JournalEntries", "JournalEntry",
     [](const std::string& path) {
       const auto entries = New<JournalEntries>();
       return entries->GetAll(true, kJournalEntries, path.empty() ? std::nullopt : std::optional(path));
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
  customers->GetAll({}, {}, {}, target->Path());
  const std::string where = " FROM Customer WHERE ListID = '" + first->ListID() + "'";
  EXPECT_EQ(target->Value("SELECT FullName" + where), first->FullName());
  EXPECT_EQ(target->Value("SELECT BillAddress_City" + where), first->BillTo()->City());
}

// Every item lies in the table of its type, named by its index row.
TEST_P(DatabaseExportAgainstProduct, ItemsLieInTheTablesOfTheirTypes) {
  New<Items>()->GetAll({}, {}, target->Path());
  const auto types = target->Rows("SELECT TableName, COUNT(*) FROM Items GROUP BY TableName");
  ASSERT_GT(types.size(), 1u);
  for (const auto& type : types) EXPECT_EQ(std::to_string(target->Count(type[0])), type[1]) << type[0];
}

// The lines of the entries are rows of the two line tables, keyed by their
// entry.
TEST_P(DatabaseExportAgainstProduct, JournalEntryLinesAreKeyedByTheirEntry) {
  const auto entries = New<JournalEntries>();
  entries->GetAll(true, kJournalEntries);
  int32_t lines = 0;
  for (int32_t at = 1; at <= entries->Count(); ++at) lines += entries->Item(automation::Variant(at))->Lines()->Count();
  entries->GetAll(true, kJournalEntries, target->Path());
  EXPECT_EQ(target->Count("JournalDebitLineDetail") + target->Count("JournalCreditLineDetail"), lines);
  EXPECT_EQ(target->Value("SELECT COUNT(*) FROM JournalDebitLineDetail WHERE IDKey NOT IN (SELECT TxnID FROM "
                          "JournalEntry)"),
            "0");
}

INSTANTIATE_TEST_SUITE_P(OnEachDatabase, DatabaseExportAgainstProduct,
                         ::testing::Values(Kind::JetFile, Kind::MySql), test_support::KindName);

}  // namespace
}  // namespace pellamor
