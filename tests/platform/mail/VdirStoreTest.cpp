/*
 * Drives the mail objects over a store of real directories and files, and checks both what the
 * items report and which names, bytes and permissions lie on disk. The tests play two parts: the
 * session, which saves through ContactItem and SaveBatch, and another program, which writes
 * straight into contactsDir. Calling Items() on a folder is the step that has outside changes
 * noticed, so many tests write a file, call it and then look at an item they already hold. Saves
 * go to the cards at once unless a SaveBatch is open, in which case they wait for its Commit.
 * Reopen() starts a new session, to show what the files alone preserve.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/mail/ContactStore.h"
#include "platform/mail/MailErrors.h"
#include "platform/system/Paths.h"
#include "platform/system/TextFile.h"
#include "tests/platform/mail/MailTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor::mail {
namespace {

namespace fs = std::filesystem;
using automation::Ref;
using automation::Variant;
using ::pellamor::test_support::RaisesError;
using test_support::MailFixture;
using ::testing::HasSubstr;

// Directory iteration has no fixed order, so the names are sorted to compare with a literal list.
// Hidden files and subdirectories are included, which is how a leftover temporary file shows up.
std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The whole name goes into the family part of N, so Card("a", "Able") reads back with LastName
// "Able", no first name and FullName "Able". It says VERSION:3.0 where the store writes 4.0, so
// comparing a file with Card() also shows that the store has not rewritten it.
std::string Card(const std::string& uid, const std::string& name) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + name + "\r\nN:" + name + ";;;;\r\nEND:VCARD\r\n";
}

class VdirStoreTest : public ::testing::Test {
protected:
  // Must stay declared before contactsDir, whose initializer calls mail.Root().
  MailFixture mail;
  // The folder's entry ID is also its directory name under the root.
  fs::path contactsDir = mail.Root() / kContactsFolderID;
};

TEST_F(VdirStoreTest, AContactIsOneVCardFileNamedByItsEntryId) {
  const Ref<ContactItem> item = mail.SaveContact(mail.Contacts(), "Jane", "Doe");
  EXPECT_EQ(FileNames(contactsDir), (std::vector<std::string>{item->EntryID() + ".vcf", "displayname"}))
      << "nothing else, no temporary file left behind";
  EXPECT_EQ(winsys::ReadTextFile(contactsDir / "displayname"), "Contacts");
  // The full text is compared, REV included, so this holds only while the session's clock stands
  // still at that instant. A change in property order, line endings or version fails here too.
  EXPECT_EQ(winsys::ReadTextFile(contactsDir / (item->EntryID() + ".vcf")),
            "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Doe;Jane;;;\r\nUID:" + item->EntryID() +
                "\r\nFN:Jane Doe\r\nREV:20261214T205240Z\r\nEND:VCARD\r\n");
}

// Contacts are personal data, whether saved alone or in a batch, new or
// written over a card that another program left readable by everyone.
TEST_F(VdirStoreTest, CardsAndTheFoldersMadeForThemAreReadableByTheirOwnerAlone) {
  const Ref<MAPIFolder> folder = mail.Contacts()->Folders()->Add("Customers");
  const fs::path folderPath = mail.Root() / folder->Path();
  winsys::WriteTextFile(folderPath / "a.vcf", Card("a", "Able"));
  // Mode 0644, wider than the store's own. The later save of this card has to narrow it and not
  // carry the old mode over to the new file.
  fs::permissions(folderPath / "a.vcf", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                            fs::perms::others_read);
  // Items are counted from 1, and a.vcf is still the only card in the folder. Fetching it after
  // the next save would leave its position to how the IDs sort.
  const Ref<ContactItem> able = folder->Items()->Item(1);
  const Ref<ContactItem> alone = mail.SaveContact(folder, "Jane", "Doe");
  std::string batched;
  {
    // The batch covers both cases at once: a card that did not exist, and a.vcf, written over with
    // its wide permissions. The inner block ends the batch before the files are looked at.
    SaveBatch batch(mail.ns->Session());
    batched = mail.SaveContact(folder, "Pat", "Roe")->EntryID();
    able->SetProperty("FirstName", "Sam");
    able->Save();
    batch.Commit();
  }
  // Folders are 0700, the root included.
  for (const fs::path& made : {mail.Root(), contactsDir, folderPath})
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
  // Files are 0600: the card saved alone, the new one from the batch, the one written over, and
  // the displayname file as well.
  for (const fs::path& written : {folderPath / (alone->EntryID() + ".vcf"), folderPath / (batched + ".vcf"),
                                  folderPath / "a.vcf", contactsDir / "displayname"})
    EXPECT_EQ(fs::status(written).permissions(), fs::perms::owner_read | fs::perms::owner_write) << written;
}

// Only the ID strings are carried across Reopen(). The folder, its parent, its store and the item
// must all be found again from what is on disk.
TEST_F(VdirStoreTest, EntryIdsOutliveTheSession) {
  const Ref<MAPIFolder> folder = mail.Contacts()->Folders()->Add("Customers");
  const std::string folderId = folder->EntryID();
  const std::string itemId = mail.SaveContact(folder, "Jane", "Doe")->EntryID();
  const std::string storeId = folder->StoreID();

  mail.Reopen();
  EXPECT_EQ(mail.Contacts()->StoreID(), storeId);
  // Variant::Missing() leaves out the optional store ID, so the entry ID has to be enough by
  // itself.
  const Ref<MAPIFolder> again = mail.ns->GetFolderFromID(folderId, Variant::Missing());
  EXPECT_EQ(again->Name(), "Customers");
  EXPECT_EQ(again->Parent()->EntryID(), kContactsFolderID);
  EXPECT_EQ(again->Items()->Item(1)->EntryID(), itemId);
  EXPECT_EQ(mail.ns->GetItemFromID(itemId, Variant::Missing())->FullName(), "Jane Doe");
}

TEST_F(VdirStoreTest, FilesThatOtherProgramsWriteAreSeenOnTheNextRead) {
  const Ref<MAPIFolder> contacts = mail.Contacts();
  winsys::WriteTextFile(contactsDir / "a.vcf", Card("a", "Able"));
  const Ref<Items> items = contacts->Items();
  ASSERT_EQ(items->Count(), 1);
  // This handle is kept through the changes below, to show that a later read updates the same item
  // and does not leave it stale.
  const Ref<ContactItem> able = items->Item(1);
  EXPECT_EQ(able->EntryID(), "a");
  EXPECT_EQ(able->GetProperty("LastName").ToString(), "Able");

  winsys::WriteTextFile(contactsDir / "a.vcf", Card("a", "Abel"));
  winsys::WriteTextFile(contactsDir / "b.vcf", Card("b", "Baker"));
  // This call reads the folder again. It picks up the new b.vcf and also the rewritten a.vcf,
  // which the next check sees through the older handle.
  EXPECT_EQ(contacts->Items()->Count(), 2);
  EXPECT_EQ(able->GetProperty("LastName").ToString(), "Abel") << "the same item, read again";

  fs::remove(contactsDir / "b.vcf");
  EXPECT_EQ(contacts->Items()->Count(), 1);
}

TEST_F(VdirStoreTest, AnEditNotYetSavedSurvivesARereadButNeverOverwritesAnotherProgramsEdit) {
  const Ref<MAPIFolder> contacts = mail.Contacts();
  winsys::WriteTextFile(contactsDir / "a.vcf", Card("a", "Able"));
  const Ref<ContactItem> able = contacts->Items()->Item(1);
  able->SetProperty("FirstName", "Pat");
  winsys::WriteTextFile(contactsDir / "a.vcf", Card("a", "Abel"));
  // The result is not needed: the call is made so that the folder is read again while the edit is
  // pending.
  contacts->Items();
  // The pending item keeps both its edit and the last name it was first read with. "Pat Abel"
  // would mean that the other program's change had been mixed in.
  EXPECT_EQ(able->FullName(), "Pat Able");
  // The file no longer matches what the item was read from, so Save refuses, and the next check
  // finds the other program's card byte for byte.
  EXPECT_THAT([&] { able->Save(); }, RaisesError(errors::ChangedElsewhere));
  EXPECT_EQ(winsys::ReadTextFile(contactsDir / "a.vcf"), Card("a", "Abel"));

  // Discarding drops the pending first name. Only then may the next Items() call replace the
  // item's values with those on disk, after which an edit and Save succeed.
  able->Close(olDiscard);
  contacts->Items();
  EXPECT_EQ(able->FullName(), "Abel") << "read again once its changes are dropped";
  able->SetProperty("FirstName", "Pat");
  able->Save();
  EXPECT_THAT(winsys::ReadTextFile(contactsDir / "a.vcf"), HasSubstr("N:Abel;Pat;;;\r\n"));
}

// The names in folder, sorted, with the contact file of each entry ID.
std::vector<std::string> NamesWithCards(std::vector<std::string> names, const std::vector<std::string>& entryIds) {
  // Entry IDs are generated, so where their files fall among the fixed names is not known
  // beforehand. Sorting after adding them gives the order FileNames uses.
  for (const std::string& id : entryIds) names.push_back(id + ".vcf");
  std::sort(names.begin(), names.end());
  return names;
}

// The names in folder that other programs read: no hidden staged copy.
std::vector<std::string> VisibleNames(const fs::path& folder) {
  // Comparing this list with FileNames(folder) is the tests' check for leftovers: the two are
  // equal only if no name in the folder starts with a dot.
  std::vector<std::string> names = FileNames(folder);
  std::erase_if(names, [](const std::string& name) { return name.starts_with('.'); });
  return names;
}

TEST_F(VdirStoreTest, ABatchOfSavesIsReadAsSavedButReachesTheCardsOnlyWhenItCommits) {
  const Ref<MAPIFolder> contacts = mail.Contacts();
  winsys::WriteTextFile(contactsDir / "a.vcf", Card("a", "Able"));
  const Ref<ContactItem> able = contacts->Items()->Item(1);
  std::string added;
  {
    SaveBatch batch(mail.ns->Session());
    // Keeps the ID as a string declared outside the block, since it is needed after the batch is
    // gone and again after Reopen().
    added = mail.SaveContact(contacts, "Jane", "Doe")->EntryID();
    able->SetProperty("FirstName", "Pat");
    able->Save();

    EXPECT_EQ(winsys::ReadTextFile(contactsDir / "a.vcf"), Card("a", "Able")) << "a crash now keeps the old card";
    // Jane's card must not be visible yet. VisibleNames is used because a hidden staged copy may
    // lie in the folder at this point.
    EXPECT_EQ(VisibleNames(contactsDir), (std::vector<std::string>{"a.vcf", "displayname"}));
    // Two are counted, though only a.vcf is in place on disk: the session puts its own uncommitted
    // saves on top of what the folder holds.
    EXPECT_EQ(contacts->Items()->Count(), 2) << "the session lists what it saved";
    EXPECT_EQ(mail.ns->GetItemFromID("a", Variant::Missing())->FullName(), "Pat Able");
    batch.Commit();
  }
  EXPECT_THAT(winsys::ReadTextFile(contactsDir / "a.vcf"), HasSubstr("N:Able;Pat;;;\r\n"));
  EXPECT_EQ(VisibleNames(contactsDir), FileNames(contactsDir)) << "no staged copy is left";
  EXPECT_EQ(VisibleNames(contactsDir), NamesWithCards({"a.vcf", "displayname"}, {added}));

  // The stamp the batch handed out still holds once the card is in place.
  able->SetProperty("FirstName", "Sam");
  // This save is outside any batch. If the item's stamp did not match the committed file, it would
  // fail with ChangedElsewhere although no other program had touched the card.
  able->Save();
  EXPECT_THAT(winsys::ReadTextFile(contactsDir / "a.vcf"), HasSubstr("N:Able;Sam;;;\r\n"));
  mail.Reopen();
  EXPECT_EQ(mail.ns->GetItemFromID(added, Variant::Missing())->FullName(), "Jane Doe");
}

TEST_F(VdirStoreTest, ACardAnotherProgramChangesBeforeTheBatchCommitsKeepsThatProgramsVersion) {
  const Ref<MAPIFolder> contacts = mail.Contacts();
  winsys::WriteTextFile(contactsDir / "a.vcf", Card("a", "Able"));
  const Ref<ContactItem> able = contacts->Items()->Item(1);
  // Lives until the end of the test, so the checks after the failed Commit run before its
  // destructor. The staged copies must therefore be gone through Commit itself.
  SaveBatch batch(mail.ns->Session());
  able->SetProperty("FirstName", "Pat");
  able->Save();
  const std::string added = mail.SaveContact(contacts, "Jane", "Doe")->EntryID();
  // Written after able->Save() has succeeded, so the conflict can first come to light in Commit.
  winsys::WriteTextFile(contactsDir / "a.vcf", Card("a", "Abel"));

  // Commit reports the conflict but does not stop at it: Jane's card, saved after the conflicting
  // one, is still written.
  EXPECT_THAT([&] { batch.Commit(); }, RaisesError(errors::ChangedElsewhere));
  EXPECT_EQ(winsys::ReadTextFile(contactsDir / "a.vcf"), Card("a", "Abel"));
  EXPECT_EQ(VisibleNames(contactsDir), FileNames(contactsDir)) << "no staged copy is left";
  EXPECT_EQ(VisibleNames(contactsDir), NamesWithCards({"a.vcf", "displayname"}, {added}))
      << "the rest of the batch is written";
}

// A card the batch could not write outweighs one that another program
// changed: the caller, which takes the latter as written, hears of the
// former. The card changed elsewhere comes first in the batch ("0.vcf" sorts
// before every entry ID), and a folder stands where the new card goes.
TEST_F(VdirStoreTest, ACardTheBatchCouldNotWriteOutweighsOneChangedElsewhere) {
  const Ref<MAPIFolder> contacts = mail.Contacts();
  winsys::WriteTextFile(contactsDir / "0.vcf", Card("0", "Able"));
  const Ref<ContactItem> able = contacts->Items()->Item(1);
  SaveBatch batch(mail.ns->Session());
  able->SetProperty("FirstName", "Pat");
  able->Save();
  const std::string added = mail.SaveContact(contacts, "Jane", "Doe")->EntryID();
  winsys::WriteTextFile(contactsDir / "0.vcf", Card("0", "Abel"));
  // A file cannot take the place of a directory, and the one inside it means that it is not empty
  // either. This makes writing the new card fail even where the tests run as root, whom
  // permissions would not stop.
  fs::create_directories(contactsDir / (added + ".vcf") / "taken");

  // Both failures happen in this Commit. The conflict on 0.vcf comes first, so raising the first
  // error met would give ChangedElsewhere here.
  EXPECT_THAT([&] { batch.Commit(); }, RaisesError(errors::OperationFailed));
  EXPECT_EQ(winsys::ReadTextFile(contactsDir / "0.vcf"), Card("0", "Abel"));
  EXPECT_TRUE(fs::is_directory(contactsDir / (added + ".vcf")));
  EXPECT_EQ(VisibleNames(contactsDir), FileNames(contactsDir)) << "no staged copy is left";
}

// A batch that ends without its Commit, as when the run that saved into it
// failed, writes nothing: the session reads the cards as they were.
TEST_F(VdirStoreTest, ABatchLeftWithoutItsCommitDropsItsSaves) {
  const Ref<MAPIFolder> contacts = mail.Contacts();
  winsys::WriteTextFile(contactsDir / "a.vcf", Card("a", "Able"));
  const Ref<ContactItem> able = contacts->Items()->Item(1);
  {
    // The block ends without Commit, so the destructor has to drop both the new card and the edit
    // to the existing one.
    SaveBatch batch(mail.ns->Session());
    mail.SaveContact(contacts, "Jane", "Doe");
    able->SetProperty("FirstName", "Pat");
    able->Save();
  }
  // FileNames is used here and not VisibleNames, so a hidden staged copy would fail the
  // comparison.
  EXPECT_EQ(FileNames(contactsDir), (std::vector<std::string>{"a.vcf", "displayname"})) << "no staged copy is left";
  EXPECT_EQ(winsys::ReadTextFile(contactsDir / "a.vcf"), Card("a", "Able"));
  EXPECT_EQ(contacts->Items()->Count(), 1);
  // Asked of the same session without Reopen(), so the dropped edit must be gone from memory as
  // well as from the disk.
  EXPECT_EQ(mail.ns->GetItemFromID("a", Variant::Missing())->FullName(), "Able");

  // The store writes at once again.
  mail.SaveContact(contacts, "Jane", "Doe");
  // The three are a.vcf, displayname and the new card, which is in place without any Commit.
  EXPECT_EQ(FileNames(contactsDir).size(), 3u);
}

// A folder made while a batch is open is there whole with its name, even
// when the batch never commits, as when the run that made it is killed: the
// next run finds it by its name. A folder a killed run left half made, under
// its hidden name, goes when its parent is listed.
TEST_F(VdirStoreTest, AFolderMadeWhileABatchIsOpenKeepsItsNameWhenTheBatchIsDropped) {
  {
    SaveBatch batch(mail.ns->Session());
    mail.Contacts()->Folders()->Add("Customers");
  }
  // With a process ID of 4321 the name would be ".abc.vcf.4321.0.tmp": a dot, the final name, the
  // writer's process ID, a number and ".tmp". The ID must belong to no running process, or the
  // folder would count as still being made.
  const fs::path halfMade =
      contactsDir / (".abc.vcf." + std::to_string(winsys::test_support::GoneProcessId()) + ".0.tmp");
  fs::create_directory(halfMade);
  mail.Reopen();
  // Listing the subfolders is what removes the half-made one. It must not be counted either, so
  // just Customers is left.
  const Ref<Folders> folders = mail.Contacts()->Folders();
  ASSERT_EQ(folders->Count(), 1);
  EXPECT_EQ(folders->Item(1)->Name(), "Customers");
  EXPECT_FALSE(fs::exists(halfMade));
}

// A run killed before its batch committed leaves its staged copies: a
// listing of their folder removes them, and never those of a run that is
// still going, nor other programs' hidden files.
TEST_F(VdirStoreTest, TheStagedCopiesOfAWriterThatIsGoneGoWhenTheFolderIsListed) {
  const std::string gone = std::to_string(winsys::test_support::GoneProcessId());
  const std::string live = std::to_string(getpid());
  // Each name misses the removal rule in one way: a process that is still running (this one), no
  // process ID at all, an ID with a letter before it, a short hidden name of another kind, and a
  // plain visible file.
  const std::vector<std::string> kept = {".card.vcf." + live + ".3.tmp", ".card.vcf.tmp",
                                         ".card.vcf.x" + gone + ".0.tmp", ".swp.tmp", "displayname"};
  // This overwrites displayname too, which does no harm because only names are compared at the
  // end.
  for (const std::string& name : kept) winsys::WriteTextFile(contactsDir / name, "BEGIN:VCARD\r\n");
  winsys::WriteTextFile(contactsDir / (".card.vcf." + gone + ".0.tmp"), Card("card", "Card"));
  // A second leftover, with another card's name and a two-digit number, so the match cannot rest
  // on one card or on a single digit.
  winsys::WriteTextFile(contactsDir / (".other.vcf." + gone + ".12.tmp"), Card("other", "Other"));
  // The count triggers the cleaning and also shows that hidden files are not taken for contacts,
  // although two of them hold complete cards.
  EXPECT_EQ(mail.Contacts()->Items()->Count(), 0);
  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FileNames(contactsDir), expected);
}

TEST_F(VdirStoreTest, OnlyVcfFilesAreContactsAndOnesThatAreNotOneVCardAreLoggedOnceAndLeftAlone) {
  const std::string notACard = "just some notes\n";
  const std::string twoCards = Card("x", "Xavier") + Card("y", "Young");
  // The first two lines take 13 characters each with their line ends, and "UID:" takes 4, so 30
  // characters stop just before the UID's value and no END line follows.
  const std::string halfWritten = Card("h", "Half").substr(0, 30);
  winsys::WriteTextFile(contactsDir / "notes.txt", notACard);
  winsys::WriteTextFile(contactsDir / "a.vcf~", Card("a", "Backup"));
  winsys::WriteTextFile(contactsDir / "two.vcf", twoCards);
  winsys::WriteTextFile(contactsDir / "half.vcf", halfWritten);
  // A UTF-8 byte order mark before the card is accepted, so this file counts as a contact.
  winsys::WriteTextFile(contactsDir / "bom.vcf", "\xEF\xBB\xBF" + Card("bom", "Byte"));
  winsys::WriteTextFile(contactsDir / "a.vcf", Card("a", "Able"));

  const Ref<MAPIFolder> contacts = mail.Contacts();
  // The two are a.vcf and bom.vcf. Counting again and then saving gives the store further chances
  // to log the same files twice.
  EXPECT_EQ(contacts->Items()->Count(), 2);
  EXPECT_EQ(contacts->Items()->Count(), 2);
  mail.SaveContact(contacts, "Jane", "Doe");

  // Only half.vcf and two.vcf are reported. Files without the .vcf ending, such as notes.txt and
  // a.vcf~, are passed over without a log line.
  ASSERT_EQ(mail.logged.size(), 2u) << "one line a file, however often the folder is read";
  EXPECT_THAT(mail.logged[0], HasSubstr("contacts/half.vcf"));
  EXPECT_THAT(mail.logged[1], HasSubstr("contacts/two.vcf"));
  EXPECT_EQ(winsys::ReadTextFile(contactsDir / "notes.txt"), notACard);
  EXPECT_EQ(winsys::ReadTextFile(contactsDir / "two.vcf"), twoCards);
  EXPECT_EQ(winsys::ReadTextFile(contactsDir / "half.vcf"), halfWritten);
  EXPECT_EQ(mail.ns->GetItemFromID("bom", Variant::Missing())->GetProperty("LastName").ToString(), "Byte");
  EXPECT_THAT([&] { mail.ns->GetItemFromID("half", Variant::Missing()); }, RaisesError(errors::ItemUnreadable))
      << "there, but not readable: not a deleted contact";
  EXPECT_THAT([&] { mail.ns->GetItemFromID("a.vcf~", Variant::Missing()); }, RaisesError(errors::ObjectDeleted));
}

// A card larger than a contact can be (a program's runaway note, a file
// dropped into the folder) is not read: listing the folder skips it with one
// line naming it and its size, and opening it says why it cannot be opened.
TEST_F(VdirStoreTest, ACardLargerThanAContactCanBeIsNeitherReadNorListed) {
  // The note alone is as long as the limit, so the lines around it push the card over.
  const std::string huge = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:huge\r\nFN:Huge\r\nNOTE:" +
                           std::string(errors::kLargestCardBytes, 'x') + "\r\nEND:VCARD\r\n";
  winsys::WriteTextFile(contactsDir / "huge.vcf", huge);
  winsys::WriteTextFile(contactsDir / "a.vcf", Card("a", "Able"));

  const Ref<MAPIFolder> contacts = mail.Contacts();
  EXPECT_EQ(contacts->Items()->Count(), 1);
  // Counted a second time so that the single log line below also proves the file is not reported
  // on each listing.
  EXPECT_EQ(contacts->Items()->Count(), 1);
  ASSERT_EQ(mail.logged.size(), 1u);
  EXPECT_THAT(mail.logged[0], HasSubstr("contacts/huge.vcf holds " + std::to_string(huge.size()) + " bytes"));
  EXPECT_THAT([&] { mail.ns->GetItemFromID("huge", Variant::Missing()); },
              RaisesError(errors::ItemUnreadable, errors::kSource,
                          "The item cannot be opened: contacts/huge.vcf holds " + std::to_string(huge.size()) +
                              " bytes, more than a contact can (1048576); it is not read."));
  EXPECT_EQ(winsys::ReadTextFile(contactsDir / "huge.vcf").size(), huge.size()) << "left as it is";
}

TEST_F(VdirStoreTest, ACardInUtf8FormThatIsNoCharacterIsLoggedAndLeftAlone) {
  // C0 AF is an overlong two-byte form of "/" (2F), which UTF-8 forbids. The card is well formed
  // otherwise, so the encoding alone must make it unreadable.
  const std::string overlong =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:o\r\nFN:a\xC0\xAF\r\nN:a\xC0\xAF;;;;\r\nEND:VCARD\r\n";
  winsys::WriteTextFile(contactsDir / "o.vcf", overlong);
  winsys::WriteTextFile(contactsDir / "a.vcf", Card("a", "Able"));

  const Ref<Items> items = mail.Contacts()->Items();
  ASSERT_EQ(items->Count(), 1);
  EXPECT_EQ(items->Item(1)->EntryID(), "a");
  ASSERT_EQ(mail.logged.size(), 1u);
  EXPECT_THAT(mail.logged[0], HasSubstr("contacts/o.vcf: not a single vCard that can be read"));
  EXPECT_EQ(winsys::ReadTextFile(contactsDir / "o.vcf"), overlong);
}

// Folders the fixture made must let the unprivileged user in.
void OpenToOthers(const fs::path& folder) {
  // The add option keeps the bits already set. Others may list and enter the folder but not write
  // to it, which the failing Save in the next test depends on.
  fs::permissions(folder, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
}

TEST_F(VdirStoreTest, ACardThatMayNotBeReadAndAFolderThatMayNotBeWrittenArePermissionErrors) {
  const Ref<MAPIFolder> contacts = mail.Contacts();
  // Made while the test still has its full rights, so that Save is the only step of this item left
  // to be refused.
  const Ref<ContactItem> item = contacts->Items()->Add(olContactItem);
  item->SetProperty("LastName", "Doe");
  winsys::WriteTextFile(contactsDir / "a.vcf", Card("a", "Able"));
  fs::permissions(contactsDir / "a.vcf", fs::perms::none);
  // Each directory on the way to the card is opened. Otherwise the unprivileged user would be
  // stopped higher up, and the error would not be about the card.
  OpenToOthers(mail.Root().parent_path());
  OpenToOthers(mail.Root());
  OpenToOthers(contactsDir);

  // Comes after the files and modes are set up, which need the owner's rights. Root may read a
  // file whatever its mode, so the checks below mean something only with those rights dropped.
  const winsys::test_support::ScopedUnprivileged unprivileged;
  if (!unprivileged.Active()) GTEST_SKIP() << "root cannot drop its rights here";
  EXPECT_EQ(contacts->Items()->Count(), 0) << "a card that may not be read is left out, not the folder";
  ASSERT_EQ(mail.logged.size(), 1u);
  EXPECT_THAT(mail.logged[0], HasSubstr("contacts/a.vcf: Permission denied"));
  EXPECT_THAT([&] { mail.ns->GetItemFromID("a", Variant::Missing()); }, RaisesError(automation::errors::PermissionDenied));
  EXPECT_THAT([&] { item->Save(); }, RaisesError(automation::errors::PermissionDenied))
      << "a folder that may not be written";
}

// A file where the store, a folder above it or one of its address books
// should be is named as the file it is.
TEST_F(VdirStoreTest, AFileWhereAFolderShouldBeIsNamedAsAFile) {
  const fs::path file = mail.Root() / "book";
  winsys::WriteTextFile(file, "not a folder");
  const std::string named = file.string() + " is a file, not a folder";
  // The second root lies beneath the file. The message must still name the file itself, not the
  // longer path that was asked for.
  for (const fs::path& root : {file, file / "mail"}) {
    SCOPED_TRACE(root.string());
    EXPECT_THAT([&] { OpenVdirStore(root); },
                RaisesError(automation::errors::PathFileAccessError, errors::kSource, named));
  }
  // Here the root is a proper folder and the file stands where an address book would be, named
  // relative to the root.
  EXPECT_THAT([&] { OpenVdirStore(mail.Root())->ListFiles("book"); },
              RaisesError(automation::errors::PathFileAccessError, errors::kSource, named));
}

TEST(MailStoreRootTest, ComesFromItsVariableOrTheDataHome) {
  const winsys::test_support::ScopedEnvironment dataHome("XDG_DATA_HOME", "/data");
  {
    const winsys::test_support::ScopedEnvironment unset("PELLAMOR_MAIL_STORE", std::nullopt);
    EXPECT_EQ(winsys::MailStoreRoot(), fs::path("/data/pellamor/mail"));
  }
  // XDG_DATA_HOME is still set here, so this shows that the store's own variable wins. Its value
  // is used as it stands, while the data home has "pellamor/mail" added to it.
  const winsys::test_support::ScopedEnvironment set("PELLAMOR_MAIL_STORE", "/elsewhere/mail");
  EXPECT_EQ(winsys::MailStoreRoot(), fs::path("/elsewhere/mail"));
}

}  // namespace
}  // namespace pellamor::mail
