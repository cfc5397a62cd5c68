/*
 * Keeps a received payment, its request and response forms, its validation rules and the amounts
 * it leaves unused. The table drives reading, writing and checking, while the setters pass through
 * the same field entries, so a field's rule is stated once. A change in the applied-to collection
 * comes back through a listener to RecomputeUnusedAmounts, which checks the total, asks the
 * product about credit memos it has not met and works out what is left. Answers about memos are
 * kept between changes and dropped before the payment is read again.
 */
#include "pellamor/transactions/ReceivePayment.h"

#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/DomElements.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Account.h"
#include "pellamor/transactions/Fields.h"
#include "pellamor/transactions/RowChecks.h"
#include "pellamor/transactions/HeldLinesRow.h"
#include "pellamor/transactions/LineOwners.h"
#include "pellamor/transactions/txnAppliedTos.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/Clock.h"

namespace pellamor {

using automation::Currency;
using automation::Ref;
using automation::Variant;

namespace {

// Raised as the error source by the name lookups and by the check against the total; the refusal
// of a record that is not New names a different source.
constexpr std::string_view kReceivePaymentRaiser = "Pellamor:ReceivePayment";

// The applied-to transaction at a position from 1.
Ref<txnAppliedTo> AppliedAt(const txnAppliedTos& appliedTos, int32_t position) {
  return appliedTos.Item(Variant(position));
}

// The credits the applied-to transactions set against each credit memo they
// name.
std::map<std::string, Currency> CreditsByMemo(const txnAppliedTos& appliedTos) {
  // One memo may be credited on several transactions, so its credits are summed. With 30 set on
  // one invoice and 20 on another, the memo's entry is 50. A new entry starts at zero, and the
  // map's order later fixes the order of the requests.
  std::map<std::string, Currency> credits;
  for (int32_t position = 1; position <= appliedTos.Count(); ++position)
    for (const Ref<txnDetailLine>& credit : AppliedAt(appliedTos, position)->Credits()->Credits())
      credits[credit->CreditTxnID()] += credit->Amount();
  return credits;
}

// What the memo a CreditMemoQueryRs answers still holds; none where the
// product found no credit memo.
std::optional<Currency> CreditRemainingIn(const xmldom::Node& answer) {
  // A null node means the response held no answer for this memo. Any status other than "0" counts
  // as no memo, so the amount is read from a successful answer alone.
  if (!answer || answer.GetAttribute("statusCode") != "0") return std::nullopt;
  // The answer's child is the returned memo; the amount stands inside it, not on the answer
  // itself.
  std::string amount = answer.Child().ChildText("CreditRemaining");
  return ModConvertDtypes::StrToCurrency(amount);
}

}  // namespace

// A friend of ReceivePayment, because the field entries point straight at its private members.
struct ReceivePaymentTable : record::Table<ReceivePayment> {
  using P = ReceivePayment;

  static constexpr Field TxnNumber = Field::Value("TxnNumber", &P::txnNumber_);
  // WhileNew makes the setter refuse once the payment is no longer New. The fields with
  // SetterRule::Plain, Total and IsAutoApply, have no such gate.
  static constexpr Field TxnDate = Field::Property(Keys::TxnDate, &P::txnDate_, Setter::WhileNew);
  // The stored reference may carry a ListID from a file. RenameSendsName makes a newly set name go
  // out without it, so the old ID cannot override the new choice.
  static constexpr Field Customer =
      Field::Reference(Keys::Customer, "CustomerRef", &P::customer_, foListCustomers, Setter::WhileNew)
          .RenameSendsName();
  static constexpr Field ARAccount =
      Field::Reference(Keys::ARAccount, "ARAccountRef", &P::arAccount_, foListAccounts, Setter::WhileNew)
          .RenameSendsName();
  static constexpr Field RefNumber = Field::Property(Keys::RefNumber, &P::refNumber_, Setter::WhileNew);
  static constexpr Field Memo = Field::Property(Keys::Memo, &P::memo_, Setter::WhileNew);
  static constexpr Field PaymentMethod =
      Field::Reference(Keys::PaymentMethod, "PaymentMethodRef", &P::paymentMethod_, foListPaymentMethods,
                       Setter::WhileNew)
          .RenameSendsName();
  static constexpr Field DepositToAccount =
      Field::Reference(Keys::DepositToAccount, "DepositToAccountRef", &P::depositTo_, foListAccounts,
                       Setter::WhileNew)
          .RenameSendsName();
  // The property is called Total but its XML element is TotalAmount, so both names must be kept.
  static constexpr Field Total =
      Field::Property(Keys::Total, &P::total_, SetterRule::Plain()).Element("TotalAmount");
  // A Value entry has no setter: the amount comes from a response or from RecomputeUnusedAmounts.
  static constexpr Field UnusedPayment = Field::Value("UnusedPayment", &P::unusedPayment_);
  // The element is UnusedCredits, in the plural, unlike the property.
  static constexpr Field UnusedCredit = Field::Value("UnusedCredits", &P::unusedCredit_);
  static constexpr Field IsAutoApply = Field::Property(Keys::IsAutoApply, &P::isAutoApply_, SetterRule::Plain());

