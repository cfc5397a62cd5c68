// The company preferences: a full PreferencesRet read into every setting,
// the conversions that stop the reading, the access rights and their
// version gate, and the session's personal-data flag.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/base/Preferences.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/VersionGates.h"
#include "platform/automation/Dispatch.h"
#include "pellamor/base/RecordValues.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using ::pellamor::test_support::ErrorNumberOf;

// Every setting the library keeps, spread over the sections as the product
// sends them, with the elements it skips and a section it does not know.
constexpr const char* kPreferencesRet = R"(<PreferencesRet>
<AccountingPreferences>
  <IsUsingAccountNumbers>true</IsUsingAccountNumbers>
  <IsRequiringAccounts>TRUE</IsRequiringAccounts>
  <IsUsingClassTracking>1</IsUsingClassTracking>
  <IsUsingAuditTrail>false</IsUsingAuditTrail>
  <IsAssigningJournalEntryNumbers>true</IsAssigningJournalEntryNumbers>
  <ClosingDate>2023-12-31</ClosingDate>
  <IsUsingMulticurrency>false</IsUsingMulticurrency>
  <HomeCurrencyRef><FullName>US Dollar</FullName></HomeCurrencyRef>
</AccountingPreferences>
<FinanceChargePreferences>
  <AnnualInterestRate>18.5%</AnnualInterestRate>
  <MinFinanceCharge>2.50</MinFinanceCharge>
  <GracePeriod>10</GracePeriod>
  <FinanceChargeAccountRef>
    <ListID>80000012-1</ListID><FullName>Finance Charge Income</FullName>
  </FinanceChargeAccountRef>
  <IsAssessingForOverdueCharges>true</IsAssessingForOverdueCharges>
  <CalculateChargesFrom>InvoiceOrBilledDate</CalculateChargesFrom>
  <IsMarkedToBePrinted>true</IsMarkedToBePrinted>
</FinanceChargePreferences>
<JobsAndEstimatesPreferences>
  <IsUsingEstimates>true</IsUsingEstimates>
  <IsUsingProgressInvoicing>true</IsUsingProgressInvoicing>
  <IsPrintingItemsWithZeroAmounts>true</IsPrintingItemsWithZeroAmounts>
</JobsAndEstimatesPreferences>
<PurchasesAndVendorsPreferences>
  <IsUsingInventory>true</IsUsingInventory>
  <DaysBillsAreDue>14</DaysBillsAreDue>
  <IsAutomaticallyUsingDiscounts>true</IsAutomaticallyUsingDiscounts>
  <DefaultDiscountAccountRef><FullName>Discounts Taken</FullName></DefaultDiscountAccountRef>
  <IsUsingUnitsOfMeasure>false</IsUsingUnitsOfMeasure>
</PurchasesAndVendorsPreferences>
<ReportsPreferences>
  <AgingReportBasis>AgeFromTransactionDate</AgingReportBasis>
  <SummaryReportBasis>Cash</SummaryReportBasis>
</ReportsPreferences>
<SalesAndCustomersPreferences>
  <DefaultShipMethodRef><FullName>UPS Ground</FullName></DefaultShipMethodRef>
  <DefaultFOB>Portland</DefaultFOB>
  <DefaultMarkup>12.5%</DefaultMarkup>
  <IsTrackingReimbursedExpensesAsIncome>true</IsTrackingReimbursedExpensesAsIncome>
  <IsAutoApplyingPayments>true</IsAutoApplyingPayments>
  <IsUsingForeignPricesOnItems>false</IsUsingForeignPricesOnItems>
</SalesAndCustomersPreferences>
<SalesTaxPreferences>
  <DefaultItemSalesTaxRef><FullName>Multnomah County</FullName></DefaultItemSalesTaxRef>
  <PaySalesTax>Quarterly</PaySalesTax>
  <DefaultTaxableSalesTaxCodeRef><FullName>Tax</FullName></DefaultTaxableSalesTaxCodeRef>
  <DefaultNonTaxableSalesTaxCodeRef><ListID>70000002-1</ListID></DefaultNonTaxableSalesTaxCodeRef>
</SalesTaxPreferences>
<TaxPreferences><TaxForm>Form1120S</TaxForm></TaxPreferences>
<TimeTrackingPreferences>
  <FirstDayOfWeek>Sunday</FirstDayOfWeek>
