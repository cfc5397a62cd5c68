// The item list: its record factory over the kinds of item, its queries by
// kind, its typed constructors and its delete by kind.
#include "pellamor/lists/Items.h"

#include <algorithm>
#include <span>

#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/ListCollectionMembers.h"
#include "pellamor/lists/NameListCollection.h"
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

template <class R> Ref<ListRecord> MakeItem() { return automation::New<R>(); }

// One kind of item: its code, its object type, the fwXML name of its
// messages, and the class that holds it.
struct ItemKind {
  fwEnumItemType type;
  foEnumListObjectType objectType;
  std::string_view name;
  Ref<ListRecord> (*make)();
};

constexpr ItemKind kItemKinds[] = {
    {fwItemService, foObjectTypeItemService, "ItemService", &MakeItem<ItemService>},
    {fwItemInventory, foObjectTypeItemInventory, "ItemInventory", &MakeItem<ItemInventory>},
    {fwItemNonInventory, foObjectTypeItemNonInventory, "ItemNonInventory", &MakeItem<ItemNonInventory>},
    {fwItemOtherCharge, foObjectTypeItemOtherCharge, "ItemOtherCharge", &MakeItem<ItemOtherCharge>},
    {fwItemSubtotal, foObjectTypeItemSubtotal, "ItemSubtotal", &MakeItem<ItemSubtotal>},
    {fwItemGroup, foObjectTypeItemGroup, "ItemGroup", &MakeItem<ItemGroup>},
    {fwItemDiscount, foObjectTypeItemDiscount, "ItemDiscount", &MakeItem<ItemDiscount>},
    {fwItemPayment, foObjectTypeItemPayment, "ItemPayment", &MakeItem<ItemPayment>},
    {fwItemSalesTax, foObjectTypeItemSalesTax, "ItemSalesTax", &MakeItem<ItemSalesTax>},
    {fwItemSalesTaxGroup, foObjectTypeItemSalesTaxGroup, "ItemSalesTaxGroup", &MakeItem<ItemSalesTaxGroup>},
    {fwItemAssembly, foObjectTypeItemAssembly, "ItemInventoryAssembly", &MakeItem<ItemInventoryAssembly>},
    {fwItemFixedAsset, foObjectTypeItemFixedAssset, "ItemFixedAsset", &MakeItem<ItemFixedAsset>},
};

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
  return std::string(kind->name);
}

// The record factory: the class of the element's name, exactly.
Ref<ListRecord> ItemOf(const xmldom::Node& ret) {
  const std::string name = ret.BaseName();
  for (const ItemKind& kind : kItemKinds)
    if (name.size() == kind.name.size() + 3 && name.starts_with(kind.name) && name.ends_with("Ret"))
      return kind.make();
  RaiseLibError("Items", errors::UnknownItem);
}

constexpr foEnumListObjectType kItemObjectTypes[] = {
    foObjectTypeItemService,  foObjectTypeItemInventory, foObjectTypeItemNonInventory, foObjectTypeItemOtherCharge,
    foObjectTypeItemSubtotal, foObjectTypeItemGroup,     foObjectTypeItemDiscount,     foObjectTypeItemPayment,
    foObjectTypeItemSalesTax, foObjectTypeItemSalesTaxGroup, foObjectTypeItemAssembly, foObjectTypeItemFixedAssset,
};

// 3100, a name on file, reads as in every list.
constexpr StatusError kItemStatusErrors[] = {
    {processor::status::ItemNameInUse, &errors::ItemNameInUse, "Fenwold"},
};

constexpr RecordType kItemType{"Item", foObjectTypeItem, foListItems, &MakeItem<ItemService>, &ItemOf,
                               kItemObjectTypes};

constexpr ListPolicy kItemsPolicy{
    .type = kItemType,
    .queries = {.dialect = Queries::Dialect::WholePlainLookup},
    .refusals = {.field = "Fenwold response: ", .named = kItemStatusErrors},
    .savedRecords = SavedRecords::LoadAsRead,
};

