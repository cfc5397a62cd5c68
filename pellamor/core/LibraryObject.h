// The base of every class of the object library.
//
// Creating the first object of the library on a thread runs the library's
// start-up there (defaults and enumeration tables), as the in-process server
// did before its first object was handed out.
//
// Every class of the library that has Item and Count (the collections, the
// line collections, Errors, a report's rows) is walked by a range-for, Item(1)
// to Item(Count()) (platform/automation/Positions.h):
//
//   for (const Ref<pmError>& error : *record->Errors()) ...
#pragma once

#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/automation/Positions.h"

namespace pellamor {

class PELLAMOR_API LibraryObject : public automation::Object {
protected:
  LibraryObject();
};

// Runs the library's start-up on this thread unless it already ran.
PELLAMOR_API void EnsureLibraryStarted();

}  // namespace pellamor
