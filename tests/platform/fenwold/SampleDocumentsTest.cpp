// The sample company's books are what its own documents make of them: each
// document the product answers to a query (every transaction type that
// posts, with its lines, and the payables from before the books) is posted
// again by a second bookkeeping of the test's own (SecondBooks.h), from the
// balances the sample opened with, in the order the documents were made;
// the trial balance, every customer's and vendor's balance and the stock of
// every stocked item must then read in the product as in the second books.
// A document the sample writes wrong (a line of a group that moves no
// stock, a sale that costs nothing) shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/fenwold/BooksTestSupport.h"
#include "tests/platform/fenwold/SecondBooks.h"

namespace pellamor::fenwold::test_support::books {
namespace {

// The day every opening balance of the sample is dated, before any document,
// the day its items' opening stock stands on before any document moves it,
// and the day the books are read on, with the first day of its fiscal year.
constexpr std::string_view kOpened = "2023-01-01";
// Later than kOpened, so OpenTheStock reads quantities and values from a different day than
// OpenTheBooks reads the account balances.
constexpr std::string_view kStockOpened = "2023-02-28";
constexpr std::string_view kReadOn = "2024-03-31";
// With kReadOn this spans exactly one year. The second books take both dates as arguments, so the
// two constants must be changed together.
constexpr std::string_view kYearStart = "2023-04-01";

// The transaction types that post, in no particular order.
constexpr const char* kPosting[] = {"JournalEntry",
                                    "Check",
                                    "CreditCardCharge",
                                    "CreditCardCredit",
                                    "Invoice",
                                    "CreditMemo",
                                    "SalesReceipt",
                                    "Charge",
                                    "ReceivePayment",
                                    "Deposit",
                                    "SalesTaxPaymentCheck",
                                    "Bill",
                                    "VendorCredit",
                                    "ItemReceipt",
                                    "BillPaymentCheck",
                                    "BillPaymentCreditCard",
                                    "InventoryAdjustment"};

// Builds a reference by identifier: the tag PayeeEntityRef gives a PayeeEntityRef element with a
// ListID inside.
std::string ById(std::string_view tag, std::string_view listId) { return Wrapped(tag, Wrapped("ListID", listId)); }
// pugixml answers a missing child with a null node whose text is empty, so an absent reference
// gives an empty string here and in NameIn, and callers need no check of their own.
std::string Id(const pugi::xml_node& element, const char* ref) { return element.child(ref).child_value("ListID"); }
std::string NameIn(const pugi::xml_node& element, const char* ref) {
  return element.child(ref).child_value("FullName");
}
Cents AmountIn(const pugi::xml_node& element, const char* tag) { return CentsOf(element.child_value(tag)); }
// Quantities go through the money parser and lose their hundredths by integer division: 12 reads
// as 1200 and comes back as 12, while 2.5 would come back as 2. Only whole quantities survive.
int64_t QuantityIn(const pugi::xml_node& element) { return CentsOf(element.child_value("Quantity")) / 100; }
// Thousandths of a per cent from "6.1".
int64_t MilliPercent(const char* text) {
  // Works on the digits, without floating point, so that no rate is rounded. For 6.1 the whole
  // part gives 6000 and the fraction 1 is padded to 100, together 6100; 8.25 gives 8250. Digits
  // after the third decimal are dropped, and an empty text gives 0.
  const std::string rate = text;
  const size_t point = rate.find('.');
  const std::string whole = rate.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : rate.substr(point + 1);
  return std::atoll(whole.c_str()) * 1000 + std::atoll((fraction + "000").substr(0, 3).c_str());
}

// Fills the second books from the product's answers in steps that lean on each other through the
// maps below: KnowTheNames fills ids_ and vendors_, OpenTheBooks fills keys_ and needs ids_, and
// what follows resolves accounts through keys_. A step moved ahead of the one it needs finds empty
// maps.
class SampleDocumentsTest : public SampleBooksTest {
protected:
  SampleDocumentsTest() : SampleBooksTest(12, true) {}

  // The document keeps its own copy of the text, so the temporary answer may go. Callers that take
  // first_child() as the response element rely on the request holding a single query.
  pugi::xml_document Query(const std::string& request) {
    pugi::xml_document doc;
    doc.load_string(Send(request).c_str());
    return doc;
  }

