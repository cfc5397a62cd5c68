// What a record's Ret answers of the books: the balances of accounts,
// customers and vendors and the stock of the inventory items, read from the
// ledger whenever they are answered (Ledger.h), never kept with the record.
#include <string>

#include "platform/fenwold/Messages.h"

namespace pellamor::fenwold {
namespace {

// Sets the field tag of a record's Ret to text, in its place among the
// type's fields: after the last of those before it that the Ret holds, else
// after the identity elements (which end with Sublevel or IsActive).
void SetField(pugi::xml_node ret, const RecordType& type, std::string_view tag, const std::string& text) {
  pugi::xml_node element = ret.child(std::string(tag).c_str());
  if (!element) {
    pugi::xml_node before = ret.child("Sublevel") ? ret.child("Sublevel") : ret.child("IsActive");
    for (const FieldSpec& field : type.fields) {
      if (field.tag == tag) break;
      if (pugi::xml_node present = ret.child(std::string(field.tag).c_str())) before = present;
    }
    element = ret.insert_child_after(std::string(tag).c_str(), before);
  }
  element.text() = text.c_str();
}

// The side an account's balance reads on: its credits for what the company
// owes, its equity and its income.
int SignOf(const RecordType& type, const pugi::xml_node& ret) {
  return type.name == "Account" && HoldsCredits(ret.child_value("AccountType")) ? -1 : 1;
}

}  // namespace

int64_t ItemAverageCost(RequestContext& request, const StoredRecord& item) {
  if (const auto cost = request.ledger.AverageCostOf(item.listId)) return *cost;
  return ParseAmount(ParseStored(item).document_element().child_value("PurchaseCost")).value_or(0);
}

bool AnswersFromLedger(const RecordType& type) {
  for (const FieldSpec& field : type.fields)
    if (field.use & kFromLedger) return true;
  return false;
}

int64_t LedgerFigures::OwnBalance(const RecordType& type, const std::string& listId, int sign) {
  if (type.name != "Account") return request_.ledger.NameBalance(listId);
  if (!trial_) trial_ = TrialBalanceByAccount(request_);
  const auto net = trial_->find(listId);
  return net == trial_->end() ? 0 : sign * net->second;
}

int64_t LedgerFigures::TotalBalance(const RecordType& type, const std::string& listId, int sign) {
  int64_t total = OwnBalance(type, listId, sign);
  for (const std::string& child : request_.records.Children(listId))
    total = Sum(total, TotalBalance(type, child, sign), std::string(type.balance.total));
  return total;
}

int64_t LedgerFigures::BalanceFiltered(const RecordType& type, const StoredRecord& record) {
  const int sign = SignOf(type, ParseStored(record).document_element());
  return type.balance.total.empty() ? OwnBalance(type, record.listId, sign) : TotalBalance(type, record.listId, sign);
}

void LedgerFigures::Answer(const RecordType& type, pugi::xml_node ret) {
  if (!AnswersFromLedger(type)) return;
  const std::string listId = ret.child_value("ListID");
  if (!type.balance.balance.empty()) {
    const int sign = SignOf(type, ret);
    SetField(ret, type, type.balance.balance, FormatAmount(OwnBalance(type, listId, sign)));
    if (!type.balance.total.empty())
      SetField(ret, type, type.balance.total, FormatAmount(TotalBalance(type, listId, sign)));
    return;
  }
  const auto item = request_.records.ById(listId);
  if (!item || !IsStocked(*item)) return;
  const StockLevel stock = request_.ledger.StockOf(listId);
  SetField(ret, type, "QuantityOnHand", FormatDecimals(stock.quantity));
  SetField(ret, type, "AverageCost", FormatDecimals(ItemAverageCost(request_, *item)));
  SetField(ret, type, "TotalValue", FormatAmount(stock.value));
}

}  // namespace pellamor::fenwold
