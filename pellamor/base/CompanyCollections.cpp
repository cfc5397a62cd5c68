// Which collection classes the company holds and how it sets them up.
//
// A collection class that is built joins here and nowhere else: its row in
// kClasses names its maker (MasterCollection<TheClass> for a master
// collection, OnFirstUse<TheClass> for one created when it is first asked
// for). Rows without a maker are the classes still to come; the company's
// getter for one of them raises, and Lists holds only the collections that
// exist.
#include "pellamor/base/CompanyCollections.h"

#include <iterator>

#include "pellamor/base/EnumTypes.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Vendors.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Object;
using automation::Ref;

namespace {

using C = CompanyCollection;

template <class Collection> Ref<Object> Make() { return automation::New<Collection>(); }

// A master collection of a class built into the library.
template <class Collection> constexpr CollectionClass MasterCollection(std::string_view name) {
  return {name, &Make<Collection>, [](Object& collection) { dynamic_cast<Collection&>(collection).SetIsMaster(true); }};
}

// A collection that only reads, created when it is first asked for.
template <class Collection> constexpr CollectionClass OnFirstUse(std::string_view name) {
  return {name, &Make<Collection>};
}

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

constexpr CollectionClass kClasses[] = {
    {"SalesOrders"},
    MasterCollection<Customers>("Customers"),
    {"Accounts"},
    {"Classes"},
    {"SalesTaxCodes"},
    {"Items"},
    {"PaymentMethods"},
    {"CustomerTypes"},
    {"JournalEntries"},
    MasterCollection<Vendors>("Vendors"),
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

// The master collections in the order their flags are set, then the
// company's custom-field values. SalesTaxPaymentChecks, Templates and
// PayrollItemNonWages only read, so they are no master collections and come
// with their first use.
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

}  // namespace

const CollectionClass& ClassOf(CompanyCollection collection) { return kClasses[static_cast<size_t>(collection)]; }

std::span<const ListsEntry> ListsRegistration() { return kListsRegistration; }

std::span<const CompanyCollection> SetUpOrder() { return kSetUpOrder; }

}  // namespace pellamor
