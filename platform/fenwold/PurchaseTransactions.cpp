// Bills, vendor credits, item receipts and purchase orders: their adds and
// modifies. A bill, a credit and a receipt have a header (TransactionTypes),
// the transactions linked to them, then expense lines and item lines as a
// check has; the product computes their total from their lines and keeps,
// after the lines, what a bill or a credit leaves open (all of it until
// payments apply to it). A purchase order has lines of its own, whose
// received quantities rise as bills and receipts receive them: a bill or a
// receipt that names the order (LinkToTxnID) receives every line still open,
// an item line that names an order's line (LinkToTxn) that line, and both
// transactions then list each other as linked; deleted or voided, the bill
// or receipt gives back what it received (GiveBackToOrders). A bill that
// names an item receipt takes in the receipt's lines, which it then posts in
// the receipt's stead (Postings.cpp).
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/fenwold/FieldReader.h"
#include "platform/fenwold/Messages.h"
#include "platform/fenwold/TransactionLines.h"

namespace pellamor::fenwold {
namespace {

// clang-format off
constexpr LineForm kOrderLineForms[] = {
    {"PurchaseOrderLine", LineSet::Item, LineKind::Item, &PurchaseOrderLineFields, "ItemRef"},
    {"PurchaseOrderLineGroup", LineSet::Item, LineKind::Group, &PurchaseOrderLineGroupFields, "ItemGroupRef"},
};
// clang-format on

// An order's line left without a rate is priced at its item's cost.
constexpr LineFamily kOrderLines = {kOrderLineForms, "PurchaseOrderLineRet", "Rate", &CostOfItem, true};

// How the bill, the vendor credit and the item receipt differ.
struct PurchaseRules {
  std::string_view type;
  const char* totalTag;  // the sum of the lines
  bool keepsOpenAmount;  // what a bill or a credit leaves open, after its lines
  bool hasPaidFlag;
  std::span<const std::string_view> receives;  // the types a LinkToTxnID may name
};

constexpr std::string_view kBillReceives[] = {"PurchaseOrder", "ItemReceipt"};
constexpr std::string_view kReceiptReceives[] = {"PurchaseOrder"};
// clang-format off
constexpr PurchaseRules kPurchaseRules[] = {
    {"Bill", "AmountDue", true, true, kBillReceives},
    {"VendorCredit", "CreditAmount", true, false, {}},
    {"ItemReceipt", "TotalAmount", false, false, kReceiptReceives},
};
// clang-format on

const PurchaseRules& RulesOf(const TransactionType& type) {
  return *std::find_if(std::begin(kPurchaseRules), std::end(kPurchaseRules),
                       [&](const PurchaseRules& rules) { return rules.type == type.name; });
}

std::string Suffixed(std::string_view stem, std::string_view suffix) { return std::string(stem) + std::string(suffix); }

int64_t AmountOf(const pugi::xml_node& parent, const char* tag) {
  return ParseAmount(parent.child_value(tag)).value_or(0);
}

// Whether ret lists the transaction txnId as linked to it.
bool IsLinked(const pugi::xml_node& ret, std::string_view txnId) {
  for (pugi::xml_node link : ret.children("LinkedTxn"))
    if (txnId == link.child_value("TxnID")) return true;
  return false;
}

// The quantity of an order's line not yet received.
int64_t OpenQuantity(const pugi::xml_node& orderLine) {
  return std::max<int64_t>(0, AmountOf(orderLine, "Quantity") - AmountOf(orderLine, "ReceivedQuantity"));
}

// An order is fully received when every line not closed by hand is.
void SetFullyReceived(const TransactionType& type, pugi::xml_node order) {
  bool received = true;
  for (pugi::xml_node line : order.children("PurchaseOrderLineRet"))
    if (OpenQuantity(line) > 0 && std::string_view(line.child_value("IsManuallyClosed")) != "true") received = false;
  SetHeader(order, type.header, "IsFullyReceived", received ? "true" : "false");
}

int64_t OrderedQuantity(const pugi::xml_node& orderLine) { return AmountOf(orderLine, "Quantity"); }

// A purchase order counts what its receipts and bills took of each line as
// its ReceivedQuantity.
constexpr OrderCount kPurchaseOrderCount = {
    "PurchaseOrder", "PurchaseOrderLineRet", "ReceivedQuantity", &PurchaseOrderLineFields, "ItemLineRet",
    &OrderedQuantity, &SetFullyReceived};

// The transactions a bill or a receipt links to as its request is read: the
// request's lines with those its links bring in, and what each link takes.
class Receiving {
public:
  Receiving(MessageContext& message, const PurchaseRules& rules, const pugi::xml_node& stored, bool inMod)
      : message_(message), rules_(rules), stored_(stored), inMod_(inMod) {}

