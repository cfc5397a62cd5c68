// The employee record: its request bodies whole per fwXML version, payroll
// block included, its saved form read back, its setter gates, its
// validation, and the states of its payroll parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/base/pmTimeInterval.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Employee.h"
#include "pellamor/lists/EmployeePayroll.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::Date;
using automation::MemberKind;
using automation::New;
using automation::Ref;
using automation::Variant;
using ::pellamor::test_support::BodyOf;
using ::pellamor::test_support::ErrorNumberOf;
using Body = ::pellamor::test_support::Body;

// Slot tables pair a member name with one of these kinds, so a property that can be read and
// written takes two slots, and which of the two comes first is part of what is checked.
constexpr MemberKind kGet = MemberKind::Get;
constexpr MemberKind kLet = MemberKind::Let;
constexpr MemberKind kMethod = MemberKind::Method;

// An employee as the product answers for it, with every part of the payroll block.
const std::string kPayrollRet =
    "<EmployeePayrollInfo><PayPeriod>Biweekly</PayPeriod><ClassRef><ListID>C-1</ListID><FullName>Services"
    "</FullName></ClassRef><Earnings><PayrollItemWageRef><ListID>W-1</ListID><FullName>Hourly Wage</FullName>"
    "</PayrollItemWageRef><Rate>12.345</Rate></Earnings><Earnings><PayrollItemWageRef><FullName>Bonus</FullName>"
    "</PayrollItemWageRef><RatePercent>5.5%</RatePercent></Earnings><IsUsingTimeDataToCreatePaychecks>true"
    "</IsUsingTimeDataToCreatePaychecks><UseTimeDataToCreatePaychecks>UseTimeData</UseTimeDataToCreatePaychecks>"
    "<SickHours><HoursAvailable>PT8H0M0S</HoursAvailable><AccrualPeriod>EveryPaycheck</AccrualPeriod>"
    "<HoursAccrued>PT1H30M0S</HoursAccrued><MaximumHours>PT40H0M0S</MaximumHours><IsResettingHoursEachNewYear>true"
    "</IsResettingHoursEachNewYear></SickHours><VacationHours><HoursAvailable>PT16H0M0S</HoursAvailable>"
    "</VacationHours></EmployeePayrollInfo>";
// This is built from kPayrollRet, so it must stay below it: strings at namespace scope are
// initialised in the order they are defined. It has no MiddleName on purpose of contrast: Add
// bodies leave that element out, while Modify and Saved bodies write it empty.
const std::string kFullEmployeeRet =
    "<EmployeeRet><ListID>80-1</ListID><TimeCreated>2024-03-05T10:00:00</TimeCreated><TimeModified>"
    "2024-04-06T11:00:00</TimeModified><EditSequence>7</EditSequence><Name>Ada Quill</Name><IsActive>true"
    "</IsActive><Salutation>Ms</Salutation><FirstName>Ada</FirstName><LastName>Quill</LastName><Suffix>Jr</Suffix>"
    "<EmployeeAddress><Addr1>1 Mill Lane</Addr1><City>Leeds</City></EmployeeAddress><PrintAs>A. Quill</PrintAs>"
    "<Phone>555-0100</Phone><Mobile>555-0101</Mobile><Pager>555-0103</Pager><PagerPIN>42</PagerPIN><AltPhone>"
    "555-0102</AltPhone><Fax>555-0104</Fax><Email>ada@example.com</Email><SSN>123-45-6789</SSN><EmployeeType>Officer"
    "</EmployeeType><Gender>Female</Gender><HiredDate>2020-02-03</HiredDate><ReleasedDate>2024-01-31"
    "</ReleasedDate><BirthDate>1990-07-08</BirthDate><AccountNumber>E-7</AccountNumber><Notes>Night shift</Notes>"
    "<UserData>badge 12</UserData>" +
    kPayrollRet + "</EmployeeRet>";

// The text read holds only Addr1 and City, yet the record writes all eight address elements, the
// unset ones empty. An address with nothing set is left out of an Add body altogether, as
// ANewRecordFromFwXML3WritesNoName shows.
const std::string kAddress =
    "<EmployeeAddress><Addr1>1 Mill Lane</Addr1><Addr2></Addr2><Addr3></Addr3><Addr4></Addr4><City>Leeds</City>"
    "<State></State><PostalCode></PostalCode><Country></Country></EmployeeAddress>";
const std::string kEmptyAddressXml =
    "<EmployeeAddress><Addr1></Addr1><Addr2></Addr2><Addr3></Addr3><Addr4></Addr4><City></City><State></State>"
    "<PostalCode></PostalCode><Country></Country></EmployeeAddress>";

// The payroll block's parts as the record writes them back.
const std::string kPayrollHead =
    "<PayPeriod>Biweekly</PayPeriod><ClassRef><ListID>C-1</ListID></ClassRef><Earnings><PayrollItemWageRef><ListID>"
    "W-1</ListID></PayrollItemWageRef><Rate>12.35</Rate></Earnings><Earnings><PayrollItemWageRef><FullName>Bonus"
    "</FullName></PayrollItemWageRef><RatePercent>5.50</RatePercent></Earnings>";
// The vacation part was read with HoursAvailable alone. Its missing times come back as PT0H0M0S
// and its missing flag as 0, but a missing AccrualPeriod is not written at all. The flag read as
// "true" is written as 1.
const std::string kAccruals =
    "<SickHours><HoursAvailable>PT8H0M0S</HoursAvailable><AccrualPeriod>EveryPaycheck</AccrualPeriod><HoursAccrued>"
    "PT1H30M0S</HoursAccrued><MaximumHours>PT40H0M0S</MaximumHours><IsResettingHoursEachNewYear>1"
    "</IsResettingHoursEachNewYear></SickHours><VacationHours><HoursAvailable>PT16H0M0S</HoursAvailable>"
    "<HoursAccrued>PT0H0M0S</HoursAccrued><MaximumHours>PT0H0M0S</MaximumHours><IsResettingHoursEachNewYear>0"
    "</IsResettingHoursEachNewYear></VacationHours>";
