// Shared by the connection's tests: the simulated product installed under
// its ProgIDs behind a processor that records every call, a company file in a
// private folder that the product has open, and a session state that is put
// back after each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pellamor/base/Record.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/session/FWConnection.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/fenwold/Product.h"
#include "platform/fenwold/RequestProcessor.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace pellamor::test_support {

using winsys::test_support::ScopedEnvironment;
using winsys::test_support::TemporaryFolder;

inline constexpr char kProcessor1[] = "FWXMLRP.RequestProcessor";
inline constexpr char kProcessor2[] = "FWXMLRP2.RequestProcessor";
inline constexpr char kMakersProcessor[] = "pellamorRqP.RequestProcessor";

// The product's processor with every call written down: method and
// arguments, as the library made them.
class RecordingProcessor final : public automation::Object, public fenwold::RequestProcessorInterface {
public:
  struct Call {
    std::string method;
    std::vector<std::string> arguments;
  };

  explicit RecordingProcessor(std::string progId) : progId_(std::move(progId)) {}

  const std::string& ProgId() const { return progId_; }
  const std::vector<Call>& Calls() const { return calls_; }
  // The methods called, in order.
  std::vector<std::string> Methods() const {
    std::vector<std::string> methods;
    for (const Call& call : calls_) methods.push_back(call.method);
    return methods;
  }
  // The requests sent, in order.
  std::vector<std::string> Requests() const {
    std::vector<std::string> requests;
    for (const Call& call : calls_)
      if (call.method == "ProcessRequest") requests.push_back(call.arguments.back());
    return requests;
  }
  // The next request holding `text` fails at the processor.
  void FailRequestHolding(std::string text) { failingRequest_ = std::move(text); }

  // ---- Late-bound ----
  void OpenConnection(const std::string& appId, const std::string& appName,
                      const std::optional<std::string>& applicationGuid) {
    std::vector<std::string> arguments{appId, appName};
    if (applicationGuid) arguments.push_back(*applicationGuid);
    calls_.push_back({"OpenConnection", arguments});
    product_->OpenConnectionByName(appId, appName, applicationGuid);
  }
  automation::BoundedArray<std::string> FWXMLVersionsForSession(const std::string& ticket) {
    Record("FWXMLVersionsForSession", {ticket});
    return product_->FWXMLVersionsForSession(ticket);
  }
  std::string ProcessSubscription(const std::string& request) {
    Record("ProcessSubscription", {request});
    return product_->ProcessSubscription(request);
  }
  int16_t MajorVersion() { return product_->MajorVersion(); }
  int16_t MinorVersion() { return product_->MinorVersion(); }

  // ---- Early-bound, also late-bound ----
  std::string ProcessRequest(const std::string& ticket, const std::string& request) override {
    Record("ProcessRequest", {ticket, request});
    if (failingRequest_ && request.find(*failingRequest_) != std::string::npos) {
      failingRequest_.reset();
      throw automation::ComError(fenwold::processor_errors::CompanyFileFailure, "Fenwold", "The file is busy.");
    }
    return product_->ProcessRequest(ticket, request);
  }
  void OpenConnection(const std::string& appId, const std::string& appName) override {
    OpenConnection(appId, appName, std::nullopt);
  }
  void CloseConnection() override {
    Record("CloseConnection", {});
    product_->CloseConnection();
  }
  std::string BeginSession(const std::string& companyPath, int32_t openMode) override {
    Record("BeginSession", {companyPath, std::to_string(openMode)});
    return product_->BeginSession(companyPath, openMode);
  }
  void EndSession(const std::string& ticket) override {
    Record("EndSession", {ticket});
    product_->EndSession(ticket);
  }
  std::string GetCurrentCompanyFileName(const std::string& ticket) override {
    Record("GetCurrentCompanyFileName", {ticket});
    return product_->GetCurrentCompanyFileName(ticket);
  }
  int16_t InterfaceVersion() override { return product_->InterfaceVersion(); }

  const automation::MemberTable* Members() const noexcept override {
    using namespace automation;
    using P = RecordingProcessor;
    // clang-format off
    static const MemberTable table("RecordingProcessor", {
        Method<static_cast<void (P::*)(const std::string&, const std::string&, const std::optional<std::string>&)>(
            &P::OpenConnection)>("OpenConnection"),
        Method<&P::BeginSession>("BeginSession"),
        Method<&P::GetCurrentCompanyFileName>("GetCurrentCompanyFileName"),
        Method<&P::FWXMLVersionsForSession>("FWXMLVersionsForSession"),
        Method<&P::ProcessRequest>("ProcessRequest"),
        Method<&P::ProcessSubscription>("ProcessSubscription"),
        Method<&P::EndSession>("EndSession"),
        Method<&P::CloseConnection>("CloseConnection"),
        Get<&P::MajorVersion>("MajorVersion"),
        Get<&P::MinorVersion>("MinorVersion"),
    });
    // clang-format on
    return &table;
  }

