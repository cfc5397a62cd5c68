// The account record: its tables and interface, its bodies whole, what an
// AccountRet gives it, the values only a New account takes, its names with
// numbers, the roll-up of its balances and its validation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pellamor/base/Preferences.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/lists/Account.h"
#include "pellamor/lists/Accounts.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/Clock.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/CompanyTestSupport.h"
#include "tests/pellamor/base/RecordTableChecks.h"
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
using test_support::Message;
using test_support::ResponseOf;

// Several tests share this text and compare it value by value, so a change here must be followed
// there. IsActive is false because a new account is active: a read that skipped the element would
// show. The parent is given by both ListID and FullName, and the saved form below keeps only the
// name.
constexpr const char* kFullAccountRet =
    "<AccountRet><ListID>20-1</ListID><TimeCreated>2023-01-09T08:00:00</TimeCreated>"
    "<TimeModified>2023-02-01T09:30:00</TimeModified><EditSequence>17</EditSequence><Name>Checking</Name>"
    "<FullName>Assets:Checking</FullName><IsActive>false</IsActive>"
    "<ParentRef><ListID>20-0</ListID><FullName>Assets</FullName></ParentRef><Sublevel>1</Sublevel>"
    "<AccountType>Bank</AccountType><SpecialAccountType>UndepositedFunds</SpecialAccountType>"
    "<AccountNumber>1010</AccountNumber><BankNumber>DE44 5001</BankNumber><Desc>Main account</Desc>"
    "<Balance>1250.50</Balance><TotalBalance>1300.75</TotalBalance><OpenBalance>100.00</OpenBalance>"
    "<OpenBalanceDate>2023-01-01</OpenBalanceDate><LastCheckNumber>331</LastCheckNumber>"
    "<TaxLineInfoRet><TaxLineID>12</TaxLineID><TaxLineName>Cash</TaxLineName></TaxLineInfoRet>"
    "<CashFlowClassification>Operating</CashFlowClassification><UserData>note</UserData>"
    "<DetailAccountType>Checking</DetailAccountType><TaxCodeRef><FullName>E</FullName></TaxCodeRef>"
    "<CurrencyRef><FullName>Euro</FullName></CurrencyRef></AccountRet>";

// Builds an account the way an answer does: it starts New and is Clean once the whole Ret is read.
// The check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
Ref<Account> Read(const std::string& ret) {
  xmldom::Document document = xmldom::Document::New();
  EXPECT_TRUE(document.LoadXml(ret)) << ret;
  const auto account = New<Account>();
  account->ParseRet(document.DocumentElement());
  return account;
}

// The content is inserted as it stands, so callers pass finished elements and any special
// characters already escaped.
std::string AccountRet(const std::string& content) { return "<AccountRet>" + content + "</AccountRet>"; }

// The full Ret is passed so that the table check has a value for many of the account's fields.
TEST(AccountTables, ReadBackWhatTheyWrite) { test_support::ExpectTablesConsistent<Account>(kFullAccountRet); }

TEST(AccountInterface, StandsInItsSlotOrder) {
  using test_support::Slot;
  // The order of this list is what is tested, so the loops below only group neighbours that share
  // a pattern. A Let entry is the writer of a property and a Get entry its reader; here the writer
  // comes first.
  std::vector<Slot> slots = {{"ApplicationFields", MemberKind::Get}, {"SaveDataExtensions", MemberKind::Method},
                             {"ObjectState", MemberKind::Get},       {"UserData", MemberKind::Let},
                             {"UserData", MemberKind::Get}};
  for (const char* name : {"ListID", "Name", "NameWithNumber", "CollectionKey", "Errors"})
    slots.push_back({name, MemberKind::Get});
  // IsActive is the only one of its neighbours with a writer, so its Let is added by hand just
  // before the loop that starts with its Get.
  slots.push_back({"IsActive", MemberKind::Let});
  for (const char* name : {"IsActive", "TimeCreated", "TimeModified", "EditSequence", "Parent", "Children",
                           "FullName", "FullNameWithNumber", "Sublevel"})
    slots.push_back({name, MemberKind::Get});
  for (const char* name : {"AccountType", "Number", "LastCheckNumber", "BankNumber", "Description"}) {
    slots.push_back({name, MemberKind::Let});
    slots.push_back({name, MemberKind::Get});
  }
  slots.push_back({"Balance", MemberKind::Get});
  slots.push_back({"TotalBalance", MemberKind::Get});
  for (const char* name : {"OpeningBalance", "OpeningBalanceDate"}) {
    slots.push_back({name, MemberKind::Let});
    slots.push_back({name, MemberKind::Get});
  }
  for (const char* name : {"CashFlowClassification", "SpecialAccountType", "TaxLineId", "TaxLineName"})
    slots.push_back({name, MemberKind::Get});
  slots.push_back({"RollUpBalances", MemberKind::Method});
  slots.push_back({"Validate", MemberKind::Method});
  // Checks the list itself before it is compared: 5 + 5 + 1 + 9 + 10 + 2 + 4 + 4 + 2 = 42. A name
  // lost from one of the loops stops the test here.
  ASSERT_EQ(slots.size(), 42u);
  test_support::ExpectSlots(*New<Account>()->Members(), slots);
}

