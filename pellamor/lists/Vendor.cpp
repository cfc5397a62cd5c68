#include "pellamor/lists/Vendor.h"

#include "pellamor/base/Address.h"
#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/NotYetAvailable.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/NameRecordParts.h"
#include "pellamor/transactions/txnLinkedTransactions.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Text.h"

namespace pellamor {

using automation::Object;
using automation::Ref;

namespace {

// The element under which each reference travels, in the order of Vendor::Reference.
constexpr std::string_view kReferenceTags[] = {"VendorTypeRef", "TermsRef"};

}  // namespace

struct VendorTable : record::Table<Vendor> {
  using V = Vendor;
  static constexpr SetterRule kFromFwXML1 = SetterRule::Gated(FwXML(1));
  static constexpr SetterRule kFromFwXML3 = SetterRule::Gated(FwXML(3));
  // Below every version: never refused, but a Clean vendor becomes Dirty.
  static constexpr SetterRule kAlways = SetterRule::Gated(FwXML(0));
  // Add-only in effect: no session reaches this version.
  static constexpr SetterRule kWhileNew = SetterRule::Gated(FwXML(99));

  static constexpr Field ListID = Field::Property("ListID", &V::listID_);
  static constexpr Field TimeCreated = Field::Property("TimeCreated", &V::timeCreated_);
  static constexpr Field TimeModified = Field::Property("TimeModified", &V::timeModified_);
  static constexpr Field EditSequence = Field::Property("EditSequence", &V::editSequence_);
  static constexpr Field Name = Field::Property("Name", &V::name_, kFromFwXML1);
  static constexpr Field IsActive = Field::Property("IsActive", &V::isActive_);
  static constexpr Field UserData = Field::Property("UserData", &V::userData_, SetterRule::Plain());
  static constexpr Field CompanyName = Field::Property("CompanyName", &V::companyName_, kFromFwXML1);
  static constexpr Field Salutation = Field::Property("Salutation", &V::salutation_, kFromFwXML1);
  static constexpr Field FirstName = Field::Property("FirstName", &V::firstName_, kFromFwXML1);
  static constexpr Field MiddleName = Field::Property("MiddleName", &V::middleName_, kFromFwXML1);
  static constexpr Field LastName = Field::Property("LastName", &V::lastName_, kFromFwXML1);
  static constexpr Field Suffix = Field::Value("Suffix", &V::suffix_);
  static constexpr Field Phone = Field::Property("Phone", &V::phone_, kFromFwXML1);
  static constexpr Field Mobile = Field::Value("Mobile", &V::mobile_);
  static constexpr Field Pager = Field::Value("Pager", &V::pager_);
  static constexpr Field AltPhone = Field::Property("AltPhone", &V::altPhone_, kFromFwXML1);
  static constexpr Field Fax = Field::Property("Fax", &V::fax_, kFromFwXML1);
  static constexpr Field Email = Field::Property("Email", &V::email_, kFromFwXML1);
  static constexpr Field Contact = Field::Property("Contact", &V::contact_, kFromFwXML1);
  static constexpr Field AltContact = Field::Property("AltContact", &V::altContact_, kFromFwXML1);
  static constexpr Field NameOnCheck = Field::Property("NameOnCheck", &V::nameOnCheck_, kFromFwXML1);
  static constexpr Field Notes = Field::Property("Notes", &V::notes_, kFromFwXML3);
  static constexpr Field AppendNotes = Field::Property("AppendNotes", &V::appendNotes_, kAlways);
  static constexpr Field AccountNumber = Field::Property("AccountNumber", &V::accountNumber_, kFromFwXML1);
  // Amounts read as StrToCurrency reads them, whatever the user's locale.
  static constexpr Field CreditLimit = Field::Property("CreditLimit", &V::creditLimit_, kFromFwXML3);
  static constexpr Field TaxId = Field::Property("TaxId", &V::taxId_, kFromFwXML3).Element("VendorTaxIdent");
  static constexpr Field EligibleFor1099 =
      Field::Property("EligibleFor1099", &V::eligibleFor1099_, kFromFwXML1).Element("IsVendorEligibleFor1099");
  static constexpr Field Balance = Field::Property("Balance", &V::balance_, kWhileNew);
  static constexpr Field OpeningBalance =
      Field::Property("OpeningBalance", &V::openingBalance_, kWhileNew).Element("OpenBalance");
  static constexpr Field OpeningBalanceDate =
      Field::Property("OpeningBalanceDate", &V::openingBalanceDate_, kWhileNew).Element("OpenBalanceDate");

