// Journal entries in the product: adds that must balance, queries by TxnID,
// reference number, dates, names and accounts, header modifies, voids and
// deletions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/fenwold/CompanyFile.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

using ::testing::ElementsAre;

// Builds one debit or credit line. What is passed as more goes in as it stands after the Amount,
// so it has to be finished elements such as an EntityRef or a Memo. Nothing is escaped here, so
// names and amounts must not hold XML markup characters.
std::string Line(bool debit, std::string_view account, std::string_view amount, std::string_view more = {}) {
  const std::string tag = debit ? "JournalDebitLine" : "JournalCreditLine";
  return "<" + tag + "><AccountRef><FullName>" + std::string(account) + "</FullName></AccountRef><Amount>" +
         std::string(amount) + "</Amount>" + std::string(more) + "</" + tag + ">";
}

// Puts the header elements ahead of the lines and keeps the lines in the order given. Either part
// may be empty, and nothing here checks the balance, so the same helper serves for requests that
// must be refused.
std::string Add(std::string_view header, std::string_view lines) {
  return "<JournalEntryAddRq requestID=\"1\"><JournalEntryAdd>" + std::string(header) + std::string(lines) +
         "</JournalEntryAdd></JournalEntryAddRq>";
}

// With empty filters the request asks for all entries, which the tests use to see what the file
// holds.
std::string Query(std::string_view filters) {
  return "<JournalEntryQueryRq>" + std::string(filters) + "</JournalEntryQueryRq>";
}

class JournalEntriesTest : public KnownCompanyTest {
protected:
  // Adds a balanced entry of two lines and returns its TxnID.
  std::string AddEntry(std::string_view date, std::string_view ref, std::string_view amount,
                       std::string_view debitMore = {}) {
    // The one amount goes on both the Wages debit and the Checking credit, so the entry balances
    // whatever the caller passes. The extra elements go on the debit line only, and the debit
    // comes first.
    const std::string answer = Send(Add("<TxnDate>" + std::string(date) + "</TxnDate><RefNumber>" +
                                            std::string(ref) + "</RefNumber>",
                                        Line(true, "Wages", amount, debitMore) + Line(false, "Checking", amount)));
    // An EXPECT is used because gtest's ASSERT macros need a function that returns void. After a
    // failed add the test therefore goes on with whatever TxnID was found, and the whole answer is
    // printed to show why.
    EXPECT_EQ(Find(answer, "//@statusCode"), "0") << answer;
    return Find(answer, "//JournalEntryRet/TxnID");
  }
};

// The credit is sent first and the debits after it, so an answer that put debits first would be
// caught. The amounts balance as 60.50 + 39.50 = 100.
TEST_F(JournalEntriesTest, ABalancedAddIsKeptWithItsHeaderAndLinesInTheirOrder) {
  const std::string answer =
      Send(Add("<TxnDate>2024-03-01</TxnDate><RefNumber>JE-1</RefNumber><Memo>Wages accrued</Memo>",
               Line(false, "Checking", "100") + Line(true, "Wages", "60.5", "<Memo>Dana</Memo><EntityRef><FullName>"
                                                                           "Dana Whitfield</FullName></EntityRef>") +
                   Line(true, "Wages", "39.50", "<ClassRef><FullName>Retail:Online</FullName></ClassRef>")));
  EXPECT_EQ(Find(answer, "/JournalEntryAddRs/@requestID"), "1");
  EXPECT_EQ(Find(answer, "//@statusCode"), "0");
  const std::string txnId = Find(answer, "//JournalEntryRet/TxnID");
  // The query below is built from this ID, so the test stops here without one.
  ASSERT_FALSE(txnId.empty());

  // The entry is read back by a second request, so the checks are on what was kept and not on the
  // answer to the add. Lines have to be asked for, or the answer holds the header alone.
  const std::string stored = Send(Query("<TxnID>" + txnId + "</TxnID><IncludeLineItems>true</IncludeLineItems>"));
  pugi::xml_document doc;
  doc.load_string(stored.c_str());
  // In pugixml a missing child is a null node whose own children are empty, so an unexpected
  // answer fails the comparisons below instead of crashing.
  const pugi::xml_node ret = doc.child("JournalEntryQueryRs").child("JournalEntryRet");
  std::vector<std::string> tags;
  for (pugi::xml_node child : ret.children()) tags.emplace_back(child.name());
  // ElementsAre wants exactly these elements in this order, so a new header element in the answer
  // has to be added here too.
  EXPECT_THAT(tags, ElementsAre("TxnID", "TimeCreated", "TimeModified", "EditSequence", "TxnNumber", "TxnDate",
                                "RefNumber", "Memo", "JournalCreditLine", "JournalDebitLine", "JournalDebitLine"));
  EXPECT_EQ(std::string(ret.child_value("Memo")), "Wages accrued");
  // This finds the first debit, the 60.5 one with the name on it; its next sibling further down is
  // the 39.50 debit with the class.
  const pugi::xml_node debit = ret.child("JournalDebitLine");
  // Sent as 60.5, the amount is answered with two decimals.
  EXPECT_EQ(std::string(debit.child_value("Amount")), "60.50");
  EXPECT_EQ(std::string(debit.child("AccountRef").child_value("FullName")), "Wages");
  EXPECT_EQ(std::string(debit.child("EntityRef").child_value("FullName")), "Dana Whitfield");
  EXPECT_FALSE(std::string(debit.child_value("TxnLineID")).empty());
  EXPECT_EQ(std::string(debit.next_sibling().child("ClassRef").child_value("FullName")), "Retail:Online");
}

