// The deliverable's entry: its creatable classes register themselves with
// the class registry when the library is loaded, as installing the
// in-process server registered them, and the company learns the makers of
// the collections that the layers above it build.
#include "pellamor/base/CompanyCollections.h"
#include "pellamor/base/Interfaces.h"
#include "pellamor/base/pmIdList.h"
#include "pellamor/base/pmTimeInterval.h"
#include "pellamor/core/PMEnum.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/dbexport/LogFile.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/extensions/DataEventSubscriptions.h"
#include "pellamor/extensions/DeletedItems.h"
#include "pellamor/extensions/EventNotifications.h"
#include "pellamor/extensions/GenericReaders.h"
#include "pellamor/extensions/MenuExtensions.h"
#include "pellamor/lists/Accounts.h"
#include "pellamor/lists/ClassificationLists.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Employees.h"
#include "pellamor/lists/Entities.h"
#include "pellamor/lists/Items.h"
#include "pellamor/lists/OtherNames.h"
#include "pellamor/lists/PayrollItems.h"
#include "pellamor/lists/ReadOnlyLists.h"
#include "pellamor/lists/SalesReps.h"
#include "pellamor/lists/SalesTaxCodes.h"
#include "pellamor/lists/Terms.h"
#include "pellamor/lists/ToDoList.h"
#include "pellamor/lists/Vendors.h"
#include "pellamor/session/FWConnection.h"
#include "pellamor/session/PellamorGlobals.h"
#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/VendorCollections.h"
#include "pellamor/transactions/Invoices.h"
#include "pellamor/transactions/JournalEntries.h"
#include "pellamor/transactions/Deposits.h"
#include "pellamor/transactions/SalesTaxPaymentChecks.h"
#include "pellamor/transactions/UndepositedFunds.h"
#include "pellamor/transactions/StatementCharges.h"
#include "pellamor/transactions/ReceivePayments.h"
#include "pellamor/transactions/InventoryAdjustments.h"
#include "pellamor/transactions/SalesReceipts.h"
#include "pellamor/transactions/CreditMemos.h"
#include "pellamor/transactions/PurchaseOrders.h"
#include "pellamor/transactions/Estimates.h"
#include "pellamor/transactions/SalesOrders.h"
#include "pellamor/transactions/TimeTrackings.h"
#include "pellamor/transactions/BillPayment.h"
#include "pellamor/transactions/BillPayments.h"
#include "pellamor/reports/Report.h"
#include "platform/automation/ClassRegistry.h"

