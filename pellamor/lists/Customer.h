// A customer or job of the company file: the first complete list record, on
// whose shape the other list records are built.
//
// Its fields, list references, parts (two addresses and the credit card,
// made on first use, which make a Clean customer report Dirty), request
// bodies and validation are tables in Customer.cpp; what stands here is what
// no table says: the custom-field collections, the jobs under the customer,
// and copying one customer into another.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/base/RecordPart.h"
#include "pellamor/lists/NameRecord.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

class Address;
class CreditCard;
class pmListObjectRef;
class pmListObjectRefs;

class PELLAMOR_API Customer : public NameRecord {
public:
  static constexpr RecordType kType{"Customer", foObjectTypeCustomer, foListCustomers, &NewRecord<Customer>};
  Customer();

  std::string Parent() const override;
  automation::Ref<pmListObjectRefs> Jobs() const;

  std::string JobDescription() const;
  fwEnumJobStatus JobStatus() const;
  // Also marks the limit as set, so that a modify sends a limit of 0.
  void SetCreditLimit(automation::Currency value);
  automation::Currency TotalBalance() const;

  // Made New on first use, the same object afterwards.
  automation::Ref<Address> BillTo() const;
  automation::Ref<Address> ShipTo() const;
  // From fwXML 3.0 on; made New on first use.
  automation::Ref<::pellamor::CreditCard> CreditCard() const;

  // Takes over another customer's values (not its identity, key, errors or
  // custom fields) without the version gate, the state last but one.
  void Copy(const automation::Ref<Customer>& FromCustomer);
  automation::Ref<Customer> Clone() const;

  // ---- Library-internal ----

  void SetParent(const std::string& FullName);

  const automation::MemberTable* Members() const noexcept override;

protected:
  bool pmListObject_SupportsChildren() const override { return true; }
  automation::Ref<automation::Object> pmListObject_Children() const override;
  void AfterRead() override;
  bool TakeChildrenLater(const ChildRows& children) override;

private:
  friend struct CustomerTable;

  automation::Ref<::pellamor::CreditCard> Card() const;

  mutable automation::Ref<pmListObjectRefs> jobs_;
  // The jobs of the row the customer was made from, until Jobs makes their references.
  mutable ChildRows waitingJobs_;
  bool creditLimitSet_ = false;
  record::PartSlot creditCard_;
  record::PartSlot billTo_;
  record::PartSlot shipTo_;
};

}  // namespace pellamor
