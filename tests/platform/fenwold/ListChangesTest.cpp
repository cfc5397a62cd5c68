// Adds, modifies and deletes of the list engine: what the product assigns and
// computes, the statuses it refuses with, and what stays in the file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

using ::testing::ElementsAre;

// The tests rest on the company that KnownCompanyTest sets up, and they write its ListIDs and edit
// sequences out as literals. The first record added to it gets ListID 8000000D-1710408413 and edit
// sequence 1710408426. One more record in that company would shift these numbers throughout the
// tests.
class ListChangesTest : public KnownCompanyTest {
protected:
  // Gives just the status code, for cases where the rest of the answer doesn't matter. The default
  // version is 3.0 because some modify fields are refused below it, as
  // FieldsOfAModArriveWithTheirVersion shows.
  std::string StatusOf(std::string_view messages, std::string_view version = "3.0") {
    return Find(Send(messages, version), "//@statusCode");
  }
};

// Compares whole answers, so the order of the elements, the formatting of values and the absence
// of blank fields are all fixed here.
TEST_F(ListChangesTest, AddAnswersTheRecordAsTheProductKeepsIt) {
  // Three adds go in one request, and their requestIDs come back on the matching answers. The
  // values are deliberately not in the product's own form: 1 and 0 for booleans, amounts without
  // decimals, blank address lines, a blank BankNumber and an OpenBalanceDate of None.
  const std::string added = Send(
      "<VendorAddRq requestID = \"1\"><VendorAdd><Name>Kestrel Freight</Name><IsActive>1</IsActive>"
      "<CompanyName>Kestrel Freight GmbH</CompanyName><VendorAddress><Addr1>Kestrel Freight GmbH"
      "</Addr1><Addr2></Addr2><Addr3></Addr3><Addr4></Addr4><City>München</City><Province>Bayern"
      "</Province><PostalCode>80331</PostalCode><Country>Germany</Country></VendorAddress><Phone>"
      "+49 89 555 0100</Phone><NameOnCheck>Kestrel Freight</NameOnCheck><CreditLimit>2500"
      "</CreditLimit><IsVendorEligibleFor1099>0</IsVendorEligibleFor1099><OpenBalance>-25"
      "</OpenBalance><OpenBalanceDate>None</OpenBalanceDate></VendorAdd></VendorAddRq>"
      "<AccountAddRq requestID = \"2\"><AccountAdd><Name>Savings</Name><IsActive>1</IsActive>"
      "<ParentRef><FullName>Checking</FullName></ParentRef><AccountType>Bank</AccountType>"
      "<AccountNumber>1010</AccountNumber><BankNumber></BankNumber><Desc>Reserve</Desc><OpenBalance>"
      "100.00</OpenBalance><OpenBalanceDate>2024-03-01</OpenBalanceDate></AccountAdd></AccountAddRq>"
      "<EmployeeAddRq requestID = \"3\"><EmployeeAdd><Name>Ola Nordmann</Name><IsActive>1</IsActive>"
      "<FirstName>Ola</FirstName><LastName>Nordmann</LastName><EmployeeAddress><Addr1>Storgata 1"
      "</Addr1><City>Oslo</City></EmployeeAddress><SSN>123-45-6789</SSN><EmployeeType>Regular"
      "</EmployeeType><Gender>Male</Gender><HiredDate>2020-02-03</HiredDate><BirthDate>1990-07-08"
      "</BirthDate><EmployeePayrollInfo><IsUsingTimeDataToCreatePaychecks>false"
      "</IsUsingTimeDataToCreatePaychecks><SickHours><HoursAvailable>PT0H0M0S</HoursAvailable>"
      "<HoursAccrued>PT0H0M0S</HoursAccrued><MaximumHours>PT0H0M0S</MaximumHours>"
      "<IsResettingHoursEachNewYear>0</IsResettingHoursEachNewYear></SickHours>"
      "</EmployeePayrollInfo></EmployeeAdd></EmployeeAddRq>",
      "2.0");
  // Blank elements are gone, 2500 has become 2500.00, 1 has become true, and OpenBalance comes
  // back as Balance. ListIDs count up in hexadecimal, 8000000D to 8000000F, followed by the
  // creation time in Unix seconds: 1710408413 is 2024-03-14 09:26:53 UTC. Edit sequences run on
  // from 1710408426 to 1710408428, one for each record. The account's parent was given by name and
  // is answered with its ListID as well.
  EXPECT_EQ(added,
            "<VendorAddRs requestID=\"1\" statusCode=\"0\" statusSeverity=\"Info\" "
            "statusMessage=\"Status OK\">"
            "<VendorRet>"
            "<ListID>8000000D-1710408413</ListID>"
            "<TimeCreated>2024-03-14T09:26:53</TimeCreated>"
            "<TimeModified>2024-03-14T09:26:53</TimeModified>"
            "<EditSequence>1710408426</EditSequence>"
            "<Name>Kestrel Freight</Name>"
            "<IsActive>true</IsActive>"
            "<CompanyName>Kestrel Freight GmbH</CompanyName>"
            "<VendorAddress><Addr1>Kestrel Freight GmbH</Addr1><City>München</City>"
            "<Province>Bayern</Province><PostalCode>80331</PostalCode><Country>Germany</Country>"
            "</VendorAddress>"
            "<Phone>+49 89 555 0100</Phone>"
            "<NameOnCheck>Kestrel Freight</NameOnCheck>"
            "<CreditLimit>2500.00</CreditLimit>"
            "<IsVendorEligibleFor1099>false</IsVendorEligibleFor1099>"
            "<Balance>-25.00</Balance>"
            "</VendorRet>"
            "</VendorAddRs>"
            "<AccountAddRs requestID=\"2\" statusCode=\"0\" statusSeverity=\"Info\" "
            "statusMessage=\"Status OK\">"
            "<AccountRet>"
            "<ListID>8000000E-1710408413</ListID>"
            "<TimeCreated>2024-03-14T09:26:53</TimeCreated>"
            "<TimeModified>2024-03-14T09:26:53</TimeModified>"
            "<EditSequence>1710408427</EditSequence>"
            "<Name>Savings</Name>"
            "<FullName>Checking:Savings</FullName>"
            "<IsActive>true</IsActive>"
            "<ParentRef><ListID>80000002-1710408413</ListID><FullName>Checking</FullName></ParentRef>"
            "<Sublevel>1</Sublevel>"
            "<AccountType>Bank</AccountType>"
            "<AccountNumber>1010</AccountNumber>"
            "<Desc>Reserve</Desc>"
            "<Balance>100.00</Balance>"
            "<TotalBalance>100.00</TotalBalance>"
            "</AccountRet>"
            "</AccountAddRs>"
            "<EmployeeAddRs requestID=\"3\" statusCode=\"0\" statusSeverity=\"Info\" "
            "statusMessage=\"Status OK\">"
            "<EmployeeRet>"
            "<ListID>8000000F-1710408413</ListID>"
            "<TimeCreated>2024-03-14T09:26:53</TimeCreated>"
            "<TimeModified>2024-03-14T09:26:53</TimeModified>"
            "<EditSequence>1710408428</EditSequence>"
            "<Name>Ola Nordmann</Name>"
            "<IsActive>true</IsActive>"
            "<FirstName>Ola</FirstName>"
            "<LastName>Nordmann</LastName>"
            "<EmployeeAddress><Addr1>Storgata 1</Addr1><City>Oslo</City></EmployeeAddress>"
            "<SSN>123-45-6789</SSN>"
            "<EmployeeType>Regular</EmployeeType>"
            "<Gender>Male</Gender>"
            "<HiredDate>2020-02-03</HiredDate>"
            "<BirthDate>1990-07-08</BirthDate>"
            "<EmployeePayrollInfo>"
            "<IsUsingTimeDataToCreatePaychecks>false</IsUsingTimeDataToCreatePaychecks>"
            "<SickHours><HoursAvailable>PT0H0M0S</HoursAvailable><HoursAccrued>PT0H0M0S</HoursAccrued>"
            "<MaximumHours>PT0H0M0S</MaximumHours>"
            "<IsResettingHoursEachNewYear>false</IsResettingHoursEachNewYear></SickHours>"
            "</EmployeePayrollInfo>"
            "</EmployeeRet>"
            "</EmployeeAddRs>");
  // The new Savings account lies below Checking with an opening balance of 100.00, so 1500.50 of
  // this total comes from what was there before.
  EXPECT_EQ(Find(Send("<AccountQueryRq><FullName>Checking</FullName></AccountQueryRq>"),
                 "//TotalBalance"),
            "1600.50")
      << "a sub-account's opening balance counts in its parent's total";
}

