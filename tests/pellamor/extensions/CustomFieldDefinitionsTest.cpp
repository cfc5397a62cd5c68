// Custom-field definitions: the assignment list and its state, the
// definition's bodies, reader, state and validation, and the collection's
// queries, commit, rename, delete and save files against scripted answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;
using ::pellamor::test_support::ErrorNumberOf;
using ::pellamor::test_support::RaisesError;
using test_support::ProductAnswer;
using test_support::MessagesIn;
using test_support::ResponseOf;
using test_support::ScriptedProcessor;
using test_support::StatusElement;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Stands both as the session's registered GUID and as the collection's owner, so a request that
// expects it does not show which of the two it came from.
constexpr const char* kGuid = "{5C4E2A7B-1D3F-4B6A-9E8C-0A1B2C3D4E5F}";

// The assigned text goes into the element verbatim, so a caller can pass no, one or several
// AssignToObject elements, including ones the reader does not know. The data type is fixed at
// STR255TYPE, and the default owner "0" is that of the public fields.
std::string DefinitionRet(const std::string& name, const std::string& assigned,
                          const std::string& owner = "0") {
  return "<DataExtDefRet><OwnerID>" + owner + "</OwnerID><DataExtName>" + name +
         "</DataExtName><DataExtType>STR255TYPE</DataExtType>" + assigned + "</DataExtDefRet>";
}

// A status other than "0" scripts a refused query; the tests use "3120" with no definitions in it.
std::string QueryAnswer(const std::string& rets, const std::string& status = "0") {
  return ResponseOf({.message = "DataExtDefQueryRs", .ret = rets, .code = status});
}

// Builds the answer to one request of a commit. The requestID has to be the one the commit sends,
// since a single response can carry several of these elements. The severity stays "Error" even
// with status "0", which the tests expect to count as accepted, so the code decides the outcome.
std::string CommitAnswer(const std::string& message, int requestID, const std::string& status,
                         const std::string& text, const std::string& ret = "") {
  return ProductAnswer{.message = message,
                .ret = ret,
                .requestID = std::to_string(requestID),
                .code = status,
                .severity = "Error",
                .status = text}
      .Element();
}

// The scripted processor answers in place of the company file: a test queues an answer before the
// call that needs it, then reads the request from the last entry of Calls().
class CustomFieldDefinitions : public test_support::SessionTest {
protected:
  void SetUp() override {
    // The version decides what is permitted: under 2.0 adding a public field is refused, under 3.0
    // it is accepted.
    SetVersion("3.0", "3");
    // With errorMode off, a refused query or commit is collected in Errors(), where the tests can
    // count it. Refusals of a delete, a rename or a missing GUID are raised all the same.
    Session().errorMode = false;
    Session().dataExtOwnerGUID = kGuid;
    // Add raises MasterOnly on a collection that is not the master.
    definitions->SetIsMaster(true);
    definitions->SetOwnerId(kGuid);
  }

  // Loads Region (Customer, Vendor) and Badge (Employee) through a query.
  void Load() {
    // Region comes first and Badge second, and both are read as Clean. Tests rely on those
    // positions, for example when a rename moves Region from 1 to 2.
    processor->Answer(QueryAnswer(
        DefinitionRet("Region", "<AssignToObject>Customer</AssignToObject><AssignToObject>Vendor</AssignToObject>",
                      kGuid) +
        DefinitionRet("Badge", "<AssignToObject>Employee</AssignToObject>", kGuid)));
    ASSERT_EQ(definitions->GetBy({.OwnerId = kGuid}), 2);
  }

  Ref<ScriptedProcessor> processor = ScriptedProcessor::InstallInSession();
  Ref<DataExtensionDefinitions> definitions = New<DataExtensionDefinitions>();
};

// The state is forced to Clean halfway because a new list stays New through any Add; only then can
// the second Add show the change to Dirty.
TEST(AssignedTos, AChangeLeavesANewListNewAndMakesAnyOtherDirty) {
  const auto list = New<dataExtAssignedTos>();
  list->Add(foObjectTypeCustomer);
  EXPECT_EQ(list->ObjectState(), foObjectStateNew);
  list->SetObjectState(foObjectStateClean);
  list->Add(foObjectTypeVendor);
  EXPECT_EQ(list->ObjectState(), foObjectStateDirty);
  EXPECT_EQ(list->Item(Variant(2)), foObjectTypeVendor);
  // Positions count from 1, so with two entries 3 is the first one out of range.
  EXPECT_EQ(ErrorNumberOf([&] { list->Item(Variant(3)); }), automation::errors::SubscriptOutOfRange);
  list->Remove(Variant(1));
  EXPECT_EQ(list->Count(), 1);
}

