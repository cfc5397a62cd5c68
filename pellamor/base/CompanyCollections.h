// The collections a company holds: every list and transaction collection of
// the library, the custom-field collections, and which of them the company
// registers in its Lists and marks as master collections.
//
// The company creates them from the table in CompanyCollections.cpp. The
// collection classes live in the layers above the company's, so those layers
// provide the makers of their rows; a collection whose class is not built
// yet has no maker, and the company's getter for it raises until it has one.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor {

// In the order of the company's getters, and the company's own custom-field
// values last.
enum class CompanyCollection : uint8_t {
  SalesOrders,
  Customers,
  Accounts,
  Classes,
  SalesTaxCodes,
  Items,
  PaymentMethods,
  CustomerTypes,
  JournalEntries,
  Vendors,
  OtherNames,
  Bills,
  Terms,
  Employees,
  Checks,
  SalesReps,
  PurchaseOrders,
  CustomerMessages,
  ToDoList,
  VendorCredits,
  CreditCardCharges,
  CreditCardCredits,
  Invoices,
  TimeTrackings,
  ShipMethods,
  JobTypes,
  VendorTypes,
  SalesReceipts,
  CreditMemos,
  Estimates,
  Entities,
  PayrollItemWages,
  ReceivePayments,
  BillPayments,
  UndepositedFunds,
  Deposits,
  CustomFields,
  ApplicationFields,
  StatementCharges,
  InventoryAdjustments,
  SalesTaxPaymentChecks,
  Templates,
  ItemReceipts,
  PayrollItemNonWages,
  CompanyApplicationFields,
};
inline constexpr size_t kCompanyCollectionCount = static_cast<size_t>(CompanyCollection::CompanyApplicationFields) + 1;

// How the company makes one of its collections.
struct PELLAMOR_API CollectionClass {
  using Maker = automation::Ref<automation::Object> (*)();
  using SetUp = void (*)(automation::Object& collection);

  std::string_view name;  // the company's getter
  // A new collection; Nothing while its class is not available.
  Maker make = nullptr;
  // What the company does to the collection it created with itself (sets
  // its master flag, an owner); null for those created on first use.
  SetUp setUp = nullptr;
};

PELLAMOR_API const CollectionClass& ClassOf(CompanyCollection collection);

// Gives a collection's row the maker of its class and what the company does
// to the collection it creates with itself. Called from the layers that
// build the classes, before the first company is made; not thread-safe.
PELLAMOR_API void ProvideCollectionClass(CompanyCollection collection, CollectionClass::Maker make,
                                         CollectionClass::SetUp setUp = nullptr);

// The row of a master collection of a class built into the library: the
// company makes it with itself and sets its master flag.
template <class Collection> void ProvideMasterCollection(CompanyCollection collection) {
  ProvideCollectionClass(
      collection, [] { return automation::Ref<automation::Object>(automation::New<Collection>()); },
      [](automation::Object& made) { dynamic_cast<Collection&>(made).SetIsMaster(true); });
}

struct PELLAMOR_API ListsEntry {
  std::string_view key;  // the collection key of the list type
  CompanyCollection collection;
};
// The list collections in the order of their registration in Lists.
PELLAMOR_API std::span<const ListsEntry> ListsRegistration();
// The collections created with the company, in the order they are set up.
PELLAMOR_API std::span<const CompanyCollection> SetUpOrder();

}  // namespace pellamor
