/*
 * Builds a complete demonstration company file from fixed tables and one seeded random generator,
 * mostly by composing request messages and having the product answer them. SampleWriter owns the
 * new file and batches the messages; the Write functions ask it for a node, fill that node in and
 * draw the varying values from it. Names flow forward: accounts and lists come first, then vendors
 * and customers, whose active names are handed to the functions that write items and transactions.
 * A refused record throws, which ends the build and removes the unfinished file. The order of
 * calls and of draws is part of the result, since the records' values and times follow from it.
 */
#include "platform/fenwold/SampleCompany.h"

#include <pugixml.hpp>

#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/automation/Object.h"
#include "platform/automation/Text.h"
#include "platform/fenwold/CompanyFile.h"
#include "platform/fenwold/Payables.h"
#include "platform/fenwold/Requests.h"
#include "platform/fenwold/TransactionStore.h"
#include "platform/fenwold/Values.h"
#include "platform/fenwold/XmlText.h"
#include "platform/system/Clock.h"

namespace pellamor::fenwold {
namespace {

// Goes into the DOCTYPE that Flush writes, so the product answers under this version's rules.
// SalesTransactions.cpp, for one, compares the request's version before it numbers a sale by
// itself.
constexpr std::string_view kVersion = "4.0";
// The batch size shapes the data as well as the speed. Each flush moves the clock and takes a draw
// from the shared generator, so another size gives later records other times and other values.
constexpr int kMessagesPerRequest = 40;
// WriteVendors marks indexes 10, 21, 32 and 43 inactive, so 44 of these are returned as active.
constexpr int kVendors = 48;
// Must match the name of the AccountsPayable row in kAccounts, because payables are recorded
// against the account by name.
constexpr std::string_view kPayablesAccount = "Accounts Payable";

// ---- Name and address pools ----

// clang-format off
constexpr std::string_view kStems[] = {
    "Alder",      "Birchwood", "Copperfield", "Driftwood",  "Elmstead",  "Foxglove",  "Granite",
    "Harbour",    "Ironbridge", "Juniper",    "Kestrel",    "Larkspur",  "Millstone", "Northgate",
    "Oakhurst",   "Pinecrest",  "Quarry",     "Riverside",  "Saltmarsh", "Thornbury", "Upland",
    "Valley",     "Willow",     "Yarrow",     "Zephyr",     "Crème",     "Müller",    "Sørensen",
    "Łódź",       "São Paulo",  "Zürich",     "Ångström",   "Čapek",     "Αθηνά",     "東京",
    "Ñandú",      "Øresund",    "Île Verte",  "Þórsmörk",   "Dvořák",
};
// Customers that are companies take their middle word from here, vendors from kSupplies. Adding,
// removing or moving an entry in a pool changes what the same seed produces.
constexpr std::string_view kTrades[] = {
    "Bakery",   "Books",     "Builders", "Café",       "Cycles",     "Design",   "Electric",
    "Florists", "Garage",    "Hardware", "Joinery",    "Kitchens",   "Landscaping", "Motors",
    "Nurseries", "Opticians", "Printing", "Roofing",   "Surveyors",  "Textiles", "Upholstery",
    "Veterinary", "Wines",
};
// clang-format on
constexpr std::string_view kCompanyForms[] = {"", " Ltd", " & Sons", " Co.", " GmbH",
                                              " S.A.", " Partners", " Group"};
// Passed to CompanyName in place of kTrades; the template takes the length from the array, so the
// pools may differ in size.
constexpr std::string_view kSupplies[] = {"Supply", "Wholesale", "Distributors", "Logistics",
                                          "Imports", "Paper Mill", "Freight", "Packaging"};
// clang-format off
constexpr std::string_view kFirstNames[] = {
    "Ada",    "Bjørn",  "Camille", "Dmitri", "Émile",  "Fatima", "Greta",  "Hiroshi", "Ines",
    "José",   "Kalani", "Lena",    "Mateo",  "Nadia",  "Oskar",  "Priya",  "Quentin", "Rosa",
    "Søren",  "Tomás",  "Ulla",    "Vera",   "Wojciech", "Xiu",  "Yusuf",  "Zoë",
};
// Used for employees, vendor contacts and customers. People repeat often with pools this small,
// which is why record names go through UniqueName.
constexpr std::string_view kLastNames[] = {
    "Abernathy", "Brønsted", "Castellanos", "Dubois",  "Eriksson", "Fitzgerald", "García",
    "Håkansson", "Ibáñez",   "Jankowski",   "Kowalczyk", "Lefèvre", "Mbeki",     "Nakamura",
    "O'Brien",   "Papadopoulos", "Quiñones", "Rasmussen", "Schröder", "Tanaka",  "Urquhart",
    "Vasquez",   "Wiśniewski", "Xu",        "Yilmaz",   "Zimmermann",
};
// clang-format on
constexpr std::string_view kSalutations[] = {"Mr.", "Ms.", "Dr.", "Mx."};
// WriteCustomers walks this table as a ring from a random start, so the entries must differ from
// one another for the jobs of one customer to have different names.
constexpr std::string_view kJobs[] = {"Kitchen Remodel", "Office Fit-out",   "Spring Campaign",
                                      "Warehouse Roof",  "Website Redesign", "Annual Service",
                                      "Garden Project",  "Façade Repair",    "Phase 2"};
constexpr std::string_view kStreets[] = {"Main Street",    "Harbour Road",      "Rue Sainte-Catherine",
                                         "Königsallee",    "Elm Avenue",        "Station Road",
                                         "Ulica Floriańska", "Bahnhofstrasse",  "Queen Street",
                                         "Mill Lane"};

// The parts of an address that have to agree with one another, so they are drawn as one row.
// Postal codes are text: 05401 would lose its zero as a number. An empty state leaves the State
// element out.
struct Place {
  std::string_view city;
  std::string_view state;
  std::string_view postalCode;
  std::string_view country;
  std::string_view region;  // the value of the "Region" custom field
};
// clang-format off
constexpr Place kPlaces[] = {
    {"Portland", "OR", "97205", "US", "West"},
    {"Austin", "TX", "78701", "US", "South"},
    {"Burlington", "VT", "05401", "US", "Northeast"},
    {"Chicago", "IL", "60601", "US", "Midwest"},
    {"Halifax", "NS", "B3H 1A1", "Canada", "Canada"},
    {"Montréal", "QC", "H2X 1Y4", "Canada", "Canada"},
    {"Manchester", "", "M1 1AE", "United Kingdom", "Europe"},
    {"Cork", "", "T12 X70A", "Ireland", "Europe"},
    {"München", "Bayern", "80331", "Germany", "Europe"},
    {"Zürich", "ZH", "8001", "Switzerland", "Europe"},
    {"Kraków", "", "31-042", "Poland", "Europe"},
    {"Melbourne", "VIC", "3000", "Australia", "Pacific"},
};
// clang-format on

// ---- The company record ----

constexpr std::string_view kCompanyRet =
    "<CompanyRet>"
    "<CompanyName>Tarnwood Trading Co.</CompanyName>"
    "<LegalCompanyName>Tarnwood Trading Company, Inc.</LegalCompanyName>"
    "<Address><Addr1>Tarnwood Trading Co.</Addr1><Addr2>418 Harbour Road</Addr2>"
    "<City>Portland</City><State>OR</State><PostalCode>97209</PostalCode><Country>US</Country>"
    "</Address>"
    "<LegalAddress><Addr1>418 Harbour Road</Addr1><City>Portland</City><State>OR</State>"
    "<PostalCode>97209</PostalCode><Country>US</Country></LegalAddress>"
    "<CompanyAddressForCustomer><Addr1>Tarnwood Trading Co.</Addr1><Addr2>PO Box 2210</Addr2>"
    "<City>Portland</City><State>OR</State><PostalCode>97208</PostalCode></CompanyAddressForCustomer>"
    "<Phone>503-555-0142</Phone>"
    "<Fax>503-555-0143</Fax>"
    "<Email>office@tarnwood.example</Email>"
    "<CompanyEmailForCustomer>orders@tarnwood.example</CompanyEmailForCustomer>"
    "<CompanyWebSite>https://tarnwood.example</CompanyWebSite>"
    "<FirstMonthFiscalYear>April</FirstMonthFiscalYear>"
    "<FirstMonthIncomeTaxYear>January</FirstMonthIncomeTaxYear>"
    "<CompanyType>Retail</CompanyType>"
    "<EIN>93-1234567</EIN>"
    "<TaxForm>Form1120S</TaxForm>"
    "<IsSampleCompany>true</IsSampleCompany>"
    "</CompanyRet>";

// ---- Accounts, classes and wage items ----

struct AccountRow {
  std::string_view name;
  // The parent's full name, empty for a top-level account. A parent stands above its children in
  // the table, because the rows are sent in that order and refer to it by name.
  std::string_view parent;
  std::string_view type;
  std::string_view number;
  // Empty means that neither an opening balance nor its date is sent.
  std::string_view openBalance;
};
// clang-format off
constexpr AccountRow kAccounts[] = {
    {"Checking", "", "Bank", "1000", "24350.00"},
    {"Savings", "", "Bank", "1010", "60000.00"},
    {"Accounts Receivable", "", "AccountsReceivable", "1200", ""},
    {"Undeposited Funds", "", "OtherCurrentAsset", "1499", ""},
    {"Inventory Asset", "", "OtherCurrentAsset", "1500", ""},
    {"Furniture and Equipment", "", "FixedAsset", "1700", "18500.00"},
    {"Vehicles", "Furniture and Equipment", "FixedAsset", "1710", "32000.00"},
    {"Accounts Payable", "", "AccountsPayable", "2000", ""},
    {"Company Card", "", "CreditCard", "2050", ""},
    {"Payroll Liabilities", "", "OtherCurrentLiability", "2100", ""},
    {"Bank Loan", "", "LongTermLiability", "2700", ""},
    {"Opening Balance Equity", "", "Equity", "3000", ""},
    {"Retained Earnings", "", "Equity", "3900", ""},
    {"Sales", "", "Income", "4000", ""},
    {"Retail", "Sales", "Income", "4010", ""},
    {"Wholesale", "Sales", "Income", "4020", ""},
    {"Cost of Goods Sold", "", "CostOfGoodsSold", "5000", ""},
    {"Rent", "", "Expense", "6100", ""},
    {"Utilities", "", "Expense", "6200", ""},
    {"Gas and Electric", "Utilities", "Expense", "6210", ""},
    {"Telephone", "Utilities", "Expense", "6220", ""},
    {"Payroll Expenses", "", "Expense", "6500", ""},
    {"Wages", "Payroll Expenses", "Expense", "6510", ""},
    {"Office Supplies", "", "Expense", "6700", ""},
    {"Interest Income", "", "OtherIncome", "7000", ""},
    {"Suspense", "", "NonPosting", "9999", ""},
};
// clang-format on

struct ClassRow {
  // The name within its parent. Other records use the full path, such as Retail:Stores for an
  // employee's class.
  std::string_view name;
  std::string_view parent;
  // Legacy is the one row that is false.
  bool active;
};
// clang-format off
constexpr ClassRow kClasses[] = {
    {"Retail", "", true},      {"Online", "Retail", true}, {"Stores", "Retail", true},
    {"Wholesale", "", true},   {"Services", "", true},     {"Legacy", "", false},
};
// clang-format on

// The small lists: a few entries each, nested where the list nests.
struct ListEntryRow {
  // Also the stem of the message: WriteSmallListsAndWageItems passes it to Add, so JobType becomes
  // a JobTypeAddRq holding a JobTypeAdd. A new row therefore needs a type whose add takes a Name
  // and a ParentRef.
  std::string_view type;
  // Some of these are referred to by name further down: the payment methods Check and Cash by the
  // payment item, the customers' payments and the sales receipts. Rename them in both places.
  std::string_view name;
  std::string_view parent;
};
// clang-format off
constexpr ListEntryRow kListEntries[] = {
    {"CustomerType", "Commercial", ""},          {"CustomerType", "Retailer", "Commercial"},
    {"CustomerType", "Wholesaler", "Commercial"}, {"CustomerType", "Private", ""},
    {"JobType", "Installation", ""},             {"JobType", "Repair", ""},
    {"JobType", "Warranty", "Repair"},           {"VendorType", "Suppliers", ""},
    {"VendorType", "Raw Materials", "Suppliers"}, {"VendorType", "Services", ""},
    {"ShipMethod", "Courier", ""},               {"ShipMethod", "Freight", ""},
    {"ShipMethod", "Pick-up", ""},               {"PaymentMethod", "Cash", ""},
    {"PaymentMethod", "Check", ""},              {"PaymentMethod", "Credit Card", ""},
    {"CustomerMsg", "Thank you for your business.", ""},
    {"CustomerMsg", "Please remit within 30 days.", ""},
};
// clang-format on

struct WageRow {
  // WriteEmployees refers to Salary and Hourly Wage by these exact names.
  std::string_view name;
  std::string_view type;
};
// clang-format off
constexpr WageRow kWageItems[] = {
    {"Hourly Wage", "HourlyRegular"},  {"Salary", "SalaryRegular"},
    {"Sick Hourly", "HourlySick"},     {"Vacation Salary", "SalaryVacation"},
    {"Bonus", "Bonus"},                {"Sales Commission", "Commission"},
};
// clang-format on
constexpr std::string_view kWageAccount = "Payroll Expenses:Wages";

// Payroll items other than wages. Each is sent with the same liability account,
// kPayrollLiabilities, while the expense account varies by row.
struct NonWageRow {
  std::string_view name;
  std::string_view type;
  std::string_view expenseAccount;  // empty for items the company does not pay itself
};
// clang-format off
constexpr NonWageRow kNonWageItems[] = {
    {"Health Insurance", "Deduction", ""},
    {"Retirement Match", "Contribution", "Payroll Expenses"},
    {"Federal Withholding", "Tax", ""},
    {"Direct Deposit", "DirectDeposit", ""},
};
// clang-format on
constexpr std::string_view kPayrollLiabilities = "Payroll Liabilities";

// One shape for two unrelated tables; WriteReadOnlyLists decides which element the second column
// goes into.
struct NamedRow {
  std::string_view name;
  std::string_view value;  // a tax code's description, a template's transaction
};
// These are sent as TaxCode records, a list apart from the SalesTaxCode records of kSalesTaxCodes,
// although Tax and Non occur in both.
constexpr NamedRow kTaxCodes[] = {{"Tax", "Taxable sales"}, {"Non", "Non-taxable sales"}, {"Exempt", "Resale"}};
// clang-format off
constexpr NamedRow kTemplates[] = {
    {"Service Invoice", "Invoice"}, {"Custom Credit Memo", "Credit Memo"}, {"Custom Estimate", "Estimate"}};
// clang-format on

constexpr std::string_view kOtherNames[] = {"Petty Cash",         "Owner's Draw",
                                            "Harbour Authority",  "Bücherei Fund",
                                            "Street Fair Committee", "Jürgen Vogel (contractor)",
                                            "Tax Refunds",        "Misc. Refunds"};

// Payment terms: standard (days after posting) and date-driven (a day of
// the month), with and without an early-payment discount.
struct StandardTermsRow {
  std::string_view name;
  // Empty leaves StdDueDays out. When a sale's due date is worked out in SalesTransactions.cpp, a
  // missing value counts as zero days, so the sale falls due on its own date.
  std::string_view dueDays;
  std::string_view discountDays;
  // Text with its decimals, sent as it stands. It is filled in together with discountDays or not
  // at all.
  std::string_view discountPercent;
};
// clang-format off
constexpr StandardTermsRow kStandardTerms[] = {
    {"Due on receipt", "", "", ""},
    {"Net 15", "15", "", ""},
    {"Net 30", "30", "", ""},
    {"2% 10 Net 30", "30", "10", "2.00"},
};
// clang-format on
struct DateDrivenTermsRow {
  std::string_view name;
  // May exceed the length of a month: DayOfMonth in SalesTransactions.cpp then takes the last day,
  // so 31 gives 30 June. That is how the end-of-month row works.
  std::string_view dayOfMonthDue;
  // How near the due day a sale may be dated before it moves to the next month. With due day 15
  // and 10 days here, a sale of 5 June reaches 15 June exactly, which is not before the due day,
  // so it falls due on 15 July.
  std::string_view dueNextMonthDays;
  // Empty, with the percentage, for terms that give no early-payment discount.
  std::string_view discountDayOfMonth;
  std::string_view discountPercent;
};
// clang-format off
constexpr DateDrivenTermsRow kDateDrivenTerms[] = {
    {"15th of the month", "15", "10", "", ""},
    {"End of month, 1% by the 10th", "31", "5", "10", "1.00"},
};
// clang-format on

struct SalesTaxCodeRow {
  std::string_view name;
  std::string_view description;
  // Sent as the text true or false, and it is the text true that IsTaxableCode in
  // SalesTransactions.cpp looks for.
  bool taxable;
  // Sent as IsActive; the out-of-state code is the one that is switched off.
  bool active;
};
// clang-format off
constexpr SalesTaxCodeRow kSalesTaxCodes[] = {
    {"Tax", "Taxable sales", true, true},
    {"Non", "Non-taxable sales", false, true},
    {"Out", "Out of state (no longer used)", false, false},
};
// clang-format on

// Sales reps for two of the other names; one more stands for the first
// vendor.
struct SalesRepRow {
  std::string_view initials;
  // Names a record from kOtherNames. Those are written after the employees, whose names are a
  // first and a last name from the pools, and before vendors and customers, so UniqueName adds no
  // number to them and the reference matches.
  std::string_view entity;
};
constexpr SalesRepRow kSalesReps[] = {{"HA", "Harbour Authority"}, {"SFC", "Street Fair Committee"}};

struct ToDoRow {
  std::string_view notes;
  bool done;
  // Empty leaves the reminder date out, as for the entry that is already done.
  std::string_view reminder;
};
// clang-format off
constexpr ToDoRow kToDos[] = {
    {"Call the bank about the overdraft limit", false, "2023-03-01"},
    {"Order receipt paper", true, ""},
    {"Renew the business licence", false, "2023-12-15"},
};
// clang-format on

// ---- Writing records through the product ----

void AppendText(pugi::xml_node parent, std::string_view tag, std::string_view text) {
  // Lets callers pass optional table columns and optional strings straight in: an empty value adds
  // no element at all, rather than an empty one.
  if (text.empty()) return;
  // The copies give pugixml the zero-terminated strings it needs, which a string_view does not
  // promise. It copies the text into the document, so the temporaries may end with the statement.
  parent.append_child(std::string(tag).c_str()).text() = std::string(text).c_str();
}

// Refers to a record by its full name, with colons between parent and child as in Sales:Retail.
// The record has to be written earlier, in the same batch at the latest.
void AppendRef(pugi::xml_node parent, std::string_view tag, std::string_view fullName) {
  // Tested before the outer element is made; otherwise an empty name would leave a reference
  // element with nothing in it.
  if (fullName.empty()) return;
  AppendText(parent.append_child(std::string(tag).c_str()), "FullName", fullName);
}

// Makes a new company file, collects messages into requests and has the
// product answer them on it, moving the clock on between requests.
class SampleWriter {
public:
  // The clock is kept by reference, so it must outlive the writer. It should be the one the
  // process reads at the time, as WriteSampleCompany arranges, or moving it on would not reach the
  // records' times.
  SampleWriter(const std::filesystem::path& path, uint32_t seed, winsys::FakeClock& clock)
      : file_(path, Opening::CreateIfMissing), random_(seed), clock_(clock) {
    // Waiting for the disk after every request would take most of the
    // time; the file is moved into place only once whole, and made durable
    // before that (Finish).
    file_.DeferSyncs();
    // Message appends to the node that Start makes, so the first envelope must exist before any
    // record is added.
    Start();
  }

