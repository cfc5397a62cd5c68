// What each kind of transaction posts to the ledger, read from its Ret
// element: every posting type is a row of the table below, whose rule posts
// its header on one side and its lines on the other. The accounts a
// transaction needs but does not name (receivables, payables, sales tax,
// opening balance equity, an item's fallback) are the company's own of the
// kind, else the system account (Ledger.h).
#include <optional>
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

// The account an item's line moves: its income account on a sale (a
// payment item's deposit account); on a purchase its inventory asset
// account, else its expense account. An item that names none moves an
// uncategorized account.
std::string ItemAccount(RequestContext& request, const std::string& itemId, Side side) {
  const auto item = request.records.ById(itemId);
  if (item && item->type == "ItemSalesTax") return SalesTaxPayable(request);
  if (item && item->type == "ItemPayment") return PaymentItemAccount(request, *item);
  if (item) {
    const pugi::xml_document doc = ParseStored(*item);
    // Relative to the item itself, where a discount or charge item names
    // its account at the top.
    const char* path = side == Side::Sales
                           ? ".//IncomeAccountRef/ListID | .//SalesOrPurchase/AccountRef/ListID | AccountRef/ListID"
                           : ".//AssetAccountRef/ListID | .//ExpenseAccountRef/ListID | "
                             ".//SalesOrPurchase/AccountRef/ListID | AccountRef/ListID";
    if (const pugi::xml_node account = doc.document_element().select_node(path).node()) return account.child_value();
  }
  return AccountNamed(request, side == Side::Sales ? "Uncategorized Income" : "Uncategorized Expenses");
}

// The class a line names, else its transaction's.
std::string ClassOf(const pugi::xml_node& line, const pugi::xml_node& ret) {
  const std::string own = IdOf(line, "ClassRef");
  return own.empty() ? IdOf(ret, "ClassRef") : own;
}

// ---- Stock ----

// The item a line names, when it is one the company keeps in stock.
std::optional<StoredRecord> StockedItem(RequestContext& request, const pugi::xml_node& line) {
  auto item = request.records.ById(IdOf(line, "ItemRef"));
  return item && IsStocked(*item) ? item : std::nullopt;
}

// The stock a transaction finds of an item: what the ledger holds, with the
// moves of its lines above.
StockLevel LevelBefore(RequestContext& request, const PostedTransaction& posted, const std::string& itemId) {
  StockLevel level = request.ledger.StockOf(itemId);
  for (const StockMove& move : posted.stock) {
    if (move.itemId != itemId) continue;
    level.quantity = Sum(level.quantity, move.change.quantity, "QuantityOnHand");
    level.value = Sum(level.value, move.change.value, "Amount");
  }
  return level;
}

// The account the cost of the item's sales goes to.
std::string GoodsSoldAccount(RequestContext& request, const pugi::xml_node& item) {
  const std::string named = IdOf(item, "COGSAccountRef");
  return named.empty() ? AccountNamed(request, "Cost of Goods Sold") : named;
}

// A sale takes the quantity of its line out of stock at what it holds it
// for, which moves from the inventory asset to the cost of goods sold in the
// line's class, for the customer sold to. A return (sign +1) brings it back
// at the average cost, but for the units that fill what was sold short,
// whose sale cost nothing.
void SellFromStock(RequestContext& request, const pugi::xml_node& line, const std::string& customerId,
                   const std::string& classId, int sign, PostedTransaction& posted) {
  const auto item = StockedItem(request, line);
  if (!item) return;
  const pugi::xml_document doc = ParseStored(*item);
  const int64_t quantity = AmountOf(line, "Quantity");
  const StockLevel level = LevelBefore(request, posted, item->listId);
  int64_t cost = CostOfTaking(level, quantity);
  if (sign > 0) {
    const int64_t bought = quantity - SoldShort(level, quantity);
    cost = level.quantity > 0 ? ValueAtAverageCost(level, quantity, 0)
                              : WholeCents(Extended(bought, ItemAverageCost(request, *item)));
  }
  if (quantity == 0 && cost == 0) return;
  posted.stock.push_back({item->listId, {sign * quantity, sign * cost}});
  posted.postings.push_back(
      MakePosting(ItemAccount(request, item->listId, Side::Purchase), sign * cost, customerId, classId));
  posted.postings.push_back(
      MakePosting(GoodsSoldAccount(request, doc.document_element()), -sign * cost, customerId, classId));
}

