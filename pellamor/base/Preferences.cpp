/*
 * Fills a Preferences record from a response element and offers its settings to callers by name.
 * Reading takes two levels: the section parser matches the children of the element and hands each
 * section it keeps to ReadSectionOf, which runs the setting parser over that section. The field
 * constants of PreferencesTable join a setting's key, element and member, and they serve the
 * parsers, the reference getters and the automation member table alike. Two settings are read by
 * functions of their own because their arrival changes more than one value, in one case a value of
 * the session.
 */
#include "pellamor/base/Preferences.h"

#include "pellamor/base/Fields.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"

namespace pellamor {

using automation::Ref;

// Holds the fields first and the reader arrays after them, an order the language requires: an
// initializer in the class body sees only the members declared above it. A new setting that is
// read and published in the plain way needs three entries: a field here, a Reads line in Settings
// and a record::Get line in Members.
struct PreferencesTable : record::Table<Preferences> {
  using P = Preferences;

  // The fields are static constexpr because Members passes their addresses as template arguments,
  // which only objects of static storage allow.
  static constexpr Field IsUsingAccountNumbers =
      Field::Property(Keys::IsUsingAccountNumbers, &P::isUsingAccountNumbers_);
  static constexpr Field IsRequiringAccounts = Field::Property(Keys::IsRequiringAccounts, &P::isRequiringAccounts_);
  static constexpr Field IsUsingClassTracking = Field::Property(Keys::IsUsingClassTracking, &P::isUsingClassTracking_);
  static constexpr Field IsUsingAuditTrail = Field::Property(Keys::IsUsingAuditTrail, &P::isUsingAuditTrail_);
  // The response spells this setting differently from its key, so Element states the name to
  // match. Callers still find it under the key: IsAssigningJournalEntryNumbers comes in,
  // IsAssigningJournalNumbers goes out.
  static constexpr Field IsAssigningJournalNumbers =
      Field::Property(Keys::IsAssigningJournalNumbers, &P::isAssigningJournalNumbers_)
          .Element("IsAssigningJournalEntryNumbers");
  static constexpr Field ClosingDate = Field::Property(Keys::ClosingDate, &P::closingDate_);
  static constexpr Field AnnualInterestRate = Field::Property(Keys::AnnualInterestRate, &P::annualInterestRate_);
  static constexpr Field MinimumFinanceCharge =
      Field::Property(Keys::MinimumFinanceCharge, &P::minimumFinanceCharge_).Element("MinFinanceCharge");
  static constexpr Field GracePeriod = Field::Property(Keys::GracePeriod, &P::gracePeriod_);
  static constexpr Field IsAssessingForOverdueCharges =
      Field::Property(Keys::IsAssessingForOverdueCharges, &P::isAssessingForOverdueCharges_);
  // Codes ties the field to the enumeration its values belong to, as for the report bases, the
  // sales tax payment and the day of the week below.
  static constexpr Field CalculateChargesFrom =
      Field::Property(Keys::CalculateChargesFrom, &P::calculateChargesFrom_).Codes(foeCalculateChargesFrom);
  static constexpr Field IsMarkedToBePrinted = Field::Property(Keys::IsMarkedToBePrinted, &P::isMarkedToBePrinted_);
  static constexpr Field IsUsingEstimates = Field::Property(Keys::IsUsingEstimates, &P::isUsingEstimates_);
  static constexpr Field IsUsingProgressInvoicing =
      Field::Property(Keys::IsUsingProgressInvoicing, &P::isUsingProgressInvoicing_);
  static constexpr Field IsPrintingItemsWithZeroAmounts =
      Field::Property(Keys::IsPrintingItemsWithZeroAmounts, &P::isPrintingItemsWithZeroAmounts_);
  static constexpr Field IsUsingInventory = Field::Property(Keys::IsUsingInventory, &P::isUsingInventory_);
  static constexpr Field DaysBillsAreDue = Field::Property(Keys::DaysBillsAreDue, &P::daysBillsAreDue_);
  static constexpr Field IsAutomaticallyUsingDiscounts =
      Field::Property(Keys::IsAutomaticallyUsingDiscounts, &P::isAutomaticallyUsingDiscounts_);
  static constexpr Field AgingReportBasis =
      Field::Property(Keys::AgingReportBasis, &P::agingReportBasis_).Codes(foeAgingReportBasis);
  static constexpr Field SummaryReportBasis =
      Field::Property(Keys::SummaryReportBasis, &P::summaryReportBasis_).Codes(foeSummaryReportBasis);
  static constexpr Field DefaultFOB = Field::Property(Keys::DefaultFOB, &P::defaultFOB_);
  static constexpr Field DefaultMarkup = Field::Property(Keys::DefaultMarkup, &P::defaultMarkup_);
  static constexpr Field IsTrackingReimbursedExpensesAsIncome =
      Field::Property(Keys::IsTrackingReimbursedExpensesAsIncome, &P::isTrackingReimbursedExpensesAsIncome_);
  static constexpr Field IsAutoApplyingPayments =
      Field::Property(Keys::IsAutoApplyingPayments, &P::isAutoApplyingPayments_);
  static constexpr Field PaySalesTax = Field::Property(Keys::PaySalesTax, &P::paySalesTax_).Codes(foePaySalesTax);
  // Settings takes only the element name from this field. The value is stored by
  // ReadFirstDayOfWeek, which passes the whole field on, Codes included.
  static constexpr Field FirstDayOfWeek =
      Field::Property(Keys::FirstDayOfWeek, &P::firstDayOfWeek_).Codes(foeDayOfWeek);
  // No entry in Settings reads this field, since ReadFirstDayOfWeek sets its member. The field is
  // there so that Members can publish the flag.
  static constexpr Field TimeTrackingEnabled = Field::Property(Keys::TimeTrackingEnabled, &P::timeTrackingEnabled_);
  // This field and the next serve reading alone. Members publishes both settings through the
  // getters that check the version, not through record::Get.
  static constexpr Field IsAutomaticLoginAllowed =
      Field::Property(Keys::IsAutomaticLoginAllowed, &P::isAutomaticLoginAllowed_);
  static constexpr Field AutomaticLoginUserName =
      Field::Property(Keys::AutomaticLoginUserName, &P::automaticLoginUserName_);
  static constexpr Field IsSensitiveDataAccessAllowed =
      Field::Property(Keys::IsSensitiveDataAccessAllowed, &P::isSensitiveDataAccessAllowed_)
          .Element("IsPersonalDataAccessAllowed");

