// The journal entries' collection against a scripted processor: the keys Add
// gives, the add request byte for byte, the product's refusal as the entry
// keeps it, and what a commit that sent nothing leaves alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/JournalEntries.h"
#include "pellamor/transactions/JournalEntryLines.h"
#include "platform/automation/ComError.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithLists.h"
#include "tests/pellamor/transactions/Fixtures.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Fixture;
using test_support::ResponseOf;

class JournalEntriesTest : public test_support::CompanyWithListsTest {
protected:
  void SetUp() override {
    CompanyWithListsTest::SetUp();
    entries->SetIsMaster(true);
  }

  // A balanced entry of rent paid from the checking account.
  Ref<JournalEntry> AddRentEntry(const std::string& memo) {
    const Ref<JournalEntry> entry =
        entries->Add({.TxnDate = automation::Date::FromParts(2024, 5, 31), .RefNumber = "J-12", .Memo = memo});
    entry->Lines()->Add({.Account = "Checking", .Amount = Currency::Parse("1250"), .IsDebit = false, .Memo = "paid"});
    entry->Lines()->Add(
        {.Account = "Rent", .Amount = Currency::Parse("1250"), .IsDebit = true, .Entity = "Harbour Estates"});
    return entry;
  }

  Ref<JournalEntries> entries = New<JournalEntries>();
};

// A C++ caller walks a transaction collection with a range-for, as it walks
// a list; the loop walks the members as they were when it began.
TEST_F(JournalEntriesTest, ARangeForWalksTheMembersInTheirOrder) {
  const Ref<JournalEntry> first = entries->Add();
  const Ref<JournalEntry> second = entries->Add();
  std::vector<JournalEntry*> walked;
  for (const Ref<JournalEntry>& entry : entries->Records<JournalEntry>()) {
    walked.push_back(entry.get());
    entries->Remove(Variant(entry->CollectionKey()));
  }
  EXPECT_EQ(walked, (std::vector<JournalEntry*>{first.get(), second.get()}));
  EXPECT_EQ(entries->Count(), 0);
}

TEST_F(JournalEntriesTest, AddKeysEachNewEntryByTheTypeAndTheThreadsCounter) {
  const Ref<JournalEntry> first = entries->Add();
  const Ref<JournalEntry> second = entries->Add();
  const std::string key = first->CollectionKey();
  ASSERT_TRUE(key.starts_with("JournalEntry"));
  const int32_t number = std::stoi(key.substr(std::string("JournalEntry").size()));
  EXPECT_EQ(second->CollectionKey(), "JournalEntry" + std::to_string(number + 1));
  EXPECT_EQ(second->TxnId(), second->CollectionKey());
  EXPECT_EQ(entries->Item(Variant(second->CollectionKey())).get(), second.get());
  EXPECT_NE(first->TxnDate(), automation::Date());

  const auto other = New<JournalEntries>();
  other->Errors()->Add(1, "kept", "an earlier entry");
  try {
    other->Add();
    ADD_FAILURE() << "a collection that is not the master added";
  } catch (const automation::ComError& error) {
    EXPECT_EQ(error.Number(), errors::MasterOnly.number);
  }
  EXPECT_EQ(other->Count(), 0);
  EXPECT_EQ(other->Errors()->Count(), 1);
}

// The header's Memo travels in the add, after TxnDate and RefNumber; the
// debit lines go before the credit lines.
TEST_F(JournalEntriesTest, TheAddRequestIsTheGoldenOneByteForByte) {
  const Ref<JournalEntry> entry = AddRentEntry("May rent & fees");
  processor->Answer(ResponseOf(
      {.message = "JournalEntryAddRs",
       .ret = "<JournalEntryRet><TxnID>5-1</TxnID><TxnDate>2024-05-31</TxnDate></JournalEntryRet>"}));
  EXPECT_EQ(entries->Commit(), 0);
  ASSERT_EQ(processor->Calls().size(), 1u);
  EXPECT_EQ(processor->Calls()[0].request, Fixture("journal-entry-add-request.xml"));
  EXPECT_EQ(entry->ObjectState(), foObjectStateClean);
  EXPECT_EQ(entry->TxnId(), "5-1");
  // The key stays the one Add gave.
  EXPECT_TRUE(entry->CollectionKey().starts_with("JournalEntry"));
  EXPECT_EQ(entries->Item(Variant(entry->CollectionKey())).get(), entry.get());
  EXPECT_EQ(entries->GetByTxnID("5-1").get(), entry.get());
}

