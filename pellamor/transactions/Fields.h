// The keys of the transaction record classes, one key per property that the
// class's table names (pellamor/base/PropertyKey.h tells how they are used).
#pragma once

#include <string>

#include "pellamor/base/PropertyKey.h"
#include "pellamor/core/EnumTypes.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"

namespace pellamor {


#include "pellamor/transactions/Fields.def"

}  // namespace pellamor
