// The books stay right whatever a bookkeeper does to a small sample company:
// random sequences (a fixed seed per case) of adds of every kind of
// transaction that posts, with classes, jobs, taxed sales, credits applied
// and deposits of several payments, dated over the whole fiscal year and
// across both its ends; new names with opening balances; modifies of dates,
// names, lines, amounts, accounts and classes; voids and deletes. After
// every step the identities of the books are checked on both bases. A step
// the product refuses must leave them as right as one it keeps.
//
// A few seeds run with the tests. PELLAMOR_BOOKS_SEEDS and
// PELLAMOR_BOOKS_STEPS ask for more: a long run is 40 seeds of 400 steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/fenwold/BooksTestSupport.h"

namespace pellamor::fenwold::test_support::books::property {
namespace {

uint32_t FromEnvironment(const char* name, uint32_t otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? static_cast<uint32_t>(std::strtoul(value, nullptr, 10)) : otherwise;
}
const uint32_t kSeeds = FromEnvironment("PELLAMOR_BOOKS_SEEDS", 3);
const int kSteps = static_cast<int>(FromEnvironment("PELLAMOR_BOOKS_STEPS", 30));

std::string AddOf(std::string_view type, std::string_view content) {
  return Wrapped(std::string(type) + "AddRq", Wrapped(std::string(type) + "Add", content));
}
std::string ById(std::string_view tag, std::string_view listId) { return Wrapped(tag, Wrapped("ListID", listId)); }

// The last day the steps date anything, after the fiscal year's end, and the
// first day of the fiscal year it falls in.
constexpr std::string_view kLastDay = "2024-04-30";
constexpr std::string_view kLastYearStart = "2024-04-01";

// A transaction the sequence kept, with the name it is for.
struct KeptTxn {
  std::string type;
  std::string txnId;
  std::string name;
};

// A report's rows: the label of each, its kind and its amounts by column.
struct Row {
  std::string kind;
  std::string label;
  std::map<int, int64_t> amounts;
  bool has(int column) const { return amounts.contains(column); }
};
std::vector<Row> RowsOf(const std::string& answer) {
  pugi::xml_document doc;
  doc.load_string(answer.c_str());
  std::vector<Row> rows;
  for (pugi::xml_node row : doc.select_node("//ReportData").node().children()) {
    Row read{row.name(), {}, {}};
    for (pugi::xml_node cell : row.children("ColData")) {
      const int column = cell.attribute("colID").as_int();
      if (column == 1) read.label = cell.attribute("value").value();
      else if (const auto amount = ParseAmount(cell.attribute("value").value())) read.amounts[column] = *amount;
    }
    rows.push_back(std::move(read));
  }
  return rows;
}

class BooksPropertyTest : public SampleBooksTest, public ::testing::WithParamInterface<uint32_t> {
protected:
  // Twelve customers and their jobs, without the sample's journal entries:
  // the steps post what the books hold.
  BooksPropertyTest() : SampleBooksTest(12, false), random_(GetParam()) {
    customers_ = Ids("<CustomerQueryRq/>");
    vendors_ = Ids("<VendorQueryRq><MaxReturned>6</MaxReturned></VendorQueryRq>");
    walkIn_ = IdOf(SendOk(AddOf("Customer", "<Name>Walk-in</Name>")));
    sundry_ = IdOf(SendOk(AddOf("Vendor", "<Name>Sundry</Name>")));
    beside_ = Beside();
  }