TEST_F(CustomFieldDefinitions, AQueryFiltersByOwnerElseByObjectTypeAndReplacesTheMembers) {
  Load();
  EXPECT_THAT(MessagesIn(processor->Calls().back().request),
              "<DataExtDefQueryRq><OwnerID>" + std::string(kGuid) + "</OwnerID></DataExtDefQueryRq>");
  // Members are found by name without regard to case: "REGION" finds Region.
  const auto region = definitions->Item(Variant("REGION"));
  EXPECT_EQ(region->OwnerId(), kGuid);
  EXPECT_EQ(region->DataType(), fwDataExtTypeSTR255TYPE);
  EXPECT_EQ(region->ObjectState(), foObjectStateClean);
  EXPECT_THAT(region->AssignedTos()->Codes(), ElementsAre(foObjectTypeCustomer, foObjectTypeVendor));

  // An accepted answer without definitions is still an answer, so it empties the collection,
  // unlike the refused query further down.
  processor->Answer(QueryAnswer(""));
  definitions->GetByAssignedToObject(foObjectTypeBillPayment);
  EXPECT_EQ(MessagesIn(processor->Calls().back().request),
            "<DataExtDefQueryRq><AssignToObject>BillPaymentCheck</AssignToObject></DataExtDefQueryRq>");
  EXPECT_EQ(definitions->Count(), 0);

  // A refused query keeps the members and leaves one entry.
  Load();
  processor->Answer(QueryAnswer("", "3120"));
  definitions->GetBy();
  // The collection has kGuid as its owner, yet GetBy without arguments sends no OwnerID: the
  // filter comes from the argument alone.
  EXPECT_EQ(MessagesIn(processor->Calls().back().request), "<DataExtDefQueryRq></DataExtDefQueryRq>");
  EXPECT_EQ(definitions->Count(), 2);
  EXPECT_EQ(definitions->Errors()->Count(), 1);
}

// The library writes BillPaymentCheck for object type 42; reading it back, or
// meeting a kind it does not know, must not fail the query.
TEST_F(CustomFieldDefinitions, AssignmentsReadByKeyOrByTheTagTheLibraryWritesAndUnknownOnesPassOver) {
  processor->Answer(QueryAnswer(DefinitionRet(
      "Paid By", "<AssignToObject>BillPaymentCheck</AssignToObject><AssignToObject>Spaceship</AssignToObject>"
                 "<AssignToObject>Other Name</AssignToObject>")));
  // The result counts definitions, not assignments, so the unknown Spaceship neither changes it
  // nor raises an error.
  ASSERT_EQ(definitions->GetBy(), 1);
  // BillPaymentCheck is matched by its tag and "Other Name", with its space, by its key; Spaceship
  // is dropped, which leaves two codes from three elements in the order of the answer.
  EXPECT_THAT(definitions->Item(Variant(1))->AssignedTos()->Codes(),
              ElementsAre(foObjectTypeBillPayment, foObjectTypeOtherName));
}

