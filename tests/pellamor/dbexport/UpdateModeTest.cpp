// The update modes on both databases: each record replaces the row of its
// identifier in a transaction of its own (a record that fails keeps its
// rows), rows of deleted records go, an empty table is filled as in
// overwrite mode, a mixed response updates the table of each type, the item
// list keeps its index, custom fields fill their columns and the records an
// update names are refetched.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/dbexport/LogFile.h"
#include "pellamor/dbexport/RecordUpdate.h"
#include "pellamor/dbexport/UpdateMode.h"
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
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Pair;

constexpr int32_t kUpdate = 3;

constexpr char kSchema[] =
    "Customer: &list CompanyName(41) Memo(10) BillAddress+ CustomFields9\n"
    "Vendor: &list CompanyName(41)\n"
    "CustomerMsg: &list\n"
    "DataExtDetail: &detail OwnerType(30) DataExtName(31) DataExtValue*\n"
    "Invoice: &txn CustomerRef Memo(10) CustomFields9\n"
    "InvoiceLineDetail: &detail GroupIDKey(36) TxnLineID(36) ItemRef Amount$ CustomFields7\n"
    "InvoiceLineGroupDetail: &detail TxnLineID(36) ItemGroupRef TotalAmount$\n"
    "LinkedTxnDetail: &detail TxnID(36) TxnType(21) Amount$\n"
    "ReceivePayment: &txn CustomerRef\n"
    "AppliedToTxnDetail: &detail TxnID(36) Amount$\n"
    "ItemService: &list\n"
    "SalesOrPurchaseDetail: &detail Price$\n"
    "ItemSalesTaxGroup: &list\n"
    "ItemSalesTaxGroupLineDetail: &detail ItemSalesTaxRef\n"
    "Items: ListID(36) FullName(209) TableName(40)\n"
    "history: TableName(64) ModifiedDate@ FWWFile*";

std::string Invoice(const std::string& txnId, const std::string& memo, const std::string& lines = {}) {
  return "<InvoiceRet><TxnID>" + txnId + "</TxnID><CustomerRef><ListID>C-1</ListID><FullName>Ann</FullName>" +
         "</CustomerRef><Memo>" + memo + "</Memo>" + lines + "</InvoiceRet>";
}

std::string Line(const std::string& lineId, const std::string& amount, const std::string& more = {}) {
  return "<InvoiceLineRet><TxnLineID>" + lineId + "</TxnLineID><Amount>" + amount + "</Amount>" + more +
         "</InvoiceLineRet>";
}

std::string DataExt(const std::string& owner, const std::string& name, const std::string& value) {
  return "<DataExtRet><OwnerID>" + owner + "</OwnerID><DataExtName>" + name +
         "</DataExtName><DataExtType>STR255TYPE</DataExtType><DataExtValue>" + value + "</DataExtValue></DataExtRet>";
}

// What the session layer gives the export, as a test sets it.
class TestHost final : public ExportHost {
public:
  void RecordProcessed2(int32_t current, int32_t, bool& cancel) override { cancel = current == cancelAt; }
  std::string CompanyPath() override { return companyPath; }
  std::vector<std::string> DeletedRecords(automation::Date from, automation::Date to, int32_t type) override {
    askedTypes.push_back(type);
    EXPECT_LT(from, to);
    if (type == -1) throw errors::UnsupportedObjectType.Error("DeletedItems");
    return deleted;
  }
  std::vector<CustomFieldDefinition> CustomFieldDefinitions() override { return definitions; }
  void ExportCustomerByListID(const std::string& id, const std::string&) override { queries.push_back("id " + id); }
  void ExportCustomerByFullName(const std::string& name, const std::string&) override {
    queries.push_back("name " + name);
  }
  void ExportInvoices(const std::vector<std::string>& ids, const std::string&) override {
    std::string query = "invoices";
    for (const std::string& id : ids) query += " " + id;
    queries.push_back(query);
  }

  int32_t cancelAt = 0;
  std::string companyPath = "/data/Tarnwood.fww";
  std::vector<std::string> deleted;
  std::vector<int32_t> askedTypes;
  std::vector<CustomFieldDefinition> definitions;
  std::vector<std::string> queries;
};