TEST_F(JournalEntriesTest, AnEntryWhoseDebitsAndCreditsDifferIsRefusedAndNotKept) {
  // The first case is out by a single cent. The second has no debit at all, and its debits are
  // reported as 0.00.
  const struct {
    std::string lines;
    std::string message;
  } cases[] = {
      {Line(true, "Wages", "100") + Line(false, "Checking", "99.99"), "(100.00) and credits (99.99)"},
      {Line(false, "Checking", "5"), "(0.00) and credits (5.00)"},
  };
  for (const auto& c : cases) {
    const std::string answer = Send(Add("<RefNumber>Bad</RefNumber>", c.lines));
    EXPECT_EQ(Find(answer, "//@statusCode"), std::to_string(status::NotInBalance)) << c.lines;
    EXPECT_EQ(Find(answer, "//@statusSeverity"), "Error");
    // The cases hold only the end of the message, so the first one is matched as "Its debits
    // (100.00) and credits (99.99)".
    EXPECT_THAT(Find(answer, "//@statusMessage"), ::testing::HasSubstr("Fenwold error message: Its debits " + c.message));
  }
  // Status 1 is the answer when no entry matches, so neither refused entry was kept.
  EXPECT_EQ(Find(Send(Query("")), "//@statusCode"), "1");
}

TEST_F(JournalEntriesTest, LinesAreChecked) {
  // Each case spoils one thing in the debit line, which is then paired with a credit of 1. The
  // cases of -1 and 0.0001 do not balance against it either, yet the amount's own status is
  // expected, so a change that checked the balance first would fail here.
  const struct {
    std::string line;
    int32_t status;
  } cases[] = {
      {Line(true, "No Such Account", "1"), status::InvalidReference},
      {Line(true, "Wages", "1", "<EntityRef><FullName>Nobody</FullName></EntityRef>"), status::InvalidReference},
      {Line(true, "Wages", "1", "<ClassRef><FullName>Nothing</FullName></ClassRef>"), status::InvalidReference},
      {Line(true, "Wages", "-1"), status::AmountOutOfRange},
      {Line(true, "Wages", "0.0001"), status::AmountOutOfRange},
  };
  for (const auto& c : cases) {
    const std::string answer = Send(Add("", c.line + Line(false, "Checking", "1")));
    EXPECT_EQ(Find(answer, "//@statusCode"), std::to_string(c.status)) << c.line;
  }
  // The reference number has twelve characters, and the entry has no lines, but the length is what
  // must be reported.
  const std::string longRef = Send(Add("<RefNumber>123456789012</RefNumber>", ""));
  EXPECT_EQ(Find(longRef, "//@statusCode"), std::to_string(status::TextTooLong));
}

