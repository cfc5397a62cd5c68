// Employees against the simulated product: the class and wage item lookups
// of the payroll block, a commit with mixed outcomes, the payroll block read
// back from the company file, a delete, and the global object's shortcut.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/base/Company.h"
#include "pellamor/base/pmTimeInterval.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Employee.h"
#include "pellamor/lists/EmployeePayroll.h"
#include "pellamor/lists/Employees.h"
#include "pellamor/session/PellamorGlobals.h"
#include "pellamor/base/Address.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"
#include "tests/platform/system/SystemTestSupport.h"
#include "platform/automation/ClassRegistry.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::New;
using automation::Ref;
using automation::Variant;
using ::pellamor::test_support::ErrorNumberOf;

// Runs the employees collection against the simulated product, so each value goes through a commit
// and is read back. SetUp opens the connection, takes the company's own collection as the shared
// master and puts in the class, wage item and customer that the tests lean on. AddHourly only
// queues a filled-in employee in that master, and nothing reaches the company file before Commit.
// Tests then read through a separate collection made with New, so that what they compare comes
// from the company file and not from the objects they changed.
class EmployeesAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    connection->Connect("", "Employee tests", fwOpenModeDontCare);
    Session().errorMode = false;
    Session().personalDataAccess = true;
    master = connection->Company()->Collection(CompanyCollection::Employees).As<Employees>();
    // These go in after Connect, because SendToProduct uses the session's ticket. AddHourly needs
    // the class and the wage item, since both are looked up when they are set, and the customer's
    // name is there to collide with an employee's.
    SendToProduct(
        "<ClassAddRq><ClassAdd><Name>Services</Name></ClassAdd></ClassAddRq>"
        "<PayrollItemWageAddRq><PayrollItemWageAdd><Name>Hourly Wage</Name><WageType>HourlyRegular</WageType>"
        "</PayrollItemWageAdd></PayrollItemWageAddRq>"
        "<CustomerAddRq><CustomerAdd><Name>Harbour Lights</Name></CustomerAdd></CustomerAddRq>");
  }
  void TearDown() override {
    // The fixture lets go of the collection before the base class takes down its own part.
    master = nullptr;
    ConnectionTest::TearDown();
  }

  // Sends messages to the product outside the library, as another program would.
  void SendToProduct(std::string_view messages) {
    // The messages go straight to the processor under the session's ticket, so the master
    // collection is not told of what they add.
    SessionProcessor()->ProcessRequest(Session().ticket, fenwold::test_support::Request(messages));
  }

  // A new employee paid by the hour in the Services class.
  Ref<Employee> AddHourly(const std::string& first, const std::string& last) {
    // Add puts the employee in the master and returns that same object, so after a commit a test
    // can read its state and ListID from the reference it holds.
    const Ref<Employee> employee = master->Add({.Name = first + " " + last});
    employee->SetProperty("FirstName", first);
    employee->SetProperty("LastName", last);
    employee->SetProperty("SSN", "123-45-6789");
    employee->SetProperty("PayFrequency", int32_t{fwPayFrequencyWeekly});
    // Setting the class asks the company file and raises an error for an unknown name, so the
    // class must exist by now.
    employee->SetProperty("Class", "Services");
    employee->EarningsTypes()->Add({.WageItem = "Hourly Wage", .Rate = Currency::Parse("18.5")});
    employee->SickTime()->TimeAvailable()->SetHours(8);
    employee->SickTime()->SetAccraulPeriod(fwPayrollAccrualPeriodEveryPaycheck);
    return employee;
  }

  Ref<Employees> master;
};

TEST_F(EmployeesAgainstProduct, ThePayrollLookupsAskTheCompanyFile) {
  const Ref<Employee> employee = master->Add({.Name = "Ada Quill"});
  // The lookup ignores case, finding Services, but the property keeps the spelling it was given.
  employee->SetProperty("Class", "services");
  EXPECT_EQ(employee->Property("Class").ToString(), "services");
  EXPECT_EQ(ErrorNumberOf([&] { employee->SetProperty("Class", "Nowhere"); }), errors::ClassCodeDoesNotExist.number);
  // A refused class leaves the earlier value in place.
  EXPECT_EQ(employee->Property("Class").ToString(), "services");

  const Ref<empEarningsTypes> earnings = employee->EarningsTypes();
  earnings->Add({.WageItem = "Hourly Wage", .Rate = Currency::Parse("18.5")});
  EXPECT_EQ(ErrorNumberOf([&] { earnings->Add({.WageItem = "Piece Rate"}); }), errors::InvalidWageItem.number);
  // This name passes the wage item lookup and fails afterwards as a key, because the lines are
  // keyed by wage item without regard to case. Neither refused line is kept, so the count stays at
  // 1.
  EXPECT_EQ(ErrorNumberOf([&] { earnings->Add({.WageItem = "hourly wage"}); }), automation::errors::DuplicateKey);
  EXPECT_EQ(earnings->Count(), 1);
}