class UpdateMode : public test_support::ExportDatabase {
protected:
  void SetUp() override {
    ExportDatabase::SetUp();
    if (IsSkipped()) return;
    Session().fwXMLVersionNumber = FwXML(3);
    SetExportHost(&host);
    ThreadExportLog()->SetLogPath((folder_.Path() / "export.log").string());
    Target().CreateTables(kSchema);
  }
  void TearDown() override {
    SetExportHost(nullptr);
    ExportDatabase::TearDown();
  }

  void Overwrite(const std::string& rs, const std::string& records, const std::string& table) const {
    Session().databaseMode = test_support::kOverwrite;
    Target().Export(QueryResponse(rs, records), table);
  }
  void Update(const std::string& rs, const std::string& records, const std::string& table) const {
    Session().databaseMode = kUpdate;
    Target().Export(QueryResponse(rs, records), table);
  }
  std::string Log() const { return winsys::ReadTextFile(folder_.Path() / "export.log"); }

  TestHost host;
  winsys::test_support::TemporaryFolder folder_;
};

TEST_P(UpdateMode, EachRecordReplacesTheRowOfItsIdentifierAndNewOnesAreAdded) {
  Overwrite("CustomerQueryRs", Customer("1", "Ann", "<CompanyName>Acme</CompanyName>") + Customer("2", "Bob"),
            "Customer");
  Update("CustomerQueryRs",
         Customer("1", "Ann", "<TimeModified>2005-03-01T10:20:30</TimeModified><CompanyName>Acme 2</CompanyName>") +
             Customer("3", "Cy") + Customer("3", "Cy"),
         "Customer");
  EXPECT_THAT(Target().Rows("SELECT ListID, Name, CompanyName, TimeModified FROM Customer ORDER BY ListID"),
              ElementsAre(ElementsAre("1", "Ann", "Acme 2", "3/1/2005"), ElementsAre("2", "Bob", "", ""),
                          ElementsAre("3", "Cy", "", "")));
  EXPECT_EQ(Session().databaseMode, kUpdate);
  EXPECT_THAT(Target().Rows("SELECT TableName, FWWFile FROM history"),
              ElementsAre(ElementsAre("Customer", "/data/Tarnwood.fww")));
}

// An empty table is filled by one overwrite export, and the mode is the
// client's again afterwards.
TEST_P(UpdateMode, AnEmptyTableIsFilledAsAnOverwriteExportFillsIt) {
  Update("InvoiceQueryRs", Invoice("T-1", "first", Line("L-1", "10.00")), "Invoice");
  EXPECT_EQ(Session().databaseMode, kUpdate);
  EXPECT_THAT(Target().Rows("SELECT TxnID, Memo, CustomerRef_FullName FROM Invoice"),
              ElementsAre(ElementsAre("T-1", "first", "Ann")));
  EXPECT_THAT(Target().Rows("SELECT IDKey, TxnLineID, Amount FROM InvoiceLineDetail"),
              ElementsAre(ElementsAre("T-1", "L-1", "10")));
}

// A record that fails is rolled back whole: its old row and line rows stay;
// the records replaced before it stay replaced.
TEST_P(UpdateMode, ARecordThatFailsKeepsItsRowsAndTheFailureIsRaised) {
  Overwrite("InvoiceQueryRs", Invoice("T-1", "old", Line("L-1", "10.00")) + Invoice("T-2", "old"), "Invoice");
  const ComError failure = RaisedBy([&] {
    Update("InvoiceQueryRs",
           Invoice("T-2", "new", Line("L-3", "5.00")) + Invoice("T-1", std::string(30, 'm'), Line("L-2", "20.00")),
           "Invoice");
  });
  EXPECT_EQ(failure.Number(), ado::errors::BadValue);
  EXPECT_THAT(failure.Description(), HasSubstr(" err#:" + std::to_string(ado::errors::BadValue) + " field:Memo"));
  EXPECT_THAT(Target().Rows("SELECT TxnID, Memo FROM Invoice ORDER BY TxnID"),
              ElementsAre(ElementsAre("T-1", "old"), ElementsAre("T-2", "new")));
  EXPECT_THAT(Target().Rows("SELECT IDKey, TxnLineID FROM InvoiceLineDetail ORDER BY TxnLineID"),
              ElementsAre(ElementsAre("T-1", "L-1"), ElementsAre("T-2", "L-3")));
  EXPECT_THAT(Log(), HasSubstr("(UpdateEntryDB Memo in table Invoice " + std::string(30, 'm') + " T-1)"));
  EXPECT_THAT(Log(), HasSubstr("(RefreshDatabase TxnID in table Invoice T-1 T-1)"));
}

