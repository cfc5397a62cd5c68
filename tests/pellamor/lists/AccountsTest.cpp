// The chart of accounts against scripted answers, on the rows where its
// policy differs from the engine's: keys by number and by "number · name",
// its queries, the first of two accounts of one full name, Add's arguments,
// the commit's answers, the save files and its interface.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Accounts.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/base/CompanyTestSupport.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/platform/system/SystemTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ErrorNumberOf;
using test_support::Message;
using test_support::Refusal;
using test_support::Request;
using test_support::ResponseOf;
using testing::ElementsAre;

// Writes one AccountRet as the product would answer it. An empty parent leaves ParentRef out
// altogether, while an empty number still writes an empty AccountNumber. The texts go in
// unescaped, so a caller must pass XML-ready ones. Rets that share an answer should be given
// different ListIDs, since the default is the same for each.
std::string Ret(const std::string& name, const std::string& number, const std::string& parent = "",
                const std::string& listID = "20-1") {
  const std::string parentRef = parent.empty() ? "" : "<ParentRef><FullName>" + parent + "</FullName></ParentRef>";
  return "<AccountRet><ListID>" + listID + "</ListID><EditSequence>3</EditSequence><Name>" + name + "</Name>" +
         parentRef + "<AccountType>Bank</AccountType><AccountNumber>" + number +
         "</AccountNumber><Balance>0.00</Balance></AccountRet>";
}

// The code is the answer's status: the tests use "0" with rets, "1" for nothing found and "500"
// for a failed query.
std::string AccountAnswer(const std::string& code, const std::string& rets = "") {
  return ResponseOf(Message("AccountQueryRs", code, rets));
}

class AccountsCollection : public test_support::CompanySessionTest {
protected:
  // ErrorMode is off so that refusals are gathered in Errors, where the tests count them, instead
  // of being raised. The collection has to be the master, because Add and Commit raise MasterOnly
  // on any other.
  void SetUp() override {
    CompanySessionTest::SetUp();
    Session().errorMode = false;
    accounts->SetIsMaster(true);
    company->Lists()->AddObject(accounts, "Account");
  }

  // Checking (1000) and Savings (1010) at the top, Sub (1020) under Savings,
  // and Ä1, whose number is its name.
  void LoadChart() {
    // The answer has to be queued before GetAll asks for it. The rets carry no FullName:
    // "Savings:Sub" comes from Sub's own name and its ParentRef, and Savings stands before it. The
    // order here also fixes the positions, 1 for Checking to 4 for Ä1.
    processor->Answer(AccountAnswer("0", Ret("Checking", "1000", "", "20-1") + Ret("Savings", "1010", "", "20-2") +
                                      Ret("Sub", "1020", "Savings", "20-3") + Ret("Ä1", "Ä1", "", "20-4")));
    accounts->GetAll();
  }

  // Full names in the collection's own order, so comparing them checks positions as well as
  // membership.
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const Ref<Account>& account : accounts->Records<Account>()) keys.push_back(account->FullName());
    return keys;
  }

  // The requests in the order they were sent, including the one LoadChart causes.
  std::vector<std::string> Sent() const {
    std::vector<std::string> sent;
    for (const auto& call : processor->Calls()) sent.push_back(call.request);
    return sent;
  }

  Ref<Accounts> accounts = New<Accounts>();
};

// ---- Keys ----

