/*
 * Describes a customer or job as one table of fields, from which its requests, saved form,
 * reading, copying, checks and late-bound members are drawn. Most values sit in the record's store
 * and are reached through the table's fields, while the card and the two addresses are part slots
 * filled on first use. The functions after the table cover what it cannot express: the jobs, whose
 * rows may wait until Jobs is called, the flag that lets a credit limit of 0 be sent, and the
 * order of steps in Copy.
 */
#include "pellamor/lists/Customer.h"

#include <array>
#include <utility>

#include "pellamor/base/Address.h"
#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/CreditCard.h"
#include "pellamor/lists/Fields.h"
#include "pellamor/lists/NameRecordTable.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Text.h"

namespace pellamor {

using automation::Object;
using automation::Ref;
using record::Form;
using record::Reading;

// A copy keeps its own ListID, times and EditSequence.
template <> inline constexpr record::IdentityCopy record::kIdentityCopy<Customer> = record::IdentityCopy::KeepsStamps;

// AddBody, ModBody and RetForm list much the same fields but differ in when each is written, so a
// new field needs a decision in each of them, and in AlsoReads if it is to be read without being
// saved. Steps are written in the order listed.
struct CustomerTable : NameRecordTable<Customer> {
  using C = Customer;

  // These name the stored types for dates, enum codes and list references. Code that reads such a
  // field directly has to ask for the same type, as JobStatus does with int32_t.
  static constexpr record::Stored DateValue = record::kStored<automation::Date>;
  static constexpr record::Stored CodeValue = record::kStored<int32_t>;
  static constexpr record::Stored ReferenceValue = record::kStored<pmListObjectRef>;

  static constexpr Field IsActive = Field::Property(Keys::IsActive, ActiveFlag, Setter::From(FwXML(3)));
  // Declared as a plain value without a property key or setter rule: RetForm carries it, and a
  // copy does not take it over.
  static constexpr Field PrintAs = Field::Value("PrintAs", TextValue).NotCopied();
  static constexpr Field AltContact = Field::Property(Keys::AltContact, TextValue, Setter::FromIfChanged(FwXML(0)));
  // Balance and TotalBalance carry no setter rule, are offered late-bound for reading only, and
  // appear in RetForm but have no step in AddBody or ModBody.
  static constexpr Field Balance = Field::Property(Keys::Balance, AmountValue);
  static constexpr Field TotalBalance = Field::Property(Keys::TotalBalance, AmountValue);
  static constexpr Field ResaleNumber = Field::Property(Keys::ResaleNumber, TextValue, Setter::From(FwXML(3)));
  // The three job dates are sent in a modify only when they hold a value, unlike JobDescription,
  // which ModBody writes even when empty.
  static constexpr Field JobStartDate = Field::Property(Keys::JobStartDate, DateValue, Setter::From(FwXML(3)));
  static constexpr Field JobProjectedEndDate =
      Field::Property(Keys::JobProjectedEndDate, DateValue, Setter::From(FwXML(3)));
  static constexpr Field JobEndDate = Field::Property(Keys::JobEndDate, DateValue, Setter::From(FwXML(3)));
  static constexpr Field JobDescription =
      Field::Property(Keys::JobDescription, TextValue, Setter::From(FwXML(3))).Element("JobDesc");
  // The setter's version and the version in the request steps are separate. At fwXML 2.0 a note is
  // accepted and stored, but AddBody and ModBody both leave it out, since their steps start at
  // 3.0.
  static constexpr Field Notes = Field::Property(Keys::Notes, TextValue, Setter::From(FwXML(1)));
  // Sent when adding and kept in the saved form, but ModBody has no step for it. It is read only
  // when the element holds something, so an empty element does not count as false.
  static constexpr Field IsStatementWithParent =
      Field::Value("IsStatementWithParent", record::kStored<bool>).Read(Reading::UnlessEmpty).NotCopied();
  // RetForm writes the status as its description, while the two requests keep the field's default
  // form.
  static constexpr Field JobStatus =
      Field::Property(Keys::JobStatus, CodeValue, Setter::From(FwXML(3))).Codes(foeJobStatus);
  // WrittenAs sets the description as the form for every step that names no other, so AddBody and
  // RetForm need no As, unlike the JobStatus step in RetForm.
  static constexpr Field DeliveryMethod = Field::Value("DeliveryMethod", CodeValue)
                                              .Codes(foeDeliveryMethod)
                                              .WrittenAs(Form::EnumDescription)
                                              .Read(Reading::UnlessEmpty)
                                              .NotCopied();