TEST_F(JournalEntriesTest, QueriesSelectByTheirFilters) {
  // The first entry names nobody, the second a job under a customer, the third another name, so
  // the name filters can tell them apart.
  AddEntry("2024-01-10", "A-1", "10");
  AddEntry("2024-02-10", "A-2", "20", "<EntityRef><FullName>Acme:Harbour Job</FullName></EntityRef>");
  AddEntry("2024-03-10", "B-1", "30", "<EntityRef><FullName>Ironbridge Supply</FullName></EntityRef>");

  // Both ends of a range count: 2024-03-10 takes in B-1, and A-2 to B-1 returns both. The modified
  // filters go by the time of the change and not by TxnDate, so the January entry passes a start
  // of 2024-03-14. FullName alone does not reach the job under Acme, FullNameWithChildren does.
  // The account filter finds Checking on the credit lines, and "a-" matches A-1 and A-2 whatever
  // the case.
  const struct {
    std::string filters;
    // The order counts as well: the filter that names Ironbridge Supply first still expects A-2
    // before B-1.
    std::vector<std::string> refs;
  } cases[] = {
      {"", {"A-1", "A-2", "B-1"}},
      {"<MaxReturned>2</MaxReturned>", {"A-1", "A-2"}},
      {"<RefNumber>B-1</RefNumber>", {"B-1"}},
      {"<TxnDateRangeFilter><FromTxnDate>2024-02-01</FromTxnDate><ToTxnDate>2024-03-10</ToTxnDate>"
       "</TxnDateRangeFilter>",
       {"A-2", "B-1"}},
      {"<ModifiedDateRangeFilter><FromModifiedDate>2024-03-14</FromModifiedDate></ModifiedDateRangeFilter>",
       {"A-1", "A-2", "B-1"}},
      {"<ModifiedDateRangeFilter><ToModifiedDate>2024-03-13</ToModifiedDate></ModifiedDateRangeFilter>", {}},
      {"<EntityFilter><FullName>Acme</FullName></EntityFilter>", {}},
      {"<EntityFilter><FullNameWithChildren>Acme</FullNameWithChildren></EntityFilter>", {"A-2"}},
      {"<EntityFilter><FullName>Ironbridge Supply</FullName><FullName>Acme:Harbour Job</FullName></EntityFilter>",
       {"A-2", "B-1"}},
      {"<AccountFilter><FullName>Checking</FullName></AccountFilter>", {"A-1", "A-2", "B-1"}},
      {"<RefNumberFilter><MatchCriterion>StartsWith</MatchCriterion><RefNumber>a-</RefNumber></RefNumberFilter>",
       {"A-1", "A-2"}},
      {"<RefNumberFilter><MatchCriterion>EndsWith</MatchCriterion><RefNumber>1</RefNumber></RefNumberFilter>",
       {"A-1", "B-1"}},
      {"<RefNumberRangeFilter><FromRefNumber>A-2</FromRefNumber><ToRefNumber>B-1</ToRefNumber>"
       "</RefNumberRangeFilter>",
       {"A-2", "B-1"}},
  };
  for (const auto& c : cases) {
    const std::string answer = Send(Query(c.filters));
    EXPECT_EQ(RefNumbers(answer), c.refs) << c.filters;
    EXPECT_EQ(Find(answer, "//@statusCode"), c.refs.empty() ? "1" : "0") << c.filters;
  }
}

TEST_F(JournalEntriesTest, LinesAreAnsweredOnlyWhenAskedFor) {
  const std::string txnId = AddEntry("2024-01-10", "A-1", "10");
  EXPECT_EQ(Count(Send(Query("<TxnID>" + txnId + "</TxnID>")), "//JournalDebitLine"), 0);
  EXPECT_EQ(Count(Send(Query("<TxnID>" + txnId + "</TxnID><IncludeLineItems>false</IncludeLineItems>")),
                  "//JournalDebitLine"),
            0);
  // Lines can be asked for without a TxnID too; the one entry in the file has one debit line.
  EXPECT_EQ(Count(Send(Query("<IncludeLineItems>true</IncludeLineItems>")), "//JournalDebitLine"), 1);
  EXPECT_EQ(Find(Send(Query("<TxnID>80000099-1</TxnID>")), "//@statusCode"), std::to_string(status::NotFound));
}

