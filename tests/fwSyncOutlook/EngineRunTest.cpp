// The engine's run frame against the simulated product: one WorkDone for
// every way a run can end, the checks of a handed-over session, and a
// connection kept only once it has passed them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwDatabases.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "platform/automation/ComError.h"
#include "platform/fenwold/SampleCompany.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/ScriptedDisplay.h"
#include "platform/system/TextFile.h"
#include "tests/fwSyncOutlook/EngineProductTestSupport.h"

namespace pellamor::veltrane {
namespace {

using automation::Ref;

// An engine whose passes only write down that they ran; the pass named
// failing raises instead.
class RecordingEngine : public fwSyncOutlook {
public:
  std::vector<std::string> passes;
  // Left empty it matches no pass, so every pass succeeds.
  std::string failing;

protected:
  // ExecuteBackground2 reaches its passes through these overrides, so a test sees which ones ran
  // and in what order without any records or contacts being compared.
  void GetFenwoldData() override { Ran("bulk load"); }
  void BuildInitialLinks() override { Ran("initial links"); }
  void OutlookToFenwold2() override { Ran("mail to company"); }
  void FenwoldToOutlook2() override { Ran("company to mail"); }

private:
  // The name is noted before the throw, so a pass that breaks off still shows in passes, and a
  // pass missing from the list was never started.
  void Ran(const std::string& pass) {
    passes.push_back(pass);
    if (pass == failing) throw automation::ComError(0x80040400, "veltrane", "The pass broke off");
  }
};

// A product of that edition speaking fwXML up to the last of versions.
fenwold::HostSettings Host(const std::string& edition, const std::vector<std::string>& versions) {
  fenwold::HostSettings host;
  host.edition = edition;
  host.fwxmlVersions = versions;
  return host;
}
// Each list runs without gaps up to its highest version. The lists sit on either side of the
// limits tested below: 3.0 is too old for one edition and enough for another.
const std::vector<std::string> kUpTo2 = {"1.0", "1.1", "2.0"};
const std::vector<std::string> kUpTo3 = {"1.0", "1.1", "2.0", "2.1", "3.0"};
const std::vector<std::string> kUpTo4 = {"1.0", "1.1", "2.0", "2.1", "3.0", "4.0"};

// Both events go into one list, so a test also checks their order: a refusal has to come before
// the WorkDone that ends its run.
class EventTrace final : public fwSyncOutlookEvents {
public:
  void WorkDone(bool& cancelled, bool& hidePermissions) override {
    events.push_back(std::string("WorkDone ") + (cancelled ? "cancelled" : "not cancelled") +
                     (hidePermissions ? ", permissions hidden" : ""));
  }
  void FWConnectionFailed2(int32_t& number) override {
    events.push_back("FWConnectionFailed2 " + std::to_string(number));
  }

  std::vector<std::string> events;
};

class EngineRun : public test_support::EngineCompanyTest {
protected:
  // A new engine as the add-in sets one up for a run, its events traced.
  Ref<RecordingEngine> NewEngine() {
    const auto engine = SetUpEngine(automation::New<RecordingEngine>());
    engine->Events().Connect(trace);
    return engine;
  }

