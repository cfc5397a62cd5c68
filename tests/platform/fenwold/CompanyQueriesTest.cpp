// The queries about the product and the company: host, company (with its
// custom fields), preferences and company activity.
#include <gtest/gtest.h>

#include "platform/fenwold/CompanyFile.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

// Adds nothing to ProductTest and only gives these tests a suite name of their own. Most tests
// send a request and compare the answer as one string, so element order, number format and status
// text are all part of what they hold fixed. Where no request here sets a value, the test writes
// it through a CompanyFile opened on the same path and then queries it.
class CompanyQueriesTest : public ProductTest {};

// The versions are set bare but expected with a prefix: "1.0" is answered as "CA1.0". Edition and
// country are both "CA" here, so the test does not tell which of them supplies the prefix. The
// version numbers 13 and 0 are not set here, so a change to them elsewhere fails this test.
TEST_F(CompanyQueriesTest, HostQueryAnswersTheProductAndItsEdition) {
  HostSettings host;
  host.productName = "Fenwold Pro 2005 Canadian Edition";
  host.fwxmlVersions = {"1.0", "1.1", "2.0"};
  host.edition = "CA";
  host.country = "CA";
  Faults().OverrideHost(host);
  // The spaces around the equals sign in requestID are deliberate: the attribute is still read,
  // and comes back in the answer without them.
  EXPECT_EQ(Send("<HostQueryRq requestID = \"1\"></HostQueryRq>", "CA2.0"),
            "<HostQueryRs requestID=\"1\" statusCode=\"0\" statusSeverity=\"Info\" "
            "statusMessage=\"Status OK\">"
            "<HostRet>"
            "<ProductName>Fenwold Pro 2005 Canadian Edition</ProductName>"
            "<MajorVersion>13</MajorVersion>"
            "<MinorVersion>0</MinorVersion>"
            "<Country>CA</Country>"
            "<SupportedFWXMLVersion>CA1.0</SupportedFWXMLVersion>"
            "<SupportedFWXMLVersion>CA1.1</SupportedFWXMLVersion>"
            "<SupportedFWXMLVersion>CA2.0</SupportedFWXMLVersion>"
            "<IsAutomaticLogin>false</IsAutomaticLogin>"
            "<FWFileMode>SingleUser</FWFileMode>"
            "</HostRet>"
            "</HostQueryRs>");
}

// Shows that a custom field is answered only to a query that names its owner: the same stored
// value is asked for with its owner, with no owner and with owner 0.
TEST_F(CompanyQueriesTest, CompanyQueryAnswersTheCompanyWithTheValuesOfTheOwnersAskedFor) {
  const std::string guid = "{4F1C1D2A-8B7E-4E55-9C21-6A0B3D9E7F10}";
  // One message carries both requests, the definition first, because the value refers to it by
  // owner and name. The answer is not looked at, so a failed add shows only in the comparison
  // below.
  Send("<DataExtDefAddRq><DataExtDefAdd><OwnerID>" + guid +
       "</OwnerID><DataExtName>fwtdLockTimeStamp</DataExtName><DataExtType>STR255TYPE</DataExtType>"
       "<AssignToObject>Company</AssignToObject></DataExtDefAdd></DataExtDefAddRq>"
       "<DataExtAddRq><DataExtAdd><OwnerID>" + guid +
       "</OwnerID><DataExtName>fwtdLockTimeStamp</DataExtName><OtherDataExtType>Company"
       "</OtherDataExtType><DataExtValue>2024-03-14 09:26:53|anna</DataExtValue></DataExtAdd>"
       "</DataExtAddRq>");
  // The answered field joins both requests: its type comes from the definition, its text from the
  // added value. The owner is spelled out again in the expected text, so a change to guid must be
  // made there too.
  EXPECT_EQ(Send("<CompanyQueryRq><OwnerID>" + guid + "</OwnerID></CompanyQueryRq>"),
            "<CompanyQueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">"
            "<CompanyRet>"
            "<CompanyName>Harbour Lights</CompanyName>"
            "<FirstMonthFiscalYear>January</FirstMonthFiscalYear>"
            "<FirstMonthIncomeTaxYear>January</FirstMonthIncomeTaxYear>"
            "<TaxForm>OtherOrNone</TaxForm>"
            "<IsSampleCompany>false</IsSampleCompany>"
            "<DataExtRet>"
            "<OwnerID>{4F1C1D2A-8B7E-4E55-9C21-6A0B3D9E7F10}</OwnerID>"
            "<DataExtName>fwtdLockTimeStamp</DataExtName>"
            "<DataExtType>STR255TYPE</DataExtType>"
            "<DataExtValue>2024-03-14 09:26:53|anna</DataExtValue>"
            "</DataExtRet>"
            "</CompanyRet>"
            "</CompanyQueryRs>");
  // The value is still stored at this point, so a count of 0 means it was held back, not that it
  // was absent.
  EXPECT_EQ(Count(Send("<CompanyQueryRq></CompanyQueryRq>"), "//DataExtRet"), 0);
  EXPECT_EQ(Count(Send("<CompanyQueryRq><OwnerID>0</OwnerID></CompanyQueryRq>"), "//DataExtRet"), 0);
}

