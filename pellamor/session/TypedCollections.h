// The company's collections as their own classes: what Company::Collection
// gives, without the cast.
//
//   const TypedCollections collections(connection->Company());
//   collections.Customers()->GetActive({.MaxReturned = 10});
//
// The company holds its collections as plain objects because it sits in a
// layer below the classes: the lists and the custom fields are built above
// it and hand it their makers (session/Library.cpp). This view sits in the
// top layer, which names them all, so it can give each one typed. Every
// getter gives the very object the company's generic getter gives, with the
// same errors: a collection whose class is not built yet has no getter here.
#pragma once

#include "pellamor/base/Company.h"
#include "pellamor/base/CompanyCollections.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "pellamor/extensions/CustomFieldValues.h"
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
#include "pellamor/transactions/BillPayments.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor {

// A thin view that holds one reference and keeps no collection itself: a getter names a class and
// an enumerator, and Get does the rest. The view stays with the company it was built on. A later
// connect gives the session a new Company, so code that wants the new file's collections has to
// build a new view. Unlike the global object's shortcuts, the getters do not check the session
// ticket; they go straight to the company.
class PELLAMOR_API TypedCollections {
public:
  // Holds the company for the view's life; Nothing (a connection without a
  // company) raises 91.
  explicit TypedCollections(automation::Ref<pellamor::Company> company);

  // ---- In the order of the company's getters ----

