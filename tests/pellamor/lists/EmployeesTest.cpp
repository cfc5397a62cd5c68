// The employees collection against scripted answers, on the rows where its
// policy differs from the engine's: its queries carry no balance filter, and
// Add's arguments each reach their field.
#include <gtest/gtest.h>

#include <vector>
#include <string>

#include "pellamor/base/Address.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/lists/Employee.h"
#include "pellamor/lists/Employees.h"
#include "pellamor/lists/OtherName.h"
#include "pellamor/lists/OtherNames.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/lists/ListCollectionChecks.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ResponseOf;
using test_support::ScriptedProcessor;
using ::pellamor::test_support::EntriesOf;
using ::pellamor::test_support::ErrorNumberOf;

// The processor member is built with the fixture, before SetUp runs, so it already stands in the
// session when a test makes its first request.
class EmployeesCollection : public test_support::SessionTest {
protected:
  void SetUp() override {
    SetVersion("3.0", "3");
    // The Add test reads the SSN back, which needs this access. The test of an add by name alone
    // turns it off again.
    Session().personalDataAccess = true;
  }
  Ref<ScriptedProcessor> processor = ScriptedProcessor::InstallInSession();
};

TEST_F(EmployeesCollection, QueriesWriteTheirElementsWithoutABalanceFilter) {
  // A limit of 5 is written as MaxReturned, while -1 writes no element, just as leaving the limit
  // out does. An empty upper name is still written, as an empty ToName. The two name filters carry
  // no ActiveStatus.
  const test_support::QueryCase<Employees> cases[] = {
      {"GetAll", [](Employees& e) { e.GetAll({.MaxReturned = 5}); },
       "<EmployeeQueryRq><MaxReturned>5</MaxReturned><ActiveStatus>All</ActiveStatus></EmployeeQueryRq>"},
      {"GetActive", [](Employees& e) { e.GetActive({.MaxReturned = -1}); },
       "<EmployeeQueryRq><ActiveStatus>ActiveOnly</ActiveStatus></EmployeeQueryRq>"},
      {"GetByNameRange", [](Employees& e) { e.GetByNameRange("A", ""); },
       "<EmployeeQueryRq><NameRangeFilter><FromName>A</FromName><ToName></ToName></NameRangeFilter>"
       "</EmployeeQueryRq>"},
      {"GetByNameMatch", [](Employees& e) { e.GetByNameMatch("Ad", fwMatchStartsWith, {.MaxReturned = 2}); },
       "<EmployeeQueryRq><MaxReturned>2</MaxReturned><NameFilter><MatchCriterion>StartsWith</MatchCriterion>"
       "<Name>Ad</Name></NameFilter></EmployeeQueryRq>"},
      {"GetByDateSpan", [](Employees& e) { e.GetByDateSpan(Date::FromParts(2024, 3, 1), Date::FromParts(2024, 3, 2)); },
       "<EmployeeQueryRq><ActiveStatus>All</ActiveStatus><FromModifiedDate>2024-03-01T00:00:00</FromModifiedDate>"
       "<ToModifiedDate>2024-03-02T00:00:00</ToModifiedDate></EmployeeQueryRq>"},
  };
  // One answer serves all five cases, status 1 with no records, so the cases differ only in the
  // call made and the request expected.
  test_support::ExpectQueryRequests<Employees>(
      *processor,
      ResponseOf("<EmployeeQueryRs statusCode=\"1\" statusSeverity=\"Info\" statusMessage=\"None\"></EmployeeQueryRs>"),
      cases);
}

TEST_F(EmployeesCollection, AddsArgumentsEachReachTheirField) {
  const auto employees = New<Employees>();
  // Add is refused until the collection is made a master, so the flag has to be set before the
  // real call below.
  EXPECT_EQ(ErrorNumberOf([&] { employees->Add({.Name = "Ada Quill"}); }), errors::MasterOnly.number);
  employees->SetIsMaster(true);
  // Arguments are matched by position, so the released date has to be passed as missing to let
  // "E-7" land in the 23rd place, the account number.
  const Variant missing = Variant::Missing();
  // The call goes through Invoke, because the typed Add names its fields and could not show an
  // argument in the wrong place. The text arguments all differ, so two that changed places would
  // fail the checks below. Codes go in as plain 32-bit numbers, as a late-bound client sends them.
  const Ref<Employee> employee =
      automation::Invoke(Ref<automation::Object>(employees), "Add",
                         {Variant("Ada Quill"), Variant(false), Variant("Ms"), Variant("Ada"), Variant("B"),
                          Variant("Quill"), Variant("1 Mill Lane"), Variant("Unit 2"), Variant("Rear"),
                          Variant("Leeds"), Variant("WY"), Variant("LS1"), Variant("UK"), Variant("A. Quill"),
                          Variant("555-0100"), Variant("555-0102"), Variant("123-45-6789"), Variant("ada.quill"),
                          Variant(int32_t{fwOfficer}), Variant(int32_t{Female}), Variant(Date::FromParts(2020, 2, 3)),
                          missing, Variant("E-7")})
          .ToObject()
          .As<Employee>();
  EXPECT_EQ(employee->ObjectState(), foObjectStateNew);
  EXPECT_EQ(employee->Name(), "Ada Quill");
  // Every property is compared as text, so the flag reads "False" and the two codes read as their
  // numbers.
  const std::pair<const char*, std::string> texts[] = {
      {"IsActive", "False"},      {"Salutation", "Ms"},      {"FirstName", "Ada"},
      {"MiddleName", "B"},        {"LastName", "Quill"},     {"PrintAs", "A. Quill"},
      {"Phone", "555-0100"},      {"AltPhone", "555-0102"},  {"SSN", "123-45-6789"},
      {"Email", "ada.quill"},     {"EmployeeType", "2"},     {"Gender", "2"},
      {"AccountNumber", "E-7"},
  };
  for (const auto& [property, text] : texts) EXPECT_EQ(employee->Property(property).ToString(), text) << property;
  const Ref<Address> address = employee->Address();
  // Joining the seven parts with bars checks them in one comparison, and a part that slipped into
  // its neighbour's field shows up at once in the failure text.
  EXPECT_EQ(address->Line1() + "|" + address->Line2() + "|" + address->Line3() + "|" + address->City() + "|" +
                address->State() + "|" + address->PostalCode() + "|" + address->Country(),
            "1 Mill Lane|Unit 2|Rear|Leeds|WY|LS1|UK");
  EXPECT_EQ(employee->Property("HiredDate").ToDate(), Date::FromParts(2020, 2, 3));
  // The argument passed as missing leaves the zero date behind, not an error.
  EXPECT_TRUE(employee->Property("ReleasedDate").ToDate().IsZero());
  // The lookup ignores case and gives back the very object that Add returned, not a copy.
  EXPECT_EQ(employees->Item(Variant("ada quill")).get(), employee.get());
  // Names that differ only in case are duplicates too. This refusal carries the automation layer's
  // duplicate key number, unlike the library's own number for a collection that is no master.
  EXPECT_EQ(ErrorNumberOf([&] { employees->Add({.Name = "ADA QUILL"}); }), automation::errors::DuplicateKey);
}

