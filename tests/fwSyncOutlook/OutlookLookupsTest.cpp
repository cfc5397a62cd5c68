// How the engine finds folders and contacts in a vCard store: by entry ID,
// by link, the sync folder after its filters, the folders matched against the link table,
// the folders of a cancelled import, the mapped values, a contact by File As,
// and the new contacts entered into the link table before a run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncOutlook/OutlookLookups.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "platform/automation/Text.h"
#include "platform/automation/Variant.h"
#include "platform/mail/MailErrors.h"
#include "tests/fwSyncOutlook/EngineProductTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor::veltrane {
namespace {

using automation::Ref;
using automation::Variant;
using ::pellamor::test_support::RaisesError;
using test_support::Link;
using test_support::LinkRow;
using test_support::RecordFromRet;

class OutlookLookups : public test_support::EngineProductTest {
protected:
  void SetUp() override {
    EngineProductTest::SetUp();
    settings->SetSyncFolderID(customers->EntryID());
    settings->SetCustFolderID(customers->EntryID());
    settings->SetVendFolderID(vendors->EntryID());
    state.ActiveDB = settings;
  }

  // A saved contact of folder, filed as "last, first".
  Ref<mail::ContactItem> Contact(const Ref<mail::MAPIFolder>& folder, const std::string& first,
                                 const std::string& last, const std::string& categories = {},
                                 int32_t sensitivity = 0) {
    const auto contact = mail.SaveContact(folder, first, last);
    if (categories.empty() && sensitivity == 0) return contact;
    contact->SetCategories(categories);
    contact->SetSensitivity(sensitivity);
    contact->Save();
    return contact;
  }

  Ref<mail::ContactItem> ContactFiledAs(const std::string& fileAs) {
    const auto contact = mail.SaveContact(customers, "", "");
    contact->SetFileAs(fileAs);
    contact->Save();
    return contact;
  }

  // The File As texts of the thread's filtered contacts, sorted.
  std::vector<std::string> SyncItemsFiledAs() const {
    std::vector<std::string> filed;
    const Ref<mail::Items>& items = state.SyncItems;
    for (int32_t i = 1; items && i <= items->Count(); ++i) filed.push_back(items->Item(i)->FileAs());
    std::sort(filed.begin(), filed.end());
    return filed;
  }

  // The names of the Contacts folder's subfolders, sorted.
  std::vector<std::string> SubfolderNames() {
    std::vector<std::string> names;
    const auto folders = mail.Contacts()->Folders();
    for (int32_t i = 1; i <= folders->Count(); ++i) names.push_back(folders->Item(Variant(i))->Name());
    std::sort(names.begin(), names.end());
    return names;
  }

  Ref<mail::MAPIFolder> customers = mail.Contacts()->Folders()->Add("Harbour Customers");
  Ref<mail::MAPIFolder> vendors = mail.Contacts()->Folders()->Add("Harbour Vendors");
  Ref<ombrise::fwDatabase> settings = automation::New<ombrise::fwDatabase>();
};

TEST_F(OutlookLookups, AFolderIsFoundByItsEntryIDAndAMissingOneGivesNothing) {
  EXPECT_EQ(GetFolder(vendors->EntryID())->Name(), "Harbour Vendors");
  EXPECT_FALSE(GetFolder("no-such-folder"));
  const std::string gone = vendors->EntryID();
  vendors->Delete();
  mail.DeletedItems()->Folders()->Item(Variant(1))->Delete();
  EXPECT_FALSE(GetFolder(gone));
}

TEST_F(OutlookLookups, AContactIsFoundByItsLinkOrItsEntryID) {
  const auto linked = Contact(customers, "Ann", "Baker");
  const auto elsewhere = Contact(mail.Contacts(), "Ben", "Cole");
  Seed({Link(linked->EntryID(), "80-1", customers->EntryID(), fwCust)});

  EXPECT_EQ(GetContact("80-1", customers)->EntryID(), linked->EntryID());
  EXPECT_FALSE(GetContact("80-2", customers));

  EXPECT_EQ(GetContactFromID(linked->EntryID())->EntryID(), linked->EntryID());
  // A contact outside the sync folder is still found through the store.
  EXPECT_EQ(GetContactFromID(elsewhere->EntryID())->EntryID(), elsewhere->EntryID());
  EXPECT_FALSE(GetContactFromID("no-such-contact"));
  // Without a sync folder nothing is found, and nothing is raised.
  settings->SetSyncFolderID("no-such-folder");
  EXPECT_FALSE(GetContactFromID(linked->EntryID()));
}

// A linked contact whose file another program renamed is found by the
// entry ID its card keeps as UID, and its link follows it; one whose card is
// too large to read is there, not gone.
TEST_F(OutlookLookups, ALinkedContactRenamedOrTooLargeIsNotGone) {
  const auto renamed = Contact(customers, "Ann", "Baker");
  const auto large = Contact(customers, "Ben", "Cole");
  Seed({Link(renamed->EntryID(), "80-1", customers->EntryID(), fwCust),
        Link(large->EntryID(), "80-2", customers->EntryID(), fwCust)});
  const std::filesystem::path folder = mail.Root() / customers->Path();
  std::filesystem::rename(folder / (renamed->EntryID() + ".vcf"), folder / "by-another-tool.vcf");
  std::ofstream(folder / (large->EntryID() + ".vcf"), std::ios::app)
      << "NOTE:" << std::string(mail::errors::kLargestCardBytes, 'x') << "\r\n";

  const Ref<mail::ContactItem> found = GetContact("80-1", customers);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->EntryID(), "by-another-tool");
  EXPECT_EQ(ThreadLinkDatabase().GetEntryID("80-1"), "by-another-tool");
  EXPECT_THAT([&] { GetContact("80-2", customers); }, RaisesError(mail::errors::ItemUnreadable));
  EXPECT_EQ(ThreadLinkDatabase().GetEntryID("80-2"), large->EntryID());
}

