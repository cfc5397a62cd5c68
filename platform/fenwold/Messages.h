// The product's messages: what a handler of one request message sees, the
// handlers, and the helpers they share for reading request elements.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/fenwold/CompanyFile.h"
#include "platform/fenwold/Ledger.h"
#include "platform/fenwold/RecordStore.h"
#include "platform/fenwold/RecordTypes.h"
#include "platform/fenwold/Status.h"
#include "platform/fenwold/TransactionStore.h"
#include "platform/fenwold/TransactionTypes.h"
#include "platform/fenwold/Values.h"
#include "platform/fenwold/XmlText.h"
#include "platform/system/DateMacros.h"

namespace pellamor::fenwold {

// One request, as every message of it sees it.
struct PELLAMOR_API RequestContext {
  CompanyFile& file;
  RecordStore records;
  TransactionStore transactions;
  Ledger ledger;
  Version version;        // the request's fwXML version
  HostSettings host;
  std::string fileMode;   // how the session opened the file: "SingleUser" or "MultiUser"
  StoredTexts stored;     // the stored Ret texts that the response takes as they stand

  RequestContext(CompanyFile& file, Version version, HostSettings host, std::string fileMode)
      : file(file), records(file.Db()), transactions(file.Db()), ledger(file.Db(), records), version(version), host(std::move(host)),
        fileMode(std::move(fileMode)) {}

  // The product's clock, for time stamps.
  automation::Date Now() const;
  // The span that a date macro names today on the product's clock, in the
  // company's fiscal year; nothing for a name that is no macro.
  std::optional<winsys::DateSpan> SpanOfDateMacro(std::string_view macro) const;
};

// One message: its request element, the response element to fill and, for
// the messages of the list engine, the record type it is about.
struct PELLAMOR_API MessageContext {
  RequestContext& request;
  pugi::xml_node in;
  pugi::xml_node out;
  const RecordType* type = nullptr;
};

using MessageHandler = Status (*)(MessageContext&);

// ---- Company-wide queries (CompanyMessages.cpp) ----
PELLAMOR_API Status AnswerHostQuery(MessageContext& message);
PELLAMOR_API Status AnswerCompanyQuery(MessageContext& message);
PELLAMOR_API Status AnswerPreferencesQuery(MessageContext& message);
PELLAMOR_API Status AnswerCompanyActivityQuery(MessageContext& message);

// ---- The list engine (ListMessages.cpp) ----
PELLAMOR_API Status AnswerListQuery(MessageContext& message);
PELLAMOR_API Status AnswerEntityQuery(MessageContext& message);
PELLAMOR_API Status AnswerTermsQuery(MessageContext& message);
PELLAMOR_API Status AnswerItemQuery(MessageContext& message);
PELLAMOR_API Status AnswerListAdd(MessageContext& message);
PELLAMOR_API Status AnswerListMod(MessageContext& message);
PELLAMOR_API Status AnswerListDel(MessageContext& message);
PELLAMOR_API Status AnswerListDeletedQuery(MessageContext& message);

// ---- What the books answer of a record (Figures.cpp) ----
// Whether a Ret of the type answers anything from the books.
PELLAMOR_API bool AnswersFromLedger(const RecordType& type);
// What the books answer of the records of one answer. An account's balance
// is what the trial balance shows of it, which is read once for them all.
class PELLAMOR_API LedgerFigures {
public:
  explicit LedgerFigures(RequestContext& request) : request_(request) {}
  // Writes into the Ret of a record of the type what the books hold of it:
  // an account's, a customer's or a vendor's balance and total balance, an
  // inventory item's quantity on hand, average cost and value.
  void Answer(const RecordType& type, pugi::xml_node ret);
  // The amount a TotalBalanceFilter compares: the record's total balance, else its balance.
  int64_t BalanceFiltered(const RecordType& type, const StoredRecord& record);

private:
  // What the books hold of one record of a type with a balance, on the side its balance reads.
  int64_t OwnBalance(const RecordType& type, const std::string& listId, int sign);
  // The balance of the record and of every record below it.
  int64_t TotalBalance(const RecordType& type, const std::string& listId, int sign);

