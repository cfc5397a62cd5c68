/*
 * Checks the globals object through which a client reaches its thread's session, company and
 * enumeration tables. A connect, made through the globals or through a client's own connection,
 * leaves a ticket in the thread's session state, and the company members raise until it is there.
 * The session is shared by the connections of a thread, but the global connection stays a separate
 * object with its own path, subscriptions and event sinks. Members are often called by name, and
 * their results compared as text, so one loop can cover all the shortcuts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <latch>
#include <string>
#include <thread>

#include "pellamor/base/Company.h"
#include "pellamor/core/Enumerations.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/session/FWConnection.h"
#include "pellamor/session/PellamorGlobals.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::ComError;
using automation::New;
using automation::Ref;
using test_support::ConnectionTest;
using test_support::EventLog;
using ::testing::ElementsAre;

// What a call gives: the object, or the error it raises.
std::string Outcome(const std::function<automation::Variant()>& call) {
  try {
    const automation::Variant result = call();
    std::string text = "object ";
    // The address stands for the object's identity, so two calls give the same text only if they
    // return the same object or raise an error with the same number, source and description.
    text += std::to_string(reinterpret_cast<uintptr_t>(result.ToObject().get()));
    return text;
  } catch (const ComError& failure) {
    std::string text = "error ";
    text += std::to_string(failure.Number()) + " " + failure.Source() + ": " + failure.Description();
    return text;
  }
}

// Adds a globals object to the client connection of the base fixture, so that a test can compare
// what each of them sees of the same thread's session.
class PellamorGlobalsTest : public ConnectionTest {
protected:
  // Every member that needs the session: Company and the shortcuts.
  static std::vector<std::string> SessionMembers() {
    std::vector<std::string> names{"Company"};
    // The names are taken from the shortcut table, so a shortcut added there is tested without a
    // change here.
    for (const CompanyCollection shortcut : kCompanyShortcuts) names.emplace_back(ClassOf(shortcut).name);
    return names;
  }

  Ref<PellamorGlobals> globals = New<PellamorGlobals>();
};

TEST_F(PellamorGlobalsTest, WithoutATicketEveryCompanyMemberRaises) {
  // The cases are no connect at all, a connect for subscriptions only, a session closed again and
  // a connect that was refused. They run in this order on the same fixture, with nothing reset
  // between them.
  const std::function<void()> noTicket[] = {
      [] {},
      [this] { connection->ConnectForSubscriptions("", "X"); },
      [this] {
        globals->FWConnect("", "X", fwOpenModeDontCare);
        globals->FWConnection()->CloseConnection();
      },
      [this] {
        faults_->RefuseSessions("busy");
        // The error is caught here so that the loop can go on to check the members after the
        // failed connect.
        EXPECT_ANY_THROW(globals->FWConnect("", "X", fwOpenModeDontCare));
      },
  };
  for (const auto& arrange : noTicket) {
    arrange();
    for (const std::string& name : SessionMembers()) {
      EXPECT_EQ(Outcome([&] { return automation::Invoke(globals, name); }),
                "error -2147220504 Pellamor: FWConnect has not been called, or it failed")
          << name;
    }
  }
}

TEST_F(PellamorGlobalsTest, AfterAConnectTheShortcutsGiveWhatTheCompanyGives) {
  EXPECT_EQ(globals->FWConnect("", "X", fwOpenModeDontCare, CompanyFile("Quayside")), 0);
  const Ref<Company> company = globals->Company();
  ASSERT_TRUE(company);
  EXPECT_EQ(company, globals->FWConnection()->Company());
  EXPECT_EQ(company->Name(), "Quayside");
  EXPECT_EQ(globals->FWConnection()->CompanyPath(), CompanyFile("Quayside"));
  for (const CompanyCollection shortcut : kCompanyShortcuts) {
    const std::string name(ClassOf(shortcut).name);
    // Both sides are called by name, once on the globals and once on the company, and must give
    // the same object.
    EXPECT_EQ(Outcome([&] { return automation::Invoke(globals, name); }),
              Outcome([&] { return automation::Invoke(Ref<automation::Object>(company), name); }))
        << name;
  }
}

TEST_F(PellamorGlobalsTest, AClientsOwnSessionIsTheThreadsSession) {
  OpenOwnSession(*connection);
  connection->Connect("", "Tandera", fwOpenModeDontCare);
  EXPECT_EQ(globals->Company(), connection->Company());
  // The global connection did not open this session, so its path stays empty although the globals
  // give the session's company.
  EXPECT_EQ(globals->FWConnection()->CompanyPath(), "");
  EXPECT_NE(globals->FWConnection(), connection);
  // A second globals object gives the same connection, so the connection belongs to the thread and
  // not to the globals object.
  EXPECT_EQ(globals->FWConnection(), New<PellamorGlobals>()->FWConnection());
}

TEST_F(PellamorGlobalsTest, ASessionWhoseCompanyWasReleasedHasNoCollections) {
  connection->Connect("", "X", fwOpenModeDontCare);
  // The returned Ref is a temporary, so the new connection ends with this statement, before the
  // company is asked for.
  New<FWConnection>();  // its end releases the company and leaves the ticket
  // The ticket is still there, so Company gives null here and does not raise as it does without a
  // ticket.
  EXPECT_FALSE(globals->Company());
  // The error is handed out of the lambda so its parts can be checked one by one. If nothing is
  // raised, the number 0 returned instead fails the first check.
  const ComError failure = [&] {
    try {
      globals->Collection(CompanyCollection::Customers);
    } catch (const ComError& e) {
      return e;
    }
    return ComError(0, "", "");
  }();
  EXPECT_EQ(failure.Number(), errors::NoSession.number);
  EXPECT_EQ(failure.Source(), "Pellamor");
  EXPECT_THAT(failure.Description(), ::testing::HasSubstr("no company"));
}

TEST_F(PellamorGlobalsTest, EStrAndEValLookUpTheThreadsTables) {
  const std::string objectType3 = EnumTable(foeObjectType).ItemByCode(3)->Description();
  // An empty description would let the lookups below agree without proving anything.
  ASSERT_FALSE(objectType3.empty());
  // The description without spaces and with its small letters made capitals: "Ab c" would become
  // "ABC". eVal must find the code from this form too.
  std::string squeezed;
  for (char c : objectType3)
    if (c != ' ') squeezed += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);

  EXPECT_EQ(globals->EStr(3, foeObjectType), objectType3);
  // An unknown code or enumeration gives an empty string from EStr, and an unknown text or
  // enumeration gives 0 from eVal. Neither raises.
  EXPECT_EQ(globals->EStr(70000, foeObjectType), "");
  EXPECT_EQ(globals->EStr(3, static_cast<foEnumerationType>(99)), "");
  EXPECT_EQ(globals->eVal(objectType3, foeObjectType), 3);
  EXPECT_EQ(globals->eVal(squeezed, foeObjectType), 3);
  EXPECT_EQ(globals->eVal("No Such Type", foeObjectType), 0);
  EXPECT_EQ(globals->eVal(objectType3, static_cast<foEnumerationType>(0)), 0);
}

TEST_F(PellamorGlobalsTest, TheGlobalValuesOfTheThread) {
  EXPECT_EQ(globals->fwNullDate(), automation::Date::FromSerial(0));
  EXPECT_EQ(globals->FWEnumerations().get(), &ThreadEnumerations());
}

TEST_F(PellamorGlobalsTest, TheMembersStandInSlotOrder) {
  const auto& slots = globals->Members()->Slots();
  // Seven members, slots 0 to 6, come before the shortcuts and two more members are counted
  // besides them. Company is the last of the seven, so the first shortcut stands in slot 7, and a
  // member inserted earlier would move every later one.
  ASSERT_EQ(slots.size(), 7u + kCompanyShortcuts.size() + 2u);
  EXPECT_EQ(slots[6].name, "Company");
  EXPECT_EQ(slots[7].name, "Accounts");
  EXPECT_EQ(slots[48].name, "PayrollItemNonWages");
  EXPECT_EQ(slots[50].name, "UISubscriptions");
}

// A thread without a session has them too: a subscriber needs no company.
TEST_F(PellamorGlobalsTest, TheSubscriptionShortcutsAreTheGlobalConnectionsCollections) {
  EXPECT_EQ(globals->UISubscriptions(), GlobalConnection()->UISubscriptions());
  EXPECT_EQ(globals->UIExtensionSubscriptions(), GlobalConnection()->UIExtensionSubscriptions());
  EXPECT_TRUE(globals->UISubscriptions());
  EXPECT_NE(globals->UISubscriptions(), connection->UISubscriptions());
}

TEST_F(PellamorGlobalsTest, RecordProcessed2ReachesOnlyTheGlobalConnectionsSinks) {
  EventLog global(*GlobalConnection());
  EventLog client(*connection);
  bool cancel = false;
  // The same cancel goes through both calls and must come back false at 3 of 5 and true at 5 of 5.
  GlobalConnection()->RaiseRecordProcessed2(3, 5, cancel);
  EXPECT_FALSE(cancel);
  GlobalConnection()->RaiseRecordProcessed2(5, 5, cancel);
  EXPECT_TRUE(cancel);
  EXPECT_THAT(global.events, ElementsAre("RecordProcessed2 3/5", "RecordProcessed2 5/5"));
  EXPECT_TRUE(client.events.empty());
}

TEST_F(PellamorGlobalsTest, EachThreadHasItsOwnSession) {
  struct Seen {
    std::string companyName;
    std::string companyPath;
    // Kept only to compare addresses after the threads have ended. It does not own the connection
    // and must not be dereferenced.
    const FWConnection* global = nullptr;
  };
  Seen seen[2];
  const std::string files[2] = {CompanyFile("North"), CompanyFile("South")};
  // Holds each thread until both have connected. Run one after the other, the threads could each
  // read the right company even from a shared session.
  std::latch bothConnected(2);
  std::thread threads[2];
  for (int i = 0; i < 2; ++i) {
    // The index is captured by value because the loop changes it while the thread runs. The rest
    // can be captured by reference, since the threads are joined before these locals go away, and
    // each thread writes only its own element of seen.
    threads[i] = std::thread([&, i] {
      const auto threadGlobals = New<PellamorGlobals>();
      try {
        threadGlobals->FWConnect("", "X", fwOpenModeDontCare, files[i]);
        bothConnected.arrive_and_wait();
        seen[i] = {threadGlobals->Company()->Name(), threadGlobals->FWConnection()->CompanyPath(),
                   threadGlobals->FWConnection().get()};
      } catch (const ComError& failure) {
        ADD_FAILURE() << failure.Description();
        // A thread whose connect failed has not arrived at the latch, so it counts itself off
        // here. Otherwise the other thread would wait forever and the join would hang.
        bothConnected.count_down();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(seen[0].companyName, "North");
  EXPECT_EQ(seen[0].companyPath, files[0]);
  EXPECT_EQ(seen[1].companyName, "South");
  EXPECT_EQ(seen[1].companyPath, files[1]);
  EXPECT_NE(seen[0].global, seen[1].global);
  // The test's own thread never connected, so the two sessions opened elsewhere must leave it
  // without a ticket.
  EXPECT_TRUE(Session().ticket.empty());
  EXPECT_THAT([&] { globals->Company(); }, ::pellamor::test_support::RaisesError(errors::NoSession.number));
}

}  // namespace
}  // namespace pellamor
