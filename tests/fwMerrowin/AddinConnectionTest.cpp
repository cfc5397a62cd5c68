// The add-in's session: the checks a session must pass, the dialogs for the
// request processor's errors, its end and the pause for the engine's start.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "fwMerrowin/AddinConnection.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwDatabases.h"
#include "pellamor/session/FWConnection.h"
#include "platform/fenwold/HostSettings.h"
#include "tests/fwMerrowin/AddinTestSupport.h"

namespace pellamor::kantrell {
namespace {

// Runs connecting and ending a session against a product whose answers the tests set. `faults`
// decides how the product behaves, `windows` records the forms shown, `display` the message boxes,
// and `addin` holds the session state the tests inspect.
class AddinConnectionTest : public test_support::AddinTest {
protected:
  // Starts from a fresh HostSettings each time, so nothing set for an earlier case carries over.
  void ProductSpeaks(std::string edition, std::vector<std::string> versions) {
    fenwold::HostSettings host;
    host.edition = std::move(edition);
    host.fwxmlVersions = std::move(versions);
    faults->OverrideHost(host);
  }
};

TEST_F(AddinConnectionTest, VersionsOfEachEditionPassOrGetTheirDialog) {
  struct Case {
    const char* edition;
    std::vector<std::string> versions;
    std::vector<std::string> dialogs;
  };
  // The version needed depends on the edition: 3.0 as the highest is refused for the unnamed
  // edition but passes for CA, which is refused at 2.0. UK gets dialog 8 even with 4.0. No list
  // may be empty, as the failure messages read versions.back().
  const std::vector<Case> cases = {
      {"", {"1.0", "2.0", "3.0", "4.0"}, {}},
      {"", {"1.0", "2.0", "3.0"}, {"frmConnectError(7)"}},
      {"CA", {"2.0", "3.0"}, {}},
      {"CA", {"1.0", "2.0"}, {"frmConnectError(7)"}},
      {"UK", {"4.0"}, {"frmConnectError(8)"}},
  };
  for (const Case& c : cases) {
    // The recorder keeps its calls from one connection to the next, so without this a case would
    // also see the dialogs of those before it.
    windows.calls.clear();
    ProductSpeaks(c.edition, c.versions);
    EXPECT_EQ(ConnectToFenwold(false), c.dialogs.empty()) << c.edition << c.versions.back();
    EXPECT_EQ(windows.calls, c.dialogs) << c.edition << c.versions.back();
    // A refused session stays open for the run's end steps.
    EXPECT_TRUE(addin.FwConn);
    KillFWConn();
  }
}

TEST_F(AddinConnectionTest, ThePermissionProbeSaysWhichListsTheUserMayNotRead) {
  struct Case {
    bool customersRefused, vendorsRefused;
    ombrise::fwPermissionsRestrict before, after;
  };
  // The first row starts from fwNoAccess and expects the plain value, so the probe has to clear an
  // old restriction as well as set a new one.
  const std::vector<Case> cases = {
      {false, false, ombrise::fwNoAccess, ombrise::fwPermissionsRestrict{}},
      {true, false, ombrise::fwPermissionsRestrict{}, ombrise::fwNoCustomers},
      {false, true, ombrise::fwPermissionsRestrict{}, ombrise::fwNoVendors},
      {true, true, ombrise::fwPermissionsRestrict{}, ombrise::fwNoAccess},
  };
  for (const Case& c : cases) {
    addin.SyncSettings->SetPermissionsRestrict(c.before);
    // Nothing clears the faults between rows, yet the third row expects customers to be readable
    // after the second refused them. The table depends on a forced status not lasting into the
    // next row.
    if (c.customersRefused) faults->ForceStatus("CustomerQueryRq", 3260, "no permission");
    if (c.vendorsRefused) faults->ForceStatus("VendorQueryRq", 3260, "no permission");
    const size_t boxes = display.MessageBoxes().size();
    // One refused list does not stop the connection, it only sets the flag for that list. Both
    // refused make it fail and add exactly one message box, counted from the number taken before
    // the call.
    EXPECT_EQ(ConnectToFenwold(true), c.after != ombrise::fwNoAccess);
    EXPECT_EQ(addin.SyncSettings->PermissionsRestrict(), c.after);
    ASSERT_EQ(display.MessageBoxes().size(), boxes + (c.after == ombrise::fwNoAccess ? 1 : 0));
    KillFWConn();
  }
  // The last row refuses both lists, so the newest box is the one for missing permissions.
  EXPECT_EQ(display.MessageBoxes().back(),
            (forms::MessageBox{"You do not have sufficient permissions to use Fenwold Tandera using this account.  "
                               "You will have to change users or modify your permissions in order to continue.",
                               forms::vbOKOnly | forms::vbCritical, "Fenwold Permissions"}));
}

TEST_F(AddinConnectionTest, TheConnectingWindowShowsOnlyInTheMailClientAndWhenNotQuiet) {
  for (const bool hosted : {false, true})
    for (const bool quiet : {false, true}) {
      windows.calls.clear();
      addin.IsAddin = hosted;
      EXPECT_TRUE(ConnectToFenwold(quiet));
      const std::vector<std::string> shown = {"frmFWConn shown", "frmFWConn closed"};
      // Of the four combinations only hosted and not quiet expects calls. Comparing the whole list
      // also catches a window that is shown but never closed.
      EXPECT_EQ(windows.calls, hosted && !quiet ? shown : std::vector<std::string>{}) << hosted << quiet;
      KillFWConn();
    }
}

TEST_F(AddinConnectionTest, EachWayTheProductFailsShowsItsDialogAndDropsTheSession) {
  struct Case {
    const char* failure;
    std::function<void()> make;
    const char* dialog;
  };
  // Held outside the loop so that the override a case makes is still in place when
  // ConnectToFenwold runs. It also has to outlive the lambda that captures it by reference.
  std::optional<winsys::test_support::ScopedEnvironment> noFileOpen;
  const std::vector<Case> cases = {
      {"connection refused", [this] { faults->RefuseConnections("not running"); }, "frmConnectError(1)"},
      {"no company file open", [&] { noFileOpen.emplace(fenwold::kCompanyFileVariable, ""); },
       "frmConnectError(4)"},
      {"session refused", [this] { faults->RefuseSessions("no file"); }, "frmConnectError(3)"},
  };
  // With IsAddin set and a call that is not quiet, the connecting window appears, so the test can
  // check its order against the dialog.
  addin.IsAddin = true;
  for (const Case& c : cases) {
    // The previous failure is undone before the next is set up; a connection still refused would
    // hide the later cases.
    faults->Clear();
    noFileOpen.reset();
    windows.calls.clear();
    c.make();
    EXPECT_FALSE(ConnectToFenwold(false)) << c.failure;
    // The connecting window closes before the error dialog opens. Unlike a session refused for its
    // version, these failures leave neither FwConn nor ReqProcessor behind.
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"frmFWConn shown", "frmFWConn closed", c.dialog}))
        << c.failure;
    EXPECT_FALSE(addin.FwConn) << c.failure;
    EXPECT_FALSE(addin.ReqProcessor) << c.failure;
  }
}

