// Documents made from others, and what the orders among those count as
// taken of their lines (an invoice's of a sales order, a receipt's or a
// bill's of a purchase order). Each item line a document makes from an
// order's line remembers that line (its source, kept on the line's element
// and never answered), and an order's line counts as taken the quantities of
// the document lines made from it, whatever their item; a line of a document
// kept before lines remembered their sources takes by its item, as the
// product then did. A modify gives back what the document's lines took
// before and takes what they take now; a deletion or a void gives back, and
// the transactions the document was made from no longer list it.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/fenwold/Messages.h"

namespace pellamor::fenwold {
namespace {

int64_t AmountOf(const pugi::xml_node& element, const char* tag) {
  return ParseAmount(element.child_value(tag)).value_or(0);
}

// The attributes of a document line's element that name the order's line it was made from.
constexpr const char* kSourceTxnId = "madeFromTxnID";
constexpr const char* kSourceLineId = "madeFromTxnLineID";
// The attribute of a line kept before lines named their sources: it takes
// from the orders its document lists by its item, the first open line of the
// item first, and gives back to them the same way.
constexpr const char* kTakenByItem = "madeFromItem";
constexpr const char* kSourceAttributes[] = {kSourceTxnId, kSourceLineId, kTakenByItem};

bool IsClosed(const pugi::xml_node& line) { return std::string_view(line.child_value("IsManuallyClosed")) == "true"; }

std::string ItemOf(const pugi::xml_node& line) { return line.child("ItemRef").child_value("ListID"); }

// Moves quantity of the item between the order's lines and the document
// (sign +1: the document takes it, -1: gives it back).
void MoveByItem(const OrderCount& form, pugi::xml_node order, const std::string& item, int64_t quantity, int sign) {
  for (pugi::xml_node line : order.children(form.orderLine)) {
    if (quantity <= 0) return;
    if (ItemOf(line) != item || (sign > 0 && IsClosed(line))) continue;
    const int64_t taken = AmountOf(line, form.takenTag);
    const int64_t room = sign > 0 ? form.ordered(line) - taken : taken;
    const int64_t moved = std::min(quantity, room);
    if (moved <= 0) continue;
    SetHeader(line, form.lineFields(), form.takenTag, FormatDecimals(taken + sign * moved));
    quantity -= moved;
  }
}

// The line of the order whose TxnLineID is lineId; none when it holds none.
pugi::xml_node OrderLineOf(const OrderCount& form, const pugi::xml_node& order, std::string_view lineId) {
  for (pugi::xml_node line : order.children(form.orderLine))
    if (lineId == line.child_value("TxnLineID")) return line;
  return {};
}

// Whether the document of type documentType was made from transactions of type sourceType.
bool IsMadeFrom(std::string_view documentType, std::string_view sourceType) {
  const TransactionType* source = FindTransactionType(sourceType);
  return source && std::ranges::find(source->takenInBy, documentType) != source->takenInBy.end();
}

std::string_view TypeOf(const pugi::xml_node& ret) {
  const std::string_view tag = ret.name();
  return tag.substr(0, tag.size() - std::string_view("Ret").size());
}

// Whether ret lists the transaction txnId as linked to it.
bool Links(const pugi::xml_node& ret, std::string_view txnId) {
  return std::ranges::any_of(ret.children("LinkedTxn"),
                             [&](const pugi::xml_node& link) { return txnId == link.child_value("TxnID"); });
}

// Each transaction the document lists that it was made from, loaded and
// given to change; kept, touched, when change says it changed it.
template <typename Change>
void ChangeSources(RequestContext& request, const pugi::xml_node& document, Change change) {
  for (pugi::xml_node link : document.children("LinkedTxn")) {
    const std::string_view type = link.child_value("TxnType");
    pugi::xml_document doc;
    if (!IsMadeFrom(TypeOf(document), type) || !request.transactions.Load(type, link.child_value("TxnID"), doc)) continue;
    pugi::xml_node source = doc.document_element();
    if (!change(type, source)) continue;
    Touch(request, source);
    request.transactions.Save(type, source);
    PostTransaction(request, type, source);
  }
}

// The taken counts of an order's lines, in order.
std::vector<std::string> TakenOf(const OrderCount& form, const pugi::xml_node& order) {
  std::vector<std::string> taken;
  for (pugi::xml_node line : order.children(form.orderLine)) taken.emplace_back(line.child_value(form.takenTag));
  return taken;
}

// Moves the quantity of each line of the document made from a line of the
// order between that line and the document (sign +1: the document takes it,
// -1: gives it back).
void MoveLines(const OrderCount& form, pugi::xml_node order, const pugi::xml_node& document, int sign) {
  const std::string_view orderId = order.child_value("TxnID");
  for (pugi::xml_node line : document.children(form.documentLine)) {
    if (line.attribute(kTakenByItem)) MoveByItem(form, order, ItemOf(line), AmountOf(line, "Quantity"), sign);
    if (orderId != line.attribute(kSourceTxnId).value()) continue;
    pugi::xml_node orderLine = OrderLineOf(form, order, line.attribute(kSourceLineId).value());
    if (!orderLine) continue;
    const int64_t taken = Sum(AmountOf(orderLine, form.takenTag), sign * AmountOf(line, "Quantity"), form.takenTag);
    SetHeader(orderLine, form.lineFields(), form.takenTag, FormatDecimals(taken));
  }
}

}  // namespace

void MoveTaken(RequestContext& request, const OrderCount& form, const pugi::xml_node& before,
               const pugi::xml_node& after) {
  const pugi::xml_node document = after ? after : before;
  ChangeSources(request, document, [&](std::string_view type, pugi::xml_node order) {
    if (type != form.orderType) return false;
    const std::vector<std::string> was = TakenOf(form, order);
    const std::string orderId = order.child_value("TxnID");
    if (before && Links(before, orderId)) MoveLines(form, order, before, -1);
    if (after) MoveLines(form, order, after, 1);
    if (TakenOf(form, order) == was) return false;
    form.setFull(*FindTransactionType(type), order);
    return true;
  });
}

void LeaveSources(RequestContext& request, const OrderCount& form, const pugi::xml_node& document) {
  MoveTaken(request, form, document, {});
  const std::string txnId = document.child_value("TxnID");
  ChangeSources(request, document, [&](std::string_view, pugi::xml_node source) {
    std::vector<pugi::xml_node> links;
    for (pugi::xml_node link : source.children("LinkedTxn"))
      if (txnId == link.child_value("TxnID")) links.push_back(link);
    for (pugi::xml_node link : links) source.remove_child(link);
    return !links.empty();
  });
}

void KeepLineSource(pugi::xml_node line, const LineSource& source) {
  line.append_attribute(kSourceTxnId) = source.txnId.c_str();
  line.append_attribute(kSourceLineId) = source.txnLineId.c_str();
}

void CarryLineSource(const pugi::xml_node& from, pugi::xml_node to) {
  for (const char* name : kSourceAttributes)
    if (const pugi::xml_attribute kept = from.attribute(name)) to.append_copy(kept);
}

void DropLineSources(pugi::xml_node ret) {
  for (pugi::xml_node line : ret.children())
    for (const char* name : kSourceAttributes) line.remove_attribute(name);
}

bool KeepTakingByItem(pugi::xml_node document) {
  const bool madeFromOrders = std::ranges::any_of(document.children("LinkedTxn"), [&](const pugi::xml_node& link) {
    return IsMadeFrom(TypeOf(document), link.child_value("TxnType"));
  });
  if (!madeFromOrders) return false;
  bool marked = false;
  for (pugi::xml_node line : document.children()) {
    if (!line.child("ItemRef") || line.attribute(kSourceTxnId) || line.attribute(kTakenByItem)) continue;
    line.append_attribute(kTakenByItem) = "true";
    marked = true;
  }
  return marked;
}

bool IsTakenIn(const TransactionType& type, const pugi::xml_node& ret) {
  for (pugi::xml_node link : ret.children("LinkedTxn"))
    if (std::ranges::find(type.takenInBy, std::string_view(link.child_value("TxnType"))) != type.takenInBy.end())
      return true;
  return false;
}

}  // namespace pellamor::fenwold
