// What the engine's passes share: the conflict test of a linked pair, the
// conflicts met once, the merge of changed and dirty records, staged links,
// the linked test and the job filter.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncOutlook/PassRoutines.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Vendor.h"
#include "platform/automation/Collection.h"
#include "platform/automation/Format.h"
#include "platform/automation/Variant.h"
#include "platform/system/TextFile.h"
#include "tests/fwSyncOutlook/EngineProductTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor::veltrane {
namespace {

using automation::Date;
using automation::Ref;
using automation::Variant;
using test_support::Link;

// Both IDs are offered again after both are in, so an ID is refused even when another was added in
// between: the collection has to remember more than the latest one.
TEST(ConflictListIDs, AListIDIsNewOnlyTheFirstTime) {
  ConflictListIDs met;
  EXPECT_TRUE(met.Add("80-1"));
  EXPECT_TRUE(met.Add("80-2"));
  EXPECT_FALSE(met.Add("80-1"));
  EXPECT_FALSE(met.Add("80-2"));
  // List IDs are compared as they are written.
  EXPECT_TRUE(met.Add("80-a"));
  EXPECT_TRUE(met.Add("80-A"));
}

// The conflict cases pass this value as the last synchronisation of a pair that has never been
// through one. It is matched to the minute, so moving the constant by even a minute fails here.
TEST(NeverSynchronised, IsTheSettingsDefaultDate) {
  EXPECT_EQ(kNeverSynchronised, Date::FromParts(1981, 1, 16, 21, 52, 0));
}

// The folder IDs given to the settings are plain texts that the tests use as keys: a link row
// belongs to the customers or vendors of the settings when its folder text equals one of them.
class PassRoutines : public test_support::EngineProductTest {
protected:
  void SetUp() override {
    EngineProductTest::SetUp();
    settings->SetFilePath(companyPath.string());
    settings->SetCompanyName("Harbour Lights Ltd");
    settings->SetCustFolderID("customers-folder");
    settings->SetVendFolderID("vendors-folder");
    // StageLink takes its folder and file path from these active settings, so they must be in
    // place before a test calls it; one test below clears them on purpose.
    state.ActiveDB = settings;
  }

  // Every time falls on one day, so only the hour counts: with the last synchronisation at 12,
  // hour 11 is unchanged since then and hour 13 is changed.
  static Date At(int hour) { return Date::FromParts(2026, 3, 2, hour, 0, 0); }

  // A contact saved at that local time; never saved without one.
  Ref<mail::ContactItem> ContactSavedAt(std::optional<Date> time) {
    const Ref<mail::ContactItem> contact = mail.Contacts()->Items()->Add(Variant(mail::olContactItem));
    contact->SetProperty("LastName", "Baker");
    if (time) {
      // The clock is replaced only within this block, so that Save runs at the chosen time. The
      // fake is declared before the object that installs it and is therefore destroyed after it.
      winsys::FakeClock then(*time, 60);
      winsys::ScopedClock installed(then);
      contact->Save();
    }
    return contact;
  }

  // A record as a query hands it over, modified at that local time.
  template <class R> static Ref<R> RecordModifiedAt(const std::string& listID, Date time) {
    // The time is written in the form a query answer uses, so At(13) becomes 2026-03-02T13:00:00.
    // In these patterns nn stands for minutes, because mm already means the month.
    return test_support::RecordFromRet<R>("<ListID>" + listID + "</ListID><TimeModified>" +
                                          automation::FormatDate(time, "yyyy-mm-dd") + "T" +
                                          automation::FormatDate(time, "hh:nn:ss") +
                                          "</TimeModified><EditSequence>1</EditSequence><Name>Baker</Name>");
  }

  // A log that cannot be read counts as empty text, so a case that expects no conflict line also
  // passes before anything has been logged.
  std::string DebugLog() const { return winsys::TryReadTextFile(TanderaFolder() / "ktDebug.txt").value_or(""); }

