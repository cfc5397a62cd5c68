// The issues browser: the walk over the open issues and its buttons, the
// flags and tallies each resolution leaves, the deleted contacts' actions,
// and a conflict resolved each way by the real engine against the simulated
// product and a vCard folder.
#include "fwMerrowin/wizard/frmErrors.h"

#include "fwMerrowin/wizard/IssueWalk.h"
#include "fwSyncOutlook/dbManager.h"
#include "platform/mail/Items.h"
#include "platform/mail/MAPIFolder.h"
#include "tests/fwMerrowin/wizard/WizardTestSupport.h"
#include "tests/fwSyncOutlook/EngineProductTestSupport.h"

namespace pellamor::kantrell {
namespace {

using automation::Ref;
using forms::ScriptedDisplay;

// Issues whose addressed flags are as given, each a failed record.
void AddIssues(std::initializer_list<bool> addressed) {
  // Numbers start at 1 like the positions in Issues(), so Record 2 is Item(2) when the list was
  // empty before. Nothing is cleared here, and Issues() is shared.
  int32_t number = 0;
  for (const bool done : addressed)
    Issues().Add(automation::New<clsErrorObj>(), ktError, "Record " + std::to_string(++number))->SetIsAddressed(done);
}

TEST(IssueWalk, TheNextOpenIssueWrapsAndTheButtonsDoNot) {
  struct Case {
    std::initializer_list<bool> addressed;
    int32_t from;
    bool forward;
    // 0 means that no issue is open.
    int32_t next;
    // Back first, then next: whether an open issue lies before or after the position, without
    // wrapping. In the fourth case the search back from 1 wraps to 3, where Back is on because 1
    // is open and Next is off.
    IssueNavigation there;
  };
  const Case cases[] = {
      {{true, false, true}, 0, true, 2, {false, false}},
      {{false, false}, 1, true, 2, {true, false}},
      {{false, false}, 2, true, 1, {false, true}},
      {{false, true, false}, 1, false, 3, {true, false}},
      {{true, true}, 0, true, 0, {false, false}},
      {{}, 0, true, 0, {false, false}},
  };
  forms::test_support::ScriptedDesktop desktop;
  for (const Case& test : cases) {
    Issues().Clear();
    AddIssues(test.addressed);
    const int32_t next = NextOpenIssue(Issues(), test.from, test.forward);
    EXPECT_EQ(next, test.next) << test.from;
    EXPECT_EQ(NavigationAt(Issues(), next), test.there) << test.from;
  }
  // The issues belong to the thread's state, and later tests in this program would find them.
  ThreadAddinState().Reset();
}

TEST(IssueWalk, ARowIsAsHighAsItsTallerValue) {
  struct Case {
    const char* value;
    double height;
  };
  // A line takes 10.5 and a carriage return starts another: a, b and c make 31.5. Breaks and
  // blanks at the end do not count, and an empty value still takes one line.
  for (const Case& test : {Case{"one", 10.5}, Case{"one\rtwo", 21}, Case{"one\r", 10.5}, Case{"a\rb\rc", 31.5},
                           Case{"  one\r  ", 10.5}, Case{"", 10.5}})
    EXPECT_DOUBLE_EQ(ConflictRowHeight(test.value), test.height) << test.value;

  const auto items = automation::New<clsConflictItems>();
  // Add takes the Outlook field and value, then the record's, while the grid shows the record's
  // pair in columns 1 and 2 and Outlook's in 3 and 4.
  items->Add("Street", "1 High St\r2nd floor", "Address", "1 High St");
  forms::test_support::ScriptedDesktop desktop;
  struct GridControls {
    // form must be declared before grid, whose initialiser uses it.
    forms::Form& form;
    forms::Grid grid{form, "grid"};
  };
  forms::FormWith<GridControls> form(desktop.desktop, "form");
  FillConflictGrid(form.UI().grid, *items);
  forms::Grid& grid = form.UI().grid;
  EXPECT_EQ(grid.OperationMode(), forms::GridMode::ReadOnly);
  EXPECT_EQ(grid.Cell(1, 1).text, "Address");
  EXPECT_EQ(grid.Cell(1, 2).text, "1 High St");
  EXPECT_EQ(grid.Cell(1, 3).text, "Street");
  EXPECT_EQ(grid.Cell(1, 4).type, forms::CellType::EditMultiLine);
  EXPECT_EQ(grid.Cell(1, 3).backColor, forms::Rgb(250, 245, 244));
  EXPECT_DOUBLE_EQ(grid.RowHeight(1), 21);
}

class IssuesBrowserTest : public test_support::WizardTest {
protected:
  void SetUp() override {
    WizardTest::SetUp();
    SetUpCompany(false);
  }

