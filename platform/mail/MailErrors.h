// The errors that the mail client raises and that its callers test for.
#pragma once

#include <cstdint>

#include "platform/automation/ComError.h"
#include "platform/automation/Export.h"

namespace pellamor::mail::errors {

// An item or a folder that is gone for good.
inline constexpr int32_t ObjectDeleted = static_cast<int32_t>(0xBDD4010Fu);
inline constexpr const char* kObjectDeletedDescription =
    "The operation cannot be performed because the object has been deleted.";
// A filter of Find or Restrict that cannot be read.
inline constexpr int32_t CannotParseCondition = static_cast<int32_t>(0x80020009u);
// A save that the store refused.
inline constexpr int32_t OperationFailed = static_cast<int32_t>(0x80004005u);

inline constexpr const char* kSource = "Outlook";

PELLAMOR_API automation::ComError ObjectDeletedError();

}  // namespace pellamor::mail::errors
