#include "pellamor/transactions/txnItemLine.h"

#include <string>
#include <utility>

#include "pellamor/base/Interfaces.h"
#include "pellamor/base/KeptBodies.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmEventSink.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/lists/AddOnlyItems.h"
#include "pellamor/lists/ItemKinds.h"
#include "pellamor/lists/ItemRecord.h"
#include "pellamor/lists/SalesTaxCodes.h"
#include "pellamor/lists/SalesTaxItems.h"
#include "pellamor/transactions/LineOwners.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/CurrencyInDouble.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Currency;
using automation::Ref;

namespace {

// A copy of a reference that the line holds as its own.
Ref<pmListObjectRef> CopyOf(const pmListObjectRef& from) {
  const Ref<pmListObjectRef> copy = NewLineReference(from.List(), from.FullName());
  copy->SetListID(from.ListID());
  return copy;
}

// The record a reference names, as the class asked for; Nothing otherwise.
template <class T> Ref<T> ObjectAs(pmListObjectRef& reference) { return reference.Object().template As<T>(); }
// A reference never made names nothing.
template <class T> Ref<T> ObjectAs(const Ref<pmListObjectRef>& reference) {
  return reference ? ObjectAs<T>(*reference) : nullptr;
}

// The types whose line takes no sales tax code of its own.
bool TakesNoTaxCode(fwEnumItemType type) {
  return type == fwItemSubtotal || type == fwItemGroup || type == fwItemPayment || type == fwItemSalesTax ||
         type == fwItemSalesTaxGroup || type == fwItemFixedAsset;
}

// Silences a sink while the item rules run, and lets it speak again however
// they end.
class SilencedSink {
public:
  explicit SilencedSink(pmEventSink* sink) : sink_(sink) {
    if (sink_) sink_->SetDisabled(true);
  }
  ~SilencedSink() {
    if (sink_) sink_->SetDisabled(false);
  }
  SilencedSink(const SilencedSink&) = delete;
  SilencedSink& operator=(const SilencedSink&) = delete;

private:
  pmEventSink* sink_;
};

// Lets a sink speak for one event, then puts its former silence back.
class HeardSink {
public:
  explicit HeardSink(pmEventSink& sink) : sink_(sink), wasDisabled_(sink.Disabled()) { sink_.SetDisabled(false); }
  ~HeardSink() { sink_.SetDisabled(wasDisabled_); }
  HeardSink(const HeardSink&) = delete;
  HeardSink& operator=(const HeardSink&) = delete;

private:
  pmEventSink& sink_;
  bool wasDisabled_;
};

}  // namespace

// The references are made on first use (MadeReference): a line read from a
// response pays only for those its element carries. A new line still changes
// what its owner writes once it joins the owner's lines.
txnItemLine::txnItemLine() {
  NoteSharedChange();
  // The tax code exists only on a line made in a non-US edition.
  if (Session().nonUSEdition) taxCode_ = automation::New<pmListObjectRef>();
}

txnItemLine::~txnItemLine() = default;

pmListObjectRef& txnItemLine::MadeReference(Ref<pmListObjectRef>& held, foEnumListType list) {
  if (!held) held = NewLineReference(list);
  return *held;
}

std::string txnItemLine::NameIn(const Ref<pmListObjectRef>& held) { return held ? held->FullName() : std::string(); }

void txnItemLine::ReadReference::Read(const RowNode& element) {
  ReadReferenceIdentity(element, listID, fullName);
  given = true;
}

Ref<pmListObjectRef>& txnItemLine::MadeFromRead(Ref<pmListObjectRef>& held, ReadReference& read,
                                                foEnumListType list) {
  if (!held && read.given) {
    held = NewLineReference(list, read.fullName);
    held->SetListID(read.listID);
    read = ReadReference();
  }
  return held;
}

std::string txnItemLine::NameIn(const Ref<pmListObjectRef>& held, const ReadReference& read) {
  return held ? held->FullName() : read.fullName;
}

const txnItemLine& txnItemLine::WithReadReferences(const automation::Object& line) {
  const auto& itemLine = static_cast<const txnItemLine&>(line);
  itemLine.ItemReference();
  itemLine.SalesTaxCodeReference();
  return itemLine;
}

// ---- Gates ----