  // Shared by all engines of a test, so events add up across them unless the test clears the list.
  EventTrace trace;
};

// A refused session is not an error: no pass runs, yet the log ends with Complete. A failing pass
// and a company file without settings end in an ERROR line instead, the latter before any pass. In
// all of these WorkDone comes once, last, and not cancelled.
TEST_F(EngineRun, EndsWithOneWorkDoneHoweverItEnds) {
  struct Case {
    const char* name;
    bool initialRun;
    const char* failingPass;
    const char* companyFile;  // nullptr: the one the settings know
    bool oldProduct;          // speaks fwXML up to 3.0
    std::vector<std::string> passes;
    std::vector<std::string> events;
    const char* lastLine;
  };
  const std::vector<Case> cases = {
      {"initial run", true, "", nullptr, false, {"bulk load", "initial links"}, {"WorkDone not cancelled"},
       "ExecuteBackground2 - Complete"},
      {"incremental run", false, "", nullptr, false, {"mail to company", "company to mail"},
       {"WorkDone not cancelled"}, "ExecuteBackground2 - Complete"},
      {"a pass fails", false, "mail to company", nullptr, false, {"mail to company"}, {"WorkDone not cancelled"},
       "ExecuteBackground2 - ERROR: The pass broke off"},
      {"company file without settings", false, "", "/elsewhere/Other.fww", false, {}, {"WorkDone not cancelled"},
       "ExecuteBackground2 - ERROR: Object variable or With block variable not set"},
      {"session refused", true, "", nullptr, true, {}, {"FWConnectionFailed2 7", "WorkDone not cancelled"},
       "ExecuteBackground2 - Complete"},
  };
  for (const Case& c : cases) {
    // A connection that passed its checks is kept for the thread and reused unchecked. Without
    // this reset the first case's connection would serve the later ones, and the old product would
    // never be refused.
    BeginNewSession();
    trace.events.clear();
    if (c.oldProduct) faults->OverrideHost(Host("", kUpTo3));
    const auto engine = NewEngine();
    engine->failing = c.failingPass;
    if (c.companyFile) engine->SetActiveDBPath(c.companyFile);
    engine->ExecuteBackground2(c.initialRun);
    EXPECT_EQ(engine->passes, c.passes) << c.name;
    EXPECT_EQ(trace.events, c.events) << c.name;
    const std::string log = DebugLog();
    // The log grows from case to case, so the search runs from the end to find this run's closing
    // line. The line is then cut at its carriage return.
    const size_t last = log.rfind("ExecuteBackground2 - ");
    ASSERT_NE(last, std::string::npos) << c.name;
    EXPECT_EQ(log.substr(last, log.find('\r', last) - last), c.lastLine) << c.name;
    // The settings object lives only within the run.
    EXPECT_FALSE(state.Settings) << c.name;
    // The override would otherwise stay in force for the cases that follow.
    faults->Clear();
  }
}

// The passes here show no permissions window, so the flag in WorkDone can only be the one set
// before the run.
TEST_F(EngineRun, ThePermissionFlagComesBackInWorkDone) {
  const auto engine = NewEngine();
  engine->SetHidePermissions(true);
  engine->ExecuteBackground2(false);
  EXPECT_EQ(trace.events, (std::vector<std::string>{"WorkDone not cancelled, permissions hidden"}));
}

TEST_F(EngineRun, TheSessionIsCheckedForASampleFileAndTheFwxmlVersion) {
  struct Case {
    const char* name;
    fenwold::HostSettings host;
    // Empty when the session is accepted; then ConnectToFenwold returns true and raises no event.
    std::optional<int32_t> refusal;
  };
  const std::vector<Case> cases = {
      {"United States, fwXML 4.0", Host("", kUpTo4), std::nullopt},
      {"United States, fwXML 3.0", Host("", kUpTo3), kRefusedOldVersion},
      {"Canada, fwXML 3.0", Host("CA", kUpTo3), std::nullopt},
      {"Canada, fwXML 2.0", Host("CA", kUpTo2), kRefusedOldVersion},
      {"United Kingdom, fwXML 4.0", Host("UK", kUpTo4), kRefusedUnknownEdition},
  };
  for (const Case& c : cases) {
    // Also clears ConnectionChecked, so each host is really examined and not passed over for a
    // connection kept from the case before.
    BeginNewSession();
    trace.events.clear();
    faults->OverrideHost(c.host);
    const auto engine = NewEngine();
    EXPECT_EQ(engine->ConnectToFenwold(), !c.refusal) << c.name;
    EXPECT_EQ(trace.events, c.refusal ? std::vector<std::string>{"FWConnectionFailed2 " + std::to_string(*c.refusal)}
                                      : std::vector<std::string>{})
        << c.name;
    EXPECT_EQ(state.ConnectionChecked, !c.refusal) << c.name;
  }
}

TEST_F(EngineRun, ASampleCompanyFileIsRefused) {
  // The session begun in SetUp is on the ordinary company file; it ends here so that the same
  // processor can begin one on the sample.
  processor->EndSession(ticket);
  const std::filesystem::path sample = companyFolder.Path() / "Sample.fww";
  fenwold::WriteSampleCompany(sample, {.customers = 2, .employees = 1});
  ticket = processor->BeginSession(sample.string(), fwOpenModeDontCare);
  const auto engine = NewEngine();
  EXPECT_FALSE(engine->ConnectToFenwold());
  EXPECT_EQ(trace.events, (std::vector<std::string>{"FWConnectionFailed2 6"}));
  EXPECT_FALSE(state.ConnectionChecked);
}

// A refused session leaves no connection behind: the next attempt checks
// its session again, and only a connection that passed is reused.
TEST_F(EngineRun, OnlyAConnectionThatPassedItsChecksIsKept) {
  faults->OverrideHost(Host("UK", kUpTo4));
  EXPECT_FALSE(NewEngine()->ConnectToFenwold());
  EXPECT_FALSE(state.ConnectionChecked);
  faults->Clear();
  EXPECT_TRUE(NewEngine()->ConnectToFenwold());
  const Ref<FWConnection> kept = state.Connection;
  ASSERT_TRUE(kept);
  faults->OverrideHost(Host("UK", kUpTo4));
  // This host would be refused if it were checked, as it was in the first attempt. Success
  // therefore shows that the kept connection was reused without a check.
  EXPECT_TRUE(NewEngine()->ConnectToFenwold());
  EXPECT_EQ(state.Connection, kept);
  // One refusal over three attempts: the first. The list was not cleared in between.
  EXPECT_EQ(trace.events, (std::vector<std::string>{"FWConnectionFailed2 8"}));
}

TEST_F(EngineRun, AFailedConnectionShowsWhatTheProductSaid) {
  // The product is asked directly with the same bad ticket, so the expected text is its own and
  // not a copy of its wording in the test.
  std::string productSaid;
  try {
    processor->ProcessRequest("no-such-ticket", "<FWXML/>");
  } catch (const automation::ComError& error) {
    productSaid = error.Description();
  }
  // Had the call not raised, the text would be empty and the comparison below would prove nothing.
  ASSERT_FALSE(productSaid.empty());
  const auto engine = NewEngine();
  // Replaces the valid ticket that NewEngine set; the processor stays the same.
  engine->SetTicket("no-such-ticket");
  EXPECT_FALSE(engine->ConnectToFenwold());
  ASSERT_EQ(display.MessageBoxes().size(), 1u);
  EXPECT_EQ(display.MessageBoxes()[0].text, productSaid);
  EXPECT_EQ(display.MessageBoxes()[0].Icon(), forms::vbCritical);
  ASSERT_EQ(trace.events.size(), 1u);
  // Only the start of the event is compared, so the error number is left open.
  EXPECT_EQ(trace.events[0].rfind("FWConnectionFailed2 ", 0), 0u);
  EXPECT_FALSE(state.ConnectionChecked);
  // A failed connect closes the processor's connection: the next run is
  // handed a new session, and connects and passes.
  OpenNewSession();
  // The same engine goes on with the new processor and ticket. The thread's state was not reset by
  // OpenNewSession, so this also shows that the failed attempt left nothing that blocks the next
  // one.
  engine->SetReqPro(processor);
  engine->SetTicket(ticket);
  EXPECT_TRUE(engine->ConnectToFenwold());
  EXPECT_TRUE(state.ConnectionChecked);
}

}  // namespace
}  // namespace pellamor::veltrane
