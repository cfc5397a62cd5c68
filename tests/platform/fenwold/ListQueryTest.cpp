// Queries of the list engine: the answer for every record type of a known
// company, every filter, and the permission a list may lack.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/fenwold/CompanyFile.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Adds nothing to KnownCompanyTest. It gives the plain tests here their own suite name, while
// ListFilterTest and RefusedQueryTest run tables of cases over the same base.
class ListQueryTest : public KnownCompanyTest {};

// A request paired with the whole answer it must bring, compared as text. Element order, amounts
// such as 250.00 and the exact status message are therefore all part of the check.
struct Golden {
  const char* query;
  // A std::string rather than a literal because the first entry is joined at start-up from
  // kAcmeRetHead and its closing tags.
  std::string answer;
};

// The answers hold literal ids, times and edit sequences, so they depend on the order in which the
// known company's records are made. ListID 80000007 goes with EditSequence 1710408420 and 8000000A
// with 1710408423, so a record added in between would shift the later ones. The first query writes
// its requestID with spaces around the equals sign and gets it back without them; the others send
// none and get none. In the last, FromName Bz passes over the Acme names, and MaxReturned 2 stops
// after Dana Whitfield and Ironbridge Supply, before Petty Cash.
const Golden kGoldens[] = {
    {"<CustomerQueryRq requestID = \"1\"><FullName>Acme</FullName></CustomerQueryRq>",
     "<CustomerQueryRs requestID=\"1\" statusCode=\"0\" statusSeverity=\"Info\" "
     "statusMessage=\"Status OK\">" +
         std::string(kAcmeRetHead) + "</CustomerRet></CustomerQueryRs>"},
    {"<CustomerQueryRq><FullName>acme:harbour job</FullName></CustomerQueryRq>",
     "<CustomerQueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">"
     "<CustomerRet>"
     "<ListID>80000007-1710408413</ListID>"
     "<TimeCreated>2024-03-14T09:26:53</TimeCreated>"
     "<TimeModified>2024-03-14T09:26:53</TimeModified>"
     "<EditSequence>1710408420</EditSequence>"
     "<Name>Harbour Job</Name>"
     "<FullName>Acme:Harbour Job</FullName>"
     "<IsActive>true</IsActive>"
     "<ParentRef><ListID>80000006-1710408413</ListID><FullName>Acme</FullName></ParentRef>"
     "<Sublevel>1</Sublevel>"
     "<Balance>250.00</Balance>"
     "<TotalBalance>250.00</TotalBalance>"
     "<JobStatus>InProgress</JobStatus>"
     "</CustomerRet>"
     "</CustomerQueryRs>"},
    {"<VendorQueryRq></VendorQueryRq>",
     "<VendorQueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">"
     "<VendorRet>"
     "<ListID>8000000A-1710408413</ListID>"
     "<TimeCreated>2024-03-14T09:26:53</TimeCreated>"
     "<TimeModified>2024-03-14T09:26:53</TimeModified>"
     "<EditSequence>1710408423</EditSequence>"
     "<Name>Ironbridge Supply</Name>"
     "<IsActive>true</IsActive>"
     "<Balance>75.25</Balance>"
     "</VendorRet>"
     "</VendorQueryRs>"},
    {"<EmployeeQueryRq></EmployeeQueryRq>",
     "<EmployeeQueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">"
     "<EmployeeRet>"
     "<ListID>8000000B-1710408413</ListID>"
     "<TimeCreated>2024-03-14T09:26:53</TimeCreated>"
     "<TimeModified>2024-03-14T09:26:53</TimeModified>"
     "<EditSequence>1710408424</EditSequence>"
     "<Name>Dana Whitfield</Name>"
     "<IsActive>true</IsActive>"
     "<FirstName>Dana</FirstName>"
     "<LastName>Whitfield</LastName>"
     "<EmployeePayrollInfo>"
     "<PayPeriod>Weekly</PayPeriod>"
     "<ClassRef><ListID>80000004-1710408413</ListID><FullName>Retail:Online</FullName></ClassRef>"
     "<Earnings><PayrollItemWageRef><ListID>80000005-1710408413</ListID><FullName>Hourly</FullName>"
     "</PayrollItemWageRef><Rate>22.50</Rate></Earnings>"
     "</EmployeePayrollInfo>"
     "</EmployeeRet>"
     "</EmployeeQueryRs>"},
    {"<OtherNameQueryRq></OtherNameQueryRq>",
     "<OtherNameQueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">"
     "<OtherNameRet>"
     "<ListID>8000000C-1710408413</ListID>"
     "<TimeCreated>2024-03-14T09:26:53</TimeCreated>"
     "<TimeModified>2024-03-14T09:26:53</TimeModified>"
     "<EditSequence>1710408425</EditSequence>"
     "<Name>Petty Cash</Name>"
     "<IsActive>true</IsActive>"
     "</OtherNameRet>"
     "</OtherNameQueryRs>"},
    {"<AccountQueryRq><AccountType>Bank</AccountType></AccountQueryRq>",
     "<AccountQueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">"
     "<AccountRet>"
     "<ListID>80000002-1710408413</ListID>"
     "<TimeCreated>2024-03-14T09:26:53</TimeCreated>"
     "<TimeModified>2024-03-14T09:26:53</TimeModified>"
     "<EditSequence>1710408415</EditSequence>"
     "<Name>Checking</Name>"
     "<FullName>Checking</FullName>"
     "<IsActive>true</IsActive>"
     "<Sublevel>0</Sublevel>"
     "<AccountType>Bank</AccountType>"
     "<AccountNumber>1000</AccountNumber>"
     "<BankNumber>0044-1187</BankNumber>"
     "<Balance>1500.50</Balance>"
     "<TotalBalance>1500.50</TotalBalance>"
     "</AccountRet>"
     "</AccountQueryRs>"},
    {"<ClassQueryRq><ListID>80000004-1710408413</ListID></ClassQueryRq>",
     "<ClassQueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">"
     "<ClassRet>"
     "<ListID>80000004-1710408413</ListID>"
     "<TimeCreated>2024-03-14T09:26:53</TimeCreated>"
     "<TimeModified>2024-03-14T09:26:53</TimeModified>"
     "<EditSequence>1710408417</EditSequence>"
     "<Name>Online</Name>"
     "<FullName>Retail:Online</FullName>"
     "<IsActive>true</IsActive>"
     "<ParentRef><ListID>80000003-1710408413</ListID><FullName>Retail</FullName></ParentRef>"
     "<Sublevel>1</Sublevel>"
     "</ClassRet>"
     "</ClassQueryRs>"},
    {"<PayrollItemWageQueryRq></PayrollItemWageQueryRq>",
     "<PayrollItemWageQueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">"
     "<PayrollItemWageRet>"
     "<ListID>80000005-1710408413</ListID>"
     "<TimeCreated>2024-03-14T09:26:53</TimeCreated>"
     "<TimeModified>2024-03-14T09:26:53</TimeModified>"
     "<EditSequence>1710408418</EditSequence>"
     "<Name>Hourly</Name>"
     "<IsActive>true</IsActive>"
     "<WageType>HourlyRegular</WageType>"
     "<ExpenseAccountRef><ListID>80000001-1710408413</ListID><FullName>Wages</FullName>"
     "</ExpenseAccountRef>"
     "</PayrollItemWageRet>"
     "</PayrollItemWageQueryRs>"},
    {"<EntityQueryRq><MaxReturned>2</MaxReturned><NameRangeFilter><FromName>Bz</FromName>"
     "</NameRangeFilter><IncludeRetElement>ListID</IncludeRetElement>"
     "<IncludeRetElement>Name</IncludeRetElement></EntityQueryRq>",
     "<EntityQueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">"
     "<EmployeeRet><ListID>8000000B-1710408413</ListID><Name>Dana Whitfield</Name></EmployeeRet>"
     "<VendorRet><ListID>8000000A-1710408413</ListID><Name>Ironbridge Supply</Name></VendorRet>"
     "</EntityQueryRs>"},
};