void txnItemLine::CheckModifiable(bool addOnly) { state_.AdmitChange(addOnly, kClassName); }

void txnItemLine::RequireOwnerTaking(bool LineValues::*value) const {
  if (state_.OwnerType() == 0) RaiseLibError(kClassName, errors::UnknownOwnerTransactionType);
  if (!OwnerTakes(value)) throw errors::PropertyNotValidForType.Error(kRaiser);
}

bool txnItemLine::IsPurchaseOwner() const { return IsPurchaseOwnerType(state_.OwnerType(), kClassName); }

bool txnItemLine::OwnerTakes(bool LineValues::*value) const { return OwnerLinesTake(state_.OwnerType(), value); }

void txnItemLine::Raise(foEnumEventTypes event, std::string& param) {
  if (pmEventSink* sink = state_.Sink()) sink->Raise(event, param);
}

// ---- Values without rules of their own ----

std::string txnItemLine::TaxCode() const { return taxCode_ ? taxCode_->FullName() : std::string(); }

Ref<DataExtensions> txnItemLine::CustomFields() {
  if (!customFields_) customFields_ = automation::New<DataExtensions>();
  customFields_->SetOwnerId("0");
  customFields_->SetOwnerType(static_cast<foEnumListObjectType>(state_.OwnerType()));
  return customFields_;
}

bool txnItemLine::CommitCustomFields(const std::string& txnId) {
  return customFields_ && CustomFields()->Commit(txnId, txnLineId_) != 0;
}

void txnItemLine::SetLinkedTxnId(const std::string& value) {
  CheckModifiable(false);
  linkedTxnId_ = value;
}

void txnItemLine::SetLinkedTxnLineId(const std::string& value) {
  CheckModifiable(false);
  linkedTxnLineId_ = value;
}

fwEnumBillableStatus txnItemLine::BillableStatus() const {
  RequireVersion(FwXML(2));
  return static_cast<fwEnumBillableStatus>(billableStatus_);
}

void txnItemLine::SetBillableStatus(fwEnumBillableStatus value) {
  RequireVersion(FwXML(2));
  CheckModifiable(true);
  RequireOwnerTaking(&LineValues::billableStatus);
  billableStatus_ = static_cast<int32_t>(value);
}

Ref<pmItem> txnItemLine::ItemObject() const { return ObjectAs<pmItem>(ItemReference()); }

// A line's body asks for the type at several steps: the reference finds its
// record each time, and its type is read once for that record.
fwEnumItemType txnItemLine::ItemTypeCode() const {
  const Ref<pmListObjectRef>& reference = ItemReference();
  Ref<pmListObject> item = reference ? reference->Object() : nullptr;
  if (item != typedItem_) {
    const Ref<pmItem> typed = item.As<pmItem>();
    typedItemType_ = typed ? typed->ItemType() : fwItemEmpty;
    typedItem_ = std::move(item);
  }
  return typedItemType_;
}

Ref<pmErrors> txnItemLine::Errors() const { return state_.Errors(); }

bool txnItemLine::IsGroupMemberLine() const { return groupFlag_ && ItemTypeCode() != fwItemGroup; }

void txnItemLine::SetCostIsPercent(bool value) {
  if (value) RequireOwnerTaking(&LineValues::costIsPercent);
  CheckModifiable(true);
  costIsPercent_ = value;
}

void txnItemLine::SetDescription(const std::string& value) {
  CheckModifiable(true);
  description_ = value;
}

void txnItemLine::SetClass(const std::string& fullName) {
  CheckModifiable(true);
  MadeReference(class_, foListClasses).SetFullName(fullName);
}

std::string txnItemLine::Class() const { return NameIn(class_); }

void txnItemLine::SetServiceDate(automation::Date value) {
  RequireOwnerTaking(&LineValues::serviceDate);
  CheckModifiable(true);
  serviceDate_ = value;
}

void txnItemLine::SetMarkupIsPercent(bool value) {
  if (!OwnerTakes(&LineValues::markup)) throw errors::MarkupEstimatesOnly.Error(kRaiser);
  CheckModifiable(true);
  markupIsPercent_ = value;
}

void txnItemLine::SetInvoiced(Currency value) {
  RequireOwnerTaking(&LineValues::salesOrderProgress);
  CheckModifiable(true);
  invoiced_ = value;
}