// An argument left out sets nothing and reads nothing: a company that keeps
// its personal data to itself still takes an employee added by name alone.
TEST_F(EmployeesCollection, AnAddByNameAloneNeedsNoPermissionForPersonalData) {
  Session().personalDataAccess = false;
  const auto employees = New<Employees>();
  employees->SetIsMaster(true);
  // Here the other 22 arguments are simply absent from the end of the list, where the test above
  // passed an explicit missing value.
  const Ref<Employee> employee =
      automation::Invoke(Ref<automation::Object>(employees), "Add", {Variant("Ann Lee")}).ToObject().As<Employee>();
  ASSERT_TRUE(employee);
  EXPECT_EQ(employee->Name(), "Ann Lee");
  EXPECT_TRUE(employee->IsActive());
  EXPECT_EQ(employee->ObjectState(), foObjectStateNew);
  EXPECT_EQ(employees->Count(), 1);
}

// The name lists name a member given to Commit that fails validation by its
// position among the members, "0" for an object that is none of them, and
// send nothing for it.
TEST_F(EmployeesCollection, AGivenMemberThatFailsValidationIsNamedByItsPosition) {
  // With errorMode off, a failed validation comes back as Commit's result of 1 and an entry in
  // Errors(), which the loop below reads.
  Session().errorMode = false;
  const auto employees = New<Employees>();
  employees->SetIsMaster(true);
  // A first name alone makes first and last name differ, so this member does not break the rule
  // that the second one breaks.
  employees->Add({.Name = "Ada Quill"})->SetProperty("FirstName", "Ada");
  const Ref<Employee> unnamed = employees->Add({.Name = "Bo Reed"});  // first and last names alike, both empty
  const auto others = New<OtherNames>();
  others->SetIsMaster(true);
  others->Add({.Name = "Petty Cash"});
  others->Add({.Name = "Street Fair"});
  // Added third, hence the "3" expected below. The equal first and last names set next are what
  // make it fail.
  const Ref<OtherName> twin = others->Add({.Name = "Lee Lee"});
  twin->SetProperty("FirstName", "Lee");
  twin->SetProperty("LastName", "Lee");
  // The first and last cases pass the same employee. It is "2" in its own list and "0" in the
  // other names, so the position is looked up in the list that commits.
  const struct {
    const char* what;
    Ref<ListCollection> list;
    Ref<automation::Object> member;
    std::string field;
  } cases[] = {
      {"the second employee", employees, unnamed, "2"},
      {"an employee of no list", employees, New<Employee>(), "0"},
      {"the third other name", others, twin, "3"},
      {"an employee given to the other names", others, unnamed, "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.list->Commit(c.member), 1) << c.what;
    // The whole list of entries is compared, so the entry from the first case must be gone when
    // the same employees list commits again in the second.
    EXPECT_EQ(EntriesOf(*c.list->Errors()),
              (std::vector<std::pair<int32_t, std::string>>{{errors::ValidateFailed.number, c.field}}))
        << c.what;
  }
  EXPECT_TRUE(processor->Calls().empty());
}

TEST_F(EmployeesCollection, MembersStandInTheInterfacesSlotOrder) {
  // A client bound to the interface at compile time calls by slot, so order counts as much as the
  // names. Employees has one getter of its own, ahead of the slots shared by the name lists.
  std::vector<::pellamor::test_support::Slot> slots = {{"CustomFieldNames", automation::MemberKind::Get}};
  for (const ::pellamor::test_support::Slot& slot : test_support::NameListSlots()) slots.push_back(slot);
  ::pellamor::test_support::ExpectSlots(*New<Employees>()->Members(), slots);
}

}  // namespace
}  // namespace pellamor
