// The run without review against the simulated product and a vCard folder:
// the first import into the contact folders, cancelled or not, and the
// mail client's changes committed at once on a later run: the contacts the
// link table marks, or every contact of the folders when the link table
// does not hold exactly their contacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "fwSyncDataShare/DateText.h"
#include "fwSyncOutlook/PassRoutines.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Items.h"
#include "platform/mail/MAPIFolder.h"
#include "platform/system/Clock.h"
#include "tests/fwSyncOutlook/EngineProductTestSupport.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor::veltrane {
namespace {

using automation::Ref;

class RunTrace final : public fwSyncOutlookEvents {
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

  // Marks now as both types' last synchronisation, as the add-in stamps it.
  void StampLastSync() {
    const std::string now = ombrise::DateTextOf(winsys::CurrentClock().UtcNow());
    company->SetCustomerLastSyncDate(now);
    company->SetVendorLastSyncDate(now);
    company->SetInitialRun(ombrise::NotInitialRun);
    SaveCompanySettings();
  }

  Ref<mail::ContactItem> SaveVendorContact(const std::string& fileAs) {
    const Ref<mail::ContactItem> contact = vendorFolder->Items()->Add(automation::Variant(mail::olContactItem));
    contact->SetFileAs(fileAs);
    contact->Save();
    return contact;
  }

