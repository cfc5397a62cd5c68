// The engine applying the decisions of the add-in's link collection against
// the simulated product and a vCard folder: every action, the sync log, the
// link table, and a link that fails or is refused among links that do not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "fwMerrowin/clsLinks.h"
#include "fwSyncDataShare/DateText.h"
#include "fwSyncOutlook/CrossUserLock.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "platform/automation/ComError.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Items.h"
#include "platform/mail/MailErrors.h"
#include "tests/fwSyncOutlook/EngineProductTestSupport.h"

namespace pellamor::kantrell {
namespace {

using automation::Ref;
using namespace veltrane;

class ApplyTrace : public fwSyncOutlookEvents {
public:
  // The runs below trace with classes of their own made from this one.
  virtual ~ApplyTrace() = default;

  void RecordProcessed(int16_t& RecordNumber, int16_t& TotalRecords, fwSyncActionType& ActionType, bool&,
                       fwEntType& EntityType) override {
    events.push_back("RecordProcessed " + std::to_string(RecordNumber) + "/" + std::to_string(TotalRecords) + " " +
                     std::to_string(ActionType) + " " + std::to_string(EntityType));
  }
  void WorkDone(bool&, bool&) override { events.push_back("WorkDone"); }

  std::vector<std::string> events;
};

class ApplyLinks : public veltrane::test_support::EngineCompanyTest {
protected:
  Ref<clsLink> AddLink(const std::string& name, fwSyncActionType action, fwEntType type, const std::string& listID,
                       const std::string& entryID) {
    const Ref<clsLink> link = links->Add(name);
    link->SetUserAction(action);
    link->SetEntType(type);
    link->SetListID(listID);
    link->SetEntryID(entryID);
    return link;
  }

  void Apply() {
    const auto engine = SetUpEngine(automation::New<fwSyncOutlook>());
    engine->Events().Connect(trace);
    engine->DoInitialSynchronization(links);
  }

