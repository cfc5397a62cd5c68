// The wage and non-wage payroll items against scripted answers: their tables
// and interfaces, their bodies whole, the wage type by version, the expense
// account found through the company's accounts, validation, and the rows
// where their collections differ from the classification lists (Add on any
// instance, the commit's answers, the lists that only read).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/base/Lists.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Accounts.h"
#include "pellamor/lists/PayrollItems.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/CompanyTestSupport.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/platform/system/SystemTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::MemberKind;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ErrorNumberOf;
using test_support::Gets;
using test_support::Joined;
using test_support::Message;
using test_support::ReadRet;
using test_support::Refusal;
using test_support::Request;
using test_support::ResponseOf;
using test_support::Slot;
using test_support::Written;

// The account has both a ListID and a full name, and the times carry a time of day. Tests can then
// tell which half of the account a form writes and whether a saved time keeps more than its date.
constexpr const char* kWageRet =
    "<PayrollItemWageRet><ListID>90-1</ListID><TimeCreated>2023-01-09T08:00:00</TimeCreated>"
    "<TimeModified>2023-02-01T09:30:00</TimeModified><EditSequence>17</EditSequence><Name>Overtime</Name>"
    "<IsActive>false</IsActive><WageType>HourlyRegular</WageType><ExpenseAccountRef><ListID>20-6</ListID>"
    "<FullName>Payroll Expenses:Wages</FullName></ExpenseAccountRef><UserData>note</UserData></PayrollItemWageRet>";

// The type is spelled with a space here but saved as DirectDeposit, so reading and writing do not
// mirror each other letter for letter.
constexpr const char* kNonWageRet =
    "<PayrollItemNonWageRet><ListID>91-1</ListID><TimeCreated>2023-01-09T08:00:00</TimeCreated>"
    "<TimeModified>2023-02-01T09:30:00</TimeModified><EditSequence>4</EditSequence><Name>Dental</Name>"
    "<IsActive>true</IsActive><NonWageType>Direct Deposit</NonWageType><ExpenseAccountRef><ListID>20-6</ListID>"
    "<FullName>Payroll Expenses</FullName></ExpenseAccountRef><LiabilityAccountRef><ListID>20-7</ListID>"
    "<FullName>Payroll Liabilities</FullName></LiabilityAccountRef><UserData>7</UserData></PayrollItemNonWageRet>";

std::string AccountRet(const std::string& name, const std::string& listID) {
  return "<AccountRet><ListID>" + listID + "</ListID><Name>" + name + "</Name><AccountType>Expense</AccountType>" +
         "</AccountRet>";
}

// The answer to an add. It names no expense account, and its type is Bonus whatever the item that
// was sent, so tests that use it check the state and ListID taken from it.
std::string WageRet(const std::string& name, const std::string& listID) {
  return "<PayrollItemWageRet><ListID>" + listID + "</ListID><EditSequence>1</EditSequence><Name>" + name +
         "</Name><IsActive>true</IsActive><WageType>Bonus</WageType></PayrollItemWageRet>";
}

// A session whose company resolves accounts through a master Accounts that
// holds Wages (20-6) and finds anything else by asking the script.
class PayrollItems : public test_support::CompanySessionTest {
protected:
  // The order matters: the base SetUp comes first because the company's lists are used here, and
  // the answer is queued before GetAll asks for it. The accounts become a master and join the
  // company under "Account", which is where SetExpenseAccount later finds them.
  void SetUp() override {
    CompanySessionTest::SetUp();
    Session().errorMode = true;
    accounts->SetIsMaster(true);
    company->Lists()->AddObject(accounts, "Account");
    processor->Answer(ResponseOf(Message("AccountQueryRs", "0", AccountRet("Wages", "20-6"))));
    accounts->GetAll();
  }

  // Each call makes a new master that is not added to the company's lists, so a test can hold two
  // independent ones, as the save and load test does.
  Ref<PayrollItemWages> MasterWages() {
    const auto wages = New<PayrollItemWages>();
    wages->SetIsMaster(true);
    return wages;
  }

