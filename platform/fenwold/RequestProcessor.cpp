/*
 * Answers client calls on a request processor that is exposed to automation by name. A client
 * opens a connection, begins a session to get a ticket, passes that ticket with its requests, then
 * ends the session or closes the connection. The ticket is the key into sessions_, where each
 * session owns its open company file. Settings from Faults() can refuse a call, replace the
 * reported host or cut a response short. Failures reach the client as ComError with a number from
 * processor_errors.
 */
#include "platform/fenwold/RequestProcessor.h"

#include <random>
#include <string>
#include <string_view>

#include "platform/automation/ClassRegistry.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/fenwold/CompanyFile.h"
#include "platform/fenwold/Product.h"
#include "platform/fenwold/Requests.h"
#include "platform/fenwold/Status.h"

namespace pellamor::fenwold {
namespace {

constexpr const char* kSource = "Fenwold";

// Being noreturn, this lets a value-returning function such as Answering end in a catch block that
// only raises.
[[noreturn]] void Raise(int32_t number, std::string description) {
  throw automation::ComError(number, kSource, std::move(description));
}

[[noreturn]] void RefuseCompanyFile(const std::string& companyFileName, std::string_view reason) {
  Raise(processor_errors::SessionRefused,
        "Fenwold could not open the company file " + companyFileName + ": " + std::string(reason));
}

// A ticket in the form of a GUID, unpredictable so that one client cannot
// guess another's session.
std::string NewTicket() {
  // Each thread seeds and keeps its own generator, so concurrent calls need no lock here.
  static thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string ticket = "{";
  for (int i = 0; i < 32; ++i) {
    // A dash goes in before digits 8, 12, 16 and 20, giving groups of 8-4-4-4-12. With the braces
    // the ticket is 38 characters long.
    if (i == 8 || i == 12 || i == 16 || i == 20) ticket += '-';
    ticket += kHexDigits[random() % 16];
  }
  return ticket + "}";
}

// Needs no session, so without a host from Faults() it falls back to default settings, not to
// those of a company file.
HostSettings ProductHost() { return Faults().Host().value_or(HostSettings{}); }

// Runs a request against the company file, turning the product's failures
// into the processor's errors.
template <class Answer> std::string Answering(Answer answer) {
  // Only the two exception types below are translated. Others pass through unchanged, which lets
  // an answer raise its own processor error, as ProcessSubscription does when no company file is
  // open.
  try {
    std::string response = answer();
    // Keeps the first half, rounded down: a response of 101 bytes becomes 50.
    if (Faults().TakeMalformedResponse()) response.resize(response.size() / 2);
    return response;
  } catch (const fenwold::MalformedRequest& refused) {
    Raise(processor_errors::MalformedRequest,
          std::string("Fenwold could not read the request: ") + refused.what());
  } catch (const DatabaseError& failure) {
    Raise(processor_errors::CompanyFileFailure,
          std::string("Fenwold could not read or write the company file: ") + failure.what());
  }
}

}  // namespace

// Sessions are held by pointer in sessions_, so a reference from SessionFor stays good while other
// sessions are added, until its own session is erased.
struct RequestProcessor::Session {
  std::string companyFileName;  // as the client or the product named it
  std::string fileMode;
  std::unique_ptr<CompanyFile> file;
};

// Constructor and destructor are defined here, after Session, because destroying the session
// pointers needs the complete type.
RequestProcessor::RequestProcessor() = default;
RequestProcessor::~RequestProcessor() = default;

std::string RequestProcessor::ProcessRequest(const std::string& ticket, const std::string& request) {
  Session& session = SessionFor(ticket);
  return Answering([&] { return AnswerRequest(*session.file, session.fileMode, request); });
}

void RequestProcessor::OpenConnection(const std::string& appId, const std::string& appName) {
  OpenConnectionByName(appId, appName, std::nullopt);
}

void RequestProcessor::OpenConnectionByName(const std::string&, const std::string&,
                                            const std::optional<std::string>&) {
  // A refusal throws before connected_ is set, so a failed call leaves the connection state as it
  // was.
  if (auto refusal = Faults().ConnectionRefusal())
    Raise(processor_errors::ConnectionRefused, "Fenwold refused the connection: " + *refusal);
  connected_ = true;
}

void RequestProcessor::CloseConnection() {
  // Destroys the sessions and their company files. Tickets issued earlier then fail in SessionFor
  // as invalid.
  sessions_.clear();
  connected_ = false;
}

std::string RequestProcessor::BeginSession(const std::string& companyPath, int32_t openMode) {
  RequireConnection();
  // The mode arrives as a plain integer, so it is range-checked before being compared with the
  // enumerators. Both ends of the range are accepted.
  if (openMode < static_cast<int32_t>(OpenMode::SingleUser) ||
      openMode > static_cast<int32_t>(OpenMode::DontCare))
    Raise(processor_errors::SessionRefused, "The open mode " + std::to_string(openMode) + " is not valid.");
  auto session = std::make_unique<Session>();
  // An empty path means the file the product has open. The name is stored as given, and only the
  // open below uses the converted local path.
  session->companyFileName = companyPath.empty() ? OpenCompanyFileName() : companyPath;
  if (session->companyFileName.empty())
    Raise(processor_errors::NoCompanyFileOpen, std::string("Fenwold has no company file open: set ") +
                                                   kCompanyFileVariable +
                                                   " to a company file, or name one in BeginSession.");
  if (auto refusal = Faults().SessionRefusal())
    Raise(processor_errors::SessionRefused, "Fenwold refused the session: " + *refusal);
  // Any accepted mode other than MultiUser, DontCare included, is recorded as SingleUser.
  session->fileMode =
      openMode == static_cast<int32_t>(OpenMode::MultiUser) ? "MultiUser" : "SingleUser";
  try {
    session->file = std::make_unique<CompanyFile>(LocalCompanyPath(session->companyFileName));
  } catch (const NoCompanyFile& missing) {
    RefuseCompanyFile(session->companyFileName,
                      std::string(missing.what()) + ". " + CompanyFileChoice(!companyPath.empty()));
  } catch (const DatabaseError& failure) {
    RefuseCompanyFile(session->companyFileName, failure.what());
  } catch (const automation::ComError& badPath) {
    // The original error number is dropped and only its description kept, so the client sees
    // SessionRefused for a bad path too.
    RefuseCompanyFile(session->companyFileName, badPath.Description());
  }
  std::string ticket = NewTicket();
  // The session is stored last, so a failure in any earlier step leaves no ticket or half-open
  // session behind.
  sessions_.emplace(ticket, std::move(session));
  return ticket;
}

void RequestProcessor::EndSession(const std::string& ticket) {
  // Called only for its check: erasing an unknown ticket would otherwise pass silently.
  SessionFor(ticket);
  sessions_.erase(ticket);
}

std::string RequestProcessor::GetCurrentCompanyFileName(const std::string& ticket) {
  return SessionFor(ticket).companyFileName;
}

int16_t RequestProcessor::InterfaceVersion() { return Faults().InterfaceVersion(); }

automation::BoundedArray<std::string> RequestProcessor::FWXMLVersionsForSession(
    const std::string& ticket) {
  Session& session = SessionFor(ticket);
  // Unlike ProductHost, falls back to the host settings of the session's own company file.
  const HostSettings host = Faults().Host().value_or(session.file->Host());
  const std::vector<std::string> versions = host.VersionTexts();
  // The bounds are inclusive, so three versions give 0 to 2.
  automation::BoundedArray<std::string> array(0, static_cast<int32_t>(versions.size()) - 1);
  for (size_t i = 0; i < versions.size(); ++i) array(static_cast<int32_t>(i)) = versions[i];
  return array;
}

// A subscription request names no session. It is answered on the company
// file of the processor's one session, or else on the file the product has
// open.
std::string RequestProcessor::ProcessSubscription(const std::string& request) {
  RequireConnection();
  return Answering([&] {
    // With two or more sessions the choice would be ambiguous, so that case, like having none,
    // uses the product's open file.
    if (sessions_.size() == 1) return AnswerSubscriptionRequest(*sessions_.begin()->second->file, request);
    const std::string openFile = OpenCompanyFileName();
    if (openFile.empty())
      Raise(processor_errors::NoCompanyFileOpen, std::string("Fenwold has no company file open for the "
                                                             "subscription: set ") +
                                                     kCompanyFileVariable + " to a company file.");
    // Opened for this one request and closed on return. Opening it inside the lambda lets
    // Answering translate a DatabaseError from the open as well.
    CompanyFile file(LocalCompanyPath(openFile));
    return AnswerSubscriptionRequest(file, request);
  });
}

int16_t RequestProcessor::MajorVersion() { return static_cast<int16_t>(ProductHost().majorVersion); }

int16_t RequestProcessor::MinorVersion() { return static_cast<int16_t>(ProductHost().minorVersion); }

RequestProcessor::Session& RequestProcessor::SessionFor(const std::string& ticket) {
  const auto found = sessions_.find(ticket);
  if (found == sessions_.end()) Raise(processor_errors::InvalidTicket, "The ticket parameter is invalid.");
  return *found->second;
}

// Guards the calls that take no ticket. Calls with a ticket rely on SessionFor, since a session
// can only begin while connected.
void RequestProcessor::RequireConnection() const {
  if (!connected_)
    Raise(processor_errors::NotConnected, "No connection is open; call OpenConnection first.");
}

// The table is built on the first call and shared by all instances. The automation name
// OpenConnection is bound to the three-argument OpenConnectionByName, not to the two-argument C++
// method of that name.
const automation::MemberTable* RequestProcessor::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table(
      "RequestProcessor",
      {
          Method<&RequestProcessor::OpenConnectionByName>("OpenConnection"),
          Method<&RequestProcessor::BeginSession>("BeginSession"),
          Method<&RequestProcessor::GetCurrentCompanyFileName>("GetCurrentCompanyFileName"),
          Method<&RequestProcessor::FWXMLVersionsForSession>("FWXMLVersionsForSession"),
          Method<&RequestProcessor::ProcessRequest>("ProcessRequest"),
          Method<&RequestProcessor::ProcessSubscription>("ProcessSubscription"),
          Method<&RequestProcessor::EndSession>("EndSession"),
          Method<&RequestProcessor::CloseConnection>("CloseConnection"),
          Get<&RequestProcessor::MajorVersion>("MajorVersion"),
          Get<&RequestProcessor::MinorVersion>("MinorVersion"),
      });
  // clang-format on
  return &table;
}

void RegisterRequestProcessor() {
  // Every ProgId in the list gets the same factory, so clients reach the same class whichever one
  // they use.
  for (const std::string_view progId : kRequestProcessorProgIds)
    automation::RegisterClass(progId, &automation::Create<RequestProcessor>);
}

}  // namespace pellamor::fenwold