TEST_F(AccountsCollection, AKeyIsAPositionAFullNameANumberOrNumberDotName) {
  LoadChart();
  // A key is read as a number first and as a name second. "1020 · Sub" can be found by its number
  // alone, because the bare "Sub" is no key, while "9999 · Checking" is found by its name alone.
  // The variable is cut down to the part after the separator even when nothing is found, as "9999
  // · Nobody" shows. In the last row "Ä1" is two characters but three bytes in UTF-8 and "Other"
  // is no key, so a cut at a wrong place would lose the account.
  const struct {
    Variant key;
    std::string found;     // FullName; empty for no account
    std::string keyAfter;  // the caller's variable afterwards
    bool exists;
  } cases[] = {
      {Variant(2), "Savings", "", true},
      {Variant("Savings:Sub"), "Savings:Sub", "Savings:Sub", true},
      {Variant("checking"), "Checking", "checking", true},
      {Variant("1010"), "Savings", "1010", true},
      {Variant("1000 \u00B7 Checking"), "Checking", "Checking", true},
      {Variant("1020 \u00B7 Sub"), "Savings:Sub", "Sub", true},
      {Variant("9999 \u00B7 Checking"), "Checking", "Checking", true},
      {Variant("Nobody"), "", "Nobody", false},
      {Variant("9999 \u00B7 Nobody"), "", "Nobody", false},
      // The separator splits characters, not bytes.
      {Variant("\u00C41 \u00B7 Other"), "\u00C41", "Other", true},
  };
  for (const auto& c : cases) {
    // Item rewrites the variable it is given, so each call gets its own copy. Handing this one on
    // to ItemExists would test the shortened key instead of the one in the table.
    Variant forItem = c.key;
    const Ref<Account> found = accounts->Item(forItem);
    EXPECT_EQ(found ? found->FullName() : "", c.found) << c.key.ToString();
    // A position is left out of this check; its empty keyAfter is a filler.
    if (c.key.Type() == automation::VarType::String) {
      EXPECT_EQ(forItem.ToString(), c.keyAfter) << c.key.ToString();
    }
    Variant forExists = c.key;
    EXPECT_EQ(accounts->ItemExists(forExists), c.exists) << c.key.ToString();
    // Both calls must rewrite the key alike, or a caller that asks ItemExists first would go on
    // with a different key than one that calls Item directly.
    EXPECT_EQ(forExists.ToString(), forItem.ToString());
  }
  // With four accounts this is position 5. An unknown name makes Item return null, but a position
  // out of range raises; ItemExists answers false to both.
  Variant pastTheEnd(accounts->Count() + 1);
  EXPECT_EQ(ErrorNumberOf([&] { accounts->Item(pastTheEnd); }), automation::errors::SubscriptOutOfRange);
  EXPECT_FALSE(accounts->ItemExists(pastTheEnd));
  // Remove knows keys and positions only.
  EXPECT_EQ(ErrorNumberOf([&] { accounts->Remove(Variant("1010")); }), automation::errors::InvalidProcedureCall);
}

// A late-bound caller's variable is rewritten too, and the company's own
// lookups (pmList) find a member by its number.
TEST_F(AccountsCollection, LateBoundKeysAreInOutAndTheListInterfaceKnowsNumbers) {
  LoadChart();
  // The rewritten key comes back in the argument list, so the test reads args[0] after the call
  // and not a variable of its own.
  automation::Arguments args{Variant("1020 \u00B7 Sub")};
  EXPECT_TRUE(automation::Invoke(static_cast<automation::Object&>(*accounts), "ItemExists", args).ToBool());
  EXPECT_EQ(args[0].ToString(), "Sub");
  const Ref<pmList> list = accounts;
  // Seen as a pmList, the collection takes a temporary as key, so here the caller has no variable
  // that could be rewritten.
  EXPECT_EQ(list->Item(Variant("1020"))->FullName(), "Savings:Sub");
  EXPECT_TRUE(list->ItemExists(Variant("1000 \u00B7 Checking")));
}

TEST_F(AccountsCollection, GetByFullNameAsksItemExistsThenItemWithTheSameVariable) {
  LoadChart();
  // Taken after the load, so that the comparison at the end shows that both lookups were answered
  // from the members without a query.
  const size_t calls = processor->Calls().size();
  std::string byNumber = "1010 \u00B7 Savings";
  // ItemExists finds 1010 and shortens the variable to "Savings"; Item then gets "Savings", which
  // is a key in its own right because the account stands at the top level.
  ASSERT_NE(accounts->GetByFullName(byNumber), nullptr);
  EXPECT_EQ(byNumber, "Savings");
  // Sub is found by its number, then looked for by its bare name, which is no key.
  std::string sub = "1020 \u00B7 Sub";
  // ItemExists has already said yes by the number 1020, so no query follows although Item then
  // finds nothing. The full name "Savings:Sub" would have been found.
  EXPECT_EQ(accounts->GetByFullName(sub), nullptr);
  EXPECT_EQ(sub, "Sub");
  EXPECT_EQ(processor->Calls().size(), calls);

  // An empty name is turned away before the errors are cleared, which is why the earlier entry is
  // still there.
  std::string empty;
  accounts->Errors()->Add(1, "", "earlier");
  EXPECT_EQ(accounts->GetByFullName(empty), nullptr);
  EXPECT_EQ(accounts->Errors()->Count(), 1);
}

// ---- Queries ----