// The answer is read by its attributes' names, whatever their order, and
// its message decoded before it is cut after the product's prefix.
TEST_F(JournalEntriesTest, ARefusedAddKeepsTheProductsReasonDecodedAndCut) {
  const Ref<JournalEntry> entry = AddRentEntry("");
  processor->Answer(ResponseOf(
      "<JournalEntryAddRs statusMessage=\"Not recorded. Fenwold error message: Debits &amp; credits &quot;differ&quot;\" "
      "statusSeverity=\"Error\" statusCode=\"3190\" requestID=\"1\"/>\r\n"));
  EXPECT_EQ(entries->Commit(), 1);
  EXPECT_EQ(test_support::ErrorNumbers(*entries->Errors()), std::vector<int32_t>{errors::CommitFailed.number});
  EXPECT_EQ(entries->Errors()->Item(Variant(1))->Field(), entry->CollectionKey());
  ASSERT_EQ(entry->Errors()->Count(), 1);
  const auto refusal = entry->Errors()->Item(Variant(1));
  EXPECT_EQ(refusal->Number(), errors::ProductRefused.number);
  EXPECT_EQ(refusal->Field(), "Fenwold: ");
  EXPECT_EQ(refusal->Description(), "Debits & credits \"differ\"");
  EXPECT_EQ(entry->ObjectState(), foObjectStateNew);
}

// A warning whose answer holds the entry: the product stored it, so the entry
// reads its record and keeps the warning among its own errors; the commit did
// not fail, and a second commit does not add the entry again.
TEST_F(JournalEntriesTest, AWarningWhoseAnswerHoldsTheEntryStoresIt) {
  const Ref<JournalEntry> entry = AddRentEntry("");
  processor->Answer(ResponseOf(
      {.message = "JournalEntryAddRs",
       .ret = "<JournalEntryRet><TxnID>5-1</TxnID><TxnDate>2024-05-31</TxnDate></JournalEntryRet>",
       .code = "530",
       .severity = "Warn",
       .status = "Recorded with a warning"}));
  EXPECT_EQ(entries->Commit(), 0);
  EXPECT_EQ(entries->Errors()->Count(), 0);
  EXPECT_EQ(test_support::ErrorNumbers(*entry->Errors()), std::vector<int32_t>{errors::ProductRefused.number});
  EXPECT_EQ(entry->Errors()->Item(Variant(1))->Description(), "Recorded with a warning");
  EXPECT_EQ(entry->ObjectState(), foObjectStateClean);
  EXPECT_EQ(entry->TxnId(), "5-1");
  const size_t sent = processor->Calls().size();
  EXPECT_EQ(entries->Commit(), 0);
  EXPECT_EQ(processor->Calls().size(), sent);
}

TEST_F(JournalEntriesTest, ACommitThatSentNothingRaisesNoStatusOfAnEarlierQuery) {
  Session().errorMode = true;
  processor->Answer(ResponseOf(test_support::StatusElement("JournalEntryQueryRs", "3120", "No such entry")));
  EXPECT_EQ(entries->GetByTxnID("9-9"), nullptr);
  EXPECT_EQ(test_support::ErrorNumbers(*entries->Errors()), std::vector<int32_t>{3120});
  EXPECT_EQ(entries->Commit(), 0);
  EXPECT_EQ(processor->Calls().size(), 1u);
}

