#include "pellamor/lists/Employee.h"

#include <span>
#include <string_view>

#include "pellamor/base/Address.h"
#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/ClassificationRecords.h"
#include "pellamor/lists/EmployeePayroll.h"
#include "pellamor/lists/Fields.h"
#include "pellamor/lists/NameRecordTable.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Text.h"

namespace pellamor {

using automation::Ref;
using record::Form;

struct EmployeeTable : NameRecordTable<Employee> {
  using E = Employee;

  // Add's store of the name: no gate, no change of state.
  static constexpr Field Name = Field::Property(Keys::Name, OwnName, SetterRule::Plain());
  static constexpr Field IsActive = Field::Property(Keys::IsActive, ActiveFlag, Setter::From(FwXML(3)));
  static constexpr Field PrintAs = Field::Property(Keys::PrintAs, &E::printAs_, Setter::From(FwXML(1)));
  static constexpr Field Mobile = Field::Property(Keys::Mobile, TextValue, Setter::RequiresVersion(FwXML(3)));
  static constexpr Field Pager = Field::Property(Keys::Pager, TextValue, Setter::RequiresVersion(FwXML(3)));
  static constexpr Field PagerPIN = Field::Property(Keys::PagerPIN, &E::pagerPIN_, Setter::RequiresVersion(FwXML(3)));
  // Settable from fwXML 3.0 on, and sent from there in the add (when set)
  // and in every modify, beside the other numbers: a change that marked the
  // record Dirty and then went nowhere would be lost while the commit
  // reported success.
  static constexpr Field Fax = Field::Property(Keys::Fax, TextValue, Setter::RequiresVersion(FwXML(3)));
  static constexpr Field SSN = Field::Property(Keys::SSN, &E::ssn_, Setter::WhileNew);
  static constexpr Field EmployeeType =
      Field::Property(Keys::EmployeeType, &E::employeeType_, Setter::WhileNew).Codes(foeEmployeeType);
  static constexpr Field Gender = Field::Property(Keys::Gender, &E::gender_, Setter::WhileNew).Codes(foeGenderType);
  static constexpr Field HiredDate = Field::Property(Keys::HiredDate, &E::hiredDate_, Setter::WhileNew);
  static constexpr Field ReleasedDate = Field::Property(Keys::ReleasedDate, &E::releasedDate_, Setter::WhileNew);
  static constexpr Field BirthDate = Field::Property(Keys::BirthDate, &E::birthDate_, Setter::From(FwXML(2)));
  static constexpr Field Notes = Field::Property(Keys::Notes, TextValue);

  // ---- The payroll block's values ----

  static constexpr Field PayFrequency = Field::Property(Keys::PayFrequency, &E::payFrequency_, Setter::From(FwXML(2)))
                                            .Element("PayPeriod")
                                            .Codes(foePayrollPayFrequency);
  static constexpr Field Class =
      Field::Reference(Keys::Class, "ClassRef", &E::class_, foListClasses, Setter::From(FwXML(2)));
  static constexpr Field UseTimeDataForPaychecks =
      Field::Property(Keys::UseTimeDataForPaychecks, &E::useTimeDataForPaychecks_, Setter::From(FwXML(2)))
          .Element("IsUsingTimeDataToCreatePaychecks");
  static constexpr Field UseTimeDataToCreatePayChecks =
      Field::Property(Keys::UseTimeDataToCreatePayChecks, &E::useTimeDataToCreatePayChecks_,
                      Setter::RequiresVersion(FwXML(3)))
          .Element("UseTimeDataToCreatePaychecks");

  // A changed address leaves the employee Clean; its commit sends a modify.
  static constexpr Field Address =
      Field::Part({}, "EmployeeAddress", &E::address_, ::pellamor::Address::kPartKind).SendsModify();

  // ---- What the tables cannot say ----

  static void ReadDataExtRet(Employee& employee, const RowNode& element) { ParseDataExtRet(employee, element); }

  static bool LastNameDiffers(const Employee& employee) { return employee.LastName() != employee.FirstName(); }
  static bool ClassNamed(const Employee& employee) { return !record::RefOf(employee, Class).FullName().empty(); }

