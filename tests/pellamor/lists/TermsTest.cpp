// The two terms records and the terms collection: the due-date and
// discount-date rules as a table of cases, the records' tables, interfaces,
// bodies and setter rules, and the collection against scripted answers
// where its policy differs (two kinds, typed queries, the kind a delete
// names, its own builder).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Terms.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/base/CompanyTestSupport.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/platform/system/SystemTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::Date;
using automation::MemberKind;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ErrorNumberOf;
using test_support::FromRet;
using test_support::Message;
using test_support::Refusal;
using test_support::Request;
using test_support::ResponseOf;
using test_support::Slot;
using testing::ElementsAre;

// Builds a date with the seconds at zero, at midnight unless an hour is given, so that the
// expected dates can be compared exactly.
Date Day(int year, int month, int day, int hour = 0, int minute = 0) {
  return Date::FromParts(year, month, day, hour, minute, 0);
}

// Its default list ID differs from the date-driven record's 90-2, so the two can stand together in
// one answer.
std::string StandardRet(const std::string& name, const std::string& listID = "90-1") {
  return "<StandardTermsRet><ListID>" + listID + "</ListID><EditSequence>4</EditSequence><Name>" + name +
         "</Name><IsActive>true</IsActive><StdDueDays>30</StdDueDays><StdDiscountDays>10</StdDiscountDays>"
         "<DiscountPct>2.00</DiscountPct></StandardTermsRet>";
}

// Inactive, unlike the standard record, so the saved form can be seen to write 0. It gives no
// creation or modification time, and the saved form writes None for both.
std::string DateDrivenRet(const std::string& name, const std::string& listID = "90-2") {
  return "<DateDrivenTermsRet><ListID>" + listID + "</ListID><EditSequence>5</EditSequence><Name>" + name +
         "</Name><IsActive>false</IsActive><DayOfMonthDue>15</DayOfMonthDue><DueNextMonthDays>10</DueNextMonthDays>"
         "<DiscountDayOfMonth>5</DiscountDayOfMonth><DiscountPct>1.50</DiscountPct></DateDrivenTermsRet>";
}

// Runs the record through the builder as request 1, so the expected texts hold the Rq wrapper as
// well as the body.
std::string AddBodyOf(const Ref<Record>& record) {
  const auto builder = New<xmlBldr>();
  builder->InsertAddRq(record, 1);
  return builder->GetXML();
}

// Sets the values by property name on a new record. On one read from the company file the same
// setters would raise, so the rule tests start from fresh terms.
Ref<DateDrivenTerm> DateDriven(int16_t dayDue, int16_t nextMonthDays, int16_t discountDay) {
  const auto term = New<DateDrivenTerm>();
  term->SetProperty("DayOfMonthDue", Variant(dayDue));
  term->SetProperty("DueNextMonthDays", Variant(nextMonthDays));
  term->SetProperty("DiscountDayOfMonth", Variant(discountDay));
  return term;
}

// ---- The rules ----

struct DateDrivenCase {
  // Printed when a case fails, since the dates alone do not tell which rule broke.
  const char* what;
  // A posting day later than dayDue plus nextMonthDays moves the due date to the next month. With
  // 10 and 5, the 15th still gives 10 March and the 16th gives 10 April.
  int16_t dayDue, nextMonthDays, discountDay;
  // The discount date falls in the month chosen for the due date and is capped by it: with due day
  // 10 and discount day 25, both are 10 June. The cap works on carried dates: in February 2023
  // days 30 and 31 become 2 and 3 March, and the discount is cut back to 2 March.
  Date posted, due, discount;
};

