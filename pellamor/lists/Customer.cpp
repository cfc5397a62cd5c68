#include "pellamor/lists/Customer.h"

#include <array>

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
#include "pellamor/lists/NameRecordParts.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Text.h"

namespace pellamor {

using automation::Object;
using automation::Ref;
using record::Form;
using record::Reading;

namespace {

using RefMember = Ref<pmListObjectRef> Customer::*;

// The element of each reference, in the order of Customer::Reference.
constexpr std::array<std::string_view, 7> kReferenceTags = {
    "CustomerTypeRef", "TermsRef", "SalesRepRef", "SalesTaxCodeRef", "ItemSalesTaxRef", "JobTypeRef",
    "PreferredPaymentMethodRef",
};

}  // namespace

struct CustomerTable : record::Table<Customer> {
  using C = Customer;
  static constexpr SetterRule kFromFwXML1 = SetterRule::Gated(FwXML(1));
  static constexpr SetterRule kFromFwXML3 = SetterRule::Gated(FwXML(3));
  // Add-only in effect: no session reaches this version.
  static constexpr SetterRule kWhileNew = SetterRule::Gated(FwXML(999));

  static constexpr Field ListID = Field::Property("ListID", &C::listID_);
  static constexpr Field TimeCreated = Field::Property("TimeCreated", &C::timeCreated_);
  static constexpr Field TimeModified = Field::Property("TimeModified", &C::timeModified_);
  static constexpr Field EditSequence = Field::Property("EditSequence", &C::editSequence_);
  static constexpr Field Name = Field::Property("Name", &C::name_, kFromFwXML1);
  static constexpr Field IsActive = Field::Property("IsActive", &C::isActive_, kFromFwXML3);
  static constexpr Field UserData = Field::Property("UserData", &C::userData_, SetterRule::Plain());
  static constexpr Field Sublevel = Field::Property("Sublevel", &C::sublevel_);
  static constexpr Field CompanyName = Field::Property("CompanyName", &C::companyName_, kFromFwXML1);
  static constexpr Field Salutation = Field::Property("Salutation", &C::salutation_, kFromFwXML1);
  static constexpr Field FirstName = Field::Property("FirstName", &C::firstName_, kFromFwXML1);
  static constexpr Field MiddleName = Field::Property("MiddleName", &C::middleName_, kFromFwXML1);
  static constexpr Field LastName = Field::Property("LastName", &C::lastName_, kFromFwXML1);
  static constexpr Field Suffix = Field::Value("Suffix", &C::suffix_);
  static constexpr Field PrintAs = Field::Value("PrintAs", &C::printAs_);
  static constexpr Field Phone = Field::Property("Phone", &C::phone_, kFromFwXML1);
  static constexpr Field Mobile = Field::Value("Mobile", &C::mobile_);
  static constexpr Field Pager = Field::Value("Pager", &C::pager_);
  static constexpr Field AltPhone = Field::Property("AltPhone", &C::altPhone_, kFromFwXML1);
  static constexpr Field Fax = Field::Property("Fax", &C::fax_, kFromFwXML1);
  static constexpr Field Email = Field::Property("Email", &C::email_, kFromFwXML1);
  static constexpr Field Contact = Field::Property("Contact", &C::contact_, kFromFwXML1);
  static constexpr Field AltContact =
      Field::Property("AltContact", &C::altContact_, SetterRule::GatedIfChanged(FwXML(0)));
  static constexpr Field Balance = Field::Property("Balance", &C::balance_);
  static constexpr Field OpeningBalance =
      Field::Property("OpeningBalance", &C::openingBalance_, kWhileNew).Element("OpenBalance");
  static constexpr Field OpeningBalanceDate =
      Field::Property("OpeningBalanceDate", &C::openingBalanceDate_, kWhileNew).Element("OpenBalanceDate");
  static constexpr Field TotalBalance = Field::Property("TotalBalance", &C::totalBalance_);
  static constexpr Field ResaleNumber = Field::Property("ResaleNumber", &C::resaleNumber_, kFromFwXML3);
  static constexpr Field AccountNumber = Field::Property("AccountNumber", &C::accountNumber_, kFromFwXML1);
  static constexpr Field CreditLimit = Field::Property("CreditLimit", &C::creditLimit_, kFromFwXML3);
  static constexpr Field JobStartDate = Field::Property("JobStartDate", &C::jobStartDate_, kFromFwXML3);
  static constexpr Field JobProjectedEndDate =
      Field::Property("JobProjectedEndDate", &C::jobProjectedEndDate_, kFromFwXML3);
  static constexpr Field JobEndDate = Field::Property("JobEndDate", &C::jobEndDate_, kFromFwXML3);
  static constexpr Field JobDescription =
      Field::Property("JobDescription", &C::jobDescription_, kFromFwXML3).Element("JobDesc");
  static constexpr Field Notes = Field::Property("Notes", &C::notes_, kFromFwXML1);
  static constexpr Field IsStatementWithParent =
      Field::Value("IsStatementWithParent", &C::isStatementWithParent_).Read(Reading::UnlessEmpty);
  static constexpr Field JobStatus =
      Field::Property("JobStatus", &C::jobStatus_, kFromFwXML3).Codes(foeJobStatus);
  static constexpr Field DeliveryMethod = Field::Value("DeliveryMethod", &C::deliveryMethod_)
                                              .Codes(foeDeliveryMethod)
                                              .WrittenAs(Form::EnumDescription)
                                              .Read(Reading::UnlessEmpty);