TEST_F(JournalEntriesTest, AModifyChangesTheHeaderUnderTheCurrentEditSequence) {
  // The entry starts with an empty reference number, and the modify below supplies one.
  const std::string txnId = AddEntry("2024-01-10", "", "10");
  const std::string before = Send(Query("<TxnID>" + txnId + "</TxnID>"));
  const std::string editSequence = Find(before, "//EditSequence");
  // The edit sequence just read must go back with the change. Memo is sent ahead of RefNumber
  // here, while the answer is expected to give RefNumber first.
  const std::string mod = "<JournalEntryModRq><JournalEntryMod><TxnID>" + txnId + "</TxnID><EditSequence>" +
                          editSequence + "</EditSequence><Memo>Corrected</Memo><RefNumber>JE-9</RefNumber>"
                          "</JournalEntryMod></JournalEntryModRq>";
  const std::string answer = Send(mod);
  EXPECT_EQ(Find(answer, "//@statusCode"), "0");
  EXPECT_NE(Find(answer, "//EditSequence"), editSequence);
  pugi::xml_document doc;
  doc.load_string(answer.c_str());
  std::vector<std::string> tags;
  // The first child of the document is the response, and its first child is the entry.
  for (pugi::xml_node child : doc.first_child().first_child().children()) tags.emplace_back(child.name());
  // The modify sent no lines, yet the answer carries both, so changing the header leaves them in
  // place, and they come without being asked for.
  EXPECT_THAT(tags, ElementsAre("TxnID", "TimeCreated", "TimeModified", "EditSequence", "TxnNumber", "TxnDate",
                                "RefNumber", "Memo", "JournalDebitLine", "JournalCreditLine"));
  // The first modify gave the entry a new edit sequence, so the same request now carries an old
  // one and is refused.
  EXPECT_EQ(Find(Send(mod), "//@statusCode"), std::to_string(status::StaleEditSequence));
}

TEST_F(JournalEntriesTest, AVoidedEntryStaysWithNoAmountsAndADeletedOneIsGone) {
  const std::string voided = AddEntry("2024-01-10", "V-1", "10");
  const std::string deleted = AddEntry("2024-01-11", "D-1", "20");

  const std::string voidAnswer = Send("<TxnVoidRq requestID=\"1\"><TxnVoidType>JournalEntry</TxnVoidType><TxnID>" +
                                      voided + "</TxnID></TxnVoidRq>");
  EXPECT_EQ(Find(voidAnswer, "//@statusCode"), "0");
  EXPECT_EQ(Find(voidAnswer, "//TxnID"), voided);
  const std::string afterVoid = Send(Query("<TxnID>" + voided + "</TxnID><IncludeLineItems>1</IncludeLineItems>"));
  // The entry was added without a memo, so the mark stands alone.
  EXPECT_EQ(Find(afterVoid, "//Memo"), "VOID:");
  // Both sides go to 0.00, so the voided entry still balances.
  EXPECT_EQ(Find(afterVoid, "//JournalDebitLine/Amount"), "0.00");
  EXPECT_EQ(Find(afterVoid, "//JournalCreditLine/Amount"), "0.00");

  const std::string del = "<TxnDelRq requestID=\"1\"><TxnDelType>JournalEntry</TxnDelType><TxnID>" + deleted +
                          "</TxnID></TxnDelRq>";
  EXPECT_EQ(Find(Send(del), "//@statusCode"), "0");
  // The voided entry is still listed under its reference number; only the deleted one has left.
  EXPECT_THAT(RefNumbers(Send(Query(""))), ElementsAre("V-1"));
  EXPECT_EQ(Find(Send(del), "//@statusCode"), std::to_string(status::NotFound));
}

TEST_F(JournalEntriesTest, AnAccountThatAnEntryNamesCannotBeDeletedUntilTheEntryIs) {
  const std::string txnId = AddEntry("2024-01-10", "A-1", "10");
  const std::string checking = Find(Send("<AccountQueryRq><FullName>Checking</FullName></AccountQueryRq>"), "//ListID");
  const std::string listDel =
      "<ListDelRq><ListDelType>Account</ListDelType><ListID>" + checking + "</ListID></ListDelRq>";
  // The entry's credit line names Checking, which is enough to hold the account.
  EXPECT_EQ(Find(Send(listDel), "//@statusCode"), std::to_string(status::InUse));
  // This answer is not checked here; if the entry stayed, the same account deletion repeated below
  // would be refused again.
  Send("<TxnDelRq><TxnDelType>JournalEntry</TxnDelType><TxnID>" + txnId + "</TxnID></TxnDelRq>");
  EXPECT_EQ(Find(Send(listDel), "//@statusCode"), "0");
}

