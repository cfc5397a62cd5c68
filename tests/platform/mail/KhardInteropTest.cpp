// The vdir is shared with real contact managers: khard (a Debian package that
// scripts/setup installs) must list what we write and we must read what it
// writes, and the sample configuration in examples/ must find the store where
// it lies by default.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <optional>

#include "platform/mail/ContactCard.h"
#include "platform/system/TextFile.h"
#include "tests/platform/mail/MailTestSupport.h"

namespace pellamor::mail {
namespace {

namespace fs = std::filesystem;
using automation::Ref;
using test_support::MailFixture;
using winsys::test_support::ScopedEnvironment;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

// The sample configuration that the README gives.
fs::path SampleConfig() {
  const char* tests = std::getenv("PELLAMOR_TEST_SOURCE_DIR");  // tests/platform in the tree
  return fs::path(tests ? tests : "tests/platform") / ".." / ".." / "examples" / "khard.conf";
}

class KhardInteropTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::system("command -v khard >/dev/null 2>&1") != 0) FAIL() << "khard is missing: run scripts/setup";
    winsys::WriteTextFile(config, "[addressbooks]\n[[contacts]]\npath = " + (mail.Root() / kContactsFolderID).string() +
                                      "\n[general]\neditor = /bin/true\nmerge_editor = /bin/true\n"
                                      "[vcard]\npreferred_version = 4.0\n");
  }

  // What khard writes to its standard output.
  std::string KhardOutput(const std::string& arguments) {
    const std::string command =
        shellSetup + "khard -c '" + config.string() + "' " + arguments + " </dev/null 2>/dev/null";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
  }

  // The lines of khard's machine-readable output (the ones with tabs).
  std::vector<std::string> Khard(const std::string& arguments) {
    const std::string output = KhardOutput(arguments);
    std::vector<std::string> lines;
    for (size_t start = 0, end; start < output.size(); start = end + 1) {
      end = output.find('\n', start);
      if (end == std::string::npos) end = output.size();
      const std::string line = output.substr(start, end - start);
      if (line.find('\t') != std::string::npos) lines.push_back(line);
    }
    return lines;
  }

  MailFixture mail;
  winsys::test_support::TemporaryFolder temp;
  fs::path config = temp.Path() / "khard.conf";
  std::string shellSetup;  // what the shell runs before khard
};

TEST_F(KhardInteropTest, KhardListsTheContactsThatWeWrite) {
  const Ref<MAPIFolder> contacts = mail.Contacts();
  const Ref<ContactItem> jane = mail.SaveContact(contacts, "Jane", "Doe");
  jane->SetProperty("BusinessTelephoneNumber", "+1 555 0100");
  jane->SetProperty("MobileTelephoneNumber", "+1 555 0101");
  jane->SetProperty("Email1Address", "jane@example.com");
  jane->Save();
  const Ref<ContactItem> pat = mail.SaveContact(contacts, "Pat", "O'Neill");
  pat->SetProperty("Email2Address", "pat@example.com");
  pat->Save();

  EXPECT_THAT(Khard("list -p"), UnorderedElementsAre(jane->EntryID() + "\tJane Doe\tcontacts",
                                                     pat->EntryID() + "\tPat O'Neill\tcontacts"));
  EXPECT_THAT(Khard("phone -p"),
              UnorderedElementsAre("+1 555 0100\tJane Doe\twork", "+1 555 0101\tJane Doe\tcell"));
  // The first address is the preferred one, marked as vCard 4.0 marks it.
  EXPECT_THAT(Khard("email -p"), UnorderedElementsAre("jane@example.com\tJane Doe\tpref=1",
                                                      "pat@example.com\tPat O'Neill\tpref=2"));
}

