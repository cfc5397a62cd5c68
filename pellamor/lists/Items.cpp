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

const ItemKind* KindOf(int32_t type) {
  const auto* found = std::find_if(std::begin(kItemKinds), std::end(kItemKinds),
                                   [&](const ItemKind& kind) { return kind.type == type; });
  return found == std::end(kItemKinds) ? nullptr : found;
}

// The fwXML name of the kind a query asks for; 0 asks for every kind.
std::string QueryPrefixOf(std::optional<fwEnumItemType> ItemType) {
  const int32_t type = ItemType.value_or(fwEnumItemType{});
  if (type == 0) return "Item";
  const ItemKind* kind = KindOf(type);
  if (!kind) RaiseLibError("Items", errors::BadTypeInGetByType);
  return std::string(kind->record.name);
}

// The record factory: the class of the element's name, exactly.
Ref<Record> ItemOf(std::string_view name) {
  for (const ItemKind& kind : kItemKinds)
    if (kind.record.IsRetElement(name)) return kind.record.make();
  RaiseLibError("Items", errors::UnknownItem);
}

// The kinds' object types, in the order of their rows.
constexpr std::array<foEnumListObjectType, std::size(kItemKinds)> kItemObjectTypes = [] {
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
    items_.prefix_ = QueryPrefixOf(kind);
    if (exportAsKind) items_.exportName_ = items_.prefix_;
  }
  TypedQuery(const TypedQuery&) = delete;
  TypedQuery& operator=(const TypedQuery&) = delete;
  ~TypedQuery() {
    items_.prefix_ = "Item";
    items_.exportName_ = "Items";
  }

private:
  Items& items_;
};

Items::Items()
    : ListCollection(kItemsPolicy,
                     {.queryStem = [this] { return prefix_; }, .exportName = [this] { return exportName_; }}),
      customFieldNames_(foObjectTypeItem, kCustomFieldSlots) {}

Items::~Items() = default;

int16_t Items::LevelCount(const std::string& FullName) {
  if (FullName.empty()) return 0;
  return static_cast<int16_t>(std::count(FullName.begin(), FullName.end(), ':') + 1);
}

automation::BoundedArray<std::string> Items::CustomFieldNames() {
  return customFieldNames_.Names();
}

Ref<Object> Items::CastObject(const Ref<pmItem>& Item) const {
  if (!Item || !KindOf(Item->ItemType())) return nullptr;
  return Ref<Object>(Item.get());
}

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
  static_cast<ItemRecord&>(record).SetIsActive(IsActive.IsMissing() || IsActive.ToBool());
}

void ApplyItemParent(Record& record, const Variant& Parent) {
  const std::string parent = Parent.IsMissing() ? std::string() : Parent.ToString();
  ItemRecord& item = static_cast<ItemRecord&>(record);
  item.SetParent(parent);
  item.SetSublevel(Items::LevelCount(parent));
}

// A value that the constructor always sets, the new item's own when left out.
constexpr AddParameter Set(std::string_view name, int slot) { return P::Required(name, slot); }
// The same for a value of the price block the item holds.
constexpr AddParameter InBlock(std::string_view block, std::string_view name, int slot) {
  return AddParameter{.name = name, .slot = slot, .part = block, .fill = AddFill::AsMade};
}

// The inventory item takes a reorder point only when it is not 0.
void ApplyInventoryReOrderPoint(Record& record, const Variant& value) {
  if (value.IsMissing()) return;
  const Currency point = automation::FromVariant<Currency>(value);
  if (point != Currency()) static_cast<ItemInventory&>(record).SetReOrderPoint(point);
}

void ApplyDiscountIsPercent(Record& record, const Variant& value) {
  static_cast<ItemDiscount&>(record).SetAmountIsPercent(!value.IsMissing() && value.ToBool());
}

void StartWithSalesOrPurchase(ItemRecord& item) { static_cast<PricedItem&>(item).SwitchBlock(false); }
void StartWithSalesAndPurchase(ItemRecord& item) { static_cast<PricedItem&>(item).SwitchBlock(true); }

// In the order each constructor applies them: the frame, then the kind's
// values in the product's order, which is not always the arguments' order.