TEST(DateDrivenTermRules, GiveTheDueAndDiscountDates) {
  // A day the month lacks carries over: 31 April becomes 1 May, 29 February 2023 becomes 1 March,
  // and day 0 is the last day of the month before. The month is chosen first. 28 December is past
  // 15 plus 10, so the due date is 15 January, and discount day 0 of that January is 31 December.
  const DateDrivenCase cases[] = {
      {"before the cut-off", 10, 5, 5, Day(2024, 3, 7), Day(2024, 3, 10), Day(2024, 3, 5)},
      {"within the grace days", 10, 5, 5, Day(2024, 3, 15), Day(2024, 3, 10), Day(2024, 3, 5)},
      {"one day past the grace days", 10, 5, 5, Day(2024, 3, 16), Day(2024, 4, 10), Day(2024, 4, 5)},
      {"December moves into January", 15, 10, 0, Day(2024, 12, 28), Day(2025, 1, 15), Day(2024, 12, 31)},
      {"the 31st of a short month", 31, 0, 31, Day(2024, 4, 20), Day(2024, 5, 1), Day(2024, 5, 1)},
      {"day 0 is the month before's last", 0, 0, 0, Day(2024, 3, 5), Day(2024, 3, 31), Day(2024, 3, 31)},
      {"the 29th in a leap February", 29, 3, 20, Day(2024, 2, 10), Day(2024, 2, 29), Day(2024, 2, 20)},
      {"the 29th in a common February", 29, 3, 20, Day(2023, 2, 10), Day(2023, 3, 1), Day(2023, 2, 20)},
      {"a discount day past the due day", 10, 5, 25, Day(2024, 6, 1), Day(2024, 6, 10), Day(2024, 6, 10)},
      {"a discount day past a carried due day", 30, 0, 31, Day(2023, 2, 1), Day(2023, 3, 2), Day(2023, 3, 2)},
      {"the time of day does not count", 10, 0, 1, Day(2024, 3, 10, 23, 59), Day(2024, 3, 10), Day(2024, 3, 1)},
  };
  for (const DateDrivenCase& c : cases) {
    const Ref<DateDrivenTerm> term = DateDriven(c.dayDue, c.nextMonthDays, c.discountDay);
    EXPECT_EQ(term->CalculateDueDate(c.posted), c.due) << c.what;
    // The due date is asked of the class and through pmTerm, and both must agree. The discount
    // date is asked through pmTerm.
    const Ref<pmTerm> asTerm(term);
    EXPECT_EQ(asTerm->CalculateDueDate(c.posted), c.due) << c.what;
    EXPECT_EQ(asTerm->CalculateDiscountDate(c.posted), c.discount) << c.what;
    // Checked apart from the expected dates as a rule of its own: the discount may not outlast the
    // due date.
    EXPECT_LE(asTerm->CalculateDiscountDate(c.posted), asTerm->CalculateDueDate(c.posted)) << c.what;
  }
}

TEST(DateDrivenTermRules, ADueDateBeyondTheCalendarIsError5) {
  // The 20th is past day 10 with no grace days, so the due date would be 10 January 10000, a year
  // that an Automation date cannot hold.
  EXPECT_EQ(ErrorNumberOf([] { DateDriven(10, 0, 0)->CalculateDueDate(Day(9999, 12, 20)); }),
            automation::errors::InvalidProcedureCall);
}

TEST(StandardTermRules, AddDaysAndKeepTheTimeOfDay) {
  struct Case {
    // The days are set as text, the form in which DueDays and DiscountDays are also read back.
    const char* dueDays;
    const char* discountDays;
    Date posted, due, discount;
  };
  // Zero differs between the columns: zero due days give the posting date itself, zero discount
  // days an empty date. Negative due days count back, so 2 March 2024 less 5 is 26 February. 15
  // January plus 30 is 14 February, with the 10:30 kept.
  const Case cases[] = {
      {"30", "10", Day(2024, 1, 15, 10, 30), Day(2024, 2, 14, 10, 30), Day(2024, 1, 25, 10, 30)},
      {"0", "0", Day(2024, 2, 28), Day(2024, 2, 28), Date()},
      {"1", "1", Day(2024, 2, 28), Day(2024, 2, 29), Day(2024, 2, 29)},
      {"-5", "0", Day(2024, 3, 2), Day(2024, 2, 26), Date()},
  };
  for (const Case& c : cases) {
    const auto term = New<StandardTerm>();
    term->SetProperty("DueDays", Variant(c.dueDays));
    term->SetProperty("DiscountDays", Variant(c.discountDays));
    const Ref<pmTerm> asTerm(term);
    EXPECT_FALSE(asTerm->IsDateDriven());
    EXPECT_EQ(asTerm->CalculateDueDate(c.posted), c.due) << c.dueDays;
    EXPECT_EQ(asTerm->CalculateDiscountDate(c.posted), c.discount) << c.discountDays;
  }
  EXPECT_TRUE(Ref<pmTerm>(New<DateDrivenTerm>())->IsDateDriven());
}

