// The passes of a run against the simulated product and a vCard folder: what
// the initial link pass proposes for the company's records and the sync
// folder's contacts, and what the incremental passes propose for the changes
// on either side since the last synchronisation.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "fwSyncDataShare/DateText.h"
#include "fwSyncOutlook/frmPermissions.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Items.h"
#include "tests/fwSyncOutlook/EngineProductTestSupport.h"

namespace pellamor::veltrane {
namespace {

using automation::Ref;

std::string ActionName(fwSyncActionType action) {
  static const std::map<fwSyncActionType, std::string> kNames = {
      {FenwoldMod, "FenwoldMod"}, {FenwoldAdd, "FenwoldAdd"},           {OutlookMod, "OutlookMod"},
      {OutlookAdd, "OutlookAdd"}, {ConflictResolve, "ConflictResolve"}, {NoAction, "NoAction"}};
  return kNames.at(action);
}

std::string ReturnName(fwIDReturnType type) {
  return type == LinkSuccess ? "LinkSuccess" : type == NoFenwoldMatch ? "NoFenwoldMatch" : "NoOutlookMatch";
}

// The proposals of a run, each with the contact named by its File As.
class ProposalTrace final : public fwSyncOutlookEvents {
public:
  explicit ProposalTrace(mail::NameSpace& ns) : ns_(ns) {}

  void ReturnLink(std::string& EntryID, std::string& ListID, std::string& EntryName, fwEntType& EntType,
                  fwIDReturnType& ReturnType, std::string&, std::string&, std::string&, std::string&,
                  int32_t&) override {
    events.push_back(ReturnName(ReturnType) + " " + EntryName + " (" + std::to_string(EntType) + ") contact " +
                     ContactName(EntryID) + (ListID.empty() ? ", no record" : ""));
  }
  void ReturnAction(std::string& EntryID, std::string& ListID, std::string& EntryName, fwSyncActionType& TheAction,
                    std::string&, std::string&, std::string&, std::string&, int32_t&, fwEntType& EntType) override {
    events.push_back(ActionName(TheAction) + " " + EntryName + " (" + std::to_string(EntType) + ") contact " +
                     ContactName(EntryID) + (ListID.empty() ? ", no record" : ""));
  }
  void SyncConflict(Ref<mail::ContactItem>&, Ref<automation::Object>&, fwEntType&, bool&, std::string& Name) override {
    events.push_back("SyncConflict " + Name);
  }
  void RecordProcessed(int16_t& RecordNumber, int16_t& TotalRecords, fwSyncActionType&, bool&, fwEntType&) override {
    ++progress;
    lastProgress = std::to_string(RecordNumber) + "/" + std::to_string(TotalRecords);
  }
  void WorkDone(bool&, bool& hidePermissions) override { permissionsHidden = hidePermissions; }

  std::vector<std::string> events;
  int progress = 0;
  std::string lastProgress;
  bool permissionsHidden = false;

private:
  std::string ContactName(const std::string& entryID) {
    if (entryID.empty()) return "none";
    return ns_.GetItemFromID(entryID, automation::Variant::Missing())->FileAs();
  }

  mail::NameSpace& ns_;
};

class EnginePasses : public test_support::EngineCompanyTest {
protected:
  std::vector<std::string> Run(bool initialRun, ombrise::fwPermissionsRestrict restrict = {}) {
    trace.events.clear();
    const auto engine = SetUpEngine(automation::New<fwSyncOutlook>());
    engine->SetPermissionsRestrict(restrict);
    engine->Events().Connect(trace);
    engine->ExecuteBackground2(initialRun);
    return trace.events;
  }