// Both parts in their default state: three zero times, a reset flag of 0 and no AccrualPeriod,
// since there is no period to name.
const std::string kNoAccruals =
    "<SickHours><HoursAvailable>PT0H0M0S</HoursAvailable><HoursAccrued>PT0H0M0S</HoursAccrued><MaximumHours>"
    "PT0H0M0S</MaximumHours><IsResettingHoursEachNewYear>0</IsResettingHoursEachNewYear></SickHours>"
    "<VacationHours><HoursAvailable>PT0H0M0S</HoursAvailable><HoursAccrued>PT0H0M0S</HoursAccrued><MaximumHours>"
    "PT0H0M0S</MaximumHours><IsResettingHoursEachNewYear>0</IsResettingHoursEachNewYear></VacationHours>";
// The text read holds both time-data elements, so one record can serve every version. A request
// body carries at most one of them, chosen by version, while the saved form carries both. This
// flag is written as the word true, unlike the reset flags, which are written as 1 or 0.
const std::string kTimeDataBelow3 = "<IsUsingTimeDataToCreatePaychecks>true</IsUsingTimeDataToCreatePaychecks>";
const std::string kTimeDataFrom3 = "<UseTimeDataToCreatePaychecks>UseTimeData</UseTimeDataToCreatePaychecks>";

// Children go in as they are, without escaping, so they must already be markup. Passing the tag
// lets the same children stand in EmployeePayrollInfo for an Add and in EmployeePayrollInfoMod for
// a Modify.
std::string Block(const std::string& tag, const std::string& children) {
  return "<" + tag + ">" + children + "</" + tag + ">";
}

// What the record writes and which setters it accepts depend on the session's version and personal
// data access as well as on its own fields. SetUp puts both back before each test, so a test may
// change them and leave them changed.
class EmployeeRecord : public test_support::SessionTest {
protected:
  void SetUp() override {
    SetVersion("3.0", "3");
    // With access on, tests that read or set the SSN meet only the other rules. The tests about
    // permission turn it off themselves.
    Session().personalDataAccess = true;
  }

  // These helpers are static so that &Loaded is a plain function pointer, which
  // ExpectKeptBodyGivesWay is given to make its records.
  static Ref<Employee> FromRet(const std::string& ret) { return ::pellamor::test_support::FromRet<Employee>(ret); }
  // The record starts out clean, as one read from the product does. Many tests change the record
  // they get, so each case in a loop loads its own instead of sharing one.
  static Ref<Employee> Loaded() { return FromRet(kFullEmployeeRet); }
  // The record starts out in the New state and has no ListID. SetName is called directly because
  // the member table gives Name a getter only, so it cannot be set as a property.
  static Ref<Employee> Named(const std::string& name) {
    const auto employee = New<Employee>();
    employee->SetName(name);
    return employee;
  }
};

TEST_F(EmployeeRecord, TablesAreConsistent) { ::pellamor::test_support::ExpectTablesConsistent<Employee>(kFullEmployeeRet); }

// The order is fixed by the interface and cannot be sorted or regrouped: some properties have
// their setter first and others their getter, which is why the list is built from several loops.
// In all it holds 68 slots: 16, then 26, 1, 8, 6, 10 and 1. Suffix has no slot, although the
// bodies carry the value that was read.
TEST_F(EmployeeRecord, MembersStandInTheInterfacesSlotOrder) {
  std::vector<::pellamor::test_support::Slot> slots = {
      {"CustomFields", kGet}, {"ApplicationFields", kGet}, {"SaveDataExtensions", kMethod}, {"ObjectState", kGet},
      {"ListID", kGet},       {"Name", kGet},              {"CollectionKey", kGet},         {"Errors", kGet},
      {"UserData", kLet},     {"UserData", kGet},          {"IsActive", kLet},              {"IsActive", kGet},
      {"TimeCreated", kGet},  {"TimeModified", kGet},      {"EditSequence", kGet},          {"FullName", kGet},
  };
  // These 13 properties stand setter first.
  for (const char* property : {"EmployeeType", "Gender", "Salutation", "FirstName", "MiddleName", "LastName",
                               "PrintAs", "Phone", "AltPhone", "Email", "HiredDate", "ReleasedDate", "AccountNumber"}) {
    slots.push_back({property, kLet});
    slots.push_back({property, kGet});
  }
  slots.push_back({"Address", kGet});
  // From here on the getter comes first, so these four cannot be folded into the loop above.
  for (const char* property : {"SSN", "BirthDate", "PayFrequency", "Class"}) {
    slots.push_back({property, kGet});
    slots.push_back({property, kLet});
  }
  slots.insert(slots.end(), {{"Notes", kGet}, {"EarningsTypes", kGet}, {"UseTimeDataForPaychecks", kGet},
                             {"UseTimeDataForPaychecks", kLet}, {"SickTime", kGet}, {"VacationTime", kGet}});
  for (const char* property : {"Mobile", "Pager", "PagerPIN", "Fax", "UseTimeDataToCreatePayChecks"}) {
    slots.push_back({property, kGet});
    slots.push_back({property, kLet});
  }
  slots.push_back({"Validate", kMethod});
  ::pellamor::test_support::ExpectSlots(*New<Employee>()->Members(), slots);
}

