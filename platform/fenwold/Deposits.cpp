// Deposits and the undeposited funds they take from. A customer payment or a
// sales receipt that names no other account waits in the undeposited-funds
// account until a deposit line names it; the product keeps no mark of its
// own for that: what waits is every such payment that no kept deposit takes,
// so a deleted or voided deposit gives its payments back. A deposit's free
// lines bring an amount from an account of the caller's choosing, and its
// cash back keeps some of the total out of the bank.
#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/fenwold/FieldReader.h"
#include "platform/fenwold/Messages.h"
#include "platform/fenwold/TransactionLines.h"

namespace pellamor::fenwold {
namespace {

constexpr std::string_view kDeposit = "Deposit";
constexpr std::string_view kUndepositedFunds = "Undeposited Funds";
constexpr std::string_view kUndepositedFundsKind = "UndepositedFunds";
constexpr std::string_view kFundsAccountType = "OtherCurrentAsset";
// The transactions that take payments into the undeposited funds, each with
// the element that holds the number the payer wrote on the check.
struct FundSource {
  std::string_view type;
  const char* checkNumber;
};
constexpr FundSource kFundSources[] = {{"ReceivePayment", "RefNumber"}, {"SalesReceipt", "CheckNumber"}};

pugi::xml_document Parsed(const std::string& stored) {
  pugi::xml_document doc;
  if (!doc.load_buffer(stored.data(), stored.size())) throw MessageFailed(RecordDamaged(kDeposit));
  return doc;
}

// Whether a payment or a receipt (its Ret) waits in the undeposited funds
// (fundsId): it brought an amount there and no deposit took it. A deposit's
// line counts against the payment it takes (Ledger.h), so the books find it
// without reading the deposits; a voided or deleted deposit posts nothing and
// takes nothing. A payment of nothing (all of it a discount or a credit, or
// voided) brings nothing to deposit.
bool IsWaiting(RequestContext& request, const std::string& fundsId, const pugi::xml_node& payment) {
  const bool inFunds = !fundsId.empty() && payment.child("DepositToAccountRef").child_value("ListID") == fundsId;
  return inFunds && ParseAmount(payment.child_value("TotalAmount")).value_or(0) != 0 &&
         !request.ledger.IsCountedAgainst(payment.child_value("TxnID"));
}

// The source of the payment or receipt txnId, loaded into doc, when it waits
// for a deposit; nothing when it does not.
const FundSource* LoadWaiting(RequestContext& request, const std::string& txnId, pugi::xml_document& doc) {
  for (const FundSource& source : kFundSources)
    if (const auto ret = request.transactions.Load(source.type, txnId, doc))
      return IsWaiting(request, UndepositedFundsId(request), *ret) ? &source : nullptr;
  return nullptr;
}

// A payment waiting for a deposit: its Ret element as kept, its type and its date.
struct WaitingPayment {
  const FundSource* source;
  std::string stored;
  std::string date;
};

// The payments and receipts in the undeposited funds, by TxnID.
std::map<std::string, WaitingPayment> UndepositedPayments(RequestContext& request) {
  std::map<std::string, WaitingPayment> waiting;
  const std::string fundsId = UndepositedFundsId(request);
  for (const FundSource& source : kFundSources) {
    for (std::string& stored : request.transactions.All(source.type)) {
      const pugi::xml_document doc = Parsed(stored);
      const pugi::xml_node ret = doc.document_element();
      if (IsWaiting(request, fundsId, ret))
        waiting.emplace(ret.child_value("TxnID"), WaitingPayment{&source, std::move(stored), ret.child_value("TxnDate")});
    }
  }
  return waiting;
}

pugi::xml_node AppendRenamed(pugi::xml_node parent, const pugi::xml_node& reference, const char* tag) {
  if (!reference) return {};
  pugi::xml_node copy = parent.append_copy(reference);
  copy.set_name(tag);
  return copy;
}

// A line that takes a waiting payment: the product writes the payer, the
// undeposited-funds account, the check number and the amount from the
// payment. A payment is taken once.
int64_t AppendPaymentLine(RequestContext& request, const pugi::xml_node& line, pugi::xml_node ret,
                          std::set<std::string>& taken) {
  for (pugi::xml_node element : line.children()) {
    const std::string_view tag = element.name();
    if (tag != "PaymentTxnID" && tag != "PaymentTxnLineID") Unexpected(element);
  }
  const std::string txnId = RequiredText(line, "PaymentTxnID");
  // The product keeps a payment whole in the undeposited funds: no line of it waits alone.
  if (const pugi::xml_node lineId = SingleChild(line, "PaymentTxnLineID"); lineId && !LeafText(lineId).empty())
    throw MessageFailed(NotFound(LeafText(lineId)));
  pugi::xml_document doc;
  const FundSource* source = LoadWaiting(request, txnId, doc);
  if (!source || !taken.insert(txnId).second) throw MessageFailed(NotFound(txnId));

  const pugi::xml_node from = doc.document_element();
  pugi::xml_node out = ret.append_child("DepositLineRet");
  AppendText(out, "TxnType", source->type);
  AppendText(out, "TxnID", txnId);
  AppendText(out, "TxnLineID", request.file.NewListId(request.Now()));
  AppendRenamed(out, from.child("CustomerRef"), "EntityRef");
  AppendRenamed(out, from.child("DepositToAccountRef"), "AccountRef");
  if (const std::string_view memo = from.child_value("Memo"); !memo.empty()) AppendText(out, "Memo", memo);
  if (const std::string_view number = from.child_value(source->checkNumber); !number.empty())
    AppendText(out, "CheckNumber", number);
  AppendRenamed(out, from.child("PaymentMethodRef"), "PaymentMethodRef");
  AppendRenamed(out, from.child("ClassRef"), "ClassRef");
  const std::string amount = from.child_value("TotalAmount");
  AppendText(out, "Amount", amount);
  return ParseAmount(amount).value_or(0);
}

const auto kNoSkip = [](std::string_view) { return false; };

// A piece of a deposit that brings or keeps back an amount of an account, as
// the request gives it (a free line, the cash back), with a TxnLineID of its
// own; returns its amount.
int64_t AppendAccountPiece(MessageContext& message, const pugi::xml_node& piece, pugi::xml_node ret, const char* tag,
                          std::span<const FieldSpec> fields) {
  RequestContext& request = message.request;
  pugi::xml_node out = ret.append_child(tag);
  AppendText(out, "TxnLineID", request.file.NewListId(request.Now()));
  FieldReader(message, kDeposit, false).Assemble(fields, piece, {}, out, {}, kNoSkip);
  if (!out.child("AccountRef")) Refuse(std::string(piece.name()) + " needs an AccountRef.");
  return ParseAmount(out.child_value("Amount")).value_or(0);
}

bool IsDepositPiece(std::string_view tag) { return tag == "DepositLineAdd" || tag == "CashBackInfoAdd"; }

// A deposit: its header, its cash back and its lines; its total is what its
// lines bring less the cash back.
Status WriteDepositAndKeep(MessageContext& message, const TransactionType& type, const pugi::xml_node& input,
                           const pugi::xml_node&, pugi::xml_node ret, bool) {
  RequestContext& request = message.request;
  FieldReader(message, type.name, false)
      .Assemble(type.header, input, {}, ret, {{"TxnDate", FormatDate(request.Now())}, {"DepositTotal", FormatAmount(0)}},
                IsDepositPiece);
  if (!ret.child("DepositToAccountRef")) Refuse("DepositAdd needs a DepositToAccountRef.");

  int64_t total = 0;
  if (const pugi::xml_node cashBack = SingleChild(input, "CashBackInfoAdd"))
    total = -AppendAccountPiece(message, cashBack, ret, "CashBackInfoRet", CashBackFields());
  std::set<std::string> taken;
  for (pugi::xml_node line : input.children("DepositLineAdd")) {
    const int64_t amount = line.child("PaymentTxnID")
                               ? AppendPaymentLine(request, line, ret, taken)
                               : AppendAccountPiece(message, line, ret, "DepositLineRet", DepositLineFields());
    total = Sum(total, amount, "DepositTotal");
  }
  if (!ret.child("DepositLineRet")) Refuse("DepositAdd needs a DepositLineAdd.");
  if (total < 0)
    throw MessageFailed(Failure(status::AmountOutOfRange, "The deposit could not be recorded: its cash back is more "
                                                          "than its lines bring, which leaves a DepositTotal of " +
                                                              FormatAmount(total) + "."));
  SetHeader(ret, type.header, "DepositTotal", FormatAmount(total));
  KeepTransaction(message, type.name, ret);
  return Success();
}

}  // namespace

std::string UndepositedFundsId(RequestContext& request) {
  Selection selection;
  selection.types = {"Account"};
  selection.category = kFundsAccountType;
  selection.active = ActiveStatus::All;
  std::string found;
  request.records.Select(selection, [&](const StoredRecord& account) {
    if (ParseStored(account).document_element().child_value("SpecialAccountType") == kUndepositedFundsKind)
      found = account.listId;
    return found.empty();
  });
  return found;
}

pugi::xml_node WithDepositAccount(RequestContext& request, std::string_view type, const pugi::xml_node& input,
                                  pugi::xml_document& copy) {
  pugi::xml_node element = copy.append_copy(input);
  if (element.child("DepositToAccountRef")) return element;
  const std::string fundsId = UndepositedFundsId(request);
  if (fundsId.empty()) throw MessageFailed(InvalidReference("Account", kUndepositedFunds, type));
  element.append_child("DepositToAccountRef").append_child("ListID").text() = fundsId.c_str();
  return element;
}

std::string SpecialKindOfNewAccount(RequestContext& request, std::string_view fullName, std::string_view accountType) {
  const bool funds = fullName == kUndepositedFunds && accountType == kFundsAccountType;
  return funds && UndepositedFundsId(request).empty() ? std::string(kUndepositedFundsKind) : std::string();
}

Status AnswerDepositAdd(MessageContext& message) { return AnswerTransactionAdd(message, &WriteDepositAndKeep); }

// Every payment waiting for a deposit, by date: the request takes no filter.
Status AnswerReceivePaymentToDepositQuery(MessageContext& message) {
  for (pugi::xml_node element : message.in.children()) Unexpected(element);
  RequestContext& request = message.request;
  if (!request.file.MayUse(kDeposit)) return PermissionDenied();
  const std::map<std::string, WaitingPayment> waiting = UndepositedPayments(request);
  std::vector<const std::pair<const std::string, WaitingPayment>*> byDate;
  for (const auto& entry : waiting) byDate.push_back(&entry);
  std::stable_sort(byDate.begin(), byDate.end(), [](const auto* a, const auto* b) { return a->second.date < b->second.date; });
  for (const auto* entry : byDate) {
    const WaitingPayment& payment = entry->second;
    const pugi::xml_document stored = Parsed(payment.stored);
    const pugi::xml_node from = stored.document_element();
    pugi::xml_node out = message.out.append_child("ReceivePaymentToDepositRet");
    AppendText(out, "TxnID", entry->first);
    AppendText(out, "TxnType", payment.source->type);
    AppendRenamed(out, from.child("CustomerRef"), "CustomerRef");
    AppendText(out, "TxnDate", payment.date);
    if (const std::string_view ref = from.child_value("RefNumber"); !ref.empty()) AppendText(out, "RefNumber", ref);
    AppendText(out, "Amount", from.child_value("TotalAmount"));
  }
  return waiting.empty() ? NothingFound() : Success();
}

}  // namespace pellamor::fenwold
