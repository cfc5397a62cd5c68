// The books stay right whatever a bookkeeper does to a small sample company:
// random sequences (a fixed seed per case) of adds of every kind of
// transaction that posts, with classes, jobs, taxed sales, memos of any
// text, discounts with and without their account, second receivables and
// payables accounts, credits applied, payments of statement charges and of
// documents in parts, bills and credits with lines on bank and card
// accounts, and deposits of several payments, dated over the whole fiscal
// year and across both its ends; new names with opening balances; modifies
// of every kind of transaction (dates, names, lines, amounts, accounts,
// memos), of accounts (renamed, the undeposited funds among them) and of the
// item in stock (renamed, its asset account changed); voids and deletes, of
// the stock the sample bought among them; reports with filters of every
// kind. Every other seed runs on a file of the older schema, whose stock
// its items held. After every step the identities of the books are checked
// on both bases, and every account's balance on both bases, every name's
// balance, the stock and the payments waiting to be deposited must be what
// a second bookkeeping of the test's own (SecondBooks.h) reads from the
// documents the steps sent. A step the books refuse must be refused with
// the status they give, and change nothing.
//
// A few seeds run with the tests. PELLAMOR_BOOKS_SEEDS and
// PELLAMOR_BOOKS_STEPS ask for more: a long run is 40 seeds of 400 steps;
// PELLAMOR_BOOKS_FIRST_SEED starts the seeds elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/fenwold/BooksTestSupport.h"
#include "tests/platform/fenwold/SecondBooks.h"

namespace pellamor::fenwold::test_support::books::property {
namespace {

uint32_t FromEnvironment(const char* name, uint32_t otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? static_cast<uint32_t>(std::strtoul(value, nullptr, 10)) : otherwise;
}
const uint32_t kSeeds = FromEnvironment("PELLAMOR_BOOKS_SEEDS", 4);
const uint32_t kFirstSeed = FromEnvironment("PELLAMOR_BOOKS_FIRST_SEED", 1);
const int kSteps = static_cast<int>(FromEnvironment("PELLAMOR_BOOKS_STEPS", 30));

std::string AddOf(std::string_view type, std::string_view content) {
  return Wrapped(std::string(type) + "AddRq", Wrapped(std::string(type) + "Add", content));
}
std::string ModOf(std::string_view type, std::string_view content) {
  return Wrapped(std::string(type) + "ModRq", Wrapped(std::string(type) + "Mod", content));
}
std::string ById(std::string_view tag, std::string_view listId) { return Wrapped(tag, Wrapped("ListID", listId)); }

// The last day the steps date anything, after the fiscal year's end, and the
// first day of the fiscal year it falls in.
constexpr std::string_view kLastDay = "2024-04-30";
constexpr std::string_view kLastYearStart = "2024-04-01";

// The statuses the books refuse with: a value or reference they cannot
// take, a change of what others count against, a report they cannot make.
constexpr int kInvalidValue = 3140;
constexpr int kInUse = 3170;
constexpr int kCannotReport = 3151;
// A step the rules of the books decide nothing of: the product's answer
// stands, kept or refused.
constexpr int kEither = -1;
// A step the books must refuse, whatever status they name.
constexpr int kRefused = -2;

// A transaction the sequence kept, with the name it is for.
struct KeptTxn {
  std::string type;
  std::string txnId;
  std::string name;
};

// A step: its request, the status the books' rules answer it with, and what
// it does to the second books when it is kept.
struct Step {
  std::string request;
  int status = 0;
  std::function<void(const std::string& answer)> kept = {};
};

// Texts a memo may hold, those a voided transaction's memo starts with among them.
const std::vector<std::string> kMemos = {
    "Paid in full", "VOID: entered twice", "VOID:", "void", "Ünïcødé &amp; &lt;b&gt;", "  spaced  "};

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
      if (column == 1)
        read.label = cell.attribute("value").value();
      else if (const auto amount = ParseAmount(cell.attribute("value").value()))
        read.amounts[column] = *amount;
    }
    rows.push_back(std::move(read));
  }
  return rows;
}

