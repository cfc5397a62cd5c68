// Invoices: their adds and modifies. An invoice has a header
// (TransactionTypes), the transactions linked to it, then its item lines,
// item group lines among them with the member lines the product writes from
// the group at the items' sales prices, and percentage lines. The product
// fills what an add leaves out from the customer, and computes the totals:
// the subtotal of its lines, the sales tax at the rate of its sales tax item
// on the taxable lines, and the balance that remains after the payments
// applied to it.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/fenwold/FieldReader.h"
#include "platform/fenwold/Messages.h"
#include "platform/fenwold/TransactionLines.h"

namespace pellamor::fenwold {
namespace {

constexpr LineForm kLineForms[] = {
    {"InvoiceLine", LineSet::Item, LineKind::Item, &InvoiceLineFields, "ItemRef"},
    {"InvoiceLineGroup", LineSet::Item, LineKind::Group, &InvoiceLineGroupFields, "ItemGroupRef"},
};

// What a customer pays for an item: its sales price, else its one price.
int64_t SalesPriceOfItem(const StoredRecord& item) {
  const pugi::xml_document doc = ParseStored(item);
  for (const char* path : {".//SalesPrice", ".//SalesOrPurchase/Price"})
    if (const pugi::xml_node price = doc.select_node(path).node())
      return ParseAmount(price.child_value()).value_or(0);
  return 0;
}

// The percentage an item's stored record holds at `path`, when it holds one.
std::optional<int64_t> PercentAt(const StoredRecord& item, const char* path) {
  const pugi::xml_document doc = ParseStored(item);
  const pugi::xml_node percent = doc.select_node(path).node();
  return percent ? ParseAmount(percent.child_value()) : std::nullopt;
}

// The percentage an item is priced by, when it is: an other charge's.
std::optional<int64_t> PricePercentOfItem(const StoredRecord& item) {
  return PercentAt(item, ".//SalesOrPurchase/PricePercent");
}

constexpr LineFamily kInvoiceLines = {kLineForms,        "InvoiceLineRet", "Rate", &SalesPriceOfItem, true,
                                      &PricePercentOfItem, true};

// Whether the sales tax code that a reference element names is taxable.
bool IsTaxableCode(RequestContext& request, const pugi::xml_node& reference) {
  const auto code = request.records.ById(reference.child_value("ListID"));
  return code && std::string_view(ParseStored(*code).document_element().child_value("IsTaxable")) == "true";
}

// Whether a line (an item line, or a member of a group line) bears sales
// tax: by the tax code it names, else by its item's.
bool IsTaxable(RequestContext& request, const pugi::xml_node& line) {
  if (const pugi::xml_node code = line.child("SalesTaxCodeRef")) return IsTaxableCode(request, code);
  const auto item = request.records.ById(line.child("ItemRef").child_value("ListID"));
  if (!item) return false;
  const pugi::xml_document doc = ParseStored(*item);
  const pugi::xml_node code = doc.document_element().child("SalesTaxCodeRef");
  return code && IsTaxableCode(request, code);
}

// The sum of the amounts of the lines that bear sales tax.
int64_t TaxableAmount(RequestContext& request, const pugi::xml_node& lines) {
  int64_t taxable = 0;
  for (const pugi::xpath_node found : lines.select_nodes(".//InvoiceLineRet")) {
    const pugi::xml_node line = found.node();
    if (IsTaxable(request, line))
      taxable = Sum(taxable, ParseAmount(line.child_value("Amount")).value_or(0), "SalesTaxTotal");
  }
  return taxable;
}

// The rate, as a percentage, of the sales tax item an invoice names; none names 0.
std::string TaxRateOf(RequestContext& request, const pugi::xml_node& ret) {
  const auto item = request.records.ById(ret.child("ItemSalesTaxRef").child_value("ListID"));
  const std::string rate = item ? ParseStored(*item).document_element().child_value("TaxRate") : "";
  return rate.empty() ? FormatRate(0) : rate;
}

int64_t AmountOf(const pugi::xml_node& element, const char* tag) {
  return ParseAmount(element.child_value(tag)).value_or(0);
}

// What the payments and credits linked to an invoice applied to it: the sum
// of their links' amounts, which are negative, as the product lists them.
int64_t AppliedTo(const pugi::xml_node& ret) {
  int64_t applied = 0;
  for (pugi::xml_node link : ret.children("LinkedTxn"))
    if (std::string_view(link.child_value("LinkType")) == "AMTTYPE")
      applied = Sum(applied, AmountOf(link, "Amount"), "AppliedAmount");
  return applied;
}

// Sets what an invoice still owes from its totals and its links.
void SetBalance(const TransactionType& type, pugi::xml_node ret) {
  const int64_t applied = AppliedTo(ret);
  const int64_t owed = Sum(AmountOf(ret, "Subtotal"), AmountOf(ret, "SalesTaxTotal"), "BalanceRemaining");
  const int64_t balance = Sum(owed, applied, "BalanceRemaining");
  SetHeader(ret, type.header, "AppliedAmount", FormatAmount(applied));
  SetHeader(ret, type.header, "BalanceRemaining", FormatAmount(balance));
  SetHeader(ret, type.header, "IsPaid", balance == 0 ? "true" : "false");
}

// Sets the totals the product keeps in the header of ret from its lines.
void SetTotals(RequestContext& request, const TransactionType& type, pugi::xml_node ret,
               const pugi::xml_node& lines) {
  const std::string rate = TaxRateOf(request, ret);
  const int64_t tax = PercentOf(TaxableAmount(request, lines), ParseAmount(rate).value_or(0));
  SetHeader(ret, type.header, "Subtotal", FormatAmount(TotalOf(lines)));
  SetHeader(ret, type.header, "SalesTaxPercentage", rate);
  SetHeader(ret, type.header, "SalesTaxTotal", FormatAmount(tax));
  SetBalance(type, ret);
}

// ---- Percentage lines ----

// The percentage an item charges on the lines above it: a discount's rate,
// or an other charge's percentage price; nothing for an item priced by unit.
std::optional<int64_t> PercentOfItem(const StoredRecord& item) {
  return item.type == "ItemDiscount" ? PercentAt(item, ".//DiscountRatePercent") : PricePercentOfItem(item);
}

// A percentage line's amount is its RatePercent (else its item's percentage)
// of the line just above it, a group by its total, as the library computes
// it (a discount of several lines follows a subtotal). A discount item takes
// it off; any other item adds it. Such a line has no Rate.
void SetPercentageAmounts(RequestContext& request, pugi::xml_node lines) {
  int64_t previous = 0;
  for (pugi::xml_node line : lines.children()) {
    const auto item = line.child("ItemRef") ? request.records.ById(line.child("ItemRef").child_value("ListID"))
                                            : std::nullopt;
    std::optional<int64_t> percent = ParseAmount(line.child_value("RatePercent"));
    if (!percent && item) percent = PercentOfItem(*item);
    if (percent) {
      const int64_t amount = PercentOf(previous, *percent);
      const bool discount = item && item->type == "ItemDiscount";
      line.remove_child("Rate");
      if (!line.child("RatePercent")) {
        const pugi::xml_node next = line.child("ClassRef") ? line.child("ClassRef") : line.child("Amount");
        line.insert_child_before("RatePercent", next).text() = FormatRate(*percent).c_str();
      }
      line.child("Amount").text() = FormatAmount(discount ? -amount : amount).c_str();
    }
    previous = AmountOf(line, line.child("TotalAmount") ? "TotalAmount" : "Amount");
  }
}

// ---- What the customer gives an invoice ----

// The customer's values that an add which leaves them out takes: invoice
// element, customer element.
constexpr std::pair<const char*, const char*> kCustomerDefaults[] = {
    {"BillAddress", "BillAddress"},         {"ShipAddress", "ShipAddress"},
    {"TermsRef", "TermsRef"},               {"ItemSalesTaxRef", "ItemSalesTaxRef"},
    {"CustomerSalesTaxCodeRef", "SalesTaxCodeRef"},
};

void TakeCustomerDefaults(RequestContext& request, const TransactionType& type, pugi::xml_node ret) {
  const auto customer = request.records.ById(ret.child("CustomerRef").child_value("ListID"));
  if (!customer) return;
  const pugi::xml_document doc = ParseStored(*customer);
  for (const auto& [tag, customerTag] : kCustomerDefaults) {
    const pugi::xml_node value = doc.document_element().child(customerTag);
    if (value && !ret.child(tag)) InsertHeader(ret, type.header, tag, value);
  }
}

// The first day of a month; month 13 is January of the next year.
automation::Date FirstOfMonth(int year, int month) {
  return automation::Date::FromParts(year + (month - 1) / 12, (month - 1) % 12 + 1, 1);
}

// Day `day` of a month, or its last day when the month is shorter.
automation::Date DayOfMonth(int year, int month, int day) {
  const automation::Date wanted = FirstOfMonth(year, month).AddDays(std::max(day, 1) - 1);
  const automation::Date nextFirst = FirstOfMonth(year, month + 1);
  return wanted < nextFirst ? wanted : nextFirst.AddDays(-1);
}

// The day an invoice dated `dated` falls due on terms: standard terms
// StdDueDays after it; date-driven terms on their DayOfMonthDue of its month,
// or of the next month when it is dated DueNextMonthDays or fewer before that
// day, or after it.
automation::Date DueOn(const StoredRecord& terms, automation::Date dated) {
  const pugi::xml_document doc = ParseStored(terms);
  const pugi::xml_node ret = doc.document_element();
  const auto whole = [&](const char* tag) { return static_cast<int>(ParseInteger(ret.child_value(tag)).value_or(0)); };
  if (terms.type == "StandardTerms") return dated.AddDays(whole("StdDueDays"));
  const int day = whole("DayOfMonthDue");
  const automation::Date due = DayOfMonth(dated.Year(), dated.Month(), day);
  if (dated.AddDays(whole("DueNextMonthDays")) < due) return due;
  return DayOfMonth(dated.Year(), dated.Month() + 1, day);
}

// An add without a DueDate falls due as its terms say.
void SetDueDate(RequestContext& request, const TransactionType& type, pugi::xml_node ret) {
  if (ret.child("DueDate")) return;
  const auto terms = request.records.ById(ret.child("TermsRef").child_value("ListID"));
  const auto dated = ParseDate(ret.child_value("TxnDate"));
  if (terms && dated) SetHeader(ret, type.header, "DueDate", FormatDate(DueOn(*terms, *dated)));
}

// An invoice is owed on an accounts-receivable account: the one it names,
// which must be one, else the company's first.
void SetReceivablesAccount(RequestContext& request, const TransactionType& type, pugi::xml_node ret) {
  if (ret.child(std::string(type.accountRef).c_str())) return RequireAccountType(request, type, ret);
  Selection receivables;
  receivables.types = {"Account"};
  receivables.category = type.accountType;
  receivables.maxReturned = 1;
  request.records.Select(receivables, [&](const StoredRecord& account) {
    pugi::xml_document reference;
    InsertHeader(ret, type.header, "ARAccountRef", AppendReference(reference, "ARAccountRef", account));
    return false;
  });
}

// Writes the header and the lines of an add or modify into ret, after its
// identity elements, and keeps the invoice.
Status WriteAndKeep(MessageContext& message, const TransactionType& type, const pugi::xml_node& input,
                    const pugi::xml_node& stored, pugi::xml_node ret, bool inMod) {
  RequestContext& request = message.request;
  pugi::xml_document lines = WriteLines(message, kInvoiceLines, type.name, input, stored, inMod);
  SetPercentageAmounts(request, lines.document_element());
  ComputedFields computed;
  if (!inMod) {
    computed["TxnDate"] = FormatDate(request.Now());
    computed["IsPending"] = "false";
    computed["IsToBePrinted"] = "false";
  }
  const auto isIdentityOrLine = [&](std::string_view tag) {
    return (inMod && IsModIdentity(tag)) || LineFormOf(kInvoiceLines, tag, inMod) != nullptr;
  };
  FieldReader(message, type.name, inMod).Assemble(type.header, input, stored, ret, computed, isIdentityOrLine);
  if (!ret.child("CustomerRef")) Refuse("Invoice needs a CustomerRef.");
  if (!inMod) {
    // An older request leaves the number to the user. An empty RefNumber
    // gives none.
    if (!ret.child("RefNumber") && request.version >= NumberingVersion(request))
      SetHeader(ret, type.header, "RefNumber", NextRefNumber(request, type.name));
    TakeCustomerDefaults(request, type, ret);
    SetDueDate(request, type, ret);
  }
  SetReceivablesAccount(request, type, ret);
  for (pugi::xml_node link : stored.children("LinkedTxn")) ret.append_copy(link);
  SetTotals(request, type, ret, lines.document_element());
  for (pugi::xml_node line : lines.document_element().children()) ret.append_copy(line);
  KeepTransaction(message, type.name, ret);
  return Success();
}

// ---- Sales receipts ----

constexpr LineForm kReceiptLineForms[] = {
    {"SalesReceiptLine", LineSet::Item, LineKind::Item, &InvoiceLineFields, "ItemRef"},
    {"SalesReceiptLineGroup", LineSet::Item, LineKind::Group, &InvoiceLineGroupFields, "ItemGroupRef"},
};

constexpr LineFamily kReceiptLines = {kReceiptLineForms, "SalesReceiptLineRet", "Rate", &SalesPriceOfItem, true};

// Writes a sales receipt: paid as it is entered, its total the sum of its
// lines, and kept in the undeposited funds unless it names the account it
// went to.
Status WriteReceiptAndKeep(MessageContext& message, const TransactionType& type, const pugi::xml_node& input,
                           const pugi::xml_node& stored, pugi::xml_node ret, bool inMod) {
  RequestContext& request = message.request;
  const pugi::xml_document lines = WriteLines(message, kReceiptLines, type.name, input, stored, inMod);
  const std::string total = FormatAmount(TotalOf(lines.document_element()));
  ComputedFields computed{{"Subtotal", total}, {"TotalAmount", total}};
  if (!inMod) computed["TxnDate"] = FormatDate(request.Now());
  const auto isIdentityOrLine = [&](std::string_view tag) {
    return (inMod && IsModIdentity(tag)) || LineFormOf(kReceiptLines, tag, inMod) != nullptr;
  };
  pugi::xml_document withAccount;
  FieldReader(message, type.name, inMod)
      .Assemble(type.header, inMod ? input : WithDepositAccount(input, withAccount), stored, ret, computed,
                isIdentityOrLine);
  if (!ret.child("CustomerRef")) Refuse("SalesReceipt needs a CustomerRef.");
  for (pugi::xml_node line : lines.document_element().children()) ret.append_copy(line);
  KeepTransaction(message, type.name, ret);
  return Success();
}

}  // namespace

Status AnswerSalesReceiptAdd(MessageContext& message) { return AnswerTransactionAdd(message, &WriteReceiptAndKeep); }

Status AnswerSalesAdd(MessageContext& message) { return AnswerTransactionAdd(message, &WriteAndKeep); }

Status AnswerSalesMod(MessageContext& message) { return AnswerTransactionMod(message, &WriteAndKeep); }

// The link goes after the invoice's other links, before its lines.
void ApplyToInvoice(RequestContext& request, std::string_view invoiceTxnId, const pugi::xml_node& applied,
                    int64_t amount) {
  const TransactionType& type = *FindTransactionType("Invoice");
  pugi::xml_document doc;
  pugi::xml_node invoice = request.transactions.Require(type.name, invoiceTxnId, doc);
  const auto isLine = [&](const pugi::xml_node& child) {
    return std::find(type.lines.begin(), type.lines.end(), std::string_view(child.name())) != type.lines.end();
  };
  const pugi::xml_node firstLine = invoice.find_child(isLine);
  pugi::xml_node link =
      firstLine ? invoice.insert_child_before("LinkedTxn", firstLine) : invoice.append_child("LinkedTxn");
  std::string appliedType = applied.name();
  appliedType.resize(appliedType.size() - std::string_view("Ret").size());
  AppendText(link, "TxnID", applied.child_value("TxnID"));
  AppendText(link, "TxnType", appliedType);
  AppendText(link, "TxnDate", applied.child_value("TxnDate"));
  if (*applied.child_value("RefNumber")) AppendText(link, "RefNumber", applied.child_value("RefNumber"));
  AppendText(link, "LinkType", "AMTTYPE");
  AppendText(link, "Amount", FormatAmount(-amount));
  SetBalance(type, invoice);
  Touch(request, invoice);
  request.transactions.Save(type.name, invoice);
}

void WithdrawFromInvoice(RequestContext& request, std::string_view invoiceTxnId, std::string_view appliedTxnId) {
  const TransactionType& type = *FindTransactionType("Invoice");
  pugi::xml_document doc;
  const auto loaded = request.transactions.Load(type.name, invoiceTxnId, doc);
  if (!loaded) return;
  pugi::xml_node invoice = *loaded;
  for (pugi::xml_node link = invoice.child("LinkedTxn"); link;) {
    const pugi::xml_node next = link.next_sibling("LinkedTxn");
    if (std::string_view(link.child_value("TxnID")) == appliedTxnId) invoice.remove_child(link);
    link = next;
  }
  SetBalance(type, invoice);
  Touch(request, invoice);
  request.transactions.Save(type.name, invoice);
}

}  // namespace pellamor::fenwold