  static void WriteEarnings(const Employee& employee, xmlBldr& builder) { employee.EarningsTypes()->ToXML(builder); }
  static void WriteSickHours(const Employee& employee, xmlBldr& builder) {
    employee.SickTime()->ToXML(builder, "SickHours");
  }
  static void WriteVacationHours(const Employee& employee, xmlBldr& builder) {
    employee.VacationTime()->ToXML(builder, "VacationHours");
  }
  // A modify always states the choice, "NotSet" while there is none.
  static void WriteTimeDataChoiceOrNotSet(const Employee& employee, xmlBldr& builder) {
    const std::string& choice = employee.useTimeDataToCreatePayChecks_;
    builder.CreateElement("UseTimeDataToCreatePaychecks", choice.empty() ? std::string("NotSet") : choice);
  }

  // The payroll block: its head and its accruals are alike in an add and a
  // modify; the time-data choice between them is not.
  // clang-format off
  static constexpr Step PayrollHead[] = {
      UnlessEmpty(PayFrequency).As(Form::EnumXMLTag),
      Own(Class).When(&ClassNamed),
      Write(&WriteEarnings),
      Always(UseTimeDataForPaychecks).As(Form::FlagWord).Until(FwXML(3)),
  };
  // clang-format on
  static constexpr Step Accruals[] = {Write(&WriteSickHours), Write(&WriteVacationHours)};
  // clang-format off
  static constexpr Step AddPayroll[] = {
      Steps(PayrollHead),
      UnlessEmpty(UseTimeDataToCreatePayChecks).From(FwXML(3)),
      Steps(Accruals),
  };
  static constexpr Step ModPayroll[] = {
      Steps(PayrollHead),
      Write(&WriteTimeDataChoiceOrNotSet).From(FwXML(3)),
      Steps(Accruals),
  };
  // clang-format on

  static void ReadEarnings(Employee& employee, const RowNode& element) {
    employee.EarningsTypes()->AddFromRet(element);
  }
  static void ReadSickHours(Employee& employee, const RowNode& element) { employee.SickTime()->ParseRet(element); }
  static void ReadVacationHours(Employee& employee, const RowNode& element) {
    employee.VacationTime()->ParseRet(element);
  }
  // Read besides the block's fields; a block read afresh holds only its own
  // earnings lines, emptied before the record was read (BeforeRead).
  // clang-format off
  static constexpr Reader PayrollReads[] = {
      Reads("Earnings", &ReadEarnings).CheckedBy(&empEarningsTypes::CheckRet),
      Reads("SickHours", &ReadSickHours).CheckedBy(&empAccruedTime::CheckRet),
      Reads("VacationHours", &ReadVacationHours).CheckedBy(&empAccruedTime::CheckRet),
  };
  // clang-format on

  // ---- The bodies ----

  // clang-format off
  static constexpr Step AddBody[] = {
      Always(Name).Until(FwXML(3)),
      Always(IsActive),
      UnlessEmpty(Salutation),
      UnlessEmpty(FirstName),
      UnlessEmpty(MiddleName),
      UnlessEmpty(LastName),
      UnlessEmpty(Suffix),
      UnlessEmpty(Address),
      UnlessEmpty(PrintAs),
      UnlessEmpty(Phone).From(FwXML(1)),
      UnlessEmpty(Mobile).From(FwXML(2, 1)),
      UnlessEmpty(Pager).From(FwXML(2, 1)),
      UnlessEmpty(PagerPIN).From(FwXML(2, 1)),
      UnlessEmpty(AltPhone),
      UnlessEmpty(Fax).From(FwXML(3)),
      UnlessEmpty(SSN),
      UnlessEmpty(Email),
      UnlessEmpty(EmployeeType),
      UnlessEmpty(Gender),
      UnlessEmpty(HiredDate),
      UnlessEmpty(ReleasedDate),
      UnlessEmpty(BirthDate).From(FwXML(2)),
      UnlessEmpty(AccountNumber),
      UnlessEmpty(Notes).From(FwXML(3)),
      Aggregate("EmployeePayrollInfo", AddPayroll).From(FwXML(2)),
  };
  // clang-format on

  // clang-format off
  static constexpr Step ModBody[] = {
      Always(ListID),
      Always(EditSequence),
      Always(IsActive).From(FwXML(3)),
      Always(Salutation),
      Always(FirstName),
      Always(MiddleName),
      Always(LastName).When(&LastNameDiffers),
      Always(Address),
      Always(PrintAs),
      Always(Phone),
      Always(Mobile).From(FwXML(2, 1)),
      Always(Pager).From(FwXML(2, 1)),
      Always(PagerPIN).From(FwXML(2, 1)),
      Always(AltPhone),
      Always(Fax).From(FwXML(3)),
      Always(Email),
      UnlessEmpty(BirthDate).From(FwXML(2)),
      UnlessEmpty(AccountNumber),
      Always(Notes).From(FwXML(3)),
      Aggregate("EmployeePayrollInfoMod", ModPayroll).From(FwXML(2)),
  };
  // clang-format on