  // The request as the line writer is to read it: LinkToTxnID elements
  // replaced by the lines they bring in, and each line that links to an
  // order's line given the item, description, cost and quantity of that line
  // where it gives none of its own.
  pugi::xml_node Read(const pugi::xml_node& input) {
    pugi::xml_node given = input_.append_copy(input);
    std::vector<pugi::xml_node> links;
    for (pugi::xml_node element : given.children("LinkToTxnID")) links.push_back(element);
    for (pugi::xml_node link : links) {
      const std::string txnId = LeafText(link);
      given.remove_child(link);
      if (!IsLinked(stored_, txnId)) TakeIn(txnId, given);
    }
    const std::string itemLine = LineTag("ItemLine");
    for (pugi::xml_node line : given.children(itemLine.c_str()))
      if (pugi::xml_node link = line.child("LinkToTxn")) {
        if (IsNewLine(line)) ReceiveLine(link, line);
        line.remove_child(link);
      }
    return given;
  }

  // Lists in ret, before its lines, the transactions it was linked to and
  // those it links to now.
  void AppendLinks(pugi::xml_node ret) const {
    for (pugi::xml_node link : stored_.children("LinkedTxn")) ret.append_copy(link);
    for (const auto& [txnId, source] : sources_)
      LinkTransaction(ret, source.doc.document_element(), "QUANTYPE", source.amount);
  }

  // The new lines that receive an order's lines.
  const LineSources& Sources() const { return lineSources_; }

  // Each transaction linked to anew lists ret as linked to it; the lines
  // received of an order take their quantities after (MoveTaken).
  void UpdateSources(const pugi::xml_node& ret) {
    RequestContext& request = message_.request;
    for (auto& [txnId, source] : sources_) {
      pugi::xml_node other = source.doc.document_element();
      if (source.type == "PurchaseOrder") SetFullyReceived(*FindTransactionType(source.type), other);
      LinkTransaction(other, ret, "QUANTYPE", source.amount);
      Touch(request, other);
      request.transactions.Save(source.type, other);
      PostTransaction(request, source.type, other);
    }
  }

private:
  struct Source {
    std::string type;
    pugi::xml_document doc;
    int64_t amount = 0;
  };

  std::string LineTag(std::string_view stem) const { return Suffixed(stem, inMod_ ? "Mod" : "Add"); }

  bool IsNewLine(const pugi::xml_node& line) const {
    return !inMod_ || std::string_view(line.child_value("TxnLineID")) == "-1";
  }

  // The transaction txnId, of a type the rules let a LinkToTxnID name, once.
  Source& SourceOf(const std::string& txnId) {
    if (const auto found = sources_.find(txnId); found != sources_.end()) return found->second;
    Source source;
    source.type = LoadLinkedTransaction(message_.request, rules_.receives, txnId, rules_.type, source.doc);
    return sources_.emplace(txnId, std::move(source)).first->second;
  }

