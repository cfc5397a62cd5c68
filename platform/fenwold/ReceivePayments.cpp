// Customer payments: their adds and modifies, and what they pay. A payment
// pays the open invoices of its own customer that its applied-to elements
// name, each with an amount and a discount the customer may take, or, when
// it asks IsAutoApply, its customer's open invoices and charges oldest first until its
// total is used up. What a payment applies (amount and discount) comes off
// the invoice's balance (ApplyToInvoice), which is paid once nothing is left;
// what it does not apply stays unused on the payment. A modify gives every
// amount back before it applies the new ones (or the old ones again, when it
// names none), and a deletion gives them back. A payment may also set credit
// memos of its customer against an invoice: what it uses of a memo comes off
// the invoice's balance too and off the memo's CreditRemaining (UseCredit),
// and the payment lists the memo in a LinkedTxn of the invoice it paid.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/fenwold/FieldReader.h"
#include "platform/fenwold/Messages.h"
#include "platform/fenwold/TransactionLines.h"

namespace pellamor::fenwold {
namespace {

constexpr std::string_view kInvoice = "Invoice";
constexpr std::string_view kCreditMemo = "CreditMemo";
// What a payment pays: invoices, and statement charges alike.
constexpr std::string_view kPayable[] = {kInvoice, "Charge"};

// What a payment uses of one credit memo against an invoice.
struct Credit {
  std::string txnId;
  int64_t amount = 0;
};

// One invoice a payment pays: the money it applies, the discount the
// customer takes with the account it is booked to, and the credits set
// against it.
struct Application {
  std::string txnId;
  int64_t amount = 0;
  int64_t discount = 0;
  std::optional<StoredRecord> discountAccount;
  std::vector<Credit> credits;
};

// What an application takes off the invoice's balance.
int64_t TakenOff(const Application& application) {
  int64_t taken = Sum(application.amount, application.discount, "PaymentAmount");
  for (const Credit& credit : application.credits) taken = Sum(taken, credit.amount, "PaymentAmount");
  return taken;
}

int64_t AmountOf(const pugi::xml_node& element, const char* tag) {
  return ParseAmount(element.child_value(tag)).value_or(0);
}

std::string CustomerOf(const pugi::xml_node& ret) { return ret.child("CustomerRef").child_value("ListID"); }

int64_t RequiredAmount(const pugi::xml_node& element) {
  const std::string text = LeafText(element);
  const auto amount = ReadAmount(element.name(), text);
  if (!amount || *amount < 0) Refuse("\"" + text + "\" is not a valid " + element.name() + ".");
  return *amount;
}

// A credit as a request sets it.
Credit ReadSetCredit(const pugi::xml_node& element) {
  Credit credit;
  for (pugi::xml_node child : element.children()) {
    const std::string_view tag = child.name();
    if (tag == "CreditTxnID")
      credit.txnId = LeafText(child);
    else if (tag == "AppliedAmount")
      credit.amount = RequiredAmount(child);
    else
      Unexpected(child);
  }
  if (credit.txnId.empty()) Refuse("SetCredit needs a CreditTxnID.");
  return credit;
}

// A credit as the product keeps it: a link to the memo, of the amount taken off.
Credit ReadUsedCredit(const pugi::xml_node& link) {
  return {link.child_value("TxnID"), -AmountOf(link, "Amount")};
}

// An application as a request gives it (AppliedToTxnAdd, AppliedToTxnMod) or
// as the product keeps it (AppliedToTxnRet, whose amount is Amount).
Application ReadApplication(FieldReader& reader, const pugi::xml_node& element) {
  const bool kept = std::string_view(element.name()) == "AppliedToTxnRet";
  const std::string_view amountTag = kept ? "Amount" : "PaymentAmount";
  Application application;
  for (pugi::xml_node child : element.children()) {
    const std::string_view tag = child.name();
    if (tag == "TxnID")
      application.txnId = LeafText(child);
    else if (tag == amountTag)
      application.amount = RequiredAmount(child);
    else if (tag == "DiscountAmount")
      application.discount = RequiredAmount(child);
    else if (tag == "DiscountAccountRef")
      application.discountAccount = reader.Resolve("Account", child);
    else if (tag == "SetCredit" && !kept)
      application.credits.push_back(ReadSetCredit(child));
    else if (tag == "LinkedTxn" && kept)
      application.credits.push_back(ReadUsedCredit(child));
    else if (tag == "TxnType" || tag == "TxnDate" || tag == "RefNumber" || tag == "BalanceRemaining")
      continue;  // what the product wrote of the invoice when it kept the application
    else
      Unexpected(child);
  }
  if (application.txnId.empty()) Refuse(std::string(element.name()) + " needs a TxnID.");
  return application;
}

Status CannotApply(std::string reason) {
  return Failure(status::CannotApply, "The payment could not be applied. Fenwold error message: " + reason);
}

// The transaction open (of the type, as loaded), which must be the payment
// ret's customer's and must hold at least amount open in its field openTag.
void RequireOpen(std::string_view type, const pugi::xml_node& open, int64_t amount, const char* openTag,
                 const pugi::xml_node& ret) {
  const std::string what = "the " + std::string(type) + " " + open.child_value("TxnID");
  if (CustomerOf(open) != CustomerOf(ret)) throw MessageFailed(CannotApply(what + " is not the payment's customer's."));
  const int64_t left = AmountOf(open, openTag);
  if (amount > left)
    throw MessageFailed(
        CannotApply(what + " holds " + FormatAmount(left) + ", less than " + FormatAmount(amount) + "."));
}

// Uses the credit against the invoice the payment ret lists in applied.
void UseCreditOf(RequestContext& request, const Credit& credit, const pugi::xml_node& ret, pugi::xml_node applied) {
  pugi::xml_document doc;
  const pugi::xml_node memo = request.transactions.Require(kCreditMemo, credit.txnId, doc);
  RequireOpen(kCreditMemo, memo, credit.amount, "CreditRemaining", ret);
  UseCredit(request, credit.txnId, ret, credit.amount);
  LinkTransaction(applied, memo, "AMTTYPE", -credit.amount);
}

// The invoice or charge txnId that a payment applies to, loaded into doc,
// and its type; a TxnID of neither fails the message.
std::string_view LoadPayable(RequestContext& request, const std::string& txnId, pugi::xml_document& doc) {
  for (const std::string_view type : kPayable)
    if (request.transactions.Load(type, txnId, doc)) return type;
  throw MessageFailed(NotFound(txnId));
}

// Applies one application of the payment ret to its invoice or charge,
// which must be its customer's and must owe at least that much, and lists it
// in the payment.
void Apply(RequestContext& request, const Application& application, pugi::xml_node ret) {
  const int64_t taken = TakenOff(application);
  pugi::xml_document doc;
  const std::string_view type = LoadPayable(request, application.txnId, doc);
  const pugi::xml_node invoice = doc.document_element();
  RequireOpen(type, invoice, taken, "BalanceRemaining", ret);
  if (application.discount != 0 && !application.discountAccount)
    throw MessageFailed(DiscountWithoutAccount("ReceivePayment", application.txnId));
  ApplyToInvoice(request, type, application.txnId, ret, taken);

  pugi::xml_node applied = ret.append_child("AppliedToTxnRet");
  AppendText(applied, "TxnID", application.txnId);
  AppendText(applied, "TxnType", type);
  AppendText(applied, "TxnDate", invoice.child_value("TxnDate"));
  if (*invoice.child_value("RefNumber")) AppendText(applied, "RefNumber", invoice.child_value("RefNumber"));
  AppendText(applied, "BalanceRemaining", FormatAmount(AmountOf(invoice, "BalanceRemaining") - taken));
  AppendText(applied, "Amount", FormatAmount(application.amount));
  if (application.discount != 0) {
    AppendText(applied, "DiscountAmount", FormatAmount(application.discount));
    AppendReference(applied, "DiscountAccountRef", *application.discountAccount);
  }
  for (const Credit& credit : application.credits) UseCreditOf(request, credit, ret, applied);
}

// What the credit memos a payment used still hold, each memo counted once
// however many invoices it was set against.
int64_t UnusedCredits(RequestContext& request, const std::vector<Application>& applications) {
  std::set<std::string> memos;
  for (const Application& application : applications)
    for (const Credit& credit : application.credits) memos.insert(credit.txnId);
  int64_t unused = 0;
  for (const std::string& memo : memos) {
    pugi::xml_document doc;
    unused = Sum(unused, AmountOf(request.transactions.Require(kCreditMemo, memo, doc), "CreditRemaining"),
                 "UnusedCredits");
  }
  return unused;
}

// The customer's invoices and statement charges that still owe something,
// oldest first (by date, then as they were entered), each paid in full
// while the total lasts.
std::vector<Application> AutomaticApplications(RequestContext& request, const pugi::xml_node& ret, int64_t total) {
  struct Open {
    std::string date;
    std::string created;
    std::string txnId;
    int64_t balance;
  };
  std::vector<Open> open;
  for (const std::string_view type : kPayable) {
    for (const std::string& stored : request.transactions.All(type)) {
      pugi::xml_document doc;
      doc.load_string(stored.c_str());
      const pugi::xml_node document = doc.document_element();
      const int64_t balance = AmountOf(document, "BalanceRemaining");
      if (CustomerOf(document) != CustomerOf(ret) || balance <= 0) continue;
      open.push_back({document.child_value("TxnDate"), document.child_value("TimeCreated"),
                      document.child_value("TxnID"), balance});
    }
  }
  std::ranges::stable_sort(open, [](const Open& a, const Open& b) {
    return std::tie(a.date, a.created) < std::tie(b.date, b.created);
  });
  std::vector<Application> applications;
  for (const Open& document : open) {
    if (total == 0) break;
    const int64_t amount = std::min(document.balance, total);
    applications.push_back({document.txnId, amount, 0, std::nullopt, {}});
    total -= amount;
  }
  return applications;
}

// What the request asks the payment to pay: its applied-to elements, its
// customer's open invoices, or in a modify that names none, what it paid.
std::vector<Application> ApplicationsOf(MessageContext& message, const pugi::xml_node& input,
                                        const pugi::xml_node& stored, const pugi::xml_node& ret, bool inMod) {
  FieldReader reader(message, "ReceivePayment", inMod);
  const char* appliedTag = inMod ? "AppliedToTxnMod" : "AppliedToTxnAdd";
  std::vector<Application> applications;
  for (pugi::xml_node element : input.children(appliedTag))
    applications.push_back(ReadApplication(reader, element));
  if (const pugi::xml_node autoApply = SingleChild(input, "IsAutoApply"); autoApply && LeafText(autoApply) == "true") {
    if (!applications.empty()) Refuse("A payment that IsAutoApply names no " + std::string(appliedTag) + ".");
    return AutomaticApplications(message.request, ret, AmountOf(ret, "TotalAmount"));
  }
  if (inMod && applications.empty())
    for (pugi::xml_node element : stored.children("AppliedToTxnRet"))
      applications.push_back(ReadApplication(reader, element));
  return applications;
}

// A customer payment: its header (in the undeposited funds unless it names
// the account it went to), what it pays, and what it leaves unused.
Status WritePaymentAndKeep(MessageContext& message, const TransactionType& type, const pugi::xml_node& input,
                           const pugi::xml_node& stored, pugi::xml_node ret, bool inMod) {
  RequestContext& request = message.request;
  if (inMod) TakeBackPayment(request, stored);
  const auto isOwnElement = [&](std::string_view tag) {
    return (inMod && IsModIdentity(tag)) || tag == (inMod ? "AppliedToTxnMod" : "AppliedToTxnAdd") ||
           (!inMod && tag == "IsAutoApply");
  };
  ComputedFields computed;
  if (!inMod) computed["TxnDate"] = FormatDate(request.Now());
  pugi::xml_document withAccount;
  FieldReader(message, type.name, inMod)
      .Assemble(type.header, inMod ? input : WithDepositAccount(request, type.name, input, withAccount), stored, ret,
                computed, isOwnElement);
  if (!ret.child("CustomerRef")) Refuse("ReceivePayment needs a CustomerRef.");

  const int64_t total = AmountOf(ret, "TotalAmount");
  int64_t paid = 0;
  const std::vector<Application> applications = ApplicationsOf(message, input, stored, ret, inMod);
  for (const Application& application : applications) {
    Apply(request, application, ret);
    paid = Sum(paid, application.amount, "TotalAmount");
  }
  if (paid > total)
    throw MessageFailed(CannotApply("it applies " + FormatAmount(paid) + ", more than its total " + FormatAmount(total) + "."));
  SetHeader(ret, type.header, "UnusedPayment", FormatAmount(total - paid));
  SetHeader(ret, type.header, "UnusedCredits", FormatAmount(UnusedCredits(request, applications)));
  KeepTransaction(message, type.name, ret);
  return Success();
}

}  // namespace

Status AnswerReceivePaymentAdd(MessageContext& message) { return AnswerTransactionAdd(message, &WritePaymentAndKeep); }

Status AnswerReceivePaymentMod(MessageContext& message) { return AnswerTransactionMod(message, &WritePaymentAndKeep); }

void TakeBackPayment(RequestContext& request, const pugi::xml_node& ret) {
  const std::string paymentId = ret.child_value("TxnID");
  for (pugi::xml_node applied : ret.children("AppliedToTxnRet")) {
    WithdrawFromInvoice(request, applied.child_value("TxnType"), applied.child_value("TxnID"), paymentId);
    for (pugi::xml_node credit : applied.children("LinkedTxn"))
      GiveBackCredit(request, credit.child_value("TxnID"), paymentId);
  }
}

}  // namespace pellamor::fenwold
