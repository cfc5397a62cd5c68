// A journal entry's record: its add body and saved form, its reading, what a
// read entry refuses, its checks and the lines it hands out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/JournalEntry.h"
#include "pellamor/transactions/JournalEntryLine.h"
#include "pellamor/transactions/JournalEntryLines.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithLists.h"

namespace pellamor {
namespace {

using automation::ComError;
using automation::Currency;
using automation::New;
using automation::Ref;
using test_support::Body;
using test_support::BodyOf;

// One journal line as the tests below write it. The amount is text that EntryWith parses, and memo
// has a default so that a row can leave it out.
struct GivenLine {
  bool debit;
  const char* account;
  const char* amount;
  const char* memo = "";
};

Ref<JournalEntry> EntryWith(const std::vector<GivenLine>& lines) {
  const auto entry = New<JournalEntry>();
  for (const GivenLine& line : lines)
    entry->Lines()->Add(
        {.Account = line.account, .Amount = Currency::Parse(line.amount), .IsDebit = line.debit, .Memo = line.memo});
  return entry;
}

// Flattens the errors into number and field pairs in the order they are held, so one vector
// comparison checks which errors there are, what they name and their order.
std::vector<std::pair<int32_t, std::string>> ErrorsOf(const pmErrors& errors) {
  std::vector<std::pair<int32_t, std::string>> found;
  for (const auto& error : errors) {
    found.emplace_back(static_cast<int32_t>(error->Number()), error->Field());
  }
  return found;
}

// The credit line stands before the debit line on purpose, so tests can tell the order of reading
// from the order of writing. Both stamps carry a time of day, which the saved form has to drop.
constexpr const char* kRet =
    "<JournalEntryRet><TxnID>12-1</TxnID><TimeCreated>2005-03-04T10:11:12</TimeCreated>"
    "<TimeModified>2005-03-04T10:11:12</TimeModified><EditSequence>77</EditSequence><TxnNumber>4</TxnNumber>"
    "<TxnDate>2005-03-04</TxnDate><RefNumber>J-1</RefNumber><Memo>Rent</Memo>"
    "<JournalCreditLine><TxnLineID>L-2</TxnLineID><AccountRef><FullName>Checking</FullName></AccountRef>"
    "<Amount>50.00</Amount></JournalCreditLine>"
    "<JournalDebitLine><TxnLineID>L-1</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef>"
    "<Amount>50.00</Amount></JournalDebitLine></JournalEntryRet>";

class JournalEntryTest : public test_support::CompanyWithListsTest {};

TEST_F(JournalEntryTest, TheAddBodySendsTheHeaderWithItsMemoThenTheDebitsThenTheCredits) {
  // The sides alternate so that grouping shows: given A, B, C, D, the body must hold debits B and
  // D, then credits A and C, each side in the order given. Both sides total 4.
  const auto entry = EntryWith({{false, "A", "1"}, {true, "B", "2"}, {false, "C", "3"}, {true, "D", "2"}});
  entry->SetTxnDate(automation::Date::FromParts(2024, 5, 6));
  entry->SetRefNumber("J-7");
  entry->SetMemo("Month end");
  // Builds the expected element for one line. Amounts are passed here with two decimals because
  // the body writes them so: the "1" given for A comes out as 1.00.
  const auto line = [](const char* element, const char* account, const char* amount) {
    return std::string("<") + element + "><AccountRef><FullName>" + account + "</FullName></AccountRef><Amount>" +
           amount + "</Amount></" + element + ">";
  };
  EXPECT_EQ(BodyOf(*entry, Body::Add),
            "<TxnDate>2024-05-06</TxnDate><RefNumber>J-7</RefNumber><Memo>Month end</Memo>" +
                line("JournalDebitLine", "B", "2.00") + line("JournalDebitLine", "D", "2.00") +
                line("JournalCreditLine", "A", "1.00") + line("JournalCreditLine", "C", "3.00"));
  // Lines keeps the order the lines were given in.
  EXPECT_EQ(entry->Lines()->Item(automation::Variant(1))->Account(), "A");
  EXPECT_EQ(entry->Lines()->Item(automation::Variant(4))->Account(), "D");
}

TEST_F(JournalEntryTest, AReadEntryIsCleanWithItsLinesAndRefusesChanges) {
  const auto entry = test_support::FromRet<JournalEntry>(kRet);
  EXPECT_EQ(entry->ObjectState(), foObjectStateClean);
  EXPECT_EQ(entry->TxnId(), "12-1");
  EXPECT_EQ(entry->CollectionKey(), "12-1");
  EXPECT_EQ(entry->TxnNumber(), 4);
  EXPECT_EQ(entry->Memo(), "Rent");
  const auto lines = entry->Lines();
  ASSERT_EQ(lines->Count(), 2);
  EXPECT_EQ(lines->ObjectState(), foObjectStateClean);
  EXPECT_FALSE(lines->Item(automation::Variant(1))->IsDebit());
  EXPECT_TRUE(lines->Item(automation::Variant(2))->IsDebit());
  EXPECT_EQ(lines->Item(automation::Variant(2))->TxnLineId(), "L-1");
  EXPECT_EQ(lines->Item(automation::Variant(2))->ObjectState(), foObjectStateClean);
  EXPECT_TRUE(entry->Validate());

  // Caught by hand because EXPECT_THROW would check the type alone, while the number and the
  // source matter here too. The entry and its lines refuse with the same number but name different
  // sources.
  try {
    entry->SetMemo("changed");
    ADD_FAILURE() << "a read entry took a new memo";
  } catch (const ComError& error) {
    EXPECT_EQ(error.Number(), errors::FieldCannotBeModified.number);
    EXPECT_EQ(error.Source(), "Journal Entry");
  }
  try {
    lines->Add({.Account = "Rent"});
    ADD_FAILURE() << "the lines of a read entry took a new line";
  } catch (const ComError& error) {
    EXPECT_EQ(error.Number(), errors::FieldCannotBeModified.number);
    EXPECT_EQ(error.Source(), "JournalEntryLines");
  }
  EXPECT_THROW(BodyOf(*entry, Body::Modify), ComError);
  // A second read replaces the lines.
  xmldom::Document again = xmldom::Document::New();
  ASSERT_TRUE(again.LoadXml(kRet));
  // Parses into the same entry, not a new one: if the lines were appended instead of replaced, the
  // count would be 4.
  entry->ParseRet(again.DocumentElement());
  EXPECT_EQ(entry->Lines()->Count(), 2);
}

// A journal entry keeps only the application's custom fields: values of the
// public owner have nowhere to go, and the read fails on them.
TEST_F(JournalEntryTest, AReadFailsOnCustomFieldValuesOfThePublicOwner) {
  const std::string ret = kRet;
  // Cuts the text before the closing tag and puts the tag back behind the added element, so the
  // only difference from kRet is the custom field value.
  const std::string withPublicValue =
      ret.substr(0, ret.find("</JournalEntryRet>")) +
      "<DataExtRet><OwnerID>0</OwnerID><DataExtName>Region</DataExtName><DataExtType>STR255TYPE</DataExtType>"
      "<DataExtValue>North</DataExtValue></DataExtRet></JournalEntryRet>";
  xmldom::Document document = xmldom::Document::New();
  ASSERT_TRUE(document.LoadXml(withPublicValue));
  EXPECT_THROW(automation::New<JournalEntry>()->ParseRet(document.DocumentElement()), ComError);
}

TEST_F(JournalEntryTest, TheSavedFormKeepsTheDatesOfTheStampsAndWritesTheDebitsFirst) {
  const auto entry = test_support::FromRet<JournalEntry>(kRet);
  const std::string saved = BodyOf(*entry, Body::Saved);
  // Compares everything in front of the first debit line, so a credit line written before it would
  // fail here as well.
  EXPECT_EQ(saved.substr(0, saved.find("<JournalDebitLine>")),
            "<TxnID>12-1</TxnID><TimeCreated>2005-03-04</TimeCreated><TimeModified>2005-03-04</TimeModified>"
            "<EditSequence>77</EditSequence><TxnNumber>4</TxnNumber><TxnDate>2005-03-04</TxnDate>"
            "<RefNumber>J-1</RefNumber><Memo>Rent</Memo>");
  EXPECT_LT(saved.find("<JournalDebitLine>"), saved.find("<JournalCreditLine>"));
}

TEST_F(JournalEntryTest, ValidatesLengthsLinesAndAnExactBalance) {
  using Errors = std::vector<std::pair<int32_t, std::string>>;
  const std::pair<int32_t, std::string> unbalanced{errors::JournalUnbalanced.number, "TotalBalance"};
  // The length cases sit on both sides of each limit: a number of 11 characters passes and 12
  // fails, a memo of 4095 passes and 4096 fails. A failing line is reported with its position,
  // counted from 1, as the field: "2" for the second.
  const struct {
    const char* name;
    std::vector<GivenLine> lines;
    size_t refNumberLength;
    size_t memoLength;
    Errors expected;
  } cases[] = {
      {"balanced", {{true, "Rent", "100"}, {false, "Checking", "100"}}, 11, 4095, {}},
      {"a cent short", {{true, "Rent", "100"}, {false, "Checking", "99.99"}}, 0, 0, {unbalanced}},
      {"a cent", {{true, "Rent", "0.01"}, {false, "Checking", "0"}}, 0, 0, {unbalanced}},
      {"no lines", {}, 0, 0, {{errors::NeedsLine.number, "JournalEntryLines"}}},
      {"long number", {{true, "Rent", "1"}, {false, "Checking", "1"}}, 12, 0,
       {{errors::EntryNumberTooLong.number, "RefNumber"}}},
      {"long memo", {{true, "Rent", "1"}, {false, "Checking", "1"}}, 0, 4096,
       {{errors::MemoTooLong.number, "Memo"}}},
      {"second line fails", {{true, "Rent", "1"}, {false, "", "1"}}, 0, 0,
       {{errors::ValidateFailed.number, "2"}}},
  };
  for (const auto& c : cases) {
    const auto entry = EntryWith(c.lines);
    entry->SetRefNumber(std::string(c.refNumberLength, 'r'));
    entry->SetMemo(std::string(c.memoLength, 'm'));
    // Validate has to run before Errors is read, as the errors compared below are the ones it
    // leaves.
    EXPECT_EQ(entry->Validate(), c.expected.empty()) << c.name;
    EXPECT_EQ(ErrorsOf(*entry->Errors()), c.expected) << c.name;
  }
}

TEST_F(JournalEntryTest, ValidateDropsTheBlankLinesBehindTheLastLineThatSaysSomething) {
  const auto entry = EntryWith({{true, "Rent", "5"}, {false, "", "0"}, {false, "Checking", "5"}, {false, "", "0"},
                                {true, "", "0"}});
  EXPECT_TRUE(entry->Validate());
  EXPECT_EQ(entry->Lines()->Count(), 3);
  // The debit of 5 less credits of 0 and 5 leaves zero.
  EXPECT_EQ(entry->RemainingAmount(), Currency());
  // The blank line between stays and is written as an element without children.
  EXPECT_NE(BodyOf(*entry, Body::Add).find("<JournalCreditLine></JournalCreditLine>"), std::string::npos);
}

// The lines do not know the entry that writes them: its kept add body gives
// way to a changed, added or removed line.
TEST_F(JournalEntryTest, AKeptAddBodyGivesWayToChangedLines) {
  // A function that makes a new entry, not one shared entry: a change such as Clear would
  // otherwise leave nothing for the next case to work on.
  const auto entry = [] { return EntryWith({{true, "Rent", "50.00"}, {false, "Checking", "50.00"}}); };
  const struct {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything and must reach
    // the lines through the entry they are given.
    void (*change)(JournalEntry&);
  } cases[] = {
      {"an amount", [](JournalEntry& e) { e.Lines()->Item(automation::Variant(1))->SetAmount(Currency::Parse("60")); }},
      {"a memo", [](JournalEntry& e) { e.Lines()->Item(automation::Variant(2))->SetMemo("May"); }},
      {"a side", [](JournalEntry& e) { e.Lines()->Item(automation::Variant(2))->SetIsDebit(true); }},
      {"a line added",
       [](JournalEntry& e) { e.Lines()->Add({.Account = "Wages", .Amount = Currency::Parse("5"), .IsDebit = true}); }},
      {"a line removed", [](JournalEntry& e) { e.Lines()->Remove(automation::Variant(1)); }},
      {"every line removed", [](JournalEntry& e) { e.Lines()->Clear(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::ExpectKeptBodyGivesWay<JournalEntry>(entry, c.change, Body::Add);
  }
}

TEST_F(JournalEntryTest, TheLinesAddInFrontOfAPositionRemoveAndRefusePositionsTheyDoNotHave) {
  const auto entry = EntryWith({{true, "A", "1"}, {true, "B", "1"}, {true, "C", "1"}});
  const auto lines = entry->Lines();
  // The order becomes D, A, B, C. Removing position 2 further down takes out A, which moves B up
  // into its place.
  lines->Add({.Account = "D", .Before = int16_t{1}});
  EXPECT_EQ(lines->Item(automation::Variant(1))->Account(), "D");
  EXPECT_EQ(lines->Count(), 4);
  // With four lines, position 5 is refused and not taken as an append, and the count afterwards
  // shows that the refused line was not left behind.
  EXPECT_THROW(lines->Add({.Account = "E", .Before = int16_t{5}}), ComError);
  EXPECT_EQ(lines->Count(), 4);
  EXPECT_FALSE(lines->ItemExists(automation::Variant(5)));
  lines->Remove(automation::Variant(2));
  EXPECT_EQ(lines->Item(automation::Variant(2))->Account(), "B");
  // The remaining amount is debits less credits, and it keeps its sign: 150 - 100 gives 50, and
  // 100 - 150 gives -50.
  EXPECT_EQ(EntryWith({{true, "A", "150"}, {false, "B", "100"}})->RemainingAmount(), Currency::Parse("50"));
  EXPECT_EQ(EntryWith({{true, "A", "100"}, {false, "B", "150"}})->RemainingAmount(), Currency::Parse("-50"));
}

// Lines are counted in 32 bits: a failed line far past 32767 is named by its
// own position.
TEST_F(JournalEntryTest, NamesAFailedLinePastTheSixteenBitRangeByItsPosition) {
  const auto entry = New<JournalEntry>();
  const auto lines = entry->Lines();
  // Large enough that a signed 16-bit position would wrap: 40001 would turn into -25535.
  constexpr int32_t kBlankLines = 40000;
  for (int32_t at = 0; at < kBlankLines; ++at) lines->Add();
  // An amount without an account makes this line fail. Being last and not blank, it also keeps
  // Validate from dropping the 40000 blank lines in front of it.
  lines->Add({.Account = "", .Amount = Currency::Parse("1"), .IsDebit = true});
  EXPECT_FALSE(entry->Validate());
  const auto found = ErrorsOf(*entry->Errors());
  ASSERT_FALSE(found.empty());
  // Looks at the first error only, since the debit of 1 has no credit against it and the test
  // leaves open what else is reported.
  EXPECT_EQ(found[0], std::make_pair(errors::ValidateFailed.number, std::to_string(kBlankLines + 1)));
  EXPECT_EQ(lines->Count(), kBlankLines + 1);
}

}  // namespace
}  // namespace pellamor
