// The vdir is shared with other programs, and with other runs of ours: what
// they do to a contact's file while we hold it, what they leave in a folder,
// and two of them saving the same contact at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <set>
#include <thread>

#include "platform/automation/Dispatch.h"
#include "platform/mail/MailErrors.h"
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

// Each test gets a fresh fixture of its own, so files and folders made in one test are not seen by
// the next.
class OtherProgramsTest : public ::testing::Test {
protected:
  MailFixture mail;
  // Must stay below mail: members are initialised in the order they are declared, and this path is
  // built from mail.Root().
  fs::path contactsDir = mail.Root() / kContactsFolderID;
};

// The whole name goes into FN and also into the family part of N, so "Plain" gives "N:Plain;;;;".
// With no REV line, the card's text says nothing about when it was last changed.
std::string CardWithoutRev(const std::string& uid, const std::string& name) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + name + "\r\nN:" + name + ";;;;\r\nEND:VCARD\r\n";
}

// Sets a file's modification time from a date serial, which counts days. Serial 25,569 is 1
// January 1970, where sys_seconds starts, so 25,570.5 becomes 1.5 * 86,400 = 129,600 seconds.
// Rounding matters because a time of day is seldom exact as a fraction in a double, and cutting it
// off could lose a second.
void SetFileTime(const fs::path& file, automation::Date utc) {
  const auto seconds = std::chrono::seconds(static_cast<int64_t>(std::llround((utc.Serial() - 25'569.0) * 86'400.0)));
  // The file clock's epoch is left to the implementation, so the system time has to be converted
  // rather than its count used as it is.
  fs::last_write_time(file, fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(seconds)));
}