  // A reference names its element outright, with the Ref ending that the key lacks, and then the
  // list in which the referenced record stands.
  static constexpr Field FinanceChargeAccount =
      Field::Reference(Keys::FinanceChargeAccount, "FinanceChargeAccountRef", &P::financeChargeAccount_,
                       foListAccounts);
  static constexpr Field DefaultDiscountAccount =
      Field::Reference(Keys::DefaultDiscountAccount, "DefaultDiscountAccountRef", &P::defaultDiscountAccount_,
                       foListAccounts);
  static constexpr Field DefaultShipMethod =
      Field::Reference(Keys::DefaultShipMethod, "DefaultShipMethodRef", &P::defaultShipMethod_, foListShipMethods);
  // The default sales tax item belongs to the item list, while the two tax codes below belong to
  // foListSalesTaxCodes; the lists must not be exchanged.
  static constexpr Field DefaultItemSalesTax =
      Field::Reference(Keys::DefaultItemSalesTax, "DefaultItemSalesTaxRef", &P::defaultItemSalesTax_, foListItems);
  static constexpr Field DefaultTaxableSalesTaxCode =
      Field::Reference(Keys::DefaultTaxableSalesTaxCode, "DefaultTaxableSalesTaxCodeRef", &P::defaultTaxableSalesTaxCode_,
                       foListSalesTaxCodes);
  static constexpr Field DefaultNonTaxableSalesTaxCode =
      Field::Reference(Keys::DefaultNonTaxableSalesTaxCode, "DefaultNonTaxableSalesTaxCodeRef", &P::defaultNonTaxableSalesTaxCode_,
                       foListSalesTaxCodes);

  // The sections of a PreferencesRet. Every setting is accepted in any of
  // them; the product's tax section holds nothing the library keeps.
  // clang-format off
  static constexpr Reader Sections[] = {
      Reads("AccountingPreferences", &P::ReadSectionOf),
      Reads("FinanceChargePreferences", &P::ReadSectionOf),
      Reads("JobsAndEstimatesPreferences", &P::ReadSectionOf),
      Reads("PurchasesAndVendorsPreferences", &P::ReadSectionOf),
      Reads("ReportsPreferences", &P::ReadSectionOf),
      Reads("SalesAndCustomersPreferences", &P::ReadSectionOf),
      Reads("SalesTaxPreferences", &P::ReadSectionOf),
      Reads("TimeTrackingPreferences", &P::ReadSectionOf),
      Reads("CurrentAppAccessRights", &P::ReadSectionOf),
      Skips("TaxPreferences"),
  };
  // clang-format on

