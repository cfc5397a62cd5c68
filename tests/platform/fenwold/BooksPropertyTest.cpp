// The books stay right whatever is done to the sample company: random
// sequences of adds, modifies, voids and deletes of every kind of
// transaction that posts (a fixed seed per case), with the identities of the
// books, the inventory valuation, the undeposited funds and every name's
// balance against its open transactions checked after every step. A step the
// product refuses must leave them as right as one it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/fenwold/BooksTestSupport.h"

namespace pellamor::fenwold::test_support::books::property {
namespace {

std::string AddOf(std::string_view type, std::string_view content) {
  return Wrapped(std::string(type) + "AddRq", Wrapped(std::string(type) + "Add", content));
}
std::string ById(std::string_view tag, std::string_view listId) { return Wrapped(tag, Wrapped("ListID", listId)); }

// A transaction the sequence kept, with the name it is for.
struct KeptTxn {
  std::string type;
  std::string txnId;
  std::string name;
};

class BooksPropertyTest : public SampleBooksTest, public ::testing::WithParamInterface<uint32_t> {
protected:
  BooksPropertyTest() : random_(GetParam()) {
    customers_ = Ids("<CustomerQueryRq><MaxReturned>4</MaxReturned></CustomerQueryRq>");
    vendors_ = Ids("<VendorQueryRq><MaxReturned>3</MaxReturned></VendorQueryRq>");
  }

  std::vector<std::string> Ids(std::string_view query) {
    pugi::xml_document doc;
    doc.load_string(Send(query).c_str());
    std::vector<std::string> ids;
    for (pugi::xml_node ret : doc.first_child().children()) ids.emplace_back(ret.child_value("ListID"));
    return ids;
  }

  // Every draw a text is made of is a statement of its own: the order of a
  // call's arguments is the compiler's, and a seed takes the same walk
  // whatever compiled the test.
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  template <typename T>
  const T& PickOf(const std::vector<T>& from) {
    return from[static_cast<size_t>(Pick(0, static_cast<int>(from.size()) - 1))];
  }
  // An amount of whole cents up to high.
  std::string Amount(int high) { return FormatAmount(Pick(1, high * 100) * int64_t{100}); }
  std::string Day() {
    const int month = Pick(1, 3);
    return "2024-0" + std::to_string(month) + "-" + std::to_string(10 + Pick(0, 18));
  }

  // A line of a sale: consulting, paper from stock, or an amount of no item.
  std::string SalesLine(const std::string& type) {
    switch (Pick(0, 2)) {
    case 0: return Wrapped(type + "LineAdd", Named("ItemRef", "Consulting") + Wrapped("Amount", Amount(400)));
    case 1:
      return Wrapped(type + "LineAdd", Named("ItemRef", "Paper Ream") + Wrapped("Quantity", std::to_string(Pick(1, 30))));
    default: return Wrapped(type + "LineAdd", "<Desc>Sundries</Desc>" + Wrapped("Amount", Amount(90)));
    }
  }
  // A line of a purchase: office supplies, or paper into stock.
  std::string PurchaseLine() {
    if (Pick(0, 1) == 0) return Wrapped("ExpenseLineAdd", Named("AccountRef", "Office Supplies") + Wrapped("Amount", Amount(300)));
    const std::string quantity = std::to_string(Pick(1, 40));
    return Wrapped("ItemLineAdd", Named("ItemRef", "Paper Ream") + Wrapped("Quantity", quantity) +
                                      Wrapped("Cost", "3." + std::to_string(Pick(10, 60))));
  }
  // A kept transaction of one of the types, when the sequence kept any.
  const KeptTxn* KeptOf(std::initializer_list<std::string_view> types) {
    std::vector<const KeptTxn*> found;
    for (const KeptTxn& txn : kept_)
      for (const std::string_view type : types)
        if (txn.type == type) found.push_back(&txn);
    return found.empty() ? nullptr : PickOf(found);
  }
  // What a kept invoice or bill leaves open now, in cents: none once paid, voided or deleted.
  int LeftOpen(const KeptTxn& txn) {
    const char* field = txn.type == "Bill" ? "//OpenAmount" : "//BalanceRemaining";
    const std::string answer = Send(Wrapped(txn.type + "QueryRq", Wrapped("TxnID", txn.txnId)));
    return static_cast<int>(ParseAmount(Find(answer, field)).value_or(0) / 100);
  }
  // Part of what open leaves open, up to high, with a discount at times: never more than it leaves.
  std::string Applied(const KeptTxn* open, int high) {
    const int left = open ? LeftOpen(*open) : 0;
    if (left <= 0) return {};
    const int paid = Pick(1, std::min(left, high * 100));
    const std::string discount = Pick(0, 2) == 0 && paid < left
                                     ? Wrapped("DiscountAmount", FormatAmount(Pick(1, std::min(left - paid, 500)) * int64_t{100})) +
                                           Named("DiscountAccountRef", "Sales")
                                     : std::string();
    return Wrapped("AppliedToTxnAdd",
                   Wrapped("TxnID", open->txnId) + Wrapped("PaymentAmount", FormatAmount(paid * int64_t{100})) + discount);
  }