  // The count already includes the accounts query from SetUp. Tests therefore keep an earlier
  // value and compare against it instead of expecting fixed numbers.
  size_t Sent() const { return processor->Calls().size(); }

  Ref<Accounts> accounts = New<Accounts>();
};

// ---- Tables and interfaces ----

TEST(PayrollItemTables, EveryClassReadsBackWhatItWrites) {
  test_support::ExpectTablesConsistent<PayrollItemWage>(kWageRet);
  test_support::ExpectTablesConsistent<PayrollItemNonWage>(kNonWageRet);
}

TEST(PayrollItemInterfaces, StandInTheirSlotOrder) {
  // The order inside a property pair is part of what is checked: UserData has its Let before its
  // Get, while WageType and ExpenseAccount below have the Get first. Sorting these rows would
  // break the comparison.
  const std::vector<Slot> head = Joined({Gets({"ObjectState", "ListID", "Name", "CollectionKey", "Errors"}),
                                         {{"UserData", MemberKind::Let}, {"UserData", MemberKind::Get}}});
  const std::vector<Slot> validate = {{"Validate", MemberKind::Method}};
  test_support::ExpectSlots(
      *New<PayrollItemWage>()->Members(),
      Joined({head,
              Gets({"IsActive", "TimeCreated", "TimeModified", "FullName", "WageType"}),
              {{"WageType", MemberKind::Let}, {"ExpenseAccount", MemberKind::Get}, {"ExpenseAccount", MemberKind::Let}},
              validate}));
  // The type and both accounts have a Get and no Let, so a client can read them but not set them.
  // EditSequence is exposed here and is absent from the wage item's members above.
  test_support::ExpectSlots(*New<PayrollItemNonWage>()->Members(),
                            Joined({head,
                                    Gets({"IsActive", "TimeCreated", "TimeModified", "EditSequence", "FullName",
                                          "NonWageType", "ExpenseAccount", "LiabilityAccount"}),
                                    validate}));

  // Both collections start with these members. The wage items then put Add before the queries and
  // their commit and file members after them; the non-wage items end with the queries.
  const std::vector<Slot> membership = {{"Errors", MemberKind::Get},  {"ItemExists", MemberKind::Get},
                                        {"Item", MemberKind::Method}, {"Count", MemberKind::Get},
                                        {"NewEnum", MemberKind::Get}, {"Remove", MemberKind::Method},
                                        {"Clear", MemberKind::Method}};
  std::vector<Slot> queries;
  for (const std::string_view name :
       {"GetAll", "GetActive", "GetByFullName", "GetByListID", "GetByNameRange", "GetByNameMatch", "GetByDateSpan"})
    queries.push_back({name, MemberKind::Method});
  const std::vector<Slot> wageTail = {
      {"Commit2", MemberKind::Method},     {"Commit", MemberKind::Method},    {"SaveToXml", MemberKind::Method},
      {"LoadFromXml", MemberKind::Method}, {"XMLSaveStart", MemberKind::Get}, {"XMLSaveStart", MemberKind::Let},
      {"XMLSaveEnd", MemberKind::Get},     {"XMLSaveEnd", MemberKind::Let},   {"Validate", MemberKind::Method}};
  test_support::ExpectSlots(*New<PayrollItemWages>()->Members(),
                            Joined({membership, {{"Add", MemberKind::Method}}, queries, wageTail}));
  test_support::ExpectSlots(*New<PayrollItemNonWages>()->Members(), Joined({membership, queries}));

  // Only the wage items' Item and NewEnum are the default and the enumerator.
  EXPECT_NE(New<PayrollItemWages>()->Members()->FindDispid(automation::DispidValue), nullptr);
  EXPECT_NE(New<PayrollItemWages>()->Members()->FindDispid(automation::DispidNewEnum), nullptr);
  EXPECT_EQ(New<PayrollItemNonWages>()->Members()->FindDispid(automation::DispidValue), nullptr);
  EXPECT_EQ(New<PayrollItemNonWages>()->Members()->FindDispid(automation::DispidNewEnum), nullptr);
}

// ---- Bodies ----