  // The TxnID read is the payment's key too.
  static void WriteTxnId(const P& payment, xmlBldr& builder) { builder.CreateElement("TxnID", payment.txnId_); }
  // Setting the key here lets a payment that was read be found in its collection by its TxnID.
  static void ReadTxnId(P& payment, const RowNode& element) {
    payment.txnId_ = element.Text();
    payment.key_ = payment.txnId_;
  }
  static constexpr Field AppliedTos =
      SharedLinesRow<P, txnAppliedTos, &P::appliedTos_>::FieldOf("AppliedToTxnRet", txnAppliedTo::kLineKind);
  // The product applies the payment itself, or to the transactions named.
  static bool AppliesItself(const P& payment) { return payment.isAutoApply_; }
  // The exact opposite of AppliesItself, so a request carries either the automatic flag or the
  // applied-to lines and never both.
  static bool IsApplied(const P& payment) { return !payment.isAutoApply_; }
  // Written only when the flag is set, hence the fixed "true"; a False flag is shown by sending
  // the lines instead.
  static void WriteAutoApply(const P&, xmlBldr& builder) { builder.CreateElement("IsAutoApply", "true"); }
  // clang-format off
  static constexpr Step Application[] = {
      Write(&WriteAutoApply).When(&AppliesItself),
      Lines(AppliedTos, record::LineBody::Add, "AppliedToTxnAdd").When(&IsApplied),
  };
  // clang-format on
  // The public values have no property on a payment: they are kept apart,
  // so that a query with custom fields still reads the payment.
  static void ReadDataExtRet(P& payment, const RowNode& element) {
    ParseDataExtRet(payment, element, *payment.fields_.Custom());
  }

  // clang-format off
  static constexpr Step AddBody[] = {
      ByName(Customer), ByName(ARAccount), Always(TxnDate),          Always(RefNumber), Always(Total),
      ByName(PaymentMethod), Always(Memo), ByName(DepositToAccount), Steps(Application),
  };
  // clang-format on
  // The product keeps a payment as it was added.
  static constexpr Step ModBody[] = {Refuses<&errors::ModRqNotSupported>()};
  // Everything the reader takes, so that a save file loses nothing.
  // clang-format off
  static constexpr Step RetForm[] = {
      Write(&WriteTxnId),    Always(TimeCreated),    Always(TimeModified),       Always(EditSequence),
      Always(TxnNumber),     ByName(Customer),       ByName(ARAccount),          Always(TxnDate),
      Always(RefNumber),     Always(Total),          ByName(PaymentMethod),      Always(Memo),
      ByName(DepositToAccount), Always(UnusedPayment), Always(UnusedCredit),
      Lines(AppliedTos, record::LineBody::Saved),
      UnlessEmpty(UserData),
  };
  // Elements whose reading needs a function rather than a single field: TxnID fills two members,
  // and DataExtRet goes to a separate set of values.
  static constexpr Reader AlsoReads[] = {
      Reads("TxnID", &ReadTxnId).CheckedBy(&CannotFail),
      Reads("DataExtRet", &ReadDataExtRet).CheckedBy(&CheckCustomFieldsOf<P::kType>),
  };
  // clang-format on