  // Shows the browser and runs input in it; what it showed first.
  std::vector<std::string> Browse(std::function<void()> input) {
    // The browser is shown modally: LoadIssueForm returns only after it closes, so the answer is
    // prepared first, and input has to close the browser or settle the last open issue. The
    // contents are read before input changes them.
    std::vector<std::string> shown;
    desktop.display.WhenShownModally("frmErrors", [&](forms::Form&) {
      shown = ScriptedDisplay::Shows(browser);
      input();
    });
    browser.LoadIssueForm();
    // gtest evaluates the message only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(desktop.display.Problems().empty()) << desktop.display.Problems().front();
    return shown;
  }
  bool Click(const char* button, int32_t index = -1) { return ScriptedDisplay::Click(browser, button, index); }

  // A contact of the default contacts folder, linked in the link database.
  Ref<mail::ContactItem> LinkedContact(const std::string& fileAs) {
    const Ref<mail::ContactItem> contact = Contacts()->Items()->Add(automation::Variant(mail::olContactItem));
    contact->SetFileAs(fileAs);
    contact->Save();
    // The link carries the contact's EntryID, so the contact is saved before this. The list ID is
    // made from fileAs, so different names give different rows.
    Seed({veltrane::test_support::Link(contact->EntryID(), "L-" + fileAs, Contacts()->EntryID(), veltrane::fwVend)});
    return contact;
  }
  void AddDeletedContact(const Ref<mail::ContactItem>& contact) {
    const auto deleted = automation::New<clsErrorObj>();
    deleted->SetContact(contact);
    deleted->SetEntityType(veltrane::fwVend);
    Issues().Add(deleted, ktDeleted, contact->FileAs(), Contacts());
  }
  Ref<mail::MAPIFolder> Contacts() { return MailNamespace()->GetDefaultFolder(mail::olFolderContacts); }
  bool Linked(const std::string& entryID) {
    return std::ranges::any_of(Rows(), [&](const auto& row) { return row.EntryID == entryID; });
  }