// The second member fails validation (its first and last names are both
// empty) and sends nothing; the third takes the name of a customer (the
// product names an employee from its first and last names); the first and
// fourth are stored.
TEST_F(EmployeesAgainstProduct, ACommitWithMixedOutcomesStoresTheValidAndReportsTheRest) {
  const Ref<Employee> stored = AddHourly("Ada", "Quill");
  const Ref<Employee> invalid = master->Add({.Name = "Same Name"});
  const Ref<Employee> taken = master->Add({.Name = "Harbour Lights"});
  taken->SetProperty("FirstName", "Harbour");
  taken->SetProperty("LastName", "Lights");
  const Ref<Employee> plain = master->Add({.Name = "Bo Reed"});
  // A first name alone is enough to pass validation.
  plain->SetProperty("FirstName", "Bo");

  // Commit returns the number of members that failed, here 2 of 4, and a failure does not stop the
  // members after it.
  EXPECT_EQ(master->Commit(), 2);
  const Ref<pmErrors> errors = master->Errors();
  ASSERT_EQ(errors->Count(), 2);
  EXPECT_EQ(errors->Item(Variant(1))->Number(), static_cast<int32_t>(fErrorValidateFailed));
  EXPECT_EQ(errors->Item(Variant(1))->Field(), "Same Name");
  // The collection's entry says only that the commit failed and for which name; the product's
  // reason, a name already in use, is in the employee's own errors.
  EXPECT_EQ(errors->Item(Variant(2))->Number(), errors::CommitFailed.number);
  EXPECT_EQ(errors->Item(Variant(2))->Field(), "Harbour Lights");
  EXPECT_EQ(taken->Errors()->Item(Variant(1))->Number(), errors::NameExists.number);
  // Both failed employees stay New, whether they were stopped by validation or refused by the
  // product.
  EXPECT_EQ(invalid->ObjectState(), foObjectStateNew);
  EXPECT_EQ(taken->ObjectState(), foObjectStateNew);
  for (const Ref<Employee>& employee : {stored, plain}) {
    EXPECT_EQ(employee->ObjectState(), foObjectStateClean) << employee->Name();
    EXPECT_FALSE(employee->ListID().empty()) << employee->Name();
  }
}

TEST_F(EmployeesAgainstProduct, ThePayrollBlockComesBackFromTheCompanyFile) {
  AddHourly("Ada", "Quill");
  ASSERT_EQ(master->Commit(), 0);

  const auto reader = New<Employees>();
  ASSERT_EQ(reader->GetAll(), 1);
  const Ref<Employee> read = reader->Item(Variant("ada quill"));
  EXPECT_EQ(read->SSN(), "123-45-6789");
  EXPECT_EQ(read->Property("PayFrequency").ToLong(), fwPayFrequencyWeekly);
  EXPECT_EQ(read->Property("Class").ToString(), "Services");
  ASSERT_EQ(read->EarningsTypes()->Count(), 1);
  const Ref<empEarningsType> line = read->EarningsTypes()->Item(Variant(1));
  EXPECT_EQ(line->WageItem(), "Hourly Wage");
  EXPECT_EQ(line->Rate(), Currency::Parse("18.5"));
  EXPECT_FALSE(line->RateIsPercent());
  EXPECT_EQ(read->SickTime()->TimeAvailable()->ToFWString(), "PT8H0M0S");
  EXPECT_EQ(read->SickTime()->AccrualPeriod(), fwPayrollAccrualPeriodEveryPaycheck);

  // A changed rate alone sends the Clean employee as a modify.
  line->SetRate(Currency::Parse("19"));
  // A collection made with New is marked as master before it commits. The mark may be set after
  // the read, as here, or before it.
  reader->SetIsMaster(true);
  EXPECT_EQ(reader->Commit(), 0);
  const auto again = New<Employees>();
  again->GetActive();
  EXPECT_EQ(again->Item(Variant(1))->EarningsTypes()->Item(Variant(1))->Rate(), Currency::Parse("19"));
}

TEST_F(EmployeesAgainstProduct, DeleteRemovesTheEmployeeFromTheCompanyFileAndTheMembers) {
  const Ref<Employee> employee = AddHourly("Ada", "Quill");
  ASSERT_EQ(master->Commit(), 0);
  // The identifier is kept for the second delete, which raises an error because the employee is
  // already gone.
  const std::string listId = employee->ListID();

  master->Delete(listId, true);
  EXPECT_EQ(master->Count(), 0);
  EXPECT_EQ(New<Employees>()->GetAll(), 0);
  EXPECT_EQ(ErrorNumberOf([&] { master->Delete(listId); }), errors::DeleteRefused.number);
}