  // ---- What the tables cannot say ----

  template <Vendor::Reference R> static void WriteRef(const Vendor& vendor, xmlBldr& builder) {
    std::string tag(kReferenceTags[static_cast<size_t>(R)]);
    (R == Vendor::Reference::VendorType ? vendor.vendorType_ : vendor.terms_)->ToXML(builder, tag);
  }
  template <Vendor::Reference R> static void ReadRef(Vendor& vendor, const xmldom::Node& element) {
    (R == Vendor::Reference::VendorType ? vendor.vendorType_ : vendor.terms_)->FromDom(element);
  }
  static void WriteAddress(const Vendor& vendor, xmlBldr& builder) {
    WriteAddressAggregate(*vendor.address_, "VendorAddress", builder);
  }
  static void ReadAddress(Vendor& vendor, const xmldom::Node& element) { vendor.address_->FromDom(element); }
  static void ReadDataExtRet(Vendor& vendor, const xmldom::Node& element) { ParseDataExtRet(vendor, element); }

  static bool CreditLimitAboveZero(const Vendor& vendor) { return vendor.creditLimit_ > automation::Currency(); }
  static bool OpeningBalanceGiven(const Vendor& vendor) { return vendor.openingBalance_ != automation::Currency(); }
  static bool FromFwXML3(const Vendor&) { return SessionReaches(FwXML(3)); }
  static bool CreditLimitFromFwXML3(const Vendor& vendor) {
    return FromFwXML3(vendor) && CreditLimitAboveZero(vendor);
  }

  using R = Vendor::Reference;

  static constexpr Step AddBody[] = {
      Always(Name),
      Always(IsActive),
      UnlessEmpty(CompanyName),
      UnlessEmpty(Salutation),
      UnlessEmpty(FirstName),
      UnlessEmpty(MiddleName),
      UnlessEmpty(LastName),
      UnlessEmpty(Suffix),
      Write(&WriteAddress),
      UnlessEmpty(Phone),
      UnlessEmpty(Mobile),
      UnlessEmpty(Pager),
      UnlessEmpty(AltPhone),
      UnlessEmpty(Fax),
      UnlessEmpty(Email),
      UnlessEmpty(Contact),
      UnlessEmpty(AltContact),
      UnlessEmpty(NameOnCheck),
      UnlessEmpty(Notes),
      UnlessEmpty(AccountNumber),
      Write(&WriteRef<R::VendorType>),
      Write(&WriteRef<R::Terms>),
      Always(CreditLimit).When(&CreditLimitAboveZero),
      UnlessEmpty(TaxId),
      Always(EligibleFor1099).When(InUSEdition),
      Always(OpeningBalance).When(&OpeningBalanceGiven),
      Always(OpeningBalanceDate).When(&OpeningBalanceGiven),
  };

  static constexpr Step ModBody[] = {
      Always(ListID),
      Always(EditSequence),
      Always(Name),
      Always(CompanyName),
      Always(Salutation),
      Always(FirstName),
      Always(MiddleName),
      Always(LastName),
      Write(&WriteAddress),
      Always(Phone),
      Always(AltPhone),
      Always(Fax),
      Always(Email),
      Always(Contact),
      Always(AltContact),
      Always(NameOnCheck),
      Always(AccountNumber),
      Always(Notes).When(&FromFwXML3),
      Write(&WriteRef<R::VendorType>).When(&FromFwXML3),
      Write(&WriteRef<R::Terms>).When(&FromFwXML3),
      Always(CreditLimit).When(&CreditLimitFromFwXML3),
      Always(TaxId).When(&FromFwXML3),
  };