TEST(AccountRecord, ANewAccountIsActiveNewAndKeyedByItsName) {
  const auto account = New<Account>();
  account->SetName("Checking");
  EXPECT_TRUE(account->IsActive());
  EXPECT_EQ(account->ObjectState(), foObjectStateNew);
  EXPECT_EQ(account->Sublevel(), 0);
  // 0 stands for no type chosen. Such an account can exist and be filled, but writing its body
  // fails, as the tests of the bodies show.
  EXPECT_EQ(account->AccountType(), 0);
  EXPECT_EQ(account->Parent(), "");
  // Without a parent the full name is the name alone, and the collection key is the same text.
  EXPECT_EQ(account->FullName(), "Checking");
  EXPECT_EQ(account->CollectionKey(), "Checking");
  EXPECT_TRUE(Ref<pmListObject>(account)->SupportsChildren());
}

// ---- Reading ----

TEST(AccountReading, AnAccountRetGivesEveryField) {
  const Ref<Account> account = Read(kFullAccountRet);
  EXPECT_EQ(account->ObjectState(), foObjectStateClean);
  EXPECT_EQ(account->ListID(), "20-1");
  EXPECT_EQ(account->FullName(), "Assets:Checking");
  EXPECT_FALSE(account->IsActive());
  EXPECT_EQ(account->AccountType(), fwBank);
  EXPECT_EQ(account->Number(), "1010");
  EXPECT_EQ(account->BankNumber(), "DE44 5001");
  EXPECT_EQ(account->Description(), "Main account");
  // Amounts are compared as numbers, so 1250.50 in the Ret equals a parsed 1250.5.
  EXPECT_EQ(account->Balance(), Currency::Parse("1250.5"));
  EXPECT_EQ(account->TotalBalance(), Currency::Parse("1300.75"));
  EXPECT_EQ(account->OpeningBalance(), Currency::Parse("100"));
  EXPECT_EQ(account->LastCheckNumber(), "331");
  EXPECT_EQ(account->SpecialAccountType(), "UndepositedFunds");
  EXPECT_EQ(account->CashFlowClassification(), "Operating");
  // The tax line's ID and name come from inside the nested TaxLineInfoRet, not from elements of
  // the account itself.
  EXPECT_EQ(account->TaxLineId(), 12);
  EXPECT_EQ(account->TaxLineName(), "Cash");
  EXPECT_EQ(account->TimeCreated(), Date::FromParts(2023, 1, 9, 8, 0, 0));
  // Read by name through Property, which gives a Variant. The Ret holds a date without a time, and
  // it equals the start of that day.
  EXPECT_EQ(account->Property("OpeningBalanceDate").ToDate(), Date::FromParts(2023, 1, 1));
}