// Name, Parent, Description, Amount (or Price), Account, SalesTaxCode, IsActive.
// clang-format off
constexpr AddParameter kSalesOrPurchaseAdd[] = {
    P::Internal("IsActive", 6, &ApplyItemIsActive),
    P::Name(0),
    P::Internal("Parent", 1, &ApplyItemParent),
    Set("SalesTaxCode", 5),
    InBlock("SalesOrPurchase", "Account", 4),
    InBlock("SalesOrPurchase", "Description", 2),
    InBlock("SalesOrPurchase", "Amount", 3),
};
// clang-format on
// Name, Parent, Description, Amount, AmountIsPercent, Account, SalesTaxCode, IsActive.
// clang-format off
constexpr AddParameter kOtherChargeSalesOrPurchaseAdd[] = {
    P::Internal("IsActive", 7, &ApplyItemIsActive),
    P::Name(0),
    P::Internal("Parent", 1, &ApplyItemParent),
    Set("SalesTaxCode", 6),
    InBlock("SalesOrPurchase", "Account", 5),
    InBlock("SalesOrPurchase", "Description", 2),
    InBlock("SalesOrPurchase", "Amount", 3),
    InBlock("SalesOrPurchase", "AmountIsPercent", 4),
};
// clang-format on
// Name, Parent, SalesTaxCode, ExpenseAccount, IncomeAccount, PurchaseCost,
// PurchaseDescription, SalesPrice, SalesDescription, Vendor, IsActive.
// clang-format off
constexpr AddParameter kSalesAndPurchaseAdd[] = {
    P::Internal("IsActive", 10, &ApplyItemIsActive),
    P::Name(0),
    P::Internal("Parent", 1, &ApplyItemParent),
    Set("SalesTaxCode", 2),
    InBlock("SalesAndPurchase", "ExpenseAccount", 3),
    InBlock("SalesAndPurchase", "IncomeAccount", 4),
    InBlock("SalesAndPurchase", "PurchaseCost", 5),
    InBlock("SalesAndPurchase", "PurchaseDescription", 6),
    InBlock("SalesAndPurchase", "SalesDescription", 8),
    InBlock("SalesAndPurchase", "SalesPrice", 7),
    InBlock("SalesAndPurchase", "Vendor", 9),
};
// clang-format on
// Name, IncomeAccount, COGSAccount, AssetAccount, Parent, PurchaseCost,
// PurchaseDescription, SalesPrice, SalesDescription, ReOrderPoint,
// SalesTaxCode, Vendor, IsActive; the reorder point by the kind's own row.
template <const AddParameter& ReOrderPoint>
// clang-format off
constexpr AddParameter kStockedAdd[] = {
    P::Internal("IsActive", 12, &ApplyItemIsActive),
    P::Name(0),
    P::Internal("Parent", 4, &ApplyItemParent),
    Set("AssetAccount", 3),
    Set("COGSAccount", 2),
    Set("IncomeAccount", 1),
    Set("PurchaseCost", 5),
    Set("PurchaseDescription", 6),
    ReOrderPoint,
    Set("SalesDescription", 8),
    Set("SalesPrice", 7),
    Set("SalesTaxCode", 10),
    Set("Vendor", 11),
};
// clang-format on
constexpr AddParameter kInventoryReOrderPoint = P::Internal("ReOrderPoint", 9, &ApplyInventoryReOrderPoint);
constexpr AddParameter kAssemblyReOrderPoint = Set("ReOrderPoint", 9);
// Name, Parent, Account, Description, Amount, AmountIsPercent, SalesTaxCode, IsActive.
// clang-format off
constexpr AddParameter kDiscountAdd[] = {
    P::Internal("IsActive", 7, &ApplyItemIsActive),
    P::Name(0),
    P::Internal("Parent", 1, &ApplyItemParent),
    Set("Description", 3),
    Set("Account", 2),
    Set("Amount", 4),
    P::Internal("AmountIsPercent", 5, &ApplyDiscountIsPercent),
    Set("SalesTaxCode", 6),
};
// clang-format on
// Name, Description, PaymentMethod, DepositToAccount, IsActive.
// clang-format off
constexpr AddParameter kPaymentAdd[] = {
    P::Internal("IsActive", 4, &ApplyItemIsActive), P::Name(0), Set("DepositToAccount", 3), Set("Description", 1),
    Set("PaymentMethod", 2),
};
// clang-format on
// Name, Description, PrintItemsInGroup, IsActive.
// clang-format off
constexpr AddParameter kGroupAdd[] = {
    P::Internal("IsActive", 3, &ApplyItemIsActive), P::Name(0), Set("Description", 1), Set("PrintItemsInGroup", 2),
};
// clang-format on
// Name, Description, TaxRate, Vendor, IsActive.
// clang-format off
constexpr AddParameter kSalesTaxAdd[] = {
    P::Internal("IsActive", 4, &ApplyItemIsActive), P::Name(0), Set("Description", 1), Set("TaxRate", 2),
    Set("Vendor", 3),
};
// clang-format on
// Name, Description, IsActive: the sales tax group and the subtotal.
// clang-format off
constexpr AddParameter kDescribedAdd[] = {
    P::Internal("IsActive", 2, &ApplyItemIsActive), P::Name(0), Set("Description", 1),
};
// clang-format on
// The name, then each value in the order of the arguments.
// clang-format off
constexpr AddParameter kFixedAssetAdd[] = {
    P::Name(0),
    Set("AcquiredAsNew", 1),
    Set("AssetAccount", 2),
    Set("AssetDesc", 3),
    Set("AssetNumber", 4),
    Set("CostBasis", 5),
    Set("Location", 6),
    Set("Notes", 7),
    Set("PONumber", 8),
    Set("PurchaseCost", 9),
    Set("PurchaseDate", 10),
    Set("PurchaseDesc", 11),
    Set("SalesDate", 12),
    Set("SalesDesc", 13),
    Set("SalesExpense", 14),
    Set("SalesPrice", 15),
    Set("SerialNumber", 16),
    Set("VendorOrPayeeName", 17),
    Set("WarrantyExpDate", 18),
    Set("YearEndAccumulatedDepreciation", 19),
    Set("YearEndBookValue", 20),
};
// clang-format on