// The rows of records deleted since the table's stamp go; a table of
// transactions, which has no ListID, by its TxnID, and the lines go with
// the record. An empty response still runs the pass.
TEST_P(UpdateMode, TheRowsOfDeletedRecordsGoByListIDOrElseByTxnID) {
  Overwrite("CustomerQueryRs", Customer("1", "Ann") + Customer("2", "Bob"), "Customer");
  Overwrite("InvoiceQueryRs", Invoice("T-1", "a", Line("L-1", "1.00")) + Invoice("T-2", "b"), "Invoice");
  host.deleted = {"2", "T-1"};
  Update("CustomerQueryRs", Customer("1", "Ann"), "Customer");
  Update("InvoiceQueryRs", "", "Invoice");
  EXPECT_THAT(host.askedTypes, ElementsAre(14, 36));
  EXPECT_THAT(Target().Rows("SELECT ListID FROM Customer"), ElementsAre(ElementsAre("1")));
  EXPECT_THAT(Target().Rows("SELECT TxnID FROM Invoice"), ElementsAre(ElementsAre("T-2")));
  EXPECT_EQ(Target().Count("InvoiceLineDetail"), 0);
}

// No stamp of this company file, no pass; a table of no object type logs
// the refusal and deletes nothing.
TEST_P(UpdateMode, ADeletedRecordsPassNeedsAStampOfThisCompanyFileAndAnObjectType) {
  host.deleted = {"1"};
  Overwrite("CustomerQueryRs", Customer("1", "Ann"), "Customer");
  host.companyPath = "/data/Other.fww";
  Update("CustomerQueryRs", Customer("1", "Ann"), "Customer");
  EXPECT_THAT(Target().Rows("SELECT ListID FROM Customer"), ElementsAre(ElementsAre("1")));
  Update("CustomerMsgQueryRs", "<CustomerMsgRet><ListID>1</ListID><Name>Thanks</Name></CustomerMsgRet>",
         "CustomerMsg");
  EXPECT_THAT(host.askedTypes, IsEmpty());
  Update("CustomerMsgQueryRs", "<CustomerMsgRet><ListID>1</ListID><Name>Thanks!</Name></CustomerMsgRet>",
         "CustomerMsg");
  EXPECT_THAT(host.askedTypes, ElementsAre(-1));
  EXPECT_THAT(Target().Rows("SELECT Name FROM CustomerMsg"), ElementsAre(ElementsAre("Thanks!")));
  EXPECT_THAT(Log(), HasSubstr("(DoDeleteQuery  in table CustomerMsg  )"));
}

// The names the export writes that are no record type of the library's
// table names pass the check too.
TEST(UpdatableTables, EveryTableTheExportWritesIsAccepted) {
  const std::pair<const char*, bool> cases[] = {
      {"Customer", true},        {"CustomerMsg", true},           {"DataExtDef", true},  {"TaxCode", true},
      {"StandardTerm", true},    {"DateDrivenTerm", true},        {"iteminventoryassembly", true},
      {"BillPaymentCheck", true}, {"billpaymentcreditcard", true}, {"[check]", true},   {"`check`", true},
      {"Invoices", false},       {"Nonsense", false},
  };
  for (const auto& [table, accepted] : cases) EXPECT_EQ(dbexport::IsUpdatableTable(table), accepted) << table;
}

// The object type whose deletions the pass asks for, by the table: the
// check under each of its names, the export's own names of the terms and
// assemblies, none for a table of no object type.
TEST(UpdatableTables, EachTableHasTheObjectTypeOfItsRecords) {
  const std::pair<const char*, int32_t> cases[] = {
      {"Customer", 14},          {"check", 27},         {"[check]", 27},        {"`check`", 27},
      {"BillPaymentCreditCard", 42}, {"StandardTerm", 24}, {"DateDrivenTerms", 25}, {"iteminventoryassembly", 49},
      {"receivepaymenttodeposit", 43}, {"ItemFixedAsset", 61}, {"CustomerMsg", -1}, {"TaxCode", -1},
  };
  for (const auto& [table, type] : cases) EXPECT_EQ(dbexport::ObjectTypeOfTable(table), type) << table;
}

