// The sales tax code and its collection: the record's table, interface,
// bodies and validation; the collection's Add, commit in its own builder and
// interface against scripted answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/SalesTaxCodes.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/base/CompanyTestSupport.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::MemberKind;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ErrorNumberOf;
using test_support::ErrorNumbers;
using test_support::Message;
using test_support::Refusal;
using test_support::Request;
using test_support::ResponseOf;
using test_support::Slot;

// Builds one record in the form of a query answer, with the name and list ID open to change.
// Booleans are spelled true here, while the add body checked below writes 1 and 0.
std::string SalesTaxCodeRet(const std::string& name, const std::string& listID = "70-1") {
  return "<SalesTaxCodeRet><ListID>" + listID + "</ListID><TimeCreated>2023-01-09T08:00:00</TimeCreated>"
         "<TimeModified>2023-01-10T09:00:00</TimeModified><EditSequence>2</EditSequence><Name>" + name +
         "</Name><IsActive>true</IsActive><IsTaxable>true</IsTaxable><Desc>Taxable sales</Desc>"
         "<UserData>tag</UserData></SalesTaxCodeRet>";
}

class SalesTaxCodeLists : public test_support::SessionTest {
protected:
  void SetUp() override {
    SetVersion("3.0", "3");
    Session().errorMode = true;
    // Add raises MasterOnly on a collection that was not made master, so the test that adds
    // through this member depends on this line.
    master->SetIsMaster(true);
  }

  // Member initialisers run in declaration order and before SetUp, so the scripted processor is
  // installed before the collection exists.
  Ref<test_support::ScriptedProcessor> processor = test_support::ScriptedProcessor::InstallInSession();
  Ref<SalesTaxCodes> master = New<SalesTaxCodes>();
};

TEST(SalesTaxCodeRecord, ReadsBackWhatItWritesAndStandsInItsSlotOrder) {
  test_support::ExpectTablesConsistent<SalesTaxCode>(SalesTaxCodeRet("Tax"));
  std::vector<Slot> slots = {{"ObjectState", MemberKind::Get}, {"IsTaxable", MemberKind::Get},
                             {"IsActive", MemberKind::Get},    {"Errors", MemberKind::Get},
                             {"UserData", MemberKind::Let},    {"UserData", MemberKind::Get}};
  for (const char* get : {"ListID", "TimeCreated", "TimeModified", "EditSequence", "Name", "Description",
                          "CollectionKey", "FullName"})
    slots.push_back({get, MemberKind::Get});
  slots.push_back({"Validate", MemberKind::Method});
  test_support::ExpectSlots(*New<SalesTaxCode>()->Members(), slots);
}

TEST(SalesTaxCodeRecord, ValidatesItsNameAndDescriptionInCharacters) {
  struct Case {
    std::string name;
    std::string description;
    std::vector<int32_t> errors;
  };
  // The rows sit on both sides of each limit: a name may have 3 characters and a description 31.
  // In UTF-8 the à of Tàx takes two bytes, so that name is 4 bytes long and passes because
  // characters are counted. The errors are compared as a list, so the last row also fixes that the
  // name's error comes before the description's.
  const Case cases[] = {
      {"Tàx", std::string(31, 'd'), {}},
      {"Taxe", "", {errors::SalesTaxCodeNameTooLong.number}},
      {"", "", {errors::NameCannotBeNull.number}},
      {"", std::string(32, 'd'), {errors::NameCannotBeNull.number, errors::SalesTaxCodeDescriptionTooLong.number}},
  };
  for (const Case& c : cases) {
    const auto code = New<SalesTaxCode>();
    code->SetName(c.name);
    code->SetDescription(c.description);
    EXPECT_EQ(code->Validate(), c.errors.empty()) << c.name;
    EXPECT_EQ(ErrorNumbers(*code->Errors()), c.errors) << c.name << "/" << c.description;
  }
}

