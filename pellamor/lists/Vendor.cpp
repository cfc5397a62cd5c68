/*
 * Describes a vendor to the shared record engine through tables and adds by hand what tables
 * cannot express. VendorTable lists the fields, the steps of the add and modify bodies and of the
 * saved form, and the checks; the constructor passes all of it to NameRecord. GetBillsAndCredits
 * must run before OpenBills or OpenCredits, which return the collections it filled. A bill payment
 * has its own small cycle: Payment makes one and holds it, and AddPaymentForPosting hands it to
 * the company and lets it go.
 */
#include "pellamor/lists/Vendor.h"

#include "pellamor/base/Address.h"
#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/ResponseRows.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/txnLinkedTransactions.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/NotYetAvailable.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Fields.h"
#include "pellamor/lists/NameRecordTable.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Text.h"

namespace pellamor {

using automation::Object;
using automation::Ref;

// A copy keeps its own UserData.
template <> inline constexpr record::IdentityCopy record::kIdentityCopy<Vendor> = record::IdentityCopy::KeepsUserData;

// Vendor names this struct as a friend, which lets the fields point at private data members and
// the checks read them. Names used below without a declaration here, such as Terms and
// CreditLimit, come from NameRecordTable.
struct VendorTable : NameRecordTable<Vendor> {
  using V = Vendor;

  // No setter rule is given, and the late-bound table offers this property for reading only. The
  // Add of the Vendors list stores the flag through SetIsActive instead.
  static constexpr Field IsActive = Field::Property(Keys::IsActive, ActiveFlag);
  static constexpr Field NameOnCheck = Field::Property(Keys::NameOnCheck, &V::nameOnCheck_, Setter::From(FwXML(1)));
  // Notes, TaxId and VendorType have setters that start at FwXML 3, and their steps in ModBody
  // carry the same gate. Keep the two in line when either changes.
  static constexpr Field Notes = Field::Property(Keys::Notes, TextValue, Setter::From(FwXML(3)));
  static constexpr Field AppendNotes = Field::Property(Keys::AppendNotes, &V::appendNotes_, Setter::AnyVersion);
  // The property and its XML element have different names, so Element gives the one used in the
  // XML. EligibleFor1099 does the same.
  static constexpr Field TaxId =
      Field::Property(Keys::TaxId, &V::taxId_, Setter::From(FwXML(3))).Element("VendorTaxIdent");
  static constexpr Field EligibleFor1099 =
      Field::Property(Keys::EligibleFor1099, &V::eligibleFor1099_, Setter::From(FwXML(1)))
          .Element("IsVendorEligibleFor1099");
  static constexpr Field Balance = Field::Property(Keys::Balance, AmountValue, Setter::WhileNew);

  static constexpr Field VendorType =
      Field::Reference(Keys::VendorType, "VendorTypeRef", &V::vendorType_, foListVendorTypes, Setter::From(FwXML(3)));

  // A changed address leaves the vendor Clean; its commit sends a modify.
  static constexpr Field Address =
      Field::Part({}, "VendorAddress", &V::address_, ::pellamor::Address::kPartKind).SendsModify();

  // ---- What the tables cannot say ----

  static void ReadDataExtRet(Vendor& vendor, const RowNode& element) { ParseDataExtRet(vendor, element); }

  // A default Currency is zero, so a limit of zero or below is left out of both the add and the
  // modify body.
  static bool CreditLimitAboveZero(const Vendor& vendor) { return vendor.CreditLimit() > automation::Currency(); }
  // Any amount other than zero counts as given, so -50 is sent and 0 is not. The same test guards
  // the opening balance date, which means that a date without a balance is not sent.
  static bool OpeningBalanceGiven(const Vendor& vendor) {
    return vendor.OpeningBalance() != automation::Currency();
  }

  // clang-format off
  static constexpr Step AddBody[] = {
      Always(Name),
      Always(IsActive),
      Steps(AddName),
      Always(Address),
      Steps(AddPhones),
      UnlessEmpty(AltContact),
      UnlessEmpty(NameOnCheck),
      UnlessEmpty(Notes),
      UnlessEmpty(AccountNumber),
      Own(VendorType),
      Own(Terms),
      Always(CreditLimit).When(&CreditLimitAboveZero),
      UnlessEmpty(TaxId),
      Always(EligibleFor1099).When(InUSEdition),
      Always(OpeningBalance).When(&OpeningBalanceGiven),
      Always(OpeningBalanceDate).When(&OpeningBalanceGiven),
  };
  // clang-format on

