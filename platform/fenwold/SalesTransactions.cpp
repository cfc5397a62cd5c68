// Invoices, sales receipts, credit memos, estimates and sales orders: their
// adds and modifies, one writer over a table of how each differs. A sales
// form has a header (TransactionTypes), the transactions linked to it, then
// its item lines, item group lines among them with the member lines the
// product writes from the group at the items' sales prices, percentage lines
// and lines of text. The product fills what an add leaves out from the
// customer, and computes the totals: the subtotal of its lines, the sales tax
// at the rate of its sales tax item on the taxable lines, and what follows
// from them in the header the type has: an invoice's balance after the
// payments applied to it, a credit memo's credit left by the payments that
// used it, the total of the others, and whether a sales order is fully
// invoiced. An invoice may be made from estimates and sales orders, which it
// then links to.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fenwold/FieldReader.h"
#include "platform/fenwold/Messages.h"
#include "platform/fenwold/TransactionLines.h"

namespace pellamor::fenwold {
namespace {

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

// The line forms of each sales type: its item lines and its group lines.
// clang-format off
constexpr LineForm kInvoiceForms[] = {
    {"InvoiceLine", LineSet::Item, LineKind::Item, &InvoiceLineFields, "ItemRef"},
    {"InvoiceLineGroup", LineSet::Item, LineKind::Group, &InvoiceLineGroupFields, "ItemGroupRef"},
};
constexpr LineForm kReceiptForms[] = {
    {"SalesReceiptLine", LineSet::Item, LineKind::Item, &InvoiceLineFields, "ItemRef"},
    {"SalesReceiptLineGroup", LineSet::Item, LineKind::Group, &InvoiceLineGroupFields, "ItemGroupRef"},
};
constexpr LineForm kCreditMemoForms[] = {
    {"CreditMemoLine", LineSet::Item, LineKind::Item, &InvoiceLineFields, "ItemRef"},
    {"CreditMemoLineGroup", LineSet::Item, LineKind::Group, &InvoiceLineGroupFields, "ItemGroupRef"},
};
constexpr LineForm kEstimateForms[] = {
    {"EstimateLine", LineSet::Item, LineKind::Item, &EstimateLineFields, "ItemRef"},
    {"EstimateLineGroup", LineSet::Item, LineKind::Group, &InvoiceLineGroupFields, "ItemGroupRef"},
};
constexpr LineForm kSalesOrderForms[] = {
    {"SalesOrderLine", LineSet::Item, LineKind::Item, &SalesOrderLineFields, "ItemRef"},
    {"SalesOrderLineGroup", LineSet::Item, LineKind::Group, &InvoiceLineGroupFields, "ItemGroupRef"},
};
// clang-format on

constexpr LineFamily SalesLines(std::span<const LineForm> forms, std::string_view memberTag) {
  return {forms, memberTag, "Rate", &SalesPriceOfItem, true, &PricePercentOfItem, true};
}

// How a sales type differs from the invoice beyond its header, whose fields
// say the rest: what the product computes is what the header holds.
struct SalesForm {
  std::string_view type;
  LineFamily lines;
  // Whether one added at fwXML 2.1 or later without a number takes the next.
  bool numbered = false;
  // The types an add may name in a LinkToTxnID, to be made from them.
  std::span<const std::string_view> madeFrom = {};
};

constexpr std::string_view kInvoiceMadeFrom[] = {"Estimate", "SalesOrder"};
// clang-format off
constexpr SalesForm kSalesForms[] = {
    {"Invoice", SalesLines(kInvoiceForms, "InvoiceLineRet"), true, kInvoiceMadeFrom},
    {"SalesReceipt", SalesLines(kReceiptForms, "SalesReceiptLineRet")},
    {"CreditMemo", SalesLines(kCreditMemoForms, "CreditMemoLineRet")},
    {"Estimate", SalesLines(kEstimateForms, "EstimateLineRet")},
    {"SalesOrder", SalesLines(kSalesOrderForms, "SalesOrderLineRet"), true},
};
// clang-format on

const SalesForm& FormOf(const TransactionType& type) {
  return *std::find_if(std::begin(kSalesForms), std::end(kSalesForms),
                       [&](const SalesForm& form) { return form.type == type.name; });
}

bool HasField(const TransactionType& type, std::string_view tag) {
  return std::any_of(type.header.begin(), type.header.end(), [&](const FieldSpec& field) { return field.tag == tag; });
}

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

// The sum of the amounts of the lines (and members of group lines) that bear sales tax.
int64_t TaxableAmount(RequestContext& request, const SalesForm& form, const pugi::xml_node& lines) {
  int64_t taxable = 0;
  const std::string path = ".//" + std::string(form.lines.memberTag);
  for (const pugi::xpath_node found : lines.select_nodes(path.c_str())) {
    const pugi::xml_node line = found.node();
    if (IsTaxable(request, line))
      taxable = Sum(taxable, ParseAmount(line.child_value("Amount")).value_or(0), "SalesTaxTotal");
  }
  return taxable;
}

// The sales tax items whose tax a sale collects: the members of the group
// its ItemSalesTaxRef names, else that item; none when it names none. A
// reference to an item that is neither fails the message.
std::vector<StoredRecord> TaxItemsOf(RequestContext& request, std::string_view type, const pugi::xml_node& ret) {
  const auto item = request.records.ById(ret.child("ItemSalesTaxRef").child_value("ListID"));
  if (!item) return {};
  if (item->type == "ItemSalesTax") return {*item};
  if (item->type != "ItemSalesTaxGroup") throw MessageFailed(InvalidReference("ItemSalesTaxRef", item->fullName, type));
  std::vector<StoredRecord> members;
  const pugi::xml_document group = ParseStored(*item);
  for (pugi::xml_node member : group.document_element().children("ItemSalesTaxRef"))
    if (auto found = request.records.ById(member.child_value("ListID")); found && found->type == "ItemSalesTax")
      members.push_back(std::move(*found));
  return members;
}

// A sales tax item's rate, as a percentage.
int64_t TaxRateOf(const StoredRecord& taxItem) {
  return ParseAmount(ParseStored(taxItem).document_element().child_value("TaxRate")).value_or(0);
}

// The rate, as a percentage, a sale collects: the sum of its tax items' rates.
int64_t TaxRateOf(RequestContext& request, std::string_view type, const pugi::xml_node& ret) {
  int64_t rate = 0;
  for (const StoredRecord& item : TaxItemsOf(request, type, ret)) rate = Sum(rate, TaxRateOf(item), "SalesTaxPercentage");
  return rate;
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

// Sets what an invoice or a statement charge still owes from what it owes
// in all (an invoice its totals, a charge its amount) and its links.
void SetBalance(const TransactionType& type, pugi::xml_node ret) {
  const int64_t applied = AppliedTo(ret);
  const int64_t owed = HasField(type, "Subtotal")
                           ? Sum(AmountOf(ret, "Subtotal"), AmountOf(ret, "SalesTaxTotal"), "BalanceRemaining")
                           : AmountOf(ret, "Amount");
  const int64_t balance = Sum(owed, applied, "BalanceRemaining");
  if (HasField(type, "AppliedAmount")) SetHeader(ret, type.header, "AppliedAmount", FormatAmount(applied));
  SetHeader(ret, type.header, "BalanceRemaining", FormatAmount(balance));
  SetHeader(ret, type.header, "IsPaid", balance == 0 ? "true" : "false");
}

// Sets a credit memo's credit still open: its total, less what the payments
// linked to it applied of it.
void SetCreditRemaining(const TransactionType& type, pugi::xml_node ret) {
  SetHeader(ret, type.header, "CreditRemaining",
            FormatAmount(Sum(AmountOf(ret, "TotalAmount"), AppliedTo(ret), "CreditRemaining")));
}

// Sets what follows from the links of ret in the fields its type has.
void SetOpenAmount(const TransactionType& type, pugi::xml_node ret) {
  if (HasField(type, "CreditRemaining")) SetCreditRemaining(type, ret);
  if (HasField(type, "BalanceRemaining")) SetBalance(type, ret);
}

// Links the transaction txnId of the type to the payment applied, which takes
// amount off what it holds open.
void LinkApplied(RequestContext& request, std::string_view typeName, std::string_view txnId,
                 const pugi::xml_node& applied, int64_t amount) {
  const TransactionType& type = *FindTransactionType(typeName);
  pugi::xml_document doc;
  pugi::xml_node ret = request.transactions.Require(type.name, txnId, doc);
  LinkTransaction(ret, applied, "AMTTYPE", -amount);
  SetOpenAmount(type, ret);
  Touch(request, ret);
  request.transactions.Save(type.name, ret);
}

// Drops the links of the transaction txnId of the type to appliedTxnId,
// which gives back what they took off.
void UnlinkApplied(RequestContext& request, std::string_view typeName, std::string_view txnId,
                   std::string_view appliedTxnId) {
  const TransactionType& type = *FindTransactionType(typeName);
  pugi::xml_document doc;
  const auto loaded = request.transactions.Load(type.name, txnId, doc);
  if (!loaded) return;
  pugi::xml_node ret = *loaded;
  for (pugi::xml_node link = ret.child("LinkedTxn"); link;) {
    const pugi::xml_node next = link.next_sibling("LinkedTxn");
    if (std::string_view(link.child_value("TxnID")) == appliedTxnId) ret.remove_child(link);
    link = next;
  }
  SetOpenAmount(type, ret);
  Touch(request, ret);
  request.transactions.Save(type.name, ret);
}

constexpr std::string_view kCreditMemo = "CreditMemo";

// The quantity of a sales order's line, which is one when it gives none.
int64_t Ordered(const pugi::xml_node& orderLine) {
  return ParseAmount(orderLine.child_value("Quantity")).value_or(10'000);
}

// The quantity of a sales order's line that no invoice has taken yet.
int64_t OpenQuantity(const pugi::xml_node& orderLine) {
  return std::max<int64_t>(0, Ordered(orderLine) - AmountOf(orderLine, "Invoiced"));
}

bool IsClosed(const pugi::xml_node& element) {
  return std::string_view(element.child_value("IsManuallyClosed")) == "true";
}

// A sales order is fully invoiced when every item line not closed by hand
// is, members of group lines among them.
void SetFullyInvoiced(const TransactionType& type, pugi::xml_node order) {
  bool invoiced = true;
  for (const pugi::xpath_node found : order.select_nodes(".//SalesOrderLineRet[ItemRef]"))
    if (OpenQuantity(found.node()) > 0 && !IsClosed(found.node())) invoiced = false;
  SetHeader(order, type.header, "IsFullyInvoiced", invoiced ? "true" : "false");
}

// A sales order counts what its invoices took of each line as Invoiced.
constexpr OrderCount kSalesOrderCount = {
    "SalesOrder", "SalesOrderLineRet", "Invoiced", &SalesOrderLineFields, "InvoiceLineRet", &Ordered,
    &SetFullyInvoiced};

// What the subtotal lines among lines sum, which their lines count already.
int64_t SubtotalLinesAmount(RequestContext& request, const pugi::xml_node& lines) {
  int64_t amount = 0;
  for (pugi::xml_node line : lines.children())
    if (IsSubtotalLine(request, line)) amount = Sum(amount, AmountOf(line, "Amount"), "Subtotal");
  return amount;
}

// Sets the totals the product keeps in the header of ret from its lines,
// and what follows from them in the fields its type has.
void SetTotals(RequestContext& request, const TransactionType& type, pugi::xml_node ret, const pugi::xml_node& lines) {
  const SalesForm& form = FormOf(type);
  const int64_t rate = TaxRateOf(request, type.name, ret);
  const int64_t subtotal = Sum(TotalOf(lines), -SubtotalLinesAmount(request, lines), "Subtotal");
  const int64_t tax = PercentOf(TaxableAmount(request, form, lines), rate);
  const int64_t total = Sum(subtotal, tax, "TotalAmount");
  SetHeader(ret, type.header, "Subtotal", FormatAmount(subtotal));
  SetHeader(ret, type.header, "SalesTaxPercentage", FormatRate(rate));
  SetHeader(ret, type.header, "SalesTaxTotal", FormatAmount(tax));
  if (HasField(type, "TotalAmount")) SetHeader(ret, type.header, "TotalAmount", FormatAmount(total));
  SetOpenAmount(type, ret);
}

// ---- Percentage lines ----

// The percentage an item charges on the lines above it: a discount's rate,
// or an other charge's percentage price; nothing for an item priced by unit.
std::optional<int64_t> PercentOfItem(const StoredRecord& item) {
  return item.type == "ItemDiscount" ? PercentAt(item, ".//DiscountRatePercent") : PricePercentOfItem(item);
}

// A subtotal line's amount is the sum of the lines above it back to the
// subtotal line before it. A percentage line's amount is its RatePercent
// (else its item's percentage) of the line just above it, a group by its
// total, a subtotal by its sum, as the library computes it (a discount of
// several lines follows a subtotal). A discount item takes it off; any other
// item adds it. Such a line has no Rate.
void SetAmountsFromLinesAbove(RequestContext& request, pugi::xml_node lines) {
  int64_t previous = 0;
  int64_t sinceSubtotal = 0;
  for (pugi::xml_node line : lines.children()) {
    if (IsSubtotalLine(request, line)) {
      pugi::xml_node amount = line.child("Amount") ? line.child("Amount") : line.append_child("Amount");
      amount.text() = FormatAmount(sinceSubtotal).c_str();
      previous = std::exchange(sinceSubtotal, 0);
      continue;
    }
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
    sinceSubtotal = Sum(sinceSubtotal, previous, "Amount");
  }
}

// ---- What the customer gives an invoice ----

// The customer's values that an add which leaves them out takes, where its
// type has them: sale element, customer element.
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
    if (value && !ret.child(tag) && HasField(type, tag)) InsertHeader(ret, type.header, tag, value);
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

// The day a sale dated `dated` falls due on terms: standard terms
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

// An invoice and a credit memo are kept on an accounts-receivable account:
// the one they name, which must be one, else the company's first.
void SetReceivablesAccount(RequestContext& request, const TransactionType& type, pugi::xml_node ret) {
  if (type.accountType.empty()) return;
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

// ---- What an invoice is made from ----

// The estimates and sales orders an add names in its LinkToTxnID elements,
// as its request is read: it takes in every line of an estimate, and of an
// order each item line not closed for what no invoice has taken of it yet,
// made from that line; then each lists the other as linked, and the order's
// lines count what was invoiced.
class MadeFrom {
public:
  MadeFrom(MessageContext& message, const SalesForm& form) : message_(message), form_(form) {}

  // The request as the line writer is to read it: LinkToTxnID elements
  // replaced by the lines they bring in.
  pugi::xml_node Read(const pugi::xml_node& input) {
    pugi::xml_node given = input_.append_copy(input);
    if (form_.madeFrom.empty()) return given;
    std::vector<pugi::xml_node> links;
    for (pugi::xml_node element : given.children("LinkToTxnID")) links.push_back(element);
    for (pugi::xml_node link : links) {
      const std::string txnId = LeafText(link);
      if (!sources_.contains(txnId)) TakeIn(txnId, given);
      given.remove_child(link);
    }
    return given;
  }

  // Lists in ret each transaction it was made from.
  void AppendLinks(pugi::xml_node ret) const {
    for (const auto& [txnId, source] : sources_)
      LinkTransaction(ret, source.doc.document_element(), "QUANTYPE", source.amount);
  }

  // The new lines made from an order's lines.
  const LineSources& Sources() const { return lineSources_; }

  // Each transaction made from lists ret as linked to it.
  void UpdateSources(const pugi::xml_node& ret) {
    RequestContext& request = message_.request;
    for (auto& [txnId, source] : sources_) {
      pugi::xml_node other = source.doc.document_element();
      LinkTransaction(other, ret, "QUANTYPE", source.amount);
      Touch(request, other);
      request.transactions.Save(source.type, other);
    }
  }

private:
  struct Source {
    std::string type;
    pugi::xml_document doc;
    int64_t amount = 0;
  };

  Source& SourceOf(const std::string& txnId) {
    if (const auto found = sources_.find(txnId); found != sources_.end()) return found->second;
    Source source;
    source.type = LoadLinkedTransaction(message_.request, form_.madeFrom, txnId, form_.type, source.doc);
    return sources_.emplace(txnId, std::move(source)).first->second;
  }

  void TakeIn(const std::string& txnId, pugi::xml_node given) {
    Source& source = SourceOf(txnId);
    pugi::xml_node other = source.doc.document_element();
    const bool order = source.type == "SalesOrder";
    if (order && IsClosed(other)) throw MessageFailed(InvalidReference("TxnID", txnId, form_.type));
    for (pugi::xml_node line : other.children()) {
      const std::string_view tag = line.name();
      const bool group = tag.ends_with("LineGroupRet");
      if (!group && !tag.ends_with("LineRet")) continue;
      if (order && (group || !line.child("ItemRef") || IsClosed(line) || OpenQuantity(line) == 0)) continue;
      pugi::xml_node taken = NewLine(given, group, line);
      if (order) {
        const int64_t open = OpenQuantity(line);
        SetChild(taken, "Quantity", FormatDecimals(open));
        lineSources_[taken] = {txnId, line.child_value("TxnLineID")};
        source.amount = Sum(source.amount, Extended(AmountOf(line, "Rate"), open), "Amount");
      } else {
        source.amount = Sum(source.amount, AmountOf(line, group ? "TotalAmount" : "Amount"), "Amount");
      }
    }
  }

  // A new line of the add with what the line taken in gives of the fields a
  // line of the add has; its amount follows from its rate.
  pugi::xml_node NewLine(pugi::xml_node given, bool group, const pugi::xml_node& from) const {
    const LineKind kind = group ? LineKind::Group : LineKind::Item;
    const LineForm& form = *std::find_if(form_.lines.forms.begin(), form_.lines.forms.end(),
                                         [&](const LineForm& candidate) { return candidate.kind == kind; });
    pugi::xml_node line = given.append_child((std::string(form.stem) + "Add").c_str());
    for (const FieldSpec& field : form.fields()) {
      const std::string tag(field.tag);
      const bool priced = tag == "Amount" && from.child("Rate");
      if ((field.use & kInAdd) != 0 && !priced)
        if (const pugi::xml_node value = from.child(tag.c_str())) line.append_copy(value);
    }
    return line;
  }

  static void SetChild(pugi::xml_node line, const char* tag, const std::string& text) {
    pugi::xml_node element = line.child(tag);
    if (!element) element = line.append_child(tag);
    element.text() = text.c_str();
  }

  MessageContext& message_;
  const SalesForm& form_;
  pugi::xml_document input_;
  std::map<std::string, Source> sources_;
  LineSources lineSources_;
};

// Writes the header and the lines of an add or modify into ret, after its
// identity elements, and keeps the sale.
Status WriteAndKeep(MessageContext& message, const TransactionType& type, const pugi::xml_node& input,
                    const pugi::xml_node& stored, pugi::xml_node ret, bool inMod) {
  RequestContext& request = message.request;
  const SalesForm& form = FormOf(type);
  MadeFrom madeFrom(message, form);
  const pugi::xml_node given = inMod ? input : madeFrom.Read(input);
  pugi::xml_document lines = WriteLines(message, form.lines, type.name, given, stored, inMod, madeFrom.Sources());
  SetAmountsFromLinesAbove(request, lines.document_element());
  ComputedFields computed;
  if (!inMod) {
    computed["TxnDate"] = FormatDate(request.Now());
    computed["IsPending"] = "false";
    computed["IsToBePrinted"] = "false";
    computed["IsManuallyClosed"] = "false";
    // A new estimate is active unless the request says otherwise.
    computed["IsActive"] = "true";
  }
  const auto isIdentityOrLine = [&](std::string_view tag) {
    return (inMod && IsModIdentity(tag)) || LineFormOf(form.lines, tag, inMod) != nullptr;
  };
  // A receipt is paid into the undeposited funds unless it names its account.
  pugi::xml_document withAccount;
  const bool deposited = !inMod && HasField(type, "DepositToAccountRef");
  FieldReader(message, type.name, inMod)
      .Assemble(type.header, deposited ? WithDepositAccount(request, type.name, given, withAccount) : given, stored,
                ret, computed, isIdentityOrLine);
  if (!ret.child("CustomerRef")) Refuse(std::string(type.name) + " needs a CustomerRef.");
  if (!inMod) {
    // An older request leaves the number to the user. An empty RefNumber
    // gives none.
    if (form.numbered && !ret.child("RefNumber") && request.version >= NumberingVersion(request))
      SetHeader(ret, type.header, "RefNumber", NextRefNumber(request, type.name));
    TakeCustomerDefaults(request, type, ret);
    SetDueDate(request, type, ret);
  }
  SetReceivablesAccount(request, type, ret);
  for (pugi::xml_node link : stored.children("LinkedTxn")) ret.append_copy(link);
  madeFrom.AppendLinks(ret);
  SetTotals(request, type, ret, lines.document_element());
  for (pugi::xml_node line : lines.document_element().children()) ret.append_copy(line);
  if (HasField(type, "IsFullyInvoiced")) SetFullyInvoiced(type, ret);
  KeepTransaction(message, type.name, ret);
  madeFrom.UpdateSources(ret);
  MoveTaken(request, kSalesOrderCount, stored, ret);
  return Success();
}

}  // namespace

Status AnswerSalesAdd(MessageContext& message) { return AnswerTransactionAdd(message, &WriteAndKeep); }

Status AnswerSalesMod(MessageContext& message) { return AnswerTransactionMod(message, &WriteAndKeep); }

void GiveBackToSalesOrders(RequestContext& request, const pugi::xml_node& ret) {
  LeaveSources(request, kSalesOrderCount, ret);
}

void ApplyToInvoice(RequestContext& request, std::string_view type, std::string_view invoiceTxnId,
                    const pugi::xml_node& applied, int64_t amount) {
  LinkApplied(request, type, invoiceTxnId, applied, amount);
}

void WithdrawFromInvoice(RequestContext& request, std::string_view type, std::string_view invoiceTxnId,
                         std::string_view appliedTxnId) {
  UnlinkApplied(request, type, invoiceTxnId, appliedTxnId);
}

void UseCredit(RequestContext& request, std::string_view creditTxnId, const pugi::xml_node& payment, int64_t amount) {
  LinkApplied(request, kCreditMemo, creditTxnId, payment, amount);
}

void GiveBackCredit(RequestContext& request, std::string_view creditTxnId, std::string_view paymentTxnId) {
  UnlinkApplied(request, kCreditMemo, creditTxnId, paymentTxnId);
}

std::vector<TaxDue> SalesTaxDue(RequestContext& request, std::string_view typeName, const pugi::xml_node& ret) {
  const int64_t total = AmountOf(ret, "SalesTaxTotal");
  const std::vector<StoredRecord> items = TaxItemsOf(request, typeName, ret);
  if (items.empty()) return {{{}, total}};
  const int64_t taxable = TaxableAmount(request, FormOf(*FindTransactionType(typeName)), ret);
  std::vector<TaxDue> dues;
  int64_t left = total;
  for (const StoredRecord& item : items) {
    const std::string agency = ParseStored(item).document_element().child("TaxVendorRef").child_value("ListID");
    const int64_t due = &item == &items.back() ? left : PercentOf(taxable, TaxRateOf(item));
    dues.push_back({agency, due});
    left = Sum(left, -due, "SalesTaxTotal");
  }
  return dues;
}

}  // namespace pellamor::fenwold