  bool HasRow(const std::string& entryID) {
    const auto rows = Rows();
    return std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return row.EntryID == entryID; });
  }

  std::vector<std::string> SortedEvents() {
    std::vector<std::string> events = trace.events;
    std::sort(events.begin(), events.end());
    return events;
  }

  // How many times the last run named the pair filed as fileAs a conflict.
  std::ptrdiff_t TimesNamedAConflict(const std::string& fileAs) const {
    return std::count(trace.events.begin(), trace.events.end(), "SyncConflict " + fileAs);
  }

  // The card of the folder filed as fileAs; null when there is none.
  static Ref<mail::ContactItem> CardFiledAs(const Ref<mail::MAPIFolder>& folder, const std::string& fileAs) {
    const Ref<mail::Items> items = folder->Items();
    for (int32_t i = 1; i <= items->Count(); ++i)
      if (items->Item(i)->FileAs() == fileAs) return items->Item(i);
    return nullptr;
  }

  // A value of the customer or vendor ("Customer", "Vendor"); "" when it has none.
  std::string RecordField(const std::string& type, const std::string& listID, const std::string& element) {
    const std::string record = Send("<" + type + "QueryRq><ListID>" + listID + "</ListID></" + type + "QueryRq>");
    const std::string open = "<" + element + ">";
    const size_t from = record.find(open);
    if (from == std::string::npos) return "";
    return record.substr(from + open.size(), record.find("</" + element + ">", from) - from - open.size());
  }

  // The list ID of the customer or vendor of that full name; "" when there is none.
  std::string ListIDNamed(const std::string& type, const std::string& name) {
    return ListIDIn(Send("<" + type + "QueryRq><FullName>" + name + "</FullName></" + type + "QueryRq>"));
  }

  // The list ID the contact's link holds; "" when no link holds the contact.
  std::string LinkedListID(const std::string& entryID) const {
    for (const auto& row : Rows())
      if (row.EntryID == entryID) return row.ListID;
    return {};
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

// The run without review keeps the country each link carries, as the other
// runs do: the import the one it put on the card, the committing pass the
// one it took from the card.
TEST_F(CommittingRun, TheCountryEachLinkCarriesIsKept) {
  company->SetCustBillToMap("Business Address");
  const std::string abbot = AddCustomer("Abbot Marine");
  ModifyRecord("Customer", abbot, "<BillAddress><City>Madrid</City><Country>Spain</Country></BillAddress>");
  company->SetInitialRun(ombrise::RunCustomer);
  SaveCompanySettings();
  Run();
  ASSERT_EQ(syncFolder->Items()->Count(), 1);
  const Ref<mail::ContactItem> card = syncFolder->Items()->Item(1);
  const std::string entryID = card->EntryID();
  EXPECT_EQ(LastCarriedCountries(entryID, fwCust, *company), (CarriedCountries{{"BusinessAddress", "Spain"}}));

  StampLastSync();
  AdvanceMinutes(10);
  card->SetProperty("BusinessAddressCountry", automation::Variant("France"));
  card->Save();
  db->ToggleDirty(entryID, DirtyInOutlook, true);
  Run();
  EXPECT_NE(Send("<CustomerQueryRq><ListID>" + abbot + "</ListID></CustomerQueryRq>").find("<Country>France</Country>"),
            std::string::npos);
  EXPECT_EQ(LastCarriedCountries(entryID, fwCust, *company), (CarriedCountries{{"BusinessAddress", "France"}}));
}

// A card's e-mail edit, committed at once, sends its record only what the
// card changed: a customer's modify carries neither its bill-to nor its
// ship-to address, both mapped, and a vendor's carries its address as the
// company holds it, whether the record has an address or not.
TEST_F(CommittingRun, ACardsEmailEditSendsNoAddressItsRecordHolds) {
  company->SetCustBillToMap("Business Address");
  company->SetCustShipToMap("Home Address");
  company->SetCustEmailMap("Email");
  company->SetVendAddressMap("Business Address");
  company->SetVendEmailMap("Email");
  // Vendors in the sync folder too, whose marked contacts the run commits.
  company->SetVendFolderID(syncFolder->EntryID());
  const std::string person = "<FirstName>Ann</FirstName><LastName>Lee</LastName>";
  const std::string street = "<Addr1>Abbot Marine</Addr1><Addr2>1 Quay St</Addr2><City>Dover</City>";
  // Each kind of record with and without its addresses: the list ID and its type.
  std::map<std::string, std::string> records;
  for (const auto& [name, type, addresses] :
       {std::tuple{"Abbot Marine", "Customer", "<BillAddress>" + street + "</BillAddress><ShipAddress>" + street +
                                                   "</ShipAddress>"},
        std::tuple{"Cole Yard", "Customer", std::string()},
        std::tuple{"Dune Supplies", "Vendor", "<VendorAddress>" + street + "</VendorAddress>"},
        std::tuple{"Eden Mill", "Vendor", std::string()}}) {
    const std::string listID = std::string(type) == "Customer" ? AddCustomer(name) : AddVendor(name);
    ModifyRecord(type, listID, person + addresses);
    records[listID] = type;
  }
  company->SetInitialRun(ombrise::RunBoth);
  SaveCompanySettings();
  Run();
  StampLastSync();
  AdvanceMinutes(10);
  for (int32_t i = 1; i <= syncFolder->Items()->Count(); ++i) {
    const Ref<mail::ContactItem> card = syncFolder->Items()->Item(i);
    card->SetProperty("Email1Address", automation::Variant("new@example.com"));
    card->Save();
    db->ToggleDirty(card->EntryID(), DirtyInOutlook, true);
  }
  // The texts a vendor's address holds in a message, between bars.
  const auto vendorAddress = [](const std::string& message) {
    static const std::regex address("<VendorAddress>.*</VendorAddress>");
    std::smatch found;
    if (!std::regex_search(message, found, address)) return std::string("|");
    return std::regex_replace(found.str(), std::regex("(<[^>]*>)+"), "|");
  };
  std::map<std::string, std::string> heldAddresses;
  for (const auto& [listID, type] : records)
    heldAddresses[listID] =
        vendorAddress(Send("<" + type + "QueryRq><ListID>" + listID + "</ListID></" + type + "QueryRq>"));

  // The run's session goes through a processor that records its requests.
  BeginNewSession();
  const auto recorder = automation::New<pellamor::test_support::RecordingProcessor>("FWXMLRP.RequestProcessor");
  recorder->OpenConnection("", "Tandera");
  const auto engine = SetUpEngine(automation::New<fwSyncOutlook>());
  engine->SetReqPro(recorder);
  engine->SetTicket(recorder->BeginSession("", fwOpenModeDontCare));
  engine->Events().Connect(trace);
  engine->ExecuteBackground();

  for (const auto& [listID, type] : records) {
    SCOPED_TRACE(type + " " + listID);
    const std::string ret = Send("<" + type + "QueryRq><ListID>" + listID + "</ListID></" + type + "QueryRq>");
    EXPECT_NE(ret.find("<Email>new@example.com</Email>"), std::string::npos) << DebugLog();
    std::string modify;
    for (const std::string& request : recorder->Requests())
      if (request.find("<ListID>" + listID + "</ListID>") != std::string::npos &&
          request.find("ModRq") != std::string::npos)
        modify = request;
    ASSERT_NE(modify, "");
    EXPECT_EQ(modify.find("<BillAddress>"), std::string::npos) << modify;
    EXPECT_EQ(modify.find("<ShipAddress>"), std::string::npos) << modify;
    if (type == "Vendor") {
      EXPECT_EQ(vendorAddress(modify), heldAddresses[listID]) << modify;
    }
  }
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

// A vendor contact the link table does not know leaves the folders unmatched:
// every contact of both folders is weighed by its modification time, new
// ones become records linked to the company file, and the link of a contact
// that left its folder goes.
TEST_F(CommittingRun, EveryContactIsWeighedWhenTheFoldersHoldOtherContactsThanTheLinkTable) {
  const std::string abbot = AddCustomer("Abbot Marine");
  const std::string cole = AddCustomer("Cole Yard");
  const auto changed = SaveContact("Abbot Marine", "Abbot");
  const auto unchanged = SaveContact("Cole Yard", "Cole");
  const std::string customers = syncFolder->EntryID();
  Seed({test_support::Link(changed->EntryID(), abbot, customers, fwCust),
        test_support::Link(unchanged->EntryID(), cole, customers, fwCust),
        test_support::Link("0000GONE", cole, customers, fwCust)});
  AdvanceMinutes(2);
  StampLastSync();
  AdvanceMinutes(5);
  changed->SetProperty("LastName", automation::Variant("Abbotsford"));
  changed->Save();
  const auto added = SaveContact("Brook Farm", "Brook");
  const auto vendor = SaveVendorContact("Dune Supplies");
  Run();
  EXPECT_EQ(SortedEvents(), (std::vector<std::string>{"RecordProcessed 2", "RecordProcessed 3", "RecordProcessed 3",
                                                      "RecordProcessed 99", "WorkDone"}));
  EXPECT_NE(Send("<CustomerQueryRq><ListID>" + abbot + "</ListID></CustomerQueryRq>").find("Abbotsford"),
            std::string::npos);
  EXPECT_FALSE(HasRow("0000GONE"));
  EXPECT_EQ(Rows().size(), 4u);
  for (const auto& [contact, type, folder] :
       {std::tuple{added, fwCust, customers}, std::tuple{vendor, fwVend, vendorFolder->EntryID()}}) {
    const auto row = RowOf(contact->EntryID());
    EXPECT_FALSE(row.ListID.empty()) << contact->FileAs();
    EXPECT_EQ(row.FWFile, companyPath.string()) << contact->FileAs();
    EXPECT_EQ(row.EntityType, type) << contact->FileAs();
    EXPECT_EQ(row.FolderLocationID, folder) << contact->FileAs();
    EXPECT_FALSE(row.OLDirty || row.FWDirty) << contact->FileAs();
  }
  EXPECT_NE(Send("<VendorQueryRq><ListID>" + RowOf(vendor->EntryID()).ListID + "</ListID></VendorQueryRq>")
                .find("Dune Supplies"),
            std::string::npos);
}

// A card deleted and another added leave the folder as many contacts as
// links, but not the contacts its links hold: every contact is weighed, the
// new one becomes a record and the link of the one deleted goes.
TEST_F(CommittingRun, ACardDeletedAndAnotherAddedAreBothSeen) {
  const std::string abbot = AddCustomer("Abbot Marine");
  const std::string cole = AddCustomer("Cole Yard");
  const auto kept = SaveContact("Abbot Marine", "Abbot");
  const auto deleted = SaveContact("Cole Yard", "Cole");
  const std::string customers = syncFolder->EntryID();
  Seed({test_support::Link(kept->EntryID(), abbot, customers, fwCust),
        test_support::Link(deleted->EntryID(), cole, customers, fwCust)});
  AdvanceMinutes(2);
  StampLastSync();
  AdvanceMinutes(5);
  const std::string deletedID = deleted->EntryID();
  deleted->Delete();
  const auto added = SaveContact("Brook Farm", "Brook");
  Run();
  EXPECT_FALSE(HasRow(deletedID));
  EXPECT_FALSE(RowOf(added->EntryID()).ListID.empty());
  EXPECT_NE(Send("<CustomerQueryRq><FullName>Brook Farm</FullName></CustomerQueryRq>").find("<ListID>"),
            std::string::npos);
  EXPECT_EQ(Rows().size(), 2u);
}

// A link goes only when the store says its contact is not there: a card
// another program is still writing keeps its link, and so does every link
// of a folder that could not be opened; a folder that is gone loses them.
TEST_F(CommittingRun, ALinkIsDeletedOnlyWhenTheStoreSaysItsContactIsGone) {
  const auto unreadable = SaveContact("Abbot Marine");
  const auto other = SaveContact("Cole Yard");
  const std::string customers = syncFolder->EntryID();
  Seed({test_support::Link(unreadable->EntryID(), "80000001-1", customers, fwCust),
        test_support::Link(other->EntryID(), "80000002-1", customers, fwCust),
        test_support::Link("0000GONE", "80000003-1", customers, fwCust),
        test_support::Link("0000VEND", "80000004-1", "NO-SUCH-FOLDER", fwVend)});
  company->SetVendFolderID("NO-SUCH-FOLDER");
  StampLastSync();
  mail.ns->Session().Store().WriteFile(syncFolder->Path(), unreadable->EntryID() + ".vcf",
                                       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ab");
  Run();
  EXPECT_EQ(trace.events, (std::vector<std::string>{"RecordProcessed 99", "WorkDone"}));
  EXPECT_TRUE(HasRow(unreadable->EntryID()));
  EXPECT_TRUE(HasRow(other->EntryID()));
  EXPECT_FALSE(HasRow("0000GONE"));
  EXPECT_FALSE(HasRow("0000VEND"));
}

// Refusals and contacts that cannot become records are reported, never
// stop the pass; a cancel takes effect at the next committed record, which
// goes unreported, and the vendor pass is not run.
TEST_F(CommittingRun, TheRefreshPassReportsRefusalsAndStopsAtTheCommitAfterACancel) {
  AddCustomer("Cole Yard");
  StampLastSync();
  AdvanceMinutes(1);
  const auto taken = SaveContact("Cole Yard");
  const auto unnamed = SaveContact("");
  SaveVendorContact("Dune Supplies");
  Run();
  EXPECT_EQ(SortedEvents(),
            (std::vector<std::string>{
                "RecordProcessed 3", "RecordProcessed 99", "RecordProcessed 99", "SyncConflict duplicate Cole Yard",
                "SyncError 99 The 'File As' field in Outlook must be populated in order to create an entity in "
                "Fenwold. ()",
                "WorkDone"}));
  EXPECT_FALSE(HasRow(taken->EntryID()));
  EXPECT_FALSE(HasRow(unnamed->EntryID()));

  taken->Delete();
  unnamed->Delete();
  trace.events.clear();
  trace.cancelAt = 1;
  const auto first = SaveContact("Brook Farm");
  const auto second = SaveContact("Eden Mill");
  const auto vendor = SaveVendorContact("Fern Traders");
  Run();
  EXPECT_EQ(trace.events, (std::vector<std::string>{"RecordProcessed 3", "WorkDone cancelled"}));
  EXPECT_TRUE(HasRow(first->EntryID()));
  EXPECT_TRUE(HasRow(second->EntryID()));
  EXPECT_FALSE(HasRow(vendor->EntryID())) << "the vendor pass does not run after a cancel";
}

// A contact add that an older version began, which kept nothing of what
// the contact's link carries, in a run that ended once it wrote the card for
// its customer or vendor: the next run, without review, meets the card as a
// contact no link holds, weighs every contact and takes the card up for the
// record it was written for. No second record is asked for, and no
// duplicate named.
TEST_F(CommittingRun, ACardAnEndedRunWroteForItsRecordIsTakenUpThoughItsLinksCarryWasNotKept) {
  const std::vector<std::tuple<std::string, std::string, Ref<mail::ContactItem>>> written = {
      {"Killold Marine", AddCustomer("Killold Marine"), SaveContact("Killold Marine")},
      {"Killold Supplies", AddVendor("Killold Supplies"), SaveContact("Killold Supplies")}};
  for (const auto& [name, listID, card] : written)
    db->BeginContactAdd(card->EntryID(), company->FilePath(), name, listID, syncFolder->EntryID());
  StampLastSync();
  AdvanceMinutes(10);
  Run();
  for (const auto& [name, listID, card] : written) {
    SCOPED_TRACE(name);
    EXPECT_EQ(LinkedListID(card->EntryID()), listID) << DebugLog();
    EXPECT_EQ(std::count(trace.events.begin(), trace.events.end(), "SyncConflict duplicate " + name), 0);
  }
}

// A run ends as a kill would once the product answered a new contact's
// record add and the run kept what it answered, before the link; the
// contact is renamed since. The next run takes that record up for the
// contact and carries the new name into it, adding no second record,
// whichever path of the run without review sends the contact: the changed
// contacts (its link typed and marked) or the walk of every contact (no
// link holds it; a vendor's card in the vendors' book).
struct KilledRecordAdd {
  const char* name;
  fwEntType type;
  bool everyContact;
};
class ARecordAddedForAContact : public CommittingRun, public ::testing::WithParamInterface<KilledRecordAdd> {
protected:
  struct Killed {
    std::string type, name, listID;
    Ref<mail::ContactItem> contact;
  };
  // The run killed once the product answered the contact's record add.
  Killed KilledAfterTheRecordAdd() {
    const KilledRecordAdd& add = GetParam();
    const std::string type = add.type == fwVend ? "Vendor" : "Customer";
    const std::string name = "Killadd " + type + (add.everyContact ? " W" : " S");
    StampLastSync();
    AdvanceMinutes(1);
    const Ref<mail::ContactItem> contact =
        add.everyContact && add.type == fwVend ? SaveVendorContact(name) : SaveContact(name);
    if (!add.everyContact) Seed({test_support::Link(contact->EntryID(), "", syncFolder->EntryID(), add.type, true)});
    AdvanceMinutes(1);
    const fwSyncOutlook::RecordAddKeptHook before =
        fwSyncOutlook::SetRecordAddKeptHook([] { throw std::runtime_error("killed"); });
    Run();
    fwSyncOutlook::SetRecordAddKeptHook(before);
    return {type, name, ListIDNamed(type, name), contact};
  }
  void Rename(const Killed& killed, const std::string& name) {
    killed.contact->SetFileAs(name);
    killed.contact->Save();
    AdvanceMinutes(1);
    trace.events.clear();
    Run();
  }
};

TEST_P(ARecordAddedForAContact, IsTakenUpByTheContactAfterARunEndedBeforeItsLink) {
  const Killed killed = KilledAfterTheRecordAdd();
  ASSERT_NE(killed.listID, "") << "the product kept no record\n" << DebugLog();
  ASSERT_EQ(LinkedListID(killed.contact->EntryID()), "") << "the run kept the link";

  // Short enough renamed for a customer's name (41 characters at most).
  const std::string renamed = "Renamed " + killed.name;
  Rename(killed, renamed);
  EXPECT_EQ(LinkedListID(killed.contact->EntryID()), killed.listID) << DebugLog();
  EXPECT_EQ(RecordField(killed.type, killed.listID, "Name"), renamed);
  EXPECT_EQ(ListIDNamed(killed.type, renamed), killed.listID) << "a second record";
  EXPECT_EQ(ListIDNamed(killed.type == "Vendor" ? "Customer" : "Vendor", renamed), "") << "a second record";
}

// The product refuses the record taken up under the contact's new name (too
// long for a name): the run says why, as for any refused add, the record
// keeps what the product holds and is taken up once the name is one the
// product takes.
TEST_P(ARecordAddedForAContact, ARefusedTakeUpIsNamedWithTheProductsReasonAndTriedAgain) {
  const Killed killed = KilledAfterTheRecordAdd();
  ASSERT_NE(killed.listID, "") << DebugLog();
  Rename(killed, killed.name + " renamed well past what a name holds");
  for (const std::string& event : trace.events) EXPECT_NE(event.rfind("BackError", 0), 0u) << event;
  EXPECT_TRUE(std::any_of(trace.events.begin(), trace.events.end(),
                          [](const std::string& event) { return event.rfind("SyncError", 0) == 0; }))
      << ::testing::PrintToString(trace.events);
  EXPECT_EQ(RecordField(killed.type, killed.listID, "Name"), killed.name);
  EXPECT_EQ(LinkedListID(killed.contact->EntryID()), "");

  Rename(killed, "Taken " + killed.name);
  EXPECT_EQ(LinkedListID(killed.contact->EntryID()), killed.listID) << DebugLog();
  EXPECT_EQ(RecordField(killed.type, killed.listID, "Name"), "Taken " + killed.name);
}

INSTANTIATE_TEST_SUITE_P(RunWithoutReview, ARecordAddedForAContact,
                         ::testing::Values(KilledRecordAdd{"CustomerChangedContactsSent", fwCust, false},
                                           KilledRecordAdd{"VendorChangedContactsSent", fwVend, false},
                                           KilledRecordAdd{"CustomerEveryContactWeighed", fwCust, true},
                                           KilledRecordAdd{"VendorEveryContactWeighed", fwVend, true}),
                         [](const ::testing::TestParamInfo<KilledRecordAdd>& info) { return info.param.name; });

// A customer and a vendor that the import linked, then changed on both
// sides: each phone differs in the record and on the card. The run without
// review writes neither side over the other, whatever the settings make of
// a conflict, and names each pair a conflict once: where the link table
// holds exactly the folders' contacts (the changed contacts are sent), and
// where a new card makes it weigh every contact, the vendors' cards in the
// sync folder or in a book of their own.
struct HeldPair {
  const char* name;
  ombrise::fwConflictAction rule;
  bool newCardBeside;
  bool vendorsInTheirOwnBook;
};
class APairChangedOnBothSides : public CommittingRun, public ::testing::WithParamInterface<HeldPair> {};

TEST_P(APairChangedOnBothSides, IsHeldAndNamedOnce) {
  const HeldPair& held = GetParam();
  company->SetCustPhoneMap("Business Phone");
  company->SetVendPhoneMap("Business Phone");
  company->SetSyncConflictAction(held.rule);
  if (!held.vendorsInTheirOwnBook) company->SetVendFolderID(syncFolder->EntryID());
  const Ref<mail::MAPIFolder> vendorBook = held.vendorsInTheirOwnBook ? vendorFolder : syncFolder;
  // record type, name, list ID and the book of its card
  const std::vector<std::tuple<std::string, std::string, std::string, Ref<mail::MAPIFolder>>> pairs = {
      {"Customer", "Abbot Marine", AddCustomer("Abbot Marine"), syncFolder},
      {"Vendor", "Dune Supplies", AddVendor("Dune Supplies"), vendorBook}};
  company->SetInitialRun(ombrise::RunBoth);
  SaveCompanySettings();
  Run();
  StampLastSync();
  AdvanceMinutes(10);
  for (const auto& [type, name, listID, book] : pairs) {
    ModifyRecord(type, listID, "<Phone>555-0181</Phone>");
    const Ref<mail::ContactItem> card = CardFiledAs(book, name);
    ASSERT_TRUE(card) << name << ": the import wrote no card\n" << DebugLog();
    card->SetProperty("BusinessTelephoneNumber", automation::Variant("555-0171"));
    card->Save();
  }
  if (held.newCardBeside) SaveContact("Eddy Nets");
  AdvanceMinutes(1);
  trace.events.clear();
  Run();
  for (const auto& [type, name, listID, book] : pairs) {
    SCOPED_TRACE(name);
    EXPECT_EQ(TimesNamedAConflict(name), 1) << DebugLog();
    EXPECT_EQ(RecordField(type, listID, "Phone"), "555-0181");
    EXPECT_EQ(CardFiledAs(book, name)->GetProperty("BusinessTelephoneNumber").ToString(), "555-0171");
  }
}

const HeldPair kHeldPairs[] = {
    {"RaiseConflictChangedContactsSent", ombrise::fwRaiseConflict, false, false},
    {"RaiseConflictEveryContactWeighed", ombrise::fwRaiseConflict, true, false},
    {"RaiseConflictEveryContactWeighedVendorsInTheirOwnBook", ombrise::fwRaiseConflict, true, true},
    {"CompanyWinsChangedContactsSent", ombrise::fwFenwoldWins, false, false},
    {"CompanyWinsEveryContactWeighedVendorsInTheirOwnBook", ombrise::fwFenwoldWins, true, true},
    {"CardWinsChangedContactsSent", ombrise::fwOutlookWins, false, false},
    {"CardWinsEveryContactWeighed", ombrise::fwOutlookWins, true, false},
};
INSTANTIATE_TEST_SUITE_P(RunWithoutReview, APairChangedOnBothSides, ::testing::ValuesIn(kHeldPairs),
                         [](const ::testing::TestParamInfo<HeldPair>& info) { return info.param.name; });

}  // namespace
}  // namespace pellamor::veltrane