  // The key is empty because the parent is not set as an ordinary property; SetParent changes it.
  // AddBody and RetForm name the parent, but ModBody lists no step for it.
  static constexpr Field Parent = Field::Reference({}, "ParentRef", ReferenceValue, foListCustomers).AsParent();
  static constexpr Field CustomerType = Field::Reference(Keys::CustomerType, "CustomerTypeRef", ReferenceValue,
                                                         foListCustomerTypes, Setter::From(FwXML(3)));
  static constexpr Field SalesRep =
      Field::Reference(Keys::SalesRep, "SalesRepRef", ReferenceValue, foListSalesRep, Setter::From(FwXML(3)));
  static constexpr Field SalesTaxCode = Field::Reference(Keys::SalesTaxCode, "SalesTaxCodeRef", ReferenceValue,
                                                         foListSalesTaxCodes, Setter::From(FwXML(3)));
  // Property and element names differ here, and the reference points into the item list. Both
  // requests send it, like SalesTaxCode, only in the US edition, whereas RetForm writes it without
  // that condition.
  static constexpr Field SalesTaxItem =
      Field::Reference(Keys::SalesTaxItem, "ItemSalesTaxRef", ReferenceValue, foListItems, Setter::From(FwXML(3)));
  static constexpr Field JobType =
      Field::Reference(Keys::JobType, "JobTypeRef", ReferenceValue, foListJobTypes, Setter::From(FwXML(3)));
  // Sent in both requests and read through AlsoReads, but absent from RetForm, so text written by
  // RetForm does not bring the payment method back.
  static constexpr Field PaymentMethod =
      Field::Reference(Keys::PaymentMethod, "PreferredPaymentMethodRef", ReferenceValue, foListPaymentMethods,
                       Setter::From(FwXML(3)));

  // The slot starts without an address, and BillTo() makes one when asked. ReportsDirty lets a
  // change made directly on the address show in the customer's state, although no setter of the
  // customer ran.
  static constexpr Field BillTo = Field::Part({}, "BillAddress", &C::billTo_, Address::kPartKind).ReportsDirty();
  static constexpr Field ShipTo = Field::Part({}, "ShipAddress", &C::shipTo_, Address::kPartKind).ReportsDirty();
  // Like PaymentMethod, the card is read through AlsoReads but not written by RetForm. AddBody
  // skips an empty card; ModBody skips one that is empty or Clean, so an untouched card is not
  // sent again.
  static constexpr Field Card =
      Field::Part({}, "CreditCardInfo", &C::creditCard_, CreditCard::kPartKind).ReportsDirty();

  // ---- What the tables cannot say ----

  static void WriteFullName(const Customer& customer, xmlBldr& builder) {
    // Taken from FullName() at the moment of writing, so the saved text follows the current parent
    // and name. Reading skips the element, and no stored copy can disagree with the computed one.
    builder.CreateElement("FullName", customer.FullName());
  }

  static void ReadDataExtRet(Customer& customer, const RowNode& element) { ParseDataExtRet(customer, element); }

  // A limit changed to 0 is sent too.
  static bool CreditLimitToSend(const Customer& customer) {
    // The flag matters only for an empty limit. A loaded 500 is sent although the flag is false; a
    // loaded 0 is not; a 0 given through SetCreditLimit is, because the flag is then true. ModBody
    // also requires fwXML 3.0 for this step.
    return customer.creditLimitSet_ ||
           !record::detail::IsEmptyValue(record::PassingValueOf<automation::Currency>(customer, CreditLimit));
  }