// The accrual period is read as AccrualPeriod but set as AccraulPeriod. Both spellings are part of
// the interface, so changing either one breaks this table.
TEST_F(EmployeeRecord, PayrollPartsStandInTheirInterfacesSlotOrder) {
  ::pellamor::test_support::ExpectSlots(*New<empEarningsTypes>()->Members(),
                              {{"ObjectState", kGet}, {"Add", kMethod}, {"ItemExists", kGet}, {"Item", kMethod},
                               {"Count", kGet}, {"NewEnum", kGet}, {"Clear", kMethod}, {"Remove", kMethod}});
  ::pellamor::test_support::ExpectSlots(*New<empEarningsType>()->Members(),
                              {{"ObjectState", kGet}, {"WageItem", kGet}, {"WageItem", kLet}, {"Rate", kGet},
                               {"Rate", kLet}, {"RateIsPercent", kGet}, {"RateIsPercent", kLet}});
  ::pellamor::test_support::ExpectSlots(*New<empAccruedTime>()->Members(),
                              {{"ObjectState", kGet}, {"TimeAvailable", kGet}, {"TimeAccrued", kGet},
                               {"MaximumTime", kGet}, {"AccrualPeriod", kGet}, {"AccraulPeriod", kLet},
                               {"ResetEachYear", kGet}, {"ResetEachYear", kLet}});
}

// Each expected body is put together from pieces cut where versions differ, and is compared whole,
// so an element that is extra, missing or out of order fails the test. ListID, EditSequence and
// UserData were read but appear in no Add body.
TEST_F(EmployeeRecord, AddBodiesAreWholeForEachVersion) {
  const std::string names = "<Salutation>Ms</Salutation><FirstName>Ada</FirstName><LastName>Quill</LastName>"
                            "<Suffix>Jr</Suffix>" +
                            kAddress + "<PrintAs>A. Quill</PrintAs><Phone>555-0100</Phone>";
  // These three arrive with 3.0 and stand between Phone and AltPhone, while Fax follows AltPhone.
  // That is why the phone numbers are split over several pieces.
  const std::string mobiles = "<Mobile>555-0101</Mobile><Pager>555-0103</Pager><PagerPIN>42</PagerPIN>";
  const std::string altPhone = "<AltPhone>555-0102</AltPhone>";
  const std::string fax = "<Fax>555-0104</Fax>";
  // The at sign read in the email address is written as the character reference &#64;. In an Add
  // body the SSN stands before Email, whereas the text read has it after.
  const std::string personal = "<SSN>123-45-6789</SSN><Email>ada&#64;example.com</Email>"
                               "<EmployeeType>Officer</EmployeeType><Gender>Female</Gender><HiredDate>2020-02-03"
                               "</HiredDate><ReleasedDate>2024-01-31</ReleasedDate>";
  const std::string birth = "<BirthDate>1990-07-08</BirthDate>";
  const std::string account = "<AccountNumber>E-7</AccountNumber>";
  const std::string notes = "<Notes>Night shift</Notes>";
  // Versions before 3.0 write the Name; from 3.0 an Add body starts with IsActive.
  const std::string nameAndFlag = "<Name>Ada Quill</Name><IsActive>1</IsActive>";
  // The payroll head shows how values change on the way out. A rate of 12.345 is written as 12.35,
  // and 5.5% becomes a RatePercent of 5.50 without the sign. A reference is written by ListID when
  // it has one, so the class becomes C-1 and its name is dropped, while Bonus, read without a
  // ListID, is written by name.
  const std::string from3 = "<IsActive>1</IsActive>" + names + mobiles + altPhone + fax + personal + birth + account +
                            notes + Block("EmployeePayrollInfo", kPayrollHead + kTimeDataFrom3 + kAccruals);
  struct Case {
    const char* version;
    const char* number;
    std::string body;
  };
  // Version 1.1 has neither BirthDate nor a payroll block. 2.0 adds both, and 3.0 adds the mobile,
  // pager and fax numbers and the notes, drops the Name and changes the time-data element. 4.0
  // writes the same as 3.0.
  const Case cases[] = {
      {"1.1", "1.1", nameAndFlag + names + altPhone + personal + account},
      {"2.0", "2", nameAndFlag + names + altPhone + personal + birth + account +
                       Block("EmployeePayrollInfo", kPayrollHead + kTimeDataBelow3 + kAccruals)},
      {"3.0", "3", from3},
      {"4.0", "4", from3},
  };
  for (const Case& c : cases) {
    // The version is set before the record is loaded, so that reading and writing happen under the
    // same one.
    SetVersion(c.version, c.number);
    const Ref<Employee> employee = Loaded();
    // A record read from a response counts as existing. Marking it as new lets the full set of
    // loaded values be written as an Add, without setting each field by hand.
    employee->MarkLoadedAsNew();
    EXPECT_EQ(BodyOf(*employee, Body::Add), c.body) << c.version;
  }
}

