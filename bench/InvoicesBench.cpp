// The invoices, by the checks' method (bench/README.md; the counter `ratio`
// is how many times more CPU the library spends):
//   GetAllPrepared   GetAll of 10,000 invoices of five lines each from a
//                    prepared response  vs  pugixml parsing it
//   GetAllReadLines  the same, then every invoice's totals and every line's
//                    item, quantity and amount read  vs  pugixml parsing it;
//                    `requests` counts what the GetAll and the reads sent,
//                    with the company's Items empty (/0) and loaded (/1):
//                    the query alone, else the run stops
//   CommitStored     a commit of 1,000 new invoices of three lines each, each
//                    stored by the product  vs  the request written by hand from
//                    structs, the answer parsed
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>

#include "bench/BenchSupport.h"
#include "bench/HeldLists.h"
#include "pellamor/base/Company.h"
#include "pellamor/base/CompanyCollections.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/lists/Accounts.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Items.h"
#include "pellamor/lists/SalesTaxCodes.h"
#include "pellamor/transactions/Invoices.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Dispatch.h"

namespace {

using namespace pellamor;
using namespace pellamor::bench_support;
using automation::Currency;
using automation::New;
using automation::Ref;
using automation::Variant;

constexpr int kInvoices = 10'000;
constexpr int kLinesEach = 5;
constexpr int kNewInvoices = 1'000;
// What a GetAll and the reads of every invoice's lines and totals send,
// whether the company's Items are empty or loaded: the query alone. Reading
// an invoice looks nothing up (pellamor/transactions/Invoice.h).
constexpr int64_t kRequestsOfAReadAll = 1;

// The items the lines take in turn, as the company's lists hold them.
struct ItemOnFile {
  const char* kind;
  const char* name;
  const char* price;
};
constexpr ItemOnFile kItems[] = {{"Service", "Consulting", "95.00"}, {"Inventory", "Paper Ream", "3.20"}};

std::string ItemRet(const ItemOnFile& item, int listID) {
  const std::string kind = std::string("Item") + item.kind;
  return "<" + kind + "Ret><ListID>" + std::to_string(listID) + "-1</ListID><Name>" + item.name + "</Name><FullName>" +
         item.name + "</FullName><IsActive>true</IsActive><SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef>"
         "<SalesOrPurchase><Price>" + item.price +
         "</Price><AccountRef><FullName>Sales</FullName></AccountRef></SalesOrPurchase></" + kind + "Ret>";
}

std::string LineRet(int invoice, int line) {
  const ItemOnFile& item = kItems[line % std::size(kItems)];
  const int quantity = 1 + line;
  return "<InvoiceLineRet><TxnLineID>" + std::to_string(invoice) + "-" + std::to_string(line) +
         "</TxnLineID><ItemRef><ListID>" + std::to_string(10 + line % static_cast<int>(std::size(kItems))) +
         "-1</ListID><FullName>" + item.name + "</FullName></ItemRef><Desc>" + item.name + "</Desc><Quantity>" +
         std::to_string(quantity) + "</Quantity><Rate>" + item.price + "</Rate><Amount>" +
         (Currency::Parse(item.price) * Currency::FromInteger(quantity)).ToString() +
         "</Amount><SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef></InvoiceLineRet>";
}

// An invoice of kLinesEach lines as the product answers it.
std::string InvoiceRet(int at) {
  const std::string id = std::to_string(at);
  std::string ret = "<InvoiceRet><TxnID>" + id +
                    "-1700000000</TxnID><TimeCreated>2024-01-09T08:00:00</TimeCreated><TimeModified>"
                    "2024-01-09T08:00:00</TimeModified><EditSequence>1700000000</EditSequence><TxnNumber>" +
                    id +
                    "</TxnNumber><CustomerRef><ListID>5-1</ListID><FullName>Dana Whitfield</FullName></CustomerRef>"
                    "<ARAccountRef><ListID>1-1</ListID><FullName>Accounts Receivable</FullName></ARAccountRef>"
                    "<TxnDate>2024-0" +
                    std::to_string(1 + at % 9) + "-1" + std::to_string(at % 10) + "</TxnDate><RefNumber>" +
                    std::to_string(10000 + at) +
                    "</RefNumber><BillAddress><Addr1>4 Elm Row</Addr1><City>Portby</City></BillAddress>"
                    "<DueDate>2024-12-31</DueDate><ItemSalesTaxRef><FullName>State Tax</FullName></ItemSalesTaxRef>"
                    "<Memo>Monthly work</Memo><IsPending>false</IsPending><Subtotal>398.40</Subtotal>"
                    "<SalesTaxPercentage>6.10</SalesTaxPercentage><SalesTaxTotal>24.30</SalesTaxTotal>"
                    "<AppliedAmount>0.00</AppliedAmount><BalanceRemaining>422.70</BalanceRemaining>"
                    "<IsPaid>false</IsPaid><CustomerSalesTaxCodeRef><FullName>Tax</FullName>"
                    "</CustomerSalesTaxCodeRef>";
  for (int line = 0; line < kLinesEach; ++line) ret += LineRet(at, line);
  return ret + "</InvoiceRet>";
}

const std::string& Response() {
  static const std::string response = [] {
    std::string rets;
    for (int at = 1; at <= kInvoices; ++at) rets += InvoiceRet(at);
    return QueryAnswerOf("Invoice", rets);
  }();
  return response;
}

void BM_GetAllPrepared(benchmark::State& state) { MeasureGetAllPrepared<Invoices>(state, Response(), kInvoices); }

// A product that answers the query its benchmark prepares and anything
// else with an empty message set, counting what it is sent.
class CountingProduct : public automation::Object {
public:
  void Prepare(std::string answer) { prepared_ = std::move(answer); }