class BooksPropertyTest : public SampleBooksTest, public ::testing::WithParamInterface<uint32_t> {
protected:
  // Twelve customers and their jobs, without the sample's journal entries:
  // the steps post what the books hold. Every other seed opens the file as
  // one of the older schema, whose items alone held their stock.
  BooksPropertyTest() : SampleBooksTest(12, false), random_(GetParam()) {
    if (GetParam() % 2 == 0) MakeOlder();
    SendOk(AddOf("Account", "<Name>Receivables East</Name><AccountType>AccountsReceivable</AccountType>") +
           AddOf("Account", "<Name>Payables East</Name><AccountType>AccountsPayable</AccountType>") +
           AddOf("Account", "<Name>Stock Reserve</Name><AccountType>OtherCurrentAsset</AccountType>"));
    customers_ = Ids("<CustomerQueryRq/>");
    vendors_ = Ids("<VendorQueryRq><MaxReturned>6</MaxReturned></VendorQueryRq>");
    walkIn_ = IdOf(SendOk(AddOf("Customer", "<Name>Walk-in</Name>")));
    sundry_ = IdOf(SendOk(AddOf("Vendor", "<Name>Sundry</Name>")));
    beside_ = Beside();
    OpenSecondBooks();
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

  // ---- The second books ----

  // The second books start from what the books hold before the first step:
  // the chart and its kinds, the trial balances, the names' balances, the
  // stock, the payments waiting; and they know the sample's stock bought
  // by check, which the steps may void or delete.
  void OpenSecondBooks() {
    pugi::xml_document chart;
    chart.load_string(Send("<AccountQueryRq><ActiveStatus>All</ActiveStatus></AccountQueryRq>").c_str());
    std::vector<std::string> order;
    for (pugi::xml_node account : chart.first_child().children()) {
      books_.OpenAccount(account.child_value("FullName"), account.child_value("AccountType"));
      order.emplace_back(account.child_value("FullName"));
    }
    books_.Ordered(order);
    for (const auto& [name, type] :
         {std::pair{"Sales Tax Payable", "OtherCurrentLiability"}, std::pair{"Uncategorized Income", "Income"},
          std::pair{"Uncategorized Expenses", "Expense"}})
      if (!books_.Knows(name)) books_.OpenAccount(name, type);
    books_.undeposited = "Undeposited Funds";
    books_.KnowItem("Paper Ream", {"Inventory Asset", "Cost of Goods Sold", "Sales:Wholesale", 650, true});
    books_.KnowItem("Consulting", {{}, {}, "Sales:Retail", 9500, false});
    books_.TaxRate(6100);

    std::map<std::string, std::map<std::string, Cents>> trials;
    for (const char* basis : {"Accrual", "Cash"}) trials[basis] = ProductTrial(basis);
    const std::map<std::string, Cents> names = ProductNameBalances();
    const std::string ream = Send("<ItemInventoryQueryRq><FullName>Paper Ream</FullName></ItemInventoryQueryRq>");
    const std::string valuation = Report("InventoryValuationSummary", {}, kLastDay);
    const Stock stock{CentsOf(Find(ream, "//QuantityOnHand")) / 100, ValuationOf(valuation, "Paper Ream").value};
    books_.StartFrom(trials, names, {{"Paper Ream", stock}},
                     {{"Paper Ream", TenThousandths(Find(ream, "//AverageCost"))}}, ProductWaiting());
    AdoptStockBoughtByCheck();
  }

  // A price to four decimals in ten-thousandths.
  static Cents TenThousandths(const std::string& text) {
    const size_t point = text.find('.');
    std::string digits = point == std::string::npos
                             ? text + "0000"
                             : text.substr(0, point) + (text.substr(point + 1) + "0000").substr(0, 4);
    return std::strtoll(digits.c_str(), nullptr, 10);
  }

  // The sample's checks that bought stock: documents the second books
  // adopt as the books began with them.
  void AdoptStockBoughtByCheck() {
    pugi::xml_document checks;
    checks.load_string(Send("<CheckQueryRq><IncludeLineItems>true</IncludeLineItems></CheckQueryRq>").c_str());
    for (pugi::xml_node ret : checks.first_child().children()) {
      if (!ret.child("ItemLineRet")) continue;
      Document check{.type = "Check",
                     .date = ret.child_value("TxnDate"),
                     .name = ret.child("PayeeEntityRef").child_value("ListID"),
                     .account = ret.child("AccountRef").child_value("FullName")};
      bool stockOnly = true;
      for (pugi::xml_node line : ret.children()) {
        const std::string tag = line.name();
        if (tag == "ItemLineRet") {
          stockOnly &= std::string_view(line.child("ItemRef").child_value("FullName")) == "Paper Ream";
          check.lines.push_back({.item = "Paper Ream",
                                 .amount = CentsOf(line.child_value("Amount")),
                                 .quantity = CentsOf(line.child_value("Quantity")) / 100});
        } else if (tag == "ExpenseLineRet") {
          check.lines.push_back({.account = line.child("AccountRef").child_value("FullName"),
                                 .amount = CentsOf(line.child_value("Amount"))});
        }
      }
      if (!stockOnly) continue;
      books_.Adopt(ret.child_value("TxnID"), check, std::string(kLastYearStart));
      kept_.push_back({"Check", ret.child_value("TxnID"), check.name});
    }
  }

  // Every account's debits less its credits by the product's trial balance.
  std::map<std::string, Cents> ProductTrial(std::string_view basis) {
    std::map<std::string, Cents> trial;
    for (const Row& row : RowsOf(Report("TrialBalance", {}, kLastDay, Wrapped("ReportBasis", basis))))
      if (row.kind == "DataRow")
        trial[row.label] += (row.has(2) ? row.amounts.at(2) : 0) / 100 - (row.has(3) ? row.amounts.at(3) : 0) / 100;
    return trial;
  }
  // Each customer's and vendor's balance as its record reads it.
  std::map<std::string, Cents> ProductNameBalances() {
    std::map<std::string, Cents> names;
    for (const char* query : {"<CustomerQueryRq><ActiveStatus>All</ActiveStatus></CustomerQueryRq>",
                              "<VendorQueryRq><ActiveStatus>All</ActiveStatus></VendorQueryRq>"}) {
      pugi::xml_document doc;
      doc.load_string(Send(query).c_str());
      for (pugi::xml_node ret : doc.first_child().children())
        names[ret.child_value("ListID")] = CentsOf(ret.child_value("Balance"));
    }
    return names;
  }
  std::map<std::string, Cents> ProductWaiting() {
    pugi::xml_document waiting;
    waiting.load_string(Send("<ReceivePaymentToDepositQueryRq/>").c_str());
    std::map<std::string, Cents> amounts;
    for (pugi::xml_node ret : waiting.first_child().children())
      amounts[ret.child_value("TxnID")] = CentsOf(ret.child_value("Amount"));
    return amounts;
  }
  // An item's quantity and value as the inventory valuation reads them.
  static Stock ValuationOf(const std::string& valuation, const std::string& item) {
    for (const Row& row : RowsOf(valuation))
      if (row.kind == "DataRow" && row.label == item)
        return {(row.has(2) ? row.amounts.at(2) : 0) / 10'000, (row.has(4) ? row.amounts.at(4) : 0) / 100};
    return {};
  }

  // What differs between what the product reads and the second books.
  template <typename Map> static std::string Differences(const Map& product, const Map& second) {
    std::ostringstream out;
    std::set<std::string> keys;
    for (const auto& [key, value] : product) keys.insert(key);
    for (const auto& [key, value] : second) keys.insert(key);
    for (const std::string& key : keys) {
      const Cents mine = product.contains(key) ? product.at(key) : 0;
      const Cents theirs = second.contains(key) ? second.at(key) : 0;
      if (mine != theirs)
        out << "\n  " << key << ": the product " << Money(mine) << ", the second books " << Money(theirs);
    }
    return out.str();
  }

  // Every account on both bases, every name, the stock and the payments
  // waiting read as the second books keep them.
  void ExpectTheSecondBooks() {
    for (const char* basis : {"Accrual", "Cash"}) {
      const std::string differences = Differences(
          ProductTrial(basis), books_.TrialBalance(basis, std::string(kLastDay), std::string(kLastYearStart)));
      EXPECT_EQ(differences, "") << "the trial balance on the " << basis << " basis";
    }
    EXPECT_EQ(Differences(ProductNameBalances(), books_.NameBalances()), "") << "the names' balances";
    const std::string item = ItemName();
    const Stock valued = ValuationOf(Report("InventoryValuationSummary", {}, kLastDay), item);
    const Stock second = books_.StockOf("Paper Ream");
    EXPECT_EQ(valued.quantity, second.quantity) << "the quantity of " << item << " in stock";
    EXPECT_EQ(valued.value, second.value) << "the value of " << item << " in stock";
    const std::string ream = Send(Wrapped("ItemInventoryQueryRq", Wrapped("FullName", item)));
    EXPECT_EQ(CentsOf(Find(ream, "//QuantityOnHand")) / 100, second.quantity) << "the item's own quantity";
    if (second.quantity != 0)
      EXPECT_EQ(TenThousandths(Find(ream, "//AverageCost")), books_.AverageCost("Paper Ream")) << "the average cost";
    EXPECT_EQ(Differences(ProductWaiting(), books_.Waiting()), "") << "the payments waiting to be deposited";
  }

  // Every draw a text is made of is a statement of its own: the order of a
  // call's arguments is the compiler's, and a seed takes the same walk
  // whatever compiled the test.
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool OneIn(int chances) { return Pick(1, chances) == 1; }
  template <typename T> const T& PickOf(const std::vector<T>& from) {
    return from[static_cast<size_t>(Pick(0, static_cast<int>(from.size()) - 1))];
  }
  // An amount of whole cents up to high.
  Cents Amount(int high) { return Pick(1, high * 100); }
  // A day from a month before the fiscal year to a month after it.
  std::string Day() {
    const int month = Pick(0, 13);  // 2023-03 .. 2024-04
    const int year = 2023 + (month + 2) / 12;
    const int inYear = (month + 2) % 12 + 1;
    const int day = Pick(1, 28);
    return std::to_string(year) + (inYear < 10 ? "-0" : "-") + std::to_string(inYear) + (day < 10 ? "-0" : "-") +
           std::to_string(day);
  }
  // A class, at times none.
  std::string Class() {
    static const std::vector<std::string> kClasses = {"Retail", "Retail:Online", "Retail:Stores", "Wholesale",
                                                      "Services"};
    return OneIn(4) ? std::string() : PickOf(kClasses);
  }
  static std::string ClassRef(const std::string& klass) { return klass.empty() ? klass : Named("ClassRef", klass); }
  // A memo, at times none.
  std::string Memo() { return OneIn(2) ? std::string() : PickOf(kMemos); }
  static std::string MemoOf(const std::string& memo, const char* tag = "Memo") {
    return memo.empty() ? memo : Wrapped(tag, memo);
  }
  // An account reference by the name the chart gives the account now.
  std::string Account(const char* tag, const std::string& key) { return Named(tag, books_.NameOf(key)); }
  std::string ItemName() const { return itemName_; }

  // ---- Lines ----

  // A line of a sale: consulting, taxed paper from stock, or an amount of no item.
  Line SalesLine() {
    Line line;
    switch (Pick(0, 2)) {
      case 0: line.item = "Consulting", line.amount = Amount(400); break;
      case 1: line.item = "Paper Ream", line.quantity = Pick(1, 30), line.amount = line.quantity * 650; break;
      default: line.amount = Amount(90); break;
    }
    line.klass = Class();
    return line;
  }
  std::string SalesLineText(const std::string& type, const Line& line, bool inMod = false) {
    std::string content = inMod ? "<TxnLineID>-1</TxnLineID>" : "";
    if (line.item == "Consulting")
      content += Named("ItemRef", "Consulting") + Wrapped("Amount", Money(line.amount));
    else if (!line.item.empty())
      content += Named("ItemRef", ItemName()) + Wrapped("Quantity", std::to_string(line.quantity));
    else
      content += "<Desc>Sundries</Desc>" + Wrapped("Amount", Money(line.amount));
    return Wrapped(type + (inMod ? "LineMod" : "LineAdd"), content + ClassRef(line.klass));
  }
  // A line of a purchase: an expense (on a bank or card account at times,
  // for a job at times), or paper into stock.
  Line PurchaseLine(bool onMoney) {
    Line line;
    if (Pick(0, 1) == 0) {
      static const std::vector<std::string> kMoney = {"Checking", "Company Card"};
      line.account = onMoney && OneIn(3) ? PickOf(kMoney) : "Office Supplies";
      line.amount = Amount(300);
      if (OneIn(3)) line.customer = PickOf(customers_);
    } else {
      line.item = "Paper Ream";
      line.quantity = Pick(1, 40);
      line.cost = Pick(310, 360);
      line.amount = line.quantity * line.cost;
    }
    line.klass = Class();
    line.memo = Memo();
    return line;
  }
  std::string PurchaseLineText(const Line& line, bool inMod = false) {
    const std::string suffix = inMod ? "Mod" : "Add";
    const std::string id = inMod ? "<TxnLineID>-1</TxnLineID>" : "";
    if (line.item.empty())
      return Wrapped("ExpenseLine" + suffix, id + Account("AccountRef", line.account) +
                                                 Wrapped("Amount", Money(line.amount)) + MemoOf(line.memo) +
                                                 (line.customer.empty() ? "" : ById("CustomerRef", line.customer)) +
                                                 ClassRef(line.klass));
    return Wrapped("ItemLine" + suffix, id + Named("ItemRef", ItemName()) +
                                            Wrapped("Quantity", std::to_string(line.quantity)) +
                                            Wrapped("Cost", Money(line.cost)) + ClassRef(line.klass));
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

  // Part of what open leaves open, up to high, with a discount (to its
  // account, at times to none) and a credit of its name at times: never more
  // than it leaves. Part of it a third at times, which splits the document
  // into cents.
  Application Applied(const KeptTxn& open, int high, std::string_view creditType, const std::string& discountTo) {
    Application application{.document = open.txnId};
    Cents left = books_.LeftOpen(open.txnId);
    if (OneIn(3))
      for (const KeptTxn& credit : kept_) {
        const Cents remaining = -books_.LeftOpen(credit.txnId);
        if (credit.type != creditType || credit.name != open.name || remaining <= 0 || left <= 1) continue;
        application.credit = credit.txnId;
        application.used = Pick(1, static_cast<int>(std::min<Cents>(remaining, left - 1)));
        left -= application.used;
        break;
      }
    application.paid = OneIn(4) && left >= 3 ? left / 3 : Pick(1, static_cast<int>(std::min<Cents>(left, high * 100)));
    if (OneIn(3) && application.paid < left) {
      application.discount = Pick(1, static_cast<int>(std::min<Cents>(left - application.paid, 500)));
      application.discountAccount = OneIn(4) ? std::string() : discountTo;
    }
    return application;
  }
  std::string AppliedText(const Application& application) {
    std::string text = Wrapped("TxnID", application.document) + Wrapped("PaymentAmount", Money(application.paid));
    if (application.discount != 0) {
      text += Wrapped("DiscountAmount", Money(application.discount));
      if (!application.discountAccount.empty()) text += Account("DiscountAccountRef", application.discountAccount);
    }
    if (!application.credit.empty())
      text += Wrapped("SetCredit",
                      Wrapped("CreditTxnID", application.credit) + Wrapped("AppliedAmount", Money(application.used)));
    return Wrapped("AppliedToTxnAdd", text);
  }
  // A discount with no account to take it is refused; the books keep
  // everything else a well-formed payment carries.
  static int StatusOfApplications(const Document& payment) {
    for (const Application& application : payment.applied)
      if (application.discount != 0 && application.discountAccount.empty()) return kInvalidValue;
    return 0;
  }

  // A step that adds a document: kept, the second books post it and the
  // sequence keeps it for the steps after.
  Step Adding(std::string request, Document document, int status = 0) {
    return {std::move(request), status, [this, document](const std::string& answer) {
              const std::string txnId = IdOf(answer);
              books_.Keep(txnId, document);
              kept_.push_back({document.type, txnId, document.name});
            }};
  }

  // ---- The steps ----

  Step AddSale(const std::string& type) {
    Document sale{.type = type, .date = Day(), .name = PickOf(customers_), .memo = Memo(), .klass = Class()};
    sale.taxed = OneIn(2);
    if (type != "SalesReceipt" && OneIn(4)) sale.openOn = OneIn(2) ? "Receivables East" : "Accounts Receivable";
    if (type == "SalesReceipt") sale.account = OneIn(4) ? "Checking" : books_.undeposited;
    sale.lines.push_back(SalesLine());
    if (Pick(0, 1)) sale.lines.push_back(SalesLine());
    std::string header = ById("CustomerRef", sale.name) + ClassRef(sale.klass);
    if (!sale.openOn.empty()) header += Account("ARAccountRef", sale.openOn);
    header += Wrapped("TxnDate", sale.date);
    if (sale.taxed) header += Named("ItemSalesTaxRef", "State Tax");
    header += MemoOf(sale.memo);
    if (type == "SalesReceipt" && (sale.account != books_.undeposited || OneIn(2)))
      header += Account("DepositToAccountRef", sale.account);
    std::string lines;
    for (const Line& line : sale.lines) lines += SalesLineText(type, line);
    return Adding(AddOf(type, header + lines), sale);
  }
  Step AddPurchase(const std::string& type, const char* nameRef) {
    Document purchase{.type = type, .date = Day(), .name = PickOf(vendors_), .memo = Memo()};
    const bool onCredit = type == "Bill" || type == "VendorCredit";
    if (type == "Check") purchase.account = OneIn(3) ? "Savings" : "Checking";
    if (type.starts_with("CreditCard")) purchase.account = "Company Card";
    if (onCredit && OneIn(4)) purchase.openOn = OneIn(2) ? "Payables East" : "Accounts Payable";
    purchase.lines.push_back(PurchaseLine(onCredit));
    if (OneIn(3)) purchase.lines.push_back(PurchaseLine(onCredit));
    std::string text = purchase.account.empty() ? std::string() : Account("AccountRef", purchase.account);
    text += ById(nameRef, purchase.name);
    if (!purchase.openOn.empty()) text += Account("APAccountRef", purchase.openOn);
    text += Wrapped("TxnDate", purchase.date) + MemoOf(purchase.memo);
    for (const Line& line : purchase.lines) text += PurchaseLineText(line);
    // An item receipt owes nothing until its bill comes: it posts nothing.
    if (type == "ItemReceipt") purchase.lines.clear();
    return Adding(AddOf(type, text), purchase);
  }
  // A payment of a kept invoice or statement charge, or of none, into the
  // undeposited funds or the bank, on a receivables account, at times on
  // one that is not.
  Step AddPayment() {
    const KeptTxn* open = Pick(0, 3) ? KeptOf({"Invoice", "Charge"}) : nullptr;
    if (open && books_.LeftOpen(open->txnId) <= 0) open = nullptr;
    Document payment{
        .type = "ReceivePayment", .date = Day(), .name = open ? open->name : PickOf(customers_), .memo = Memo()};
    payment.account = OneIn(4) ? "Checking" : books_.undeposited;
    static const std::vector<std::string> kReceivables = {"", "", "Accounts Receivable", "Receivables East",
                                                          "Checking"};
    payment.openOn = PickOf(kReceivables);
    if (open) payment.applied.push_back(Applied(*open, 150, "CreditMemo", "Sales"));
    payment.total = open ? payment.applied.front().paid + (OneIn(2) ? 0 : Amount(50)) : Amount(300);
    std::string text = ById("CustomerRef", payment.name);
    if (!payment.openOn.empty()) text += Account("ARAccountRef", payment.openOn);
    text += Wrapped("TxnDate", payment.date) + Wrapped("TotalAmount", Money(payment.total)) + MemoOf(payment.memo);
    if (payment.account != books_.undeposited || OneIn(2)) text += Account("DepositToAccountRef", payment.account);
    for (const Application& application : payment.applied) text += AppliedText(application);
    const bool receivables = payment.openOn.empty() || books_.TypeOf(payment.openOn) == "AccountsReceivable";
    return Adding(AddOf("ReceivePayment", text), payment, receivables ? StatusOfApplications(payment) : kInvalidValue);
  }
  // A payment of a kept bill, or a new bill when none is left open.
  Step AddBillPayment(bool byCard) {
    const KeptTxn* bill = KeptOf({"Bill"});
    if (!bill || books_.LeftOpen(bill->txnId) <= 0) return AddPurchase("Bill", "VendorRef");
    Document payment{.type = byCard ? "BillPaymentCreditCard" : "BillPaymentCheck",
                     .date = Day(),
                     .name = bill->name,
                     .account = byCard ? "Company Card" : "Checking",
                     .memo = Memo()};
    static const std::vector<std::string> kPayables = {"", "", "Accounts Payable", "Payables East", "Checking"};
    payment.openOn = PickOf(kPayables);
    payment.applied.push_back(Applied(*bill, 150, "VendorCredit", "Interest Income"));
    const std::string text = ById("PayeeEntityRef", payment.name) +
                             (payment.openOn.empty() ? "" : Account("APAccountRef", payment.openOn)) +
                             Wrapped("TxnDate", payment.date) +
                             Account(byCard ? "CreditCardAccountRef" : "BankAccountRef", payment.account) +
                             MemoOf(payment.memo) + AppliedText(payment.applied.front());
    const bool payables = payment.openOn.empty() || books_.TypeOf(payment.openOn) == "AccountsPayable";
    return Adding(AddOf(payment.type, text), payment, payables ? StatusOfApplications(payment) : kInvalidValue);
  }
  Step AddCharge() {
    Document charge{.type = "Charge", .date = Day(), .name = PickOf(customers_), .klass = Class()};
    if (OneIn(4)) charge.openOn = "Receivables East";
    const int quantity = Pick(1, 5);
    charge.lines.push_back({.item = "Consulting", .amount = quantity * 9500, .quantity = quantity});
    charge.memo = Memo();
    const std::string text = ById("CustomerRef", charge.name) + Wrapped("TxnDate", charge.date) +
                             (charge.openOn.empty() ? "" : Account("ARAccountRef", charge.openOn)) +
                             Named("ItemRef", "Consulting") + Wrapped("Quantity", std::to_string(quantity)) +
                             "<Rate>95.00</Rate>" + ClassRef(charge.klass) + MemoOf(charge.memo, "Desc");
    return Adding(AddOf("Charge", text), charge);
  }
  Step AddSalesTaxPayment() {
    Document payment{
        .type = "SalesTaxPaymentCheck", .date = Day(), .name = PickOf(vendors_), .account = "Checking", .memo = Memo()};
    payment.lines.push_back({.amount = Amount(60)});
    const std::string text =
        ById("PayeeEntityRef", payment.name) + Wrapped("TxnDate", payment.date) +
        Account("BankAccountRef", payment.account) + MemoOf(payment.memo) +
        Wrapped("SalesTaxPaymentCheckLineAdd",
                Named("ItemSalesTaxRef", "State Tax") + Wrapped("Amount", Money(payment.lines[0].amount)));
    return Adding(AddOf("SalesTaxPaymentCheck", text), payment);
  }
  // A deposit of some of the payments waiting, and at times of more, with
  // cash back at times: more than its lines bring is refused.
  Step AddDeposit() {
    Document deposit{.type = "Deposit", .date = Day(), .account = "Checking", .memo = Memo()};
    std::string lines;
    Cents brought = 0;
    for (const auto& [payment, amount] : books_.Waiting())
      if (OneIn(2)) {
        deposit.deposited.push_back(payment);
        lines += Wrapped("DepositLineAdd", Wrapped("PaymentTxnID", payment));
        brought += amount;
      }
    if (lines.empty() || OneIn(3)) {
      Line line{.account = "Interest Income", .amount = Amount(80), .klass = Class()};
      if (OneIn(3)) line.customer = PickOf(customers_);
      deposit.lines.push_back(line);
      brought += line.amount;
      lines += Wrapped("DepositLineAdd", (line.customer.empty() ? "" : ById("EntityRef", line.customer)) +
                                             Account("AccountRef", line.account) +
                                             Wrapped("Amount", Money(line.amount)) + ClassRef(line.klass));
    }
    std::string cashBack;
    if (OneIn(4)) {
      deposit.cashBack = {.account = "Office Supplies", .amount = Amount(5)};
      cashBack = Wrapped("CashBackInfoAdd", Account("AccountRef", deposit.cashBack.account) +
                                                Wrapped("Amount", Money(deposit.cashBack.amount)));
    }
    return Adding(AddOf("Deposit", Wrapped("TxnDate", deposit.date) + Account("DepositToAccountRef", deposit.account) +
                                       MemoOf(deposit.memo) + cashBack + lines),
                  deposit, deposit.cashBack.amount > brought ? kRefused : 0);
  }
  // A change of the item's quantity at its average cost, or of its value;
  // at times against receivables for a customer, which is not an account
  // an adjustment may move.
  Step AddAdjustment() {
    Document adjustment{.type = "InventoryAdjustment",
                        .date = Day(),
                        .account = "Cost of Goods Sold",
                        .memo = Memo(),
                        .klass = Class()};
    const bool onReceivables = OneIn(8);
    if (onReceivables) adjustment.account = "Accounts Receivable", adjustment.name = PickOf(customers_);
    Line line{.item = "Paper Ream"};
    std::string change;
    if (Pick(0, 1)) {
      line.quantity = Pick(-20, 20);
      change = "<QuantityAdjustment><QuantityDifference>" + std::to_string(line.quantity) +
               "</QuantityDifference></QuantityAdjustment>";
    } else {
      line.quantity = Pick(-5, 5);
      line.amount = Amount(900);
      line.revalues = true;
      change = "<ValueAdjustment><QuantityDifference>" + std::to_string(line.quantity) +
               "</QuantityDifference><NewValue>" + Money(line.amount) + "</NewValue></ValueAdjustment>";
    }
    adjustment.lines.push_back(line);
    const std::string text = Account("AccountRef", adjustment.account) +
                             (adjustment.name.empty() ? "" : ById("CustomerRef", adjustment.name)) +
                             Wrapped("TxnDate", adjustment.date) + ClassRef(adjustment.klass) +
                             MemoOf(adjustment.memo) +
                             Wrapped("InventoryAdjustmentLineAdd", Named("ItemRef", ItemName()) + change);
    return Adding(AddOf("InventoryAdjustment", text), adjustment, onReceivables ? kInvalidValue : 0);
  }
  std::string JournalLine(const char* tag, const Line& line) {
    return Wrapped(tag, Account("AccountRef", line.account) + Wrapped("Amount", Money(std::llabs(line.amount))) +
                            MemoOf(line.memo) + (line.customer.empty() ? "" : ById("EntityRef", line.customer)) +
                            ClassRef(line.klass));
  }
  Step AddJournalEntry(const std::string& debit, const std::string& credit, Cents amount,
                       const std::string& customer = {}) {
    Document entry{.type = "JournalEntry", .date = Day()};
    entry.lines.push_back({.account = debit, .amount = amount, .klass = Class(), .memo = Memo()});
    entry.lines.push_back({.account = credit, .amount = -amount, .customer = customer});
    return Adding(
        AddOf("JournalEntry", Wrapped("TxnDate", entry.date) + JournalLine("JournalDebitLine", entry.lines[0]) +
                                  JournalLine("JournalCreditLine", entry.lines[1])),
        entry);
  }
  // Money straight on receivables or payables: a journal entry or a deposit
  // line for the walk-in customer, a check's or a card charge's expense line
  // for the sundry vendor.
  Step AddMoneyOnNames() {
    const Cents amount = Amount(200);
    switch (Pick(0, 3)) {
      case 0: return AddJournalEntry("Checking", "Accounts Receivable", amount, walkIn_);
      case 1: {
        Document deposit{.type = "Deposit", .date = Day(), .account = "Checking"};
        deposit.lines.push_back({.account = "Accounts Receivable", .amount = amount, .customer = walkIn_});
        return Adding(AddOf("Deposit", Wrapped("TxnDate", deposit.date) + Account("DepositToAccountRef", "Checking") +
                                           Wrapped("DepositLineAdd", ById("EntityRef", walkIn_) +
                                                                         Account("AccountRef", "Accounts Receivable") +
                                                                         Wrapped("Amount", Money(amount)))),
                      deposit);
      }
      default: {
        const bool check = Pick(0, 1) == 0;
        Document spent{.type = check ? "Check" : "CreditCardCharge",
                       .date = Day(),
                       .name = sundry_,
                       .account = check ? "Checking" : "Company Card"};
        spent.lines.push_back({.account = "Accounts Payable", .amount = amount});
        return Adding(AddOf(spent.type, Account("AccountRef", spent.account) + ById("PayeeEntityRef", sundry_) +
                                            Wrapped("TxnDate", spent.date) +
                                            Wrapped("ExpenseLineAdd", Account("AccountRef", "Accounts Payable") +
                                                                          Wrapped("Amount", Money(amount)))),
                      spent);
      }
    }
  }

  // A new customer, job or vendor, at times with what it owed before the books.
  Step AddName() {
    const bool customer = Pick(0, 1);
    const std::string name = Wrapped("Name", "Newcomer " + std::to_string(++names_));
    const std::string parent = customer && OneIn(2) ? ById("ParentRef", PickOf(customers_)) : std::string();
    const Cents opening = OneIn(3) ? 0 : Amount(600);
    const std::string day = Day();
    const std::string balance =
        opening == 0 ? std::string() : Wrapped("OpenBalance", Money(opening)) + Wrapped("OpenBalanceDate", day);
    return {AddOf(customer ? "Customer" : "Vendor", name + parent + balance), 0,
            [this, customer, opening, day](const std::string& answer) {
              const std::string listId = IdOf(answer);
              (customer ? customers_ : vendors_).push_back(listId);
              beside_[listId] = ParseAmount(Find(answer, "//Balance")).value_or(0);
              if (opening != 0) books_.OpenName(listId, customer, opening, day);
            }};
  }

  // A modify of a kept transaction: its date, its name, its lines, its
  // amount, its accounts, its class, its memo or its number, as the type has
  // them. Moving a document others count against to another receivables or
  // payables account is refused; what else the books refuse of a modify
  // (a document paid beyond its new lines) is theirs to say.
  Step Modify(const KeptTxn* chosen = nullptr, int forced = -1) {
    const KeptTxn* txn = chosen ? chosen
                                : KeptOf({"Invoice", "SalesReceipt", "CreditMemo", "Charge", "ReceivePayment", "Bill",
                                          "Check", "CreditCardCharge", "CreditCardCredit", "ItemReceipt",
                                          "BillPaymentCheck", "BillPaymentCreditCard", "JournalEntry"});
    const std::string sequence = txn ? Find(Stored(*txn), "//EditSequence") : std::string();
    const Document* known = txn ? books_.DocumentOf(txn->txnId) : nullptr;
    // A transaction deleted since is modified no more.
    if (sequence.empty() || !known) return AddSale("Invoice");
    const std::string type = txn->type;
    Document changed = *known;
    const bool sale = type == "Invoice" || type == "SalesReceipt" || type == "CreditMemo";
    const bool purchase = type == "Bill" || type == "VendorCredit" || type == "ItemReceipt" || type == "Check" ||
                          type.starts_with("CreditCard");
    const bool onCredit =
        type == "Invoice" || type == "CreditMemo" || type == "Charge" || type == "Bill" || type == "VendorCredit";
    int status = kEither;
    std::string change;
    switch (forced >= 0 ? forced : Pick(0, 8)) {
      case 0: changed.date = Day(), change = Wrapped("TxnDate", changed.date); break;
      case 1:
        if (sale || type == "Charge" || type == "ReceivePayment") {
          changed.name = PickOf(customers_), change = ById("CustomerRef", changed.name);
        } else if (type == "Bill" || type == "VendorCredit" || type == "ItemReceipt") {
          changed.name = PickOf(vendors_), change = ById("VendorRef", changed.name);
        } else if (purchase && txn->name != sundry_) {
          changed.name = PickOf(vendors_), change = ById("PayeeEntityRef", changed.name);
        }
        break;
      case 2:
        if (sale) {
          const Line line = SalesLine();
          changed.lines = {line};
          change = SalesLineText(type, line, true);
        }
        if (purchase && type != "ItemReceipt" && txn->name != sundry_) {
          const Line line = PurchaseLine(onCredit);
          std::erase_if(changed.lines, [&](const Line& old) { return old.item.empty() == line.item.empty(); });
          changed.lines.push_back(line);
          change = PurchaseLineText(line, true);
        }
        break;
      case 3:
        if (type == "ReceivePayment") {
          if (OneIn(2)) {
            changed.total = Amount(300), change = Wrapped("TotalAmount", Money(changed.total));
          } else {
            changed.account = OneIn(2) ? books_.undeposited : "Checking";
            change = Account("DepositToAccountRef", changed.account);
          }
        }
        if (type == "Charge") {
          const int quantity = Pick(1, 5);
          changed.lines = {{.item = "Consulting", .amount = quantity * 9500, .quantity = quantity}};
          change = Wrapped("Quantity", std::to_string(quantity));
        }
        if (type == "Check" && txn->name != sundry_)
          changed.account = OneIn(2) ? "Savings" : "Checking", change = Account("AccountRef", changed.account);
        if (type == "SalesReceipt") {
          changed.account = OneIn(2) ? books_.undeposited : "Checking";
          change = Account("DepositToAccountRef", changed.account);
        }
        break;
      case 4:
      case 7:
        if (onCredit) {
          const bool receivable = type == "Invoice" || type == "CreditMemo" || type == "Charge";
          const std::vector<std::string> accounts =
              receivable ? std::vector<std::string>{"Accounts Receivable", "Receivables East"}
                         : std::vector<std::string>{"Accounts Payable", "Payables East"};
          changed.openOn = PickOf(accounts);
          change = Account(receivable ? "ARAccountRef" : "APAccountRef", changed.openOn);
          const std::string was = known->openOn.empty() ? accounts.front() : known->openOn;
          status = was != changed.openOn && books_.IsSettled(txn->txnId) ? kInUse : kEither;
        }
        break;
      case 5:
        if (sale || type == "Charge")
          changed.klass = OneIn(2) ? "Wholesale" : "Retail:Online", change = ClassRef(changed.klass);
        break;
      case 6:
        if (type != "JournalEntry") {
          changed.memo = PickOf(kMemos);
          change = MemoOf(changed.memo, type == "Charge" ? "Desc" : "Memo");
          status = 0;
        }
        break;
      default: break;
    }
    if (change.empty()) change = Wrapped("RefNumber", "M" + std::to_string(Pick(1, 999))), status = kEither;
    // A voided transaction stays as it was voided.
    if (known->voided) status = kInUse;
    const std::string txnId = txn->txnId;
    return {ModOf(type, Wrapped("TxnID", txnId) + Wrapped("EditSequence", sequence) + change), status,
            [this, txnId, changed](const std::string&) {
              books_.Keep(txnId, changed);
              for (KeptTxn& kept : kept_)
                if (kept.txnId == txnId) kept.name = changed.name;
            }};
  }
  // A document others count against moved to the other receivables or
  // payables account, which the books refuse.
  Step MoveSettledDocument() {
    std::vector<const KeptTxn*> settled;
    for (const KeptTxn& txn : kept_)
      if ((txn.type == "Invoice" || txn.type == "CreditMemo" || txn.type == "Charge" || txn.type == "Bill") &&
          books_.IsSettled(txn.txnId))
        settled.push_back(&txn);
    return settled.empty() ? Modify() : Modify(PickOf(settled), 4);
  }
  Step VoidOrDelete(bool voids) {
    if (kept_.empty()) return AddJournalEntry("Rent", "Checking", Amount(500));
    const KeptTxn txn = PickOf(kept_);
    const std::string request =
        voids ? Wrapped("TxnVoidRq", Wrapped("TxnVoidType", txn.type) + Wrapped("TxnID", txn.txnId))
              : Wrapped("TxnDelRq", Wrapped("TxnDelType", txn.type) + Wrapped("TxnID", txn.txnId));
    return {request, kEither, [this, txn, voids](const std::string&) {
              if (voids) return books_.Void(txn.txnId);
              books_.Remove(txn.txnId);
              std::erase_if(kept_, [&](const KeptTxn& kept) { return kept.txnId == txn.txnId; });
            }};
  }

  // A rename of an account, the undeposited funds among them, or a change
  // of one that moves no balance.
  Step ModifyAccount() {
    static const std::vector<std::string> kRenamed = {"Undeposited Funds", "Savings", "Office Supplies",
                                                      "Interest Income"};
    // The undeposited funds, which payments find whatever their name, half the time.
    const std::string key = OneIn(2) ? kRenamed.front() : PickOf(kRenamed);
    const std::string stored = Send(Wrapped("AccountQueryRq", Wrapped("FullName", books_.NameOf(key))));
    const std::string header =
        Wrapped("ListID", Find(stored, "//ListID")) + Wrapped("EditSequence", Find(stored, "//EditSequence"));
    if (OneIn(3)) return {ModOf("Account", header + Wrapped("Desc", PickOf(kMemos))), 0, [](const std::string&) {}};
    const std::string name = key + (books_.NameOf(key) == key ? " " + std::to_string(Pick(2, 9)) : "");
    return {ModOf("Account", header + Wrapped("Name", name)), 0,
            [this, key, name](const std::string&) { books_.Rename(key, name); }};
  }
  // A rename of the item in stock, or a change of its asset account, which
  // the books refuse while it holds stock.
  Step ModifyItem() {
    const std::string stored = Send(Wrapped("ItemInventoryQueryRq", Wrapped("FullName", ItemName())));
    const std::string header =
        Wrapped("ListID", Find(stored, "//ListID")) + Wrapped("EditSequence", Find(stored, "//EditSequence"));
    if (OneIn(2)) {
      const std::string name = ItemName() == "Paper Ream" ? "Paper Ream A4" : "Paper Ream";
      return {ModOf("ItemInventory", header + Wrapped("Name", name)), 0,
              [this, name](const std::string&) { itemName_ = name; }};
    }
    const std::string asset =
        books_.ItemNamed("Paper Ream").asset == "Inventory Asset" ? "Stock Reserve" : "Inventory Asset";
    const Stock held = books_.StockOf("Paper Ream");
    return {ModOf("ItemInventory", header + Account("AssetAccountRef", asset)),
            held.quantity != 0 || held.value != 0 ? kRefused : 0,
            [this, asset](const std::string&) { books_.ItemNamed("Paper Ream").asset = asset; }};
  }
  // A report with a filter of one kind: the balance sheet and the trial
  // balance of one name or one class do not balance and are refused; a
  // profit and loss of one account is what that account moved.
  Step FilteredReport() {
    static const std::vector<std::string> kReports = {"TrialBalance", "BalanceSheetStandard", "ProfitAndLossStandard"};
    const std::string report = PickOf(kReports);
    const std::string basis = Pick(0, 1) ? "Cash" : "Accrual";
    const bool whole = report != "ProfitAndLossStandard";
    std::string filter;
    int status = 0;
    std::string account;
    switch (Pick(0, 3)) {
      case 0:
        filter = Wrapped("ReportEntityFilter", Wrapped(OneIn(2) ? "ListID" : "ListIDWithChildren", PickOf(customers_)));
        status = whole ? kCannotReport : 0;
        break;
      case 1:
        filter = Wrapped("ReportClassFilter", Wrapped("FullNameWithChildren", "Retail"));
        status = whole ? kCannotReport : 0;
        break;
      case 2: {
        static const std::vector<std::string> kAccounts = {"Sales:Retail", "Sales:Wholesale", "Office Supplies",
                                                           "Cost of Goods Sold", "Interest Income"};
        account = PickOf(kAccounts);
        filter = Wrapped("ReportAccountFilter", Wrapped("FullName", books_.NameOf(account)));
        break;
      }
      default: filter = Wrapped("ReportTxnTypeFilter", Wrapped("TxnTypeFilter", OneIn(2) ? "Invoice" : "Check")); break;
    }
    const std::string from = whole ? std::string() : std::string(kLastYearStart);
    const std::string request =
        Wrapped("GeneralSummaryReportQueryRq",
                Wrapped("GeneralSummaryReportType", report) +
                    Wrapped("ReportPeriod",
                            (from.empty() ? "" : Wrapped("FromReportDate", from)) + Wrapped("ToReportDate", kLastDay)) +
                    Wrapped("ReportBasis", basis) + filter);
    return {request, status, [this, report, account, basis](const std::string& answer) {
              if (report != "ProfitAndLossStandard" || account.empty()) return;
              const auto trial = books_.TrialBalance(basis, std::string(kLastDay), std::string(kLastYearStart));
              const auto moved = trial.find(books_.NameOf(account));
              EXPECT_EQ(Figure(answer, "Net Income") / 100, moved == trial.end() ? 0 : -moved->second)
                  << "the profit and loss of " << account << " alone";
            }};
  }

  Step NextStep() {
    switch (Pick(0, 29)) {
      case 0: return AddSale("Invoice");
      case 1: return AddSale("SalesReceipt");
      case 2: return AddSale("CreditMemo");
      case 3: return AddPurchase("Bill", "VendorRef");
      case 4: return AddPurchase("VendorCredit", "VendorRef");
      case 5: return AddPurchase("Check", "PayeeEntityRef");
      case 6: return AddPurchase("CreditCardCharge", "PayeeEntityRef");
      case 7:
      case 8: return AddPayment();
      case 9: return AddBillPayment(false);
      case 10: return AddBillPayment(true);
      case 11: return AddDeposit();
      case 12: return AddAdjustment();
      case 13: return AddJournalEntry("Rent", "Checking", Amount(500));
      case 14:
      case 15:
      case 16: return Modify();
      case 17: return AddCharge();
      case 18: return AddSalesTaxPayment();
      case 19: return AddPurchase("CreditCardCredit", "PayeeEntityRef");
      case 20: return AddPurchase("ItemReceipt", "VendorRef");
      case 21: return AddName();
      case 22: return VoidOrDelete(true);
      case 23: return AddMoneyOnNames();
      case 24: return ModifyAccount();
      case 25: return ModifyItem();
      case 26: return FilteredReport();
      case 27: return MoveSettledDocument();
      default: return VoidOrDelete(false);
    }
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
    EXPECT_EQ(receivables, SumOfBalances(Send("<CustomerQueryRq><ActiveStatus>All</ActiveStatus></CustomerQueryRq>"),
                                         "CustomerRet"));
    const int64_t payables = AccountsOfType(sheet, chart, "AccountsPayable");
    const std::string vendors = Report("VendorBalanceSummary", {}, kLastDay);
    ExpectColumnTotals(vendors, {2}, "vendor balances");
    EXPECT_EQ(payables, Figure(vendors, "TOTAL"));
    EXPECT_EQ(payables,
              SumOfBalances(Send("<VendorQueryRq><ActiveStatus>All</ActiveStatus></VendorQueryRq>"), "VendorRet"));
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
    EXPECT_EQ(Figure(sheet, books_.NameOf(books_.undeposited)),
              SumOf(Send("<ReceivePaymentToDepositQueryRq/>"), "//ReceivePaymentToDepositRet/Amount"));
  }

  std::mt19937 random_;
  SecondBooks books_;
  std::string itemName_ = "Paper Ream";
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
  ExpectTheSecondBooks();
  int asTheRulesSay = 0;
  int step = 0;
  for (; step < kSteps && !HasFailure(); ++step) {
    const Step next = NextStep();
    SCOPED_TRACE("step " + std::to_string(step) + ": " + next.request);
    const std::string answer = Send(next.request);
    SCOPED_TRACE(answer);
    const int status = std::atoi(Find(answer, "/*/@statusCode").c_str());
    if (next.status == kRefused)
      EXPECT_NE(status, 0) << "the books refuse it";
    else if (next.status != kEither)
      EXPECT_EQ(status, next.status) << "the status the books answer it with";
    asTheRulesSay += status == 0 || status == next.status || next.status == kRefused ? 1 : 0;
    if (status == 0) next.kept(answer);
    ExpectTheBooksRight();
    ExpectTheSecondBooks();
  }
  EXPECT_GE(asTheRulesSay, step * 3 / 4) << "a bookkeeper's steps are mostly kept, else refused as the rules say";
}

INSTANTIATE_TEST_SUITE_P(Seeds, BooksPropertyTest, ::testing::Range(kFirstSeed, kFirstSeed + kSeeds));

}  // namespace
}  // namespace pellamor::fenwold::test_support::books::property