  // The processors the class registry made on this thread, in order.
  static std::vector<automation::Ref<RecordingProcessor>>& Created() {
    thread_local std::vector<automation::Ref<RecordingProcessor>> created;
    return created;
  }

  // Puts recording processors under the product's three ProgIDs; the
  // product's own return with fenwold::RegisterRequestProcessor.
  static void Install() {
    automation::RegisterClass(kProcessor1, &Create<kProcessor1>);
    automation::RegisterClass(kProcessor2, &Create<kProcessor2>);
    automation::RegisterClass(kMakersProcessor, &Create<kMakersProcessor>);
  }

private:
  template <const char* ProgId> static automation::Ref<automation::Object> Create() {
    auto processor = automation::New<RecordingProcessor>(ProgId);
    Created().push_back(processor);
    return processor;
  }

  void Record(std::string method, std::vector<std::string> arguments) {
    calls_.push_back({std::move(method), std::move(arguments)});
  }

  std::string progId_;
  automation::Ref<fenwold::RequestProcessor> product_ = automation::New<fenwold::RequestProcessor>();
  std::vector<Call> calls_;
  std::optional<std::string> failingRequest_;
};

// A company file of the simulated product in a private folder, which the
// product has open; Windows paths map into the same folder. Each test starts
// from a clean session and recording processors, and the thread's session
// (its global connection first) is put back afterwards.
class ConnectionTest : public SessionTest {
protected:
  // The description of the first entry of an error list, or nothing when it
  // is empty.
  static std::string FirstError(const pmErrors& errors) {
    return errors.Count() ? errors.Item(automation::Variant(1))->Description() : "";
  }
  static std::string FirstError(const Record& record) { return FirstError(*record.Errors()); }

  ConnectionTest() {
    RecordingProcessor::Install();
    RecordingProcessor::Created().clear();
  }

  // The connections end first: their end reaches into the session.
  void TearDown() override {
    connection = nullptr;
    Session().globalConnection = nullptr;
    SessionTest::TearDown();
    RecordingProcessor::Created().clear();
    fenwold::RegisterRequestProcessor();
  }

  // A company file in the test's folder, made new and empty when it is not there yet.
  std::string CompanyFile(std::string_view name = "Harbour Lights") const {
    std::string file(name);
    file += ".fww";
    const std::filesystem::path path = folder_.Path() / file;
    fenwold::CreateCompanyFile(path);
    return path.string();
  }

  // A new collection of the members of `saved`, through a save file of
  // that name in the test's folder.
  template <class Collection>
  automation::Ref<Collection> SavedAndLoaded(Collection& saved, std::string_view fileName) const {
    const std::string file = (folder_.Path() / fileName).string();
    EXPECT_EQ(saved.SaveToXml(file), 0);
    const auto loaded = automation::New<Collection>();
    loaded->LoadFromXml(file);
    return loaded;
  }

  // The processor the session sends through.
  static automation::Ref<RecordingProcessor> SessionProcessor() {
    return Session().requestProcessor.As<RecordingProcessor>();
  }
  static RecordingProcessor& LastCreated() { return *RecordingProcessor::Created().back(); }

  // Connects `connection` to the file the product has open, as the
  // contact-sync components' own processor would.
  static automation::Ref<RecordingProcessor> OpenOwnSession(FWConnection& connection) {
    auto processor = automation::New<RecordingProcessor>("own");
    processor->OpenConnection("", "Tandera", std::nullopt);
    const std::string ticket = processor->BeginSession("", fwOpenModeDontCare);
    connection.SetRequestProcessor(processor, ticket);
    return processor;
  }

  TemporaryFolder folder_;
  automation::Ref<FWConnection> connection = automation::New<FWConnection>();
  ScopedEnvironment driveRoot_{"PELLAMOR_DRIVE_ROOT", (folder_.Path() / "drives").string()};
  ScopedEnvironment openFile_{fenwold::kCompanyFileVariable, CompanyFile()};
  fenwold::ScopedFaults faults_;
};

// A sink that writes down the connection events it receives.
class EventLog final : public FWConnectionEvents {
public:
  explicit EventLog(FWConnection& connection) : connection_(connection) {
    cookie_ = connection.Events().Connect(*this);
  }
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;
  ~EventLog() { connection_.Events().Disconnect(cookie_); }

  void ConnectionOpened() override { events.push_back("ConnectionOpened"); }
  void ConnectionClosed() override { events.push_back("ConnectionClosed"); }
  void RecordProcessed2(int32_t current, int32_t total, bool& cancel) override {
    events.push_back(std::string("RecordProcessed2 ") + std::to_string(current) + "/" + std::to_string(total));
    cancel = current == total;
  }

  std::vector<std::string> events;

private:
  FWConnection& connection_;
  automation::EventSource<FWConnectionEvents>::Cookie cookie_;
};

}  // namespace pellamor::test_support
