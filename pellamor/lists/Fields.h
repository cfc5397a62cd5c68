// The keys of the list records and of their parts (the credit card, the
// price blocks): Fields<Customer>, Fields<ItemService>, ..., one key per
// property that the class's table names (pellamor/base/PropertyKey.h tells
// how they are used).
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/base/PropertyKey.h"
#include "pellamor/core/EnumTypes.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Variant.h"

namespace pellamor {

#include "pellamor/lists/Fields.def"

}  // namespace pellamor
