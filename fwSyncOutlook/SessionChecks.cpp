#include "fwSyncOutlook/SessionChecks.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "pellamor/base/Company.h"
#include "pellamor/session/FWConnection.h"
#include "platform/automation/ComError.h"

namespace pellamor::veltrane {
namespace {

// The leading number of a text, as Val reads it; 0 when there is none.
double LeadingNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// The version text as a whole number, halves to even as CInt rounds; error 13
// for a text that is no number.
long WholeVersion(const std::string& text) {
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0') throw automation::RuntimeError(automation::errors::TypeMismatch);
  return std::lrint(number);  // the default rounding mode: to nearest, halves to even
}

}  // namespace

int32_t VersionRefusal(const std::string& version) {
  if (version.rfind("CA", 0) == 0) return LeadingNumber(version.substr(2, 3)) >= 3 ? 0 : kRefusedOldVersion;
  if (!version.empty() && std::isdigit(static_cast<unsigned char>(version[0])))
    return WholeVersion(version) >= 4 ? 0 : kRefusedOldVersion;
  return kRefusedUnknownEdition;
}

int32_t SessionRefusal(FWConnection& connection) {
  const automation::Ref<Company> company = connection.Company();
  if (company && company->IsSampleCompany()) return kRefusedSampleCompany;
  return VersionRefusal(connection.fwXMLVersion());
}

}  // namespace pellamor::veltrane