TEST(AccountReading, TheTypeAndTaxLineHaveReadingsOfTheirOwn) {
  const struct {
    std::string content;
    fwEnumAccountType type;
    int16_t taxLineId;
    std::string taxLineName;
  } cases[] = {
      {"<AccountType>???" "</AccountType>", fwBank, 0, ""},
      {"<AccountType>CostOfGoodsSold</AccountType>", fwCostOfGoodsSold, 0, ""},
      {"<AccountType>Non Posting</AccountType><TaxLineInfoRet><A>7</A><B>Other</B></TaxLineInfoRet>", fwNonPosting, 7,
       "Other"},
      {"<TaxLineInfoRet><TaxLineID>3</TaxLineID></TaxLineInfoRet>", static_cast<fwEnumAccountType>(0), 3, ""},
  };
  for (const auto& c : cases) {
    const Ref<Account> account = Read(AccountRet(c.content));
    EXPECT_EQ(account->AccountType(), c.type) << c.content;
    EXPECT_EQ(account->TaxLineId(), c.taxLineId) << c.content;
    EXPECT_EQ(account->TaxLineName(), c.taxLineName) << c.content;
    // None of the cases has an IsActive element, so the account keeps the value it was made with.
    EXPECT_TRUE(account->IsActive()) << c.content;
  }
}

TEST(AccountReading, AFailedConversionStopsTheReadAndKeepsTheState) {
  // Each text fails in its own way: a type name with no reading, an empty amount, and a level that
  // is no number. An empty element is thus not the same as a missing one, which is simply left
  // alone.
  for (const std::string content : {"<AccountType>Savings</AccountType>", "<Balance></Balance>",
                                    "<Sublevel>deep</Sublevel>"}) {
    xmldom::Document document = xmldom::Document::New();
    // The bad field stands between two good ones. Name is already stored when the conversion
    // fails, and AccountNumber is never reached, so the account is left partly filled.
    ASSERT_TRUE(document.LoadXml(AccountRet("<Name>Kept</Name>" + content + "<AccountNumber>9</AccountNumber>")));
    // The account is made here and not by Read, because it must still be at hand after ParseRet
    // has thrown.
    const auto account = New<Account>();
    EXPECT_THROW(account->ParseRet(document.DocumentElement()), automation::ComError) << content;
    EXPECT_EQ(account->Name(), "Kept");
    EXPECT_EQ(account->Number(), "");
    // The state turns Clean only at the end of a successful read. A half-read account stays New
    // and still accepts its setters.
    EXPECT_EQ(account->ObjectState(), foObjectStateNew);
  }
}

// ---- Setters ----

TEST(AccountSetters, ALoadedAccountRefusesTheValuesOfANewOne) {
  // Each value differs from the one in the full Ret, so a setter that stored it before refusing
  // would be noticed. The values are also chosen to come back as the same text, which the check on
  // the new account relies on; the date is therefore written without leading zeros.
  const struct {
    std::string property;
    Variant value;
  } cases[] = {
      {"AccountType", Variant(int32_t{fwIncome})}, {"Number", Variant("2")},
      {"LastCheckNumber", Variant("2")},           {"BankNumber", Variant("2")},
      {"Description", Variant("2")},               {"OpeningBalance", Variant(Currency::Parse("2"))},
      {"OpeningBalanceDate", Variant("5/1/2024")},
  };
  for (const auto& c : cases) {
    const Ref<Account> loaded = Read(kFullAccountRet);
    // Taken before the attempt, since the point is that a refused setter leaves the old value in
    // place.
    const Variant before = loaded->Property(c.property);
    try {
      loaded->SetProperty(c.property, c.value);
      ADD_FAILURE() << c.property << " was changed on a loaded account";
    } catch (const automation::ComError& e) {
      EXPECT_EQ(e.Number(), errors::FieldCannotBeModified.number);
      EXPECT_EQ(e.Source(), "Account");
      EXPECT_EQ(e.Description(), "Field cannot be modified");
    }
    EXPECT_EQ(loaded->Property(c.property).ToString(), before.ToString()) << c.property;

    // The same property and value succeed on a New account, which shows that the state caused the
    // refusal and not the value.
    const auto fresh = New<Account>();
    fresh->SetProperty(c.property, c.value);
    EXPECT_EQ(fresh->Property(c.property).ToString(), Variant(c.value).ToString()) << c.property;
    EXPECT_EQ(fresh->ObjectState(), foObjectStateNew);
  }
}

TEST(AccountSetters, IsActiveAndUserDataChangeALoadedAccountAndLeaveItClean) {
  const Ref<Account> loaded = Read(kFullAccountRet);
  // The Ret says false, so this is a real change. It is accepted on a loaded account and leaves no
  // trace in the state: the account still counts as Clean.
  loaded->SetProperty("IsActive", Variant(true));
  loaded->SetProperty("UserData", Variant(7));
  EXPECT_TRUE(loaded->IsActive());
  EXPECT_EQ(loaded->UserData().ToLong(), 7);
  EXPECT_EQ(loaded->ObjectState(), foObjectStateClean);
}

