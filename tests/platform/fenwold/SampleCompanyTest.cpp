/*
 * Writes sample companies into a temporary folder with WriteSampleCompany and judges them by what
 * the request processor answers about them, never by the file's own layout. The path is the same
 * in all tests but the one on progress: write the file, open a session on it for a ticket, send
 * query messages under that ticket, then count or pick elements of the answer by XPath. The first
 * test pins down the content of the default company, so its numbers move whenever that content
 * does. The others cover the small lists, repeatability by seed, progress reports, a write that
 * fails half way and the sample mark.
 */
#include "platform/fenwold/SampleCompany.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/fenwold/XmlText.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

// GoogleTest builds a new fixture for each test, so no test sees another's folder, faults or
// processor. Members are destroyed in reverse order, so the processor goes first and the folder
// last; keep folder_ declared above the others.
class SampleCompanyTest : public ::testing::Test {
protected:
  // The connection must be open before a session can begin. The ticket returned is what Query
  // needs; a test may call this again for a second file without ending the first session, as the
  // seed test does.
  std::string Open(const std::filesystem::path& path) {
    processor_->OpenConnection("", "Sample tests");
    return processor_->BeginSession(path.string(), 2);
  }
  // The messages may hold several requests side by side; they travel in one envelope and their
  // answers come back in one string, which XPath can then search as a whole.
  std::string Query(const std::string& ticket, std::string_view messages) {
    return Answers(processor_->ProcessRequest(ticket, Request(messages, "4.0")));
  }

  TemporaryFolder folder_;
  ScopedFaults faults_;
  automation::Ref<RequestProcessor> processor_ = automation::New<RequestProcessor>();
};

