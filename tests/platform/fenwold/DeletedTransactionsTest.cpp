// The query for deleted transactions: the transactions of the types asked
// for that were deleted, bounded by the time of deletion, and never one that
// was only voided or of another type.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DeletedTransactionsTest : public KnownCompanyTest {
protected:
  // Adds a balanced journal entry and returns its TxnID.
  std::string AddEntry(std::string_view ref) {
    return Find(Send("<JournalEntryAddRq><JournalEntryAdd><TxnDate>2024-03-01</TxnDate><RefNumber>" +
                     std::string(ref) +
                     "</RefNumber><JournalDebitLine><AccountRef><FullName>Wages</FullName></AccountRef>"
                     "<Amount>10.00</Amount></JournalDebitLine><JournalCreditLine><AccountRef><FullName>Checking"
                     "</FullName></AccountRef><Amount>10.00</Amount></JournalCreditLine></JournalEntryAdd>"
                     "</JournalEntryAddRq>"),
                "//TxnID");
  }

  // Deletes ("Del") or voids ("Void") the journal entry.
  void Remove(const std::string& how, const std::string& txnId) {
    Send("<Txn" + how + "Rq><Txn" + how + "Type>JournalEntry</Txn" + how + "Type><TxnID>" + txnId + "</TxnID></Txn" +
         how + "Rq>");
  }

  // The TxnIDs that the query answers with the filter, in order.
  std::vector<std::string> Deleted(const std::string& types, const std::string& filter = {}) {
    const std::string answer = Send("<TxnDeletedQueryRq>" + types + filter + "</TxnDeletedQueryRq>", "2.0");
    std::vector<std::string> ids;
    pugi::xml_document doc;
    doc.load_string(answer.c_str());
    for (pugi::xml_node ret : doc.child("TxnDeletedQueryRs").children("TxnDeletedRet"))
      ids.emplace_back(ret.child_value("TxnID"));
    return ids;
  }
};

TEST_F(DeletedTransactionsTest, ADeletedTransactionIsAnsweredWithItsTypeTimesAndReference) {
  const std::string txnId = AddEntry("JE-1");
  Remove("Del", txnId);
  const std::string answer =
      Send("<TxnDeletedQueryRq><TxnDelType>JournalEntry</TxnDelType></TxnDeletedQueryRq>", "2.0");
  EXPECT_EQ(Find(answer, "/TxnDeletedQueryRs/@statusCode"), "0");
  EXPECT_EQ(Find(answer, "//TxnDeletedRet/TxnDelType"), "JournalEntry");
  EXPECT_EQ(Find(answer, "//TxnDeletedRet/TxnID"), txnId);
  EXPECT_EQ(Find(answer, "//TxnDeletedRet/RefNumber"), "JE-1");
  EXPECT_FALSE(Find(answer, "//TxnDeletedRet/TimeCreated").empty());
  EXPECT_FALSE(Find(answer, "//TxnDeletedRet/TimeDeleted").empty());
}

// A transaction without a reference number has none to show once deleted.
TEST_F(DeletedTransactionsTest, ADeletedTransactionWithoutAReferenceIsAnsweredWithoutOne) {
  Remove("Del", AddEntry(""));
  const std::string answer =
      Send("<TxnDeletedQueryRq><TxnDelType>JournalEntry</TxnDelType></TxnDeletedQueryRq>", "2.0");
  EXPECT_EQ(Count(answer, "//TxnDeletedRet"), 1) << answer;
  EXPECT_EQ(Count(answer, "//TxnDeletedRet/RefNumber"), 0) << answer;
}

// Only deletions count, of the types asked for, within the dates; none
// found is the status of no match.
TEST_F(DeletedTransactionsTest, DeletionsAreFoundByTypeAndTime) {
  const std::string first = AddEntry("JE-1");
  const std::string voided = AddEntry("JE-2");
  const std::string second = AddEntry("JE-3");
  Remove("Del", first);
  clock_.Sleep(86'400'000);
  Remove("Void", voided);
  Remove("Del", second);
  const std::string entries = "<TxnDelType>JournalEntry</TxnDelType>";
  EXPECT_THAT(Deleted(entries), ElementsAre(first, second));
  EXPECT_THAT(Deleted("<TxnDelType>Invoice</TxnDelType>" + entries), ElementsAre(first, second));
  EXPECT_THAT(Deleted(entries, "<DeletedDateRangeFilter><FromDeletedDate>2024-03-15</FromDeletedDate>"
                               "</DeletedDateRangeFilter>"),
              ElementsAre(second));
  EXPECT_THAT(Deleted(entries, "<DeletedDateRangeFilter><ToDeletedDate>2024-03-14</ToDeletedDate>"
                               "</DeletedDateRangeFilter>"),
              ElementsAre(first));
  EXPECT_THAT(Deleted("<TxnDelType>Invoice</TxnDelType>"), IsEmpty());
  EXPECT_EQ(Find(Send("<TxnDeletedQueryRq><TxnDelType>Invoice</TxnDelType></TxnDeletedQueryRq>", "2.0"),
                 "//@statusCode"),
            "1");
}

// A query that names no type, a type the product keeps no transactions of,
// or an element it does not know is refused whole.
TEST_F(DeletedTransactionsTest, AQueryWithoutAKnownTypeIsRefused) {
  for (const char* types : {"", "<TxnDelType>Customer</TxnDelType>", "<TxnDelType>Invoice</TxnDelType><Nope/>"}) {
    EXPECT_THAT([&] { Send(std::string("<TxnDeletedQueryRq>") + types + "</TxnDeletedQueryRq>", "2.0"); },
                ::testing::Throws<automation::ComError>())
        << types;
  }
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
