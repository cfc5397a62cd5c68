// The banking transactions' records (checks, credit-card charges and
// credits): their add bodies and saved forms, what a read record holds and
// refuses, the amount kept from the lines, the rules of each class, the
// amount in words and the lines read again when a record was read without
// them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/AmountInWords.h"
#include "pellamor/transactions/BankingTransaction.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"

namespace pellamor {
namespace banking_records {
namespace {

using automation::ComError;
using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Body;
using test_support::BodyOf;
using test_support::EntriesOf;
using test_support::FromRet;
using test_support::Money;

// The lines' elements as the two sets write them in every add body.
constexpr const char* kAddedLines =
    "<ExpenseLineAdd><AccountRef><FullName>Rent</FullName></AccountRef><Amount>100.00</Amount>"
    "<Memo>May</Memo></ExpenseLineAdd>"
    "<ItemLineAdd><ItemRef><FullName>Labor</FullName></ItemRef><Desc>Hourly labor</Desc>"
    "<Quantity>0000002.0000</Quantity><Cost>0000045.0000</Cost><Amount>90.00</Amount></ItemLineAdd>";

// A record of the class with every header field and two lines, one of each set.
template <class R> Ref<R> FilledRecord() {
  const auto record = New<R>();
  record->SetAccount(std::is_same_v<R, Check> ? "Checking" : "Visa");
  record->SetPayeeEntity("Harbour Estates");
  record->SetRefNumber("1001");
  record->SetTxnDate(Date::FromParts(2024, 5, 6, 14, 30, 0));
  record->SetMemo("May rent");
  record->Address()->SetLine1("1 Quay");
  record->Address()->SetCity("Portby");
  record->ExpenseLines()->Add({.Account = "Rent", .Amount = Money("100"), .Memo = "May"});
  record->ItemLines()->Add({.Item = "Labor", .Quantity = Money("2")});
  return record;
}

constexpr const char* kCheckRet =
    "<CheckRet><TxnID>5-1</TxnID><TimeCreated>2024-05-06T10:00:00</TimeCreated>"
    "<TimeModified>2024-05-06T10:00:00</TimeModified><EditSequence>9</EditSequence><TxnNumber>3</TxnNumber>"
    "<AccountRef><ListID>1-1</ListID><FullName>Checking</FullName></AccountRef>"
    "<PayeeEntityRef><FullName>Harbour Estates</FullName></PayeeEntityRef><RefNumber>1001</RefNumber>"
    "<TxnDate>2024-05-06</TxnDate><Amount>190.00</Amount><Memo>May rent</Memo>"
    "<Address><Addr1>1 Quay</Addr1><City>Portby</City></Address><IsToBePrinted>false</IsToBePrinted>"
    "<LinkedTxn><TxnID>7-1</TxnID></LinkedTxn>"
    "<ExpenseLineRet><TxnLineID>5-2</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef>"
    "<Amount>100.00</Amount></ExpenseLineRet>"
    "<ItemLineRet><TxnLineID>5-3</TxnLineID><ItemRef><FullName>Labor</FullName></ItemRef><Quantity>2</Quantity>"
    "<Amount>90.00</Amount></ItemLineRet></CheckRet>";

class BankingTransactionTest : public test_support::CompanyWithItemsTest {};

// The check sends its number before its date, its address and whether it
// is printed; the card records their date first and neither of the others.
// No body carries the amount: the product adds up the lines.
TEST_F(BankingTransactionTest, EachClassWritesItsHeaderInItsOwnOrderThenTheExpenseAndItemLines) {
  const std::string payee =
      "<AccountRef><FullName>%A</FullName></AccountRef><PayeeEntityRef><FullName>Harbour Estates</FullName>"
      "</PayeeEntityRef>";
  const auto withAccount = [&](const std::string& account) {
    std::string text = payee;
    text.replace(text.find("%A"), 2, account);
    return text;
  };
  EXPECT_EQ(BodyOf(*FilledRecord<Check>(), Body::Add),
            withAccount("Checking") +
                "<RefNumber>1001</RefNumber><TxnDate>2024-05-06</TxnDate><Memo>May rent</Memo>"
                "<Address><Addr1>1 Quay</Addr1><Addr2></Addr2><Addr3></Addr3><Addr4></Addr4><City>Portby</City>"
                "<State></State><PostalCode></PostalCode><Country></Country></Address>"
                "<IsToBePrinted>0</IsToBePrinted>" +
                kAddedLines);
  const std::string card = withAccount("Visa") +
                           "<TxnDate>2024-05-06</TxnDate><RefNumber>1001</RefNumber><Memo>May rent</Memo>" +
                           kAddedLines;
  EXPECT_EQ(BodyOf(*FilledRecord<CreditCardCharge>(), Body::Add), card);
  EXPECT_EQ(BodyOf(*FilledRecord<CreditCardCredit>(), Body::Add), card);
}

TEST_F(BankingTransactionTest, AnEmptyNumberAndMemoAreSentEmptyAndAMissingPayeeNotAtAll) {
  const auto charge = New<CreditCardCharge>();
  charge->SetAccount("Visa");
  charge->SetTxnDate(Date::FromParts(2024, 1, 2));
  EXPECT_EQ(BodyOf(*charge, Body::Add),
            "<AccountRef><FullName>Visa</FullName></AccountRef><TxnDate>2024-01-02</TxnDate><RefNumber></RefNumber>"
            "<Memo></Memo>");
}

// Every class refuses a modify: the product keeps these as they were added.
TEST_F(BankingTransactionTest, NoClassWritesAModify) {
  for (const Ref<BankingTransaction>& record :
       std::vector<Ref<BankingTransaction>>{New<Check>(), New<CreditCardCharge>(), New<CreditCardCredit>()}) {
    try {
      BodyOf(*record, Body::Modify);
      ADD_FAILURE() << record->ClassName() << " wrote a modify";
    } catch (const ComError& error) {
      EXPECT_EQ(error.Number(), errors::ModRqNotSupported.number);
      EXPECT_EQ(error.Source(), "Pellamor: " + std::string(record->ClassName()));
    }
  }
}

TEST_F(BankingTransactionTest, AReadCheckIsCleanWithItsLinesAndRefusesChanges) {
  const auto check = FromRet<Check>(kCheckRet);
  EXPECT_EQ(check->ObjectState(), foObjectStateClean);
  EXPECT_EQ(check->TxnId(), "5-1");
  EXPECT_EQ(check->CollectionKey(), "");
  EXPECT_EQ(check->TxnNumber(), 3);
  EXPECT_EQ(check->Account(), "Checking");
  EXPECT_EQ(check->PayeeEntity(), "Harbour Estates");
  EXPECT_EQ(check->Amount(), Money("190"));
  EXPECT_FALSE(check->IsToBePrinted());
  EXPECT_EQ(check->Address()->City(), "Portby");
  ASSERT_EQ(check->ExpenseLines()->Count(), 1);
  EXPECT_EQ(check->ExpenseLines()->Item(Variant(1))->TxnLineId(), "5-2");
  ASSERT_EQ(check->ItemLines()->Count(), 1);
  EXPECT_EQ(check->ItemLines()->Item(Variant(1))->ObjectState(), foObjectStateClean);

  try {
    check->SetMemo("changed");
    ADD_FAILURE() << "a read check took a new memo";
  } catch (const ComError& error) {
    EXPECT_EQ(error.Number(), errors::FieldCannotBeModified.number);
    EXPECT_EQ(error.Source(), "Check");
  }
  EXPECT_EQ(check->Memo(), "May rent");
  check->SetCollectionKey("mine");
  check->SetUserData(Variant(std::string("kept")));
  EXPECT_EQ(check->CollectionKey(), "mine");
  EXPECT_EQ(check->ObjectState(), foObjectStateClean);
}

// A check has no public custom fields: a query that asks for custom fields
// answers the company's public values too, which are kept where no property
// reaches them instead of failing the read; the application's go into
// ApplicationFields.
TEST_F(BankingTransactionTest, APublicCustomFieldValueDoesNotFailTheRead) {
  Session().dataExtOwnerGUID = "{6B1E2C44-0000-4000-8000-00000000A1B2}";
  DefinePublicFields({"Colour"});
  const auto check = FromRet<Check>(WithPublicValue(kCheckRet, "Colour", "Blue"));
  EXPECT_EQ(check->TxnId(), "5-1");
  EXPECT_EQ(check->ObjectState(), foObjectStateClean);
}

// What the card records read but never write: an address, and whether the
// product would print them.
TEST_F(BankingTransactionTest, ACardRecordReadsAnAddressItNeverSavesAndPassesByIsToBePrinted) {
  std::string ret = kCheckRet;
  for (const auto& [from, to] : {std::pair{"<CheckRet>", "<CreditCardChargeRet>"},
                                 std::pair{"</CheckRet>", "</CreditCardChargeRet>"}})
    ret.replace(ret.find(from), std::string_view(from).size(), to);
  const auto charge = FromRet<CreditCardCharge>(ret);
  EXPECT_EQ(charge->Address()->Line1(), "1 Quay");
  const std::string saved = BodyOf(*charge, Body::Saved);
  EXPECT_EQ(saved.find("Address"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("IsToBePrinted"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<TxnDate>2024-05-06</TxnDate><Amount>190.00</Amount><RefNumber>1001</RefNumber>"),
            std::string::npos)
      << saved;
}

TEST_F(BankingTransactionTest, TheSavedFormsHoldEverythingTheirReadersTake) {
  test_support::ExpectTablesConsistent<Check>(kCheckRet);
  // The times are saved as dates; the lines in their saved forms.
  EXPECT_EQ(BodyOf(*FromRet<Check>(kCheckRet), Body::Saved),
            "<TxnID>5-1</TxnID><TimeCreated>2024-05-06</TimeCreated><TimeModified>2024-05-06</TimeModified>"
            "<EditSequence>9</EditSequence><TxnNumber>3</TxnNumber><AccountRef><FullName>Checking</FullName>"
            "</AccountRef><PayeeEntityRef><FullName>Harbour Estates</FullName></PayeeEntityRef>"
            "<RefNumber>1001</RefNumber><TxnDate>2024-05-06</TxnDate><Amount>190.00</Amount><Memo>May rent</Memo>"
            "<Address><Addr1>1 Quay</Addr1><Addr2></Addr2><Addr3></Addr3><Addr4></Addr4><City>Portby</City>"
            "<State></State><PostalCode></PostalCode><Country></Country></Address><IsToBePrinted>0</IsToBePrinted>"
            "<ExpenseLineRet><AccountRef><FullName>Rent</FullName></AccountRef><Amount>100.00</Amount><Memo></Memo>"
            "</ExpenseLineRet><ItemLineRet><ItemRef><FullName>Labor</FullName></ItemRef><Desc></Desc>"
            "<Quantity>0000002.0000</Quantity><Cost>0000000.0000</Cost><Amount>90.00</Amount></ItemLineRet>");
}

// The amount follows the lines; a value set on a New record stands until
// the next change of a line.
TEST_F(BankingTransactionTest, TheAmountIsTheLinesTotalAfterEveryChangeOfALine) {
  const auto check = New<Check>();
  check->ExpenseLines()->Add({.Account = "Rent", .Amount = Money("100")});
  EXPECT_EQ(check->Amount(), Money("100"));
  check->ItemLines()->Add({.Item = "Labor", .Quantity = Money("2")});
  EXPECT_EQ(check->Amount(), Money("190"));
  check->SetAmount(Money("5"));
  EXPECT_EQ(check->Amount(), Money("5"));
  check->ExpenseLines()->Item(Variant(1))->SetAmount(Money("10"));
  EXPECT_EQ(check->Amount(), Money("100"));
}

// Each class's rules as rows: the account, the number of a check to be
// printed, and the lines that are kept.
TEST_F(BankingTransactionTest, TheRulesOfEachClassEnterTheirErrorsWithTheirFields) {
  using Entries = std::vector<std::pair<int32_t, std::string>>;
  const int32_t bad = errors::BadAccount.number;
  const int32_t noLine = errors::NeedsLine.number;
  const struct {
    const char* what;
    Ref<BankingTransaction> record;
    const char* account;
    Entries expected;
  } cases[] = {
      {"a new check", New<Check>(), "", {{bad, "Check"}, {noLine, "0"}}},
      {"a check on a card", New<Check>(), "Visa", {{errors::ChecksBankOnly.number, "Check"}, {noLine, "0"}}},
      {"a charge on a bank", New<CreditCardCharge>(), "Checking",
       {{errors::CreditCardAccountRequired.number, "CreditCardCharge"}, {noLine, "0"}}},
      {"a credit on a bank", New<CreditCardCredit>(), "Checking",
       {{errors::CreditCardAccountRequired.number, "CreditCardCredit"}, {noLine, "0"}}},
      {"a charge on a card", New<CreditCardCharge>(), "Visa", {{noLine, "0"}}},
      {"a check on a bank", New<Check>(), "Checking", {{noLine, "0"}}},
  };
  for (const auto& c : cases) {
    c.record->SetAccount(c.account);
    EXPECT_FALSE(c.record->Validate()) << c.what;
    EXPECT_EQ(EntriesOf(*c.record->Errors()), c.expected) << c.what;
  }
}

// A record read from the product keeps its lines as they were read, but
// its account, and a check's number, answer to the rules as a new one's do.
TEST_F(BankingTransactionTest, AReadRecordKeepsItsLinesButAnswersToTheAccountAndNumberRules) {
  using Entries = std::vector<std::pair<int32_t, std::string>>;
  const std::string blankLine = "<ExpenseLineRet><TxnLineID>5-2</TxnLineID><Amount>0.00</Amount></ExpenseLineRet>";
  const auto account = [](const char* name) {
    return "<AccountRef><FullName>" + std::string(name) + "</FullName></AccountRef>";
  };
  const struct {
    const char* what;
    Ref<BankingTransaction> record;
    Entries expected;
  } cases[] = {
      {"a check on a card, to be printed with a number",
       FromRet<Check>("<CheckRet><TxnID>5-1</TxnID>" + account("Visa") +
                      "<RefNumber>1001</RefNumber><IsToBePrinted>true</IsToBePrinted>" + blankLine + "</CheckRet>"),
       {{errors::ChecksBankOnly.number, "Check"}, {errors::CheckNumberForPrint.number, "Check"}}},
      {"a check on a bank", FromRet<Check>("<CheckRet><TxnID>5-1</TxnID>" + account("Checking") + blankLine +
                                           "</CheckRet>"),
       {}},
      {"a charge on a bank",
       FromRet<CreditCardCharge>("<CreditCardChargeRet><TxnID>5-1</TxnID>" + account("Checking") + blankLine +
                                 "</CreditCardChargeRet>"),
       {{errors::CreditCardAccountRequired.number, "CreditCardCharge"}}},
      {"a credit without account",
       FromRet<CreditCardCredit>("<CreditCardCreditRet><TxnID>5-1</TxnID>" + blankLine + "</CreditCardCreditRet>"),
       {{errors::BadAccount.number, "CreditCardCredit"}}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(c.record->ObjectState(), foObjectStateClean) << c.what;
    EXPECT_EQ(c.record->Validate(), c.expected.empty()) << c.what;
    EXPECT_EQ(EntriesOf(*c.record->Errors()), c.expected) << c.what;
    // The blank line a new record would lose stays, and no line is asked for.
    EXPECT_EQ(c.record->ExpenseLines()->Count(), 1) << c.what;
  }
}

TEST_F(BankingTransactionTest, ACheckToBePrintedTakesNoNumberButEitherAloneIsFine) {
  const struct {
    bool printed;
    const char* number;
    bool valid;
  } cases[] = {{true, "1001", false}, {true, "", true}, {false, "1001", true}};
  for (const auto& c : cases) {
    const auto check = New<Check>();
    check->SetAccount("Checking");
    check->SetIsToBePrinted(c.printed);
    check->SetRefNumber(c.number);
    check->ExpenseLines()->Add({.Account = "Rent", .Amount = Money("1")});
    EXPECT_EQ(check->Validate(), c.valid) << c.printed << " " << c.number;
    if (!c.valid) {
      EXPECT_EQ(EntriesOf(*check->Errors()),
                (std::vector<std::pair<int32_t, std::string>>{{errors::CheckNumberForPrint.number, "Check"}}));
    }
  }
  // A card record has no such rule.
  const auto charge = New<CreditCardCharge>();
  charge->SetAccount("Visa");
  charge->SetRefNumber("1001");
  charge->ExpenseLines()->Add({.Account = "Rent", .Amount = Money("1")});
  EXPECT_TRUE(charge->Validate());
}

// The lines behind the last line that names its item or account go; those
// between stay.
TEST_F(BankingTransactionTest, TheBlankLinesBehindTheLastUsedLineOfEachSetAreRemoved) {
  const auto check = New<Check>();
  check->SetAccount("Checking");
  check->SetIsToBePrinted(false);
  const auto items = check->ItemLines();
  items->Add({.Item = "Labor"});
  items->Add({.Description = "a note"});
  items->Add({.Item = "Freight"});
  items->Add();
  items->Add();
  const auto expenses = check->ExpenseLines();
  expenses->Add({.Amount = Money("3")});
  EXPECT_TRUE(check->Validate()) << EntriesOf(*check->Errors()).size();
  EXPECT_EQ(items->Count(), 3);
  EXPECT_EQ(items->Item(Variant(2))->Description(), "a note");
  EXPECT_EQ(expenses->Count(), 0);
}

TEST_F(BankingTransactionTest, TheAmountInWordsCountsWholeCentsAndDoublesTheBlankAfterHundredsAndTens) {
  const struct {
    const char* amount;
    const char* words;
  } cases[] = {
      {"0", "Zero and 0/100"},
      {"0.05", "Zero and 5/100"},
      {"12.34", "Twelve and 34/100"},
      {"75.25", "Seventy Five and 25/100"},
      {"100", "One Hundred  and 0/100"},
      {"115", "One Hundred Fifteen and 0/100"},
      {"1000", "One thousand and 0/100"},
      {"1299.56", "One thousand Two Hundred Ninety Nine and 56/100"},
      {"120000", "One Hundred Twenty  thousand and 0/100"},
      {"1000000", "One million and 0/100"},
      {"1000005.50", "One million Five and 50/100"},
      {"1234567.89", "One million Two Hundred Thirty Four thousand Five Hundred Sixty Seven and 89/100"},
      // Cents first, then the whole part: 10.996 is eleven.
      {"10.996", "Eleven and 0/100"},
      {"10.995", "Eleven and 0/100"},
      {"10.9949", "Ten and 99/100"},
      // Past the millions and below zero, still words from the table.
      {"2800000000", "Two billion Eight Hundred  million and 0/100"},
      {"-12.5", "Minus Twelve and 50/100"},
      {"922337203685477.5807", "Nine Hundred Twenty Two trillion Three Hundred Thirty Seven billion Two Hundred Three "
                               "million Six Hundred Eighty Five thousand Four Hundred Seventy Seven and 58/100"},
  };
  for (const auto& c : cases) EXPECT_EQ(AmountInWords(Money(c.amount)), c.words) << c.amount;
  const auto check = New<Check>();
  check->SetAmount(Money("100"));
  EXPECT_EQ(check->AmountAsString(), "One Hundred  and 0/100");
}

// A record read without lines has them read again through the company's
// master collection of its class, once.
TEST_F(BankingTransactionTest, ARecordReadWithoutLinesReadsThemThroughItsMasterOnce) {
  std::string header = "<CreditCardCreditRet><TxnID>8-1</TxnID><TxnDate>2024-05-06</TxnDate></CreditCardCreditRet>";
  const auto credit = FromRet<CreditCardCredit>(header);
  std::string withLines = header;
  withLines.insert(withLines.find("</CreditCardCreditRet>"),
                   "<ExpenseLineRet><TxnLineID>8-2</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef>"
                   "<Amount>4.00</Amount></ExpenseLineRet>");
  processor->Answer(test_support::ResponseOf("<CreditCardCreditQueryRs statusCode=\"0\" statusSeverity=\"Info\" "
                                             "statusMessage=\"Status OK\">" +
                                             withLines + "</CreditCardCreditQueryRs>"));
  EXPECT_EQ(credit->ExpenseLines()->Count(), 1);
  EXPECT_EQ(credit->ItemLines()->Count(), 0);
  ASSERT_EQ(processor->Calls().size(), 1u);
  EXPECT_NE(processor->Calls()[0].request.find("<CreditCardCreditQueryRq><TxnID>8-1</TxnID><IncludeLineItems>true"
                                               "</IncludeLineItems></CreditCardCreditQueryRq>"),
            std::string::npos)
      << processor->Calls()[0].request;
  EXPECT_EQ(credit->ObjectState(), foObjectStateClean);
}

// At fwXML 2.0 and below a client may not empty the lines of a read
// record, but a read of the record's answer empties them whatever the
// version: the answer to a commit never raises for it.
TEST_F(BankingTransactionTest, AReadReplacesTheLinesAtVersionsWhoseClientsMayNotClearThem) {
  SetVersion("2.0", "2");
  const auto check = FromRet<Check>(kCheckRet);
  try {
    check->ItemLines()->Clear();
    ADD_FAILURE() << "a client emptied the lines of a read check at fwXML 2.0";
  } catch (const ComError& error) {
    EXPECT_EQ(error.Number(), errors::FieldCannotBeModified.number);
  }
  xmldom::Document document = xmldom::Document::New();
  ASSERT_TRUE(document.LoadXml(kCheckRet));
  check->ParseRet(document.DocumentElement());
  EXPECT_EQ(check->ItemLines()->Count(), 1);
  EXPECT_EQ(check->ExpenseLines()->Count(), 1);
}

// No element of the bodies depends on the session's fwXML version: the
// address writes its fourth line at every version, as the product takes it.
TEST_F(BankingTransactionTest, TheBodiesAreTheSameAtEveryVersion) {
  const std::string add = BodyOf(*FilledRecord<Check>(), Body::Add);
  const std::string saved = BodyOf(*FromRet<CreditCardCredit>(kCheckRet), Body::Saved);
  for (const auto& [version, number] : {std::pair{"1.1", "1.1"}, std::pair{"2.0", "2"}, std::pair{"2.1", "2.1"}}) {
    SetVersion(version, number);
    EXPECT_EQ(BodyOf(*FilledRecord<Check>(), Body::Add), add) << version;
    EXPECT_EQ(BodyOf(*FromRet<CreditCardCredit>(kCheckRet), Body::Saved), saved) << version;
  }
}

}  // namespace
}  // namespace banking_records
}  // namespace pellamor