TEST_F(ListQueryTest, AnswersEveryRecordTypeOfAKnownCompany) {
  // Version 4.0 is needed for the last entry: its IncludeRetElement is refused at 3.0, as
  // RefusedQueryTest shows. EXPECT lets the loop go on after a mismatch, and the streamed query
  // tells which entry failed.
  for (const Golden& golden : kGoldens) EXPECT_EQ(Send(golden.query, "4.0"), golden.answer) << golden.query;
}

// One filter and the names it must leave, for when the choice and order of records matter and the
// rest of the answer does not.
struct FilterCase {
  // Becomes the test's name once everything but letters and digits is dropped, so two cases must
  // still differ after that.
  const char* what;
  const char* query;
  // In the order of the answer, with the full name for a record below a parent, such as
  // Acme:Harbour Job. Empty when nothing may be found.
  std::vector<std::string> names;
};

// Takes WithParamInterface rather than TestWithParam because KnownCompanyTest already brings the
// ::testing::Test base, and a second one would make the fixture ambiguous.
class ListFilterTest : public KnownCompanyTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(ListFilterTest, SelectsTheRecordsItNames) {
  // ElementsAreArray compares order as well as content, so a right set of records in the wrong
  // order fails too.
  EXPECT_THAT(Names(Send(GetParam().query)), ElementsAreArray(GetParam().names)) << GetParam().query;
}