// A linked card whose address book the user deleted lies in Deleted Items
// with its book: it is no card of its link, though the book the link names
// still holds it.
TEST_F(OutlookLookups, ACardWhoseBookWasDeletedIsNoCardOfItsLink) {
  const auto card = Contact(customers, "Ann", "Baker");
  Seed({Link(card->EntryID(), "80-1", customers->EntryID(), fwCust)});
  customers->Delete();
  const Ref<mail::MAPIFolder> deletedBook = GetFolder(customers->EntryID());
  ASSERT_TRUE(deletedBook);
  ASSERT_EQ(deletedBook->Items()->Count(), 1);

  EXPECT_FALSE(LinkedContact(card->EntryID(), *deletedBook));
  EXPECT_FALSE(GetContact("80-1", deletedBook));
}

TEST_F(OutlookLookups, TheSyncFolderLeavesOutPrivateAndPersonalContactsAsTheSettingsAsk) {
  constexpr int32_t kPrivate = 2;
  Contact(customers, "Ann", "Baker");
  Contact(customers, "Ben", "Cole", "", kPrivate);
  // The apostrophe must not break the restriction that keeps her out.
  Contact(customers, "Kate", "O'Brien", "Personal");
  Contact(customers, "Ed", "Dunn", "Personal", kPrivate);

  struct Case {
    bool personal;
    bool privateToo;
    std::vector<std::string> filed;
  };
  const std::vector<Case> cases = {
      {false, false, {"Baker, Ann", "Cole, Ben", "Dunn, Ed", "O'Brien, Kate"}},
      {false, true, {"Baker, Ann", "O'Brien, Kate"}},
      {true, false, {"Baker, Ann", "Cole, Ben"}},
      {true, true, {"Baker, Ann"}},
  };
  for (const Case& c : cases) {
    settings->SetSyncRestrictPersonal(c.personal);
    settings->SetSyncRestrictPrivate(c.privateToo);
    state.SyncItems = nullptr;
    GetSyncFolder();
    EXPECT_EQ(state.SyncFolder->EntryID(), customers->EntryID());
    EXPECT_EQ(SyncItemsFiledAs(), c.filed) << c.personal << c.privateToo;
  }
}

TEST_F(OutlookLookups, FolderCountsAreComparedWithTheLinksOfEachFolder) {
  const std::string ann = Contact(customers, "Ann", "Baker")->EntryID();
  const std::string ben = Contact(customers, "Ben", "Cole")->EntryID();
  const std::string ed = Contact(vendors, "Ed", "Dunn")->EntryID();
  EXPECT_EQ(GetOnlyContactsCount(*customers), 2);
  EXPECT_EQ(GetOnlyContactsCount(*vendors), 1);

  EXPECT_FALSE(FolderCountMatch());
  Seed({Link(ann, "80-1", customers->EntryID(), fwCust), Link(ben, "80-2", customers->EntryID(), fwCust)});
  EXPECT_FALSE(FolderCountMatch());
  Seed({Link(ed, "80-3", vendors->EntryID(), fwVend)});
  EXPECT_TRUE(FolderCountMatch());
  // A type whose folder is not there is not compared.
  settings->SetVendFolderID("no-such-folder");
  db->DeleteEntries(ByEntryID, ed);
  EXPECT_TRUE(FolderCountMatch());
}

