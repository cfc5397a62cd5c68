// The books stay right whatever a bookkeeper does to a company of the test's
// own, made through requests from nothing: its accounts of every kind (two
// receivables and two payables accounts, a subaccount), items of every
// type (services, a non-inventory item, an other charge, two stocked items,
// a group, two sales taxes owed to different agencies and their group,
// payment items, a discount, a subtotal), its customers (a job among them,
// each with its own tax item or none) and vendors. Random sequences (a
// fixed seed per case) add every kind of transaction that posts: sales of
// every item, taxed by an item or a group, with discounts and subtotals and
// money received on them by a payment item; statement charges with and
// without a rate and of stock; stock bought, received and left unbilled or
// billed, sold to zero and below and bought back; payments applied by hand
// (to several documents, with discounts and credits) and automatically;
// bill payments, deposits with cash back, sales tax checks, adjustments,
// journal entries, names with opening balances; modifies of every kind of
// transaction the product modifies, of accounts and of items; voids and
// deletes; reports with filters and as of several days. After every step the identities of the
// books are checked on both bases, and every figure the product answers —
// each account's balance on both bases and its record's balance, each name's
// balance and aging, each item's stock and average cost, the payments
// waiting to be deposited, the profit of each customer and of each kind of
// transaction — must be what a second bookkeeping of the test's own
// (SecondBooks.h) reads from the documents the steps sent. A step the books
// refuse must be refused with the status their rules give, and change nothing.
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
#include <string>
#include <vector>

#include "tests/platform/fenwold/BooksTestSupport.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"
#include "tests/platform/fenwold/SecondBooks.h"

