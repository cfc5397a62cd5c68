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

#include "pellamor/base/Address.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Fields.h"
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

// The first customer's saved form within a save file's text.
std::string FirstCustomerIn(const std::string& text) {
  const size_t start = text.find("<CustomerRet>");
  const size_t end = text.find("</CustomerRet>", start);
  return text.substr(start, end - start);
}

// A customer whose record was made, and its address, saves what the record
// holds: unchanged, the bytes its row writes; changed, its changes.
TEST_F(SavedFormsOfTheSampleCompany, CustomersWhoseRecordsWereMadeSaveWhatTheyHold) {
  const std::string kept = Kept("saved-customers.xml");
  const std::string keptFirst = FirstCustomerIn(kept);
  const auto customers = New<Customers>();
  customers->SetIncludeDataExtensions(true);
  ASSERT_EQ(customers->GetAll(), 40);
  const Ref<Customer> first = customers->Item(automation::Variant(1));
  const Ref<Address> billTo = first->BillTo();
  ASSERT_FALSE(billTo->Line2().empty());
  EXPECT_EQ(SavedText(*customers, "made.xml"), kept);

  struct Change {
    std::string element;
    std::string before;
    std::string after;
  };
  const Change changes[] = {
      {"Addr2", billTo->Line2(), "12 Quay Street & Co"},
      {"Phone", first->Phone(), "020-555-0199"},
  };
  billTo->SetLine2(changes[0].after);
  first->SetProperty(Fields<Customer>::Phone, changes[1].after);
  const std::string saved = SavedText(*customers, "changed.xml");
  std::string expected = keptFirst;
  for (const Change& change : changes) {
    const std::string element = "<" + change.element + ">";
    const size_t at = expected.find(element);
    ASSERT_NE(at, std::string::npos) << change.element;
    const size_t end = expected.find("</" + change.element + ">", at);
    expected.replace(at + element.size(), end - at - element.size(), xmlBldr::EscapeXML(change.after));
  }
  EXPECT_EQ(FirstCustomerIn(saved), expected);
  // The other members are as their rows wrote them.
  EXPECT_EQ(saved.substr(saved.find("</CustomerRet>")), kept.substr(kept.find("</CustomerRet>")));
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