// Fields that only an Add may carry are absent here at every version: Name, Suffix, SSN,
// EmployeeType, Gender and the hired and released dates. The gates in SettersFollowTheirGates
// agree, refusing EmployeeType, HiredDate and SSN on a loaded record.
TEST_F(EmployeeRecord, ModifyBodiesAreWholeForEachVersion) {
  const std::string head = "<ListID>80-1</ListID><EditSequence>7</EditSequence>";
  // Unlike an Add, a Modify writes an empty MiddleName as an empty element instead of leaving it
  // out.
  const std::string names = "<Salutation>Ms</Salutation><FirstName>Ada</FirstName><MiddleName></MiddleName>"
                            "<LastName>Quill</LastName>" +
                            kAddress + "<PrintAs>A. Quill</PrintAs><Phone>555-0100</Phone>";
  const std::string mobiles = "<Mobile>555-0101</Mobile><Pager>555-0103</Pager><PagerPIN>42</PagerPIN>";
  const std::string altPhone = "<AltPhone>555-0102</AltPhone>";
  const std::string email = "<Email>ada&#64;example.com</Email>";
  const std::string contact = altPhone + email;
  const std::string birth = "<BirthDate>1990-07-08</BirthDate>";
  const std::string account = "<AccountNumber>E-7</AccountNumber>";
  // IsActive is part of a Modify only from 3.0, matching its setter, which refuses a loaded record
  // at 2.0 and accepts it at 3.0.
  const std::string from3 = head + "<IsActive>1</IsActive>" + names + mobiles + altPhone + "<Fax>555-0104</Fax>" +
                            email + birth + account + "<Notes>Night shift</Notes>" +
                            Block("EmployeePayrollInfoMod", kPayrollHead + kTimeDataFrom3 + kAccruals);
  struct Case {
    const char* version;
    const char* number;
    std::string body;
  };
  const Case cases[] = {
      {"1.1", "1.1", head + names + contact + account},
      {"2.0", "2", head + names + contact + birth + account +
                       Block("EmployeePayrollInfoMod", kPayrollHead + kTimeDataBelow3 + kAccruals)},
      {"3.0", "3", from3},
      {"4.0", "4", from3},
  };
  for (const Case& c : cases) {
    SetVersion(c.version, c.number);
    // Nothing was changed on the record, yet the body is complete: a Modify writes the values it
    // holds, not just those that differ from what was read.
    EXPECT_EQ(BodyOf(*Loaded(), Body::Modify), c.body) << c.version;
  }
}

// A New employee with no payroll values writes the block with default
// accruals; the time-data choice depends on the version and the body.
TEST_F(EmployeeRecord, AnEmptyPayrollBlockWritesItsDefaults) {
  struct Case {
    const char* version;
    const char* number;
    Body body;
    std::string block;
  };
  // An Add at 2.0 states the choice as false, an Add at 3.0 leaves the element out, and a Modify
  // at 3.0 writes NotSet.
  const Case cases[] = {
      {"2.0", "2", Body::Add,
       Block("EmployeePayrollInfo",
             "<IsUsingTimeDataToCreatePaychecks>false</IsUsingTimeDataToCreatePaychecks>" + kNoAccruals)},
      {"3.0", "3", Body::Add, Block("EmployeePayrollInfo", kNoAccruals)},
      {"3.0", "3", Body::Modify,
       Block("EmployeePayrollInfoMod",
             "<UseTimeDataToCreatePaychecks>NotSet</UseTimeDataToCreatePaychecks>" + kNoAccruals)},
  };
  for (const Case& c : cases) {
    SetVersion(c.version, c.number);
    const Ref<Employee> employee = FromRet("<EmployeeRet><Name>Bo Reed</Name><FirstName>Bo</FirstName></EmployeeRet>");
    // A Modify needs the record as it was loaded; only the Add has to be marked as new.
    if (c.body == Body::Add) employee->MarkLoadedAsNew();
    const std::string written = BodyOf(*employee, c.body);
    // The search text has no closing bracket, so it finds both EmployeePayrollInfo and
    // EmployeePayrollInfoMod. The comparison runs to the end of the body, so the block must also
    // be the last element. Without a block, find returns npos and substr throws, which fails the
    // test.
    EXPECT_EQ(written.substr(written.find("<EmployeePayrollInfo")), c.block) << c.version;
  }
}

TEST_F(EmployeeRecord, ACodeWithoutARowStopsTheBody) {
  for (const char* property : {"EmployeeType", "Gender"}) {
    const Ref<Employee> employee = Named("Ada Quill");
    // The setter takes a code it has no text for. The error comes only when the body is built and
    // the code has to be turned into text, so this call stands outside ErrorNumberOf.
    employee->SetProperty(property, Variant(int32_t{99}));
    EXPECT_EQ(ErrorNumberOf([&] { BodyOf(*employee, Body::Add); }), errors::UnknownCode.number) << property;
  }
}

// The Name is set but not written. Text fields left empty and the empty address are left out as
// well, while IsActive is written as 1 without having been set and the payroll block is always
// written with its defaults.
TEST_F(EmployeeRecord, ANewRecordFromFwXML3WritesNoName) {
  const Ref<Employee> employee = Named("Ada Quill");
  employee->SetProperty("FirstName", "Ada");
  employee->SetProperty("LastName", "Quill");
  EXPECT_EQ(BodyOf(*employee, Body::Add),
            "<IsActive>1</IsActive><FirstName>Ada</FirstName><LastName>Quill</LastName>" +
                Block("EmployeePayrollInfo", kNoAccruals));
}

// A last name equal to the first is left out. An empty one differs from "Ada", so it is written as
// an empty element.
TEST_F(EmployeeRecord, TheLastNameIsModifiedOnlyWhenItDiffersFromTheFirst) {
  struct Case {
    const char* first;
    const char* last;
    bool written;
  };
  for (const Case& c : {Case{"Ada", "Ada", false}, Case{"Ada", "", true}}) {
    const Ref<Employee> employee = FromRet(std::string("<EmployeeRet><Name>N</Name><FirstName>") + c.first +
                                           "</FirstName><LastName>" + c.last + "</LastName></EmployeeRet>");
    const std::string body = BodyOf(*employee, Body::Modify);
    // The whole element is searched for, so the empty case needs exactly <LastName></LastName> and
    // cannot be satisfied by some other last name.
    EXPECT_EQ(body.find("<LastName>" + std::string(c.last) + "</LastName>") != std::string::npos, c.written)
        << c.first << "/" << c.last;
  }
}