Currency txnItemLine::IsManuallyClosed() const {
  return isManuallyClosed_ ? Currency::FromInteger(-1) : Currency();
}

void txnItemLine::SetIsManuallyClosed(Currency value) {
  RequireOwnerTaking(&LineValues::salesOrderProgress);
  CheckModifiable(true);
  isManuallyClosed_ = value != Currency();
}

// ---- Values that change the amount ----

void txnItemLine::SetAmount(Currency value) {
  CheckModifiable(true);
  if (ItemTypeCode() == fwItemSubtotal) throw errors::AmountCannotBeModified.Error(kRaiser);
  ModConvertDtypes::RefuseFinerThanCents(value, kRaiser);
  amount_ = value;
  const bool perUnit = quantity_ != Currency() && quantity_ != Currency::FromInteger(1);
  cost_ = perUnit ? automation::DividedInDouble(value, quantity_.ToDouble()) : value;
  Recalculate();
  // A plain line reads the amount as set, which the rate derived from it
  // times the quantity may miss by a few ten-thousandths; a group's and a
  // marked-up line's follow from their parts.
  if (!groupFlag_ && !OwnerTakes(&LineValues::markup)) amount_ = value;
  state_.RaiseAmountChange();
}

void txnItemLine::SetQuantity(Currency value) {
  CheckModifiable(true);
  quantity_ = value;
  quantitySet_ = true;
  if (groupFlag_)
    ScaleMembers(value);
  else
    CheckInventory();
  Recalculate();
  state_.RaiseAmountChange();
}

void txnItemLine::SetCost(Currency value) {
  CheckModifiable(true);
  cost_ = value;
  Recalculate();
  state_.RaiseAmountChange();
}

void txnItemLine::SetMarkup(Currency value) {
  if (!OwnerTakes(&LineValues::markup)) throw errors::MarkupEstimatesOnly.Error(kRaiser);
  CheckModifiable(true);
  markup_ = value;
  Recalculate();
  state_.RaiseAmountChange();
}

void txnItemLine::ScaleQuantity(Currency GroupQuantity) { quantity_ = baseQuantity_ * GroupQuantity; }

// ---- References ----

void txnItemLine::SetCustomer(const std::string& fullName) {
  CheckModifiable(true);
  if (!IsPurchaseOwner()) throw errors::PropertyNotValidForType.Error(kRaiser);
  const Ref<pmListObjectRef> customer = NewLineReference(foListCustomers, fullName);
  const Ref<pmListObject> found = customer->Object();
  if (!found || found->ObjectType() != foObjectTypeCustomer) throw errors::CustomerCodeDoesNotExist.Error(kRaiser);
  customer_ = customer;
}

std::string txnItemLine::Customer() const { return NameIn(customer_); }
std::string txnItemLine::Item() const { return NameIn(item_, itemRead_); }
std::string txnItemLine::SalesTaxCode() const { return NameIn(salesTaxCode_, salesTaxCodeRead_); }

// Worked out from the code each time rather than kept beside it: the code
// is replaced by a read, by the header's code and by the item rules, and a
// flag kept apart would miss one of them. The reference keeps what it
// resolved to, so asking again costs nothing.
bool txnItemLine::IsTaxable() const {
  if (!OwnerLinesTake(state_.OwnerType(), &LineValues::salesTaxCode)) return false;
  const Ref<pellamor::SalesTaxCode> code = ObjectAs<pellamor::SalesTaxCode>(SalesTaxCodeReference());
  return code && code->IsTaxable();
}

void txnItemLine::SetSalesTaxCode(const std::string& fullName) {
  RequireOwnerTaking(&LineValues::salesTaxCode);
  CheckModifiable(true);
  const Ref<pmListObjectRef> code = NewLineReference(foListSalesTaxCodes, fullName);
  const Ref<pellamor::SalesTaxCode> found = ObjectAs<pellamor::SalesTaxCode>(*code);
  if (!fullName.empty() && !found) throw errors::SalesTaxCodeDoesNotExist.Error(kRaiser);
  salesTaxCode_ = code;
  Recalculate();
  state_.RaiseAmountChange();
}

// ---- The item rules ----