TEST_F(AccountsCollection, EachQueryWritesItsOwnElements) {
  SetVersion("2.0", "2");
  // This adds the OwnerID element to the queries below, except the one by ListID, which goes
  // without it.
  accounts->SetIncludeDataExtensions(true);
  processor->Answer(AccountAnswer("1"));
  // The limit of 10 does not reach the request: the expected text for GetAll has no MaxReturned,
  // while the name range and account type queries below do write theirs.
  accounts->GetAll({.MaxReturned = 10});
  processor->Answer(AccountAnswer("1"));
  accounts->GetActive();
  // A lookup that finds nothing is Nothing, and no error.
  processor->Answer(AccountAnswer("1"));
  std::string name = "Cash";
  EXPECT_EQ(accounts->GetByFullName(name), nullptr);
  processor->Answer(AccountAnswer("1"));
  EXPECT_EQ(accounts->GetByListID("20-9"), nullptr);
  EXPECT_EQ(accounts->Errors()->Count(), 0);
  processor->Answer(AccountAnswer("1"));
  // Empty bounds are still written, as an empty FromName and ToName, rather than dropping the
  // filter.
  accounts->GetByNameRange("", "", {.MaxReturned = 10});
  processor->Answer(AccountAnswer("1"));
  accounts->GetByNameMatch("as", fwMatchEndsWith);
  processor->Answer(AccountAnswer("1"));
  accounts->GetByAccountType(fwCostOfGoodsSold, {.MaxReturned = 5});
  processor->Answer(AccountAnswer("1"));
  accounts->GetByDateSpan(Date::FromParts(2023, 1, 1), Date::FromParts(2023, 2, 1, 12, 0, 0));

  // The envelope of a fwXML 2.0 session.
  const auto request = [](const std::string& body) {
    // Request writes the envelope with "ZEZ 3.0", and the 7 is the length of that text. Should the
    // envelope lose it, find gives npos and replace throws std::out_of_range, so the test cannot
    // pass unnoticed.
    std::string text = Request(body);
    return text.replace(text.find("ZEZ 3.0"), 7, "ZEZ 2.0");
  };
  const std::string owner = "<OwnerID>0</OwnerID>";
  EXPECT_THAT(
      Sent(),
      ElementsAre(
          request("<AccountQueryRq requestID = \"1\"><ActiveStatus>All</ActiveStatus>" + owner + "</AccountQueryRq>"),
          request("<AccountQueryRq requestID = \"1\"><ActiveStatus>ActiveOnly</ActiveStatus>" + owner +
                  "</AccountQueryRq>"),
          request("<AccountQueryRq><FullName>Cash</FullName>" + owner + "</AccountQueryRq>"),
          request("<AccountQueryRq requestID = \"1\"><ListID>20-9</ListID></AccountQueryRq>"),
          request("<AccountQueryRq><MaxReturned>10</MaxReturned><NameRangeFilter><FromName></FromName><ToName>"
                  "</ToName></NameRangeFilter>" +
                  owner + "</AccountQueryRq>"),
          request("<AccountQueryRq><NameFilter><MatchCriterion>EndsWith</MatchCriterion><Name>as</Name></NameFilter>" +
                  owner + "</AccountQueryRq>"),
          request("<AccountQueryRq><MaxReturned>5</MaxReturned><AccountType>CostOfGoodsSold</AccountType>" + owner +
                  "</AccountQueryRq>"),
          request("<AccountQueryRq><ActiveStatus>All</ActiveStatus><FromModifiedDate>2023-01-01T00:00:00"
                  "</FromModifiedDate><ToModifiedDate>2023-02-01T12:00:00</ToModifiedDate>" +
                  owner + "</AccountQueryRq>")));

  // A type without a row sends nothing.
  const size_t calls = processor->Calls().size();
  // The cast makes a value the type table does not hold. The error has to come before the request
  // is built and sent, so the number of calls stays as it was.
  EXPECT_EQ(ErrorNumberOf([&] { accounts->GetByAccountType(static_cast<fwEnumAccountType>(17)); }),
            errors::InvalidEnumValue.number);
  EXPECT_EQ(processor->Calls().size(), calls);
}