  static constexpr Step RetForm[] = {
      Always(ListID),
      Always(TimeCreated),
      Always(TimeModified),
      Always(EditSequence),
      Always(Name),
      Always(IsActive),
      Always(CompanyName),
      Always(Salutation),
      Always(FirstName),
      Always(MiddleName),
      Always(LastName),
      Always(Suffix),
      Write(&WriteAddress),
      Always(Phone),
      Always(Mobile),
      Always(Pager),
      Always(AltPhone),
      Always(Fax),
      Always(Email),
      Always(Contact),
      Always(AltContact),
      Always(NameOnCheck),
      Always(Notes),
      Always(AccountNumber),
      Write(&WriteRef<R::VendorType>),
      Write(&WriteRef<R::Terms>),
      Always(CreditLimit),
      Always(TaxId),
      Always(EligibleFor1099),
      Always(Balance),
      UnlessEmpty(UserData),
  };

  static constexpr Reader RetReaders[] = {
      Reads(AccountNumber),
      Reads(AltContact),
      Reads(AltPhone),
      Reads(AppendNotes),
      Reads(Balance),
      Reads(CompanyName),
      Reads(Contact),
      Reads(CreditLimit),
      Reads(EditSequence),
      Reads(Email),
      Reads("VendorTypeRef", &ReadRef<R::VendorType>),
      Reads("VendorAddress", &ReadAddress),
      Reads(Fax),
      Reads(FirstName),
      Reads(IsActive),
      Reads(EligibleFor1099),
      Reads(LastName),
      Reads(ListID),
      Reads(MiddleName),
      Reads(Mobile),
      Reads(Name),
      Reads(NameOnCheck),
      Reads(Notes),
      Reads(OpeningBalance),
      Reads(OpeningBalanceDate),
      Reads(Pager),
      Reads(Phone),
      Reads(Salutation),
      Reads(Suffix),
      Reads(TimeCreated),
      Reads(TimeModified),
      Reads(TaxId),
      Reads("TermsRef", &ReadRef<R::Terms>),
      Reads(UserData),
      Reads("DataExtRet", &ReadDataExtRet),
  };

  // ---- Validation: one entry per failed check, in this order ----

  static void CheckAddress(Vendor& vendor) { vendor.address_->ValidateInto("Address", *vendor.Errors()); }
  static void CheckVendorType(Vendor& vendor) {
    if (automation::CharCount(vendor.vendorType_->FullName()) > 159)
      vendor.Errors()->Add(errors::VendorTypeTooLong, "Vendor Type: Full Name");
  }
  static void CheckTerms(Vendor& vendor) {
    if (automation::CharCount(vendor.terms_->FullName()) > 31)
      vendor.Errors()->Add(errors::TermsRefTooLong, "TermsRef: Full Name");
  }
  // A 1099 vendor needs a tax ID and an address to report to.
  static void Check1099(Vendor& vendor) {
    if (vendor.eligibleFor1099_ && (vendor.taxId_.empty() || vendor.address_->IsEmpty()))
      vendor.Errors()->Add(errors::Vendor1099NeedsAddressAndTaxID, "Eligible For 1099");
  }