// Each record type of a mixed response goes to its own table.
TEST_P(UpdateMode, AMixedResponseUpdatesTheTableOfEachRecordType) {
  const std::string vendor = "<VendorRet><ListID>V-1</ListID><Name>Vee</Name><CompanyName>Old</CompanyName></VendorRet>";
  Update("EntityQueryRs", Customer("1", "Ann") + vendor, "Entity");
  Update("EntityQueryRs",
         "<VendorRet><ListID>V-1</ListID><Name>Vee</Name><CompanyName>New</CompanyName></VendorRet>" +
             Customer("2", "Bob"),
         "Entity");
  EXPECT_THAT(Target().Rows("SELECT ListID FROM Customer ORDER BY ListID"),
              ElementsAre(ElementsAre("1"), ElementsAre("2")));
  EXPECT_THAT(Target().Rows("SELECT ListID, CompanyName FROM Vendor"), ElementsAre(ElementsAre("V-1", "New")));
  EXPECT_THAT(Target().Rows("SELECT TableName FROM history ORDER BY TableName"),
              ElementsAre(ElementsAre("Customer"), ElementsAre("Entity"), ElementsAre("Vendor")));
}

// An item is changed in place or added, with its index row; a tax group's
// tax items replace the group's rows.
TEST_P(UpdateMode, TheItemListIsUpdatedItemByItemWithItsIndex) {
  const std::string group =
      "<ItemSalesTaxGroupRet><ListID>G-1</ListID><Name>Bay</Name>"
      "<ItemSalesTaxRef><ListID>S-1</ListID><FullName>City</FullName></ItemSalesTaxRef>"
      "<ItemSalesTaxRef><ListID>S-2</ListID><FullName>County</FullName></ItemSalesTaxRef>"
      "<ItemSalesTaxRef><ListID>S-3</ListID><FullName>State</FullName></ItemSalesTaxRef></ItemSalesTaxGroupRet>";
  const std::string labour = "<ItemServiceRet><ListID>I-1</ListID><Name>Labour</Name><FullName>Labour</FullName>"
                             "<SalesOrPurchase><Price>40.00</Price></SalesOrPurchase></ItemServiceRet>";
  Update("ItemQueryRs", labour + group, "Items");
  Update("ItemQueryRs",
         "<ItemServiceRet><ListID>I-1</ListID><Name>Work</Name><FullName>Work</FullName><SalesOrPurchase><Price>45.00"
         "</Price></SalesOrPurchase></ItemServiceRet>"
         "<ItemServiceRet><ListID>I-2</ListID><Name>Travel</Name><FullName>Travel</FullName></ItemServiceRet>" +
             group,
         "Items");
  EXPECT_THAT(Target().Rows("SELECT ListID, Name FROM ItemService ORDER BY ListID"),
              ElementsAre(ElementsAre("I-1", "Work"), ElementsAre("I-2", "Travel")));
  EXPECT_THAT(Target().Rows("SELECT IDKey, Price FROM SalesOrPurchaseDetail"), ElementsAre(ElementsAre("I-1", "45")));
  EXPECT_THAT(Target().Rows("SELECT ListID, FullName, TableName FROM Items ORDER BY ListID"),
              ElementsAre(ElementsAre("G-1", "Bay", "ItemSalesTaxGroup"), ElementsAre("I-1", "Work", "ItemService"),
                          ElementsAre("I-2", "Travel", "ItemService")));
  EXPECT_THAT(Target().Rows("SELECT IDKey, ItemSalesTaxRef_FullName FROM ItemSalesTaxGroupLineDetail ORDER BY 2"),
              ElementsAre(ElementsAre("G-1", "City"), ElementsAre("G-1", "County"), ElementsAre("G-1", "State")));
}

