// What the name records of the company file (customers, vendors, employees,
// other names) share:
// the values of a person and a company, the amounts, the terms reference and
// the custom-field collections. The rows that
// describe the shared values stand once, in NameRecordTable.h.
#pragma once

#include <string>

#include "pellamor/base/Record.h"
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
  // The public values alone, at every version, pointed at their owner first
  // as every use of them points them.
  bool CommitPublic(const std::string& ListOrTxnId) const;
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

// A DataExtRet element of a record of `type` that keeps its values in
// NameRecordFields, read into collections of a record that holds none.
template <const RecordType& type> void CheckCustomFieldsOf(const RowNode& element) {
  NameRecordFields::CheckRead(type.objectType, element);
}

// Where a name record's shared values stand in its class's table, whose
// record keeps them in its value store; null for a value that the class
// has not (an employee's amounts, an other name's notes).
struct NameRecordValues {
  const record::FieldInfo* isActive;
  const record::FieldInfo* firstName;
  const record::FieldInfo* lastName;
  const record::FieldInfo* phone;
  const record::FieldInfo* email;
  const record::FieldInfo* companyName = nullptr;
  const record::FieldInfo* notes = nullptr;
  const record::FieldInfo* balance = nullptr;
  const record::FieldInfo* creditLimit = nullptr;
  const record::FieldInfo* openingBalance = nullptr;
};

// A customer, vendor or employee: a list record keyed by a pending key while
// New (customers, vendors) or by its name (employees). Its values are read
// from its row on first read (docs/record-storage.md).
class PELLAMOR_API NameRecord : public Record {
public:
  bool IsActive() const { return StoredAs<bool>(*values_.isActive); }
  std::string CompanyName() const { return TextOrNone(values_.companyName); }
  std::string FirstName() const { return StoredText(*values_.firstName); }
  std::string LastName() const { return StoredText(*values_.lastName); }
  std::string Phone() const { return StoredText(*values_.phone); }
  std::string Email() const { return StoredText(*values_.email); }
  std::string Notes() const { return TextOrNone(values_.notes); }
  automation::Currency CreditLimit() const { return ValueOrNone<automation::Currency>(values_.creditLimit); }
  automation::Currency Balance() const { return ValueOrNone<automation::Currency>(values_.balance); }
  automation::Currency OpeningBalance() const { return ValueOrNone<automation::Currency>(values_.openingBalance); }

  // The custom-field values of owner "0", and those of the application that
  // registered its GUID with the session.
  automation::Ref<automation::Object> CustomFields() const;
  automation::Ref<automation::Object> ApplicationFields() const;
  bool SaveDataExtensions(const std::string& ListOrTxnId) override;

  // ---- Library-internal ----

  // Stores the flag without a gate or a change of state (Add).
  void SetIsActive(bool value) { StoreValue(*values_.isActive, value); }

protected:
  NameRecord(const RecordType& type, const RecordTables& tables, const NameRecordValues& values,
             NewRecordKey keying = NewRecordKey::Pending);
  ~NameRecord() override;

  template <class R> friend struct NameRecordTable;

private:
  // The value of a field the class has, else the type's empty value.
  template <class T> T ValueOrNone(const record::FieldInfo* field) const { return field ? StoredAs<T>(*field) : T{}; }
  // The same for a text, read in place (Record::StoredText).
  std::string TextOrNone(const record::FieldInfo* field) const { return field ? StoredText(*field) : std::string(); }

  const NameRecordValues& values_;
  NameRecordFields fields_;
};

}  // namespace pellamor
