// The undeposited funds against a scripted processor: the one query, funds
// keyed by their TxnID and line, the completion's one request per kind of
// transaction, and a fund of a kind it does not know left as it is.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/UndepositedFunds.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"
#include "tests/pellamor/transactions/CompanyWithLists.h"

namespace pellamor {
namespace undeposited_funds {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::MessagesIn;
using test_support::ResponseOf;

std::string Fund(const std::string& txnId, const std::string& txnLineId, const std::string& type,
                 const std::string& amount) {
  return "<ReceivePaymentToDepositRet><TxnID>" + txnId + "</TxnID>" +
         (txnLineId.empty() ? "" : "<TxnLineID>" + txnLineId + "</TxnLineID>") + "<TxnType>" + type +
         "</TxnType><CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef><TxnDate>2024-05-06</TxnDate>"
         "<Amount>" + amount + "</Amount></ReceivePaymentToDepositRet>";
}

std::string QueryAnswer(const std::string& rs, const std::string& rets) {
  return ResponseOf({.message = rs, .ret = rets, .requestID = ""});
}

class UndepositedFundsTest : public test_support::CompanyWithListsTest {
protected:
  Ref<UndepositedFunds> funds = New<UndepositedFunds>();
};

// Two lines of one sales receipt wait apart: each has a key of its own.
TEST_F(UndepositedFundsTest, FundsAreKeyedByTheirTxnIDAndLine) {
  processor->Answer(QueryAnswer("ReceivePaymentToDepositQueryRs", Fund("7-1", "", "ReceivePayment", "100.00") +
                                                                 Fund("8-1", "L-1", "SalesReceipt", "20.00") +
                                                                 Fund("8-1", "L-2", "SalesReceipt", "30.00")));
  ASSERT_EQ(funds->GetAll(false), 3);
  EXPECT_EQ(MessagesIn(processor->Calls().back().request), "<ReceivePaymentToDepositQueryRq></ReceivePaymentToDepositQueryRq>");
  EXPECT_EQ(funds->Item(Variant("7-1"))->Amount(), automation::Currency::Parse("100"));
  EXPECT_EQ(funds->Item(Variant("8-1:L-2"))->TxnLineId(), "L-2");
  EXPECT_EQ(funds->Item(Variant("8-1:L-1"))->TxnType(), fwTxnSalesReceipt);
  const Ref<UndepositedFund> fund = funds->Item(Variant(1));
  EXPECT_EQ(fund->Customer(), "Dana Whitfield");
  EXPECT_EQ(fund->ObjectState(), foObjectStateClean);
  EXPECT_TRUE(fund->Validate()) << "a fund has no rules";
  EXPECT_EQ(funds->Errors()->Count(), 0);
}

// One request per kind, each fund of the kind in it; a fund of a kind the
// completion does not look up is passed over without a word.
TEST_F(UndepositedFundsTest, TheCompletionAsksOncePerKindAndPassesOverOtherKinds) {
  processor->Answer(QueryAnswer("ReceivePaymentToDepositQueryRs", Fund("7-1", "", "ReceivePayment", "100.00") +
                                                                 Fund("6-1", "", "Check", "5.00") +
                                                                 Fund("7-2", "", "ReceivePayment", "40.00") +
                                                                 Fund("8-1", "", "SalesReceipt", "20.00")));
  processor->Answer(QueryAnswer("ReceivePaymentQueryRs",
                           "<ReceivePaymentRet><TxnID>7-2</TxnID><RefNumber>5102</RefNumber><PaymentMethodRef>"
                           "<FullName>Check</FullName></PaymentMethodRef></ReceivePaymentRet>"
                           "<ReceivePaymentRet><TxnID>7-1</TxnID><RefNumber>5101</RefNumber></ReceivePaymentRet>"));
  processor->Answer(QueryAnswer("SalesReceiptQueryRs",
                           "<SalesReceiptRet><TxnID>8-1</TxnID><RefNumber>SR-1</RefNumber><PaymentMethodRef>"
                           "<FullName>Cash</FullName></PaymentMethodRef></SalesReceiptRet>"));
  ASSERT_EQ(funds->GetAll(true), 4);
  ASSERT_EQ(processor->Calls().size(), 3u);
  EXPECT_EQ(MessagesIn(processor->Calls()[1].request),
            "<ReceivePaymentQueryRq><TxnID>7-1</TxnID><TxnID>7-2</TxnID></ReceivePaymentQueryRq>");
  EXPECT_EQ(MessagesIn(processor->Calls()[2].request), "<SalesReceiptQueryRq><TxnID>8-1</TxnID></SalesReceiptQueryRq>");
  EXPECT_EQ(funds->Item(Variant("7-2"))->PaymentMethod(), "Check");
  EXPECT_EQ(funds->Item(Variant("7-2"))->RefNumber(), "5102");
  EXPECT_EQ(funds->Item(Variant("7-1"))->RefNumber(), "5101");
  EXPECT_EQ(funds->Item(Variant("8-1"))->PaymentMethod(), "Cash");
  EXPECT_EQ(funds->Item(Variant("6-1"))->PaymentMethod(), "") << "a check's fund is left as it is";
}

// The company's items, with a payment item that names its payment method.
class InvoiceFundsTest : public test_support::CompanyWithItemsTest {
protected:
  void SetUp() override {
    CompanyWithItemsTest::SetUp();
    xmldom::Document document = xmldom::Document::New();
    ASSERT_TRUE(document.LoadXml(NamedRet("ItemPayment", "Check Payment", "Check Payment",
                                          "<PaymentMethodRef><FullName>Check</FullName></PaymentMethodRef>")));
    items->KeyedAdd(items->RecordFrom(document.DocumentElement()));
  }