bool HasCharacterOutsideAscii(const std::vector<std::string>& names) {
  // In UTF-8 every byte of a character outside ASCII is 0x80 or above, so one such byte is proof
  // enough. The cast matters where char is signed: the byte 0xC3 would read as -61 there and never
  // pass the comparison.
  for (const std::string& name : names)
    for (char c : name)
      if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

TEST_F(SampleCompanyTest, HoldsAVariedCompanyToRunOn) {
  const std::filesystem::path path = folder_.Path() / "Sample.fww";
  WriteSampleCompany(path);
  const std::string ticket = Open(path);

  const std::string customers =
      Query(ticket, "<CustomerQueryRq><ActiveStatus>All</ActiveStatus><OwnerID>0</OwnerID></CustomerQueryRq>");
  // Inactive customers count here because the query asks for All. The 300 comes from the default
  // options, as this test passes none.
  EXPECT_EQ(Count(customers, "//CustomerRet"), 300);
  EXPECT_GT(Count(customers, "//CustomerRet[Sublevel='1']"), 20) << "customers have jobs";
  EXPECT_GT(Count(customers, "//CustomerRet[IsActive='false']"), 5);
  EXPECT_GT(Count(customers, "//CustomerRet/DataExtRet"), 200) << "customers carry custom fields";
  EXPECT_GT(Count(customers, "//CustomerRet[BillAddress/Country='Canada']"), 0);
  EXPECT_GT(Count(customers, "//CustomerRet[BillAddress/Country='Germany']"), 0);
  const std::vector<std::string> names = Names(customers);
  EXPECT_TRUE(HasCharacterOutsideAscii(names));
  // The set drops repeated names, so a size of 300 beside the count of 300 above means that no two
  // customers or jobs share a full name.
  const std::set<std::string> distinct(names.begin(), names.end());
  EXPECT_EQ(distinct.size(), 300u);

  EXPECT_EQ(Count(Query(ticket, "<VendorQueryRq><ActiveStatus>All</ActiveStatus></VendorQueryRq>"),
                  "//VendorRet"),
            48);
  // The queries are built as XML nodes, not by joining strings, so that a vendor name with an
  // ampersand or a letter outside ASCII is escaped properly when it is written out.
  pugi::xml_document queries;
  for (const std::string& vendor : Names(Query(ticket, "<VendorQueryRq></VendorQueryRq>")))
    queries.append_child("BillToPayQueryRq").append_child("PayeeEntityRef").append_child("FullName").text() =
        vendor.c_str();
  std::string openItems;
  // One query per vendor goes into a single request, so the answer holds one BillToPayQueryRs for
  // each, and its statusCode tells vendors with something open (0) from those with nothing (1).
  for (pugi::xml_node query : queries.children()) AppendXmlText(openItems, query);
  const std::string payables = Query(ticket, openItems);
  EXPECT_GT(Count(payables, "//BillToPayQueryRs[@statusCode='0']"), 8) << "some vendors have open bills";
  EXPECT_GT(Count(payables, "//BillToPayQueryRs[@statusCode='1']"), 8) << "others have none";
  EXPECT_GT(Count(payables, "//CreditToApply"), 0);
  EXPECT_EQ(Count(Query(ticket, "<EmployeeQueryRq><ActiveStatus>All</ActiveStatus></EmployeeQueryRq>"),
                  "//EmployeeRet/EmployeePayrollInfo/Earnings"),
            12);
  EXPECT_EQ(Count(Query(ticket, "<OtherNameQueryRq><ActiveStatus>All</ActiveStatus></OtherNameQueryRq>"),
                  "//OtherNameRet"),
            8);
  const std::string accounts = Query(ticket, "<AccountQueryRq></AccountQueryRq>");
  EXPECT_EQ(Count(accounts, "//AccountRet"), 26);
  EXPECT_EQ(Find(accounts, "//AccountRet[Name='Furniture and Equipment']/TotalBalance"), "50500.00");
  EXPECT_EQ(Count(Query(ticket, "<ClassQueryRq><ActiveStatus>InactiveOnly</ActiveStatus></ClassQueryRq>"),
                  "//ClassRet"),
            1);
  EXPECT_EQ(Count(Query(ticket, "<DataExtDefQueryRq></DataExtDefQueryRq>"), "//DataExtDefRet"), 4);

  const std::string checks = Query(ticket, "<CheckQueryRq><IncludeLineItems>true</IncludeLineItems></CheckQueryRq>");
  EXPECT_EQ(Count(checks, "//CheckRet[AccountRef/FullName='Checking']"), 12);
  EXPECT_EQ(Count(checks, "//CheckRet/ItemLineRet[ItemRef/FullName='Paper Ream']"), 4);
  EXPECT_EQ(Count(Query(ticket, "<CreditCardChargeQueryRq></CreditCardChargeQueryRq>"),
                  "//CreditCardChargeRet[AccountRef/FullName='Company Card']"),
            6);
  EXPECT_EQ(Count(Query(ticket, "<CreditCardCreditQueryRq></CreditCardCreditQueryRq>"), "//CreditCardCreditRet"), 1);
  const std::string invoices =
      Query(ticket, "<InvoiceQueryRq><IncludeLineItems>true</IncludeLineItems></InvoiceQueryRq>");
  EXPECT_EQ(Count(invoices, "//InvoiceRet[ARAccountRef/FullName='Accounts Receivable']"), 8);
  // In XPath a comparison with a missing element is false even for !=, so an invoice without a
  // SalesTaxTotal is not counted among the taxed ones.
  EXPECT_EQ(Count(invoices, "//InvoiceRet[SalesTaxTotal != '0.00']"), 5) << "those with copy paper, alone or in the kit";
  EXPECT_EQ(Count(invoices, "//InvoiceLineGroupRet/InvoiceLineRet[ItemRef/FullName='Paper Ream']"), 2);
  const std::string orders =
      Query(ticket, "<PurchaseOrderQueryRq><IncludeLineItems>true</IncludeLineItems></PurchaseOrderQueryRq>");
  EXPECT_EQ(Count(orders, "//PurchaseOrderLineRet[ItemRef/FullName='Paper Ream' and Rate != '0.00']"), 4);
  EXPECT_EQ(Count(Query(ticket, "<ItemReceiptQueryRq></ItemReceiptQueryRq>"), "//ItemReceiptRet"), 1);
  const std::string bills = Query(ticket, "<BillQueryRq><PaidStatus>NotPaidOnly</PaidStatus></BillQueryRq>");
  // Both sides are elements compared by their text, so this counts the bills on which nothing has
  // been paid yet: a bill of 100.00 with 40.00 still open would drop out.
  EXPECT_EQ(Count(bills, "//BillRet[APAccountRef/FullName='Accounts Payable' and OpenAmount = AmountDue]"), 4);
  EXPECT_EQ(Count(Query(ticket, "<VendorCreditQueryRq></VendorCreditQueryRq>"), "//VendorCreditRet[OpenAmount != '0.00']"),
            2);
  EXPECT_EQ(Count(Query(ticket, "<BillQueryRq><PaidStatus>PaidOnly</PaidStatus></BillQueryRq>"),
                  "//BillRet[OpenAmount = '0.00']"),
            2)
      << "paid in full by the bill payments";
  const std::string payments = Query(ticket, "<BillPaymentQueryRq><IncludeLineItems>true</IncludeLineItems></BillPaymentQueryRq>");
  // The path ends at AppliedToTxnRet, so it is the applications that are counted: a single payment
  // settling two bills would give 2.
  EXPECT_EQ(Count(payments, "//BillPaymentCheckRet[BankAccountRef/FullName='Checking']/AppliedToTxnRet"), 1);
  EXPECT_EQ(Count(payments, "//BillPaymentCreditCardRet[CreditCardAccountRef/FullName='Company Card']/AppliedToTxnRet"), 1);
  const std::string hours = Query(ticket, "<TimeTrackingQueryRq></TimeTrackingQueryRq>");
  EXPECT_EQ(Count(hours, "//TimeTrackingRet[ItemServiceRef/FullName='Consulting']"), 4);
  EXPECT_EQ(Count(hours, "//TimeTrackingRet[IsBillable='true']"), 2);

  const std::string company = Query(ticket, "<CompanyQueryRq></CompanyQueryRq>");
  EXPECT_EQ(Find(company, "//CompanyName"), "Tarnwood Trading Co.");
  EXPECT_EQ(Find(company, "//IsSampleCompany"), "true");
  EXPECT_EQ(Find(Query(ticket, "<PreferencesQueryRq></PreferencesQueryRq>"), "//IsUsingClassTracking"),
            "true");
}

TEST_F(SampleCompanyTest, HoldsAFewEntriesOfEverySmallListNestedWhereTheListNests) {
  const std::filesystem::path path = folder_.Path() / "Sample.fww";
  WriteSampleCompany(path, {.customers = 5});
  const std::string ticket = Open(path);
  struct Case {
    std::string type;
    int entries;
    int nested;
  };
  // The first number takes in the nested entries: CustomerType has 4 in all, 2 of them at Sublevel
  // 1. ShipMethod, PaymentMethod and CustomerMsg expect 0 nested.
  for (const Case& c : {Case{"CustomerType", 4, 2}, Case{"JobType", 3, 1}, Case{"VendorType", 3, 1},
                        Case{"ShipMethod", 3, 0}, Case{"PaymentMethod", 3, 0}, Case{"CustomerMsg", 2, 0}}) {
    const std::string answer = Query(ticket, "<" + c.type + "QueryRq></" + c.type + "QueryRq>");
    const std::string ret = "//" + c.type + "Ret";
    EXPECT_EQ(Count(answer, ret.c_str()), c.entries) << c.type;
    EXPECT_EQ(Count(answer, (ret + "[Sublevel='1']").c_str()), c.nested) << c.type;
  }
}

TEST_F(SampleCompanyTest, TheSameSeedGivesTheSameCompany) {
  const SampleCompanyOptions options{.customers = 25, .seed = 7};
  WriteSampleCompany(folder_.Path() / "One.fww", options);
  WriteSampleCompany(folder_.Path() / "Two.fww", options);
  const std::string everything =
      "<EntityQueryRq><ActiveStatus>All</ActiveStatus></EntityQueryRq>"
      "<DataExtDefQueryRq></DataExtDefQueryRq>";
  const std::string one = Query(Open(folder_.Path() / "One.fww"), everything);
  // Two empty or failed answers would also be equal, so the count first makes sure that there is a
  // company to compare.
  EXPECT_EQ(Count(one, "//CustomerRet"), 25);
  // The whole answer text is compared, so the order of entries and every value in it, identifiers
  // included, must follow from the options alone.
  EXPECT_EQ(Query(Open(folder_.Path() / "Two.fww"), everything), one);
}

TEST_F(SampleCompanyTest, TellsHowManyCustomersAreWrittenAsItGoes) {
  std::vector<int> told;
  WriteSampleCompany(folder_.Path() / "Company.fww",
                     {.customers = 40, .customersWritten = [&](int written) { told.push_back(written); }});
  // This has to be an ASSERT: it leaves the test when nothing was told, and back() on an empty
  // vector below would be undefined.
  ASSERT_FALSE(told.empty());
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  // Sorted alone lets repeats through: 10, 20, 20, 40 passes the line above and fails here.
  // Together the two demand that each report is higher than the last.
  EXPECT_EQ(std::adjacent_find(told.begin(), told.end()), told.end());
  EXPECT_EQ(told.back(), 40);
}

TEST_F(SampleCompanyTest, AFailedWriteLeavesTheCompanyThatWasThere) {
  const std::filesystem::path path = folder_.Path() / "Company.fww";
  const std::string customers = "<CustomerQueryRq></CustomerQueryRq>";
  WriteSampleCompany(path, {.customers = 3});

  faults_->ForceStatus("CustomerAddRq", 3100, "The name is already in use.");
  // The failed write asks for 5 customers where the file holds 3, so the count afterwards tells
  // which company is in place.
  EXPECT_THROW(WriteSampleCompany(path, {.customers = 5}), std::runtime_error);
  const std::string ticket = Open(path);
  EXPECT_EQ(Count(Query(ticket, customers), "//CustomerRet"), 3);
  processor_->EndSession(ticket);
  processor_->CloseConnection();
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
    files.push_back(entry.path().filename().string());
  // The whole listing is compared, so a partly written file left beside the company fails the test
  // as well.
  EXPECT_EQ(files, std::vector<std::string>{"Company.fww"});

  // No fault is lifted before this write, so the test also relies on the forced status being used
  // up by the failed one.
  WriteSampleCompany(path, {.customers = 5});
  EXPECT_EQ(Count(Query(Open(path), customers), "//CustomerRet"), 5);
}

TEST_F(SampleCompanyTest, IsMarkedAsTheProductsSampleUnlessWrittenAsOnesOwn) {
  for (const bool markedAsSample : {true, false}) {
    const std::filesystem::path path = folder_.Path() / (markedAsSample ? "Sample.fww" : "Own.fww");
    WriteSampleCompany(path, {.customers = 3, .markedAsSample = markedAsSample});
    EXPECT_EQ(Find(Query(Open(path), "<CompanyQueryRq/>"), "//CompanyRet/IsSampleCompany"),
              markedAsSample ? "true" : "false");
  }
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