TEST_F(AccountsCollection, AListQueryReplacesTheMembersOnlyWhenTheProductAnswers) {
  LoadChart();
  // The rows depend on their order. The failed query must run while the four accounts are loaded,
  // to show that they stay and one error is added; the "1" is a valid answer of nothing, which
  // empties the collection and clears that error.
  const struct {
    std::string code;
    int32_t count;
    int32_t errors;
  } cases[] = {{"500", 4, 1}, {"1", 0, 0}};
  for (const auto& c : cases) {
    processor->Answer(AccountAnswer(c.code));
    EXPECT_EQ(accounts->GetAll(), c.count) << c.code;
    EXPECT_EQ(accounts->Errors()->Count(), c.errors) << c.code;
  }
  // A database path hands the answer to the export, which finds no such file.
  LoadChart();
  // The answer holds a different account, so a count of 4 afterwards shows that a query with a
  // database path leaves the members alone, even when the export raises.
  processor->Answer(AccountAnswer("0", Ret("Other", "1")));
  EXPECT_EQ(ErrorNumberOf([&] { accounts->GetByAccountType(fwBank, {.MaxReturned = 0,
                                                                    .sMDBPath = "c:\\export\\company.mdb"}); }),
            errors::DatabaseFileNotFound.number);
  EXPECT_EQ(accounts->Count(), 4);
}

TEST_F(AccountsCollection, AnAnswerThatNamesOneFullNameTwiceKeepsTheFirst) {
  // The two Checking rets differ in ListID and number, so it is the full name alone that makes
  // them duplicates. Three rets give two members, with no error raised.
  processor->Answer(AccountAnswer("0", Ret("Checking", "1000", "", "20-1") + Ret("Checking", "2000", "", "20-2") +
                                    Ret("Savings", "1010", "", "20-3")));
  EXPECT_EQ(accounts->GetAll(), 2);
  EXPECT_THAT(Keys(), ElementsAre("Checking", "Savings"));
  Variant checking("Checking");
  // The number tells which of the two was kept: 1000 is the first, 2000 would be the second.
  EXPECT_EQ(accounts->Item(checking)->Number(), "1000");
}

// ---- Add ----

TEST_F(AccountsCollection, AddGivesEveryArgumentToTheNewAccount) {
  LoadChart();
  // An error left from before, to show that Add starts by clearing the collection's errors.
  accounts->Errors()->Add(1, "", "earlier");
  // The parent is named by its full name. Sub is at level 1, so the new account gets level 2 and
  // the full name "Savings:Sub:Till".
  const Ref<Account> account = accounts->Add({.AccountType = fwBank,
                                              .Name = "Till",
                                              .Parent = "Savings:Sub",
                                              .BankNumber = "DE1",
                                              .Description = "The till",
                                              .IsActive = false,
                                              .Number = "1021",
                                              .OpeningBalance = Currency::Parse("12.5"),
                                              .OpeningBalanceDate = Date::FromParts(2023, 4, 30)});
  EXPECT_EQ(accounts->Errors()->Count(), 0);
  EXPECT_EQ(account->ObjectState(), foObjectStateNew);
  EXPECT_EQ(account->AccountType(), fwBank);
  EXPECT_EQ(account->FullName(), "Savings:Sub:Till");
  EXPECT_EQ(account->Sublevel(), 2);
  EXPECT_EQ(account->BankNumber(), "DE1");
  EXPECT_EQ(account->Description(), "The till");
  EXPECT_FALSE(account->IsActive());
  EXPECT_EQ(account->Number(), "1021");
  EXPECT_EQ(account->OpeningBalance(), Currency::Parse("12.5"));
  EXPECT_EQ(account->Property("OpeningBalanceDate").ToDate(), Date::FromParts(2023, 4, 30));
  // Keys ignore case. Comparing the pointers shows that Item returns the very object Add handed
  // out, not a copy.
  Variant key("savings:sub:till");
  EXPECT_EQ(accounts->Item(key).get(), account.get());
  Variant sub("Savings:Sub");
  // Add also links the new account into its parent; Sub had no children in the loaded chart.
  EXPECT_EQ(accounts->Item(sub)->Children()->Count(), 1);

  // Arguments left out give an active account at the top level with an empty opening date.
  const Ref<Account> plain = accounts->Add({.AccountType = fwIncome, .Name = "Sales"});
  EXPECT_TRUE(plain->IsActive());
  EXPECT_EQ(plain->Sublevel(), 0);
  EXPECT_EQ(plain->Property("OpeningBalanceDate").ToDate(), Date());
  // "SALES" collides with "Sales" because keys ignore case.
  EXPECT_EQ(ErrorNumberOf([&] { accounts->Add({.AccountType = fwIncome, .Name = "SALES"}); }),
            automation::errors::DuplicateKey);

  // A collection is not the master until it is told so, and then Add refuses even a valid account.
  const Ref<Accounts> other = New<Accounts>();
  EXPECT_EQ(ErrorNumberOf([&] { other->Add({.AccountType = fwIncome, .Name = "Sales"}); }), errors::MasterOnly.number);
}