  ProposalTrace trace{*mail.ns};
};

TEST_F(EnginePasses, TheInitialLinkPassMatchesRecordsAndContactsByFileAs) {
  AddCustomer("Abbot Marine");
  AddCustomer("Refit", "Abbot Marine");
  AddCustomer("Cole Yard");
  AddVendor("Dune Supplies");
  SaveContact("Abbot Marine");
  SaveContact("dune supplies");
  SaveContact("Eden Hall");
  struct Case {
    bool includeJobs;
    ombrise::fwConflictAction conflictAction;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {false, ombrise::fwOutlookWins,
       {"LinkSuccess Abbot Marine (6) contact Abbot Marine", "NoOutlookMatch Cole Yard (6) contact none",
        "LinkSuccess Dune Supplies (7) contact dune supplies",
        "NoFenwoldMatch Eden Hall (7) contact Eden Hall, no record"}},
      {true, ombrise::fwRaiseConflict,
       {"SyncConflict Abbot Marine", "LinkSuccess Abbot Marine (6) contact Abbot Marine",
        "NoOutlookMatch Abbot Marine:Refit (6) contact none", "NoOutlookMatch Cole Yard (6) contact none",
        "SyncConflict dune supplies", "LinkSuccess Dune Supplies (7) contact dune supplies",
        "NoFenwoldMatch Eden Hall (7) contact Eden Hall, no record"}},
  };
  for (const Case& c : cases) {
    company->SetIncludeJobs(c.includeJobs);
    company->SetSyncConflictAction(c.conflictAction);
    SaveCompanySettings();
    trace.progress = 0;
    EXPECT_EQ(Run(true), c.events) << c.includeJobs;
    EXPECT_EQ(trace.progress, c.includeJobs ? 4 : 3);
    EXPECT_EQ(trace.lastProgress, c.includeJobs ? "4/4" : "3/3");
    // Proposals only: the link table is as it was.
    EXPECT_TRUE(Rows().empty());
  }
}

TEST_F(EnginePasses, WithNothingIncludedEveryContactIsUnmatched) {
  AddCustomer("Abbot Marine");
  SaveContact("Abbot Marine");
  company->SetIncludeCustomers(false);
  company->SetIncludeVendors(false);
  company->SetSyncFolderID(syncFolder->EntryID());
  SaveCompanySettings();
  EXPECT_EQ(Run(true), (std::vector<std::string>{"NoFenwoldMatch Abbot Marine (0) contact Abbot Marine, no record"}));
}

// Linked pairs set up before the last synchronisation, then changed on one
// side, the other or both.
class IncrementalPasses : public EnginePasses {
protected:
  void SetUp() override {
    EnginePasses::SetUp();
    abbot = Link(AddCustomer("Abbot Marine"), SaveContact("Abbot Marine"));
    brook = Link(AddCustomer("Brook Farm"), SaveContact("Brook Farm"));
    dune = Link(AddCustomer("Dune Supplies"), SaveContact("Dune Supplies"));
    AdvanceMinutes(2);
    // Stored as the add-in stores it: the UTC time of the end of the run.
    company->SetLastSyncDate(ombrise::DateTextOf(winsys::CurrentClock().UtcNow()));
    SaveCompanySettings();
    AdvanceMinutes(5);
  }

  // The list ID of the customer linked to the contact.
  std::string Link(const std::string& listID, const Ref<mail::ContactItem>& contact) {
    Seed({test_support::Link(contact->EntryID(), listID, syncFolder->EntryID(), fwCust)});
    contacts[listID] = contact;
    return listID;
  }

  void Touch(const std::string& listID) {
    contacts[listID]->SetProperty("BusinessTelephoneNumber", automation::Variant("555 0100"));
    contacts[listID]->Save();
  }

