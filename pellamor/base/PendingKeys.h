// The temporary keys under which a collection holds its new records until
// their first commit gives them a name or an identifier.
#pragma once

#include <string>

#include "platform/automation/Export.h"

namespace pellamor {

// "Pending1", "Pending2", ...: the key of a new record until its first
// commit. One counter per thread; overflow (error 6) after 2147483647 keys.
PELLAMOR_API std::string NewPendingKey();

}  // namespace pellamor
