#include "pellamor/core/LibraryObject.h"

#include "pellamor/base/Startup.h"
#include "platform/automation/Apartment.h"

namespace pellamor {
namespace {
constexpr automation::Component kLibrary("pellamorfw", &Main);
}

void EnsureLibraryStarted() { kLibrary.EnsureStarted(); }

LibraryObject::LibraryObject() { EnsureLibraryStarted(); }

}  // namespace pellamor
