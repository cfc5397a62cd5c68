// A request processor that answers every request with one prepared text:
// the library's request road without the product, for the benchmarks and
// the fuzz targets.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "pellamor/core/SessionState.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Object.h"

namespace pellamor::bench_support {

// The session at fwXML 3.0 with `processor` and `ticket`.
inline void UseInSession(const automation::Ref<automation::Object>& processor, const std::string& ticket) {
  pellamor::Session().requestProcessor = processor;
  pellamor::Session().ticket = ticket;
  pellamor::Session().fwXMLVersion = "3.0";
  pellamor::Session().fwXMLVersionNumber = automation::Currency::Parse("3");
}

// A request processor reached by name, as the library reaches the product's,
// that answers every request with one prepared text and keeps the last
// request it was sent. A benchmark hands it each answer ahead (Prepare), so
// that answering moves the text out and the timed call pays for no copy.
class PreparedProcessor : public automation::Object {
public:
  static constexpr const char* ProgId = "PellamorBench.PreparedProcessor";

  void SetResponse(std::string response) { response_ = std::move(response); }
  // The next answer alone, moved out when it is given.
  void Prepare(std::string answer) { prepared_ = std::move(answer); }
  const std::string& LastRequest() const noexcept { return lastRequest_; }
  // A timed commit keeps no copy of its request.
  void SetKeepsRequests(bool keeps) noexcept { keepsRequests_ = keeps; }

  std::string ProcessRequest(const std::string& /*ticket*/, const std::string& request) {
    if (keepsRequests_) lastRequest_ = request;
    if (prepared_) return std::exchange(prepared_, std::nullopt).value();
    return response_;
  }

  const automation::MemberTable* Members() const noexcept override {
    // clang-format off
    static const automation::MemberTable table(
        "PreparedProcessor", {automation::Method<&PreparedProcessor::ProcessRequest>("ProcessRequest")});
    // clang-format on
    return &table;
  }

  // A processor created through the class registry, made the session's.
  static automation::Ref<PreparedProcessor> InstallInSession(std::string response) {
    automation::RegisterClass(ProgId, &automation::Create<PreparedProcessor>);
    const automation::Ref<PreparedProcessor> created = automation::CreateObject(ProgId).As<PreparedProcessor>();
    created->SetResponse(std::move(response));
    UseInSession(created, "bench-ticket");
    return created;
  }

private:
  std::string response_;
  std::optional<std::string> prepared_;
  std::string lastRequest_;
  bool keepsRequests_ = true;
};

}  // namespace pellamor::bench_support
