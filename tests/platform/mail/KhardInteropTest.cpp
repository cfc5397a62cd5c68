// The vdir is shared with real contact managers: khard (a Debian package that
// scripts/setup installs) must list what we write and we must read what it
// writes, and the sample configuration in examples/ must find the store where
// it lies by default.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/system/TextFile.h"
#include "tests/platform/mail/MailTestSupport.h"

namespace pellamor::mail {
namespace {

namespace fs = std::filesystem;
using automation::Ref;
using test_support::MailFixture;
using winsys::test_support::ScopedEnvironment;
using ::testing::ElementsAre;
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

  // The lines of khard's machine-readable output (the ones with tabs).
  std::vector<std::string> Khard(const std::string& arguments) {
    const std::string command = "khard -c '" + config.string() + "' " + arguments + " </dev/null 2>/dev/null";
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return lines;
    std::string output;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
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
  EXPECT_THAT(Khard("email -p"), UnorderedElementsAre(::testing::StartsWith("jane@example.com\tJane Doe"),
                                                      ::testing::StartsWith("pat@example.com\tPat O'Neill")));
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

TEST_F(KhardInteropTest, TheSampleConfigurationListsTheContactsWhereTheStoreLiesByDefault) {
  const ScopedEnvironment home("HOME", (temp.Path() / "home").string());
  const ScopedEnvironment dataHome("XDG_DATA_HOME", std::nullopt);
  const ScopedEnvironment store("PELLAMOR_MAIL_STORE", std::nullopt);
  const Ref<MAPIFolder> contacts = Application::Open()->GetNamespace("MAPI")->GetDefaultFolder(olFolderContacts);
  const Ref<ContactItem> jane = mail.SaveContact(contacts, "Jane", "Doe");

  config = SampleConfig();
  EXPECT_THAT(Khard("list -p"), ElementsAre(jane->EntryID() + "\tJane Doe\tcontacts"));
}

}  // namespace
}  // namespace pellamor::mail