TEST_F(PayrollItems, AFreshWageItemAddsWithItsAccountByNameAndSavesIt) {
  // Add looks the account up among those held by the fixture. That account has ListID 20-6, yet
  // the item keeps just the name, so both forms below write a FullName.
  const Ref<PayrollItemWage> wage =
      MasterWages()->Add("Overtime", {.ExpenseAccount = "Wages", .WageType = fwWageTypeSalaryRegular});
  // UserData belongs to the saved form alone: the add request below leaves it out and the query
  // response carries it.
  wage->SetUserData(Variant(5));
  EXPECT_EQ(Written([&](xmlBldr& builder) { builder.InsertAddRq(wage, 1); }),
            "<PayrollItemWageAddRq requestID = \"1\"><PayrollItemWageAdd><Name>Overtime</Name>"
            "<IsActive>true</IsActive><WageType>SalaryRegular</WageType><ExpenseAccountRef><FullName>Wages</FullName>"
            "</ExpenseAccountRef></PayrollItemWageAdd></PayrollItemWageAddRq>");
  // An item that was never sent still saves its whole body: ListID and EditSequence come out empty
  // and both times as the word None.
  EXPECT_EQ(Written([&](xmlBldr& builder) { builder.InsertQueryRs(wage, 1); }),
            "<PayrollItemWageQueryRs requestID = \"1\"><PayrollItemWageRet><ListID></ListID>"
            "<TimeCreated>None</TimeCreated><TimeModified>None</TimeModified><EditSequence></EditSequence>"
            "<Name>Overtime</Name><IsActive>true</IsActive><WageType>SalaryRegular</WageType>"
            "<ExpenseAccountRef><FullName>Wages</FullName></ExpenseAccountRef><UserData>5</UserData>"
            "</PayrollItemWageRet></PayrollItemWageQueryRs>");

  // A loaded item adds its account by ListID and saves it by full name.
  const Ref<PayrollItemWage> loaded = ReadRet<PayrollItemWage>(kWageRet);
  // ReadRet leaves a record Clean, so the state is set by hand to get an item that is New and
  // still knows its account's ListID.
  loaded->SetObjectState(foObjectStateNew);
  // With a ListID at hand the add prefers it to the name. The saved form does the opposite, which
  // is why an item read back from a file later adds its account by full name.
  EXPECT_THAT(Written([&](xmlBldr& builder) { builder.InsertAddRq(loaded, 2); }),
              testing::HasSubstr("<ExpenseAccountRef><ListID>20-6</ListID></ExpenseAccountRef>"));
  EXPECT_THAT(Written([&](xmlBldr& builder) { builder.InsertQueryRs(loaded, 2); }),
              testing::HasSubstr("<ExpenseAccountRef><FullName>Payroll Expenses:Wages</FullName></ExpenseAccountRef>"));
}

TEST_F(PayrollItems, ANonWageItemWritesNoAddAndSavesNoAccounts) {
  const Ref<PayrollItemNonWage> dental = ReadRet<PayrollItemNonWage>(kNonWageRet);
  // The add raises nothing; it writes the request around an empty body, without even the name.
  EXPECT_EQ(Written([&](xmlBldr& builder) { builder.InsertAddRq(dental, 1); }),
            "<PayrollItemNonWageAddRq requestID = \"1\"><PayrollItemNonWageAdd></PayrollItemNonWageAdd>"
            "</PayrollItemNonWageAddRq>");
  // Saving cuts the times to their dates, so 2023-01-09T08:00:00 becomes 2023-01-09, and leaves
  // out both accounts. The two getters below show that the record itself still holds them.
  EXPECT_EQ(Written([&](xmlBldr& builder) { builder.InsertQueryRs(dental, 1); }),
            "<PayrollItemNonWageQueryRs requestID = \"1\"><PayrollItemNonWageRet><ListID>91-1</ListID>"
            "<TimeCreated>2023-01-09</TimeCreated><TimeModified>2023-02-01</TimeModified><EditSequence>4"
            "</EditSequence><Name>Dental</Name><IsActive>true</IsActive><NonWageType>DirectDeposit</NonWageType>"
            "<UserData>7</UserData></PayrollItemNonWageRet></PayrollItemNonWageQueryRs>");
  EXPECT_EQ(dental->ExpenseAccount(), "Payroll Expenses");
  EXPECT_EQ(dental->LiabilityAccount(), "Payroll Liabilities");
}

