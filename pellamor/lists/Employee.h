// An employee of the company file: a name record keyed by its name, with its
// payroll information.
//
// Its fields, request bodies, readers and validation are tables in
// Employee.cpp, its address among them (a part, made on first use); what
// stands here is what no table says: the parts of its payroll block (the
// earnings lines and the two accruals, made on first use), the setters that check more than a
// version (SSN, Class, the time-data choice), and what a commit asks of its
// parts. None of the parts' states changes the employee's own: a Clean
// employee whose address, earnings lines or accruals changed still reports
// Clean, and the commit sends a modify for it all the same.
//
// Its fax number, settable from fwXML 3.0 on like its mobile and pager
// numbers, travels from that version on in the add (when set) and in every
// modify. A save file holds all it reads back, its payroll block included;
// the SSN only where the company lets the session read personal data.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/base/RecordPart.h"
#include "pellamor/lists/NameRecord.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

class Address;
class empAccruedTime;
class empEarningsTypes;
class pmListObjectRef;

class PELLAMOR_API Employee : public NameRecord {
public:
  static constexpr RecordType kType{"Employee", foObjectTypeEmployee, foListEmployees, &NewRecord<Employee>};
  Employee();

  // Made on first use, then kept.
  automation::Ref<::pellamor::Address> Address() const;
  automation::Ref<empEarningsTypes> EarningsTypes() const;
  automation::Ref<empAccruedTime> SickTime() const;
  automation::Ref<empAccruedTime> VacationTime() const;

  // Personal data: reading needs the company's permission from fwXML 2.0 on,
  // and so does a change of a loaded record, which its gate then refuses.
  std::string SSN() const;
  void SetSSN(const std::string& value);
  // A class of the company's class list, looked up by full name; the empty
  // text clears the class without a lookup.
  void SetClass(const std::string& value);
  // From fwXML 3.0 on; only the empty text, "UseTimeData" and
  // "DoNotUseTimeData" are kept, any other text passes the gate and is dropped.
  void SetUseTimeDataToCreatePayChecks(const std::string& value);

  // ---- Library-internal ----

  // Clean asks the address, then the payroll parts: a change in any is a modify.
  CommitRequest RequestAtCommit() const override;

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~Employee() override;
  // The earnings lines never outlive a response: each read starts without them.
  void BeforeRead() override;
  void AfterRead() override;

private:
  record::PartSlot address_;
  friend struct EmployeeTable;

  // The earnings lines turned Dirty, or an accrual's values differ from
  // those the employee was read with.
  bool PayrollChanged() const;

  std::string printAs_;
  std::string pagerPIN_;
  std::string ssn_;
  std::string useTimeDataToCreatePayChecks_;
  automation::Date hiredDate_;
  automation::Date releasedDate_;
  automation::Date birthDate_;
  int32_t employeeType_ = 0;
  int32_t gender_ = 0;
  int32_t payFrequency_ = 0;
  bool useTimeDataForPaychecks_ = false;
  automation::Ref<pmListObjectRef> class_;
  mutable automation::Ref<empEarningsTypes> earnings_;
  mutable automation::Ref<empAccruedTime> sickTime_;
  mutable automation::Ref<empAccruedTime> vacationTime_;
};

}  // namespace pellamor
