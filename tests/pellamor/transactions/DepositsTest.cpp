// The deposits' collection against a scripted processor: the keys Add gives
// from the counter journal entries share, the default account, the add
// request byte for byte, and the elements of each query.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/DepositLines.h"
#include "pellamor/transactions/Deposits.h"
#include "pellamor/transactions/JournalEntries.h"
#include "platform/automation/ComError.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithLists.h"
#include "tests/pellamor/transactions/Fixtures.h"

namespace pellamor {
namespace deposit_collection {
namespace {

using automation::Currency;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ResponseOf;

// Cuts the type's name off by length alone and never checks that the key begins with it, so
// callers must pass the type the key was built from: "JournalEntry12" with "JournalEntry" gives
// 12. A key with no digits after the prefix makes stoi throw.
int32_t NumberOf(const std::string& key, const std::string& type) { return std::stoi(key.substr(type.size())); }

class DepositsTest : public test_support::CompanyWithListsTest {
protected:
  void SetUp() override {
    CompanyWithListsTest::SetUp();
    deposits->SetIsMaster(true);
  }

  // Built with the fixture, before SetUp runs. GoogleTest makes a new fixture for each test, so no
  // deposit carries over from one test to the next.
  Ref<Deposits> deposits = New<Deposits>();
};

// Deposits and journal entries number their new records from one counter,
// so no two new records of either type share a number.
TEST_F(DepositsTest, AddKeysANewDepositFromTheCounterJournalEntriesShare) {
  const auto entries = New<JournalEntries>();
  entries->SetIsMaster(true);
  // The journal entry is added first and its number read back, so the checks below are relative to
  // it and hold wherever the counter stands.
  const int32_t entry = NumberOf(entries->Add()->CollectionKey(), "JournalEntry");
  const Ref<Deposit> deposit = deposits->Add({.DepositToAccount = "Checking"});
  // If the entry was JournalEntry4, this deposit must be Deposit5. Before a commit, TxnId gives
  // this provisional key.
  EXPECT_EQ(deposit->TxnId(), "Deposit" + std::to_string(entry + 1));
  // Comparing the raw pointers proves that the collection hands back the same object, not an equal
  // copy.
  EXPECT_EQ(deposits->Item(Variant(deposit->TxnId())).get(), deposit.get());
  EXPECT_EQ(deposit->Lines()->Count(), 0);

  // Has to come before the Add below, so that the account it names finds no match.
  AnswerNoMatch();
  try {
    deposits->Add({.DepositToAccount = "Nowhere"});
    // ADD_FAILURE records the failure without throwing, so the catch below does not swallow it and
    // the later checks still run.
    ADD_FAILURE() << "a deposit into an unknown account was added";
  } catch (const automation::ComError& error) {
    EXPECT_EQ(error.Number(), errors::InvalidAccount.number);
  }
  // The refused deposit must not stay behind in the collection; only the first one counts.
  EXPECT_EQ(deposits->Count(), 1);
  // With the entry at 4, the first deposit took 5 and this one must take 6. A 7 would mean that
  // the refused Add had used up a number.
  EXPECT_EQ(deposits->Add({.DepositToAccount = "Checking"})->TxnId(), "Deposit" + std::to_string(entry + 2))
      << "a refused Add takes no number";
}

TEST_F(DepositsTest, TheAddRequestIsTheGoldenOneByteForByte) {
  const Ref<Deposit> deposit = deposits->Add({.DepositToAccount = "Checking", .Memo = "Week 19",
                                              .TxnDate = automation::Date::FromParts(2024, 5, 10),
                                              .CashBackAccount = "Wages", .CashBackMemo = "Change",
                                              .CashBackTotal = Currency::Parse("20")});
  // The two lines cover both forms: this one names an existing transaction by its id, the next one
  // spells out account, amount and entity. The ampersand in the second memo makes the request
  // depend on XML escaping.
  deposit->Lines()->Add({.TxnId = "7-1"});
  deposit->Lines()->Add({.Account = "Rent",
                         .Amount = Currency::Parse("35"),
                         .CheckNumber = "311",
                         .Entity = "Tom Ferris",
                         .Memo = "Refund & fee"});
  // The answer has to be queued before Commit asks for it. Its id and total are the values checked
  // on the deposit afterwards.
  processor->Answer(ResponseOf(
      {.message = "DepositAddRs",
       .ret = "<DepositRet><TxnID>40-1</TxnID><TxnDate>2024-05-10</TxnDate><DepositTotal>115.00</DepositTotal>"
              "</DepositRet>"}));
  // Read before Commit, because afterwards TxnId gives "40-1" and the provisional key can no
  // longer be had from it.
  const std::string key = deposit->TxnId();
  EXPECT_EQ(deposits->Commit(), 0);
  // An ASSERT, so that the test stops here rather than index an empty list of calls on the next
  // line.
  ASSERT_EQ(processor->Calls().size(), 1u);
  EXPECT_EQ(processor->Calls()[0].request, test_support::Fixture("deposit-add-request.xml"));
  EXPECT_EQ(deposit->ObjectState(), foObjectStateClean);
  EXPECT_EQ(deposit->TxnId(), "40-1");
  EXPECT_EQ(deposit->Total(), Currency::Parse("115"));
  EXPECT_EQ(deposits->Item(Variant(key)).get(), deposit.get()) << "stored under the key Add gave";
  // After the commit the deposit is reached in two ways: Item still takes the old key, while
  // GetByTxnID takes the id from the response.
  EXPECT_EQ(deposits->GetByTxnID("40-1").get(), deposit.get());
  // No second answer is queued; the call count below stays at 1 because the processor keeps the
  // earlier call in its list.
  EXPECT_EQ(deposits->Commit(), 0);
  EXPECT_EQ(processor->Calls().size(), 1u) << "a Clean deposit sends nothing";
}

TEST_F(DepositsTest, ADepositWithoutLinesIsNamedByItsKeyAndNothingIsSent) {
  const Ref<Deposit> deposit = deposits->Add({.DepositToAccount = "Checking"});
  EXPECT_EQ(deposits->Commit(), 1);
  // Errors are numbered from 1, so this is the first one.
  EXPECT_EQ(deposits->Errors()->Item(Variant(1))->Number(), errors::ValidateFailed.number);
  // Field holds the deposit's key, which lets a caller tell which record of the collection was
  // refused.
  EXPECT_EQ(deposits->Errors()->Item(Variant(1))->Field(), deposit->TxnId());
  // Validation comes before any request, so a refused deposit never reaches the processor.
  EXPECT_TRUE(processor->Calls().empty());
}

TEST_F(DepositsTest, EachQueryWritesItsElementsInItsOrder) {
  using Names = automation::BoundedArray<std::string>;
  // Each case pairs a call with the elements it must write, in order: MaxReturned, the filter,
  // PaidStatus, then IncludeLineItems. Options left unset write nothing, except that line items
  // are asked for by default; setting that option to false drops the element instead of writing
  // false.
  const struct {
    const char* name;
    std::function<void(Deposits&)> query;
    std::string elements;
  } cases[] = {
      {"GetAll", [](Deposits& c) { c.GetAll(); }, "<IncludeLineItems>true</IncludeLineItems>"},
      {"GetAll without lines", [](Deposits& c) { c.GetAll({.IncludeLineItems = false, .MaxReturned = 7}); },
       "<MaxReturned>7</MaxReturned>"},
      {"GetByDateMacro, paid only",
       [](Deposits& c) { c.GetByDateMacro(ThisMonthToDate, {.PaidStatus = fwPaidStatusPaidOnly}); },
       "<TxnDateRangeFilter><DateMacro>ThisMonthToDate</DateMacro></TxnDateRangeFilter><PaidStatus>PaidOnly"
       "</PaidStatus><IncludeLineItems>true</IncludeLineItems>"},
      // MaxReturned as the banking collections write it, before the filter.
      {"GetByEntity",
       [](Deposits& c) {
         // The false asks for the entity alone and gives FullName; the true in the account case
         // below gives FullNameWithChildren.
         c.GetByEntity(Names{"A"}, false, {.MaxReturned = 10, .PaidStatus = fwPaidStatusNotPaidOnly});
       },
       "<MaxReturned>10</MaxReturned><EntityFilter><FullName>A</FullName></EntityFilter><PaidStatus>NotPaidOnly</"
       "PaidStatus>"
       "<IncludeLineItems>true</IncludeLineItems>"},
      {"GetBySingleAccount", [](Deposits& c) { c.GetBySingleAccount("Checking", true, {.IncludeLineItems = false}); },
       "<AccountFilter><FullNameWithChildren>Checking</FullNameWithChildren></AccountFilter>"},
      {"GetMultiple",
       [](Deposits& c) {
         // Writes one TxnID element for each id, in the order of the array.
         c.GetMultiple(Names{"1-1", "2-1"});
       },
       "<TxnID>1-1</TxnID><TxnID>2-1</TxnID><IncludeLineItems>true</IncludeLineItems>"},
  };
  ExpectQueriesAsk(*deposits, "Deposit", cases);
}

}  // namespace
}  // namespace deposit_collection
}  // namespace pellamor