</TimeTrackingPreferences>
<PayrollPreferences><IsUsingPayroll>true</IsUsingPayroll></PayrollPreferences>
<CurrentAppAccessRights>
  <IsAutomaticLoginAllowed>true</IsAutomaticLoginAllowed>
  <AutomaticLoginUserName>Anna</AutomaticLoginUserName>
  <IsPersonalDataAccessAllowed>false</IsPersonalDataAccessAllowed>
</CurrentAppAccessRights>
</PreferencesRet>)";

using ::pellamor::test_support::ElementOf;

// One section holding the given settings.
Ref<Preferences> ReadPreferences(const std::string& settings) {
  // The settings go inside AccountingPreferences wherever the product would put them, which works
  // because a setting is found by its element name and not by its section. A value that does not
  // convert raises out of FromDom, so no object is returned then.
  const auto preferences = New<Preferences>();
  preferences->FromDom(ElementOf("<PreferencesRet><AccountingPreferences>" + settings +
                                 "</AccountingPreferences></PreferencesRet>"));
  return preferences;
}

class CompanyPreferences : public test_support::SessionTest {
protected:
  // Version 3.0 lies above the gate on the access rights, so the other tests can read them freely;
  // the gate test lowers the version itself.
  void SetUp() override { SetVersion("3.0", "3"); }
};

TEST_F(CompanyPreferences, AFullPreferencesRetFillsEverySetting) {
  // The flag starts out true because the answer carries IsPersonalDataAccessAllowed as false: only
  // a flag that the reading really overwrote can be false at the end.
  Session().personalDataAccess = true;
  const auto preferences = New<Preferences>();
  // The result is 0 although the answer also holds a section and elements that fill no setting, so
  // an unknown name does not count as a failure.
  EXPECT_EQ(preferences->FromDom(ElementOf(kPreferencesRet)), 0);

  EXPECT_TRUE(preferences->IsUsingAccountNumbers());
  // The answer spells this value TRUE and the next one 1. Both are read as true, so neither the
  // letter case nor the numeric form matters.
  EXPECT_TRUE(preferences->IsRequiringAccounts());
  EXPECT_TRUE(preferences->IsUsingClassTracking());
  EXPECT_FALSE(preferences->IsUsingAuditTrail());
  // The element that feeds this getter is IsAssigningJournalEntryNumbers; the two names differ, so
  // a search for the getter's name does not find the element.
  EXPECT_TRUE(preferences->IsAssigningJournalNumbers());
  EXPECT_EQ(preferences->ClosingDate(), Date::FromParts(2023, 12, 31));
  // The answer says 18.5%, and the percent sign is dropped before the conversion: the setting
  // holds 18.5, not 0.185.
  EXPECT_EQ(preferences->AnnualInterestRate(), Currency::Parse("18.5"));
  EXPECT_EQ(preferences->MinimumFinanceCharge(), Currency::Parse("2.5"));
  EXPECT_EQ(preferences->GracePeriod(), 10);
  // A reference is kept by its FullName. The ListID that stands before it in the same element is
  // not what the getter returns.
  EXPECT_EQ(preferences->FinanceChargeAccount(), "Finance Charge Income");
  EXPECT_TRUE(preferences->IsAssessingForOverdueCharges());
  EXPECT_EQ(preferences->CalculateChargesFrom(), fwInvoiceOrBilledDate);
  EXPECT_TRUE(preferences->IsMarkedToBePrinted());
  EXPECT_TRUE(preferences->IsUsingEstimates());
  EXPECT_TRUE(preferences->IsUsingProgressInvoicing());
  EXPECT_TRUE(preferences->IsPrintingItemsWithZeroAmounts());
  EXPECT_TRUE(preferences->IsUsingInventory());
  EXPECT_EQ(preferences->DaysBillsAreDue(), 14);
  EXPECT_TRUE(preferences->IsAutomaticallyUsingDiscounts());
  EXPECT_EQ(preferences->DefaultDiscountAccount(), "Discounts Taken");
  // The text AgeFromTransactionDate maps to a constant with a shortened name, so enum texts cannot
  // be derived from the constants' names.
  EXPECT_EQ(preferences->AgingReportBasis(), fwAgeFromTxnDate);
  EXPECT_EQ(preferences->SummaryReportBasis(), fwCash);
  EXPECT_EQ(preferences->DefaultShipMethod(), "UPS Ground");
  EXPECT_EQ(preferences->DefaultFOB(), "Portland");
  EXPECT_EQ(preferences->DefaultMarkup(), Currency::Parse("12.5"));
  EXPECT_TRUE(preferences->IsTrackingReimbursedExpensesAsIncome());
  EXPECT_TRUE(preferences->IsAutoApplyingPayments());
  EXPECT_EQ(preferences->DefaultItemSalesTax(), "Multnomah County");
  EXPECT_EQ(preferences->PaySalesTax(), fwPayQuarterly);
  EXPECT_EQ(preferences->DefaultTaxableSalesTaxCode(), "Tax");
  // This reference carries only a ListID, so the setting stays empty and does not fall back to the
  // ID.
  EXPECT_EQ(preferences->DefaultNonTaxableSalesTaxCode(), "");
  EXPECT_EQ(preferences->FirstDayOfWeek(), Sunday);
  // No element of this name is in the answer. The value is true here, after a read with a
  // TimeTrackingPreferences section, and false on an object that has read nothing.
  EXPECT_TRUE(preferences->TimeTrackingEnabled());
  EXPECT_TRUE(preferences->IsAutomaticLoginAllowed());
  EXPECT_EQ(preferences->AutomaticLoginUserName(), "Anna");
  // The element IsPersonalDataAccessAllowed has two effects: it fills this setting and it sets the
  // flag of the session, which the next check looks at.
  EXPECT_FALSE(preferences->IsSensitiveDataAccessAllowed());
  EXPECT_FALSE(Session().personalDataAccess);
  // Reading leaves the state at New, the same as on an object that has read nothing, so the state
  // does not tell whether the preferences were loaded.
  EXPECT_EQ(preferences->ObjectState(), foObjectStateNew);
}