TEST_F(OtherProgramsTest, ASaveNeverOverwritesNorRemakesWhatAnotherProgramChangedOrRemoved) {
  const Ref<ContactItem> item = mail.SaveContact(mail.Contacts(), "Jane", "Doe");
  const fs::path file = contactsDir / (item->EntryID() + ".vcf");
  struct Case {
    const char* label;
    std::function<void()> outside;
  };
  // The order matters: both cases share one item and one file, and the first reads that file, so
  // the removal has to come last.
  const Case cases[] = {
      {"edited in place", [&] { winsys::WriteTextFile(file, winsys::ReadTextFile(file) + "\r\n"); }},
      {"removed", [&] { fs::remove(file); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The property is set before the outside change, so the item already holds an unsaved edit
    // when its file changes under it.
    item->SetProperty("JobTitle", "Boss");
    const std::string before = fs::exists(file) ? winsys::ReadTextFile(file) : "";
    c.outside();
    // A missing file counts as empty text. After a removal the comparison below therefore also
    // fails if the save wrote the card anew.
    const std::string after = fs::exists(file) ? winsys::ReadTextFile(file) : "";
    EXPECT_THAT([&] { item->Save(); }, RaisesError(errors::ChangedElsewhere));
    EXPECT_EQ(fs::exists(file) ? winsys::ReadTextFile(file) : "", after) << "nothing written";
    // Shows that the outside step really changed the file; without that the refusal above would
    // prove little.
    EXPECT_NE(before, after);
  }
}

TEST_F(OtherProgramsTest, ACardWithoutRevOrEditedByHandIsAsNewAsItsFile) {
  const automation::Date later = automation::Date::FromParts(2027, 3, 1, 10, 0, 0);
  winsys::WriteTextFile(contactsDir / "norev.vcf", CardWithoutRev("norev", "Plain"));
  // Done after the write, since writing the file sets its time as well.
  SetFileTime(contactsDir / "norev.vcf", later);
  const Ref<ContactItem> saved = mail.SaveContact(mail.Contacts(), "Jane", "Doe");
  const automation::Date revision = saved->LastModificationTime();
  const fs::path savedFile = contactsDir / (saved->EntryID() + ".vcf");
  // A serial counts days, so 1.0 / 86'400.0 is one second.
  SetFileTime(savedFile, automation::Date::FromSerial(revision.Serial() - 1.0 / 86'400.0));
  const Ref<Items> items = mail.Contacts()->Items();
  EXPECT_EQ(saved->LastModificationTime(), revision) << "written by us, a moment apart: its REV";

  // Only a line break is added, so any REV in the card still gives the old time and the file's own
  // time is the only sign of the edit.
  winsys::WriteTextFile(savedFile, winsys::ReadTextFile(savedFile) + "\r\n");
  SetFileTime(savedFile, later);
  mail.Contacts()->Items();
  // Local time minus UTC, in days: two hours ahead is about 0.083. File times were set in UTC
  // while the item reports local time, hence the sum below. The tolerance, 1 / 1,440 of a day, is
  // one minute.
  const double offset = winsys::CurrentClock().Now().Serial() - winsys::CurrentClock().UtcNow().Serial();
  for (const std::string& id : {std::string("norev"), saved->EntryID()}) {
    SCOPED_TRACE(id);
    const Ref<ContactItem> item = mail.ns->GetItemFromID(id, Variant::Missing());
    EXPECT_NEAR(item->LastModificationTime().Serial(), later.Serial() + offset, 1.0 / 1'440.0);
  }
}

// The name another program shows a card by (FN) stays as it wrote it when
// a save changes something else, and follows the names when they change.
TEST_F(OtherProgramsTest, ASaveKeepsTheShownNameAnotherProgramWroteUnlessANameChanged) {
  struct Case {
    const char* label;
    const char* names;  // the card's FN and N lines
    std::vector<std::pair<const char*, const char*>> changes;  // property, value
    const char* shown;  // the FN line after the save
  };
  // Writing a name with the value it already has is no change: LastName "Public" over "Public"
  // keeps "Dr. Jane Public". "Smith" rebuilds FN from N, whose prefix part is empty, so "Dr."
  // goes. With both names emptied there is nothing to build from, and the old FN stays.
  const Case cases[] = {
      {"no N at all", "FN:Solo Person\r\n", {{"JobTitle", "Owner"}}, "FN:Solo Person\r\n"},
      {"a title and a suffix", "FN:Dr. Jane Q. Public III\r\nN:Public;Jane;Q.;Dr.;III\r\n", {{"JobTitle", "Owner"}},
       "FN:Dr. Jane Q. Public III\r\n"},
      {"a middle name FN leaves out", "FN:Łukasz Żółkiewski\r\nN:Żółkiewski;Łukasz;Maria;;\r\n",
       {{"Email1Address", "l@example.com"}}, "FN:Łukasz Żółkiewski\r\n"},
      {"the same name written again", "FN:Dr. Jane Public\r\nN:Public;Jane;;;\r\n", {{"LastName", "Public"}},
       "FN:Dr. Jane Public\r\n"},
      {"the last name changed", "FN:Dr. Jane Public\r\nN:Public;Jane;;;\r\n", {{"LastName", "Smith"}},
       "FN:Jane Smith\r\n"},
      {"every name emptied", "FN:Solo Person\r\nN:Person;Solo;;;\r\n", {{"FirstName", ""}, {"LastName", ""}},
       "FN:Solo Person\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const fs::path file = contactsDir / "other.vcf";
    winsys::WriteTextFile(file, std::string("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:other\r\n") + c.names + "END:VCARD\r\n");
    const Ref<ContactItem> item = mail.ns->GetItemFromID("other", Variant::Missing());
    for (const auto& [property, value] : c.changes) item->SetProperty(property, Variant(value));
    item->Save();
    // The expected text ends in CR LF, so a longer name that merely starts the same way does not
    // match.
    EXPECT_THAT(winsys::ReadTextFile(file), HasSubstr(c.shown));
    fs::remove(file);
  }
}

// A card another program wrote with a mark that turns the direction of its
// text, or an escape sequence, is read without them, whole sequences
// included, and saved again: what the mail layer refuses in a value never
// keeps the card from being saved.
TEST_F(OtherProgramsTest, ACardWithDirectionMarksAndEscapeSequencesIsReadWithoutThemAndSaved) {
  const fs::path file = contactsDir / "marked.vcf";
  // The literals are split because a hex escape takes in every hex digit that follows: without the
  // break, the "A" of "Acme" would be read as part of the byte before it.
  winsys::WriteTextFile(file, "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:marked\r\nFN:Jane Doe\r\nN:Doe;Jane;;;\r\n"
                              "ORG:\xE2\x81\xA6" "Acme \xE2\x80\xAE" "Marine\r\n"
                              "TEL;TYPE=work:555\x1B[31m0101\r\nEND:VCARD\r\n");
  const Ref<ContactItem> item = mail.ns->GetItemFromID("marked", Variant::Missing());
  EXPECT_EQ(item->GetProperty("CompanyName").ToString(), "Acme Marine");
  // Dropping the escape character alone would leave "555[31m0101"; the whole sequence has to go.
  EXPECT_EQ(item->GetProperty("BusinessTelephoneNumber").ToString(), "5550101");
  item->SetProperty("JobTitle", Variant("Buyer"));
  EXPECT_NO_THROW(item->Save());
  const std::string saved = winsys::ReadTextFile(file);
  EXPECT_THAT(saved, HasSubstr("ORG:Acme Marine"));
  EXPECT_THAT(saved, HasSubstr("5550101"));
  EXPECT_THAT(saved, ::testing::Not(HasSubstr("\x1B")));
}

// A card is filed under its people's names, else its company, else the name
// it is shown by, which is all that some programs write.
TEST_F(OtherProgramsTest, ACardIsFiledUnderTheNameItIsShownByWhenItHasNoOther) {
  struct Case {
    const char* names;  // the card's name lines
    const char* fileAs;
  };
  // N gives "last, first", and the escaped comma in FN is unescaped before use. X-FILE-AS, where
  // present, is taken rather than the shown name.
  const Case cases[] = {
      {"FN:Solo Person\r\n", "Solo Person"},
      {"FN:Smith\\, Jr.\r\n", "Smith, Jr."},
      {"FN:Solo Person\r\nN:Person;Solo;;;\r\n", "Person, Solo"},
      {"FN:Solo Person\r\nORG:Acme Ltd\r\n", "Acme Ltd"},
      {"FN:Solo Person\r\nX-FILE-AS:Filed\r\n", "Filed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    winsys::WriteTextFile(contactsDir / "other.vcf",
                          std::string("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:other\r\n") + c.names + "END:VCARD\r\n");
    EXPECT_EQ(mail.ns->GetItemFromID("other", Variant::Missing())->FileAs(), c.fileAs);
    // The filter has to agree with FileAs(), including for a value that itself holds a comma, such
    // as "Smith, Jr.".
    const Ref<ContactItem> found = mail.Contacts()->Items()->Find(std::string("[FileAs] = '") + c.fileAs + "'");
    EXPECT_EQ(found ? found->EntryID() : "", "other");
  }
}

TEST_F(OtherProgramsTest, AContactInDeletedItemsIsNotInTheFolderItLeftNorInAnotherStore) {
  const Ref<ContactItem> item = mail.SaveContact(mail.Contacts(), "Jane", "Doe");
  const std::string id = item->EntryID();
  const std::string store = mail.Contacts()->StoreID();
  EXPECT_EQ(mail.Contacts()->ItemByEntryID(id)->FullName(), "Jane Doe");
  EXPECT_EQ(mail.ns->GetItemFromID(id, store)->FullName(), "Jane Doe");
  // The contact exists, but not in the store named here, and that gives the same error as an ID
  // that is gone.
  EXPECT_THAT([&] { mail.ns->GetItemFromID(id, "0123456789ABCDEF0123456789ABCDEF"); }, RaisesError(errors::ObjectDeleted));
  // The first ID would lead to the existing contact if it were simply joined to the folder's path.
  // The second is built with an explicit length of 8 so that its final NUL stays in the string.
  for (const std::string& elsewhere : {"../" + std::string(kContactsFolderID) + "/" + id, std::string("storeid\0", 8)})
    EXPECT_THAT([&] { mail.DeletedItems()->ItemByEntryID(elsewhere); }, RaisesError(errors::ObjectDeleted));

  item->Delete();
  EXPECT_THAT([&] { mail.Contacts()->ItemByEntryID(id); }, RaisesError(errors::ObjectDeleted));
  EXPECT_EQ(mail.DeletedItems()->ItemByEntryID(id)->FullName(), "Jane Doe");
  // The ID survives the move to Deleted Items; only the parent changes.
  EXPECT_EQ(mail.ns->GetItemFromID(id, store)->Parent()->EntryID(), kDeletedItemsFolderID) << "found where it is";
}

TEST_F(OtherProgramsTest, ALinkedLoopIsNotFollowedAndAFolderLinkedAwayIsGone) {
  const Ref<MAPIFolder> customers = mail.Contacts()->Folders()->Add("Customers");
  // The link leads back to the root, which holds the contacts folder and so the link again:
  // following it would never end.
  fs::create_directory_symlink(mail.Root(), mail.Root() / kContactsFolderID / "loop");
  EXPECT_EQ(mail.Contacts()->Folders()->Count(), 1);
  // An ID that matches nothing gives the search no early way out.
  EXPECT_THAT([&] { mail.ns->GetItemFromID("nobody", Variant::Missing()); }, RaisesError(errors::ObjectDeleted));

  fs::remove_all(mail.Root() / kContactsFolderID / customers->EntryID());
  // The folder's name still exists on disk but leads nowhere, while customers still refers to it.
  fs::create_symlink("dangling", mail.Root() / kContactsFolderID / customers->EntryID());
  EXPECT_THAT([&] { customers->Items(); }, RaisesError(errors::ObjectDeleted));
  EXPECT_EQ(mail.Contacts()->Items()->Count(), 0);
}

// Two programs save the same contact over and over, each from its own read:
// every save that reports success is in the file, later saves built on it.
TEST_F(OtherProgramsTest, TwoProgramsSavingOneContactLoseNoSaveThatSucceeded) {
  const std::string id = mail.SaveContact(mail.Contacts(), "Jane", "Doe")->EntryID();
  constexpr int kSaves = 60;
  std::atomic<int> succeeded{0};
  // Each thread inserts only into the set at its own index, and the vector is sized before they
  // start, so no lock is needed.
  std::vector<std::set<std::string>> landed(2);
  const auto program = [&](int which) {
    // Each thread opens its own application and store over the same root, so the two meet only in
    // the files.
    const auto app = automation::New<Application>(OpenVdirStore(mail.Root()), [](const std::string&) {});
    const Ref<NameSpace> ns = app->GetNamespace("MAPI");
    for (int save = 0; save < kSaves; ++save) {
      // The closing semicolon keeps marks apart: "0:1;" is not found inside "0:10;", as "0:1"
      // would be.
      const std::string mark = std::to_string(which) + ":" + std::to_string(save) + ";";
      try {
        // Fetched anew on every pass, so that the mark is appended to a body that may already hold
        // the other thread's.
        const Ref<ContactItem> item = ns->GetDefaultFolder(olFolderContacts)->ItemByEntryID(id);
        item->SetProperty("Body", item->GetProperty("Body").ToString() + mark);
        item->Save();
        // Reached only if Save did not throw, so a refused save leaves no mark to look for.
        landed[static_cast<size_t>(which)].insert(mark);
        ++succeeded;
      } catch (const automation::ComError& failure) {
        // Being refused because the other thread saved first is the one failure allowed here.
        EXPECT_EQ(failure.Number(), errors::ChangedElsewhere) << failure.Description();
      }
    }
  };
  std::thread first(program, 0), second(program, 1);
  first.join();
  second.join();

  const std::string body = mail.ns->GetItemFromID(id, Variant::Missing())->GetProperty("Body").ToString();
  // If every save were refused, the loop below would have nothing to check and would pass.
  EXPECT_GT(succeeded.load(), 0);
  for (const std::set<std::string>& marks : landed)
    for (const std::string& mark : marks) EXPECT_THAT(body, HasSubstr(mark));
}

// Deleted Items is a folder of mail, whatever lands in it; a contact folder
// deleted into it still holds contacts.
TEST_F(OtherProgramsTest, DeletedItemsHoldsMailAndTheFoldersDeletedIntoItContacts) {
  const Ref<MAPIFolder> deleted = mail.ns->GetDefaultFolder(olFolderDeletedItems);
  const Ref<MAPIFolder> customers = mail.Contacts()->Folders()->Add("Customers");
  customers->Delete();
  EXPECT_EQ(deleted->DefaultItemType(), olMailItem);
  // The reference taken before the deletion goes on working and reports its new parent.
  EXPECT_EQ(customers->Parent(), deleted);
  EXPECT_EQ(customers->DefaultItemType(), olContactItem);
  EXPECT_EQ(mail.Contacts()->DefaultItemType(), olContactItem);
}

TEST_F(OtherProgramsTest, TheMembersThatTheWizardsCall) {
  const Ref<MAPIFolder> customers = mail.Contacts()->Folders()->Add("Customers");
  EXPECT_EQ(customers->DefaultItemType(), olContactItem);
  EXPECT_EQ(customers->FolderPath(), "\\\\Personal Folders\\Contacts\\Customers");
  // Called by name through Invoke, and compared by address: the parent must be the very same
  // object, not an equal one.
  EXPECT_EQ(automation::Invoke(Ref<automation::Object>(mail.Contacts()), "Parent").ToObject().get(), mail.ns.get())
      << "the namespace holds the folders at the top";
  EXPECT_EQ(automation::Invoke(Ref<automation::Object>(customers), "Parent").ToObject().get(), mail.Contacts().get());

  const Ref<ContactItem> item = mail.SaveContact(mail.Contacts(), "Jane", "Doe");
  // Move hands back the same item, not a copy, so the caller's reference follows the contact into
  // its new folder.
  EXPECT_EQ(item->Move(customers), item);
  EXPECT_EQ(item->Parent(), customers);
  EXPECT_EQ(mail.Contacts()->Items()->Count(), 0);
  EXPECT_EQ(customers->Items()->Count(), 1);
  // On disk the subfolder is a directory named by its entry ID, and the card keeps its file name
  // when it moves.
  EXPECT_TRUE(fs::exists(contactsDir / customers->EntryID() / (item->EntryID() + ".vcf")));
  EXPECT_THAT([&] { item->Move(nullptr); }, RaisesError(automation::errors::InvalidProcedureCall));
}

}  // namespace
}  // namespace pellamor::mail
