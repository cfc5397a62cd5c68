// The item list: its record factory over the kinds of item, its queries by
// kind, its typed constructors and its delete by kind.
#include "pellamor/lists/Items.h"

#include <algorithm>
#include <array>
#include <span>

#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/ListCollectionMembers.h"
#include "platform/automation/Dispatch.h"
#include "platform/processor/Statuses.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Currency;
using automation::Member;
using automation::MemberTable;
using automation::Object;
using automation::Ref;
using automation::Variant;

namespace {

// One kind of item: its code and its record's type row, whose name is the
// fwXML name of its messages.
struct ItemKind {
  fwEnumItemType type;
  // A reference to the class's static type row, so the table copies nothing and a kind's name,
  // object type and factory are stated once, in its class.
  const RecordType& record;
};

// clang-format off
constexpr ItemKind kItemKinds[] = {
    {fwItemService, ItemService::kType},
    {fwItemInventory, ItemInventory::kType},
    {fwItemNonInventory, ItemNonInventory::kType},
    {fwItemOtherCharge, ItemOtherCharge::kType},
    {fwItemSubtotal, ItemSubtotal::kType},
    {fwItemGroup, ItemGroup::kType},
    {fwItemDiscount, ItemDiscount::kType},
    {fwItemPayment, ItemPayment::kType},
    {fwItemSalesTax, ItemSalesTax::kType},
    {fwItemSalesTaxGroup, ItemSalesTaxGroup::kType},
    {fwItemAssembly, ItemInventoryAssembly::kType},
    {fwItemFixedAsset, ItemFixedAsset::kType},
};
// clang-format on

// The kinds that Delete names; assemblies and fixed assets are not deleted.
constexpr fwEnumItemType kLastDeletableKind = fwItemSalesTaxGroup;

// Takes a plain integer so that a code outside the table can be asked for; the answer is then
// null. QueryPrefixOf and CastObject test for that. AddItem and Delete do not: they count on every
// code they pass having a row in kItemKinds, so a row must not be removed while a constructor or
// the deletable range still names its kind.
const ItemKind* KindOf(int32_t type) {
  const auto* found = std::find_if(std::begin(kItemKinds), std::end(kItemKinds),
                                   [&](const ItemKind& kind) { return kind.type == type; });
  return found == std::end(kItemKinds) ? nullptr : found;
}

// The fwXML name of the kind a query asks for; 0 asks for every kind.
std::string QueryPrefixOf(std::optional<fwEnumItemType> ItemType) {
  // A kind left out and an explicit 0 mean the same. Either gives "Item", while fwItemSubtotal
  // gives "ItemSubtotal", the name in that class's type row.
  const int32_t type = ItemType.value_or(fwEnumItemType{});
  if (type == 0) return "Item";
  const ItemKind* kind = KindOf(type);
  // Raised before the caller has changed anything: TypedQuery assigns the prefix only from a
  // returned value, so a bad kind leaves the collection as it was.
  if (!kind) RaiseLibError("Items", errors::BadTypeInGetByType);
  return std::string(kind->record.name);
}

// The record factory: the class of the element's name, exactly.
Ref<Record> ItemOf(std::string_view name) {
  // The rows are asked in turn and the first that claims the element makes the record. A new kind
  // of item therefore becomes readable by gaining a row in kItemKinds.
  for (const ItemKind& kind : kItemKinds)
    if (kind.record.IsRetElement(name)) return kind.record.make();
  // An element that no row claims is an error, never a null record, so callers of the factory need
  // no test of their own.
  RaiseLibError("Items", errors::UnknownItem);
}

// The kinds' object types, in the order of their rows.
constexpr std::array<foEnumListObjectType, std::size(kItemKinds)> kItemObjectTypes = [] {
  // Sized and filled from kItemKinds at compile time, so a row added there appears here too and
  // the two cannot drift apart.
  std::array<foEnumListObjectType, std::size(kItemKinds)> types{};
  for (size_t at = 0; at < types.size(); ++at) types[at] = kItemKinds[at].record.objectType;
  return types;
}();

// 3100, a name on file, reads as in every list.
// clang-format off
constexpr StatusError kItemStatusErrors[] = {
    {processor::status::ItemNameInUse, &errors::ItemNameInUse, "Fenwold"},
};
// clang-format on

constexpr RecordType kItemType{"Item", foObjectTypeItem, foListItems, ItemService::kType.make, &ItemOf,
                               kItemObjectTypes};

constexpr ListPolicy kItemsPolicy{
    .type = kItemType,
    .queries = {.dialect = Queries::Dialect::WholePlainLookup},
    .refusals = {.field = "Fenwold response: ", .named = kItemStatusErrors},
    .adds = {.errors = Adds::Errors::Cleared},
    .savedRecords = SavedRecords::LoadAsRead,
    .hierarchy = Hierarchy::LinkedOnLoad,
};

constexpr int32_t kCustomFieldSlots = 10;

}  // namespace

