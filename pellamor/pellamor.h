// The object library in one include: the session, the company and its
// collections by their own classes, every list and transaction collection
// and record class with their lines and the keys of their properties
// (Fields<T>), the reports, custom fields, subscriptions and generic
// readers, the database export's tables, the errors a call raises or
// gathers, the enumerations, and the automation value types that the
// members take and give. Every header installed under pellamor/ is reached
// from here. A client that wants less can
// include the headers it names one by one; each compiles alone.
//
// The accounting product is not in it: a program installs the simulated
// product apart (platform/fenwold/RequestProcessor.h), as it would install
// the product itself, before it connects.
#pragma once

// ---- The session and the company ----
#include "pellamor/base/Address.h"
#include "pellamor/base/Company.h"
#include "pellamor/base/Fields.h"
#include "pellamor/base/Lists.h"
#include "pellamor/base/Preferences.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmTimeInterval.h"
#include "pellamor/base/txnLinkedTransactions.h"
#include "pellamor/session/FWConnection.h"
#include "pellamor/session/PellamorGlobals.h"
#include "pellamor/session/TypedCollections.h"

// ---- The list collections and their records ----
#include "pellamor/lists/Account.h"
#include "pellamor/lists/Accounts.h"
#include "pellamor/lists/AddOnlyItems.h"
#include "pellamor/lists/ClassificationLists.h"
#include "pellamor/lists/ClassificationRecords.h"
#include "pellamor/lists/CreditCard.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Employee.h"
#include "pellamor/lists/EmployeePayroll.h"
#include "pellamor/lists/Employees.h"
#include "pellamor/lists/Entities.h"
#include "pellamor/lists/Fields.h"
#include "pellamor/lists/ItemFixedAsset.h"
#include "pellamor/lists/ItemGroupLines.h"
#include "pellamor/lists/ItemGroups.h"
#include "pellamor/lists/ItemKinds.h"
#include "pellamor/lists/ItemRecord.h"
#include "pellamor/lists/Items.h"
#include "pellamor/lists/OtherName.h"
#include "pellamor/lists/OtherNames.h"
#include "pellamor/lists/PayrollItems.h"
#include "pellamor/lists/PriceBlocks.h"
#include "pellamor/lists/ReadOnlyLists.h"
#include "pellamor/lists/SalesReps.h"
#include "pellamor/lists/SalesTaxCodes.h"
#include "pellamor/lists/SalesTaxItems.h"
#include "pellamor/lists/Terms.h"
#include "pellamor/lists/ToDoList.h"
#include "pellamor/lists/Vendor.h"
#include "pellamor/lists/Vendors.h"

// ---- Transactions ----
#include "pellamor/transactions/AmountInWords.h"
#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/BankingTransaction.h"
#include "pellamor/transactions/Invoice.h"
#include "pellamor/transactions/Invoices.h"
#include "pellamor/transactions/JournalEntries.h"
#include "pellamor/transactions/JournalEntry.h"
#include "pellamor/transactions/JournalEntryLine.h"
#include "pellamor/transactions/JournalEntryLines.h"
#include "pellamor/transactions/VendorCollections.h"
#include "pellamor/transactions/VendorTransaction.h"
#include "pellamor/transactions/Deposit.h"
#include "pellamor/transactions/DepositLines.h"
#include "pellamor/transactions/Deposits.h"
#include "pellamor/transactions/SalesTaxPaymentCheck.h"
#include "pellamor/transactions/SalesTaxPaymentChecks.h"
#include "pellamor/transactions/UndepositedFunds.h"
#include "pellamor/transactions/StatementCharge.h"
#include "pellamor/transactions/StatementCharges.h"
#include "pellamor/transactions/InventoryAdjustment.h"
#include "pellamor/transactions/InventoryAdjustments.h"
#include "pellamor/transactions/invAdjLines.h"
#include "pellamor/transactions/SalesTransaction.h"
#include "pellamor/transactions/SalesCollection.h"
#include "pellamor/transactions/SalesReceipt.h"
#include "pellamor/transactions/SalesReceipts.h"
#include "pellamor/transactions/CreditMemo.h"
#include "pellamor/transactions/CreditMemos.h"
#include "pellamor/transactions/PurchaseOrder.h"
#include "pellamor/transactions/PurchaseOrders.h"
#include "pellamor/transactions/ReceivePayment.h"
#include "pellamor/transactions/ReceivePayments.h"
#include "pellamor/transactions/Estimate.h"
#include "pellamor/transactions/Estimates.h"
#include "pellamor/transactions/SalesOrder.h"
#include "pellamor/transactions/SalesOrders.h"
#include "pellamor/transactions/TimeTracking.h"
#include "pellamor/transactions/TimeTrackings.h"
#include "pellamor/transactions/BillPayment.h"
#include "pellamor/transactions/BillPayments.h"
#include "pellamor/transactions/Fields.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"

// ---- Reports ----
#include "pellamor/reports/Report.h"
#include "pellamor/reports/ReportModel.h"
#include "pellamor/reports/rptFilters.h"

// ---- Custom fields, subscriptions, deleted records and the generic readers ----
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/extensions/DataEventSubscriptions.h"
#include "pellamor/extensions/DeletedItems.h"
#include "pellamor/extensions/EventNotifications.h"
#include "pellamor/extensions/GenericReaders.h"
#include "pellamor/extensions/MenuExtensions.h"
#include "pellamor/extensions/Subscriptions.h"

// ---- The database export: the client's connection, its tables, its log ----
#include "pellamor/dbexport/ExportSchema.h"
#include "pellamor/dbexport/LogFile.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

// ---- Errors and enumerations ----
#include "pellamor/core/DocumentVariant.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/Enumerations.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/PMEnum.h"
#include "pellamor/core/frmUpdateXML.h"
#include "pellamor/core/pmEnumValue.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/rptDescriptor.h"
#include "platform/automation/ComError.h"

// ---- The automation value types ----
#include "platform/automation/BoundedArray.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Format.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"
