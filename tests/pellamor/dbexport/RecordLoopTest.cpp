// The record loop on both databases: records of one type as rows of their
// table, the records of a mixed response in the tables of their types with
// an index row each, the journal entries' lines in their detail tables, and
// an overwrite export that replaces what an earlier one wrote.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/pellamor/dbexport/ExportTestSupport.h"

namespace pellamor {
namespace {

using test_support::QueryResponse;
using ::testing::ElementsAre;

// Each test wraps records from a string constant in a query response, has the target parse it and
// hand its first response element to the export, and then reads the tables back by SQL over a
// separate connection. All values are compared as text, with Null read as an empty string. The
// mode of an export comes from the session state, which starts as overwrite with transactions, so
// a test that needs another mode sets it between two exports and the fixture's teardown puts it
// back.
constexpr char kCustomers[] =
    "<CustomerRet><ListID>80000001-1</ListID><TimeCreated>2023-01-14T09:30:12-05:00</TimeCreated>"
    "<TimeModified>2024-06-02T17:05:45-05:00</TimeModified><EditSequence>17</EditSequence>"
    "<Name>Abercrombie &amp; Sons</Name><FullName>Abercrombie &amp; Sons</FullName><IsActive>true</IsActive>"
    "<Sublevel>0</Sublevel><CompanyName>  Abercrombie Ltd.  </CompanyName>"
    "<BillAddress><Addr1>5647 Cypress Hill Rd</Addr1><City>Bayshore</City><State>CA</State></BillAddress>"
    "<CustomerTypeRef><ListID>20000-929</ListID><FullName>Residential Homes</FullName></CustomerTypeRef>"
    "<SalesRepRef><ListID>30000-1</ListID></SalesRepRef>"
    "<Balance>1234.50</Balance><TotalBalance>98765.43</TotalBalance>"
    "<CreditCardInfo><CreditCardNumber>4111111111111111</CreditCardNumber><ExpirationMonth>12</ExpirationMonth>"
    "<NameOnCard>Kristy</NameOnCard></CreditCardInfo><JobStartDate>2024-02-01</JobStartDate>"
    "<Notes>Call first?</Notes></CustomerRet>"
    "<CustomerRet><ListID>80000002-2</ListID><Name>Kitchen</Name><FullName>Abercrombie &amp; Sons:Kitchen</FullName>"
    "<IsActive>false</IsActive><ParentRef><ListID>80000001-1</ListID><FullName>Abercrombie &amp; Sons</FullName>"
    "</ParentRef><Sublevel>1</Sublevel><Balance>-0.05</Balance></CustomerRet>";

// Every test gets a target of its own, built in SetUp, so row counts start from zero and no test
// relies on rows that another one wrote.
class RecordLoop : public test_support::ExportDatabase {
protected:
  // GTEST_SKIP in the base SetUp returns from that function only, so control comes back here even
  // when the server is missing. Without the IsSkipped check, Target() would dereference a null
  // pointer, because the base had not made the target yet.
  void SetUp() override {
    ExportDatabase::SetUp();
    if (!IsSkipped()) Target().CreateTables(StandardExportSchema());
  }
};

// One column per case: what the first customer's row holds there.
TEST_P(RecordLoop, ACustomerBecomesOneRowWithAColumnPerElement) {
  Target().Export(QueryResponse("CustomerQueryRs", kCustomers), "Customer");
  // An assertion that ends the test, since the lookups by ListID below mean little unless both
  // customers arrived.
  ASSERT_EQ(Target().Count("Customer"), 2);
  struct Case {
    const char* column;
    const char* value;
  };
  // The expected text is that of the stored value, not of the XML: 1234.50 comes back as 1234.5
  // and true as True. A nested element is named by its path, as BillAddress_Addr1, but the
  // elements inside CreditCardInfo have columns without that prefix. The same text is expected
  // from both databases.
  const Case cases[] = {
      {"Name", "Abercrombie & Sons"},
      {"CompanyName", "Abercrombie Ltd."},  // trimmed
      {"BillAddress_Addr1", "5647 Cypress Hill Rd"},
      {"BillAddress_City", "Bayshore"},
      {"CustomerTypeRef_ListID", "20000-929"},
      {"CustomerTypeRef_FullName", "Residential Homes"},
      {"SalesRepRef_ListID", "30000-1"},
      {"SalesRepRef_FullName", ""},  // a reference without a full name
      {"Balance", "1234.5"},
      {"TotalBalance", "98765.43"},
      {"CreditCardNumber", "4111111111111111"},
      {"ExpirationMonth", "12"},
      {"TimeCreated", "1/14/2023"},  // the date alone
      {"JobStartDate", "2/1/2024"},
      {"IsActive", "True"},
      {"Notes", "Call first?"},  // as it is
  };
  // The column name goes into the SQL unquoted, so a case must use a plain name. If the query does
  // not give exactly one row, Value returns a text such as "<0 rows>", which shows up in the
  // failure message beside the column.
  for (const Case& c : cases)
    EXPECT_EQ(Target().Value(std::string("SELECT ") + c.column + " FROM Customer WHERE ListID = '80000001-1'"), c.value)
        << c.column;
  // Only the second customer has a ParentRef. The &amp; of the response must arrive as a plain
  // ampersand.
  EXPECT_EQ(Target().Value("SELECT ParentRef_FullName FROM Customer WHERE ListID = '80000002-2'"), "Abercrombie & Sons");
  // Value yields a name only for a single row, so this also checks that one export of two records
  // leaves one history row.
  EXPECT_EQ(Target().Value("SELECT TableName FROM history"), "Customer");
}

// The counts run 2, 2, 4: the second overwrite removes the first two rows before it writes, and
// the append adds the same two customers again, so a repeated ListID is kept as a further row. The
// history table still has one row after all three exports.
TEST_P(RecordLoop, AnOverwriteExportReplacesTheRowsAndAnAppendAddsToThem) {
  Target().Export(QueryResponse("CustomerQueryRs", kCustomers), "Customer");
  Target().Export(QueryResponse("CustomerQueryRs", kCustomers), "Customer");
  EXPECT_EQ(Target().Count("Customer"), 2);
  // The target's constructor chose overwrite, so the change has to come after the first two
  // exports and before the third.
  Session().databaseMode = test_support::kAppend;
  Target().Export(QueryResponse("CustomerQueryRs", kCustomers), "Customer");
  EXPECT_EQ(Target().Count("Customer"), 4);
  EXPECT_EQ(Target().Count("history"), 1);
}

// Five records of four types. The service items I-1 and I-3 stand on either side of an inventory
// item, which makes the export leave the ItemService table and come back to it within one
// response.
constexpr char kItems[] =
    "<ItemServiceRet><ListID>I-1</ListID><Name>Labour</Name><FullName>Labour</FullName><IsActive>true</IsActive>"
    "<SalesTaxCodeRef><ListID>T-1</ListID><FullName>Non</FullName></SalesTaxCodeRef>"
    "<SalesOrPurchase><Desc>Work by the hour</Desc><Price>45.00</Price>"
    "<AccountRef><ListID>A-1</ListID><FullName>Construction Income</FullName></AccountRef></SalesOrPurchase>"
    "</ItemServiceRet>"
    "<ItemInventoryRet><ListID>I-2</ListID><Name>Bolt</Name><FullName>Parts:Bolt</FullName>"
    "<SalesPrice>1.50</SalesPrice><IncomeAccountRef><ListID>A-1</ListID><FullName>Construction Income</FullName>"
    "</IncomeAccountRef><QuantityOnHand>250</QuantityOnHand></ItemInventoryRet>"
    "<ItemServiceRet><ListID>I-3</ListID><Name>Design</Name><FullName>Design</FullName></ItemServiceRet>"
    "<ItemGroupRet><ListID>I-4</ListID><Name>Kit</Name><FullName>Kit</FullName>"
    "<ItemGroupLine><ItemRef><ListID>I-2</ListID><FullName>Parts:Bolt</FullName></ItemRef><Quantity>4</Quantity>"
    "</ItemGroupLine><ItemGroupLine><ItemRef><ListID>I-1</ListID><FullName>Labour</FullName></ItemRef>"
    "<Quantity>2</Quantity></ItemGroupLine></ItemGroupRet>"
    "<ItemSalesTaxGroupRet><ListID>I-5</ListID><Name>Bay Area</Name><FullName>Bay Area</FullName>"
    "<ItemSalesTaxRef><ListID>S-1</ListID><FullName>San Tomas</FullName></ItemSalesTaxRef>"
    "<ItemSalesTaxRef><ListID>S-2</ListID><FullName>East Bay</FullName></ItemSalesTaxRef></ItemSalesTaxGroupRet>";

// A type that comes back after another keeps the rows written for it.
TEST_P(RecordLoop, AMixedResponseFillsTheTableOfEachTypeAndTheIndex) {
  Target().Export(QueryResponse("ItemQueryRs", kItems), "Items");
  // The second pass shows that overwriting covers the index and the detail tables too; otherwise
  // the exact row lists below would hold each row twice.
  Target().Export(QueryResponse("ItemQueryRs", kItems), "Items");
  // ElementsAre compares in order and SQL promises none without ORDER BY, so queries that return
  // several rows sort by a key. TableName holds the record's element name without its Ret ending.
  EXPECT_THAT(Target().Rows("SELECT ListID, FullName, TableName FROM Items ORDER BY ListID"),
              ElementsAre(ElementsAre("I-1", "Labour", "ItemService"), ElementsAre("I-2", "Parts:Bolt", "ItemInventory"),
                          ElementsAre("I-3", "Design", "ItemService"), ElementsAre("I-4", "Kit", "ItemGroup"),
                          ElementsAre("I-5", "Bay Area", "ItemSalesTaxGroup")));
  // I-3 has no SalesTaxCodeRef, so its column is empty and does not keep the "Non" of I-1.
  EXPECT_THAT(Target().Rows("SELECT ListID, SalesTaxCodeRef_FullName FROM ItemService ORDER BY ListID"),
              ElementsAre(ElementsAre("I-1", "Non"), ElementsAre("I-3", "")));
  EXPECT_EQ(Target().Value("SELECT QuantityOnHand FROM ItemInventory"), "250");
  // The column for the Desc element has a different name on each database; DESC is a reserved word
  // in MySQL. I-1 is the only record with a sales block, so one row is expected and no sorting is
  // needed.
  EXPECT_THAT(Target().Rows(std::string("SELECT IDKey, ") + (Target().OnMySql() ? "Description" : "Desc") +
                   ", Price, AccountRef_FullName FROM SalesOrPurchaseDetail"),
              ElementsAre(ElementsAre("I-1", "Work by the hour", "45", "Construction Income")));
  // Sorting by the referenced ListID puts I-1 (Labour) before I-2 (Parts:Bolt), the reverse of
  // their order in the response.
  EXPECT_THAT(Target().Rows("SELECT IDKey, ItemRef_FullName, Quantity FROM ItemGroupLineDetail ORDER BY ItemRef_ListID"),
              ElementsAre(ElementsAre("I-4", "Labour", "2"), ElementsAre("I-4", "Parts:Bolt", "4")));
  EXPECT_THAT(Target().Rows("SELECT IDKey, ItemSalesTaxRef_ListID, ItemSalesTaxRef_FullName FROM ItemSalesTaxGroupLineDetail "
                   "ORDER BY ItemSalesTaxRef_ListID"),
              ElementsAre(ElementsAre("I-5", "S-1", "San Tomas"), ElementsAre("I-5", "S-2", "East Bay")));
  // One row for each type's table and one for the index, with none for the detail tables, even
  // after two exports. The expected order assumes sorting without regard to letter case: Items
  // comes before ItemSalesTaxGroup as its prefix, whereas a comparison by bytes would put it last.
  EXPECT_THAT(Target().Rows("SELECT TableName FROM history ORDER BY TableName"),
              ElementsAre(ElementsAre("ItemGroup"), ElementsAre("ItemInventory"), ElementsAre("Items"),
                          ElementsAre("ItemSalesTaxGroup"), ElementsAre("ItemService")));
}

// A payment item and a service item with its sales block, written twice in
// overwrite mode and then updated: every statement names each table as the
// schema made it, so a server that compares table names with their letter
// case finds them all, and nothing is written twice.
TEST_P(RecordLoop, EveryTableIsWrittenUnderTheNameItsSchemaGivesIt) {
  const std::string items =
      "<ItemPaymentRet><ListID>P-1</ListID><Name>Cheque</Name><FullName>Cheque</FullName></ItemPaymentRet>"
      "<ItemServiceRet><ListID>I-1</ListID><Name>Labour</Name><FullName>Labour</FullName>"
      "<SalesOrPurchase><Price>45.00</Price></SalesOrPurchase></ItemServiceRet>";
  Target().Export(QueryResponse("ItemQueryRs", items), "Items");
  Target().Export(QueryResponse("ItemQueryRs", items), "Items");
  Session().fwXMLVersionNumber = FwXML(3);
  Session().databaseMode = 3;  // foDBUpdate
  // The update carries P-1 alone. Its new name must reach both ItemPayment and the index, while
  // the row of I-1 stays although this response does not mention it.
  Target().Export(QueryResponse("ItemQueryRs", "<ItemPaymentRet><ListID>P-1</ListID><Name>Card</Name>"
                                               "<FullName>Card</FullName></ItemPaymentRet>"),
                  "Items");
  // P-2 is not in the table yet, so the update has to insert it. This response is exported to
  // ItemPayment directly and not through Items, so P-2 gets no index row, as the last expectation
  // confirms.
  Target().Export(QueryResponse("ItemPaymentQueryRs", "<ItemPaymentRet><ListID>P-2</ListID><Name>Cash</Name>"
                                                      "<FullName>Cash</FullName></ItemPaymentRet>"),
                  "ItemPayment");
  EXPECT_THAT(Target().Rows("SELECT ListID, Name FROM ItemPayment ORDER BY ListID"),
              ElementsAre(ElementsAre("P-1", "Card"), ElementsAre("P-2", "Cash")));
  // A single row shows that the second overwrite did not add the sales block again.
  EXPECT_THAT(Target().Rows("SELECT IDKey, Price FROM SalesOrPurchaseDetail"), ElementsAre(ElementsAre("I-1", "45")));
  EXPECT_THAT(Target().Rows("SELECT ListID, FullName, TableName FROM Items ORDER BY ListID"),
              ElementsAre(ElementsAre("I-1", "Labour", "ItemService"), ElementsAre("P-1", "Card", "ItemPayment")));
}

// J-1 has one debit line of 1250 against two credit lines of 1000 and 250, so the detail tables
// get different numbers of rows. J-2 leaves out the number, reference and memo that J-1 has. The
// line IDs are unique across both entries, which makes sorting by them unambiguous.
constexpr char kJournalEntries[] =
    "<JournalEntryRet><TxnID>J-1</TxnID><TxnNumber>7</TxnNumber><TxnDate>2023-05-31</TxnDate>"
    "<RefNumber>R-1</RefNumber><Memo>May rent</Memo>"
    "<JournalDebitLine><TxnLineID>L-1</TxnLineID><AccountRef><ListID>A-9</ListID><FullName>Rent</FullName></AccountRef>"
    "<Amount>1250.00</Amount><Memo>office</Memo></JournalDebitLine>"
    "<JournalCreditLine><TxnLineID>L-2</TxnLineID><AccountRef><ListID>A-2</ListID><FullName>Checking</FullName>"
    "</AccountRef><Amount>1000.00</Amount></JournalCreditLine>"
    "<JournalCreditLine><TxnLineID>L-3</TxnLineID><AccountRef><ListID>A-3</ListID><FullName>Savings</FullName>"
    "</AccountRef><Amount>250.00</Amount></JournalCreditLine></JournalEntryRet>"
    "<JournalEntryRet><TxnID>J-2</TxnID><TxnDate>2023-06-30</TxnDate>"
    "<JournalDebitLine><TxnLineID>L-4</TxnLineID><AccountRef><ListID>A-9</ListID><FullName>Rent</FullName></AccountRef>"
    "<Amount>5.00</Amount></JournalDebitLine>"
    "<JournalCreditLine><TxnLineID>L-5</TxnLineID><AccountRef><ListID>A-2</ListID><FullName>Checking</FullName>"
    "</AccountRef><Amount>5.00</Amount></JournalCreditLine></JournalEntryRet>";

TEST_P(RecordLoop, AJournalEntrysLinesAreRowsOfTheirDetailTablesKeyedByTheEntry) {
  Target().Export(QueryResponse("JournalEntryQueryRs", kJournalEntries), "JournalEntry");
  Target().Export(QueryResponse("JournalEntryQueryRs", kJournalEntries), "JournalEntry");
  // The empty values of J-2 show that nothing is carried over from the entry before it.
  EXPECT_THAT(Target().Rows("SELECT TxnID, TxnNumber, RefNumber, Memo FROM JournalEntry ORDER BY TxnID"),
              ElementsAre(ElementsAre("J-1", "7", "R-1", "May rent"), ElementsAre("J-2", "", "", "")));
  // IDKey holds the TxnID of the entry that a line belongs to. Memo is the line's own: L-1 has
  // "office" and not the entry's "May rent", and L-4 has none.
  EXPECT_THAT(Target().Rows("SELECT IDKey, TxnLineID, AccountRef_ListID, AccountRef_FullName, Amount, Memo "
                   "FROM JournalDebitLineDetail ORDER BY TxnLineID"),
              ElementsAre(ElementsAre("J-1", "L-1", "A-9", "Rent", "1250", "office"),
                          ElementsAre("J-2", "L-4", "A-9", "Rent", "5", "")));
  EXPECT_THAT(Target().Rows("SELECT IDKey, TxnLineID, Amount FROM JournalCreditLineDetail ORDER BY TxnLineID"),
              ElementsAre(ElementsAre("J-1", "L-2", "1000"), ElementsAre("J-1", "L-3", "250"),
                          ElementsAre("J-2", "L-5", "5")));
}

// Runs each test of the suite once per database kind, with the kind's name in the test name. The
// MySql runs are skipped when no server is available, and the Jet runs do not depend on one.
INSTANTIATE_TEST_SUITE_P(OnEachDatabase, RecordLoop, ::testing::Values(test_support::Kind::JetFile, test_support::Kind::MySql),
                         test_support::KindName);

}  // namespace
}  // namespace pellamor
