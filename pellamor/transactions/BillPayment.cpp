/*
 * Maps one bill payment to its XML messages and to the members that automation clients see. A
 * static table describes the fields, and step lists built from them write the add body and the
 * saved form, while the setters assign through the same fields. The payment method is the shared
 * switch: it picks the check or card steps of the add body, decides the kind name and is what
 * validation tests. The name setters look a name up before they assign, so a failed lookup leaves
 * the reference as it was.
 */
#include "pellamor/transactions/BillPayment.h"

#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Account.h"
#include "pellamor/transactions/Fields.h"
#include "pellamor/transactions/RowChecks.h"
#include "pellamor/transactions/HeldLinesRow.h"
#include "pellamor/transactions/NamedRecords.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/Clock.h"

namespace pellamor {

namespace {
// The source of the setters' own refusals.
constexpr std::string_view kRaiser = "Pellamor:BillPayment";
}  // namespace

// The payment declares this struct a friend, which lets the table take pointers to its private
// members. A setter rule given to a field here holds for each setter and member entry that goes
// through that field.
struct BillPaymentTable : record::Table<BillPayment> {
  using B = BillPayment;

  // The number is saved and read back, but it has no setter rule and no entry in Members(), and no
  // step of the add body sends it.
  static constexpr Field TxnNumber = Field::Value("TxnNumber", &B::txnNumber_);
  static constexpr Field TxnDate = Field::Property(Keys::TxnDate, &B::txnDate_, Setter::WhileNew);
  static constexpr Field RefNumber = Field::Property(Keys::RefNumber, &B::refNumber_, Setter::WhileNew);
  static constexpr Field Memo = Field::Property(Keys::Memo, &B::memo_, Setter::WhileNew);
  // Clients know this field as Payee, while the XML element is PayeeEntityRef. After a rename the
  // name must be what is sent, since the ListID held before belonged to the old name.
  static constexpr Field Payee =
      Field::Reference(Keys::Payee, "PayeeEntityRef", &B::payee_, foListEntity, Setter::WhileNew).RenameSendsName();
  static constexpr Field APAccount =
      Field::Reference(Keys::APAccount, "APAccountRef", &B::apAccount_, foListAccounts, Setter::WhileNew)
          .RenameSendsName();
  static constexpr Field BankAccount =
      Field::Reference(Keys::BankAccount, "BankAccountRef", &B::bankAccount_, foListAccounts, Setter::WhileNew)
          .RenameSendsName();
  static constexpr Field CreditCardAccount =
      Field::Reference(Keys::CreditCardAccount, "CreditCardAccountRef", &B::creditCardAccount_, foListAccounts,
                       Setter::WhileNew)
          .RenameSendsName();
  // The plain rule has no New gate, so this field and the next two can also be assigned on a
  // stored payment. The change then stays local, as ModBody refuses a modify, but a changed method
  // also changes KindName().
  static constexpr Field PaymentMethod = Field::Property(Keys::PaymentMethod, &B::method_, SetterRule::Plain());
  static constexpr Field Amount = Field::Property(Keys::Amount, &B::amount_, SetterRule::Plain());
  static constexpr Field IsToBePrinted =
      Field::Property(Keys::IsToBePrinted, &B::isToBePrinted_, SetterRule::Plain()).WrittenAs(record::Form::FlagWord);

  // The TxnID read is the payment's key too.
  static void WriteTxnId(const B& payment, xmlBldr& builder) { builder.CreateElement("TxnID", payment.txnId_); }
  // SetCollectionKey writes key_ alone, so key and TxnID can differ until the next TxnID read sets
  // both. That is why WriteTxnId saves txnId_ and not the key.
  static void ReadTxnId(B& payment, const RowNode& element) {
    payment.txnId_ = element.Text();
    payment.key_ = payment.txnId_;
  }
  // The lines are read from AppliedToTxnRet elements; the add body uses the same field but gives
  // its own element name, AppliedToTxnAdd.
  static constexpr Field AppliedTos =
      SharedLinesRow<B, txnAppliedTos, &B::appliedTos_>::FieldOf("AppliedToTxnRet", txnAppliedTo::kLineKind);
  // A check to be printed takes its number when it is printed.
  static void WriteCheckNumber(const B& payment, xmlBldr& builder) {
    // Only one of the two elements goes out: with the print flag set, a refNumber_ of 1042 stays
    // in the record and is not sent.
    if (payment.isToBePrinted_)
      builder.CreateElement("IsToBePrinted", "1");
    else
      builder.CreateElement("RefNumber", payment.refNumber_);
  }
  // IsCheck and IsCard are exact opposites, so one of CheckBody and CardBody is written, never
  // both or neither. A method of 0 counts as a card here, which is why CheckKind has to catch it.
  static bool IsCheck(const B& payment) { return payment.IsCheck(); }
  static bool IsCard(const B& payment) { return !payment.IsCheck(); }
  // The public values have no property on a payment: they are kept apart,
  // so that a query with custom fields still reads it.
  static void ReadDataExtRet(B& payment, const RowNode& element) {
    ParseDataExtRet(payment, element, *payment.fields_.Custom());
  }

