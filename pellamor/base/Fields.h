// The keys of the object model base's record classes: Fields<Address>,
// Fields<Company> and Fields<Preferences>, one key per property that the
// class's table names (pellamor/base/PropertyKey.h tells how they are used).
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/base/PropertyKey.h"
#include "pellamor/core/EnumTypes.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"

namespace pellamor {

#include "pellamor/base/Fields.def"

}  // namespace pellamor
