// The library's start-up routine, run once on every thread before the first
// object of the library is used there.
#pragma once

namespace pellamor {

// Sets the thread's default session settings and builds its enumeration tables.
void RunThreadStartup();

}  // namespace pellamor