  // A card payment sends its number whatever the print flag says, as only the check body looks at
  // the flag. An account set for the other kind stays in the record and is left out of the add.
  static constexpr Step CheckBody[] = {Own(BankAccount), Write(&WriteCheckNumber)};
  static constexpr Step CardBody[] = {Own(CreditCardAccount), Always(RefNumber)};
  // clang-format off
  static constexpr Step AddBody[] = {
      Own(Payee),
      Own(APAccount),
      Always(TxnDate),
      Steps(CheckBody).When(&IsCheck),
      Steps(CardBody).When(&IsCard),
      Always(Memo).From(FwXML(3)),
      Lines(AppliedTos, record::LineBody::Add, "AppliedToTxnAdd"),
  };
  // clang-format on
  // The product keeps a payment as it was added.
  static constexpr Step ModBody[] = {Refuses<&errors::ModRqNotSupported>()};
  // Every field the payment reads, its kind and applied-to transactions
  // included, so that a save file loses nothing.
  // clang-format off
  static constexpr Step RetForm[] = {
      Write(&WriteTxnId),     Always(TimeCreated),     Always(TimeModified),     Always(EditSequence),
      Always(TxnNumber),      Whole(Payee),            Whole(APAccount),         Always(TxnDate),
      Whole(BankAccount),     Whole(CreditCardAccount), Always(Amount),          Always(RefNumber),
      Always(Memo),           Always(IsToBePrinted),   Always(PaymentMethod),
      Lines(AppliedTos, record::LineBody::Saved),
      UnlessEmpty(UserData),
  };
  // TxnID needs a function of its own because one element fills two members. It is a plain copy of
  // text, so its check has nothing to refuse, while custom fields have a check of their own.
  static constexpr Reader AlsoReads[] = {
      Reads("TxnID", &ReadTxnId).CheckedBy(&CannotFail),
      Reads("DataExtRet", &ReadDataExtRet).CheckedBy(&CheckCustomFieldsOf<B::kType>),
      Skips("Address"),
  };
  // clang-format on