// ---- The records ----

TEST(TermRecordTables, ReadBackWhatTheyWrite) {
  test_support::ExpectTablesConsistent<StandardTerm>(StandardRet("Net 30"));
  test_support::ExpectTablesConsistent<DateDrivenTerm>(DateDrivenRet("15th"));
}

// Gives the nested braces their Slot type before they are handed on.
std::vector<Slot> Slots(std::initializer_list<Slot> slots) { return slots; }

TEST(TermRecordInterfaces, StandInTheirSlotOrder) {
  test_support::ExpectSlots(
      *New<StandardTerm>()->Members(),
      Slots({{"ObjectState", MemberKind::Get},    {"ListID", MemberKind::Get},
             {"Name", MemberKind::Get},           {"CollectionKey", MemberKind::Get},
             {"Errors", MemberKind::Get},         {"UserData", MemberKind::Let},
             {"UserData", MemberKind::Get},       {"IsActive", MemberKind::Get},
             {"TimeCreated", MemberKind::Get},    {"TimeModified", MemberKind::Get},
             {"EditSequence", MemberKind::Get},   {"FullName", MemberKind::Get},
             {"DueDays", MemberKind::Let},        {"DueDays", MemberKind::Get},
             {"DiscountDays", MemberKind::Let},   {"DiscountDays", MemberKind::Get},
             {"DiscountPercent", MemberKind::Let}, {"DiscountPercent", MemberKind::Get},
             {"CalculateDueDate", MemberKind::Method}, {"Validate", MemberKind::Method}}));
  // CalculateDueDate takes the second slot here, where the standard term has ListID, and this
  // interface has no ListID slot. The two lists therefore cannot share one common opening.
  test_support::ExpectSlots(
      *New<DateDrivenTerm>()->Members(),
      Slots({{"ObjectState", MemberKind::Get},        {"CalculateDueDate", MemberKind::Method},
             {"Name", MemberKind::Get},               {"CollectionKey", MemberKind::Get},
             {"Errors", MemberKind::Get},             {"UserData", MemberKind::Let},
             {"UserData", MemberKind::Get},           {"IsActive", MemberKind::Get},
             {"TimeCreated", MemberKind::Get},        {"TimeModified", MemberKind::Get},
             {"EditSequence", MemberKind::Get},       {"FullName", MemberKind::Get},
             {"DayOfMonthDue", MemberKind::Let},      {"DayOfMonthDue", MemberKind::Get},
             {"DueNextMonthDays", MemberKind::Let},   {"DueNextMonthDays", MemberKind::Get},
             {"DiscountDayOfMonth", MemberKind::Let}, {"DiscountDayOfMonth", MemberKind::Get},
             {"DiscountPercent", MemberKind::Let},    {"DiscountPercent", MemberKind::Get},
             {"Validate", MemberKind::Method}}));
}

class TermRecords : public test_support::SessionTest {
protected:
  // The version is set before each test so that none depends on what another left in the session.
  void SetUp() override { SetVersion("3.0", "3"); }
};

