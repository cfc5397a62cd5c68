// The product's request processor: the object a client creates by ProgID to
// open a connection, begin sessions on company files and send fwXML requests.
//
// Clients call it by name (late-bound) or through RequestProcessorInterface.
// Failures are raised as ComErrors with the numbers below and the source
// "Fenwold"; a request the product cannot read is such a failure, while a
// message it refuses answers with an error status inside the response.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/automation/BoundedArray.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/processor/RequestProcessorInterface.h"

namespace pellamor::fenwold {

namespace processor_errors {
// Where the stand-in fails as the maker's processor can, it raises the
// maker's number, so that clients map it as they would the real one: a
// refused connection is the product that cannot be reached, a session
// without a company file is "no company file is open", a refused session is
// the processor's general connection failure. The others are the stand-in's
// own.
inline constexpr int32_t ConnectionRefused = static_cast<int32_t>(0x80040416u);
inline constexpr int32_t NoCompanyFileOpen = static_cast<int32_t>(0x80040417u);
inline constexpr int32_t SessionRefused = static_cast<int32_t>(0x8004041Cu);
inline constexpr int32_t NotConnected = static_cast<int32_t>(0x80042002u);
inline constexpr int32_t InvalidTicket = static_cast<int32_t>(0x80042005u);
inline constexpr int32_t MalformedRequest = static_cast<int32_t>(0x80042006u);
inline constexpr int32_t CompanyFileFailure = static_cast<int32_t>(0x80042007u);
}  // namespace processor_errors

// The open modes of BeginSession.
enum class OpenMode : int32_t { SingleUser = 0, MultiUser = 1, DontCare = 2 };

class CompanyFile;

class PELLAMOR_API RequestProcessor final : public automation::Object, public RequestProcessorInterface {
public:
  RequestProcessor();
  ~RequestProcessor() override;

  // ---- The early-bound interface (also reachable by name) ----
  std::string ProcessRequest(const std::string& ticket, const std::string& request) override;
  void OpenConnection(const std::string& appId, const std::string& appName) override;
  void CloseConnection() override;
  // An empty companyPath opens the company file the product has open (Product.h).
  std::string BeginSession(const std::string& companyPath, int32_t openMode) override;
  void EndSession(const std::string& ticket) override;
  std::string GetCurrentCompanyFileName(const std::string& ticket) override;
  int16_t InterfaceVersion() override;

  // ---- Late-bound only ----
  // OpenConnection(AppID, AppName, [application GUID]): the third argument
  // identifies the calling application to the maker's processor.
  void OpenConnectionByName(const std::string& appId, const std::string& appName,
                            const std::optional<std::string>& applicationGuid);
  automation::BoundedArray<std::string> FWXMLVersionsForSession(const std::string& ticket);
  std::string ProcessSubscription(const std::string& request);
  int16_t MajorVersion();
  int16_t MinorVersion();

  const automation::MemberTable* Members() const noexcept override;

private:
  struct Session;
  Session& SessionFor(const std::string& ticket);
  void RequireConnection() const;

  bool connected_ = false;
  std::map<std::string, std::unique_ptr<Session>> sessions_;
};

// Registers the processor under "FWXMLRP.RequestProcessor",
// "FWXMLRP2.RequestProcessor" and "pellamorRqP.RequestProcessor"
// (kRequestProcessorProgIds), as installing the product does. A client calls
// it once before it connects.
PELLAMOR_API void RegisterRequestProcessor();

}  // namespace pellamor::fenwold