// The public fields go to the columns of their definitions' positions,
// which every export reads anew; "Other" has a column of its own, a
// private field none, and an invoice line's "Other2" is the items'.
TEST_P(UpdateMode, CustomFieldsFillTheColumnsOfTheirDefinitions) {
  host.definitions = {{"Region", {14}}, {"Rank", {20, 14}}};
  const std::string fields =
      DataExt("0", "Region", "North") + DataExt("0", "Rank", "2") + DataExt("0", "Other", "x") + DataExt("{A1}", "Region", "private");
  Overwrite("CustomerQueryRs", Customer("1", "Ann", fields), "Customer");
  EXPECT_THAT(Target().Rows("SELECT CustomField1, CustomField2, CustomField8 FROM Customer"),
              ElementsAre(ElementsAre("North", "2", "x")));
  host.definitions = {{"Rank", {14}}, {"Region", {14}}};
  Update("CustomerQueryRs", Customer("1", "Ann", fields), "Customer");
  EXPECT_THAT(Target().Rows("SELECT CustomField1, CustomField2, CustomField8 FROM Customer"),
              ElementsAre(ElementsAre("2", "North", "x")));
  Overwrite("InvoiceQueryRs", Invoice("T-1", "a", Line("L-1", "1.00", DataExt("0", "Other2", "blue"))), "Invoice");
  EXPECT_THAT(Target().Rows("SELECT CustomField7 FROM InvoiceLineDetail"), ElementsAre(ElementsAre("blue")));
}

// With recursive updates on, an update of invoices and received payments
// asks for their customers (the parents of a job by full name, each once)
// and the invoices the payments are applied to; without, nothing.
TEST_P(UpdateMode, AnUpdateRefetchesTheCustomersAndInvoicesItNames) {
  const std::string subJob = "<CustomerRef><ListID>C-3</ListID><FullName>Ann:Job:Sub</FullName></CustomerRef>";
  const std::string invoices = "<InvoiceRet><TxnID>T-1</TxnID>" + subJob + "</InvoiceRet><InvoiceRet><TxnID>T-2</TxnID>" +
                               subJob + "</InvoiceRet>";
  const std::string payment = "<ReceivePaymentRet><TxnID>P-1</TxnID><CustomerRef><ListID>C-1</ListID><FullName>Bob"
                              "</FullName></CustomerRef><AppliedToTxnRet><TxnID>T-1</TxnID><Amount>1.00</Amount>"
                              "</AppliedToTxnRet><AppliedToTxnRet><TxnID>T-2</TxnID></AppliedToTxnRet>"
                              "</ReceivePaymentRet>";
  Update("InvoiceQueryRs", invoices, "Invoice");
  Update("ReceivePaymentQueryRs", payment, "ReceivePayment");
  Update("InvoiceQueryRs", invoices, "Invoice");
  EXPECT_THAT(host.queries, IsEmpty());
  Session().dbRecursiveUpdates = true;
  Update("InvoiceQueryRs", invoices, "Invoice");
  Update("ReceivePaymentQueryRs", payment, "ReceivePayment");
  EXPECT_THAT(host.queries, ElementsAre("id C-3", "name Ann", "name Ann:Job", "id C-1", "invoices T-1 T-2"));
  EXPECT_EQ(Session().databaseMode, kUpdate);
  EXPECT_THAT(Target().Rows("SELECT IDKey, TxnID FROM AppliedToTxnDetail ORDER BY TxnID"),
              ElementsAre(ElementsAre("P-1", "T-1"), ElementsAre("P-1", "T-2")));
}

// A client that stops the update at the third record keeps two; no
// deleted-records pass or stamp follows.
TEST_P(UpdateMode, ACancelledUpdateKeepsTheRecordsWrittenAndStampsNothing) {
  Overwrite("CustomerQueryRs", Customer("9", "Zed"), "Customer");
  const std::string stamped = Target().Value("SELECT ModifiedDate FROM history");
  host.cancelAt = 3;
  Update("CustomerQueryRs", Customer("1", "Ann") + Customer("2", "Bob") + Customer("3", "Cy"), "Customer");
  EXPECT_EQ(Target().Count("Customer"), 3);
  EXPECT_EQ(Target().Value("SELECT ModifiedDate FROM history"), stamped);
  EXPECT_THAT(host.askedTypes, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(OnEachDatabase, UpdateMode,
                         ::testing::Values(test_support::Kind::JetFile, test_support::Kind::MySql),
                         test_support::KindName);

}  // namespace
}  // namespace pellamor
