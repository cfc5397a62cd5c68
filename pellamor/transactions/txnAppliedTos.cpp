/*
 * Keeps the transactions a payment pays, each with its amount, discount and credits, and carries
 * them to the add request, to the save form and back. A collection holds the members and a member
 * holds its credits, and one event sink is handed down through these levels. A changed amount is
 * stored first and then raised on that sink, so the owner sees the new figures and can refuse them
 * by throwing; SetAmount and Add of the paid transactions then restore what was there. Sinks are
 * attached only after a new member or credit is filled, so that its setters tell the owner
 * nothing.
 */
#include "pellamor/transactions/txnAppliedTos.h"

#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "pellamor/base/RecordTable.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/DocumentVariant.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Account.h"
#include "pellamor/transactions/Fields.h"
#include "pellamor/transactions/LineOwners.h"
#include "pellamor/transactions/LineCollectionMembers.h"
#include "pellamor/transactions/RowChecks.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Currency;
using automation::Ref;
using automation::Variant;

namespace {

constexpr std::string_view kMemberClass = "txnAppliedTo";
constexpr std::string_view kMemberRaiser = "Pellamor:txnAppliedTo";
constexpr std::string_view kMembersClass = "txnAppliedTos";
constexpr std::string_view kCreditsClass = "txnDetailLines";

// A discount is booked against what the payment earns or costs.
bool TakesDiscounts(fwEnumAccountType type) {
  return IsOneOf(type, {fwExpense, fwIncome, fwOtherExpense, fwOtherIncome});
}

}  // namespace

// ---- A credit ----

struct txnDetailLineTable : record::Table<txnDetailLine> {
  using D = txnDetailLine;
  static constexpr Field CreditTxnID = Field::Property(Keys::CreditTxnID, &D::creditTxnID_, SetterRule::Plain());
  // The property is Amount, but the request's SetCredit names it AppliedAmount. The save form does
  // not use this table: WriteCreditLinks writes the same value as the Amount of a LinkedTxn.
  static constexpr Field Amount =
      Field::Property(Keys::Amount, &D::amount_, SetterRule::Plain()).Element("AppliedAmount");
  // Which kind of applied amount the credit is; never written.
  static constexpr Field AsCredit = Field::Property(Keys::AsCredit, &D::asCredit_, SetterRule::Plain());
  static constexpr Step AddBody[] = {Always(CreditTxnID), Always(Amount)};
};

txnDetailLine::txnDetailLine() = default;
txnDetailLine::~txnDetailLine() = default;

void txnDetailLine::SetCreditTxnID(const std::string& value) {
  record::Assign(*this, txnDetailLineTable::CreditTxnID, value);
}
void txnDetailLine::SetAmount(Currency value) {
  // An unchanged amount ends here, so the owner is not asked to recompute for nothing.
  if (value == amount_) return;
  record::Assign(*this, txnDetailLineTable::Amount, value);
  // Raised after the store, so that an owner asking for Total() already gets the new amount.
  state_.RaiseAmountChange();
}
void txnDetailLine::SetAsCredit(bool value) { record::Assign(*this, txnDetailLineTable::AsCredit, value); }

// The request's form of a credit. A save file gets the LinkedTxn form from WriteCreditLinks
// instead, which is the one ReadCredit reads back.
void txnDetailLine::ToXML(xmlBldr& builder) const {
  builder.OpenAggregateOnly("SetCredit");
  record::Write(txnDetailLineTable::AddBody, *this, builder);
  builder.EndAggregate("SetCredit");
}

bool txnDetailLine::Validate() {
  state_.ClearErrors();
  return true;
}

const automation::MemberTable* txnDetailLine::Members() const noexcept {
  using namespace automation;
  using L = txnDetailLine;
  using T = txnDetailLineTable;
  // clang-format off
  static const MemberTable table("txnDetailLine", {
      Let<&L::SetUserData>("UserData"),
      Get<&L::UserData>("UserData"),
      Get<&L::Errors>("Errors"),
      record::PropertyGetFirst<&T::CreditTxnID>(),
      record::PropertyGetFirst<&T::Amount>(),
      record::PropertyGetFirst<&T::AsCredit>(),
  });
  // clang-format on
  return &table;
}