  // clang-format off
  static constexpr Step AddBody[] = {
      UnlessEmpty(Name),
      Always(IsActive),
      ByName(Parent),
      Steps(AddName),
      UnlessClean(BillTo),
      UnlessClean(ShipTo),
      Steps(AddPhones),
      UnlessEmpty(AltContact),
      ByName(CustomerType),
      ByName(Terms),
      ByName(SalesRep),
      UnlessEmpty(OpeningBalance),
      UnlessEmpty(OpeningBalanceDate),
      ByName(SalesTaxCode).When(InUSEdition),
      ByName(SalesTaxItem).When(InUSEdition),
      UnlessEmpty(ResaleNumber),
      UnlessEmpty(AccountNumber),
      UnlessEmpty(CreditLimit),
      ByName(PaymentMethod),
      UnlessEmpty(Card),
      UnlessEmpty(JobStatus),
      UnlessEmpty(JobStartDate),
      UnlessEmpty(JobProjectedEndDate),
      UnlessEmpty(JobEndDate),
      UnlessEmpty(JobDescription),
      ByName(JobType),
      UnlessEmpty(Notes).From(FwXML(3)),
      UnlessEmpty(IsStatementWithParent),
      UnlessEmpty(DeliveryMethod),
  };
  // clang-format on

  // clang-format off
  static constexpr Step ModBody[] = {
      Always(ListID),
      Always(EditSequence),
      Always(Name),
      Always(IsActive).From(FwXML(3)),
      Steps(ModName),
      UnlessClean(BillTo),
      UnlessClean(ShipTo),
      Steps(ModPhones),
      Always(AltContact),
      ByNameAlways(CustomerType).From(FwXML(3)),
      ByNameAlways(Terms).From(FwXML(3)),
      ByNameAlways(SalesRep).From(FwXML(3)),
      ByNameAlways(SalesTaxCode).From(FwXML(3)).When(InUSEdition),
      ByNameAlways(SalesTaxItem).From(FwXML(3)).When(InUSEdition),
      Always(ResaleNumber).From(FwXML(3)),
      Always(AccountNumber),
      Always(CreditLimit).From(FwXML(3)).When(&CreditLimitToSend),
      ByNameAlways(PaymentMethod).From(FwXML(3)),
      UnlessCleanOrEmpty(Card),
      Always(JobStatus).From(FwXML(3)),
      UnlessEmpty(JobStartDate).From(FwXML(3)),
      UnlessEmpty(JobProjectedEndDate).From(FwXML(3)),
      UnlessEmpty(JobEndDate).From(FwXML(3)),
      Always(JobDescription).From(FwXML(3)),
      ByNameAlways(JobType).From(FwXML(3)),
      Always(Notes).From(FwXML(3)),
  };
  // clang-format on

  // clang-format off
  static constexpr Step RetForm[] = {
      Always(ListID),
      Always(TimeCreated),
      Always(TimeModified),
      Always(EditSequence),
      Always(Name),
      Write(&WriteFullName),
      Always(IsActive),
      ByName(Parent),
      Always(Sublevel),
      Steps(SavedName),
      Always(BillTo),
      Always(ShipTo),
      Always(PrintAs),
      Steps(SavedPhones),
      Always(AltContact),
      Own(CustomerType),
      ByName(Terms),
      Own(SalesRep),
      Always(Balance),
      Always(TotalBalance),
      ByName(SalesTaxCode),
      ByName(SalesTaxItem),
      Always(ResaleNumber),
      Always(AccountNumber),
      Always(CreditLimit),
      Always(JobStatus).As(Form::EnumDescription),
      Always(JobStartDate),
      Always(JobProjectedEndDate),
      Always(JobEndDate),
      Always(JobDescription),
      Own(JobType),
      Always(Notes),
      Always(IsStatementWithParent),
      Always(DeliveryMethod),
      UnlessEmpty(UserData),
  };
  // clang-format on

  // Read besides the fields of the saved form.
  // clang-format off
  static constexpr Reader AlsoReads[] = {
      Reads(OpeningBalance),
      Reads(OpeningBalanceDate),
      Skips("FullName"),  // always computed from the parent and the name
      Reads(Card),
      Reads(PaymentMethod),
      Reads("DataExtRet", &ReadDataExtRet).CheckedBy(&CheckDataExtRet),
      Skips("TaxCodeRef"),
      Skips("CurrencyRef"),
      Skips("PriceLevelRef"),
  };
  // clang-format on