// Employees saved, deleted from the company file and read back from the
// save file are added again whole: personal data, class, earnings lines and
// accruals.
TEST_F(EmployeesAgainstProduct, ASaveFileGivesTheRecordsBackNewAndWholeToAddAgain) {
  const Ref<Employee> stored = AddHourly("Ada", "Quill");
  stored->SetProperty("Mobile", "555-0101");
  stored->VacationTime()->TimeAccrued()->SetMinutes(20);
  stored->VacationTime()->SetResetEachYear(true);
  master->Add({.Name = "Bo Reed"})->SetProperty("FirstName", "Bo");
  ASSERT_EQ(master->Commit(), 0);
  // Kept to show later that adding the employee again gives it a different ListID.
  const std::string adaID = stored->ListID();

  const test_support::TemporaryFolder folder;
  const std::string file = (folder.Path() / "employees.xml").string();
  EXPECT_EQ(master->SaveToXml(file), 0);
  // The braced list copies both identifiers before the first Delete runs; asking for item 2 after
  // Ada was removed would find only one member left.
  for (const std::string& listID : {adaID, master->Item(Variant(2))->ListID()}) master->Delete(listID);
  ASSERT_EQ(New<Employees>()->GetAll(), 0);

  // The result is false for a load that brought both members back, as the count shows.
  EXPECT_FALSE(master->LoadFromXml(file));
  ASSERT_EQ(master->Count(), 2);
  const Ref<Employee> ada = master->Item(Variant(1));
  EXPECT_EQ(ada->Name(), "Ada Quill");
  EXPECT_EQ(ada->ListID(), adaID);
  // The loaded employee still carries its old ListID, yet its state is New, so the commit sends an
  // add and not a modify.
  EXPECT_EQ(ada->ObjectState(), foObjectStateNew);
  EXPECT_EQ(ada->Address()->ObjectState(), foObjectStateNew);
  // From fwXML 3.0 an add sends no name: the product named Bo from his first name.
  EXPECT_EQ(master->Item(Variant(2))->Name(), "Bo");
  ASSERT_EQ(master->Commit(), 0);

  const auto reader = New<Employees>();
  ASSERT_EQ(reader->GetAll(), 2);
  const Ref<Employee> read = reader->Item(Variant("ada quill"));
  EXPECT_NE(read->ListID(), adaID);
  EXPECT_EQ(read->SSN(), "123-45-6789");
  EXPECT_EQ(read->Property("Mobile").ToString(), "555-0101");
  EXPECT_EQ(read->Property("PayFrequency").ToLong(), fwPayFrequencyWeekly);
  EXPECT_EQ(read->Property("Class").ToString(), "Services");
  ASSERT_EQ(read->EarningsTypes()->Count(), 1);
  EXPECT_EQ(read->EarningsTypes()->Item(Variant("hourly wage"))->Rate(), Currency::Parse("18.5"));
  EXPECT_EQ(read->SickTime()->TimeAvailable()->ToFWString(), "PT8H0M0S");
  EXPECT_EQ(read->SickTime()->AccrualPeriod(), fwPayrollAccrualPeriodEveryPaycheck);
  EXPECT_EQ(read->VacationTime()->TimeAccrued()->ToFWString(), "PT0H20M0S");
  EXPECT_TRUE(read->VacationTime()->ResetEachYear());
}

// A change of the accruals alone, or of the fax number, reaches the company file.
TEST_F(EmployeesAgainstProduct, AChangedAccrualOrFaxIsSentAsAModify) {
  AddHourly("Ada", "Quill");
  ASSERT_EQ(master->Commit(), 0);
  // Each case pairs one edit with a check that is run on a fresh read.
  struct Case {
    const char* what;
    void (*change)(Employee&);
    bool (*kept)(Employee&);
  };
  const Case cases[] = {
      {"the sick hours available", [](Employee& e) { e.SickTime()->TimeAvailable()->SetHours(12); },
       [](Employee& e) { return e.SickTime()->TimeAvailable()->ToFWString() == "PT12H0M0S"; }},
      {"the vacation reset flag", [](Employee& e) { e.VacationTime()->SetResetEachYear(true); },
       [](Employee& e) { return e.VacationTime()->ResetEachYear(); }},
      {"the fax number", [](Employee& e) { e.SetProperty("Fax", "555-0104"); },
       [](Employee& e) { return e.Property("Fax").ToString() == "555-0104"; }},
  };
  // The cases share one stored employee and their edits add up. Each touches a different value,
  // such as the sick hours going from the 8 of AddHourly to 12, so none can hide another's
  // failure.
  for (const Case& c : cases) {
    const auto reader = New<Employees>();
    reader->SetIsMaster(true);
    ASSERT_EQ(reader->GetAll(), 1) << c.what;
    const Ref<Employee> employee = reader->Item(Variant(1));
    c.change(*employee);
    EXPECT_EQ(reader->Commit(), 0) << c.what;
    // A commit result of 0 counts no failures but would not reveal a change that was never sent,
    // so another collection reads the employee again.
    const auto again = New<Employees>();
    again->GetAll();
    EXPECT_TRUE(c.kept(*again->Item(Variant(1)))) << c.what;
  }
}

TEST_F(EmployeesAgainstProduct, TheGlobalObjectReachesTheMasterEmployees) {
  const auto globals = New<PellamorGlobals>();
  const Ref<Employees> employees = automation::Invoke(globals, "Employees").ToObject().As<Employees>();
  ASSERT_TRUE(employees);
  // A newly made global object gives the very same collection as the connection's company, not a
  // copy.
  EXPECT_EQ(employees.get(), master.get());
  EXPECT_TRUE(automation::CreateObject("Pellamorfw.Employees").As<Employees>());
}

}  // namespace
}  // namespace pellamor
