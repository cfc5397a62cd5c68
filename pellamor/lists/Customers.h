// The customers and jobs of the company file: the first complete list
// collection, the collection engine with the customer's policy.
//
// The company's master collection adds and commits records; a collection a
// client creates queries, deletes, renames, saves and loads files, and takes
// existing records. After a commit that stored records, CustomersChanged
// hands them over in a collection of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/lists/NameListCollection.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Events.h"

namespace pellamor {

class Customer;
class Customers;

class CustomersEvents {
public:
  virtual void CustomersChanged(const automation::Ref<Customers>& /*Custs*/) {}

protected:
  ~CustomersEvents() = default;
};

class Customers : public NameListCollection {
public:
  Customers();

  automation::Ref<Customer> Item(const automation::Variant& vntIndexKey) const;
  int32_t AddExisting(const automation::Ref<pmListObject>& oNew) { return ListCollection::AddExisting(oNew); }
  // A New record under a pending key, linked to its parent's jobs; master
  // collection only. Nothing is sent before Commit.
  automation::Ref<Customer> Add(
      std::optional<std::string> Name = {}, std::optional<std::string> Parent = {},
      std::optional<std::string> CustomerType = {}, std::optional<std::string> Terms = {},
      std::optional<std::string> SalesRep = {}, std::optional<std::string> SalesTaxCode = {},
      std::optional<std::string> SalesTaxItem = {}, std::optional<std::string> ResaleNumber = {},
      std::optional<automation::Currency> CreditLimit = {}, std::optional<automation::Currency> OpeningBalance = {},
      std::optional<automation::Date> OpeningBalanceDate = {}, std::optional<fwEnumJobStatus> JobStatus = {},
      std::optional<automation::Date> JobStartDate = {}, std::optional<automation::Date> JobProjectedEndDate = {},
      std::optional<automation::Date> JobEndDate = {}, std::optional<std::string> JobDescription = {},
      std::optional<std::string> JobType = {}, std::optional<std::string> AccountNumber = {},
      std::optional<std::string> AltContact = {}, std::optional<std::string> AltPhone = {},
      std::optional<std::string> CompanyName = {}, std::optional<std::string> Contact = {},
      std::optional<std::string> Email = {}, std::optional<std::string> Fax = {},
      std::optional<std::string> FirstName = {}, std::optional<std::string> MiddleName = {},
      std::optional<std::string> LastName = {}, std::optional<bool> IsActive = {},
      std::optional<std::string> Phone = {}, std::optional<std::string> Salutation = {},
      std::optional<std::string> BillToLine1 = {}, std::optional<std::string> BillToLine2 = {},
      std::optional<std::string> BillToLine3 = {}, std::optional<std::string> BillToCity = {},
      std::optional<std::string> BillToState = {}, std::optional<std::string> BillToPostalCode = {},
      std::optional<std::string> BillToCountry = {}, std::optional<std::string> ShipToLine1 = {},
      std::optional<std::string> ShipToLine2 = {}, std::optional<std::string> ShipToLine3 = {},
      std::optional<std::string> ShipToCity = {}, std::optional<std::string> ShipToState = {},
      std::optional<std::string> ShipToPostalCode = {}, std::optional<std::string> ShipToCountry = {});
  // False when the new full name is taken (here or in the company file);
  // otherwise renames, re-keys a stored record and sends nothing.
  bool Rename(const automation::Ref<Customer>& Cust, const std::string& NewName);

  // ---- Queries ----

  // Counts the records of one status without loading them; the members stay empty.
  int32_t ListGetByActiveStatus(fwEnumActiveStatus ActiveStatus, std::optional<int32_t> MaxReturned = {},
                                std::optional<fwEnumOperator> BalanceFilter = {},
                                std::optional<automation::Currency> Balance = {});
  automation::EventSource<CustomersEvents>& Events() noexcept { return events_; }

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~Customers() override;

  void OnMembersLoaded() override;
  void OnMembersStored(const std::vector<automation::Ref<ListRecord>>& stored) override;

private:
  automation::EventSource<CustomersEvents> events_;
};

}  // namespace pellamor
