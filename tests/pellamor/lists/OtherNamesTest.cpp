// The other-name collection against scripted answers, on the rows where its
// policy differs from the employees': the status queries' requestID and no
// row limit, the bare date query, Add's arguments, the typed delete and the
// commit of a Clean member whose address changed.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/base/Address.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/lists/OtherName.h"
#include "pellamor/lists/OtherNames.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/lists/ListCollectionChecks.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;
using namespace ::pellamor::test_support;

// The request cases use this answer because only what was sent matters to them; no record has to
// be read back.
const std::string kNothingFound = ResponseOf(
    "<OtherNameQueryRs statusCode=\"1\" statusSeverity=\"Info\" statusMessage=\"None\"></OtherNameQueryRs>");

// Two other names as a query answers them.
const std::string kTwoOtherNames = ResponseOf(
    "<OtherNameQueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">"
    "<OtherNameRet><ListID>90-1</ListID><EditSequence>4</EditSequence><Name>Petty Cash</Name>"
    "<OtherNameAddress><City>Hull</City></OtherNameAddress></OtherNameRet>"
    "<OtherNameRet><ListID>90-2</ListID><EditSequence>5</EditSequence><Name>Street Fair</Name></OtherNameRet>"
    "</OtherNameQueryRs>");

// The processor is a member initializer, so it is installed while the fixture is constructed,
// before SetUp sets the version. Answers are queued and used in the order given, so a test may
// queue several before the first call.
class OtherNamesCollection : public SessionTest {
protected:
  void SetUp() override { SetVersion("3.0", "3"); }
  Ref<ScriptedProcessor> processor = ScriptedProcessor::InstallInSession();
};

// The row limit of 5 given to GetAll must vanish, while the limit of 3 given to the date query
// must be sent. All cases run with data extensions included, yet the date query is expected to
// carry no OwnerID.
TEST_F(OtherNamesCollection, QueriesWriteTheirOwnElements) {
  const QueryCase<OtherNames> cases[] = {
      {"GetAll carries requestID 1 and no row limit", [](OtherNames& o) { o.GetAll({.MaxReturned = 5}); },
       "<OtherNameQueryRq requestID = \"1\"><ActiveStatus>All</ActiveStatus><OwnerID>0</OwnerID></OtherNameQueryRq>"},
      {"GetActive", [](OtherNames& o) { o.GetActive(); },
       "<OtherNameQueryRq requestID = \"1\"><ActiveStatus>ActiveOnly</ActiveStatus><OwnerID>0</OwnerID>"
       "</OtherNameQueryRq>"},
      {"GetByNameRange asks for custom fields", [](OtherNames& o) { o.GetByNameRange("A", ""); },
       "<OtherNameQueryRq><NameRangeFilter><FromName>A</FromName><ToName></ToName></NameRangeFilter>"
       "<OwnerID>0</OwnerID></OtherNameQueryRq>"},
      {"GetByDateSpan sends the dates alone",
       [](OtherNames& o) {
         // Dates without a time are written as midnight, so 1 March 2024 becomes
         // 2024-03-01T00:00:00.
         o.GetByDateSpan(automation::Date::FromParts(2024, 3, 1), automation::Date::FromParts(2024, 3, 2),
                         {.MaxReturned = 3});
       },
       "<OtherNameQueryRq><MaxReturned>3</MaxReturned><FromModifiedDate>2024-03-01T00:00:00</FromModifiedDate>"
       "<ToModifiedDate>2024-03-02T00:00:00</ToModifiedDate></OtherNameQueryRq>"},
  };
  ExpectQueryRequests<OtherNames>(*processor, kNothingFound, cases,
                                                [](OtherNames& o) { o.SetIncludeDataExtensions(true); });
}

