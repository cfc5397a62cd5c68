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
#include "platform/automation/Events.h"
#include "platform/automation/Export.h"

namespace pellamor {

class Customer;
class Customers;

class PELLAMOR_API CustomersEvents {
public:
  virtual void CustomersChanged(const automation::Ref<Customers>& /*Custs*/) {}

protected:
  ~CustomersEvents() = default;
};

class PELLAMOR_API Customers : public NameListCollection {
public:
  Customers();

  automation::Ref<Customer> Item(const automation::Variant& vntIndexKey) const;
  int32_t AddExisting(const automation::Ref<pmListObject>& oNew) { return ListCollection::AddExisting(oNew); }
  // A New record under a pending key, linked to its parent's jobs; master
  // collection only. Nothing is sent before Commit. Late-bound callers pass
  // any of its 44 arguments; C++ callers set the other fields afterwards.
  automation::Ref<Customer> Add(std::optional<std::string> Name = {}, std::optional<std::string> Parent = {});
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

  void OnMemberAdded(ListRecord& record) override;
  void OnMembersLoaded() override;
  void OnMembersStored(const std::vector<automation::Ref<ListRecord>>& stored) override;

private:
  automation::EventSource<CustomersEvents> events_;
};

}  // namespace pellamor
