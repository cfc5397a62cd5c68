// The records the product keeps as they were added (sales receipts, checks,
// credit-card charges and credits, vendor credits, journal entries,
// inventory adjustments), read from a scripted product: every change of
// their lines is refused as their header's changes are, so that nothing a
// client changes is left unsent, and a commit of the collection sends
// nothing and reports nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/InventoryAdjustments.h"
#include "pellamor/transactions/JournalEntries.h"
#include "pellamor/transactions/SalesReceipts.h"
#include "pellamor/transactions/VendorCollections.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithLists.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace add_only_records {
namespace {

using automation::Currency;
using automation::New;
using automation::Ref;
using automation::Variant;

// A change a client makes to the lines of a record, late-bound.
struct LineEdit {
  // Names the edit in a failure message, written much as a client would write it.
  const char* what;
  // A plain function pointer: the lambdas in the tables convert to it because they capture
  // nothing, and the templates below supply the rest.
  void (*apply)(const Ref<automation::Object>& record);
};

// The lines are reached by the name of the record's property, so one helper serves records of
// different classes.
Ref<automation::Object> LinesOf(const Ref<automation::Object>& record, const char* lines) {
  return automation::Invoke(record, lines).ToObject();
}

// Positions in the collection start at 1, so this is the first line.
Ref<automation::Object> FirstLineOf(const Ref<automation::Object>& record, const char* lines) {
  return automation::Invoke(LinesOf(record, lines), "Item", {Variant(1)}).ToObject();
}

// The name is a template parameter and not an argument, so that each instance has the one-argument
// signature that LineEdit::apply needs.
template <const char* Lines> void RemoveFirst(const Ref<automation::Object>& record) {
  automation::Invoke(LinesOf(record, Lines), "Remove", {Variant(1)});
}

// The same currency value 3 is put to every property, including Memo and IsDebit. The test expects
// the same refusal for all of them, so an error about the value's type would not pass for it.
template <const char* Lines, const char* Property> void SetOnFirst(const Ref<automation::Object>& record) {
  automation::PutProperty(*FirstLineOf(record, Lines), Property, Variant(Currency::Parse("3")));
}

// These names are arrays and not literals used in place, because a string literal cannot be a
// template argument while a named array with static storage can.
constexpr char kItemLines[] = "ItemLines";
constexpr char kExpenseLines[] = "ExpenseLines";
constexpr char kLines[] = "Lines";
constexpr char kQuantity[] = "Quantity";
constexpr char kAmount[] = "Amount";
constexpr char kMemo[] = "Memo";
constexpr char kIsDebit[] = "IsDebit";
constexpr char kQuantityDifference[] = "QuantityDifference";
constexpr char kValueDifference[] = "ValueDifference";

const LineEdit kItemLineEdits[] = {
    {"ItemLines(1).Quantity", &SetOnFirst<kItemLines, kQuantity>},
    {"ItemLines(1).Amount", &SetOnFirst<kItemLines, kAmount>},
    {"ItemLines.Add",
     [](const Ref<automation::Object>& record) {
       // The first two arguments are passed as missing, so the new line would carry only a text,
       // like the stored item line with its description alone.
       automation::Invoke(LinesOf(record, kItemLines), "Add",
                          {Variant::Missing(), Variant::Missing(), Variant("More consulting")});
     }},
    {"ItemLines.Remove", &RemoveFirst<kItemLines>},
};

// Setting, adding and removing are all tried, since a client can change a record's lines in each
// of these ways.
const LineEdit kExpenseLineEdits[] = {
    {"ExpenseLines(1).Amount", &SetOnFirst<kExpenseLines, kAmount>},
    {"ExpenseLines.Add",
     [](const Ref<automation::Object>& record) {
       automation::Invoke(LinesOf(record, kExpenseLines), "Add", {Variant("Rent"), Variant(Currency::Parse("9"))});
     }},
    {"ExpenseLines.Remove", &RemoveFirst<kExpenseLines>},
};

// A journal line has a side as well as an amount, so turning a debit into a credit is tried too.
const LineEdit kJournalLineEdits[] = {
    {"Lines(1).Amount", &SetOnFirst<kLines, kAmount>},
    {"Lines(1).Memo", &SetOnFirst<kLines, kMemo>},
    {"Lines(1).IsDebit", &SetOnFirst<kLines, kIsDebit>},
    {"Lines.Add",
     [](const Ref<automation::Object>& record) {
       automation::Invoke(LinesOf(record, kLines), "Add", {Variant("Rent"), Variant(Currency::Parse("9"))});
     }},
    {"Lines.Remove", &RemoveFirst<kLines>},
};

// Adjustment lines hold differences and not amounts, so those are the two properties that are
// tried.
const LineEdit kAdjustmentLineEdits[] = {
    {"Lines(1).QuantityDifference", &SetOnFirst<kLines, kQuantityDifference>},
    {"Lines(1).ValueDifference", &SetOnFirst<kLines, kValueDifference>},
    {"Lines.Add",
     [](const Ref<automation::Object>& record) {
       automation::Invoke(LinesOf(record, kLines), "Add", {Variant("Bolts")});
     }},
    {"Lines.Remove", &RemoveFirst<kLines>},
};

// Puts several edit tables into one list, in order, so that a purchase can be tried with the edits
// of both its item lines and its expense lines. Only the pointers are copied, and they refer to
// functions and literals that last as long as the program.
std::vector<LineEdit> Joined(std::initializer_list<std::span<const LineEdit>> parts) {
  std::vector<LineEdit> edits;
  for (std::span<const LineEdit> part : parts) edits.insert(edits.end(), part.begin(), part.end());
  return edits;
}

// An expense line, then an item line with a description alone, as a
// purchase's Ret holds them.
constexpr const char* kPurchaseLines =
    "<ExpenseLineRet><TxnLineID>L-1</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef>"
    "<Amount>5.00</Amount><Memo>May</Memo></ExpenseLineRet><ItemLineRet><TxnLineID>L-2</TxnLineID>"
    "<Desc>Consulting</Desc><Amount>7.00</Amount></ItemLineRet>";

// An add-only type: its collection, what its Ret holds and the changes of
// its lines a client may try.
struct AddOnlyType {
  // Serves three ends: "Check" gives the CheckQueryRs message, the CheckRet element and the name
  // of the test instance. It must therefore match the product's spelling and hold only letters and
  // digits.
  const char* type;
  // Makes an empty collection of the type, which the fixture then marks as master.
  Ref<TransactionCollection> (*make)();
  // The part of the Ret that differs by type. ReadStored puts it after the fields they share, so
  // it must hold at least one line of each kind that the edits reach for.
  std::string stored;
  // Tried one after another on the same record, so an edit that got through would also affect the
  // ones after it.
  std::vector<LineEdit> edits;
};

// Gives collections of different classes one common return type, so that their makers fit
// AddOnlyType::make.
template <class C> Ref<TransactionCollection> Made() { return New<C>(); }

const AddOnlyType kAddOnlyTypes[] = {
    {"SalesReceipt", &Made<SalesReceipts>,
     "<CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef><SalesReceiptLineRet><TxnLineID>L-1</TxnLineID>"
     "<Desc>Consulting</Desc><Amount>5.00</Amount></SalesReceiptLineRet>",
     Joined({kItemLineEdits})},
    {"Check", &Made<Checks>, std::string("<AccountRef><FullName>Checking</FullName></AccountRef>") + kPurchaseLines,
     Joined({kItemLineEdits, kExpenseLineEdits})},
    {"CreditCardCharge", &Made<CreditCardCharges>,
     std::string("<AccountRef><FullName>Visa</FullName></AccountRef>") + kPurchaseLines,
     Joined({kItemLineEdits, kExpenseLineEdits})},
    {"CreditCardCredit", &Made<CreditCardCredits>,
     std::string("<AccountRef><FullName>Visa</FullName></AccountRef>") + kPurchaseLines,
     Joined({kItemLineEdits, kExpenseLineEdits})},
    {"VendorCredit", &Made<VendorCredits>,
     std::string("<VendorRef><FullName>Harbour Estates</FullName></VendorRef>") + kPurchaseLines,
     Joined({kItemLineEdits, kExpenseLineEdits})},
    {"JournalEntry", &Made<JournalEntries>,
     "<JournalDebitLine><TxnLineID>L-1</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef>"
     "<Amount>5.00</Amount></JournalDebitLine><JournalCreditLine><TxnLineID>L-2</TxnLineID><AccountRef>"
     "<FullName>Checking</FullName></AccountRef><Amount>5.00</Amount></JournalCreditLine>",
     Joined({kJournalLineEdits})},
    {"InventoryAdjustment", &Made<InventoryAdjustments>,
     "<AccountRef><FullName>Rent</FullName></AccountRef><InventoryAdjustmentLineRet><TxnLineID>L-1</TxnLineID>"
     "<ItemRef><FullName>Bolts</FullName></ItemRef><QuantityDifference>2</QuantityDifference>"
     "<ValueDifference>0.00</ValueDifference></InventoryAdjustmentLineRet>",
     Joined({kAdjustmentLineEdits})},
};

// GoogleTest finds this by its name and the argument's type, and prints the type's name in place
// of the raw bytes of the struct.
void PrintTo(const AddOnlyType& row, std::ostream* out) { *out << row.type; }

// Runs once for each row of kAddOnlyTypes, with a new collection each time.
class AddOnlyRecordsTest : public test_support::CompanyWithListsTest, public testing::WithParamInterface<AddOnlyType> {
protected:
  // The stored record as the product answers GetByTxnID, read by the master.
  Ref<Record> ReadStored() {
    const std::string type = GetParam().type;
    // The answer has to be queued before the call below, which sends the query that uses it up.
    // The TxnID in the answer is the one that is asked for.
    processor->Answer(test_support::ResponseOf(
        {.message = type + "QueryRs",
         .ret = "<" + type + "Ret><TxnID>5-1</TxnID><EditSequence>1</EditSequence><TxnDate>2024-05-06</TxnDate>" +
                GetParam().stored + "</" + type + "Ret>"}));
    return automation::Invoke(collection, "GetByTxnID", {Variant("5-1")}).ToObject().As<Record>();
  }