void txnItemLine::SetItem(const std::string& fullName) {
  const Ref<pmListObjectRef> reference = NewLineReference(foListItems, fullName);
  const Ref<pmItem> item = ObjectAs<pmItem>(*reference);
  if (!item) throw errors::InvalidItem.Error(kRaiser);
  CheckModifiable(true);
  ClearMembers();
  if (item->ItemType() == fwItemGroup) {
    TakeGroup(*item, reference);
  } else {
    if (!inGroupBuild_) groupFlag_ = false;
    SilencedSink silenced(state_.Sink());
    TakeItem(*item, reference);
    if (quantity_ == Currency()) SetQuantity(Currency::FromInteger(1));
    DeriveTaxCode();
  }
  if (!IsPurchaseOwner() && !item->HasSalesAndPurchase() && item->ContainsExpenseAccount()) {
    std::string warning = "1";
    Raise(foEventWarning, warning);
  }
  Recalculate();
  state_.RaiseAmountChange();
}

// Any other item, by its type and the owner's kind.
void txnItemLine::TakeItem(pmItem& item, const Ref<pmListObjectRef>& reference) {
  const Ref<pmItem> held(&item);
  switch (item.ItemType()) {
    case fwItemSubtotal:
      item_ = reference;
      description_ = held.As<ItemSubtotal>()->Description();
      quantity_ = Currency();
      cost_ = Currency();
      return;
    case fwItemDiscount: {
      if (IsPurchaseOwner()) throw errors::UnsupportedItemType.Error(kRaiser);
      const Ref<ItemDiscount> discount = held.As<ItemDiscount>();
      cost_ = discount->Amount();
      costIsPercent_ = discount->AmountIsPercent();
      description_ = discount->Description();
      quantity_ = Currency();
      item_ = reference;
      SetSalesTaxCode(item.SalesTaxCode());
      return;
    }
    case fwItemPayment:
      if (IsPurchaseOwner() || !OwnerTakes(&LineValues::paymentItems)) throw errors::UnsupportedItemType.Error(kRaiser);
      item_ = reference;
      return;
    case fwItemSalesTax: {
      if (IsPurchaseOwner()) throw errors::UnsupportedItemType.Error(kRaiser);
      const Ref<ItemSalesTax> tax = held.As<ItemSalesTax>();
      // The transaction is asked with the sink speaking, and silenced again after.
      pmEventSink* sink = state_.Sink();
      if (sink) sink->SetDisabled(false);
      const bool consents = QueryTaxItem(item.FullName());
      if (sink) sink->SetDisabled(true);
      if (!consents) throw errors::TaxItemInHeader.Error(kRaiser);
      TakeTaxItem(tax->Description(), tax->TaxRate(), reference);
      return;
    }
    case fwItemSalesTaxGroup: {
      if (IsPurchaseOwner()) throw errors::UnsupportedItemType.Error(kRaiser);
      // Asked with the group's own code, which a tax group has none of, while
      // the sink is silent: the group is always taken.
      if (!QueryTaxItem(item.SalesTaxCode())) throw errors::TaxItemInHeader.Error(kRaiser);
      const Ref<ItemSalesTaxGroup> group = held.As<ItemSalesTaxGroup>();
      TakeTaxItem(group->Description(), group->TaxRate(), reference);
      return;
    }
    default:
      break;
  }
  if (IsPurchaseOwner()) {
    if (item.PurchaseCostIsPercent()) throw errors::PayablesPercentItem.Error(kRaiser);
    item_ = reference;
    cost_ = item.PurchaseCost();
    costIsPercent_ = item.PurchaseCostIsPercent();
    description_ = item.PurchaseDescription();
    return;
  }
  item_ = reference;
  cost_ = item.SalesCost();
  costIsPercent_ = item.SalesCostIsPercent();
  description_ = item.SalesDescription();
  SetSalesTaxCode(item.SalesTaxCode());
  CheckInventory();
}

void txnItemLine::TakeTaxItem(const std::string& description, Currency rate, const Ref<pmListObjectRef>& reference) {
  item_ = reference;
  description_ = description;
  cost_ = rate;
  costIsPercent_ = true;
  quantity_ = Currency::FromInteger(1);
}

bool txnItemLine::QueryTaxItem(std::string name) {
  if (name.empty()) return true;
  Raise(foEventItemTaxCodeQuery, name);
  return !name.empty();
}