TEST_F(JournalEntriesTest, AnEntryThatFailsValidationIsNamedByItsKeyAndNothingIsSent) {
  const Ref<JournalEntry> entry = entries->Add();
  entry->Lines()->Add({.Account = "Rent", .Amount = Currency::Parse("5"), .IsDebit = true});
  EXPECT_EQ(entries->Commit(), 1);
  EXPECT_EQ(entries->Errors()->Item(Variant(1))->Number(), errors::ValidateFailed.number);
  EXPECT_EQ(entries->Errors()->Item(Variant(1))->Field(), entry->CollectionKey());
  EXPECT_TRUE(processor->Calls().empty());
  // One member given is named by its position.
  EXPECT_EQ(entries->Commit(Ref<automation::Object>(entry)), 1);
  EXPECT_EQ(entries->Errors()->Item(Variant(1))->Field(), "1");
}

// Each query's elements in its order; a query that takes MaxReturned but
// never writes it is given one.
TEST_F(JournalEntriesTest, EachQueryWritesItsElementsInItsOrder) {
  using Names = automation::BoundedArray<std::string>;
  const struct {
    const char* name;
    std::function<void(JournalEntries&)> query;
    std::string elements;
  } cases[] = {
      {"GetAll", [](JournalEntries& c) { c.GetAll(); }, "<IncludeLineItems>true</IncludeLineItems>"},
      {"GetAll without lines", [](JournalEntries& c) { c.GetAll({.IncludeLineItems = false, .MaxReturned = 7}); },
       "<MaxReturned>7</MaxReturned>"},
      {"GetByAccountAndEntity",
       [](JournalEntries& c) { c.GetByAccountAndEntity("Rent", false, "Harbour", true, {.MaxReturned = 5}); },
       "<MaxReturned>5</MaxReturned><EntityFilter><FullNameWithChildren>Harbour</FullNameWithChildren>"
       "</EntityFilter><AccountFilter><FullName>Rent</FullName></AccountFilter>"
       "<IncludeLineItems>true</IncludeLineItems>"},
      {"GetByAccountAndEntity, Null lines",
       [](JournalEntries& c) {
         c.GetByAccountAndEntity("Rent", true, "", false, {.IncludeLineItems = Variant::Null()});
       },
       "<EntityFilter><FullName></FullName></EntityFilter><AccountFilter><FullNameWithChildren>Rent</"
       "FullNameWithChildren>"
       "</AccountFilter>"},
      {"GetByEntity",
       [](JournalEntries& c) {
         c.GetByEntity(Names{"A", "B"}, false, {.MaxReturned = 10});
       },
       "<EntityFilter><FullName>A</FullName><FullName>B</FullName></EntityFilter>"
       "<IncludeLineItems>true</IncludeLineItems>"},
      {"GetBySingleAccount", [](JournalEntries& c) { c.GetBySingleAccount("Rent", true, {.IncludeLineItems = false}); },
       "<AccountFilter><FullNameWithChildren>Rent</FullNameWithChildren></AccountFilter>"},
      {"GetByRefNumber", [](JournalEntries& c) { c.GetByRefNumber("A", "", {.MaxReturned = 2}); },
       "<MaxReturned>2</MaxReturned><RefNumberRangeFilter><FromRefNumber>A</FromRefNumber><ToRefNumber></ToRefNumber>"
       "</RefNumberRangeFilter><IncludeLineItems>true</IncludeLineItems>"},
      {"GetByRefNumberMatch",
       [](JournalEntries& c) { c.GetByRefNumberMatch("J-", fwMatchStartsWith, {.IncludeLineItems = false}); },
       "<RefNumberFilter><MatchCriterion>StartsWith</MatchCriterion><RefNumber>J-</RefNumber></RefNumberFilter>"},
      {"GetByDateSpan",
       [](JournalEntries& c) {
         c.GetByDateSpan(automation::Date::FromParts(2024, 1, 1), automation::Date::FromParts(2024, 1, 31));
       },
       "<TxnDateRangeFilter><FromTxnDate>2024-01-01</FromTxnDate><ToTxnDate>2024-01-31</ToTxnDate>"
       "</TxnDateRangeFilter><IncludeLineItems>true</IncludeLineItems>"},
      {"GetByDateMacro", [](JournalEntries& c) { c.GetByDateMacro(ThisMonthToDate, {.MaxReturned = 3}); },
       "<MaxReturned>3</MaxReturned><TxnDateRangeFilter><DateMacro>ThisMonthToDate</DateMacro></TxnDateRangeFilter>"
       "<IncludeLineItems>true</IncludeLineItems>"},
  };
  for (const auto& c : cases) {
    processor->Answer(ResponseOf(test_support::StatusElement("JournalEntryQueryRs", "1", "None")));
    c.query(*entries);
    EXPECT_EQ(test_support::MessagesIn(processor->Calls().back().request),
              "<JournalEntryQueryRq>" + c.elements + "</JournalEntryQueryRq>")
        << c.name;
    EXPECT_EQ(entries->Errors()->Count(), 0) << c.name;
  }
}