TEST(AccountSetters, AnOpeningDateThatIsNoDateFailsAfterTheStateCheck) {
  // "soon" breaks two rules at once on a loaded account. The state is checked before the text is
  // converted, so the refusal is FieldCannotBeModified; the new account below passes that check
  // and gets TypeMismatch.
  EXPECT_EQ(ErrorNumberOf([] { Read(kFullAccountRet)->SetOpeningBalanceDate("soon"); }),
            errors::FieldCannotBeModified.number);
  const auto fresh = New<Account>();
  EXPECT_EQ(ErrorNumberOf([&] { fresh->SetOpeningBalanceDate("soon"); }), automation::errors::TypeMismatch);
  // The failed conversion stores nothing, and the date is still the empty one.
  EXPECT_EQ(fresh->Property("OpeningBalanceDate").ToDate(), Date());
}

// ---- Bodies ----

class AccountBodies : public test_support::SessionTest {
protected:
  // Fixes the version the session works with, so that the bodies compared below do not depend on a
  // default.
  void SetUp() override { SetVersion("3.0", "3"); }

  // Values go in while the account is New, the only state that takes them. With the default
  // opening of "0" the add body has no opening elements.
  Ref<Account> Made(const std::string& name, fwEnumAccountType type, const std::string& opening = "0") {
    const auto account = New<Account>();
    account->SetName(name);
    account->SetProperty("AccountType", Variant(int32_t{type}));
    account->SetProperty("OpeningBalance", Variant(Currency::Parse(opening)));
    return account;
  }

  // Gives the whole request element for request ID 1. Writing is not free of effects: it may throw
  // when the type has no written form, and it can set the opening date.
  static std::string Added(const Ref<Account>& account) {
    const auto builder = New<xmlBldr>();
    builder->InsertAddRq(account, 1);
    return builder->GetXML();
  }

  // Bodies that need today's date take it from this clock, here 2024-03-15; the time of day must
  // not appear in them. The clock is declared before the object that installs it, because members
  // are destroyed in reverse order and the clock must outlive its use.
  winsys::FakeClock clock{Date::FromParts(2024, 3, 15, 16, 45, 0)};
  winsys::ScopedClock useClock{clock};
};

TEST_F(AccountBodies, TheAddBodyCarriesTheOpeningBalanceOnlyAboveZero) {
  // Empty texts are still written as empty elements, and IsActive as 1 rather than true. The
  // opening balance and its date come last, between this head and the tail.
  constexpr const char* kHead =
      "<AccountAddRq requestID = \"1\"><AccountAdd><Name>Cash</Name><IsActive>1</IsActive>"
      "<AccountType>OtherCurrentAsset</AccountType><AccountNumber></AccountNumber><BankNumber></BankNumber>"
      "<Desc></Desc>";
  constexpr const char* kTail = "</AccountAdd></AccountAddRq>";
  // Zero and negative amounts write neither element. Amounts above zero get two decimals, so 12.3
  // becomes 12.30, and a missing date is filled with the clock's day while a given one is kept.
  const struct {
    std::string opening;
    std::string date;
    std::string written;
  } cases[] = {
      {"0", "", ""},
      {"-10", "", ""},
      {"12.3", "", "<OpenBalance>12.30</OpenBalance><OpenBalanceDate>2024-03-15</OpenBalanceDate>"},
      {"5", "2023-06-30", "<OpenBalance>5.00</OpenBalance><OpenBalanceDate>2023-06-30</OpenBalanceDate>"},
  };
  for (const auto& c : cases) {
    const Ref<Account> account = Made("Cash", fwOtherCurrentAsset, c.opening);
    if (!c.date.empty()) account->SetOpeningBalanceDate(c.date);
    EXPECT_EQ(Added(account), kHead + c.written + kTail) << c.opening;
  }
  // The date written is the account's own afterwards.
  const Ref<Account> dated = Made("Cash", fwOtherCurrentAsset, "1");
  // Called only for its effect on the account; the text is dropped. The opening of 1 matters,
  // because without an amount above zero no date would be written.
  Added(dated);
  EXPECT_EQ(dated->Property("OpeningBalanceDate").ToDate(), Date::FromParts(2024, 3, 15));
}

