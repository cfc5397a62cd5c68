// Inventory adjustments: their adds. Each line names an inventory item or
// an assembly and changes its quantity on hand, its value, or both: a
// QuantityAdjustment gives the change of quantity (or the new quantity),
// valued at the item's average cost; a ValueAdjustment gives the new
// quantity (or its change) and the new value, which sets a new average cost.
// The product keeps each line as the two differences it made, to the four
// decimals it keeps, and applies them to the item; a deleted adjustment
// takes them back.
#include <algorithm>
#include <iterator>
#include <string>

#include "platform/fenwold/FieldReader.h"
#include "platform/fenwold/Messages.h"
#include "platform/fenwold/TransactionLines.h"

namespace pellamor::fenwold {
namespace {

constexpr std::string_view kStockedItemTypes[] = {"ItemInventory", "ItemInventoryAssembly"};

int64_t AmountOf(const pugi::xml_node& element, const char* tag) {
  return ParseAmount(element.child_value(tag)).value_or(0);
}

// What an item holds: its quantity on hand and its average cost.
struct Stock {
  int64_t quantity = 0;
  int64_t averageCost = 0;

  static Stock Of(const pugi::xml_node& item) {
    return {AmountOf(item, "QuantityOnHand"), AmountOf(item, "AverageCost")};
  }
  int64_t Value() const { return Extended(quantity, averageCost); }
};

// Changes the item's quantity on hand by quantity and its value by value;
// its average cost becomes the new value over the new quantity, and stays
// what it was when no quantity remains.
void ApplyToItem(RequestContext& request, std::string_view itemId, int64_t quantity, int64_t value) {
  const auto item = request.records.ById(itemId);
  if (!item) return;
  pugi::xml_document doc = ParseStored(*item);
  pugi::xml_node ret = doc.document_element();
  const Stock before = Stock::Of(ret);
  Stock after{Sum(before.quantity, quantity, "QuantityOnHand"), before.averageCost};
  if (after.quantity != 0) {
    const auto cost = DivideAmounts(Sum(before.Value(), value, "NewValue"), after.quantity);
    if (!cost) throw MessageFailed(AmountOutOfRange("AverageCost"));
    after.averageCost = *cost;
  }
  const RecordType& type = *FindRecordType(item->type);
  SetHeader(ret, type.fields, "QuantityOnHand", FormatDecimals(after.quantity));
  SetHeader(ret, type.fields, "AverageCost", FormatDecimals(after.averageCost));
  request.records.Save(type, ret);
}

// The quantity a line's adjustment element gives: its change, or the new
// quantity less what is on hand.
int64_t QuantityChange(const pugi::xml_node& adjustment, const Stock& stock) {
  if (adjustment.child("QuantityDifference")) return AmountOf(adjustment, "QuantityDifference");
  if (adjustment.child("NewQuantity")) return Sum(AmountOf(adjustment, "NewQuantity"), -stock.quantity, "NewQuantity");
  Refuse(std::string(adjustment.name()) + " needs a QuantityDifference or a NewQuantity.");
}

// Reads one InventoryAdjustmentLineAdd, applies it to its item and writes
// its Ret into out.
void WriteLine(MessageContext& message, const pugi::xml_node& line, pugi::xml_node out) {
  RequestContext& request = message.request;
  pugi::xml_node itemRef, adjustment;
  for (pugi::xml_node element : line.children()) {
    const std::string_view tag = element.name();
    if (tag == "ItemRef" && !itemRef)
      itemRef = element;
    else if ((tag == "QuantityAdjustment" || tag == "ValueAdjustment") && !adjustment)
      adjustment = element;
    else
      Unexpected(element);
  }
  if (!itemRef || !adjustment) Refuse("InventoryAdjustmentLineAdd needs an ItemRef and an adjustment.");
  const StoredRecord item = RequireReference(request.records, kItemGroup, ReadReferenceName(itemRef), line.name());
  if (std::find(std::begin(kStockedItemTypes), std::end(kStockedItemTypes), item.type) == std::end(kStockedItemTypes))
    throw MessageFailed(InvalidReference("Item", item.fullName, "InventoryAdjustment"));

  const Stock stock = Stock::Of(ParseStored(item).document_element());
  const bool revalues = adjustment.name() == std::string_view("ValueAdjustment");
  for (pugi::xml_node element : adjustment.children()) {
    const std::string_view tag = element.name();
    if (tag != "QuantityDifference" && tag != "NewQuantity" && !(revalues && tag == "NewValue")) Unexpected(element);
    if (!ReadAmount(tag, LeafText(element))) Refuse(std::string(tag) + " must be a number.");
  }
  const int64_t quantity = QuantityChange(adjustment, stock);
  int64_t value = Extended(quantity, stock.averageCost);
  if (revalues) {
    if (!adjustment.child("NewValue")) Refuse("ValueAdjustment needs a NewValue.");
    value = Sum(AmountOf(adjustment, "NewValue"), -stock.Value(), "NewValue");
  }
  ApplyToItem(request, item.listId, quantity, value);

  pugi::xml_node ret = out.append_child("InventoryAdjustmentLineRet");
  AppendText(ret, "TxnLineID", request.file.NewListId(request.Now()));
  AppendReference(ret, "ItemRef", item);
  AppendText(ret, "QuantityDifference", FormatDecimals(quantity));
  AppendText(ret, "ValueDifference", FormatDecimals(value));
}

}  // namespace

Status AnswerInventoryAdjustmentAdd(MessageContext& message) {
  return AnswerTransactionAdd(message, [](MessageContext& message, const TransactionType& type,
                                          const pugi::xml_node& input, const pugi::xml_node& stored,
                                          pugi::xml_node ret, bool inMod) {
    constexpr std::string_view kLineAdd = "InventoryAdjustmentLineAdd";
    RequestContext& request = message.request;
    const ComputedFields computed{{"TxnDate", FormatDate(request.Now())}};
    FieldReader(message, type.name, inMod)
        .Assemble(type.header, input, stored, ret, computed, [&](std::string_view tag) { return tag == kLineAdd; });
    if (!ret.child("AccountRef")) Refuse("InventoryAdjustment needs an AccountRef.");
    if (!input.child(kLineAdd.data())) Refuse("InventoryAdjustment needs an InventoryAdjustmentLineAdd.");
    for (pugi::xml_node line : input.children(kLineAdd.data())) WriteLine(message, line, ret);
    KeepTransaction(message, type.name, ret);
    return Success();
  });
}

void TakeBackInventoryAdjustment(RequestContext& request, const pugi::xml_node& ret) {
  for (pugi::xml_node line : ret.children("InventoryAdjustmentLineRet"))
    ApplyToItem(request, line.child("ItemRef").child_value("ListID"), -AmountOf(line, "QuantityDifference"),
                -AmountOf(line, "ValueDifference"));
}

}  // namespace pellamor::fenwold
