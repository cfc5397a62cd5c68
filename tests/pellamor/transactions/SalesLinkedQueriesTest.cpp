// Which requests of the sales collections ask for the transactions linked to
// their records, called late-bound as a client does, against a scripted
// processor: the lookup by TxnID of every type that has the property, the
// invoice's re-read by GetMe, the read of lines left out, the estimates'
// version, and what GetMultiple asks for with every switch set.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/transactions/CreditMemos.h"
#include "pellamor/transactions/Estimates.h"
#include "pellamor/transactions/Invoices.h"
#include "pellamor/transactions/SalesOrders.h"
#include "pellamor/transactions/SalesReceipts.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithLists.h"

namespace pellamor {
namespace sales_linked_queries {
namespace {

using automation::Ref;
using automation::Variant;
using test_support::MessagesIn;
using test_support::ResponseOf;

struct Row {
  const char* type;
  Ref<TransactionCollection> (*make)();
};

template <class C> Ref<TransactionCollection> Make() { return automation::New<C>(); }

const Row kRows[] = {
    {"Invoice", &Make<Invoices>},
    {"CreditMemo", &Make<CreditMemos>},
    {"Estimate", &Make<Estimates>},
    {"SalesOrder", &Make<SalesOrders>},
};

std::string RowName(const testing::TestParamInfo<Row>& row) { return row.param.type; }

class SalesLinkedQueriesTest : public test_support::CompanyWithListsTest, public testing::WithParamInterface<Row> {
protected:
  std::string Type() const { return GetParam().type; }
  // The request last sent, inside its message set.
  std::string LastRequest() const { return MessagesIn(processor->Calls().back().request); }
  void AnswerNothingFound() {
    processor->Answer(ResponseOf(test_support::StatusElement(Type() + "QueryRs", "1", "None")));
  }