// ---- Amounts ----

void txnItemLine::Recalculate() {
  // A group's amount is its members' sum, each member's its quantity times
  // its cost, computed here as the transaction's totals compute it: a group
  // line shows the sum of what its members cost now.
  if (groupFlag_) {
    amount_ = MembersAmount();
    return;
  }
  if (OwnerTakes(&LineValues::markup)) {
    const Currency base = cost_ * quantity_;
    amount_ = markupIsPercent_ ? automation::TimesInDouble(base, markup_.ToDouble() / 100 + 1) : base + markup_;
    return;
  }
  const Currency zero;
  if (amount_ == zero && cost_ > zero && quantity_ > zero)
    amount_ = cost_ * quantity_;
  else if (amount_ > zero && cost_ == zero && quantity_ > zero)
    cost_ = automation::DividedInDouble(amount_, quantity_.ToDouble());
  else if (amount_ > zero && quantity_ == zero && cost_ > zero)
    quantity_ = automation::DividedInDouble(amount_, cost_.ToDouble());
  else
    amount_ = cost_ * quantity_;
}

// A sales line of an inventory item may ask for more than is free: on hand,
// less what sales orders hold. The product keeps those counts from fwXML 2.1.
void txnItemLine::CheckInventory() {
  if (IsPurchaseOwner() || Item().empty()) return;
  const Ref<ItemInventory> inventory = ObjectAs<ItemInventory>(ItemReference());
  if (!inventory || Session().fwXMLVersionNumber <= FwXML(2)) return;
  const Currency available = inventory->QuantityOnHand() - inventory->QuantityOnSalesOrder();
  if (quantity_ <= available) return;
  Ref<ItemInventory> item = inventory;
  events_.Raise([&](txnItemLineEvents& sink) { sink.InsuficientQuantity(item); });
  if (!state_.Sink()) return;
  HeardSink heard(*state_.Sink());
  std::string fullName = inventory->FullName();
  Raise(foEventNoQuantity, fullName);
}

// ---- Sales tax codes ----

void txnItemLine::SetHeaderTaxCode(const Ref<pmListObjectRef>& value) {
  headerTaxCode_ = value;
  DeriveTaxCode();
  if (groupFlag_) SetMembersHeaderTaxCode(value);
}

// The item's own code unless the header's says otherwise: a taxable item
// takes the header's code when there is one; a non-taxable item keeps its
// own unless the header's code is non-taxable too. Types that take no code
// of their own are left without one.
void txnItemLine::DeriveTaxCode() {
  const Ref<pmItem> item = ItemObject();
  if (!item) return;
  if (TakesNoTaxCode(item->ItemType())) {
    salesTaxCode_ = NewLineReference(foListSalesTaxCodes);
    return;
  }
  const Ref<pmListObjectRef> header = headerTaxCode_ ? headerTaxCode_ : NewLineReference(foListSalesTaxCodes);
  const Ref<pellamor::SalesTaxCode> own =
      ObjectAs<pellamor::SalesTaxCode>(*NewLineReference(foListSalesTaxCodes, item->SalesTaxCode()));
  if (!own) {
    salesTaxCode_ = CopyOf(*header);
  } else if (own->IsTaxable()) {
    salesTaxCode_ = header->FullName().empty() ? NewLineReference(foListSalesTaxCodes, own->Name()) : CopyOf(*header);
  } else {
    const Ref<pellamor::SalesTaxCode> headers = ObjectAs<pellamor::SalesTaxCode>(*header);
    salesTaxCode_ = !headers || headers->IsTaxable() ? NewLineReference(foListSalesTaxCodes, item->SalesTaxCode())
                                                     : CopyOf(*header);
  }
}

// ---- The library's own members ----

void txnItemLine::SetOwnerType(int32_t value) {
  state_.SetOwnerType(value);
  SetMembersOwnerType(value);
  if (customFields_) customFields_->SetOwnerType(static_cast<foEnumListObjectType>(value));
}

void txnItemLine::SetEventSink(const Ref<pmEventSink>& value) { state_.SetSink(value); }