// A typed constructor's optional arguments as the late-bound Add receives them.
template <class... T> automation::Arguments ArgumentsOf(const std::optional<T>&... values) {
  return {ArgumentOf(values)...};
}

}  // namespace

// One typed constructor: the kind it makes, the price block a priced item
// starts with, and its arguments' rows.
struct ItemConstructor {
  fwEnumItemType kind;
  AddRows parameters;
  void (*start)(ItemRecord& item) = nullptr;
};

namespace {

constexpr ItemConstructor kServiceWithSalesOrPurchase{fwItemService, kSalesOrPurchaseAdd, &StartWithSalesOrPurchase};
constexpr ItemConstructor kServiceWithSalesAndPurchase{fwItemService, kSalesAndPurchaseAdd,
                                                       &StartWithSalesAndPurchase};
constexpr ItemConstructor kNonInventoryWithSalesOrPurchase{fwItemNonInventory, kSalesOrPurchaseAdd,
                                                           &StartWithSalesOrPurchase};
constexpr ItemConstructor kNonInventoryWithSalesAndPurchase{fwItemNonInventory, kSalesAndPurchaseAdd,
                                                            &StartWithSalesAndPurchase};
constexpr ItemConstructor kOtherChargeWithSalesOrPurchase{fwItemOtherCharge, kOtherChargeSalesOrPurchaseAdd,
                                                          &StartWithSalesOrPurchase};
constexpr ItemConstructor kOtherChargeWithSalesAndPurchase{fwItemOtherCharge, kSalesAndPurchaseAdd,
                                                           &StartWithSalesAndPurchase};
constexpr ItemConstructor kInventory{fwItemInventory, kStockedAdd<kInventoryReOrderPoint>};
constexpr ItemConstructor kAssembly{fwItemAssembly, kStockedAdd<kAssemblyReOrderPoint>};
constexpr ItemConstructor kDiscount{fwItemDiscount, kDiscountAdd};
constexpr ItemConstructor kPayment{fwItemPayment, kPaymentAdd};
constexpr ItemConstructor kGroup{fwItemGroup, kGroupAdd};
constexpr ItemConstructor kSalesTax{fwItemSalesTax, kSalesTaxAdd};
constexpr ItemConstructor kSalesTaxGroup{fwItemSalesTaxGroup, kDescribedAdd};
constexpr ItemConstructor kFixedAsset{fwItemFixedAsset, kFixedAssetAdd};
constexpr ItemConstructor kSubtotal{fwItemSubtotal, kDescribedAdd};

}  // namespace