TEST_F(CompanyPreferences, LateBoundMembersStandInSlotOrder) {
  const auto preferences = New<Preferences>();
  preferences->FromDom(ElementOf(kPreferencesRet));
  const auto& slots = preferences->Members()->Slots();
  // The count together with the first, a middle and the last position pins the order: a member
  // inserted, removed or moved across one of these positions shifts a name and fails here.
  ASSERT_EQ(slots.size(), 39u);
  EXPECT_EQ(slots[0].name, "IsAutomaticLoginAllowed");
  EXPECT_EQ(slots[15].name, "FinanceChargeAccount");
  EXPECT_EQ(slots[38].name, "TimeTrackingEnabled");
  EXPECT_EQ(automation::Invoke(preferences, "DefaultShipMethod").ToString(), "UPS Ground");
  // An enum setting comes back through a late-bound call as its plain number, so it is compared as
  // a long and not as text.
  EXPECT_EQ(automation::Invoke(preferences, "PaySalesTax").ToLong(), fwPayQuarterly);
  EXPECT_EQ(automation::Invoke(preferences, "IsAssigningJournalNumbers").ToBool(), true);
  // UserData can be put as well as read late bound, and it gives back the value that the caller
  // stored, here 42.
  automation::PutProperty(*preferences, "UserData", 42);
  EXPECT_EQ(automation::Invoke(preferences, "UserData").ToLong(), 42);
}

TEST_F(CompanyPreferences, UnreadPreferencesAreEmpty) {
  const auto preferences = New<Preferences>();
  EXPECT_FALSE(preferences->IsUsingInventory());
  EXPECT_EQ(preferences->GracePeriod(), 0);
  EXPECT_EQ(preferences->AnnualInterestRate(), Currency());
  EXPECT_TRUE(preferences->ClosingDate().IsZero());
  EXPECT_EQ(preferences->DefaultShipMethod(), "");
  // The value-initialized enum is its zero value, which is what an unread enum setting reports; a
  // caller must not take it for a choice the company made.
  EXPECT_EQ(preferences->PaySalesTax(), foEnumPaySalesTax{});
  EXPECT_EQ(preferences->ObjectState(), foObjectStateNew);
  EXPECT_FALSE(preferences->TimeTrackingEnabled());
}

TEST_F(CompanyPreferences, AccessRightsNeedFwXML2) {
  const auto preferences = New<Preferences>();
  // The object was made under version 3.0 and the version drops only now. The getters still raise,
  // so the gate looks at the session's version at each call and not at the one in force at
  // construction.
  SetVersion("1.1", "1.1");
  EXPECT_EQ(ErrorNumberOf([&] { preferences->IsAutomaticLoginAllowed(); }), errors::FeatureNotSupported.number);
  EXPECT_EQ(ErrorNumberOf([&] { preferences->AutomaticLoginUserName(); }), errors::FeatureNotSupported.number);
  EXPECT_EQ(ErrorNumberOf([&] { preferences->IsSensitiveDataAccessAllowed(); }),
            errors::FeatureNotSupported.number);
  // Version 2 is the first of those tried here that passes the gate. The value is then plain
  // false, since nothing was read into the object.
  SetVersion("2.0", "2");
  EXPECT_FALSE(preferences->IsAutomaticLoginAllowed());
}

