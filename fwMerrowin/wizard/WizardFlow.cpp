/*
 * Works out which page follows or precedes another in the two wizards, from the page number and
 * the user's choices alone. Each function takes the neighbouring number and then moves past pages
 * that do not apply; no state is kept between calls.
 */
#include "fwMerrowin/wizard/WizardFlow.h"

namespace pellamor::kantrell {

int32_t NextPage(int32_t page, const WizardChoices& choices, bool unmatchedContacts) {
  int32_t next = page + 1;
  if (page == kPageExclusions || page == kPageCustomerMapping) {
    if (!choices.firstRun) {
      next = kPageConflict;
    } else {
      // The order matters, as one skip can lead into the next: with neither type ticked, page 3
      // gives 4, then 5, then 6.
      if (next == kPageCustomerMapping && !choices.customers) next = kPageVendorMapping;
      if (next == kPageVendorMapping && !choices.vendors) next = kPageConflict;
    }
  }
  if (next == kPageCategories && !unmatchedContacts) next = kPageIssues;
  return next;
}

int32_t PreviousPage(int32_t page, const WizardChoices& choices) {
  if (!choices.firstRun && page == kPageLists) return kPageBegin;
  if (page == kPageBegin) return choices.firstRun ? kPageFolder : kPageLists;
  int32_t previous = page - 1;
  if (!choices.firstRun) {
    if (previous == kPageVendorMapping) previous = kPageExclusions;
  } else {
    // Tested in the reverse order of NextPage, so that page 6 can fall through 5 and 4 to 3.
    if (previous == kPageVendorMapping && !choices.vendors) previous = kPageCustomerMapping;
    if (previous == kPageCustomerMapping && !choices.customers) previous = kPageExclusions;
  }
  return previous;
}

int32_t NextConfigPage(int32_t page, const WizardChoices& choices) {
  // The result is not clamped: from kConfigFinish it is 7, one past the last page.
  int32_t next = page + 1;
  if (next == kConfigCustomerMapping && !choices.customers) next = kConfigVendorMapping;
  if (next == kConfigVendorMapping && !choices.vendors) next = kConfigChanges;
  return next;
}

int32_t PreviousConfigPage(int32_t page, const WizardChoices& choices) {
  int32_t previous = page - 1;
  if (previous == kConfigVendorMapping && !choices.vendors) previous = kConfigCustomerMapping;
  if (previous == kConfigCustomerMapping && !choices.customers) previous = kConfigChoose;
  return previous;
}

}  // namespace pellamor::kantrell