  // clang-format off
  static constexpr Step ModBody[] = {
      Always(ListID),
      Always(EditSequence),
      Always(Name),
      Steps(ModName),
      Always(Address),
      Steps(ModPhones),
      Always(AltContact),
      Always(NameOnCheck),
      Always(AccountNumber),
      Always(Notes).From(FwXML(3)),
      Own(VendorType).From(FwXML(3)),
      Own(Terms).From(FwXML(3)),
      Always(CreditLimit).From(FwXML(3)).When(&CreditLimitAboveZero),
      Always(TaxId).From(FwXML(3)),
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
      Steps(SavedName),
      Always(Address),
      Steps(SavedPhones),
      Always(AltContact),
      Always(NameOnCheck),
      Always(Notes),
      Always(AccountNumber),
      Own(VendorType),
      Own(Terms),
      Always(CreditLimit),
      Always(TaxId),
      Always(EligibleFor1099),
      Always(Balance),
      UnlessEmpty(UserData),
  };
  // clang-format on

  // Read besides the fields of the saved form.
  // clang-format off
  static constexpr Reader AlsoReads[] = {
      Reads(AppendNotes),
      Reads(OpeningBalance),
      Reads(OpeningBalanceDate),
      Reads("DataExtRet", &ReadDataExtRet).CheckedBy(&CheckDataExtRet),
  };
  // clang-format on

  // ---- Validation: one entry per failed check, in this order ----

  static void CheckVendorType(Vendor& vendor) {
    // The limit is inclusive: a full name of 159 characters passes and one of 160 adds an error.
    // The entry is collected, not raised, so the later checks still get their turn.
    if (automation::CharCount(record::FullNameIn(vendor, VendorType)) > 159)
      vendor.Errors()->Add(errors::VendorTypeTooLong, "Vendor Type: Full Name");
  }
  static void CheckTerms(Vendor& vendor) {
    // Same pattern as the vendor type, with 31 characters as the longest name that passes.
    if (automation::CharCount(record::FullNameIn(vendor, Terms)) > 31)
      vendor.Errors()->Add(errors::TermsRefTooLong, "TermsRef: Full Name");
  }
  // A 1099 vendor needs a tax ID and an address to report to.
  static void Check1099(Vendor& vendor) {
    // One entry covers a missing tax ID, a missing address or both. The address is looked at only
    // when the tax ID is present, because the test stops at the first condition that holds.
    if (vendor.eligibleFor1099_ && (vendor.taxId_.empty() || vendor.Address()->IsEmpty()))
      vendor.Errors()->Add(errors::Vendor1099NeedsAddressAndTaxID, "Eligible For 1099");
  }

