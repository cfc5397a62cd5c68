// A transaction made from a row of a load leaves its lines in the row until
// they are first used: the record is made without a line object, and its
// lines then read, count, write and change as lines read with the record
// do. One table over the transaction types that hold lines, each type read
// both ways: from a load, and eagerly from its Ret element.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "pellamor/base/RecordPart.h"
#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/DepositLines.h"
#include "pellamor/transactions/Deposits.h"
#include "pellamor/transactions/InventoryAdjustments.h"
#include "pellamor/transactions/Invoices.h"
#include "pellamor/transactions/JournalEntries.h"
#include "pellamor/transactions/JournalEntryLine.h"
#include "pellamor/transactions/JournalEntryLines.h"
#include "pellamor/transactions/ReceivePayments.h"
#include "pellamor/transactions/invAdjLines.h"
#include "pellamor/transactions/txnAppliedTos.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "pellamor/transactions/txnItemLines.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"

namespace pellamor {
namespace lines_waiting_in_row {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Body;
using test_support::BodyOf;

// One transaction type: its answer of two records with lines, and what the
// test reaches of a record of it.
struct TransactionType {
  const char* name;
  std::string type;  // the query's stem
  std::string rets;  // two Ret elements
  // The first Ret alone, for the record read eagerly.
  std::string firstRet;
  // Loads the answer into a new collection and gives the first member (the
  // collection itself is let go, unless `keep` holds it).
  std::function<Ref<Record>(Ref<automation::Object>& keep)> loadFirst;
  std::function<Ref<Record>(const std::string& ret)> readEagerly;
  // The record's sets of lines, as its collections hold them.
  std::function<std::vector<const record::LineSet*>(Record&)> sets;
  // What a client sees of the lines: each collection's count and a value of each line.
  std::function<std::string(Record&)> seen;
  // A change of the header that a modify of the type writes; none for a type
  // whose header refuses changes once read.
  std::function<void(Record&)> change;
};

template <class Collection> std::function<Ref<Record>(Ref<automation::Object>&)> LoadFirst() {
  return [](Ref<automation::Object>& keep) {
    const auto collection = New<Collection>();
    EXPECT_EQ(collection->GetAll(), 2);
    keep = collection;
    return Ref<Record>(collection->Item(Variant(1)));
  };
}

template <class R> std::function<Ref<Record>(const std::string&)> ReadEagerly() {
  return [](const std::string& ret) { return Ref<Record>(test_support::FromRet<R>(ret)); };
}

// The count and the values of each line of a collection, through Item.
template <class Lines, class Value>
std::string Seen(const Ref<Lines>& lines, Value value) {
  std::string seen = std::to_string(lines->Count()) + ":";
  for (int32_t position = 1; position <= lines->Count(); ++position)
    seen += " " + value(*lines->Item(Variant(position)));
  return seen + ";";
}

std::string Text(automation::Currency amount) { return amount.ToString(); }

// A type whose lines stand in one collection, which `linesOf` of its record gives.
template <class> struct ClassOf;
template <class C, class T> struct ClassOf<T (C::*)() const> { using type = C; };
template <class C, class T> struct ClassOf<T (C::*)()> { using type = C; };
template <auto linesOf> auto LinesOfRecord(Record& record) {
  return (static_cast<typename ClassOf<decltype(linesOf)>::type&>(record).*linesOf)();
}
template <auto linesOf> std::vector<const record::LineSet*> HeldBy(Record& record) {
  return {&LinesOfRecord<linesOf>(record)->HeldLines()};
}
template <auto linesOf, class Value> std::function<std::string(Record&)> SeenThrough(Value value) {
  return [value](Record& record) { return Seen(LinesOfRecord<linesOf>(record), value); };
}

const std::string kCheckRet =
    "<CheckRet><TxnID>4-1</TxnID><EditSequence>4</EditSequence><AccountRef><FullName>Checking</FullName></AccountRef>"
    "<TxnDate>2024-05-06</TxnDate><Amount>35.00</Amount>"
    "<ExpenseLineRet><TxnLineID>4-1-1</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef>"
    "<Amount>5.00</Amount></ExpenseLineRet>"
    "<ItemLineRet><TxnLineID>4-1-2</TxnLineID><ItemRef><FullName>Labor</FullName></ItemRef><Quantity>2</Quantity>"
    "<Cost>15.00</Cost><Amount>30.00</Amount></ItemLineRet></CheckRet>";
const std::string kInvoiceRet =
    "<InvoiceRet><TxnID>9-1</TxnID><EditSequence>2</EditSequence><CustomerRef><FullName>Dana Whitfield</FullName>"
    "</CustomerRef><TxnDate>2024-05-06</TxnDate><Subtotal>45.00</Subtotal>"
    "<InvoiceLineRet><TxnLineID>9-1-1</TxnLineID><ItemRef><FullName>Labor</FullName></ItemRef><Desc>Consulting</Desc>"
    "<Quantity>2</Quantity><Rate>15.00</Rate><Amount>30.00</Amount></InvoiceLineRet>"
    "<InvoiceLineRet><TxnLineID>9-1-2</TxnLineID><ItemRef><FullName>Labor</FullName></ItemRef><Quantity>1</Quantity>"
    "<Rate>15.00</Rate><Amount>15.00</Amount></InvoiceLineRet></InvoiceRet>";
const std::string kEntryRet =
    "<JournalEntryRet><TxnID>7-1</TxnID><EditSequence>3</EditSequence><TxnDate>2024-05-31</TxnDate>"
    "<JournalDebitLine><TxnLineID>L-1</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef>"
    "<Amount>5.00</Amount></JournalDebitLine><JournalCreditLine><TxnLineID>L-2</TxnLineID><AccountRef>"
    "<FullName>Checking</FullName></AccountRef><Amount>5.00</Amount></JournalCreditLine></JournalEntryRet>";
const std::string kDepositRet =
    "<DepositRet><TxnID>3-1</TxnID><EditSequence>4</EditSequence><TxnDate>2024-05-06</TxnDate><DepositToAccountRef>"
    "<FullName>Checking</FullName></DepositToAccountRef><DepositLineRet><TxnType>Deposit</TxnType><AccountRef>"
    "<FullName>Sales</FullName></AccountRef><Amount>90.00</Amount></DepositLineRet><DepositLineRet><TxnType>Deposit"
    "</TxnType><AccountRef><FullName>Sales</FullName></AccountRef><Amount>10.00</Amount></DepositLineRet></DepositRet>";
const std::string kPaymentRet =
    "<ReceivePaymentRet><TxnID>6-1</TxnID><EditSequence>4</EditSequence><CustomerRef><FullName>Dana Whitfield"
    "</FullName></CustomerRef><TxnDate>2024-05-06</TxnDate><TotalAmount>90.00</TotalAmount>"
    "<AppliedToTxnRet><TxnID>9-1</TxnID><TxnType>Invoice</TxnType><Amount>60.00</Amount></AppliedToTxnRet>"
    "<AppliedToTxnRet><TxnID>9-2</TxnID><TxnType>Invoice</TxnType><Amount>30.00</Amount></AppliedToTxnRet>"
    "</ReceivePaymentRet>";
const std::string kAdjustmentRet =
    "<InventoryAdjustmentRet><TxnID>1-1</TxnID><EditSequence>4</EditSequence><AccountRef><FullName>Sales</FullName>"
    "</AccountRef><TxnDate>2024-05-06</TxnDate><InventoryAdjustmentLineRet><TxnLineID>1-1-1</TxnLineID><ItemRef>"
    "<FullName>Widget</FullName></ItemRef><QuantityDifference>3</QuantityDifference></InventoryAdjustmentLineRet>"
    "<InventoryAdjustmentLineRet><TxnLineID>1-1-2</TxnLineID><ItemRef><FullName>Widget</FullName></ItemRef>"
    "<QuantityDifference>-1</QuantityDifference></InventoryAdjustmentLineRet></InventoryAdjustmentRet>";

// The second Ret of an answer: the first with its TxnID's number moved on.
std::string TwoOf(const std::string& ret, const std::string& txnId, const std::string& second) {
  std::string next = ret;
  next.replace(next.find("<TxnID>" + txnId + "<"), txnId.size() + 7, "<TxnID>" + second);
  return ret + next;
}

std::vector<TransactionType> Types() {
  return {
      {"check", "Check", TwoOf(kCheckRet, "4-1", "4-2"), kCheckRet, LoadFirst<Checks>(), ReadEagerly<Check>(),
       [](Record& record) {
         auto& check = static_cast<Check&>(record);
         return std::vector<const record::LineSet*>{&check.ExpenseLines()->HeldLines(),
                                                    &check.ItemLines()->HeldLines()};
       },
       [](Record& record) {
         auto& check = static_cast<Check&>(record);
         return Seen(check.ExpenseLines(), [](txnExpenseLine& line) { return line.Account() + Text(line.Amount()); }) +
                Seen(check.ItemLines(), [](txnItemLine& line) { return line.Item() + Text(line.Quantity()); });
       },
       {}},
      {"invoice", "Invoice", TwoOf(kInvoiceRet, "9-1", "9-2"), kInvoiceRet, LoadFirst<Invoices>(),
       ReadEagerly<Invoice>(), &HeldBy<&Invoice::ItemLines>,
       [](Record& record) {
         auto& invoice = static_cast<Invoice&>(record);
         return Seen(invoice.ItemLines(),
                     [](txnItemLine& line) { return line.Description() + Text(line.Amount()); }) +
                Text(invoice.Subtotal());
       },
       [](Record& record) { static_cast<Invoice&>(record).SetMemo("May's work"); }},
      {"journal entry", "JournalEntry", TwoOf(kEntryRet, "7-1", "7-2"), kEntryRet, LoadFirst<JournalEntries>(),
       ReadEagerly<JournalEntry>(),
       [](Record& record) {
         return std::vector<const record::LineSet*>{&static_cast<JournalEntry&>(record).LineSet()};
       },
       [](Record& record) {
         return Seen(static_cast<JournalEntry&>(record).Lines(), [](JournalEntryLine& line) {
           return std::string(line.IsDebit() ? "+" : "-") + line.Account() + Text(line.Amount());
         });
       },
       {}},
      {"deposit", "Deposit", TwoOf(kDepositRet, "3-1", "3-2"), kDepositRet, LoadFirst<Deposits>(),
       ReadEagerly<Deposit>(), &HeldBy<&Deposit::Lines>,
       SeenThrough<&Deposit::Lines>([](DepositLine& line) { return line.Account() + Text(line.Amount()); }),
       {}},
      {"received payment", "ReceivePayment", TwoOf(kPaymentRet, "6-1", "6-2"), kPaymentRet,
       LoadFirst<ReceivePayments>(), ReadEagerly<ReceivePayment>(), &HeldBy<&ReceivePayment::AppliedToTxns>,
       SeenThrough<&ReceivePayment::AppliedToTxns>(
           [](txnAppliedTo& line) { return line.TxnId() + Text(line.Amount()); }),
       {}},
      {"inventory adjustment", "InventoryAdjustment", TwoOf(kAdjustmentRet, "1-1", "1-2"), kAdjustmentRet,
       LoadFirst<InventoryAdjustments>(), ReadEagerly<InventoryAdjustment>(), &HeldBy<&InventoryAdjustment::Lines>,
       SeenThrough<&InventoryAdjustment::Lines>(
           [](invAdjLine& line) { return line.Item() + Text(line.QuantityDifference()); }),
       {}},
  };
}

bool Waits(const record::LineSet* lines) { return lines->Waits(); }
bool AnyWaits(const std::vector<const record::LineSet*>& sets) { return std::any_of(sets.begin(), sets.end(), &Waits); }
bool AllWait(const std::vector<const record::LineSet*>& sets) { return std::all_of(sets.begin(), sets.end(), &Waits); }

class LinesWaitingInRowTest : public test_support::CompanyWithItemsTest {
protected:
  std::string QueryAnswer(const TransactionType& type) {
    return test_support::ResponseOf({.message = type.type + "QueryRs", .ret = type.rets, .requestID = ""});
  }
  // The first member of a load of the type's answer.
  Ref<Record> Loaded(const TransactionType& type, Ref<automation::Object>& keep) {
    processor->Answer(QueryAnswer(type));
    return type.loadFirst(keep);
  }
  // Runs `test` for each type on the first member of a load of its answer
  // and on the same record read eagerly.
  void ForEachType(const std::function<void(const TransactionType&, Record& loaded, Record& eager)>& test) {
    for (const TransactionType& type : Types()) {
      SCOPED_TRACE(type.name);
      Ref<automation::Object> collection;
      const Ref<Record> loaded = Loaded(type, collection);
      test(type, *loaded, *type.readEagerly(type.firstRet));
    }
  }
};

// A member made from its row holds no line yet; every body it writes, and
// what a client then reads of its lines, is what the record read eagerly
// gives, and the lines read stay read.
TEST_F(LinesWaitingInRowTest, LinesWaitInTheRowAndReadAsAnEagerReadGivesThem) {
  ForEachType([](const TransactionType& type, Record& loaded, Record& eager) {
    EXPECT_TRUE(AllWait(type.sets(loaded)));
    EXPECT_FALSE(AnyWaits(type.sets(eager)));
    EXPECT_EQ(loaded.ObjectState(), foObjectStateClean);

    EXPECT_EQ(BodyOf(loaded, Body::Saved), BodyOf(eager, Body::Saved));
    EXPECT_FALSE(AnyWaits(type.sets(loaded)));
    EXPECT_EQ(BodyOf(loaded, Body::Add), BodyOf(eager, Body::Add));
    EXPECT_EQ(type.seen(loaded), type.seen(eager));
    EXPECT_EQ(loaded.ObjectState(), foObjectStateClean);
  });
}

// A client's first look at the lines reads them.
TEST_F(LinesWaitingInRowTest, AClientsFirstLookReadsTheLines) {
  ForEachType([](const TransactionType& type, Record& loaded, Record& eager) {
    EXPECT_EQ(type.seen(loaded), type.seen(eager));
    EXPECT_FALSE(AnyWaits(type.sets(loaded)));
  });
}

// Lines of one set that stand apart in their row, another element between
// them: the line after the gap is read at once, behind the lines that waited,
// and so are those after it; a client sees them in their order, as the
// record read eagerly gives them.
TEST_F(LinesWaitingInRowTest, LinesApartInTheirRowReadInTheirOrder) {
  const auto line = [](const std::string& side, const std::string& id, const std::string& account,
                       const std::string& amount) {
    return "<Journal" + side + "Line><TxnLineID>" + id + "</TxnLineID><AccountRef><FullName>" + account +
           "</FullName></AccountRef><Amount>" + amount + "</Amount></Journal" + side + "Line>";
  };
  const std::string apart = "<JournalEntryRet><TxnID>7-1</TxnID><EditSequence>3</EditSequence><TxnDate>2024-05-31"
                            "</TxnDate>" + line("Debit", "L-1", "Rent", "5.00") + "<ExchangeRate>1</ExchangeRate>" +
                            line("Debit", "L-2", "Utilities", "7.00") + line("Credit", "L-3", "Checking", "12.00") +
                            "</JournalEntryRet>";
  const std::vector<TransactionType> types = Types();
  TransactionType entry = *std::find_if(types.begin(), types.end(),
                                        [](const TransactionType& type) { return type.type == "JournalEntry"; });
  entry.rets = TwoOf(apart, "7-1", "7-2");
  entry.firstRet = apart;
  const Ref<Record> eager = entry.readEagerly(apart);
  ASSERT_EQ(static_cast<JournalEntry&>(*eager).Lines()->Count(), 3);

  Ref<automation::Object> collection;
  const Ref<Record> loaded = Loaded(entry, collection);
  EXPECT_FALSE(AnyWaits(entry.sets(*loaded)));
  EXPECT_EQ(BodyOf(*loaded, Body::Saved), BodyOf(*eager, Body::Saved));
  EXPECT_EQ(entry.seen(*loaded), entry.seen(*eager));
}

// A header changed while the lines wait: the modify writes the lines as the
// record read eagerly and changed alike writes them.
TEST_F(LinesWaitingInRowTest, AModifyOfAChangedRecordWritesItsWaitingLines) {
  ForEachType([](const TransactionType& type, Record& loaded, Record& eager) {
    if (!type.change) return;
    type.change(loaded);
    type.change(eager);
    EXPECT_TRUE(AllWait(type.sets(loaded)));
    EXPECT_EQ(loaded.ObjectState(), foObjectStateDirty);
    EXPECT_EQ(BodyOf(loaded, Body::Modify), BodyOf(eager, Body::Modify));
    EXPECT_EQ(type.seen(loaded), type.seen(eager));
  });
}

// A record read anew drops the lines that waited in its row, unread, and
// takes the new read's.
TEST_F(LinesWaitingInRowTest, AReadAnewReplacesWaitingLines) {
  ForEachType([](const TransactionType& type, Record& loaded, Record& eager) {
    loaded.ParseRet(test_support::ElementOf(type.firstRet));
    EXPECT_FALSE(AnyWaits(type.sets(loaded)));
    EXPECT_EQ(type.seen(loaded), type.seen(eager));
  });
}

// The lines keep the rows they wait in: the collection that loaded the
// member let go, or loaded anew, they still read as they were.
TEST_F(LinesWaitingInRowTest, LinesOutliveTheLoadThatLeftThemWaiting) {
  for (const TransactionType& type : Types()) {
    SCOPED_TRACE(type.name);
    const std::string expected = type.seen(*type.readEagerly(type.firstRet));
    Ref<automation::Object> collection;
    const Ref<Record> released = Loaded(type, collection);
    collection = nullptr;
    ASSERT_TRUE(AllWait(type.sets(*released)));
    EXPECT_EQ(type.seen(*released), expected);

    const Ref<Record> reloaded = Loaded(type, collection);
    const Ref<Record> again = Loaded(type, collection);
    EXPECT_TRUE(AllWait(type.sets(*reloaded)));
    EXPECT_EQ(type.seen(*again), expected);
    EXPECT_EQ(type.seen(*reloaded), expected);
  }
}

// An invoice changed while its lines wait is committed with them, as the
// invoice read eagerly writes them, and then holds the answer's lines; one
// voided, or deleted and let go by its collection, keeps its lines.
TEST_F(LinesWaitingInRowTest, AMemberWithWaitingLinesCommitsVoidsAndDeletes) {
  const std::vector<TransactionType> types = Types();
  const TransactionType& invoice = *std::find_if(
      types.begin(), types.end(), [](const TransactionType& type) { return type.type == "Invoice"; });
  const Ref<Record> eager = invoice.readEagerly(invoice.firstRet);
  Ref<automation::Object> held;
  const Ref<Record> changed = Loaded(invoice, held);
  held.As<Invoices>()->SetIsMaster(true);
  invoice.change(*changed);
  invoice.change(*eager);
  processor->Answer(test_support::ResponseOf(test_support::SalesCommitAnswer("Invoice", "Mod", 1, "9-1")));
  EXPECT_EQ(held.As<Invoices>()->Commit(), 0);
  EXPECT_NE(processor->Calls().back().request.find(BodyOf(*eager, Body::Modify)), std::string::npos);
  EXPECT_EQ(changed->ObjectState(), foObjectStateClean);
  EXPECT_EQ(Seen(static_cast<Invoice&>(*changed).ItemLines(), [](txnItemLine& line) { return line.Description(); }),
            "1: Consulting;");

  const std::string expected = invoice.seen(*invoice.readEagerly(invoice.firstRet));
  for (const bool voided : {true, false}) {
    SCOPED_TRACE(voided ? "voided" : "deleted");
    const Ref<Record> loaded = Loaded(invoice, held);
    const auto invoices = held.As<Invoices>();
    invoices->SetIsMaster(true);
    processor->Answer(test_support::ResponseOf(
        test_support::StatusElement(voided ? "TxnVoidRs" : "TxnDelRs", "0", "Status OK")));
    EXPECT_EQ(voided ? invoices->Void("9-1", false) : invoices->Delete("9-1"), 0);
    EXPECT_TRUE(AllWait(invoice.sets(*loaded)));
    EXPECT_EQ(invoices->Count(), voided ? 2 : 1);
    EXPECT_EQ(invoice.seen(*loaded), expected);
  }
}

}  // namespace
}  // namespace lines_waiting_in_row
}  // namespace pellamor