  // ---- The steps ----

  std::string AddSale(const std::string& type) {
    std::string header = ById("CustomerRef", PickOf(customers_));
    header += Wrapped("TxnDate", Day());
    std::string lines = SalesLine(type);
    if (Pick(0, 1)) lines += SalesLine(type);
    return AddOf(type, header + lines);
  }
  std::string AddPurchase(const std::string& type, const char* nameRef) {
    const std::string account = type == "Check"                ? Named("AccountRef", "Checking")
                                : type.starts_with("CreditCard") ? Named("AccountRef", "Company Card")
                                                                 : std::string();
    const std::string name = account + ById(nameRef, PickOf(vendors_));
    const std::string date = Wrapped("TxnDate", Day());
    return AddOf(type, name + date + PurchaseLine());
  }
  std::string AddPayment() {
    const KeptTxn* invoice = Pick(0, 3) ? KeptOf({"Invoice"}) : nullptr;
    const std::string customer = invoice ? invoice->name : PickOf(customers_);
    const std::string date = Wrapped("TxnDate", Day());
    const std::string total = Wrapped("TotalAmount", Amount(300));
    return AddOf("ReceivePayment", ById("CustomerRef", customer) + date + total + Applied(invoice, 150));
  }
  // A payment of a kept bill, or a new bill when none is left open.
  std::string AddBillPayment(bool byCard) {
    const KeptTxn* bill = KeptOf({"Bill"});
    const std::string applied = Applied(bill, 150);
    if (applied.empty()) return AddPurchase("Bill", "VendorRef");
    const std::string date = Wrapped("TxnDate", Day());
    return AddOf(byCard ? "BillPaymentCreditCard" : "BillPaymentCheck",
                 ById("PayeeEntityRef", bill->name) + date +
                     (byCard ? Named("CreditCardAccountRef", "Company Card") : Named("BankAccountRef", "Checking")) +
                     applied);
  }
  std::string AddCharge() {
    const std::string customer = ById("CustomerRef", PickOf(customers_));
    const std::string date = Wrapped("TxnDate", Day());
    return AddOf("Charge", customer + date + Named("ItemRef", "Consulting") +
                               Wrapped("Quantity", std::to_string(Pick(1, 5))) + "<Rate>95.00</Rate>");
  }
  std::string AddSalesTaxPayment() {
    const std::string payee = ById("PayeeEntityRef", PickOf(vendors_));
    const std::string date = Wrapped("TxnDate", Day());
    return AddOf("SalesTaxPaymentCheck",
                 payee + date + Named("BankAccountRef", "Checking") +
                     Wrapped("SalesTaxPaymentCheckLineAdd", Named("ItemSalesTaxRef", "State Tax") + Wrapped("Amount", Amount(60))));
  }
  std::string AddDeposit() {
    const std::string waiting = Find(Send("<ReceivePaymentToDepositQueryRq/>"), "//ReceivePaymentToDepositRet[last()]/TxnID");
    const std::string line = !waiting.empty() && Pick(0, 2)
                                 ? Wrapped("DepositLineAdd", Wrapped("PaymentTxnID", waiting))
                                 : Wrapped("DepositLineAdd", Named("AccountRef", "Interest Income") + Wrapped("Amount", Amount(80)));
    const std::string cashBack =
        Pick(0, 3) == 0 ? Wrapped("CashBackInfoAdd", Named("AccountRef", "Office Supplies") + Wrapped("Amount", Amount(5)))
                        : std::string();
    return AddOf("Deposit", Wrapped("TxnDate", Day()) + Named("DepositToAccountRef", "Checking") + cashBack + line);
  }
  std::string ValueAdjustment() {
    const std::string quantity = std::to_string(Pick(-5, 5));
    return "<ValueAdjustment><QuantityDifference>" + quantity + "</QuantityDifference><NewValue>" + Amount(900) +
           "</NewValue></ValueAdjustment>";
  }
  std::string AddAdjustment() {
    const std::string change = Pick(0, 1) ? "<QuantityAdjustment><QuantityDifference>" + std::to_string(Pick(-20, 20)) +
                                                "</QuantityDifference></QuantityAdjustment>"
                                          : ValueAdjustment();
    return AddOf("InventoryAdjustment", Named("AccountRef", "Cost of Goods Sold") + Wrapped("TxnDate", Day()) +
                                            Wrapped("InventoryAdjustmentLineAdd", Named("ItemRef", "Paper Ream") + change));
  }
  std::string AddJournalEntry() {
    const std::string amount = Amount(500);
    return AddOf("JournalEntry", Wrapped("TxnDate", Day()) +
                                     Wrapped("JournalDebitLine", Named("AccountRef", "Rent") + Wrapped("Amount", amount)) +
                                     Wrapped("JournalCreditLine", Named("AccountRef", "Checking") + Wrapped("Amount", amount)));
  }
  std::string Modify() {
    const KeptTxn* txn = KeptOf({"Invoice", "ReceivePayment", "Bill"});
    if (!txn) return AddSale("Invoice");
    const std::string sequence = Find(Send(Wrapped(txn->type + "QueryRq", Wrapped("TxnID", txn->txnId))), "//EditSequence");
    // A transaction deleted since is modified no more.
    if (sequence.empty()) return AddSale("Invoice");
    std::string change;
    if (txn->type == "Invoice") change = ById("CustomerRef", PickOf(customers_));
    if (txn->type == "ReceivePayment") change = Wrapped("TotalAmount", Amount(300));
    if (txn->type == "Bill") change = ById("VendorRef", PickOf(vendors_));
    return Wrapped(txn->type + "ModRq", Wrapped(txn->type + "Mod", Wrapped("TxnID", txn->txnId) +
                                                                       Wrapped("EditSequence", sequence) + change));
  }
  std::string VoidOrDelete(bool voids) {
    if (kept_.empty()) return AddJournalEntry();
    const KeptTxn& txn = PickOf(kept_);
    return voids ? Wrapped("TxnVoidRq", Wrapped("TxnVoidType", txn.type) + Wrapped("TxnID", txn.txnId))
                 : Wrapped("TxnDelRq", Wrapped("TxnDelType", txn.type) + Wrapped("TxnID", txn.txnId));
  }