  std::vector<std::string> SyncLog() const {
    std::vector<std::string> lines;
    const std::string text = winsys::TryReadTextFile(TanderaFolder() / "SyncLog.txt").value_or("");
    for (size_t from = 0; from < text.size();) {
      const size_t end = text.find('\n', from);
      std::string line = text.substr(from, end - from);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const size_t dash = line.find(" - ");
      lines.push_back(dash == std::string::npos ? line : line.substr(dash + 3));
      from = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
  }

  std::string Query(const std::string& type, const std::string& listID) {
    return Send("<" + type + "QueryRq><ListID>" + listID + "</ListID></" + type + "QueryRq>");
  }

  Ref<clsLinks> links = automation::New<clsLinks>();
  ApplyTrace trace;
};

TEST_F(ApplyLinks, EveryActionIsAppliedAndLogged) {
  const std::string abbot = AddCustomer("Abbot Marine");
  const std::string brook = AddCustomer("Brook Farm");
  const std::string eden = AddVendor("Eden Hall");
  const auto abbotContact = SaveContact("Abbot Marine", "Abbot");
  const auto coleContact = SaveContact("Cole Yard", "Cole");
  const auto duneContact = SaveContact("Dune: Supplies", "Dune");
  const auto edenContact = SaveContact("Eden Hall", "Hallam");
  const auto secondAbbot = SaveContact("Abbot Marine", "Second");
  Seed({veltrane::test_support::Link(abbotContact->EntryID(), abbot, syncFolder->EntryID(), fwCust),
        veltrane::test_support::Link(coleContact->EntryID(), "", syncFolder->EntryID(), 0, true),
        veltrane::test_support::Link(duneContact->EntryID(), "", syncFolder->EntryID(), 0, true),
        veltrane::test_support::Link(edenContact->EntryID(), eden, syncFolder->EntryID(), fwVend, true),
        veltrane::test_support::Link(secondAbbot->EntryID(), "", syncFolder->EntryID(), 0, true)});
  ModifyRecord("Customer", abbot, "<LastName>Abbotsford</LastName>");

  AddLink("Brook Farm", OutlookAdd, fwCust, brook, "");
  AddLink("Abbot Marine", OutlookMod, fwCust, abbot, abbotContact->EntryID());
  AddLink("Cole Yard", FenwoldAdd, fwEntType{}, "", coleContact->EntryID())->SetStatusAction(addCustomer);
  AddLink("Dune: Supplies", FenwoldAdd, fwEntType{}, "", duneContact->EntryID())->SetStatusAction(addVendor);
  AddLink("Eden Hall", FenwoldMod, fwVend, eden, edenContact->EntryID());
  AddLink("Left alone", NoAction, fwCust, "", "");
  AddLink("Abbot Marine", FenwoldAdd, fwEntType{}, "", secondAbbot->EntryID())->SetStatusAction(addCustomer);
  AddLink("Gone", OutlookMod, fwCust, abbot, "no-such-contact");
  Apply();

  EXPECT_EQ(trace.events, (std::vector<std::string>{
                              "RecordProcessed 1/8 5 6", "RecordProcessed 2/8 4 6", "RecordProcessed 3/8 3 6",
                              "RecordProcessed 4/8 3 7", "RecordProcessed 5/8 2 7", "RecordProcessed 6/8 99 6",
                              "RecordProcessed 7/8 3 6", "RecordProcessed 8/8 4 6", "WorkDone"}));
  const std::vector<std::string> log = SyncLog();
  ASSERT_EQ(log.size(), 8u) << ::testing::PrintToString(log);
  EXPECT_EQ(log[0], "Outlook Addition (Brook Farm)");
  EXPECT_EQ(log[1], "Outlook Modification (Abbot Marine)");
  EXPECT_EQ(log[2], "Fenwold Customer Addition (Cole Yard)");
  EXPECT_EQ(log[3], "Fenwold Vendor Addition (Dune  Supplies)");
  EXPECT_EQ(log[4], "Fenwold Vendor Modification (Eden Hall)");
  EXPECT_EQ(log[5], "Fenwold Customer Addition ERROR (Abbot Marine) Name specified already exists on file");
  EXPECT_EQ(log[6], "Outlook Modification ERROR (Gone) The contact no-such-contact was not found.");
  EXPECT_EQ(log[7], "Syncronization Completed");

  // The links carry what was made for them.
  const Ref<clsLink> brookLink = links->Item(automation::Variant(1));
  EXPECT_FALSE(brookLink->EntryID().empty());
  const Ref<clsLink> coleLink = links->Item(automation::Variant(3));
  EXPECT_FALSE(coleLink->ListID().empty());
  EXPECT_EQ(coleLink->EntType(), fwCust);
  EXPECT_EQ(links->Item(automation::Variant(4))->EntType(), fwVend);
  EXPECT_EQ(links->Item(automation::Variant(7))->ListID(), "");

  // Each side follows the other.
  EXPECT_EQ(abbotContact->GetProperty("LastName").ToString(), "Abbotsford");
  EXPECT_NE(Query("Vendor", eden).find("<LastName>Hallam</LastName>"), std::string::npos);
  EXPECT_NE(Send("<VendorQueryRq><FullName>Dune  Supplies</FullName></VendorQueryRq>").find("statusCode=\"0\""),
            std::string::npos);
  const auto brookRow = RowOf(brookLink->EntryID());
  EXPECT_EQ(brookRow.ListID, brook);
  EXPECT_EQ(brookRow.FWFile, companyPath.string());
  const auto coleRow = RowOf(coleContact->EntryID());
  EXPECT_EQ(coleRow.ListID, coleLink->ListID());
  EXPECT_EQ(coleRow.FWFile, companyPath.string());
  EXPECT_FALSE(coleRow.OLDirty);
  EXPECT_FALSE(RowOf(edenContact->EntryID()).OLDirty);
  // The refused contact stays to be sent again, still without a record.
  const auto refusedRow = RowOf(secondAbbot->EntryID());
  EXPECT_TRUE(refusedRow.OLDirty);
  EXPECT_EQ(refusedRow.ListID, "");
  ASSERT_EQ(display.MessageBoxes().size(), 1u);
  EXPECT_EQ(display.MessageBoxes()[0].text.rfind("Contact Name: Abbot Marine\r\rAn error occured", 0), 0u);
  // The call leaves no run state behind.
  EXPECT_FALSE(state.ActiveDB);
  EXPECT_FALSE(state.NameSpace);
}

// Nothing to apply without the company file's settings, but the add-in
// still hears that the call ended.
TEST_F(ApplyLinks, ACallThatCannotStartEndsWithWorkDone) {
  AddLink("Brook Farm", OutlookAdd, fwCust, AddCustomer("Brook Farm"), "");
  const auto engine = SetUpEngine(automation::New<fwSyncOutlook>());
  engine->Events().Connect(trace);
  engine->SetActiveDBPath("/elsewhere/Other.fww");
  engine->DoInitialSynchronization(links);
  EXPECT_EQ(trace.events, (std::vector<std::string>{"WorkDone"}));
  EXPECT_EQ(links->Item(automation::Variant(1))->EntryID(), "");
  EXPECT_NE(DebugLog().find("DoInitialSynchronization - ERROR: "), std::string::npos);
}

// A link database that stops answering ends the call after the link that
// met it: the rest are not taken for applied.
TEST_F(ApplyLinks, ALinkDatabaseLostMidwayEndsTheCall) {
  for (const char* name : {"Abbot Marine", "Brook Farm", "Cole Yard"}) {
    const std::string listID = AddCustomer(name);
    const auto contact = SaveContact(name, "Baker");
    Seed({veltrane::test_support::Link(contact->EntryID(), listID, syncFolder->EntryID(), fwCust, true)});
    AddLink(name, OutlookMod, fwCust, listID, contact->EntryID());
  }
  class LoseDatabase : public ApplyTrace {
  public:
    explicit LoseDatabase(std::filesystem::path file) : file_(std::move(file)) {}
    void RecordProcessed(int16_t& RecordNumber, int16_t& TotalRecords, fwSyncActionType& ActionType, bool& Cancel,
                         fwEntType& EntityType) override {
      ApplyTrace::RecordProcessed(RecordNumber, TotalRecords, ActionType, Cancel, EntityType);
      winsys::WriteTextFile(file_, "no database");
    }

  private:
    std::filesystem::path file_;
  } lose(DatabaseFile());
  const auto engine = SetUpEngine(automation::New<fwSyncOutlook>());
  engine->Events().Connect(lose);
  engine->DoInitialSynchronization(links);
  EXPECT_EQ(lose.events, (std::vector<std::string>{"RecordProcessed 1/3 4 6", "WorkDone"}));
  EXPECT_NE(DebugLog().find("DoInitialSynchronization - ERROR: The link database "), std::string::npos);
}

// A run that loses its link database after cards joined the batch writes
// neither those cards nor their link rows, so the next run, carrying the
// same records again, makes each contact once.
TEST_F(ApplyLinks, ARunThatFailsDropsTheCardsOfItsBatchAndTheNextMakesEachContactOnce) {
  const std::vector<std::string> names{"Abbot Marine", "Brook Farm", "Cole Yard"};
  std::vector<std::string> listIDs;
  for (const std::string& name : names) listIDs.push_back(AddCustomer(name));
  const auto addEach = [&] {
    links = automation::New<clsLinks>();
    for (size_t record = 0; record < names.size(); ++record)
      AddLink(names[record], OutlookAdd, fwCust, listIDs[record], "");
  };
  const auto contactNames = [&] {
    std::vector<std::string> fileAs;
    const Ref<mail::Items> contacts = syncFolder->Items();
    for (int32_t item = 1; item <= contacts->Count(); ++item) fileAs.push_back(contacts->Item(item)->FileAs());
    std::sort(fileAs.begin(), fileAs.end());
    return fileAs;
  };
  const std::filesystem::path kept = DatabaseFile().string() + ".kept";
  class LoseDatabaseAfterFirstLink : public ApplyTrace {
  public:
    LoseDatabaseAfterFirstLink(std::filesystem::path file, std::filesystem::path kept)
        : file_(std::move(file)), kept_(std::move(kept)) {}
    void RecordProcessed(int16_t& RecordNumber, int16_t&, fwSyncActionType&, bool&, fwEntType&) override {
      if (RecordNumber != 1) return;
      std::filesystem::copy_file(file_, kept_);
      winsys::WriteTextFile(file_, "no database");
    }

  private:
    std::filesystem::path file_, kept_;
  } lose(DatabaseFile(), kept);
  addEach();
  const auto failing = SetUpEngine(automation::New<fwSyncOutlook>());
  failing->Events().Connect(lose);
  failing->DoInitialSynchronization(links);
  std::filesystem::copy_file(kept, DatabaseFile(), std::filesystem::copy_options::overwrite_existing);

  EXPECT_NE(DebugLog().find("DoInitialSynchronization - ERROR: The link database "), std::string::npos);
  EXPECT_EQ(contactNames(), std::vector<std::string>{});
  EXPECT_EQ(Rows().size(), 0u);

  addEach();
  Apply();
  EXPECT_EQ(contactNames(), names);
  const auto rows = Rows();
  for (const std::string& listID : listIDs)
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [&](const auto& row) { return row.ListID == listID; }), 1)
        << listID;
}

// The cards of a run of links reach their names together and their link
// rows after them, both when the run ends or before a link that writes the
// company file, whose row is then kept with its record. What another program
// finds after each link: the cards at their names that hold the change, the
// links committed clean, and the new customer's link.
TEST_F(ApplyLinks, TheCardsOfARunOfLinksReachTheDiskTogetherAndTheirLinkRowsAfterThem) {
  std::vector<std::string> changedEntryIDs;
  for (const char* name : {"Abbot Marine", "Brook Farm", "Dune Supplies"}) {
    const std::string listID = AddCustomer(name);
    const auto contact = SaveContact(name, "Baker");
    Seed({veltrane::test_support::Link(contact->EntryID(), listID, syncFolder->EntryID(), fwCust, true)});
    ModifyRecord("Customer", listID, "<LastName>Carver</LastName>");
    changedEntryIDs.push_back(contact->EntryID());
  }
  const auto cole = SaveContact("Cole Yard", "Cole");
  Seed({veltrane::test_support::Link(cole->EntryID(), "", syncFolder->EntryID(), 0, true)});
  const auto modify = [&](const std::string& name, size_t changed) {
    AddLink(name, OutlookMod, fwCust, RowOf(changedEntryIDs[changed]).ListID, changedEntryIDs[changed]);
  };
  modify("Abbot Marine", 0);
  modify("Brook Farm", 1);
  AddLink("Cole Yard", FenwoldAdd, fwEntType{}, "", cole->EntryID())->SetStatusAction(addCustomer);
  modify("Dune Supplies", 2);

  const auto seen = [&] {
    int cards = 0, clean = 0;
    for (const std::string& entryID : changedEntryIDs) {
      const auto card = winsys::TryReadTextFile(mail.Root() / syncFolder->Path() / (entryID + ".vcf"));
      cards += card && card->find("Carver") != std::string::npos;
      clean += !RowOf(entryID).OLDirty;
    }
    return std::to_string(cards) + " cards, " + std::to_string(clean) + " clean, Cole " +
           (RowOf(cole->EntryID()).ListID.empty() ? "unlinked" : "linked");
  };
  class AfterEachLink : public ApplyTrace {
  public:
    explicit AfterEachLink(std::function<std::string()> seen) : seen_(std::move(seen)) {}
    void RecordProcessed(int16_t&, int16_t&, fwSyncActionType&, bool&, fwEntType&) override {
      events.push_back(seen_());
    }

  private:
    std::function<std::string()> seen_;
  } watch(seen);
  const auto engine = SetUpEngine(automation::New<fwSyncOutlook>());
  engine->Events().Connect(watch);
  engine->DoInitialSynchronization(links);
  watch.events.push_back(seen());

  EXPECT_EQ(watch.events, (std::vector<std::string>{
                              "0 cards, 0 clean, Cole unlinked", "0 cards, 0 clean, Cole unlinked",
                              "2 cards, 2 clean, Cole linked", "2 cards, 2 clean, Cole linked", "WorkDone",
                              "3 cards, 3 clean, Cole linked"}));
}

// Another program changes a card after the run wrote it and before the
// batch reached the disk: that program's version stays and the sync log
// says so, while the other cards and every link row are written.
TEST_F(ApplyLinks, ACardChangedElsewhereBeforeTheBatchIsCommittedKeepsTheOtherVersion) {
  std::vector<std::filesystem::path> cards;
  std::vector<std::string> entryIDs;
  for (const char* name : {"Abbot Marine", "Brook Farm"}) {
    const std::string listID = AddCustomer(name);
    const auto contact = SaveContact(name, "Baker");
    Seed({veltrane::test_support::Link(contact->EntryID(), listID, syncFolder->EntryID(), fwCust, true)});
    ModifyRecord("Customer", listID, "<LastName>Carver</LastName>");
    AddLink(name, OutlookMod, fwCust, listID, contact->EntryID());
    cards.push_back(mail.Root() / syncFolder->Path() / (contact->EntryID() + ".vcf"));
    entryIDs.push_back(contact->EntryID());
  }
  class EditFirstCard : public ApplyTrace {
  public:
    explicit EditFirstCard(std::filesystem::path card) : card_(std::move(card)) {}
    void RecordProcessed(int16_t& RecordNumber, int16_t& TotalRecords, fwSyncActionType& ActionType, bool& Cancel,
                         fwEntType& EntityType) override {
      ApplyTrace::RecordProcessed(RecordNumber, TotalRecords, ActionType, Cancel, EntityType);
      if (RecordNumber != 1) return;
      std::string text = winsys::ReadTextFile(card_);
      text.replace(text.find("Baker"), 5, "Other");
      winsys::WriteTextFile(card_, text);
    }

  private:
    std::filesystem::path card_;
  } edit(cards[0]);
  const auto engine = SetUpEngine(automation::New<fwSyncOutlook>());
  engine->Events().Connect(edit);
  engine->DoInitialSynchronization(links);

  EXPECT_EQ(edit.events, (std::vector<std::string>{"RecordProcessed 1/2 4 6", "RecordProcessed 2/2 4 6", "WorkDone"}));
  const std::string edited = winsys::ReadTextFile(cards[0]);
  EXPECT_NE(edited.find("Other"), std::string::npos);
  EXPECT_EQ(edited.find("Carver"), std::string::npos);
  EXPECT_NE(winsys::ReadTextFile(cards[1]).find("Carver"), std::string::npos);
  const std::vector<std::string> log = SyncLog();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                          [](const std::string& line) { return line.starts_with("Outlook Contacts ERROR "); }))
      << ::testing::PrintToString(log);
  // The record's change that the first card could not take waits beside the
  // other program's, for the next run to meet as a conflict.
  EXPECT_TRUE(RowOf(entryIDs[0]).OLDirty && RowOf(entryIDs[0]).FWDirty);
  EXPECT_FALSE(RowOf(entryIDs[1]).OLDirty || RowOf(entryIDs[1]).FWDirty);
  ASSERT_EQ(engine->FailedLinks().size(), 1u);
  EXPECT_EQ(engine->FailedLinks()[0].name, "Abbot Marine");
  EXPECT_EQ(engine->FailedLinks()[0].action, OutlookMod);
}

