// Which collection classes the company holds and how it sets them up.
//
// The rows name every collection the company has a getter for. The custom-
// field collections are reached through the class registry; the list and
// transaction collections are built in the layers above this one, which hand
// their makers in through ProvideCollectionClass (the library does so when it
// is loaded). Rows without a maker are the classes still to come; the
// company's getter for one of them raises, and Lists holds only the
// collections that exist.
#include "pellamor/base/CompanyCollections.h"

#include <iterator>

#include "pellamor/core/EnumTypes.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Object;
using automation::Ref;

namespace {

using C = CompanyCollection;

// ---- The custom-field collections ----
//
// They belong to the extension points, which register their classes in the
// class registry; until then the company holds none of them.

constexpr std::string_view kDefinitionsClass = "Pellamorfw.DataExtensionDefinitions";
constexpr std::string_view kValuesClass = "Pellamorfw.DataExtensions";

template <const std::string_view* progId> Ref<Object> Registered() {
  return automation::IsClassRegistered(*progId) ? automation::CreateObject(*progId) : nullptr;
}

void MakeMaster(Object& collection) { automation::PutProperty(collection, "IsMaster", true); }

// The public definitions are those of owner "0".
void SetUpPublicDefinitions(Object& definitions) {
  MakeMaster(definitions);
  automation::PutProperty(definitions, "OwnerId", "0");
}

void SetUpCompanyValues(Object& values) {
  automation::PutProperty(values, "OwnerType", static_cast<int32_t>(foObjectTypeCompany));
}

// Filled in from above before the first company is made, and only read after.
constinit CollectionClass kClasses[] = {
    {"SalesOrders"},
    {"Customers"},
    {"Accounts"},
    {"Classes"},
    {"SalesTaxCodes"},
    {"Items"},
    {"PaymentMethods"},
    {"CustomerTypes"},
    {"JournalEntries"},
    {"Vendors"},
    {"OtherNames"},
    {"Bills"},
    {"Terms"},
    {"Employees"},
    {"Checks"},
    {"SalesReps"},
    {"PurchaseOrders"},
    {"CustomerMessages"},
    {"ToDoList"},
    {"VendorCredits"},
    {"CreditCardCharges"},
    {"CreditCardCredits"},
    {"Invoices"},
    {"TimeTrackings"},
    {"ShipMethods"},
    {"JobTypes"},
    {"VendorTypes"},
    {"SalesReceipts"},
    {"CreditMemos"},
    {"Estimates"},
    {"Entities"},
    {"PayrollItemWages"},
    {"ReceivePayments"},
    {"BillPayments"},
    {"UndepositedFunds"},
    {"Deposits"},
    {"CustomFields", &Registered<&kDefinitionsClass>, &SetUpPublicDefinitions},
    {"ApplicationFields", &Registered<&kDefinitionsClass>, &MakeMaster},
    {"StatementCharges"},
    {"InventoryAdjustments"},
    {"SalesTaxPaymentChecks"},
    {"Templates"},
    {"ItemReceipts"},
    {"PayrollItemNonWages"},
    {"CompanyApplicationFields", &Registered<&kValuesClass>, &SetUpCompanyValues},
};
static_assert(std::size(kClasses) == kCompanyCollectionCount);

// clang-format off
constexpr ListsEntry kListsRegistration[] = {
    {"Account", C::Accounts},
    {"Customer", C::Customers},
    {"SalesTaxCode", C::SalesTaxCodes},
    {"Item", C::Items},
    {"Vendor", C::Vendors},
    {"OtherName", C::OtherNames},
    {"Terms", C::Terms},
    {"Employee", C::Employees},
    {"SalesRep", C::SalesReps},
    {"CustomerMessage", C::CustomerMessages},
    {"ToDo", C::ToDoList},
    {"Class", C::Classes},
    {"PaymentMethod", C::PaymentMethods},
    {"CustomerType", C::CustomerTypes},
    {"JobType", C::JobTypes},
    {"VendorType", C::VendorTypes},
    {"ShipMethod", C::ShipMethods},
    {"Entity", C::Entities},
    {"PayrollItemWage", C::PayrollItemWages},
};
// clang-format on

// The master collections in the order their flags are set, then the
// company's custom-field values. SalesTaxPaymentChecks, Templates and
// PayrollItemNonWages only read, so they are no master collections and come
// with their first use.
// clang-format off
constexpr CompanyCollection kSetUpOrder[] = {
    C::Accounts,          C::Bills,           C::Checks,
    C::Classes,           C::CreditCardCharges, C::CreditCardCredits,
    C::CreditMemos,       C::Customers,       C::CustomerMessages,
    C::CustomerTypes,     C::Employees,       C::Entities,
    C::Estimates,         C::Invoices,        C::Items,
    C::JobTypes,          C::JournalEntries,  C::OtherNames,
    C::PaymentMethods,    C::PurchaseOrders,  C::SalesReceipts,
    C::SalesReps,         C::SalesTaxCodes,   C::ShipMethods,
    C::Terms,             C::TimeTrackings,   C::ToDoList,
    C::Vendors,           C::VendorCredits,   C::VendorTypes,
    C::PayrollItemWages,  C::ReceivePayments, C::BillPayments,
    C::UndepositedFunds,  C::Deposits,        C::CustomFields,
    C::ApplicationFields, C::StatementCharges, C::InventoryAdjustments,
    C::SalesOrders,       C::ItemReceipts,    C::CompanyApplicationFields,
};
// clang-format on

}  // namespace

const CollectionClass& ClassOf(CompanyCollection collection) { return kClasses[static_cast<size_t>(collection)]; }

void ProvideCollectionClass(CompanyCollection collection, CollectionClass::Maker make, CollectionClass::SetUp setUp) {
  CollectionClass& row = kClasses[static_cast<size_t>(collection)];
  row.make = make;
  row.setUp = setUp;
}

std::span<const ListsEntry> ListsRegistration() { return kListsRegistration; }

std::span<const CompanyCollection> SetUpOrder() { return kSetUpOrder; }

}  // namespace pellamor
