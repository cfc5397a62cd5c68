#include "pellamor/transactions/txnAppliedTos.h"

#include <string_view>
#include <utility>

#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmEventSink.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/DocumentVariant.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Account.h"
#include "pellamor/transactions/LineOwners.h"
#include "pellamor/transactions/LinePositions.h"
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

txnDetailLine::txnDetailLine() = default;
txnDetailLine::~txnDetailLine() = default;

void txnDetailLine::ToXML(xmlBldr& builder) const {
  builder.OpenAggregateOnly("SetCredit");
  builder.CreateElement("CreditTxnID", creditTxnID_);
  builder.CreateElement("AppliedAmount", ModConvertDtypes::AmountToXML(amount_));
  builder.EndAggregate("SetCredit");
}

bool txnDetailLine::Validate() {
  state_.ClearErrors();
  return true;
}

const automation::MemberTable* txnDetailLine::Members() const noexcept {
  using namespace automation;
  using L = txnDetailLine;
  static const MemberTable table("txnDetailLine", {
      Let<&L::SetUserData>("UserData"),
      Get<&L::UserData>("UserData"),
      Get<&L::Errors>("Errors"),
      Get<&L::CreditTxnID>("CreditTxnID"),
      Let<&L::SetCreditTxnID>("CreditTxnID"),
      Get<&L::Amount>("Amount"),
      Let<&L::SetAmount>("Amount"),
      Get<&L::AsCredit>("AsCredit"),
      Let<&L::SetAsCredit>("AsCredit"),
  });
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
  return credit;
}

bool txnDetailLines::ItemExists(const Variant& vntIndexKey) const {
  if (vntIndexKey.Type() == automation::VarType::String) return credits_.Contains(vntIndexKey.ToString());
  return LineExists(vntIndexKey, credits_.Count());
}

Ref<txnDetailLine> txnDetailLines::Item(const Variant& vntIndexKey) const {
  if (vntIndexKey.Type() == automation::VarType::String) return credits_.Item(vntIndexKey.ToString());
  return credits_.Item(LineIndexOf(vntIndexKey, credits_.Count(), kCreditsClass) + 1);
}

Ref<automation::Object> txnDetailLines::NewEnum() const {
  std::vector<Variant> credits;
  for (const Ref<txnDetailLine>& credit : credits_) credits.emplace_back(Ref<automation::Object>(credit));
  return automation::MakeEnumerator(std::move(credits));
}

void txnDetailLines::Remove(const Variant& vntIndexKey) {
  if (vntIndexKey.Type() == automation::VarType::String)
    credits_.Remove(vntIndexKey.ToString());
  else
    credits_.Remove(LineIndexOf(vntIndexKey, credits_.Count(), kCreditsClass) + 1);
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
  return &table;
}

// ---- A paid transaction ----

txnAppliedTo::txnAppliedTo() : discountAccount_(NewLineReference(foListAccounts)) {}

txnAppliedTo::~txnAppliedTo() = default;

std::string txnAppliedTo::DiscountAccount() const { return discountAccount_->FullName(); }

void txnAppliedTo::SetDiscountAccount(const std::string& fullName) {
  const Ref<pellamor::Account> account =
      fullName.empty() ? nullptr : FindListObjectByName(fullName, foListAccounts).As<pellamor::Account>();
  if (!account) {
    if (fullName.empty()) return;
    throw errors::InvalidAccount.Error(kMemberRaiser);
  }
  if (!TakesDiscounts(account->AccountType())) throw errors::InvalidDiscountAccount.Error(kMemberRaiser);
  state_.RequireNew(kMemberClass);
  discountAccount_->SetFullName(fullName);
}

void txnAppliedTo::SetAmount(Currency value) {
  if (value == amount_) return;
  state_.RequireNew(kMemberClass);
  amount_ = value;
  state_.RaiseAmountChange();
}

Ref<txnDetailLines> txnAppliedTo::Credits() const {
  if (!credits_) credits_ = automation::New<txnDetailLines>();
  return credits_;
}