TEST_F(AccountBodies, TheParentGoesByFullNameElseByListIDElseNotAtAll) {
  // An empty parent name and no ListID write nothing. With both, the name wins and the ListID is
  // left out. The ListID can only come from a Ret here, which is why two cases start from one.
  const struct {
    std::string ret;
    std::string parent;
    std::string written;
  } cases[] = {
      {"", "", ""},
      {"<ParentRef><ListID>20-0</ListID></ParentRef>", "", "<ParentRef><ListID>20-0</ListID></ParentRef>"},
      {"<ParentRef><ListID>20-0</ListID></ParentRef>", "Assets",
       "<ParentRef><FullName>Assets</FullName></ParentRef>"},
  };
  for (const auto& c : cases) {
    const Ref<Account> account = c.ret.empty() ? New<Account>() : Read(AccountRet(c.ret));
    // Read leaves the account Clean, and a Clean account would refuse the AccountType set below.
    // It must be put back to New first.
    account->SetObjectState(foObjectStateNew);
    account->SetName("Cash");
    // In the second case this sets an empty name, which does not discard the ListID that was read;
    // the body then falls back on it.
    account->SetParent(c.parent);
    account->SetProperty("AccountType", Variant(int32_t{fwBank}));
    EXPECT_EQ(Added(account), "<AccountAddRq requestID = \"1\"><AccountAdd><Name>Cash</Name><IsActive>1</IsActive>" +
                                  c.written +
                                  "<AccountType>Bank</AccountType><AccountNumber></AccountNumber>"
                                  "<BankNumber></BankNumber><Desc></Desc></AccountAdd></AccountAddRq>");
  }
}

TEST_F(AccountBodies, TheSavedFormHoldsIsActiveTwiceAndReadsBack) {
  const Ref<Account> account = Read(kFullAccountRet);
  const std::string saved = test_support::SavedFormOf(account);
  // The first IsActive belongs to the fields shared with the add body, the second to those the
  // saved form adds after them. ListID, the times, the edit sequence, the tax line, the cash flow
  // class and the special type are not saved, so an account read back lacks them.
  EXPECT_EQ(saved,
            "<AccountQueryRs requestID = \"1\"><AccountRet><Name>Checking</Name><IsActive>0</IsActive>"
            "<ParentRef><FullName>Assets</FullName></ParentRef><AccountType>Bank</AccountType>"
            "<AccountNumber>1010</AccountNumber><BankNumber>DE44 5001</BankNumber><Desc>Main account</Desc>"
            "<OpenBalance>100.00</OpenBalance><OpenBalanceDate>2023-01-01</OpenBalanceDate><IsActive>0</IsActive>"
            "<Sublevel>1</Sublevel><LastCheckNumber>331</LastCheckNumber><Balance>1250.50</Balance>"
            "<TotalBalance>1300.75</TotalBalance><UserData>note</UserData></AccountRet></AccountQueryRs>");

  // Without an opening date it is dated today, and a zero balance is written all the same.
  const Ref<Account> plain = Made("Cash", fwBank);
  // An object has no text form to save, so the user data comes back empty instead of making the
  // save fail.
  plain->SetUserData(Variant(Ref<automation::Object>(New<Account>())));
  // Goes through the text and back, so the values below are those a reader of the saved form gets
  // and not those still held by the first account.
  const Ref<Account> back = test_support::ReadSavedForm<Account>(test_support::SavedFormOf(plain));
  EXPECT_EQ(back->OpeningBalance(), Currency());
  // The date was never set on the first account; it is the clock's day, added while saving.
  EXPECT_EQ(back->Property("OpeningBalanceDate").ToDate(), Date::FromParts(2024, 3, 15));
  EXPECT_TRUE(back->UserData().IsEmpty());
  EXPECT_EQ(back->AccountType(), fwBank);
}