  static void CheckCustomer(P& payment) {
    if (payment.Customer().empty()) payment.Errors()->Add(errors::CustomerRequired, "Customer");
  }
  // An account name that no longer names an account is refused as one.
  static void CheckARAccount(P& payment) {
    // An empty account name passes, since naming one is optional here. A name that is given must
    // be found and must belong to an accounts receivable account; the setter checks only that it
    // is found, so this is where the type is enforced.
    const std::string name = payment.ARAccount();
    if (name.empty()) return;
    const Ref<pellamor::Account> account = FindListObjectByName(name, foListAccounts).As<pellamor::Account>();
    if (!account)
      payment.Errors()->Add(errors::InvalidAccount, "ARAccount");
    else if (account->AccountType() != fwAccountsReceivable)
      payment.Errors()->Add(errors::ReceivablesAccountRequired, "ARAccount");
  }
  // Each applied-to transaction n, from 1: a TxnID an earlier one names
  // already, then its own rules.
  static void CheckApplied(P& payment) {
    pmErrors& errors = *payment.Errors();
    const txnAppliedTos& appliedTos = *payment.appliedTos_;
    // Automatic application and named transactions exclude each other. The lines' own rules are
    // then skipped, because the request would not send them.
    if (payment.isAutoApply_) {
      if (appliedTos.Count() > 0) errors.Add(errors::AutoApplyWithAppliedTos, "IsAutoApply");
      return;
    }
    // Holds the TxnIDs met so far, so a duplicate is reported at its later position. For A, B, A
    // the error names position 3, not 1.
    std::set<std::string> named;
    for (int32_t position = 1; position <= appliedTos.Count(); ++position) {
      const Ref<txnAppliedTo> applied = AppliedAt(appliedTos, position);
      const std::string txnId = applied->TxnId();
      // Empty TxnIDs are not compared with each other; they are left to the line's own validation
      // below.
      if (!txnId.empty() && !named.insert(txnId).second)
        errors.Add(errors::PaymentAppliedTwice, std::to_string(position));
      // Runs for a duplicate too, so one position can bring two errors. The detail stays with the
      // line, and the payment records only which position failed.
      if (!applied->Validate()) errors.Add(errors::ValidateFailed, std::to_string(position));
    }
  }
  // The rules add to the payment's Errors() instead of throwing for a broken rule, so one
  // validation can report several problems.
  static constexpr Check Checks[] = {Check::Rule(&CheckCustomer), Check::Rule(&CheckARAccount),
                                     Check::Rule(&CheckApplied)};
};

// The payment is dated today, without the time of day. The listener is declared before the
// applied-to collection, so the payment lets go of the collection before the listener is
// destroyed.
ReceivePayment::ReceivePayment()
    : RecordOfMembers(kType, NewRecordKey::FullName, record::TablesOf<ReceivePayment, ReceivePaymentTable>()),
      txnDate_(winsys::CurrentClock().Now().DatePart()),
      amountKeeper_(std::make_unique<AmountChangeListener>([this] { RecomputeUnusedAmounts(); })),
      appliedTos_(automation::New<txnAppliedTos>()) {
  appliedTos_->SetOwnerType(kType.objectType);
  // From here on a changed amount in the collection runs RecomputeUnusedAmounts, which may send a
  // request or throw.
  appliedTos_->SetEventSink(amountKeeper_->Sink());
}

// Defined here because the header only forward-declares AmountChangeListener, and a unique_ptr
// needs the full type to delete it.
ReceivePayment::~ReceivePayment() = default;

void ReceivePayment::ReadCommitAnswer(const RowRef& row) { ReadKeepingHeldLines(*this, row, *appliedTos_); }

// Lines of an earlier read must not stand beside the new ones. The memo answers go too, because
// what a memo holds may have changed since; the next recompute asks again.
void ReceivePayment::BeforeRead() {
  appliedTos_->Clear();
  memoCredits_.clear();
}

// The record's own state is reset first, then that of its lines, which keep a state of their own.
void ReceivePayment::MarkLoadedAsNew() {
  Record::MarkLoadedAsNew();
  appliedTos_->MarkNew();
}

// What is applied may not exceed the total; discounts and credits pay the
// invoices without using the money received, so only the payment amounts
// use it up.
void ReceivePayment::RecomputeUnusedAmounts() {
  // Applying exactly the total is allowed. With a total of 100 and 60 applied, 40 is left unused;
  // a further 50 would make 110 and throws. The check comes before any member is changed, so a
  // refused change leaves the unused amounts as they were.
  const Currency applied = appliedTos_->Total();
  if (applied > total_) throw errors::AppliedExceedsTotal.Error(kReceivePaymentRaiser);
  BodiesChanged();
  unusedPayment_ = total_ - applied;
  const std::map<std::string, Currency> credits = CreditsByMemo(*appliedTos_);
  // Must come before the loop below, which looks every memo up with at() and would throw for one
  // without an entry.
  AskForCreditOfMemos(credits);
  // Summed afresh each time, so a removed or reduced credit leaves no trace. A memo holding 80
  // with 30 credited adds 50; an entry without an amount adds nothing.
  unusedCredit_ = Currency();
  for (const auto& [memo, credit] : credits)
    if (const std::optional<Currency>& held = memoCredits_.at(memo)) unusedCredit_ += *held - credit;
}

// One request, a message a memo not asked for yet: a TxnID of no credit
// memo, which the product refuses, leaves the others' answers whole.
void ReceivePayment::AskForCreditOfMemos(const std::map<std::string, Currency>& credits) {
  // Keeps the order in which the messages are written, since the answers are matched to the memos
  // by position.
  std::vector<std::string> asked;
  const Ref<xmlBldr> builder = automation::New<xmlBldr>();
  builder->NewClear();
  for (const auto& named : credits) {
    const std::string& memo = named.first;
    // An entry without an amount counts as known too, so a TxnID of no credit memo is not asked
    // for again until the payment is read anew.
    if (memoCredits_.contains(memo)) continue;
    builder->OpenAggregateOnly("CreditMemoQueryRq");
    builder->CreateElement("TxnID", memo);
    builder->EndAggregate("CreditMemoQueryRq");
    asked.push_back(memo);
  }
  // Changing the amount of a credit whose memo is already known therefore sends no request.
  if (asked.empty()) return;
  const xmldom::Document response = builder->NewSendRequest();
  xmldom::Node answer = FirstResponseElement(response);
  for (const std::string& memo : asked) {
    // The first answer belongs to the first memo asked for, the second to the second. If the
    // answers run out, the node is null and the remaining memos get an empty entry, so each memo
    // asked for ends with one.
    memoCredits_[memo] = CreditRemainingIn(answer);
    if (answer) answer = answer.NextElement();
  }
}

// The shared path of the four reference setters. The lookup comes before the assignment, so an
// unknown name is reported even on a payment that is no longer New; a known name then meets the
// field's own gate. An empty name returns at once and so cannot clear a reference.
void ReceivePayment::Name(const record::Field<ReceivePayment>& field, const std::string& fullName,
                          foEnumListType list, const LibraryError& unknown) {
  if (fullName.empty()) return;
  if (!FindListObjectByName(fullName, list)) throw unknown.Error(kReceivePaymentRaiser);
  record::Assign(*this, field, fullName);
}

void ReceivePayment::SetTxnDate(automation::Date value) { record::Assign(*this, ReceivePaymentTable::TxnDate, value); }
void ReceivePayment::SetRefNumber(const std::string& value) {
  record::Assign(*this, ReceivePaymentTable::RefNumber, value);
}
void ReceivePayment::SetMemo(const std::string& value) { record::Assign(*this, ReceivePaymentTable::Memo, value); }
// Lowering the total below what is applied passes here. With 80 applied, a total cut from 100 to
// 50 is accepted, but the next change of the lines throws unless it brings them down to 50 or
// less.
void ReceivePayment::SetTotal(Currency value) { record::Assign(*this, ReceivePaymentTable::Total, value); }
// Leaves any applied-to lines in place; having both is reported by CheckApplied.
void ReceivePayment::SetIsAutoApply(bool value) { record::Assign(*this, ReceivePaymentTable::IsAutoApply, value); }

std::string ReceivePayment::Customer() const { return record::RefOf(*this, ReceivePaymentTable::Customer).FullName(); }
void ReceivePayment::SetCustomer(const std::string& fullName) {
  Name(ReceivePaymentTable::Customer, fullName, foListCustomers, errors::InvalidCustomer);
}
std::string ReceivePayment::ARAccount() const {
  return record::RefOf(*this, ReceivePaymentTable::ARAccount).FullName();
}
void ReceivePayment::SetARAccount(const std::string& fullName) {
  // Accepts an account of any type; CheckARAccount tests the type at validation.
  Name(ReceivePaymentTable::ARAccount, fullName, foListAccounts, errors::InvalidAccount);
}
std::string ReceivePayment::PaymentMethod() const {
  return record::RefOf(*this, ReceivePaymentTable::PaymentMethod).FullName();
}
void ReceivePayment::SetPaymentMethod(const std::string& fullName) {
  Name(ReceivePaymentTable::PaymentMethod, fullName, foListPaymentMethods, errors::InvalidPaymentMethod);
}
std::string ReceivePayment::DepositToAccount() const {
  return record::RefOf(*this, ReceivePaymentTable::DepositToAccount).FullName();
}
void ReceivePayment::SetDepositToAccount(const std::string& fullName) {
  // Shares the unknown-account error with ARAccount. No rule in Checks looks at this account.
  Name(ReceivePaymentTable::DepositToAccount, fullName, foListAccounts, errors::InvalidAccount);
}

// Skips both the lookup and the gate of SetARAccount, so a default name that matches no account is
// found only by CheckARAccount.
void ReceivePayment::TakeARAccount(const std::string& fullName) {
  BodiesChanged();
  record::RefOf(*this, ReceivePaymentTable::ARAccount).SetFullName(fullName);
}

// Hands out the payment's own collection, so what a client changes in it reaches the listener and
// the unused amounts.
Ref<txnAppliedTos> ReceivePayment::AppliedToTxns() const { return appliedTos_; }

// The table is static: built at the first call and shared by all payments. IsAutoApply has a Let
// entry alone, which keeps it write-only for clients.
const automation::MemberTable* ReceivePayment::Members() const noexcept {
  using namespace automation;
  using P = ReceivePayment;
  using T = ReceivePaymentTable;
  // clang-format off
  static const MemberTable table("ReceivePayment", {
      Get<&P::ApplicationFields>("ApplicationFields"),
      Method<&P::SaveDataExtensions>("SaveDataExtensions"),
      Let<&P::SetCollectionKey>("CollectionKey"),
      record::members::CollectionKey,
      record::members::ObjectState,
      record::members::ObjectType,
      record::members::Errors,
      record::members::UserData,
      Get<&P::TxnId>("TxnId"),
      record::members::TimeCreated,
      record::members::TimeModified,
      record::members::EditSequence,
      record::Property<&T::TxnDate>(),
      Get<&P::TxnState>("TxnState"),
      Get<&P::ARAccount>("ARAccount"),
      Let<&P::SetARAccount>("ARAccount"),
      record::Property<&T::RefNumber>(),
      record::Property<&T::Memo>(),
      Get<&P::PaymentMethod>("PaymentMethod"),
      Let<&P::SetPaymentMethod>("PaymentMethod"),
      Let<&P::SetCustomer>("Customer"),
      Get<&P::Customer>("Customer"),
      record::Get<&T::Total>(),
      record::Let<&T::Total>(),
      Get<&P::DepositToAccount>("DepositToAccount"),
      Let<&P::SetDepositToAccount>("DepositToAccount"),
      Get<&P::UnusedPayment>("UnusedPayment"),
      Get<&P::UnusedCredit>("UnusedCredit"),
      record::Let<&T::IsAutoApply>(),
      Get<&P::AppliedToTxns>("AppliedToTxns"),
      record::members::Validate,
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