// A save file holds all the reader takes back, the payroll block with its
// references by name; the SSN only where the company lets it be read.
TEST_F(EmployeeRecord, TheSavedFormHoldsWhatTheReaderTakesBack) {
  // The text is cut around the SSN so that the same two halves serve for the form with it and the
  // form without it. The two timestamps keep only their date: 2024-03-05T10:00:00 is saved as
  // 2024-03-05.
  const std::string beforeSSN =
      "<ListID>80-1</ListID><TimeCreated>2024-03-05</TimeCreated><TimeModified>2024-04-06</TimeModified>"
      "<EditSequence>7</EditSequence><Name>Ada Quill</Name><IsActive>1</IsActive><Salutation>Ms</Salutation>"
      "<FirstName>Ada</FirstName><MiddleName></MiddleName><LastName>Quill</LastName><Suffix>Jr</Suffix>" +
      kAddress +
      "<PrintAs>A. Quill</PrintAs><Phone>555-0100</Phone><Mobile>555-0101</Mobile><Pager>555-0103</Pager>"
      "<PagerPIN>42</PagerPIN><AltPhone>555-0102</AltPhone><Fax>555-0104</Fax>";
  const std::string ssn = "<SSN>123-45-6789</SSN>";
  // References are saved by name even where a ListID was read, so C-1 is lost and Services stays.
  // Both time-data elements are written, and UserData, which no request body carries, comes last.
  const std::string afterSSN =
      "<Email>ada&#64;example.com</Email><EmployeeType>Officer</EmployeeType><Gender>Female</Gender>"
      "<HiredDate>2020-02-03</HiredDate><ReleasedDate>2024-01-31</ReleasedDate><BirthDate>1990-07-08</BirthDate>"
      "<AccountNumber>E-7</AccountNumber><Notes>Night shift</Notes>" +
      Block("EmployeePayrollInfo",
            "<PayPeriod>Biweekly</PayPeriod><ClassRef><FullName>Services</FullName></ClassRef><Earnings>"
            "<PayrollItemWageRef><FullName>Hourly Wage</FullName></PayrollItemWageRef><Rate>12.35</Rate></Earnings>"
            "<Earnings><PayrollItemWageRef><FullName>Bonus</FullName></PayrollItemWageRef><RatePercent>5.50"
            "</RatePercent></Earnings><IsUsingTimeDataToCreatePaychecks>true</IsUsingTimeDataToCreatePaychecks>" +
                kTimeDataFrom3 + kAccruals) +
      "<UserData>badge 12</UserData>";
  const std::string saved = beforeSSN + ssn + afterSSN;
  EXPECT_EQ(BodyOf(*Loaded(), Body::Saved), saved);

  // The saved text is only the children, so it needs its EmployeeRet element back before it can be
  // read. This second reading shows that the written forms are understood too, such as a reset
  // flag of 1 and a RatePercent of 5.50 without its percent sign.
  const Ref<Employee> reread = FromRet("<EmployeeRet>" + saved + "</EmployeeRet>");
  EXPECT_EQ(reread->SSN(), "123-45-6789");
  const std::pair<const char*, const char*> texts[] = {
      {"Mobile", "555-0101"},      {"Pager", "555-0103"}, {"PagerPIN", "42"},
      {"Fax", "555-0104"},         {"Notes", "Night shift"}, {"Class", "Services"},
      {"UseTimeDataToCreatePayChecks", "UseTimeData"},
  };
  for (const auto& [property, text] : texts) EXPECT_EQ(reread->Property(property).ToString(), text) << property;
  EXPECT_EQ(reread->Property("BirthDate").ToDate(), Date::FromParts(1990, 7, 8));
  EXPECT_EQ(reread->Property("PayFrequency").ToLong(), fwPayFrequencyBiweekly);
  // This must stop the test on failure, because the next line looks up an item in the collection.
  ASSERT_EQ(reread->EarningsTypes()->Count(), 2);
  EXPECT_EQ(reread->EarningsTypes()->Item(Variant("Bonus"))->Rate(), Currency::Parse("5.5"));
  EXPECT_EQ(reread->SickTime()->TimeAccrued()->ToFWString(), "PT1H30M0S");
  EXPECT_TRUE(reread->SickTime()->ResetEachYear());
  EXPECT_EQ(reread->VacationTime()->TimeAvailable()->ToFWString(), "PT16H0M0S");

  Session().personalDataAccess = false;
  // Refused access leaves the SSN out quietly. Saving does not fail, and all other elements stay
  // the same.
  EXPECT_EQ(BodyOf(*Loaded(), Body::Saved), beforeSSN + afterSSN);
  SetVersion("1.1", "1.1");  // before fwXML 2.0 personal data is no one's to refuse
  // The text equals the one saved at 3.0, mobile numbers, birth date and payroll block included.
  // The saved form does not shrink with the version as request bodies do.
  EXPECT_EQ(BodyOf(*Loaded(), Body::Saved), saved);
}

// The same record is read twice, the second time from a response without a payroll block. The
// earnings lines are emptied, so their count goes from 2 to 0, but the sick time keeps its 8
// hours.
TEST_F(EmployeeRecord, ReadingRestartsTheEarningsButKeepsTheAccruals) {
  const Ref<Employee> employee = Loaded();
  EXPECT_EQ(employee->EarningsTypes()->Count(), 2);
  EXPECT_EQ(employee->Property("PayFrequency").ToLong(), fwPayFrequencyBiweekly);
  EXPECT_EQ(employee->Property("Class").ToString(), "Services");
  EXPECT_EQ(employee->SickTime()->AccrualPeriod(), fwPayrollAccrualPeriodEveryPaycheck);
  // The item was read as "Bonus" and is found as "bonus", so the lookup ignores case.
  const Ref<empEarningsType> bonus = employee->EarningsTypes()->Item(Variant("bonus"));
  EXPECT_TRUE(bonus->RateIsPercent());
  // The rate is kept as the number in front of the percent sign, 5.5 and not 0.055. RateIsPercent
  // alone tells it from an amount.
  EXPECT_EQ(bonus->Rate(), Currency::Parse("5.5"));

  xmldom::Document document = xmldom::Document::New();
  ASSERT_TRUE(document.LoadXml("<EmployeeRet><Name>Ada Quill</Name></EmployeeRet>"));
  employee->ParseRet(document.DocumentElement());
  EXPECT_EQ(employee->EarningsTypes()->Count(), 0);
  EXPECT_EQ(employee->SickTime()->TimeAvailable()->ToFWString(), "PT8H0M0S");
}