  // The saved form holds everything the reader takes back, so that an
  // employee read from a save file adds as the one saved: its personal data
  // and its payroll block too, the references of the block by name. The SSN
  // is written only where the company lets it be read.
  static bool PersonalDataReadable(const Employee&) { return SensitiveDataAccessible(); }
  static void WriteSavedEarnings(const Employee& employee, xmlBldr& builder) {
    employee.EarningsTypes()->ToXML(builder, WageItemNaming::ByFullName);
  }
  // clang-format off
  static constexpr Step SavedPayroll[] = {
      UnlessEmpty(PayFrequency).As(Form::EnumXMLTag),
      ByName(Class),
      Write(&WriteSavedEarnings),
      Always(UseTimeDataForPaychecks).As(Form::FlagWord),
      Always(UseTimeDataToCreatePayChecks),
      Steps(Accruals),
  };
  // clang-format on

  // clang-format off
  static constexpr Step RetForm[] = {
      Always(ListID),
      Always(TimeCreated),
      Always(TimeModified),
      Always(EditSequence),
      Always(Name),
      Always(IsActive),
      Always(Salutation),
      Always(FirstName),
      Always(MiddleName),
      Always(LastName),
      Always(Suffix),
      Always(Address),
      Always(PrintAs),
      Always(Phone),
      Always(Mobile),
      Always(Pager),
      Always(PagerPIN),
      Always(AltPhone),
      Always(Fax),
      Always(SSN).When(&PersonalDataReadable),
      Always(Email),
      UnlessEmpty(EmployeeType),
      UnlessEmpty(Gender),
      Always(HiredDate),
      Always(ReleasedDate),
      Always(BirthDate),
      Always(AccountNumber),
      Always(Notes),
      Aggregate("EmployeePayrollInfo", SavedPayroll, PayrollReads),
      UnlessEmpty(UserData),
  };
  // clang-format on

  // Read besides the fields of the saved form.
  // clang-format off
  static constexpr Reader AlsoReads[] = {
      Reads("DataExtRet", &ReadDataExtRet).CheckedBy(&CheckCustomFieldsOf<Employee::kType>),
  };
  // clang-format on

  // ---- Validation: one entry per failed check, in this order ----

  // Only a last name within its length is compared; two empty names are equal.
  static void CheckLastNameDiffers(Employee& employee) {
    if (automation::CharCount(employee.LastName()) <= 25 && !LastNameDiffers(employee))
      employee.Errors()->Add(errors::LastNameSameAsFirst, "Last Name");
  }
  // The address keeps its own findings; the employee notes one error for them all.
  static void CheckAddress(Employee& employee) {
    if (!employee.Address()->Validate()) employee.Errors()->Add(errors::AddressError, "Employee Address");
  }

