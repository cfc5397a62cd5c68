// Bill payments, by check and by card: their adds and modifies, and what a
// deleted one gives back. A payment applies to bills of its payee: each
// AppliedToTxnAdd pays part of a bill, may take a discount on it and may set
// vendor credits of the same vendor against it. All three lower what the
// bill leaves open (its OpenAmount, and with it the vendor's balance), and a
// bill that leaves nothing open is paid; a credit set against it leaves that
// much less open itself. Nothing may take more than a bill or a credit
// leaves open. The payment's amount is what it pays; its applied-to lines
// keep the credits they set as LinkedTxn elements, so that a deletion can
// give everything back. A modify changes the header only, and keeps the
// payee and the payables account of the bills the payment pays.
#include <optional>
#include <string>
#include <vector>

#include "platform/fenwold/FieldReader.h"
#include "platform/fenwold/Messages.h"
#include "platform/fenwold/TransactionLines.h"

namespace pellamor::fenwold {
namespace {

constexpr std::string_view kBill = "Bill";
constexpr std::string_view kVendorCredit = "VendorCredit";

int64_t AmountOf(const pugi::xml_node& parent, const char* tag) {
  return ParseAmount(parent.child_value(tag)).value_or(0);
}

std::string VendorOf(const pugi::xml_node& ret) { return ret.child("VendorRef").child_value("ListID"); }

// A bill or a credit that a payment settles, loaded to be changed and kept.
struct Settled {
  std::string_view type;
  pugi::xml_document doc;