TEST_F(OtherNamesCollection, AddsArgumentsEachReachTheirField) {
  const auto others = New<OtherNames>();
  // The name is valid and the collection empty, so the refusal comes from the master flag alone;
  // Add works only once it is set.
  EXPECT_EQ(ErrorNumberOf([&] { others->Add({.Name = "Street Fair"}); }), errors::MasterOnly.number);
  others->SetIsMaster(true);
  // Calling by member name passes the 21 arguments by position, as an automation client would. The
  // fourth, Jo, must land in AltContact and the fifth, 555-0103, in AltPhone; reordering Add's
  // parameters would break such callers.
  const Ref<OtherName> other =
      automation::Invoke(Ref<automation::Object>(others), "Add",
                         {Variant("Street Fair"), Variant("Fair Ltd"), Variant("F-7"), Variant("Jo"),
                          Variant("555-0103"), Variant("Sam"), Variant("sam"), Variant("555-0104"), Variant("Sam"),
                          Variant("T"), Variant("Reed"), Variant("555-0100"), Variant("Mr"), Variant("1 Quay"),
                          Variant("Unit 2"), Variant("Rear"), Variant("Hull"), Variant("HU"), Variant("HU1"),
                          Variant("UK"), Variant(false)})
          .ToObject()
          .As<OtherName>();
  EXPECT_EQ(other->ObjectState(), foObjectStateNew);
  EXPECT_EQ(other->Name(), "Street Fair");
  EXPECT_FALSE(other->IsActive());
  const std::pair<const char*, std::string> texts[] = {
      {"CompanyName", "Fair Ltd"}, {"AccountNumber", "F-7"}, {"AltContact", "Jo"},     {"AltPhone", "555-0103"},
      {"Contact", "Sam"},          {"Email", "sam"},         {"Fax", "555-0104"},      {"FirstName", "Sam"},
      {"MiddleName", "T"},         {"LastName", "Reed"},     {"Phone", "555-0100"},    {"Salutation", "Mr"},
  };
  for (const auto& [property, text] : texts) EXPECT_EQ(other->Property(property).ToString(), text) << property;
  const Ref<Address> address = other->Address();
  // The seven parts are joined with bars so that one comparison covers them all and a failure
  // shows which part went astray.
  EXPECT_EQ(address->Line1() + "|" + address->Line2() + "|" + address->Line3() + "|" + address->City() + "|" +
                address->State() + "|" + address->PostalCode() + "|" + address->Country(),
            "1 Quay|Unit 2|Rear|Hull|HU|HU1|UK");
  EXPECT_TRUE(others->Add({.Name = "Petty Cash"})->IsActive()) << "IsActive defaults to True";
  // Names are compared without regard to case, so the capitals collide with the Petty Cash added
  // just above.
  EXPECT_EQ(ErrorNumberOf([&] { others->Add({.Name = "PETTY CASH"}); }), automation::errors::DuplicateKey);
}

// The moved member is sent although its own state is Clean; the other
// Clean member is not.
TEST_F(OtherNamesCollection, ACommitSendsACleanMemberWhoseAddressChanged) {
  processor->Answer(kTwoOtherNames);
  const auto others = New<OtherNames>();
  others->SetIsMaster(true);
  // The test stops here if the count is wrong, since the steps below look members up and change
  // them.
  ASSERT_EQ(others->GetAll(), 2);
  // The lookup by name ignores case too. Only the city changes, from Hull to York, and nothing is
  // set on the member itself.
  others->Item(Variant("petty cash"))->Address()->SetCity("York");
  // The answer has to be queued before Commit sends its request. It raises the EditSequence from 4
  // to 6, so that the test can see whether the member was refreshed.
  processor->Answer(ResponseOf(
      {.message = "OtherNameModRs",
       .ret = "<OtherNameRet><ListID>90-1</ListID><EditSequence>6</EditSequence><Name>Petty Cash</Name>"
              "<OtherNameAddress><City>York</City></OtherNameAddress></OtherNameRet>"}));
  EXPECT_EQ(others->Commit(), 0);
  const std::string sent = MessagesIn(processor->Calls().back().request);
  // Position 0 means that the modify opens the messages sent, with nothing before it.
  EXPECT_EQ(sent.find("<OtherNameModRq requestID = \"1\"><OtherNameMod><ListID>90-1</ListID>"), 0u) << sent;
  EXPECT_EQ(sent.find("90-2"), std::string::npos) << sent;
  // Item also takes a position, counted from 1. The new sequence must be kept, because a later
  // modify of this record sends it back.
  EXPECT_EQ(others->Item(Variant(1))->EditSequence(), "6");
  // The address must be Clean again after the commit; otherwise the next commit would send the
  // same member once more.
  EXPECT_EQ(others->Item(Variant(1))->Address()->ObjectState(), foObjectStateClean);
}

// The collection starts empty, so Delete first looks the record up and uses the first queued
// answer; the deletion itself gets the second. Unlike Add, it is called here without the master
// flag.
TEST_F(OtherNamesCollection, DeleteNamesTheOtherNameList) {
  processor->Answer(kTwoOtherNames);
  const auto others = New<OtherNames>();
  processor->Answer(ResponseOf({.message = "ListDelRs"}));
  EXPECT_EQ(others->Delete("90-1"), 0);
  // The last request is the deletion, after the lookup. The list type must be written beside the
  // ListID, and it is what differs from one kind of list to another.
  EXPECT_EQ(MessagesIn(processor->Calls().back().request),
            "<ListDelRq requestID = \"1\"><ListDelType>OtherName</ListDelType><ListID>90-1</ListID></ListDelRq>");
  EXPECT_EQ(others->Count(), 0) << "the record that the lookup read is removed";
}

// The shared slot list is used unchanged. A member added to this interface alone belongs here and
// not in NameListSlots, which describes the employees' interface too.
TEST_F(OtherNamesCollection, MembersStandInTheInterfacesSlotOrder) {
  ExpectSlots(*New<OtherNames>()->Members(), NameListSlots());
}

}  // namespace
}  // namespace pellamor