Ref<Record> Items::AddItem(const ItemConstructor& constructor, const automation::Arguments& args) {
  const Ref<Record> item = KindOf(constructor.kind)->record.make();
  if (constructor.start) constructor.start(static_cast<ItemRecord&>(*item));
  return AddRecord(args, item, constructor.parameters);
}

Ref<ItemService> Items::AddServiceWithSalesOrPurchase(
    std::optional<std::string> Name, std::optional<std::string> Parent, std::optional<std::string> Description,
    std::optional<Currency> Amount, std::optional<std::string> Account, std::optional<std::string> SalesTaxCode,
    std::optional<bool> IsActive) {
  return AddItem(kServiceWithSalesOrPurchase,
                 ArgumentsOf(Name, Parent, Description, Amount, Account, SalesTaxCode, IsActive))
      .As<ItemService>();
}

Ref<ItemService> Items::AddServiceWithSalesAndPurchase(
    std::optional<std::string> Name, std::optional<std::string> Parent, std::optional<std::string> SalesTaxCode,
    std::optional<std::string> ExpenseAccount, std::optional<std::string> IncomeAccount,
    std::optional<Currency> PurchaseCost, std::optional<std::string> PurchaseDescription,
    std::optional<Currency> SalesPrice, std::optional<std::string> SalesDescription, std::optional<std::string> Vendor,
    std::optional<bool> IsActive) {
  return AddItem(kServiceWithSalesAndPurchase,
                 ArgumentsOf(Name, Parent, SalesTaxCode, ExpenseAccount, IncomeAccount, PurchaseCost,
                             PurchaseDescription, SalesPrice, SalesDescription, Vendor, IsActive))
      .As<ItemService>();
}

Ref<ItemNonInventory> Items::AddNonInventoryWithSalesOrPurchase(
    std::optional<std::string> Name, std::optional<std::string> Parent, std::optional<std::string> Description,
    std::optional<Currency> Price, std::optional<std::string> Account, std::optional<std::string> SalesTaxCode,
    std::optional<bool> IsActive) {
  return AddItem(kNonInventoryWithSalesOrPurchase,
                 ArgumentsOf(Name, Parent, Description, Price, Account, SalesTaxCode, IsActive))
      .As<ItemNonInventory>();
}

Ref<ItemNonInventory> Items::AddNonInventoryWithSalesAndPurchase(
    std::optional<std::string> Name, std::optional<std::string> Parent, std::optional<std::string> SalesTaxCode,
    std::optional<std::string> ExpenseAccount, std::optional<std::string> IncomeAccount,
    std::optional<Currency> PurchaseCost, std::optional<std::string> PurchaseDescription,
    std::optional<Currency> SalesPrice, std::optional<std::string> SalesDescription, std::optional<std::string> Vendor,
    std::optional<bool> IsActive) {
  return AddItem(kNonInventoryWithSalesAndPurchase,
                 ArgumentsOf(Name, Parent, SalesTaxCode, ExpenseAccount, IncomeAccount, PurchaseCost,
                             PurchaseDescription, SalesPrice, SalesDescription, Vendor, IsActive))
      .As<ItemNonInventory>();
}

Ref<ItemOtherCharge> Items::AddOtherChargeWithSalesOrPurchase(
    std::optional<std::string> Name, std::optional<std::string> Parent, std::optional<std::string> Description,
    std::optional<Currency> Amount, std::optional<bool> AmountIsPercent, std::optional<std::string> Account,
    std::optional<std::string> SalesTaxCode, std::optional<bool> IsActive) {
  return AddItem(kOtherChargeWithSalesOrPurchase,
                 ArgumentsOf(Name, Parent, Description, Amount, AmountIsPercent, Account, SalesTaxCode, IsActive))
      .As<ItemOtherCharge>();
}

Ref<ItemOtherCharge> Items::AddOtherChargeWithSalesAndPurchase(
    std::optional<std::string> Name, std::optional<std::string> Parent, std::optional<std::string> SalesTaxCode,
    std::optional<std::string> ExpenseAccount, std::optional<std::string> IncomeAccount,
    std::optional<Currency> PurchaseCost, std::optional<std::string> PurchaseDescription,
    std::optional<Currency> SalesPrice, std::optional<std::string> SalesDescription, std::optional<std::string> Vendor,
    std::optional<bool> IsActive) {
  return AddItem(kOtherChargeWithSalesAndPurchase,
                 ArgumentsOf(Name, Parent, SalesTaxCode, ExpenseAccount, IncomeAccount, PurchaseCost,
                             PurchaseDescription, SalesPrice, SalesDescription, Vendor, IsActive))
      .As<ItemOtherCharge>();
}