// ---- The credits of one paid transaction ----

txnDetailLines::txnDetailLines() = default;
txnDetailLines::~txnDetailLines() = default;

Ref<txnDetailLine> txnDetailLines::AddCredit(const std::optional<std::string>& CreditTxnID,
                                             const std::optional<Currency>& AppliedAmount) {
  state_.ClearErrors();
  const auto credit = automation::New<txnDetailLine>();
  credit->SetAsCredit(true);
  credit->SetCreditTxnID(CreditTxnID.value_or(""));
  credit->SetAmount(AppliedAmount.value_or(Currency()));
  credit->Validate();
  credits_.Add(credit, credit->CreditTxnID());
  // Attached after SetAmount, so the owner hears of the new credit once, from the raise below, and
  // by then the credit is in the collection and counted in Total().
  credit->SetEventSink(state_.SinkRef());
  state_.RaiseAmountChange();
  return credit;
}

// The credit takes its sink once its amount is set, so that nothing is told.
void txnDetailLines::AddRead(const std::string& creditTxnId, Currency amount) {
  // The first credit of a TxnID stays; a later one with the same TxnID is dropped and its amount
  // is not added to the first.
  if (credits_.Contains(creditTxnId)) return;
  const auto credit = automation::New<txnDetailLine>();
  credit->SetAsCredit(true);
  credit->SetCreditTxnID(creditTxnId);
  credit->SetAmount(amount);
  credit->SetEventSink(state_.SinkRef());
  credits_.Add(credit, creditTxnId);
}

bool txnDetailLines::ItemExists(const Variant& vntIndexKey) const {
  // A text is a key, the credit's TxnID, and any other type is a position. The text "2" therefore
  // asks for a credit of that TxnID and not for the second one. Item and Remove make the same
  // distinction.
  if (vntIndexKey.Type() == automation::VarType::String) return credits_.Contains(vntIndexKey.ToString());
  return LineExists(vntIndexKey, credits_.Count());
}

Ref<txnDetailLine> txnDetailLines::Item(const Variant& vntIndexKey) const {
  if (vntIndexKey.Type() == automation::VarType::String) return credits_.Item(vntIndexKey.ToString());
  // LineIndexOf counts from 0 while the credits' own collection counts from 1, hence the added 1:
  // the first credit is index 0 here and 1 there.
  return credits_.Item(LineIndexOf(vntIndexKey, credits_.Count(), kCreditsClass) + 1);
}

Ref<automation::Object> txnDetailLines::NewEnum() const {
  std::vector<Variant> credits;
  // The enumerator gets its own list of references, so credits added or removed during a walk do
  // not disturb it.
  for (const Ref<txnDetailLine>& credit : credits_) credits.emplace_back(Ref<automation::Object>(credit));
  return automation::MakeEnumerator(std::move(credits));
}

void txnDetailLines::Clear() {
  credits_.Clear();
  // Raised once after the emptying, when Total() is already 0, and also when there was nothing to
  // remove.
  state_.RaiseAmountChange();
}

void txnDetailLines::Remove(const Variant& vntIndexKey) {
  if (vntIndexKey.Type() == automation::VarType::String)
    credits_.Remove(vntIndexKey.ToString());
  else
    credits_.Remove(LineIndexOf(vntIndexKey, credits_.Count(), kCreditsClass) + 1);
  // Reached only when the removal went through; one that throws leaves the owner untold.
  state_.RaiseAmountChange();
}

void txnDetailLines::SetEventSink(const Ref<pmEventSink>& value) {
  state_.SetSink(value);
  // Brings the credits already held to the new sink. Those added later take it from state_ in
  // AddCredit and AddRead.
  for (const Ref<txnDetailLine>& credit : credits_) credit->SetEventSink(value);
}

void txnDetailLines::ToXML(xmlBldr& builder) const {
  for (const Ref<txnDetailLine>& credit : credits_) credit->ToXML(builder);
}

