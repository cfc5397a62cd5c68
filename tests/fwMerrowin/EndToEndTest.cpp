// The round the add-in drives, end to end against the simulated product and
// a vCard folder: a first run that links the company's customers and vendors
// to the contacts filed under their names and adds the rest both ways, then
// a run after changes on both sides, a conflict resolved each way and a
// contact deleted. The test plays the add-in: it turns the engine's
// proposals into links, accepts them, writes the links the apply run leaves
// to it and stamps the last synchronisation. khard lists the result.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fwMerrowin/clsLinks.h"
#include "fwSyncDataShare/DateText.h"
#include "fwSyncOutlook/dbManager.h"
#include "fwSyncOutlook/dbManagerItem.h"
#include "fwSyncOutlook/frmPermissions.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "platform/automation/Dispatch.h"
#include "platform/mail/ContactCard.h"
#include "platform/mail/MailErrors.h"
#include "platform/system/TextFile.h"
#include "tests/fwMerrowin/KhardSupport.h"
#include "tests/fwSyncOutlook/EngineProductTestSupport.h"

namespace pellamor::kantrell {
namespace {

namespace fs = std::filesystem;
using automation::Ref;
using namespace veltrane;

// The add-in's handlers as far as the round needs them: every proposal
// becomes a link the user accepts as proposed; a conflict is left for the
// issue screen.
class AddInDouble final : public fwSyncOutlookEvents {
public:
  void ReturnLink(std::string& EntryID, std::string& ListID, std::string& EntryName, fwEntType& EntType,
                  fwIDReturnType& ReturnType, std::string& CompName, std::string& FileAs, std::string&, std::string&,
                  int32_t&) override {
    const Ref<clsLink> link = Add(EntryName, EntryID, ListID, EntType);
    link->SetReturnType(ReturnType);
    link->SetCompanyName(CompName);
    link->SetFileAs(FileAs);
    if (ReturnType == NoOutlookMatch) link->SetUserAction(OutlookAdd);
    if (ReturnType == NoFenwoldMatch) {
      link->SetUserAction(FenwoldAdd);
      link->SetStatusAction(addCustomer);
    }
  }
  void ReturnAction(std::string& EntryID, std::string& ListID, std::string& EntryName, fwSyncActionType& TheAction,
                    std::string&, std::string& FileAs, std::string&, std::string&, int32_t&,
                    fwEntType& EntType) override {
    const Ref<clsLink> link = Add(EntryName, EntryID, ListID, EntType);
    link->SetUserAction(TheAction);
    if (TheAction == FenwoldAdd) {
      link->SetStatusAction(addCustomer);
      link->SetFileAs(FileAs);
    }
    proposals.push_back(std::to_string(TheAction) + " " + EntryName);
  }
  void SyncConflict(Ref<mail::ContactItem>& OlContact, Ref<automation::Object>&, fwEntType&, bool&,
                    std::string& Name) override {
    conflicts[Name] = OlContact->EntryID();
  }

  Ref<clsLinks> links = automation::New<clsLinks>();
  std::vector<std::string> proposals;
  std::map<std::string, std::string> conflicts;  // File As -> entry ID

private:
  Ref<clsLink> Add(const std::string& name, const std::string& entryID, const std::string& listID, fwEntType type) {
    const Ref<clsLink> link = links->Add(name);
    link->SetEntryID(entryID);
    link->SetListID(listID);
    link->SetEntType(type);
    return link;
  }
};

// The conflict object the issue screen hands over.
class Conflict : public automation::Object {
public:
  Conflict(Ref<ombrise::fwDatabase> mappings, int32_t type, std::string listID, std::string entryID)
      : mappings_(std::move(mappings)), type_(type), listID_(std::move(listID)), entryID_(std::move(entryID)) {}
  Ref<ombrise::fwDatabase> Mappings() const { return mappings_; }
  int32_t EntType() const { return type_; }
  std::string ListID() const { return listID_; }
  std::string OutlookEntryID() const { return entryID_; }
  const automation::MemberTable* Members() const noexcept override {
    using namespace automation;
    // clang-format off
    static const MemberTable table("clsConflictObj", {Get<&Conflict::Mappings>("Mappings"),
                                                      Get<&Conflict::EntType>("EntType"),
                                                      Get<&Conflict::ListID>("ListID"),
                                                      Get<&Conflict::OutlookEntryID>("OutlookEntryID")});
    // clang-format on
    return &table;
  }

private:
  Ref<ombrise::fwDatabase> mappings_;
  int32_t type_;
  std::string listID_, entryID_;
};

class EndToEnd : public veltrane::test_support::EngineCompanyTest {
protected:
  void SetUp() override {
    EngineCompanyTest::SetUp();
    company->SetSyncConflictAction(ombrise::fwRaiseConflict);
    SaveCompanySettings();
  }