  static constexpr Check Checks[] = {
      Check::Name(Name, 41, errors::NameTooLong),
      Check::Length("Company Name", CompanyName, 41, errors::VendorNameTooLong),
      Check::Length("Salutation", Salutation, 15, errors::SalutationTooLong),
      Check::Length("First Name", FirstName, 25, errors::FirstLastNameTooLong),
      Check::Length("Middle Name", MiddleName, 5, errors::MiddleNameTooLong),
      Check::Length("Last Name", LastName, 25, errors::FirstLastNameTooLong),
      Check::Rule(&CheckAddress),
      Check::Length("Phone", Phone, 21, errors::PhoneTooLong),
      Check::Length("Alt Phone", AltPhone, 21, errors::PhoneTooLong),
      Check::Length("Fax", Fax, 21, errors::PhoneTooLong),
      Check::Length("Email", Email, 99, errors::EmailTooLong),
      Check::Length("Contact", Contact, 41, errors::ContactNameTooLong),
      Check::Length("Alt Contact", AltContact, 41, errors::ContactNameTooLong),
      Check::Length("Name On Check", NameOnCheck, 41, errors::NameOnCheckTooLong),
      Check::Length("Account Number", AccountNumber, 99, errors::CustomerAccountNumberTooLong),
      Check::Rule(&CheckVendorType),
      Check::Rule(&CheckTerms),
      Check::Length("Tax ID", TaxId, 15, errors::VendorTaxIDTooLong),
      Check::Length("Notes", Notes, 4095, errors::NotesTooLong),
      Check::Rule(&Check1099),
  };
};

// ---- Creation and references ----

Vendor::Vendor()
    : ListRecord(foObjectTypeVendor, NewRecordKey::Pending, record::TablesOf<Vendor, VendorTable>()),
      vendorType_(NewListObjectRef(foListVendorTypes)),
      terms_(NewListObjectRef(foListTerms)),
      address_(automation::New<::pellamor::Address>()) {}

Vendor::~Vendor() = default;

Ref<Address> Vendor::Address() const { return address_; }

std::string Vendor::ReferenceName(Reference which) const {
  return (which == Reference::VendorType ? vendorType_ : terms_)->FullName();
}

void Vendor::SetReferenceName(Reference which, const std::string& FullName) {
  Admit(VendorTable::kFromFwXML3);
  (which == Reference::VendorType ? vendorType_ : terms_)->SetFullName(FullName);
}

// ---- Setters ----

void Vendor::SetCompanyName(const std::string& value) { record::Assign(*this, VendorTable::CompanyName, value); }
void Vendor::SetFirstName(const std::string& value) { record::Assign(*this, VendorTable::FirstName, value); }
void Vendor::SetPhone(const std::string& value) { record::Assign(*this, VendorTable::Phone, value); }
void Vendor::SetNotes(const std::string& value) { record::Assign(*this, VendorTable::Notes, value); }
void Vendor::SetAppendNotes(const std::string& value) { record::Assign(*this, VendorTable::AppendNotes, value); }
void Vendor::SetTaxId(const std::string& value) { record::Assign(*this, VendorTable::TaxId, value); }
void Vendor::SetEligibleFor1099(bool value) { record::Assign(*this, VendorTable::EligibleFor1099, value); }
void Vendor::SetCreditLimit(automation::Currency value) { record::Assign(*this, VendorTable::CreditLimit, value); }
void Vendor::SetBalance(automation::Currency value) { record::Assign(*this, VendorTable::Balance, value); }
void Vendor::SetOpeningBalance(automation::Currency value) {
  record::Assign(*this, VendorTable::OpeningBalance, value);
}

// ---- Custom fields ----

Ref<Object> Vendor::CustomFields() const { return fields_.Custom(); }

Ref<Object> Vendor::ApplicationFields() const { return fields_.Application(); }

bool Vendor::SaveDataExtensions(const std::string& ListOrTxnId) { return fields_.Commit(ListOrTxnId); }

// ---- Reading and writing ----

// A response without an address still leaves the address Clean.
void Vendor::ParseRet(const xmldom::Node& element) {
  static const record::Parser<Vendor> parser(VendorTable::RetReaders, "Vendor");
  parser.Read(*this, element);
  address_->SetObjectState(foObjectStateClean);
  SetObjectState(foObjectStateClean);
}

void Vendor::MarkLoadedAsNew() {
  SetObjectState(foObjectStateNew);
  address_->SetObjectState(foObjectStateNew);
}

ListRecord::CommitRequest Vendor::RequestAtCommit() const {
  if (StoredState() != foObjectStateClean) return ListRecord::RequestAtCommit();
  switch (address_->ObjectState()) {
    case foObjectStateDirty:
      return CommitRequest::Modify;
    case foObjectStateNew:
    case foObjectStateClean:
      return CommitRequest::None;
  }
  RaiseLibError(ClassName(), errors::UnknownChildObjectState);
}

// ---- Validation and copies ----

void Vendor::Copy(const Ref<Vendor>& From) {
  const Vendor& from = *From;
  accountNumber_ = from.accountNumber_;
  from.address_->CopyAddress(address_);
  altContact_ = from.altContact_;
  altPhone_ = from.altPhone_;
  appendNotes_ = from.appendNotes_;
  balance_ = from.balance_;
  AdoptKey(from.CollectionKey());
  companyName_ = from.companyName_;
  contact_ = from.contact_;
  creditLimit_ = from.creditLimit_;
  editSequence_ = from.editSequence_;
  eligibleFor1099_ = from.eligibleFor1099_;
  email_ = from.email_;
  fax_ = from.fax_;
  firstName_ = from.firstName_;
  isActive_ = from.isActive_;
  lastName_ = from.lastName_;
  listID_ = from.listID_;
  middleName_ = from.middleName_;
  name_ = from.name_;
  nameOnCheck_ = from.nameOnCheck_;
  notes_ = from.notes_;
  SetObjectState(from.ObjectState());
  openingBalance_ = from.openingBalance_;
  openingBalanceDate_ = from.openingBalanceDate_;
  phone_ = from.phone_;
  salutation_ = from.salutation_;
  taxId_ = from.taxId_;
  terms_->SetFullName(from.terms_->FullName());
  timeCreated_ = from.timeCreated_;
  timeModified_ = from.timeModified_;
  vendorType_->SetFullName(from.vendorType_->FullName());
}

Ref<Vendor> Vendor::Clone() const {
  const Ref<Vendor> clone = automation::New<Vendor>();
  clone->Copy(Ref<Vendor>(const_cast<Vendor*>(this)));
  return clone;
}

// ---- Open bills and credits ----

int32_t Vendor::GetBillsAndCredits(const std::string& APAccount) {
  RequireVersion(FwXML(2));
  Errors()->Clear();
  if (!builder_) builder_ = automation::New<xmlBldr>();
  builder_->NewClear();
  builder_->OpenAggregateOnly("BillToPayQueryRq");
  builder_->OpenAggregateOnly("PayeeEntityRef");
  builder_->CreateElement("FullName", FullName());
  builder_->EndAggregate("PayeeEntityRef");
  if (!APAccount.empty()) {
    builder_->OpenAggregateOnly("APAccountRef");
    builder_->CreateElement("FullName", APAccount);
    builder_->EndAggregate("APAccountRef");
  }
  builder_->EndAggregate("BillToPayQueryRq");
  const xmldom::Document response = builder_->NewSendRequest();

  openCredits_ = automation::New<txnLinkedTransactions>();
  openBills_ = automation::New<txnLinkedTransactions>();
  const xmldom::Node root = response.DocumentElement();
  const xmldom::Node messages = root ? root.FirstChild() : xmldom::Node();
  const xmldom::Node queryResponse = messages ? messages.FirstChild() : xmldom::Node();
  for (xmldom::Node ret = queryResponse ? queryResponse.FirstChild() : xmldom::Node(); ret; ret = ret.NextSibling()) {
    const xmldom::Node entry = ret.FirstChild();
    if (!entry) continue;
    (entry.BaseName() == "BillToPay" ? openBills_ : openCredits_)->AddFromDom(entry);
  }
  return 0;
}

const Ref<txnLinkedTransactions>& Vendor::ReadBillsAndCredits(const Ref<txnLinkedTransactions>& held) const {
  RequireVersion(FwXML(2));
  if (!openCredits_) throw errors::BillsAndCreditsNotRead.Error("Pellamor");
  return held;
}

Ref<txnLinkedTransactions> Vendor::OpenBills() const { return ReadBillsAndCredits(openBills_); }
Ref<txnLinkedTransactions> Vendor::OpenCredits() const { return ReadBillsAndCredits(openCredits_); }

Ref<Object> Vendor::Payment() const { RaiseNotYetAvailable("Payment"); }

int32_t Vendor::AddPaymentForPosting() { RaiseNotYetAvailable("AddPaymentForPosting"); }

// ---- Late-bound members, in slot order ----

const automation::MemberTable* Vendor::Members() const noexcept {
  using namespace automation;
  using T = VendorTable;
  using R = Reference;
  static const MemberTable table("Vendor", {
      Get<&Vendor::CustomFields>("CustomFields"),
      Get<&Vendor::ApplicationFields>("ApplicationFields"),
      Method<&Vendor::SaveDataExtensions>("SaveDataExtensions"),
      Get<&Vendor::ObjectType>("ObjectType"),
      Get<&Vendor::ObjectState>("ObjectState"),
      record::Get<&T::ListID>(),
      Default(record::Get<&T::Name>()),
      Get<&Vendor::CollectionKey>("CollectionKey"),
      Get<&Vendor::Errors>("Errors"),
      Set<&Vendor::SetUserData>("UserData"),
      record::Let<&T::UserData>(),
      record::Get<&T::UserData>(),
      record::Get<&T::IsActive>(),
      record::Get<&T::TimeCreated>(),
      record::Get<&T::TimeModified>(),
      record::Get<&T::EditSequence>(),
      Get<&Vendor::FullName>("FullName"),
      record::Let<&T::EligibleFor1099>(),
      record::Get<&T::EligibleFor1099>(),
      Get<&Vendor::ReferenceNameOf<R::VendorType>>("VendorType"),
      Let<&Vendor::SetReferenceNameOf<R::VendorType>>("VendorType"),
      Get<&Vendor::ReferenceNameOf<R::Terms>>("Terms"),
      Let<&Vendor::SetReferenceNameOf<R::Terms>>("Terms"),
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
      record::Let<&T::NameOnCheck>(),
      record::Get<&T::NameOnCheck>(),
      record::Let<&T::Notes>(),
      record::Get<&T::Notes>(),
      record::Let<&T::AppendNotes>(),
      record::Get<&T::AppendNotes>(),
      record::Let<&T::AccountNumber>(),
      record::Get<&T::AccountNumber>(),
      record::Let<&T::CreditLimit>(),
      record::Get<&T::CreditLimit>(),
      record::Let<&T::TaxId>(),
      record::Get<&T::TaxId>(),
      record::Let<&T::Balance>(),
      record::Get<&T::Balance>(),
      record::Let<&T::OpeningBalance>(),
      record::Get<&T::OpeningBalance>(),
      record::Let<&T::OpeningBalanceDate>(),
      record::Get<&T::OpeningBalanceDate>(),
      Get<&Vendor::Address>("Address"),
      Method<&Vendor::Copy>("Copy"),
      Method<&Vendor::Clone>("Clone"),
      Method<&Vendor::GetBillsAndCredits>("GetBillsAndCredits"),
      Get<&Vendor::HaveOpenBillsAndCredits>("HaveOpenBillsAndCredits"),
      Get<&Vendor::OpenCredits>("OpenCredits"),
      Get<&Vendor::OpenBills>("OpenBills"),
      Get<&Vendor::Payment>("Payment"),
      Method<&Vendor::AddPaymentForPosting>("AddPaymentForPosting"),
      Method<&Vendor::XMLQueryRs>("XMLQueryRs"),
      Method<&Vendor::Validate>("Validate"),
  });
  return &table;
}

}  // namespace pellamor
