// Customer payments in the product: what a payment pays of its customer's
// invoices (named amounts and discounts, or the oldest open invoices when it
// applies itself), the balances and paid flags that follow, what it leaves
// unused, the credit memos it sets against invoices, what it refuses, and the
// amounts and credits a modify and a deletion give back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/processor/Statuses.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support::payments {
namespace {

using ::testing::ElementsAre;

std::string PaymentAdd(std::string_view content) {
  return Wrapped("ReceivePaymentAddRq", Wrapped("ReceivePaymentAdd", content));
}

std::string PaymentMod(std::string_view txnId, std::string_view editSequence, std::string_view content) {
  return Wrapped("ReceivePaymentModRq",
                 Wrapped("ReceivePaymentMod", Wrapped("TxnID", txnId) + Wrapped("EditSequence", editSequence) +
                                                  std::string(content)));
}

std::string Applied(std::string_view txnId, std::string_view amount, std::string_view more = {},
                    std::string_view tag = "AppliedToTxnAdd") {
  return Wrapped(tag, Wrapped("TxnID", txnId) + Wrapped("PaymentAmount", amount) + std::string(more));
}

std::string SetCredit(std::string_view memoTxnId, std::string_view amount) {
  return Wrapped("SetCredit", Wrapped("CreditTxnID", memoTxnId) + Wrapped("AppliedAmount", amount));
}

std::string Payment(std::string_view customer, std::string_view total, std::string_view applied) {
  return PaymentAdd(Named("CustomerRef", customer) + "<TxnDate>2024-03-12</TxnDate><RefNumber>5101</RefNumber>" +
                    Wrapped("TotalAmount", total) + std::string(applied));
}

// The applied-to lines of a payment, each as the texts at the paths given.
std::vector<std::string> AppliedLines(const pugi::xml_node& ret, std::initializer_list<const char*> paths) {
  std::vector<std::string> lines;
  for (pugi::xml_node line : ret.children("AppliedToTxnRet")) {
    std::string texts;
    for (const char* path : paths) {
      if (path != *paths.begin()) texts += ' ';
      texts += line.select_node(path).node().text().get();
    }
    lines.push_back(texts);
  }
  return lines;
}

// The known company with a receivables account, the undeposited funds, the
// service Repairs at 1.00 and the income account Discounts.
class ReceivePaymentsTest : public KnownCompanyTest {
protected:
  ReceivePaymentsTest() {
    const std::string answers = Send(
        "<AccountAddRq><AccountAdd><Name>Receivables</Name><AccountType>AccountsReceivable</AccountType>"
        "</AccountAdd></AccountAddRq>"
        "<AccountAddRq><AccountAdd><Name>Undeposited Funds</Name><AccountType>OtherCurrentAsset</AccountType>"
        "</AccountAdd></AccountAddRq>"
        "<AccountAddRq><AccountAdd><Name>Discounts</Name><AccountType>Income</AccountType>"
        "</AccountAdd></AccountAddRq>"
        "<ItemServiceAddRq><ItemServiceAdd><Name>Repairs</Name><SalesOrPurchase><Price>1</Price>" +
        Named("AccountRef", "Wages") + "</SalesOrPurchase></ItemServiceAdd></ItemServiceAddRq>");
    EXPECT_EQ(Count(answers, "//*[@statusCode='0']"), 4) << answers;
  }

  // Adds an invoice of customer for amount and returns its TxnID.
  std::string AddInvoice(std::string_view date, std::string_view amount, std::string_view customer = "Acme") {
    const pugi::xml_document ret = FirstRet(Send(Wrapped(
        "InvoiceAddRq", Wrapped("InvoiceAdd", Named("CustomerRef", customer) + Wrapped("TxnDate", date) +
                                                  Wrapped("InvoiceLineAdd", Named("ItemRef", "Repairs") +
                                                                                Wrapped("Quantity", amount))))));
    return ret.document_element().child_value("TxnID");
  }

  // Adds a credit memo of customer for amount and returns its TxnID.
  std::string AddCreditMemo(std::string_view amount, std::string_view customer = "Acme") {
    const pugi::xml_document ret = FirstRet(Send(Wrapped(
        "CreditMemoAddRq", Wrapped("CreditMemoAdd", Named("CustomerRef", customer) + "<TxnDate>2024-02-20</TxnDate>" +
                                                        Wrapped("CreditMemoLineAdd", Named("ItemRef", "Repairs") +
                                                                                         Wrapped("Quantity", amount))))));
    return ret.document_element().child_value("TxnID");
  }

