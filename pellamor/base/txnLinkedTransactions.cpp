/*
 * Holds linked transactions and tracks whether they changed since they were read. AddRead makes a
 * member, has it fill itself from an element through ParseRet and files it in the collection's
 * store, while Add files one that a client builds. Member and collection each keep a state that
 * starts New, turns Clean on reading and Dirty on later changes, and setters consult it before
 * accepting a value. ToXML writes the members out again one by one.
 */
#include "pellamor/base/txnLinkedTransactions.h"

#include "pellamor/base/RowNode.h"

#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/ResponseReading.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Collection.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;
using automation::Variant;

namespace {

// The holder comes in by reference, so the object made here stays in the caller's mutable errors_:
// a const getter can create it, and later calls return the same one.
Ref<pmErrors> ErrorsMadeOnFirstUse(Ref<pmErrors>& held) {
  if (!held) held = automation::New<pmErrors>();
  return held;
}

// The entries' store, whose errors name this collection.
Ref<automation::Collection> NewLinkedEntries() { return automation::New<automation::Collection>("txnLinkedTransactions"); }

}  // namespace

// ---- One linked transaction ----

txnLinkedTransaction::~txnLinkedTransaction() = default;

Ref<pmErrors> txnLinkedTransaction::Errors() const { return ErrorsMadeOnFirstUse(errors_); }

// A New member stays New through its setters, which keeps SetAmount open to it.
void txnLinkedTransaction::Touch() noexcept {
  if (state_ != foObjectStateNew) state_ = foObjectStateDirty;
}

void txnLinkedTransaction::SetTxnId(const std::string& value) {
  // Runs without comparing values, so writing back the same TxnID also turns a Clean member Dirty.
  Touch();
  txnId_ = value;
}

void txnLinkedTransaction::SetTxnLineId(const std::string& value) {
  Touch();
  txnLineId_ = value;
}

void txnLinkedTransaction::SetAmount(automation::Currency value) {
  // Compared before the state, so a client may write back an unchanged amount: on a Clean member
  // holding 25, setting 25 passes and setting 30 raises the error.
  if (value == amount_) return;
  if (state_ != foObjectStateNew) throw errors::FieldCannotBeModified.Error("txnLinkedTransaction");
  ModConvertDtypes::RefuseFinerThanCents(value, "txnLinkedTransaction");
  amount_ = value;
}

// The amount of a link, the amount due of a bill to pay and the credit
// remaining of a credit to apply are all its amount.
void txnLinkedTransaction::ParseRet(const RowNode& element) {
  // A missing child leaves its field as it was, and of several amount children the last one wins.
  // Any LinkType other than AMTTYPE counts as a quantity link. DueDate and APAccountRef are known
  // but not kept, so they are not reported.
  for (const RowNode& child : element.ChildElements()) {
    const std::string_view name = child.ElementBaseName();
    if (name == "TxnID")
      txnId_ = child.Text();
    else if (name == "TxnType")
      txnType_ = TxnTypeCodeOf(child.Text(), foeLinkedTxnType, "txnLinkedTransaction");
    else if (name == "TxnDate")
      txnDate_ = ModConvertDtypes::XMLToDate(child.Text());
    else if (name == "RefNumber")
      refNumber_ = child.Text();
    else if (name == "Amount" || name == "AmountDue" || name == "CreditRemaining") {
      std::string text = child.Text();
      amount_ = ModConvertDtypes::StrToCurrency(text);
    }
    else if (name == "LinkType")
      isQuantityLink_ = child.Text() != "AMTTYPE";
    else if (name != "DueDate" && name != "APAccountRef")
      ReportUnknownField("txnLinkedTransaction", "Unknown Field: " + std::string(name));
  }
  // Set last: when a conversion above throws, the state stays as it was, though the fields read
  // before it are already filled.
  state_ = foObjectStateClean;
}

void txnLinkedTransaction::ToXML(xmlBldr& builder) const {
  builder.OpenAggregateOnly("LinkedTxn");
  builder.CreateElement("TxnID", txnId_);
  // Code 0 means no type was read, so it becomes empty text without a lookup.
  builder.CreateElement("TxnType", txnType_ == 0 ? std::string() : EnumToDescription(txnType_, foeLinkedTxnType));
  builder.CreateElement("TxnDate", ModConvertDtypes::DateToXML(txnDate_));
  builder.CreateElement("RefNumber", refNumber_);
  // Written as Amount whichever of the three names it was read from; ParseRet accepts that name
  // too.
  builder.CreateElement("Amount", ModConvertDtypes::AmountToXML(amount_));
  builder.EndAggregate("LinkedTxn");
}

