// The error that says the link database cannot be used at all, as opposed
// to a database that answers "no link".
#pragma once

#include <cstdint>

namespace pellamor::veltrane {

// The link database cannot be reached: it has no path, its file is missing,
// damaged or no link database (its link table gone), another program holds
// its lock past the wait, or the disk or the file's permissions refuse a
// write. Its description names the file and the database's reason. A caller
// that took this for "no link" would add duplicates or drop changes, so no
// operation answers it with an empty result.
inline constexpr int32_t kLinkDatabaseUnavailable = static_cast<int32_t>(0x80040D01u);

}  // namespace pellamor::veltrane