Ref<ItemInventory> Items::AddInventory(std::optional<std::string> Name, std::optional<std::string> IncomeAccount,
                                       std::optional<std::string> COGSAccount, std::optional<std::string> AssetAccount,
                                       std::optional<std::string> Parent, std::optional<Currency> PurchaseCost,
                                       std::optional<std::string> PurchaseDescription,
                                       std::optional<Currency> SalesPrice, std::optional<std::string> SalesDescription,
                                       std::optional<Currency> ReOrderPoint, std::optional<std::string> SalesTaxCode,
                                       std::optional<std::string> Vendor, std::optional<bool> IsActive) {
  return AddItem(kInventory,
                 ArgumentsOf(Name, IncomeAccount, COGSAccount, AssetAccount, Parent, PurchaseCost, PurchaseDescription,
                             SalesPrice, SalesDescription, ReOrderPoint, SalesTaxCode, Vendor, IsActive))
      .As<ItemInventory>();
}

Ref<ItemInventoryAssembly> Items::AddAssembly(
    std::optional<std::string> Name, std::optional<std::string> IncomeAccount, std::optional<std::string> COGSAccount,
    std::optional<std::string> AssetAccount, std::optional<std::string> Parent, std::optional<Currency> PurchaseCost,
    std::optional<std::string> PurchaseDescription, std::optional<Currency> SalesPrice,
    std::optional<std::string> SalesDescription, std::optional<Currency> ReOrderPoint,
    std::optional<std::string> SalesTaxCode, std::optional<std::string> Vendor, std::optional<bool> IsActive) {
  return AddItem(kAssembly,
                 ArgumentsOf(Name, IncomeAccount, COGSAccount, AssetAccount, Parent, PurchaseCost, PurchaseDescription,
                             SalesPrice, SalesDescription, ReOrderPoint, SalesTaxCode, Vendor, IsActive))
      .As<ItemInventoryAssembly>();
}

Ref<ItemDiscount> Items::AddDiscount(std::optional<std::string> Name, std::optional<std::string> Parent,
                                     std::optional<std::string> Account, std::optional<std::string> Description,
                                     std::optional<Currency> Amount, std::optional<bool> AmountIsPercent,
                                     std::optional<std::string> SalesTaxCode, std::optional<bool> IsActive) {
  // The discount alone keeps the errors of the last call when it refuses.
  RequireMaster();
  return AddItem(kDiscount,
                 ArgumentsOf(Name, Parent, Account, Description, Amount, AmountIsPercent, SalesTaxCode, IsActive))
      .As<ItemDiscount>();
}

Ref<ItemPayment> Items::AddPayment(std::optional<std::string> Name, std::optional<std::string> Description,
                                   std::optional<std::string> PaymentMethod,
                                   std::optional<std::string> DepositToAccount, std::optional<bool> IsActive) {
  return AddItem(kPayment, ArgumentsOf(Name, Description, PaymentMethod, DepositToAccount, IsActive)).As<ItemPayment>();
}

Ref<ItemGroup> Items::AddGroup(std::optional<std::string> Name, std::optional<std::string> Description,
                               std::optional<bool> PrintItemsInGroup, std::optional<bool> IsActive) {
  return AddItem(kGroup, ArgumentsOf(Name, Description, PrintItemsInGroup, IsActive)).As<ItemGroup>();
}

Ref<ItemSalesTax> Items::AddSalesTax(std::optional<std::string> Name, std::optional<std::string> Description,
                                     std::optional<Currency> TaxRate, std::optional<std::string> Vendor,
                                     std::optional<bool> IsActive) {
  return AddItem(kSalesTax, ArgumentsOf(Name, Description, TaxRate, Vendor, IsActive)).As<ItemSalesTax>();
}

Ref<ItemSalesTaxGroup> Items::AddSalesTaxGroup(std::optional<std::string> Name, std::optional<std::string> Description,
                                               std::optional<bool> IsActive) {
  return AddItem(kSalesTaxGroup, ArgumentsOf(Name, Description, IsActive)).As<ItemSalesTaxGroup>();
}