// Aims the collection's queries at one kind while a typed query is written,
// and back at every kind when it is done, whatever happened.
class Items::TypedQuery {
public:
  // The name queries give the export the kind's name; the others "Items".
  TypedQuery(Items& items, std::optional<fwEnumItemType> kind, bool exportAsKind) : items_(items) {
    // This comes first because it can raise. If it does, the constructor has not finished and the
    // destructor will not run, but neither name has been changed yet, so nothing needs restoring.
    items_.prefix_ = QueryPrefixOf(kind);
    // For fwItemSubtotal both names become "ItemSubtotal". With no kind given the export becomes
    // "Item", not the resting "Items", since it copies the prefix whatever that is.
    if (exportAsKind) items_.exportName_ = items_.prefix_;
  }
  // A copy would have a destructor of its own and would set the names back while the first guard's
  // query was still being written.
  TypedQuery(const TypedQuery&) = delete;
  TypedQuery& operator=(const TypedQuery&) = delete;
  ~TypedQuery() {
    // The resting names are set outright, not put back from saved values. Guards must therefore
    // not be nested on one collection: the inner one's end would widen the outer query to every
    // kind.
    items_.prefix_ = "Item";
    items_.exportName_ = "Items";
  }

private:
  // Not owned. The guard must end before the collection does, which holds while it is a local of
  // the collection's own methods.
  Items& items_;
};

// Both names are handed over as functions, not as strings, so the base reads the values of the
// moment and sees what a TypedQuery has set. The functions hold this object's address, so they are
// good only for this one instance and while it lives.
Items::Items()
    : ListCollection(kItemsPolicy,
                     {.queryStem = [this] { return prefix_; }, .exportName = [this] { return exportName_; }}),
      customFieldNames_(foObjectTypeItem, kCustomFieldSlots) {}

Items::~Items() = default;

// Counts the parts of a colon-separated full name: "" gives 0, "Labor" gives 1 and "Labor:Repair"
// gives 2. Applied to a parent's full name, as ApplyItemParent does, the result is the level of
// the child, with top items at 0.
int16_t Items::LevelCount(const std::string& FullName) {
  if (FullName.empty()) return 0;
  return static_cast<int16_t>(std::count(FullName.begin(), FullName.end(), ':') + 1);
}

automation::BoundedArray<std::string> Items::CustomFieldNames() {
  return customFieldNames_.Names();
}

// Nothing comes back both for a null item and for an item whose kind has no row in kItemKinds. The
// caller cannot tell the two apart from the result.
Ref<Object> Items::CastObject(const Ref<pmItem>& Item) const {
  if (!Item || !KindOf(Item->ItemType())) return nullptr;
  // A second reference to the same object, not a copy, so changes made through the result show in
  // the item that was passed.
  return Ref<Object>(Item.get());
}

// A value that is no object and an object that does not answer to pmItem both end as a null item
// here, and so raise the same type mismatch. An item of an unlisted kind passes this test and gets
// Nothing from CastObject.
Ref<Object> Items::ScriptCastObject(const Variant& Item) const {
  const Ref<pmItem> item = Item.IsObject() ? Item.ToObject().As<pmItem>() : nullptr;
  if (!item) throw automation::RuntimeError(automation::errors::TypeMismatch, std::string(Policy().type.name),
                                            "the object is no item");
  return CastObject(item);
}

