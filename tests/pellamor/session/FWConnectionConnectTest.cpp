/*
 * Checks how the connects of FWConnection choose a processor, open or join a session and fill both
 * the object and the thread's Session(). Connect creates or joins a processor, settles the company
 * path, reads the version list and then sends three startup requests; the tests compare the
 * recorded calls with that sequence. Further tests change what the product reports, or refuse the
 * session, and check what a failed connect cleans up and what it leaves. ConnectForDB and
 * ConnectForSubscriptions are held against Connect, since they differ in events, in session state
 * and in what survives a failure. The override or refusal has to be set before the connect it is
 * meant for.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pellamor/base/Company.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/session/FWConnection.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::ComError;
using automation::New;
using automation::Ref;
using test_support::ConnectionTest;
using test_support::EventLog;
using test_support::kMakersProcessor;
using test_support::kProcessor1;
using test_support::kProcessor2;
using test_support::RecordingProcessor;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using Methods = std::vector<std::string>;

// The host, company and preferences queries, each sent as a ProcessRequest of its own once the
// version list has been read.
const Methods kStartupRequests = {"ProcessRequest", "ProcessRequest", "ProcessRequest"};

// `first` is taken by value, so the caller's list is left unchanged and the extended copy is
// returned.
Methods Concat(Methods first, const Methods& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Returns the error itself so that a test can check its number, source and description together.
// If nothing is raised, the failure is recorded and an error numbered 0 comes back, so the test
// runs on. An exception of another type passes through.
ComError FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ComError& failure) {
    return failure;
  }
  ADD_FAILURE() << "nothing was raised";
  return ComError(0, "", "");
}

using FWConnectionConnect = ConnectionTest;

// Changes the major version alone, so a connect that fails with this host fails because of that
// number.
fenwold::HostSettings HostWithMajorVersion(int majorVersion) {
  fenwold::HostSettings host;
  host.majorVersion = majorVersion;
  return host;
}

// A missing path and an empty one both mean the file the product has open, so the processor must
// be asked for its name after BeginSession. A named file is taken as given, and that call is left
// out.
TEST_F(FWConnectionConnect, OpensASessionOnTheNamedFileOrTheOneTheProductHasOpen) {
  const std::string other = CompanyFile("Quayside");
  const struct {
    std::optional<std::string> path;
    fwEnumFileOpenMode mode;
    Methods opening;
    std::string companyPath;
    std::string companyName;
  } cases[] = {
      {std::nullopt, fwOpenModeMultiUser, {"OpenConnection", "BeginSession", "GetCurrentCompanyFileName"},
       CompanyFile(), "Harbour Lights"},
      {std::string(), fwOpenModeSingleUser, {"OpenConnection", "BeginSession", "GetCurrentCompanyFileName"},
       CompanyFile(), "Harbour Lights"},
      {other, fwOpenModeDontCare, {"OpenConnection", "BeginSession"}, other, "Quayside"},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so that LastCreated() cannot hand back a processor of the case
    // before.
    RecordingProcessor::Created().clear();
    EXPECT_EQ(connection->Connect("app-7", "Ledger Tools", c.mode, c.path), 0);
    const RecordingProcessor& processor = LastCreated();
    EXPECT_EQ(processor.Methods(),
              Concat(Concat(c.opening, {"FWXMLVersionsForSession"}), kStartupRequests));
    EXPECT_THAT(processor.Calls()[0].arguments, ElementsAre("app-7", "Ledger Tools"));
    // A missing path reaches BeginSession as an empty string, and the recorder keeps the open mode
    // as decimal text.
    EXPECT_THAT(processor.Calls()[1].arguments, ElementsAre(c.path.value_or(""), std::to_string(c.mode)));
    EXPECT_EQ(connection->CompanyPath(), c.companyPath);
    EXPECT_EQ(connection->Company()->Name(), c.companyName);
    EXPECT_EQ(Session().requestProcessor.get(), &processor);
    EXPECT_EQ(Session().applicationName, "Ledger Tools");
    EXPECT_TRUE(Session().connected);
  }
}

// The startup requests are checked in the order sent: host, company, preferences. The version is
// kept in two forms, the text \"4.0\" and the number 4, and both must agree with what the host
// reported.
TEST_F(FWConnectionConnect, ReadsTheHostAndTakesItsLastVersion) {
  connection->Connect("", "Ledger Tools", fwOpenModeMultiUser);
  const std::vector<std::string> requests = LastCreated().Requests();
  // An assertion, because the lines below index the three requests.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_THAT(requests[0], HasSubstr("ZEZ 4.0//EN' ><FWXML><FWXMLMsgsRq onError = \"continueOnError\">"
                                     "<HostQueryRq requestID = \"1\"></HostQueryRq>"));
  EXPECT_THAT(requests[1], HasSubstr("<CompanyQueryRq></CompanyQueryRq>"));
  EXPECT_THAT(requests[2], HasSubstr("<PreferencesQueryRq requestID = \"1\"></PreferencesQueryRq>"));
  EXPECT_EQ(connection->ProductName(), "Fenwold Pro 2005");
  EXPECT_EQ(connection->FWMajorVersion(), 13);
  EXPECT_EQ(connection->FWMinorVersion(), 0);
  EXPECT_EQ(connection->fwXMLVersion(), "4.0");
  EXPECT_EQ(connection->Country().ToString(), "US");
  EXPECT_FALSE(connection->IsAutomaticLogin());
  EXPECT_EQ(connection->FWFileMode().ToString(), "MultiUser");
  EXPECT_TRUE(connection->IsUSProduct());
  EXPECT_EQ(Session().fwXMLVersion, "4.0");
  EXPECT_EQ(Session().fwXMLVersionNumber, automation::Currency::FromInteger(4));
  // The preferences reached the company and the session.
  EXPECT_TRUE(Session().personalDataAccess);
}

// The version is chosen before the host is queried: from 1.0, 1.1 and 2.0 the last entry is taken,
// and the very first request already names 2.0 in its document type.
TEST_F(FWConnectionConnect, TheHostQueryGoesOutWithTheNewestVersionOfTheSession) {
  fenwold::HostSettings host;
  host.fwxmlVersions = {"1.0", "1.1", "2.0"};
  faults_->OverrideHost(host);
  connection->Connect("", "Ledger Tools", fwOpenModeMultiUser);
  EXPECT_THAT(LastCreated().Requests().front(), HasSubstr("'-//BRENNICK//DTD FWXML ZEZ 2.0//EN' >"));
  EXPECT_EQ(connection->fwXMLVersion(), "2.0");
  EXPECT_EQ(Session().fwXMLVersionNumber, automation::Currency::FromInteger(2));
}

// A processor set beforehand makes Connect ignore its application, mode and file arguments:
// nothing is created, opened or begun. The company path comes from the session that was joined,
// not from the path passed in.
TEST_F(FWConnectionConnect, AHandedOverProcessorIsJoinedNotOpened) {
  const Ref<RecordingProcessor> own = OpenOwnSession(*connection);
  const std::string ticket = Session().ticket;
  const size_t before = own->Calls().size();
  connection->Connect("ignored", "Tandera", fwOpenModeDontCare, CompanyFile("Ignored"));

  EXPECT_TRUE(RecordingProcessor::Created().empty());
  const std::vector<RecordingProcessor::Call> calls(own->Calls().begin() + static_cast<ptrdiff_t>(before),
                                                    own->Calls().end());
  // The five are the company file name, the version list and the three startup requests.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].method, "GetCurrentCompanyFileName");
  EXPECT_EQ(calls[1].method, "FWXMLVersionsForSession");
  // Each call must carry the ticket that was handed over as its first argument, since Connect
  // began no session of its own.
  for (const auto& call : calls) EXPECT_EQ(call.arguments.front(), ticket) << call.method;
  EXPECT_EQ(Session().requestProcessor, Ref<automation::Object>(own));
  EXPECT_EQ(connection->CompanyPath(), CompanyFile());
  EXPECT_EQ(connection->Company()->Name(), "Harbour Lights");

  // The object keeps joining; its next Connect opens nothing either.
  connection->Connect("", "Tandera", fwOpenModeDontCare);
  EXPECT_TRUE(RecordingProcessor::Created().empty());
}

// With the flag set, the first processor is used whatever its version. Otherwise one is created to
// read its version value: 2 leads to a second object of the same class, 3 to kProcessor2, or back
// to kProcessor1 when that is not registered. When kProcessor1 itself is missing, kProcessor2 is
// created directly.
TEST_F(FWConnectionConnect, ChoosesTheProcessorByItsVersionValue) {
  const struct {
    bool useRequestProcessor1;
    int16_t versionValue;
    bool processor1Registered;
    bool processor2Registered;
    std::vector<std::string> created;  // the last one is used
  } cases[] = {
      {true, 5, true, true, {kProcessor1}},
      {false, 2, true, true, {kProcessor1, kProcessor1}},
      {false, 3, true, true, {kProcessor1, kProcessor2}},
      {false, 3, true, false, {kProcessor1, kProcessor1}},
      {false, 3, false, true, {kProcessor2}},
  };
  for (const auto& c : cases) {
    // Registers the classes again, since an earlier case may have unregistered one. It has to come
    // before the two lines that unregister.
    RecordingProcessor::Install();
    if (!c.processor1Registered) automation::UnregisterClass(kProcessor1);
    if (!c.processor2Registered) automation::UnregisterClass(kProcessor2);
    faults_->SetInterfaceVersion(c.versionValue);
    RecordingProcessor::Created().clear();
    connection->SetUseRequestProcessor1(c.useRequestProcessor1);

    connection->Connect("", "Ledger Tools", fwOpenModeMultiUser);

    std::vector<std::string> created;
    for (const auto& processor : RecordingProcessor::Created()) created.push_back(processor->ProgId());
    EXPECT_EQ(created, c.created) << c.useRequestProcessor1 << " " << c.versionValue;
    // An object created only to read the version must not stay in the session; the last one
    // created is the one kept.
    EXPECT_EQ(Session().requestProcessor, Ref<automation::Object>(RecordingProcessor::Created().back()));
  }
}

// A ProgID set by the client skips the version check, so one object is created, and its
// OpenConnection takes the application GUID as a third argument.
TEST_F(FWConnectionConnect, ANamedProcessorGetsTheApplicationGuid) {
  connection->SetRequestProcessorProgId(kMakersProcessor);
  connection->Connect("app-7", "Tandera", fwOpenModeDontCare);
  ASSERT_EQ(RecordingProcessor::Created().size(), 1u);
  EXPECT_EQ(LastCreated().ProgId(), kMakersProcessor);
  EXPECT_THAT(LastCreated().Calls()[0].arguments, ElementsAre("app-7", "Tandera", std::string(kApplicationGuid)));

  // The database connect opens with two arguments whatever the ProgID.
  connection->ConnectForDB("app-7", "Exporter", fwOpenModeDontCare);
  EXPECT_EQ(LastCreated().ProgId(), kMakersProcessor);
  EXPECT_THAT(LastCreated().Calls()[0].arguments, ElementsAre("app-7", "Exporter"));
}

// A product processor that cannot be created was never registered: the
// error says how to register it. Any other ProgID is only named.
TEST_F(FWConnectionConnect, AProcessorThatCannotBeCreatedFailsTheConnectNamingIt) {
  // All three are removed, so that neither the product's choice nor a fallback can succeed.
  for (const char* progId : {kProcessor1, kProcessor2, kMakersProcessor}) automation::UnregisterClass(progId);
  const std::string cannotCreate = "ActiveX component can't create object: ";
  const std::string advice =
      ". No request processor is registered: the program must call "
      "pellamor::fenwold::RegisterRequestProcessor() (platform/fenwold/RequestProcessor.h) before it connects";
  const struct {
    std::string progId;  // empty: the product's choice
    std::string description;
  } cases[] = {
      {"", cannotCreate + "'FWXMLRP.RequestProcessor'" + advice},
      {kMakersProcessor, cannotCreate + "'pellamorRqP.RequestProcessor'" + advice},
      {"Nobody.RequestProcessor", cannotCreate + "'Nobody.RequestProcessor'"},
  };
  for (const auto& c : cases) {
    // The ProgID stays on the connection between cases; an empty one returns the choice to the
    // product.
    connection->SetRequestProcessorProgId(c.progId);
    EXPECT_THAT([&] { connection->Connect("", "X", fwOpenModeDontCare); },
                ::pellamor::test_support::RaisesError(automation::errors::CannotCreateObject, "Pellamor",
                                                      c.description))
        << c.progId;
  }
}

// The limit lies between 9 and 10: major version 9 raises ProductTooOld, while 10 connects and
// gives error number 0.
TEST_F(FWConnectionConnect, AProductOlderThan2002FailsTheConnect) {
  const struct {
    int majorVersion;
    int32_t error;
  } cases[] = {{9, errors::ProductTooOld.number}, {10, 0}};
  for (const auto& c : cases) {
    faults_->OverrideHost(HostWithMajorVersion(c.majorVersion));
    const int32_t error = ::pellamor::test_support::ErrorNumberOf([&] { connection->Connect("", "X", fwOpenModeDontCare); });
    EXPECT_EQ(error, c.error) << c.majorVersion;
  }
  // Set again because the loop ended with version 10, which connects.
  faults_->OverrideHost(HostWithMajorVersion(9));
  const ComError failure = FailureOf([&] { connection->Connect("", "X", fwOpenModeDontCare); });
  EXPECT_EQ(failure.Source(), "Pellamor");
  EXPECT_EQ(failure.Description(), "Pellamor must have Fenwold Pro 2002 or higher installed");
  // The version is known only after the session has begun, so the failed connect has an open
  // connection to close.
  EXPECT_EQ(LastCreated().Methods().back(), "CloseConnection");
  EXPECT_EQ(connection->CompanyPath(), "");
  EXPECT_FALSE(Session().requestProcessor);
}

// The second Connect fails in BeginSession. Its new processor is closed and dropped and the path
// is emptied, and the processor's error is raised again under the library's own source name with
// its number kept.
TEST_F(FWConnectionConnect, AFailedConnectClosesTheConnectionAndRaisesTheFailureAsItsOwn) {
  connection->Connect("", "X", fwOpenModeDontCare);
  const std::string ticket = Session().ticket;
  const Ref<automation::Object> company = Session().company;
  EventLog log(*connection);
  // Refused only now, so that the first Connect could leave a ticket and a company to compare
  // with.
  faults_->RefuseSessions("another user has the file open alone");

  const ComError failure = FailureOf([&] { connection->Connect("", "X", fwOpenModeDontCare); });

  EXPECT_EQ(failure.Number(), fenwold::processor_errors::SessionRefused);
  EXPECT_EQ(failure.Source(), "Pellamor");
  EXPECT_THAT(failure.Description(), HasSubstr("another user has the file open alone"));
  // There is no EndSession in the list, because the refused BeginSession never opened a session.
  EXPECT_THAT(LastCreated().Methods(), ElementsAre("OpenConnection", "BeginSession", "CloseConnection"));
  EXPECT_FALSE(Session().requestProcessor);
  EXPECT_EQ(connection->CompanyPath(), "");
  EXPECT_TRUE(log.events.empty());
  // The ticket and the company of the earlier session are left as they were.
  EXPECT_EQ(Session().ticket, ticket);
  EXPECT_EQ(Session().company, company);
}

// The cleanup makes no difference between a processor Connect created and one it was given: the
// caller's connection is closed as well when the connect fails.
TEST_F(FWConnectionConnect, AFailedConnectClosesAHandedOverProcessorToo) {
  const Ref<RecordingProcessor> own = OpenOwnSession(*connection);
  faults_->OverrideHost(HostWithMajorVersion(9));
  EXPECT_THAT([&] { connection->Connect("", "Tandera", fwOpenModeDontCare); },
              ::pellamor::test_support::RaisesError(errors::ProductTooOld.number));
  EXPECT_EQ(own->Methods().back(), "CloseConnection");
}

// The version is taken from the end of the list, so an empty list raises SubscriptOutOfRange. That
// failure goes through the same cleanup, and the processor is dropped.
TEST_F(FWConnectionConnect, AVersionListThatIsNoListFailsTheConnect) {
  fenwold::HostSettings host;
  host.fwxmlVersions = {};
  faults_->OverrideHost(host);
  EXPECT_THAT([&] { connection->Connect("", "X", fwOpenModeDontCare); },
              ::pellamor::test_support::RaisesError(automation::errors::SubscriptOutOfRange));
  EXPECT_FALSE(Session().requestProcessor);
}

// Connecting again does not close the earlier session: the first processor gets neither EndSession
// nor CloseConnection. A client that wants it ended has to call CloseConnection before it connects
// again.
TEST_F(FWConnectionConnect, ASecondConnectOpensANewProcessorAndDropsTheFirstAsItIs) {
  connection->Connect("", "X", fwOpenModeDontCare);
  // Held here because the second Connect replaces the session's reference, and the calls of the
  // first processor are read afterwards.
  const Ref<RecordingProcessor> first = SessionProcessor();
  const Ref<automation::Object> firstCompany = Session().company;
  connection->Connect("", "X", fwOpenModeDontCare, CompanyFile("Quayside"));

  ASSERT_NE(SessionProcessor(), first);
  EXPECT_THAT(SessionProcessor()->Methods(), ::testing::IsSupersetOf({"OpenConnection", "BeginSession"}));
  EXPECT_THAT(first->Methods(), ::testing::Not(::testing::Contains("EndSession")));
  EXPECT_THAT(first->Methods(), ::testing::Not(::testing::Contains("CloseConnection")));
  EXPECT_NE(Session().company, firstCompany);
  EXPECT_EQ(connection->Company()->Name(), "Quayside");
}

// It raises ConnectionOpened and sets the connected flag just as Connect does, unlike the database
// and subscription connects.
TEST_F(FWConnectionConnect, ConnectForWebIsConnect) {
  EventLog log(*connection);
  EXPECT_EQ(connection->ConnectForWeb("", "Web", fwOpenModeDontCare), 0);
  EXPECT_EQ(connection->CompanyPath(), CompanyFile());
  EXPECT_THAT(log.events, ElementsAre("ConnectionOpened"));
  EXPECT_TRUE(Session().connected);
}

// ConnectForDB creates a processor even though one was handed over, raises no event and leaves the
// connected flag false. On a thread no Connect has marked, CloseConnectionDB can later close this
// session.
TEST_F(FWConnectionConnect, ConnectForDBOpensItsOwnSessionQuietly) {
  OpenOwnSession(*connection);
  EventLog log(*connection);
  const std::string other = CompanyFile("Quayside");
  EXPECT_EQ(connection->ConnectForDB("", "Exporter", fwOpenModeDontCare, other), 0);

  EXPECT_EQ(SessionProcessor(), RecordingProcessor::Created().back());
  EXPECT_EQ(connection->CompanyPath(), other);
  EXPECT_EQ(connection->Company()->Name(), "Quayside");
  EXPECT_TRUE(log.events.empty());
  EXPECT_FALSE(Session().connected);
}

// Unlike a failed Connect, this one keeps the path that was asked for and names \"PellamorDB\" as
// the source. The processor is dropped in both cases.
TEST_F(FWConnectionConnect, AFailedConnectForDBKeepsTheCompanyPath) {
  const std::string other = CompanyFile("Quayside");
  faults_->RefuseSessions("busy");
  const ComError failure = FailureOf([&] { connection->ConnectForDB("", "Exporter", fwOpenModeDontCare, other); });
  EXPECT_EQ(failure.Number(), fenwold::processor_errors::SessionRefused);
  EXPECT_EQ(failure.Source(), "PellamorDB");
  EXPECT_EQ(connection->CompanyPath(), other);
  EXPECT_FALSE(Session().requestProcessor);
}

// With no session there is no version list to read, so the text is fixed at \"13.0\" while the
// number stays zero. Code that compares the number sees 0 here, not 13.
TEST_F(FWConnectionConnect, ConnectForSubscriptionsOpensAConnectionWithoutASession) {
  EventLog log(*connection);
  // A value to recognise afterwards: the subscription connect must not replace the application
  // name with its own.
  Session().applicationName = "Earlier";
  EXPECT_TRUE(connection->ConnectForSubscriptions("app-7", "Subscriber").IsEmpty());

  EXPECT_THAT(LastCreated().Methods(), ElementsAre("OpenConnection"));
  EXPECT_THAT(LastCreated().Calls()[0].arguments, ElementsAre("app-7", "Subscriber"));
  EXPECT_EQ(connection->fwXMLVersion(), "13.0");
  EXPECT_EQ(Session().fwXMLVersion, "13.0");
  EXPECT_EQ(Session().fwXMLVersionNumber, automation::Currency());
  EXPECT_TRUE(Session().subscriptionMode);
  EXPECT_TRUE(Session().ticket.empty());
  EXPECT_EQ(Session().applicationName, "Earlier");
  EXPECT_FALSE(Session().connected);
  EXPECT_TRUE(log.events.empty());
}

// The session takes the new processor and ticket as they are, without a call on either processor.
// The old session is not ended and the new ticket is not checked at this point, so whoever hands
// over a processor must end the old one first if that matters.
TEST_F(FWConnectionConnect, SetRequestProcessorDropsTheHeldProcessorUnended) {
  connection->Connect("", "X", fwOpenModeDontCare);
  const Ref<RecordingProcessor> first = RecordingProcessor::Created().back();
  const size_t calls = first->Calls().size();
  const auto handed = New<RecordingProcessor>("handed");
  connection->SetRequestProcessor(handed, "ticket-9");
  EXPECT_EQ(Session().requestProcessor, Ref<automation::Object>(handed));
  EXPECT_EQ(Session().ticket, "ticket-9");
  EXPECT_TRUE(handed->Calls().empty());
  EXPECT_EQ(first->Calls().size(), calls);
}

}  // namespace
}  // namespace pellamor
