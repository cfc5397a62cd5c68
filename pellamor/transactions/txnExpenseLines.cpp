#include "pellamor/transactions/txnExpenseLines.h"

#include <algorithm>
#include <utility>

#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmEventSink.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/DocumentVariant.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Account.h"
#include "pellamor/transactions/LineOwners.h"
#include "pellamor/transactions/LinePositions.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/VbConvert.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Currency;
using automation::Ref;
using automation::Variant;

namespace {

constexpr std::string_view kLineClass = "txnExpenseLine";
constexpr std::string_view kLineRaiser = "Pellamor:txnExpenseLine";
constexpr std::string_view kLinesClass = "txnExpenseLines";

}  // namespace

// ---- A line ----

txnExpenseLine::txnExpenseLine()
    : account_(NewLineReference(foListAccounts)),
      customer_(NewLineReference(foListCustomers)),
      class_(NewLineReference(foListClasses)) {}

txnExpenseLine::~txnExpenseLine() = default;

fwEnumBillableStatus txnExpenseLine::BillableStatus() const {
  RequireVersion(FwXML(2));
  return billableStatus_;
}

void txnExpenseLine::SetBillableStatus(fwEnumBillableStatus value) {
  RequireVersion(FwXML(2));
  state_.RequireNew(kLineClass);
  billableStatus_ = value;
}

void txnExpenseLine::SetAccount(const std::string& fullName) {
  state_.RequireNew(kLineClass);
  const Ref<pmListObjectRef> account = NewLineReference(foListAccounts, fullName);
  if (!fullName.empty()) {
    const Ref<pellamor::Account> found = account->Object().As<pellamor::Account>();
    if (!found) throw errors::BadAccount.Error(kLineRaiser);
    if (found->AccountType() == fwNonPosting) throw errors::NonPostingAccount.Error(kLineRaiser);
  }
  account_ = account;
}

std::string txnExpenseLine::Account() const { return account_->FullName(); }

void txnExpenseLine::SetCustomer(const std::string& fullName) {
  state_.RequireNew(kLineClass);
  customer_->SetFullName(fullName);
}

std::string txnExpenseLine::Customer() const { return customer_->FullName(); }

void txnExpenseLine::SetClass(const std::string& fullName) {
  state_.RequireNew(kLineClass);
  class_->SetFullName(fullName);
}

std::string txnExpenseLine::Class() const { return class_->FullName(); }

void txnExpenseLine::SetAmount(Currency value) {
  if (value == amount_) return;
  state_.RequireNew(kLineClass);
  amount_ = value;
  state_.RaiseAmountChange();
}

void txnExpenseLine::SetAmountAsString(const std::string& value) {
  if (!value.empty() && !automation::IsNumericText(value)) throw errors::InvalidCharacter.Error(kLineRaiser);
  amount_ = value.empty() ? Currency() : Variant(value).ToCurrency();
}

std::string txnExpenseLine::AmountAsString() const {
  return amount_ == Currency() ? std::string() : ModConvertDtypes::CurrencyToDisplay(amount_);
}

void txnExpenseLine::SetMemo(const std::string& value) {
  state_.RequireNew(kLineClass);
  memo_ = value;
}

bool txnExpenseLine::Validate() {
  state_.ClearErrors();
  return true;
}

template <class Element> void txnExpenseLine::FromDom(const Element& obj) {
  for (const Element& child : obj.ChildElements()) {
    const std::string_view name = child.ElementBaseName();
    if (name == "TxnLineID")
      txnLineId_ = child.Text();
    else if (name == "Amount")
      amount_ = Variant(child.Text()).ToCurrency();
    else if (name == "Memo")
      memo_ = child.Text();
    else if (name == "AccountRef")
      account_->FromDom(child);
    else if (name == "CustomerRef")
      customer_->FromDom(child);
    else if (name == "ClassRef")
      class_->FromDom(child);
    else if (name == "BillableStatus")
      billableStatus_ = static_cast<fwEnumBillableStatus>(EnumFromKey(child.Text(), foeBillableStatus));
  }
  state_.SetObjectState(foObjectStateClean);
}

template void txnExpenseLine::FromDom(const xmldom::Node& obj);
template void txnExpenseLine::FromDom(const RowNode& obj);

void txnExpenseLine::ToXML(xmlBldr& builder, bool IsRet, bool IsMod) {
  const std::string element = IsRet ? "ExpenseLineRet" : IsMod ? "ExpenseLineMod" : "ExpenseLineAdd";
  builder.OpenAggregateOnly(element);
  if (IsMod) {
    if (txnLineId_.empty()) txnLineId_ = "-1";
    builder.CreateElement("TxnLineID", txnLineId_);
  }
  WriteLineReference(*account_, builder, "AccountRef");
  if (amount_ != Currency()) builder.CreateElement("Amount", ModConvertDtypes::AmountToXML(amount_));
  builder.CreateElement("Memo", memo_);
  WriteLineReference(*customer_, builder, "CustomerRef");
  WriteLineReference(*class_, builder, "ClassRef");
  if (billableStatus_ != 0) builder.CreateElement("BillableStatus", EnumToXMLTag(billableStatus_, foeBillableStatus));
  builder.EndAggregate(element);
}

