// The enumerations of the add-in's type library that its controller, its
// windows and its issue records share.
#pragma once

#include <cstdint>

namespace pellamor::kantrell {

// Which window receives the engine's progress and completion.
enum ktActiveWindow : int32_t { ktWizard = 43, ktConfig = 44, ktMain = 45, ktNone = 46 };

// What a run of the controller is for.
enum ktGoalType : int32_t {
  ktRunConfig = 47,  // the settings wizard
  ktRunSync = 48,    // the synchronisation wizard
  ktRunWizard = 49,  // set-up of a company file that has no settings yet
};

// The two web pages whose addresses the settings hold.
enum ktWebPage : int32_t { ktHelpPage = 57, ktUpdatesPage = 58 };

enum ktIssueType : int32_t {
  ktError = 101,      // a record that failed during a pass (clsErrorObj)
  ktConflict = 102,   // contact and record changed on both sides (clsConflictObj)
  ktDuplicate = 103,  // the contact may duplicate a record (clsConflictObj with IsDupe)
  ktDeleted = 104,    // a deleted contact
};

// Which issues clsIssues::GetCount counts.
enum ktGetIssueType : int32_t { ktUnresolved = 105, ktUnaddressed = 106, ktIgnored = 107 };

// How two values of a conflict are brought to one form before they are compared.
enum ktCompareType : int32_t { ktComparePhone = 108, ktCompareNotes = 109, ktCompareStreet = 110 };

}  // namespace pellamor::kantrell