// The table is built on the first call and lives until the program ends, so the returned pointer
// stays valid.
const automation::MemberTable* txnLinkedTransaction::Members() const noexcept {
  using namespace automation;
  using T = txnLinkedTransaction;
  // clang-format off
  static const MemberTable table("txnLinkedTransaction", {
      Get<&T::IsQuantityLink>("IsQuantityLink"),
      Let<&T::SetUserData>("UserData"),
      Get<&T::UserData>("UserData"),
      Get<&T::ObjectState>("ObjectState"),
      Get<&T::Errors>("Errors"),
      Get<&T::TxnId>("TxnId"),
      Let<&T::SetTxnId>("TxnId"),
      Get<&T::TxnLineId>("TxnLineId"),
      Let<&T::SetTxnLineId>("TxnLineId"),
      Get<&T::TxnType>("TxnType"),
      Get<&T::TxnDate>("TxnDate"),
      Get<&T::RefNumber>("RefNumber"),
      Let<&T::SetAmount>("Amount"),
      Get<&T::Amount>("Amount"),
  });
  // clang-format on
  return &table;
}

// ---- The collection ----

txnLinkedTransactions::txnLinkedTransactions() : entries_(NewLinkedEntries()) {}

txnLinkedTransactions::~txnLinkedTransactions() = default;

foEnumObjectState txnLinkedTransactions::ObjectState() const {
  if (state_ != foObjectStateClean) return state_;
  // Members do not tell the collection about their changes, so a Clean collection has to ask each:
  // three members read and one SetTxnId later, the answer is Dirty.
  for (const Variant& entry : *entries_)
    if (entry.AsObject().As<txnLinkedTransaction>()->ObjectState() != foObjectStateClean) return foObjectStateDirty;
  return foObjectStateClean;
}

Ref<pmErrors> txnLinkedTransactions::Errors() const { return ErrorsMadeOnFirstUse(errors_); }

// Tries the lookup and takes any automation error as absence. AddRead relies on this to spot a
// TxnID already used as a key.
bool txnLinkedTransactions::ItemExists(const Variant& vntIndexKey) const {
  try {
    entries_->Item(vntIndexKey);
    return true;
  } catch (const automation::ComError&) {
    return false;
  }
}

Ref<txnLinkedTransaction> txnLinkedTransactions::Item(const Variant& vntIndexKey) const {
  return entries_->Item(vntIndexKey).ToObject().As<txnLinkedTransaction>();
}

int32_t txnLinkedTransactions::Count() const noexcept { return entries_->Count(); }

Ref<automation::Object> txnLinkedTransactions::NewEnum() const {
  // The enumerator gets its own copy of the entry list, so adding or clearing during a loop does
  // not disturb it.
  return automation::MakeEnumerator(std::vector<Variant>(entries_->begin(), entries_->end()));
}

void txnLinkedTransactions::Clear() {
  entries_ = NewLinkedEntries();
  state_ = foObjectStateDirty;
}

Ref<txnLinkedTransaction> txnLinkedTransactions::Add(const std::string& TxnId, std::optional<std::string> TxnLineId) {
  const Ref<txnLinkedTransaction> member = automation::New<txnLinkedTransaction>();
  // The member is New here and the setters leave it so, which lets the caller still set its
  // amount.
  member->SetTxnId(TxnId);
  member->SetTxnLineId(TxnLineId.value_or(""));
  entries_->Add(Variant(member));
  state_ = foObjectStateDirty;
  return member;
}

void txnLinkedTransactions::Remove(const Variant& vntIndexKey) {
  if (state_ != foObjectStateNew) throw errors::FieldCannotBeModified.Error("txnLinkedTransactions");
  entries_->Remove(vntIndexKey);
}

void txnLinkedTransactions::AddRead(const RowNode& element) {
  const Ref<txnLinkedTransaction> member = automation::New<txnLinkedTransaction>();
  member->SetOwnerType(ownerType_);
  // Parsed before it is filed: an element that fails to convert adds no entry and leaves the
  // collection's state alone.
  member->ParseRet(element);
  // Overrides an earlier Dirty, such as the one Clear leaves. A New member from Add still makes
  // ObjectState report Dirty.
  state_ = foObjectStateClean;
  // A TxnID names one link: a second link with the same TxnID is kept, as one
  // without a TxnID is, reachable by its position only.
  const std::string key = member->TxnId();
  // For TxnIDs "A", "A" and an empty one, only the first entry gets a key, yet Count is 3.
  const bool keyed = !key.empty() && !ItemExists(Variant(key));
  entries_->Add(Variant(member), keyed ? Variant(key) : Variant::Missing());
}

void txnLinkedTransactions::ToXML(xmlBldr& builder) const {
  // No enclosing element is written, so an empty collection adds nothing to the builder.
  for (const Variant& entry : *entries_) entry.AsObject().As<txnLinkedTransaction>()->ToXML(builder);
}

const automation::MemberTable* txnLinkedTransactions::Members() const noexcept {
  using namespace automation;
  using T = txnLinkedTransactions;
  // clang-format off
  static const MemberTable table("txnLinkedTransactions", {
      Get<&T::ObjectState>("ObjectState"),
      Get<&T::Errors>("Errors"),
      Get<&T::ItemExists>("ItemExists"),
      Method<&T::Item>("Item"),
      Get<&T::Count>("Count"),
      EnumeratorMember(Get<&T::NewEnum>("NewEnum")),
      Method<&T::Clear>("Clear"),
      Method<&T::Add>("Add"),
      Method<&T::Remove>("Remove"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
