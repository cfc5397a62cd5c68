#include "pellamor/transactions/txnItemLine.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>

#include "pellamor/base/Company.h"
#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/Interfaces.h"
#include "pellamor/base/Preferences.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmEventSink.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/lists/AddOnlyItems.h"
#include "pellamor/lists/ItemGroupLines.h"
#include "pellamor/lists/ItemGroups.h"
#include "pellamor/lists/ItemKinds.h"
#include "pellamor/lists/ItemRecord.h"
#include "pellamor/lists/SalesTaxCodes.h"
#include "pellamor/lists/SalesTaxItems.h"
#include "pellamor/transactions/LineOwners.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/CurrencyInDouble.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Format.h"
#include "platform/automation/VbConvert.h"

namespace pellamor {

using automation::Currency;
using automation::Ref;

namespace {

// What the line's own refusals are raised from; the add-only refusal and the
// library errors name the bare class.
constexpr std::string_view kRaiser = "Pellamor:txnItemLine";
constexpr std::string_view kClassName = "txnItemLine";

// A copy of a reference that the line holds as its own.
Ref<pmListObjectRef> CopyOf(const pmListObjectRef& from) {
  const Ref<pmListObjectRef> copy = NewLineReference(from.List(), from.FullName());
  copy->SetListID(from.ListID());
  return copy;
}

// The record a reference names, as the class asked for; Nothing otherwise.
template <class T> Ref<T> ObjectAs(pmListObjectRef& reference) { return reference.Object().template As<T>(); }

// The owners whose lines bear sales tax: only their lines take a code of
// their own and count as taxable. A purchase line derives a code from its
// item all the same, and never bears tax.
constexpr int32_t kSalesTaxOwners[] = {foObjectTypeInvoice, foObjectTypeSalesReceipt, foObjectTypeCreditMemo,
                                       foObjectTypeEstimate, foObjectTypeSalesOrder};

bool BearsSalesTax(int32_t ownerType) {
  return std::ranges::find(kSalesTaxOwners, ownerType) != std::ranges::end(kSalesTaxOwners);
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

// Sales lines carry their tax code only where the company charges sales tax
// by item, and never in an edition that has tax codes of its own.
bool WritesSalesTaxCode() {
  if (Session().nonUSEdition) return false;
  const Ref<Company> company = Session().company.As<Company>();
  if (!company) throw errors::NoSession.Error();
  return !company->Preferences()->DefaultItemSalesTax().empty();
}

// A quantity as the grid shows it: grouped, up to five decimals, no point
// without decimals.
std::string QuantityText(Currency quantity) {
  std::string text = automation::FormatNumber(quantity, "#,###,###.#####");
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// The grid's "Standard" form: grouped, two decimals.
std::string StandardText(Currency value) { return automation::FormatNumber(value, "#,##0.00"); }
std::string PercentText(Currency value) { return automation::FormatNumber(value, "0.00") + "%"; }

bool EndsWithPercent(const std::string& text) { return !text.empty() && text.back() == '%'; }

// The leading number of a text (Val), rounded to currency.
Currency LeadingAmount(const std::string& text) { return Currency::FromDouble(automation::Val(text)); }

}  // namespace

txnItemLine::txnItemLine()
    : item_(NewLineReference(foListItems)),
      class_(NewLineReference(foListClasses)),
      customer_(NewLineReference(foListCustomers)),
      salesTaxCode_(NewLineReference(foListSalesTaxCodes)) {
  // The tax code exists only on a line made in a non-US edition.
  if (Session().nonUSEdition) taxCode_ = automation::New<pmListObjectRef>();
}

txnItemLine::~txnItemLine() = default;

// ---- Gates ----

void txnItemLine::CheckModifiable(bool addOnly) { state_.AdmitChange(addOnly, kClassName); }

void txnItemLine::RequireOwner(std::initializer_list<int32_t> owners) const {
  RequireOwner(std::span<const int32_t>(owners.begin(), owners.size()));
}

void txnItemLine::RequireOwner(std::span<const int32_t> owners) const {
  if (state_.OwnerType() == 0) RaiseLibError(kClassName, errors::UnknownOwnerTransactionType);
  if (std::ranges::find(owners, state_.OwnerType()) == owners.end())
    throw errors::PropertyNotValidForType.Error(kRaiser);
}

bool txnItemLine::IsPurchaseOwner() const { return IsPurchaseOwnerType(state_.OwnerType(), kClassName); }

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
  RequireOwner({foObjectTypeBill, foObjectTypeCreditCardCharge, foObjectTypeCreditCardCredit,
                foObjectTypeVendorCredit});
  billableStatus_ = static_cast<int32_t>(value);
}

Ref<pmItem> txnItemLine::ItemObject() const { return ObjectAs<pmItem>(*item_); }

fwEnumItemType txnItemLine::ItemTypeCode() const {
  const Ref<pmItem> item = ItemObject();
  return item ? item->ItemType() : fwItemEmpty;
}

Ref<pmErrors> txnItemLine::Errors() const { return state_.Errors(); }

txnItemLines& txnItemLine::MemberLines() const {
  if (!groupLines_) {
    groupLines_ = automation::New<txnItemLines>();
    groupLines_->SetMemberCollection(true);
    groupLines_->SetOwnerType(state_.OwnerType());
  }
  return *groupLines_;
}

Ref<txnItemLines> txnItemLine::GroupLines() const { return Ref<txnItemLines>(&MemberLines()); }

bool txnItemLine::IsGroupMemberLine() const { return groupFlag_ && ItemTypeCode() != fwItemGroup; }

void txnItemLine::SetCostIsPercent(bool value) {
  if (value)
    RequireOwner({foObjectTypePurchaseOrder, foObjectTypeInvoice, foObjectTypeSalesReceipt, foObjectTypeCreditMemo,
                  foObjectTypeEstimate});
  CheckModifiable(true);
  costIsPercent_ = value;
}

void txnItemLine::SetDescription(const std::string& value) {
  CheckModifiable(true);
  description_ = value;
}

void txnItemLine::SetClass(const std::string& fullName) {
  CheckModifiable(true);
  class_->SetFullName(fullName);
}

std::string txnItemLine::Class() const { return class_->FullName(); }

void txnItemLine::SetServiceDate(automation::Date value) {
  RequireOwner({foObjectTypePurchaseOrder, foObjectTypeInvoice, foObjectTypeSalesReceipt, foObjectTypeCreditMemo});
  CheckModifiable(true);
  serviceDate_ = value;
}

void txnItemLine::SetMarkupIsPercent(bool value) {
  if (state_.OwnerType() != foObjectTypeEstimate) throw errors::MarkupEstimatesOnly.Error(kRaiser);
  CheckModifiable(true);
  markupIsPercent_ = value;
}

void txnItemLine::SetInvoiced(Currency value) {
  RequireOwner({foObjectTypeSalesOrder});
  CheckModifiable(true);
  invoiced_ = value;
}

Currency txnItemLine::IsManuallyClosed() const {
  return isManuallyClosed_ ? Currency::FromInteger(-1) : Currency();
}

void txnItemLine::SetIsManuallyClosed(Currency value) {
  RequireOwner({foObjectTypeSalesOrder});
  CheckModifiable(true);
  isManuallyClosed_ = value != Currency();
}

// ---- Values that change the amount ----

void txnItemLine::SetAmount(Currency value) {
  CheckModifiable(true);
  if (ItemTypeCode() == fwItemSubtotal) throw errors::AmountCannotBeModified.Error(kRaiser);
  amount_ = value;
  const bool perUnit = quantity_ != Currency() && quantity_ != Currency::FromInteger(1);
  cost_ = perUnit ? automation::DividedInDouble(value, quantity_.ToDouble()) : value;
  Recalculate();
  state_.RaiseAmountChange();
}

void txnItemLine::SetQuantity(Currency value) {
  CheckModifiable(true);
  quantity_ = value;
  quantitySet_ = true;
  if (groupFlag_) {
    for (int32_t index = 0; groupLines_ && index < groupLines_->Count(); ++index)
      groupLines_->LineAt(static_cast<size_t>(index)).ScaleQuantity(value);
  } else {
    CheckInventory();
  }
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
  if (state_.OwnerType() != foObjectTypeEstimate) throw errors::MarkupEstimatesOnly.Error(kRaiser);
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

std::string txnItemLine::Customer() const { return customer_->FullName(); }
std::string txnItemLine::Item() const { return item_->FullName(); }
std::string txnItemLine::SalesTaxCode() const { return salesTaxCode_->FullName(); }

// Worked out from the code each time rather than kept beside it: the code
// is replaced by a read, by the header's code and by the item rules, and a
// flag kept apart would miss one of them. The reference keeps what it
// resolved to, so asking again costs nothing.
bool txnItemLine::IsTaxable() const {
  if (!BearsSalesTax(state_.OwnerType())) return false;
  const Ref<pellamor::SalesTaxCode> code = ObjectAs<pellamor::SalesTaxCode>(*salesTaxCode_);
  return code && code->IsTaxable();
}

void txnItemLine::SetSalesTaxCode(const std::string& fullName) {
  RequireOwner(kSalesTaxOwners);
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
  if (groupLines_) groupLines_->Clear();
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

// The group's members become lines of their own, each for its share of the
// group's quantity; the group line's own values start over.
void txnItemLine::TakeGroup(pmItem& item, const Ref<pmListObjectRef>& reference) {
  item_ = reference;
  quantity_ = Currency::FromInteger(1);
  groupFlag_ = true;
  class_->SetFullName({});
  customer_->SetFullName({});
  markupIsPercent_ = true;
  markup_ = Currency();
  amount_ = Currency();
  const Ref<ItemGroup> group = automation::Ref<pmItem>(&item).As<ItemGroup>();
  txnItemLines& members = MemberLines();
  members.SetGroupBuild(true);
  for (const Ref<itemGroupLine>& member : group->GroupLines()->Lines()) {
    description_ = IsPurchaseOwner() ? item.PurchaseDescription() : item.SalesDescription();
    const Ref<txnItemLine> line = members.Add(member->Item(), quantity_ * member->Quantity(), {}, {}, {}, {}, {});
    line->SetBaseQuantity(member->Quantity());
  }
  members.SetGroupBuild(false);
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
      if (IsPurchaseOwner() || state_.OwnerType() == foObjectTypeEstimate)
        throw errors::UnsupportedItemType.Error(kRaiser);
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
    amount_ = groupLines_ ? groupLines_->SumMembers().sum : Currency();
    return;
  }
  if (state_.OwnerType() == foObjectTypeEstimate) {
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
  if (IsPurchaseOwner() || item_->FullName().empty()) return;
  const Ref<ItemInventory> inventory = ObjectAs<ItemInventory>(*item_);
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
  if (groupFlag_ && groupLines_ && groupLines_->Count() > 0) groupLines_->SetHeaderTaxCode(value);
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

// ---- The line's table ----

// The values that a line's elements carry, and the bodies of the four
// families, plain and group. What the table cannot say is a hook: the
// percentage flags of a rate and a markup and the quantity's "set" come with
// the element read, and the tax code, the member lines and the custom fields
// are read by the line itself.
struct txnItemLineTable : record::Table<txnItemLine> {
  using L = txnItemLine;

  // ---- Reading hooks ----

  // An amount read with the flag its element gives. A quantity the product
  // gave counts as set, so that the saved form writes it back: a line read
  // from a save file keeps its quantity. RatePercent makes the cost a
  // percentage; MarkupRate and MarkupRatePercent say which the markup is.
  template <Currency L::*value, bool L::*flag, bool given> static void ReadFlagged(L& line, const RowNode& element) {
    std::string text = element.Text();
    line.*value = ModConvertDtypes::StrToCurrency(text);
    line.*flag = given;
  }
  // Only a line made in a non-US edition has a tax code to read into.
  static void ReadTaxCode(L& line, const RowNode& element) {
    if (line.taxCode_) line.taxCode_->FromDom(element);
  }
  // The line's own custom fields (owner "0"); a line has no application fields.
  static void ReadCustomFields(L& line, const RowNode& element) {
    if (element.ChildText("OwnerID") == "0") ParseDataExtRet(line, element, *line.CustomFields());
  }

  // ---- Fields ----

  static constexpr Field TxnLineID = Field::Value("TxnLineID", &L::txnLineId_);
  // The item travels as an item's or a group's reference.
  static constexpr Field Item = Field::Reference({}, "ItemRef", &L::item_, foListItems);
  static constexpr Field ItemGroup = Field::Reference({}, "ItemGroupRef", &L::item_, foListItems);
  static constexpr Field Description = Field::Value("Desc", &L::description_);
  static constexpr Field Quantity = Field::Value("Quantity", &L::quantity_)
                                        .WrittenAs(record::Form::Quantity)
                                        .ReadBy(&ReadFlagged<&L::quantity_, &L::quantitySet_, true>);
  // The cost per unit: a purchase's Cost, or the Rate of the other families,
  // a percentage as RatePercent.
  static constexpr Field Cost = Field::Value("Cost", &L::cost_).WrittenAs(record::Form::Price);
  static constexpr Field Rate = Field::Value("Rate", &L::cost_).WrittenAs(record::Form::Price);
  static constexpr Field RatePercent = Field::Value("RatePercent", &L::cost_)
                                           .WrittenAs(record::Form::Price)
                                           .ReadBy(&ReadFlagged<&L::cost_, &L::costIsPercent_, true>);
  static constexpr Field Amount = Field::Value("Amount", &L::amount_);
  static constexpr Field Customer = Field::Reference({}, "CustomerRef", &L::customer_, foListCustomers);
  static constexpr Field Class = Field::Reference({}, "ClassRef", &L::class_, foListClasses);
  static constexpr Field SalesTaxCode =
      Field::Reference({}, "SalesTaxCodeRef", &L::salesTaxCode_, foListSalesTaxCodes);
  static constexpr Field BillableStatus = Field::Value("BillableStatus", &L::billableStatus_)
                                              .Codes(foeBillableStatus)
                                              .WrittenAs(record::Form::EnumXMLTag);
  static constexpr Field LinkedTxnID = Field::Value("TxnID", &L::linkedTxnId_);
  static constexpr Field LinkedTxnLineID = Field::Value("TxnLineID", &L::linkedTxnLineId_);
  static constexpr Field ServiceDate = Field::Value("ServiceDate", &L::serviceDate_);
  static constexpr Field ReceivedQuantity = Field::Value("ReceivedQuantity", &L::receivedQuantity_);
  static constexpr Field IsManuallyClosed = Field::Value("IsManuallyClosed", &L::isManuallyClosed_);
  static constexpr Field Invoiced = Field::Value("Invoiced", &L::invoiced_);
  static constexpr Field PrintItemsInGroup = Field::Value("IsPrintItemsInGroup", &L::printItemsInGroup_);
  static constexpr Field MarkupRate = Field::Value("MarkupRate", &L::markup_)
                                          .WrittenAs(record::Form::Price)
                                          .ReadBy(&ReadFlagged<&L::markup_, &L::markupIsPercent_, false>);
  static constexpr Field MarkupRatePercent = Field::Value("MarkupRatePercent", &L::markup_)
                                                 .WrittenAs(record::Form::Price)
                                                 .ReadBy(&ReadFlagged<&L::markup_, &L::markupIsPercent_, true>);

  // ---- Conditions ----

  static bool TypeIn(const L& line, std::initializer_list<int32_t> types) {
    return IsOneOf(line.ItemTypeCode(), types);
  }
  static bool HasItem(const L& line) { return !line.item_->FullName().empty(); }
  static bool LinksNothing(const L& line) { return line.linkedTxnId_.empty() && line.linkedTxnLineId_.empty(); }
  static bool LinksALine(const L& line) { return !line.linkedTxnId_.empty() && !line.linkedTxnLineId_.empty(); }
  static bool QuantitySet(const L& line) { return line.quantitySet_; }
  static bool QuantityIsNotOne(const L& line) { return line.quantity_ != Currency::FromInteger(1); }
  static bool HasQuantity(const L& line) { return line.quantity_ != Currency(); }
  static bool CostIsPerUnit(const L& line) { return !line.costIsPercent_; }
  static bool CostIsPercent(const L& line) { return line.costIsPercent_; }
  static bool MarkupIsAmount(const L& line) { return !line.markupIsPercent_; }
  static bool MarkupIsPercent(const L& line) { return line.markupIsPercent_; }
  static bool NotSubtotal(const L& line) { return line.ItemTypeCode() != fwItemSubtotal; }
  // A sales line's quantity: only one set, and not for the types that have none.
  static bool SalesQuantityWritten(const L& line) {
    return line.quantitySet_ && !TypeIn(line, {fwItemSubtotal, fwItemDiscount, fwItemPayment, fwItemSalesTax,
                                               fwItemSalesTaxGroup, fwItemFixedAsset});
  }
  static bool SalesRateWritten(const L& line) {
    return !TypeIn(line, {fwItemSubtotal, fwItemSalesTax, fwItemSalesTaxGroup});
  }
  static bool EstimateQuantityWritten(const L& line) { return line.quantitySet_ && QuantityIsNotOne(line); }
  static bool TakesSalesTaxCode(const L&) { return WritesSalesTaxCode(); }
  static bool OfSalesOrder(const L& line) { return line.state_.OwnerType() == foObjectTypeSalesOrder; }

  // The member lines in the saved form, when there are any.
  static void WriteMemberLines(const L& line, xmlBldr& builder) {
    if (line.groupLines_) line.groupLines_->ToXML(builder, true, false);
  }

  // ---- Bodies ----

  static constexpr Step RateOrPercent[] = {Always(Rate).When(CostIsPerUnit), Always(RatePercent).When(CostIsPercent)};
  static constexpr Step MarkupOrPercent[] = {Always(MarkupRate).When(MarkupIsAmount),
                                             Always(MarkupRatePercent).When(MarkupIsPercent)};
  static constexpr Step LinkToTxn[] = {Always(LinkedTxnID), Always(LinkedTxnLineID)};
  static constexpr Step MemberLines[] = {Write(&WriteMemberLines)};

  // Bills, checks, vendor credits, item receipts and card charges and
  // credits. A line linked to another transaction's line takes its item
  // from there.
  static constexpr Step GeneralLine[] = {
      ByName(Item).When(LinksNothing), Always(Description), Always(Quantity),    Always(Cost),
      Always(Amount),                  ByName(Customer),    ByName(Class),       UnlessEmpty(BillableStatus),
      Aggregate("LinkToTxn", LinkToTxn).When(LinksALine),
  };
  static constexpr Step GeneralGroupHead[] = {ByName(ItemGroup), Always(Description), Always(Quantity)};
  static constexpr Step GeneralGroup[] = {Steps(GeneralGroupHead), UnlessEmpty(BillableStatus)};
  static constexpr Step SavedGeneralGroup[] = {Steps(GeneralGroupHead), Steps(MemberLines),
                                               UnlessEmpty(BillableStatus)};

  static constexpr Step PurchaseOrderLine[] = {
      ByName(Item),  Always(Description), Always(Quantity).When(QuantitySet), Steps(RateOrPercent),
      ByName(Class), Always(Amount),      ByName(Customer),                   UnlessEmpty(ServiceDate),
  };
  static constexpr Step SavedPurchaseOrderLine[] = {Steps(PurchaseOrderLine), Always(ReceivedQuantity)};
  static constexpr Step PurchaseOrderGroup[] = {ByName(ItemGroup), Always(Description), Always(Quantity),
                                                UnlessEmpty(ServiceDate)};
  static constexpr Step SavedPurchaseOrderGroup[] = {Steps(PurchaseOrderGroup), Steps(MemberLines)};

  // Invoices, sales receipts, credit memos and sales orders: what a line
  // writes besides its item depends on the item's type. An item that no
  // longer resolves is written as one of no type: with every value.
  static constexpr Step SalesPrices[] = {
      Always(Quantity).When(SalesQuantityWritten),
      Steps(RateOrPercent).When(SalesRateWritten),
      ByName(Class),
      Always(Amount).When(NotSubtotal),
  };
  static constexpr Step SalesLine[] = {
      ByName(Item),
      Always(Description),
      Steps(SalesPrices).When(HasItem),
      UnlessEmpty(ServiceDate),
      ByName(SalesTaxCode).When(TakesSalesTaxCode),
      Always(IsManuallyClosed).When(OfSalesOrder),
  };
  static constexpr Step SalesGroup[] = {ByName(ItemGroup), Always(Quantity).When(QuantityIsNotOne)};
  static constexpr Step SavedSalesGroup[] = {Steps(SalesGroup), Steps(MemberLines)};

  static constexpr Step EstimatePrices[] = {Always(Quantity).When(EstimateQuantityWritten), Steps(RateOrPercent)};
  static constexpr Step EstimateAmounts[] = {
      Always(Amount).When(NotSubtotal),
      ByName(SalesTaxCode).When(InUSEdition),
      Steps(MarkupOrPercent).When(HasQuantity),
  };
  static constexpr Step EstimateLine[] = {
      ByName(Item),  Always(Description), Steps(EstimatePrices).When(HasItem),
      ByName(Class), Steps(EstimateAmounts).When(HasItem),
  };
  static constexpr Step EstimateGroup[] = {ByName(ItemGroup), Always(Description),
                                           Always(Quantity).When(QuantityIsNotOne)};
  static constexpr Step SavedEstimateGroup[] = {Steps(EstimateGroup), Steps(MemberLines)};

  // Every family reads every element a line may carry, whichever body it
  // writes: the product names a line's rate and markup by the line's family,
  // and each spelling reads into the one value. The member lines, whose
  // names the owner's type gives, are read after the table's read
  // (ParseRet).
  static constexpr Reader AlsoReads[] = {
      Reads(TxnLineID),
      Reads(Item),
      Reads(ItemGroup),
      Reads(Description),
      Reads(Quantity),
      Reads(Amount),
      Reads("TotalAmount", Amount),
      Reads(Cost),
      Reads(Rate),
      Reads(RatePercent),
      Reads(MarkupRate),
      Reads(MarkupRatePercent),
      Reads(Customer),
      Reads(Class),
      Reads(SalesTaxCode),
      Reads(ServiceDate),
      Reads(ReceivedQuantity),
      Reads(IsManuallyClosed),
      Reads(Invoiced),
      Reads(PrintItemsInGroup),
      Reads(BillableStatus),
      Reads("TaxCodeRef", &ReadTaxCode),
      Reads("DataExtRet", &ReadCustomFields),
  };
  // A line validates itself (txnItemLine::Validate).
  static constexpr std::span<const Check> Checks{};
};

namespace {

// One body of a family, plain or group, as a table of its own: the add
// request's, the modify request's (the product's TxnLineID first) and the
// saved form.
template <const auto& Add, const auto& Saved> struct ItemLineForm : txnItemLineTable {
  static constexpr std::span<const Step> AddBody = Add;
  static constexpr Step ModBody[] = {Always(TxnLineID), Steps(Add)};
  static constexpr std::span<const Step> RetForm = Saved;
};

template <const auto& Add, const auto& Saved> constexpr record::LineKind FormKind() {
  return record::LineKindOf<txnItemLine, ItemLineForm<Add, Saved>>();
}

using T = txnItemLineTable;

// The plain and the group line of one family.
struct FamilyForms {
  record::LineKind line;
  record::LineKind group;
};

constexpr FamilyForms kGeneralForms{FormKind<T::GeneralLine, T::GeneralLine>(),
                                    FormKind<T::GeneralGroup, T::SavedGeneralGroup>()};
constexpr FamilyForms kPurchaseOrderForms{FormKind<T::PurchaseOrderLine, T::SavedPurchaseOrderLine>(),
                                          FormKind<T::PurchaseOrderGroup, T::SavedPurchaseOrderGroup>()};
constexpr FamilyForms kSalesForms{FormKind<T::SalesLine, T::SalesLine>(),
                                  FormKind<T::SalesGroup, T::SavedSalesGroup>()};
constexpr FamilyForms kEstimateForms{FormKind<T::EstimateLine, T::EstimateLine>(),
                                     FormKind<T::EstimateGroup, T::SavedEstimateGroup>()};

// The elements of each owner's lines, with the kinds of their family.
constexpr record::LineElement kGeneralElements[] = {{"ItemLineRet", &kGeneralForms.line},
                                                    {"ItemGroupLineRet", &kGeneralForms.group}};
constexpr record::LineElement kPurchaseOrderElements[] = {{"PurchaseOrderLineRet", &kPurchaseOrderForms.line},
                                                          {"PurchaseOrderLineGroupRet", &kPurchaseOrderForms.group}};
constexpr record::LineElement kEstimateElements[] = {{"EstimateLineRet", &kEstimateForms.line},
                                                     {"EstimateLineGroupRet", &kEstimateForms.group}};
constexpr record::LineElement kInvoiceElements[] = {{"InvoiceLineRet", &kSalesForms.line},
                                                    {"InvoiceLineGroupRet", &kSalesForms.group}};
constexpr record::LineElement kSalesReceiptElements[] = {{"SalesReceiptLineRet", &kSalesForms.line},
                                                         {"SalesReceiptLineGroupRet", &kSalesForms.group}};
constexpr record::LineElement kCreditMemoElements[] = {{"CreditMemoLineRet", &kSalesForms.line},
                                                       {"CreditMemoLineGroupRet", &kSalesForms.group}};
constexpr record::LineElement kSalesOrderElements[] = {{"SalesOrderLineRet", &kSalesForms.line},
                                                       {"SalesOrderLineGroupRet", &kSalesForms.group}};

// The element of an owner's line, plain or group.
const record::LineElement& ElementOf(int32_t ownerType, bool asGroup) {
  return txnItemLine::ElementsRead(ownerType)[asGroup ? 1 : 0];
}

// The kind of line that writes an owner's line, plain or group.
const record::LineKind& FormOf(int32_t ownerType, bool asGroup) { return *ElementOf(ownerType, asGroup).kind; }

// The line's element name before its "Add", "Mod" or "Ret".
std::string_view ElementStem(int32_t ownerType, bool asGroup) {
  std::string_view stem = ElementOf(ownerType, asGroup).element;
  stem.remove_suffix(std::string_view("Ret").size());
  return stem;
}

}  // namespace

// ---- Reading ----

std::span<const record::LineElement, 2> txnItemLine::ElementsRead(int32_t ownerType) {
  switch (ownerType) {
    case foObjectTypePurchaseOrder:
      return kPurchaseOrderElements;
    case foObjectTypeEstimate:
      return kEstimateElements;
    case foObjectTypeInvoice:
      return kInvoiceElements;
    case foObjectTypeSalesReceipt:
      return kSalesReceiptElements;
    case foObjectTypeCreditMemo:
      return kCreditMemoElements;
    case foObjectTypeSalesOrder:
      return kSalesOrderElements;
    default:
      return kGeneralElements;
  }
}

// Every kind of line reads the same elements; the line ends Clean, without
// its item's rules, a recomputation or a stock check.
void txnItemLine::ParseRet(const RowNode& element) {
  quantity_ = Currency::FromInteger(1);
  const record::LineKind& kind = FormOf(state_.OwnerType(), groupFlag_);
  kind.read(*this, element);
  if (element.ElementBaseName() != ElementOf(state_.OwnerType(), true).element) return;
  txnItemLines& members = MemberLines();
  for (const RowNode& child : element.ChildElements()) members.AddRead(child);
}

// ---- Writing ----

void txnItemLine::ToXML(xmlBldr& builder, bool IsRet, bool IsMod) {
  const bool asGroup = groupFlag_ && ItemTypeCode() == fwItemGroup;
  using record::LineBody;
  const LineBody body = IsRet ? LineBody::Saved : IsMod ? LineBody::Modify : LineBody::Add;
  if (body == LineBody::Modify && txnLineId_.empty()) txnLineId_ = "-1";
  const std::string element =
      std::string(ElementStem(state_.OwnerType(), asGroup)) + (IsRet ? "Ret" : IsMod ? "Mod" : "Add");
  builder.OpenAggregateOnly(element);
  FormOf(state_.OwnerType(), asGroup).write(*this, body, builder);
  builder.EndAggregate(element);
}

// ---- The editing grid ----

bool txnItemLine::FieldCanBeUpdated(foEnumFldTxn& iFld) const {
  if (Session().fwXMLVersionNumber < FwXML(2, 1) && state_.ObjectState() != foObjectStateNew) return false;
  const Ref<pmItem> item = ItemObject();
  if (!item) return true;
  const fwEnumItemType type = item->ItemType();
  const bool member = IsGroupMemberLine();
  switch (iFld) {
    case foFldTxnItem:
    case foFldTxnDescription:
      return !member;
    case foFldTxnQuantity:
      if (IsOneOf(type, {fwItemService, fwItemNonInventory, fwItemOtherCharge})) return !item->SalesCostIsPercent();
      return IsOneOf(type, {fwItemInventory, fwItemGroup, fwItemAssembly});
    case foFldTxnCost:
      return IsOneOf(type, {fwItemService, fwItemInventory, fwItemNonInventory, fwItemOtherCharge, fwItemDiscount,
                            fwItemAssembly});
    case foFldTxnServiceDate:
    case foFldTxnClass:
      return type != fwItemSubtotal && !member;
    case foFldTxnAmount:
      return !groupFlag_ && type != fwItemSubtotal;
    case foFldTxnTax:
      return !IsOneOf(type, {fwItemSubtotal, fwItemGroup, fwItemPayment, fwItemSalesTax, fwItemSalesTaxGroup});
    case foFldTxnMarkup:
      return state_.OwnerType() == foObjectTypeEstimate &&
             IsOneOf(type, {fwItemService, fwItemInventory, fwItemNonInventory, fwItemOtherCharge, fwItemAssembly});
    case foFldTxnCustomer:
      return IsPurchaseOwner();
  }
  return true;
}

std::string txnItemLine::FieldDisplayString(foEnumFldTxn& iFld) const {
  const fwEnumItemType type = ItemTypeCode();
  const bool noItem = type == fwItemEmpty;
  switch (iFld) {
    case foFldTxnItem:
      return item_->FullName();
    case foFldTxnQuantity:
      if (IsOneOf(type, {fwItemService, fwItemNonInventory, fwItemOtherCharge}))
        return costIsPercent_ || !quantitySet_ ? std::string() : QuantityText(quantity_);
      if (IsOneOf(type, {fwItemInventory, fwItemGroup, fwItemAssembly}) ||
          (noItem && quantity_ != Currency::FromInteger(1)))
        return quantitySet_ ? QuantityText(quantity_) : std::string();
      if (quantitySet_) return quantity_.ToString();
      return quantity_ == Currency() || quantity_ == Currency::FromInteger(1) ? std::string() : QuantityText(quantity_);
    case foFldTxnDescription:
      return description_;
    case foFldTxnCost:
      if (costIsPercent_) return PercentText(cost_);
      if (IsOneOf(type, {fwItemSubtotal, fwItemGroup, fwItemPayment}) || (noItem && cost_ == Currency())) return {};
      return StandardText(cost_);
    case foFldTxnServiceDate:
      if (type == fwItemSubtotal || serviceDate_ == automation::Date()) return {};
      return automation::FormatDate(serviceDate_, "mm/dd/yyyy");
    case foFldTxnClass:
      return IsOneOf(type, {fwItemSubtotal, fwItemGroup}) ? std::string() : class_->FullName();
    case foFldTxnAmount:
      return noItem && amount_ == Currency() ? std::string() : StandardText(amount_);
    case foFldTxnTax:
      return IsOneOf(type, {fwItemSubtotal, fwItemPayment, fwItemSalesTax, fwItemSalesTaxGroup, fwItemEmpty})
                 ? std::string()
                 : salesTaxCode_->FullName();
    case foFldTxnMarkup:
      if (markupIsPercent_) return PercentText(markup_);
      if (IsOneOf(type, {fwItemSubtotal, fwItemGroup, fwItemSalesTax, fwItemSalesTaxGroup}) ||
          (noItem && cost_ == Currency()))
        return {};
      return automation::FormatNumber(markup_, "0.00");
    case foFldTxnCustomer:
      return customer_->FullName();
  }
  return {};
}

automation::Variant txnItemLine::FieldUpdate(foEnumFldTxn& iFld, std::string& sData) {
  if (sData == FieldDisplayString(iFld)) return automation::Variant(false);
  switch (iFld) {
    case foFldTxnItem:
      SetItem(sData);
      break;
    case foFldTxnQuantity:
      if (!sData.empty()) {
        SetQuantity(Currency::Parse(sData));
      } else {
        SetQuantity(Currency::FromInteger(1));
        quantitySet_ = false;
      }
      break;
    case foFldTxnDescription:
      SetDescription(sData);
      break;
    case foFldTxnCost:
      UpdateCost(sData);
      break;
    case foFldTxnServiceDate:
      if (sData.empty()) {
        SetServiceDate(automation::Date());
        break;
      }
      try {
        SetServiceDate(automation::ParseGeneralDate(sData));
      } catch (const automation::ComError& error) {
        if (error.Number() != automation::errors::TypeMismatch) throw;
        throw errors::InvalidDateFormat.Error(kRaiser);
      }
      break;
    case foFldTxnClass:
      SetClass(sData);
      break;
    case foFldTxnAmount:
      UpdateAmount(sData);
      break;
    case foFldTxnTax:
      SetSalesTaxCode(sData);
      break;
    case foFldTxnMarkup:
      SetMarkupIsPercent(EndsWithPercent(sData));
      SetMarkup(LeadingAmount(sData));
      break;
    case foFldTxnCustomer:
      SetCustomer(sData);
      break;
  }
  return automation::Variant(true);
}

// A cost ending in "%" is a percentage (the sign comes off the caller's
// text); a cost of nothing leaves no amount behind.
void txnItemLine::UpdateCost(std::string& sData) {
  const bool percent = EndsWithPercent(sData);
  SetCostIsPercent(percent);
  if (percent) sData.pop_back();
  if (sData.empty() || (automation::IsNumericText(sData) && Currency::Parse(sData) == Currency())) amount_ = Currency();
  SetCost(Currency::Parse(sData));
}

// A discount's amount is its cost, whatever its sign; a text that is no
// number leaves no cost behind.
void txnItemLine::UpdateAmount(const std::string& sData) {
  if (ItemTypeCode() == fwItemDiscount) {
    const Currency cost = Currency::Parse(sData);
    cost_ = cost < Currency() ? -cost : cost;
    costIsPercent_ = false;
  }
  if ((sData.empty() || !automation::IsNumericText(sData)) && quantity_ != Currency()) cost_ = Currency();
  SetAmount(LeadingAmount(sData));
}

// ---- The library's own members ----

void txnItemLine::SetOwnerType(int32_t value) {
  state_.SetOwnerType(value);
  if (groupLines_) groupLines_->SetOwnerType(value);
  if (customFields_) customFields_->SetOwnerType(static_cast<foEnumListObjectType>(value));
}

void txnItemLine::SetEventSink(const Ref<pmEventSink>& value) { state_.SetSink(value); }

void txnItemLine::SetIsGroup(bool value) {
  groupFlag_ = value;
  if (!value && groupLines_) groupLines_->Clear();
}

bool txnItemLine::Validate() {
  state_.ClearErrors();
  if (amount_ != Currency() && item_->FullName().empty()) Errors()->Add(errors::LineAmountNeedsItem, "Item");
  return state_.Passes();
}

const automation::MemberTable* txnItemLine::Members() const noexcept {
  using namespace automation;
  using L = txnItemLine;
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
  return &table;
}

}  // namespace pellamor
