// Whether a session may be synchronised: the engine and the add-in refuse
// a sample company and a product whose fwXML version is too old or of another
// country's edition.
#pragma once

#include <cstdint>
#include <string>

#include "fwSyncOutlook/EngineTypes.h"
#include "platform/automation/Export.h"

namespace pellamor {
class FWConnection;
}

namespace pellamor::veltrane {

// Which refusal applies to a session of this fwXML version text; 0 when the
// version is supported. The Canadian edition supports fwXML 3.0 and later,
// the United States edition 4.0 and later; a text that starts with any other
// letter is another country's edition. Error 13 for a text that starts with
// a digit but is no number.
PELLAMOR_API int32_t VersionRefusal(const std::string& version);
// The refusal of a connected session: a sample company first, then its version.
PELLAMOR_API int32_t SessionRefusal(FWConnection& connection);

}  // namespace pellamor::veltrane
