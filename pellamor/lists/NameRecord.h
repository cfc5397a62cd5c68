// What the name records of the company file (customers, vendors, employees,
// other names) share:
// the values of a person and a company, the amounts, the terms reference and
// the custom-field collections. The rows that
// describe the shared values stand once, in NameRecordTable.h.
#pragma once

#include <string>

#include "pellamor/base/ListRecord.h"
#include "pellamor/core/EnumTypes.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor {

class DataExtensions;
class RowNode;
class pmListObjectRef;

// The two custom-field collections of a name record: the public fields and
// the connected application's own. Each is made on first use, then pointed at
// its owner on every read.
class PELLAMOR_API NameRecordFields {
public:
  explicit NameRecordFields(foEnumListObjectType ownerType);
  ~NameRecordFields();
  NameRecordFields(const NameRecordFields&) = delete;
  NameRecordFields& operator=(const NameRecordFields&) = delete;

  automation::Ref<automation::Object> Custom() const;
  automation::Ref<automation::Object> Application() const;
  // Commits the application's values, then, from fwXML 3.0 on, the public
  // ones; True when the last commit reported failures. Collections never
  // asked for hold nothing to save.
  bool Commit(const std::string& ListOrTxnId) const;
  // The application's values alone, at every version.
  bool CommitApplication(const std::string& ListOrTxnId) const;
  // Raises what reading a row's DataExtRet element into the values of a new
  // record of ownerType raises, and stores nothing: the values go into
  // collections made for the check.
  static void CheckRead(foEnumListObjectType ownerType, const RowNode& dataExtRet);

private:
  automation::Ref<automation::Object> Of(automation::Ref<DataExtensions>& held, const std::string& ownerID) const;

  foEnumListObjectType ownerType_;
  mutable automation::Ref<DataExtensions> custom_;
  mutable automation::Ref<DataExtensions> application_;
};

// A customer, vendor or employee: a list record keyed by a pending key while
// New (customers, vendors) or by its name (employees).
class PELLAMOR_API NameRecord : public ListRecord {
public:
  bool IsActive() const noexcept { return isActive_; }
  std::string CompanyName() const { return companyName_; }
  std::string FirstName() const { return firstName_; }
  std::string LastName() const { return lastName_; }
  std::string Phone() const { return phone_; }
  std::string Email() const { return email_; }
  std::string Notes() const { return notes_; }
  automation::Currency CreditLimit() const noexcept { return creditLimit_; }
  automation::Currency Balance() const noexcept { return balance_; }
  automation::Currency OpeningBalance() const noexcept { return openingBalance_; }

  // The custom-field values of owner "0", and those of the application that
  // registered its GUID with the session.
  automation::Ref<automation::Object> CustomFields() const;
  automation::Ref<automation::Object> ApplicationFields() const;
  bool SaveDataExtensions(const std::string& ListOrTxnId) override;

protected:
  NameRecord(const RecordType& type, const RecordTables& tables, NewRecordKey keying = NewRecordKey::Pending);
  ~NameRecord() override;

  template <class R> friend struct NameRecordTable;

  bool isActive_ = true;
  std::string companyName_;
  std::string salutation_;
  std::string firstName_;
  std::string middleName_;
  std::string lastName_;
  std::string suffix_;
  std::string phone_;
  std::string mobile_;
  std::string pager_;
  std::string altPhone_;
  std::string fax_;
  std::string email_;
  std::string contact_;
  std::string altContact_;
  std::string accountNumber_;
  std::string notes_;
  automation::Currency creditLimit_;
  automation::Currency balance_;
  automation::Currency openingBalance_;
  automation::Date openingBalanceDate_;
  automation::Ref<pmListObjectRef> terms_;

private:
  NameRecordFields fields_;
};

}  // namespace pellamor