  automation::Ref<pellamor::Customers> Customers() const { return Get<pellamor::Customers>(C::Customers); }
  // The pattern of all the getters, traced once: C::Accounts goes to Get, which calls
  // company_->Collection(C::Accounts) and casts the plain object it returns to pellamor::Accounts.
  automation::Ref<pellamor::Accounts> Accounts() const { return Get<pellamor::Accounts>(C::Accounts); }
  // The class needs its pellamor:: prefix here, because inside this view the bare name Classes
  // means the getter.
  automation::Ref<pellamor::Classes> Classes() const { return Get<pellamor::Classes>(C::Classes); }
  automation::Ref<pellamor::SalesTaxCodes> SalesTaxCodes() const {
    return Get<pellamor::SalesTaxCodes>(C::SalesTaxCodes);
  }
  // The getter is const because the view does not change; the reference it returns still gives
  // full access to the collection.
  automation::Ref<pellamor::Items> Items() const { return Get<pellamor::Items>(C::Items); }
  automation::Ref<pellamor::PaymentMethods> PaymentMethods() const {
    return Get<pellamor::PaymentMethods>(C::PaymentMethods);
  }
  automation::Ref<pellamor::CustomerTypes> CustomerTypes() const {
    return Get<pellamor::CustomerTypes>(C::CustomerTypes);
  }
  // The class and the enumerator are two separate arguments, and the compiler does not check that
  // they belong together. A new getter has to name the same collection in both.
  automation::Ref<pellamor::JournalEntries> JournalEntries() const {
    return Get<pellamor::JournalEntries>(C::JournalEntries);
  }
  automation::Ref<pellamor::Checks> Checks() const { return Get<pellamor::Checks>(C::Checks); }
  // Charges and credits are separate classes with separate enumerators, so neither getter can
  // stand in for the other.
  automation::Ref<pellamor::CreditCardCharges> CreditCardCharges() const {
    return Get<pellamor::CreditCardCharges>(C::CreditCardCharges);
  }
  automation::Ref<pellamor::CreditCardCredits> CreditCardCredits() const {
    return Get<pellamor::CreditCardCredits>(C::CreditCardCredits);
  }
  automation::Ref<pellamor::Invoices> Invoices() const { return Get<pellamor::Invoices>(C::Invoices); }
  automation::Ref<pellamor::Deposits> Deposits() const { return Get<pellamor::Deposits>(C::Deposits); }
  automation::Ref<pellamor::UndepositedFunds> UndepositedFunds() const {
    return Get<pellamor::UndepositedFunds>(C::UndepositedFunds);
  }
  // A collection apart from Checks, with its own class and its own enumerator.
  automation::Ref<pellamor::SalesTaxPaymentChecks> SalesTaxPaymentChecks() const {
    return Get<pellamor::SalesTaxPaymentChecks>(C::SalesTaxPaymentChecks);
  }
  automation::Ref<pellamor::Vendors> Vendors() const { return Get<pellamor::Vendors>(C::Vendors); }
  // The place of a getter in this list has no effect on what it returns, since the enumerator
  // alone selects the collection.
  automation::Ref<pellamor::OtherNames> OtherNames() const { return Get<pellamor::OtherNames>(C::OtherNames); }
  automation::Ref<pellamor::Terms> Terms() const { return Get<pellamor::Terms>(C::Terms); }
  automation::Ref<pellamor::Employees> Employees() const { return Get<pellamor::Employees>(C::Employees); }
  automation::Ref<pellamor::SalesReps> SalesReps() const { return Get<pellamor::SalesReps>(C::SalesReps); }
  automation::Ref<pellamor::CustomerMessages> CustomerMessages() const {
    return Get<pellamor::CustomerMessages>(C::CustomerMessages);
  }
  automation::Ref<pellamor::ToDoList> ToDoList() const { return Get<pellamor::ToDoList>(C::ToDoList); }
  automation::Ref<pellamor::ShipMethods> ShipMethods() const { return Get<pellamor::ShipMethods>(C::ShipMethods); }
  automation::Ref<pellamor::JobTypes> JobTypes() const { return Get<pellamor::JobTypes>(C::JobTypes); }
  automation::Ref<pellamor::VendorTypes> VendorTypes() const { return Get<pellamor::VendorTypes>(C::VendorTypes); }
  automation::Ref<pellamor::Entities> Entities() const { return Get<pellamor::Entities>(C::Entities); }
  // Wage items only; the other payroll items have their own class and getter, PayrollItemNonWages.
  automation::Ref<pellamor::PayrollItemWages> PayrollItemWages() const {
    return Get<pellamor::PayrollItemWages>(C::PayrollItemWages);
  }
  // The public custom-field definitions, queried on the first call.
  automation::Ref<DataExtensionDefinitions> CustomFields() const {
    // This getter, ApplicationFields and CompanyApplicationFields are the three here that have no
    // counterpart in kCompanyShortcuts, so the global object offers no shortcut to them.
    return Get<DataExtensionDefinitions>(C::CustomFields);
  }
  // The definitions of the registered GUID, queried once one is registered.
  automation::Ref<DataExtensionDefinitions> ApplicationFields() const {
    // Returns the same class as CustomFields, so only the enumerator tells the two apart; a mix-up
    // would compile and give the wrong definitions.
    return Get<DataExtensionDefinitions>(C::ApplicationFields);
  }
  automation::Ref<pellamor::Templates> Templates() const { return Get<pellamor::Templates>(C::Templates); }
  automation::Ref<pellamor::PayrollItemNonWages> PayrollItemNonWages() const {
    return Get<pellamor::PayrollItemNonWages>(C::PayrollItemNonWages);
  }
  // The company's own custom-field values.
  automation::Ref<DataExtensions> CompanyApplicationFields() const {
    // DataExtensions holds values, whereas the two getters above return definitions. The class
    // needs no prefix, as no getter shares its name.
    return Get<DataExtensions>(C::CompanyApplicationFields);
  }
  automation::Ref<pellamor::Bills> Bills() const { return Get<pellamor::Bills>(C::Bills); }
  automation::Ref<pellamor::VendorCredits> VendorCredits() const {
    return Get<pellamor::VendorCredits>(C::VendorCredits);
  }
  automation::Ref<pellamor::StatementCharges> StatementCharges() const {
    return Get<pellamor::StatementCharges>(C::StatementCharges);
  }
  automation::Ref<pellamor::InventoryAdjustments> InventoryAdjustments() const {
    return Get<pellamor::InventoryAdjustments>(C::InventoryAdjustments);
  }
  automation::Ref<pellamor::SalesReceipts> SalesReceipts() const {
    return Get<pellamor::SalesReceipts>(C::SalesReceipts);
  }
  automation::Ref<pellamor::CreditMemos> CreditMemos() const { return Get<pellamor::CreditMemos>(C::CreditMemos); }
  automation::Ref<pellamor::ItemReceipts> ItemReceipts() const {
    return Get<pellamor::ItemReceipts>(C::ItemReceipts);
  }
  // The alias C is declared further down, in the private part. That works because the bodies of
  // member functions are compiled as if the class were already complete.
  automation::Ref<pellamor::PurchaseOrders> PurchaseOrders() const {
    return Get<pellamor::PurchaseOrders>(C::PurchaseOrders);
  }
  automation::Ref<pellamor::ReceivePayments> ReceivePayments() const {
    return Get<pellamor::ReceivePayments>(C::ReceivePayments);
  }
  automation::Ref<pellamor::Estimates> Estimates() const { return Get<pellamor::Estimates>(C::Estimates); }
  automation::Ref<pellamor::SalesOrders> SalesOrders() const { return Get<pellamor::SalesOrders>(C::SalesOrders); }
  automation::Ref<pellamor::TimeTrackings> TimeTrackings() const {
    return Get<pellamor::TimeTrackings>(C::TimeTrackings);
  }
  automation::Ref<pellamor::BillPayments> BillPayments() const {
    return Get<pellamor::BillPayments>(C::BillPayments);
  }

private:
  using C = CompanyCollection;

  // The one path from the view to the company, so errors raised by Company::Collection pass
  // through unchanged for every getter. The caller picks Collection, the class to cast to, and
  // must pass the enumerator that belongs to it.
  template <class Collection> automation::Ref<Collection> Get(CompanyCollection collection) const {
    // The name after the arrow is looked up in Company, so it means the company's getter and not
    // the template parameter of the same name.
    return company_->Collection(collection).template As<Collection>();
  }

  // Not empty once the constructor has succeeded, and no getter changes it; Get relies on this
  // when it dereferences without a check.
  automation::Ref<pellamor::Company> company_;
};

}  // namespace pellamor