// ---- Setter gates ----

TEST_F(EmployeeRecord, SettersFollowTheirGates) {
  // The loaded flag chooses between a clean record that was read and a new one that has only a
  // name. The after field is the state expected once the setter has run or refused.
  struct Case {
    const char* property;
    Variant value;
    const char* version;
    const char* number;
    bool loaded;
    int32_t error;  // 0: stored
    foEnumObjectState after;
  };
  const int32_t refused = errors::FieldCannotBeModified.number;
  const int32_t unsupported = errors::FeatureNotSupported.number;
  // Setting IsActive to true at 3.0 makes the record dirty although true is what was read, so this
  // setter does not compare values. A new record stays New after a successful set. Mobile at 2.1
  // fails even on a new record, with FeatureNotSupported, because the version lacks the field;
  // that is a different refusal from a field that exists but cannot be changed on a loaded record.
  const Case cases[] = {
      {"IsActive", Variant(false), "2.0", "2", true, refused, foObjectStateClean},
      {"IsActive", Variant(true), "3.0", "3", true, 0, foObjectStateDirty},
      {"Phone", Variant("555"), "1.1", "1.1", true, 0, foObjectStateDirty},
      {"BirthDate", Variant(Date::FromParts(1991, 1, 2)), "1.1", "1.1", true, refused, foObjectStateClean},
      {"PayFrequency", Variant(int32_t{3}), "2.0", "2", true, 0, foObjectStateDirty},
      {"EmployeeType", Variant(int32_t{1}), "4.0", "4", true, refused, foObjectStateClean},
      {"EmployeeType", Variant(int32_t{1}), "4.0", "4", false, 0, foObjectStateNew},
      {"HiredDate", Variant(Date::FromParts(2021, 1, 2)), "4.0", "4", true, refused, foObjectStateClean},
      {"SSN", Variant("987-65-4321"), "4.0", "4", true, refused, foObjectStateClean},
      {"SSN", Variant("987-65-4321"), "4.0", "4", false, 0, foObjectStateNew},
      {"Mobile", Variant("555-0199"), "2.1", "2.1", false, unsupported, foObjectStateNew},
      {"Fax", Variant("555-0199"), "3.0", "3", true, 0, foObjectStateDirty},
      {"UseTimeDataToCreatePayChecks", Variant("NotSet"), "3.0", "3", true, 0, foObjectStateDirty},
      {"UseTimeDataForPaychecks", Variant(true), "1.1", "1.1", true, refused, foObjectStateClean},
  };
  for (const Case& c : cases) {
    SetVersion(c.version, c.number);
    const Ref<Employee> employee = c.loaded ? Loaded() : Named("Ada Quill");
    // This read happens under the case's version and outside ErrorNumberOf, so getters must answer
    // even where the setter is unsupported, as for Mobile at 2.1.
    const Variant before = employee->Property(c.property);
    if (c.error == 0) {
      employee->SetProperty(c.property, c.value);
    } else {
      EXPECT_EQ(ErrorNumberOf([&] { employee->SetProperty(c.property, c.value); }), c.error) << c.property;
      // A refusing setter must leave no trace: the value stays as it was, and the state check
      // below shows the record was not marked dirty either.
      EXPECT_EQ(employee->Property(c.property).ToString(), before.ToString()) << c.property;
    }
    EXPECT_EQ(employee->ObjectState(), c.after) << c.property << " at " << c.version;
  }
}

// The three accepted texts are UseTimeData, DoNotUseTimeData and NotSet. Any other text raises no
// error; the earlier choice simply stays.
TEST_F(EmployeeRecord, ATimeDataChoiceOutsideTheThreeIsDropped) {
  const Ref<Employee> employee = Loaded();
  employee->SetProperty("UseTimeDataToCreatePayChecks", "Sometimes");
  EXPECT_EQ(employee->Property("UseTimeDataToCreatePayChecks").ToString(), "UseTimeData");
  employee->SetProperty("UseTimeDataToCreatePayChecks", "DoNotUseTimeData");
  EXPECT_EQ(employee->Property("UseTimeDataToCreatePayChecks").ToString(), "DoNotUseTimeData");
}

// Without access a loaded record refuses both reading and setting the SSN with AccessDenied. The
// gate table, where access is on, expects FieldCannotBeModified from the same setter at 4.0.
TEST_F(EmployeeRecord, PersonalDataNeedsTheCompanysPermission) {
  Session().personalDataAccess = false;
  const Ref<Employee> employee = Loaded();
  EXPECT_EQ(ErrorNumberOf([&] { employee->SSN(); }), errors::AccessDenied.number);
  EXPECT_EQ(ErrorNumberOf([&] { employee->SetProperty("SSN", "1"); }), errors::AccessDenied.number);
  const Ref<Employee> fresh = Named("Bo Reed");
  // A new record accepts an SSN even without access, since the value comes from the caller and not
  // from the company's data.
  fresh->SetProperty("SSN", "123");
  // The value is read back under 1.1 because access is not asked for there.
  SetVersion("1.1", "1.1");
  EXPECT_EQ(fresh->SSN(), "123");
}

// Clearing the class is an ordinary change and makes the record dirty. The test prepares no answer
// for a class query, so the setter has to manage without one.
TEST_F(EmployeeRecord, AnEmptyClassClearsItWithoutALookup) {
  const Ref<Employee> employee = Loaded();
  employee->SetProperty("Class", "");
  EXPECT_EQ(employee->Property("Class").ToString(), "");
  EXPECT_EQ(employee->ObjectState(), foObjectStateDirty);
}