  // Brings in what a LinkToTxnID names: an order's open lines, a receipt's lines.
  void TakeIn(const std::string& txnId, pugi::xml_node given) {
    Source& source = SourceOf(txnId);
    const pugi::xml_node other = source.doc.document_element();
    if (source.type == "PurchaseOrder") {
      for (pugi::xml_node orderLine : other.children("PurchaseOrderLineRet")) {
        if (OpenQuantity(orderLine) == 0 || std::string_view(orderLine.child_value("IsManuallyClosed")) == "true")
          continue;
        pugi::xml_node line = NewLine(given, "ItemLine");
        pugi::xml_node link = line.append_child("LinkToTxn");
        AppendText(link, "TxnID", txnId);
        AppendText(link, "TxnLineID", orderLine.child_value("TxnLineID"));
        ReceiveLine(link, line);
        line.remove_child(link);
      }
      return;
    }
    source.amount = AmountOf(other, "TotalAmount");
    for (pugi::xml_node line : other.children()) {
      const std::string_view tag = line.name();
      if (tag != "ExpenseLineRet" && tag != "ItemLineRet" && tag != "ItemGroupLineRet") continue;
      pugi::xml_node copy = NewLine(given, tag.substr(0, tag.size() - 3));
      for (pugi::xml_node field : line.children()) {
        const std::string_view name = field.name();
        if (name != "TxnLineID" && name != "IsPrintItemsInGroup" && name != "TotalAmount" && name != "ItemLineRet")
          copy.append_copy(field);
      }
    }
  }

  pugi::xml_node NewLine(pugi::xml_node given, std::string_view stem) const {
    pugi::xml_node line = given.append_child(LineTag(stem).c_str());
    if (inMod_) AppendText(line, "TxnLineID", "-1");
    return line;
  }

  // An item line that receives the order's line its LinkToTxn names.
  void ReceiveLine(const pugi::xml_node& link, pugi::xml_node line) {
    const std::string txnId = RequiredText(link, "TxnID");
    const std::string lineId = RequiredText(link, "TxnLineID");
    Source& source = SourceOf(txnId);
    if (source.type != "PurchaseOrder") throw MessageFailed(InvalidReference("TxnID", txnId, rules_.type));
    pugi::xml_node orderLine;
    for (pugi::xml_node candidate : source.doc.document_element().children("PurchaseOrderLineRet"))
      if (lineId == candidate.child_value("TxnLineID")) orderLine = candidate;
    if (!orderLine) throw MessageFailed(InvalidReference("TxnLineID", lineId, rules_.type));
    const auto fill = [&](const char* tag, const char* from) {
      if (!line.child(tag) && orderLine.child(from)) line.insert_copy_before(orderLine.child(from), link).set_name(tag);
    };
    fill("ItemRef", "ItemRef");
    fill("Desc", "Desc");
    if (!line.child("Quantity")) AppendText(line, "Quantity", FormatDecimals(OpenQuantity(orderLine)));
    if (!line.child("Amount")) fill("Cost", "Rate");
    fill("CustomerRef", "CustomerRef");
    fill("ClassRef", "ClassRef");
    const int64_t quantity = AmountOf(line, "Quantity");
    lineSources_[line] = {txnId, lineId};
    source.amount = Sum(source.amount, Extended(AmountOf(orderLine, "Rate"), quantity), "Amount");
  }

