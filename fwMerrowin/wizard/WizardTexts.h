// The wizard's texts that the code chooses: the messages and the summaries
// of the current settings.
#pragma once

#include <optional>

#include "fwSyncDataShare/EnumTypes.h"

namespace pellamor::kantrell {

inline constexpr const char* kNoContactFoldersText =
    "You do not have any contact folders available to synchronize with  You will need to create a contact folder in "
    "order to synchronize with Tandera.";
inline constexpr const char* kFirstRunCopy =
    "Click Setup below to begin setting up your synchronization preferences.  We highly recommend that you back up "
    "both your Outlook data and your Fenwold company file before you synchronize for the first time.  Click Help for "
    "details on how to perform these back ups.";
inline constexpr const char* kRegularCopy =
    "You can change your synchronization settings below by clicking Setup.  It is always a good idea to back up your "
    "Fenwold data before synchronizing.";
inline constexpr const char* kSelectEntityText =
    "You must select at least one entity group (customers or vendors) to synchronize.";

// The summaries of page 0, as their labels take them ("&&" shows one "&").
const char* ListsSummary(bool customers, bool jobs, bool vendors);
const char* ExclusionsSummary(bool personal, bool privateOnes);
// None for a conflict rule the summary does not name: the label keeps its text.
std::optional<const char*> ConflictSummary(ombrise::fwConflictAction action);

}  // namespace pellamor::kantrell