TEST_F(CustomFieldDefinitions, TheModifyBodyWritesTheRenameAndTheAssignmentChanges) {
  Load();
  const auto region = definitions->Item(Variant("Region"));
  // Position 2 is Vendor. Customer is left alone, so the modify request below names only the
  // differences from what was read: Employee to assign and Vendor to remove.
  region->AssignedTos()->Remove(Variant(2));
  region->AssignedTos()->Add(foObjectTypeEmployee);
  EXPECT_EQ(region->ObjectState(), foObjectStateDirty);
  definitions->Rename(region, "Area");
  EXPECT_EQ(definitions->Item(Variant(2)).get(), region.get());  // moved to the end

  const auto added = definitions->Add("Shift", fwDataExtTypeINTTYPE);
  added->AssignedTos()->Add(foObjectTypeEmployee);
  // The request IDs match the positions at commit time: Badge is 1 and, being Clean, sends
  // nothing; Area is 2 and Shift is 3. The first answer accepts, the second refuses with status
  // 3100.
  processor->Answer(ResponseOf(
      CommitAnswer("DataExtDefModRq", 2, "0", "Status OK",
                   DefinitionRet("Area", "<AssignToObject>Customer</AssignToObject>"
                                         "<AssignToObject>Employee</AssignToObject>", kGuid)) +
      CommitAnswer("DataExtDefAddRq", 3, "3100", "The name is taken")));
  // Only accepted requests count: two were sent, one was refused, so the result is 1.
  EXPECT_EQ(definitions->Commit(), 1);
  EXPECT_EQ(MessagesIn(processor->Calls().back().request),
            "<DataExtDefModRq requestID = \"2\"><DataExtDefMod><OwnerID>" + std::string(kGuid) +
                "</OwnerID><DataExtName>Region</DataExtName><DataExtNewName>Area</DataExtNewName>"
                "<AssignToObject>Employee</AssignToObject><RemoveFromObject>Vendor</RemoveFromObject>"
                "</DataExtDefMod></DataExtDefModRq>"
                "<DataExtDefAddRq requestID = \"3\"><DataExtDefAdd><OwnerID>" +
                kGuid +
                "</OwnerID><DataExtName>Shift</DataExtName><DataExtType>INTTYPE</DataExtType>"
                "<AssignToObject>Employee</AssignToObject></DataExtDefAdd></DataExtDefAddRq>");
  EXPECT_EQ(region->ObjectState(), foObjectStateClean);
  // The refused definition stays New while its accepted neighbour turns Clean; one refusal does
  // not undo the other change.
  EXPECT_EQ(added->ObjectState(), foObjectStateNew);
  ASSERT_EQ(added->Errors()->Count(), 1);
  EXPECT_EQ(added->Errors()->Item(Variant(1))->Number(), errors::NameExists.number);
  // The collection's own entry names the member that failed through Field.
  EXPECT_EQ(definitions->Errors()->Item(Variant(1))->Field(), "Shift");

  // Back to the name as read: no new name, still a modify.
  region->AssignedTos()->Add(foObjectTypeVendor);
  // The accepted commit made Area the stored name, so this rename brings no difference; the added
  // Vendor is what still makes the definition worth sending.
  definitions->Rename(region, "Area");
  processor->Answer(ResponseOf(CommitAnswer("DataExtDefModRq", 2, "0", "Status OK")));
  definitions->Commit(Ref<automation::Object>(region));
  EXPECT_THAT(processor->Calls().back().request, Not(HasSubstr("DataExtNewName")));
  EXPECT_THAT(processor->Calls().back().request, HasSubstr("<AssignToObject>Vendor</AssignToObject>"));
}

// A name another member holds, and a definition of another collection (even
// one under a member's name), are refused before anything changes.
TEST_F(CustomFieldDefinitions, ARefusedRenameChangesNothing) {
  Load();
  const auto region = definitions->Item(Variant("Region"));
  const auto other = New<DataExtensionDefinitions>();
  other->SetIsMaster(true);
  const auto stranger = other->Add("Region", fwDataExtTypeSTR255TYPE);
  // The lower-case "badge" collides with Badge because names are compared without regard to case;
  // the message quotes the name as the caller gave it.
  EXPECT_THAT([&] { definitions->Rename(region, "badge"); },
              RaisesError(automation::errors::DuplicateKey, "DataExtDef",
                          "This key is already associated with an element of this collection: 'badge'"));
  // The stranger shares its name with a member, so a check by name alone would let it through;
  // membership goes by the object itself.
  EXPECT_THAT([&] { definitions->Rename(stranger, "Area"); },
              RaisesError(errors::NotAMember.number, "DataExtDef",
                          "The specified object is not a member of the collection"));
  EXPECT_EQ(stranger->Name(), "Region");
  EXPECT_EQ(region->Name(), "Region");
  EXPECT_EQ(region->ObjectState(), foObjectStateClean);
  ASSERT_EQ(definitions->Count(), 2);
  // A successful rename moves the definition to the end, so position 1 shows that the refused one
  // never took it out.
  EXPECT_EQ(definitions->Item(Variant(1)).get(), region.get());
  EXPECT_EQ(ErrorNumberOf([&] { definitions->Rename(region, ""); }), errors::NameCannotBeNull.number);
}

TEST_F(CustomFieldDefinitions, ValidationTakesThirtyOneCharactersAndACleanDefinitionAtOnce) {
  const struct {
    std::string name;
    int32_t error;
  } cases[] = {{std::string(31, 'n'), 0}, {std::string(32, 'n'), errors::NameTooLong.number}};
  for (const auto& c : cases) {
    const auto definition = definitions->Add(c.name, fwDataExtTypeSTR255TYPE);
    EXPECT_EQ(definition->Validate(), c.error == 0) << c.name.size();
    if (c.error != 0) {
      EXPECT_EQ(definition->Errors()->Item(Variant(1))->Number(), c.error);
    }
    definition->SetObjectState(foObjectStateClean);
    // Holds for the name of 32 characters too: a Clean definition passes without its name being
    // checked again.
    EXPECT_TRUE(definition->Validate());
  }
  // A data type is taken only while New.
  EXPECT_EQ(ErrorNumberOf([&] { definitions->Item(Variant(1))->SetDataType(fwDataExtTypeINTTYPE); }),
            errors::FieldCannotBeModified.number);
}

