#include "platform/fenwold/TransactionTypes.h"

#include <stdexcept>
#include <string>

#include "platform/fenwold/Messages.h"

namespace pellamor::fenwold {
namespace {

using namespace fields;

constexpr FieldSpec kJournalEntryHeader[] = {Day("TxnDate"), Text("RefNumber"), Text("Memo")};
constexpr std::string_view kJournalLines[] = {"JournalDebitLine", "JournalCreditLine"};
constexpr std::string_view kJournalEntityRefs[] = {"EntityRef"};

// The product computes a check's or a card charge's amount from its lines.
// clang-format off
constexpr FieldSpec kCheckHeader[] = {
    Ref("AccountRef", "Account"), Ref("PayeeEntityRef", kEntityGroup), Text("RefNumber"),
    Day("TxnDate"),               Money("Amount").Computed(),          Text("Memo"),
    Group("Address", kAddress),   Flag("IsToBePrinted"),
};
constexpr FieldSpec kCreditCardHeader[] = {
    Ref("AccountRef", "Account"),      Ref("PayeeEntityRef", kEntityGroup), Day("TxnDate"),
    Money("Amount").Computed(),        Text("RefNumber"),                   Text("Memo"),
};
// clang-format on
constexpr std::string_view kBankingLines[] = {"ExpenseLineRet", "ItemLineRet", "ItemGroupLineRet"};
constexpr std::string_view kPayeeRefs[] = {"PayeeEntityRef"};

// The product computes an invoice's totals from its lines and its sales tax
// item, and its balance from what payments applied to it.
constexpr Version k3_0 = MakeVersion(3, 0);
// clang-format off
constexpr FieldSpec kInvoiceHeader[] = {
    Ref("CustomerRef", "Customer"),
    Ref("ClassRef", "Class"),
    Ref("ARAccountRef", "Account"),
    Ref("TemplateRef", "Template").Since(k3_0),
    Day("TxnDate"),
    Text("RefNumber"),
    Group("BillAddress", kAddress),
    Group("ShipAddress", kAddress),
    Flag("IsPending"),
    Text("PONumber"),
    Ref("TermsRef", kTermsGroup),
    Day("DueDate"),
    Ref("SalesRepRef", "SalesRep"),
    Text("FOB"),
    Day("ShipDate"),
    Ref("ShipMethodRef", "ShipMethod"),
    Money("Subtotal").Computed(),
    Ref("ItemSalesTaxRef", "Item"),
    Percent("SalesTaxPercentage").Computed(),
    Money("SalesTaxTotal").Computed(),
    Money("AppliedAmount").Computed(),
    Money("BalanceRemaining").Computed(),
    Text("Memo"),
    Flag("IsPaid").Computed(),
    Ref("CustomerMsgRef", "CustomerMsg"),
    Flag("IsToBePrinted"),
    Ref("CustomerSalesTaxCodeRef", "SalesTaxCode"),
};
// clang-format on
constexpr std::string_view kInvoiceLines[] = {"InvoiceLineRet", "InvoiceLineGroupRet"};
constexpr std::string_view kCustomerRefs[] = {"CustomerRef"};

// The product computes a bill's amount due, a credit's amount and a
// receipt's total from their lines, and keeps what remains open of a bill or
// a credit after its lines (PurchaseTransactions.cpp). A purchase order's
// total is the sum of its lines; it is fully received when every line is.
// clang-format off
constexpr FieldSpec kBillHeader[] = {
    Ref("VendorRef", "Vendor"),    Ref("APAccountRef", "Account"), Day("TxnDate"),
    Day("DueDate"),                Money("AmountDue").Computed(),  Text("RefNumber"),
    Ref("TermsRef", kTermsGroup),  Text("Memo"),                   Flag("IsPaid").Computed(),
};
constexpr FieldSpec kVendorCreditHeader[] = {
    Ref("VendorRef", "Vendor"), Ref("APAccountRef", "Account"), Day("TxnDate"),
    Money("CreditAmount").Computed(), Text("RefNumber"), Text("Memo"),
};
constexpr FieldSpec kItemReceiptHeader[] = {
    Ref("VendorRef", "Vendor"), Ref("APAccountRef", "Account"), Day("TxnDate"),
    Money("TotalAmount").Computed(), Text("RefNumber"), Text("Memo"),
};
constexpr FieldSpec kPurchaseOrderHeader[] = {
    Ref("VendorRef", "Vendor"),
    Ref("ClassRef", "Class"),
    Ref("ShipToEntityRef", kEntityGroup),
    Ref("TemplateRef", "Template").Since(k3_0),
    Day("TxnDate"),
    Text("RefNumber"),
    Group("VendorAddress", kAddress),
    Group("ShipAddress", kAddress),
    Ref("TermsRef", kTermsGroup),
    Day("DueDate"),
    Day("ExpectedDate"),
    Ref("ShipMethodRef", "ShipMethod"),
    Text("FOB"),
    Money("TotalAmount").Computed(),
    Text("Memo"),
    Text("VendorMsg"),
    Flag("IsToBePrinted"),
    Flag("IsManuallyClosed").WithUse(kInMod | kInRet),
    Flag("IsFullyReceived").Computed(),
};
// clang-format on
constexpr std::string_view kPurchaseLines[] = {"ExpenseLineRet", "ItemLineRet", "ItemGroupLineRet"};
constexpr std::string_view kPurchaseOrderLines[] = {"PurchaseOrderLineRet", "PurchaseOrderLineGroupRet"};
constexpr std::string_view kVendorRefs[] = {"VendorRef"};
// Customer payments and sales receipts wait in the undeposited-funds account
// (their DepositToAccountRef) until a deposit takes them; a deposit's lines
// name the payments they take, or an account of the caller's for an amount of
// its own. A sales-tax payment check pays the tax of its sales-tax items.
// clang-format off
constexpr FieldSpec kReceivePaymentHeader[] = {
    Ref("CustomerRef", "Customer"),
    Ref("ARAccountRef", "Account"),
    Day("TxnDate"),
    Text("RefNumber"),
    Money("TotalAmount"),
    Ref("PaymentMethodRef", "PaymentMethod"),
    Text("Memo"),
    Ref("DepositToAccountRef", "Account"),
    Money("UnusedPayment").Computed(),
    Money("UnusedCredits").Computed(),
};
// clang-format on
constexpr std::string_view kReceivePaymentLines[] = {"AppliedToTxnRet"};
// clang-format off
constexpr FieldSpec kSalesReceiptHeader[] = {
    Ref("CustomerRef", "Customer"),
    Ref("ClassRef", "Class"),
    Ref("TemplateRef", "Template").Since(k3_0),
    Day("TxnDate"),
    Text("RefNumber"),
    Group("BillAddress", kAddress),
    Group("ShipAddress", kAddress),
    Flag("IsPending"),
    Text("CheckNumber"),
    Ref("PaymentMethodRef", "PaymentMethod"),
    Day("DueDate"),
    Ref("SalesRepRef", "SalesRep"),
    Day("ShipDate"),
    Ref("ShipMethodRef", "ShipMethod"),
    Text("FOB"),
    Money("Subtotal").Computed(),
    Ref("ItemSalesTaxRef", "Item"),
    Percent("SalesTaxPercentage").Computed(),
    Money("SalesTaxTotal").Computed(),
    Money("TotalAmount").Computed(),
    Text("Memo"),
    Ref("CustomerMsgRef", "CustomerMsg"),
    Flag("IsToBePrinted"),
    Ref("CustomerSalesTaxCodeRef", "SalesTaxCode"),
    Ref("DepositToAccountRef", "Account"),
};
// clang-format on
constexpr std::string_view kSalesReceiptLines[] = {"SalesReceiptLineRet", "SalesReceiptLineGroupRet"};
// clang-format off
constexpr FieldSpec kDepositHeader[] = {
    Day("TxnDate"),
    Ref("DepositToAccountRef", "Account"),
    Text("Memo"),
    Money("DepositTotal").Computed(),
};
// clang-format on
constexpr std::string_view kDepositLines[] = {"DepositLineRet"};
constexpr std::string_view kDepositEntityRefs[] = {"EntityRef"};
// clang-format off
constexpr FieldSpec kSalesTaxPaymentCheckHeader[] = {
    Ref("PayeeEntityRef", kEntityGroup),
    Day("TxnDate"),
    Ref("BankAccountRef", "Account"),
    Money("Amount").Computed(),
    Text("RefNumber"),
    Text("Memo"),
    Group("Address", kAddress),
    Flag("IsToBePrinted"),
};
// clang-format on
constexpr std::string_view kSalesTaxPaymentCheckLines[] = {"SalesTaxPaymentCheckLineRet"};

// A credit memo gives its customer a credit, its total, which stays open
// until it is applied; an estimate and a sales order promise a sale, which
// the invoices made from them link to (SalesTransactions.cpp).
// clang-format off
constexpr FieldSpec kCreditMemoHeader[] = {
    Ref("CustomerRef", "Customer"),
    Ref("ClassRef", "Class"),
    Ref("ARAccountRef", "Account"),
    Ref("TemplateRef", "Template").Since(k3_0),
    Day("TxnDate"),
    Text("RefNumber"),
    Group("BillAddress", kAddress),
    Group("ShipAddress", kAddress),
    Flag("IsPending"),
    Text("PONumber"),
    Ref("TermsRef", kTermsGroup),
    Day("DueDate"),
    Ref("SalesRepRef", "SalesRep"),
    Text("FOB"),
    Day("ShipDate"),
    Ref("ShipMethodRef", "ShipMethod"),
    Money("Subtotal").Computed(),
    Ref("ItemSalesTaxRef", "Item"),
    Percent("SalesTaxPercentage").Computed(),
    Money("SalesTaxTotal").Computed(),
    Money("TotalAmount").Computed(),
    Money("CreditRemaining").Computed(),
    Text("Memo"),
    Ref("CustomerMsgRef", "CustomerMsg"),
    Flag("IsToBePrinted"),
    Ref("CustomerSalesTaxCodeRef", "SalesTaxCode"),
};
// clang-format on
constexpr std::string_view kCreditMemoLines[] = {"CreditMemoLineRet", "CreditMemoLineGroupRet"};
// clang-format off
constexpr FieldSpec kEstimateHeader[] = {
    Ref("CustomerRef", "Customer"),
    Ref("ClassRef", "Class"),
    Ref("TemplateRef", "Template").Since(k3_0),
    Day("TxnDate"),
    Text("RefNumber"),
    Group("BillAddress", kAddress),
    Flag("IsActive").Since(k3_0),
    Text("PONumber"),
    Ref("TermsRef", kTermsGroup),
    Day("DueDate"),
    Ref("SalesRepRef", "SalesRep"),
    Text("FOB"),
    Money("Subtotal").Computed(),
    Ref("ItemSalesTaxRef", "Item"),
    Percent("SalesTaxPercentage").Computed(),
    Money("SalesTaxTotal").Computed(),
    Money("TotalAmount").Computed(),
    Text("Memo"),
    Ref("CustomerMsgRef", "CustomerMsg"),
    Flag("IsToBePrinted"),
    Ref("CustomerSalesTaxCodeRef", "SalesTaxCode"),
};
// clang-format on
constexpr std::string_view kEstimateLines[] = {"EstimateLineRet", "EstimateLineGroupRet"};
// clang-format off
constexpr FieldSpec kSalesOrderHeader[] = {
    Ref("CustomerRef", "Customer"),
    Ref("ClassRef", "Class"),
    Ref("TemplateRef", "Template").Since(k3_0),
    Day("TxnDate"),
    Text("RefNumber"),
    Group("BillAddress", kAddress),
    Group("ShipAddress", kAddress),
    Text("PONumber"),
    Ref("TermsRef", kTermsGroup),
    Day("DueDate"),
    Ref("SalesRepRef", "SalesRep"),
    Text("FOB"),
    Day("ShipDate"),
    Ref("ShipMethodRef", "ShipMethod"),
    Money("Subtotal").Computed(),
    Ref("ItemSalesTaxRef", "Item"),
    Percent("SalesTaxPercentage").Computed(),
    Money("SalesTaxTotal").Computed(),
    Money("TotalAmount").Computed(),
    Flag("IsManuallyClosed"),
    Flag("IsFullyInvoiced").Computed(),
    Text("Memo"),
    Ref("CustomerMsgRef", "CustomerMsg"),
    Flag("IsToBePrinted"),
    Ref("CustomerSalesTaxCodeRef", "SalesTaxCode"),
};
// clang-format on
constexpr std::string_view kSalesOrderLines[] = {"SalesOrderLineRet", "SalesOrderLineGroupRet"};

// A statement charge bills one item to a customer; the product computes
// what is still open of it, which raises the customer's balance. The account
// that replaces the item's income account is read but not kept.
// clang-format off
constexpr FieldSpec kChargeHeader[] = {
    Ref("CustomerRef", "Customer"),
    Day("TxnDate"),
    Text("RefNumber"),
    Ref("ItemRef", kItemGroup),
    Quantity("Quantity"),
    Price("Rate"),
    Money("Amount"),
    Money("BalanceRemaining").Computed(),
    Text("Desc"),
    Ref("ARAccountRef", "Account"),
    Ref("ClassRef", "Class"),
    Day("BilledDate"),
    Day("DueDate"),
    Flag("IsPaid").Computed(),
    Ref("OverrideItemAccountRef", "Account").WithUse(kInAdd | kInMod),
};
// clang-format on

// An inventory adjustment changes the quantity on hand and the value of the
// inventory items its lines name; the product is never asked to modify one.
// clang-format off
constexpr FieldSpec kInventoryAdjustmentHeader[] = {
    Ref("AccountRef", "Account"), Day("TxnDate"), Text("RefNumber"),
    Ref("CustomerRef", "Customer"), Ref("ClassRef", "Class"), Text("Memo"),
};
// clang-format on
constexpr std::string_view kInventoryAdjustmentLines[] = {"InventoryAdjustmentLineRet"};

// A bill payment pays bills of its payee from a bank account (by check) or a
// card account; its amount is what its applied-to lines pay (BillPayments.cpp).
// clang-format off
constexpr FieldSpec kBillPaymentCheckHeader[] = {
    Ref("PayeeEntityRef", kEntityGroup), Ref("APAccountRef", "Account"), Day("TxnDate"),
    Ref("BankAccountRef", "Account"),    Money("Amount").Computed(),     Text("RefNumber"),
    Text("Memo"),                        Flag("IsToBePrinted"),
};
constexpr FieldSpec kBillPaymentCreditCardHeader[] = {
    Ref("PayeeEntityRef", kEntityGroup),   Ref("APAccountRef", "Account"), Day("TxnDate"),
    Ref("CreditCardAccountRef", "Account"), Money("Amount").Computed(),     Text("RefNumber"),
    Text("Memo"),
};
// clang-format on
constexpr std::string_view kBillPaymentLines[] = {"AppliedToTxnRet"};
// A time entry: who worked, for whom, on which service, how long (TimeTracking.cpp).
// clang-format off
constexpr FieldSpec kTimeTrackingHeader[] = {
    Day("TxnDate"),
    Ref("EntityRef", kEntityGroup),
    Ref("CustomerRef", "Customer"),
    Ref("ItemServiceRef", "ItemService"),
    Price("Rate"),
    Text("Duration"),
    Ref("ClassRef", "Class"),
    Ref("PayrollItemWageRef", "PayrollItemWage"),
    Text("Notes"),
    Flag("IsBillable"),
    Flag("IsBilled").Computed(),
};
// clang-format on
constexpr std::string_view kTimeTrackingEntityRefs[] = {"EntityRef"};

// What an invoice, a charge, a credit or a bill keeps while it is paid or
// used (its name and the account what it holds open is kept on), a payment
// or a receipt while it is deposited, and an item receipt while a bill holds
// its lines.
constexpr std::string_view kKeepsCustomer[] = {"CustomerRef/ListID", "ARAccountRef/ListID"};
constexpr std::string_view kKeepsVendor[] = {"VendorRef/ListID", "APAccountRef/ListID"};
constexpr std::string_view kKeepsDeposited[] = {"CustomerRef/ListID", "TotalAmount", "DepositToAccountRef/ListID"};

// The documents made from an estimate, a sales order, a purchase order and an item receipt.
constexpr std::string_view kTakenInByInvoices[] = {"Invoice"};
constexpr std::string_view kTakenInByPurchases[] = {"ItemReceipt", "Bill"};
constexpr std::string_view kTakenInByBills[] = {"Bill"};

// clang-format off
constexpr TransactionType kTransactionTypes[] = {
    {"JournalEntry", kJournalEntryHeader, kJournalLines, kJournalEntityRefs},
    {"Check", kCheckHeader, kBankingLines, kPayeeRefs, "Bank"},
    {"CreditCardCharge", kCreditCardHeader, kBankingLines, kPayeeRefs, "CreditCard"},
    {"CreditCardCredit", kCreditCardHeader, kBankingLines, kPayeeRefs, "CreditCard"},
    {"Invoice", kInvoiceHeader, kInvoiceLines, kCustomerRefs, "AccountsReceivable", "ARAccountRef",
     &GiveBackToSalesOrders, kKeepsCustomer},
    {"Bill", kBillHeader, kPurchaseLines, kVendorRefs, "AccountsPayable", "APAccountRef", &GiveBackToOrders,
     kKeepsVendor},
    {"VendorCredit", kVendorCreditHeader, kPurchaseLines, kVendorRefs, "AccountsPayable", "APAccountRef", nullptr,
     kKeepsVendor},
    {"ItemReceipt", kItemReceiptHeader, kPurchaseLines, kVendorRefs, "AccountsPayable", "APAccountRef",
     &GiveBackToOrders, kPurchaseLines, kTakenInByBills},
    {"PurchaseOrder", kPurchaseOrderHeader, kPurchaseOrderLines, kVendorRefs, {}, "AccountRef", nullptr, {},
     kTakenInByPurchases},
    {"ReceivePayment", kReceivePaymentHeader, kReceivePaymentLines, kCustomerRefs, {}, "ARAccountRef", &TakeBackPayment,
     kKeepsDeposited},
    {"SalesReceipt", kSalesReceiptHeader, kSalesReceiptLines, kCustomerRefs, {}, "AccountRef", nullptr,
     kKeepsDeposited},
    {"Deposit", kDepositHeader, kDepositLines, kDepositEntityRefs},
    {"SalesTaxPaymentCheck", kSalesTaxPaymentCheckHeader, kSalesTaxPaymentCheckLines, kPayeeRefs},
    {"Charge", kChargeHeader, {}, kCustomerRefs, {}, "ARAccountRef", nullptr, kKeepsCustomer},
    {"InventoryAdjustment", kInventoryAdjustmentHeader, kInventoryAdjustmentLines, kCustomerRefs, {}, "AccountRef"},
    {"CreditMemo", kCreditMemoHeader, kCreditMemoLines, kCustomerRefs, "AccountsReceivable", "ARAccountRef", nullptr,
     kKeepsCustomer},
    {"Estimate", kEstimateHeader, kEstimateLines, kCustomerRefs, {}, "AccountRef", nullptr, {}, kTakenInByInvoices},
    {"SalesOrder", kSalesOrderHeader, kSalesOrderLines, kCustomerRefs, {}, "AccountRef", nullptr, {},
     kTakenInByInvoices},
    {"BillPaymentCheck", kBillPaymentCheckHeader, kBillPaymentLines, kPayeeRefs, "Bank", "BankAccountRef",
     &TakeBackBillPayment},
    {"BillPaymentCreditCard", kBillPaymentCreditCardHeader, kBillPaymentLines, kPayeeRefs, "CreditCard",
     "CreditCardAccountRef", &TakeBackBillPayment},
    {"TimeTracking", kTimeTrackingHeader, {}, kTimeTrackingEntityRefs},
};
// clang-format on

constexpr std::string_view kBillableStatuses[] = {"Billable", "NotBillable", "HasBeenBilled"};

// clang-format off
constexpr FieldSpec kExpenseLine[] = {
    Ref("AccountRef", "Account"), Money("Amount"),      Text("Memo"),
    Ref("CustomerRef", "Customer"), Ref("ClassRef", "Class"), OneOf("BillableStatus", kBillableStatuses),
};
constexpr FieldSpec kItemLine[] = {
    Ref("ItemRef", kItemGroup),     Text("Desc"),             Quantity("Quantity"), Price("Cost"), Money("Amount"),
    Ref("CustomerRef", "Customer"), Ref("ClassRef", "Class"), OneOf("BillableStatus", kBillableStatuses),
};
// clang-format on
// A group line's amount is the sum of the member lines the product writes
// below it, from the group's items.
// clang-format off
constexpr FieldSpec kItemGroupLine[] = {
    Ref("ItemGroupRef", "ItemGroup"),       Text("Desc"), Quantity("Quantity"),
    Flag("IsPrintItemsInGroup").Computed(), Money("TotalAmount").Computed(),
};
// clang-format on

// An invoice line's amount is its rate times its quantity, unless it gives
// one; its rate is the item's sales price unless it gives one. A line with a
// RatePercent (or whose item charges a percentage) takes that share of the
// lines above it instead (SalesTransactions.cpp).
// clang-format off
constexpr FieldSpec kInvoiceLine[] = {
    Ref("ItemRef", kItemGroup), Text("Desc"),     Quantity("Quantity"),      Price("Rate"),
    Percent("RatePercent"),     Ref("ClassRef", "Class"),  Money("Amount"), Day("ServiceDate"),
    Ref("SalesTaxCodeRef", "SalesTaxCode"),
};
constexpr FieldSpec kInvoiceLineGroup[] = {
    Ref("ItemGroupRef", "ItemGroup"),       Text("Desc"), Quantity("Quantity"),
    Flag("IsPrintItemsInGroup").Computed(), Money("TotalAmount").Computed(),
};
// clang-format on

// A purchase order line's rate is its item's purchase cost unless it gives
// one; the bills and receipts that receive it raise its received quantity.
// clang-format off
constexpr FieldSpec kPurchaseOrderLine[] = {
    Ref("ItemRef", kItemGroup),     Text("Desc"),         Quantity("Quantity"),
    Price("Rate"),                  Ref("ClassRef", "Class"), Money("Amount"),
    Ref("CustomerRef", "Customer"), Day("ServiceDate"),   Quantity("ReceivedQuantity").Computed(),
    Flag("IsManuallyClosed").WithUse(kInMod | kInRet),
};
constexpr FieldSpec kPurchaseOrderLineGroup[] = {
    Ref("ItemGroupRef", "ItemGroup"), Text("Desc"), Quantity("Quantity"), Day("ServiceDate"),
    Flag("IsPrintItemsInGroup").Computed(), Money("TotalAmount").Computed(),
};
// clang-format on
// A free deposit line: the amount, the account it comes from and its payer.
// clang-format off
constexpr FieldSpec kDepositLine[] = {
    Ref("EntityRef", kEntityGroup), Ref("AccountRef", "Account"),  Text("Memo"),    Text("CheckNumber"),
    Ref("PaymentMethodRef", "PaymentMethod"), Ref("ClassRef", "Class"), Money("Amount"),
};
// clang-format on
constexpr FieldSpec kCashBack[] = {Ref("AccountRef", "Account"), Text("Memo"), Money("Amount")};
constexpr FieldSpec kSalesTaxPaymentCheckLine[] = {Ref("ItemSalesTaxRef", kItemGroup), Money("Amount")};
// An estimate line may mark its item's cost up; a sales order line counts
// what the invoices made from the order took of it, and may be closed by hand.
// clang-format off
constexpr FieldSpec kEstimateLine[] = {
    Ref("ItemRef", kItemGroup), Text("Desc"),     Quantity("Quantity"),   Price("Rate"),
    Percent("RatePercent"),     Ref("ClassRef", "Class"), Money("Amount"), Ref("SalesTaxCodeRef", "SalesTaxCode"),
    Price("MarkupRate"),        Percent("MarkupRatePercent"),
};
constexpr FieldSpec kSalesOrderLine[] = {
    Ref("ItemRef", kItemGroup), Text("Desc"),     Quantity("Quantity"),      Price("Rate"),
    Percent("RatePercent"),     Ref("ClassRef", "Class"),  Money("Amount"), Day("ServiceDate"),
    Ref("SalesTaxCodeRef", "SalesTaxCode"), Quantity("Invoiced").Computed(), Flag("IsManuallyClosed"),
};
// clang-format on

}  // namespace

std::span<const TransactionType> TransactionTypes() { return kTransactionTypes; }

const TransactionType* FindTransactionType(std::string_view name) {
  for (const TransactionType& type : kTransactionTypes)
    if (type.name == name) return &type;
  return nullptr;
}

const TransactionType& TransactionTypeOfMessage(std::string_view tag) {
  for (const std::string_view suffix : {"QueryRq", "AddRq", "ModRq"}) {
    if (!tag.ends_with(suffix)) continue;
    if (const TransactionType* type = FindTransactionType(tag.substr(0, tag.size() - suffix.size()))) return *type;
  }
  throw std::logic_error("no transaction type answers " + std::string(tag));
}

std::span<const FieldSpec> ExpenseLineFields() { return kExpenseLine; }
std::span<const FieldSpec> ItemLineFields() { return kItemLine; }
std::span<const FieldSpec> ItemGroupLineFields() { return kItemGroupLine; }
std::span<const FieldSpec> InvoiceLineFields() { return kInvoiceLine; }
std::span<const FieldSpec> InvoiceLineGroupFields() { return kInvoiceLineGroup; }
std::span<const FieldSpec> PurchaseOrderLineFields() { return kPurchaseOrderLine; }
std::span<const FieldSpec> PurchaseOrderLineGroupFields() { return kPurchaseOrderLineGroup; }
std::span<const FieldSpec> DepositLineFields() { return kDepositLine; }
std::span<const FieldSpec> CashBackFields() { return kCashBack; }
std::span<const FieldSpec> SalesTaxPaymentCheckLineFields() { return kSalesTaxPaymentCheckLine; }
std::span<const FieldSpec> EstimateLineFields() { return kEstimateLine; }
std::span<const FieldSpec> SalesOrderLineFields() { return kSalesOrderLine; }

}  // namespace pellamor::fenwold