TEST_F(AddinConnectionTest, ErrorNumbersMapToTheirDialogs) {
  // The numbers have their top bit set, so they are kept unsigned and cast to int32_t for the
  // call. Two of them share dialog 10, and those without a dialog of their own, 0 among them, give
  // 99.
  const std::vector<std::pair<uint32_t, int32_t>> cases = {
      {0x80040414u, 2}, {0x80040416u, 1}, {0x80040417u, 4},  {0x80040418u, 10}, {0x8004041Au, 10},
      {0x8004041Cu, 3}, {0x80040420u, 5}, {0x80040415u, 99}, {0u, 99},
  };
  for (const auto& [number, index] : cases) EXPECT_EQ(ConnectErrorIndexOf(static_cast<int32_t>(number)), index);
  MapConnectError(static_cast<int32_t>(0x80040417u));
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"frmConnectError(4)"}));
}

TEST_F(AddinConnectionTest, HandingTheSessionToTheEngineWaitsForNothingWithOrWithoutASession) {
  // The pass without a session comes first, so the second leaves one open for the check after the
  // loop.
  for (const bool connected : {false, true}) {
    if (connected) {
      ASSERT_TRUE(ConnectToFenwold(true));
    }
    // Read after connecting, so that only a pause made by CloseFenwoldConnection would count.
    const uint64_t before = clock.SleptMilliseconds();
    CloseFenwoldConnection();
    EXPECT_EQ(clock.SleptMilliseconds(), before);
  }
  // It ends nothing: the engine goes on with the session.
  EXPECT_TRUE(addin.FwConn);
}

TEST_F(AddinConnectionTest, TheEndOfTheSessionIsLoggedWithoutTheTicket) {
  ASSERT_TRUE(ConnectToFenwold(true));
  const std::string ticket = addin.SessionTicket;
  // An empty ticket would be found in any log, and the last search below would then fail for the
  // wrong reason.
  ASSERT_FALSE(ticket.empty());
  KillFWConn();
  EXPECT_FALSE(addin.FwConn);
  EXPECT_FALSE(addin.ReqProcessor);
  std::ifstream in(TanderaFolder() / "ktDebug.txt");
  const std::string log(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(log.find("KillFWConn - EndSession Called: [ticket]"), std::string::npos) << log;
  EXPECT_NE(log.find("ConnectToFenwold - ReqPro BeginSession: [ticket]"), std::string::npos) << log;
  EXPECT_EQ(log.find(ticket), std::string::npos);
  // A session already ended ends quietly.
  KillFWConn();
}

TEST_F(AddinConnectionTest, AKnownFileBecomesTheActiveOneAndAnUnknownOneIsNew) {
  ASSERT_TRUE(ConnectToFenwold(true));
  ombrise::fwSyncDataShare& settings = *addin.SyncSettings;
  const auto before = automation::New<ombrise::fwDatabase>();
  // A known object is made active first, so the comparison below shows that an unknown file leaves
  // the active one alone.
  settings.SetActiveDB(before);
  EXPECT_TRUE(IsNewFile());
  EXPECT_EQ(settings.ActiveDB(), before);

  // A second settings object writes the entry, so `settings` can learn of it only by loading the
  // manifest. The entry is keyed by the path of the company file open in this session, which is
  // what lets the next check find it.
  const auto other = automation::New<ombrise::fwSyncDataShare>();
  other->Databases()->Add(addin.FwConn->CompanyPath())->SetCompanyName("Harbour Lights");
  other->SaveManifest();
  // The run loads the settings file at its start; the check re-reads the
  // company files it knows.
  settings.LoadFromManifest();
  EXPECT_FALSE(IsNewFile());
  EXPECT_EQ(settings.ActiveDB()->CompanyName(), "Harbour Lights");
}

}  // namespace
}  // namespace pellamor::kantrell