// The two refusals carry their text as source and description alike.
TEST_F(CustomFieldDefinitions, ThePublicFieldsAndAMissingGuidAreRefusedWhereOnlyApplicationFieldsMayChange) {
  const std::string applicationOnly = "This operation is only permitted on application defined fields.";
  const std::string noGuid = "No GUID has been registered for application defined fields.";
  SetVersion("2.0", "2");
  definitions->SetOwnerId("0");
  EXPECT_THAT([&] { definitions->Add("Region"); },
              RaisesError(errors::ApplicationFieldsOnly.number, applicationOnly, applicationOnly));
  definitions->SetOwnerId(kGuid);
  Session().dataExtOwnerGUID.clear();
  // The collection is empty here, so the GUID is checked before Commit looks for anything to send.
  EXPECT_THAT([&] { definitions->Commit(); }, RaisesError(errors::NoApplicationGUID.number, noGuid, noGuid));
  SetVersion("3.0", "3");
  EXPECT_THAT([&] { definitions->Delete("Region"); }, RaisesError(errors::NoApplicationGUID.number, noGuid, noGuid));
  definitions->SetOwnerId("0");
  // The session's GUID is still empty: under 3.0 a public field needs none.
  EXPECT_EQ(definitions->Add("Region")->OwnerId(), "0");
  const auto other = New<DataExtensionDefinitions>();
  EXPECT_EQ(ErrorNumberOf([&] { other->Add("Region"); }), errors::MasterOnly.number);
}

// A commit that sends nothing has no status of its own, whatever the query
// before it met: like every other commit, it raises nothing.
TEST_F(CustomFieldDefinitions, ACommitThatSendsNothingRaisesNoEarlierStatus) {
  Load();
  processor->Answer(QueryAnswer("", "3120"));
  definitions->GetBy();
  // Switched on only after the refused query, so that its status is left over, unraised, when the
  // commits run.
  Session().errorMode = true;
  const size_t calls = processor->Calls().size();
  EXPECT_EQ(definitions->Commit(), 0);
  // The refused query kept the loaded members, so Badge can still be found; it is Clean, and
  // naming it does not force a request.
  EXPECT_EQ(definitions->Commit(Ref<automation::Object>(definitions->Item(Variant("Badge")))), 0);
  EXPECT_EQ(processor->Calls().size(), calls);
}

// A definition that is not loaded is deleted in the company file all the same.
TEST_F(CustomFieldDefinitions, DeleteSendsTheGuidAndRemovesOnlyWhatIsLoaded) {
  Load();
  processor->Answer(ResponseOf(StatusElement("DataExtDefDelRs", "0", "Status OK")));
  EXPECT_EQ(definitions->Delete("Unloaded"), 0);
  EXPECT_EQ(MessagesIn(processor->Calls().back().request),
            "<DataExtDefDelRq requestID = \"1\"><OwnerID>" + std::string(kGuid) +
                "</OwnerID><DataExtName>Unloaded</DataExtName></DataExtDefDelRq>");
  processor->Answer(ResponseOf(StatusElement("DataExtDefDelRs", "0", "Status OK")));
  // The lower-case name still finds Region, so the count falls from 2 to 1.
  definitions->Delete("region");
  EXPECT_EQ(definitions->Count(), 1);
  processor->Answer(ResponseOf(StatusElement("DataExtDefDelRs", "3120", "Not found")));
  EXPECT_EQ(ErrorNumberOf([&] { definitions->Delete("Badge"); }), errors::DeleteRefused.number);
  // Badge stays because a member leaves the collection only once the delete is accepted.
  EXPECT_EQ(definitions->Count(), 1);
}

TEST_F(CustomFieldDefinitions, ASaveFileHoldsEveryDefinitionAndLoadsBackNew) {
  Load();
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "pellamor-definitions-save.xml";
  definitions->SaveToXml(file.string());
  const auto loaded = New<DataExtensionDefinitions>();
  loaded->LoadFromXml(file.string());
  // The file goes before the checks, so a failed assertion does not leave it behind.
  std::filesystem::remove(file);
  ASSERT_EQ(loaded->Count(), 2);
  const auto region = loaded->Item(Variant("Region"));
  // The definitions were Clean when saved. Loaded from a file they are New, the state in which a
  // commit sends an add and the data type can still be set.
  EXPECT_EQ(region->ObjectState(), foObjectStateNew);
  EXPECT_EQ(region->OwnerId(), kGuid);
  EXPECT_EQ(region->DataType(), fwDataExtTypeSTR255TYPE);
  EXPECT_THAT(region->AssignedTos()->Codes(), ElementsAre(foObjectTypeCustomer, foObjectTypeVendor));
  EXPECT_EQ(loaded->Item(Variant(2))->Name(), "Badge");
}

}  // namespace
}  // namespace pellamor
