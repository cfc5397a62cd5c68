/*
 * Compares the thread's fwXML version with a minimum and either throws, changes a record's state
 * or answers a question. MarkDirtyForVersion is GateChange with a fixed refusal, and every version
 * test ends in SessionReaches.
 */
#include "pellamor/core/VersionGates.h"

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"

namespace pellamor {

using automation::Currency;

namespace {
constexpr std::string_view kPellamor = "Pellamor";
}

void RequireVersion(Currency MinVersion) {
  if (!SessionReaches(MinVersion)) throw errors::FeatureNotSupported.Error(kPellamor);
}

void GateChange(Currency MinVersion, foEnumObjectState& ObjectState, const LibraryError& refusal,
                std::string_view source) {
  const bool loaded = ObjectState == foObjectStateClean || ObjectState == foObjectStateDirty;
  if (!SessionReaches(MinVersion)) {
    if (loaded) throw refusal.Error(source);
    return;
  }
  if (ObjectState == foObjectStateClean) ObjectState = foObjectStateDirty;
}

void MarkDirtyForVersion(Currency MinVersion, foEnumObjectState& ObjectState) {
  GateChange(MinVersion, ObjectState, errors::FeatureNotSupported, kPellamor);
}

// At 1.1 the first test already answers True and the flag is not read; at 2.0 the flag decides.
bool SensitiveDataAccessible() { return !SessionReaches(FwXML(2)) || Session().personalDataAccess; }

void CheckSensitiveDataAccess() {
  if (!SensitiveDataAccessible()) throw errors::AccessDenied.Error();
}

}  // namespace pellamor