TEST_F(PayrollItems, NeitherWritesAModifyAndACodeWithoutARowStopsTheWriter) {
  struct Case {
    Ref<Record> record;
    std::string source;
  };
  // The source is compared letter for letter, including the space after the colon. The refusal of
  // an account further down uses the same prefix without that space.
  const Case cases[] = {{New<PayrollItemWage>(), "Pellamor: PayrollItemWage"},
                        {New<PayrollItemNonWage>(), "Pellamor: PayrollItemNonWage"}};
  for (const Case& c : cases) {
    const auto builder = New<xmlBldr>();
    try {
      // ErrorNumberOf would give the number alone; the try block is there to compare source and
      // description as well. Reaching ADD_FAILURE means nothing was raised.
      c.record->XMLModify(builder);
      ADD_FAILURE() << c.source << " wrote a modify";
    } catch (const automation::ComError& e) {
      EXPECT_EQ(e.Source(), c.source);
      EXPECT_EQ(e.Description(), "XMLModify not allowed");
    }
    // The refusal comes before anything is written, so the builder is still empty and can be used
    // for the next check.
    EXPECT_EQ(builder->GetXML(), "");
    // Code 0: never set, or no element read.
    EXPECT_EQ(ErrorNumberOf([&] { builder->InsertQueryRs(c.record, 1); }), errors::UnknownCode.number);
  }
  // The same unset wage type gives a different error here than in the saved form: InvalidEnumValue
  // for an add, UnknownCode for a query response. The non-wage item has no such row because its
  // add writes no type.
  EXPECT_EQ(ErrorNumberOf([&] { New<xmlBldr>()->InsertAddRq(New<PayrollItemWage>(), 1); }),
            errors::InvalidEnumValue.number);
}

// ---- Reading ----

TEST_F(PayrollItems, TheWageTypeReadsByVersion) {
  // Code 0 can mark a failing row because it is what an item reads when no wage type was set, so
  // no successful row needs it.
  struct Case {
    const char* version;
    const char* number;
    std::string text;
    int32_t code;  // 0: the read fails with error 5
  };
  // The short words Salary and Hourly are taken under 1.1 alone and in that exact case: "salary"
  // fails there, and "Salary" fails under 2.0. The full names are looser: "Salary Regular" passes
  // with its space and "salaryregular" passes in lower case.
  const Case cases[] = {
      {"1.1", "1.1", "Salary", fwWageTypeSalaryRegular},
      {"1.1", "1.1", "Hourly", fwWageTypeHourlyRegular},
      {"1.1", "1.1", "salary", 0},
      {"2.0", "2", "Salary", 0},
      {"3.0", "3", "Hourly", 0},
      {"1.1", "1.1", "Salary Regular", fwWageTypeSalaryRegular},
      {"3.0", "3", "salaryregular", fwWageTypeSalaryRegular},
      {"3.0", "3", "Commission", fwWageTypeCommission},
      {"3.0", "3", "Overtime", 0},
  };
  for (const Case& c : cases) {
    // The version has to be set before the read, since the same text can succeed or fail depending
    // on it.
    SetVersion(c.version, c.number);
    const std::string ret = "<PayrollItemWageRet><WageType>" + c.text + "</WageType></PayrollItemWageRet>";
    if (c.code == 0) {
      EXPECT_EQ(ErrorNumberOf([&] { ReadRet<PayrollItemWage>(ret); }), automation::errors::InvalidProcedureCall)
          << c.version << " " << c.text;
    } else {
      EXPECT_EQ(ReadRet<PayrollItemWage>(ret)->WageType(), c.code) << c.version << " " << c.text;
    }
  }
}