  // Each name's balance less what its transactions hold open, but for the
  // two names money moves for straight on receivables and payables.
  OpenByName Beside() {
    OpenByName beside = BalancesBesideTransactions();
    beside.erase(walkIn_);
    beside.erase(sundry_);
    return beside;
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
  bool OneIn(int chances) { return Pick(1, chances) == 1; }
  template <typename T>
  const T& PickOf(const std::vector<T>& from) {
    return from[static_cast<size_t>(Pick(0, static_cast<int>(from.size()) - 1))];
  }
  // An amount of whole cents up to high.
  std::string Amount(int high) { return FormatAmount(Pick(1, high * 100) * int64_t{100}); }
  // A day from a month before the fiscal year to a month after it.
  std::string Day() {
    const int month = Pick(0, 13);  // 2023-03 .. 2024-04
    const int year = 2023 + (month + 2) / 12;
    const int inYear = (month + 2) % 12 + 1;
    const int day = Pick(1, 28);
    return std::to_string(year) + (inYear < 10 ? "-0" : "-") + std::to_string(inYear) + (day < 10 ? "-0" : "-") +
           std::to_string(day);
  }
  // A class reference, at times none.
  std::string Class() {
    static const std::vector<std::string> kClasses = {"Retail", "Retail:Online", "Retail:Stores", "Wholesale",
                                                      "Services"};
    return OneIn(4) ? std::string() : Named("ClassRef", PickOf(kClasses));
  }

  // A line of a sale: consulting, taxed paper from stock, or an amount of no item.
  std::string SalesLine(const std::string& type, std::string_view suffix = "Add") {
    const std::string tag = type + "Line" + std::string(suffix);
    const std::string id = suffix == "Mod" ? "<TxnLineID>-1</TxnLineID>" : "";
    std::string content;
    switch (Pick(0, 2)) {
    case 0: content = Named("ItemRef", "Consulting") + Wrapped("Amount", Amount(400)); break;
    case 1: content = Named("ItemRef", "Paper Ream") + Wrapped("Quantity", std::to_string(Pick(1, 30))); break;
    default: content = "<Desc>Sundries</Desc>" + Wrapped("Amount", Amount(90)); break;
    }
    return Wrapped(tag, id + content + Class());
  }
  // A line of a purchase: office supplies (for a job at times), or paper into stock.
  std::string PurchaseLine(std::string_view suffix = "Add") {
    const std::string id = suffix == "Mod" ? "<TxnLineID>-1</TxnLineID>" : "";
    if (Pick(0, 1) == 0) {
      const std::string job = OneIn(3) ? ById("CustomerRef", PickOf(customers_)) : std::string();
      return Wrapped("ExpenseLine" + std::string(suffix),
                     id + Named("AccountRef", "Office Supplies") + Wrapped("Amount", Amount(300)) + job + Class());
    }
    const std::string quantity = std::to_string(Pick(1, 40));
    const std::string cost = "3." + std::to_string(Pick(10, 60));
    return Wrapped("ItemLine" + std::string(suffix), id + Named("ItemRef", "Paper Ream") + Wrapped("Quantity", quantity) +
                                                         Wrapped("Cost", cost) + Class());
  }
  // A kept transaction of one of the types, when the sequence kept any.
  const KeptTxn* KeptOf(std::initializer_list<std::string_view> types) {
    std::vector<const KeptTxn*> found;
    for (const KeptTxn& txn : kept_)
      for (const std::string_view type : types)
        if (txn.type == type) found.push_back(&txn);
    return found.empty() ? nullptr : PickOf(found);
  }
  std::string Stored(const KeptTxn& txn) { return Send(Wrapped(txn.type + "QueryRq", Wrapped("TxnID", txn.txnId))); }
  // What a kept transaction leaves open now, in cents: none once paid, used, voided or deleted.
  int LeftOpen(const KeptTxn& txn) {
    const char* field = txn.type == "Bill" || txn.type == "VendorCredit" ? "//OpenAmount"
                        : txn.type == "CreditMemo"                     ? "//CreditRemaining"
                                                                       : "//BalanceRemaining";
    return static_cast<int>(ParseAmount(Find(Stored(txn), field)).value_or(0) / 100);
  }
  std::string Cents(int cents) { return FormatAmount(cents * int64_t{100}); }
  // A credit of the name (a memo or a vendor credit) set against part of
  // what open leaves, up to `left`; empty when it has none left.
  std::string SetCredit(std::string_view creditType, const std::string& name, int& left) {
    for (const KeptTxn& credit : kept_) {
      if (credit.type != creditType || credit.name != name || left <= 1) continue;
      const int remaining = LeftOpen(credit);
      if (remaining <= 0) continue;
      const int used = Pick(1, std::min(remaining, left - 1));
      left -= used;
      return Wrapped("SetCredit", Wrapped("CreditTxnID", credit.txnId) + Wrapped("AppliedAmount", Cents(used)));
    }
    return {};
  }
  // Part of what open leaves open, up to high, with a discount and a credit
  // of its name at times: never more than it leaves.
  std::string Applied(const KeptTxn* open, int high, std::string_view creditType) {
    int left = open ? LeftOpen(*open) : 0;
    if (left <= 0) return {};
    const std::string credit = OneIn(3) ? SetCredit(creditType, open->name, left) : std::string();
    const int paid = Pick(1, std::min(left, high * 100));
    const std::string discount = OneIn(3) && paid < left
                                     ? Wrapped("DiscountAmount", Cents(Pick(1, std::min(left - paid, 500)))) +
                                           Named("DiscountAccountRef", "Sales")
                                     : std::string();
    return Wrapped("AppliedToTxnAdd",
                   Wrapped("TxnID", open->txnId) + Wrapped("PaymentAmount", Cents(paid)) + discount + credit);
  }

  // ---- The steps ----

  std::string AddSale(const std::string& type) {
    std::string header = ById("CustomerRef", PickOf(customers_));
    header += Class();
    header += Wrapped("TxnDate", Day());
    if (OneIn(2)) header += Named("ItemSalesTaxRef", "State Tax");
    std::string lines = SalesLine(type);
    if (Pick(0, 1)) lines += SalesLine(type);
    return AddOf(type, header + lines);
  }
  std::string AddPurchase(const std::string& type, const char* nameRef) {
    const std::string account = type == "Check"                ? Named("AccountRef", OneIn(3) ? "Savings" : "Checking")
                                : type.starts_with("CreditCard") ? Named("AccountRef", "Company Card")
                                                                 : std::string();
    const std::string name = account + ById(nameRef, PickOf(vendors_));
    const std::string date = Wrapped("TxnDate", Day());
    std::string lines = PurchaseLine();
    if (OneIn(3)) lines += PurchaseLine();
    return AddOf(type, name + date + lines);
  }
  std::string AddPayment() {
    const KeptTxn* invoice = Pick(0, 3) ? KeptOf({"Invoice"}) : nullptr;
    const std::string customer = invoice ? invoice->name : PickOf(customers_);
    const std::string date = Wrapped("TxnDate", Day());
    const std::string total = Wrapped("TotalAmount", Amount(300));
    const std::string into = OneIn(4) ? Named("DepositToAccountRef", "Checking") : std::string();
    return AddOf("ReceivePayment",
                 ById("CustomerRef", customer) + date + total + into + Applied(invoice, 150, "CreditMemo"));
  }
  // A payment of a kept bill, or a new bill when none is left open.
  std::string AddBillPayment(bool byCard) {
    const KeptTxn* bill = KeptOf({"Bill"});
    const std::string applied = Applied(bill, 150, "VendorCredit");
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
    const std::string quantity = Wrapped("Quantity", std::to_string(Pick(1, 5)));
    return AddOf("Charge", customer + date + Named("ItemRef", "Consulting") + quantity + "<Rate>95.00</Rate>" + Class());
  }
  std::string AddSalesTaxPayment() {
    const std::string payee = ById("PayeeEntityRef", PickOf(vendors_));
    const std::string date = Wrapped("TxnDate", Day());
    return AddOf("SalesTaxPaymentCheck",
                 payee + date + Named("BankAccountRef", "Checking") +
                     Wrapped("SalesTaxPaymentCheckLineAdd", Named("ItemSalesTaxRef", "State Tax") + Wrapped("Amount", Amount(60))));
  }
  // A deposit of some of the payments waiting, and at times of more.
  std::string AddDeposit() {
    pugi::xml_document waiting;
    waiting.load_string(Send("<ReceivePaymentToDepositQueryRq/>").c_str());
    std::string lines;
    for (const pugi::xpath_node found : waiting.select_nodes("//ReceivePaymentToDepositRet/TxnID"))
      if (OneIn(2)) lines += Wrapped("DepositLineAdd", Wrapped("PaymentTxnID", found.node().child_value()));
    if (lines.empty() || OneIn(3)) {
      const std::string from = OneIn(3) ? ById("EntityRef", PickOf(customers_)) : std::string();
      lines += Wrapped("DepositLineAdd", from + Named("AccountRef", "Interest Income") + Wrapped("Amount", Amount(80)) + Class());
    }
    const std::string cashBack =
        OneIn(4) ? Wrapped("CashBackInfoAdd", Named("AccountRef", "Office Supplies") + Wrapped("Amount", Amount(5)))
                 : std::string();
    return AddOf("Deposit", Wrapped("TxnDate", Day()) + Named("DepositToAccountRef", "Checking") + cashBack + lines);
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
    const std::string date = Wrapped("TxnDate", Day());
    return AddOf("InventoryAdjustment", Named("AccountRef", "Cost of Goods Sold") + date + Class() +
                                            Wrapped("InventoryAdjustmentLineAdd", Named("ItemRef", "Paper Ream") + change));
  }
  std::string AddJournalEntry() {
    const std::string amount = Amount(500);
    const std::string date = Wrapped("TxnDate", Day());
    const std::string debit = Wrapped("JournalDebitLine", Named("AccountRef", "Rent") + Wrapped("Amount", amount) + Class());
    return AddOf("JournalEntry", date + debit + Wrapped("JournalCreditLine", Named("AccountRef", "Checking") + Wrapped("Amount", amount)));
  }
  // Money straight on receivables or payables: a journal entry or a deposit
  // line for the walk-in customer, a check's or a card charge's expense line
  // for the sundry vendor.
  std::string AddMoneyOnNames() {
    const std::string amount = Wrapped("Amount", Amount(200));
    const std::string date = Wrapped("TxnDate", Day());
    const std::string customer = ById("EntityRef", walkIn_);
    const std::string vendor = ById("PayeeEntityRef", sundry_);
    switch (Pick(0, 3)) {
    case 0:
      return AddOf("JournalEntry", date + Wrapped("JournalDebitLine", Named("AccountRef", "Checking") + amount) +
                                       Wrapped("JournalCreditLine", Named("AccountRef", "Accounts Receivable") + amount + customer));
    case 1:
      return AddOf("Deposit", date + Named("DepositToAccountRef", "Checking") +
                                  Wrapped("DepositLineAdd", customer + Named("AccountRef", "Accounts Receivable") + amount));
    case 2:
      return AddOf("Check", Named("AccountRef", "Checking") + vendor + date +
                                Wrapped("ExpenseLineAdd", Named("AccountRef", "Accounts Payable") + amount));
    default:
      return AddOf("CreditCardCharge", Named("AccountRef", "Company Card") + vendor + date +
                                           Wrapped("ExpenseLineAdd", Named("AccountRef", "Accounts Payable") + amount));
    }
  }

  // A new customer, job or vendor, at times with what it owed before the books.
  std::string AddName() {
    const bool customer = Pick(0, 1);
    const std::string name = Wrapped("Name", "Newcomer " + std::to_string(++names_));
    const std::string parent = customer && OneIn(2) ? ById("ParentRef", PickOf(customers_)) : std::string();
    const std::string opening =
        OneIn(3) ? std::string() : Wrapped("OpenBalance", Amount(600)) + Wrapped("OpenBalanceDate", Day());
    return AddOf(customer ? "Customer" : "Vendor", name + parent + opening);
  }

  // A modify of a kept transaction: its date, its name, its lines, its
  // amount, its account, its class or its number, as the type has them.
  std::string Modify() {
    const KeptTxn* txn = KeptOf({"Invoice", "SalesReceipt", "CreditMemo", "Charge", "ReceivePayment", "Bill",
                                 "Check", "CreditCardCharge", "CreditCardCredit", "ItemReceipt",
                                 "BillPaymentCheck", "BillPaymentCreditCard", "JournalEntry"});
    const std::string sequence = txn ? Find(Stored(*txn), "//EditSequence") : std::string();
    // A transaction deleted since is modified no more.
    if (sequence.empty()) return AddSale("Invoice");
    const std::string& type = txn->type;
    const bool sale = type == "Invoice" || type == "SalesReceipt" || type == "CreditMemo";
    const bool purchase = type == "Bill" || type == "VendorCredit" || type == "ItemReceipt" || type == "Check" ||
                          type.starts_with("CreditCard");
    std::string change;
    switch (Pick(0, 5)) {
    case 0: change = Wrapped("TxnDate", Day()); break;
    case 1:
      if (sale || type == "Charge" || type == "ReceivePayment") change = ById("CustomerRef", PickOf(customers_));
      else if (type == "Bill" || type == "VendorCredit" || type == "ItemReceipt") change = ById("VendorRef", PickOf(vendors_));
      else if (type != "JournalEntry" && txn->name != sundry_) change = ById("PayeeEntityRef", PickOf(vendors_));
      break;
    case 2:
      if (sale) change = SalesLine(type, "Mod");
      if (purchase) change = PurchaseLine("Mod");
      break;
    case 3:
      if (type == "ReceivePayment")
        change = OneIn(2) ? Wrapped("TotalAmount", Amount(300))
                          : Named("DepositToAccountRef", OneIn(2) ? "Undeposited Funds" : "Checking");
      if (type == "Charge") change = Wrapped("Quantity", std::to_string(Pick(1, 5)));
      if (type == "Check") change = Named("AccountRef", OneIn(2) ? "Savings" : "Checking");
      if (type == "SalesReceipt") change = Named("DepositToAccountRef", OneIn(2) ? "Undeposited Funds" : "Checking");
      break;
    case 4:
      if (sale || type == "Charge") change = Named("ClassRef", OneIn(2) ? "Wholesale" : "Retail:Online");
      break;
    default: break;
    }
    if (change.empty()) change = Wrapped("RefNumber", "M" + std::to_string(Pick(1, 999)));
    return Wrapped(type + "ModRq",
                   Wrapped(type + "Mod", Wrapped("TxnID", txn->txnId) + Wrapped("EditSequence", sequence) + change));
  }
  std::string VoidOrDelete(bool voids) {
    if (kept_.empty()) return AddJournalEntry();
    const KeptTxn& txn = PickOf(kept_);
    return voids ? Wrapped("TxnVoidRq", Wrapped("TxnVoidType", txn.type) + Wrapped("TxnID", txn.txnId))
                 : Wrapped("TxnDelRq", Wrapped("TxnDelType", txn.type) + Wrapped("TxnID", txn.txnId));
  }

  std::string NextStep() {
    switch (Pick(0, 24)) {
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
    case 14: case 15: case 16: return Modify();
    case 17: return AddCharge();
    case 18: return AddSalesTaxPayment();
    case 19: return AddPurchase("CreditCardCredit", "PayeeEntityRef");
    case 20: return AddPurchase("ItemReceipt", "VendorRef");
    case 21: return AddName();
    case 22: return VoidOrDelete(true);
    case 23: return AddMoneyOnNames();
    default: return VoidOrDelete(false);
    }
  }

  // Keeps the step's transaction, when it added one, for the steps after,
  // the name a modify moved one to, and a new name with what it opened with.
  void Remember(const std::string& answer) {
    pugi::xml_document doc;
    doc.load_string(answer.c_str());
    const pugi::xml_node ret = doc.first_child().first_child();
    const std::string type = ret.name();
    if (type == "CustomerRet" || type == "VendorRet") {
      (type == "CustomerRet" ? customers_ : vendors_).emplace_back(ret.child_value("ListID"));
      beside_[ret.child_value("ListID")] = ParseAmount(ret.child_value("Balance")).value_or(0);
      return;
    }
    if (!type.ends_with("Ret")) return;
    const pugi::xml_node name = ret.child("CustomerRef") ? ret.child("CustomerRef")
                                : ret.child("VendorRef")  ? ret.child("VendorRef")
                                                          : ret.child("PayeeEntityRef");
    const KeptTxn txn{type.substr(0, type.size() - 3), ret.child_value("TxnID"), name.child_value("ListID")};
    if (std::string_view(doc.first_child().name()).ends_with("AddRs")) return kept_.push_back(txn);
    for (KeptTxn& known : kept_)
      if (known.txnId == txn.txnId) known.name = txn.name;
  }

  // ---- The identities ----

  std::string Report(std::string_view type, std::string_view from, std::string_view to, std::string_view more = {}) {
    const char* kind = type == "ARAgingSummary" ? "Aging" : "GeneralSummary";
    return SampleBooksTest::Report(kind, type, from, to, more);
  }

  // Each total of a report is the sum of the rows it totals: a section's
  // subtotal the data rows since its heading, and the totals of the
  // sections what they add up to.
  static void ExpectTotalsOfRows(const std::string& answer, std::string_view what) {
    SCOPED_TRACE(std::string(what));
    const std::vector<Row> rows = RowsOf(answer);
    std::map<std::string, int64_t> totals;
    int64_t section = 0;
    for (const Row& row : rows) {
      if (row.kind == "TextRow") section = 0;
      if (row.kind == "DataRow") section += row.amounts.contains(2) ? row.amounts.at(2) : 0;
      if (row.kind != "SubtotalRow") continue;
      totals[row.label] = row.amounts.contains(2) ? row.amounts.at(2) : 0;
      if (row.label.starts_with("Total ") || row.label == "TOTAL ASSETS") {
        EXPECT_EQ(totals[row.label], section) << row.label;
      }
    }
    if (totals.contains("Gross Profit")) {
      EXPECT_EQ(totals["Gross Profit"], totals["Total Income"] - totals["Total COGS"]);
      EXPECT_EQ(totals["Net Ordinary Income"], totals["Gross Profit"] - totals["Total Expense"]);
      EXPECT_EQ(Figure(answer, "Net Income"), totals["Net Ordinary Income"]);
    }
    if (totals.contains("Total Equity")) {
      EXPECT_EQ(Figure(answer, "TOTAL LIABILITIES & EQUITY"), totals["Total Liabilities"] + totals["Total Equity"]);
    }
  }
  // A report of rows and one TOTAL row: each column of the TOTAL row is the
  // sum of that column of the data rows.
  static void ExpectColumnTotals(const std::string& answer, std::initializer_list<int> columns, std::string_view what) {
    SCOPED_TRACE(std::string(what));
    std::map<int, int64_t> sums;
    const std::vector<Row> rows = RowsOf(answer);
    ASSERT_FALSE(rows.empty());
    for (const Row& row : rows)
      if (row.kind == "DataRow")
        for (const auto& [column, amount] : row.amounts) sums[column] += amount;
    ASSERT_EQ(rows.back().label, "TOTAL");
    for (const int column : columns) EXPECT_EQ(rows.back().amounts.at(column), sums[column]) << "column " << column;
  }

  // The books balance as of `to` on the basis, each report's totals are its
  // rows', and the profit of the fiscal year from yearStart is the balance
  // sheet's net income. Answers the balance sheet.
  std::string ExpectBalanced(std::string_view yearStart, std::string_view to, std::string_view basis) {
    SCOPED_TRACE(std::string(basis) + " as of " + std::string(to));
    const std::string more = Wrapped("ReportBasis", basis);
    const std::string trial = Report("TrialBalance", {}, to, more);
    ExpectColumnTotals(trial, {2, 3}, "trial balance");
    EXPECT_EQ(Figure(trial, "TOTAL", 2), Figure(trial, "TOTAL", 3));
    const std::string sheet = Report("BalanceSheetStandard", {}, to, more);
    ExpectTotalsOfRows(sheet, "balance sheet");
    EXPECT_EQ(Figure(sheet, "TOTAL ASSETS"), Figure(sheet, "TOTAL LIABILITIES & EQUITY"));
    const std::string profit = Report("ProfitAndLossStandard", yearStart, to, more);
    ExpectTotalsOfRows(profit, "profit and loss");
    EXPECT_EQ(Figure(profit, "Net Income"), Figure(sheet, "Net Income"));
    return sheet;
  }

  // What names owe and are owed is what receivables and payables hold, by
  // every report that shows it, and what their transactions hold open.
  void ExpectNamesBalances(const std::string& sheet, const std::string& chart) {
    const int64_t receivables = AccountsOfType(sheet, chart, "AccountsReceivable");
    const std::string customers = Report("CustomerBalanceSummary", {}, kLastDay);
    ExpectColumnTotals(customers, {2}, "customer balances");
    EXPECT_EQ(receivables, Figure(customers, "TOTAL"));
    const std::string aging = Report("ARAgingSummary", {}, kLastDay);
    ExpectColumnTotals(aging, {2, 3, 4, 5, 6, 7}, "aging");
    for (const Row& row : RowsOf(aging)) {
      int64_t buckets = 0;
      for (int column = 2; column <= 6; ++column) buckets += row.has(column) ? row.amounts.at(column) : 0;
      EXPECT_EQ(buckets, row.amounts.at(7)) << "the buckets of " << row.label;
    }
    EXPECT_EQ(receivables, Figure(aging, "TOTAL", 7));
    EXPECT_EQ(receivables,
              SumOfBalances(Send("<CustomerQueryRq><ActiveStatus>All</ActiveStatus></CustomerQueryRq>"), "CustomerRet"));
    const int64_t payables = AccountsOfType(sheet, chart, "AccountsPayable");
    const std::string vendors = Report("VendorBalanceSummary", {}, kLastDay);
    ExpectColumnTotals(vendors, {2}, "vendor balances");
    EXPECT_EQ(payables, Figure(vendors, "TOTAL"));
    EXPECT_EQ(payables, SumOfBalances(Send("<VendorQueryRq><ActiveStatus>All</ActiveStatus></VendorQueryRq>"), "VendorRet"));
    EXPECT_EQ(Beside(), beside_) << "each name's balance is what its transactions hold open";
  }

  // Each item's stock is its quantity at its average cost, as its record
  // and the valuation both read it, and Inventory Asset holds their total.
  void ExpectStock(const std::string& sheet) {
    const std::string valuation = Report("InventoryValuationSummary", {}, kLastDay);
    ExpectColumnTotals(valuation, {4}, "inventory valuation");
    EXPECT_EQ(Figure(sheet, "Inventory Asset"), Figure(valuation, "TOTAL", 4));
    pugi::xml_document items;
    items.load_string(Send("<ItemQueryRq><ActiveStatus>All</ActiveStatus></ItemQueryRq>").c_str());
    for (const Row& row : RowsOf(valuation)) {
      if (row.kind != "DataRow") continue;
      const std::string path = "//*[FullName=\"" + row.label + "\"][QuantityOnHand]";
      const pugi::xml_node item = items.select_node(path.c_str()).node();
      const int64_t quantity = ParseAmount(item.child_value("QuantityOnHand")).value_or(0);
      const int64_t cost = ParseAmount(item.child_value("AverageCost")).value_or(0);
      EXPECT_EQ(quantity, row.amounts.at(2)) << row.label;
      if (quantity == 0) continue;
      EXPECT_EQ(cost, row.amounts.at(3)) << row.label;
      // The average cost is kept to four decimals: its quantity's worth is
      // the value within what those decimals round away.
      const int64_t atCost = quantity * cost / 10'000;
      EXPECT_LE(std::llabs(atCost - row.amounts.at(4)), std::llabs(quantity) / 2 + 1)
          << row.label << ": " << quantity << " at " << cost;
    }
  }

  // A class's profit with its subclasses' is what each of them makes alone,
  // and what a filter of all of them makes.
  void ExpectClassesAddUp() {
    const auto profit = [&](std::string_view filter) {
      return Figure(Report("ProfitAndLossStandard", "2023-03-01", kLastDay, Wrapped("ReportClassFilter", filter)),
                    "Net Income");
    };
    int64_t each = 0;
    std::string all;
    for (const char* name : {"Retail", "Retail:Online", "Retail:Stores"}) {
      each += profit(Wrapped("FullName", name));
      all += Wrapped("FullName", name);
    }
    const int64_t withSubclasses = profit(Wrapped("FullNameWithChildren", "Retail"));
    EXPECT_EQ(withSubclasses, each);
    EXPECT_EQ(withSubclasses, profit(all));
  }

  void ExpectTheBooksRight() {
    const std::string chart = Send("<AccountQueryRq><ActiveStatus>All</ActiveStatus></AccountQueryRq>");
    ExpectBalanced("2023-04-01", "2024-03-31", "Accrual");
    const std::string sheet = ExpectBalanced(kLastYearStart, kLastDay, "Accrual");
    const std::string cash = ExpectBalanced(kLastYearStart, kLastDay, "Cash");
    for (const char* money : {"Checking", "Savings", "Company Card"})
      EXPECT_EQ(Figure(cash, money), Figure(sheet, money)) << money << " reads the same on both bases";
    ExpectNamesBalances(sheet, chart);
    ExpectStock(sheet);
    ExpectClassesAddUp();
    EXPECT_EQ(Figure(sheet, "Undeposited Funds"),
              SumOf(Send("<ReceivePaymentToDepositQueryRq/>"), "//ReceivePaymentToDepositRet/Amount"));
  }

  std::mt19937 random_;
  std::vector<std::string> customers_;
  std::vector<std::string> vendors_;
  std::vector<KeptTxn> kept_;
  std::string walkIn_;
  std::string sundry_;
  OpenByName beside_;
  int names_ = 0;
};

TEST_P(BooksPropertyTest, TheBooksStayRightAfterEveryStep) {
  ExpectTheBooksRight();
  int kept = 0;
  int step = 0;
  for (; step < kSteps && !HasFailure(); ++step) {
    const std::string request = NextStep();
    SCOPED_TRACE("step " + std::to_string(step) + ": " + request);
    const std::string answer = Send(request);
    kept += Find(answer, "/*/@statusCode") == "0" ? 1 : 0;
    Remember(answer);
    SCOPED_TRACE(answer);
    ExpectTheBooksRight();
  }
  EXPECT_GE(kept, step * 3 / 4) << "a bookkeeper's steps are mostly kept";
}

INSTANTIATE_TEST_SUITE_P(Seeds, BooksPropertyTest, ::testing::Range(1u, 1u + kSeeds));

}  // namespace
}  // namespace pellamor::fenwold::test_support::books::property