TEST_F(TermRecords, WriteTheirBodiesWhole) {
  const auto net15 = New<StandardTerm>();
  net15->SetName("Net 15");
  net15->SetProperty("DueDays", Variant("15"));
  net15->SetProperty("DiscountDays", Variant("10"));
  net15->SetProperty("DiscountPercent", Variant(Currency::FromInteger(2)));
  // The standard body spells IsActive as true, while the date-driven ones write 1 or 0, so the two
  // kinds need separate expected texts. The percentage is written with two decimals.
  EXPECT_EQ(AddBodyOf(net15),
            "<StandardTermsAddRq requestID = \"1\"><StandardTermsAdd><Name>Net 15</Name><IsActive>true</IsActive>"
            "<StdDueDays>15</StdDueDays><StdDiscountDays>10</StdDiscountDays><DiscountPct>2.00</DiscountPct>"
            "</StandardTermsAdd></StandardTermsAddRq>");

  // Numbers that are not above zero stay out of the add body, and the
  // saved form holds them all.
  const auto plain = New<StandardTerm>();
  plain->SetName("Plain");
  plain->SetProperty("DueDays", Variant("-3"));
  EXPECT_EQ(AddBodyOf(plain), "<StandardTermsAddRq requestID = \"1\"><StandardTermsAdd><Name>Plain</Name>"
                              "<IsActive>true</IsActive></StandardTermsAdd></StandardTermsAddRq>");
  // Besides the numbers, the saved form differs in its frame: it is wrapped as a query answer, has
  // empty ListID and EditSequence elements for a record that was never sent, and writes IsActive
  // as 1 where the add body wrote true.
  EXPECT_EQ(test_support::SavedFormOf(plain),
            "<StandardTermsQueryRs requestID = \"1\"><StandardTermsRet><ListID></ListID><TimeCreated>None"
            "</TimeCreated><TimeModified>None</TimeModified><EditSequence></EditSequence><Name>Plain</Name>"
            "<IsActive>1</IsActive><StdDueDays>-3</StdDueDays><StdDiscountDays>0</StdDiscountDays>"
            "<DiscountPct>0.00</DiscountPct></StandardTermsRet></StandardTermsQueryRs>");

  // The grace days and the discount day are zero, so DayOfMonthDue is the one number left in the
  // add body.
  const Ref<DateDrivenTerm> tenth = DateDriven(10, 0, 0);
  tenth->SetName("10th");
  tenth->SetIsActive(false);
  EXPECT_EQ(AddBodyOf(tenth), "<DateDrivenTermsAddRq requestID = \"1\"><DateDrivenTermsAdd><Name>10th</Name>"
                              "<IsActive>0</IsActive><DayOfMonthDue>10</DayOfMonthDue></DateDrivenTermsAdd>"
                              "</DateDrivenTermsAddRq>");
  const Ref<DateDrivenTerm> read = FromRet<DateDrivenTerm>(DateDrivenRet("15th"));
  EXPECT_EQ(test_support::SavedFormOf(read),
            "<DateDrivenTermsQueryRs requestID = \"1\"><DateDrivenTermsRet><ListID>90-2</ListID><TimeCreated>None"
            "</TimeCreated><TimeModified>None</TimeModified><EditSequence>5</EditSequence><Name>15th</Name>"
            "<IsActive>0</IsActive><DayOfMonthDue>15</DayOfMonthDue><DueNextMonthDays>10</DueNextMonthDays>"
            "<DiscountDayOfMonth>5</DiscountDayOfMonth><DiscountPct>1.50</DiscountPct></DateDrivenTermsRet>"
            "</DateDrivenTermsQueryRs>");
}