// ---- Typed constructors ----

namespace {

using P = AddParameter;

// The frame that every kind sets first: the active flag (True when left
// out), then the name, then the parent and the level it gives.
void ApplyItemIsActive(Record& record, const Variant& IsActive) {
  // The missing test stands first, so an omitted argument is never converted to a Boolean. An
  // explicit False is the way to make the new item inactive.
  static_cast<ItemRecord&>(record).SetIsActive(IsActive.IsMissing() || IsActive.ToBool());
}

// A parent left out is treated as an empty name, which makes a top item at level 0. The name and
// the level are set together so that they agree: "Labor:Repair" as the parent gives the new item
// level 2. No lookup of the parent is made here, so a name that is not in the list is stored like
// any other.
void ApplyItemParent(Record& record, const Variant& Parent) {
  const std::string parent = Parent.IsMissing() ? std::string() : Parent.ToString();
  ItemRecord& item = static_cast<ItemRecord&>(record);
  item.SetParent(parent);
  item.SetSublevel(Items::LevelCount(parent));
}

// A value that the constructor always sets, the new item's own when left out.
constexpr AddParameter Set(AddSlot argument) { return P::Required(argument); }
// The same for a value of the price block the item holds.
constexpr AddParameter InBlock(std::string_view block, AddSlot argument) {
  // The row keeps the argument's own name and position and adds the block that holds the value.
  // AsMade leaves the value with which the block was made when the argument is missing.
  return AddParameter{.name = argument.name, .slot = argument.slot, .part = block, .fill = AddFill::AsMade};
}
// The frame that every kind but the fixed asset sets first.
constexpr AddParameter IsActive(AddSlot argument) { return P::Internal(argument, &ApplyItemIsActive); }
// Listed only for the constructors that have a Parent argument. The payment, group, sales tax,
// described and fixed asset rows leave it out, so those items keep the parent and the level they
// were made with.
constexpr AddParameter Parent(AddSlot argument) { return P::Internal(argument, &ApplyItemParent); }

// The inventory item takes a reorder point only when it is not 0.
void ApplyInventoryReOrderPoint(Record& record, const Variant& value) {
  // Without the argument the item's reorder point is not touched at all.
  if (value.IsMissing()) return;
  const Currency point = automation::FromVariant<Currency>(value);
  // A default Currency is 0, so passing 0 has the same effect as leaving the argument out: the
  // setter is not called. The assembly's row has no such test.
  if (point != Currency()) static_cast<ItemInventory&>(record).SetReOrderPoint(point);
}

void ApplyDiscountIsPercent(Record& record, const Variant& value) {
  // The flag is set on every call, to False when the argument is missing, so the result does not
  // depend on what a new discount starts with. The missing test again guards the conversion.
  static_cast<ItemDiscount&>(record).SetAmountIsPercent(!value.IsMissing() && value.ToBool());
}

// The cast is unchecked, so this function and the next may be named only by constructors whose
// kind derives from PricedItem: the service, the non-inventory item and the other charge.
void StartWithSalesOrPurchase(ItemRecord& item) { static_cast<PricedItem&>(item).SwitchBlock(false); }
void StartWithSalesAndPurchase(ItemRecord& item) { static_cast<PricedItem&>(item).SwitchBlock(true); }

// In the order each constructor applies them: the frame, then the kind's
// values in the product's order, which is not always the arguments' order.

// The service's amount, or the non-inventory item's price, which sets the
// block's amount.
template <class A, const AddParameter& Amount>
// clang-format off
constexpr AddParameter kSalesOrPurchaseAdd[] = {
    IsActive(A::IsActive),
    P::Name(A::Name),
    Parent(A::Parent),
    Set(A::SalesTaxCode),
    InBlock("SalesOrPurchase", A::Account),
    InBlock("SalesOrPurchase", A::Description),
    Amount,
};
// clang-format on
using ServiceSlot = ServiceSalesOrPurchaseAdd::Slot;
using NonInventorySlot = NonInventorySalesOrPurchaseAdd::Slot;
// A named constant, because kSalesOrPurchaseAdd takes its last row by reference as a template
// argument and a temporary cannot stand there.
constexpr AddParameter kServiceAmount = InBlock("SalesOrPurchase", ServiceSlot::Amount);
// The argument is still called Price, but its value goes to the block's Amount. This lets the
// non-inventory item share the service's rows, although the two differ in the name of that one
// argument.
constexpr AddParameter kNonInventoryPrice = InBlock("SalesOrPurchase", NonInventorySlot::Price).Sets("Amount");
using OtherChargeSlot = OtherChargeSalesOrPurchaseAdd::Slot;
// clang-format off
constexpr AddParameter kOtherChargeSalesOrPurchaseAdd[] = {
    IsActive(OtherChargeSlot::IsActive),
    P::Name(OtherChargeSlot::Name),
    Parent(OtherChargeSlot::Parent),
    Set(OtherChargeSlot::SalesTaxCode),
    InBlock("SalesOrPurchase", OtherChargeSlot::Account),
    InBlock("SalesOrPurchase", OtherChargeSlot::Description),
    InBlock("SalesOrPurchase", OtherChargeSlot::Amount),
    InBlock("SalesOrPurchase", OtherChargeSlot::AmountIsPercent),
};
// clang-format on
using BothSlot = SalesAndPurchaseAdd::Slot;
// clang-format off
constexpr AddParameter kSalesAndPurchaseAdd[] = {
    IsActive(BothSlot::IsActive),
    P::Name(BothSlot::Name),
    Parent(BothSlot::Parent),
    Set(BothSlot::SalesTaxCode),
    InBlock("SalesAndPurchase", BothSlot::ExpenseAccount),
    InBlock("SalesAndPurchase", BothSlot::IncomeAccount),
    InBlock("SalesAndPurchase", BothSlot::PurchaseCost),
    InBlock("SalesAndPurchase", BothSlot::PurchaseDescription),
    InBlock("SalesAndPurchase", BothSlot::SalesDescription),
    InBlock("SalesAndPurchase", BothSlot::SalesPrice),
    InBlock("SalesAndPurchase", BothSlot::Vendor),
};
// clang-format on
// The reorder point by the kind's own row.
using StockedSlot = StockedItemAdd::Slot;
// Inventory items and assemblies take the same arguments in the same order and differ in this
// single row, so the table is instantiated once for each. ReOrderPoint keeps its place between the
// purchase description and the sales description in both.
template <const AddParameter& ReOrderPoint>
// clang-format off
constexpr AddParameter kStockedAdd[] = {
    IsActive(StockedSlot::IsActive),
    P::Name(StockedSlot::Name),
    Parent(StockedSlot::Parent),
    Set(StockedSlot::AssetAccount),
    Set(StockedSlot::COGSAccount),
    Set(StockedSlot::IncomeAccount),
    Set(StockedSlot::PurchaseCost),
    Set(StockedSlot::PurchaseDescription),
    ReOrderPoint,
    Set(StockedSlot::SalesDescription),
    Set(StockedSlot::SalesPrice),
    Set(StockedSlot::SalesTaxCode),
    Set(StockedSlot::Vendor),
};
// clang-format on
constexpr AddParameter kInventoryReOrderPoint = P::Internal(StockedSlot::ReOrderPoint, &ApplyInventoryReOrderPoint);
// Unlike the inventory item's row, this one passes a given 0 on to the item.
constexpr AddParameter kAssemblyReOrderPoint = Set(StockedSlot::ReOrderPoint);
using DiscountSlot = DiscountItemAdd::Slot;
// clang-format off
constexpr AddParameter kDiscountAdd[] = {
    IsActive(DiscountSlot::IsActive),
    P::Name(DiscountSlot::Name),
    Parent(DiscountSlot::Parent),
    Set(DiscountSlot::Description),
    Set(DiscountSlot::Account),
    Set(DiscountSlot::Amount),
    P::Internal(DiscountSlot::AmountIsPercent, &ApplyDiscountIsPercent),
    Set(DiscountSlot::SalesTaxCode),
};
// clang-format on
using PaymentSlot = PaymentItemAdd::Slot;
// clang-format off
constexpr AddParameter kPaymentAdd[] = {
    IsActive(PaymentSlot::IsActive), P::Name(PaymentSlot::Name), Set(PaymentSlot::DepositToAccount),
    Set(PaymentSlot::Description), Set(PaymentSlot::PaymentMethod),
};
// clang-format on
using GroupSlot = GroupItemAdd::Slot;
// clang-format off
constexpr AddParameter kGroupAdd[] = {
    IsActive(GroupSlot::IsActive), P::Name(GroupSlot::Name), Set(GroupSlot::Description),
    Set(GroupSlot::PrintItemsInGroup),
};
// clang-format on
using SalesTaxSlot = SalesTaxItemAdd::Slot;
// clang-format off
constexpr AddParameter kSalesTaxAdd[] = {
    IsActive(SalesTaxSlot::IsActive), P::Name(SalesTaxSlot::Name), Set(SalesTaxSlot::Description),
    Set(SalesTaxSlot::TaxRate), Set(SalesTaxSlot::Vendor),
};
// clang-format on
using DescribedSlot = DescribedItemAdd::Slot;
// clang-format off
constexpr AddParameter kDescribedAdd[] = {
    IsActive(DescribedSlot::IsActive), P::Name(DescribedSlot::Name), Set(DescribedSlot::Description),
};
// clang-format on
// The name, then each value in the order of the arguments.
using AssetSlot = FixedAssetAdd::Slot;
// clang-format off
constexpr AddParameter kFixedAssetAdd[] = {
    P::Name(AssetSlot::Name),
    Set(AssetSlot::AcquiredAsNew),
    Set(AssetSlot::AssetAccount),
    Set(AssetSlot::AssetDesc),
    Set(AssetSlot::AssetNumber),
    Set(AssetSlot::CostBasis),
    Set(AssetSlot::Location),
    Set(AssetSlot::Notes),
    Set(AssetSlot::PONumber),
    Set(AssetSlot::PurchaseCost),
    Set(AssetSlot::PurchaseDate),
    Set(AssetSlot::PurchaseDesc),
    Set(AssetSlot::SalesDate),
    Set(AssetSlot::SalesDesc),
    Set(AssetSlot::SalesExpense),
    Set(AssetSlot::SalesPrice),
    Set(AssetSlot::SerialNumber),
    Set(AssetSlot::VendorOrPayeeName),
    Set(AssetSlot::WarrantyExpDate),
    Set(AssetSlot::YearEndAccumulatedDepreciation),
    Set(AssetSlot::YearEndBookValue),
};
// clang-format on

}  // namespace