// An application's custom field on a journal entry is stored under the entry's
// TxnID and answered with the entry when its owner is asked for; a TxnID of no
// entry is an invalid reference; the value goes with the entry.
TEST_F(JournalEntriesTest, ACustomFieldValueIsKeptForAnEntryThatExistsAndGoesWithIt) {
  const std::string guid = "{2C9E4B17-6A3D-4E80-B5F2-8D1A7C0E3B64}";
  // The field is defined for journal entries before any value is given for it.
  Send("<DataExtDefAddRq><DataExtDefAdd><OwnerID>" + guid +
       "</OwnerID><DataExtName>Approver</DataExtName><DataExtType>STR255TYPE</DataExtType>"
       "<AssignToObject>JournalEntry</AssignToObject></DataExtDefAdd></DataExtDefAddRq>");
  const std::string txnId = AddEntry("2024-03-02", "CF-1", "5.00");
  // The two requests differ only in the TxnID, so the entry's existence alone decides between
  // them.
  const auto valueFor = [&](const std::string& target) {
    return Send("<DataExtAddRq><DataExtAdd><OwnerID>" + guid +
                "</OwnerID><DataExtName>Approver</DataExtName><TxnDataExtType>JournalEntry</TxnDataExtType><TxnID>" +
                target + "</TxnID><DataExtValue>Dana</DataExtValue></DataExtAdd></DataExtAddRq>");
  };
  EXPECT_EQ(Find(valueFor(txnId), "//@statusCode"), "0");
  EXPECT_EQ(Find(valueFor("80000099-1"), "//@statusCode"), std::to_string(status::InvalidReference));
  // The query names the owner, since custom fields are answered for the owner asked for.
  const std::string answer = Send(Query("<TxnID>" + txnId + "</TxnID><OwnerID>" + guid + "</OwnerID>"));
  EXPECT_EQ(Find(answer, "//JournalEntryRet/DataExtRet/DataExtValue"), "Dana");

  Send("<TxnDelRq><TxnDelType>JournalEntry</TxnDelType><TxnID>" + txnId + "</TxnID></TxnDelRq>");
  // The table is read directly, because a query for the deleted entry could not show values left
  // behind.
  CompanyFile file(CompanyPath());
  auto values = file.Db().Cached("SELECT COUNT(*) FROM custom_field_values WHERE record_id = ?");
  values->Bind(1, txnId);
  // COUNT(*) gives a row even when nothing matches, so a failed step means the statement itself
  // went wrong.
  ASSERT_TRUE(values->Step());
  EXPECT_EQ(values->Integer(0), 0) << "a deleted entry's custom field values are gone";
}

TEST_F(JournalEntriesTest, AFileOfAnOlderSchemaGetsTheTableWhenOpened) {
  {
    // The inner block closes this handle before the file is reopened.
    CompanyFile file(CompanyPath());
    // Dropping the table and setting the schema back to 2 makes the file look like one from before
    // transactions existed. Both are needed, as the recorded number tells what the file still
    // lacks.
    file.Db().Execute("DROP TABLE transactions; UPDATE meta SET value = '2' WHERE key = 'schema'");
  }
  Reopen();
  // The add needs the table, so its success shows that opening the file created it.
  AddEntry("2024-01-10", "A-1", "10");
  EXPECT_THAT(RefNumbers(Send(Query(""))), ElementsAre("A-1"));
}

// A file of schema 3 kept its entries in a table of their own; opened, it
// hands them to the transactions, and numbering goes on after them.
TEST_F(JournalEntriesTest, TheEntriesOfAFileOfSchemaThreeMoveToTheTransactions) {
  // This entry takes number 1, which the last check relies on.
  AddEntry("2024-01-10", "A-1", "10");
  {
    CompanyFile file(CompanyPath());
    // The rows are copied before transactions is dropped, so the old table holds a real entry with
    // its number and stored answer. The schema number goes to 3 last, and reopening then has to
    // move the row back.
    file.Db().Execute(
        "CREATE TABLE journal_entries (txn_id TEXT PRIMARY KEY, txn_number INTEGER NOT NULL, "
        "txn_date TEXT NOT NULL, ref_number TEXT NOT NULL, time_modified TEXT NOT NULL, ret TEXT NOT NULL);"
        "INSERT INTO journal_entries SELECT txn_id, txn_number, txn_date, ref_number, time_modified, ret "
        "FROM transactions; DROP TABLE transactions; UPDATE meta SET value = '3' WHERE key = 'schema'");
  }
  Reopen();
  AddEntry("2024-01-11", "A-2", "10");
  const std::string answer = Send(Query(""));
  EXPECT_THAT(RefNumbers(answer), ElementsAre("A-1", "A-2"));
  // A-1 kept number 1 through the move, so the next entry gets 2; numbering that began afresh
  // would give 1 again.
  EXPECT_EQ(Find(answer, "//JournalEntryRet[RefNumber='A-2']/TxnNumber"), "2");
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