  // ---- What the tables cannot say ----

  // A reference by full name, else by ListID (or its full name always,
  // an empty one too), from a version on.
  template <Customer::Reference R, bool ByFullNameAlways, int FromMajor>
  static void WriteRef(const Customer& customer, xmlBldr& builder) {
    WriteRefXML(*customer.RefOf(R), builder, std::string(kReferenceTags[static_cast<size_t>(R)]),
                ByFullNameAlways, FwXML(FromMajor));
  }
  // A reference by its own writer: by ListID when it has one.
  template <Customer::Reference R> static void WriteOwnRef(const Customer& customer, xmlBldr& builder) {
    std::string tag;
    customer.RefOf(R)->ToXML(builder, tag);
  }
  template <Customer::Reference R> static void ReadRef(Customer& customer, const xmldom::Node& element) {
    customer.RefOf(R)->FromDom(element);
  }

  static void WriteParentRef(const Customer& customer, xmlBldr& builder) {
    WriteRefXML(*customer.parent_, builder, "ParentRef", false, FwXML(0));
  }
  static void ReadParentRef(Customer& customer, const xmldom::Node& element) { customer.parent_->FromDom(element); }
  static void WriteFullName(const Customer& customer, xmlBldr& builder) {
    builder.CreateElement("FullName", customer.FullName());
  }

  static void WriteBillAddress(const Customer& customer, xmlBldr& builder) {
    WriteAddressAggregate(*customer.BillTo(), "BillAddress", builder);
  }
  static void WriteShipAddress(const Customer& customer, xmlBldr& builder) {
    WriteAddressAggregate(*customer.ShipTo(), "ShipAddress", builder);
  }
  static bool BillToChanged(const Customer& customer) {
    return customer.BillTo()->ObjectState() != foObjectStateClean;
  }
  static bool ShipToChanged(const Customer& customer) {
    return customer.ShipTo()->ObjectState() != foObjectStateClean;
  }
  static void ReadBillAddress(Customer& customer, const xmldom::Node& element) { customer.BillTo()->FromDom(element); }
  static void ReadShipAddress(Customer& customer, const xmldom::Node& element) { customer.ShipTo()->FromDom(element); }

