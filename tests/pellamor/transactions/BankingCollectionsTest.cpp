// The checks' and the credit-card charges' and credits' collections against
// a scripted processor: what Add gives, the add request of each class byte
// for byte, the members named by their positions in a commit, the product's
// refusal as the record keeps it, the queries' elements, the lookup by
// TxnID, deletion and void, and the save files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/ComError.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"
#include "tests/pellamor/transactions/Fixtures.h"

namespace pellamor {
namespace banking_collections {
namespace {

using automation::ComError;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ProductAnswer;
using test_support::ErrorNumbers;
using test_support::Fixture;
using test_support::MessagesIn;
using test_support::Money;
using test_support::ResponseOf;
using test_support::StatusElement;

// The product's answer to an add of a record of the type: the record with
// its TxnID.
std::string AddAnswer(const std::string& type, const std::string& requestID, const std::string& txnId) {
  // The caller passes the requestID so that the answer can repeat the one the add request carried,
  // "1" for the first member of a commit. The TxnID given here is what the tests later expect on
  // the record.
  return ProductAnswer{.message = type + "AddRs",
                .ret = "<" + type + "Ret><TxnID>" + txnId +
                       "</TxnID><EditSequence>1</EditSequence><TxnDate>2024-05-06</TxnDate></" + type + "Ret>",
                .requestID = requestID}
      .Element();
}

// Gives each test three empty collections that may add records. The processor, the session and its
// version come from the base fixture; a test queues an answer on the processor, calls a collection
// and then looks at the recorded request.
class BankingCollectionsTest : public test_support::CompanyWithItemsTest {
protected:
  void SetUp() override {
    // GoogleTest calls just the most derived SetUp, so without this line the company of the base
    // fixture would not be set up.
    CompanyWithItemsTest::SetUp();
    // Add raises MasterOnly on a collection that is not a master. The casts give the three
    // pointers one type, which the braced list of the loop needs.
    for (BankingCollection* collection : {static_cast<BankingCollection*>(checks.get()),
                                          static_cast<BankingCollection*>(charges.get()),
                                          static_cast<BankingCollection*>(credits.get())})
      collection->SetIsMaster(true);
  }

  // A check on the checking account with one expense line.
  Ref<Check> AddRentCheck(const std::string& number) {
    // IsToBePrinted is false because a new check is to be printed by default, and a check that is
    // to be printed and also has a number fails validation with CheckNumberForPrint.
    const Ref<Check> check = checks->Add({.Account = "Checking", .PayeeEntity = "Harbour Estates",
                                          .TxnDate = Date::FromParts(2024, 5, 6), .RefNumber = number,
                                          .IsToBePrinted = false});
    // The line makes the check valid: a new check without a line fails with NeedsLine and would
    // not be sent by a commit.
    check->ExpenseLines()->Add({.Account = "Rent", .Amount = Money("100")});
    return check;
  }