// A purchase brings the quantity of its line into stock at what it cost (a
// return, sign -1, takes it out); its line posts that to the asset. What the
// units that fill what was sold short cost is the cost of that sale: it
// moves on from the asset to the cost of goods sold.
void BuyIntoStock(RequestContext& request, const pugi::xml_node& line, const std::string& name, int sign,
                  PostedTransaction& posted) {
  const auto item = StockedItem(request, line);
  if (!item) return;
  const int64_t quantity = AmountOf(line, "Quantity");
  const int64_t amount = AmountOf(line, "Amount");
  const StockLevel level = LevelBefore(request, posted, item->listId);
  const int64_t filled = sign > 0 ? SoldShort(level, quantity) : 0;
  const int64_t sold = filled == quantity ? amount : filled == 0 ? 0 : ValueAtAverageCost({quantity, amount}, filled, 0);
  posted.stock.push_back({item->listId, {sign * quantity, sign * amount - sold}});
  if (sold == 0) return;
  const pugi::xml_document doc = ParseStored(*item);
  const std::string classId = IdOf(line, "ClassRef");
  posted.postings.push_back(MakePosting(ItemAccount(request, item->listId, Side::Purchase), -sold, name, classId));
  posted.postings.push_back(MakePosting(GoodsSoldAccount(request, doc.document_element()), sold, name, classId));
}

// ---- The sides of a transaction ----

// A line of a sale (a statement charge is one): its amount to its item's
// account on the side `sign` gives and its stock out, every row in the name
// of the customer sold to.
void SellLine(RequestContext& request, const pugi::xml_node& line, const std::string& customerId,
              const std::string& classId, int sign, PostedTransaction& posted) {
  posted.postings.push_back(MakePosting(ItemAccount(request, IdOf(line, "ItemRef"), Side::Sales),
                                        sign * AmountOf(line, "Amount"), customerId, classId,
                                        line.child_value("Desc")));
  SellFromStock(request, line, customerId, classId, sign, posted);
}

// The postings of the lines of a sale, each its amount on the side `sign`
// gives (-1: credits) for its customer, and of its sales tax, what is due to
// each agency in its name. A line of an
// amount that names no item moves the uncategorized income.
void SalesLines(RequestContext& request, std::string_view type, const pugi::xml_node& ret, int sign,
                PostedTransaction& posted) {
  const std::string path = ".//" + std::string(type) + "LineRet";
  for (const pugi::xpath_node found : ret.select_nodes(path.c_str())) {
    const pugi::xml_node line = found.node();
    if (IsSubtotalLine(request, line)) continue;
    SellLine(request, line, IdOf(ret, "CustomerRef"), ClassOf(line, ret), sign, posted);
  }
  if (AmountOf(ret, "SalesTaxTotal") == 0) return;
  for (const TaxDue& due : SalesTaxDue(request, type, ret))
    posted.postings.push_back(MakePosting(SalesTaxPayable(request), sign * due.amount, due.agencyId));
}

// The postings of the expense and item lines of a purchase or a card or bank
// payment, on the side `sign` gives (+1: debits), each for the customer it
// names, else for the transaction's name.
void PurchaseLines(RequestContext& request, const pugi::xml_node& ret, const std::string& name, int sign,
                   PostedTransaction& posted) {
  std::vector<Posting>& postings = posted.postings;
  for (const pugi::xpath_node found : ret.select_nodes(".//ExpenseLineRet | .//ItemLineRet")) {
    const pugi::xml_node line = found.node();
    const bool expense = std::string_view(line.name()) == "ExpenseLineRet";
    const std::string account =
        expense ? IdOf(line, "AccountRef") : ItemAccount(request, IdOf(line, "ItemRef"), Side::Purchase);
    const std::string customer = IdOf(line, "CustomerRef");
    postings.push_back(MakePosting(account, sign * AmountOf(line, "Amount"), customer.empty() ? name : customer,
                                   ClassOf(line, ret),
                        line.child_value(expense ? "Memo" : "Desc")));
    if (!expense) BuyIntoStock(request, line, customer.empty() ? name : customer, sign, posted);
  }
}