constexpr int32_t kCustomFieldSlots = 10;

std::string TextOf(const std::optional<std::string>& value) { return value.value_or(""); }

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

Items::Items() : ClassificationList(kItemsPolicy) {}

Items::~Items() = default;

int16_t Items::LevelCount(const std::string& FullName) {
  if (FullName.empty()) return 0;
  return static_cast<int16_t>(std::count(FullName.begin(), FullName.end(), ':') + 1);
}

void Items::OnMembersLoaded() { LinkChildren(*this); }

automation::BoundedArray<std::string> Items::CustomFieldNames() {
  if (!customFieldNames_) customFieldNames_ = CustomFieldNamesAssignedTo(foObjectTypeItem, kCustomFieldSlots);
  return *customFieldNames_;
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

template <class R> Ref<R> Items::Keep(const Ref<R>& item) {
  KeyedAdd(item);
  return item;
}

template <class R>
Ref<R> Items::NewDescribed(fwEnumItemType ItemType, const std::optional<std::string>& Name,
                           const std::optional<std::string>& Description, std::optional<bool> IsActive) {
  const Ref<R> item = NewItem(ItemType, Name, {}, IsActive).template As<R>();
  item->SetProperty("Description", TextOf(Description));
  return item;
}

Ref<ItemRecord> Items::NewItem(fwEnumItemType ItemType, const std::optional<std::string>& Name,
                               const std::optional<std::string>& Parent, std::optional<bool> IsActive) {
  Errors()->Clear();
  RequireMaster();
  const Ref<ItemRecord> item = KindOf(ItemType)->make().As<ItemRecord>();
  item->SetIsActive(IsActive.value_or(true));
  item->SetName(TextOf(Name));
  item->SetParent(TextOf(Parent));
  item->SetSublevel(LevelCount(TextOf(Parent)));
  return item;
}

Ref<PricedItem> Items::AddWithSalesOrPurchase(fwEnumItemType ItemType, const std::optional<std::string>& Name,
                                              const std::optional<std::string>& Description,
                                              const std::optional<std::string>& Parent,
                                              const std::optional<std::string>& SalesTaxCode, bool AmountIsPercent,
                                              const std::optional<std::string>& Account,
                                              std::optional<Currency> Amount, std::optional<bool> IsActive) {
  const Ref<PricedItem> item = NewItem(ItemType, Name, Parent, IsActive).As<PricedItem>();
  item->SwitchBlock(false);
  item->SetProperty("SalesTaxCode", TextOf(SalesTaxCode));
  Object& block = *item->SalesOrPurchase();
  automation::PutProperty(block, "Account", TextOf(Account));
  automation::PutProperty(block, "Description", TextOf(Description));
  automation::PutProperty(block, "Amount", Amount.value_or(Currency()));
  automation::PutProperty(block, "AmountIsPercent", AmountIsPercent);
  return Keep(item);
}

Ref<PricedItem> Items::AddWithSalesAndPurchase(
    fwEnumItemType ItemType, const std::optional<std::string>& Name, const std::optional<std::string>& Parent,
    const std::optional<std::string>& SalesTaxCode, const std::optional<std::string>& SalesDescription,
    std::optional<Currency> SalesPrice, const std::optional<std::string>& IncomeAccount,
    const std::optional<std::string>& PurchaseDescription, std::optional<Currency> PurchaseCost,
    const std::optional<std::string>& ExpenseAccount, const std::optional<std::string>& Vendor,
    std::optional<bool> IsActive) {
  const Ref<PricedItem> item = NewItem(ItemType, Name, Parent, IsActive).As<PricedItem>();
  item->SwitchBlock(true);
  item->SetProperty("SalesTaxCode", TextOf(SalesTaxCode));
  Object& block = *item->SalesAndPurchase();
  automation::PutProperty(block, "ExpenseAccount", TextOf(ExpenseAccount));
  automation::PutProperty(block, "IncomeAccount", TextOf(IncomeAccount));
  automation::PutProperty(block, "PurchaseCost", PurchaseCost.value_or(Currency()));
  automation::PutProperty(block, "PurchaseDescription", TextOf(PurchaseDescription));
  automation::PutProperty(block, "SalesDescription", TextOf(SalesDescription));
  automation::PutProperty(block, "SalesPrice", SalesPrice.value_or(Currency()));
  automation::PutProperty(block, "Vendor", TextOf(Vendor));
  return Keep(item);
}

Ref<ItemService> Items::AddServiceWithSalesOrPurchase(std::optional<std::string> Name,
                                                      std::optional<std::string> Parent,
                                                      std::optional<std::string> Description,
                                                      std::optional<Currency> Amount, std::optional<std::string> Account,
                                                      std::optional<std::string> SalesTaxCode,
                                                      std::optional<bool> IsActive) {
  return AddWithSalesOrPurchase(fwItemService, Name, Description, Parent, SalesTaxCode, false, Account, Amount,
                                IsActive)
      .As<ItemService>();
}

Ref<ItemService> Items::AddServiceWithSalesAndPurchase(
    std::optional<std::string> Name, std::optional<std::string> Parent, std::optional<std::string> SalesTaxCode,
    std::optional<std::string> ExpenseAccount, std::optional<std::string> IncomeAccount,
    std::optional<Currency> PurchaseCost, std::optional<std::string> PurchaseDescription,
    std::optional<Currency> SalesPrice, std::optional<std::string> SalesDescription, std::optional<std::string> Vendor,
    std::optional<bool> IsActive) {
  return AddWithSalesAndPurchase(fwItemService, Name, Parent, SalesTaxCode, SalesDescription, SalesPrice,
                                 IncomeAccount, PurchaseDescription, PurchaseCost, ExpenseAccount, Vendor, IsActive)
      .As<ItemService>();
}

Ref<ItemNonInventory> Items::AddNonInventoryWithSalesOrPurchase(
    std::optional<std::string> Name, std::optional<std::string> Parent, std::optional<std::string> Description,
    std::optional<Currency> Price, std::optional<std::string> Account, std::optional<std::string> SalesTaxCode,
    std::optional<bool> IsActive) {
  return AddWithSalesOrPurchase(fwItemNonInventory, Name, Description, Parent, SalesTaxCode, false, Account, Price,
                                IsActive)
      .As<ItemNonInventory>();
}

Ref<ItemNonInventory> Items::AddNonInventoryWithSalesAndPurchase(
    std::optional<std::string> Name, std::optional<std::string> Parent, std::optional<std::string> SalesTaxCode,
    std::optional<std::string> ExpenseAccount, std::optional<std::string> IncomeAccount,
    std::optional<Currency> PurchaseCost, std::optional<std::string> PurchaseDescription,
    std::optional<Currency> SalesPrice, std::optional<std::string> SalesDescription, std::optional<std::string> Vendor,
    std::optional<bool> IsActive) {
  return AddWithSalesAndPurchase(fwItemNonInventory, Name, Parent, SalesTaxCode, SalesDescription, SalesPrice,
                                 IncomeAccount, PurchaseDescription, PurchaseCost, ExpenseAccount, Vendor, IsActive)
      .As<ItemNonInventory>();
}

Ref<ItemOtherCharge> Items::AddOtherChargeWithSalesOrPurchase(
    std::optional<std::string> Name, std::optional<std::string> Parent, std::optional<std::string> Description,
    std::optional<Currency> Amount, std::optional<bool> AmountIsPercent, std::optional<std::string> Account,
    std::optional<std::string> SalesTaxCode, std::optional<bool> IsActive) {
  return AddWithSalesOrPurchase(fwItemOtherCharge, Name, Description, Parent, SalesTaxCode,
                                AmountIsPercent.value_or(false), Account, Amount, IsActive)
      .As<ItemOtherCharge>();
}

Ref<ItemOtherCharge> Items::AddOtherChargeWithSalesAndPurchase(
    std::optional<std::string> Name, std::optional<std::string> Parent, std::optional<std::string> SalesTaxCode,
    std::optional<std::string> ExpenseAccount, std::optional<std::string> IncomeAccount,
    std::optional<Currency> PurchaseCost, std::optional<std::string> PurchaseDescription,
    std::optional<Currency> SalesPrice, std::optional<std::string> SalesDescription, std::optional<std::string> Vendor,
    std::optional<bool> IsActive) {
  return AddWithSalesAndPurchase(fwItemOtherCharge, Name, Parent, SalesTaxCode, SalesDescription, SalesPrice,
                                 IncomeAccount, PurchaseDescription, PurchaseCost, ExpenseAccount, Vendor, IsActive)
      .As<ItemOtherCharge>();
}

Ref<StockedItem> Items::AddStocked(fwEnumItemType ItemType, const StockedArguments& arguments,
                                   void (*setReOrderPoint)(StockedItem&, std::optional<Currency>)) {
  const Ref<StockedItem> item =
      NewItem(ItemType, arguments.Name, arguments.Parent, arguments.IsActive).As<StockedItem>();
  item->SetProperty("AssetAccount", TextOf(arguments.AssetAccount));
  item->SetProperty("COGSAccount", TextOf(arguments.COGSAccount));
  item->SetProperty("IncomeAccount", TextOf(arguments.IncomeAccount));
  item->SetProperty("PurchaseCost", arguments.PurchaseCost.value_or(Currency()));
  item->SetProperty("PurchaseDescription", TextOf(arguments.PurchaseDescription));
  setReOrderPoint(*item, arguments.ReOrderPoint);
  item->SetProperty("SalesDescription", TextOf(arguments.SalesDescription));
  item->SetProperty("SalesPrice", arguments.SalesPrice.value_or(Currency()));
  item->SetProperty("SalesTaxCode", TextOf(arguments.SalesTaxCode));
  item->SetProperty("Vendor", TextOf(arguments.Vendor));
  return Keep(item);
}

namespace {

// The inventory item takes a reorder point only when it is not 0.
void SetInventoryReOrderPoint(StockedItem& item, std::optional<Currency> value) {
  if (value.value_or(Currency()) != Currency()) static_cast<ItemInventory&>(item).SetReOrderPoint(*value);
}

void SetAssemblyReOrderPoint(StockedItem& item, std::optional<Currency> value) {
  item.SetProperty("ReOrderPoint", value.value_or(Currency()));
}

}  // namespace

Ref<ItemInventory> Items::AddInventory(std::optional<std::string> Name, std::optional<std::string> IncomeAccount,
                                       std::optional<std::string> COGSAccount, std::optional<std::string> AssetAccount,
                                       std::optional<std::string> Parent, std::optional<Currency> PurchaseCost,
                                       std::optional<std::string> PurchaseDescription,
                                       std::optional<Currency> SalesPrice,
                                       std::optional<std::string> SalesDescription,
                                       std::optional<Currency> ReOrderPoint, std::optional<std::string> SalesTaxCode,
                                       std::optional<std::string> Vendor, std::optional<bool> IsActive) {
  return AddStocked(fwItemInventory,
                    {Name, IncomeAccount, COGSAccount, AssetAccount, Parent, PurchaseCost, PurchaseDescription,
                     SalesPrice, SalesDescription, ReOrderPoint, SalesTaxCode, Vendor, IsActive},
                    &SetInventoryReOrderPoint)
      .As<ItemInventory>();
}

Ref<ItemInventoryAssembly> Items::AddAssembly(
    std::optional<std::string> Name, std::optional<std::string> IncomeAccount, std::optional<std::string> COGSAccount,
    std::optional<std::string> AssetAccount, std::optional<std::string> Parent, std::optional<Currency> PurchaseCost,
    std::optional<std::string> PurchaseDescription, std::optional<Currency> SalesPrice,
    std::optional<std::string> SalesDescription, std::optional<Currency> ReOrderPoint,
    std::optional<std::string> SalesTaxCode, std::optional<std::string> Vendor, std::optional<bool> IsActive) {
  return AddStocked(fwItemAssembly,
                    {Name, IncomeAccount, COGSAccount, AssetAccount, Parent, PurchaseCost, PurchaseDescription,
                     SalesPrice, SalesDescription, ReOrderPoint, SalesTaxCode, Vendor, IsActive},
                    &SetAssemblyReOrderPoint)
      .As<ItemInventoryAssembly>();
}

Ref<ItemDiscount> Items::AddDiscount(std::optional<std::string> Name, std::optional<std::string> Parent,
                                     std::optional<std::string> Account, std::optional<std::string> Description,
                                     std::optional<Currency> Amount, std::optional<bool> AmountIsPercent,
                                     std::optional<std::string> SalesTaxCode, std::optional<bool> IsActive) {
  // The discount alone keeps the errors of the last call when it refuses.
  RequireMaster();
  const Ref<ItemDiscount> item = NewItem(fwItemDiscount, Name, Parent, IsActive).As<ItemDiscount>();
  item->SetProperty("Description", TextOf(Description));
  item->SetProperty("Account", TextOf(Account));
  item->SetProperty("Amount", Amount.value_or(Currency()));
  item->SetAmountIsPercent(AmountIsPercent.value_or(false));
  item->SetProperty("SalesTaxCode", TextOf(SalesTaxCode));
  return Keep(item);
}

Ref<ItemPayment> Items::AddPayment(std::optional<std::string> Name, std::optional<std::string> Description,
                                   std::optional<std::string> PaymentMethod,
                                   std::optional<std::string> DepositToAccount, std::optional<bool> IsActive) {
  const Ref<ItemPayment> item = NewItem(fwItemPayment, Name, {}, IsActive).As<ItemPayment>();
  item->SetProperty("DepositToAccount", TextOf(DepositToAccount));
  item->SetProperty("Description", TextOf(Description));
  item->SetProperty("PaymentMethod", TextOf(PaymentMethod));
  return Keep(item);
}

Ref<ItemGroup> Items::AddGroup(std::optional<std::string> Name, std::optional<std::string> Description,
                               std::optional<bool> PrintItemsInGroup, std::optional<bool> IsActive) {
  const Ref<ItemGroup> item = NewDescribed<ItemGroup>(fwItemGroup, Name, Description, IsActive);
  item->SetProperty("PrintItemsInGroup", PrintItemsInGroup.value_or(false));
  return Keep(item);
}

Ref<ItemSalesTax> Items::AddSalesTax(std::optional<std::string> Name, std::optional<std::string> Description,
                                     std::optional<Currency> TaxRate, std::optional<std::string> Vendor,
                                     std::optional<bool> IsActive) {
  const Ref<ItemSalesTax> item = NewItem(fwItemSalesTax, Name, {}, IsActive).As<ItemSalesTax>();
  item->SetProperty("Description", TextOf(Description));
  item->SetProperty("TaxRate", TaxRate.value_or(Currency()));
  item->SetProperty("Vendor", TextOf(Vendor));
  return Keep(item);
}

Ref<ItemSalesTaxGroup> Items::AddSalesTaxGroup(std::optional<std::string> Name,
                                               std::optional<std::string> Description,
                                               std::optional<bool> IsActive) {
  return Keep(NewDescribed<ItemSalesTaxGroup>(fwItemSalesTaxGroup, Name, Description, IsActive));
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
  const Ref<ItemFixedAsset> item = NewItem(fwItemFixedAsset, Name, {}, {}).As<ItemFixedAsset>();
  const std::pair<const char*, Variant> values[] = {
      {"AcquiredAsNew", Variant(AcquiredAsNew.value_or(false))},
      {"AssetAccount", Variant(TextOf(AssetAccount))},
      {"AssetDesc", Variant(TextOf(AssetDesc))},
      {"AssetNumber", Variant(TextOf(AssetNumber))},
      {"CostBasis", Variant(CostBasis.value_or(Currency()))},
      {"Location", Variant(TextOf(Location))},
      {"Notes", Variant(TextOf(Notes))},
      {"PONumber", Variant(TextOf(PONumber))},
      {"PurchaseCost", Variant(PurchaseCost.value_or(Currency()))},
      {"PurchaseDate", Variant(PurchaseDate.value_or(automation::Date()))},
      {"PurchaseDesc", Variant(TextOf(PurchaseDesc))},
      {"SalesDate", Variant(SalesDate.value_or(automation::Date()))},
      {"SalesDesc", Variant(TextOf(SalesDesc))},
      {"SalesExpense", Variant(SalesExpense.value_or(Currency()))},
      {"SalesPrice", Variant(SalesPrice.value_or(Currency()))},
      {"SerialNumber", Variant(TextOf(SerialNumber))},
      {"VendorOrPayeeName", Variant(TextOf(VendorOrPayeeName))},
      {"WarrantyExpDate", Variant(WarrantyExpDate.value_or(automation::Date()))},
      {"YearEndAccumulatedDepreciation", Variant(YearEndAccumulatedDepreciation.value_or(Currency()))},
      {"YearEndBookValue", Variant(YearEndBookValue.value_or(Currency()))},
  };
  for (const auto& [property, value] : values) item->SetProperty(property, value);
  return Keep(item);
}

Ref<ItemSubtotal> Items::AddSubTotal(std::optional<std::string> Name, std::optional<std::string> Description,
                                     std::optional<bool> IsActive) {
  return Keep(NewDescribed<ItemSubtotal>(fwItemSubtotal, Name, Description, IsActive));
}

// ---- Delete and queries ----

int32_t Items::Delete(const std::string& ListID, fwEnumItemType ItemType, std::optional<bool> bRemove) {
  if (ItemType < fwItemService || ItemType > kLastDeletableKind) throw errors::InvalidItemType.Error("Item");
  return DeleteAs(KindOf(ItemType)->objectType, ListID, bRemove);
}

int32_t Items::GetAll(std::optional<fwEnumItemType> ItemType, std::optional<int32_t> MaxReturned,
                      std::optional<std::string> sMDBPath) {
  const TypedQuery typed(*this, ItemType, false);
  return ClassificationList::GetAll(MaxReturned, std::move(sMDBPath));
}

int32_t Items::GetActive(std::optional<fwEnumItemType> ItemType, std::optional<int32_t> MaxReturned,
                         std::optional<std::string> sMDBPath) {
  const TypedQuery typed(*this, ItemType, false);
  return ClassificationList::GetActive(MaxReturned, std::move(sMDBPath));
}

int32_t Items::GetByNameRange(const std::string& FromName, const std::string& ToName,
                              std::optional<int32_t> MaxReturned, std::optional<std::string> sMDBPath,
                              std::optional<fwEnumItemType> ItemType) {
  const TypedQuery typed(*this, ItemType, true);
  return ClassificationList::GetByNameRange(FromName, ToName, MaxReturned, std::move(sMDBPath));
}

int32_t Items::GetByNameMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                              std::optional<int32_t> MaxReturned, std::optional<std::string> sMDBPath,
                              std::optional<fwEnumItemType> ItemType) {
  const TypedQuery typed(*this, ItemType, true);
  return ClassificationList::GetByNameMatch(MatchString, MatchType, MaxReturned, std::move(sMDBPath));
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
       Method<&ClassificationList::Commit2>("Commit2"),
       Method<&ListCollection::Commit>("Commit"),
       kValidate,
       SaveFileMembers()});
  return &table;
}

}  // namespace pellamor