  // clang-format off
  static constexpr Check Checks[] = {
      Check::Name(Name, 31, errors::NameTooLong),
      Check::Group(NameChecks),
      Check::Rule(&CheckLastNameDiffers),
      Check::Rule(&CheckAddress),
      Check::Length("Print As", PrintAs, 41, errors::PrintAsTooLong),
      PhoneLength,
      AltPhoneLength,
      Check::Length("SSN", SSN, 15, errors::SSNTooLong),
      EmailLength,
      AccountNumberLength,
  };
  // clang-format on
};

// ---- Creation and parts ----

constexpr NameRecordValues kEmployeeValues = EmployeeTable::ValuesIn<EmployeeTable>();

Employee::Employee()
    : NameRecord(kType, record::TablesOf<Employee, EmployeeTable>(), kEmployeeValues, NewRecordKey::FullName) {}

Employee::~Employee() = default;

Ref<Address> Employee::Address() const {
  return record::PartOf<::pellamor::Address>(*this, EmployeeTable::Address);
}

namespace {

template <class Part> const Ref<Part>& MadeOnFirstUse(Ref<Part>& part) {
  if (!part) part = automation::New<Part>();
  return part;
}

}  // namespace

Ref<empEarningsTypes> Employee::EarningsTypes() const { return MadeOnFirstUse(earnings_); }
Ref<empAccruedTime> Employee::SickTime() const { return MadeOnFirstUse(sickTime_); }
Ref<empAccruedTime> Employee::VacationTime() const { return MadeOnFirstUse(vacationTime_); }

// ---- Setters that check more than a version ----

std::string Employee::SSN() const {
  CheckSensitiveDataAccess();
  return ssn_;
}

void Employee::SetSSN(const std::string& value) {
  if (StoredState() != foObjectStateNew) CheckSensitiveDataAccess();
  record::Assign(*this, EmployeeTable::SSN, value);
}

// The gate first, as for every field of its version; a name that finds no
// class then leaves the old class in place.
void Employee::SetClass(const std::string& value) {
  Admit(EmployeeTable::Class.setter);
  const Ref<pmListObjectRef> named = NewListObjectRef(foListClasses);
  named->SetFullName(value);
  if (!value.empty() && !named->Object().As<::pellamor::Class>())
    throw errors::ClassCodeDoesNotExist.Error(ClassName());
  class_ = named;
}

void Employee::SetUseTimeDataToCreatePayChecks(const std::string& value) {
  Admit(EmployeeTable::UseTimeDataToCreatePayChecks.setter);
  if (value.empty() || value == "UseTimeData" || value == "DoNotUseTimeData") useTimeDataToCreatePayChecks_ = value;
}

// ---- Reading and commits ----

void Employee::BeforeRead() { EarningsTypes()->Clear(); }

// What the accruals hold now is what the company file holds, whether or not
// the element read carried them.
void Employee::AfterRead() {
  EarningsTypes()->SetObjectState(foObjectStateClean);
  for (empAccruedTime* accrual : {sickTime_.get(), vacationTime_.get()})
    if (accrual) accrual->NoteValuesAsRead();
}

bool Employee::PayrollChanged() const {
  if (earnings_ && earnings_->ObjectState() == foObjectStateDirty) return true;
  for (const empAccruedTime* accrual : {sickTime_.get(), vacationTime_.get()})
    if (accrual && accrual->ChangedSinceRead()) return true;
  return false;
}

// A Clean employee whose address asks for nothing may still have changed its
// earnings lines or accruals.
Record::CommitRequest Employee::RequestAtCommit() const {
  const CommitRequest request = NameRecord::RequestAtCommit();
  if (request != CommitRequest::None || StoredState() != foObjectStateClean) return request;
  return PayrollChanged() ? CommitRequest::Modify : CommitRequest::None;
}

// ---- Late-bound members, in slot order ----

const automation::MemberTable* Employee::Members() const noexcept {
  using namespace automation;
  using T = EmployeeTable;
  // clang-format off
  static const MemberTable table("Employee", {
      T::CustomFieldMembers,
      record::members::ObjectState,
      record::members::Identity,
      record::members::UserData,
      record::Property<&T::IsActive>(),
      record::members::Times,
      record::members::FullName,
      record::Property<&T::EmployeeType>(),
      record::Property<&T::Gender>(),
      record::Property<&T::Salutation>(),
      record::Property<&T::FirstName>(),
      record::Property<&T::MiddleName>(),
      record::Property<&T::LastName>(),
      record::Property<&T::PrintAs>(),
      record::Property<&T::Phone>(),
      record::Property<&T::AltPhone>(),
      record::Property<&T::Email>(),
      record::Property<&T::HiredDate>(),
      record::Property<&T::ReleasedDate>(),
      record::Property<&T::AccountNumber>(),
      Get<&Employee::Address>("Address"),
      Get<&Employee::SSN>("SSN"),
      Let<&Employee::SetSSN>("SSN"),
      record::PropertyGetFirst<&T::BirthDate>(),
      record::PropertyGetFirst<&T::PayFrequency>(),
      record::Get<&T::Class>(),
      Let<&Employee::SetClass>("Class"),
      record::Get<&T::Notes>(),
      Get<&Employee::EarningsTypes>("EarningsTypes"),
      record::PropertyGetFirst<&T::UseTimeDataForPaychecks>(),
      Get<&Employee::SickTime>("SickTime"),
      Get<&Employee::VacationTime>("VacationTime"),
      record::PropertyGetFirst<&T::Mobile>(),
      record::PropertyGetFirst<&T::Pager>(),
      record::PropertyGetFirst<&T::PagerPIN>(),
      record::PropertyGetFirst<&T::Fax>(),
      record::Get<&T::UseTimeDataToCreatePayChecks>(),
      Let<&Employee::SetUseTimeDataToCreatePayChecks>("UseTimeDataToCreatePayChecks"),
      record::members::Validate,
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
