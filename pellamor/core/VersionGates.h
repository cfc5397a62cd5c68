// The fwXML version gates of setters and features, and the check on access
// to personal data. They read only this thread's session state.
#pragma once

#include <string_view>

#include "pellamor/core/EnumTypes.h"
#include "platform/automation/Currency.h"

namespace pellamor {

struct LibraryError;

// 0x800403ED "The version of Fenwold you are running does not support this
// feature." while the session's fwXML version is below MinVersion.
void RequireVersion(automation::Currency MinVersion);

// The gate of a record's setter, before the value changes. At or above
// MinVersion a Clean record becomes Dirty; below it a Clean or Dirty record
// is refused with `refusal` (raised from `source`) and keeps its state. A New
// record, and a state that is none of the three, always passes unchanged.
void GateChange(automation::Currency MinVersion, foEnumObjectState& ObjectState, const LibraryError& refusal,
                std::string_view source);
// The gate with the feature error (0x800403ED, "Pellamor") as refusal.
void MarkDirtyForVersion(automation::Currency MinVersion, foEnumObjectState& ObjectState);

// Whether the company lets the session read personal data: always below
// fwXML 2.0, from it on only where the company has allowed it.
bool SensitiveDataAccessible();
// 0x800403EE where personal data is not accessible.
void CheckSensitiveDataAccess();

}  // namespace pellamor