  // ---- Validation: one entry per failed check, in this order ----

  // ResolveParent enters the failure itself.
  static void CheckParent(Customer& customer) { ResolveParent(customer, foListCustomers); }

  // clang-format off
  static constexpr Check Checks[] = {
      Check::Name(Name, 41, errors::CustomerNameTooLong),
      Check::ReferenceRule(Parent, &CheckParent),
      Check::Length("Company Name", CompanyName, 41, errors::CustomerNameTooLong),
      Check::Group(NameChecks),
      PhoneLength,
      Check::Part("Bill To", BillTo),
      Check::Part("Ship To", ShipTo),
      AltPhoneLength,
      EmailLength,
      Check::Length("Contact", Contact, 41, errors::CustomerNameTooLong),
      Check::Length("Alt Contact", AltContact, 41, errors::CustomerNameTooLong),
      Check::Length("Resale Number", ResaleNumber, 15, errors::ResaleNumberTooLong),
      AccountNumberLength,
      Check::Length("Job Description", JobDescription, 99, errors::JobDescriptionTooLong),
      Check::Length("Notes", Notes, 4095, errors::NotesTooLong),
      FaxLength,
  };
  // clang-format on
};

// Stands after the table because ValuesIn needs the complete CustomerTable; the constructor hands
// the result to NameRecord together with the tables.
constexpr NameRecordValues kCustomerValues = CustomerTable::ValuesIn<CustomerTable>();

// ---- Creation and references ----

Customer::Customer() : NameRecord(kType, record::TablesOf<Customer, CustomerTable>(), kCustomerValues) {}

// Read as the writers read it, which every full name asks for: a customer
// that names no parent has no parent reference to ask, and none is made or
// kept for it.
std::string Customer::Parent() const { return record::FullNameIn(*this, CustomerTable::Parent); }

// The reference is named anew in place; the store learns of the change.
void Customer::SetParent(const std::string& FullName) {
  record::RefOf(*this, CustomerTable::Parent).SetFullName(FullName);
  ValueSet(CustomerTable::Parent);
}

std::string Customer::JobDescription() const { return StoredText(CustomerTable::JobDescription); }

fwEnumJobStatus Customer::JobStatus() const {
  // The enum is kept as the int32_t that CodeValue declares. The cast does not check that the
  // number is one of the enum's values.
  return static_cast<fwEnumJobStatus>(StoredAs<int32_t>(CustomerTable::JobStatus));
}

automation::Currency Customer::TotalBalance() const {
  return StoredAs<automation::Currency>(CustomerTable::TotalBalance);
}

Ref<pmListObjectRefs> Customer::Jobs() const {
  // Later calls return the same list, so what a caller adds to it stays.
  if (!jobs_) {
    jobs_ = automation::New<pmListObjectRefs>();
    // The exchange empties waitingJobs_ as its rows are handed over, so they are turned into
    // references once and are not held any longer.
    if (waitingJobs_) AddChildRefs(*jobs_, std::exchange(waitingJobs_, {}));
  }
  return jobs_;
}

// A customer made from a row of a load makes its jobs' references only when
// they are first asked for: most customers read are never asked.
bool Customer::TakeChildrenLater(const ChildRows& children) {
  // Jobs looks at waiting rows only while it creates the list. Once the list exists, rows stored
  // here would never be seen, so the method declines them by returning false.
  if (jobs_) return false;
  waitingJobs_ = children;
  return true;
}

Ref<Object> Customer::pmListObject_Children() const { return Jobs(); }

// Late-bound assignment also comes through here instead of through the table's own property, since
// only this setter raises creditLimitSet_. AfterRead lowers the flag again, so a limit that was
// merely read does not count as set.
void Customer::SetCreditLimit(automation::Currency value) {
  record::Assign(*this, CustomerTable::CreditLimit, value);
  creditLimitSet_ = true;
}

// ---- Parts made on first use ----

Ref<Address> Customer::BillTo() const { return record::PartOf<Address>(*this, CustomerTable::BillTo); }

Ref<Address> Customer::ShipTo() const { return record::PartOf<Address>(*this, CustomerTable::ShipTo); }

// The qualified name is needed because inside the class CreditCard means the member function.
// Library code that must work at any version uses this getter.
Ref<CreditCard> Customer::Card() const { return record::PartOf<::pellamor::CreditCard>(*this, CustomerTable::Card); }

Ref<CreditCard> Customer::CreditCard() const {
  // Asked before Card(), so a refused call does not leave a newly made card behind.
  RequireVersion(FwXML(3));
  return Card();
}


// ---- Reading and copies ----

void Customer::AfterRead() { creditLimitSet_ = false; }

// The fields and parts from the table, the parts through their own setters
// (the card never through the public getter, which asks for a version, so a
// copy never stops halfway); then the jobs and the state.
void Customer::Copy(const Ref<Customer>& FromCustomer) {
  // Everything below works on the reference that SourceOf returns, not on the argument itself.
  const Customer& from = record::SourceOf(FromCustomer, ClassName());
  CopyFields(from);
  // Going through Jobs() rather than jobs_ also uses up any rows still waiting here, so the
  // customer's former jobs cannot reappear after the Clear.
  const Ref<pmListObjectRefs> jobs = Jobs();
  jobs->Clear();
  // Asking the source for its jobs may make their references at this point, if its rows were still
  // waiting.
  automation::ForEach(*from.Jobs(), [&](const automation::Variant& entry) {
    const Ref<pmListObjectRef> job = entry.AsObject().As<pmListObjectRef>();
    // Adds by name and ListID instead of passing on the source's reference object.
    jobs->Add(job->FullName(), foListCustomers, job->ListID());
  });
  // Comes last so that it replaces any state left by the copying above. It takes the state the
  // source reports, so a Clean source with a changed address passes on Dirty.
  SetObjectState(from.ObjectState());
}

Ref<Customer> Customer::Clone() const { return record::CloneOf(*this); }

// ---- Late-bound members, in slot order ----

const automation::MemberTable* Customer::Members() const noexcept {
  using namespace automation;
  using T = CustomerTable;
  // clang-format off
  static const MemberTable table("Customer", {
      T::CustomFieldMembers,
      Method<&Customer::Clone>("Clone"),
      Method<&Customer::Copy>("Copy"),
      record::members::ObjectState,
      record::members::Identity,
      record::members::UserData,
      record::Property<&T::IsActive>(),
      record::members::Times,
      record::members::Parent,
      Get<&Customer::Jobs>("Jobs"),
      record::members::FullName,
      record::members::Sublevel,
      record::PropertyGetFirst<&T::CustomerType>(),
      record::PropertyGetFirst<&T::Terms>(),
      record::PropertyGetFirst<&T::SalesRep>(),
      record::PropertyGetFirst<&T::SalesTaxCode>(),
      record::PropertyGetFirst<&T::SalesTaxItem>(),
      record::Get<&T::Balance>(),
      record::Property<&T::OpeningBalance>(),
      record::Property<&T::OpeningBalanceDate>(),
      record::Get<&T::TotalBalance>(),
      record::Property<&T::ResaleNumber>(),
      Let<&Customer::SetCreditLimit>("CreditLimit"),
      record::Get<&T::CreditLimit>(),
      record::Get<&T::Notes>(),
      Get<&Customer::BillTo>("BillTo"),
      Get<&Customer::ShipTo>("ShipTo"),
      T::PersonMembers,
      record::Property<&T::AltContact>(),
      record::Property<&T::AccountNumber>(),
      record::Property<&T::JobStartDate>(),
      record::Property<&T::JobProjectedEndDate>(),
      record::Property<&T::JobEndDate>(),
      record::Property<&T::JobDescription>(),
      record::PropertyGetFirst<&T::JobType>(),
      record::Property<&T::JobStatus>(),
      Get<&Customer::CreditCard>("CreditCard"),
      record::PropertyGetFirst<&T::PaymentMethod>(),
      record::Let<&T::Notes>(),
      record::members::Validate,
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