  std::string ProcessRequest(const std::string& /*ticket*/, const std::string& /*request*/) {
    ++requests_;
    return prepared_.empty() ? "<?xml version=\"1.0\" ?><FWXML/>" : std::exchange(prepared_, {});
  }

  int64_t Requests() const noexcept { return requests_; }

  const automation::MemberTable* Members() const noexcept override {
    // clang-format off
    static const automation::MemberTable table(
        "CountingProduct", {automation::Method<&CountingProduct::ProcessRequest>("ProcessRequest")});
    // clang-format on
    return &table;
  }

private:
  std::string prepared_;
  int64_t requests_ = 0;
};

void ReadLinesAndTotals(Invoice& invoice) {
  benchmark::DoNotOptimize(invoice.Subtotal());
  benchmark::DoNotOptimize(invoice.SalesTaxTotal());
  benchmark::DoNotOptimize(invoice.BalanceRemaining());
  const Ref<txnItemLines> lines = invoice.ItemLines();
  for (const Ref<txnItemLine>& line : *lines) {
    benchmark::DoNotOptimize(line->Item().size());
    benchmark::DoNotOptimize(line->Quantity());
    benchmark::DoNotOptimize(line->Amount());
  }
}

// The GetAll into a new, empty collection (made, and the one before
// released, untimed before each iteration) and the reads, with the
// company's Items empty (argument 0) or holding the lines' items (1). A
// count of requests other than the query alone stops the run.
void BM_GetAllReadLines(benchmark::State& state) {
  const Ref<CountingProduct> product = New<CountingProduct>();
  UseInSession(product, "bench-ticket");
  const Ref<Company> company = New<Company>();
  if (state.range(0) == 1)
    Hold<Items>(*company, CompanyCollection::Items, {ItemRet(kItems[0], 10), ItemRet(kItems[1], 11)});
  Session().company = company;
  Ref<Invoices> invoices;
  int64_t requests = 0;
  MeasureAgainst(
      state,
      [&] {
        const int64_t before = product->Requests();
        if (invoices->GetAll() != kInvoices) std::abort();
        for (int32_t at = 1; at <= kInvoices; ++at) ReadLinesAndTotals(*invoices->Item(Variant(at)));
        requests = product->Requests() - before;
        if (requests != kRequestsOfAReadAll) std::abort();
      },
      [&] { ParseWithPugixml(Response()); },
      [&] {
        invoices = nullptr;
        invoices = New<Invoices>();
        product->Prepare(Response());
      });
  state.counters["requests"] = static_cast<double>(requests);
  state.counters["records"] = kInvoices;
  state.counters["lines"] = kInvoices * kLinesEach;
  Session().company = nullptr;
}

void AddNewInvoices(Invoices& master) {
  const Currency hours = Currency::FromInteger(3), reams = Currency::FromInteger(10);
  for (int at = 1; at <= kNewInvoices; ++at) {
    const Ref<Invoice> invoice = master.Add({.Customer = "Dana Whitfield", .RefNumber = std::to_string(20000 + at),
                                             .TxnDate = automation::Date::FromParts(2024, 5, 31),
                                             .ARAccount = "Accounts Receivable"});
    invoice->SetMemo("Invoice " + std::to_string(at));
    const Ref<txnItemLines> lines = invoice->ItemLines();
    lines->Add({.Item = "Consulting", .Quantity = hours});
    lines->Add({.Item = "Paper Ream", .Quantity = reams});
    lines->Add({.Description = "Thank you for your custom"});
  }
}

// A new invoice as a client holds it: a line of an item, or of text alone.
struct NewInvoiceLine {
  std::string item, description, quantity, rate, amount;
};
struct NewInvoice {
  std::string customer, arAccount, txnDate, refNumber;
  by_hand::Address billTo, shipTo;
  bool isPending;
  std::string poNumber, dueDate, fob, shipDate, memo;
  bool isToBePrinted;
  std::vector<NewInvoiceLine> lines;
};

NewInvoice NewInvoiceOf(const pugi::xml_node add) {
  using by_hand::ValueOf;
  NewInvoice invoice{ValueOf(add.child("CustomerRef"), "FullName"),
                     ValueOf(add.child("ARAccountRef"), "FullName"),
                     ValueOf(add, "TxnDate"),
                     ValueOf(add, "RefNumber"),
                     by_hand::AddressOf(add.child("BillAddress")),
                     by_hand::AddressOf(add.child("ShipAddress")),
                     ValueOf(add, "IsPending") == "1",
                     ValueOf(add, "PONumber"),
                     ValueOf(add, "DueDate"),
                     ValueOf(add, "FOB"),
                     ValueOf(add, "ShipDate"),
                     ValueOf(add, "Memo"),
                     ValueOf(add, "IsToBePrinted") == "1",
                     {}};
  for (const pugi::xml_node line : add.children("InvoiceLineAdd"))
    invoice.lines.push_back({ValueOf(line.child("ItemRef"), "FullName"), ValueOf(line, "Desc"),
                             ValueOf(line, "Quantity"), ValueOf(line, "Rate"), ValueOf(line, "Amount")});
  return invoice;
}

void AppendInvoiceLine(std::string& out, const NewInvoiceLine& line) {
  using by_hand::Element;
  if (line.item.empty()) return Element(out, "<InvoiceLineAdd><Desc>", line.description, "</Desc></InvoiceLineAdd>");
  Element(out, "<InvoiceLineAdd><ItemRef><FullName>", line.item, "</FullName></ItemRef>");
  Element(out, "<Desc>", line.description, "</Desc>");
  Element(out, "<Quantity>", line.quantity, "</Quantity>");
  Element(out, "<Rate>", line.rate, "</Rate>");
  Element(out, "<Amount>", line.amount, "</Amount></InvoiceLineAdd>");
}

// The request of the invoices' first commit written by hand, from their
// values.
class InvoiceAddsByHand {
public:
  explicit InvoiceAddsByHand(const std::string& request) {
    const pugi::xml_document document = by_hand::Parsed(request);
    for (const pugi::xml_node message : by_hand::MessagesOf(document))
      invoices_.push_back(NewInvoiceOf(message.child("InvoiceAdd")));
  }

