// Hostile input to the customers collection: responses that are not what
// the product sends, values far larger than any field, and save files that
// are not save files. Each ends in a clear error or an empty result, never a
// crash, a hang or a lost member.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using test_support::ResponseOf;
using test_support::ScriptedProcessor;

std::string HostileCustomerRet(const std::string& name, const std::string& extra = "") {
  return "<CustomerRet><ListID>80000001-1</ListID><EditSequence>1</EditSequence><Name>" + name +
         "</Name><FullName>" + name + "</FullName>" + extra + "</CustomerRet>";
}

std::string CustomerAnswer(const std::string& rets) {
  return ResponseOf("<CustomerQueryRs requestID=\"1\" statusCode=\"0\" statusSeverity=\"Info\" "
                    "statusMessage=\"Status OK\">" +
                    rets + "</CustomerQueryRs>\r\n");
}

class CustomersRobustness : public test_support::SessionTest {
protected:
  void SetUp() override {
    SetVersion("3.0", "3");
    Session().errorMode = false;
  }
  Ref<ScriptedProcessor> processor = ScriptedProcessor::InstallInSession();
};

TEST_F(CustomersRobustness, AnUnreadableResponseIsAnErrorEntryAndAnEmptyResult) {
  const std::string whole = CustomerAnswer(HostileCustomerRet("Acme"));
  const struct {
    const char* what;
    std::string response;
  } cases[] = {
      {"truncated", whole.substr(0, whole.size() / 2)},
      {"not XML", "this is not a response"},
      {"empty", ""},
      {"no response element", "<?xml version=\"1.0\" ?><FWXML></FWXML>"},
  };
  for (const auto& c : cases) {
    processor->Answer(c.response);
    const auto customers = New<Customers>();
    int32_t count = -1;
    EXPECT_NO_THROW(count = customers->GetAll()) << c.what;
    EXPECT_EQ(count, 0) << c.what;
    ASSERT_EQ(customers->Errors()->Count(), 1) << c.what;
    EXPECT_EQ(customers->Errors()->Item(1)->Number(), errors::ResponseUnreadable.number) << c.what;
  }
}

TEST_F(CustomersRobustness, UnknownElementsAreSkippedAndHugeValuesKept) {
  const std::string huge(1 << 20, 'x');
  processor->Answer(CustomerAnswer(
      HostileCustomerRet("Acme", "<NoSuchField><Deeper>1</Deeper></NoSuchField><Notes>" + huge + "</Notes>")));
  const auto customers = New<Customers>();
  EXPECT_EQ(customers->GetAll(), 1);
  EXPECT_EQ(customers->Errors()->Count(), 0);
  const Ref<Customer> acme = customers->Item("Acme");
  EXPECT_EQ(acme->Notes().size(), huge.size());
  EXPECT_EQ(acme->ObjectState(), foObjectStateClean);
}

TEST_F(CustomersRobustness, AHostileSaveFileRaisesAndKeepsTheMembers) {
  processor->Answer(CustomerAnswer(HostileCustomerRet("Kept")));
  const auto customers = New<Customers>();
  ASSERT_EQ(customers->GetAll(), 1);

  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pellamor-hostile-save";
  std::filesystem::create_directories(folder);
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"truncated", "<Pellamor><FWXMLMsgsRq onError = \"continueOnError\"><CustomerQueryRs requestID = \"1\">"},
      {"another document", "<html><body>not a save file</body></html>"},
      {"entity expansion", "<!DOCTYPE a [<!ENTITY x \"xxxxxxxxxx\"><!ENTITY y \"&x;&x;&x;&x;&x;&x;&x;\">]>"
                           "<Pellamor>&y;</Pellamor>"},
  };
  for (const auto& c : cases) {
    const std::filesystem::path file = folder / "hostile.xml";
    std::ofstream(file, std::ios::binary) << c.text;
    EXPECT_THAT([&] { customers->LoadFromXml(file.string()); },
                ::test_support::RaisesError(errors::SaveFileUnreadable.number))
        << c.what;
    EXPECT_EQ(customers->Count(), 1) << c.what;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace pellamor