// ---- Validation ----

TEST_F(EmployeeRecord, ValidateReportsEachFailedCheckInOrder) {
  // The fill member is a plain function pointer, so its lambdas cannot capture and must build any
  // long text themselves. The entries are pairs of error number and field name, in the order the
  // checks run.
  struct Case {
    const char* name;
    void (*fill)(Employee&);
    std::vector<std::pair<int32_t, std::string>> entries;
  };
  const std::string longText(100, 'x');
  // First and last name must differ, and two empty ones count as equal, so the second case gets
  // LastNameSameAsFirst as well. Setting only FirstName is enough to avoid that entry, which is
  // why the cases about other fields do it. Two equal names of 26 characters give two length
  // errors and no comparison error.
  const Case cases[] = {
      {"a valid record", [](Employee& e) { e.SetProperty("FirstName", "Ada"); }, {}},
      {"no name, no first or last name",
       [](Employee& e) { e.SetName(""); },
       {{errors::NameCannotBeNull.number, "Name"}, {errors::LastNameSameAsFirst.number, "Last Name"}}},
      {"a name of 32 characters",
       [](Employee& e) {
         e.SetName(std::string(32, 'n'));
         e.SetProperty("FirstName", "Ada");
       },
       {{errors::NameTooLong.number, "Name"}}},
      {"a last name too long is not compared",
       [](Employee& e) {
         e.SetProperty("FirstName", std::string(26, 'l'));
         e.SetProperty("LastName", std::string(26, 'l'));
       },
       {{errors::FirstLastNameTooLong.number, "First Name"}, {errors::FirstLastNameTooLong.number, "Last Name"}}},
      {"every length",
       [](Employee& e) {
         // Setters store texts of any length here; it is Validate that reports them. LastName is
         // set so that it differs from the empty first name and adds no entry. The long city shows
         // up as one AddressError for the whole address, not under a field of its own.
         const std::string x(100, 'x');
         e.SetProperty("Salutation", x.substr(0, 16));
         e.SetProperty("MiddleName", x.substr(0, 6));
         e.SetProperty("LastName", "Quill");
         e.Address()->SetCity(x.substr(0, 32));
         e.SetProperty("PrintAs", x.substr(0, 42));
         e.SetProperty("Phone", x.substr(0, 22));
         e.SetProperty("AltPhone", x.substr(0, 22));
         e.SetProperty("SSN", x.substr(0, 16));
         e.SetProperty("Email", x);
         e.SetProperty("AccountNumber", x);
       },
       {{errors::SalutationTooLong.number, "Salutation"},
        {errors::MiddleNameTooLong.number, "Middle Name"},
        {errors::AddressError.number, "Employee Address"},
        {errors::PrintAsTooLong.number, "Print As"},
        {errors::PhoneTooLong.number, "Phone"},
        {errors::PhoneTooLong.number, "Alt Phone"},
        {errors::SSNTooLong.number, "SSN"},
        {errors::EmailTooLong.number, "Email"},
        {errors::CustomerAccountNumberTooLong.number, "Account Number"}}},
  };
  for (const Case& c : cases) {
    const Ref<Employee> employee = Named("Ada Quill");
    c.fill(*employee);
    // Validate fills the error list that is read below, so it must run first. Its result is true
    // exactly when a case expects no entries.
    EXPECT_EQ(employee->Validate(), c.entries.empty()) << c.name;
    std::vector<std::pair<int32_t, std::string>> entries;
    const Ref<pmErrors> found = employee->Errors();
    // The collection counts from 1, so the loop includes Count itself.
    for (int32_t at = 1; at <= found->Count(); ++at)
      entries.emplace_back(found->Item(Variant(at))->Number(), found->Item(Variant(at))->Field());
    EXPECT_EQ(entries, c.entries) << c.name;
  }
}

// On a new record an empty name with no first or last name gives two errors. The same contents
// pass here because the record was read and not changed, so its checks are skipped.
TEST_F(EmployeeRecord, ACleanRecordPassesValidationAtOnce) {
  const Ref<Employee> employee = FromRet("<EmployeeRet><Name></Name></EmployeeRet>");
  EXPECT_TRUE(employee->Validate());
}

// ---- Commits ask the parts ----

// None of the changes touches the employee's own state; each but the last
// makes its commit a modify. An accrual changed back to what was read asks
// for nothing.
TEST_F(EmployeeRecord, AChangedAddressEarningsLineOrAccrualIsAModifyOfACleanEmployee) {
  struct Case {
    const char* what;
    void (*change)(Employee&);
    Record::CommitRequest request;
  };
  // The last case moves the maximum from 40 to 41 and back, and sets a reset flag that was already
  // true. The accruals are therefore compared by value with what was read; having been touched is
  // not enough to ask for a commit.
  const Case cases[] = {
      {"nothing", [](Employee&) {}, Record::CommitRequest::None},
      {"the address", [](Employee& e) { e.Address()->SetCity("York"); }, Record::CommitRequest::Modify},
      {"a rate",
       [](Employee& e) { e.EarningsTypes()->Item(Variant(1))->SetRate(Currency::Parse("13")); },
       Record::CommitRequest::Modify},
      {"the sick hours available", [](Employee& e) { e.SickTime()->TimeAvailable()->SetHours(9); },
       Record::CommitRequest::Modify},
      {"the vacation hours accrued", [](Employee& e) { e.VacationTime()->TimeAccrued()->SetMinutes(15); },
       Record::CommitRequest::Modify},
      {"the vacation reset flag", [](Employee& e) { e.VacationTime()->SetResetEachYear(true); },
       Record::CommitRequest::Modify},
      {"the sick hours, and back",
       [](Employee& e) {
         e.SickTime()->MaximumTime()->SetHours(41);
         e.SickTime()->MaximumTime()->SetHours(40);
         e.SickTime()->SetResetEachYear(true);
       },
       Record::CommitRequest::None},
  };
  for (const Case& c : cases) {
    const Ref<Employee> employee = Loaded();
    c.change(*employee);
    // The state stays clean even when a commit is due, so code that decides whether to send a
    // record has to call RequestAtCommit and cannot rely on ObjectState.
    EXPECT_EQ(employee->ObjectState(), foObjectStateClean) << c.what;
    EXPECT_EQ(employee->SickTime()->ObjectState(), foObjectStateClean) << c.what;
    EXPECT_EQ(employee->RequestAtCommit(), c.request) << c.what;
  }
}

