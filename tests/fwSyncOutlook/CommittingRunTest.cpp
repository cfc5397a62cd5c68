// The run without review against the simulated product and a vCard folder:
// the first import into the contact folders, cancelled or not, and the
// mail client's changes committed at once on a later run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fwSyncOutlook/fwSyncOutlook.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Items.h"
#include "tests/fwSyncOutlook/EngineProductTestSupport.h"

namespace pellamor::veltrane {
namespace {

using automation::Ref;

class RunTrace : public fwSyncOutlookEvents {
public:
  void RecordProcessed(int16_t&, int16_t&, fwSyncActionType& ActionType, bool& Cancel, fwEntType&) override {
    events.push_back("RecordProcessed " + std::to_string(ActionType));
    Cancel = cancelAt != 0 && ++processed == cancelAt;
  }
  void SyncError(std::string& ErrorDescription, fwSyncErrType&, fwSyncActionType& ActionType, fwEntType&,
                 std::string& Name) override {
    events.push_back("SyncError " + std::to_string(ActionType) + " " + ErrorDescription + " (" + Name + ")");
  }
  void SyncConflict(Ref<mail::ContactItem>&, Ref<automation::Object>&, fwEntType&, bool& IsDupe,
                    std::string& Name) override {
    events.push_back(std::string("SyncConflict ") + (IsDupe ? "duplicate " : "") + Name);
  }
  void BackError(int32_t&, std::string& ErrorDescription, Ref<ombrise::fwDatabase>&) override {
    events.push_back("BackError " + ErrorDescription);
  }
  void WorkDone(bool& Cancelled, bool&) override { events.push_back(Cancelled ? "WorkDone cancelled" : "WorkDone"); }

  std::vector<std::string> events;
  int cancelAt = 0;
  int processed = 0;
};

class CommittingRun : public test_support::EngineCompanyTest {
protected:
  void SetUp() override {
    EngineCompanyTest::SetUp();
    vendorFolder = mail.Contacts()->Folders()->Add("Harbour Lights Vendors");
    company->SetVendFolderID(vendorFolder->EntryID());
    SaveCompanySettings();
  }

  void Run() {
    const auto engine = SetUpEngine(automation::New<fwSyncOutlook>());
    engine->Events().Connect(trace);
    engine->ExecuteBackground();
  }

  // The company file's settings as the run left them in the settings file.
  Ref<ombrise::fwDatabase> StoredCompany() {
    const auto settings = automation::New<ombrise::fwSyncDataShare>();
    settings->LoadFromManifest();
    return settings->Databases()->Item(automation::Variant(companyPath.string()));
  }

  static std::vector<std::string> FileAsOf(const Ref<mail::MAPIFolder>& folder) {
    std::vector<std::string> names;
    const Ref<mail::Items> items = folder->Items();
    for (int32_t i = 1; i <= items->Count(); ++i) names.push_back(items->Item(i)->FileAs());
    std::sort(names.begin(), names.end());
    return names;
  }

  Ref<mail::MAPIFolder> vendorFolder;
  RunTrace trace;
};

TEST_F(CommittingRun, TheFirstRunImportsTheActiveRecordsIntoTheirFolders) {
  AddCustomer("Abbot Marine");
  AddCustomer("Refit", "Abbot Marine");
  AddCustomer("Cole Yard");
  AddVendor("Dune Supplies");
  company->SetInitialRun(ombrise::RunBoth);
  SaveCompanySettings();
  Run();
  EXPECT_EQ(FileAsOf(syncFolder), (std::vector<std::string>{"Abbot Marine", "Cole Yard"}));
  EXPECT_EQ(FileAsOf(vendorFolder), (std::vector<std::string>{"Dune Supplies"}));
  EXPECT_EQ(Rows().size(), 3u);
  EXPECT_EQ(trace.events, (std::vector<std::string>{"RecordProcessed 5", "RecordProcessed 5", "RecordProcessed 5",
                                                    "WorkDone"}));
  EXPECT_EQ(StoredCompany()->InitialRun(), ombrise::NotInitialRun);
}

TEST_F(CommittingRun, ACancelledImportLeavesNothingBehind) {
  AddCustomer("Abbot Marine");
  AddCustomer("Cole Yard");
  company->SetInitialRun(ombrise::RunCustomer);
  SaveCompanySettings();
  trace.cancelAt = 1;
  Run();
  EXPECT_EQ(trace.events, (std::vector<std::string>{"RecordProcessed 5", "WorkDone cancelled"}));
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(StoredCompany()->InitialRun(), ombrise::RunCustomer);
}

// Contacts the link table marks as changed in the mail client are sent at
// once: a linked one changes its record, an unlinked one becomes a record.
TEST_F(CommittingRun, ChangedContactsAreCommittedAtOnce) {
  const std::string abbot = AddCustomer("Abbot Marine");
  AddCustomer("Cole Yard");
  company->SetInitialRun(ombrise::NotInitialRun);
  SaveCompanySettings();
  const auto linked = SaveContact("Abbot Marine", "Abbotsford");
  const auto added = SaveContact("Brook Farm", "Brook");
  const auto unnamed = SaveContact("", "");
  const auto taken = SaveContact("Cole Yard", "Cole");
  const std::string folder = syncFolder->EntryID();
  Seed({test_support::Link(linked->EntryID(), abbot, folder, fwCust, true),
        test_support::Link(added->EntryID(), "", folder, fwCust, true),
        test_support::Link(unnamed->EntryID(), "", folder, fwCust, true),
        test_support::Link(taken->EntryID(), "", folder, fwCust, true)});
  Run();
  EXPECT_EQ(trace.events,
            (std::vector<std::string>{
                "RecordProcessed 2", "RecordProcessed 3",
                "SyncError 99 The 'File As' field in Outlook must be populated in order to create an entity in "
                "Fenwold. ()",
                "SyncConflict duplicate Cole Yard", "WorkDone"}));
  EXPECT_NE(Send("<CustomerQueryRq><ListID>" + abbot + "</ListID></CustomerQueryRq>").find("Abbotsford"),
            std::string::npos);
  EXPECT_FALSE(RowOf(linked->EntryID()).OLDirty);
  const auto addedRow = RowOf(added->EntryID());
  EXPECT_FALSE(addedRow.ListID.empty());
  EXPECT_FALSE(addedRow.OLDirty);
  EXPECT_TRUE(RowOf(taken->EntryID()).OLDirty);
  EXPECT_EQ(RowOf(taken->EntryID()).ListID, "");
}

}  // namespace
}  // namespace pellamor::veltrane