TEST(PayrollItemReading, TheNonWageTypeReadsByTheTablesKeysAndAMissingFlagIsActive) {
  EXPECT_EQ(ReadRet<PayrollItemNonWage>(kNonWageRet)->NonWageType(), fwNonWageDirectDeposit);
  // An upper-case TAX still finds its type, the unknown element Other is passed over, and the
  // missing IsActive reads as true. The record has no name either, yet it validates, whereas a New
  // wage item without a name does not.
  const Ref<PayrollItemNonWage> tax = ReadRet<PayrollItemNonWage>(
      "<PayrollItemNonWageRet><NonWageType>TAX</NonWageType><Other/></PayrollItemNonWageRet>");
  EXPECT_EQ(tax->NonWageType(), fwNonWageTax);
  EXPECT_TRUE(tax->IsActive());
  EXPECT_TRUE(tax->Validate());
  EXPECT_EQ(tax->ObjectState(), foObjectStateClean);
  // Bonus is a wage type but not a non-wage type; the two tables are separate, and a word missing
  // from the right one raises error 5.
  EXPECT_EQ(
      ErrorNumberOf([] {
        ReadRet<PayrollItemNonWage>("<PayrollItemNonWageRet><NonWageType>Bonus</NonWageType></PayrollItemNonWageRet>");
      }),
      automation::errors::InvalidProcedureCall);
}

// ---- Setting ----

TEST_F(PayrollItems, TheAccountIsFoundThroughTheCompanysAccounts) {
  const auto wage = New<PayrollItemWage>();
  const size_t sent = Sent();
  // The lookup ignores letter case, but the text is stored as the caller wrote it: "wages" stays
  // "wages" although the account is called Wages.
  wage->SetExpenseAccount("wages");  // held: no request
  EXPECT_EQ(Sent(), sent);
  EXPECT_EQ(wage->ExpenseAccount(), "wages");

  processor->Answer(ResponseOf(Message("AccountQueryRs", "0", AccountRet("Bonuses", "20-8"))));
  // Setting the property by name takes the same path as the method. Bonuses is not held, so the
  // company's accounts ask once, and the count below rises by exactly one.
  wage->SetProperty("ExpenseAccount", Variant("Bonuses"));
  EXPECT_EQ(wage->ExpenseAccount(), "Bonuses");
  EXPECT_EQ(Sent(), sent + 1);

  // Neither held nor found, or empty: refused, and the account stays.
  processor->Answer(ResponseOf(Message("AccountQueryRs", "1")));
  // Bonuses is still set from the step above, which is what lets the loop show that a refused name
  // leaves the old account in place.
  for (const std::string name : {"Nowhere", ""}) {
    try {
      wage->SetExpenseAccount(name);
      ADD_FAILURE() << "took " << name;
    } catch (const automation::ComError& e) {
      EXPECT_EQ(e.Number(), errors::InvalidAccount.number);
      EXPECT_EQ(e.Source(), "Pellamor:PayrollItemWage");
    }
    EXPECT_EQ(wage->ExpenseAccount(), "Bonuses");
  }
}

// Before a session there are no accounts to look in: the session's error, and
// nothing stored.
TEST_F(PayrollItems, WithoutACompanyTheAccountIsRefusedWithTheSessionsError) {
  const auto wage = New<PayrollItemWage>();
  // Stored while the company is still there, to have a value that must survive. The second attempt
  // uses another name, so a wrongly stored one would show.
  wage->SetExpenseAccount("Wages");
  Session().company = nullptr;
  EXPECT_EQ(ErrorNumberOf([&] { wage->SetExpenseAccount("Bonuses"); }), errors::NoSession.number);
  EXPECT_EQ(wage->ExpenseAccount(), "Wages");
}

TEST_F(PayrollItems, ALoadedItemTakesNoWageTypeOrAccountButUserData) {
  const Ref<PayrollItemWage> loaded = ReadRet<PayrollItemWage>(kWageRet);
  EXPECT_EQ(ErrorNumberOf([&] { loaded->SetProperty("WageType", Variant(fwWageTypeBonus)); }),
            errors::FieldCannotBeModified.number);
  // Wages is a name the lookup would find, so the refusal comes from the item's state and not from
  // the account.
  EXPECT_EQ(ErrorNumberOf([&] { loaded->SetExpenseAccount("Wages"); }), errors::FieldCannotBeModified.number);
  // UserData may be set on a loaded item and does not turn it Dirty; the state below is still
  // Clean. That matters because a Dirty wage item stops a commit.
  loaded->SetProperty("UserData", Variant(3));
  EXPECT_EQ(loaded->WageType(), fwWageTypeHourlyRegular);
  EXPECT_EQ(loaded->ExpenseAccount(), "Payroll Expenses:Wages");
  EXPECT_EQ(loaded->ObjectState(), foObjectStateClean);

  // Any code is stored on a New item.
  const auto fresh = New<PayrollItemWage>();
  // The setter does not check the code against the known wage types.
  fresh->SetProperty("WageType", Variant(42));
  EXPECT_EQ(fresh->WageType(), 42);
}

