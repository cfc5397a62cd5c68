// The wizards' pages and the synchronisation wizard's page flow: where Next
// and Back lead. The form (frmWizard) follows it; the tests read it as the
// routing table.
#pragma once

#include <cstdint>

namespace pellamor::kantrell {

// The synchronisation wizard's pages.
enum WizardPage : int32_t {
  kPageBegin = 0,
  kPageFolder = 1,
  kPageLists = 2,
  kPageExclusions = 3,
  kPageCustomerMapping = 4,
  kPageVendorMapping = 5,
  kPageConflict = 6,
  kPageRun = 7,
  kPageCategories = 8,
  kPageIssues = 9,
  kPageAccept = 10,
  kPageComplete = 11,
};
inline constexpr int32_t kWizardPages = 12;

// The settings wizard's pages.
enum ConfigPage : int32_t {
  kConfigConfirm = 0,
  kConfigChoose = 1,
  kConfigCustomerMapping = 2,
  kConfigVendorMapping = 3,
  kConfigChanges = 4,
  kConfigImport = 5,
  kConfigFinish = 6,
};
inline constexpr int32_t kConfigPages = 7;

// What the routing depends on besides the page.
struct WizardChoices {
  bool firstRun = false;
  bool customers = true;  // "Customer" ticked on the list page
  bool vendors = true;    // "Vendor" ticked
};

// The page "&Next >" leads to from page, before the issue and pending-change
// tests of the review pages: the mapping pages belong to the first-run
// set-up and only for the list types ticked; the categories page only when
// some contact found no record.
int32_t NextPage(int32_t page, const WizardChoices& choices, bool unmatchedContacts);
// The page "< &Back" (on the first page "Se&tup") leads to, before the issue
// page's own rule: the mirror of NextPage.
int32_t PreviousPage(int32_t page, const WizardChoices& choices);

// The settings wizard's page "&Next >" leads to from page, and the one
// "< &Back" leads to: a mapping page only for a list type ticked.
int32_t NextConfigPage(int32_t page, const WizardChoices& choices);
int32_t PreviousConfigPage(int32_t page, const WizardChoices& choices);

}  // namespace pellamor::kantrell
