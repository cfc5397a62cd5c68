// Statement charges: their adds and modifies. A charge bills one item to a
// customer, to be paid from a statement: its amount is its rate (the item's
// price when it gives none) times its quantity unless the request gives one
// (a modify that gives neither rate nor quantity keeps it). A stocked item
// leaves stock and costs as on any sale (Postings.cpp). Its posting to receivables raises the customer's
// balance, as every sale's does; the payments applied to it are linked to it
// as to an invoice, and lower what remains of it.
#include <string>

#include "platform/fenwold/FieldReader.h"
#include "platform/fenwold/Messages.h"
#include "platform/fenwold/TransactionLines.h"

namespace pellamor::fenwold {
namespace {

constexpr int64_t kOne = 10'000;

int64_t AmountOf(const pugi::xml_node& ret, const char* tag) { return ParseAmount(ret.child_value(tag)).value_or(0); }

// Writes the header of an add or modify into ret, after its identity
// elements, with the amounts the product computes, and keeps the charge.
Status WriteAndKeep(MessageContext& message, const TransactionType& type, const pugi::xml_node& input,
                    const pugi::xml_node& stored, pugi::xml_node ret, bool inMod) {
  RequestContext& request = message.request;
  ComputedFields computed;
  if (!inMod) {
    computed["TxnDate"] = FormatDate(request.Now());
    computed["Quantity"] = FormatDecimals(kOne);
  }
  FieldReader(message, type.name, inMod)
      .Assemble(type.header, input, stored, ret, computed, [&](std::string_view tag) { return inMod && IsModIdentity(tag); });
  if (!ret.child("CustomerRef")) Refuse("Charge needs a CustomerRef.");

  const bool repriced = !inMod || input.child("Rate") || input.child("Quantity");
  if (repriced && !input.child("Amount") && !ret.child("Rate"))
    if (const auto item = request.records.ById(ret.child("ItemRef").child_value("ListID")))
      SetHeader(ret, type.header, "Rate", FormatDecimals(SalesPriceOfItem(*item)));
  if (repriced && !input.child("Amount"))
    SetHeader(ret, type.header, "Amount", FormatAmount(Extended(AmountOf(ret, "Rate"), AmountOf(ret, "Quantity"))));
  const int64_t amount = AmountOf(ret, "Amount");
  const int64_t openBefore = AmountOf(stored, "BalanceRemaining");
  const int64_t open = Sum(openBefore, amount - AmountOf(stored, "Amount"), "BalanceRemaining");
  SetHeader(ret, type.header, "BalanceRemaining", FormatAmount(open));
  SetHeader(ret, type.header, "IsPaid", open == 0 ? "true" : "false");
  for (pugi::xml_node link : stored.children("LinkedTxn")) ret.append_copy(link);
  KeepTransaction(message, type.name, ret);
  return Success();
}

}  // namespace

Status AnswerChargeAdd(MessageContext& message) { return AnswerTransactionAdd(message, &WriteAndKeep); }

Status AnswerChargeMod(MessageContext& message) { return AnswerTransactionMod(message, &WriteAndKeep); }

}  // namespace pellamor::fenwold
