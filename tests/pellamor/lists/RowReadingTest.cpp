// A record reads the same from a compact row as from a DOM element, whichever
// its class's reader takes: a class whose reader takes DOM elements reads a
// row through a DOM of its text, one whose reader takes rows reads a DOM
// element through a row of its text. What each record then writes as its
// saved form must be the same. One answer per family, with its parts,
// references and hooks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <span>
#include <string>

#include "pellamor/base/RowNode.h"
#include "pellamor/lists/Account.h"
#include "pellamor/lists/AddOnlyItems.h"
#include "pellamor/lists/ClassificationRecords.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Employee.h"
#include "pellamor/lists/ItemGroups.h"
#include "pellamor/lists/ItemKinds.h"
#include "pellamor/lists/OtherName.h"
#include "pellamor/lists/PayrollItems.h"
#include "pellamor/lists/SalesReps.h"
#include "pellamor/lists/SalesTaxCodes.h"
#include "pellamor/lists/SalesTaxItems.h"
#include "pellamor/lists/Terms.h"
#include "pellamor/lists/ToDoList.h"
#include "pellamor/lists/Vendor.h"
#include "platform/automation/ComError.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor {
namespace {

using automation::New;

// The file is looked up under lists/fixtures below PELLAMOR_TEST_SOURCE_DIR, or below the working
// directory when that variable is unset. A file that cannot be opened raises nothing here: the
// result is an empty string, and the failure shows only in the caller's own checks.
std::string Fixture(const std::string& name) {
  const char* root = std::getenv("PELLAMOR_TEST_SOURCE_DIR");
  // Binary mode keeps the line ends as they stand in the file, so the text is the same on
  // platforms that would translate them.
  std::ifstream in(std::filesystem::path(root ? root : ".") / "lists" / "fixtures" / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One family's answer, and the record types of its kinds (a Ret is read by
// the kind whose element it is).
struct FamilyAnswer {
  // Also serves as the suffix of the generated test names, so it must be unique in the table and
  // hold only letters, digits and underscores.
  const char* family;
  // A plain function pointer, so the lambdas in the table may capture nothing. It is called in the
  // test body, which puts off reading the fixture file until the test runs.
  std::string (*answer)();
  // A view that owns nothing; the arrays it points to have static storage and so outlive the
  // parameters that gtest copies. It must not be empty, because RecordFor falls back to the first
  // kind.
  std::span<const RecordType* const> kinds;
};

// Wraps ready-made Ret elements in one response message. The message is called ListQueryRs
// whatever the family, so nothing but the name of each Ret element tells which kind has to read
// it.
std::string QueryAnswer(const std::string& rets) {
  return test_support::CompactResponseOf(
      test_support::ProductAnswer{.message = "ListQueryRs", .ret = rets, .severity = "", .status = ""}.Element());
}

constexpr const RecordType* kCustomers[] = {&Customer::kType};
constexpr const RecordType* kClasses[] = {&Class::kType};
constexpr const RecordType* kAccounts[] = {&Account::kType};
constexpr const RecordType* kTerms[] = {&StandardTerm::kType, &DateDrivenTerm::kType};
constexpr const RecordType* kNames[] = {&Vendor::kType, &Employee::kType, &OtherName::kType};
constexpr const RecordType* kItems[] = {&ItemService::kType,      &ItemNonInventory::kType,      &ItemGroup::kType,
                                        &ItemInventoryAssembly::kType, &ItemDiscount::kType,     &ItemSalesTaxGroup::kType};
constexpr const RecordType* kOtherLists[] = {&SalesRep::kType, &SalesTaxCode::kType, &PayrollItemWage::kType,
                                             &ToDo::kType};

// To cover another record type, add it to its family's kinds and put a Ret of it in the same
// answer. A Ret without a kind fails in RecordFor, but a kind without a Ret goes unnoticed by the
// row comparison and is met only by the empty Ret test.
const FamilyAnswer kFamilies[] = {
    {"Customers", [] { return Fixture("customers-response.xml"); }, kCustomers},
    {"Classes",
     [] {
       // The escaped ampersand checks that both ways decode text alike, in plain values and inside
       // ParentRef. The second class leaves out TimeCreated and EditSequence, so absent values are
       // compared as well as present ones.
       return QueryAnswer(
           "<ClassRet><ListID>80-1</ListID><TimeCreated>2024-01-02T03:04:05-05:00</TimeCreated>"
           "<EditSequence>17</EditSequence><Name>Retail &amp; Trade</Name><FullName>Retail &amp; Trade</FullName>"
           "<IsActive>true</IsActive><Sublevel>0</Sublevel></ClassRet>"
           "<ClassRet><ListID>80-2</ListID><Name>North</Name><FullName>Retail &amp; Trade:North</FullName>"
           "<IsActive>false</IsActive><ParentRef><ListID>80-1</ListID><FullName>Retail &amp; Trade</FullName>"
           "</ParentRef><Sublevel>1</Sublevel></ClassRet>");
     },
     kClasses},
    {"Accounts",
     [] {
       return QueryAnswer(
           "<AccountRet><ListID>20-1</ListID><TimeCreated>2023-01-09T08:00:00</TimeCreated>"
           "<EditSequence>17</EditSequence><Name>Checking</Name><FullName>Assets:Checking</FullName>"
           "<IsActive>false</IsActive><ParentRef><ListID>20-0</ListID><FullName>Assets</FullName></ParentRef>"
           "<Sublevel>1</Sublevel><AccountType>Bank</AccountType><AccountNumber>1010</AccountNumber>"
           "<Desc>Main &lt;account&gt;</Desc><Balance>1250.50</Balance><OpenBalance>100.00</OpenBalance>"
           "<TaxLineInfoRet><TaxLineID>12</TaxLineID><TaxLineName>Cash</TaxLineName></TaxLineInfoRet>"
           "<DataExtRet><OwnerID>0</OwnerID><DataExtName>Region</DataExtName><DataExtType>STR255TYPE</DataExtType>"
           "<DataExtValue>North</DataExtValue></DataExtRet></AccountRet>"
           "<AccountRet><ListID>20-2</ListID><Name>Suspense</Name><AccountType>??" "?</AccountType></AccountRet>");
     },
     kAccounts},
    {"Terms",
     [] {
       // Two element names in one answer: each Ret must find its own kind, and the rows must keep
       // the order of the elements although their kinds differ.
       return QueryAnswer(
           "<StandardTermsRet><ListID>90-1</ListID><EditSequence>4</EditSequence><Name>Net 30</Name>"
           "<IsActive>true</IsActive><StdDueDays>30</StdDueDays><StdDiscountDays>10</StdDiscountDays>"
           "<DiscountPct>2.00</DiscountPct></StandardTermsRet>"
           "<DateDrivenTermsRet><ListID>90-2</ListID><EditSequence>5</EditSequence><Name>15th</Name>"
           "<IsActive>false</IsActive><DayOfMonthDue>15</DayOfMonthDue><DueNextMonthDays>10</DueNextMonthDays>"
           "<DiscountDayOfMonth>5</DiscountDayOfMonth><DiscountPct>1.50</DiscountPct></DateDrivenTermsRet>");
     },
     kTerms},
    {"Names",
     [] {
       // The employee is the deep case: Earnings repeats inside EmployeePayrollInfo, once with a
       // Rate and once with a RatePercent, and VacationHours holds only one of the three values
       // that SickHours has. A reader that mixed up repeated or nested parts would write a
       // different saved form.
       return QueryAnswer(
           "<VendorRet><ListID>80-1</ListID><Name>Brindle Supply</Name><CompanyName>Brindle Ltd</CompanyName>"
           "<VendorAddress><Addr1>1 Mill Lane</Addr1><City>Leeds</City><PostalCode>LS1</PostalCode></VendorAddress>"
           "<VendorTypeRef><FullName>Wholesale</FullName></VendorTypeRef><Balance>12.50</Balance></VendorRet>"
           "<EmployeeRet><ListID>70-1</ListID><Name>Ann Lee</Name><FirstName>Ann</FirstName><LastName>Lee</LastName>"
           "<EmployeeAddress><Addr1>2 High St</Addr1><State>WA</State></EmployeeAddress>"
           "<EmployeePayrollInfo><PayPeriod>Biweekly</PayPeriod><ClassRef><ListID>C-1</ListID>"
           "<FullName>Services</FullName></ClassRef><Earnings><PayrollItemWageRef><ListID>W-1</ListID>"
           "<FullName>Hourly Wage</FullName></PayrollItemWageRef><Rate>12.345</Rate></Earnings><Earnings>"
           "<PayrollItemWageRef><FullName>Bonus</FullName></PayrollItemWageRef><RatePercent>5.5%</RatePercent>"
           "</Earnings><SickHours><HoursAvailable>PT8H0M0S</HoursAvailable><AccrualPeriod>EveryPaycheck"
           "</AccrualPeriod><IsResettingHoursEachNewYear>true</IsResettingHoursEachNewYear></SickHours>"
           "<VacationHours><HoursAvailable>PT16H0M0S</HoursAvailable></VacationHours></EmployeePayrollInfo>"
           "</EmployeeRet>"
           "<OtherNameRet><ListID>60-1</ListID><Name>Pat &amp; Co</Name><OtherNameAddress><Addr1>3 Low Rd</Addr1>"
           "</OtherNameAddress><Phone>555</Phone></OtherNameRet>");
     },
     kNames},
    {"Items",
     [] {
       // Covers the two price shapes, SalesOrPurchase and SalesAndPurchase, and three kinds of
       // repetition: group lines, assembly lines, and ItemSalesTaxRef, which here stands directly
       // in its Ret without a line element around it. The second group line has neither a ListID
       // nor a Quantity, so gaps inside a repeated part are compared too.
       return QueryAnswer(
           "<ItemServiceRet><ListID>40-1</ListID><Name>Labour</Name><IsActive>true</IsActive>"
           "<SalesTaxCodeRef><FullName>Non</FullName></SalesTaxCodeRef><SalesOrPurchase><Desc>Hourly</Desc>"
           "<PricePercent>7.5</PricePercent><AccountRef><FullName>Income</FullName></AccountRef></SalesOrPurchase>"
           "</ItemServiceRet>"
           "<ItemNonInventoryRet><ListID>40-2</ListID><Name>Paint</Name><SalesAndPurchase><SalesDesc>Tin</SalesDesc>"
           "<SalesPrice>9.99</SalesPrice><IncomeAccountRef><FullName>Sales</FullName></IncomeAccountRef>"
           "<PurchaseCost>4.00</PurchaseCost><PrefVendorRef><FullName>Brindle</FullName></PrefVendorRef>"
           "</SalesAndPurchase></ItemNonInventoryRet>"
           "<ItemGroupRet><ListID>40-3</ListID><Name>Tools</Name><IsPrintItemsInGroup>true</IsPrintItemsInGroup>"
           "<ItemGroupLine><ItemRef><ListID>80-1</ListID><FullName>Hammer</FullName></ItemRef><Quantity>2</Quantity>"
           "</ItemGroupLine><ItemGroupLine><ItemRef><FullName>Glue</FullName></ItemRef></ItemGroupLine></ItemGroupRet>"
           "<ItemInventoryAssemblyRet><ListID>40-4</ListID><Name>Pad</Name><BuildPoint>10</BuildPoint>"
           "<ItemInventoryAssemblyLine><ItemInventoryRef><FullName>Ream</FullName></ItemInventoryRef>"
           "<Quantity>5</Quantity></ItemInventoryAssemblyLine></ItemInventoryAssemblyRet>"
           "<ItemDiscountRet><ListID>40-5</ListID><Name>Promo</Name><DiscountRatePercent>10%</DiscountRatePercent>"
           "</ItemDiscountRet>"
           "<ItemSalesTaxGroupRet><ListID>40-6</ListID><Name>Combined</Name><ItemSalesTaxRef><ListID>40-7</ListID>"
           "<FullName>State</FullName></ItemSalesTaxRef><ItemSalesTaxRef><FullName>City</FullName></ItemSalesTaxRef>"
           "</ItemSalesTaxGroupRet>");
     },
     kItems},
    {"OtherLists",
     [] {
       // Neither the sales rep nor the to-do has a Name element, so these rows also show that
       // reading does not depend on one.
       return QueryAnswer(
           "<SalesRepRet><ListID>30-1</ListID><Initial>AL</Initial><IsActive>true</IsActive>"
           "<SalesRepEntityRef><FullName>Ann Lee</FullName></SalesRepEntityRef></SalesRepRet>"
           "<SalesTaxCodeRet><ListID>30-2</ListID><Name>Tax</Name><IsTaxable>true</IsTaxable><Desc>Taxable</Desc>"
           "</SalesTaxCodeRet>"
           "<PayrollItemWageRet><ListID>30-3</ListID><Name>Salary</Name><WageType>Bonus</WageType>"
           "<ExpenseAccountRef><FullName>Payroll Expenses:Wages</FullName></ExpenseAccountRef></PayrollItemWageRet>"
           "<ToDoRet><ListID>30-4</ListID><Notes>Call back</Notes><IsDone>false</IsDone>"
           "<ReminderDate>2024-05-01</ReminderDate></ToDoRet>");
     },
     kOtherLists},
};

// Returns a new record of the first kind that accepts the element name. When none does, the
// failure is recorded without stopping, since a fatal assertion cannot be used in a function that
// returns a value, and the first kind is made so that the caller still gets a record.
automation::Ref<Record> RecordFor(std::span<const RecordType* const> kinds, std::string_view element) {
  for (const RecordType* kind : kinds)
    if (kind->IsRetElement(element)) return kind->make();
  ADD_FAILURE() << "no kind reads " << element;
  return kinds.front()->make();
}

class RowReading : public test_support::SessionTest, public testing::WithParamInterface<FamilyAnswer> {
protected:
  void SetUp() override { SetVersion("3.0", "3"); }
};

// Every Ret of the answer read both ways; the saved forms compared.
TEST_P(RowReading, ARowReadsAsItsDomElement) {
  // Both ways start from this one string, so a difference between the saved forms comes from the
  // reading and not from the input.
  const std::string answer = GetParam().answer();
  xmldom::Document document = xmldom::Document::New();
  ASSERT_TRUE(document.LoadXml(answer));
  // Rows are keyed by ListID, which the Rets written out in the table above each carry, with no
  // value repeated inside an answer.
  const ResponseRows rows = ResponseRows::Read(answer, RowKeyRule::ListID);
  ASSERT_FALSE(rows.ParseError().Failed()) << rows.ParseError().reason;
  // Without this an answer with no Rets would pass: the loop would not run and the final count
  // would compare 0 with 0.
  ASSERT_GT(rows.Rows().size(), 0u);

  size_t at = 0;
  // Steps from the root through its child to the response message, whose child elements are the
  // Rets. Ret and row are paired by position alone, so both sides must keep document order.
  for (const xmldom::Node& ret : document.DocumentElement().Child().Child().ChildElements()) {
    // Must come before the index below, which would otherwise read past the end if the DOM held
    // more Rets than there are rows.
    ASSERT_LT(at, rows.Rows().size());
    const automation::Ref<Record> fromDom = RecordFor(GetParam().kinds, ret.ElementBaseName());
    fromDom->ParseRet(ret);
    const automation::Ref<Record> fromRow = RecordFor(GetParam().kinds, ret.ElementBaseName());
    // The index moves on here, once per Ret; a second use of it in the loop body would pair later
    // Rets with the wrong rows.
    fromRow->ParseRet(RowNode::OfRow(rows, rows.Rows()[at++]));
    EXPECT_EQ(fromRow->ObjectState(), foObjectStateClean);
    EXPECT_EQ(test_support::SavedFormOf(fromRow), test_support::SavedFormOf(fromDom));
  }
  // Catches the opposite mismatch, rows left over after the last Ret. For the terms answer the
  // index ends at 2 and there must be 2 rows.
  EXPECT_EQ(at, rows.Rows().size());
}

// The saved form; the description of the error when a record without the
// values its form needs refuses to write it.
std::string SavedFormOrRefusal(const automation::Ref<Record>& record) {
  // Turning the refusal into text lets two records that both refuse be compared by their reason,
  // while one that writes and one that refuses come out different. Exceptions of other types pass
  // through and fail the test.
  try {
    return test_support::SavedFormOf(record);
  } catch (const automation::ComError& refusal) {
    return refusal.Description();
  }
}

// A node that is no element (the text inside a Ret) reads as a Ret without
// elements does.
TEST_P(RowReading, ANodeWithoutElementsReadsAsAnEmptyRet) {
  for (const RecordType* kind : GetParam().kinds) {
    xmldom::Document document = xmldom::Document::New();
    ASSERT_TRUE(document.LoadXml("<Ret>text</Ret>"));
    const automation::Ref<Record> fromText = kind->make();
    // The first child is the text node, not an element. It has to be read before the same document
    // is loaded again below.
    fromText->ParseRet(document.DocumentElement().FirstChild());
    ASSERT_TRUE(document.LoadXml("<Ret/>"));
    const automation::Ref<Record> fromEmpty = kind->make();
    fromEmpty->ParseRet(document.DocumentElement());
    // The two states are compared with each other and not with a fixed value, so the test holds
    // the two inputs to the same outcome without saying which.
    EXPECT_EQ(fromText->ObjectState(), fromEmpty->ObjectState());
    EXPECT_EQ(SavedFormOrRefusal(fromText), SavedFormOrRefusal(fromEmpty));
  }
}

// Each family becomes a test of its own, such as
// Families/RowReading.ARowReadsAsItsDomElement/Terms, so a failure names the family at fault.
INSTANTIATE_TEST_SUITE_P(Families, RowReading, testing::ValuesIn(kFamilies),
                         [](const testing::TestParamInfo<FamilyAnswer>& info) { return info.param.family; });

}  // namespace
}  // namespace pellamor