TEST_F(JournalEntriesTest, TheNameQueriesRefuseABadListOfNamesBeforeSending) {
  using Names = automation::BoundedArray<std::string>;
  entries->Add();
  EXPECT_EQ(entries->GetByEntity(Names(), false), errors::EmptyArray.number);
  EXPECT_EQ(entries->Errors()->Item(Variant(1))->Field(), "GetByEntity");
  EXPECT_EQ(entries->Count(), 0);
  EXPECT_EQ(entries->GetByAccount(Names{"A", "B"}, true), errors::OneNameWithChildren.number);
  EXPECT_EQ(entries->Errors()->Item(Variant(1))->Field(), "JournalEntry");
  EXPECT_EQ(entries->Errors()->Count(), 1);
  EXPECT_TRUE(processor->Calls().empty());
}

// A late-bound client's array that was never sized is refused by the query
// as an early-bound one is, not by the conversion of its argument.
TEST_F(JournalEntriesTest, TheNameQueriesRefuseAnArrayNeverSizedLateBound) {
  for (const char* query : {"GetByEntity", "GetByAccount"}) {
    SCOPED_TRACE(query);
    const Variant result = automation::Invoke(entries, query, {Variant(automation::VariantArray()), Variant(false)});
    EXPECT_EQ(result.ToLong(), errors::EmptyArray.number);
    ASSERT_EQ(entries->Errors()->Count(), 1);
    EXPECT_EQ(entries->Errors()->Item(Variant(1))->Field(), query);
  }
  EXPECT_TRUE(processor->Calls().empty());
}

// What a query answers of an entry: its header, and its lines when asked for.
std::string QueryAnswer(const std::string& lines) {
  return ResponseOf(
      {.message = "JournalEntryQueryRs",
       .ret = "<JournalEntryRet><TxnID>7-1</TxnID><EditSequence>3</EditSequence><TxnDate>2024-05-31</TxnDate>"
              "<RefNumber>J-7</RefNumber>" +
              lines + "</JournalEntryRet>",
       .requestID = ""});
}

constexpr const char* kStoredLines =
    "<JournalDebitLine><TxnLineID>L-1</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef>"
    "<Amount>5.00</Amount></JournalDebitLine><JournalCreditLine><TxnLineID>L-2</TxnLineID><AccountRef>"
    "<FullName>Checking</FullName></AccountRef><Amount>5.00</Amount></JournalCreditLine>";

constexpr const char* kReloadRequest =
    "<JournalEntryQueryRq><TxnID>7-1</TxnID><IncludeLineItems>true</IncludeLineItems></JournalEntryQueryRq>";