namespace pellamor::fenwold::test_support::books::property {
namespace {

uint32_t FromEnvironment(const char* name, uint32_t otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? static_cast<uint32_t>(std::strtoul(value, nullptr, 10)) : otherwise;
}
const uint32_t kSeeds = FromEnvironment("PELLAMOR_BOOKS_SEEDS", 8);
const uint32_t kFirstSeed = FromEnvironment("PELLAMOR_BOOKS_FIRST_SEED", 1);
const int kSteps = static_cast<int>(FromEnvironment("PELLAMOR_BOOKS_STEPS", 40));

std::string AddOf(std::string_view type, std::string_view content) {
  return Wrapped(std::string(type) + "AddRq", Wrapped(std::string(type) + "Add", content));
}
std::string ModOf(std::string_view type, std::string_view content) {
  return Wrapped(std::string(type) + "ModRq", Wrapped(std::string(type) + "Mod", content));
}
std::string ById(std::string_view tag, std::string_view listId) { return Wrapped(tag, Wrapped("ListID", listId)); }

// The days the books are read on: a day of the first month the steps date
// anything in, a day within the calendar year, which is a new company's
// fiscal year, and the last day the steps date anything, in the next year;
// with the first day of the fiscal year each falls in.
struct ReportDay {
  std::string day;
  std::string yearStart;
};
const ReportDay kReportDays[] = {
    {"2023-03-15", "2023-01-01"}, {"2023-11-15", "2023-01-01"}, {"2024-04-30", "2024-01-01"}};
const ReportDay& kLast = kReportDays[2];
// The first day of the fiscal year that holds the test's today (StartTime).
constexpr const char* kTodaysYearStart = "2024-01-01";

// The statuses the books refuse with: a value or reference they cannot
// take, a change of what others count against, a report they cannot make,
// a deposit that gives back more than it takes.
constexpr int kInvalidValue = 3140;
constexpr int kInUse = 3170;
constexpr int kCannotReport = 3151;
constexpr int kOutOfRange = 3030;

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

// The days since 1970 of a "yyyy-mm-dd".
int DaysOf(const std::string& date) {
  int year = std::atoi(date.substr(0, 4).c_str());
  const int month = std::atoi(date.substr(5, 2).c_str());
  const int day = std::atoi(date.substr(8, 2).c_str());
  year -= month <= 2;
  const int era = year / 400;
  const int ofEra = year - era * 400;
  const int ofYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  return era * 146097 + (ofEra * 365 + ofEra / 4 - ofEra / 100 + ofYear) - 719468;
}
int DaysBetween(const std::string& from, const std::string& to) { return DaysOf(to) - DaysOf(from); }

// A report's rows: the label of each, its kind and its amounts by column.
struct Row {
  std::string kind;
  std::string label;
  std::map<int, int64_t> amounts;
  bool has(int column) const { return amounts.contains(column); }
  int64_t at(int column) const { return has(column) ? amounts.at(column) : 0; }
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

// The chart the company starts with: key, type, parent, opening balance.
struct AccountRow {
  const char* name;
  const char* type;
  const char* parent;
  Cents opening;
};
constexpr AccountRow kChart[] = {
    {"Checking", "Bank", "", 1'000'000},
    {"Savings", "Bank", "", 500'000},
    {"Accounts Receivable", "AccountsReceivable", "", 0},
    {"Receivables East", "AccountsReceivable", "", 0},
    {"Undeposited Funds", "OtherCurrentAsset", "", 0},
    {"Inventory Asset", "OtherCurrentAsset", "", 0},
    {"Stock Reserve", "OtherCurrentAsset", "", 0},
    {"Accounts Payable", "AccountsPayable", "", 0},
    {"Payables East", "AccountsPayable", "", 0},
    {"Company Card", "CreditCard", "", 0},
    {"Sales Tax Payable", "OtherCurrentLiability", "", 0},
    {"Opening Balance Equity", "Equity", "", 0},
    {"Retained Earnings", "Equity", "", 0},
    {"Sales", "Income", "", 0},
    {"Retail", "Income", "Sales", 0},
    {"Wholesale", "Income", "Sales", 0},
    {"Uncategorized Income", "Income", "", 0},
    {"Cost of Goods Sold", "CostOfGoodsSold", "", 0},
    {"Rent", "Expense", "", 0},
    {"Office Supplies", "Expense", "", 0},
    {"Shrinkage", "Expense", "", 0},
    {"Interest Income", "OtherIncome", "", 0},
};
constexpr const char* kOpeningDay = "2023-03-01";
// The customers the company begins with, a job among them.
constexpr size_t kFirstCustomers = 5;

class BooksPropertyTest : public ProductTest, public ::testing::WithParamInterface<uint32_t> {
protected:
  BooksPropertyTest() : random_(GetParam()) {
    MakeChart();
    MakeVendors();
    MakeItems();
    MakeCustomers();
  }

  std::string Send(std::string_view messages) { return ProductTest::Send(messages, "4.0"); }
  std::string SendOk(std::string_view messages) {
    const std::string answer = Send(messages);
    EXPECT_EQ(Count(answer, "//*[@statusCode!='0']"), 0) << answer;
    return answer;
  }
  static std::string IdOf(const std::string& answer) {
    const std::string txnId = Find(answer, "//TxnID");
    return txnId.empty() ? Find(answer, "//ListID") : txnId;
  }

  // ---- The company, made through requests ----

  void MakeChart() {
    books_.undeposited = "Undeposited Funds";
    books_.equity = "Opening Balance Equity";
    books_.taxPayable = "Sales Tax Payable";
    books_.unsortedIncome = "Uncategorized Income";
    for (const AccountRow& row : kChart) {
      std::string add = Wrapped("Name", row.name) + Wrapped("AccountType", row.type);
      if (*row.parent) add += Named("ParentRef", row.parent);
      if (row.opening != 0) add += Wrapped("OpenBalance", Money(row.opening)) + Wrapped("OpenBalanceDate", kOpeningDay);
      SendOk(AddOf("Account", add));
      books_.OpenAccount(row.name, row.type, row.parent);
      if (row.opening != 0) books_.OpenWith(row.name, row.opening, kOpeningDay);
    }
    for (const char* klass : {"Retail", "Wholesale", "Services"}) SendOk(AddOf("Class", Wrapped("Name", klass)));
    for (const char* klass : {"Online", "Stores"})
      SendOk(AddOf("Class", Wrapped("Name", klass) + Named("ParentRef", "Retail")));
    SendOk(AddOf("SalesTaxCode", "<Name>Tax</Name><IsTaxable>true</IsTaxable>") +
           AddOf("SalesTaxCode", "<Name>Non</Name><IsTaxable>false</IsTaxable>"));
  }

  // Vendors, two of them tax agencies, and one money moves for straight on
  // payables.
  void MakeVendors() {
    for (const char* name : {"Paper Mill", "Drum Supply", "Office Depot", "State Revenue", "County Revenue"})
      vendors_.push_back(IdOf(SendOk(AddOf("Vendor", Wrapped("Name", name)))));
    sundry_ = IdOf(SendOk(AddOf("Vendor", "<Name>Sundry</Name>")));
  }
  // Customers each with the tax item their sales take when they name none (a
  // group, one tax, none), one with a job, and one money moves for straight
  // on receivables.
  void MakeCustomers() {
    const std::pair<const char*, const char*> customers[] = {{"Alder Books", "State and County"},
                                                             {"Birchwood Cafe", "State Tax"},
                                                             {"Copperfield", ""},
                                                             {"Driftwood Design", "State and County"}};
    for (const auto& [name, tax] : customers) {
      const std::string id =
          IdOf(SendOk(AddOf("Customer", Wrapped("Name", name) + (*tax ? Named("ItemSalesTaxRef", tax) : ""))));
      customers_.push_back(id);
      books_.KnowCustomer(id, {}, tax);
    }
    const std::string job =
        IdOf(SendOk(AddOf("Customer", Wrapped("Name", "Shop Fit-out") + ById("ParentRef", customers_[0]) +
                                          Named("ItemSalesTaxRef", "State Tax"))));
    customers_.push_back(job);
    books_.KnowCustomer(job, customers_[0], "State Tax");
    ASSERT_EQ(customers_.size(), kFirstCustomers);
    walkIn_ = IdOf(SendOk(AddOf("Customer", "<Name>Walk-in</Name>")));
    books_.KnowCustomer(walkIn_, {}, {});
  }

  void MakeItem(const std::string& type, const std::string& name, const std::string& fields, Item item) {
    SendOk(AddOf(type, Wrapped("Name", name) + fields));
    books_.KnowItem(name, std::move(item));
  }
  void MakeItems() {
    const auto both = [](const char* income, Cents price, const char* expense, Cents cost) {
      return Wrapped("SalesAndPurchase", Wrapped("SalesPrice", Money(price)) + Named("IncomeAccountRef", income) +
                                             Wrapped("PurchaseCost", Money(cost)) +
                                             Named("ExpenseAccountRef", expense));
    };
    const std::string tax = Named("SalesTaxCodeRef", "Tax");
    const std::string non = Named("SalesTaxCodeRef", "Non");
    MakeItem("ItemService", "Consulting", non + both("Sales:Retail", 9500, "Office Supplies", 0),
             {.kind = ItemKind::Service, .income = "Retail", .expense = "Office Supplies", .price = 9500});
    MakeItem("ItemService", "Installation", non + both("Sales", 12000, "Office Supplies", 8000),
             {.kind = ItemKind::Service, .income = "Sales", .expense = "Office Supplies", .price = 12000});
    MakeItem("ItemNonInventory", "Printer Toner", tax + both("Sales:Retail", 4500, "Office Supplies", 3000),
             {.kind = ItemKind::NonInventory,
              .income = "Retail",
              .expense = "Office Supplies",
              .price = 4500,
              .taxable = true});
    MakeItem("ItemOtherCharge", "Delivery",
             non + Wrapped("SalesOrPurchase", Wrapped("Price", "12.50") + Named("AccountRef", "Sales")),
             {.kind = ItemKind::OtherCharge, .income = "Sales", .expense = "Sales", .price = 1250});
    const auto stocked = [&](const char* name, Cents price, Cents cost) {
      MakeItem("ItemInventory", name,
               tax + Wrapped("SalesPrice", Money(price)) + Named("IncomeAccountRef", "Sales:Wholesale") +
                   Wrapped("PurchaseCost", Money(cost)) + Named("COGSAccountRef", "Cost of Goods Sold") +
                   Named("AssetAccountRef", "Inventory Asset"),
               {.kind = ItemKind::Inventory,
                .income = "Wholesale",
                .asset = "Inventory Asset",
                .goods = "Cost of Goods Sold",
                .price = price,
                .taxable = true});
    };
    stocked("Paper Ream", 650, 320);
    stocked("Toner Drum", 8000, 5000);
    const auto salesTax = [&](const char* name, const char* rate, int64_t milliPercent, size_t agency) {
      MakeItem("ItemSalesTax", name, Wrapped("TaxRate", rate) + ById("TaxVendorRef", vendors_[agency]),
               {.kind = ItemKind::SalesTax, .rate = milliPercent, .agency = vendors_[agency]});
    };
    salesTax("State Tax", "6.1", 6100, 3);
    salesTax("County Tax", "2.3", 2300, 4);
    MakeItem("ItemSalesTaxGroup", "State and County",
             Named("ItemSalesTaxRef", "State Tax") + Named("ItemSalesTaxRef", "County Tax"),
             {.kind = ItemKind::SalesTaxGroup, .members = {{"State Tax", 1}, {"County Tax", 1}}});
    MakeItem("ItemGroup", "Starter Kit",
             Wrapped("ItemGroupLine", Named("ItemRef", "Paper Ream") + "<Quantity>2</Quantity>") +
                 Wrapped("ItemGroupLine", Named("ItemRef", "Printer Toner") + "<Quantity>1</Quantity>") +
                 Wrapped("ItemGroupLine", Named("ItemRef", "Delivery") + "<Quantity>1</Quantity>"),
             {.kind = ItemKind::Group, .members = {{"Paper Ream", 2}, {"Printer Toner", 1}, {"Delivery", 1}}});
    MakeItem("ItemPayment", "Check Payment", Named("DepositToAccountRef", "Undeposited Funds"),
             {.kind = ItemKind::Payment, .depositTo = "Undeposited Funds"});
    MakeItem("ItemPayment", "Card Payment", Named("DepositToAccountRef", "Checking"),
             {.kind = ItemKind::Payment, .depositTo = "Checking"});
    MakeItem("ItemDiscount", "Loyalty Discount",
             non + Wrapped("DiscountRatePercent", "10.00") + Named("AccountRef", "Sales"),
             {.kind = ItemKind::Discount, .income = "Sales", .rate = 10'000});
    MakeItem("ItemSubtotal", "Subtotal", "", {.kind = ItemKind::Subtotal});
  }

  // ---- What the product answers ----

  std::string Report(std::string_view type, std::string_view from, std::string_view to, std::string_view more = {}) {
    const std::string kind = type == "ARAgingSummary" ? "Aging" : "GeneralSummary";
    const std::string period = Wrapped(
        "ReportPeriod", (from.empty() ? std::string() : Wrapped("FromReportDate", from)) + Wrapped("ToReportDate", to));
    return Send(Wrapped(kind + "ReportQueryRq", Wrapped(kind + "ReportType", type) + period + std::string(more)));
  }
  // Every account's debits less its credits by the product's trial balance.
  std::map<std::string, Cents> ProductTrial(std::string_view basis, std::string_view asOf) {
    std::map<std::string, Cents> trial;
    for (const Row& row : RowsOf(Report("TrialBalance", {}, asOf, Wrapped("ReportBasis", basis))))
      if (row.kind == "DataRow") trial[row.label] += row.at(2) / 100 - row.at(3) / 100;
    std::erase_if(trial, [](const auto& entry) { return entry.second == 0; });
    return trial;
  }
  // Each customer's and vendor's own balance as its record reads it; with
  // withJobs its total balance, its jobs' with its own.
  std::map<std::string, Cents> ProductNameBalances(const char* tag) {
    std::map<std::string, Cents> names;
    for (const char* query : {"<CustomerQueryRq><ActiveStatus>All</ActiveStatus></CustomerQueryRq>",
                              "<VendorQueryRq><ActiveStatus>All</ActiveStatus></VendorQueryRq>"}) {
      pugi::xml_document doc;
      doc.load_string(Send(query).c_str());
      for (pugi::xml_node ret : doc.first_child().children())
        if (ret.child(tag)) names[ret.child_value("ListID")] = CentsOf(ret.child_value(tag));
    }
    std::erase_if(names, [](const auto& entry) { return entry.second == 0; });
    return names;
  }
  std::map<std::string, Cents> ProductWaiting() {
    pugi::xml_document waiting;
    waiting.load_string(Send("<ReceivePaymentToDepositQueryRq/>").c_str());
    std::map<std::string, Cents> amounts;
    for (pugi::xml_node ret : waiting.first_child().children())
      amounts[ret.child_value("TxnID")] += CentsOf(ret.child_value("Amount"));
    return amounts;
  }
  // The lines of sales forms whose payment items' money waits, by their
  // transaction: a deposit names each by its line. Only what identifies them
  // is taken from the product; what they hold is the books'.
  std::multimap<std::string, std::string> ProductPaymentLines() {
    pugi::xml_document waiting;
    waiting.load_string(Send("<ReceivePaymentToDepositQueryRq/>").c_str());
    std::multimap<std::string, std::string> lines;
    for (pugi::xml_node ret : waiting.first_child().children())
      if (const std::string line = ret.child_value("TxnLineID"); !line.empty()) lines.emplace(ret.child_value("TxnID"), line);
    return lines;
  }
  // A price to four decimals in ten-thousandths.
  static Cents TenThousandths(const std::string& text) {
    const size_t point = text.find('.');
    const std::string digits = point == std::string::npos
                                   ? text + "0000"
                                   : text.substr(0, point) + (text.substr(point + 1) + "0000").substr(0, 4);
    return std::strtoll(digits.c_str(), nullptr, 10);
  }

  // ---- Checking the second books ----

  // Every account on both bases and as of every report day, every account's
  // and every name's balance as its record reads it.
  void ExpectTheBalances() {
    for (const ReportDay& day : kReportDays)
      for (const char* basis : {"Accrual", "Cash"}) {
        const std::string differences =
            Differences(ProductTrial(basis, day.day), books_.TrialBalance(basis, day.day, day.yearStart));
        EXPECT_EQ(differences, "") << "the trial balance on the " << basis << " basis as of " << day.day;
      }
    std::map<std::string, Cents> balances;
    pugi::xml_document chart;
    chart.load_string(Send("<AccountQueryRq><ActiveStatus>All</ActiveStatus></AccountQueryRq>").c_str());
    for (pugi::xml_node account : chart.first_child().children()) {
      const std::string name = account.child_value("FullName");
      balances[name] = CentsOf(account.child_value("Balance"));
      balances[name + " (total)"] = CentsOf(account.child_value("TotalBalance"));
    }
    EXPECT_EQ(Differences(balances, books_.RecordBalances(kTodaysYearStart)), "")
        << "the accounts' balances as their records read them";

    const std::map<std::string, Cents> own = books_.NameBalances();
    EXPECT_EQ(Differences(ProductNameBalances("Balance"), own), "") << "the names' balances";
    // A customer's total is its jobs' with its own; a vendor has only its balance.
    std::map<std::string, Cents> totals;
    std::vector<std::string> customers = customers_;
    customers.push_back(walkIn_);
    for (const auto& [name, balance] : own)
      for (const std::string& listId : customers)
        if (books_.IsWithin(name, listId)) totals[listId] += balance;
    std::erase_if(totals, [](const auto& entry) { return entry.second == 0; });
    EXPECT_EQ(Differences(ProductNameBalances("TotalBalance"), totals), "") << "the customers' total balances";
  }

  // Each stocked item's quantity, value and average cost, by its record and
  // by the valuation; the payments waiting to be deposited.
  void ExpectTheStock() {
    const std::vector<Row> valuation = RowsOf(Report("InventoryValuationSummary", {}, kLast.day));
    for (const char* item : {"Paper Ream", "Toner Drum"}) {
      SCOPED_TRACE(item);
      const Stock second = books_.StockOf(item);
      Stock valued;
      for (const Row& row : valuation)
        if (row.kind == "DataRow" && row.label == item) valued = {row.at(2) / 10'000, row.at(4) / 100};
      EXPECT_EQ(valued.quantity, second.quantity) << "the valuation's quantity";
      EXPECT_EQ(valued.value, second.value) << "the valuation's value";
      const std::string stored = Send(Wrapped("ItemInventoryQueryRq", Wrapped("FullName", item)));
      EXPECT_EQ(CentsOf(Find(stored, "//QuantityOnHand")) / 100, second.quantity) << "the item's own quantity";
      EXPECT_EQ(CentsOf(Find(stored, "//TotalValue")), second.value) << "the item's own value";
      if (second.quantity > 0) {
        EXPECT_EQ(TenThousandths(Find(stored, "//AverageCost")), books_.AverageCost(item)) << "the average cost";
      }
    }
    EXPECT_EQ(Differences(ProductWaiting(), books_.Waiting()), "") << "the payments waiting to be deposited";
  }

  // What each customer owes by how long it is past due, as of every report day.
  void ExpectTheAging() {
    std::map<std::string, std::string> names;
    pugi::xml_document customers;
    customers.load_string(Send("<CustomerQueryRq><ActiveStatus>All</ActiveStatus></CustomerQueryRq>").c_str());
    for (pugi::xml_node ret : customers.first_child().children())
      names[ret.child_value("ListID")] = ret.child_value("FullName");
    for (const ReportDay& day : kReportDays) {
      std::map<std::string, Cents> product;
      for (const Row& row : RowsOf(Report("ARAgingSummary", {}, day.day)))
        if (row.kind == "DataRow")
          for (int column = 2; column <= 6; ++column)
            product[row.label + " " + std::to_string(column)] = row.at(column) / 100;
      std::map<std::string, Cents> second;
      for (const auto& [name, buckets] : books_.Aging(day.day, &DaysBetween))
        for (int column = 2; column <= 6; ++column)
          second[names[name] + " " + std::to_string(column)] = buckets[static_cast<size_t>(column - 2)];
      std::erase_if(product, [](const auto& entry) { return entry.second == 0; });
      std::erase_if(second, [](const auto& entry) { return entry.second == 0; });
      EXPECT_EQ(Differences(product, second), "") << "the aging as of " << day.day;
    }
  }

  // What each customer the company began with made in the last fiscal
  // year, its jobs' with its own, on both bases: its sales' income and their
  // cost.
  void ExpectTheProfitOfEachCustomer() {
    for (size_t at = 0; at < kFirstCustomers; ++at) {
      const std::string& customer = customers_[at];
      for (const char* basis : {"Accrual", "Cash"}) {
        const std::string answer = Report(
            "ProfitAndLossStandard", kLast.yearStart, kLast.day,
            Wrapped("ReportBasis", basis) + Wrapped("ReportEntityFilter", Wrapped("ListIDWithChildren", customer)));
        const Cents second = books_.NetIncome(basis, kLast.yearStart, kLast.day, [&](const SecondBooks::Dated& row) {
          return books_.IsWithin(row.row.name, customer);
        });
        EXPECT_EQ(Figure(answer, "Net Income") / 100, second)
            << "the profit and loss of " << customer << " on the " << basis << " basis";
      }
    }
  }

  void ExpectTheSecondBooks() {
    ExpectTheBalances();
    ExpectTheProfitOfEachCustomer();
    ExpectTheStock();
    ExpectTheAging();
  }

  // ---- Drawing ----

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
  // A day from 2023-03 to 2024-04, across the end of a fiscal year.
  std::string Day() {
    const int month = Pick(0, 13);  // 2023-03 .. 2024-04
    const int year = 2023 + (month + 2) / 12;
    const int inYear = (month + 2) % 12 + 1;
    const int day = Pick(1, 28);
    return std::to_string(year) + (inYear < 10 ? "-0" : "-") + std::to_string(inYear) + (day < 10 ? "-0" : "-") +
           std::to_string(day);
  }
  std::string Class() {
    static const std::vector<std::string> kClasses = {"Retail", "Retail:Online", "Retail:Stores", "Wholesale",
                                                      "Services"};
    return OneIn(4) ? std::string() : PickOf(kClasses);
  }
  static std::string ClassRef(const std::string& klass) { return klass.empty() ? klass : Named("ClassRef", klass); }
  std::string Memo() { return OneIn(2) ? std::string() : PickOf(kMemos); }
  static std::string MemoOf(const std::string& memo, const char* tag = "Memo") {
    return memo.empty() ? memo : Wrapped(tag, memo);
  }
  // An account reference by the name the chart gives the account now.
  std::string Account(const char* tag, const std::string& key) { return Named(tag, books_.NameOf(key)); }
  std::string Customer() { return PickOf(customers_); }

  // ---- Lines ----

  // A line of a sale: any item priced by its unit (at its price, or at a
  // rate given), the group, or an amount of no item.
  Line SalesLine() {
    static const std::vector<std::string> kItems = {"Consulting", "Installation", "Printer Toner", "Delivery",
                                                    "Paper Ream", "Toner Drum",   "Toner Drum",    "Starter Kit"};
    Line line;
    const int pick = Pick(0, static_cast<int>(kItems.size()));
    if (pick == static_cast<int>(kItems.size())) {
      line.amount = Amount(90);
    } else {
      line.item = kItems[static_cast<size_t>(pick)];
      line.quantity = line.item == "Paper Ream" ? Pick(1, 30) : Pick(1, 4);
      if (line.item != "Starter Kit" && OneIn(4)) line.rate = Pick(100, 15000);
    }
    line.klass = Class();
    return line;
  }
  std::string SalesLineText(const std::string& type, const Line& line, bool inMod = false) {
    const std::string id = inMod ? "<TxnLineID>-1</TxnLineID>" : "";
    const std::string suffix = inMod ? "Mod" : "Add";
    if (!line.item.empty() && books_.ItemNamed(line.item).kind == ItemKind::Group)
      return Wrapped(type + "LineGroup" + suffix,
                     id + Named("ItemGroupRef", line.item) + Wrapped("Quantity", std::to_string(line.quantity)));
    std::string content = id;
    if (line.item.empty()) {
      content += "<Desc>Sundries</Desc>" + Wrapped("Amount", Money(*line.amount));
    } else {
      content += Named("ItemRef", line.item);
      if (line.quantity != 0) content += Wrapped("Quantity", std::to_string(line.quantity));
      if (line.rate) content += Wrapped("Rate", Money(*line.rate));
      if (line.amount) content += Wrapped("Amount", Money(*line.amount));
    }
    return Wrapped(type + "Line" + suffix, content + ClassRef(line.klass));
  }
  // The lines of a sale: one or two, at times a discount off the line or
  // the subtotal above it; on an invoice at times money received by a
  // payment item, up to what the lines come to.
  std::vector<Line> SalesLines(const std::string& type) {
    std::vector<Line> lines = {SalesLine()};
    if (OneIn(2)) lines.push_back(SalesLine());
    if (OneIn(4)) {
      if (OneIn(2)) lines.push_back({.item = "Subtotal"});
      lines.push_back({.item = "Loyalty Discount"});
    }
    Cents comes = 0;
    for (const Line& line : books_.Priced(lines)) comes += *line.amount;
    if (type == "Invoice" && comes > 1 && OneIn(3)) {
      const std::string item = OneIn(3) ? "Card Payment" : "Check Payment";
      lines.push_back({.item = item, .amount = -Pick(1, static_cast<int>(std::min<Cents>(comes - 1, 6000)))});
    }
    return lines;
  }
  // A line of a purchase: an expense (on a bank or card account at times,
  // for a job at times), an item into stock or one that is not stocked.
  Line PurchaseLine(bool onMoney) {
    Line line;
    switch (Pick(0, 3)) {
      case 0: {
        static const std::vector<std::string> kMoney = {"Checking", "Company Card"};
        line.account = onMoney && OneIn(3) ? PickOf(kMoney) : "Office Supplies";
        line.amount = Amount(300);
        if (OneIn(3)) line.customer = Customer();
        break;
      }
      case 1: line.item = "Paper Ream", line.quantity = Pick(1, 40), line.rate = Pick(310, 360); break;
      case 2: line.item = "Toner Drum", line.quantity = Pick(1, 6), line.rate = Pick(4500, 5500); break;
      default: line.item = "Printer Toner", line.quantity = Pick(1, 5), line.rate = 3000; break;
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
                                                 Wrapped("Amount", Money(*line.amount)) + MemoOf(line.memo) +
                                                 (line.customer.empty() ? "" : ById("CustomerRef", line.customer)) +
                                                 ClassRef(line.klass));
    return Wrapped("ItemLine" + suffix, id + Named("ItemRef", line.item) +
                                            Wrapped("Quantity", std::to_string(line.quantity)) +
                                            Wrapped("Cost", Money(*line.rate)) + ClassRef(line.klass));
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
  Application Applied(const std::string& open, const std::string& name, int high, std::string_view creditType,
                      const std::string& discountTo, std::set<std::string>& creditsUsed) {
    Application application{.document = open};
    Cents left = books_.LeftOpen(open);
    if (OneIn(3))
      for (const KeptTxn& credit : kept_) {
        const Cents remaining = -books_.LeftOpen(credit.txnId);
        if (credit.type != creditType || credit.name != name || remaining <= 0 || left <= 1 ||
            creditsUsed.contains(credit.txnId))
          continue;
        application.credit = credit.txnId;
        application.used = Pick(1, static_cast<int>(std::min<Cents>(remaining, left - 1)));
        creditsUsed.insert(credit.txnId);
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
  // A discount with no account to take it is refused.
  static int StatusOfApplications(const Document& payment) {
    for (const Application& application : payment.applied)
      if (application.discount != 0 && application.discountAccount.empty()) return kInvalidValue;
    return 0;
  }
  // The open documents of a name of the types, each once.
  std::vector<std::string> OpenOf(const std::string& name, std::initializer_list<std::string_view> types) {
    std::vector<std::string> open;
    for (const KeptTxn& txn : kept_)
      for (const std::string_view type : types)
        if (txn.type == type && txn.name == name && books_.LeftOpen(txn.txnId) > 0) open.push_back(txn.txnId);
    return open;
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
    Document sale{.type = type, .date = Day(), .name = Customer(), .memo = Memo(), .klass = Class()};
    if (OneIn(3)) sale.taxItem = OneIn(2) ? "State Tax" : "State and County";
    if (type != "SalesReceipt" && OneIn(4)) sale.openOn = OneIn(2) ? "Receivables East" : "Accounts Receivable";
    if (type == "SalesReceipt") sale.account = OneIn(4) ? "Checking" : books_.undeposited;
    if (type == "Invoice" && OneIn(2)) sale.dueDate = std::max(sale.date, Day());
    sale.lines = SalesLines(type);
    // Stock comes back on a return at what it is worth while some is held.
    if (type == "CreditMemo")
      std::erase_if(sale.lines, [&](const Line& line) {
        return line.item == "Starter Kit" || (books_.IsStocked(line.item) && books_.StockOf(line.item).quantity <= 0);
      });
    if (sale.lines.empty()) sale.lines.push_back({.item = "Consulting", .quantity = 1});
    std::string header = ById("CustomerRef", sale.name) + ClassRef(sale.klass);
    if (!sale.openOn.empty()) header += Account("ARAccountRef", sale.openOn);
    header += Wrapped("TxnDate", sale.date);
    if (!sale.dueDate.empty()) header += Wrapped("DueDate", sale.dueDate);
    if (!sale.taxItem.empty()) header += Named("ItemSalesTaxRef", sale.taxItem);
    header += MemoOf(sale.memo);
    if (type == "SalesReceipt" && (sale.account != books_.undeposited || OneIn(2)))
      header += Account("DepositToAccountRef", sale.account);
    std::string lines;
    for (const Line& line : sale.lines) lines += SalesLineText(type, line);
    return Adding(AddOf(type, header + lines), sale);
  }
  Step AddPurchase(const std::string& type, const char* nameRef) {
    Document purchase{.type = type, .date = Day(), .name = PickOf(vendors_), .memo = Memo()};
    const bool onCredit = type == "Bill" || type == "VendorCredit" || type == "ItemReceipt";
    if (type == "Check") purchase.account = OneIn(3) ? "Savings" : "Checking";
    if (type.starts_with("CreditCard")) purchase.account = "Company Card";
    if (onCredit && OneIn(4)) purchase.openOn = OneIn(2) ? "Payables East" : "Accounts Payable";
    purchase.lines.push_back(PurchaseLine(onCredit && type != "ItemReceipt"));
    if (OneIn(3)) purchase.lines.push_back(PurchaseLine(onCredit && type != "ItemReceipt"));
    // Goods go back only while more of them is held than goes back.
    if (type == "VendorCredit" || type == "CreditCardCredit")
      std::erase_if(purchase.lines, [&](const Line& line) {
        return books_.IsStocked(line.item) && books_.StockOf(line.item).quantity <= line.quantity;
      });
    if (purchase.lines.empty()) purchase.lines.push_back({.account = "Office Supplies", .amount = Amount(100)});
    std::string text = purchase.account.empty() ? std::string() : Account("AccountRef", purchase.account);
    text += ById(nameRef, purchase.name);
    if (!purchase.openOn.empty()) text += Account("APAccountRef", purchase.openOn);
    text += Wrapped("TxnDate", purchase.date) + MemoOf(purchase.memo);
    for (const Line& line : purchase.lines) text += PurchaseLineText(line);
    return Adding(AddOf(type, text), purchase);
  }
  // A bill that takes in an item receipt left unbilled, with a line of its own at times.
  Step AddBillOfReceipt() {
    std::vector<const KeptTxn*> unbilled;
    for (const KeptTxn& txn : kept_)
      if (txn.type == "ItemReceipt" && !books_.IsTakenIn(txn.txnId) && !books_.DocumentOf(txn.txnId)->voided)
        unbilled.push_back(&txn);
    if (unbilled.empty()) return AddPurchase("ItemReceipt", "VendorRef");
    const KeptTxn& receipt = *PickOf(unbilled);
    const Document& received = *books_.DocumentOf(receipt.txnId);
    Document bill{.type = "Bill", .date = std::max(received.date, Day()), .name = received.name, .memo = Memo()};
    bill.openOn = received.openOn;
    bill.receipt = receipt.txnId;
    std::string text = ById("VendorRef", bill.name) +
                       (bill.openOn.empty() ? std::string() : Account("APAccountRef", bill.openOn)) +
                       Wrapped("TxnDate", bill.date) + MemoOf(bill.memo) + Wrapped("LinkToTxnID", receipt.txnId);
    if (OneIn(2)) {
      bill.lines.push_back({.account = "Office Supplies", .amount = Amount(50)});
      text += PurchaseLineText(bill.lines.back());
    }
    return {AddOf("Bill", text), 0, [this, bill](const std::string& answer) {
              const std::string txnId = IdOf(answer);
              books_.Keep(txnId, bill);
              kept_.push_back({"Bill", txnId, bill.name});
              billsOfReceipts_.insert(txnId);
            }};
  }
  // A payment of some of a customer's open invoices and charges, or of none,
  // or applied automatically to the oldest of them; into the undeposited
  // funds or the bank, on a receivables account, at times on one that is not.
  Step AddPayment() {
    Document payment{.type = "ReceivePayment", .date = Day(), .name = Customer(), .memo = Memo()};
    std::vector<std::string> open = OpenOf(payment.name, {"Invoice", "Charge"});
    if (open.empty() && OneIn(2))
      for (const KeptTxn& txn : kept_)
        if ((txn.type == "Invoice" || txn.type == "Charge") && books_.LeftOpen(txn.txnId) > 0)
          payment.name = txn.name, open = OpenOf(txn.name, {"Invoice", "Charge"});
    payment.account = OneIn(4) ? "Checking" : books_.undeposited;
    // Applied automatically where all it could pay is kept on the first receivables account.
    bool automatic = !open.empty() && OneIn(3);
    for (const std::string& document : open)
      automatic &= books_.OpenOn(*books_.DocumentOf(document)) == "Accounts Receivable";
    // On the second receivables account often, which pays documents kept on the first.
    static const std::vector<std::string> kReceivables = {
        "", "", "Accounts Receivable", "Receivables East", "Receivables East", "Receivables East", "Checking"};
    payment.openOn = automatic ? std::string() : PickOf(kReceivables);
    std::set<std::string> creditsUsed;
    if (!automatic)
      for (const std::string& document : open)
        if (OneIn(2))
          payment.applied.push_back(Applied(document, payment.name, 150, "CreditMemo", "Sales", creditsUsed));
    Cents applied = 0;
    for (const Application& application : payment.applied) applied += application.paid;
    payment.total = applied == 0 ? Amount(300) : applied + (OneIn(2) ? 0 : Amount(50));
    if (automatic) payment.applied = books_.AppliedAutomatically(payment.name, books_.OpenOn(payment), payment.total);
    std::string text = ById("CustomerRef", payment.name);
    if (!payment.openOn.empty()) text += Account("ARAccountRef", payment.openOn);
    text += Wrapped("TxnDate", payment.date) + Wrapped("TotalAmount", Money(payment.total)) + MemoOf(payment.memo);
    if (payment.account != books_.undeposited || OneIn(2)) text += Account("DepositToAccountRef", payment.account);
    if (automatic)
      text += "<IsAutoApply>true</IsAutoApply>";
    else
      for (const Application& application : payment.applied) text += AppliedText(application);
    const bool receivables = payment.openOn.empty() || books_.TypeOf(payment.openOn) == "AccountsReceivable";
    return Adding(AddOf("ReceivePayment", text), payment, receivables ? StatusOfApplications(payment) : kInvalidValue);
  }
  // A payment of a vendor's open bills, or a new bill when none is left open.
  Step AddBillPayment(bool byCard) {
    const KeptTxn* bill = KeptOf({"Bill"});
    if (!bill || books_.LeftOpen(bill->txnId) <= 0) return AddPurchase("Bill", "VendorRef");
    Document payment{.type = byCard ? "BillPaymentCreditCard" : "BillPaymentCheck",
                     .date = Day(),
                     .name = bill->name,
                     .account = byCard ? "Company Card" : "Checking",
                     .memo = Memo()};
    static const std::vector<std::string> kPayables = {
        "", "", "Accounts Payable", "Payables East", "Payables East", "Payables East", "Checking"};
    payment.openOn = PickOf(kPayables);
    std::set<std::string> creditsUsed;
    for (const std::string& open : OpenOf(bill->name, {"Bill"}))
      if (open == bill->txnId || OneIn(2))
        payment.applied.push_back(Applied(open, bill->name, 150, "VendorCredit", "Interest Income", creditsUsed));
    std::string text =
        ById("PayeeEntityRef", payment.name) + (payment.openOn.empty() ? "" : Account("APAccountRef", payment.openOn)) +
        Wrapped("TxnDate", payment.date) +
        Account(byCard ? "CreditCardAccountRef" : "BankAccountRef", payment.account) + MemoOf(payment.memo);
    for (const Application& application : payment.applied) text += AppliedText(application);
    const bool payables = payment.openOn.empty() || books_.TypeOf(payment.openOn) == "AccountsPayable";
    return Adding(AddOf(payment.type, text), payment, payables ? StatusOfApplications(payment) : kInvalidValue);
  }
  // A statement charge of an item by the unit, at its rate or at the item's
  // price, of stock among them.
  Step AddCharge() {
    static const std::vector<std::string> kCharged = {"Consulting", "Installation", "Paper Ream", "Toner Drum",
                                                      "Delivery"};
    Document charge{.type = "Charge", .date = Day(), .name = Customer(), .klass = Class()};
    if (OneIn(4)) charge.openOn = "Receivables East";
    Line line{.item = PickOf(kCharged), .quantity = Pick(1, 5)};
    if (OneIn(2)) line.rate = Pick(500, 12000);
    charge.lines.push_back(line);
    charge.memo = Memo();
    const std::string text = ById("CustomerRef", charge.name) + Wrapped("TxnDate", charge.date) +
                             Named("ItemRef", line.item) + Wrapped("Quantity", std::to_string(line.quantity)) +
                             (line.rate ? Wrapped("Rate", Money(*line.rate)) : "") + MemoOf(charge.memo, "Desc") +
                             (charge.openOn.empty() ? "" : Account("ARAccountRef", charge.openOn)) +
                             ClassRef(charge.klass);
    return Adding(AddOf("Charge", text), charge);
  }
  Step AddSalesTaxPayment() {
    const bool state = OneIn(2);
    Document payment{.type = "SalesTaxPaymentCheck",
                     .date = Day(),
                     .name = vendors_[state ? 3 : 4],
                     .account = OneIn(3) ? "Savings" : "Checking",
                     .memo = Memo()};
    payment.lines.push_back({.item = state ? "State Tax" : "County Tax", .amount = Amount(60)});
    const std::string text =
        ById("PayeeEntityRef", payment.name) + Wrapped("TxnDate", payment.date) +
        Account("BankAccountRef", payment.account) + MemoOf(payment.memo) +
        Wrapped("SalesTaxPaymentCheckLineAdd",
                Named("ItemSalesTaxRef", payment.lines[0].item) + Wrapped("Amount", Money(*payment.lines[0].amount)));
    return Adding(AddOf("SalesTaxPaymentCheck", text), payment);
  }
  // A deposit of some of the payments waiting, and at times of more, with
  // cash back at times: more than its lines bring is refused.
  Step AddDeposit() {
    Document deposit{.type = "Deposit", .date = Day(), .account = OneIn(3) ? "Savings" : "Checking", .memo = Memo()};
    std::string lines;
    Cents brought = 0;
    const std::multimap<std::string, std::string> paymentLines = ProductPaymentLines();
    for (const auto& [payment, amount] : books_.Waiting())
      if (OneIn(2)) {
        deposit.deposited.push_back(payment);
        const auto [first, last] = paymentLines.equal_range(payment);
        if (first == last) lines += Wrapped("DepositLineAdd", Wrapped("PaymentTxnID", payment));
        for (auto line = first; line != last; ++line)
          lines += Wrapped("DepositLineAdd", Wrapped("PaymentTxnID", payment) + Wrapped("PaymentTxnLineID", line->second));
        brought += amount;
      }
    if (lines.empty() || OneIn(3)) {
      Line line{.account = "Interest Income", .amount = Amount(80), .klass = Class()};
      if (OneIn(3)) line.customer = Customer();
      deposit.lines.push_back(line);
      brought += *line.amount;
      lines += Wrapped("DepositLineAdd", (line.customer.empty() ? "" : ById("EntityRef", line.customer)) +
                                             Account("AccountRef", line.account) +
                                             Wrapped("Amount", Money(*line.amount)) + ClassRef(line.klass));
    }
    std::string cashBack;
    if (OneIn(4)) {
      deposit.cashBack = {.account = "Office Supplies", .amount = Amount(5)};
      cashBack = Wrapped("CashBackInfoAdd", Account("AccountRef", deposit.cashBack.account) +
                                                Wrapped("Amount", Money(*deposit.cashBack.amount)));
    }
    return Adding(AddOf("Deposit", Wrapped("TxnDate", deposit.date) + Account("DepositToAccountRef", deposit.account) +
                                       MemoOf(deposit.memo) + cashBack + lines),
                  deposit, deposit.cashBack.amount.value_or(0) > brought ? kOutOfRange : 0);
  }
  // A change of a stocked item's quantity at its average cost, or of its
  // value, while it holds some and keeps some; at times against receivables
  // for a customer, which is not an account an adjustment may move.
  Step AddAdjustment() {
    const std::string item = OneIn(2) ? "Paper Ream" : "Toner Drum";
    const Stock held = books_.StockOf(item);
    if (held.quantity <= 1) return AddPurchase("Check", "PayeeEntityRef");
    Document adjustment{.type = "InventoryAdjustment",
                        .date = Day(),
                        .account = OneIn(3) ? "Shrinkage" : "Cost of Goods Sold",
                        .memo = Memo(),
                        .klass = Class()};
    const bool onReceivables = OneIn(8);
    if (onReceivables) adjustment.account = "Accounts Receivable", adjustment.name = Customer();
    Line line{.item = item};
    const int most = static_cast<int>(std::min<int64_t>(held.quantity - 1, 20));
    std::string change;
    if (OneIn(2)) {
      line.quantity = Pick(-most, 20);
      change = Wrapped("QuantityAdjustment", Wrapped("QuantityDifference", std::to_string(line.quantity)));
    } else {
      line.quantity = Pick(-most, 5);
      line.amount = Amount(900);
      line.revalues = true;
      change = Wrapped("ValueAdjustment", Wrapped("QuantityDifference", std::to_string(line.quantity)) +
                                              Wrapped("NewValue", Money(*line.amount)));
    }
    adjustment.lines.push_back(line);
    const std::string text = Account("AccountRef", adjustment.account) +
                             (adjustment.name.empty() ? "" : ById("CustomerRef", adjustment.name)) +
                             Wrapped("TxnDate", adjustment.date) + ClassRef(adjustment.klass) +
                             MemoOf(adjustment.memo) +
                             Wrapped("InventoryAdjustmentLineAdd", Named("ItemRef", item) + change);
    return Adding(AddOf("InventoryAdjustment", text), adjustment, onReceivables ? kInvalidValue : 0);
  }
  std::string JournalLine(const char* tag, const Line& line) {
    return Wrapped(tag, Account("AccountRef", line.account) + Wrapped("Amount", Money(std::llabs(*line.amount))) +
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
    const std::string parent = customer && OneIn(2) ? Customer() : std::string();
    const Cents opening = OneIn(3) ? 0 : Amount(600);
    const std::string day = Day();
    const std::string balance =
        opening == 0 ? std::string() : Wrapped("OpenBalance", Money(opening)) + Wrapped("OpenBalanceDate", day);
    return {AddOf(customer ? "Customer" : "Vendor", name + (parent.empty() ? "" : ById("ParentRef", parent)) + balance),
            0, [this, customer, opening, day, parent](const std::string& answer) {
              const std::string listId = IdOf(answer);
              (customer ? customers_ : vendors_).push_back(listId);
              if (customer) books_.KnowCustomer(listId, parent, {});
              if (opening != 0) books_.OpenName(listId, customer, opening, day);
            }};
  }

  // A modify of a kept transaction: its date, its name, its lines, its
  // amount, its accounts, its class, its memo or its number, as the type has
  // them; of a document others count against nothing that moves what they
  // count (its amount or its name), and its receivables or payables account
  // only to be refused.
  Step Modify(const KeptTxn* chosen = nullptr, int forced = -1) {
    const KeptTxn* txn = chosen ? chosen
                                : KeptOf({"Invoice", "SalesReceipt", "CreditMemo", "Charge", "ReceivePayment", "Bill",
                                          "VendorCredit", "Check", "CreditCardCharge", "CreditCardCredit", "ItemReceipt",
                                          "BillPaymentCheck", "BillPaymentCreditCard", "JournalEntry"});
    const std::string sequence = txn ? Find(Stored(*txn), "//EditSequence") : std::string();
    const Document* known = txn ? books_.DocumentOf(txn->txnId) : nullptr;
    // A transaction deleted since is modified no more; a bill keeps the receipt it took in.
    if (sequence.empty() || !known || billsOfReceipts_.contains(txn->txnId)) return AddSale("Invoice");
    const std::string type = txn->type;
    Document changed = *known;
    const bool sale = type == "Invoice" || type == "SalesReceipt" || type == "CreditMemo";
    const bool purchase = type == "Bill" || type == "VendorCredit" || type == "ItemReceipt" || type == "Check" ||
                          type.starts_with("CreditCard");
    const bool onCredit = type == "Invoice" || type == "CreditMemo" || type == "Charge" || type == "Bill" ||
                          type == "VendorCredit" || type == "ItemReceipt";
    const bool settled = books_.IsSettled(txn->txnId) || books_.IsTakenIn(txn->txnId);
    int status = 0;
    std::string change;
    switch (forced >= 0 ? forced : Pick(0, 8)) {
      case 0: changed.date = Day(), change = Wrapped("TxnDate", changed.date); break;
      case 1:
        if (settled || txn->name == sundry_) break;
        if (sale || type == "Charge") {
          changed.name = Customer(), change = ById("CustomerRef", changed.name);
        } else if (type == "ReceivePayment" && known->applied.empty()) {
          changed.name = Customer(), change = ById("CustomerRef", changed.name);
        } else if (type == "Bill" || type == "VendorCredit" || type == "ItemReceipt") {
          changed.name = PickOf(vendors_), change = ById("VendorRef", changed.name);
        } else if (purchase) {
          changed.name = PickOf(vendors_), change = ById("PayeeEntityRef", changed.name);
        }
        break;
      case 2:
        if (books_.IsTakenIn(txn->txnId)) {
          // The lines of a receipt a bill took in stay as the bill took them.
          const Line line = PurchaseLine(false);
          change = PurchaseLineText(line, true);
          status = kInUse;
        } else if (settled || txn->name == sundry_ || TakesStockBelowZero(txn->txnId)) {
          break;
        } else if (sale) {
          std::vector<Line> lines = {SalesLine()};
          if (type == "CreditMemo" && books_.IsStocked(lines[0].item) && books_.StockOf(lines[0].item).quantity <= 0)
            break;
          if (lines[0].item == "Starter Kit") break;
          changed.lines = lines;
          change = SalesLineText(type, lines[0], true);
        } else if (purchase && type != "CreditCardCredit") {
          const Line line = PurchaseLine(onCredit && type != "ItemReceipt");
          std::erase_if(changed.lines, [&](const Line& old) { return old.item.empty() == line.item.empty(); });
          changed.lines.push_back(line);
          change = PurchaseLineText(line, true);
        }
        break;
      case 3:
        if (type == "ReceivePayment") {
          Cents applied = 0;
          for (const Application& application : known->applied) applied += application.paid;
          if (settled) {
            // A deposited payment keeps what the deposit took.
          } else if (OneIn(2)) {
            changed.total = applied + Amount(300), change = Wrapped("TotalAmount", Money(changed.total));
          } else {
            changed.account = OneIn(2) ? books_.undeposited : "Checking";
            change = Account("DepositToAccountRef", changed.account);
          }
        }
        if (type == "Charge" && !settled) {
          Line line = known->lines[0];
          line.quantity = Pick(1, 5);
          changed.lines = {line};
          change = Wrapped("Quantity", std::to_string(line.quantity));
        }
        if (type == "Check" && txn->name != sundry_)
          changed.account = OneIn(2) ? "Savings" : "Checking", change = Account("AccountRef", changed.account);
        if (type == "SalesReceipt" && !settled) {
          changed.account = OneIn(2) ? books_.undeposited : "Checking";
          change = Account("DepositToAccountRef", changed.account);
        }
        break;
      case 4:
      case 7:
        if (onCredit && type != "ItemReceipt") {
          const bool receivable = type == "Invoice" || type == "CreditMemo" || type == "Charge";
          const std::vector<std::string> accounts =
              receivable ? std::vector<std::string>{"Accounts Receivable", "Receivables East"}
                         : std::vector<std::string>{"Accounts Payable", "Payables East"};
          changed.openOn = PickOf(accounts);
          change = Account(receivable ? "ARAccountRef" : "APAccountRef", changed.openOn);
          status = books_.OpenOn(*known) != changed.openOn && settled ? kInUse : 0;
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
        }
        break;
      default: break;
    }
    if (change.empty()) change = Wrapped("RefNumber", "M" + std::to_string(Pick(1, 999))), status = 0;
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
          books_.IsSettled(txn.txnId) && !billsOfReceipts_.contains(txn.txnId))
        settled.push_back(&txn);
    return settled.empty() ? Modify() : Modify(PickOf(settled), 4);
  }
  // Whether taking the document back would leave an item less than none:
  // goods it brought in that are no longer all held (a return to a vendor
  // of what is not held is not a thing the books decide).
  bool TakesStockBelowZero(const std::string& txnId) {
    const Document& document = *books_.DocumentOf(txnId);
    const bool bringsIn = document.type == "Bill" || document.type == "Check" || document.type == "CreditCardCharge" ||
                          document.type == "ItemReceipt" || document.type == "CreditMemo";
    std::vector<Line> lines = document.lines;
    if (!document.receipt.empty()) lines = books_.DocumentOf(document.receipt)->lines;
    for (const Line& line : lines)
      if (bringsIn && books_.IsStocked(line.item) && books_.StockOf(line.item).quantity < line.quantity) return true;
    return false;
  }
  // A void or a delete: refused of what others count against (a document
  // paid or used, a payment deposited, a receipt billed).
  Step VoidOrDelete(bool voids) {
    std::vector<const KeptTxn*> candidates;
    for (const KeptTxn& txn : kept_)
      if (!books_.DocumentOf(txn.txnId)->voided && !billsOfReceipts_.contains(txn.txnId) &&
          !TakesStockBelowZero(txn.txnId))
        candidates.push_back(&txn);
    if (candidates.empty()) return AddJournalEntry("Rent", "Checking", Amount(500));
    const KeptTxn txn = *PickOf(candidates);
    const std::string request =
        voids ? Wrapped("TxnVoidRq", Wrapped("TxnVoidType", txn.type) + Wrapped("TxnID", txn.txnId))
              : Wrapped("TxnDelRq", Wrapped("TxnDelType", txn.type) + Wrapped("TxnID", txn.txnId));
    const bool counted = books_.IsSettled(txn.txnId) || books_.IsTakenIn(txn.txnId);
    return {request, counted ? kInUse : 0, [this, txn, voids](const std::string&) {
              if (voids) return books_.Void(txn.txnId);
              books_.Remove(txn.txnId);
              std::erase_if(kept_, [&](const KeptTxn& kept) { return kept.txnId == txn.txnId; });
            }};
  }

  // A rename of an account, the undeposited funds among them, or a change
  // of one that moves no balance.
  Step ModifyAccount() {
    static const std::vector<std::string> kRenamed = {"Undeposited Funds", "Savings", "Office Supplies",
                                                      "Interest Income", "Retail"};
    const std::string key = OneIn(2) ? kRenamed.front() : PickOf(kRenamed);
    const std::string stored = Send(Wrapped("AccountQueryRq", Wrapped("FullName", books_.NameOf(key))));
    const std::string header =
        Wrapped("ListID", Find(stored, "//ListID")) + Wrapped("EditSequence", Find(stored, "//EditSequence"));
    if (OneIn(3)) return {ModOf("Account", header + Wrapped("Desc", PickOf(kMemos))), 0, [](const std::string&) {}};
    const std::string name = key + (books_.NameOf(key).ends_with(key) ? " " + std::to_string(Pick(2, 9)) : "");
    return {ModOf("Account", header + Wrapped("Name", name)), 0,
            [this, key, name](const std::string&) { books_.Rename(key, name); }};
  }
  // A change of a stocked item's asset account, which the books refuse
  // while it holds stock, or of its description.
  Step ModifyItem() {
    const std::string item = OneIn(2) ? "Paper Ream" : "Toner Drum";
    const std::string stored = Send(Wrapped("ItemInventoryQueryRq", Wrapped("FullName", item)));
    const std::string header =
        Wrapped("ListID", Find(stored, "//ListID")) + Wrapped("EditSequence", Find(stored, "//EditSequence"));
    if (OneIn(3))
      return {ModOf("ItemInventory", header + Wrapped("SalesDesc", PickOf(kMemos))), 0, [](const std::string&) {}};
    const std::string asset = books_.ItemNamed(item).asset == "Inventory Asset" ? "Stock Reserve" : "Inventory Asset";
    const Stock held = books_.StockOf(item);
    return {ModOf("ItemInventory", header + Account("AssetAccountRef", asset)),
            held.quantity != 0 || held.value != 0 ? kInUse : 0,
            [this, item, asset](const std::string&) { books_.MoveAsset(item, asset); }};
  }
  // A report with a filter of one kind: the balance sheet and the trial
  // balance of one name or one class do not balance and are refused; a
  // profit and loss is what the rows it filters move: those of one account,
  // of one customer (with its jobs, at times), of one type of transaction.
  Step FilteredReport() {
    static const std::vector<std::string> kReports = {"TrialBalance", "BalanceSheetStandard", "ProfitAndLossStandard",
                                                      "ProfitAndLossStandard"};
    const std::string report = PickOf(kReports);
    const std::string basis = Pick(0, 1) ? "Cash" : "Accrual";
    const bool whole = report != "ProfitAndLossStandard";
    const ReportDay& day = kReportDays[static_cast<size_t>(Pick(1, 2))];
    std::string filter;
    int status = 0;
    std::function<bool(const SecondBooks::Dated&)> passes;
    switch (Pick(0, 3)) {
      case 0: {
        const std::string customer = Customer();
        const bool withJobs = OneIn(2);
        filter = Wrapped("ReportEntityFilter", Wrapped(withJobs ? "ListIDWithChildren" : "ListID", customer));
        status = whole ? kCannotReport : 0;
        passes = [this, customer, withJobs](const SecondBooks::Dated& row) {
          return withJobs ? books_.IsWithin(row.row.name, customer) : row.row.name == customer;
        };
        break;
      }
      case 1:
        filter = Wrapped("ReportClassFilter", Wrapped("FullNameWithChildren", "Retail"));
        status = whole ? kCannotReport : 0;
        break;
      case 2: {
        static const std::vector<std::string> kAccounts = {"Retail", "Wholesale", "Office Supplies",
                                                           "Cost of Goods Sold", "Interest Income"};
        const std::string account = PickOf(kAccounts);
        filter = Wrapped("ReportAccountFilter", Wrapped("FullName", books_.NameOf(account)));
        passes = [account](const SecondBooks::Dated& row) { return row.row.account == account; };
        break;
      }
      default: {
        static const std::vector<std::string> kTypes = {"Invoice", "Check", "SalesReceipt",
                                                        "Charge",  "Bill",  "InventoryAdjustment"};
        const std::string type = PickOf(kTypes);
        filter = Wrapped("ReportTxnTypeFilter", Wrapped("TxnTypeFilter", type));
        // On the cash basis what a sale on credit earns is the settlements';
        // their type is the books' to say.
        if (basis == "Accrual") passes = [type](const SecondBooks::Dated& row) { return row.type == type; };
        break;
      }
    }
    const std::string from = whole ? std::string() : day.yearStart;
    const std::string request =
        Wrapped("GeneralSummaryReportQueryRq",
                Wrapped("GeneralSummaryReportType", report) +
                    Wrapped("ReportPeriod",
                            (from.empty() ? "" : Wrapped("FromReportDate", from)) + Wrapped("ToReportDate", day.day)) +
                    Wrapped("ReportBasis", basis) + filter);
    return {request, status, [this, report, basis, day, passes, filter](const std::string& answer) {
              if (report != "ProfitAndLossStandard" || !passes) return;
              EXPECT_EQ(Figure(answer, "Net Income") / 100, books_.NetIncome(basis, day.yearStart, day.day, passes))
                  << "the profit and loss of " << filter << " on the " << basis << " basis";
            }};
  }

  Step NextStep() {
    switch (Pick(0, 33)) {
      case 0:
      case 1:
      case 2: return AddSale("Invoice");
      case 3: return AddSale("SalesReceipt");
      case 4: return AddSale("CreditMemo");
      case 5:
      case 6: return AddPurchase("Bill", "VendorRef");
      case 7: return AddPurchase("VendorCredit", "VendorRef");
      case 8: return AddPurchase("Check", "PayeeEntityRef");
      case 9: return AddPurchase("CreditCardCharge", "PayeeEntityRef");
      case 10:
      case 11:
      case 12: return AddPayment();
      case 13: return AddBillPayment(false);
      case 14: return AddBillPayment(true);
      case 15: return AddDeposit();
      case 16: return AddAdjustment();
      case 17: return AddJournalEntry("Rent", "Checking", Amount(500));
      case 18:
      case 19:
      case 20: return Modify();
      case 21:
      case 22: return AddCharge();
      case 23: return AddSalesTaxPayment();
      case 24: return AddPurchase("CreditCardCredit", "PayeeEntityRef");
      case 25: return AddPurchase("ItemReceipt", "VendorRef");
      case 26: return AddBillOfReceipt();
      case 27: return AddName();
      case 28: return VoidOrDelete(true);
      case 29: return AddMoneyOnNames();
      case 30: return OneIn(2) ? ModifyAccount() : ModifyItem();
      case 31: return FilteredReport();
      case 32: return MoveSettledDocument();
      default: return VoidOrDelete(false);
    }
  }

  // ---- The identities ----

  // Each total of a report is the sum of the rows it totals: a section's
  // subtotal the data rows since its heading, and the totals of the
  // sections what they add up to.
  static void ExpectTotalsOfRows(const std::string& answer, std::string_view what) {
    SCOPED_TRACE(std::string(what));
    std::map<std::string, int64_t> totals;
    int64_t section = 0;
    for (const Row& row : RowsOf(answer)) {
      if (row.kind == "TextRow") section = 0;
      if (row.kind == "DataRow") section += row.at(2);
      if (row.kind != "SubtotalRow") continue;
      totals[row.label] = row.at(2);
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
    for (const int column : columns) EXPECT_EQ(rows.back().at(column), sums[column]) << "column " << column;
  }

  // The books balance as of the day on the basis, each report's totals are
  // its rows', and the profit of the fiscal year is the balance sheet's net
  // income. Answers the balance sheet.
  std::string ExpectBalanced(const ReportDay& day, std::string_view basis) {
    SCOPED_TRACE(std::string(basis) + " as of " + day.day);
    const std::string more = Wrapped("ReportBasis", basis);
    const std::string trial = Report("TrialBalance", {}, day.day, more);
    ExpectColumnTotals(trial, {2, 3}, "trial balance");
    EXPECT_EQ(Figure(trial, "TOTAL", 2), Figure(trial, "TOTAL", 3));
    const std::string sheet = Report("BalanceSheetStandard", {}, day.day, more);
    ExpectTotalsOfRows(sheet, "balance sheet");
    EXPECT_EQ(Figure(sheet, "TOTAL ASSETS"), Figure(sheet, "TOTAL LIABILITIES & EQUITY"));
    const std::string profit = Report("ProfitAndLossStandard", day.yearStart, day.day, more);
    ExpectTotalsOfRows(profit, "profit and loss");
    EXPECT_EQ(Figure(profit, "Net Income"), Figure(sheet, "Net Income"));
    return sheet;
  }

  // What names owe and are owed is what receivables and payables hold, by
  // every report that shows it.
  void ExpectNamesBalances(const std::string& sheet, const std::string& chart) {
    const int64_t receivables = AccountsOfType(sheet, chart, "AccountsReceivable");
    const std::string customers = Report("CustomerBalanceSummary", {}, kLast.day);
    ExpectColumnTotals(customers, {2}, "customer balances");
    EXPECT_EQ(receivables, Figure(customers, "TOTAL"));
    const std::string aging = Report("ARAgingSummary", {}, kLast.day);
    ExpectColumnTotals(aging, {2, 3, 4, 5, 6, 7}, "aging");
    EXPECT_EQ(receivables, Figure(aging, "TOTAL", 7));
    const int64_t payables = AccountsOfType(sheet, chart, "AccountsPayable");
    const std::string vendors = Report("VendorBalanceSummary", {}, kLast.day);
    ExpectColumnTotals(vendors, {2}, "vendor balances");
    EXPECT_EQ(payables, Figure(vendors, "TOTAL"));
  }

  // Inventory Asset holds what the valuation values the stock at.
  void ExpectStock(const std::string& sheet) {
    const std::string valuation = Report("InventoryValuationSummary", {}, kLast.day);
    ExpectColumnTotals(valuation, {4}, "inventory valuation");
    EXPECT_EQ(Figure(sheet, books_.NameOf("Inventory Asset")) + Figure(sheet, books_.NameOf("Stock Reserve")),
              Figure(valuation, "TOTAL", 4));
  }

  // A class's profit with its subclasses' is what each of them makes alone,
  // and what a filter of all of them makes.
  void ExpectClassesAddUp() {
    const auto profit = [&](std::string_view filter) {
      return Figure(Report("ProfitAndLossStandard", "2023-03-01", kLast.day, Wrapped("ReportClassFilter", filter)),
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
    ExpectBalanced(kReportDays[1], "Accrual");
    const std::string sheet = ExpectBalanced(kLast, "Accrual");
    const std::string cash = ExpectBalanced(kLast, "Cash");
    for (const char* money : {"Checking", "Savings", "Company Card"})
      EXPECT_EQ(Figure(cash, books_.NameOf(money)), Figure(sheet, books_.NameOf(money)))
          << money << " reads the same on both bases";
    ExpectNamesBalances(sheet, chart);
    ExpectStock(sheet);
    ExpectClassesAddUp();
  }

  std::mt19937 random_;
  SecondBooks books_;
  std::vector<std::string> customers_;
  std::vector<std::string> vendors_;
  std::vector<KeptTxn> kept_;
  std::set<std::string> billsOfReceipts_;
  std::string walkIn_;
  std::string sundry_;
  int names_ = 0;
};

TEST_P(BooksPropertyTest, TheBooksStayRightAfterEveryStep) {
  ExpectTheBooksRight();
  ExpectTheSecondBooks();
  for (int step = 0; step < kSteps && !HasFailure(); ++step) {
    const Step next = NextStep();
    SCOPED_TRACE("step " + std::to_string(step) + ": " + next.request);
    const std::string answer = Send(next.request);
    SCOPED_TRACE(answer);
    const int status = std::atoi(Find(answer, "/*/@statusCode").c_str());
    EXPECT_EQ(status, next.status) << "the status the books answer it with";
    if (status == 0) next.kept(answer);
    ExpectTheBooksRight();
    ExpectTheSecondBooks();
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BooksPropertyTest, ::testing::Range(kFirstSeed, kFirstSeed + kSeeds));

}  // namespace
}  // namespace pellamor::fenwold::test_support::books::property