  // The chart by full names, as the product answers it, and the balances
  // it opened with on the day they are dated.
  void OpenTheBooks() {
    pugi::xml_document chart = Query("<AccountQueryRq><ActiveStatus>All</ActiveStatus></AccountQueryRq>");
    for (pugi::xml_node account : chart.first_child().children()) {
      const std::string parent = NameIn(account, "ParentRef");
      // An account's key in the second books is its bare name, while keys_ finds it by full name
      // or ListID. Two accounts of the same name under different parents would share one key, so
      // the chart must not hold such a pair.
      books_.OpenAccount(account.child_value("Name"), account.child_value("AccountType"), parent);
      keys_[account.child_value("FullName")] = account.child_value("Name");
      keys_[account.child_value("ListID")] = account.child_value("Name");
    }
    // These are keys the books post to by themselves where a document names no account, so they
    // must be spelled as the chart spells them.
    books_.undeposited = "Undeposited Funds";
    books_.equity = "Opening Balance Equity";
    books_.taxPayable = "Sales Tax Payable";
    books_.unsortedIncome = "Uncategorized Income";
    // The chart may lack these two accounts, yet the books are told above to use them. Each one
    // missing is opened here, the tax account as a liability and the other as income.
    for (const char* system : {"Sales Tax Payable", "Uncategorized Income"})
      if (!books_.Knows(system))
        books_.OpenAccount(system,
                           std::string_view(system) == "Sales Tax Payable" ? "OtherCurrentLiability" : "Income");
    const std::string trial = Report("GeneralSummary", "TrialBalance", {}, kOpened);
    pugi::xml_document rows;
    rows.load_string(trial.c_str());
    for (pugi::xml_node row : rows.select_node("//ReportData").node().children("DataRow")) {
      const std::string name = row.child("RowData").attribute("value").value();
      // Rows whose label is no account are passed over. The equity account is left out too: its
      // opening balance is not entered but has to come out of the other openings.
      if (!keys_.contains(name) || keys_[name] == books_.equity) continue;
      const Cents debit = CentsOf(row.find_child_by_attribute("ColData", "colID", "2").attribute("value").value());
      const Cents credit = CentsOf(row.find_child_by_attribute("ColData", "colID", "3").attribute("value").value());
      const std::string type = books_.TypeOf(keys_[name]);
      // Receivables and payables are opened name by name in the loop below; entering their account
      // totals here as well would count them twice. The other balances go in as debit less credit,
      // so a credit of 500.00 becomes -50000.
      if (type != "AccountsReceivable" && type != "AccountsPayable")
        books_.OpenWith(keys_[name], debit - credit, std::string(kOpened));
    }
    for (const auto& [query, customer] : {std::pair{"CustomerBalanceSummary", true}, {"VendorBalanceSummary", false}}) {
      pugi::xml_document names;
      names.load_string(Report("GeneralSummary", query, {}, kOpened).c_str());
      for (pugi::xml_node row : names.select_node("//ReportData").node().children("DataRow")) {
        const std::string name = row.child("RowData").attribute("value").value();
        const Cents balance = CentsOf(row.find_child_by_attribute("ColData", "colID", "2").attribute("value").value());
        // The at() throws for a name that KnowTheNames has not recorded, which is why that step
        // comes first. Names with nothing open on the day are not entered.
        if (balance != 0) books_.OpenName(ids_.at(name), customer, balance, std::string(kOpened));
      }
    }
  }
  // Every customer and vendor by full name, and each customer's tax item.
  void KnowTheNames() {
    for (const char* query : {"<CustomerQueryRq><ActiveStatus>All</ActiveStatus></CustomerQueryRq>",
                              "<VendorQueryRq><ActiveStatus>All</ActiveStatus></VendorQueryRq>"}) {
      pugi::xml_document names = Query(query);
      for (pugi::xml_node ret : names.first_child().children()) {
        // Customers come with a FullName, since jobs nest under them; a record without one goes by
        // its Name. Both lists share ids_, so a vendor named like a customer would replace the
        // customer's entry.
        ids_[ret.child_value(ret.child("FullName") ? "FullName" : "Name")] = ret.child_value("ListID");
        if (std::string_view(ret.name()) == "VendorRet") vendors_[ret.child_value("Name")] = ret.child_value("ListID");
        // A customer at the top has no ParentRef and is recorded with an empty parent.
        if (std::string_view(ret.name()) == "CustomerRet")
          books_.KnowCustomer(ret.child_value("ListID"), Id(ret, "ParentRef"), NameIn(ret, "ItemSalesTaxRef"));
      }
    }
  }
  std::string Key(const pugi::xml_node& element, const char* ref) {
    // Gives an empty key both for a missing reference and for an account the chart did not list.
    // Read depends on this when it tries one account reference after another.
    const std::string id = Id(element, ref);
    return keys_.contains(id) ? keys_.at(id) : std::string();
  }

