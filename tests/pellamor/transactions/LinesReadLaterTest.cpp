// A transaction read without its lines reads them when a client first asks
// for them, into a record of its own: only the lines move over, so the
// header keeps what the client changed since the read and the answer's
// header is never taken. One table over the record kinds whose lines come
// that way: a bill, a check, an invoice, a journal entry and a sales-tax
// payment check.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pellamor/transactions/BankingTransaction.h"
#include "pellamor/transactions/Invoice.h"
#include "pellamor/transactions/JournalEntry.h"
#include "pellamor/transactions/JournalEntryLines.h"
#include "pellamor/transactions/SalesTaxPaymentCheck.h"
#include "pellamor/transactions/VendorTransaction.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "pellamor/transactions/txnItemLines.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"

namespace pellamor {
namespace lines_read_later {
namespace {

using automation::Ref;
using test_support::FromRet;

// A record read without lines, seen through what the test does with it.
struct ReadRecord {
  std::function<std::string()> memo;
  // Empty for a record that refuses every change once read.
  std::function<void(const std::string&)> setMemo;
  std::function<int32_t()> lineCount;
  std::function<foEnumObjectState()> state;
};

template <class R> ReadRecord Read(const std::string& ret, bool takesEdits, int32_t (*lineCount)(R&)) {
  const Ref<R> record = FromRet<R>(ret);
  ReadRecord read{[record] { return record->Memo(); }, {}, [record, lineCount] { return lineCount(*record); },
                  [record] { return record->ObjectState(); }};
  if (takesEdits) read.setMemo = [record](const std::string& memo) { record->SetMemo(memo); };
  return read;
}

template <class R> int32_t ExpenseLineCount(R& record) { return record.ExpenseLines()->Count(); }
int32_t InvoiceLineCount(Invoice& invoice) { return invoice.ItemLines()->Count(); }
template <class R> int32_t LineCount(R& record) { return record.Lines()->Count(); }

struct Kind {
  const char* name;
  // The record's Ret without lines; the reload's answer adds `line` before its end.
  std::string header;
  std::string line;
  std::function<ReadRecord(const std::string& ret)> read;
};

const std::string kRentLine =
    "<ExpenseLineRet><TxnLineID>8-2</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef>"
    "<Amount>4.00</Amount></ExpenseLineRet>";

const Kind kKinds[] = {
    {"Bill",
     "<BillRet><TxnID>8-1</TxnID><EditSequence>9</EditSequence><VendorRef><FullName>Harbour Estates</FullName>"
     "</VendorRef><TxnDate>2024-05-06</TxnDate><Memo>as read</Memo></BillRet>",
     kRentLine, [](const std::string& ret) { return Read<Bill>(ret, true, &ExpenseLineCount<Bill>); }},
    // A check takes no change once read: its header stays as read.
    {"Check",
     "<CheckRet><TxnID>8-1</TxnID><EditSequence>9</EditSequence><AccountRef><FullName>Checking</FullName>"
     "</AccountRef><TxnDate>2024-05-06</TxnDate><Memo>as read</Memo></CheckRet>",
     kRentLine, [](const std::string& ret) { return Read<Check>(ret, false, &ExpenseLineCount<Check>); }},
    {"Invoice",
     "<InvoiceRet><TxnID>36-1</TxnID><EditSequence>7</EditSequence><CustomerRef><FullName>Dana Whitfield"
     "</FullName></CustomerRef><TxnDate>2003-06-15</TxnDate><Memo>as read</Memo></InvoiceRet>",
     "<InvoiceLineRet><TxnLineID>36-2</TxnLineID><ItemRef><FullName>Labor</FullName></ItemRef>"
     "<Quantity>2</Quantity><Rate>45</Rate><Amount>90.00</Amount></InvoiceLineRet>",
     [](const std::string& ret) { return Read<Invoice>(ret, true, &InvoiceLineCount); }},
    // A journal entry and a sales-tax payment check take no change once read
    // either: the memo stays the one they were read with.
    {"JournalEntry",
     "<JournalEntryRet><TxnID>12-1</TxnID><EditSequence>77</EditSequence><TxnDate>2005-03-04</TxnDate>"
     "<RefNumber>J-1</RefNumber><Memo>as read</Memo></JournalEntryRet>",
     "<JournalDebitLine><TxnLineID>12-2</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef>"
     "<Amount>50.00</Amount></JournalDebitLine>",
     [](const std::string& ret) { return Read<JournalEntry>(ret, false, &LineCount<JournalEntry>); }},
    {"SalesTaxPaymentCheck",
     "<SalesTaxPaymentCheckRet><TxnID>30-1</TxnID><EditSequence>3</EditSequence><TxnDate>2024-03-20</TxnDate>"
     "<BankAccountRef><FullName>Checking</FullName></BankAccountRef><Amount>67.89</Amount>"
     "<RefNumber>ST-1</RefNumber><Memo>as read</Memo></SalesTaxPaymentCheckRet>",
     "<SalesTaxPaymentCheckLineRet><TxnLineID>30-2</TxnLineID><ItemSalesTaxRef><FullName>State Tax</FullName>"
     "</ItemSalesTaxRef><Amount>67.89</Amount></SalesTaxPaymentCheckLineRet>",
     [](const std::string& ret) {
       return Read<SalesTaxPaymentCheck>(ret, false, &LineCount<SalesTaxPaymentCheck>);
     }},
};

class LinesReadLaterTest : public test_support::CompanyWithItemsTest {
protected:
  // The product's answer to the reload: the record as stored now, with a
  // memo changed by someone else since and its line.
  void AnswerTheStoredRecord(const Kind& kind) {
    const std::string type = kind.name;
    std::string stored = kind.header;
    stored.replace(stored.find("as read"), 7, "stored since");
    stored.insert(stored.find("</" + type + "Ret>"), kind.line);
    processor->Answer(test_support::ResponseOf("<" + type +
                                               "QueryRs statusCode=\"0\" statusSeverity=\"Info\" "
                                               "statusMessage=\"Status OK\">" +
                                               stored + "</" + type + "QueryRs>"));
  }
};

TEST_F(LinesReadLaterTest, TheLinesArriveOnceAndTheHeaderStaysAsTheClientLeftIt) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const ReadRecord record = kind.read(kind.header);
    if (record.setMemo) record.setMemo("edited");
    const std::string memo = record.memo();
    const foEnumObjectState state = record.state();
    EXPECT_EQ(state, record.setMemo ? foObjectStateDirty : foObjectStateClean);
    AnswerTheStoredRecord(kind);
    const size_t sent = processor->Calls().size();
    EXPECT_EQ(record.lineCount(), 1);
    ASSERT_EQ(processor->Calls().size(), sent + 1);
    EXPECT_NE(processor->Calls().back().request.find("<IncludeLineItems>true</IncludeLineItems>"), std::string::npos)
        << processor->Calls().back().request;
    EXPECT_EQ(record.memo(), memo);
    EXPECT_EQ(record.state(), state);
    EXPECT_EQ(record.lineCount(), 1);
    EXPECT_EQ(processor->Calls().size(), sent + 1);
  }
}

// The lines moved over tell their new owner of amount changes, as lines
// read with the record do: the bill's amount follows them.
TEST_F(LinesReadLaterTest, LinesMovedOverChangeTheirRecordsAmount) {
  const Kind& bill = kKinds[0];
  const Ref<Bill> record = FromRet<Bill>(bill.header);
  AnswerTheStoredRecord(bill);
  record->ExpenseLines()->Add({.Account = "Rent", .Amount = test_support::Money("3"), .Memo = "June"});
  EXPECT_EQ(record->AmountDue(), test_support::Money("7"));
}

}  // namespace
}  // namespace lines_read_later
}  // namespace pellamor