  // clang-format off
  static constexpr Reader Settings[] = {
      Reads(IsUsingAccountNumbers),
      Reads(IsRequiringAccounts),
      Reads(IsUsingClassTracking),
      Reads(IsUsingAuditTrail),
      Reads(IsAssigningJournalNumbers),
      Reads(ClosingDate),
      Reads(AnnualInterestRate),
      Reads(MinimumFinanceCharge),
      Reads(GracePeriod),
      Reads(FinanceChargeAccount),
      Reads(IsAssessingForOverdueCharges),
      Reads(CalculateChargesFrom),
      Reads(IsMarkedToBePrinted),
      Reads(IsUsingEstimates),
      Reads(IsUsingProgressInvoicing),
      Reads(IsPrintingItemsWithZeroAmounts),
      Reads(IsUsingInventory),
      Reads(DaysBillsAreDue),
      Reads(IsAutomaticallyUsingDiscounts),
      Reads(DefaultDiscountAccount),
      Reads(AgingReportBasis),
      Reads(SummaryReportBasis),
      Reads(DefaultShipMethod),
      Reads(DefaultFOB),
      Reads(DefaultMarkup),
      Reads(IsTrackingReimbursedExpensesAsIncome),
      Reads(IsAutoApplyingPayments),
      Reads(DefaultItemSalesTax),
      Reads(PaySalesTax),
      Reads(DefaultTaxableSalesTaxCode),
      Reads(DefaultNonTaxableSalesTaxCode),
      Reads(FirstDayOfWeek.element, &P::ReadFirstDayOfWeek),
      Reads(IsAutomaticLoginAllowed),
      Reads(AutomaticLoginUserName),
      Reads(IsSensitiveDataAccessAllowed.element, &P::ReadPersonalDataAccess),
      // Multiple currencies and units of measure are not kept.
      Skips("IsUsingMulticurrency"),
      Skips("IsUsingUnitsOfMeasure"),
      Skips("HomeCurrencyRef"),
      Skips("IsUsingForeignPricesOnItems"),
      Skips("ForeignCurrencyRef"),
  };
  // clang-format on