// One typed constructor: the kind it makes, the price block a priced item
// starts with, and its arguments' rows.
struct ItemConstructor {
  // Must have a row in kItemKinds, since AddItem uses the result of the lookup without a test.
  fwEnumItemType kind;
  // The rows with the number of argument slots. The count comes from the slot list and not from
  // the rows, as the rows stand in the order of application and each carries the position of its
  // own argument.
  AddRows parameters;
  // Runs on the new item before any argument is applied. Null for the kinds that have no price
  // block to choose.
  void (*start)(ItemRecord& item) = nullptr;
};

namespace {

// The rows and the start function belong together: rows that write into "SalesOrPurchase" need
// StartWithSalesOrPurchase, and those for "SalesAndPurchase" need the other. When one is changed
// in any of these six constructors, the other must follow.
constexpr ItemConstructor kServiceWithSalesOrPurchase{
    fwItemService, {kSalesOrPurchaseAdd<ServiceSlot, kServiceAmount>, ServiceSlot::kCount}, &StartWithSalesOrPurchase};
// The service, the non-inventory item and the other charge all use kSalesAndPurchaseAdd, so a
// change to those rows changes three constructors.
constexpr ItemConstructor kServiceWithSalesAndPurchase{
    fwItemService, {kSalesAndPurchaseAdd, BothSlot::kCount}, &StartWithSalesAndPurchase};
constexpr ItemConstructor kNonInventoryWithSalesOrPurchase{
    fwItemNonInventory,
    {kSalesOrPurchaseAdd<NonInventorySlot, kNonInventoryPrice>, NonInventorySlot::kCount},
    &StartWithSalesOrPurchase};
constexpr ItemConstructor kNonInventoryWithSalesAndPurchase{
    fwItemNonInventory, {kSalesAndPurchaseAdd, BothSlot::kCount}, &StartWithSalesAndPurchase};
constexpr ItemConstructor kOtherChargeWithSalesOrPurchase{
    fwItemOtherCharge, {kOtherChargeSalesOrPurchaseAdd, OtherChargeSlot::kCount}, &StartWithSalesOrPurchase};
constexpr ItemConstructor kOtherChargeWithSalesAndPurchase{
    fwItemOtherCharge, {kSalesAndPurchaseAdd, BothSlot::kCount}, &StartWithSalesAndPurchase};
// No start function: the stocked rows set the item's own values and name no block.
constexpr ItemConstructor kInventory{fwItemInventory, {kStockedAdd<kInventoryReOrderPoint>, StockedSlot::kCount}};
constexpr ItemConstructor kAssembly{fwItemAssembly, {kStockedAdd<kAssemblyReOrderPoint>, StockedSlot::kCount}};
constexpr ItemConstructor kDiscount{fwItemDiscount, {kDiscountAdd, DiscountSlot::kCount}};
constexpr ItemConstructor kPayment{fwItemPayment, {kPaymentAdd, PaymentSlot::kCount}};
constexpr ItemConstructor kGroup{fwItemGroup, {kGroupAdd, GroupSlot::kCount}};
constexpr ItemConstructor kSalesTax{fwItemSalesTax, {kSalesTaxAdd, SalesTaxSlot::kCount}};
// Shares its rows with the subtotal below, as both take just a name, a flag and a description.
constexpr ItemConstructor kSalesTaxGroup{fwItemSalesTaxGroup, {kDescribedAdd, DescribedSlot::kCount}};
constexpr ItemConstructor kFixedAsset{fwItemFixedAsset, {kFixedAssetAdd, AssetSlot::kCount}};
constexpr ItemConstructor kSubtotal{fwItemSubtotal, {kDescribedAdd, DescribedSlot::kCount}};

}  // namespace