TEST_F(ListChangesTest, ModChangesWhatItGivesAndKeepsTheRest) {
  // Ninety seconds take 09:26:53 to 09:28:23, which tells TimeModified apart from TimeCreated in
  // the answer below.
  clock_.Sleep(90'000);
  // A field given blank is cleared, so CompanyName and TermsRef are missing from the answer, while
  // Email, which the request leaves out, stays. The new edit sequence is the next number of the
  // counter, 1710408426, and does not follow the clock, which has moved on by 90. The total of
  // 250.00 over a balance of 0.00 comes from the job below Acme.
  EXPECT_EQ(Send("<CustomerModRq><CustomerMod><ListID>80000006-1710408413</ListID><EditSequence>"
                 "1710408419</EditSequence><CompanyName></CompanyName><BillAddress><Addr1>Acme Ltd"
                 "</Addr1><City>Salem</City></BillAddress><Phone>503-555-0111</Phone><TermsRef>"
                 "<FullName></FullName></TermsRef></CustomerMod></CustomerModRq>"),
            "<CustomerModRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">"
            "<CustomerRet>"
            "<ListID>80000006-1710408413</ListID>"
            "<TimeCreated>2024-03-14T09:26:53</TimeCreated>"
            "<TimeModified>2024-03-14T09:28:23</TimeModified>"
            "<EditSequence>1710408426</EditSequence>"
            "<Name>Acme</Name>"
            "<FullName>Acme</FullName>"
            "<IsActive>true</IsActive>"
            "<Sublevel>0</Sublevel>"
            "<BillAddress><Addr1>Acme Ltd</Addr1><City>Salem</City></BillAddress>"
            "<Phone>503-555-0111</Phone>"
            "<Email>ap@acme.example</Email>"
            "<Balance>0.00</Balance>"
            "<TotalBalance>250.00</TotalBalance>"
            "</CustomerRet>"
            "</CustomerModRs>");
}

TEST_F(ListChangesTest, ModRefusesAStaleEditSequenceAndChangesNothing) {
  // The whole answer is kept as text, so the comparison after the refused change also covers
  // TimeModified and EditSequence.
  const std::string before = Send("<CustomerQueryRq><FullName>Acme</FullName></CustomerQueryRq>");
  const std::string mod =
      "<CustomerModRq><CustomerMod><ListID>80000006-1710408413</ListID><EditSequence>%s"
      "</EditSequence><Phone>000</Phone></CustomerMod></CustomerModRq>";
  // Works on a copy of the template, so the placeholder is still there for the next call. The 2 is
  // the length of the placeholder.
  const auto modWith = [&](const std::string& sequence) {
    std::string text = mod;
    return text.replace(text.find("%s"), 2, sequence);
  };
  // 1710408400 is older than Acme's current sequence, 1710408419. The answer quotes the sequence
  // the client sent and does not reveal the current one.
  EXPECT_EQ(Send(modWith("1710408400")),
            "<CustomerModRs statusCode=\"3200\" statusSeverity=\"Error\" statusMessage=\"The "
            "provided edit sequence &quot;1710408400&quot; is out-of-date.\"></CustomerModRs>");
  EXPECT_EQ(Send("<CustomerQueryRq><FullName>Acme</FullName></CustomerQueryRq>"), before);

  // The sequence refused nothing so far, as the stale attempt left it current. Accepting this
  // change gives the record a new sequence, so sending the very same request again must fail with
  // 3200.
  EXPECT_EQ(StatusOf(modWith("1710408419")), "0");
  EXPECT_EQ(StatusOf(modWith("1710408419")), "3200") << "the first change used up that sequence";
}

TEST_F(ListChangesTest, ModOfARecordThatIsNotThereAnswersNotFound) {
  // The ListID and edit sequence are Acme's current ones, so the record type is all that is wrong.
  // The lookup therefore has to go by type as well as by ListID.
  EXPECT_EQ(Send("<VendorModRq><VendorMod><ListID>80000006-1710408413</ListID><EditSequence>"
                 "1710408419</EditSequence></VendorMod></VendorModRq>"),
            "<VendorModRs statusCode=\"3120\" statusSeverity=\"Error\" statusMessage=\"Object "
            "&quot;80000006-1710408413&quot; specified in the request cannot be found.\">"
            "</VendorModRs>")
      << "a customer's ListID names no vendor";
  // An identifier unlike those the product assigns is answered as a record not found, not raised
  // as a malformed request.
  EXPECT_EQ(StatusOf("<CustomerModRq><CustomerMod><ListID>FFFF-1</ListID><EditSequence>1"
                     "</EditSequence></CustomerMod></CustomerModRq>"),
            "3120");
}

TEST_F(ListChangesTest, ARenameReachesTheRecordsBelowAndEveryReference) {
  // Both renames go in one request. StatusOf yields a single code, so the queries further down are
  // what prove that the class was renamed too.
  EXPECT_EQ(StatusOf("<CustomerModRq><CustomerMod><ListID>80000006-1710408413</ListID><EditSequence>"
                     "1710408419</EditSequence><Name>Acme Holdings</Name></CustomerMod>"
                     "</CustomerModRq>"
                     "<ClassModRq><ClassMod><ListID>80000003-1710408413</ListID><EditSequence>"
                     "1710408416</EditSequence><Name>Shops</Name></ClassMod></ClassModRq>"),
            "0");
  // The job is fetched by ListID because its full name has just changed with its parent's.
  const std::string job = Send("<CustomerQueryRq><ListID>80000007-1710408413</ListID></CustomerQueryRq>");
  EXPECT_EQ(Find(job, "//CustomerRet/FullName"), "Acme Holdings:Harbour Job");
  EXPECT_EQ(Find(job, "//ParentRef/FullName"), "Acme Holdings");
  // The sequence is still the one the job had before the rename. Changing a parent must not make
  // the sequences that clients hold for the records below it stale.
  EXPECT_EQ(Find(job, "//EditSequence"), "1710408420") << "the job itself was not changed";
  EXPECT_EQ(Find(Send("<ClassQueryRq><ListID>80000004-1710408413</ListID></ClassQueryRq>"),
                 "//ClassRet/FullName"),
            "Shops:Online");
  // The reference sits in an employee record, which neither of the two changes touched, and names
  // a class one level below the renamed one.
  EXPECT_EQ(Find(Send("<EmployeeQueryRq></EmployeeQueryRq>"), "//ClassRef/FullName"), "Shops:Online");
  // Lookup by full name goes by the new path and ignores case, while the answer keeps the spelling
  // of the stored names.
  EXPECT_THAT(Names(Send("<CustomerQueryRq><FullName>acme holdings:harbour job</FullName>"
                         "</CustomerQueryRq>")),
              ElementsAre("Acme Holdings:Harbour Job"));
}

// Customers, vendors, employees and other names share one set of names. Below a parent, a name
// need only be unique among the records of that parent.
TEST_F(ListChangesTest, NamesAreUniqueAcrossTheNameListsAndWithinAParent) {
  // The name is held by the customer Acme, so this clash crosses two lists and differs in case.
  // The message quotes the name as the request spelled it.
  EXPECT_EQ(Send("<VendorAddRq><VendorAdd><Name>ACME</Name></VendorAdd></VendorAddRq>"),
            "<VendorAddRs statusCode=\"3100\" statusSeverity=\"Error\" statusMessage=\"The name "
            "&quot;ACME&quot; of the list element is already in use.\"></VendorAddRs>");
  EXPECT_EQ(StatusOf("<OtherNameAddRq><OtherNameAdd><Name>Dana Whitfield</Name></OtherNameAdd>"
                     "</OtherNameAddRq>"),
            "3100");
  // Acme already has a Harbour Job, so the lower-case spelling is refused here. The next add gives
  // the same name to a record below Zebra Café, where it is free.
  EXPECT_EQ(StatusOf("<CustomerAddRq><CustomerAdd><Name>harbour job</Name><ParentRef><FullName>Acme"
                     "</FullName></ParentRef></CustomerAdd></CustomerAddRq>"),
            "3100");
  EXPECT_EQ(StatusOf("<CustomerAddRq><CustomerAdd><Name>Harbour Job</Name><ParentRef><FullName>"
                     "Zebra Café</FullName></ParentRef></CustomerAdd></CustomerAddRq>"),
            "0");
  EXPECT_EQ(StatusOf("<AccountAddRq><AccountAdd><Name>Retail</Name><AccountType>Income"
                     "</AccountType></AccountAdd></AccountAddRq>"),
            "0")
      << "an account may share its name with a class";
  // A rename passes the same check as an add: Petty Cash belongs to a record of the other-name
  // list. The edit sequence is the current one, so the refusal is due to the name and is not a
  // 3200.
  EXPECT_EQ(StatusOf("<CustomerModRq><CustomerMod><ListID>80000009-1710408413</ListID><EditSequence>"
                     "1710408422</EditSequence><Name>Petty Cash</Name></CustomerMod></CustomerModRq>"),
            "3100");
}

TEST_F(ListChangesTest, AReferenceToNoSuchRecordAnswersInvalidReference) {
  // The message names the type of the record looked for and then the type of the record that holds
  // the reference. Both are Customer here because a customer's parent is a customer.
  EXPECT_EQ(Send("<CustomerAddRq><CustomerAdd><Name>Orphan</Name><ParentRef><FullName>Nobody"
                 "</FullName></ParentRef></CustomerAdd></CustomerAddRq>"),
            "<CustomerAddRs statusCode=\"3140\" statusSeverity=\"Error\" statusMessage=\"There is "
            "an invalid reference to Fenwold Customer &quot;Nobody&quot; in the Customer.\">"
            "</CustomerAddRs>");
  // The four adds cover a name that is not there, a ListID that belongs to no customer, a class's
  // name given where an account is needed, and a reference nested deep in the payroll block. They
  // can share the name X because none of them is stored.
  for (const char* add :
       {"<CustomerAddRq><CustomerAdd><Name>X</Name><TermsRef><FullName>Net 30</FullName></TermsRef>"
        "</CustomerAdd></CustomerAddRq>",
        "<CustomerAddRq><CustomerAdd><Name>X</Name><ParentRef><ListID>8000000A-1710408413</ListID>"
        "</ParentRef></CustomerAdd></CustomerAddRq>",
        "<PayrollItemWageAddRq><PayrollItemWageAdd><Name>X</Name><ExpenseAccountRef><FullName>Retail"
        "</FullName></ExpenseAccountRef></PayrollItemWageAdd></PayrollItemWageAddRq>",
        "<EmployeeAddRq><EmployeeAdd><Name>X</Name><EmployeePayrollInfo><Earnings><PayrollItemWageRef>"
        "<FullName>Salary</FullName></PayrollItemWageRef></Earnings></EmployeePayrollInfo>"
        "</EmployeeAdd></EmployeeAddRq>"})
    EXPECT_EQ(StatusOf(add), "3140") << add;
  // Five adds were refused in this test, yet the next customer gets the first free identifier.
  // References must therefore be resolved before an identifier is lastingly taken.
  EXPECT_EQ(AddCustomer("After"), "8000000D-1710408413") << "the refused adds used up no identifier";
}

TEST_F(ListChangesTest, ASubAccountIsOfItsParentsType) {
  // The parent exists, so the status is the one for an invalid reference but the message is its
  // own and names the type that does not fit.
  EXPECT_EQ(Send("<AccountAddRq><AccountAdd><Name>Fees</Name><ParentRef><FullName>Checking</FullName>"
                 "</ParentRef><AccountType>Expense</AccountType></AccountAdd></AccountAddRq>"),
            "<AccountAddRs statusCode=\"3140\" statusSeverity=\"Error\" statusMessage=\"The AccountType "
            "&quot;Expense&quot; is not that of the parent &quot;Checking&quot;.\"></AccountAddRs>");
  // The same name is still free after the refusal. Only the account type differs from the request
  // before.
  EXPECT_EQ(StatusOf("<AccountAddRq><AccountAdd><Name>Fees</Name><ParentRef><FullName>Checking</FullName>"
                     "</ParentRef><AccountType>Bank</AccountType></AccountAdd></AccountAddRq>"),
            "0");
}

// A customer's or an account's modify may name a new parent: the record moves
// there with the records below it and its total, or to the top when the
// reference names nothing.
TEST_F(ListChangesTest, AModWithAParentRefMovesTheRecordWithWhatLiesBelowIt) {
  // A third level is needed to show that a move carries along more than the record named in the
  // request. AddCustomer returns the new ListID, so the record can be found again whatever its
  // full name becomes.
  const std::string phase = AddCustomer("Phase 2", "Acme:Harbour Job");
  const auto customer = [&](const std::string& listId) {
    return Send("<CustomerQueryRq><ListID>" + listId + "</ListID></CustomerQueryRq>");
  };
  // Reads the edit sequence afresh before each move, because an accepted move replaces it and a
  // fixed one would be refused as stale the second time.
  const auto moveJob = [&](const std::string& parentRef) {
    const std::string editSequence = Find(customer("80000007-1710408413"), "//EditSequence");
    return StatusOf("<CustomerModRq><CustomerMod><ListID>80000007-1710408413</ListID><EditSequence>" +
                    editSequence + "</EditSequence>" + parentRef + "</CustomerMod></CustomerModRq>");
  };
  const auto totalOf = [&](const std::string& listId) { return Find(customer(listId), "//TotalBalance"); };

  // The checks below describe the job in its new place, so the test stops here if the move is
  // refused.
  ASSERT_EQ(moveJob("<ParentRef><FullName>Zebra Café</FullName></ParentRef>"), "0");
  std::string job = customer("80000007-1710408413");
  EXPECT_EQ(Find(job, "//CustomerRet/FullName"), "Zebra Café:Harbour Job");
  EXPECT_EQ(Find(job, "//ParentRef/ListID"), "80000009-1710408413");
  EXPECT_EQ(Find(job, "//Sublevel"), "1");
  // The request did not mention this record, but its full name and level follow from the chain of
  // parents above it.
  EXPECT_EQ(Find(customer(phase), "//CustomerRet/FullName"), "Zebra Café:Harbour Job:Phase 2");
  EXPECT_EQ(Find(customer(phase), "//Sublevel"), "2");
  // The job's 250.00 leaves the old parent's total and enters the new one's. A move that updated
  // only one side would count the amount twice or lose it.
  EXPECT_EQ(totalOf("80000006-1710408413"), "0.00");
  EXPECT_EQ(totalOf("80000009-1710408413"), "250.00");

  // A ParentRef that is present but empty moves the record to the top. The job's level drops to 0
  // and that of the record below it to 1.
  ASSERT_EQ(moveJob("<ParentRef></ParentRef>"), "0");
  job = customer("80000007-1710408413");
  EXPECT_EQ(Find(job, "//CustomerRet/FullName"), "Harbour Job");
  EXPECT_EQ(Count(job, "//ParentRef"), 0);
  EXPECT_EQ(Find(job, "//Sublevel"), "0");
  EXPECT_EQ(Find(customer(phase), "//CustomerRet/FullName"), "Harbour Job:Phase 2");
  EXPECT_EQ(Find(customer(phase), "//Sublevel"), "1");
  EXPECT_EQ(totalOf("80000009-1710408413"), "0.00");

  // This holds the edit sequence of the new account, not its identifier. Its ListID is 8000000E
  // because Phase 2 took 8000000D at the start of the test.
  const std::string savings = Find(Send("<AccountAddRq><AccountAdd><Name>Savings</Name><AccountType>Bank"
                                        "</AccountType></AccountAdd></AccountAddRq>"),
                                   "//EditSequence");
  EXPECT_EQ(Find(Send("<AccountModRq><AccountMod><ListID>8000000E-1710408413</ListID><EditSequence>" + savings +
                      "</EditSequence><ParentRef><FullName>Checking</FullName></ParentRef></AccountMod>"
                      "</AccountModRq>"),
                 "//AccountRet/FullName"),
            "Checking:Savings");
}

// A record below itself would close a loop in the chain of parents, from which full names, levels
// and totals are worked out.
TEST_F(ListChangesTest, AModCannotMoveARecordBelowItselfOrBelowWhatIsNotThere) {
  // The edit sequence can be fixed here, unlike in the moving test above, because none of these
  // moves is accepted and Acme's sequence stays current.
  const auto moveAcme = [&](const std::string& parent) {
    return Send("<CustomerModRq><CustomerMod><ListID>80000006-1710408413</ListID><EditSequence>1710408419"
                "</EditSequence><ParentRef><FullName>" + parent + "</FullName></ParentRef></CustomerMod>"
                "</CustomerModRq>");
  };
  EXPECT_EQ(moveAcme("Acme:Harbour Job"),
            "<CustomerModRs statusCode=\"3140\" statusSeverity=\"Error\" statusMessage=\"The Customer "
            "&quot;Acme&quot; cannot move below &quot;Acme:Harbour Job&quot;, which is itself or lies below it.\">"
            "</CustomerModRs>");
  // The record itself is refused as its own parent, just like a record below it.
  EXPECT_EQ(Find(moveAcme("Acme"), "//@statusCode"), "3140");
  // Find gives the attribute's value with its quotation marks decoded, whereas the full answers
  // compared elsewhere hold them as entities.
  EXPECT_EQ(Find(moveAcme("Nobody"), "//@statusMessage"),
            "There is an invalid reference to Fenwold Customer \"Nobody\" in the Customer.");
  // The rule that a sub-account has its parent's type holds for moves as well as for adds.
  EXPECT_EQ(StatusOf("<AccountModRq><AccountMod><ListID>80000001-1710408413</ListID><EditSequence>1710408414"
                     "</EditSequence><ParentRef><FullName>Checking</FullName></ParentRef></AccountMod>"
                     "</AccountModRq>"),
            "3140")
      << "an expense account cannot lie below a bank account";
  // The refused moves left Acme at its first edit sequence.
  EXPECT_EQ(Find(Send("<CustomerQueryRq><ListID>80000006-1710408413</ListID></CustomerQueryRq>"), "//EditSequence"),
            "1710408419");
}

TEST_F(ListChangesTest, FieldsOfAModArriveWithTheirVersion) {
  const std::string inactive =
      "<EmployeeModRq><EmployeeMod><ListID>8000000B-1710408413</ListID><EditSequence>1710408424"
      "</EditSequence><IsActive>0</IsActive></EmployeeMod></EmployeeModRq>";
  // At version 2.1 the request is raised as an error as a whole, and there is no answer with a
  // status to read. The same text is accepted at 3.0, so the version alone makes the difference.
  EXPECT_THAT([&] { Send(inactive, "2.1"); }, RaisesError(processor_errors::MalformedRequest));
  EXPECT_EQ(StatusOf(inactive, "3.0"), "0");
  // The request gave IsActive as 0, and the filter for inactive records finds the employee by it.
  EXPECT_EQ(Find(Send("<EmployeeQueryRq><ActiveStatus>InactiveOnly</ActiveStatus></EmployeeQueryRq>"),
                 "//Name"),
            "Dana Whitfield");
}

TEST_F(ListChangesTest, RecordsLastAcrossReopeningTheFile) {
  Reopen();
  // ActiveStatus All keeps the count independent of whether a name is active.
  EXPECT_EQ(Names(Send("<EntityQueryRq><ActiveStatus>All</ActiveStatus></EntityQueryRq>")).size(), 7u);
  // Both counters must be kept in the file. If they started again on opening, a new record could
  // get an identifier or edit sequence already in use.
  EXPECT_EQ(AddCustomer("Newcomer"), "8000000D-1710408413");
  EXPECT_EQ(Find(Send("<CustomerQueryRq><FullName>Newcomer</FullName></CustomerQueryRq>"),
                 "//EditSequence"),
            "1710408426");
}

TEST_F(ListChangesTest, ListDelRemovesARecordAndLogsIt) {
  // One hour in milliseconds, so TimeDeleted reads 10:26:53 while TimeCreated in the log stays at
  // 09:26:53.
  clock_.Sleep(3'600'000);
  EXPECT_EQ(Send("<ListDelRq requestID = \"4\"><ListDelType>Customer</ListDelType><ListID>"
                 "80000008-1710408413</ListID></ListDelRq>"),
            "<ListDelRs requestID=\"4\" statusCode=\"0\" statusSeverity=\"Info\" "
            "statusMessage=\"Status OK\">"
            "<ListDelType>Customer</ListDelType>"
            "<ListID>80000008-1710408413</ListID>"
            "<TimeDeleted>2024-03-14T10:26:53</TimeDeleted>"
            "<FullName>Bolt &amp; Nut</FullName>"
            "</ListDelRs>");
  // Two types are asked for and only the customer has an entry. The log keeps the creation time
  // and full name, which can no longer be read from the record.
  EXPECT_EQ(Send("<ListDeletedQueryRq><ListDelType>Customer</ListDelType><ListDelType>Vendor"
                 "</ListDelType></ListDeletedQueryRq>",
                 "2.0"),
            "<ListDeletedQueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">"
            "<ListDeletedRet>"
            "<ListDelType>Customer</ListDelType>"
            "<ListID>80000008-1710408413</ListID>"
            "<TimeCreated>2024-03-14T09:26:53</TimeCreated>"
            "<TimeDeleted>2024-03-14T10:26:53</TimeDeleted>"
            "<FullName>Bolt &amp; Nut</FullName>"
            "</ListDeletedRet>"
            "</ListDeletedQueryRs>");
  // Looking for the deleted record is a query with no match, status 1, while deleting it a second
  // time is an error, 3120.
  EXPECT_EQ(StatusOf("<CustomerQueryRq><ListID>80000008-1710408413</ListID></CustomerQueryRq>"), "1");
  EXPECT_EQ(StatusOf("<ListDelRq><ListDelType>Customer</ListDelType><ListID>80000008-1710408413"
                     "</ListID></ListDelRq>"),
            "3120");
}

TEST_F(ListChangesTest, DeletedRecordsAreFoundByTypeAndTime) {
  Send("<ListDelRq><ListDelType>OtherName</ListDelType><ListID>8000000C-1710408413</ListID></ListDelRq>");
  // A full day passes between the two deletions, which puts them at 09:26:53 on March 14 and on
  // March 15.
  clock_.Sleep(86'400'000);
  Send("<ListDelRq><ListDelType>Customer</ListDelType><ListID>80000008-1710408413</ListID></ListDelRq>");
  const auto deleted = [&](const std::string& filter) {
    return Names(Send("<ListDeletedQueryRq><ListDelType>Customer</ListDelType><ListDelType>OtherName"
                      "</ListDelType>" + filter + "</ListDeletedQueryRq>"));
  };
  // Entries come in the order of deletion. Neither the order of the types in the request nor that
  // of the ListIDs would put Petty Cash first.
  EXPECT_THAT(deleted(""), ElementsAre("Petty Cash", "Bolt & Nut"));
  // A date without a time counts from the start of that day when it opens the range.
  EXPECT_THAT(deleted("<DeletedDateRangeFilter><FromDeletedDate>2024-03-15</FromDeletedDate>"
                      "</DeletedDateRangeFilter>"),
              ElementsAre("Bolt & Nut"));
  // When it closes the range, the date covers the whole day: Petty Cash was deleted at 09:26:53 on
  // March 14 and is still included.
  EXPECT_THAT(deleted("<DeletedDateRangeFilter><ToDeletedDate>2024-03-14</ToDeletedDate>"
                      "</DeletedDateRangeFilter>"),
              ElementsAre("Petty Cash"));
  EXPECT_EQ(StatusOf("<ListDeletedQueryRq><ListDelType>Vendor</ListDelType></ListDeletedQueryRq>"), "1");
}

TEST_F(ListChangesTest, ARecordOthersStillNameCannotBeDeleted) {
  // Harbour Job names Acme as its parent, and that reference alone is enough to keep Acme from
  // being deleted.
  EXPECT_EQ(Send("<ListDelRq><ListDelType>Customer</ListDelType><ListID>80000006-1710408413"
                 "</ListID></ListDelRq>"),
            "<ListDelRs statusCode=\"3170\" statusSeverity=\"Error\" statusMessage=\"The Customer "
            "&quot;Acme&quot; cannot be deleted because it is in use.\"></ListDelRs>");
  EXPECT_EQ(StatusOf("<ListDelRq><ListDelType>Account</ListDelType><ListID>80000001-1710408413"
                     "</ListID></ListDelRq>"),
            "3170")
      << "the wage item Hourly names the account Wages";
  EXPECT_EQ(StatusOf("<ListDelRq><ListDelType>Class</ListDelType><ListID>80000004-1710408413"
                     "</ListID></ListDelRq>"),
            "3170")
      << "Dana Whitfield's payroll names the class";
  // Acme is also in use, yet the answer is 3120 and not 3170, so the record is looked up by its
  // type before its references are checked.
  EXPECT_EQ(StatusOf("<ListDelRq><ListDelType>Vendor</ListDelType><ListID>80000006-1710408413"
                     "</ListID></ListDelRq>"),
            "3120")
      << "a customer is not deleted as a vendor";
}

TEST_F(ListChangesTest, DeletingAJobTakesItsBalanceOffTheCustomersTotal) {
  // The status is not read here. The total falling from 250.00 to 0.00 shows that the job is gone.
  Send("<ListDelRq><ListDelType>Customer</ListDelType><ListID>80000007-1710408413</ListID></ListDelRq>");
  const std::string acme = Send("<CustomerQueryRq><FullName>Acme</FullName></CustomerQueryRq>");
  EXPECT_EQ(Find(acme, "//TotalBalance"), "0.00");
  EXPECT_EQ(StatusOf("<ListDelRq><ListDelType>Customer</ListDelType><ListID>80000006-1710408413"
                     "</ListID></ListDelRq>"),
            "0")
      << "without its job, nothing names Acme";
}

TEST_F(ListChangesTest, AFailingMessageLeavesTheFileAsItWas) {
  const std::string before = Send("<EntityQueryRq><ActiveStatus>All</ActiveStatus></EntityQueryRq>");
  // The edit sequence is current and the new name is free, so the missing terms are the only
  // reason to refuse. The valid rename in the same message must not be kept.
  const std::string answers = Send(
      "<CustomerModRq><CustomerMod><ListID>80000009-1710408413</ListID><EditSequence>1710408422"
      "</EditSequence><Name>Zebra Bar</Name><TermsRef><FullName>Net 30</FullName></TermsRef>"
      "</CustomerMod></CustomerModRq>");
  EXPECT_EQ(Find(answers, "//@statusCode"), "3140");
  EXPECT_EQ(Send("<EntityQueryRq><ActiveStatus>All</ActiveStatus></EntityQueryRq>"), before);
  // A new customer shows what the query above cannot: that the counters behind ListIDs and edit
  // sequences were left alone too.
  EXPECT_EQ(AddCustomer("After"), "8000000D-1710408413");
  EXPECT_EQ(Find(Send("<CustomerQueryRq><FullName>After</FullName></CustomerQueryRq>"), "//EditSequence"),
            "1710408426")
      << "the failed change used up no edit sequence";
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