// A record whose new contact the folder cannot take (its saves fail) waits
// on the link table for the next run, as the link says: on a row of its own,
// keyed by its list ID, or, when an earlier link of the folder names it (its
// card gone since), on that link, which the look-ups and its contact's add
// take, and on no second row.
TEST_F(ApplyLinks, ARecordWhoseNewContactCannotBeWrittenWaitsOnItsLink) {
  struct Case {
    const char* name;
    bool linkedBefore;
  };
  for (const Case& c : {Case{"Brook Farm", false}, Case{"Cole Yard", true}}) {
    SCOPED_TRACE(c.name);
    const std::string listID = AddCustomer(c.name);
    const std::string rowKey = c.linkedBefore ? "gone-card-of-" + listID : listID;
    if (c.linkedBefore) Seed({veltrane::test_support::Link(rowKey, listID, syncFolder->EntryID(), fwCust)});
    links = automation::New<clsLinks>();
    const Ref<clsLink> link = AddLink(c.name, OutlookAdd, fwCust, listID, "");
    mail.app->SetSavesFail(true);
    Apply();
    mail.app->SetSavesFail(false);

    EXPECT_EQ(link->PendingSide(), DirtyInFenwold);
    EXPECT_TRUE(RowOf(rowKey).FWDirty) << DebugLog();
    const auto rows = Rows();
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [&](const auto& row) { return row.ListID == listID; }), 1);
  }
}