// The receivables or payables account that the open transaction a link
// names (its TxnID and TxnType) is kept on; the payment's own when it is gone.
std::string KeptOn(RequestContext& request, const pugi::xml_node& link, const std::string& payments) {
  pugi::xml_document doc;
  const auto open = request.transactions.Load(link.child_value("TxnType"), link.child_value("TxnID"), doc);
  const std::string account = open ? AccountKeptOn(request, link.child_value("TxnType"), *open) : std::string();
  return account.empty() ? payments : account;
}

// What a payment applies to the open transactions it names (AppliedToTxnRet),
// each on the receivables or payables account it is kept on: each
// application with its discount counts against its transaction, each credit
// set against it moves from the credit to it. sign is the side the payment
// moves the account on.
int64_t Applications(RequestContext& request, const pugi::xml_node& ret, const std::string& account,
                     const std::string& name, int sign, std::vector<Posting>& postings) {
  int64_t applied = 0;
  for (pugi::xml_node application : ret.children("AppliedToTxnRet")) {
    const std::string target = application.child_value("TxnID");
    const std::string targetAccount = KeptOn(request, application, account);
    const int64_t amount = AmountOf(application, "Amount");
    const int64_t discount = AmountOf(application, "DiscountAmount");
    postings.push_back(MakePosting(targetAccount, sign * (amount + discount), name, {}, {}, target));
    if (discount != 0)
      postings.push_back(MakePosting(IdOf(application, "DiscountAccountRef"), -sign * discount, name, {}, {}));
    for (pugi::xml_node credit : application.children("LinkedTxn")) {
      const int64_t used = AmountOf(credit, "Amount");
      const int64_t magnitude = used < 0 ? -used : used;
      postings.push_back(MakePosting(targetAccount, sign * magnitude, name, {}, {}, target));
      postings.push_back(MakePosting(KeptOn(request, credit, account), -sign * magnitude, name, {}, {},
                                     credit.child_value("TxnID")));
    }
    applied += amount;
  }
  return applied;
}

// ---- Posting types ----

using Rule = void (*)(RequestContext&, std::string_view type, const pugi::xml_node&, PostedTransaction&);

// An invoice, a credit memo (sign -1) or a statement charge: receivables for
// the customer, due when it is due.
void Receivable(RequestContext& request, const pugi::xml_node& ret, int64_t total, int sign,
                PostedTransaction& posted) {
  posted.postings.push_back(MakePosting(HeaderAccount(request, ret, "ARAccountRef", &Receivables), sign * total, IdOf(ret, "CustomerRef"),
                      IdOf(ret, "ClassRef"), ret.child_value("Memo"), {}, ret.child_value("DueDate")));
}

void PostInvoice(RequestContext& request, std::string_view type, const pugi::xml_node& ret,
                 PostedTransaction& posted) {
  Receivable(request, ret, AmountOf(ret, "Subtotal") + AmountOf(ret, "SalesTaxTotal"), 1, posted);
  SalesLines(request, type, ret, -1, posted);
}

void PostCreditMemo(RequestContext& request, std::string_view type, const pugi::xml_node& ret,
                    PostedTransaction& posted) {
  Receivable(request, ret, AmountOf(ret, "TotalAmount"), -1, posted);
  SalesLines(request, type, ret, 1, posted);
}

// A statement charge sells its item as a sales line does.
void PostCharge(RequestContext& request, std::string_view, const pugi::xml_node& ret, PostedTransaction& posted) {
  Receivable(request, ret, AmountOf(ret, "Amount"), 1, posted);
  SellLine(request, ret, IdOf(ret, "CustomerRef"), IdOf(ret, "ClassRef"), -1, posted);
}