Currency txnDetailLines::Total() const {
  Currency total;
  for (const Ref<txnDetailLine>& credit : credits_) total += credit->Amount();
  return total;
}

const automation::MemberTable* txnDetailLines::Members() const noexcept {
  using namespace automation;
  using C = txnDetailLines;
  // clang-format off
  static const MemberTable table(kCreditsClass, {
      Get<&C::ObjectState>("ObjectState"),
      Get<&C::Errors>("Errors"),
      Method<&C::AddCredit>("AddCredit"),
      Get<&C::ItemExists>("ItemExists"),
      Method<&C::Item>("Item"),
      Get<&C::Count>("Count"),
      EnumeratorMember(Get<&C::NewEnum>("NewEnum")),
      Method<&C::Clear>("Clear"),
      Method<&C::Remove>("Remove"),
  });
  // clang-format on
  return &table;
}

// ---- A paid transaction ----

struct txnAppliedToTable : record::Table<txnAppliedTo> {
  using M = txnAppliedTo;
  static constexpr Field TxnID = Field::Property(Keys::TxnId, &M::txnId_, SetterRule::Plain()).Element("TxnID");
  // A type this library does not know reads as no type; the member stays.
  static void ReadTxnType(txnAppliedTo& member, const RowNode& element) {
    member.txnType_ = TxnTypeCodeOf(element.Text(), foeObjectType, kMemberClass);
  }
  static void CheckTxnType(const RowNode& element) {
    // Runs the same conversion as ReadTxnType without a member to store into. The two must keep
    // using the same enumeration, or a row could be checked by one rule and read by another.
    static_cast<void>(TxnTypeCodeOf(element.Text(), foeObjectType, kMemberClass));
  }
  static constexpr Field TxnType = Field::Property(Keys::TxnType, &M::txnType_, SetterRule::Plain())
                                       .Codes(foeObjectType)
                                       .WrittenAs(record::Form::EnumDescription)
                                       .ReadBy(&ReadTxnType)
                                       .CheckedBy(&CheckTxnType);
  static constexpr Field TxnDate = Field::Property(Keys::TxnDate, &M::txnDate_, SetterRule::Plain());
  static constexpr Field RefNumber = Field::Property(Keys::RefNumber, &M::refNumber_, SetterRule::Plain());
  static constexpr Field BalanceRemaining =
      Field::Property(Keys::BalanceRemaining, &M::balanceRemaining_, SetterRule::Plain());
  // A change tells the owner (SetAmount).
  static constexpr Field Amount = Field::Property(Keys::Amount, &M::amount_, Setter::WhileNew);
  // The same amount, as the add request names it.
  static constexpr Field PaymentAmount = Field::Value("PaymentAmount", &M::amount_);
  static constexpr Field DiscountAmount =
      Field::Property(Keys::DiscountAmount, &M::discountAmount_, SetterRule::Plain());
  // Looked up by its setter (SetDiscountAccount).
  static constexpr Field DiscountAccount = Field::Reference(Keys::DiscountAccount, "DiscountAccountRef",
                                                            &M::discountAccount_, foListAccounts, Setter::WhileNew);

  // For a member without credits, Credits() makes an empty collection, which writes nothing.
  static void WriteCredits(const txnAppliedTo& member, xmlBldr& builder) { member.Credits()->ToXML(builder); }
  // The credits the payment set, in the product's form of them, so that a
  // payment restored from its save file sets them again.
  static void WriteCreditLinks(const txnAppliedTo& member, xmlBldr& builder) {
    // Tests the field rather than calling Credits(), so that saving does not make a collection
    // merely to find it empty.
    if (!member.credits_) return;
    for (const Ref<txnDetailLine>& credit : member.credits_->Credits()) {
      builder.OpenAggregateOnly("LinkedTxn");
      builder.CreateElement("TxnID", credit->CreditTxnID());
      // ReadCredit takes just the TxnID and the Amount from a link, so this text plays no part
      // when the credit is read back.
      builder.CreateElement("LinkType", "AMTTYPE");
      builder.CreateElement("Amount", ModConvertDtypes::AmountToXML(credit->Amount()));
      builder.EndAggregate("LinkedTxn");
    }
  }
  // The product answers each credit as a transaction linked to the paid
  // one, its amount signed as the product keeps it: the credit applied is
  // its size. A link that moves no amount sets no credit.
  static void ReadCredit(txnAppliedTo& member, const RowNode& element) {
    const Currency amount = ModConvertDtypes::AmountOfText(element.ChildText("Amount"));
    if (amount == Currency()) return;
    // A link of -25.00 becomes a credit of 25.00, as does one of 25.00. AddRead is used rather
    // than AddCredit because it raises no amount change, so reading a member does not make its
    // owner recompute.
    member.Credits()->AddRead(element.ChildText("TxnID"), amount < Currency() ? -amount : amount);
  }
  // Decides for the whole discount: with an amount of 0 the add request leaves out the account
  // too, even when one was set. The save form has no such condition.
  static bool GivesDiscount(const txnAppliedTo& member) { return member.discountAmount_ != Currency(); }

