/*
 * Chooses fixed label texts by testing the settings from the widest combination down to a single
 * one, so the first match names everything that is on.
 */
#include "fwMerrowin/wizard/WizardTexts.h"

namespace pellamor::kantrell {

const char* ListsSummary(bool customers, bool jobs, bool vendors) {
  if (customers && jobs && vendors) return "Customer (including Jobs) && Vendor";
  if (customers && jobs) return "Customer (including Jobs)";
  if (customers && vendors) return "Customer && Vendor";
  if (customers) return "Customer";
  // Jobs count only together with customers: with jobs and vendors on but customers off, the
  // result is "Vendor".
  if (vendors) return "Vendor";
  return "None";
}

const char* ExclusionsSummary(bool personal, bool privateOnes) {
  if (personal && privateOnes) return "Personal && Private";
  if (personal) return "Personal Only";
  if (privateOnes) return "Private Only";
  return "None";
}

std::optional<const char*> ConflictSummary(ombrise::fwConflictAction action) {
  switch (action) {
    case ombrise::fwOutlookWins: return "Outlook Wins";
    case ombrise::fwFenwoldWins: return "Fenwold Wins";
    case ombrise::fwSkipEntity: return "Ignore";
    case ombrise::fwRaiseConflict: return "Notify";
    default: return std::nullopt;
  }
}

}  // namespace pellamor::kantrell
