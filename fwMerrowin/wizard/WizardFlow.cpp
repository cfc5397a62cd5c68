#include "fwMerrowin/wizard/WizardFlow.h"

#include <array>

#include "fwMerrowin/wizard/frmWizard.h"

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

const ButtonStates& ButtonStatesOf(int32_t page) {
  static const std::array<ButtonStates, kWizardPages> table{{
      {{1, 2, 3}, {4}, {{1, "&Sync Now"}, {2, "Se&tup"}}, {}, true},
      {{2}, {}, {{1, "&Next >"}, {2, "< &Back"}}, {1}, true},
      {{2}, {}, {{1, "&Next >"}}, {}, true},
      {{2}, {}, {{1, "&Next >"}}, {}, true},
      {{2}, {}, {{1, "&Next >"}}, {}, true},
      {{2}, {}, {{1, "&Next >"}}, {}, true},
      {{1, 2, 3}, {}, {{1, "&Save"}}, {}, true},
      {{}, {1, 2, 3}, {{1, "&Next >"}, {2, "< &Back"}}, {}, false},
      {{1, 3}, {2, 4}, {{1, "&Next >"}}, {1}, false},
      {{2, 3, 4}, {}, {}, {}, false},
      {{3}, {2, 4}, {{1, "&Accept"}}, {1}, false},
      {{3}, {1, 2, 4}, {{0, "C&lose"}}, {}, false},
  }};
  return table.at(static_cast<size_t>(page));
}

int32_t PageHelpId(int32_t page) {
  static constexpr std::array<int32_t, kWizardPages> ids{16, 41, 20, 42, 21, 22, 47, 0, 44, 0, 0, 48};
  return ids.at(static_cast<size_t>(page));
}

}  // namespace pellamor::kantrell