// The common path of the typed constructors. The kind's row makes an empty record, the start
// function picks the price block, and AddRecord then applies the arguments row by row. The block
// must be chosen before AddRecord, because the rows write into it.
Ref<Record> Items::AddItem(const ItemConstructor& constructor, automation::ArgumentsView args) {
  const Ref<Record> item = KindOf(constructor.kind)->record.make();
  // The cast relies on each factory in kItemKinds making a class derived from ItemRecord.
  if (constructor.start) constructor.start(static_cast<ItemRecord&>(*item));
  return AddRecord(args, item, constructor.parameters);
}

Ref<ItemService> Items::AddServiceWithSalesOrPurchase(const ServiceSalesOrPurchaseAdd& given) {
  // The class named here must be the one that the constructor's kind makes. The pairing is not
  // checked by the compiler, so the constructor and the return type have to be changed together;
  // the same goes for the methods below.
  return AddItem(kServiceWithSalesOrPurchase, given.Arguments()).As<ItemService>();
}

Ref<ItemService> Items::AddServiceWithSalesAndPurchase(const SalesAndPurchaseAdd& given) {
  // The argument structure is shared with the non-inventory item and the other charge; only the
  // constructor passed to AddItem decides which kind is made.
  return AddItem(kServiceWithSalesAndPurchase, given.Arguments()).As<ItemService>();
}

