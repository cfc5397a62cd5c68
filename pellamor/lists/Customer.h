// A customer or job of the company file: the first complete list record, on
// whose shape the other list records are built.
//
// Its fields, list references, request bodies and validation are tables in
// Customer.cpp; what stands here is what no table says: the parts with states of
// their own (two addresses and the credit card, made on first use, which
// make a Clean customer report Dirty), the custom-field collections, the
// jobs under the customer, and copying one customer into another.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/base/ListRecord.h"
#include "pellamor/lists/NameRecordParts.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"

namespace pellamor {

class Address;
class CreditCard;
class pmListObjectRef;
class pmListObjectRefs;

class Customer : public ListRecord {
public:
  Customer();

  std::string Parent() const override;
  automation::Ref<pmListObjectRefs> Jobs() const;
  // Clean is reported Dirty while an address or the credit card is Dirty.
  foEnumObjectState ObjectState() const override;

  bool IsActive() const noexcept { return isActive_; }
  std::string CompanyName() const { return companyName_; }
  std::string FirstName() const { return firstName_; }
  std::string LastName() const { return lastName_; }
  std::string Phone() const { return phone_; }
  std::string Email() const { return email_; }
  std::string Notes() const { return notes_; }
  std::string JobDescription() const { return jobDescription_; }
  fwEnumJobStatus JobStatus() const noexcept { return static_cast<fwEnumJobStatus>(jobStatus_); }
  automation::Currency CreditLimit() const noexcept { return creditLimit_; }
  // Also marks the limit as set, so that a modify sends a limit of 0.
  void SetCreditLimit(automation::Currency value);
  automation::Currency Balance() const noexcept { return balance_; }
  automation::Currency TotalBalance() const noexcept { return totalBalance_; }

  // Made New on first use, the same object afterwards.
  automation::Ref<Address> BillTo() const;
  automation::Ref<Address> ShipTo() const;
  // From fwXML 3.0 on; made New on first use.
  automation::Ref<::pellamor::CreditCard> CreditCard() const;
  // The custom-field values of owner "0", and those of the application that
  // registered its GUID with the session.
  automation::Ref<automation::Object> CustomFields() const;
  automation::Ref<automation::Object> ApplicationFields() const;
  bool SaveDataExtensions(const std::string& ListOrTxnId) override;

  // Takes over another customer's values (not its identity, key, errors or
  // custom fields) without the version gate, the state last but one.
  void Copy(const automation::Ref<Customer>& FromCustomer);
  automation::Ref<Customer> Clone() const;

  // ---- Library-internal ----

  void SetParent(const std::string& FullName);
  void MarkLoadedAsNew() override;

  const automation::MemberTable* Members() const noexcept override;

protected:
  bool pmListObject_SupportsChildren() const override { return true; }
  automation::Ref<automation::Object> pmListObject_Children() const override;
  void AfterRead() override;

private:
  friend struct CustomerTable;

  automation::Ref<::pellamor::CreditCard> Card() const;

  bool isActive_ = true;
  automation::Ref<pmListObjectRef> customerType_;
  automation::Ref<pmListObjectRef> terms_;
  automation::Ref<pmListObjectRef> salesRep_;
  automation::Ref<pmListObjectRef> salesTaxCode_;
  automation::Ref<pmListObjectRef> salesTaxItem_;
  automation::Ref<pmListObjectRef> jobType_;
  automation::Ref<pmListObjectRef> parent_;
  automation::Ref<pmListObjectRefs> jobs_;
  std::string companyName_;
  std::string salutation_;
  std::string firstName_;
  std::string middleName_;
  std::string lastName_;
  std::string suffix_;
  std::string printAs_;
  std::string phone_;
  std::string mobile_;
  std::string pager_;
  std::string altPhone_;
  std::string fax_;
  std::string email_;
  std::string contact_;
  std::string altContact_;
  automation::Currency balance_;
  automation::Currency openingBalance_;
  automation::Date openingBalanceDate_;
  automation::Currency totalBalance_;
  std::string resaleNumber_;
  std::string accountNumber_;
  automation::Currency creditLimit_;
  automation::Date jobStartDate_;
  automation::Date jobProjectedEndDate_;
  automation::Date jobEndDate_;
  std::string jobDescription_;
  std::string notes_;
  bool isStatementWithParent_ = false;
  bool creditLimitSet_ = false;
  automation::Ref<pmListObjectRef> paymentMethod_;
  mutable automation::Ref<::pellamor::CreditCard> creditCard_;
  mutable automation::Ref<Address> billTo_;
  mutable automation::Ref<Address> shipTo_;
  int32_t jobStatus_ = 0;
  int32_t deliveryMethod_ = 0;
  NameRecordFields fields_{foObjectTypeCustomer};
};

}  // namespace pellamor
