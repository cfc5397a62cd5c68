/*
 * Rejects every call by throwing before any argument is read, so no Variant is returned.
 */
#include "pellamor/base/DatabaseHandOff.h"

#include "pellamor/core/LibraryErrors.h"

namespace pellamor {

automation::Variant GenMakeDBRecs(const xmldom::Node&, const std::string&, const std::string&) {
  throw errors::NotSupportedByLibrary.Error("Pellamor");
}

}  // namespace pellamor
