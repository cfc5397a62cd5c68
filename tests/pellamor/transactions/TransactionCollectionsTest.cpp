// What every transaction collection does alike, run over each one built
// (journal entries, checks, credit-card charges and credits, bills, vendor credits) against a
// scripted processor: the lookup by TxnID, the statuses a list query enters,
// Delete and Void, a commit that sent nothing, a commit of New members, the
// version that custom fields need, and the save files. Each row gives the
// collection and its policy values; where the collections differ, what a
// test expects is read from those values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/JournalEntries.h"
#include "pellamor/transactions/JournalEntryLines.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithLists.h"

namespace pellamor {
namespace transaction_collections {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ErrorNumbers;
using test_support::MessagesIn;
using test_support::ResponseOf;
using test_support::StatusElement;

template <class C> Ref<TransactionCollection> Make() { return New<C>(); }

// A New member the product takes: one that passes validation.
Ref<ListRecord> AddJournalEntry(TransactionCollection& collection) {
  const Ref<JournalEntry> entry = static_cast<JournalEntries&>(collection).Add(Date::FromParts(2024, 5, 31), "J-12");
  entry->Lines()->Add("Checking", Currency::Parse("1250"), false, {}, {}, {}, {});
  entry->Lines()->Add("Rent", Currency::Parse("1250"), true, {}, {}, {}, {});
  return entry;
}

Ref<ListRecord> AddCheck(TransactionCollection& collection) {
  const Ref<Check> check =
      static_cast<Checks&>(collection).Add("Checking", "Harbour Estates", Date::FromParts(2024, 5, 6), "1001", false);
  check->ExpenseLines()->Add("Rent", Currency::Parse("100"), {}, {}, {}, {});
  return check;
}

Ref<ListRecord> AddBill(TransactionCollection& collection) {
  const Ref<Bill> bill = static_cast<Bills&>(collection).Add("Harbour Estates", Date::FromParts(2024, 5, 6));
  bill->ExpenseLines()->Add("Rent", Currency::Parse("100"), {}, {}, {}, {});
  return bill;
}

Ref<ListRecord> AddVendorCredit(TransactionCollection& collection) {
  const Ref<VendorCredit> credit =
      static_cast<VendorCredits&>(collection).Add("Harbour Estates", Date::FromParts(2024, 5, 6), "VC-1");
  credit->ExpenseLines()->Add("Rent", Currency::Parse("100"), {}, {}, {}, {});
  return credit;
}

template <class C> Ref<ListRecord> AddCardRecord(TransactionCollection& collection) {
  const auto record = static_cast<C&>(collection).Add("Visa", "Harbour Estates", Date::FromParts(2024, 5, 6), "C-1");
  record->ExpenseLines()->Add("Rent", Currency::Parse("100"), {}, {}, {}, {});
  return record;
}

// An entry's lines (it names no account of its own).
constexpr const char* kJournalEntry =
    "<JournalDebitLine><TxnLineID>L-1</TxnLineID><AccountRef><FullName>Rent</FullName></AccountRef>"
    "<Amount>5.00</Amount></JournalDebitLine><JournalCreditLine><TxnLineID>L-2</TxnLineID><AccountRef>"
    "<FullName>Checking</FullName></AccountRef><Amount>5.00</Amount></JournalCreditLine>";
// A banking record's account, then one expense line.
constexpr const char* kCheck =
    "<AccountRef><FullName>Checking</FullName></AccountRef><ExpenseLineRet><TxnLineID>L-1</TxnLineID><AccountRef>"
    "<FullName>Rent</FullName></AccountRef><Amount>5.00</Amount><Memo>May</Memo></ExpenseLineRet>";
constexpr const char* kCardRecord =
    "<AccountRef><FullName>Visa</FullName></AccountRef><ExpenseLineRet><TxnLineID>L-1</TxnLineID><AccountRef>"
    "<FullName>Rent</FullName></AccountRef><Amount>5.00</Amount><Memo>May</Memo></ExpenseLineRet>";

// A bill's or a vendor credit's vendor, then one expense line.
constexpr const char* kBill =
    "<VendorRef><FullName>Harbour Estates</FullName></VendorRef><ExpenseLineRet><TxnLineID>L-1</TxnLineID>"
    "<AccountRef><FullName>Rent</FullName></AccountRef><Amount>5.00</Amount><Memo>May</Memo></ExpenseLineRet>";

// A transaction collection and its policy values.
struct Row {
  const char* type;
  Ref<TransactionCollection> (*make)();
  TxnKeys keys;
  CommitKeys commitKeys;
  Ref<ListRecord> (*addNew)(TransactionCollection&);
  // What a stored record holds besides its identity, dates and texts: its
  // account where it has one (a commit checks it), and its lines.
  const char* stored;
};

const Row kRows[] = {
    {"JournalEntry", &Make<JournalEntries>, TxnKeys::TxnID, CommitKeys::Stored, &AddJournalEntry, kJournalEntry},
    {"Check", &Make<Checks>, TxnKeys::None, CommitKeys::Positions, &AddCheck, kCheck},
    {"CreditCardCharge", &Make<CreditCardCharges>, TxnKeys::None, CommitKeys::Positions,
     &AddCardRecord<CreditCardCharges>, kCardRecord},
    {"CreditCardCredit", &Make<CreditCardCredits>, TxnKeys::None, CommitKeys::Positions,
     &AddCardRecord<CreditCardCredits>, kCardRecord},
    {"Bill", &Make<Bills>, TxnKeys::None, CommitKeys::Positions, &AddBill, kBill},
    {"VendorCredit", &Make<VendorCredits>, TxnKeys::None, CommitKeys::Positions, &AddVendorCredit, kBill},
};

class TransactionCollectionsTest : public test_support::CompanyWithListsTest, public testing::WithParamInterface<Row> {
protected:
  void SetUp() override {
    CompanyWithListsTest::SetUp();
    collection->SetIsMaster(true);
  }