  // clang-format off
  static constexpr Check Checks[] = {
      Check::Name(Name, 41, errors::NameTooLong),
      Check::Length("Company Name", CompanyName, 41, errors::VendorNameTooLong),
      Check::Group(NameChecks),
      Check::Part("Address", Address),
      Check::Group(PhoneAndContactChecks),
      Check::Length("Name On Check", NameOnCheck, 41, errors::NameOnCheckTooLong),
      AccountNumberLength,
      Check::Rule(&CheckVendorType),
      Check::Rule(&CheckTerms),
      Check::Length("Tax ID", TaxId, 15, errors::VendorTaxIDTooLong),
      Check::Length("Notes", Notes, 4095, errors::NotesTooLong),
      Check::Rule(&Check1099),
  };
  // clang-format on
};

// ---- Creation ----

constexpr NameRecordValues kVendorValues = VendorTable::ValuesIn<VendorTable>();

Vendor::Vendor() : NameRecord(kType, record::TablesOf<Vendor, VendorTable>(), kVendorValues) {}

Vendor::~Vendor() = default;

// Inside the class the plain name Address means this method, so the type has to be written with
// its namespace.
Ref<Address> Vendor::Address() const { return record::PartOf<::pellamor::Address>(*this, VendorTable::Address); }

// ---- Copies ----

// The fields and the address from the table (the address through its
// setters), the source's key, then its state.
void Vendor::Copy(const Ref<Vendor>& From) {
  const Vendor& from = record::SourceOf(From, ClassName());
  CopyFields(from);
  AdoptKey(from.CollectionKey());
  // The state comes last so that it replaces whatever state the copying above left behind; a copy
  // of a Clean vendor ends up Clean.
  SetObjectState(from.ObjectState());
}

Ref<Vendor> Vendor::Clone() const { return record::CloneOf(*this); }

// ---- Open bills and credits ----

int32_t Vendor::GetBillsAndCredits(const std::string& APAccount) {
  // The version is checked before the errors are cleared, so a refused call leaves the earlier
  // errors in place.
  RequireVersion(FwXML(2));
  Errors()->Clear();
  // The builder is made on the first call and reused; NewClear then empties it, so nothing of the
  // previous request gets into this one.
  if (!builder_) builder_ = automation::New<xmlBldr>();
  builder_->NewClear();
  builder_->OpenAggregateOnly("BillToPayQueryRq");
  builder_->OpenAggregateOnly("PayeeEntityRef");
  builder_->CreateElement("FullName", FullName());
  builder_->EndAggregate("PayeeEntityRef");
  // An empty account name leaves the filter out, and the query then covers the vendor's bills and
  // credits under every account.
  if (!APAccount.empty()) {
    builder_->OpenAggregateOnly("APAccountRef");
    builder_->CreateElement("FullName", APAccount);
    builder_->EndAggregate("APAccountRef");
  }
  builder_->EndAggregate("BillToPayQueryRq");
  // The old collections are still in place while the request is sent and read, so an exception
  // here leaves the previous result readable.
  const ResponseRows rows = ResponseRows::ReadAnswerTo(*builder_, RowKeyRule::TxnID);

  // Both collections are replaced together, before the answer is examined. A read that finds
  // nothing therefore leaves two empty collections, and HaveOpenBillsAndCredits reports true.
  openCredits_ = automation::New<txnLinkedTransactions>();
  openBills_ = automation::New<txnLinkedTransactions>();
  if (rows.Responses().empty()) return 0;
  // Each BillToPayRet of the one answer holds a bill to pay or a credit to apply.
  for (const ResponseRows::Row& ret : rows.RowsOf(rows.Responses().front())) {
    // The entry sits one level below the row. A row without a child is skipped, a BillToPay child
    // goes to the bills, and a child of another name goes to the credits.
    const RowNode entry = RowNode::OfRow(rows, ret).Child();
    if (!entry) continue;
    (entry.ElementBaseName() == "BillToPay" ? openBills_ : openCredits_)->AddRead(entry);
  }
  return 0;
}

// Shared guard of the two getters. The argument is a reference to the member, so nothing is copied
// until the checks have passed.
const Ref<txnLinkedTransactions>& Vendor::ReadBillsAndCredits(const Ref<txnLinkedTransactions>& held) const {
  RequireVersion(FwXML(2));
  // Testing openCredits_ is enough for both getters, because GetBillsAndCredits sets the two
  // members together.
  if (!openCredits_) throw errors::BillsAndCreditsNotRead.Error("Pellamor");
  return held;
}

// The caller gets its own reference, so a collection already handed out outlives the next
// GetBillsAndCredits, which makes new ones and does not refill the old.
Ref<txnLinkedTransactions> Vendor::OpenBills() const { return ReadBillsAndCredits(openBills_); }
Ref<txnLinkedTransactions> Vendor::OpenCredits() const { return ReadBillsAndCredits(openCredits_); }

// ---- The pending bill payment ----

namespace {

constexpr std::string_view kBillPaymentClass = "Pellamorfw.BillPayment";

}  // namespace

// The payment is kept before its payee is set: a name the company file does
// not know raises from the payee's setter, and the payment stays pending.
Ref<Object> Vendor::Payment() {
  // A pending payment is returned as it stands. Its Payee is not set again, even if the vendor's
  // Name has changed since.
  if (pendingPayment_) return pendingPayment_;
  // Tested before the object is created, so a missing class is reported as not yet available and
  // nothing becomes pending.
  if (!automation::IsClassRegistered(kBillPaymentClass)) RaiseNotYetAvailable("Payment");
  pendingPayment_ = automation::CreateObject(kBillPaymentClass);
  automation::PutProperty(*pendingPayment_, "Payee", Name());
  return pendingPayment_;
}

// Without a company on the thread the call fails, and the payment stays pending.
int32_t Vendor::AddPaymentForPosting() {
  if (!pendingPayment_) return 0;
  const Ref<Object>& company = Session().company;
  if (!company) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "Vendor");
  automation::Invoke(automation::Invoke(company, "BillPayments").ToObject(), "AddPayment", {pendingPayment_});
  // Forgotten only after AddPayment has returned. If that call raises, the payment is still held
  // and posting can be tried again; after success the next read of Payment makes a new one.
  pendingPayment_ = nullptr;
  return 0;
}

// ---- Late-bound members, in slot order ----

const automation::MemberTable* Vendor::Members() const noexcept {
  using namespace automation;
  using T = VendorTable;
  // clang-format off
  static const MemberTable table("Vendor", {
      T::CustomFieldMembers,
      record::members::ObjectType,
      record::members::ObjectState,
      record::members::Identity,
      record::members::UserDataSet,
      record::members::UserData,
      record::Get<&T::IsActive>(),
      record::members::Times,
      record::members::FullName,
      record::Property<&T::EligibleFor1099>(),
      record::PropertyGetFirst<&T::VendorType>(),
      record::PropertyGetFirst<&T::Terms>(),
      T::PersonMembers,
      record::Property<&T::AltContact>(),
      record::Property<&T::NameOnCheck>(),
      record::Property<&T::Notes>(),
      record::Property<&T::AppendNotes>(),
      record::Property<&T::AccountNumber>(),
      record::Property<&T::CreditLimit>(),
      record::Property<&T::TaxId>(),
      record::Property<&T::Balance>(),
      record::Property<&T::OpeningBalance>(),
      record::Property<&T::OpeningBalanceDate>(),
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
      record::members::Validate,
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
