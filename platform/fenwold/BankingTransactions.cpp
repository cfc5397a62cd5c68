// Checks and credit-card charges and credits: their adds and modifies; and
// the adds of sales-tax payment checks. Each
// has a header (TransactionTypes), then its expense lines, then its item
// lines, item group lines among them with the member lines the product
// writes from the group. Its Amount is the sum of its lines, which the
// product computes; a request never gives it.
#include <string>

#include "platform/fenwold/FieldReader.h"
#include "platform/fenwold/Messages.h"
#include "platform/fenwold/TransactionLines.h"

namespace pellamor::fenwold {
namespace {

// Writes the header and the lines of an add or modify into ret, after its
// identity elements, and keeps the transaction.
Status WriteAndKeep(MessageContext& message, const TransactionType& type, const pugi::xml_node& input,
                    const pugi::xml_node& stored, pugi::xml_node ret, bool inMod) {
  RequestContext& request = message.request;
  const pugi::xml_document lines = WriteLines(message, ExpenseAndItemLines(), type.name, input, stored, inMod);
  ComputedFields computed{{"Amount", FormatAmount(TotalOf(lines.document_element()))}};
  if (!inMod) {
    computed["TxnDate"] = FormatDate(request.Now());
    computed["IsToBePrinted"] = "false";
  }
  const auto isIdentityOrLine = [&](std::string_view tag) {
    return (inMod && IsModIdentity(tag)) || LineFormOf(ExpenseAndItemLines(), tag, inMod) != nullptr;
  };
  FieldReader(message, type.name, inMod).Assemble(type.header, input, stored, ret, computed, isIdentityOrLine);
  RequireAccountType(request, type, ret);
  for (pugi::xml_node line : lines.document_element().children()) ret.append_copy(line);
  KeepTransaction(message, type.name, ret);
  return Success();
}

// ---- Sales-tax payment checks ----

// A sales-tax payment check pays the tax of its sales-tax items from a bank
// account; its Amount is the sum of its lines. The library only reads these
// checks: the product writes them when the company pays its sales tax.
// clang-format off
constexpr LineForm kSalesTaxLineForms[] = {
    {"SalesTaxPaymentCheckLine", LineSet::Expense, LineKind::Account, &SalesTaxPaymentCheckLineFields,
     "ItemSalesTaxRef"},
};
// clang-format on
constexpr LineFamily kSalesTaxLines = {kSalesTaxLineForms, "", "", nullptr, false};

Status WriteSalesTaxCheckAndKeep(MessageContext& message, const TransactionType& type, const pugi::xml_node& input,
                                 const pugi::xml_node& stored, pugi::xml_node ret, bool inMod) {
  RequestContext& request = message.request;
  const pugi::xml_document lines = WriteLines(message, kSalesTaxLines, type.name, input, stored, inMod);
  ComputedFields computed{{"Amount", FormatAmount(TotalOf(lines.document_element()))}};
  if (!inMod) {
    computed["TxnDate"] = FormatDate(request.Now());
    computed["IsToBePrinted"] = "false";
  }
  const auto isLine = [&](std::string_view tag) { return LineFormOf(kSalesTaxLines, tag, inMod) != nullptr; };
  FieldReader(message, type.name, inMod).Assemble(type.header, input, stored, ret, computed, isLine);
  if (!ret.child("BankAccountRef")) Refuse("SalesTaxPaymentCheck needs a BankAccountRef.");
  for (pugi::xml_node line : lines.document_element().children()) ret.append_copy(line);
  KeepTransaction(message, type.name, ret);
  return Success();
}

}  // namespace

Status AnswerSalesTaxPaymentCheckAdd(MessageContext& message) {
  return AnswerTransactionAdd(message, &WriteSalesTaxCheckAndKeep);
}

Status AnswerBankingAdd(MessageContext& message) { return AnswerTransactionAdd(message, &WriteAndKeep); }

Status AnswerBankingMod(MessageContext& message) { return AnswerTransactionMod(message, &WriteAndKeep); }

}  // namespace pellamor::fenwold