  void AppendTo(std::string& out) const {
    out += kRequestStart;
    by_hand::AppendNumbered(out, invoices_, "<InvoiceAddRq requestID = \"", "\"><InvoiceAdd>",
                            "</InvoiceAdd></InvoiceAddRq>", &AppendAdd);
    out += kRequestEnd;
  }

private:
  static void AppendAdd(std::string& out, const NewInvoice& invoice) {
    using by_hand::Element;
    Element(out, "<CustomerRef><FullName>", invoice.customer, "</FullName></CustomerRef>");
    Element(out, "<ARAccountRef><FullName>", invoice.arAccount, "</FullName></ARAccountRef>");
    Element(out, "<TxnDate>", invoice.txnDate, "</TxnDate>");
    Element(out, "<RefNumber>", invoice.refNumber, "</RefNumber>");
    by_hand::AppendAddress(out, "<BillAddress>", invoice.billTo, "</BillAddress>");
    by_hand::AppendAddress(out, "<ShipAddress>", invoice.shipTo, "</ShipAddress>");
    by_hand::AppendFlag(out, "<IsPending>", invoice.isPending, "</IsPending>");
    Element(out, "<PONumber>", invoice.poNumber, "</PONumber>");
    Element(out, "<DueDate>", invoice.dueDate, "</DueDate>");
    Element(out, "<FOB>", invoice.fob, "</FOB>");
    Element(out, "<ShipDate>", invoice.shipDate, "</ShipDate>");
    Element(out, "<Memo>", invoice.memo, "</Memo>");
    by_hand::AppendFlag(out, "<IsToBePrinted>", invoice.isToBePrinted, "</IsToBePrinted>");
    for (const NewInvoiceLine& line : invoice.lines) AppendInvoiceLine(out, line);
  }