TEST_F(AccountBodies, AnAccountIsNeverModifiedAndATypeWithoutARowWritesNoBody) {
  const auto builder = New<xmlBldr>();
  try {
    // A loaded account is used because that is the kind a modify request would be for, and it is
    // refused all the same.
    builder->InsertModRq(Read(kFullAccountRet), 1);
    ADD_FAILURE() << "an account wrote a modify body";
  } catch (const automation::ComError& e) {
    EXPECT_EQ(e.Number(), errors::XMLModifyNotSupported.number);
    EXPECT_EQ(e.Source(), "Pellamor: Account");
    EXPECT_EQ(e.Description(), "XMLModify not supported");
  }
  // Its type is still 0, which has no name to write. Both the add body and the saved form throw
  // rather than leave the element out or empty.
  const auto untyped = New<Account>();
  EXPECT_THROW(Added(untyped), automation::ComError);
  EXPECT_THROW(test_support::SavedFormOf(untyped), automation::ComError);
}

// ---- The company's accounts ----

class AccountsOfTheCompany : public test_support::CompanySessionTest {
protected:
  // The base set-up runs first, before the company is used. The collection is then made the master
  // and entered under "Account", so that accounts looking up a parent or an ancestor find the
  // members loaded by these tests.
  void SetUp() override {
    CompanySessionTest::SetUp();
    accounts->SetIsMaster(true);
    company->Lists()->AddObject(accounts, "Account");
  }

  // Feeds the company's preferences a small answer holding just this setting. It can be called
  // repeatedly, and later calls replace the value for accounts that are already loaded.
  void UseAccountNumbers(bool used) {
    xmldom::Document document = xmldom::Document::New();
    // On failure ASSERT leaves this helper only, not the test that called it.
    ASSERT_TRUE(document.LoadXml("<PreferencesRet><AccountingPreferences><IsUsingAccountNumbers>" +
                                 std::string(used ? "true" : "false") +
                                 "</IsUsingAccountNumbers></AccountingPreferences></PreferencesRet>"));
    company->Preferences()->FromDom(document.DocumentElement());
  }

  // Loads the accounts "name|parent|number|balance" in that order.
  void Load(const std::vector<std::string>& rows) {
    std::string rets;
    int id = 0;
    for (const std::string& row : rows) {
      std::vector<std::string> part;
      // Splits at each bar and ends after the part that has none behind it. "Assets||1000|0" has
      // bars at 6, 7 and 12 and gives "Assets", "", "1000" and "0". The last substr gets a huge
      // length, which is cut at the end of the row. A row needs all four parts, because they are
      // read by index below.
      for (size_t from = 0, bar = 0; bar != std::string::npos; from = bar + 1) {
        bar = row.find('|', from);
        part.push_back(row.substr(from, bar - from));
      }
      // The parent is given by its full name, such as "Assets:Bank". An empty part leaves the
      // element out, which makes a top-level account.
      const std::string parent = part[1].empty() ? "" : "<ParentRef><FullName>" + part[1] + "</FullName></ParentRef>";
      // ListIDs follow the order of the rows: 20-1, 20-2 and so on. Each account gets the type
      // Bank, which matters to the validation of a child with another type.
      rets += AccountRet("<ListID>20-" + std::to_string(++id) + "</ListID><Name>" + part[0] + "</Name>" + parent +
                         "<AccountType>Bank</AccountType><AccountNumber>" + part[2] + "</AccountNumber><Balance>" +
                         part[3] + "</Balance>");
    }
    // The answer has to be in place before GetAll asks for it.
    processor->Answer(ResponseOf(Message("AccountQueryRs", "0", rets)));
    accounts->GetAll();
  }

  // Members are keyed by full name, so a child is found as "Assets:Bank" and only a top-level
  // account by its bare name.
  Ref<Account> Member(const std::string& key) {
    Variant index(key);
    return accounts->Item(index);
  }

  Ref<Accounts> accounts = New<Accounts>();
};