TEST_F(CompanyPreferences, SettingsAreTakenFromWhicheverSectionHoldsThem) {
  const auto preferences = New<Preferences>();
  // In the full answer GracePeriod stands under FinanceChargePreferences and IsUsingInventory
  // under PurchasesAndVendorsPreferences. Both are taken here from ReportsPreferences, so moving
  // an element to another section does not lose it.
  preferences->ReadSection(RowRef::OfElement(ElementOf("<ReportsPreferences><GracePeriod>5</GracePeriod>"
                                                       "<IsUsingInventory>true</IsUsingInventory></ReportsPreferences>"))
                               .Node());
  EXPECT_EQ(preferences->GracePeriod(), 5);
  EXPECT_TRUE(preferences->IsUsingInventory());
}

TEST_F(CompanyPreferences, AmountsDropTheirPercentAndAnEmptyOneIsZero) {
  EXPECT_EQ(ReadPreferences("<AnnualInterestRate>1.5%</AnnualInterestRate>")->AnnualInterestRate(),
            Currency::Parse("1.5"));
  // An empty amount element is no type mismatch: it reads as the zero Currency, unlike text such
  // as ten in an integer setting.
  EXPECT_EQ(ReadPreferences("<AnnualInterestRate></AnnualInterestRate>")->AnnualInterestRate(), Currency());
}

TEST_F(CompanyPreferences, TheFirstValueThatDoesNotConvertStopsTheReading) {
  // The three cases fail in different ways: a text that names no enum value, a text that is no
  // number, and a number that is too large for its setting, since 40000 reads as a number yet
  // overflows.
  const struct {
    const char* bad;
    int32_t error;
  } cases[] = {
      {"<PaySalesTax>Weekly</PaySalesTax>", errors::InvalidEnumString.number},
      {"<GracePeriod>ten</GracePeriod>", automation::errors::TypeMismatch},
      {"<GracePeriod>40000</GracePeriod>", automation::errors::Overflow},
  };
  for (const auto& c : cases) {
    const auto preferences = New<Preferences>();
    // The bad value stands between two good ones, so the state of each neighbour shows how far the
    // reading came before the error.
    const std::string settings =
        std::string("<IsUsingInventory>true</IsUsingInventory>") + c.bad + "<DaysBillsAreDue>14</DaysBillsAreDue>";
    EXPECT_EQ(ErrorNumberOf([&] {
                preferences->FromDom(ElementOf("<PreferencesRet><AccountingPreferences>" + settings +
                                               "</AccountingPreferences></PreferencesRet>"));
              }),
              c.error)
        << c.bad;
    // What was read before the error stays in the object; nothing is rolled back. A caller that
    // catches the error holds partly filled preferences.
    EXPECT_TRUE(preferences->IsUsingInventory()) << c.bad;
    // The element says 14, but it stands after the bad value and was not reached, so the setting
    // keeps its initial 0.
    EXPECT_EQ(preferences->DaysBillsAreDue(), 0) << c.bad;
  }
}

TEST_F(CompanyPreferences, ThePersonalDataFlagKeepsTheLastValueRead) {
  Session().personalDataAccess = false;
  ReadPreferences("<IsPersonalDataAccessAllowed>true</IsPersonalDataAccessAllowed>");
  EXPECT_TRUE(Session().personalDataAccess);
  // An answer without the element leaves the flag as it was. The flag belongs to the session, so
  // it also outlives the Preferences object that set it, which is gone after each of these calls.
  ReadPreferences("<IsUsingInventory>true</IsUsingInventory>");
  EXPECT_TRUE(Session().personalDataAccess);
  ReadPreferences("<IsPersonalDataAccessAllowed>false</IsPersonalDataAccessAllowed>");
  EXPECT_FALSE(Session().personalDataAccess);
  // The check reads the same session flag, so after a read of false it raises AccessDenied without
  // needing any Preferences object.
  EXPECT_EQ(ErrorNumberOf([] { CheckSensitiveDataAccess(); }), errors::AccessDenied.number);
}

}  // namespace
}  // namespace pellamor
