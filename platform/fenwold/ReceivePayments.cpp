// Customer payments: their adds and modifies, and what they pay. A payment
// pays the open invoices of its own customer that its applied-to elements
// name, each with an amount and a discount the customer may take, or, when
// it asks IsAutoApply, its customer's open invoices oldest first until its
// total is used up. What a payment applies (amount and discount) comes off
// the invoice's balance (ApplyToInvoice), which is paid once nothing is left;
// what it does not apply stays unused on the payment. A modify gives every
// amount back before it applies the new ones (or the old ones again, when it
// names none), and a deletion gives them back. The product applies no credit
// memo to a payment yet: a SetCredit is refused as not offered.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/fenwold/FieldReader.h"
#include "platform/fenwold/Messages.h"
#include "platform/fenwold/TransactionLines.h"

namespace pellamor::fenwold {
namespace {

constexpr std::string_view kInvoice = "Invoice";

// One invoice a payment pays: what it takes off the invoice's balance, the
// discount among it, and the account the discount is booked to.
struct Application {
  std::string txnId;
  int64_t amount = 0;
  int64_t discount = 0;
  std::optional<StoredRecord> discountAccount;
};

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

// An application as a request gives it (AppliedToTxnAdd, AppliedToTxnMod) or
// as the product keeps it (AppliedToTxnRet, whose amount is Amount).
Application ReadApplication(FieldReader& reader, const pugi::xml_node& element, std::string_view amountTag) {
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
    else if (tag == "SetCredit")
      throw MessageFailed(Failure(status::NotAvailable, "Fenwold applies no credit memos to customer payments."));
    else if (tag == "TxnType" || tag == "TxnDate" || tag == "RefNumber" || tag == "BalanceRemaining")
      continue;  // what the product wrote of the invoice when it kept the application
    else
      Unexpected(child);
  }
  if (application.txnId.empty()) Refuse(std::string(element.name()) + " needs a TxnID.");
  application.amount = Sum(application.amount, application.discount, "PaymentAmount");
  return application;
}

Status CannotApply(std::string reason) {
  return Failure(status::CannotApply, "The payment could not be applied. Fenwold error message: " + reason);
}

// Applies one application of the payment ret to its invoice, which must be
// its customer's and must owe at least that much, and lists it in the payment.
void Apply(RequestContext& request, const Application& application, pugi::xml_node ret) {
  pugi::xml_document doc;
  const pugi::xml_node invoice = request.transactions.Require(kInvoice, application.txnId, doc);
  if (CustomerOf(invoice) != CustomerOf(ret))
    throw MessageFailed(CannotApply("the invoice " + application.txnId + " is not the payment's customer's."));
  const int64_t balance = AmountOf(invoice, "BalanceRemaining");
  if (application.amount > balance)
    throw MessageFailed(CannotApply("the invoice " + application.txnId + " owes " + FormatAmount(balance) + ", less than " +
                                    FormatAmount(application.amount) + "."));
  ApplyToInvoice(request, application.txnId, ret, application.amount);

  pugi::xml_node applied = ret.append_child("AppliedToTxnRet");
  AppendText(applied, "TxnID", application.txnId);
  AppendText(applied, "TxnType", kInvoice);
  AppendText(applied, "TxnDate", invoice.child_value("TxnDate"));
  if (*invoice.child_value("RefNumber")) AppendText(applied, "RefNumber", invoice.child_value("RefNumber"));
  AppendText(applied, "BalanceRemaining", FormatAmount(balance - application.amount));
  AppendText(applied, "Amount", FormatAmount(application.amount - application.discount));
  if (application.discount != 0) {
    AppendText(applied, "DiscountAmount", FormatAmount(application.discount));
    if (application.discountAccount) AppendReference(applied, "DiscountAccountRef", *application.discountAccount);
  }
}

// The customer's invoices that still owe something, oldest first, each paid
// in full while the total lasts.
std::vector<Application> AutomaticApplications(RequestContext& request, const pugi::xml_node& ret, int64_t total) {
  std::vector<Application> applications;
  for (const std::string& stored : request.transactions.All(kInvoice)) {
    if (total == 0) break;
    pugi::xml_document doc;
    doc.load_string(stored.c_str());
    const pugi::xml_node invoice = doc.document_element();
    const int64_t balance = AmountOf(invoice, "BalanceRemaining");
    if (CustomerOf(invoice) != CustomerOf(ret) || balance <= 0) continue;
    const int64_t amount = std::min(balance, total);
    applications.push_back({invoice.child_value("TxnID"), amount, 0, std::nullopt});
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
    applications.push_back(ReadApplication(reader, element, "PaymentAmount"));
  if (const pugi::xml_node autoApply = SingleChild(input, "IsAutoApply"); autoApply && LeafText(autoApply) == "true") {
    if (!applications.empty()) Refuse("A payment that IsAutoApply names no " + std::string(appliedTag) + ".");
    return AutomaticApplications(message.request, ret, AmountOf(ret, "TotalAmount"));
  }
  if (inMod && applications.empty())
    for (pugi::xml_node element : stored.children("AppliedToTxnRet"))
      applications.push_back(ReadApplication(reader, element, "Amount"));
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
  ComputedFields computed{{"UnusedCredits", FormatAmount(0)}};
  if (!inMod) computed["TxnDate"] = FormatDate(request.Now());
  pugi::xml_document withAccount;
  FieldReader(message, type.name, inMod)
      .Assemble(type.header, inMod ? input : WithDepositAccount(input, withAccount), stored, ret, computed,
                isOwnElement);
  if (!ret.child("CustomerRef")) Refuse("ReceivePayment needs a CustomerRef.");

  const int64_t total = AmountOf(ret, "TotalAmount");
  int64_t paid = 0;
  for (const Application& application : ApplicationsOf(message, input, stored, ret, inMod)) {
    Apply(request, application, ret);
    paid = Sum(paid, application.amount - application.discount, "TotalAmount");
  }
  if (paid > total)
    throw MessageFailed(CannotApply("it applies " + FormatAmount(paid) + ", more than its total " + FormatAmount(total) + "."));
  SetHeader(ret, type.header, "UnusedPayment", FormatAmount(total - paid));
  KeepTransaction(message, type.name, ret);
  return Success();
}

}  // namespace

Status AnswerReceivePaymentAdd(MessageContext& message) { return AnswerTransactionAdd(message, &WritePaymentAndKeep); }

Status AnswerReceivePaymentMod(MessageContext& message) { return AnswerTransactionMod(message, &WritePaymentAndKeep); }

void TakeBackPayment(RequestContext& request, const pugi::xml_node& ret) {
  const std::string paymentId = ret.child_value("TxnID");
  for (pugi::xml_node applied : ret.children("AppliedToTxnRet"))
    WithdrawFromInvoice(request, applied.child_value("TxnID"), paymentId);
}

}  // namespace pellamor::fenwold