// Validate starts afresh every time and checks the name as the other lists do.
TEST_F(PayrollItems, ValidateClearsErrorsAndChecksTheName) {
  std::string accents;  // characters are counted, not bytes
  // The accented name is 31 characters in 62 bytes and passes, while 32 plain letters are too
  // long. The limit is thus 31 characters, and counting bytes would refuse the accented name.
  for (int at = 0; at < 31; ++at) accents += "\xC3\xA9";
  struct Case {
    std::string name;
    std::vector<int32_t> errors;
  };
  const Case cases[] = {
      {"", {errors::NameCannotBeNull.number}},
      {std::string(32, 'n'), {errors::NameTooLong.number}},
      {accents, {}},
  };
  for (const Case& c : cases) {
    const auto wage = New<PayrollItemWage>();
    wage->SetName(c.name);
    // If Validate did not clear the list first, this entry with number 1 would turn up in found
    // and spoil all three rows, including the one that expects no errors.
    wage->Errors()->Add(1, "", "an earlier commit's");
    EXPECT_EQ(wage->Validate(), c.errors.empty()) << c.name;
    std::vector<int32_t> found;
    // The error list is numbered from 1, so the loop runs up to and including Count.
    for (int32_t at = 1; at <= wage->Errors()->Count(); ++at)
      found.push_back(wage->Errors()->Item(Variant(at))->Number());
    EXPECT_EQ(found, c.errors) << c.name;
  }
}

// ---- The collections ----

TEST_F(PayrollItems, AnyInstanceAddsAndOnlyTheMasterCommits) {
  // Left without SetIsMaster on purpose: Add and Item work on it, and Commit is what it refuses.
  const auto own = New<PayrollItemWages>();
  const Ref<PayrollItemWage> added = own->Add("Overtime", {.ExpenseAccount = "Wages"});
  EXPECT_EQ(own->Item(Variant("overtime")).get(), added.get());
  // An omitted wage type is stored as 0. Add accepts that; the missing type is noticed when the
  // add request is written.
  EXPECT_EQ(added->WageType(), 0);
  EXPECT_EQ(added->ObjectState(), foObjectStateNew);
  try {
    own->Commit();
    ADD_FAILURE() << "a collection that is not the master committed";
  } catch (const automation::ComError& e) {
    EXPECT_EQ(e.Number(), errors::MasterOnly.number);
    EXPECT_EQ(e.Source(), "PayrollItemWage");
  }

  // The account comes first: without one nothing is added, whatever the rest.
  const size_t sent = Sent();
  EXPECT_EQ(ErrorNumberOf([&] { own->Add("Bonus"); }), errors::InvalidAccount.number);
  // Called through Invoke to fix the argument order: name, expense account, wage type. The 2
  // arrives as the third argument and reads back below as HourlySick. The empty name is accepted,
  // because names are checked by Validate and not by Add.
  EXPECT_EQ(ErrorNumberOf([&] {
              automation::Invoke(Ref<automation::Object>(own), "Add", {Variant(""), Variant("Wages"), Variant(2)});
            }),
            0);
  // Keys ignore letter case, so OVERTIME collides with Overtime. The count of 2 below is Overtime
  // and the unnamed item; both refused calls left nothing behind.
  EXPECT_EQ(ErrorNumberOf([&] { own->Add("OVERTIME", {.ExpenseAccount = "Wages"}); }),
            automation::errors::DuplicateKey);
  EXPECT_EQ(own->Count(), 2);
  EXPECT_EQ(own->Item(Variant(2))->WageType(), fwWageTypeHourlySick);
  EXPECT_EQ(Sent(), sent);
}