  // These are built while the fixture object is constructed, before SetUp runs, so SetUp can
  // already mark them as masters.
  Ref<Checks> checks = New<Checks>();
  Ref<CreditCardCharges> charges = New<CreditCardCharges>();
  Ref<CreditCardCredits> credits = New<CreditCardCredits>();
};

TEST_F(BankingCollectionsTest, AddAppendsANewRecordWithoutAKeyThatIsToBePrintedAndDatedNow) {
  const Ref<Check> check = checks->Add();
  EXPECT_EQ(check->ObjectState(), foObjectStateNew);
  EXPECT_TRUE(check->IsToBePrinted());
  // The date comes from the clock, so the test asks just that it is set and compares it with no
  // fixed value.
  EXPECT_NE(check->TxnDate(), Date());
  EXPECT_EQ(check->Amount(), automation::Currency());
  EXPECT_EQ(check->AmountAsString(), "Zero and 0/100");
  EXPECT_EQ(checks->Count(), 1);
  EXPECT_EQ(checks->Item(Variant(1)).get(), check.get());
  // A number in the Variant looks up by position and a string by key. The new check stands at
  // position 1 but has no key, so "1" finds nothing.
  EXPECT_FALSE(checks->ItemExists(Variant("1")));
  EXPECT_FALSE(charges->Add({.Account = "Visa", .RefNumber = "7"})->IsToBePrinted());

  const Ref<Check> addressed = checks->Add({.Account = "Checking", .AddressLine1 = "1 Quay", .AddressCity = "Portby",
                                            .AddressState = "PB", .AddressPostalCode = "P1"});
  EXPECT_EQ(addressed->Address()->City(), "Portby");
  EXPECT_EQ(addressed->Address()->PostalCode(), "P1");

  // Never marked as master, so Add must refuse. The error entered beforehand shows what a refused
  // Add does to the list of errors.
  const auto other = New<Checks>();
  other->Errors()->Add(1, "kept", "an earlier one");
  try {
    other->Add();
    ADD_FAILURE() << "a collection that is not the master added";
  } catch (const ComError& error) {
    EXPECT_EQ(error.Number(), errors::MasterOnly.number);
    // The source is the class of the record, "Check", not that of the collection.
    EXPECT_EQ(error.Source(), "Check");
  }
  EXPECT_EQ(other->Count(), 0);
  // Zero shows two things: the earlier error was cleared although Add failed, and the refusal was
  // raised without being entered in the list.
  EXPECT_EQ(other->Errors()->Count(), 0);
}

// One request per class, compared whole: the header in the class's order,
// then the expense lines and the item lines.
TEST_F(BankingCollectionsTest, TheAddRequestOfEachClassIsTheGoldenOneByteForByte) {
  // The Adds return different Ref types, so each is wrapped in a function that gives the common
  // base. The record is then created in its own turn of the loop, not while the table is built.
  const struct {
    const char* type;
    const char* fixture;
    std::function<Ref<BankingTransaction>()> add;
  } cases[] = {
      {"Check", "check-add-request.xml",
       [&] {
         // The number is empty because this check is to be printed, and both together would not
         // validate. The ampersand in the memo makes the comparison cover the escaping in the XML.
         return Ref<BankingTransaction>(checks->Add({.Account = "Checking", .PayeeEntity = "Harbour Estates",
                                                     .TxnDate = Date::FromParts(2024, 5, 6), .RefNumber = "",
                                                     .IsToBePrinted = true, .Memo = "May rent & fees",
                                                     .AddressLine1 = "1 Quay", .AddressCity = "Portby"}));
       }},
      {"CreditCardCharge", "credit-card-charge-add-request.xml",
       [&] {
         // A card record may carry a number here, as the rule against a number on a record to be
         // printed is the check's alone.
         return Ref<BankingTransaction>(charges->Add({.Account = "Visa", .PayeeEntity = "Harbour Estates",
                                                      .TxnDate = Date::FromParts(2024, 5, 6), .RefNumber = "C-1",
                                                      .Memo = "May rent & fees"}));
       }},
      {"CreditCardCredit", "credit-card-credit-add-request.xml",
       [&] {
         return Ref<BankingTransaction>(credits->Add({.Account = "Visa", .PayeeEntity = "Harbour Estates",
                                                      .TxnDate = Date::FromParts(2024, 5, 6), .RefNumber = "C-1",
                                                      .Memo = "May rent & fees"}));
       }},
  };
  for (const auto& c : cases) {
    const Ref<BankingTransaction> record = c.add();
    record->ExpenseLines()->Add({.Account = "Rent", .Amount = Money("100"), .Memo = "May"});
    // No amount is given: the line has to take the rest of its values from the item Labor.
    record->ItemLines()->Add({.Item = "Labor", .Quantity = Money("2")});
    processor->Answer(ResponseOf(AddAnswer(c.type, "1", "5-1")));
    // Calls pile up over the three cases, so the count is taken just before the commit and must
    // grow by exactly one.
    const size_t sent = processor->Calls().size();
    // The type is compared as a string_view because comparing two char pointers would compare
    // addresses, not text. The reference to the base lets one Commit line serve the three classes.
    BankingCollection& collection = std::string_view(c.type) == "Check" ? static_cast<BankingCollection&>(*checks)
                                    : std::string_view(c.type) == "CreditCardCharge"
                                        ? static_cast<BankingCollection&>(*charges)
                                        : static_cast<BankingCollection&>(*credits);
    EXPECT_EQ(collection.Commit(), 0) << c.type;
    ASSERT_EQ(processor->Calls().size(), sent + 1) << c.type;
    EXPECT_EQ(processor->Calls().back().request, Fixture(c.fixture)) << c.type;
    // The record takes over the answer: it turns from New to Clean and gets the TxnID, so another
    // commit would have nothing to send for it.
    EXPECT_EQ(record->ObjectState(), foObjectStateClean) << c.type;
    EXPECT_EQ(record->TxnId(), "5-1") << c.type;
  }
}

// A commit of all members first numbers them: the errors name members by
// position, and the valid ones are sent although others failed.
TEST_F(BankingCollectionsTest, ACommitNumbersTheMembersAndSendsTheValidOnes) {
  const Ref<Check> first = AddRentCheck("1001");
  // Has an account but no line, so it fails validation and never reaches the processor. That is
  // why one answer is enough for two members.
  const Ref<Check> second = checks->Add({.Account = "Checking"});
  processor->Answer(ResponseOf(AddAnswer("Check", "1", "5-1")));
  // The result is the number of members that failed, here 1, not the number sent.
  EXPECT_EQ(checks->Commit2(), 1);
  ASSERT_EQ(processor->Calls().size(), 1u);
  EXPECT_NE(MessagesIn(processor->Calls()[0].request).find("<CheckAddRq requestID = \"1\">"), std::string::npos);
  EXPECT_EQ(first->ObjectState(), foObjectStateClean);
  EXPECT_EQ(first->TxnId(), "5-1");
  EXPECT_EQ(first->CollectionKey(), "1");
  EXPECT_EQ(second->CollectionKey(), "2");
  // The collection enters one ValidateFailed for the failed member and names it in Field by its
  // position, "2".
  EXPECT_EQ(ErrorNumbers(*checks->Errors()), std::vector<int32_t>{errors::ValidateFailed.number});
  EXPECT_EQ(checks->Errors()->Item(Variant(1))->Field(), "2");
  // The numbers are the records' CollectionKeys, not keys of the members.
  EXPECT_FALSE(checks->ItemExists(Variant("1")));

  // With errorMode on, failed members make the commit raise CommitErrors. No new answer is needed:
  // the first check is Clean by now, and the second fails again before anything is sent.
  Session().errorMode = true;
  try {
    checks->Commit2();
    ADD_FAILURE() << "a commit with a failed member raised nothing";
  } catch (const ComError& error) {
    EXPECT_EQ(error.Number(), errors::CommitErrors.number);
  }
}

// The product's message reaches the record unchanged on the field
// "Fenwold: ", decoded; the record stays New to be sent again.
TEST_F(BankingCollectionsTest, ARefusedAddKeepsTheProductsMessageAndStaysNew) {
  const Ref<Check> check = AddRentCheck("1001");
  processor->Answer(ResponseOf("<CheckAddRs statusMessage=\"The account &quot;Checking&quot; is closed\" "
                               "statusSeverity=\"Error\" statusCode=\"3140\" requestID=\"1\"/>"));
  EXPECT_EQ(checks->Commit(), 1);
  // A refusal is entered at two levels: the collection gets CommitFailed with the member's
  // position in Field, and the record itself gets ProductRefused with the product's text.
  EXPECT_EQ(ErrorNumbers(*checks->Errors()), std::vector<int32_t>{errors::CommitFailed.number});
  EXPECT_EQ(checks->Errors()->Item(Variant(1))->Field(), "1");
  ASSERT_EQ(check->Errors()->Count(), 1);
  EXPECT_EQ(check->Errors()->Item(Variant(1))->Number(), errors::ProductRefused.number);
  EXPECT_EQ(check->Errors()->Item(Variant(1))->Field(), "Fenwold: ");
  // The answer carries the quotes as &quot; entities, so this also checks that the text is decoded
  // once on its way to the record.
  EXPECT_EQ(check->Errors()->Item(Variant(1))->Description(), "The account \"Checking\" is closed");
  EXPECT_EQ(check->ObjectState(), foObjectStateNew);
}

// Each query's elements in its order, PaidStatus before IncludeLineItems.
TEST_F(BankingCollectionsTest, EachQueryWritesItsElementsInItsOrder) {
  using Names = automation::BoundedArray<std::string>;
  // The queries take the base class, so the table tests the code the collections share. It runs on
  // the charges, whose class gives the name of the request element.
  const struct {
    const char* name;
    std::function<void(BankingCollection&)> query;
    std::string elements;
  } cases[] = {
      {"GetAll", [](BankingCollection& c) { c.GetAll(); }, "<IncludeLineItems>true</IncludeLineItems>"},
      {"GetAll without lines",
       [](BankingCollection& c) {
         // None of the three arguments is written with its plain value: MaxReturned 0 and
         // IncludeLineItems false leave their elements out altogether, and just the paid status
         // remains.
         c.GetAll({.IncludeLineItems = false, .MaxReturned = 0, .PaidStatus = fwPaidStatusNotPaidOnly});
       },
       "<PaidStatus>NotPaidOnly</PaidStatus>"},
      {"GetByDateMacro",
       [](BankingCollection& c) {
         // With all options set, the limit comes first, then the filter, the paid status and the
         // lines. The strings are compared whole, so a changed order fails.
         c.GetByDateMacro(ThisMonthToDate,
                          {.IncludeLineItems = true, .MaxReturned = 50, .PaidStatus = fwPaidStatusPaidOnly});
       },
       "<MaxReturned>50</MaxReturned><TxnDateRangeFilter><DateMacro>ThisMonthToDate</DateMacro></TxnDateRangeFilter>"
       "<PaidStatus>PaidOnly</PaidStatus><IncludeLineItems>true</IncludeLineItems>"},
      {"GetByDateSpan, modified",
       [](BankingCollection& c) {
         // The default Date() means an open start, so no FromModifiedDate is written.
         // UseModifiedDate switches the filter's element names, and the end is written with its
         // time, midnight.
         c.GetByDateSpan(Date(), Date::FromParts(2024, 1, 31),
                         {.UseModifiedDate = true, .IncludeLineItems = false, .MaxReturned = 0});
       },
       "<ModifiedDateRangeFilter><ToModifiedDate>2024-01-31T00:00:00</ToModifiedDate>"
       "</ModifiedDateRangeFilter>"},
      {"GetByEntity",
       [](BankingCollection& c) {
         // The flag is false, so each name gets a plain FullName in one shared filter. Leaving
         // IncludeLineItems out of the options asks for the lines.
         c.GetByEntity(Names{"A", "B"}, false, {.MaxReturned = 10});
       },
       "<MaxReturned>10</MaxReturned><EntityFilter><FullName>A</FullName><FullName>B</FullName></EntityFilter>"
       "<IncludeLineItems>true</IncludeLineItems>"},
      {"GetByAccount",
       [](BankingCollection& c) {
         // The flag is true, so the name goes out as FullNameWithChildren, which allows one name.
         // The paid status All is no restriction and writes no element.
         c.GetByAccount(Names{"Checking"}, true, {.IncludeLineItems = false, .PaidStatus = fwPaidStatusAll});
       },
       "<AccountFilter><FullNameWithChildren>Checking</FullNameWithChildren></AccountFilter>"},
      {"GetByRefNumber", [](BankingCollection& c) { c.GetByRefNumber("", ""); },
       "<RefNumberRangeFilter><FromRefNumber></FromRefNumber><ToRefNumber></ToRefNumber></RefNumberRangeFilter>"
       "<IncludeLineItems>true</IncludeLineItems>"},
      {"GetByRefNumberMatch",
       [](BankingCollection& c) { c.GetByRefNumberMatch("01", fwMatchEndsWith, {.IncludeLineItems = false}); },
       "<RefNumberFilter><MatchCriterion>EndsWith</MatchCriterion><RefNumber>01</RefNumber></RefNumberFilter>"},
      {"GetBySingleEntity", [](BankingCollection& c) { c.GetBySingleEntity("Harbour", false); },
       "<EntityFilter><FullName>Harbour</FullName></EntityFilter><IncludeLineItems>true</IncludeLineItems>"},
      {"GetBySingleAccount",
       [](BankingCollection& c) { c.GetBySingleAccount("Visa", true, {.IncludeLineItems = false}); },
       "<AccountFilter><FullNameWithChildren>Visa</FullNameWithChildren></AccountFilter>"},
  };
  for (const auto& c : cases) {
    // Status 1 means that nothing was found and enters no error, so a query can be judged by its
    // request alone without any records to read.
    processor->Answer(ResponseOf(StatusElement("CreditCardChargeQueryRs", "1", "None")));
    c.query(*charges);
    EXPECT_EQ(MessagesIn(processor->Calls().back().request),
              "<CreditCardChargeQueryRq>" + c.elements + "</CreditCardChargeQueryRq>")
        << c.name;
    EXPECT_EQ(charges->Errors()->Count(), 0) << c.name;
  }
  // With custom fields asked for, the public owner is asked for too.
  checks->SetIncludeDataExtensions(true);
  processor->Answer(ResponseOf(StatusElement("CheckQueryRs", "1", "None")));
  checks->GetAll({.IncludeLineItems = false});
  EXPECT_EQ(MessagesIn(processor->Calls().back().request), "<CheckQueryRq><OwnerID>0</OwnerID></CheckQueryRq>");
}

TEST_F(BankingCollectionsTest, CustomFieldsAreAskedForFromFwXML2On) {
  SetVersion("1.1", "1.1");
  // Setting false is refused as well, although the property is false already: at this version the
  // setter itself is not supported, whatever the value.
  for (const bool value : {true, false}) {
    try {
      credits->SetIncludeDataExtensions(value);
      ADD_FAILURE() << "IncludeDataExtensions took " << value << " at fwXML 1.1";
    } catch (const ComError& error) {
      EXPECT_EQ(error.Number(), errors::FeatureNotSupported.number);
    }
  }
  // The refused calls left the property as it was.
  EXPECT_FALSE(credits->IncludeDataExtensions());
  SetVersion("2.0", "2");
  credits->SetIncludeDataExtensions(true);
  EXPECT_TRUE(credits->IncludeDataExtensions());
}

TEST_F(BankingCollectionsTest, ABadArgumentIsRefusedBeforeAnythingIsSent) {
  using Names = automation::BoundedArray<std::string>;
  // The member is there to show that a refused query still empties the collection: the count is 0
  // afterwards although nothing was sent.
  checks->Add();
  // A bad list of names is reported by the result, which is then the error's number in place of a
  // count of members, and is entered in Errors too.
  EXPECT_EQ(checks->GetByEntity(Names(), false), errors::EmptyArray.number);
  EXPECT_EQ(checks->Errors()->Item(Variant(1))->Field(), "GetByEntity");
  EXPECT_EQ(checks->Count(), 0);
  EXPECT_EQ(checks->GetByAccount(Names{"A", "B"}, true), errors::OneNameWithChildren.number);
  // Field holds the class of the record here, whereas the empty array above was entered under the
  // name of the method.
  EXPECT_EQ(checks->Errors()->Item(Variant(1))->Field(), "Check");
  // An enumeration value outside its range raises, unlike the bad name lists above, which return
  // their error.
  EXPECT_THROW(checks->GetAll({.PaidStatus = static_cast<fwEnumPaidStatus>(7)}), ComError);
  EXPECT_THROW(checks->GetByRefNumberMatch("1", static_cast<fwEnumMatchType>(4)), ComError);
  EXPECT_TRUE(processor->Calls().empty());
}

// A refused lookup enters its status; a refused list query too, where a
// status 1 (nothing found) enters nothing.
TEST_F(BankingCollectionsTest, ARefusedQueryEntersItsStatusAndNothingFoundEntersNothing) {
  processor->Answer(ResponseOf(StatusElement("CheckQueryRs", "3120", "No such check")));
  // The lookup reports a refusal by a null result, and Errors holds the product's status number as
  // it came, with no field.
  EXPECT_EQ(checks->GetByTxnID("9-9"), nullptr);
  EXPECT_EQ(ErrorNumbers(*checks->Errors()), std::vector<int32_t>{3120});
  EXPECT_EQ(checks->Errors()->Item(Variant(1))->Field(), "");
  processor->Answer(ResponseOf(StatusElement("CheckQueryRs", "3000", "Bad filter")));
  // Zero stands for a refused query as well as for one that found nothing, so a caller has to look
  // at Errors to tell them apart.
  EXPECT_EQ(checks->GetAll(), 0);
  // The list holds 3000 alone: the 3120 of the lookup before was cleared when this query began.
  EXPECT_EQ(ErrorNumbers(*checks->Errors()), std::vector<int32_t>{3000});
  processor->Answer(ResponseOf(StatusElement("CheckQueryRs", "1", "None")));
  EXPECT_EQ(checks->GetAll(), 0);
  EXPECT_EQ(checks->Errors()->Count(), 0);
}

std::string CheckQueryAnswer(const std::string& rets) {
  return ResponseOf({.message = "CheckQueryRs", .ret = rets, .requestID = ""});
}
// The line's id is made from the record's, "5-1" giving "5-1-L", so lines of different checks stay
// distinct. Sending a line with each check also means that reading its lines needs no second
// query.
std::string CheckRet(const std::string& txnId, const std::string& number) {
  return "<CheckRet><TxnID>" + txnId + "</TxnID><EditSequence>1</EditSequence><AccountRef><FullName>Checking"
         "</FullName></AccountRef><RefNumber>" + number + "</RefNumber><TxnDate>2024-05-06</TxnDate>"
         "<Amount>100.00</Amount><IsToBePrinted>false</IsToBePrinted><ExpenseLineRet><TxnLineID>" + txnId +
         "-L</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef><Amount>100.00</Amount></ExpenseLineRet>"
         "</CheckRet>";
}

// A query's members join without keys; GetByTxnID finds a member without
// asking, and appends what the product gives.
TEST_F(BankingCollectionsTest, QueriedMembersAreReachedByPositionAndByTxnID) {
  processor->Answer(CheckQueryAnswer(CheckRet("5-1", "1001") + CheckRet("5-2", "1002")));
  EXPECT_EQ(checks->GetAll(), 2);
  EXPECT_EQ(checks->Item(Variant(2))->RefNumber(), "1002");
  EXPECT_EQ(checks->Item(Variant(2))->ObjectState(), foObjectStateClean);
  // The same object comes back, not a second copy of the record, and the call count below stays at
  // 1.
  EXPECT_EQ(checks->GetByTxnID("5-2").get(), checks->Item(Variant(2)).get());
  EXPECT_EQ(processor->Calls().size(), 1u);
  processor->Answer(CheckQueryAnswer(CheckRet("5-3", "1003")));
  const Ref<Check> fetched = checks->GetByTxnID("5-3");
  ASSERT_NE(fetched, nullptr);
  EXPECT_EQ(checks->Count(), 3);
  EXPECT_EQ(checks->Item(Variant(3)).get(), fetched.get());
  // An unknown TxnID is asked for with its lines, so the appended member is as complete as one
  // from GetAll.
  EXPECT_EQ(MessagesIn(processor->Calls().back().request),
            "<CheckQueryRq><TxnID>5-3</TxnID><IncludeLineItems>true</IncludeLineItems></CheckQueryRq>");
  // A Clean member has nothing to send.
  EXPECT_EQ(checks->Commit2(), 0);
  EXPECT_EQ(processor->Calls().size(), 2u);
}

// The status a commit raises is its own: one that sent nothing raises no
// status of the query before it.
TEST_F(BankingCollectionsTest, ACommitThatSentNothingRaisesNoStatusOfAnEarlierQuery) {
  // errorMode makes a commit raise its failures, so a status left over from the refused lookup
  // would show up as an exception in Commit2.
  Session().errorMode = true;
  processor->Answer(CheckQueryAnswer(CheckRet("5-1", "1001")));
  ASSERT_EQ(checks->GetAll(), 1);
  processor->Answer(ResponseOf(StatusElement("CheckQueryRs", "3120", "No such check")));
  // The refused lookup raises nothing even with errorMode on; it gives null.
  EXPECT_EQ(checks->GetByTxnID("9-9"), nullptr);
  EXPECT_EQ(checks->Commit2(), 0);
  EXPECT_EQ(processor->Calls().size(), 2u);
}

TEST_F(BankingCollectionsTest, DeleteAndVoidSendTheirRequestsAndRemoveTheMemberWhenTold) {
  processor->Answer(CheckQueryAnswer(CheckRet("5-1", "1001") + CheckRet("5-2", "1002")));
  checks->GetAll();
  // The cases run in order on the same collection, so each count builds on the one before: the
  // void is told to keep its member, the first deletion removes one of two, and the second names a
  // TxnID that no member has, which is sent all the same.
  const struct {
    std::function<int32_t()> call;
    const char* request;
    int32_t count;
  } cases[] = {
      {[&] { return checks->Void("5-1", false); },
       "<TxnVoidRq requestID = \"1\"><TxnVoidType>Check</TxnVoidType><TxnID>5-1</TxnID></TxnVoidRq>", 2},
      {[&] { return checks->Delete("5-1"); },
       "<TxnDelRq requestID = \"1\"><TxnDelType>Check</TxnDelType><TxnID>5-1</TxnID></TxnDelRq>", 1},
      {[&] { return checks->Delete("7-7"); },
       "<TxnDelRq requestID = \"1\"><TxnDelType>Check</TxnDelType><TxnID>7-7</TxnID></TxnDelRq>", 1},
  };
  for (const auto& c : cases) {
    // One answer serves both requests: the void is content with a TxnDelRs of status 0.
    processor->Answer(ResponseOf(StatusElement("TxnDelRs", "0", "Status OK")));
    EXPECT_EQ(c.call(), 0) << c.request;
    EXPECT_EQ(MessagesIn(processor->Calls().back().request), c.request);
    EXPECT_EQ(checks->Count(), c.count) << c.request;
  }
  EXPECT_EQ(checks->Item(Variant(1))->TxnId(), "5-2");
  processor->Answer(ResponseOf(StatusElement("TxnDelRs", "3120", "No such check")));
  try {
    checks->Delete("5-2");
    ADD_FAILURE() << "a refused deletion raised nothing";
  } catch (const ComError& error) {
    // A refused deletion raises with the product's message as its description, regardless of
    // errorMode, which this test leaves alone, and the member stays in the collection.
    EXPECT_EQ(error.Number(), errors::DeleteRefused.number);
    EXPECT_EQ(error.Description(), "No such check");
  }
  EXPECT_EQ(checks->Count(), 1);
}

// A save file keeps every record with its lines; read back, each record and
// line is New and keyless, and a commit adds them again.
TEST_F(BankingCollectionsTest, ASaveFileGivesBackNewRecordsWithTheirLines) {
  processor->Answer(CheckQueryAnswer(CheckRet("5-1", "1001") + CheckRet("5-2", "1002")));
  checks->GetAll();
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "pellamor-checks-save.xml";
  EXPECT_EQ(checks->SaveToXml(file.string()), 0);
  // Not marked as master: unlike Add, loading works without it.
  const auto loaded = New<Checks>();
  // Null here goes with a complete load; the two records are checked below.
  EXPECT_EQ(loaded->LoadFromXml(file.string()), nullptr);
  // Removed before the assertions, so that one that stops the test does not leave the file behind.
  std::filesystem::remove(file);
  ASSERT_EQ(loaded->Count(), 2);
  const Ref<Check> second = loaded->Item(Variant(2));
  // The check was Clean when it was saved. Reading it back as New is what lets a commit add it
  // again instead of passing it by.
  EXPECT_EQ(second->ObjectState(), foObjectStateNew);
  EXPECT_EQ(second->RefNumber(), "1002");
  EXPECT_EQ(second->CollectionKey(), "");
  ASSERT_EQ(second->ExpenseLines()->Count(), 1);
  EXPECT_EQ(second->ExpenseLines()->Item(Variant(1))->ObjectState(), foObjectStateNew);
  EXPECT_EQ(second->ExpenseLines()->Item(Variant(1))->Account(), "Rent");
  // Reading the lines of a loaded record asks for nothing.
  EXPECT_EQ(processor->Calls().size(), 1u);
}

}  // namespace
}  // namespace banking_collections
}  // namespace pellamor