  // The two steps count as one in AddBody, which wraps them in a single conditional step. That
  // makes four steps there, the bound ModBody must repeat.
  static constexpr Step Discount[] = {Always(DiscountAmount), ByName(DiscountAccount)};
  // The credits go with the add only; the product never sends them back.
  static constexpr Step AddBody[] = {Always(TxnID), Always(PaymentAmount), Write(&WriteCredits),
                                     Steps(Discount).When(&GivesDiscount)};
  // A payment's members are never modified.
  static constexpr const Step (&ModBody)[4] = AddBody;
  // A member without a type (one of a type this library does not know) is
  // saved without one.
  static constexpr Step RetForm[] = {Always(TxnID),     UnlessEmpty(TxnType),   Always(TxnDate),
                                     Always(RefNumber), Always(BalanceRemaining), Always(Amount),
                                     Always(DiscountAmount), ByName(DiscountAccount), Write(&WriteCreditLinks)};
  // LinkedTxn is not a field because it stores no value of its own: it adds a credit to the
  // member. Reading and checking are given the same function, so both judge a link alike.
  static constexpr Reader AlsoReads[] = {
      Reads("LinkedTxn", &ReadCredit).CheckedBy(&CheckOnNew<txnAppliedTo, &ReadCredit>)};
  // The credits' rule is the member's Validate.
  static constexpr std::span<const Check> Checks{};
};

// The collection makes its members through this kind. Add relies on that when it casts an appended
// line to txnAppliedTo without a check.
const record::LineKind txnAppliedTo::kLineKind = record::LineKindOf<txnAppliedTo, txnAppliedToTable>().CheckedBy(
    &record::CheckLineRow<txnAppliedTo, txnAppliedToTable>);

txnAppliedTo::txnAppliedTo() = default;
txnAppliedTo::~txnAppliedTo() = default;

void txnAppliedTo::Admit(const SetterRule& rule) const {
  // In this class's table only Amount and DiscountAccount carry the WhileNew rule. The other
  // properties can still be set on a member that was read.
  if (rule.kind == SetterRule::Kind::WhileNew) state_.RequireNew(kMemberClass);
}

void txnAppliedTo::SetTxnId(const std::string& value) { record::Assign(*this, txnAppliedToTable::TxnID, value); }
void txnAppliedTo::SetTxnType(foEnumListObjectType value) {
  record::Assign(*this, txnAppliedToTable::TxnType, static_cast<int32_t>(value));
}
void txnAppliedTo::SetTxnDate(automation::Date value) { record::Assign(*this, txnAppliedToTable::TxnDate, value); }
void txnAppliedTo::SetRefNumber(const std::string& value) {
  record::Assign(*this, txnAppliedToTable::RefNumber, value);
}
void txnAppliedTo::SetBalanceRemaining(Currency value) {
  record::Assign(*this, txnAppliedToTable::BalanceRemaining, value);
}
void txnAppliedTo::SetDiscountAmount(Currency value) {
  record::Assign(*this, txnAppliedToTable::DiscountAmount, value);
}

std::string txnAppliedTo::DiscountAccount() const {
  return record::RefOf(*this, txnAppliedToTable::DiscountAccount).FullName();
}