  // Every item as its record reads it: its kind, accounts, price, tax,
  // members.
  void KnowTheItems() {
    pugi::xml_document items = Query("<ItemQueryRq><ActiveStatus>All</ActiveStatus></ItemQueryRq>");
    for (pugi::xml_node ret : items.first_child().children()) {
      const std::string type = ret.name();
      Item item;
      // An item that is either sold or bought has one block with one account and one price; an
      // item that is both has separate ones. An item with neither leaves a null node, which tests
      // as false, and its own elements are read instead.
      const pugi::xml_node block =
          ret.child("SalesOrPurchase") ? ret.child("SalesOrPurchase") : ret.child("SalesAndPurchase");
      // In the block with a single AccountRef, that account serves as income here and as expense
      // below, so whichever way the item is used the posting finds it.
      item.income = block ? Key(block, block.child("AccountRef") ? "AccountRef" : "IncomeAccountRef")
                          : Key(ret, "IncomeAccountRef");
      item.expense = block ? Key(block, block.child("AccountRef") ? "AccountRef" : "ExpenseAccountRef") : std::string();
      item.price = CentsOf(block ? block.child_value(block.child("Price") ? "Price" : "SalesPrice")
                                 : ret.child_value("SalesPrice"));
      // Only the code named Tax makes an item taxable; any other code, or none, leaves it untaxed.
      item.taxable = NameIn(ret, "SalesTaxCodeRef") == "Tax";
      if (type == "ItemServiceRet") item.kind = ItemKind::Service;
      if (type == "ItemNonInventoryRet") item.kind = ItemKind::NonInventory;
      if (type == "ItemOtherChargeRet") {
        item.kind = ItemKind::OtherCharge;
        // A charge priced in per cent carries a rate: 5.0 is kept as 5000 thousandths.
        if (block.child("PricePercent")) item.rate = MilliPercent(block.child_value("PricePercent"));
      }
      // Assemblies are stocked like plain inventory items, with an asset account and a cost of
      // goods account, so the books treat both alike.
      if (type == "ItemInventoryRet" || type == "ItemInventoryAssemblyRet") {
        item.kind = ItemKind::Inventory;
        item.asset = Key(ret, "AssetAccountRef");
        item.goods = Key(ret, "COGSAccountRef");
      }
      if (type == "ItemGroupRet") item.kind = ItemKind::Group;
      for (pugi::xml_node member : ret.children("ItemGroupLine"))
        item.members.emplace_back(NameIn(member, "ItemRef"), QuantityIn(member));
      // The comma joins both assignments into one statement, so the rate too is set only under
      // this condition. The payment item below is written the same way.
      if (type == "ItemSalesTaxRet")
        item.kind = ItemKind::SalesTax, item.rate = MilliPercent(ret.child_value("TaxRate"));
      if (type == "ItemSalesTaxGroupRet") {
        item.kind = ItemKind::SalesTaxGroup;
        // Member taxes have no quantity of their own; the 1 only fills the place that a group's
        // member quantity takes.
        for (pugi::xml_node member : ret.children("ItemSalesTaxRef"))
          item.members.emplace_back(member.child_value("FullName"), 1);
      }
      if (type == "ItemPaymentRet") item.kind = ItemKind::Payment, item.depositTo = Key(ret, "DepositToAccountRef");
      if (type == "ItemDiscountRet") {
        item.kind = ItemKind::Discount;
        // A discount has its account directly on the record, outside any block, so the income read
        // above is replaced here.
        item.income = Key(ret, "AccountRef");
        item.rate = MilliPercent(ret.child_value("DiscountRatePercent"));
      }
      if (type == "ItemSubtotalRet") item.kind = ItemKind::Subtotal;
      // Some item records have no FullName and are known by Name. The name must match the ItemRef
      // of document lines, as SalesLines looks items up by it.
      books_.KnowItem(ret.child_value(ret.child("FullName") ? "FullName" : "Name"), item);
    }
  }