  std::string Type() const { return GetParam().type; }

  // A stored record of the row's type as the product gives it.
  std::string Ret(const std::string& txnId, const std::string& refNumber) const {
    return "<" + Type() + "Ret><TxnID>" + txnId + "</TxnID><EditSequence>1</EditSequence><TxnDate>2024-05-06" +
           "</TxnDate><RefNumber>" + refNumber + "</RefNumber><Memo>May &amp; June</Memo>" + GetParam().stored +
           "</" + Type() + "Ret>";
  }
  std::string QueryAnswer(const std::string& rets) const {
    return ResponseOf("<" + Type() + "QueryRs requestID=\"1\" statusCode=\"0\" statusSeverity=\"Info\" " +
                      "statusMessage=\"Status OK\">" + rets + "</" + Type() + "QueryRs>\r\n");
  }
  std::string QueryStatus(const std::string& code, const std::string& message) const {
    return ResponseOf(StatusElement(Type() + "QueryRs", code, message));
  }
  // The product's answer to the add of the member at a position.
  std::string AddAnswer(int32_t position, const std::string& txnId) const {
    return "<" + Type() + "AddRs requestID=\"" + std::to_string(position) +
           "\" statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">" + Ret(txnId, "R") + "</" +
           Type() + "AddRs>\r\n";
  }

  int32_t GetAll() { return automation::Invoke(collection, "GetAll").ToLong(); }

  static std::string TxnIdOf(const Ref<ListRecord>& record) {
    return automation::Invoke(record, "TxnId").ToString();
  }