void PostSalesReceipt(RequestContext& request, std::string_view type, const pugi::xml_node& ret,
                      PostedTransaction& posted) {
  posted.postings.push_back(MoneyPosting(IdOf(ret, "DepositToAccountRef"), AmountOf(ret, "TotalAmount"), IdOf(ret, "CustomerRef"),
                      IdOf(ret, "ClassRef"), ret.child_value("Memo")));
  SalesLines(request, type, ret, -1, posted);
}

// A bill, an item receipt and a vendor credit (sign -1): payables for the
// vendor, due when the document is due, else on its date.
void Payable(RequestContext& request, const pugi::xml_node& ret, const char* totalTag, int sign,
             PostedTransaction& posted) {
  const char* due = ret.child("DueDate") ? "DueDate" : "TxnDate";
  posted.postings.push_back(MakePosting(HeaderAccount(request, ret, "APAccountRef", &Payables), -sign * AmountOf(ret, totalTag),
                      IdOf(ret, "VendorRef"), {}, ret.child_value("Memo"), {}, ret.child_value(due)));
  PurchaseLines(request, ret, IdOf(ret, "VendorRef"), sign, posted);
}

void PostBill(RequestContext& request, std::string_view, const pugi::xml_node& ret, PostedTransaction& posted) {
  Payable(request, ret, "AmountDue", 1, posted);
}
// Goods received are on hand and owed for: an item receipt posts as a bill
// does until a bill takes it in, which then posts its lines in its stead.
void PostItemReceipt(RequestContext& request, std::string_view type, const pugi::xml_node& ret,
                     PostedTransaction& posted) {
  if (!IsTakenIn(*FindTransactionType(type), ret)) Payable(request, ret, "TotalAmount", 1, posted);
}
void PostVendorCredit(RequestContext& request, std::string_view, const pugi::xml_node& ret,
                      PostedTransaction& posted) {
  Payable(request, ret, "CreditAmount", -1, posted);
}

// A check and a card charge take their amount from their account, a card
// credit (sign -1) gives it back.
void Spending(RequestContext& request, const pugi::xml_node& ret, int sign, PostedTransaction& posted) {
  posted.postings.push_back(MoneyPosting(IdOf(ret, "AccountRef"), -sign * AmountOf(ret, "Amount"), IdOf(ret, "PayeeEntityRef"), {},
                      ret.child_value("Memo")));
  PurchaseLines(request, ret, IdOf(ret, "PayeeEntityRef"), sign, posted);
}
void PostSpending(RequestContext& request, std::string_view, const pugi::xml_node& ret, PostedTransaction& posted) {
  Spending(request, ret, 1, posted);
}
void PostCardCredit(RequestContext& request, std::string_view, const pugi::xml_node& ret,
                    PostedTransaction& posted) {
  Spending(request, ret, -1, posted);
}

// A customer payment: its total into the account it went to, out of the
// customer's receivables, what it applies against each invoice on the
// invoice's account and the rest against itself on its own.
void PostReceivePayment(RequestContext& request, std::string_view, const pugi::xml_node& ret,
                        PostedTransaction& posted) {
  const std::string customer = IdOf(ret, "CustomerRef");
  const std::string receivables = HeaderAccount(request, ret, "ARAccountRef", &Receivables);
  const int64_t total = AmountOf(ret, "TotalAmount");
  posted.postings.push_back(MoneyPosting(IdOf(ret, "DepositToAccountRef"), total, customer, {}, ret.child_value("Memo")));
  const int64_t applied = Applications(request, ret, receivables, customer, -1, posted.postings);
  posted.postings.push_back(MakePosting(receivables, applied - total, customer, {}, ret.child_value("Memo")));
}

