// What each kind of transaction posts to the ledger, read from its Ret
// element: every posting type is a row of the table below, whose rule posts
// its header on one side and its lines on the other. The accounts a
// transaction needs but does not name (receivables, payables, sales tax,
// opening balance equity, an item's fallback) are the company's own of the
// kind, else the system account (Ledger.h).
#include <string>
#include <vector>

#include "platform/fenwold/Messages.h"
#include "platform/fenwold/TransactionLines.h"

namespace pellamor::fenwold {
namespace {

int64_t AmountOf(const pugi::xml_node& element, const char* tag) {
  return ParseAmount(element.child_value(tag)).value_or(0);
}

std::string IdOf(const pugi::xml_node& element, const char* refTag) {
  return element.child(refTag).child_value("ListID");
}

// The ListID of the company's account called name, else the system
// account's key.
std::string AccountNamed(RequestContext& request, std::string_view name) {
  const auto account = request.records.ByFullName(ResolveTarget("Account"), name);
  return account ? account->listId : SystemAccountKey(name);
}

// The company's first account of a type, else the system account's key.
std::string AccountOfType(RequestContext& request, std::string_view type, std::string_view systemName) {
  Selection selection;
  selection.types = {"Account"};
  selection.category = type;
  selection.active = ActiveStatus::All;
  selection.maxReturned = 1;
  std::string listId = SystemAccountKey(systemName);
  request.records.Select(selection, [&](const StoredRecord& account) {
    listId = account.listId;
    return false;
  });
  return listId;
}

std::string Receivables(RequestContext& request) {
  return AccountOfType(request, "AccountsReceivable", "Accounts Receivable");
}
std::string Payables(RequestContext& request) { return AccountOfType(request, "AccountsPayable", "Accounts Payable"); }
std::string SalesTaxPayable(RequestContext& request) {
  return AccountNamed(request, "Sales Tax Payable");
}
std::string OpeningBalanceEquity(RequestContext& request) {
  return AccountNamed(request, "Opening Balance Equity");
}

// The account a header reference names, else the kind's default.
std::string HeaderAccount(RequestContext& request, const pugi::xml_node& ret, const char* refTag,
                          std::string (*fallback)(RequestContext&)) {
  const std::string named = IdOf(ret, refTag);
  return named.empty() && fallback ? fallback(request) : named;
}

enum class Side { Sales, Purchase };

// The account an item's line moves: its income account on a sale; on a
// purchase its inventory asset account, else its expense account. An item
// that names none moves an uncategorized account.
std::string ItemAccount(RequestContext& request, const std::string& itemId, Side side) {
  const auto item = request.records.ById(itemId);
  if (item && item->type == "ItemSalesTax") return SalesTaxPayable(request);
  if (item) {
    const pugi::xml_document doc = ParseStored(*item);
    const char* path = side == Side::Sales
                           ? ".//IncomeAccountRef/ListID | .//SalesOrPurchase/AccountRef/ListID | AccountRef/ListID"
                           : ".//AssetAccountRef/ListID | .//ExpenseAccountRef/ListID | "
                             ".//SalesOrPurchase/AccountRef/ListID | AccountRef/ListID";
    if (const pugi::xml_node account = doc.select_node(path).node()) return account.child_value();
  }
  return AccountNamed(request, side == Side::Sales ? "Uncategorized Income" : "Uncategorized Expenses");
}

std::string ClassOf(const pugi::xml_node& line, const pugi::xml_node& ret) {
  const std::string own = IdOf(line, "ClassRef");
  return own.empty() ? IdOf(ret, "ClassRef") : own;
}

// ---- The sides of a transaction ----

// The postings of the lines of a sale, each its amount on the side `sign`
// gives (-1: credits) for its customer, and of its sales tax.
void SalesLines(RequestContext& request, std::string_view type, const pugi::xml_node& ret, int sign,
                std::vector<Posting>& postings) {
  const std::string path = ".//" + std::string(type) + "LineRet[ItemRef]";
  for (const pugi::xpath_node found : ret.select_nodes(path.c_str())) {
    const pugi::xml_node line = found.node();
    if (IsSubtotalLine(request, line)) continue;
    postings.push_back(MakePosting(ItemAccount(request, IdOf(line, "ItemRef"), Side::Sales),
                                   sign * AmountOf(line, "Amount"), IdOf(ret, "CustomerRef"), ClassOf(line, ret),
                                   line.child_value("Desc")));
  }
  if (const int64_t tax = AmountOf(ret, "SalesTaxTotal"); tax != 0)
    postings.push_back(MakePosting(SalesTaxPayable(request), sign * tax, {}, {}, {}));
}

// The postings of the expense and item lines of a purchase or a card or bank
// payment, on the side `sign` gives (+1: debits), each for the customer it
// names, else for the transaction's name.
void PurchaseLines(RequestContext& request, const pugi::xml_node& ret, const std::string& name, int sign,
                   std::vector<Posting>& postings) {
  for (const pugi::xpath_node found : ret.select_nodes(".//ExpenseLineRet | .//ItemLineRet")) {
    const pugi::xml_node line = found.node();
    const bool expense = std::string_view(line.name()) == "ExpenseLineRet";
    const std::string account =
        expense ? IdOf(line, "AccountRef") : ItemAccount(request, IdOf(line, "ItemRef"), Side::Purchase);
    const std::string customer = IdOf(line, "CustomerRef");
    postings.push_back(MakePosting(account, sign * AmountOf(line, "Amount"), customer.empty() ? name : customer,
                                   ClassOf(line, ret),
                        line.child_value(expense ? "Memo" : "Desc")));
  }
}

// What a payment applies to the open transactions it names (AppliedToTxnRet),
// on the receivables or payables account: each application with its discount
// counts against its transaction, each credit set against it moves from the
// credit to it. sign is the side the payment moves the account on.
int64_t Applications(const pugi::xml_node& ret, const std::string& account, const std::string& name, int sign,
                     std::vector<Posting>& postings) {
  int64_t applied = 0;
  for (pugi::xml_node application : ret.children("AppliedToTxnRet")) {
    const std::string target = application.child_value("TxnID");
    const int64_t amount = AmountOf(application, "Amount");
    const int64_t discount = AmountOf(application, "DiscountAmount");
    postings.push_back(MakePosting(account, sign * (amount + discount), name, {}, {}, target));
    if (discount != 0)
      postings.push_back(MakePosting(IdOf(application, "DiscountAccountRef"), -sign * discount, name, {}, {}));
    for (pugi::xml_node credit : application.children("LinkedTxn")) {
      const int64_t used = AmountOf(credit, "Amount");
      const int64_t magnitude = used < 0 ? -used : used;
      postings.push_back(MakePosting(account, sign * magnitude, name, {}, {}, target));
      postings.push_back(MakePosting(account, -sign * magnitude, name, {}, {}, credit.child_value("TxnID")));
    }
    applied += amount;
  }
  return applied;
}

// ---- Posting types ----

using Rule = void (*)(RequestContext&, std::string_view type, const pugi::xml_node&, std::vector<Posting>&);

// An invoice, a credit memo (sign -1) or a statement charge: receivables for
// the customer, due when it is due.
void Receivable(RequestContext& request, const pugi::xml_node& ret, int64_t total, int sign,
                std::vector<Posting>& postings) {
  postings.push_back(MakePosting(HeaderAccount(request, ret, "ARAccountRef", &Receivables), sign * total, IdOf(ret, "CustomerRef"),
                      IdOf(ret, "ClassRef"), ret.child_value("Memo"), {}, ret.child_value("DueDate")));
}

void PostInvoice(RequestContext& request, std::string_view type, const pugi::xml_node& ret,
                 std::vector<Posting>& postings) {
  Receivable(request, ret, AmountOf(ret, "Subtotal") + AmountOf(ret, "SalesTaxTotal"), 1, postings);
  SalesLines(request, type, ret, -1, postings);
}

void PostCreditMemo(RequestContext& request, std::string_view type, const pugi::xml_node& ret,
                    std::vector<Posting>& postings) {
  Receivable(request, ret, AmountOf(ret, "TotalAmount"), -1, postings);
  SalesLines(request, type, ret, 1, postings);
}

void PostCharge(RequestContext& request, std::string_view, const pugi::xml_node& ret, std::vector<Posting>& postings) {
  const int64_t amount = AmountOf(ret, "Amount");
  Receivable(request, ret, amount, 1, postings);
  postings.push_back(MakePosting(ItemAccount(request, IdOf(ret, "ItemRef"), Side::Sales), -amount, {}, IdOf(ret, "ClassRef"),
                      ret.child_value("Desc")));
}

void PostSalesReceipt(RequestContext& request, std::string_view type, const pugi::xml_node& ret,
                      std::vector<Posting>& postings) {
  postings.push_back(MakePosting(IdOf(ret, "DepositToAccountRef"), AmountOf(ret, "TotalAmount"), IdOf(ret, "CustomerRef"),
                      IdOf(ret, "ClassRef"), ret.child_value("Memo")));
  SalesLines(request, type, ret, -1, postings);
}

// A bill and a vendor credit (sign -1): payables for the vendor. An item
// receipt owes nothing until its bill comes, and posts nothing.
void Payable(RequestContext& request, const pugi::xml_node& ret, const char* totalTag, int sign,
             std::vector<Posting>& postings) {
  postings.push_back(MakePosting(HeaderAccount(request, ret, "APAccountRef", &Payables), -sign * AmountOf(ret, totalTag),
                      IdOf(ret, "VendorRef"), {}, ret.child_value("Memo"), {}, ret.child_value("DueDate")));
  PurchaseLines(request, ret, IdOf(ret, "VendorRef"), sign, postings);
}

void PostBill(RequestContext& request, std::string_view, const pugi::xml_node& ret, std::vector<Posting>& postings) {
  Payable(request, ret, "AmountDue", 1, postings);
}
void PostVendorCredit(RequestContext& request, std::string_view, const pugi::xml_node& ret,
                      std::vector<Posting>& postings) {
  Payable(request, ret, "CreditAmount", -1, postings);
}

// A check and a card charge take their amount from their account, a card
// credit (sign -1) gives it back.
void Spending(RequestContext& request, const pugi::xml_node& ret, int sign, std::vector<Posting>& postings) {
  postings.push_back(MakePosting(IdOf(ret, "AccountRef"), -sign * AmountOf(ret, "Amount"), IdOf(ret, "PayeeEntityRef"), {},
                      ret.child_value("Memo")));
  PurchaseLines(request, ret, IdOf(ret, "PayeeEntityRef"), sign, postings);
}
void PostSpending(RequestContext& request, std::string_view, const pugi::xml_node& ret, std::vector<Posting>& postings) {
  Spending(request, ret, 1, postings);
}
void PostCardCredit(RequestContext& request, std::string_view, const pugi::xml_node& ret,
                    std::vector<Posting>& postings) {
  Spending(request, ret, -1, postings);
}

// A customer payment: its total into the account it went to, out of the
// customer's receivables, what it applies against each invoice and the rest
// against itself.
void PostReceivePayment(RequestContext& request, std::string_view, const pugi::xml_node& ret,
                        std::vector<Posting>& postings) {
  const std::string customer = IdOf(ret, "CustomerRef");
  const std::string receivables = HeaderAccount(request, ret, "ARAccountRef", &Receivables);
  const int64_t total = AmountOf(ret, "TotalAmount");
  postings.push_back(MakePosting(IdOf(ret, "DepositToAccountRef"), total, customer, {}, ret.child_value("Memo")));
  const int64_t applied = Applications(ret, receivables, customer, -1, postings);
  postings.push_back(MakePosting(receivables, applied - total, customer, {}, ret.child_value("Memo")));
}

// A bill payment: out of the account it was paid from, off the vendor's
// payables, bill by bill.
void PostBillPayment(RequestContext& request, std::string_view type, const pugi::xml_node& ret,
                     std::vector<Posting>& postings) {
  const std::string payee = IdOf(ret, "PayeeEntityRef");
  const char* from = type == "BillPaymentCheck" ? "BankAccountRef" : "CreditCardAccountRef";
  postings.push_back(MakePosting(IdOf(ret, from), -AmountOf(ret, "Amount"), payee, {}, ret.child_value("Memo")));
  Applications(ret, HeaderAccount(request, ret, "APAccountRef", &Payables), payee, 1, postings);
}

// A deposit: its total into its account, each line out of the account it
// came from (a payment's out of the undeposited funds, counting against the
// payment), the cash back into its account.
void PostDeposit(RequestContext&, std::string_view, const pugi::xml_node& ret, std::vector<Posting>& postings) {
  postings.push_back(MakePosting(IdOf(ret, "DepositToAccountRef"), AmountOf(ret, "DepositTotal"), {}, {}, ret.child_value("Memo")));
  for (pugi::xml_node line : ret.children("DepositLineRet"))
    postings.push_back(MakePosting(IdOf(line, "AccountRef"), -AmountOf(line, "Amount"), IdOf(line, "EntityRef"),
                        IdOf(line, "ClassRef"), line.child_value("Memo"), line.child_value("TxnID")));
  for (pugi::xml_node cashBack : ret.children("CashBackInfoRet"))
    postings.push_back(MakePosting(IdOf(cashBack, "AccountRef"), AmountOf(cashBack, "Amount"), {}, {}, cashBack.child_value("Memo")));
}

void PostSalesTaxPayment(RequestContext& request, std::string_view, const pugi::xml_node& ret,
                         std::vector<Posting>& postings) {
  postings.push_back(MakePosting(IdOf(ret, "BankAccountRef"), -AmountOf(ret, "Amount"), IdOf(ret, "PayeeEntityRef"), {},
                      ret.child_value("Memo")));
  for (pugi::xml_node line : ret.children("SalesTaxPaymentCheckLineRet"))
    postings.push_back(MakePosting(SalesTaxPayable(request), AmountOf(line, "Amount"), {}, {}, {}));
}

// An inventory adjustment moves each line's change of value between the
// item's asset account and the adjustment's account.
void PostInventoryAdjustment(RequestContext& request, std::string_view, const pugi::xml_node& ret,
                             std::vector<Posting>& postings) {
  for (pugi::xml_node line : ret.children("InventoryAdjustmentLineRet")) {
    const int64_t value = AmountOf(line, "ValueDifference");
    postings.push_back(MakePosting(ItemAccount(request, IdOf(line, "ItemRef"), Side::Purchase), value, IdOf(ret, "CustomerRef"),
                        IdOf(ret, "ClassRef"), ret.child_value("Memo")));
    postings.push_back(MakePosting(IdOf(ret, "AccountRef"), -value, IdOf(ret, "CustomerRef"), IdOf(ret, "ClassRef"),
                        ret.child_value("Memo")));
  }
}

void PostJournalEntry(RequestContext&, std::string_view, const pugi::xml_node& ret, std::vector<Posting>& postings) {
  for (pugi::xml_node line : ret.children()) {
    const std::string_view tag = line.name();
    if (tag != "JournalDebitLine" && tag != "JournalCreditLine") continue;
    const int64_t amount = AmountOf(line, "Amount");
    postings.push_back(MakePosting(IdOf(line, "AccountRef"), tag == "JournalDebitLine" ? amount : -amount,
                        IdOf(line, "EntityRef"), IdOf(line, "ClassRef"), line.child_value("Memo")));
  }
}

struct PostingType {
  std::string_view name;
  Rule post;
};

constexpr PostingType kPostingTypes[] = {
    {"Invoice", &PostInvoice},
    {"CreditMemo", &PostCreditMemo},
    {"Charge", &PostCharge},
    {"SalesReceipt", &PostSalesReceipt},
    {"Bill", &PostBill},
    {"VendorCredit", &PostVendorCredit},
    {"Check", &PostSpending},
    {"CreditCardCharge", &PostSpending},
    {"CreditCardCredit", &PostCardCredit},
    {"ReceivePayment", &PostReceivePayment},
    {"BillPaymentCheck", &PostBillPayment},
    {"BillPaymentCreditCard", &PostBillPayment},
    {"Deposit", &PostDeposit},
    {"SalesTaxPaymentCheck", &PostSalesTaxPayment},
    {"InventoryAdjustment", &PostInventoryAdjustment},
    {"JournalEntry", &PostJournalEntry},
};

// The side an opening balance stands on: a debit for what the company has
// or is owed, a credit for what it owes and its equity.
bool OpensAsCredit(std::string_view accountType) {
  return accountType == "AccountsPayable" || accountType == "CreditCard" || accountType == "OtherCurrentLiability" ||
         accountType == "LongTermLiability" || accountType == "Equity" || accountType == "Income" ||
         accountType == "OtherIncome";
}

}  // namespace

void PostTransaction(RequestContext& request, std::string_view type, const pugi::xml_node& ret) {
  PostedTransaction posted{ret.child_value("TxnID"), std::string(type), ret.child_value("TxnDate"),
                           ret.child_value("RefNumber"), {}};
  for (const PostingType& rule : kPostingTypes)
    if (rule.name == type) rule.post(request, type, ret, posted.postings);
  request.ledger.Replace(posted);
}

void PostOpeningBalance(RequestContext& request, std::string_view recordType, const pugi::xml_node& ret) {
  // A new record's balance is the balance it was opened with.
  const int64_t opening = AmountOf(ret, "Balance");
  if (opening == 0) return;
  std::string account;
  std::string name;
  bool credit = false;
  if (recordType == "Account") {
    account = ret.child_value("ListID");
    credit = OpensAsCredit(ret.child_value("AccountType"));
  } else if (recordType == "Customer") {
    account = Receivables(request);
    name = ret.child_value("ListID");
  } else if (recordType == "Vendor") {
    account = Payables(request);
    name = ret.child_value("ListID");
    credit = true;
  } else {
    return;
  }
  const std::string dated = *ret.child_value("OpenBalanceDate") ? ret.child_value("OpenBalanceDate")
                                                                 : std::string(ret.child_value("TimeCreated")).substr(0, 10);
  const int64_t debit = credit ? -opening : opening;
  PostedTransaction posted{ret.child_value("ListID"), "OpeningBalance", dated, {}, {}};
  // The name's record holds its opening balance already.
  Posting held = MakePosting(account, debit, name, {}, "Opening balance", {}, dated);
  held.movesNameBalance = false;
  posted.postings.push_back(held);
  posted.postings.push_back(MakePosting(OpeningBalanceEquity(request), -debit, {}, {}, "Opening balance"));
  request.ledger.Replace(posted);
}

void PostOpenPayable(RequestContext& request, const PostedTransaction& payable) {
  PostedTransaction posted = payable;
  for (const Posting& posting : payable.postings)
    posted.postings.push_back(MakePosting(OpeningBalanceEquity(request), -posting.amount, {}, {}, "Opening balance"));
  request.ledger.Replace(posted);
}

}  // namespace pellamor::fenwold
