// The transaction types the product keeps, as a table: for each its header
// fields in the order of its Ret element, the elements of the Ret that are
// its lines, and the references that an EntityFilter selects on. The lines'
// own fields are tables too (ExpenseLineFields, ...).
#pragma once

#include <span>
#include <string_view>

#include "platform/automation/Export.h"
#include "platform/fenwold/RecordTypes.h"

namespace pugi {
class xml_node;
}

namespace pellamor::fenwold {

struct RequestContext;

struct PELLAMOR_API TransactionType {
  std::string_view name;                          // message stem, TxnDelType and custom-field object type
  std::span<const FieldSpec> header;              // after the identity elements, in Ret order
  std::span<const std::string_view> lines;        // the Ret elements that are lines, which queries may leave out
  std::span<const std::string_view> entityRefs;   // the references, anywhere in the Ret, that name its entity
  std::string_view accountType = {};              // the AccountType its account reference must name, if it has one
  std::string_view accountRef = "AccountRef";     // that reference
  // What the product takes back from the records a transaction changed
  // (what a payment paid, what a receipt received of an order) when it is
  // deleted; none for most types. The ledger takes back its postings and stock.
  void (*takeBack)(RequestContext& request, const pugi::xml_node& ret) = nullptr;
  // The elements of its Ret (as paths) that the transactions counting
  // against it or made from it count on (an invoice's customer, a deposited
  // payment's amount, the lines of a receipt a bill took in): a modify may
  // not change them while any does.
  std::span<const std::string_view> keptWhileApplied = {};
  // The types of the documents that may be made from one (an invoice from a
  // sales order, a bill from an item receipt), which then list each other.
  std::span<const std::string_view> takenInBy = {};

  std::string RetTag() const { return std::string(name) + "Ret"; }
};

PELLAMOR_API std::span<const TransactionType> TransactionTypes();
PELLAMOR_API const TransactionType* FindTransactionType(std::string_view name);
// The type whose message is named tag ("CheckQueryRq", "CheckAddRq"); the
// handlers that serve several types learn theirs from it.
PELLAMOR_API const TransactionType& TransactionTypeOfMessage(std::string_view tag);

// The fields of the lines of a check, a card charge and a card credit, after
// the TxnLineID that opens each line's Ret.
PELLAMOR_API std::span<const FieldSpec> ExpenseLineFields();
PELLAMOR_API std::span<const FieldSpec> ItemLineFields();
PELLAMOR_API std::span<const FieldSpec> ItemGroupLineFields();
// The fields of an invoice's item lines and item group lines, after the TxnLineID.
PELLAMOR_API std::span<const FieldSpec> InvoiceLineFields();
PELLAMOR_API std::span<const FieldSpec> InvoiceLineGroupFields();
// The fields of a purchase order's item lines and item group lines, after the TxnLineID.
PELLAMOR_API std::span<const FieldSpec> PurchaseOrderLineFields();
PELLAMOR_API std::span<const FieldSpec> PurchaseOrderLineGroupFields();
// The fields of a deposit's free line (one that names no payment) after its
// TxnLineID, of its cash back, and of a sales-tax payment check's line.
PELLAMOR_API std::span<const FieldSpec> DepositLineFields();
PELLAMOR_API std::span<const FieldSpec> CashBackFields();
PELLAMOR_API std::span<const FieldSpec> SalesTaxPaymentCheckLineFields();
// The fields of an estimate's and of a sales order's item lines, after the
// TxnLineID; their group lines are the invoice's.
PELLAMOR_API std::span<const FieldSpec> EstimateLineFields();
PELLAMOR_API std::span<const FieldSpec> SalesOrderLineFields();

}  // namespace pellamor::fenwold
