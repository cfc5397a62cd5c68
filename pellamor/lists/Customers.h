// The customers and jobs of the company file: the first complete list
// collection, the collection engine with the customer's policy.
//
// The company's master collection adds and commits records; a collection a
// client creates queries, deletes, renames, saves and loads files, and takes
// existing records. After a commit that stored records, CustomersChanged
// hands them over in a collection of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pellamor/base/ListCollection.h"
#include "pellamor/lists/NameLists.h"
#include "platform/automation/BoundedArray.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Events.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

class Customer;
class Customers;

class PELLAMOR_API CustomersEvents {
public:
  virtual void CustomersChanged(const automation::Ref<Customers>& /*Custs*/) {}

protected:
  ~CustomersEvents() = default;
};

// Add's arguments, in the interface's order.
#define PELLAMOR_CUSTOMER_ADD(X)                                                                                   \
  X(std::string, Name) X(std::string, Parent) X(std::string, CustomerType) X(std::string, Terms)                  \
  X(std::string, SalesRep) X(std::string, SalesTaxCode) X(std::string, SalesTaxItem) X(std::string, ResaleNumber) \
  X(automation::Currency, CreditLimit) X(automation::Currency, OpeningBalance)                                    \
  X(automation::Date, OpeningBalanceDate) X(fwEnumJobStatus, JobStatus) X(automation::Date, JobStartDate)         \
  X(automation::Date, JobProjectedEndDate) X(automation::Date, JobEndDate) X(std::string, JobDescription)         \
  X(std::string, JobType) X(std::string, AccountNumber) X(std::string, AltContact) X(std::string, AltPhone)       \
  X(std::string, CompanyName) X(std::string, Contact) X(std::string, Email) X(std::string, Fax)                   \
  X(std::string, FirstName) X(std::string, MiddleName) X(std::string, LastName) X(bool, IsActive)                 \
  X(std::string, Phone) X(std::string, Salutation) PELLAMOR_ADDRESS_ARGUMENTS(X, BillTo)                          \
  PELLAMOR_ADDRESS_ARGUMENTS(X, ShipTo)
PELLAMOR_NAMED_ARGUMENTS(CustomerAdd, PELLAMOR_CUSTOMER_ADD);

// Add: a New record under a pending key, linked to its parent's jobs;
// master collection only. Nothing is sent before Commit.
class PELLAMOR_API Customers : public BalanceListOf<Customer, CustomerAdd> {
public:
  Customers();

  int32_t AddExisting(const automation::Ref<pmListObject>& oNew) { return ListCollection::AddExisting(oNew); }
  // False when the new full name is taken (here or in the company file);
  // otherwise renames, re-keys a stored record and sends nothing.
  bool Rename(const automation::Ref<Customer>& Cust, const std::string& NewName);

  // The names of the company's custom fields assigned to the record type,
  // in slots 1 to 7; gathered on the first read and kept.
  automation::BoundedArray<std::string> CustomFieldNames() { return customFieldNames_.Names(); }

  // Counts the records of one status without loading them; the members stay empty.
  int32_t ListGetByActiveStatus(fwEnumActiveStatus ActiveStatus, const BalanceCountQuery& given = {});
  automation::EventSource<CustomersEvents>& Events() noexcept { return events_; }

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~Customers() override;

private:
  // The stored records travel in a collection of their own.
  void RaiseCustomersChanged(const std::vector<automation::Ref<Record>>& stored);

  automation::EventSource<CustomersEvents> events_;
  AssignedCustomFieldNames customFieldNames_;
};

}  // namespace pellamor