  // Each stocked item's opening stock, as the valuation reads it on the day
  // before any document moves it.
  void OpenTheStock() {
    pugi::xml_document valuation;
    valuation.load_string(Report("GeneralSummary", "InventoryValuationSummary", {}, kStockOpened).c_str());
    for (pugi::xml_node row : valuation.select_node("//ReportData").node().children("DataRow")) {
      // Column 2 holds the quantity on hand and column 4 its value. The quantity is brought back
      // to whole units, the value stays in cents.
      const Stock level{CentsOf(row.find_child_by_attribute("ColData", "colID", "2").attribute("value").value()) / 100,
                        CentsOf(row.find_child_by_attribute("ColData", "colID", "4").attribute("value").value())};
      if (level.quantity != 0 || level.value != 0)
        books_.OpenStock(row.child("RowData").attribute("value").value(), level, std::string(kStockOpened));
    }
  }
  // The bills and credits of each vendor from before the books: what it
  // has open that no document holds.
  void OpenThePayables(const std::set<std::string>& documents) {
    for (const auto& [name, listId] : vendors_) {
      pugi::xml_document open = Query(Wrapped("BillToPayQueryRq", ById("PayeeEntityRef", listId)));
      for (const pugi::xpath_node found : open.select_nodes("//BillToPay | //CreditToApply")) {
        const pugi::xml_node payable = found.node();
        const std::string txnId = payable.child_value("TxnID");
        // Payables that are documents of the sample are posted later by the replay, so entering
        // them here would count them twice.
        if (documents.contains(txnId)) continue;
        const bool bill = std::string_view(payable.name()) == "BillToPay";
        const Cents amount = AmountIn(payable, bill ? "AmountDue" : "CreditRemaining");
        // What is owed goes in as positive and a credit as negative: 25.00 remaining on a credit
        // becomes -2500. The TxnID goes along because payments name what they settle by it.
        books_.OpenName(listId, false, bill ? amount : -amount, payable.child_value("TxnDate"), txnId);
      }
    }
  }

  // ---- The documents, as read back ----

  std::vector<Line> SalesLines(const pugi::xml_node& ret) {
    std::vector<Line> lines;
    // Children are walked in document order, and the lines keep it.
    for (pugi::xml_node line : ret.children()) {
      const std::string tag = line.name();
      // A group such as InvoiceLineGroupRet is handed on as one line with item and quantity only.
      // The lines the product wrote inside it are not read; the books have the members from
      // KnowTheItems, so a wrong member line shows as a difference.
      if (tag.ends_with("LineGroupRet")) {
        lines.push_back({.item = NameIn(line, "ItemGroupRef"), .quantity = QuantityIn(line)});
      } else if (tag.ends_with("LineRet")) {
        Line read{.item = NameIn(line, "ItemRef"), .quantity = QuantityIn(line)};
        // A line without an item is treated as a service, which keeps ItemNamed from being asked
        // for an empty name and still lets the amount through.
        const ItemKind kind = read.item.empty() ? ItemKind::Service : books_.ItemNamed(read.item).kind;
        // The product's figures for subtotals and discounts are left unread, so the books must
        // work them out from the item's kind and rate.
        if (kind != ItemKind::Subtotal && kind != ItemKind::Discount) read.amount = AmountIn(line, "Amount");
        lines.push_back(read);
      }
    }
    return lines;
  }
  std::vector<Line> PurchaseLines(const pugi::xml_node& ret) {
    std::vector<Line> lines;
    for (pugi::xml_node line : ret.children()) {
      const std::string tag = line.name();
      // The designated initializers here and below must follow the order in which Line declares
      // its fields, or they do not compile.
      if (tag == "ExpenseLineRet")
        lines.push_back({.account = Key(line, "AccountRef"),
                         .amount = AmountIn(line, "Amount"),
                         .customer = Id(line, "CustomerRef")});
      if (tag == "ItemLineRet")
        lines.push_back(
            {.item = NameIn(line, "ItemRef"), .amount = AmountIn(line, "Amount"), .quantity = QuantityIn(line)});
    }
    return lines;
  }
  std::vector<Application> Applied(const pugi::xml_node& ret) {
    std::vector<Application> applied;
    // Each application names the document it settles by TxnID, the same identifier under which the
    // replay keeps documents. Without a discount the account key stays empty.
    for (pugi::xml_node application : ret.children("AppliedToTxnRet")) {
      Application read{.document = application.child_value("TxnID"),
                       .paid = AmountIn(application, "Amount"),
                       .discount = AmountIn(application, "DiscountAmount"),
                       .discountAccount = Key(application, "DiscountAccountRef")};
      applied.push_back(read);
    }
    return applied;
  }