void txnItemLine::TakeAnswered(const txnItemLine& answered) {
  txnLineId_ = answered.txnLineId_;
  description_ = answered.description_;
  quantity_ = answered.quantity_;
  quantitySet_ = answered.quantitySet_;
  cost_ = answered.cost_;
  costIsPercent_ = answered.costIsPercent_;
  markup_ = answered.markup_;
  markupIsPercent_ = answered.markupIsPercent_;
  amount_ = answered.amount_;
  TakeAnsweredMembers(answered);
  state_.SetObjectState(foObjectStateClean);
}

void txnItemLine::SetIsGroup(bool value) {
  groupFlag_ = value;
  if (!value) ClearMembers();
}

bool txnItemLine::Validate() {
  state_.ClearErrors();
  if (amount_ != Currency() && Item().empty()) Errors()->Add(errors::LineAmountNeedsItem, "Item");
  return state_.Passes();
}

const automation::MemberTable* txnItemLine::Members() const noexcept {
  using namespace automation;
  using L = txnItemLine;
  // clang-format off
  static const MemberTable table(kClassName, {
      Get<&L::TaxCode>("TaxCode"),
      Get<&L::CustomFields>("CustomFields"),
      Get<&L::LinkedTxnId>("LinkedTxnId"),
      Let<&L::SetLinkedTxnId>("LinkedTxnId"),
      Get<&L::LinkedTxnLineId>("LinkedTxnLineId"),
      Let<&L::SetLinkedTxnLineId>("LinkedTxnLineId"),
      Get<&L::Other1>("Other1"),
      Let<&L::SetOther1>("Other1"),
      Get<&L::Other2>("Other2"),
      Let<&L::SetOther2>("Other2"),
      Get<&L::BillableStatus>("BillableStatus"),
      Let<&L::SetBillableStatus>("BillableStatus"),
      Get<&L::TxnLineId>("TxnLineId"),
      Let<&L::SetUserData>("UserData"),
      Get<&L::UserData>("UserData"),
      Get<&L::ObjectState>("ObjectState"),
      Get<&L::ItemObject>("ItemObject"),
      Get<&L::Errors>("Errors"),
      Get<&L::IsGroup>("IsGroup"),
      Let<&L::SetCostIsPercent>("CostIsPercent"),
      Get<&L::CostIsPercent>("CostIsPercent"),
      Let<&L::SetAmount>("Amount"),
      Get<&L::Amount>("Amount"),
      Let<&L::SetDescription>("Description"),
      Get<&L::Description>("Description"),
      Let<&L::SetQuantity>("Quantity"),
      Get<&L::Quantity>("Quantity"),
      Let<&L::SetCost>("Cost"),
      Get<&L::Cost>("Cost"),
      Let<&L::SetClass>("Class"),
      Get<&L::Class>("Class"),
      Let<&L::SetCustomer>("Customer"),
      Get<&L::Customer>("Customer"),
      Let<&L::SetItem>("Item"),
      Get<&L::Item>("Item"),
      Get<&L::ServiceDate>("ServiceDate"),
      Let<&L::SetServiceDate>("ServiceDate"),
      Get<&L::ReceivedQuantity>("ReceivedQuantity"),
      Get<&L::SalesTaxCode>("SalesTaxCode"),
      Let<&L::SetSalesTaxCode>("SalesTaxCode"),
      Get<&L::MarkupIsPercent>("MarkupIsPercent"),
      Let<&L::SetMarkupIsPercent>("MarkupIsPercent"),
      Get<&L::Markup>("Markup"),
      Let<&L::SetMarkup>("Markup"),
      Get<&L::PrintItemsInGroup>("PrintItemsInGroup"),
      Get<&L::GroupLines>("GroupLines"),
      Get<&L::IsTaxable>("IsTaxable"),
      Get<&L::Invoiced>("Invoiced"),
      Let<&L::SetInvoiced>("Invoiced"),
      Get<&L::IsManuallyClosed>("IsManuallyClosed"),
      Let<&L::SetIsManuallyClosed>("IsManuallyClosed"),
      Method<&L::IsGroupMemberLine>("IsGroupMemberLine"),
      Method<&L::FieldCanBeUpdated>("FieldCanBeUpdated"),
      Method<&L::FieldDisplayString>("FieldDisplayString"),
      Method<&L::FieldUpdate>("FieldUpdate"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