  // One run and the apply run after it, as the add-in drives them, for a
  // user whose permissions leave out what restrict says.
  AddInDouble Round(bool initialRun, ombrise::fwPermissionsRestrict restrict = {}) {
    AddInDouble addIn;
    engine = SetUpEngine(automation::New<fwSyncOutlook>());
    engine->SetPermissionsRestrict(restrict);
    engine->Events().Connect(addIn);
    engine->ExecuteBackground2(initialRun);
    SetUpEngine(engine);
    engine->DoInitialSynchronization(addIn.links);
    CommitLinks(*addIn.links);
    company->SetLastSyncDate(ombrise::DateTextOf(winsys::CurrentClock().UtcNow()));
    SaveCompanySettings();
    return addIn;
  }

  // What the add-in writes after the apply run: a link row for every
  // contact linked to a record that has none yet.
  void CommitLinks(clsLinks& links) {
    const auto staged = automation::New<dbManager>();
    for (int32_t i = 1; i <= links.Count(); ++i) {
      const Ref<clsLink> link = links.Item(automation::Variant(i));
      if (link->EntryID().empty() || link->ListID().empty() || !staged->GetListID(link->EntryID()).empty()) continue;
      const Ref<dbManagerItem> item = staged->Add(link->EntryID(), link->ListID());
      item->SetFolderID(syncFolder->EntryID());
      item->SetEntType(link->EntType());
      item->SetFullName(link->Name());
      item->SetFWFile(companyPath.string());
    }
    staged->SaveToDatabase();
  }

  std::string Resolve(const std::string& listID, const std::string& entryID, ombrise::fwConflictAction action,
                      fwEntType type) {
    const auto engine = SetUpEngine(automation::New<fwSyncOutlook>());
    return engine->ProcessConflict(automation::New<Conflict>(company, type, listID, entryID), action);
  }

