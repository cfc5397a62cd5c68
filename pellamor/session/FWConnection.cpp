// The connection's life: choosing the request processor, the connects, the
// closes and the end of an object. The members that read and store values
// are in FWConnectionMembers.cpp, the start-up queries in StartupQueries.cpp.
#include "pellamor/session/FWConnection.h"

#include "pellamor/core/DebugLog.h"
#include "pellamor/core/SecondSession.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/dbexport/DatabaseExport.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/processor/RequestProcessorInterface.h"

namespace pellamor {

using automation::ComError;
using automation::Invoke;
using automation::Ref;

namespace {

// From this version value of its early-bound interface on, the product has
// its second processor ProgID installed.
constexpr int16_t kSecondProcessorVersion = 3;

// A product processor that is not registered means that the program never
// installed the product's: the error says how, which a new client needs.
Ref<automation::Object> CreateRequestProcessor(std::string_view progId) {
  try {
    return automation::CreateObject(progId);
  } catch (const ComError& failure) {
    if (failure.Number() != automation::errors::CannotCreateObject || !fenwold::IsRequestProcessorProgId(progId))
      throw;
    throw ComError(failure.Number(), failure.Source(),
                   failure.Description() +
                       ". No request processor is registered: the program must call "
                       "pellamor::fenwold::RegisterRequestProcessor() (platform/fenwold/RequestProcessor.h) "
                       "before it connects");
  }
}

Ref<automation::Object> TryCreate(std::string_view progId) {
  try {
    return automation::CreateObject(progId);
  } catch (const ComError&) {
    return nullptr;
  }
}

// The processor through the product's early-bound interface; null when the
// object does not implement it.
fenwold::RequestProcessorInterface* EarlyBound(const Ref<automation::Object>& processor) {
  return dynamic_cast<fenwold::RequestProcessorInterface*>(processor.get());
}

bool ReportsSecondProcessor(fenwold::RequestProcessorInterface& processor) {
  try {
    return processor.InterfaceVersion() >= kSecondProcessorVersion;
  } catch (const ComError&) {
    return false;
  }
}

// The host query goes out with the newest version the session speaks, and
// learns from the product which version it really is. Anything but a list
// with at least one entry fails the connect.
void TakeNewestSessionVersion(SessionState& session) {
  const automation::Variant versions = Invoke(session.requestProcessor, "FWXMLVersionsForSession", {session.ticket});
  const automation::VariantArray& list = versions.AsArray();
  session.fwXMLVersion = list(list.UBound()).ToString();
}

// The end of an object runs every step whatever the one before did.
template <class Step> void IgnoringFailure(Step&& step) noexcept {
  try {
    step();
  } catch (...) {
  }
}

}  // namespace

// ---- The processor choice ----

Ref<automation::Object> FWConnection::ChooseRequestProcessor() const {
  if (!requestProcessorProgId_.empty()) return CreateRequestProcessor(requestProcessorProgId_);
  if (Ref<automation::Object> first = TryCreate(fenwold::kRequestProcessor1ProgId)) {
    if (fenwold::RequestProcessorInterface* early = EarlyBound(first)) {
      if (useRequestProcessor1_) return first;
      // An older product keeps its first processor, created anew.
      if (!ReportsSecondProcessor(*early)) return CreateRequestProcessor(fenwold::kRequestProcessor1ProgId);
    }
  }
  if (Ref<automation::Object> second = CreateRequestProcessor2()) return second;
  return CreateRequestProcessor(fenwold::kRequestProcessor1ProgId);
}

Ref<automation::Object> FWConnection::CreateRequestProcessor2() { return TryCreate(fenwold::kRequestProcessor2ProgId); }

// ---- Connecting ----

int32_t FWConnection::Connect(const std::string& AppID, const std::string& AppName, fwEnumFileOpenMode OpenMode,
                              const std::optional<std::string>& CompanyPath) {
  return ConnectSession(ConnectKind::Client, AppID, AppName, OpenMode, CompanyPath.value_or(""));
}

int32_t FWConnection::ConnectForWeb(const std::string& AppID, const std::string& AppName,
                                    fwEnumFileOpenMode OpenMode, const std::optional<std::string>& CompanyPath) {
  return Connect(AppID, AppName, OpenMode, CompanyPath);
}

int32_t FWConnection::ConnectForDB(const std::string& AppID, const std::string& AppName,
                                   fwEnumFileOpenMode OpenMode, const std::optional<std::string>& CompanyPath) {
  return ConnectSession(ConnectKind::Database, AppID, AppName, OpenMode, CompanyPath.value_or(""));
}

int32_t FWConnection::ConnectSession(ConnectKind kind, const std::string& AppID, const std::string& AppName,
                                     fwEnumFileOpenMode OpenMode, const std::string& requestedPath) {
  SessionState& session = Session();
  session.applicationName = AppName;
  try {
    if (kind == ConnectKind::Client && handedOver_)
      JoinHandedOverSession();
    else
      OpenSession(kind, AppID, AppName, OpenMode, requestedPath);
    TakeNewestSessionVersion(session);
    HostQuery();
    CompanyQuery();
    PreferencesQuery();
  } catch (const ComError& failure) {
    FailConnect(kind, failure);
  }
  if (kind == ConnectKind::Client) {
    events_.Raise([](FWConnectionEvents& sink) { sink.ConnectionOpened(); });
    session.connected = true;
  }
  return 0;
}

void FWConnection::JoinHandedOverSession() {
  const SessionState& session = Session();
  companyPath_ = Invoke(session.requestProcessor, "GetCurrentCompanyFileName", {session.ticket}).ToString();
}

void FWConnection::OpenSession(ConnectKind kind, const std::string& AppID, const std::string& AppName,
                               fwEnumFileOpenMode OpenMode, const std::string& requestedPath) {
  SessionState& session = Session();
  if (kind == ConnectKind::Database && !requestedPath.empty()) companyPath_ = requestedPath;
  // The processor held before is dropped as it is: another client may still
  // be working through its session.
  session.requestProcessor = ChooseRequestProcessor();
  const Ref<automation::Object> processor = session.requestProcessor;
  automation::Arguments openArguments{AppID, AppName};
  if (kind == ConnectKind::Client && !requestProcessorProgId_.empty())
    openArguments.emplace_back(std::string(kApplicationGuid));
  Invoke(processor, "OpenConnection", std::move(openArguments));
  session.ticket = Invoke(processor, "BeginSession", {requestedPath, static_cast<int32_t>(OpenMode)}).ToString();
  companyPath_ = requestedPath.empty()
                     ? Invoke(processor, "GetCurrentCompanyFileName", {session.ticket}).ToString()
                     : requestedPath;
}

// The ticket, Company and the version values stay as the failure left them.
void FWConnection::FailConnect(ConnectKind kind, const ComError& failure) {
  SessionState& session = Session();
  if (kind == ConnectKind::Client) companyPath_.clear();
  try {
    Invoke(session.requestProcessor, "CloseConnection");
  } catch (const ComError&) {
  }
  session.requestProcessor = nullptr;
  throw ComError(failure.Number(), kind == ConnectKind::Client ? "Pellamor" : "PellamorDB", failure.Description());
}

automation::Variant FWConnection::ConnectForSubscriptions(const std::string& AppID, const std::string& AppName) {
  SessionState& session = Session();
  session.requestProcessor = ChooseRequestProcessor();
  const Ref<automation::Object> processor = session.requestProcessor;
  Invoke(processor, "OpenConnection", {AppID, AppName});
  session.subscriptionMode = true;
  std::string version = Invoke(processor, "MajorVersion").ToString();
  version += '.';
  version += Invoke(processor, "MinorVersion").ToString();
  session.fwXMLVersion = version;
  fwXMLVersion_ = std::move(version);
  return {};
}

void FWConnection::SetRequestProcessor(const Ref<automation::Object>& oRq, const std::string& sTicket) {
  SessionState& session = Session();
  session.requestProcessor = oRq;
  session.ticket = sTicket;
  handedOver_ = true;
}

// ---- Closing ----

void FWConnection::CloseConnection() {
  SessionState& session = Session();
  if (const Ref<automation::Object> processor = session.requestProcessor) {
    // A connection for subscriptions has no session to end.
    if (!session.subscriptionMode) Invoke(processor, "EndSession", {session.ticket});
    Invoke(processor, "CloseConnection");
  }
  session.requestProcessor = nullptr;
  session.ticket.clear();
  // A second processor kept from an opening that failed has no session to
  // end, yet goes with the connection all the same.
  if (!session.secondTicket.empty()) {
    fenwold::RequestProcessorInterface& second = SecondProcessor(session);
    second.EndSession(session.secondTicket);
    second.CloseConnection();
  }
  session.secondRequestProcessor = nullptr;
  session.secondTicket.clear();
  companyPath_.clear();
  events_.Raise([](FWConnectionEvents& sink) { sink.ConnectionClosed(); });
  session.connected = false;
}

automation::Variant FWConnection::CloseConnectionDB() {
  if (!Session().connected) CloseConnection();
  return {};
}

// Any object's end ends the product's session, yet leaves the processor and
// the ticket in place: the thread keeps counting as connected until the next
// connect or CloseConnection.
FWConnection::~FWConnection() {
  SessionState* live = LiveSession();
  if (live == nullptr) return;  // the thread's state, and the processor with it, are gone
  SessionState& session = *live;
  if (!session.ticket.empty()) {
    const Ref<automation::Object> processor = session.requestProcessor;
    IgnoringFailure([&] { Invoke(processor, "EndSession", {session.ticket}); });
    IgnoringFailure([&] { Invoke(processor, "CloseConnection"); });
  }
  if (!session.secondTicket.empty()) {
    IgnoringFailure([&] { SecondProcessor(session).EndSession(session.secondTicket); });
    IgnoringFailure([&] { SecondProcessor(session).CloseConnection(); });
  }
  IgnoringFailure(&EndDebugLog);
  session.company = nullptr;
}

void FWConnection::RaiseRecordProcessed2(int32_t CurrentRecord, int32_t TotalRecord, bool& bCancel) {
  events_.Raise([&](FWConnectionEvents& sink) { sink.RecordProcessed2(CurrentRecord, TotalRecord, bCancel); });
}

namespace {

// The database export raises its progress on the thread's global
// connection and names that connection's company file in its history rows.
class GlobalConnectionExportHost final : public ExportHost {
public:
  void RecordProcessed2(int32_t CurrentRecord, int32_t TotalRecord, bool& bCancel) override {
    GlobalConnection()->RaiseRecordProcessed2(CurrentRecord, TotalRecord, bCancel);
  }
  std::string CompanyPath() override { return GlobalConnection()->CompanyPath(); }
};

GlobalConnectionExportHost exportHost;
const bool kExportHostInstalled = (SetExportHost(&exportHost), true);

}  // namespace

Ref<FWConnection> GlobalConnection() {
  SessionState& session = Session();
  if (!session.globalConnection) session.globalConnection = automation::New<FWConnection>();
  return session.globalConnection.As<FWConnection>();
}

}  // namespace pellamor