  MessageContext& message_;
  const PurchaseRules& rules_;
  pugi::xml_node stored_;
  bool inMod_;
  pugi::xml_document input_;
  std::map<std::string, Source> sources_;
  LineSources lineSources_;
};

// What a bill or a credit leaves open: its total, less what was paid or
// applied before it was modified.
std::string OpenAmountOf(const PurchaseRules& rules, const pugi::xml_node& stored, int64_t total) {
  const int64_t settled = stored ? AmountOf(stored, rules.totalTag) - AmountOf(stored, "OpenAmount") : 0;
  return FormatAmount(Sum(total, -settled, "OpenAmount"));
}

// Writes the header, the links and the lines of a bill, a credit or a
// receipt into ret, after its identity elements, and keeps it.
Status WritePurchase(MessageContext& message, const TransactionType& type, const pugi::xml_node& input,
                     const pugi::xml_node& stored, pugi::xml_node ret, bool inMod) {
  RequestContext& request = message.request;
  const PurchaseRules& rules = RulesOf(type);
  Receiving receiving(message, rules, stored, inMod);
  pugi::xml_node given = receiving.Read(input);
  if (!inMod && !given.child("APAccountRef"))
    if (const std::string account = DefaultPayablesAccount(request); !account.empty())
      given.append_child("APAccountRef").append_child("ListID").text() = account.c_str();
  const pugi::xml_document lines =
      WriteLines(message, ExpenseAndItemLines(), type.name, given, stored, inMod, receiving.Sources());
  const int64_t total = TotalOf(lines.document_element());
  ComputedFields computed{{rules.totalTag, FormatAmount(total)}};
  if (!inMod) computed["TxnDate"] = FormatDate(request.Now());
  const auto isIdentityOrLine = [&](std::string_view tag) {
    return (inMod && IsModIdentity(tag)) || LineFormOf(ExpenseAndItemLines(), tag, inMod) != nullptr;
  };
  FieldReader(message, type.name, inMod).Assemble(type.header, given, stored, ret, computed, isIdentityOrLine);
  if (!ret.child("VendorRef")) Refuse(std::string(type.name) + " needs a VendorRef.");
  RequireAccountType(request, type, ret);
  const std::string open = OpenAmountOf(rules, stored, total);
  if (rules.hasPaidFlag) {
    if (!ret.child("DueDate")) SetHeader(ret, type.header, "DueDate", ret.child_value("TxnDate"));
    SetHeader(ret, type.header, "IsPaid", ParseAmount(open).value_or(0) == 0 ? "true" : "false");
  }
  receiving.AppendLinks(ret);
  for (pugi::xml_node line : lines.document_element().children()) ret.append_copy(line);
  if (rules.keepsOpenAmount) AppendText(ret, "OpenAmount", open);
  // A receipt the bill takes in gives up its stock first: the bill's lines
  // move it from what is on hand without it.
  receiving.UpdateSources(ret);
  KeepTransaction(message, type.name, ret);
  if (rules.keepsOpenAmount) KeepOpenAmount(request, type.name, ret);
  MoveTaken(request, kPurchaseOrderCount, stored, ret);
  return Success();
}

// Writes the header and the lines of a purchase order into ret, after its
// identity elements, and keeps it. An order added at fwXML 2.1 or later
// without a number takes the next one.
Status WriteOrder(MessageContext& message, const TransactionType& type, const pugi::xml_node& input,
                  const pugi::xml_node& stored, pugi::xml_node ret, bool inMod) {
  RequestContext& request = message.request;
  const pugi::xml_document lines = WriteLines(message, kOrderLines, type.name, input, stored, inMod);
  ComputedFields computed{{"TotalAmount", FormatAmount(TotalOf(lines.document_element()))}};
  if (!inMod) {
    computed["TxnDate"] = FormatDate(request.Now());
    computed["IsToBePrinted"] = "false";
    computed["IsManuallyClosed"] = "false";
  }
  const auto isIdentityOrLine = [&](std::string_view tag) {
    return (inMod && IsModIdentity(tag)) || LineFormOf(kOrderLines, tag, inMod) != nullptr;
  };
  FieldReader(message, type.name, inMod).Assemble(type.header, input, stored, ret, computed, isIdentityOrLine);
  if (!ret.child("VendorRef")) Refuse("PurchaseOrder needs a VendorRef.");
  if (!inMod && !ret.child("RefNumber") && request.version >= NumberingVersion(request))
    SetHeader(ret, type.header, "RefNumber", NextRefNumber(request, type.name));
  for (pugi::xml_node link : stored.children("LinkedTxn")) ret.append_copy(link);
  for (pugi::xml_node line : lines.document_element().children()) ret.append_copy(line);
  SetFullyReceived(type, ret);
  KeepTransaction(message, type.name, ret);
  return Success();
}

Status WriteAndKeep(MessageContext& message, const TransactionType& type, const pugi::xml_node& input,
                    const pugi::xml_node& stored, pugi::xml_node ret, bool inMod) {
  const auto write = type.name == "PurchaseOrder" ? &WriteOrder : &WritePurchase;
  return write(message, type, input, stored, ret, inMod);
}

}  // namespace

void GiveBackToOrders(RequestContext& request, const pugi::xml_node& ret) {
  LeaveSources(request, kPurchaseOrderCount, ret);
}

Status AnswerPurchaseAdd(MessageContext& message) { return AnswerTransactionAdd(message, &WriteAndKeep); }

Status AnswerPurchaseMod(MessageContext& message) { return AnswerTransactionMod(message, &WriteAndKeep); }

}  // namespace pellamor::fenwold