  // "File As: list ID" of every link row, sorted.
  std::vector<std::string> LinkTable() {
    std::vector<std::string> rows;
    for (const auto& row : Rows()) {
      const Ref<mail::ContactItem> contact = mail.ns->GetItemFromID(row.EntryID, automation::Variant::Missing());
      rows.push_back(contact->FileAs() + ": " + (row.ListID == listIDs[contact->FileAs()] ? "linked" : "other") +
                     (row.OLDirty || row.FWDirty ? ", dirty" : ""));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  std::vector<std::string> KhardNames() {
    return test_support::KhardNames(mail.Root() / syncFolder->Path(), companyFolder.Path());
  }

  std::string LastName(const std::string& entryID) {
    return mail.ns->GetItemFromID(entryID, automation::Variant::Missing())->GetProperty("LastName").ToString();
  }
  std::string RecordLastName(const std::string& type, const std::string& listID) {
    const std::string record = Send("<" + type + "QueryRq><ListID>" + listID + "</ListID></" + type + "QueryRq>");
    const size_t from = record.find("<LastName>");
    return from == std::string::npos ? "" : record.substr(from + 10, record.find("</LastName>") - from - 10);
  }

  // A first run over one customer and one vendor, each with its contact:
  // the entry IDs of the contacts by File As.
  std::map<std::string, std::string> FirstRunOfAbbotAndDune() {
    listIDs["Abbot Marine"] = AddCustomer("Abbot Marine");
    listIDs["Dune Supplies"] = AddVendor("Dune Supplies");
    std::map<std::string, std::string> contacts = {{"Abbot Marine", SaveContact("Abbot Marine", "Abbot")->EntryID()},
                                                   {"Dune Supplies", SaveContact("Dune Supplies", "Dune")->EntryID()}};
    AdvanceMinutes(1);
    Round(true);
    AdvanceMinutes(10);
    return contacts;
  }

  void ChangeContact(const std::string& entryID, const char* property, const automation::Variant& value) {
    const Ref<mail::ContactItem> contact = mail.ns->GetItemFromID(entryID, automation::Variant::Missing());
    contact->SetProperty(property, value);
    contact->Save();
  }

  std::map<std::string, std::string> listIDs;  // File As -> list ID
  Ref<fwSyncOutlook> engine;                   // of the last round
};

TEST_F(EndToEnd, AFirstRunAndARunAfterChangesOnBothSides) {
  if (std::system("command -v khard >/dev/null 2>&1") != 0) FAIL() << "khard is missing: run scripts/setup";
  listIDs["Abbot Marine"] = AddCustomer("Abbot Marine");
  listIDs["Brook Farm"] = AddCustomer("Brook Farm");
  listIDs["Dune Supplies"] = AddVendor("Dune Supplies");
  const std::string abbot = SaveContact("Abbot Marine", "Abbot")->EntryID();
  const std::string dune = SaveContact("Dune Supplies", "Dune")->EntryID();
  const std::string eden = SaveContact("Eden Hall", "Hall")->EntryID();

  // The first run: linked by File As, the rest added both ways.
  AdvanceMinutes(1);
  Round(true);
  listIDs["Eden Hall"] = RowOf(eden).ListID;
  EXPECT_FALSE(listIDs["Eden Hall"].empty());
  EXPECT_EQ(LinkTable(), (std::vector<std::string>{"Abbot Marine: linked", "Brook Farm: linked",
                                                   "Dune Supplies: linked", "Eden Hall: linked"}));
  EXPECT_EQ(KhardNames(), (std::vector<std::string>{"Abbot", "Brook Farm", "Dune", "Hall"}));

  // Changes on both sides, then the second run.
  AdvanceMinutes(10);
  const auto changeContact = [&](const std::string& entryID, const std::string& lastName) {
    const Ref<mail::ContactItem> contact = mail.ns->GetItemFromID(entryID, automation::Variant::Missing());
    contact->SetProperty("LastName", automation::Variant(lastName));
    contact->Save();
  };
  changeContact(abbot, "Abbotsford");                                     // changed in the mail client
  ModifyRecord("Customer", listIDs["Brook Farm"], "<LastName>Brookes</LastName>");  // changed in the company file
  changeContact(dune, "Dunmore");                                         // changed on both sides
  ModifyRecord("Vendor", listIDs["Dune Supplies"], "<LastName>Dunstan</LastName>");
  ModifyRecord("Customer", listIDs["Eden Hall"], "<LastName>Eden</LastName>");  // its contact deleted
  mail.ns->GetItemFromID(eden, automation::Variant::Missing())->Delete();
  mail.ns->GetItemFromID(eden, automation::Variant::Missing())->Delete();  // and from Deleted Items
  listIDs["Fig Tree"] = AddCustomer("Fig Tree");                         // new in the company file
  AdvanceMinutes(1);
  const AddInDouble second = Round(false);
  EXPECT_THAT(second.proposals, ::testing::UnorderedElementsAre("2 Abbot Marine", "4 Brook Farm", "89 Dune Supplies",
                                                                "99 Dune Supplies", "5 Eden Hall", "5 Fig Tree"));
  EXPECT_EQ(RecordLastName("Customer", listIDs["Abbot Marine"]), "Abbotsford");
  ASSERT_EQ(second.conflicts.count("Dune Supplies"), 1u);

  // The conflict, resolved for the company file.
  EXPECT_EQ(Resolve(listIDs["Dune Supplies"], dune, ombrise::fwFenwoldWins, fwVend), "");
  EXPECT_EQ(LastName(dune), "Dunstan");
  EXPECT_EQ(RecordLastName("Vendor", listIDs["Dune Supplies"]), "Dunstan");
  EXPECT_EQ(LinkTable(), (std::vector<std::string>{"Abbot Marine: linked", "Brook Farm: linked",
                                                   "Dune Supplies: linked", "Eden Hall: linked",
                                                   "Fig Tree: linked"}));
  EXPECT_EQ(KhardNames(), (std::vector<std::string>{"Abbotsford", "Brookes", "Dunstan", "Eden", "Fig Tree"}));

  // Both changed again, resolved for the mail client this time.
  AdvanceMinutes(10);
  changeContact(dune, "Dunwich");
  ModifyRecord("Vendor", listIDs["Dune Supplies"], "<LastName>Dunlop</LastName>");
  AdvanceMinutes(1);
  const AddInDouble third = Round(false);
  ASSERT_EQ(third.conflicts.count("Dune Supplies"), 1u);
  EXPECT_EQ(Resolve(listIDs["Dune Supplies"], dune, ombrise::fwOutlookWins, fwVend), "");
  EXPECT_EQ(RecordLastName("Vendor", listIDs["Dune Supplies"]), "Dunwich");
  EXPECT_EQ(LastName(dune), "Dunwich");
}

// khard rewrites a whole card when it saves an edit of one of its fields:
// the next run carries the edit, and every other field that the settings
// map (phones, fax, e-mail, the contacts, the salutation, notes with line
// breaks, both addresses) comes back into the customer as it was.
TEST_F(EndToEnd, AnEditInKhardLosesNothingOnEitherSide) {
  if (std::system("command -v khard >/dev/null 2>&1") != 0) FAIL() << "khard is missing: run scripts/setup";
  const std::vector<std::pair<const char*, std::string>> mapped = {
      {"CompanyName", "Abbot Marine Ltd"},
      {"Salutation", "Capt."},
      {"BillAddress",
       "<Addr1>2 Harbour Row</Addr1><City>Portby</City><State>Kent</State><PostalCode>CT1 2BB</PostalCode>"
       "<Country>UK</Country>"},
      {"ShipAddress",
       "<Addr1>1 Quay</Addr1><City>Portby</City><State>Kent</State><PostalCode>CT1 1AA</PostalCode>"
       "<Country>UK</Country>"},
      {"Phone", "555-0100"},
      {"AltPhone", "555-0101"},
      {"Fax", "555-0109"},
      {"Email", "office@abbot.example"},
      {"Contact", "Ann Abbot"},
      {"AltContact", "Bo Abbot"},
      {"Notes", "Moorings on the east quay.\r\nCall before delivery."},
  };
  // The maps the settings wizard offers for each field.
  company->SetCustCompanyMap("Company");
  company->SetCustBillToMap("Business Address");
  company->SetCustShipToMap("Other Address");
  company->SetCustPhoneMap("Business Phone");
  company->SetCustAltPhoneMap("Business Phone 2");
  company->SetCustFaxMap("Business Fax Number");
  company->SetCustEmailMap("Email");
  company->SetCustContactMap("Manager's Name");
  company->SetCustAltContactMap("Assistant's Name");
  company->SetCustNotesMap("Body");
  SaveCompanySettings();
  listIDs["Abbot Marine"] = AddCustomer("Abbot Marine");
  std::string elements;
  for (const auto& [element, value] : mapped) {
    elements += "<" + std::string(element) + ">" + value + "</" + element + ">";
    if (std::string_view(element) == "Salutation") elements += "<LastName>Abbot</LastName>";
  }
  ModifyRecord("Customer", listIDs["Abbot Marine"], elements);
  const auto fieldsOfRecord = [&] {
    const std::string record =
        Send("<CustomerQueryRq><ListID>" + listIDs["Abbot Marine"] + "</ListID></CustomerQueryRq>");
    std::map<std::string, std::string> fields;
    for (const auto& [element, value] : mapped) {
      const std::string open = "<" + std::string(element) + ">";
      const size_t from = record.find(open);
      fields[element] = from == std::string::npos
                            ? "(none)"
                            : record.substr(from + open.size(), record.find("</" + std::string(element) + ">") -
                                                                    from - open.size());
    }
    return fields;
  };
  const std::map<std::string, std::string> before = fieldsOfRecord();
  AdvanceMinutes(1);
  Round(true);
  std::string entryID;
  for (const auto& row : Rows())
    if (row.ListID == listIDs["Abbot Marine"]) entryID = row.EntryID;
  ASSERT_FALSE(entryID.empty());
  EXPECT_EQ(mail.ns->GetItemFromID(entryID, automation::Variant::Missing())->GetProperty("OtherAddressCity").ToString(),
            "Portby");

  const fs::path editor = companyFolder.Path() / "edit-last-name.sh";
  winsys::WriteTextFile(editor, "#!/bin/sh\nsed -i 's/^Last name *: .*/Last name : Abbotsford/' \"$1\"\n");
  fs::permissions(editor, fs::perms::owner_all);
  test_support::Khard(mail.Root() / syncFolder->Path(), companyFolder.Path(), "edit -u " + entryID, editor);
  AdvanceMinutes(10);
  const AddInDouble run = Round(false);

  EXPECT_THAT(run.proposals, ::testing::ElementsAre("2 Abbot Marine"));
  EXPECT_EQ(RecordLastName("Customer", listIDs["Abbot Marine"]), "Abbotsford");
  EXPECT_EQ(fieldsOfRecord(), before);
  EXPECT_EQ(mail.ns->GetItemFromID(entryID, automation::Variant::Missing())->GetProperty("OtherAddressStreet").ToString(),
            "1 Quay");
}

// With the settings' restriction, a contact the user marked Personal (its
// first keyword) or Private is left out of the run: its change reaches
// neither the proposals nor the company file, while an unmarked contact's
// does. Without the restriction both are carried.
TEST_F(EndToEnd, ThePersonalAndPrivateRestrictionsKeepMarkedContactsOutOfARun) {
  struct Case {
    const char* name;
    bool restrictPersonal;
    bool restrictPrivate;
    const char* property;
    automation::Variant marking;
    bool carried;
  };
  const std::vector<Case> cases = {
      {"Personal, restricted", true, false, "Categories", automation::Variant("Personal, Harbour"), false},
      {"Private, restricted", false, true, "Sensitivity", automation::Variant(mail::olPrivate), false},
      {"Personal, not restricted", false, true, "Categories", automation::Variant("Personal"), true},
      {"Private, not restricted", true, false, "Sensitivity", automation::Variant(mail::olPrivate), true},
  };
  std::map<std::string, std::string> contacts = FirstRunOfAbbotAndDune();
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    company->SetSyncRestrictPersonal(c.restrictPersonal);
    company->SetSyncRestrictPrivate(c.restrictPrivate);
    SaveCompanySettings();
    const std::string marked = "Marked " + std::to_string(i);
    const std::string plain = "Plain " + std::to_string(i);
    ChangeContact(contacts["Abbot Marine"], c.property, c.marking);
    ChangeContact(contacts["Abbot Marine"], "LastName", automation::Variant(marked));
    ChangeContact(contacts["Dune Supplies"], "LastName", automation::Variant(plain));
    AdvanceMinutes(1);
    const AddInDouble run = Round(false);
    EXPECT_EQ(std::ranges::count(run.proposals, "2 Abbot Marine"), c.carried ? 1 : 0) << c.name;
    EXPECT_EQ(RecordLastName("Customer", listIDs["Abbot Marine"]) == marked, c.carried) << c.name;
    EXPECT_EQ(RecordLastName("Vendor", listIDs["Dune Supplies"]), plain) << c.name;
    // Unmarked again for the next case.
    ChangeContact(contacts["Abbot Marine"], "Categories", automation::Variant(""));
    ChangeContact(contacts["Abbot Marine"], "Sensitivity", automation::Variant(mail::olNormal));
    AdvanceMinutes(10);
  }
}

// A user whose permissions leave the customers out sees the permissions
// window once the hide box is ticked: the customers' changes are not
// carried, the vendors' are.
TEST_F(EndToEnd, APermissionLeftOutShowsItsWindowAndCarriesOnlyTheOtherSide) {
  FirstRunOfAbbotAndDune();
  std::vector<std::string> warnings;
  display.WhenShownModally("frmPermissions", [&](forms::Form& form) {
    warnings.push_back(dynamic_cast<frmPermissions&>(form).UI().lblMessage.Caption());
    forms::ScriptedDisplay::Click(form, "chkHide");
    forms::ScriptedDisplay::Click(form, "cmdOK");
  });
  ModifyRecord("Customer", listIDs["Abbot Marine"], "<LastName>Abbotsford</LastName>");
  ModifyRecord("Vendor", listIDs["Dune Supplies"], "<LastName>Dunstan</LastName>");
  AdvanceMinutes(1);
  const AddInDouble run = Round(false, ombrise::fwNoCustomers);
  EXPECT_EQ(warnings, std::vector<std::string>{kNoCustomerPermission});
  EXPECT_THAT(run.proposals, ::testing::ElementsAre("4 Dune Supplies"));
  EXPECT_EQ(KhardNames(), (std::vector<std::string>{"Abbot", "Dunstan"}));
  EXPECT_TRUE(display.Problems().empty());
}

// The run without review: a contact the add-in's watch marked as changed is
// committed at once while the folder and the link table agree; a contact
// they do not know yet makes the refresh pass weigh every contact, which
// adds its record and links it, and commits a contact changed since the
// last synchronisation. The company file's records follow, and khard sees
// the folder unchanged by the run.
TEST_F(EndToEnd, TheCommittingRunAndItsRefreshPassCarryTheFoldersChanges) {
  std::map<std::string, std::string> contacts = FirstRunOfAbbotAndDune();
  const std::string stamp = ombrise::DateTextOf(winsys::CurrentClock().UtcNow());
  company->SetCustomerLastSyncDate(stamp);
  company->SetVendorLastSyncDate(stamp);
  company->SetInitialRun(ombrise::NotInitialRun);
  SaveCompanySettings();
  const auto commit = [&] {
    AdvanceMinutes(1);
    const auto engine = SetUpEngine(automation::New<fwSyncOutlook>());
    engine->ExecuteBackground();
  };

  ChangeContact(contacts["Abbot Marine"], "LastName", automation::Variant("Abbotsford"));
  automation::New<dbManager>()->ToggleDirty(contacts["Abbot Marine"], DirtyInOutlook, true);
  commit();
  EXPECT_EQ(RecordLastName("Customer", listIDs["Abbot Marine"]), "Abbotsford");
  EXPECT_FALSE(RowOf(contacts["Abbot Marine"]).OLDirty);

  ChangeContact(contacts["Dune Supplies"], "LastName", automation::Variant("Dunmore"));
  const std::string eden = SaveContact("Eden Hall", "Hall")->EntryID();
  commit();
  EXPECT_EQ(RecordLastName("Vendor", listIDs["Dune Supplies"]), "Dunmore");
  EXPECT_FALSE(RowOf(eden).ListID.empty());
  EXPECT_EQ(RecordLastName("Customer", RowOf(eden).ListID), "Hall");
  EXPECT_EQ(KhardNames(), (std::vector<std::string>{"Abbotsford", "Dunmore", "Hall"}));
}

// The contact cards of the folder, by file name.
// Sets a file's time to a time of the test's clock (UTC).
void SetFileTime(const fs::path& file, automation::Date utc) {
  const auto seconds = std::chrono::seconds(std::llround((utc.Serial() - 25'569.0) * 86'400.0));
  fs::last_write_time(file, std::chrono::file_clock::from_sys(std::chrono::sys_seconds(seconds)));
}

std::vector<std::string> CardFiles(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".vcf") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A card another program renamed is still its record's contact, whether the
// run meets it by its edit or by its record's change; a card grown too large
// to read is not gone. Neither gets a second card.
TEST_F(EndToEnd, ARenamedOrOversizedCardKeepsItsLinkAndGetsNoSecondCard) {
  std::map<std::string, std::string> contacts = FirstRunOfAbbotAndDune();
  const fs::path folder = mail.Root() / syncFolder->Path();
  const std::string renamed = "renamed-by-another-tool";
  fs::rename(folder / (contacts["Abbot Marine"] + ".vcf"), folder / (renamed + ".vcf"));
  const fs::path dune = folder / (contacts["Dune Supplies"] + ".vcf");
  std::string large = winsys::ReadTextFile(dune);
  large.insert(large.rfind("END:VCARD"), "NOTE:" + std::string(mail::errors::kLargestCardBytes, 'x') + "\r\n");
  winsys::WriteTextFile(dune, large);
  const std::vector<std::string> cards = CardFiles(folder);

  ChangeContact(renamed, "LastName", automation::Variant("Abbey"));
  AdvanceMinutes(1);
  EXPECT_THAT(Round(false).proposals, ::testing::ElementsAre("2 Abbot Marine"));
  EXPECT_EQ(RecordLastName("Customer", listIDs["Abbot Marine"]), "Abbey");

  AdvanceMinutes(10);
  ModifyRecord("Customer", listIDs["Abbot Marine"], "<LastName>Abbotsford</LastName>");
  ModifyRecord("Vendor", listIDs["Dune Supplies"], "<LastName>Dunstan</LastName>");
  AdvanceMinutes(1);
  EXPECT_THAT(Round(false).proposals, ::testing::ElementsAre("4 Abbot Marine"));
  EXPECT_EQ(LastName(renamed), "Abbotsford");
  EXPECT_EQ(CardFiles(folder), cards);
  EXPECT_EQ(RowOf(renamed).ListID, listIDs["Abbot Marine"]);
  EXPECT_EQ(RowOf(contacts["Dune Supplies"]).ListID, listIDs["Dune Supplies"]);
}

// A card the user moved to another address book is still its record's
// contact: the record's change reaches it there, and no issue is left.
TEST_F(EndToEnd, ACardMovedToAnotherAddressBookTakesItsRecordsChange) {
  std::map<std::string, std::string> contacts = FirstRunOfAbbotAndDune();
  const Ref<mail::MAPIFolder> other = mail.Contacts()->Folders()->Add("Family");
  mail.ns->GetItemFromID(contacts["Abbot Marine"], automation::Variant::Missing())->Move(other);
  // A move keeps the file's time: that of its save before the last run, on the test's clock.
  SetFileTime(mail.Root() / other->Path() / (contacts["Abbot Marine"] + ".vcf"),
              automation::Date::FromSerial(clock.UtcNow().Serial() - 10.5 / 1'440.0));
  ModifyRecord("Customer", listIDs["Abbot Marine"], "<LastName>Abbotsford</LastName>");
  AdvanceMinutes(1);
  EXPECT_THAT(Round(false).proposals, ::testing::ElementsAre("4 Abbot Marine"));
  EXPECT_THAT(engine->FailedLinks(), ::testing::IsEmpty());
  EXPECT_EQ(LastName(contacts["Abbot Marine"]), "Abbotsford");
  EXPECT_EQ(mail.ns->GetItemFromID(contacts["Abbot Marine"], automation::Variant::Missing())->Parent(), other);
  EXPECT_FALSE(RowOf(contacts["Abbot Marine"]).OLDirty || RowOf(contacts["Abbot Marine"]).FWDirty);
}

// A card that another program wrote with no name but the one it is shown by
// (FN) is added to the company file under that name.
TEST_F(EndToEnd, ACardWithOnlyTheNameItIsShownByIsAddedUnderThatName) {
  FirstRunOfAbbotAndDune();
  const fs::path card = mail.Root() / syncFolder->Path() / "solo.vcf";
  winsys::WriteTextFile(card, "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:solo\r\nFN:Solo Person\r\nEND:VCARD\r\n");
  SetFileTime(card, clock.UtcNow());
  AdvanceMinutes(1);
  EXPECT_THAT(Round(false).proposals, ::testing::ElementsAre("3 Solo Person"));
  EXPECT_THAT(engine->FailedLinks(), ::testing::IsEmpty());
  EXPECT_THAT(Send("<CustomerQueryRq><ListID>" + RowOf("solo").ListID + "</ListID></CustomerQueryRq>"),
              ::testing::HasSubstr("<Name>Solo Person</Name>"));
}

}  // namespace
}  // namespace pellamor::kantrell