  // The collection is made during the fixture's construction, when GoogleTest has already set the
  // parameter, and it is a master before any test reads through it.
  Ref<TransactionCollection> collection = [] {
    const Ref<TransactionCollection> made = GetParam().make();
    made->SetIsMaster(true);
    return made;
  }();
};

// The type's name replaces the running number in the instance's name, so the names must differ
// from row to row.
INSTANTIATE_TEST_SUITE_P(EveryAddOnlyType, AddOnlyRecordsTest, testing::ValuesIn(kAddOnlyTypes),
                         [](const testing::TestParamInfo<AddOnlyType>& row) { return std::string(row.param.type); });

TEST_P(AddOnlyRecordsTest, AReadRecordsLinesRefuseEveryChangeAndItsCommitSendsNothing) {
  const Ref<Record> record = ReadStored();
  ASSERT_NE(record, nullptr);
  // Taken before the edits as the measure for afterwards. An edit that changed a line first and
  // only then raised its error would show up as a different body.
  const std::string saved = test_support::BodyOf(*record, test_support::Body::Saved);
  // The error number is checked and not just the raising, so a call that fails for another reason,
  // such as an unknown member, does not count as a refusal.
  for (const LineEdit& edit : GetParam().edits)
    EXPECT_THAT([&] { edit.apply(record); }, test_support::RaisesError(errors::FieldCannotBeModified.number))
        << edit.what;
  EXPECT_EQ(test_support::BodyOf(*record, test_support::Body::Saved), saved);
  // A refused edit must not mark the record as changed either, or the commit below would find
  // something to send.
  EXPECT_EQ(record->ObjectState(), foObjectStateClean);

  // Reading the record has already made calls, so the commit is measured against this count and
  // not against zero.
  const size_t sent = processor->Calls().size();
  // A result of 0 alone could also follow a successful sending, which is why the calls are counted
  // again afterwards.
  EXPECT_EQ(automation::Invoke(collection, "Commit").ToLong(), 0);
  EXPECT_EQ(processor->Calls().size(), sent);
  EXPECT_EQ(collection->Errors()->Count(), 0);
}

}  // namespace
}  // namespace add_only_records
}  // namespace pellamor