TEST_F(TermRecords, ValuesAreSetOnlyWhileNewAndModifyIsRefused) {
  const Ref<StandardTerm> read = FromRet<StandardTerm>(StandardRet("Net 30"));
  EXPECT_EQ(read->ObjectState(), foObjectStateClean);
  EXPECT_EQ(read->DueDays(), "30");
  EXPECT_EQ(read->DiscountPercent(), Currency::FromInteger(2));
  for (const char* property : {"DueDays", "DiscountDays", "DiscountPercent"}) {
    try {
      // The text 7 is a number and would be taken by a new term, so the refusal comes from the
      // record's state and not from the value.
      read->SetProperty(property, Variant("7"));
      ADD_FAILURE() << property << " changed a term read from the company file";
    } catch (const automation::ComError& e) {
      EXPECT_EQ(e.Number(), errors::FieldCannotBeModified.number);
      // The setters give the source as StandardTerms, without the prefix that the modify refusal
      // below carries.
      EXPECT_EQ(e.Source(), "StandardTerms");
    }
  }
  EXPECT_EQ(read->DueDays(), "30");
  // UserData can still be set on a record that was read, and doing so does not mark it as changed.
  read->SetUserData(Variant("mine"));
  EXPECT_EQ(read->ObjectState(), foObjectStateClean);

  const auto fresh = New<StandardTerm>();
  // Text that is no number is a type mismatch. 40000 is a number but lies above 32767, the top of
  // a 16-bit integer, so it is an overflow. Neither attempt disturbs the initial 0.
  EXPECT_EQ(ErrorNumberOf([&] { fresh->SetProperty("DueDays", Variant("thirty")); }),
            automation::errors::TypeMismatch);
  EXPECT_EQ(ErrorNumberOf([&] { fresh->SetProperty("DueDays", Variant("40000")); }), automation::errors::Overflow);
  EXPECT_EQ(fresh->DueDays(), "0");

  const Ref<DateDrivenTerm> dateDriven = FromRet<DateDrivenTerm>(DateDrivenRet("15th"));
  EXPECT_EQ(ErrorNumberOf([&] { dateDriven->SetProperty("DayOfMonthDue", Variant(3)); }),
            errors::FieldCannotBeModified.number);
  try {
    // XMLModify is reached through the pmBase view. The error is caught by hand because its source
    // and description are checked, not its number.
    Ref<pmBase>(dateDriven)->XMLModify(New<xmlBldr>());
    ADD_FAILURE() << "a term wrote a modify body";
  } catch (const automation::ComError& e) {
    EXPECT_EQ(e.Source(), "Pellamor: DateDrivenTerms");
    EXPECT_EQ(e.Description(), "XMLModify not supported");
  }
}

TEST_F(TermRecords, ValidateTheirNames) {
  struct Case {
    std::string name;
    std::vector<int32_t> errors;
  };
  // A name of 31 characters fits and one of 32 does not. An empty name has an error of its own.
  const Case cases[] = {
      {std::string(31, 'n'), {}},
      {std::string(32, 'n'), {errors::NameTooLong.number}},
      {"", {errors::NameCannotBeNull.number}},
  };
  for (const Case& c : cases) {
    const auto term = New<DateDrivenTerm>();
    term->SetName(c.name);
    EXPECT_EQ(term->Validate(), c.errors.empty()) << c.name;
    EXPECT_EQ(test_support::ErrorNumbers(*term->Errors()), c.errors) << c.name;
  }
  // A clean record passes with an empty name, for which the new term above is refused. What was
  // read from the company file is not held to the rule.
  const Ref<StandardTerm> clean = FromRet<StandardTerm>(StandardRet(""));
  EXPECT_TRUE(clean->Validate());
}

// ---- The collection ----

class TermsCollection : public test_support::SessionTest {
protected:
  void SetUp() override {
    SetVersion("3.0", "3");
    Session().errorMode = true;
    // Both Add methods raise MasterOnly on a collection without this mark.
    master->SetIsMaster(true);
  }


  // Declared before the collection, so the scripted answers are in place by the time the
  // collection is made.
  Ref<test_support::ScriptedProcessor> processor = test_support::ScriptedProcessor::InstallInSession();
  Ref<Terms> master = New<Terms>();
};