// A folder matches its links contact for contact, however many there are:
// as many links of contacts gone as new cards, or a card deleted and
// another added, is no match; nor is a card only entered as new, which no
// record, type or ignoring claims (its add declined, or ended before its
// link was kept).
TEST_F(OutlookLookups, AFolderMatchesItsLinksOnlyContactForContact) {
  const std::string ann = Contact(customers, "Ann", "Baker")->EntryID();
  const std::string ben = Contact(customers, "Ben", "Cole")->EntryID();
  settings->SetVendFolderID("no-such-folder");
  const std::string folder = customers->EntryID();
  const auto linked = [&](const std::string& entryID) { return Link(entryID, "80-" + entryID, folder, fwCust); };
  struct Case {
    const char* name;
    std::vector<LinkRow> links;
    bool match;
  };
  const std::vector<Case> cases = {
      {"each card linked", {linked(ann), linked(ben)}, true},
      {"each card linked, in other letters", {linked(automation::LCase(ann)), linked(ben)}, true},
      {"as many links of cards gone as cards", {linked("GONE-1"), linked("GONE-2")}, false},
      {"a card deleted and another added", {linked(ann), linked("GONE-1")}, false},
      {"a card only entered as new", {linked(ann), Link(ben, "", folder, 0, true)}, false},
      {"a card entered as a customer", {linked(ann), Link(ben, "", folder, fwCust, true)}, true},
      {"a card entered as new and ignored", {linked(ann), Link(ben, "", folder, 0, true, false, true)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db->ScrubDatabase();
    Seed(c.links);
    EXPECT_EQ(FolderCountMatch(), c.match);
  }
}

TEST_F(OutlookLookups, ACancelledImportTakesAwayTheFoldersItMade) {
  struct Case {
    ombrise::ktRunInitialOpt run;
    std::vector<std::string> left;
  };
  const std::vector<Case> cases = {
      {ombrise::RunCustomer, {"Harbour Customers", "Harbour Vendors", "Imported Vendors"}},
      {ombrise::RunVendor, {"Harbour Customers", "Harbour Vendors", "Imported Customers"}},
      {ombrise::RunBoth, {"Harbour Customers", "Harbour Vendors"}},
  };
  for (const Case& c : cases) {
    const std::vector<Ref<mail::MAPIFolder>> imported = {mail.Contacts()->Folders()->Add("Imported Customers"),
                                                          mail.Contacts()->Folders()->Add("Imported Vendors")};
    settings->SetCustFolderID(imported[0]->EntryID());
    settings->SetVendFolderID(imported[1]->EntryID());
    settings->SetInitialRun(c.run);
    DeleteFolders();
    EXPECT_EQ(SubfolderNames(), c.left) << c.run;
    for (const auto& folder : imported)
      if (folder->Parent()->EntryID() == mail.Contacts()->EntryID()) folder->Delete();
  }
}

TEST_F(OutlookLookups, TheMappedContactValuesFollowTheEntityTypesMaps) {
  const auto contact = Contact(customers, "Ann", "Baker");
  contact->SetProperty("Department", "Sales");
  contact->SetProperty("CompanyName", "Baker & Co");
  contact->SetProperty("BusinessTelephoneNumber", "503-555-0100");
  contact->SetProperty("Email2Address", "ann@baker.example");
  settings->SetCustCompanyMap("Department");
  settings->SetCustPhoneMap("Business Phone");
  settings->SetCustEmailMap("Email 2");
  settings->SetVendCompanyMap("Company");
  settings->SetVendPhoneMap("Not Mapped");
  settings->SetVendEmailMap("Business Phone");
  struct Case {
    fwEntType type;
    int16_t which;
    const char* value;
  };
  const std::vector<Case> cases = {
      {fwCust, kMappedCompany, "Sales"},         {fwCust, kMappedTelephone, "503-555-0100"},
      {fwCust, kMappedEmail, "ann@baker.example"}, {fwVend, kMappedCompany, "Baker & Co"},
      {fwVend, kMappedTelephone, ""},            {fwVend, kMappedEmail, ""},
      {fwCust, 2, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetMappedContactValue(contact, c.type, c.which), c.value) << c.type << " " << c.which;
}

TEST_F(OutlookLookups, ARecordFindsTheContactFiledUnderItsNameLetterCaseIgnored) {
  Contact(customers, "Ann", "Baker");
  const auto acme = ContactFiledAs("Acme Ltd");
  GetSyncFolder();
  FileAsIndex index;
  const auto customer =
      RecordFromRet<Customer>("<ListID>80-1</ListID><Name>ACME LTD</Name><FullName>ACME LTD</FullName>");
  EXPECT_EQ(index.SearchForContact(*customer, fwCust)->EntryID(), acme->EntryID());
  // A job is filed under its full name, which holds its customer's.
  const auto job = RecordFromRet<Customer>(
      "<ListID>80-2</ListID><Name>Acme Ltd</Name><ParentRef><FullName>Baker, Ann</FullName></ParentRef>");
  ASSERT_EQ(job->FullName(), "Baker, Ann:Acme Ltd");
  EXPECT_FALSE(index.SearchForContact(*job, fwCust));
  // A vendor is filed by its name.
  const auto vendor = RecordFromRet<Vendor>("<ListID>80-3</ListID><Name>baker, ann</Name>");
  EXPECT_TRUE(index.SearchForContact(*vendor, fwVend));
  // The look-up follows the set: a contact filed anew and saved is found at
  // once under its new text, and no more under its old one.
  const auto zebra = RecordFromRet<Vendor>("<ListID>80-4</ListID><Name>Zebra Café</Name>");
  EXPECT_FALSE(index.SearchForContact(*zebra, fwVend));
  acme->SetFileAs("Zebra Café");
  acme->Save();
  EXPECT_EQ(index.SearchForContact(*zebra, fwVend)->EntryID(), acme->EntryID());
  EXPECT_FALSE(index.SearchForContact(*customer, fwCust));
}

TEST_F(OutlookLookups, NewContactsOfTheSyncFolderAreEnteredDirtyInTheMailClient) {
  const std::string ann = Contact(customers, "Ann", "Baker")->EntryID();
  const std::string ben = Contact(customers, "Ben", "Cole")->EntryID();
  const std::string ed = Contact(customers, "Ed", "Dunn")->EntryID();
  Seed({Link(ann, "80-1", customers->EntryID(), fwCust)});
  GetSyncFolder();
  const auto engine = automation::New<fwSyncOutlook>();
  engine->RegisterNewContacts();
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].EntryID, ann);
  EXPECT_FALSE(rows[0].OLDirty);
  EXPECT_EQ(rows[0].ListID, "80-1");
  std::vector<std::string> added = {rows[1].EntryID, rows[2].EntryID};
  std::sort(added.begin(), added.end());
  std::vector<std::string> expected = {ben, ed};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(added, expected);
  for (const auto& row : {rows[1], rows[2]}) {
    EXPECT_TRUE(row.OLDirty) << row.EntryID;
    EXPECT_EQ(row.ListID, "") << row.EntryID;
    EXPECT_EQ(row.FolderLocationID, customers->EntryID()) << row.EntryID;
  }
}

// A contact no link of the folder holds is new, however many links the
// folder keeps: the link of a contact that is gone hides no new one.
TEST_F(OutlookLookups, AContactNoLinkHoldsIsEnteredWhateverTheFolderHasLinksOf) {
  const std::string ann = Contact(customers, "Ann", "Baker")->EntryID();
  Seed({Link("contact-gone", "80-1", customers->EntryID(), fwCust)});
  GetSyncFolder();
  automation::New<fwSyncOutlook>()->RegisterNewContacts();
  std::vector<std::string> expected = {"contact-gone", ann};
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> entered = test_support::EntryIDsOf(Rows());
  std::sort(entered.begin(), entered.end());
  EXPECT_EQ(entered, expected);
}

TEST_F(OutlookLookups, RegisteringWithoutASyncFolderIsAnError) {
  EXPECT_THAT([] { automation::New<fwSyncOutlook>()->RegisterNewContacts(); },
              pellamor::test_support::RaisesError(automation::errors::ObjectVariableNotSet));
}

}  // namespace
}  // namespace pellamor::veltrane
