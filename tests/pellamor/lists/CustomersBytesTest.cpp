// The exact bytes that the customers collection writes: a save file of a
// query's records, the same file again after loading it back, and the
// request of a commit that adds, modifies and leaves records alone. Each is compared
// whole with the text kept beside this test, so that no change in how the
// library writes (however it is made faster) alters a byte that the product
// or a client's saved files see. A mismatch leaves the text written in the
// temporary folder, named in the failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pellamor/base/Address.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/lists/CreditCard.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ScriptedProcessor;

namespace fs = std::filesystem;

fs::path FixturePath(const std::string& name) {
  const char* root = std::getenv("PELLAMOR_TEST_SOURCE_DIR");
  return fs::path(root ? root : ".") / "lists" / "fixtures" / name;
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The product's answer to a commit that matches no request: the members keep
// their states, so the request is all that the commit shows.
constexpr const char* kNoMatchResponse =
    "<?xml version=\"1.0\" ?>\r\n<FWXML>\r\n<FWXMLMsgsRs>\r\n<CustomerAddRs requestID=\"0\" statusCode=\"0\" "
    "statusSeverity=\"Info\" statusMessage=\"Status OK\"/>\r\n</FWXMLMsgsRs>\r\n</FWXML>\r\n";

class CustomersBytes : public test_support::SessionTest {
protected:
  void SetUp() override {
    SetVersion("3.0", "3");
    folder_ = fs::temp_directory_path() / ("pellamor-bytes-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    SessionTest::TearDown();
  }

  // The fixture's customers, as a query answers them.
  Ref<Customers> Queried() {
    processor_->Answer(ReadWhole(FixturePath("customers-response.xml")));
    const Ref<Customers> customers = New<Customers>();
    customers->SetIsMaster(true);
    EXPECT_EQ(customers->GetAll(), 3);
    return customers;
  }

  std::string SavedText(Customers& customers, const std::string& name) {
    const fs::path file = folder_ / name;
    customers.SaveToXml(file.string());
    return ReadWhole(file);
  }

  // Compares with the kept text; a mismatch keeps the written text apart.
  void ExpectSameAsFixture(const std::string& written, const std::string& fixture) {
    const std::string expected = ReadWhole(FixturePath(fixture));
    if (written == expected) return;
    const fs::path kept = fs::temp_directory_path() / ("written-" + fixture);
    std::ofstream(kept, std::ios::binary) << written;
    ADD_FAILURE() << fixture << " differs; the text written is in " << kept.string();
  }

  // With ErrorMode off, the unanswered members are entries in Errors.
  std::string CommitRequest(Customers& customers) {
    Session().errorMode = false;
    processor_->Answer(kNoMatchResponse);
    customers.Commit();
    return processor_->Calls().back().request;
  }

  Ref<ScriptedProcessor> processor_ = ScriptedProcessor::InstallInSession();
  fs::path folder_;
};

TEST_F(CustomersBytes, ASaveFileOfQueriedCustomersKeepsItsBytes) {
  const Ref<Customers> customers = Queried();
  ExpectSameAsFixture(SavedText(*customers, "saved.xml"), "customers-saved.xml");
}

TEST_F(CustomersBytes, ALoadedSaveFileSavesToItsOwnBytes) {
  const Ref<Customers> loaded = New<Customers>();
  loaded->LoadFromXml(FixturePath("customers-saved.xml").string());
  ASSERT_EQ(loaded->Count(), 3);
  ExpectSameAsFixture(SavedText(*loaded, "resaved.xml"), "customers-saved.xml");
}

TEST_F(CustomersBytes, ACommitOfNewChangedAndCleanCustomersKeepsItsRequest) {
  const Ref<Customers> customers = Queried();
  const Ref<Customer> changed = customers->Item(Variant(3));
  changed->SetProperty("Phone", Variant("555-0199 <day>"));
  changed->BillTo()->SetCity("Saint-Étienne");
  changed->SetCreditLimit(Currency::Parse("0"));

  const Ref<Customer> added = customers->Add({.Name = "New & Co"});
  for (const char* property : {"CompanyName", "FirstName", "LastName", "Email", "Notes"})
    added->SetProperty(property, Variant(std::string(property) + " of \"New\" & Co"));
  added->SetProperty("JobStartDate", Variant(automation::Date::FromSerial(45000.75)));
  added->SetProperty("OpeningBalance", Variant(Currency::Parse("-1234.57")));
  added->ShipTo()->SetLine1("1 Quay");
  added->ShipTo()->SetState("ON");
  added->CreditCard()->SetCardNumber("5500000000000004");
  added->CreditCard()->SetExpirationMonth(3);
  ExpectSameAsFixture(CommitRequest(*customers), "customers-commit-request.xml");
}

}  // namespace
}  // namespace pellamor