TEST_F(TermsCollection, AQueryOfBothKindsMakesEachRecordOfItsOwnKind) {
  // One answer holds both kinds, and the name of each Ret element decides which class is made from
  // it.
  processor->Answer(ResponseOf(Message("TermsQueryRs", "0", StandardRet("Net 30") + DateDrivenRet("15th"))));
  EXPECT_EQ(master->GetAll(), 2);
  EXPECT_NE(master->Item(Variant("Net 30")).As<StandardTerm>(), nullptr);
  // As gives null for the wrong kind, so this pair of checks fixes the class of the record.
  EXPECT_EQ(master->Item(Variant("Net 30")).As<DateDrivenTerm>(), nullptr);
  EXPECT_NE(master->Item(Variant("15TH")).As<DateDrivenTerm>(), nullptr);
  EXPECT_EQ(master->Item(Variant(2))->ObjectState(), foObjectStateClean);

  processor->Answer(ResponseOf(Message("DateDrivenTermsQueryRs", "0", DateDrivenRet("15th"))));
  // The chosen kind changes the name of the request sent. Without it, as in GetAll above,
  // TermsQueryRq asks for both kinds.
  master->GetActive({.TermsType = fwDateDrivenTerms});
  processor->Answer(ResponseOf(Message("StandardTermsQueryRs", "0", StandardRet("Net 30"))));
  master->GetByNameMatch("Net", fwMatchStartsWith, {.TermsType = fwStandardTerms});
  // A lookup finds either kind, whatever the query before it read.
  processor->Answer(ResponseOf(Message("TermsQueryRs", "0", DateDrivenRet("10th", "90-3"))));
  EXPECT_NE(master->GetByFullName("10th").As<DateDrivenTerm>(), nullptr);
  // The requests are compared in order and number, so an extra call would fail here. The name
  // match is sent without a requestID, unlike the other three.
  EXPECT_THAT(
      processor->Requests(), ElementsAre(Request("<TermsQueryRq requestID = \"1\"><ActiveStatus>All</ActiveStatus></TermsQueryRq>"),
                          Request("<DateDrivenTermsQueryRq requestID = \"1\"><ActiveStatus>ActiveOnly</ActiveStatus>"
                                  "</DateDrivenTermsQueryRq>"),
                          Request("<StandardTermsQueryRq><NameFilter><MatchCriterion>StartsWith</MatchCriterion>"
                                  "<Name>Net</Name></NameFilter></StandardTermsQueryRq>"),
                          Request("<TermsQueryRq requestID = \"1\"><FullName>10th</FullName></TermsQueryRq>")));
  // The name match emptied the collection before filling it, so 15th is gone, while the lookup by
  // full name added its record to what was held.
  EXPECT_THAT(test_support::KeysOf(*master), ElementsAre("Net 30", "10th"));
}

TEST_F(TermsCollection, AnUnknownTypeSendsNothing) {
  processor->Answer(ResponseOf(Message("TermsQueryRs", "0", StandardRet("Net 30"))));
  master->GetAll();
  // Counted before the refused calls and compared after them, so a request sent ahead of the type
  // check would show.
  const size_t calls = processor->Calls().size();
  try {
    master->GetAll({.TermsType = static_cast<fwEnumTermsType>(3)});
    ADD_FAILURE() << "GetAll took terms type 3";
  } catch (const automation::ComError& e) {
    EXPECT_EQ(e.Source(), "Pellamor: Terms");
    EXPECT_EQ(e.Description(), "Bad type in GetByType");
  }
  // The collection was emptied before the type was refused, so a GetAll that fails this way still
  // loses the records held.
  EXPECT_EQ(master->Count(), 0);
  // A delete has to name one of the two kinds, so fwTerms is refused as well.
  EXPECT_EQ(ErrorNumberOf([&] { master->Delete("90-1", fwTerms); }), errors::InvalidTermsType.number);
  EXPECT_EQ(processor->Calls().size(), calls);

  // A Ret element of no kind stops the load.
  processor->Answer(ResponseOf(Message("TermsQueryRs", "0", StandardRet("Net 30") + "<ShipMethodRet/>")));
  // The records ahead of the unknown element stay: Net 30 was made first and is still held after
  // the error.
  EXPECT_EQ(ErrorNumberOf([&] { master->GetAll(); }), errors::UnknownTerm.number);
  EXPECT_THAT(test_support::KeysOf(*master), ElementsAre("Net 30"));
}