const automation::MemberTable* txnExpenseLine::Members() const noexcept {
  using namespace automation;
  using L = txnExpenseLine;
  static const MemberTable table(kLineClass, {
      Get<&L::TxnLineId>("TxnLineId"),
      Get<&L::BillableStatus>("BillableStatus"),
      Let<&L::SetBillableStatus>("BillableStatus"),
      Let<&L::SetUserData>("UserData"),
      Get<&L::UserData>("UserData"),
      Get<&L::ObjectState>("ObjectState"),
      Get<&L::Errors>("Errors"),
      Let<&L::SetAccount>("Account"),
      Get<&L::Account>("Account"),
      Let<&L::SetCustomer>("Customer"),
      Get<&L::Customer>("Customer"),
      Let<&L::SetClass>("Class"),
      Get<&L::Class>("Class"),
      Let<&L::SetAmount>("Amount"),
      Get<&L::Amount>("Amount"),
      Let<&L::SetAmountAsString>("AmountAsString"),
      Get<&L::AmountAsString>("AmountAsString"),
      Let<&L::SetMemo>("Memo"),
      Get<&L::Memo>("Memo"),
      Method<&L::FromDom<xmldom::Node>>("FromDom"),
  });
  return &table;
}

// ---- The collection ----

txnExpenseLines::txnExpenseLines() = default;
txnExpenseLines::~txnExpenseLines() = default;

foEnumObjectState txnExpenseLines::ObjectState() const {
  return state_.CollectionState([this] {
    return std::any_of(lines_.begin(), lines_.end(),
                       [](const Ref<txnExpenseLine>& line) { return line->ObjectState() != foObjectStateClean; });
  });
}

Ref<txnExpenseLine> txnExpenseLines::Add(const std::optional<std::string>& Account,
                                         const std::optional<Currency>& Amount,
                                         const std::optional<std::string>& Memo,
                                         const std::optional<std::string>& Class,
                                         const std::optional<std::string>& Customer,
                                         const std::optional<int16_t>& Before) {
  state_.AdmitChange(true, kLinesClass);
  const auto line = automation::New<txnExpenseLine>();
  line->SetOwnerType(state_.OwnerType());
  // The line has no sink yet, so its own setters tell the owner nothing;
  // Add tells it once, below.
  line->SetAccount(Account.value_or(""));
  line->SetAmount(Amount.value_or(Currency()));
  line->SetClass(Class.value_or(""));
  line->SetCustomer(Customer.value_or(""));
  line->SetMemo(Memo.value_or(""));
  line->SetEventSink(state_.SinkRef());
  const size_t at = Before.value_or(0) == 0 ? lines_.size() : LineIndexOf(Variant(*Before), lines_.size(), kLinesClass);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), line);
  state_.RaiseAmountChange();
  return line;
}

bool txnExpenseLines::ItemExists(const Variant& vntIndexKey) const { return LineExists(vntIndexKey, lines_.size()); }

Ref<txnExpenseLine> txnExpenseLines::Item(const Variant& vntIndexKey) const {
  return lines_[LineIndexOf(vntIndexKey, lines_.size(), kLinesClass)];
}

void txnExpenseLines::Clear() {
  state_.AdmitChange(true, kLinesClass);
  lines_.clear();
}

Ref<automation::Object> txnExpenseLines::NewEnum() const { return LineEnumerator(lines_); }

Currency txnExpenseLines::Total() const {
  Currency total;
  for (const Ref<txnExpenseLine>& line : lines_) total += line->Amount();
  return total;
}

void txnExpenseLines::Remove(const Variant& vntIndexKey) {
  state_.AdmitChange(true, kLinesClass);
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(LineIndexOf(vntIndexKey, lines_.size(), kLinesClass)));
  state_.RaiseAmountChange();
}

template <class Element> void txnExpenseLines::AddFromDom(const Element& element) {
  const auto line = automation::New<txnExpenseLine>();
  line->SetOwnerType(state_.OwnerType());
  line->FromDom(element);
  state_.SetObjectState(foObjectStateClean);
  lines_.push_back(line);
}

template void txnExpenseLines::AddFromDom(const xmldom::Node& element);
template void txnExpenseLines::AddFromDom(const RowNode& element);

void txnExpenseLines::ToXML(xmlBldr& builder, bool IsRet, bool IsMod) {
  for (const Ref<txnExpenseLine>& line : lines_) line->ToXML(builder, IsRet, IsMod);
}

const automation::MemberTable* txnExpenseLines::Members() const noexcept {
  using namespace automation;
  using C = txnExpenseLines;
  static const MemberTable table(kLinesClass, {
      Get<&C::ObjectState>("ObjectState"),
      Get<&C::Errors>("Errors"),
      Method<&C::Add>("Add"),
      Get<&C::ItemExists>("ItemExists"),
      Default(Method<&C::Item>("Item")),
      Method<&C::Clear>("Clear"),
      Get<&C::Count>("Count"),
      EnumeratorMember(Get<&C::NewEnum>("NewEnum")),
      Get<&C::Total>("Total"),
      Method<&C::Remove>("Remove"),
  });
  return &table;
}

}  // namespace pellamor