  // A document as the rules read it, from what the product answers of it.
  Document Read(const std::string& type, const pugi::xml_node& ret) {
    Document document{.type = type, .date = ret.child_value("TxnDate"), .dueDate = ret.child_value("DueDate")};
    // The first reference present decides whose document it is. A type with none of the three,
    // such as a journal entry, ends up with an empty name.
    const char* nameRef = ret.child("CustomerRef") ? "CustomerRef"
                          : ret.child("VendorRef") ? "VendorRef"
                                                   : "PayeeEntityRef";
    document.name = Id(ret, nameRef);
    document.openOn = Key(ret, ret.child("ARAccountRef") ? "ARAccountRef" : "APAccountRef");
    document.taxItem = NameIn(ret, "ItemSalesTaxRef");
    // The first reference that resolves to a known account wins, and the later ones are then
    // skipped.
    for (const char* account : {"DepositToAccountRef", "AccountRef", "BankAccountRef", "CreditCardAccountRef"})
      if (document.account.empty()) document.account = Key(ret, account);
    if (type == "Invoice" || type == "CreditMemo" || type == "SalesReceipt") document.lines = SalesLines(ret);
    // A charge has no line elements: the record is itself the one line, so a line is made from its
    // head.
    if (type == "Charge")
      document.lines = {
          {.item = NameIn(ret, "ItemRef"), .amount = AmountIn(ret, "Amount"), .quantity = QuantityIn(ret)}};
    // The prefix takes in CreditCardCharge and CreditCardCredit but not BillPaymentCreditCard, and
    // Check is compared whole, so the bill payment and sales tax checks stay out.
    if (type == "Check" || type.starts_with("CreditCard") || type == "Bill" || type == "VendorCredit" ||
        type == "ItemReceipt")
      document.lines = PurchaseLines(ret);
    // The total is read separately since the amounts applied need not add up to all that was
    // received.
    if (type == "ReceivePayment") document.total = AmountIn(ret, "TotalAmount");
    document.applied = Applied(ret);
    if (type == "JournalEntry")
      for (pugi::xml_node line : ret.children()) {
        const std::string tag = line.name();
        if (tag == "JournalDebitLine" || tag == "JournalCreditLine")
          document.lines.push_back({.account = Key(line, "AccountRef"),
                                    .amount = (tag == "JournalDebitLine" ? 1 : -1) * AmountIn(line, "Amount"),
                                    .customer = Id(line, "EntityRef")});
      }
    if (type == "Deposit") {
      for (pugi::xml_node line : ret.children("DepositLineRet")) {
        // A line with a TxnID moves money from a document already received and is kept by that
        // identifier alone; any other line names its own account and amount.
        if (line.child("TxnID"))
          document.deposited.push_back(line.child_value("TxnID"));
        else
          document.lines.push_back({.account = Key(line, "AccountRef"),
                                    .amount = AmountIn(line, "Amount"),
                                    .customer = Id(line, "EntityRef")});
      }
      if (pugi::xml_node cashBack = ret.child("CashBackInfoRet"))
        document.cashBack = {.account = Key(cashBack, "AccountRef"), .amount = AmountIn(cashBack, "Amount")};
    }
    if (type == "SalesTaxPaymentCheck")
      for (pugi::xml_node line : ret.children("SalesTaxPaymentCheckLineRet"))
        document.lines.push_back({.amount = AmountIn(line, "Amount")});
    if (type == "InventoryAdjustment")
      for (pugi::xml_node line : ret.children("InventoryAdjustmentLineRet"))
        document.lines.push_back({.item = NameIn(line, "ItemRef"),
                                  .quantity = CentsOf(line.child_value("QuantityDifference")) / 100,
                                  .moved = AmountIn(line, "ValueDifference")});
    return document;
  }