// A bill payment: out of the account it was paid from, off the vendor's
// payables, bill by bill.
void PostBillPayment(RequestContext& request, std::string_view type, const pugi::xml_node& ret,
                     PostedTransaction& posted) {
  const std::string payee = IdOf(ret, "PayeeEntityRef");
  const char* from = type == "BillPaymentCheck" ? "BankAccountRef" : "CreditCardAccountRef";
  posted.postings.push_back(MoneyPosting(IdOf(ret, from), -AmountOf(ret, "Amount"), payee, {}, ret.child_value("Memo")));
  Applications(request, ret, HeaderAccount(request, ret, "APAccountRef", &Payables), payee, 1, posted.postings);
}

// A deposit: its total into its account, each line out of the account it
// came from (a payment's out of the undeposited funds, counting against the
// payment or the payment line it takes), the cash back into its account.
void PostDeposit(RequestContext& request, std::string_view, const pugi::xml_node& ret, PostedTransaction& posted) {
  posted.postings.push_back(MoneyPosting(IdOf(ret, "DepositToAccountRef"), AmountOf(ret, "DepositTotal"), {}, {}, ret.child_value("Memo")));
  for (pugi::xml_node line : ret.children("DepositLineRet"))
    posted.postings.push_back(MakePosting(IdOf(line, "AccountRef"), -AmountOf(line, "Amount"), IdOf(line, "EntityRef"),
                        IdOf(line, "ClassRef"), line.child_value("Memo"), DepositLineTakes(request, line)));
  for (pugi::xml_node cashBack : ret.children("CashBackInfoRet"))
    posted.postings.push_back(MakePosting(IdOf(cashBack, "AccountRef"), AmountOf(cashBack, "Amount"), {}, {}, cashBack.child_value("Memo")));
}

void PostSalesTaxPayment(RequestContext& request, std::string_view, const pugi::xml_node& ret,
                         PostedTransaction& posted) {
  posted.postings.push_back(MoneyPosting(IdOf(ret, "BankAccountRef"), -AmountOf(ret, "Amount"), IdOf(ret, "PayeeEntityRef"), {},
                      ret.child_value("Memo")));
  for (pugi::xml_node line : ret.children("SalesTaxPaymentCheckLineRet"))
    posted.postings.push_back(MakePosting(SalesTaxPayable(request), AmountOf(line, "Amount"), {}, {}, {}));
}

// An inventory adjustment moves each line's change of quantity and value
// into its item's stock, and the value between the item's asset account and
// the adjustment's account.
void PostInventoryAdjustment(RequestContext& request, std::string_view, const pugi::xml_node& ret,
                             PostedTransaction& posted) {
  for (pugi::xml_node line : ret.children("InventoryAdjustmentLineRet")) {
    const int64_t value = AmountOf(line, "ValueDifference");
    posted.stock.push_back({IdOf(line, "ItemRef"), {AmountOf(line, "QuantityDifference"), value}});
    posted.postings.push_back(MakePosting(ItemAccount(request, IdOf(line, "ItemRef"), Side::Purchase), value, IdOf(ret, "CustomerRef"),
                        IdOf(ret, "ClassRef"), ret.child_value("Memo")));
    posted.postings.push_back(MakePosting(IdOf(ret, "AccountRef"), -value, IdOf(ret, "CustomerRef"), IdOf(ret, "ClassRef"),
                        ret.child_value("Memo")));
  }
}

void PostJournalEntry(RequestContext&, std::string_view, const pugi::xml_node& ret, PostedTransaction& posted) {
  for (pugi::xml_node line : ret.children()) {
    const std::string_view tag = line.name();
    if (tag != "JournalDebitLine" && tag != "JournalCreditLine") continue;
    const int64_t amount = AmountOf(line, "Amount");
    posted.postings.push_back(MakePosting(IdOf(line, "AccountRef"), tag == "JournalDebitLine" ? amount : -amount,
                        IdOf(line, "EntityRef"), IdOf(line, "ClassRef"), line.child_value("Memo")));
  }
}

struct PostingType {
  std::string_view name;
  Rule post;
};

// clang-format off
constexpr PostingType kPostingTypes[] = {
    {"Invoice", &PostInvoice},
    {"CreditMemo", &PostCreditMemo},
    {"Charge", &PostCharge},
    {"SalesReceipt", &PostSalesReceipt},
    {"Bill", &PostBill},
    {"ItemReceipt", &PostItemReceipt},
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
// clang-format on

}  // namespace