TEST_F(KhardInteropTest, WeReadAContactThatKhardMade) {
  const fs::path input = temp.Path() / "new.yaml";
  winsys::WriteTextFile(input, "First name : Ada\nLast name : Lovelace\nOrganisation : Analytical Engines\n"
                               "Phone :\n    cell : +44 20 1234\n    work : +44 20 9999\n"
                               "Email :\n    work : ada@example.com\n");
  Khard("new -a contacts -i '" + input.string() + "'");

  const Ref<Items> items = mail.Contacts()->Items();
  ASSERT_EQ(items->Count(), 1);
  const Ref<ContactItem> ada = items->Item(1);
  EXPECT_EQ(ada->FullName(), "Ada Lovelace");
  EXPECT_EQ(ada->GetProperty("CompanyName").ToString(), "Analytical Engines");
  EXPECT_EQ(ada->GetProperty("MobileTelephoneNumber").ToString(), "+44 20 1234");
  EXPECT_EQ(ada->GetProperty("BusinessTelephoneNumber").ToString(), "+44 20 9999");
  EXPECT_EQ(ada->GetProperty("Email1Address").ToString(), "ada@example.com");
  EXPECT_NE(ada->LastModificationTime(), kNoDate) << "khard stamps REV";

  ada->SetProperty("Department", "Computing");
  ada->Save();
  EXPECT_THAT(Khard("phone -p"), UnorderedElementsAre("+44 20 1234\tAda Lovelace\tcell", "+44 20 9999\tAda Lovelace\twork"));
}

// The sample configuration finds the store where it lies by default, with
// XDG_DATA_HOME set and unset, run as the README runs it: after the line that
// gives XDG_DATA_HOME its default where it is unset.
TEST_F(KhardInteropTest, TheSampleConfigurationListsTheContactsWhereTheStoreLiesByDefault) {
  const ScopedEnvironment home("HOME", (temp.Path() / "home").string());
  const ScopedEnvironment store("PELLAMOR_MAIL_STORE", std::nullopt);
  config = SampleConfig();
  shellSetup = "export XDG_DATA_HOME=\"${XDG_DATA_HOME:-$HOME/.local/share}\"; ";
  const std::optional<std::string> dataHomes[] = {std::nullopt, (temp.Path() / "data").string()};
  for (const std::optional<std::string>& dataHome : dataHomes) {
    SCOPED_TRACE(dataHome.value_or("XDG_DATA_HOME unset"));
    const ScopedEnvironment dataHomeVariable("XDG_DATA_HOME", dataHome);
    const Ref<MAPIFolder> contacts = Application::Open()->GetNamespace("MAPI")->GetDefaultFolder(olFolderContacts);
    const Ref<ContactItem> jane = mail.SaveContact(contacts, "Jane", dataHome ? "Set" : "Unset");
    EXPECT_THAT(Khard("list -p"), ElementsAre(jane->EntryID() + "\tJane " + (dataHome ? "Set" : "Unset") + "\tcontacts"));
  }
}

// khard rewrites the whole card when it saves an edit of one field: every
// property we map reads back as we wrote it, but the one edited.
TEST_F(KhardInteropTest, EveryMappedPropertySurvivesAnEditOfOneFieldInKhard) {
  const fs::path editor = temp.Path() / "edit-title.sh";
  winsys::WriteTextFile(editor, "#!/bin/sh\nsed -i 's/^Title *: .*/Title : Chief/' \"$1\"\n");
  fs::permissions(editor, fs::perms::owner_all);
  winsys::WriteTextFile(config, "[addressbooks]\n[[contacts]]\npath = " + (mail.Root() / kContactsFolderID).string() +
                                    "\n[general]\neditor = " + editor.string() +
                                    "\nmerge_editor = /bin/true\n[vcard]\npreferred_version = 4.0\n");
  const Ref<ContactItem> contact = mail.SaveContact(mail.Contacts(), "Jane", "Doe");
  const auto value = [](std::string_view name) {
    if (name == "Categories") return std::string("Customer, Key Account");
    if (name.find("Telephone") != std::string_view::npos || name.find("Fax") != std::string_view::npos)
      return "+1 555 " + std::to_string(name.size());
    if (name.find("Email") != std::string_view::npos) return std::string(name) + "@example.com";
    return std::string(name) + ", \xC3\xA9";
  };
  for (const std::string_view name : ContactPropertyNames())
    if (name != "Sensitivity") contact->SetProperty(std::string(name), value(name));
  contact->SetProperty("Sensitivity", int32_t{olPrivate});
  contact->Save();

  KhardOutput("edit -u " + contact->EntryID());

  mail.Reopen();
  const Ref<ContactItem> edited = mail.ns->GetItemFromID(contact->EntryID(), automation::Variant::Missing());
  EXPECT_EQ(edited->GetProperty("JobTitle").ToString(), "Chief") << "khard saved the edit";
  for (const std::string_view name : ContactPropertyNames()) {
    SCOPED_TRACE(std::string(name));
    if (name == "JobTitle") continue;
    if (name == "Sensitivity") EXPECT_EQ(edited->GetProperty("Sensitivity").ToLong(), olPrivate);
    else EXPECT_EQ(edited->GetProperty(std::string(name)).ToString(), value(name));
  }
}