template <class Element> void txnAppliedTo::FromDom(const Element& obj) {
  using ModConvertDtypes::StrToCurrency;
  for (const Element& child : obj.ChildElements()) {
    const std::string_view name = child.ElementBaseName();
    std::string text = child.Text();
    if (name == "TxnID")
      txnId_ = std::move(text);
    else if (name == "TxnType")
      txnType_ = static_cast<foEnumListObjectType>(EnumFromKey(text, foeObjectType));
    else if (name == "TxnDate")
      txnDate_ = ModConvertDtypes::XMLToDate(text);
    else if (name == "RefNumber")
      refNumber_ = std::move(text);
    else if (name == "BalanceRemaining")
      balanceRemaining_ = StrToCurrency(text);
    else if (name == "DiscountAmount")
      discountAmount_ = StrToCurrency(text);
    else if (name == "DiscountAccountRef")
      discountAccount_->FromDom(child);
    else if (name == "Amount")
      amount_ = StrToCurrency(text);
  }
  state_.SetObjectState(foObjectStateClean);
}

template void txnAppliedTo::FromDom(const xmldom::Node& obj);
template void txnAppliedTo::FromDom(const RowNode& obj);

void txnAppliedTo::ToXML(xmlBldr& builder, bool IsRet) const {
  using namespace ModConvertDtypes;
  if (IsRet) {
    builder.OpenAggregateOnly("AppliedToTxnRet");
    builder.CreateElement("TxnID", txnId_);
    builder.CreateElement("TxnType", EnumToDescription(txnType_, foeObjectType));
    builder.CreateElement("TxnDate", DateToXML(txnDate_));
    builder.CreateElement("RefNumber", refNumber_);
    builder.CreateElement("BalanceRemaining", AmountToXML(balanceRemaining_));
    builder.CreateElement("Amount", AmountToXML(amount_));
    builder.CreateElement("DiscountAmount", AmountToXML(discountAmount_));
    WriteLineReference(*discountAccount_, builder, "DiscountAccountRef");
    builder.EndAggregate("AppliedToTxnRet");
    return;
  }
  builder.OpenAggregateOnly("AppliedToTxnAdd");
  builder.CreateElement("TxnID", txnId_);
  builder.CreateElement("PaymentAmount", AmountToXML(amount_));
  Credits()->ToXML(builder);
  if (discountAmount_ != Currency()) {
    builder.CreateElement("DiscountAmount", AmountToXML(discountAmount_));
    WriteLineReference(*discountAccount_, builder, "DiscountAccountRef");
  }
  builder.EndAggregate("AppliedToTxnAdd");
}

// Neighbouring credits only are compared, the first with the empty TxnID.
bool txnAppliedTo::Validate() {
  state_.ClearErrors();
  if (state_.ObjectState() == foObjectStateClean || !credits_) return true;
  std::string previous;
  int32_t position = 0;
  for (const Ref<txnDetailLine>& credit : credits_->Credits()) {
    ++position;
    if (credit->CreditTxnID() == previous) Errors()->Add(errors::CreditAppliedTwice, std::to_string(position));
    previous = credit->CreditTxnID();
  }
  return state_.Passes();
}

const automation::MemberTable* txnAppliedTo::Members() const noexcept {
  using namespace automation;
  using M = txnAppliedTo;
  static const MemberTable table(kMemberClass, {
      Let<&M::SetUserData>("UserData"),
      Get<&M::UserData>("UserData"),
      Get<&M::Errors>("Errors"),
      Get<&M::TxnId>("TxnId"),
      Let<&M::SetTxnId>("TxnId"),
      Get<&M::TxnType>("TxnType"),
      Let<&M::SetTxnType>("TxnType"),
      Get<&M::TxnDate>("TxnDate"),
      Let<&M::SetTxnDate>("TxnDate"),
      Get<&M::RefNumber>("RefNumber"),
      Let<&M::SetRefNumber>("RefNumber"),
      Get<&M::BalanceRemaining>("BalanceRemaining"),
      Let<&M::SetBalanceRemaining>("BalanceRemaining"),
      Get<&M::DiscountAmount>("DiscountAmount"),
      Let<&M::SetDiscountAmount>("DiscountAmount"),
      Get<&M::DiscountAccount>("DiscountAccount"),
      Let<&M::SetDiscountAccount>("DiscountAccount"),
      Let<&M::SetAmount>("Amount"),
      Get<&M::Amount>("Amount"),
      Get<&M::Credits>("Credits"),
      Method<&M::FromDom<xmldom::Node>>("FromDom"),
  });
  return &table;
}