  // For what is read from or recorded in the file directly. Messages still waiting in the batch
  // are not in the file yet, so call Flush first when the direct access depends on them.
  CompanyFile& File() { return file_; }

  // Add of Vendor makes VendorAddRq with a VendorAdd inside and returns the inner node for the
  // caller to fill. Finish with that node before asking for another message: the next call may
  // flush the batch, which destroys the document the node belongs to.
  pugi::xml_node Add(std::string_view type) {
    return Message(std::string(type) + "AddRq").append_child((std::string(type) + "Add").c_str());
  }

  // For messages whose inner element the caller makes itself. The rule about keeping nodes that
  // applies to Add applies here too.
  pugi::xml_node Message(const std::string& name) {
    // A full batch is sent when the next message is asked for, not when the fortieth is handed
    // out, because that one is still empty at that moment and its caller has yet to fill it.
    if (pending_ == kMessagesPerRequest) Flush();
    ++pending_;
    return set_.append_child(name.c_str());
  }

  void Flush() {
    // With nothing waiting there is no request, no draw and no step of the clock, so a second
    // flush in a row changes nothing.
    if (pending_ == 0) return;
    // The version and the end of the declaration follow in the next statement; the collected
    // messages are then appended as one document.
    std::string request = "<?xml version=\"1.0\"?><!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ ";
    request.append(kVersion).append("//EN' >");
    AppendXmlText(request, doc_.document_element());
    // Throws on a refusal, before the batch is cleared and the clock moved, and the exception ends
    // the whole build.
    Check(AnswerRequest(file_, "SingleUser", request));
    // Pick gives minutes and the clock takes milliseconds: 90 becomes 5,400,000. Records of one
    // batch thus lie close together and batches 5 minutes to 4 hours apart. The draw comes from
    // the generator that makes the values, so an added or removed flush changes the values that
    // follow.
    clock_.Sleep(static_cast<uint32_t>(Pick(5, 240)) * 60'000);
    Start();
  }

  // Sends what is collected, and waits until the whole file is on the disk.
  void Finish() {
    // The last batch is usually not full and has not been sent, so it must go out before the file
    // is made durable.
    Flush();
    // Makes up for the syncs put off since the constructor, and so has to come after the last
    // write.
    file_.MakeDurable();
  }

  // Each draw that a value is made of is a statement of its own: the order
  // in which a call's arguments are evaluated is the compiler's, and the
  // sample company is the same whatever compiled it.
  int Pick(int low, int high) {
    // Both ends are included, and low must not exceed high. Pick(5, 240) spans 236 values, so a
    // raw draw of 1000 leaves 56 and gives 61. The standard fixes the raw output of mt19937 but
    // not that of its distributions, so the remainder is taken by hand to get the same number from
    // each library.
    return low + static_cast<int>(random_() % static_cast<uint32_t>(high - low + 1));
  }
  // Takes one draw whatever the outcome. The draw runs from 1 to 100, so 0 would never hold and
  // 100 always would.
  bool Chance(int percent) { return Pick(1, 100) <= percent; }
  // Returns a reference into the pool, which stays valid because the pools passed here are static
  // tables. The pool must be an array, not a pointer, for its length to be deduced.
  template <class T, size_t N> const T& PickFrom(const T (&pool)[N]) {
    return pool[static_cast<size_t>(Pick(0, static_cast<int>(N) - 1))];
  }

  // A name not yet used by any name record: the four name lists share their names.
  std::string UniqueName(std::string name) {
    // The original name is kept aside so that a number is put after it and not after an earlier
    // try: Willow Books, then Willow Books 2, then Willow Books 3.
    std::string candidate = name;
    // The insert both tests the name and reserves it. Names are folded first, so two that differ
    // only in case count as the same.
    for (int n = 2; !names_.insert(automation::FoldCase(candidate)).second; ++n)
      candidate = name + " " + std::to_string(n);
    return candidate;
  }

private:
  void Start() {
    // Frees the nodes handed out for the previous batch; handles to them must not be used after
    // this.
    doc_.reset();
    set_ = doc_.append_child("FWXML").append_child("FWXMLMsgsRq");
    // Asks for the request to stop at its first error. Check turns that error into an exception,
    // so records that depend on the refused one are not tried.
    set_.append_attribute("onError") = "stopOnError";
    // Reset together with the document, since it counts the messages that the document holds.
    pending_ = 0;
  }

  // Reads the answers of one request: the root's first child holds them, one element per message.
  static void Check(const std::string& response) {
    pugi::xml_document doc;
    doc.load_string(response.c_str());
    for (pugi::xml_node answer : doc.document_element().first_child().children()) {
      // Any code other than 0 counts as a refusal, warnings included. So does an answer without a
      // code, since pugixml then gives an empty string.
      if (std::string_view(answer.attribute("statusCode").value()) != "0")
        throw std::runtime_error(std::string("the product refused a sample record: ") +
                                 answer.name() + ": " + answer.attribute("statusMessage").value());
    }
  }

  CompanyFile file_;
  // The single source of randomness for the whole sample, the clock's steps included. One more or
  // one fewer draw anywhere changes what comes after it.
  std::mt19937 random_;
  winsys::FakeClock& clock_;
  // Owns the batch being collected; the nodes callers fill point into it.
  pugi::xml_document doc_;
  // The element the messages are appended to, a handle into doc_ that Start renews after each
  // reset.
  pugi::xml_node set_;
  // Messages in the batch so far, between 0 and kMessagesPerRequest.
  int pending_ = 0;
  // The case-folded names taken so far by employees, other names, vendors and customers. Jobs are
  // not entered, as they are named beneath their customer.
  std::set<std::string> names_;
};

std::string Phone(SampleWriter& writer) {
  const int line = writer.Pick(100, 199);
  const int exchange = writer.Pick(201, 989);
  return std::to_string(exchange) + "-555-0" + std::to_string(line);
}

// A company's name: a stem, what it deals in and its form, drawn last to first.
template <size_t N> std::string CompanyName(SampleWriter& writer, const std::string_view (&dealsIn)[N]) {
  // The form and the goods get statements of their own, which leaves one draw in the return
  // expression and so no order for the compiler to choose. An empty form gives a name that ends
  // with the goods.
  const std::string_view form = writer.PickFrom(kCompanyForms);
  const std::string_view goods = writer.PickFrom(dealsIn);
  return std::string(writer.PickFrom(kStems)) + " " + std::string(goods) + std::string(form);
}

// Makes an address from the ASCII letters of a name. The loop goes byte by byte, so each byte of
// an accented letter is dropped, as is an apostrophe: Zoë and O'Brien give zo.obrien before the at
// sign. Different people can get the same address.
std::string EmailFor(std::string_view first, std::string_view last) {
  std::string local;
  for (char c : std::string(first) + "." + std::string(last)) {
    const auto byte = static_cast<unsigned char>(c);
    // Setting the 0x20 bit turns an ASCII capital into its small letter. The dot and the small
    // letters have that bit already and pass unchanged.
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || c == '.')
      local += static_cast<char>(c | 0x20);
  }
  return local + "@mail.example";
}

// Returns the place that was drawn so that the caller can give the record the matching Region
// custom field. The reference points into kPlaces and stays valid.
const Place& AppendAddress(SampleWriter& writer, pugi::xml_node parent, std::string_view tag,
                           std::string_view firstLine) {
  const Place& place = writer.PickFrom(kPlaces);
  pugi::xml_node address = parent.append_child(std::string(tag).c_str());
  // Employees pass an empty first line, so their address begins with Addr2.
  AppendText(address, "Addr1", firstLine);
  // Drawn apart from the house number, because two draws in one expression could be made in either
  // order.
  const std::string_view street = writer.PickFrom(kStreets);
  AppendText(address, "Addr2", std::to_string(writer.Pick(1, 2400)) + " " + std::string(street));
  // The unit number is drawn only when the chance holds, so the number of draws for an address
  // varies.
  if (writer.Chance(20)) AppendText(address, "Addr3", "Unit " + std::to_string(writer.Pick(1, 40)));
  AppendText(address, "City", place.city);
  AppendText(address, "State", place.state);
  AppendText(address, "PostalCode", place.postalCode);
  AppendText(address, "Country", place.country);
  return place;
}

// Sends the table from top to bottom, which puts parents before children. It runs ahead of the
// lists, items and transactions, which name these accounts.
void WriteAccounts(SampleWriter& writer) {
  for (const AccountRow& row : kAccounts) {
    pugi::xml_node add = writer.Add("Account");
    AppendText(add, "Name", row.name);
    AppendRef(add, "ParentRef", row.parent);
    AppendText(add, "AccountType", row.type);
    AppendText(add, "AccountNumber", row.number);
    if (!row.openBalance.empty()) {
      AppendText(add, "OpenBalance", row.openBalance);
      // The balances are dated before 9 January, the day on which the sample's clock starts.
      AppendText(add, "OpenBalanceDate", "2023-01-01");
    }
  }
}

// Needs the accounts, since the wage items name one. It does not flush at its end: a batch that is
// not full goes on with the messages that follow.
void WriteSmallListsAndWageItems(SampleWriter& writer) {
  for (const ClassRow& row : kClasses) {
    pugi::xml_node add = writer.Add("Class");
    AppendText(add, "Name", row.name);
    AppendText(add, "IsActive", row.active ? "true" : "false");
    AppendRef(add, "ParentRef", row.parent);
  }
  for (const ListEntryRow& row : kListEntries) {
    pugi::xml_node add = writer.Add(row.type);
    AppendText(add, "Name", row.name);
    AppendRef(add, "ParentRef", row.parent);
  }
  for (const WageRow& row : kWageItems) {
    pugi::xml_node add = writer.Add("PayrollItemWage");
    AppendText(add, "Name", row.name);
    AppendText(add, "WageType", row.type);
    // The full path of the account, parent first, as the row itself holds only the last part of
    // the name.
    AppendRef(add, "ExpenseAccountRef", kWageAccount);
  }
}

// Needs the other names and vendors in the file or earlier in the queue, because the sales reps
// refer to them. The lists here hold no random values; the draws made are those of the flushes.
void WriteTermsTaxCodesRepsAndToDos(SampleWriter& writer, const std::vector<std::string>& vendors) {
  for (const StandardTermsRow& row : kStandardTerms) {
    pugi::xml_node add = writer.Add("StandardTerms");
    AppendText(add, "Name", row.name);
    // For the row Due on receipt, this and the two lines after it add nothing.
    AppendText(add, "StdDueDays", row.dueDays);
    AppendText(add, "StdDiscountDays", row.discountDays);
    AppendText(add, "DiscountPct", row.discountPercent);
  }
  for (const DateDrivenTermsRow& row : kDateDrivenTerms) {
    pugi::xml_node add = writer.Add("DateDrivenTerms");
    AppendText(add, "Name", row.name);
    AppendText(add, "DayOfMonthDue", row.dayOfMonthDue);
    AppendText(add, "DueNextMonthDays", row.dueNextMonthDays);
    AppendText(add, "DiscountDayOfMonth", row.discountDayOfMonth);
    AppendText(add, "DiscountPct", row.discountPercent);
  }
  for (const SalesTaxCodeRow& row : kSalesTaxCodes) {
    pugi::xml_node add = writer.Add("SalesTaxCode");
    AppendText(add, "Name", row.name);
    AppendText(add, "IsActive", row.active ? "true" : "false");
    AppendText(add, "IsTaxable", row.taxable ? "true" : "false");
    AppendText(add, "Desc", row.description);
  }
  for (const SalesRepRow& row : kSalesReps) {
    pugi::xml_node add = writer.Add("SalesRep");
    AppendText(add, "Initial", row.initials);
    AppendRef(add, "SalesRepEntityRef", row.entity);
  }
  // The first active vendor is the first one written, since index 0 is active. Without vendors
  // there is simply one rep fewer.
  if (!vendors.empty()) {
    pugi::xml_node add = writer.Add("SalesRep");
    AppendText(add, "Initial", "VEN");
    AppendRef(add, "SalesRepEntityRef", vendors.front());
  }
  for (const ToDoRow& row : kToDos) {
    pugi::xml_node add = writer.Add("ToDo");
    AppendText(add, "Notes", row.notes);
    AppendText(add, "IsDone", row.done ? "true" : "false");
    AppendText(add, "ReminderDate", row.reminder);
  }
  // Ends the batch here even if it is not full, so the next list starts in a request of its own
  // with a later time. Leaving it out would change the times and values of what follows.
  writer.Flush();
}

// The lists the library only reads.
void WriteReadOnlyLists(SampleWriter& writer) {
  for (const NonWageRow& row : kNonWageItems) {
    pugi::xml_node add = writer.Add("PayrollItemNonWage");
    AppendText(add, "Name", row.name);
    AppendText(add, "NonWageType", row.type);
    // Adds nothing for a row with an empty account, here each one but Retirement Match.
    AppendRef(add, "ExpenseAccountRef", row.expenseAccount);
    AppendRef(add, "LiabilityAccountRef", kPayrollLiabilities);
  }
  for (const NamedRow& row : kTaxCodes) {
    pugi::xml_node add = writer.Add("TaxCode");
    AppendText(add, "Name", row.name);
    // In this table the second column is a description; in the next one it is the kind of
    // transaction the template prints.
    AppendText(add, "Desc", row.value);
  }
  for (const NamedRow& row : kTemplates) {
    pugi::xml_node add = writer.Add("Template");
    AppendText(add, "Name", row.name);
    AppendText(add, "TemplateType", row.value);
  }
  writer.Flush();
}

// Items of the kinds with prices of their own or in a block: services (one
// below another), an inventory item, a non-inventory item, a percentage
// charge and a subtotal, with the company's accounts, tax codes and first vendor.
void WriteItems(SampleWriter& writer, const std::vector<std::string>& vendors) {
  // Starts an item with the fields the priced kinds share and returns it for the rest. The caller
  // must complete it before the next item is begun, because that may flush.
  const auto addPriced = [&](std::string_view kind, std::string_view name, std::string_view taxCode) {
    pugi::xml_node add = writer.Add(kind);
    AppendText(add, "Name", name);
    AppendRef(add, "SalesTaxCodeRef", taxCode);
    return add;
  };
  // Fills the block of an item that has one price and one account. The price's tag is a parameter
  // because an item holds either an amount, under Price, or a percentage, under PricePercent.
  const auto salesOrPurchase = [](pugi::xml_node item, std::string_view desc, std::string_view priceTag,
                                  std::string_view price, std::string_view account) {
    pugi::xml_node block = item.append_child("SalesOrPurchase");
    AppendText(block, "Desc", desc);
    AppendText(block, priceTag, price);
    AppendRef(block, "AccountRef", account);
  };
  salesOrPurchase(addPriced("ItemService", "Consulting", "Non"), "Consulting by the hour", "Price", "95.00",
                  "Sales:Retail");
  pugi::xml_node installation = addPriced("ItemService", "Installation", "Non");
  // Puts the item beneath Consulting, so later records must call it Consulting:Installation, as
  // the statement charges do.
  AppendRef(installation, "ParentRef", "Consulting");
  // An item that is both bought and sold takes this block instead of SalesOrPurchase, with a
  // description, a price and an account for each side.
  pugi::xml_node both = installation.append_child("SalesAndPurchase");
  AppendText(both, "SalesDesc", "Installation on site");
  AppendText(both, "SalesPrice", "120.00");
  AppendRef(both, "IncomeAccountRef", "Sales");
  AppendText(both, "PurchaseDesc", "Subcontracted installation");
  AppendText(both, "PurchaseCost", "80.00");
  AppendRef(both, "ExpenseAccountRef", "Office Supplies");
  if (!vendors.empty()) AppendRef(both, "PrefVendorRef", vendors.front());

  // The inventory item carries its sales and purchase fields directly, not in a block, and needs
  // three accounts: income, cost of goods sold and the asset.
  pugi::xml_node ream = addPriced("ItemInventory", "Paper Ream", "Tax");
  AppendText(ream, "SalesDesc", "Copy paper, 500 sheets");
  AppendText(ream, "SalesPrice", "6.50");
  AppendRef(ream, "IncomeAccountRef", "Sales:Wholesale");
  AppendText(ream, "PurchaseDesc", "Copy paper");
  AppendText(ream, "PurchaseCost", "3.20");
  AppendRef(ream, "COGSAccountRef", "Cost of Goods Sold");
  if (!vendors.empty()) AppendRef(ream, "PrefVendorRef", vendors.front());
  AppendRef(ream, "AssetAccountRef", "Inventory Asset");
  AppendText(ream, "ReorderPoint", "50");
  AppendText(ream, "QuantityOnHand", "240");

  salesOrPurchase(addPriced("ItemNonInventory", "Printer Toner", "Tax"), "Toner cartridge", "Price", "45.00",
                  "Office Supplies");
  // Sales forms charge this item as a percentage of the line just above it: after a line of 100.00
  // it comes to 5.00.
  salesOrPurchase(addPriced("ItemOtherCharge", "Delivery", "Non"), "Delivery charge", "PricePercent", "5.00",
                  "Sales");
  // Has no price or account. On a sales form its amount is the sum of the lines above it, back to
  // the subtotal before it.
  pugi::xml_node subtotal = writer.Add("ItemSubtotal");
  AppendText(subtotal, "Name", "Subtotal");
  AppendText(subtotal, "ItemDesc", "Subtotal of the lines above");
  writer.Flush();
}

// The items of the other kinds, written after the first ones so that those
// keep their identifiers and times: a percentage discount, a payment by
// check into undeposited funds, two sales-tax items paid to the first vendor,
// a sales-tax group of both, a group of paper and its delivery, a box of
// paper assembled from reams and a delivery van.
void WriteMoreItems(SampleWriter& writer, const std::vector<std::string>& vendors) {
  pugi::xml_node discount = writer.Add("ItemDiscount");
  AppendText(discount, "Name", "Loyalty Discount");
  AppendText(discount, "ItemDesc", "Ten percent for regular customers");
  AppendRef(discount, "SalesTaxCodeRef", "Non");
  // Taken off the line just above it on a sales form, so 100.00 gives a line of -10.00. To
  // discount several lines, a subtotal has to come first.
  AppendText(discount, "DiscountRatePercent", "10.00");
  AppendRef(discount, "AccountRef", "Sales");
  pugi::xml_node payment = writer.Add("ItemPayment");
  AppendText(payment, "Name", "Check Payment");
  AppendText(payment, "ItemDesc", "Payment received by check");
  AppendRef(payment, "DepositToAccountRef", "Undeposited Funds");
  // Refers to the payment method Check from kListEntries.
  AppendRef(payment, "PaymentMethodRef", "Check");

  // The first vendor stands as the agency the tax is paid to, and the quarterly tax checks are
  // made out to the same one. Without vendors the item has no agency.
  const auto addSalesTax = [&](std::string_view name, std::string_view rate) {
    pugi::xml_node tax = writer.Add("ItemSalesTax");
    AppendText(tax, "Name", name);
    AppendText(tax, "ItemDesc", name);
    AppendText(tax, "TaxRate", rate);
    if (!vendors.empty()) AppendRef(tax, "TaxVendorRef", vendors.front());
  };
  addSalesTax("State Tax", "6.1");
  addSalesTax("County Tax", "2.3");
  // A sale that names this group collects the sum of its members' rates, 6.1 + 2.3 = 8.4 percent.
  // Both members must be added before it.
  pugi::xml_node group = writer.Add("ItemSalesTaxGroup");
  AppendText(group, "Name", "State and County");
  AppendText(group, "ItemDesc", "State and county sales tax");
  AppendRef(group, "ItemSalesTaxRef", "State Tax");
  AppendRef(group, "ItemSalesTaxRef", "County Tax");

  pugi::xml_node kit = writer.Add("ItemGroup");
  AppendText(kit, "Name", "Office Starter Kit");
  AppendText(kit, "ItemDesc", "Paper to start with, delivered");
  AppendText(kit, "IsPrintItemsInGroup", "true");
  // The element is repeated once per member, in the order listed. Quantities are those for one
  // kit: two reams and one delivery.
  for (const auto& [member, quantity] : {std::pair{"Paper Ream", "2"}, std::pair{"Delivery", "1"}}) {
    pugi::xml_node line = kit.append_child("ItemGroupLine");
    AppendRef(line, "ItemRef", member);
    AppendText(line, "Quantity", quantity);
  }

  pugi::xml_node box = writer.Add("ItemInventoryAssembly");
  AppendText(box, "Name", "Paper Box");
  // Taxable like the reams it is made of. Its price of 30.00 is set by itself and does not follow
  // from its parts, which would sell for 5 x 6.50 = 32.50.
  AppendRef(box, "SalesTaxCodeRef", "Tax");
  AppendText(box, "SalesDesc", "Five reams of copy paper");
  AppendText(box, "SalesPrice", "30.00");
  AppendRef(box, "IncomeAccountRef", "Sales:Wholesale");
  AppendRef(box, "COGSAccountRef", "Cost of Goods Sold");
  AppendRef(box, "AssetAccountRef", "Inventory Asset");
  AppendText(box, "BuildPoint", "10");
  // One line for each component; the box has just the one, five reams.
  pugi::xml_node component = box.append_child("ItemInventoryAssemblyLine");
  AppendRef(component, "ItemInventoryRef", "Paper Ream");
  AppendText(component, "Quantity", "5");

  pugi::xml_node van = writer.Add("ItemFixedAsset");
  AppendText(van, "Name", "Delivery Van");
  AppendText(van, "AcquiredAs", "New");
  AppendText(van, "PurchaseDesc", "Panel van for deliveries");
  AppendText(van, "PurchaseDate", "2023-02-01");
  AppendText(van, "PurchaseCost", "28000.00");
  // Vehicles is a child account, so it needs its parent in front.
  AppendRef(van, "AssetAccountRef", "Furniture and Equipment:Vehicles");
  AppendText(van, "SerialNumber", "VAN-0001");
  writer.Flush();
}

// Has to run before any value is written, because WriteCustomFieldValue names the fields by these
// names.
void WriteCustomFieldDefinitions(SampleWriter& writer) {
  struct Definition {
    std::string_view name;
    std::string_view type;
    // The kinds of record that may carry the field. Each becomes an AssignToObject element of its
    // own.
    std::vector<std::string_view> objects;
  };
  const Definition definitions[] = {
      {"Region", "STR255TYPE", {"Customer", "Vendor"}},
      {"Credit Rating", "INTTYPE", {"Customer"}},
      {"Contract Renewal", "DATETIMETYPE", {"Vendor"}},
      {"Badge Number", "STR255TYPE", {"Employee"}},
  };
  for (const Definition& definition : definitions) {
    pugi::xml_node add = writer.Message("DataExtDefAddRq").append_child("DataExtDefAdd");
    AppendText(add, "OwnerID", "0");
    AppendText(add, "DataExtName", definition.name);
    AppendText(add, "DataExtType", definition.type);
    for (std::string_view object : definition.objects) AppendText(add, "AssignToObject", object);
  }
}

// Sends the value as a message of its own that finds the record by name, so the record must be
// queued first. This call may flush the batch: the caller must be done with the record's node by
// then.
void WriteCustomFieldValue(SampleWriter& writer, std::string_view objectType,
                           std::string_view fullName, std::string_view field,
                           std::string_view value) {
  pugi::xml_node add = writer.Message("DataExtAddRq").append_child("DataExtAdd");
  AppendText(add, "OwnerID", "0");
  AppendText(add, "DataExtName", field);
  AppendText(add, "ListDataExtType", objectType);
  AppendText(add.append_child("ListObjRef"), "FullName", fullName);
  AppendText(add, "DataExtValue", value);
}

// Each employee takes two messages, the record and its badge number. The last one written is the
// one who has left; with a single employee, that one is the owner as well.
void WriteEmployees(SampleWriter& writer, int employees) {
  for (int i = 0; i < employees; ++i) {
    const std::string_view first = writer.PickFrom(kFirstNames);
    const std::string_view last = writer.PickFrom(kLastNames);
    const std::string name = writer.UniqueName(std::string(first) + " " + std::string(last));
    const bool released = i == employees - 1;
    pugi::xml_node add = writer.Add("Employee");
    AppendText(add, "Name", name);
    AppendText(add, "IsActive", released ? "false" : "true");
    AppendText(add, "FirstName", first);
    AppendText(add, "LastName", last);
    // The place is not needed here, as employees have no Region field.
    AppendAddress(writer, add, "EmployeeAddress", "");
    AppendText(add, "Phone", Phone(writer));
    AppendText(add, "Email", EmailFor(first, last));
    // The index makes the last four digits, so they differ between employees and stay four digits
    // long for up to 4000 of them.
    AppendText(add, "SSN", "123-45-" + std::to_string(6000 + i));
    AppendText(add, "EmployeeType", i == 0 ? "Owner" : "Regular");
    AppendText(add, "Gender", writer.Chance(50) ? "Female" : "Male");
    // Kept to one digit because the text below supplies the zero in front. With the year at most
    // 22, each hiring falls before the release date in June 2023.
    const int hiredMonth = writer.Pick(1, 9);
    const int hiredYear = writer.Pick(10, 22);
    AppendText(add, "HiredDate", "20" + std::to_string(hiredYear) + "-0" + std::to_string(hiredMonth) + "-15");
    if (released) AppendText(add, "ReleasedDate", "2023-06-30");
    // Days 1 to 9 and months 10 to 12 fit the digits already in the text: 4, 2 and 78 give
    // 1978-12-04. Any combination is a valid date.
    const int birthDay = writer.Pick(1, 9);
    const int birthMonth = writer.Pick(0, 2);
    const int birthYear = writer.Pick(60, 99);
    AppendText(add, "BirthDate", "19" + std::to_string(birthYear) + "-1" + std::to_string(birthMonth) + "-0" +
                                     std::to_string(birthDay));
    pugi::xml_node payroll = add.append_child("EmployeePayrollInfo");
    // Drawn once and used for the pay period, the wage item and the rate, which have to agree.
    const bool salaried = writer.Chance(40);
    AppendText(payroll, "PayPeriod", salaried ? "Semimonthly" : "Biweekly");
    AppendRef(payroll, "ClassRef", writer.Chance(50) ? "Retail:Stores" : "Services");
    pugi::xml_node earnings = payroll.append_child("Earnings");
    AppendRef(earnings, "PayrollItemWageRef", salaried ? "Salary" : "Hourly Wage");
    // Just one side is evaluated, so one draw is made either way: a yearly salary of 38000.00 to
    // 95000.00, or an hourly rate of 16.50 to 42.50.
    AppendText(earnings, "Rate", salaried ? std::to_string(writer.Pick(38, 95)) + "000.00"
                                          : std::to_string(writer.Pick(16, 42)) + ".50");
    for (std::string_view hours : {"SickHours", "VacationHours"}) {
      pugi::xml_node accrual = payroll.append_child(std::string(hours).c_str());
      // Hours are written as durations, so a draw of 40 gives PT40H0M0S.
      AppendText(accrual, "HoursAvailable", "PT" + std::to_string(writer.Pick(0, 80)) + "H0M0S");
      AppendText(accrual, "AccrualPeriod", "EveryPaycheck");
      AppendText(accrual, "HoursAccrued", "PT4H0M0S");
      AppendText(accrual, "MaximumHours", "PT120H0M0S");
      AppendText(accrual, "IsResettingHoursEachNewYear", "false");
    }
    // Sent after the record is complete. Badge numbers rise by seven: the fourth employee has 1040
    // + 21 = 1061.
    WriteCustomFieldValue(writer, "Employee", name, "Badge Number",
                          "B-" + std::to_string(1040 + i * 7));
  }
}

void WriteOtherNames(SampleWriter& writer) {
  for (size_t i = 0; i < std::size(kOtherNames); ++i) {
    pugi::xml_node add = writer.Add("OtherName");
    // The names are fixed, but they are still entered among the used ones, so that a later vendor
    // or customer cannot take one of them.
    AppendText(add, "Name", writer.UniqueName(std::string(kOtherNames[i])));
    // The last entry of the table is written as inactive.
    AppendText(add, "IsActive", i + 1 == std::size(kOtherNames) ? "false" : "true");
    if (writer.Chance(50)) AppendAddress(writer, add, "OtherNameAddress", kOtherNames[i]);
    if (writer.Chance(50)) AppendText(add, "Phone", Phone(writer));
  }
}

// Writes the vendors; returns the names of the active ones.
std::vector<std::string> WriteVendors(SampleWriter& writer) {
  std::vector<std::string> active;
  for (int i = 0; i < kVendors; ++i) {
    // The company's own name may occur twice; UniqueName numbers only the record's name. So
    // CompanyName, the address and the name on checks stay without a number.
    const std::string company = CompanyName(writer, kSupplies);
    const std::string name = writer.UniqueName(company);
    const std::string_view first = writer.PickFrom(kFirstNames);
    const std::string_view last = writer.PickFrom(kLastNames);
    pugi::xml_node add = writer.Add("Vendor");
    AppendText(add, "Name", name);
    // Inactive vendors are written like the others but left out of the returned list, so no later
    // transaction refers to them.
    const bool isActive = i % 11 != 10;
    AppendText(add, "IsActive", isActive ? "true" : "false");
    if (isActive) active.push_back(name);
    AppendText(add, "CompanyName", company);
    AppendText(add, "FirstName", first);
    AppendText(add, "LastName", last);
    // Kept for the Region value below, which should match the address.
    const Place& place = AppendAddress(writer, add, "VendorAddress", company);
    AppendText(add, "Phone", Phone(writer));
    if (writer.Chance(40)) AppendText(add, "Fax", Phone(writer));
    AppendText(add, "Email", EmailFor(first, last));
    AppendText(add, "Contact", std::string(first) + " " + std::string(last));
    AppendText(add, "NameOnCheck", company);
    if (writer.Chance(50)) AppendText(add, "AccountNumber", "V-" + std::to_string(7000 + i * 13));
    if (writer.Chance(30)) AppendText(add, "CreditLimit", std::to_string(writer.Pick(5, 50)) + "000.00");
    if (writer.Chance(25)) AppendText(add, "VendorTaxIdent", "94-" + std::to_string(3000000 + i * 977));
    AppendText(add, "IsVendorEligibleFor1099", writer.Chance(20) ? "true" : "false");
    // Balance and date are given together or not at all.
    if (writer.Chance(35)) {
      AppendText(add, "OpenBalance", std::to_string(writer.Pick(120, 9800)) + ".00");
      AppendText(add, "OpenBalanceDate", "2023-01-01");
    }
    // From here on the vendor's own node must not be touched, since these messages may flush the
    // batch.
    WriteCustomFieldValue(writer, "Vendor", name, "Region", place.region);
    if (writer.Chance(40))
      WriteCustomFieldValue(writer, "Vendor", name, "Contract Renewal",
                            "2024-0" + std::to_string(writer.Pick(1, 9)) + "-01");
  }
  return active;
}

// Amounts in ten-thousandths with whole cents, from low to high dollars.
int64_t SampleAmount(SampleWriter& writer, int low, int high) {
  // Dollars and cents get separate statements to fix the order of the draws. The cents are added
  // on top, so the result can reach high plus 99 cents.
  const int dollars = writer.Pick(low, high);
  const int cents = writer.Pick(0, 99);
  // 12 dollars and 34 cents make 1234 cents, and times 100 that is 123400 ten-thousandths. The
  // first factor is widened so that the product is computed in 64 bits.
  return (int64_t{dollars} * 100 + cents) * 100;
}

// Open bills, and now and then a credit, for about a third of the active
// vendors. The product serves no bill messages, so they are recorded in the
// file directly.
void WritePayables(SampleWriter& writer, const std::vector<std::string>& vendors) {
  // Goes round the message queue and names vendors that must already be in the file;
  // WriteWholeCompany flushes just before it calls this.
  CompanyFile& file = writer.File();
  // One count for bills and credits alike, raised before use, so the first document is number 4101
  // and no number occurs twice.
  int refNumber = 4100;
  for (const std::string& vendor : vendors) {
    if (!writer.Chance(35)) continue;
    // The number of bills is drawn once, when the loop starts.
    for (int bills = writer.Pick(1, 3); bills > 0; --bills) {
      // Drawn before the month, in a statement of its own. Stopping at 28 makes the day valid in
      // each month.
      const int day = writer.Pick(1, 28);
      const auto date = automation::Date::FromParts(2023, writer.Pick(2, 11), day);
      // The values stand in braces, which C++ evaluates from left to right, so the number is
      // raised before the amount is drawn. The bill falls due 30 days after its date.
      RecordPayable(file, {PayableKind::Bill, vendor, std::string(kPayablesAccount), date, date.AddDays(30),
                           "INV-" + std::to_string(++refNumber), SampleAmount(writer, 40, 4800)});
    }
    if (writer.Chance(30)) {
      const auto date = automation::Date::FromParts(2023, 12, writer.Pick(1, 20));
      // The empty braces stand where a bill has its due date.
      RecordPayable(file, {PayableKind::VendorCredit, vendor, std::string(kPayablesAccount), date, {},
                           "CR-" + std::to_string(++refNumber), SampleAmount(writer, 10, 300)});
    }
  }
}

// Every seventeenth customer written no longer trades.
bool IsInactiveCustomer(int index) { return index % 17 == 16; }

// One customer, a company or a person, with its address, contact data and
// custom fields; returns its name.
std::string WriteCustomer(SampleWriter& writer, int index) {
  // Decides the shape of the name and whether there is a company at all. A company still gets a
  // first and last name, which are those of its contact.
  const bool person = writer.Chance(30);
  const std::string_view first = writer.PickFrom(kFirstNames);
  const std::string_view last = writer.PickFrom(kLastNames);
  // For a person nothing is drawn here and the empty string leaves CompanyName out of the record.
  const std::string company = person ? std::string() : CompanyName(writer, kTrades);
  const std::string name =
      writer.UniqueName(person ? std::string(last) + ", " + std::string(first) : company);
  pugi::xml_node add = writer.Add("Customer");
  AppendText(add, "Name", name);
  AppendText(add, "IsActive", IsInactiveCustomer(index) ? "false" : "true");
  AppendText(add, "CompanyName", company);
  if (writer.Chance(40)) AppendText(add, "Salutation", writer.PickFrom(kSalutations));
  AppendText(add, "FirstName", first);
  AppendText(add, "LastName", last);
  // The billing address decides the Region value. The place of a shipping address, drawn anew, is
  // not used.
  const Place& place = AppendAddress(writer, add, "BillAddress", person ? name : company);
  if (writer.Chance(30)) AppendAddress(writer, add, "ShipAddress", person ? name : company);
  AppendText(add, "Phone", Phone(writer));
  if (writer.Chance(25)) AppendText(add, "AltPhone", Phone(writer));
  if (writer.Chance(20)) AppendText(add, "Fax", Phone(writer));
  AppendText(add, "Email", EmailFor(first, last));
  AppendText(add, "Contact", std::string(first) + " " + std::string(last));
  if (writer.Chance(40)) {
    // From 10 up, so that the text always has two decimals without padding, and drawn before the
    // dollars to fix the order.
    const int cents = writer.Pick(10, 99);
    AppendText(add, "OpenBalance", std::to_string(writer.Pick(25, 12000)) + "." + std::to_string(cents));
    AppendText(add, "OpenBalanceDate", "2023-01-01");
  }
  if (writer.Chance(50)) AppendText(add, "AccountNumber", "C-" + std::to_string(10000 + index));
  if (writer.Chance(30)) AppendText(add, "CreditLimit", std::to_string(writer.Pick(1, 25)) + "000.00");
  if (writer.Chance(15)) AppendText(add, "Notes", "Prefers delivery before noon. Très ponctuel.");
  AppendText(add, "DeliveryMethod", writer.Chance(60) ? "Email" : "Print");
  // Comes after the last use of the customer's node, because it queues a new message.
  WriteCustomFieldValue(writer, "Customer", name, "Region", place.region);
  if (writer.Chance(60))
    WriteCustomFieldValue(writer, "Customer", name, "Credit Rating", std::to_string(writer.Pick(1, 5)));
  return name;
}

void WriteJob(SampleWriter& writer, const std::string& customer, std::string_view job) {
  static constexpr std::string_view kStatuses[] = {"Pending", "Awarded", "InProgress", "Closed",
                                                   "NotAwarded"};
  // A job is a Customer record with a parent. Its name is not made unique against the other names,
  // only different from the jobs beside it, which WriteCustomers sees to.
  pugi::xml_node add = writer.Add("Customer");
  AppendText(add, "Name", job);
  AppendRef(add, "ParentRef", customer);
  AppendText(add, "JobStatus", writer.PickFrom(kStatuses));
  // Gives the second digit of a day from 10 to 19, so 3 makes the 13th.
  const int startDay = writer.Pick(0, 9);
  AppendText(add, "JobStartDate", "2023-0" + std::to_string(writer.Pick(1, 9)) + "-1" + std::to_string(startDay));
  AppendText(add, "JobDesc", std::string(job) + " for " + customer);
  if (writer.Chance(50)) {
    AppendText(add, "OpenBalance", std::to_string(writer.Pick(100, 4000)) + ".00");
    AppendText(add, "OpenBalanceDate", "2023-01-01");
  }
}

// Writes the customers and their jobs; returns the names of the active
// customers.
std::vector<std::string> WriteCustomers(SampleWriter& writer, int total,
                                        const std::function<void(int)>& customersWritten) {
  // The total counts customers and jobs together, so the list returned is shorter than the total
  // whenever there are jobs or inactive customers.
  std::vector<std::string> active;
  int written = 0;
  while (written < total) {
    // The index counts jobs as well. Account numbers therefore skip ahead after a customer with
    // jobs, and when index 16 falls on a job, no customer is inactive on its account.
    const int index = written++;
    const std::string customer = WriteCustomer(writer, index);
    if (!IsInactiveCustomer(index)) active.push_back(customer);
    const int jobs = writer.Chance(30) ? writer.Pick(1, 3) : 0;
    // Drawn even for a customer without jobs. From start 8, three jobs are entries 8, 0 and 1:
    // Phase 2, Kitchen Remodel and Office Fit-out.
    int start = writer.Pick(0, static_cast<int>(std::size(kJobs)) - 1);
    // Stops at the total, so the last customer may get fewer jobs than were drawn.
    for (int j = 0; j < jobs && written < total; ++j, ++written)
      WriteJob(writer, customer, kJobs[static_cast<size_t>(start++) % std::size(kJobs)]);
    // Reports the running count after a customer and its jobs are queued; the last of them may not
    // be sent yet. The callback may be empty.
    if (customersWritten) customersWritten(written);
  }
  return active;
}

void WriteCompanyRecord(CompanyFile& file, bool markedAsSample) {
  std::string company(kCompanyRet);
  if (!markedAsSample) {
    // Must stay the same text as in kCompanyRet: if it were not found, replace would throw for a
    // position past the end.
    constexpr std::string_view kSampleMark = "<IsSampleCompany>true</IsSampleCompany>";
    company.replace(company.find(kSampleMark), kSampleMark.size(), "<IsSampleCompany>false</IsSampleCompany>");
  }
  file.SetCompanyRet(company);
  // The sample numbers its accounts and tracks classes.
  pugi::xml_document preferences;
  // Starts from the preferences the new file already has, so that those not set here keep their
  // values.
  preferences.load_string(file.PreferencesRet().c_str());
  pugi::xml_node accounting = preferences.document_element().child("AccountingPreferences");
  // Overwrites settings that the stored preferences hold. pugixml ignores an assignment to a node
  // that is missing, so this adds none.
  for (const char* setting : {"IsUsingAccountNumbers", "IsUsingClassTracking"})
    accounting.child(setting).text() = "true";
  // It charges sales tax by item: the state's tax, and the codes a new sales
  // form and its lines take unless the customer or the item says otherwise.
  pugi::xml_node salesTax = preferences.document_element().insert_child_after(
      "SalesTaxPreferences", preferences.document_element().child("SalesAndCustomersPreferences"));
  // The defaults are stored by name before the records exist: the tax item comes from
  // WriteMoreItems, the two codes from WriteTermsTaxCodesRepsAndToDos. The names have to agree
  // with those.
  AppendRef(salesTax, "DefaultItemSalesTaxRef", "State Tax");
  AppendText(salesTax, "PaySalesTax", "Monthly");
  AppendRef(salesTax, "DefaultTaxableSalesTaxCodeRef", "Tax");
  AppendRef(salesTax, "DefaultNonTaxableSalesTaxCodeRef", "Non");
  // Nothing reaches the file until here; the edits above are made on a copy.
  file.SetPreferencesRet(XmlText(preferences.document_element()));
  file.SetActivity({FormatDateTime(automation::Date::FromParts(2023, 11, 2, 18, 5, 0)), std::nullopt});
}

// The file and what the write-ahead log keeps beside it.
// A year of monthly postings: sales into checking, the cost of the goods
// sold, rent and the utilities paid from it, and the interest the savings
// earned; the amounts vary by month but are the same for the same seed.
void WriteJournalEntries(SampleWriter& writer) {
  // One kind of monthly entry: the accounts by full name, and the range its whole-dollar amount is
  // drawn from.
  struct Posting {
    std::string_view debit;
    std::string_view credit;
    std::string_view memo;
    // Equal bounds make a fixed amount, as for the rent, while still taking one draw.
    int low;
    int high;
  };
  // clang-format off
  static constexpr Posting kMonthly[] = {
      {"Checking", "Sales:Retail", "Retail sales", 9000, 16000},
      {"Checking", "Sales:Wholesale", "Wholesale sales", 4000, 11000},
      {"Cost of Goods Sold", "Checking", "Goods bought for sale", 4500, 9000},
      {"Rent", "Checking", "Rent", 2400, 2400},
      {"Utilities:Gas and Electric", "Checking", "Gas and electricity", 180, 420},
      {"Utilities:Telephone", "Checking", "Telephone", 90, 160},
      {"Payroll Expenses:Wages", "Checking", "Wages", 5200, 6100},
      {"Office Supplies", "Checking", "Office supplies", 40, 380},
      {"Savings", "Interest Income", "Interest", 45, 70},
  };
  // clang-format on
  int number = 0;
  for (int month = 1; month <= 12; ++month) {
    // The 28th exists in each month, and the zero keeps the month at two digits.
    const std::string date = "2023-" + std::string(month < 10 ? "0" : "") + std::to_string(month) + "-28";
    for (const Posting& posting : kMonthly) {
      pugi::xml_node add = writer.Add("JournalEntry");
      AppendText(add, "TxnDate", date);
      // The count runs through the year: nine entries a month end at GJ-108.
      AppendText(add, "RefNumber", "GJ-" + std::to_string(++number));
      AppendText(add, "Memo", posting.memo);
      // Drawn once and used on both lines, which is what makes the entry balance.
      const std::string amount = std::to_string(writer.Pick(posting.low, posting.high)) + ".00";
      for (const auto& [tag, account] : {std::pair{"JournalDebitLine", posting.debit}, {"JournalCreditLine", posting.credit}}) {
        pugi::xml_node line = add.append_child(tag);
        AppendRef(line, "AccountRef", account);
        AppendText(line, "Amount", amount);
      }
    }
  }
}

// A year of checks from checking to the vendors, for office supplies and now
// and then copy paper, and card charges for the telephone on the company card
// with one refund on it; the amounts are the same for the same seed.
void WriteChecksAndCardCharges(SampleWriter& writer, const std::vector<std::string>& vendors) {
  if (vendors.empty()) return;
  const auto amountText = [&](int low, int high) { return FormatAmount(SampleAmount(writer, low, high)); };
  // The least amount is 20 dollars, so high has to be above that. The amount is drawn when the
  // line is written, which puts the draws in the order of the lines.
  const auto expenseLine = [&](pugi::xml_node add, std::string_view account, std::string_view memo, int high) {
    pugi::xml_node line = add.append_child("ExpenseLineAdd");
    AppendRef(line, "AccountRef", account);
    AppendText(line, "Amount", amountText(20, high));
    AppendText(line, "Memo", memo);
  };
  for (int month = 1; month <= 12; ++month) {
    const std::string date = "2023-" + std::string(month < 10 ? "0" : "") + std::to_string(month);
    // January takes the second vendor, and the remainder wraps round when there are fewer vendors
    // than months.
    const std::string& vendor = vendors[static_cast<size_t>(month) % vendors.size()];
    pugi::xml_node check = writer.Add("Check");
    AppendRef(check, "AccountRef", "Checking");
    AppendRef(check, "PayeeEntityRef", vendor);
    // Numbers 1001 to 1012. WriteBillPayments goes on with 1013 for its check, so the two have to
    // be kept in step.
    AppendText(check, "RefNumber", std::to_string(1000 + month));
    AppendText(check, "TxnDate", date + "-15");
    AppendText(check, "Memo", "Office supplies");
    expenseLine(check, "Office Supplies", "Supplies for the month", 260);
    // In March, June, September and December the check also pays for ten reams, 10 x 3.20 = 32.00.
    if (month % 3 == 0) {
      pugi::xml_node paper = check.append_child("ItemLineAdd");
      AppendRef(paper, "ItemRef", "Paper Ream");
      AppendText(paper, "Quantity", "10");
      AppendText(paper, "Cost", "3.20");
    }
    // The check is complete by this point; asking for the charge may flush it. Charges fall in the
    // even months and are numbered CC-1 to CC-6.
    if (month % 2 == 0) {
      pugi::xml_node charge = writer.Add("CreditCardCharge");
      AppendRef(charge, "AccountRef", "Company Card");
      AppendRef(charge, "PayeeEntityRef", vendor);
      AppendText(charge, "TxnDate", date + "-20");
      AppendText(charge, "RefNumber", "CC-" + std::to_string(month / 2));
      expenseLine(charge, "Utilities:Telephone", "Mobile telephones", 140);
    }
  }
  pugi::xml_node refund = writer.Add("CreditCardCredit");
  AppendRef(refund, "AccountRef", "Company Card");
  AppendRef(refund, "PayeeEntityRef", vendors.front());
  AppendText(refund, "TxnDate", "2023-12-22");
  AppendText(refund, "RefNumber", "CR-CC-1");
  expenseLine(refund, "Office Supplies", "Returned supplies", 90);
}

// The terms the invoices are given in turn, which their due dates follow.
constexpr std::string_view kInvoiceTerms[] = {"Net 30", "Net 15", "2% 10 Net 30", "15th of the month"};

// Invoices numbered from 1001 for the first active customers, one a month
// from March: consulting hours, now and then taxable copy paper or the
// starter kit, with the state sales tax, due as their terms say; the
// quantities are the same for the same seed.

void WriteInvoices(SampleWriter& writer, const std::vector<std::string>& customers) {
  // Eight invoices from March run to October, so a larger number would soon pass December.
  constexpr int kInvoices = 8;
  for (int n = 0; n < kInvoices && !customers.empty(); ++n) {
    const int month = 3 + n;
    pugi::xml_node invoice = writer.Add("Invoice");
    // Wraps round when there are fewer than eight customers, so that some then get several
    // invoices.
    AppendRef(invoice, "CustomerRef", customers[static_cast<size_t>(n) % customers.size()]);
    AppendRef(invoice, "ARAccountRef", "Accounts Receivable");
    AppendText(invoice, "TxnDate", "2023-" + std::string(month < 10 ? "0" : "") + std::to_string(month) + "-05");
    AppendText(invoice, "RefNumber", std::to_string(1001 + n));
    // No due date is given, so the product works it out from the terms. The first, dated 5 March
    // on Net 30, falls due on 4 April; the fourth, dated 5 June and due on the 15th, moves to 15
    // July.
    AppendRef(invoice, "TermsRef", kInvoiceTerms[static_cast<size_t>(n) % std::size(kInvoiceTerms)]);
    AppendRef(invoice, "ItemSalesTaxRef", "State Tax");
    // Gives no rate or amount, which leaves the price to the item.
    const auto line = [&](std::string_view item, int quantity) {
      pugi::xml_node add = invoice.append_child("InvoiceLineAdd");
      AppendRef(add, "ItemRef", item);
      AppendText(add, "Quantity", std::to_string(quantity));
    };
    line("Consulting", writer.Pick(2, 16));
    // Consulting carries the non-taxable code and paper the taxable one, so these invoices bear
    // tax: 20 reams come to 130.00 and, at 6.1 percent, to 7.93 of tax.
    if (n % 2 == 1) line("Paper Ream", writer.Pick(5, 40));
    // The third and the sixth invoice. The kit is a group line, whose member lines the product
    // writes from the group.
    if (n % 3 == 2) {
      pugi::xml_node kit = invoice.append_child("InvoiceLineGroupAdd");
      AppendRef(kit, "ItemGroupRef", "Office Starter Kit");
      AppendText(kit, "Quantity", "1");
    }
  }
}

// A day of the sample's year, "2023-mm-dd".
std::string DayOf2023(int month, int day) {
  // Pads to two digits but does not check the date; callers keep month and day within range.
  const auto twoDigits = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  return "2023-" + twoDigits(month) + "-" + twoDigits(day);
}

// Payments by check from the first active customers, each applied to the
// customer's invoice, and cash sales, all waiting in the undeposited funds; the owner's contribution deposited into
// checking; and the state sales tax paid each quarter to the first vendor,
// which collects it. The amounts are the same for the same seed.
void WritePaymentsDepositsAndTaxChecks(SampleWriter& writer, const std::vector<std::string>& customers,
                                       const std::vector<std::string>& vendors) {
  constexpr int kPayments = 6;
  for (int n = 0; n < kPayments && !customers.empty(); ++n) {
    pugi::xml_node payment = writer.Add("ReceivePayment");
    // Picks customers by the same count as WriteInvoices, so payment n goes to the customer of
    // invoice n, dated in the month after it.
    AppendRef(payment, "CustomerRef", customers[static_cast<size_t>(n) % customers.size()]);
    AppendRef(payment, "ARAccountRef", "Accounts Receivable");
    AppendText(payment, "TxnDate", DayOf2023(4 + n, 18));
    AppendText(payment, "RefNumber", std::to_string(5101 + n));
    // Drawn without regard to the invoice, so a payment may leave part of it open or exceed it.
    AppendText(payment, "TotalAmount", FormatAmount(SampleAmount(writer, 150, 900)));
    AppendRef(payment, "PaymentMethodRef", "Check");
    // As a bookkeeper applies a check: to the customer's oldest open invoices.
    AppendText(payment, "IsAutoApply", "true");
  }
  // Starts at the second customer. No deposit account is given, so the product puts the money into
  // the undeposited funds.
  for (int n = 0; n < 3 && !customers.empty(); ++n) {
    pugi::xml_node receipt = writer.Add("SalesReceipt");
    AppendRef(receipt, "CustomerRef", customers[static_cast<size_t>(n + 1) % customers.size()]);
    AppendText(receipt, "TxnDate", DayOf2023(6 + n, 25));
    AppendText(receipt, "RefNumber", "SR-" + std::to_string(1 + n));
    AppendRef(receipt, "PaymentMethodRef", "Cash");
    pugi::xml_node line = receipt.append_child("SalesReceiptLineAdd");
    AppendRef(line, "ItemRef", "Consulting");
    AppendText(line, "Quantity", std::to_string(writer.Pick(1, 4)));
  }
  pugi::xml_node deposit = writer.Add("Deposit");
  AppendText(deposit, "TxnDate", DayOf2023(2, 1));
  AppendRef(deposit, "DepositToAccountRef", "Checking");
  AppendText(deposit, "Memo", "Owner's contribution");
  pugi::xml_node contribution = deposit.append_child("DepositLineAdd");
  AppendRef(contribution, "AccountRef", "Opening Balance Equity");
  AppendText(contribution, "Amount", "2500.00");
  for (int quarter = 1; quarter <= 4 && !vendors.empty(); ++quarter) {
    pugi::xml_node check = writer.Add("SalesTaxPaymentCheck");
    AppendRef(check, "PayeeEntityRef", vendors.front());
    // The 20th of March, June, September and December.
    AppendText(check, "TxnDate", DayOf2023(quarter * 3, 20));
    AppendRef(check, "BankAccountRef", "Checking");
    AppendText(check, "RefNumber", "ST-" + std::to_string(quarter));
    pugi::xml_node line = check.append_child("SalesTaxPaymentCheckLineAdd");
    AppendRef(line, "ItemSalesTaxRef", "State Tax");
    // Drawn from a range, not worked out from the tax the invoices collected.
    AppendText(line, "Amount", FormatAmount(SampleAmount(writer, 40, 160)));
  }
}

// Statement charges of delivery and installation for three of the first
// customers, to be billed on their next statements.
void WriteStatementCharges(SampleWriter& writer, const std::vector<std::string>& customers) {
  constexpr int kCharges = 3;
  // Ends with the customers instead of wrapping round, so no customer gets two charges.
  for (int n = 0; n < kCharges && static_cast<size_t>(n) < customers.size(); ++n) {
    pugi::xml_node charge = writer.Add("Charge");
    AppendRef(charge, "CustomerRef", customers[static_cast<size_t>(n)]);
    // The digit follows a 1, giving October to December; a fourth charge would make month 13.
    AppendText(charge, "TxnDate", "2023-1" + std::to_string(n) + "-12");
    AppendText(charge, "RefNumber", "SC-" + std::to_string(n + 1));
    // The second charge is the installation. Item, rate and description each test for it, so a
    // change has to be made in all three.
    AppendRef(charge, "ItemRef", n == 1 ? "Consulting:Installation" : "Consulting");
    AppendText(charge, "Quantity", std::to_string(writer.Pick(1, 4)));
    AppendText(charge, "Rate", n == 1 ? "120.00" : "95.00");
    AppendText(charge, "Desc", n == 1 ? "Installation on site" : "Consulting by the hour");
    AppendRef(charge, "ARAccountRef", "Accounts Receivable");
  }
}

// The paper boxes assembled and counted in, then two found damaged.
void WriteInventoryAdjustments(SampleWriter& writer) {
  // Returns the line without its adjustment, because the caller decides whether to set a new
  // quantity and value or to give a difference.
  const auto adjustment = [&](std::string_view date, std::string_view ref, std::string_view memo) {
    pugi::xml_node add = writer.Add("InventoryAdjustment");
    AppendRef(add, "AccountRef", "Cost of Goods Sold");
    AppendText(add, "TxnDate", date);
    AppendText(add, "RefNumber", ref);
    AppendText(add, "Memo", memo);
    pugi::xml_node line = add.append_child("InventoryAdjustmentLineAdd");
    AppendRef(line, "ItemRef", "Paper Box");
    return line;
  };
  // Sets the stock outright: 20 boxes worth 340.00, or 17.00 each.
  pugi::xml_node counted = adjustment("2023-06-30", "ADJ-1", "Boxes assembled and counted").append_child("ValueAdjustment");
  AppendText(counted, "NewQuantity", "20");
  AppendText(counted, "NewValue", "340.00");
  pugi::xml_node damaged =
      adjustment("2023-09-29", "ADJ-2", "Boxes damaged in the store").append_child("QuantityAdjustment");
  // A change, not a new count: 20 boxes less 2 leave 18.
  AppendText(damaged, "QuantityDifference", "-2");
}

// Purchases from the first vendors in the autumn: an order for copy paper
// each month from September, a receipt of paper, a bill a month
// for supplies on the payables account, and two credits for returns; the
// amounts are the same for the same seed.
void WritePurchases(SampleWriter& writer, const std::vector<std::string>& vendors) {
  if (vendors.empty()) return;
  // The return type is written out so that the lambda gives a reference and does not copy the
  // name.
  const auto vendorOf = [&](int n) -> const std::string& { return vendors[static_cast<size_t>(n) % vendors.size()]; };
  const auto header = [&](pugi::xml_node add, int n, std::string_view date, std::string ref) {
    AppendRef(add, "VendorRef", vendorOf(n));
    AppendText(add, "TxnDate", date);
    AppendText(add, "RefNumber", ref);
  };
  const auto paper = [&](pugi::xml_node add, std::string_view line, int quantity) {
    // Takes the characters as a zero-terminated string, so callers must pass a literal, as they
    // do, and not a part of a longer string.
    pugi::xml_node item = add.append_child(line.data());
    AppendRef(item, "ItemRef", "Paper Ream");
    AppendText(item, "Quantity", std::to_string(quantity));
  };
  const auto supplies = [&](pugi::xml_node add, int low, int high) {
    pugi::xml_node line = add.append_child("ExpenseLineAdd");
    AppendRef(line, "AccountRef", "Office Supplies");
    AppendText(line, "Amount", FormatAmount(SampleAmount(writer, low, high)));
  };
  for (int n = 0; n < 4; ++n) {
    pugi::xml_node order = writer.Add("PurchaseOrder");
    // Four orders from September on end in December, the same span as the bills below.
    header(order, n, DayOf2023(9 + n, 14), "PO-" + std::to_string(501 + n));
    paper(order, "PurchaseOrderLineAdd", writer.Pick(10, 60));
  }
  pugi::xml_node receipt = writer.Add("ItemReceipt");
  header(receipt, 0, DayOf2023(9, 18), "RCV-1");
  paper(receipt, "ItemLineAdd", 10);
  // The helper does not return its line, so it is looked up again to add the cost, which the
  // purchase orders leave out.
  AppendText(receipt.child("ItemLineAdd"), "Cost", "3.20");
  for (int n = 0; n < 4; ++n) {
    pugi::xml_node bill = writer.Add("Bill");
    header(bill, n, DayOf2023(9 + n, 18), "SB-" + std::to_string(701 + n));
    AppendRef(bill, "APAccountRef", "Accounts Payable");
    // Ten days after the bill's date.
    AppendText(bill, "DueDate", DayOf2023(9 + n, 28));
    supplies(bill, 40, 900);
  }
  for (int n = 0; n < 2; ++n) {
    pugi::xml_node credit = writer.Add("VendorCredit");
    header(credit, n, DayOf2023(12, 11 + n), "SC-" + std::to_string(801 + n));
    supplies(credit, 10, 80);
  }
}

// Estimates, sales orders and credit memos for the first active customers at
// the end of the year: consulting hours and copy paper promised or ordered,
// and paper taken back; the quantities are the same for the same seed.
void WriteEstimatesOrdersAndCredits(SampleWriter& writer, const std::vector<std::string>& customers) {
  if (customers.empty()) return;
  // The number offsets the choice of customer: estimates go to the third and fourth, orders to the
  // fifth and sixth, credits to the second and third, wrapping round when there are fewer.
  const auto sale = [&](std::string_view type, int n, std::string_view date, std::string ref) {
    pugi::xml_node add = writer.Add(type);
    AppendRef(add, "CustomerRef", customers[static_cast<size_t>(n) % customers.size()]);
    AppendText(add, "TxnDate", date);
    AppendText(add, "RefNumber", ref);
    return add;
  };
  // The line's tag follows from the form's type: Estimate gives EstimateLineAdd.
  const auto line = [&](pugi::xml_node add, std::string_view type, std::string_view item, int quantity) {
    pugi::xml_node itemLine = add.append_child((std::string(type) + "LineAdd").c_str());
    AppendRef(itemLine, "ItemRef", item);
    AppendText(itemLine, "Quantity", std::to_string(quantity));
  };
  for (int n = 0; n < 2; ++n) {
    pugi::xml_node estimate = sale("Estimate", n + 2, DayOf2023(11, 6 + n), "E-" + std::to_string(1 + n));
    line(estimate, "Estimate", "Consulting", writer.Pick(4, 24));
    line(estimate, "Estimate", "Paper Ream", writer.Pick(5, 20));
  }
  for (int n = 0; n < 2; ++n) {
    pugi::xml_node order = sale("SalesOrder", n + 4, DayOf2023(12, 4 + n), "SO-" + std::to_string(1 + n));
    line(order, "SalesOrder", "Paper Ream", writer.Pick(10, 50));
  }
  for (int n = 0; n < 2; ++n) {
    pugi::xml_node credit = sale("CreditMemo", n + 1, DayOf2023(12, 12 + n), "CM-" + std::to_string(1 + n));
    AppendRef(credit, "ARAccountRef", "Accounts Receivable");
    line(credit, "CreditMemo", "Paper Ream", writer.Pick(1, 5));
  }
}

// The TxnID of the bill refNumber, which the product holds.
std::string BillTxnId(SampleWriter& writer, std::string_view refNumber) {
  // Looks through the stored bills, so the bill must have been sent already and not be waiting in
  // the batch.
  for (const std::string& stored : TransactionStore(writer.File().Db()).All("Bill")) {
    pugi::xml_document doc;
    doc.load_buffer(stored.data(), stored.size());
    // The number is compared as text and the first match wins. The TxnID is copied into the
    // returned string before the document that holds it goes away.
    if (refNumber == doc.document_element().child_value("RefNumber")) return doc.document_element().child_value("TxnID");
  }
  throw std::runtime_error("the sample company holds no bill " + std::string(refNumber));
}

// Two bills of the first vendor paid in full as they came, one by check and
// one by the company card, so that no balance and no open bill moves.
void WriteBillPayments(SampleWriter& writer, const std::vector<std::string>& vendors) {
  if (vendors.empty()) return;
  const struct {
    const char* ref;
    // Completes the message type, BillPaymentCheck or BillPaymentCreditCard, which in turn decides
    // the account's element.
    const char* kind;
    const char* account;
    const char* amount;
  } payments[] = {{"SB-901", "Check", "Checking", "312.40"}, {"SB-902", "CreditCard", "Company Card", "86.15"}};
  for (const auto& payment : payments) {
    pugi::xml_node bill = writer.Add("Bill");
    AppendRef(bill, "VendorRef", vendors.front());
    AppendText(bill, "TxnDate", "2023-11-06");
    AppendText(bill, "RefNumber", payment.ref);
    pugi::xml_node line = bill.append_child("ExpenseLineAdd");
    AppendRef(line, "AccountRef", "Office Supplies");
    AppendText(line, "Amount", payment.amount);
  }
  // A payment names its bill by TxnID, which exists only once the product has answered the bill's
  // add. Without this flush BillTxnId would find no bill and throw.
  writer.Flush();
  for (const auto& payment : payments) {
    const std::string kind = std::string("BillPayment") + payment.kind;
    pugi::xml_node add = writer.Add(kind);
    AppendRef(add, "PayeeEntityRef", vendors.front());
    AppendText(add, "TxnDate", "2023-11-20");
    // The two kinds of payment call the account they draw on by different names.
    AppendRef(add, kind == "BillPaymentCheck" ? "BankAccountRef" : "CreditCardAccountRef", payment.account);
    AppendText(add, "RefNumber", kind == "BillPaymentCheck" ? "1013" : "CC-BP-1");
    pugi::xml_node applied = add.append_child("AppliedToTxnAdd");
    // Called while the payment is half filled in. That is allowed because the lookup reads the
    // file and does not flush.
    AppendText(applied, "TxnID", BillTxnId(writer, payment.ref));
    // The same text as the bill's one line, so the bill is paid to the cent.
    AppendText(applied, "PaymentAmount", payment.amount);
  }
}

// Hours that vendors worked for the first customers on consulting, in the
// first week of December; the first two may be billed.
void WriteTimeTracking(SampleWriter& writer, const std::vector<std::string>& vendors,
                       const std::vector<std::string>& customers) {
  // One duration for each of the four entries; the loop's bound must not exceed this table.
  constexpr const char* kDurations[] = {"PT3H30M", "PT1H15M", "PT6H", "PT0H45M"};
  for (int n = 0; n < 4 && !vendors.empty() && !customers.empty(); ++n) {
    pugi::xml_node add = writer.Add("TimeTracking");
    // From 4 to 7 December, one entry a day.
    AppendText(add, "TxnDate", "2023-12-0" + std::to_string(4 + n));
    AppendRef(add, "EntityRef", vendors[static_cast<size_t>(n) % vendors.size()]);
    AppendRef(add, "CustomerRef", customers[static_cast<size_t>(n) % customers.size()]);
    AppendRef(add, "ItemServiceRef", "Consulting");
    AppendText(add, "Duration", kDurations[n]);
    AppendText(add, "Notes", "On site");
    AppendText(add, "IsBillable", n < 2 ? "true" : "false");
  }
}

void RemoveCompanyFiles(const std::filesystem::path& path) {
  // Appending with += adds the suffix to the file name itself, without a separator. A file that is
  // not there is no error; any other failure to remove one throws.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(std::filesystem::path(path) += suffix);
}

// The writer lives in this function so that its company file is closed on return, or when an
// exception leaves, before the caller removes or renames the file.
void WriteWholeCompany(const std::filesystem::path& path, const SampleCompanyOptions& options,
                       winsys::FakeClock& clock) {
  SampleWriter writer(path, options.seed, clock);
  // Comes first, so that account numbers and class tracking are switched on before the records
  // that use them.
  WriteCompanyRecord(writer.File(), options.markedAsSample);
  WriteAccounts(writer);
  WriteSmallListsAndWageItems(writer);
  // The fields are defined ahead of the employees, vendors and customers that carry values for
  // them.
  WriteCustomFieldDefinitions(writer);
  WriteEmployees(writer, options.employees);
  WriteOtherNames(writer);
  const std::vector<std::string> vendors = WriteVendors(writer);
  const std::vector<std::string> customers = WriteCustomers(writer, options.customers, options.customersWritten);
  // Puts the vendors into the file, since the payables are recorded there directly.
  writer.Flush();
  WritePayables(writer, vendors);
  // Last, so that the records before keep the times and identifiers they
  // have always had.
  WriteTermsTaxCodesRepsAndToDos(writer, vendors);
  WriteReadOnlyLists(writer);
  WriteItems(writer, vendors);
  WriteMoreItems(writer, vendors);
  // Leaving these out also skips their draws and clock steps, so the records after them differ
  // between the two settings even with the same seed.
  if (options.postings) WriteJournalEntries(writer);
  WriteChecksAndCardCharges(writer, vendors);
  // Before the payments, which the product applies to the invoices it finds open.
  WriteInvoices(writer, customers);
  WritePaymentsDepositsAndTaxChecks(writer, customers, vendors);
  WriteStatementCharges(writer, customers);
  WriteInventoryAdjustments(writer);
  WritePurchases(writer, vendors);
  WriteEstimatesOrdersAndCredits(writer, customers);
  WriteBillPayments(writer, vendors);
  WriteTimeTracking(writer, vendors, customers);
  writer.Finish();
}

}  // namespace

// Replaces whatever company is at path with a new one. Any exception from the build is passed on
// after the partial file has been removed.
void WriteSampleCompany(const std::filesystem::path& path, const SampleCompanyOptions& options) {
  // The company's records carry the times of a working year that began on
  // 9 January 2023, whenever the sample is made.
  winsys::FakeClock clock(automation::Date::FromParts(2023, 1, 9, 8, 0, 0));
  // Puts the fake clock in place of the real one until this function returns, so the product's
  // timestamps come from it.
  winsys::ScopedClock scopedClock(clock);
  // Written beside the target and moved over it only when whole, so that a
  // failure leaves the company that was there as it was.
  const std::filesystem::path partial = std::filesystem::path(path) += ".partial";
  // A run that was cut short may have left a partial file, and the writer would open that and add
  // to it.
  RemoveCompanyFiles(partial);
  try {
    WriteWholeCompany(partial, options, clock);
  } catch (...) {
    RemoveCompanyFiles(partial);
    throw;
  }
  // The old company's log files go too; left behind, they would lie beside a database they do not
  // belong to.
  RemoveCompanyFiles(path);
  // The partial file is in the same directory as the target, so this is a rename and not a copy.
  // Just the main file is moved, which is why the writer must have finished and closed it.
  std::filesystem::rename(partial, path);
}

}  // namespace pellamor::fenwold