// A card as a contact manager of each version writes it: folded lines, a
// quoted-printable note and street with line breaks, a group, and
// properties and parameters that the mail client does not know.
struct RoundTripCase {
  const char* version;
  const char* lineEnd;
};

std::string RoundTripCard(const RoundTripCase& c, const std::string& uid) {
  const std::string end = c.lineEnd;
  return "BEGIN:VCARD" + end + "VERSION:" + c.version + end + "UID:" + uid + end + "N:Doe;Jane;;;" + end +
         "FN:Jane Doe" + end + "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:first line=0D=0Asecond li=" + end +
         "ne caf=C3=A9" + end + "ADR;TYPE=home;ENCODING=QUOTED-PRINTABLE:;;1 Main St=0D=0AFlat 2;Town;;12345;" +
         end + "item1.TEL;TYPE=work:+1 555 0100" + end + "item1.X-ABLABEL:desk" + end +
         "X-UNKNOWN;X-PARAM=\"a:b\":kept as it was, folded over a line that is long enou" + end +
         " gh to need it" + end + "REV:20200101T000000Z" + end + "END:VCARD" + end;
}

// Read a card, change one field, save, and read it again with the layer and
// with khard: every property the card had is there as it was read.
TEST_F(KhardInteropTest, ACardOfEachVersionKeepsEverythingThroughAChangeOfOneField) {
  const RoundTripCase cases[] = {{"2.1", "\r\n"}, {"3.0", "\n"}, {"4.0", "\r\n"}};
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.version);
    const std::string uid = std::string("round-trip-") + c.version;
    const fs::path file = mail.Root() / kContactsFolderID / (uid + ".vcf");
    winsys::WriteTextFile(file, RoundTripCard(c, uid));
    const std::optional<std::vector<VCard>> before = ParseVCards(winsys::ReadTextFile(file));
    ASSERT_TRUE(before.has_value());

    const Ref<ContactItem> item = mail.ns->GetItemFromID(uid, automation::Variant::Missing());
    EXPECT_EQ(item->GetProperty("Body").ToString(), "first line\r\nsecond line caf\xC3\xA9");
    item->SetProperty("JobTitle", "Boss");
    item->Save();

    const std::optional<std::vector<VCard>> after = ParseVCards(winsys::ReadTextFile(file));
    ASSERT_TRUE(after.has_value());
    for (const VCardProperty& property : before->front().properties) {
      if (property.name == "REV") continue;
      const auto kept = std::find_if(after->front().properties.begin(), after->front().properties.end(),
                                     [&](const VCardProperty& p) {
                                       return p.group == property.group && p.name == property.name &&
                                              p.value == property.value && p.Types() == property.Types() &&
                                              p.parameters.size() == property.parameters.size();
                                     });
      EXPECT_NE(kept, after->front().properties.end()) << property.name << ":" << property.value;
    }
    mail.Reopen();
    EXPECT_EQ(mail.ns->GetItemFromID(uid, automation::Variant::Missing())->GetProperty("JobTitle").ToString(), "Boss");

    const std::string shown = KhardOutput("show --format yaml -u " + uid);
    EXPECT_THAT(shown, HasSubstr("Title: Boss"));
    EXPECT_THAT(shown, HasSubstr("Note: \"first line\\nsecond line caf\xC3\xA9\""));
    EXPECT_THAT(shown, HasSubstr("1 Main St\n            Flat 2"));
    EXPECT_THAT(shown, HasSubstr("+1 555 0100"));
  }
  EXPECT_EQ(Khard("list -p").size(), 3u) << "khard reads every card";
}

}  // namespace
}  // namespace pellamor::mail