  Ref<TransactionCollection> collection = GetParam().make();
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.type; }

std::string RowName(const testing::TestParamInfo<Row>& row) { return row.param.type; }

INSTANTIATE_TEST_SUITE_P(EveryCollection, TransactionCollectionsTest, testing::ValuesIn(kRows), RowName);

// A stored record is read once, then found among the members; an unknown
// TxnID gives Nothing and enters the product's status with an empty field.
TEST_P(TransactionCollectionsTest, GetByTxnIDReadsAStoredRecordOnceAndEntersTheRefusalOfAnUnknownOne) {
  processor->Answer(QueryAnswer(Ret("5-1", "R-1")));
  const Ref<ListRecord> record = collection->GetByTxnID("5-1");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(MessagesIn(processor->Calls().back().request), "<" + Type() + "QueryRq><TxnID>5-1</TxnID>" +
                                                                "<IncludeLineItems>true</IncludeLineItems></" +
                                                                Type() + "QueryRq>");
  EXPECT_EQ(TxnIdOf(record), "5-1");
  EXPECT_EQ(record->ObjectState(), foObjectStateClean);
  EXPECT_EQ(collection->Count(), 1);
  EXPECT_EQ(collection->ItemExists(Variant("5-1")), GetParam().keys == TxnKeys::TxnID);
  EXPECT_EQ(collection->GetByTxnID("5-1").get(), record.get());
  EXPECT_EQ(processor->Calls().size(), 1u);

  processor->Answer(QueryStatus("3120", "No such transaction"));
  EXPECT_EQ(collection->GetByTxnID("9-9"), nullptr);
  EXPECT_EQ(ErrorNumbers(*collection->Errors()), std::vector<int32_t>{3120});
  EXPECT_EQ(collection->Errors()->Item(Variant(1))->Field(), "");
  EXPECT_EQ(collection->Errors()->Item(Variant(1))->Description(), "No such transaction");
  EXPECT_EQ(collection->Count(), 1);
}

TEST_P(TransactionCollectionsTest, ARefusedListQueryEntersItsStatusAndNothingFoundEntersNothing) {
  processor->Answer(QueryStatus("3000", "Bad filter"));
  EXPECT_EQ(GetAll(), 0);
  EXPECT_EQ(ErrorNumbers(*collection->Errors()), std::vector<int32_t>{3000});
  EXPECT_EQ(collection->Errors()->Item(Variant(1))->Description(), "Bad filter");
  processor->Answer(QueryStatus("1", "Nothing found"));
  EXPECT_EQ(GetAll(), 0);
  EXPECT_EQ(collection->Count(), 0);
  EXPECT_EQ(collection->Errors()->Count(), 0);
}

// Each goes alone in a request of its own, even after a query left its
// status in the collection's builder, and neither touches Errors.
TEST_P(TransactionCollectionsTest, DeleteAndVoidSendTheirRequestAloneWithTheTypesName) {
  processor->Answer(QueryAnswer(Ret("5-1", "R-1") + Ret("5-2", "R-2")));
  ASSERT_EQ(GetAll(), 2);
  processor->Answer(QueryStatus("3120", "No such transaction"));
  EXPECT_EQ(collection->GetByTxnID("9-9"), nullptr);

  processor->Answer(ResponseOf(StatusElement("TxnVoidRs", "0", "Status OK")));
  EXPECT_EQ(collection->Void("5-1", false), 0);
  EXPECT_EQ(MessagesIn(processor->Calls().back().request),
            "<TxnVoidRq requestID = \"1\"><TxnVoidType>" + Type() + "</TxnVoidType><TxnID>5-1</TxnID></TxnVoidRq>");
  EXPECT_EQ(collection->Count(), 2);
  processor->Answer(ResponseOf(StatusElement("TxnDelRs", "0", "Status OK")));
  EXPECT_EQ(collection->Delete("5-1"), 0);
  EXPECT_EQ(MessagesIn(processor->Calls().back().request),
            "<TxnDelRq requestID = \"1\"><TxnDelType>" + Type() + "</TxnDelType><TxnID>5-1</TxnID></TxnDelRq>");
  ASSERT_EQ(collection->Count(), 1);
  EXPECT_EQ(TxnIdOf(collection->Item(Variant(1))), "5-2");
  EXPECT_EQ(ErrorNumbers(*collection->Errors()), std::vector<int32_t>{3120});
}

TEST_P(TransactionCollectionsTest, ACommitThatSentNothingRaisesNoStatusOfAnEarlierQuery) {
  Session().errorMode = true;
  processor->Answer(QueryAnswer(Ret("5-1", "R-1")));
  ASSERT_EQ(GetAll(), 1);
  processor->Answer(QueryStatus("3120", "No such transaction"));
  EXPECT_EQ(collection->GetByTxnID("9-9"), nullptr);
  EXPECT_EQ(collection->Commit(), 0);
  EXPECT_EQ(collection->Errors()->Count(), 0);
  EXPECT_EQ(processor->Calls().size(), 2u);
}

// The New members are sent in one request, each under its position as
// requestID; the product's answers store them where they were, with the
// TxnIDs it gave, and the CollectionKeys the row's value says.
TEST_P(TransactionCollectionsTest, ACommitOfNewMembersStoresThemInPlaceWithTheProductsIdentifiers) {
  const Ref<ListRecord> first = GetParam().addNew(*collection);
  const Ref<ListRecord> second = GetParam().addNew(*collection);
  const std::string keysBefore[] = {first->CollectionKey(), second->CollectionKey()};
  processor->Answer(ResponseOf(AddAnswer(1, "5-1") + AddAnswer(2, "5-2")));
  EXPECT_EQ(collection->Commit(), 0);
  ASSERT_EQ(processor->Calls().size(), 1u);
  const std::string request = MessagesIn(processor->Calls()[0].request);
  EXPECT_NE(request.find("<" + Type() + "AddRq requestID = \"2\">"), std::string::npos) << request;

  const Ref<ListRecord> stored[] = {first, second};
  for (int32_t position = 1; position <= 2; ++position) {
    const Ref<ListRecord>& record = stored[position - 1];
    EXPECT_EQ(collection->Item(Variant(position)).get(), record.get());
    EXPECT_EQ(record->ObjectState(), foObjectStateClean);
    EXPECT_EQ(TxnIdOf(record), "5-" + std::to_string(position));
    EXPECT_EQ(record->CollectionKey(), GetParam().commitKeys == CommitKeys::Positions
                                           ? std::to_string(position)
                                           : keysBefore[position - 1]);
    EXPECT_EQ(collection->GetByTxnID(TxnIdOf(record)).get(), record.get());
  }
  EXPECT_EQ(processor->Calls().size(), 1u);
}

TEST_P(TransactionCollectionsTest, CustomFieldsAreAskedForFromFwXML2On) {
  SetVersion("1.1", "1.1");
  for (const bool value : {true, false}) {
    try {
      collection->SetIncludeDataExtensions(value);
      ADD_FAILURE() << "IncludeDataExtensions took " << value << " at fwXML 1.1";
    } catch (const automation::ComError& error) {
      EXPECT_EQ(error.Number(), errors::FeatureNotSupported.number);
    }
  }
  EXPECT_FALSE(collection->IncludeDataExtensions());
  SetVersion("2.0", "2");
  collection->SetIncludeDataExtensions(true);
  EXPECT_TRUE(collection->IncludeDataExtensions());
}

std::string TextOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Loaded, the records are New; an entry's CollectionKey falls back to its
// TxnID, under which it joins, and the others join without keys. Saved
// again, they are the same file.
TEST_P(TransactionCollectionsTest, ASaveFileLoadsBackTheSameRecords) {
  processor->Answer(QueryAnswer(Ret("5-1", "R-1") + Ret("5-2", "R-2")));
  ASSERT_EQ(GetAll(), 2);
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const std::filesystem::path saved = folder / ("pellamor-" + Type() + "-saved.xml");
  const std::filesystem::path again = folder / ("pellamor-" + Type() + "-saved-again.xml");
  EXPECT_EQ(collection->SaveToXml(saved.string()), 0);
  const Ref<TransactionCollection> loaded = GetParam().make();
  EXPECT_EQ(loaded->LoadFromXml(saved.string()), nullptr);
  ASSERT_EQ(loaded->Count(), 2);
  for (int32_t position = 1; position <= 2; ++position) {
    const Ref<ListRecord> record = loaded->Item(Variant(position));
    EXPECT_EQ(record->ObjectState(), foObjectStateNew);
    EXPECT_EQ(record->CollectionKey(), GetParam().commitKeys == CommitKeys::Stored ? TxnIdOf(record) : "");
    EXPECT_EQ(loaded->ItemExists(Variant(TxnIdOf(record))), GetParam().keys == TxnKeys::TxnID);
  }
  EXPECT_EQ(loaded->SaveToXml(again.string()), 0);
  EXPECT_EQ(TextOf(again), TextOf(saved));
  std::filesystem::remove(saved);
  std::filesystem::remove(again);
  EXPECT_EQ(processor->Calls().size(), 1u);
}

}  // namespace
}  // namespace transaction_collections
}  // namespace pellamor