  std::vector<NewInvoice> invoices_;
};

// A company whose lists hold what a new invoice names: its customer, its
// receivables account, the lines' items, their tax code and income account;
// validation asks the product nothing.
void BM_CommitStored(benchmark::State& state) {
  PreparedProcessor::InstallInSession("<?xml version=\"1.0\" ?><FWXML/>");
  const Ref<Company> company = New<Company>();
  Hold<Accounts>(*company, CompanyCollection::Accounts,
                 {"<AccountRet><ListID>1-1</ListID><Name>Accounts Receivable</Name><FullName>Accounts Receivable"
                  "</FullName><IsActive>true</IsActive><AccountType>AccountsReceivable</AccountType></AccountRet>",
                  "<AccountRet><ListID>2-1</ListID><Name>Sales</Name><FullName>Sales</FullName><IsActive>true"
                  "</IsActive><AccountType>Income</AccountType></AccountRet>"});
  Hold<SalesTaxCodes>(*company, CompanyCollection::SalesTaxCodes,
                      {"<SalesTaxCodeRet><ListID>3-1</ListID><Name>Tax</Name><FullName>Tax</FullName>"
                       "<IsTaxable>true</IsTaxable></SalesTaxCodeRet>"});
  Hold<Customers>(*company, CompanyCollection::Customers,
                  {"<CustomerRet><ListID>5-1</ListID><Name>Dana Whitfield</Name><FullName>Dana Whitfield</FullName>"
                   "<IsActive>true</IsActive><BillAddress><Addr1>4 Elm Row</Addr1><City>Portby</City></BillAddress>"
                   "</CustomerRet>"});
  Hold<Items>(*company, CompanyCollection::Items, {ItemRet(kItems[0], 10), ItemRet(kItems[1], 11)});
  Session().company = company;
  const Ref<Invoices> master = New<Invoices>();
  MeasureCommitStored<InvoiceAddsByHand>(state, *master, "Invoice", &AddNewInvoices, &StoredTxnIdentity);
  Session().company = nullptr;
}

// Five iterations, after the cold call.
BENCHMARK(BM_GetAllPrepared)->Apply(TimedRuns);
BENCHMARK(BM_GetAllReadLines)->Arg(0)->Arg(1)->ArgName("Items")->Apply(TimedRuns);
BENCHMARK(BM_CommitStored)->Apply(TimedRuns);

}  // namespace

BENCHMARK_MAIN();