  std::string abbot, brook, dune;
  std::map<std::string, Ref<mail::ContactItem>> contacts;
};

TEST_F(IncrementalPasses, EachChangeIsProposedOnceWithTheConflictRule) {
  Touch(abbot);                                          // the contact changed
  ModifyRecord("Customer", brook, "<Phone>555 0200</Phone>");      // the record changed
  Touch(dune);                                           // both changed
  ModifyRecord("Customer", dune, "<Phone>555 0300</Phone>");
  AddCustomer("Cole Yard");                              // a new record
  SaveContact("Eden Hall");                              // a new contact
  struct Case {
    ombrise::fwConflictAction conflictAction;
    std::vector<std::string> dune;  // what the conflict gives, in the pass from the mail client
  };
  const std::vector<Case> cases = {
      {ombrise::fwOutlookWins, {"FenwoldMod Dune Supplies (6) contact Dune Supplies"}},
      {ombrise::fwFenwoldWins, {"OutlookMod Dune Supplies (6) contact Dune Supplies"}},
      {ombrise::fwSkipEntity, {"NoAction Dune Supplies (6) contact Dune Supplies"}},
      {ombrise::fwRaiseConflict,
       {"SyncConflict Dune Supplies", "ConflictResolve Dune Supplies (6) contact Dune Supplies"}},
  };
  for (const Case& c : cases) {
    company->SetSyncConflictAction(c.conflictAction);
    SaveCompanySettings();
    std::vector<std::string> expected = {"FenwoldMod Abbot Marine (6) contact Abbot Marine"};
    expected.insert(expected.end(), c.dune.begin(), c.dune.end());
    expected.insert(expected.end(), {
        "FenwoldAdd Eden Hall (0) contact Eden Hall, no record",
        "OutlookMod Brook Farm (6) contact Brook Farm",
        // met in the first pass: reported there only
        "NoAction Dune Supplies (6) contact Dune Supplies",
        "OutlookAdd Cole Yard (6) contact none",
    });
    std::vector<std::string> events = Run(false);
    // A conflict raised comes just before its proposal.
    const auto conflict = std::find(events.begin(), events.end(), "SyncConflict Dune Supplies");
    if (conflict != events.end()) {
      EXPECT_EQ(*(conflict + 1), c.dune.back());
    }
    // The mail client and the product each hand their changes over in an
    // order of their own.
    std::sort(events.begin(), events.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(events, expected) << c.conflictAction;
    // The new contact has its row, without a record and dirty in the mail client.
    bool newContactRow = false;
    for (const auto& row : Rows()) newContactRow |= row.ListID.empty() && row.OLDirty;
    EXPECT_TRUE(newContactRow) << c.conflictAction;
  }
}

// A link database that stops answering halfway through a pass ends the run:
// no further contact is taken for unlinked.
TEST_F(IncrementalPasses, ALinkDatabaseLostMidwayEndsTheRun) {
  Touch(abbot);
  Touch(brook);
  Touch(dune);
  class LoseDatabase final : public fwSyncOutlookEvents {
  public:
    explicit LoseDatabase(std::filesystem::path file) : file_(std::move(file)) {}
    void ReturnAction(std::string&, std::string&, std::string&, fwSyncActionType&, std::string&, std::string&,
                      std::string&, std::string&, int32_t&, fwEntType&) override {
      ++actions;
      winsys::WriteTextFile(file_, "no database");
    }
    int actions = 0;

  private:
    std::filesystem::path file_;
  } lose(DatabaseFile());
  const auto engine = SetUpEngine(automation::New<fwSyncOutlook>());
  engine->Events().Connect(lose);
  engine->ExecuteBackground2(false);
  EXPECT_EQ(lose.actions, 1);
  const std::string log = DebugLog();
  EXPECT_NE(log.find("ExecuteBackground2 - ERROR: The link database "), std::string::npos) << log;
}

// The permissions window comes before the test of IncludeCustomers; once its
// hide box is ticked, the thread's later runs show nothing and WorkDone hands
// the flag back.
TEST_F(IncrementalPasses, AMissingCustomerPermissionWarnsUntilHidden) {
  ModifyRecord("Customer", brook, "<Phone>555 0200</Phone>");
  for (const bool includeCustomers : {true, false}) {
    company->SetIncludeCustomers(includeCustomers);
    SaveCompanySettings();
    state.HidePermissions = false;
    std::vector<std::string> warnings;
    display.WhenShownModally("frmPermissions", [&](forms::Form& form) {
      auto& window = dynamic_cast<frmPermissions&>(form);
      warnings.push_back(window.UI().lblMessage.Caption());
      forms::ScriptedDisplay::Click(form, "chkHide");
      forms::ScriptedDisplay::Click(form, "cmdOK");
    });

    const std::vector<std::string> firstRun = Run(false, ombrise::fwNoCustomers);
    EXPECT_EQ(warnings, std::vector<std::string>{kNoCustomerPermission}) << includeCustomers;
    EXPECT_TRUE(trace.permissionsHidden) << includeCustomers;
    // The restricted list reports nothing of its own.
    EXPECT_EQ(std::ranges::count(firstRun, "OutlookMod Brook Farm (6) contact Brook Farm"), 0) << includeCustomers;

    Run(false, ombrise::fwNoCustomers);
    EXPECT_EQ(warnings.size(), 1u) << includeCustomers;
    EXPECT_TRUE(trace.permissionsHidden) << includeCustomers;
  }
  EXPECT_TRUE(display.Problems().empty());
}

// Closed without the hide box ticked, the window shows again at the next run.
TEST_F(IncrementalPasses, AVendorWarningLeftUnhiddenShowsAgain) {
  int warnings = 0;
  for (int run = 0; run < 2; ++run) {
    display.WhenShownModally("frmPermissions", [&](forms::Form& form) {
      ++warnings;
      forms::ScriptedDisplay::Click(form, "cmdOK");
    });
    Run(false, ombrise::fwNoVendors);
  }
  EXPECT_EQ(warnings, 2) << DebugLog();
  EXPECT_FALSE(trace.permissionsHidden);
  EXPECT_TRUE(display.Problems().empty());
}

}  // namespace
}  // namespace pellamor::veltrane
