// Deposits and the undeposited funds they take from. A customer payment or a
// sales receipt that names no other account, and a payment item's line on an
// invoice or a sales receipt whose item names none, waits in the
// undeposited-funds account until a deposit line names it; the product keeps
// no mark of its own for that: what waits is every such payment that no kept
// deposit takes, so a deleted or voided deposit gives its payments back. A deposit's free
// lines bring an amount from an account of the caller's choosing, and its
// cash back keeps some of the total out of the bank.
#include <algorithm>
#include <map>
#include <optional>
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
// The transactions that take money into the undeposited funds: a payment or
// a receipt whole, with the element that holds the number the payer wrote on
// the check; and the sales forms whose payment lines take it line by line.
struct FundSource {
  std::string_view type;
  const char* checkNumber;   // nullptr: none
  bool whole;                // its TotalAmount goes to its DepositToAccountRef
  const char* paymentLines;  // the path of its lines; nullptr: none
};
constexpr FundSource kFundSources[] = {{"ReceivePayment", "RefNumber", true, nullptr},
                                       {"SalesReceipt", "CheckNumber", true, ".//SalesReceiptLineRet"},
                                       {"Invoice", nullptr, false, ".//InvoiceLineRet"}};

const FundSource* FindFundSource(std::string_view type) {
  for (const FundSource& source : kFundSources)
    if (source.type == type) return &source;
  return nullptr;
}

pugi::xml_document Parsed(const std::string& stored) {
  pugi::xml_document doc;
  if (!doc.load_buffer(stored.data(), stored.size())) throw MessageFailed(RecordDamaged(kDeposit));
  return doc;
}

// Money waiting in the undeposited funds: a payment or a receipt whole, or
// one payment line of a sales form (lineId, its TxnLineID).
struct WaitingFund {
  const FundSource* source;
  std::string txnId;
  std::string lineId;  // empty: the whole transaction
  int64_t amount = 0;
  // What a deposit line that takes it counts against (Ledger.h).
  const std::string& Key() const { return lineId.empty() ? txnId : lineId; }
};

// Whether a sales form's line is a payment item's whose money goes to the
// undeposited funds (fundsId).
bool IsPaymentToFunds(RequestContext& request, const std::string& fundsId, const pugi::xml_node& line) {
  const auto item = request.records.ById(line.child("ItemRef").child_value("ListID"));
  return item && item->type == "ItemPayment" && PaymentItemAccount(request, *item) == fundsId;
}

// What a transaction (its Ret, of the source) brought into the undeposited
// funds (fundsId) that waits there: no deposit took it. A deposit's line
// counts against what it takes (Ledger.h), so the books find it without
// reading the deposits; a voided or deleted deposit posts nothing and takes
// nothing. A payment of nothing (all of it a discount or a credit, or
// voided) brings nothing to deposit.
std::vector<WaitingFund> WaitingIn(RequestContext& request, const std::string& fundsId, const FundSource& source,
                                   const pugi::xml_node& ret) {
  std::vector<WaitingFund> waiting;
  if (fundsId.empty()) return waiting;
  const auto wait = [&](std::string lineId, int64_t amount) {
    WaitingFund fund{&source, ret.child_value("TxnID"), std::move(lineId), amount};
    if (amount != 0 && !request.ledger.IsCountedAgainst(fund.Key())) waiting.push_back(std::move(fund));
  };
  if (source.whole && ret.child("DepositToAccountRef").child_value("ListID") == fundsId)
    wait({}, ParseAmount(ret.child_value("TotalAmount")).value_or(0));
  if (!source.paymentLines) return waiting;
  for (const pugi::xpath_node found : ret.select_nodes(source.paymentLines)) {
    const pugi::xml_node line = found.node();
    // The line's amount is what it takes off the sale: what came in.
    if (IsPaymentToFunds(request, fundsId, line))
      wait(line.child_value("TxnLineID"), -ParseAmount(line.child_value("Amount")).value_or(0));
  }
  return waiting;
}

// The money waiting of the transaction txnId that lineId names (empty: the
// transaction whole), the transaction loaded into doc; nothing when none waits.
std::optional<WaitingFund> LoadWaiting(RequestContext& request, const std::string& txnId, const std::string& lineId,
                                       pugi::xml_document& doc) {
  for (const FundSource& source : kFundSources) {
    const auto ret = request.transactions.Load(source.type, txnId, doc);
    if (!ret) continue;
    for (WaitingFund& fund : WaitingIn(request, UndepositedFundsId(request), source, *ret))
      if (fund.lineId == lineId) return std::move(fund);
    return std::nullopt;
  }
  return std::nullopt;
}

// Money waiting for a deposit, with its transaction's Ret as kept and date.
struct WaitingPayment {
  WaitingFund fund;
  std::string stored;
  std::string date;
};