  static void WriteCard(const Customer& customer, xmlBldr& builder) {
    builder.OpenAggregateOnly("CreditCardInfo");
    customer.Card()->ToXML(builder);
    builder.EndAggregate("CreditCardInfo");
  }
  static bool CardHoldsValues(const Customer& customer) { return !customer.Card()->IsEmpty(); }
  static bool CardChanged(const Customer& customer) {
    return CardHoldsValues(customer) && customer.Card()->ObjectState() != foObjectStateClean;
  }
  static void ReadCard(Customer& customer, const xmldom::Node& element) { customer.Card()->ParseRet(element); }
  static void ReadDataExtRet(Customer& customer, const xmldom::Node& element) { ParseDataExtRet(customer, element); }

  // A limit changed to 0 is sent too.
  static bool CreditLimitToSend(const Customer& customer) {
    return customer.creditLimitSet_ || !record::detail::IsEmptyValue(customer.creditLimit_);
  }

  using R = Customer::Reference;

  static constexpr Step AddBody[] = {
      UnlessEmpty(Name),
      Always(IsActive),
      Write(&WriteParentRef),
      UnlessEmpty(CompanyName),
      UnlessEmpty(Salutation),
      UnlessEmpty(FirstName),
      UnlessEmpty(MiddleName),
      UnlessEmpty(LastName),
      UnlessEmpty(Suffix),
      Write(&WriteBillAddress).When(&BillToChanged),
      Write(&WriteShipAddress).When(&ShipToChanged),
      UnlessEmpty(Phone),
      UnlessEmpty(Mobile),
      UnlessEmpty(Pager),
      UnlessEmpty(AltPhone),
      UnlessEmpty(Fax),
      UnlessEmpty(Email),
      UnlessEmpty(Contact),
      UnlessEmpty(AltContact),
      Write(&WriteRef<R::CustomerType, false, 0>),
      Write(&WriteRef<R::Terms, false, 0>),
      Write(&WriteRef<R::SalesRep, false, 0>),
      UnlessEmpty(OpeningBalance),
      UnlessEmpty(OpeningBalanceDate),
      Write(&WriteRef<R::SalesTaxCode, false, 0>).When(InUSEdition),
      Write(&WriteRef<R::SalesTaxItem, false, 0>).When(InUSEdition),
      UnlessEmpty(ResaleNumber),
      UnlessEmpty(AccountNumber),
      UnlessEmpty(CreditLimit),
      Write(&WriteRef<R::PaymentMethod, false, 0>),
      Write(&WriteCard).When(&CardHoldsValues),
      UnlessEmpty(JobStatus),
      UnlessEmpty(JobStartDate),
      UnlessEmpty(JobProjectedEndDate),
      UnlessEmpty(JobEndDate),
      UnlessEmpty(JobDescription),
      Write(&WriteRef<R::JobType, false, 0>),
      UnlessEmpty(Notes).From(FwXML(3)),
      UnlessEmpty(IsStatementWithParent),
      UnlessEmpty(DeliveryMethod),
  };

  static constexpr Step ModBody[] = {
      Always(ListID),
      Always(EditSequence),
      Always(Name),
      Always(IsActive).From(FwXML(3)),
      Always(CompanyName),
      Always(Salutation),
      Always(FirstName),
      Always(MiddleName),
      Always(LastName),
      Write(&WriteBillAddress).When(&BillToChanged),
      Write(&WriteShipAddress).When(&ShipToChanged),
      Always(Phone),
      Always(AltPhone),
      Always(Fax),
      Always(Email),
      Always(Contact),
      Always(AltContact),
      Write(&WriteRef<R::CustomerType, true, 3>),
      Write(&WriteRef<R::Terms, true, 3>),
      Write(&WriteRef<R::SalesRep, true, 3>),
      Write(&WriteRef<R::SalesTaxCode, true, 3>).When(InUSEdition),
      Write(&WriteRef<R::SalesTaxItem, true, 3>).When(InUSEdition),
      Always(ResaleNumber).From(FwXML(3)),
      Always(AccountNumber),
      Always(CreditLimit).From(FwXML(3)).When(&CreditLimitToSend),
      Write(&WriteRef<R::PaymentMethod, true, 3>),
      Write(&WriteCard).When(&CardChanged),
      Always(JobStatus).From(FwXML(3)),
      UnlessEmpty(JobStartDate).From(FwXML(3)),
      UnlessEmpty(JobProjectedEndDate).From(FwXML(3)),
      UnlessEmpty(JobEndDate).From(FwXML(3)),
      Always(JobDescription).From(FwXML(3)),
      Write(&WriteRef<R::JobType, true, 3>),
      Always(Notes).From(FwXML(3)),
  };