  pugi::xml_node Ret() const { return doc.document_element(); }
};

// Loads the bill or credit txnId that a payment to vendorId names; the
// message fails when there is none or it is another vendor's.
pugi::xml_node LoadSettled(RequestContext& request, Settled& settled, const std::string& txnId,
                           const std::string& vendorId, std::string_view in) {
  if (!request.transactions.Load(settled.type, txnId, settled.doc) || VendorOf(settled.Ret()) != vendorId)
    throw MessageFailed(InvalidReference("TxnID", txnId, in));
  return settled.Ret();
}

// Lowers (or, with a negative amount, raises again) what ret leaves open,
// and keeps it.
void Settle(RequestContext& request, std::string_view type, pugi::xml_node ret, int64_t amount) {
  const int64_t open = Sum(AmountOf(ret, "OpenAmount"), -amount, "OpenAmount");
  if (open < 0) throw MessageFailed(AppliedBeyondOpen(ret.child_value("TxnID")));
  ret.child("OpenAmount").text() = FormatAmount(open).c_str();
  if (type == kBill) SetHeader(ret, FindTransactionType(kBill)->header, "IsPaid", open == 0 ? "true" : "false");
  request.transactions.Save(type, ret);
  KeepOpenAmount(request, type, ret);
}

// The amount an element of an applied-to line gives, which may not be negative.
int64_t AppliedAmount(const pugi::xml_node& element) {
  const auto amount = ReadAmount(element.name(), LeafText(element));
  if (!amount || *amount < 0) Refuse(std::string(element.name()) + " must be an amount of 0 or more.");
  return *amount;
}

// Reads one AppliedToTxnAdd into an AppliedToTxnRet of ret, settling its
// bill and credits; returns what it pays.
int64_t Apply(MessageContext& message, const TransactionType& type, const pugi::xml_node& applied, pugi::xml_node ret) {
  RequestContext& request = message.request;
  const std::string vendorId = ret.child("PayeeEntityRef").child_value("ListID");
  const std::string billId = RequiredText(applied, "TxnID");
  Settled bill{kBill, {}};
  const pugi::xml_node billRet = LoadSettled(request, bill, billId, vendorId, type.name);

  int64_t payment = 0;
  int64_t discount = 0;
  pugi::xml_node discountAccount;
  pugi::xml_document links;
  for (pugi::xml_node element : applied.children()) {
    const std::string_view tag = element.name();
    if (tag == "PaymentAmount") {
      payment = AppliedAmount(element);
    } else if (tag == "DiscountAmount") {
      discount = AppliedAmount(element);
    } else if (tag == "DiscountAccountRef") {
      discountAccount = element;
    } else if (tag == "SetCredit") {
      Settled credit{kVendorCredit, {}};
      const std::string creditId = RequiredText(element, "CreditTxnID");
      const pugi::xml_node creditRet = LoadSettled(request, credit, creditId, vendorId, type.name);
      const pugi::xml_node applies = SingleChild(element, "AppliedAmount");
      if (!applies) Refuse("SetCredit needs an AppliedAmount.");
      const int64_t amount = AppliedAmount(applies);
      Settle(request, kVendorCredit, creditRet, amount);
      pugi::xml_node link = links.append_child("LinkedTxn");
      AppendText(link, "TxnID", creditId);
      AppendText(link, "TxnType", kVendorCredit);
      AppendText(link, "TxnDate", creditRet.child_value("TxnDate"));
      if (*creditRet.child_value("RefNumber")) AppendText(link, "RefNumber", creditRet.child_value("RefNumber"));
      AppendText(link, "LinkType", "AMTTYPE");
      AppendText(link, "Amount", FormatAmount(amount));
      Settle(request, kBill, billRet, amount);
    } else if (tag != "TxnID") {
      Unexpected(element);
    }
  }
  Settle(request, kBill, billRet, Sum(payment, discount, "Amount"));
  const std::optional<StoredRecord> account =
      discount != 0 && discountAccount ? FieldReader(message, type.name, false).Resolve("Account", discountAccount)
                                       : std::nullopt;
  if (discount != 0 && !account) throw MessageFailed(DiscountWithoutAccount(type.name, billId));

  pugi::xml_node out = ret.append_child("AppliedToTxnRet");
  AppendText(out, "TxnID", billId);
  AppendText(out, "TxnType", kBill);
  AppendText(out, "TxnDate", billRet.child_value("TxnDate"));
  if (*billRet.child_value("RefNumber")) AppendText(out, "RefNumber", billRet.child_value("RefNumber"));
  AppendText(out, "BalanceRemaining", billRet.child_value("OpenAmount"));
  AppendText(out, "Amount", FormatAmount(payment));
  if (discount != 0) {
    AppendText(out, "DiscountAmount", FormatAmount(discount));
    AppendReference(out, "DiscountAccountRef", *account);
  }
  for (pugi::xml_node link : links.children()) out.append_copy(link);
  return payment;
}

bool IsAppliedTo(std::string_view tag) { return tag == "AppliedToTxnAdd"; }

// A payment keeps the payee and the payables account of the bills it pays:
// a modify that changes either fails.
void RequireKeptForItsBills(const TransactionType& type, const pugi::xml_node& stored, const pugi::xml_node& ret) {
  for (const char* tag : {"PayeeEntityRef", "APAccountRef"}) {
    if (std::string_view(stored.child(tag).child_value("ListID")) == ret.child(tag).child_value("ListID")) continue;
    const std::string_view ref = stored.child_value("RefNumber");
    throw MessageFailed(InUse(type.name, ref.empty() ? stored.child_value("TxnID") : ref,
                              "changed in its " + std::string(tag)));
  }
}

Status WriteAndKeep(MessageContext& message, const TransactionType& type, const pugi::xml_node& input,
                    const pugi::xml_node& stored, pugi::xml_node ret, bool inMod) {
  RequestContext& request = message.request;
  pugi::xml_document withAccount;
  pugi::xml_node given = withAccount.append_copy(input);
  if (!inMod && !given.child("APAccountRef"))
    if (const std::string account = DefaultPayablesAccount(request); !account.empty())
      given.append_child("APAccountRef").append_child("ListID").text() = account.c_str();
  ComputedFields computed;
  if (!inMod) {
    computed["TxnDate"] = FormatDate(request.Now());
    computed["Amount"] = FormatAmount(0);
  }
  const auto skip = [&](std::string_view tag) { return inMod ? IsModIdentity(tag) : IsAppliedTo(tag); };
  FieldReader(message, type.name, inMod).Assemble(type.header, given, stored, ret, computed, skip);
  if (!ret.child("PayeeEntityRef")) Refuse(std::string(type.name) + " needs a PayeeEntityRef.");
  RequireAccountType(request, type, ret);
  if (inMod) {
    RequireKeptForItsBills(type, stored, ret);
    for (pugi::xml_node applied : stored.children("AppliedToTxnRet")) ret.append_copy(applied);
  } else {
    int64_t paid = 0;
    for (pugi::xml_node applied : input.children("AppliedToTxnAdd"))
      paid = Sum(paid, Apply(message, type, applied, ret), "Amount");
    if (!ret.child("AppliedToTxnRet")) Refuse(std::string(type.name) + "Add needs an AppliedToTxnAdd.");
    SetHeader(ret, type.header, "Amount", FormatAmount(paid));
  }
  KeepTransaction(message, type.name, ret);
  return Success();
}

}  // namespace

Status AnswerBillPaymentAdd(MessageContext& message) { return AnswerTransactionAdd(message, &WriteAndKeep); }

Status AnswerBillPaymentMod(MessageContext& message) { return AnswerTransactionMod(message, &WriteAndKeep); }

void TakeBackBillPayment(RequestContext& request, const pugi::xml_node& ret) {
  for (pugi::xml_node applied : ret.children("AppliedToTxnRet")) {
    const std::string billId = applied.child_value("TxnID");
    Settled bill{kBill, {}};
    if (!request.transactions.Load(kBill, billId, bill.doc)) continue;
    int64_t given = Sum(AmountOf(applied, "Amount"), AmountOf(applied, "DiscountAmount"), "OpenAmount");
    for (pugi::xml_node link : applied.children("LinkedTxn")) {
      const int64_t amount = AmountOf(link, "Amount");
      given = Sum(given, amount, "OpenAmount");
      Settled credit{kVendorCredit, {}};
      if (request.transactions.Load(kVendorCredit, link.child_value("TxnID"), credit.doc))
        Settle(request, kVendorCredit, credit.Ret(), -amount);
    }
    Settle(request, kBill, bill.Ret(), -given);
  }
}

}  // namespace pellamor::fenwold