TEST_F(TermsCollection, DeleteNamesTheKindItIsTold) {
  // The answers are queued in the order they are to be used: a terms query's first, then the
  // delete's.
  processor->Answer(ResponseOf(Message("TermsQueryRs", "0", DateDrivenRet("15th"))));
  processor->Answer(ResponseOf(Message("ListDelRs", "0")));
  master->Delete("90-2", fwDateDrivenTerms);
  // The list type is the kind passed to Delete, and it must be the specific DateDrivenTerms.
  EXPECT_EQ(processor->Requests().back(), Request("<ListDelRq requestID = \"1\"><ListDelType>DateDrivenTerms</ListDelType>"
                                   "<ListID>90-2</ListID></ListDelRq>"));
  EXPECT_EQ(master->Count(), 0);
}

TEST_F(TermsCollection, AddsBothKindsAndCommitsThemInItsOwnBuilder) {
  // The days go in as integers but are read back as text, hence the "10" checked below.
  const Ref<StandardTerm> net15 = master->AddStandard(
      {.Name = "Net 15", .DueDays = 15, .DiscountDays = 10, .DiscountPercent = Currency::FromInteger(2)});
  EXPECT_EQ(net15->ObjectState(), foObjectStateNew);
  EXPECT_TRUE(net15->IsActive());
  EXPECT_EQ(net15->DiscountDays(), "10");
  const Ref<DateDrivenTerm> tenth = master->AddDateDriven({.Name = "10th", .DayOfMonthDue = 10});
  // The key ignores case, so net 15 collides with Net 15. The count that follows shows that the
  // refused record was not kept.
  EXPECT_EQ(ErrorNumberOf([&] { master->AddStandard({.Name = "net 15"}); }), automation::errors::DuplicateKey);
  EXPECT_EQ(master->Count(), 2);

  // Adding takes an empty name without an error; the commit is what finds it.
  const Ref<StandardTerm> nameless = master->AddStandard({.Name = ""});
  processor->Answer(ResponseOf({{.message = "StandardTermsAddRs", .ret = StandardRet("Net 15", "90-7")},
                                Refusal("DateDrivenTermsAddRs", "2", "3100", "The name 10th is in use")}));
  // The commit sends the valid records and applies their answers before it raises. A caller who
  // catches this error may therefore hold records that are already saved.
  EXPECT_EQ(ErrorNumberOf([&] { master->Commit2(); }), errors::CommitErrors.number);
  // Three records are held but two are sent: the nameless one is left out. Both kinds travel in
  // one message, in the order they were added.
  EXPECT_EQ(processor->Requests().back(), Request("<StandardTermsAddRq requestID = \"1\"><StandardTermsAdd><Name>Net 15</Name>"
                                   "<IsActive>true</IsActive><StdDueDays>15</StdDueDays><StdDiscountDays>10"
                                   "</StdDiscountDays><DiscountPct>2.00</DiscountPct></StandardTermsAdd>"
                                   "</StandardTermsAddRq><DateDrivenTermsAddRq requestID = \"2\"><DateDrivenTermsAdd>"
                                   "<Name>10th</Name><IsActive>1</IsActive><DayOfMonthDue>10</DayOfMonthDue>"
                                   "</DateDrivenTermsAdd></DateDrivenTermsAddRq>"));
  EXPECT_EQ(net15->ObjectState(), foObjectStateClean);
  // The list ID is taken over from the answer once the add is accepted.
  EXPECT_EQ(net15->ListID(), "90-7");
  // The two failures differ in origin: NameExists comes from status 3100 in the answer, while
  // NameCannotBeNull belongs to a record that was not sent. The collection's own list ends with
  // two errors.
  EXPECT_EQ(static_cast<int32_t>(tenth->Errors()->Item(Variant(1))->Number()), errors::NameExists.number);
  EXPECT_EQ(static_cast<int32_t>(nameless->Errors()->Item(Variant(1))->Number()), errors::NameCannotBeNull.number);
  EXPECT_EQ(master->Errors()->Count(), 2);
}