  static constexpr Step RetForm[] = {
      Always(ListID),
      Always(TimeCreated),
      Always(TimeModified),
      Always(EditSequence),
      Always(Name),
      Write(&WriteFullName),
      Always(IsActive),
      Write(&WriteParentRef),
      Always(Sublevel),
      Always(CompanyName),
      Always(Salutation),
      Always(FirstName),
      Always(MiddleName),
      Always(LastName),
      Always(Suffix),
      Write(&WriteBillAddress),
      Write(&WriteShipAddress),
      Always(PrintAs),
      Always(Phone),
      Always(Mobile),
      Always(Pager),
      Always(AltPhone),
      Always(Fax),
      Always(Email),
      Always(Contact),
      Always(AltContact),
      Write(&WriteOwnRef<R::CustomerType>),
      Write(&WriteRef<R::Terms, false, 0>),
      Write(&WriteOwnRef<R::SalesRep>),
      Always(Balance),
      Always(TotalBalance),
      Write(&WriteRef<R::SalesTaxCode, false, 0>),
      Write(&WriteRef<R::SalesTaxItem, false, 0>),
      Always(ResaleNumber),
      Always(AccountNumber),
      Always(CreditLimit),
      Always(JobStatus).As(Form::EnumDescription),
      Always(JobStartDate),
      Always(JobProjectedEndDate),
      Always(JobEndDate),
      Always(JobDescription),
      Write(&WriteOwnRef<R::JobType>),
      Always(Notes),
      Always(IsStatementWithParent),
      Always(DeliveryMethod),
      UnlessEmpty(UserData),
  };

  static constexpr Reader RetReaders[] = {
      Reads(AccountNumber),
      Reads(AltContact),
      Reads(AltPhone),
      Reads(Balance),
      Reads(CompanyName),
      Reads(Contact),
      Reads(CreditLimit),
      Reads(DeliveryMethod),
      Reads(EditSequence),
      Reads(Email),
      Reads("ParentRef", &ReadParentRef),
      Reads("CustomerTypeRef", &ReadRef<R::CustomerType>),
      Reads("TermsRef", &ReadRef<R::Terms>),
      Reads("SalesRepRef", &ReadRef<R::SalesRep>),
      Reads("SalesTaxCodeRef", &ReadRef<R::SalesTaxCode>),
      Reads("ItemSalesTaxRef", &ReadRef<R::SalesTaxItem>),
      Reads("JobTypeRef", &ReadRef<R::JobType>),
      Reads("BillAddress", &ReadBillAddress),
      Reads("ShipAddress", &ReadShipAddress),
      Reads(Fax),
      Reads(FirstName),
      Skips("FullName"),  // always computed from the parent and the name
      Reads(IsActive),
      Reads(IsStatementWithParent),
      Reads(JobDescription),
      Reads(JobEndDate),
      Reads(JobProjectedEndDate),
      Reads(JobStartDate),
      Reads(JobStatus),
      Reads(LastName),
      Reads(ListID),
      Reads(MiddleName),
      Reads(Mobile),
      Reads(Name),
      Reads(Notes),
      Reads(OpeningBalance),
      Reads(OpeningBalanceDate),
      Reads(Pager),
      Reads(Phone),
      Reads(PrintAs),
      Reads(ResaleNumber),
      Reads(Salutation),
      Reads(Sublevel),
      Reads(Suffix),
      Reads(TimeCreated),
      Reads(TimeModified),
      Reads(TotalBalance),
      Reads("CreditCardInfo", &ReadCard),
      Reads("PreferredPaymentMethodRef", &ReadRef<R::PaymentMethod>),
      Reads(UserData),
      Reads("DataExtRet", &ReadDataExtRet),
      Skips("TaxCodeRef"),
      Skips("CurrencyRef"),
      Skips("PriceLevelRef"),
  };

