/*
 * Runs the library's thread start-up from the base constructor, so it comes before the body of any
 * derived constructor.
 */
#include "pellamor/core/LibraryObject.h"

#include "pellamor/core/Startup.h"
#include "platform/automation/Apartment.h"

namespace pellamor {
namespace {
constexpr automation::Component kLibrary("pellamorfw", &RunThreadStartup);
}

void EnsureLibraryStarted() { kLibrary.EnsureStarted(); }

LibraryObject::LibraryObject() { EnsureLibraryStarted(); }

}  // namespace pellamor