// The payroll parts and the address do not know the employee that writes
// them: its kept modify body gives way to each change.
TEST_F(EmployeeRecord, AKeptModifyBodyGivesWayToAChangedPayrollPartOrAddress) {
  const struct {
    const char* what;
    void (*change)(Employee&);
  } cases[] = {
      {"the address", [](Employee& e) { e.Address()->SetCity("York"); }},
      {"a rate", [](Employee& e) { e.EarningsTypes()->Item(Variant(1))->SetRate(Currency::Parse("13")); }},
      {"the sick hours available", [](Employee& e) { e.SickTime()->TimeAvailable()->SetHours(9); }},
      {"the vacation time accrued", [](Employee& e) { e.VacationTime()->TimeAccrued()->FromString("PT3H15M0S"); }},
      {"the vacation reset flag", [](Employee& e) { e.VacationTime()->SetResetEachYear(true); }},
  };
  for (const auto& c : cases) {
    // The helper's own checks do not know which case is running, so the trace adds its name to any
    // failure reported inside.
    SCOPED_TRACE(c.what);
    test_support::ExpectKeptBodyGivesWay<Employee>(&Loaded, c.change, Body::Modify);
  }
  SCOPED_TRACE("access to personal data");
  // Here no field changes at all, only the session. The Saved body is used because it holds the
  // SSN only while access is on, so a body kept from before would still show it. The lambda leaves
  // access off, which is harmless as SetUp turns it on again.
  test_support::ExpectKeptBodyGivesWay<Employee>(
      &Loaded, [](Employee&) { Session().personalDataAccess = false; }, Body::Saved);
}

// What the employee is read with again is what its accruals are compared with.
TEST_F(EmployeeRecord, ReadingAgainTakesTheAccrualsAsTheyStand) {
  const Ref<Employee> employee = Loaded();
  // On its own this change from 8 to 9 hours would make the commit a Modify, as the cases above
  // show.
  employee->SickTime()->TimeAvailable()->SetHours(9);
  xmldom::Document document = xmldom::Document::New();
  // The second response has no payroll block, so the 9 hours survive the reading and become the
  // new basis for comparison. That is why nothing is asked for afterwards.
  ASSERT_TRUE(document.LoadXml("<EmployeeRet><Name>Ada Quill</Name></EmployeeRet>"));
  employee->ParseRet(document.DocumentElement());
  EXPECT_EQ(employee->RequestAtCommit(), Record::CommitRequest::None);
}

// ---- The payroll parts ----

TEST_F(EmployeeRecord, LoadedPayrollPartsRefuseStructuralChanges) {
  const Ref<Employee> employee = Loaded();
  const Ref<empEarningsTypes> earnings = employee->EarningsTypes();
  EXPECT_EQ(ErrorNumberOf([&] { earnings->Remove(Variant(1)); }), errors::FieldCannotBeModified.number);
  EXPECT_EQ(ErrorNumberOf([&] { employee->SickTime()->SetAccraulPeriod(fwPayrollAccrualPeriodBeginningOfYear); }),
            errors::FieldCannotBeModified.number);
  // The reset flag may change on a loaded record, unlike the accrual period. Its part still
  // reports a clean state; the difference shows only when the commit compares values.
  employee->SickTime()->SetResetEachYear(false);
  EXPECT_EQ(employee->SickTime()->ObjectState(), foObjectStateClean);

  // This has to be checked before the next change, which makes the collection dirty through one of
  // its lines. The refused Remove above must not have done so already.
  EXPECT_EQ(earnings->ObjectState(), foObjectStateClean);
  // The line is fetched by name here and by position below; Hourly Wage was read first, so both
  // give the same one.
  earnings->Item(Variant("Hourly Wage"))->SetRateIsPercent(true);
  EXPECT_EQ(earnings->Item(Variant(1))->ObjectState(), foObjectStateDirty);
  EXPECT_EQ(earnings->ObjectState(), foObjectStateDirty);

  // Clear is allowed on a loaded collection although Remove is not. The collection is already
  // dirty at this point, so the last check shows only that clearing does not make it clean again.
  earnings->Clear();
  EXPECT_EQ(earnings->Count(), 0);
  EXPECT_EQ(earnings->ObjectState(), foObjectStateDirty);
}

// A failed Add is not free of effects: no line is added and the count stays 2, but the collection
// is marked dirty before the wage item is checked and stays so after the error.
TEST_F(EmployeeRecord, AnOmittedWageItemIsRefusedAfterTheCollectionTurnedDirty) {
  // The employee is a temporary that is let go at the end of this statement, so the collection has
  // to live on through its own Ref.
  const Ref<empEarningsTypes> earnings = Loaded()->EarningsTypes();
  EXPECT_EQ(ErrorNumberOf([&] { earnings->Add(); }), errors::InvalidWageItem.number);
  EXPECT_EQ(earnings->Count(), 2);
  EXPECT_EQ(earnings->ObjectState(), foObjectStateDirty);
}

}  // namespace
}  // namespace pellamor