Ref<ItemNonInventory> Items::AddNonInventoryWithSalesOrPurchase(const NonInventorySalesOrPurchaseAdd& given) {
  return AddItem(kNonInventoryWithSalesOrPurchase, given.Arguments()).As<ItemNonInventory>();
}

Ref<ItemNonInventory> Items::AddNonInventoryWithSalesAndPurchase(const SalesAndPurchaseAdd& given) {
  return AddItem(kNonInventoryWithSalesAndPurchase, given.Arguments()).As<ItemNonInventory>();
}

Ref<ItemOtherCharge> Items::AddOtherChargeWithSalesOrPurchase(const OtherChargeSalesOrPurchaseAdd& given) {
  return AddItem(kOtherChargeWithSalesOrPurchase, given.Arguments()).As<ItemOtherCharge>();
}

Ref<ItemOtherCharge> Items::AddOtherChargeWithSalesAndPurchase(const SalesAndPurchaseAdd& given) {
  return AddItem(kOtherChargeWithSalesAndPurchase, given.Arguments()).As<ItemOtherCharge>();
}

Ref<ItemInventory> Items::AddInventory(const StockedItemAdd& given) {
  return AddItem(kInventory, given.Arguments()).As<ItemInventory>();
}

Ref<ItemInventoryAssembly> Items::AddAssembly(const StockedItemAdd& given) {
  // Takes the same structure as AddInventory, but a reorder point of 0 is stored here and skipped
  // there.
  return AddItem(kAssembly, given.Arguments()).As<ItemInventoryAssembly>();
}