// The money in the undeposited funds, by what a deposit takes it by.
std::map<std::string, WaitingPayment> UndepositedPayments(RequestContext& request) {
  std::map<std::string, WaitingPayment> waiting;
  const std::string fundsId = UndepositedFundsId(request);
  if (fundsId.empty()) return waiting;
  for (const FundSource& source : kFundSources) {
    for (const std::string& stored : request.transactions.All(source.type)) {
      const pugi::xml_document doc = Parsed(stored);
      const pugi::xml_node ret = doc.document_element();
      for (WaitingFund& fund : WaitingIn(request, fundsId, source, ret)) {
        const std::string key = fund.Key();
        waiting.emplace(key, WaitingPayment{std::move(fund), stored, ret.child_value("TxnDate")});
      }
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

// A line that takes waiting money: the product writes the payer, the
// undeposited-funds account, the check number and the amount from the
// payment, the receipt or the payment line it names. Each is taken once.
int64_t AppendPaymentLine(RequestContext& request, const pugi::xml_node& line, pugi::xml_node ret,
                          std::set<std::string>& taken) {
  for (pugi::xml_node element : line.children()) {
    const std::string_view tag = element.name();
    if (tag != "PaymentTxnID" && tag != "PaymentTxnLineID") Unexpected(element);
  }
  const std::string txnId = RequiredText(line, "PaymentTxnID");
  const pugi::xml_node lineIdElement = SingleChild(line, "PaymentTxnLineID");
  const std::string lineId = lineIdElement ? LeafText(lineIdElement) : std::string();
  pugi::xml_document doc;
  const std::optional<WaitingFund> fund = LoadWaiting(request, txnId, lineId, doc);
  if (!fund || !taken.insert(fund->Key()).second) throw MessageFailed(NotFound(lineId.empty() ? txnId : lineId));

  const pugi::xml_node from = doc.document_element();
  pugi::xml_node out = ret.append_child("DepositLineRet");
  AppendText(out, "TxnType", fund->source->type);
  AppendText(out, "TxnID", txnId);
  AppendText(out, "TxnLineID", lineId.empty() ? request.file.NewListId(request.Now()) : lineId);
  AppendRenamed(out, from.child("CustomerRef"), "EntityRef");
  const std::string fundsId = UndepositedFundsId(request);
  pugi::xml_node account = out.append_child("AccountRef");
  AppendText(account, "ListID", fundsId);
  if (const auto record = request.records.ById(fundsId)) AppendText(account, "FullName", record->fullName);
  if (const std::string_view memo = from.child_value("Memo"); !memo.empty()) AppendText(out, "Memo", memo);
  if (const char* tag = fund->source->checkNumber)
    if (const std::string_view number = from.child_value(tag); !number.empty()) AppendText(out, "CheckNumber", number);
  AppendRenamed(out, from.child("PaymentMethodRef"), "PaymentMethodRef");
  AppendRenamed(out, from.child("ClassRef"), "ClassRef");
  AppendText(out, "Amount", FormatAmount(fund->amount));
  return fund->amount;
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

std::string ReceivingAccountOf(RequestContext& request, const StoredRecord& item) {
  const std::string named = ParseStored(item).document_element().child("DepositToAccountRef").child_value("ListID");
  return named.empty() ? UndepositedFundsId(request) : named;
}

std::string PaymentItemAccount(RequestContext& request, const StoredRecord& item) {
  const std::string account = ReceivingAccountOf(request, item);
  if (account.empty()) throw MessageFailed(InvalidReference("Account", kUndepositedFunds, item.type));
  return account;
}

std::string DepositLineTakes(RequestContext& request, const pugi::xml_node& line) {
  const std::string txnId = line.child_value("TxnID");
  const std::string lineId = line.child_value("TxnLineID");
  if (txnId.empty() || lineId.empty()) return txnId;
  pugi::xml_document doc;
  const auto ret = request.transactions.Load(line.child_value("TxnType"), txnId, doc);
  if (!ret) return txnId;
  const auto same = [&](const pugi::xml_node& node) { return node.child_value("TxnLineID") == lineId; };
  return ret->find_node(same) ? lineId : txnId;
}

std::vector<std::string> DepositedLines(RequestContext& request, std::string_view type, const pugi::xml_node& ret) {
  std::vector<std::string> deposited;
  const FundSource* source = FindFundSource(type);
  if (!source || !source->paymentLines) return deposited;
  for (const pugi::xpath_node found : ret.select_nodes(source->paymentLines)) {
    const std::string lineId = found.node().child_value("TxnLineID");
    if (request.ledger.IsCountedAgainst(lineId)) deposited.push_back(lineId);
  }
  return deposited;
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
    AppendText(out, "TxnID", payment.fund.txnId);
    if (!payment.fund.lineId.empty()) AppendText(out, "TxnLineID", payment.fund.lineId);
    AppendText(out, "TxnType", payment.fund.source->type);
    AppendRenamed(out, from.child("CustomerRef"), "CustomerRef");
    AppendText(out, "TxnDate", payment.date);
    if (const std::string_view ref = from.child_value("RefNumber"); !ref.empty()) AppendText(out, "RefNumber", ref);
    AppendText(out, "Amount", FormatAmount(payment.fund.amount));
  }
  return waiting.empty() ? NothingFound() : Success();
}

}  // namespace pellamor::fenwold