  automation::Ref<ombrise::fwDatabase> settings = automation::New<ombrise::fwDatabase>();
};

// For a saved contact and a noon synchronisation, both sides at 13 conflict, and one side alone at
// 13 does not, except when the changed side is the record and it carries the dirty marker.
TEST_F(PassRoutines, APairIsInConflictWhenBothSidesChangedOrTheLinkSaysSo) {
  struct Case {
    const char* name;
    std::optional<int> contactSaved;  // hour, or never saved
    int recordModified;               // hour
    bool neverSynchronised;           // else synchronised at noon
    bool marked;                      // the record carries the dirty marker
    // This counts only together with the marker. Marked and dirty on both sides is a conflict
    // whatever the dates say, even for a pair never synchronised; the last case has the same link
    // without the marker and passes.
    bool dirtyBothInTable;            // the link is dirty on both sides
    bool mayBeSynchronised;
  };
  // The never synchronised cases have both sides at 13 and may still pass, since there is no
  // earlier run to measure the changes against.
  const std::vector<Case> cases = {
      {"never synchronised", 13, 13, true, false, false, true},
      {"never synchronised, marked", 13, 13, true, true, false, true},
      {"never synchronised, dirty both sides in the table", 13, 13, true, true, true, false},
      {"contact never saved, record changed", std::nullopt, 13, false, false, false, true},
      {"contact never saved, record changed and marked", std::nullopt, 13, false, true, false, true},
      {"both changed", 13, 13, false, false, false, false},
      {"only the record changed", 11, 13, false, false, false, true},
      {"only the record changed, but marked", 11, 13, false, true, false, false},
      {"only the contact changed", 13, 11, false, false, false, true},
      {"only the contact changed, marked", 13, 11, false, true, false, true},
      {"neither changed", 11, 11, false, false, false, true},
      {"neither changed, dirty both sides in the table", 11, 11, false, true, true, false},
      {"dirty both sides in the table, not marked", 11, 11, false, false, true, true},
  };
  for (const Case& c : cases) {
    const auto contact = ContactSavedAt(c.contactSaved ? std::optional<Date>(At(*c.contactSaved)) : std::nullopt);
    // The position in the table gives each case its own list ID, the third being 80-2-1. The log
    // keeps growing through the loop, so a shared ID would let one case find another's conflict
    // line. The loop variable must stay a reference, or the pointer subtraction has no meaning.
    const std::string listID = "80-" + std::to_string(&c - cases.data()) + "-1";
    const auto record = RecordModifiedAt<Customer>(listID, At(c.recordModified));
    if (c.marked) record->SetUserData(Variant(kDirtyMarker));
    // The other cases get no link row, so NoConflict must also answer for a contact the table does
    // not know.
    if (c.dirtyBothInTable) Seed({Link(contact->EntryID(), listID, "customers-folder", fwCust, true, true)});
    const Date lastSync = c.neverSynchronised ? kNeverSynchronised : At(12);
    EXPECT_EQ(NoConflict(contact, record, lastSync, fwCust), c.mayBeSynchronised) << c.name;
    // The log is checked in both directions: a refused pair must leave its line, and an accepted
    // one must leave none.
    EXPECT_EQ(DebugLog().find("Conflict detected: " + listID) != std::string::npos, !c.mayBeSynchronised) << c.name;
  }
}

// A change that an earlier run could not carry waits on its side of the
// link: a change of the other side made since meets it as a conflict, and
// without one the pair may be synchronised.
TEST_F(PassRoutines, AChangeLeftPendingMeetsAChangeOfTheOtherSideAsAConflict) {
  struct Case {
    const char* name;
    bool pendingInOutlook, pendingInFenwold;
    int contactSaved, recordModified;  // hours; the last synchronisation at noon
    bool mayBeSynchronised;
  };
  // In the first case the record's own time, 11, lies before noon, so the dates alone show only
  // the contact as changed. The pending flag of the link supplies the second change and makes it a
  // conflict.
  const std::vector<Case> cases = {
      {"the record's change pending, the contact changed since", false, true, 13, 11, false},
      {"the record's change pending, nothing changed since", false, true, 11, 11, true},
      {"the contact's change pending, the record changed since", true, false, 11, 13, false},
      {"the contact's change pending, nothing changed since", true, false, 11, 11, true},
  };
  for (const Case& c : cases) {
    const auto contact = ContactSavedAt(At(c.contactSaved));
    const std::string listID = "81-" + std::to_string(&c - cases.data()) + "-1";
    // The last two arguments are the dirty flags, Outlook's side first and then Fenwold's;
    // swapping them would turn each pending change into one of the wrong side.
    Seed({Link(contact->EntryID(), listID, "customers-folder", fwCust, c.pendingInOutlook, c.pendingInFenwold)});
    EXPECT_EQ(NoConflict(contact, RecordModifiedAt<Customer>(listID, At(c.recordModified)), At(12), fwCust),
              c.mayBeSynchronised)
        << c.name;
  }
}

TEST_F(PassRoutines, ARecordOfTheOtherEntityTypeIsATypeMismatch) {
  const auto contact = ContactSavedAt(At(13));
  EXPECT_THAT([&] { NoConflict(contact, RecordModifiedAt<Vendor>("80-1", At(13)), At(12), fwCust); },
              pellamor::test_support::RaisesError(automation::errors::TypeMismatch));
  // The same vendor passes the type check once the entity type agrees, and the pair is then
  // refused on its dates, both sides having changed at 13 after a synchronisation at 12.
  EXPECT_FALSE(NoConflict(contact, RecordModifiedAt<Vendor>("80-1", At(13)), At(12), fwVend));
}

TEST_F(PassRoutines, DirtyRecordsComeFirstMarkedAndAChangedOneAmongThemOnlyOnce) {
  ConnectLibrary();
  const std::string acme = AddCustomer("Acme");
  const std::string bolt = AddCustomer("Bolt");
  const std::string zebra = AddCustomer("Zebra");
  const std::string supply = AddVendor("Ironbridge Supply");
  // Zebra is dirty but not among the changed records, Acme is both, and Bolt is changed with a
  // clean link. The supplier's link is dirty in the same folder, so only its entity type keeps it
  // out of a merge for customers.
  Seed({Link("contact-zebra", zebra, "customers-folder", fwCust, false, true),
        Link("contact-acme", acme, "customers-folder", fwCust, false, true),
        Link("contact-supply", supply, "customers-folder", fwVend, false, true),
        Link("contact-bolt", bolt, "customers-folder", fwCust, false, false)});
  const auto customers = automation::New<Customers>();
  auto changed = automation::New<automation::Collection>();
  // Acme is put after Bolt here, yet must come out before it, because a dirty record takes its
  // place among the dirty ones and is dropped from the changed ones.
  for (const std::string& listID : {bolt, acme}) changed->Add(Variant(customers->GetByListID(listID)));

  const auto merged = MergeDirtyEntities(*changed, "customers-folder", fwCust);
  std::vector<std::string> listIDs, markers;
  for (const Variant& item : *merged) {
    const auto record = item.ToObject().As<Customer>();
    ASSERT_TRUE(record);
    listIDs.push_back(record->ListID());
    markers.push_back(record->UserData().ToString());
  }
  EXPECT_EQ(listIDs, (std::vector<std::string>{zebra, acme, bolt}));
  // Bolt's empty text shows that the marker goes to dirty records only; NoConflict reads that
  // marker later, so a stray one could turn a plain change into a conflict.
  EXPECT_EQ(markers, (std::vector<std::string>{kDirtyMarker, kDirtyMarker, ""}));
}

// A link whose record the company file no longer holds gives no record: the
// query answers "not found", and the merge goes on without it.
TEST_F(PassRoutines, ADirtyLinkToARecordTheFileDoesNotHoldIsLeftOut) {
  ConnectLibrary();
  const std::string acme = AddCustomer("Acme");
  // The link without a record is seeded ahead of Acme's, so the merge has to get past the failed
  // lookup to reach a record it can return.
  Seed({Link("contact-gone", "80000999-1", "customers-folder", fwCust, false, true),
        Link("contact-acme", acme, "customers-folder", fwCust, false, true)});
  // The changed collection is empty, so whatever comes back was fetched through a dirty link.
  const auto merged = MergeDirtyEntities(*automation::New<automation::Collection>(), "customers-folder", fwCust);
  ASSERT_EQ(merged->Count(), 1);
  EXPECT_EQ(merged->Item(Variant(1)).ToObject().As<Customer>()->ListID(), acme);
}

TEST_F(PassRoutines, AStagedLinkNamesTheEntityTypesFolderAndTheCompanyFilesPath) {
  StageLink("contact-1", "80-1", "Acme", fwCust);
  StageLink("contact-2", "80-2", "Ironbridge Supply", fwVend);
  // A contact staged twice keeps its first link.
  StageLink("contact-1", "80-3", "Bolt", fwCust);
  // Three calls leave two links, and contact-1 must still name 80-1 and Acme below, not the 80-3
  // and Bolt of its second staging.
  ASSERT_EQ(db->Count(), 2);
  struct Expected {
    const char* entryID;
    const char* listID;
    const char* fullName;
    const char* folder;
    fwEntType type;
  };
  for (const Expected& e : {Expected{"contact-1", "80-1", "Acme", "customers-folder", fwCust},
                            Expected{"contact-2", "80-2", "Ironbridge Supply", "vendors-folder", fwVend}}) {
    const auto link = db->Item(Variant(e.entryID));
    ASSERT_TRUE(link) << e.entryID;
    EXPECT_EQ(link->ListID(), e.listID);
    EXPECT_EQ(link->FullName(), e.fullName);
    EXPECT_EQ(link->FolderID(), e.folder);
    EXPECT_EQ(link->EntType(), e.type);
    EXPECT_EQ(link->FWFile(), companyPath.string());
  }
  // Staging fills the collection in memory only; no row has been written to the link table at this
  // point.
  EXPECT_TRUE(Rows().empty());
}

// Missing settings make staging a quiet no-op, not an error, as there is no folder or file path to
// give the link.
TEST_F(PassRoutines, WithoutActiveSettingsNothingIsStaged) {
  state.ActiveDB = nullptr;
  StageLink("contact-1", "80-1", "Acme", fwCust);
  EXPECT_EQ(db->Count(), 0);
}

// A link of a folder the settings no longer name is set aside.
TEST_F(PassRoutines, AListIDIsLinkedWhenTheTableHasAContactForItInAFolderOfTheSettings) {
  Seed({Link("contact-1", "80-1", "customers-folder", fwCust), Link("contact-2", "80-3", "earlier-folder", fwCust),
        Link("contact-3", "80-4", "earlier-folder", fwVend), Link("contact-4", "80-4", "vendors-folder", fwVend)});
  EXPECT_TRUE(HasLinkedContact("80-1"));
  EXPECT_FALSE(HasLinkedContact("80-2"));
  // 80-3 does have a row, unlike 80-2, but its folder is in neither setting, so it counts as not
  // linked.
  EXPECT_FALSE(HasLinkedContact("80-3"));
  // 80-4 has two rows and the one of the earlier folder is seeded first, so taking the first match
  // by list ID would wrongly give contact-3.
  EXPECT_EQ(LinkedEntryID("80-4"), "contact-4");
}

TEST_F(PassRoutines, AJobTakesPartOnlyWhenTheSettingsIncludeJobs) {
  struct Case {
    const char* fullName;
    bool includeJobs;
    bool included;
  };
  // A colon in the full name marks a job, at whatever depth. An empty name has no colon but is
  // still left out while jobs are excluded, and is let through once they are included.
  const std::vector<Case> cases = {
      {"Acme", false, true},           {"Acme", true, true},
      {"Acme:Harbour Job", false, false}, {"Acme:Harbour Job", true, true},
      {"Acme:Harbour:Phase 2", false, false}, {"", false, false},
      {"", true, true},
  };
  for (const Case& c : cases) {
    settings->SetIncludeJobs(c.includeJobs);
    EXPECT_EQ(IsIncludedName(c.fullName), c.included) << c.fullName << " " << c.includeJobs;
  }
}

}  // namespace
}  // namespace pellamor::veltrane