TEST_F(SalesTaxCodeLists, AddGivesANewCodeWhoseBodyHoldsEveryElement) {
  // With just a name given, the other fields take their defaults: not taxable, active and an empty
  // description.
  const Ref<SalesTaxCode> code = master->Add({.Name = "Non"});
  EXPECT_FALSE(code->IsTaxable());
  EXPECT_TRUE(code->IsActive());
  EXPECT_EQ(code->ObjectState(), foObjectStateNew);
  const Ref<SalesTaxCode> out =
      master->Add({.Name = "Out", .Description = "Out of state", .IsTaxable = true, .IsActive = false});
  // The key lookup ignores case and hands back the very object that Add returned.
  EXPECT_EQ(master->Item(Variant("out")).get(), out.get());

  // The answers stand in request order: the first add is accepted with list ID 70-5, the second
  // refused with status 3100.
  processor->Answer(ResponseOf({{.message = "SalesTaxCodeAddRs", .ret = SalesTaxCodeRet("Non", "70-5")},
                                Refusal("SalesTaxCodeAddRs", "2", "3100", "The name Out is in use")}));
  // The error is raised after both answers are applied; the states checked below show one record
  // accepted and the other left with its reason.
  EXPECT_EQ(ErrorNumberOf([&] { master->Commit(); }), errors::CommitErrors.number);
  // Non was added without a description, yet its Desc element is written, empty.
  EXPECT_EQ(processor->Calls().back().request,
            Request("<SalesTaxCodeAddRq requestID = \"1\"><SalesTaxCodeAdd><Name>Non</Name><IsActive>1</IsActive>"
                    "<IsTaxable>0</IsTaxable><Desc></Desc></SalesTaxCodeAdd></SalesTaxCodeAddRq>"
                    "<SalesTaxCodeAddRq requestID = \"2\"><SalesTaxCodeAdd><Name>Out</Name><IsActive>0</IsActive>"
                    "<IsTaxable>1</IsTaxable><Desc>Out of state</Desc></SalesTaxCodeAdd></SalesTaxCodeAddRq>"));
  EXPECT_EQ(code->ObjectState(), foObjectStateClean);
  // A refused record stays new and keeps the reason in its own errors, where status 3100 has
  // become NameExists.
  EXPECT_EQ(out->ObjectState(), foObjectStateNew);
  EXPECT_EQ(static_cast<int32_t>(out->Errors()->Item(Variant(1))->Number()), errors::NameExists.number);
}

TEST_F(SalesTaxCodeLists, ACodeReadIsFlatAndRefusesAModify) {
  processor->Answer(ResponseOf(Message("SalesTaxCodeQueryRs", "0", SalesTaxCodeRet("Tax"))));
  master->GetAll();
  const Ref<SalesTaxCode> tax = master->Item(Variant("TAX"));
  EXPECT_EQ(tax->ObjectState(), foObjectStateClean);
  EXPECT_EQ(tax->Description(), "Taxable sales");
  // The expected text comes from the same Variant conversion, so the test does not depend on the
  // date format which that conversion gives.
  EXPECT_EQ(tax->TimeCreatedText(), Variant(automation::Date::FromParts(2023, 1, 9, 8, 0, 0)).ToString());
  const Ref<pmListObject> asListObject(tax);
  EXPECT_EQ(asListObject->Parent(), "");
  EXPECT_EQ(asListObject->Sublevel(), 0);
  // A code has no children, but asking gives an empty collection and not a null, and the second
  // call gives the same one. It is held as a plain Object, so Count is invoked by name.
  const Ref<automation::Object> children = asListObject->Children();
  ASSERT_NE(children, nullptr);
  EXPECT_EQ(children.get(), asListObject->Children().get());
  EXPECT_EQ(automation::Invoke(children, "Count").ToLong(), 0);
  // The error is caught by hand because its source and description are checked, not its number.
  // Without the ADD_FAILURE a call that raised nothing would pass unnoticed.
  try {
    Ref<pmBase>(tax)->XMLModify(New<xmlBldr>());
    ADD_FAILURE() << "a sales tax code wrote a modify body";
  } catch (const automation::ComError& e) {
    EXPECT_EQ(e.Source(), "Pellamor: SalesTaxCode");
    EXPECT_EQ(e.Description(), "XMLModify not supported");
  }
  EXPECT_TRUE(tax->Validate());
}

TEST_F(SalesTaxCodeLists, OnlyTheMasterAddsAndTheInterfaceEndsWithValidate) {
  // Never made master, which is enough for Add to be refused.
  const auto other = New<SalesTaxCodes>();
  EXPECT_EQ(ErrorNumberOf([&] { other->Add({.Name = "Tax"}); }), errors::MasterOnly.number);
  std::vector<Slot> expected = {{"Item", MemberKind::Method},    {"Add", MemberKind::Method},
                                {"Delete", MemberKind::Method},  {"Errors", MemberKind::Get},
                                {"ItemExists", MemberKind::Get}, {"Count", MemberKind::Get},
                                {"NewEnum", MemberKind::Get},    {"Remove", MemberKind::Method},
                                {"Clear", MemberKind::Method}};
  for (const char* method : {"GetAll", "GetActive", "GetByFullName", "GetByListID", "GetByNameRange",
                             "GetByNameMatch", "GetByDateSpan", "Commit2", "Commit", "SaveToXml", "LoadFromXml"})
    expected.push_back({method, MemberKind::Method});
  // Each save property takes two slots, Get before Let, the reverse of UserData on the record.
  expected.insert(expected.end(), {{"XMLSaveStart", MemberKind::Get},
                                   {"XMLSaveStart", MemberKind::Let},
                                   {"XMLSaveEnd", MemberKind::Get},
                                   {"XMLSaveEnd", MemberKind::Let},
                                   {"Validate", MemberKind::Method}});
  test_support::ExpectSlots(*other->Members(), expected);
}

}  // namespace
}  // namespace pellamor