  std::string NextStep() {
    switch (Pick(0, 20)) {
    case 0: return AddSale("Invoice");
    case 1: return AddSale("SalesReceipt");
    case 2: return AddSale("CreditMemo");
    case 3: return AddPurchase("Bill", "VendorRef");
    case 4: return AddPurchase("VendorCredit", "VendorRef");
    case 5: return AddPurchase("Check", "PayeeEntityRef");
    case 6: return AddPurchase("CreditCardCharge", "PayeeEntityRef");
    case 7: case 8: return AddPayment();
    case 9: return AddBillPayment(false);
    case 10: return AddBillPayment(true);
    case 11: return AddDeposit();
    case 12: return AddAdjustment();
    case 13: return AddJournalEntry();
    case 14: return Modify();
    case 15: return AddCharge();
    case 16: return AddSalesTaxPayment();
    case 17: return AddPurchase("CreditCardCredit", "PayeeEntityRef");
    case 18: return AddPurchase("ItemReceipt", "VendorRef");
    case 19: return VoidOrDelete(true);
    default: return VoidOrDelete(false);
    }
  }

  // Keeps the step's transaction, when it added one, for the steps after,
  // and the name a modify moved one to.
  void Remember(const std::string& answer) {
    pugi::xml_document doc;
    doc.load_string(answer.c_str());
    const pugi::xml_node ret = doc.first_child().first_child();
    const std::string type = ret.name();
    if (!type.ends_with("Ret")) return;
    const pugi::xml_node name = ret.child("CustomerRef") ? ret.child("CustomerRef")
                                : ret.child("VendorRef")  ? ret.child("VendorRef")
                                                          : ret.child("PayeeEntityRef");
    const KeptTxn txn{type.substr(0, type.size() - 3), ret.child_value("TxnID"), name.child_value("ListID")};
    if (std::string_view(doc.first_child().name()).ends_with("AddRs")) return kept_.push_back(txn);
    for (KeptTxn& known : kept_)
      if (known.txnId == txn.txnId) known.name = txn.name;
  }

  void ExpectTheBooksRight(const OpenByName& beside) {
    ExpectIdentities("2023-04-01", "2024-03-31", true);
    EXPECT_EQ(BalancesBesideTransactions(), beside) << "each name's balance is what its transactions hold open";
  }

  std::mt19937 random_;
  std::vector<std::string> customers_;
  std::vector<std::string> vendors_;
  std::vector<KeptTxn> kept_;
};

TEST_P(BooksPropertyTest, TheBooksStayRightAfterEveryStep) {
  const OpenByName beside = BalancesBesideTransactions();
  constexpr int kSteps = 120;
  for (int step = 0; step < kSteps && !HasFailure(); ++step) {
    const std::string request = NextStep();
    SCOPED_TRACE("step " + std::to_string(step) + ": " + request);
    const std::string answer = Send(request);
    Remember(answer);
    SCOPED_TRACE(answer);
    ExpectTheBooksRight(beside);
  }
  // The sequence kept transactions of every kind it adds: none was refused throughout.
  std::set<std::string> kinds;
  for (const KeptTxn& txn : kept_) kinds.insert(txn.type);
  EXPECT_EQ(kinds, (std::set<std::string>{"Bill", "BillPaymentCheck", "BillPaymentCreditCard", "Charge", "Check",
                                          "CreditCardCharge", "CreditCardCredit", "CreditMemo", "Deposit",
                                          "InventoryAdjustment", "Invoice", "ItemReceipt", "JournalEntry",
                                          "ReceivePayment", "SalesReceipt", "SalesTaxPaymentCheck", "VendorCredit"}));
}

INSTANTIATE_TEST_SUITE_P(Seeds, BooksPropertyTest, ::testing::Values(11u, 31u, 47u));

}  // namespace
}  // namespace pellamor::fenwold::test_support::books::property
