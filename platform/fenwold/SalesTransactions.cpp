// Invoices: their adds and modifies. An invoice has a header
// (TransactionTypes), then its item lines, item group lines among them with
// the member lines the product writes from the group at the items' sales
// prices. The product computes its totals: the subtotal of its lines, the
// sales tax at the rate of its sales tax item on the taxable lines, and the
// balance that remains after the payments applied to it.
#include <string>

#include "platform/fenwold/FieldReader.h"
#include "platform/fenwold/Messages.h"
#include "platform/fenwold/TransactionLines.h"

namespace pellamor::fenwold {
namespace {

constexpr Version k2_1 = MakeVersion(2, 1);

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

constexpr LineFamily kInvoiceLines = {kLineForms, "InvoiceLineRet", "Rate", &SalesPriceOfItem, true};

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

// amount times percent per cent, to the cent.
int64_t PercentOf(int64_t amount, int64_t percent) {
  const int64_t hundredths = Extended(amount, percent) / 100;
  const int64_t half = hundredths < 0 ? -50 : 50;
  return (hundredths + half) / 100 * 100;
}

// Sets the totals the product keeps in the header of ret from its lines.
void SetTotals(RequestContext& request, const TransactionType& type, pugi::xml_node ret,
               const pugi::xml_node& lines) {
  const int64_t subtotal = TotalOf(lines);
  const std::string rate = TaxRateOf(request, ret);
  const int64_t tax = PercentOf(TaxableAmount(request, lines), ParseAmount(rate).value_or(0));
  const int64_t applied = ParseAmount(ret.child_value("AppliedAmount")).value_or(0);
  const int64_t balance = Sum(Sum(subtotal, tax, "BalanceRemaining"), -applied, "BalanceRemaining");
  SetHeader(ret, type.header, "Subtotal", FormatAmount(subtotal));
  SetHeader(ret, type.header, "SalesTaxPercentage", rate);
  SetHeader(ret, type.header, "SalesTaxTotal", FormatAmount(tax));
  SetHeader(ret, type.header, "AppliedAmount", FormatAmount(applied));
  SetHeader(ret, type.header, "BalanceRemaining", FormatAmount(balance));
  SetHeader(ret, type.header, "IsPaid", balance == 0 ? "true" : "false");
}

// Writes the header and the lines of an add or modify into ret, after its
// identity elements, and keeps the invoice.
Status WriteAndKeep(MessageContext& message, const TransactionType& type, const pugi::xml_node& input,
                    const pugi::xml_node& stored, pugi::xml_node ret, bool inMod) {
  RequestContext& request = message.request;
  const pugi::xml_document lines = WriteLines(message, kInvoiceLines, type.name, input, stored, inMod);
  ComputedFields computed;
  if (!inMod) {
    computed["TxnDate"] = FormatDate(request.Now());
    computed["IsPending"] = "false";
    computed["IsToBePrinted"] = "false";
    // Numbering came with fwXML 2.1; an older request leaves the number to the user.
    if (request.version >= k2_1) computed["RefNumber"] = NextRefNumber(request, type.name);
  }
  const auto isIdentityOrLine = [&](std::string_view tag) {
    return (inMod && IsModIdentity(tag)) || LineFormOf(kInvoiceLines, tag, inMod) != nullptr;
  };
  FieldReader(message, type.name, inMod).Assemble(type.header, input, stored, ret, computed, isIdentityOrLine);
  if (!ret.child("CustomerRef")) Refuse("Invoice needs a CustomerRef.");
  SetTotals(request, type, ret, lines.document_element());
  for (pugi::xml_node line : lines.document_element().children()) ret.append_copy(line);
  KeepTransaction(message, type.name, ret);
  return Success();
}

}  // namespace

Status AnswerSalesAdd(MessageContext& message) { return AnswerTransactionAdd(message, &WriteAndKeep); }

Status AnswerSalesMod(MessageContext& message) { return AnswerTransactionMod(message, &WriteAndKeep); }

}  // namespace pellamor::fenwold