  // A payment whose kind was never set would go out as a card payment.
  static void CheckKind(B& payment) {
    // The rule enters its finding in Errors() and does not throw, unlike SetPaymentMethod with the
    // same error. It catches the initial 0, and also a value such as 3 given to TakePaymentMethod,
    // which tests nothing.
    if (payment.method_ != B::kCheck && payment.method_ != B::kCreditCard)
      payment.Errors()->Add(errors::InvalidBillPaymentMethod, "PaymentMethod");
  }
  static constexpr Check Checks[] = {Check::Rule(&CheckKind)};
};

// The date starts as today without a time of day, so an add has one even when no client sets it.
// The applied-to collection is made here because BeforeRead and ReadCommitAnswer dereference it
// without a null test.
BillPayment::BillPayment()
    : RecordOfMembers(kType, NewRecordKey::FullName, record::TablesOf<BillPayment, BillPaymentTable>()),
      txnDate_(winsys::CurrentClock().Now().DatePart()),
      appliedTos_(automation::New<txnAppliedTos>()) {
  appliedTos_->SetOwnerType(foObjectTypeBillPayment);
}

BillPayment::~BillPayment() = default;

void BillPayment::ReadCommitAnswer(const RowRef& row) { ReadKeepingHeldLines(*this, row, *appliedTos_); }

// The collection is emptied in place and not replaced, so a client that took it from
// AppliedToTxns() still holds the payment's own. A response without lines then leaves it empty
// instead of showing those of an earlier read.
void BillPayment::BeforeRead() { appliedTos_->Clear(); }

// Both words must match the names in the collection's kKinds, since its policy uses this result as
// the product type. They are literals, so the view stays valid after the payment is gone.
std::string_view BillPayment::KindName() const noexcept {
  return IsCheck() ? "BillPaymentCheck" : "BillPaymentCreditCard";
}

void BillPayment::SetTxnDate(automation::Date value) { record::Assign(*this, BillPaymentTable::TxnDate, value); }
void BillPayment::SetRefNumber(const std::string& value) {
  record::Assign(*this, BillPaymentTable::RefNumber, value);
}
void BillPayment::SetMemo(const std::string& value) { record::Assign(*this, BillPaymentTable::Memo, value); }

std::string BillPayment::Payee() const { return record::RefOf(*this, BillPaymentTable::Payee).FullName(); }
void BillPayment::SetPayee(const std::string& value) {
  // The lookup runs before the state gate in Assign, so an unknown name raises its own error even
  // on a stored payment. An empty name never reaches Assign: it cannot clear the payee, and it is
  // not refused for the state either.
  if (RecordNamed<pmListObject>(value, foListEntity, errors::EntityDoesNotExist, kRaiser))
    record::Assign(*this, BillPaymentTable::Payee, value);
}

std::string BillPayment::APAccount() const { return record::RefOf(*this, BillPaymentTable::APAccount).FullName(); }
void BillPayment::SetAPAccount(const std::string& value) {
  if (RecordNamed<Account>(value, foListAccounts, errors::InvalidAccount, kRaiser))
    record::Assign(*this, BillPaymentTable::APAccount, value);
}

std::string BillPayment::BankAccount() const {
  return record::RefOf(*this, BillPaymentTable::BankAccount).FullName();
}
// The payment method is not consulted, so account and method may be set in either order.
// BillPayments::Add relies on this, as it sets both accounts before the method.
void BillPayment::SetBankAccount(const std::string& value) {
  if (RecordNamed<Account>(value, foListAccounts, errors::InvalidAccount, kRaiser))
    record::Assign(*this, BillPaymentTable::BankAccount, value);
}

std::string BillPayment::CreditCardAccount() const {
  return record::RefOf(*this, BillPaymentTable::CreditCardAccount).FullName();
}
void BillPayment::SetCreditCardAccount(const std::string& value) {
  if (RecordNamed<Account>(value, foListAccounts, errors::InvalidAccount, kRaiser))
    record::Assign(*this, BillPaymentTable::CreditCardAccount, value);
}

void BillPayment::SetPaymentMethod(int32_t value) {
  // The test comes before the assignment, so a refused value changes nothing: a payment at 2 that
  // is given 3 raises and stays at 2.
  if (value != kCheck && value != kCreditCard) throw errors::InvalidBillPaymentMethod.Error(kRaiser);
  record::Assign(*this, BillPaymentTable::PaymentMethod, value);
}
void BillPayment::SetAmount(automation::Currency value) { record::Assign(*this, BillPaymentTable::Amount, value); }
// The reference number is left alone, so clearing the flag before the add sends the number set
// earlier.
void BillPayment::SetIsToBePrinted(bool value) { record::Assign(*this, BillPaymentTable::IsToBePrinted, value); }

// The table is built on the first call and shared by all payments, so the pointer stays valid.
// Payee, the accounts and PaymentMethod are entered with the class's own setters so that the
// lookups and the value test also run for automation clients.
const automation::MemberTable* BillPayment::Members() const noexcept {
  using namespace automation;
  using S = BillPayment;
  using T = BillPaymentTable;
  // clang-format off
  static const MemberTable table("BillPayment", {
      Get<&S::ApplicationFields>("ApplicationFields"),
      Method<&S::SaveDataExtensions>("SaveDataExtensions"),
      Let<&S::SetCollectionKey>("CollectionKey"),
      record::members::CollectionKey,
      record::members::ObjectState,
      record::members::ObjectType,
      record::members::Errors,
      record::members::UserData,
      Get<&S::TxnId>("TxnId"),
      record::members::TimeCreated,
      record::members::TimeModified,
      record::Property<&T::TxnDate>(),
      Get<&S::TxnState>("TxnState"),
      record::Property<&T::RefNumber>(),
      record::Property<&T::Memo>(),
      record::Get<&T::APAccount>(),
      Let<&S::SetAPAccount>("APAccount"),
      record::Get<&T::PaymentMethod>(),
      Let<&S::SetPaymentMethod>("PaymentMethod"),
      Let<&S::SetPayee>("Payee"),
      record::Get<&T::Payee>(),
      record::Get<&T::BankAccount>(),
      Let<&S::SetBankAccount>("BankAccount"),
      record::Get<&T::CreditCardAccount>(),
      Let<&S::SetCreditCardAccount>("CreditCardAccount"),
      record::Get<&T::Amount>(),
      record::Let<&T::Amount>(),
      record::Get<&T::IsToBePrinted>(),
      record::Let<&T::IsToBePrinted>(),
      Get<&S::AppliedToTxns>("AppliedToTxns"),
      record::members::Validate,
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