  // ---- Validation: one entry per failed check, in this order ----

  // ResolveParent enters the failure itself.
  static void CheckParent(Customer& customer) {
    if (!customer.Parent().empty()) ResolveParent(customer, foListCustomers);
  }
  static void CheckBillTo(Customer& customer) { customer.BillTo()->ValidateInto("Bill To", *customer.Errors()); }
  static void CheckShipTo(Customer& customer) { customer.ShipTo()->ValidateInto("Ship To", *customer.Errors()); }

  static constexpr Check Checks[] = {
      Check::Name(Name, 41, errors::CustomerNameTooLong),
      Check::Rule(&CheckParent),
      Check::Length("Company Name", CompanyName, 41, errors::CustomerNameTooLong),
      Check::Length("Salutation", Salutation, 15, errors::SalutationTooLong),
      Check::Length("First Name", FirstName, 25, errors::FirstLastNameTooLong),
      Check::Length("Middle Name", MiddleName, 5, errors::MiddleNameTooLong),
      Check::Length("Last Name", LastName, 25, errors::FirstLastNameTooLong),
      Check::Length("Phone", Phone, 21, errors::PhoneTooLong),
      Check::Rule(&CheckBillTo),
      Check::Rule(&CheckShipTo),
      Check::Length("Alt Phone", AltPhone, 21, errors::PhoneTooLong),
      Check::Length("Email", Email, 99, errors::EmailTooLong),
      Check::Length("Contact", Contact, 41, errors::CustomerNameTooLong),
      Check::Length("Alt Contact", AltContact, 41, errors::CustomerNameTooLong),
      Check::Length("Resale Number", ResaleNumber, 15, errors::ResaleNumberTooLong),
      Check::Length("Account Number", AccountNumber, 99, errors::CustomerAccountNumberTooLong),
      Check::Length("Job Description", JobDescription, 99, errors::JobDescriptionTooLong),
      Check::Length("Notes", Notes, 4095, errors::NotesTooLong),
      Check::Length("Fax", Fax, 21, errors::PhoneTooLong),
  };
};

// ---- Creation and references ----

Customer::Customer()
    : ListRecord(foObjectTypeCustomer, NewRecordKey::Pending, record::TablesOf<Customer, CustomerTable>()),
      customerType_(NewListObjectRef(foListCustomerTypes)),
      terms_(NewListObjectRef(foListTerms)),
      salesRep_(NewListObjectRef(foListSalesRep)),
      salesTaxCode_(NewListObjectRef(foListSalesTaxCodes)),
      salesTaxItem_(NewListObjectRef(foListItems)),
      jobType_(NewListObjectRef(foListJobTypes)),
      parent_(NewListObjectRef(foListCustomers)),
      jobs_(automation::New<pmListObjectRefs>()),
      paymentMethod_(NewListObjectRef(foListPaymentMethods)) {
  parent_->SetIsParentRef(true);
}

const Ref<pmListObjectRef>& Customer::RefOf(Reference which) const {
  static constexpr RefMember kMembers[] = {&Customer::customerType_, &Customer::terms_,   &Customer::salesRep_,
                                           &Customer::salesTaxCode_, &Customer::salesTaxItem_, &Customer::jobType_,
                                           &Customer::paymentMethod_};
  return this->*kMembers[static_cast<size_t>(which)];
}

std::string Customer::ReferenceName(Reference which) const { return RefOf(which)->FullName(); }

void Customer::SetReferenceName(Reference which, const std::string& FullName) {
  Admit(CustomerTable::kFromFwXML3);
  RefOf(which)->SetFullName(FullName);
}

std::string Customer::Parent() const { return parent_->FullName(); }

Ref<pmListObjectRefs> Customer::Jobs() const { return jobs_; }

Ref<Object> Customer::pmListObject_Children() const { return jobs_; }

void Customer::SetParent(const std::string& FullName) { parent_->SetFullName(FullName); }

foEnumObjectState Customer::ObjectState() const {
  const foEnumObjectState stored = StoredState();
  if (stored != foObjectStateClean) return stored;
  const bool partChanged = BillTo()->ObjectState() == foObjectStateDirty ||
                           ShipTo()->ObjectState() == foObjectStateDirty ||
                           Card()->ObjectState() == foObjectStateDirty;
  return partChanged ? foObjectStateDirty : stored;
}

// ---- Setters ----

void Customer::SetIsActive(bool value) { record::Assign(*this, CustomerTable::IsActive, value); }
void Customer::SetCompanyName(const std::string& value) { record::Assign(*this, CustomerTable::CompanyName, value); }
void Customer::SetFirstName(const std::string& value) { record::Assign(*this, CustomerTable::FirstName, value); }
void Customer::SetLastName(const std::string& value) { record::Assign(*this, CustomerTable::LastName, value); }
void Customer::SetPhone(const std::string& value) { record::Assign(*this, CustomerTable::Phone, value); }
void Customer::SetEmail(const std::string& value) { record::Assign(*this, CustomerTable::Email, value); }
void Customer::SetNotes(const std::string& value) { record::Assign(*this, CustomerTable::Notes, value); }
void Customer::SetJobDescription(const std::string& value) {
  record::Assign(*this, CustomerTable::JobDescription, value);
}
void Customer::SetJobStatus(fwEnumJobStatus value) {
  record::Assign(*this, CustomerTable::JobStatus, static_cast<int32_t>(value));
}

void Customer::SetCreditLimit(automation::Currency value) {
  record::Assign(*this, CustomerTable::CreditLimit, value);
  creditLimitSet_ = true;
}

// ---- Parts made on first use ----

Ref<Address> Customer::BillTo() const {
  if (!billTo_) billTo_ = automation::New<Address>();
  return billTo_;
}

Ref<Address> Customer::ShipTo() const {
  if (!shipTo_) shipTo_ = automation::New<Address>();
  return shipTo_;
}

Ref<CreditCard> Customer::Card() const {
  if (!creditCard_) creditCard_ = automation::New<::pellamor::CreditCard>();
  return creditCard_;
}

Ref<CreditCard> Customer::CreditCard() const {
  RequireVersion(FwXML(3));
  return Card();
}

Ref<Object> Customer::CustomFields() const { return fields_.Custom(); }

Ref<Object> Customer::ApplicationFields() const { return fields_.Application(); }

bool Customer::SaveDataExtensions(const std::string& ListOrTxnId) { return fields_.Commit(ListOrTxnId); }

// ---- Reading and writing ----

void Customer::ParseRet(const xmldom::Node& element) {
  static const record::Parser<Customer> parser(CustomerTable::RetReaders, "Customer");
  parser.Read(*this, element);
  BillTo()->SetObjectState(foObjectStateClean);
  ShipTo()->SetObjectState(foObjectStateClean);
  Card()->SetObjectState(foObjectStateClean);
  SetObjectState(foObjectStateClean);
  creditLimitSet_ = false;
}

void Customer::MarkLoadedAsNew() {
  SetObjectState(foObjectStateNew);
  BillTo()->SetObjectState(foObjectStateNew);
  ShipTo()->SetObjectState(foObjectStateNew);
}

// ---- Validation and copies ----

// Field by field, as the source's public getters give them; the card comes
// from the source's own card, so a copy never stops halfway on the version
// that the card's public getter asks for.
void Customer::Copy(const Ref<Customer>& FromCustomer) {
  const Customer& from = *FromCustomer;
  accountNumber_ = from.accountNumber_;
  altContact_ = from.altContact_;
  altPhone_ = from.altPhone_;
  balance_ = from.balance_;
  from.BillTo()->CopyAddress(BillTo());
  companyName_ = from.companyName_;
  contact_ = from.contact_;
  creditLimit_ = from.creditLimit_;
  customerType_->SetFullName(from.customerType_->FullName());
  email_ = from.email_;
  fax_ = from.fax_;
  firstName_ = from.firstName_;
  isActive_ = from.isActive_;
  jobDescription_ = from.jobDescription_;
  jobEndDate_ = from.jobEndDate_;
  jobProjectedEndDate_ = from.jobProjectedEndDate_;
  jobs_->Clear();
  automation::ForEach(*from.jobs_, [&](const automation::Variant& entry) {
    const Ref<pmListObjectRef> job = entry.AsObject().As<pmListObjectRef>();
    jobs_->Add(job->FullName(), foListCustomers, job->ListID());
  });
  jobStartDate_ = from.jobStartDate_;
  jobStatus_ = from.jobStatus_;
  jobType_->SetFullName(from.jobType_->FullName());
  lastName_ = from.lastName_;
  middleName_ = from.middleName_;
  name_ = from.name_;
  notes_ = from.notes_;
  openingBalance_ = from.openingBalance_;
  openingBalanceDate_ = from.openingBalanceDate_;
  parent_->SetFullName(from.parent_->FullName());
  phone_ = from.phone_;
  resaleNumber_ = from.resaleNumber_;
  salesRep_->SetFullName(from.salesRep_->FullName());
  salesTaxCode_->SetFullName(from.salesTaxCode_->FullName());
  salesTaxItem_->SetFullName(from.salesTaxItem_->FullName());
  salutation_ = from.salutation_;
  from.ShipTo()->CopyAddress(ShipTo());
  sublevel_ = from.sublevel_;
  terms_->SetFullName(from.terms_->FullName());
  totalBalance_ = from.totalBalance_;
  userData_ = from.userData_;
  SetObjectState(from.ObjectState());
  paymentMethod_->SetFullName(from.paymentMethod_->FullName());
  Card()->CopyFrom(*from.Card());
}

Ref<Customer> Customer::Clone() const {
  const Ref<Customer> clone = automation::New<Customer>();
  clone->Copy(Ref<Customer>(const_cast<Customer*>(this)));
  return clone;
}

// ---- Late-bound members, in slot order ----

const automation::MemberTable* Customer::Members() const noexcept {
  using namespace automation;
  using T = CustomerTable;
  using R = Reference;
  static const MemberTable table("Customer", {
      Get<&Customer::CustomFields>("CustomFields"),
      Get<&Customer::ApplicationFields>("ApplicationFields"),
      Method<&Customer::SaveDataExtensions>("SaveDataExtensions"),
      Method<&Customer::Clone>("Clone"),
      Method<&Customer::Copy>("Copy"),
      Get<&Customer::ObjectState>("ObjectState"),
      record::Get<&T::ListID>(),
      Default(record::Get<&T::Name>()),
      Get<&Customer::CollectionKey>("CollectionKey"),
      Get<&Customer::Errors>("Errors"),
      Set<&Customer::SetUserData>("UserData"),
      record::Let<&T::UserData>(),
      record::Get<&T::UserData>(),
      record::Let<&T::IsActive>(),
      record::Get<&T::IsActive>(),
      record::Get<&T::TimeCreated>(),
      record::Get<&T::TimeModified>(),
      record::Get<&T::EditSequence>(),
      Get<&Customer::Parent>("Parent"),
      Get<&Customer::Jobs>("Jobs"),
      Get<&Customer::FullName>("FullName"),
      record::Get<&T::Sublevel>(),
      Get<&Customer::ReferenceNameOf<R::CustomerType>>("CustomerType"),
      Let<&Customer::SetReferenceNameOf<R::CustomerType>>("CustomerType"),
      Get<&Customer::ReferenceNameOf<R::Terms>>("Terms"),
      Let<&Customer::SetReferenceNameOf<R::Terms>>("Terms"),
      Get<&Customer::ReferenceNameOf<R::SalesRep>>("SalesRep"),
      Let<&Customer::SetReferenceNameOf<R::SalesRep>>("SalesRep"),
      Get<&Customer::ReferenceNameOf<R::SalesTaxCode>>("SalesTaxCode"),
      Let<&Customer::SetReferenceNameOf<R::SalesTaxCode>>("SalesTaxCode"),
      Get<&Customer::ReferenceNameOf<R::SalesTaxItem>>("SalesTaxItem"),
      Let<&Customer::SetReferenceNameOf<R::SalesTaxItem>>("SalesTaxItem"),
      record::Get<&T::Balance>(),
      record::Let<&T::OpeningBalance>(),
      record::Get<&T::OpeningBalance>(),
      record::Let<&T::OpeningBalanceDate>(),
      record::Get<&T::OpeningBalanceDate>(),
      record::Get<&T::TotalBalance>(),
      record::Let<&T::ResaleNumber>(),
      record::Get<&T::ResaleNumber>(),
      Let<&Customer::SetCreditLimit>("CreditLimit"),
      record::Get<&T::CreditLimit>(),
      record::Get<&T::Notes>(),
      Get<&Customer::BillTo>("BillTo"),
      Get<&Customer::ShipTo>("ShipTo"),
      record::Let<&T::CompanyName>(),
      record::Get<&T::CompanyName>(),
      record::Let<&T::Salutation>(),
      record::Get<&T::Salutation>(),
      record::Let<&T::FirstName>(),
      record::Get<&T::FirstName>(),
      record::Let<&T::MiddleName>(),
      record::Get<&T::MiddleName>(),
      record::Let<&T::LastName>(),
      record::Get<&T::LastName>(),
      record::Let<&T::Phone>(),
      record::Get<&T::Phone>(),
      record::Let<&T::AltPhone>(),
      record::Get<&T::AltPhone>(),
      record::Let<&T::Fax>(),
      record::Get<&T::Fax>(),
      record::Let<&T::Email>(),
      record::Get<&T::Email>(),
      record::Let<&T::Contact>(),
      record::Get<&T::Contact>(),
      record::Let<&T::AltContact>(),
      record::Get<&T::AltContact>(),
      record::Let<&T::AccountNumber>(),
      record::Get<&T::AccountNumber>(),
      record::Let<&T::JobStartDate>(),
      record::Get<&T::JobStartDate>(),
      record::Let<&T::JobProjectedEndDate>(),
      record::Get<&T::JobProjectedEndDate>(),
      record::Let<&T::JobEndDate>(),
      record::Get<&T::JobEndDate>(),
      record::Let<&T::JobDescription>(),
      record::Get<&T::JobDescription>(),
      Get<&Customer::ReferenceNameOf<R::JobType>>("JobType"),
      Let<&Customer::SetReferenceNameOf<R::JobType>>("JobType"),
      record::Let<&T::JobStatus>(),
      record::Get<&T::JobStatus>(),
      Get<&Customer::CreditCard>("CreditCard"),
      Get<&Customer::ReferenceNameOf<R::PaymentMethod>>("PaymentMethod"),
      Let<&Customer::SetReferenceNameOf<R::PaymentMethod>>("PaymentMethod"),
      record::Let<&T::Notes>(),
      Method<&Customer::Validate>("Validate"),
  });
  return &table;
}

}  // namespace pellamor
