// The report table: one descriptor for every report the library can request.
#pragma once

namespace pellamor {

// Adds the 89 report descriptors, in code order, to this thread's report
// table (position foeReport of Enumerations). The library's start-up calls
// it once per thread.
void BuildReportTypes();

}  // namespace pellamor