// ---- Commit ----

TEST_F(AccountsCollection, ACommitStoresTheAcceptedAndGathersTheRefused) {
  const Ref<Account> cash = accounts->Add({.AccountType = fwBank, .Name = "Cash"});
  const Ref<Account> taken = accounts->Add({.AccountType = fwBank, .Name = "Taken"});
  const Ref<Account> odd = accounts->Add({.AccountType = fwBank, .Name = "Odd"});
  // Answers are matched to accounts by requestID, which counts from 1 in the order of the members:
  // Cash is 1, Taken 2, Odd 3.
  processor->Answer(ResponseOf({{.message = "AccountAddRs", .ret = Ret("Cash", "", "", "20-7")},
                                Refusal("AccountAddRs", "2", "3100", "The name &quot;Taken&quot; is in use"),
                                Refusal("AccountAddRs", "3", "3140", "Tom &amp; Jerry")}));
  // Commit returns the number of refused accounts, not of stored ones.
  EXPECT_EQ(accounts->Commit(), 2);
  // The accounts stay where they stood: their keys were their full names all along.
  EXPECT_THAT(Keys(), ElementsAre("Cash", "Taken", "Odd"));
  EXPECT_EQ(cash->ObjectState(), foObjectStateClean);
  EXPECT_EQ(cash->ListID(), "20-7");
  ASSERT_EQ(taken->Errors()->Count(), 1);
  // Status 3100 is turned into the library's own NameExists error on the field "Name". Status 3140
  // keeps the product's text, with the entity decoded, under a general field.
  EXPECT_EQ(taken->Errors()->Item(Variant(1))->Number(), errors::NameExists.number);
  EXPECT_EQ(taken->Errors()->Item(Variant(1))->Field(), "Name");
  // A refused account stays New, whereas the accepted one has become Clean and taken its ListID
  // from the answer.
  EXPECT_EQ(taken->ObjectState(), foObjectStateNew);
  ASSERT_EQ(odd->Errors()->Count(), 1);
  EXPECT_EQ(odd->Errors()->Item(Variant(1))->Field(), "Fenwold response: ");
  EXPECT_EQ(odd->Errors()->Item(Variant(1))->Description(), "Tom & Jerry");
  // The collection's own errors name the refused account in Field; the reason is kept in the
  // errors of the account itself.
  EXPECT_EQ(accounts->Errors()->Item(Variant(1))->Number(), errors::CommitFailed.number);
  EXPECT_EQ(accounts->Errors()->Item(Variant(1))->Field(), "Taken");
  // The three accounts travel in one request. Empty number, bank number and description are still
  // written, while the unset parent and opening balance are left out.
  EXPECT_EQ(Sent().back(),
            Request("<AccountAddRq requestID = \"1\"><AccountAdd><Name>Cash</Name><IsActive>1</IsActive>"
                    "<AccountType>Bank</AccountType><AccountNumber></AccountNumber><BankNumber></BankNumber>"
                    "<Desc></Desc></AccountAdd></AccountAddRq><AccountAddRq requestID = \"2\"><AccountAdd>"
                    "<Name>Taken</Name><IsActive>1</IsActive><AccountType>Bank</AccountType><AccountNumber>"
                    "</AccountNumber><BankNumber></BankNumber><Desc></Desc></AccountAdd></AccountAddRq>"
                    "<AccountAddRq requestID = \"3\"><AccountAdd><Name>Odd</Name><IsActive>1</IsActive>"
                    "<AccountType>Bank</AccountType><AccountNumber></AccountNumber><BankNumber></BankNumber>"
                    "<Desc></Desc></AccountAdd></AccountAddRq>"));

  // With ErrorMode on a refusal raises at the end.
  Session().errorMode = true;
  // Taken and Odd are still New, so without this they would be sent again along with Again, and
  // the single scripted answer would not cover them.
  accounts->Clear();
  accounts->Add({.AccountType = fwBank, .Name = "Again"});
  processor->Answer(ResponseOf(Refusal("AccountAddRs", "1", "3100", "In use")));
  EXPECT_EQ(ErrorNumberOf([&] { accounts->Commit(); }), errors::CommitErrors.number);
}