Ref<ItemDiscount> Items::AddDiscount(const DiscountItemAdd& given) {
  // The discount alone keeps the errors of the last call when it refuses.
  RequireMaster();
  return AddItem(kDiscount, given.Arguments()).As<ItemDiscount>();
}

Ref<ItemPayment> Items::AddPayment(const PaymentItemAdd& given) {
  return AddItem(kPayment, given.Arguments()).As<ItemPayment>();
}

Ref<ItemGroup> Items::AddGroup(const GroupItemAdd& given) { return AddItem(kGroup, given.Arguments()).As<ItemGroup>(); }

Ref<ItemSalesTax> Items::AddSalesTax(const SalesTaxItemAdd& given) {
  return AddItem(kSalesTax, given.Arguments()).As<ItemSalesTax>();
}

Ref<ItemSalesTaxGroup> Items::AddSalesTaxGroup(const DescribedItemAdd& given) {
  return AddItem(kSalesTaxGroup, given.Arguments()).As<ItemSalesTaxGroup>();
}

Ref<ItemFixedAsset> Items::AddFixedAsset(const FixedAssetAdd& given) {
  return AddItem(kFixedAsset, given.Arguments()).As<ItemFixedAsset>();
}

Ref<ItemSubtotal> Items::AddSubTotal(const DescribedItemAdd& given) {
  // The arguments are those of AddSalesTaxGroup. The new item's name is judged later, by the
  // subtotal's own check and its limit of 31 characters, when the item is validated.
  return AddItem(kSubtotal, given.Arguments()).As<ItemSubtotal>();
}

// ---- Delete and queries ----

int32_t Items::Delete(const std::string& ListID, fwEnumItemType ItemType, std::optional<bool> bRemove) {
  // A range test on the enumeration's values, not on the order of the rows in kItemKinds. It
  // refuses a wrong kind before DeleteAs is reached, and a kind given a value inside the range
  // would become deletable without any change here.
  if (ItemType < fwItemService || ItemType > kLastDeletableKind) throw errors::InvalidItemType.Error("Item");
  // The deletion needs the object type of the one kind, such as foObjectTypeItemSubtotal for a
  // subtotal, and not the type of the whole list. The kind therefore has to be given, and it is
  // not looked up from the ListID.
  return DeleteAs(KindOf(ItemType)->record.objectType, ListID, bRemove);
}

int32_t Items::GetAll(const ItemQuery& given) {
  // The guard needs a name: an unnamed temporary would end at the semicolon and the query would be
  // written for every kind. As a local it lasts until the base call has returned or thrown. The
  // export stays "Items" here.
  const TypedQuery typed(*this, given.ItemType, false);
  return ListCollection::GetAll(ListQueryOf(given));
}

int32_t Items::GetActive(const ItemQuery& given) {
  const TypedQuery typed(*this, given.ItemType, false);
  return ListCollection::GetActive(ListQueryOf(given));
}

int32_t Items::GetByNameRange(const std::string& FromName, const std::string& ToName, const ItemFilterQuery& given) {
  // True lets the export carry the kind's name along with the query, so a range query for
  // subtotals uses "ItemSubtotal" for both.
  const TypedQuery typed(*this, given.ItemType, true);
  return ListCollection::GetByNameRange(FromName, ToName, ListQueryOf(given));
}

