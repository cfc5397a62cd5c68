#include "fwMerrowin/wizard/WizardFlow.h"

namespace pellamor::kantrell {

int32_t NextPage(int32_t page, const WizardChoices& choices, bool unmatchedContacts) {
  int32_t next = page + 1;
  if (page == kPageExclusions || page == kPageCustomerMapping) {
    if (!choices.firstRun) {
      next = kPageConflict;
    } else {
      if (next == kPageCustomerMapping && !choices.customers) next = kPageVendorMapping;
      if (next == kPageVendorMapping && !choices.vendors) next = kPageConflict;
    }
  }
  if (next == kPageCategories && !unmatchedContacts) next = kPageIssues;
  return next;
}

int32_t PreviousPage(int32_t page, bool setupCaption, const WizardChoices& choices) {
  if (!choices.firstRun && page == kPageLists) return kPageBegin;
  if (setupCaption) return choices.firstRun ? kPageFolder : kPageLists;
  int32_t previous = page - 1;
  if (!choices.firstRun) {
    if (previous == kPageVendorMapping) previous = kPageExclusions;
  } else {
    if (previous == kPageVendorMapping && !choices.vendors) previous = kPageCustomerMapping;
    if (previous == kPageCustomerMapping && !choices.customers) previous = kPageExclusions;
  }
  return previous;
}

}  // namespace pellamor::kantrell