// The account is looked up before the add-only gate: a name that names no
// discount account is refused as such on a read member too.
void txnAppliedTo::SetDiscountAccount(const std::string& fullName) {
  const Ref<pellamor::Account> account =
      fullName.empty() ? nullptr : FindListObjectByName(fullName, foListAccounts).As<pellamor::Account>();
  // Reached without an account in three cases: the name is empty, the list lacks it, or the record
  // found is not an Account. The last two are refused alike.
  if (!account) {
    // An empty name changes nothing, so an account set earlier stays. Add depends on this when it
    // passes an empty name for an argument left out.
    if (fullName.empty()) return;
    throw errors::InvalidAccount.Error(kMemberRaiser);
  }
  // The account exists but is of the wrong type: a bank account, for example, is none of the four
  // types TakesDiscounts accepts.
  if (!TakesDiscounts(account->AccountType())) throw errors::InvalidDiscountAccount.Error(kMemberRaiser);
  record::Assign(*this, txnAppliedToTable::DiscountAccount, fullName);
}

// An owner that refuses the new amount has it undone.
void txnAppliedTo::SetAmount(Currency value) {
  // Stands before the gate in Assign, so setting the amount a read member already has is accepted
  // as no change.
  if (value == amount_) return;
  const Currency before = amount_;
  // Outside the try because a refusal here has stored nothing yet that would need undoing.
  record::Assign(*this, txnAppliedToTable::Amount, value);
  try {
    state_.RaiseAmountChange();
  } catch (...) {
    // Written straight to the field, so the owner is not told a second time. Going from 100.00 to
    // 150.00 with an owner that throws ends at 100.00 again, and the caller still gets the owner's
    // error.
    amount_ = before;
    throw;
  }
}

Ref<txnDetailLines> txnAppliedTo::Credits() const {
  if (!credits_) {
    credits_ = automation::New<txnDetailLines>();
    // The new collection takes whatever sink the member has at this moment. If the member joins an
    // owner later, SetEventSink passes the owner's sink on.
    credits_->SetEventSink(state_.SinkRef());
  }
  return credits_;
}

void txnAppliedTo::SetEventSink(const Ref<pmEventSink>& value) {
  state_.SetSink(value);
  // Credits not made yet need nothing here, since Credits() hands them the sink when it makes
  // them.
  if (credits_) credits_->SetEventSink(value);
}

void txnAppliedTo::FromDom(const xmldom::Node& obj) { kLineKind.read(*this, RowRef::OfElement(obj).Node()); }

// Neighbouring credits only are compared, the first with the empty TxnID.
bool txnAppliedTo::Validate() {
  state_.ClearErrors();
  // Only a member that is not Clean has its credits checked; a member read from the product passes
  // with its errors emptied.
  if (state_.ObjectState() == foObjectStateClean || !credits_) return true;
  std::string previous;
  int32_t position = 0;
  for (const Ref<txnDetailLine>& credit : credits_->Credits()) {
    ++position;
    // The position counts from 1 and names the later credit of a pair: for the TxnIDs A, B, B the
    // error carries 3. The loop goes on after a hit, so several repeats give several errors.
    if (credit->CreditTxnID() == previous) Errors()->Add(errors::CreditAppliedTwice, std::to_string(position));
    previous = credit->CreditTxnID();
  }
  return state_.Passes();
}

const automation::MemberTable* txnAppliedTo::Members() const noexcept {
  using namespace automation;
  using M = txnAppliedTo;
  using T = txnAppliedToTable;
  // clang-format off
  static const MemberTable table(kMemberClass, {
      Let<&M::SetUserData>("UserData"),
      Get<&M::UserData>("UserData"),
      Get<&M::Errors>("Errors"),
      record::PropertyGetFirst<&T::TxnID>(),
      record::PropertyGetFirst<&T::TxnType>(),
      record::PropertyGetFirst<&T::TxnDate>(),
      record::PropertyGetFirst<&T::RefNumber>(),
      record::PropertyGetFirst<&T::BalanceRemaining>(),
      record::PropertyGetFirst<&T::DiscountAmount>(),
      Get<&M::DiscountAccount>("DiscountAccount"),
      Let<&M::SetDiscountAccount>("DiscountAccount"),
      Let<&M::SetAmount>("Amount"),
      Get<&M::Amount>("Amount"),
      Get<&M::Credits>("Credits"),
      Method<&M::FromDom>("FromDom"),
  });
  // clang-format on
  return &table;
}