// Without an ActiveStatus, inactive records stay out: the open range from b finds only Zebra Café,
// though Bolt & Nut also lies in it. Asking by ListID or FullName brings inactive ones too.
// Answers come in list order, not request order: ids 80000009 and 80000008 give Bolt & Nut before
// Zebra Café, and the unknown NOPE is passed over. Name filters look at the full name, so AC also
// finds Acme:Harbour Job. A range includes its upper end, and starting at "Acme:" leaves out Acme
// itself.
INSTANTIATE_TEST_SUITE_P(
    Filters, ListFilterTest,
    ::testing::Values(
        FilterCase{"active ones by default", "<CustomerQueryRq></CustomerQueryRq>",
                   {"Acme", "Acme:Harbour Job", "Zebra Café"}},
        FilterCase{"all", "<CustomerQueryRq><ActiveStatus>All</ActiveStatus></CustomerQueryRq>",
                   {"Acme", "Acme:Harbour Job", "Bolt & Nut", "Zebra Café"}},
        FilterCase{"inactive only",
                   "<CustomerQueryRq><ActiveStatus>InactiveOnly</ActiveStatus></CustomerQueryRq>",
                   {"Bolt & Nut"}},
        FilterCase{"at most two", "<CustomerQueryRq><MaxReturned>2</MaxReturned></CustomerQueryRq>",
                   {"Acme", "Acme:Harbour Job"}},
        FilterCase{"by ListID, inactive ones too",
                   "<CustomerQueryRq><ListID>80000009-1710408413</ListID>"
                   "<ListID>80000008-1710408413</ListID><ListID>NOPE</ListID></CustomerQueryRq>",
                   {"Bolt & Nut", "Zebra Café"}},
        FilterCase{"by full name in any letter case",
                   "<CustomerQueryRq><FullName>ZEBRA CAFÉ</FullName><FullName>bolt &amp; nut"
                   "</FullName></CustomerQueryRq>",
                   {"Bolt & Nut", "Zebra Café"}},
        FilterCase{"name starts with",
                   "<CustomerQueryRq><NameFilter><MatchCriterion>StartsWith</MatchCriterion>"
                   "<Name>AC</Name></NameFilter></CustomerQueryRq>",
                   {"Acme", "Acme:Harbour Job"}},
        FilterCase{"name contains a pattern character literally",
                   "<CustomerQueryRq><ActiveStatus>All</ActiveStatus><NameFilter><MatchCriterion>"
                   "Contains</MatchCriterion><Name>&amp;</Name></NameFilter></CustomerQueryRq>",
                   {"Bolt & Nut"}},
        FilterCase{"name ends with, letters outside ASCII folded",
                   "<CustomerQueryRq><NameFilter><MatchCriterion>EndsWith</MatchCriterion>"
                   "<Name>CAFÉ</Name></NameFilter></CustomerQueryRq>",
                   {"Zebra Café"}},
        FilterCase{"name range below a parent",
                   "<CustomerQueryRq><ActiveStatus>All</ActiveStatus><NameRangeFilter><FromName>"
                   "Acme:</FromName><ToName>Bolt &amp; Nut</ToName></NameRangeFilter></CustomerQueryRq>",
                   {"Acme:Harbour Job", "Bolt & Nut"}},
        FilterCase{"name range open at the end",
                   "<CustomerQueryRq><NameRangeFilter><FromName>b</FromName></NameRangeFilter>"
                   "</CustomerQueryRq>",
                   {"Zebra Café"}},
        FilterCase{"total balance above",
                   "<CustomerQueryRq><TotalBalanceFilter><Operator>GreaterThan</Operator>"
                   "<Amount>100</Amount></TotalBalanceFilter></CustomerQueryRq>",
                   {"Acme", "Acme:Harbour Job"}},
        FilterCase{"total balance equal",
                   "<CustomerQueryRq><ActiveStatus>All</ActiveStatus><TotalBalanceFilter><Operator>"
                   "Equal</Operator><Amount>0.00</Amount></TotalBalanceFilter></CustomerQueryRq>",
                   {"Bolt & Nut", "Zebra Café"}},
        FilterCase{"vendor balance at most",
                   "<VendorQueryRq><TotalBalanceFilter><Operator>LessThanEqual</Operator>"
                   "<Amount>75.25</Amount></TotalBalanceFilter></VendorQueryRq>",
                   {"Ironbridge Supply"}},
        FilterCase{"account type", "<AccountQueryRq><AccountType>Expense</AccountType></AccountQueryRq>",
                   {"Wages"}},
        FilterCase{"all the names together, in one list order",
                   "<EntityQueryRq><ActiveStatus>All</ActiveStatus></EntityQueryRq>",
                   {"Acme", "Acme:Harbour Job", "Bolt & Nut", "Dana Whitfield", "Ironbridge Supply",
                    "Petty Cash", "Zebra Café"}},
        FilterCase{"nothing found", "<VendorQueryRq><FullName>Nobody</FullName></VendorQueryRq>", {}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, and the names
      // must be unique within the suite. "at most two" becomes "atmosttwo".
      std::string name;
      // The cast matters because std::isalnum is undefined for a negative char.
      for (char c : std::string(info.param.what))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      return name;
    });

// The "nothing found" filter case sees only an empty list of names. This pins the rest: status 1
// is still of severity Info, not an error, and the response element is there but holds no record.
TEST_F(ListQueryTest, NothingFoundAnswersStatusOne) {
  EXPECT_EQ(Send("<VendorQueryRq><FullName>Nobody</FullName></VendorQueryRq>"),
            "<VendorQueryRs statusCode=\"1\" statusSeverity=\"Info\" statusMessage=\"A query request "
            "did not find a matching object in Fenwold\"></VendorQueryRs>");
}

TEST_F(ListQueryTest, ModificationDatesSelectByTheTimeOfTheLastChange) {
  // One hour in milliseconds. It puts the change below after the 10:00:00 bound, while the
  // untouched records keep 09:26:53 and stay before it.
  clock_.Sleep(60 * 60 * 1000);
  // The EditSequence must be the one the record holds now, so it too follows from the order in
  // which the known company is made. Were the change refused, Zebra Café would keep its first time
  // and the next check would find nobody.
  Send("<CustomerModRq><CustomerMod><ListID>80000009-1710408413</ListID><EditSequence>1710408422"
       "</EditSequence><Phone>503-555-0199</Phone></CustomerMod></CustomerModRq>");
  // Sends only the date bounds, so the default active status applies and Bolt & Nut appears in
  // none of the lists below.
  const auto since = [&](const std::string& bounds) {
    return Names(Send("<CustomerQueryRq>" + bounds + "</CustomerQueryRq>"));
  };
  EXPECT_THAT(since("<FromModifiedDate>2024-03-14T10:00:00</FromModifiedDate>"),
              ElementsAre("Zebra Café"));
  // The same moment as an upper bound gives the other half: Zebra Café drops out because its time
  // of change has moved on, although it was created before 10:00.
  EXPECT_THAT(since("<ToModifiedDate>2024-03-14T10:00:00</ToModifiedDate>"),
              ElementsAre("Acme", "Acme:Harbour Job"));
  // Were the upper date read as midnight at the start of the day, all three would be too late and
  // the list would be empty.
  EXPECT_THAT(since("<FromModifiedDate>2024-03-14</FromModifiedDate><ToModifiedDate>2024-03-14"
                    "</ToModifiedDate>"),
              ElementsAre("Acme", "Acme:Harbour Job", "Zebra Café"))
      << "a date alone takes in the whole day";
  // None stands for no lower bound. The upper bound equals the records' own TimeModified to the
  // second, which shows that it is inclusive.
  EXPECT_THAT(since("<FromModifiedDate>None</FromModifiedDate><ToModifiedDate>2024-03-14T09:26:53"
                    "</ToModifiedDate>"),
              ElementsAre("Acme", "Acme:Harbour Job"));
  // The next day begins after the last change, so even Zebra Café is left out.
  EXPECT_THAT(since("<FromModifiedDate>2024-03-15</FromModifiedDate>"), ElementsAre());
}

TEST_F(ListQueryTest, AListTheApplicationMayNotUseAnswersInsufficientPermission) {
  // Set through a temporary CompanyFile on the same path that is gone by the end of the statement,
  // so the requests that follow meet the changed permission.
  CompanyFile(CompanyPath()).SetPermission("Customer", false);
  EXPECT_EQ(Send("<CustomerQueryRq></CustomerQueryRq>"),
            "<CustomerQueryRs statusCode=\"3260\" statusSeverity=\"Error\" statusMessage="
            "\"Insufficient permission level to perform this action.\"></CustomerQueryRs>");
  // The same permission governs writing: an add is refused with the same code as a query.
  EXPECT_EQ(Find(Send("<CustomerAddRq><CustomerAdd><Name>New</Name></CustomerAdd></CustomerAddRq>"),
                 "//@statusCode"),
            "3260");

  // A query over several lists does not fail as a whole when one is barred. It leaves out the
  // customers, answers the other names, and lowers the severity from Error to Warn under the same
  // code 3260.
  const std::string entities = Send("<EntityQueryRq></EntityQueryRq>");
  EXPECT_EQ(Find(entities, "//@statusCode"), "3260");
  EXPECT_EQ(Find(entities, "//@statusSeverity"), "Warn");
  EXPECT_THAT(Names(entities), ElementsAre("Dana Whitfield", "Ironbridge Supply", "Petty Cash"));

  CompanyFile(CompanyPath()).SetPermission("Customer", true);
  // Three are the active customers of the known company. A fourth would mean that the refused add
  // of New had been kept after all.
  EXPECT_EQ(Names(Send("<CustomerQueryRq></CustomerQueryRq>")).size(), 3u);
}

// A query that must be turned down as malformed, with the version it is sent under, since some
// elements are refused only because the version is too early for them.
struct RefusedQuery {
  const char* what;
  const char* query;
  const char* version;
};

// Built on WithParamInterface for the same reason as ListFilterTest.
class RefusedQueryTest : public KnownCompanyTest, public ::testing::WithParamInterface<RefusedQuery> {};

TEST_P(RefusedQueryTest, RaisesAMalformedRequest) {
  // The call sits in a lambda so that the matcher can run it and catch what it raises. These
  // requests bring no answer with a status code, unlike a missing permission or an empty result.
  EXPECT_THAT([&] { Send(GetParam().query, GetParam().version); },
              RaisesError(processor_errors::MalformedRequest));
}

// Each query breaks one rule: a ListID may not be joined by another filter, MaxReturned must be
// above zero, and a filter must suit its list, so classes take no balance filter and customers no
// account type. Unknown words such as Some or Piggybank are refused, whereas an unknown ListID is
// merely not found. The date 14/03/2024 fails because dates are written year first, as in
// 2024-03-14. OwnerID is sent under 1.1 and IncludeRetElement under 3.0 to show that they are too
// early there.
INSTANTIATE_TEST_SUITE_P(
    Queries, RefusedQueryTest,
    ::testing::Values(
        RefusedQuery{"ListID with another filter",
                     "<CustomerQueryRq><ListID>1</ListID><MaxReturned>1</MaxReturned></CustomerQueryRq>",
                     "3.0"},
        RefusedQuery{"MaxReturned of zero", "<CustomerQueryRq><MaxReturned>0</MaxReturned></CustomerQueryRq>",
                     "3.0"},
        RefusedQuery{"unknown active status",
                     "<CustomerQueryRq><ActiveStatus>Some</ActiveStatus></CustomerQueryRq>", "3.0"},
        RefusedQuery{"balance filter on a list without balances",
                     "<ClassQueryRq><TotalBalanceFilter><Operator>Equal</Operator><Amount>0</Amount>"
                     "</TotalBalanceFilter></ClassQueryRq>",
                     "3.0"},
        RefusedQuery{"account type on another list",
                     "<CustomerQueryRq><AccountType>Bank</AccountType></CustomerQueryRq>", "3.0"},
        RefusedQuery{"unknown account type",
                     "<AccountQueryRq><AccountType>Piggybank</AccountType></AccountQueryRq>", "3.0"},
        RefusedQuery{"owner before custom fields",
                     "<CustomerQueryRq><OwnerID>0</OwnerID></CustomerQueryRq>", "1.1"},
        RefusedQuery{"included elements before their version",
                     "<CustomerQueryRq><IncludeRetElement>Name</IncludeRetElement></CustomerQueryRq>",
                     "3.0"},
        RefusedQuery{"name filter without a criterion",
                     "<CustomerQueryRq><NameFilter><Name>A</Name></NameFilter></CustomerQueryRq>",
                     "3.0"},
        RefusedQuery{"bad date", "<CustomerQueryRq><FromModifiedDate>14/03/2024</FromModifiedDate>"
                                 "</CustomerQueryRq>",
                     "3.0"}),
    [](const ::testing::TestParamInfo<RefusedQuery>& info) {
      // Built as for the filter cases, so these descriptions must also stay distinct once spaces
      // and punctuation are gone.
      std::string name;
      for (char c : std::string(info.param.what))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      return name;
    });

}  // namespace
}  // namespace pellamor::fenwold::test_support
