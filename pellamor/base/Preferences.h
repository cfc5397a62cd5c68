// The company file's preferences as the product reports them in its
// PreferencesRet: accounting, finance-charge, jobs-and-estimates, purchase,
// report, sales, sales-tax and time-tracking settings and the access rights
// of the connected application.
//
// The company creates its preferences on first use and the start-up
// preferences query fills them once; the library never sends them back.
// Records and transactions read them for their defaults.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor::xmldom {
class Node;
}

namespace pellamor {

class pmListObjectRef;
class RowNode;

class PELLAMOR_API Preferences : public LibraryObject {
public:
  Preferences();
  ~Preferences() override;

  // The access rights need fwXML 2.0 (0x800403ED below it).
  bool IsAutomaticLoginAllowed() const;
  std::string AutomaticLoginUserName() const;
  bool IsSensitiveDataAccessAllowed() const;
  // New for the life of the object.
  foEnumObjectState ObjectState() const noexcept { return objectState_; }
  automation::Variant UserData() const { return userData_; }
  void SetUserData(const automation::Variant& value) { userData_ = value; }

  bool IsUsingAccountNumbers() const noexcept { return isUsingAccountNumbers_; }
  bool IsRequiringAccounts() const noexcept { return isRequiringAccounts_; }
  bool IsUsingClassTracking() const noexcept { return isUsingClassTracking_; }
  bool IsUsingAuditTrail() const noexcept { return isUsingAuditTrail_; }
  bool IsAssigningJournalNumbers() const noexcept { return isAssigningJournalNumbers_; }
  automation::Date ClosingDate() const noexcept { return closingDate_; }
  automation::Currency AnnualInterestRate() const noexcept { return annualInterestRate_; }
  automation::Currency MinimumFinanceCharge() const noexcept { return minimumFinanceCharge_; }
  int16_t GracePeriod() const noexcept { return gracePeriod_; }
  // The six references give their full names; an empty text when none was
  // read or the product named the record by its list identifier alone.
  std::string FinanceChargeAccount() const;
  bool IsAssessingForOverdueCharges() const noexcept { return isAssessingForOverdueCharges_; }
  foEnumCalculateChargesFrom CalculateChargesFrom() const noexcept {
    return static_cast<foEnumCalculateChargesFrom>(calculateChargesFrom_);
  }
  bool IsMarkedToBePrinted() const noexcept { return isMarkedToBePrinted_; }
  bool IsUsingEstimates() const noexcept { return isUsingEstimates_; }
  bool IsUsingProgressInvoicing() const noexcept { return isUsingProgressInvoicing_; }
  bool IsPrintingItemsWithZeroAmounts() const noexcept { return isPrintingItemsWithZeroAmounts_; }
  bool IsUsingInventory() const noexcept { return isUsingInventory_; }
  int16_t DaysBillsAreDue() const noexcept { return daysBillsAreDue_; }
  bool IsAutomaticallyUsingDiscounts() const noexcept { return isAutomaticallyUsingDiscounts_; }
  std::string DefaultDiscountAccount() const;
  foEnumAgingReportBasis AgingReportBasis() const noexcept {
    return static_cast<foEnumAgingReportBasis>(agingReportBasis_);
  }
  foEnumSummaryReportBasis SummaryReportBasis() const noexcept {
    return static_cast<foEnumSummaryReportBasis>(summaryReportBasis_);
  }
  std::string DefaultShipMethod() const;
  std::string DefaultFOB() const { return defaultFOB_; }
  automation::Currency DefaultMarkup() const noexcept { return defaultMarkup_; }
  bool IsTrackingReimbursedExpensesAsIncome() const noexcept { return isTrackingReimbursedExpensesAsIncome_; }
  bool IsAutoApplyingPayments() const noexcept { return isAutoApplyingPayments_; }
  std::string DefaultItemSalesTax() const;
  foEnumPaySalesTax PaySalesTax() const noexcept { return static_cast<foEnumPaySalesTax>(paySalesTax_); }
  std::string DefaultTaxableSalesTaxCode() const;
  std::string DefaultNonTaxableSalesTaxCode() const;
  foEnumDayOfWeek FirstDayOfWeek() const noexcept { return static_cast<foEnumDayOfWeek>(firstDayOfWeek_); }
  // Set once a time-tracking first day of the week has been read.
  bool TimeTrackingEnabled() const noexcept { return timeTrackingEnabled_; }

  // ---- Library-internal ----

  // Reads the nine sections of a PreferencesRet, whichever section holds
  // which setting; also sets the session's personal-data access flag. The
  // first value that does not convert stops the reading with its error,
  // keeping what was read before. Returns 0. The element is read as the row
  // of its text.
  int32_t FromDom(const xmldom::Node& preferencesRet);
  // Reads the settings of one section.
  void ReadSection(const RowNode& section);

  const automation::MemberTable* Members() const noexcept override;

private:
  friend struct PreferencesTable;

  static void ReadSectionOf(Preferences& preferences, const RowNode& section);
  static void ReadFirstDayOfWeek(Preferences& preferences, const RowNode& element);
  static void ReadPersonalDataAccess(Preferences& preferences, const RowNode& element);

  foEnumObjectState objectState_ = foObjectStateNew;
  automation::Variant userData_;
  bool isUsingAccountNumbers_ = false;
  bool isRequiringAccounts_ = false;
  bool isUsingClassTracking_ = false;
  bool isUsingAuditTrail_ = false;
  bool isAssigningJournalNumbers_ = false;
  automation::Date closingDate_;
  automation::Currency annualInterestRate_;
  automation::Currency minimumFinanceCharge_;
  int16_t gracePeriod_ = 0;
  automation::Ref<pmListObjectRef> financeChargeAccount_;
  bool isAssessingForOverdueCharges_ = false;
  int32_t calculateChargesFrom_ = 0;
  bool isMarkedToBePrinted_ = false;
  bool isUsingEstimates_ = false;
  bool isUsingProgressInvoicing_ = false;
  bool isPrintingItemsWithZeroAmounts_ = false;
  bool isUsingInventory_ = false;
  int16_t daysBillsAreDue_ = 0;
  bool isAutomaticallyUsingDiscounts_ = false;
  automation::Ref<pmListObjectRef> defaultDiscountAccount_;
  int32_t agingReportBasis_ = 0;
  int32_t summaryReportBasis_ = 0;
  automation::Ref<pmListObjectRef> defaultShipMethod_;
  std::string defaultFOB_;
  automation::Currency defaultMarkup_;
  bool isTrackingReimbursedExpensesAsIncome_ = false;
  bool isAutoApplyingPayments_ = false;
  automation::Ref<pmListObjectRef> defaultItemSalesTax_;
  int32_t paySalesTax_ = 0;
  automation::Ref<pmListObjectRef> defaultTaxableSalesTaxCode_;
  automation::Ref<pmListObjectRef> defaultNonTaxableSalesTaxCode_;
  bool timeTrackingEnabled_ = false;
  int32_t firstDayOfWeek_ = 0;
  bool isAutomaticLoginAllowed_ = false;
  std::string automaticLoginUserName_;
  bool isSensitiveDataAccessAllowed_ = false;
};

}  // namespace pellamor