// ---- The paid transactions of a payment ----

txnAppliedTos::txnAppliedTos() : LineCollection(kMembersClass, LineChanges::WhileNew) {}
txnAppliedTos::~txnAppliedTos() = default;

Ref<txnAppliedTo> txnAppliedTos::Add(const AppliedToAdd& given) {
  AdmitChange();
  state_.ClearErrors();
  // Taken before the append, so it is the new member's own position, which both handlers below use
  // to remove it.
  const size_t at = lines_.Count();
  // The member is in the collection before its setters run, unlike an adjustment line, so every
  // failure from here on has to take it out again.
  auto& member = static_cast<txnAppliedTo&>(lines_.Append(txnAppliedTo::kLineKind));
  member.SetOwnerType(state_.OwnerType());
  // A setter that refuses takes the member out again.
  try {
    member.SetTxnId(given.TxnId.value_or(""));
    member.SetAmount(given.PaymentAmount.value_or(Currency()));
    member.SetDiscountAmount(given.DiscountAmount.value_or(Currency()));
    member.SetDiscountAccount(given.DiscountAccount.value_or(""));
  } catch (...) {
    lines_.RemoveAt(at);
    throw;
  }
  member.Validate();
  // Attached after the setters, so SetAmount above did not reach the owner with a half-filled
  // member.
  member.SetEventSink(state_.SinkRef());
  // An owner that refuses the new amounts has the member taken out again.
  try {
    // The one notice for the whole addition. The member is already counted, so an owner that adds
    // up the collection includes its amount and discount.
    state_.RaiseAmountChange();
  } catch (...) {
    lines_.RemoveAt(at);
    throw;
  }
  // Refers to the same object the collection holds, so what the caller sets on it changes the
  // collection's member.
  return Ref<txnAppliedTo>(&member);
}

Currency txnAppliedTos::TotalDiscounts() const {
  return Sum([](const txnAppliedTo& member) { return member.DiscountAmount(); });
}

Currency txnAppliedTos::TotalCredits() const {
  // A member without credits adds 0: with credits of 10.00 and 5.00 on one member and none on
  // another, the total is 15.00.
  return Sum([](const txnAppliedTo& member) { return member.Credits()->Total(); });
}

void txnAppliedTos::MarkNew() noexcept {
  LineCollection::MarkNew();
  // The members are marked one by one because Admit and Validate look at a member's own state.
  // Left Clean, they would refuse a new amount or discount account, and their credits would go
  // unchecked.
  for (size_t at = 0; at < lines_.Count(); ++at) LineAt(at).SetObjectState(foObjectStateNew);
}

// Members that are read do not pass through Add, so they get the owner's type and sink here.
// Without the sink, a later change to their credits would not reach the owner.
void txnAppliedTos::JoinRead(txnAppliedTo& member) const {
  member.SetOwnerType(state_.OwnerType());
  member.SetEventSink(state_.SinkRef());
}

const automation::MemberTable* txnAppliedTos::Members() const noexcept {
  using namespace automation;
  using Shared = line_members::Of<txnAppliedTo>;
  using C = txnAppliedTos;
  // Clear moves behind NewEnum, and the shared Item gives way to this collection's own.
  static constexpr auto members =
      Shared::Members(Method<&C::Add>("Add"), Get<&C::TotalDiscounts>("TotalDiscounts"),
                      Get<&C::TotalCredits>("TotalCredits"), Get<&C::Total>("Total"))
          .Without(Shared::kClear)
          .After(Shared::kNewEnum, Shared::kClear)
          .Replacing(Shared::kItem, Method<&C::Item>("Item"));
  static const MemberTable table(kMembersClass, {MemberLine(members)});
  return &table;
}

}  // namespace pellamor
