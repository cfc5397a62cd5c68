// Inventory adjustments: their adds. Each line names an inventory item or
// an assembly and changes its quantity on hand, its value, or both: a
// QuantityAdjustment gives the change of quantity (or the new quantity),
// valued at the item's average cost; a ValueAdjustment gives the new
// quantity (or its change) and the new value, which sets a new average cost.
// The product keeps each line as the two differences it made, the quantity
// to the four decimals it keeps and the value to the cent, and the ledger
// moves them into the item's stock (Ledger.h); a deleted or voided
// adjustment moves them no more.
#include <algorithm>
#include <iterator>
#include <map>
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

// What the items an adjustment names hold, with its lines above applied.
class StockOnHand {
public:
  explicit StockOnHand(RequestContext& request) : request_(request) {}

  StockLevel& Of(const std::string& itemId) {
    const auto found = levels_.find(itemId);
    return found != levels_.end() ? found->second : levels_.emplace(itemId, request_.ledger.StockOf(itemId)).first->second;
  }

private:
  RequestContext& request_;
  std::map<std::string, StockLevel> levels_;
};

// The quantity a line's adjustment element gives: its change, or the new
// quantity less what is on hand.
int64_t QuantityChange(const pugi::xml_node& adjustment, const StockLevel& stock) {
  if (adjustment.child("QuantityDifference")) return AmountOf(adjustment, "QuantityDifference");
  if (adjustment.child("NewQuantity")) return Sum(AmountOf(adjustment, "NewQuantity"), -stock.quantity, "NewQuantity");
  Refuse(std::string(adjustment.name()) + " needs a QuantityDifference or a NewQuantity.");
}

// Reads one InventoryAdjustmentLineAdd and writes its Ret into out; the
// stock on hand takes its differences, for the lines below.
void WriteLine(MessageContext& message, const pugi::xml_node& line, pugi::xml_node out, StockOnHand& onHand) {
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
  if (!IsStocked(item)) throw MessageFailed(InvalidReference("Item", item.fullName, "InventoryAdjustment"));

  StockLevel& stock = onHand.Of(item.listId);
  const bool revalues = adjustment.name() == std::string_view("ValueAdjustment");
  for (pugi::xml_node element : adjustment.children()) {
    const std::string_view tag = element.name();
    if (tag != "QuantityDifference" && tag != "NewQuantity" && !(revalues && tag == "NewValue")) Unexpected(element);
    const int decimals = tag == "NewValue" ? kAmountDecimals : kQuantityDecimals;
    if (!ReadAmount(tag, LeafText(element), decimals)) Refuse(std::string(tag) + " must be a number.");
  }
  const int64_t quantity = QuantityChange(adjustment, stock);
  int64_t value = ValueAtAverageCost(stock, quantity, ItemAverageCost(request, item));
  if (revalues) {
    if (!adjustment.child("NewValue")) Refuse("ValueAdjustment needs a NewValue.");
    value = Sum(AmountOf(adjustment, "NewValue"), -stock.value, "NewValue");
  }
  stock.quantity = Sum(stock.quantity, quantity, "QuantityOnHand");
  stock.value = Sum(stock.value, value, "NewValue");

  pugi::xml_node ret = out.append_child("InventoryAdjustmentLineRet");
  AppendText(ret, "TxnLineID", request.file.NewListId(request.Now()));
  AppendReference(ret, "ItemRef", item);
  AppendText(ret, "QuantityDifference", FormatDecimals(quantity));
  AppendText(ret, "ValueDifference", FormatAmount(value));
}

// The value an adjustment moves comes out of or goes into its account,
// which holds nothing a name owes or is owed: not receivables, not payables.
void RequireAdjustmentAccount(RequestContext& request, const pugi::xml_node& account) {
  const std::string type = AccountTypeOf(request.records, account.child_value("ListID"));
  if (type == "AccountsReceivable" || type == "AccountsPayable")
    throw MessageFailed(InvalidReference("Account", account.child_value("FullName"), "InventoryAdjustment"));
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
    RequireAdjustmentAccount(request, ret.child("AccountRef"));
    if (!input.child(kLineAdd.data())) Refuse("InventoryAdjustment needs an InventoryAdjustmentLineAdd.");
    StockOnHand onHand(request);
    for (pugi::xml_node line : input.children(kLineAdd.data())) WriteLine(message, line, ret, onHand);
    KeepTransaction(message, type.name, ret);
    return Success();
  });
}

bool IsStocked(const StoredRecord& item) {
  return std::find(std::begin(kStockedItemTypes), std::end(kStockedItemTypes), item.type) != std::end(kStockedItemTypes);
}

}  // namespace pellamor::fenwold
