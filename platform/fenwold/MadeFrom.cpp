// Documents made from others, and what the orders among those count as
// taken of their lines (an invoice's of a sales order, a receipt's or a
// bill's of a purchase order). An order keeps only what each of its lines
// gave in all, not to whom: a document's item lines take their quantities
// from the order's lines of their items, first line first, each up to what
// it holds open and is not closed by hand; they give them back, first line
// first, up to what each line gave. A modify gives back what the document
// took before and takes what it takes now; a deletion or a void gives back,
// and the transactions the document was made from no longer list it.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/fenwold/Messages.h"

namespace pellamor::fenwold {
namespace {

int64_t AmountOf(const pugi::xml_node& element, const char* tag) {
  return ParseAmount(element.child_value(tag)).value_or(0);
}

bool IsClosed(const pugi::xml_node& line) { return std::string_view(line.child_value("IsManuallyClosed")) == "true"; }

std::string ItemOf(const pugi::xml_node& line) { return line.child("ItemRef").child_value("ListID"); }

// Moves quantity of the item between the order's lines and the document
// (sign +1: the document takes it, -1: gives it back).
void MoveQuantity(const OrderCount& form, pugi::xml_node order, const std::string& item, int64_t quantity,
                  int sign) {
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
  }
}

// The taken counts of an order's lines, in order.
std::vector<std::string> TakenOf(const OrderCount& form, const pugi::xml_node& order) {
  std::vector<std::string> taken;
  for (pugi::xml_node line : order.children(form.orderLine)) taken.emplace_back(line.child_value(form.takenTag));
  return taken;
}

void MoveLines(const OrderCount& form, pugi::xml_node order, const pugi::xml_node& document, int sign) {
  for (pugi::xml_node line : document.children(form.documentLine))
    MoveQuantity(form, order, ItemOf(line), AmountOf(line, "Quantity"), sign);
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

bool IsTakenIn(const TransactionType& type, const pugi::xml_node& ret) {
  for (pugi::xml_node link : ret.children("LinkedTxn"))
    if (std::ranges::find(type.takenInBy, std::string_view(link.child_value("TxnType"))) != type.takenInBy.end())
      return true;
  return false;
}

}  // namespace pellamor::fenwold