TEST_F(TermsCollection, OnlyTheMasterAdds) {
  const auto other = New<Terms>();
  EXPECT_EQ(ErrorNumberOf([&] { other->AddStandard({.Name = "Net 5"}); }), errors::MasterOnly.number);
  // The call by name has to meet the same check as the direct one above.
  EXPECT_EQ(ErrorNumberOf([&] {
              automation::Invoke(Ref<automation::Object>(other), "AddDateDriven", {Variant("5th")});
            }),
            errors::MasterOnly.number);
  EXPECT_EQ(other->Count(), 0);
  // The arguments go by position, with the day due second; the ones after it may be left off.
  const Ref<Record> added =
      automation::Invoke(Ref<automation::Object>(master), "AddDateDriven", {Variant("5th"), Variant(5)})
          .ToObject()
          .As<Record>();
  EXPECT_EQ(added.As<DateDrivenTerm>()->DayOfMonthDue(), 5);
}

TEST_F(TermsCollection, ASaveFileHoldsBothKindsAndLoadsThemNew) {
  winsys::test_support::TemporaryFolder folder;
  const std::string file = (folder.Path() / "terms.xml").string();
  // The date-driven record comes first here, and the loaded collection must keep that order.
  processor->Answer(ResponseOf(Message("TermsQueryRs", "0", DateDrivenRet("15th") + StandardRet("Net 30"))));
  master->GetAll();
  EXPECT_EQ(master->SaveToXml(file), 0);

  // Loading from a file works on a collection that was not made master, although adding to one is
  // refused.
  const auto loaded = New<Terms>();
  loaded->LoadFromXml(file);
  EXPECT_THAT(test_support::KeysOf(*loaded), ElementsAre("15th", "Net 30"));
  EXPECT_NE(loaded->Item(Variant(1)).As<DateDrivenTerm>(), nullptr);
  EXPECT_NE(loaded->Item(Variant(2)).As<StandardTerm>(), nullptr);
  // Loaded records are new even though clean ones were saved, so the state is not carried by the
  // file.
  EXPECT_EQ(loaded->Item(Variant(2))->ObjectState(), foObjectStateNew);
  // Equal saved forms show that the list ID, the edit sequence and the values survive the trip.
  EXPECT_EQ(test_support::SavedFormOf(loaded->Item(Variant(1))),
            test_support::SavedFormOf(master->Item(Variant(1))));
}

TEST(TermsInterface, StandsInItsSlotOrder) {
  std::vector<Slot> slots = {{"Errors", MemberKind::Get}, {"ItemExists", MemberKind::Get}, {"Item", MemberKind::Method},
                             {"Clear", MemberKind::Method}, {"Count", MemberKind::Get},    {"NewEnum", MemberKind::Get},
                             {"Remove", MemberKind::Method}};
  for (const char* method : {"AddStandard", "AddDateDriven", "Delete", "GetByFullName", "GetByListID", "GetAll",
                             "GetActive", "GetByNameRange", "GetByNameMatch", "GetByDateSpan", "Commit2", "Commit",
                             "Validate", "SaveToXml", "LoadFromXml"})
    slots.push_back({method, MemberKind::Method});
  // The save properties close this list, while Validate stands before the save methods; in
  // SalesTaxCodes it is Validate that comes last.
  slots.insert(slots.end(), {{"XMLSaveStart", MemberKind::Get},
                             {"XMLSaveStart", MemberKind::Let},
                             {"XMLSaveEnd", MemberKind::Get},
                             {"XMLSaveEnd", MemberKind::Let}});
  test_support::ExpectSlots(*New<Terms>()->Members(), slots);
}

}  // namespace
}  // namespace pellamor