// Nothing is set up first, so these are the values a company starts with. Changing one of those
// defaults, or writing a rate as 0 instead of 0.00, fails the comparison.
TEST_F(CompanyQueriesTest, PreferencesQueryAnswersTheNewCompanysPreferences) {
  EXPECT_EQ(Send("<PreferencesQueryRq></PreferencesQueryRq>"),
            "<PreferencesQueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">"
            "<PreferencesRet>"
            "<AccountingPreferences>"
            "<IsUsingAccountNumbers>false</IsUsingAccountNumbers>"
            "<IsRequiringAccounts>true</IsRequiringAccounts>"
            "<IsUsingClassTracking>false</IsUsingClassTracking>"
            "<IsUsingAuditTrail>false</IsUsingAuditTrail>"
            "<IsAssigningJournalEntryNumbers>true</IsAssigningJournalEntryNumbers>"
            "</AccountingPreferences>"
            "<FinanceChargePreferences>"
            "<AnnualInterestRate>0.00</AnnualInterestRate>"
            "<MinFinanceCharge>0.00</MinFinanceCharge>"
            "<GracePeriod>0</GracePeriod>"
            "<IsAssessingForOverdueCharges>false</IsAssessingForOverdueCharges>"
            "<CalculateChargesFrom>DueDate</CalculateChargesFrom>"
            "<IsMarkedToBePrinted>false</IsMarkedToBePrinted>"
            "</FinanceChargePreferences>"
            "<JobsAndEstimatesPreferences>"
            "<IsUsingEstimates>false</IsUsingEstimates>"
            "<IsUsingProgressInvoicing>false</IsUsingProgressInvoicing>"
            "<IsPrintingItemsWithZeroAmounts>false</IsPrintingItemsWithZeroAmounts>"
            "</JobsAndEstimatesPreferences>"
            "<PurchasesAndVendorsPreferences>"
            "<IsUsingInventory>false</IsUsingInventory>"
            "<DaysBillsAreDue>10</DaysBillsAreDue>"
            "<IsAutomaticallyUsingDiscounts>false</IsAutomaticallyUsingDiscounts>"
            "</PurchasesAndVendorsPreferences>"
            "<ReportsPreferences>"
            "<AgingReportBasis>AgeFromDueDate</AgingReportBasis>"
            "<SummaryReportBasis>Accrual</SummaryReportBasis>"
            "</ReportsPreferences>"
            "<SalesAndCustomersPreferences>"
            "<IsTrackingReimbursedExpensesAsIncome>false</IsTrackingReimbursedExpensesAsIncome>"
            "<IsAutoApplyingPayments>true</IsAutoApplyingPayments>"
            "</SalesAndCustomersPreferences>"
            "<CurrentAppAccessRights>"
            "<IsAutomaticLoginAllowed>false</IsAutomaticLoginAllowed>"
            "<IsPersonalDataAccessAllowed>true</IsPersonalDataAccessAllowed>"
            "</CurrentAppAccessRights>"
            "</PreferencesRet>"
            "</PreferencesQueryRs>");
}

// A company without recorded times still answers with status 0 and an empty CompanyActivityRet,
// not with an error or empty time elements.
TEST_F(CompanyQueriesTest, CompanyActivityQueryAnswersTheTimesTheFileHolds) {
  EXPECT_EQ(Send("<CompanyActivityQueryRq></CompanyActivityQueryRq>"),
            "<CompanyActivityQueryRs statusCode=\"0\" statusSeverity=\"Info\" "
            "statusMessage=\"Status OK\"><CompanyActivityRet></CompanyActivityRet>"
            "</CompanyActivityQueryRs>");
  // The temporary CompanyFile is destroyed at the end of this statement, before the next query.
  // The order of the two times matters: the first is answered as LastRestoreTime, the second as
  // LastCondenseTime.
  CompanyFile(CompanyPath()).SetActivity({"2023-12-01T17:00:00", "2024-01-15T08:30:00"});
  EXPECT_EQ(Send("<CompanyActivityQueryRq></CompanyActivityQueryRq>"),
            "<CompanyActivityQueryRs statusCode=\"0\" statusSeverity=\"Info\" "
            "statusMessage=\"Status OK\"><CompanyActivityRet>"
            "<LastRestoreTime>2023-12-01T17:00:00</LastRestoreTime>"
            "<LastCondenseTime>2024-01-15T08:30:00</LastCondenseTime>"
            "</CompanyActivityRet></CompanyActivityQueryRs>");
}

TEST_F(CompanyQueriesTest, CompanyRecordAndPreferencesPersistInTheFile) {
  {
    // The block ends this object's life before Reopen() is called, so the queries below cannot
    // depend on it.
    CompanyFile file(CompanyPath());
    file.SetCompanyRet("<CompanyRet><CompanyName>Renamed Ltd</CompanyName></CompanyRet>");
    // The preferences of a new company, as listed above, have no TimeTrackingPreferences, so
    // finding FirstDayOfWeek later proves that the answer comes from this write.
    file.SetPreferencesRet("<PreferencesRet><TimeTrackingPreferences><FirstDayOfWeek>Sunday"
                           "</FirstDayOfWeek></TimeTrackingPreferences></PreferencesRet>");
  }
  Reopen();
  EXPECT_EQ(Find(Send("<CompanyQueryRq></CompanyQueryRq>"), "//CompanyName"), "Renamed Ltd");
  EXPECT_EQ(Find(Send("<PreferencesQueryRq></PreferencesQueryRq>"), "//FirstDayOfWeek"), "Sunday");
}

// A filter that one query takes may be refused by another: OwnerID is valid in CompanyQueryRq
// above but not in PreferencesQueryRq. The refusal is raised as an error from Send, not answered
// with a status code, which is why the call is wrapped in a lambda for the matcher to run.
TEST_F(CompanyQueriesTest, QueriesOfTheCompanyTakeNoFilters) {
  for (const char* message : {"<HostQueryRq><MaxReturned>1</MaxReturned></HostQueryRq>",
                              "<PreferencesQueryRq><OwnerID>0</OwnerID></PreferencesQueryRq>",
                              "<CompanyQueryRq><FullName>x</FullName></CompanyQueryRq>"})
    EXPECT_THAT([&] { Send(message); }, RaisesError(processor_errors::MalformedRequest)) << message;
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