  static const record::Parser<Preferences>& SectionParser() {
    // Built on the first call and shared by every later read; the language makes that first
    // construction happen once even when threads race for it.
    static const record::Parser<Preferences> parser(Sections, "Preferences");
    return parser;
  }
  static const record::Parser<Preferences>& SettingParser() {
    // Kept apart from the section parser because settings stand one level deeper. PaySalesTax
    // inside SalesTaxPreferences, for example, is reached through ReadSectionOf and then matched
    // here, ending in paySalesTax_.
    static const record::Parser<Preferences> parser(Settings, "Preferences");
    return parser;
  }
};

Preferences::Preferences() = default;

Preferences::~Preferences() = default;

// The version check comes before the value is touched. Members binds this getter, so automation
// callers pass the same check as C++ callers.
bool Preferences::IsAutomaticLoginAllowed() const {
  RequireVersion(FwXML(2));
  return isAutomaticLoginAllowed_;
}

std::string Preferences::AutomaticLoginUserName() const {
  RequireVersion(FwXML(2));
  return automaticLoginUserName_;
}

// The check guards only this getter. Reading a response stores the setting and passes it to the
// session whatever the version.
bool Preferences::IsSensitiveDataAccessAllowed() const {
  RequireVersion(FwXML(2));
  return isSensitiveDataAccessAllowed_;
}

// Each of these six getters picks its reference by the field constant and returns the full name as
// text, not the reference itself.
std::string Preferences::FinanceChargeAccount() const { return record::RefOf(*this, PreferencesTable::FinanceChargeAccount).FullName(); }
std::string Preferences::DefaultDiscountAccount() const { return record::RefOf(*this, PreferencesTable::DefaultDiscountAccount).FullName(); }
std::string Preferences::DefaultShipMethod() const { return record::RefOf(*this, PreferencesTable::DefaultShipMethod).FullName(); }
std::string Preferences::DefaultItemSalesTax() const { return record::RefOf(*this, PreferencesTable::DefaultItemSalesTax).FullName(); }
std::string Preferences::DefaultTaxableSalesTaxCode() const { return record::RefOf(*this, PreferencesTable::DefaultTaxableSalesTaxCode).FullName(); }
std::string Preferences::DefaultNonTaxableSalesTaxCode() const { return record::RefOf(*this, PreferencesTable::DefaultNonTaxableSalesTaxCode).FullName(); }

// Wraps the DOM element as a row, the form both parsers work on. The RowRef is a temporary that
// lives to the end of the full expression, and so for the whole read. The result is 0 whatever the
// element held, so it tells the caller nothing about what was found.
int32_t Preferences::FromDom(const xmldom::Node& preferencesRet) {
  PreferencesTable::SectionParser().Read(*this, RowRef::OfElement(preferencesRet).Node());
  return 0;
}

// One parser serves all sections, so a setting is matched by its name alone and the section it
// came from is not passed on.
void Preferences::ReadSection(const RowNode& section) { PreferencesTable::SettingParser().Read(*this, section); }

// Has the shape the reader arrays take, a record and a node, and forwards to the member function.
void Preferences::ReadSectionOf(Preferences& preferences, const RowNode& section) {
  preferences.ReadSection(section);
}

// Only time tracking reports a first day of the week.
void Preferences::ReadFirstDayOfWeek(Preferences& preferences, const RowNode& element) {
  // The flag follows from the element being there, not from its value, and is set first: it stays
  // true even if reading the day then throws. A response without the element leaves the flag as it
  // was.
  preferences.timeTrackingEnabled_ = true;
  record::detail::ReadField(preferences, PreferencesTable::FirstDayOfWeek, element);
}

// Settings names this function in place of the field, so the ordinary storing of the value has to
// be done here as well.
void Preferences::ReadPersonalDataAccess(Preferences& preferences, const RowNode& element) {
  record::detail::ReadField(preferences, PreferencesTable::IsSensitiveDataAccessAllowed, element);
  // Must follow ReadField, since it copies the member just stored. False is copied as well as
  // true, and the session value is overwritten at each such read: if one record reads true and a
  // later one false in the same session, false remains.
  Session().personalDataAccess = preferences.isSensitiveDataAccessAllowed_;
}

// The table is built on the first call and shared by all Preferences objects; the pointer stays
// valid without the caller owning it. The three settings that need a version go through their
// getters, the others straight through their fields. UserData alone has a Let entry, so every
// other name in the table can only be read. A setting that gains a version check must move from
// record::Get to its getter, or automation callers would pass it by.
const automation::MemberTable* Preferences::Members() const noexcept {
  using namespace automation;
  using T = PreferencesTable;
  // clang-format off
  static const MemberTable table("Preferences", {
      Get<&Preferences::IsAutomaticLoginAllowed>("IsAutomaticLoginAllowed"),
      Get<&Preferences::AutomaticLoginUserName>("AutomaticLoginUserName"),
      Get<&Preferences::IsSensitiveDataAccessAllowed>("IsSensitiveDataAccessAllowed"),
      Get<&Preferences::ObjectState>("ObjectState"),
      Get<&Preferences::UserData>("UserData"),
      Let<&Preferences::SetUserData>("UserData"),
      record::Get<&T::IsUsingAccountNumbers>(),
      record::Get<&T::IsRequiringAccounts>(),
      record::Get<&T::IsUsingClassTracking>(),
      record::Get<&T::IsUsingAuditTrail>(),
      record::Get<&T::IsAssigningJournalNumbers>(),
      record::Get<&T::ClosingDate>(),
      record::Get<&T::AnnualInterestRate>(),
      record::Get<&T::MinimumFinanceCharge>(),
      record::Get<&T::GracePeriod>(),
      record::Get<&T::FinanceChargeAccount>(),
      record::Get<&T::IsAssessingForOverdueCharges>(),
      record::Get<&T::CalculateChargesFrom>(),
      record::Get<&T::IsMarkedToBePrinted>(),
      record::Get<&T::IsUsingEstimates>(),
      record::Get<&T::IsUsingProgressInvoicing>(),
      record::Get<&T::IsPrintingItemsWithZeroAmounts>(),
      record::Get<&T::IsUsingInventory>(),
      record::Get<&T::DaysBillsAreDue>(),
      record::Get<&T::IsAutomaticallyUsingDiscounts>(),
      record::Get<&T::DefaultDiscountAccount>(),
      record::Get<&T::AgingReportBasis>(),
      record::Get<&T::SummaryReportBasis>(),
      record::Get<&T::DefaultShipMethod>(),
      record::Get<&T::DefaultFOB>(),
      record::Get<&T::DefaultMarkup>(),
      record::Get<&T::IsTrackingReimbursedExpensesAsIncome>(),
      record::Get<&T::IsAutoApplyingPayments>(),
      record::Get<&T::DefaultItemSalesTax>(),
      record::Get<&T::PaySalesTax>(),
      record::Get<&T::DefaultTaxableSalesTaxCode>(),
      record::Get<&T::DefaultNonTaxableSalesTaxCode>(),
      record::Get<&T::FirstDayOfWeek>(),
      record::Get<&T::TimeTrackingEnabled>(),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