  // The credit the memo still holds, as the product answers it now.
  std::string CreditLeft(std::string_view txnId) {
    return Find(Send(Wrapped("CreditMemoQueryRq", Wrapped("TxnID", txnId))), "//CreditRemaining");
  }

  // "balance paid" of the invoice, as the product answers it now.
  std::string Owed(std::string_view txnId) {
    const std::string answer = Send(Wrapped("InvoiceQueryRq", Wrapped("TxnID", txnId)));
    return Find(answer, "//BalanceRemaining") + " " + Find(answer, "//IsPaid");
  }

  // How many links the transaction of the type lists that match the condition.
  int Links(const std::string& type, std::string_view txnId, std::string_view condition = {}) {
    return Count(Send(Wrapped(type + "QueryRq", Wrapped("TxnID", txnId) + "<IncludeLinkedTxns>true</IncludeLinkedTxns>")),
                 ("//LinkedTxn" + std::string(condition)).c_str());
  }

  std::string Delete(std::string_view txnId) {
    return Send("<TxnDelRq><TxnDelType>ReceivePayment</TxnDelType>" + Wrapped("TxnID", txnId) + "</TxnDelRq>");
  }
};

// A payment takes what it applies off each invoice's balance, an invoice it
// pays in full is paid, and what it does not apply stays unused; the payment
// lists each invoice it paid, with the balance left.
TEST_F(ReceivePaymentsTest, APaymentPaysTheInvoicesItNamesAndKeepsWhatIsLeftUnused) {
  const std::string first = AddInvoice("2024-03-01", "100");
  const std::string second = AddInvoice("2024-03-02", "50");
  const pugi::xml_document payment = FirstRet(Send(Payment(
      "Acme", "200.00",
      Applied(first, "70.00", "<DiscountAmount>5.00</DiscountAmount>" + Named("DiscountAccountRef", "Discounts")) +
          Applied(second, "50.00"))));
  const pugi::xml_node ret = payment.document_element();

  EXPECT_EQ(Owed(first), "25.00 false");
  EXPECT_EQ(Owed(second), "0.00 true");
  EXPECT_EQ(std::string(ret.child_value("UnusedPayment")), "80.00");
  EXPECT_EQ(std::string(ret.child_value("UnusedCredits")), "0.00");
  EXPECT_EQ(std::string(ret.child("DepositToAccountRef").child_value("FullName")), "Undeposited Funds");
  EXPECT_THAT(ChildTags(ret.child("AppliedToTxnRet")),
              ElementsAre("TxnID", "TxnType", "TxnDate", "RefNumber", "BalanceRemaining", "Amount", "DiscountAmount",
                          "DiscountAccountRef"));
  EXPECT_THAT(AppliedLines(ret, {"TxnType", "BalanceRemaining", "Amount", "DiscountAmount"}),
              ElementsAre("Invoice 25.00 70.00 5.00", "Invoice 0.00 50.00 "));
  EXPECT_EQ(Links("Invoice", first, "[TxnType='ReceivePayment'][Amount='-75.00']"), 1);
}

// What a payment may not pay is refused, and the invoices owe what they did.
TEST_F(ReceivePaymentsTest, APaymentThatPaysWhatItMayNotIsRefusedAndChangesNothing) {
  const std::string acme = AddInvoice("2024-03-01", "100");
  const std::string zebra = AddInvoice("2024-03-01", "100", "Zebra Café");
  const std::string credit = AddCreditMemo("30");
  const std::string zebraCredit = AddCreditMemo("30", "Zebra Café");
  const struct {
    std::string total;
    std::string applied;
    int32_t status;
  } cases[] = {
      {"200.00", Applied(acme, "100.01"), status::CannotApply},
      {"200.00", Applied(acme, "96.00", "<DiscountAmount>5.00</DiscountAmount>"), status::CannotApply},
      {"200.00", Applied(zebra, "10.00"), status::CannotApply},
      {"50.00", Applied(acme, "60.00"), status::CannotApply},
      {"50.00", Applied("9999-1", "10.00"), status::NotFound},
      {"50.00", Applied(acme, "10.00", SetCredit(credit, "30.01")), status::CannotApply},
      {"50.00", Applied(acme, "10.00", SetCredit(credit, "20.00") + SetCredit(credit, "20.00")), status::CannotApply},
      {"50.00", Applied(acme, "10.00", SetCredit(zebraCredit, "5.00")), status::CannotApply},
      {"100.00", Applied(acme, "90.00", SetCredit(credit, "20.00")), status::CannotApply},
      {"50.00", Applied(acme, "10.00", SetCredit("77-1", "5.00")), status::NotFound},
  };
  for (const auto& c : cases) {
    const std::string answer = Send(Payment("Acme", c.total, c.applied));
    EXPECT_EQ(Find(answer, "//@statusCode"), std::to_string(c.status)) << c.applied;
    EXPECT_EQ(Owed(acme), "100.00 false") << c.applied;
    EXPECT_EQ(Owed(zebra), "100.00 false") << c.applied;
    EXPECT_EQ(CreditLeft(credit), "30.00") << c.applied;
    EXPECT_EQ(CreditLeft(zebraCredit), "30.00") << c.applied;
  }
  EXPECT_EQ(Find(Send("<ReceivePaymentQueryRq/>"), "//@statusCode"), "1") << "no payment was kept";
  EXPECT_THAT([&] { Send(Payment("Acme", "50.00", "<IsAutoApply>true</IsAutoApply>" + Applied(acme, "10.00"))); },
              RaisesError(processor_errors::MalformedRequest));
}

// A credit memo set against invoices takes what it gives off their balances
// and off the credit it holds; the payment lists the memo under each invoice
// and reports what its memos still hold, each memo once.
TEST_F(ReceivePaymentsTest, ACreditMemoSetAgainstInvoicesPaysThemWithTheMoney) {
  const std::string first = AddInvoice("2024-03-01", "100");
  const std::string second = AddInvoice("2024-03-02", "50");
  const std::string credit = AddCreditMemo("30");
  const pugi::xml_document payment =
      FirstRet(Send(Payment("Acme", "80.00",
                            Applied(first, "80.00", SetCredit(credit, "20.00")) +
                                Applied(second, "0.00", SetCredit(credit, "5.00")))));
  const pugi::xml_node ret = payment.document_element();

  EXPECT_EQ(Owed(first), "0.00 true");
  EXPECT_EQ(Owed(second), "45.00 false");
  EXPECT_EQ(CreditLeft(credit), "5.00");
  EXPECT_EQ(std::string(ret.child_value("UnusedPayment")), "0.00");
  EXPECT_EQ(std::string(ret.child_value("UnusedCredits")), "5.00") << "the memo counted once";
  EXPECT_THAT(AppliedLines(ret, {"BalanceRemaining", "Amount", "LinkedTxn/TxnType", "LinkedTxn/Amount"}),
              ElementsAre("0.00 80.00 CreditMemo -20.00", "45.00 0.00 CreditMemo -5.00"));
  EXPECT_EQ(Links("CreditMemo", credit, "[TxnType='ReceivePayment']"), 2);
}

// A modify gives back the credits the payment used before it uses what it
// names now, or, naming nothing, what it used again; a deletion gives them
// back, and a memo modified keeps what payments used of it.
TEST_F(ReceivePaymentsTest, AModifyOrADeletionGivesTheCreditsBack) {
  const std::string invoice = AddInvoice("2024-03-01", "100");
  const std::string credit = AddCreditMemo("30");
  pugi::xml_document payment =
      FirstRet(Send(Payment("Acme", "50.00", Applied(invoice, "50.00", SetCredit(credit, "30.00")))));
  const std::string txnId = payment.document_element().child_value("TxnID");
  const auto modify = [&](const std::string& content) {
    const std::string answer =
        Send(PaymentMod(txnId, payment.document_element().child_value("EditSequence"), content));
    payment = FirstRet(answer);
    return answer;
  };
  EXPECT_EQ(Owed(invoice), "20.00 false");
  EXPECT_EQ(CreditLeft(credit), "0.00");

  EXPECT_EQ(Find(modify("<Memo>by check</Memo>"), "//UnusedCredits"), "0.00");
  EXPECT_EQ(Owed(invoice), "20.00 false") << "what it used is used again, once";
  EXPECT_EQ(CreditLeft(credit), "0.00");

  const pugi::xml_document memo = FirstRet(Send(Wrapped("CreditMemoQueryRq", Wrapped("TxnID", credit))));
  ASSERT_EQ(Find(Send(Wrapped("CreditMemoModRq",
                              Wrapped("CreditMemoMod", Wrapped("TxnID", credit) +
                                                           Wrapped("EditSequence", memo.document_element().child_value(
                                                                                       "EditSequence")) +
                                                           "<Memo>returned goods</Memo>"))),
                 "//@statusCode"),
            "0");
  EXPECT_EQ(CreditLeft(credit), "0.00") << "a modified memo keeps what was used of it";

  modify(Applied(invoice, "40.00", SetCredit(credit, "10.00"), "AppliedToTxnMod"));
  EXPECT_EQ(Owed(invoice), "50.00 false");
  EXPECT_EQ(CreditLeft(credit), "20.00");
  EXPECT_EQ(std::string(payment.document_element().child_value("UnusedCredits")), "20.00");

  EXPECT_EQ(Find(Delete(txnId), "//@statusCode"), "0");
  EXPECT_EQ(Owed(invoice), "100.00 false");
  EXPECT_EQ(CreditLeft(credit), "30.00");
}

// An invoice, a credit memo or a bill that payments or credits were applied
// to cannot be cut below what they applied: nothing is changed. Cut to just
// that, it is paid or used up.
TEST_F(ReceivePaymentsTest, ADocumentCannotBeCutBelowWhatWasAppliedToIt) {
  const std::string invoice = AddInvoice("2024-03-01", "190");
  const std::string other = AddInvoice("2024-03-02", "100");
  const std::string credit = AddCreditMemo("100");
  FirstRet(Send(Payment("Acme", "150.00", Applied(invoice, "150.00") + Applied(other, "0.00", SetCredit(credit, "75.00")))));
  Send("<AccountAddRq><AccountAdd><Name>Payables</Name><AccountType>AccountsPayable</AccountType></AccountAdd>"
       "</AccountAddRq>");
  const std::string bill = Find(Send(Wrapped("BillAddRq", Wrapped("BillAdd", Named("VendorRef", "Ironbridge Supply") +
                                                                               "<TxnDate>2024-03-01</TxnDate>" +
                                                                               Wrapped("ExpenseLineAdd", Named("AccountRef", "Wages") +
                                                                                                             "<Amount>100</Amount>")))),
                                "//TxnID");
  FirstRet(Send(Wrapped("BillPaymentCheckAddRq",
                        Wrapped("BillPaymentCheckAdd", Named("PayeeEntityRef", "Ironbridge Supply") +
                                                           Named("BankAccountRef", "Checking") +
                                                           Wrapped("AppliedToTxnAdd", Wrapped("TxnID", bill) +
                                                                                          "<PaymentAmount>60</PaymentAmount>")))));
  const struct {
    std::string type, txnId, line, openTag, open, below, applied;
  } cases[] = {
      {"Invoice", invoice, "InvoiceLineMod", "BalanceRemaining", "40.00",
       Named("ItemRef", "Repairs") + "<Quantity>95</Quantity>", Named("ItemRef", "Repairs") + "<Quantity>150</Quantity>"},
      {"CreditMemo", credit, "CreditMemoLineMod", "CreditRemaining", "25.00",
       Named("ItemRef", "Repairs") + "<Quantity>25</Quantity>", Named("ItemRef", "Repairs") + "<Quantity>75</Quantity>"},
      {"Bill", bill, "ExpenseLineMod", "OpenAmount", "40.00", Named("AccountRef", "Wages") + "<Amount>50</Amount>",
       Named("AccountRef", "Wages") + "<Amount>60</Amount>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const auto query = [&] { return Send(Wrapped(c.type + "QueryRq", Wrapped("TxnID", c.txnId))); };
    const auto cut = [&](const std::string& line) {
      const std::string modify = c.type + "Mod";
      return Find(Send(Wrapped(modify + "Rq",
                               Wrapped(modify, Wrapped("TxnID", c.txnId) +
                                                   Wrapped("EditSequence", Find(query(), "//EditSequence")) +
                                                   Wrapped(c.line, "<TxnLineID>-1</TxnLineID>" + line)))),
                  "//@statusCode");
    };
    EXPECT_EQ(cut(c.below), std::to_string(status::InUse));
    EXPECT_EQ(Find(query(), ("//" + c.openTag).c_str()), c.open) << "nothing changed";
    EXPECT_EQ(cut(c.applied), "0");
    EXPECT_EQ(Find(query(), ("//" + c.openTag).c_str()), "0.00");
  }
  EXPECT_EQ(Owed(invoice), "0.00 true");
}

// A payment that applies itself pays its customer's open invoices oldest
// first while its total lasts, and leaves what is over unused.
TEST_F(ReceivePaymentsTest, APaymentThatAppliesItselfPaysTheOldestOpenInvoicesFirst) {
  const std::string later = AddInvoice("2024-03-05", "80");
  const std::string oldest = AddInvoice("2024-03-01", "100");
  const std::string other = AddInvoice("2024-02-01", "30", "Zebra Café");
  const std::string paid = AddInvoice("2024-02-15", "20");
  ASSERT_EQ(Find(Send(Payment("Acme", "20.00", Applied(paid, "20.00"))), "//@statusCode"), "0");

  const struct {
    std::string total;
    std::string later, oldest, unused;
  } cases[] = {
      {"150.00", "30.00 false", "0.00 true", "0.00"},
      {"40.00", "0.00 true", "0.00 true", "10.00"},
  };
  for (const auto& c : cases) {
    const std::string answer = Send(Payment("Acme", c.total, "<IsAutoApply>true</IsAutoApply>"));
    EXPECT_EQ(Find(answer, "//UnusedPayment"), c.unused) << c.total;
    EXPECT_EQ(Owed(later), c.later) << c.total;
    EXPECT_EQ(Owed(oldest), c.oldest) << c.total;
  }
  EXPECT_EQ(Owed(other), "30.00 false");
}

// A modify gives back what the payment paid before it applies what it names
// now, or, naming nothing, what it paid again; a deletion gives it all back.
TEST_F(ReceivePaymentsTest, AModifyOrADeletionGivesTheAmountsBack) {
  const std::string first = AddInvoice("2024-03-01", "100");
  const std::string second = AddInvoice("2024-03-02", "50");
  pugi::xml_document payment = FirstRet(Send(Payment("Acme", "100.00", Applied(first, "100.00"))));
  const std::string txnId = payment.document_element().child_value("TxnID");
  const auto modify = [&](const std::string& content) {
    const std::string answer =
        Send(PaymentMod(txnId, payment.document_element().child_value("EditSequence"), content));
    if (Find(answer, "//@statusCode") == "0") payment = FirstRet(answer);
    return answer;
  };

  modify(Applied(first, "60.00", {}, "AppliedToTxnMod") + Applied(second, "40.00", {}, "AppliedToTxnMod"));
  EXPECT_EQ(Owed(first), "40.00 false");
  EXPECT_EQ(Owed(second), "10.00 false");

  EXPECT_EQ(Find(modify("<Memo>by check</Memo>"), "//UnusedPayment"), "0.00");
  EXPECT_EQ(Owed(first), "40.00 false") << "what it paid is paid again, once";
  EXPECT_EQ(Owed(second), "10.00 false");

  EXPECT_EQ(Find(modify("<TotalAmount>90.00</TotalAmount>"), "//@statusCode"), std::to_string(status::CannotApply));
  EXPECT_EQ(Owed(first), "40.00 false") << "a refused modify changes nothing";

  EXPECT_EQ(Find(modify("<TotalAmount>120.00</TotalAmount>" + Applied(second, "50.00", {}, "AppliedToTxnMod")),
                 "//UnusedPayment"),
            "70.00");
  EXPECT_EQ(Owed(first), "100.00 false");
  EXPECT_EQ(Owed(second), "0.00 true");

  EXPECT_EQ(Find(Delete(txnId), "//@statusCode"), "0");
  EXPECT_EQ(Owed(first), "100.00 false");
  EXPECT_EQ(Owed(second), "50.00 false");
  EXPECT_EQ(Links("Invoice", second), 0);
}

// A voided payment gives back what it paid, as a deleted one does, and only
// once: voided again or deleted afterwards, it takes nothing more.
TEST_F(ReceivePaymentsTest, AVoidedPaymentGivesTheAmountsBackOnce) {
  const std::string invoice = AddInvoice("2024-03-01", "100");
  const std::string earlier = Find(Send(Payment("Acme", "30.00", Applied(invoice, "30.00"))), "//TxnID");
  const std::string voided = Find(Send(Payment("Acme", "50.00", Applied(invoice, "50.00"))), "//TxnID");
  EXPECT_EQ(Owed(invoice), "20.00 false");

  const std::string voiding = "<TxnVoidRq><TxnVoidType>ReceivePayment</TxnVoidType>" + Wrapped("TxnID", voided) +
                              "</TxnVoidRq>";
  EXPECT_EQ(Find(Send(voiding), "//@statusCode"), "0");
  EXPECT_EQ(Owed(invoice), "70.00 false");
  EXPECT_EQ(Find(Send(voiding), "//@statusCode"), "0");
  EXPECT_EQ(Find(Delete(voided), "//@statusCode"), "0");
  EXPECT_EQ(Owed(invoice), "70.00 false") << "the payment before it still counts";

  EXPECT_EQ(Find(Delete(earlier), "//@statusCode"), "0");
  EXPECT_EQ(Owed(invoice), "100.00 false");
}

}  // namespace
}  // namespace pellamor::fenwold::test_support::payments