// A refused member keeps its entry and its state; once its name is mended,
// the next commit sends it again.
TEST_F(PayrollItems, ACommitWithARefusedMemberCanBeRetried) {
  const Ref<PayrollItemWages> wages = MasterWages();
  // The members stand at positions 1, 2 and 3, and the requestID of an add is its member's
  // position. That is how the answer with ID 2 finds its way to Bonus.
  const Ref<PayrollItemWage> overtime =
      wages->Add("Overtime", {.ExpenseAccount = "Wages", .WageType = fwWageTypeBonus});
  const Ref<PayrollItemWage> bonus = wages->Add("Bonus", {.ExpenseAccount = "Wages", .WageType = fwWageTypeBonus});
  const Ref<PayrollItemWage> unnamed = wages->Add("", {.ExpenseAccount = "Wages", .WageType = fwWageTypeBonus});
  processor->Answer(
      ResponseOf({{.message = "PayrollItemWageAddRs", .ret = WageRet("Overtime", "90-3")},
                  Refusal("PayrollItemWageAddRs", "2", "3180",
                          "Fenwold error message: The name &quot;Bonus&quot; is in use")}));
  // The error is raised after the answers have been applied: Overtime is already Clean and has its
  // new ListID, although the commit as a whole failed.
  EXPECT_EQ(ErrorNumberOf([&] { wages->Commit(); }), errors::CommitErrors.number);
  // The empty name was not sent.
  EXPECT_THAT(processor->Calls().back().request, testing::Not(testing::HasSubstr("<Name></Name>")));
  EXPECT_EQ(overtime->ObjectState(), foObjectStateClean);
  EXPECT_EQ(overtime->ListID(), "90-3");
  EXPECT_EQ(bonus->ObjectState(), foObjectStateNew);
  ASSERT_EQ(bonus->Errors()->Count(), 1);
  // The text before the message is split off: the lead "Fenwold error message: " becomes the field
  // "Fenwold: ", and the description keeps the rest with its quotes decoded from the XML.
  EXPECT_EQ(bonus->Errors()->Item(Variant(1))->Field(), "Fenwold: ");
  EXPECT_EQ(bonus->Errors()->Item(Variant(1))->Description(), "The name \"Bonus\" is in use");
  EXPECT_EQ(unnamed->Errors()->Item(Variant(1))->Number(), errors::NameCannotBeNull.number);
  // One entry for the refused Bonus and one for the item whose empty name kept it from being sent.
  EXPECT_EQ(wages->Errors()->Count(), 2);

  // The unnamed item would fail its name check again, so it is removed by position. Overtime is
  // Clean by now, which leaves Bonus as the one member to send.
  wages->Remove(Variant(3));
  // Bonus still has requestID 2 although it is sent alone: the ID follows its place in the
  // collection, not its place in the request. An answer with ID 1 would not belong to it.
  processor->Answer(
      ResponseOf({.message = "PayrollItemWageAddRs", .ret = WageRet("Bonus", "90-4"), .requestID = "2"}));
  EXPECT_EQ(wages->Commit(), 0);
  EXPECT_EQ(processor->Calls().back().request,
            Request("<PayrollItemWageAddRq requestID = \"2\"><PayrollItemWageAdd><Name>Bonus</Name>"
                    "<IsActive>true</IsActive><WageType>Bonus</WageType><ExpenseAccountRef><FullName>Wages"
                    "</FullName></ExpenseAccountRef></PayrollItemWageAdd></PayrollItemWageAddRq>"));
  EXPECT_EQ(bonus->ListID(), "90-4");
  // The entry from the refused attempt is gone after the successful one, so errors do not pile up
  // over retries.
  EXPECT_EQ(bonus->Errors()->Count(), 0);
}