  RequestContext& request_;
  std::optional<std::map<std::string, int64_t>> trial_;  // by the accounts' ListIDs
};
// The item's average cost, as the books hold it; what it is bought for
// when it never held stock.
PELLAMOR_API int64_t ItemAverageCost(RequestContext& request, const StoredRecord& item);

// ---- Transactions (TransactionQueries.cpp, TransactionRemovals.cpp) ----
// The queries of every transaction type the product keeps; the message's
// name gives the type.
PELLAMOR_API Status AnswerTransactionQuery(MessageContext& message);
// TxnDelRq and TxnVoidRq, of the transaction types the product keeps.
PELLAMOR_API Status AnswerTxnDel(MessageContext& message);
PELLAMOR_API Status AnswerTxnVoid(MessageContext& message);
// TxnDeletedQueryRq: the transactions deleted, by type (DeletedTransactions.cpp).
PELLAMOR_API Status AnswerTxnDeletedQuery(MessageContext& message);

// ---- Journal entries (JournalEntries.cpp) ----
PELLAMOR_API Status AnswerJournalEntryAdd(MessageContext& message);
PELLAMOR_API Status AnswerJournalEntryMod(MessageContext& message);

// ---- Checks and credit-card charges and credits (BankingTransactions.cpp) ----
// The adds and modifies of the three; the message's name gives the type.
PELLAMOR_API Status AnswerBankingAdd(MessageContext& message);
PELLAMOR_API Status AnswerBankingMod(MessageContext& message);

// ---- Invoices, sales receipts, credit memos, estimates and sales orders (SalesTransactions.cpp) ----
// The adds and modifies of the five; the message's name gives the type.
PELLAMOR_API Status AnswerSalesAdd(MessageContext& message);
PELLAMOR_API Status AnswerSalesMod(MessageContext& message);
// What a deleted or voided invoice gives back: the quantities its item lines
// took of the sales orders it was made from, which list it no more, as the
// estimates do not.
PELLAMOR_API void GiveBackToSalesOrders(RequestContext& request, const pugi::xml_node& ret);
// What a sale of the type (its Ret) owes a tax agency: the tax of one of
// the sales tax items it collects, at that item's rate of its taxable lines.
struct TaxDue {
  std::string agencyId;  // the item's TaxVendorRef; empty when the sale names no tax item
  int64_t amount = 0;
};
// The tax a sale owes each agency, one due for each of its tax items (a
// group's members, in order); the last takes what rounding leaves of its
// SalesTaxTotal, so that the dues add up to it.
PELLAMOR_API std::vector<TaxDue> SalesTaxDue(RequestContext& request, std::string_view type, const pugi::xml_node& ret);

// ---- Deposits, the undeposited funds and what they take (Deposits.cpp) ----
// A customer payment and a sales receipt (SalesTransactions.cpp) go to the
// undeposited funds unless they name their DepositToAccountRef; a deposit
// takes them by TxnID. The sales-tax payment checks are in BankingTransactions.cpp.
PELLAMOR_API Status AnswerDepositAdd(MessageContext& message);
PELLAMOR_API Status AnswerReceivePaymentToDepositQuery(MessageContext& message);
PELLAMOR_API Status AnswerSalesTaxPaymentCheckAdd(MessageContext& message);
// The ListID of the undeposited-funds account: the account of that special
// kind, whatever it is called; empty when the company holds none.
PELLAMOR_API std::string UndepositedFundsId(RequestContext& request);
// The account the money a payment item takes on a sales form goes to: the
// item's deposit account, else the undeposited funds; empty when it names
// none and the company holds no undeposited funds.
PELLAMOR_API std::string ReceivingAccountOf(RequestContext& request, const StoredRecord& item);
// ReceivingAccountOf, refusing a payment item whose money could go nowhere.
PELLAMOR_API std::string PaymentItemAccount(RequestContext& request, const StoredRecord& item);
// What a deposit's line (its DepositLineRet) counts against: the payment line
// of a sales form it takes, else the transaction it names (empty: a free line).
PELLAMOR_API std::string DepositLineTakes(RequestContext& request, const pugi::xml_node& line);
// The TxnLineIDs of the payment lines of ret (a sales form of the type) that a
// deposit took: the form keeps them, and stays, while it does.
PELLAMOR_API std::vector<std::string> DepositedLines(RequestContext& request, std::string_view type,
                                                     const pugi::xml_node& ret);
// input (of a transaction of the type), copied into copy, with the
// undeposited-funds account as its DepositToAccountRef when it names none.
// That account is the one of its special kind, whatever it is called; a
// company that holds none fails the message.
pugi::xml_node WithDepositAccount(RequestContext& request, std::string_view type, const pugi::xml_node& input,
                                  pugi::xml_document& copy);
// The SpecialAccountType an account added as fullName of the accountType
// takes: "UndepositedFunds" for the first "Undeposited Funds" of the other
// current assets, which then keeps it whatever it is called; empty for
// another.
std::string SpecialKindOfNewAccount(RequestContext& request, std::string_view fullName, std::string_view accountType);

// ---- Customer payments (ReceivePayments.cpp) ----
// A payment pays invoices of its customer; it waits in the undeposited funds
// as a sales receipt does.
PELLAMOR_API Status AnswerReceivePaymentAdd(MessageContext& message);
PELLAMOR_API Status AnswerReceivePaymentMod(MessageContext& message);
// What a deleted payment takes back: what it paid of each invoice.
PELLAMOR_API void TakeBackPayment(RequestContext& request, const pugi::xml_node& ret);

// ---- Statement charges (StatementCharges.cpp) ----
PELLAMOR_API Status AnswerChargeAdd(MessageContext& message);
PELLAMOR_API Status AnswerChargeMod(MessageContext& message);

// ---- The ledger's postings (Postings.cpp) ----
// Replaces the postings of the transaction of the type whose Ret is ret with
// what it posts now; a type that moves no money posts nothing.
PELLAMOR_API void PostTransaction(RequestContext& request, std::string_view type, const pugi::xml_node& ret);
// The receivables or payables account the document of the type (its Ret)
// is kept on: the one it names, else its kind's default; empty for a type
// kept on neither.
PELLAMOR_API std::string AccountKeptOn(RequestContext& request, std::string_view type, const pugi::xml_node& ret);
// Posts the opening balance of a new account, customer or vendor, or the
// opening stock of an inventory item (its Ret; input, its add) against
// Opening Balance Equity; nothing for another record or no balance.
PELLAMOR_API void PostOpeningBalance(RequestContext& request, std::string_view recordType,
                                     const pugi::xml_node& ret, const pugi::xml_node& input);
// Posts an amount owed from before the company's books began: the postings
// of payable, each against Opening Balance Equity.
PELLAMOR_API void PostOpenPayable(RequestContext& request, const PostedTransaction& payable);

// ---- Inventory adjustments (InventoryAdjustments.cpp) ----
// The product keeps no change of an adjustment: it has no modify.
PELLAMOR_API Status AnswerInventoryAdjustmentAdd(MessageContext& message);
// Whether the product keeps the item in stock: an inventory item or an assembly.
PELLAMOR_API bool IsStocked(const StoredRecord& item);

// ---- Reports (ReportMessages.cpp) ----
// The report queries of every kind: the reports the product computes from
// its ledger.
PELLAMOR_API Status AnswerReportQuery(MessageContext& message);
// What the trial balance of everything, as of today, shows for each account,
// by its ListID: its debits less its credits in the books with every fiscal
// year before this one closed, so an income or expense account holds this
// year's postings and the retained earnings what the years before earned
// besides its own.
PELLAMOR_API std::map<std::string, int64_t> TrialBalanceByAccount(RequestContext& request);

// ---- Open bills and credits (Payables.cpp) ----
PELLAMOR_API Status AnswerBillToPayQuery(MessageContext& message);
// Keeps what a bill or vendor credit the product holds (its Ret, of type
// "Bill" or "VendorCredit") leaves open in step with it, for the bills to
// pay: what it left open before is forgotten, its OpenAmount now comes in.
// The vendor's balance follows the bill's postings, not this.
PELLAMOR_API void KeepOpenAmount(RequestContext& request, std::string_view type, const pugi::xml_node& ret);
// Forgets what a deleted or voided transaction left open; nothing for a
// transaction that left nothing open.
PELLAMOR_API void ForgetOpenAmount(RequestContext& request, std::string_view txnId);
// The ListID of the company's first accounts-payable account, for a request
// that names none; empty when it has none.
PELLAMOR_API std::string DefaultPayablesAccount(RequestContext& request);

// ---- Bills, vendor credits, item receipts and purchase orders (PurchaseTransactions.cpp) ----
PELLAMOR_API Status AnswerPurchaseAdd(MessageContext& message);
PELLAMOR_API Status AnswerPurchaseMod(MessageContext& message);
// What a deleted or voided bill or item receipt gives back: the quantities
// its item lines received of the orders it lists as linked, which list it no
// more, as the item receipts a bill took in do not. Nothing for a
// transaction made from none.
PELLAMOR_API void GiveBackToOrders(RequestContext& request, const pugi::xml_node& ret);

// ---- Bill payments (BillPayments.cpp) ----
// The adds and modifies of bill payments by check and by card; the message's
// name gives the type. A payment applies to bills of its payee.
PELLAMOR_API Status AnswerBillPaymentAdd(MessageContext& message);
PELLAMOR_API Status AnswerBillPaymentMod(MessageContext& message);
// What a deleted payment gives back to the bills and credits it settled.
PELLAMOR_API void TakeBackBillPayment(RequestContext& request, const pugi::xml_node& ret);
// BillPaymentQueryRq: the payments of both kinds that the query selects,
// those by check first, each as the Ret of its kind.
PELLAMOR_API Status AnswerBillPaymentQuery(MessageContext& message);

// ---- Time tracking (TimeTracking.cpp) ----
PELLAMOR_API Status AnswerTimeTrackingAdd(MessageContext& message);
PELLAMOR_API Status AnswerTimeTrackingMod(MessageContext& message);

// ---- Custom fields (CustomFieldMessages.cpp) ----
PELLAMOR_API Status AnswerDataExtDefQuery(MessageContext& message);
PELLAMOR_API Status AnswerDataExtDefAdd(MessageContext& message);
PELLAMOR_API Status AnswerDataExtDefMod(MessageContext& message);
PELLAMOR_API Status AnswerDataExtDefDel(MessageContext& message);
PELLAMOR_API Status AnswerDataExtAdd(MessageContext& message);
PELLAMOR_API Status AnswerDataExtMod(MessageContext& message);
PELLAMOR_API Status AnswerDataExtDel(MessageContext& message);

// ---- Subscriptions (SubscriptionMessages.cpp) ----
// The adds of UI event and menu extension subscriptions, the menu extension
// query and the deletion come in the subscription message set; the data
// event messages and the UI event query in the ordinary one.
PELLAMOR_API Status AnswerUIEventSubscriptionAdd(MessageContext& message);
PELLAMOR_API Status AnswerUISubscriptionQuery(MessageContext& message);
PELLAMOR_API Status AnswerUIExtensionSubscriptionAdd(MessageContext& message);
PELLAMOR_API Status AnswerUIExtensionSubscriptionQuery(MessageContext& message);
PELLAMOR_API Status AnswerDataEventSubscriptionAdd(MessageContext& message);
PELLAMOR_API Status AnswerDataEventSubscriptionQuery(MessageContext& message);
PELLAMOR_API Status AnswerSubscriptionDel(MessageContext& message);

// Appends to ret one DataExtRet for every custom-field value of the record
// (its ListID or TxnID; the empty text for the company), or of the line
// txnLineId of a transaction, whose owner is in owners.
PELLAMOR_API void AppendCustomFieldValues(Database& db, pugi::xml_node ret, std::string_view recordId,
                                          const std::vector<std::string>& owners,
                                          std::string_view txnLineId = {});
// Forgets the custom-field values of a deleted record.
PELLAMOR_API void RemoveCustomFieldValues(Database& db, std::string_view recordId);

// ---- Reading request elements ----

// Refuses the request: an element the product does not expect where it stands.
[[noreturn]] PELLAMOR_API void Unexpected(const pugi::xml_node& element);
[[noreturn]] PELLAMOR_API void Refuse(std::string reason);
// The text of an element that must hold text only.
PELLAMOR_API std::string LeafText(const pugi::xml_node& element);
// The one child element of parent, which must be called tag.
PELLAMOR_API pugi::xml_node OnlyChild(const pugi::xml_node& parent, std::string_view tag);
// Refuses an element that the request's fwXML version does not have yet.
PELLAMOR_API void RequireVersion(const MessageContext& message, const pugi::xml_node& element, Version since);

// The amount of the text of a field that holds `decimals` decimals; nothing
// when the text is no amount. An amount beyond what the product stores, or
// with more decimals than the field holds (which it would have to round),
// fails the message.
PELLAMOR_API std::optional<int64_t> ReadAmount(std::string_view field, std::string_view text,
                                               int decimals = kAmountDecimals);
// Fails the message when text is longer than the field holds.
PELLAMOR_API void RequireLength(std::string_view field, std::string_view text);
// A bound of a date filter; "None" leaves that side open. A To bound given
// as a date alone takes in the whole day.
PELLAMOR_API std::string ReadDateBound(const pugi::xml_node& element, bool upper);
// The bounds of a date filter whose bounds are From{kind}Date and
// To{kind}Date (kind "Txn", "Modified", "Deleted"), each read by
// ReadDateBound into from or to; another element fails the message.
PELLAMOR_API void ReadDateFilter(const pugi::xml_node& filter, std::string_view kind, std::string& from,
                                 std::string& to);
// The bounds of a range filter (NameRangeFilter, RefNumberRangeFilter); a
// bound not given is empty, which leaves that side open.
PELLAMOR_API std::pair<std::string, std::string> ReadTextRange(const pugi::xml_node& filter, std::string_view fromTag,
                                                               std::string_view toTag);
// A MatchCriterion element: StartsWith, Contains or EndsWith.
PELLAMOR_API NameMatch ReadMatchCriterion(const pugi::xml_node& element);

// What a reference element (ParentRef, ListObjRef, ...) names: a ListID, a
// full name, or both.
struct PELLAMOR_API ReferenceName {
  std::string listId;
  std::string fullName;
  bool IsEmpty() const { return listId.empty() && fullName.empty(); }
  const std::string& Shown() const { return listId.empty() ? fullName : listId; }
};
PELLAMOR_API ReferenceName ReadReferenceName(const pugi::xml_node& element);
// The record of the target (a record type or a name group) that name names;
// the message fails with InvalidReference, as met in `in`, when there is none.
PELLAMOR_API StoredRecord RequireReference(RecordStore& records, std::string_view target, const ReferenceName& name,
                                           std::string_view in);

PELLAMOR_API pugi::xml_node AppendText(pugi::xml_node parent, std::string_view tag, std::string_view text);

// The elements of the answer to a query for deleted records: a list
// record's (ListDeletedRet, ListDelType, ListID, FullName) or a
// transaction's (TxnDeletedRet, TxnDelType, TxnID, RefNumber).
struct PELLAMOR_API DeletedRetNames {
  const char* ret;
  const char* type;
  const char* id;
  const char* name;
  // Whether an empty name is written: a list record without one (a to-do
  // note) shows an empty FullName, a transaction without a RefNumber none.
  bool emptyNameShown;
};
// Appends a Ret of `names` for each of the deletions, in their order; the
// status says whether there was any.
PELLAMOR_API Status AnswerDeletions(MessageContext& message, const std::vector<DeletedRecord>& deletions,
                                    const DeletedRetNames& names);
// A reference element (ParentRef, APAccountRef, ...) naming the record.
PELLAMOR_API pugi::xml_node AppendReference(pugi::xml_node parent, std::string_view tag, const StoredRecord& to);
// Appends the product's Ret element held as text. A text that is not one
// whole element fails the message: the record `name` is damaged.
PELLAMOR_API pugi::xml_node AppendStored(pugi::xml_node parent, std::string_view ret, std::string_view name);

// ---- What is applied to an invoice, and credits used (SalesTransactions.cpp) ----
// Applies amount (ten-thousandths) of the payment or credit whose Ret is
// applied to the invoice (or, type "Charge", the statement charge)
// invoiceTxnId: it lists the payment in a LinkedTxn of that amount taken
// off, and its BalanceRemaining, IsPaid and an invoice's AppliedAmount
// follow. One the company file does not hold fails the message.
PELLAMOR_API void ApplyToInvoice(RequestContext& request, std::string_view type, std::string_view invoiceTxnId,
                                 const pugi::xml_node& applied, int64_t amount);
// Gives the invoice or charge back what the payment or credit appliedTxnId
// applied to it; one the company file no longer holds is left alone.
PELLAMOR_API void WithdrawFromInvoice(RequestContext& request, std::string_view type, std::string_view invoiceTxnId,
                                      std::string_view appliedTxnId);
// Uses amount of the credit memo creditTxnId in the payment whose Ret is
// payment: the memo lists the payment in a LinkedTxn of that amount taken
// off, and its CreditRemaining follows. A memo the company file does not
// hold fails the message.
PELLAMOR_API void UseCredit(RequestContext& request, std::string_view creditTxnId, const pugi::xml_node& payment,
                            int64_t amount);
// Gives the credit memo back what the payment paymentTxnId used of it; a
// memo the company file no longer holds is left alone.
PELLAMOR_API void GiveBackCredit(RequestContext& request, std::string_view creditTxnId,
                                 std::string_view paymentTxnId);

// ---- Documents made from others (MadeFrom.cpp) ----
// How an order counts what the documents made from it took of its lines.
struct OrderCount {
  std::string_view orderType;  // "SalesOrder"
  const char* orderLine;       // its item lines: "SalesOrderLineRet"
  const char* takenTag;        // what each counts taken: "Invoiced"
  std::span<const FieldSpec> (*lineFields)();
  const char* documentLine;    // the item lines of a document that take from it: "InvoiceLineRet"
  int64_t (*ordered)(const pugi::xml_node& orderLine);  // what a line orders
  // Sets the order's flag that follows what its lines gave: IsFullyInvoiced.
  void (*setFull)(const TransactionType& type, pugi::xml_node order);
};
// The order's line a document's item line was made from: the order's TxnID
// and the line's TxnLineID.
struct LineSource {
  std::string txnId;
  std::string txnLineId;
};
// The new lines of a request made from orders' lines, by their elements in
// the request, as the line writer is to keep them (WriteLines).
using LineSources = std::map<pugi::xml_node, LineSource>;
// Keeps on a document's line element the order's line it was made from.
PELLAMOR_API void KeepLineSource(pugi::xml_node line, const LineSource& source);
// The line element to, written anew from the stored line from, keeps its source.
PELLAMOR_API void CarryLineSource(const pugi::xml_node& from, pugi::xml_node to);
// Takes the sources off the lines of ret, which is to be answered: the
// product keeps them for itself.
PELLAMOR_API void DropLineSources(pugi::xml_node ret);
// Marks the item lines of a document kept before lines remembered their
// sources, when it was made from other transactions: each takes from and
// gives back to the orders among them by its item, as the product did when
// it was kept. Whether it marked any.
PELLAMOR_API bool KeepTakingByItem(pugi::xml_node document);
// The item lines of a document as it was before (its Ret; none for an add)
// give their quantities back to the lines of the orders of form it listed as
// linked that they were made from, and its lines after (none when it goes)
// take theirs from those lines.
// An order that this leaves as it was is not touched.
PELLAMOR_API void MoveTaken(RequestContext& request, const OrderCount& form, const pugi::xml_node& before,
                            const pugi::xml_node& after);
// What a deleted or voided document gives back: the quantities it took of
// the orders of form; and the transactions it was made from list it no more.
PELLAMOR_API void LeaveSources(RequestContext& request, const OrderCount& form, const pugi::xml_node& document);
// Whether ret, of the type, lists a document made from it: a receipt a bill
// took in, an order an invoice or a receipt was made from.
PELLAMOR_API bool IsTakenIn(const TransactionType& type, const pugi::xml_node& ret);

}  // namespace pellamor::fenwold
