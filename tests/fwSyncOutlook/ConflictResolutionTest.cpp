// A conflict resolved each way against the simulated product and a vCard
// folder: the winning side's values reach the other side and the link is
// clean, or the user reads why not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fwSyncOutlook/fwSyncOutlook.h"
#include "platform/automation/Dispatch.h"
#include "platform/mail/ContactItem.h"
#include "tests/fwSyncOutlook/EngineProductTestSupport.h"

namespace pellamor::veltrane {
namespace {

using automation::Ref;

// The add-in's conflict object as the engine reads it: by member name.
class ConflictObject : public automation::Object {
public:
  Ref<ombrise::fwDatabase> mappings;
  int32_t entType = fwCust;
  std::string listID, entryID;

  Ref<ombrise::fwDatabase> Mappings() const { return mappings; }
  int32_t EntType() const { return entType; }
  std::string ListID() const { return listID; }
  std::string OutlookEntryID() const { return entryID; }

  const automation::MemberTable* Members() const noexcept override {
    using namespace automation;
    using C = ConflictObject;
    // clang-format off
    static const MemberTable table("clsConflictObj", {
        Get<&C::Mappings>("Mappings"),
        Get<&C::EntType>("EntType"),
        Get<&C::ListID>("ListID"),
        Get<&C::OutlookEntryID>("OutlookEntryID"),
    });
    // clang-format on
    return &table;
  }
};

class ConflictResolution : public test_support::EngineCompanyTest {
protected:
  void SetUp() override {
    EngineCompanyTest::SetUp();
    listID = AddCustomer("Ward Shipping");
    ModifyRecord("Customer", listID, "<LastName>Ward</LastName>");
    contact = mail.SaveContact(syncFolder, "Ada", "Wardle");
    Seed({test_support::Link(contact->EntryID(), listID, syncFolder->EntryID(), fwCust, true, true)});
    conflict->mappings = company;
    conflict->listID = listID;
    conflict->entryID = contact->EntryID();
  }

  std::string Resolve(ombrise::fwConflictAction action) {
    const auto engine = SetUpEngine(automation::New<fwSyncOutlook>());
    return engine->ProcessConflict(conflict, action);
  }

  std::string Customer() { return Send("<CustomerQueryRq><ListID>" + listID + "</ListID></CustomerQueryRq>"); }
  std::string ContactLastName() {
    return mail.ns->GetItemFromID(contact->EntryID(), automation::Variant::Missing())->GetProperty("LastName").ToString();
  }

  std::string listID;
  Ref<mail::ContactItem> contact;
  Ref<ConflictObject> conflict = automation::New<ConflictObject>();
};

TEST_F(ConflictResolution, TheWinningSideIsCopiedAndTheLinkCleaned) {
  struct Case {
    ombrise::fwConflictAction action;
    const char* customerLastName;
    const char* contactLastName;
    bool clean;
  };
  const std::vector<Case> cases = {
      {ombrise::fwSkipEntity, "Ward", "Wardle", false},
      {ombrise::fwOutlookWins, "Wardle", "Wardle", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Resolve(c.action), "") << c.action;
    EXPECT_NE(Customer().find(std::string("<LastName>") + c.customerLastName + "<"), std::string::npos) << c.action;
    EXPECT_EQ(ContactLastName(), c.contactLastName) << c.action;
    const auto row = RowOf(contact->EntryID());
    EXPECT_EQ(!row.OLDirty && !row.FWDirty, c.clean) << c.action;
    // The thread keeps no settings or link database of the call.
    EXPECT_FALSE(state.ActiveDB) << c.action;
    EXPECT_FALSE(state.LinkDb) << c.action;
  }
}

TEST_F(ConflictResolution, TheRecordWinsIntoTheContact) {
  EXPECT_EQ(Resolve(ombrise::fwFenwoldWins), "");
  EXPECT_EQ(ContactLastName(), "Ward");
  const auto row = RowOf(contact->EntryID());
  EXPECT_FALSE(row.OLDirty);
  EXPECT_FALSE(row.FWDirty);
}

TEST_F(ConflictResolution, TheUserReadsWhyNot) {
  conflict->listID = "80000099-1";
  EXPECT_EQ(Resolve(ombrise::fwOutlookWins), "Unable to locate contact in Fenwold.");
  conflict->listID = listID;
  conflict->entryID = "no-such-contact";
  EXPECT_EQ(Resolve(ombrise::fwFenwoldWins), "The contact no-such-contact was not found.");
  EXPECT_TRUE(RowOf(contact->EntryID()).OLDirty);
}

// The product refuses the changed record: the user reads why, and the row
// stays dirty for the next run.
TEST_F(ConflictResolution, ARefusedRecordKeepsItsLinkDirty) {
  struct Case {
    int32_t status;
    const char* message;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {3200, "The provided edit sequence is out-of-date.", "This contact is currently open in Fenwold."},
      // The contact's File As is the name the record was to take.
      {3100, "Name specified already exists on file", "Name specified already exists on file - Wardle, Ada"},
  };
  for (const Case& c : cases) {
    faults->ForceStatus("CustomerModRq", c.status, c.message);
    EXPECT_EQ(Resolve(ombrise::fwOutlookWins), c.shown) << c.status;
    const auto row = RowOf(contact->EntryID());
    EXPECT_TRUE(row.OLDirty) << c.status;
    EXPECT_TRUE(row.FWDirty) << c.status;
  }
}

// The mail client refuses to save the contact: the user reads its reason,
// the contact's file keeps what it held and the link stays dirty on both sides.
TEST_F(ConflictResolution, AContactThatCannotBeSavedKeepsItsLinkDirty) {
  mail.app->SetSavesFail(true);
  const std::string shown = Resolve(ombrise::fwFenwoldWins);
  mail.app->SetSavesFail(false);
  EXPECT_EQ(shown, "The operation failed.");
  EXPECT_NE(mail.ns->Session().Store().ReadFile(syncFolder->Path(), contact->FileName()).find("N:Wardle;"),
            std::string::npos);
  const auto row = RowOf(contact->EntryID());
  EXPECT_TRUE(row.OLDirty);
  EXPECT_TRUE(row.FWDirty);
}

}  // namespace
}  // namespace pellamor::veltrane