  Ref<TransactionCollection> collection = GetParam().make();
};

INSTANTIATE_TEST_SUITE_P(EverySalesCollectionWithLinks, SalesLinkedQueriesTest, testing::ValuesIn(kRows), RowName);

// At fwXML 3.0 with the property set, the lookup of one record asks for its
// links after the lines.
TEST_P(SalesLinkedQueriesTest, GetByTxnIDAsksForTheLinkedTransactionsWhenThePropertyIsSet) {
  automation::PutProperty(*collection, "IncludeLinkedTxns", Variant(true));
  AnswerNothingFound();
  automation::Invoke(collection, "GetByTxnID", {Variant("5-1")});
  EXPECT_EQ(LastRequest(), "<" + Type() + "QueryRq><TxnID>5-1</TxnID><IncludeLineItems>true</IncludeLineItems>" +
                               "<IncludeLinkedTxns>true</IncludeLinkedTxns></" + Type() + "QueryRq>");
}

TEST_P(SalesLinkedQueriesTest, GetByTxnIDAsksForNoLinkedTransactionsWhileThePropertyIsFalse) {
  AnswerNothingFound();
  automation::Invoke(collection, "GetByTxnID", {Variant("5-1")});
  EXPECT_EQ(LastRequest(), "<" + Type() + "QueryRq><TxnID>5-1</TxnID><IncludeLineItems>true</IncludeLineItems></" +
                               Type() + "QueryRq>");
}

// A record read with its links but without its lines asks, when its lines
// are first read through the company's master, for the links again, and
// keeps them; one read without links asks for none.
TEST_P(SalesLinkedQueriesTest, LinesReadLaterKeepTheLinksTheFirstReadAskedFor) {
  automation::PutProperty(*collection, "IncludeLinkedTxns", Variant(true));
  const std::string line =
      "<" + Type() + "LineRet><TxnLineID>L-1</TxnLineID><Desc>Consulting</Desc></" + Type() + "LineRet>";
  for (const bool linked : {true, false}) {
    SCOPED_TRACE(linked);
    const std::string txnId = linked ? "5-1" : "6-1";
    const std::string links = linked ? "<LinkedTxn><TxnID>7-1</TxnID><TxnType>ReceivePayment</TxnType>"
                                       "<TxnDate>2024-05-07</TxnDate><LinkType>AMTTYPE</LinkType>"
                                       "<Amount>-40.00</Amount></LinkedTxn>"
                                     : "";
    const auto answer = [&](const std::string& lines) {
      return ResponseOf("<" + Type() + "QueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"OK\"><" +
                        Type() + "Ret><TxnID>" + txnId + "</TxnID><EditSequence>1</EditSequence>" + links + lines +
                        "</" + Type() + "Ret></" + Type() + "QueryRs>");
    };
    processor->Answer(answer(""));
    const Ref<automation::Object> record =
        automation::Invoke(collection, "GetByTxnID", {Variant(txnId), Variant(false)}).ToObject();
    ASSERT_NE(record, nullptr);
    const auto linkCount = [&record] {
      return automation::Invoke(automation::Invoke(record, "LinkedTxns").ToObject(), "Count").ToLong();
    };
    EXPECT_EQ(linkCount(), linked ? 1 : 0);
    processor->Answer(answer(line));
    EXPECT_EQ(automation::Invoke(automation::Invoke(record, "ItemLines").ToObject(), "Count").ToLong(), 1);
    EXPECT_EQ(LastRequest(),
              "<" + Type() + "QueryRq><TxnID>" + txnId + "</TxnID><IncludeLineItems>true</IncludeLineItems>" +
                  (linked ? "<IncludeLinkedTxns>true</IncludeLinkedTxns>" : "") + "</" + Type() + "QueryRq>");
    EXPECT_EQ(linkCount(), linked ? 1 : 0);
  }
}

struct MultipleRow {
  const char* type;
  Ref<TransactionCollection> (*make)();
  // What follows the lines: the links and the custom fields, or nothing.
  const char* asked;
};

const MultipleRow kMultipleRows[] = {
    {"Invoice", &Make<Invoices>, "<IncludeLinkedTxns>true</IncludeLinkedTxns><OwnerID>0</OwnerID>"},
    {"SalesOrder", &Make<SalesOrders>, ""},
    {"SalesReceipt", &Make<SalesReceipts>, ""},
};

class GetMultipleTest : public test_support::CompanyWithListsTest, public testing::WithParamInterface<MultipleRow> {};

INSTANTIATE_TEST_SUITE_P(EverySalesCollectionWithIt, GetMultipleTest, testing::ValuesIn(kMultipleRows),
                         [](const testing::TestParamInfo<MultipleRow>& row) { return std::string(row.param.type); });

// Invoices ask for the links and the custom fields their switches name;
// sales orders and receipts for the records alone, whatever they say.
TEST_P(GetMultipleTest, AsksForTheLinksAndCustomFieldsOnlyWhereTheTypeDoes) {
  const Ref<TransactionCollection> collection = GetParam().make();
  const std::string type = GetParam().type;
  automation::PutProperty(*collection, "IncludeDataExtensions", Variant(true));
  if (type != "SalesReceipt") automation::PutProperty(*collection, "IncludeLinkedTxns", Variant(true));
  processor->Answer(ResponseOf(test_support::StatusElement(type + "QueryRs", "1", "None")));
  automation::Invoke(collection, "GetMultiple", {Variant(automation::VariantArray{Variant("5-1"), Variant("5-2")})});
  EXPECT_EQ(MessagesIn(processor->Calls().back().request),
            "<" + type + "QueryRq><TxnID>5-1</TxnID><TxnID>5-2</TxnID><IncludeLineItems>true</IncludeLineItems>" +
                GetParam().asked + "</" + type + "QueryRq>");
}

using InvoicesGetMeTest = test_support::CompanyWithListsTest;
using EstimatesLinksTest = test_support::CompanyWithListsTest;

// GetMe reads the invoice again with its lines and its links, whatever the
// property says.
// The invoice 5-1 as the product keeps it, at an edit sequence.
std::string StoredInvoice(const std::string& editSequence) {
  return "<InvoiceRet><TxnID>5-1</TxnID><EditSequence>" + editSequence +
         "</EditSequence><RefNumber>R-1</RefNumber></InvoiceRet>";
}

TEST_F(InvoicesGetMeTest, AlwaysAsksForTheLinkedTransactions) {
  const Ref<Invoices> invoices = automation::New<Invoices>();
  processor->Answer(ResponseOf({.message = "InvoiceQueryRs", .ret = StoredInvoice("1")}));
  const Variant invoice = automation::Invoke(invoices, "GetByTxnID", {Variant("5-1")});
  processor->Answer(ResponseOf({.message = "InvoiceQueryRs", .ret = StoredInvoice("2")}));
  automation::Invoke(invoices, "GetMe", {invoice});
  EXPECT_EQ(MessagesIn(processor->Calls().back().request),
            "<InvoiceQueryRq><TxnID>5-1</TxnID><IncludeLineItems>true</IncludeLineItems>"
            "<IncludeLinkedTxns>true</IncludeLinkedTxns></InvoiceQueryRq>");
}

// Below fwXML 3.0 no estimate request asks for the linked transactions,
// whatever the property says; from 3.0 on they do.
TEST_F(EstimatesLinksTest, AskForTheLinkedTransactionsFromFwxml30On) {
  const Ref<Estimates> estimates = automation::New<Estimates>();
  automation::PutProperty(*estimates, "IncludeLinkedTxns", Variant(true));
  for (const char* version : {"2.1", "3.0"}) {
    SetVersion(version, version);
    const std::string linked = std::string(version) == "3.0" ? "<IncludeLinkedTxns>true</IncludeLinkedTxns>" : "";
    processor->Answer(ResponseOf(test_support::StatusElement("EstimateQueryRs", "1", "None")));
    automation::Invoke(estimates, "GetAll");
    EXPECT_EQ(MessagesIn(processor->Calls().back().request),
              "<EstimateQueryRq><IncludeLineItems>true</IncludeLineItems>" + linked + "</EstimateQueryRq>")
        << version;
    processor->Answer(ResponseOf(test_support::StatusElement("EstimateQueryRs", "1", "None")));
    automation::Invoke(estimates, "GetByTxnID", {Variant("5-1")});
    EXPECT_EQ(MessagesIn(processor->Calls().back().request),
              "<EstimateQueryRq><TxnID>5-1</TxnID><IncludeLineItems>true</IncludeLineItems>" + linked +
                  "</EstimateQueryRq>")
        << version;
  }
}

}  // namespace
}  // namespace sales_linked_queries
}  // namespace pellamor