// A document that names no account was posted on its kind's default.
std::string AccountKeptOn(RequestContext& request, std::string_view type, const pugi::xml_node& ret) {
  if (ret.child("ARAccountRef")) return IdOf(ret, "ARAccountRef");
  if (ret.child("APAccountRef")) return IdOf(ret, "APAccountRef");
  const TransactionType* kind = FindTransactionType(type);
  if (kind && kind->accountRef == "ARAccountRef") return Receivables(request);
  if (kind && kind->accountRef == "APAccountRef") return Payables(request);
  return {};
}

// A voided transaction posts nothing and moves no stock: its amounts are
// zero, and its quantities are no longer bought or sold. What a transaction
// moved before is dropped before its sales are costed anew.
void PostTransaction(RequestContext& request, std::string_view type, const pugi::xml_node& ret) {
  PostedTransaction posted{ret.child_value("TxnID"), std::string(type), ret.child_value("TxnDate"),
                           ret.child_value("RefNumber"), {}, {}};
  request.ledger.Remove(posted.txnId);
  for (const PostingType& rule : kPostingTypes)
    if (rule.name == type && !request.transactions.IsVoided(posted.txnId)) rule.post(request, type, ret, posted);
  request.ledger.Replace(posted);
}

namespace {

// What a new record opens with, on the side it stands: a balance of an
// account, of a customer's receivables or a vendor's payables, or the value
// of an item's stock in its asset account.
struct Opening {
  std::string account;
  std::string name;
  int64_t debit = 0;
  std::optional<StockMove> stock;
};

std::optional<Opening> OpeningOf(RequestContext& request, std::string_view recordType, const pugi::xml_node& ret) {
  const std::string listId = ret.child_value("ListID");
  const int64_t balance = AmountOf(ret, "Balance");
  if (recordType == "Account")
    return Opening{listId, {}, HoldsCredits(ret.child_value("AccountType")) ? -balance : balance, std::nullopt};
  if (recordType == "Customer") return Opening{Receivables(request), listId, balance, std::nullopt};
  if (recordType == "Vendor") return Opening{Payables(request), listId, -balance, std::nullopt};
  const auto item = request.records.ById(listId);
  if (!item || !IsStocked(*item)) return std::nullopt;
  const int64_t quantity = AmountOf(ret, "QuantityOnHand");
  const int64_t value = AmountOf(ret, "TotalValue");
  return Opening{ItemAccount(request, listId, Side::Purchase), {}, value, StockMove{listId, {quantity, value}}};
}

}  // namespace

void PostOpeningBalance(RequestContext& request, std::string_view recordType, const pugi::xml_node& ret,
                        const pugi::xml_node& input) {
  const auto opening = OpeningOf(request, recordType, ret);
  if (!opening || (opening->debit == 0 && !opening->stock)) return;
  // Dated as the request dates it, else on the day the record was added.
  const auto given = ParseDate(input.child_value(opening->stock ? "InventoryDate" : "OpenBalanceDate"));
  const std::string dated =
      given ? FormatDate(*given) : std::string(ret.child_value("TimeCreated")).substr(0, 10);
  PostedTransaction posted{ret.child_value("ListID"), "OpeningBalance", dated, {}, {}, {}};
  posted.postings.push_back(
      MakePosting(opening->account, opening->debit, opening->name, {}, "Opening balance", {}, dated));
  posted.postings.push_back(MakePosting(OpeningBalanceEquity(request), -opening->debit, {}, {}, "Opening balance"));
  if (opening->stock) posted.stock.push_back(*opening->stock);
  request.ledger.Replace(posted);
}

void PostOpenPayable(RequestContext& request, const PostedTransaction& payable) {
  PostedTransaction posted = payable;
  for (const Posting& posting : payable.postings)
    posted.postings.push_back(MakePosting(OpeningBalanceEquity(request), -posting.amount, {}, {}, "Opening balance"));
  request.ledger.Replace(posted);
}

}  // namespace pellamor::fenwold
