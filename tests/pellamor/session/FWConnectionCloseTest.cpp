/*
 * Checks what ending a connection does to the request processor, to the thread's session state and
 * to the events a client hears. Most tests connect, note how many calls the recording processor
 * has taken, then close the connection or let one end, and compare the methods called from that
 * point on. CloseConnection, CloseConnectionDB and the end of an FWConnection object work on the
 * same Session(), so an object that never connected can still end the session another one opened.
 * They differ in what they leave behind, and the tests pin that difference. The last fixture adds
 * a second processor with its own ticket, which has to be ended as well.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pellamor/base/Company.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/session/FWConnection.h"
#include "platform/system/TextFile.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using test_support::ConnectionTest;
using test_support::EventLog;
using test_support::RecordingProcessor;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Methods = std::vector<std::string>;

// The methods called on `processor` since it had made `before` calls.
Methods MethodsSince(const RecordingProcessor& processor, size_t before) {
  // The copy gives both iterators the same vector. `before` must not exceed the number of calls
  // made: with 6 calls noted and 8 made since the start, the last two names come back.
  const Methods all = processor.Methods();
  return Methods(all.begin() + static_cast<ptrdiff_t>(before), all.end());
}

class FWConnectionClose : public ConnectionTest {
protected:
  // The four ways a connection comes to have its processor.
  struct ConnectKind {
    const char* name;
    std::function<void(FWConnection&)> connect;
    Methods closing;  // what CloseConnection calls on that processor
  };

  // A subscription connect begins no session, so its close has no EndSession. Keep that entry
  // last: subscription mode is thread state that outlives CloseConnection, and a kind run after it
  // would lose its EndSession too.
  std::vector<ConnectKind> ConnectKinds() {
    return {
        {"Connect", [](FWConnection& c) { c.Connect("", "X", fwOpenModeDontCare); }, {"EndSession", "CloseConnection"}},
        {"ConnectForDB", [](FWConnection& c) { c.ConnectForDB("", "X", fwOpenModeDontCare); },
         {"EndSession", "CloseConnection"}},
        {"handed over", [](FWConnection& c) {
           // The processor already has an open session when Connect runs. Connect joins it, and
           // the close still ends it, although this connection did not open it.
           OpenOwnSession(c);
           c.Connect("", "Tandera", fwOpenModeDontCare);
         },
         {"EndSession", "CloseConnection"}},
        {"ConnectForSubscriptions", [](FWConnection& c) { c.ConnectForSubscriptions("", "X"); },
         {"CloseConnection"}},
    };
  }
};

TEST_F(FWConnectionClose, CloseConnectionEndsWhatEachConnectOpened) {
  for (const ConnectKind& kind : ConnectKinds()) {
    const auto closing = New<FWConnection>();
    kind.connect(*closing);
    const Ref<RecordingProcessor> processor = SessionProcessor();
    // Counted after the connect, so that its opening calls and startup requests stay out of the
    // comparison.
    const size_t before = processor->Calls().size();
    const Ref<automation::Object> company = Session().company;
    // Attached after the connect, so ConnectionOpened is not in the log and the close's event
    // stands alone.
    EventLog log(*closing);

    closing->CloseConnection();

    EXPECT_EQ(MethodsSince(*processor, before), kind.closing) << kind.name;
    EXPECT_FALSE(Session().requestProcessor) << kind.name;
    EXPECT_TRUE(Session().ticket.empty()) << kind.name;
    EXPECT_FALSE(Session().connected) << kind.name;
    EXPECT_EQ(closing->CompanyPath(), "") << kind.name;
    // CloseConnection leaves the company in the session; it is the end of a connection object that
    // drops it.
    EXPECT_EQ(Session().company, company) << kind.name;
    EXPECT_THAT(log.events, ElementsAre("ConnectionClosed")) << kind.name;
  }
}

// Connect marks the thread until CloseConnection, so a database session
// opened after it is not closed by CloseConnectionDB either.
TEST_F(FWConnectionClose, CloseConnectionDBClosesOnlyWhatConnectForDBOpenedOnAnUnmarkedThread) {
  const auto connect = [](FWConnection& c) { c.Connect("", "X", fwOpenModeDontCare); };
  const auto connectForDB = [](FWConnection& c) { c.ConnectForDB("", "X", fwOpenModeDontCare); };
  const struct {
    const char* name;
    std::vector<std::function<void(FWConnection&)>> connects;
    Methods closing;
  } cases[] = {
      {"Connect", {connect}, {}},
      {"ConnectForDB", {connectForDB}, {"EndSession", "CloseConnection"}},
      {"Connect, then ConnectForDB", {connect, connectForDB}, {}},
  };
  for (const auto& c : cases) {
    // Clears the mark the previous case left on the thread. Without it the ConnectForDB case,
    // which follows Connect, would find the thread still marked and close nothing.
    connection->CloseConnection();
    for (const auto& connectOnce : c.connects) connectOnce(*connection);
    const Ref<RecordingProcessor> processor = SessionProcessor();
    const size_t before = processor->Calls().size();
    EXPECT_TRUE(connection->CloseConnectionDB().IsEmpty());
    EXPECT_EQ(MethodsSince(*processor, before), c.closing) << c.name;
    // The ticket is emptied exactly when something was closed: an empty `closing` list expects the
    // ticket still to be there.
    EXPECT_EQ(Session().ticket.empty(), !c.closing.empty()) << c.name;
  }
}

// The subscription mode outlasts the close. The later Connect does begin a session, yet its close
// calls CloseConnection alone.
TEST_F(FWConnectionClose, AfterASubscriptionConnectNoCloseEndsASession) {
  connection->ConnectForSubscriptions("", "X");
  connection->CloseConnection();
  connection->Connect("", "X", fwOpenModeDontCare);
  const Ref<RecordingProcessor> processor = SessionProcessor();
  const size_t before = processor->Calls().size();
  connection->CloseConnection();
  EXPECT_THAT(MethodsSince(*processor, before), ElementsAre("CloseConnection"));
}

TEST_F(FWConnectionClose, CloseConnectionWithoutASessionOnlyRaisesTheEvent) {
  EventLog log(*connection);
  connection->CloseConnection();
  EXPECT_THAT(log.events, ElementsAre("ConnectionClosed"));
}

// EndSession comes first in the close, so when it raises, the processor and the connected flag are
// not yet cleared and no event has gone out.
TEST_F(FWConnectionClose, AFailingEndSessionStopsTheClose) {
  connection->Connect("", "X", fwOpenModeDontCare);
  EventLog log(*connection);
  // Replaces the ticket with one the processor never issued, which makes EndSession raise
  // InvalidTicket.
  Session().ticket = "not-a-ticket";
  EXPECT_THAT([&] { connection->CloseConnection(); },
              ::pellamor::test_support::RaisesError(fenwold::processor_errors::InvalidTicket));
  EXPECT_TRUE(Session().requestProcessor);
  EXPECT_TRUE(Session().connected);
  EXPECT_THAT(log.events, IsEmpty());
}

// Six calls give four events: both Connects raise ConnectionOpened and both closes raise
// ConnectionClosed, while ConnectForDB and ConnectForSubscriptions raise nothing.
TEST_F(FWConnectionClose, EventsArriveInTheirOrder) {
  EventLog log(*connection);
  connection->Connect("", "X", fwOpenModeDontCare);
  connection->ConnectForDB("", "X", fwOpenModeDontCare);
  connection->Connect("", "X", fwOpenModeDontCare);
  connection->CloseConnection();
  connection->ConnectForSubscriptions("", "X");
  connection->CloseConnection();
  EXPECT_THAT(log.events, ElementsAre("ConnectionOpened", "ConnectionOpened", "ConnectionClosed", "ConnectionClosed"));
}

// The end of an object ends the thread's session on the processor but clears only the company. The
// processor, the ticket and the connected flag stay, so they then describe a session that is over,
// and no event tells the client.
TEST_F(FWConnectionClose, TheEndOfAnyConnectionEndsTheSessionButKeepsTheTicket) {
  connection->Connect("", "X", fwOpenModeDontCare);
  const Ref<RecordingProcessor> processor = SessionProcessor();
  const std::string ticket = Session().ticket;
  const size_t before = processor->Calls().size();
  EventLog log(*connection);

  New<FWConnection>();  // never connected; ends at once

  EXPECT_EQ(MethodsSince(*processor, before), (Methods{"EndSession", "CloseConnection"}));
  // The call at index `before` is the first one after the count, the EndSession, and it must carry
  // the session's ticket.
  EXPECT_EQ(processor->Calls()[before].arguments, std::vector<std::string>{ticket});
  EXPECT_EQ(Session().requestProcessor, Ref<automation::Object>(processor));
  EXPECT_EQ(Session().ticket, ticket);
  EXPECT_FALSE(Session().company);
  EXPECT_FALSE(connection->Company());
  EXPECT_TRUE(Session().connected);
  EXPECT_THAT(log.events, IsEmpty());
}

// A subscription connection has no ticket, and without one the end of an object skips
// CloseConnection as well as EndSession.
TEST_F(FWConnectionClose, TheEndOfAConnectionWithoutATicketLeavesTheProcessorAlone) {
  connection->ConnectForSubscriptions("", "X");
  const Ref<RecordingProcessor> processor = SessionProcessor();
  New<FWConnection>();
  EXPECT_THAT(processor->Methods(), ElementsAre("OpenConnection"));
}

// The closing tag is written although the object that ends is not the one that set the path; the
// path itself stays in the session.
TEST_F(FWConnectionClose, TheEndOfAConnectionClosesTheDebugLog) {
  const std::string log = (folder_.Path() / "requests.log").string();
  connection->SetDebugLogPath(log);
  New<FWConnection>();
  const std::string text = winsys::ReadTextFile(log);
  EXPECT_TRUE(text.ends_with("</PellamorLog>\r\n")) << text;
  EXPECT_EQ(Session().debugLogPath, log);
}

// The automatic numbering's second session: a processor of the product,
// reached through its early-bound interface.
class SecondSession : public FWConnectionClose {
protected:
  // Opens the second processor by hand, which costs it exactly two calls, OpenConnection and
  // BeginSession. The tests therefore count its calls from index 2.
  void SetUp() override {
    connection->Connect("", "X", fwOpenModeDontCare);
    second->OpenConnection("", "X", std::nullopt);
    Session().secondRequestProcessor = second;
    Session().secondTicket = second->BeginSession("", fwOpenModeDontCare);
  }

  // The fixture's own reference keeps the processor readable after the session has dropped it.
  Ref<RecordingProcessor> second = New<RecordingProcessor>("second");
};

TEST_F(SecondSession, CloseConnectionEndsAndDropsIt) {
  // Copied first, because the close empties the session's second ticket.
  const std::string ticket = Session().secondTicket;
  connection->CloseConnection();
  EXPECT_THAT(MethodsSince(*second, 2), ElementsAre("EndSession", "CloseConnection"));
  EXPECT_EQ(second->Calls()[2].arguments, std::vector<std::string>{ticket});
  EXPECT_FALSE(Session().secondRequestProcessor);
  EXPECT_TRUE(Session().secondTicket.empty());
}

// As with the main session, the end of an object ends the second one on its processor but leaves
// processor and ticket in place.
TEST_F(SecondSession, TheEndOfAConnectionEndsItButKeepsIt) {
  New<FWConnection>();
  EXPECT_THAT(MethodsSince(*second, 2), ElementsAre("EndSession", "CloseConnection"));
  EXPECT_EQ(Session().secondRequestProcessor, Ref<automation::Object>(second));
  EXPECT_FALSE(Session().secondTicket.empty());
}

}  // namespace
}  // namespace pellamor
