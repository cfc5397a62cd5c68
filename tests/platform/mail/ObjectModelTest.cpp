/*
 * Checks the mail client's object model: folders, contacts, their events, filters and calls by
 * name. The TEST_P tests run once over the in-memory store and once over a vdir, each with a
 * fixture of its own, so what they expect must hold for both. Sinks write down what they hear, and
 * the tests compare those lists with the calls that caused the events. The one plain TEST builds
 * its own application, over a store whose writes can be made to fail. Sinks are local objects, so
 * the tests disconnect them as their last step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/automation/Dispatch.h"
#include "platform/mail/ContactCard.h"
#include "platform/mail/ContactStore.h"
#include "platform/mail/MailErrors.h"
#include "tests/platform/mail/MailTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor::mail {
namespace {

using automation::Ref;
using automation::Variant;
using test_support::MailFixture;
using test_support::StoreKind;
using ::pellamor::test_support::RaisesError;
using ::testing::ElementsAre;

// Every behaviour of the object model holds on the vdir and in memory alike.
class ObjectModelTest : public ::testing::TestWithParam<StoreKind> {
protected:
  // Built anew for each test, with a fake clock that starts at 2026-12-14 21:52:40. Reopen asks
  // for a new store when the kind is Memory, so a test that runs on both kinds cannot use it to
  // check what was kept.
  MailFixture mail{GetParam()};
};

// Without the lambda the two runs would be numbered 0 and 1; with it, a failure names the store it
// came from.
INSTANTIATE_TEST_SUITE_P(Stores, ObjectModelTest, ::testing::Values(StoreKind::Memory, StoreKind::Vdir),
                         [](const auto& info) { return info.param == StoreKind::Memory ? "Memory" : "Vdir"; });

// Writes down every event it hears, in order.
class StoreEventRecorder : public ItemsEvents, public FoldersEvents, public ContactItemEvents {
public:
  // The name is read while the event is being raised, so the entry shows the contact as it was at
  // that moment and not as it is at the end of the test.
  void ItemAdd(const Ref<ContactItem>& item) override { heard.push_back("ItemAdd " + item->FullName()); }
  void ItemChange(const Ref<ContactItem>& item) override { heard.push_back("ItemChange " + item->FullName()); }
  // The event carries no item, so a test can tell which removal it was only by its place among the
  // other entries.
  void ItemRemove() override { heard.push_back("ItemRemove"); }
  void FolderAdd(const Ref<MAPIFolder>& folder) override { heard.push_back("FolderAdd " + folder->Name()); }
  void FolderChange(const Ref<MAPIFolder>& folder) override { heard.push_back("FolderChange " + folder->Name()); }
  void FolderRemove() override { heard.push_back("FolderRemove"); }
  void PropertyChange(const std::string& name) override { heard.push_back("PropertyChange " + name); }
  // Writes cancel on each call, so the recorder's answer replaces whatever value came in. True
  // keeps the item's unsaved changes in place.
  void Close(bool& cancel) override {
    heard.push_back("Close");
    cancel = cancelClose;
  }

  // Read at each Close, so a test can switch it between two calls while the recorder stays
  // connected.
  bool cancelClose = false;

  // One list for all the objects the recorder is connected to, which is what lets a test check the
  // order of events across folders and items.
  std::vector<std::string> heard;
};

// The leading :: is needed: inside this namespace a plain test_support finds
// pellamor::mail::test_support, which is another namespace.
int32_t ErrorNumberOf(auto&& action) { return ::pellamor::test_support::ErrorNumberOf(action); }

TEST_P(ObjectModelTest, TheDefaultFoldersAreThereFromTheStart) {
  EXPECT_EQ(mail.Contacts()->Name(), "Contacts");
  EXPECT_EQ(mail.DeletedItems()->Name(), "Deleted Items");
  EXPECT_EQ(mail.ns->Folders()->Count(), 2);
  // Folder names are looked up without regard to case: "contacts" finds "Contacts".
  EXPECT_EQ(mail.ns->Folders()->Item("contacts")->EntryID(), mail.Contacts()->EntryID());
  EXPECT_EQ(mail.Contacts()->StoreID(), mail.DeletedItems()->StoreID());
  // Compares the references and not the IDs: a folder reached by its ID must equal the one reached
  // as a default folder.
  EXPECT_EQ(mail.Contacts(), mail.ns->GetFolderFromID(mail.Contacts()->EntryID(), Variant::Missing()));
  EXPECT_THAT([&] { mail.ns->GetDefaultFolder(6); }, RaisesError(5));
  EXPECT_THAT([&] { mail.app->GetNamespace("OTHER"); }, RaisesError(5));
}

// An empty entry ID and kNoDate mark a contact that has not been saved. The first save fills in
// both, and later saves must keep the ID, since callers find the contact by it.
TEST_P(ObjectModelTest, AContactGetsItsEntryIdAndTimeOnItsFirstSave) {
  const Ref<ContactItem> item = mail.Contacts()->Items()->Add(olContactItem);
  EXPECT_EQ(item->EntryID(), "");
  EXPECT_EQ(item->LastModificationTime(), kNoDate);
  EXPECT_EQ(item->Class(), olContact);
  EXPECT_EQ(item->MessageClass(), "IPM.Contact");
  item->SetProperty("LastName", "Doe");
  item->Save();

  EXPECT_THAT(item->EntryID(), ::testing::MatchesRegex("[0-9A-F]{32}"));
  // An exact time can be expected because the fixture puts its fake clock in place of the real
  // one.
  EXPECT_EQ(item->LastModificationTime(), automation::Date::FromParts(2026, 12, 14, 21, 52, 40));
  const std::string id = item->EntryID();
  item->SetProperty("FirstName", "Jane");
  item->Save();
  EXPECT_EQ(item->EntryID(), id);
  EXPECT_EQ(mail.ns->GetItemFromID(id, Variant::Missing())->FullName(), "Jane Doe");
  EXPECT_EQ(item->Parent(), mail.Contacts());
}

// Removal takes two steps. Out of Contacts, the item moves to Deleted Items and keeps its entry
// ID; out of Deleted Items, it is gone, and the same ID raises ObjectDeleted.
TEST_P(ObjectModelTest, RemovedContactsGoToDeletedItemsAndFromThereForGood) {
  const Ref<ContactItem> item = mail.SaveContact(mail.Contacts(), "Jane", "Doe");
  const std::string id = item->EntryID();
  // Positions in a collection count from 1, so this removes the only contact.
  mail.Contacts()->Items()->Remove(1);

  EXPECT_EQ(mail.Contacts()->Items()->Count(), 0);
  EXPECT_EQ(mail.DeletedItems()->Items()->Count(), 1);
  const Ref<ContactItem> deleted = mail.ns->GetItemFromID(id, Variant::Missing());
  EXPECT_EQ(deleted->Parent(), mail.DeletedItems());
  EXPECT_EQ(deleted->FullName(), "Jane Doe");

  deleted->Delete();
  EXPECT_EQ(mail.DeletedItems()->Items()->Count(), 0);
  EXPECT_EQ(ErrorNumberOf([&] { mail.ns->GetItemFromID(id, Variant::Missing()); }), errors::ObjectDeleted);
}

// A folder takes the same two steps and brings its contacts along. The reference held from before
// the move stays usable: it equals the folder found in Deleted Items and still lists Jane Doe.
TEST_P(ObjectModelTest, DeletedFoldersMoveToDeletedItemsThenGoForGood) {
  const Ref<MAPIFolder> customers = mail.Contacts()->Folders()->Add("Customers");
  mail.SaveContact(customers, "Jane", "Doe");
  const std::string id = customers->EntryID();

  customers->Delete();
  EXPECT_EQ(mail.Contacts()->Folders()->Count(), 0);
  EXPECT_EQ(mail.DeletedItems()->Folders()->Item(1), customers);
  EXPECT_EQ(mail.ns->GetFolderFromID(id, Variant::Missing())->Parent(), mail.DeletedItems());
  EXPECT_EQ(customers->Items()->Item(1)->FullName(), "Jane Doe");

  mail.DeletedItems()->Folders()->Remove(1);
  // Caught by hand, since the description is checked here as well as the number.
  try {
    mail.ns->GetFolderFromID(id, Variant::Missing());
    FAIL() << "a folder deleted for good was found";
  } catch (const automation::ComError& e) {
    EXPECT_EQ(e.Number(), errors::ObjectDeleted);
    EXPECT_EQ(e.Description(), "The operation cannot be performed because the object has been deleted.");
  }
  // A default folder refuses to be deleted, unlike the folder that was added above.
  EXPECT_THAT([&] { mail.Contacts()->Delete(); }, RaisesError(5));
}

// The list is compared right after the last call, with no waiting, so each event must have been
// raised before the call that caused it returned.
TEST_P(ObjectModelTest, EventsArriveSynchronouslyInOrder) {
  StoreEventRecorder recorder;
  const Ref<MAPIFolder> contacts = mail.Contacts();
  const Ref<MAPIFolder> deleted = mail.DeletedItems();
  const Ref<Items> items = contacts->Items();
  const auto itemCookie = items->ItemEvents().Connect(recorder);
  const auto folderCookie = contacts->FolderEvents().Connect(recorder);
  const auto deletedCookie = deleted->FolderEvents().Connect(recorder);

  // Add on its own raises nothing. ItemAdd comes with the first Save, when only the first name is
  // set, hence "ItemAdd Jane".
  const Ref<ContactItem> item = items->Add(olContactItem);
  const auto propertyCookie = item->Events().Connect(recorder);
  // Given in lower case but reported as "PropertyChange FirstName": the event carries the
  // property's own spelling.
  item->SetProperty("firstname", "Jane");
  item->Save();
  item->SetProperty("LastName", "Doe");
  item->Save();
  // The contact moves to Deleted Items, but the recorder hears only that folder's FolderEvents and
  // not its ItemEvents, so ItemRemove is the single entry.
  items->Remove(1);
  const Ref<MAPIFolder> sub = contacts->Folders()->Add("Suppliers");
  sub->SetName("Vendors");
  // One deletion gives two entries: FolderRemove from Contacts, then FolderAdd from Deleted Items
  // under the new name, Vendors.
  sub->Delete();

  EXPECT_THAT(recorder.heard, ElementsAre("PropertyChange FirstName", "ItemAdd Jane", "PropertyChange LastName",
                                          "ItemChange Jane Doe", "ItemRemove", "FolderAdd Suppliers",
                                          "FolderChange Vendors", "FolderRemove", "FolderAdd Vendors"));
  // The recorder ends with this function while the fixture's folders live on, so each connection
  // is ended with the cookie that its own source gave.
  item->Events().Disconnect(propertyCookie);
  items->ItemEvents().Disconnect(itemCookie);
  contacts->FolderEvents().Disconnect(folderCookie);
  deleted->FolderEvents().Disconnect(deletedCookie);
}

// olDiscard goes back to the last saved state and olSave writes the changes, but the sinks are
// asked first, and one that cancels leaves the item and its changes as they were.
TEST_P(ObjectModelTest, CloseSavesOrDropsChangesUnlessASinkCancels) {
  const Ref<MAPIFolder> contacts = mail.Contacts();
  const Ref<ContactItem> item = mail.SaveContact(contacts, "Jane", "Doe");
  StoreEventRecorder recorder;
  const auto cookie = item->Events().Connect(recorder);

  item->SetProperty("LastName", "Roe");
  recorder.cancelClose = true;
  item->Close(olDiscard);
  EXPECT_EQ(item->FullName(), "Jane Roe") << "cancelled";
  recorder.cancelClose = false;
  item->Close(olDiscard);
  contacts->Items();
  EXPECT_EQ(item->FullName(), "Jane Doe") << "read again from its file";

  item->SetProperty("LastName", "Poe");
  item->Close(olSave);
  // Read from the store and not from the item, which would show Poe even if nothing had been
  // written.
  EXPECT_THAT(mail.ns->Session().Store().ReadFile(kContactsFolderID, item->FileName()), ::testing::HasSubstr("N:Poe;Jane;"));
  // The recorder was connected after SaveContact, so only Roe and Poe count as property changes.
  // All three calls to Close are heard, the cancelled one too, and dropping Roe raises no
  // PropertyChange.
  EXPECT_THAT(recorder.heard, ElementsAre("PropertyChange LastName", "Close", "Close", "PropertyChange LastName", "Close"));
  item->Events().Disconnect(cookie);
}

// Changes that Close drops leave the contact as its own save wrote it: its
// time stays that of the save, not the time its file was written at.
TEST_P(ObjectModelTest, DroppedChangesKeepTheTimeOfTheContactsOwnSave) {
  const Ref<MAPIFolder> contacts = mail.Contacts();
  const Ref<ContactItem> item = mail.SaveContact(contacts, "Jane", "Doe");
  // Taken before the change, so the check compares with the time of the save itself, whatever the
  // clock does later.
  const automation::Date saved = item->LastModificationTime();
  item->SetProperty("LastName", "Roe");
  item->Close(olDiscard);
  contacts->Items();
  EXPECT_EQ(item->FullName(), "Jane Doe") << "read again from its file";
  EXPECT_EQ(item->LastModificationTime(), saved);
}

// A first save that fails must leave the contact new, with no entry ID and nothing in the folder,
// so that the same object can be saved once saving works again. The set fetched before the failure
// then counts it.
TEST_P(ObjectModelTest, ASaveFailsOnDemandAndWritesNothing) {
  const Ref<Items> items = mail.Contacts()->Items();
  const Ref<ContactItem> item = items->Add(olContactItem);
  item->SetProperty("LastName", "Doe");
  mail.app->SetSavesFail(true);
  EXPECT_THAT([&] { item->Save(); }, RaisesError(errors::OperationFailed));
  EXPECT_EQ(item->EntryID(), "");
  EXPECT_EQ(mail.Contacts()->Items()->Count(), 0);

  mail.app->SetSavesFail(false);
  item->Save();
  EXPECT_EQ(items->Count(), 1);
}

// The hook runs between a contact's read and its save, for a contact saved
// before: what another program writes there is kept, and the save is refused.
TEST_P(ObjectModelTest, AWriteBetweenAReadAndItsSaveIsKeptAndTheSaveRefused) {
  const Ref<ContactItem> item = mail.Contacts()->Items()->Add(olContactItem);
  item->SetProperty("LastName", "Doe");
  std::vector<std::string> hooked;
  // The store that the session itself uses, so a write through it goes round the item, as one from
  // another program does.
  ContactStore& store = mail.ns->Session().Store();
  mail.ns->Session().SetBeforeSave([&](const std::string& fileName) {
    hooked.push_back(fileName);
    // Changes the file after the item last knew it and before the save writes it. The save has to
    // notice this and raise ChangedElsewhere, or Roe would replace Other.
    store.WriteFile(kContactsFolderID, fileName, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Other;;;;\r\nEND:VCARD\r\n");
  });
  item->Save();
  EXPECT_TRUE(hooked.empty()) << "a new contact has nothing read before";

  item->SetProperty("LastName", "Roe");
  EXPECT_THAT([&] { item->Save(); }, RaisesError(errors::ChangedElsewhere));
  EXPECT_THAT(hooked, ElementsAre(item->FileName()));
  EXPECT_THAT(store.ReadFile(kContactsFolderID, item->FileName()), ::testing::HasSubstr("N:Other;"));
  // The hook holds references to hooked and store, and the session outlives both, so it is taken
  // away before they go out of scope.
  mail.ns->Session().SetBeforeSave({});
}

// The memory store, whose writes fail while failing is set, as a full disk
// or a folder that may not be written fails them.
class FailingWrites final : public ContactStore {
public:
  // Only WriteFile and ReplaceFile look at the flag. The rest goes straight to the wrapped store,
  // CreateFolder included, although it is given content for a file.
  std::vector<std::string> ListFolders(const std::string& folder) const override { return store_->ListFolders(folder); }
  bool FolderExists(const std::string& folder) const override { return store_->FolderExists(folder); }
  void CreateFolder(const std::string& folder, const std::string& file, const std::string& content) override {
    store_->CreateFolder(folder, file, content);
  }
  void MoveFolder(const std::string& folder, const std::string& newParent) override {
    store_->MoveFolder(folder, newParent);
  }
  void RemoveFolder(const std::string& folder) override { store_->RemoveFolder(folder); }
  std::vector<StoredFile> ListFiles(const std::string& folder) const override { return store_->ListFiles(folder); }
  std::string ReadFile(const std::string& folder, const std::string& name) const override {
    return store_->ReadFile(folder, name);
  }
  std::optional<StoredFile> FileStatus(const std::string& folder, const std::string& name) const override {
    return store_->FileStatus(folder, name);
  }
  uint64_t WriteFile(const std::string& folder, const std::string& name, const std::string& content) override {
    // Raised before the wrapped store is called, so a failed write changes nothing in it.
    if (*failing_) throw automation::RuntimeError(automation::errors::PermissionDenied);
    return store_->WriteFile(folder, name, content);
  }
  uint64_t ReplaceFile(const std::string& folder, const std::string& name, const std::string& content,
                       uint64_t expected) override {
    // Fails in the same way as WriteFile, so a test need not know which of the two a save uses.
    if (*failing_) throw automation::RuntimeError(automation::errors::PermissionDenied);
    return store_->ReplaceFile(folder, name, content, expected);
  }
  void RemoveFile(const std::string& folder, const std::string& name) override { store_->RemoveFile(folder, name); }
  void MoveFile(const std::string& folder, const std::string& name, const std::string& newFolder) override {
    store_->MoveFile(folder, name, newFolder);
  }

  // Set and cleared by the test, which keeps it once the store is handed over.
  std::shared_ptr<bool> Failing() const { return failing_; }

private:
  std::unique_ptr<ContactStore> store_ = NewMemoryStore();
  // Starts false, so writes work until a test sets it. Shared ownership keeps the flag alive for
  // whichever of the test and the store lasts longer.
  std::shared_ptr<bool> failing_ = std::make_shared<bool>(false);
};

// Writes down the entry IDs of the items added to a folder.
class AddedItems : public ItemsEvents {
public:
  // Copies the ID during the event, so an ItemAdd raised before the contact had its ID would show
  // up as an empty string.
  void ItemAdd(const Ref<ContactItem>& item) override { added.push_back(item->EntryID()); }
  std::vector<std::string> added;
};

// Saves one contact three times. The first save fails and must raise no ItemAdd, the second writes
// the card and raises it once, and the third must not raise it again.
TEST(ContactItemSaveTest, ANewContactWhoseFirstSaveFailedIsAddedByTheSaveThatWritesIt) {
  auto store = std::make_unique<FailingWrites>();
  // Has to be fetched before the store is moved into the application, which leaves the local
  // pointer null.
  const std::shared_ptr<bool> failing = store->Failing();
  const auto app = automation::New<Application>(std::move(store));
  const Ref<MAPIFolder> contacts = app->GetNamespace("MAPI")->GetDefaultFolder(olFolderContacts);
  const Ref<Items> items = contacts->Items();
  AddedItems events;
  const auto cookie = items->ItemEvents().Connect(events);
  const Ref<ContactItem> item = items->Add(olContactItem);
  item->SetProperty("LastName", "Doe");

  *failing = true;
  EXPECT_THAT([&] { item->Save(); }, RaisesError(automation::errors::PermissionDenied));
  EXPECT_EQ(item->EntryID(), "") << "not saved";
  EXPECT_TRUE(events.added.empty());

  *failing = false;
  item->Save();
  // Checks two things at once: exactly one event came, and the ID it carried is the one the
  // contact kept. The later checks rest on this, hence ASSERT.
  ASSERT_EQ(events.added, std::vector<std::string>{item->EntryID()});
  EXPECT_EQ(items->Count(), 1);
  // The line end is part of the text looked for, so a longer UID that merely begins with the entry
  // ID would not pass.
  EXPECT_THAT(app->GetNamespace("MAPI")->Session().Store().ReadFile(kContactsFolderID, item->FileName()),
              ::testing::HasSubstr("UID:" + item->EntryID() + "\r\n"))
      << "the card's UID is its entry ID";
  item->Save();
  EXPECT_EQ(events.added.size(), 1u) << "a later save changes the item";
  items->ItemEvents().Disconnect(cookie);
}

// Each Restrict narrows the set it is called on. All three contacts pass the message class and
// 'Personal'; Charlie is private, so notPrivate holds Able and Baker.
TEST_P(ObjectModelTest, RestrictKeepsItsFiltersAndCanBeRestrictedAgain) {
  const Ref<MAPIFolder> contacts = mail.Contacts();
  for (const char* last : {"Able", "Baker", "Charlie"}) {
    const Ref<ContactItem> item = mail.SaveContact(contacts, "Pat", last);
    item->SetCategories(std::string(last) == "Able" ? "Personal" : "Customer, Personal");
    item->SetSensitivity(std::string(last) == "Charlie" ? olPrivate : olNormal);
    item->Save();
  }
  const Ref<Items> all = contacts->Items();
  const Ref<Items> contactsOnly = all->Restrict("[MessageClass] = \"IPM.Contact\"");
  const Ref<Items> personal = contactsOnly->Restrict("[Categories] = 'Personal'");
  const Ref<Items> notPrivate = personal->Restrict("[Sensitivity] <> 'Private'");
  EXPECT_EQ(contactsOnly->Count(), 3);
  EXPECT_EQ(notPrivate->Count(), 2);

  // Delta is saved after the sets were made. It passes the message class, so contactsOnly goes
  // from 3 to 4, but it fails 'Personal', so notPrivate stays at 2.
  mail.SaveContact(contacts, "Pat", "Delta");
  EXPECT_EQ(contactsOnly->Count(), 4) << "a restriction follows its folder";
  EXPECT_EQ(notPrivate->Count(), 2) << "Delta has no categories";

  // No one set FileAs here: it follows from the names as "Last, First", so Pat Baker is filed as
  // "Baker, Pat".
  EXPECT_EQ(all->Find("[File As] = 'Baker, Pat'")->FullName(), "Pat Baker");
  EXPECT_EQ(all->FindNext(), nullptr);
  // The store keeps no order of its own; the others come in some order.
  std::vector<std::string> found;
  // The set itself remembers the filter and the place reached, so FindNext must be called on the
  // same Items object as Find. It gives null after the last match, which ends the loop.
  for (Ref<ContactItem> item = all->Find("[FileAs] <> 'Baker, Pat'"); item; item = all->FindNext())
    found.push_back(item->FullName());
  EXPECT_THAT(found, ::testing::UnorderedElementsAre("Pat Able", "Pat Charlie", "Pat Delta"));
  EXPECT_EQ(all->Restrict("[Modified] > \"Mon 12/14/2026 09:51 PM\"")->Count(), 4);
  EXPECT_THAT([&] { all->Restrict("[FileAs] <> 'O'Neill'"); }, RaisesError(errors::CannotParseCondition));
}

// A Find on File As is answered from the set's index, which follows the
// saves that the set follows: a contact filed anew is found under its new
// text, one that leaves the set is found no more, and FindNext goes on after
// the one found.
TEST_P(ObjectModelTest, AFindOnFileAsFollowsTheSavesOfItsSet) {
  const Ref<MAPIFolder> contacts = mail.Contacts();
  for (const char* last : {"Able", "Baker", "Charlie"}) mail.SaveContact(contacts, "Pat", last);
  const Ref<Items> notPrivate = contacts->Items()->Restrict("[Sensitivity] <> 'Private'");
  // Case does not count in the lookup, so this text finds "Baker, Pat". It is the only match, so
  // FindNext below gives null.
  const Ref<ContactItem> baker = notPrivate->Find("[File As] = 'BAKER, pat'");
  ASSERT_NE(baker, nullptr);
  EXPECT_EQ(baker->FullName(), "Pat Baker");
  EXPECT_EQ(notPrivate->FindNext(), nullptr);

  // Moves Baker from "Baker, Pat" to "Zed". The old text must then find nothing, and the new one
  // the same contact.
  baker->SetFileAs("Zed");
  baker->Save();
  EXPECT_EQ(notPrivate->Find("[File As] = 'Baker, Pat'"), nullptr);
  EXPECT_EQ(notPrivate->Find("[FileAs] = 'zed'"), baker);
  const Ref<ContactItem> able = notPrivate->Find("[FileAs] = 'Able, Pat'");
  // Gives Able the same text as Baker but for case. One File As text can thus stand for several
  // contacts, and Find with FindNext must reach both, in either order.
  able->SetFileAs("ZED");
  able->Save();
  std::vector<std::string> filedAsZed;
  for (Ref<ContactItem> item = notPrivate->Find("[FileAs] = 'Zed'"); item; item = notPrivate->FindNext())
    filedAsZed.push_back(item->FullName());
  EXPECT_THAT(filedAsZed, ::testing::UnorderedElementsAre("Pat Able", "Pat Baker"));
  // The File As text alone fits both Baker and Able, so the second condition has to be tested on
  // each of them.
  EXPECT_EQ(notPrivate->Find("[FileAs] = 'Zed' AND [LastName] = 'Able'"), able) << "the rest of the filter holds";

  const Ref<ContactItem> charlie = notPrivate->Find("[FileAs] = 'Charlie, Pat'");
  ASSERT_NE(charlie, nullptr);
  // The change breaks the set's own filter, Sensitivity <> 'Private'. Charlie's File As text stays
  // the same, so a lookup by that text alone would still find him.
  charlie->SetSensitivity(olPrivate);
  charlie->Save();
  EXPECT_EQ(notPrivate->Find("[FileAs] = 'Charlie, Pat'"), nullptr) << "it left the set";
  // Looks for a contact that stayed, since taking Charlie out must not upset how the others are
  // found.
  EXPECT_EQ(notPrivate->Find("[FileAs] = 'Zed' AND [LastName] = 'Baker'"), baker) << "after the set shrank";
}

TEST_P(ObjectModelTest, LateBoundCallersReachEveryPropertyByName) {
  const Ref<Items> items = mail.Contacts()->Items();
  const Ref<ContactItem> item = items->Add(olContactItem);
  // Runs over the list of names, so a property added to it is covered with no change here.
  // Sensitivity is left out because it takes a number and not text.
  for (const std::string_view name : ContactPropertyNames()) {
    if (name == "Sensitivity") continue;
    automation::PutProperty(*item, std::string(name), "value of " + std::string(name));
  }
  // Written in lower case on purpose: late-bound names are matched without regard to case.
  automation::PutProperty(*item, "sensitivity", int32_t{olPersonal});
  // Invoke is given a reference to the base Object, so the typed reference is converted first.
  automation::Invoke(Ref<automation::Object>(item), "Save");

  // Fetched by ID after the save, so the values are checked on what the session gives back for
  // that contact.
  const Ref<ContactItem> read = mail.ns->GetItemFromID(item->EntryID(), Variant::Missing());
  for (const std::string_view name : ContactPropertyNames()) {
    const Variant value = automation::Invoke(Ref<automation::Object>(read), name);
    if (name == "Sensitivity") EXPECT_EQ(value.ToLong(), olPersonal);
    else EXPECT_EQ(value.ToString(), "value of " + std::string(name));
  }
  EXPECT_EQ(automation::Invoke(Ref<automation::Object>(items), "Count").ToLong(), 1);
  // Only the first three characters are compared, which leaves the rest of the version free to
  // change.
  EXPECT_EQ(automation::Invoke(Ref<automation::Object>(mail.app), "Version").ToString().substr(0, 3), "16.");
}

}  // namespace
}  // namespace pellamor::mail