TEST_F(PayrollItems, ADirtyWageItemStopsTheCommitBeforeAnythingIsSent) {
  const Ref<PayrollItemWages> wages = MasterWages();
  // The state is forced to Dirty, as no setter tried in these tests produces it. A Dirty member
  // makes the commit try a modify, which wage items do not have.
  wages->Add("Overtime", {.ExpenseAccount = "Wages", .WageType = fwWageTypeBonus})->SetObjectState(foObjectStateDirty);
  const size_t sent = Sent();
  try {
    wages->Commit();
    ADD_FAILURE() << "a Dirty item was committed";
  } catch (const automation::ComError& e) {
    EXPECT_EQ(e.Source(), "Pellamor: PayrollItemWage");
    EXPECT_EQ(e.Description(), "InsertModRq not allowed");
  }
  // The request is built before it is sent, so an error on the way leaves the processor untouched.
  EXPECT_EQ(Sent(), sent);
}

TEST_F(PayrollItems, AnItemSavedAndLoadedBackAddsWithItsAccount) {
  winsys::test_support::TemporaryFolder folder;
  const std::string file = (folder.Path() / "wages.xml").string();
  const Ref<PayrollItemWages> wages = MasterWages();
  processor->Answer(ResponseOf(Message("PayrollItemWageQueryRs", "0", kWageRet)));
  EXPECT_EQ(wages->GetAll(), 1);
  EXPECT_EQ(processor->Calls().back().request,
            Request("<PayrollItemWageQueryRq requestID = \"1\"><ActiveStatus>All</ActiveStatus>"
                    "</PayrollItemWageQueryRq>"));
  EXPECT_EQ(wages->SaveToXml(file), 0);

  // A second master, so that what it holds can have come only from the file.
  const Ref<PayrollItemWages> loaded = MasterWages();
  loaded->LoadFromXml(file);
  const Ref<PayrollItemWage> overtime = loaded->Item(Variant("Overtime"));
  // Members loaded from a file are New, not Clean as after a query. This is what makes the commit
  // below send them as adds.
  EXPECT_EQ(overtime->ObjectState(), foObjectStateNew);
  EXPECT_EQ(overtime->ExpenseAccount(), "Payroll Expenses:Wages");
  EXPECT_EQ(overtime->WageType(), fwWageTypeHourlyRegular);
  // The original time was 08:00, but the file holds the date alone, so it comes back as midnight.
  EXPECT_EQ(overtime->TimeCreated(), automation::Date::FromParts(2023, 1, 9, 0, 0, 0));

  processor->Answer(ResponseOf(Message("PayrollItemWageAddRs", "0", WageRet("Overtime", "90-9"))));
  EXPECT_EQ(loaded->Commit(), 0);
  // The file carried the account's full name without its ListID, so the add has to use the name,
  // unlike an item read straight from a query.
  EXPECT_THAT(processor->Calls().back().request,
              testing::HasSubstr("<ExpenseAccountRef><FullName>Payroll Expenses:Wages</FullName></ExpenseAccountRef>"));
}

TEST_F(PayrollItems, TheNonWageItemsOnlyReadAndAnswerToTheWageItemsListType) {
  const auto items = New<PayrollItemNonWages>();
  const Ref<pmList> list = items;
  // Code that picks a list by its type cannot tell the two payroll collections apart: the non-wage
  // items give the wage items' value.
  EXPECT_EQ(list->ListType(), foListPayrollItemWages);
  processor->Answer(ResponseOf(Message("PayrollItemNonWageQueryRs", "0", kNonWageRet)));
  EXPECT_EQ(list->GetActive(0, ""), 1);
  EXPECT_EQ(processor->Calls().back().request,
            Request("<PayrollItemNonWageQueryRq requestID = \"1\"><ActiveStatus>ActiveOnly</ActiveStatus>"
                    "</PayrollItemNonWageQueryRq>"));
  const size_t sent = Sent();
  // Commit and Validate are reachable through pmList although the collection's own members do not
  // offer them. Commit returns 0 without sending, and does not raise MasterOnly even though this
  // instance was never made a master; Validate answers false.
  EXPECT_EQ(list->Commit(), 0);
  EXPECT_FALSE(list->Validate());
  EXPECT_EQ(Sent(), sent);
  EXPECT_EQ(items->Item(Variant("dental"))->NonWageType(), fwNonWageDirectDeposit);
}

}  // namespace
}  // namespace pellamor