namespace pellamor {
namespace {

// Fills two tables while the library loads, before a client can ask for anything. Each constant
// exists for the side effects of its initializer: the first pairs the names clients create objects
// by with functions that make them, the second tells the company which class serves each of its
// collections. Within this file they run in the order written, but their order against static
// objects of other files is not fixed, so no static initializer elsewhere may count on them. A new
// creatable class needs its header and a line in the first list, and one in the second if the
// company also offers it.
const bool kClassesRegistered = [] {
  // The text is the name a client passes to create the object, and the function beside it makes
  // one. The compiler checks the class but not the text, so a misspelt name shows up only when a
  // client asks for it. Changing a name breaks the clients that use it.
  automation::RegisterClass("Pellamorfw.FWConnection", &automation::Create<FWConnection>);
  // The other way to a connection: a client that creates this object takes the thread's global
  // FWConnection from it, while the name above creates a connection of the client's own. Both work
  // on the same thread session.
  automation::RegisterClass("Pellamorfw.PellamorGlobals", &automation::Create<PellamorGlobals>);
  // Registered for clients. The library's own code makes builders directly with automation::New,
  // as DisplayFWForm does, and does not go through this name.
  automation::RegisterClass("Pellamorfw.xmlBldr", &automation::Create<xmlBldr>);
  automation::RegisterClass("Pellamorfw.PMEnum", &automation::Create<PMEnum>);
  automation::RegisterClass("Pellamorfw.pmBase", &automation::Create<pmBase>);
  automation::RegisterClass("Pellamorfw.pmIdList", &automation::Create<pmIdList>);
  automation::RegisterClass("Pellamorfw.pmTimeInterval", &automation::Create<pmTimeInterval>);
  // A log created by this name is the client's own. The thread's export log, of the same class, is
  // reached through the connection's DBLog.
  automation::RegisterClass("Pellamorfw.LogFile", &automation::Create<LogFile>);
  // The record collections from here on are for clients that create one directly. Those that the
  // company offers as well appear a second time in the list below, and neither entry stands in for
  // the other.
  automation::RegisterClass("Pellamorfw.Customers", &automation::Create<Customers>);
  automation::RegisterClass("Pellamorfw.Vendors", &automation::Create<Vendors>);
  automation::RegisterClass("Pellamorfw.Employees", &automation::Create<Employees>);
  automation::RegisterClass("Pellamorfw.OtherNames", &automation::Create<OtherNames>);
  automation::RegisterClass("Pellamorfw.Entities", &automation::Create<Entities>);
  automation::RegisterClass("Pellamorfw.DataExtensionDefinitions", &automation::Create<DataExtensionDefinitions>);
  automation::RegisterClass("Pellamorfw.DataExtensions", &automation::Create<DataExtensions>);
  automation::RegisterClass("Pellamorfw.DeletedItems", &automation::Create<DeletedItems>);
  automation::RegisterClass("Pellamorfw.ListEntries", &automation::Create<ListEntries>);
  automation::RegisterClass("Pellamorfw.TxnEntries", &automation::Create<TxnEntries>);
  automation::RegisterClass("Pellamorfw.fwEvent", &automation::Create<fwEvent>);
  // The connection makes its own collections of this class and the next on first read. One created
  // by name is separate and does not become the connection's.
  automation::RegisterClass("Pellamorfw.UISubscriptions", &automation::Create<UISubscriptions>);
  automation::RegisterClass("Pellamorfw.UIExtensionSubscriptions", &automation::Create<UIExtensionSubscriptions>);
  // This spelling is the one clients have to use, and it differs from that of the header and of
  // the connection's DataEventSubscriptions property. That property returns Nothing, so creating
  // the collection by this name is how a client gets one.
  automation::RegisterClass("Pellamorfw.DataEventSubcriptions", &automation::Create<DataEventSubcriptions>);
  automation::RegisterClass("Pellamorfw.Classes", &automation::Create<Classes>);
  automation::RegisterClass("Pellamorfw.CustomerMessages", &automation::Create<CustomerMessages>);
  automation::RegisterClass("Pellamorfw.CustomerTypes", &automation::Create<CustomerTypes>);
  automation::RegisterClass("Pellamorfw.JobTypes", &automation::Create<JobTypes>);
  automation::RegisterClass("Pellamorfw.VendorTypes", &automation::Create<VendorTypes>);
  automation::RegisterClass("Pellamorfw.ShipMethods", &automation::Create<ShipMethods>);
  automation::RegisterClass("Pellamorfw.PaymentMethods", &automation::Create<PaymentMethods>);
  automation::RegisterClass("Pellamorfw.PayrollItemWages", &automation::Create<PayrollItemWages>);
  // Creatable in the same way as the wage items above, but the two part in the company's list
  // below, where this one is provided by a different function.
  automation::RegisterClass("Pellamorfw.PayrollItemNonWages", &automation::Create<PayrollItemNonWages>);
  // Creatable by name only: the company's list has no line for this class. SalesTaxCodes, further
  // down, is a class of its own and stands in both lists.
  automation::RegisterClass("Pellamorfw.TaxCodes", &automation::Create<TaxCodes>);
  automation::RegisterClass("Pellamorfw.Templates", &automation::Create<Templates>);
  automation::RegisterClass("Pellamorfw.Accounts", &automation::Create<Accounts>);
  automation::RegisterClass("Pellamorfw.Terms", &automation::Create<Terms>);
  automation::RegisterClass("Pellamorfw.SalesTaxCodes", &automation::Create<SalesTaxCodes>);
  automation::RegisterClass("Pellamorfw.SalesReps", &automation::Create<SalesReps>);
  automation::RegisterClass("Pellamorfw.ToDoList", &automation::Create<ToDoList>);
  automation::RegisterClass("Pellamorfw.Items", &automation::Create<Items>);
  automation::RegisterClass("Pellamorfw.JournalEntries", &automation::Create<JournalEntries>);
  automation::RegisterClass("Pellamorfw.Checks", &automation::Create<Checks>);
  automation::RegisterClass("Pellamorfw.CreditCardCharges", &automation::Create<CreditCardCharges>);
  automation::RegisterClass("Pellamorfw.CreditCardCredits", &automation::Create<CreditCardCredits>);
  automation::RegisterClass("Pellamorfw.Invoices", &automation::Create<Invoices>);
  automation::RegisterClass("Pellamorfw.Deposits", &automation::Create<Deposits>);
  automation::RegisterClass("Pellamorfw.UndepositedFunds", &automation::Create<UndepositedFunds>);
  automation::RegisterClass("Pellamorfw.SalesTaxPaymentChecks", &automation::Create<SalesTaxPaymentChecks>);
  // Report and the rpt classes are creatable by name only, with no line in the company's list.
  // They stand in three stretches of this list, so look through all of it before adding another.
  automation::RegisterClass("Pellamorfw.Report", &automation::Create<Report>);
  automation::RegisterClass("Pellamorfw.rptFilters", &automation::Create<rptFilters>);
  automation::RegisterClass("Pellamorfw.rptAccountFilter", &automation::Create<rptAccountFilter>);
  automation::RegisterClass("Pellamorfw.rptEntityFilter", &automation::Create<rptEntityFilter>);
  automation::RegisterClass("Pellamorfw.rptItemFilter", &automation::Create<rptItemFilter>);
  automation::RegisterClass("Pellamorfw.rptClassFilter", &automation::Create<rptClassFilter>);
  automation::RegisterClass("Pellamorfw.StatementCharges", &automation::Create<StatementCharges>);
  automation::RegisterClass("Pellamorfw.InventoryAdjustments", &automation::Create<InventoryAdjustments>);
  automation::RegisterClass("Pellamorfw.rptTxnTypeFilter", &automation::Create<rptTxnTypeFilter>);
  automation::RegisterClass("Pellamorfw.rptColumnHeaders", &automation::Create<rptColumnHeaders>);
  automation::RegisterClass("Pellamorfw.rptColumnHeader", &automation::Create<rptColumnHeader>);
  automation::RegisterClass("Pellamorfw.rptRows", &automation::Create<rptRows>);
  automation::RegisterClass("Pellamorfw.rptRow", &automation::Create<rptRow>);
  automation::RegisterClass("Pellamorfw.TimeTrackings", &automation::Create<TimeTrackings>);
  // Made by the vendor record for its pending payment; clients get theirs from it.
  automation::RegisterClass("Pellamorfw.BillPayment", &automation::Create<BillPayment>);
  // The collection is registered beside the single payment above it, but only the collection is
  // also provided to the company.
  automation::RegisterClass("Pellamorfw.BillPayments", &automation::Create<BillPayments>);
  automation::RegisterClass("Pellamorfw.rptColumns", &automation::Create<rptColumns>);
  automation::RegisterClass("Pellamorfw.rptColumn", &automation::Create<rptColumn>);
  automation::RegisterClass("Pellamorfw.Bills", &automation::Create<Bills>);
  automation::RegisterClass("Pellamorfw.VendorCredits", &automation::Create<VendorCredits>);
  automation::RegisterClass("Pellamorfw.SalesReceipts", &automation::Create<SalesReceipts>);
  automation::RegisterClass("Pellamorfw.CreditMemos", &automation::Create<CreditMemos>);
  automation::RegisterClass("Pellamorfw.ItemReceipts", &automation::Create<ItemReceipts>);
  automation::RegisterClass("Pellamorfw.PurchaseOrders", &automation::Create<PurchaseOrders>);
  automation::RegisterClass("Pellamorfw.ReceivePayments", &automation::Create<ReceivePayments>);
  automation::RegisterClass("Pellamorfw.Estimates", &automation::Create<Estimates>);
  automation::RegisterClass("Pellamorfw.SalesOrders", &automation::Create<SalesOrders>);
  // The value carries no result; it only gives the constant something to hold. A failure could not
  // be reported through it: an exception that leaves a static initializer ends the process through
  // std::terminate.
  return true;
}();

// Gives the company its collection classes from outside, so that the base layer need not include
// the headers of the lists and transactions built on top of it. The constant is local to this
// file, as the one above is, so no other file can refer to either. If this file were put into a
// static archive, a linker would have no symbol to pull it in by, and both lists would be missing
// without an error.
const bool kCompanyCollectionsProvided = [] {
  // The class in the angle brackets and the key in the parentheses are paired by hand. They have
  // to name the same collection, or the company would hand out the wrong class under that key, so
  // change both when copying a line.
  ProvideMasterCollection<Customers>(CompanyCollection::Customers);
  ProvideMasterCollection<Vendors>(CompanyCollection::Vendors);
  ProvideMasterCollection<Employees>(CompanyCollection::Employees);
  ProvideMasterCollection<OtherNames>(CompanyCollection::OtherNames);
  ProvideMasterCollection<Entities>(CompanyCollection::Entities);
  ProvideMasterCollection<Classes>(CompanyCollection::Classes);
  ProvideMasterCollection<CustomerMessages>(CompanyCollection::CustomerMessages);
  ProvideMasterCollection<CustomerTypes>(CompanyCollection::CustomerTypes);
  ProvideMasterCollection<JobTypes>(CompanyCollection::JobTypes);
  ProvideMasterCollection<VendorTypes>(CompanyCollection::VendorTypes);
  ProvideMasterCollection<ShipMethods>(CompanyCollection::ShipMethods);
  ProvideMasterCollection<PaymentMethods>(CompanyCollection::PaymentMethods);
  // Only the wage items are provided here. The other payroll items have their line further down,
  // with the collections that use the second function.
  ProvideMasterCollection<PayrollItemWages>(CompanyCollection::PayrollItemWages);
  ProvideMasterCollection<Accounts>(CompanyCollection::Accounts);
  ProvideMasterCollection<Terms>(CompanyCollection::Terms);
  ProvideMasterCollection<SalesTaxCodes>(CompanyCollection::SalesTaxCodes);
  ProvideMasterCollection<SalesReps>(CompanyCollection::SalesReps);
  ProvideMasterCollection<ToDoList>(CompanyCollection::ToDoList);
  ProvideMasterCollection<JournalEntries>(CompanyCollection::JournalEntries);
  ProvideMasterCollection<Checks>(CompanyCollection::Checks);
  ProvideMasterCollection<CreditCardCharges>(CompanyCollection::CreditCardCharges);
  ProvideMasterCollection<CreditCardCredits>(CompanyCollection::CreditCardCredits);
  ProvideMasterCollection<Invoices>(CompanyCollection::Invoices);
  ProvideMasterCollection<Deposits>(CompanyCollection::Deposits);
  ProvideMasterCollection<UndepositedFunds>(CompanyCollection::UndepositedFunds);
  // This collection and the two after it go through a different function from the rest of the
  // list. Keep them on it when sorting or extending the list, since the choice of function decides
  // how the company comes by the collection.
  ProvideCollectionMadeOnFirstUse<SalesTaxPaymentChecks>(CompanyCollection::SalesTaxPaymentChecks);
  ProvideCollectionMadeOnFirstUse<Templates>(CompanyCollection::Templates);
  ProvideCollectionMadeOnFirstUse<PayrollItemNonWages>(CompanyCollection::PayrollItemNonWages);
  // From here to the end the list is back to the function used at its start.
  ProvideMasterCollection<Items>(CompanyCollection::Items);
  ProvideMasterCollection<Bills>(CompanyCollection::Bills);
  ProvideMasterCollection<VendorCredits>(CompanyCollection::VendorCredits);
  ProvideMasterCollection<StatementCharges>(CompanyCollection::StatementCharges);
  ProvideMasterCollection<InventoryAdjustments>(CompanyCollection::InventoryAdjustments);
  ProvideMasterCollection<SalesReceipts>(CompanyCollection::SalesReceipts);
  ProvideMasterCollection<CreditMemos>(CompanyCollection::CreditMemos);
  ProvideMasterCollection<ItemReceipts>(CompanyCollection::ItemReceipts);
  ProvideMasterCollection<PurchaseOrders>(CompanyCollection::PurchaseOrders);
  ProvideMasterCollection<ReceivePayments>(CompanyCollection::ReceivePayments);
  ProvideMasterCollection<Estimates>(CompanyCollection::Estimates);
  ProvideMasterCollection<SalesOrders>(CompanyCollection::SalesOrders);
  ProvideMasterCollection<TimeTrackings>(CompanyCollection::TimeTrackings);
  // The company's payments are separate from those the display form code looks up: that code makes
  // a collection for a single search and drops it, so opening a payment's form does not go through
  // this one.
  ProvideMasterCollection<BillPayments>(CompanyCollection::BillPayments);
  // As with the first list, the value only completes the initializer. A collection left out above
  // causes no error at this point, because nothing here compares the lines with the keys of
  // CompanyCollection.
  return true;
}();

}  // namespace
}  // namespace pellamor