  // Every posting document, in the order the sample made them, after the
  // payables from before the books.
  void ReplayTheDocuments() {
    std::vector<std::pair<std::string, std::pair<std::string, Document>>> documents;
    for (const char* type : kPosting) {
      // Asks by type name, for example InvoiceQueryRq. Without IncludeLineItems the answers would
      // lack the lines that the postings are made of.
      pugi::xml_document answer =
          Query(Wrapped(std::string(type) + "QueryRq", "<IncludeLineItems>true</IncludeLineItems>"));
      for (pugi::xml_node ret : answer.first_child().children()) {
        const std::string txnId = ret.child_value("TxnID");
        documents.push_back({txnId, {txnId, Read(type, ret)}});
      }
    }
    // The identifiers count up in the order they were given: longer ones later.
    std::sort(documents.begin(), documents.end(), [](const auto& a, const auto& b) {
      // Comparing length first orders identifiers as numbers: 9F comes before 100, while plain
      // text order would put 100 first.
      return std::pair{a.first.size(), a.first} < std::pair{b.first.size(), b.first};
    });
    std::set<std::string> ids;
    for (const auto& [order, kept] : documents) ids.insert(order);
    // Needs the full set of identifiers, so it waits for all types to be read, and it runs before
    // the documents because a payment among them may settle one of these older payables.
    OpenThePayables(ids);
    for (const auto& [order, kept] : documents) books_.Keep(kept.first, kept.second);
  }

  SecondBooks books_;
  std::map<std::string, std::string> keys_;  // an account's key by its full name and by its ListID
  std::map<std::string, std::string> ids_;   // a name's ListID by its full name
  // Each vendor's ListID by its name, apart from ids_ because OpenThePayables asks for vendors
  // only.
  std::map<std::string, std::string> vendors_;
};

// The order of the first five calls is fixed. Names come before balances, accounts before the
// items that refer to them, and items and opening stock before the documents that move them.
TEST_F(SampleDocumentsTest, TheSamplesReportsAreWhatItsDocumentsPost) {
  KnowTheNames();
  OpenTheBooks();
  KnowTheItems();
  OpenTheStock();
  ReplayTheDocuments();

  std::map<std::string, Cents> trial;
  pugi::xml_document rows;
  rows.load_string(Report("GeneralSummary", "TrialBalance", {}, kReadOn).c_str());
  for (pugi::xml_node row : rows.select_node("//ReportData").node().children("DataRow"))
    trial[row.child("ColData").attribute("value").value()] +=
        CentsOf(row.find_child_by_attribute("ColData", "colID", "2").attribute("value").value()) -
        CentsOf(row.find_child_by_attribute("ColData", "colID", "3").attribute("value").value());
  // An account that stands at zero says nothing about the postings, and its mere presence in the
  // report must not count as a difference.
  std::erase_if(trial, [](const auto& entry) { return entry.second == 0; });
  // Differences gives text, so comparing it with an empty string makes a failure print the entries
  // that disagree.
  EXPECT_EQ(Differences(trial, books_.TrialBalance("Accrual", std::string(kReadOn), std::string(kYearStart))), "")
      << "the trial balance";

  std::map<std::string, Cents> names;
  for (const char* query : {"<CustomerQueryRq><ActiveStatus>All</ActiveStatus></CustomerQueryRq>",
                            "<VendorQueryRq><ActiveStatus>All</ActiveStatus></VendorQueryRq>"}) {
    pugi::xml_document answer = Query(query);
    for (pugi::xml_node ret : answer.first_child().children())
      if (const Cents balance = AmountIn(ret, "Balance"); balance != 0) names[ret.child_value("ListID")] = balance;
  }
  std::map<std::string, Cents> second = books_.NameBalances();
  // Zero balances were not collected from the product above, so they are dropped from the second
  // books as well; otherwise each settled name would show as missing.
  std::erase_if(second, [](const auto& entry) { return entry.second == 0; });
  EXPECT_EQ(Differences(names, second), "") << "the names' balances";

  std::map<std::string, Cents> stock;
  std::map<std::string, Cents> expected;
  pugi::xml_document items = Query("<ItemQueryRq><ActiveStatus>All</ActiveStatus></ItemQueryRq>");
  for (pugi::xml_node ret : items.first_child().children()) {
    // Only stocked items answer with a quantity on hand, so this leaves services, charges, taxes
    // and the like out of the comparison.
    if (!ret.child("QuantityOnHand")) continue;
    const std::string item = ret.child_value("FullName");
    // Quantities in hundredths, as they read.
    stock[item + " quantity"] = CentsOf(ret.child_value("QuantityOnHand"));
    stock[item + " value"] = AmountIn(ret, "TotalValue");
    // Brought to hundredths to match the product's side: 12 in stock is 1200 on both.
    expected[item + " quantity"] = books_.StockOf(item).quantity * 100;
    expected[item + " value"] = books_.StockOf(item).value;
  }
  EXPECT_EQ(Differences(stock, expected), "") << "the stock";
}

}  // namespace
}  // namespace pellamor::fenwold::test_support::books