// ---- The paid transactions of a payment ----

txnAppliedTos::txnAppliedTos() = default;
txnAppliedTos::~txnAppliedTos() = default;

Ref<txnAppliedTo> txnAppliedTos::Add(const std::optional<std::string>& TxnId,
                                     const std::optional<Currency>& PaymentAmount,
                                     const std::optional<Currency>& DiscountAmount,
                                     const std::optional<std::string>& DiscountAccount) {
  state_.RequireNew(kMembersClass);
  state_.ClearErrors();
  const auto member = automation::New<txnAppliedTo>();
  member->SetOwnerType(state_.OwnerType());
  member->SetTxnId(TxnId.value_or(""));
  member->SetAmount(PaymentAmount.value_or(Currency()));
  member->SetDiscountAmount(DiscountAmount.value_or(Currency()));
  member->SetDiscountAccount(DiscountAccount.value_or(""));
  member->Validate();
  members_.push_back(member);
  member->SetEventSink(state_.SinkRef());
  state_.RaiseAmountChange();
  return member;
}

bool txnAppliedTos::ItemExists(const Variant& vntIndexKey) const { return LineExists(vntIndexKey, members_.size()); }

Ref<txnAppliedTo> txnAppliedTos::Item(const Variant& vntIndexKey) const {
  return members_[LineIndexOf(vntIndexKey, members_.size(), kMembersClass)];
}

Ref<automation::Object> txnAppliedTos::NewEnum() const { return LineEnumerator(members_); }

Currency txnAppliedTos::TotalDiscounts() const {
  Currency total;
  for (const Ref<txnAppliedTo>& member : members_) total += member->DiscountAmount();
  return total;
}

Currency txnAppliedTos::TotalCredits() const {
  Currency total;
  for (const Ref<txnAppliedTo>& member : members_) total += member->Credits()->Total();
  return total;
}

Currency txnAppliedTos::Total() const {
  Currency total;
  for (const Ref<txnAppliedTo>& member : members_) total += member->Amount();
  return total;
}

void txnAppliedTos::Remove(const Variant& vntIndexKey) {
  state_.RequireNew(kMembersClass);
  members_.erase(members_.begin() +
                 static_cast<std::ptrdiff_t>(LineIndexOf(vntIndexKey, members_.size(), kMembersClass)));
  state_.RaiseAmountChange();
}

template <class Element> void txnAppliedTos::AddFromDom(const Element& element) {
  const auto member = automation::New<txnAppliedTo>();
  member->SetOwnerType(state_.OwnerType());
  member->SetEventSink(state_.SinkRef());
  member->FromDom(element);
  state_.SetObjectState(foObjectStateClean);
  members_.push_back(member);
}

template void txnAppliedTos::AddFromDom(const xmldom::Node& element);
template void txnAppliedTos::AddFromDom(const RowNode& element);

void txnAppliedTos::ToXML(xmlBldr& builder, bool IsRet) const {
  for (const Ref<txnAppliedTo>& member : members_) member->ToXML(builder, IsRet);
}

const automation::MemberTable* txnAppliedTos::Members() const noexcept {
  using namespace automation;
  using C = txnAppliedTos;
  static const MemberTable table(kMembersClass, {
      Get<&C::ObjectState>("ObjectState"),
      Get<&C::Errors>("Errors"),
      Method<&C::Add>("Add"),
      Get<&C::ItemExists>("ItemExists"),
      Method<&C::Item>("Item"),
      Get<&C::Count>("Count"),
      EnumeratorMember(Get<&C::NewEnum>("NewEnum")),
      Method<&C::Clear>("Clear"),
      Get<&C::TotalDiscounts>("TotalDiscounts"),
      Get<&C::TotalCredits>("TotalCredits"),
      Get<&C::Total>("Total"),
      Method<&C::Remove>("Remove"),
  });
  return &table;
}

}  // namespace pellamor