// Read without its lines, an entry reads them on the first read of Lines,
// once, through the company's master journal entries, and stays the member
// it was; the master's Errors stay as its last query left them.
TEST_F(JournalEntriesTest, AnEntryReadWithoutItsLinesReadsThemOnceThroughTheMaster) {
  const auto master = company->Collection(CompanyCollection::JournalEntries).As<JournalEntries>();
  ASSERT_NE(master, nullptr);
  processor->Answer(ResponseOf(test_support::StatusElement("JournalEntryQueryRs", "3120", "No such entry")));
  EXPECT_EQ(master->GetByTxnID("9-9"), nullptr);
  processor->Answer(QueryAnswer(""));
  ASSERT_EQ(entries->GetAll({.IncludeLineItems = false}), 1);
  const Ref<JournalEntry> entry = entries->Item(Variant(1));
  // Its checks and its remaining amount look at no lines and ask for none.
  EXPECT_TRUE(entry->Validate());
  EXPECT_EQ(entry->RemainingAmount(), Currency());
  EXPECT_EQ(processor->Calls().size(), 2u);

  processor->Answer(QueryAnswer(kStoredLines));
  const Ref<JournalEntryLines> lines = entry->Lines();
  ASSERT_EQ(processor->Calls().size(), 3u);
  EXPECT_EQ(test_support::MessagesIn(processor->Calls()[2].request), kReloadRequest);
  ASSERT_EQ(lines->Count(), 2);
  EXPECT_EQ(lines->Item(Variant(2))->Account(), "Checking");
  EXPECT_EQ(lines->ObjectState(), foObjectStateClean);
  EXPECT_EQ(entry->ObjectState(), foObjectStateClean);
  EXPECT_EQ(test_support::ErrorNumbers(*master->Errors()), std::vector<int32_t>{3120});
  EXPECT_EQ(master->Count(), 0);
  EXPECT_EQ(entries->Item(Variant("7-1")).get(), entry.get());

  EXPECT_EQ(entry->Lines()->Count(), 2);
  EXPECT_EQ(processor->Calls().size(), 3u);
}

// The entry was deleted since it was read: the read of its lines fails, and
// the next read asks again.
TEST_F(JournalEntriesTest, AnEntryGoneSinceItWasReadFailsTheReadOfItsLines) {
  processor->Answer(QueryAnswer(""));
  const Ref<JournalEntry> entry = entries->GetByTxnID("7-1", {.IncludeLineItems = false});
  ASSERT_NE(entry, nullptr);
  processor->Answer(ResponseOf(test_support::StatusElement("JournalEntryQueryRs", "3120", "No such entry")));
  try {
    entry->Lines();
    ADD_FAILURE() << "the lines of an entry that is gone were read";
  } catch (const automation::ComError& error) {
    EXPECT_EQ(error.Number(), automation::errors::ObjectVariableNotSet);
    EXPECT_EQ(error.Source(), "JournalEntry");
  }
  EXPECT_EQ(entry->LineSet().Count(), 0u);
  EXPECT_EQ(entry->RefNumber(), "J-7");

  processor->Answer(QueryAnswer(kStoredLines));
  EXPECT_EQ(entry->Lines()->Count(), 2);
  EXPECT_EQ(processor->Calls().size(), 3u);
  EXPECT_EQ(test_support::MessagesIn(processor->Calls()[2].request), kReloadRequest);
}

// An entry stored without lines is read once: its lines count as read then.
TEST_F(JournalEntriesTest, AnEntryStoredWithoutLinesIsReadAgainOnlyOnce) {
  processor->Answer(QueryAnswer(""));
  const Ref<JournalEntry> entry = entries->GetByTxnID("7-1", {.IncludeLineItems = false});
  ASSERT_NE(entry, nullptr);
  processor->Answer(QueryAnswer(""));
  EXPECT_EQ(entry->Lines()->Count(), 0);
  EXPECT_EQ(entry->Lines()->Count(), 0);
  EXPECT_EQ(processor->Calls().size(), 2u);
  // A record made by Add has its lines from the start.
  EXPECT_EQ(entries->Add()->Lines()->Count(), 0);
  EXPECT_EQ(processor->Calls().size(), 2u);
}

}  // namespace
}  // namespace pellamor
