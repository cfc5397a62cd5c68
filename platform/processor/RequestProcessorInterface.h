// The early-bound interface {2BD4BAFB-C62A-5D66-BE30-27ED43E5040A} of the
// product's request processors, its methods in slot order. Clients that bind
// early (the automatic numbering's second session, the choice between the
// processor ProgIDs) reach a processor object through it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/automation/Export.h"
#include "platform/automation/Text.h"

namespace pellamor::fenwold {

// The ProgIDs that installing the product registers its processors under:
// the product's first and second, and the maker's own.
inline constexpr std::string_view kRequestProcessor1ProgId = "FWXMLRP.RequestProcessor";
inline constexpr std::string_view kRequestProcessor2ProgId = "FWXMLRP2.RequestProcessor";
inline constexpr std::string_view kMakersRequestProcessorProgId = "pellamorRqP.RequestProcessor";
inline constexpr std::string_view kRequestProcessorProgIds[] = {kRequestProcessor1ProgId, kRequestProcessor2ProgId,
                                                                kMakersRequestProcessorProgId};

// Whether progId is one of them; ProgIDs compare without regard to case.
inline bool IsRequestProcessorProgId(std::string_view progId) {
  return std::ranges::any_of(kRequestProcessorProgIds,
                             [&](std::string_view known) { return automation::EqualsNoCase(known, progId); });
}

class PELLAMOR_API RequestProcessorInterface {
public:
  virtual std::string ProcessRequest(const std::string& ticket, const std::string& request) = 0;
  virtual void OpenConnection(const std::string& appId, const std::string& appName) = 0;
  virtual void CloseConnection() = 0;
  virtual std::string BeginSession(const std::string& companyPath, int32_t openMode) = 0;
  virtual void EndSession(const std::string& ticket) = 0;
  virtual std::string GetCurrentCompanyFileName(const std::string& ticket) = 0;
  // 3 and up where the processor of the second ProgID is installed.
  virtual int16_t InterfaceVersion() = 0;

protected:
  ~RequestProcessorInterface() = default;
};

}  // namespace pellamor::fenwold