  frmErrors browser{desktop.desktop};
};

TEST_F(IssuesBrowserTest, TheOnlyOpenIssueIsShownWithoutNavigation) {
  AddIssues({true, false, true});
  Issues().Item(2)->Issue().As<clsErrorObj>()->SetErrorDescription("Name & number missing");
  // Both start as true so that the checks below fail if the browser was not shown.
  bool back = true, next = true;
  const std::vector<std::string> shown = Browse([&] {
    back = browser.UI().cmdBack.Enabled();
    next = browser.UI().cmdNext.Enabled();
    // The position is the place in the whole collection, 2, while the label shown to the user goes
    // by the open issues and says 1.
    EXPECT_EQ(browser.IssuePosition(), 2);
    Click("cmdErrUnderstood");
  });
  EXPECT_FALSE(back);
  EXPECT_FALSE(next);
  EXPECT_NE(std::ranges::find(shown, "lblIssueCtr: 1"), shown.end());
  // A single & in a caption marks an access key, so the text's & must be doubled to be seen.
  EXPECT_NE(std::ranges::find(shown, "lblErrText: Name && number missing"), shown.end());
  EXPECT_NE(std::ranges::find(shown, "lblRecordType(1): Vendor Record:"), shown.end());
  // "OK" leaves the error addressed but unresolved, and the browser closed.
  EXPECT_FALSE(Issues().Item(2)->IsResolved());
  EXPECT_TRUE(Issues().Item(2)->IsAddressed());
  EXPECT_TRUE(Issues().Item(1)->IsResolved());
  EXPECT_FALSE(browser.Loaded());
}

// Item 2 is addressed, so Next goes from 1 to 3, where nothing open lies ahead. Ignoring 3 takes
// it out of the open issues and the walk wraps to 1. The help asked for at 3 is 30, for a
// duplicate, and at 1 is 32, for an error.
TEST_F(IssuesBrowserTest, IgnoringTheLastIssueWrapsToAnEarlierOneAndHelpFollowsTheKind) {
  AddIssues({false, true});
  const auto conflict = automation::New<clsConflictObj>();
  conflict->SetIsDupe(true);
  Issues().Add(conflict, ktDuplicate, "Dupe");
  std::vector<int32_t> positions;
  Browse([&] {
    EXPECT_TRUE(Click("cmdNext"));
    positions.push_back(browser.IssuePosition());
    EXPECT_FALSE(browser.UI().cmdNext.Enabled());
    Click("cmdHelp");
    Click("cmdIgnore", 2);
    positions.push_back(browser.IssuePosition());
    Click("cmdHelp");
    Click("cmdClose");
  });
  EXPECT_EQ(positions, (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(help.helpIds, (std::vector<int32_t>{30, 32}));
  EXPECT_TRUE(Issues().Item(3)->IsIgnored());
  EXPECT_FALSE(Issues().Item(3)->IsResolved());
  // "Ignore All Issues" changes no flag.
  EXPECT_FALSE(Issues().Item(1)->IsAddressed());
}

TEST_F(IssuesBrowserTest, WithNothingOpenTheBrowserIsNotShown) {
  AddIssues({true});
  browser.LoadIssueForm();
  EXPECT_FALSE(browser.Loaded());
  EXPECT_TRUE(desktop.display.Problems().empty());
}

// Deleting or archiving a contact takes its link rows with it; a failed
// action keeps both the contact's link and the issue open.
TEST_F(IssuesBrowserTest, ADeletedContactIsDeletedOrArchivedAndOnlyThenUnlinked) {
  const Ref<mail::ContactItem> deleted = LinkedContact("Gone Ltd");
  const Ref<mail::ContactItem> archived = LinkedContact("Kept Ltd");
  const Ref<mail::ContactItem> stuck = LinkedContact("Stuck Ltd");
  // The IDs are taken before the browser deletes or moves the contacts, because the link rows are
  // looked up by the ID they were seeded with.
  const std::string deletedID = deleted->EntryID(), archivedID = archived->EntryID(), stuckID = stuck->EntryID();
  AddDeletedContact(stuck);
  AddDeletedContact(deleted);
  AddDeletedContact(archived);
  Issues().Item(1)->SetRootFolder(nullptr);  // no folder to make the archive in
  Browse([&] {
    // Index 1 archives and index 0 deletes. Without a root folder the archive fails and the
    // position stays at 1. Next leads to 2, which is deleted, then 3 comes up and is archived, and
    // the walk wraps to 1, the one issue still open.
    Click("cmdDeleteContact", 1);
    EXPECT_EQ(browser.IssuePosition(), 1);
    Click("cmdNext");
    Click("cmdDeleteContact", 0);
    Click("cmdDeleteContact", 1);
    EXPECT_EQ(browser.IssuePosition(), 1);
    Click("cmdClose");
  });
  EXPECT_FALSE(Linked(deletedID));
  EXPECT_FALSE(Linked(archivedID));
  EXPECT_TRUE(Linked(stuckID));
  EXPECT_FALSE(Issues().Item(1)->IsAddressed());
  const std::string archiveID = SyncSettings().ActiveDB()->ArchiveFolderID();
  ASSERT_FALSE(archiveID.empty());
  const Ref<mail::MAPIFolder> archive = GetFolder(archiveID);
  EXPECT_EQ(archive->Name(), "Rock & Roll Supplies - Archive");
  EXPECT_EQ(archive->Items()->Count(), 1);
  // An archived contact counts as a deletion like a deleted one, and the failed attempt is not
  // counted, which gives 2 for the three contacts.
  EXPECT_EQ(state.RunTallies[kOutlookDeletions], 2);
}

TEST_F(IssuesBrowserTest, ADuplicateThatIsGoneStaysOpenWithTheMailClientsReason) {
  const auto duplicate = automation::New<clsConflictObj>();
  duplicate->SetIsDupe(true);
  duplicate->SetOutlookEntryID("no-such-contact");
  Issues().Add(duplicate, ktDuplicate, "Dupe");
  Browse([&] {
    Click("cmdDupeDelete");
    Click("cmdClose");
  });
  ASSERT_EQ(desktop.display.MessageBoxes().size(), 1u);
  EXPECT_TRUE(desktop.display.MessageBoxes()[0].text.starts_with("There was an error when deleting this contact: "));
  // The fixed text with its closing space is 47 characters long, so a size above 48 shows that a
  // reason follows it.
  EXPECT_GT(desktop.display.MessageBoxes()[0].text.size(), 48u);
  EXPECT_FALSE(Issues().Item(1)->IsAddressed());
}

// The browser opens after the run's engine has gone: its own engine is
// handed the add-in's namespace, processor, ticket and company file.
class BrowserConflictTest : public veltrane::test_support::EngineCompanyTest {
protected:
  void SetUp() override {
    EngineCompanyTest::SetUp();
    listID = AddCustomer("Ward Shipping");
    ModifyRecord("Customer", listID, "<LastName>Ward</LastName>");
    contact = mail.SaveContact(syncFolder, "Ada", "Wardle");
    // Both sides are marked as changed, Outlook's and the record's, which makes this a conflict; a
    // resolution must clear the mark on the winning side.
    Seed({veltrane::test_support::Link(contact->EntryID(), listID, syncFolder->EntryID(), veltrane::fwCust, true, true)});
    addin.OLApp = mail.app;
    addin.ReqProcessor = processor;
    addin.SessionTicket = ticket;
    addin.SyncSettings = settingsFile;
    settingsFile->SetActiveDB(company);
    const auto conflict = automation::New<clsConflictObj>();
    conflict->SetMappings(company);
    conflict->SetEntType(veltrane::fwCust);
    conflict->SetListID(listID);
    conflict->SetOutlookEntryID(contact->EntryID());
    Issues().Add(conflict, ktConflict, "Ward Shipping");
    // The fields as the run's comparison found them.
    conflict->ConflictItems()->Add("Last Name", "Wardle", "Last Name", "Ward");
    // The run that found the conflict has ended: its state is gone.
    state = veltrane::EngineState{};
  }
  void TearDown() override {
    // The add-in state holds the mail application, the processor and the ticket that come from the
    // base class, so it lets go of them before the base is torn down.
    addin.Reset();
    EngineCompanyTest::TearDown();
  }

  void Resolve(const char* button) {
    display.WhenShownModally("frmErrors", [&](forms::Form&) {
      EXPECT_DOUBLE_EQ(browser.UI().vaSpread2.RowHeight(1), 10.5);
      ScriptedDisplay::Click(browser, button);
      // A resolution settles the only issue and the browser closes itself; a refused one leaves it
      // open, and without this click the modal call would not return.
      if (browser.Visible()) ScriptedDisplay::Click(browser, "cmdClose");
    });
    browser.LoadIssueForm();
  }
  Ref<clsConflictObj> Conflict() { return Issues().Item(1)->Issue().As<clsConflictObj>(); }
  std::string Customer() { return Send("<CustomerQueryRq><ListID>" + listID + "</ListID></CustomerQueryRq>"); }
  std::string ContactLastName() {
    // Fetched by ID rather than read from the contact held here, to see what was saved.
    return mail.ns->GetItemFromID(contact->EntryID(), automation::Variant::Missing())->GetProperty("LastName").ToString();
  }

  AddinState& addin = ThreadAddinState();
  std::string listID;
  Ref<mail::ContactItem> contact;
  frmErrors browser{desktop};
};

TEST_F(BrowserConflictTest, TheContactWinsIntoTheRecord) {
  Resolve("cmdOLWins");
  EXPECT_NE(Customer().find("<LastName>Wardle<"), std::string::npos);
  EXPECT_TRUE(Issues().Item(1)->IsResolved());
  EXPECT_EQ(addin.RunTallies[kFenwoldModCustomers], 1);
  EXPECT_FALSE(RowOf(contact->EntryID()).OLDirty);
  EXPECT_TRUE(display.MessageBoxes().empty());
}

TEST_F(BrowserConflictTest, TheRecordWinsIntoTheContact) {
  Resolve("cmdFWWins");
  EXPECT_EQ(ContactLastName(), "Ward");
  EXPECT_TRUE(Issues().Item(1)->IsResolved());
  EXPECT_EQ(addin.RunTallies[kOutlookModCustomers], 1);
  EXPECT_FALSE(RowOf(contact->EntryID()).FWDirty);
  EXPECT_TRUE(display.MessageBoxes().empty());
}

// The record's values saved into the contact are the resolution's, not the
// user's: the contact watch is told to let them pass while the engine saves,
// and only then.
TEST_F(BrowserConflictTest, TheRecordsSaveIntoTheContactIsNoEditOfTheUsers) {
  // The watch notes the flag at the moment of the save, since by the time Resolve returns it is
  // off again. A single entry, true, means one save with the flag on during it.
  struct SaveWatch : mail::ItemsEvents {
    std::vector<bool> ignoredAtSave;
    void ItemChange(const Ref<mail::ContactItem>&) override {
      ignoredAtSave.push_back(ThreadAddinState().IgnorePropertyChange);
    }
  } watch;
  const auto cookie = syncFolder->ItemEvents().Connect(watch);
  Resolve("cmdFWWins");
  // watch lives on the stack, so it must be disconnected before the test ends.
  syncFolder->ItemEvents().Disconnect(cookie);
  EXPECT_EQ(watch.ignoredAtSave, std::vector<bool>{true});
  EXPECT_FALSE(addin.IgnorePropertyChange);
}

// A refused resolution leaves the issue open; the user reads the engine's
// own reason on either side.
TEST_F(BrowserConflictTest, AFailedResolutionIsToldByItsOwnText) {
  struct Case {
    const char* button;
    // A null ID leaves the right one in place, so each case breaks one side: an unknown record for
    // cmdOLWins, an unknown contact for cmdFWWins.
    const char* listID;
    const char* entryID;
    const char* shown;
  };
  const Case cases[] = {
      {"cmdOLWins", "80000099-1", nullptr,
       "There was an error processing this conflict.\r\rUnable to locate contact in Fenwold."},
      {"cmdFWWins", nullptr, "no-such-contact",
       "Outlook reported an error saving this contact.  Please resync to resolve conflict.\r\r"
       "The contact no-such-contact was not found."},
  };
  for (const Case& test : cases) {
    if (test.listID) Conflict()->SetListID(test.listID);
    if (test.entryID) Conflict()->SetOutlookEntryID(test.entryID);
    Resolve(test.button);
    ASSERT_FALSE(display.MessageBoxes().empty()) << test.button;
    EXPECT_EQ(display.MessageBoxes().back().text, test.shown);
    EXPECT_FALSE(Issues().Item(1)->IsAddressed()) << test.button;
    // The true IDs are put back, or the second case would still carry the first one's wrong
    // ListID.
    Conflict()->SetListID(listID);
    Conflict()->SetOutlookEntryID(contact->EntryID());
  }
  EXPECT_NE(Customer().find("<LastName>Ward<"), std::string::npos);
  EXPECT_EQ(ContactLastName(), "Wardle");
}

}  // namespace
}  // namespace pellamor::kantrell
