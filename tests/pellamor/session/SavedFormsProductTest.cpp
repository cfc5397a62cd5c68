// The save files of collections just read from the simulated product holding
// the sample company, compared byte for byte with the files kept in
// session/fixtures: customers and jobs with names in many scripts (characters
// of the product's code page written as references, others as they are, "&"
// escaped), addresses, empty fields and custom fields read beside them;
// items of every kind; checks with their lines; journal entries. A record
// written straight from the row it was read from writes what the same record
// wrote field by field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Items.h"
#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/JournalEntries.h"
#include "platform/fenwold/SampleCompany.h"
#include "platform/system/TextFile.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"
#include "tests/pellamor/transactions/Fixtures.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;

class SavedFormsOfTheSampleCompany : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 40, .postings = true});
    connection->Connect("", "Saved form tests", fwOpenModeDontCare);
  }

  // The save file of the collection's members from `start` to `end` (0: the
  // last), as its text.
  template <class Collection>
  std::string SavedText(Collection& collection, const std::string& name, int32_t start = 0, int32_t end = 0) {
    collection.SetXMLSaveStart(start);
    collection.SetXMLSaveEnd(end);
    const std::filesystem::path file = folder_.Path() / name;
    EXPECT_EQ(collection.SaveToXml(file.string()), 0);
    return winsys::ReadTextFile(file);
  }

  static std::string Kept(const std::string& name) { return test_support::FixtureIn("session/fixtures", name); }
};

TEST_F(SavedFormsOfTheSampleCompany, CustomersAndJobsReadWithTheirCustomFields) {
  const auto customers = New<Customers>();
  customers->SetIncludeDataExtensions(true);
  ASSERT_EQ(customers->GetAll(), 40);
  const std::string text = SavedText(*customers, "customers.xml");
  EXPECT_EQ(text, Kept("saved-customers.xml"));
  // Saved again, each member joins the form it kept.
  EXPECT_EQ(SavedText(*customers, "again.xml"), text);
}

TEST_F(SavedFormsOfTheSampleCompany, ItemsOfEveryKind) {
  const auto items = New<Items>();
  items->SetIncludeDataExtensions(true);
  ASSERT_GT(items->GetAll(), 0);
  EXPECT_EQ(SavedText(*items, "items.xml"), Kept("saved-items.xml"));
}

TEST_F(SavedFormsOfTheSampleCompany, ChecksWithTheirLines) {
  const auto checks = New<Checks>();
  ASSERT_GT(checks->GetAll(), 0);
  EXPECT_EQ(SavedText(*checks, "checks.xml"), Kept("saved-checks.xml"));
}

TEST_F(SavedFormsOfTheSampleCompany, AWindowOfJournalEntries) {
  const auto entries = New<JournalEntries>();
  ASSERT_GT(entries->GetAll(), 20);
  EXPECT_EQ(SavedText(*entries, "journal-entries.xml", 1, 20), Kept("saved-journal-entries.xml"));
}

}  // namespace
}  // namespace pellamor