// A way to make the mail store fail to write the open batch, as a full disk
// or a folder taken away would: given the sync folder and the entry ID of a
// card that the batch holds.
struct BatchCommitFault {
  const char* name;
  void (*provoke)(const std::filesystem::path& folder, const std::string& entryID);
  int32_t error;  // the number the run fails with

  friend void PrintTo(const BatchCommitFault& fault, std::ostream* out) { *out << fault.name; }
};

class ApplyLinksBatchFault : public ApplyLinks, public ::testing::WithParamInterface<BatchCommitFault> {};

// A batch of cards that the store fails to write (for another reason than a
// card another program changed) ends the run with the store's error, and
// keeps none of its link rows, which would name cards that are not on disk.
// The batch before it, committed before a link that wrote the company file,
// keeps its rows, and so does that link.
TEST_P(ApplyLinksBatchFault, ABatchTheStoreCannotWriteEndsTheRunAndKeepsNoLinkRowOfIt) {
  const std::string abbot = AddCustomer("Abbot Marine");
  const std::string brook = AddCustomer("Brook Farm");
  const std::string dune = AddCustomer("Dune Supplies");
  const auto cole = SaveContact("Cole Yard", "Cole");
  Seed({veltrane::test_support::Link(cole->EntryID(), "", syncFolder->EntryID(), 0, true)});
  AddLink("Abbot Marine", OutlookAdd, fwCust, abbot, "");
  AddLink("Cole Yard", FenwoldAdd, fwEntType{}, "", cole->EntryID())->SetStatusAction(addCustomer);
  AddLink("Brook Farm", OutlookAdd, fwCust, brook, "");
  AddLink("Dune Supplies", OutlookAdd, fwCust, dune, "");
  const std::filesystem::path folder = mail.Root() / syncFolder->Path();
  class FaultAfterLastLink : public ApplyTrace {
  public:
    explicit FaultAfterLastLink(std::function<void()> provoke) : provoke_(std::move(provoke)) {}
    void RecordProcessed(int16_t& RecordNumber, int16_t& TotalRecords, fwSyncActionType&, bool&,
                         fwEntType&) override {
      if (RecordNumber == TotalRecords) provoke_();
    }
    void BackError(int32_t& ErrorNumber, std::string& ErrorDescription, Ref<ombrise::fwDatabase>&) override {
      errors.push_back(std::to_string(ErrorNumber) + " " + ErrorDescription);
    }
    std::vector<std::string> errors;

  private:
    std::function<void()> provoke_;
  } fault([&] { GetParam().provoke(folder, links->Item(automation::Variant(4))->EntryID()); });
  const auto engine = SetUpEngine(automation::New<fwSyncOutlook>());
  engine->Events().Connect(fault);
  engine->DoInitialSynchronization(links);

  ASSERT_EQ(fault.errors.size(), 1u);
  EXPECT_EQ(fault.errors[0].rfind(std::to_string(GetParam().error) + " " + folder.string(), 0), 0u)
      << fault.errors[0];
  EXPECT_NE(DebugLog().find("DoInitialSynchronization - ERROR: " + folder.string()), std::string::npos);
  const auto rows = Rows();
  const auto rowsOf = [&](const std::string& listID) {
    return std::count_if(rows.begin(), rows.end(), [&](const auto& row) { return row.ListID == listID; });
  };
  EXPECT_EQ(rowsOf(abbot), 1);
  EXPECT_EQ(rowsOf(brook), 0);
  EXPECT_EQ(rowsOf(dune), 0);
  EXPECT_EQ(RowOf(cole->EntryID()).ListID, links->Item(automation::Variant(2))->ListID());
  EXPECT_FALSE(RowOf(cole->EntryID()).ListID.empty());
}