TEST_F(AccountsOfTheCompany, NamesCarryTheirNumbersWhenTheCompanyUsesThem) {
  Load({"Assets||1000|0", "Bank|Assets|1100|0", "Checking|Assets:Bank|1010|0", "Petty Cash|Assets:Bank||0"});
  // The name with number shows the number whatever the preference says; only the full name follows
  // it. With numbers on, each level is looked up and gets its own, and a level without one, like
  // Petty Cash, contributes just its name. The escape is the middle dot between number and name.
  const struct {
    std::string key;
    bool numbersUsed;
    std::string nameWithNumber;
    std::string fullNameWithNumber;
  } cases[] = {
      {"Assets", false, "1000 \u00B7 Assets", "Assets"},
      {"Assets", true, "1000 \u00B7 Assets", "1000 \u00B7 Assets"},
      {"Assets:Bank:Checking", false, "1010 \u00B7 Checking", "Assets:Bank:Checking"},
      {"Assets:Bank:Checking", true, "1010 \u00B7 Checking",
       "1000 \u00B7 Assets:1100 \u00B7 Bank:1010 \u00B7 Checking"},
      {"Assets:Bank:Petty Cash", true, "Petty Cash", "1000 \u00B7 Assets:1100 \u00B7 Bank:Petty Cash"},
  };
  for (const auto& c : cases) {
    // The preference is switched between cases without loading the accounts again, so the names
    // must be composed at the time they are asked for.
    UseAccountNumbers(c.numbersUsed);
    const Ref<Account> account = Member(c.key);
    EXPECT_EQ(account->NameWithNumber(), c.nameWithNumber) << c.key;
    EXPECT_EQ(account->FullNameWithNumber(), c.fullNameWithNumber) << c.key;
  }
  // An ancestor the company's accounts do not hold has no number to give.
  UseAccountNumbers(true);
  // Read directly and never added to the collection. Its own name would be known, but the number
  // of "Elsewhere" must come from a member, and there is none.
  const Ref<Account> stray = Read(AccountRet("<Name>Stray</Name><ParentRef><FullName>Elsewhere</FullName></ParentRef>"));
  EXPECT_EQ(ErrorNumberOf([&] { stray->FullNameWithNumber(); }), automation::errors::ObjectVariableNotSet);
}

TEST_F(AccountsOfTheCompany, BalancesRollUpDepthFirstOverThreeLevels) {
  // The amounts are chosen so that each account left out or counted twice changes the sum. "Other"
  // stands beside the tree and must not be counted in it.
  Load({"Assets||1|100", "Bank|Assets|2|20", "Checking|Assets:Bank|3|3", "Cash|Assets|4|40", "Till|Assets:Cash|5|5",
        "Other||6|1000"});
  // The result is the account's own balance plus those of all its descendants: 100 + 20 + 3 + 40 +
  // 5 = 168. For the Bank branch it is 20 + 3 = 23, and an account without children gives its own
  // balance.
  EXPECT_EQ(Member("Assets")->RollUpBalances(), Currency::Parse("168"));
  EXPECT_EQ(Member("Assets:Bank")->RollUpBalances(), Currency::Parse("23"));
  EXPECT_EQ(Member("Other")->RollUpBalances(), Currency::Parse("1000"));
}

TEST_F(AccountsOfTheCompany, ValidationGathersEveryFailureInOrder) {
  // Loaded as a Bank account, so the Expense type given below does not match its parent.
  Load({"Assets||1000|0"});
  const auto account = New<Account>();
  // One character more than is allowed: the accented name further down has 31 and passes. The
  // other texts are likewise too long, so one call to Validate meets five failures.
  account->SetName(std::string(32, 'n'));
  account->SetProperty("Number", Variant(std::string(8, '1')));
  account->SetProperty("BankNumber", Variant(std::string(26, 'b')));
  account->SetProperty("Description", Variant(std::string(30, 'd')));
  account->SetParent("Assets");
  account->SetProperty("AccountType", Variant(int32_t{fwExpense}));
  EXPECT_FALSE(account->Validate());
  // Number and field are collected as pairs and compared as a whole, which checks the order and
  // also that no further entry was gathered.
  std::vector<std::pair<int32_t, std::string>> found;
  for (int32_t at = 1; at <= account->Errors()->Count(); ++at)
    found.emplace_back(account->Errors()->Item(Variant(at))->Number(), account->Errors()->Item(Variant(at))->Field());
  const std::vector<std::pair<int32_t, std::string>> expected = {
      {errors::NameTooLong.number, "Name"},
      {errors::ParentAccountTypeMismatch.number, "Parent"},
      {errors::AccountNumberTooLong.number, "Number"},
      {errors::BankNumberTooLong.number, "BankNumber"},
      {errors::AccountDescriptionTooLong.number, "Description"},
  };
  EXPECT_EQ(found, expected);

  // Lengths count characters, and a Clean account passes without a look.
  const auto accented = New<Account>();
  // 15 letters and 16 accented ones make 31 characters, the longest name allowed, but 47 bytes in
  // UTF-8. A limit counted in bytes would refuse it. The account has no type either, and
  // validation does not object to that.
  accented->SetName(std::string(15, 'x') + "\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9"
                                            "\u00E9\u00E9\u00E9\u00E9\u00E9");
  EXPECT_TRUE(accented->Validate());
  // With 40 characters this name would fail on a New account. Read leaves it Clean, and validation
  // returns true without gathering anything.
  const Ref<Account> loaded = Read(AccountRet("<Name>" + std::string(40, 'n') + "</Name>"));
  EXPECT_TRUE(loaded->Validate());
  EXPECT_EQ(loaded->Errors()->Count(), 0);
}