Ref<ItemFixedAsset> Items::AddFixedAsset(
    std::optional<std::string> Name, std::optional<bool> AcquiredAsNew, std::optional<std::string> AssetAccount,
    std::optional<std::string> AssetDesc, std::optional<std::string> AssetNumber, std::optional<Currency> CostBasis,
    std::optional<std::string> Location, std::optional<std::string> Notes, std::optional<std::string> PONumber,
    std::optional<Currency> PurchaseCost, std::optional<automation::Date> PurchaseDate,
    std::optional<std::string> PurchaseDesc, std::optional<automation::Date> SalesDate,
    std::optional<std::string> SalesDesc, std::optional<Currency> SalesExpense, std::optional<Currency> SalesPrice,
    std::optional<std::string> SerialNumber, std::optional<std::string> VendorOrPayeeName,
    std::optional<automation::Date> WarrantyExpDate, std::optional<Currency> YearEndAccumulatedDepreciation,
    std::optional<Currency> YearEndBookValue) {
  return AddItem(kFixedAsset,
                 ArgumentsOf(Name, AcquiredAsNew, AssetAccount, AssetDesc, AssetNumber, CostBasis, Location, Notes,
                             PONumber, PurchaseCost, PurchaseDate, PurchaseDesc, SalesDate, SalesDesc, SalesExpense,
                             SalesPrice, SerialNumber, VendorOrPayeeName, WarrantyExpDate,
                             YearEndAccumulatedDepreciation, YearEndBookValue))
      .As<ItemFixedAsset>();
}

Ref<ItemSubtotal> Items::AddSubTotal(std::optional<std::string> Name, std::optional<std::string> Description,
                                     std::optional<bool> IsActive) {
  return AddItem(kSubtotal, ArgumentsOf(Name, Description, IsActive)).As<ItemSubtotal>();
}

// ---- Delete and queries ----

int32_t Items::Delete(const std::string& ListID, fwEnumItemType ItemType, std::optional<bool> bRemove) {
  if (ItemType < fwItemService || ItemType > kLastDeletableKind) throw errors::InvalidItemType.Error("Item");
  return DeleteAs(KindOf(ItemType)->record.objectType, ListID, bRemove);
}

int32_t Items::GetAll(std::optional<fwEnumItemType> ItemType, std::optional<int32_t> MaxReturned,
                      std::optional<std::string> sMDBPath) {
  const TypedQuery typed(*this, ItemType, false);
  return ListCollection::GetAll(MaxReturned, std::move(sMDBPath));
}

int32_t Items::GetActive(std::optional<fwEnumItemType> ItemType, std::optional<int32_t> MaxReturned,
                         std::optional<std::string> sMDBPath) {
  const TypedQuery typed(*this, ItemType, false);
  return ListCollection::GetActive(MaxReturned, std::move(sMDBPath));
}

int32_t Items::GetByNameRange(const std::string& FromName, const std::string& ToName,
                              std::optional<int32_t> MaxReturned, std::optional<std::string> sMDBPath,
                              std::optional<fwEnumItemType> ItemType) {
  const TypedQuery typed(*this, ItemType, true);
  return ListCollection::GetByNameRange(FromName, ToName, MaxReturned, std::move(sMDBPath));
}

int32_t Items::GetByNameMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                              std::optional<int32_t> MaxReturned, std::optional<std::string> sMDBPath,
                              std::optional<fwEnumItemType> ItemType) {
  const TypedQuery typed(*this, ItemType, true);
  return ListCollection::GetByNameMatch(MatchString, MatchType, MaxReturned, std::move(sMDBPath));
}

int32_t Items::GetByDateSpan(automation::Date FromDate, automation::Date ToDate, std::optional<int32_t> MaxReturned,
                             std::optional<std::string> sMDBPath, std::optional<fwEnumItemType> ItemType) {
  const TypedQuery typed(*this, ItemType, false);
  return FilteredQuery(
      [&](xmlBldr& builder) {
        builder.CreateElement("ActiveStatus", EnumToXMLTag(fwStatusAny, foeActiveStatus));
        ListQueries::WriteModifiedDates(builder, FromDate, ToDate);
      },
      MaxReturned, sMDBPath);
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
