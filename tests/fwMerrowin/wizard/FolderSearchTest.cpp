// The folder page's search: which folders it lists, the pause that asks the
// user, and the saved folder's selection.
#include "fwMerrowin/wizard/FolderSearch.h"

#include "tests/fwMerrowin/wizard/WizardTestSupport.h"

namespace pellamor::kantrell {
namespace {

using test_support::WizardTest;

class FolderSearchTest : public WizardTest {
protected:
  automation::Ref<mail::NameSpace> Outlook() { return state.OLApp->GetNamespace("MAPI"); }
  automation::Ref<mail::MAPIFolder> AddFolder(const automation::Ref<mail::MAPIFolder>& parent, const std::string& name) {
    return parent->Folders()->Add(name);
  }
  // Reads column 0, the path; column 1 is left out, which the search keeps at width 0.
  std::vector<std::string> Listed() {
    std::vector<std::string> paths;
    const auto& list = wizard.UI().lstFolders;
    for (int32_t row = 0; row < list.ListCount(); ++row) paths.push_back(list.Row(row).at(0));
    return paths;
  }
};

TEST_F(FolderSearchTest, ListsContactFoldersButDeletedAndMappedOnesAndAlwaysTheDefault) {
  const auto contacts = Outlook()->GetDefaultFolder(mail::olFolderContacts);
  const auto deleted = Outlook()->GetDefaultFolder(mail::olFolderDeletedItems);
  const auto clients = AddFolder(contacts, "Clients");
  AddFolder(clients, "Old");
  const auto binned = AddFolder(deleted, "Binned");
  AddFolder(binned, "Deeper");
  const auto mapped = AddFolder(contacts, "Mapped");
  // Folders that other companies synchronise with are left out, so Mapped drops from the list.
  // Contacts is mapped the same way on the next line but is the default folder, which is offered
  // regardless.
  state.SyncSettings->Databases()->Add("/other.fww", "Other", std::string())->SetSyncFolderID(mapped->EntryID());
  state.SyncSettings->Databases()->Add("/third.fww", "Third", std::string())->SetSyncFolderID(contacts->EntryID());

  FolderSearch search(desktop.desktop, wizard.UI().lstFolders, wizard.UI().Timer2);
  // False asks for full paths, and the callback answers as a user who lets the search go on.
  search.FillFolderList(*Outlook(), *state.SyncSettings->Databases(), false, [] { return true; });

  // Deleted Items is a folder of mail: never offered, though it may hold contacts.
  const std::vector<std::string> expected{"\\\\Personal Folders\\Contacts\\Clients",
                                          "\\\\Personal Folders\\Contacts\\Clients\\Old",
                                          "\\\\Personal Folders\\Deleted Items\\Binned\\Deeper",
                                          "\\\\Personal Folders\\Contacts"};
  // Binned lies directly in Deleted Items and is skipped, yet the walk goes on below it, so Deeper
  // is listed. Contacts misses its turn because it is mapped and is added at the end.
  EXPECT_EQ(Listed(), expected) << "the default folder comes last, even when mapped, and its subfolders once";
  EXPECT_EQ(wizard.UI().lstFolders.ListIndex(), 0);
  EXPECT_EQ(wizard.UI().lstFolders.ColumnWidth(1), 0);
  EXPECT_EQ(wizard.UI().lblEntryID.Caption(), clients->EntryID());
}

TEST_F(FolderSearchTest, AnsweringNoAtThePauseKeepsWhatWasFoundAndTheDefaultFolder) {
  const auto contacts = Outlook()->GetDefaultFolder(mail::olFolderContacts);
  const auto deleted = Outlook()->GetDefaultFolder(mail::olFolderDeletedItems);
  // These lie directly in Deleted Items and are not listed, so the walk can pass them without
  // finding anything and the prompt's list is still empty.
  for (const char* name : {"A", "B", "C"}) AddFolder(deleted, name);
  AddFolder(contacts, "Clients");
  int32_t prompts = 0;
  std::vector<std::string> shownInPrompt;
  desktop.display.WhenShownModally("frmFolderWait", [&](forms::Form& form) {
    auto& list = dynamic_cast<forms::ListBox&>(*form.Find("fpList1"));
    for (int32_t row = 0; row < list.ListCount(); ++row) shownInPrompt.push_back(list.Row(row).at(0));
    // Index 1 is the answer No, which reaches the search as the callback's result.
    forms::ScriptedDisplay::Click(form, "Command1", 1);
  });
  FolderSearch search(desktop.desktop, wizard.UI().lstFolders, wizard.UI().Timer2);
  // The walk takes 15 seconds per folder here: the pause falls due at once.
  desktop.display.Post([&] { desktop.display.Elapse(kFolderSearchPauseMs); });
  search.FillFolderList(*Outlook(), *state.SyncSettings->Databases(), false, [&] {
    ++prompts;
    frmFolderWait prompt(desktop.desktop);
    return prompt.ShowPrompt(wizard.UI().lstFolders, wizard);
  });
  EXPECT_EQ(prompts, 1);
  EXPECT_TRUE(shownInPrompt.empty()) << "nothing was found before the pause";
  // Clients was not found before the pause, yet it is listed: after a No the search still adds the
  // default folder and what lies under it.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"\\\\Personal Folders\\Contacts", "\\\\Personal Folders\\Contacts\\Clients"}));
  // An interval of 0 turns the timer off, so no later pause can fall due.
  EXPECT_EQ(wizard.UI().Timer2.Interval(), 0);
}

TEST_F(FolderSearchTest, OlderOutlookNamesAFolderByItsParent) {
  AddFolder(Outlook()->GetDefaultFolder(mail::olFolderContacts), "Clients");
  FolderSearch search(desktop.desktop, wizard.UI().lstFolders, wizard.UI().Timer2);
  // True asks for the older naming, the parent's name and the folder's own: Clients under Contacts
  // becomes Contacts\Clients instead of the whole path.
  search.FillFolderList(*Outlook(), *state.SyncSettings->Databases(), true, [] { return true; });
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Personal Folders\\Contacts", "Contacts\\Clients"}));
}

}  // namespace
}  // namespace pellamor::kantrell