// A parent that the company's accounts lack and the product does not know is
// no failure of the lookup: the account alone says so.
TEST_F(AccountsOfTheCompany, AParentNobodyKnowsIsAnInvalidParent) {
  const auto account = New<Account>();
  account->SetName("Orphan");
  account->SetParent("Nowhere");
  account->SetProperty("AccountType", Variant(int32_t{fwBank}));
  // The parent is not among the company's accounts, so validation asks the product for it. This
  // answer has status 1 and holds no account.
  processor->Answer(ResponseOf(Message("AccountQueryRs", "1")));
  EXPECT_FALSE(account->Validate());
  ASSERT_EQ(account->Errors()->Count(), 1);
  EXPECT_EQ(account->Errors()->Item(Variant(1))->Number(), errors::InvalidParent.number);
  EXPECT_EQ(account->Errors()->Item(Variant(1))->Field(), "Parent");
  EXPECT_EQ(account->Errors()->Item(Variant(1))->Description(), "Invalid parent specified");
  // The failed lookup must leave no entry in the shared collection, where it would look like an
  // error of the accounts themselves.
  EXPECT_EQ(accounts->Errors()->Count(), 0);
  // The lookup asks for the one missing name and not for the whole list.
  EXPECT_EQ(LastRequest(), test_support::Request("<AccountQueryRq><FullName>Nowhere</FullName></AccountQueryRq>"));
}

TEST_F(AccountsOfTheCompany, CustomFieldValuesOfAnAccountWaitUntilAsked) {
  const auto account = New<Account>();
  // False means that nothing failed. An account without values has nothing to save, so no request
  // goes out either.
  EXPECT_FALSE(account->SaveDataExtensions("20-1"));
  EXPECT_TRUE(processor->Calls().empty());
  // The public values an answer may carry are not the account's.
  const Ref<Account> read = Read(AccountRet(
      "<Name>Cash</Name><DataExtRet><OwnerID>0</OwnerID><DataExtName>Region</DataExtName>"
      "<DataExtType>STR255TYPE</DataExtType><DataExtValue>North</DataExtValue></DataExtRet>"));
  EXPECT_EQ(read->ObjectState(), foObjectStateClean);
}

// The application's values are the account's only ones, at every version.
TEST_F(AccountsOfTheCompany, SavingValuesReportsWhetherTheApplicationsCommitFailed) {
  // With errorMode off, a refused commit is reported through the result and does not end the test
  // with a raise.
  Session().errorMode = false;
  // Both versions are paired with an accepted and a refused answer, since the outcome must depend
  // on the status alone.
  const struct {
    const char* version;
    const char* number;
    const char* status;
    bool failed;
  } cases[] = {
      {"2.0", "2", "0", false}, {"2.0", "2", "3180", true}, {"3.0", "3", "0", false}, {"3.0", "3", "3180", true},
  };
  for (const auto& c : cases) {
    SetVersion(c.version, c.number);
    // A new account for each case, so that its one value is still unsaved and goes out as request
    // 1.
    const auto account = New<Account>();
    const Ref<DataExtension> rating = account->ApplicationFields().As<DataExtensions>()->Add("Rating");
    rating->SetDataType(fwDataExtTypeINTTYPE);
    rating->SetValue(Variant(4));
    processor->Answer(ResponseOf(Message("DataExtAddRs", c.status)));
    // True means that the commit failed, the reverse of what a result from a save may suggest.
    EXPECT_EQ(account->SaveDataExtensions("20-1"), c.failed) << c.version << " " << c.status;
    EXPECT_THAT(LastRequest(), testing::HasSubstr("<DataExtAddRq requestID = \"1\">")) << c.version;
  }
}

}  // namespace
}  // namespace pellamor