  // The funds of two lines of invoice 9-1, and the invoice as the product answers it.
  void AnswerInvoiceFunds(const std::string& paidLineItem) {
    processor->Answer(QueryAnswer("ReceivePaymentToDepositQueryRs",
                             Fund("9-1", "L-2", "Invoice", "40.00") + Fund("9-1", "L-3", "Invoice", "10.00")));
    processor->Answer(QueryAnswer(
        "InvoiceQueryRs", "<InvoiceRet><TxnID>9-1</TxnID><RefNumber>1001</RefNumber><InvoiceLineRet><TxnLineID>L-1"
                          "</TxnLineID><ItemRef><FullName>Labor</FullName></ItemRef></InvoiceLineRet><InvoiceLineRet>"
                          "<TxnLineID>L-2</TxnLineID><ItemRef><FullName>" + paidLineItem +
                          "</FullName></ItemRef></InvoiceLineRet></InvoiceRet>"));
  }

  Ref<UndepositedFunds> funds = New<UndepositedFunds>();
};

// An invoice's fund is the line of its payment item: the fund takes that
// item's payment method; a fund whose line the invoice lacks keeps its own.
TEST_F(InvoiceFundsTest, AnInvoicesFundTakesThePaymentMethodOfItsPaymentItem) {
  AnswerInvoiceFunds("Check Payment");
  ASSERT_EQ(funds->GetAll(true), 2);
  EXPECT_EQ(MessagesIn(processor->Calls().back().request),
            "<InvoiceQueryRq><TxnID>9-1</TxnID><IncludeLineItems>true</IncludeLineItems>"
            "</InvoiceQueryRq>");
  EXPECT_EQ(funds->Item(Variant("9-1:L-2"))->PaymentMethod(), "Check");
  EXPECT_EQ(funds->Item(Variant("9-1:L-2"))->RefNumber(), "1001");
  EXPECT_EQ(funds->Item(Variant("9-1:L-3"))->PaymentMethod(), "");
  EXPECT_EQ(funds->Item(Variant("9-1:L-3"))->RefNumber(), "1001");
}

TEST_F(InvoiceFundsTest, AFundOnALineOfAnotherKindOfItemFailsTheCompletion) {
  AnswerInvoiceFunds("Labor");
  EXPECT_THROW(funds->GetAll(true), automation::ComError);
  EXPECT_EQ(funds->Count(), 2) << "the funds read stay";
}

}  // namespace
}  // namespace undeposited_funds
}  // namespace pellamor