INSTANTIATE_TEST_SUITE_P(
    EachStoreFault, ApplyLinksBatchFault,
    ::testing::Values(BatchCommitFault{"TheFolderReplacedByAFile",
                                       [](const std::filesystem::path& folder, const std::string&) {
                                         std::filesystem::rename(folder, folder.string() + ".moved");
                                         winsys::WriteTextFile(folder, "no folder");
                                       },
                                       automation::errors::PathFileAccessError},
                      BatchCommitFault{"AFolderWhereACardGoes",
                                       [](const std::filesystem::path& folder, const std::string& entryID) {
                                         std::filesystem::create_directories(folder / (entryID + ".vcf") / "taken");
                                       },
                                       mail::errors::OperationFailed}),
    [](const ::testing::TestParamInfo<BatchCommitFault>& info) { return std::string(info.param.name); });

// A long call keeps the cross-user lock: it is stamped again at every
// fiftieth link, so the last stamp of sixty links is the fiftieth's.
TEST_F(ApplyLinks, TheLockIsStampedAgainAtEveryFiftiethLink) {
  for (int link = 1; link <= 60; ++link) AddLink("Link " + std::to_string(link), NoAction, fwCust, "", "");
  class MinutePerLink : public ApplyTrace {
  public:
    explicit MinutePerLink(winsys::FakeClock& clock) : clock_(clock) {}
    void RecordProcessed(int16_t& RecordNumber, int16_t&, fwSyncActionType&, bool&, fwEntType&) override {
      clock_.Sleep(60'000);
      // The time the fiftieth link starts at.
      if (RecordNumber == 49) fiftiethStart = ombrise::DateTextOf(clock_.UtcNow());
    }
    std::string fiftiethStart;

  private:
    winsys::FakeClock& clock_;
  } minutes(clock);
  const auto engine = SetUpEngine(automation::New<fwSyncOutlook>());
  engine->Events().Connect(minutes);
  engine->DoInitialSynchronization(links);
  const Ref<DataExtension> lock = CrossUserLock([](std::string_view, int32_t) {}).CheckDataExtFields();
  ASSERT_TRUE(lock);
  EXPECT_EQ(lock->Value().ToString(), minutes.fiftiethStart);
}

}  // namespace
}  // namespace pellamor::kantrell