int32_t Items::GetByNameMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                              const ItemFilterQuery& given) {
  // The same guard as in GetByNameRange. An unknown kind raises here, before the base sees the
  // match string.
  const TypedQuery typed(*this, given.ItemType, true);
  return ListCollection::GetByNameMatch(MatchString, MatchType, ListQueryOf(given));
}

int32_t Items::GetByDateSpan(automation::Date FromDate, automation::Date ToDate, const ItemFilterQuery& given) {
  // The export keeps the name "Items" although this query takes the same filter structure as the
  // two by name.
  const TypedQuery typed(*this, given.ItemType, false);
  // The filter is written by the function passed in. It holds the dates by reference, so it has to
  // run before this call returns and must not be stored for later.
  return FilteredQuery(
      [&](xmlBldr& builder) {
        // The status is written before the dates, and is always sent as fwStatusAny, so the caller
        // cannot narrow this query by status.
        builder.CreateElement("ActiveStatus", EnumToXMLTag(fwStatusAny, foeActiveStatus));
        ListQueries::WriteModifiedDates(builder, FromDate, ToDate);
      },
      given.MaxReturned, given.sMDBPath);
}

// ---- Late-bound members, in slot order ----

const MemberTable* Items::Members() const noexcept {
  using namespace list_members;
  using automation::Get;
  using automation::Let;
  using automation::Method;
  // clang-format off
  static const MemberTable table(
      "Items",
      {Get<&Items::CustomFieldNames>("CustomFieldNames"),
       Get<&ListCollection::IncludeDataExtensions>("IncludeDataExtensions"),
       Let<&ListCollection::SetIncludeDataExtensions>("IncludeDataExtensions"),
       Method<&Items::ScriptCastObject>("ScriptCastObject"),
       Method<&Items::CastObject>("CastObject"),
       kErrors,
       kItemExists,
       kItem,
       kClear,
       kCount,
       kNewEnum,
       kRemove,
       Method<&Items::AddExisting>("AddExisting"),
       Method<&Items::AddDiscount>("AddDiscount"),
       Method<&Items::AddGroup>("AddGroup"),
       Method<&Items::AddInventory>("AddInventory"),
       Method<&Items::AddAssembly>("AddAssembly"),
       Method<&Items::AddNonInventoryWithSalesOrPurchase>("AddNonInventoryWithSalesOrPurchase"),
       Method<&Items::AddNonInventoryWithSalesAndPurchase>("AddNonInventoryWithSalesAndPurchase"),
       Method<&Items::AddOtherChargeWithSalesOrPurchase>("AddOtherChargeWithSalesOrPurchase"),
       Method<&Items::AddOtherChargeWithSalesAndPurchase>("AddOtherChargeWithSalesAndPurchase"),
       Method<&Items::AddServiceWithSalesOrPurchase>("AddServiceWithSalesOrPurchase"),
       Method<&Items::AddServiceWithSalesAndPurchase>("AddServiceWithSalesAndPurchase"),
       Method<&Items::AddPayment>("AddPayment"),
       Method<&Items::AddSalesTax>("AddSalesTax"),
       Method<&Items::AddSalesTaxGroup>("AddSalesTaxGroup"),
       Method<&Items::AddSubTotal>("AddSubTotal"),
       Method<&Items::AddFixedAsset>("AddFixedAsset"),
       Method<&Items::Delete>("Delete"),
       Method<&Items::GetAll>("GetAll"),
       Method<&Items::GetActive>("GetActive"),
       Method<&ListCollection::GetByFullName>("GetByFullName"),
       Method<&ListCollection::GetByListID>("GetByListID"),
       Method<&Items::GetByNameRange>("GetByNameRange"),
       Method<&Items::GetByNameMatch>("GetByNameMatch"),
       Method<&Items::GetByDateSpan>("GetByDateSpan"),
       kCommit2,
       kCommit,
       kValidate,
       SaveFileMembers()});
  // clang-format on
  return &table;
}

}  // namespace pellamor