TEST_F(AccountsCollection, OnlyTheMasterCommitsAndOnlyItsOwnMembers) {
  const Ref<Accounts> other = New<Accounts>();
  EXPECT_EQ(ErrorNumberOf([&] { other->Commit(); }), errors::MasterOnly.number);
  // Made directly instead of through Add, so the collection does not hold it, although it has the
  // name and type an account needs.
  const Ref<Account> stranger = New<Account>();
  stranger->SetName("Stranger");
  stranger->SetProperty("AccountType", Variant(int32_t{fwBank}));
  // The refusal is counted in the result like a product's refusal, but nothing is sent.
  EXPECT_EQ(accounts->Commit(Ref<automation::Object>(stranger)), 1);
  EXPECT_EQ(accounts->Errors()->Item(Variant(1))->Number(), errors::NotAMember.number);
  EXPECT_EQ(accounts->Errors()->Item(Variant(1))->Field(), "Account");
  EXPECT_TRUE(processor->Calls().empty());
  // Nothing New, nothing sent.
  LoadChart();
  EXPECT_EQ(accounts->Commit2(), 0);
  // The one call is LoadChart's query; loaded accounts are Clean and give Commit2 nothing to send.
  EXPECT_EQ(processor->Calls().size(), 1u);
}

// ---- Save files ----

TEST_F(AccountsCollection, ASaveFileWindowLoadsBackNewAndLinked) {
  winsys::test_support::TemporaryFolder folder;
  const std::string file = (folder.Path() / "accounts.xml").string();
  LoadChart();
  // The window counts from 1 and includes both ends, so 2 to 3 saves Savings and Sub.
  accounts->SetXMLSaveStart(2);
  accounts->SetXMLSaveEnd(3);
  EXPECT_EQ(accounts->SaveToXml(file), 0);
  const Ref<Accounts> loaded = New<Accounts>();
  EXPECT_EQ(loaded->LoadFromXml(file), nullptr);
  ASSERT_EQ(loaded->Count(), 2);
  Variant sub("Savings:Sub");
  // The state is not carried over: Sub was Clean when saved and is New once loaded. The parent
  // link is rebuilt, which gives Savings its one child.
  EXPECT_EQ(loaded->Item(sub)->ObjectState(), foObjectStateNew);
  Variant savings("Savings");
  EXPECT_EQ(loaded->Item(savings)->Children()->Count(), 1);

  // Zero at both ends means no window, so the four accounts are saved. Loading them into the same
  // collection replaces the two from before, otherwise the names would not match Keys.
  accounts->SetXMLSaveStart(0);
  accounts->SetXMLSaveEnd(0);
  accounts->SaveToXml(file);
  loaded->LoadFromXml(file);
  std::vector<std::string> names;
  for (const Ref<Account>& account : loaded->Records<Account>()) names.push_back(account->FullName());
  EXPECT_EQ(names, Keys());
}

// ---- Interface ----

TEST(AccountsInterface, StandsInItsSlotOrder) {
  using test_support::Slot;
  using Kind = automation::MemberKind;
  std::vector<Slot> slots = {{"IncludeDataExtensions", Kind::Get},
                             {"IncludeDataExtensions", Kind::Let},
                             {"Errors", Kind::Get},
                             {"ItemExists", Kind::Get},
                             {"Item", Kind::Method},
                             {"Count", Kind::Get},
                             {"NewEnum", Kind::Get}};
  for (const char* name : {"Remove", "Clear", "Add", "Delete", "GetAll", "GetActive", "GetByFullName", "GetByListID",
                           "GetByNameRange", "GetByNameMatch", "GetByAccountType", "GetByDateSpan", "Commit2",
                           "Commit", "Validate", "SaveToXml", "LoadFromXml"})
    slots.push_back({name, Kind::Method});
  for (const char* name : {"XMLSaveStart", "XMLSaveEnd"}) {
    slots.push_back({name, Kind::Get});
    slots.push_back({name, Kind::Let});
  }
  // Seven slots listed, seventeen methods and two pairs for the save window make 28. This guards
  // the expected list itself before it is compared with the class.
  ASSERT_EQ(slots.size(), 28u);
  test_support::ExpectSlots(*New<Accounts>()->Members(), slots);
  EXPECT_EQ(Ref<pmList>(New<Accounts>())->ListType(), foListAccounts);
}

}  // namespace
}  // namespace pellamor
